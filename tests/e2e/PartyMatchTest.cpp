// A competitive match played end to end by two players with a synthetic mouse each: the main
// menu's party button, the party menu clicked through with the two mice (each picks a ship and
// a ball), the quest's first planet ("Vessa Shallows") from its level 2, so the match is two
// levels long; each ship steered by its own mouse after its own balls, each round ended by the
// competitive window, and the last one by the match winner.
#include "EndToEnd.h"
#include "FakeMice.h"
#include "game/core/ActivePlayers.h"
#include "game/core/GameType.h"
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
    // Both players play the level until the competitive window opens over it.
    CEndLevelCompetitiveWindow* PlayRound(unsigned int passes = 40000)
    {
        for (unsigned int i = 0; i < passes && pTheGame; ++i) {
            if (auto* window = Open<CEndLevelCompetitiveWindow>())
                return window;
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

    // The quest's first planet, level 2 of its three (a competitive game may start anywhere).
    CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
    ASSERT_NE(quests, nullptr);
    Press(quests->GetQuestButtons()[CQuestArray::Instance().Find("Orbalith Quenzara")]);
    CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
    ASSERT_NE(planets, nullptr);
    ASSERT_TRUE(RunUntil([planets] { return planets->GetBackButton()->IsEnabled(); }, 200));
    Press(planets->GetPlanetButtons()[0]);
    if (auto* resume = Open<CResumeGameMenu>())
        Press(resume->GetStartNewButton());
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ASSERT_NE(levels, nullptr);
    Press(levels->GetDifficultyButtons().GetButton(2));
    ASSERT_GE(levels->GetLevelButtons().size(), 3u);
    Press(levels->GetLevelButtons()[1]);
    ASSERT_TRUE(
        RunUntil([] { return InLevel() && Playfield()->GetSimulationData()->m_PlayerShips.GetCount() == 2; }, 200))
        << "the match never began with two ships";
    EXPECT_STREQ(CRoundSetList::Instance()->GetJString(CInfo::GetSelectedRoundsetIndex()).GetCharPtr(),
                 "Round Sets/Vessa Shallows");
    EXPECT_EQ(CStats::Instance()->GetCurrentGameStats()->m_GameType, competitive);

    for (unsigned int round : {1u, 2u}) {
        ASSERT_EQ(Playfield()->m_RoundIndex, round);
        CEndLevelCompetitiveWindow* window = PlayRound();
        ASSERT_NE(window, nullptr) << "level " << round + 1 << " never ended in the competitive window";
        EXPECT_EQ(RequiredBricksLeft(), 0u) << "level " << round + 1 << " was not cleared";
        const bool last = round == 2;
        EXPECT_EQ(window->GetIsLastRound(), last);
        ASSERT_TRUE(RunUntil(
            [window, last] { return window->GetLevelWinnerRevealed() && (!last || window->GetMatchWinnerRevealed()); },
            2000));
        const unsigned int* won = Playfield()->m_RoundsWon;
        EXPECT_EQ(won[0] + won[1] + won[2], round) << "rounds decided so far";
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
