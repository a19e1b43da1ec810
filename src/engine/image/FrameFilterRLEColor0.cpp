// CFilterRLEColor0: compressing frames into run-length rows, and splitting 32-bit frames into
// an opaque part and parts by opacity before compression.

#include "image/FrameFilterRLEColor0.h"

#include <cmath>
#include <cstring>
#include <new>

#include "blit/Blit.h"
#include "image/Dither.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/Palette.h"

// Compression on or off for the whole program, and the shortest run that becomes a fill + 1.
bool g_EnableRLE = false;
// The comparison is strict and is made against a run capped at 63. With 8, nine equal pixels
// become a fill and eight are copied; from 63 upwards no fill is ever written.
unsigned int g_MinFillSize = 8;

// Signed because a stream can be larger than the pixels it replaces, in which case the total goes
// down.
int64_t CFilterRLEColor0::BytesSaved = 0;

namespace {
// Alpha plays no part: two different colours count as one when the inverse game palette sends them
// to the same index.
unsigned int PaletteIndexOf(const Pixel32& p)
{
    return GetPaletteIndexForColor(CErrorDifuseDither::GetInverseGamePalette(), p.r, p.g, p.b);
}

// Written byte by byte so that the stored order does not depend on the machine and the address
// need not be aligned.
void WriteLE32(unsigned char* out, uint32_t v)
{
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
    out[2] = uint8_t(v >> 16);
    out[3] = uint8_t(v >> 24);
}

uint32_t ReadLE32(const unsigned char* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// A plain 32-bit copy of a plain 32-bit frame (offsets 0); false when memory cannot be had.
bool CopyPlain32(CFrame* destination, const CFrame* source)
{
    // The two frames must be different objects, since the destination is initialized before the
    // source rows are read.
    const unsigned int width = source->GetWidth();
    const unsigned int height = source->GetHeight();
    destination->Initialize(width, height, 32);
    // A frame with no width or no height needs no buffer, so a missing one counts as failure only
    // when there are pixels to hold.
    if (width && height && !destination->GetBuffer())
        return false;
    // Rows are copied one at a time because the two row tables may place them differently. Entries
    // of a plain frame count pixels, hence the factor 4.
    for (unsigned int y = 0; y < height; ++y)
        std::memcpy(destination->GetBuffer() + size_t(destination->GetYTable()[y]) * 4,
                    source->GetBuffer() + size_t(source->GetYTable()[y]) * 4, size_t(width) * 4);
    return true;
}

// Moves a compressed frame's main stream and row table out of it.
void TakeStream(CFrame* from, unsigned char** buffer, uint32_t** table)
{
    *buffer = from->GetBuffer();
    *table = from->GetYTable();
    // Clearing the pointers hands ownership to the caller; otherwise the frame and the caller
    // would both hold the same memory.
    from->SetBuffer(nullptr);
    from->SetYTable(nullptr);
}

// An exact copy of a compressed stream and its row table; false when memory cannot be had.
bool DuplicateStream(const unsigned char* buffer, const uint32_t* table, unsigned int height,
                     unsigned char** bufferCopy, uint32_t** tableCopy)
{
    // The size word counts its own four bytes, so this many bytes from the start cover the whole
    // stream.
    const uint32_t size = ReadLE32(buffer);
    *bufferCopy = new (std::nothrow) unsigned char[size];
    if (!*bufferCopy)
        return false;
    std::memcpy(*bufferCopy, buffer, size);
    *tableCopy = CFrame::GetSLOffset(0, height);
    // At least two entries are copied even for a height of 0 or 1, so both tables must have room
    // for two.
    const unsigned int entries = height > 2 ? height : 2;
    std::memcpy(*tableCopy, table, entries * sizeof(uint32_t));
    return true;
}
}  // namespace

// ---- Sameness tests ----

bool IsSame32As8NoAlpha(const Pixel32& a, const Pixel32& b) { return PaletteIndexOf(a) == PaletteIndexOf(b); }

// With this test a run in CompressRLE stays at one pixel, so at any minimum of 1 or more all
// pixels go into copy runs and keep their own colour and alpha.
bool IsSame32As8Alpha(const Pixel32&, const Pixel32&) { return false; }

// Colours that differ only in the bits dropped by the 565 form are equal here, so they can share a
// fill.
bool IsSame32As16NoAlpha(const Pixel32& a, const Pixel32& b)
{
    return CBlitType::RGBTo16Bit(a.r, a.g, a.b) == CBlitType::RGBTo16Bit(b.r, b.g, b.b);
}

// Dropping three bits groups alpha in steps of eight: 8 and 15 match, 15 and 16 do not. A fill may
// therefore shift a pixel's alpha by up to 7.
bool IsSame32As16Alpha(const Pixel32& a, const Pixel32& b)
{
    return IsSame32As16NoAlpha(a, b) && (a.a >> 3) == (b.a >> 3);
}

// ---- The row compressor ----

template <class TPixel, bool (*TIsTransparent)(const TPixel&), bool (*TIsSame)(const TPixel&, const TPixel&),
          uint32_t TKindBit>
uint32_t CompressFuncTemplate<TPixel, TIsTransparent, TIsSame, TKindBit>::CompressRLE(const TPixel* row,
                                                                                     unsigned int width,
                                                                                     unsigned char* out)
{
    // With the minimum at 8, an 8-bit row of three zeros and nine pixels of value 5 becomes 0x83,
    // 0x09, 0x05: three bytes instead of twelve.
    const unsigned int minFill = g_MinFillSize;
    unsigned char* const start = out;
    // Control bytes put multi-byte pixels at odd addresses, so the value is copied as bytes and
    // not stored through a typed pointer.
    auto writePixel = [&out](const TPixel& p) {
        std::memcpy(out, &p, sizeof(TPixel));
        out += sizeof(TPixel);
    };
    unsigned int x = 0;
    // Each pass uses up a skip, a span or both, and trailing transparent pixels are written too,
    // so the runs of a row add up to exactly its width.
    while (x < width) {
        unsigned int skip = 0;
        // Longer gaps take several control bytes: 200 transparent pixels give 0xFF for 127, then
        // an empty span, then 0xC9 for the other 73.
        while (skip < kRLEMaxSkip && x + skip < width && TIsTransparent(row[x + skip]))
            ++skip;
        if (skip) {
            *out++ = static_cast<unsigned char>(kRLESkip + skip);
            x += skip;
        }
        // The span of set pixels from here to the next transparent one (or the row's end).
        unsigned int spanEnd = x;
        // Runs must stay inside this span. The 32-bit sameness tests without alpha would otherwise
        // let a transparent pixel of the same colour join a fill and become visible.
        while (spanEnd < width && !TIsTransparent(row[spanEnd]))
            ++spanEnd;
        while (x < spanEnd) {
            unsigned int same = 1;
            // Later pixels are compared with the first because that one is written for the whole
            // run. If 70 equal pixels end a span, with the minimum at 8, they give a fill of 63
            // and a copy of 7.
            while (same < kRLEMaxRun && x + same < spanEnd && TIsSame(row[x], row[x + same]))
                ++same;
            if (same > minFill) {
                *out++ = static_cast<unsigned char>(same);
                // The complete first pixel is stored, so under the looser 32-bit tests the other
                // pixels of the run take on its exact colour and alpha.
                writePixel(row[x]);
                x += same;
                continue;
            }
            // A copy run, ending before the first place where at least minFill equal pixels
            // start, at the span's end, or at 63 pixels.
            unsigned int length = 1;
            // The first pixel is accepted without a test, because the fill check above has just
            // turned it down; this also guarantees that x moves forward.
            while (length < kRLEMaxRun && x + length < spanEnd) {
                const unsigned int q = x + length;
                unsigned int equal = 1;
                // Counting stops at minFill, since a longer stretch would not change the decision.
                // The look-ahead is repeated for each pixel added, so a large minimum costs time.
                while (equal < minFill && q + equal < spanEnd && TIsSame(row[q], row[q + equal]))
                    ++equal;
                if (equal >= minFill)
                    break;
                ++length;
            }
            *out++ = static_cast<unsigned char>(kRLECopy + length);
            for (unsigned int i = 0; i < length; ++i)
                writePixel(row[x + i]);
            x += length;
        }
    }
    // Compress adds this length to its offset to place the next row. A row of width 0 writes
    // nothing and shares its offset with the row after it.
    return uint32_t(out - start);
}

// Rows are first written to a scratch buffer of worst-case size, then copied to one of the exact
// size. The frame is changed only after all three allocations have succeeded, which is what lets
// every failure leave it as it was.
template <class TPixel, bool (*TIsTransparent)(const TPixel&), bool (*TIsSame)(const TPixel&, const TPixel&),
          uint32_t TKindBit>
bool CompressFuncTemplate<TPixel, TIsTransparent, TIsSame, TKindBit>::Compress(CFrame* frame)
{
    // Borrowed buffers are refused because the old buffer is deleted below, and the pixel size
    // must match because the buffer is read as an array of TPixel.
    if (!frame || !frame->GetBuffer() || !frame->GetYTable() || frame->IsCompressed() ||
        (frame->GetFlags() & CFrame::kBorrowedBuffers) || frame->GetBytesPerPixel() != sizeof(TPixel))
        return false;
    // Extra buffers of a plain frame (a 16-bit alpha plane) would be read as run-length streams.
    if (frame->GetBuffer80() || frame->GetBuffer60() || frame->GetBuffer40() || frame->GetBuffer20())
        return false;
    const unsigned int width = frame->GetWidth();
    const unsigned int height = frame->GetHeight();
    // Computed in 64 bits so that it cannot wrap before the check. A 640 by 480 frame of 32-bit
    // pixels needs 4 + 480 * 640 * 5 = 1,536,004 bytes.
    const uint64_t capacity = 4 + uint64_t(height) * GetWorstCaseRowBytes(width);
    if (capacity > 0xFFFFFFFFu)
        return false;  // the size word could not hold it
    unsigned char* scratch = new (std::nothrow) unsigned char[size_t(capacity)];
    if (!scratch)
        return false;
    uint32_t* table = CFrame::GetSLOffset(0, height);
    if (!table) {
        delete[] scratch;
        return false;
    }
    const TPixel* pixels = reinterpret_cast<const TPixel*>(frame->GetBuffer());
    const uint32_t* rows = frame->GetYTable();
    uint32_t offset = 4;
    for (unsigned int y = 0; y < height; ++y) {
        // The new entries are byte offsets from the start of the stream, while the entries of the
        // old table, used in the next line, count pixels.
        table[y] = offset;
        offset += CompressRLE(pixels + rows[y], width, scratch + offset);
    }
    // Filled in last, because the total is known only after the final row; the offsets started at
    // 4 to leave room for it.
    WriteLE32(scratch, offset);
    unsigned char* stream = new (std::nothrow) unsigned char[offset];
    if (!stream) {
        delete[] scratch;
        CFrame::FreeSLOffset(&table);
        return false;
    }
    std::memcpy(stream, scratch, offset);
    delete[] scratch;

    // A row of 100 transparent 8-bit pixels shrinks to 5 bytes and adds 95. Ten differing opaque
    // 32-bit pixels take 4 + 1 + 40 bytes and subtract 5.
    CFilterRLEColor0::BytesSaved += int64_t(width) * height * sizeof(TPixel) - int64_t(offset);
    unsigned char* oldBuffer = frame->GetBuffer();
    uint32_t* oldTable = frame->GetYTable();
    // The old pixels and row table can go only now, since the compression loop was reading from
    // them.
    delete[] oldBuffer;
    CFrame::FreeSLOffset(&oldTable);
    frame->SetBuffer(stream, offset);
    frame->SetYTable(table);
    // The kind bit joins the flags already set. From then on the frame counts as compressed, and
    // ProcessFrame and Compress refuse it.
    frame->SetFlags(frame->GetFlags() | TKindBit);
    return true;
}

// The member definitions are in this source file, so each combination used elsewhere has to be
// instantiated here. A new alias in the header needs a matching line.
template class CompressFuncTemplate<unsigned char, IsTotalyTransparent8, IsSame<unsigned char>, 2>;
template class CompressFuncTemplate<uint16_t, IsTotalyTransparent16, IsSame<uint16_t>, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 2>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8Alpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16NoAlpha, 4>;
template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16Alpha, 4>;

// ---- The filter ----

CFilterRLEColor0::CFilterRLEColor0(ALPHA_TYPE alphaType) : CFrameFilter(FilterType_RLEColor0), m_AlphaType(alphaType)
{
}

// The clone carries the alpha type but no links; CFrameFilter::Copy links it into the new chain.
CFrameFilter* CFilterRLEColor0::Clone() const { return new CFilterRLEColor0(m_AlphaType); }

// ProcessFrame reads the switch on each call, so a change affects only frames processed afterwards
// and leaves compressed ones as they are.
void CFilterRLEColor0::GlobalEnableRLE(bool on) { g_EnableRLE = on; }
bool CFilterRLEColor0::GetGlobalEnableRLE() { return g_EnableRLE; }
// The value is stored unchecked. At 0 even a single pixel becomes a fill.
void CFilterRLEColor0::SetMinFillSize(unsigned int size) { g_MinFillSize = size; }
unsigned int CFilterRLEColor0::GetMinFillSize() { return g_MinFillSize; }

bool CFilterRLEColor0::GetChainDithers() const
{
    // The cast depends on the depth node being a CFilterChangeBitDepth. Without such a node there
    // is no dithering.
    const auto* depth = static_cast<const CFilterChangeBitDepth*>(GetChainDepthNode());
    return depth && depth->GetDither();
}

bool CFilterRLEColor0::ProcessFrame(CFrameInterface* frame, const CRect*)
{
    if (!g_EnableRLE || !frame || !frame->GetBuffer())
        return true;
    CFrame* f = dynamic_cast<CFrame*>(frame);
    if (!f || f->IsCompressed() || (f->GetFlags() & CFrame::kBorrowedBuffers))
        return false;
    // Both splits reinitialize the frame through SetAlphaBits, which sets the offsets to 0, so
    // they are saved here and put back whatever the result.
    const int32_t offsetX = f->GetUpperLeftOffsetX();
    const int32_t offsetY = f->GetUpperLeftOffsetY();
    bool result = false;
    switch (f->GetBitDepth()) {
    case 8: result = CCompress8::Compress(f); break;
    case 16: result = CCompress16::Compress(f); break;
    // A 24-bit frame is widened with alpha 255 throughout, so all its pixels land in the opaque
    // part. It stays 32-bit even when no split follows.
    case 24:
    case 32: {
        if (f->GetBitDepth() == 24 && !ConvertPlain24To32(f))
            break;
        // Only forms the blitters can draw once the depth filter has run: five levels for an
        // 8-bit output, an opacity stream for a 16-bit one.
        const unsigned int output = GetChainOutputDepth();
        // An 8-bit output combined with the opacity-stream type matches neither branch, so the
        // result stays false.
        if (output == 8 && m_AlphaType == ALPHA_TYPE_5_LEVEL)
            result = Do32BitCompress5LevelAlpha(f);
        else if (output == 16)
            result = Do32BitCompress8BitAlpha(f);
        break;
    }
    default: break;
    }
    f->SetUpperLeftOffset(offsetX, offsetY);
    return result;
}

// The lower bound is excluded and the upper included, so ranges that share a limit never claim a
// pixel twice: alpha 178 belongs to 127..178 and not to 178..229. Rejected pixels get alpha 0,
// which the compressor writes as skips.
void CFilterRLEColor0::SetAlphaBits(CFrame* destination, const CFrame* source, unsigned int low, unsigned int high)
{
    // Source and destination must differ, because initializing the destination would destroy the
    // pixels about to be read.
    if (!destination || !source || destination == source)
        return;
    const unsigned int width = source->GetWidth();
    const unsigned int height = source->GetHeight();
    destination->Initialize(width, height, source->GetBitDepth());
    if (!destination->GetBuffer() || source->GetBitDepth() != 32 || source->IsCompressed() || !source->GetBuffer())
        return;
    if (high > 255)
        high = 255;
    for (unsigned int y = 0; y < height; ++y) {
        const Pixel32* in = reinterpret_cast<const Pixel32*>(source->GetBuffer()) + source->GetYTable()[y];
        Pixel32* out = reinterpret_cast<Pixel32*>(destination->GetBuffer()) + destination->GetYTable()[y];
        for (unsigned int x = 0; x < width; ++x)
            out[x] = (low < in[x].a && in[x].a <= high) ? in[x] : Pixel32{0, 0, 0, 0};
    }
}

bool CFilterRLEColor0::Do32BitCompress5LevelAlpha(CFrame* frame)
{
    if (!GetPlainFrame(frame, 32))
        return false;
    // The frame itself is about to be overwritten with its opaque part, so the other parts are cut
    // from this copy, which also restores the frame on failure.
    CFrame copy;
    if (!CopyPlain32(&copy, frame))
        return false;
    struct CLevel {
        unsigned int m_Low, m_High;
        CFrame m_Frame;
    };
    // Opacity 80, 60, 40 and 20 per cent.
    CLevel levels[4] = {{178, 229, {}}, {127, 178, {}}, {76, 127, {}}, {25, 76, {}}};
    // Only the level frames are written in this loop, so an early return leaves the caller's frame
    // intact. A level without pixels is not compressed and ends up with null buffers.
    for (CLevel& level : levels) {
        SetAlphaBits(&level.m_Frame, &copy, level.m_Low, level.m_High);
        if (level.m_Frame.HasBitsSet() && !CCompress32As8Levels::Compress(&level.m_Frame))
            return false;
    }
    // The upper limit of 280 is cut to 255, giving alpha 230 to 255. This part is compressed even
    // when empty, so the frame gets a main stream in any case.
    SetAlphaBits(frame, &copy, 229, 280);
    // Dithering has to come before compression, which looks for runs in the final colours and
    // leaves no plain pixels behind. The four translucent levels are not dithered.
    if (GetChainDithers())
        DitherFrameTo8(frame);
    if (!CCompress32As8Levels::Compress(frame)) {
        CopyPlain32(frame, &copy);
        return false;
    }
    unsigned char* buffers[4] = {nullptr, nullptr, nullptr, nullptr};
    uint32_t* tables[4] = {nullptr, nullptr, nullptr, nullptr};
    for (unsigned int i = 0; i < 4; ++i)
        if (levels[i].m_Frame.IsCompressed())
            TakeStream(&levels[i].m_Frame, &buffers[i], &tables[i]);
    // Attached only after the main part is compressed, because Compress refuses a frame that
    // already has extra buffers. The frame owns these streams from here on.
    frame->SetBuffer80(buffers[0]);
    frame->SetYTable80(tables[0]);
    frame->SetBuffer60(buffers[1]);
    frame->SetYTable60(tables[1]);
    frame->SetBuffer40(buffers[2]);
    frame->SetYTable40(tables[2]);
    frame->SetBuffer20(buffers[3]);
    frame->SetYTable20(tables[3]);
    return true;
}

// Splits by alpha into an opaque part above 250 and a translucent part from 6 to 250; anything at
// 5 or below is dropped. Alpha 250 is still translucent, 251 is opaque and loses its exact
// opacity.
bool CFilterRLEColor0::Do32BitCompress8BitAlpha(CFrame* frame)
{
    if (!GetPlainFrame(frame, 32))
        return false;
    // ProcessFrame comes here only for a 16-bit output, but a direct call may also be made for an
    // 8-bit one.
    const unsigned int output = GetChainOutputDepth();
    if (output != 8 && output != 16)
        return false;
    CFrame copy;
    if (!CopyPlain32(&copy, frame))
        return false;

    CFrame translucent;
    SetAlphaBits(&translucent, &copy, 5, 250);
    unsigned char* colors = nullptr;
    uint32_t* colorTable = nullptr;
    unsigned char* alphas = nullptr;
    uint32_t* alphaTable = nullptr;
    // Without translucent pixels all four pointers stay null and are stored that way on the frame.
    if (translucent.HasBitsSet()) {
        const bool compressed = output == 8 ? CCompress32As8Translucent::Compress(&translucent)
                                            : CCompress32As16Translucent::Compress(&translucent);
        if (!compressed)
            return false;
        // Both streams come from one compression of the same pixels, so their runs match:
        // the second becomes the opacity stream once the depth filter has run.
        TakeStream(&translucent, &colors, &colorTable);
        // The streams taken out belong to no frame at this point, so they must be released by
        // hand. The caller's frame has not been touched yet.
        if (!DuplicateStream(colors, colorTable, frame->GetHeight(), &alphas, &alphaTable)) {
            delete[] colors;
            CFrame::FreeSLOffset(&colorTable);
            return false;
        }
    }

    SetAlphaBits(frame, &copy, 250, 255);
    bool compressed;
    if (output == 8) {
        if (GetChainDithers())
            DitherFrameTo8(frame);
        compressed = CCompress32As8Opaque::Compress(frame);
    } else {
        if (GetChainDithers())
            DitherFrameTo16(frame);
        compressed = CCompress32As16Opaque::Compress(frame);
    }
    // By now the frame holds only the opaque pixels, so the streams are freed and the full picture
    // is brought back from the copy.
    if (!compressed) {
        delete[] colors;
        delete[] alphas;
        CFrame::FreeSLOffset(&colorTable);
        CFrame::FreeSLOffset(&alphaTable);
        CopyPlain32(frame, &copy);
        return false;
    }
    // In this form the 80 slot holds translucent colours and the 60 slot their opacity, not
    // percentage levels. The kind bit tells the forms apart: 4 here, 2 for the five levels.
    frame->SetBuffer80(colors);
    frame->SetYTable80(colorTable);
    frame->SetBuffer60(alphas);
    frame->SetYTable60(alphaTable);
    frame->SetBuffer40(nullptr);
    frame->SetYTable40(nullptr);
    frame->SetBuffer20(nullptr);
    frame->SetYTable20(nullptr);
    return true;
}

// Each colour is replaced by the exact palette colour the ditherer picked, so the palette
// comparison in the compressor sees the dithered result.
void CFilterRLEColor0::DitherFrameTo8(CFrame* frame)
{
    if (!GetPlainFrame(frame, 32))
        return;
    CPalette* game = CBlitType::GetGamePalette();
    CErrorDifuseDither ditherer(frame->GetWidth(), 0.5f, game, CErrorDifuseDither::GetInverseGamePalette());
    // The ditherer carries error from pixel to pixel, so pixels go in row order and transparent
    // ones are included. Their alpha stays 0, so they still compress as skips.
    for (unsigned int y = 0; y < frame->GetHeight(); ++y) {
        Pixel32* row = reinterpret_cast<Pixel32*>(frame->GetBuffer()) + frame->GetYTable()[y];
        for (unsigned int x = 0; x < frame->GetWidth(); ++x) {
            Pixel32& p = row[x];
            const unsigned int index = ditherer.Dither(p.r, p.g, p.b);
            unsigned int r = 0, g = 0, b = 0;
            game->GetRGB(index, &r, &g, &b);
            p.r = uint8_t(r);
            p.g = uint8_t(g);
            p.b = uint8_t(b);
        }
    }
}

void CFilterRLEColor0::DitherFrameTo16(CFrame* frame)
{
    if (!GetPlainFrame(frame, 32))
        return;
    CErrorDifuseDither ditherer(frame->GetWidth(), 100.8f, nullptr, nullptr);
    for (unsigned int y = 0; y < frame->GetHeight(); ++y) {
        Pixel32* row = reinterpret_cast<Pixel32*>(frame->GetBuffer()) + frame->GetYTable()[y];
        for (unsigned int x = 0; x < frame->GetWidth(); ++x) {
            Pixel32& p = row[x];
            float r = float(p.r) / 255.0f, g = float(p.g) / 255.0f, b = float(p.b) / 255.0f;
            ditherer.AdjustForPreviousError(&r, &g, &b);
            float qr, qg, qb;
            // Channels are cut down to 31, 63 and 31 steps. CalculateNewError may change r, g and
            // b through the pointers, so the levels are computed again for as long as it asks for
            // another pass.
            do {
                qr = float(static_cast<int>(r * 31.0f)) / 31.0f;
                qg = float(static_cast<int>(g * 63.0f)) / 63.0f;
                qb = float(static_cast<int>(b * 31.0f)) / 31.0f;
            } while (ditherer.CalculateNewError(qr, qg, qb, &r, &g, &b));
            // Without carried error, red 200 gives 200 / 255 * 31 = 24.3, so level 24, which is
            // stored as 24 / 31 * 255, rounded to 197.
            p.r = uint8_t(std::lrintf(qr * 255.0f));
            p.g = uint8_t(std::lrintf(qg * 255.0f));
            p.b = uint8_t(std::lrintf(qb * 255.0f));
        }
    }
}
