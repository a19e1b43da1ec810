// 32-bit frames with their own alpha drawn with "Transparent Mask" onto 16-bit frames, against the
// same blit onto 32- and 24-bit frames holding the destination's colours: a 565 target shows what
// the deeper targets show, rounded to 5 and 6 bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BlitReference.h"
#include "BlitTablesScope.h"
#include "blit/BlitTrans.h"
#include "image/Frame.h"

using namespace BlitRef;

namespace {

struct CCase {
    const char* m_Name;
    unsigned int m_Dest;  // 565
    uint8_t m_B, m_G, m_R, m_A;
};

// One row of the source pixels drawn over one row of the destination values at each depth; the
// deeper results come back packed to 565 with the rounding tables.
struct CRowResults {
    std::vector<unsigned int> m_16, m_24, m_32;
};

CRowResults DrawRow(const std::vector<unsigned int>& dest, const std::vector<Pixel32>& source)
{
    const unsigned int width = unsigned(source.size());
    CFrame from;
    from.Initialize(width, 1, 32);
    std::memcpy(from.GetBuffer(), source.data(), source.size() * sizeof(Pixel32));
    CRowResults results;
    for (unsigned int depth : {16u, 24u, 32u}) {
        CFrame to;
        to.Initialize(width, 1, depth);
        unsigned char* row = to.GetBuffer();
        for (unsigned int x = 0; x < width; ++x) {
            const CRGB e = From565(dest[x]);
            const uint8_t expanded[4] = {uint8_t(e.b), uint8_t(e.g), uint8_t(e.r), 255};
            if (depth == 16)
                Store16(row + 2 * x, dest[x]);
            else
                std::memcpy(row + x * (depth / 8), expanded, depth / 8);
        }
        CRect rect(0, 0, long(width), 1);
        to.BlitFast(&from, &rect, &rect, &BlitTrans);
        std::vector<unsigned int>& out = depth == 16 ? results.m_16 : depth == 24 ? results.m_24 : results.m_32;
        for (unsigned int x = 0; x < width; ++x) {
            const unsigned char* p = row + x * (depth / 8);
            out.push_back(depth == 16 ? Load16(p) : CBlitType::RGBTo16Bit(p[2], p[1], p[0]));
        }
    }
    return results;
}

}  // namespace

// Opaque pixels (and those within three levels of it, which the deeper targets copy too) give
// the source colour itself, whatever lies beneath: near a step's edge, a blend that kept a
// level or two of a dithered picture below would round it into a whole step, and the picture
// would show through the frame. Transparent pixels leave the destination. Each case fills a row
// of 17 pixels, so the eight-pixel groups and the pixels after them are both drawn; then all
// cases side by side, so the groups mix them.
TEST(BlitAlphaOnto565, OpaqueAndTransparentPixelsMatchTheThirtyTwoBitResult)
{
    CBlitTablesScope tables(CBlitTablesScope::kTablesOnly);
    BlitTrans.SetOpacity(1.0f);
    const CCase kCases[] = {
        {"red just below a step over a dithered step above", 0x1085, 42, 16, 11, 255},
        {"green just below a step over a step above", 0x00A0, 0, 13, 0, 255},
        {"blue just below a step over a brighter blue", 0x0007, 11, 0, 0, 255},
        {"black over white", 0xFFFF, 0, 0, 0, 255},
        {"white over black", 0x0000, 255, 255, 255, 255},
        {"a dark grey at alpha 254 over white", 0xFFFF, 12, 12, 12, 254},
        {"a dark grey at alpha 253 over white", 0xFFFF, 12, 12, 12, 253},
        {"a colour at alpha 0", 0x1234, 200, 100, 50, 0},
    };
    std::vector<unsigned int> allDest;
    std::vector<Pixel32> allSource;
    for (const CCase& c : kCases) {
        SCOPED_TRACE(c.m_Name);
        const Pixel32 pixel{c.m_B, c.m_G, c.m_R, c.m_A};
        const CRowResults row = DrawRow(std::vector<unsigned int>(17, c.m_Dest), std::vector<Pixel32>(17, pixel));
        for (unsigned int x = 0; x < 17; ++x) {
            EXPECT_EQ(row.m_16[x], row.m_32[x]) << "pixel " << x;
            EXPECT_EQ(row.m_16[x], c.m_A ? CBlitType::RGBTo16Bit(c.m_R, c.m_G, c.m_B) : c.m_Dest) << "pixel " << x;
        }
        allDest.push_back(c.m_Dest);
        allSource.push_back(pixel);
    }
    for (int repeat = 0; repeat < 2; ++repeat) {
        allDest.insert(allDest.end(), allDest.begin(), allDest.begin() + 8);
        allSource.insert(allSource.end(), allSource.begin(), allSource.begin() + 8);
    }
    const CRowResults mixed = DrawRow(allDest, allSource);
    EXPECT_EQ(mixed.m_16, mixed.m_32);
}

// At every alpha a 565 target gets the 24-bit target's result rounded: the same blend below the
// opaque levels, the same copy from them up. Rows of 16 pixels through the eight-pixel groups,
// over destinations above, below and equal to the sources.
TEST(BlitAlphaOnto565, EveryAlphaMatchesTheTwentyFourBitResultRounded)
{
    CBlitTablesScope tables(CBlitTablesScope::kTablesOnly);
    BlitTrans.SetOpacity(1.0f);
    const unsigned int kDests[] = {0x0000, 0xFFFF, 0x1085, 0x8410, 0x4A69, 0xF81F};
    const Pixel32 kColours[] = {{42, 16, 11, 0}, {0, 13, 0, 0}, {255, 255, 255, 0}, {128, 64, 200, 0}, {0, 0, 0, 0}};
    for (unsigned int alpha = 0; alpha < 256; ++alpha) {
        std::vector<unsigned int> dest;
        std::vector<Pixel32> source;
        for (unsigned int i = 0; i < 16; ++i) {
            dest.push_back(kDests[i % 6]);
            Pixel32 p = kColours[(i + i / 6) % 5];
            p.a = uint8_t(alpha);
            source.push_back(p);
        }
        const CRowResults row = DrawRow(dest, source);
        ASSERT_EQ(row.m_16, row.m_24) << "alpha " << alpha;
    }
}
