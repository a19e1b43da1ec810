// CPNGFileIO: the PNG image-file handler: reads RGB and RGBA images (8 or 16 bits a channel)
// through libpng into 24- or 32-bit frames. It does not write.
#pragma once

#include <cstddef>

#include "image/FrameImageIO.h"

class CPNGFileIO : public CFrameImageIO {
    DECLARE_PERSISTENT_CLASS(CPNGFileIO, CFrameImageIO)
public:
    CPNGFileIO();
    ~CPNGFileIO() override;

    // PNG images carry real alpha: the chain's black-blending removal is left out.
    bool LoadAndProcessFrame(CFrame* frame, const CFrameFilter* filter, unsigned int openFlags) override;
    const char* GetExtensionWithDot() override { return ".PNG"; }
    // 24 for RGB, 32 for RGBA, 0 for any other kind or a damaged header.
    unsigned int GetBitDepth(const unsigned char* data, size_t length) override;
    // Decodes at the image's own depth; a stand-alone frame's "Blended With Black" goes off.
    unsigned int ReadBitsFromBuffer(CFrame* frame, const unsigned char* data, size_t length, const char* path,
                                    unsigned int depth) override;
};
