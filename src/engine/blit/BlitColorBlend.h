// The colour-blend blit modes: a 32-bit source tinted by the shared colour g_BlitTransColorBlend,
// then alpha-blended (CBlitTransBlendMultColor) or added (CBlitTransBlendAddColor) onto 32 bits.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitTemplate32BitSource.h"
#include "blit/BlitTemplateFuncs.h"
#include "image/PixelTypes.h"

// The one tint of both modes (bytes blue, green, red, alpha; all 0 until first written). The
// transformed blit sets it right before its blits, the gamma modes when their gamma changes.
extern Pixel32 g_BlitTransColorBlend;

// Tinted source alpha-blended: a = (source alpha * tint alpha) >> 8; a <= 7 leaves the pixel;
// t = (source * tint) >> 8 per channel; a >= 248 writes (t, alpha 0), otherwise each of blue,
// green and red becomes d + floor((t - d) * a / 256) and the alpha byte stays.
class C32To32StripMultBlend {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int);
};

// Tinted source added: each of blue, green and red becomes min(d + ((t * a) >> 8), 255); the
// alpha byte stays; a <= 7 leaves the pixel.
class C32To32StripAddBlend {
public:
    static void DoStrip(Pixel32* dest, const Pixel32* source, unsigned int count, const unsigned char*, int, int);
};

// 32 to 32 only; below full opacity both draw an ordinary opacity-scaled blend without the tint.
class CBlitTransBlendMultColor : public CBlitType {
public:
    CBlitTransBlendMultColor();
    ~CBlitTransBlendMultColor() override;
};

class CBlitTransBlendAddColor : public CBlitType {
public:
    CBlitTransBlendAddColor();
    ~CBlitTransBlendAddColor() override;
};

using CBlitTransBlendMult32To32 =
    CUncompressedToUncompressed<Pixel32, Pixel32, C32To32StripMultBlend, CSingleAlpha32To32Strip>;
using CBlitTransBlendAdd32To32 =
    CUncompressedToUncompressed<Pixel32, Pixel32, C32To32StripAddBlend, CSingleAlpha32To32Strip>;
