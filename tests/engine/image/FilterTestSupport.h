// Helpers for the filter, compression and depth tests: a small game palette installed for one
// test, frames built from pixel lists, and a plain reader of run-length rows.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "blit/Blit.h"
#include "image/Frame.h"
#include "image/Palette.h"

// Installs a game palette (entries not listed are black) and an empty inverse table for one
// test, and puts the old ones back afterwards.
class CGamePaletteScope {
public:
    struct CEntry {
        unsigned int m_Index, m_R, m_G, m_B;
    };
    explicit CGamePaletteScope(std::initializer_list<CEntry> entries)
    {
        m_SavedGame.Set(&CBlitType::GamePalette);
        m_SavedInverse.Set(&CBlitType::InvGamePalette15);
        m_SavedParent = CBlitType::InvGamePalette15.GetParent();
        CBlitType::GamePalette.Allocate(PaletteOperation_Palette);
        std::memset(CBlitType::GamePalette.GetData(), 0, 768);
        for (const CEntry& e : entries)
            CBlitType::GamePalette.SetColorIndex(e.m_Index, e.m_R, e.m_G, e.m_B);
        CBlitType::InvGamePalette15.Free();
    }
    ~CGamePaletteScope()
    {
        CBlitType::GamePalette.Free();
        CBlitType::GamePalette.Set(&m_SavedGame);
        CBlitType::InvGamePalette15.Free();
        CBlitType::InvGamePalette15.Set(&m_SavedInverse);
        CBlitType::InvGamePalette15.SetParent(m_SavedParent);
    }

private:
    CPalette m_SavedGame;
    CPalette m_SavedInverse;
    CPalette* m_SavedParent = nullptr;
};

// A plain frame of the depth holding the pixels row by row (values in the depth's raw form:
// index, 565 value, B | G << 8 | R << 16, or A << 24 | R << 16 | G << 8 | B).
inline void FillFrame(CFrame* frame, unsigned int width, unsigned int height, unsigned int depth,
                      const std::vector<uint32_t>& pixels)
{
    frame->Initialize(width, height, depth);
    const unsigned int bytes = depth / 8;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const uint32_t v = pixels[size_t(y) * width + x];
            unsigned char* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * bytes;
            for (unsigned int i = 0; i < bytes; ++i)
                p[i] = uint8_t(v >> (8 * i));
        }
}

// The raw pixels of a plain frame, row by row.
inline std::vector<uint32_t> ReadFrame(const CFrame& frame)
{
    std::vector<uint32_t> pixels;
    const unsigned int bytes = frame.GetBytesPerPixel();
    for (unsigned int y = 0; y < frame.GetHeight(); ++y)
        for (unsigned int x = 0; x < frame.GetWidth(); ++x) {
            const unsigned char* p = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * bytes;
            uint32_t v = 0;
            for (unsigned int i = 0; i < bytes; ++i)
                v |= uint32_t(p[i]) << (8 * i);
            pixels.push_back(v);
        }
    return pixels;
}

inline uint32_t ReadStreamSize(const unsigned char* stream)
{
    return uint32_t(stream[0]) | uint32_t(stream[1]) << 8 | uint32_t(stream[2]) << 16 | uint32_t(stream[3]) << 24;
}

// Decodes one run-length row into width entries: the pixel value (pixelBytes wide) of each
// copied or filled pixel, nothing for skipped ones.
inline std::vector<std::optional<uint32_t>> DecodeRow(const unsigned char* stream, const uint32_t* table,
                                                      unsigned int y, unsigned int width, unsigned int pixelBytes)
{
    std::vector<std::optional<uint32_t>> row;
    const unsigned char* p = stream + table[y];
    auto value = [pixelBytes](const unsigned char* q) {
        uint32_t v = 0;
        for (unsigned int i = 0; i < pixelBytes; ++i)
            v |= uint32_t(q[i]) << (8 * i);
        return v;
    };
    while (row.size() < width) {
        const unsigned int b = *p++;
        const unsigned int n = b & 0x3F;
        if (b & 0x80) {
            for (unsigned int i = 0; i < (b & 0x7F); ++i)
                row.push_back(std::nullopt);
        } else if (b & 0x40) {
            for (unsigned int i = 0; i < n; ++i, p += pixelBytes)
                row.push_back(value(p));
        } else {
            for (unsigned int i = 0; i < n; ++i)
                row.push_back(value(p));
            p += pixelBytes;
        }
    }
    row.resize(width);
    return row;
}

// Every row of a stream decoded; empty when the stream is null.
inline std::vector<std::optional<uint32_t>> DecodeStream(const unsigned char* stream, const uint32_t* table,
                                                         unsigned int width, unsigned int height,
                                                         unsigned int pixelBytes)
{
    std::vector<std::optional<uint32_t>> pixels;
    if (!stream)
        return pixels;
    for (unsigned int y = 0; y < height; ++y) {
        auto row = DecodeRow(stream, table, y, width, pixelBytes);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

inline uint32_t Argb(unsigned int a, unsigned int r, unsigned int g, unsigned int b)
{
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}
