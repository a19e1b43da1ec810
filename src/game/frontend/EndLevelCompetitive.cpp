// The competitive end-of-level window.
#include "game/frontend/EndLevelCompetitive.h"

#include "game/core/ActivePlayers.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/MyStuff.h"
#include "game/progress/Stats.h"
#include "game/progress/UILayout.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedJString LevelCompleteString("Level Complete");
CTranslatedJString MatchCompleteString("Match Complete");
CTranslatedJString WinnerString("Winner!");
CTranslatedJString TieString("Tie");
// The bracketed placeholder is replaced by 1 or 2 in FillTextSubstitutionList(), so a translation
// has to keep it unchanged.
CTranslatedJString PlayerWinsString("Player %s[playernumber] Wins!");
CTranslatedJString ItsATieString("It's A Tie!");

constexpr unsigned int kEnterKey = 13;

// The shipped layout: a missing one ends the program.
CFrameOverlayOptions* CompetitiveLayout()
{
    return FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.FindNoFail("End Of Level Competitive Display"));
}

CPlayfield* Playfield() { return CPlayfield::Instance(); }

void SetSequenceOf(CFrameOverlayOptions* layout, const char* item, unsigned int sequence)
{
    // A missing item, or one that is not a sequence overlay, is silently left alone. The type test
    // has to come before the cast, which checks nothing itself.
    CFrameOverlay* overlay = layout ? layout->FindOverlay(item, nullptr) : nullptr;
    if (overlay && overlay->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
        static_cast<CFrameOverlaySequenceOverlay*>(overlay)->m_Sequence = sequence;
}

// The big ship picture of active player i's ship; 0 without one.
unsigned int BigShipOfPlayer(unsigned int i)
{
    // The ship is found in steps: active player, style sheet index, the sheet's ship sequence,
    // then the big picture for that sequence. Index 0 means no style sheet, and an index past the
    // end of the list is treated the same way.
    CActivePlayerList& players = CActivePlayerList::Instance();
    if (i >= players.GetNumberOfRecords())
        return 0;
    CPlayerShipStyleSheetArray* sheets = CPlayerShipStyleSheetArray::Instance();
    const unsigned int style = players.GetPlayer(i)->m_ShipStyleSheetIndex;
    if (style == 0 || style >= sheets->GetNumItems())
        return 0;
    return CEndLevelCompetitiveWindow::GetBigShipSequenceIndexForShipSequenceIndex(
        sheets->GetObject(style)->m_ShipSequence);
}

}  // namespace

CEndLevelCompetitiveWindow::CEndLevelCompetitiveWindow(const CJWindow* parent)
    : CMenuWindow(parent, static_cast<const CJString&>(LevelCompleteString))
{
    CPlayfield* playfield = Playfield();
    // The playfield is put into its end-of-level state before anything is read from it for the
    // window.
    playfield->ResetForEndOfLevelWindows();
    SetSize(800, 600);
    const CUILayout& ui = CUILayout::Instance();
    // The delays are copied into members because Update() counts them down, and the shared UI
    // layout must keep its values for the next window.
    m_SecondsToLevelWinnerReveal = ui.m_DelayForLevelWinnerReveal;
    m_SecondsToMatchWinnerReveal = ui.m_DelayForMatchWinnerReveal;
    // The round index counts from 0: with five rounds, index 4 gives 4 + 1 >= 5 and is the last.
    m_LastRound = playfield->m_RoundIndex + 1 >= playfield->GetTotalNumberOfRounds();

    CFrameOverlayOptions* layout = CompetitiveLayout();
    CTextSubstitutionList substitutions;
    // The layout may lack a button, so each result is tested before use.
    m_pContinueButton = layout->CreateButton("Continue", &substitutions);
    if (m_pContinueButton) {
        // After the last round there is nothing to continue to, so the same button ends the game
        // instead.
        m_pContinueButton->SetCommand(new CObjectFunctionCommand<CEndLevelCompetitiveWindow>(
            this, m_LastRound ? &CEndLevelCompetitiveWindow::DoAbortGame : &CEndLevelCompetitiveWindow::Continue));
        m_pContinueButton->SetHotKey(kEnterKey);
        // The button keeps the position the layout gave it, and the style stops it from enlarging
        // the window beyond 800 by 600.
        AddChild(m_pContinueButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        // No second button stands beside it in this case, so it moves to the middle.
        if (m_LastRound)
            m_pContinueButton->CenterHorizontally();
    }
    if (!m_LastRound) {
        m_pEndGameButton = layout->CreateButton("endgame", &substitutions);
        if (m_pEndGameButton) {
            m_pEndGameButton->SetCommand(
                new CObjectFunctionCommand<CEndLevelCompetitiveWindow>(this, &CEndLevelCompetitiveWindow::DoAbortGame));
            AddChild(m_pEndGameButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        }
    }
}

CEndLevelCompetitiveWindow::~CEndLevelCompetitiveWindow() = default;

unsigned int CEndLevelCompetitiveWindow::GetBigShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence)
{
    // Zero means no ship and is answered here without asking the other window.
    return shipSequence == 0 ? 0 : CMyStuffWindow::GetBigShipSequenceIndexForShipSequenceIndex(shipSequence);
}

void CEndLevelCompetitiveWindow::Update(float seconds)
{
    CMenuWindow::Update(seconds);
    // Each reveal happens once: its flag stops the countdown and switches the texts that
    // FillTextSubstitutionList() builds at the next drawing.
    if (!m_LevelWinnerRevealed) {
        m_SecondsToLevelWinnerReveal -= seconds;
        if (m_SecondsToLevelWinnerReveal <= 0.0f) {
            DoLevelWinnerRevealEffects();
            m_LevelWinnerRevealed = true;
        }
    }
    // Both countdowns run from the opening of the window, not one after the other. With delays of
    // 2 and 5 seconds the match winner appears 3 seconds after the level winner.
    if (m_LastRound && !m_MatchWinnerRevealed) {
        m_SecondsToMatchWinnerReveal -= seconds;
        if (m_SecondsToMatchWinnerReveal <= 0.0f) {
            DoMatchWinnerRevealEffects();
            m_MatchWinnerRevealed = true;
            SetTitle(MatchCompleteString);
        }
    }
}

void CEndLevelCompetitiveWindow::PlayWinnerEffectAt(const char* itemName)
{
    // The effect is placed by a named layout item, so moving that item in the layout moves the
    // effect as well.
    CFrameOverlay* item = CompetitiveLayout()->FindOverlay(itemName, nullptr);
    CPoint centre;
    if (item && item->IsA(CFrameOverlayPositionMarker::SGetClassInfo())) {
        const auto* marker = static_cast<const CFrameOverlayPositionMarker*>(item);
        // A marker's position is its top left corner, so half its size is added: position (100,
        // 50) with size (40, 20) gives (120, 60). A sequence overlay's position is used as the
        // centre directly.
        centre = CPoint(marker->m_Position.x + marker->m_Size.x / 2, marker->m_Position.y + marker->m_Size.y / 2);
    } else if (item && item->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo())) {
        centre = static_cast<const CFrameOverlaySequenceOverlay*>(item)->m_Position;
    } else {
        return;
    }
    PlayEffectAt(this, centre, CUILayout::Instance().m_WinnerRevealedEffect);
}

void CEndLevelCompetitiveWindow::DoLevelWinnerRevealEffects()
{
    const int first = Playfield()->GetScoreForMultiPlayer(0);
    const int second = Playfield()->GetScoreForMultiPlayer(1);
    // The two tests are not exclusive: on a tie both hold and both players get the effect, while
    // the sound below still plays once.
    if (first >= second)
        PlayWinnerEffectAt("P1WonPosition");
    if (second >= first)
        PlayWinnerEffectAt("P2WonPosition");
    CPlayfield::GetServices()->PlayAudio(CUILayout::Instance().m_LevelWinnerSound);
}

void CEndLevelCompetitiveWindow::DoMatchWinnerRevealEffects()
{
    const unsigned int* won = Playfield()->m_RoundsWon;
    // The same rule by rounds won: an equal count celebrates both trophies.
    if (won[0] >= won[1])
        PlayWinnerEffectAt("player1trophy");
    if (won[1] >= won[0])
        PlayWinnerEffectAt("player2trophy");
    CPlayfield::GetServices()->PlayAudio(CUILayout::Instance().m_MatchWinnerSound);
}

// Draw() calls this with a fresh list each time, so scores and reveals show up without any
// separate refresh.
void CEndLevelCompetitiveWindow::FillTextSubstitutionList(CTextSubstitutionList* substitutions)
{
    CPlayfield* playfield = Playfield();
    const int first = playfield->GetScoreForMultiPlayer(0);
    const int second = playfield->GetScoreForMultiPlayer(1);
    substitutions->AddSubstitution("%s[player1score]", first);
    substitutions->AddSubstitution("%s[player2score]", second);
    // The round's labels stay blank until the level reveal and disappear again once the match
    // winner is shown.
    const bool showRoundWinner = m_LevelWinnerRevealed && !m_MatchWinnerRevealed;
    // The conditional may yield a temporary string. Binding it to a const reference keeps it alive
    // until the end of the function.
    const CJString& firstWon = first > second ? WinnerString : first == second ? TieString : CJString();
    const CJString& secondWon = second > first ? WinnerString : first == second ? TieString : CJString();
    substitutions->AddSubstitution("%s[player1won]", showRoundWinner ? firstWon : CJString());
    substitutions->AddSubstitution("%s[player2won]", showRoundWinner ? secondWon : CJString());
    const unsigned int* won = playfield->m_RoundsWon;
    substitutions->AddSubstitution("%s[player1wins]", won[0]);
    substitutions->AddSubstitution("%s[player2wins]", won[1]);
    substitutions->AddSubstitution("%s[ties]", won[2]);
    // The third entry counts ties, so all three add up to the levels played: 3 wins, 2 wins and 1
    // tie give 6.
    substitutions->AddSubstitution("%s[levelsplayed]", won[0] + won[1] + won[2]);

    CFrameOverlayOptions* layout = CompetitiveLayout();
    const bool matchShown = m_LastRound && m_MatchWinnerRevealed;
    CJString matchWinner;
    if (matchShown) {
        if (won[0] == won[1]) {
            matchWinner = ItsATieString;
        } else {
            matchWinner = PlayerWinsString;
            // The replacement works on a copy, so the shared translated string keeps its
            // placeholder for the next drawing.
            matchWinner.ReplaceAllStringsNoCase(CJString("%s[playernumber]"), CJString(won[0] > won[1] ? "1" : "2"));
        }
    }
    substitutions->AddSubstitution("%s[matchwinner]", matchWinner);
    const unsigned int trophy = CUILayout::Instance().m_MatchTrophySequence;
    // The layout is a shared object that keeps what is written to it. The trophies are therefore
    // set at every drawing, to 0 when they must not show, or one from an earlier match would still
    // be visible. On a tie both appear.
    SetSequenceOf(layout, "player1trophy", matchShown && won[0] >= won[1] ? trophy : 0);
    SetSequenceOf(layout, "player2trophy", matchShown && won[1] >= won[0] ? trophy : 0);
    SetSequenceOf(layout, "player1ship", BigShipOfPlayer(0));
    SetSequenceOf(layout, "player2ship", BigShipOfPlayer(1));
}

void CEndLevelCompetitiveWindow::Draw(COffsetClippedProxyFrame* frame)
{
    // The layout lies between the window's ground and its buttons.
    DrawBackground(frame);
    CTextSubstitutionList substitutions;
    // The list has to be filled before the layout is applied, and the call also writes the trophy
    // and ship pictures into that layout.
    FillTextSubstitutionList(&substitutions);
    CompetitiveLayout()->ApplyToFrame(frame, &substitutions, false);
    DrawChildren(frame, false);
    DrawChildren(frame, true);
    DrawForeground(frame);
}

void CEndLevelCompetitiveWindow::FadeAndClose()
{
    CPlayfieldServices* services = CPlayfield::GetServices();
    services->FadeScreen(true, 0.25f, 5.0f, true);
    services->FadeScreen(false, 0.25f, 0.0f, false);
    // Closing comes last because it may delete the window. The callers go on only with the
    // playfield and the statistics and touch no member afterwards.
    Close();
}

void CEndLevelCompetitiveWindow::Continue()
{
    CPlayfield* playfield = Playfield();
    FadeAndClose();
    playfield->CloseEndLevelCompetitiveWindow();
    CGameStats* game = CStats::Instance()->GetCurrentGameStats();
    // The points are cleared only on this path, where another round follows. DoAbortGame() leaves
    // them as they are.
    game->m_MultiPlayerPointsScored[0] = 0;
    game->m_MultiPlayerPointsScored[1] = 0;
}

void CEndLevelCompetitiveWindow::DoAbortGame()
{
    CPlayfield* playfield = Playfield();
    FadeAndClose();
    // The window is closed before the playfield changes to its game over state.
    playfield->SetStateGameOver(false);
}
