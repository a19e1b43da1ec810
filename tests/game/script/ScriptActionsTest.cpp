// Actions and triggers on a playfield: nesting bounded per action and overall, action sequences'
// "When Done", shuffles, sound play properties, messages sent by name and by radius, triggers on
// destruction, hits and intervals, and the self-destruct plug-ins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CountingAudio.h"
#include "FrontEndRecords.h"
#include "FatalCatcher.h"
#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/core/Mascot.h"
#include "game/progress/Tutorials.h"
#include "game/script/BrickPlugInWaits.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptTriggers.h"

namespace {

// An action that logs its id and reports done (or not).
class CLoggingAction : public CAction {
public:
    // The log belongs to the caller and must outlive each run of the action. Passing false for
    // done makes an action that runs but reports that it did nothing.
    CLoggingAction(std::vector<int>* log, int id, bool done = true) : m_pLog(log), m_Id(id), m_ReportsDone(done) {}
    void Execute(CExecuteParams* params) override
    {
        m_pLog->push_back(m_Id);
        // The flag is raised but never cleared here, so an action built with done set to false
        // leaves whatever the params already held.
        if (m_ReportsDone)
            params->m_Done = true;
    }
    std::vector<int>* m_pLog;
    int m_Id;
    bool m_ReportsDone;
};

// The result is a bare pointer: hand it to an action or trigger that keeps it, or wrap it in a
// unique_ptr as the tests that run it directly do.
CActionSendMessage* Send(const char* message, const char* brick)
{
    auto* send = new CActionSendMessage;
    send->m_Message = CJString(message);
    send->m_BrickToSendTo.m_Name = CJString(brick);
    return send;
}

// The pair counts as one level of execution and the member running inside it as another, which is
// why the ring test below halves the depth limit.
CActionSimultaneousActions* Both(CAction* first, CAction* second)
{
    auto* both = new CActionSimultaneousActions;
    both->AddAction(first);
    both->AddAction(second);
    return both;
}

// Runs the action through CallExecute with fresh params, so the answer is this run's own and not
// left over from an earlier one. An action that never raises m_Done, such as an empty sequence,
// gives false. The object, when given, stands for the brick the action runs on.
bool Execute(CAction* action, CObject* object = nullptr)
{
    CAction::CExecuteParams params;
    params.m_pObject = object;
    action->CallExecute(&params);
    return params.m_Done;
}

class ScriptActionTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        StartLaidGame();
        m_Playfield.m_RoundTime = 1.0f;
    }
    // A brick with the name at the position, its script holding the plug-in (when given) and
    // started.
    CTestBrick* Brick(const char* name, const CFPoint& position, CBrickPlugIn* plugIn = nullptr)
    {
        auto* brick = new CTestBrick;
        brick->m_ScriptingName = CJString(name);
        if (plugIn)
            brick->GetScriptRoot()->AddPlugIn(plugIn);
        AddBrick(brick, position);
        // The script is restarted and flagged as started by hand because these tests send messages
        // and update the script root directly, without stepping the playfield first. Plug-ins that
        // a test adds to the root afterwards come too late for this restart.
        CBrickPlugIn::CRestartParams restart;
        brick->GetScriptRoot()->RestartFromBegining(&restart);
        brick->m_PlugInsStarted = true;
        return brick;
    }
    // Wraps the action in a trigger that a "BrickDestroyed" message sets off, so a test can run it
    // by sending that message without destroying the brick.
    static CBrickPlugInTriggerActionWhenDestroyed* WhenDestroyed(CAction* action)
    {
        auto* trigger = new CBrickPlugInTriggerActionWhenDestroyed;
        trigger->m_pAction = action;
        return trigger;
    }
    // Serves two purposes: a probe, whose m_MessageReceived tells whether the message arrived, and
    // a blocker, which holds a sequence at its step when the name is one nobody sends, such as
    // "Never".
    static CBrickPlugInWaitForMessage* Waiting(const char* name)
    {
        auto* wait = new CBrickPlugInWaitForMessage;
        wait->m_MessageToWaitFor = CJString(name);
        return wait;
    }
};

}  // namespace

TEST_F(ScriptActionTest, AnActionMessagingItsOwnBrickNestsFourDeepAndDropsTheFifth)
{
    // The brick's trigger logs and then sends the same message back to its own brick, so each
    // delivery starts the same action inside itself. The first message and three nested ones log,
    // which makes four entries; the next is dropped, and without that bound the recursion would
    // not end.
    std::vector<int> log;
    CTestBrick* self = Brick("Self", CFPoint(200.0f, 100.0f),
                             WhenDestroyed(Both(new CLoggingAction(&log, 1), Send("BrickDestroyed", "Self"))));
    CMessage destroyed(GetBrickDestroyedMessageID());
    self->HandleMessage(&destroyed);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ScriptActionTest, ARingOfBricksMessagingEachOtherStopsAtTheOverallDepth)
{
    std::vector<int> log;
    // Every brick has action objects of its own, so the bound of four on a single action would
    // bite only after four laps, or 160 hops. The overall depth is reached before that, and so it
    // is the limit this test measures.
    const int kRing = 40;
    std::vector<CTestBrick*> ring;
    for (int i = 0; i < kRing; ++i) {
        const std::string name = "Ring" + std::to_string(i);
        // The remainder closes the ring: brick 39 sends to (39 + 1) % 40 = 0. The action holds a
        // name, so the next brick need not exist yet while this one is being built.
        const std::string next = "Ring" + std::to_string((i + 1) % kRing);
        ring.push_back(Brick(name.c_str(), CFPoint(20.0f + 10.0f * float(i), 100.0f),
                             WhenDestroyed(Both(new CLoggingAction(&log, i), Send("BrickDestroyed", next.c_str())))));
    }
    CMessage destroyed(GetBrickDestroyedMessageID());
    ring[0]->HandleMessage(&destroyed);
    // Each hop runs two actions inside each other (the pair and its send).
    EXPECT_EQ(log.size(), size_t(CAction::kMaxExecuteDepth / 2));
}

TEST(ScriptActions, ASequenceRunsItsActionsInTurnAndWhenDoneDecidesWhatFollows)
{
    // Five runs over three actions leave two runs after the sequence has ended, and those two tell
    // the modes apart: action 3 twice more, nothing at all, or actions 1 and 2 again.
    struct CCase {
        unsigned int m_WhenDone;
        std::vector<int> m_Runs;
    } cases[] = {
        {CActionSequence::eRepeatLastAction, {1, 2, 3, 3, 3}},
        {CActionSequence::eDoNothing, {1, 2, 3}},
        {CActionSequence::eRepeatSequence, {1, 2, 3, 1, 2}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_WhenDone);
        std::vector<int> log;
        CActionSequence sequence;
        sequence.m_WhenDone = c.m_WhenDone;
        for (int id = 1; id <= 3; ++id)
            sequence.AddAction(new CLoggingAction(&log, id));
        for (int run = 0; run < 5; ++run)
            Execute(&sequence);
        EXPECT_EQ(log, c.m_Runs);
    }
    // With no action to run there is nothing to index or repeat, and the sequence reports not
    // done.
    CActionSequence empty;
    EXPECT_FALSE(Execute(&empty));
}

TEST(ScriptActions, AShuffledSequenceReshufflesEachTimeItStartsOver)
{
    std::vector<int> log;
    CActionShuffledSequence sequence;
    // Mirrors the order inside the sequence, so that the test can apply the same swaps to it and
    // predict the log.
    std::vector<CAction*> order;
    for (int id = 0; id < 4; ++id) {
        order.push_back(new CLoggingAction(&log, id));
        sequence.AddAction(order.back());
    }
    // Seeding comes after the actions are added, so both generators start from the same state
    // whatever was drawn before. The prediction then holds as long as the sequence draws exactly
    // as the loop below does.
    NetRand.Seed(77);
    CRand twin(77);
    std::vector<int> expected;
    // Each pass makes four draws, one per position, and each draw may pick any of the four
    // positions, the current one included. The swaps apply to the order the previous pass left,
    // not to the original one, so order is deliberately not reset between passes. A change in the
    // number or sequence of draws would make the two generators part.
    for (int pass = 0; pass < 3; ++pass) {
        for (unsigned int i = 0; i < order.size(); ++i)
            std::swap(order[i], order[twin.Rand(uint32_t(order.size()))]);
        for (CAction* action : order)
            expected.push_back(static_cast<CLoggingAction*>(action)->m_Id);
        for (size_t run = 0; run < order.size(); ++run)
            Execute(&sequence);
    }
    EXPECT_EQ(log, expected);
}

TEST(ScriptActions, ASoundPlaysAtItsVolumeAndPitchAndNoSoundChosenPlaysNothing)
{
    CAudioArray* list = CAudioArray::Instance();
    // The list has to start empty, because the silent item must land at index 0, the index that
    // means no sound.
    ASSERT_EQ(list->GetNumItems(), 0u);  // not built in this test binary
    auto* silent = new CCountingAudio;
    list->AddObjectToList(silent, CJString("!None"));  // item 0: no sound chosen
    auto* audio = new CCountingAudio;
    const unsigned int index = list->AddObjectToList(audio, CJString("Scripted Ping"));
    ASSERT_NE(index, 0u);
    CActionPlaySound sound;
    sound.ResetToDefault();
    sound.m_Sound = index;
    // The action already holds an expression from ResetToDefault, so that one is deleted before
    // its pointer is overwritten; otherwise it would leak. The pitch is treated the same way.
    delete sound.m_pVolume;
    sound.m_pVolume = new CExpressionNumber(50.0f);
    delete sound.m_pPitch;
    sound.m_pPitch = new CExpressionNumber(200.0f);
    EXPECT_TRUE(Execute(&sound));
    EXPECT_EQ(audio->m_Plays, 1u);
    // Script values are percentages and the request takes ratios: a volume of 50 becomes 0.5 and a
    // pitch of 200 becomes 2.0.
    EXPECT_EQ(audio->m_LastRequest.m_Volume, 0.5f);
    EXPECT_EQ(audio->m_LastRequest.m_FrequencyRatio, 2.0f);

    // Two indices that name no sound: item 0, and 2 + 3 = 5, which is past the end of the two-item
    // list. Both still report done, so a missing sound doesn't hold up a script that waits for its
    // action.
    for (unsigned int none : {0u, list->GetNumItems() + 3}) {
        sound.m_Sound = none;
        EXPECT_TRUE(Execute(&sound));
    }
    EXPECT_EQ(audio->m_Plays, 1u);
    EXPECT_EQ(silent->m_Plays, 0u);
}

// Loads an object from script text held in memory. A failed load is recorded as a test failure
// with the loader's error, but null is still returned, so callers that go on to use the object
// have to check it.
std::unique_ptr<CObject> ReadText(const std::string& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end of the buffer, so it must go back to the start before
    // the loader reads.
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> object(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    EXPECT_NE(object, nullptr) << error.GetCharPtr();
    return object;
}

// Sound and tutorial names come from levels and the hit wait's default sound from the shipped
// lists: a name the list lacks is item 0 (nothing plays), noted on the output, never the end of
// the program.
TEST(ScriptActions, SoundAndTutorialNamesTheListsLackReadAsItemZero)
{
    // The list is shared by the whole test binary, so this test must work both alone and after the
    // sound test above, which leaves its items in it.
    CAudioArray* list = CAudioArray::Instance();
    if (list->GetNumItems() == 0)  // not built in this test binary
        list->AddObjectToList(new CCountingAudio, CJString("!None"));
    ASSERT_EQ(list->Find("Damage.ogg", CAudioArray::NotFound), CAudioArray::NotFound);
    // The cast relies on item 0 being a CCountingAudio, which holds whether this test or the sound
    // test above put it there.
    auto* silent = static_cast<CCountingAudio*>(list->GetObject(0u));

    // Declared outside the lambda because the checks after it still need both objects.
    std::unique_ptr<CBrickPlugInWaitForMultipleHits> hits;
    std::unique_ptr<CObject> loaded;
    const FatalResult result = CatchFatal([&] {
        hits.reset(new CBrickPlugInWaitForMultipleHits);
        hits->ResetToDefault();
        loaded = ReadText(
            "CBrickPlugInSimultaneous\r\n{\r\n\tSimultaneous PlugIns=Array\r\n\t{\r\n"
            "\t\tSimultaneous PlugIn=CBrickPlugInWaitForMultipleHits\r\n\t\t{\r\n"
            "\t\t\tDamaged Sound=Nowhere.ogg\r\n\t\t}\r\n\t}\r\n}\r\n");
    });
    ASSERT_FALSE(result.exited) << result.output;
    // ResetToDefault looks up the default sound by name, and the list doesn't have it yet, so the
    // index falls back to 0.
    EXPECT_EQ(hits->m_DamagedSound, 0u);
    EXPECT_NE(result.output.find("No item \"Nowhere.ogg\" in the list of Damaged Sound"), std::string::npos)
        << result.output;
    auto* root = TemplateSafeCast<CBrickPlugInSimultaneous>(loaded.get());
    ASSERT_NE(root, nullptr);
    auto* read = TemplateSafeCast<CBrickPlugInWaitForMultipleHits>(root->GetTarget(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_DamagedSound, 0u);

    // A shielded hit still absorbs, playing nothing.
    CBrickPlugIn::CRestartParams restart;
    hits->RestartFromBegining(&restart);
    CBrickHitByBallOrShotMessage hit(nullptr);
    hits->HandleMessage(&hit);
    EXPECT_TRUE(hit.m_Absorbed);
    EXPECT_EQ(silent->m_Plays, 0u);

    // The actions' lists read the same way.
    const FatalResult actions = CatchFatal([&] {
        loaded = ReadText("CActionPlaySound\r\n{\r\n\tSound=Nowhere.ogg\r\n}\r\n");
        EXPECT_EQ(TemplateSafeCast<CActionPlaySound>(loaded.get())->m_Sound, 0u);
        loaded = ReadText("CActionDisplayTutialPage\r\n{\r\n\tTutorial=No Such Page\r\n}\r\n");
        EXPECT_EQ(TemplateSafeCast<CActionDisplayTutialPage>(loaded.get())->m_Tutorial, 0u);
    });
    ASSERT_FALSE(actions.exited) << actions.output;
    EXPECT_NE(actions.output.find("\"No Such Page\""), std::string::npos) << actions.output;

    // Once the list has the default sound, a new wait takes it and a shielded hit plays it.
    auto* damage = new CCountingAudio;
    const unsigned int index = list->AddObjectToList(damage, CJString("Damage"));
    // A new wait is needed because the name is turned into an index when ResetToDefault runs; the
    // earlier one keeps its 0 even now that the list has the sound.
    CBrickPlugInWaitForMultipleHits shipped;
    shipped.ResetToDefault();
    EXPECT_EQ(shipped.m_DamagedSound, index);
    shipped.RestartFromBegining(&restart);
    // The message is reused and was already marked absorbed by the earlier wait, so only the play
    // count says anything here.
    shipped.HandleMessage(&hit);
    EXPECT_EQ(damage->m_Plays, 1u);
}

TEST_F(ScriptActionTest, ABroadcastReachesTheBricksWithinItsRadiusTheSenderIncluded)
{
    // Near lies 10 away from the sender and Far about 361 (300 across, 200 down). Radius 0 still
    // reaches the bricks at the sender's own position, -20 reaches as far as 20 does, and 1000
    // covers everything.
    struct CCase {
        float m_Radius;
        bool m_Near, m_Far;
    } cases[] = {{0.0f, false, false}, {-20.0f, true, false}, {20.0f, true, false}, {1000.0f, true, true}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Radius);
        auto* senderWait = Waiting("Ping");
        auto* twinWait = Waiting("Ping");
        auto* nearWait = Waiting("Ping");
        auto* farWait = Waiting("Ping");
        CTestBrick* sender = Brick("Sender", CFPoint(200.0f, 100.0f), senderWait);
        Brick("Twin", CFPoint(200.0f, 100.0f), twinWait);
        Brick("Near", CFPoint(210.0f, 100.0f), nearWait);
        Brick("Far", CFPoint(500.0f, 300.0f), farWait);
        CActionBroadcastMessage broadcast;
        broadcast.ResetToDefault();
        // Lower case on purpose: the waits listen for "Ping", so this also shows that message
        // names match regardless of case.
        broadcast.m_Message = CJString("ping");
        delete broadcast.m_pBroadcastRadius;
        broadcast.m_pBroadcastRadius = new CExpressionNumber(c.m_Radius);
        // The sender is passed as the action's object, which gives the broadcast its centre.
        EXPECT_TRUE(Execute(&broadcast, sender));
        EXPECT_TRUE(senderWait->m_MessageReceived);
        EXPECT_TRUE(twinWait->m_MessageReceived);
        EXPECT_EQ(nearWait->m_MessageReceived, c.m_Near);
        EXPECT_EQ(farWait->m_MessageReceived, c.m_Far);
        // Bricks left over from one radius would share names and positions with those of the next.
        // The wait pointers belong to the bricks' scripts and must not be used past this point.
        Data()->m_Bricks.Destroy();
    }
}

TEST_F(ScriptActionTest, SendingTheAdvanceMessageByNameAdvancesLikeTheAdvanceAction)
{
    // All three steps wait for a message that is never sent, so only an advance can move the
    // index. Three steps leave room for both advances, from 0 to 1 and from 1 to 2.
    auto* sequence = new CBrickPlugInSequence;
    for (int i = 0; i < 3; ++i)
        sequence->AppendStep(Waiting("Never"));
    Brick("Door", CFPoint(200.0f, 100.0f), sequence);
    // The brick is named "Door"; "door" here and "DOOR" below both have to find it, so brick names
    // ignore case as well.
    std::unique_ptr<CActionSendMessage> send(Send("AdvanceToNextItemInSequence", "door"));
    EXPECT_TRUE(Execute(send.get()));
    EXPECT_EQ(sequence->m_CurrentStepIndex, 1u);
    CAdvanceToNextItemInSequence advance;
    advance.m_BrickWithSequence.m_Name = CJString("DOOR");
    EXPECT_TRUE(Execute(&advance));
    EXPECT_EQ(sequence->m_CurrentStepIndex, 2u);
    // No brick of the name: nothing happens, nothing is done.
    std::unique_ptr<CActionSendMessage> lost(Send("AdvanceToNextItemInSequence", "Window"));
    EXPECT_FALSE(Execute(lost.get()));
}

TEST_F(ScriptActionTest, AHitTriggerIsLockedOutAfterADoneActionAndOnlyThenSendsTriggered)
{
    // One hit comes with each of the 60 updates. With a lockout of half a second the first hit
    // runs the action and so does one about halfway through, giving 2 runs. With no lockout all 60
    // run. An action that isn't done starts no lockout, so all 60 run again, but "Triggered" is
    // never sent.
    struct CCase {
        float m_Disallow;
        bool m_ActionDone;
        size_t m_RunsIn60Hits;
        bool m_Triggered;
    } cases[] = {{0.5f, true, 2, true}, {0.0f, true, 60, true}, {0.5f, false, 60, false}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Disallow);
        std::vector<int> log;
        auto* trigger = new CBrickPlugInTriggerActionWhenHit;
        trigger->m_pAction = new CLoggingAction(&log, 1, c.m_ActionDone);
        trigger->m_RetriggerDisallowTime = c.m_Disallow;
        auto* triggered = Waiting("Triggered");
        CTestBrick* brick = Brick("Target", CFPoint(200.0f, 100.0f), trigger);
        brick->GetScriptRoot()->AddPlugIn(triggered);
        for (int update = 0; update < 60; ++update) {
            // A new message for each hit, since m_Absorbed would otherwise carry over. The trigger
            // only observes the hit and leaves it unabsorbed for others.
            CBrickHitByBallOrShotMessage hit(nullptr);
            brick->HandleMessage(&hit);
            EXPECT_FALSE(hit.m_Absorbed);
            // The lockout runs down with the script's updates, so without this the second run
            // would never come.
            UpdateOnce(brick->GetScriptRoot());
        }
        EXPECT_EQ(log.size(), c.m_RunsIn60Hits);
        EXPECT_EQ(triggered->m_MessageReceived, c.m_Triggered);
        Data()->m_Bricks.Destroy();
    }
}

TEST(ScriptTriggers, AnIntervalTriggerRunsItsActionEachPeriodUpToItsRepeatLimit)
{
    // A wait of 1 second takes 61 updates each time, so the runs fall at 61, 122 and 183; a wait
    // of 0 runs at every update. A repeat limit of 0 means no limit, and a done update of 0 means
    // the trigger never finishes. Otherwise it finishes in the same update as its last run.
    struct CCase {
        float m_Seconds;
        unsigned int m_RepeatLimit;
        std::vector<int> m_RunUpdates;
        int m_DoneUpdate;
    } cases[] = {
        {1.0f, 3, {61, 122, 183}, 183},
        {0.0f, 3, {1, 2, 3}, 3},
        {0.0f, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Seconds);
        std::vector<int> log;
        CBrickPlugInTriggerActionEveryXSeconds trigger;
        EXPECT_TRUE(UpdateOnce(&trigger));  // finished before its first restart
        trigger.m_TimeToWait = c.m_Seconds;
        trigger.m_RepeatLimit = c.m_RepeatLimit;
        // The action reports not done, yet the limit is still reached, so the trigger counts runs
        // and not successes.
        trigger.m_pAction = new CLoggingAction(&log, 0, false);
        CBrickPlugIn::CRestartParams restart;
        trigger.RestartFromBegining(&restart);
        std::vector<int> runs;
        int done = 0;
        // The five spare updates let a trigger that runs or finishes late show up with its actual
        // update number.
        const int updates = c.m_RunUpdates.back() + 5;
        for (int update = 1; update <= updates && !done; ++update) {
            const size_t before = log.size();
            if (UpdateOnce(&trigger))
                done = update;
            if (log.size() != before)
                runs.push_back(update);
            // An unlimited trigger never reports done, so the loop stops at the last listed
            // update; otherwise updates 11 to 15 would add runs the table doesn't have.
            if (!c.m_DoneUpdate && update == c.m_RunUpdates.back())
                break;
        }
        EXPECT_EQ(runs, c.m_RunUpdates);
        EXPECT_EQ(done, c.m_DoneUpdate);
    }
    CBrickPlugInTriggerActionEveryXSeconds described;
    CJString text;
    described.m_TimeToWait = 2.5f;
    described.GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "Trigger Action Every 2.5 Sec.");
    // With no wait there is no interval to describe, so the text gives the repeat count instead.
    described.m_TimeToWait = 0.0f;
    described.m_RepeatLimit = 4;
    described.GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "Trigger Action 4 Times.");
}

TEST_F(ScriptActionTest, DestroySelfRetriesOnAnIndestructibleKindAndCreditsTheSharedScore)
{
    std::vector<int> log;
    auto* stubborn = Brick("Stubborn", CFPoint(200.0f, 100.0f), new CBrickPlugInDestroySelf);
    // The brick refuses to be destroyed, but the plug-in sends "BrickDestroyed" and reports done
    // all the same. Each further update therefore tries again and logs once more, three entries
    // for three updates.
    stubborn->m_DestroyAnswer = CBrickBase::eRefused;
    stubborn->GetScriptRoot()->AddPlugIn(WhenDestroyed(new CLoggingAction(&log, 1)));
    for (int update = 0; update < 3; ++update)
        EXPECT_TRUE(UpdateOnce(stubborn->GetScriptRoot()));
    EXPECT_EQ(log.size(), 3u);  // "BrickDestroyed" at every try
    EXPECT_FALSE(stubborn->IsDestroyed());

    CTestBrick* plain = Brick("Plain", CFPoint(300.0f, 100.0f), new CBrickPlugInDestroySelf);
    // A particular player is set first so that the change to kNoParticularPlayer can be seen: a
    // brick that destroys itself is credited to nobody in particular.
    plain->SetHittingPlayer(1);
    EXPECT_TRUE(UpdateOnce(plain->GetScriptRoot()));
    EXPECT_TRUE(plain->IsDestroyed());
    EXPECT_EQ(plain->GetHittingPlayer(), CBrickBase::kNoParticularPlayer);

    // Deleting removes any brick, without "BrickDestroyed".
    log.clear();
    auto* deleted = Brick("Deleted", CFPoint(400.0f, 100.0f), new CBrickPlugInDeleteSelf);
    // The same refusal that kept the first brick alive makes no difference here, because deletion
    // doesn't depend on the brick's answer. The sprite is only marked, so the brick can still be
    // examined after the update.
    deleted->m_DestroyAnswer = CBrickBase::eRefused;
    deleted->GetScriptRoot()->AddPlugIn(WhenDestroyed(new CLoggingAction(&log, 1)));
    EXPECT_TRUE(UpdateOnce(deleted->GetScriptRoot()));
    EXPECT_TRUE(deleted->GetOwnerSprite()->IsMarkedForDeletion());
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptActionTest, TriggersInAnInactiveStepReceiveNothing)
{
    std::vector<int> log;
    // The sequence stays at step 0, whose message never comes, and passes messages to its current
    // step alone. The trigger in step 1 therefore doesn't hear the destruction, though it is part
    // of the brick's script.
    auto* sequence = new CBrickPlugInSequence;
    sequence->AppendStep(Waiting("Never"));
    sequence->AppendStep(WhenDestroyed(new CLoggingAction(&log, 1)));
    CTestBrick* brick = Brick("Quiet", CFPoint(200.0f, 100.0f), sequence);
    CMessage destroyed(GetBrickDestroyedMessageID());
    brick->HandleMessage(&destroyed);
    EXPECT_TRUE(log.empty());
}

namespace {

TEST(ScriptActions, TheMascotActionQueuesItsSceneWithPurgeThenTheBallWatchersAndReadsMissingNamesAsItemZero)
{
    CMascotAnimationArray* scenes = CMascotAnimationArray::Instance();
    // Emptied first so that "!None" becomes item 0 whatever other tests left in the shared list,
    // and emptied again at the end so that these scenes don't leak into later tests.
    scenes->RemoveAll();
    for (const char* name :
         {"!None", "Idle", "Fidget", "Turn To Track Ball", "Track Ball", "Achieve Level Specific Goal"})
        scenes->AddObjectToList(new CMascotAnimationSimple, CJString(name));
    AddDefaultGeneralObject<CMascotOptions>("Mascot Options");
    CMascotOptions::Instance().m_IdleAnimation = scenes->Find("Idle");
    unsigned int shown = 0;
    // The action is not handed a mascot and reaches this one by itself, so the mascot has to exist
    // before the action runs.
    CMascot mascot(&shown);
    mascot.AddAnimtionToQueue("Fidget", false);
    // The idle scene is at the front and the fidget waits behind it, which gives the purge
    // something to remove.
    ASSERT_EQ(mascot.GetQueueLength(), 2u);

    CActionPlayMascotAnimationForAchieveLevelSpecificGoal action;
    action.ResetToDefault();
    EXPECT_EQ(action.m_Animation, scenes->Find("Achieve Level Specific Goal"));
    CAction::CExecuteParams params;
    action.Execute(&params);
    EXPECT_TRUE(params.m_Done);
    // The purge drops what is waiting but keeps the front entry, so idle stays first. The goal
    // scene follows, then the two ball scenes in this order, which bring the mascot back to
    // watching the ball.
    const std::vector<unsigned int> expected = {scenes->Find("Idle"), scenes->Find("Achieve Level Specific Goal"),
                                                scenes->Find("Turn To Track Ball"), scenes->Find("Track Ball")};
    ASSERT_EQ(mascot.GetQueueLength(), expected.size()) << "the waiting fidget went";
    for (unsigned int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(mascot.GetQueueEntry(i), expected[i]) << i;

    // A level naming a scene the list lacks reads item 0, and an index past the list plays it.
    std::unique_ptr<CObject> loaded;
    const FatalResult result = CatchFatal([&] {
        loaded = ReadText(
            "CActionPlayMascotAnimationForAchieveLevelSpecificGoal\r\n{\r\n"
            "\tAnimation=No Such Scene\r\n}\r\n");
    });
    ASSERT_FALSE(result.exited) << result.output;
    EXPECT_NE(result.output.find("\"No Such Scene\""), std::string::npos) << result.output;
    auto* read = TemplateSafeCast<CActionPlayMascotAnimationForAchieveLevelSpecificGoal>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Animation, 0u);
    // Far past the six scenes in the list, so the index has to be replaced by 0 instead of being
    // used for a lookup. The purge again keeps the front entry, so the new scene is found at entry
    // 1.
    read->m_Animation = 4000;
    read->Execute(&params);
    EXPECT_EQ(mascot.GetQueueEntry(1), 0u);
    scenes->RemoveAll();
}

}  // namespace
