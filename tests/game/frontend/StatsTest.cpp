// The statistics with the records of the areas above that ride on them: the catalog's directory
// of addresses and the tags of its ratings, the tutorial history and the achievements' counters
// and history attached to a profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatsTestSupport.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/Ratings.h"
#include "game/progress/Achievements.h"
#include "game/progress/Tutorials.h"
#include "runtime/Config.h"

namespace {

class Stats : public CStatsTest {};

TEST_F(Stats, TheDirectoryOfUrlsAsksForTheConfiguredCatalog)
{
    CStats* stats = Store();
    CCatalogWebResponse reply;
    reply.ResetToDefault();
    reply.m_CatalogURL = "http://127.0.0.2/catalog";
    reply.m_DownloadURL = "http://127.0.0.2/get/";
    CCatalogWebResponse::UpdateURLDirectory(stats, &reply);
    CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(stats);
    EXPECT_TRUE(directory->m_CatalogURL.IsEmpty());  // no server by default
    EXPECT_STREQ(directory->m_DownloadURL.GetCharPtr(), "http://127.0.0.2/get/");
    ASSERT_TRUE(ConfigFile.WriteString("Catalog URL", CJString("http://127.0.0.1/gateway/catalog.php")));
    EXPECT_STREQ(CCatalogWebResponse::URLDirectory(stats)->m_CatalogURL.GetCharPtr(),
                 "http://127.0.0.1/gateway/catalog.php");
}

TEST_F(Stats, ThePlayersTagsComeOnceEachTitleCased)
{
    const unsigned int one = AddSet("Sets/One", 1);
    const unsigned int two = AddSet("Sets/Two", 1);
    CPlayerStats* player = Store()->GetCurrentPlayer();
    CRatingData::OfSet(player->GetStatsForRoundSet(one))->SetTags(CJString("fast;puzzle"));
    CRatingData::OfSet(player->GetStatsForRoundSet(two))->SetTags(CJString("Fast;;easy peasy"));
    CArrayNonPOD<CJString> tags;
    tags.Add(CJString("Fast"));
    CRatingData::GetCurrentPlayersTags(Store(), &tags);
    std::vector<std::string> got;
    for (const CJString& tag : tags)
        got.push_back(tag.GetCharPtr());
    // "fast" differs from "Fast" as stored, so it is added (title-cased) like any new piece.
    EXPECT_EQ(got, (std::vector<std::string>{"Fast", "Fast", "Puzzle", "", "Easy Peasy"}));
}

TEST_F(Stats, ProfilesCarryTheirHistoriesAndCountersOnceAttached)
{
    CPlayerStats* player = Store()->GetCurrentPlayer();
    EXPECT_FALSE(player->HasA(g_pTutorialHistoryProperty));
    CTutorialHistory* tutorials = CTutorialHistory::GetHistory(player);
    EXPECT_EQ(CTutorialHistory::GetHistory(player), tutorials);
    tutorials->AddToHistory(4);
    tutorials->AddToHistory(2);
    tutorials->AddToHistory(4);
    ASSERT_EQ(tutorials->m_NumTutorialIndexesHaveBeenDisplayed, 2u);
    EXPECT_TRUE(tutorials->GetHasBeenRecorded(2));
    EXPECT_FALSE(tutorials->GetHasBeenRecorded(3));

    CAchievementWorkVariables& counters = CAchievementWorkVariables::Instance();
    counters.m_PowerupsCaught = 24;
    EXPECT_EQ(CAchievementWorkVariables::Instance().m_PowerupsCaught, 24u);
    CAchievementWorkVariables::ResetWorkVariables();
    EXPECT_FALSE(player->HasA(g_pAchievementWorkVariablesProperty));
    EXPECT_EQ(CAchievementWorkVariables::Instance().m_PowerupsCaught, 0u);

    CAchievementHistory* history = CAchievementHistory::Instance();
    auto* earned = static_cast<CPropertyArrayProperty*>(CAchievementHistory::SGetClassInfo()->FindPropertyByMember(
        &CAchievementHistory::m_NumAchievementIndexesHaveBeenEarned));
    earned->SetCount(AsInstanceData(history), 1);
    history->m_AchievementIndexesHaveBeenEarned[0] = 3;
    EXPECT_TRUE(history->GetHasBeenEarnedByIndex(3));
    CAchievementHistory::Reset();
    EXPECT_FALSE(history->GetHasBeenEarnedByIndex(3));
}

}  // namespace
