// Waits, If and the state machine: how many updates a timed wait takes in single precision,
// absorbed hits and the "Triggered" they send, messages matched in any case and consumed by a
// state switch, the If's evaluation modes and restarts, and the text forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectBytes.h"
#include "TestBrick.h"
#include "game/script/BrickPlugInWaits.h"

namespace {

bool UpdateOnce(CBrickPlugIn* plugIn)
{
    CBrickPlugIn::CUpdateParams update;
    plugIn->Update(&update);
    return update.m_Done;
}

void Restart(CBrickPlugIn* plugIn)
{
    CBrickPlugIn::CRestartParams restart;
    plugIn->RestartFromBegining(&restart);
}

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

std::unique_ptr<CObject> Load(const std::string& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> object(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    EXPECT_NE(object, nullptr) << error.GetCharPtr();
    return object;
}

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
    std::unique_ptr<CObject> old = Load(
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
    std::unique_ptr<CObject> loaded = Load(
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
