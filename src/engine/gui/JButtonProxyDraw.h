// Proxy-drawn buttons: controls that a screen layout draws itself, at its own place in its
// drawing order and with its own entrance animation. The window tree leaves them out; until the
// layout marks the animation finished they ignore presses and swallow Enter.
#pragma once

#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"

// What a proxy-drawn control offers its layout.
class CJWindowControlProxyDrawMixIn {
public:
    CJWindowControlProxyDrawMixIn() = default;
    CJWindowControlProxyDrawMixIn(const CJWindowControlProxyDrawMixIn&) = delete;
    CJWindowControlProxyDrawMixIn& operator=(const CJWindowControlProxyDrawMixIn&) = delete;
    virtual ~CJWindowControlProxyDrawMixIn() { DeletePointerArray(); }

    virtual void ProxyDraw(COffsetClippedProxyFrame* frame) = 0;
    // The control's centre in its parent's coordinates.
    virtual CFPoint GetCenter() = 0;
    virtual bool GetIsFinishedAnimating() { return m_bFinishedAnimating; }
    virtual void SetIsFinishedAnimating(bool finished) { m_bFinishedAnimating = finished; }

    // Read by the weak-pointer accessor.
    CPointerToBeNulledArray* m_pPointerToBeNulledArray = nullptr;

protected:
    // Nulls every weak pointer to the control.
    void DeletePointerArray()
    {
        delete m_pPointerToBeNulledArray;
        m_pPointerToBeNulledArray = nullptr;
    }

    bool m_bFinishedAnimating = false;
};

// A weak pointer to a proxy-drawn control.
typedef CNonCObjectSmartPointerToBeNulled<CJWindowControlProxyDrawMixIn> CJProxyDrawControlPointer;

template <class T>
class CJButtonProxyDrawTemplate : public T, public CJWindowControlProxyDrawMixIn {
public:
    CJButtonProxyDrawTemplate(const CJWindow* parent, const CJString& title, CJButton* group) : T(parent, title, group)
    {
    }
    ~CJButtonProxyDrawTemplate() override { DeletePointerArray(); }

    // The tree does not draw the control: the layout calls ProxyDraw.
    void Draw(COffsetClippedProxyFrame*) override {}
    void DrawFocusRect(COffsetClippedProxyFrame*, const CColor&) override {}
    using CJWindow::Draw;

    bool MouseDown(CMouseButtonNumber button, CPoint* point) override
    {
        return m_bFinishedAnimating && CJButton::MouseDown(button, point);
    }
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override
    {
        return m_bFinishedAnimating && CJButton::MouseUp(button, point);
    }
    bool MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* point) override
    {
        return m_bFinishedAnimating && CJButton::MouseDownAutoRepeat(button, point);
    }
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override
    {
        return m_bFinishedAnimating && CJButton::MouseDoubleClick(button, point, handled);
    }
    bool KeyDown(unsigned int character) override
    {
        if (!m_bFinishedAnimating)
            return character == kCharEnter;
        return CJButton::KeyDown(character);
    }

    void ProxyDraw(COffsetClippedProxyFrame* frame) override
    {
        const COffsetClipState saved(frame);
        this->SetupOffsetAndClipForDrawingThisWindow(frame);
        if (this->IsVisible())
            T::Draw(frame);
        saved.Restore();
        if (!m_bFinishedAnimating)
            return;
        if (this->IsActive() && CJWindow::ShowFocusRect)
            CJWindow::DrawFocusRect(frame, this->GetShadowColor());
        else if (this->IsFramed())
            CJWindow::DrawFocusRect(frame, this->GetHasFocusColor());
    }

    CFPoint GetCenter() override
    {
        const CRect& r = this->GetPos();
        return CFPoint(float(r.left + (r.right - r.left) / 2), float(r.top + (r.bottom - r.top) / 2));
    }
};
