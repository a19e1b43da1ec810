// Waits, If and the state machine: how many updates a timed wait takes in single precision,
// absorbed hits and the "Triggered" they send, messages matched in any case and consumed by a
// state switch, the If's evaluation modes and restarts, and the text forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "FixedTestFont.h"
#include "FrameTestSupport.h"
#include "ObjectBytes.h"
#include "RecordingFrame.h"
#include "RecordingPrinter.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/bricks/PrintPlugIn.h"
#include "game/core/LayeredSprite.h"
#include "game/core/SpriteAI.h"
#include "game/script/BrickPlugInWaits.h"
#include "runtime/LevelEditorState.h"
#include "text/FontList.h"

namespace {

// Updates until done; the number of the update that reported done (0: not within the limit).
int UpdatesUntilDone(CBrickPlugIn* plugIn, int limit = 1000)
{
    for (int update = 1; update <= limit; ++update)
        if (UpdateOnce(plugIn))
            return update;
    return 0;
}

CBrickPlugInWaitXSeconds* Wait(float seconds)
{
    auto* wait = new CBrickPlugInWaitXSeconds;
    delete wait->m_pTimeToWait;
    wait->m_pTimeToWait = new CExpressionNumber(seconds);
    return wait;
}

CBrickPlugInWaitForMessage* WaitForMessage(const char* name)
{
    auto* wait = new CBrickPlugInWaitForMessage;
    wait->m_MessageToWaitFor = CJString(name);
    return wait;
}

// A step that counts its updates and restarts.
class CCountingStep : public CBrickPlugIn {
public:
    void Update(CUpdateParams*) override { ++m_Updates; }
    void RestartFromBegining(CRestartParams*) override { ++m_Restarts; }
    int m_Updates = 0;
    int m_Restarts = 0;
};

}  // namespace

TEST(ScriptWaits, ATimedWaitCountsFixedSixtiethsInSinglePrecision)
{
    struct CCase {
        float m_Seconds;
        int m_Updates;
    } cases[] = {{1.0f, 61}, {2.0f, 121}, {0.5f, 30}, {5.0f, 300}, {0.0f, 1}, {-3.0f, 1}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Seconds);
        std::unique_ptr<CBrickPlugInWaitXSeconds> wait(Wait(c.m_Seconds));
        Restart(wait.get());
        EXPECT_EQ(UpdatesUntilDone(wait.get()), c.m_Updates);
        EXPECT_TRUE(UpdateOnce(wait.get()));  // done until restarted
        Restart(wait.get());
        EXPECT_EQ(UpdatesUntilDone(wait.get()), c.m_Updates);
    }
    // In a fast-forward container at speed 10 a one-second wait ends in the 7th brick step.
    CBrickPlugInFastForward fast;
    fast.m_Speed = 10;
    fast.AddPlugIn(Wait(1.0f));
    Restart(&fast);
    EXPECT_EQ(UpdatesUntilDone(&fast), 7);

    CJString description;
    std::unique_ptr<CBrickPlugInWaitXSeconds> wait(Wait(2.5f));
    wait->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "Wait 2.5 Seconds");
}

TEST(ScriptWaits, ShieldedHitsAreAbsorbedAndTheLastSendsTriggeredThroughTheBrick)
{
    CTestBrick brick;
    auto* hits = new CBrickPlugInWaitForMultipleHits;
    auto* triggered = WaitForMessage("TRIGGERED");
    brick.GetScriptRoot()->AddPlugIn(hits);
    brick.GetScriptRoot()->AddPlugIn(triggered);
    brick.GetScriptRoot()->AttachToBrick(&brick);
    Restart(brick.GetScriptRoot());

    // A plain message under the hit message's name is no hit.
    CMessage plain("CBrickHitByBallOrShotMessage");
    brick.HandleMessage(&plain);
    EXPECT_EQ(hits->m_HitsLeft, 3u);

    for (int hit = 1; hit <= 4; ++hit) {
        SCOPED_TRACE(hit);
        CBrickHitByBallOrShotMessage message(nullptr);
        brick.HandleMessage(&message);
        EXPECT_EQ(message.m_Absorbed, hit <= 3);
        EXPECT_EQ(triggered->m_MessageReceived, hit >= 3);
        EXPECT_EQ(UpdateOnce(hits), hit >= 3);
    }

    // None to wait for: done at once, nothing absorbed; without the shield nothing absorbed.
    CBrickPlugInWaitForMultipleHits none;
    none.m_HitsToWaitFor = 0;
    Restart(&none);
    EXPECT_TRUE(UpdateOnce(&none));
    CBrickHitByBallOrShotMessage message(nullptr);
    none.HandleMessage(&message);
    EXPECT_FALSE(message.m_Absorbed);
    CBrickPlugInWaitForMultipleHits open;
    open.m_ShildDamageFromHits = false;
    Restart(&open);
    open.HandleMessage(&message);
    EXPECT_FALSE(message.m_Absorbed);
    EXPECT_EQ(open.m_HitsLeft, 2u);
}

// The two waits print their countdown through their printer when the brick is drawn: on the
// playfield target at the sprite's position, or on the brick's own surface at (0, 0) when the
// printer turns and scales with the brick; the printer advances with every update.
TEST(ScriptWaits, TheCountdownIsPrintedOnTheBrickAndThePrinterUpdatedEveryStep)
{
    CLayeredSprite sprite;
    auto* brick = new CTestBrick;  // owned by the sprite once initialised
    brick->m_StartPosition = CFPoint(100.0f, 50.0f);
    CBrickPlugInWaitXSeconds* wait = Wait(2.5f);
    auto* waitPrinter = new CRecordingPrinter;
    waitPrinter->m_MatchBrick = false;
    delete wait->m_pCountdownDisplay;
    wait->m_pCountdownDisplay = waitPrinter;
    auto* hits = new CBrickPlugInWaitForMultipleHits;
    auto* hitsPrinter = new CRecordingPrinter;
    delete hits->m_pCountdownDisplay;
    hits->m_pCountdownDisplay = hitsPrinter;
    brick->GetScriptRoot()->AddPlugIn(wait);
    brick->GetScriptRoot()->AddPlugIn(hits);
    brick->GetScriptRoot()->AttachToBrick(brick);

    // Without a sprite nothing is printed.
    CRecordingFrame screen, surface;
    CSpriteAIDrawParams draw;
    draw.m_pFrame = &screen;
    draw.m_pOffsetFrame = &surface;
    Restart(brick->GetScriptRoot());
    brick->Draw(&draw);
    EXPECT_TRUE(waitPrinter->m_Draws.empty());
    brick->Initialize(&sprite);

    brick->Draw(&draw);
    ASSERT_EQ(waitPrinter->m_Draws.size(), 1u);
    EXPECT_EQ(waitPrinter->m_Draws[0].m_Text, "3");
    EXPECT_EQ(waitPrinter->m_Draws[0].m_pTarget, &screen);
    EXPECT_EQ(waitPrinter->m_Draws[0].m_Position, sprite.m_Position);
    EXPECT_EQ(waitPrinter->m_Draws[0].m_pBrick, brick);
    ASSERT_EQ(hitsPrinter->m_Draws.size(), 1u);
    EXPECT_EQ(hitsPrinter->m_Draws[0].m_Text, "3");
    EXPECT_EQ(hitsPrinter->m_Draws[0].m_pTarget, &surface);
    EXPECT_EQ(hitsPrinter->m_Draws[0].m_Position, CFPoint(0.0f, 0.0f));

    // Seconds left round up in play: 2.5 shows 3, the last thousandth of a second 0.
    struct CCase {
        float m_TimeLeft;
        const char* m_Shown;
    } cases[] = {{2.5f, "3"}, {2.0f, "2"}, {0.002f, "1"}, {0.0005f, "0"}, {-0.01f, "0"}, {1.0e30f, "1000000000"}};
    for (const CCase& c : cases) {
        wait->m_TimeLeft = c.m_TimeLeft;
        waitPrinter->m_Draws.clear();
        brick->Draw(&draw);
        ASSERT_EQ(waitPrinter->m_Draws.size(), 1u);
        EXPECT_EQ(waitPrinter->m_Draws[0].m_Text, c.m_Shown) << c.m_TimeLeft;
    }
    Restart(brick->GetScriptRoot());
    waitPrinter->TakeTexts();
    hitsPrinter->TakeTexts();

    // Each update advances both printers, with the brick and the step's time.
    for (int step = 0; step < 3; ++step)
        UpdateOnce(brick->GetScriptRoot());
    ASSERT_EQ(waitPrinter->m_Updates.size(), 3u);
    ASSERT_EQ(hitsPrinter->m_Updates.size(), 3u);
    EXPECT_EQ(waitPrinter->m_Updates[2].m_pBrick, brick);
    EXPECT_EQ(waitPrinter->m_Updates[2].m_ElapsedSeconds, CBrickPlugIn::CUpdateParams().m_Seconds);

    // Hits left count down and vanish at 0; the level editor shows the settings instead.
    std::vector<std::string> shown;
    for (int hit = 0; hit < 3; ++hit) {
        CBrickHitByBallOrShotMessage message(nullptr);
        hits->HandleMessage(&message);
        brick->Draw(&draw);
    }
    EXPECT_EQ(hitsPrinter->TakeTexts(), (std::vector<std::string>{"2", "1"}));
    const CLevelEditorActiveHook previous = SetLevelEditorActiveHook([] { return true; });
    brick->Draw(&draw);
    SetLevelEditorActiveHook(previous);
    EXPECT_EQ(hitsPrinter->TakeTexts(), (std::vector<std::string>{"3"}));
    waitPrinter->TakeTexts();
    brick->Draw(&draw);
    EXPECT_EQ(waitPrinter->TakeTexts(), (std::vector<std::string>{"3"}));  // 2.5 - 3/60 left
    SetLevelEditorActiveHook([] { return true; });
    brick->Draw(&draw);
    SetLevelEditorActiveHook(previous);
    EXPECT_EQ(waitPrinter->TakeTexts(), (std::vector<std::string>{"2"}));
}

// Drawn by its sprite, the hits left appear as a digit on the brick, turned with it.
TEST(ScriptWaits, TheHitsLeftAppearOnTheBrickAndTurnWithIt)
{
    CFrameSettingsGuard settings;
    CFrame::SetDefaultGraphicBitDepth(32);  // the game's depth
    if (FontList.GetNumItems() == 0)        // not built in this test binary
        FontList.AddObjectToList(new CFixedTestFont, CJString("!None"));
    const unsigned int font = FontList.AddObjectToList(new CFixedTestFont, CJString("Countdown Test"));
    for (float degrees : {0.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        CLayeredSprite sprite;
        auto* brick = new CTestBrick;  // owned by the sprite once initialised
        brick->m_StartPosition = CFPoint(60.0f, 40.0f);
        brick->m_Rotation = degrees * 3.14159265f / 180.0f;
        auto* hits = new CBrickPlugInWaitForMultipleHits;
        hits->ResetToDefault();
        auto* printer = static_cast<CPrintPlugInPrintFont*>(hits->m_pCountdownDisplay);
        ASSERT_NE(TemplateSafeCast<CPrintPlugInPrintFont>(hits->m_pCountdownDisplay), nullptr);
        printer->m_Font = font;
        brick->GetScriptRoot()->AddPlugIn(hits);
        brick->GetScriptRoot()->AttachToBrick(brick);
        brick->Initialize(&sprite);
        Restart(brick->GetScriptRoot());

        CFrame target;
        target.Initialize(200, 200, 32);
        target.Fill(CColor(0, 0, 0, 255));
        sprite.Draw(&target);
        int left = 200, top = 200, right = -1, bottom = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if ((RGBAAt(&target, x, y) >> 8) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_LE(left, right) << "nothing printed";
        // One 5 x 7 glyph around the sprite's centre, lying on its side when the brick is turned.
        const int width = right - left + 1, height = bottom - top + 1;
        EXPECT_EQ(std::min(width, height), 5);
        EXPECT_EQ(std::max(width, height), 7);
        EXPECT_EQ(height > width, degrees == 0.0f);
        EXPECT_LE(std::abs((left + right) / 2 - int(sprite.m_Position.x)), 4);
        EXPECT_LE(std::abs((top + bottom) / 2 - int(sprite.m_Position.y)), 4);
    }
}

TEST(ScriptWaits, AWaitForMessageMatchesAnyCaseAndTheEmptyNameOnlyByTheEmptyMessage)
{
    std::unique_ptr<CBrickPlugInWaitForMessage> wait(WaitForMessage("Open Sesame"));
    Restart(wait.get());
    EXPECT_FALSE(UpdateOnce(wait.get()));
    CMessage other("Close");
    wait->HandleMessage(&other);
    EXPECT_FALSE(UpdateOnce(wait.get()));
    CMessage open("OPEN sesame");
    wait->HandleMessage(&open);
    EXPECT_TRUE(open.m_Handled);
    EXPECT_TRUE(UpdateOnce(wait.get()));
    Restart(wait.get());
    EXPECT_FALSE(UpdateOnce(wait.get()));

    std::unique_ptr<CBrickPlugInWaitForMessage> empty(WaitForMessage(""));
    Restart(empty.get());
    empty->HandleMessage(&other);
    EXPECT_FALSE(UpdateOnce(empty.get()));
    CMessage nameless("");
    empty->HandleMessage(&nameless);
    EXPECT_TRUE(UpdateOnce(empty.get()));
}

TEST(ScriptWaits, AWaitForAnExpressionOrAMissingBrickIsDoneWhenItHolds)
{
    CBrickPlugInWaitForExpression never;
    EXPECT_FALSE(UpdateOnce(&never));
    CBrickPlugInWaitForExpression expression;
    expression.m_pCondition = new CExpressionNumber(0.0f);
    EXPECT_FALSE(UpdateOnce(&expression));
    static_cast<CExpressionNumber*>(expression.m_pCondition)->m_Value = 1.0f;
    EXPECT_TRUE(UpdateOnce(&expression));

    // A name no brick carries (no playfield here) is done at the first update.
    std::unique_ptr<CObject> old = LoadText(
        "CBrickPlugInWaitForBrickToBeDestroyed\r\n{\r\n"
        "\tTrigger Brick Name=Keystone\r\n}\r\n");
    auto* wait = TemplateSafeCast<CBrickPlugInWaitForBrickToBeDestroyed>(old.get());
    ASSERT_NE(wait, nullptr);
    EXPECT_STREQ(wait->m_TriggerBrick.GetName().GetCharPtr(), "Keystone");
    EXPECT_TRUE(UpdateOnce(wait));
    EXPECT_EQ(WriteTextToMemory(*wait),
              "CBrickPlugInWaitForBrickToBeDestroyed\r\n{\r\n"
              "\tTrigger Brick=CScriptReferenceToTarget\r\n\t{\r\n"
              "\t\tName=Keystone\r\n\t}\r\n}\r\n");
}

TEST(ScriptIf, OnlyAtBeginningEvaluatesOncePerRestart)
{
    CBrickPlugInIf branch;
    auto* condition = new CExpressionNumber(1.0f);
    branch.m_pCondition = condition;
    branch.m_EvaluateCondition = CBrickPlugInIf::eOnlyAtBeginning;
    auto* then = new CCountingStep;
    auto* otherwise = new CCountingStep;
    branch.m_pThen = then;
    branch.m_pElse = otherwise;
    Restart(&branch);
    UpdateOnce(&branch);
    condition->m_Value = 0.0f;
    UpdateOnce(&branch);
    EXPECT_EQ(then->m_Updates, 2);
    EXPECT_EQ(otherwise->m_Updates, 0);
    Restart(&branch);
    UpdateOnce(&branch);
    EXPECT_EQ(otherwise->m_Updates, 1);
}

TEST(ScriptIf, EveryTimeFlipsRestartTheBranchesOrLetThemResume)
{
    for (bool restartOnChange : {true, false}) {
        SCOPED_TRACE(restartOnChange);
        CBrickPlugInIf branch;
        auto* condition = new CExpressionNumber(0.0f);
        branch.m_pCondition = condition;
        branch.m_RestartWhenConditionChanges = restartOnChange;
        auto* then = Wait(0.05f);  // 3 updates
        branch.m_pThen = then;
        branch.m_pElse = new CCountingStep;
        Restart(&branch);
        condition->m_Value = 1.0f;
        EXPECT_FALSE(UpdateOnce(&branch));
        EXPECT_FALSE(UpdateOnce(&branch));
        condition->m_Value = 0.0f;
        EXPECT_FALSE(UpdateOnce(&branch));
        condition->m_Value = 1.0f;
        // Restarted, the wait needs three more updates; resumed, one.
        EXPECT_EQ(UpdatesUntilDone(&branch), restartOnChange ? 3 : 1);
    }
    // An empty active branch is done at every update; no condition takes "Else".
    CBrickPlugInIf empty;
    empty.m_pThen = new CCountingStep;
    Restart(&empty);
    EXPECT_TRUE(UpdateOnce(&empty));
    EXPECT_TRUE(UpdateOnce(&empty));
    EXPECT_EQ(static_cast<CCountingStep*>(empty.m_pThen)->m_Updates, 0);
}

TEST(ScriptStateMachine, AStateNamedByAMessageIsEnteredAndTheMessageConsumed)
{
    CTestBrick brick;
    auto* machine = new CBrickPlugInStateMachine;
    std::unique_ptr<CObject> loaded = LoadText(
        "CBrickPlugInStateMachine\r\n{\r\n\tStates=Array\r\n\t{\r\n"
        "\t\tItem Count=2\r\n"
        "\t\tState=CState\r\n\t\t{\r\n\t\t\tMessage To Wait For=Open\r\n"
        "\t\t\tSequence=CBrickPlugInSequence\r\n\t\t\t{\r\n"
        "\t\t\t\tSteps=Array\r\n\t\t\t\t{\r\n"
        "\t\t\t\t\tStep=CBrickPlugInWaitForMessage\r\n\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\tMessage To Wait For=Close\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n"
        "\t\tState=CState\r\n\t\t{\r\n\t\t\tMessage To Wait For=Close\r\n"
        "\t\t\tSequence=CBrickPlugInSequence\r\n\t\t\t{\r\n"
        "\t\t\t\tSteps=Array\r\n\t\t\t\t{\r\n\t\t\t\t}\r\n"
        "\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n");
    ASSERT_NE(loaded, nullptr);
    const std::string text = WriteTextToMemory(*loaded);
    delete machine;
    machine = TemplateSafeCast<CBrickPlugInStateMachine>(loaded.release());
    ASSERT_NE(machine, nullptr);
    brick.GetScriptRoot()->AddPlugIn(machine);
    brick.GetScriptRoot()->AttachToBrick(&brick);
    Restart(brick.GetScriptRoot());
    auto* wait = static_cast<CBrickPlugInWaitForMessage*>(machine->m_States[0]->m_Sequence.GetTarget(0));
    EXPECT_EQ(machine->m_CurrentState, 0u);

    CMessage close("close");
    brick.HandleMessage(&close);
    EXPECT_TRUE(close.m_Handled);
    EXPECT_EQ(machine->m_CurrentState, 1u);
    EXPECT_FALSE(wait->m_MessageReceived);
    EXPECT_TRUE(UpdateOnce(machine));  // the empty sequence of "Close" is done

    // Past the last state nothing runs until a switch or a restart.
    machine->SwitchToState(5);
    EXPECT_FALSE(UpdateOnce(machine));
    CMessage open("OPEN");
    brick.HandleMessage(&open);
    EXPECT_EQ(machine->m_CurrentState, 0u);
    EXPECT_EQ(WriteTextToMemory(*machine), text);
}
