// A competitive match played end to end by two players with a synthetic mouse each: the main
// menu's party button, the party menu clicked through with the two mice (each picks a ship and
// a ball), the quest's first planet ("Vessa Shallows") from its last but one level, so the
// match is two levels long; each ship steered by its own mouse after its own balls, each round ended by the
// competitive window, and the last one by the match winner.
#include "EndToEnd.h"
#include "FakeMice.h"
#include "game/core/ActivePlayers.h"
#include "game/core/GameType.h"
#include "game/core/Shots.h"
#include "game/frontend/EndLevelCompetitive.h"
#include "game/frontend/ZimboFrolicMenu.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/TextSubstitution.h"

namespace {

class PartyMatch : public CEndToEndTest {
protected:
    // Mouse i moved onto the window's centre, then pressed and released there, a pass each.
    void ClickWith(unsigned int i, CJWindow* window)
    {
        ASSERT_NE(window, nullptr);
        const CRect& rect = window->GetScreenRect();
        m_Mice[i].MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Pass();
        m_Mice[i].SetButtonStates(1);
        Pass();
        m_Mice[i].SetButtonStates(0);
        Pass();
    }
    // The party menu's chooser button at the "MyStuff" marker.
    static CJWindow* ChooserButton(CZimboFrolicMenu* menu, const char* marker)
    {
        CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.Find("MyStuff"));
        CFrameOverlayPositionMarker* place = layout ? layout->FindPositionMarker(marker) : nullptr;
        for (CJWindow* child = menu->GetChooser()->GetFirstChild(); place && child; child = child->GetNext())
            if (dynamic_cast<CSpecialButton*>(child) && child->GetPos().left == place->m_Position.x &&
                child->GetPos().top == place->m_Position.y)
                return child;
        return nullptr;
    }
    // From the quest select that the party menu's "Play" opens: the quest, its first planet, a new
    // game; the level select of that planet.
    void OpenFirstPlanetsLevels(CNewGameMenu** levels)
    {
        CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
        ASSERT_NE(quests, nullptr);
        Press(QuestButton(quests, "Orbalith Quenzara"));
        CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
        ASSERT_NE(planets, nullptr);
        ASSERT_TRUE(RunUntil([planets] { return planets->GetBackButton()->IsEnabled(); }, 200));
        Press(planets->GetPlanetButtons()[0]);
        if (auto* resume = Open<CResumeGameMenu>())
            Press(resume->GetStartNewButton());
        *levels = Open<CNewGameMenu>();
        ASSERT_NE(*levels, nullptr);
    }
    // Both players play the level until the competitive window opens over it.
    CEndLevelCompetitiveWindow* PlayRound(unsigned int passes = 40000)
    {
        for (unsigned int i = 0; i < passes && pTheGame; ++i) {
            if (auto* window = Open<CEndLevelCompetitiveWindow>())
                return window;
            // The achievements a round earned are shown before its result, one Done each.
            if (auto* earned = Open<CNewTrophyEarnedWindow>())
                Press(earned->GetDoneButton());
            if (InLevel()) {
                m_First.Step();
                m_Second.Step();
            }
            Pass();
        }
        return Open<CEndLevelCompetitiveWindow>();
    }

    CFakeMice m_Mice{2};
    CBallFollower m_First;
    CBallFollower m_Second;
};

}  // namespace

TEST_F(PartyMatch, TwoMiceChooseThroughThePartyMenuAndPlayACompetitiveMatchOfTwoLevelsToItsWinner)
{
    StartProgram();
    m_Playing = false;  // the two followers below play
    m_First.m_pMouse = &m_Mice[0];
    m_Second.m_pMouse = &m_Mice[1];
    m_Second.m_ShipIndex = 1;

    Press(COrbalithMainMenu::sm_pInstance->GetPartyButton());
    CZimboFrolicMenu* menu = Open<CZimboFrolicMenu>();
    ASSERT_NE(menu, nullptr) << "the party button opens the party menu";
    ASSERT_TRUE(RunUntil([menu] { return ChooserButton(menu, "S_0") != nullptr; }, 60));
    for (unsigned int i = 0; i < kUpdatesPerDraw; ++i)
        Pass();  // a draw lays out the screen rectangles
    const unsigned int competitive = CGameTypeArray::Instance()->Find("Competitive");
    EXPECT_EQ(menu->GetSelectedGameType(), competitive);
    for (unsigned int mouse : {0u, 1u}) {
        ClickWith(mouse, ChooserButton(menu, "S_0"));
        ClickWith(mouse, ChooserButton(menu, "B_0"));
    }
    CActivePlayerList& players = CActivePlayerList::Instance();
    ASSERT_EQ(players.GetNumberOfActivePlayers(), 2u);
    for (unsigned int p : {0u, 1u}) {
        EXPECT_EQ(players.GetPlayer(p)->m_MouseIndex, p);
        EXPECT_NE(players.GetPlayer(p)->m_ShipStyleSheetIndex, 0u) << "player " << p + 1;
        EXPECT_NE(players.GetPlayer(p)->m_BallSequenceIndex, 0u) << "player " << p + 1;
    }
    ClickWith(0, menu->GetPlayButton());
    ASSERT_EQ(Open<CZimboFrolicMenu>(), nullptr) << menu->GetErrorText().GetCharPtr();

    // The quest's first planet from its last but one level (a competitive game may start
    // anywhere, a locked level too).
    CNewGameMenu* levels = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFirstPlanetsLevels(&levels));
    Press(levels->GetDifficultyButtons().GetButton(2));
    const unsigned int count = unsigned(levels->GetLevelButtons().size());
    ASSERT_GE(count, 3u);
    const unsigned int first = count - 2;
    Press(levels->GetLevelButtons()[first]);
    ASSERT_TRUE(
        RunUntil([] { return InLevel() && Playfield()->GetSimulationData()->m_PlayerShips.GetCount() == 2; }, 200))
        << "the match never began with two ships";
    EXPECT_STREQ(CRoundSetList::Instance()->GetJString(CInfo::GetSelectedRoundsetIndex()).GetCharPtr(),
                 "Round Sets/Vessa Shallows");
    EXPECT_EQ(CStats::Instance()->GetCurrentGameStats()->m_GameType, competitive);

    for (unsigned int round : {first, first + 1}) {
        ASSERT_EQ(Playfield()->m_RoundIndex, round);
        CEndLevelCompetitiveWindow* window = PlayRound();
        ASSERT_NE(window, nullptr) << "level " << round + 1 << " never ended in the competitive window";
        EXPECT_EQ(RequiredBricksLeft(), 0u) << "level " << round + 1 << " was not cleared";
        const bool last = round == first + 1;
        EXPECT_EQ(window->GetIsLastRound(), last);
        ASSERT_TRUE(RunUntil(
            [window, last] { return window->GetLevelWinnerRevealed() && (!last || window->GetMatchWinnerRevealed()); },
            2000));
        const unsigned int* won = Playfield()->m_RoundsWon;
        EXPECT_EQ(won[0] + won[1] + won[2], round - first + 1) << "rounds decided so far";
        if (!last) {
            Press(window->GetContinueButton());
            ASSERT_TRUE(RunUntil([round] { return InLevel() && Playfield()->m_RoundIndex == round + 1; }, 400));
            continue;
        }
        EXPECT_STREQ(window->GetTitleJ().GetCharPtr(), "Match Complete");
        EXPECT_EQ(window->GetEndGameButton(), nullptr) << "one button ends the game";
        CTextSubstitutionList substitutions;
        window->FillTextSubstitutionList(&substitutions);
        const std::string winner = substitutions.ApplyToString(CJString("%s[matchwinner]")).GetCharPtr();
        const std::string expected = won[0] == won[1]  ? "It's A Tie!"
                                     : won[0] > won[1] ? "Player 1 Wins!"
                                                       : "Player 2 Wins!";
        EXPECT_EQ(winner, expected);
        Press(window->GetContinueButton());
    }
    EXPECT_TRUE(RunUntil([] { return COrbalithMainMenu::sm_pInstance && !pOrbalithTheGame->IsGameMode(); }, 2000))
        << "the match's end leads back to the menus";
    EndProgram();
}

// The tail gunner through the same menu: the first mouse picks a ship and steers it, the second
// picks a ball and rides the first ball in play; each of the second mouse's fresh clicks fires
// from that ball towards its cursor, and the ship player's clicks fire nothing.
TEST_F(PartyMatch, UnderTheTailGunnerTheSecondMiceClicksFireFromTheBallItRides)
{
    StartProgram();
    m_Playing = false;
    m_First.m_pMouse = &m_Mice[0];

    Press(COrbalithMainMenu::sm_pInstance->GetPartyButton());
    CZimboFrolicMenu* menu = Open<CZimboFrolicMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(RunUntil([menu] { return ChooserButton(menu, "S_0") != nullptr; }, 60));
    for (unsigned int i = 0; i < kUpdatesPerDraw; ++i)
        Pass();
    const unsigned int tailGunner = CGameTypeArray::Instance()->Find("Tail Gunner");
    CJButton* typeButton = nullptr;
    for (CJButton* button : menu->GetGameTypeButtons())
        if (button->GetTitleJ().Compare("Tail Gunner") == 0)
            typeButton = button;
    ClickWith(0, typeButton);
    ASSERT_EQ(menu->GetSelectedGameType(), tailGunner);
    ClickWith(0, ChooserButton(menu, "S_0"));
    ClickWith(1, ChooserButton(menu, "B_0"));
    CActivePlayerList& players = CActivePlayerList::Instance();
    ASSERT_EQ(players.GetNumberOfActivePlayers(), 2u);
    ASSERT_EQ(players.FindPlayerWithMouseIndex(0), 0u) << "the ship player is player 1";
    ASSERT_EQ(players.FindPlayerWithMouseIndex(1), 1u) << "the ball player is player 2";
    ClickWith(0, menu->GetPlayButton());
    ASSERT_EQ(Open<CZimboFrolicMenu>(), nullptr) << menu->GetErrorText().GetCharPtr();

    CNewGameMenu* levels = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFirstPlanetsLevels(&levels));
    Press(levels->GetLevelButtons()[0]);
    ASSERT_TRUE(RunUntil([] { return InLevel(); }, 200)) << "the tail-gunner level never began";
    ASSERT_NE(dynamic_cast<CTailGunner*>(CGameType::Active()), nullptr);
    EXPECT_EQ(Playfield()->GetSimulationData()->m_PlayerShips.GetCount(), 1u) << "one ship, the gunner rides";

    auto shotsBy = [](unsigned int player) {
        CSpriteList& shots = Playfield()->GetSimulationData()->m_PlayerShots;
        unsigned int count = 0;
        for (unsigned int i = 0; i < shots.GetCount(); ++i)
            if (auto* shot = dynamic_cast<CShotAI*>(shots.GetSprite(i)->GetAI());
                shot && shot->GetPlayerIndex() == player)
                ++count;
        return count;
    };
    auto gunnerShots = [&shotsBy] { return shotsBy(1); };
    unsigned int shipShots = 0;
    // The ship player launches and keeps the ball up; the gunner aims above the ridden ball.
    auto ridden = [] {
        auto* gunner = dynamic_cast<CTailGunner*>(CGameType::Active());
        return gunner ? gunner->GetTargetBall() : nullptr;
    };
    unsigned int fired = 0;
    unsigned int clicks = 0;
    for (unsigned int pass = 0; pass < 6000 && fired < 3 && InLevel(); ++pass) {
        m_First.Step();
        if (CBallAI* ball = ridden(); ball && pass % 90 == 0) {
            const CFPoint at = ball->GetOwnerSprite()->m_Position;
            m_Mice[1].MoveTo(int(at.x), std::max(20, int(at.y) - 150));
            m_Mice[1].SetButtonStates(1);
            ++clicks;
        } else if (pass % 90 == 3) {
            m_Mice[1].SetButtonStates(0);
        }
        const unsigned int before = gunnerShots();
        Pass();
        if (gunnerShots() > before)
            ++fired;
        shipShots += shotsBy(0);
    }
    EXPECT_EQ(shipShots, 0u) << "the ship player's clicks launch balls and fire nothing";
    EXPECT_GE(fired, 3u) << "the gunner's clicks fired " << fired << " times in " << clicks << " clicks";
    EndProgram();
}
