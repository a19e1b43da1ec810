// CDrawCall: one drawing call that a fake drawing target received, with its arguments (see
// README.md here). The recording and logging frames keep them in m_Calls.
#pragma once

#include <string>

#include "image/FrameInterface.h"

struct CDrawCall {
    std::string m_What;  // "Blit", "Render", "FillBox", "Line", "LineFloat", "PSet", "Erase", "TransBox", "Fill"
    CRect m_Rect;        // Blit: destination; FillBox, Erase, TransBox: the rectangle; Line: (x1, y1, x2, y2);
                         // PSet: (x, y, 0, 0)
    CRect m_SourceRect;  // Blit
    CPoint m_HotSpot;    // Blit: where the source's hot spot lands (the destination's corner less its offset)
    CColor m_Color;      // the colour given, or the renderable's
    const void* m_pOther = nullptr;  // Blit: the blit type; TransBox: the remap table
    float m_BlitOpacity = -1.0f;     // Blit (logging frame): the type's opacity during the call
    float m_F[5] = {0, 0, 0, 0, 0};  // LineFloat: x1, y1, x2, y2, width
    // Render (logging frame): the renderable's fields as the frame received them.
    const CClassInfo* m_pClass = nullptr;
    uint32_t m_Flags = 0;
    float m_X = 0.0f, m_Y = 0.0f;
    bool m_Clip = false;
    CRect m_ClipRect;
    // Render of a transformed blit (logging frame).
    float m_Rotation = 0.0f, m_ScaleX = 0.0f, m_ScaleY = 0.0f;
    CFRect m_BlitSourceRect;
    const CFrameInterface* m_pSource = nullptr;  // Blit, and Render of a transformed blit

    static CDrawCall Blit(const CFrameInterface* source, const CRect& sourceRect, const CRect& destRect,
                          const CBlitType* type)
    {
        CDrawCall c("Blit");
        c.m_Rect = destRect;
        c.m_SourceRect = sourceRect;
        c.m_pOther = type;
        c.m_pSource = source;
        if (source)
            c.m_HotSpot =
                CPoint(destRect.left - source->GetUpperLeftOffsetX(), destRect.top - source->GetUpperLeftOffsetY());
        return c;
    }
    // FillBox, Erase and TransBox: a rectangle, with a colour or a remap table.
    static CDrawCall Box(const char* what, const CRect& rect, const CColor& color = CColor(),
                         const void* remap = nullptr)
    {
        CDrawCall c(what);
        c.m_Rect = rect;
        c.m_Color = color;
        c.m_pOther = remap;
        return c;
    }
    static CDrawCall Fill(const CColor& color)
    {
        CDrawCall c("Fill");
        c.m_Color = color;
        return c;
    }
    static CDrawCall Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
    {
        return Box("Line", CRect(x1, y1, x2, y2), color);
    }
    static CDrawCall LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
    {
        CDrawCall c("LineFloat");
        c.m_Color = color;
        c.m_F[0] = x1;
        c.m_F[1] = y1;
        c.m_F[2] = x2;
        c.m_F[3] = y2;
        c.m_F[4] = width;
        return c;
    }
    static CDrawCall PSet(int32_t x, int32_t y, const CColor& color) { return Box("PSet", CRect(x, y, 0, 0), color); }

    CDrawCall() = default;
    explicit CDrawCall(const char* what) : m_What(what) {}
};

// Red, green, blue and alpha as one word (r << 24 | g << 16 | b << 8 | a) for readable checks.
inline uint32_t RGBA(const CColor& color)
{
    return color.GetRed() << 24 | color.GetGreen() << 16 | color.GetBlue() << 8 | color.GetAlpha();
}
