// The colour-blend blit modes: the shared tint, the two strips and their registrations.

#include "blit/BlitColorBlend.h"

#include "blit/BlitTrans.h"

// Tints a 32-bit row with one shared colour and puts it on a 32-bit target, either alpha-blended
// or added. Both strips first scale the source alpha by the tint alpha, skip pixels that come out
// nearly transparent, then scale the colour channels. The constructors only register the blits, so
// the tint must be written before drawing; while its alpha is 0, both strips leave the target
// untouched.
Pixel32 g_BlitTransColorBlend = {0, 0, 0, 0};

void C32To32StripMultBlend::DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*,
                                    int, int)
{
    const Pixel32 c = g_BlitTransColorBlend;
    for (unsigned int i = 0; i < count; ++i) {
        const Pixel32 s = source[i];
        // With a tint alpha of 128, source alpha 15 gives 7 and is skipped, while 16 gives 8 and
        // is drawn.
        const unsigned int a = (unsigned(s.a) * c.a) >> 8;
        if (a <= 7)
            continue;
        const unsigned int tB = (unsigned(s.b) * c.b) >> 8;
        const unsigned int tG = (unsigned(s.g) * c.g) >> 8;
        const unsigned int tR = (unsigned(s.r) * c.r) >> 8;
        // Two alphas of 255 give only 254 here, so the opaque case has to start below 255.
        if (a >= 248) {
            dest[i] = Pixel32{uint8_t(tB), uint8_t(tG), uint8_t(tR), 0};
            continue;
        }
        // d * (256 - a) + t * a, then >> 8: the floor of d + (t - d) * a / 256.
        Pixel32& d = dest[i];
        const unsigned int inv = 256 - a;
        d.b = uint8_t((d.b * inv + tB * a) >> 8);
        d.g = uint8_t((d.g * inv + tG * a) >> 8);
        d.r = uint8_t((d.r * inv + tR * a) >> 8);
    }
}

void C32To32StripAddBlend::DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*,
                                   int, int)
{
    const Pixel32 c = g_BlitTransColorBlend;
    for (unsigned int i = 0; i < count; ++i) {
        const Pixel32 s = source[i];
        const unsigned int a = (unsigned(s.a) * c.a) >> 8;
        if (a <= 7)
            continue;
        const unsigned int tB = (unsigned(s.b) * c.b) >> 8;
        const unsigned int tG = (unsigned(s.g) * c.g) >> 8;
        const unsigned int tR = (unsigned(s.r) * c.r) >> 8;
        Pixel32& d = dest[i];
        // Both t and a are at most 254, so the index never exceeds 255 + 252 = 507. For d = 200, t
        // = 200, a = 128 the sum is 300 and is stored as 255.
        d.b = uint8_t(g_Clamp512To255[d.b + ((tB * a) >> 8)]);
        d.g = uint8_t(g_Clamp512To255[d.g + ((tG * a) >> 8)]);
        d.r = uint8_t(g_Clamp512To255[d.r + ((tR * a) >> 8)]);
    }
}

CBlitTransBlendMultColor::CBlitTransBlendMultColor()
{
    RegisterBlitFunction(32, 0, 32, 0, &CBlitTransBlendMult32To32::Blit);
}

CBlitTransBlendMultColor::~CBlitTransBlendMultColor() = default;

CBlitTransBlendAddColor::CBlitTransBlendAddColor()
{
    // The add strip clamps through g_Clamp512To255: make sure it is filled even if this mode is
    // built before "Transparent Mask".
    BlitFillClamp512To255();
    RegisterBlitFunction(32, 0, 32, 0, &CBlitTransBlendAdd32To32::Blit);
}

CBlitTransBlendAddColor::~CBlitTransBlendAddColor() = default;
