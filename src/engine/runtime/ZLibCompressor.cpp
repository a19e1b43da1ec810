#include "runtime/ZLibCompressor.h"

#include <zlib.h>

#include <cstring>
#include <new>

#include "runtime/File.h"

namespace {

void PutU32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

uint32_t GetU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// The largest unpacked size a packed size can honestly claim.
bool IsPlausibleUnpackedSize(uint32_t unpackedSize, uint32_t packedSize)
{
    if (unpackedSize > CZLibCompressor::kMaxUnpackedSize)
        return false;
    uint64_t limit = uint64_t(packedSize) * CZLibCompressor::kMaxCompressionRatio + 64;
    return unpackedSize <= limit;
}

}  // namespace

uint32_t CZLibCompressor::Compress(uint8_t** out, const void* data, uint32_t length, int level)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (!data && length)
        return 0;
    uLongf room = uLongf(uint64_t(length) * 101 / 100 + 12);
    uint8_t* packed = new (std::nothrow) uint8_t[room];
    if (!packed)
        return 0;
    static const uint8_t s_Nothing = 0;
    int result = compress2(packed, &room, data ? static_cast<const Bytef*>(data) : &s_Nothing, uLong(length), level);
    if (result != Z_OK || room > 0xFFFFFFFFu) {
        delete[] packed;
        return 0;
    }
    *out = packed;
    return uint32_t(room);
}

bool CZLibCompressor::Decompress(uint8_t** out, uint32_t unpackedSize, const void* data, uint32_t packedSize)
{
    if (!out)
        return false;
    *out = nullptr;
    if (!data || !IsPlausibleUnpackedSize(unpackedSize, packedSize))
        return false;
    // At least one byte, so an empty block still hands out an array.
    uint8_t* unpacked = new (std::nothrow) uint8_t[unpackedSize ? unpackedSize : 1];
    if (!unpacked)
        return false;
    *out = unpacked;
    uLongf produced = uLongf(unpackedSize);
    int result = uncompress(unpacked, &produced, static_cast<const Bytef*>(data), uLong(packedSize));
    // The stored size must be exactly what the stream holds: a stream that stops short
    // would leave bytes of the array unwritten.
    return result == Z_OK && produced == uLongf(unpackedSize);
}

bool CZLibCompressor::CompressAndWrite(CFile* file, const void* data, uint32_t length, int level)
{
    if (!file)
        return false;
    uint8_t* packed = nullptr;
    uint32_t packedSize = Compress(&packed, data, length, level);
    uint8_t header[kHeaderSize];
    header[0] = kFormatByte;
    PutU32(header + 1, packedSize);
    PutU32(header + 5, length);
    bool ok = file->Write(header, kHeaderSize) == kHeaderSize;
    if (packedSize) {
        ok = file->Write(packed, packedSize) == packedSize && ok;
    } else {
        ok = false;
    }
    delete[] packed;
    return ok;
}

uint8_t* CZLibCompressor::ReadAndDecompress(CFile* file, uint32_t* unpackedSize)
{
    if (!file)
        return nullptr;
    uint8_t format = 0;
    if (file->Read(&format, 1) != 1 || format != kFormatByte)
        return nullptr;
    uint8_t sizes[8];
    if (file->Read(sizes, 8) != 8)
        return nullptr;
    uint32_t packedSize = GetU32(sizes);
    uint32_t unpacked = GetU32(sizes + 4);
    if (unpackedSize)
        *unpackedSize = unpacked;

    // Refuse what the file cannot hold before allocating anything for it.
    int64_t position = file->GetPosition();
    int64_t length = file->GetLength();
    if (position < 0 || length < position || uint64_t(packedSize) > uint64_t(length - position))
        return nullptr;
    if (packedSize == 0 || !IsPlausibleUnpackedSize(unpacked, packedSize))
        return nullptr;

    uint8_t* packed = new (std::nothrow) uint8_t[packedSize];
    if (!packed)
        return nullptr;
    if (file->Read(packed, packedSize) != packedSize) {
        delete[] packed;
        return nullptr;
    }
    uint8_t* result = nullptr;
    bool ok = Decompress(&result, unpacked, packed, packedSize);
    delete[] packed;
    if (!ok) {
        delete[] result;
        return nullptr;
    }
    return result;
}
