// The end-of-level experience display over the shipped data: it opens My Stuff as the rank
// screen, counts the level's points back onto the player one at a time from the command queue,
// draws the count and the planet panel, gives way to the first promotion's tutorial, and leaves
// the player the whole total however early the rank screen is closed.
#include "WindowTestSupport.h"
#include "game/core/CommandQueue.h"
#include "game/core/Playfield.h"
#include "game/core/ExperiencePoints.h"
#include "game/frontend/MyStuff.h"
#include "game/progress/Ranks.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"

namespace {

class ExperienceDisplay : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        CCommandQueue::Instance()->ExecuteAllNow();
        Player()->m_Name = CJString("Ada");
        CInfo::SetSelectedRoundsetIndex(SetOf(0));
        m_Playfield->AddRounds(3);
        m_Playfield->m_pWindowTree = m_pScreen;
        CPlayfield::Instance()->m_RoundIndex = 0;
    }
    void TearDown() override
    {
        CPlayfield::Instance()->CloseRankScreen();
        CCommandQueue::Instance()->ExecuteAllNow();
        CFrontEndWindowTest::TearDown();
    }

    // A first completion of level 1 with the rings collected (credited during play, as the ring
    // bricks do) on top of the points the player had; the display begins.
    CExperiencePointsForLevel* BeginDisplay(unsigned int pointsBefore, unsigned int rings)
    {
        Player()->m_ExperiencePoints = pointsBefore + rings;
        auto* record = new CExperiencePointsForLevel;
        record->SetPreviousTimeData(0);
        record->m_RingsCollected = rings;
        record->m_RoundCompleted = true;
        record->CalculateXpForThisPlay();
        CPlayfield::Instance()->m_pExperienceOnDisplay = record;
        record->StartCountdownToBeginDisplay();
        record->Update(0.05f);
        return record;
    }
    CMyStuffWindow* RankScreen() const
    {
        for (CJWindow* child = m_pScreen->GetFirstChild(); child; child = child->GetNext())
            if (auto* window = dynamic_cast<CMyStuffWindow*>(child))
                return window;
        return nullptr;
    }
    // The queue polled once a step, as the game object polls it, for about that long.
    static void Count(float seconds)
    {
        for (int step = 0; step < int(seconds * 60.0f + 0.5f); ++step)
            CCommandQueue::Instance()->Update(CPlayfield::kStep);
    }
    // The display drawn over a plain frame; whether the planet panel's box shows at (700, 270).
    static bool DrawsRightPanel(CExperiencePointsForLevel* record)
    {
        CFrame frame;
        frame.Initialize(800, 600, 32);
        frame.Fill(CColor(0, 0, 0, 255));
        record->Draw(&frame);
        CColor pixel;
        frame.PPoint(700, 270, &pixel);
        return pixel.GetRed() || pixel.GetGreen() || pixel.GetBlue();
    }
};

}  // namespace

TEST_F(ExperienceDisplay, ClosingTheRankScreenBeforeTheCountEndsLeavesThePlayerTheWholeTotal)
{
    CExperiencePointsForLevel* record = BeginDisplay(10, 3);
    EXPECT_EQ(record->m_TotalXp, 8u);  // 3 rings and 5 for completing the level
    EXPECT_EQ(Player()->m_ExperiencePoints, 10u) << "the rings are taken back for the count";
    CMyStuffWindow* screen = RankScreen();
    ASSERT_NE(screen, nullptr) << "My Stuff opens as the rank screen";
    EXPECT_EQ(record->m_pDisplayWindow, screen);
    ASSERT_NE(screen->GetContinueButton(), nullptr);

    // "Time Before Counting Begins" (3.5 s), then one point every 0.75 s.
    Count(3.45f);
    EXPECT_EQ(Player()->m_ExperiencePoints, 10u);
    Count(0.1f);
    EXPECT_EQ(Player()->m_ExperiencePoints, 11u);
    Count(0.8f);
    EXPECT_EQ(Player()->m_ExperiencePoints, 12u);

    ClickOn(screen->GetContinueButton());
    m_pScreen->Update(CPlayfield::kStep);
    EXPECT_EQ(CPlayfield::Instance()->m_pExperienceOnDisplay, nullptr) << "the display ended";
    EXPECT_EQ(RankScreen(), nullptr) << "and took its rank screen with it";
    EXPECT_EQ(Player()->m_ExperiencePoints, 18u) << "every point of the level";
    Count(10.0f);
    EXPECT_EQ(Player()->m_ExperiencePoints, 18u) << "the count stopped with the display";
    EXPECT_FALSE(CCommandQueue::Instance()->GetHasCommandsPending());
}

TEST_F(ExperienceDisplay, ARankScreenClosedWithEveryOtherWindowIsNoLongerTheDisplaysToDraw)
{
    CExperiencePointsForLevel* record = BeginDisplay(10, 3);
    ASSERT_NE(RankScreen(), nullptr);
    m_pScreen->CloseAllChildren();
    m_pScreen->Update(CPlayfield::kStep);
    ASSERT_EQ(RankScreen(), nullptr);
    EXPECT_EQ(record->m_pDisplayWindow, nullptr) << "the display forgets the screen that went";
    DrawsRightPanel(record);
}

TEST_F(ExperienceDisplay, ReachingRankOneDuringTheCountShowsTheTutorialInPlaceOfThePlanetPanel)
{
    // The shipped ranks: "Pilot" (rank index 1) from 25 points.
    ASSERT_EQ(CRanks::Instance()->GetRankByIndex(1)->m_ExperiencePoints, 25u);
    CExperiencePointsForLevel* record = BeginDisplay(23, 2);
    CMyStuffWindow* screen = RankScreen();
    ASSERT_NE(screen, nullptr);
    DrawScreen();
    EXPECT_FALSE(screen->GetFirstPromotion());
    EXPECT_TRUE(DrawsRightPanel(record));

    Count(3.55f);  // 24
    Count(0.75f);  // 25: the rank screen sees the promotion at its next draw
    EXPECT_EQ(Player()->m_ExperiencePoints, 25u);
    DrawScreen();
    EXPECT_TRUE(screen->GetFirstPromotion()) << "the ship and ball tutorial shows";
    EXPECT_FALSE(DrawsRightPanel(record)) << "the planet panel makes way for it";
}

TEST_F(ExperienceDisplay, ThePlanetPanelShowsThePlanetOfTheSelectedSet)
{
    CExperiencePointsForLevel* record = BeginDisplay(0, 0);
    record->Draw(&m_Target);
    const CFrameOverlayOptions* panel = FrameOverlayOptionsList.GetObject("End Of Level Right Side Diplay");
    ASSERT_NE(panel, nullptr);
    auto* planet = dynamic_cast<CFrameOverlaySequenceOverlay*>(panel->FindOverlay("planet", nullptr));
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->m_Sequence, StandardQuest()->GetPlanet(0)->m_MediumPlanetImage);
    EXPECT_NE(planet->m_Sequence, 0u);
}
