// CJPEGFileIO: JPEG decoding and encoding with libjpeg. libjpeg's own error handler would end
// the process; here an error jumps back to the decoder or encoder, which cleans up and fails.
// The jumps never leave this file, and nothing with a destructor lives across them.

#include "image/JPEGFileIO.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

#include "blit/BlitNormal.h"
#include "runtime/File.h"
#include "image/Frame.h"
#include "runtime/MemFile.h"

CJPEGFileIO::CJPEGFileIO() = default;

CJPEGFileIO::~CJPEGFileIO() = default;

namespace {

struct CJPEGError {
    jpeg_error_mgr m_Manager;
    jmp_buf m_Jump;
};

void OnJPEGError(j_common_ptr info)
{
    CJPEGError* error = reinterpret_cast<CJPEGError*>(info->err);
    longjmp(error->m_Jump, 1);
}

// Warnings and trace lines are not printed.
void OnJPEGMessage(j_common_ptr) {}

void InstallErrorHandler(CJPEGError* error)
{
    jpeg_std_error(&error->m_Manager);
    error->m_Manager.error_exit = &OnJPEGError;
    error->m_Manager.output_message = &OnJPEGMessage;
}

// Every 8 x 8 block of a Huffman-coded JPEG costs at least one bit of its first scan, so no
// file holds more than 512 pixels a byte; a size past that is refused before decoding.
constexpr uint64_t kMaxPixelsPerByte = 512;

// Decodes to pixels of bytesPerPixel 3 (B, G, R) or 4 (B, G, R, 255): width x height x
// bytesPerPixel bytes, new[]. The library writes the rows in the frame's byte order, grey ones
// spread over the three colours, straight into the pixels. False on any error, with why in
// *reason when the data was refused rather than damaged.
bool DecodeJPEG(const unsigned char* data, size_t length, unsigned int bytesPerPixel, unsigned char** outPixels,
                unsigned int* outWidth, unsigned int* outHeight, CJString* reason)
{
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    CJPEGError error;
    InstallErrorHandler(&error);
    info.err = &error.m_Manager;
    unsigned char* volatile pixels = nullptr;
    if (setjmp(error.m_Jump)) {
        jpeg_destroy_decompress(&info);
        delete[] pixels;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 1 && info.num_components != 3) {
        reason->Format("it has %d colour components (CMYK or another colour model); only grey and RGB JPEGs are read",
                       int(info.num_components));
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = bytesPerPixel == 4 ? JCS_EXT_BGRA : JCS_EXT_BGR;
    if (!CFrameImageIO::IsAcceptableImageSize(info.image_width, info.image_height) || info.image_width == 0 ||
        info.image_height == 0) {
        reason->Format("its size %u x %u is not allowed", unsigned(info.image_width), unsigned(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (uint64_t(info.image_width) * info.image_height > uint64_t(length) * kMaxPixelsPerByte) {
        reason->Format("it declares more pixels (%u x %u) than its data can hold", unsigned(info.image_width),
                       unsigned(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const unsigned int width = info.output_width;
    const unsigned int height = info.output_height;
    if (unsigned(info.output_components) != bytesPerPixel || !CFrameImageIO::IsAcceptableImageSize(width, height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    pixels = new (std::nothrow) unsigned char[rowBytes * height];
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // As many rows a call as the library hands out at once.
    constexpr unsigned int kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    while (info.output_scanline < height) {
        const unsigned int y = info.output_scanline;
        const unsigned int count = height - y < kRowsPerCall ? height - y : kRowsPerCall;
        for (unsigned int r = 0; r < count; ++r)
            rows[r] = pixels + size_t(y + r) * rowBytes;
        if (jpeg_read_scanlines(&info, rows, count) == 0)
            break;
    }
    if (info.output_scanline < height) {
        jpeg_destroy_decompress(&info);
        delete[] pixels;
        return false;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *outPixels = pixels;
    *outWidth = width;
    *outHeight = height;
    return true;
}

// The compressor's output goes to a file stream through a small buffer.
struct CJPEGFileDestination {
    jpeg_destination_mgr m_Manager;
    CFile* m_pFile;
    JOCTET m_Buffer[4096];
};

void InitDestination(j_compress_ptr info)
{
    CJPEGFileDestination* dest = reinterpret_cast<CJPEGFileDestination*>(info->dest);
    dest->m_Manager.next_output_byte = dest->m_Buffer;
    dest->m_Manager.free_in_buffer = sizeof(dest->m_Buffer);
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    CJPEGFileDestination* dest = reinterpret_cast<CJPEGFileDestination*>(info->dest);
    if (dest->m_pFile->Write(dest->m_Buffer, sizeof(dest->m_Buffer)) != sizeof(dest->m_Buffer))
        ERREXIT(info, JERR_FILE_WRITE);
    dest->m_Manager.next_output_byte = dest->m_Buffer;
    dest->m_Manager.free_in_buffer = sizeof(dest->m_Buffer);
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    CJPEGFileDestination* dest = reinterpret_cast<CJPEGFileDestination*>(info->dest);
    const size_t count = sizeof(dest->m_Buffer) - dest->m_Manager.free_in_buffer;
    if (count && dest->m_pFile->Write(dest->m_Buffer, count) != count)
        ERREXIT(info, JERR_FILE_WRITE);
}

// Encodes R, G, B rows (width x 3 bytes each) to the file. False on any error.
bool EncodeJPEG(const unsigned char* rgb, unsigned int width, unsigned int height, CFile* file, unsigned int quality)
{
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof(info));
    CJPEGError error;
    InstallErrorHandler(&error);
    info.err = &error.m_Manager;
    CJPEGFileDestination dest;
    std::memset(&dest.m_Manager, 0, sizeof(dest.m_Manager));
    dest.m_pFile = file;
    dest.m_Manager.init_destination = &InitDestination;
    dest.m_Manager.empty_output_buffer = &EmptyOutputBuffer;
    dest.m_Manager.term_destination = &TermDestination;
    if (setjmp(error.m_Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    info.dest = &dest.m_Manager;
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, int(quality > 100 ? 100 : quality), TRUE);
    info.optimize_coding = TRUE;
    // High qualities keep full colour resolution.
    if (quality > 89)
        for (int i = 0; i < info.num_components; ++i) {
            info.comp_info[i].h_samp_factor = 1;
            info.comp_info[i].v_samp_factor = 1;
        }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(info.next_scanline) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// ---- Reading ----

bool CJPEGFileIO::LoadJPEGFromMemory(CFrame* frame, const unsigned char* data, size_t length, unsigned int depth)
{
    if (!frame || !data || length < 2 || (depth != 24 && depth != 32)) {
        SetLastError("The JPEG is damaged.");
        return false;
    }
    unsigned char* pixels = nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    CJString reason;
    if (!DecodeJPEG(data, length, depth / 8, &pixels, &width, &height, &reason)) {
        CJString text("The JPEG ");
        if (reason.IsEmpty()) {
            text += "is damaged.";
        } else {
            text += "was refused: ";
            text += reason;
            text += ".";
        }
        SetLastError(text.GetCharPtr());
        return false;
    }
    frame->DeallocateBits();
    frame->SetBuffer(pixels, size_t(width) * height * (depth / 8));
    frame->SetSize(width, height);
    frame->SetDepthFlags(depth);
    frame->SetStates(width, 1);
    return true;
}

bool CJPEGFileIO::LoadJPEGFromOpenFile(CFrame* frame, CFile* file)
{
    if (!frame || !file || !file->IsOpen())
        return false;
    const int64_t position = file->GetPosition();
    const int64_t length = file->GetLength();
    if (position < 0 || length <= position || length - position > int64_t(kMaxImageBytes))
        return false;
    std::vector<unsigned char> data(size_t(length - position));
    if (file->Read(data.data(), data.size()) != data.size())
        return false;
    return LoadJPEGFromMemory(frame, data.data(), data.size());
}

bool CJPEGFileIO::LoadJPEG(CFrame* frame, const char* path, unsigned int openFlags)
{
    CFile file;
    if (!file.Open(path, openFlags | FILE_READ))
        return false;
    return LoadJPEGFromOpenFile(frame, &file);
}

unsigned int CJPEGFileIO::GetBitDepth(const unsigned char* data, size_t length)
{
    return data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF ? 24 : 0;
}

unsigned int CJPEGFileIO::ReadBitsFromBuffer(CFrame* frame, const unsigned char* data, size_t length, const char*,
                                             unsigned int)
{
    CFile file;
    if (!file.Open(m_FullPath.GetCharPtr(), FILE_READ))
        return 0;
    file.Close();
    if (!LoadJPEGFromMemory(frame, data, length)) {
        // The reader's message, with the file named.
        const char* said = GetLastError().GetCharPtr();
        const char kPrefix[] = "The JPEG ";
        const bool hasReason = std::strncmp(said, kPrefix, sizeof(kPrefix) - 1) == 0;
        CJString text;
        text.Format("The JPEG \"%s\" %s", m_FullPath.GetCharPtr(),
                    hasReason ? said + sizeof(kPrefix) - 1 : "is damaged.");
        SetLastError(text.GetCharPtr());
        return 0;
    }
    return frame->GetWidth();
}

// ---- Writing ----

bool CJPEGFileIO::SaveJPEGToOpenFile(const CFrameInterface* frame, CFile* file, unsigned int quality)
{
    if (!frame || !file || !file->IsOpen())
        return false;
    const unsigned int width = frame->GetWidth();
    const unsigned int height = frame->GetHeight();
    if (width == 0 || height == 0 || !frame->GetBuffer())
        return false;
    CFrame copy;
    copy.Initialize(width, height, 24);
    if (!copy.GetBuffer())
        return false;
    copy.Blit(frame, -frame->GetUpperLeftOffsetX(), -frame->GetUpperLeftOffsetY(), &BlitNormal);
    // The frame's B, G, R bytes become the R, G, B the library takes.
    const uint32_t* rows = copy.GetYTable();
    for (unsigned int y = 0; y < height; ++y) {
        unsigned char* p = copy.GetBuffer() + size_t(rows[y]) * 3;
        for (unsigned int x = 0; x < width; ++x, p += 3) {
            const unsigned char b = p[0];
            p[0] = p[2];
            p[2] = b;
        }
    }
    return EncodeJPEG(copy.GetBuffer(), width, height, file, quality);
}

bool CJPEGFileIO::SaveJPEG(const CFrameInterface* frame, const char* path, unsigned int quality,
                           unsigned int openFlags)
{
    // Encoded in memory first: a failed encoding never touches the file.
    CFile memory;
    if (!memory.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ))
        return false;
    if (!SaveJPEGToOpenFile(frame, &memory, quality))
        return false;
    CMemFileBuf* buffer = static_cast<CMemFileBuf*>(memory.GetFileBuf());
    return WriteWholeFile(path, openFlags, buffer->GetData(), size_t(buffer->GetLength()));
}

bool CJPEGFileIO::Save(CFrame* frame, const char* path, unsigned int openFlags)
{
    return SaveJPEG(frame, path, 90, openFlags);
}
