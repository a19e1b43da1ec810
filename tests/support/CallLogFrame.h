// CCallLogFrame: a real 32-bit frame that logs each drawing call it receives from outside (not
// those it makes on itself while drawing), with its arguments, and then draws it as a frame
// does (see README.md here): for proxies, text printing and whatever else must be checked both
// by its calls and by its pixels.
#pragma once

#include <string>
#include <vector>

#include "DrawCall.h"
#include "blit/Blit.h"
#include "image/BlitX.h"
#include "image/Frame.h"

class CCallLogFrame : public CFrame {
public:
    using CFrame::Blit;
    using CFrame::Erase;
    using CFrame::FillBox;
    using CFrame::LineFloat;
    using CFrame::TransBox;

    CCallLogFrame(unsigned int width, unsigned int height) { Initialize(width, height, 32); }

    std::vector<CDrawCall> m_Calls;

    // The logged calls of one kind ("Blit", "Render", ...), in order.
    std::vector<CDrawCall> CallsOf(const char* what) const
    {
        std::vector<CDrawCall> calls;
        for (const CDrawCall& call : m_Calls)
            if (call.m_What == what)
                calls.push_back(call);
        return calls;
    }

private:
    int m_Depth = 0;
    // Logs the call only when it comes from outside, then draws it.
    template <class TDraw>
    auto Log(const CDrawCall& call, TDraw draw)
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
        CDrawCall c = CDrawCall::Blit(source, *sourceRect, *destRect, type);
        c.m_BlitOpacity = type ? type->GetOpacity() : -1.0f;
        return Log(c, [&] { return CFrame::Blit(source, sourceRect, destRect, type); });
    }
    bool Render(const CRenderableObject& object) override
    {
        CDrawCall c("Render");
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
        Log(CDrawCall::Box("Erase", *rect), [&] { CFrame::Erase(rect); });
    }
    void Fill(const CColor& color) override
    {
        Log(CDrawCall::Fill(color), [&] { CFrame::Fill(color); });
    }
    void FillBox(const CRect* rect, const CColor& color) override
    {
        Log(CDrawCall::Box("FillBox", *rect, color), [&] { CFrame::FillBox(rect, color); });
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override
    {
        Log(CDrawCall::Line(x1, y1, x2, y2, color), [&] { CFrame::Line(x1, y1, x2, y2, color); });
    }
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override
    {
        Log(CDrawCall::LineFloat(x1, y1, x2, y2, color, width),
            [&] { CFrame::LineFloat(x1, y1, x2, y2, color, width); });
    }
    void PSet(int32_t x, int32_t y, const CColor& color) override
    {
        Log(CDrawCall::PSet(x, y, color), [&] { CFrame::PSet(x, y, color); });
    }
    void TransBox(const CRect* rect, const CPalette* remap) override
    {
        Log(CDrawCall::Box("TransBox", *rect, CColor(), remap), [&] { CFrame::TransBox(rect, remap); });
    }
};
