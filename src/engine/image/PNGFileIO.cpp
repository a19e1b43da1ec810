// CPNGFileIO: PNG decoding with libpng from a file held in memory. libpng reports errors by
// jumping back to the decoder; that jump never leaves this file, and nothing with a destructor
// lives across it.

#include "image/PNGFileIO.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameStorage.h"
#include "image/StandAloneFrame.h"

IMPLEMENT_PERSISTENT_CLASS(CPNGFileIO, 1.0f)

void CPNGFileIO::AddProperties() {}

CPNGFileIO::CPNGFileIO() { InitProperties(); }

CPNGFileIO::~CPNGFileIO() { FreeProperties(); }

void RegisterPNGFrameImageIO()
{
    static CPNGFileIO s_Handler;
    CFrameImageIO::RegisterNewFileTypeHandler(&s_Handler);
}

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kColorTypeRGB = 2;
constexpr int kColorTypeRGBA = 6;
// zlib's own bound on how far deflate can pack data (1032 to 1), with a little room.
constexpr uint64_t kMaxDeflateRatio = 1040;
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024 * 1024;
constexpr png_uint_32 kMaxChunkCount = 1000;

uint32_t ReadBE32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The bytes the decoder reads, served from memory.
struct CPNGSource {
    const unsigned char* m_pData;
    size_t m_Length;
    size_t m_Position;
    char m_Error[200];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    CPNGSource* source = static_cast<CPNGSource*>(png_get_io_ptr(png));
    const size_t left = source->m_Length - source->m_Position;
    const size_t n = count < left ? count : left;
    std::memcpy(out, source->m_pData + source->m_Position, n);
    source->m_Position += n;
    // Data that ends early is an error, never a read of what lies beyond it (and nothing is
    // filled in for what the file does not hold).
    if (n < count)
        png_error(png, "the PNG data ends early");
}

void OnError(png_structp png, png_const_charp message)
{
    if (CPNGSource* source = static_cast<CPNGSource*>(png_get_error_ptr(png))) {
        std::strncpy(source->m_Error, message ? message : "", sizeof(source->m_Error) - 1);
        source->m_Error[sizeof(source->m_Error) - 1] = 0;
    }
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng sizes some buffers by what a chunk declares (a text chunk of 1.2 GB is read whole):
// nothing the decoder needs is larger than this (its rows are at most 65535 x 8 bytes), so a
// larger request is refused and the chunk fails, before anything is allocated or filled.
png_voidp Allocate(png_structp, png_alloc_size_t size)
{
    if (size > kMaxChunkBytes)
        return nullptr;
    return std::malloc(size ? size : 1);
}

void Free(png_structp, png_voidp pointer) { std::free(pointer); }

// Decodes into the frame (already holding a buffer of the right size) through row pointers.
// Answers false after a libpng error; the caller cleans up.
bool DecodeRows(png_structp png, png_infop info, CPNGSource* source, png_bytep* rows, uint32_t width, uint32_t height,
                size_t rowBytes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, &ReadFromMemory);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows must be exactly the ones the frame was made for.
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height ||
        png_get_rowbytes(png, info) != rowBytes)
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

unsigned int CPNGFileIO::GetBitDepth(const unsigned char* data, size_t length)
{
    // Signature, then the IHDR chunk: length, "IHDR", width, height, bit depth, colour type.
    if (!data || length < 8 + 8 + 13 || std::memcmp(data, kSignature, 8) != 0)
        return 0;
    if (std::memcmp(data + 12, "IHDR", 4) != 0)
        return 0;
    const unsigned int bitDepth = data[24];
    const unsigned int colorType = data[25];
    if (bitDepth != 8 && bitDepth != 16)
        return 0;
    if (colorType == kColorTypeRGB)
        return 24;
    if (colorType == kColorTypeRGBA)
        return 32;
    return 0;
}

bool CPNGFileIO::LoadAndProcessFrame(CFrame* frame, const CFrameFilter* filter, unsigned int openFlags)
{
    const CFrameFilter* source = filter ? filter : CFrameStorage::GetDefaultFilter();
    CFrameFilter chain;
    chain.SetDepthToLoad(int(source->GetDepthToLoad()));
    source->Copy(&chain);
    chain.Remove(CFrameFilter::FilterType_RemoveBlackBlending);
    return CFrameImageIO::LoadAndProcessFrame(frame, &chain, openFlags);
}

unsigned int CPNGFileIO::ReadBitsFromBuffer(CFrame* frame, const unsigned char* data, size_t length, const char* path,
                                            unsigned int)
{
    CJString error;
    const unsigned int depth = GetBitDepth(data, length);
    if (!frame || depth == 0) {
        error.Format("\"%s\" is not a PNG this game can read (RGB or RGBA).", path ? path : "");
        SetLastError(error.GetCharPtr());
        return 0;
    }
    const uint32_t width = ReadBE32(data + 16);
    const uint32_t height = ReadBE32(data + 20);
    if (width == 0 || height == 0 || !IsAcceptableImageSize(width, height)) {
        error.Format("The PNG \"%s\" is too large.", path ? path : "");
        SetLastError(error.GetCharPtr());
        return 0;
    }
    // Deflate packs at most kMaxDeflateRatio bytes into one: rows (a filter byte each) that
    // the whole file could not hold are refused before the frame is allocated.
    const uint64_t sampleBytes = data[24] == 16 ? 2 : 1;
    const uint64_t fileRowBytes = uint64_t(width) * (depth / 8) * sampleBytes + 1;
    if (fileRowBytes * height > uint64_t(length) * kMaxDeflateRatio) {
        error.Format("The PNG \"%s\" declares more pixels than its data can hold.", path ? path : "");
        SetLastError(error.GetCharPtr());
        return 0;
    }

    // PNG images carry their own alpha: nothing to undo of a blend with black.
    if (CStandAloneFrame* standAlone = TemplateSafeCast<CStandAloneFrame>(frame))
        standAlone->SetBlendedWithBlack(0);

    frame->Initialize(width, height, depth);
    const unsigned int bytes = depth / 8;
    if (!frame->GetBuffer() || frame->GetWidth() != width || frame->GetHeight() != height) {
        frame->DeallocateBits();
        error.Format("No memory for the PNG \"%s\".", path ? path : "");
        SetLastError(error.GetCharPtr());
        return 0;
    }

    CPNGSource source{data, length, 0, {0}};
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, &OnError, &OnWarning, nullptr,
                                               &Allocate, &Free);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_bytep* rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    bool ok = png && info && rows;
    if (ok) {
        png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
        // Compressed ancillary chunks (profiles, compressed text) unpack to no more than that
        // either, and a file holds no more than so many chunks.
        png_set_chunk_malloc_max(png, kMaxChunkBytes);
        png_set_chunk_cache_max(png, kMaxChunkCount);
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = frame->GetBuffer() + size_t(frame->GetYTable()[y]) * bytes;
        ok = DecodeRows(png, info, &source, rows, width, height, size_t(width) * bytes);
    }
    std::free(rows);
    if (png)
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) {
        frame->DeallocateBits();
        if (source.m_Error[0])
            error.Format("The PNG \"%s\" is damaged: %s.", path ? path : "", source.m_Error);
        else
            error.Format("The PNG \"%s\" could not be decoded.", path ? path : "");
        SetLastError(error.GetCharPtr());
        return 0;
    }
    return width;
}
