// The end of a level, a planet and a quest: the texts of the completed-planet and completed-game
// screens (the set's numbers, the quest message, the next quest's announcement, the ring hunt's
// reminder, the win statistics), the date they show, the beginning of the experience display
// and its count on the command queue.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "FakePlayfield.h"
#include "FrontEndRecords.h"
#include "StatsTestSupport.h"
#include "game/core/CommandQueue.h"
#include "game/core/ExperiencePoints.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"

namespace {

class QuestEnd : public CStatsTest {
protected:
    void SetUp() override
    {
        CStatsTest::SetUp();
        AddAwardedAchievements();
        CCommandQueue::Instance()->ExecuteAllNow();
        FrameOverlayOptionsList.GetNumItems();
        FrameOverlayOptionsList.RemoveAll();
        // The set list keeps names sorted: indexes are read once every set is in.
        AddLoadedSet("Round Sets/Vessa Shallows", 3);
        AddLoadedSet("Round Sets/Korrin Deep", 3);
        AddLoadedSet("Round Sets/Elsewhere", 2);
        m_First = CRoundSetList::Instance()->Find("Round Sets/Vessa Shallows");
        m_Second = CRoundSetList::Instance()->Find("Round Sets/Korrin Deep");
        m_pQuest = AddQuest("Orbalith Quenzara", {{"Round Sets/Vessa Shallows", 0}, {"Round Sets/Korrin Deep", 1}});
        for (unsigned int i = 0; i < 2; ++i) {
            m_pQuest->m_Planets[i]->m_DisplayName.GetEnglishString() = i == 0 ? "Vessa Shallows" : "Korrin Deep";
            m_pQuest->m_Planets[i]->m_DisplayName.EnglishChanged_FixLocal();
        }
        m_pQuest->m_Planets[0]->m_MediumPlanetImage = 11;
        m_pQuest->m_Planets[0]->m_LargePlanetImage = 12;
        CInfo::SetSelectedRoundsetIndex(m_First);
        m_pRanks = AddRanks({0, 10, 25});
        ASSERT_EQ(CPlayfield::Instance(), &m_Playfield);
    }
    void TearDown() override
    {
        CCommandQueue::Instance()->ExecuteAllNow();
        FrameOverlayOptionsList.RemoveAll();
        CStatsTest::TearDown();
    }

    // The texts a slide showed for the probe.
    std::string ShownText() const { return m_Services.m_SlideTexts.empty() ? "" : m_Services.m_SlideTexts.back(); }
    static std::string Planet(const char* text)
    {
        CTextSubstitutionList list;
        CPlayfield::Instance()->FillTextSubstitutionListForCompletedPlanetScreen(&list);
        return list.ApplyToString(CJString(text)).GetCharPtr();
    }
    // Every round of the set completed with all its rings.
    static void FinishWithAllRings(unsigned int set)
    {
        for (unsigned int round = 0; round < 3; ++round) {
            CInfo::SetRoundWasCompleted(0, 0, set, round);
            CPlayerStatsForRoundSet* record = Store()->GetCurrentPlayer()->GetStatsForRoundSet(set);
            for (unsigned int ring = 1; ring <= 5; ++ring)
                record->SetWasCoinFound(round, ring, true, 0);
        }
    }

    CPlayfield m_Playfield;
    CFakePlayfieldServices m_Services;
    unsigned int m_First = 0, m_Second = 0;
    CQuest* m_pQuest = nullptr;
    CRanks* m_pRanks = nullptr;
};

TEST_F(QuestEnd, ThePlanetScreenShowsTheSetsNumbersWithItsPlanetAndTune)
{
    CPlayerStatsForRoundSet* set = Store()->GetCurrentPlayerStats();
    set->m_LastGamePlayed.m_PointsScored = 1200;
    set->m_LastGamePlayed.m_NumLivesLeft = 3;
    set->m_LastGamePlayed.m_BricksDestroyed = 87;
    set->m_LastGamePlayed.m_BallsLost = 2;
    set->m_LastGamePlayed.m_SecondsPlayed = 754.0f;
    set->m_CareerBest.m_PointsScored = 1500;
    set->m_CareerBest.m_SecondsPlayed = 3725.0f;
    set->m_CareerTotals.m_PointsScored = 9000;
    set->m_CareerTotals.m_GamesFinished = 4;
    CGameStats* game = Store()->GetCurrentGameStats();
    game->m_PointsScored = 1200;
    game->m_SecondsPlayed = 800.0f;
    game->m_LevelOfDifficulty = 3;
    for (unsigned int ring = 1; ring <= 5; ++ring)
        CInfo::SetWasCoinFound(0, ring, true, 0);
    CInfo::SetWasCoinFound(2, 1, true, 0);
    CInfo::SetWasCoinFound(2, 4, true, 0);
    Store()->GetCurrentPlayer()->m_Name = "Tess";

    struct Case {
        const char* token;
        std::string value;
    };
    const Case cases[] = {
        {"%s[playerName]", "Tess"},
        {"%s[planetName]", "Vessa Shallows"},
        {"%s[score]", "1200"},
        {"%s[bestScore]", "1500"},
        {"%s[NumLivesLeft]", "3"},
        {"%s[Rings]", "7"},
        {"%s[TotalRings]", "15"},
        {"%s[PercentGoldRingsFound]", std::to_string(ConvertFractionToPercentWithSpecialRounding(7.0f, 15.0f))},
        {"%s[careerScore]", "10200"},
        {"%s[bricksDestroyed]", "87"},
        {"%s[ballsLost]", "2"},
        {"%s[longestGame]", "01:02:05"},
        {"%s[totalGames]", "5"},
        {"%s[timePlayed]", "00:12:34"},
        {"%s[difficulty]", CStats::GetDifficultyName(3).GetCharPtr()},
        {"%s[showCompletingQuestMessage]", "1"},
        {"%S[SCORE]", "1200"},  // tokens are matched without regard to case
    };
    for (const Case& c : cases)
        EXPECT_EQ(Planet(c.token), c.value) << c.token;
    // A first level that says it holds no rings has none to find.
    CRoundSet* played = CRoundSetList::Instance()->GetObject(m_First);
    played->GetRound(0)->m_Note1 = "No Rings here: the ship learns to fly";
    EXPECT_EQ(Planet("%s[TotalRings]"), "10");
    played->GetRound(0)->m_Note1 = "";
    // Ten seconds more in this game than the best: the longest game is this one.
    game->m_SecondsPlayed = 3735.0f;
    EXPECT_EQ(Planet("%s[longestGame]"), "01:02:15");

    // The screen: its tune, the large picture of the selected set's planet, the texts.
    auto* layout = new CFrameOverlayOptions;
    auto* planet = new CFrameOverlaySequenceOverlay;
    planet->m_ID = "planetID";
    AppendToItemArray(layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays, planet);
    FrameOverlayOptionsList.AddObjectToList(layout, CJString("Completed Planet"));
    m_Services.m_SlideProbe = "%s[Rings] of %s[TotalRings]";
    m_Playfield.ShowCompletedPlanetScreen(true);
    EXPECT_EQ(m_Services.m_Audio, std::vector<std::string>{"Completed Planet"});
    EXPECT_TRUE(m_Services.Called("Slide Completed Planet"));
    EXPECT_EQ(ShownText(), "7 of 15");
    EXPECT_EQ(planet->m_Sequence, 12u);
    // Another set, of no planet: no picture; and no tune when not asked for.
    CInfo::SetSelectedRoundsetIndex(CRoundSetList::Instance()->Find("Round Sets/Elsewhere"));
    m_Playfield.ShowCompletedPlanetScreen(false);
    EXPECT_EQ(planet->m_Sequence, 0u);
    EXPECT_EQ(m_Services.m_Audio.size(), 1u);
}

TEST_F(QuestEnd, TheQuestMessageShowsUntilEveryPlanetIsFinished)
{
    FinishWithAllRings(m_First);
    EXPECT_EQ(Planet("%s[showCompletingQuestMessage]"), "1");
    FinishWithAllRings(m_Second);
    EXPECT_EQ(Planet("%s[showCompletingQuestMessage]"), "0");
    EXPECT_EQ(Planet("%s[PercentGoldRingsFound]"), "100");
}

TEST_F(QuestEnd, TheGameScreenAnnouncesTheNextQuestOnlyWhenAskedAndAsksForTheMissingRings)
{
    const unsigned int quest = CQuestArray::Instance().Find("Orbalith Quenzara");
    FinishWithAllRings(m_First);
    CInfo::SetRoundWasCompleted(0, 0, m_Second, 0);
    CInfo::SetRoundWasCompleted(0, 0, m_Second, 1);
    CInfo::SetRoundWasCompleted(0, 0, m_Second, 2);
    Store()->GetCurrentPlayer()->m_Name = "Tess";
    m_Services.m_SlideProbe = "%s[playerName]|%s[NowPlayDelta]|%s[RingsFound]/%s[TotalRings]|%s[NeedMoreRings]";
    EXPECT_FALSE(CAchievementHistory::GetHasBeenEarnedByFileName("World Cup"));

    m_Playfield.ShowCompletedGameScreen(true, quest, true);
    EXPECT_TRUE(m_Services.Called("Slide Completed Game kept"));
    // The completed standard quest earns its cup, silently: the only sound is the screen's tune.
    EXPECT_TRUE(CAchievementHistory::GetHasBeenEarnedByFileName("World Cup"));
    EXPECT_FALSE(CAchievementHistory::GetHasBeenEarnedByFileName("Delta Cup"));
    EXPECT_EQ(m_Playfield.m_AchievementsEarnedThisRound.GetCount(), 0u);
    EXPECT_EQ(m_Services.m_Audio, std::vector<std::string>{"Completed Game.wav"});
    EXPECT_EQ(ShownText(),
              "Tess|Now play the unlocked Delta Quadrant or the Other Galactic Adventures section!|15/30| However, a "
              "true Orbalith master leaves no ring uncollected. Only when you have collected them all will you claim "
              "the title of RING MASTER!");
    // The recalculated statistics are the player's now.
    EXPECT_STREQ(Store()->GetCurrentPlayer()->m_StandardQuestWinStats.m_RingsFound.GetCharPtr(), "15");

    // Every ring collected: nothing more asked; no announcement, no tune; the stored statistics
    // are shown as they are when not recalculated.
    FinishWithAllRings(m_Second);
    m_Playfield.ShowCompletedGameScreen(false, quest, false);
    EXPECT_EQ(ShownText(), "Tess||15/30|");
    EXPECT_EQ(m_Services.m_Audio.size(), 1u);

    // A quest without a screen of its own shows nothing.
    AddQuest("Side Trip", {});
    m_Playfield.ShowCompletedGameScreen(true, CQuestArray::Instance().Find("Side Trip"), true);
    EXPECT_EQ(m_Services.m_SlideTexts.size(), 2u);
}

TEST_F(QuestEnd, TheDateIsWrittenOutInEnglish)
{
    const std::string date = CPlayfield::GetCurrentDateLongString().GetCharPtr();
    EXPECT_TRUE(std::regex_match(date, std::regex("(January|February|March|April|May|June|July|August|September|"
                                                  "October|November|December) [0-3][0-9], [0-9]{4}")))
        << date;
    // The win statistics are dated the same way.
    CWinStats* win = CWinStats::CalculateQuestWinStats(0);
    EXPECT_EQ(win->m_DateAwarded.GetCharPtr(), date);
    delete win;
}

TEST_F(QuestEnd, TheDisplayBeginsBehindAFadeAndEndsAtOnceWithoutARankScreen)
{
    auto* record = new CExperiencePointsForLevel;
    record->m_RoundCompleted = true;
    record->m_RingsCollected = 3;
    CInfo::AddToExperiencePoints(3);  // credited as the rings were collected
    record->CalculateXpForThisPlay();
    m_Playfield.m_pExperienceOnDisplay = record;
    m_Services.m_RefuseWindows = true;  // no window tree to hold a rank screen
    record->StartCountdownToBeginDisplay();
    record->Update(0.05f);

    EXPECT_TRUE(m_Services.Called("FadeDown 0.250000 5.000000 1"));
    EXPECT_TRUE(m_Services.Called("FadeUp 0.250000 0.000000 0"));
    EXPECT_TRUE(Exists(StatsPath()));
    EXPECT_TRUE(CCommandQueue::Instance()->GetHasCommandsPending());  // the count, queued
    // No rank screen opens: the display is over, with the whole total credited.
    EXPECT_EQ(m_Playfield.m_pExperienceOnDisplay, nullptr);
    EXPECT_EQ(CInfo::GetExperiencePoints(), 8u);
    // The count finds no display and stops.
    CCommandQueue::Instance()->Update(10.0f);
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
    EXPECT_EQ(CInfo::GetExperiencePoints(), 8u);
}

TEST_F(QuestEnd, TheCountAwardsOnePointAtEachStepUntilTheTotal)
{
    m_pRanks->m_TimeBetweenPointsCounted = 0.5f;
    auto* record = new CExperiencePointsForLevel;
    record->m_RoundCompleted = true;
    record->m_RingsCollected = 2;
    record->CalculateXpForThisPlay();  // 2 rings + 5 for completing
    record->m_RingsTakenBack = true;
    m_Playfield.m_pExperienceOnDisplay = record;

    TryToVisualyAwardOneOfTheEarnedXp();
    EXPECT_EQ(record->m_AwardedSoFar, 1u);
    EXPECT_EQ(CInfo::GetExperiencePoints(), 1u);
    CCommandQueue* queue = CCommandQueue::Instance();
    queue->Update(0.4f);
    EXPECT_EQ(record->m_AwardedSoFar, 1u);
    queue->Update(0.1f);
    EXPECT_EQ(record->m_AwardedSoFar, 2u);
    for (int step = 0; step < 10; ++step)
        queue->Update(0.5f);
    EXPECT_EQ(record->m_AwardedSoFar, 7u);
    EXPECT_EQ(CInfo::GetExperiencePoints(), 7u);
    EXPECT_FALSE(queue->GetHasCommandsPending());  // nothing left: the count stopped
    m_Playfield.CloseRankScreen();
    EXPECT_EQ(CInfo::GetExperiencePoints(), 7u);
}

}  // namespace
