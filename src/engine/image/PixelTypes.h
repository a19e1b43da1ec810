// Pixel types of the frame depths and CColor, the colour every drawing call takes: red,
// green, blue and alpha kept in the packed forms of all four depths at once.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// A 24-bit pixel: bytes blue, green, red.
struct Pixel24 {
    uint8_t b;
    uint8_t g;
    uint8_t r;
};
static_assert(sizeof(Pixel24) == 3, "Pixel24 is three bytes");

// A 32-bit pixel: bytes blue, green, red, alpha; read as one little-endian word it is
// A << 24 | R << 16 | G << 8 | B.
struct Pixel32 {
    uint8_t b;
    uint8_t g;
    uint8_t r;
    uint8_t a;

    constexpr uint32_t GetPacked() const
    {
        return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }
    static constexpr Pixel32 FromPacked(uint32_t v)
    {
        return Pixel32{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
    constexpr bool operator==(const Pixel32& o) const
    {
        return b == o.b && g == o.g && r == o.r && a == o.a;
    }
};
static_assert(sizeof(Pixel32) == 4, "Pixel32 is four bytes");

// Packs 8-bit channels into 565 before the blitters' rounding tables exist: 5-bit channels
// min((v + 4) >> 3, 31), green min((g + 2) >> 2, 63). Usable in constant expressions, so
// colour constants are ready before any static initialiser runs.
constexpr uint32_t PackRGBTo16BitByShift(uint32_t r, uint32_t g, uint32_t b)
{
    uint32_t r5 = (r + 4) >> 3;
    uint32_t g6 = (g + 2) >> 2;
    uint32_t b5 = (b + 4) >> 3;
    if (r5 > 31)
        r5 = 31;
    if (g6 > 63)
        g6 = 63;
    if (b5 > 31)
        b5 = 31;
    return r5 << 11 | g6 << 5 | b5;
}

class CColor {
public:
    // Flags bits.
    static constexpr uint32_t kIndexValid = 1u;      // m_Index holds the palette index
    static constexpr uint32_t kFastIndexLookup = 2u;  // index through the 15-bit inverse table

    Pixel32 m_Color32{0, 0, 0, 0};  // first member: renderers read it as the packed tint
    Pixel24 m_Color24{0, 0, 0};
    uint8_t m_Unused24 = 0;
    uint16_t m_Color16 = 0;
    uint8_t m_Index = 0;
    uint32_t m_Flags = 0;

    // Flags 0, nothing else set.
    constexpr CColor() = default;
    // Flags cleared, channels set, fast index lookup on.
    constexpr CColor(unsigned int r, unsigned int g, unsigned int b, unsigned int a)
    {
        m_Flags = 0;
        SetFast(r, g, b, a);
    }

    // Sets every packed form; the index becomes invalid and will come from the inverse table.
    constexpr void SetFast(unsigned int r, unsigned int g, unsigned int b, unsigned int a)
    {
        SetChannels(r, g, b, a);
        m_Flags = (m_Flags & ~kIndexValid) | kFastIndexLookup;
    }
    // Sets every packed form; the index becomes invalid and will come from an exact search.
    constexpr void SetAccurate(unsigned int r, unsigned int g, unsigned int b, unsigned int a)
    {
        SetChannels(r, g, b, a);
        m_Flags &= ~(kIndexValid | kFastIndexLookup);
    }
    // A 565 value expanded to 8-bit channels, alpha 255, as SetFast.
    void SetFrom16Bit(unsigned int v);
    // The game palette's entry index, alpha 255; the index is kept and valid.
    void SetFromIndex(unsigned int index);
    // Opaque black; the flags are left as they are.
    constexpr void Zero()
    {
        m_Color32 = Pixel32{0, 0, 0, 255};
        m_Color24 = Pixel24{0, 0, 0};
        m_Unused24 = 0;
        m_Color16 = 0;
        m_Index = 0;
    }
    // The game-palette index for this colour, cached (kIndexValid).
    unsigned int CalculateColor8();
    // The cached index when valid, otherwise computed now.
    unsigned int GetColor8()
    {
        return (m_Flags & kIndexValid) ? m_Index : CalculateColor8();
    }

    constexpr unsigned int GetRed() const { return m_Color32.r; }
    constexpr unsigned int GetGreen() const { return m_Color32.g; }
    constexpr unsigned int GetBlue() const { return m_Color32.b; }
    constexpr unsigned int GetAlpha() const { return m_Color32.a; }
    // A << 24 | R << 16 | G << 8 | B.
    constexpr uint32_t GetColor32() const { return m_Color32.GetPacked(); }
    // R << 16 | G << 8 | B.
    constexpr uint32_t GetColor24() const
    {
        return uint32_t(m_Color24.r) << 16 | uint32_t(m_Color24.g) << 8 | m_Color24.b;
    }
    constexpr uint32_t GetColor16() const { return m_Color16; }
    constexpr uint32_t GetFlags() const { return m_Flags; }
    constexpr bool IsIndexValid() const { return (m_Flags & kIndexValid) != 0; }

    // Equal when red, green and blue are equal: alpha is the drawing opacity, not the colour.
    constexpr bool operator==(const CColor& o) const
    {
        return m_Color32.r == o.m_Color32.r && m_Color32.g == o.m_Color32.g && m_Color32.b == o.m_Color32.b;
    }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }

    // Modulation: each channel, alpha included, becomes trunc(c * m / 255); set with SetFast.
    CColor& operator*=(const CColor& m);

private:
    constexpr void SetChannels(unsigned int r, unsigned int g, unsigned int b, unsigned int a)
    {
        m_Color32 = Pixel32{uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a)};
        m_Color24 = Pixel24{uint8_t(b), uint8_t(g), uint8_t(r)};
        m_Unused24 = 0;
        if (std::is_constant_evaluated())
            m_Color16 = uint16_t(PackRGBTo16BitByShift(r & 255, g & 255, b & 255));
        else
            m_Color16 = uint16_t(PackRGBTo16Bit(r & 255, g & 255, b & 255));
    }
    // CBlitType::RGBTo16Bit, kept out of line so this header need not see the blitters.
    static uint32_t PackRGBTo16Bit(unsigned int r, unsigned int g, unsigned int b);
};
static_assert(sizeof(CColor) == 16, "CColor layout");
