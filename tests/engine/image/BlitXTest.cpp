// The transformed blit: which road a blit takes, where it lands, what it reports, resampling
// and blending on the AGG road, mip levels, culling, and frames it cannot or may not change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "blit/Blit.h"
#include "blit/BlitNormal.h"
#include "image/BlitX.h"
#include "image/Frame.h"
#include "image/MaxAlphaFrameProperty.h"
#include "image/MipMapFrameProperty.h"

namespace {

// Raw 32-bit pixels: A << 24 | R << 16 | G << 8 | B.
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// A plain frame of the depth, every pixel set by fn (raw value of the depth) and the hot spot
// at (offX, offY).
CFrame* MakeFrame(unsigned int depth, unsigned int w, unsigned int h,
                  const std::function<uint32_t(unsigned int, unsigned int)>& fn, int offX = 0, int offY = 0)
{
    CFrame* f = new CFrame;
    f->Initialize(w, h, depth);
    const unsigned int n = f->GetBytesPerPixel();
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x) {
            const uint32_t v = fn(x, y);
            unsigned char* p = f->GetBuffer() + (size_t(f->GetYTable()[y]) + x) * n;
            for (unsigned int i = 0; i < n; ++i)
                p[i] = uint8_t(v >> (8 * i));
        }
    f->SetUpperLeftOffset(offX, offY);
    return f;
}

CFrame* Solid(unsigned int depth, unsigned int w, unsigned int h, uint32_t value)
{
    return MakeFrame(depth, w, h, [value](unsigned int, unsigned int) { return value; });
}

// Raw value of buffer pixel (x, y).
uint32_t At(const CFrameInterface* f, unsigned int x, unsigned int y)
{
    const unsigned int n = f->GetBytesPerPixel();
    const unsigned char* p = f->GetBuffer() + (size_t(f->GetYTable()[y]) + x) * n;
    uint32_t v = 0;
    for (unsigned int i = 0; i < n; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

std::vector<uint32_t> Pixels(const CFrameInterface* f)
{
    std::vector<uint32_t> v;
    for (unsigned int y = 0; y < f->GetHeight(); ++y)
        for (unsigned int x = 0; x < f->GetWidth(); ++x)
            v.push_back(At(f, x, y));
    return v;
}

// Buffer pixels that differ between two frames of one size.
std::vector<std::pair<unsigned, unsigned>> Changed(const CFrameInterface* a, const std::vector<uint32_t>& before)
{
    std::vector<std::pair<unsigned, unsigned>> out;
    for (unsigned int y = 0; y < a->GetHeight(); ++y)
        for (unsigned int x = 0; x < a->GetWidth(); ++x)
            if (At(a, x, y) != before[size_t(y) * a->GetWidth() + x])
                out.emplace_back(x, y);
    return out;
}

std::string RectText(const CRect& r)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d, %d, %d)", int(r.left), int(r.top), int(r.right), int(r.bottom));
    return text;
}

// Restores the global switches and the colour tables' state after each test.
class BlitXTest : public testing::Test {
protected:
    void SetUp() override
    {
        CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
        m_Filtering = g_RenderWithFiltering;
        m_Force = g_ForceRenderWithFiltering;
        m_Disable = g_DisableBlitX;
        g_RenderWithFiltering = true;
        g_ForceRenderWithFiltering = false;
        g_DisableBlitX = false;
    }
    void TearDown() override
    {
        g_RenderWithFiltering = m_Filtering;
        g_ForceRenderWithFiltering = m_Force;
        g_DisableBlitX = m_Disable;
    }

    bool m_Filtering = true;
    bool m_Force = false;
    bool m_Disable = false;
};

const CColor kWhite(255, 255, 255, 255);

TEST_F(BlitXTest, InvisibleColoursDrawNothingButReportSuccess)
{
    // alpha x the source's largest alpha below 2304 is skipped; at 2304 and above it draws.
    struct Case {
        uint32_t sourceAlpha, colourAlpha;
        bool draws;
    };
    const Case cases[] = {
        {255, 9, false},   // 2295
        {255, 10, true},   // 2550
        {128, 17, false},  // 2176
        {128, 18, true},   // 2304
        {0, 255, false},
    };
    for (const Case& c : cases) {
        CFrame* source = Solid(32, 8, 8, Argb(c.sourceAlpha, 255, 255, 255));
        CFrame* dest = Solid(32, 40, 40, Argb(255, 0, 0, 0));
        const std::vector<uint32_t> before = Pixels(dest);
        CBlitXParams p(source, 10.0f, 10.0f, 0.0f, 2.0f, 2.0f, CColor(255, 255, 255, c.colourAlpha));
        p.m_BoundingRect = CRect(1, 2, 3, 4);
        const std::string at = "source alpha " + std::to_string(c.sourceAlpha) + ", colour alpha " +
                               std::to_string(c.colourAlpha);
        EXPECT_TRUE(p.Render(dest)) << at;
        if (c.draws) {
            EXPECT_EQ(RectText(p.m_BoundingRect), RectText(CRect(10, 10, 26, 26))) << at;
            EXPECT_FALSE(Changed(dest, before).empty()) << at;
        } else {
            EXPECT_TRUE(p.m_BoundingRect.IsAllZero()) << at;
            EXPECT_TRUE(Changed(dest, before).empty()) << at;
        }
        delete source;
        delete dest;
    }
}

TEST_F(BlitXTest, RoadChoiceAndMeasuring)
{
    // With the draw flag off only the bounding rectangle is computed: the rectangle road's
    // measuring pass answers false, the AGG road's true.
    CFrame* source = Solid(32, 64, 32, Argb(255, 9, 9, 9));
    CFrame* dest = Solid(32, 300, 300, 0);
    const std::vector<uint32_t> before = Pixels(dest);
    struct Case {
        const char* name;
        float x, y, rotation, scale;
        uint32_t flags;
        bool rectangleRoad;
        CRect bounds;
    };
    const Case cases[] = {
        {"scale 2", 100, 100, 0, 2, 0, false, CRect(36, 68, 164, 132)},
        {"scale 1", 100, 100, 0, 1, 0, true, CRect(68, 84, 132, 116)},
        {"rotation 0.4", 100, 100, 0.4f, 1, 0, true, CRect(68, 84, 132, 116)},
        {"rotation 0.6", 100, 100, 0.6f, 1, 0, false, CRect()},
        {"x 10.5", 100.5f, 100, 0, 1, 0, false, CRect(68, 84, 133, 116)},
        {"mirror x", 100, 100, 0, 1, CRenderableObject::kMirrorX, false, CRect(68, 84, 132, 116)},
        {"mirror y", 100, 100, 0, 1, CRenderableObject::kMirrorY, false, CRect(68, 84, 132, 116)},
        {"respect alpha", 100, 100, 0, 1, CRenderableObject::kRespectDestAlpha, false, CRect(68, 84, 132, 116)},
        {"additive", 100, 100, 0, 1, CBlitXParams::kAdditive, true, CRect(68, 84, 132, 116)},
    };
    for (const Case& c : cases) {
        CBlitXParams p(source, c.x, c.y, c.rotation, c.scale, c.scale, kWhite, c.flags, 32.0f, 16.0f, false);
        EXPECT_EQ(p.Render(dest), !c.rectangleRoad) << c.name;
        if (!c.bounds.IsAllZero())
            EXPECT_EQ(RectText(p.m_BoundingRect), RectText(c.bounds)) << c.name;
        else
            EXPECT_FALSE(p.m_BoundingRect.IsEmpty()) << c.name;
    }
    EXPECT_TRUE(Changed(dest, before).empty());
    delete source;
    delete dest;
}

TEST_F(BlitXTest, RefusalsGiveFalseAndAnEmptyRectangle)
{
    CFrame* source = Solid(32, 8, 8, Argb(255, 200, 100, 50));
    CFrame* dest32 = Solid(32, 40, 40, Argb(255, 0, 0, 0));
    CFrame* dest16 = Solid(16, 40, 40, 0x1234);
    struct Case {
        const char* name;
        CFrame* dest;
        const CFrameInterface* src;
        float x, scaleX, scaleY;
        CColor colour;
        bool result;
    };
    const Case cases[] = {
        {"scale x 0", dest32, source, 10, 0.0f, 1.0f, kWhite, false},
        {"scale y negative", dest32, source, 10, 1.0f, -1.0f, kWhite, false},
        {"source is the destination", dest32, dest32, 10, 2.0f, 2.0f, kWhite, false},
        {"no source", dest32, nullptr, 10, 2.0f, 2.0f, kWhite, false},
        // The AGG road and the colour-blend modes write 32-bit pixels only.
        {"AGG road into 16 bits", dest16, source, 10, 2.0f, 2.0f, kWhite, false},
        {"tinted rectangle into 16 bits", dest16, source, 10, 1.0f, 1.0f, CColor(255, 0, 0, 255), false},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> before = Pixels(c.dest);
        CBlitXParams p(c.src, c.x, 10.0f, 0.0f, c.scaleX, c.scaleY, c.colour);
        p.m_BoundingRect = CRect(1, 2, 3, 4);
        EXPECT_EQ(p.Render(c.dest), c.result) << c.name;
        EXPECT_TRUE(p.m_BoundingRect.IsAllZero()) << c.name << " " << RectText(p.m_BoundingRect);
        EXPECT_TRUE(Changed(c.dest, before).empty()) << c.name;
    }
    // An untinted unscaled blit into 16 bits is a plain "Transparent Mask" blit and draws.
    CBlitXParams plain(source, 10.0f, 10.0f, 0.0f, 1.0f, 1.0f, kWhite);
    EXPECT_TRUE(plain.Render(dest16));
    EXPECT_EQ(At(dest16, 12, 12), CBlitType::RGBTo16Bit(200, 100, 50));
    delete source;
    delete dest32;
    delete dest16;
}

// A frame of 16 or 24 bits lets a blit draw into a 32-bit copy of the part the blit covers: each
// pixel there is what the blit makes of the frame's pixels widened to 32 bits, rounded back to
// the depth, and every other pixel keeps its value to the bit. The bounding rectangle is the one
// the blit reports at 32 bits.
TEST_F(BlitXTest, FramesOfSixteenAndTwentyFourBitsAreDrawnAsAt32Bits)
{
    // A disc with a soft rim on a transparent ground, its hot spot in the middle.
    CFrame* source = MakeFrame(
        32, 12, 12,
        [](unsigned x, unsigned y) {
            const int dx = 2 * int(x) - 11, dy = 2 * int(y) - 11, d = dx * dx + dy * dy;
            const uint32_t a = d < 60 ? 255 : (d < 121 ? uint32_t(255 * (121 - d) / 61) : 0);
            return a ? Argb(a, 20 * x, 250 - 20 * y, 128) : 0u;
        },
        -6, -6);
    struct Case {
        const char* name;
        float x, rotation, scale;
        CColor colour;
        uint32_t flags;
        bool clip;
    };
    const Case cases[] = {
        {"plain", 10, 0, 1, kWhite, 0, false},
        {"scaled", 12.5f, 0, 1.7f, kWhite, 0, false},
        {"turned and faded", 14, 30, 1, CColor(255, 255, 255, 140), 0, false},
        {"tinted", 10, 0, 1, CColor(255, 80, 40, 255), 0, false},
        {"additive", 11, 0, 2, CColor(200, 255, 90, 255), CBlitXParams::kAdditive, false},
        {"clipped", 12, 10, 1.5f, kWhite, 0, true},
    };
    for (unsigned int depth : {16u, 24u})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(depth));
            // Every pixel different, the hot spot away from the buffer's corner.
            CFrame* dest = MakeFrame(
                depth, 40, 30, [](unsigned x, unsigned y) { return (x * 2113u + y * 977u) * 40503u >> 8; }, -5, -3);
            CFrame* wide = Solid(32, 40, 30, 0);
            wide->SetUpperLeftOffset(-5, -3);
            for (int y = -3; y < 27; ++y)
                for (int x = -5; x < 35; ++x) {
                    CColor colour;
                    dest->PPoint(x, y, &colour);
                    wide->PSet(x, y, CColor(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), 255));
                }
            const std::vector<uint32_t> before = Pixels(dest);
            CBlitXParams drawn(source, c.x, 9.0f, c.rotation, c.scale, c.scale, c.colour, c.flags);
            CBlitXParams reference(source, c.x, 9.0f, c.rotation, c.scale, c.scale, c.colour, c.flags);
            for (CBlitXParams* p : {&drawn, &reference}) {
                p->m_Clip = c.clip;
                p->m_ClipRect = CRect(8, 4, 14, 12);
            }
            EXPECT_TRUE(wide->Render(reference));
            EXPECT_TRUE(dest->Render(drawn));
            EXPECT_EQ(RectText(drawn.m_BoundingRect), RectText(reference.m_BoundingRect));
            EXPECT_FALSE(Changed(dest, before).empty());
            int wrong = 0;
            for (unsigned int y = 0; y < 30; ++y)
                for (unsigned int x = 0; x < 40; ++x) {
                    const uint32_t w = At(wide, x, y);
                    const uint32_t r = w >> 16 & 255, g = w >> 8 & 255, b = w & 255;
                    const uint32_t expected = depth == 16 ? CBlitType::RGBTo16Bit(r, g, b) : (w & 0xFFFFFF);
                    if (At(dest, x, y) != expected && ++wrong <= 3)
                        ADD_FAILURE() << "buffer pixel (" << x << ", " << y << ") is " << At(dest, x, y)
                                      << ", at 32 bits " << expected;
                }
            EXPECT_EQ(wrong, 0);
            delete dest;
            delete wide;
        }
    delete source;
}

TEST_F(BlitXTest, RectangleRoadPlacesClipsAndReportsInFrameCoordinates)
{
    CFrame* source = Solid(32, 4, 4, Argb(255, 10, 20, 30));
    struct Case {
        const char* name;
        int destOff;  // destination hot spot: its buffer pixel (0, 0) is at (destOff, destOff)
        bool clip;
        CRect clipRect;
        bool result;
        CRect bounds;
    };
    const Case cases[] = {
        {"plain", 0, false, CRect(), true, CRect(10, 10, 14, 14)},
        {"destination offset", -100, false, CRect(), true, CRect(10, 10, 14, 14)},
        {"clipped", -100, true, CRect(12, 0, 100, 100), true, CRect(12, 10, 14, 14)},
        {"clipped away", 0, true, CRect(50, 50, 60, 60), false, CRect()},
    };
    for (const Case& c : cases) {
        CFrame* dest = Solid(32, 200, 200, 0);
        dest->SetUpperLeftOffset(c.destOff, c.destOff);
        CBlitXParams p(source, 10.0f, 10.0f, 0.0f, 1.0f, 1.0f, kWhite);
        p.m_Clip = c.clip;
        p.m_ClipRect = c.clipRect;
        EXPECT_EQ(p.Render(dest), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(RectText(p.m_BoundingRect), RectText(c.bounds)) << c.name;
            // Drawn exactly where the rectangle says, nowhere else.
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x) {
                    const bool inside = c.bounds.PtInRect(x + c.destOff, y + c.destOff);
                    ASSERT_EQ((At(dest, x, y) & 0xFFFFFF) != 0, inside) << c.name << " at " << x << "," << y;
                }
        }
        delete dest;
    }
    delete source;
}

TEST_F(BlitXTest, MirroringTurnsTheImageAboutItsCentre)
{
    // A 4 x 2 source of distinct opaque pixels, centre (2, 1), drawn at (10, 10): it covers
    // (8, 9) to (12, 11). Unmirrored it is the rectangle road; mirrored, AGG at whole pixels,
    // where bilinear sampling at pixel centres reads single source pixels.
    auto colour = [](unsigned x, unsigned y) { return Argb(255, 40 * x + 10, 100 * y + 20, 7); };
    CFrame* source = MakeFrame(32, 4, 2, colour);
    for (const uint32_t flags : {0u, 4u, 8u, 12u}) {
        CFrame* dest = Solid(32, 20, 20, 0);
        CBlitXParams p(source, 10.0f, 10.0f, 0.0f, 1.0f, 1.0f, kWhite, flags, 2.0f, 1.0f);
        EXPECT_TRUE(p.Render(dest)) << flags;
        EXPECT_EQ(RectText(p.m_BoundingRect), RectText(CRect(8, 9, 12, 11))) << flags;
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 4; ++x) {
                const unsigned sx = (flags & 4) ? 3 - x : x;
                const unsigned sy = (flags & 8) ? 1 - y : y;
                EXPECT_EQ(At(dest, 8 + x, 9 + y) & 0xFFFFFF, colour(sx, sy) & 0xFFFFFF)
                    << "flags " << flags << " at " << x << "," << y;
            }
        delete dest;
    }
    delete source;
}

TEST_F(BlitXTest, BilinearWeightsAndTransparentBlackOutside)
{
    // Two opaque pixels, blue then red, stretched twice as wide onto opaque black: destination
    // pixel centres fall a quarter of the way between source pixel centres. Beyond the source
    // edge the sample mixes in transparent black, so the edge pixels are only partly covered.
    CFrame* source =
        MakeFrame(32, 2, 1, [](unsigned x, unsigned) { return x == 0 ? Argb(255, 0, 0, 200) : Argb(255, 200, 0, 0); });
    struct Case {
        bool filtering;
        uint32_t expected[6];  // destination x = 9 .. 14 on row 10
    };
    const Case cases[] = {
        // 0.25 outside + 0.75 blue gives (150, alpha 191), blended at 191/255 over black: 111.
        {true,
         {Argb(255, 0, 0, 0), Argb(255, 0, 0, 111), Argb(255, 50, 0, 150), Argb(255, 150, 0, 50), Argb(255, 111, 0, 0),
          Argb(255, 0, 0, 0)}},
        {false,
         {Argb(255, 0, 0, 0), Argb(255, 0, 0, 200), Argb(255, 0, 0, 200), Argb(255, 200, 0, 0), Argb(255, 200, 0, 0),
          Argb(255, 0, 0, 0)}},
    };
    for (const Case& c : cases) {
        g_RenderWithFiltering = c.filtering;
        CFrame* dest = Solid(32, 20, 20, Argb(255, 0, 0, 0));
        CBlitXParams p(source, 10.0f, 10.0f, 0.0f, 2.0f, 1.0f, kWhite);
        EXPECT_TRUE(p.Render(dest));
        EXPECT_EQ(RectText(p.m_BoundingRect), RectText(CRect(10, 10, 14, 11)));
        for (unsigned i = 0; i < 6; ++i)
            EXPECT_EQ(At(dest, 9 + i, 10), c.expected[i]) << "filtering " << c.filtering << " x " << 9 + i;
        for (unsigned x = 0; x < 20; ++x) {
            EXPECT_EQ(At(dest, x, 9), Argb(255, 0, 0, 0));
            EXPECT_EQ(At(dest, x, 11), Argb(255, 0, 0, 0));
        }
        delete dest;
    }
    delete source;
}

TEST_F(BlitXTest, TintAndAdditiveBlending)
{
    // Opaque pixels (B 200, G 100, R 50) drawn twice as large onto (B 10, G 10, R 10, A 77).
    // Opaque white copies the image pixel with its alpha; any other colour, even white with
    // alpha 254, goes through the tinting blender, which clears the alpha of an opaque result.
    CFrame* source = Solid(32, 2, 2, Argb(255, 50, 100, 200));
    struct Case {
        const char* name;
        CColor colour;
        uint32_t flags;
        uint32_t expected;
    };
    const Case cases[] = {
        {"opaque white", CColor(255, 255, 255, 255), 0, Argb(255, 50, 100, 200)},
        {"white alpha 254", CColor(255, 255, 255, 254), 0, Argb(0, 49, 99, 199)},
        {"red tint", CColor(255, 0, 0, 255), 0, Argb(0, 49, 0, 0)},
        // Additive: each channel gains ((c x 255) >> 8) x 64770 >> 16; the alpha stays.
        {"additive white", CColor(255, 255, 255, 255), CBlitXParams::kAdditive, Argb(77, 58, 107, 206)},
    };
    for (const Case& c : cases) {
        CFrame* dest = Solid(32, 8, 8, Argb(77, 10, 10, 10));
        CBlitXParams p(source, 2.0f, 2.0f, 0.0f, 2.0f, 2.0f, c.colour, c.flags);
        EXPECT_TRUE(p.Render(dest)) << c.name;
        // Destination pixel (3, 3) samples the middle of the stretched pixel.
        EXPECT_EQ(At(dest, 3, 3), c.expected) << c.name;
        delete dest;
    }
    delete source;
}

TEST_F(BlitXTest, SmallScalesDrawMipLevelsInPlace)
{
    // A 64 x 64 opaque two-way gradient with its hot spot in the middle. At a
    // scale of a half or less the blit draws a half-size level at twice the scale, per level,
    // landing where the full-size image would, mirrored or not.
    CFrame* source = MakeFrame(
        32, 64, 64, [](unsigned x, unsigned y) { return Argb(255, 4 * x, 4 * y, (x * y) & 255); },
        -32, -32);
    const CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(source);
    ASSERT_NE(mip, nullptr);
    const CFrameInterface* half = mip->GetLevel(1);
    const CFrameInterface* quarter = mip->GetLevel(2);
    ASSERT_EQ(half->GetWidth(), 32u);
    ASSERT_EQ(quarter->GetWidth(), 16u);

    for (const uint32_t flags : {0u, 4u, 8u}) {
        // 0.25: the quarter-size level at scale 1.0 lands at 40 - 8 = 32, pixel for pixel.
        CFrame* dest = Solid(32, 80, 80, Argb(255, 1, 2, 3));
        CBlitXParams p(source, 40.0f, 40.0f, 0.0f, 0.25f, 0.25f, kWhite, flags);
        EXPECT_TRUE(p.Render(dest));
        EXPECT_EQ(RectText(p.m_BoundingRect), RectText(CRect(32, 32, 48, 48))) << flags;
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 16; ++x) {
                const unsigned sx = (flags & 4) ? 15 - x : x;
                const unsigned sy = (flags & 8) ? 15 - y : y;
                ASSERT_EQ(At(dest, 32 + x, 32 + y), At(quarter, sx, sy)) << "flags " << flags << " " << x << "," << y;
            }

        // 0.3: the half-size level drawn at 0.6, exactly as drawing that level directly.
        CFrame* viaMip = Solid(32, 80, 80, Argb(255, 1, 2, 3));
        CFrame* direct = Solid(32, 80, 80, Argb(255, 1, 2, 3));
        CBlitXParams small(source, 40.0f, 40.0f, 0.0f, 0.3f, 0.3f, kWhite, flags);
        CBlitXParams level(half, 40.0f, 40.0f, 0.0f, 0.6f, 0.6f, kWhite, flags);
        EXPECT_TRUE(small.Render(viaMip));
        EXPECT_TRUE(level.Render(direct));
        EXPECT_EQ(RectText(small.m_BoundingRect), RectText(level.m_BoundingRect)) << flags;
        EXPECT_EQ(Pixels(viaMip), Pixels(direct)) << flags;
        delete dest;
        delete viaMip;
        delete direct;
    }
    delete source;
}

TEST_F(BlitXTest, BlitsOutOfReachAreCulled)
{
    // A 30 x 40 source at scale 2 has a diagonal of 100: from x = -500 it cannot reach the
    // 800-wide destination and is culled; from x = -50 it reaches in and is drawn.
    CFrame* source = Solid(32, 30, 40, Argb(255, 255, 255, 255));
    struct Case {
        float x, y;
        bool drawn;
    };
    const Case cases[] = {{-500, 10, false}, {-50, 10, true}, {1300, 10, false}, {10, -500, false}, {10, 600, false}};
    for (const Case& c : cases) {
        CFrame* dest = Solid(32, 800, 100, 0);
        const std::vector<uint32_t> before = Pixels(dest);
        CBlitXParams p(source, c.x, c.y, 0.0f, 2.0f, 2.0f, kWhite);
        p.m_BoundingRect = CRect(1, 2, 3, 4);
        const std::string at = std::to_string(c.x) + ", " + std::to_string(c.y);
        EXPECT_TRUE(p.Render(dest)) << at;
        EXPECT_EQ(p.m_BoundingRect.IsAllZero(), !c.drawn) << at;
        EXPECT_EQ(Changed(dest, before).empty(), !c.drawn) << at;
        delete dest;
    }
    delete source;
}

TEST_F(BlitXTest, SourcesOfOtherDepthsAreDrawnFromAPrivateCopy)
{
    // A 16-bit frame drawn transformed: the drawing uses its pixels at 32 bits, while the frame
    // itself keeps its depth and pixels for every other blit.
    const uint32_t red565 = 0xF800, blue565 = 0x001F;
    CFrame* source = MakeFrame(16, 4, 2, [&](unsigned x, unsigned) { return x < 2 ? red565 : blue565; }, -2, -1);
    const std::vector<uint32_t> original = Pixels(source);
    for (int pass = 0; pass < 2; ++pass) {
        CFrame* dest = Solid(32, 20, 20, 0);
        CBlitXParams p(source, 10.0f, 10.0f, 0.0f, 2.0f, 2.0f, kWhite);
        EXPECT_TRUE(p.Render(dest));
        EXPECT_EQ(RectText(p.m_BoundingRect), RectText(CRect(6, 8, 14, 12)));
        EXPECT_EQ(At(dest, 8, 9) & 0xFFFFFF, Argb(0, 255, 0, 0)) << pass;
        EXPECT_EQ(At(dest, 11, 9) & 0xFFFFFF, Argb(0, 0, 0, 255)) << pass;
        EXPECT_EQ(source->GetBitDepth(), 16u);
        EXPECT_EQ(Pixels(source), original);
        EXPECT_EQ(source->GetUpperLeftOffsetX(), -2);
        delete dest;
    }
    // A plain blit of the frame still copies its 565 pixels.
    CFrame* dest16 = Solid(16, 4, 4, 0);
    dest16->Blit(source, 1, 1, &BlitNormal);
    EXPECT_EQ(At(dest16, 0, 0), red565);
    EXPECT_EQ(At(dest16, 1, 1), blue565);
    delete dest16;
    delete source;
}

TEST_F(BlitXTest, APrivateCopyIsMadeAgainAfterTheFrameIsRedrawn)
{
    // The same 16-bit frame drawn red, redrawn blue (same size, depth and hot spot), drawn again.
    const uint32_t red565 = 0xF800;
    CFrame* source = MakeFrame(
        16, 4, 2, [&](unsigned, unsigned) { return red565; }, -2, -1);
    CFrame* dest = Solid(32, 20, 20, 0);
    CBlitXParams p(source, 10.0f, 10.0f, 0.0f, 2.0f, 2.0f, kWhite);
    ASSERT_TRUE(p.Render(dest));
    EXPECT_EQ(At(dest, 9, 9) & 0xFFFFFF, Argb(0, 255, 0, 0));
    source->Fill(CColor(0, 0, 255, 255));
    ASSERT_TRUE(p.Render(dest));
    EXPECT_EQ(At(dest, 9, 9) & 0xFFFFFF, Argb(0, 0, 0, 255));
    delete dest;
    delete source;
}

TEST_F(BlitXTest, DisabledSwitchSkipsTheAggRoadOnly)
{
    CFrame* source = Solid(32, 4, 4, Argb(255, 255, 0, 0));
    CFrame* dest = Solid(32, 20, 20, 0);
    const std::vector<uint32_t> before = Pixels(dest);
    g_DisableBlitX = true;
    CBlitXParams scaled(source, 5.0f, 5.0f, 0.0f, 2.0f, 2.0f, kWhite);
    scaled.m_BoundingRect = CRect(1, 2, 3, 4);
    EXPECT_TRUE(scaled.Render(dest));
    EXPECT_EQ(RectText(scaled.m_BoundingRect), RectText(CRect(1, 2, 3, 4)));  // left as it was
    EXPECT_TRUE(Changed(dest, before).empty());
    CBlitXParams plain(source, 5.0f, 5.0f, 0.0f, 1.0f, 1.0f, kWhite);
    EXPECT_TRUE(plain.Render(dest));
    EXPECT_EQ(Changed(dest, before).size(), 16u);
    delete source;
    delete dest;
}

TEST_F(BlitXTest, OutputPixelHitTest)
{
    // A 2 x 2 source, left column opaque, right column transparent, turned 90 degrees
    // clockwise about its top-left corner and drawn at (10, 10), twice as large.
    CFrame* source = MakeFrame(32, 2, 2, [](unsigned x, unsigned y) { return x == 0 ? Argb(255, 9, 8, 7 + y) : 0u; });
    CBlitXParams p(source, 10.0f, 10.0f, 90.0f, 2.0f, 2.0f, kWhite);
    struct Case {
        int32_t x, y;
        bool hit;
        uint32_t colour;  // packed B, G, R, A as CColor holds it
    };
    const Case cases[] = {
        {10, 10, true, Pixel32{7, 8, 9, 255}.GetPacked()},   // source (0, 0)
        {8, 10, true, Pixel32{8, 8, 9, 255}.GetPacked()},    // source (0, 1)
        {10, 12, false, 0},                                  // source (1, 0): transparent
        {30, 30, false, 0},                                  // outside the source
    };
    for (const Case& c : cases) {
        CColor colour(1, 1, 1, 1);
        EXPECT_EQ(p.GetOutputPixel(c.x, c.y, &colour), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(colour.m_Color32.GetPacked(), c.colour) << c.x << "," << c.y;
        EXPECT_EQ(p.GetOutputPixel(c.x, c.y, nullptr), c.hit);
    }
    delete source;
}

// ---- The high-quality filtered road against stored images ----

TEST_F(BlitXTest, HighQualityFilteredRoadMatchesStoredImages)
{
    // A 16 x 16 sprite: a colour gradient disc with a soft rim on a transparent ground, turned
    // 30 degrees and scaled 1.5 with the Blackman filter.
    CFrame* source = MakeFrame(32, 16, 16, [](unsigned x, unsigned y) {
        const float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
        const float d = dx * dx + dy * dy;
        const uint32_t a = d < 36.0f ? 255u : d < 56.0f ? 128u : 0u;
        return a ? Argb(a, 16 * x, 16 * y, 255 - 8 * (x + y)) : 0u;
    });
    struct Case {
        const char* file;
        CColor colour;
        uint32_t flags;
        uint32_t background;
    };
    const Case cases[] = {
        {"image/blitx_filtered_opaque", kWhite, CBlitXParams::kHighQualityFilter, Argb(255, 40, 40, 40)},
        {"image/blitx_filtered_tinted_alpha", CColor(255, 128, 64, 200),
         CBlitXParams::kHighQualityFilter | CRenderableObject::kRespectDestAlpha, 0u},
    };
    for (const Case& c : cases) {
        CFrame* dest = Solid(32, 32, 32, c.background);
        CBlitXParams p(source, 16.0f, 16.0f, 30.0f, 1.5f, 1.5f, c.colour, c.flags, 8.0f, 8.0f);
        EXPECT_TRUE(p.Render(dest)) << c.file;
        golden::ExpectMatches(*dest, c.file);
        delete dest;
    }
    delete source;
}

}  // namespace
