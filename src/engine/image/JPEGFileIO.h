// CJPEGFileIO: JPEG reading and writing through libjpeg, used directly by the frame cache,
// screenshots, level thumbnails and the catalog's previews. A damaged JPEG fails its load
// without ending the program.
#pragma once

#include <cstddef>

#include "image/FrameImageIO.h"

class CFile;
class CFrameInterface;

// No class record of its own: it reports CFrameImageIO's.
class CJPEGFileIO : public CFrameImageIO {
public:
    CJPEGFileIO();
    ~CJPEGFileIO() override;

    const char* GetExtensionWithDot() override { return ".JPG"; }
    // At quality 90.
    bool Save(CFrame* frame, const char* path, unsigned int openFlags) override;
    using CFrameImageIO::Save;
    // Needs the handler's path to open for reading, then decodes the data in memory.
    unsigned int ReadBitsFromBuffer(CFrame* frame, const unsigned char* data, size_t length, const char* path,
                                    unsigned int depth) override;
    // 24 for data that starts like a JPEG, else 0.
    unsigned int GetBitDepth(const unsigned char* data, size_t length) override;

    // Reads into a 24-bit frame; false (frame unchanged) when the file or the data is bad.
    static bool LoadJPEG(CFrame* frame, const char* path, unsigned int openFlags);
    // Decodes every byte left in the file.
    static bool LoadJPEGFromOpenFile(CFrame* frame, CFile* file);
    // At depth 24, or 32 with every alpha 255 (the ".Frame" cache puts its own alpha there).
    static bool LoadJPEGFromMemory(CFrame* frame, const unsigned char* data, size_t length, unsigned int depth = 24);
    // Encodes any drawing target at quality 0..100 (above 89: no chroma subsampling).
    static bool SaveJPEG(const CFrameInterface* frame, const char* path, unsigned int quality, unsigned int openFlags);
    static bool SaveJPEGToOpenFile(const CFrameInterface* frame, CFile* file, unsigned int quality);
};
