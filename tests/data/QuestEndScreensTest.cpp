// The shipped layouts of a quest's milestones drawn with the shipped fonts and pictures: the
// experience display while the rings of a level are counted, and the completed-planet and
// completed-game screens with their texts (each over a plain background, compared with a small
// golden image).
#include "DataTestSupport.h"
#include "GoldenImage.h"
#include "blit/BlitNormal.h"
#include "game/core/Playfield.h"
#include "game/core/ExperiencePoints.h"
#include "game/progress/Stats.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/TextSubstitution.h"
#include "runtime/Rect.h"

namespace {

class QuestEndScreens : public CShippedDataTest {
protected:
    // A player in the middle of a career: 40 gold rings (rank 2 of the starter ranks).
    static void MakePlayer()
    {
        CStats* stats = CStats::Instance();
        stats->GetCurrentPlayer()->m_Name = "Tess";
        stats->GetCurrentPlayer()->m_ExperiencePoints = 40;
    }
    // An 800 x 600 screen of one dark colour.
    static void ClearScreen(CFrame& screen)
    {
        screen.Initialize(800, 600, 32);
        screen.Fill(CColor(8, 10, 30, 255));
    }
    // The screen's layout over a plain dark frame, the region kept.
    static void ExpectLayout(const char* layoutName, CTextSubstitutionList* substitutions, const CRect& region,
                             const char* golden)
    {
        CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject(layoutName);
        ASSERT_NE(layout, nullptr);
        CFrame screen;
        ClearScreen(screen);
        layout->ApplyToFrame(&screen, substitutions, false);
        ExpectRegion(screen, region, golden);
    }
    static void ExpectRegion(const CFrame& screen, const CRect& region, const char* golden)
    {
        CFrame part;
        part.Initialize(unsigned(region.right - region.left), unsigned(region.bottom - region.top), 32);
        CRect source = region;
        CRect dest(0, 0, region.right - region.left, region.bottom - region.top);
        part.Blit(&screen, &source, &dest, &BlitNormal);
        golden::ExpectMatches(part, golden);
    }
};

}  // namespace

TEST_F(QuestEndScreens, TheExperienceDisplayShowsTheCountedRingsAndTheRank)
{
    WithoutFatal([&] {
        MakePlayer();
        CPlayfield playfield;
        for (unsigned int ring = 1; ring <= 5; ++ring)
            CInfo::SetWasCoinFound(0, ring, true, 0);
        // 12 points earned, 10 counted: three of the five rings of the level are shown counted.
        CExperiencePointsForLevel record;
        record.m_TotalXp = 12;
        record.m_AwardedSoFar = 10;
        CFrame screen;
        ClearScreen(screen);
        record.Draw(&screen);
        ExpectRegion(screen, CRect(30, 100, 530, 460), "data/xp-display");
        // Until the display begins nothing is drawn.
        CFrame untouched;
        ClearScreen(untouched);
        record.StartCountdownToBeginDisplay();
        record.Draw(&untouched);
        CColor pixel;
        untouched.PPoint(280, 130, &pixel);
        EXPECT_EQ(pixel.GetRed(), 8u);
    });
}

TEST_F(QuestEndScreens, TheCompletedPlanetScreenListsTheSetsNumbers)
{
    WithoutFatal([&] {
        MakePlayer();
        CPlayfield playfield;
        CTextSubstitutionList substitutions;
        playfield.FillTextSubstitutionListForCompletedPlanetScreen(&substitutions);
        // The date and the names this fixture leaves empty are fixed for the picture.
        CTextSubstitutionList fixed;
        fixed.AddSubstitution("%s[currentDate]", "May 04, 2025");
        fixed.AddSubstitution("%s[planetName]", "Vessa Shallows");
        fixed.AddSubstitution("%s[questName]", "Orbalith Quenzara");
        fixed.AddSubstitution("%s[score]", "12,450");
        fixed.AddSubstitution("%s[timePlayed]", "00:14:32");
        fixed.AddSubstitution("%s[bestScore]", "13,020");
        fixed.AddSubstitution("%s[careerScore]", "31,870");
        fixed.AddSubstitution("%s[NumLivesLeft]", "3");
        fixed.AddSubstitution("%s[Rings]", "11");
        fixed.AddSubstitution("%s[TotalRings]", "15");
        fixed.AddSubstitution("%s[PercentGoldRingsFound]", "73");
        fixed.AddSubstitution("%s[bricksDestroyed]", "412");
        fixed.AddSubstitution("%s[longestGame]", "00:21:05");
        fixed.AddSubstitution("%s[difficulty]", "Medium");
        for (unsigned int i = 0; i < substitutions.GetCount(); ++i)
            fixed.AddSubstitution(substitutions.GetSubstitution(i)->m_Token, substitutions.GetSubstitution(i)->m_Text);
        ExpectLayout("Completed Planet", &fixed, CRect(0, 0, 800, 600), "data/completed-planet");
        // The planet's large picture, as the screen gives it, centred left of the numbers.
        CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject("Completed Planet");
        CFrameOverlay* planet = layout->FindOverlay("planetID", nullptr);
        ASSERT_NE(planet, nullptr);
        ASSERT_TRUE(planet->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()));
        static_cast<CFrameOverlaySequenceOverlay*>(planet)->m_Sequence =
            DefaultSequenceList.FindNoFail("Planets/Vessa Shallows Large");
        CFrame screen;
        ClearScreen(screen);
        layout->ApplyToFrame(&screen, &fixed, false);
        for (const CPoint& inside : {CPoint(200, 330), CPoint(160, 300), CPoint(200, 270)}) {
            CColor pixel;
            screen.PPoint(inside.x, inside.y, &pixel);
            EXPECT_GT(pixel.GetGreen(), 40u) << inside.x << "," << inside.y;
        }
        static_cast<CFrameOverlaySequenceOverlay*>(planet)->m_Sequence = 0;
    });
}

TEST_F(QuestEndScreens, TheCompletedGameScreenShowsTheWinStatisticsAndTheAnnouncement)
{
    WithoutFatal([&] {
        MakePlayer();
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[playerName]", "Tess");
        substitutions.AddSubstitution("%s[DateAwarded]", "May 04, 2025");
        substitutions.AddSubstitution("%s[TournamentScore]", "48,210");
        substitutions.AddSubstitution("%s[RingsFound]", "24");
        substitutions.AddSubstitution("%s[TotalRings]", "30");
        substitutions.AddSubstitution("%s[RingPercent]", "80");
        substitutions.AddSubstitution("%s[BricksDestroyed]", "1204");
        substitutions.AddSubstitution("%s[BallsLost]", "9");
        substitutions.AddSubstitution("%s[BallsRemaining]", "3");
        substitutions.AddSubstitution("%s[TotalTimePlayed]", "01:12:40");
        substitutions.AddSubstitution("%s[NeedMoreRings]",
                                      " However, a true Orbalith master leaves no ring uncollected. Only when you have "
                                      "collected them all will you claim the title of RING MASTER!");
        CPlayfield playfield;
        playfield.FillTextSubstitutionListForCompletedGameScreen(&substitutions);
        substitutions.AddSubstitution("%s[NowPlayDelta]",
                                      "Now play the unlocked Delta Quadrant or the Other Galactic Adventures section!");
        ExpectLayout("Completed Game", &substitutions, CRect(0, 0, 800, 600), "data/completed-game");
    });
}
