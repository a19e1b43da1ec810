// Per-pixel reference of the blit modes for the tests: each pixel computed straight from the
// blend and conversion rules with plain arithmetic, never through the strips or drivers.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Blit.h"
#include "PixelTypes.h"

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

}  // namespace BlitRef
