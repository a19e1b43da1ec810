// A drawing target for tests that records the lines, pixels and printed numbers it is asked
// to draw instead of touching any pixels.
#pragma once

#include <vector>

#include "image/FrameInterface.h"
#include "geometry/Polygon2D.h"

// Answers the drawing interface with fixed values and empty bodies, except for Line, LineFloat and
// PSet, which append their arguments to a public vector in call order. A test hands the frame to
// drawing code and then reads the vectors. The clipping rectangle, size and offsets describe a
// 20000 by 20000 area around the origin, so shapes with small or negative coordinates are not
// clipped away by a caller that asks. CRecordingNumberFont does the same for printed numbers and
// keeps them itself, apart from the frame.
class CRecordingFrame : public CFrameInterface {
public:
    struct CLine {
        float x1, y1, x2, y2;
        float width;
        CColor color;
    };
    struct CPixel {
        int32_t x, y;
    };

    // The frame does not clear its lists, not even in Erase, so a test that draws twice into one
    // frame finds both drawings.
    std::vector<CLine> m_FloatLines;
    std::vector<CLine> m_IntLines;   // one-pixel lines (the box outline goes through them)
    std::vector<CPixel> m_Pixels;

    bool Blit(const CFrameInterface*, CRect*, CRect*, const CBlitType*) override { return false; }
    bool Render(const CRenderableObject&) override { return false; }
    void Erase() override {}
    void Erase(const CRect*) override {}
    void Fill(const CColor&) override {}
    void Fill8(unsigned int) override {}
    void FillBox(const CRect*, const CColor&) override {}
    unsigned int GetBitDepth() const override { return 32; }
    unsigned int GetBytesPerPixel() const override { return 4; }
    // The buffer and table getters return null, so only code that draws through the recorded calls
    // can be tested with this frame.
    unsigned char* GetBuffer(const CRect*) const override { return nullptr; }
    unsigned char* GetBuffer() const override { return nullptr; }
    unsigned char* GetBuffer20() const override { return nullptr; }
    unsigned char* GetBuffer40() const override { return nullptr; }
    unsigned char* GetBuffer60() const override { return nullptr; }
    unsigned char* GetBuffer80() const override { return nullptr; }
    void GetClippingRect(CRect* rect) const override { rect->Set(-10000, -10000, 10000, 10000); }
    uint32_t GetFlags() const override { return 0x100; }
    unsigned int GetHeight() const override { return 20000; }
    unsigned int GetScanWidth() const override { return 20000; }
    unsigned int GetShiftX() const override { return 14; }
    unsigned int GetShiftY() const override { return 14; }
    int32_t GetUpperLeftOffsetX() const override { return -10000; }
    int32_t GetUpperLeftOffsetY() const override { return -10000; }
    unsigned int GetWidth() const override { return 20000; }
    uint32_t* GetYTable() const override { return nullptr; }
    uint32_t* GetYTable20() const override { return nullptr; }
    uint32_t* GetYTable40() const override { return nullptr; }
    uint32_t* GetYTable60() const override { return nullptr; }
    uint32_t* GetYTable80() const override { return nullptr; }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override
    {
        // Converted to float so that both line lists share one type; whole numbers stay exact in a
        // float up to 16777216, far beyond the clipping rectangle.
        m_IntLines.push_back({float(x1), float(y1), float(x2), float(y2), 1.0f, color});
    }
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override
    {
        m_FloatLines.push_back({x1, y1, x2, y2, width, color});
    }
    uint32_t PPoint(int32_t, int32_t) const override { return 0; }
    bool PPoint(int32_t, int32_t, CColor*) const override { return false; }
    // The color is dropped here, so a test can check where pixels fall but not their color.
    void PSet(int32_t x, int32_t y, const CColor&) override { m_Pixels.push_back({x, y}); }
    bool Touching(int32_t, int32_t) const override { return false; }
    void TransBox(const CRect*, const CPalette*) override {}
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;
};

// Numbers for polygon debug drawing, recorded with where they were printed.
class CRecordingNumberFont : public CPolygonNumberFont {
public:
    struct CNumber {
        int x, y, value;
        unsigned int justification;
    };
    // The test picks the height, so positions that depend on it can be worked out beforehand.
    explicit CRecordingNumberFont(int height) : m_Height(height) {}
    int GetHeight() override { return m_Height; }
    // The frame argument is ignored: numbers end up in m_Numbers, even when the lines went to a
    // recording frame.
    void Print(CFrameInterface*, int x, int y, int value, unsigned int justification) override
    {
        m_Numbers.push_back({x, y, value, justification});
    }

    int m_Height;
    std::vector<CNumber> m_Numbers;
};
