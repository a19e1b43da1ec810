// The colour quantiser: exact palettes for small histograms, limits and properties for larger ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "image/ColorHistogram.h"
#include "image/Palette.h"
#include "image/Quantize.h"

namespace {
// An exact colour with one value per channel. Equality lets whole palettes be compared in order,
// and the ordering by red, green, then blue lets colours go into a std::set where order does not
// matter.
struct CRgb {
    unsigned int r, g, b;
    bool operator==(const CRgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator<(const CRgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

// A colour and how many samples of it go into the histogram; the count is its weight in the means
// and in the choice of cuts.
struct CCount {
    CRgb m_Color;
    unsigned int m_Count;
};

// Runs the quantiser and returns its palette in the order made. It checks on the way that the call
// returns 0, that the count is within the limit and that the byte after the last colour is
// untouched.
std::vector<CRgb> Quantize(CColorHistogram& histogram, unsigned int maxColors)
{
    // There is room for one colour more than allowed, and 0xEE everywhere, so the check byte
    // exists even when all maxColors entries are used.
    std::vector<unsigned char> out(3 * size_t(maxColors) + 3, 0xEE);
    // An unlikely start value shows up if the quantiser leaves the count unset, for example with
    // an empty histogram.
    unsigned int count = 12345;
    EXPECT_EQ(quantize(&histogram, maxColors, out.data(), &count), 0);
    EXPECT_LE(count, maxColors);
    std::vector<CRgb> colors;
    // The second bound keeps the loop inside the buffer if the count is too large, since EXPECT_LE
    // reports but does not stop. Each entry is stored blue, green, red, so red is read from byte
    // 2.
    for (unsigned int i = 0; i < count && i <= maxColors; ++i)
        colors.push_back(CRgb{out[3 * i + 2], out[3 * i + 1], out[3 * i]});
    // Nothing is written past the colours made.
    EXPECT_EQ(out[3 * size_t(count)], 0xEE);
    return colors;
}
}  // namespace

TEST(QuantizeTest, SmallHistogramsGiveExactPalettes)
{
    struct CCase {
        const char* m_What;
        std::vector<CCount> m_Counts;
        unsigned int m_MaxColors;
        std::vector<CRgb> m_Expected;
    };
    // The mean works on channel values divided by 4: three samples of blue 40 and one of 0 give
    // sum 30 and n = 4, so (2 + 120) / 4 = 30. With blue 0, 8 and 16 both cuts leave the same
    // error, and taking the first gives 0 and the mean 12.
    const CCase cases[] = {
        {"one occupied cell: one colour, no split", {{{100, 40, 200}, 5}}, 16, {{100, 40, 200}}},
        {"one colour allowed: the mean (n / 2 + 4 x sum) / n",
         {{{0, 0, 0}, 1}, {{0, 0, 40}, 3}},
         1,
         {{0, 0, 30}}},
        {"two cells far apart: exactly those two, lower first",
         {{{200, 100, 252}, 2}, {{8, 16, 24}, 7}},
         2,
         {{8, 16, 24}, {200, 100, 252}}},
        {"the cut leaving the least error: blue 0 and 4 together, 252 alone",
         {{{0, 0, 0}, 1}, {{0, 0, 4}, 1}, {{0, 0, 252}, 1}},
         2,
         {{0, 0, 2}, {0, 0, 252}}},
        {"equal costs: the first cut wins (blue 0 alone, 8 and 16 together)",
         {{{0, 0, 0}, 1}, {{0, 0, 8}, 1}, {{0, 0, 16}, 1}},
         2,
         {{0, 0, 0}, {0, 0, 12}}},
        {"channels keep only their top six bits", {{{3, 130, 255}, 1}}, 4, {{0, 128, 252}}},
        {"an empty histogram gives no colour", {}, 8, {}},
        {"no colours asked for", {{{10, 10, 10}, 1}}, 0, {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_What);
        CColorHistogram histogram;
        // AddColor takes one sample at a time, so a colour's weight is built up by adding it
        // repeatedly.
        for (const CCount& count : c.m_Counts)
            for (unsigned int i = 0; i < count.m_Count; ++i)
                histogram.AddColor(count.m_Color.r, count.m_Color.g, count.m_Color.b);
        EXPECT_EQ(Quantize(histogram, c.m_MaxColors), c.m_Expected);
    }
}

TEST(QuantizeTest, NoMoreColoursThanAskedAndExactColoursKept)
{
    std::mt19937 random(1234);
    // Levels 0 to 63 times 4 give channel values whose low two bits are zero, so they pass through
    // the six-bit cells unchanged. The distribution's results may differ between standard
    // libraries even with a fixed seed, so the checks below name no particular colours.
    std::uniform_int_distribution<unsigned int> level(0, 63);

    // Many distinct colours: exactly as many as asked for, all different.
    CColorHistogram many;
    for (int i = 0; i < 2000; ++i)
        many.AddColor(4 * level(random), 4 * level(random), 4 * level(random));
    const std::vector<CRgb> sixteen = Quantize(many, 16);
    EXPECT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(std::set<CRgb>(sixteen.begin(), sixteen.end()).size(), 16u);

    // Fewer distinct colours than allowed: every one of them, exactly.
    std::set<CRgb> few;
    CColorHistogram small;
    // A draw can repeat a colour, so the loop runs until the set holds 7 different ones. A repeat
    // adds weight to the histogram but no new entry to the set.
    while (few.size() < 7) {
        const CRgb c{4 * level(random), 4 * level(random), 4 * level(random)};
        few.insert(c);
        // One to 64 samples are added, so each colour in the set is in the histogram at least
        // once.
        for (unsigned int n = 1 + level(random); n > 0; --n)
            small.AddColor(c.r, c.g, c.b);
    }
    const std::vector<CRgb> kept = Quantize(small, 32);
    EXPECT_EQ(std::set<CRgb>(kept.begin(), kept.end()), few);
    // The set comparison would hide a colour returned twice; the size check catches it.
    EXPECT_EQ(kept.size(), few.size());
}

TEST(QuantizeTest, PaletteFromHistogramFillsItsRangeOnly)
{
    CColorHistogram histogram;
    histogram.AddColor(252, 0, 0);
    histogram.AddColor(0, 252, 0);
    histogram.AddColor(0, 0, 252);
    CPalette palette;
    ASSERT_EQ(palette.GenerateFromColorHistogram(&histogram, 1, 254), 0);
    // A set is used because the order of the three colours within entries 1 to 3 is not part of
    // the check.
    std::set<CRgb> made;
    // All 256 entries are looked at: 1 to 3 hold the made colours, 255 must be white, and the rest
    // black, including 0 and the part of the range that three colours cannot fill.
    for (unsigned int i = 0; i < 256; ++i) {
        unsigned int r, g, b;
        palette.GetRGB(i, &r, &g, &b);
        if (i >= 1 && i <= 3)
            made.insert(CRgb{r, g, b});
        else if (i == 255)
            EXPECT_EQ((CRgb{r, g, b}), (CRgb{255, 255, 255}));
        else
            EXPECT_EQ((CRgb{r, g, b}), (CRgb{0, 0, 0})) << i;
    }
    EXPECT_EQ(made, (std::set<CRgb>{{252, 0, 0}, {0, 252, 0}, {0, 0, 252}}));
}
