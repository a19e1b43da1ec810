// Antialiased lines: which pixels each step blends, with which weights, at every depth.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "image/AALines.h"
#include "blit/BlitTemplateFuncs.h"
#include "image/Frame.h"
#include "FrameTestSupport.h"

namespace {

// Raw values of the frame's pixels that are no longer 0, by (x, y).
std::vector<std::pair<CPoint, uint32_t>> Changed(const CFrame& frame)
{
    std::vector<std::pair<CPoint, uint32_t>> changed;
    for (unsigned int y = 0; y < frame.GetHeight(); ++y)
        for (unsigned int x = 0; x < frame.GetWidth(); ++x)
            if (uint32_t v = RawAt(frame, x, y))
                changed.push_back({CPoint(int32_t(x), int32_t(y)), v});
    return changed;
}

}  // namespace

TEST(AALines, HorizontalLineSplitsItsWeightBetweenTwoRows)
{
    CFrame frame;
    frame.Initialize(40, 40, 16);
    frame.LineFloat(10.0f, 20.5f, 30.0f, 20.5f, CColor(255, 255, 255, 255), 1.0f);
    const uint32_t upper = CGetPixelWithAlpha16To16::GetBlendPixel(0, 0xFFFF, 127);
    const uint32_t lower = CGetPixelWithAlpha16To16::GetBlendPixel(0, 0xFFFF, 128);
    for (unsigned int x = 0; x < 40; ++x) {
        const bool on = x >= 10 && x <= 30;
        EXPECT_EQ(RawAt(frame, x, 20), on ? upper : 0u) << x;
        EXPECT_EQ(RawAt(frame, x, 21), on ? lower : 0u) << x;
        EXPECT_EQ(RawAt(frame, x, 19), 0u) << x;
        EXPECT_EQ(RawAt(frame, x, 22), 0u) << x;
    }
}

TEST(AALines, WeightsAtEachDepth)
{
    // A vertical line on a whole column: that column at full weight, the next at weight 0.
    struct Case {
        unsigned int depth;
        uint32_t background, column5, column6;
    } cases[] = {
        {24, 0x000000, 0xFEFEFE, 0x000000},
        // 32 bits: weight 0 blends nothing but the result is opaque.
        {32, 0x00000000, 0xFFFFFFFF, 0xFF000000},
        {16, 0x0000, CGetPixelWithAlpha16To16::GetBlendPixel(0, 0xFFFF, 255), 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CFrame frame;
        frame.Initialize(12, 12, c.depth);
        RenderAALine(&frame, 5.0f, 2.0f, 5.0f, 8.0f, CColor(255, 255, 255, 255));
        for (unsigned int y = 0; y < 12; ++y) {
            const bool on = y >= 2 && y <= 8;
            EXPECT_EQ(RawAt(frame, 5, y), on ? c.column5 : c.background) << y;
            EXPECT_EQ(RawAt(frame, 6, y), on ? c.column6 : c.background) << y;
            EXPECT_EQ(RawAt(frame, 4, y), c.background) << y;
        }
    }
}

TEST(AALines, ZeroLengthAndDiagonalLines)
{
    CFrame frame;
    frame.Initialize(10, 10, 24);
    RenderAALine(&frame, 4.0f, 4.0f, 4.0f, 4.0f, CColor(255, 255, 255, 255));
    const auto point = Changed(frame);
    ASSERT_EQ(point.size(), 1u);  // the lower neighbour gets weight 0
    EXPECT_EQ(point[0].first, CPoint(4, 4));

    // Diagonals walk columns: one pixel per column, the second at weight 0.
    CFrame diagonal;
    diagonal.Initialize(10, 10, 24);
    RenderAALine(&diagonal, 6.0f, 6.0f, 2.0f, 2.0f, CColor(255, 255, 255, 255));
    const auto pixels = Changed(diagonal);
    ASSERT_EQ(pixels.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pixels[size_t(i)].first, CPoint(2 + i, 2 + i));
}

TEST(AALines, ClippedToTheFrameWhateverItsHotSpot)
{
    // The hot spot in the middle: frame coordinates -8..7 cover the buffer.
    CFrame frame;
    frame.Initialize(16, 16, 32);
    frame.SetUpperLeftOffset(-8, -8);
    RenderAALine(&frame, -30.0f, -0.5f, 30.0f, -0.5f, CColor(255, 255, 255, 255));
    // Row -1 and row 0 of the frame are buffer rows 7 and 8, across the whole width.
    for (unsigned int x = 0; x < 16; ++x) {
        EXPECT_NE(RawAt(frame, x, 7), 0u) << x;
        EXPECT_NE(RawAt(frame, x, 8), 0u) << x;
    }
    EXPECT_EQ(Changed(frame).size(), 32u);

    // Lines that only touch the edges never write outside (the sanitiser watches).
    const float ends[][4] = {{-5.0f, -8.0f, 20.0f, 7.9f}, {7.9f, -20.0f, 7.9f, 20.0f}, {-8.0f, 7.9f, 7.9f, 7.9f},
                             {100.0f, 100.0f, 200.0f, 200.0f}};
    for (const auto& e : ends)
        RenderAALine(&frame, e[0], e[1], e[2], e[3], CColor(255, 0, 0, 255));
    RenderAALine(&frame, 0.0f, 0.0f, std::numeric_limits<float>::infinity(), 0.0f, CColor(255, 0, 0, 255));
    RenderAALine(&frame, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 0.0f, CColor(255, 0, 0, 255));
}

TEST(AALines, EightBitLinesUseWholePixels)
{
    CGamePaletteGuard palette;
    // An inverse table that knows only black (index 0) and white (index 255).
    CPalette& inverse = CBlitType::InvGamePalette15;
    inverse.Allocate(PaletteOperation_Inverse15);
    std::memset(inverse.GetData(), 0, 32768);
    inverse.GetData()[0x7FFF] = 255;

    CFrame frame;
    frame.Initialize(12, 8, 8);
    CColor white;
    white.SetFromIndex(255);
    frame.LineFloat(3.7f, 4.2f, 9.9f, 4.8f, white, 1.0f);
    // Drawn as from (3, 4) to (9, 4): row 4 at full weight, nothing else.
    for (unsigned int y = 0; y < 8; ++y)
        for (unsigned int x = 0; x < 12; ++x)
            EXPECT_EQ(RawAt(frame, x, y), (y == 4 && x >= 3 && x <= 9) ? 255u : 0u) << x << "," << y;
}
