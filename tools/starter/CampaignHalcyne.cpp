// The cells, brick scripts and decorations of the levels of Halcyne Reef, Marrow Spires, Thalven Gyre and Quenzara
// Crown.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Campaign.h"
#include "ScriptRecipes.h"

namespace {

// ---- The script vocabulary these levels share ----

COverride Name(const std::string& name) { return {"Name", name}; }

CRecipeObject Label(const char* font = "Small Blue")
{
    return Nested("CPrintPlugInPrintFont", {{"Font", font}, {"Match Bricks Size And Rotation", "0"}});
}

CRecipeObject Dots()
{
    return Nested("CPrintPlugInDrawDots",
                  {{"Dot Image", Nested("CLoopFrameSelector", {{"Image", "Bricks/Dot"}})}, {"Spacing", "11,0"}});
}

CRecipeObject WaitSeconds(const std::string& seconds, bool countdown = false)
{
    std::vector<COverride> keys = {{"Time To Wait", seconds}};
    if (countdown)
        keys.push_back({"Countdown Display", Label()});
    return Nested("CBrickPlugInWaitXSeconds", std::move(keys));
}

// Counts hits, absorbing them while it counts when shielded; dots show the hits left.
CRecipeObject WaitHits(unsigned int hits, bool shield = true, bool dots = true)
{
    return Nested("CBrickPlugInWaitForMultipleHits", {{"Hits To Wait For", std::to_string(hits)},
                                                      {"Countdown Display", dots ? Dots() : Nested("CPrintPlugInNone")},
                                                      {"Shild Damage From Hits", shield ? "1" : "0"}});
}

CRecipeObject WaitMessage(const char* message)
{
    return Nested("CBrickPlugInWaitForMessage", {{"Message To Wait For", message}});
}

CRecipeObject WaitDestroyed(const char* name)
{
    return Nested("CBrickPlugInWaitForBrickToBeDestroyed", {{"Trigger Brick", Ref(name)}});
}

CRecipeObject WaitUntil(CRecipeObject condition)
{
    return Nested("CBrickPlugInWaitForExpression", {{"Condition", std::move(condition)}});
}

CRecipeObject DestroySelf() { return Nested("CBrickPlugInDestroySelf"); }
CRecipeObject Hide(const char* fade = "0.4") { return Nested("CBrickPlugInHide", {{"Fade out time", fade}}); }
CRecipeObject Reveal(const char* fade = "0.4") { return Nested("CBrickPlugInReveal", {{"Fade in time", fade}}); }

// A gate: stands until the step is done, then breaks.
COverride GateAfter(CRecipeObject wait) { return Script({Sequence({std::move(wait), DestroySelf()})}); }

// ---- Expressions ----

CRecipeObject Compare(const char* kind, CRecipeObject a, const std::string& b)
{
    return Nested(kind, {{"Operand A", std::move(a)}, {"Operand B", b}});
}
CRecipeObject Or(CRecipeObject a, CRecipeObject b)
{
    return Nested("CExpressionOr", {{"Operand A", std::move(a)}, {"Operand B", std::move(b)}});
}
CRecipeObject Seconds() { return Nested("CExpressionSecondsSinceLevelStarted"); }
CRecipeObject Rings() { return Nested("CExpressionRingsCollectedOnThisLevel"); }
CRecipeObject AtLeastSeconds(const std::string& s)
{
    return Compare("CExpressionIfGreaterThanOrEqualTo", Seconds(), s);
}

// ---- Triggers and actions ----

CRecipeObject Send(const char* message, const char* to)
{
    return Nested("CActionSendMessage", {{"Message", message}, {"Brick To Send To", Ref(to)}});
}

CRecipeObject OnHit(CRecipeObject action)
{
    return Nested("CBrickPlugInTriggerActionWhenHit", {{"Action", std::move(action)}});
}
CRecipeObject OnDestroyed(CRecipeObject action)
{
    return Nested("CBrickPlugInTriggerActionWhenDestroyed", {{"Action", std::move(action)}});
}
// Every so many seconds, limit times (0: for ever).
CRecipeObject Every(const char* seconds, unsigned int limit, CRecipeObject action)
{
    return Nested("CBrickPlugInTriggerActionEveryXSeconds",
                  {{"Time To Wait", seconds}, {"Repeat Limit", std::to_string(limit)}, {"Action", std::move(action)}});
}

// ---- Containers ----

CRecipeObject RandomOrder(std::vector<CRecipeObject> steps, const char* whenDone = "Repeat Sequence")
{
    return Nested("CBrickPlugInRandomOrderSequence", {{"Steps", std::move(steps)}, {"When Done", whenDone}});
}

CRecipeObject FastForward(unsigned int speed, std::vector<CRecipeObject> plugIns)
{
    return Nested("CBrickPlugInFastForward",
                  {{"Speed", std::to_string(speed)}, {"Simultaneous PlugIns", std::move(plugIns)}});
}

// Runs then while the condition holds; else nothing.
CRecipeObject If(CRecipeObject condition, CRecipeObject then)
{
    return Nested("CBrickPlugInIf", {{"Condition", std::move(condition)}, {"Then", std::move(then)}});
}

// A state entered by the message of its name, running the steps.
CRecipeObject State(const char* message, std::vector<CRecipeObject> steps)
{
    return Nested("CState",
                  {{"Message To Wait For", message},
                   {"Sequence", Nested("CBrickPlugInSequence", {{"Steps", std::move(steps)}, {"When Done", "Stop"}})}});
}

CRecipeObject StateMachine(std::vector<CRecipeObject> states)
{
    return Nested("CBrickPlugInStateMachine", {{"States", std::move(states)}});
}

// ---- Doings ----

std::string PowerUps(const std::vector<const char*>& names)
{
    std::string text = "Array\n{\n";
    if (names.size() >= 2)
        text += "Item Count=" + std::to_string(names.size()) + "\n";
    for (const char* name : names)
        text += std::string("Forced Power-Up=") + name + "\n";
    return text + "}";
}

CRecipeObject Drop(const std::vector<const char*>& kinds, unsigned int count = 1, const char* between = "1")
{
    return Nested("CBrickPlugInDropPowerup", {{"Number Of Power-ups To Drop", std::to_string(count)},
                                              {"Delay Between Each Drop", between},
                                              {"Forced Power-Ups", PowerUps(kinds)}});
}

// Shuttles between its start and the point relative to it, a leg taking the seconds.
CRecipeObject Shuttle(const char* point2, const char* secondsPerLeg)
{
    return Nested("CBrickPlugInMoveBetweenPoints",
                  {{"Point 2", Nested("CScriptPositionPointRelativeToBrickStartingPosition", {{"Position", point2}})},
                   {"Speed", Nested("CSecondsPerLegMoveBetweenPointsSpeed", {{"Speed", secondsPerLeg}})},
                   {"Ease InOut", "30"}});
}

CRecipeObject BricksNamed(const char* name)
{
    return Nested("CExpressionNumberOfBricksWithName", {{"Brick", Ref(name)}});
}

// Absorbs every hit: a brick wearing it cannot be broken while it runs.
CRecipeObject Shield() { return WaitHits(9999, true, false); }

// ---- More actions ----

CRecipeObject Sound(const char* sound, const char* pitch = "100")
{
    return Nested("CActionPlaySound", {{"Sound", sound}, {"Pitch", pitch}});
}

// Sends the message to every brick within the radius of the brick running it.
CRecipeObject Broadcast(const char* message, const char* radius)
{
    return Nested(
        "CActionBroadcastMessage",
        {{"Message", message}, {"Broadcast Center", Nested("CScriptPositionThisBrick")}, {"Broadcast Radius", radius}});
}

CRecipeObject Advance(const char* brick)
{
    return Nested("CAdvanceToNextItemInSequence", {{"Brick With Sequence", Ref(brick)}});
}

CRecipeObject Actions(const char* kind, std::vector<CRecipeObject> actions)
{
    return Nested(kind, {{"Action", std::move(actions)}});
}

// An action sequence (or a shuffled one): the next action at each run.
CRecipeObject ActionSequence(const char* kind, std::vector<CRecipeObject> actions, const char* whenDone)
{
    return Nested(kind, {{"Action", std::move(actions)}, {"When Done", whenDone}});
}

CRecipeObject Variable(const char* name) { return Nested("CExpressionLocalVariable", {{"Variable Name", name}}); }

// Adds one to the variable of the named brick.
CRecipeObject CountOn(const char* brick, const char* variable)
{
    CRecipeObject current =
        Nested("CExpressionForeignVariable",
               {{"Brick", Ref(brick)}, {"Variable Name", Nested("CExpressionScriptingText", {{"Text", variable}})}});
    return Nested("CSetForeignVariableAction",
                  {{"Brick", Ref(brick)},
                   {"Variable Name", variable},
                   {"Value", Nested("CExpressionAdd", {{"Operand A", std::move(current)}, {"Operand B", "1"}})}});
}

CRecipeObject Show(CRecipeObject value)
{
    return Nested("CBrickPlugInDisplayValue", {{"Value", std::move(value)}, {"Display", Label()}});
}

// ---- The levels by planet and number ----

// The number of a level of the planet ("Rounds/<planet>/Level <n>"), 0 for another level.
int LevelOf(const std::string& level, const char* planet)
{
    const std::string prefix = std::string("Rounds/") + planet + "/Level ";
    if (level.compare(0, prefix.size(), prefix) != 0)
        return 0;
    return std::atoi(level.c_str() + prefix.size());
}

// Halcyne Reef: the waits, the triggers and the first messages between bricks, over rings and
// starfish.
std::vector<COverride> HalcyneReef(int level, int column, int row, char key)
{
    switch (level) {
    case 1:  // the cage breaks itself after 15 s; the middle of its top bar counts down
        if (key == 'X')
            return {GateAfter(WaitSeconds("15", row == 4 && column == 7))};
        break;
    case 3:  // anemones: four hits absorbed, shown as dots, then they break as usual
        if (key == 'G')
            return {Script({WaitHits(4)})};
        break;
    case 4:
        if (key == 'Y')
            return {Name("Keystone")};
        if (key == 'X')
            return {GateAfter(WaitDestroyed("Keystone"))};
        break;
    case 5:
        if (key == 'W')  // the tide also turns by itself after 25 s
            return {Script({OnHit(Send("Ebb", "Chamber Floor")), Every("25", 1, Send("Ebb", "Chamber Floor"))})};
        if (key == 'X' && row == 3 && column > 3 && column < 11)
            return {Name("Chamber Floor"), GateAfter(WaitMessage("Ebb"))};
        break;
    case 6:
        if (key == 'N')
            return {Script({Every("6", 0, Send("Call", "Pearl"))})};
        if (key == 'H')
            return {Name("Pearl"),
                    Script({Sequence({Hide("0"), WaitMessage("Call"), Reveal("0.3"), WaitSeconds("3"), Hide("0.3")},
                                     "Repeat Sequence")})};
        break;
    case 7:
        if (key == 'X')
            return {GateAfter(
                WaitUntil(Or(Compare("CExpressionIfGreaterThanOrEqualTo", Rings(), "3"), AtLeastSeconds("45"))))};
        break;
    case 8: {
        const char* shell = column < 5 ? "West Shell" : (column < 10 ? "Middle Shell" : "East Shell");
        if (key == '3')
            return {Script({OnDestroyed(Send("Open", shell))})};
        if (key == 'X')
            return {Name(shell), GateAfter(WaitMessage("Open"))};
        break;
    }
    case 9:
        if (key == 'Y')
            return {Name("Guard")};
        if (key == 'X' && row >= 3 && row <= 5 && column >= 3 && column <= 11)
            return {GateAfter(WaitDestroyed("Guard"))};
        if (key == 'X')
            return {GateAfter(WaitSeconds("10", row == 1 && column == 7))};
        break;
    case 10:
        if (key == 'W')
            return {Script({OnHit(Send("Ring", "West Shell"))})};
        if (key == 'N')
            return {Script({Every("20", 1, Send("Ring", "West Shell"))})};
        if (key == 'G' && row == 5)
            return {Name("Anemone"), Script({WaitHits(5)})};
        if (key == 'X' && column < 7)
            return {Name("West Shell"), GateAfter(WaitMessage("Ring"))};
        if (key == 'X')
            return {GateAfter(WaitDestroyed("Anemone"))};
        break;
    default: break;
    }
    return {};
}

// Marrow Spires: magnets, rails and nudges, and the script containers: a repeating sequence,
// the shuffled sequence, fast-forward, If and the state machine.
CRecipeObject Lantern()
{
    return Sequence({WaitSeconds("2.5"), Hide("0.3"), WaitSeconds("1.5"), Reveal("0.3")}, "Repeat Sequence");
}

// The lottery: each hit drops one capsule of the four, in an order shuffled every round of four.
CRecipeObject Lottery()
{
    std::vector<CRecipeObject> draws;
    for (const char* kind : {"Expand", "Fire Ball", "Slow", "Split Ball"})
        draws.push_back(Sequence({WaitHits(1, false, false), Drop({kind})}));
    return RandomOrder(std::move(draws));
}

// The cage's clock: thirty seconds counted three times as fast.
COverride FastClock(bool shown)
{
    return Script({FastForward(3, {Sequence({WaitSeconds("30", shown), DestroySelf()})})});
}

// Asleep until its first hit; awake, it sends the message to the bricks named and runs the prize.
CRecipeObject Watchtower(CRecipeObject prize, const char* message = "Open", const char* to = "Vault Floor")
{
    return StateMachine({State("Asleep", {WaitHits(1, false, false)}),
                         State("Triggered", {Every("0", 1, Send(message, to)), std::move(prize)})});
}

std::vector<COverride> VaultFloor()
{
    // Shut until it is opened, or for forty seconds at most.
    return {
        Name("Vault Floor"),
        Script({StateMachine({State("Shut", {WaitSeconds("40"), DestroySelf()}), State("Open", {DestroySelf()})})})};
}

// Iron: unbreakable while a pole stands, for the first minute at most.
COverride Iron()
{
    return Script(
        {If(Nested("CExpressionAnd", {{"Operand A", Compare("CExpressionIfGreaterThan", BricksNamed("Pole"), "0")},
                                      {"Operand B", Compare("CExpressionIfLessThan", Seconds(), "60")}}),
            Shield())});
}

std::vector<COverride> MarrowSpires(int level, int column, int row, char key)
{
    switch (level) {
    case 5:
        if (key == '&')
            return {Script({Lantern()})};
        break;
    case 6:
        if (key == 'N')
            return {Script({Lottery()})};
        break;
    case 7:
        if (key == 'X')
            return {FastClock(row == 1 && column == 7)};
        if (key == 'Y')
            return {Script({FastForward(2, {Shuttle("480,0", "4")})})};
        break;
    case 8:
        if (key == '7')
            return {Name("Pole")};
        if (key == 'R')
            return {Iron()};
        break;
    case 9:
        if (key == 'N')
            return {Script({Watchtower(Drop({"Expand", "Fire Ball", "Slow"}, 3, "6"))})};
        if (key == 'X' && row == 5 && column > 3 && column < 11)
            return VaultFloor();
        break;
    case 10:
        if (key == '&')
            return {Script({Lantern()})};
        if (key == '7')
            return {Name("Pole")};
        if (key == 'R')
            return {Iron()};
        if (key == 'X' && row == 3)
            return {FastClock(column == 7)};
        if (key == 'X' && row == 5)
            return VaultFloor();
        if (key == 'N')
            return {Script({Watchtower(Lottery())})};
        break;
    default: break;
    }
    return {};
}

// Thalven Gyre: teleporters, speed changers and path polygons, and the actions: sounds, messages
// sent and broadcast, variables set on another brick, action containers, advancing another
// brick's sequence, the mascot and a tutorial page.
// The storm path ('@', its points relative to it), the rider going round it ('w'), a brick
// mirroring the rider ('v') and the bricks orbiting the brick named "Eye" ('o').
std::vector<COverride> StormPath(char key, const char* loop, const char* seconds)
{
    if (key == '@')
        return {Name("Storm Path"), {"m_Polygon", loop}};
    if (key == 'w')
        return {Name("Rider"), Script({Nested("CBrickPlugInMoveAlongPath",
                                              {{"Path", Ref("Storm Path")}, {"Time To Complete One Loop", seconds}})})};
    if (key == 'v')
        return {Script(
            {Nested("CBrickPlugInMimicMovement", {{"Guide", Ref("Rider")}, {"Flip Movement Horizontally", "1"}})})};
    if (key == 'o')  // round the eye, one turn in five seconds
        return {Script(
            {Nested("CBrickPlugInOrbit", {{"Center", Nested("CScriptPositionNamedObject", {{"Position", Ref("Eye")}})},
                                          {"Speed", Nested("CSecondsPerRotationOrbitSpeed", {{"Speed", "5"}})}})})};
    return {};
}

// Three ring cages, one of which opens at random at each hit on the switch, with a boom.
std::vector<COverride> RandomCages(int column, char key)
{
    if (key == 'W')
        return {Script({OnHit(Actions(
            "CActionSimultaneousActions",
            {Sound("Thrust.wav", "70"), Actions("CActionRandomAction", {Send("Open", "Cage A"), Send("Open", "Cage B"),
                                                                        Send("Open", "Cage C")})}))})};
    if (key == 'X')
        return {Name(column < 5 ? "Cage A" : (column < 10 ? "Cage B" : "Cage C")), GateAfter(WaitMessage("Open"))};
    return {};
}

// Four gusts of bonus bricks ('H', by columns of four) shown in turn for 2.5 s, called every 3 s
// by the beacon ('N') in an order shuffled at each round.
std::vector<COverride> ShuffledGusts(int column, char key)
{
    if (key == 'N')
        return {Script({Every("3", 0,
                              ActionSequence("CActionShuffledSequence",
                                             {Send("Blow", "Gust 1"), Send("Blow", "Gust 2"), Send("Blow", "Gust 3"),
                                              Send("Blow", "Gust 4")},
                                             "Repeat Sequence"))})};
    if (key == 'H')
        return {Name("Gust " + std::to_string(column / 4 + 1)),
                Script({Sequence({Hide("0"), WaitMessage("Blow"), Reveal("0.3"), WaitSeconds("2.5"), Hide("0.3")},
                                 "Repeat Sequence")})};
    return {};
}

std::vector<COverride> ThalvenGyre(int level, int column, int row, char key)
{
    switch (level) {
    case 3:
        if (key == 'Y')
            return {Name("Eye")};
        return StormPath(key, "0, 0, 400, 0, 400, 144, 0, 144, 0, 0", "8");
    case 4:  // each chime its own note
        if (key == '3') {
            const char* pitch = column < 5 ? "80" : (column < 9 ? "100" : "125");
            return {Script({OnHit(Sound("Deflector Ping.wav", pitch))})};
        }
        break;
    case 5:
        if (key == 'W')
            return {Script({OnHit(Broadcast("Call", "170"))})};
        if (key == 'H')
            return {Script({Sequence({Hide("0"), WaitMessage("Call"), Reveal("0.5")})})};
        break;
    case 6:
        if (key == 'U')
            return {Name("Gauge"),
                    Script({Show(Variable("Gusts")),
                            Sequence({WaitUntil(Compare("CExpressionIfGreaterThanOrEqualTo", Variable("Gusts"), "6")),
                                      Every("0", 1,
                                            Actions("CActionSimultaneousActions",
                                                    {Send("Open", "Gale Gate"), Sound("Thrust.wav")}))})})};
        if (key == '3')
            return {Script({OnHit(CountOn("Gauge", "Gusts"))})};
        if (key == 'X')
            return {Name("Gale Gate"), GateAfter(WaitMessage("Open"))};
        break;
    case 7: return RandomCages(column, key);
    case 8:
        if (key == 'W')
            return {Script({OnHit(ActionSequence(
                "CActionSequence", {Advance("Wall 1"), Advance("Wall 2"), Advance("Wall 3"), Sound("Thrust.wav", "60")},
                "Repeat Last Action"))})};
        if (key == 'X' && row >= 2)
            return {Name(column < 5 ? "Wall 1" : (column < 9 ? "Wall 2" : "Wall 3")),
                    Script({Sequence({WaitSeconds(column < 5 ? "20" : (column < 9 ? "30" : "40")), DestroySelf()})})};
        break;
    case 9: return ShuffledGusts(column, key);
    case 10:
        if (key == '3')  // the eye: its end cheers the mascot
            return {Name("Eye"),
                    Script({OnDestroyed(Actions("CActionSimultaneousActions",
                                                {Nested("CActionPlayMascotAnimationForAchieveLevelSpecificGoal"),
                                                 Sound("Completed Planet.wav")}))})};
        if (key == 'M')  // the beacon: a word about starfish once the round has begun
            return {Script({Every("1", 1, Nested("CActionDisplayTutialPage", {{"Tutorial", "Starfish"}}))})};
        if (key == 'W')
            return {Script({OnHit(
                ActionSequence("CActionSequence", {Advance("West Wall"), Advance("East Wall")}, "Do Nothing"))})};
        if (key == 'X')
            return {Name(column < 7 ? "West Wall" : "East Wall"),
                    Script({Sequence({WaitSeconds(column < 7 ? "25" : "35"), DestroySelf()})})};
        return StormPath(key, "0, 0, 440, 0, 440, 144, 0, 144, 0, 0", "9");
    default: break;
    }
    return {};
}

// Quenzara Crown: the first quest's finale, every kind of the group together.
CRecipeObject Chime(int column) { return OnHit(Sound("Deflector Ping.wav", std::to_string(70 + column * 5).c_str())); }

// Shut until the message of its name arrives, or until the seconds have passed.
COverride GateOnMessageOrAfter(const char* message, const char* seconds)
{
    return Script(
        {StateMachine({State("Shut", {WaitSeconds(seconds), DestroySelf()}), State(message, {DestroySelf()})})});
}

std::vector<COverride> QuenzaraCrown(int level, int column, int row, char key)
{
    switch (level) {
    case 1:
        if (key == 'Y')
            return {Name("Keystone")};
        if (key == 'X')
            return {GateAfter(WaitDestroyed("Keystone"))};
        break;
    case 2:
        if (key == 'X' && row == 1)
            return {FastClock(column == 7)};
        if (key == 'G')
            return {Script({WaitHits(4)})};
        break;
    case 3: {  // courts 1 to 3 from the left, each opened by the switch or the court before
        const int court = column < 5 ? 1 : (column < 10 ? 2 : 3);
        const std::string next = "Court " + std::to_string(court + 1);
        if (key == 'W')
            return {Script({OnHit(Send("Open", "Court 1"))})};
        if (key == 'X')
            return {Name("Court " + std::to_string(court)), GateOnMessageOrAfter("Open", "60")};
        if (key == 'R' && court < 3)
            return {Script({OnDestroyed(
                Actions("CActionSimultaneousActions", {Send("Open", next.c_str()), Sound("Thrust.wav")}))})};
        break;
    }
    case 4:
        if (key == '&')
            return {Script({Lantern()})};
        if (key == 'R')
            return {Iron()};
        if (key == '7')
            return {Name("Pole")};
        return StormPath(key, "0, 0, 560, 0, 560, 10, 0, 10, 0, 0", "10");
    case 5:
        if (key == 'U')
            return {Name("Gauge"),
                    Script({Show(Variable("Gusts")),
                            Sequence({WaitUntil(Compare("CExpressionIfGreaterThanOrEqualTo", Variable("Gusts"), "8")),
                                      Every("0", 1, Send("Open", "Gale Gate"))})})};
        if (key == '3')
            return {Script({OnHit(Actions(
                "CActionSimultaneousActions",
                {Sound("Deflector Ping.wav", std::to_string(70 + column * 5).c_str()), CountOn("Gauge", "Gusts")}))})};
        if (key == 'X')
            return {Name("Gale Gate"), GateAfter(WaitMessage("Open"))};
        return ShuffledGusts(column, key);
    case 6:
        if (key == 'G' && row >= 7)
            return {Script({WaitHits(3)})};
        if (key == 'X' && row == 6 && column > 3 && column < 11)
            return VaultFloor();
        if (key == 'N')
            return {Script({Watchtower(Lottery())})};
        break;
    case 7:
        if (key == '3')
            return {Name("Eye")};
        if (key == 'X')
            return {GateAfter(WaitDestroyed("Eye"))};
        return StormPath(key, "0, 0, 400, 0, 400, 10, 0, 10, 0, 0", "8");
    case 8: return RandomCages(column, key);
    case 9:
        if (key == 'X')
            return {GateAfter(WaitUntil(
                Or(Compare("CExpressionIfLessThanOrEqualTo", Nested("CExpressionNumberOfRequiredBricksLeft"), "15"),
                   AtLeastSeconds("90"))))};
        if (key == 'N')
            return {Script({Every("8", 0, Broadcast("Shine", "260"))})};
        if (key == 'H')
            return {Script({Sequence({Hide("0"), WaitMessage("Shine"), Reveal("0.3"), WaitSeconds("2"), Hide("0.3")},
                                     "Repeat Sequence")})};
        break;
    case 10:
        if (key == '&')
            return {Script({Lantern()})};
        if (key == 'Y')
            return {Name("Crown Jewel"),
                    Script({OnDestroyed(Actions("CActionSimultaneousActions",
                                                {Nested("CActionPlayMascotAnimationForAchieveLevelSpecificGoal"),
                                                 Sound("Completed Planet.wav")}))})};
        if (key == 'G' && row == 1)
            return {Iron()};
        if (key == '7')
            return {Name("Pole")};
        if (key == '3')
            return {Script({Chime(column)})};
        if (key == 'X' && row == 2 && column > 4 && column < 10)
            return {GateAfter(WaitDestroyed("Crown Jewel"))};
        if (key == 'X' && column < 7)
            return {Name("West Vault"), GateOnMessageOrAfter("Ring", "50")};
        if (key == 'X')
            return {FastClock(row == 3 && column == 13)};
        if (key == 'W')
            return {Script({OnHit(
                Actions("CActionSimultaneousActions", {Send("Ring", "West Vault"), Sound("Thrust.wav", "80")}))})};
        if (key == 'N')
            return {Script({Watchtower(Lottery(), "Ring", "West Vault")})};
        return StormPath(key, "0, 0, 560, 0, 560, 10, 0, 10, 0, 0", "10");
    default: break;
    }
    return {};
}

std::vector<COverride> ScriptKeys(const std::string& level, int column, int row, char key)
{
    if (const int n = LevelOf(level, "Halcyne Reef"))
        return HalcyneReef(n, column, row, key);
    if (const int n = LevelOf(level, "Marrow Spires"))
        return MarrowSpires(n, column, row, key);
    if (const int n = LevelOf(level, "Thalven Gyre"))
        return ThalvenGyre(n, column, row, key);
    if (const int n = LevelOf(level, "Quenzara Crown"))
        return QuenzaraCrown(n, column, row, key);
    return {};
}

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup HalcyneGroup()
{
    // The blue magnet: red and blue push apart, two alike pull together.
    return {{{'7', "CBrickMagnetic", "Magnets/Blue Magnet"}}, &ScriptKeys, &DecorationKeys};
}
