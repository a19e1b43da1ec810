// "Stats.dat" from the user data folder (compressed or plain text, as a player may leave it):
// loaded by the statistics store, then used as the game uses it: the current player's records,
// rings and completed levels of every set, histories, tags and the catalog's directory; the
// store's text written again must read back whole.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "game/catalog/CatalogData.h"
#include "game/core/GameType.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/progress/Achievements.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "object/GeneralObjectArray.h"
#include "object/ObjectStream.h"
#include "runtime/FileTools.h"
#include "runtime/MemFile.h"

namespace {

// The lists a profile names items of: two level sets, two game types, an achievement.
void MakeLists()
{
    static bool s_Made = false;
    if (s_Made)
        return;
    s_Made = true;
    for (const char* set : {"Round Sets/Vessa Shallows", "Round Sets/Korrin Deep"}) {
        CRoundSetList::Instance()->AddObjectToList(nullptr, CJString(set));
        CRoundSetInfoCache::Instance()->AddOrUpdate(CJString(GetFileNameFromPathName(set)), 3);
    }
    // The product record names the default set, as the shipped one does.
    auto* product = new CProductInfo;
    product->ResetToDefault();
    product->m_DefaultLevelName = "Round Sets/Vessa Shallows";
    CGeneralObjectArray::Instance()->AddObjectToList(product, CJString("Product Info"));
    for (const char* name : {"Quest", "Competitive"}) {
        auto* type = new CGameType;
        type->ResetToDefault();
        CGameTypeArray::Instance()->AddObjectToList(type, CJString(name));
    }
    CAchievementArray::Instance()->AddObjectToList(new CAchievement, CJString("Brick Shooter"));
}

void UsePlayer(CPlayerStats* player)
{
    player->GetStatsForRoundSet(1)->GetWasSetCompleated();
    for (unsigned int i = 0; i < player->GetNumberOfRoundSetsWithStats(); ++i) {
        CPlayerStatsForRoundSet* set = player->GetStatsForRoundSetByOrder(i);
        player->GetStatsForRoundSetNamed(set->m_RoundSetName.GetCharPtr());
        set->GetTotalRingsFound();
        for (unsigned int round = 0; round < 8; ++round) {
            set->GetWasCoinFound(round, 3, 0);
            set->GetWasCoinFound(round, 5, 77);
            set->GetMostRingsFound(round);
        }
        set->SetWasCoinFound(2, 4, true, 91);
        set->SetRoundWasCompleted(set->m_NumberOfRoundsCompleted);
        set->GetWasSetCompleated();
        if (set->m_pSuspendedGame)
            set->m_pSuspendedGame->m_BallsLeft += 1;
    }
    player->GetStatsForQuest(0);
    CAchievementHistory::GetHistory(player)->GetHasBeenEarnedByIndex(0);
    CTutorialHistory::GetHistory(player)->AddToHistory(0);
}

}  // namespace

ORB_FUZZ_TARGET(stats_file)
{
    if (size > 0x100000)
        return 0;
    MakeLists();
    const std::string path = OrbFuzz::UserPath("Stats.dat");
    if (!OrbFuzz::WriteHostFile(path, data, size))
        return 0;
    {
        CStats stats;
        stats.Load();
        OrbFuzz::Require(stats.GetNumPlayers() > 0 && stats.m_CurrentPlayer < stats.GetNumPlayers(),
                         "a loaded store has a current profile");
        for (unsigned int i = 0; i < stats.GetNumPlayers(); ++i)
            UsePlayer(stats.GetPlayerStats(i));
        stats.GetCurrentPlayerStats();
        CArrayNonPOD<CJString> tags;
        GetCurrentPlayersTags(&stats, &tags);
        CCatalogWebResponse::URLDirectory(&stats);
        stats.m_CurrentGame.Add(&stats.m_AllPlayersBest);
        stats.m_AllPlayersBest.SetBest(&stats.m_CurrentGame);

        // What the store writes reads back whole.
        const std::string text = OrbFuzz::WriteObjectText(stats, false);
        CObjectStream stream;
        auto* buffer = new CMemFileBuf();
        buffer->OpenReadOnly(text.data(), uint32_t(text.size()));
        stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
        stream.SetDataIsFromOutside(true);
        CStats again;
        OrbFuzz::Require(again.ReadAscii(&stream) && !stream.GetLoadHasFailed(), "the written store reads back");
    }
    std::remove(path.c_str());
    std::remove(OrbFuzz::UserPath("Stats.dat.bad").c_str());
    return 0;
}

ORB_FUZZ_SEEDS(stats_file)
{
    MakeLists();
    const std::string path = OrbFuzz::UserPath("Stats.dat");
    std::remove(path.c_str());
    CStats stats;
    stats.Load();
    CPlayerStats* player = stats.GetCurrentPlayer();
    player->m_Name = "Seed";
    player->m_ExperiencePoints = 42;
    CPlayerStatsForRoundSet* set = player->GetStatsForRoundSet(0);
    set->SetWasCoinFound(3, 2, true, 77);
    set->SetRoundWasCompleted(1);
    set->m_pSuspendedGame = new CSuspendedGameStats;
    set->m_pSuspendedGame->ResetToDefault();
    set->m_pSuspendedGame->m_BallsLeft = 3;
    CRatingData::OfSet(set)->SetTags(CJString("fast;kids"));
    player->GetStatsForQuest(0)->m_NumLivesLeft = 2;
    CTutorialHistory::GetHistory(player)->AddToHistory(0);
    CAchievementWorkVariables::GetWorkVariablesForPlayer(player)->m_PowerupsCaught = 7;
    auto* second = new CPlayerStats;
    second->ResetToDefault();
    second->m_Name = "Second";
    stats.AddPlayer(second);
    CCatalogWebResponse::URLDirectory(&stats)->m_RateURL = "http://127.0.0.1/rate";
    // The compressed file as the store saves it, and the same store as plain text.
    stats.Save();
    seeds.push_back(OrbFuzz::ReadHostFile(path));
    seeds.push_back(OrbFuzz::WriteObjectText(stats, false));
    std::remove(path.c_str());
    // A new player's store.
    CStats fresh;
    fresh.Load();
    seeds.push_back(OrbFuzz::WriteObjectText(fresh, false));
}
