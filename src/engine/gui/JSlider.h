// CJSlider: a horizontal slider over a count of integer positions with a draggable thumb,
// keyboard paging and a page step, drawn in its built-in look.
#pragma once

#include "gui/JWindow.h"

class CFrame;

class CJSlider : public CJWindow {
public:
    // A page step of 0 becomes (count + 10) / 20, at least 1.
    CJSlider(const CJWindow* parent, unsigned int count, unsigned int pageStep);
    ~CJSlider() override;

    // ---- CJWindow overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    // A slider that looks disabled is drawn greyed but still works.
    bool GetLooksDisabled() override { return m_bLooksDisabled; }
    void DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& colour) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    bool MouseWheelMoved(int delta, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;
    using CJWindow::SetValue;

    // ---- Added operations ----
    // Stored as given; option 0 tells the parent of a change.
    virtual void SetValue(unsigned int value, CNotifyParentOption option);
    virtual unsigned int GetValue() { return m_Value; }

    // The thumb inside area (the slider's rectangle in some coordinates).
    void GetThumbRect(CRect* thumb, const CRect* area) const;
    void SetLooksDisabled(bool looksDisabled) { m_bLooksDisabled = looksDisabled; }
    unsigned int GetCount() const { return m_Count; }
    unsigned int GetPageStep() const { return m_PageStep; }
    // No operation sets images: the slider always draws its built-in look.
    CFrame* GetTrackImage() const { return m_pTrackImage; }
    CFrame* GetThumbImage() const { return m_pThumbImage; }

private:
    // A count of 0 behaves as a count of 1: one position, 0.
    unsigned int Positions() const { return m_Count > 0 ? m_Count : 1u; }
    int ThumbLength() const;

    bool m_bLooksDisabled = false;
    unsigned int m_Value = 0;
    unsigned int m_Count = 0;
    unsigned int m_PageStep = 1;
    CFrame* m_pTrackImage = nullptr;
    CFrame* m_pThumbImage = nullptr;
};
