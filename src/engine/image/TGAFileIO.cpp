// CTGAFileIO: TGA header parsing, row decoding into every frame depth, and the run-length writer.

#include "image/TGAFileIO.h"

#include <cstring>

#include "blit/Blit.h"
#include "blit/BlitNormal.h"
#include "runtime/File.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/Palette.h"

// Decodes true-colour TGA data into frames of 8, 16, 24 or 32 bits and encodes frames as
// run-length TGA data. ReadTGAInfo is the gate for all reading: the depth query, the resave test
// and the pixel decoder go on only with a header it accepts. The decoder checks the declared size
// against the data, has the frame prepared, then unpacks row by row and lets StoreRow convert to
// the frame's depth. On the way out, EncodeTGA first brings the frame into a plain form it can
// write, then packs each row separately, and Save stores the finished bytes.
IMPLEMENT_PERSISTENT_CLASS(CTGAFileIO, 1.0f)

void CTGAFileIO::AddProperties() {}

CTGAFileIO::CTGAFileIO() { InitProperties(); }

CTGAFileIO::~CTGAFileIO() { FreeProperties(); }

void RegisterTGAFrameImageIO()
{
    // Static because its address is handed to the registry, so the handler has to outlive this
    // call.
    static CTGAFileIO s_Handler;
    CFrameImageIO::RegisterNewFileTypeHandler(&s_Handler);
}

namespace {

// Builds the value from single bytes, low byte first, so host byte order and alignment do not
// matter: 0x40, 0x01 gives 320. Put16 writes the same order.
uint16_t Read16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

void Put16(std::vector<unsigned char>* out, unsigned int v)
{
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void SetError(const char* format, const char* path)
{
    // A null path becomes an empty string, since the format expects text for its %s.
    CJString text;
    text.Format(format, path ? path : "");
    CFrameImageIO::SetLastError(text.GetCharPtr());
}

// Stores one decoded row (B, G, R[, A] pixels of sourceBytes each) at the frame's depth.
void StoreRow(unsigned char* target, const unsigned char* row, unsigned int width, unsigned int sourceBytes,
              unsigned int frameDepth)
{
    for (unsigned int x = 0; x < width; ++x) {
        const unsigned char* p = row + size_t(x) * sourceBytes;
        // TGA stores blue first. The 24- and 32-bit targets keep that order, while the 16-bit and
        // palette helpers take red first.
        const unsigned int b = p[0], g = p[1], r = p[2];
        switch (frameDepth) {
        case 32: {
            unsigned char* q = target + size_t(x) * 4;
            q[0] = uint8_t(b);
            q[1] = uint8_t(g);
            q[2] = uint8_t(r);
            // Without an alpha channel only pure black is transparent.
            q[3] = sourceBytes == 4 ? p[3] : ((b | g | r) ? 255 : 0);
            break;
        }
        case 24: {
            unsigned char* q = target + size_t(x) * 3;
            q[0] = uint8_t(b);
            q[1] = uint8_t(g);
            q[2] = uint8_t(r);
            break;
        }
        case 16: StoreRGBAs16Bit(target + size_t(x) * 2, r, g, b); break;
        case 8:
            // Pure black skips the palette lookup and is given index 0 directly.
            target[x] = (b | g | r) ? uint8_t(GetPaletteIndexForColor(&CBlitType::InvGamePalette15, r, g, b)) : 0;
            break;
        default: break;
        }
    }
}

}  // namespace

bool CTGAFileIO::ReadTGAInfo(const unsigned char* data, size_t length, CTGAInfo* info)
{
    if (!data || length < kHeaderSize || !info)
        return false;
    // Filled as a local and copied out only at the end, so a refused header leaves the caller's
    // info untouched.
    CTGAInfo header;
    header.m_IdLength = data[0];
    header.m_ColorMapType = data[1];
    header.m_ImageType = data[2];
    header.m_Width = Read16(data + 12);
    header.m_Height = Read16(data + 14);
    header.m_PixelDepth = data[16];
    header.m_Descriptor = data[17];
    // With colour maps refused, the pixel data starts right after the header and the ID field,
    // which is what ReadBitsFromBuffer relies on.
    if (header.m_ColorMapType != 0)
        return false;
    if (header.m_ImageType != 2 && header.m_ImageType != 9 && header.m_ImageType != 10)
        return false;
    if (header.m_PixelDepth != 24 && header.m_PixelDepth != 32)
        return false;
    *info = header;
    return true;
}

unsigned int CTGAFileIO::GetBitDepth(const unsigned char* data, size_t length)
{
    CTGAInfo info;
    return ReadTGAInfo(data, length, &info) ? info.m_PixelDepth : 0;
}

bool CTGAFileIO::SourceNeedsToBeResaved(const char* path, unsigned int openFlags)
{
    CFile file;
    // A file that cannot be opened, or whose header is refused below, also answers true.
    if (!file.Open(path, openFlags | FILE_READ))
        return true;
    unsigned char header[20] = {};
    // The count really read is passed on, so a file shorter than a header is refused instead of
    // being judged by the zeroed bytes.
    const size_t got = file.Read(header, sizeof(header));
    CTGAInfo info;
    if (!ReadTGAInfo(header, got, &info))
        return true;
    // Type 10 is run-length true colour, the form EncodeTGA gives to frames that are not 8-bit.
    return info.m_ImageType != 10;
}

unsigned int CTGAFileIO::ReadBitsFromBuffer(CFrame* frame, const unsigned char* data, size_t length,
                                            const char* path, unsigned int depth)
{
    CTGAInfo info;
    if (!frame || !ReadTGAInfo(data, length, &info)) {
        SetError("\"%s\" is not a TGA file this game can read (true colour, 24 or 32 bits).", path);
        return 0;
    }
    const unsigned int width = info.m_Width;
    const unsigned int height = info.m_Height;
    const unsigned int sourceBytes = info.m_PixelDepth / 8;
    const size_t rowLength = size_t(width) * sourceBytes;
    // The check below tests position against length first, so that the subtraction cannot wrap,
    // and divides instead of multiplying to avoid overflow. At 100 by 50 and 24 bits a row takes
    // 300 bytes; 14999 bytes hold only 49 whole rows and are refused.
    size_t position = kHeaderSize + info.m_IdLength;
    // Plain rows must all be there before anything is allocated.
    if (position > length || (info.m_ImageType != 10 && rowLength != 0 && (length - position) / rowLength < height)) {
        SetError("The TGA \"%s\" is shorter than its rows.", path);
        return 0;
    }
    // A run-length packet of at least 1 + pixel bytes gives at most 128 pixels: a size the
    // data cannot reach is refused before the frame is allocated.
    if (info.m_ImageType == 10 && uint64_t(width) * height > (uint64_t(length - position) / (1 + sourceBytes)) * 128) {
        // For example, 1000 data bytes at 24 bits hold at most 250 packets of 4 bytes, or 32000
        // pixels, so an image of 200 by 200 ends here.
        SetError("The TGA \"%s\" declares more pixels than its data can hold.", path);
        return 0;
    }
    if (!PrepareFrameForPixels(frame, width, height, depth)) {
        SetError("The TGA \"%s\" is too large or cannot be held at this depth.", path);
        return 0;
    }
    // Read back from the frame instead of using the depth argument, so that the row writes match
    // the buffer that was prepared.
    const unsigned int frameDepth = frame->GetBitDepth();
    const unsigned int frameBytes = frame->GetBytesPerPixel();
    // StoreRow writes nothing at other depths, so the frame is released rather than returned
    // without pixels.
    if (frameDepth != 8 && frameDepth != 16 && frameDepth != 24 && frameDepth != 32) {
        frame->DeallocateBits();
        return 0;
    }

    // Holds one unpacked row and is reused for each run-length row; plain rows are read straight
    // from the data.
    std::vector<unsigned char> rowBuffer(rowLength);
    unsigned char* buffer = frame->GetBuffer();
    for (unsigned int i = 0; i < height; ++i) {
        // Bit 0x20 marks rows stored top to bottom. Without it the first row in the data is the
        // lowest: at height 4, row 0 goes to target row 3.
        const unsigned int targetRow = (info.m_Descriptor & 0x20) ? i : height - 1 - i;
        const unsigned char* row = data + position;
        if (info.m_ImageType == 10) {
            unsigned int filled = 0;
            while (filled < width) {
                if (position >= length) {
                    frame->DeallocateBits();
                    SetError("The TGA \"%s\" is shorter than its rows.", path);
                    return 0;
                }
                const unsigned int packet = data[position++];
                // The low seven bits hold the count less one, and the top bit marks a run. So 0x83
                // repeats one pixel 4 times, and 0x03 is followed by 4 separate pixels.
                const unsigned int count = (packet & 127) + 1;
                // Packets may not cross the end of a row. Testing before the copy keeps the writes
                // within the row buffer.
                if (filled + count > width) {
                    // A damaged image fails its load like any other; the caller decides.
                    frame->DeallocateBits();
                    CJString text;
                    text.Format("The TGA you loaded '%s' is corrupt (line %d).", path ? path : "", int(targetRow));
                    CFrameImageIO::SetLastError(text.GetCharPtr());
                    return 0;
                }
                const size_t needed = (packet & 0x80) ? sourceBytes : size_t(count) * sourceBytes;
                // Position was below length before the packet byte was taken, so it is at most
                // length here and the subtraction cannot wrap.
                if (length - position < needed) {
                    frame->DeallocateBits();
                    SetError("The TGA \"%s\" is shorter than its rows.", path);
                    return 0;
                }
                unsigned char* out = rowBuffer.data() + size_t(filled) * sourceBytes;
                if (packet & 0x80) {
                    for (unsigned int k = 0; k < count; ++k)
                        std::memcpy(out + size_t(k) * sourceBytes, data + position, sourceBytes);
                } else {
                    std::memcpy(out, data + position, needed);
                }
                position += needed;
                filled += count;
            }
            row = rowBuffer.data();
        } else {
            // Needs no test here, because the size check before the allocation covered all plain
            // rows.
            position += rowLength;
        }
        StoreRow(buffer + size_t(targetRow) * width * frameBytes, row, width, sourceBytes, frameDepth);
    }
    frame->SetStates(width, 1);
    return width;
}

// ---- Writing ----

namespace {

bool SamePixel(const unsigned char* a, const unsigned char* b, unsigned int bytes) { return std::memcmp(a, b, bytes) == 0; }

// One row of 24- or 32-bit pixels as run and raw packets.
void EncodeTrueColorRow(const unsigned char* row, unsigned int width, unsigned int bytes,
                        std::vector<unsigned char>* out)
{
    unsigned int p = 0;
    while (p < width) {
        const unsigned int left = width - p;
        // Limits a packet to 128 pixels and keeps the look-ahead inside the row. On the last pixel
        // it is 0, so no neighbour is read.
        const unsigned int m = left - 1 < 127 ? left - 1 : 127;
        const unsigned char* pixel = row + size_t(p) * bytes;
        unsigned int n = 0;
        while (n < m && SamePixel(pixel, row + size_t(p + n + 1) * bytes, bytes))
            ++n;
        if (n >= 1) {
            // n counts the repeats after the first pixel, which is just the count less one that
            // the packet stores. For A A A B, n is 2: the bytes are 0x82 and A, and the next
            // packet starts at B.
            out->push_back(uint8_t(0x80 | n));
            out->insert(out->end(), pixel, pixel + bytes);
            p += n + 1;
            continue;
        }
        // Raw pixels up to the first one that equals its successor.
        unsigned int runLength = 0;
        // For A B C C this stops at 2, so A and B go out raw and the two C pixels form a run in
        // the next pass.
        while (runLength < m && !SamePixel(row + size_t(p + runLength) * bytes, row + size_t(p + runLength + 1) * bytes,
                                           bytes))
            ++runLength;
        // The last pixel of a row has no successor and gives 0; it still has to be written, and p
        // has to advance, or the loop would not end.
        const unsigned int count = runLength > 1 ? runLength : 1;
        out->push_back(uint8_t(count - 1));
        out->insert(out->end(), pixel, pixel + size_t(count) * bytes);
        p += count;
    }
}

void EncodeIndexRow(const unsigned char* row, unsigned int width, std::vector<unsigned char>* out)
{
    unsigned int p = 0;
    while (p < width) {
        const unsigned int left = width - p;
        const unsigned int m = left - 1 < 127 ? left - 1 : 127;
        unsigned int n = 0;
        while (n < m && row[p + n + 1] == row[p])
            ++n;
        // A run needs at least three equal indices here: 7 7 7 8 becomes 0x82, 7 and then 0x00, 8.
        // A raw packet below takes its indices without looking for a run among them.
        if (n >= 2) {
            out->push_back(uint8_t(0x80 | n));
            out->push_back(row[p]);
            p += n + 1;
            continue;
        }
        const unsigned int count = m > 1 ? m : 1;
        out->push_back(uint8_t(count - 1));
        out->insert(out->end(), row + p, row + p + count);
        p += count;
    }
}

}  // namespace

bool CTGAFileIO::EncodeTGA(const CFrame* frame, std::vector<unsigned char>* out)
{
    if (!frame || !out)
        return false;
    const CFrame* source = frame;
    // Compressed rows are first unpacked into plain rows of the same depth, 16-bit pixels
    // widened to 24 bits (TGA has no 565 form).
    CFrame plain;
    if (source->IsCompressed() && source->GetBuffer()) {
        plain.Initialize(source->GetWidth(), source->GetHeight(), source->GetBitDepth());
        if (!plain.GetBuffer())
            return false;
        // The negated offsets cancel the source's own upper left offset, so that its pixels start
        // at the corner of the new frame.
        plain.Blit(source, -source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY(), &BlitNormal);
        // The indices need their colours, and the colour map written further down is taken from
        // whichever frame is the source by then.
        if (const CPalette* palette = source->GetPaletteIfAllocated())
            plain.SetPalette(palette);
        source = &plain;
    }
    // Declared outside the block, like plain, because source may point to it until the last row is
    // written. A compressed 16-bit frame passes through both.
    CFrame wide;
    if (source->GetBitDepth() == 16 && source->GetBuffer()) {
        wide.Initialize(source->GetWidth(), source->GetHeight(), 24);
        if (!wide.GetBuffer())
            return false;
        wide.Blit(source, -source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY(), &BlitNormal);
        source = &wide;
    }
    const unsigned int width = source->GetWidth();
    const unsigned int height = source->GetHeight();
    const unsigned int depth = source->GetBitDepth();
    // These refusals come before the output is cleared, so a failed call leaves the caller's bytes
    // as they were.
    if (!source->GetBuffer() || !source->GetYTable() || width == 0 || height == 0)
        return false;
    if (depth != 8 && depth != 24 && depth != 32)
        return false;
    const unsigned int bytes = depth / 8;

    out->clear();
    // Twice the pixel size covers the worst case, in which each pixel gets a packet byte of its
    // own.
    out->reserve(kHeaderSize + (depth == 8 ? 768 : 0) + size_t(width) * height * bytes * 2);
    out->push_back(0);                        // ID length
    out->push_back(depth == 8 ? 1 : 0);       // colour map type
    out->push_back(depth == 8 ? 9 : 10);      // image type
    Put16(out, 0);                            // first colour map entry
    Put16(out, depth == 8 ? 256 : 0);         // colour map length
    out->push_back(depth == 8 ? 24 : 0);      // colour map entry size
    Put16(out, 0);                            // x origin
    Put16(out, 0);                            // y origin
    Put16(out, width);
    Put16(out, height);
    out->push_back(uint8_t(depth));
    out->push_back(0);  // rows bottom to top
    if (depth == 8) {
        const CPalette* palette = source->GetPaletteIfAllocated();
        // Without a usable palette, the else branch writes a grey ramp in which index i has the
        // value i in all three channels.
        if (palette && palette->GetData() && palette->GetOperation() == PaletteOperation_Palette) {
            out->insert(out->end(), palette->GetData(), palette->GetData() + 768);
        } else {
            for (unsigned int i = 0; i < 256; ++i)
                for (int k = 0; k < 3; ++k)
                    out->push_back(uint8_t(i));
        }
    }
    const unsigned char* buffer = source->GetBuffer();
    const uint32_t* rows = source->GetYTable();
    // Counts down from height - 1 to 0, matching the bottom-to-top order declared in the header.
    // The test comes before the decrement, so the unsigned counter is not used after wrapping.
    for (unsigned int y = height; y-- > 0;) {
        // The row table counts in pixels, hence the scaling by the pixel size.
        const unsigned char* row = buffer + size_t(rows[y]) * bytes;
        if (depth == 8)
            EncodeIndexRow(row, width, out);
        else
            EncodeTrueColorRow(row, width, bytes, out);
    }
    return true;
}

bool CTGAFileIO::Save(CFrame* frame, const char* path, unsigned int openFlags)
{
    std::vector<unsigned char> bytes;
    // The whole image is encoded in memory first, so a frame that cannot be encoded never reaches
    // the file write.
    if (!EncodeTGA(frame, &bytes))
        return false;
    return WriteWholeFile(path, openFlags, bytes.data(), bytes.size());
}
