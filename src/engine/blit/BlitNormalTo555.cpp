// Copies into a 555 display: the strips, their tables, the three global modes and registrations.

#include "blit/BlitNormalTo555.h"

#include <cstring>

namespace {

// A field plus or minus the 5-bit amount, clamped, in its 555 place. The subtract tables are
// indexed from -32 and reached through pointers to their entry 0.
unsigned int RedWithAdd[64];
unsigned int GreenWithAdd[64];
unsigned int BlueWithAdd[64];
unsigned int s_RedWithSubtract[64];
unsigned int s_GreenWithSubtract[64];
unsigned int s_BlueWithSubtract[64];
const unsigned int* const RedWithSubtract = s_RedWithSubtract + 32;
const unsigned int* const GreenWithSubtract = s_GreenWithSubtract + 32;
const unsigned int* const BlueWithSubtract = s_BlueWithSubtract + 32;
// The 5-bit amounts, 0 until a setter runs and then 0..31. They belong to the file and not to a
// mode object, because the static strips have no object to read them from.
unsigned int GammaCorrection5BitAdd;
unsigned int GammaCorrection5BitSubtract;

long ClampAmount(long amount) { return amount < 0 ? 0 : amount > 255 ? 255 : amount; }

// The mask 0xFFC0 removes bit 5, the lowest green bit, before the shift; otherwise it would land
// in bit 4, the top bit of blue. 0xFFFF becomes 0x7FFF.
inline unsigned int To555(unsigned int p) { return (p & 0x001Fu) | ((p & 0xFFC0u) >> 1); }

inline unsigned int Brighten555(unsigned int q)
{
    // A field and the amount are each at most 31, so the index stays at or below 62, inside the 64
    // entries. Field 20 with amount 15 reads entry 35, which holds 31. Clamping each field by
    // itself keeps a carry out of its neighbour.
    const unsigned int a = GammaCorrection5BitAdd & 31;
    return RedWithAdd[((q >> 10) & 31) + a] | GreenWithAdd[((q >> 5) & 31) + a] | BlueWithAdd[(q & 31) + a];
}

inline unsigned int Darken555(unsigned int q)
{
    // Signed arithmetic is needed here, as the index may run from -31 to 31 and an unsigned
    // difference would wrap. Field 10 with amount 15 reads entry -5, which holds 0.
    const int a = int(GammaCorrection5BitSubtract & 31);
    return RedWithSubtract[int((q >> 10) & 31) - a] | GreenWithSubtract[int((q >> 5) & 31) - a] |
           BlueWithSubtract[int(q & 31) - a];
}

// For 0x00FF8040 red gives 0x7C00, green 0x0200 and blue 0x0008, together 0x7E08. The masks also
// discard the alpha byte.
inline unsigned int Truncate32To555(uint32_t v)
{
    // Bytes B, G, R, A of the little-endian word: each colour byte's top five bits.
    return (v >> 9 & 0x7C00u) | (v >> 6 & 0x03E0u) | (v >> 3 & 0x001Fu);
}

// Writes count converted pixels, two per 32-bit store. The stores go through memcpy, so every
// pixel comes out the same whatever the row length and the alignment of the destination.
template <class TConvert>
inline void StorePairs(unsigned short* dest, unsigned int count, TConvert convert)
{
    unsigned char* d = reinterpret_cast<unsigned char*>(dest);
    unsigned int i = 0;
    // Written as i + 2 <= count because count - 1 would wrap for an empty row. Five pixels make
    // two pair stores and one single store; zero pixels write nothing.
    for (; i + 2 <= count; i += 2) {
        // The first pixel goes into the low half, which a little-endian store puts first in
        // memory. convert must return no more than 16 bits, or the first pixel would spill into
        // the second.
        const uint32_t pair = uint32_t(convert(i)) | uint32_t(convert(i + 1)) << 16;
        std::memcpy(d + 2 * size_t(i), &pair, 4);
    }
    if (i < count)
        BlitStore16(d + 2 * size_t(i), convert(i));
}

// Fills the clamp tables for both gamma modes. Each of the two constructors calls it, so neither
// depends on the other being built first; a second run writes the same values.
void BuildTables()
{
    for (unsigned int i = 0; i < 64; ++i) {
        const unsigned int v = i < 31 ? i : 31;
        RedWithAdd[i] = v << 10;
        GreenWithAdd[i] = v << 5;
        BlueWithAdd[i] = v;
    }
    // Slot i + 32 holds max(i, 0) in field position, so every negative result of a subtraction
    // reads as 0.
    for (int i = -32; i < 32; ++i) {
        const unsigned int v = i > 0 ? unsigned(i) : 0;
        s_RedWithSubtract[i + 32] = v << 10;
        s_GreenWithSubtract[i + 32] = v << 5;
        s_BlueWithSubtract[i + 32] = v;
    }
}

}  // namespace

// ---- Strips ----

void C8To15Strip::DoStrip(unsigned short* dest, const unsigned char* source, unsigned int count, const unsigned char*,
                          int, int)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(CBlitType::p15BitGamePaletteLookup[source[i]]);
}

void C16To15Strip::DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count,
                           const unsigned char*, int, int)
{
    StorePairs(dest, count, [source](unsigned int i) { return To555(source[i]); });
}

void C24To15Strip::DoStrip(unsigned short* dest, const Pixel24* source, unsigned int count, const unsigned char*,
                           int, int)
{
    for (unsigned int i = 0; i < count; ++i) {
        const Pixel24 s = source[i];
        // The three entries are added and not masked, so the result is a valid pixel only while
        // each table keeps to the bits of its own field.
        dest[i] = static_cast<unsigned short>(CBlitType::RoundingTable8To5BitShift10[s.r] +
                                              CBlitType::RoundingTable8To5BitShift5[s.g] +
                                              CBlitType::RoundingTable8To5Bit[s.b]);
    }
}

void CNoBlend32To15Strip::DoStrip(unsigned short* dest, const Pixel32* source, unsigned int count,
                                  const unsigned char*, int, int)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
    StorePairs(dest, count, [s](unsigned int i) { return Truncate32To555(BlitLoad32(s + 4 * size_t(i))); });
}

void CIncreasedGamma16To15Strip::DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count,
                                         const unsigned char*, int, int)
{
    // Converting to 555 first makes all three fields 5 bits wide, so one amount and one table size
    // serve them all. The lowest green bit is therefore gone before the gamma step.
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(Brighten555(To555(source[i])));
}

void CDecreasedGamma16To15Strip::DoStrip(unsigned short* dest, const unsigned short* source, unsigned int count,
                                         const unsigned char*, int, int)
{
    for (unsigned int i = 0; i < count; ++i)
        dest[i] = static_cast<unsigned short>(Darken555(To555(source[i])));
}

// ---- The blit functions (the same strip at every opacity) ----

namespace {

template <class TSource, class TStrip>
using CTo555 = CUncompressedToUncompressed<TSource, unsigned short, TStrip, TStrip>;

// Fills the four plain source depths of a mode. The target is registered as 16 bits, the same key
// the 565 modes use, so it is the choice of mode object that decides between 555 and 565 output.
void RegisterFour(CBlitType* mode, BlitFunction from8, BlitFunction from16, BlitFunction from24, BlitFunction from32)
{
    mode->RegisterBlitFunction(8, 0, 16, 0, from8);
    mode->RegisterBlitFunction(16, 0, 16, 0, from16);
    mode->RegisterBlitFunction(24, 0, 16, 0, from24);
    mode->RegisterBlitFunction(32, 0, 16, 0, from32);
}

}  // namespace

CBlitNormalTo555::CBlitNormalTo555()
{
    RegisterFour(this, &CTo555<unsigned char, C8To15Strip>::Blit, &CTo555<unsigned short, C16To15Strip>::Blit,
                 &CTo555<Pixel24, C24To15Strip>::Blit, &CTo555<Pixel32, CNoBlend32To15Strip>::Blit);
}

CBlitNormalTo555::~CBlitNormalTo555() = default;

CBlitNormalWithIncreasedGammaCorrectionTo555::CBlitNormalWithIncreasedGammaCorrectionTo555()
{
    // The tables must be filled before the 16-bit strip first runs. 8-bit sources use the plain
    // palette strip, which reads neither the amount nor the tint.
    BuildTables();
    RegisterFour(this, &CTo555<unsigned char, C8To15Strip>::Blit, &CTo555<unsigned short, CIncreasedGamma16To15Strip>::Blit,
                 &CTo555<Pixel24, C24To15StripNoPixelAlphaFixedColorAddNoAlpha>::Blit,
                 &CTo555<Pixel32, C32To15StripNoPixelAlphaFixedColorAddNoAlpha>::Blit);
}

CBlitNormalWithIncreasedGammaCorrectionTo555::~CBlitNormalWithIncreasedGammaCorrectionTo555() = default;

// Stores the amount in two forms: 5-bit for 16-bit sources and the shared tint for 24- and 32-bit
// ones. An amount of 100 gives 12 and the tint (100, 100, 100, 255). Other modes write the same
// tint, so the latest writer decides what the 24- and 32-bit blits use.
void CBlitNormalWithIncreasedGammaCorrectionTo555::SetGammaCorrection(long amount)
{
    // Clamping comes first because the later narrowing would wrap: 256 would turn into a tint of 0
    // and, after the mask in Brighten555, into an amount of 0.
    amount = ClampAmount(amount);
    m_GammaCorrection = int32_t(amount);
    GammaCorrection5BitAdd = unsigned(amount) >> 3;
    const uint8_t k = uint8_t(amount);
    g_BlitTransColorBlend = Pixel32{k, k, k, 255};
}

CBlitNormalWithDecreasedGammaCorrectionTo555::CBlitNormalWithDecreasedGammaCorrectionTo555()
{
    BuildTables();
    RegisterFour(this, &CTo555<unsigned char, C8To15Strip>::Blit, &CTo555<unsigned short, CDecreasedGamma16To15Strip>::Blit,
                 &CTo555<Pixel24, C24To15StripNoPixelAlphaFixedColorBlendNoAlpha>::Blit,
                 &CTo555<Pixel32, C32To15StripNoPixelAlphaFixedColorBlendNoAlpha>::Blit);
}

CBlitNormalWithDecreasedGammaCorrectionTo555::~CBlitNormalWithDecreasedGammaCorrectionTo555() = default;

// Works like the increasing setter, but the tint is a factor and so runs the other way: amount 100
// subtracts 12 from 555 fields and multiplies 8-bit channels by 155 / 256. At 255 the fields lose
// 31 and the factor is 0, so both paths end in black.
void CBlitNormalWithDecreasedGammaCorrectionTo555::SetGammaCorrection(long amount)
{
    amount = ClampAmount(amount);
    m_GammaCorrection = int32_t(amount);
    GammaCorrection5BitSubtract = unsigned(amount) >> 3;
    const uint8_t k = uint8_t(255 - amount);
    g_BlitTransColorBlend = Pixel32{k, k, k, 255};
}

// These objects are not added to CBlitTypeList here; callers reach them through the extern
// declarations. Their constructors leave the amounts and the tint alone, so a gamma mode needs its
// setter called before its first blit.
CBlitNormalTo555 BlitNormalTo555;
CBlitNormalWithIncreasedGammaCorrectionTo555 BlitNormalWithIncreasedGammaCorrectionTo555;
CBlitNormalWithDecreasedGammaCorrectionTo555 BlitNormalWithDecreasedGammaCorrectionTo555;
