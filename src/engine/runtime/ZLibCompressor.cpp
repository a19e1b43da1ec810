#include "runtime/ZLibCompressor.h"

#include <zlib.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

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

// The Adler-32 checksum of a zlib stream (RFC 1950), sixteen bytes at a time in the compiler's
// generic vectors where they exist; zlib's own sums one byte at a time.
uint32_t Adler32(const uint8_t* data, size_t length)
{
    constexpr uint32_t kBase = 65521;
    // Bytes that can be summed before the 32-bit sums must be reduced (zlib's NMAX), in whole
    // blocks of sixteen.
    constexpr size_t kChunk = 5552 / 16 * 16;
    uint32_t a = 1, b = 0;
    size_t i = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    typedef uint16_t U16x8 __attribute__((vector_size(16)));
    typedef uint32_t U32x4 __attribute__((vector_size(16)));
    // In b a byte counts as many times as bytes follow it in its block of sixteen, itself
    // included: 16 for the first, 1 for the last. Even and odd bytes sit in the low and high
    // halves of the 16-bit lanes.
    const U16x8 weightEven = {16, 14, 12, 10, 8, 6, 4, 2}, weightOdd = {15, 13, 11, 9, 7, 5, 3, 1};
    auto widen = [](U16x8 v) {
        // Neighbouring 16-bit lanes added into 32-bit lanes (both at most 16 bits).
        return (U32x4(v) & 0xFFFFu) + (U32x4(v) >> 16);
    };
    while (length - i >= 16) {
        const size_t blocks = std::min(length - i, kChunk) / 16;
        U32x4 sums{}, weighted{}, before{};
        for (size_t k = 0; k < blocks; ++k, i += 16) {
            U16x8 v;
            std::memcpy(&v, data + i, 16);
            const U16x8 even = v & 0xFF, odd = v >> 8;
            // Each earlier block's bytes count sixteen times more in b for every later block.
            before += sums;
            sums += widen(even + odd);
            weighted += widen(even * weightEven + odd * weightOdd);
        }
        const uint32_t blockSum = sums[0] + sums[1] + sums[2] + sums[3];
        const uint32_t weightedSum = weighted[0] + weighted[1] + weighted[2] + weighted[3];
        const uint64_t earlier = uint64_t(before[0]) + before[1] + before[2] + before[3];
        b = uint32_t((b + uint64_t(a) * 16 * blocks + 16 * earlier + weightedSum) % kBase);
        a = (a + blockSum) % kBase;
    }
#endif
    for (; i < length; ++i) {
        a += data[i];
        b += a;
        if ((i & 4095) == 4095) {
            a %= kBase;
            b %= kBase;
        }
    }
    return (b % kBase) << 16 | (a % kBase);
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

    // A reset unpacking stream for a bare deflate stream (the zlib header and checksum are
    // read here, so the checksum is summed sixteen bytes at a time), or null.
    z_stream* Inflater()
    {
        if (!m_InflaterReady) {
            std::memset(&m_Inflater, 0, sizeof m_Inflater);
            if (inflateInit2(&m_Inflater, -15) != Z_OK)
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

// The cores this process may run on (its affinity, not the machine's count).
unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return unsigned(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// One run of a packing in runs: a bare deflate stream of data[begin, end), primed with the
// window before begin, ending on a byte boundary (a sync flush) so the next run's stream can
// follow it, or with the final block when last. Packing stops when the run's bytes would pass
// room: then kRunPastRoom.
enum ERunResult { kRunPacked, kRunPastRoom, kRunFailed };

ERunResult PackRun(const uint8_t* data, size_t begin, size_t end, bool last, int level, uint64_t room,
                   std::vector<uint8_t>* packed)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return kRunFailed;
    ERunResult result = kRunPacked;
    if (begin > 0) {
        const size_t window = std::min<size_t>(begin, 32768);
        if (deflateSetDictionary(&stream, data + begin - window, uInt(window)) != Z_OK)
            result = kRunFailed;
    }
    if (result == kRunPacked) {
        // The flush marker (an empty stored block) comes on top of the bound. With less room
        // than that, one byte more than the room shows a run that does not fit.
        const uint64_t bound = uint64_t(deflateBound(&stream, uLong(end - begin))) + 16;
        const bool capped = room < bound;
        packed->resize(size_t(capped ? room + 1 : bound));
        stream.next_in = const_cast<Bytef*>(data + begin);
        stream.avail_in = uInt(end - begin);
        stream.next_out = packed->data();
        stream.avail_out = uInt(packed->size());
        const int made = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        const bool done = last ? made == Z_STREAM_END : made == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
        if (capped && (!done || stream.total_out > room))
            result = kRunPastRoom;
        else if (!done)
            result = kRunFailed;
        packed->resize(result == kRunPacked ? size_t(stream.total_out) : 0);
    }
    deflateEnd(&stream);
    return result;
}

// The two bytes zlib starts a stream with for a level (RFC 1950: deflate, a 32 KiB window,
// the level's class, no dictionary, the check bits).
void PutZlibHeader(uint8_t* at, int level)
{
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (levelClass << 6);
    header += 31 - header % 31;
    at[0] = uint8_t(header >> 8);
    at[1] = uint8_t(header);
}

// CompressWithin in runs, for data of more than one run.
uint32_t CompressInRunsWithin(uint8_t** out, const uint8_t* data, uint32_t length, int level, uint32_t limit,
                              bool* overLimit, unsigned workers)
{
    constexpr uint32_t kRun = CZLibCompressor::kRunLength;
    constexpr uint64_t kHeaderAndSum = 6;
    const size_t runs = (size_t(length) + kRun - 1) / kRun;
    std::vector<std::vector<uint8_t>> packed(runs);
    std::atomic<size_t> next{0};
    std::atomic<uint64_t> made{kHeaderAndSum};
    std::atomic<bool> over{false}, failed{false};
    // Runs are taken in order. Once the runs packed so far pass the limit the whole stream
    // would too, so the rest is not packed, and a run stops as soon as it alone would take the
    // stream past the limit: like a packing in one run, a packing that will not fit mostly
    // stops early.
    auto work = [&] {
        for (size_t r = next++; r < runs && !over && !failed; r = next++) {
            const size_t begin = r * kRun;
            const size_t end = std::min<size_t>(begin + kRun, length);
            const uint64_t before = made;
            const uint64_t room = limit > before ? limit - before : 0;
            switch (PackRun(data, begin, end, r + 1 == runs, level, room, &packed[r])) {
            case kRunFailed: failed = true; return;
            case kRunPastRoom: over = true; return;
            case kRunPacked:
                if ((made += packed[r].size()) > limit)
                    over = true;
                break;
            }
        }
    };
    workers = std::min<unsigned>({workers ? workers : UsableCores(), unsigned(runs), 8u});
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < workers; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads pack the same bytes
        }
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    if (failed)
        return 0;
    if (over || made > 0xFFFFFFFFu) {
        if (overLimit)
            *overLimit = over;
        return 0;
    }

    const uint64_t total = made;
    const uint64_t whole = uint64_t(length) * 101 / 100 + 12;
    uint8_t* stream = new (std::nothrow) uint8_t[std::max(total, whole)];
    if (!stream)
        return 0;
    PutZlibHeader(stream, level);
    size_t at = 2;
    for (const std::vector<uint8_t>& run : packed) {
        std::memcpy(stream + at, run.data(), run.size());
        at += run.size();
    }
    const uint32_t sum = Adler32(data, length);
    stream[at++] = uint8_t(sum >> 24);
    stream[at++] = uint8_t(sum >> 16);
    stream[at++] = uint8_t(sum >> 8);
    stream[at++] = uint8_t(sum);
    *out = stream;
    return uint32_t(total);
}

}  // namespace

uint32_t CZLibCompressor::Compress(uint8_t** out, const void* data, uint32_t length, int level)
{
    bool overLimit = false;
    return CompressWithin(out, data, length, level, 0xFFFFFFFFu, &overLimit);
}

uint32_t CZLibCompressor::CompressWithin(uint8_t** out, const void* data, uint32_t length, int level, uint32_t limit,
                                         bool* overLimit, EPacking packing, unsigned workers)
{
    if (overLimit)
        *overLimit = false;
    if (!out)
        return 0;
    *out = nullptr;
    if (!data && length)
        return 0;
    if (packing == kInRuns && length > kRunLength) {
        if (level == Z_DEFAULT_COMPRESSION)
            level = 6;
        if (level < 0 || level > 9)
            return 0;
        return CompressInRunsWithin(out, static_cast<const uint8_t*>(data), length, level, limit, overLimit, workers);
    }
    // Room for the whole stream, or for one byte past the limit: a stream that does not end
    // within it is longer than the limit.
    const uint64_t whole = uint64_t(length) * 101 / 100 + 12;
    const bool limited = uint64_t(limit) < whole;
    const uLongf room = uLongf(limited ? uint64_t(limit) + 1 : whole);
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
    // One call with all the input and an output of compressBound's size or more finishes; the
    // bytes made do not depend on the room given.
    const int result = deflate(stream, Z_FINISH);
    if (limited && (result != Z_STREAM_END || stream->total_out > limit)) {
        delete[] packed;
        if (overLimit)
            *overLimit = true;
        return 0;
    }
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
    // The zlib header (RFC 1950), checked as zlib checks it: deflate with a window of at most
    // 32 KiB, no preset dictionary, the check bits right.
    const Bytef* bytes = static_cast<const Bytef*>(data);
    if (packedSize < 6 || (bytes[0] & 0x0F) != 8 || (bytes[0] >> 4) > 7 || (bytes[0] * 256u + bytes[1]) % 31 != 0 ||
        (bytes[1] & 0x20))
        return false;
    z_stream* stream = Streams().Inflater();
    if (!stream)
        return false;
    stream->next_in = const_cast<Bytef*>(bytes + 2);
    stream->avail_in = uInt(packedSize - 2);
    stream->next_out = unpacked;
    // Room for one byte more than an empty block holds, so its end can be seen.
    stream->avail_out = uInt(unpackedSize ? unpackedSize : 1);
    const int result = inflate(stream, Z_FINISH);
    // The stored size must be exactly what the stream holds: a stream that stops short
    // would leave bytes of the array unwritten. The checksum follows the deflate stream.
    if (result != Z_STREAM_END || stream->total_out != uLong(unpackedSize) || stream->avail_in < 4)
        return false;
    const Bytef* sum = stream->next_in;
    const uint32_t stored = uint32_t(sum[0]) << 24 | uint32_t(sum[1]) << 16 | uint32_t(sum[2]) << 8 | sum[3];
    return stored == Adler32(unpacked, unpackedSize);
}

bool CZLibCompressor::CompressAndWrite(CFile* file, const void* data, uint32_t length, int level)
{
    bool overLimit = false;
    return CompressAndWriteWithin(file, data, length, level, 0xFFFFFFFFu, &overLimit);
}

bool CZLibCompressor::CompressAndWriteWithin(CFile* file, const void* data, uint32_t length, int level, uint32_t limit,
                                             bool* overLimit, EPacking packing)
{
    if (overLimit)
        *overLimit = false;
    if (!file)
        return false;
    uint8_t* packed = nullptr;
    bool over = false;
    uint32_t packedSize = CompressWithin(&packed, data, length, level, limit, &over, packing);
    if (over) {
        if (overLimit)
            *overLimit = true;
        return false;
    }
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
