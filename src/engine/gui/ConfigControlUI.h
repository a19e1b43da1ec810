// The control configuration dialog: CConfigControlWindow shows one player's bindings, one tab
// page per action group and one CConfigControlButton per action with its binding beside it;
// pressing a button captures a new key, joystick or mouse binding. A pop-up list picks the
// joystick; leaving with unsaved changes asks first (CConfirmCancelWindow).
#pragma once

#include "gui/JWindowControls.h"
#include "gui/MenuWindow.h"
#include "runtime/List.h"
#include "runtime/LocalizedText.h"
#include "runtime/Message.h"
#include "runtime/VirtualArray.h"

class CControlConfiguration;
class CJPopUpMenu;
class CJTabControl;

// One action's button: titled with the action's name, its binding printed beside it.
class CConfigControlButton : public CJButton {
public:
    CConfigControlButton(const CJWindow* parent, bool editable);
    // A button destroyed while capturing gives the screen its input back.
    ~CConfigControlButton() override;

    // Runs Update first (the screen does not update windows during a capture), blinks while
    // capturing, then draws as a button.
    void Draw(COffsetClippedProxyFrame* frame) override;
    // Delete and Backspace clear the action's whole binding.
    bool KeyDown(unsigned int character) override;
    // Bound and editable: starts capturing (the screen stops dispatching input), then presses.
    void Pressed() override;
    // While capturing, feeds the capture; its end gives the input back and, unless cancelled,
    // tells the dialog the value changed.
    void Update(float dt) override;
    using CJButton::Draw;

    // Title: the action's display name (blank without a configuration); refreshes the text.
    void BindTo(CControlConfiguration* configuration, unsigned int action);
    // The binding text beside the button, to its right, sized for 31 characters.
    void CreateStatic();
    // The action's binding, "Press key or button for this action." while a capture has caught
    // nothing yet, empty without a configuration.
    void FixStaticText();

    CJStatic* GetStatic() const { return m_pStatic; }
    unsigned int GetAction() const { return m_Action; }
    bool IsCapturing() const { return m_bCapturing; }

private:
    CJStatic* m_pStatic = nullptr;  // a child of the button's parent
    CControlConfiguration* m_pConfiguration = nullptr;
    unsigned int m_Action = 0;
    bool m_bCapturing = false;
    bool m_bEditable;
};

class CConfigControlWindow : public CMenuWindow {
public:
    CConfigControlWindow(const CJWindow* parent, CControlConfiguration* configuration, bool editable);
    ~CConfigControlWindow() override;

    // A new dialog for the configuration, as the game's front end asks for it.
    static CJWindow* Create(CJWindow* parent, CControlConfiguration* configuration, bool editable);

    void Draw(COffsetClippedProxyFrame* frame) override;
    // With unsaved changes, opens the question and stays (false); otherwise closes (true).
    bool Close() override;
    bool ParentNotify(CJWindow* child, CNotifyMessage code) override;
    using CMenuWindow::Draw;

    // Reconnects the joystick when needed and rebinds every button.
    void ChangePage();
    // The tab page of that name, made (a solid window) when missing.
    CJWindow* GetPage(const CJString& name);
    // "Mouse", then a line per joystick device that is current or can be connected.
    void BuildJoyList();
    void FreeJoyList();

    CControlConfiguration* GetConfiguration() const { return m_pConfiguration; }
    // False: the bindings are shown only, the buttons capture nothing.
    bool IsEditable() const { return m_bEditable; }
    unsigned int GetNumButtons() const { return m_NumButtons; }
    CConfigControlButton* GetButton(unsigned int i) const { return i < m_NumButtons ? m_ppButtons[i] : nullptr; }
    CJTabControl* GetTabControl() const { return m_pTabControl; }
    CJPopUpMenu* GetJoystickPopUp() const { return m_pPopUp; }
    CDynamicList* GetJoystickList() const { return m_pJoyList; }
    CJButton* GetResetButton() const { return m_pResetButton; }
    CJButton* GetOkButton() const { return m_pOkButton; }
    CJButton* GetCancelButtonControl() const { return m_pCancelButtonControl; }
    // The device of a joystick list line; kNone for "Mouse" or no such line.
    unsigned int GetJoystickDevice(unsigned int entry) const;

    // Closes and deletes the dialog without asking.
    void DestroyWithoutAsking();

private:
    CControlConfiguration* m_pConfiguration;
    CConfigControlButton** m_ppButtons = nullptr;  // the array is owned, the buttons are children
    unsigned int m_NumButtons = 0;
    CJTabControl* m_pTabControl = nullptr;
    CJButton* m_pResetButton = nullptr;
    CJButton* m_pOkButton = nullptr;
    CJButton* m_pCancelButtonControl = nullptr;
    CDynamicList* m_pJoyList = nullptr;  // owned; each line's data is its device (kNone: "Mouse")
    CJPopUpMenu* m_pPopUp = nullptr;
    unsigned int m_SelectedJoyEntry = 0;
    bool m_bEditable;
};

// "Do you really want to lose your changes?" with " Yes " (drop them and close the dialog) and
// " No " (keep the dialog open), No being the default and the cancel answer.
class CConfirmCancelWindow : public CMenuWindow {
public:
    CConfirmCancelWindow(const CJWindow* parent, CConfigControlWindow* dialog);
    ~CConfirmCancelWindow() override;
    bool ParentNotify(CJWindow* child, CNotifyMessage code) override;

    CJButton* GetYesButton() const { return m_pYesButton; }
    CJButton* GetNoButton() const { return m_pNoButton; }

private:
    CJButton* m_pYesButton = nullptr;
    CJButton* m_pNoButton = nullptr;
    CJWindowPointer m_pDialog;  // null once the dialog is gone
};

// Sent straight to the game object while the dialog is built; a receiver may fill in a panel
// that the dialog adds below its pages. (This game answers none.)
class CGetConfigControlWindowPluginMessage : public CMessage {
public:
    CGetConfigControlWindowPluginMessage(CJWindow* parent, CConfigControlWindow* dialog);
    ~CGetConfigControlWindowPluginMessage() override;
    static unsigned int GetMessageID();

    CJWindow* m_pParent;
    CConfigControlWindow* m_pDialog;
    CJWindow* m_pPlugInWindow = nullptr;
};

extern CTranslatedJString ControlsConfigurationString;   // "Controls Configuration"
extern CTranslatedJString ResetToDefaultControlsString;  // "Reset To Default Controls"
extern CTranslatedJString ConfigControlOkString;         // "    OK    "
extern CTranslatedJString ConfigControlCancelString;     // " CANCEL "
extern CTranslatedJString ControllerString;              // "Controller:"
extern CTranslatedJString MouseEntryString;              // "Mouse"
extern CTranslatedJString JoystickNumberString;          // "Joystick #"
extern CTranslatedJString LoseChangesString;             // "Do you really want to lose your changes?"
extern CTranslatedJString YesString;                     // " Yes "
extern CTranslatedJString NoString;                      // " No "
extern CTranslatedJString PressKeyOrButtonString;        // "Press key or button for this action."
