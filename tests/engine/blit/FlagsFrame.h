// A drawing target that only answers its flags and depth: enough for the blit-mode lookup.
#pragma once

#include "image/FrameInterface.h"

// Stands in for a real frame in tests that only need a target's flags word and the depth derived
// from it. The flags are fixed at construction, GetBitDepth decodes them and GetBytesPerPixel
// builds on that result. GetFlags also counts its calls, so a test can see how often the code
// under test asked for them. The remaining overrides do nothing or return zero, false or null, so
// no pixel storage exists behind this frame.
class CFlagsFrame : public CFrameInterface {
public:
    explicit CFlagsFrame(uint32_t flags) : m_Flags(flags) {}

    // Mutable because GetFlags is const yet has to count. It is public so that a test can read or
    // reset it between steps.
    mutable int m_FlagQueries = 0;

    bool Blit(const CFrameInterface*, CRect*, CRect*, const CBlitType*) override { return false; }
    bool Render(const CRenderableObject&) override { return false; }
    void Erase() override {}
    void Erase(const CRect*) override {}
    void Fill(const CColor&) override {}
    void Fill8(unsigned int) override {}
    void FillBox(const CRect*, const CColor&) override {}
    unsigned int GetBitDepth() const override
    {
        // The mask keeps four depth bits, of which exactly one must be set. Flags 0x41 leave 0x40
        // and give 16, while 0x60 has two depth bits, matches no case and gives 0. Reading m_Flags
        // directly keeps depth queries out of m_FlagQueries.
        switch (m_Flags & 0x1E0) {
        case 0x20: return 8;
        case 0x40: return 16;
        case 0x80: return 24;
        case 0x100: return 32;
        default: return 0;
        }
    }
    unsigned int GetBytesPerPixel() const override { return GetBitDepth() / 8; }
    unsigned char* GetBuffer(const CRect*) const override { return nullptr; }
    unsigned char* GetBuffer() const override { return nullptr; }
    unsigned char* GetBuffer20() const override { return nullptr; }
    unsigned char* GetBuffer40() const override { return nullptr; }
    unsigned char* GetBuffer60() const override { return nullptr; }
    unsigned char* GetBuffer80() const override { return nullptr; }
    // Writes through the pointer unconditionally, so the caller must pass a real rectangle.
    void GetClippingRect(CRect* rect) const override { rect->SetEmpty(); }
    uint32_t GetFlags() const override
    {
        ++m_FlagQueries;
        return m_Flags;
    }
    unsigned int GetHeight() const override { return 0; }
    unsigned int GetScanWidth() const override { return 0; }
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

private:
    uint32_t m_Flags;
};
