// CStubFrame, the root of the fake drawing targets of the tests (see README.md here): every
// operation a drawing target must supply, answered as by an empty target that draws nothing.
// Each fake overrides only what its tests look at.
#pragma once

#include "image/FrameInterface.h"

class CStubFrame : public CFrameInterface {
public:
    using CFrameInterface::Blit;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;

    bool Blit(const CFrameInterface*, CRect*, CRect*, const CBlitType*) override { return false; }
    bool Render(const CRenderableObject&) override { return false; }
    void Erase() override {}
    void Erase(const CRect*) override {}
    void Fill(const CColor&) override {}
    void Fill8(unsigned int) override {}
    void FillBox(const CRect*, const CColor&) override {}
    unsigned int GetBitDepth() const override { return 0; }
    unsigned int GetBytesPerPixel() const override { return GetBitDepth() / 8; }
    unsigned char* GetBuffer(const CRect*) const override { return GetBuffer(); }
    unsigned char* GetBuffer() const override { return nullptr; }
    unsigned char* GetBuffer20() const override { return nullptr; }
    unsigned char* GetBuffer40() const override { return nullptr; }
    unsigned char* GetBuffer60() const override { return nullptr; }
    unsigned char* GetBuffer80() const override { return nullptr; }
    void GetClippingRect(CRect* rect) const override { rect->SetEmpty(); }
    // The depth bit of GetBitDepth (0x20, 0x40, 0x80, 0x100), nothing else.
    uint32_t GetFlags() const override { return DepthFlag(GetBitDepth()); }
    unsigned int GetHeight() const override { return 0; }
    unsigned int GetScanWidth() const override { return GetWidth(); }
    unsigned int GetShiftX() const override { return 0; }
    unsigned int GetShiftY() const override { return 0; }
    int32_t GetUpperLeftOffsetX() const override { return 0; }
    int32_t GetUpperLeftOffsetY() const override { return 0; }
    unsigned int GetWidth() const override { return 0; }
    uint32_t* GetYTable() const override { return nullptr; }
    uint32_t* GetYTable20() const override { return nullptr; }
    uint32_t* GetYTable40() const override { return nullptr; }
    uint32_t* GetYTable60() const override { return nullptr; }
    uint32_t* GetYTable80() const override { return nullptr; }
    void Line(int32_t, int32_t, int32_t, int32_t, const CColor&) override {}
    void LineFloat(float, float, float, float, const CColor&, float) override {}
    uint32_t PPoint(int32_t, int32_t) const override { return 0; }
    bool PPoint(int32_t, int32_t, CColor*) const override { return false; }
    void PSet(int32_t, int32_t, const CColor&) override {}
    bool Touching(int32_t, int32_t) const override { return false; }
    void TransBox(const CRect*, const CPalette*) override {}

    // The frame flag of a depth: 0x20, 0x40, 0x80 or 0x100; 0 for any other depth.
    static uint32_t DepthFlag(unsigned int depth)
    {
        switch (depth) {
        case 8: return 0x20;
        case 16: return 0x40;
        case 24: return 0x80;
        case 32: return 0x100;
        default: return 0;
        }
    }
};
