// CBlitTestFrame: a fake frame for the blit tests and benchmarks (see README.md here): plain
// rows, or run-length streams built from a logical image (kind 4 with an alpha stream, or the
// 8-bit five-level kind 2), with an optional palette of its own. It answers exactly what the
// blit drivers read; everything else is the stub's.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "StubFrame.h"
#include "image/Palette.h"

class CBlitTestFrame : public CStubFrame {
public:
    // One stream: its bytes (starting with the 4-byte size) and its row table.
    struct CStream {
        std::vector<unsigned char> m_Bytes;
        std::vector<uint32_t> m_Rows;
        bool Present() const { return !m_Bytes.empty(); }
    };

    // A pixel of a logical image for the encoders: colour value in the low bits (index, 565 or
    // B | G << 8 | R << 16) and an opacity 0..255 (0 = transparent, 255 = opaque) or, for the
    // five-level form, a band 0..4 (anything else = transparent).
    struct CLogicalPixel {
        uint32_t m_Color = 0;
        uint32_t m_Alpha = 0;
        bool operator==(const CLogicalPixel& o) const { return m_Color == o.m_Color && m_Alpha == o.m_Alpha; }
    };

    // A plain frame; scanExtra pixels of padding after each row.
    CBlitTestFrame(unsigned int depth, unsigned int width, unsigned int height, unsigned int scanExtra = 0)
        : m_Flags(DepthFlag(depth)), m_Depth(depth), m_Width(width), m_Height(height), m_Scan(width + scanExtra)
    {
        m_Main.m_Bytes.assign(size_t(m_Scan) * height * (depth / 8) + 1, 0);  // + 1: never empty
        m_Main.m_Rows.resize(height < 2 ? 2 : height);
        for (unsigned int y = 0; y < m_Main.m_Rows.size(); ++y)
            m_Main.m_Rows[y] = y * m_Scan;
    }

    // A kind-4 frame (16 or 24 bits) from a logical image: opaque pixels (alpha 255) in the
    // main stream, partly transparent ones in stream 80 with their alpha bytes in stream 60.
    // minFill: runs of at least this many equal pixels become fill runs.
    static CBlitTestFrame* MakeRLEAlpha(unsigned int depth, unsigned int width, unsigned int height,
                                        const std::vector<CLogicalPixel>& image, unsigned int minFill = 3)
    {
        CBlitTestFrame* f = new CBlitTestFrame(CCompressed{}, depth, width, height);
        f->m_Flags |= 4;
        const unsigned int bytes = depth / 8;
        f->m_FillRun.assign(size_t(width) * height, 0);
        f->m_Main = Encode(image, width, height, bytes, minFill, [](const CLogicalPixel& p) { return p.m_Alpha == 255; },
                           nullptr, &f->m_FillRun);
        CStream alphas;
        f->m_80 = Encode(image, width, height, bytes, minFill,
                         [](const CLogicalPixel& p) { return p.m_Alpha != 0 && p.m_Alpha != 255; }, &alphas,
                         &f->m_FillRun);
        f->m_60 = alphas;
        return f;
    }

    // A kind-2 frame (8 bits) from a logical image whose alpha is the band 0..4.
    static CBlitTestFrame* MakeRLE5Level(unsigned int width, unsigned int height, const std::vector<CLogicalPixel>& image,
                                         unsigned int minFill = 3)
    {
        CBlitTestFrame* f = new CBlitTestFrame(CCompressed{}, 8, width, height);
        f->m_Flags |= 2;
        CStream* bands[5] = {&f->m_Main, &f->m_80, &f->m_60, &f->m_40, &f->m_20};
        f->m_FillRun.assign(size_t(width) * height, 0);
        for (uint32_t b = 0; b < 5; ++b)
            *bands[b] = Encode(image, width, height, 1, minFill, [b](const CLogicalPixel& p) { return p.m_Alpha == b; },
                               nullptr, &f->m_FillRun);
        return f;
    }

    unsigned char* Pixels() { return m_Main.m_Bytes.data(); }
    const unsigned char* Pixels() const { return m_Main.m_Bytes.data(); }
    size_t PixelBytes() const { return m_Main.m_Bytes.size(); }
    unsigned char* PixelAt(unsigned int x, unsigned int y) { return Pixels() + (size_t(y) * m_Scan + x) * (m_Depth / 8); }
    void FillRandom(std::mt19937& rng)
    {
        for (unsigned char& b : m_Main.m_Bytes)
            b = uint8_t(rng());
    }

    CStream& Stream(int which)  // 0 main, 80, 60, 40, 20
    {
        switch (which) {
        case 80: return m_80;
        case 60: return m_60;
        case 40: return m_40;
        case 20: return m_20;
        default: return m_Main;
        }
    }

    // Compressed frames: per logical pixel (row by row), 1 when the encoder put it in a fill run
    // (one pixel and one alpha byte for the whole run), 0 otherwise.
    std::vector<unsigned char> m_FillRun;

    // A palette of the frame's own (the blit may use it at full opacity).
    CPalette m_OwnPalette;
    bool m_ReportsPalette = false;

    // ---- What the drivers read ----
    uint32_t GetFlags() const override { return m_Flags; }
    unsigned int GetBitDepth() const override { return m_Depth; }
    unsigned int GetBytesPerPixel() const override { return m_Depth / 8; }
    unsigned int GetWidth() const override { return m_Width; }
    unsigned int GetHeight() const override { return m_Height; }
    unsigned int GetScanWidth() const override { return m_Scan; }
    unsigned char* GetBuffer() const override { return Data(m_Main); }
    unsigned char* GetBuffer(const CRect*) const override { return Data(m_Main); }
    unsigned char* GetBuffer20() const override { return Data(m_20); }
    unsigned char* GetBuffer40() const override { return Data(m_40); }
    unsigned char* GetBuffer60() const override { return Data(m_60); }
    unsigned char* GetBuffer80() const override { return Data(m_80); }
    uint32_t* GetYTable() const override { return Rows(m_Main); }
    uint32_t* GetYTable20() const override { return Rows(m_20); }
    uint32_t* GetYTable40() const override { return Rows(m_40); }
    uint32_t* GetYTable60() const override { return Rows(m_60); }
    uint32_t* GetYTable80() const override { return Rows(m_80); }
    bool HasPalette() const override { return m_ReportsPalette; }
    CPalette* GetPaletteIfAllocated() const override
    {
        return m_OwnPalette.GetData() ? const_cast<CPalette*>(&m_OwnPalette) : nullptr;
    }
    void GetClippingRect(CRect* rect) const override { rect->Set(0, 0, int32_t(m_Width), int32_t(m_Height)); }
    // floor(log2) of the sides, as frames report them (the tiling modes wrap with them).
    unsigned int GetShiftX() const override { return FloorLog2(m_Width); }
    unsigned int GetShiftY() const override { return FloorLog2(m_Height); }

private:
    struct CCompressed {};
    CBlitTestFrame(CCompressed, unsigned int depth, unsigned int width, unsigned int height)
        : m_Flags(DepthFlag(depth)), m_Depth(depth), m_Width(width), m_Height(height), m_Scan(width)
    {
    }

    static unsigned int FloorLog2(unsigned int v)
    {
        unsigned int shift = 0;
        while (v > 1) {
            v >>= 1;
            ++shift;
        }
        return shift;
    }

    static unsigned char* Data(const CStream& s)
    {
        return s.Present() ? const_cast<unsigned char*>(s.m_Bytes.data()) : nullptr;
    }
    static uint32_t* Rows(const CStream& s)
    {
        return s.m_Rows.empty() ? nullptr : const_cast<uint32_t*>(s.m_Rows.data());
    }

    static void PutPixel(std::vector<unsigned char>& out, uint32_t color, unsigned int bytes)
    {
        for (unsigned int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(color >> (8 * i)));
    }

    // Encodes the pixels that pass the test; the others become skip runs. With alphas, the
    // alpha stream gets one byte per copied pixel and one per fill run (fills then also need
    // equal alphas). A stream with no member pixels comes back empty. fillMap, when given,
    // gets 1 for each member pixel placed in a fill run.
    template <class TMember>
    static CStream Encode(const std::vector<CLogicalPixel>& image, unsigned int width, unsigned int height,
                          unsigned int bytes, unsigned int minFill, TMember member, CStream* alphas,
                          std::vector<unsigned char>* fillMap = nullptr)
    {
        CStream s;
        s.m_Bytes.assign(4, 0);
        s.m_Rows.resize(height < 2 ? 2 : height);
        if (alphas) {
            alphas->m_Bytes.assign(4, 0);
            alphas->m_Rows.resize(s.m_Rows.size());
        }
        bool any = false;
        for (unsigned int y = 0; y < height; ++y) {
            s.m_Rows[y] = uint32_t(s.m_Bytes.size());
            if (alphas)
                alphas->m_Rows[y] = uint32_t(alphas->m_Bytes.size());
            const CLogicalPixel* row = image.data() + size_t(y) * width;
            unsigned int x = 0;
            while (x < width) {
                unsigned int n = 0;
                while (x + n < width && n < 127 && !member(row[x + n]))
                    ++n;
                if (n) {
                    s.m_Bytes.push_back(uint8_t(0x80 | n));
                    x += n;
                    continue;
                }
                any = true;
                // Equal pixels from x.
                unsigned int same = 1;
                while (x + same < width && same < 63 && member(row[x + same]) && row[x + same] == row[x])
                    ++same;
                if (same >= minFill) {
                    if (fillMap)
                        for (unsigned int i = 0; i < same; ++i)
                            (*fillMap)[size_t(y) * width + x + i] = 1;
                    s.m_Bytes.push_back(uint8_t(same));
                    PutPixel(s.m_Bytes, row[x].m_Color, bytes);
                    if (alphas)
                        alphas->m_Bytes.push_back(uint8_t(row[x].m_Alpha));
                    x += same;
                    continue;
                }
                // A copy run up to the next fill-worthy stretch.
                unsigned int len = 0;
                while (x + len < width && len < 63 && member(row[x + len])) {
                    unsigned int ahead = 1;
                    while (x + len + ahead < width && ahead < minFill && member(row[x + len + ahead]) &&
                           row[x + len + ahead] == row[x + len])
                        ++ahead;
                    if (len > 0 && ahead >= minFill)
                        break;
                    ++len;
                }
                s.m_Bytes.push_back(uint8_t(0x40 | len));
                for (unsigned int i = 0; i < len; ++i) {
                    PutPixel(s.m_Bytes, row[x + i].m_Color, bytes);
                    if (alphas)
                        alphas->m_Bytes.push_back(uint8_t(row[x + i].m_Alpha));
                }
                x += len;
            }
        }
        if (!any) {
            if (alphas)
                *alphas = CStream();
            return CStream();
        }
        WriteSize(s);
        if (alphas)
            WriteSize(*alphas);
        return s;
    }

    static void WriteSize(CStream& s)
    {
        const uint32_t size = uint32_t(s.m_Bytes.size());
        for (int i = 0; i < 4; ++i)
            s.m_Bytes[size_t(i)] = uint8_t(size >> (8 * i));
    }

    uint32_t m_Flags;
    unsigned int m_Depth;
    unsigned int m_Width;
    unsigned int m_Height;
    unsigned int m_Scan;
    CStream m_Main, m_80, m_60, m_40, m_20;
};
