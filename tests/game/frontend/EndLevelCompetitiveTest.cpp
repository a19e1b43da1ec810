// The competitive end-of-level window over the shipped data: scores and rounds won, the round's
// winner revealed after its delay (a tie shows at both players), the match winner and the trophy
// after the last round with the one button that ends the game, and the big ship pictures.
#include "WindowTestSupport.h"
#include "game/core/ActivePlayers.h"
#include "game/core/Playfield.h"
#include "game/frontend/EndLevelCompetitive.h"
#include "game/progress/UILayout.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"

namespace {

// Each test puts a round index, scores and a tally into the shared playfield and stats through
// Show, which then creates and opens the window. Time moves only by the seconds a test hands to
// Update, so a reveal can be checked just before and just after its delay. What the window shows
// is read back as substituted text, as sequences in the shared layout and as a count of buttons.
class EndLevelCompetitive : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        m_Playfield->AddRounds(3);
        m_Playfield->m_pWindowTree = m_pScreen;
        CActivePlayerList::Instance().Reset();
    }
    void TearDown() override
    {
        CPlayfield* playfield = CPlayfield::Instance();
        // The slots hold player 1's wins, player 2's wins and the ties. They sit in the shared
        // playfield, so a tally left here could reach the next test.
        playfield->m_RoundsWon[0] = playfield->m_RoundsWon[1] = playfield->m_RoundsWon[2] = 0;
        playfield->m_RoundIndex = 0;
        CActivePlayerList::Instance().Reset();
        CFrontEndWindowTest::TearDown();
    }

    // The window after round `round` (from 0) of three with the scores and rounds won so far.
    CEndLevelCompetitiveWindow* Show(unsigned int round, int first, int second, unsigned int won1, unsigned int won2,
                                     unsigned int ties)
    {
        CPlayfield* playfield = CPlayfield::Instance();
        // The round, tally and scores go in before the window is created, because the set of
        // buttons depends on them: with the three rounds from SetUp, index 2 is the last round and
        // gives one button instead of two.
        playfield->m_RoundIndex = round;
        playfield->m_RoundsWon[0] = won1;
        playfield->m_RoundsWon[1] = won2;
        playfield->m_RoundsWon[2] = ties;
        CGameStats* game = CStats::Instance()->GetCurrentGameStats();
        game->m_MultiPlayerPointsScored[0] = unsigned(first);
        game->m_MultiPlayerPointsScored[1] = unsigned(second);
        CJWindow* window = playfield->CreateEndLevelCompetitiveWindow();
        // EXPECT and not ASSERT, since a fatal GoogleTest assertion returns without a value and
        // does not compile in a function that returns one.
        EXPECT_TRUE(CPlayfield::GetServices()->OpenWindow(window, false));
        return static_cast<CEndLevelCompetitiveWindow*>(window);
    }
    static std::string Text(CEndLevelCompetitiveWindow* window, const char* token)
    {
        CTextSubstitutionList substitutions;
        // The list is filled anew on each call, so the text reflects the window's state at that
        // moment. A token whose winner is not yet revealed comes out as an empty string.
        window->FillTextSubstitutionList(&substitutions);
        return substitutions.ApplyToString(CJString(token)).GetCharPtr();
    }
    static unsigned int SequenceOf(const char* item)
    {
        // The trophies and ships are read from the shared layout object and not from the window,
        // which is why no window is passed in.
        CFrameOverlayOptions* layout =
            FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.Find("End Of Level Competitive Display"));
        auto* overlay = static_cast<CFrameOverlaySequenceOverlay*>(layout->FindOverlay(item, nullptr));
        // A missing overlay gives a value other than 0, so a misspelt item name cannot pass for an
        // overlay that is there with no picture.
        return overlay ? overlay->m_Sequence : 0xFFFFFFFFu;
    }
    static unsigned int Buttons(CJWindow* window)
    {
        unsigned int buttons = 0;
        // The comparison adds 1 for a button and 0 for anything else. Direct children alone are
        // counted, not windows nested deeper.
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNext())
            buttons += dynamic_cast<CJButton*>(child) != nullptr;
        return buttons;
    }
};

}  // namespace

TEST_F(EndLevelCompetitive, TheRoundsWinnerIsRevealedAfterItsDelayAndATieShowsAtBothPlayers)
{
    struct Case {
        int first, second;
        const char* won1;
        const char* won2;
        unsigned int effects;
    };
    // A tie counts one effect for each player, so 500:500 expects two and a clear win expects one.
    const Case cases[] = {{500, 500, "Tie", "Tie", 2}, {700, 300, "Winner!", "", 1}, {100, 900, "", "Winner!", 1}};
    const float delay = CUILayout::Instance().m_DelayForLevelWinnerReveal;
    // The first step below is the delay less 0.25 s, which must stay above zero for the "not yet"
    // checks to mean anything.
    ASSERT_GT(delay, 0.25f);
    for (const Case& c : cases) {
        // Emptied on each pass so that the single sound expected below belongs to this case's
        // window.
        m_Playfield->m_Audio.clear();
        // The tally is 1:0 for player 1 in every case, so the winner shown has to come from the
        // scores: 100:900 reveals player 2 in spite of it.
        CEndLevelCompetitiveWindow* window = Show(0, c.first, c.second, 1, 0, 0);
        EXPECT_STREQ(window->GetTitleJ().GetCharPtr(), "Level Complete");
        EXPECT_EQ(Text(window, "%s[player1score] %s[player2score]"),
                  std::to_string(c.first) + " " + std::to_string(c.second));
        EXPECT_EQ(Text(window, "%s[player1won]%s[player2won]"), "") << "not before the delay";
        window->Update(delay - 0.25f);
        EXPECT_FALSE(window->GetLevelWinnerRevealed());
        EXPECT_EQ(EffectsIn(window), 0u);
        window->Update(0.25f);
        EXPECT_TRUE(window->GetLevelWinnerRevealed());
        EXPECT_EQ(Text(window, "%s[player1won]"), c.won1) << c.first << ":" << c.second;
        EXPECT_EQ(Text(window, "%s[player2won]"), c.won2) << c.first << ":" << c.second;
        EXPECT_EQ(EffectsIn(window), c.effects) << c.first << ":" << c.second;
        EXPECT_EQ(m_Playfield->m_Audio.size(), 1u) << "the level winner's sound";
        EXPECT_EQ(Text(window, "%s[matchwinner]"), "") << "not the last round";
        EXPECT_EQ(Buttons(window), 2u) << "Continue and End Game";
        EXPECT_EQ(SequenceOf("player1trophy"), 0u);
        EXPECT_EQ(SequenceOf("player2trophy"), 0u);

        // Continue: the window closes, the playfield goes on, the own scores start again.
        window->Continue();
        Step();
        EXPECT_EQ(Open<CEndLevelCompetitiveWindow>(), nullptr);
        EXPECT_TRUE(CPlayfield::Instance()->m_EndLevelWindowClosed);
        EXPECT_EQ(CStats::Instance()->GetCurrentGameStats()->m_MultiPlayerPointsScored[0], 0u);
        // Cleared by hand, or the next case would find the flag already set and its check would
        // prove nothing.
        CPlayfield::Instance()->m_EndLevelWindowClosed = false;
    }
}

TEST_F(EndLevelCompetitive, AfterTheLastRoundTheMatchWinnerGetsTheTrophyAndTheOnlyButtonEndsTheGame)
{
    // A 3-round match won 2 to 1 by player 2.
    CEndLevelCompetitiveWindow* window = Show(2, 200, 800, 1, 2, 0);
    ASSERT_TRUE(window->GetIsLastRound());
    EXPECT_EQ(Buttons(window), 1u);
    ASSERT_NE(window->GetContinueButton(), nullptr);
    EXPECT_EQ(window->GetEndGameButton(), nullptr);
    const CRect& button = window->GetContinueButton()->GetPos();
    EXPECT_NEAR((button.left + button.right) / 2, window->GetWidth() / 2, 1) << "centred";
    // The three levels played agree with the tally, 1 + 2 + 0.
    EXPECT_EQ(Text(window, "%s[player1wins] %s[player2wins] %s[ties] %s[levelsplayed]"), "1 2 0 3");

    const CUILayout& ui = CUILayout::Instance();
    ASSERT_GT(ui.m_DelayForMatchWinnerReveal, ui.m_DelayForLevelWinnerReveal);
    window->Update(ui.m_DelayForLevelWinnerReveal);
    EXPECT_EQ(Text(window, "%s[player2won]"), "Winner!");
    EXPECT_EQ(Text(window, "%s[matchwinner]"), "");
    // Both delays run from the opening of the window. The first update has used up the level
    // winner's delay, so adding the difference brings the total to the match winner's delay.
    window->Update(ui.m_DelayForMatchWinnerReveal - ui.m_DelayForLevelWinnerReveal);
    ASSERT_TRUE(window->GetMatchWinnerRevealed());
    EXPECT_STREQ(window->GetTitleJ().GetCharPtr(), "Match Complete");
    EXPECT_EQ(Text(window, "%s[matchwinner]"), "Player 2 Wins!");
    EXPECT_EQ(Text(window, "%s[player1won]%s[player2won]"), "") << "the round's winner gives way to the match's";
    EXPECT_EQ(SequenceOf("player1trophy"), 0u);
    EXPECT_EQ(SequenceOf("player2trophy"), ui.m_MatchTrophySequence);
    // Without this a trophy sequence of 0 would make the winner's check pass with no trophy shown.
    EXPECT_NE(ui.m_MatchTrophySequence, 0u);

    // The one button ends the game without the game-over box.
    window->GetContinueButton()->GetCommand()->Execute();
    Step();
    EXPECT_EQ(Open<CEndLevelCompetitiveWindow>(), nullptr);
    EXPECT_TRUE(CPlayfield::Instance()->m_GameOverPending);
    EXPECT_FALSE(CPlayfield::Instance()->m_ShowGameOverWindow);
}

TEST_F(EndLevelCompetitive, ATiedMatchGivesBothPlayersTheTrophyAndEachPlayerShowsTheBigPictureOfTheirShip)
{
    CActivePlayerList& players = CActivePlayerList::Instance();
    players.SetNumberOfActivePlayers(2);
    const unsigned int ship = CPlayerShipStyleSheetArray::Instance()->Find("Player Ships/Default Player Ship");
    ASSERT_NE(ship, CVirtualArray::NotFound);
    // Players are indexed from 0, so this is player 2. Player 1 keeps no ship, which gives both
    // outcomes in one window.
    players.GetPlayer(1)->m_ShipStyleSheetIndex = ship;
    CEndLevelCompetitiveWindow* window = Show(2, 400, 400, 1, 1, 1);
    // One long update passes both delays at once, so the match result must appear even when no
    // update falls between the two reveals.
    window->Update(10.0f);
    EXPECT_EQ(Text(window, "%s[matchwinner]"), "It's A Tie!");
    EXPECT_EQ(SequenceOf("player1trophy"), CUILayout::Instance().m_MatchTrophySequence);
    EXPECT_EQ(SequenceOf("player2trophy"), CUILayout::Instance().m_MatchTrophySequence);
    EXPECT_EQ(SequenceOf("player1ship"), 0u) << "no ship chosen";
    EXPECT_EQ(SequenceOf("player2ship"), DefaultSequenceList.Find("Player Ship/Big Default Ship"));
    // Index 0 means no ship and maps to 0, which leaves the picture empty.
    EXPECT_EQ(CEndLevelCompetitiveWindow::GetBigShipSequenceIndexForShipSequenceIndex(0), 0u);
    window->DoAbortGame();
    Step();
}
