// The power-ups' records: the registry's item 0 (list "PowerUp", "Resources/Power Ups/<name>.PowerUp"),
// the general object that sets how the names of caught power-ups float up, and the shipped
// types of the simple kinds, each with its capsule ("Power Ups/Capsule <name>") and the
// activation sound of its karma ("Power Ups/Good.wav", "Bad.wav", "Neutral.wav") and its tutorial
// page.
#include <string>

#include "StarterAreas.h"

namespace {

// A type of the class: its name (also its file and capsule), karma, lottery weight, description,
// and the keys of its kind.
CObjectRecord Type(const char* className, const char* name, const char* karma, const char* weight,
                   const char* description, std::vector<COverride> keys = {})
{
    // The copy into a std::string makes the == tests below compare characters; on the bare const
    // char* they would compare addresses. It also lets the karma word be joined to " Effect"
    // further down. karma must not be null, because std::string cannot be built from a null
    // pointer.
    const std::string karmaName = std::string(karma);
    // Good and Bad are matched exactly, including case, and every other word falls through to the
    // neutral sound. "Neutral" therefore needs no test of its own, but a misspelt "good" would
    // also get Neutral.wav while its Karma Type became "good Effect". The pointer stays valid
    // because it refers to one of three string literals.
    const char* sound = karmaName == "Good" ? "Power Ups/Good.wav" : karmaName == "Bad" ? "Power Ups/Bad.wav"
                                                                                       : "Power Ups/Neutral.wav";
    // The keys every type shares. name does several jobs at once: it is the displayed Name, part
    // of the capsule's path here and part of the record's file path below, so renaming a type also
    // changes which art it asks for. For example, "Expand" with karma "Good" and weight "10" gives
    // the capsule "Power Ups/Capsule Expand", the karma type "Good Effect" and the weighting "10".
    // Numbers are passed as text, like the other plain values.
    std::vector<COverride> values = {{"Name", name},
                                     {"Description", description},
                                     {"Primary Sequence", std::string("Power Ups/Capsule ") + name},
                                     {"Activation Sound", sound},
                                     {"Karma Type", karmaName + " Effect"},
                                     {"Occurrence Frequency Weighting", weight}};
    // The tutorial page is looked up by the same name, so a renamed type has to be matched there
    // too. An empty result leaves the Tutorial key out of the record altogether instead of writing
    // an empty value. The string lives only as long as this if statement, which is enough to fill
    // the key.
    if (const std::string tutorial = PowerUpTutorial(name); !tutorial.empty())
        values.push_back({"Tutorial", tutorial});
    // The kind's own keys go after the shared ones, in the order the caller gave them. Nothing is
    // merged: a key that repeats a shared one, such as "Description", would stand in the list
    // twice. With the default empty list, as for "Extra Ball", this adds nothing.
    values.insert(values.end(), keys.begin(), keys.end());
    // The name becomes the file name unchanged, spaces included: "Fire Ball" gives
    // "Resources/Power Ups/Fire Ball.PowerUp". Names must therefore be unique even when two types
    // share a class, as the two CPowerUpBomb records do with "The Bomb" and "The Bomb Placed LOW
    // POINTS". The explicit std::string is needed because two C strings cannot be added.
    return {className, std::string("Resources/Power Ups/") + name + ".PowerUp", values};
}

// A gun's barrels: the ship's two side barrels and its gun mounts on top.
std::vector<COverride> Barrels(const char* shotSound)
{
    // Only the sound differs from gun to gun, and its path is used as given: "Fire Gun.ogg" has no
    // folder while "Power Ups/Fire Big Gun.ogg" brings its own. Callers add the shot and timing
    // keys through With, so a change to these sequences reaches all four guns, the Ball Splitter's
    // included.
    return {{"Left Gun Sequence", "Player Parts/Gun Barrel Left"},
            {"Right Gun Sequence", "Player Parts/Gun Barrel Right"},
            {"Top Gun Sequence", "Player Parts/RS Small Guns"},
            {"Shot Sound", shotSound}};
}

// A type that puts a gun on the ship, with its cheat code.
CObjectRecord GunType(const char* name, const char* weight, const char* description, const char* cheat,
                      CRecipeObject gun)
{
    // Every gun made here has Good karma, and the nested gun object becomes the value of "Ship
    // Accessory". gun is a by-value parameter that is not read again, so it can be moved instead
    // of copied. The Ball Splitter calls Type directly because its class and the key that holds
    // its gun are different.
    return Type("CPowerUpAddAccessoryToShip", name, "Good", weight, description,
                {{"Cheat Code", cheat}, {"Ship Accessory", std::move(gun)}});
}

// A type that gives the balls a plug-in, with its cheat code; a level breaker destroys bricks a
// level counts on standing.
CObjectRecord BallPlugInType(const char* name, const char* weight, const char* description, const char* cheat,
                             CRecipeObject plugIn, bool levelBreaker = false)
{
    // The level breaker flag is written either way, as "1" or "0". Fire Ball and Rail Ball pass
    // true; Acid Ball, Converter Ball and Lightning Ball rely on the default and get "0". Ball
    // Laser and Laser Sight use the same class but go through Type directly, so their records
    // carry no such key.
    return Type("CPowerUpAddPlugInToBall", name, "Good", weight, description,
                {{"Cheat Code", cheat},
                 {"Is A Level Breaker", levelBreaker ? "1" : "0"},
                 {"Plug-In to add to balls", std::move(plugIn)}});
}

// The art and trail of a ball effect with its own overlay.
std::vector<COverride> BallArt(const char* overlay)
{
    // The "Power Ups/" folder is added here, so callers pass only the last part: "Rail Ball
    // Overlay" becomes "Power Ups/Rail Ball Overlay". The trail is the same for every user of this
    // helper. Converter Ball does not use it and writes its overlay path in full, and so has no
    // particle generator key.
    return {{"Overlay Sequence", std::string("Power Ups/") + overlay},
            {"Particle Generator", "Effects/Particle Generators/Ball Plug-In Trail"}};
}

// A dischargeable kind: its overlays, the blast it sets off and its sound.
CObjectRecord DischargeableType(const char* name, const char* weight, const char* description, const char* cheat,
                                const char* className, std::vector<COverride> keys, bool levelBreaker)
{
    // These keys describe the nested ball plug-in, not the power-up itself. Both overlays are
    // derived from the power-up's name: "Bomb Ball" asks for "Power Ups/Bomb Ball Idle" and "Power
    // Ups/Bomb Ball Charged". Renaming such a type thus changes two more art paths besides its
    // capsule.
    std::vector<COverride> plugIn = {{"Idle Overlay Sequence", std::string("Power Ups/") + name + " Idle"},
                                     {"Charged Overlay Sequence", std::string("Power Ups/") + name + " Charged"},
                                     {"Detonate Sequence", "Effects/RespawnShipFromMultiplayerBombHit"},
                                     {"Detonate Sound", "Power Ups/Ball Detonate.wav"}};
    // The caller's keys land inside the plug-in here, whereas those given to Type land on the
    // outer record. Bomb Ball passes an empty list and keeps the four keys above; Blossom Ball
    // adds its three shot keys and ends with seven.
    plugIn.insert(plugIn.end(), keys.begin(), keys.end());
    // Two objects are built: the outer record is always a CPowerUpDischargeableBall, and className
    // names only the plug-in nested under "Ball Plug-In". levelBreaker has no default here, so
    // each caller must decide: true for Bomb Ball, false for Blossom Ball.
    return Type("CPowerUpDischargeableBall", name, "Good", weight, description,
                {{"Cheat Code", cheat},
                 {"Is A Level Breaker", levelBreaker ? "1" : "0"},
                 {"Ball Plug-In", Nested(className, std::move(plugIn))},
                 {"Charger Overlay For Ship", "Player Parts/Charger"},
                 {"Ship Overlay Position", "0,8"},
                 {"Charging Effect Color", "255,217,120"}});
}

// Joins two key lists into one so that a shared set can be extended inside a single expression.
// The first list comes first and no key is replaced, so a key present in both would appear twice.
// For the Big Gun, four barrel keys plus its two own make six.
std::vector<COverride> With(std::vector<COverride> keys, const std::vector<COverride>& more)
{
    // keys is this function's own copy, so the caller's list is left unchanged and the inserted
    // range can never belong to the vector that is growing.
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

}  // namespace

// Builds a fresh list on each call. Most entries pass through Type, either directly or by way of
// the gun, ball and dischargeable helpers, which supply the shared keys; the first two are written
// out by hand because they need no capsule, karma or tutorial.
std::vector<CObjectRecord> PowerUpRecords()
{
    // The empty power-up must stay first, since its position makes it item 0. The weights below
    // add up to 109, so Expand's 10 is about 9 percent of the total, and changing one weight
    // shifts the share of all the others. A weight of "0" adds nothing to that sum, as with the
    // placed bomb. No two entries share a name or a cheat code, which new ones should keep to.
    return {
        // Item 0 of the registry: never a power-up, never drawn by the lottery.
        {"CPowerUpBase", "Resources/Power Ups/!None.PowerUp", {{"Occurrence Frequency Weighting", "0"}}},
        {"CPowerUpTextDisplayOptions",
         "Resources/Power Up Text Display Options.Object.txt",
         {{"Font To Print With", "Power Up Text"}}},
        Type("CPowerUpExtraBall", "Extra Ball", "Good", "3", "One more ion sphere in reserve."),
        Type("CPowerUpShipSpecialty", "Ship Specialty", "Neutral", "4", "Awards the power-ups your ship is built for.",
             {{"Powerup Image Y Offset", "-30"},
              {"Powerup Image Velocity", "-40"},
              {"Small Ship Overlay Sequence", "Power Ups/Ship Specialty Overlay"},
              {"Large Ship Overlay Sequence", "Power Ups/Ship Specialty Overlay"}}),
        Type("CPowerUpExpandPaddle", "Expand", "Good", "10", "Widens the shield by one size."),
        Type("CPowerUpShrinkPaddle", "Shrink", "Bad", "6", "Narrows the shield by one size."),
        Type("CPowerUpSlow", "Slow", "Good", "8", "Slows every ion sphere down."),
        Type("CPowerUpFast", "Fast", "Bad", "6", "Speeds every ion sphere up."),
        Type("CPowerUpSplitBall", "Split Ball", "Good", "8", "Splits your ion sphere into three.",
             {{"New Angle Range", "1.57079637"}, {"Split Triggered Sequence", "Effects/RespawnShipFromMultiplayerBombHit"}}),
        // The special weapons: the beam and the probes fire on Shoot, the laser and the sight ride
        // on the ion spheres.
        Type("CPowerUpNuclearBeam", "Nuclear Beam", "Good", "1", "Press Shoot: a beam clears the bricks above your ship.",
             {{"Is A Level Breaker", "1"},
              {"Cheat Code", "nuke"},
              {"Ship Overlay Sequence", "Power Ups/Nuclear Beam Launcher"},
              {"Ship Overlay Position", "0, -14"},
              {"Left Nuclear Beam Sequence", "Power Ups/Nuclear Beam Left"},
              {"Right Nuclear Beam Sequence", "Power Ups/Nuclear Beam Right"},
              {"Shot Type", Nested("CShotNuclearBeam", {{"Shot Sequence", "Power Ups/Nuclear Beam Shot"},
                                                        {"Shot Speed", "900"}})},
              {"Shot Delay", "0.2"},
              {"Launch Sound Index", "Power Ups/Nuclear Beam.ogg"},
              {"Flash Color", "200, 255, 250, 255"}}),
        Type("CPowerUpProbe", "Probe", "Good", "2", "Probes circle your ion spheres: press Shoot to send them home.",
             {{"Is A Level Breaker", "1"},
              {"Cheat Code", "probe"},
              {"Ball Plug In",
               Nested("CBallPlugInProbe",
                      {{"Probe Overlay Sequence", "Power Ups/Probe"},
                       {"Launch Sound Index", "Power Ups/Probe Launch.ogg"},
                       // Thrust for about 300 pixels per second against the friction.
                       {"Shot Type", Nested("CShotProbe", {{"Shot Sequence", "Power Ups/Probe Shot"},
                                                           {"Acceleration", "75"},
                                                           {"Thrust Particles",
                                                            "Effects/Particle Generators/stinger missiles"}})}})},
              {"Probe Launcher Sequence", "Power Ups/Probe Launcher"},
              {"Ship Overlay Position", "0, -12"},
              {"Probe Reload Sound Index", "Power Ups/Probe Reload.ogg"}}),
        Type("CPowerUpAddPlugInToBall", "Ball Laser", "Good", "3", "Your ion spheres fire lasers as they fly.",
             {{"Cheat Code", "balllaser"},
              {"Plug-In to add to balls",
               Nested("CBallPlugInBallLaser", {{"Overlay Sequence", "Power Ups/Ball Laser Overlay"},
                                               {"Particle Generator", "Effects/Particle Generators/Ball Plug-In Trail"},
                                               {"Laser Shot Sequence", "Power Ups/LaserBall Shot"},
                                               {"Shot Sound", "Power Ups/Ball Laser.ogg"}})}}),
        Type("CPowerUpAddPlugInToBall", "Laser Sight", "Good", "3", "A laser shows where your ion sphere will go.",
             {{"Cheat Code", "lasersight"},
              {"Plug-In to add to balls",
               Nested("CPowerUpLaserSight", {{"First Time Fade In Audio", "Power Ups/Laser Sight.ogg"},
                                             {"Laser Texture Image", "Power Ups/Laser Texture"},
                                             {"Laser End Cap Image", "Power Ups/Laser End Cap"},
                                             {"Laser Texture Phase", "25"}})}}),
        // The guns; a second catch of the same gun levels it up.
        GunType("Laser Gun", "5", "Twin lasers on your ship: press Shoot.", "lasergun",
                Nested("CAccessoryGunLaser",
                       With(Barrels("Fire Gun.ogg"),
                            {{"Shot Type", Nested("CShotGunLaser", {{"Shot Sequence", "Power Ups/Laser Shot"},
                                                                    {"Shot Speed", "700"}})}}))),
        // One heavy barrel: each missile breaks the brick it meets and the bricks beside it.
        GunType("Big Gun", "1", "A heavy cannon on your ship: press Shoot to blast a hole.", "biggun",
                Nested("CAccessoryBigGun",
                       With(Barrels("Power Ups/Fire Big Gun.ogg"),
                            {{"Min Time Between Shots", "0.6"},
                             {"Shot Type", Nested("CShotBigGunMissile", {{"Shot Sequence", "Player Ship/Big Shot"}})}}))),
        GunType("Stinger Gun", "3", "Homing stingers seek out the bricks.", "stinger",
                Nested("CAccessoryStingerMissileGun",
                       With(Barrels("Fire Stinger.ogg"),
                            {{"Min Time Between Shots", "0.4"}, {"Shot Type", Nested("CShotStingerMissile", {})}}))),
        Type("CPowerUpGunBallSplitter", "Ball Splitter", "Good", "3", "Shoot your ion sphere to split it.",
             {{"Cheat Code", "splitter"},
              {"Ball Splitter Gun",
               Nested("CAccessoryGunBallSplitter",
                      With(Barrels("Fire Gun.ogg"),
                           {{"Min Time Between Shots", "0.5"}, {"Shot Sequence", "Power Ups/Splitter Bolt"}}))}}),
        // The ship's gadgets.
        Type("CPowerUpFreeze", "Freeze", "Bad", "3", "Your ship freezes for a while.",
             {{"Cheat Code", "freeze"},
              {"Break Freeze Sequence", "Effects/RespawnShipFromMultiplayerBombHit"},
              {"Break Freeze Sound Index", "Damage.ogg"},
              {"Freeze Bonus Awarded Sound Index", "Power Ups/Good.wav"}}),
        Type("CPowerUpSaftyBumper", "Safety Bumper", "Good", "3", "A bumper below your ship saves one sphere.",
             {{"Cheat Code", "bumper"}, {"Brick to Spawn", "Safety Bumper"}}),
        Type("CPowerUpShipHelper", "Ship Helper", "Good", "3", "Two helper pods fly beside your ship.",
             {{"Cheat Code", "helper"}, {"Brick to Spawn", "Ship Helper"}, {"Ship Offset", "58, 0"}}),
        // The undo, catch and danger kinds.
        Type("CPowerUpSmallBall", "Small Ball", "Bad", "4", "Shrinks your ion spheres.", {{"Cheat Code", "smallball"}}),
        Type("CPowerUpNormalBall", "Normal Ball", "Neutral", "3", "Your ion spheres lose their effects.",
             {{"Cheat Code", "normalball"}}),
        Type("CPowerUpNormalShip", "Normal Ship", "Neutral", "3", "Your ship loses its gadgets.",
             {{"Cheat Code", "normalship"}}),
        Type("CPowerUpBallCatcher", "Ball Catcher", "Good", "4", "Your ship catches the ion spheres.",
             {{"Cheat Code", "catcher"}}),
        Type("CPowerUpBomb", "The Bomb", "Bad", "2", "Do not catch it: shoot it down with a sphere.",
             {{"Cheat Code", "thebomb"}, {"Destroyed By Ball String", "Bomb destroyed"}}),
        Type("CPowerUpBomb", "The Bomb Placed LOW POINTS", "Bad", "0", "A bomb placed in the round.",
             {{"Cheat Code", "lowbomb"}, {"Destroyed By Ball score", "100"}, {"Destroyed By Ball String", "Bomb destroyed"}}),
        // The ball effects: one-hit balls, the converter, lightning and the dischargeable balls.
        BallPlugInType("Fire Ball", "3", "Your ion spheres burn through bricks and their neighbours.", "fireball",
                       Nested("CBallPlugInFireBall", BallArt("Fire Ball Overlay")), true),
        BallPlugInType("Rail Ball", "2", "Your ion spheres plough straight through bricks.", "railball",
                       Nested("CBallPlugInRailBall", BallArt("Rail Ball Overlay")), true),
        BallPlugInType("Acid Ball", "3", "Your ion spheres dissolve the bricks they touch.", "acidball",
                       Nested("CBallPlugInAcidBall", With(BallArt("Acid Ball Overlay"),
                                                         {{"Dissolve Effect Mask", "Power Ups/Acid Mask"},
                                                          {"Dissolve Effect Overlay", "Power Ups/Acid Front"},
                                                          {"Dissolve Sound", "Power Ups/Acid Dissolve.wav"}}))),
        BallPlugInType("Converter Ball", "3", "Broken bricks become ion spheres: catch them.", "converter",
                       Nested("CBallConverterBall", {{"Overlay Sequence", "Power Ups/Converter Ball Overlay"}})),
        BallPlugInType("Lightning Ball", "3", "Your ion spheres zap the bricks they pass.", "lightning",
                       Nested("CBallPlugInLightningBall",
                              With(BallArt("Lightning Ball Overlay"),
                                   {{"Lightning Colors", "Array\n{\nItem Count=3\nLightning Color=250,217,4,255\n"
                                                         "Lightning Color=120,220,255,255\n"
                                                         "Lightning Color=255,120,230,255\n}"}}))),
        DischargeableType("Bomb Ball", "2", "Press Shoot to blow up the bricks round a charged sphere.", "bombball",
                          "CBallPlugInBombBall", {}, true),
        DischargeableType("Blossom Ball", "2", "Press Shoot: a charged sphere sprays a ring of shots.", "blossom",
                          "CBallPlugInBlossomBall",
                          {{"Shots Triggered Sequence", "Power Ups/Blossom Burst"},
                           {"Shot Sequence", "Power Ups/Blossom Shot"},
                           {"Shot Sound", "Power Ups/Blossom Shot.wav"}},
                          false),
    };
}
