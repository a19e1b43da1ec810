// The native frame record, the ".Frame" cache bodies and files, and the loader that decides from
// file times whether a frame is rebuilt from its source image or read from its cache.

#include "image/FrameStorage.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "blit/BlitNormal.h"
#include "object/ClassInfo.h"
#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/FrameFilters.h"
#include "image/FrameImageIO.h"
#include "runtime/HostFileReplacer.h"
#include "image/JPEGFileIO.h"
#include "runtime/MemFile.h"
#include "image/StandAloneFrame.h"
#include "runtime/SystemSurfacePrinter.h"
#include "runtime/ZLibCompressor.h"

const char* const CFrameStorage::kLossLessDescription =
    "This controls if the image is saved with lossy or loss less   compression.  Lossy compression makes a lower "
    "quality image   and a smaller file size, Loss Less is perfect quality but a   larger file size.";
const char* const CFrameStorage::kJPEGQualityDescription =
    "This controls the quality of the lossy compression.  A higher number makes a higher quality image with a "
    "larger file size.  A lower number will make a lower quality image with a smaller file size.";

namespace {

uint32_t ReadLE32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void WriteLE32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

void WriteLE16(unsigned char* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// The red, green, blue and alpha planes (n bytes each, in that order) as n pixels of blue,
// green, red and alpha bytes; sixteen pixels at a time in the compiler's generic vectors.
void InterleavePlanes(unsigned char* pixels, const unsigned char* planes, size_t n)
{
    const unsigned char* red = planes;
    const unsigned char* green = planes + n;
    const unsigned char* blue = planes + 2 * n;
    const unsigned char* alpha = planes + 3 * n;
    size_t i = 0;
#if defined(__GNUC__)
    typedef uint8_t U8x16 __attribute__((vector_size(16)));
    typedef uint16_t U16x8 __attribute__((vector_size(16)));
    for (; i + 16 <= n; i += 16) {
        U8x16 r, g, b, a;
        std::memcpy(&r, red + i, 16);
        std::memcpy(&g, green + i, 16);
        std::memcpy(&b, blue + i, 16);
        std::memcpy(&a, alpha + i, 16);
        // Byte pairs (blue, green) and (red, alpha), then the pairs side by side.
        const U16x8 bgLow = U16x8(__builtin_shufflevector(b, g, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        const U16x8 bgHigh =
            U16x8(__builtin_shufflevector(b, g, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        const U16x8 raLow = U16x8(__builtin_shufflevector(r, a, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        const U16x8 raHigh =
            U16x8(__builtin_shufflevector(r, a, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        const U16x8 out[4] = {__builtin_shufflevector(bgLow, raLow, 0, 8, 1, 9, 2, 10, 3, 11),
                              __builtin_shufflevector(bgLow, raLow, 4, 12, 5, 13, 6, 14, 7, 15),
                              __builtin_shufflevector(bgHigh, raHigh, 0, 8, 1, 9, 2, 10, 3, 11),
                              __builtin_shufflevector(bgHigh, raHigh, 4, 12, 5, 13, 6, 14, 7, 15)};
        std::memcpy(pixels + 4 * i, out, 64);
    }
#endif
    for (; i < n; ++i) {
        pixels[i * 4 + 0] = blue[i];
        pixels[i * 4 + 1] = green[i];
        pixels[i * 4 + 2] = red[i];
        pixels[i * 4 + 3] = alpha[i];
    }
}

// The alpha plane (n bytes) into the fourth byte of n pixels of four bytes, the other three
// kept; sixteen pixels at a time in the compiler's generic vectors (the alphas widened by
// interleaving with zeros, which plain SSE2 does in single instructions).
void StoreAlphaBytes(unsigned char* pixels, const unsigned char* alpha, size_t n)
{
    size_t i = 0;
#if defined(__GNUC__)
    typedef uint8_t U8x16 __attribute__((vector_size(16)));
    typedef uint16_t U16x8 __attribute__((vector_size(16)));
    typedef uint32_t U32x4 __attribute__((vector_size(16)));
    const U8x16 zero8{};
    const U16x8 zero16{};
    for (; i + 16 <= n; i += 16) {
        U8x16 a;
        std::memcpy(&a, alpha + i, 16);
        const U16x8 low =
            U16x8(__builtin_shufflevector(a, zero8, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        const U16x8 high =
            U16x8(__builtin_shufflevector(a, zero8, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        const U32x4 alphas[4] = {U32x4(__builtin_shufflevector(low, zero16, 0, 8, 1, 9, 2, 10, 3, 11)),
                                 U32x4(__builtin_shufflevector(low, zero16, 4, 12, 5, 13, 6, 14, 7, 15)),
                                 U32x4(__builtin_shufflevector(high, zero16, 0, 8, 1, 9, 2, 10, 3, 11)),
                                 U32x4(__builtin_shufflevector(high, zero16, 4, 12, 5, 13, 6, 14, 7, 15))};
        U32x4 p[4];
        std::memcpy(p, pixels + 4 * i, 64);
        for (int part = 0; part < 4; ++part)
            p[part] = (p[part] & 0x00FFFFFFu) | (alphas[part] << 24);
        std::memcpy(pixels + 4 * i, p, 64);
    }
#endif
    for (; i < n; ++i)
        pixels[i * 4 + 3] = alpha[i];
}

constexpr unsigned int kBufferCount = 5;  // main, 20, 40, 60, 80: the record's order

unsigned char* BufferOf(const CFrame* frame, unsigned int i)
{
    switch (i) {
    case 0: return frame->GetBuffer();
    case 1: return frame->GetBuffer20();
    case 2: return frame->GetBuffer40();
    case 3: return frame->GetBuffer60();
    default: return frame->GetBuffer80();
    }
}

uint32_t* TableOf(const CFrame* frame, unsigned int i)
{
    switch (i) {
    case 0: return frame->GetYTable();
    case 1: return frame->GetYTable20();
    case 2: return frame->GetYTable40();
    case 3: return frame->GetYTable60();
    default: return frame->GetYTable80();
    }
}

unsigned int BytesPerPixelOfFlags(uint32_t flags)
{
    switch (flags & CFrame::kDepthMask) {
    case CFrame::kDepth8: return 1;
    case CFrame::kDepth16: return 2;
    case CFrame::kDepth24: return 3;
    case CFrame::kDepth32: return 4;
    default: return 0;
    }
}

// Bytes a buffer of the frame occupies in a record. Compressed buffers carry their total at
// their start; a plain frame's main buffer is its rows, and its only extra buffer (the alpha
// plane of 16-bit frames, in buffer 80) one byte a pixel.
uint32_t StoredBufferSize(const CFrame* frame, unsigned int i)
{
    const unsigned char* buffer = BufferOf(frame, i);
    if (!buffer)
        return 0;
    if (frame->IsCompressed())
        return ReadLE32(buffer);
    const uint64_t pixels = uint64_t(frame->GetScanWidth()) * frame->GetHeight();
    if (i == 0)
        return uint32_t(pixels * frame->GetBytesPerPixel());
    return i == 4 ? uint32_t(pixels) : 0;
}

void SetBufferOf(CFrame* frame, unsigned int i, unsigned char* buffer, uint32_t* table)
{
    switch (i) {
    case 0: frame->SetBuffer(buffer), frame->SetYTable(table); break;
    case 1: frame->SetBuffer20(buffer), frame->SetYTable20(table); break;
    case 2: frame->SetBuffer40(buffer), frame->SetYTable40(table); break;
    case 3: frame->SetBuffer60(buffer), frame->SetYTable60(table); break;
    default: frame->SetBuffer80(buffer), frame->SetYTable80(table); break;
    }
}

// Whether every row of one buffer lies inside it.
bool RowsFit(const unsigned char* buffer, uint32_t size, const uint32_t* table, unsigned int width,
             unsigned int height, bool compressed, unsigned int bytesPerPixel)
{
    if (compressed) {
        // A run-length stream begins with its own total; its rows start after that.
        if (size < 4 || ReadLE32(buffer) != size)
            return false;
        for (unsigned int y = 0; y < height; ++y)
            if (table[y] < 4 || table[y] > size)
                return false;
        return true;
    }
    if (bytesPerPixel == 0)
        return false;
    if (height == 0)
        return true;
    // The copy routines take the scan width from entry 1 and step by it from the top row, so
    // the rows must start at 0 and lie at exactly those steps, at least a row wide, and the
    // last one inside.
    const uint64_t scan = height >= 2 ? table[1] : width;
    if (height >= 2 && (table[0] != 0 || scan < width))
        return false;
    for (unsigned int y = 1; y < height; ++y)
        if (table[y] != y * scan)
            return false;
    return (uint64_t(table[0]) + (height - 1) * scan + width) * bytesPerPixel <= size;
}

}  // namespace

// ======================================================================================
// Native frame record
// ======================================================================================

bool CFrameStorage::Save(const CFrame* frame, CFile* file)
{
    if (!frame || !file)
        return false;
    uint32_t sizes[kBufferCount];
    for (unsigned int i = 0; i < kBufferCount; ++i)
        sizes[i] = StoredBufferSize(frame, i);

    unsigned char header[kNativeHeaderSize] = {};
    header[0] = kNativeVersion;
    header[1] = uint8_t(frame->GetBitDepth());
    WriteLE16(header + 2, uint32_t(-int32_t(frame->GetUpperLeftOffsetX())));
    WriteLE16(header + 4, uint32_t(-int32_t(frame->GetUpperLeftOffsetY())));
    WriteLE16(header + 6, frame->GetWidth());
    WriteLE16(header + 8, frame->GetHeight());
    WriteLE32(header + 12, frame->GetFlags());
    for (unsigned int i = 0; i < kBufferCount; ++i)
        WriteLE32(header + 16 + 4 * i, sizes[i]);
    bool ok = file->Write(header, sizeof(header)) == sizeof(header);

    const unsigned int height = frame->GetHeight();
    std::vector<uint32_t> zeros;
    for (unsigned int i = 0; i < kBufferCount; ++i) {
        if (sizes[i] == 0)
            continue;
        ok = file->Write(BufferOf(frame, i), sizes[i]) == sizes[i] && ok;
        // The alpha plane of a plain frame is addressed with the main row table.
        const uint32_t* table = TableOf(frame, i);
        if (!table && !frame->IsCompressed())
            table = frame->GetYTable();
        if (!table) {
            zeros.assign(height, 0);
            table = zeros.data();
        }
        const size_t bytes = size_t(height) * 4;
        ok = file->Write(table, bytes) == bytes && ok;
    }
    return ok;
}

bool CFrameStorage::Load(CFrame* frame, CFile* file, bool dataIsFromOutside)
{
    if (!frame || !file || !file->IsOpen())
        return false;
    unsigned char header[kNativeHeaderSize];
    const int64_t start = file->GetPosition();
    if (file->Read(header, sizeof(header)) != sizeof(header)) {
        file->SeekAbsolute(start);
        return false;
    }
    if (header[0] != kNativeVersion) {
        file->SeekAbsolute(start);
        return false;
    }
    const int16_t offsetX = int16_t(-int16_t(header[2] | (header[3] << 8)));
    const int16_t offsetY = int16_t(-int16_t(header[4] | (header[5] << 8)));
    const unsigned int width = header[6] | (header[7] << 8);
    const unsigned int height = header[8] | (header[9] << 8);
    const uint32_t flags = ReadLE32(header + 12) & ~CFrame::kBorrowedBuffers;
    uint32_t sizes[kBufferCount];
    for (unsigned int i = 0; i < kBufferCount; ++i) {
        sizes[i] = ReadLE32(header + 16 + 4 * i);
        if (sizes[i] > kMaxNativeBufferSize) {
            if (!dataIsFromOutside)
                FatalSystemMessage("Fatal Error loading a frame",
                                   "The *.frm file is corrupt, change the FRAME_FILE_VERSION number.");
            file->SeekAbsolute(start);
            return false;
        }
    }
    // Dimensions are bounded as the image files' are: a record of empty buffers must not ask
    // for gigabytes at the first copy or depth change.
    if (!CFrameImageIO::IsAcceptableImageSize(width, height)) {
        frame->DeallocateBits();
        return false;
    }
    const bool compressed = (flags & CFrame::kCompressionMask) != 0;
    const unsigned int bytesPerPixel = BytesPerPixelOfFlags(flags);
    const size_t tableBytes = size_t(height) * 4;

    unsigned char* buffers[kBufferCount] = {};
    uint32_t* tables[kBufferCount] = {};
    bool borrowed = false;
    bool ok = true;

    // From memory that outlives the frame the buffers are used where they lie, provided every
    // buffer and table sits on a 4-byte boundary as the pixel readers need, and the tables
    // have the two entries every row table has (a frame of one row stores only one).
    CFileBuf* source = file->GetFileBuf();
    if (source && source->GetCanDoVirtualRead() && height >= 2) {
        const unsigned char* base = file->VirtualRead(0);
        uint64_t total = 0;
        bool aligned = base != nullptr;
        for (unsigned int i = 0; i < kBufferCount && aligned; ++i) {
            if (sizes[i] == 0)
                continue;
            aligned = (reinterpret_cast<uintptr_t>(base + total) & 3) == 0 &&
                      (reinterpret_cast<uintptr_t>(base + total + sizes[i]) & 3) == 0;
            total += uint64_t(sizes[i]) + tableBytes;
        }
        if (aligned && total <= uint64_t(file->GetLength() - file->GetPosition())) {
            unsigned char* data = file->VirtualRead(size_t(total));
            if (data) {
                borrowed = true;
                size_t at = 0;
                for (unsigned int i = 0; i < kBufferCount; ++i) {
                    if (sizes[i] == 0)
                        continue;
                    buffers[i] = data + at;
                    tables[i] = reinterpret_cast<uint32_t*>(data + at + sizes[i]);
                    at += sizes[i] + tableBytes;
                }
            }
        }
    }
    if (!borrowed) {
        for (unsigned int i = 0; i < kBufferCount && ok; ++i) {
            if (sizes[i] == 0)
                continue;
            buffers[i] = new (std::nothrow) unsigned char[sizes[i]];
            const unsigned int entries = height < 2 ? 2 : height;
            tables[i] = new (std::nothrow) uint32_t[entries]();
            ok = buffers[i] && tables[i] && file->Read(buffers[i], sizes[i]) == sizes[i] &&
                 file->Read(tables[i], tableBytes) == tableBytes;
            // A frame of one row still answers its scan width from entry 1.
            if (ok && height == 1 && !compressed && bytesPerPixel && i == 0)
                tables[i][1] = sizes[i] / bytesPerPixel;
        }
    }

    // Every row must lie inside its buffer before anything reads it.
    if (ok && sizes[0] && (flags & CFrame::kDepthMask) && bytesPerPixel == 0)
        ok = false;
    for (unsigned int i = 0; i < kBufferCount && ok; ++i) {
        if (sizes[i] == 0)
            continue;
        ok = RowsFit(buffers[i], sizes[i], tables[i], width, height, compressed, i == 0 ? bytesPerPixel : 1);
        // A plain frame's alpha plane is read through the main row table as well.
        if (ok && i == 4 && !compressed && tables[0])
            ok = RowsFit(buffers[i], sizes[i], tables[0], width, height, false, 1);
    }

    frame->DeallocateBits();
    if (!ok) {
        if (!borrowed)
            for (unsigned int i = 0; i < kBufferCount; ++i) {
                delete[] buffers[i];
                delete[] tables[i];
            }
        return false;
    }
    for (unsigned int i = 0; i < kBufferCount; ++i)
        SetBufferOf(frame, i, buffers[i], tables[i]);
    frame->SetFlags(flags | (borrowed ? CFrame::kBorrowedBuffers : 0));
    frame->SetSize(width, height);
    frame->SetStates(0, 0);  // shifts from the size; the tables stay
    frame->SetUpperLeftOffset(offsetX, offsetY);
    return true;
}

// ======================================================================================
// ".Frame" cache
// ======================================================================================

void CFrameStorage::QuantizeEncode(unsigned char* data, size_t count, unsigned int step)
{
    if (!data || step == 0)
        return;
    const unsigned int top = 255 - step / 2;
    for (size_t i = 1; i < count; ++i) {
        const unsigned int v = data[i];
        if (v >= top)
            data[i] = 255;
        else if (v != 0) {
            const unsigned int q = (v / step) * step;
            data[i] = uint8_t(q ? q : step);
        }
    }
}

void CFrameStorage::DeltaEncode(unsigned char* data, size_t count)
{
    if (!data || count < 2)
        return;
    for (size_t i = count - 1; i >= 1; --i)
        data[i] = uint8_t(data[i] - data[i - 1]);
}

void CFrameStorage::DeltaDecode(unsigned char* data, size_t count)
{
    if (!data)
        return;
    // Decoding is a running sum modulo 256. In the compiler's generic vectors sixteen bytes
    // at a time: the sums within the block by four shifted additions, then the running total
    // of the blocks before it.
    size_t i = 1;
#if defined(__GNUC__)
    typedef uint8_t U8x16 __attribute__((vector_size(16)));
    const U8x16 zero{};
    U8x16 total = zero + data[0];
    for (i = 1; i + 16 <= count; i += 16) {
        U8x16 v;
        std::memcpy(&v, data + i, 16);
        v += __builtin_shufflevector(v, zero, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
        v += __builtin_shufflevector(v, zero, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
        v += __builtin_shufflevector(v, zero, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
        v += __builtin_shufflevector(v, zero, 16, 16, 16, 16, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7);
        v += total;
        std::memcpy(data + i, &v, 16);
        total = __builtin_shufflevector(v, v, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15);
    }
#endif
    for (; i < count; ++i)
        data[i] = uint8_t(data[i] + data[i - 1]);
}

bool CFrameStorage::ShouldUseLossy(uint32_t lossySize, uint32_t losslessSize)
{
    return (float(lossySize) + 200.0f) * 100.0f / 95.0f < float(losslessSize);
}

uint64_t CFrameStorage::SmallestLosslessSizeLosingTo(uint32_t lossySize)
{
    // The rule compares in single precision, where large sizes round: the answer is searched
    // upwards from just below the exact bound, with the rule itself.
    const float bound = (float(lossySize) + 200.0f) * 100.0f / 95.0f;
    if (!(bound < 4294967040.0f))
        return 0;
    uint64_t size = bound > 2.0f ? uint64_t(bound) - 2 : 0;
    while (size <= 0xFFFFFFFFu && !ShouldUseLossy(lossySize, uint32_t(size)))
        ++size;
    return size <= 0xFFFFFFFFu ? size : 0;
}

namespace {

// A file stream over a growing memory buffer.
bool OpenMemoryFile(CFile* file) { return file->Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ); }

const unsigned char* MemoryFileData(CFile* file)
{
    return static_cast<CMemFileBuf*>(file->GetFileBuf())->GetData();
}

}  // namespace

bool CFrameStorage::WriteBody(const CFrame* frame, CFile* file, unsigned int quality, bool lossless)
{
    if (!frame || !file || frame->GetBitDepth() != 32 || frame->IsCompressed() || !frame->GetBuffer() ||
        !frame->GetYTable() || frame->GetScanWidth() != frame->GetWidth())
        return false;
    const unsigned int width = frame->GetWidth();
    const unsigned int height = frame->GetHeight();
    const size_t n = size_t(width) * height;
    if (n == 0 || n * 4 > CZLibCompressor::kMaxUnpackedSize)
        return false;

    // Planes red, green, blue, alpha; pixels are B, G, R, A bytes.
    std::vector<unsigned char> planes(n * 4);
    const unsigned char* pixels = frame->GetBuffer();
    for (size_t i = 0; i < n; ++i) {
        planes[i] = pixels[i * 4 + 2];
        planes[n + i] = pixels[i * 4 + 1];
        planes[2 * n + i] = pixels[i * 4 + 0];
        planes[3 * n + i] = pixels[i * 4 + 3];
    }
    unsigned char* alpha = planes.data() + 3 * n;
    for (int p = 0; p < 3; ++p)
        DeltaEncode(planes.data() + size_t(p) * n, n);
    QuantizeEncode(alpha, n, 8);
    DeltaEncode(alpha, n);

    CFile lossyBody;
    bool lossyOk = false;
    if (!lossless && !CFrame::GetForceLossLess()) {
        OpenMemoryFile(&lossyBody);
        lossyBody.Write(char(0));
        const int64_t lengthAt = lossyBody.GetPosition();
        lossyBody << 0u;
        if (CJPEGFileIO::SaveJPEGToOpenFile(frame, &lossyBody, quality)) {
            const int64_t end = lossyBody.GetPosition();
            lossyBody.SeekAbsolute(lengthAt);
            lossyBody << uint32_t(end - lengthAt);
            lossyBody.SeekAbsolute(end);
            lossyOk = CZLibCompressor::CompressAndWrite(&lossyBody, alpha, uint32_t(n), 9);
        }
    }

    // Packing the planes at level 9 is the slow part of a cache, so it is packed in runs on the
    // cores there are. With a lossy body in hand it stops as soon as the lossless body is sure
    // to be too large to be kept: whenever it is kept, it is packed whole, the same bytes.
    uint32_t packedLimit = 0xFFFFFFFFu;
    if (lossyOk) {
        const uint64_t losing = SmallestLosslessSizeLosingTo(uint32_t(lossyBody.GetLength()));
        if (losing > kLosslessBodyOverhead)
            packedLimit = uint32_t(losing - kLosslessBodyOverhead - 1);
    }
    CFile losslessBody;
    OpenMemoryFile(&losslessBody);
    bool losslessOk = losslessBody.Write(char(1)) == 1;
    // Past the limit nothing is written and the lossless body counts as failed: the lossy one
    // is kept, as it would have been.
    losslessOk = CZLibCompressor::CompressAndWriteWithin(&losslessBody, planes.data(), uint32_t(n * 4), 9, packedLimit,
                                                         nullptr, CZLibCompressor::kInRuns) &&
                 losslessOk;
    losslessBody << width << height;
    losslessOk = losslessOk && losslessBody.GetLength() > 0;

    const uint32_t losslessSize = uint32_t(losslessBody.GetLength());
    const uint32_t lossySize = uint32_t(lossyBody.IsOpen() ? lossyBody.GetLength() : 0);
    bool useLossy = false;
    if (lossyOk && losslessOk)
        useLossy = ShouldUseLossy(lossySize, losslessSize);
    else if (lossyOk)
        useLossy = true;  // a failed encoding counts as infinitely large
    else if (!losslessOk)
        return false;

    CFile* chosen = useLossy ? &lossyBody : &losslessBody;
    const size_t size = size_t(chosen->GetLength());
    return file->Write(MemoryFileData(chosen), size) == size;
}

bool CFrameStorage::SaveCompressedToOpenFile(const CFrame* frame, CFile* file, unsigned int quality, bool lossless)
{
    return WriteBody(frame, file, quality, lossless);
}

bool CFrameStorage::LoadCompressedFromOpenFile(CFrame* frame, CFile* file)
{
    if (!frame || !file)
        return false;
    frame->DeallocatePalette();
    frame->DeallocateBits();
    unsigned char kind = 0xFF;
    if (file->Read(&kind, 1) != 1)
        return false;

    if (kind == 1) {
        uint32_t size = 0;
        uint8_t* planes = CZLibCompressor::ReadAndDecompress(file, &size);
        if (!planes)
            return false;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned char tail[8];
        bool ok = file->Read(tail, 8) == 8;
        if (ok) {
            width = ReadLE32(tail);
            height = ReadLE32(tail + 4);
        }
        // Four planes of exactly width x height bytes each, or the body is corrupt.
        const uint64_t n = uint64_t(width) * height;
        ok = ok && size % 4 == 0 && n == size / 4 && n != 0 && CFrameImageIO::IsAcceptableImageSize(width, height);
        if (ok) {
            for (int p = 0; p < 4; ++p)
                DeltaDecode(planes + size_t(p) * n, size_t(n));
            // Every byte of the pixels is written from the planes.
            frame->InitializeUncleared(width, height, 32);
            ok = frame->GetBuffer() != nullptr;
        }
        if (ok)
            InterleavePlanes(frame->GetBuffer(), planes, size_t(n));
        delete[] planes;
        if (!ok)
            frame->DeallocateBits();
        return ok;
    }

    if (kind != 0)
        return false;
    const int64_t lengthAt = file->GetPosition();
    uint32_t length = 0;
    unsigned char field[4];
    if (file->Read(field, 4) != 4)
        return false;
    length = ReadLE32(field);
    const int64_t fileLength = file->GetLength();
    if (length < 4 || lengthAt < 0 || int64_t(length) > fileLength - lengthAt)
        return false;
    // The JPEG straight from a file in memory, else a copy; decoded straight into the frame's
    // 32-bit pixels, whose fourth bytes then take the alpha plane.
    const size_t jpegSize = length - 4;
    std::vector<unsigned char> copy;
    const unsigned char* jpeg = file->VirtualRead(jpegSize);
    if (!jpeg) {
        copy.resize(jpegSize);
        if (file->Read(copy.data(), jpegSize) != jpegSize)
            return false;
        jpeg = copy.data();
    }
    if (!CJPEGFileIO::LoadJPEGFromMemory(frame, jpeg, jpegSize, 32))
        return false;
    file->SeekAbsolute(lengthAt + length);
    uint32_t alphaSize = 0;
    uint8_t* alpha = CZLibCompressor::ReadAndDecompress(file, &alphaSize);
    const size_t n = size_t(frame->GetWidth()) * frame->GetHeight();
    if (!alpha || alphaSize != n) {
        delete[] alpha;
        frame->DeallocateBits();
        return false;
    }
    DeltaDecode(alpha, n);
    StoreAlphaBytes(frame->GetBuffer(), alpha, n);
    delete[] alpha;
    return true;
}

void CFrameStorage::GetCompressedPathAndName(CJString* out, const char* folder, const char* name)
{
    if (!out)
        return;
    // Joined piece by piece: the path is made at every load.
    CJString path(CFile::GetCacheFolderName());
    path += "/";
    if (folder && folder[0]) {
        path += folder;
        path += "/";
    }
    path += name ? name : "";
    path += ".Frame";
    *out = path;
}

bool CFrameStorage::WriteCacheFile(const CFrame* frame, CFile* file, unsigned int quality, bool lossless)
{
    if (!frame || !file)
        return false;
    *file << int(frame->GetUpperLeftOffsetX()) << int(frame->GetUpperLeftOffsetY());
    // A 32-bit copy with the image at buffer origin.
    CFrame copy;
    copy.Initialize(frame->GetWidth(), frame->GetHeight(), 32);
    if (!copy.GetBuffer())
        return false;
    copy.Blit(frame, -frame->GetUpperLeftOffsetX(), -frame->GetUpperLeftOffsetY(), &BlitNormal);
    return SaveCompressedToOpenFile(&copy, file, quality, lossless);
}

bool CFrameStorage::ReadCacheFile(CFrame* frame, CFile* file)
{
    if (!frame || !file)
        return false;
    unsigned char offsets[8];
    if (file->Read(offsets, 8) != 8)
        return false;
    if (!LoadCompressedFromOpenFile(frame, file))
        return false;
    frame->SetUpperLeftOffset(int32_t(ReadLE32(offsets)), int32_t(ReadLE32(offsets + 4)));
    return true;
}

bool CFrameStorage::SaveCompressed(const CFrame* frame, const char* folder, const char* name, unsigned int quality,
                                   bool lossless)
{
    CFile body;
    OpenMemoryFile(&body);
    if (!WriteCacheFile(frame, &body, quality, lossless))
        return false;
    return WriteCacheBytes(folder, name, &body);
}

bool CFrameStorage::WriteCacheBytes(const char* folder, const char* name, CFile* body)
{
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    // The cache file is replaced whole, never left half written.
    return ReplaceCacheFile(path.GetCharPtr(), FILE_CREATE | FILE_WRITE | FILE_MAKE_FOLDERS, MemoryFileData(body),
                            size_t(body->GetLength()));
}

bool CFrameStorage::ReplaceCacheFile(const char* path, unsigned int openFlags, const void* data, size_t size)
{
    // Not durable: waiting for the disk at every cache makes building many of them slow, and a
    // cache a crash damaged is noticed when read and built again from its source.
    return CFrameImageIO::WriteWholeFile(path, openFlags, data, size, false);
}

bool CFrameStorage::LoadCompressed(CFrame* frame, const char* folder, const char* name)
{
    if (!frame)
        return false;
    CJString path;
    GetCompressedPathAndName(&path, folder, name);
    CFile file;
    if (!file.Open(path.GetCharPtr(), FILE_READ | FILE_IN_MEMORY))
        return false;
    return ReadCacheFile(frame, &file);
}

// ======================================================================================
// Loading with build-if-required
// ======================================================================================

CFrameFilter* CFrameStorage::GetDefaultFilter()
{
    static CFrameFilter s_DefaultFilter;
    s_DefaultFilter.RemoveAll();
    s_DefaultFilter.Add(CFrameFilter::FilterType_RemoveDeadAlpha);
    s_DefaultFilter.Add(CFrameFilter::FilterType_CropColor0);
    s_DefaultFilter.Add(CFrameFilter::FilterType_RemoveBlackBlending);
    s_DefaultFilter.Add(CFrameFilter::FilterType_ChangeDepthDither);
    s_DefaultFilter.Add(CFrameFilter::FilterType_RLEColor0);
    return &s_DefaultFilter;
}

bool CFrameStorage::FilterCompressedFrame(CFrame* frame, bool dither, bool rle, unsigned int depth)
{
    if (!frame)
        return false;
    CFrameFilter chain;
    chain.SetDepthToLoad(int(depth));
    CFrameFilter* change = new CFilterChangeBitDepth(dither, depth);
    if (!chain.Add(change))
        delete change;
    if (rle)
        chain.Add(CFrameFilter::FilterType_RLEColor0);
    return chain.Filter(frame);
}

namespace {

// Whether a chain's bit-depth step dithers.
bool ChainDithers(const CFrameFilter* chain)
{
    const auto* depth = static_cast<const CFilterChangeBitDepth*>(chain->GetpFilter(CFrameFilter::FilterType_ChangeDepth));
    return depth && depth->GetDither();
}

void PrintBuilding(const char* name)
{
    CJString text;
    text.Format("Building Frame \"%s\" from Source File", name ? name : "");
    CSystemSurfacePrinter::Instance().Print(text.GetCharPtr(), true, 0);
}

// The options file of a frame object made with defaults, still to be written. A build writes it
// once the source has settled the options (the PNG reader turns "Blended With Black" off) and
// before the cache, so the cache is never older than its options and the next run does not
// rebuild it; a load that builds nothing writes it afterwards.
struct COptionsFileToWrite {
    CFrame* m_pFrame = nullptr;
    CJString m_Path;
    unsigned int m_OpenFlags = 0;
};
thread_local COptionsFileToWrite* t_pOptionsFileToWrite = nullptr;

void WriteOptionsFileOf(CFrame* frame)
{
    COptionsFileToWrite* pending = t_pOptionsFileToWrite;
    if (!pending || pending->m_pFrame != frame)
        return;
    t_pOptionsFileToWrite = nullptr;
    frame->WriteAscii(pending->m_Path.GetCharPtr(), pending->m_OpenFlags);
}

}  // namespace

bool CFrameStorage::LoadAndBuildIfRequired(CFrame* frame, const char* folder, const char* name,
                                           const CFrameFilter* filter, bool flag, unsigned int openFlags)
{
    return frame->LoadAndBuildIfRequired(folder, name, filter, flag, openFlags);
}

bool CFrame::LoadAndBuildIfRequired(const char* folder, const char* name, const CFrameFilter* filter, bool flag,
                                    unsigned int openFlags)
{
    return CFrameStorage::FrameLoadAndBuildIfRequired(this, folder, name, filter, flag, openFlags);
}

bool CFrameStorage::FrameLoadAndBuildIfRequired(CFrame* frame, const char* folder, const char* name,
                                                const CFrameFilter* filter, bool, unsigned int openFlags)
{
    if (!frame || !name)
        return false;
    // The source candidates, the options file and the cache are found from one look at each
    // folder.
    CFolderLookupPass lookups;
    CFrameImageIO::ClearLastError();
    frame->DeallocatePalette();
    frame->DeallocateBits();
    CJString cachePath;
    GetCompressedPathAndName(&cachePath, folder, name);
    const CFrameFilter* given = filter ? filter : GetDefaultFilter();
    const unsigned int depth = given->GetDepthToLoad();

    // Archives carry no sources: their caches are final.
    CFrameImageIO* handler = nullptr;
    const bool cacheInArchive = CFile::IsFileInAnArchive(cachePath.GetCharPtr(), 0);
    if (!cacheInArchive) {
        const CJString dashName = CJString("-") + name;
        handler = CFrameImageIO::CreateCompatibleImageIOForExistingFile(folder, dashName.GetCharPtr(), openFlags);
        if (!handler)
            handler = CFrameImageIO::CreateCompatibleImageIOForExistingFile(folder, name, openFlags);
    }

    bool rebuild = false;
    if (handler) {
        CJString textPath;
        if (folder && folder[0])
            textPath.MakePathName(CJString(folder), CJString(name), CJString(".txt"));
        else
            textPath = CJString(name) + ".txt";
        rebuild = CFile::IsNewer(handler->GetFullPath().GetCharPtr(), openFlags, cachePath.GetCharPtr(), 0) ||
                  CFile::IsNewer(textPath.GetCharPtr(), openFlags, cachePath.GetCharPtr(), 0) ||
                  handler->MustAlwaysLoadFromSource();
    }

    bool result = false;
    if (!rebuild) {
        result = LoadCompressed(frame, folder, name);
        // A damaged cache with its source beside it is simply built again.
        rebuild = !result && handler != nullptr;
        if (result) {
            FilterCompressedFrame(frame, ChainDithers(given), given->CheckForFilter(CFrameFilter::FilterType_RLEColor0),
                                  depth);
        } else if (!handler && CFrameImageIO::GetLastError().IsEmpty()) {
            CJString text;
            text.Format("No image file and no readable cache \"%s\" for the frame.", cachePath.GetCharPtr());
            CFrameImageIO::SetLastError(text.GetCharPtr());
        }
    }

    if (rebuild) {
        PrintBuilding(name);
        // With compressed caching the depth change and the compression wait for the final
        // step, after the cache; without it the chain runs whole on the source.
        CFrameFilter chain;
        chain.SetDepthToLoad(int(depth));
        given->Copy(&chain);
        bool dither = false;
        bool rle = false;
        if (CFrame::GetDoCompression()) {
            dither = ChainDithers(&chain);
            rle = chain.CheckForFilter(CFrameFilter::FilterType_RLEColor0);
            chain.Remove(CFrameFilter::FilterType_ChangeDepth);
            chain.Remove(CFrameFilter::FilterType_RLEColor0);
        }
        result = handler->LoadAndProcessFrame(frame, &chain, openFlags);
        if (result) {
            // The frame continues as the cache's own copy, decoded from the very bytes written,
            // so a build and every later load agree (and a cache that could not be written
            // does not stop this load).
            CFile body;
            OpenMemoryFile(&body);
            if (WriteCacheFile(frame, &body, CFrame::GetSingleFrameLossyQuality0To100(),
                               CFrame::GetSingleFrameLossLess())) {
                WriteOptionsFileOf(frame);
                WriteCacheBytes(folder, name, &body);
                body.SeekAbsolute(0);
                result = ReadCacheFile(frame, &body);
            }
            if (result)
                FilterCompressedFrame(frame, dither, rle, depth);
        }
    }
    delete handler;
    return result;
}

CFrame* CFrameStorage::NewAndLoadAndBuildIfRequired(const char* folder, const char* name, const CFrameFilter* filter,
                                                    bool flag, unsigned int openFlags, CClassInfo* classRecord,
                                                    CJString* error)
{
    if (!name)
        return nullptr;
    CFolderLookupPass lookups;
    CJString textPath;
    if (folder && folder[0])
        textPath.MakePathName(CJString(folder), CJString(name), CJString(".txt"));
    else
        textPath = CJString(name) + ".txt";

    CFrame* frame = nullptr;
    bool created = false;
    if (CFile::Exists(textPath.GetCharPtr(), openFlags)) {
        // A ".txt" that exists is the designer's: it is read, never replaced by defaults.
        CJString loadError;
        CObject* loaded = nullptr;
        CObject* object = CObject::NewAndLoad(&textPath, openFlags, false, &loaded, false, true, &loadError);
        frame = TemplateSafeCast<CFrame>(object);
        if (!frame) {
            if (error) {
                if (object) {
                    *error = "File contains invalid class type of ";
                    *error += object->GetClassInfo()->GetClassName();
                } else {
                    *error = loadError.ContainsSomething() ? loadError : CJString("Error loading file ");
                    if (loadError.IsEmpty())
                        *error += textPath;
                }
            }
            delete object;
            return nullptr;
        }
    } else {
        CClassInfo* classInfo = classRecord ? classRecord : CFrame::SGetClassInfo();
        CObject* object = classInfo->New(__FILE__, __LINE__);
        frame = TemplateSafeCast<CFrame>(object);
        if (!frame) {
            delete object;
            if (error)
                *error = "The frame class cannot be created";
            return nullptr;
        }
        frame->ResetToDefault();
        created = true;
    }

    // A frame class with options gains a ".txt" listing the defaults.
    COptionsFileToWrite optionsFile{frame, textPath, openFlags & (FILE_BASE_MASK | FILE_NAME_FROM_DATA)};
    const bool writeOptions = created && frame->GetClassInfo() != CFrame::SGetClassInfo();
    COptionsFileToWrite* outer = t_pOptionsFileToWrite;
    if (writeOptions)
        t_pOptionsFileToWrite = &optionsFile;
    const bool loaded = LoadAndBuildIfRequired(frame, folder, name, filter, flag, openFlags);
    if (writeOptions)
        WriteOptionsFileOf(frame);
    t_pOptionsFileToWrite = outer;
    if (!loaded) {
        if (error) {
            error->Format("Error loading frame \"%s\"", name);
            if (CFrameImageIO::GetLastError().ContainsSomething()) {
                *error += ": ";
                *error += CFrameImageIO::GetLastError();
            }
        }
        delete frame;
        return nullptr;
    }
    return frame;
}
