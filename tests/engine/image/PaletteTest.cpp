// Palettes: allocation by kind, nearest colour, inverse tables, HSL, fade lookups, histogram.
#include <gtest/gtest.h>

#include <cstring>

#include "blit/Blit.h"
#include "image/ColorHistogram.h"
#include "image/Palette.h"
#include "RecordingFrame.h"

namespace {

// Entry i = grey (i, i, i).
void MakeGreys(CPalette* p)
{
    // The kind must be set first, as it gives the palette the 768 bytes, three for each of 256
    // entries, that SetColorIndex writes into.
    p->Allocate(PaletteOperation_Palette);
    for (unsigned int i = 0; i < 256; ++i)
        p->SetColorIndex(i, i, i, i);
}

}  // namespace

TEST(Palette, AllocateGivesIdentityDataOfTheKindsSize)
{
    // Kinds are given as plain numbers with the byte size expected for each. Identity means that
    // byte i holds i modulo 256, also in the tables longer than 256 bytes.
    struct Case {
        uint32_t kind, size;
    } cases[] = {{1, 768}, {2, 256}, {3, 1024}, {4, 65536}, {5, 32768}, {6, 32768}, {7, 65536}};
    for (const Case& c : cases) {
        CPalette p;
        p.Allocate(c.kind);
        ASSERT_NE(p.GetData(), nullptr);
        EXPECT_EQ(p.GetSize(), c.size);
        EXPECT_EQ(p.GetOperation(), c.kind);
        // A stride of 97 samples the long tables cheaply and, being odd, does not keep hitting the
        // same remainder modulo 256. The last byte is checked separately because the stride can
        // step over it.
        for (uint32_t i = 0; i < c.size; i += 97)
            ASSERT_EQ(p.GetData()[i], i % 256) << c.kind << " at " << i;
        EXPECT_EQ(p.GetData()[c.size - 1], (c.size - 1) % 256);
    }
}

TEST(Palette, AllocateKeepsDataOfTheSameKindAndFreesOnChange)
{
    CPalette p;
    p.Allocate(PaletteOperation_Remap);
    // A mark that differs from the identity value 3 shows whether a later Allocate kept the data
    // or filled it again.
    p.GetData()[3] = 99;
    p.Allocate(PaletteOperation_Remap);
    EXPECT_EQ(p.GetData()[3], 99);  // same kind: kept
    p.Allocate(PaletteOperation_Palette);
    EXPECT_EQ(p.GetSize(), 768u);
    EXPECT_EQ(p.GetData()[3], 3);  // new kind: fresh identity
    p.Allocate(0);
    EXPECT_EQ(p.GetData(), nullptr);
    EXPECT_EQ(p.GetOperation(), 0u);
    p.Allocate(99);  // unknown kind: empty
    EXPECT_EQ(p.GetData(), nullptr);
}

TEST(Palette, SetCopiesKindAndBytes)
{
    CPalette a, b, empty;
    MakeGreys(&a);
    // In a grey entry the three channels are equal, so an entry with three different values is
    // needed to reveal swapped channels.
    a.SetColorIndex(4, 1, 2, 3);
    b.Set(&a);
    ASSERT_EQ(b.GetOperation(), PaletteOperation_Palette);
    EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), 768), 0);
    // The copy must own its own buffer; sharing it would let a change to one palette show up in
    // the other.
    EXPECT_NE(a.GetData(), b.GetData());
    unsigned int r = 0, g = 0, bl = 0;
    b.GetRGB(4, &r, &g, &bl);
    EXPECT_EQ(r, 1u);
    EXPECT_EQ(g, 2u);
    EXPECT_EQ(bl, 3u);

    b.Set(&empty);  // nothing to copy: unchanged
    EXPECT_EQ(b.GetOperation(), PaletteOperation_Palette);
    // Setting a palette from itself must leave its data intact, which would fail if the old buffer
    // were released before being read.
    b.Set(&b);
    EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), 768), 0);

    CPalette copy(a);
    EXPECT_EQ(std::memcmp(a.GetData(), copy.GetData(), 768), 0);
}

TEST(Palette, NearestColourPrefersTheLowerIndexAndHonoursTheRange)
{
    CPalette p;
    p.Allocate(PaletteOperation_Palette);
    // Clears the identity data, whose stray colours could otherwise be nearer to the requested
    // ones than the entries set below.
    std::memset(p.GetData(), 0, 768);
    p.SetColorIndex(3, 100, 0, 0);
    p.SetColorIndex(5, 120, 0, 0);  // equally far from 110 as entry 3
    p.SetColorIndex(9, 100, 0, 0);  // exact match again, later
    p.SetColorIndex(12, 0, 200, 0);

    // The range includes first and excludes last, so [4, 9) cannot see entry 9 and settles for
    // entry 5. An empty range answers 0, which cannot be told apart from a real match at entry 0.
    struct Case {
        unsigned int r, g, b, first, last, expected;
    } cases[] = {
        {110, 0, 0, 1, 256, 3},  // tie: lower index
        {100, 0, 0, 1, 256, 3},  // exact match, first one
        {100, 0, 0, 4, 256, 9},  // range starts after 3
        {100, 0, 0, 4, 9, 5},    // last is exclusive
        {0, 190, 0, 1, 256, 12},
        {0, 0, 0, 0, 256, 0},
        {0, 0, 0, 1, 256, 1},  // black entries 1, 2 ...: the first
        {0, 0, 0, 5, 5, 0},    // empty range
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.GetColorIndex(c.r, c.g, c.b, c.first, c.last), c.expected)
            << c.r << "," << c.g << "," << c.b << " in [" << c.first << "," << c.last << ")";
}

TEST(Palette, InverseTablesLookUpByPackedColour)
{
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
    CPalette inv15, inv16, other;
    inv15.Allocate(PaletteOperation_Inverse15);
    inv16.Allocate(PaletteOperation_Inverse16);
    // The cell is marked by hand, so the lookup must compute the same packed index to find 77. No
    // palette search is involved, and the range arguments do not affect the answer.
    inv15.GetData()[CBlitType::RGBTo15Bit(200, 100, 50)] = 77;
    inv16.GetData()[CBlitType::RGBTo16Bit(200, 100, 50)] = 88;
    EXPECT_EQ(inv15.GetColorIndex(200, 100, 50, 1, 256), 77u);
    EXPECT_EQ(inv16.GetColorIndex(200, 100, 50, 1, 256), 88u);
    other.Allocate(PaletteOperation_Remap);
    // A remap table has no colours to search and is not indexed by colour, so the answer is 0, as
    // it is for a palette without data.
    EXPECT_EQ(other.GetColorIndex(200, 100, 50, 1, 256), 0u);
    CPalette empty;
    EXPECT_EQ(empty.GetColorIndex(200, 100, 50, 1, 256), 0u);
}

TEST(Palette, OnDemandInverseAsksItsParentOnceAndStoresTheAnswer)
{
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
    CPalette greys, inv;
    MakeGreys(&greys);
    inv.Allocate(PaletteOperation_Inverse15OnDemand);
    // Zero marks a cell as not computed yet. Allocate fills in identity values, which would be
    // taken for stored answers, so the table has to be cleared before use.
    std::memset(inv.GetData(), 0, inv.GetSize());
    inv.SetParent(&greys);

    const unsigned int cell = CBlitType::RGBTo15Bit(60, 60, 60);
    EXPECT_EQ(inv.GetColorIndex(60, 60, 60, 1, 256), 60u);
    EXPECT_EQ(inv.GetData()[cell], 60u);
    // The parent is searched over 1 to 254: white (255) is never an answer.
    EXPECT_EQ(inv.GetColorIndex(255, 255, 255, 1, 256), 254u);
    // The stored answer serves the next request for the same cell, even when the parent
    // changed since.
    greys.SetColorIndex(60, 255, 0, 0);
    // Searching the parent again would now give a neighbour such as 59, as entry 60 has become
    // red; getting 60 proves that the stored answer was used.
    EXPECT_EQ(inv.GetColorIndex(60, 60, 60, 1, 256), 60u);
    // Without a parent an uncomputed cell answers 0.
    CPalette orphan;
    orphan.Allocate(PaletteOperation_Inverse15OnDemand);
    std::memset(orphan.GetData(), 0, orphan.GetSize());
    EXPECT_EQ(orphan.GetColorIndex(10, 10, 10, 1, 256), 0u);
}

TEST(Palette, HslConversions)
{
    // Starting from -1, which is outside the valid results, exposes an output that was never
    // written.
    float h = -1, s = -1, l = -1;
    CPalette::RGB_to_HSL(1, 0, 0, &h, &s, &l);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 0.5f);
    float r = -1, g = -1, b = -1;
    CPalette::HSL_to_RGB(120, 1, 0.5f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0);
    EXPECT_FLOAT_EQ(g, 1);
    EXPECT_FLOAT_EQ(b, 0);

    // Hue is in degrees, saturation and lightness run from 0 to 1. For (0.2, 0.4, 0.2) the
    // lightness is (0.4 + 0.2) / 2 = 0.3 and the saturation 0.2 / 0.6 = 1/3. Grey has no hue and
    // reports 0. Each result is then converted back to the starting colour.
    struct Case {
        float r, g, b, h, s, l;
    } cases[] = {
        {0, 0, 1, 240, 1, 0.5f},        {0.5f, 0.5f, 0.5f, 0, 0, 0.5f}, {1, 0, 1, 300, 1, 0.5f},
        {0.2f, 0.4f, 0.2f, 120, 1.0f / 3.0f, 0.3f}, {1, 1, 0.5f, 60, 1, 0.75f},
    };
    for (const Case& c : cases) {
        CPalette::RGB_to_HSL(c.r, c.g, c.b, &h, &s, &l);
        EXPECT_NEAR(h, c.h, 1e-4) << c.r << "," << c.g << "," << c.b;
        EXPECT_NEAR(s, c.s, 1e-5);
        EXPECT_NEAR(l, c.l, 1e-6);
        CPalette::HSL_to_RGB(h, s, l, &r, &g, &b);
        EXPECT_NEAR(r, c.r, 1e-5);
        EXPECT_NEAR(g, c.g, 1e-5);
        EXPECT_NEAR(b, c.b, 1e-5);
    }
}

TEST(Palette, FullLightnessIsWhiteAndNoLightnessBlackAtEveryHueAndSaturation)
{
    // The colour picker's field: 256 hues by 128 saturations, both ends of the lightness scale.
    for (float l : {0.0f, 1.0f})
        for (int row = 0; row < 128; ++row)
            for (int column : {0, 1, 42, 85, 128, 170, 213, 255}) {
                // Column 255 gives a full 360 degrees, so the upper end of the hue scale is
                // covered as well as 0.
                const float h = float(column) / 255.0f * 360.0f;
                const float s = float(row) / 127.0f;
                float r = -1, g = -1, b = -1;
                CPalette::HSL_to_RGB(h, s, l, &r, &g, &b);
                // Compared exactly, since a channel just below 1, such as 0.9999, would become 254
                // instead of 255 if truncated to a byte.
                ASSERT_TRUE(r == l && g == l && b == l)
                    << "l " << l << " s " << s << " h " << h << ": " << r << "," << g << "," << b;
            }
}

TEST(Palette, FadeLookupScalesLightnessWithinItsRange)
{
    CPalette greys, fade;
    MakeGreys(&greys);
    // Level 128 leaves lightness as it is, so each grey finds itself; 64 below halves it.
    fade.InitializeFadeLookup(&greys, 128, 0, 0, 0, 256, 0, 256, nullptr);
    ASSERT_EQ(fade.GetOperation(), PaletteOperation_Remap);
    for (unsigned int i = 0; i < 256; ++i)
        ASSERT_EQ(fade.GetData()[i], i);

    fade.InitializeFadeLookup(&greys, 64, 0, 0, 10, 250, 0, 256, nullptr);
    for (unsigned int i = 0; i < 256; ++i) {
        if (i < 10 || i >= 250)
            EXPECT_EQ(fade.GetData()[i], i) << i;  // outside the range: itself
        else
            EXPECT_NEAR(int(fade.GetData()[i]), int(i) / 2, 1) << i;
    }

    // The search may use another palette and range: only the odd greys are candidates here.
    CPalette odd;
    MakeGreys(&odd);
    // The even entries become magenta, far from every grey, so the halved 200 has to settle on 99
    // or 101 instead of 100.
    for (unsigned int i = 0; i < 256; i += 2)
        odd.SetColorIndex(i, 255, 0, 255);
    fade.InitializeFadeLookup(&greys, 64, 0, 0, 0, 256, 1, 255, &odd);
    EXPECT_EQ(fade.GetData()[200] % 2, 1);
    EXPECT_NEAR(int(fade.GetData()[200]), 100, 1);

    // The source may be the palette itself.
    CPalette self;
    MakeGreys(&self);
    // Source and destination are the same object here: its colours must be read before the remap
    // table replaces them.
    self.InitializeFadeLookup(&self, 64, 0, 0, 0, 256, 0, 256, nullptr);
    EXPECT_EQ(self.GetOperation(), PaletteOperation_Remap);
    EXPECT_NEAR(int(self.GetData()[200]), 100, 1);
}

TEST(Palette, HistogramPaletteKeepsWhiteAt255AndBlackOutsideItsEntries)
{
    CColorHistogram histogram;
    histogram.AddColor(200, 10, 10);
    CPalette p;
    MakeGreys(&p);
    // Entries 16 to 47 are the 32 filled from the histogram. The palette held greys before, so
    // black elsewhere shows that the old entries were cleared.
    p.GenerateFromColorHistogram(&histogram, 16, 32);
    ASSERT_EQ(p.GetOperation(), PaletteOperation_Palette);
    for (unsigned int i = 0; i < 255; ++i) {
        if (i >= 16 && i < 48)
            continue;
        // Starting at 1 makes the zero sum fail if GetRGB writes nothing.
        unsigned int r = 1, g = 1, b = 1;
        p.GetRGB(i, &r, &g, &b);
        EXPECT_EQ(r + g + b, 0u) << i;
    }
    unsigned int r = 0, g = 0, b = 0;
    p.GetRGB(255, &r, &g, &b);
    // The bitwise and is 255 only when all three channels are 255.
    EXPECT_EQ(r & g & b, 255u);
}

TEST(ColorHistogram, CountsTwentyFourBitPixelsIntoSixBitCells)
{
    // Each channel drops its two low bits, and red counts in steps of 1, green of 64 and blue of
    // 4096. A value of 4 is therefore the first to leave cell 0 of its channel.
    EXPECT_EQ(CColorHistogram::GetCellIndex(0, 0, 0), 0u);
    EXPECT_EQ(CColorHistogram::GetCellIndex(4, 0, 0), 1u);
    EXPECT_EQ(CColorHistogram::GetCellIndex(0, 4, 0), 64u);
    EXPECT_EQ(CColorHistogram::GetCellIndex(0, 0, 4), 4096u);
    EXPECT_EQ(CColorHistogram::GetCellIndex(255, 255, 255), 64u * 64u * 64u - 1u);

    CRecordingFrame frame(3, 2, 24);
    const unsigned char pixels[18] = {
        10, 20, 30, 11, 21, 31, 0, 0, 0,     // B, G, R: two in one cell, one black
        255, 0, 0, 0, 0, 255, 10, 20, 30,
    };
    std::memcpy(frame.GetBuffer(), pixels, sizeof pixels);
    CColorHistogram histogram;
    histogram.Add(&frame);
    // Red 30 and 31, green 20 and 21, blue 10 and 11 reduce to 7, 5 and 2, so the first two pixels
    // share a cell; the last pixel repeats the first and makes it three.
    EXPECT_EQ(histogram.GetCount(30, 20, 10), 3u);
    EXPECT_EQ(histogram.GetCount(0, 0, 0), 1u);
    EXPECT_EQ(histogram.GetCount(0, 0, 255), 1u);
    EXPECT_EQ(histogram.GetCount(255, 0, 0), 1u);
    uint64_t total = 0;
    for (unsigned int i = 0; i < CColorHistogram::kNumCells; ++i)
        total += histogram.GetCounts()[i];
    // The sum over all cells equals the 3 x 2 pixels, so none was dropped or counted twice.
    EXPECT_EQ(total, 6u);

    // Frames of another depth add nothing.
    CRecordingFrame deep(2, 2, 32);
    std::memset(deep.GetBuffer(), 0x55, 16);
    histogram.Add(&deep);
    EXPECT_EQ(histogram.GetCount(0x55, 0x55, 0x55), 0u);
}
