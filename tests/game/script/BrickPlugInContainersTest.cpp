// Script containers: which children run, when a sequence moves on, repeats or stops, which
// sequence an advance message moves, fast-forward passes and their shared budget, the shuffle
// of a random order sequence, the conversions between container kinds, and the text forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObjectBytes.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/script/BrickPlugInContainers.h"
#include "object/Translator.h"
#include "runtime/Rand.h"

namespace {

// A step that logs its updates and reports done from its n-th update after a restart on
// (never when n is 0).
class CLoggingStep : public CBrickPlugIn {
public:
    // The log is borrowed: the steps of a test push their ids into one shared vector, so its
    // contents show the order in which steps ran across containers.
    CLoggingStep(std::vector<int>* log, int id, unsigned int doneAfter = 0)
        : m_pLog(log), m_Id(id), m_DoneAfter(doneAfter)
    {
    }
    // The done flag is only ever set here, never cleared, and the test is >= rather than ==, so a
    // finished step that is updated again keeps reporting done. With doneAfter 3, updates 1 and 2
    // leave the flag alone, and updates 3, 4 and so on set it until a restart.
    void Update(CUpdateParams* params) override
    {
        m_pLog->push_back(m_Id);
        ++m_Updates;
        if (m_DoneAfter && m_Updates >= m_DoneAfter)
            params->m_Done = true;
    }
    // Only the update count starts over. The restart count and the shared log run on, so a test
    // can compare what happened before and after a restart.
    void RestartFromBegining(CRestartParams*) override
    {
        m_Updates = 0;
        ++m_Restarts;
    }
    // Counts the message but does not mark it handled, so a test can tell a step that merely
    // received a message from a container that acted on it.
    void HandleMessage(CMessage*) override { ++m_Messages; }
    std::vector<int>* m_pLog;
    int m_Id;
    unsigned int m_DoneAfter;
    unsigned int m_Updates = 0;
    int m_Restarts = 0;
    int m_Messages = 0;
};

// Each step is done in its first update, so one update of the sequence moves it on by exactly one
// step. Ids are 1 to 3 while target indexes are 0 to 2. The caller takes over the sequence and
// restarts it before use.
CBrickPlugInSequence* ThreeSteps(std::vector<int>* log, unsigned int whenDone)
{
    auto* sequence = new CBrickPlugInSequence;
    sequence->m_WhenDone = whenDone;
    for (int id = 1; id <= 3; ++id)
        sequence->AppendStep(new CLoggingStep(log, id, 1));
    return sequence;
}

}  // namespace

TEST(ScriptContainers, ADoneChildMakesTheSimultaneousContainerDoneWhileTheOtherRunsOn)
{
    std::vector<int> log;
    CBrickPlugInSimultaneous root;
    root.AddPlugIn(new CLoggingStep(&log, 1, 1));
    root.AddPlugIn(new CLoggingStep(&log, 2));
    EXPECT_TRUE(UpdateOnce(&root));
    EXPECT_TRUE(UpdateOnce(&root));  // the root's answer is not used: its done child runs on
    // Both children run in each update, in the order they were added; the first one being done
    // does not cut the pass short.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2}));
    // With no child to report done, an empty simultaneous container is not done, the opposite of
    // an empty sequence.
    CBrickPlugInSimultaneous empty;
    EXPECT_FALSE(UpdateOnce(&empty));
}

TEST(ScriptContainers, AStoppingSequenceIsDoneInTheUpdateOfItsLastStepAndNeverRerunsUntilRestarted)
{
    std::vector<int> log;
    std::unique_ptr<CBrickPlugInSequence> sequence(ThreeSteps(&log, CBrickPlugInSequence::eStop));
    Restart(sequence.get());
    EXPECT_FALSE(UpdateOnce(sequence.get()));
    EXPECT_FALSE(UpdateOnce(sequence.get()));
    EXPECT_TRUE(UpdateOnce(sequence.get()));
    // A fourth update still answers done, but the log below gains no id, so the last step is not
    // run again.
    EXPECT_TRUE(UpdateOnce(sequence.get()));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    Restart(sequence.get());
    EXPECT_FALSE(UpdateOnce(sequence.get()));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1}));
}

TEST(ScriptContainers, ARepeatingSequenceGoesBackToItsFirstStepAndIsNeverDone)
{
    std::vector<int> log;
    std::unique_ptr<CBrickPlugInSequence> sequence(ThreeSteps(&log, CBrickPlugInSequence::eRepeatSequence));
    Restart(sequence.get());
    // Seven updates go twice through the three steps and once more through the first, which leaves
    // the index at 1. The sequence wraps after updates 3 and 6; each wrap restarts step 0 twice,
    // which with the initial restart makes five.
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(UpdateOnce(sequence.get()));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_EQ(sequence->m_CurrentStepIndex, 1u);
    // Back at step 0 the step is restarted by the sequence's restart and by the advance.
    EXPECT_EQ(static_cast<CLoggingStep*>(sequence->GetTarget(0))->m_Restarts, 1 + 2 * 2);

    // Without steps there is nothing to repeat, so even a sequence left at its default "When Done"
    // is done at once.
    CBrickPlugInSequence empty;
    Restart(&empty);
    EXPECT_TRUE(UpdateOnce(&empty));
}

TEST(ScriptContainers, AnAdvanceMessageMovesOnlyTheInnermostFirstActiveSequence)
{
    std::vector<int> log;
    CTestBrick brick;
    CBrickPlugInSimultaneous* root = brick.GetScriptRoot();
    CBrickPlugInSequence* first = ThreeSteps(&log, CBrickPlugInSequence::eStop);
    CBrickPlugInSequence* second = ThreeSteps(&log, CBrickPlugInSequence::eStop);
    root->AddPlugIn(first);
    root->AddPlugIn(second);
    root->AttachToBrick(&brick);
    Restart(root);
    CMessage advance("AdvanceToNextItemInSequence");
    // The message alone moves the sequence; no update runs in between. The first sequence marks
    // the message handled, and the second must then stay at step 0.
    root->HandleMessage(&advance);
    EXPECT_TRUE(advance.m_Handled);
    EXPECT_EQ(first->m_CurrentStepIndex, 1u);
    EXPECT_EQ(second->m_CurrentStepIndex, 0u);

    // An active inner sequence advances instead of the outer one.
    auto* outer = new CBrickPlugInSequence;
    auto* inner = ThreeSteps(&log, CBrickPlugInSequence::eStop);
    outer->AppendStep(inner);
    outer->AppendStep(new CLoggingStep(&log, 9));
    // Empties the root so that outer is its only child; first and second are not used from here
    // on.
    root->ReplaceAllPlugIns(nullptr);
    root->AddPlugIn(outer);
    Restart(root);
    // The same message in lower case: its name is matched without regard to case.
    CMessage again("advancetonextiteminsequence");
    root->HandleMessage(&again);
    EXPECT_EQ(inner->m_CurrentStepIndex, 1u);
    EXPECT_EQ(outer->m_CurrentStepIndex, 0u);
    // Other messages reach the active step only.
    CMessage other("Open");
    root->HandleMessage(&other);
    // A count of exactly 1 also shows that the advance message was not passed on to the step it
    // had just made active.
    EXPECT_EQ(static_cast<CLoggingStep*>(inner->GetTarget(1))->m_Messages, 1);
    EXPECT_EQ(static_cast<CLoggingStep*>(inner->GetTarget(2))->m_Messages, 0);
    EXPECT_FALSE(other.m_Handled);
}

TEST(ScriptContainers, FastForwardRunsItsChildrenSpeedTimesAStepUntilOneIsDone)
{
    // For speed 10 and a child done at its 61st update, six steps give 60 updates and the 61st
    // falls in the seventh step. At speed 60 the child is done after 30 updates, so the other 30
    // passes are skipped. A zero in m_DoneAfter means the child never finishes, and m_StepsToDone
    // is then not checked.
    struct CCase {
        unsigned int m_Speed;
        unsigned int m_DoneAfter;
        int m_StepsToDone;
        size_t m_UpdatesInFirstStep;
    } cases[] = {
        {0, 3, 3, 1},       // like a simultaneous container
        {1, 3, 3, 1},       //
        {10, 61, 7, 10},    // a one-second wait finishes in the 7th brick step
        {60, 30, 1, 30},    // stops repeating in the pass in which the child is done
        {9999, 0, 0, 3600}  // capped at 3600
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Speed);
        std::vector<int> log;
        CBrickPlugInFastForward fast;
        fast.m_Speed = c.m_Speed;
        fast.AddPlugIn(new CLoggingStep(&log, 1, c.m_DoneAfter));
        Restart(&fast);
        int steps = 0;
        bool done = false;
        // The limit of 100 steps ends the loop should a child never be reported done, so that the
        // case fails instead of hanging.
        while (!done && steps < 100) {
            done = UpdateOnce(&fast);
            ++steps;
            // The log grows over all steps, so its size equals the updates of one step only after
            // the first.
            if (steps == 1) {
                EXPECT_EQ(log.size(), c.m_UpdatesInFirstStep);
            }
            if (!c.m_DoneAfter)
                break;
        }
        if (c.m_DoneAfter) {
            EXPECT_EQ(steps, c.m_StepsToDone);
        }
    }
}

TEST(ScriptContainers, NestedFastForwardContainersShareOneBudgetPerStep)
{
    std::vector<int> log;
    CBrickPlugInFastForward outer;
    // Three levels at full speed would multiply to 3600 x 3600 x 3600 child updates in one step if
    // each level counted on its own.
    outer.m_Speed = CBrickPlugInFastForward::kMaxSpeed;
    auto* middle = new CBrickPlugInFastForward;
    middle->m_Speed = CBrickPlugInFastForward::kMaxSpeed;
    auto* inner = new CBrickPlugInFastForward;
    inner->m_Speed = CBrickPlugInFastForward::kMaxSpeed;
    inner->AddPlugIn(new CLoggingStep(&log, 1));
    middle->AddPlugIn(inner);
    outer.AddPlugIn(middle);
    Restart(&outer);
    EXPECT_FALSE(UpdateOnce(&outer));
    // Together the two bounds allow 3598 to 3600 child updates: the nesting must neither exceed
    // the speed limit nor noticeably slow the innermost child.
    EXPECT_LE(log.size(), size_t(CBrickPlugInFastForward::kMaxSpeed));
    EXPECT_GT(log.size(), size_t(CBrickPlugInFastForward::kMaxSpeed - 3));
    log.clear();
    EXPECT_FALSE(UpdateOnce(&outer));  // the next step has its budget again
    EXPECT_GT(log.size(), size_t(CBrickPlugInFastForward::kMaxSpeed - 3));
}

// The budget belongs to each outermost fast-forward container: two nested stacks side by side in
// a script (or on two bricks) run their full speed each, and neither runs 3600 x 3600 passes.
TEST(ScriptContainers, EachOutermostFastForwardContainerHasABudgetOfItsOwn)
{
    std::vector<int> log;
    CBrickPlugInSimultaneous root;
    for (int id : {1, 2}) {
        auto* outer = new CBrickPlugInFastForward;
        outer->m_Speed = CBrickPlugInFastForward::kMaxSpeed;
        auto* inner = new CBrickPlugInFastForward;
        inner->m_Speed = CBrickPlugInFastForward::kMaxSpeed;
        inner->AddPlugIn(new CLoggingStep(&log, id));
        outer->AddPlugIn(inner);
        root.AddPlugIn(outer);
    }
    Restart(&root);
    for (int step = 0; step < 2; ++step) {
        log.clear();
        EXPECT_FALSE(UpdateOnce(&root));
        for (int id : {1, 2}) {
            // Counted per id because a total would not show how the passes are divided. With one
            // budget for both stacks, about 3600 passes in all, at least one id would miss the
            // lower bound.
            const auto passes = size_t(std::count(log.begin(), log.end(), id));
            EXPECT_LE(passes, size_t(CBrickPlugInFastForward::kMaxSpeed)) << id;
            EXPECT_GT(passes, size_t(CBrickPlugInFastForward::kMaxSpeed - 3)) << id;
        }
    }
}

TEST(ScriptContainers, ARandomOrderSequenceShufflesWithTheGameplayGeneratorAtEachRestart)
{
    std::vector<int> log;
    CBrickPlugInRandomOrderSequence sequence;
    std::vector<CBrickPlugIn*> order;
    for (int id = 0; id < 5; ++id) {
        order.push_back(new CLoggingStep(&log, id, 1));
        sequence.AppendStep(order.back());
    }
    // Both generators start from the same seed, so they yield the same numbers as long as nothing
    // but the shuffle draws from NetRand in this test.
    NetRand.Seed(1234);
    CRand twin(1234);
    for (int restart = 0; restart < 3; ++restart) {
        // The expected shuffle draws once per position, each time from the whole range of five, so
        // a restart uses five numbers. Drawing from the remaining items only, or in another order,
        // would break the match. The order is not reset between restarts: each shuffle starts from
        // the arrangement the last one left.
        for (unsigned int i = 0; i < order.size(); ++i)
            std::swap(order[i], order[twin.Rand(uint32_t(order.size()))]);
        Restart(&sequence);
        for (unsigned int i = 0; i < order.size(); ++i)
            EXPECT_EQ(sequence.GetTarget(i), order[i]);
    }

    CBrickPlugInRandomOrderSequence one;
    one.m_WhenDone = CBrickPlugInSequence::eStop;
    // The only step needs two updates, so the sequence is not done in the first and is done in the
    // second.
    one.AppendStep(new CLoggingStep(&log, 7, 2));
    Restart(&one);
    EXPECT_FALSE(UpdateOnce(&one));
    EXPECT_TRUE(UpdateOnce(&one));
    CBrickPlugInRandomOrderSequence none;
    Restart(&none);
    EXPECT_TRUE(UpdateOnce(&none));
}

TEST(ScriptContainers, TheEditorOffersConversionsBetweenContainerKinds)
{
    std::vector<std::string> labels;
    // Asks every translator in the global list; a null label means it does not apply to the
    // object. Sorting makes the expected lists independent of the order of the translators.
    auto offers = [&](CObject* object) {
        labels.clear();
        for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetpNextTranslator())
            if (const char* label = t->CanTranslate(object, nullptr))
                labels.push_back(label);
        std::sort(labels.begin(), labels.end());
        return labels;
    };
    // Runs the first translator offering exactly this label and answers null if none does. The
    // object passed in is given up to the translation, so callers hold on to the result instead.
    auto translate = [](CObject* object, const char* label) -> CObject* {
        for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetpNextTranslator())
            if (const char* offered = t->CanTranslate(object, nullptr); offered && std::string(offered) == label)
                return t->DoTranslate(object);
        return nullptr;
    };

    // A raw pointer, because the translation below consumes the object; a smart pointer here would
    // delete it a second time.
    auto* fast = new CBrickPlugInFastForward;
    EXPECT_EQ(offers(fast),
              (std::vector<std::string>{"Sequence", "Sequence(FastForward, ...)", "Simultaneous(FastForward, ...)"}));
    auto* sequence = new CBrickPlugInSequence;
    EXPECT_EQ(offers(sequence), (std::vector<std::string>{"Random Order Sequence", "Sequence(Sequence, ...)",
                                                          "Simultaneous", "Simultaneous(Sequence, ...)"}));
    CBrickPlugInSimultaneous root;
    EXPECT_EQ(offers(&root), (std::vector<std::string>{"Sequence", "Sequence(Simultaneous, ...)"}));

    // The children move to the steps; the old object is deleted.
    std::vector<int> log;
    fast->AddPlugIn(new CLoggingStep(&log, 1));
    fast->AddPlugIn(new CBrickPlugInSequence);
    std::unique_ptr<CObject> converted(translate(fast, "Sequence"));
    auto* asSequence = TemplateSafeCast<CBrickPlugInSequence>(converted.get());
    ASSERT_NE(asSequence, nullptr);
    // The nested sequence counts as one step beside the logging step: children move over whole and
    // are not flattened.
    EXPECT_EQ(asSequence->GetTotalNumberOfTargets(), 2u);

    // Wrapping moves the plug-in itself.
    std::unique_ptr<CObject> wrapped(translate(sequence, "Simultaneous(Sequence, ...)"));
    auto* asRoot = TemplateSafeCast<CBrickPlugInSimultaneous>(wrapped.get());
    ASSERT_NE(asRoot, nullptr);
    ASSERT_EQ(asRoot->GetTotalNumberOfTargets(), 1u);
    // The same address shows that the sequence was not copied. It now belongs to the wrapper,
    // whose deletion takes it along.
    EXPECT_EQ(asRoot->GetTarget(0), sequence);
}

TEST(ScriptContainers, ContainersRoundTripThroughText)
{
    // The text must match what the writer produces byte for byte, line ends and tabs included.
    // Only the array of two carries an "Item Count"; those with one item or none go without, and
    // the innermost sequence has no "When Done" line.
    const std::string text =
        "CBrickPlugInSimultaneous\r\n{\r\n"
        "\tSimultaneous PlugIns=Array\r\n\t{\r\n\t\tItem Count=2\r\n"
        "\t\tSimultaneous PlugIn=CBrickPlugInFastForward\r\n\t\t{\r\n"
        "\t\t\tSimultaneous PlugIns=Array\r\n\t\t\t{\r\n\t\t\t}\r\n"
        "\t\t\tSpeed=10\r\n\t\t}\r\n"
        "\t\tSimultaneous PlugIn=CBrickPlugInRandomOrderSequence\r\n\t\t{\r\n"
        "\t\t\tSteps=Array\r\n\t\t\t{\r\n"
        "\t\t\t\tStep=CBrickPlugInSequence\r\n\t\t\t\t{\r\n"
        "\t\t\t\t\tSteps=Array\r\n\t\t\t\t\t{\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t}\r\n"
        "\t\t\t}\r\n"
        "\t\t\tWhen Done=Stop\r\n\t\t}\r\n"
        "\t}\r\n}\r\n";
    std::unique_ptr<CObject> object = LoadText(text);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(WriteTextToMemory(*object), text);
    auto* root = TemplateSafeCast<CBrickPlugInSimultaneous>(object.get());
    ASSERT_NE(root, nullptr);
    auto* random = TemplateSafeCast<CBrickPlugInRandomOrderSequence>(root->GetTarget(1));
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->m_WhenDone, unsigned(CBrickPlugInSequence::eStop));

    // A "When Done" no list holds reads as the default; an index far past the steps stays bounded.
    std::unique_ptr<CObject> odd = LoadText(
        "CBrickPlugInSequence\r\n{\r\n\tSteps=Array\r\n\t{\r\n\t}\r\n"
        "\tCurrent Step Index=4294967295\r\n\tWhen Done=Later\r\n}\r\n");
    auto* sequence = TemplateSafeCast<CBrickPlugInSequence>(odd.get());
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->m_WhenDone, unsigned(CBrickPlugInSequence::eRepeatSequence));
    // The sequence has no steps, so it is done whatever its index says.
    EXPECT_TRUE(UpdateOnce(sequence));
    // Stop is chosen because a repeating sequence would go back to its first step. 4294967295 is
    // the largest 32-bit value, so an unguarded increment would wrap to 0; the index must stay
    // where it is.
    sequence->m_WhenDone = CBrickPlugInSequence::eStop;
    sequence->AdvanceToNextItemInSequence();
    EXPECT_EQ(sequence->m_CurrentStepIndex, 0xFFFFFFFFu);
}
