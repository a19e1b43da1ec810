// Test helper: runs every function a blit mode registers against a per-pixel model, on small
// random frames from a fixed seed (plain, five-level and alpha-stream sources), over whole and
// clipped rectangles and the given opacities.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "blit/Blit.h"
#include "BlitTestFrame.h"

namespace BlitCheck {

// One source pixel over one destination pixel, as the model sees it.
struct CModelPixel {
    unsigned int m_SourceDepth, m_SourceCompression, m_DestDepth;
    bool m_Full;            // opacity exactly 1.0
    int m_Level;            // 0..255
    unsigned int m_K6;      // six-level index
    const unsigned char* m_Plain;                   // plain sources: the source pixel's bytes
    const CBlitTestFrame* m_Source;                 // the source frame
    CBlitTestFrame::CLogicalPixel m_Logical;        // compressed sources: colour and alpha (or band)
    bool m_InFill;                                  // compressed sources: drawn by a fill run
    unsigned char* m_Dest;                          // the expected destination pixel, to update
};

// Updates the expected destination pixel; false when the model knows no such pair.
using CModel = std::function<bool(const CModelPixel&)>;

struct CSource {
    std::unique_ptr<CBlitTestFrame> m_Frame;
    std::vector<CBlitTestFrame::CLogicalPixel> m_Logical;  // compressed sources only
};

inline uint32_t RandomAlpha(std::mt19937& rng)
{
    // The thresholds of the rules, and plenty of ordinary values.
    static const uint32_t s_Edges[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 127, 128, 247, 248, 250, 251, 252, 253, 254, 255};
    if (rng() % 2)
        return s_Edges[rng() % (sizeof(s_Edges) / sizeof(s_Edges[0]))];
    return rng() & 255;
}

inline CSource MakePlainSource(unsigned int depth, unsigned int width, unsigned int height, std::mt19937& rng)
{
    CSource s;
    s.m_Frame.reset(new CBlitTestFrame(depth, width, height, 1));
    s.m_Frame->FillRandom(rng);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            unsigned char* p = s.m_Frame->PixelAt(x, y);
            if (rng() % 6 == 0)
                std::memset(p, rng() % 2 ? 0 : 255, depth / 8);  // black, white (and alpha 0 or 255)
            if (depth == 32 && rng() % 2)
                p[3] = uint8_t(RandomAlpha(rng));
        }
    return s;
}

// Rows of segments: transparent stretches (sometimes long), runs of one colour, random colours.
inline std::vector<CBlitTestFrame::CLogicalPixel> MakeLogicalImage(unsigned int width, unsigned int height,
                                                                   uint32_t colorMask, bool bands, std::mt19937& rng)
{
    std::vector<CBlitTestFrame::CLogicalPixel> image(size_t(width) * height);
    for (unsigned int y = 0; y < height; ++y) {
        unsigned int x = 0;
        while (x < width) {
            const unsigned int kind = rng() % 4;
            const unsigned int len = 1 + rng() % (rng() % 5 == 0 ? 140 : 12);
            const uint32_t color = rng() & colorMask;
            // Partly transparent alphas are 1..254 (0 is transparent, 255 opaque).
            const uint32_t alpha = bands ? rng() % 5 : (rng() % 2 ? 255 : 1 + RandomAlpha(rng) % 254);
            for (unsigned int i = 0; i < len && x < width; ++i, ++x) {
                CBlitTestFrame::CLogicalPixel& p = image[size_t(y) * width + x];
                if (kind == 0) {
                    p.m_Alpha = bands ? 7 : 0;  // transparent
                } else if (kind == 1) {
                    p.m_Color = color;
                    p.m_Alpha = alpha;
                } else {
                    p.m_Color = rng() & colorMask;
                    p.m_Alpha = bands ? rng() % 5 : (kind == 2 ? 255 : 1 + RandomAlpha(rng) % 254);
                }
            }
        }
    }
    return image;
}

inline CSource MakeSource(unsigned int depth, unsigned int compression, unsigned int width, unsigned int height,
                          unsigned int minFill, std::mt19937& rng)
{
    if (compression == 0)
        return MakePlainSource(depth, width, height, rng);
    CSource s;
    if (compression == 2) {
        s.m_Logical = MakeLogicalImage(width, height, 0xFF, true, rng);
        s.m_Frame.reset(CBlitTestFrame::MakeRLE5Level(width, height, s.m_Logical, minFill));
    } else {
        s.m_Logical = MakeLogicalImage(width, height, depth == 16 ? 0xFFFF : 0xFFFFFF, false, rng);
        s.m_Frame.reset(CBlitTestFrame::MakeRLEAlpha(depth, width, height, s.m_Logical, minFill));
    }
    return s;
}

struct CRectCase {
    CRect m_Source;
    int m_DestX, m_DestY;
};

inline std::vector<CRectCase> RectCases(unsigned int width, unsigned int height, std::mt19937& rng)
{
    const int w = int(width), h = int(height);
    const std::vector<CRect> sources = {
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

inline std::vector<float> EveryOpacityLevel()
{
    std::vector<float> v;
    for (int level = 0; level < 255; ++level)
        v.push_back(float(level) / 255.0f);
    v.push_back(0.999f);  // level 255, yet the translucent strips
    v.push_back(1.0f);
    return v;
}

// The model's view of source pixel (sx, sy) of a source sourceWidth wide, over the expected
// destination pixel dest, at the mode's current opacity.
inline CModelPixel ModelPixelAt(const CBlitFuncInfo& info, const CBlitType& mode, float opacity,
                                const CSource& source, unsigned int sourceWidth, size_t sx, size_t sy,
                                unsigned char* dest)
{
    CModelPixel p{info.m_SourceBitDepth,
                  info.m_SourceCompression,
                  info.m_DestBitDepth,
                  opacity == 1.0f,
                  int(mode.GetOpacity256Level()),
                  mode.GetOpacity6Level(),
                  nullptr,
                  source.m_Frame.get(),
                  {},
                  false,
                  dest};
    if (info.m_SourceCompression == 0) {
        p.m_Plain = source.m_Frame->PixelAt(unsigned(sx), unsigned(sy));
    } else {
        p.m_Logical = source.m_Logical[sy * sourceWidth + sx];
        p.m_InFill = source.m_Frame->m_FillRun[sy * sourceWidth + sx] != 0;
    }
    return p;
}

// The index of the first byte where drawn differs from expected; expected.size() where none does.
inline size_t FirstDifference(const std::vector<unsigned char>& expected, const unsigned char* drawn)
{
    size_t at = 0;
    while (at < expected.size() && expected[at] == drawn[at])
        ++at;
    return at;
}

struct COptions {
    unsigned int m_Width = 13, m_Height = 5;
    unsigned int m_MinFill = 3;
    uint32_t m_Seed = 1;
    // Called on each new source (to give it a palette of its own, say).
    std::function<void(CBlitTestFrame&, std::mt19937&)> m_PrepareSource;
    // Called right before each blit (to set a gamma amount, say).
    std::function<void()> m_BeforeBlit;
};

// Every registered function of the mode, against the model, at each opacity. Leaves the mode's
// opacity at 1.0.
inline void CheckModeAgainstModel(CBlitType* mode, const std::vector<float>& opacities, const CModel& model,
                                  const COptions& options = COptions())
{
    std::mt19937 rng(options.m_Seed);
    const unsigned int width = options.m_Width, height = options.m_Height;
    for (unsigned int e = 0; e < mode->GetNumBlitFunctions(); ++e) {
        const CBlitFuncInfo info = mode->GetBlitFuncInfo(e);
        if (info.m_DestCompression != 0)
            continue;  // compressed destinations have tests of their own
        CSource source = MakeSource(info.m_SourceBitDepth, info.m_SourceCompression, width, height, options.m_MinFill,
                                    rng);
        if (options.m_PrepareSource)
            options.m_PrepareSource(*source.m_Frame, rng);
        const unsigned int dd = info.m_DestBitDepth;
        const unsigned int destBytes = dd / 8;
        CBlitTestFrame dest(dd, width + 8, height + 4, 2);
        const std::vector<CRectCase> rects = RectCases(width, height, rng);
        for (float opacity : opacities) {
            mode->SetOpacity(opacity);
            for (const CRectCase& rc : rects) {
                dest.FillRandom(rng);
                std::vector<unsigned char> expected(dest.Pixels(), dest.Pixels() + dest.PixelBytes());
                const CRect sr = rc.m_Source;
                const CRect dr(rc.m_DestX, rc.m_DestY, rc.m_DestX + sr.GetWidth(), rc.m_DestY + sr.GetHeight());
                for (int y = 0; y < sr.GetHeight(); ++y)
                    for (int x = 0; x < sr.GetWidth(); ++x) {
                        const CModelPixel p = ModelPixelAt(
                            info, *mode, opacity, source, width, size_t(sr.left + x), size_t(sr.top + y),
                            expected.data() +
                                (size_t(dr.top + y) * dest.GetScanWidth() + size_t(dr.left + x)) * destBytes);
                        ASSERT_TRUE(model(p)) << "no model for " << info.m_SourceBitDepth << "/"
                                              << info.m_SourceCompression << " -> " << dd;
                    }
                if (options.m_BeforeBlit)
                    options.m_BeforeBlit();
                BlitFunction f = mode->GetBlitFunction(source.m_Frame.get(), &dest);
                ASSERT_EQ(f, info.m_Function);
                CRect srCopy = sr, drCopy = dr;
                f(source.m_Frame.get(), &srCopy, &dest, &drCopy, mode);
                const size_t at = FirstDifference(expected, dest.Pixels());
                if (at < expected.size()) {
                    const size_t pixel = at / destBytes;
                    ADD_FAILURE() << info.m_SourceBitDepth << "/" << info.m_SourceCompression << " -> " << dd
                                  << " opacity " << opacity << " (level " << mode->GetOpacity256Level()
                                  << ") source rect " << sr.left << "," << sr.top << "," << sr.right << ","
                                  << sr.bottom << ": first difference at dest pixel (" << pixel % dest.GetScanWidth()
                                  << ", " << pixel / dest.GetScanWidth() << ") byte " << at % destBytes
                                  << ": expected " << int(expected[at]) << ", drawn " << int(dest.Pixels()[at]);
                    mode->SetOpacity(1.0f);
                    return;
                }
            }
        }
    }
    mode->SetOpacity(1.0f);
}

// Every (source depth, compression, destination depth, compression) a mode could be asked for.
struct CPair {
    unsigned int sd, sc, dd, dc;
    bool operator==(const CPair& o) const { return sd == o.sd && sc == o.sc && dd == o.dd && dc == o.dc; }
};

// The mode registers exactly these pairs, in this order, and finds nothing for any other.
inline void ExpectRegistrations(const CBlitType& mode, const std::vector<CPair>& pairs)
{
    ASSERT_EQ(mode.GetNumBlitFunctions(), pairs.size());
    for (unsigned int i = 0; i < pairs.size(); ++i) {
        const CBlitFuncInfo& info = mode.GetBlitFuncInfo(i);
        EXPECT_TRUE((CPair{info.m_SourceBitDepth, info.m_SourceCompression, info.m_DestBitDepth,
                           info.m_DestCompression} == pairs[i]))
            << "entry " << i;
        EXPECT_NE(info.m_Function, nullptr) << "entry " << i;
    }
    for (unsigned int sd : {8u, 16u, 24u, 32u})
        for (unsigned int sc : {0u, 2u, 4u})
            for (unsigned int dd : {8u, 16u, 24u, 32u})
                for (unsigned int dc : {0u, 2u, 4u}) {
                    bool listed = false;
                    for (const CPair& p : pairs)
                        listed = listed || p == CPair{sd, sc, dd, dc};
                    if (!listed) {
                        EXPECT_EQ(mode.FindBlitFunction(sd, sc, dd, dc), nullptr)
                            << sd << "/" << sc << " -> " << dd << "/" << dc;
                    }
                }
}

}  // namespace BlitCheck
