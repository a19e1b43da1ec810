// Whole files below the data folder, and the PNG encoder.
#include "DataFiles.h"

#include <png.h>

#include "image/Frame.h"
#include "runtime/File.h"

// Puts a finished block of bytes on disk in one go, and turns a frame into PNG bytes held in
// memory, so a picture is encoded first and then written like other data. The write succeeds only
// when the full size went out and the close reported no failure; the close is tested first so that
// it runs after a short write too. An empty block skips the write call and still counts as whole.
bool WriteDataFile(const std::string& path, const void* data, size_t size)
{
    CFile file;
    if (!file.Open(path.c_str(), FILE_CREATE | FILE_WRITE | FILE_MAKE_FOLDERS))
        return false;
    const bool whole = size == 0 || file.Write(data, size) == size;
    return file.CloseAndCheck() && whole;
}

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Without a callback libpng uses its own stdio flush, which would take the vector for a FILE.
void NoFlush(png_structp) {}

}  // namespace

std::vector<unsigned char> EncodePNG(const CFrame& frame)
{
    const unsigned int width = frame.GetWidth();
    const unsigned int height = frame.GetHeight();
    const unsigned char* pixels = frame.GetBuffer();
    const uint32_t* rows = frame.GetYTable();
    bool opaque = true;
    // The row table counts pixels, hence the factor of four bytes; the scan stops at the first
    // alpha other than 255.
    for (unsigned int y = 0; y < height && opaque; ++y)
        for (unsigned int x = 0; x < width && opaque; ++x)
            opaque = pixels[(size_t(rows[y]) + x) * 4 + 3] == 255;
    const unsigned int channels = opaque ? 3 : 4;

    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return out;
    }
    std::vector<unsigned char> row(size_t(width) * channels);
    // A libpng error in the calls below jumps back here; the partial bytes are dropped, so an
    // empty result means failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, &AppendBytes, &NoFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, width, height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned int y = 0; y < height; ++y) {
        const unsigned char* source = pixels + size_t(rows[y]) * 4;
        for (unsigned int x = 0; x < width; ++x) {
            // Frames hold blue, green, red, alpha.
            row[x * channels + 0] = source[x * 4 + 2];
            row[x * channels + 1] = source[x * 4 + 1];
            row[x * channels + 2] = source[x * 4 + 0];
            if (channels == 4)
                row[x * channels + 3] = source[x * 4 + 3];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
