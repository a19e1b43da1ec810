// Colours: packed forms, palette indexes, equality and modulation.
#include <gtest/gtest.h>

#include <cstring>

#include "blit/Blit.h"
#include "image/FrameInterface.h"
#include "image/PixelTypes.h"

namespace {

// Installs a game palette of greys (entry i = (i, i, i)) with a few marked entries, and takes
// the global palettes back afterwards.
class GamePaletteTest : public testing::Test {
protected:
    void SetUp() override
    {
        CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
        CPalette* game = CBlitType::GetGamePalette();
        // The entries are then all written by hand, so the tests do not depend on the colours in
        // the loaded palette.
        game->Allocate(PaletteOperation_Palette);
        for (unsigned int i = 0; i < 256; ++i)
            game->SetColorIndex(i, i, i, i);
        game->SetColorIndex(9, 30, 20, 10);  // stored b, g, r = 10, 20, 30
        game->SetColorIndex(40, 255, 0, 0);
        // The inverse table caches answers for a palette, so it must be dropped when the entries
        // change; lookups fill it again on demand.
        CBlitType::InvGamePalette15.Free();
    }
    // Frees the inverse table along with the palette, so no later test finds indexes that belong
    // to these greys.
    void TearDown() override
    {
        CBlitType::GetGamePalette()->Free();
        CBlitType::InvGamePalette15.Free();
    }
};

// Copies raw memory in address order, which lets a test check the byte layout and not just the
// packed value.
std::vector<unsigned char> Bytes(const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return std::vector<unsigned char>(b, b + n);
}

}  // namespace

TEST(Color, ConstructorSetsEveryPackedForm)
{
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
    CColor c(255, 0, 0, 128);
    // Blue lies first in memory and alpha last, which read as a little-endian number is
    // 0x80FF0000.
    EXPECT_EQ(Bytes(&c.m_Color32, 4), (std::vector<unsigned char>{0, 0, 255, 128}));
    EXPECT_EQ(Bytes(&c.m_Color24, 3), (std::vector<unsigned char>{0, 0, 255}));
    EXPECT_EQ(c.GetColor16(), 0xF800u);
    EXPECT_EQ(c.GetColor32(), 0x80FF0000u);
    EXPECT_EQ(c.GetColor24(), 0xFF0000u);
    EXPECT_FALSE(c.IsIndexValid());
    EXPECT_EQ(c.GetFlags(), CColor::kFastIndexLookup);

    // The first member is the packed 32-bit tint renderers read.
    uint32_t first = 0;
    std::memcpy(&first, &c, 4);
    EXPECT_EQ(first, 0x80FF0000u);

    CColor accurate;
    // SetAccurate leaves the fast lookup flag clear, which sends index calculation to the exact
    // search.
    accurate.SetAccurate(1, 2, 3, 4);
    EXPECT_EQ(accurate.GetFlags(), 0u);
    EXPECT_EQ(accurate.GetColor32(), 0x04010203u);
}

TEST(Color, SharedConstantsAreReadyAtCompileTime)
{
    // These are checked while compiling, so a constant that stops being constexpr breaks the build
    // instead of failing a test.
    static_assert(CFrameInterface::WHITE.GetColor32() == 0xFFFFFFFFu);
    static_assert(CFrameInterface::WHITE.GetColor16() == 0xFFFFu);
    static_assert(CFrameInterface::BLACK.GetColor32() == 0xFF000000u);
    static_assert(CFrameInterface::BLACK.GetColor16() == 0u);
    static_assert(CFrameInterface::NOTHING.GetColor32() == 0u);
    // Packing by shifts and by the rounding tables agree on white and black.
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
    EXPECT_EQ(CColor(255, 255, 255, 255).GetColor16(), CFrameInterface::WHITE.GetColor16());
    EXPECT_EQ(CColor(0, 0, 0, 255).GetColor16(), CFrameInterface::BLACK.GetColor16());
}

TEST(Color, ZeroIsOpaqueBlackAndKeepsFlags)
{
    CColor c(10, 20, 30, 40);
    // A non-zero index is planted so that the check below can see Zero clear it.
    c.m_Index = 7;
    c.Zero();
    EXPECT_EQ(c.GetColor32(), 0xFF000000u);
    EXPECT_EQ(c.GetColor24(), 0u);
    EXPECT_EQ(c.GetColor16(), 0u);
    EXPECT_EQ(c.m_Index, 0u);
    EXPECT_EQ(c.GetFlags(), CColor::kFastIndexLookup);
}

TEST(Color, FromSixteenBitsExpandsChannels)
{
    struct Case {
        unsigned int v, r, g, b;
    } cases[] = {{0xF800, 255, 0, 0}, {0x07E0, 0, 255, 0}, {0x001F, 0, 0, 255}, {0x0821, 8, 4, 8}, {0, 0, 0, 0}};
    for (const Case& k : cases) {
        CColor c;
        // Full channels must reach 255, not 248 or 252. The value 0x0821 has the lowest bit of
        // each channel set: one step is 8 for the 5-bit red and blue, and 4 for the 6-bit green.
        c.SetFrom16Bit(k.v);
        EXPECT_EQ(c.GetRed(), k.r) << k.v;
        EXPECT_EQ(c.GetGreen(), k.g) << k.v;
        EXPECT_EQ(c.GetBlue(), k.b) << k.v;
        EXPECT_EQ(c.GetAlpha(), 255u);
        EXPECT_EQ(c.GetFlags(), CColor::kFastIndexLookup);
    }
}

TEST(Color, EqualityIgnoresAlpha)
{
    struct Case {
        CColor a, b;
        bool equal;
    } cases[] = {
        {CColor(1, 2, 3, 4), CColor(1, 2, 3, 250), true},
        {CColor(1, 2, 3, 4), CColor(1, 2, 4, 4), false},
        {CColor(1, 2, 3, 4), CColor(1, 9, 3, 4), false},
        {CColor(1, 2, 3, 4), CColor(0, 2, 3, 4), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Color, ModulationScalesEveryChannelIncludingAlpha)
{
    CColor c(200, 100, 50, 255);
    // The flag is set by hand so that the last check shows multiplication dropping a stale palette
    // index.
    c.m_Flags |= CColor::kIndexValid;
    // Each channel is a * b / 255: 200 * 128 / 255 is 100, and 100 * 255 / 255 stays 100. Dividing
    // by 256 would give 99 for green and 127 for alpha.
    c *= CColor(128, 255, 0, 128);
    EXPECT_EQ(c.GetRed(), 100u);
    EXPECT_EQ(c.GetGreen(), 100u);
    EXPECT_EQ(c.GetBlue(), 0u);
    EXPECT_EQ(c.GetAlpha(), 128u);
    EXPECT_EQ(c.GetColor24(), 0x646400u);
    EXPECT_FALSE(c.IsIndexValid());
}

TEST_F(GamePaletteTest, FromIndexReadsTheGamePaletteAndKeepsTheIndex)
{
    CColor c;
    // The index is stored and marked valid, so GetColor8 returns 9 without a search.
    c.SetFromIndex(9);
    EXPECT_EQ(c.GetRed(), 30u);
    EXPECT_EQ(c.GetGreen(), 20u);
    EXPECT_EQ(c.GetBlue(), 10u);
    EXPECT_EQ(c.GetAlpha(), 255u);
    EXPECT_TRUE(c.IsIndexValid());
    EXPECT_EQ(c.GetColor8(), 9u);

    // Changed afterwards: the index is computed again on the next 8-bit draw.
    c.SetFast(255, 0, 0, 255);
    EXPECT_FALSE(c.IsIndexValid());
    // Pure red was planted at entry 40. GetColor8 works the index out and marks it valid again.
    EXPECT_EQ(c.GetColor8(), 40u);
    EXPECT_TRUE(c.IsIndexValid());
}

TEST_F(GamePaletteTest, IndexComesFromExactSearchOrInverseTable)
{
    // Exact search over indexes 1 to 255: the grey 100 is entry 100.
    CColor accurate;
    accurate.SetAccurate(100, 100, 100, 255);
    EXPECT_EQ(accurate.CalculateColor8(), 100u);
    // The exact search does not touch the inverse table, which SetUp left empty.
    EXPECT_EQ(CBlitType::InvGamePalette15.GetData(), nullptr);

    // Fast lookup goes through the 15-bit inverse table, filled on demand from the palette:
    // the colour's 15-bit cell holds a grey near 100.
    CColor fast(100, 100, 100, 255);
    unsigned int index = fast.CalculateColor8();
    // The table keeps 5 bits per channel, so about 8 neighbouring levels share a cell and the
    // answer may be a few greys off.
    EXPECT_NEAR(int(index), 100, 4);
    ASSERT_NE(CBlitType::InvGamePalette15.GetData(), nullptr);
    EXPECT_EQ(CBlitType::InvGamePalette15.GetOperation(), PaletteOperation_Inverse15OnDemand);
    // The answer is stored in the colour's own cell.
    EXPECT_EQ(CBlitType::InvGamePalette15.GetData()[CBlitType::RGBTo15Bit(100, 100, 100)], index);

    // Black searches from index 1: index 0 is never chosen.
    CColor black;
    black.SetAccurate(0, 0, 0, 255);
    // Entry 0 is an exact match for black, yet the nearest grey from entry 1 on, (1, 1, 1), is
    // returned.
    EXPECT_EQ(black.CalculateColor8(), 1u);
}

TEST(Color, WithoutGamePaletteTheIndexIsZero)
{
    // This test does not use the palette fixture, so it clears both palettes itself. Index 0 then
    // counts as valid, and no inverse table is built.
    CBlitType::GetGamePalette()->Free();
    CBlitType::InvGamePalette15.Free();
    CColor c(200, 10, 10, 255);
    EXPECT_EQ(c.CalculateColor8(), 0u);
    EXPECT_TRUE(c.IsIndexValid());
    EXPECT_EQ(CBlitType::InvGamePalette15.GetData(), nullptr);
}
