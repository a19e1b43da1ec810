// Blit-mode base: registry and lookup cache, opacity forms, state, colour tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "blit/Blit.h"
#include "FlagsFrame.h"
#include "runtime/MemFile.h"

namespace {

// The bodies are empty because the tests only compare which address a lookup returns; none of
// these functions is called.
void BlitA(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType*) {}
void BlitB(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType*) {}
void BlitC(const CFrameInterface*, const CRect*, CFrameInterface*, const CRect*, const CBlitType*) {}

// The using-declaration makes RegisterBlitFunction callable from the tests on an object of this
// class.
class CTestMode : public CBlitType {
public:
    ~CTestMode() override = default;
    using CBlitType::RegisterBlitFunction;
};

// Loading the palette also fills the rounding tables, as the packing test further down shows by
// making the same call itself. Those tables are static, shared by all modes, so tests that read
// them use this fixture rather than rely on an earlier test.
class BlitTablesTest : public testing::Test {
protected:
    void SetUp() override { CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes"); }
};

}  // namespace

TEST(BlitTypeRegistry, LaterRegistrationReplacesEarlierAndLookupFindsByAllFourFields)
{
    CTestMode mode;
    mode.RegisterBlitFunction(16, 0, 16, 0, BlitA);
    mode.RegisterBlitFunction(16, 4, 32, 0, BlitC);
    // Repeats the four fields of the first registration, so it takes over that slot: the count
    // stays at 2 and entry 0 now holds BlitB.
    mode.RegisterBlitFunction(16, 0, 16, 0, BlitB);
    ASSERT_EQ(mode.GetNumBlitFunctions(), 2u);
    EXPECT_EQ(mode.GetBlitFuncInfo(0).m_Function, BlitB);

    // Each null case differs from the key 16, 0, 16, 0 in exactly one field, so a lookup that
    // ignored any one of the four would wrongly return BlitB.
    struct Case {
        unsigned int sd, sc, dd, dc;
        BlitFunction expected;
    } cases[] = {
        {16, 0, 16, 0, BlitB}, {16, 4, 32, 0, BlitC}, {16, 0, 32, 0, nullptr},
        {16, 4, 16, 0, nullptr}, {32, 0, 16, 0, nullptr}, {16, 0, 16, 4, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mode.FindBlitFunction(c.sd, c.sc, c.dd, c.dc), c.expected)
            << c.sd << "," << c.sc << " -> " << c.dd << "," << c.dc;
}

TEST(BlitTypeRegistry, LookupUsesDepthBitsAndCompressionOfBothFrames)
{
    CTestMode mode;
    mode.RegisterBlitFunction(16, 0, 16, 0, BlitA);
    mode.RegisterBlitFunction(16, 4, 16, 0, BlitB);
    mode.RegisterBlitFunction(8, 2, 32, 0, BlitC);

    // The depth flags used here are 0x20 for 8 bits, 0x40 for 16, 0x80 for 24 and 0x100 for 32,
    // with the compression in the low bits. Thus 0x22 to 0x100 looks up 8, 2, 32, 0 and finds
    // BlitC.
    struct Case {
        uint32_t sourceFlags, destFlags;
        BlitFunction expected;
    } cases[] = {
        {0x40, 0x40, BlitA},
        {0x44, 0x40, BlitB},
        {0x22, 0x100, BlitC},
        {0x40 | 0x200 | 0x1, 0x40 | 0x1000, BlitA},  // bits outside depth and compression are ignored
        {0x40, 0x44, nullptr},                       // compressed destination: none registered
        {0x80, 0x40, nullptr},
    };
    // One mode serves all the cases, and no two neighbours share a key, so each lookup must also
    // get past the answer cached by the one before it.
    for (const Case& c : cases) {
        CFlagsFrame source(c.sourceFlags), dest(c.destFlags);
        EXPECT_EQ(mode.GetBlitFunction(&source, &dest), c.expected) << std::hex << c.sourceFlags << " " << c.destFlags;
    }
}

TEST(BlitTypeRegistry, RepeatedKeyAnswersFromTheCacheEvenWhenNull)
{
    CTestMode mode;
    mode.RegisterBlitFunction(16, 0, 16, 0, BlitA);
    // The second pair are separate objects with equal flags. A cache hit on them shows that the
    // key comes from the flags, not from the frame addresses.
    CFlagsFrame s1(0x40), d1(0x40), s2(0x40), d2(0x40);
    EXPECT_EQ(mode.GetBlitFunction(&s1, &d1), BlitA);
    // Registration does not touch the cache: a second pair with the same key still gets the
    // cached answer, proving that no search was made.
    mode.RegisterBlitFunction(16, 0, 16, 0, BlitB);
    EXPECT_EQ(mode.GetBlitFunction(&s2, &d2), BlitA);

    // A null answer is cached the same way.
    CFlagsFrame s3(0x80), d3(0x80);
    EXPECT_EQ(mode.GetBlitFunction(&s3, &d3), nullptr);
    mode.RegisterBlitFunction(24, 0, 24, 0, BlitC);
    EXPECT_EQ(mode.GetBlitFunction(&s3, &d3), nullptr);

    // A different key searches again and finds the current registrations.
    EXPECT_EQ(mode.GetBlitFunction(&s1, &d1), BlitB);
    // The 16-bit lookup just before displaced the cached null, so this key is searched again and
    // finds BlitC. Likewise BlitB was found there only because the 24-bit lookup had displaced
    // BlitA: the cache remembers just the latest key.
    EXPECT_EQ(mode.GetBlitFunction(&s3, &d3), BlitC);
}

TEST(BlitTypeRegistry, FrameOverloadAnswersNull)
{
    CTestMode mode;
    mode.RegisterBlitFunction(16, 0, 16, 0, BlitA);
    // The casts select the CFrame overload, which answers null here although a 16 to 16 function
    // is registered.
    EXPECT_EQ(mode.GetBlitFunction(static_cast<const CFrame*>(nullptr), static_cast<const CFrame*>(nullptr)), nullptr);
    EXPECT_TRUE(mode.DebugRequiresSameSizeSourceAndDest());
    // A new mode already has a palette object for remapping, but that palette holds no data yet.
    EXPECT_EQ(mode.GetRemapPalette()->GetData(), nullptr);
}

TEST_F(BlitTablesTest, OpacityGivesLevelAndSixLevelIndex)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The level is opacity times 255, rounded: 0.5 gives 127.5 and so 128, 0.75 gives 191.25 and
    // so 191. The index runs the other way, from 0 for opaque to 5 for clear. Values outside 0 to
    // 1 are clamped and NaN counts as 0, and the stored opacity itself shows the corrected value.
    struct Case {
        float in;
        float opacity;
        unsigned int level, index;
    } cases[] = {
        {1.0f, 1.0f, 255, 0}, {0.5f, 0.5f, 128, 2},  {0.25f, 0.25f, 64, 4}, {0.75f, 0.75f, 191, 1},
        {0.0f, 0.0f, 0, 5},   {1.5f, 1.0f, 255, 0},  {-0.2f, 0.0f, 0, 5},   {nan, 0.0f, 0, 5},
        {std::numeric_limits<float>::infinity(), 1.0f, 255, 0},
    };
    for (const Case& c : cases) {
        CTestMode mode;
        mode.SetOpacity(c.in);
        EXPECT_EQ(mode.GetOpacity(), c.opacity) << c.in;
        EXPECT_EQ(mode.GetOpacity256Level(), c.level) << c.in;
        EXPECT_EQ(mode.GetOpacity6Level(), c.index) << c.in;
    }
}

TEST(BlitTypeState, NewModeIsOpaque)
{
    CTestMode mode;
    EXPECT_EQ(mode.GetOpacity(), 1.0f);
    EXPECT_EQ(mode.GetOpacity256Level(), 255u);
    EXPECT_EQ(mode.GetOpacity6Level(), 0u);
    EXPECT_EQ(mode.GetNumBlitFunctions(), 0u);
}

TEST_F(BlitTablesTest, StateMovesOpacityBetweenModesAsLittleEndianFloat)
{
    CTestMode a, b;
    a.SetOpacity(0.3f);
    CMemFileBuf file;
    a.WriteState(&file);
    // Four bytes leave room for the opacity alone, so ReadState has to derive the level and the
    // index again from it.
    ASSERT_EQ(file.GetLength(), 4);

    uint32_t bits = 0;
    const float expected = 0.3f;
    std::memcpy(&bits, &expected, 4);
    const unsigned char* data = file.GetData();
    // Joining the bytes by shifts keeps the check independent of the byte order of the machine.
    // The last byte is widened to unsigned first, since shifting it by 24 as an int could reach
    // the sign bit.
    EXPECT_EQ(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24, bits);

    // Writing left the position at the end, so the file must be rewound before the first read.
    // That read then leaves it at the end again, which sets up the empty read below.
    file.SeekAbsolute(0);
    b.ReadState(&file);
    EXPECT_EQ(b.GetOpacity(), a.GetOpacity());
    EXPECT_EQ(b.GetOpacity256Level(), a.GetOpacity256Level());
    EXPECT_EQ(b.GetOpacity6Level(), a.GetOpacity6Level());

    // Nothing to read: the state stays as it was.
    b.ReadState(&file);
    EXPECT_EQ(b.GetOpacity(), 0.3f);
}

TEST(BlitTables, PackingBeforeAndAfterTheRoundingTablesExist)
{
    // The tables are static and an earlier test may have filled them, so they are zeroed to bring
    // back the state before any palette was loaded.
    for (unsigned int* table : {CBlitType::RoundingTable8To5Bit, CBlitType::RoundingTable8To5BitShift5,
                                CBlitType::RoundingTable8To5BitShift10, CBlitType::RoundingTable8To5BitShift11,
                                CBlitType::RoundingTable8To6BitShift5})
        std::memset(table, 0, 256 * sizeof(unsigned int));

    // The value 4 tells the two states apart. Without the tables a 5-bit channel comes out as 1;
    // with them it is (4 * 31 + 127) / 255 = 0. Six-bit green is 1 both ways, so after16 keeps
    // 0x0020 while after15 drops to 0.
    struct Case {
        unsigned int r, g, b, before16, after16, before15, after15;
    } cases[] = {
        {4, 4, 4, 0x0821, 0x0020, 0x0421, 0x0000},
        {128, 128, 128, 16u << 11 | 32u << 5 | 16u, 16u << 11 | 32u << 5 | 16u, 16u << 10 | 16u << 5 | 16u,
         16u << 10 | 16u << 5 | 16u},
        {255, 255, 255, 0xFFFF, 0xFFFF, 0x7FFF, 0x7FFF},
        {0, 0, 0, 0, 0, 0, 0},
        {255, 0, 0, 0xF800, 0xF800, 0x7C00, 0x7C00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CBlitType::RGBTo16Bit(c.r, c.g, c.b), c.before16) << c.r;
        EXPECT_EQ(CBlitType::RGBTo15Bit(c.r, c.g, c.b), c.before15) << c.r;
    }
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
    for (const Case& c : cases) {
        EXPECT_EQ(CBlitType::RGBTo16Bit(c.r, c.g, c.b), c.after16) << c.r;
        EXPECT_EQ(CBlitType::RGBTo15Bit(c.r, c.g, c.b), c.after15) << c.r;
    }
}

TEST_F(BlitTablesTest, RoundingTablesRoundToFiveAndSixBits)
{
    for (unsigned int v = 0; v < 256; ++v) {
        // Adding 127 before the division by 255 rounds to the nearest step; as 255 is odd, an
        // exact tie cannot occur.
        const unsigned int r5 = (v * 31 + 127) / 255, r6 = (v * 63 + 127) / 255;
        ASSERT_EQ(CBlitType::RoundingTable8To5Bit[v], r5) << v;
        ASSERT_EQ(CBlitType::RoundingTable8To5BitShift5[v], r5 << 5) << v;
        ASSERT_EQ(CBlitType::RoundingTable8To5BitShift10[v], r5 << 10) << v;
        ASSERT_EQ(CBlitType::RoundingTable8To5BitShift11[v], r5 << 11) << v;
        ASSERT_EQ(CBlitType::RoundingTable8To6BitShift5[v], r6 << 5) << v;
    }
    // Written-out values back up the formula at its steps: in 5 bits, 4 gives 251 / 255 = 0 and 5
    // gives 282 / 255 = 1.
    struct Case {
        unsigned int v, r5, r6;
    } cases[] = {{0, 0, 0}, {4, 0, 1}, {5, 1, 1}, {128, 16, 32}, {254, 31, 63}, {255, 31, 63}};
    for (const Case& c : cases) {
        EXPECT_EQ(CBlitType::RoundingTable8To5Bit[c.v], c.r5) << c.v;
        EXPECT_EQ(CBlitType::RoundingTable8To6BitShift5[c.v] >> 5, c.r6) << c.v;
    }
}

TEST_F(BlitTablesTest, AlphaMultiplyTableTruncatesAndSixLevelBands)
{
    // Each entry is a * b / 255 with the fraction dropped: 100 * 200 / 255 is 78.4 and gives 78,
    // while 1 * 254 / 255 gives 0. A factor of 255 leaves the other value unchanged.
    struct Case {
        unsigned int a, b, expected;
    } cases[] = {{255, 0, 0},     {255, 200, 200}, {200, 255, 200}, {0, 255, 0},     {128, 255, 128},
                 {128, 128, 64},  {100, 200, 78},  {1, 254, 0},     {255, 255, 255}, {254, 254, 253}};
    for (const Case& c : cases)
        EXPECT_EQ(CBlitType::pAlphaMullTable[c.a][c.b], c.expected) << c.a << " x " << c.b;

    // The levels are the first and last of each band, so a boundary moved by one fails. They agree
    // with 5 - level * 6 / 256 in integer arithmetic: 42 gives 5 - 0, and 43 gives 5 - 1.
    struct Band {
        unsigned int level, index;
    } bands[] = {{0, 5},   {42, 5},  {43, 4},  {85, 4},  {86, 3},  {127, 3},
                 {128, 2}, {170, 2}, {171, 1}, {213, 1}, {214, 0}, {255, 0}};
    for (const Band& b : bands)
        EXPECT_EQ(CBlitType::pOpacityLookup256LevelTo6Level[b.level], b.index) << b.level;
}

TEST(BlitTables, ExpansionTablesRoundToEightBits)
{
    // The 5-bit table is fixed data, within one step of v * 255 / 31 and rising.
    const unsigned int start[8] = {0, 8, 16, 25, 33, 41, 49, 58};
    for (unsigned int v = 0; v < 8; ++v)
        EXPECT_EQ(pTable5BitTo8Bit[v], start[v]);
    for (unsigned int v = 0; v < 32; ++v) {
        EXPECT_NEAR(double(pTable5BitTo8Bit[v]), v * 255.0 / 31.0, 1.0) << v;
        // The rise is strict, so no two 5-bit values share an 8-bit one. Zero is skipped because
        // the unsigned v - 1 would wrap round.
        if (v > 0) {
            EXPECT_GT(pTable5BitTo8Bit[v], pTable5BitTo8Bit[v - 1]);
        }
    }
    EXPECT_EQ(pTable5BitTo8Bit[31], 255u);
    // Unlike the 5-bit table, this one must hold the exact nearest value: 1 * 255 / 63 is 4.05 and
    // gives 4.
    for (unsigned int v = 0; v < 64; ++v)
        EXPECT_EQ(pTable6BitTo8Bit[v], unsigned(std::floor(v * 255.0 / 63.0 + 0.5))) << v;
    EXPECT_EQ(GetRed_16_0To255(0xF800), 255u);
    EXPECT_EQ(GetGreen_16_0To255(0xF800), 0u);
    EXPECT_EQ(GetGreen_16_0To255(0x07E0), 255u);
    EXPECT_EQ(GetBlue_16_0To255(0x0003), 25u);
    EXPECT_EQ(GetGreen_16_0To255(1u << 5), 4u);
}

TEST_F(BlitTablesTest, PaletteLookupsKeepIndexZeroTransparentAndBlackVisible)
{
    CPalette palette;
    palette.Allocate(PaletteOperation_Palette);
    // 768 bytes are 256 entries of three bytes, so every entry not set below is black.
    std::memset(palette.GetData(), 0, 768);
    palette.SetColorIndex(0, 255, 255, 255);  // white at index 0 still converts to 0
    palette.SetColorIndex(5, 255, 0, 0);
    palette.SetColorIndex(6, 128, 128, 128);
    // Entry 7 stays black.
    CBlitType::Set8To16BitLookups(&palette);

    // A converted value of 0 is kept for index 0. A black entry elsewhere would also pack to 0, so
    // it becomes 0x0001, the lowest blue bit, and stays distinct from transparent.
    struct Case {
        unsigned int index, v15, v16;
    } cases[] = {{0, 0, 0},
                 {7, 0x0001, 0x0001},
                 {5, 0x7C00, 0xF800},
                 {6, 16u << 10 | 16u << 5 | 16u, 16u << 11 | 32u << 5 | 16u}};
    for (const Case& c : cases) {
        EXPECT_EQ(CBlitType::p15BitGamePaletteLookup[c.index], c.v15) << c.index;
        EXPECT_EQ(CBlitType::p16BitGamePaletteLookup[c.index], c.v16) << c.index;
    }
    // No palette at all: every index but 0 is the visible black.
    CBlitType::Set8To16BitLookups(nullptr);
    EXPECT_EQ(CBlitType::p16BitGamePaletteLookup[0], 0u);
    EXPECT_EQ(CBlitType::p16BitGamePaletteLookup[200], 0x0001u);
}

TEST(BlitTables, FastByteFillUsesTheLowByte)
{
    // The fill starts at an odd offset and covers five bytes, not a multiple of four. The ones
    // left at index 0, 6 and 7 show that nothing outside the range was written.
    unsigned char bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    FastByteFill(bytes + 1, 0x1234AB, 5);
    const unsigned char expected[8] = {1, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 1, 1};
    EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}
