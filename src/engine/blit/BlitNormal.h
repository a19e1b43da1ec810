// The "Normal" blit mode (BlitNormal): converts source pixels to the destination's format and
// writes them over it; colour 0 is drawn like any colour and 32-bit alpha is ignored when opaque.
#pragma once

#include "blit/Blit.h"
#include "blit/BlitTrans.h"

class CBlitNormal : public CBlitType {
public:
    // Registers the mode's twenty blit functions.
    CBlitNormal();
    ~CBlitNormal() override;
};

extern CBlitNormal BlitNormal;

// ---- The blit functions of the pairs this mode draws in its own way ----

using CBlitNormal8To8 =
    CUncompressedToUncompressed<unsigned char, unsigned char, CMemCopyStrip<unsigned char>, CAlphaByteMixSource80_Dest20>;
using CBlitNormal8To16 = CUncompressedToUncompressed<unsigned char, unsigned short, C8To16Strip, C8To16Strip>;
using CBlitNormal8To24 = CUncompressedToUncompressed<unsigned char, Pixel24, C8To24Strip, C8To24Strip>;
using CBlitNormal8To32 = CUncompressedToUncompressed<unsigned char, Pixel32, C8To32Strip, C8To32Strip>;
using CBlitNormal16To8 = CUncompressedToUncompressed<unsigned short, unsigned char, C16To8Strip, C16To8Strip>;
using CBlitNormal16To16 = CUncompressedToUncompressed<unsigned short, unsigned short, CMemCopyStrip<unsigned short>,
                                                      CCopySingleAlphaStrip16To16>;
using CBlitNormal16To24 = CUncompressedToUncompressed<unsigned short, Pixel24, C16To24Strip, C16To24Strip>;
using CBlitNormal24To8 = CUncompressedToUncompressed<Pixel24, unsigned char, C24To8Strip, C24To8Strip>;
using CBlitNormal24To16 = CUncompressedToUncompressed<Pixel24, unsigned short, C24To16Strip, C24To16Strip>;
using CBlitNormal32To16 =
    CUncompressedToUncompressed<Pixel32, unsigned short, CNoBlend32To16Strip, CNoBlend32To16Strip>;
using CBlitNormal32To24 = CUncompressedToUncompressed<Pixel32, Pixel24, CNoBlend32To24Strip, CSingleAlpha32To24Strip>;
using CBlitNormal32To32 = CUncompressedToUncompressed<Pixel32, Pixel32, CMemCopyStrip<Pixel32>, CMemCopyStrip<Pixel32>>;
using CBlitNormalRLE16To24 =
    CRLEAlphaToUncompressed<unsigned short, Pixel24, CopyOpaqueStripFuncTable16To24, FillOpaqueStripFuncTable16To24,
                            CopyAlphaStripFuncTable16To24NoBlend, FillAlphaStripFuncTable16To24NoBlend,
                            CopyOpaqueStripFuncTable16To24, FillOpaqueStripFuncTable16To24,
                            CopyAlphaStripFuncTable16To24NoBlend, FillAlphaStripFuncTable16To24NoBlend, CGenericStrip>;
