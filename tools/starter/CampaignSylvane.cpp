// The cells and brick scripts of the levels of Sylvane Canopy, Duneth Reach, Orrel Lattice and Cindral Wastes: the
// planets where scripts count, compare, move, read the game and print what they found. Their levels have no
// decorations of their own.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Campaign.h"
#include "ScriptRecipes.h"

namespace {

using R = CRecipeObject;

// ---- The script's building blocks ----

R Num(const char* value) { return Nested("CExpressionNumber", {{"Value", value}}); }
R Text(const char* text) { return Nested("CExpressionScriptingText", {{"Text", text}}); }
R Words(const char* text) { return Nested("CExpressionDisplayableText", {{"Text", text}}); }

// A two-operand expression of the class.
R Op(const char* kind, R a, R b) { return Nested(kind, {{"Operand A", std::move(a)}, {"Operand B", std::move(b)}}); }
R Add(R a, R b) { return Op("CExpressionAdd", std::move(a), std::move(b)); }
R Sub(R a, R b) { return Op("CExpressionSubtract", std::move(a), std::move(b)); }
R AtLeast(R a, R b) { return Op("CExpressionIfGreaterThanOrEqualTo", std::move(a), std::move(b)); }

R SetLocal(const char* name, R value)
{
    return Nested("CSetLocalVariable", {{"Variable Name", name}, {"Value", std::move(value)}});
}

// One hit taken without damage: the brick stands until its script says otherwise.
R Hit()
{
    return Nested("CBrickPlugInWaitForMultipleHits", {{"Hits To Wait For", "1"},
                                                      {"Countdown Display", Nested("CPrintPlugInNone")},
                                                      {"Shild Damage From Hits", "1"}});
}

R WaitSeconds(R seconds)
{
    return Nested("CBrickPlugInWaitXSeconds",
                  {{"Time To Wait", std::move(seconds)}, {"Countdown Display", Nested("CPrintPlugInNone")}});
}

R WaitFor(R condition) { return Nested("CBrickPlugInWaitForExpression", {{"Condition", std::move(condition)}}); }

// The variable goes up by one at each hit the brick takes.
R CountHits(const char* name)
{
    return Sequence({Hit(), SetLocal(name, Add(Local(name), Num("1")))}, "Repeat Sequence");
}

// The variable goes up by one every second of the round.
R CountSeconds(const char* name)
{
    return Sequence({WaitSeconds(Num("1")), SetLocal(name, Add(Local(name), Num("1")))}, "Repeat Sequence");
}

// The variable starts at the value (a counter shows 0 before its first hit).
R Start(const char* name, R value) { return Sequence({SetLocal(name, std::move(value))}); }

R BreakWhen(R condition) { return Sequence({WaitFor(std::move(condition)), Nested("CBrickPlugInDestroySelf")}); }
R OpenWhen(R condition) { return Sequence({WaitFor(std::move(condition)), Nested("CBrickPlugInDeleteSelf")}); }

// The value printed on the brick's face, light on a dark plate so that it reads on any colour.
R Show(R value)
{
    return Nested("CBrickPlugInDisplayValue",
                  {{"Value", std::move(value)},
                   {"Display", Nested("CPrintPlugInPrintFont", {{"Font", "HUD Number"},
                                                                {"Match Bricks Size And Rotation", "0"},
                                                                {"Draw Background", "1"},
                                                                {"Fill Color", "16,20,32,170"},
                                                                {"Outline Color", "0,0,0,0"}})}});
}

// The value printed in gold on a steel board.
R Board(R value)
{
    return Nested("CBrickPlugInDisplayValue",
                  {{"Value", std::move(value)},
                   {"Display", Nested("CPrintPlugInPrintFont",
                                      {{"Font", "Small Gold"}, {"Match Bricks Size And Rotation", "0"}})}});
}

R Hide(const char* seconds) { return Nested("CBrickPlugInHide", {{"Fade out time", seconds}}); }
R Reveal(const char* seconds) { return Nested("CBrickPlugInReveal", {{"Fade in time", seconds}}); }

// ---- Sylvane Canopy: a brick's own variables, arithmetic, comparisons, logic and text ----

// Hits counted and shown; the brick breaks when the condition on "Hits" holds.
std::vector<COverride> Counter(R shown, R breakCondition)
{
    return {Script(
        {Start("Hits", Num("0")), CountHits("Hits"), BreakWhen(std::move(breakCondition)), Show(std::move(shown))})};
}

std::vector<COverride> SylvaneCanopy(int level, char key)
{
    const R hits = Local("Hits");
    const R seconds = Local("Seconds");
    switch (level) {
    case 1:  // The sapling's switch counts its taps on its face.
        if (key == 'W')
            return {Script({Start("Hits", Num("0")), CountHits("Hits"), Show(hits)})};
        break;
    case 2:  // Fruit shows its hits and falls at the second.
        if (key == '6')
            return Counter(hits, AtLeast(hits, Num("2")));
        break;
    case 3:  // Leaves show the hits they have left.
        if (key == '6')
            return Counter(Sub(Num("3"), hits), Op("CExpressionIfLessThanOrEqualTo", Sub(Num("3"), hits), Num("0")));
        break;
    case 4:  // Bark locks open on exactly their fourth hit.
        if (key == '4')
            return {Script({Start("Hits", Num("0")), CountHits("Hits"),
                            OpenWhen(Op("CExpressionIfEqualTo", hits, Num("4"))), Board(Sub(Num("4"), hits))})};
        break;
    case 5:  // Pods show their bounty, a hundred for each hit still owed, and hold while fewer than three.
        if (key == '6') {
            R hold = Nested("CBrickPlugInIf", {{"Condition", Op("CExpressionIfLessThan", hits, Num("3"))},
                                               {"Else", Nested("CBrickPlugInDestroySelf")}});
            return {Script({Start("Hits", Num("0")), CountHits("Hits"), std::move(hold),
                            Show(Op("CExpressionMultiply", Sub(Num("3"), hits), Num("100")))})};
        }
        break;
    case 6:  // Trees grow a ring every five seconds and harden into three-hit wood at the fourth.
        if (key == '6') {
            R rings = Nested("CExpressionGetInteger", {{"Expression", Op("CExpressionDivide", seconds, Num("5"))}});
            R harden = Sequence({WaitFor(AtLeast(rings, Num("4"))),
                                 Nested("CBrickPlugInChangeBrick", {{"Change To Brick Style", "Three Hit"}})});
            return {Script({Start("Seconds", Num("0")), CountSeconds("Seconds"), std::move(harden), Show(rings)})};
        }
        break;
    case 7:  // Fireflies show for three seconds of every four.
        if (key == '&') {
            R lit = Op("CExpressionIfNotEqualTo", Op("CExpressionModulo", seconds, Num("4")), Num("0"));
            return {
                Script({CountSeconds("Seconds"), Nested("CBrickPlugInIf", {{"Condition", std::move(lit)},
                                                                           {"Then", Reveal("0.3")},
                                                                           {"Else", Hide("0.3")},
                                                                           {"Restart When Condition Changes", "1"}})})};
        }
        break;
    case 8:  // Knots fall at their second hit or wither after 25 s; the thorn gate opens once it has
             // been hit and 12 s have passed.
        if (key == '6')
            return {Script({Start("Hits", Num("0")), CountHits("Hits"), CountSeconds("Seconds"),
                            BreakWhen(Op("CExpressionOr", AtLeast(hits, Num("2")), AtLeast(seconds, Num("25")))),
                            Show(Sub(Num("2"), hits))})};
        if (key == '4') {
            R struck = Nested("CExpressionNot", {{"Operand", Op("CExpressionIfLessThan", hits, Num("1"))}});
            return {Script({Start("Hits", Num("0")), CountHits("Hits"), CountSeconds("Seconds"),
                            OpenWhen(Op("CExpressionAnd", AtLeast(seconds, Num("12")), std::move(struck)))})};
        }
        break;
    case 9:  // Planks are soft (one hit) for ten seconds, then hard (three) for ten, and show what is left.
        if (key == '6') {
            R soft = Nested(
                "CExpressionIfBetweenInclusive",
                {{"Value", Op("CExpressionModulo", seconds, Num("20"))}, {"Minimum", Num("0")}, {"Maximum", Num("9")}});
            R need = Nested("CExpressionIfThen",
                            {{"Condition", std::move(soft)}, {"If True", Num("1")}, {"If False", Num("3")}});
            return {
                Script({Start("Hits", Num("0")), Start("Seconds", Num("0")), CountHits("Hits"), CountSeconds("Seconds"),
                        BreakWhen(Op("CExpressionIfGreaterThan", hits, Sub(need, Num("1")))), Show(Sub(need, hits))})};
        }
        break;
    case 10:  // The crown's jewels read "x3" down to "x1"; the switch says how often it was tapped.
        if (key == '6')
            return Counter(Op("CExpressionConcatenate", Text("x"), Sub(Num("3"), hits)), AtLeast(hits, Num("3")));
        if (key == 'W')
            return {Script(
                {Start("Hits", Num("0")), CountHits("Hits"), Show(Op("CExpressionConcatenate", Words("Tap "), hits))})};
        if (key == '4')
            return {Script({Start("Hits", Num("0")), CountHits("Hits"),
                            OpenWhen(Op("CExpressionIfEqualTo", hits, Num("2"))), Board(Sub(Num("2"), hits))})};
        break;
    default: break;
    }
    return {};
}

// ---- Duneth Reach: random numbers, positions, distances, the ball's speed and heading ----

// A point the brick's script names by its offset from where the brick started.
R Offset(R x, R y)
{
    return Nested("CScriptPositionCalculatedPoint",
                  {{"X", std::move(x)}, {"Y", std::move(y)}, {"Relative To Starting Point", "1"}});
}

R MoveTo(R point, const char* seconds)
{
    return Nested("CBrickPlugInMoveToPoint",
                  {{"End Point", std::move(point)}, {"Time To Complete", seconds}, {"Ease InOut", "50"}});
}

R Shuttle(const char* point2, const char* secondsPerLeg)
{
    return Nested("CBrickPlugInMoveBetweenPoints",
                  {{"Point 2", Nested("CScriptPositionPointRelativeToBrickStartingPosition", {{"Position", point2}})},
                   {"Speed", Nested("CSecondsPerLegMoveBetweenPointsSpeed", {{"Speed", secondsPerLeg}})},
                   {"Ease InOut", "30"}});
}

R RandomInteger(const char* low, const char* high)
{
    return Nested("CExpressionRandomInteger", {{"Minumum (inclusive)", low}, {"Maximum (inclusive)", high}});
}

R RandomFloat(const char* low, const char* high)
{
    return Nested("CExpressionRandomFloat", {{"Minumum (inclusive)", low}, {"Maximum (inclusive)", high}});
}

R Whole(R value) { return Nested("CExpressionGetInteger", {{"Expression", std::move(value)}}); }
R OfBrick(const char* kind, const char* name) { return Nested(kind, {{"Brick", Ref(name)}}); }
R Distance(R a, R b)
{
    return Nested("CExpressionDistanceBetweenPoints", {{"Point 1", std::move(a)}, {"Point 2", std::move(b)}});
}

// Every two seconds the dune slides to a new place up to the reach (pixels) either side of its start.
R Drift(const char* reach)
{
    std::string low = std::string("-") + reach;
    return Sequence({WaitSeconds(Num("2")), MoveTo(Offset(RandomInteger(low.c_str(), reach), Num("0")), "1.2")},
                    "Repeat Sequence");
}

// The ball near the brick: the mirage fades away, and shows again when the ball has gone.
R Mirage()
{
    R near = Op("CExpressionIfLessThan", Distance(Nested("CScriptPositionThisBrick"), Nested("CScriptPositionBall")),
                Num("80"));
    return Nested("CBrickPlugInIf", {{"Condition", std::move(near)},
                                     {"Then", Hide("0.2")},
                                     {"Else", Reveal("0.4")},
                                     {"Restart When Condition Changes", "1"}});
}

// The wind's force, 0 to 10: the ball's speed (100 is the usual) on a scale up to 200.
R WindForce()
{
    return Whole(Nested("CExpressionScale", {{"Input Value", Nested("CExpressionBallSpeed")},
                                             {"Minumum Input Value", Num("0")},
                                             {"Maximum Input Value", Num("200")},
                                             {"Minumum Output Value", Num("0")},
                                             {"Maximum Output Value", Num("10")}}));
}

// The column of the grid (1 to 15) the named brick stands over now.
R ColumnOf(const char* name)
{
    return Add(Whole(Op("CExpressionDivide", Sub(OfBrick("CExpressionBrickXPosition", name), Num("18.5")), Num("40"))),
               Num("1"));
}

std::vector<COverride> DunethReach(int level, int column, int row, char key)
{
    switch (level) {
    case 1:  // Dunes shift at random every two seconds.
        if (key == '6')
            return {Script({Drift("14")})};
        break;
    case 2:  // Gusts press the dunes down and let them go after random pauses; the two dunes at the ends
             // of the lower row are blown off the field by the first hit and are gone once out of sight.
        if (key == '6' && row == 4 && (column == 1 || column == 13)) {
            R blown = Nested("CBrickPlugInMoveInDirection",
                             {{"Speed", Num("120")}, {"Angle", Num(column == 1 ? "180" : "0")}, {"Stop After", Num("400")}});
            return {Script({Sequence({Hit(), std::move(blown)}), Nested("CBrickPlugInDestroySelfIfOffScreen")})};
        }
        if (key == '6') {
            R pause = WaitSeconds(RandomFloat("0.5", "3"));
            return {Script({Sequence(
                {pause, MoveTo(Offset(Num("0"), Num("10")), "0.4"), pause, MoveTo(Offset(Num("0"), Num("0")), "0.4")},
                "Repeat Sequence")})};
        }
        break;
    case 3:  // The caravan crosses the field; the board names the column it is over.
        if (key == '6')
            return {{"Name", "Caravan"}, Script({Shuttle("520,0", "6")})};
        if (key == '5')
            return {Script({Board(Op("CExpressionConcatenate", Words("Col "), ColumnOf("Caravan")))})};
        break;
    case 4:  // The dune rises and sinks, the nomad wanders; the boards show how far each has gone.
        if (key == '6' && row == 6)
            return {{"Name", "Dune"}, Script({Shuttle("0,-72", "3")})};
        if (key == '6')
            return {{"Name", "Nomad"}, Script({Drift("60")})};
        if (key == '5' && column < 7)
            return {Script({Board(Whole(Sub(OfBrick("CExpressionBrickStartingYPosition", "Dune"),
                                            OfBrick("CExpressionBrickYPosition", "Dune"))))})};
        if (key == '5')
            return {Script({Board(Whole(Sub(OfBrick("CExpressionBrickXPosition", "Nomad"),
                                            OfBrick("CExpressionBrickStartingXPosition", "Nomad"))))})};
        break;
    case 5:  // Mirages fade as the ball comes near; the board says how far the ball is from the oasis.
        if (key == '&')
            return {Script({Mirage()})};
        if (key == '6')
            return {{"Name", "Oasis"}};
        if (key == '5')
            return {Script({Board(Whole(Distance(Named("Oasis"), Nested("CScriptPositionBall"))))})};
        break;
    case 6:  // The trap's gates open once no brick is left around the marker; they count them.
        if (key == 'M')
            return {{"Name", "Trap"}};
        if (key == '4') {
            R left = Nested("CExpressionBricksNearPosition", {{"Position", Named("Trap")}, {"Range", "100,30"}});
            return {Script({OpenWhen(Op("CExpressionIfEqualTo", left, Num("0"))), Board(left)})};
        }
        break;
    case 7:  // The board reads the wind's force from the ball's speed; at 6 the gates blow open.
        if (key == '5')
            return {Script({Board(WindForce())})};
        if (key == '4')
            return {Script({OpenWhen(AtLeast(WindForce(), Num("6")))})};
        break;
    case 8:  // The compass: the board shows the ball's heading in degrees, and the point of the rose
             // the ball flies toward lights up.
        if (key == '5' || key == '&') {
            R degrees = Op("CExpressionMultiply", Nested("CExpressionBallAngle"), Num("57.29578"));
            if (key == '5')
                return {Script(
                    {Board(Whole(Nested("CExpressionAsOffsetAngle0to360", {{"Input Angle", std::move(degrees)}})))})};
            // The heading of this point (0 east, 90 down, 180 west, 270 up) less 45 degrees.
            const char* offset = row == 0 ? "225" : row == 6 ? "45" : column < 7 ? "135" : "315";
            R heading =
                Nested("CExpressionAsOffsetAngle0to360", {{"Input Angle", std::move(degrees)}, {"Offset", offset}});
            R toward = Op("CExpressionIfLessThan", std::move(heading), Num("90"));
            return {Script({Nested("CBrickPlugInIf", {{"Condition", std::move(toward)},
                                                      {"Then", Reveal("0.2")},
                                                      {"Else", Hide("0.6")},
                                                      {"Restart When Condition Changes", "1"}})})};
        }
        break;
    case 9:  // Three dunes rise at random; the crest rides above the highest, the board shows its height.
        if (key == '6') {
            static const char* const kDunes[] = {"Dune 1", "Dune 2", "Dune 3"};
            return {{"Name", kDunes[column / 4]},
                    Script({Sequence(
                        {WaitSeconds(RandomFloat("1", "2")), MoveTo(Offset(Num("0"), RandomInteger("-48", "0")), "1")},
                        "Repeat Sequence")})};
        }
        if (key == '&' || key == '5') {
            std::vector<R> tops;
            std::vector<R> rises;
            for (const char* dune : {"Dune 1", "Dune 2", "Dune 3"}) {
                tops.push_back(OfBrick("CExpressionBrickYPosition", dune));
                rises.push_back(Sub(OfBrick("CExpressionBrickStartingYPosition", dune),
                                    OfBrick("CExpressionBrickYPosition", dune)));
            }
            if (key == '5')
                return {Script({Board(Whole(Nested("CExpressionMax", {{"Values List", std::move(rises)}})))})};
            R top = Nested("CExpressionMin", {{"Values List", std::move(tops)}});
            R lift = Sub(std::move(top), OfBrick("CExpressionBrickStartingYPosition", "Dune 1"));
            return {{"Name", "Crest"},
                    Script({Sequence({MoveTo(Offset(Num("0"), std::move(lift)), "0.3")}, "Repeat Sequence")})};
        }
        break;
    case 10:  // The storm: drifting dunes, a caravan, mirages and the wind's force on the board.
        if (key == '6' && row == 4)
            return {{"Name", "Caravan"}, Script({Shuttle("560,0", "5")})};
        if (key == '6')
            return {Script({Drift("14")})};
        if (key == '&')
            return {Script({Mirage()})};
        if (key == '5')
            return {Script({Board(Op("CExpressionConcatenate", Words("Wind "), WindForce()))})};
        break;
    default: break;
    }
    return {};
}

// ---- Orrel Lattice: the board's variables, bricks counted by name and style, made bricks and
// the text machines ----

// The board: the steel plate whose variables every machine of the level reads and writes.
constexpr const char* kBoard = "Board";

R Foreign(const char* brick, const char* name)
{
    return Nested("CExpressionForeignVariable", {{"Brick", Ref(brick)}, {"Variable Name", Text(name)}});
}

// A switch's hit adds one to the board's count of taps.
R TapOnBoard()
{
    return Nested(
        "CBrickPlugInTriggerActionWhenHit",
        {{"Action", Nested("CSetForeignVariableAction", {{"Brick", Ref(kBoard)},
                                                         {"Variable Name", "Taps"},
                                                         {"Value", Add(Foreign(kBoard, "Taps"), Num("1"))}})}});
}

R Roman(R value) { return Nested("CExpressionAsRomanNumerals", {{"Value to Convert", std::move(value)}}); }
R Append(R a, R b) { return Op("CExpressionAppendText", std::move(a), std::move(b)); }
R OfStyle(const char* style) { return Nested("CExpressionNumberOfBricksOfStyle", {{"Brick Style", style}}); }
R RequiredLeft() { return Nested("CExpressionNumberOfRequiredBricksLeft"); }

// A relay: its hit writes its own name on the board as the last relay struck, and it breaks.
R Relay()
{
    return Sequence({Hit(),
                     Nested("CSetForeignVariable", {{"Brick", Ref(kBoard)},
                                                    {"Variable Name", Text("Last")},
                                                    {"Value", Nested("CExpressionThisBricksName")}}),
                     Nested("CBrickPlugInDestroySelf")});
}

// A relay's name: its row's letter (A for the first row of relays, B for the second) and its column.
std::string RelayName(int column, int row)
{
    std::string name(1, char('A' + row / 2 - 1));
    name += std::to_string(column);
    return name;
}

std::vector<COverride> OrrelLattice(int level, int column, int row, char key)
{
    switch (level) {
    case 1:  // Each switch adds a tap to the board; at three the gates open.
        if (key == 'W')
            return {Script({TapOnBoard()})};
        if (key == '5')
            return {{"Name", kBoard}, Script({Start("Taps", Num("0")), Board(Local("Taps"))})};
        if (key == '4')
            return {Script({OpenWhen(AtLeast(Foreign(kBoard, "Taps"), Num("3")))})};
        break;
    case 2:  // Relays write their names on the board as they break.
        if (key == '6')
            return {{"Name", RelayName(column, row)}, Script({Relay()})};
        if (key == '5')
            return {{"Name", kBoard}, Script({Start("Last", Text("-")), Board(Local("Last"))})};
        break;
    case 3:  // The board counts the cells left; at six or fewer the vault opens.
        if (key == '6')
            return {{"Name", "Cell"}};
        if (key == '5' || key == '4') {
            R cells = OfBrick("CExpressionNumberOfBricksWithName", "Cell");
            if (key == '5')
                return {Script({Board(std::move(cells))})};
            return {Script({OpenWhen(Op("CExpressionIfLessThanOrEqualTo", std::move(cells), Num("6")))})};
        }
        break;
    case 4:  // The vault's gate holds while any fuse is alive; the board says "LIVE" or "CUT".
        if (key == '6')
            return {{"Name", "Fuse"}};
        if (key == '5' || key == '4') {
            R alive = OfBrick("CExpressionBrickWithNameExists", "Fuse");
            if (key == '5')
                return {Script({Board(Nested(
                    "CExpressionIfThen",
                    {{"Condition", std::move(alive)}, {"If True", Words("LIVE")}, {"If False", Words("CUT")}}))})};
            return {Script({OpenWhen(Nested("CExpressionNot", {{"Operand", std::move(alive)}}))})};
        }
        break;
    case 5:  // The sorter: the left board counts the red bricks, the right the blue; each colour
             // cleared opens its gate.
        if (key == '5' || key == '4') {
            const char* style = column < 7 ? "Normal/Red" : "Normal/Blue";
            if (key == '5')
                return {Script({Board(OfStyle(style))})};
            return {Script({OpenWhen(Op("CExpressionIfEqualTo", OfStyle(style), Num("0")))})};
        }
        break;
    case 6:  // The board counts down the bricks left to win; at ten the hidden bonus row shows.
        if (key == '5')
            return {Script({Board(RequiredLeft())})};
        if (key == 'H')
            return {
                Script({Sequence({Hide("0"), WaitFor(Op("CExpressionIfLessThanOrEqualTo", RequiredLeft(), Num("10"))),
                                  Reveal("0.5")})})};
        break;
    case 7:  // The assembly post: its first hit starts the line, five parts scattered below it, one
             // a second, each named and printing its number as the post counts it out.
        if (key == 'N') {
            R scatter = MoveTo(Offset(RandomInteger("-160", "160"), RandomInteger("36", "84")), "0.8");
            R part =
                Nested("CBrickOptional",
                       {{"Name", "P"},
                        {"Style Sheet", "Bonus"},
                        {"PlugIns",
                         Nested("CBrickPlugInSimultaneous",
                                {{"Simultaneous PlugIns",
                                  std::vector<R>{std::move(scatter), Show(Nested("CExpressionThisBricksName"))}}})}});
            R make = Nested("CBrickPlugInCreateBricks", {{"Number Of Bricks To Create", "5"},
                                                         {"Delay Between Each Creation", "1"},
                                                         {"Create Brick Style", "Bonus"},
                                                         {"Create Brick Details", std::move(part)},
                                                         {"Name Suffix", Nested("CExpressionBricksCreated")}});
            return {Script({Sequence({Hit(), std::move(make)})})};
        }
        break;
    case 8:  // Dials read the hits they have left in Roman numerals; the board the bricks left.
        if (key == '6')
            return {Script({Start("Hits", Num("0")), CountHits("Hits"), BreakWhen(AtLeast(Local("Hits"), Num("4"))),
                            Show(Roman(Sub(Num("4"), Local("Hits"))))})};
        if (key == '5')
            return {Script({Board(Append(Words("Left "), Roman(RequiredLeft())))})};
        break;
    case 9:  // The ticker runs the planet's name across the board a letter a second (a window of five
             // letters on the name written twice, so it wraps round); the cipher row shows the code
             // of each letter of "LATTICE".
        if (key == '5') {
            R name = Words("ORREL LATTICE ");
            R at = Op("CExpressionModulo", Local("Seconds"),
                      Nested("CExpressionCountTextCharacters", {{"Operand", name}}));
            return {Script({Start("Seconds", Num("0")), CountSeconds("Seconds"),
                            Board(Nested("CExpressionPartOfText", {{"Text", Op("CExpressionConcatenate", name, name)},
                                                                   {"Number Of Characters To Skip", std::move(at)},
                                                                   {"Number Of Characters To Include", Num("5")}}))})};
        }
        if (key == '6') {
            R letter = Nested("CExpressionPartOfText",
                              {{"Text", Text("LATTICE")},
                               {"Number Of Characters To Skip", Num(std::to_string(column - 4).c_str())},
                               {"Number Of Characters To Include", Num("1")}});
            return {Script({Show(Nested("CExpressionAsciiValue", {{"Text", std::move(letter)}}))})};
        }
        break;
    case 10:  // The engine: switches tap the board, relays write their names on it, the left gate
              // opens when the red bricks are gone and the right one at three taps.
        if (key == 'W')
            return {Script({TapOnBoard()})};
        if (key == '6')
            return {{"Name", RelayName(column, row)}, Script({Relay()})};
        if (key == '5')
            return {{"Name", kBoard},
                    Script({Start("Taps", Num("0")), Start("Last", Text("-")),
                            Board(Append(Roman(Local("Taps")), Append(Text(" "), Local("Last"))))})};
        if (key == '4' && column < 7)
            return {Script({OpenWhen(Op("CExpressionIfEqualTo", OfStyle("Normal/Red"), Num("0")))})};
        if (key == '4')
            return {Script({OpenWhen(AtLeast(Foreign(kBoard, "Taps"), Num("3")))})};
        break;
    default: break;
    }
    return {};
}

// ---- Cindral Wastes: guns, exploders and concussion bricks under scripts that read the game ----

// A gun that fires bursts of three lasers straight down into the bricks below it while the
// condition holds.
R Gun(R condition)
{
    return Nested("CBrickPlugInFireProjectile",
                  {{"Condition", std::move(condition)},
                   {"Number Of Projectiles To Fire", "30"},
                   {"Delay Before First Fire", "0.5"},
                   {"Delay Between Each Fire", "0.25"},
                   {"Shots Per Burst", "3"},
                   {"Delay Between Each Burst", "2.5"},
                   {"Direction", Nested("CProjectileAngleAbsoluteAngle", {{"Angle", "1.570796"}})}});
}

R RoundSeconds() { return Nested("CExpressionSecondsSinceLevelStarted"); }
R Lives() { return Nested("CExpressionLivesLeft"); }

// The score made in this round: the game's score less what it was when the bricks were laid.
R ScoreHere() { return Sub(Nested("CExpressionScore"), Local("Base")); }
R MaxOf(R a, R b) { return Nested("CExpressionMax", {{"Values List", std::vector<R>{std::move(a), std::move(b)}}}); }

// A steel gate of the vault that opens once this round has scored 200; it shows what is still
// owed.
std::vector<COverride> ScoreGate()
{
    return {Script({Start("Base", Nested("CExpressionScore")), OpenWhen(AtLeast(ScoreHere(), Num("200"))),
                    Board(MaxOf(Sub(Num("200"), ScoreHere()), Num("0")))})};
}

R Rings() { return Nested("CExpressionRingsCollectedOnThisLevel"); }

std::vector<COverride> CindralWastes(int level, int column, char key)
{
    switch (level) {
    case 1:  // The sentries wake after eight seconds; the board counts down to it.
        if (key == 'T')
            return {Script({Gun(AtLeast(RoundSeconds(), Num("8")))})};
        if (key == '5')
            return {Script({Board(MaxOf(Sub(Num("8"), Whole(RoundSeconds())), Num("0")))})};
        break;
    case 2:  // The fuse clock shows the round's time; the exploders wait in the rows, and the charge in the
             // middle of the blue row takes every brick near it when it is struck.
        if (key == 'B' && column == 7)
            return {Script({Sequence({Hit(), Nested("CBrickPlugInDestroyBricksNearPoint", {{"Range", "60"}})})})};
        if (key == '5')
            return {Script({Board(Nested("CExpressionFormatedTimeSinceLevelStarted"))})};
        break;
    case 3:  // The vault opens when the round has scored 200.
        if (key == '4')
            return ScoreGate();
        if (key == '5')
            return {Script({Start("Base", Nested("CExpressionScore")), Board(ScoreHere())})};
        break;
    case 4:  // The board counts the lives; down to two, the hidden row shows and the guns fire.
        if (key == '5')
            return {Script({Board(Op("CExpressionConcatenate", Words("Lives "), Lives()))})};
        if (key == 'H')
            return {Script({Sequence(
                {Hide("0"), WaitFor(Op("CExpressionIfLessThanOrEqualTo", Lives(), Num("2"))), Reveal("0.5")})})};
        if (key == 'T')
            return {Script({Gun(Op("CExpressionIfLessThanOrEqualTo", Lives(), Num("2")))})};
        break;
    case 5:  // The guns fire while two balls or more are in play; the board shows the moving balls
             // of all the balls.
        if (key == 'T')
            return {Script({Gun(Op("CExpressionIfGreaterThan", Nested("CExpressionNumberOfBallsInPlay"), Num("1")))})};
        if (key == '5')
            return {
                Script({Board(Op("CExpressionConcatenate", Nested("CExpressionNumberOfMovingBallsInPlay"),
                                 Op("CExpressionConcatenate", Text("/"), Nested("CExpressionNumberOfBallsInPlay"))))})};
        break;
    case 6:  // The guns hold fire while the ship is down; the board shows the ships in play.
        if (key == 'T' || key == '5') {
            R ships = Nested("CExpressionNumberOfPlayerShips", {{"Include Destroyed Ships In Count", "0"}});
            if (key == '5')
                return {Script({Board(Op("CExpressionConcatenate", Words("Ships "), std::move(ships)))})};
            return {Script({Gun(Op("CExpressionIfGreaterThan", std::move(ships), Num("0")))})};
        }
        break;
    case 7:  // The board counts the ball's bounces off the ship; the gun fires on every fifth, and
             // the vault opens at ten.
        if (key == '5')
            return {Script({Board(Nested("CExpressionTimesBallBouncedOffShip"))})};
        if (key == 'T')
            return {Script(
                {Gun(Op("CExpressionIfEqualTo",
                        Op("CExpressionModulo", Nested("CExpressionTimesBallBouncedOffShip"), Num("5")), Num("4")))})};
        if (key == '4')
            return {Script({OpenWhen(AtLeast(Nested("CExpressionTimesBallBouncedOffShip"), Num("10")))})};
        break;
    case 8:  // The board counts the rings found; at three the vault opens and the gun fires.
        if (key == '5')
            return {Script({Board(Op("CExpressionConcatenate", Rings(), Text("/5")))})};
        if (key == '4')
            return {Script({OpenWhen(AtLeast(Rings(), Num("3")))})};
        if (key == 'T')
            return {Script({Gun(AtLeast(Rings(), Num("3")))})};
        break;
    case 9:  // The board greets the player; the guns fire while the player holds the fire button and
             // the hidden bonus shows while the recall button is held.
        if (key == '5')
            return {Script({Board(Nested("CExpressionPartOfText", {{"Text", Nested("CExpressionPlayerName")},
                                                                   {"Number Of Characters To Skip", Num("0")},
                                                                   {"Number Of Characters To Include", Num("6")}}))})};
        if (key == 'T')
            return {Script({Gun(Nested("CExpressionFireButtonPressed"))})};
        if (key == 'H')
            return {Script({Nested("CBrickPlugInIf", {{"Condition", Nested("CExpressionRecallButtonPressed")},
                                                      {"Then", Reveal("0.2")},
                                                      {"Else", Hide("0.2")},
                                                      {"Restart When Condition Changes", "1"}})})};
        break;
    case 10:  // The barrage: the middle gun wakes at ten seconds, the outer ones when a ball is lost;
              // the clock runs on the board and the vault opens at a score of 200.
        if (key == 'T' && column == 7)
            return {Script({Gun(AtLeast(RoundSeconds(), Num("10")))})};
        if (key == 'T')
            return {Script({Start("Lives At Start", Lives()),
                            Gun(Op("CExpressionIfLessThan", Lives(), Local("Lives At Start")))})};
        if (key == '5')
            return {Script({Board(Nested("CExpressionFormatedTimeSinceLevelStarted"))})};
        if (key == '4')
            return ScoreGate();
        break;
    default: break;
    }
    return {};
}

// The level's number when it is one of the planet's ("Rounds/<planet>/Level <n>"), else 0.
int LevelOf(const std::string& level, const char* planet)
{
    const std::string prefix = std::string("Rounds/") + planet + "/Level ";
    if (level.rfind(prefix, 0) != 0)
        return 0;
    return std::atoi(level.c_str() + prefix.size());
}

std::vector<COverride> ScriptKeys(const std::string& level, int column, int row, char key)
{
    if (const int n = LevelOf(level, "Sylvane Canopy"))
        return SylvaneCanopy(n, key);
    if (const int n = LevelOf(level, "Duneth Reach"))
        return DunethReach(n, column, row, key);
    if (const int n = LevelOf(level, "Orrel Lattice"))
        return OrrelLattice(n, column, row, key);
    if (const int n = LevelOf(level, "Cindral Wastes"))
        return CindralWastes(n, column, key);
    return {};
}

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup SylvaneGroup()
{
    // A gate of steel a script opens, a steel board a script writes on, and a counting brick.
    return {{{'4', "CBrickNearlyIndestructible", "Indestructible"},
             {'5', "CBrickNearlyIndestructible", "Indestructible"},
             {'6', "CBrickNormal", "Normal/Yellow"}},
            &ScriptKeys,
            &DecorationKeys};
}
