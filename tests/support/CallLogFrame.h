// CCallLogFrame: a real 32-bit frame that logs each drawing call it receives from outside (not
// those it makes on itself while drawing), with its arguments, and then draws it as a frame
// does (see README.md here): for proxies, text printing and whatever else must be checked both
// by its calls and by its pixels.
#pragma once

#include <string>
#include <vector>

#include "blit/Blit.h"
#include "image/BlitX.h"
#include "image/Frame.h"

struct CLoggedCall {
    std::string m_What;  // "Blit", "Render", "FillBox", "Line", "LineFloat", "PSet", "Erase", "TransBox", "Fill"
    CRect m_Rect;        // Blit: destination; Line: (x1, y1, x2, y2); PSet: (x, y, 0, 0)
    CRect m_SourceRect;  // Blit
    CPoint m_HotSpot;    // Blit: where the source's hot spot lands (the destination's corner less its offset)
    CColor m_Color;      // the colour given, or the renderable's
    const void* m_pOther = nullptr;  // Blit: the blit type; TransBox: the remap table
    float m_BlitOpacity = -1.0f;     // Blit: the type's opacity during the call
    float m_F[5] = {0, 0, 0, 0, 0};  // LineFloat: x1, y1, x2, y2, width
    // Render: the renderable's fields as the frame received them.
    const CClassInfo* m_pClass = nullptr;
    uint32_t m_Flags = 0;
    float m_X = 0.0f, m_Y = 0.0f;
    bool m_Clip = false;
    CRect m_ClipRect;
    // Render of a transformed blit.
    float m_Rotation = 0.0f, m_ScaleX = 0.0f, m_ScaleY = 0.0f;
    CFRect m_BlitSourceRect;
    const CFrameInterface* m_pSource = nullptr;
};

class CCallLogFrame : public CFrame {
public:
    using CFrame::Blit;
    using CFrame::Erase;
    using CFrame::FillBox;
    using CFrame::LineFloat;
    using CFrame::TransBox;

    CCallLogFrame(unsigned int width, unsigned int height) { Initialize(width, height, 32); }

    std::vector<CLoggedCall> m_Calls;

    // The logged calls of one kind ("Blit", "Render", ...), in order.
    std::vector<CLoggedCall> CallsOf(const char* what) const
    {
        std::vector<CLoggedCall> calls;
        for (const CLoggedCall& call : m_Calls)
            if (call.m_What == what)
                calls.push_back(call);
        return calls;
    }

private:
    int m_Depth = 0;
    // Logs the call only when it comes from outside, then draws it.
    template <class TDraw>
    auto Log(const CLoggedCall& call, TDraw draw)
    {
        if (m_Depth == 0)
            m_Calls.push_back(call);
        ++m_Depth;
        struct CLeave {
            int& m_Depth;
            ~CLeave() { --m_Depth; }
        } leave{m_Depth};
        return draw();
    }

public:

    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* type) override
    {
        CLoggedCall c;
        c.m_What = "Blit";
        c.m_Rect = *destRect;
        c.m_SourceRect = *sourceRect;
        c.m_pOther = type;
        c.m_pSource = source;
        if (source)
            c.m_HotSpot =
                CPoint(destRect->left - source->GetUpperLeftOffsetX(), destRect->top - source->GetUpperLeftOffsetY());
        c.m_BlitOpacity = type ? type->GetOpacity() : -1.0f;
        return Log(c, [&] { return CFrame::Blit(source, sourceRect, destRect, type); });
    }
    bool Render(const CRenderableObject& object) override
    {
        CLoggedCall c;
        c.m_What = "Render";
        c.m_pClass = object.GetClassInfo();
        c.m_Color = object.m_Color;
        c.m_Flags = object.m_Flags;
        c.m_X = object.m_X;
        c.m_Y = object.m_Y;
        c.m_Clip = object.m_Clip;
        c.m_ClipRect = object.m_ClipRect;
        if (object.IsA(CBlitXParams::SGetClassInfo())) {
            const CBlitXParams& p = static_cast<const CBlitXParams&>(object);
            c.m_Rotation = p.m_Rotation;
            c.m_ScaleX = p.m_ScaleX;
            c.m_ScaleY = p.m_ScaleY;
            c.m_BlitSourceRect = p.m_SourceRect;
            c.m_pSource = p.m_pSourceFrame;
        }
        return Log(c, [&] { return CFrame::Render(object); });
    }
    void Erase(const CRect* rect) override
    {
        CLoggedCall c;
        c.m_What = "Erase";
        c.m_Rect = *rect;
        Log(c, [&] { CFrame::Erase(rect); });
    }
    void Fill(const CColor& color) override
    {
        CLoggedCall c;
        c.m_What = "Fill";
        c.m_Color = color;
        Log(c, [&] { CFrame::Fill(color); });
    }
    void FillBox(const CRect* rect, const CColor& color) override
    {
        CLoggedCall c;
        c.m_What = "FillBox";
        c.m_Rect = *rect;
        c.m_Color = color;
        Log(c, [&] { CFrame::FillBox(rect, color); });
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override
    {
        CLoggedCall c;
        c.m_What = "Line";
        c.m_Rect = CRect(x1, y1, x2, y2);
        c.m_Color = color;
        Log(c, [&] { CFrame::Line(x1, y1, x2, y2, color); });
    }
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override
    {
        CLoggedCall c;
        c.m_What = "LineFloat";
        c.m_Color = color;
        c.m_F[0] = x1;
        c.m_F[1] = y1;
        c.m_F[2] = x2;
        c.m_F[3] = y2;
        c.m_F[4] = width;
        Log(c, [&] { CFrame::LineFloat(x1, y1, x2, y2, color, width); });
    }
    void PSet(int32_t x, int32_t y, const CColor& color) override
    {
        CLoggedCall c;
        c.m_What = "PSet";
        c.m_Rect = CRect(x, y, 0, 0);
        c.m_Color = color;
        Log(c, [&] { CFrame::PSet(x, y, color); });
    }
    void TransBox(const CRect* rect, const CPalette* remap) override
    {
        CLoggedCall c;
        c.m_What = "TransBox";
        c.m_Rect = *rect;
        c.m_pOther = remap;
        Log(c, [&] { CFrame::TransBox(rect, remap); });
    }
};

// Red, green, blue and alpha as one word (r << 24 | g << 16 | b << 8 | a) for readable checks.
inline uint32_t RGBA(const CColor& color)
{
    return color.GetRed() << 24 | color.GetGreen() << 16 | color.GetBlue() << 8 | color.GetAlpha();
}
