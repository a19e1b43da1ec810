// The main menu: a transparent full-screen page over the playfield's menu level, painted by the
// layout "Main Menu", with the play, party-mode, options and exit buttons, invisible power-up hot
// spots, a ball launched at every click on empty space and the background animation following
// the hovered button; the My Stuff window lives in it. CMainMenuOptions is its designer record
// (the general object "Main Menu Options").
#pragma once

#include <vector>

#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"
#include "object/LocalizedStringProperty.h"
#include "object/Object.h"

class CBrickTeleporter;
class CMyStuffWindow;

class CMainMenuPowerupButton : public CObject {
    DECLARE_PERSISTENT_CLASS(CMainMenuPowerupButton, CObject)
    CMainMenuPowerupButton();
    ~CMainMenuPowerupButton() override;

    unsigned int m_PowerUp = 0;  // "Power-up": item of the power-up type list
    CPoint m_Position;           // "Position": top-left of the hot spot, screen pixels
    CPoint m_Size{10, 10};       // "Size"
};

class CMainMenuOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CMainMenuOptions, CObject)
    CMainMenuOptions();
    ~CMainMenuOptions() override;

    // The general object "Main Menu Options" (a missing one ends the program).
    static CMainMenuOptions* Instance();

    unsigned int m_SkinTheme = 0;                         // "JWindow Skin Theme"
    CPoint m_FirstButtonPosition;                         // "First Button Position"
    int m_SpaceBetweenButtons = 0;                        // "Space Between Buttons", pixels
    CLocalizedStringProperty m_PlayGame;                  // "Play Game"
    CLocalizedStringProperty m_SelectPlayer;              // "Select Player" (stored only)
    CLocalizedStringProperty m_HighScores;                // "High Scores" (stored only)
    CLocalizedStringProperty m_Options;                   // "Options"
    CLocalizedStringProperty m_Exit;                      // "Exit"
    bool m_StretchAllButtonsToWidestWidth = false;        // "Stretch All Buttons To Widest Width"
    CMainMenuPowerupButton** m_PowerupButtons = nullptr;  // "Power-up/Power-up Buttons", owned
    unsigned int m_NumPowerupButtons = 0;
    unsigned int m_PowerupButtonsCapacity = 0;
    CLocalizedStringProperty m_ZimboFrolicString;  // "Zimbo Frolic String"
    unsigned int m_BallSelectedAudio = 0;          // "Ball Selected Audio": item of "Audio"
    unsigned int m_BallSelectedSequence = 0;       // "Ball Selected Sequence"
    unsigned int m_ShipSelectedAudio = 0;          // "Ship Selected Audio"
    unsigned int m_ShipSelectedSequence = 0;       // "Ship Selected Sequence"
    CPoint m_OptionsMenuPosition;                  // "Options Menu Position" (stored only)
};

// A button that draws nothing and is skipped by keyboard focus moves; it still takes the pointer
// and runs its command.
class CInvisableButton : public CJButton {
public:
    CInvisableButton(const CJWindow* parent, const CJString& title);
    void Draw(COffsetClippedProxyFrame*) override {}
    void DrawFocusRect(COffsetClippedProxyFrame*, const CColor&) override {}
    using CJWindow::Draw;
};

class COrbalithMainMenu : public CMenuWindow {
public:
    explicit COrbalithMainMenu(const CJWindow* parent);
    ~COrbalithMainMenu() override;

    // A new menu in the skin theme of "Main Menu Options"; the caller opens it.
    static COrbalithMainMenu* Create();
    // Closes the open main menu, if any.
    static void CloseIfOpen();
    // Opens the window in place of the main menu (which comes back when it closes); without a
    // main menu the window is opened on the root by the game object. Null does nothing.
    static void HideThisAndOpen(CJWindow* window, bool centred);
    // The menu built last, while it lives.
    static COrbalithMainMenu* sm_pInstance;

    // The menu counts as gone from here on, even while its deletion waits for the end of the
    // event being dispatched.
    bool Close() override;
    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    using CJWindow::Draw;

    void PlayGame();
    void LaunchBall(const CPoint& point);
    // The launch from a given exit teleporter (LaunchBall's steps 2 to 5).
    void LaunchBallFrom(CBrickTeleporter* teleporter, const CPoint& point);
    void ActivatePowerup(CMainMenuPowerupButton* record);
    void UpdateHoverGame(float dt);

    CJButton* GetPlayButton() const { return m_pPlayButton; }
    CJButton* GetPartyButton() const { return m_pPartyButton; }
    CJButton* GetOptionsButton() const { return m_pOptionsButton; }
    CJButton* GetExitButton() const { return m_pExitButton; }
    CJButton* GetBottomLeftHotSpot() const { return m_pBottomLeftHotSpot; }
    unsigned int GetNumPowerupHotSpots() const { return unsigned(m_PowerupHotSpots.size()); }
    CJButton* GetPowerupHotSpot(unsigned int i) const { return m_PowerupHotSpots[i]; }
    CMyStuffWindow* GetMyStuffWindow() const { return m_pMyStuff; }
    CJWindow* GetHoveredChild() const { return m_pHoveredChild; }
    float GetHoverTime() const { return m_HoverTime; }

private:
    CJButton* m_pPlayButton = nullptr;
    CJButton* m_pPartyButton = nullptr;
    CJButton* m_pOptionsButton = nullptr;
    CJButton* m_pExitButton = nullptr;
    CInvisableButton* m_pBottomLeftHotSpot = nullptr;
    std::vector<CJButton*> m_PowerupHotSpots;
    CJWindow* m_pHoveredChild = nullptr;
    float m_HoverTime = 0.0f;
    float m_StartupDelay = 0.1f;
    CMyStuffWindow* m_pMyStuff = nullptr;
};
