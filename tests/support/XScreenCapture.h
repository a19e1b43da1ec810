// The X screen as a test sees it: the top left of the root window taken with xwd (x11-apps) and
// decoded from its ZPixmap (24 or 32 bits a pixel) into RGB, 3 bytes a pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "GoldenImage.h"

struct CXShot {
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Rgb;
    bool Valid() const { return m_Width > 0 && m_Rgb.size() == size_t(m_Width) * size_t(m_Height) * 3; }
    const uint8_t* At(int x, int y) const { return &m_Rgb[(size_t(y) * size_t(m_Width) + size_t(x)) * 3]; }
};

// The top left width x height of the root window; not Valid() when xwd fails or the screen is
// smaller. The file goes into the folder given.
inline CXShot CaptureXScreen(const std::string& folder, int width, int height)
{
    CXShot shot;
    const std::string path = folder + "/screen.xwd";
    if (std::system(("xwd -root -silent -out '" + path + "'").c_str()) != 0)
        return shot;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(size_t(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (bytes.size() < 100 || !in)
        return shot;
    using golden::GetU32;  // the header's fields are big-endian
    const uint32_t headerSize = GetU32(bytes, 0);
    const uint32_t screenWidth = GetU32(bytes, 16), screenHeight = GetU32(bytes, 20);
    const uint32_t byteOrder = GetU32(bytes, 28), bitsPerPixel = GetU32(bytes, 44);
    const uint32_t bytesPerLine = GetU32(bytes, 48);
    const uint32_t redMask = GetU32(bytes, 56), greenMask = GetU32(bytes, 60), blueMask = GetU32(bytes, 64);
    const uint32_t colours = GetU32(bytes, 76);
    const size_t pixels = size_t(headerSize) + size_t(colours) * 12;
    const unsigned int bytesPerPixel = bitsPerPixel / 8;
    if ((bitsPerPixel != 32 && bitsPerPixel != 24) || screenWidth < uint32_t(width) ||
        screenHeight < uint32_t(height) || bytes.size() < pixels + size_t(bytesPerLine) * screenHeight)
        return shot;
    // Each channel's shift, found once (test binaries are unoptimised: per pixel it would cost
    // most of a capture's time).
    auto shiftOf = [](uint32_t mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    const int redShift = shiftOf(redMask), greenShift = shiftOf(greenMask), blueShift = shiftOf(blueMask);
    shot.m_Width = width;
    shot.m_Height = height;
    shot.m_Rgb.resize(size_t(width) * size_t(height) * 3);
    uint8_t* out = shot.m_Rgb.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* pixel = reinterpret_cast<const uint8_t*>(bytes.data()) + pixels + size_t(y) * bytesPerLine;
        for (int x = 0; x < width; ++x, pixel += bytesPerPixel) {
            uint32_t value = 0;
            for (unsigned int b = 0; b < bytesPerPixel; ++b)
                value |= uint32_t(pixel[byteOrder == 0 ? b : bytesPerPixel - 1 - b]) << (8 * b);
            *out++ = uint8_t((value & redMask) >> redShift);
            *out++ = uint8_t((value & greenMask) >> greenShift);
            *out++ = uint8_t((value & blueMask) >> blueShift);
        }
    }
    return shot;
}
