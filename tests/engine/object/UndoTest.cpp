// Undo checkpoints: folding by reason, the state limit, exact restores, automatic checkpoints.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "TestClasses.h"
#include "object/Undo.h"

namespace {

// Exercises the undo manager the way editing code uses it: open a checkpoint, change the document,
// then let Undo or Redo put a state back into the same object. CUndo finds its manager and
// document through two registered functions, which here return the static pointers, so a test can
// switch to a fresh manager by changing s_pTestUndo. The fixture registers the functions before a
// test and clears them afterwards. Distinct values of m_Count mark the states, so the counts seen
// while undoing tell which checkpoints were kept.
CUndo* s_pTestUndo = nullptr;
CObject* s_pTestDocument = nullptr;

CUndo* TestUndoInstance() { return s_pTestUndo; }
CObject* TestDocument() { return s_pTestDocument; }

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults give a count of 5, which is the oldest state the automatic checkpoint test
        // expects to get back.
        m_Document.ResetToDefault();
        s_pTestUndo = &m_Undo;
        s_pTestDocument = &m_Document;
        CUndo::SetInstanceFunctionPointer(&TestUndoInstance);
        CUndo::SetGetCurrentLevelStateFunction(&TestDocument);
    }
    void TearDown() override
    {
        // The manager and the document are members of the fixture and die with it, so later code
        // must not reach them through CUndo.
        CUndo::SetInstanceFunctionPointer(nullptr);
        CUndo::SetGetCurrentLevelStateFunction(nullptr);
        s_pTestUndo = nullptr;
        s_pTestDocument = nullptr;
    }

    // One edit as editing code makes it: checkpoint, then the change.
    void Edit(const char* reasonStart, const char* reasonEnd, int count)
    {
        // Must be constructed before the change to record the old count. It is destroyed at the
        // closing brace, after the change, and that end makes the new state the reference for
        // automatic checkpoints.
        CUndoCheckPoint checkpoint(reasonStart, reasonEnd);
        m_Document.m_Count = count;
    }

    // Undoes until nothing is left, listing the document's count after each step.
    std::vector<int> UndoAll()
    {
        std::vector<int> seen;
        // Undo returns false once no state is left, which ends the loop.
        while (m_Undo.Undo(&m_Document))
            seen.push_back(m_Document.m_Count);
        return seen;
    }

    CUndo m_Undo;
    CTestValues m_Document;
};

struct CEditStep {
    const char* m_ReasonStart;  // null: the last reason is cleared instead of an edit
    const char* m_ReasonEnd;
};

struct CFoldCase {
    const char* m_Name;
    std::vector<CEditStep> m_Steps;  // edit i sets the count to i + 1
    std::vector<int> m_UndoneCounts;
};

TEST_F(UndoTest, CheckpointsWithTheSameReasonFoldIntoTheFirst)
{
    // In the first case "Move" records count 0, "MOVE" folds into it, and "Resize" records 2, the
    // count after two edits; undoing therefore shows 2 and then 0. In the cleared case the middle
    // step makes no edit, so the second "Move" is edit 2 and records 1, giving 1 and then 0.
    const CFoldCase cases[] = {
        {"same reason, any case, then another", {{"Move", nullptr}, {"MOVE", nullptr}, {"Resize", nullptr}}, {2, 0}},
        {"reason built from two parts", {{"Set ", "Count"}, {"set count", nullptr}, {"Set ", "Speed"}}, {2, 0}},
        {"empty reasons never fold", {{"", nullptr}, {"", nullptr}, {"", nullptr}}, {2, 1, 0}},
        {"cleared reason starts a new step", {{"Move", nullptr}, {nullptr, nullptr}, {"Move", nullptr}}, {1, 0}},
        {"alternating reasons", {{"A", nullptr}, {"B", nullptr}, {"A", nullptr}}, {2, 1, 0}},
    };
    for (const CFoldCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // A manager of its own keeps the states of one case out of the next. The static pointer
        // has to follow, because checkpoints look their manager up through CUndo.
        CUndo undo;
        s_pTestUndo = &undo;
        m_Document.m_Count = 0;
        int count = 0;
        for (const CEditStep& step : c.m_Steps) {
            if (!step.m_ReasonStart) {
                CUndo::ClearLastCheckpointReason();
                continue;
            }
            // Ends with each pass of the loop, so one edit is closed before the next step begins.
            CUndoCheckPoint checkpoint(step.m_ReasonStart, step.m_ReasonEnd);
            m_Document.m_Count = ++count;
        }
        std::vector<int> seen;
        while (undo.Undo(&m_Document))
            seen.push_back(m_Document.m_Count);
        EXPECT_EQ(seen, c.m_UndoneCounts);
        // Put back before undo goes out of scope, or the pointer would refer to a destroyed
        // manager.
        s_pTestUndo = &m_Undo;
    }
}

TEST_F(UndoTest, KeepsTheNewestFortyStates)
{
    // Forty is the limit players know; the test states it rather than reading the code's own.
    constexpr int kLimit = 40;
    EXPECT_EQ(CUndo::s_MaxUndoStates, uint32_t(kLimit));
    // One edit more than fits: 41 edits record the counts 0 to 40, and dropping 0 leaves 40
    // states, undone from 40 down to 1.
    const int edits = kLimit + 1;
    for (int i = 1; i <= edits; ++i) {
        char reason[32];
        // The number makes each reason different, so no two edits fold together.
        std::snprintf(reason, sizeof reason, "Step %d", i);
        Edit(reason, nullptr, i);
    }
    // The state before the first edit (count 0) was dropped; the one before the second stays.
    std::vector<int> seen = UndoAll();
    ASSERT_EQ(seen.size(), size_t(kLimit));
    EXPECT_EQ(seen.front(), edits - 1);
    EXPECT_EQ(seen.back(), 1);
    EXPECT_FALSE(m_Undo.CanUndo());

    int redone = 0;
    while (m_Undo.Redo(&m_Document))
        ++redone;
    // The state left by the last edit can be redone too, so 40 steps lead from count 1 back up to
    // 41.
    EXPECT_EQ(redone, kLimit);
    EXPECT_EQ(m_Document.m_Count, edits);
    EXPECT_FALSE(m_Undo.CanRedo());
}

TEST_F(UndoTest, UndoAndRedoRestoreTheExactState)
{
    m_Document.m_Percent = 10;
    m_Document.m_Speed = 1.5f;
    m_Document.m_Wide = -7;
    m_Document.m_Bits = 5;
    // The clones are independent of the document, so undoing cannot alter them; the test owns both
    // and deletes them at its end.
    CObject* before = m_Document.CloneObject(__FILE__, __LINE__);
    {
        CUndoCheckPoint checkpoint("Edit", nullptr);
        m_Document.m_Percent = 99;
        m_Document.m_Speed = 9.5f;
        m_Document.m_Wide = 123;
        m_Document.m_Bits = 0;
        m_Document.m_Enabled = !m_Document.m_Enabled;
    }
    CObject* after = m_Document.CloneObject(__FILE__, __LINE__);
    // Were the two states equal, the comparisons below would pass without proving anything.
    ASSERT_FALSE(before->IsSame(after));

    EXPECT_FALSE(m_Undo.CanRedo());
    ASSERT_TRUE(m_Undo.Undo(&m_Document));
    EXPECT_TRUE(m_Document.IsSame(before));
    EXPECT_TRUE(m_Undo.CanRedo());
    EXPECT_FALSE(m_Undo.CanUndo());
    ASSERT_TRUE(m_Undo.Redo(&m_Document));
    EXPECT_TRUE(m_Document.IsSame(after));
    ASSERT_TRUE(m_Undo.Undo(&m_Document));
    EXPECT_TRUE(m_Document.IsSame(before));

    // A new change after an undo discards the redo state.
    Edit("Other", nullptr, 77);
    EXPECT_FALSE(m_Undo.CanRedo());
    EXPECT_FALSE(m_Undo.Redo(&m_Document));
    ASSERT_TRUE(m_Undo.Undo(&m_Document));
    EXPECT_TRUE(m_Document.IsSame(before));
    EXPECT_FALSE(m_Undo.CanUndo());
    delete before;
    delete after;
}

TEST_F(UndoTest, AutomaticCheckpointRecordsTheLastStateSeenWhenTheDocumentChanged)
{
    // The first call only takes the reference; an unchanged document records nothing.
    m_Undo.SetAutomaticCheckpointIfDifferentThanLastCheckpoint(&m_Document);
    m_Undo.SetAutomaticCheckpointIfDifferentThanLastCheckpoint(&m_Document);
    EXPECT_FALSE(m_Undo.CanUndo());

    m_Document.m_Count = 11;
    m_Undo.SetAutomaticCheckpointIfDifferentThanLastCheckpoint(&m_Document);
    m_Document.m_Count = 12;
    m_Undo.SetAutomaticCheckpointIfDifferentThanLastCheckpoint(&m_Document);
    // A call records the earlier reference, not the count it has just seen: seeing 11 records 5,
    // and seeing 12 records 11. Undoing from 12 thus shows 11 and then 5.
    EXPECT_EQ(UndoAll(), (std::vector<int>{11, 5}));

    // A checkpoint's end makes the changed state the reference: no duplicate step follows.
    CUndo undo;
    s_pTestUndo = &undo;
    m_Document.m_Count = 0;
    undo.SetAutomaticCheckpointIfDifferentThanLastCheckpoint(&m_Document);
    {
        CUndoCheckPoint checkpoint("Typed", nullptr);
        m_Document.m_Count = 1;
    }
    undo.SetAutomaticCheckpointIfDifferentThanLastCheckpoint(&m_Document);
    // Hidden from the automatic checkpoint on purpose.
    m_Document.m_Count = 2;
    // Makes count 2 the reference without recording a step, so the next automatic call finds no
    // difference. A single undo then goes from 2 straight to 0, the state "Typed" recorded.
    undo.PreventCurrentStateFromBeingSavedAsUndoCheckpoint(&m_Document);
    undo.SetAutomaticCheckpointIfDifferentThanLastCheckpoint(&m_Document);
    std::vector<int> seen;
    while (undo.Undo(&m_Document))
        seen.push_back(m_Document.m_Count);
    EXPECT_EQ(seen, (std::vector<int>{0}));
    s_pTestUndo = &m_Undo;
}

TEST_F(UndoTest, CheckpointWithoutManagerOrDocumentDoesNothing)
{
    // With no manager to be found, the checkpoint and the clearing of the reason must both pass
    // without effect.
    CUndo::SetInstanceFunctionPointer(nullptr);
    EXPECT_EQ(CUndo::Instance(), nullptr);
    Edit("Move", nullptr, 3);
    CUndo::ClearLastCheckpointReason();

    CUndo::SetInstanceFunctionPointer(&TestUndoInstance);
    // Now the manager exists but no document can be found, so the checkpoint has nothing to record
    // and the edit itself still happens.
    CUndo::SetGetCurrentLevelStateFunction(nullptr);
    Edit("Move", nullptr, 4);
    EXPECT_FALSE(m_Undo.CanUndo());
    EXPECT_FALSE(m_Undo.Undo(&m_Document));
    // An Undo that fails leaves the document alone, so the edit's 4 stays.
    EXPECT_EQ(m_Document.m_Count, 4);
}

}  // namespace
