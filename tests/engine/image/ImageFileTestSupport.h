// Helpers of the image-file tests: a temporary data folder the file layer points at, small PNG
// and TGA files made byte by byte, file times, and the class-wide frame settings put back after
// each test.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "File.h"
#include "Frame.h"
#include "FrameFilterRLEColor0.h"

using CBytes = std::vector<unsigned char>;

inline void WriteFileBytes(const std::string& path, const CBytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline CBytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return CBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets a file's modification time to now plus the given seconds.
inline void SetFileAge(const std::string& path, int secondsFromNow)
{
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(secondsFromNow));
}

// A zip archive of stored entries, written by Python's zipfile (independent of the engine's
// own zip code). False when Python is missing.
inline bool MakeStoredZip(const std::string& zipPath, const std::string& entryName, const CBytes& bytes)
{
    const std::string staging = zipPath + ".entry";
    WriteFileBytes(staging, bytes);
    const std::string command = "python3 -c 'import sys,zipfile\n"
                                "z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_STORED)\n"
                                "z.writestr(sys.argv[2],open(sys.argv[3],\"rb\").read())\n"
                                "z.close()' '" +
                                zipPath + "' '" + entryName + "' '" + staging + "'";
    const int status = std::system(command.c_str());
    std::filesystem::remove(staging);
    return status == 0;
}

// ---- PNG ----

inline void PutBE32(CBytes* out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(uint8_t(v >> shift));
}

inline void PutChunk(CBytes* out, const char* type, const CBytes& data)
{
    PutBE32(out, uint32_t(data.size()));
    CBytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out->insert(out->end(), body.begin(), body.end());
    PutBE32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A PNG of the colour type and bit depth; rows holds the raw samples of each row (no filter
// byte), row after row.
inline CBytes MakePNG(uint32_t width, uint32_t height, int colorType, int bitDepth, const CBytes& rows)
{
    CBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    CBytes ihdr;
    PutBE32(&ihdr, width);
    PutBE32(&ihdr, height);
    ihdr.push_back(uint8_t(bitDepth));
    ihdr.push_back(uint8_t(colorType));
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    PutChunk(&out, "IHDR", ihdr);
    if (colorType == 3) {
        CBytes palette;
        for (int i = 0; i < 256; ++i)
            palette.insert(palette.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
        PutChunk(&out, "PLTE", palette);
    }
    const size_t rowBytes = height ? rows.size() / height : 0;
    CBytes filtered;
    for (uint32_t y = 0; y < height; ++y) {
        filtered.push_back(0);
        filtered.insert(filtered.end(), rows.begin() + long(y * rowBytes), rows.begin() + long((y + 1) * rowBytes));
    }
    uLongf packedSize = compressBound(uLong(filtered.size()));
    CBytes packed(packedSize);
    compress(packed.data(), &packedSize, filtered.data(), uLong(filtered.size()));
    packed.resize(packedSize);
    PutChunk(&out, "IDAT", packed);
    PutChunk(&out, "IEND", {});
    return out;
}

// ---- TGA ----

// An 18-byte header of a true-colour TGA.
inline CBytes TGAHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, uint8_t descriptor)
{
    return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
            uint8_t(height >> 8), depth, descriptor};
}

// ---- A temporary data folder, and the class-wide settings kept for one test ----

class CImageFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbimages-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        m_Root = made;
        for (const char* folder : {"data", "game", "user", "desktop"})
            std::filesystem::create_directories(m_Root + "/" + folder);
        CFile::CloseDataPath();
        CFile::SetGameBasePrefix((m_Root + "/game/").c_str());
        CFile::SetUserBasePrefix((m_Root + "/user/").c_str());
        CFile::SetDesktopBasePrefix((m_Root + "/desktop/").c_str());
        CFile::SetDataPath((m_Root + "/data").c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
        m_Depth = CFrame::GetDefaultGraphicBitDepth();
        m_RLE = CFilterRLEColor0::GetGlobalEnableRLE();
        m_DoCompression = CFrame::GetDoCompression();
        m_ForceLossLess = CFrame::GetForceLossLess();
        CFrame::SetDefaultGraphicBitDepth(32);
    }
    void TearDown() override
    {
        CFrame::SetDefaultGraphicBitDepth(m_Depth);
        CFilterRLEColor0::GlobalEnableRLE(m_RLE);
        CFrame::SetDoCompression(m_DoCompression);
        CFrame::SetForceLossLess(m_ForceLossLess);
        CFile::CloseDataPath();
        CFile::SetDataPath("Contents/Resources/", CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
        CFile::SetGameBasePrefix(nullptr);
        CFile::SetUserBasePrefix(nullptr);
        CFile::SetDesktopBasePrefix(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // A path below the data folder.
    std::string Data(const std::string& relative) const { return m_Root + "/data/" + relative; }
    static bool Exists(const std::string& path)
    {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }

    std::string m_Root;
    unsigned int m_Depth = 8;
    bool m_RLE = false;
    bool m_DoCompression = true;
    bool m_ForceLossLess = false;
};
