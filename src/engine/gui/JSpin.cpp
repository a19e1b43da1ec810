// The spin control: the field and its arrows, stepping inside the range with the error sound at
// a limit, keys, the wheel and the right-button drag, and the value reported to the parent.
#include "gui/JSpin.h"

#include "gui/JEdit.h"
#include "gui/JWindowControls.h"
#include "runtime/Command.h"

// Combines a number field and two arrow buttons into one control. Keys and the wheel activate the
// buttons, whose messages reach ParentNotify and become calls to Adjust; a drag calls Adjust
// directly. Adjust limits the value, writes it to the field and calls ValueChanged, which runs the
// command and then notifies the parent. A change reported by the field itself goes straight to
// ValueChanged. The field holds the current value, while the spin keeps only the range and the
// step.
CJSpin::CJSpin(const CJWindow* parent, const CJString& title, const char* widthSample) : CJWindow(parent)
{
    ConstructSpin(title, widthSample);
}

CJSpin::CJSpin(const CJWindow* parent, const char* title, const char* widthSample) : CJWindow(parent)
{
    ConstructSpin(CJString(title), widthSample);
}

CJSpin::CJSpin(const CJWindow* parent) : CJWindow(parent) { ConstructSpin(CJString(), "19999"); }

CJSpin::~CJSpin()
{
    delete m_pValueChangedCommand;
    m_pValueChangedCommand = nullptr;
}

void CJSpin::ConstructSpin(const CJString& title, const char* widthSample)
{
    m_EdgeMargin = 0;
    m_bTargetable = true;
    m_bFramed = true;
    m_Step = 1.0f;

    m_pField = new CJEdit(this, title);
    // The spin itself is targetable and framed; the field and the arrows are not, so the three act
    // as a single control.
    m_pField->SetTargetable(false);
    m_pField->SetFramed(false);
    m_pField->SetDigitsOnly(true);
    m_pField->SetWidth((m_pFont ? int(m_pFont->GetWidth(widthSample ? widthSample : "")) : 0) + 4);
    AddChild(m_pField, eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    // Taken once the field is in place, as the arrows are sized from it: a height of 20 gives
    // buttons 15 wide and 11 high.
    const int h = GetHeight();
    m_pUpButton = new CJButton(this, CJString(0x25B2, 1), nullptr);
    m_pDownButton = new CJButton(this, CJString(0x25BC, 1), nullptr);
    for (CJButton* button : {m_pUpButton, m_pDownButton}) {
        button->SetTargetable(false);
        button->SetFramed(false);
        button->SetAutoRepeat(true);
        button->SetSize(h * 3 / 4, (h + 2) / 2);
    }
    // Both positions are relative to the child added before, so the order matters: the up arrow
    // goes beside the field and the down arrow under the up arrow.
    AddChild(m_pUpButton, eWinPosRightOfPrevious, nullptr, 0, 0, 0);
    AddChild(m_pDownButton, eWinPosBelowPrevious, nullptr, 0, 0, 0);

    SetRange(0.0f, 0.0f);
    ActivateChild(m_pField);
}

void CJSpin::SetRange(float minimum, float maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
    if (m_pField)
        m_pField->SetRange(minimum, maximum);
}

void CJSpin::SetValueChangedCommand(CCommand* command)
{
    // Without this test, passing the current command again would delete it and then keep the
    // dangling pointer. Passing null removes the command.
    if (command == m_pValueChangedCommand)
        return;
    delete m_pValueChangedCommand;
    m_pValueChangedCommand = command;
}

void CJSpin::Adjust(float delta)
{
    // Starts from the field's present value, so a number typed since the last step is taken into
    // account.
    float value = m_pField->GetFloatValue() + delta;
    // With a range of 1 to 10, 9 plus 3 sounds the error and becomes 10, while landing exactly on
    // 10 is silent.
    if (m_Minimum != 0.0f || m_Maximum != 0.0f) {
        if (value < m_Minimum) {
            PlayInterfaceSound(kSoundPlayerError);
            value = m_Minimum;
        } else if (value > m_Maximum) {
            PlayInterfaceSound(kSoundPlayerError);
            value = m_Maximum;
        }
    }
    m_pField->SetFloatValue(value);
    // Called even when the limit left the number as it was, so listeners must accept a report
    // without a change.
    ValueChanged();
}

void CJSpin::ValueChanged()
{
    if (m_pValueChangedCommand)
        m_pValueChangedCommand->Execute();
    NotifyParent(eNotifyValueChanged);
}

bool CJSpin::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (!sender)
        return false;
    if (sender == m_pField) {
        // The field's other messages are passed on under their own code, as if the spin had sent
        // them.
        if (code == eNotifyValueChanged)
            ValueChanged();
        else
            NotifyParent(code);
    } else if (sender == m_pUpButton) {
        // The code is not examined: each message from an arrow counts as one step.
        Adjust(m_Step);
    } else if (sender == m_pDownButton) {
        Adjust(-m_Step);
    }
    return true;
}

// ---- Input ----

bool CJSpin::KeyDown(unsigned int key)
{
    if (key == kCharUp) {
        m_pUpButton->ActivatedByShortcutMessage();
        return true;
    }
    if (key == kCharDown) {
        m_pDownButton->ActivatedByShortcutMessage();
        return true;
    }
    return CJWindow::KeyDown(key);
}

// One step per call, whatever the size of delta; a delta of 0 steps down.
bool CJSpin::MouseWheelMoved(int delta, CPoint*)
{
    (delta < 1 ? m_pDownButton : m_pUpButton)->ActivatedByShortcutMessage();
    return true;
}

bool CJSpin::MouseUp(CMouseButtonNumber button, CPoint* point) { return CJWindow::MouseUp(button, point); }

bool CJSpin::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if (CJWindow::MouseDragged(point, delta, buttons, cursor))
        return true;
    // Only the right button steps the value, and only after the base window has declined the drag.
    if (!(buttons & 2u))
        return false;
    if (cursor)
        *cursor = GetStandardCursor(eCursorMovingY);
    // Screen y grows downwards, hence the minus sign: with a step of 0.5, moving up 3 pixels adds
    // 1.5. A purely sideways move reports nothing.
    if (delta && delta->y != 0)
        Adjust(-float(delta->y) * m_Step);
    return true;
}

void CJSpin::ActivateChild(CJWindow*) { CJWindow::ActivateChild(m_pField); }

bool CJSpin::UpdateToolTip(const CPoint* point)
{
    if (m_ToolTipText.ContainsSomething()) {
        SetScreenToolTip(m_ToolTipOption, 0xFFFFFFFFu, m_ToolTipText, -1, -1, 1);
        return true;
    }
    return CJWindow::UpdateToolTip(point);
}

// ---- The field's text ----

void CJSpin::SetTitle(const CJString& title)
{
    // The field exists only from ConstructSpin on; without it the window keeps the title itself,
    // and the getters below test for it in the same way.
    if (m_pField)
        m_pField->SetTitle(title);
    else
        CJWindow::SetTitle(title);
}

const char* CJSpin::GetTitleASCII() { return m_pField ? m_pField->GetTitleASCII() : CJWindow::GetTitleASCII(); }
const CJString& CJSpin::GetTitleJ() { return m_pField ? m_pField->GetTitleJ() : CJWindow::GetTitleJ(); }
int CJSpin::GetIntValue() { return m_pField ? m_pField->GetIntValue() : 0; }
float CJSpin::GetFloatValue() { return m_pField ? m_pField->GetFloatValue() : 0.0f; }
