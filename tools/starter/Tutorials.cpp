// The tutorial pages' pictures and the tutorial window's sounds. "Tutorials/Starfish": a brick
// breaks and its starfish tumbles along an arc onto the nearest ball. "Tutorials/Suggest Harder
// Setting": a difficulty dial whose needle climbs out of the easy band into the hard one. The
// window opens with a soft rising two-note chime and closes with the same falling back. And the
// pages a player meets with the first capsule of each power-up type, shown over its capsule, and
// at the first hit of each brick kind whose rules are its own, shown over the brick.
#include <cmath>

#include "Pictures.h"
#include "StarterAreas.h"
#include "Synth.h"

namespace {

// Supplies what the tutorial pages are made of: two animated drawings, the window's sound recipes,
// one record for each page, and the names by which bricks and capsules refer to their pages. The
// two lesson tables are the shared source. TutorialRecords turns their rows into page files, while
// BrickTutorialKeys and PowerUpTutorial look up the same rows and build the matching names, so the
// path pieces in these three functions must change together. The drawings are templates over the
// frame number and depend on nothing else, so a frame can be drawn without the ones before it.
constexpr float kPi = 3.14159265f;
// The drawings divide by kFrames - 1 to get their progress, so there must be at least two frames.
constexpr unsigned int kFrames = 8;
constexpr unsigned int kWidth = 160;
constexpr unsigned int kHeight = 96;

const std::vector<COverride> kTutorialArt = {{"Crop Color 0", "0"}, {"Blended With Black", "0"}};
// Goes with the sequence as a whole, while kTutorialArt goes with its frames. At 8 frames a second
// the eight frames last one second, so changing kFrames alone changes the duration.
const std::vector<COverride> kTutorialAnimation = {
    {"Frames Per Second", "8"}, {"Crop Color 0", "0"}, {"Blended With Black", "0"}};

// A five-armed star: arms of the outer radius, dents of the inner one, turned by the angle.
Kestrovar::CShape2D Star(float cx, float cy, float outer, float turn)
{
    std::vector<CFPoint> points;
    // Ten corners, 36 degrees apart, alternate between arm tips and dents. Since y grows
    // downwards, the quarter turn taken off the angle makes the first arm point up when the turn
    // is 0.
    for (int i = 0; i < 10; ++i) {
        const float angle = turn - kPi / 2.0f + float(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? outer : outer * 0.45f;
        points.push_back(CFPoint(cx + std::cos(angle) * r, cy + std::sin(angle) * r));
    }
    return PolygonShape(points);
}

// Where the starfish is a fraction t of the way from the broken brick to the ball.
CFPoint StarfishPath(float t)
{
    // A straight line from (34, 30) to (118, 70) with a sine hump that lifts the middle by 26
    // pixels. The hump is zero at both ends, so it leaves them in place: t = 0.5 gives x = 76 and
    // y = 50 - 26 = 24.
    const float x = 34.0f + t * (118.0f - 34.0f);
    const float y = 30.0f + t * (70.0f - 30.0f) - std::sin(t * kPi) * 26.0f;
    return CFPoint(x, y);
}

// The frame number is a template argument because the frames are handed over as plain function
// addresses, which cannot carry a value with them. TutorialSequences takes one address for each
// frame.
template <int TFrame>
void DrawStarfishLesson(CCanvas& canvas)
{
    // Progress from 0 in the first frame to exactly 1 in the last; frame 3 of 0 to 7 gives 3/7,
    // about 0.43.
    const float t = float(TFrame) / float(kFrames - 1);
    // The broken brick: two halves pushed apart, a few chips between them.
    const CRgba brick = Palette::DeepTeal;
    // Each half draws back from the middle at x = 30 by 2 pixels at first and 5 at the end, so the
    // left one ends at 28 and later at 25. The outer edges stay where they are.
    const float gap = 2.0f + 3.0f * t;
    canvas.FillShape(RoundedRectShape(8.0f, 20.0f, 30.0f - gap, 36.0f, 2.5f), brick);
    canvas.FillShape(RoundedRectShape(30.0f + gap, 20.0f, 52.0f, 36.0f, 2.5f), brick);
    canvas.StrokeShape(RoundedRectShape(8.0f, 20.0f, 30.0f - gap, 36.0f, 2.5f), Palette::Teal, 1.2f);
    canvas.StrokeShape(RoundedRectShape(30.0f + gap, 20.0f, 52.0f, 36.0f, 2.5f), Palette::Teal, 1.2f);
    for (int chip = 0; chip < 3; ++chip) {
        // The chips sit at -1, 0 and 1 times the spacing, which grows from 4 to 8 pixels while
        // they all fall by 8. The middle one starts 3 pixels lower, so that they do not lie in a
        // row.
        const float cx = 30.0f + float(chip - 1) * 4.0f * (1.0f + t);
        const float cy = 40.0f + float(chip % 2) * 3.0f + t * 8.0f;
        canvas.FillShape(EllipseShape(cx, cy, 1.2f, 1.2f, 12), WithAlpha(Palette::Teal, 1.0f - 0.6f * t));
    }
    // The way it goes, dotted, and the ball waiting at its end.
    for (int dot = 0; dot <= 12; ++dot) {
        // The dots use the same path function as the starfish, so a change to the arc moves both.
        // Thirteen dots at twelfths of the way include both ends.
        const CFPoint p = StarfishPath(float(dot) / 12.0f);
        canvas.FillShape(EllipseShape(p.x, p.y, 0.9f, 0.9f, 12), WithAlpha(Palette::Sand, 0.45f));
    }
    const bool arrived = TFrame == int(kFrames) - 1;
    // The ball is drawn before the starfish, so that the starfish lies on top of it in the last
    // frame.
    FillShapeWithGradient(canvas, EllipseShape(124.0f, 76.0f, 10.0f, 10.0f), 66.0f, 86.0f,
                          {{0.0f, Palette::Ice}, {1.0f, Palette::Steel}});
    if (arrived)
        canvas.StrokeShape(EllipseShape(124.0f, 76.0f, 14.0f, 14.0f), WithAlpha(Palette::Gold, 0.8f), 1.5f);
    // The starfish itself, tumbling as it flies; on the ball once it has arrived.
    const CFPoint at = arrived ? CFPoint(124.0f, 76.0f) : StarfishPath(t);
    // The path ends at (118, 70), up and to the left of the ball's centre, so the last frame
    // places the starfish on the centre itself. The smaller radius of 7 keeps it inside the ball's
    // 10.
    const float size = arrived ? 7.0f : 9.0f;
    // The whole turn is 216 degrees, three times the 72 degrees between arms, so the starfish ends
    // upright, as it began.
    const Kestrovar::CShape2D star = Star(at.x, at.y, size, t * kPi * 1.2f);
    // The gradient's ends move with the starfish, so its shading stays the same along the whole
    // arc.
    FillShapeWithGradient(canvas, star, at.y - size, at.y + size,
                          {{0.0f, Mix(Palette::Ember, Palette::Ice, 0.35f)}, {1.0f, Palette::Ember}});
    canvas.StrokeShape(star, WithAlpha(Palette::Ink, 0.85f), 1.0f);
}

// The dial in frame f: the needle climbs from the easy band and settles in the hard one.
template <int TFrame>
void DrawHarderSettingLesson(CCanvas& canvas)
{
    const float t = float(TFrame) / float(kFrames - 1);
    // The dial's hub lies near the bottom of the 96 pixel picture, because only the upper half
    // circle is drawn.
    const float cx = 80.0f;
    const float cy = 80.0f;
    const float r = 62.0f;
    // Three bands: easy, normal, hard.
    const CRgba bands[3] = {Palette::Teal, Palette::Gold, Palette::Ember};
    // Each band covers 60 degrees, from 180 degrees on the left over the top to 360 on the right;
    // the middle one spans 240 to 300.
    for (int band = 0; band < 3; ++band) {
        std::vector<CFPoint> points;
        const float a0 = kPi + float(band) * kPi / 3.0f;
        const float a1 = a0 + kPi / 3.0f;
        // Both ends of the arc are included, so neighbouring bands meet at the same points without
        // a gap.
        for (int i = 0; i <= 16; ++i) {
            const float a = a0 + (a1 - a0) * float(i) / 16.0f;
            points.push_back(CFPoint(cx + std::cos(a) * r, cy + std::sin(a) * r));
        }
        // The inner arc runs backwards, which lets the outline go round the band once. Running it
        // forwards would make the sides cross.
        for (int i = 16; i >= 0; --i) {
            const float a = a0 + (a1 - a0) * float(i) / 16.0f;
            points.push_back(CFPoint(cx + std::cos(a) * r * 0.72f, cy + std::sin(a) * r * 0.72f));
        }
        // The hard band starts fainter than the other two, at 0.6 against 0.75, and reaches full
        // strength as the needle arrives.
        canvas.FillShape(PolygonShape(points), WithAlpha(bands[band], band == 2 ? 0.6f + 0.4f * t : 0.75f));
    }
    // The needle, swinging right as the frames go on.
    const float angle = kPi + kPi * (0.12f + 0.72f * SmoothStep(0.0f, 1.0f, t));
    // The needle goes from 0.12 to 0.84 of the half circle. The easy band ends at one third and
    // the hard one begins at two thirds, so it starts and stops well inside them. Its tip, at 0.9
    // of the radius, lies over the coloured ring, whose inner edge is at 0.72.
    const float tipX = cx + std::cos(angle) * r * 0.9f;
    const float tipY = cy + std::sin(angle) * r * 0.9f;
    // A vector 3 pixels long at right angles to the needle; added to and taken from the hub, it
    // gives the needle a base 6 pixels wide.
    const float nx = -std::sin(angle) * 3.0f;
    const float ny = std::cos(angle) * 3.0f;
    canvas.FillShape(PolygonShape({{cx + nx, cy + ny}, {tipX, tipY}, {cx - nx, cy - ny}}), Palette::Ice);
    // Drawn after the needle to cover its flat base.
    canvas.FillShape(EllipseShape(cx, cy, 6.0f, 6.0f), Palette::Slate);
    canvas.StrokeShape(EllipseShape(cx, cy, 6.0f, 6.0f), Palette::Steel, 1.2f);
    // An arrow climbing beside the dial.
    const float lift = 6.0f * t;
    // The second chevron stays 8 pixels above the first, and both climb 6 pixels: from 34 and 26
    // to 28 and 20.
    for (int chevron = 0; chevron < 2; ++chevron) {
        const float y = 34.0f - lift - float(chevron) * 8.0f;
        canvas.StrokeShape(PolygonShape({{142.0f, y + 5.0f}, {148.0f, y}, {154.0f, y + 5.0f}}),
                           WithAlpha(Palette::Gold, 0.5f + 0.5f * t), 2.0f);
    }
}

}  // namespace

std::vector<CSequenceRecipe> TutorialSequences()
{
    // The frame number reaches the lambda in the type of f, not in its value, which is why
    // decltype(f)::value can serve as a template argument.
    return {
        {"Resources/Tutorials/Starfish",
         AnimationFrames<kFrames>(
             "Starfish", kWidth, kHeight, [](auto f) { return &DrawStarfishLesson<decltype(f)::value>; }, kTutorialArt),
         kTutorialAnimation},
        {"Resources/Tutorials/Suggest Harder Setting",
         AnimationFrames<kFrames>(
             "Dial", kWidth, kHeight, [](auto f) { return &DrawHarderSettingLesson<decltype(f)::value>; },
             kTutorialArt),
         kTutorialAnimation},
    };
}

std::vector<CSoundRecipe> TutorialSoundRecipes()
{
    const CEnvelope chime{0.004f, 0.1f, 0.4f, 0.18f};
    CVoice openLow = Note(CWave::eSine, 76.0f, 0.0f, 0.16f, 0.55f, chime);
    CVoice openHigh = Note(CWave::eTriangle, 83.0f, 0.09f, 0.2f, 0.5f, chime);
    CVoice closeHigh = Note(CWave::eTriangle, 83.0f, 0.0f, 0.14f, 0.45f, chime);
    CVoice closeLow = Note(CWave::eSine, 76.0f, 0.08f, 0.18f, 0.5f, chime);
    return {
        {"Sounds/Tutorial Open.wav", 0.45f, {openLow, openHigh}},
        {"Sounds/Tutorial Close.wav", 0.42f, {closeHigh, closeLow}},
    };
}

namespace {

// A power-up type's page: the type, the title and the lesson.
struct CPowerUpLesson {
    // Used in three places: as the key PowerUpTutorial looks up, as the page's file name and as
    // the end of the capsule picture's name. A changed spelling must therefore match all three.
    const char* m_PowerUp;
    const char* m_Title;
    const char* m_Text;
};

// TutorialRecords keeps the order of these rows. A second row with the same type would never be
// found by PowerUpTutorial and would produce a second record with the same path.
const CPowerUpLesson kPowerUpLessons[] = {
    {"Extra Ball", "Extra Ball!", "One more ion sphere waits in reserve for when this one is lost."},
    {"Ship Specialty", "Ship Specialty!",
     "Every ship is built for some power-ups. This capsule hands you the ones your ship likes best."},
    {"Expand", "Expand!", "Your shield grows one size wider: easier to catch, harder to miss."},
    {"Shrink", "Shrink!", "Your shield is one size narrower. Catch an Expand capsule to win the width back."},
    {"Slow", "Slow!", "Every ion sphere slows down. Use the calm to aim."},
    {"Fast", "Fast!", "Every ion sphere speeds up. Keep your ship under them; a Slow capsule calms them again."},
    {"Split Ball", "Split Ball!", "Your ion sphere splits into three. You lose a life only when the last one falls."},
    {"Nuclear Beam", "Nuclear Beam!",
     "Press Shoot: a beam rises from your ship and clears every brick above it, steel and all."},
    {"Probe", "Probe!",
     "Probes circle your ion spheres. Press Shoot and they fly home to your ship, breaking what they meet."},
    {"Ball Laser", "Ball Laser!", "Your ion spheres fire lasers of their own as they fly."},
    {"Laser Sight", "Laser Sight!", "A laser line shows where your ion sphere will go next. Line up your shots."},
    {"Laser Gun", "Laser Gun!",
     "Twin lasers ride on your ship. Press Shoot to fire; catch another to make the gun stronger."},
    {"Big Gun", "Big Gun!",
     "A heavy cannon rides on your ship. Press Shoot: each missile breaks the brick it meets and the bricks "
     "beside it."},
    {"Stinger Gun", "Stinger Gun!", "Press Shoot: homing stingers leave your ship and seek out bricks by themselves."},
    {"Ball Splitter", "Ball Splitter!",
     "Press Shoot to fire at your own ion sphere: a hit splits it into more ion spheres."},
    {"Freeze", "Freeze!", "Your ship is frozen in place for a while. Rattle the controls to break the ice sooner."},
    {"Safety Bumper", "Safety Bumper!", "A bumper below your ship sends one falling ion sphere back into play."},
    {"Ship Helper", "Ship Helper!", "Two helper pods fly beside your ship and bounce back what they meet."},
    {"Small Ball", "Small Ball!", "Your ion spheres shrink: harder to see, harder to catch."},
    {"Normal Ball", "Normal Ball!", "Your ion spheres lose every effect they carried."},
    {"Normal Ship", "Normal Ship!", "Your ship loses its guns and gadgets."},
    {"Ball Catcher", "Ball Catcher!",
     "Your ship holds every ion sphere it catches. Aim, then press Shoot to let it go."},
    {"The Bomb", "The Bomb!",
     "Never catch a bomb: it blows up your ship. Hit it with an ion sphere on its way down to score instead."},
    {"Fire Ball", "Fire Ball!", "Your ion spheres burn: each brick they hit sets its neighbours alight too."},
    {"Rail Ball", "Rail Ball!", "Your ion spheres plough straight through bricks without bouncing."},
    {"Acid Ball", "Acid Ball!", "Your ion spheres dissolve every brick they touch, even steel."},
    {"Converter Ball", "Converter Ball!",
     "Bricks your ion spheres break fall as small ion spheres. Catch them to keep them in play."},
    {"Lightning Ball", "Lightning Ball!", "Lightning jumps from your ion spheres to the bricks they pass."},
    {"Bomb Ball", "Bomb Ball!",
     "Your ship charges the ion sphere when it touches it. Press Shoot and a charged sphere blows up the bricks "
     "around it."},
    {"Blossom Ball", "Blossom Ball!",
     "Your ship charges the ion sphere when it touches it. Press Shoot and a charged sphere sprays a ring of "
     "shots."},
};

// A brick kind's page: its style sheet, the picture and the lesson.
struct CBrickLesson {
    // Both the key BrickTutorialKeys compares with and the page's file name.
    const char* m_StyleSheet;
    // Given in full, not built from the style sheet's name, because the spaceships' pictures lie
    // under "Enemies" and not "Bricks".
    const char* m_Art;
    const char* m_Title;
    const char* m_Text;
};

// Pages are found by style sheet, so kinds that share a lesson still need a row each, as the two
// magnets do.
const CBrickLesson kBrickLessons[] = {
    {"Three Hit", "Bricks/Three Hit", "Three Hit Brick", "It cracks on the first hit, breaks up on the second and goes on the third."},
    {"Indestructible", "Bricks/Indestructible", "Steel",
     "Steel shrugs off ion spheres and shots. It need not go for the round to end; a blast or acid takes it."},
    {"Exploder", "Bricks/Exploder", "Exploder", "A moment after it breaks it blows up the bricks beside it, exploders too."},
    {"Concussion", "Bricks/Concussion", "Concussion Wave", "Its breaking sends a wave that pushes the bricks around it away."},
    {"Change Area", "Bricks/Change Area", "Change Area", "Its breaking turns the bricks around it into another kind."},
    {"Factory", "Bricks/Factory", "Factory", "Every hit makes a new brick and pushes it out. Find the shutdown brick to stop it."},
    {"Factory Shutdown", "Bricks/Factory Shutdown", "Factory Shutdown", "Breaking it shuts down every factory of the round."},
    {"Splitter", "Bricks/Splitter", "Splitter", "A hit splits it into two bricks that drift apart. Both must go."},
    {"Teleporter Entrance", "Bricks/Teleporter Entrance", "Teleporter",
     "An ion sphere flying into it comes out of the exit of its group, still on its way."},
    {"Teleporter Exit", "Bricks/Teleporter Exit", "Teleporter Exit", "Ion spheres sent through an entrance of its group come out here."},
    {"Speed Changer", "Bricks/Speed Changer", "Speed Changer", "Ion spheres flying through it change speed."},
    {"Trapped Ball", "Bricks/Trapped Ball", "Trapped Ball", "A small ion sphere held in the bricks: it is set free when the round starts."},
    {"Gun", "Bricks/Gun", "Gun Brick", "A turret that cannot be broken. It fires at your ship: keep moving."},
    {"Slot Machine", "Bricks/Slot Machine", "Slot Machine",
     "Each hit turns its reel. When every machine of its group shows the same power-up, it pays out."},
    {"Ball Deflector", "Bricks/Ball Deflector", "Ball Deflector", "Nothing breaks it: ion spheres bounce off, and bricks pushed into it break."},
    {"Ball Factory", "Bricks/Ball Factory", "Ball Factory", "Every hit sends out a new ion sphere, until its stock is used up."},
    {"Floating Ball", "Bricks/Floating Ball", "Floating Ball", "Breaking it sets a new ion sphere free."},
    {"Red Magnet", "Bricks/Red Magnet", "Magnets", "Hit a magnet and it flies to the magnets of its colour, away from the others."},
    {"Blue Magnet", "Bricks/Blue Magnet", "Magnets", "Hit a magnet and it flies to the magnets of its colour, away from the others."},
    {"Rail", "Bricks/Rail", "Rail Brick", "Once hit, it slides away from the hit, shoving bricks, until a wall breaks it."},
    {"Nudge", "Bricks/Nudge", "Nudge", "Every hit pushes it half a brick along, with the bricks ahead of it."},
    {"Slayer", "Bricks/Slayer", "Slayer", "Knock it about: once it rolls, it breaks every brick in its way."},
    {"Poisonous Spaceship", "Enemies/Poisonous Spaceship", "Poisonous Spaceship",
     "It poisons the bricks it passes over. Bring it down with an ion sphere and the bricks are cured."},
    {"Bombing Spaceship", "Enemies/Bombing Spaceship", "Bombing Spaceship", "It crosses the round dropping bombs and capsules: keep your ship clear and hit it to bring it down."},
};

}  // namespace

// Gives the override that ties a brick's style sheet to its page. The value leaves out the
// "Resources/" and ".Tutorial.txt" that TutorialRecords puts round the same name: "Gun" gives
// "Tutorials/Bricks/Gun". The comparison is exact, including upper and lower case.
std::vector<COverride> BrickTutorialKeys(const std::string& styleSheet)
{
    for (const CBrickLesson& lesson : kBrickLessons)
        if (styleSheet == lesson.m_StyleSheet)
            return {{"Hit Tutorial", std::string("Tutorials/Bricks/") + lesson.m_StyleSheet}};
    // A kind without a lesson gets no key at all, rather than a key with an empty value.
    return {};
}

std::string PowerUpTutorial(const std::string& powerUp)
{
    // The bomb placed in a round is met as the bomb.
    const std::string name = powerUp == "The Bomb Placed LOW POINTS" ? "The Bomb" : powerUp;
    // The name to return comes from the row found, so a placed bomb leads to "Tutorials/Power
    // Ups/The Bomb", the one page written for both.
    for (const CPowerUpLesson& lesson : kPowerUpLessons)
        if (name == lesson.m_PowerUp)
            return std::string("Tutorials/Power Ups/") + lesson.m_PowerUp;
    // An empty name tells the caller that the type has no page.
    return std::string();
}

std::vector<CObjectRecord> TutorialRecords()
{
    // Item 0 of the list: no page.
    std::vector<CObjectRecord> records = {{"CTutorial", "Resources/!None.Tutorial.txt", {}}};
    // Lessons are appended after the blank page, which has to keep the first place. The picture's
    // name comes from the type: "Slow" shows "Power Ups/Capsule Slow".
    for (const CPowerUpLesson& lesson : kPowerUpLessons)
        records.push_back({"CTutorial",
                           std::string("Resources/Tutorials/Power Ups/") + lesson.m_PowerUp + ".Tutorial.txt",
                           {{"Art", std::string("Power Ups/Capsule ") + lesson.m_PowerUp},
                            {"Title Text", lesson.m_Title},
                            {"Text", lesson.m_Text}}});
    // The folder differs from that of the power-ups, so a brick and a capsule may share a name
    // without writing to the same file.
    for (const CBrickLesson& lesson : kBrickLessons)
        records.push_back({"CTutorial",
                           std::string("Resources/Tutorials/Bricks/") + lesson.m_StyleSheet + ".Tutorial.txt",
                           {{"Art", lesson.m_Art}, {"Title Text", lesson.m_Title}, {"Text", lesson.m_Text}}});
    return records;
}
