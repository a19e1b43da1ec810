// Writing whole files below the data folder through the engine's file layer, and the PNG
// encoder for full-screen pictures (the engine reads PNG but writes only TGA).
#pragma once

#include <string>
#include <vector>

class CFrame;

// Creates or replaces the file (folders made as needed). False when it cannot be written.
bool WriteDataFile(const std::string& path, const void* data, size_t size);
inline bool WriteDataFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    return WriteDataFile(path, bytes.data(), bytes.size());
}
inline bool WriteDataFile(const std::string& path, const std::string& text)
{
    return WriteDataFile(path, text.data(), text.size());
}

// A 32-bit frame as PNG bytes: RGB when every pixel is opaque, else RGBA; no time stamp or
// other varying chunk, so the same pixels always give the same file.
std::vector<unsigned char> EncodePNG(const CFrame& frame);
