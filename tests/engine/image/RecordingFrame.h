// A drawing target for tests: a plain pixel buffer of any depth whose drawing calls are
// recorded instead of drawn, so shared helpers can be checked call by call.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "image/FrameInterface.h"

// Keeps the arguments of one drawing call so that a test can compare them afterwards. The frame
// below appends one record per recorded call, in call order, and draws nothing, so its pixels stay
// as the test left them. The fields are shared by all kinds of call; those that a call does not
// use keep their defaults, so m_What has to be read first.
struct CRecordedCall {
    std::string m_What;  // "Line", "FillBox", "TransBox", "Blit", "LineFloat"
    CRect m_Rect;        // Line: (x1, y1, x2, y2); Blit: the destination rectangle
    CRect m_SourceRect;  // Blit only
    CColor m_Color;
    // The pointer is kept for comparing identity; the record does not own or copy what it points
    // to.
    const void* m_pOther = nullptr;  // TransBox: the remap table; Blit: the blit type
    float m_F[5] = {0, 0, 0, 0, 0};  // LineFloat: x1, y1, x2, y2, width
};

// Blit, FillBox, TransBox, Line and LineFloat are recorded, and colour reads are logged in
// m_Reads. Other drawing calls, such as Fill and PSet, are ignored without a record. The remaining
// queries answer from the public fields, which a test sets directly.
class CRecordingFrame : public CFrameInterface {
    unsigned int m_Width, m_Height, m_Depth;

public:
    // The shared helpers have the names of the operations overridden here.
    using CFrameInterface::Blit;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;

    // The buffer starts zeroed with no padding. The cast to size_t makes the multiplication run in
    // the wider type: 800 x 600 at 32 bits gives 800 * 600 * 4 = 1920000 bytes.
    CRecordingFrame(unsigned int width, unsigned int height, unsigned int depth)
        : m_Width(width), m_Height(height), m_Depth(depth), m_Pixels(size_t(width) * height * (depth / 8), 0)
    {
    }

    std::vector<CRecordedCall> m_Calls;
    // Empty until a test sets it. It is reported through GetClippingRect but not applied to the
    // calls recorded here.
    CRect m_Clip{0, 0, 0, 0};
    // The offsets are reported to callers, and recorded coordinates are not shifted by them.
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
    // These bits are merged into the result of GetFlags, so a test can add flags beyond the one
    // for the depth.
    uint32_t m_ExtraFlags = 0;
    std::vector<unsigned char> m_Pixels;
    // What PPoint(x, y, colour) read, in frame coordinates.
    mutable std::vector<CPoint> m_Reads;

    // Both rectangles must be non-null. They are copied, so the record holds their values at the
    // time of the call even if the caller changes them later. The source frame is ignored and
    // success is reported every time.
    bool Blit(const CFrameInterface*, CRect* sourceRect, CRect* destRect, const CBlitType* type) override
    {
        CRecordedCall c;
        c.m_What = "Blit";
        c.m_Rect = *destRect;
        c.m_SourceRect = *sourceRect;
        c.m_pOther = type;
        m_Calls.push_back(c);
        return true;
    }
    // The object is handed this frame unadjusted, so whatever it draws ends up in m_Calls.
    bool Render(const CRenderableObject& object) override { return object.Render(this); }
    // This one really clears the pixels, while the overload taking a rectangle does nothing.
    void Erase() override { std::memset(m_Pixels.data(), 0, m_Pixels.size()); }
    void Erase(const CRect*) override {}
    void Fill(const CColor&) override {}
    void Fill8(unsigned int) override {}
    void FillBox(const CRect* rect, const CColor& color) override
    {
        CRecordedCall c;
        c.m_What = "FillBox";
        c.m_Rect = *rect;
        c.m_Color = color;
        m_Calls.push_back(c);
    }
    unsigned int GetBitDepth() const override { return m_Depth; }
    unsigned int GetBytesPerPixel() const override { return m_Depth / 8; }
    // The rectangle is ignored: the result is the start of the whole buffer, not the address of
    // the rectangle's corner.
    unsigned char* GetBuffer(const CRect*) const override { return GetBuffer(); }
    // The interface wants a writable pointer from a const method, hence the cast.
    unsigned char* GetBuffer() const override { return const_cast<unsigned char*>(m_Pixels.data()); }
    unsigned char* GetBuffer20() const override { return nullptr; }
    unsigned char* GetBuffer40() const override { return nullptr; }
    unsigned char* GetBuffer60() const override { return nullptr; }
    unsigned char* GetBuffer80() const override { return nullptr; }
    void GetClippingRect(CRect* rect) const override { *rect = m_Clip; }
    uint32_t GetFlags() const override
    {
        // Depths 8, 16 and 24 have their own bit and any other depth counts as 0x100. For example,
        // depth 16 with m_ExtraFlags = 1 gives 0x41.
        uint32_t depthBit = m_Depth == 8 ? 0x20 : m_Depth == 16 ? 0x40 : m_Depth == 24 ? 0x80 : 0x100;
        return depthBit | m_ExtraFlags;
    }
    unsigned int GetHeight() const override { return m_Height; }
    // Rows follow each other without a gap, so pixel (x, y) starts at byte (y * width + x) *
    // (depth / 8).
    unsigned int GetScanWidth() const override { return m_Width; }
    unsigned int GetShiftX() const override { return 0; }
    unsigned int GetShiftY() const override { return 0; }
    int32_t GetUpperLeftOffsetX() const override { return m_OffsetX; }
    int32_t GetUpperLeftOffsetY() const override { return m_OffsetY; }
    unsigned int GetWidth() const override { return m_Width; }
    uint32_t* GetYTable() const override { return nullptr; }
    uint32_t* GetYTable20() const override { return nullptr; }
    uint32_t* GetYTable40() const override { return nullptr; }
    uint32_t* GetYTable60() const override { return nullptr; }
    uint32_t* GetYTable80() const override { return nullptr; }
    // The end points are stored as given, so right may be less than left; the CRect is just a
    // holder for four numbers here.
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override
    {
        CRecordedCall c;
        c.m_What = "Line";
        c.m_Rect = CRect(x1, y1, x2, y2);
        c.m_Color = color;
        m_Calls.push_back(c);
    }
    // The coordinates go to m_F unrounded, and m_Rect is left alone.
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override
    {
        CRecordedCall c;
        c.m_What = "LineFloat";
        c.m_Color = color;
        c.m_F[0] = x1;
        c.m_F[1] = y1;
        c.m_F[2] = x2;
        c.m_F[3] = y2;
        c.m_F[4] = width;
        m_Calls.push_back(c);
    }
    // This overload gives 0 and is not logged in m_Reads.
    uint32_t PPoint(int32_t, int32_t) const override { return 0; }
    // The colour is made from the coordinates, so a test can tell from a result which pixel was
    // read. Each is cut to 8 bits, so x = 256 looks like x = 0 in the colour, while m_Reads keeps
    // the full value.
    bool PPoint(int32_t x, int32_t y, CColor* color) const override
    {
        m_Reads.push_back(CPoint(x, y));
        color->SetAccurate(uint8_t(x), uint8_t(y), 0, 255);
        return true;
    }
    void PSet(int32_t, int32_t, const CColor&) override {}
    bool Touching(int32_t, int32_t) const override { return false; }
    void TransBox(const CRect* rect, const CPalette* remap) override
    {
        CRecordedCall c;
        c.m_What = "TransBox";
        c.m_Rect = *rect;
        c.m_pOther = remap;
        m_Calls.push_back(c);
    }
};
