// A pause run: the player presses Esc in the second level of "Vessa Shallows" after scoring in
// it. "&Continue" plays on; "&Save and Exit" asks first (points were earned in the level), stores
// the level's start and leaves for the planet select, whose resume menu continues the same level
// with the score it began with. "&Restart Level" asks, then replays the level from that start,
// rings counted in it cleared and no saved game left behind. "&Abort Game" offers to save
// instead and, with "&End Game", ends the game through its ordinary end: the main menu, with the
// planet select in its place.
#include <string>

#include "EndToEnd.h"
#include "game/core/RivOZodeze.h"
#include "game/frontend/PauseMenu.h"
#include "gui/JWindowControls.h"

namespace {

class PauseRun : public CEndToEndTest {
protected:
    static CGameStats* Game() { return CStats::Instance()->GetCurrentGameStats(); }
    static CPlayerStatsForRoundSet* Record() { return SetRecord(CStats::Instance(), "Vessa Shallows"); }
    static unsigned int Score() { return unsigned(Playfield()->GetScore()); }

    // Esc as the player presses it: the first player's "Timeout" opens the pause menu.
    COrbalithPauseMenu* PressEsc()
    {
        PushKeyDown(SDLK_ESCAPE, 27);
        PushKeyUp(SDLK_ESCAPE);
        COrbalithPauseMenu* menu = nullptr;
        RunUntil(
            [&menu] {
                menu = Open<COrbalithPauseMenu>();
                return menu != nullptr;
            },
            20);
        return menu;
    }
    // Plays on until the level has brought points beyond those it began with.
    void ScoreInTheLevel(unsigned int atLevelStart)
    {
        ASSERT_TRUE(RunUntil([atLevelStart] { return InLevel() && Score() > atLevelStart; }, 6000))
            << "no points scored in the level";
    }
    // The open confirmation box, checked by its title and text.
    static CJMessageBox* Box(const char* title, const char* text)
    {
        CJMessageBox* box = Open<CJMessageBox>();
        if (!box)
            box = Open<COrbalithPauseMenu>() ? FindChild<CJMessageBox>(Open<COrbalithPauseMenu>()) : nullptr;
        EXPECT_NE(box, nullptr) << title;
        if (!box)
            return nullptr;
        EXPECT_STREQ(box->GetTitleASCII(), title);
        EXPECT_TRUE(Says(box, text)) << "the box says: " << text;
        return box;
    }
    // Whether a text of the window reads so; the box wraps long texts, so spacing is not compared.
    static bool Says(CJWindow* window, const char* text)
    {
        const auto words = [](std::string s) {
            std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
            return s;
        };
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNext())
            if (words(child->GetTitleJ().GetCharPtr()) == words(text))
                return true;
        return false;
    }
    // The window's child of that class whose title, without its hot-key marks, is the text.
    template <class TWindow>
    static TWindow* ChildTitled(CJWindow* window, const char* text)
    {
        for (CJWindow* child = window ? window->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            std::string title = child->GetTitleJ().GetCharPtr();
            std::erase(title, '&');
            if (auto* found = dynamic_cast<TWindow*>(child); found && title == text)
                return found;
        }
        return nullptr;
    }
    template <class TWindow>
    static TWindow* FindChild(CJWindow* window)
    {
        for (CJWindow* child = window ? window->GetFirstChild() : nullptr; child; child = child->GetNext())
            if (auto* found = dynamic_cast<TWindow*>(child))
                return found;
        return nullptr;
    }
    static bool BoardSays(const char* text)
    {
        for (const CRivOZodeze::CLine& line : CRivOZodeze::Instance()->GetLines())
            if (line.m_Text == text)
                return true;
        return false;
    }
    static CFPoint BallPosition()
    {
        CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
        return balls.GetCount() ? balls.GetSprite(0)->m_Position : CFPoint();
    }
};

}  // namespace

TEST_F(PauseRun, SaveAndExitResumesTheLevelWithItsScoreRestartReplaysItAbortEndsTheGame)
{
    StartProgram();
    PlayFromMainMenu(0);
    ASSERT_FALSE(HasFatalFailure());
    PlayLevelThroughTheCount();
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship() && Playfield()->m_RoundIndex == 1; }, 400));
    const unsigned int atLevelStart = Score();
    const unsigned int livesAtLevelStart = Playfield()->m_NumLivesLeft;
    ASSERT_GT(atLevelStart, 0u) << "the first level brought points";
    ScoreInTheLevel(atLevelStart);
    ASSERT_FALSE(HasFatalFailure());

    // Esc pauses: the board says "Timeout" and the playfield stands still until "Continue".
    COrbalithPauseMenu* menu = PressEsc();
    ASSERT_NE(menu, nullptr) << "Esc opened no pause menu";
    EXPECT_TRUE(BoardSays("Timeout"));
    const unsigned int paused = Score();
    const CFPoint ball = BallPosition();
    for (int i = 0; i < 60; ++i)
        Pass();
    EXPECT_EQ(Score(), paused);
    EXPECT_EQ(BallPosition().x, ball.x);
    EXPECT_EQ(BallPosition().y, ball.y);
    Press(menu->GetContinueButton());
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    EXPECT_FALSE(BoardSays("Timeout"));
    EXPECT_TRUE(RunUntil([] { return InLevel(); }, 20));

    // Save and Exit, asked first since the level brought points.
    menu = PressEsc();
    ASSERT_NE(menu, nullptr);
    Press(menu->GetSaveButton());
    CJMessageBox* box =
        Box("Save Game Confirmation",
            "This option will reset the current level back to its initial state and allow you to continue playing it "
            "at a later time.  Are you sure you want to save at the beginning of this level and lose all the points "
            "and ion spheres you have earned so far?");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(FindChild<CJImageCheckBox>(box), nullptr) << "a quest's planet is never rated";
    Press(ChildTitled<CJButton>(box, "Save and Exit"));
    ASSERT_TRUE(RunUntil([] { return Open<CPlanetSelectWindow>() != nullptr; }, 400))
        << "saving leaves for the planet select";
    EXPECT_FALSE(pOrbalithTheGame->IsGameMode());
    {
        std::unique_ptr<CStats> stats = ReadStatsFile();
        CPlayerStatsForRoundSet* set = SetRecord(stats.get(), "Vessa Shallows");
        ASSERT_NE(set, nullptr);
        ASSERT_NE(set->m_pSuspendedGame, nullptr) << "the saved game is in Stats.dat";
        EXPECT_EQ(set->m_pSuspendedGame->m_PointsScored, atLevelStart) << "saved as the level began";
    }

    // The planet's resume menu continues the same level with the score it began with.
    CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
    ASSERT_TRUE(RunUntil([planets] { return planets->GetBackButton()->IsEnabled(); }, 200));
    Press(planets->GetPlanetButtons()[0]);
    CResumeGameMenu* resume = Open<CResumeGameMenu>();
    ASSERT_NE(resume, nullptr) << "the saved game offers no resume menu";
    Press(resume->GetResumeButton());
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 400)) << "the saved game never resumed";
    EXPECT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Vessa Shallows");
    EXPECT_EQ(Playfield()->m_RoundIndex, 1u);
    EXPECT_EQ(Score(), atLevelStart);
    EXPECT_EQ(Playfield()->m_NumLivesLeft, livesAtLevelStart);
    EXPECT_EQ(Record()->m_pSuspendedGame, nullptr) << "resuming takes the saved game";

    // Restart, asked first: the level from its start again, its rings no longer counted.
    ASSERT_TRUE(RunUntil([] { return InLevel() && Game()->m_GoldRingsCollectedThisLevelThisTime > 0; }, 20000))
        << "no ring of the level was collected";
    ScoreInTheLevel(atLevelStart);
    ASSERT_FALSE(HasFatalFailure());
    menu = PressEsc();
    ASSERT_NE(menu, nullptr);
    Press(menu->GetRestartButton());
    box = Box("Restart Level Confirmation",
              "This option will reset the current level back to its initial state.  Are you sure you want to re-start "
              "from the beginning of this level and lose all the points and ion spheres you have earned so far?");
    ASSERT_NE(box, nullptr);
    Press(ChildTitled<CJButton>(box, "Restart Level"));
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 400)) << "the level never began again";
    EXPECT_EQ(Playfield()->m_RoundIndex, 1u);
    EXPECT_EQ(Score(), atLevelStart);
    EXPECT_EQ(Playfield()->m_NumLivesLeft, livesAtLevelStart);
    EXPECT_EQ(Game()->m_GoldRingsCollectedThisLevelThisTime, 0u);
    EXPECT_EQ(Record()->m_pSuspendedGame, nullptr) << "a restart leaves no saved game behind";

    // Abort offers to save instead; "Keep Playing" goes on, "End Game" ends the game.
    ScoreInTheLevel(atLevelStart);
    ASSERT_FALSE(HasFatalFailure());
    menu = PressEsc();
    ASSERT_NE(menu, nullptr);
    Press(menu->GetAbortButton());
    box = Box("End Game Confirmation", "Would you like to save this game so it can be continued later?");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(FindChild<CJImageCheckBox>(box), nullptr);
    EXPECT_NE(ChildTitled<CJButton>(box, "Save and Exit"), nullptr);
    Press(ChildTitled<CJButton>(box, "Keep Playing"));
    EXPECT_TRUE(RunUntil([] { return Open<CJMessageBox>() == nullptr; }, 20)) << "Keep Playing closes the box";
    menu = Open<COrbalithPauseMenu>();
    ASSERT_NE(menu, nullptr) << "the pause menu stays under the box";
    Press(menu->GetAbortButton());
    box = Box("End Game Confirmation", "Would you like to save this game so it can be continued later?");
    ASSERT_NE(box, nullptr);
    Press(ChildTitled<CJButton>(box, "End Game"));
    ASSERT_TRUE(RunUntil([] { return Open<CPlanetSelectWindow>() != nullptr; }, 400))
        << "the ended game never left for the planet select";
    EXPECT_FALSE(pOrbalithTheGame->IsGameMode());
    EXPECT_NE(COrbalithMainMenu::sm_pInstance, nullptr) << "the planets open in the main menu's place";
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
    Quit();

    std::unique_ptr<CStats> stats = ReadStatsFile();
    CPlayerStatsForRoundSet* set = SetRecord(stats.get(), "Vessa Shallows");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_pSuspendedGame, nullptr) << "no saved game after the game ended";
    EXPECT_EQ(set->m_CareerTotals.m_GamesFinished, 1u) << "the ended game is recorded once";
}
