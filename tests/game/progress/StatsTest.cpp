// The statistics records: profiles added and deleted, gold rings under level checksums,
// completed rounds, level-set records kept in name order, finished games added up, the
// current-player shortcuts; over fakes of the lists and summaries of the areas above.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatsTestSupport.h"

namespace {

// Profile and record rules are tested on local objects, while tests that involve level sets or the
// running game go through Store(), the same store the CInfo shortcuts read and write. Level lists
// may change under existing records, so several tests alter a set and then ask its record again.
// The helpers here build a store whose one-letter profile names make its order readable as a
// single string.
class Stats : public CStatsTest {
protected:
    // The record is allocated here and not deleted, so the caller has to pass it on, as
    // ThreeProfiles does to AddPlayer.
    static CPlayerStats* NewPlayer(const char* name)
    {
        auto* player = new CPlayerStats;
        player->ResetToDefault();
        player->m_Name = name;
        return player;
    }
    // The store holding profiles "A", "B", "C" with the given one current.
    static void ThreeProfiles(CStats& stats, unsigned int current)
    {
        // Loading comes first because it supplies the one profile that is renamed to "A" and that
        // later ones are inserted before.
        stats.Load();
        stats.GetCurrentPlayer()->m_Name = "A";
        stats.AddPlayer(NewPlayer("B"));  // before the last: B, A
        stats.AddPlayer(NewPlayer("C"));  // B, C, A
        // The selection has to come last, since each AddPlayer call makes the new profile current.
        stats.SelectCurrentPlayer(current);
    }
    static std::string Names(const CStats& stats)
    {
        std::string names;
        for (unsigned int i = 0; i < stats.GetNumPlayers(); ++i)
            names += stats.GetPlayerStats(i)->m_Name.GetCharPtr();
        return names;
    }
};

TEST_F(Stats, ANewProfileGoesBeforeTheLastAndBecomesCurrent)
{
    CStats stats;
    ThreeProfiles(stats, 0);
    EXPECT_EQ(Names(stats), "BCA");
    stats.AddPlayer(NewPlayer("D"));
    EXPECT_EQ(Names(stats), "BCDA");
    // D lands at index 2, just before A, and the selection moves there from index 0.
    EXPECT_EQ(stats.m_CurrentPlayer, 2u);
    EXPECT_STREQ(stats.GetCurrentPlayer()->m_Name.GetCharPtr(), "D");
}

TEST_F(Stats, DeletingAProfileKeepsTheSameProfileCurrent)
{
    struct Case {
        unsigned int current, deleted;
        const char* left;
        unsigned int currentAfter;
    };
    // The list starts as B, C, A. Deleting B while C is current moves C from 1 to 0, and deleting
    // A leaves C at 1. Deleting C itself hands the selection to B, the profile before it.
    for (const Case& c : {Case{1, 0, "CA", 0}, Case{1, 1, "BA", 0}, Case{1, 2, "BC", 1}, Case{2, 0, "CA", 1}}) {
        CStats stats;
        ThreeProfiles(stats, c.current);
        // The name is copied before the deletion, so the comparison doesn't depend on a record
        // that may be gone.
        const std::string currentName = stats.GetCurrentPlayer()->m_Name.GetCharPtr();
        EXPECT_TRUE(stats.DeletePlayerStats(c.deleted));
        EXPECT_EQ(Names(stats), c.left) << "deleting " << c.deleted;
        EXPECT_EQ(stats.m_CurrentPlayer, c.currentAfter) << "deleting " << c.deleted;
        // When the current profile is the one deleted, a different profile must become current, so
        // the names can't be compared.
        if (c.deleted != c.current) {
            EXPECT_EQ(stats.GetCurrentPlayer()->m_Name.GetCharPtr(), currentName);
        }
    }
    // The last profile stays.
    CStats single;
    single.Load();
    EXPECT_FALSE(single.DeletePlayerStats(0));
    // An index past the end is refused as well, and the count stays at one.
    EXPECT_FALSE(single.DeletePlayerStats(5));
    EXPECT_EQ(single.GetNumPlayers(), 1u);
}

TEST_F(Stats, RingsAreForgottenWhenTheLevelsChecksumChanges)
{
    CPlayerStatsForRoundSet set;
    set.ResetToDefault();
    // Writing to level 3 grows both arrays to four entries, with zeros for the levels before it.
    // Ring 2 is stored as bit 2, so the word becomes 1 << 2 = 4.
    set.SetWasCoinFound(3, 2, true, 77);
    ASSERT_EQ(set.m_NumCRCForRoundWhenRingFound, 4u);
    ASSERT_EQ(set.m_NumWhichRingsFoundPerRound, 4u);
    EXPECT_EQ(std::vector<unsigned int>(set.m_CRCForRoundWhenRingFound, set.m_CRCForRoundWhenRingFound + 4),
              (std::vector<unsigned int>{0, 0, 0, 77}));
    EXPECT_EQ(std::vector<unsigned int>(set.m_WhichRingsFoundPerRound, set.m_WhichRingsFoundPerRound + 4),
              (std::vector<unsigned int>{0, 0, 0, 4}));
    EXPECT_TRUE(set.GetWasCoinFound(3, 2, 77));
    // The ring was found under checksum 77, so asking with 91 says no, although the bit is still
    // stored.
    EXPECT_FALSE(set.GetWasCoinFound(3, 2, 91));
    EXPECT_FALSE(set.GetWasCoinFound(9, 2, 0));  // beyond the words: not found

    // Storing under a new checksum first drops the level's old rings: the word becomes 1 << 5 =
    // 32, not 4 + 32 = 36.
    set.SetWasCoinFound(3, 5, true, 91);
    EXPECT_EQ(set.m_WhichRingsFoundPerRound[3], 32u);
    EXPECT_TRUE(set.GetWasCoinFound(3, 5, 0));  // 0: any checksum
    EXPECT_FALSE(set.GetWasCoinFound(3, 5, 77));
    // Ring 2 is really gone, not just hidden by the checksum, since 0 would match any.
    EXPECT_FALSE(set.GetWasCoinFound(3, 2, 0));
    set.SetWasCoinFound(3, 5, false, 91);
    EXPECT_EQ(set.m_WhichRingsFoundPerRound[3], 0u);

    for (unsigned int ring = 1; ring <= 5; ++ring)
        set.SetWasCoinFound(1, ring, true, 5);
    set.SetWasCoinFound(0, 4, true, 5);
    EXPECT_TRUE(set.GetFoundAllRings(1));
    EXPECT_EQ(set.GetMostRingsFound(0), 1u);
    // Five rings on level 1 and one on level 0 make six; level 3 was cleared above and adds none.
    EXPECT_EQ(set.GetTotalRingsFound(), 6u);
}

TEST_F(Stats, CompletedRoundsOnlyGrow)
{
    CPlayerStatsForRoundSet set;
    set.ResetToDefault();
    set.m_NumberOfRoundsCompleted = 5;
    // Completing level index 2 means a count of 3, which must not lower the 5 already reached.
    // From 0 the same call raises the count to 3.
    set.SetRoundWasCompleted(2);
    EXPECT_EQ(set.m_NumberOfRoundsCompleted, 5u);
    set.m_NumberOfRoundsCompleted = 0;
    set.SetRoundWasCompleted(2);
    EXPECT_EQ(set.m_NumberOfRoundsCompleted, 3u);
    EXPECT_TRUE(set.GetWasRoundCompleted(2));
    EXPECT_FALSE(set.GetWasRoundCompleted(3));

    // A set is finished while the count covers its levels; a set that grew is not.
    const unsigned int index = AddSet("Round Sets/Korrin Deep", 3);
    // The record carries the set's name without its folder, and the match ignores case.
    set.m_RoundSetName = "korrin deep";
    EXPECT_TRUE(set.GetWasSetCompleated());
    SetLevels("Korrin Deep", 4);
    EXPECT_FALSE(set.GetWasSetCompleated());
    set.m_RoundSetName = "Elsewhere";
    // A name that matches no listed set can't be finished, whatever the count says.
    EXPECT_FALSE(set.GetWasSetCompleated());
    set.m_RoundSetName = "Korrin Deep";
    set.m_NumberOfRoundsCompleted = 0;
    SetLevels("Korrin Deep", 0);
    // Zero completed levels would cover a set of zero levels, but an empty set is still not
    // finished.
    EXPECT_FALSE(set.GetWasSetCompleated());
    (void)index;
}

TEST_F(Stats, SetRecordsAreKeptInNameOrderAndFoundInAnyCase)
{
    // The set that sorts last is added first, so its record must make way when the other one is
    // created.
    const unsigned int later = AddSet("Sets/zebra run", 2);
    CPlayerStats* player = Store()->GetCurrentPlayer();
    // Asking by index creates the record. The 1 stored in it marks it, so later look-ups can prove
    // they reached this record and not a fresh one.
    player->GetStatsForRoundSet(later)->m_LastSelectedStartingRound = 1;
    const unsigned int earlier = AddSet("Sets/Apple Pass", 2);
    CPlayerStatsForRoundSet* apple = player->GetStatsForRoundSet(earlier);
    ASSERT_EQ(player->GetNumberOfRoundSetsWithStats(), 2u);
    EXPECT_EQ(player->GetStatsForRoundSetByOrder(0), apple);
    EXPECT_STREQ(apple->m_RoundSetName.GetCharPtr(), "Apple Pass");
    EXPECT_EQ(player->GetStatsForRoundSetNamed("APPLE PASS"), apple);
    EXPECT_EQ(Store()->GetCurrentPlayerStatsForRoundsetNamed("ZEBRA RUN")->m_LastSelectedStartingRound, 1u);
    EXPECT_EQ(Store()->GetCurrentPlayerStatsForRoundsetNamed("Mango"), nullptr);
    EXPECT_EQ(player->GetNumberOfRoundSetsWithStats(), 2u);  // never made by a look-up by name
    // Asking again finds the record, whatever the set's index now is.
    EXPECT_EQ(player->GetStatsForRoundSet(FindSet("Sets/zebra run"))->m_LastSelectedStartingRound, 1u);
    EXPECT_EQ(player->GetNumberOfRoundSetsWithStats(), 2u);
}

TEST_F(Stats, FinishedGamesAreAddedUpAndTheirBestsKept)
{
    CGameStats total, best, game;
    for (CGameStats* record : {&total, &best, &game})
        record->ResetToDefault();
    // Each counter gets its own offset from the base, so a value copied from the wrong field is
    // likely to show up as a wrong number. The totals and bests start from 100 and the finished
    // game from 0.
    auto fill = [](CGameStats& r, unsigned int base) {
        r.m_StartingRoundNumber = base + 1;
        r.m_EndingRoundNumber = base + 2;
        r.m_BricksDestroyed = base + 3;
        r.m_CoinsCollected = base + 4;
        r.m_NumLivesLeft = base + 5;
        r.m_BallsLost = base + 6;
        r.m_PointsScored = base + 7;
        r.m_GoldRingsCollectedThisLevelThisTime = base + 8;
        r.m_MultiPlayerPointsScored[1] = base + 9;
        r.m_SecondsPlayed = float(base) + 10.5f;
        r.m_StartTime = base + 11;
        r.m_EndTime = base + 12;
        r.m_LevelOfDifficulty = base + 3;
        r.m_GamesFinished = 1;
    };
    fill(total, 100);
    fill(best, 100);
    fill(game, 0);
    game.m_UsedCheat = true;
    // This is the one counter where the game beats the best so far, 500 against 106, so SetBest
    // has something to replace.
    game.m_BallsLost = 500;
    total.Add(&game);
    best.SetBest(&game);

    struct Row {
        const char* field;
        // A pointer to member lets one loop check the same field in both records.
        unsigned int CGameStats::*member;
        unsigned int added, best;
    };
    // Add sums bricks, coins, lost balls and points, as in 103 + 3 = 106. Ending round, lives and
    // rings stay at the larger value: 102, where a sum would give 104. The starting round becomes
    // 0 in both records, while difficulty becomes 0 only in the totals. Finished games are counted
    // in both, 1 + 1 = 2, even in the bests.
    const Row rows[] = {
        {"Starting Round Number", &CGameStats::m_StartingRoundNumber, 0, 0},
        {"Ending Round Number", &CGameStats::m_EndingRoundNumber, 102, 102},
        {"Bricks Destroyed", &CGameStats::m_BricksDestroyed, 106, 103},
        {"Coins Collected", &CGameStats::m_CoinsCollected, 108, 104},
        {"Num Lives Left", &CGameStats::m_NumLivesLeft, 105, 105},
        {"Balls Lost", &CGameStats::m_BallsLost, 606, 500},
        {"Points Scored", &CGameStats::m_PointsScored, 114, 107},
        {"Gold Rings Collected This Level This Time", &CGameStats::m_GoldRingsCollectedThisLevelThisTime, 108, 108},
        {"Level Of Difficulty", &CGameStats::m_LevelOfDifficulty, 0, 103},
        {"Games Finished", &CGameStats::m_GamesFinished, 2, 2},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(total.*row.member, row.added) << "Add: " << row.field;
        EXPECT_EQ(best.*row.member, row.best) << "SetBest: " << row.field;
    }
    // 110.5 + 10.5 is exact in a float, so plain equality is enough.
    EXPECT_EQ(total.m_SecondsPlayed, 121.0f);
    EXPECT_EQ(best.m_SecondsPlayed, 110.5f);
    // One game with a cheat marks both the totals and the bests.
    EXPECT_TRUE(total.m_UsedCheat);
    EXPECT_TRUE(best.m_UsedCheat);
    EXPECT_EQ(total.m_MultiPlayerPointsScored[1], 109u);  // unchanged
    // Start and end times keep the record's own values; the game's 11 and 12 are not taken over.
    EXPECT_EQ(best.m_StartTime, 111);
    EXPECT_EQ(total.m_EndTime, 112);
}

TEST_F(Stats, AClosedGameCountsIntoTheSetAndEverybodysRecordsAndIsSaved)
{
    AddSet("Round Sets/Vessa Shallows", 3);
    CStats* stats = Store();
    stats->BeginNewGame();
    stats->GetCurrentGameStats()->m_PointsScored = 250;
    stats->GetCurrentGameStats()->m_BallsLost = 3;
    // Closing the game must come before the checks below: it counts the game as finished, adds it
    // to the set's and all players' records, and writes the file.
    EXPECT_TRUE(stats->CloseCurrentGameStats());
    EXPECT_EQ(stats->GetCurrentGameStats()->m_GamesFinished, 1u);
    CPlayerStatsForRoundSet* set = stats->GetCurrentPlayerStats();
    EXPECT_STREQ(set->m_RoundSetName.GetCharPtr(), "Vessa Shallows");
    EXPECT_EQ(set->m_CareerTotals.m_PointsScored, 250u);
    // The best keeps the larger number for lost balls too, so 3 replaces 0.
    EXPECT_EQ(set->m_CareerBest.m_BallsLost, 3u);
    EXPECT_EQ(stats->m_AllPlayersTotals.m_GamesFinished, 1u);
    EXPECT_EQ(stats->m_AllPlayersBest.m_PointsScored, 250u);
    EXPECT_TRUE(Exists(StatsPath()));

    stats->BeginNewGame();
    // Beginning again clears the running game, while the set's records keep what was added.
    EXPECT_EQ(stats->GetCurrentGameStats()->m_PointsScored, 0u);
    stats->GetCurrentGameStats()->m_CoinsCollected = 4;
    // This copies the running game into the set's last-game record without closing it first.
    stats->SetLastGamePlayedToCurrentGameStats();
    EXPECT_EQ(set->m_LastGamePlayed.m_CoinsCollected, 4u);
}

TEST_F(Stats, TheShortcutsReachTheCurrentPlayersRecords)
{
    const unsigned int korrin = AddSet("Round Sets/Korrin Deep", 3);
    EXPECT_EQ(CInfo::GetSelectedRoundsetIndex(), 0u);  // no default named: the first set
    EXPECT_TRUE(Store()->GetCurrentPlayer()->m_ARoundSetHasBeenSelected);

    // A set never opened: its record is made and it says no.
    EXPECT_EQ(Store()->GetCurrentPlayer()->GetNumberOfRoundSetsWithStats(), 0u);
    EXPECT_FALSE(CInfo::GetWasRoundCompleted(0));
    EXPECT_EQ(Store()->GetCurrentPlayer()->GetNumberOfRoundSetsWithStats(), 1u);

    // The short form works on the selected set. Level index 1 gives a count of 2, which also makes
    // index 1 itself complete.
    CInfo::SetRoundWasCompleted(1);
    EXPECT_TRUE(CInfo::GetWasRoundCompleted(1));
    EXPECT_EQ(CInfo::GetNumberOfRoundsCompleted(0, 0, korrin), 2u);
    CInfo::SetRoundWasCompleted(0, 0, korrin, 2);
    // The first two arguments make no difference: 9, 9 reaches the same record that 0, 0 wrote,
    // now with a count of 3.
    EXPECT_EQ(CInfo::GetNumberOfRoundsCompleted(9, 9, korrin), 3u);

    CInfo::SetWasCoinFound(0, 1, true, 10);
    CInfo::SetWasCoinFound(0, 2, true, 10);
    EXPECT_TRUE(CInfo::GetWasCoinFound(0, 2, 10));
    // Counted under any checksum, even one the level no longer has.
    EXPECT_EQ(CInfo::GetNumberCoinFoundOnLevel(0), 2u);

    CInfo::SetLastSelectedLevelIndex(2);
    EXPECT_EQ(CInfo::GetLastSelectedLevelIndex(), 2u);
    CInfo::SetLevelOfDifficulty(4);
    EXPECT_EQ(CInfo::GetLevelOfDifficulty(), 4u);
    CInfo::AddToExperiencePoints(7);
    CInfo::AddToExperiencePoints(-3);
    EXPECT_EQ(CInfo::GetExperiencePoints(), 4u);
    CInfo::AddToExperiencePoints(-10);  // never below nothing
    EXPECT_EQ(CInfo::GetExperiencePoints(), 0u);
    Store()->GetCurrentPlayer()->m_Name = "Pia";
    EXPECT_STREQ(CInfo::GetPlayerName().GetCharPtr(), "Pia");
    // No quest exists here, yet the index is kept as given. A bad index is dealt with when the
    // active quest is looked up, not when it is stored.
    CInfo::SetSelectedQuestIndex(3);
    EXPECT_EQ(CInfo::GetSelectedQuestIndex(), 3u);
    // The first argument is the one read back, and it is stored without a range check although
    // only one set exists.
    CInfo::SetSelectedRoundsetIndex(5, 9);
    EXPECT_EQ(CInfo::GetSelectedRoundsetIndex(), 5u);
}

TEST_F(Stats, DifficultyNamesCallNormalMedium)
{
    // The array index is the difficulty. Value 5 lies past "Insane" and falls back to "Medium",
    // the same name as value 2.
    const char* names[] = {"Kids", "Easy", "Medium", "Hard", "Insane", "Medium"};
    for (unsigned int d = 0; d < 6; ++d)
        EXPECT_STREQ(CStats::GetDifficultyName(d).GetCharPtr(), names[d]) << d;
}

}  // namespace
