// Golden images for renderers: 32-bit frames compared pixel for pixel with PNG files under
// tests/fixtures (8-bit RGBA, filter 0 on every row: the form MakePngFile writes), or within a
// tolerance for a picture drawn at another depth. Set ORB_GOLDEN_OUT to a folder to have every
// compared frame written there as PNG, to look at it and, once checked by eye, to copy it into
// the fixtures.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "image/Frame.h"
#include "runtime/Rect.h"

namespace golden {

inline uint32_t GetU32(const std::string& in, size_t at)
{
    return uint32_t(uint8_t(in[at])) << 24 | uint32_t(uint8_t(in[at + 1])) << 16 |
           uint32_t(uint8_t(in[at + 2])) << 8 | uint32_t(uint8_t(in[at + 3]));
}

// R, G, B, A rows of a 32-bit frame (whose bytes are B, G, R, A).
inline std::vector<uint8_t> RgbaOf(const CFrame& frame)
{
    std::vector<uint8_t> rgba;
    for (unsigned y = 0; y < frame.GetHeight(); ++y) {
        const uint8_t* row = frame.GetBuffer() + size_t(y) * frame.GetScanWidthBytes();
        for (unsigned x = 0; x < frame.GetWidth(); ++x) {
            const uint8_t* p = row + 4 * x;
            rgba.insert(rgba.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    return rgba;
}

inline bool WritePng(const std::string& path, unsigned width, unsigned height, const std::vector<uint8_t>& rgba)
{
    const std::string png = MakePngFile(width, height, 6, 8, std::string(rgba.begin(), rgba.end()));
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    return std::fclose(file) == 0 && written;
}

inline bool ReadPng(const std::string& path, unsigned* width, unsigned* height, std::vector<uint8_t>* rgba)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string png;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        png.append(buffer, got);
    std::fclose(file);
    if (png.size() < 8 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
        return false;
    std::string packed;
    size_t at = 8;
    *width = *height = 0;
    while (at + 12 <= png.size()) {
        const uint32_t length = GetU32(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (at + 12 + length > png.size())
            return false;
        if (type == "IHDR") {
            *width = GetU32(png, at + 8);
            *height = GetU32(png, at + 12);
            if (png.compare(at + 16, 5, std::string("\x08\x06\x00\x00\x00", 5)) != 0)
                return false;
        } else if (type == "IDAT") {
            packed += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    if (*width == 0 || *height == 0 || *width > 4096 || *height > 4096)
        return false;
    uLongf rawSize = uLongf(*height) * (1 + 4 * uLongf(*width));
    std::string raw(rawSize, '\0');
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   uLong(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return false;
    rgba->clear();
    for (unsigned y = 0; y < *height; ++y) {
        const size_t row = size_t(y) * (1 + 4 * size_t(*width));
        if (raw[row] != 0)
            return false;
        rgba->insert(rgba->end(), raw.begin() + row + 1, raw.begin() + row + 1 + 4 * size_t(*width));
    }
    return true;
}

// The 800 x 600 buffer at half size, each pixel the mean of a 2 x 2 square (truncated): how the
// screen's golden frames are stored.
inline void HalfSize(CFrameInterface* buffer, CFrame& small)
{
    small.Initialize(400, 300, 32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            unsigned int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    CColor c;
                    buffer->PPoint(2 * x + dx, 2 * y + dy, &c);
                    sum[0] += c.GetRed();
                    sum[1] += c.GetGreen();
                    sum[2] += c.GetBlue();
                }
            small.PSet(x, y, CColor(uint8_t(sum[0] / 4), uint8_t(sum[1] / 4), uint8_t(sum[2] / 4), 255));
        }
}

// The part of the frame at half size, each pixel the mean of a 2 x 2 square (rounded): how a
// window's golden image is stored.
inline void HalveRegion(const CFrame& source, const CRect& part, CFrame* out)
{
    const unsigned int width = unsigned(part.GetWidth()) / 2, height = unsigned(part.GetHeight()) / 2;
    out->Initialize(width, height, 32);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            unsigned int sum[3] = {0, 0, 0};
            for (unsigned int dy = 0; dy < 2; ++dy)
                for (unsigned int dx = 0; dx < 2; ++dx) {
                    CColor c;
                    source.PPoint(int(part.left + 2 * x + dx), int(part.top + 2 * y + dy), &c);
                    sum[0] += c.GetRed();
                    sum[1] += c.GetGreen();
                    sum[2] += c.GetBlue();
                }
            out->PSet(int(x), int(y), CColor((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, 255));
        }
}

// Compares the frame with tests/fixtures/<name>.png ("geometry/fill_blob"), pixel for pixel.
inline void ExpectMatches(const CFrame& frame, const std::string& name)
{
    const std::vector<uint8_t> actual = RgbaOf(frame);
    if (const char* out = std::getenv("ORB_GOLDEN_OUT"))
        WritePng(std::string(out) + "/" + name.substr(name.rfind('/') + 1) + ".png", frame.GetWidth(),
                 frame.GetHeight(), actual);

    unsigned width = 0, height = 0;
    std::vector<uint8_t> expected;
    const std::string path = std::string(ORB_FIXTURES_DIR) + "/" + name + ".png";
    ASSERT_TRUE(ReadPng(path, &width, &height, &expected)) << path;
    ASSERT_EQ(width, frame.GetWidth()) << name;
    ASSERT_EQ(height, frame.GetHeight()) << name;
    int differences = 0;
    for (size_t i = 0; i < expected.size(); i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (actual[i + c] != expected[i + c] && ++differences <= 5) {
                ADD_FAILURE() << name << ": pixel (" << (i / 4) % width << ", " << (i / 4) / width << ") channel "
                              << "RGBA"[c] << " is " << int(actual[i + c]) << ", golden " << int(expected[i + c]);
            }
        }
    }
    EXPECT_EQ(differences, 0) << name;
}

// What 565 leaves of a channel: red and blue keep 5 bits, steps of about 8. Opaque art loaded at
// 16 bits is dithered to those steps (a pixel up to one step from its colour, its neighbours
// making up for it), and the buffer rounds what is drawn over it (half a step more): the
// tolerance of a picture drawn at 16 bits against its golden drawn at 32.
constexpr int kRoundingOf565 = 12;

// Compares the frame with tests/fixtures/<name>.png, each channel of each pixel within the
// tolerance: a picture drawn at another depth against the golden drawn at 32 bits. The largest
// difference is reported.
inline void ExpectNear(const CFrame& frame, const std::string& name, int tolerance)
{
    const std::vector<uint8_t> actual = RgbaOf(frame);
    if (const char* out = std::getenv("ORB_GOLDEN_OUT"))
        WritePng(std::string(out) + "/" + name.substr(name.rfind('/') + 1) + "-near.png", frame.GetWidth(),
                 frame.GetHeight(), actual);

    unsigned width = 0, height = 0;
    std::vector<uint8_t> expected;
    const std::string path = std::string(ORB_FIXTURES_DIR) + "/" + name + ".png";
    ASSERT_TRUE(ReadPng(path, &width, &height, &expected)) << path;
    ASSERT_EQ(width, frame.GetWidth()) << name;
    ASSERT_EQ(height, frame.GetHeight()) << name;
    int differences = 0, largest = 0;
    for (size_t i = 0; i < expected.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            const int difference = std::abs(int(actual[i + c]) - int(expected[i + c]));
            largest = std::max(largest, difference);
            if (difference > tolerance && ++differences <= 5) {
                ADD_FAILURE() << name << ": pixel (" << (i / 4) % width << ", " << (i / 4) / width << ") channel "
                              << "RGB"[c] << " is " << int(actual[i + c]) << ", golden " << int(expected[i + c]);
            }
        }
    }
    EXPECT_EQ(differences, 0) << name << ": channels more than " << tolerance << " away (largest " << largest << ")";
}

}  // namespace golden
