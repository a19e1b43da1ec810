// The My Stuff window: the ship styles and balls the current player owns (the pre-unlocked ones
// and those of every rank reached), as picture buttons placed by the layout "MyStuff", to choose
// the ship and the ball to play with; hovering a ship shows its specialty. It lives in the main
// menu, on the rank screen after a completed level (with "Continue", "Trophies" and "Stop") and
// in the multi-mouse menu (buttons only, each choice reported through a command). CSpecialButton
// is its picture button.
#pragma once

#include "gui/JWindowControls.h"

class CCommand;
class CFrameOverlayOptions;

class CSpecialButton : public CJButton {
public:
    // A button without text that shows the sequence (0: nothing) as an ambient animation.
    CSpecialButton(const CJWindow* parent, unsigned int sequenceIndex, const CJString* title = nullptr);
    ~CSpecialButton() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    void DrawFocusRect(COffsetClippedProxyFrame*, const CColor&) override {}
    using CJWindow::Draw;

    unsigned int GetSequenceIndex() const { return m_SequenceIndex; }

private:
    unsigned int m_SequenceIndex = 0;
};

class CMyStuffWindow : public CJWindow {
public:
    CMyStuffWindow();
    ~CMyStuffWindow() override;

    // The chooser of the multi-mouse menu: the two commands (owned) run after a ball or a ship
    // is chosen. The window is not added anywhere.
    static CJWindow* Create(CJWindow* parent, bool zimboFrolikMode, CCommand* ballChosen, CCommand* shipChosen);
    // The big and the small menu picture of a ship sequence: the sequences named "Big " and
    // "Icon " followed by the ship sequence's file name (a missing one ends the program).
    static unsigned int GetBigShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence);
    static unsigned int GetSmallShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence);

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool KeyDown(unsigned int character) override { return CJWindow::KeyDown(character); }
    bool IsBoundedSubRegion() override { return false; }
    using CJWindow::Draw;

    void SetRankFromCurrentPlayer();
    void RefreshControls();
    void RefreshOverlays();
    void ShipSelected(unsigned int n);
    void BallSelected(unsigned int n);
    void StartShipHovering(unsigned int n);
    void StopShipHovering(unsigned int n);
    // The style sheet of unlockable ship n (the sequence of unlockable ball n) with the ranks up
    // to the shown rank reached; -1 when there is none.
    int GetShipStyleSheetIndexForUnlockableShipNumber(unsigned int n) const;
    int GetBallSequenceIndexForUnlockableBallNumber(unsigned int n) const;
    void SetIsZimboFrolikMode(bool on, CCommand* shipCommand, CCommand* ballCommand);
    void Continue();
    void StopForNow();
    void OpenTrophyRoom();
    // "Continue": the suggest-other-modes check, handed RequestContinue.
    void ContinuePressed();
    // What "Continue" hands to the suggest-other-modes check: asks for the continuation.
    void RequestContinue() { m_bContinueRequested = true; }

    bool IsHovering() const { return m_bHovering; }
    int GetHoveredShip() const { return m_HoveredShip; }
    int GetShownRank() const { return m_ShownRank; }
    unsigned int GetShipButtonCount() const { return m_ShipButtonCount; }
    float GetShipInfoOpacity() const { return m_ShipInfoOpacity; }
    float GetSpecialtyBackgroundOpacity() const { return m_SpecialtyBackgroundOpacity; }
    bool GetFirstPromotion() const { return m_bFirstPromotion; }
    unsigned int GetChosenShip() const { return m_ChosenShip; }
    unsigned int GetChosenBall() const { return m_ChosenBall; }
    CJButton* GetContinueButton() const { return m_pContinueButton; }
    CJButton* GetTrophiesButton() const { return m_pTrophiesButton; }
    CJButton* GetStopButton() const { return m_pStopButton; }
    // Whether the pointer (screen coordinates) is inside the ship buttons' areas.
    bool IsPointInButtonAreas(const CPoint& point) const;

private:
    // The experience display's layout applied, with the ship's or ball's unlock effect.
    void PlayUnlockEffect(unsigned int rankIndex);
    void MakeRankScreenButtons();
    // A ship (or ball) choice: the player's, its sound and effect, the chosen command.
    void Choose(bool ship, unsigned int n);

    bool m_bHovering = false;
    int m_HoveredShip = -1;
    int m_ShownRank = -1;
    unsigned int m_XpAtLastRankChange = 0;
    CJWindow* m_pFocusButton = nullptr;
    bool m_bFirstPromotion = false;
    bool m_bZimboFrolikMode = false;
    bool m_bContinueRequested = false;
    unsigned int m_ShipButtonCount = 0;
    float m_ShipInfoOpacity = 0.0f;
    float m_SpecialtyBackgroundOpacity = 0.0f;
    CCommand* m_pShipChosenCommand = nullptr;
    CCommand* m_pBallChosenCommand = nullptr;
    unsigned int m_ChosenShip = 0;
    unsigned int m_ChosenBall = 0;
    CJButton* m_pNewestShipButton = nullptr;
    CJButton* m_pNewestBallButton = nullptr;
    CJButton* m_pContinueButton = nullptr;
    CJButton* m_pTrophiesButton = nullptr;
    CJButton* m_pStopButton = nullptr;
};
