// The brightening and darkening copies (565, 24- and 32-bit targets) and the copies into 555
// displays: every registered pair against the per-pixel model over amounts and opacities, and
// the values the screen's brightness and fades rely on.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "blit/BlitColorBlend.h"
#include "BlitModeCheck.h"
#include "blit/BlitNormal.h"
#include "blit/BlitNormalTo555.h"
#include "blit/BlitNormalWithGammaCorrection.h"
#include "BlitReference.h"
#include "BlitTablesScope.h"
#include "BlitTestFrame.h"

using namespace BlitRef;
using namespace BlitCheck;

namespace {

// Names the five modes under test. The same value drives both halves of a comparison: GammaModel
// takes it to compute the expected pixel, while ModeOf and SetAmount turn it into the real mode
// object and its amount. To555 converts without correcting and so has no amount; the other four
// brighten or darken.
enum class EGamma { Bright, Dark, To555, Bright555, Dark555 };

// Writes three bytes, blue first, and leaves a fourth one alone. Callers with a 32-bit target
// depend on that: the copy from 565 keeps the old fourth byte, the copies from 24 and 32 bits
// clear it themselves afterwards.
void WriteChannels(unsigned char* d, const int c[3])
{
    for (int i = 0; i < 3; ++i)
        d[i] = uint8_t(c[i]);
}

// Writes the expected result for one pixel into p.m_Dest and returns true, or returns false for a
// pair the mode does not handle. True does not mean the pixel changed: a compressed pixel with
// alpha 0 is handled by leaving the destination as it was.
bool GammaModel(EGamma g, int amount, const CModelPixel& p)
{
    // Packs the pair into one number for the switch: a 16-bit source with compression 4 onto 16
    // bits gives 0x10410. Destination depths stay below 256 and the compression used here below
    // 16, so the fields cannot overlap.
    const unsigned key = p.m_SourceDepth << 12 | p.m_SourceCompression << 8 | p.m_DestDepth;
    unsigned char* d = p.m_Dest;
    const unsigned char* s = p.m_Plain;
    const bool to555 = g == EGamma::To555 || g == EGamma::Bright555 || g == EGamma::Dark555;
    const bool bright = g == EGamma::Bright || g == EGamma::Bright555;
    const bool plain = g == EGamma::To555;
    // 8-bit channels as the mode corrects them.
    int c[3] = {0, 0, 0};
    // Only sources of 24 and 32 bits are corrected per 8-bit channel here; 16-bit sources are
    // corrected later in their packed fields, which gives different rounding. The bytes run blue,
    // green, red, hence c[2], c[1], c[0] wherever they are packed. The compressed case takes its
    // colour from m_Logical and does not need s.
    if (s && p.m_SourceDepth >= 24)
        for (int i = 0; i < 3; ++i)
            c[i] = plain ? s[i] : bright ? BrightChannel(s[i], amount) : DarkChannel(s[i], amount);
    // A 555 display has the same depth, 16, as a 565 one, so the key cannot tell them apart and
    // the mode has to decide first.
    if (to555) {
        if (p.m_DestDepth != 16 || p.m_SourceCompression != 0)
            return false;
        switch (p.m_SourceDepth) {
        // The palette entry is stored as it is, without the amount, in all three 555 modes.
        case 8: Store16(d, CBlitType::p15BitGamePaletteLookup[s[0]] & 0xFFFF); return true;
        case 16: {
            // The pixel is reduced to 555 before the amount is applied, so correction works in
            // whole five-bit steps. Brightening by 7 therefore changes nothing here, while a
            // 24-bit black source gains 7 per channel and rounds up to 0x0421.
            const unsigned q = To555(Load16(s));
            Store16(d, plain ? q : bright ? Bright555(q, amount) : Dark555(q, amount));
            return true;
        }
        case 24: Store16(d, Pack555Rounded(c[2], c[1], c[0])); return true;
        // Plain 32-bit pixels are cut to five bits, but corrected ones are rounded like 24-bit
        // pixels. Blue 7 becomes 0 when cut and 1 when rounded, so the bytes 7, 128, 255 give
        // 0x7E00 from 32 bits and 0x7E01 from 24.
        case 32: Store16(d, plain ? Pack555Truncated(c[2], c[1], c[0]) : Pack555Rounded(c[2], c[1], c[0])); return true;
        default: return false;
        }
    }
    auto correct565 = [&](unsigned v) { return bright ? Bright565(v, amount) : Dark565(v, amount); };
    switch (key) {
    case 8u << 12 | 16u:
        Store16(d, CBlitType::p16BitGamePaletteLookup[s[0]] & 0xFFFF);
        return true;
    case 16u << 12 | 16u:
        Store16(d, correct565(Load16(s)));
        return true;
    case 16u << 12 | 32u: {
        // Correction happens in 565 and the result is then widened, not the other way round. Mid
        // grey (16, 32, 16) brightened by 64 is first (24, 48, 24), then red 197, green 194, blue
        // 197.
        const CRGB e = From565(correct565(Load16(s)));
        const int ch[3] = {e.b, e.g, e.r};
        WriteChannels(d, ch);  // the fourth byte stays
        return true;
    }
    case 24u << 12 | 16u:
        // Brightening converts 24-bit sources into 565 uncorrected, as "Normal" does.
        Store16(d, bright ? Pack565Rounded(s[2], s[1], s[0]) : Pack565Rounded(c[2], c[1], c[0]));
        return true;
    case 32u << 12 | 16u:
        Store16(d, Pack565Rounded(c[2], c[1], c[0]));
        return true;
    case 24u << 12 | 24u:
    case 32u << 12 | 24u:
        WriteChannels(d, c);
        return true;
    case 24u << 12 | 32u:
    case 32u << 12 | 32u:
        WriteChannels(d, c);
        // Sources of 24 and 32 bits clear the fourth byte, even where a 32-bit source carries one
        // of its own.
        d[3] = 0;
        return true;
    // Compressed pixels exist only for brightening; darkening returns false here, in step with the
    // registrations checked at the end.
    case 16u << 12 | 4u << 8 | 16u: {
        if (!bright)
            return false;
        const int alpha = int(p.m_Logical.m_Alpha);
        if (alpha == 0)
            return true;
        // The source colour is brightened before blending, so the destination's share of the
        // result is not brightened.
        const unsigned b = Bright565(p.m_Logical.m_Color, amount);
        // At full opacity the pixel's alpha is the blend weight, and 255 stores the colour without
        // blending. Below full opacity there is always a blend: an opaque pixel uses the level
        // itself as its weight, others combine level and alpha through W.
        if (p.m_Full)
            Store16(d, alpha == 255 ? b : Blend565(Load16(d), b, alpha));
        else
            Store16(d, Blend565(Load16(d), b, alpha == 255 ? p.m_Level : W(p.m_Level, alpha)));
        return true;
    }
    default:
        return false;
    }
}

// The mode of each kind, with its amount setter.
CBlitType* ModeOf(EGamma g)
{
    // Dark555 is reached through the default branch, so a new enumerator without its own case
    // would silently be tested against the darkening 555 mode.
    switch (g) {
    case EGamma::Bright: return &BlitNormalWithIncreasedGammaCorrection;
    case EGamma::Dark: return &BlitNormalWithDecreasedGammaCorrection;
    case EGamma::To555: return &BlitNormalTo555;
    case EGamma::Bright555: return &BlitNormalWithIncreasedGammaCorrectionTo555;
    default: return &BlitNormalWithDecreasedGammaCorrectionTo555;
    }
}

// Sets the amount of the chosen mode and, as a side effect, the shared tint g_BlitTransColorBlend.
// To555 falls into the default branch and changes neither.
void SetAmount(EGamma g, long amount)
{
    switch (g) {
    case EGamma::Bright: BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(amount); break;
    case EGamma::Dark: BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(amount); break;
    case EGamma::Bright555: BlitNormalWithIncreasedGammaCorrectionTo555.SetGammaCorrection(amount); break;
    case EGamma::Dark555: BlitNormalWithDecreasedGammaCorrectionTo555.SetGammaCorrection(amount); break;
    default: break;
    }
}

// Fixture that keeps the tests independent: the mode objects and the tint are globals, so amounts
// left by one test would otherwise reach the next.
class GammaModes : public testing::Test {
protected:
    GammaModes() : m_SavedTint(g_BlitTransColorBlend) {}
    ~GammaModes() override
    {
        g_BlitTransColorBlend = m_SavedTint;
        for (EGamma g : {EGamma::Bright, EGamma::Dark, EGamma::Bright555, EGamma::Dark555})
            SetAmount(g, 0);
        // Each SetAmount call in the loop overwrites the tint, so the saved value has to be put
        // back after the last of them.
        g_BlitTransColorBlend = m_SavedTint;
    }
    // Declared before m_SavedTint, so the tables are set up before the tint is saved and outlive
    // the destructor body.
    CBlitTablesScope m_Tables{CBlitTablesScope::kFill8BitTables};
    Pixel32 m_SavedTint;
};

// kNames runs parallel to this array and both are indexed by the same m, so a new mode must be
// added at the same place in each and in the loop bound of 5.
const EGamma kAll[] = {EGamma::Bright, EGamma::Dark, EGamma::To555, EGamma::Bright555, EGamma::Dark555};
const char* const kNames[] = {"brightening", "darkening", "555", "555 brightening", "555 darkening"};

// One pixel of source (bytes) onto one pixel of destination (bytes); the destination afterwards.
std::vector<int> OnePixel(CBlitType& mode, unsigned int sd, std::vector<int> source, unsigned int dd,
                          std::vector<int> dest)
{
    CBlitTestFrame s(sd, 1, 1), d(dd, 1, 1);
    for (size_t i = 0; i < source.size(); ++i)
        s.PixelAt(0, 0)[i] = uint8_t(source[i]);
    // The destination is preset so that a test can tell bytes the blit wrote from bytes it must
    // keep.
    for (size_t i = 0; i < dest.size(); ++i)
        d.PixelAt(0, 0)[i] = uint8_t(dest[i]);
    CRect sr(0, 0, 1, 1), dr(0, 0, 1, 1);
    BlitFunction f = mode.GetBlitFunction(&s, &d);
    // An empty result never equals a non-empty expectation, so an unregistered pair shows up as a
    // failed comparison instead of a call through null.
    if (!f)
        return {};
    f(&s, &sr, &d, &dr, &mode);
    std::vector<int> out;
    for (unsigned int i = 0; i < dd / 8; ++i)
        out.push_back(d.PixelAt(0, 0)[i]);
    return out;
}

// Low byte first, as the pixel lies in memory: 0x7E01 becomes {1, 126}. The value must fit 16
// bits, or the second number would exceed a byte.
std::vector<int> Bytes16(unsigned v) { return {int(v & 255), int(v >> 8)}; }
// Nothing is masked, so red and blue must stay below 32 and green below 64; (16, 32, 16) gives
// 0x8410.
unsigned Fields565(unsigned r, unsigned g, unsigned b) { return r << 11 | g << 5 | b; }

}  // namespace

TEST_F(GammaModes, EveryPairMatchesTheModelOverAmountsAndOpacities)
{
    for (size_t m = 0; m < 5; ++m) {
        const EGamma g = kAll[m];
        SCOPED_TRACE(kNames[m]);
        // 4 and 7 lie below one five-bit step of 8, where 565 green can move while red and blue do
        // not; 0 and 255 are the two ends.
        for (int amount : {0, 4, 7, 8, 63, 64, 130, 254, 255}) {
            SCOPED_TRACE(amount);
            COptions options;
            // No two combinations share a seed, since no two amounts differ by a multiple of 100:
            // mode 2 at amount 64 uses 264.
            options.m_Seed = uint32_t(100 * m + amount);
            // Set right before each blit, as the screen does: the shared tint may have moved.
            options.m_BeforeBlit = [g, amount]() { SetAmount(g, amount); };
            const std::vector<float> few = {0.0f, 0.5f, 0.999f, 1.0f};
            // Only amount 64 runs through the full list of opacity levels; the others use four
            // opacities, among them 0.999, just short of full.
            CheckModeAgainstModel(ModeOf(g), amount == 64 ? EveryOpacityLevel() : few,
                                  [g, amount](const CModelPixel& p) { return GammaModel(g, amount, p); }, options);
        }
    }
}

TEST_F(GammaModes, RowsOfEveryLengthAndStartConvertEveryPixel)
{
    // The two-pixel stores of the 555 conversions: rows of 1 to 9 pixels starting at even and odd
    // destination pixels give what the model gives for each pixel.
    for (unsigned int width = 1; width <= 9; ++width) {
        COptions options;
        // A width of 1 has no pair to store, and the odd widths always leave a pixel over.
        options.m_Width = width;
        options.m_Height = 2;
        options.m_Seed = 700 + width;
        CheckModeAgainstModel(&BlitNormalTo555, {1.0f},
                              [](const CModelPixel& p) { return GammaModel(EGamma::To555, 0, p); }, options);
    }
}

TEST_F(GammaModes, TheScreensValues)
{
    // Fixed numbers that do not pass through GammaModel, though one row uses To555. An amount of
    // 64 is 8 steps of a five-bit field and 16 of a six-bit one, so (16, 32, 16) becomes (24, 48,
    // 24); an amount of 4 is no step for red and blue but one for green, hence 0x0020. In 8-bit
    // channels darkening by 4 matches v * 251 >> 8, which takes 128 to 125 and 255 to 250.
    struct Case {
        EGamma mode;
        long amount;
        unsigned int sd;
        std::vector<int> source;
        unsigned int dd;
        // In each row the starting bytes differ from the expected ones, so a blit that writes
        // nothing fails.
        std::vector<int> dest, expected;
        const char* what;
    } cases[] = {
        {EGamma::Bright, 64, 16, Bytes16(Fields565(16, 32, 16)), 16, Bytes16(0), Bytes16(Fields565(24, 48, 24)),
         "565 mid grey brightened by 64"},
        {EGamma::Bright, 64, 16, Bytes16(0), 16, Bytes16(0xFFFF), Bytes16(Fields565(8, 16, 8)), "black by 64"},
        {EGamma::Bright, 64, 16, Bytes16(Fields565(16, 32, 16)), 32, {1, 2, 3, 77}, {197, 194, 197, 77},
         "into 32 bits, the fourth byte kept"},
        {EGamma::Bright, 4, 16, Bytes16(0), 16, Bytes16(0xFFFF), Bytes16(0x0020), "by 4 only green moves"},
        {EGamma::Bright, 255, 16, Bytes16(0x1234), 16, Bytes16(0), Bytes16(0xFFFF), "by 255 everything white"},
        {EGamma::Bright, 64, 32, {0, 128, 255, 9}, 32, {1, 1, 1, 1}, {64, 192, 255, 0}, "32-bit channels add"},
        {EGamma::Bright, 300, 16, Bytes16(0x1234), 16, Bytes16(0), Bytes16(0xFFFF), "300 is 255"},
        {EGamma::Bright, -5, 16, Bytes16(0x1234), 16, Bytes16(0), Bytes16(0x1234), "-5 is 0: unchanged"},
        {EGamma::Bright, -5, 32, {10, 20, 30, 40}, 32, {1, 1, 1, 1}, {10, 20, 30, 0}, "-5: channels copied"},
        {EGamma::Bright, 64, 24, {7, 7, 7}, 16, Bytes16(0), Bytes16(0x0841), "24 into 565 uncorrected"},
        {EGamma::Dark, 4, 16, Bytes16(0xFFFF), 16, Bytes16(0), Bytes16(0xFFDF), "white darkened by 4"},
        {EGamma::Dark, 4, 32, {1, 128, 255, 9}, 32, {5, 5, 5, 5}, {0, 125, 250, 0}, "32-bit channels scale"},
        {EGamma::Dark, 255, 24, {255, 255, 255}, 32, {5, 5, 5, 5}, {0, 0, 0, 0}, "255: black, fourth byte 0"},
        {EGamma::Dark, 255, 16, Bytes16(0xFFFF), 32, {5, 5, 5, 5}, {0, 0, 0, 5}, "from 565 the fourth byte stays"},
        {EGamma::To555, 0, 16, Bytes16(0xFFFF), 16, Bytes16(0), Bytes16(0x7FFF), "565 white"},
        {EGamma::To555, 0, 16, Bytes16(0x07E0), 16, Bytes16(0), Bytes16(0x03E0), "565 green"},
        {EGamma::To555, 0, 16, Bytes16(0x0020), 16, Bytes16(0xFFFF), Bytes16(0x0000), "lowest green step"},
        {EGamma::To555, 0, 24, {7, 128, 255}, 16, Bytes16(0), Bytes16(0x7E01), "24 bits round"},
        {EGamma::To555, 0, 32, {7, 128, 255, 0}, 16, Bytes16(0), Bytes16(0x7E00), "32 bits truncate"},
        {EGamma::Bright555, 8, 16, Bytes16(0), 16, Bytes16(0xFFFF), Bytes16(0x0421), "555 black brightened by 8"},
        {EGamma::Bright555, 7, 16, Bytes16(0x1234), 16, Bytes16(0), Bytes16(To555(0x1234)), "by 7: 565 unchanged"},
        {EGamma::Bright555, 7, 24, {0, 0, 0}, 16, Bytes16(0xFFFF), Bytes16(0x0421), "by 7: 8-bit channels add 7"},
        {EGamma::Bright555, 255, 32, {1, 2, 3, 0}, 16, Bytes16(0), Bytes16(0x7FFF), "by 255 white"},
        {EGamma::Dark555, 255, 16, Bytes16(0xFFFF), 16, Bytes16(0x1234), Bytes16(0), "darkened by 255 black"},
        {EGamma::Dark555, 255, 24, {255, 255, 255}, 16, Bytes16(0x1234), Bytes16(0), "darkened by 255 black"},
    };
    for (const Case& c : cases) {
        SetAmount(c.mode, c.amount);
        EXPECT_EQ(OnePixel(*ModeOf(c.mode), c.sd, c.source, c.dd, c.dest), c.expected) << c.what;
    }
}

TEST_F(GammaModes, SetGammaCorrectionClampsAndSetsTheSharedTint)
{
    struct Case {
        long amount;
        long stored;
    } cases[] = {{300, 255}, {-5, 0}, {0, 0}, {64, 64}, {255, 255}};
    // Both modes write the same tint, so each is checked straight after its own call. Brightening
    // stores the clamped amount in the three channels, darkening 255 minus it: 64 gives 64 and
    // then 191, and 300 gives 255 and then 0.
    for (const Case& c : cases) {
        BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(c.amount);
        EXPECT_EQ(BlitNormalWithIncreasedGammaCorrection.GetGammaCorrection(), c.stored);
        const uint8_t up = uint8_t(c.stored);
        EXPECT_EQ(g_BlitTransColorBlend, (Pixel32{up, up, up, 255}));
        BlitNormalWithDecreasedGammaCorrectionTo555.SetGammaCorrection(c.amount);
        EXPECT_EQ(BlitNormalWithDecreasedGammaCorrectionTo555.GetGammaCorrection(), c.stored);
        const uint8_t down = uint8_t(255 - c.stored);
        EXPECT_EQ(g_BlitTransColorBlend, (Pixel32{down, down, down, 255}));
    }
    // The amounts of one class hold for every blit of it, whichever mode set the tint last.
    BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(64);
    BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(128);
    // The tint now holds the darkening value 127, yet black still rises by the brightening mode's
    // own 64, to (8, 16, 8).
    EXPECT_EQ(OnePixel(BlitNormalWithIncreasedGammaCorrection, 16, Bytes16(0), 16, Bytes16(0)),
              Bytes16(Fields565(8, 16, 8)));
    // Darkening by 128 takes white from (31, 63, 31) to (15, 31, 15).
    EXPECT_EQ(OnePixel(BlitNormalWithDecreasedGammaCorrection, 16, Bytes16(0xFFFF), 16, Bytes16(0)),
              Bytes16(Fields565(15, 31, 15)));
}

TEST_F(GammaModes, AnEightBitSourceComesOutTheSameInAllThree555Modes)
{
    // 200 is large enough to change most colours visibly, so equal results below mean that the
    // palette path ignores the amount.
    SetAmount(EGamma::Bright555, 200);
    SetAmount(EGamma::Dark555, 200);
    for (int index : {0, 1, 77, 255}) {
        const std::vector<int> plain = OnePixel(BlitNormalTo555, 8, {index}, 16, Bytes16(0x1111));
        EXPECT_EQ(plain, Bytes16(CBlitType::p15BitGamePaletteLookup[index] & 0xFFFF));
        EXPECT_EQ(OnePixel(BlitNormalWithIncreasedGammaCorrectionTo555, 8, {index}, 16, Bytes16(0x1111)), plain);
        EXPECT_EQ(OnePixel(BlitNormalWithDecreasedGammaCorrectionTo555, 8, {index}, 16, Bytes16(0x1111)), plain);
    }
}

TEST_F(GammaModes, EachModeRegistersExactlyItsPairs)
{
    // Each entry starts with source depth, source compression and destination depth, the same
    // three values GammaModel switches on, so a pair added to a mode needs a case there as well.
    // Brightening has one entry more than darkening, the compressed 16-bit source.
    ExpectRegistrations(BlitNormalWithIncreasedGammaCorrection,
                        {{8, 0, 16, 0},
                         {16, 0, 16, 0},
                         {16, 0, 32, 0},
                         {24, 0, 16, 0},
                         {24, 0, 24, 0},
                         {24, 0, 32, 0},
                         {32, 0, 16, 0},
                         {32, 0, 24, 0},
                         {32, 0, 32, 0},
                         {16, 4, 16, 0}});
    ExpectRegistrations(BlitNormalWithDecreasedGammaCorrection, {{8, 0, 16, 0},
                                                                 {16, 0, 16, 0},
                                                                 {16, 0, 32, 0},
                                                                 {24, 0, 16, 0},
                                                                 {24, 0, 24, 0},
                                                                 {24, 0, 32, 0},
                                                                 {32, 0, 16, 0},
                                                                 {32, 0, 24, 0},
                                                                 {32, 0, 32, 0}});
    for (CBlitType* mode : {static_cast<CBlitType*>(&BlitNormalTo555),
                            static_cast<CBlitType*>(&BlitNormalWithIncreasedGammaCorrectionTo555),
                            static_cast<CBlitType*>(&BlitNormalWithDecreasedGammaCorrectionTo555)})
        ExpectRegistrations(*mode, {{8, 0, 16, 0}, {16, 0, 16, 0}, {24, 0, 16, 0}, {32, 0, 16, 0}});
    // Uncorrected conversions are the very functions of "Normal".
    EXPECT_EQ(BlitNormalWithIncreasedGammaCorrection.FindBlitFunction(8, 0, 16, 0),
              BlitNormal.FindBlitFunction(8, 0, 16, 0));
    EXPECT_EQ(BlitNormalWithDecreasedGammaCorrection.FindBlitFunction(8, 0, 16, 0),
              BlitNormal.FindBlitFunction(8, 0, 16, 0));
    // This holds for brightening only: darkening does correct 24-bit sources on their way into
    // 565, so it is not compared with "Normal" here.
    EXPECT_EQ(BlitNormalWithIncreasedGammaCorrection.FindBlitFunction(24, 0, 16, 0),
              BlitNormal.FindBlitFunction(24, 0, 16, 0));
}
