// Helpers of the sequence tests: the shared temporary data folder, PNG images written byte by
// byte, file times set by hand, solid frames, and scopes for the frame settings and the tick clock.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "image/Frame.h"
#include "image/FrameFilterRLEColor0.h"
#include "FrameTestSupport.h"
#include "runtime/Hal.h"
#include "PngWriter.h"
#include "image/Sequence.h"
#include "TempDataFolder.h"

// An RGBA PNG (8 bits a channel, no interlace); pixels are 0xAARRGGBB, row by row.
inline std::string MakePng(unsigned int width, unsigned int height, const std::vector<uint32_t>& pixels)
{
    std::string rows;
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        const uint32_t p = pixels[i];
        rows += char((p >> 16) & 0xFF);
        rows += char((p >> 8) & 0xFF);
        rows += char(p & 0xFF);
        rows += char((p >> 24) & 0xFF);
    }
    return MakePngFile(width, height, 6, 8, rows);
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
    FillRaw(frame, std::vector<uint32_t>(size_t(width) * height, argb));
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
class CSequenceFolderTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFrame::SetDoCompression(true);
    }

    // The game's usual set-up: 16-bit frames, run-length encoded.
    static void UseCompressed16BitFrames()
    {
        CFrame::SetDefaultGraphicBitDepth(16);
        CFilterRLEColor0::GlobalEnableRLE(true);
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

    CFrameSettingsGuard m_FrameSettings;
};
