// The strips that take several pixels per step against their one-pixel form: random rows from a
// fixed seed at every length up to a few groups and beyond, at every byte offset the pixel
// types allow, with guard bytes around the destination row, at every level the strip handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "blit/BlitNormalWithGammaCorrection.h"
#include "blit/BlitTemplate16BitSource.h"
#include "blit/BlitTemplate32BitSource.h"
#include "blit/BlitTrans.h"
#include "BlitTablesScope.h"

namespace {

const unsigned char kGuard = 0xA5;
const unsigned int kGuardBytes = 32;

// A destination row with guard bytes before and after it, at a chosen byte offset.
struct CGuardedRow {
    std::vector<unsigned char> m_Bytes;
    unsigned int m_Offset = 0, m_Size = 0;

    CGuardedRow(unsigned int offset, unsigned int size) : m_Offset(kGuardBytes + offset), m_Size(size)
    {
        m_Bytes.assign(size_t(m_Offset) + size + kGuardBytes, kGuard);
    }
    unsigned char* Row() { return m_Bytes.data() + m_Offset; }
    bool GuardsIntact() const
    {
        for (size_t i = 0; i < m_Bytes.size(); ++i)
            if ((i < m_Offset || i >= size_t(m_Offset) + m_Size) && m_Bytes[i] != kGuard)
                return false;
        return true;
    }
};

std::string Where(unsigned int length, unsigned int sourceOffset, unsigned int destOffset, unsigned int level)
{
    return "length " + std::to_string(length) + ", source offset " + std::to_string(sourceOffset) +
           ", destination offset " + std::to_string(destOffset) + ", level " + std::to_string(level);
}

// Lengths: every one through five groups of eight, then a few long rows that end at every
// remainder.
std::vector<unsigned int> Lengths()
{
    std::vector<unsigned int> lengths;
    for (unsigned int n = 0; n <= 41; ++n)
        lengths.push_back(n);
    for (unsigned int n : {64u, 127u, 250u, 803u})
        lengths.push_back(n);
    return lengths;
}

// 32-bit source pixels whose alphas come in stretches of one kind (nearly transparent, opaque,
// nearly opaque, any, or the thresholds), so that whole groups are skipped, copied or blended
// and every group boundary meets every mix.
void FillAlphaPixels(unsigned char* p, unsigned int count, std::mt19937& rng)
{
    static const unsigned char s_Edges[] = {0, 1, 3, 4, 5, 7, 8, 127, 128, 247, 248, 249, 250, 251, 252, 254, 255};
    unsigned int stretch = 0, kind = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (stretch == 0) {
            stretch = 1 + rng() % 19;
            kind = rng() % 5;
        }
        --stretch;
        const uint32_t colour = rng();
        unsigned char a = 0;
        switch (kind) {
        case 0: a = uint8_t(rng() % 4); break;
        case 1: a = 255; break;
        case 2: a = uint8_t(251 + rng() % 5); break;
        case 3: a = uint8_t(rng()); break;
        default: a = s_Edges[rng() % sizeof(s_Edges)]; break;
        }
        p[4 * size_t(i)] = uint8_t(colour);
        p[4 * size_t(i) + 1] = uint8_t(colour >> 8);
        p[4 * size_t(i) + 2] = uint8_t(colour >> 16);
        p[4 * size_t(i) + 3] = a;
    }
}

// Restores the alpha-multiply row pointer the translucent strips read.
class CAlphaRowScope {
public:
    CAlphaRowScope() : m_Saved(CBlitType::pCurAlphaMullTable) {}
    ~CAlphaRowScope() { CBlitType::pCurAlphaMullTable = m_Saved; }

private:
    const unsigned int* m_Saved;
};

TEST(BlitFastPaths, ThirtyTwoToSixteenMatchesOnePixelAtATime)
{
    std::mt19937 rng(4101);
    for (unsigned int length : Lengths())
        for (unsigned int sourceOffset = 0; sourceOffset < 16; ++sourceOffset)
            for (unsigned int destOffset = 0; destOffset < 16; destOffset += 2) {
                std::vector<unsigned char> source(4 * size_t(length) + sourceOffset + 1);
                for (unsigned char& b : source)
                    b = uint8_t(rng());
                const unsigned char* s = source.data() + sourceOffset;
                CGuardedRow fast(destOffset, 2 * length), plain(destOffset, 2 * length);
                CNoBlend32To16Strip::DoStrip(reinterpret_cast<unsigned short*>(fast.Row()),
                                             reinterpret_cast<const Pixel32*>(s), length, nullptr, 0, 0);
                BlitPack32To565Pixels(reinterpret_cast<unsigned short*>(plain.Row()), s, length);
                ASSERT_EQ(fast.m_Bytes, plain.m_Bytes) << Where(length, sourceOffset, destOffset, 0);
                ASSERT_TRUE(fast.GuardsIntact()) << Where(length, sourceOffset, destOffset, 0);
            }
}

TEST(BlitFastPaths, ThirtyTwoToSixteenKeepsTheTopBitsOfEveryChannel)
{
    // One channel at a time at its extremes, eight of each so the grouped path sees them.
    struct CCase {
        uint32_t m_Pixel;
        unsigned int m_Expected;
    };
    const CCase cases[] = {
        {0xFFFFFFFFu, 0xFFFF}, {0x00000000u, 0x0000}, {0xFF000000u, 0x0000}, {0x00FF0000u, 0xF800},
        {0x0000FF00u, 0x07E0}, {0x000000FFu, 0x001F}, {0x00070307u, 0x0000}, {0x00080408u, 0x0821},
        {0x12345678u, 0x32AF},
    };
    for (const CCase& c : cases) {
        std::vector<unsigned char> source(4 * 9);
        for (unsigned int i = 0; i < 9; ++i)
            BlitStore32(source.data() + 4 * i, c.m_Pixel);
        unsigned short dest[9] = {};
        CNoBlend32To16Strip::DoStrip(dest, reinterpret_cast<const Pixel32*>(source.data()), 9, nullptr, 0, 0);
        for (unsigned int i = 0; i < 9; ++i)
            EXPECT_EQ(dest[i], c.m_Expected) << std::hex << c.m_Pixel << " pixel " << i;
    }
}

TEST(BlitFastPaths, HalfAlphaThirtyTwoOverThirtyTwoMatchesOnePixelAtATime)
{
    CAlphaRowScope restore;
    std::mt19937 rng(4104);
    unsigned int row[256] = {};
    // Level 256 stands for the full-opacity strip; 0..255 for the opacity-scaled one, whose
    // only input from the row is its entry 255, the level itself.
    for (unsigned int level = 0; level <= 256; ++level) {
        const bool full = level == 256;
        row[255] = level;
        CBlitType::pCurAlphaMullTable = row;
        // Every length and offset at full opacity and at a few levels; a sample of them at the rest.
        const bool everyCase = full || level % 64 == 0 || level == 255;
        for (unsigned int length : Lengths()) {
            if (!everyCase && rng() % 4 != 0)
                continue;
            for (unsigned int sourceOffset = 0; sourceOffset < 16; sourceOffset += everyCase ? 1 : 5)
                for (unsigned int destOffset = 0; destOffset < 16; destOffset += everyCase ? 3 : 7) {
                    std::vector<unsigned char> source(4 * size_t(length) + sourceOffset);
                    FillAlphaPixels(source.data() + sourceOffset, length, rng);
                    const unsigned char* s = source.data() + sourceOffset;
                    CGuardedRow fast(destOffset, 4 * length), plain(destOffset, 4 * length);
                    for (unsigned int i = 0; i < 4 * length; ++i)
                        fast.Row()[i] = plain.Row()[i] = uint8_t(rng());
                    if (full) {
                        C32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(fast.Row()),
                                                 reinterpret_cast<const Pixel32*>(s), length, nullptr, 0, 0);
                        BlitBlendHalfAlpha32To32Pixels<false>(plain.Row(), s, length, 0);
                    } else {
                        CSingleAlpha32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(fast.Row()),
                                                            reinterpret_cast<const Pixel32*>(s), length, nullptr, 0,
                                                            0);
                        BlitBlendHalfAlpha32To32Pixels<true>(plain.Row(), s, length, level);
                    }
                    ASSERT_EQ(fast.m_Bytes, plain.m_Bytes) << Where(length, sourceOffset, destOffset, level);
                    ASSERT_TRUE(fast.GuardsIntact()) << Where(length, sourceOffset, destOffset, level);
                }
        }
    }
}

TEST(BlitFastPaths, HalfAlphaBlendTakesEveryWeightAndByteValue)
{
    // Every alpha against destination bytes spread over 0..255 and source bytes at both ends and
    // between, so every byte's move floor((s - d) * h / 128) is met rising and falling.
    std::vector<unsigned char> source(4 * 256 * 8), fast(4 * 256 * 8), plain(4 * 256 * 8);
    const unsigned char sourceBytes[] = {0, 255, 1, 254, 128, 77};
    for (unsigned char sb : sourceBytes) {
        for (unsigned int a = 0; a < 256; ++a)
            for (unsigned int k = 0; k < 8; ++k) {
                unsigned char* s = source.data() + 4 * (a * 8 + k);
                unsigned char* d = fast.data() + 4 * (a * 8 + k);
                s[0] = sb;
                s[1] = uint8_t(255 - sb);
                s[2] = uint8_t(sb ^ k);
                s[3] = uint8_t(a);
                for (unsigned int c = 0; c < 4; ++c)
                    d[c] = uint8_t((a + 37 * k + 91 * c) & 255);
            }
        plain = fast;
        C32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(fast.data()),
                                 reinterpret_cast<const Pixel32*>(source.data()), 256 * 8, nullptr, 0, 0);
        BlitBlendHalfAlpha32To32Pixels<false>(plain.data(), source.data(), 256 * 8, 0);
        ASSERT_EQ(fast, plain) << "source byte " << int(sb);
    }
}

// Both gamma strips into 32 bits, against the channel tables, for every amount.
TEST(BlitFastPaths, GammaSixteenToThirtyTwoMatchesTheTablesAtEveryAmount)
{
    const long savedBright = BlitNormalWithIncreasedGammaCorrection.GetGammaCorrection();
    const long savedDark = BlitNormalWithDecreasedGammaCorrection.GetGammaCorrection();
    std::mt19937 rng(4109);
    // Every 565 value once, in a random order, so every field meets every amount.
    std::vector<unsigned short> all(65536);
    for (unsigned int i = 0; i < 65536; ++i)
        all[i] = static_cast<unsigned short>(i);
    std::shuffle(all.begin(), all.end(), rng);

    for (long amount = 0; amount <= 255; ++amount)
        for (bool brighten : {true, false}) {
            if (brighten)
                BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(amount);
            else
                BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(amount);
            auto strip = [brighten](Pixel32* d, const unsigned short* s, unsigned int n) {
                if (brighten)
                    CIncreasedGammaCorrectionStrip16To32::DoStrip(d, s, n, nullptr, 0, 0);
                else
                    CCopyOpaqueDecreasedGammaStrip16To32::DoStrip(d, s, n, nullptr, 0, 0);
            };
            // The whole range at one offset (plus one), then short rows at every offset.
            const unsigned int n = amount % 17 == 0 ? 65536u : 4099u;
            const unsigned int offset = unsigned(amount) % 16;
            CGuardedRow fast(offset, 4 * n), plain(offset, 4 * n);
            for (unsigned int i = 0; i < 4 * n; ++i)
                fast.Row()[i] = plain.Row()[i] = uint8_t(rng());
            const size_t first = rng() % (65536 - n + 1);
            strip(reinterpret_cast<Pixel32*>(fast.Row()), all.data() + first, n);
            BlitCorrect565To32Pixels(brighten, reinterpret_cast<Pixel32*>(plain.Row()), all.data() + first, n);
            ASSERT_EQ(fast.m_Bytes, plain.m_Bytes) << (brighten ? "brighten " : "darken ") << amount;
            ASSERT_TRUE(fast.GuardsIntact());

            for (unsigned int length = 0; length <= 27; ++length) {
                const unsigned int destOffset = (length * 5 + unsigned(amount)) % 16;
                CGuardedRow f(destOffset, 4 * length), p(destOffset, 4 * length);
                for (unsigned int i = 0; i < 4 * length; ++i)
                    f.Row()[i] = p.Row()[i] = uint8_t(rng());
                const unsigned short* s = all.data() + rng() % 60000;
                strip(reinterpret_cast<Pixel32*>(f.Row()), s, length);
                BlitCorrect565To32Pixels(brighten, reinterpret_cast<Pixel32*>(p.Row()), s, length);
                ASSERT_EQ(f.m_Bytes, p.m_Bytes) << (brighten ? "brighten " : "darken ") << amount << " length "
                                                 << length;
                ASSERT_TRUE(f.GuardsIntact());
            }
        }
    BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(savedBright);
    BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(savedDark);
}

TEST(BlitFastPaths, GammaSixteenToThirtyTwoGivesTheWorkedValues)
{
    // Brightening by 64: red 16, green 32, blue 16 becomes blue 197, green 194, red 197; black
    // becomes the expansions of 8, 16, 8. Darkening by 255 gives black. The fourth byte stays.
    struct CCase {
        bool m_Brighten;
        long m_Amount;
        unsigned short m_Source;
        uint32_t m_Expected;
    };
    const CCase cases[] = {
        {true, 64, 16 << 11 | 32 << 5 | 16, 0x5AC5C2C5u},
        {true, 64, 0x0000, 0x5A000000u | pTable5BitTo8Bit[8] << 16 | pTable6BitTo8Bit[16] << 8 | pTable5BitTo8Bit[8]},
        {true, 255, 0x0000, 0x5AFFFFFFu},
        {false, 255, 0xFFFF, 0x5A000000u},
        {false, 4, 0xFFFF, 0x5AFFFBFFu},
        {false, 0, 11 << 11 | 11 << 5 | 11, 0x5A000000u | 91u << 16 | 45u << 8 | 91u},
    };
    for (const CCase& c : cases) {
        if (c.m_Brighten)
            BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(c.m_Amount);
        else
            BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(c.m_Amount);
        std::vector<unsigned short> source(9, c.m_Source);
        std::vector<unsigned char> dest(4 * 9);
        for (unsigned int i = 0; i < 9; ++i)
            BlitStore32(dest.data() + 4 * i, 0x5A123456u);
        Pixel32* d = reinterpret_cast<Pixel32*>(dest.data());
        if (c.m_Brighten)
            CIncreasedGammaCorrectionStrip16To32::DoStrip(d, source.data(), 9, nullptr, 0, 0);
        else
            CCopyOpaqueDecreasedGammaStrip16To32::DoStrip(d, source.data(), 9, nullptr, 0, 0);
        for (unsigned int i = 0; i < 9; ++i)
            EXPECT_EQ(BlitLoad32(dest.data() + 4 * i), c.m_Expected)
                << (c.m_Brighten ? "brighten " : "darken ") << c.m_Amount << " pixel " << i;
    }
    BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(0);
    BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(0);
}

}  // namespace

// The closed forms the grouped 565 strips compute with are the colour tables, at every value.
TEST(BlitFastPaths, ColourTableFormsEqualTheTables)
{
    CBlitTablesScope tables(CBlitTablesScope::kTablesOnly);
    for (unsigned int x = 0; x < 32; ++x)
        EXPECT_EQ((x * kExpand5Mul + kExpand5Add) >> kExpand5Shift, pTable5BitTo8Bit[x]) << x;
    for (unsigned int x = 0; x < 64; ++x)
        EXPECT_EQ((x * kExpand6Mul + kExpand6Add) >> kExpand6Shift, pTable6BitTo8Bit[x]) << x;
#if ORB_BLIT_VECTORS
    for (unsigned int c = 0; c < 256; c += 8) {
        const BlitU16x8 lanes = BlitU16x8{0, 1, 2, 3, 4, 5, 6, 7} + uint16_t(c);
        const BlitU16x8 five = BlitRoundTo5(lanes), six = BlitRoundTo6(lanes);
        for (unsigned int i = 0; i < 8; ++i) {
            EXPECT_EQ(five[i], CBlitType::RoundingTable8To5Bit[c + i]) << c + i;
            EXPECT_EQ(unsigned(six[i]) << 5, CBlitType::RoundingTable8To6BitShift5[c + i]) << c + i;
        }
    }
    // The 32-over-24 rule, for every destination and source channel at every alpha.
    for (unsigned int a = 0; a < 256; ++a)
        for (unsigned int d = 0; d < 256; ++d)
            for (unsigned int s = 0; s < 256; s += 8) {
                const BlitU16x8 dv = BlitU16x8{} + uint16_t(d), sv = BlitU16x8{0, 1, 2, 3, 4, 5, 6, 7} + uint16_t(s);
                const BlitU16x8 blended = BlitBlend32Over24Lanes(dv, sv, BlitU16x8{} + uint16_t(a));
                for (unsigned int i = 0; i < 8; ++i) {
                    const unsigned int expected = CGetPixelWithAlpha32To24::BlendChannel(int(d), int(s + i), int(a));
                    ASSERT_EQ(blended[i], expected) << "d " << d << ", s " << s + i << ", a " << a;
                }
            }
#endif
}

// 32-bit pixels with their own alpha onto 565, eight at a time (transparent groups skipped,
// opaque ones only packed), against the tables one pixel at a time.
TEST(BlitFastPaths, AlphaOnto565MatchesTheTablesOnePixelAtATime)
{
    CBlitTablesScope tables(CBlitTablesScope::kTablesOnly);
    std::mt19937 rng(4102);
    for (unsigned int length : Lengths())
        for (unsigned int sourceOffset = 0; sourceOffset < 8; ++sourceOffset)
            for (unsigned int destOffset = 0; destOffset < 8; destOffset += 2) {
                std::vector<unsigned char> source(4 * size_t(length) + sourceOffset + 1);
                FillAlphaPixels(source.data() + sourceOffset, length, rng);
                const Pixel32* s = reinterpret_cast<const Pixel32*>(source.data() + sourceOffset);
                CGuardedRow fast(destOffset, 2 * length), plain(destOffset, 2 * length);
                for (unsigned int i = 0; i < 2 * length; ++i)
                    fast.Row()[i] = plain.Row()[i] = uint8_t(rng());
                C32To16Strip::DoStrip(reinterpret_cast<unsigned short*>(fast.Row()), s, length, nullptr, 0, 0);
                C32To16Strip::DrawPixels(reinterpret_cast<unsigned short*>(plain.Row()), s, length);
                ASSERT_EQ(fast.m_Bytes, plain.m_Bytes) << Where(length, sourceOffset, destOffset, 0);
                ASSERT_TRUE(fast.GuardsIntact()) << Where(length, sourceOffset, destOffset, 0);
            }
}

// The 565 alpha run strips (copy and fill, every table entry, so the fixed-length members too)
// against the blend rule one pixel at a time, with stream pixels at odd byte offsets.
TEST(BlitFastPaths, AlphaRunsOnto565MatchTheBlendRule)
{
    std::mt19937 rng(4103);
    for (unsigned int count = 0; count < 64; ++count)
        for (unsigned int sourceOffset : {0u, 1u}) {
            std::vector<unsigned char> source(2 * size_t(count) + sourceOffset + 1), alpha(count + 1);
            for (unsigned char& b : source)
                b = uint8_t(rng());
            for (unsigned char& b : alpha)
                b = uint8_t(rng());
            const unsigned char* s = source.data() + sourceOffset;
            CGuardedRow copy(0, 2 * count), fill(0, 2 * count);
            std::vector<unsigned short> before(count);
            for (unsigned int i = 0; i < count; ++i) {
                before[i] = uint16_t(rng());
                std::memcpy(copy.Row() + 2 * i, &before[i], 2);
                std::memcpy(fill.Row() + 2 * i, &before[i], 2);
            }
            const unsigned int pixel = rng() & 0xFFFF;
            CopyAlphaStripFuncTable16To16[count](copy.Row(), s, alpha.data(), count);
            FillAlphaStripFuncTable16To16[count](fill.Row(), pixel, alpha[0], count);
            for (unsigned int i = 0; i < count; ++i) {
                unsigned short gotCopy, gotFill;
                std::memcpy(&gotCopy, copy.Row() + 2 * i, 2);
                std::memcpy(&gotFill, fill.Row() + 2 * i, 2);
                const unsigned short sourcePixel = static_cast<unsigned short>(BlitLoad16(s + 2 * i));
                ASSERT_EQ(gotCopy, CGetPixelWithAlpha16To16::GetBlendPixel(before[i], sourcePixel, alpha[i]))
                    << "copy of " << count << ", pixel " << i;
                ASSERT_EQ(gotFill, CGetPixelWithAlpha16To16::GetBlendPixel(before[i], uint16_t(pixel), alpha[0]))
                    << "fill of " << count << ", pixel " << i;
            }
            ASSERT_TRUE(copy.GuardsIntact() && fill.GuardsIntact()) << count;
        }
}
