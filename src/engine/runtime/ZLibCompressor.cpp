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

// zlib's packing state is large (a few hundred kilobytes) and slow to set up, so each thread
// keeps one per level and resets it for every block; the output is the same as a fresh
// compress2 at that level. The unpacking state is kept the same way.
class CZLibStreams {
public:
    CZLibStreams() = default;
    ~CZLibStreams()
    {
        for (SDeflater& d : m_Deflaters)
            if (d.m_Ready)
                deflateEnd(&d.m_Stream);
        if (m_InflaterReady)
            inflateEnd(&m_Inflater);
    }
    CZLibStreams(const CZLibStreams&) = delete;
    CZLibStreams& operator=(const CZLibStreams&) = delete;

    // A reset packing stream for the level (Z_DEFAULT_COMPRESSION and 0..9), or null.
    z_stream* Deflater(int level)
    {
        if (level == Z_DEFAULT_COMPRESSION)
            level = 6;
        if (level < 0 || level > 9)
            return nullptr;
        SDeflater& d = m_Deflaters[level];
        if (!d.m_Ready) {
            std::memset(&d.m_Stream, 0, sizeof d.m_Stream);
            if (deflateInit(&d.m_Stream, level) != Z_OK)
                return nullptr;
            d.m_Ready = true;
        } else if (deflateReset(&d.m_Stream) != Z_OK) {
            return nullptr;
        }
        return &d.m_Stream;
    }

    // A reset unpacking stream, or null.
    z_stream* Inflater()
    {
        if (!m_InflaterReady) {
            std::memset(&m_Inflater, 0, sizeof m_Inflater);
            if (inflateInit(&m_Inflater) != Z_OK)
                return nullptr;
            m_InflaterReady = true;
        } else if (inflateReset(&m_Inflater) != Z_OK) {
            return nullptr;
        }
        return &m_Inflater;
    }

private:
    struct SDeflater {
        z_stream m_Stream;
        bool m_Ready = false;
    };
    SDeflater m_Deflaters[10];
    z_stream m_Inflater;
    bool m_InflaterReady = false;
};

CZLibStreams& Streams()
{
    thread_local CZLibStreams s_Streams;
    return s_Streams;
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
    z_stream* stream = Streams().Deflater(level);
    if (!stream) {
        delete[] packed;
        return 0;
    }
    stream->next_in = const_cast<Bytef*>(data ? static_cast<const Bytef*>(data) : &s_Nothing);
    stream->avail_in = uInt(length);
    stream->next_out = packed;
    stream->avail_out = uInt(room);
    // One call with all the input and an output of compressBound's size or more finishes.
    const int result = deflate(stream, Z_FINISH);
    if (result != Z_STREAM_END || stream->total_out > 0xFFFFFFFFu) {
        delete[] packed;
        return 0;
    }
    *out = packed;
    return uint32_t(stream->total_out);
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
    z_stream* stream = Streams().Inflater();
    if (!stream)
        return false;
    stream->next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    stream->avail_in = uInt(packedSize);
    stream->next_out = unpacked;
    // Room for one byte more than an empty block holds, so its end can be seen.
    stream->avail_out = uInt(unpackedSize ? unpackedSize : 1);
    const int result = inflate(stream, Z_FINISH);
    // The stored size must be exactly what the stream holds: a stream that stops short
    // would leave bytes of the array unwritten.
    return result == Z_STREAM_END && stream->total_out == uLong(unpackedSize);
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

    // A file in memory lends its bytes; any other is read into a copy.
    uint8_t* copy = nullptr;
    const uint8_t* packed = file->VirtualRead(packedSize);
    if (!packed) {
        copy = new (std::nothrow) uint8_t[packedSize];
        if (!copy)
            return nullptr;
        if (file->Read(copy, packedSize) != packedSize) {
            delete[] copy;
            return nullptr;
        }
        packed = copy;
    }
    uint8_t* result = nullptr;
    bool ok = Decompress(&result, unpacked, packed, packedSize);
    delete[] copy;
    if (!ok) {
        delete[] result;
        return nullptr;
    }
    return result;
}
