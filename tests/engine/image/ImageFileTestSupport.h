// Helpers of the image-file tests: the shared temporary data folder, small PNG and TGA files
// made byte by byte, file times, and the class-wide frame settings put back after each test.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "image/Frame.h"
#include "FrameTestSupport.h"
#include "PngWriter.h"
#include "StoredZip.h"
#include "TempDataFolder.h"

using CBytes = std::vector<unsigned char>;

inline void WriteFileBytes(const std::string& path, const CBytes& bytes)
{
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline CBytes ReadFileBytes(const std::string& path)
{
    const std::string bytes = ReadWholeFile(path);
    return CBytes(bytes.begin(), bytes.end());
}

// Sets a file's modification time to now plus the given seconds.
inline void SetFileAge(const std::string& path, int secondsFromNow)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(secondsFromNow));
}

// ---- PNG ----

// A PNG of the colour type and bit depth; rows holds the raw samples of each row (no filter
// byte), row after row.
inline CBytes MakePNG(uint32_t width, uint32_t height, int colorType, int bitDepth, const CBytes& rows)
{
    const std::string png = MakePngFile(width, height, colorType, bitDepth, std::string(rows.begin(), rows.end()));
    return CBytes(png.begin(), png.end());
}

// ---- TGA ----

// An 18-byte header of a true-colour TGA.
inline CBytes TGAHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor)
{
    return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
            uint8_t(height >> 8), depth, descriptor};
}

// ---- A temporary data folder, and the class-wide settings kept for one test ----

class CImageFolderTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        CFrame::SetDefaultGraphicBitDepth(32);
    }

    CFrameSettingsGuard m_FrameSettings;
};
