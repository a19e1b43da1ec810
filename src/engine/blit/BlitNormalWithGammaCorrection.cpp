// The gamma-corrected copies: their tables, 565 strips, global objects and registrations.

#include "blit/BlitNormalWithGammaCorrection.h"

#include "blit/BlitNormal.h"
#include "blit/BlitTemplate16BitSource.h"

// Copies pixels while brightening or darkening them by one amount per mode, looking up each 565
// field in a table whose index is the field shifted by the reduced amount. The constructors fill
// the channel tables and register the blit functions; SetGammaCorrection then stores the reduced
// amounts and the fixed colour that the 24- and 32-bit strips add or multiply by. Strips from 565
// into 565 read the channel tables directly, while strips into 32 bits go through a cache of
// expanded values that is rebuilt when the reduced amounts change. All this state is global, so an
// amount holds for every later blit of its mode.
unsigned int BNWIGC_RedWithAdd[64];
unsigned int BNWIGC_GreenWithAdd[128];
unsigned int BNWIGC_BlueWithAdd[64];
// Both amounts start at 0, which leaves 565 pixels unchanged until SetGammaCorrection is called.
// The largest values are 255 >> 3 = 31 and 255 >> 2 = 63, so a field plus its amount reaches at
// most 62 or 126, inside the 64 and 128 entries.
unsigned int BNWIGC_GammaCorrection5BitAdd;
unsigned int BNWIGC_GammaCorrection6BitAdd;

namespace {

// A channel minus its reduced amount, at least 0, in its field; indexed from -32 (-64 for
// green), so the tables are reached through the pointers to their entry 0.
unsigned int s_RedWithSubtract[64];
unsigned int s_GreenWithSubtract[128];
unsigned int s_BlueWithSubtract[64];
// These point into the middle of the arrays so that a negative index is valid:
// RedWithSubtract[-31] is s_RedWithSubtract[1]. The offsets must match those used by the
// constructor that fills the arrays.
const unsigned int* const RedWithSubtract = s_RedWithSubtract + 32;
const unsigned int* const GreenWithSubtract = s_GreenWithSubtract + 64;
const unsigned int* const BlueWithSubtract = s_BlueWithSubtract + 32;
unsigned int GammaCorrection5BitSubtract;
unsigned int GammaCorrection6BitSubtract;

// Both setters depend on this range: it keeps the shifted amounts within 31 and 63, and lets
// amount and 255 - amount fit in a byte.
long ClampAmount(long amount) { return amount < 0 ? 0 : amount > 255 ? 255 : amount; }

// With amount 40 the reduced amounts are 5 and 10, so 0xFFFF becomes red 26, green 53 and blue 26,
// which is 0xD6BA. The table entries already sit in separate bit fields, so OR joins them.
inline unsigned int Darken565(unsigned int p)
{
    // The amounts are made signed because the difference may fall below zero: a field of 3 less 5
    // must index entry -2, which holds 0, and not wrap to a huge unsigned index.
    const int a5 = int(GammaCorrection5BitSubtract & 31), a6 = int(GammaCorrection6BitSubtract & 63);
    return RedWithSubtract[int((p >> 11) & 31) - a5] | GreenWithSubtract[int((p >> 5) & 63) - a6] |
           BlueWithSubtract[int(p & 31) - a5];
}

// The corrected channels already expanded to 8 bits and in their places of a 32-bit pixel, per
// 565 field value: rebuilt when the amounts change, so a 565 source into 32 bits costs three
// reads per pixel.
struct CExpandedCorrection {
    // No masked amount can equal ~0u, so the first call of ExpandedCorrection builds the tables
    // even when both amounts are 0.
    unsigned int m_A5 = ~0u, m_A6 = ~0u;
    uint32_t m_Red[32], m_Green[64], m_Blue[32];
#if ORB_BLIT_VECTORS
    // The same values by arithmetic for eight pixels at a time. The expansions are exactly
    // pTable5BitTo8Bit[x] = (x * 1053 + 65) >> 7 and pTable6BitTo8Bit[x] = (x * 259 + 33) >> 6,
    // both rising, so the corrected value is the expansion of the field plus (or minus) the
    // amount, clamped afterwards to 0..255: x * m + (c +- amount * m), one multiplication and one
    // addition per field. The factors are kept here beside the sums, so each stays one
    // multiplication instead of a chain of shifts.
    BlitU16x8 m_Mul5, m_Mul6, m_Add5, m_Add6;
#endif
};

// Each value of Brighten has its own static cache, so alternating between the two modes forces no
// rebuild. The returned reference names that one object, whose contents change on a later call
// made with new amounts.
template <bool Brighten>
const CExpandedCorrection& ExpandedCorrection()
{
    static CExpandedCorrection s_Tables;
    const unsigned int a5 = (Brighten ? BNWIGC_GammaCorrection5BitAdd : GammaCorrection5BitSubtract) & 31;
    const unsigned int a6 = (Brighten ? BNWIGC_GammaCorrection6BitAdd : GammaCorrection6BitSubtract) & 63;
    // The reduced amounts are compared, so amounts 40 and 43, both giving 5 and 10, share one
    // build. Only the amounts are checked: the channel tables must be filled before the first
    // call, since a later change in them would go unnoticed.
    if (a5 != s_Tables.m_A5 || a6 != s_Tables.m_A6) {
        // The same values as correcting the pixel through the channel tables and expanding it.
        for (unsigned int i = 0; i < 32; ++i) {
            // The channel tables hold values already shifted into their 565 field, so red is
            // shifted back down before the expansion. Brightening field 20 by 5 reads entry 25,
            // giving 25, which expands to (25 * 1053 + 65) >> 7 = 206.
            const unsigned int red = Brighten ? BNWIGC_RedWithAdd[i + a5] >> 11 : RedWithSubtract[int(i) - int(a5)] >> 11;
            const unsigned int blue = Brighten ? BNWIGC_BlueWithAdd[i + a5] : BlueWithSubtract[int(i) - int(a5)];
            s_Tables.m_Red[i] = pTable5BitTo8Bit[red & 31] << 16;
            s_Tables.m_Blue[i] = pTable5BitTo8Bit[blue & 31];
        }
        for (unsigned int i = 0; i < 64; ++i) {
            const unsigned int green =
                (Brighten ? BNWIGC_GreenWithAdd[i + a6] : GreenWithSubtract[int(i) - int(a6)]) >> 5;
            s_Tables.m_Green[i] = pTable6BitTo8Bit[green & 63] << 8;
        }
#if ORB_BLIT_VECTORS
        // Brightening: at most (31 + 31) * 1053 + 65 = 65351, which fits the unsigned lanes.
        // Darkening: between -31 * 1053 + 65 and 31 * 1053 + 65, which fits the signed ones.
        const unsigned int add5 =
            Brighten ? kExpand5Add + a5 * kExpand5Mul : kExpand5Add - a5 * kExpand5Mul;  // modulo 2^16
        // The unsigned subtraction may wrap, and the low 16 bits are still the right signed value.
        // For the 5-bit fields an amount of 5 gives 65 - 5265 = -5200, stored as 60336; field 20
        // then yields (21060 - 5200) >> 7 = 123, the expansion of 15. Green stays between -63 *
        // 259 + 33 = -16284 and 126 * 259 + 33 = 32667.
        const unsigned int add6 = Brighten ? kExpand6Add + a6 * kExpand6Mul : kExpand6Add - a6 * kExpand6Mul;
        s_Tables.m_Mul5 = BlitU16x8{} + uint16_t(kExpand5Mul);
        s_Tables.m_Mul6 = BlitU16x8{} + uint16_t(kExpand6Mul);
        s_Tables.m_Add5 = BlitU16x8{} + uint16_t(add5);
        s_Tables.m_Add6 = BlitU16x8{} + uint16_t(add6);
#endif
        s_Tables.m_A5 = a5;
        s_Tables.m_A6 = a6;
    }
    return s_Tables;
}

// q = the corrected pixel, expanded to blue, green and red; the fourth byte is kept. One pixel
// at a time through the tables.
void CorrectInto32Pixels(const CExpandedCorrection& t, unsigned char* d, const unsigned short* source,
                         unsigned int count)
{
    // Needs no vector support, and serves both as the tail of CorrectInto32 and as the whole of
    // BlitCorrect565To32Pixels.
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned int v = source[i];
        unsigned char* p = d + 4 * size_t(i);
        // Red needs no mask, as a 16-bit value shifted right by 11 is at most 31. The destination
        // is read first because its top byte has to survive the store.
        BlitStore32(p, (BlitLoad32(p) & 0xFF000000u) | t.m_Red[v >> 11] | t.m_Green[(v >> 5) & 63] | t.m_Blue[v & 31]);
    }
}

// The same, eight pixels at a time while eight remain, then one by one.
template <bool Brighten>
void CorrectInto32(Pixel32* dest, const unsigned short* source, unsigned int count)
{
    // Fetched once per strip, so the vector loop and the tail work with the same amounts.
    const CExpandedCorrection& t = ExpandedCorrection<Brighten>();
    unsigned char* d = reinterpret_cast<unsigned char*>(dest);
    size_t i = 0;
#if ORB_BLIT_VECTORS
    // Stores through d, a byte pointer, could alias the tables as far as the language is
    // concerned; local copies need not be read again after each store.
    const BlitU16x8 mul5 = t.m_Mul5, mul6 = t.m_Mul6, add5 = t.m_Add5, add6 = t.m_Add6;
    const BlitS16x8 k255 = BlitS16x8{} + 255, k0 = BlitS16x8{};
    const BlitU32x4 fourth = BlitU32x4{} + 0xFF000000u;
    // Testing i + 8 <= count, and not i <= count - 8, keeps counts below 8 from wrapping. With
    // count 19 the loop runs at 0 and 8 and leaves the last three pixels to the call below, so no
    // load or store passes the end of the strip.
    for (; i + 8 <= count; i += 8) {
        BlitU16x8 p;
        std::memcpy(&p, source + i, 16);
        const BlitU16x8 r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        BlitS16x8 red, green, blue;
        // The order of cast and shift differs on purpose between the branches. A brightened sum
        // can reach 65351, which would read as negative if made signed before the shift; a
        // darkened sum can be negative and must be made signed first, or the shift would bring in
        // zeros and the clamp to 0 would miss it.
        if constexpr (Brighten) {
            // Unsigned products and shifts (up to 510 after the shift), then at most 255.
            red = BlitS16x8((r * mul5 + add5) >> kExpand5Shift);
            green = BlitS16x8((g * mul6 + add6) >> kExpand6Shift);
            blue = BlitS16x8((b * mul5 + add5) >> kExpand5Shift);
            // A vector comparison yields a mask per lane, so this picks the smaller value in each
            // lane separately. The packing below needs every lane within 0..255.
            red = red > k255 ? k255 : red;
            green = green > k255 ? k255 : green;
            blue = blue > k255 ? k255 : blue;
        } else {
            // Signed sums, floored by the arithmetic shift, then at least 0.
            red = BlitS16x8(r * mul5 + add5) >> kExpand5Shift;
            green = BlitS16x8(g * mul6 + add6) >> kExpand6Shift;
            blue = BlitS16x8(b * mul5 + add5) >> kExpand5Shift;
            red = red < k0 ? k0 : red;
            green = green < k0 ? k0 : green;
            blue = blue < k0 ? k0 : blue;
        }
        // Packed with fourth bytes 0, then the destination's put in.
        BlitU32x4 q0, q1;
        BlitPackBgraLanes(BlitU16x8(blue), BlitU16x8(green), BlitU16x8(red), BlitU16x8{}, &q0, &q1);
        BlitU32x4 d0, d1;
        // Both halves of the destination are read before either is written, only to recover their
        // fourth bytes.
        std::memcpy(&d0, d + 4 * i, 16);
        std::memcpy(&d1, d + 4 * i + 16, 16);
        q0 |= d0 & fourth;
        q1 |= d1 & fourth;
        std::memcpy(d + 4 * i, &q0, 16);
        std::memcpy(d + 4 * i + 16, &q1, 16);
    }
#endif
    // At most seven pixels remain after the vector loop; without vectors i is still 0 and the
    // whole strip is done here.
    CorrectInto32Pixels(t, d + 4 * i, source + i, unsigned(count - i));
}

}  // namespace

// ---- 565 strips ----

void CIncreasedGammaCorrectionStrip16To16::DoStrip(unsigned short* dest, const unsigned short* source,
                                                   unsigned int count, const unsigned char*, int, int)
{
    // Each source pixel is read before its own destination is written, so correcting a strip in
    // place works. Amount 40 adds 5 to red: 20 becomes 25, while 28 would be 33 and is held at 31.
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(BlitBrighten565(source[i]));
}

void CIncreasedGammaCorrectionStrip16To32::DoStrip(Pixel32* dest, const unsigned short* source, unsigned int count,
                                                   const unsigned char*, int, int)
{
    CorrectInto32<true>(dest, source, count);
}

void CCopyOpaqueDecreasedGammaStrip16To16::DoStrip(unsigned short* dest, const unsigned short* source,
                                                   unsigned int count, const unsigned char*, int, int)
{
    // Fields at or below the reduced amount become 0, so at amount 255 every pixel turns black.
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(Darken565(source[i]));
}

void CCopyOpaqueDecreasedGammaStrip16To32::DoStrip(Pixel32* dest, const unsigned short* source, unsigned int count,
                                                   const unsigned char*, int, int)
{
    CorrectInto32<false>(dest, source, count);
}

// Skips the vector path but takes its tables from the same caches, so its pixels can be compared
// with those of the strips.
void BlitCorrect565To32Pixels(bool brighten, Pixel32* dest, const unsigned short* source, unsigned int count)
{
    // Both arms are references to the same type, so the chosen tables are bound without being
    // copied.
    CorrectInto32Pixels(brighten ? ExpandedCorrection<true>() : ExpandedCorrection<false>(),
                        reinterpret_cast<unsigned char*>(dest), source, count);
}

// ---- The blit functions ----

namespace {

using CBlitIncreasedGamma16To16 =
    CUncompressedToUncompressed<unsigned short, unsigned short, CIncreasedGammaCorrectionStrip16To16,
                                CIncreasedGammaCorrectionStrip16To16>;
using CBlitIncreasedGamma16To32 = CUncompressedToUncompressed<unsigned short, Pixel32, CIncreasedGammaCorrectionStrip16To32,
                                                              CIncreasedGammaCorrectionStrip16To32>;
using CBlitIncreasedGamma24To24 =
    CUncompressedToUncompressed<Pixel24, Pixel24, C24To24StripNoPixelAlphaFixedColorAddNoAlpha,
                                C24To24StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma24To32 =
    CUncompressedToUncompressed<Pixel24, Pixel32, C24To32StripNoPixelAlphaFixedColorAddNoAlpha,
                                C24To32StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma32To16 =
    CUncompressedToUncompressed<Pixel32, unsigned short, C32To16StripNoPixelAlphaFixedColorAddNoAlpha,
                                C32To16StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma32To24 =
    CUncompressedToUncompressed<Pixel32, Pixel24, C32To24StripNoPixelAlphaFixedColorAddNoAlpha,
                                C32To24StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGamma32To32 =
    CUncompressedToUncompressed<Pixel32, Pixel32, C32To32StripNoPixelAlphaFixedColorAddNoAlpha,
                                C32To32StripNoPixelAlphaFixedColorAddNoAlpha>;
using CBlitIncreasedGammaRLE16To16 =
    CRLEAlphaToUncompressed<unsigned short, unsigned short, CopyOpaqueIncreasedGammaStripFuncTable16To16,
                            FillOpaqueIncreasedGammaStripFuncTable16To16, CopyAlphaIncreasedGammaStripFuncTable16To16,
                            FillAlphaIncreasedGammaStripFuncTable16To16,
                            CopyTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                            FillTranslucentOpaqueIncreasedGammaStripFuncTable16To16,
                            CopyTranslucentAlphaIncreasedGammaStripFuncTable16To16,
                            FillTranslucentAlphaIncreasedGammaStripFuncTable16To16, CGenericStrip>;

using CBlitDecreasedGamma16To16 =
    CUncompressedToUncompressed<unsigned short, unsigned short, CCopyOpaqueDecreasedGammaStrip16To16,
                                CCopyOpaqueDecreasedGammaStrip16To16>;
using CBlitDecreasedGamma16To32 = CUncompressedToUncompressed<unsigned short, Pixel32, CCopyOpaqueDecreasedGammaStrip16To32,
                                                              CCopyOpaqueDecreasedGammaStrip16To32>;
using CBlitDecreasedGamma24To16 =
    CUncompressedToUncompressed<Pixel24, unsigned short, C24To16StripFixedColorBlendNoAlpha,
                                C24To16StripFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma24To24 =
    CUncompressedToUncompressed<Pixel24, Pixel24, C24To24StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C24To24StripNoPixelAlphaFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma24To32 = CUncompressedToUncompressed<Pixel24, Pixel32, C24To32StripFixedColorBlendNoAlpha,
                                                              C24To32StripFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma32To16 =
    CUncompressedToUncompressed<Pixel32, unsigned short, C32To16StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C32To16StripNoPixelAlphaFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma32To24 =
    CUncompressedToUncompressed<Pixel32, Pixel24, C32To24StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C32To24StripNoPixelAlphaFixedColorBlendNoAlpha>;
using CBlitDecreasedGamma32To32 =
    CUncompressedToUncompressed<Pixel32, Pixel32, C32To32StripNoPixelAlphaFixedColorBlendNoAlpha,
                                C32To32StripNoPixelAlphaFixedColorBlendNoAlpha>;

}  // namespace

// ---- The brightening mode ----

CBlitNormalWithIncreasedGammaCorrection::CBlitNormalWithIncreasedGammaCorrection()
{
    // The entries past 31 do the clamping: index 40 gives 31. A lookup therefore needs no
    // comparison per pixel.
    for (unsigned int i = 0; i < 64; ++i) {
        BNWIGC_RedWithAdd[i] = (i < 31 ? i : 31) << 11;
        BNWIGC_BlueWithAdd[i] = i < 31 ? i : 31;
    }
    for (unsigned int i = 0; i < 128; ++i)
        BNWIGC_GreenWithAdd[i] = (i < 63 ? i : 63) << 5;

    // 8- and 24-bit sources into 565 are converted as "Normal" converts them, uncorrected.
    RegisterBlitFunction(8, 0, 16, 0, &CBlitNormal8To16::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitIncreasedGamma16To16::Blit);
    RegisterBlitFunction(16, 0, 32, 0, &CBlitIncreasedGamma16To32::Blit);
    RegisterBlitFunction(24, 0, 16, 0, &CBlitNormal24To16::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitIncreasedGamma24To24::Blit);
    RegisterBlitFunction(24, 0, 32, 0, &CBlitIncreasedGamma24To32::Blit);
    // Unlike the 24-bit source above, a 32-bit source going into 565 is brightened, by adding the
    // fixed colour before rounding.
    RegisterBlitFunction(32, 0, 16, 0, &CBlitIncreasedGamma32To16::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitIncreasedGamma32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitIncreasedGamma32To32::Blit);
    // The run-length strips brighten through BlitBrighten565 first and blend afterwards, so they
    // follow the same tables and amounts. The darkening mode registers no counterpart.
    RegisterBlitFunction(16, 4, 16, 0, &CBlitIncreasedGammaRLE16To16::Blit);
}

CBlitNormalWithIncreasedGammaCorrection::~CBlitNormalWithIncreasedGammaCorrection() = default;

// Amount 100 gives 25 for 6-bit fields, 12 for 5-bit fields and the colour (100, 100, 100, 255).
// The colour is shared with the darkening mode, whose setter overwrites it: call this one again
// before brightening 24- or 32-bit sources if the other was called in between.
void CBlitNormalWithIncreasedGammaCorrection::SetGammaCorrection(long amount)
{
    amount = ClampAmount(amount);
    // Kept only for GetGammaCorrection; the blits read the globals set below.
    m_GammaCorrection = int32_t(amount);
    BNWIGC_GammaCorrection6BitAdd = unsigned(amount) >> 2;
    BNWIGC_GammaCorrection5BitAdd = unsigned(amount) >> 3;
    const uint8_t k = uint8_t(amount);
    // The fixed-colour strips mask off the fourth byte, so the 255 has no effect on their result.
    g_BlitTransColorBlend = Pixel32{k, k, k, 255};
}

// ---- The darkening mode ----

CBlitNormalWithDecreasedGammaCorrection::CBlitNormalWithDecreasedGammaCorrection()
{
    // Entries for zero and below hold 0, which is the lower clamp. Fields of 0..31 less amounts of
    // 0..31 reach indices -31 to 31, so this range covers every lookup.
    for (int i = -32; i < 32; ++i) {
        const unsigned int v = i > 0 ? unsigned(i) : 0;
        s_RedWithSubtract[i + 32] = v << 11;
        s_BlueWithSubtract[i + 32] = v;
    }
    // The same for green, where lookups run from -63 to 63.
    for (int i = -64; i < 64; ++i)
        s_GreenWithSubtract[i + 64] = (i > 0 ? unsigned(i) : 0) << 5;

    RegisterBlitFunction(8, 0, 16, 0, &CBlitNormal8To16::Blit);
    RegisterBlitFunction(16, 0, 16, 0, &CBlitDecreasedGamma16To16::Blit);
    RegisterBlitFunction(16, 0, 32, 0, &CBlitDecreasedGamma16To32::Blit);
    // Here 24-bit sources into 565 are corrected too; only the 8-bit source is copied by the
    // "Normal" function.
    RegisterBlitFunction(24, 0, 16, 0, &CBlitDecreasedGamma24To16::Blit);
    RegisterBlitFunction(24, 0, 24, 0, &CBlitDecreasedGamma24To24::Blit);
    RegisterBlitFunction(24, 0, 32, 0, &CBlitDecreasedGamma24To32::Blit);
    RegisterBlitFunction(32, 0, 16, 0, &CBlitDecreasedGamma32To16::Blit);
    RegisterBlitFunction(32, 0, 24, 0, &CBlitDecreasedGamma32To24::Blit);
    RegisterBlitFunction(32, 0, 32, 0, &CBlitDecreasedGamma32To32::Blit);
}

CBlitNormalWithDecreasedGammaCorrection::~CBlitNormalWithDecreasedGammaCorrection() = default;

// Amount 100 subtracts 25 or 12 from 565 fields and sets the factor to 155, so an 8-bit channel of
// 200 becomes (200 * 155) >> 8 = 121. Amount 255 makes the factor 0 and everything black. As with
// the brightening setter, the last call of either one decides the shared colour.
void CBlitNormalWithDecreasedGammaCorrection::SetGammaCorrection(long amount)
{
    amount = ClampAmount(amount);
    m_GammaCorrection = int32_t(amount);
    GammaCorrection6BitSubtract = unsigned(amount) >> 2;
    GammaCorrection5BitSubtract = unsigned(amount) >> 3;
    // The factor falls as the amount rises. At amount 0 it is 255, and since the product is
    // divided by 256, a channel of 255 comes out as 254.
    const uint8_t k = uint8_t(255 - amount);
    g_BlitTransColorBlend = Pixel32{k, k, k, 255};
}

// Constructing these fills the tables and registers the functions, so a blit run from a static
// initialiser in another source file could come before that and find zeros in the tables. The
// amounts are global, so a second object of either class would share them while keeping its own
// m_GammaCorrection.
CBlitNormalWithIncreasedGammaCorrection BlitNormalWithIncreasedGammaCorrection;
CBlitNormalWithDecreasedGammaCorrection BlitNormalWithDecreasedGammaCorrection;
