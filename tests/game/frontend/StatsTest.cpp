// The statistics with the records that ride on them: the tutorial history and the achievements'
// counters and history attached to a profile.
#include <gtest/gtest.h>

#include "StatsTestSupport.h"
#include "game/progress/Achievements.h"
#include "game/progress/Tutorials.h"

namespace {

// Takes the store's current player through three attached records in turn: tutorial history,
// achievement counters and achievement history. Each is reached by its accessor, changed and read
// back, and the two achievement records are then reset.
class Stats : public CStatsTest {};

TEST_F(Stats, ProfilesCarryTheirHistoriesAndCountersOnceAttached)
{
    CPlayerStats* player = Store()->GetCurrentPlayer();
    EXPECT_FALSE(player->HasA(g_pTutorialHistoryProperty));
    CTutorialHistory* tutorials = CTutorialHistory::GetHistory(player);
    // A second request answers the same object, so entries added through either pointer land in
    // one history.
    EXPECT_EQ(CTutorialHistory::GetHistory(player), tutorials);
    tutorials->AddToHistory(4);
    tutorials->AddToHistory(2);
    // The repeated 4 adds no entry: 4, 2, 4 leaves a count of 2.
    tutorials->AddToHistory(4);
    ASSERT_EQ(tutorials->m_NumTutorialIndexesHaveBeenDisplayed, 2u);
    EXPECT_TRUE(tutorials->GetHasBeenRecorded(2));
    EXPECT_FALSE(tutorials->GetHasBeenRecorded(3));

    CAchievementWorkVariables& counters = CAchievementWorkVariables::Instance();
    counters.m_PowerupsCaught = 24;
    EXPECT_EQ(CAchievementWorkVariables::Instance().m_PowerupsCaught, 24u);
    CAchievementWorkVariables::ResetWorkVariables();
    // The reset detaches the property instead of zeroing it, so this is checked before Instance()
    // is asked for counters again.
    EXPECT_FALSE(player->HasA(g_pAchievementWorkVariablesProperty));
    EXPECT_EQ(CAchievementWorkVariables::Instance().m_PowerupsCaught, 0u);

    CAchievementHistory* history = CAchievementHistory::Instance();
    auto* earned = static_cast<CPropertyArrayProperty*>(CAchievementHistory::SGetClassInfo()->FindPropertyByMember(
        &CAchievementHistory::m_NumAchievementIndexesHaveBeenEarned));
    // Sizing through the property gives element 0 its storage before the value 3 is written there.
    earned->SetCount(AsInstanceData(history), 1);
    history->m_AchievementIndexesHaveBeenEarned[0] = 3;
    EXPECT_TRUE(history->GetHasBeenEarnedByIndex(3));
    CAchievementHistory::Reset();
    EXPECT_FALSE(history->GetHasBeenEarnedByIndex(3));
}

}  // namespace
