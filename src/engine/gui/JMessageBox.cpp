// Message boxes.
#include "gui/JMessageBox.h"

#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "runtime/Command.h"
#include "runtime/SaveFailures.h"

// Builds modal boxes from a wrapped text and a row of buttons, and opens them for notices and
// failed saves. A button with a command can run it and then mark the box for closing, while an
// activation notice reaching ParentNotify closes the box directly. The first button anchors the
// row and starts as the default, which the keyboard handler presses for Enter and Escape. The
// MessageBox functions create a box without a host and leave placing it to OpenWindow.
CTranslatedJString OkButtonLabel("OK");

namespace {

CTranslatedJString SaveFailedTitle("Could Not Save");
// The path fills the first %s and the reason the second, so a translation has to keep both in this
// order.
CTranslatedJString SaveFailedText(
    "\"%s\" could not be saved: %s.\n\nThe game goes on with what it holds and saves it "
    "again at the next chance.");

// The command followed by the box's deferred close.
CCommand* ThenClose(CCommand* command, CJWindow* box)
{
    // The command runs first and the close is only marked, so the box still exists while its
    // command is running.
    CMultipleCommands* both = new CMultipleCommands(command);
    both->AddCommand(new CObjectFunctionCommand<CJWindow>(box, &CJWindow::MarkForClose));
    return both;
}

}  // namespace

CJMessageBox::CJMessageBox(const CJWindow* parent, const CJString* title, const CJString* text, CJWindow* openIn,
                           const CJString* buttonLabel, CCommand* command, bool closeOnCommand, unsigned int wrapWidth)
    : CJFrameWindow(parent, title)
{
    m_bStretchButtons = true;
    m_bModal = true;
    CJString shown = text ? *text : CJString();
    // Only text wider than wrapWidth is rewrapped; a null text shows as empty.
    if (m_pFont && m_pFont->GetWidthMultiLine(shown) > wrapWidth)
        shown = m_pFont->InsertNewLineCharsToWrapToBuffer(shown, wrapWidth, false);
    AddChild(new CJStatic(this, shown), eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    CJButton* ok = new CJButton(this, buttonLabel ? *buttonLabel : CJString(OkButtonLabel), nullptr);
    m_pFirstButton = ok;
    m_pDefaultButton = ok;
    // With closeOnCommand false the command runs and the box stays open. The flag has no effect
    // without a command.
    if (command)
        ok->SetCommand(closeOnCommand ? ThenClose(command, this) : command);
    AddChild(ok, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    ok->SetHotKey(kCharEnter);

    // With a null openIn the box is only built, and the caller must place it in a window.
    if (openIn) {
        openIn->AddChild(this, eWinPosCentred, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        openIn->ActivateChild(this);
    }
}

CJMessageBox::~CJMessageBox() = default;

void CJMessageBox::AddButton(CJWindow* button)
{
    if (!button)
        return;
    // The top-left position is provisional; the next call lays out the whole row from the first
    // button to this one.
    AddChild(button, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    ArrangeDialogButtons(m_pFirstButton, button, 0, true, m_bStretchButtons, -999, true);
}

CJButton* CJMessageBox::AddButton(const CJString* label, CCommand* command)
{
    CJButton* button = new CJButton(this, label, nullptr);
    // A button given no command here relies on ParentNotify to close the box.
    if (command)
        button->SetCommand(ThenClose(command, this));
    AddButton(button);
    return button;
}

void CJMessageBox::SetDefaultButton(CJWindow* button)
{
    if (!button || button == m_pDefaultButton)
        return;
    // The Enter hot key moves only if the old default still holds it, so a hot key changed by the
    // caller is left alone.
    if (m_pDefaultButton && m_pDefaultButton->GetHotKey() == kCharEnter) {
        m_pDefaultButton->ClearHotKey();
        button->SetHotKey(kCharEnter);
    }
    m_pDefaultButton = button;
}

bool CJMessageBox::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated) {
        Close();
        return true;
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

bool CJMessageBox::KeyDown(unsigned int character)
{
    // The focused child and the hot keys come first; the keys below are handled only when neither
    // took the character.
    if (CJWindow::KeyDown(character) || CJWindow::ShortcutKeyDown(character))
        return true;
    switch (character) {
    case kCharLeft: ActivatePrevTargetableChild(); return true;
    case kCharRight: ActivateNextTargetableChild(); return true;
    case kCharEscape:
        // Swallowed rather than passed on, so no other handler acts on the Escape.
        if (m_bEscapeIgnored)
            return true;
        [[fallthrough]];
    case kCharEnter:
        if (m_pDefaultButton)
            m_pDefaultButton->ActivatedByShortcutMessage();
        return true;
    default: return false;
    }
}

// ---- CJWindow's message boxes ----

void CJWindow::MessageBox(const CJString& title, const CJString& text)
{
    CJMessageBox* box = new CJMessageBox(this, &title, &text, nullptr, nullptr, nullptr, false, 500);
    box->SetModalFlag(true);
    OpenWindow(box, eWinPosCentred);
}

// Here the box's parent is given separately from the window that opens it, which is this one. The
// last argument is ignored.
void CJWindow::MessageBox(const CJWindow* boxParent, const CJString* title, const CJString* text, CJWindow*)
{
    CJMessageBox* box = new CJMessageBox(boxParent, title, text, nullptr, nullptr, nullptr, false, 500);
    box->SetModalFlag(true);
    OpenWindow(box, eWinPosCentred);
}

void ShowSaveFailureInAMessageBox(const char* hostPath, const char* reason)
{
    // Without an active screen window there is nothing to hold a box, so the failure goes out as a
    // system message.
    CScreenWindow* screen = CScreenWindow::Active();
    if (!screen) {
        ShowSaveFailureAsSystemMessage(hostPath, reason);
        return;
    }
    CJString text;
    // Null arguments become empty strings, because a null for %s is undefined in printf-style
    // formatting.
    text.Format(SaveFailedText.GetCharPtr(), hostPath ? hostPath : "", reason ? reason : "");
    screen->MessageBox(SaveFailedTitle, text);
}
