// The competitive end-of-level window: after each round of a game type where every player has
// an own score, it shows both scores and the rounds won, reveals the round's winner after a
// delay and, after the last round of the set, the match winner with a trophy.
#pragma once

#include "gui/MenuWindow.h"

class CFrameOverlayOptions;
class CJButton;
class CTextSubstitutionList;

class CEndLevelCompetitiveWindow : public CMenuWindow {
public:
    explicit CEndLevelCompetitiveWindow(const CJWindow* parent);
    ~CEndLevelCompetitiveWindow() override;

    // The window the playfield opens at the end of a competitive round.
    static CJWindow* Create(CJWindow* parent) { return new CEndLevelCompetitiveWindow(parent); }
    // The sequence "Big " followed by the ship sequence's file name; 0 stays 0. A shipped ship
    // without its twin ends the program.
    static unsigned int GetBigShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence);

    // The reveal delays count down by the seconds the window is updated with.
    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    // The next round: the window closes and the playfield goes on.
    void Continue();
    // The game ends without the game-over box.
    void DoAbortGame();
    void DoLevelWinnerRevealEffects();
    void DoMatchWinnerRevealEffects();

    // The substitutions Draw applies (the trophy and ship items are set on the layout).
    void FillTextSubstitutionList(CTextSubstitutionList* substitutions);
    bool GetLevelWinnerRevealed() const { return m_LevelWinnerRevealed; }
    bool GetMatchWinnerRevealed() const { return m_MatchWinnerRevealed; }
    bool GetIsLastRound() const { return m_LastRound; }
    CJButton* GetContinueButton() const { return m_pContinueButton; }
    CJButton* GetEndGameButton() const { return m_pEndGameButton; }

private:
    // Closes the window after the screen's fade down and up.
    void FadeAndClose();
    // The winner effect centred on the layout item (a marker or a sequence item) of that name.
    void PlayWinnerEffectAt(const char* itemName);

    float m_SecondsToLevelWinnerReveal = 0.0f;
    float m_SecondsToMatchWinnerReveal = 0.0f;
    bool m_LevelWinnerRevealed = false;
    bool m_MatchWinnerRevealed = false;
    bool m_LastRound = false;
    CJButton* m_pContinueButton = nullptr;
    CJButton* m_pEndGameButton = nullptr;
};
