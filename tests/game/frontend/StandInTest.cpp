// The front end's stand-ins: one default profile in memory that saves nothing, achievements and
// tutorials that do nothing, layout records with their defaults, windows that never open.
#include <gtest/gtest.h>

#include "game/core/Playfield.h"
#include "game/frontend/Achievements.h"
#include "game/frontend/ExperiencePoints.h"
#include "game/frontend/FrontEndWindows.h"
#include "game/frontend/Quests.h"
#include "game/frontend/Stats.h"
#include "game/frontend/Tutorials.h"
#include "game/frontend/UILayout.h"

TEST(FrontEndStandIns, OneDefaultProfileInMemorySavesNothing)
{
    CStats* stats = CStats::Instance();
    EXPECT_EQ(stats, CStats::InstancePC());
    EXPECT_EQ(stats->GetCurrentPlayer()->m_Name.GetLen(), 0u);
    EXPECT_EQ(stats->GetCurrentPlayer()->m_Difficulty, 2u);
    EXPECT_FALSE(stats->Save());
    EXPECT_STREQ(CStats::GetDifficultyName(2).GetCharPtr(), "Medium");
    EXPECT_STREQ(CStats::GetDifficultyName(4).GetCharPtr(), "Insane");

    stats->GetCurrentGameStats()->m_PointsScored = 500;
    stats->GetCurrentGameStats()->m_GameType = 1;
    // A new game clears the score but keeps the chosen game type: 500 points become 0 while type 1
    // stays 1.
    stats->BeginNewGame();
    EXPECT_EQ(stats->GetCurrentGameStats()->m_PointsScored, 0u);
    EXPECT_EQ(stats->GetCurrentGameStats()->m_GameType, 1u);
    stats->GetCurrentGameStats()->m_GameType = 0;

    CPlayerStatsForRoundSet* set = stats->GetCurrentPlayerStats();
    set->m_NumberOfRoundsCompleted = 5;
    // The call takes a zero-based round and the set stores a count, so round 2 means 3 completed.
    // The count is only raised: 5 stays 5 here, and 0 becomes 3 below.
    CInfo::SetRoundWasCompleted(2);
    EXPECT_EQ(set->m_NumberOfRoundsCompleted, 5u);
    set->m_NumberOfRoundsCompleted = 0;
    CInfo::SetRoundWasCompleted(2);
    EXPECT_EQ(set->m_NumberOfRoundsCompleted, 3u);
    EXPECT_TRUE(set->GetWasRoundCompleted(2));
    set->m_NumberOfRoundsCompleted = 0;
    CInfo::SetWasCoinFound(0, 2, true, 77);
    EXPECT_FALSE(CInfo::GetWasCoinFound(0, 2, 77));
}

TEST(FrontEndStandIns, NothingIsEarnedShownOrOpened)
{
    EXPECT_FALSE(CAchievementHistory::GetHasBeenEarnedByFileName("Ring Trophy"));
    // Asking again after the write shows that it was dropped, not just that the history started
    // empty.
    CAchievementHistory::SetHasBeenEarnedByFileName("Ring Trophy");
    EXPECT_FALSE(CAchievementHistory::GetHasBeenEarnedByFileName("Ring Trophy"));
    EXPECT_EQ(CAchievementDisplayOptions::Instance().m_JustEarnedSound, 0u);
    EXPECT_EQ(CTutorialArray::Instance()->GetNumItems(), 0u);
    EXPECT_EQ(CQuest::Active(), nullptr);
    EXPECT_EQ(CQuestArray::Instance().GetObject(0), nullptr);
    EXPECT_EQ(CPlanetSelectWindow::Create(nullptr), nullptr);
    EXPECT_EQ(CQuestSelectWindow::Create(nullptr), nullptr);
    EXPECT_EQ(COrbalithPauseMenu::Create(nullptr), nullptr);
    EXPECT_EQ(CMyStuffWindow::GetBigShipSequenceIndexForShipSequenceIndex(12), 12u);
    EXPECT_EQ(CMyStuffWindow::GetSmallShipSequenceIndexForShipSequenceIndex(12), 12u);
}

TEST(FrontEndStandIns, TheRankScreenEndsAtOnceAndTheLayoutsHoldTheirDefaults)
{
    CPlayfield playfield;
    ASSERT_EQ(CPlayfield::Instance(), &playfield);
    playfield.m_pExperienceOnDisplay = new CExperiencePointsForLevel;
    playfield.m_pExperienceOnDisplay->Update(1.0f / 60.0f);  // no display started: stays
    ASSERT_NE(playfield.m_pExperienceOnDisplay, nullptr);
    playfield.m_pExperienceOnDisplay->StartCountdownToBeginDisplay();
    // Once the countdown has started, a single update ends the display and clears the playfield's
    // pointer. Read the field again after each update instead of keeping a copy of the pointer.
    playfield.m_pExperienceOnDisplay->Update(1.0f / 60.0f);
    EXPECT_EQ(playfield.m_pExperienceOnDisplay, nullptr);

    EXPECT_EQ(CRivOZodezeLayout::Instance().m_Position, CPoint(648, 418));
    EXPECT_EQ(CRivOZodezeLayout::Instance().m_Size, CPoint(143, 166));
    EXPECT_EQ(CUILayout::Instance().m_KidsBumperThickness, 10u);
    CScoreboardNumber number;
    number.Restart();
    EXPECT_EQ(number.m_SecondTimer, 0.0f);
    EXPECT_FALSE(number.m_Restart);
    number.m_ElapsedTime = 2.0f;
    // With 2 seconds elapsed, Restart raises the flag and zeroes the time; on the fresh number
    // above, the flag stayed down.
    number.Restart();
    EXPECT_TRUE(number.m_Restart);
    EXPECT_EQ(number.m_ElapsedTime, 0.0f);
}
