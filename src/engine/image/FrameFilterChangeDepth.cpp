// CFilterChangeBitDepth: converting plain frames pixel by pixel and compressed frames run by run,
// in the frame's own buffers.

#include "image/FrameFilterChangeDepth.h"

#include <cmath>
#include <cstring>

#include "blit/Blit.h"
#include "image/Dither.h"
#include "image/Frame.h"
#include "image/Palette.h"

namespace {
// The value is put together byte by byte, so the host's byte order and the alignment of the buffer
// do not matter: bytes 10 02 00 00 (hexadecimal) read as 0x210, or 528.
uint32_t ReadLE32(const unsigned char* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

void WriteLE32(unsigned char* out, uint32_t v)
{
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
    out[2] = uint8_t(v >> 16);
    out[3] = uint8_t(v >> 24);
}

// Rewrites a plain frame's pixels in place, row by row, into consecutive pixels of outBytes
// each; convert(in, out) turns one pixel and must read it whole before writing. The frame
// gets a row table for the new consecutive rows.
template <class TConvert>
bool ConvertPlainInPlace(CFrame* frame, unsigned int inBytes, unsigned int outBytes, TConvert convert)
{
    const unsigned int width = frame->GetWidth();
    const unsigned int height = frame->GetHeight();
    // Table entries count pixels, not bytes, which is why they are scaled by inBytes below. Output
    // pixels may not be wider than input pixels, or the write position would overtake the read
    // position.
    const uint32_t* rows = frame->GetYTable();
    if (!rows || outBytes > inBytes)
        return false;
    for (unsigned int y = 1; y < height; ++y)
        if (rows[y] < rows[y - 1] + width)
            return false;  // rows that overlap cannot be packed in place
    // The new table is obtained before any pixel is touched, so a failure here still leaves the
    // frame as it was.
    uint32_t* newRows = CFrame::GetSLOffset(width, height);
    if (!newRows)
        return false;
    unsigned char* buffer = frame->GetBuffer();
    size_t out = 0;
    for (unsigned int y = 0; y < height; ++y) {
        // Each output position lies at or before its input, which has not been overwritten.
        size_t in = size_t(rows[y]) * inBytes;
        // Input skips any padding between rows while output runs on without a gap. Going from 4
        // bytes to 1 with width 10 and rows[1] = 12, pixel 3 of row 1 is read at byte (12 + 3) * 4
        // = 60 and written at byte 10 + 3 = 13. The buffer keeps its size; only its front part is
        // used afterwards.
        for (unsigned int x = 0; x < width; ++x, in += inBytes, out += outBytes)
            convert(buffer + in, buffer + out);
    }
    // The old table can be released only now, because the loop above still read row starts from
    // it. The frame must then be given the new one at once, as it would otherwise keep a pointer
    // to the released table.
    uint32_t* oldRows = frame->GetYTable();
    CFrame::FreeSLOffset(&oldRows);
    frame->SetYTable(newRows);
    return true;
}

// The 565 value of a dithered colour: the error carried to this pixel is added, each channel
// is cut to 31 levels, and the cut is taken again from the pixel's own colour when it lies too
// far from it.
unsigned int Dither16(CErrorDifuseDither* ditherer, unsigned int r8, unsigned int g8, unsigned int b8)
{
    float r = float(r8) / 255.0f, g = float(g8) / 255.0f, b = float(b8) / 255.0f;
    ditherer->AdjustForPreviousError(&r, &g, &b);
    float qr, qg, qb;
    do {
        // The cast cuts downwards: 200 / 255 = 0.784, times 31 is 24.3, cut to 24, giving 24 / 31
        // = 0.774, which goes out as 197. Green is cut to the same 31 steps although 565 gives it
        // six bits.
        qr = float(static_cast<int>(r * 31.0f)) / 31.0f;
        qg = float(static_cast<int>(g * 31.0f)) / 31.0f;
        qb = float(static_cast<int>(b * 31.0f)) / 31.0f;
    } while (ditherer->CalculateNewError(qr, qg, qb, &r, &g, &b));
    return CBlitType::RGBTo16Bit(unsigned(std::lrintf(qr * 255.0f)), unsigned(std::lrintf(qg * 255.0f)),
                                 unsigned(std::lrintf(qb * 255.0f)));
}

// Whether a plain 32-bit frame has a pixel of alpha below 250: one a depth without alpha would
// draw wrongly.
bool NeedsAlpha(const CFrame* frame)
{
    const uint32_t* rows = frame->GetYTable();
    if (!rows)
        return false;
    for (unsigned int y = 0; y < frame->GetHeight(); ++y) {
        // Row entries count pixels, so they are added after the cast to Pixel32. Alpha values from
        // 250 to 255 count as opaque, and the conversions that rely on this test drop them.
        const Pixel32* row = reinterpret_cast<const Pixel32*>(frame->GetBuffer()) + rows[y];
        for (unsigned int x = 0; x < frame->GetWidth(); ++x)
            if (row[x].a < 250)
                return true;
    }
    return false;
}
}  // namespace

unsigned int GetPaletteIndexForColor(CPalette* palette, unsigned int r, unsigned int g, unsigned int b)
{
    // Without a palette, any colour becomes index 0.
    return palette ? palette->GetColorIndex(r, g, b, 1, 255) : 0;
}

void StoreRGBAs16Bit(unsigned char* out, unsigned int r, unsigned int g, unsigned int b)
{
    // The channels arrive by value, so a converter has read its whole input pixel before out,
    // which may be the same address, is written.
    const unsigned int v = CBlitType::RGBTo16Bit(r, g, b);
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
}

// ---- Rewriting run-length streams ----

template <class TConverter, class TPolicy>
bool CRLEChangeBitDepth<TConverter, TPolicy>::IsValid(const unsigned char* buffer, const uint32_t* yTable,
                                                      unsigned int width, unsigned int height)
{
    if (!buffer)
        return true;
    if (!yTable)
        return false;
    // The stream opens with its total size in bytes, which includes these four; row offsets in
    // yTable also count from the start of the buffer.
    const uint32_t size = ReadLE32(buffer);
    if (size < 4)
        return false;
    uint32_t previousEnd = 4;
    for (unsigned int y = 0; y < height; ++y) {
        uint32_t pos = yTable[y];
        // Rows must come in ascending order without overlapping, though gaps between them are
        // accepted. Compress depends on this to write over the stream it is still reading.
        if (pos < previousEnd || pos > size)
            return false;
        unsigned int x = 0;
        while (x < width) {
            if (pos >= size)
                return false;
            const unsigned int b = buffer[pos++];
            // A control byte with the top bit set skips up to 127 pixels and has no data after it:
            // 0x85 skips 5.
            if (b & 0x80) {
                x += b & 0x7F;
                continue;
            }
            const unsigned int n = b & 0x3F;
            // Bit 6 marks a copy run with one stored pixel per drawn pixel; otherwise a single
            // stored pixel fills the run. With 3-byte pixels, 0x43 is followed by 9 bytes and 0x03
            // by 3. A fill run of length 0 still has its one pixel.
            const uint32_t bytes = (b & 0x40) ? n * TConverter::s_InBytes : TConverter::s_InBytes;
            // Comparing with the bytes left, instead of adding to pos, cannot wrap around, since
            // pos is at most size here.
            if (size - pos < bytes)
                return false;
            pos += bytes;
            x += n;
        }
        previousEnd = pos;
    }
    return true;
}

template <class TConverter, class TPolicy>
bool CRLEChangeBitDepth<TConverter, TPolicy>::Compress(unsigned char* buffer, uint32_t* yTable, unsigned int width,
                                                       unsigned int height, bool keepControlBytes,
                                                       CErrorDifuseDither*, CPalette* palette)
{
    if (!buffer)
        return true;
    // The whole stream is checked before the first write, so a refusal leaves both buffer and
    // table unchanged, and the loop below can walk the runs without bounds checks. Both walks must
    // read control bytes in the same way.
    if (!IsValid(buffer, yTable, width, height))
        return false;
    // Reading stays ahead of writing: rows follow one another and no pixel grows.
    uint32_t out = 4;
    for (unsigned int y = 0; y < height; ++y) {
        // The old row start has to be read before its table entry is replaced by the new one.
        uint32_t pos = yTable[y];
        yTable[y] = out;
        unsigned int x = 0;
        while (x < width) {
            const unsigned int b = buffer[pos++];
            // Take a row of 8 pixels at offset 4, holding 0x83 and then 0x45 with five 4-byte
            // pixels: 22 bytes. Converted to 2-byte pixels with control bytes kept, it takes 2 +
            // 10 = 12 bytes and the next row starts at 16. Converted to alpha without them, it
            // takes 5 bytes and the next row starts at 9; the skipped pixels leave no trace.
            if (keepControlBytes)
                buffer[out++] = static_cast<unsigned char>(b);
            if (b & 0x80) {
                TPolicy::Skip(b & 0x7F);
                x += b & 0x7F;
                continue;
            }
            const unsigned int n = b & 0x3F;
            const unsigned int values = (b & 0x40) ? n : 1;
            for (unsigned int i = 0; i < values; ++i) {
                TConverter::Convert(buffer + pos, buffer + out, palette);
                pos += TConverter::s_InBytes;
                out += TConverter::s_OutBytes;
            }
            x += n;
        }
    }
    // The new total is known only after the last row, so the size field, for which out started at
    // 4, is filled in last.
    WriteLE32(buffer, out);
    return true;
}

// The member definitions are in this source file, so other files can link only against the
// converters instantiated here; a new converter used elsewhere needs its own line.
template class CRLEChangeBitDepth<CPixel24To8>;
template class CRLEChangeBitDepth<CPixel32To8>;
template class CRLEChangeBitDepth<CPixel24To16>;
template class CRLEChangeBitDepth<CPixel32To16Color>;
template class CRLEChangeBitDepth<CPixel32To24Color>;
template class CRLEChangeBitDepth<CPixel32ToAlpha>;

namespace {
// The five streams of a frame, main first.
struct CStreams {
    // Entry i of both arrays describes the same stream. The pointers are the frame's own, so
    // rewriting through them changes the frame directly.
    unsigned char* m_pBuffer[5];
    uint32_t* m_pTable[5];
    explicit CStreams(const CFrame* f)
        : m_pBuffer{f->GetBuffer(), f->GetBuffer80(), f->GetBuffer60(), f->GetBuffer40(), f->GetBuffer20()},
          m_pTable{f->GetYTable(), f->GetYTable80(), f->GetYTable60(), f->GetYTable40(), f->GetYTable20()}
    {
    }
};

// A frame with an opacity stream: main and 80 are colours, 60 becomes the opacity stream.
template <class TColorConverter>
bool ConvertOpacityStreamFrame(CFrame* frame, CPalette* palette)
{
    const CStreams s(frame);
    const unsigned int w = frame->GetWidth(), h = frame->GetHeight();
    using CColors = CRLEChangeBitDepth<TColorConverter>;
    using CAlphas = CRLEChangeBitDepth<CPixel32ToAlpha>;
    // Stream 60 walks in step with stream 80: without one the other cannot be read.
    if ((s.m_pBuffer[1] == nullptr) != (s.m_pBuffer[2] == nullptr))
        return false;
    // All three streams are checked before any is rewritten, so that a bad one cannot leave the
    // frame half converted. This is also why the results of the Compress calls are not looked at.
    if (!CColors::IsValid(s.m_pBuffer[0], s.m_pTable[0], w, h) || !CColors::IsValid(s.m_pBuffer[1], s.m_pTable[1], w, h) ||
        !CAlphas::IsValid(s.m_pBuffer[2], s.m_pTable[2], w, h))
        return false;
    CColors::Compress(s.m_pBuffer[0], s.m_pTable[0], w, h, true, nullptr, palette);
    CColors::Compress(s.m_pBuffer[1], s.m_pTable[1], w, h, true, nullptr, palette);
    // The opacity stream loses its control bytes, leaving one alpha byte per copied pixel or fill
    // run; its reader has to take the runs from stream 80.
    CAlphas::Compress(s.m_pBuffer[2], s.m_pTable[2], w, h, false, nullptr, palette);
    return true;
}
}  // namespace

// ---- The filter ----

CFilterChangeBitDepth::CFilterChangeBitDepth(bool dither, unsigned int depth)
    : CFrameFilter(FilterType_ChangeDepth), m_OutputDepth(depth), m_Dither(dither)
{
}

CFrameFilter* CFilterChangeBitDepth::Clone() const { return new CFilterChangeBitDepth(m_Dither, m_OutputDepth); }

// True does not promise the output depth: plain 32-bit frames that need their alpha are accepted
// unconverted, so callers should ask the frame for its depth.
bool CFilterChangeBitDepth::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    CFrame* f = dynamic_cast<CFrame*>(frame);
    if (!f)
        return false;
    if (!f->GetBuffer()) {
        f->SetDepthFlags(m_OutputDepth);
        return true;
    }
    // This comes before the borrowed-buffer test, so a borrowed frame already at the right depth
    // still succeeds.
    if (f->GetBitDepth() == m_OutputDepth)
        return true;
    // Borrowed buffers belong to a memory-backed file; they are not rewritten.
    if (f->GetFlags() & CFrame::kBorrowedBuffers)
        return false;
    CPalette* inverse = CErrorDifuseDither::GetInverseGamePalette();
    switch (m_OutputDepth) {
    case 8: return ChangeTo8Bit(f, inverse);
    case 16: return ChangeTo16Bit(f, inverse);
    case 24: return ChangeTo24Bit(f, inverse);
    case 32: return true;
    default: return false;
    }
}

bool CFilterChangeBitDepth::ChangeTo8Bit(CFrame* frame, CPalette* palette)
{
    const unsigned int depth = frame->GetBitDepth();
    switch (frame->GetCompressionKind()) {
    case 0: return ChangeUnCompressedTo8Bit(frame, palette);
    case CFrame::kCompressed5Level: {
        const CStreams s(frame);
        const unsigned int w = frame->GetWidth(), h = frame->GetHeight();
        // The argument serves only to pass the converter's type. All five streams are checked
        // first and rewritten afterwards; absent ones pass both steps. Dithering does not apply to
        // compressed frames.
        auto convertAll = [&](auto converter) {
            using CStream = CRLEChangeBitDepth<decltype(converter)>;
            for (int i = 0; i < 5; ++i)
                if (!CStream::IsValid(s.m_pBuffer[i], s.m_pTable[i], w, h))
                    return false;
            for (int i = 0; i < 5; ++i)
                CStream::Compress(s.m_pBuffer[i], s.m_pTable[i], w, h, true, nullptr, palette);
            return true;
        };
        bool converted = false;
        if (depth == 32)
            converted = convertAll(CPixel32To8{});
        else if (depth == 24)
            converted = convertAll(CPixel24To8{});
        // Five-level frames at depths other than 24 and 32 end here, unchanged.
        if (!converted)
            return false;
        frame->SetDepthFlags(8);
        return true;
    }
    default:
        // No 8-bit form with an opacity stream can be drawn.
        return false;
    }
}

bool CFilterChangeBitDepth::ChangeUnCompressedTo8Bit(CFrame* frame, CPalette* palette)
{
    const unsigned int depth = frame->GetBitDepth();
    if (frame->IsCompressed() || !frame->GetBuffer())
        return false;
    if (depth == 8)
        return true;
    if (depth != 16 && depth != 24 && depth != 32)
        return false;
    CPalette* game = CBlitType::GetGamePalette();
    // The ditherer works with the game palette and its inverse; the palette parameter serves only
    // the undithered path. It is captured by reference because it carries error from pixel to
    // pixel, which relies on the row-by-row, left-to-right order of ConvertPlainInPlace.
    CErrorDifuseDither ditherer(frame->GetWidth(), 0.5f, game, CErrorDifuseDither::GetInverseGamePalette());
    const bool dither = m_Dither;
    const bool converted = ConvertPlainInPlace(
        frame, depth / 8, 1, [depth, dither, palette, &ditherer](const unsigned char* in, unsigned char* out) {
            unsigned int r, g, b;
            if (depth == 16) {
                const unsigned int v = unsigned(in[0]) | unsigned(in[1]) << 8;
                r = GetRed_16_0To255(v);
                g = GetGreen_16_0To255(v);
                b = GetBlue_16_0To255(v);
            } else {
                // 24-bit and 32-bit pixels both start with blue, green, red. The alpha byte of a
                // 32-bit pixel is ignored, and unlike the 16-bit and 24-bit conversions, this one
                // does not hold back frames that need it.
                b = in[0];
                g = in[1];
                r = in[2];
            }
            const unsigned int index = dither ? ditherer.Dither(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                                                static_cast<unsigned char>(b))
                                              : GetPaletteIndexForColor(palette, r, g, b);
            out[0] = static_cast<unsigned char>(index);
        });
    if (!converted)
        return false;
    frame->SetDepthFlags(8);
    return true;
}

bool CFilterChangeBitDepth::ChangeTo16Bit(CFrame* frame, CPalette* palette)
{
    const unsigned int depth = frame->GetBitDepth();
    if (frame->GetCompressionKind() == CFrame::kCompressedAlpha && depth == 32) {
        if (!ConvertOpacityStreamFrame<CPixel32To16Color>(frame, palette))
            return false;
        frame->SetDepthFlags(16);
        return true;
    }
    // Five-level frames are refused, as are plain 8-bit ones: this step only narrows pixels.
    if (frame->IsCompressed() || (depth != 24 && depth != 32))
        return false;
    // A frame that needs its alpha stays 32-bit, as at 24 bits: 565 pixels have none, and the
    // 32-bit modes draw it onto 16-bit targets.
    if (depth == 32 && NeedsAlpha(frame))
        return true;
    // No palettes are passed, since Dither16 computes its colours itself and uses the ditherer
    // only to carry the error.
    CErrorDifuseDither ditherer(frame->GetWidth(), 0.5f, nullptr, nullptr);
    const bool dither = m_Dither;
    const bool converted =
        ConvertPlainInPlace(frame, depth / 8, 2, [dither, &ditherer](const unsigned char* in, unsigned char* out) {
            const unsigned int b = in[0], g = in[1], r = in[2];
            const unsigned int v = dither ? Dither16(&ditherer, r, g, b) : CBlitType::RGBTo16Bit(r, g, b);
            out[0] = uint8_t(v);
            out[1] = uint8_t(v >> 8);
        });
    if (!converted)
        return false;
    frame->SetDepthFlags(16);
    return true;
}

bool CFilterChangeBitDepth::ChangeTo24Bit(CFrame* frame, CPalette* palette)
{
    if (frame->GetBitDepth() != 32)
        return false;
    if (frame->GetCompressionKind() == CFrame::kCompressedAlpha) {
        if (!ConvertOpacityStreamFrame<CPixel32To24Color>(frame, palette))
            return false;
        frame->SetDepthFlags(24);
        return true;
    }
    if (frame->IsCompressed())
        return false;
    // A frame that needs its alpha stays 32-bit.
    if (NeedsAlpha(frame))
        return true;
    // Colour channels keep all their bits, so there is nothing to dither. Pixel 1 is read from
    // bytes 4 to 6 and written to bytes 3 to 5; the converter copies the channels to locals first,
    // or writing green to byte 5 would destroy... its own source before red is stored.
    if (!ConvertPlainInPlace(frame, 4, 3, [](const unsigned char* in, unsigned char* out) {
            CPixel32To24Color::Convert(in, out, nullptr);
        }))
        return false;
    frame->SetDepthFlags(24);
    return true;
}
