// The trophy room and the new-trophy window, both drawn by screen layouts: CTrophyWindow shows
// every achievement its layout places, earned or not, with the hovered one's texts, and lets the
// three trophies show their victory screens again; CNewTrophyEarnedWindow shows the achievements
// earned during the level, one at a time, at the level's end. CAchievementFrameOverlayOverlay is
// the layout item that draws one achievement.
#pragma once

#include "app/Mouse.h"
#include "gui/MenuWindow.h"
#include "layout/FrameOverlay.h"

class CCommand;
class CJButton;
class CTextSubstitutionList;

// One achievement of a layout: its earned or un-earned picture at "Position", and while the
// pointer (the draw parameters' mouse position) is on the picture, its hover sequence over it.
// The hovered item becomes the selection, and a new press of the first button runs its command.
class CAchievementFrameOverlayOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CAchievementFrameOverlayOverlay, CFrameOverlay)
public:
    CAchievementFrameOverlayOverlay();
    // Deletes the command.
    ~CAchievementFrameOverlayOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    // Replaces the command (the old one is deleted; null: none), owned from now on, on behalf
    // of the owner (the window whose member it calls). Presses of the pointer made before are
    // never the new command's.
    void SetCommand(CCommand* command, const void* owner = nullptr);
    // Deletes the command when the owner gave it (a later owner's command stays).
    void ForgetCommandOf(const void* owner);
    CCommand* GetCommand() const { return m_pCommand; }

    // The achievement under the pointer at the last drawing of a layout, -1 for none.
    static int s_SelectedAchievementIndex;

    unsigned int m_Achievement = 0;  // "Achievement": item of the achievement list
    CPoint m_Position;               // "Position"

private:
    CCommand* m_pCommand = nullptr;  // not persistent
    const void* m_pCommandOwner = nullptr;
    // The pointer's presses this item has seen: a command runs on a press, not on every
    // drawing while the button is held.
    CMouse::CButtonPresses m_Presses;
};

// The trophy room (layout "Trophy Room").
class CTrophyWindow : public CMenuWindow {
public:
    explicit CTrophyWindow(const CJWindow* parent);
    // Takes back the commands it gave the trophy items, so that none outlives the window.
    ~CTrophyWindow() override;

    static CJWindow* Create(CJWindow* parent) { return new CTrophyWindow(parent); }

    void Draw(COffsetClippedProxyFrame* frame) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    using CJWindow::Draw;

    // The trophies' click actions: the completed-game screens of the two quests again, and the
    // ring master's screen.
    void ShowWorldCupScreen();
    void ShowDeltaCupScreen();
    void ShowRingTrophyScreen();

    // "%s[Name]", "%s[Description]" and "%s[ClickMessage]" of the achievement hovered at the last
    // drawing (all empty for none).
    static void FillTextSubstitutionList(CTextSubstitutionList* substitutions);

    CJButton* GetDoneButton() const { return m_pDoneButton; }

private:
    CJButton* m_pDoneButton = nullptr;
};

// The end-of-level window of the achievements earned during the level (layout "New Trophy
// Earned"): it works on the playfield's list of them, oldest first.
class CNewTrophyEarnedWindow : public CMenuWindow {
public:
    explicit CNewTrophyEarnedWindow(const CJWindow* parent);
    ~CNewTrophyEarnedWindow() override;

    // Shows the playfield's achievements earned this round, removing them; tells the playfield
    // (CloseNewTrophyEarnedWindow) when it closes.
    static CJWindow* Create(CJWindow* parent) { return new CNewTrophyEarnedWindow(parent); }

    void Draw(COffsetClippedProxyFrame* frame) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    using CJWindow::Draw;

    // "%s[TrophyName]" and "%s[TrophyReason]" of the list's first entry (of item 0 when empty).
    static void FillTextSubstitutionList(CTextSubstitutionList* substitutions);
    // The first entry is shown: removed; the window closes with the last and the level end goes on.
    void Done();

    CJButton* GetDoneButton() const { return m_pDoneButton; }
    CJButton* GetTrophyRoomButton() const { return m_pTrophyRoomButton; }

private:
    CJButton* m_pDoneButton = nullptr;
    CJButton* m_pTrophyRoomButton = nullptr;
};
