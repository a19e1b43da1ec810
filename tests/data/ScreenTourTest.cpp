// The screen tour: every window and screen the game has, opened over the shipped data and drawn
// for one frame at 800 x 600, without a fatal message, and compared with its golden image under
// tests/fixtures/data/tour-*.png (so a window that leaves out its buttons, texts or pictures
// fails): the main menu, player select and edit, quest, planet and level select (with the
// selected set's shipped levels), the resume menu, My Stuff from the main menu, the credits
// scrolled a few seconds in, My Stuff as the rank screen of the end-of-level experience display,
// the pause and options menus, the display options, each help page, the party menu (two
// synthetic mice, player 1's choices made), the competitive end-of-level window after a match's last round, and the
// completed-planet and completed-game screens (their dates fixed). Each window is drawn after one update of the fake
// clocks with the mouse away from it, so the pixels are the same on every run. ORB_GOLDEN_OUT=<folder> writes what was
// drawn there, to look at and copy into the fixtures. A screen added later joins the tour here.
#include "../game/frontend/WindowTestSupport.h"
#include "FakeMice.h"
#include "blit/BlitNormal.h"
#include "game/core/ActivePlayers.h"
#include "game/core/CommandQueue.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/core/VideoOptionsDialogOrbalith.h"
#include "game/frontend/Credits.h"
#include "game/frontend/EndLevelCompetitive.h"
#include "game/frontend/HelpMenu.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/PlayerWindows.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/StartGameWindow.h"
#include "game/frontend/Trophies.h"
#include "game/frontend/ZimboFrolicMenu.h"
#include "game/progress/Achievements.h"
#include "game/progress/Ranks.h"
#include "game/progress/UILayout.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "sound/Audio.h"

namespace {

// The playfield's services with the selected set's shipped levels (as the game has them) and the
// slides drawn as the slide show draws them: the named frame, then the layout with its
// substitutions over it, on the tour's screen.
class CTourPlayfieldServices : public CFakePlayfieldServices {
public:
    explicit CTourPlayfieldServices(CFrame* target) : m_pTarget(target) {}
    CBrickLayout* GetRound(unsigned int index) override { return CPlayfieldServices::GetRound(index); }
    unsigned int GetNumRounds() override { return CPlayfieldServices::GetNumRounds(); }
    void ShowSlideScreen(const char* frameName, const CFrameOverlayOptions* layout,
                         CTextSubstitutionList* substitutions, bool keep) override
    {
        CFakePlayfieldServices::ShowSlideScreen(frameName, layout, substitutions, keep);
        // The dates the slides show (today's) fixed, so that the picture is the same on every run.
        CTextSubstitutionList fixed;
        for (const char* date : {"%s[currentDate]", "%s[DateAwarded]"})
            fixed.AddSubstitution(date, "May 04, 2025");
        for (unsigned int i = 0; substitutions && i < substitutions->GetCount(); ++i) {
            const CTextSubstitution* entry = substitutions->GetSubstitution(i);
            fixed.AddSubstitution(entry->m_Token, entry->m_Text, entry->m_pTokenInfo);
        }
        m_pTarget->Fill(CColor(0, 0, 0, 255));
        CFrame* picture = DefaultFrameList.GetObject(DefaultFrameList.FindNoFail(frameName));
        ASSERT_NE(picture, nullptr) << frameName;
        m_pTarget->Blit(picture, 0, 0, &BlitNormal);
        ASSERT_NE(layout, nullptr) << frameName;
        layout->ApplyToFrame(m_pTarget, &fixed, false);
        ++m_SlidesDrawn;
    }
    unsigned int m_SlidesDrawn = 0;

private:
    CFrame* m_pTarget;
};

class ScreenTour : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        CCommandQueue::Instance()->ExecuteAllNow();
        m_Playfield.reset();  // the tour's own services draw the slides
        m_Tour.emplace(&m_Target);
        m_Tour->m_pWindowTree = m_pScreen;
        Player()->m_Name = CJString("Ada");
        CInfo::SetSelectedRoundsetIndex(SetOf(0));
    }
    void TearDown() override
    {
        CPlayfield::Instance()->CloseRankScreen();
        CCommandQueue::Instance()->ExecuteAllNow();
        m_pScreen->CloseAllChildren();
        m_Tour.reset();
        CFrontEndWindowTest::TearDown();
    }

    // The window opened alone on the screen, the mouse away from it, drawn for a frame after one
    // update and compared with its golden image tests/fixtures/data/tour-<golden>.png, then closed.
    void Visit(CJWindow* window, const char* golden)
    {
        SCOPED_TRACE(golden);
        m_pScreen->OpenWindow(window, eWinPosCentred);
        MoveMouse(10, 10);
        Step();
        EXPECT_EQ(m_pScreen->GetFirstChild(), window) << "the window is on the screen";
        DrawScreen();
        ExpectTargetMatches(std::string("data/tour-") + golden);
        m_pScreen->CloseAllChildren();
    }

    // Runs the tour; a fatal exit inside it fails the test with the message the engine showed.
    static void WithoutFatal(const std::function<void()>& tour)
    {
        const FatalResult result = CatchFatal(tour);
        if (result.exited)
            ADD_FAILURE() << "fatal exit (status " << result.status << "):\n" << result.output;
        else if (::testing::Test::HasFailure())
            std::fputs(result.output.c_str(), stdout);
    }

    std::optional<CTourPlayfieldServices> m_Tour;
    int m_Done = 0;
};

}  // namespace

TEST_F(ScreenTour, EveryWindowAndScreenDrawsItsGoldenImage)
{
    WithoutFatal([&] {
        Visit(COrbalithMainMenu::Create(), "main-menu");
        Visit(new CPlayerSelectWindow(nullptr, new CCountingCommand(&m_Done)), "player-select");
        const CJString title("New Player");
        CPlayerStats* profile = CPlayerStats::CreateDefaultProfile();
        Visit(new CPlayerEditWindow(nullptr, &title, profile, new CCountingCommand(&m_Done)), "player-edit");
        delete profile;
        Visit(new CQuestSelectWindow(nullptr), "quest-select");
        Visit(new CPlanetSelectWindow(nullptr), "planet-select");
        Visit(new CNewGameMenu(nullptr), "level-select");
        Visit(new CResumeGameMenu(nullptr, true), "resume");
        Visit(new CMyStuffWindow, "my-stuff");
        {
            // The credits a few seconds after they opened: the emblem, the headings and the team.
            // The clocks go back afterwards, so that the windows after it draw as before.
            const uint64_t opened = CFakeClocks::GetMicros();
            const uint32_t ticks = CFakeClocks::GetTicks();
            CJWindow* credits = CCreditsWindow::Create(nullptr);
            CFakeClocks::AdvanceMicros(9000000);
            Visit(credits, "credits");
            CFakeClocks::SetMicros(opened);
            CFakeClocks::SetTicks(ticks);
        }

        // The end-of-level experience display: My Stuff as its rank screen, the count drawn over
        // the playfield.
        {
            SCOPED_TRACE("experience display");
            CPlayfield::Instance()->m_RoundIndex = 0;
            auto* record = new CExperiencePointsForLevel;
            record->SetPreviousTimeData(0);
            record->m_RoundCompleted = true;
            record->CalculateXpForThisPlay();
            CPlayfield::Instance()->m_pExperienceOnDisplay = record;
            record->StartCountdownToBeginDisplay();
            record->Update(0.05f);
            ASSERT_NE(record->m_pDisplayWindow, nullptr) << "the rank screen opened";
            EXPECT_NE(Open<CMyStuffWindow>(), nullptr);
            Step();
            DrawScreen();
            record->Draw(&m_Target);
            ExpectTargetMatches("data/tour-experience-display");
            CPlayfield::Instance()->CloseRankScreen();
            Step();
            EXPECT_EQ(Open<CMyStuffWindow>(), nullptr);
        }

        // The party menu: player 1 (the first mouse) has a ship and a ball, player 2 nothing yet;
        // the first mouse over the chooser, the second in player 2's column, a third (unowned,
        // the last one replayed) over the tail gunner's button.
        {
            SCOPED_TRACE("party menu");
            CFakeMice mice(3);
            CActivePlayerList& players = CActivePlayerList::Instance();
            players.Reset();
            CFrolzimboMessageGenerator::Instance()->Reset();
            players.SetNumberOfActivePlayers(2);
            players.GetOrAddPlayerForMouseIndex(0);
            players.GetPlayer(0)->m_ShipStyleSheetIndex =
                CPlayerShipStyleSheetArray::Instance()->Find("Player Ships/Default Player Ship");
            players.GetPlayer(0)->m_BallSequenceIndex = Player()->m_BallArt;
            players.GetOrAddPlayerForMouseIndex(1);
            mice[0].MoveTo(640, 500);
            mice[1].MoveTo(420, 380);
            mice[2].MoveTo(380, 70);
            m_pScreen->OpenWindow(CZimboFrolicMenu::Create(nullptr), eWinPosKeep);
            Step();
            EXPECT_NE(Open<CZimboFrolicMenu>(), nullptr);
            DrawScreen();
            ExpectTargetMatches("data/tour-party-menu");
            m_pScreen->CloseAllChildren();
            Step();
            players.Reset();
        }

        // The competitive window after the last round of the set, the match won 2 to 1 by player
        // 2, both reveals done.
        {
            SCOPED_TRACE("competitive window");
            CActivePlayerList& players = CActivePlayerList::Instance();
            players.SetNumberOfActivePlayers(2);
            const unsigned int ship = CPlayerShipStyleSheetArray::Instance()->Find("Player Ships/Default Player Ship");
            players.GetPlayer(0)->m_ShipStyleSheetIndex = players.GetPlayer(1)->m_ShipStyleSheetIndex = ship;
            CPlayfield* playfield = CPlayfield::Instance();
            ASSERT_NE(CRoundSet::Active(), nullptr);
            playfield->m_RoundIndex = CRoundSet::Active()->GetNumRounds() - 1;
            playfield->m_RoundsWon[0] = 1;
            playfield->m_RoundsWon[1] = 2;
            CGameStats* game = CStats::Instance()->GetCurrentGameStats();
            game->m_MultiPlayerPointsScored[0] = 800;
            game->m_MultiPlayerPointsScored[1] = 1250;
            CJWindow* window = playfield->CreateEndLevelCompetitiveWindow();
            m_pScreen->OpenWindow(window, eWinPosKeep);
            const CUILayout& ui = CUILayout::Instance();
            Step(16, std::max(ui.m_DelayForLevelWinnerReveal, ui.m_DelayForMatchWinnerReveal) + 0.1f);
            auto* competitive = Open<CEndLevelCompetitiveWindow>();
            ASSERT_NE(competitive, nullptr);
            EXPECT_TRUE(competitive->GetMatchWinnerRevealed());
            MoveMouse(10, 10);
            DrawScreen();
            ExpectTargetMatches("data/tour-competitive-window");
            m_pScreen->CloseAllChildren();
            Step();
            EXPECT_EQ(m_Tour->m_Audio.size(), 2u) << "the round's and the match's winner sounds";
            m_Tour->m_Audio.clear();
            playfield->m_RoundIndex = 0;
            playfield->m_RoundsWon[0] = playfield->m_RoundsWon[1] = 0;
            players.Reset();
        }

        // The completed-planet and completed-game screens, as slides; compared at a quarter of
        // their size, as their starry pictures store poorly.
        CPlayfield::Instance()->ShowCompletedPlanetScreen(true);
        EXPECT_EQ(m_Tour->m_SlidesDrawn, 1u) << "the completed-planet screen";
        ExpectTargetMatches("data/tour-completed-planet", 4);
        CPlayfield::Instance()->ShowCompletedGameScreen(true, CQuestArray::Instance().Find("Orbalith Quenzara"), true);
        EXPECT_EQ(m_Tour->m_SlidesDrawn, 2u) << "the completed-game screen";
        ExpectTargetMatches("data/tour-completed-game", 4);
        EXPECT_EQ(m_Tour->m_Audio, (std::vector<std::string>{"Completed Planet", "Completed Game.wav"}));
        // Those tunes and the counted point's sound are there to be heard.
        for (const char* audio : {"Completed Planet", "Completed Game.wav"})
            EXPECT_NE(CAudioArray::Instance()->Find(audio), CVirtualArray::NotFound) << audio;
        EXPECT_NE(CRanks::Instance()->m_PointCountedSound, 0u);

        // The pause and options menus, the display options and the help pages (last, so the
        // pictures above keep their moment of the fake clocks).
        Visit(COrbalithPauseMenu::Create(nullptr), "pause-menu");
        Visit(COrbalithOptionsMenu::Create(nullptr), "options-menu");
        Visit(new CVideoOptionsOrbalith(nullptr), "display-options");

        // The help menu, each of its pages.
        {
            SCOPED_TRACE("help pages");
            auto* help = new COrbalithHelpMenu(nullptr);
            m_pScreen->OpenWindow(help, eWinPosKeep);
            MoveMouse(10, 10);
            for (unsigned int page = 1; page <= help->GetNumPages(); ++page) {
                Step();
                DrawScreen();
                ExpectTargetMatches("data/tour-help-page-" + std::to_string(page));
                if (page < help->GetNumPages())
                    help->ParentNotify(help->GetNextButton(), eNotifyActivated);
            }
            m_pScreen->CloseAllChildren();
            Step();
        }
    });
}

// The trophy room with some achievements earned and the pointer on the world cup (its halo and
// texts shown), the new-trophy window at the end of a level, and the ring master's screen shown
// from the trophy room over a hand-made ring-hunt record.
TEST_F(ScreenTour, TheTrophyWindowsDrawTheirGoldenImages)
{
    WithoutFatal([&] {
        for (const char* earned : {"Power Rush", "Longevity", "Frantic Juggler", "World Cup", "Ring Trophy"})
            CAchievementHistory::Instance()->SetHasBeenEarnedByIndex(CAchievementArray::Instance()->FindNoFail(earned));
        CPlayfield* playfield = CPlayfield::Instance();
        playfield->m_AchievementsEarnedThisRound.Set(nullptr, 0);

        auto* room = new CTrophyWindow(nullptr);
        m_pScreen->OpenWindow(room, eWinPosCentred);
        CFrameOverlayOptions* layout =
            FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.FindNoFail("Trophy Room"));
        const CPoint cup =
            static_cast<CAchievementFrameOverlayOverlay*>(layout->FindOverlay("WorldCup", nullptr))->m_Position;
        MoveMouse(cup.x, cup.y);
        Step();
        DrawScreen();  // the first drawing finds the cup under the pointer, the next tells it
        DrawScreen();
        ExpectTargetMatches("data/tour-trophy-room");

        // The ring master's screen from a record made by hand.
        CWinStats& hunt = Player()->m_RingMasterWinStats;
        hunt.m_DateAwarded = CJString("May 04, 2025");
        hunt.m_RingsFound = CJString("30");
        hunt.m_TotalRings = CJString("30");
        hunt.m_BricksDestroyed = CJString("1,482");
        hunt.m_TotalTimePlayed = CJString("2:41:07");
        room->ShowRingTrophyScreen();
        EXPECT_EQ(m_Tour->m_SlidesDrawn, 1u) << "the ring master's screen";
        ExpectTargetMatches("data/tour-ring-master", 4);
        m_pScreen->CloseAllChildren();

        playfield->SetAchievementHasBeenEarnedThisRound(CAchievementArray::Instance()->FindNoFail("Power Rush"));
        playfield->SetAchievementHasBeenEarnedThisRound(CAchievementArray::Instance()->FindNoFail("Longevity"));
        Visit(CNewTrophyEarnedWindow::Create(nullptr), "new-trophy");
        playfield->m_AchievementsEarnedThisRound.Set(nullptr, 0);
    });
}
