// Error diffusion: where carried error goes, the limit on it, and palette choices.

#include <gtest/gtest.h>

#include <vector>

#include "image/Dither.h"
#include "image/Palette.h"

namespace {
// A palette of black (index 1) and white (index 2); index 0 is black too but never chosen.
struct CBlackWhitePalette {
    CPalette m_Palette;
    CBlackWhitePalette()
    {
        m_Palette.Allocate(PaletteOperation_Palette);
        for (unsigned int i = 0; i < 256; ++i)
            m_Palette.SetColorIndex(i, 0, 0, 0);
        m_Palette.SetColorIndex(2, 255, 255, 255);
        m_Palette.SetColorIndex(3, 255, 0, 0);
    }
};
}  // namespace

// One pixel of a 3 x 3 scan carries an error; every other pixel is given its target exactly
// (so it passes nothing on). The later pixels' targets show the weights that reached them:
// 7 to the right, 3 below-left, 5 below, 1 below-right, nothing across the image's edges.
TEST(ErrorDiffusionTest, ErrorReachesOnlyTheFloydSteinbergNeighbours)
{
    struct CCase {
        unsigned int m_Source;
        int m_Weights[9];  // sixteenths of the error received, by pixel
    };
    const CCase cases[] = {
        {0, {0, 7, 0, 5, 1, 0, 0, 0, 0}},  // first of a row: no below-left (it would be pixel 2)
        {1, {0, 0, 7, 3, 5, 1, 0, 0, 0}},
        {2, {0, 0, 0, 0, 3, 5, 0, 0, 0}},  // last of a row: nothing to the right or below-right
        {4, {0, 0, 0, 0, 0, 7, 3, 5, 1}},
        {6, {0, 0, 0, 0, 0, 0, 0, 7, 0}},  // its lower neighbours lie past the last row
    };
    const float given = 0.5f;
    const float error = 0.16f;  // chosen - target; a sixteenth of it is 0.01
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Source);
        CErrorDifuseDither ditherer(3, 100.0f, nullptr, nullptr);
        for (unsigned int i = 0; i < 9; ++i) {
            float r = given, g = given, b = given;
            ditherer.AdjustForPreviousError(&r, &g, &b);
            if (i > c.m_Source) {
                EXPECT_NEAR(r, given - 0.01f * float(c.m_Weights[i]), 1e-5f) << "pixel " << i;
                EXPECT_FLOAT_EQ(r, g);
                EXPECT_FLOAT_EQ(r, b);
            }
            const float chosen = i == c.m_Source ? r + error : r;
            float nr = r, ng = g, nb = b;
            EXPECT_FALSE(ditherer.CalculateNewError(chosen, chosen, chosen, &nr, &ng, &nb));
        }
    }
}

TEST(ErrorDiffusionTest, ColoursOfThePaletteAreKeptExactly)
{
    CBlackWhitePalette p;
    CErrorDifuseDither ditherer(4, 0.5f, &p.m_Palette, &p.m_Palette);
    // White, red and black in a 4 x 2 scan: no error arises, so every pixel gets its own index.
    const unsigned char pixels[8][3] = {{255, 255, 255}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255},
                                        {0, 0, 0},       {255, 0, 0}, {255, 255, 255}, {255, 0, 0}};
    const unsigned int expected[8] = {2, 3, 1, 2, 1, 3, 2, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ditherer.Dither(pixels[i][0], pixels[i][1], pixels[i][2]), expected[i]) << i;
}

// Dark grey 0.45 becomes black and passes on -0.45 / 16 per weight; the next pixel, 0.35, is
// pulled up to 0.547, nearer white. White lies more than 0.5 from its own colour, so with the
// limit it is chosen again from 0.35 (black); without a limit it turns white.
TEST(ErrorDiffusionTest, ErrorThatPullsTooFarIsDropped)
{
    CBlackWhitePalette p;
    struct CCase {
        float m_MaxError;
        unsigned int m_Second;
    };
    for (const CCase c : {CCase{0.5f, 1u}, CCase{100.0f, 2u}}) {
        CErrorDifuseDither ditherer(8, c.m_MaxError, &p.m_Palette, &p.m_Palette);
        EXPECT_EQ(ditherer.Dither(0.45f, 0.45f, 0.45f), 1u);
        EXPECT_EQ(ditherer.Dither(0.35f, 0.35f, 0.35f), c.m_Second) << c.m_MaxError;
    }
}

TEST(ErrorDiffusionTest, MidGreyAlternatesSoTheMeanIsKept)
{
    CBlackWhitePalette p;
    const unsigned int width = 16, height = 16;
    CErrorDifuseDither ditherer(width, 100.0f, &p.m_Palette, &p.m_Palette);
    unsigned int white = 0;
    for (unsigned int i = 0; i < width * height; ++i) {
        const unsigned int index = ditherer.Dither(0.5f, 0.5f, 0.5f);
        ASSERT_TRUE(index == 1 || index == 2);
        white += index == 2;
    }
    EXPECT_NEAR(double(white) / (width * height), 0.5, 0.05);
}
