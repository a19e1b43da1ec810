// The caps on what a level can multiply (game/core/PlayLimits.h): the step's budgets, which hold
// only inside a step and fill again at the next; the once-per-level report naming the level; and
// the caps where scripts multiply their work: fast-forward passes, expression evaluations, script
// actions, script depth, texts and variables, objects held by made bricks, balls and effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayfieldTestSupport.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BallAI.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/LevelBounds.h"
#include "game/core/LocalVariables.h"
#include "game/core/PlayLimits.h"
#include "game/core/Variant.h"
#include "game/script/BrickPlugInCreateBricks.h"
#include "runtime/MemFile.h"

namespace {

CBrickPlugIn* LoadPlugIn(const std::string& text) { return TemplateSafeCast<CBrickPlugIn>(LoadText(text).release()); }

// A plug-in that counts its updates and is never done.
class CCountingPlugIn : public CBrickPlugIn {
public:
    void Update(CUpdateParams* params) override
    {
        ++s_Updates;
        params->m_Done = false;
    }
    static inline unsigned int s_Updates = 0;
};

std::string Repeated(const std::string& item, unsigned int count)
{
    std::string text;
    for (unsigned int i = 0; i < count; ++i)
        text += item;
    return text;
}

class PlayLimitsTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        StartLaidGame();
        CPlayLimits::BeginLevel(CJString("Hostile"));
        CCountingPlugIn::s_Updates = 0;
    }
    // A brick at the point whose script holds the plug-in, started.
    CTestBrick* BrickWith(CBrickPlugIn* plugIn, const CFPoint& at = CFPoint(300, 200))
    {
        auto* brick = new CTestBrick;
        AddBrick(brick, at);
        brick->GetScriptRoot()->AddPlugIn(plugIn);
        return brick;
    }
};

}  // namespace

TEST(PlayLimits, BudgetsHoldOnlyInsideAStepAndFillAgainAtTheNext)
{
    CPlayLimits::BeginLevel(CJString("Budgets"));
    // Outside a step (the editor's previews, tools) nothing is stopped.
    EXPECT_TRUE(CPlayLimits::Spend(CPlayLimits::eExpressions, 10 * CPlayLimits::kMaxExpressions));
    for (int step = 0; step < 2; ++step) {
        CPlayLimits::CStepScope scope;
        EXPECT_EQ(CPlayLimits::Left(CPlayLimits::eScriptActions), CPlayLimits::kMaxScriptActions);
        EXPECT_TRUE(CPlayLimits::Spend(CPlayLimits::eScriptActions, CPlayLimits::kMaxScriptActions - 1));
        EXPECT_TRUE(CPlayLimits::Spend(CPlayLimits::eScriptActions));
        EXPECT_FALSE(CPlayLimits::Spend(CPlayLimits::eScriptActions));
        {
            // A scope inside the step's is the same step.
            CPlayLimits::CStepScope inner;
            EXPECT_EQ(CPlayLimits::Left(CPlayLimits::eScriptActions), 0u);
        }
        EXPECT_FALSE(CPlayLimits::Spend(CPlayLimits::eScriptActions));
        // More than is left is refused whole.
        EXPECT_TRUE(CPlayLimits::Spend(CPlayLimits::eBrickUpdates, 10));
        EXPECT_FALSE(CPlayLimits::Spend(CPlayLimits::eBrickUpdates, CPlayLimits::kMaxBrickUpdates));
    }
    EXPECT_TRUE(CPlayLimits::MayHoldAnother(CPlayLimits::eBricks, CPlayLimits::kMaxBricks - 1));
    EXPECT_FALSE(CPlayLimits::MayHoldAnother(CPlayLimits::eBricks, CPlayLimits::kMaxBricks));
}

TEST(PlayLimits, ACapIsToldOnceInALevelNamingTheLevel)
{
    testing::internal::CaptureStdout();
    CPlayLimits::BeginLevel(CJString("Storm"));
    EXPECT_FALSE(CPlayLimits::WasReached(CPlayLimits::eBricks));
    for (int i = 0; i < 3; ++i)
        CPlayLimits::Reached(CPlayLimits::eBricks);
    EXPECT_TRUE(CPlayLimits::WasReached(CPlayLimits::eBricks));
    CPlayLimits::BeginLevel(CJString("Calm"));
    EXPECT_FALSE(CPlayLimits::WasReached(CPlayLimits::eBricks));
    CPlayLimits::Reached(CPlayLimits::eBricks);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output,
              "DEBUG: Level \"Storm\" reached the cap of 1000 bricks; play goes on without the excess\n"
              "DEBUG: Level \"Calm\" reached the cap of 1000 bricks; play goes on without the excess\n");
}

// Each script multiplies its work past a budget of one step: after the step the budget is spent
// to its end, the cap is reported, and the step did no more than the budget allows.
TEST_F(PlayLimitsTest, ScriptsThatMultiplyTheirWorkStopAtTheStepsBudget)
{
    const std::string never = "CBrickPlugInWaitForExpression\n{\nCondition=0\n}\n";
    const std::string sound = "CActionPlaySound\n{\nSound=\nVolume=100\nPitch=100\n}\n";
    const std::string hundredSounds = "CActionSimultaneousActions\n{\nAction=Array\n{\nItem Count=100\n" +
                                      Repeated("Action=" + sound, 100) + "}\n}\n";
    const std::string numbers = Repeated("Values=CExpressionNumber\n{\nValue=1\n}\n", 1000);
    const struct {
        const char* m_Name;
        std::string m_Script;
        unsigned int m_Bricks;
        CPlayLimits::ECap m_Cap;
    } cases[] = {
        // Fast-forwards nested inside one another at full speed: 300 times 3600 passes.
        {"fast-forward",
         "CBrickPlugInFastForward\n{\nSpeed=3600\nSimultaneous PlugIns=Array\n{\nItem Count=1\n"
         "Simultaneous PlugIn=CBrickPlugInFastForward\n{\nSpeed=3600\nSimultaneous PlugIns=Array\n{\nItem Count=1\n"
         "Simultaneous PlugIn=" +
             never + "}\n}\n}\n}\n",
         300, CPlayLimits::eFastForwardPasses},
        // A thousand numbers evaluated by each of 300 bricks.
        {"expressions",
         "CSetLocalVariable\n{\nVariable Name=n\nValue=CExpressionMax\n{\nValues List=Array\n{\nItem Count=1000\n" +
             numbers + "}\n}\n}\n",
         300, CPlayLimits::eExpressions},
        // A hundred actions run by each of 300 bricks at every step.
        {"actions",
         "CBrickPlugInTriggerActionEveryXSeconds\n{\nTime To Wait=0\nAction=" + hundredSounds +
             "Repeat Limit=Unlimited\n}\n",
         300, CPlayLimits::eScriptActions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Data()->m_Bricks.Destroy();
        CPlayLimits::BeginLevel(CJString(c.m_Name));
        std::unique_ptr<CBrickPlugIn> script(LoadPlugIn(c.m_Script));
        ASSERT_NE(script, nullptr);
        for (unsigned int i = 0; i < c.m_Bricks; ++i)
            BrickWith(static_cast<CBrickPlugIn*>(script->CloneObject(__FILE__, __LINE__)),
                      CFPoint(40.0f + float(i % 15) * 40.0f, 40.0f + float(i / 15) * 20.0f));
        Step();
        EXPECT_EQ(CPlayLimits::Used(c.m_Cap), CPlayLimits::Value(c.m_Cap));
        EXPECT_TRUE(CPlayLimits::WasReached(c.m_Cap));
    }
}

TEST_F(PlayLimitsTest, ScriptsNestedPastTheDepthRunNothingBelowIt)
{
    // The counting plug-in deeper than the cap (as no file can hold it, but a script may build
    // while playing), and 10 deep.
    for (const unsigned int depth : {CPlayLimits::kMaxScriptDepth + 10, 10u}) {
        CBrickPlugIn* plugIn = new CCountingPlugIn;
        for (unsigned int i = 0; i < depth; ++i) {
            auto* container = new CBrickPlugInSimultaneous;
            container->Append(plugIn);
            plugIn = container;
        }
        BrickWith(plugIn);
    }
    Step();
    EXPECT_EQ(CCountingPlugIn::s_Updates, 1u) << "only the shallow script runs";
    EXPECT_TRUE(CPlayLimits::WasReached(CPlayLimits::eScriptDepth));
}

TEST_F(PlayLimitsTest, TextsAndVariablesStopGrowingAtTheirCaps)
{
    CVariant value;
    value.SetString(CJString(std::string(3 * CPlayLimits::kMaxScriptText, 'x').c_str()));
    EXPECT_EQ(value.GetString().GetLen(), CPlayLimits::kMaxScriptText);
    EXPECT_TRUE(CPlayLimits::WasReached(CPlayLimits::eScriptText));

    auto* brick = BrickWith(new CCountingPlugIn);
    CVariant one;
    one.SetInteger(1);
    for (unsigned int i = 0; i < CPlayLimits::kMaxVariables + 50; ++i) {
        std::string name = "v";
        name += std::to_string(i);
        CLocalVariables::SetLocalVariable(brick, CJString(name.c_str()), &one);
    }
    CLocalVariables* variables = CLocalVariables::GetPluginVariables(brick, false);
    ASSERT_NE(variables, nullptr);
    EXPECT_EQ(variables->m_NumLocalVariables, CPlayLimits::kMaxVariables);
    EXPECT_TRUE(CPlayLimits::WasReached(CPlayLimits::eVariables));
    // A variable it holds still takes new values.
    CVariant two;
    two.SetInteger(2);
    CLocalVariables::SetLocalVariable(brick, CJString("v0"), &two);
    CVariant read;
    EXPECT_TRUE(variables->GetLocalVariable(CJString("v0"), &read));
    EXPECT_EQ(read.GetInteger(), 2);
}

// A maker whose template holds a thousand objects makes copies only while what the made bricks
// hold stays within the bound, however many bricks it is asked for; bricks that leave the list
// give their share back.
TEST_F(PlayLimitsTest, MadeBricksHoldNoMoreObjectsThanTheBound)
{
    auto* sheet = new CBrickStyleSheetNormal;
    const unsigned int style = CBrickStyleSheetArray::Instance()->AddObjectToList(sheet, CJString("Heavy"));
    auto* maker = new CBrickPlugInCreateBricks;
    maker->ResetToDefault();
    maker->SetStyleSheetToCreate(style);
    for (int i = 0; i < 1000; ++i)
        maker->m_pCreateBrickDetails->GetScriptRoot()->Append(new CBrickPlugInSimultaneous);
    const unsigned int objects = CountObjectsInTree(maker->m_pCreateBrickDetails);
    ASSERT_GT(objects, 1000u);
    BrickWith(maker);
    const unsigned int before = Data()->m_Bricks.GetCount();
    for (int i = 0; i < 999; ++i)
        maker->CreateOneNow();
    const unsigned int made = Data()->m_Bricks.GetCount() - before;
    EXPECT_EQ(made, CPlayLimits::kMaxMadeObjects / objects);
    EXPECT_TRUE(CPlayLimits::WasReached(CPlayLimits::eMadeObjects));
    // One made brick gone (made bricks go in front of the maker's): one more may be made.
    Data()->m_Bricks.RemoveAndDelete(Data()->m_Bricks.GetSprite(0));
    maker->CreateOneNow();
    maker->CreateOneNow();
    EXPECT_EQ(Data()->m_Bricks.GetCount() - before, made);
}

TEST_F(PlayLimitsTest, BallsAndEffectSpritesStopAtTheirCaps)
{
    CBallAI* ball = m_Playfield.SpawnNewBall();
    ball->Multiply(3 * CPlayLimits::kMaxBalls, 0, 0, 1.0f, 0.0f);
    EXPECT_EQ(Data()->m_BallListA.GetCount(), CPlayLimits::kMaxBalls);
    EXPECT_TRUE(CPlayLimits::WasReached(CPlayLimits::eBalls));

    const CFPoint at(300, 300);
    CSpriteList& sparks = m_Playfield.m_EffectSpriteLists[CPlayfield::kEffectList3];
    for (unsigned int i = 0; i < CPlayLimits::kMaxEffectSprites + 10; ++i)
        m_Playfield.SpawnAnimatedEffectSprite(false, m_Art.get(), &at, &sparks, nullptr, nullptr, 1.0f, nullptr, 0.0f,
                                              0.0f, 1.0f, 1.0f);
    EXPECT_EQ(sparks.GetCount(), CPlayLimits::kMaxEffectSprites);
    EXPECT_TRUE(CPlayLimits::WasReached(CPlayLimits::eEffectSprites));
}
