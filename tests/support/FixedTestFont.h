// CFixedTestFont: a bitmap font with fixed metrics for layout and drawing tests. Every character
// is 6 pixels wide, the height without descenders and the line pitch are 10 pixels (so one
// window layout unit is 2 pixels), glyphs are white 5 x 7 letters (lower case drawn as upper
// case; characters without a drawing are hollow boxes), and characters above 127 use the box.
// A scale of n makes every cell, glyph pixel and the height n times as large.
#pragma once

#include <cstdint>
#include <cstring>

#include "image/Frame.h"
#include "text/FontBitmap.h"

class CFixedTestFont : public CFontBitmap {
public:
    static constexpr int kCellWidth = 6;
    static constexpr int kHeight = 10;
    static constexpr unsigned int kFirst = 32;
    static constexpr unsigned int kLast = 127;

    explicit CFixedTestFont(int scale = 1) : m_Scale(scale)
    {
        m_FirstCode = kFirst;
        m_LastCode = kLast;
        m_FixedWidth = true;
        SetPointSize(float(kHeight * scale));
        CFrame strip;
        strip.Initialize((kLast - kFirst + 1) * kCellWidth * scale, kHeight * scale, 32);
        for (int y = 0; y < kHeight * scale; ++y)
            for (int x = 0; x < int(strip.GetWidth()); ++x)
                strip.PSet(x, y, CColor(0, 0, 0, 0));
        for (unsigned int code = kFirst; code <= kLast; ++code)
            DrawGlyph(&strip, int(code - kFirst) * kCellWidth * scale, code);
        BuildFromFrame(&strip);
        m_Built = true;
    }

    CFrameCacheEntry* GetFrameCache(unsigned int code) override
    {
        return CFontBitmap::GetFrameCache(code > kLast ? kLast : code);
    }
    using CFontBitmap::GetFrameCache;

private:
    // Rows of a 5 x 7 glyph, bit 4 the leftmost column; null for the box.
    static const uint8_t* Rows(unsigned int code)
    {
        static const struct {
            char c;
            uint8_t rows[7];
        } kGlyphs[] = {
            {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}},
            {'C', {14, 17, 16, 16, 16, 17, 14}}, {'D', {30, 17, 17, 17, 17, 17, 30}},
            {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
            {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}},
            {'I', {14, 4, 4, 4, 4, 4, 14}},      {'J', {7, 2, 2, 2, 2, 18, 12}},
            {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
            {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}},
            {'O', {14, 17, 17, 17, 17, 17, 14}}, {'P', {30, 17, 17, 30, 16, 16, 16}},
            {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
            {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},
            {'U', {17, 17, 17, 17, 17, 17, 14}}, {'V', {17, 17, 17, 17, 17, 10, 4}},
            {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
            {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},
            {'0', {14, 17, 19, 21, 25, 17, 14}}, {'1', {4, 12, 4, 4, 4, 4, 14}},
            {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
            {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},
            {'6', {6, 8, 16, 30, 17, 17, 14}},   {'7', {31, 1, 2, 4, 8, 8, 8}},
            {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
            {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},
            {':', {0, 12, 12, 0, 12, 12, 0}},    {'!', {4, 4, 4, 4, 4, 0, 4}},
            {'?', {14, 17, 1, 2, 4, 0, 4}},      {'-', {0, 0, 0, 31, 0, 0, 0}},
            {'(', {2, 4, 8, 8, 8, 4, 2}},        {')', {8, 4, 2, 2, 2, 4, 8}},
            {'/', {1, 1, 2, 4, 8, 16, 16}},      {'\'', {4, 4, 8, 0, 0, 0, 0}},
            {'+', {0, 4, 4, 31, 4, 4, 0}},
        };
        if (code >= 'a' && code <= 'z')
            code = code - 'a' + 'A';
        for (const auto& g : kGlyphs)
            if (unsigned(uint8_t(g.c)) == code)
                return g.rows;
        return nullptr;
    }

    void DrawGlyph(CFrame* strip, int left, unsigned int code) const
    {
        if (code == ' ')
            return;
        static const uint8_t kBox[7] = {31, 17, 17, 17, 17, 17, 31};
        const uint8_t* rows = Rows(code);
        if (!rows)
            rows = kBox;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (rows[row] & (16 >> column))
                    for (int dy = 0; dy < m_Scale; ++dy)
                        for (int dx = 0; dx < m_Scale; ++dx)
                            strip->PSet(left + column * m_Scale + dx, (1 + row) * m_Scale + dy,
                                        CColor(255, 255, 255, 255));
    }

    int m_Scale;
};
