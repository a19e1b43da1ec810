// CPalette: palettes and the lookup tables built from them.

#include "image/Palette.h"

#include <cstring>

#include "blit/Blit.h"
#include "image/ColorHistogram.h"
#include "image/Quantize.h"

namespace {
// i * i for the colour distances.
struct CSquares {
    int m_Values[256];
    constexpr CSquares() : m_Values()
    {
        for (int i = 0; i < 256; ++i)
            m_Values[i] = i * i;
    }
};
constexpr CSquares s_Squares;

// The difference must lie in -255 to 255, the reach of the table, so callers mask or read their
// channels as bytes first.
int Square(int d) { return s_Squares.m_Values[d < 0 ? -d : d]; }

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace

CPalette::~CPalette() { Free(); }

// GetSize, the copy length in Set and the bounds checks on colour entries rest on these sizes; the
// 0 for an unknown kind is what makes Allocate treat it as kind 0.
uint32_t CPalette::GetSizeOfOperation(uint32_t kind)
{
    switch (kind) {
    case PaletteOperation_Palette: return 768;
    case PaletteOperation_Remap: return 256;
    case PaletteOperation_Table1024: return 1024;
    case PaletteOperation_Table65536: return 65536;
    case PaletteOperation_Inverse15: return 32768;
    case PaletteOperation_Inverse15OnDemand: return 32768;
    case PaletteOperation_Inverse16: return 65536;
    default: return 0;
    }
}

// The palette owns its data. Deleting null does nothing, so an empty palette can be freed again;
// the parent pointer is left as it was.
void CPalette::Free()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_Operation = PaletteOperation_None;
}

void CPalette::Allocate(uint32_t kind)
{
    if (GetSizeOfOperation(kind) == 0)
        kind = PaletteOperation_None;
    // With an unchanged kind the old bytes stay, so a caller that needs fresh contents must write
    // them itself.
    if (kind != m_Operation || kind == PaletteOperation_None) {
        delete[] m_pData;
        m_pData = nullptr;
    }
    m_Operation = PaletteOperation_t(kind);
    if (!m_pData && kind != PaletteOperation_None) {
        uint32_t size = GetSizeOfOperation(kind);
        m_pData = new unsigned char[size];
        for (uint32_t i = 0; i < size; ++i)
            m_pData[i] = static_cast<unsigned char>(i);
    }
}

void CPalette::Set(const CPalette* other)
{
    if (!other || other == this || !other->m_pData)
        return;
    // Gives this palette a buffer of the other's kind first, so that GetSize below is the right
    // length for both. The parent is not copied.
    Allocate(other->m_Operation);
    std::memcpy(m_pData, other->m_pData, GetSize());
}

void CPalette::SetColorIndex(unsigned int index, unsigned int r, unsigned int g, unsigned int b)
{
    if (!m_pData || index >= 256 || GetSize() < 768)
        return;
    m_pData[3 * index] = static_cast<unsigned char>(b);
    m_pData[3 * index + 1] = static_cast<unsigned char>(g);
    m_pData[3 * index + 2] = static_cast<unsigned char>(r);
}

void CPalette::GetRGB(unsigned int index, unsigned int* r, unsigned int* g, unsigned int* b) const
{
    unsigned int rv = 0, gv = 0, bv = 0;
    if (m_pData && index < 256 && GetSize() >= 768) {
        bv = m_pData[3 * index];
        gv = m_pData[3 * index + 1];
        rv = m_pData[3 * index + 2];
    }
    if (r)
        *r = rv;
    if (g)
        *g = gv;
    if (b)
        *b = bv;
}

unsigned int CPalette::GetColorIndex(unsigned int r, unsigned int g, unsigned int b, unsigned int first,
                                     unsigned int last)
{
    if (!m_pData)
        return 0;
    // Keeps each channel difference within the squares table; 300, for instance, becomes 44.
    r &= 255;
    g &= 255;
    b &= 255;
    switch (m_Operation) {
    case PaletteOperation_Palette: {
        if (last > 256)
            last = 256;  // the palette holds 256 colours
        if (first >= last)
            return 0;
        unsigned int best = first;
        int bestDistance = 0x7FFFFFFF;
        for (unsigned int i = first; i < last; ++i) {
            const unsigned char* c = m_pData + 3 * i;
            // Squared distance weighted 30, 59 and 11 for red, green and blue, so an error in
            // green counts most. The largest possible sum is 100 * 65025 = 6502500, well inside an
            // int.
            int distance = 30 * Square(int(r) - c[2]) + 59 * Square(int(g) - c[1]) + 11 * Square(int(b) - c[0]);
            // Strictly less, so of equally near entries the lowest index wins.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
                if (distance == 0)
                    break;
            }
        }
        return best & 255;
    }
    case PaletteOperation_Inverse15:
        return m_pData[CBlitType::RGBTo15Bit(r, g, b) & 0x7FFF];
    case PaletteOperation_Inverse15OnDemand: {
        unsigned int key = CBlitType::RGBTo15Bit(r, g, b) & 0x7FFF;
        unsigned int index = m_pData[key];
        // 0 marks an entry not yet computed, so the parent is searched from 1 on and the answer
        // kept. The caller's range is not used here. Colours sharing a 15-bit key all get the
        // index found for the first of them.
        if (index == 0 && m_pParent && m_pParent != this) {
            index = m_pParent->GetColorIndex(r, g, b, 1, 255);
            m_pData[key] = static_cast<unsigned char>(index);
        }
        return index;
    }
    case PaletteOperation_Inverse16:
        return m_pData[CBlitType::RGBTo16Bit(r, g, b) & 0xFFFF];
    default:
        return 0;
    }
}

int CPalette::GenerateFromColorHistogram(CColorHistogram* histogram, unsigned int first, unsigned int count)
{
    Allocate(PaletteOperation_Palette);
    std::memset(m_pData, 0, 768);
    SetColorIndex(255, 255, 255, 255);
    // Limited before count is, or 256 - first would wrap round. With first 10 and count 250, count
    // becomes 246.
    if (first > 256)
        first = 256;
    if (count > 256 - first)
        count = 256 - first;  // never past the 256 entries
    // Without a histogram the palette is still usable: black throughout, except for white at 255.
    if (!histogram)
        return 1;
    unsigned int made = 0;
    return quantize(histogram, count, m_pData + 3 * first, &made);
}

void CPalette::InitializeFadeLookup(CPalette* source, int level, int, int, unsigned int first, unsigned int last,
                                    unsigned int searchFirst, unsigned int searchLast, CPalette* searchPalette)
{
    // The colours are read after this palette becomes the remap table: work from copies when
    // either palette is this one.
    CPalette sourceCopy, searchCopy;
    if (source == this) {
        sourceCopy.Set(this);
        source = &sourceCopy;
    }
    if (searchPalette == this) {
        searchCopy.Set(this);
        searchPalette = &searchCopy;
    }
    // Comes after the copies are made, so a missing search palette falls back to the copy when
    // source was this palette.
    if (!searchPalette)
        searchPalette = source;

    Allocate(PaletteOperation_Remap);
    // Allocate keeps the old bytes if this already was a remap table. The identity is what remains
    // for entries outside [first, last), and for the whole table when the return below is taken.
    for (unsigned int i = 0; i < 256; ++i)
        m_pData[i] = static_cast<unsigned char>(i);
    if (last > 256)
        last = 256;
    if (level == 128 || !source || !source->m_pData || source->GetSize() < 768)
        return;
    const float scale = float(level) / 128.0f;
    for (unsigned int i = first; i < last; ++i) {
        unsigned int r8 = 0, g8 = 0, b8 = 0;
        source->GetRGB(i, &r8, &g8, &b8);
        float h = 0.0f, s = 0.0f, l = 0.0f;
        RGB_to_HSL(float(r8) / 255.0f, float(g8) / 255.0f, float(b8) / 255.0f, &h, &s, &l);
        // Level 64 halves the lightness: grey 200 becomes 100. Levels above 128 lighten and can
        // push it past 1, which is why the channels are clamped before they become bytes.
        l *= scale;
        float r = 0.0f, g = 0.0f, b = 0.0f;
        HSL_to_RGB(h, s, l, &r, &g, &b);
        unsigned int ri = static_cast<unsigned int>(Clamp01(r) * 255.0f + 0.5f);
        unsigned int gi = static_cast<unsigned int>(Clamp01(g) * 255.0f + 0.5f);
        unsigned int bi = static_cast<unsigned int>(Clamp01(b) * 255.0f + 0.5f);
        m_pData[i] = static_cast<unsigned char>(searchPalette->GetColorIndex(ri, gi, bi, searchFirst, searchLast));
    }
}

// Hue comes from which channel is largest and how the other two differ. For (1, 0.5, 0) the
// lightness is 0.5, the saturation 1 and the hue 0.5 * 60 = 30. Greys keep hue and saturation 0.
void CPalette::RGB_to_HSL(float r, float g, float b, float* h, float* s, float* l)
{
    float maxc = r > g ? (r > b ? r : b) : (g > b ? g : b);
    float minc = r < g ? (r < b ? r : b) : (g < b ? g : b);
    float lv = (maxc + minc) / 2.0f;
    float hv = 0.0f, sv = 0.0f;
    if (maxc != minc) {
        float d = maxc - minc;
        // Neither divisor can be 0 for channels in 0 to 1, because the largest and smallest differ
        // here.
        sv = lv <= 0.5f ? d / (maxc + minc) : d / (2.0f - maxc - minc);
        if (maxc == r)
            hv = (g - b) / d;
        else if (maxc == g)
            hv = (b - r) / d + 2.0f;
        else
            hv = (r - g) / d + 4.0f;
        hv *= 60.0f;
        // Red largest with more blue than green gives a negative angle: (1, 0, 0.5) gives -30,
        // stored as 330.
        if (hv < 0.0f)
            hv += 360.0f;
    }
    *h = hv;
    *s = sv;
    *l = lv;
}

namespace {
// One channel's level at angle x: it climbs from m1 to m2 over the first 60 degrees, holds until
// 180, falls back by 240 and stays at m1. A single wrap is enough, as a hue in 0 to 360 is shifted
// by at most 120.
float HueValue(float m1, float m2, float x)
{
    if (x > 360.0f)
        x -= 360.0f;
    else if (x < 0.0f)
        x += 360.0f;
    if (x < 60.0f)
        return m1 + (m2 - m1) * x / 60.0f;
    if (x < 180.0f)
        return m2;
    if (x < 240.0f)
        return m1 + (m2 - m1) * (240.0f - x) / 60.0f;
    return m1;
}
}  // namespace

void CPalette::HSL_to_RGB(float h, float s, float l, float* r, float* g, float* b)
{
    if (s == 0.0f) {
        *r = *g = *b = l;
        return;
    }
    // l + s - l * s, grouped so that full lightness gives exactly 1 at every saturation: the
    // other grouping rounds to just below 1 for some, and white is drawn one step short.
    float m2 = l <= 0.5f ? l * (1.0f + s) : l + s * (1.0f - l);
    // m1 and m2 lie equally far from the lightness. Hue 30, saturation 1 and lightness 0.5 give m2
    // = 1 and m1 = 0; red is then read at 150 (1), green at 30 (0.5) and blue at 270 (0).
    float m1 = 2.0f * l - m2;
    *r = HueValue(m1, m2, h + 120.0f);
    *g = HueValue(m1, m2, h);
    *b = HueValue(m1, m2, h - 120.0f);
}
