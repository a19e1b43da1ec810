// CJSpin: a number field with two small arrow buttons beside it. The arrows, the Up and Down
// keys, the wheel and a vertical drag with the right button step the value by a fixed amount
// inside an optional range.
#pragma once

#include "gui/JWindow.h"

class CCommand;
class CJButton;
class CJEdit;

class CJSpin : public CJWindow {
public:
    // The width sample sets the field's width ("19999" without one).
    CJSpin(const CJWindow* parent, const CJString& title, const char* widthSample);
    CJSpin(const CJWindow* parent, const char* title, const char* widthSample);
    explicit CJSpin(const CJWindow* parent);
    ~CJSpin() override;

    // ---- CJWindow overrides ----
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    bool MouseWheelMoved(int delta, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    // Whatever child is named, the field is activated.
    void ActivateChild(CJWindow* child) override;
    // The title, the value and its text are those of the field.
    void SetTitle(const CJString& title) override;
    const char* GetTitleASCII() override;
    const CJString& GetTitleJ() override;
    int GetIntValue() override;
    float GetFloatValue() override;
    bool UpdateToolTip(const CPoint* point) override;
    using CJWindow::SetTitle;

    // Both 0: no range. The field checks typed values against the same range.
    void SetRange(float minimum, float maximum);
    void SetStep(float step) { m_Step = step; }
    float GetStep() const { return m_Step; }
    float GetMinimum() const { return m_Minimum; }
    float GetMaximum() const { return m_Maximum; }
    // Owned; runs at every change, before the parent hears of it.
    void SetValueChangedCommand(CCommand* command);
    void SetToolTip(const CJString& text, CToolTipOption option)
    {
        m_ToolTipText = text;
        m_ToolTipOption = option;
    }
    // Steps the value, held inside the range (the error sounds at a limit), and reports it.
    void Adjust(float delta);
    void ValueChanged();

    CJEdit* GetField() const { return m_pField; }
    CJButton* GetUpButton() const { return m_pUpButton; }
    CJButton* GetDownButton() const { return m_pDownButton; }

private:
    void ConstructSpin(const CJString& title, const char* widthSample);

    CJEdit* m_pField = nullptr;
    CJButton* m_pUpButton = nullptr;
    CJButton* m_pDownButton = nullptr;
    float m_Minimum = 0.0f;
    float m_Maximum = 0.0f;
    float m_Step = 1.0f;
    CCommand* m_pValueChangedCommand = nullptr;
    CJString m_ToolTipText;
    CToolTipOption m_ToolTipOption = 1;
};
