// CRecordingFrame: a fake drawing target that records the drawing calls it receives instead of
// drawing them (see README.md here), so shared helpers, proxies and the shape and polygon
// drawing can be checked call by call.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "DrawCall.h"
#include "StubFrame.h"

class CRecordingFrame : public CStubFrame {
public:
    // The shared helpers have the names of the operations overridden here.
    using CStubFrame::Blit;
    using CStubFrame::Erase;
    using CStubFrame::FillBox;
    using CStubFrame::LineFloat;
    using CStubFrame::TransBox;

    // A target of the size and depth with a zeroed pixel buffer of its own; its clipping
    // rectangle starts empty (set m_Clip) and its hot spot at (0, 0).
    CRecordingFrame(unsigned int width, unsigned int height, unsigned int depth)
        : m_Width(width), m_Height(height), m_Depth(depth), m_Pixels(size_t(width) * height * (depth / 8), 0)
    {
    }
    // A 32-bit target without pixels that takes any coordinate from -10000 to 10000 (20000
    // pixels a side, all inside its clipping rectangle): for drawing checked by its calls only.
    CRecordingFrame()
        : m_Width(20000), m_Height(20000), m_Depth(32), m_Shift(14), m_Clip(-10000, -10000, 10000, 10000),
          m_OffsetX(-10000), m_OffsetY(-10000)
    {
    }

    // Every drawing call, in order.
    std::vector<CDrawCall> m_Calls;
    // The float lines and the points among them again, as plain geometry.
    struct CLine {
        float x1, y1, x2, y2;
        float width;
        CColor color;
    };
    struct CPixel {
        int32_t x, y;
    };
    std::vector<CLine> m_FloatLines;
    std::vector<CPixel> m_SetPixels;

    unsigned int m_Width, m_Height, m_Depth;
    unsigned int m_Shift = 0;  // both GetShiftX and GetShiftY
    CRect m_Clip{0, 0, 0, 0};
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
    uint32_t m_ExtraFlags = 0;  // besides the depth bit
    std::vector<unsigned char> m_Pixels;
    // What PPoint(x, y, colour) read, in frame coordinates; it answers the colour (x, y, 0, 255).
    mutable std::vector<CPoint> m_Reads;

    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* type) override
    {
        m_Calls.push_back(CDrawCall::Blit(source, *sourceRect, *destRect, type));
        return true;
    }
    bool Render(const CRenderableObject& object) override { return object.Render(this); }
    void Erase() override
    {
        if (!m_Pixels.empty())
            std::memset(m_Pixels.data(), 0, m_Pixels.size());
    }
    void FillBox(const CRect* rect, const CColor& color) override
    {
        m_Calls.push_back(CDrawCall::Box("FillBox", *rect, color));
    }
    unsigned int GetBitDepth() const override { return m_Depth; }
    unsigned char* GetBuffer() const override
    {
        return m_Pixels.empty() ? nullptr : const_cast<unsigned char*>(m_Pixels.data());
    }
    void GetClippingRect(CRect* rect) const override { *rect = m_Clip; }
    uint32_t GetFlags() const override { return DepthFlag(m_Depth) | m_ExtraFlags; }
    unsigned int GetHeight() const override { return m_Height; }
    unsigned int GetShiftX() const override { return m_Shift; }
    unsigned int GetShiftY() const override { return m_Shift; }
    int32_t GetUpperLeftOffsetX() const override { return m_OffsetX; }
    int32_t GetUpperLeftOffsetY() const override { return m_OffsetY; }
    unsigned int GetWidth() const override { return m_Width; }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override
    {
        m_Calls.push_back(CDrawCall::Line(x1, y1, x2, y2, color));
    }
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override
    {
        m_Calls.push_back(CDrawCall::LineFloat(x1, y1, x2, y2, color, width));
        m_FloatLines.push_back({x1, y1, x2, y2, width, color});
    }
    bool PPoint(int32_t x, int32_t y, CColor* color) const override
    {
        m_Reads.push_back(CPoint(x, y));
        color->SetAccurate(uint8_t(x), uint8_t(y), 0, 255);
        return true;
    }
    void PSet(int32_t x, int32_t y, const CColor& color) override
    {
        m_Calls.push_back(CDrawCall::PSet(x, y, color));
        m_SetPixels.push_back({x, y});
    }
    void TransBox(const CRect* rect, const CPalette* remap) override
    {
        m_Calls.push_back(CDrawCall::Box("TransBox", *rect, CColor(), remap));
    }
};
