// Helpers of the sequence tests: a temporary data folder, PNG images written byte by byte, file
// times set by hand, solid frames, and scopes for the frame settings and the tick clock.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <utime.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "File.h"
#include "Frame.h"
#include "FrameFilterRLEColor0.h"
#include "Hal.h"
#include "Sequence.h"

// An RGBA PNG (8 bits a channel, no interlace); pixels are 0xAARRGGBB, row by row.
inline std::string MakePng(unsigned int width, unsigned int height, const std::vector<uint32_t>& pixels)
{
    auto put32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((v >> shift) & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        put32(out, uint32_t(data.size()));
        std::string typed(type);
        typed += data;
        out += typed;
        put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    std::string header;
    put32(header, width);
    put32(header, height);
    header += char(8);  // bits per channel
    header += char(6);  // RGBA
    header += std::string(3, '\0');
    std::string raw;
    for (unsigned int y = 0; y < height; ++y) {
        raw += char(0);  // no row filter
        for (unsigned int x = 0; x < width; ++x) {
            const uint32_t p = pixels[size_t(y) * width + x];
            raw += char((p >> 16) & 0xFF);
            raw += char((p >> 8) & 0xFF);
            raw += char(p & 0xFF);
            raw += char((p >> 24) & 0xFF);
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), 9);
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// A PNG of one colour.
inline std::string MakeSolidPng(unsigned int width, unsigned int height, uint32_t argb)
{
    return MakePng(width, height, std::vector<uint32_t>(size_t(width) * height, argb));
}

// A plain 32-bit frame of one colour (B, G, R, A bytes) with its hot spot offset.
inline CFrame* MakeSolidFrame(unsigned int width, unsigned int height, uint32_t argb, int offsetX = 0,
                              int offsetY = 0)
{
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            unsigned char* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * 4;
            p[0] = uint8_t(argb);
            p[1] = uint8_t(argb >> 8);
            p[2] = uint8_t(argb >> 16);
            p[3] = uint8_t(argb >> 24);
        }
    frame->SetUpperLeftOffset(offsetX, offsetY);
    return frame;
}

// The colour of pixel (x, y) of a frame (in its own coordinates) as 0xAARRGGBB; 0 outside.
inline uint32_t ColorAt(const CFrameInterface& frame, int x, int y)
{
    CColor c;
    if (!frame.PPoint(x, y, &c))
        return 0;
    return c.GetColor32();
}

// Installs a fixed tick clock for one test.
class CFakeTicks {
public:
    explicit CFakeTicks(uint32_t now)
    {
        s_Now = now;
        m_Previous = HalSetTickSource([] { return s_Now; });
    }
    ~CFakeTicks() { HalSetTickSource(m_Previous); }
    CFakeTicks(const CFakeTicks&) = delete;
    CFakeTicks& operator=(const CFakeTicks&) = delete;
    static void Set(uint32_t now) { s_Now = now; }

private:
    static inline uint32_t s_Now = 0;
    HalTickSource m_Previous;
};

// A temporary data folder (with game, user and desktop folders beside it) that the file layer
// points at for one test, and the frame settings a sequence build depends on.
class CSequenceFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbseq-XXXXXX").string();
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
        m_SavedDepth = CFrame::GetDefaultGraphicBitDepth();
        m_SavedCompression = CFrame::GetDoCompression();
        m_SavedRLE = CFilterRLEColor0::GetGlobalEnableRLE();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFrame::SetDoCompression(true);
    }
    void TearDown() override
    {
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
        CFrame::SetDoCompression(m_SavedCompression);
        CFilterRLEColor0::GlobalEnableRLE(m_SavedRLE);
        CFile::CloseDataPath();
        CFile::SetDataPath("Contents/Resources/", CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
        CFile::SetGameBasePrefix(nullptr);
        CFile::SetUserBasePrefix(nullptr);
        CFile::SetDesktopBasePrefix(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // The game's usual set-up: 16-bit frames, run-length encoded.
    static void UseCompressed16BitFrames()
    {
        CFrame::SetDefaultGraphicBitDepth(16);
        CFilterRLEColor0::GlobalEnableRLE(true);
    }

    // A path below the data folder, or below the game folder.
    std::string Data(const std::string& relative) const { return m_Root + "/data/" + relative; }
    std::string Game(const std::string& relative) const { return m_Root + "/game/" + relative; }

    static void Write(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path)
    {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }
    // Sets a file's modification time to a fixed moment in the past (November 2023) plus
    // seconds; GetTime answers a file's time in the same measure.
    static constexpr time_t kBaseTime = 1700000000;
    static void SetTime(const std::string& path, int seconds)
    {
        utimbuf times{};
        times.actime = kBaseTime + seconds;
        times.modtime = kBaseTime + seconds;
        ASSERT_EQ(utime(path.c_str(), &times), 0) << path;
    }
    static int64_t GetTime(const std::string& path)
    {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0)
            return INT64_MIN;
        return int64_t(st.st_mtime) - kBaseTime;
    }

    // A "Properties.txt" holding the keys given (one "Key=Value" a line).
    static std::string PropertiesText(const std::vector<std::string>& keys)
    {
        std::string text = "CSequence\r\n{\r\n";
        for (const std::string& key : keys)
            text += "\t" + key + "\r\n";
        return text + "}\r\n";
    }

    std::string m_Root;
    unsigned int m_SavedDepth = 8;
    bool m_SavedCompression = true;
    bool m_SavedRLE = false;
};
