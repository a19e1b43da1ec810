// Test helper: small PNG files made byte by byte with zlib, so that the engine's image readers
// are checked against files they did not write themselves.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>

// The bytes of a PNG of the colour type and bit depth (no interlace). rows holds the raw
// samples of each row (no filter byte), row after row; colour type 3 gets a 256-entry grey
// palette (entry i is (i, i, i)).
inline std::string MakePngFile(uint32_t width, uint32_t height, int colorType, int bitDepth, const std::string& rows)
{
    auto put32 = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((v >> shift) & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        put32(out, uint32_t(data.size()));
        const std::string typed = std::string(type, 4) + data;
        out += typed;
        put32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    std::string header;
    put32(header, width);
    put32(header, height);
    header += char(bitDepth);
    header += char(colorType);
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    if (colorType == 3) {
        std::string palette;
        for (int i = 0; i < 256; ++i)
            palette += std::string(3, char(i));
        chunk(png, "PLTE", palette);
    }
    const size_t rowBytes = height ? rows.size() / height : 0;
    std::string filtered;
    for (uint32_t y = 0; y < height; ++y) {
        filtered += char(0);  // no row filter
        filtered.append(rows, size_t(y) * rowBytes, rowBytes);
    }
    uLongf packedSize = compressBound(uLong(filtered.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(filtered.data()),
             uLong(filtered.size()));
    packed.resize(packedSize);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}
