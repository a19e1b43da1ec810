// Bitmap font descriptions from outside, with the strip they are cut from. The input is the
// strip (width and height bytes, then one alpha byte a pixel: markers are any alpha) followed
// by the description's text; the description is read in outside-data mode, then the strip is
// cut by it and every glyph it names asked for.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "image/Frame.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"
#include "text/FontBitmap.h"

namespace {

CFrame* s_pStrip = nullptr;

const CFrameInterface* FindFuzzStrip(const char*) { return s_pStrip; }

}  // namespace

ORB_FUZZ_TARGET(bitmap_font)
{
    if (size < 2)
        return 0;
    const unsigned int width = data[0];
    const unsigned int height = data[1] % 64;
    const size_t pixels = size_t(width) * height;
    if (width == 0 || height == 0 || size - 2 < pixels)
        return 0;
    CFrame strip;
    strip.Initialize(width, height, 32);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const uint8_t alpha = data[2 + y * width + x];
            strip.FillBox(int(x), int(y), int(x) + 1, int(y) + 1, CColor(alpha, 255 - alpha, x & 255, alpha));
        }
    s_pStrip = &strip;
    CFontBitmap::SetStripLookupFunction(&FindFuzzStrip);

    CFontBitmap font;
    font.ResetToDefault();
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(data + 2 + pixels, size - 2 - pixels);
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    if (font.ReadAscii(&stream) && !stream.GetLoadHasFailed() && font.BuildFromFrame(&strip)) {
        font.m_Built = true;
        for (unsigned int code = font.m_FirstCode; code <= font.m_LastCode && code < 256; ++code)
            font.GetFrameCache(code);
    }
    s_pStrip = nullptr;
    return 0;
}

ORB_FUZZ_SEEDS(bitmap_font)
{
    for (const bool fixed : {true, false}) {
        CFontBitmap font;
        font.ResetToDefault();
        font.m_FirstCode = 'A';
        font.m_LastCode = 'D';
        font.m_FixedWidth = fixed;
        std::string strip;
        const unsigned int width = 17, height = 6;
        strip += char(width);
        strip += char(height);
        for (unsigned int y = 0; y < height; ++y)
            for (unsigned int x = 0; x < width; ++x) {
                const bool marker = !fixed && ((x == 0 && (y == 1 || y == 4)) || (y == height - 1 && x % 4 == 0));
                const bool ink = y < height - 1 && x > 0 && (x + y) % 3 == 0;
                strip += char(marker ? 255 : ink ? 200 : 0);
            }
        seeds.push_back(strip + OrbFuzz::WriteObjectText(font, false));
    }
}
