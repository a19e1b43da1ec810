// Helpers of the frame tests: frames filled pixel by pixel or with one colour, pixels read back,
// a guard that gives the game palette and its colour tables a known content for one test and
// puts the old one back, a guard of the class-wide frame settings, and sequences of solid frames.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "blit/Blit.h"
#include "image/Frame.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/Sequence.h"

// A plain frame of the depth whose pixels are given as raw values, row by row.
inline void FillRaw(CFrame* frame, const std::vector<uint32_t>& values)
{
    const unsigned int n = frame->GetBytesPerPixel();
    for (unsigned int y = 0; y < frame->GetHeight(); ++y)
        for (unsigned int x = 0; x < frame->GetWidth(); ++x) {
            const uint32_t v = values[y * frame->GetWidth() + x];
            unsigned char* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * n;
            for (unsigned int i = 0; i < n; ++i)
                p[i] = uint8_t(v >> (8 * i));
        }
}

// The raw value of buffer pixel (x, y) of a plain frame.
inline uint32_t RawAt(const CFrameInterface& frame, unsigned int x, unsigned int y)
{
    const unsigned int n = frame.GetBytesPerPixel();
    const unsigned char* p = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * n;
    uint32_t v = 0;
    for (unsigned int i = 0; i < n; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// A new 32-bit frame filled with one colour, its hot spot at (hotX, hotY) of the buffer.
inline CFrame* MakeFilledFrame(unsigned int w, unsigned int h, const CColor& color, int hotX = 0, int hotY = 0)
{
    CFrame* frame = new CFrame();
    frame->Initialize(w, h, 32);
    frame->Fill(color);
    frame->SetUpperLeftOffset(-hotX, -hotY);
    return frame;
}

// The colour at (x, y) of the frame's own coordinates as r << 24 | g << 16 | b << 8 | a;
// 0xDEADBEEF outside the frame.
inline uint32_t RGBAAt(const CFrameInterface* frame, int x, int y)
{
    CColor c;
    if (!frame->PPoint(x, y, &c))
        return 0xDEADBEEF;
    return c.GetRed() << 24 | c.GetGreen() << 16 | c.GetBlue() << 8 | c.GetAlpha();
}

// Gives the game palette a grey ramp (entry i is (i, i, i)) with its component tables and
// rounding tables, and an inverse 15-bit table, for the life of the guard.
class CGamePaletteGuard {
public:
    CGamePaletteGuard()
    {
        m_Palette.Set(CBlitType::GetGamePalette());
        m_Inverse.Set(&CBlitType::InvGamePalette15);
        m_InverseParent = CBlitType::InvGamePalette15.GetParent();
        std::memcpy(m_Red, CBlitType::GamePalettIndexRedComponent, sizeof(m_Red));
        std::memcpy(m_Green, CBlitType::GamePalettIndexGreenComponent, sizeof(m_Green));
        std::memcpy(m_Blue, CBlitType::GamePalettIndexBlueComponent, sizeof(m_Blue));

        CPalette* game = CBlitType::GetGamePalette();
        game->Allocate(PaletteOperation_Palette);
        for (unsigned int i = 0; i < 256; ++i) {
            game->SetColorIndex(i, i, i, i);
            CBlitType::GamePalettIndexRedComponent[i] = i;
            CBlitType::GamePalettIndexGreenComponent[i] = i;
            CBlitType::GamePalettIndexBlueComponent[i] = i;
        }
        CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
    }
    ~CGamePaletteGuard()
    {
        CPalette* game = CBlitType::GetGamePalette();
        if (m_Palette.GetData())
            game->Set(&m_Palette);
        else
            game->Free();
        if (m_Inverse.GetData())
            CBlitType::InvGamePalette15.Set(&m_Inverse);
        else
            CBlitType::InvGamePalette15.Free();
        CBlitType::InvGamePalette15.SetParent(m_InverseParent);
        std::memcpy(CBlitType::GamePalettIndexRedComponent, m_Red, sizeof(m_Red));
        std::memcpy(CBlitType::GamePalettIndexGreenComponent, m_Green, sizeof(m_Green));
        std::memcpy(CBlitType::GamePalettIndexBlueComponent, m_Blue, sizeof(m_Blue));
    }
    CGamePaletteGuard(const CGamePaletteGuard&) = delete;
    CGamePaletteGuard& operator=(const CGamePaletteGuard&) = delete;

private:
    CPalette m_Palette;
    CPalette m_Inverse;
    CPalette* m_InverseParent = nullptr;
    unsigned int m_Red[256];
    unsigned int m_Green[256];
    unsigned int m_Blue[256];
};

// Puts the class-wide frame settings a test may change (the default depth, run-length encoding,
// compression and forced lossless writing) back as they were when the guard was made.
class CFrameSettingsGuard {
public:
    CFrameSettingsGuard()
        : m_Depth(CFrame::GetDefaultGraphicBitDepth()), m_RLE(CFilterRLEColor0::GetGlobalEnableRLE()),
          m_DoCompression(CFrame::GetDoCompression()), m_ForceLossLess(CFrame::GetForceLossLess())
    {
    }
    ~CFrameSettingsGuard()
    {
        CFrame::SetDefaultGraphicBitDepth(m_Depth);
        CFilterRLEColor0::GlobalEnableRLE(m_RLE);
        CFrame::SetDoCompression(m_DoCompression);
        CFrame::SetForceLossLess(m_ForceLossLess);
    }
    CFrameSettingsGuard(const CFrameSettingsGuard&) = delete;
    CFrameSettingsGuard& operator=(const CFrameSettingsGuard&) = delete;

private:
    unsigned int m_Depth;
    bool m_RLE;
    bool m_DoCompression;
    bool m_ForceLossLess;
};

// A sequence of count frames of the size, each a solid 32-bit frame with its hot spot centred
// (the sequence owns them).
inline std::unique_ptr<CSequence> MakeSequence(unsigned int count, unsigned int w, unsigned int h,
                                               const CColor& color = CColor(200, 100, 50, 255))
{
    auto sequence = std::make_unique<CSequence>();
    for (unsigned int i = 0; i < count; ++i)
        sequence->AddFrame(MakeFilledFrame(w, h, color, int(w / 2), int(h / 2)), false, false);
    return sequence;
}
