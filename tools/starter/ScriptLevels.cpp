// The starter levels' scripts that use brick variables, game state and the script bricks:
// Vessa Shallows 1's switch, which reveals a hidden row of bonus bricks and counts its hits on
// its own face, and the level's title printed on the left bonus brick; Vessa Shallows 2's two
// speed-up posts; Korrin Deep 3's drop point, a position marker that drops a capsule and calls
// it out once the round has run 20 seconds.
#include "ScriptBricks.h"

namespace {

COverride Script(std::vector<CRecipeObject> plugIns)
{
    return {"PlugIns", Nested("CBrickPlugInSimultaneous", {{"Simultaneous PlugIns", std::move(plugIns)}})};
}

CRecipeObject Sequence(std::vector<CRecipeObject> steps, const char* whenDone)
{
    return Nested("CBrickPlugInSequence", {{"Steps", std::move(steps)}, {"When Done", whenDone}});
}

CRecipeObject Text(const char* text) { return Nested("CExpressionScriptingText", {{"Text", text}}); }

// A small white label centred on the brick.
CRecipeObject Label(const char* font)
{
    return Nested("CPrintPlugInPrintFont", {{"Font", font}, {"Match Bricks Size And Rotation", "0"}});
}

constexpr const char* kVessaLever = "Lever";
constexpr const char* kVessaHidden = "Hidden Bonus";
constexpr const char* kLeverCount = "Switches";

// Vessa Shallows 1.
std::vector<COverride> VessaShallows1(int column, int row, char key)
{
    if (key == 'W') {
        // A hit: the hidden row shows, the lever's count goes up (the trigger then reports
        // "Triggered", so the lever flips).
        CRecipeObject count = Nested(
            "CSetForeignVariableAction",
            {{"Brick", Nested("CScriptReferenceToTarget", {{"Name", kVessaLever}})},
             {"Variable Name", kLeverCount},
             {"Value", Nested("CExpressionAdd", {{"Operand A", Nested("CExpressionLocalVariable",
                                                                      {{"Variable Name", kLeverCount}})},
                                                 {"Operand B", "1"}})}});
        CRecipeObject reveal = Nested(
            "CActionSendMessage",
            {{"Message", "Reveal"}, {"Brick To Send To", Nested("CScriptReferenceToTarget", {{"Name", kVessaHidden}})}});
        CRecipeObject actions = Nested("CActionSimultaneousActions", {{"Action", std::vector<CRecipeObject>{
                                                                                   std::move(reveal), std::move(count)}}});
        return {{"Name", kVessaLever},
                Script({Nested("CBrickPlugInTriggerActionWhenHit", {{"Action", std::move(actions)}}),
                        Nested("CBrickPlugInDisplayValue",
                               {{"Value", Nested("CExpressionLocalVariable", {{"Variable Name", kLeverCount}})},
                                {"Display", Label("Small Blue")}})})};
    }
    if (key == 'H')
        return {{"Name", kVessaHidden},
                Script({Sequence({Nested("CBrickPlugInHide", {{"Fade out time", "0"}}),
                                  Nested("CBrickPlugInWaitForMessage", {{"Message To Wait For", "Reveal"}}),
                                  Nested("CBrickPlugInReveal", {{"Fade in time", "0.5"}})},
                                 "Stop")})};
    if (key == '&' && column == 1 && row == 2)
        return {Script({Nested("CBrickPlugInDisplayValue", {{"Value", Text("Vessa")}, {"Display", Label("Small Blue")}})})};
    return {};
}

// Vessa Shallows 2: the posts boost every ball that strikes them to 1.6 times its speed for two
// seconds, with a trail for the first.
std::vector<COverride> VessaShallows2(char key)
{
    if (key != 'U')
        return {};
    return {Script({Nested("CBrickPlugInSpeedUp",
                           {{"Speed Up Sequence", "Bricks/Speed Up"},
                            {"Speed Multiplier", "1.6"},
                            {"Speed Boost Time", "2"},
                            {"Trigger Sound", "Button Switch.wav"},
                            {"Particle Gen To Give To Ball", "Effects/Particle Generators/Speed Up Trail"},
                            {"Activation Particle Gen", "Ball Hit Brick"}})})};
}

// Korrin Deep 3: after 20 s of round time the drop point lets a capsule fall and says so.
std::vector<COverride> KorrinDeep3(char key)
{
    if (key != 'M')
        return {};
    CRecipeObject twenty = Nested("CExpressionIfGreaterThanOrEqualTo",
                                  {{"Operand A", Nested("CExpressionSecondsSinceLevelStarted")}, {"Operand B", "20"}});
    return {{"Name", "Drop Point"},
            Script({Sequence({Nested("CBrickPlugInWaitForExpression", {{"Condition", std::move(twenty)}}),
                              Nested("CBrickPlugInDropPowerup", {{"Forced Power-Ups", "Array\n{\nForced Power-Up=Expand\n}"}}),
                              Nested("CBrickPlugInSpawnFloatingText",
                                     {{"Message", Nested("CExpressionDisplayableText", {{"Text", "Supply drop!"}})}})},
                             "Stop")})};
}

}  // namespace

std::vector<COverride> ScriptBrickLevelKeys(const std::string& level, int column, int row, char key)
{
    if (level == "Rounds/Vessa Shallows/Level 1")
        return VessaShallows1(column, row, key);
    if (level == "Rounds/Vessa Shallows/Level 2")
        return VessaShallows2(key);
    if (level == "Rounds/Korrin Deep/Level 3")
        return KorrinDeep3(key);
    return {};
}
