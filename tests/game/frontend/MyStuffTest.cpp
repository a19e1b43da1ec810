// The My Stuff window in the main menu and as the rank screen's window, and the
// suggest-other-modes decision and page that "Continue" goes through.
#include "WindowTestSupport.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/ExperiencePoints.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/SuggestOtherModes.h"
#include "game/frontend/Trophies.h"
#include "game/progress/Ranks.h"
#include "game/progress/UILayout.h"
#include "image/SequenceList.h"
#include "runtime/Config.h"

namespace {

// Gives each test a named player and a twelve-level playfield, and lets it choose the surroundings
// by hand: ranks with unlocks, the rank screen's record, or a suggestion that is due. The window
// reads this shared state, so a test sets it before opening the window, or changes it and draws to
// make the window follow.
class MyStuff : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        ResetSuggestOtherModesLevelSet();
        Player()->m_Name = CJString("Ada");
        // Twelve levels have the indices 0 to 11, so a test moves to index 11 to stand on the last
        // one.
        m_Playfield->AddRounds(12);
        CPlayfield::Instance()->m_RoundIndex = 0;
    }
    void TearDown() override
    {
        // A test may end with the rank screen's record still in place. Deleting null does nothing,
        // so tests that closed the screen pass through here too, and the pointer is cleared before
        // the base class tears down the rest.
        delete CPlayfield::Instance()->m_pExperienceOnDisplay;
        CPlayfield::Instance()->m_pExperienceOnDisplay = nullptr;
        // An empty address switches the suggestion off again for the tests that follow.
        ConfigFile.WriteString("Catalog URL", CJString(""));
        CFrontEndWindowTest::TearDown();
    }
    // Rank 1 unlocks a second ship ("Wide Ship"), rank 2 the small ball.
    void RanksUnlockAShipAndABall()
    {
        auto* sheet = new CPlayerShipStyleSheet;
        sheet->ResetToDefault();
        sheet->m_ShipSequence = DefaultSequenceList.Find("Player Ship/Default Ship");
        // The list answers with the new sheet's index, and that index is what the rank stores as
        // its unlock.
        const unsigned int wide = CPlayerShipStyleSheetArray::Instance()->AddObjectToList(sheet, CJString("Wide Ship"));
        CRanks* ranks = CRanks::Instance();
        ranks->GetRankByIndex(1)->m_ShipStyleSheetToUnlock = wide;
        ranks->GetRankByIndex(2)->m_BallToUnlock = DefaultSequenceList.Find("Small Ball");
    }
    CMyStuffWindow* OpenMyStuff()
    {
        auto* window = new CMyStuffWindow;
        m_pScreen->OpenWindow(window, eWinPosKeep);
        return window;
    }
    // The rank screen's record, made by hand (the count's display comes later).
    static void ShowRankScreen() { CPlayfield::Instance()->m_pExperienceOnDisplay = new CExperiencePointsForLevel; }
    // Counts direct children only; a button nested deeper would not be found. Ship and ball
    // buttons share one class, so the result is their sum.
    static unsigned int Buttons(CJWindow* window)
    {
        unsigned int count = 0;
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNext())
            count += dynamic_cast<CSpecialButton*>(child) != nullptr;
        return count;
    }
    // The page is due on the standard quest's first planet after level 10 when the catalog
    // has an address.
    void MakeTheSuggestionDue()
    {
        // A failing ASSERT in a helper leaves only the helper, and the calling test runs on.
        ASSERT_TRUE(ConfigFile.WriteString("Catalog URL", CJString("http://127.0.0.1/catalog")));
        CInfo::SetSelectedRoundsetIndex(StandardQuest()->GetPlanet(0)->m_RoundSetIndex);
        // The layout counts levels from one and the playfield from zero, so level 10 is index 9.
        CPlayfield::Instance()->m_RoundIndex = CUILayout::Instance().m_LevelToSuggestOtherModes - 1;
    }
    // Raised by each counting command through its pointer. As a member it outlives the test body,
    // which matters for a command still held by an open page.
    int m_Runs = 0;
};

}  // namespace

TEST_F(MyStuff, APlayerWithNoRankPassedOwnsOnlyThePreUnlockedShipsAndBalls)
{
    RanksUnlockAShipAndABall();
    CMyStuffWindow* window = OpenMyStuff();
    EXPECT_EQ(window->GetShownRank(), 0);
    EXPECT_EQ(window->GetShipButtonCount(), 1u) << "markers S_1 to S_5 find no ship: no button";
    EXPECT_EQ(Buttons(window), 2u) << "one ship, one ball";
    // -1 is the answer for a number that has no unlocked ship behind it.
    EXPECT_EQ(window->GetShipStyleSheetIndexForUnlockableShipNumber(1), -1);
    EXPECT_EQ(window->GetContinueButton(), nullptr) << "not on the rank screen";

    // Reaching rank 2 (drawn: the buttons follow the points) adds the ship and the ball.
    Player()->m_ExperiencePoints = CRanks::Instance()->GetRankByIndex(2)->m_ExperiencePoints;
    // The points alone change nothing in the window; it adds the buttons when it is next drawn.
    // Having exactly the points of rank 2 already counts as reaching it.
    DrawScreen();
    EXPECT_EQ(window->GetShownRank(), 2);
    EXPECT_EQ(window->GetShipButtonCount(), 2u);
    // Two ships and two balls.
    EXPECT_EQ(Buttons(window), 4u);
    EXPECT_EQ(EffectsIn(window), 0u) << "no unlock effects outside the rank screen";
}

TEST_F(MyStuff, ChoosingAShipOrABallMakesItThePlayersAndRunsTheCommand)
{
    RanksUnlockAShipAndABall();
    // Set before the window is made, and enough for both unlocks, so that number 1 exists for
    // ships and balls alike.
    Player()->m_ExperiencePoints = 1000;
    int ships = 0, balls = 0;
    // The ball command comes before the ship command. Both have the same type, so swapping them
    // would still compile and only the counts below would show it.
    CJWindow* chooser =
        CMyStuffWindow::Create(nullptr, true, new CCountingCommand(&balls), new CCountingCommand(&ships));
    auto* window = static_cast<CMyStuffWindow*>(chooser);
    window->ShipSelected(1);
    // The player stores the sheet's index in the style sheet list, not the number of the button
    // that was chosen.
    EXPECT_EQ(Player()->m_ShipArt, CPlayerShipStyleSheetArray::Instance()->Find("Wide Ship"));
    EXPECT_EQ(window->GetChosenShip(), Player()->m_ShipArt);
    EXPECT_EQ(ships, 1);
    window->BallSelected(1);
    EXPECT_EQ(Player()->m_BallArt, DefaultSequenceList.Find("Small Ball"));
    EXPECT_EQ(balls, 1);
    EXPECT_EQ(EffectsIn(window), 0u) << "the multi-mouse menu shows no effect";
    // This window was never opened on the screen, so the test has to delete it itself. It goes
    // before the two local counters that its commands point to.
    delete chooser;

    // In the main menu the choice sparkles where the layout shows the ship.
    CMyStuffWindow* menuStuff = OpenMyStuff();
    // Picks the default ship because the player holds the wide one by now, so the change can be
    // seen.
    menuStuff->ShipSelected(0);
    EXPECT_EQ(Player()->m_ShipArt, CPlayerShipStyleSheetArray::Instance()->Find("Default Player Ship"));
    EXPECT_EQ(EffectsIn(menuStuff), 1u);
}

TEST_F(MyStuff, TheSpecialtyFadesInWhileHoveringAndItsGroundStaysWhileThePointerIsOnTheShips)
{
    CMyStuffWindow* window = OpenMyStuff();
    // Hovering is reported by the direct calls below, while the ground's opacity also depends on
    // where the pointer really is. The two are driven apart here on purpose.
    MoveMouse(575, 490);  // over the first ship button
    window->StartShipHovering(0);
    // The fade takes 0.2 s from end to end, so 0.1 s gives half.
    window->Update(0.1f);
    EXPECT_FLOAT_EQ(window->GetShipInfoOpacity(), 0.5f);
    // Half plus another full fade would be 1.5; the opacity stops at 1.
    window->Update(0.2f);
    EXPECT_FLOAT_EQ(window->GetShipInfoOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(window->GetSpecialtyBackgroundOpacity(), 1.0f);
    window->StopShipHovering(5);
    EXPECT_TRUE(window->IsHovering()) << "another ship's leave does not count";
    window->StopShipHovering(0);
    window->Update(0.1f);
    EXPECT_FLOAT_EQ(window->GetShipInfoOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(window->GetSpecialtyBackgroundOpacity(), 1.0f) << "still over the ship buttons";
    MoveMouse(300, 100);
    // The text had 0.5 left and stops at zero instead of going below. The ground needs the whole
    // 0.2 s, as it only starts to fade once the pointer is off the ships.
    window->Update(0.2f);
    EXPECT_FLOAT_EQ(window->GetShipInfoOpacity(), 0.0f);
    EXPECT_FLOAT_EQ(window->GetSpecialtyBackgroundOpacity(), 0.0f) << "gone within 0.2 s of leaving";
}

TEST_F(MyStuff, OnTheLastLevelThereIsNoStopAndContinueAndTrophiesMoveApart)
{
    ShowRankScreen();
    CMyStuffWindow* window = OpenMyStuff();
    ASSERT_NE(window->GetStopButton(), nullptr);
    // Positions are kept as plain numbers, because the window they come from is closed before they
    // are compared.
    const int continueTop = window->GetContinueButton()->GetPos().top;
    const int trophiesTop = window->GetTrophiesButton()->GetPos().top;
    EXPECT_NE(std::string(window->GetStopButton()->GetToolTipText().GetCharPtr()).find("save the game in progress"),
              std::string::npos);
    window->Close();

    // The last of the twelve levels: nothing is left to save a game for, so the stop button goes
    // and its two neighbours take up the room.
    CPlayfield::Instance()->m_RoundIndex = 11;
    window = OpenMyStuff();
    EXPECT_EQ(window->GetStopButton(), nullptr);
    // Tops grow downwards, so "continue" moves 20 down and "trophies" 20 up.
    EXPECT_EQ(window->GetContinueButton()->GetPos().top, continueTop + 20);
    EXPECT_EQ(window->GetTrophiesButton()->GetPos().top, trophiesTop - 20);
    // "Trophies" opens the trophy room in front, centred, leaving the rank screen as it was.
    ClickOn(window->GetTrophiesButton());
    EXPECT_EQ(window->GetNumChildren(), 4u);
    auto* trophies = Open<CTrophyWindow>();
    ASSERT_NE(trophies, nullptr);
    // The first child is the window in front.
    EXPECT_EQ(m_pScreen->GetFirstChild(), trophies);
    EXPECT_EQ(trophies->GetPos(), CRect(0, 0, 800, 600));
}

TEST_F(MyStuff, ReachingRankOneOnTheRankScreenPlaysTheUnlockAndShowsTheTutorialFromThenOn)
{
    RanksUnlockAShipAndABall();
    // 20 points lie below rank 1 and 30 reach it. The window has to be open before the threshold
    // is crossed, or there would be no promotion to see.
    Player()->m_ExperiencePoints = 20;
    // The record must exist before the window opens: its presence is what makes this the rank
    // screen.
    ShowRankScreen();
    CMyStuffWindow* window = OpenMyStuff();
    EXPECT_FALSE(window->GetFirstPromotion());
    Player()->m_ExperiencePoints = 30;
    DrawScreen();
    EXPECT_TRUE(window->GetFirstPromotion());
    EXPECT_EQ(window->GetShipButtonCount(), 2u);
    EXPECT_EQ(EffectsIn(window), 1u) << "the ship's unlock effect over the newest ship button";
    ExpectScreenMatches("my-stuff-rank-screen");
}

TEST_F(MyStuff, ContinueRunsTheContinuationOnceAndStopSuspendsAndReturnsToThePlanetSelect)
{
    ShowRankScreen();
    CMyStuffWindow* window = OpenMyStuff();
    ClickOn(window->GetContinueButton());
    EXPECT_EQ(CPlayfield::Instance()->m_pExperienceOnDisplay, nullptr) << "the rank screen closed";
    // "Continue" ends the rank screen's record but leaves this window standing, so it is closed by
    // hand before the second one opens.
    window->Close();

    CInfo::SetSelectedRoundsetIndex(StandardQuest()->GetPlanet(0)->m_RoundSetIndex);
    CPlayfield::Instance()->m_RoundIndex = 3;
    // The services only record the request for the main menu. This callback opens a real one,
    // which the planet select then needs to replace.
    m_Services->m_OnMainMenu = [this] { m_pScreen->OpenWindow(COrbalithMainMenu::Create(), eWinPosKeep); };
    ShowRankScreen();
    window = OpenMyStuff();
    ClickOn(window->GetStopButton());
    EXPECT_EQ(CPlayfield::Instance()->m_pExperienceOnDisplay, nullptr);
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 1u);
    CSuspendedGameStats* suspended = CStats::Instance()->GetCurrentPlayerStats()->m_pSuspendedGame;
    ASSERT_NE(suspended, nullptr);
    // Index 3 is the level just played, so the game is stored one further on.
    EXPECT_EQ(suspended->m_EndingRoundNumber, 4u) << "suspended at the next level";
    EXPECT_NE(Open<CPlanetSelectWindow>(), nullptr);
    ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
    EXPECT_FALSE(COrbalithMainMenu::sm_pInstance->IsVisible()) << "the planet select replaces the new main menu";
}

TEST_F(MyStuff, TheSuggestionIsDueOnceOnItsLevelOfItsPlanetAndOnlyWithACatalog)
{
    // No catalog address: the continuation runs at once.
    CInfo::SetSelectedRoundsetIndex(StandardQuest()->GetPlanet(0)->m_RoundSetIndex);
    // Planet and level both fit here, so the missing address alone keeps the page away.
    CPlayfield::Instance()->m_RoundIndex = 9;
    SuggestOtherModesIfNeededThenDoThis(new CCountingCommand(&m_Runs));
    EXPECT_EQ(m_Runs, 1);
    EXPECT_EQ(Open<CSuggestOtherModesScreen>(), nullptr);

    // Now all conditions hold, and each of the next two calls breaks just one of them: first the
    // planet, then the level.
    MakeTheSuggestionDue();
    // Another planet's set, or another level: at once.
    CInfo::SetSelectedRoundsetIndex(StandardQuest()->GetPlanet(1)->m_RoundSetIndex);
    SuggestOtherModesIfNeededThenDoThis(new CCountingCommand(&m_Runs));
    CInfo::SetSelectedRoundsetIndex(StandardQuest()->GetPlanet(0)->m_RoundSetIndex);
    CPlayfield::Instance()->m_RoundIndex = 8;
    SuggestOtherModesIfNeededThenDoThis(new CCountingCommand(&m_Runs));
    // One run from before the address was set and one from each of the two calls above.
    EXPECT_EQ(m_Runs, 3);
    EXPECT_EQ(Open<CSuggestOtherModesScreen>(), nullptr);

    CPlayfield::Instance()->m_RoundIndex = 9;
    SuggestOtherModesIfNeededThenDoThis(new CCountingCommand(&m_Runs));
    CSuggestOtherModesScreen* page = Open<CSuggestOtherModesScreen>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_Runs, 3) << "the page holds the continuation";
    // The mark is made when the page is shown, not when it is answered.
    EXPECT_TRUE(Player()->m_HasSeenSuggestOtherModes);
    ExpectScreenMatches("suggest-other-modes");
    Press(kCharEnter);
    EXPECT_EQ(Open<CSuggestOtherModesScreen>(), nullptr);
    EXPECT_EQ(m_Runs, 4) << "\"continue\" runs it once";
    // A further update would bring out a second, delayed run of the command.
    Step();
    EXPECT_EQ(m_Runs, 4);

    // Once per player: the same player goes on at once; a second player sees the page too.
    SuggestOtherModesIfNeededThenDoThis(new CCountingCommand(&m_Runs));
    EXPECT_EQ(m_Runs, 5);
    CPlayerStats* second = CPlayerStats::CreateDefaultProfile();
    second->m_Name = CJString("Bo");
    CStats::Instance()->AddPlayer(second);
    // Selects the first planet's set again, so that the page's conditions hold for the new player
    // as well.
    CInfo::SetSelectedRoundsetIndex(StandardQuest()->GetPlanet(0)->m_RoundSetIndex);
    SuggestOtherModesIfNeededThenDoThis(new CCountingCommand(&m_Runs));
    EXPECT_NE(Open<CSuggestOtherModesScreen>(), nullptr);
    // The count stands still because the second page still holds its command.
    EXPECT_EQ(m_Runs, 5);
}

TEST_F(MyStuff, TryingOtherModesNeverRunsTheContinuationAndSuspendsAtTheNextLevel)
{
    MakeTheSuggestionDue();
    ShowRankScreen();
    m_Services->m_OnMainMenu = [this] { m_pScreen->OpenWindow(COrbalithMainMenu::Create(), eWinPosKeep); };
    SuggestOtherModesIfNeededThenDoThis(new CCountingCommand(&m_Runs));
    CSuggestOtherModesScreen* page = Open<CSuggestOtherModesScreen>();
    ASSERT_NE(page, nullptr);
    ClickOn(page->GetTryOtherModesButton());
    Step();
    // The command is dropped without being run: the player leaves for the main menu instead of the
    // next level.
    EXPECT_EQ(m_Runs, 0);
    EXPECT_EQ(Open<CSuggestOtherModesScreen>(), nullptr);
    EXPECT_EQ(CPlayfield::Instance()->m_pExperienceOnDisplay, nullptr);
    EXPECT_EQ(m_Services->Count("ActivatMainMenu"), 1u);
    CSuspendedGameStats* suspended = CStats::Instance()->GetCurrentPlayerStats()->m_pSuspendedGame;
    ASSERT_NE(suspended, nullptr);
    // The level index is 9, so the next level has index 10.
    EXPECT_EQ(suspended->m_EndingRoundNumber, 10u) << "level 11";
    EXPECT_NE(COrbalithMainMenu::sm_pInstance, nullptr) << "the catalog comes later: the main menu stays";
}
