// Ranks and experience points: the rank held at a number of points, the points one play of a
// level earns, the count that ends at once until the rank screen exists, points never lost to a
// record destroyed early, the ring tokens of the count, and the ships and balls ranks unlock.
#include <gtest/gtest.h>

#include "RecordingFrame.h"
#include "StatsTestSupport.h"
#include "game/core/Playfield.h"
#include "game/core/ExperiencePoints.h"
#include "layout/TextSubstitution.h"

namespace {

class Ranks : public CStatsTest {
protected:
    void SetUp() override
    {
        CStatsTest::SetUp();
        m_pRanks = AddRanks({0, 10, 25});
        AddLoadedSet("Round Sets/Vessa Shallows", 3);
    }

    // One play of round 0: rings collected (each credited at once, as the ring bricks do), the
    // round completed and all five rings taken or not.
    static void Play(CExperiencePointsForLevel& record, unsigned int rings, bool completed)
    {
        record.Zero();
        record.SetPreviousTimeData(0);
        for (unsigned int ring = 1; ring <= rings; ++ring) {
            ++record.m_RingsCollected;
            CInfo::AddToExperiencePoints(1);
            CInfo::SetWasCoinFound(0, ring, true, 0);
        }
        record.m_AllRingsThisPlay = rings == 5;
        record.m_RoundCompleted = completed;
        if (completed)
            record.CalculateXpForThisPlay();
    }

    static std::string Token(const CExperiencePointsForLevel& record, const char* token)
    {
        CTextSubstitutionList list;
        record.AddXpAndRankStatsToSubstitutionList(&list);
        return list.ApplyToString(CJString(token)).GetCharPtr();
    }

    CRanks* m_pRanks = nullptr;
};

TEST_F(Ranks, PointsEqualToARanksValueHoldIt)
{
    struct Case {
        unsigned int xp, rank;
    };
    for (const Case& c : {Case{0, 0}, Case{9, 0}, Case{10, 1}, Case{24, 1}, Case{25, 2}, Case{900, 2}})
        EXPECT_EQ(m_pRanks->GetRankIndexExperiencePoints(c.xp), c.rank) << c.xp;
    EXPECT_EQ(m_pRanks->GetNextRankForExperiencePoints(24), m_pRanks->GetRankByIndex(2));
    EXPECT_EQ(m_pRanks->GetNextRankForExperiencePoints(25), nullptr);
    EXPECT_EQ(m_pRanks->GetRankByIndex(3), nullptr);
    // Rank 0 is held from 0 points whatever its own value.
    m_pRanks->m_Ranks[0]->m_ExperiencePoints = 5;
    EXPECT_EQ(m_pRanks->GetCurrentRankForExperiencePoints(0), m_pRanks->GetRankByIndex(0));
    EXPECT_EQ(CRanks::Instance(), m_pRanks);

    CExperiencePointsForLevel record;
    CInfo::AddToExperiencePoints(30);
    EXPECT_EQ(Token(record, "%d[RankNumber]"), "3");
    EXPECT_EQ(Token(record, "%d[GoldRingsNeededForNextRank]"), "Finished");
    CInfo::AddToExperiencePoints(-18);
    EXPECT_EQ(Token(record, "%d[GoldRingsNeededForNextRank]"), "13");
    EXPECT_EQ(Token(record, "%d[TotalGoldRingsEverCollected]"), "12");
}

TEST_F(Ranks, AFirstCompletionWithFiveRingsEarnsFifteenAndTheCountEndsWithAllOfThem)
{
    CPlayfield playfield;
    auto* record = new CExperiencePointsForLevel;
    Play(*record, 5, true);
    EXPECT_EQ(record->m_CompletionXp, 5u);
    EXPECT_EQ(record->m_RingBonusXp, 5u);
    EXPECT_EQ(record->m_TotalXp, 15u);
    EXPECT_EQ(CInfo::GetExperiencePoints(), 5u);  // the rings, credited during play

    playfield.m_pExperienceOnDisplay = record;
    record->StartCountdownToBeginDisplay();
    record->Update(0.02f);
    record->Update(0.02f);
    ASSERT_EQ(playfield.m_pExperienceOnDisplay, record);  // 0.05 s have not passed
    record->Update(0.02f);                                // the display begins and ends at once
    EXPECT_EQ(playfield.m_pExperienceOnDisplay, nullptr);
    EXPECT_EQ(CInfo::GetExperiencePoints(), 15u);
    EXPECT_TRUE(Exists(StatsPath()));  // saved as the display began
}

TEST_F(Ranks, AReplayEarnsOnlyTheRingsItCollects)
{
    CExperiencePointsForLevel record;
    Play(record, 5, true);
    CInfo::SetRoundWasCompleted(0);
    Play(record, 3, true);
    EXPECT_TRUE(record.m_CompletedBefore);
    EXPECT_TRUE(record.m_AllRingsBefore);
    EXPECT_EQ(record.m_TotalXp, 3u);
    Play(record, 5, true);
    EXPECT_EQ(record.m_TotalXp, 5u);  // all five again: no second ring bonus
}

TEST_F(Ranks, ARecordDestroyedBeforeItsCountEndsCreditsWhatIsLeft)
{
    {
        CExperiencePointsForLevel record;
        Play(record, 5, true);
        // The count began (the rings were taken back) and counted three points.
        CInfo::AddToExperiencePoints(-5);
        record.m_RingsTakenBack = true;
        for (int i = 0; i < 3; ++i)
            record.AwardOneOfTheEarnedXp();
        EXPECT_EQ(CInfo::GetExperiencePoints(), 3u);
        EXPECT_EQ(Token(record, "%d[GoldRingsCollectedButNotAwardedYet]"), "12");
    }
    EXPECT_EQ(CInfo::GetExperiencePoints(), 15u);

    // Destroyed before any count: the rings were credited already, the bonuses are added.
    {
        CExperiencePointsForLevel record;
        Play(record, 2, true);  // round 0 was never marked completed: 5 for completing it
    }
    EXPECT_EQ(CInfo::GetExperiencePoints(), 15u + 2u + 5u);
    // An uncompleted play keeps just its rings.
    {
        CExperiencePointsForLevel record;
        Play(record, 1, false);
    }
    EXPECT_EQ(CInfo::GetExperiencePoints(), 23u);
}

TEST_F(Ranks, TheRingsShownAsCountedNeverWrap)
{
    CExperiencePointsForLevel record;
    for (unsigned int ring = 1; ring <= 5; ++ring)
        CInfo::SetWasCoinFound(0, ring, true, 0);
    struct Case {
        unsigned int total, awarded;
        const char* shown;  // rings 1 to 5
    };
    for (const Case& c :
         {Case{5, 0, "00000"}, Case{5, 2, "11000"}, Case{5, 5, "11111"}, Case{8, 0, "00000"}, Case{15, 14, "11110"}}) {
        record.m_TotalXp = c.total;
        record.m_AwardedSoFar = c.awarded;
        std::string shown;
        for (const char* token : {"%s[ShowRing1]", "%s[ShowRing2]", "%s[ShowRing3]", "%s[ShowRing4]", "%s[ShowRing5]"})
            shown += Token(record, token);
        EXPECT_EQ(shown, c.shown) << c.total << " " << c.awarded;
    }
    record.m_TotalXp = 0;
    record.m_AwardedSoFar = 0;
    EXPECT_EQ(Token(record, "%s[LevelCompleted]"), "1");
    EXPECT_EQ(Token(record, "%s[ShowPlanet]"), "0");
}

TEST_F(Ranks, RanksThatUnlockNoShipTakeNoShipNumber)
{
    const unsigned int ships[] = {0, 2, 0, 3};
    const unsigned int balls[] = {4, 0, 0, 5};
    auto* ranks = new CRanks;
    ranks->ResetToDefault();
    for (int i = 0; i < 4; ++i) {
        auto* rank = new CRank;
        rank->ResetToDefault();
        rank->m_ShipStyleSheetToUnlock = ships[i];
        rank->m_BallToUnlock = balls[i];
        AppendRank(ranks, rank);
    }
    AppendNumber(ranks, &CRanks::m_NumPreUnlockedShips, &CRanks::m_PreUnlockedShips, 1);
    AppendNumber(ranks, &CRanks::m_NumPreUnlockedBalls, &CRanks::m_PreUnlockedBalls, 7);
    AppendNumber(ranks, &CRanks::m_NumPreUnlockedBalls, &CRanks::m_PreUnlockedBalls, 8);
    struct Case {
        unsigned int n, rankShown, ship, ball;
    };
    const unsigned int none = CRanks::NotFound;
    for (const Case& c : {Case{0, 3, 1, 7}, Case{1, 3, 2, 8}, Case{2, 3, 3, 4}, Case{3, 3, none, 5},
                          Case{4, 3, none, none}, Case{2, 1, none, 4}, Case{1, 0, none, 8}, Case{2, 0, none, 4}}) {
        EXPECT_EQ(ranks->GetUnlockableShip(c.n, c.rankShown), c.ship) << c.n << " at rank " << c.rankShown;
        EXPECT_EQ(ranks->GetUnlockableBall(c.n, c.rankShown), c.ball) << c.n << " at rank " << c.rankShown;
    }
    delete ranks;
}

TEST(RankImage, MovesItsPositionAndDrawsNothing)
{
    CFrameOverlayRankImage image;
    image.ResetToDefault();
    image.Move(3, -4);
    EXPECT_EQ(image.m_Position, CPoint(3, -4));
    image.Draw(nullptr);

    // Nothing in the game draws a rank's icon, in the editor's view either.
    image.m_Rank = 1;
    image.Move(10, 20);
    for (const bool editorView : {false, true}) {
        CRecordingFrame frame;
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = &frame;
        params.m_bEditorView = editorView;
        image.Draw(&params);
        EXPECT_TRUE(frame.m_Calls.empty()) << editorView;
        EXPECT_TRUE(frame.m_FloatLines.empty() && frame.m_SetPixels.empty()) << editorView;
    }
}

}  // namespace
