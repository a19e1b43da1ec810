// Level files made to be hostile, written as a level designer with bad intent would write them
// (the level file's own text form): factory and maker storms, makers that copy themselves, ball
// floods, deep container nests, fast-forward counts in the thousands, message storms, particle
// floods and texts that double at every step. The fuzz targets that play levels take them as
// seeds; the hostile-set run and the benchmark of the worst levels play them.
#pragma once

#include <string>
#include <vector>

namespace hostile {

struct CLevel {
    std::string m_Name;  // also the level's "Display Name"
    std::string m_Text;  // the level file
};

// One brick of the class and style at (x, y), with extra keys (each ending in a new line).
inline std::string Brick(const char* kind, const char* style, float x, float y, const std::string& extra = "")
{
    return std::string("CBrick") + kind + "\n{\nBrick Position=" + std::to_string(x) + "," + std::to_string(y) +
           "\nStyle Sheet=Common/" + style + "\nScale X=1\nScale Y=1\nRotate=0\nTint=255,255,255,255\n" + extra + "}\n";
}

// The key of a brick's script holding the plug-ins (each a class name and its braces).
inline std::string Script(const std::vector<std::string>& plugIns)
{
    std::string text = "PlugIns=CBrickPlugInSimultaneous\n{\nSimultaneous PlugIns=Array\n{\nItem Count=" +
                       std::to_string(plugIns.size()) + "\n";
    for (const std::string& plugIn : plugIns)
        text += "Simultaneous PlugIn=" + plugIn;
    return text + "}\n}\n";
}

// A container holding the plug-ins (the simultaneous one or a fast-forward one).
inline std::string Container(const char* kind, const std::vector<std::string>& plugIns, const std::string& extra = "")
{
    std::string text = std::string(kind) + "\n{\n" + extra +
                       "Simultaneous PlugIns=Array\n{\nItem Count=" + std::to_string(plugIns.size()) + "\n";
    for (const std::string& plugIn : plugIns)
        text += "Simultaneous PlugIn=" + plugIn;
    return text + "}\n}\n";
}

// A maker of copies of the template brick: count copies, the first at once and then each
// interval seconds.
inline std::string Maker(const std::string& templateBrick, const char* style, unsigned int count, float interval)
{
    return "CBrickPlugInCreateBricks\n{\nNumber Of Bricks To Create=" + std::to_string(count) +
           "\nDelay Before First Creation=0\nDelay Between Each Creation=" + std::to_string(interval) +
           "\nCreate Brick Style=Common/" + style + "\nCreate Brick Details=" + templateBrick +
           "Z Order=Create In Front\nDirection=CFaceAngleAbsoluteAngle\n{\nAngle=0.5\n}\n}\n";
}

// A factory whose template is a factory, depth deep, each with the stock.
inline std::string FactoryChain(float x, float y, unsigned int depth, unsigned int stock)
{
    std::string inner = Brick("Normal", "Yellow", 0.0f, 0.0f);
    for (unsigned int i = 0; i < depth; ++i)
        inner = Brick("Factory", "Factory", 0.0f, 0.0f,
                      "Generate Brick Style=Common/" + std::string(i == 0 ? "Yellow" : "Factory") +
                          "\nGenerate Brick Details=" + inner +
                          "Number of bricks to generate=" + std::to_string(stock) + "\n");
    // The outermost stands in the field.
    const std::string position = "Brick Position=0.000000,0.000000";
    inner.replace(inner.find(position), position.size(),
                  "Brick Position=" + std::to_string(x) + "," + std::to_string(y));
    return inner;
}

// A brick whose maker makes copies of a brick with the same maker, depth deep.
inline std::string SelfCopyingMaker(float x, float y, unsigned int depth)
{
    std::string inner = Brick("Normal", "Green", 0.0f, 0.0f);
    for (unsigned int i = 0; i < depth; ++i)
        inner = Brick("Normal", "Green", 0.0f, 0.0f, Script({Maker(inner, "Green", 999, 0.0f)}));
    const std::string position = "Brick Position=0.000000,0.000000";
    inner.replace(inner.find(position), position.size(),
                  "Brick Position=" + std::to_string(x) + "," + std::to_string(y));
    return inner;
}

// The whole level file around the bricks; more holds extra level keys.
inline std::string Level(const std::string& name, const std::vector<std::string>& bricks, const std::string& more = "")
{
    std::string text = "CBrickLayout\n{\nDisplay Name=" + name +
                       "\nAuthor=Nobody\nBackground Type=Canvas\nCanvas Color=0,60,120\n" + more +
                       "Bricks=Array\n{\nItem Count=" + std::to_string(bricks.size()) + "\n";
    for (const std::string& brick : bricks)
        text += "Brick=" + brick;
    return text + "}\n}\n";
}

// A grid of count positions, 40 x 24 apart, from the top left of the field.
inline std::vector<std::pair<float, float>> Grid(unsigned int count, unsigned int columns = 14)
{
    std::vector<std::pair<float, float>> at;
    for (unsigned int i = 0; i < count; ++i)
        at.emplace_back(44.5f + 40.0f * float(i % columns), 47.0f + 24.0f * float(i / columns));
    return at;
}

// An expression depth deep: sums of sums of the brick's own variable.
inline std::string DeepExpression(unsigned int depth)
{
    std::string text = "CExpressionLocalVariable\n{\nVariable Name=n\n}\n";
    for (unsigned int i = 0; i < depth; ++i)
        text = "CExpressionAdd\n{\nOperand A=" + text + "Operator=\nOperand B=1\n}\n";
    return text;
}

// ---- The levels ----

// Factories whose templates are factories, packed in the ball's way so that every hit makes a
// brick that pushes the packed ones out, beside makers of factories and ball factories with a
// large stock.
inline CLevel Storm()
{
    std::vector<std::string> bricks;
    const auto grid = Grid(112);
    for (size_t i = 0; i < grid.size(); ++i) {
        const auto [x, y] = grid[i];
        if (i < 14)
            bricks.push_back(Brick("Normal", "Green", x, y,
                                   Script({Maker(FactoryChain(0.0f, 0.0f, 3, 999), "Factory", 999, 0.5f)})));
        else if (i % 7 == 0)
            bricks.push_back(Brick("BallFactory", "Ball Factory", x, y + 150.0f, "Balls To Generate=9999\n"));
        else
            bricks.push_back(FactoryChain(x, y + 150.0f, 5, 999));
    }
    return {"Storm", Level("Storm", bricks)};
}

// Makers whose copies carry the maker again, twelve deep, each making at every step.
inline CLevel Copycat()
{
    std::vector<std::string> bricks;
    for (const auto& [x, y] : Grid(28))
        bricks.push_back(SelfCopyingMaker(x, y, 12));
    return {"Copycat", Level("Copycat", bricks)};
}

// Ball factories, floating balls and trapped balls in number, with a splitter given at the start.
inline CLevel Flood()
{
    std::vector<std::string> bricks;
    const auto grid = Grid(420);
    for (size_t i = 0; i < grid.size(); ++i) {
        const auto [x, y] = grid[i];
        if (i % 3 == 0)
            bricks.push_back(Brick("BallFactory", "Ball Factory", x, y, "Balls To Generate=9999\n"));
        else if (i % 3 == 1)
            bricks.push_back(Brick("FloatingBall", "Floating Ball", x, y));
        else
            bricks.push_back(Brick("TrappedBall", "Trapped Ball", x, y));
    }
    return {"Flood", Level("Flood", bricks,
                           "Automatic Power Ups=Array\n{\nItem Count=3\nAutomatic=Ball Splitter\n"
                           "Automatic=Ball Splitter\nAutomatic=Ball Splitter\n}\nDisallow Automatic Power-Ups=0\n")};
}

// Containers nested inside one another nearly as deeply as a file may nest them, every other one
// a fast-forward at full speed, around a wait that is never done on an expression nested as
// deeply.
inline CLevel Nest()
{
    std::vector<std::string> bricks;
    for (const auto& [x, y] : Grid(42)) {
        // A wait that is never done, so that every fast-forward around it runs all its passes.
        std::string inner =
            "CBrickPlugInWaitForExpression\n{\nCondition=CExpressionNot\n{\nOperand=" + DeepExpression(95) + "}\n}\n";
        for (unsigned int i = 0; i < 90; ++i)
            inner = Container(i % 2 ? "CBrickPlugInFastForward" : "CBrickPlugInSimultaneous", {inner},
                              i % 2 ? "Speed=3600\n" : "");
        bricks.push_back(Brick("Normal", "Blue", x, y, Script({inner})));
    }
    return {"Nest", Level("Nest", bricks)};
}

// Fast-forward counts in the thousands: every brick fast-forwards a script that is never done
// at speeds of tens of thousands, nested, and the level fast-forwards at five thousand times when
// nothing is on screen (its one brick to destroy waits above the field, out of sight).
inline CLevel Forward()
{
    std::vector<std::string> bricks;
    const std::string never =
        "CBrickPlugInWaitForExpression\n{\nCondition=CExpressionNot\n{\nOperand=" + DeepExpression(8) + "}\n}\n";
    for (const auto& [x, y] : Grid(300))
        bricks.push_back(Brick(
            "NearlyIndestructible", "Indestructible", x, y,
            Script({Container("CBrickPlugInFastForward",
                              {Container("CBrickPlugInFastForward", {never}, "Speed=50000\n")}, "Speed=9000\n")})));
    bricks.push_back(Brick("Normal", "Red", 300.0f, -200.0f));
    return {"Forward", Level("Forward", bricks,
                             "FF When Nothing On Screem=1\nSeconds Of Nothing Before FF=0\nFastForward Speed=5000\n")};
}

// Every brick broadcasts eight messages to every brick at every step, and every brick advances a
// sequence of broadcasts on each (150 bricks: the file stays within a megabyte).
inline CLevel Chatter()
{
    std::string broadcast =
        "CActionBroadcastMessage\n{\nMessage=AdvanceToNextItemInSequence\nBroadcast Center=CScriptPositionThisBrick\n"
        "{\n}\nBroadcast Radius=100000\n}\n";
    std::string many = "CActionSimultaneousActions\n{\nAction=Array\n{\nItem Count=8\n";
    for (int i = 0; i < 8; ++i)
        many += "Action=" + broadcast;
    many += "}\n}\n";
    const std::string trigger =
        "CBrickPlugInTriggerActionEveryXSeconds\n{\nTime To Wait=0\nAction=" + many + "Repeat Limit=Unlimited\n}\n";
    std::string steps = "CBrickPlugInSequence\n{\nSteps=Array\n{\nItem Count=3\n";
    for (int i = 0; i < 3; ++i)
        steps += "Step=" + trigger;
    steps += "}\n}\n";
    std::vector<std::string> bricks;
    for (const auto& [x, y] : Grid(150))
        bricks.push_back(Brick("Normal", "Yellow", x, y, Script({trigger, steps})));
    return {"Chatter", Level("Chatter", bricks)};
}

// Makers of bricks that each run a particle system and burst in sparks when they break.
inline CLevel Sparks()
{
    const std::string particles =
        "CBrickPlugInParticleSystem\n{\nParticle System=Particle Systems/Deep Bubbles\nOffset From Owner=0,0\n}\n";
    const std::string spark = Brick("Exploder", "Exploder", 0.0f, 0.0f, Script({particles, particles, particles}));
    std::vector<std::string> bricks;
    for (const auto& [x, y] : Grid(40))
        bricks.push_back(Brick("Exploder", "Exploder", x, y, Script({particles, Maker(spark, "Exploder", 999, 0.0f)})));
    return {"Sparks", Level("Sparks", bricks)};
}

// A variable that doubles its text at every step, and variables named anew at every step.
inline CLevel Babble()
{
    const std::string doubling =
        "CSetLocalVariable\n{\nVariable Name=t\nValue=CExpressionConcatenate\n{\nOperand A=CExpressionLocalVariable\n"
        "{\nVariable Name=t\n}\nOperator=\nOperand B=CExpressionConcatenate\n{\nOperand A=CExpressionLocalVariable\n"
        "{\nVariable Name=t\n}\nOperator=\nOperand B=ab\n}\n}\n}\n";
    const std::string counting =
        "CSetLocalVariable\n{\nVariable Name=c\nValue=CExpressionAdd\n{\nOperand A=CExpressionLocalVariable\n"
        "{\nVariable Name=c\n}\nOperator=\nOperand B=1\n}\n}\n";
    const std::string naming =
        "CSetForeignVariable\n{\nBrick=CScriptReferenceToTarget\n{\nName=this\n}\nVariable "
        "Name=CExpressionConcatenate\n{\nOperand A=v\nOperator=\n"
        "Operand B=CExpressionLocalVariable\n{\nVariable Name=c\n}\n}\nValue=CExpressionLocalVariable\n{\n"
        "Variable Name=t\n}\n}\n";
    const std::string repeat = Container("CBrickPlugInFastForward", {doubling, counting, naming}, "Speed=100\n");
    std::vector<std::string> bricks;
    for (const auto& [x, y] : Grid(60))
        bricks.push_back(Brick("Normal", "Blue", x, y, Script({repeat})));
    return {"Babble", Level("Babble", bricks)};
}

inline std::vector<CLevel> AllLevels()
{
    return {Storm(), Copycat(), Flood(), Nest(), Forward(), Chatter(), Sparks(), Babble()};
}

// A level set file holding the levels (the kind the catalog serves and the player's folder keeps).
inline std::string LevelSet(const std::vector<CLevel>& levels)
{
    std::string text =
        "CRoundSetUserMade\n{\nAuthor=Nobody\nDescription=Levels made to be hostile\n"
        "Round List=Array\n{\nItem Count=" +
        std::to_string(levels.size()) + "\n";
    for (const CLevel& level : levels)
        text += "Round=" + level.m_Text;
    return text + "}\n}\n";
}

}  // namespace hostile
