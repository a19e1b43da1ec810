// CJScrollBar: arrow buttons at both ends, a track and a proportional thumb over a float value
// in a range. On its own (list boxes build one) or as the automatic scroll bar of a scrollable
// window, whose scroll offset then follows the bar.
#pragma once

#include "gui/JWindow.h"

class CJScrollBar : public CJWindow {
public:
    enum COrientation : int {
        eHorizontal = 0,
        eVertical = 1,
    };
    // The parts of the bar, for presses and hit tests.
    enum CPart : int {
        ePartNone = 0,
        ePartThumb = 1,
        ePartStartButton = 2,
        ePartEndButton = 3,
        ePartTrackBefore = 4,
        ePartTrackAfter = 5,
    };

    CJScrollBar(const CJWindow* parent, COrientation orientation);
    ~CJScrollBar() override;

    // ---- Overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor) override;
    bool MouseWheelMoved(int delta, CPoint* point) override;
    void SetPos(CRect* rect) override;
    void SetSize(int width, int height) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    float GetFloatValue() override { return m_Value; }
    using CJWindow::Draw;

    // ---- Added operations ----
    virtual void DrawBackground(COffsetClippedProxyFrame* frame, CRect* rect, const CColor& light, const CColor& dark,
                                CBox3DShadeDirection direction);
    virtual void DrawUpButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& label,
                              CBox3DShadeDirection direction);
    virtual void DrawDownButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& label,
                                CBox3DShadeDirection direction);
    virtual void DrawThumbButton(COffsetClippedProxyFrame* frame, CRect* rect);
    virtual void CalculateAllPositionRects();
    virtual void CalculateThumbPositionRects();

    // ---- Range and value ----
    void SetRange(float minimum, float maximum);
    // Clamped to the range; option 0 notifies the parent (code 1) and scrolls the linked window.
    void SetValue(float value, CNotifyParentOption option);
    float GetMinimum() const { return m_Minimum; }
    float GetMaximum() const { return m_Maximum; }
    float GetValue() const { return m_Value; }
    void SetLineStep(float step) { m_LineStep = step; }
    void SetPageStep(float step) { m_PageStep = step; }
    float GetLineStep() const { return m_LineStep; }
    float GetPageStep() const { return m_PageStep; }
    float GetPixelsPerUnit() const { return m_PixelsPerUnit; }
    // Range, value and steps from a scrollable window.
    void SetFromWindow(CJWindow* window);
    void SetScrolledWindow(CJWindow* window) { m_pScrolledWindow = window; }
    CJWindow* GetScrolledWindow() const { return m_pScrolledWindow; }
    COrientation GetOrientation() const { return m_Orientation; }
    CPart GetPressedPart() const { return m_PressedPart; }

    // ---- Geometry ----
    CPart GetPartAtLocalPos(const CPoint* point) const;
    const CRect& GetTrackRect() const { return m_TrackRect; }
    const CRect& GetThumbRect() const { return m_ThumbRect; }
    const CRect& GetStartButtonRect() const { return m_StartButtonRect; }
    const CRect& GetEndButtonRect() const { return m_EndButtonRect; }
    // Where the automatic placement of the parent it scrolls puts the bar, in the parent's
    // coordinates moved with its scroll offset; false when the bar scrolls no parent.
    bool GetPlacementInLinkedParent(CRect* place) const;
    // Cuts the bar out of a rectangle seen from origin; whether the bar touched it.
    bool ClipScrollBarFromRect(CRect& rect, const CPoint& origin) const;

private:
    // The shared button painter: background texture, bevel, label.
    void PaintButton(COffsetClippedProxyFrame* frame, const CRect& rect, const CJString* label,
                     CBox3DShadeDirection direction, bool thumb);

    CRect m_TrackRect;
    CRect m_StartButtonRect;
    CRect m_EndButtonRect;
    CRect m_ThumbRect;
    COrientation m_Orientation;
    float m_Minimum = 0.0f;
    float m_Maximum = 1000.0f;
    float m_Value = 0.0f;
    float m_LineStep = 1.0f;
    float m_PageStep = 10.0f;
    float m_PixelsPerUnit = 0.0f;
    CPart m_PressedPart = ePartNone;
    CJWindow* m_pScrolledWindow = nullptr;
    bool m_bAutoHide = false;
    bool m_bPlacing = false;
};
