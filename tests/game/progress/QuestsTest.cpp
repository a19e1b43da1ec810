// Quests and planets: finished and unlocked state from the current player's statistics, locked
// planets a game type may play, the planet of a level set, and the planet's older key.
#include <gtest/gtest.h>

#include "StatsTestSupport.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/MemFile.h"

namespace {

// The tests build level sets with AddSet, join them into a quest with AddQuest, and change the
// current player's records through Finish or directly. The quest is then asked again, because its
// answers follow from those records and from the present number of levels. In Finish the last
// argument is a level index, so 1 covers two levels, and a set with more levels would stay
// unfinished.
class Quests : public CStatsTest {
protected:
    // The current player completes the first two levels of the set.
    static void Finish(const char* set) { CInfo::SetRoundWasCompleted(0, 0, FindSet(set), 1); }
};

TEST_F(Quests, AQuestWithoutPlanetsIsCompleted)
{
    CQuest* quest = AddQuest("Empty", {});
    // With no planets there is none left unfinished, so zero finished out of zero counts as
    // complete.
    EXPECT_TRUE(quest->GetWasQuestCompleted());
    EXPECT_EQ(quest->GetNumberOfPlanetsFinsihed(), 0u);
    EXPECT_EQ(CQuest::Active(), quest);
}

TEST_F(Quests, APlanetUnlocksWhenEnoughPlanetsAreFinishedInAnyOrder)
{
    for (const char* set : {"Sets/A", "Sets/B", "Sets/C"})
        AddSet(set, 2);
    // The number beside each set is how many finished planets open that one: none for A, one for
    // B, two for C.
    CQuest* quest = AddQuest("Orbalith Quenzara", {{"Sets/A", 0}, {"Sets/B", 1}, {"Sets/C", 2}});
    EXPECT_TRUE(quest->GetIsPlanetUnlocked(0, quest->GetNumberOfPlanetsFinsihed()));
    EXPECT_FALSE(quest->GetIsPlanetUnlocked(1, quest->GetNumberOfPlanetsFinsihed()));

    Finish("Sets/B");  // out of order: any finished planet counts
    EXPECT_TRUE(quest->GetPlanet(1)->GetIsFinished());
    EXPECT_EQ(quest->GetNumberOfPlanetsFinsihed(), 1u);
    EXPECT_TRUE(quest->GetIsPlanetUnlocked(1, 1));
    EXPECT_FALSE(quest->GetIsPlanetUnlocked(2, 1));
    Finish("Sets/C");
    // B and C make two finished planets, which meets C's threshold. The quest still lacks A, so it
    // is not complete.
    EXPECT_TRUE(quest->GetIsPlanetUnlocked(2, quest->GetNumberOfPlanetsFinsihed()));
    EXPECT_FALSE(quest->GetWasQuestCompleted());
    Finish("Sets/A");
    EXPECT_TRUE(quest->GetWasQuestCompleted());

    // New levels in a finished set: its planet is open again.
    SetLevels("A", 3);
    // The player's count stays at two levels while the set now has three, so both the planet and
    // the quest lose their finished state.
    EXPECT_FALSE(quest->GetPlanet(0)->GetIsFinished());
    EXPECT_FALSE(quest->GetWasQuestCompleted());
}

TEST_F(Quests, AGameTypeThatAllowsLockedPlanetsPlaysTheFirstOnesOnly)
{
    for (const char* set : {"Sets/A", "Sets/B", "Sets/C"})
        AddSet(set, 1);
    // A threshold of 5 can't be reached with three planets, so each one is locked whatever the
    // player finishes.
    CQuest* quest = AddQuest("Locked", {{"Sets/A", 5}, {"Sets/B", 5}, {"Sets/C", 5}});
    quest->m_NumberOfPlayableLockedPlanets = 2;
    for (unsigned int position = 0; position < 3; ++position) {
        EXPECT_FALSE(quest->GetIsPlanetUnlocked(position, 0));
        EXPECT_FALSE(quest->GetIsPlanetPlayable(position, 0, false)) << position;
        // With the flag set, positions 0 and 1 fall under the limit of 2 and can be played
        // although locked; position 2 can't.
        EXPECT_EQ(quest->GetIsPlanetPlayable(position, 0, true), position < 2) << position;
    }
    // Position 3 is past the last planet and is refused even with the flag set.
    EXPECT_FALSE(quest->GetIsPlanetPlayable(3, 0, true));
}

TEST_F(Quests, TheFirstPlanetOfASetAnswersForIt)
{
    AddSet("Sets/A", 1);
    AddSet("Sets/B", 1);
    // Sets/A appears at positions 1 and 2, and B stands first, so a look-up that just returned the
    // first planet or the last match would fail.
    CQuest* quest = AddQuest("Twice", {{"Sets/B", 0}, {"Sets/A", 0}, {"Sets/A", 1}});
    EXPECT_EQ(quest->GetPlanetInfoFromRoundSetIndex(FindSet("Sets/A")), quest->GetPlanet(1));
    // Only two sets exist, so index 7 belongs to no planet and gives null.
    EXPECT_EQ(quest->GetPlanetInfoFromRoundSetIndex(7), nullptr);
    // The selected quest past the end of the list is its first.
    CInfo::SetSelectedQuestIndex(40);
    EXPECT_EQ(CQuest::Active(), quest);
}

TEST_F(Quests, APlanetWrittenWithTheOldKeyReadsItsDescription)
{
    // The spelling of the description key is the point of the test and must stay as it is.
    const std::string text = "CPlanetInfo\n{\n\tDisplay Name=Vessa Shallows\n\tDesciption=Shallow seas\n}\n";
    CObjectStream stream;
    auto* buffer = new CMemFileBuf();
    buffer->OpenReadOnly(text.data(), uint32_t(text.size()));
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    CPlanetInfo planet;
    ASSERT_TRUE(planet.ReadAscii(&stream));
    EXPECT_STREQ(planet.m_Description.GetEnglishString().GetCharPtr(), "Shallow seas");
    EXPECT_STREQ(planet.GetName().GetCharPtr(), "Vessa Shallows");
    // The text has no difficulty line, so 5 is the value a planet has when the key is absent.
    EXPECT_EQ(planet.m_Difficulty, 5u);
}

}  // namespace

namespace {

TEST_F(Quests, AQuestsSummaryAddsUpItsPlanetsAndTheRunningGame)
{
    AddSet("Sets/A", 2);
    AddSet("Sets/B", 3);
    AddQuest("Orbalith Quenzara", {{"Sets/A", 0}, {"Sets/B", 1}});
    CPlayerStats* player = Store()->GetCurrentPlayer();
    CPlayerStatsForRoundSet* a = player->GetStatsForRoundSet(FindSet("Sets/A"));
    CPlayerStatsForRoundSet* b = player->GetStatsForRoundSet(FindSet("Sets/B"));
    // Rings are numbered from 1 while levels count from 0. Three rings here and two in the other
    // set make the 5 expected below.
    for (unsigned int ring = 1; ring <= 3; ++ring)
        a->SetWasCoinFound(0, ring, true, 9);
    b->SetWasCoinFound(2, 1, true, 9);
    b->SetWasCoinFound(2, 5, true, 9);
    // The score takes the larger of best and last game for each set: 2000 for A and 1000 for B,
    // giving 3,000. Adding only the bests, or only the last games, would give 2,500.
    a->m_CareerBest.m_PointsScored = 1500;
    a->m_LastGamePlayed.m_PointsScored = 2000;
    b->m_CareerBest.m_PointsScored = 1000;
    b->m_LastGamePlayed.m_PointsScored = 500;
    a->m_CareerTotals.m_BricksDestroyed = 10;
    b->m_CareerTotals.m_BricksDestroyed = 20;
    a->m_CareerTotals.m_BallsLost = 1;
    a->m_CareerTotals.m_SecondsPlayed = 60.0f;
    b->m_CareerTotals.m_SecondsPlayed = 65.0f;
    // The running game is added to the career totals: 10 + 20 + 5 = 35 bricks, and 60 + 65 + 10 =
    // 135 seconds, shown as 00:02:15.
    Store()->GetCurrentGameStats()->m_BricksDestroyed = 5;
    Store()->GetCurrentGameStats()->m_SecondsPlayed = 10.0f;

    // The only quest covers both sets, so the two summaries must agree. The caller deletes each
    // one.
    for (CWinStats* summary : {CWinStats::CalculateQuestWinStats(0), CWinStats::CalculateRingMasterWinStats()}) {
        EXPECT_STREQ(summary->m_RingsFound.GetCharPtr(), "5");
        // Five rings for each of the 2 + 3 levels make 25, and 5 found of 25 is 20 percent.
        EXPECT_STREQ(summary->m_TotalRings.GetCharPtr(), "25");
        EXPECT_STREQ(summary->m_RingPercent.GetCharPtr(), "20");
        EXPECT_STREQ(summary->m_TournamentScore.GetCharPtr(), "3,000");
        EXPECT_STREQ(summary->m_BricksDestroyed.GetCharPtr(), "35");
        EXPECT_STREQ(summary->m_BallsLost.GetCharPtr(), "1");
        EXPECT_STREQ(summary->m_TotalTimePlayed.GetCharPtr(), "00:02:15");
        EXPECT_FALSE(summary->m_DateAwarded.IsEmpty());
        delete summary;
    }
}

}  // namespace
