// CTGAFileIO: the TGA image-file handler: reads true-colour TGA files (plain or run-length) at
// 24 or 32 bits into frames of any depth and writes frames as run-length TGA files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/FrameImageIO.h"

class CFile;

// The 18-byte TGA header as the reader sees it.
struct CTGAInfo {
    uint8_t m_IdLength = 0;
    uint8_t m_ColorMapType = 0;
    uint8_t m_ImageType = 0;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    uint8_t m_PixelDepth = 0;
    uint8_t m_Descriptor = 0;
};

class CTGAFileIO : public CFrameImageIO {
    DECLARE_PERSISTENT_CLASS(CTGAFileIO, CFrameImageIO)
public:
    static constexpr uint32_t kHeaderSize = 18;

    CTGAFileIO();
    ~CTGAFileIO() override;

    const char* GetExtensionWithDot() override { return ".TGA"; }
    // Writes a run-length TGA (type 9 with a colour map for 8-bit frames, else type 10); 16-bit
    // and compressed frames are converted first. The file is replaced whole.
    bool Save(CFrame* frame, const char* path, unsigned int openFlags) override;
    using CFrameImageIO::Save;
    // True unless the file is a run-length true-colour TGA (type 10).
    bool SourceNeedsToBeResaved(const char* path, unsigned int openFlags) override;
    unsigned int ReadBitsFromBuffer(CFrame* frame, const unsigned char* data, size_t length, const char* path,
                                    unsigned int depth) override;
    unsigned int GetBitDepth(const unsigned char* data, size_t length) override;

    // Parses the header; false when it is short or not a type this reader takes (colour map
    // type 0; image type 2, 9 or 10; 24 or 32 bits).
    static bool ReadTGAInfo(const unsigned char* data, size_t length, CTGAInfo* info);
    // The whole TGA file of a frame, in memory; false for a frame that cannot be written.
    static bool EncodeTGA(const CFrame* frame, std::vector<unsigned char>* out);
};
