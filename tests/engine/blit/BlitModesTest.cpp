// Every registered (source depth, compression, destination depth) pair of the "Normal",
// "Transparent Mask" and colour-blend modes against the per-pixel reference: random frames from a
// fixed seed, whole and clipped rectangles, every opacity level.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "blit/BlitColorBlend.h"
#include "BlitModeCheck.h"
#include "blit/BlitNormal.h"
#include "BlitReference.h"
#include "BlitTablesScope.h"
#include "BlitTestFrame.h"
#include "blit/BlitTrans.h"

using namespace BlitRef;
using BlitCheck::EveryOpacityLevel;
using BlitCheck::FirstDifference;
using BlitCheck::RandomAlpha;

namespace {

// Checks registered blit functions against a slow per-pixel model. CheckMode walks a blit type's
// registration table, builds a random source for each pair, and applies the same rectangles twice:
// through the reference functions to a byte copy of the destination, and through the registered
// function to the destination itself. The two buffers are then compared, and the first difference
// ends the run for that mode. One random generator feeds sources, rectangles and destination fills
// in turn, so inserting or reordering a draw changes all later data. The opacity of the mode
// objects, the tint and the 8-bit tables are global state, which the tests set before drawing.
enum class EMode { Trans, Normal, Mult, Add };

// The modes with a remap palette of their own (no global mode has one).
class CRemapTrans : public CBlitTrans {
public:
    // Opens the inherited palette to the test, which has to allocate and fill it before the mode
    // draws.
    CPalette& Remap() { return m_RemapPalette; }
};
class CRemapNormal : public CBlitNormal {
public:
    CPalette& Remap() { return m_RemapPalette; }
};

// Pairs the frame to be drawn with the image it was encoded from, so that the reference can look
// pixels up without decoding a stream.
struct CModeSource {
    std::unique_ptr<CBlitTestFrame> m_Frame;
    std::vector<CBlitTestFrame::CLogicalPixel> m_Logical;  // compressed sources only
    unsigned int m_Depth = 0;
    unsigned int m_Compression = 0;
};

// Starts from random bytes and then overwrites chosen values. 24-bit sources stay purely random,
// since the reference gives them neither a key nor an alpha.
CModeSource MakeModePlainSource(unsigned int depth, unsigned int width, unsigned int height, std::mt19937& rng)
{
    CModeSource s;
    s.m_Depth = depth;
    s.m_Frame.reset(new CBlitTestFrame(depth, width, height, 1));
    s.m_Frame->FillRandom(rng);
    for (unsigned int y = 0; y < height; ++y) {
        // 32-bit alphas come in stretches of one class (nearly transparent, nearly opaque, any)
        // so that whole groups of pixels are skipped or copied as well as blended.
        unsigned int stretch = 0, kind = 0;
        for (unsigned int x = 0; x < width; ++x) {
            unsigned char* p = s.m_Frame->PixelAt(x, y);
            // One pixel in four becomes zero. Left to chance, a 16-bit pixel would be zero only
            // once in 65536 and the key test would hardly run.
            if ((depth == 8 || depth == 16) && rng() % 4 == 0)
                std::memset(p, 0, depth / 8);  // the colour key
            if (depth == 32) {
                // A new stretch of 1 to 20 pixels begins when the last one is used up. The counter
                // restarts with each row, so no stretch runs over a row's end.
                if (stretch == 0) {
                    stretch = 1 + rng() % 20;
                    kind = rng() % 4;
                }
                --stretch;
                // Kind 0 gives alphas 0 to 3 and kind 1 gives 251 to 255. Those are the ranges the
                // 32-onto-32 reference skips and copies at full opacity. Kinds 2 and 3 both use
                // RandomAlpha.
                p[3] = uint8_t(kind == 0 ? rng() % 4 : kind == 1 ? 251 + rng() % 5 : RandomAlpha(rng));
            }
        }
    }
    return s;
}

// Rows of segments: transparent stretches (sometimes long), runs of one colour, random colours.
std::vector<CBlitTestFrame::CLogicalPixel> MakeModeLogicalImage(unsigned int width, unsigned int height,
                                                                uint32_t colorMask, bool bands, std::mt19937& rng)
{
    std::vector<CBlitTestFrame::CLogicalPixel> image(size_t(width) * height);
    for (unsigned int y = 0; y < height; ++y) {
        unsigned int x = 0;
        while (x < width) {
            const unsigned int kind = rng() % 4;
            // One segment in five may reach 140 pixels and the rest stop at 12. The inner loop
            // cuts a segment at the row's end, so lengths above 127 need a wide image.
            unsigned int len = 1 + rng() % (rng() % 5 == 0 ? 140 : 12);
            // For banded images the low bit is forced on, so index 0 does not occur: 0x42 becomes
            // 0x43.
            const uint32_t color = (rng() & colorMask) | (bands ? 1 : 0);
            // Bands run from 0 to 4. Otherwise half the runs are opaque and the others get 1 to
            // 254; 0 is left out because it would make the run transparent.
            const uint32_t alpha = bands ? rng() % 5 : (rng() % 2 ? 255 : 1 + rng() % 254);
            for (unsigned int i = 0; i < len && x < width; ++i, ++x) {
                CBlitTestFrame::CLogicalPixel& p = image[size_t(y) * width + x];
                if (kind == 0) {
                    // Band 7 counts as transparent because Ref5Level draws nothing for bands above
                    // 4.
                    p.m_Alpha = bands ? 7 : 0;  // transparent
                } else if (kind == 1) {
                    p.m_Color = color;
                    p.m_Alpha = alpha;
                } else {
                    p.m_Color = (rng() & colorMask) | (bands ? 1 : 0);
                    // Kind 2 gives opaque pixels and kind 3 partly transparent ones, each with a
                    // colour of its own. In banded images the two kinds are the same.
                    p.m_Alpha = bands ? rng() % 5 : (kind == 2 ? 255 : 1 + rng() % 254);
                }
            }
        }
    }
    return image;
}

// Chooses the generator by compression: 0 is plain, 2 is five-level, and any other value is built
// with an alpha stream. Plain sources ignore minFill.
CModeSource MakeModeSource(unsigned int depth, unsigned int compression, unsigned int width, unsigned int height,
                           unsigned int minFill, std::mt19937& rng)
{
    if (compression == 0)
        return MakeModePlainSource(depth, width, height, rng);
    CModeSource s;
    s.m_Depth = depth;
    s.m_Compression = compression;
    if (compression == 2) {
        s.m_Logical = MakeModeLogicalImage(width, height, 0xFF, true, rng);
        // The factory's raw pointer passes into the unique_ptr, which then owns the frame.
        s.m_Frame.reset(CBlitTestFrame::MakeRLE5Level(width, height, s.m_Logical, minFill));
    } else {
        // The colour mask must fit the depth, since RefRLEAlpha splits the colour as 565 for
        // 16-bit sources and as three bytes for 24-bit ones.
        s.m_Logical = MakeModeLogicalImage(width, height, depth == 16 ? 0xFFFF : 0xFFFFFF, false, rng);
        s.m_Frame.reset(CBlitTestFrame::MakeRLEAlpha(depth, width, height, s.m_Logical, minFill));
    }
    return s;
}

// What one blit draws, for the reference.
struct CContext {
    EMode m_Mode;
    // Kept beside the level because full opacity selects other arithmetic. RefRLEAlpha, for
    // example, then uses the pixel's alpha itself instead of W(L, alpha).
    bool m_Full;                      // opacity exactly 1.0
    int m_Level;                      // 0..255
    // Ref5Level adds this to the pixel's band and draws nothing above 4, so an index of 5 hides
    // even band 0.
    unsigned int m_K6;                // six-level index
    const unsigned char* m_Palette8;  // colour table of 8-bit sources into 24 and 32 bits, or null
    // Read only by the Mult and Add branch of RefPlain, and there only at full opacity.
    Pixel32 m_Tint;
};

// Treats a palette that is missing or too small as absent. Callers then leave the destination
// pixel alone instead of reading past the end. They ask for 768 bytes for 256 three-byte colours
// and 65536 for a 256 by 256 mix table.
const unsigned char* Table(const CPalette& p, unsigned int bytes)
{
    return p.GetData() && p.GetSize() >= bytes ? p.GetData() : nullptr;
}

// Takes the channels in memory order, blue first. The fourth byte of a 32-bit pixel is not
// touched, so callers that want an alpha must set it themselves.
void WriteRGB(unsigned char* d, int b, int g, int r)
{
    d[0] = uint8_t(b);
    d[1] = uint8_t(g);
    d[2] = uint8_t(r);
}

// Plain source pixel s onto destination pixel d. False when the pair has no reference.
bool RefPlain(const CContext& c, unsigned int sd, unsigned int dd, const unsigned char* s, unsigned char* d)
{
    const int L = c.m_Level;
    const unsigned* lookup16 = CBlitType::p16BitGamePaletteLookup;
    // The flag guards d[3], because a 24-bit destination has no fourth byte and the write would
    // land in the next pixel.
    auto expandTo = [&](unsigned v, bool alpha255) {
        const CRGB e = From565(v);
        WriteRGB(d, e.b, e.g, e.r);
        if (alpha255)
            d[3] = 255;
    };
    // The two limits look at different values: the skip up to 5 tests the source's own alpha,
    // while the copy above 250 tests the alpha already weighted by the opacity.
    auto singleAlpha32To24 = [&]() {
        if (s[3] <= 5)
            return;
        const int a = W(L, s[3]);
        for (int i = 0; i < 3; ++i)
            d[i] = uint8_t(a > 250 ? s[i] : Blend32Over24(d[i], s[i], a));
    };
    // Source depth sits above the low byte and destination depth in it, so 32 onto 24 gives
    // 0x2018.
    const unsigned key = sd << 8 | dd;
    if (c.m_Mode == EMode::Mult || c.m_Mode == EMode::Add) {
        if (key != (32u << 8 | 32u))
            return false;
        // Below full opacity both colour blends ignore the tint and act as an ordinary alpha
        // blend.
        if (!c.m_Full) {
            const int a = W(L, s[3]);
            if (a <= 7)
                return true;
            if (a >= 248) {
                std::memcpy(d, s, 4);
                return true;
            }
            // The difference is weighted in 256ths: destination 100, source 200 and weight 128
            // give 100 + 50 = 150.
            for (int i = 0; i < 3; ++i)
                d[i] = uint8_t(d[i] + FloorDiv((s[i] - d[i]) * a, 256));
            // A blended pixel ends with alpha 0, whereas the copy above takes over the source's
            // alpha byte.
            d[3] = 0;
            return true;
        }
        const Pixel32 t = c.m_Tint;
        // The shift keeps the product below 255: 255 times 255 gives 254. With a tint alpha of 9,
        // a source alpha of 228 gives 8 and is drawn, while 227 gives 7 and is skipped.
        const int a = (s[3] * t.a) >> 8;
        if (a <= 7)
            return true;
        // A tint channel of 255 still lowers a nonzero colour by one, for example 100 * 255 >> 8 =
        // 99.
        const int tint[3] = {(s[0] * t.b) >> 8, (s[1] * t.g) >> 8, (s[2] * t.r) >> 8};
        if (c.m_Mode == EMode::Mult) {
            // Only this near-opaque case clears the alpha byte; the blend in the other branch
            // leaves it as it was.
            if (a >= 248) {
                WriteRGB(d, tint[0], tint[1], tint[2]);
                d[3] = 0;
            } else {
                for (int i = 0; i < 3; ++i)
                    d[i] = uint8_t(d[i] + FloorDiv((tint[i] - d[i]) * a, 256));
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                // The sum is capped at 255: 200 on the destination plus a tinted 254 at weight 254
                // is 200 + 252, stored as 255. Without the cap the cast would wrap it to 196. The
                // alpha byte stays.
                const int v = d[i] + ((tint[i] * a) >> 8);
                d[i] = uint8_t(v > 255 ? 255 : v);
            }
        }
        return true;
    }
    const bool trans = c.m_Mode == EMode::Trans;
    switch (key) {
    case 8 << 8 | 8:
        if (trans) {
            if (s[0])
                d[0] = s[0];
        } else if (c.m_Full) {
            d[0] = s[0];
        } else if (const unsigned char* mix = Table(CBlitType::Alpha20_80, 65536)) {
            // The destination picks the row and the source the column. The table does not depend
            // on the level, so all opacities below full draw alike.
            d[0] = mix[d[0] * 256 + s[0]];
        }
        return true;
    case 8 << 8 | 16:
        if (!trans || s[0])
            Store16(d, lookup16[s[0]] & 0xFFFF);
        return true;
    case 8 << 8 | 24:
    case 8 << 8 | 32:
        // Opacity has no direct effect here. It matters only through the choice of m_Palette8 in
        // CheckMode, and a null table leaves the pixel undrawn.
        if (c.m_Palette8 && (!trans || s[0])) {
            const unsigned char* e = c.m_Palette8 + 3 * s[0];
            WriteRGB(d, e[0], e[1], e[2]);
            if (dd == 32)
                d[3] = 255;
        }
        return true;
    case 16 << 8 | 8:
        // False means that no reference exists, so CheckMode fails if the mode ever registers this
        // pair.
        if (trans)
            return false;
        // The raw 16-bit pixel is the index, hence 65536 entries. The 24-bit case below packs to
        // 15 bits and needs 32768.
        if (const unsigned char* inv = Table(CBlitType::InvGamePalette16, 65536))
            d[0] = inv[Load16(s)];
        return true;
    case 16 << 8 | 16:
        if (trans) {
            if (Load16(s))
                Store16(d, Load16(s));
        } else {
            // Only "Normal" blends this pair. "Transparent Mask" copies nonzero pixels at full
            // strength whatever the opacity.
            Store16(d, c.m_Full ? Load16(s) : Blend565(Load16(d), Load16(s), L));
        }
        return true;
    case 16 << 8 | 24:
        if (!trans || Load16(s))
            expandTo(Load16(s), false);
        return true;
    // No key test here, unlike 16 onto 24: a zero pixel is written as opaque black in "Transparent
    // Mask" too.
    case 16 << 8 | 32: expandTo(Load16(s), true); return true;
    case 24 << 8 | 8:
        if (trans)
            return false;
        if (const unsigned char* inv = Table(CBlitType::InvGamePalette15, 32768))
            d[0] = inv[Pack555Rounded(s[2], s[1], s[0])];
        return true;
    case 24 << 8 | 16:
        if (trans)
            return false;
        Store16(d, Pack565Rounded(s[2], s[1], s[0]));
        return true;
    case 24 << 8 | 24: std::memcpy(d, s, 3); return true;
    case 24 << 8 | 32:
        std::memcpy(d, s, 3);
        d[3] = 255;
        return true;
    case 32 << 8 | 16:
        if (trans) {
            // The pixel's alpha scaled by the opacity level.
            const CRGB e = From565(Load16(d));
            // Adding 255 before the shift keeps the alpha unchanged at full opacity: 255 stays 255
            // and 128 stays 128. A bare shift would turn 255 into 254.
            const int a = (s[3] * (c.m_Full ? 255 : L) + 255) >> 8;
            const int ch[3] = {e.b, e.g, e.r};
            int out[3];
            // The added 255 rounds upward, so channel 0 with source 1 at alpha 1 becomes 1. From
            // 253 on the source is taken as it is.
            for (int i = 0; i < 3; ++i)
                out[i] = a >= 253 ? s[i] : ch[i] + ((s[i] - ch[i]) * a + 255) / 256;
            Store16(d, Pack565Rounded(out[2], out[1], out[0]));
        } else {
            // "Normal" cuts the low bits off instead of rounding, and ignores both alpha and
            // opacity.
            Store16(d, unsigned((s[2] >> 3) << 11 | (s[1] >> 2) << 5 | (s[0] >> 3)));
        }
        return true;
    case 32 << 8 | 24:
        // Below full opacity both modes use the weighted blend. At full opacity "Normal" copies
        // each pixel, and "Transparent Mask" blends alphas 1 to 252, including the 1 to 5 that the
        // weighted path skips.
        if (!c.m_Full) {
            singleAlpha32To24();
        } else if (!trans || s[3] >= 253) {
            std::memcpy(d, s, 3);
        } else if (s[3] != 0) {
            for (int i = 0; i < 3; ++i)
                d[i] = uint8_t(Blend32Over24(d[i], s[i], s[3]));
        }
        return true;
    case 32 << 8 | 32:
        if (!trans) {
            std::memcpy(d, s, 4);
        } else {
            const int a = c.m_Full ? s[3] : (s[3] * L) >> 8;
            if (a >= 251) {
                std::memcpy(d, s, 4);
            } else if (a >= 4) {
                // All four bytes are blended, alpha included. Halving the weight makes neighbours
                // equal: 128 and 129 both become 64, so destination 0 and source 200 give 100.
                for (int i = 0; i < 4; ++i)
                    d[i] = uint8_t(d[i] + FloorDiv((s[i] - d[i]) * (a >> 1), 128));
            }
        }
        return true;
    default: return false;
    }
}

// A pixel of a kind-4 source (colour, alpha 1..255; 0 is transparent) onto d.
bool RefRLEAlpha(const CContext& c, unsigned int sd, unsigned int dd, const CBlitTestFrame::CLogicalPixel& p,
                 unsigned char* d)
{
    if (c.m_Mode != EMode::Trans && c.m_Mode != EMode::Normal)
        return false;
    const int L = c.m_Level;
    const int alpha = int(p.m_Alpha);
    const unsigned key = sd << 8 | dd;
    // Tested before the alpha, so these pairs are refused at a transparent pixel as well.
    if (key == (24u << 8 | 8u) || (key == (16u << 8 | 24u) && c.m_Mode == EMode::Trans))
        return false;
    if (alpha == 0)
        return true;
    // The weight of the blends: the opaque stream at W[255] = L, the alpha stream at W[alpha].
    const int weight = c.m_Full ? alpha : (alpha == 255 ? L : W(L, alpha));
    switch (key) {
    case 16 << 8 | 16:
        // Only an opaque pixel at full opacity is copied; each other combination goes through the
        // blend.
        Store16(d, c.m_Full && alpha == 255 ? p.m_Color : Blend565(Load16(d), p.m_Color, weight));
        return true;
    case 16 << 8 | 24:
    case 16 << 8 | 32: {
        // This pair does not blend. The colour is written whole, and a 32-bit destination receives
        // the pixel's alpha without the opacity applied.
        const CRGB e = From565(p.m_Color);
        WriteRGB(d, e.b, e.g, e.r);
        if (dd == 32)
            d[3] = uint8_t(alpha);
        return true;
    }
    case 24 << 8 | 24:
    case 24 << 8 | 32: {
        // The colour's low byte goes to d[0]. Onto 32 bits only three bytes change, so the
        // destination keeps its alpha byte.
        const int s[3] = {int(p.m_Color & 255), int((p.m_Color >> 8) & 255), int(p.m_Color >> 16)};
        for (int i = 0; i < 3; ++i)
            d[i] = uint8_t(c.m_Full && alpha == 255 ? s[i] : Blend24(d[i], s[i], weight));
        return true;
    }
    default: return false;
    }
}

// A pixel of a five-level source (index, band 0..4; other bands transparent) onto d.
bool Ref5Level(const CContext& c, unsigned int dd, const CBlitTestFrame::CLogicalPixel& p, unsigned char* d)
{
    if (c.m_Mode != EMode::Trans && c.m_Mode != EMode::Normal)
        return false;
    // Opacity pushes a pixel to a weaker level: band 1 with index 2 is drawn at level 3, while
    // band 3 with index 2 makes 5 and is dropped.
    if (p.m_Alpha > 4 || p.m_Alpha + c.m_K6 > 4)
        return true;
    const unsigned level = p.m_Alpha + c.m_K6;
    const unsigned s = p.m_Color;
    if (dd == 16) {
        // Into 16 bits each visible level is drawn solid; the level decides only whether the pixel
        // appears.
        Store16(d, CBlitType::p16BitGamePaletteLookup[s] & 0xFFFF);
        return true;
    }
    if (dd != 8)
        return false;
    // Two tables serve four levels by exchanging row and column. Level 1 reads row d, column s of
    // the 20/80 table, and level 4 reads row s, column d of the same table.
    const unsigned char* mix2080 = Table(CBlitType::Alpha20_80, 65536);
    const unsigned char* mix4060 = Table(CBlitType::Alpha40_60, 65536);
    switch (level) {
    case 0: d[0] = uint8_t(s); break;
    case 1:
        if (mix2080)
            d[0] = mix2080[d[0] * 256 + s];
        break;
    case 2:
        if (mix4060)
            d[0] = mix4060[d[0] * 256 + s];
        break;
    case 3:
        if (mix4060)
            d[0] = mix4060[s * 256 + d[0]];
        break;
    default:
        if (mix2080)
            d[0] = mix2080[s * 256 + d[0]];
        break;
    }
    return true;
}

// Holds a source rectangle and the destination's top left corner. The size is shared, as these
// blits do not scale.
struct CRectCase {
    CRect m_Source;
    int m_DestX, m_DestY;
};

// Needs a width and height of at least 2, or some rectangles would be empty. For 9 by 4 the fourth
// one covers columns 3 to 6 and rows 0 to 2.
std::vector<CRectCase> RectCases(unsigned int width, unsigned int height, std::mt19937& rng)
{
    const int w = int(width), h = int(height);
    std::vector<CRect> sources = {
        CRect(0, 0, w, h),                          // whole rows: the unclipped decoders
        CRect(1, 0, w, h),                          // one column less on the left
        CRect(0, 1, w - 1, h),                      // one less on the right, one row less
        CRect(w / 3, 0, w - w / 4, h - 1),          // cut on both sides
        CRect(w / 2, h / 2, w / 2 + 1, h / 2 + 1),  // one pixel
    };
    std::vector<CRectCase> cases;
    for (const CRect& r : sources)
        cases.push_back(CRectCase{r, int(rng() % 5), int(rng() % 3)});
    return cases;
}

// Runs one mode over every pair it registers; opacities are given as floats for SetOpacity.
void CheckMode(EMode mode, CBlitType* blitType, const std::vector<float>& opacities, unsigned int width,
               unsigned int height, unsigned int minFill, bool sourcesReportPalette, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (unsigned int e = 0; e < blitType->GetNumBlitFunctions(); ++e) {
        const CBlitFuncInfo info = blitType->GetBlitFuncInfo(e);
        CModeSource source =
            MakeModeSource(info.m_SourceBitDepth, info.m_SourceCompression, width, height, minFill, rng);
        if (sourcesReportPalette) {
            // The frame gets 768 random bytes of its own, so a wrong choice between this palette
            // and the remap palette shows in the colours.
            source.m_Frame->m_OwnPalette.Allocate(PaletteOperation_Palette);
            for (unsigned int i = 0; i < 768; ++i)
                source.m_Frame->m_OwnPalette.GetData()[i] = uint8_t(rng());
            source.m_Frame->m_ReportsPalette = true;
        }
        const unsigned int dd = info.m_DestBitDepth;
        const unsigned int destBytes = dd / 8;
        // Eight spare columns and four spare rows leave room for the offsets of up to 4 and 2 from
        // RectCases.
        CBlitTestFrame dest(dd, width + 8, height + 4, 2);
        std::vector<CRectCase> rects = RectCases(width, height, rng);
        for (float opacity : opacities) {
            // Must come before the context is built, since both levels are read back from the
            // mode.
            blitType->SetOpacity(opacity);
            CContext c{mode,    opacity == 1.0f,      int(blitType->GetOpacity256Level()), blitType->GetOpacity6Level(),
                       nullptr, g_BlitTransColorBlend};
            const unsigned char* remap = Table(*blitType->GetRemapPalette(), 768);
            // Without a remap palette the source's own palette counts only at full opacity. Below
            // it the table is null, and 8-bit pixels stay undrawn on 24 and 32 bits.
            c.m_Palette8 =
                remap ? remap
                      : (c.m_Full && source.m_Frame->HasPalette() ? Table(*source.m_Frame->GetPaletteIfAllocated(), 768)
                                                                  : nullptr);
            for (const CRectCase& rc : rects) {
                dest.FillRandom(rng);
                // Taken after the random fill and before either drawing, so both start from the
                // same bytes. Pixels outside the rectangle keep their values here, which exposes
                // stray writes inside the buffer.
                std::vector<unsigned char> expected(dest.Pixels(), dest.Pixels() + dest.PixelBytes());
                CRect sr = rc.m_Source;
                CRect dr(rc.m_DestX, rc.m_DestY, rc.m_DestX + sr.GetWidth(), rc.m_DestY + sr.GetHeight());
                for (int y = 0; y < sr.GetHeight(); ++y)
                    for (int x = 0; x < sr.GetWidth(); ++x) {
                        const int sx = sr.left + x, sy = sr.top + y;
                        // The scan width counts pixels, so the multiplication by the pixel size
                        // comes last.
                        unsigned char* d = expected.data() +
                                           (size_t(dr.top + y) * dest.GetScanWidth() + size_t(dr.left + x)) * destBytes;
                        bool known;
                        if (info.m_SourceCompression == 0)
                            known = RefPlain(c, info.m_SourceBitDepth, dd,
                                             source.m_Frame->PixelAt(unsigned(sx), unsigned(sy)), d);
                        else if (info.m_SourceCompression == 2)
                            known = Ref5Level(c, dd, source.m_Logical[size_t(sy) * width + size_t(sx)], d);
                        else
                            known = RefRLEAlpha(c, info.m_SourceBitDepth, dd,
                                                source.m_Logical[size_t(sy) * width + size_t(sx)], d);
                        ASSERT_TRUE(known) << "no reference for " << info.m_SourceBitDepth << "/"
                                           << info.m_SourceCompression << " -> " << dd;
                    }
                // The lookup goes by the two frames and must lead back to entry e. A pair
                // registered twice with different functions would fail here.
                BlitFunction f = blitType->GetBlitFunction(source.m_Frame.get(), &dest);
                ASSERT_EQ(f, info.m_Function);
                f(source.m_Frame.get(), &sr, &dest, &dr, blitType);
                const size_t at = FirstDifference(expected, dest.Pixels());
                if (at < expected.size()) {
                    const size_t pixel = at / destBytes;
                    ADD_FAILURE() << info.m_SourceBitDepth << "/" << info.m_SourceCompression << " -> " << dd
                                  << " opacity " << opacity << " (level " << c.m_Level << ") source rect " << sr.left
                                  << "," << sr.top << "," << sr.right << "," << sr.bottom
                                  << ": first difference at dest pixel (" << pixel % dest.GetScanWidth() << ", "
                                  << pixel / dest.GetScanWidth() << ") byte " << at % destBytes << ": expected "
                                  << int(expected[at]) << ", drawn " << int(dest.Pixels()[at]);
                    // The mode may be a global object, so its opacity is put back before this
                    // early return as well.
                    blitType->SetOpacity(1.0f);
                    return;
                }
            }
        }
    }
    blitType->SetOpacity(1.0f);
}

class BlitModesReference : public testing::Test {
protected:
    // googletest builds a new fixture for each test, so the scope is entered and left around each
    // one.
    CBlitTablesScope m_Tables{CBlitTablesScope::kFill8BitTables};
};

}  // namespace

// CheckMode stops at its first difference, so a broken mode gives one report instead of thousands,
// and the trace adds the mode's name to it.
TEST_F(BlitModesReference, GlobalModesMatchAtEveryOpacityLevel)
{
    struct Case {
        EMode mode;
        CBlitType* blitType;
        const char* name;
    } cases[] = {{EMode::Trans, &BlitTrans, "Transparent Mask"}, {EMode::Normal, &BlitNormal, "Normal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckMode(c.mode, c.blitType, EveryOpacityLevel(), 13, 5, 3, true, 1234);
    }
}

TEST_F(BlitModesReference, ColourBlendModesMatchAtEveryOpacityLevelAndTint)
{
    CBlitTransBlendMultColor mult;
    CBlitTransBlendAddColor add;
    // In the reference the tint counts only at full opacity, so results below it must not depend
    // on which of these is set.
    const uint32_t tints[] = {0xFFFFFFFFu, 0x80FF4010u, 0xFF00FF80u, 0x09FFFFFFu, 0x00FFFFFFu};
    const Pixel32 saved = g_BlitTransColorBlend;
    for (uint32_t tint : tints) {
        g_BlitTransColorBlend = Pixel32::FromPacked(tint);
        SCOPED_TRACE(tint);
        CheckMode(EMode::Mult, &mult, EveryOpacityLevel(), 13, 5, 3, false, 77);
        CheckMode(EMode::Add, &add, EveryOpacityLevel(), 13, 5, 3, false, 78);
    }
    // A failed assertion inside CheckMode leaves only that function, so the saved tint still comes
    // back.
    g_BlitTransColorBlend = saved;
}

TEST_F(BlitModesReference, ModesWithARemapPaletteConvertEightBitSourcesThroughIt)
{
    CRemapTrans trans;
    CRemapNormal normal;
    std::mt19937 rng(5);
    // All 768 bytes are needed: Table would treat a smaller palette as absent and the reference
    // would expect no drawing.
    for (CPalette* p : {&trans.Remap(), &normal.Remap()}) {
        p->Allocate(PaletteOperation_Palette);
        for (unsigned int i = 0; i < 768; ++i)
            p->GetData()[i] = uint8_t(rng());
    }
    // The sources report palettes of their own too: the remap palette wins at every opacity.
    CheckMode(EMode::Trans, &trans, EveryOpacityLevel(), 9, 4, 3, true, 91);
    CheckMode(EMode::Normal, &normal, EveryOpacityLevel(), 9, 4, 3, true, 92);
}

TEST_F(BlitModesReference, WideRowsUseEveryRunLengthAndLongSkips)
{
    // Rows of 150 pixels: runs up to 63 (the general strips above 16), skips up to 127; fills
    // from every length (minFill 1), the usual mix (3), and copies only (64).
    const std::vector<float> opacities = {0.25f, 0.999f, 1.0f};
    for (unsigned int minFill : {1u, 3u, 64u}) {
        SCOPED_TRACE(minFill);
        CheckMode(EMode::Trans, &BlitTrans, opacities, 150, 3, minFill, true, 300 + minFill);
        CheckMode(EMode::Normal, &BlitNormal, opacities, 150, 3, minFill, true, 400 + minFill);
    }
}

TEST_F(BlitModesReference, WithoutThe8BitTablesTheirPixelsAreLeftAlone)
{
    // Nothing fills the mix tables, the inverse palettes or a remap palette in the game: the
    // strips that read them leave the destination as it is (the reference does the same).
    CBlitType::Alpha20_80.Free();
    CBlitType::Alpha40_60.Free();
    CBlitType::InvGamePalette15.Free();
    CBlitType::InvGamePalette16.Free();
    const std::vector<float> opacities = {0.0f, 0.5f, 0.999f, 1.0f};
    // The sources are given no palette here, so 8-bit pixels have no colour table into 24 and 32
    // bits even at full opacity.
    CheckMode(EMode::Trans, &BlitTrans, opacities, 11, 4, 3, false, 17);
    CheckMode(EMode::Normal, &BlitNormal, opacities, 11, 4, 3, false, 18);
}

TEST_F(BlitModesReference, RegistrationTablesAreComplete)
{
    // The pairs each mode draws; anything else finds no function.
    struct Pair {
        unsigned int sd, sc, dd;
    };
    // Order matters: entry i of the mode is compared with pair i, so a reordered registration
    // fails too.
    const std::vector<Pair> trans = {{8, 0, 8},   {8, 0, 16},  {8, 0, 24},  {8, 0, 32},  {16, 0, 16}, {16, 0, 24},
                                     {16, 0, 32}, {24, 0, 24}, {24, 0, 32}, {32, 0, 24}, {32, 0, 32}, {32, 0, 16},
                                     {8, 2, 8},   {8, 2, 16},  {16, 4, 16}, {16, 4, 32}, {24, 4, 24}, {24, 4, 32}};
    const std::vector<Pair> normal = {{8, 0, 8},   {8, 0, 16},  {8, 0, 24},  {8, 0, 32},  {16, 0, 8},
                                      {16, 0, 16}, {16, 0, 24}, {16, 0, 32}, {24, 0, 8},  {24, 0, 16},
                                      {24, 0, 24}, {24, 0, 32}, {32, 0, 16}, {32, 0, 24}, {32, 0, 32},
                                      {8, 2, 8},   {8, 2, 16},  {16, 4, 16}, {16, 4, 24}, {16, 4, 32}};
    // The sizes are asserted first because the loop indexes both lists with the same counter.
    auto check = [](const CBlitType& mode, const std::vector<Pair>& pairs) {
        ASSERT_EQ(mode.GetNumBlitFunctions(), pairs.size());
        for (unsigned int i = 0; i < pairs.size(); ++i) {
            const CBlitFuncInfo& info = mode.GetBlitFuncInfo(i);
            EXPECT_EQ(info.m_SourceBitDepth, pairs[i].sd) << i;
            EXPECT_EQ(info.m_SourceCompression, pairs[i].sc) << i;
            EXPECT_EQ(info.m_DestBitDepth, pairs[i].dd) << i;
            EXPECT_EQ(info.m_DestCompression, 0u) << i;
            EXPECT_NE(info.m_Function, nullptr) << i;
        }
    };
    check(BlitTrans, trans);
    check(BlitNormal, normal);
    // Each query differs in one value from a pair that is registered: the destination depth, the
    // source compression, or the destination compression.
    EXPECT_EQ(BlitNormal.FindBlitFunction(32, 0, 8, 0), nullptr);
    EXPECT_EQ(BlitTrans.FindBlitFunction(8, 4, 16, 0), nullptr);
    EXPECT_EQ(BlitTrans.FindBlitFunction(16, 0, 16, 4), nullptr);
    // "Normal" shares "Transparent Mask"'s functions where both draw a pair alike.
    for (Pair p :
         std::vector<Pair>{{16, 0, 32}, {24, 0, 24}, {24, 0, 32}, {8, 2, 8}, {8, 2, 16}, {16, 4, 16}, {16, 4, 32}})
        EXPECT_EQ(BlitNormal.FindBlitFunction(p.sd, p.sc, p.dd, 0), BlitTrans.FindBlitFunction(p.sd, p.sc, p.dd, 0))
            << p.sd << "/" << p.sc << " -> " << p.dd;
    CBlitTransBlendMultColor mult;
    CBlitTransBlendAddColor add;
    ASSERT_EQ(mult.GetNumBlitFunctions(), 1u);
    ASSERT_EQ(add.GetNumBlitFunctions(), 1u);
    EXPECT_NE(mult.FindBlitFunction(32, 0, 32, 0), nullptr);
    EXPECT_NE(add.FindBlitFunction(32, 0, 32, 0), nullptr);
    EXPECT_EQ(add.FindBlitFunction(32, 0, 16, 0), nullptr);
}
