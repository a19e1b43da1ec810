// Per-pixel reference of the blit modes for the tests: each pixel computed straight from the
// blend and conversion rules with plain arithmetic, never through the strips or drivers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "blit/Blit.h"
#include "image/PixelTypes.h"

namespace BlitRef {

inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// 5- and 6-bit channels expanded to 8 bits.
inline int Expand5(int v)
{
    // Fixed values (not all of them the nearest: 11 gives 91).
    static const int s_Values[32] = {0,   8,   16,  25,  33,  41,  49,  58,  66,  74,  82,  91,  99,  107, 115, 123,
                                     132, 140, 148, 156, 165, 173, 181, 189, 197, 206, 214, 222, 230, 239, 247, 255};
    return s_Values[v];
}
inline int Expand6(int v) { return (v * 510 + 63) / 126; }
// 8-bit channels rounded to 5 and 6 bits (what the rounding tables hold).
inline int Round5(int v) { return (v * 31 + 127) / 255; }
inline int Round6(int v) { return (v * 63 + 127) / 255; }
inline unsigned Pack565Rounded(int r, int g, int b) { return unsigned(Round5(r) << 11 | Round6(g) << 5 | Round5(b)); }
inline unsigned Pack555Rounded(int r, int g, int b) { return unsigned(Round5(r) << 10 | Round5(g) << 5 | Round5(b)); }

struct CRGB {
    int b, g, r;
};
inline CRGB From565(unsigned v) { return CRGB{Expand5(int(v & 31)), Expand6(int((v >> 5) & 63)), Expand5(int(v >> 11))}; }

// The opacity weighting W[x] = (x * level) div 255.
inline int W(int level, int x) { return x * level / 255; }

inline unsigned Blend565(unsigned d, unsigned s, int alpha)
{
    const int a5 = alpha >> 3, a6 = alpha >> 2;
    const int dr = int(d >> 11), dg = int((d >> 5) & 63), db = int(d & 31);
    const int sr = int(s >> 11), sg = int((s >> 5) & 63), sb = int(s & 31);
    const int r = dr + FloorDiv((sr - dr) * a5, 32);
    const int g = dg + FloorDiv((sg - dg) * a6, 64);
    const int b = db + FloorDiv((sb - db) * a5, 32);
    return unsigned(r << 11 | g << 5 | b);
}
inline int Blend24(int d, int s, int alpha) { return d + (s - d) * alpha / 256; }
inline int Blend32Over24(int d, int s, int alpha) { return d + ((s - d) * alpha + 255) / 256; }

// Pixel access by byte pointer.
inline unsigned Load16(const unsigned char* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
inline void Store16(unsigned char* p, unsigned v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}


// ---- Rules of the light, shadow, gamma, 555 and tiling modes ----

inline int Min(int a, int b) { return a < b ? a : b; }
inline int Max(int a, int b) { return a > b ? a : b; }

// "Blend Amplify Light": min(floor(d + s * d / 31 + 0.5), 31) per 5-bit channel, the upper five
// green bits standing for green; the result's lowest green bit is 0.
inline int AmplifyChannel(int d, int s) { return Min((62 * d + 2 * s * d + 31) / 62, 31); }
inline unsigned Amplify565(unsigned d, unsigned s)
{
    const int r = AmplifyChannel(int(d >> 11), int(s >> 11));
    const int g = AmplifyChannel(int((d >> 6) & 31), int((s >> 6) & 31));
    const int b = AmplifyChannel(int(d & 31), int(s & 31));
    return unsigned(r << 11 | g << 6 | b);
}

// "Blit As Shadow": the darkening alpha of an opaque pixel, of a partly transparent pixel of a
// copy run and of a fill run; below full opacity each is weighted by the level.
inline int ShadowOpaqueAlpha() { return 100; }
inline int ShadowCopyAlpha(int a) { return 100 * a / 255; }
inline int ShadowFillAlpha(int a) { return a * 100 / 256; }
inline unsigned Shadow565(unsigned d, int A) { return Blend565(d, 0, A); }
// 32-bit shadow of a pixel with (already weighted) alpha a.
inline void Shadow32(unsigned char* d, int a)
{
    if (a <= 7)
        return;
    const int f = 255 - a * 100 / 256;
    for (int i = 0; i < 3; ++i)
        d[i] = uint8_t(d[i] * f / 256);
    d[3] = 0;
}

// Gamma corrections of 565 fields by an amount 0..255.
inline unsigned Bright565(unsigned p, int amount)
{
    const int a5 = amount / 8, a6 = amount / 4;
    return unsigned(Min(int(p >> 11) + a5, 31) << 11 | Min(int((p >> 5) & 63) + a6, 63) << 5 | Min(int(p & 31) + a5, 31));
}
inline unsigned Dark565(unsigned p, int amount)
{
    const int a5 = amount / 8, a6 = amount / 4;
    return unsigned(Max(int(p >> 11) - a5, 0) << 11 | Max(int((p >> 5) & 63) - a6, 0) << 5 | Max(int(p & 31) - a5, 0));
}
// 8-bit channels brightened (added) or darkened (multiplied by 255 - amount over 256).
inline int BrightChannel(int c, int amount) { return Min(c + amount, 255); }
inline int DarkChannel(int c, int amount) { return c * (255 - amount) / 256; }

// 555 from 565 (the lowest green bit dropped) and its corrections; 8-bit channels truncated.
inline unsigned To555(unsigned p) { return (p >> 11) << 10 | ((p >> 6) & 31) << 5 | (p & 31); }
inline unsigned Bright555(unsigned q, int amount)
{
    const int a = amount / 8;
    return unsigned(Min(int(q >> 10) + a, 31) << 10 | Min(int((q >> 5) & 31) + a, 31) << 5 | Min(int(q & 31) + a, 31));
}
inline unsigned Dark555(unsigned q, int amount)
{
    const int a = amount / 8;
    return unsigned(Max(int(q >> 10) - a, 0) << 10 | Max(int((q >> 5) & 31) - a, 0) << 5 | Max(int(q & 31) - a, 0));
}
inline unsigned Pack555Truncated(int r, int g, int b) { return unsigned((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); }

// The tiled 32-over-32 blend at level L: e = (A * L + 255) >> 8, the destination alpha 255.
inline void WrapBlend32(unsigned char* d, const unsigned char* s, int level)
{
    const int e = (s[3] * level + 255) / 256;
    for (int i = 0; i < 3; ++i)
        d[i] = uint8_t(d[i] + ((s[i] - d[i]) * e + 255) / 256);
    d[3] = 255;
}

}  // namespace BlitRef
