// The control configuration dialog.
#include "gui/ConfigControlUI.h"

#include "app/ConfigControl.h"
#include "app/GameBase.h"
#include "app/JoyStick.h"
#include "gui/JComboBox.h"
#include "gui/JFrameWindow.h"
#include "gui/JScreenWindow.h"
#include "gui/JTabControl.h"
#include "runtime/Hal.h"

// Lets a player view and change the bindings of one CControlConfiguration. Edits go straight into
// that configuration; a backup taken when the dialog opens is what Close and OK compare against
// and what the confirmation's Yes restores. Pressing an action button starts a capture that is
// polled from the button's Draw, because screen updates are switched off meanwhile. When it ends,
// the button notifies the dialog, which rebinds all its buttons so that each shows its current
// binding.
CTranslatedJString ControlsConfigurationString("Controls Configuration");
CTranslatedJString ResetToDefaultControlsString("Reset To Default Controls");
CTranslatedJString ConfigControlOkString("    OK    ");
CTranslatedJString ConfigControlCancelString(" CANCEL ");
CTranslatedJString ControllerString("Controller:");
CTranslatedJString MouseEntryString("Mouse");
CTranslatedJString JoystickNumberString("Joystick #");
CTranslatedJString LoseChangesString("Do you really want to lose your changes?");
CTranslatedJString YesString(" Yes ");
CTranslatedJString NoString(" No ");
CTranslatedJString PressKeyOrButtonString("Press key or button for this action.");

// ---- Action button ----

CConfigControlButton::CConfigControlButton(const CJWindow* parent, bool editable)
    : CJButton(parent, "", nullptr), m_bEditable(editable)
{
}

CConfigControlButton::~CConfigControlButton()
{
    // Undoes the DisableUpdates made in Pressed when Update has not yet reached the end of the
    // capture.
    if (m_bCapturing)
        if (CScreenWindow* screen = CScreenWindow::Active())
            screen->EnableUpdates();
}

void CConfigControlButton::BindTo(CControlConfiguration* configuration, unsigned int action)
{
    m_pConfiguration = configuration;
    m_Action = action;
    if (configuration)
        SetTitle(configuration->GetActionDisplayName(action));
    else
        SetTitleBlank();
    // The dialog first binds its buttons before their statics exist; later calls refresh the text
    // as well.
    if (m_pStatic)
        FixStaticText();
}

void CConfigControlButton::CreateStatic()
{
    // The placeholder only sets the width. FixStaticText later changes the title without resizing,
    // so a longer or shorter binding does not disturb the layout.
    m_pStatic = new CJStatic(m_pParent, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
    m_pParent->AddChild(m_pStatic, eWinPosRightOf, this, kDefaultSpacing, kDefaultSpacing, 0);
    FixStaticText();
}

void CConfigControlButton::FixStaticText()
{
    if (!m_pStatic)
        return;
    CJString text;
    if (m_pConfiguration) {
        m_pConfiguration->GetActionText(m_Action, text);
        // The prompt gives way as soon as the configuration has some text for the action, so a
        // partly caught binding is already visible.
        if (m_bCapturing && text.IsEmpty())
            text = PressKeyOrButtonString;
    }
    m_pStatic->SetTitleWithoutResizing(text);
}

void CConfigControlButton::Pressed()
{
    // An unbound or read-only button ignores the press completely; the base class does not see it
    // either.
    if (!m_pConfiguration || !m_bEditable)
        return;
    CJWindow::ShowFocusRect = true;
    m_bCapturing = true;
    if (CScreenWindow* screen = CScreenWindow::Active())
        screen->DisableUpdates();
    CJButton::Pressed();
}

void CConfigControlButton::Update(float dt)
{
    CJButton::Update(dt);
    if (!m_bCapturing || !m_pConfiguration)
        return;
    bool cancelled = false;
    // A false result means the capture is still running; the text is refreshed on each poll to
    // show what has been caught so far.
    if (!m_pConfiguration->CaptureActionConfig(m_Action, &cancelled)) {
        FixStaticText();
        return;
    }
    if (CScreenWindow* screen = CScreenWindow::Active())
        screen->EnableUpdates();
    // The flag is cleared before FixStaticText, or an action left without a binding would go on
    // showing the prompt. Resetting the value stops the blink in the raised state.
    m_bCapturing = false;
    SetValue(0u);
    FixStaticText();
    if (!cancelled)
        NotifyParent(eNotifyValueChanged);
}

void CConfigControlButton::Draw(COffsetClippedProxyFrame* frame)
{
    // A capture that ends in this call has already cleared m_bCapturing, so the blink below does
    // not set the value again.
    Update(0.0f);
    // About one blink a second while waiting for the new binding.
    if (m_bCapturing)
        SetValue((GetSystemTickCount() & 0x200u) ? 1u : 0u);
    CJButton::Draw(frame);
}

bool CConfigControlButton::KeyDown(unsigned int character)
{
    if (CJButton::KeyDown(character))
        return true;
    // The base class gets the key first; a read-only or unbound button leaves these keys
    // unhandled.
    if ((character != 17 && character != 8) || !m_pConfiguration || !m_bEditable)
        return false;
    // Clearing takes no input away from another action, so refreshing this button's own text is
    // enough and the dialog is not notified.
    m_pConfiguration->SetActionConfig(m_Action, 0, 0, 0, 0);
    FixStaticText();
    return true;
}

// ---- Dialog ----

CJWindow* CConfigControlWindow::Create(CJWindow* parent, CControlConfiguration* configuration, bool editable)
{
    // The constructor uses the configuration at once, so a null one must be stopped here.
    return configuration ? new CConfigControlWindow(parent, configuration, editable) : nullptr;
}

CConfigControlWindow::CConfigControlWindow(const CJWindow* parent, CControlConfiguration* configuration, bool editable)
    : CMenuWindow(parent, ControlsConfigurationString), m_pConfiguration(configuration), m_bEditable(editable)
{
    // Must come before anything can alter a binding, since this state is what counts as unchanged
    // and what the confirmation goes back to.
    configuration->SaveCurrentConfigurationAsBackup();

    // One page per action group, in the order of each group's first action; one button per
    // action, below the previous one on its page.
    m_pTabControl = new CJTabControl(this);
    // The count is read once and sizes the array; the later loops, ChangePage among them, rely on
    // it matching the configuration's actions.
    m_NumButtons = configuration->GetActionCount();
    m_ppButtons = new CConfigControlButton*[m_NumButtons];
    for (unsigned int i = 0; i < m_NumButtons; ++i) {
        CJWindow* page = GetPage(configuration->GetActionGroupName(i));
        CConfigControlButton* button = new CConfigControlButton(page, editable);
        page->AddChild(button, page->HasChild() ? eWinPosBelowPrevious : eWinPosTopLeft, nullptr, kDefaultSpacing,
                       kDefaultSpacing, 0);
        button->BindTo(configuration, i);
        m_ppButtons[i] = button;
    }
    // The buttons were made with empty titles, so they can be sized only after BindTo has named
    // them.
    for (unsigned int i = 0; i < m_NumButtons; ++i)
        m_ppButtons[i]->FixSize();
    for (unsigned int p = 0; p < m_pTabControl->GetNumPages(); ++p) {
        CJWindow* page = m_pTabControl->GetPage(p);
        // Equal widths line up the binding texts in one column. This must run before CreateStatic,
        // which adds the statics to the same page and would bring them into the stretched range.
        if (page->GetFirstChild())
            page->GetFirstChild()->StretchAllToWidestWidth(page->GetLastChild(), eJustifyLeft);
    }
    for (unsigned int i = 0; i < m_NumButtons; ++i)
        m_ppButtons[i]->CreateStatic();
    for (unsigned int p = 0; p < m_pTabControl->GetNumPages(); ++p) {
        CJWindow* page = m_pTabControl->GetPage(p);
        // The lowest child edge decides how far the page scrolls: a bottom of 90 and a margin of 5
        // give a virtual height of 95.
        int bottom = 0;
        for (CJWindow* child = page->GetFirstChild(); child; child = child->GetNext())
            bottom = std::max(bottom, int(child->GetPos().bottom));
        page->SetVirtualHeight(bottom + page->GetEdgeMargin());
        page->SetAutoScrollBarsEnabled(true);
    }

    m_pTabControl->GrowUp();
    // Caps the tab control at 40 pixels less than the screen height, leaving the rest to the
    // pages' scroll bars: on a screen 480 high, a control of 600 is cut to 440.
    if (CScreenWindow* root = CScreenWindow::Active())
        if (root->GetHeight() - 40 < m_pTabControl->GetHeight())
            m_pTabControl->SetHeight(root->GetHeight() - 40);
    m_pTabControl->ActivatePage(0);
    AddChild(m_pTabControl, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    // A panel of the game's own, when it offers one.
    CGetConfigControlWindowPluginMessage plugIn(const_cast<CJWindow*>(parent), this);
    // The message goes out after the tab pages are in place and before the joystick row, so a
    // supplied panel lands between them.
    if (pTheGame)
        pTheGame->HandleMessage(&plugIn);
    if (plugIn.m_pPlugInWindow)
        AddChild(plugIn.m_pPlugInWindow, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing,
                 0);

    CJStatic* controller = new CJStatic(this, ControllerString);
    AddChild(controller, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // The list must exist before the pop-up that reads it. With m_pPopUp still null, this call
    // cannot select the current line, so that is done separately below.
    BuildJoyList();
    m_pPopUp = new CJPopUpMenu(this, m_pJoyList, 100, nullptr);
    AddChild(m_pPopUp, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    const int right = m_pTabControl->GetPos().right;
    // Widens the pop-up to end level with the tab control: right 400 and left 120 give 280. If it
    // already starts beyond that edge, it keeps its own width.
    if (right > m_pPopUp->GetPos().left)
        m_pPopUp->SetWidth(right - m_pPopUp->GetPos().left);
    // Without eDoNotNotifyParent this could come back through ParentNotify as if the player had
    // picked a joystick.
    m_pPopUp->SetCurSel(m_SelectedJoyEntry, eDoNotNotifyParent);

    m_pResetButton = new CJButton(this, ResetToDefaultControlsString, nullptr);
    AddChild(m_pResetButton, eWinPosBelowPreviousCentredInParent, nullptr, 0, GetSpacingY() + 8, eWinStylePixels);
    m_pOkButton = new CJButton(this, ConfigControlOkString, nullptr);
    AddChild(m_pOkButton, eWinPosBelowPreviousCentredInParent, nullptr, 0, 8, 0);
    // Moves OK left from the centre to make room for Cancel beside it: with left 160, width 80 and
    // a unit of 4, it goes to 160 - (40 - 8) = 128.
    m_pOkButton->SetXPos(m_pOkButton->GetPos().left - (m_pOkButton->GetWidth() / 2 - 2 * GetUnit()));
    m_pCancelButtonControl = new CJButton(this, ConfigControlCancelString, nullptr);
    AddChild(m_pCancelButtonControl, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    ChangePage();
    SetDefaultButton(m_pOkButton);
    SetCancelButton(m_pCancelButtonControl);
}

CConfigControlWindow::~CConfigControlWindow()
{
    FreeJoyList();
    delete[] m_ppButtons;
}

CJWindow* CConfigControlWindow::GetPage(const CJString& name)
{
    // Looking the name up first lets actions of one group share a page even when other groups come
    // between them.
    if (CJWindow* page = m_pTabControl->FindPageNamed(name))
        return page;
    CJSolidWindow* page = new CJSolidWindow(m_pTabControl, name);
    m_pTabControl->AddPage(page);
    return page;
}

void CConfigControlWindow::ChangePage()
{
    // The result can be ignored because the buttons are rebound in either case.
    m_pConfiguration->UpdateAutoReconnectJoystick();
    for (unsigned int i = 0; i < m_NumButtons; ++i)
        m_ppButtons[i]->BindTo(m_pConfiguration, i);
}

void CConfigControlWindow::FreeJoyList()
{
    delete m_pJoyList;
    // With the pointer null, GetJoystickDevice answers kNone instead of reading a freed list.
    m_pJoyList = nullptr;
}

void CConfigControlWindow::BuildJoyList()
{
    // The pop-up keeps reading its source: the new list is in place before the old one goes.
    CDynamicList* old = m_pJoyList;
    m_pJoyList = new CDynamicList;
    m_pJoyList->Add(MouseEntryString, CControlConfiguration::kNone);
    m_SelectedJoyEntry = 0;
    const unsigned int current = m_pConfiguration->GetJoystickNumber();
    const unsigned int devices = CJoyStick::GetNumDevices();
    // i is the device index and n the number shown, starting at 1. Both advance past skipped
    // devices, so a number stays with its device: if only 0 and 2 are connected, the lines read 1
    // and 3.
    for (unsigned int i = 0, n = 1; i < devices; ++i, ++n) {
        // The current device is listed even when unplugged, so that the selection has a line to
        // stand on.
        if (i != current && !CJoyStick::DeviceIsConnected(i))
            continue;
        CJString name;
        CJoyStick::GetDeviceName(i, name);
        CJString line;
        if (name.ContainsSomethingOtherThanWhiteSpace()) {
            line.Format("%u: ", n);
            line += name;
        } else {
            line = JoystickNumberString;
            CJString number;
            number.Format("%u", n);
            line += number;
        }
        // The entry number is kept rather than i, because the mouse line and skipped devices make
        // the two differ.
        const unsigned int entry = m_pJoyList->Add(line, i);
        if (i == current)
            m_SelectedJoyEntry = entry;
    }
    // Null while the dialog is being built, as the pop-up is made from this list afterwards.
    if (m_pPopUp) {
        m_pPopUp->SetDataSource(m_pJoyList, nullptr);
        m_pPopUp->SetCurSel(m_SelectedJoyEntry, eDoNotNotifyParent);
    }
    delete old;
}

unsigned int CConfigControlWindow::GetJoystickDevice(unsigned int entry) const
{
    // The range test also catches a selection of -1, which becomes a huge number once converted to
    // unsigned.
    return m_pJoyList && entry < m_pJoyList->GetNumItems() ? m_pJoyList->GetData(entry) : CControlConfiguration::kNone;
}

void CConfigControlWindow::Draw(COffsetClippedProxyFrame* frame)
{
    // Polled at every draw, so a joystick that comes back while the dialog is open updates the
    // texts without any action by the player.
    if (m_pConfiguration->UpdateAutoReconnectJoystick())
        ChangePage();
    CMenuWindow::Draw(frame);
}

bool CConfigControlWindow::Close()
{
    if (m_pConfiguration->IsCurrentDifferentThanBackup()) {
        // The answer arrives later through CConfirmCancelWindow::ParentNotify, so for now the
        // dialog reports that it stayed open.
        OpenModalWindow(new CConfirmCancelWindow(this, this), eWinPosCentred);
        return false;
    }
    DestroyWithoutAsking();
    return true;
}

// Names the base class explicitly, since this class's own Close could ask the question again.
void CConfigControlWindow::DestroyWithoutAsking() { CMenuWindow::Close(); }

bool CConfigControlWindow::ParentNotify(CJWindow* child, CNotifyMessage code)
{
    if (code == eNotifyActivated && child) {
        if (child == m_pCancelButtonControl) {
            Close();  // may delete this dialog: nothing may follow
            return true;
        }
        if (child == m_pOkButton) {
            // Only changed bindings reach the file.
            if (m_pConfiguration->IsCurrentDifferentThanBackup())
                m_pConfiguration->Save(nullptr);
            // Goes past Close, so accepting the changes never raises the question about losing
            // them.
            DestroyWithoutAsking();
            return true;
        }
        if (child == m_pResetButton) {
            m_pConfiguration->ResetToDefault();
            ChangePage();
            return true;
        }
    }
    if (code == eNotifyValueChanged && child) {
        if (child == m_pPopUp) {
            // The "Mouse" line carries kNone, so choosing it leaves the configuration without a
            // joystick.
            m_pConfiguration->SetJoystickNumber(GetJoystickDevice(unsigned(m_pPopUp->GetCurSel())));
            ChangePage();
            return true;
        }
        for (unsigned int i = 0; i < m_NumButtons; ++i)
            if (child == m_ppButtons[i]) {
                // The new binding may have taken the same input from other actions.
                ChangePage();
                return true;
            }
    }
    return CMenuWindow::ParentNotify(child, code);
}

// ---- Confirmation ----

CConfirmCancelWindow::CConfirmCancelWindow(const CJWindow* parent, CConfigControlWindow* dialog)
    : CMenuWindow(parent), m_pDialog(dialog)
{
    AddChild(new CJStatic(this, LoseChangesString), eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pYesButton = new CJButton(this, YesString, nullptr);
    AddChild(m_pYesButton, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pYesButton->SetXPos(m_pYesButton->GetPos().left - (m_pYesButton->GetWidth() / 2 - 2 * GetUnit()));
    m_pNoButton = new CJButton(this, NoString, nullptr);
    AddChild(m_pNoButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // The focus starts on No as well, so confirming without moving it keeps the changes.
    ActivateChild(m_pNoButton);
    SetDefaultButton(m_pNoButton);
    SetCancelButton(m_pNoButton);
    AutoAssignHotKeys();
}

CConfirmCancelWindow::~CConfirmCancelWindow() = default;

bool CConfirmCancelWindow::ParentNotify(CJWindow* child, CNotifyMessage code)
{
    if (code == eNotifyActivated && child && (child == m_pYesButton || child == m_pNoButton)) {
        // Both values are copied out before Close, since the members may be gone afterwards. The
        // cast holds because the constructor accepts only a CConfigControlWindow.
        auto* dialog = static_cast<CConfigControlWindow*>(m_pDialog.Get());
        const bool drop = child == m_pYesButton;
        CMenuWindow::Close();  // may delete this window: only locals from here on
        if (drop && dialog) {
            // The backup is restored first, while the dialog can still supply its configuration.
            // Answering No skips both steps and leaves the edits as they are.
            dialog->GetConfiguration()->ResetToBackup();
            dialog->DestroyWithoutAsking();
        }
        return true;
    }
    return CMenuWindow::ParentNotify(child, code);
}

// ---- Plug-in message ----

CGetConfigControlWindowPluginMessage::CGetConfigControlWindowPluginMessage(CJWindow* parent,
                                                                           CConfigControlWindow* dialog)
    : CMessage(GetMessageID()), m_pParent(parent), m_pDialog(dialog)
{
}

CGetConfigControlWindowPluginMessage::~CGetConfigControlWindowPluginMessage() = default;

unsigned int CGetConfigControlWindowPluginMessage::GetMessageID()
{
    // The name is looked up on the first call only; later calls return the stored id.
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CGetConfigControlWindowPluginMessage");
    return s_ID;
}
