// The party mode's menu for two players with a mouse each: both choose the game type and their
// ship and ball at once, and the generator replays every player's mouse to the window tree as
// if the one system mouse had done it, one mouse after the other.
#pragma once

#include <vector>

#include "gui/MenuWindow.h"
#include "runtime/JString.h"

class CFrameInterface;
class CGameType;
class CMyStuffWindow;
class CJButton;

// Replays each mouse of the multi-mouse reader to the active screen window: moves, wheel and
// button changes against the state it last saw of that mouse. Handlers running meanwhile ask
// GetCurrentMouseIndex which mouse acted.
class CFrolzimboMessageGenerator {
public:
    static constexpr unsigned int kNoMouse = 0xFFFFFFFFu;

    struct CMouseHistory {
        int32_t m_X = 0;
        int32_t m_Y = 0;
        uint32_t m_Buttons = 0;
    };

    static CFrolzimboMessageGenerator* Instance();

    // Parks the system pointer (unless the mice are the system pointer) and delivers every
    // mouse's input in index order.
    void SendMessagesToJScreenWindow();
    // The mouse whose input is being delivered; kNoMouse outside the delivery.
    unsigned int GetCurrentMouseIndex() const { return m_CurrentMouseIndex; }
    // Forgets every mouse (tests start from mice at rest at the origin).
    void Reset() { m_History.clear(); }

    // Where the system pointer waits while the mice drive the menu.
    static constexpr unsigned int kParkX = 300;
    static constexpr unsigned int kParkY = 300;

private:
    std::vector<CMouseHistory> m_History;
    unsigned int m_CurrentMouseIndex = kNoMouse;
};

class CZimboFrolicMenu : public CMenuWindow {
public:
    static constexpr unsigned int kNone = 0xFFFFFFFFu;

    explicit CZimboFrolicMenu(const CJWindow* parent);
    ~CZimboFrolicMenu() override;

    // What the main menu's party button opens. The button is always offered: with one mouse the
    // menu says that more are needed.
    static CJWindow* Create(CJWindow* parent) { return new CZimboFrolicMenu(parent); }

    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    // The system mouse is the window tree's only while the menu is not the active window.
    void ActiveMessage(unsigned int active) override;
    using CJWindow::Draw;

    void GameTypeSelected(unsigned int index);
    void StartHoveringGameType(unsigned int index);
    void StopHoveringGameType(unsigned int index);
    // The chooser's commands: the choice goes to the player of the mouse that made it.
    void OnBallChange();
    void OnShipChange();
    void Play();
    void Cancel();
    // One cursor per mouse: its player's, or the inactive one for a mouse no player owns.
    void DrawMouseCursors(CFrameInterface* frame);

    // The text Draw shows for "%s[HoverText]".
    CJString GetHoverText() const;
    unsigned int GetSelectedGameType() const { return m_SelectedGameType; }
    unsigned int GetHoveredGameType() const { return m_HoveredGameType; }
    const CJString& GetErrorText() const { return m_ErrorText; }
    CMyStuffWindow* GetChooser() const { return m_pChooser; }
    CJButton* GetPlayButton() const { return m_pPlayButton; }
    // The game-type buttons in layout order.
    const std::vector<CJButton*>& GetGameTypeButtons() const { return m_GameTypeButtons; }

private:
    const CGameType* SelectedType() const;
    void OnChoice(bool ball);

    CMyStuffWindow* m_pChooser = nullptr;
    CJButton* m_pPlayButton = nullptr;
    CJButton* m_pCancelButton = nullptr;
    std::vector<CJButton*> m_GameTypeButtons;
    unsigned int m_SelectedGameType = kNone;
    unsigned int m_HoveredGameType = kNone;
    bool m_bMiceHint = true;
    CJString m_ErrorText;
};
