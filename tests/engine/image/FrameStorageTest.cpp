// The stored forms of a frame: the native record (header, buffers, refusals, the size limit,
// borrowed buffers), the ".Frame" cache bodies (plane coding, alpha steps, lossless or lossy)
// and the rule that rebuilds a cache from a newer source or option file.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "FatalCatcher.h"
#include "blit/BlitNormal.h"
#include "runtime/File.h"
#include "image/Frame.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/FrameFilters.h"
#include "image/FrameStorage.h"
#include "image/JPEGFileIO.h"
#include "image/PNGFileIO.h"
#include "image/TGAFileIO.h"
#include "ImageFileTestSupport.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

namespace {

// The row table counts pixels, not bytes, so the column is added before the sum is scaled by the
// pixel size. The value goes in low byte first and bits beyond the depth are dropped: 0x07E0 in a
// 16-bit frame is stored as E0 07.
void SetPixel(CFrame* frame, unsigned int x, unsigned int y, uint32_t value)
{
    const unsigned int bytes = frame->GetBytesPerPixel();
    unsigned char* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * bytes;
    for (unsigned int i = 0; i < bytes; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

// Inverse of SetPixel at the same depth. The result starts at 0, so a 16-bit pixel comes back with
// its upper sixteen bits clear and can be compared with a plain number.
uint32_t PixelAt(const CFrame& frame, unsigned int x, unsigned int y)
{
    const unsigned int bytes = frame.GetBytesPerPixel();
    const unsigned char* p = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * bytes;
    uint32_t v = 0;
    for (unsigned int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

// A stream over a fresh memory buffer.
std::unique_ptr<CFile> MemoryFile()
{
    // Opened for reading as well as writing, because several tests seek back to 0 and load from
    // the stream they have just written.
    auto file = std::make_unique<CFile>();
    file->Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
    return file;
}

// Copies the whole stream from its first byte, wherever the position stands. The cast is
// unchecked, so the stream must sit on a CMemFileBuf, as those from MemoryFile do; a disk stream
// must not be passed here.
CBytes BytesOf(CFile* file)
{
    const unsigned char* data = static_cast<CMemFileBuf*>(file->GetFileBuf())->GetData();
    return CBytes(data, data + file->GetLength());
}

// A stream reading the bytes (copied into memory the stream owns).
std::unique_ptr<CFile> ReadingFile(const CBytes& bytes)
{
    auto file = MemoryFile();
    file->Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end, so without this the first read would find nothing.
    file->SeekAbsolute(0);
    return file;
}

// The native record of a new (zero-filled) frame of the size and depth.
CBytes RecordOfNewFrame(unsigned int width, unsigned int height, unsigned int depth)
{
    CFrame frame;
    frame.Initialize(width, height, depth);
    auto file = MemoryFile();
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(CFrameStorage::Save(&frame, file.get()));
    return BytesOf(file.get());
}

// A record header alone: version 0x35, 32 bits, 1 x 1, no buffers.
CBytes HeaderOfOnePixelAt32Bits()
{
    // Zero-filling settles the fields not set below: both offsets (bytes 2 to 5) and the five
    // buffer sizes, 32 bits apiece from byte 16 to 35. A test then patches one size to make its
    // case.
    CBytes header(36, 0);
    header[0] = 0x35;
    header[1] = 32;
    header[6] = 1;
    header[8] = 1;
    // The flags word sits at byte 12, low byte first, and here holds the 32-bit depth flag alone,
    // to agree with the 32 in byte 1.
    for (int i = 0; i < 4; ++i)
        header[12 + size_t(i)] = uint8_t(CFrame::kDepth32 >> (8 * i));
    return header;
}

// The top byte is widened before its shift because 0x80 << 24 does not fit a signed int; the lower
// three fit after promotion. The caller must make sure that at + 3 is inside the vector, as
// nothing here checks it.
uint32_t LE32(const CBytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }

// Overwrites four bytes in place and never grows the vector, so the field must exist already. The
// tests use it to fill in a length left as 0 or to spoil a single field of a good record.
void PutLE32(CBytes* b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*b)[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

// ---- Plane coding ----

TEST(FrameCacheCodingTest, AlphaIsQuantisedToStepsOfEightExceptTheFirstByte)
{
    // The values sit on both sides of the turning points. Small non-zero alphas rise to 8, so that
    // 1 does not become fully transparent, 15 falls to 8, 250 falls to 248, and 251 and above
    // become 255. The leading 3 stays 3 while the same value two places later becomes 8.
    const unsigned char in[] = {3, 0, 3, 7, 8, 15, 16, 250, 251, 255, 1};
    const unsigned char expected[] = {3, 0, 8, 8, 8, 8, 16, 248, 255, 255, 8};
    unsigned char data[sizeof(in)];
    std::memcpy(data, in, sizeof(in));
    CFrameStorage::QuantizeEncode(data, sizeof(data), 8);
    for (size_t i = 0; i < sizeof(in); ++i)
        EXPECT_EQ(data[i], expected[i]) << "value " << int(in[i]) << " at " << i;
}

TEST(FrameCacheCodingTest, DeltaCodingIsModulo256AndReversible)
{
    unsigned char data[] = {10, 12, 11, 250, 4};
    CFrameStorage::DeltaEncode(data, 5);
    // The first byte is kept and the rest are differences from the byte before, wrapped to 0..255:
    // 11 - 12 = -1 is stored as 255, 250 - 11 as 239, and 4 - 250 = -246 as 10.
    const unsigned char coded[] = {10, 2, 255, 239, 10};
    EXPECT_EQ(0, std::memcmp(data, coded, 5));
    CFrameStorage::DeltaDecode(data, 5);
    const unsigned char decoded[] = {10, 12, 11, 250, 4};
    EXPECT_EQ(0, std::memcmp(data, decoded, 5));
}

// The decoding runs sixteen bytes at a time: every length around a block's edge decodes what
// encoding made, as the byte-by-byte running sum does.
TEST(FrameCacheCodingTest, DeltaDecodingOfEveryLengthMatchesTheRunningSum)
{
    // A fixed seed makes the same bytes on each run, so a failure can be repeated. The bytes are
    // taken from bit 16 up because the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    // 0 and 1 have no difference to sum, 15 to 18 and 31 to 33 straddle one and two blocks, and
    // 4099 = 256 x 16 + 3 leaves a rest of three after many blocks. At 0 the vector's data pointer
    // may be null, and both calls must accept that.
    for (size_t count : {0u, 1u, 2u, 15u, 16u, 17u, 18u, 31u, 32u, 33u, 100u, 1024u, 4099u}) {
        std::vector<unsigned char> plain(count);
        for (unsigned char& byte : plain) {
            seed = seed * 1103515245u + 12345u;
            byte = uint8_t(seed >> 16);
        }
        std::vector<unsigned char> coded = plain;
        CFrameStorage::DeltaEncode(coded.data(), count);
        CFrameStorage::DeltaDecode(coded.data(), count);
        EXPECT_EQ(coded, plain) << count;
    }
}

// Where the rule turns for a lossy size: the smallest lossless size that loses, in the rule's
// own single precision (large sizes round), or none past what a lossless body can be.
TEST(FrameCacheCodingTest, SmallestLosingLosslessSizeIsWhereTheRuleTurns)
{
    EXPECT_EQ(CFrameStorage::SmallestLosslessSizeLosingTo(700), 948u);  // (700 + 200) x 100 / 95 = 947.4
    // 20000001 lies above 2^24, where single precision can no longer hold every whole number, so a
    // limit worked out in exact arithmetic could miss the turning point by a few bytes.
    for (const uint32_t lossy : {0u, 1u, 760u, 123457u, 20000001u, 3000000000u}) {
        const uint64_t losing = CFrameStorage::SmallestLosslessSizeLosingTo(lossy);
        // A result of 0 means that no lossless size loses, and losing - 1 below would then wrap
        // around, so the test must stop here instead of going on.
        ASSERT_GT(losing, 0u) << lossy;
        // The two checks together pin the turning point: the returned size loses and the one just
        // below it does not.
        EXPECT_TRUE(CFrameStorage::ShouldUseLossy(lossy, uint32_t(losing))) << lossy;
        EXPECT_FALSE(CFrameStorage::ShouldUseLossy(lossy, uint32_t(losing - 1))) << lossy;
    }
    // The losing size would be about 4.52 thousand million, more than 32 bits can hold, so the
    // answer is 0 for none.
    EXPECT_EQ(CFrameStorage::SmallestLosslessSizeLosingTo(0xFFFFFFFFu), 0u);
}

TEST(FrameCacheCodingTest, LossyIsKeptOnlyWhenClearlySmaller)
{
    // The lossy size plus 200 must stay below 95 percent of the lossless size. Against 1000 the
    // bar is 950: 749 + 200 = 949 passes, while 750 + 200 = 950 is a tie and keeps the lossless
    // form. Two empty sizes compare 200 with 0, so lossless stays there too.
    struct {
        uint32_t lossy, lossless;
        bool useLossy;
    } cases[] = {{700, 1000, true}, {760, 1000, false}, {749, 1000, true}, {750, 1000, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CFrameStorage::ShouldUseLossy(c.lossy, c.lossless), c.useLossy) << c.lossy << " vs " << c.lossless;
}

// ---- Cache bodies ----

class FrameCacheBodyTest : public CImageFolderTest {};

TEST_F(FrameCacheBodyTest, LosslessBodyHoldsDeltaCodedPlanesAndRestoresColoursExactly)
{
    CFrame frame;
    frame.Initialize(3, 2, 32);
    // The top bytes exercise the alpha steps: 03 is first and stays, FA falls to F8, 00 and 80
    // stand, FB rises to FF and 07 rises to 08. The colours include falling values, so that
    // differences wrap.
    const uint32_t pixels[6] = {0x03102030, 0xFA112233, 0x00FFFFFF, 0x80010203, 0xFB040506, 0x07A0B0C0};
    for (unsigned int i = 0; i < 6; ++i)
        SetPixel(&frame, i % 3, i / 3, pixels[i]);
    auto file = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&frame, file.get(), 80, true));
    const CBytes body = BytesOf(file.get());
    // Makes sure the body is long enough before size() - 8 is used as an index, which would wrap
    // around on a shorter one.
    ASSERT_GT(body.size(), 1 + 9 + 8u);
    EXPECT_EQ(body[0], 1);
    // A lossless body ends with its width and height, since the packed planes carry no shape of
    // their own. A lossy one needs no such fields because its JPEG has the size.
    EXPECT_EQ(LE32(body, body.size() - 8), 3u);
    EXPECT_EQ(LE32(body, body.size() - 4), 2u);

    // The block: red, green, blue and alpha planes, each delta-coded; alpha quantised first.
    auto reader = ReadingFile(body);
    // Steps over the kind byte to the packed block.
    reader->SeekAbsolute(1);
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> planes(CZLibCompressor::ReadAndDecompress(reader.get(), &size));
    ASSERT_TRUE(planes);
    // Six pixels in four planes of one byte each.
    ASSERT_EQ(size, 24u);
    const unsigned char red[6] = {0x10, 0x01, 0xEE, 0x02, 0x03, 0x9C};      // 10 11 FF 01 04 A0
    // Differences are taken from the quantised alphas: F8 - 03 = F5, 00 - F8 wraps to 08, and 08 -
    // FF wraps to 09. Had the deltas been made first, the steps would have been applied to
    // differences instead.
    const unsigned char alpha[6] = {0x03, 0xF5, 0x08, 0x80, 0x7F, 0x09};    // 03 F8 00 80 FF 08
    EXPECT_EQ(0, std::memcmp(planes.get(), red, 6));
    // Alpha is the fourth plane, so it starts at 3 x 6 = 18.
    EXPECT_EQ(0, std::memcmp(planes.get() + 18, alpha, 6));

    auto back = ReadingFile(body);
    CFrame loaded;
    // A non-zero offset set beforehand lets the check below show that loading clears it and does
    // not merely leave it alone.
    loaded.SetUpperLeftOffset(5, 5);
    ASSERT_TRUE(CFrameStorage::LoadCompressedFromOpenFile(&loaded, back.get()));
    ASSERT_EQ(loaded.GetBitDepth(), 32u);
    EXPECT_EQ(loaded.GetUpperLeftOffsetX(), 0);
    const unsigned char expectedAlpha[6] = {0x03, 0xF8, 0x00, 0x80, 0xFF, 0x08};
    for (unsigned int i = 0; i < 6; ++i) {
        // Colour is compared without the top byte, because alpha went through the steps and may
        // differ from the source.
        EXPECT_EQ(PixelAt(loaded, i % 3, i / 3) & 0xFFFFFF, pixels[i] & 0xFFFFFF) << i;
        EXPECT_EQ(PixelAt(loaded, i % 3, i / 3) >> 24, expectedAlpha[i]) << i;
    }

    // One pixel round-trips exactly.
    CFrame one;
    one.Initialize(1, 1, 32);
    // Alpha 7B is no multiple of eight and would turn into 78 anywhere else; as the first byte of
    // its plane it survives. Lossy is permitted in this save, but the rule's 200-byte margin keeps
    // so small a body lossless.
    SetPixel(&one, 0, 0, 0x7B123456);
    auto oneFile = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&one, oneFile.get(), 80, false));
    auto oneBack = ReadingFile(BytesOf(oneFile.get()));
    CFrame oneLoaded;
    ASSERT_TRUE(CFrameStorage::LoadCompressedFromOpenFile(&oneLoaded, oneBack.get()));
    EXPECT_EQ(PixelAt(oneLoaded, 0, 0), 0x7B123456u);

    // A wider frame (whole blocks of sixteen pixels and a rest) round-trips exactly in colour.
    CFrame wide;
    // 37 x 3 is 111 pixels, six blocks of sixteen and a rest of fifteen, and each row of 37 is two
    // blocks and a rest of five.
    wide.Initialize(37, 3, 32);
    uint32_t seed = 99;
    for (unsigned int i = 0; i < 37 * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Alpha 255 passes through the steps unchanged, so whole pixels can be compared here, not
        // just their colours.
        SetPixel(&wide, i % 37, i / 37, 0xFF000000u | (seed >> 8));
    }
    auto wideFile = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&wide, wideFile.get(), 80, true));
    auto wideBack = ReadingFile(BytesOf(wideFile.get()));
    CFrame wideLoaded;
    ASSERT_TRUE(CFrameStorage::LoadCompressedFromOpenFile(&wideLoaded, wideBack.get()));
    for (unsigned int i = 0; i < 37 * 3; ++i)
        ASSERT_EQ(PixelAt(wideLoaded, i % 37, i / 37), PixelAt(wide, i % 37, i / 37)) << i;
}

TEST_F(FrameCacheBodyTest, NoisyImageGoesLossyUnlessLosslessIsForced)
{
    // Busy colours pack badly without loss; JPEG wins by far.
    CFrame frame;
    frame.Initialize(96, 96, 32);
    uint32_t seed = 12345;
    for (unsigned int y = 0; y < 96; ++y)
        for (unsigned int x = 0; x < 96; ++x) {
            seed = seed * 1103515245u + 12345u;
            // 255 and 0 both survive the steps, and alpha is packed apart from the JPEG, so it can
            // be checked exactly even though the colours come back changed.
            const uint32_t alpha = x < 48 ? 255u : 0u;
            SetPixel(&frame, x, y, alpha << 24 | ((seed >> 8) & 0xFFFFFF));
        }
    auto lossy = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&frame, lossy.get(), 50, false));
    const CBytes body = BytesOf(lossy.get());
    ASSERT_EQ(body[0], 0);
    // The length field counts itself and the JPEG; the alpha block follows.
    const uint32_t length = LE32(body, 1);
    // Keeps the index 1 + length inside the body for the check of the alpha block below.
    ASSERT_LT(1 + length, body.size());
    // FF D8 opens a JPEG stream. It stands at byte 5, after the kind byte and the four-byte
    // length.
    EXPECT_EQ(body[1 + 4], 0xFF);
    EXPECT_EQ(body[1 + 5], 0xD8);
    EXPECT_EQ(body[1 + length], 1);  // the block's format byte

    auto back = ReadingFile(body);
    CFrame loaded;
    ASSERT_TRUE(CFrameStorage::LoadCompressedFromOpenFile(&loaded, back.get()));
    ASSERT_EQ(loaded.GetWidth(), 96u);
    // Column 10 lies in the opaque left half and column 60 in the transparent right half.
    EXPECT_EQ(PixelAt(loaded, 10, 10) >> 24, 255u);
    EXPECT_EQ(PixelAt(loaded, 60, 10) >> 24, 0u);

    // The switch is a static of CFrame, not a setting of this frame, and it outweighs the false
    // passed to the next save.
    CFrame::SetForceLossLess(true);
    auto forced = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&frame, forced.get(), 50, false));
    EXPECT_EQ(BytesOf(forced.get())[0], 1);
}

// Each body spoils one thing in a different place: the size at the end, the total length, the
// inner length field, the JPEG data or the kind byte. All must end in the same state, a failed
// load and a frame without a buffer.
TEST_F(FrameCacheBodyTest, CorruptBodiesFailAndLeaveTheFrameEmpty)
{
    CFrame frame;
    frame.Initialize(4, 4, 32);
    auto file = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&frame, file.get(), 80, true));
    const CBytes good = BytesOf(file.get());

    CBytes wrongWidth = good;
    PutLE32(&wrongWidth, good.size() - 8, 5);  // planes no longer hold width x height bytes
    CBytes hugeHeight = good;
    // 4 x 0x40000000 is 2^32, which is 0 in 32 bits, so a pixel count held in that width would
    // wrap and hide the false size.
    PutLE32(&hugeHeight, good.size() - 4, 0x40000000);
    // With three bytes gone, the last eight no longer line up with the stored width and height.
    const CBytes truncated(good.begin(), good.end() - 3);
    // The length field claims 0x7FFFFFFF bytes in a body of seven, so it has to be held against
    // what the stream contains before it is used.
    CBytes lossyBadLength = {0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xD8};
    // The length is right here, four for itself and four of data, but 1 2 3 4 does not start a
    // JPEG, so the failure has to come from the decoder.
    CBytes lossyBadJPEG = {0, 8, 0, 0, 0, 1, 2, 3, 4};
    CBytes unknownKind = good;
    unknownKind[0] = 7;
    for (const CBytes* body : std::vector<const CBytes*>{&wrongWidth, &hugeHeight, &truncated, &lossyBadLength,
                                                         &lossyBadJPEG, &unknownKind}) {
        auto reader = ReadingFile(*body);
        CFrame loaded;
        // The frame starts with a buffer of its own, so the null check below shows that a failed
        // load drops the old picture too.
        loaded.Initialize(2, 2, 16);
        EXPECT_FALSE(CFrameStorage::LoadCompressedFromOpenFile(&loaded, reader.get()));
        EXPECT_EQ(loaded.GetBuffer(), nullptr);
    }
}

// ---- Lossy bodies against a plain decode of their JPEG ----

namespace {

// The manager must stay the first member: libjpeg hands back a pointer to it, and the error
// handler casts that pointer to the whole struct to reach the jump buffer.
struct CJPEGReferenceError {
    jpeg_error_mgr m_Manager;
    jmp_buf m_Jump;
};

// What a lossy body has always decoded to: libjpeg's R, G, B rows (grey spread over the three)
// put into the frame's B, G, R order, then the alpha plane, its deltas summed byte by byte.
bool ReferenceDecode(const CBytes& body, CBytes* bgra, unsigned int* width, unsigned int* height)
{
    const uint32_t length = LE32(body, 1);
    jpeg_decompress_struct info;
    CJPEGReferenceError error;
    info.err = jpeg_std_error(&error.m_Manager);
    // The standard handler ends the process on an error. This one jumps back to the setjmp below,
    // so a bad JPEG becomes a false return. It has no captures, as it must convert to a plain
    // function pointer.
    error.m_Manager.error_exit = [](j_common_ptr common) {
        longjmp(reinterpret_cast<CJPEGReferenceError*>(common->err)->m_Jump, 1);
    };
    // Has to run before the libjpeg calls that can fail, since the handler jumps to the point
    // saved here. The first pass yields 0 and goes on; a jump arrives with 1 and cleans up.
    if (setjmp(error.m_Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The JPEG starts after the kind byte and the length field, and the stored length includes the
    // field's own four bytes, which are taken off here.
    jpeg_mem_src(&info, body.data() + 5, length - 4);
    jpeg_read_header(&info, TRUE);
    // Fixes the decoder's output to one or three components, the two layouts the copy loop below
    // can read.
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&info);
    *width = info.output_width;
    *height = info.output_height;
    const unsigned int components = unsigned(info.output_components);
    bgra->assign(size_t(*width) * *height * 4, 0);
    std::vector<unsigned char> row(size_t(*width) * components);
    while (info.output_scanline < *height) {
        // The output row is worked out before the read, because jpeg_read_scanlines moves
        // output_scanline on.
        unsigned char* out = bgra->data() + size_t(info.output_scanline) * *width * 4;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (unsigned int x = 0; x < *width; ++x, out += 4) {
            const unsigned char* in = row.data() + x * components;
            // Blue is third in an R, G, B row but first in the frame. A grey row has a single byte
            // per pixel, so that byte serves all three colours.
            out[0] = in[components == 1 ? 0 : 2];
            out[1] = in[components == 1 ? 0 : 1];
            out[2] = in[0];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    auto reader = ReadingFile(body);
    // Length counts from the byte after the kind byte, so the alpha block begins at 1 + length.
    reader->SeekAbsolute(1 + length);
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> alpha(CZLibCompressor::ReadAndDecompress(reader.get(), &size));
    // One alpha byte is needed per pixel; any other count would leave pixels unset or write past
    // the picture.
    if (!alpha || size != size_t(*width) * *height)
        return false;
    // A byte-wide sum wraps modulo 256, which undoes the wrapped differences: 250 followed by a
    // delta of 10 gives 4.
    unsigned char sum = 0;
    for (uint32_t i = 0; i < size; ++i) {
        sum = uint8_t(i == 0 ? alpha[0] : sum + alpha[i]);
        (*bgra)[size_t(i) * 4 + 3] = sum;
    }
    return true;
}

// A lossy body made as the cache writer makes one: the JPEG, then the alpha plane quantised
// and delta-coded at level 9.
CBytes LossyBody(const CFrame& frame, unsigned int quality)
{
    // Needs a 32-bit frame whose rows follow one another without padding, as alpha is picked up at
    // every fourth byte of the buffer. The length is not known until the JPEG is written, so a 0
    // holds its place and is patched at the end.
    auto file = MemoryFile();
    file->Write(char(0));
    *file << 0u;
    EXPECT_TRUE(CJPEGFileIO::SaveJPEGToOpenFile(&frame, file.get(), quality));
    // The position is now 1 + 4 + the JPEG's size. Taking off the kind byte leaves the JPEG plus
    // the four bytes of the field itself.
    const uint32_t length = uint32_t(file->GetPosition() - 1);
    std::vector<unsigned char> alpha(size_t(frame.GetWidth()) * frame.GetHeight());
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = frame.GetBuffer()[i * 4 + 3];
    // The steps come before the differences, as the reader sums first and has nothing to undo for
    // the steps.
    CFrameStorage::QuantizeEncode(alpha.data(), alpha.size(), 8);
    CFrameStorage::DeltaEncode(alpha.data(), alpha.size());
    // The packing level matters as much as the data: the tests compare whole bodies with the
    // writer's, and another level could pack the same planes into other bytes.
    EXPECT_TRUE(CZLibCompressor::CompressAndWrite(file.get(), alpha.data(), uint32_t(alpha.size()), 9));
    CBytes body = BytesOf(file.get());
    PutLE32(&body, 1, length);
    return body;
}

// A lossless body made as the cache writer makes one: the delta-coded planes, alpha quantised
// first, packed whole at level 9, then the width and height.
CBytes LosslessBody(const CFrame& frame)
{
    // Like LossyBody, this reads the buffer straight through, so it takes 32-bit frames without
    // padding between rows.
    const size_t n = size_t(frame.GetWidth()) * frame.GetHeight();
    std::vector<unsigned char> planes(n * 4);
    // Planes go red, green, blue, alpha, while a pixel's bytes lie blue, green, red, alpha; the
    // table gives the byte to take for each plane.
    const int byteOfPlane[4] = {2, 1, 0, 3};
    for (size_t p = 0; p < 4; ++p)
        for (size_t i = 0; i < n; ++i)
            planes[p * n + i] = frame.GetBuffer()[i * 4 + size_t(byteOfPlane[p])];
    CFrameStorage::QuantizeEncode(planes.data() + 3 * n, n, 8);
    // Each plane is coded on its own, so its first byte is stored as it is and not as a difference
    // from the end of the plane before.
    for (size_t p = 0; p < 4; ++p)
        CFrameStorage::DeltaEncode(planes.data() + p * n, n);
    auto file = MemoryFile();
    file->Write(char(1));
    EXPECT_TRUE(CZLibCompressor::CompressAndWrite(file.get(), planes.data(), uint32_t(planes.size()), 9));
    *file << frame.GetWidth() << frame.GetHeight();
    return BytesOf(file.get());
}

// A grey baseline JPEG of the plane.
CBytes GreyJPEG(const std::vector<unsigned char>& plane, unsigned int width, unsigned int height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // With a null buffer and size 0, jpeg_mem_dest allocates the memory with malloc and sets both
    // when compression finishes. The bytes are copied out and then given back with free, not
    // delete.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // TRUE holds the quantisation values to 8 bits, which a baseline JPEG requires.
    jpeg_set_quality(&info, 70, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        // libjpeg takes rows as non-const pointers although compressing just reads them, hence the
        // cast.
        JSAMPROW row = const_cast<JSAMPROW>(plane.data() + size_t(info.next_scanline) * width);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    CBytes jpeg(out, out + size);
    std::free(out);
    return jpeg;
}

// A shipped image as a 32-bit frame (read only from the data folder).
std::unique_ptr<CFrame> ShippedImage(const std::string& relative)
{
    const std::string bytes = ReadWholeFile(std::string(ORB_DATA_DIR) + "/" + relative);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    auto frame = std::make_unique<CFrame>();
    CPNGFileIO png;
    CTGAFileIO tga;
    // A depth of 0 from the PNG reader is taken to mean that the bytes are no PNG, and they then
    // go to the TGA reader. The file's extension plays no part.
    const bool isPNG = png.GetBitDepth(data, bytes.size()) != 0;
    const unsigned int width = isPNG ? png.ReadBitsFromBuffer(frame.get(), data, bytes.size(), "image.png", 32)
                                     : tga.ReadBitsFromBuffer(frame.get(), data, bytes.size(), "image.tga", 32);
    EXPECT_NE(width, 0u) << relative;
    // 32 bits are asked for above, but the depth is checked again, because the callers index the
    // buffer by four bytes per pixel. A frame of another depth is drawn onto a new 32-bit one.
    if (frame->GetBitDepth() != 32) {
        auto copy = std::make_unique<CFrame>();
        copy->Initialize(frame->GetWidth(), frame->GetHeight(), 32);
        copy->Blit(frame.get(), 0, 0, &BlitNormal);
        return copy;
    }
    return frame;
}

}  // namespace

// The lossy body is decoded straight into the frame's 32-bit pixels in its byte order. Over real
// pictures (a shipped background, and the ball sequence's atlas of sprites with soft edges), a
// corner of odd size, full colour resolution and a grey JPEG, every byte, alpha included, is
// the plain decode's, whether the body is read from memory or from a file on disk.
TEST_F(FrameCacheBodyTest, LossyBodiesDecodeByteForByteAsThePlainDecodeOfTheirJPEG)
{
    std::unique_ptr<CFrame> splash = ShippedImage("Resources/Splash.PNG");
    CFrame balls;
    balls.Initialize(8 * 24, 24, 32);
    for (unsigned int i = 0; i < 8; ++i) {
        std::unique_ptr<CFrame> ball = ShippedImage("Resources/-Ball/Ball " + std::to_string(i) + ".TGA");
        balls.Blit(ball.get(), int(i * 24), 0, &BlitNormal);
    }
    CFrame corner;
    // Cuts out 37 x 23 pixels. Both sides are odd, so neither fills the JPEG's blocks, and any
    // halved colour planes have to round up.
    const CRect cornerRect(100, 200, 137, 223);
    corner.Initialize(splash.get(), &cornerRect);
    // Stepping by 7 modulo 256 passes through all 256 alpha values, as 7 is odd and there are 851
    // pixels.
    for (size_t i = 0; i < size_t(37) * 23; ++i)
        corner.GetBuffer()[i * 4 + 3] = uint8_t(i * 7);

    struct CCase {
        const char* m_Name;
        CBytes m_Body;
    };
    // The first two entries are looked up by index below, so new cases belong at the end.
    std::vector<CCase> cases = {{"background", LossyBody(*splash, 65)},
                                {"ball atlas", LossyBody(balls, 65)},
                                {"ball atlas, full colour resolution", LossyBody(balls, 95)},
                                {"odd corner", LossyBody(corner, 65)}};
    // The shipped pictures take the lossy form, exactly these bytes (the writer stops packing
    // the lossless planes once they cannot win); without a lossy body to weigh, the lossless
    // one is packed whole.
    for (size_t i = 0; i < 2; ++i) {
        auto written = MemoryFile();
        ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(i == 0 ? splash.get() : &balls, written.get(), 65, false));
        EXPECT_EQ(BytesOf(written.get()), cases[i].m_Body) << cases[i].m_Name;
    }
    const CBytes ballsLossless = LosslessBody(balls);
    // Confirms that the rule itself prefers lossy for the atlas, so the forced save below really
    // has to override it.
    EXPECT_TRUE(CFrameStorage::ShouldUseLossy(uint32_t(cases[1].m_Body.size()), uint32_t(ballsLossless.size())));
    auto forced = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&balls, forced.get(), 65, true));
    EXPECT_EQ(BytesOf(forced.get()), ballsLossless);
    // A picture the lossless form wins keeps those very bytes.
    CFrame smooth;
    smooth.Initialize(64, 40, 32);
    // Red follows the column and green the row, with blue and alpha constant. The differences are
    // then nearly all 0 or 1 and pack into very little, so lossless wins. Copying the number as it
    // lies in memory gives B, G, R, A order on a little-endian machine.
    for (size_t i = 0; i < size_t(64) * 40; ++i) {
        const uint32_t v = 0xFF000000u | uint32_t(i % 64) << 16 | uint32_t(i / 64) << 8 | 0x40;
        std::memcpy(smooth.GetBuffer() + 4 * i, &v, 4);
    }
    auto smoothWritten = MemoryFile();
    ASSERT_TRUE(CFrameStorage::SaveCompressedToOpenFile(&smooth, smoothWritten.get(), 65, false));
    EXPECT_EQ(BytesOf(smoothWritten.get()), LosslessBody(smooth));
    // The ramp reaches 44 x 5 + 29 x 3 = 307 and so wraps past 255, which puts some hard edges
    // into the grey picture.
    std::vector<unsigned char> grey(size_t(45) * 30);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = uint8_t((i % 45) * 5 + (i / 45) * 3);
    // Kind 0 and an empty length field, filled in once the JPEG's size is known. This body is put
    // together by hand because LossyBody starts from a 32-bit colour frame.
    CBytes greyBody = {0, 0, 0, 0, 0};
    const CBytes greyJPEG = GreyJPEG(grey, 45, 30);
    greyBody.insert(greyBody.end(), greyJPEG.begin(), greyJPEG.end());
    PutLE32(&greyBody, 1, uint32_t(greyJPEG.size() + 4));
    auto greyAlpha = MemoryFile();
    // These are already differences, so the alphas climb 3, 6, 9 and so on and wrap after 255, the
    // 86th being 258 - 256 = 2. They do not follow the steps of eight, so the reader must sum them
    // as they are.
    std::vector<unsigned char> alpha(grey.size(), 3);
    ASSERT_TRUE(CZLibCompressor::CompressAndWrite(greyAlpha.get(), alpha.data(), uint32_t(alpha.size()), 9));
    const CBytes greyBlock = BytesOf(greyAlpha.get());
    greyBody.insert(greyBody.end(), greyBlock.begin(), greyBlock.end());
    cases.push_back({"grey", greyBody});

    for (const CCase& c : cases) {
        ASSERT_EQ(c.m_Body[0], 0) << c.m_Name;
        CBytes expected;
        unsigned int width = 0, height = 0;
        ASSERT_TRUE(ReferenceDecode(c.m_Body, &expected, &width, &height)) << c.m_Name;

        const std::string onDisk = Data("Body.bin");
        WriteFileBytes(onDisk, c.m_Body);
        CFile diskFile;
        // Opened by its bare name, which the fixture resolves to the file just written in its data
        // folder.
        ASSERT_TRUE(diskFile.Open("Body.bin", FILE_READ));
        auto memoryFile = ReadingFile(c.m_Body);
        for (CFile* file : {memoryFile.get(), &diskFile}) {
            CFrame loaded;
            // Another size and depth beforehand show that the load replaces the frame's shape as
            // well as its pixels.
            loaded.Initialize(3, 3, 16);
            ASSERT_TRUE(CFrameStorage::LoadCompressedFromOpenFile(&loaded, file)) << c.m_Name;
            ASSERT_EQ(loaded.GetBitDepth(), 32u);
            ASSERT_EQ(loaded.GetWidth(), width);
            ASSERT_EQ(loaded.GetHeight(), height);
            // Without padding at the row ends, one comparison can cover the whole buffer.
            ASSERT_EQ(loaded.GetScanWidth(), width);
            EXPECT_EQ(0, std::memcmp(loaded.GetBuffer(), expected.data(), expected.size())) << c.m_Name;
        }

        // The JPEG alone, at 24 bits and at 32 with every alpha 255.
        for (const unsigned int depth : {24u, 32u}) {
            CFrame decoded;
            ASSERT_TRUE(CJPEGFileIO::LoadJPEGFromMemory(&decoded, c.m_Body.data() + 5, LE32(c.m_Body, 1) - 4, depth));
            ASSERT_EQ(decoded.GetBitDepth(), depth);
            ASSERT_EQ(decoded.GetWidth(), width);
            // The loop stops at the first difference and reports once per case, not once per
            // pixel. The three colour bytes are compared at both depths; the fourth must be 255 at
            // 32 bits, as a JPEG carries no alpha.
            bool same = true;
            for (size_t i = 0; i < size_t(width) * height && same; ++i)
                same = std::memcmp(decoded.GetBuffer() + i * (depth / 8), &expected[i * 4], 3) == 0 &&
                       (depth == 24 || decoded.GetBuffer()[i * 4 + 3] == 255);
            EXPECT_TRUE(same) << c.m_Name << " at " << depth << " bits";
        }
    }
}

// ---- Native record ----

TEST(FrameNativeRecordTest, RecordRoundTripsHeaderBuffersAndRowTables)
{
    CFrame frame;
    frame.Initialize(3, 2, 32);
    for (unsigned int i = 0; i < 6; ++i)
        SetPixel(&frame, i % 3, i / 3, 0x11223300u + i);
    frame.SetUpperLeftOffset(-1, 2);
    auto file = MemoryFile();
    ASSERT_TRUE(CFrameStorage::Save(&frame, file.get()));
    const CBytes record = BytesOf(file.get());
    // A header of 36 bytes, then 6 pixels of 4 bytes, then 2 row-table entries of 4 bytes.
    ASSERT_EQ(record.size(), 36u + 24u + 8u);
    EXPECT_EQ(record[0], 0x35);
    EXPECT_EQ(record[1], 32);
    // The offset (-1, 2) is stored with its signs turned, as 1 and -2. The second is read back
    // through int16_t because the raw bytes would give 65534.
    EXPECT_EQ(record[2] | record[3] << 8, 1);        // negated offsets
    EXPECT_EQ(int16_t(record[4] | record[5] << 8), -2);
    EXPECT_EQ(record[6] | record[7] << 8, 3);
    EXPECT_EQ(record[8] | record[9] << 8, 2);
    EXPECT_EQ(LE32(record, 12), frame.GetFlags());
    EXPECT_EQ(LE32(record, 16), 24u);
    // The four other buffer sizes are 0, as an uncompressed frame uses the main buffer alone.
    for (size_t at = 20; at < 36; at += 4)
        EXPECT_EQ(LE32(record, at), 0u);
    // Row entries count pixels, so row 1 starts at 3 and not at byte 12.
    EXPECT_EQ(LE32(record, 36 + 24 + 4), 3u);  // row table entry 1

    // Copied from a disk file, borrowed from a memory file.
    const std::string path = (std::filesystem::temp_directory_path() / "orbframe-record.bin").string();
    WriteFileBytes(path, record);
    CFile disk;
    ASSERT_TRUE(disk.Open(path.c_str(), FILE_READ));
    CFrame copied;
    ASSERT_TRUE(CFrameStorage::Load(&copied, &disk));
    // Closed and deleted before the checks, so the copied frame has to live on its own memory.
    disk.Close();
    std::filesystem::remove(path);
    auto memory = ReadingFile(record);
    CFrame borrowed;
    ASSERT_TRUE(CFrameStorage::Load(&borrowed, memory.get()));
    for (CFrame* loaded : {&copied, &borrowed}) {
        // Borrowing is how a frame holds its data and not part of the picture, so its flag is
        // masked out before comparing with the source.
        EXPECT_EQ(loaded->GetFlags() & ~CFrame::kBorrowedBuffers, frame.GetFlags());
        EXPECT_EQ(loaded->GetUpperLeftOffsetX(), -1);
        EXPECT_EQ(loaded->GetUpperLeftOffsetY(), 2);
        EXPECT_EQ(loaded->GetWidth(), 3u);
        EXPECT_EQ(loaded->GetHeight(), 2u);
        EXPECT_EQ(loaded->GetScanWidth(), 3u);
        EXPECT_EQ(loaded->GetShiftX(), 1u);
        for (unsigned int i = 0; i < 6; ++i)
            EXPECT_EQ(PixelAt(*loaded, i % 3, i / 3), 0x11223300u + i);
    }
    EXPECT_FALSE(copied.GetFlags() & CFrame::kBorrowedBuffers);
    EXPECT_TRUE(borrowed.GetFlags() & CFrame::kBorrowedBuffers);
    const unsigned char* memoryData = static_cast<CMemFileBuf*>(memory->GetFileBuf())->GetData();
    // The borrowed buffer points into the stream's memory just past the 36-byte header, which is
    // why that stream must outlive its use.
    EXPECT_EQ(borrowed.GetBuffer(), memoryData + 36);
    borrowed.DeallocateBits();  // before the memory goes

    // A frame of one row stores one row-table entry: it is copied, and still knows its scan width.
    CFrame row;
    row.Initialize(3, 1, 8);
    auto rowFile = MemoryFile();
    ASSERT_TRUE(CFrameStorage::Save(&row, rowFile.get()));
    auto rowBack = ReadingFile(BytesOf(rowFile.get()));
    CFrame rowLoaded;
    ASSERT_TRUE(CFrameStorage::Load(&rowLoaded, rowBack.get()));
    // The scan width is normally found in entry 1 of the row table, and a table for a single row
    // has no such entry.
    EXPECT_FALSE(rowLoaded.GetFlags() & CFrame::kBorrowedBuffers);
    EXPECT_EQ(rowLoaded.GetScanWidth(), 3u);
}

TEST(FrameNativeRecordTest, CompressedFrameRoundTripsEveryBuffer)
{
    // Both settings are global, so they are saved here and put back right after the compression.
    // That happens before the first ASSERT, because a failed one returns at once and would leave
    // them changed for later tests.
    const bool rle = CFilterRLEColor0::GetGlobalEnableRLE();
    const unsigned int depth = CFrame::GetDefaultGraphicBitDepth();
    CFilterRLEColor0::GlobalEnableRLE(true);
    CFrame::SetDefaultGraphicBitDepth(16);
    CFrame frame;
    frame.Initialize(6, 3, 16);
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 6; ++x)
            SetPixel(&frame, x, y, x < 2 ? 0 : (x < 4 ? 0x07E0u : 0xF800u + y));
    // The pattern has two columns of 0, two of one colour and two whose colour changes by row, so
    // the compressor meets empty, repeated and differing pixels.
    CFilterRLEColor0 compress(CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM);
    const CRect rect(0, 0, 6, 3);
    const bool compressed = compress.ProcessFrame(&frame, &rect);
    CFilterRLEColor0::GlobalEnableRLE(rle);
    CFrame::SetDefaultGraphicBitDepth(depth);
    ASSERT_TRUE(compressed);
    ASSERT_TRUE(frame.IsCompressed());

    auto file = MemoryFile();
    ASSERT_TRUE(CFrameStorage::Save(&frame, file.get()));
    const CBytes record = BytesOf(file.get());
    CFile disk;
    const std::string path = (std::filesystem::temp_directory_path() / "orbframe-rle.bin").string();
    WriteFileBytes(path, record);
    ASSERT_TRUE(disk.Open(path.c_str(), FILE_READ));
    CFrame loaded;
    ASSERT_TRUE(CFrameStorage::Load(&loaded, &disk));
    disk.Close();
    std::filesystem::remove(path);
    // Compared without masking, since a load from disk copies its buffers and sets no borrowed
    // flag.
    EXPECT_EQ(loaded.GetFlags(), frame.GetFlags());
    for (int i = 0; i < 5; ++i) {
        const unsigned char* a[] = {frame.GetBuffer(), frame.GetBuffer20(), frame.GetBuffer40(), frame.GetBuffer60(),
                                    frame.GetBuffer80()};
        const unsigned char* b[] = {loaded.GetBuffer(), loaded.GetBuffer20(), loaded.GetBuffer40(),
                                    loaded.GetBuffer60(), loaded.GetBuffer80()};
        // A buffer missing from one frame must be missing from the other; this also makes the
        // comparison below sound for both pointers.
        ASSERT_EQ(a[i] == nullptr, b[i] == nullptr) << i;
        if (a[i]) {
            // The first four bytes of a buffer give the length to compare, since the frame is not
            // asked for its buffer sizes here.
            EXPECT_EQ(0, std::memcmp(a[i], b[i], LE32(CBytes(a[i], a[i] + 4), 0))) << i;
        }
    }
    // Reads the pixels back through the compressed form, which shows that the loaded buffers still
    // work together and do not merely match byte by byte.
    for (unsigned int y = 0; y < 3; ++y)
        for (unsigned int x = 0; x < 6; ++x)
            EXPECT_EQ(loaded.PPoint(int32_t(x), int32_t(y)), frame.PPoint(int32_t(x), int32_t(y)));
}

TEST(FrameNativeRecordTest, OtherVersionsAndBrokenRecordsAreRefused)
{
    const CBytes good = RecordOfNewFrame(2, 2, 16);

    // Version 0x34: refused, the frame unchanged.
    CBytes older = good;
    older[0] = 0x34;
    CFrame kept;
    kept.Initialize(5, 1, 8);
    // Holding the old pointer shows that the buffer was not even replaced by an equal one. The
    // version is therefore refused before the frame is touched, unlike the damaged records below,
    // which leave it empty.
    unsigned char* keptBuffer = kept.GetBuffer();
    auto olderFile = ReadingFile(older);
    EXPECT_FALSE(CFrameStorage::Load(&kept, olderFile.get()));
    EXPECT_EQ(kept.GetBuffer(), keptBuffer);
    EXPECT_EQ(kept.GetWidth(), 5u);

    // A row outside its buffer, a short file: refused, the frame empty.
    CBytes badRow = good;
    PutLE32(&badRow, 36 + 8 + 4, 3);  // row 1 would end past the 4-pixel buffer
    // The record is 36 + 8 + 8 = 52 bytes, so dropping one cuts into the last row-table entry
    // while the pixels stay whole.
    const CBytes shortFile(good.begin(), good.end() - 1);
    for (const CBytes* record : std::vector<const CBytes*>{&badRow, &shortFile}) {
        // From disk (copied) and from memory (borrowed) alike.
        const std::string path = (std::filesystem::temp_directory_path() / "orbframe-bad.bin").string();
        WriteFileBytes(path, *record);
        CFile disk;
        ASSERT_TRUE(disk.Open(path.c_str(), FILE_READ));
        CFrame loaded;
        EXPECT_FALSE(CFrameStorage::Load(&loaded, &disk));
        EXPECT_EQ(loaded.GetBuffer(), nullptr);
        disk.Close();
        std::filesystem::remove(path);
        auto memory = ReadingFile(*record);
        CFrame fromMemory;
        EXPECT_FALSE(CFrameStorage::Load(&fromMemory, memory.get()));
        EXPECT_EQ(fromMemory.GetBuffer(), nullptr);
    }
}

TEST(FrameNativeRecordTest, OversizedBufferIsFatalAtTheLimitOnly)
{
    CBytes header = HeaderOfOnePixelAt32Bits();
    // One byte over the limit of 16,000,000. The size is judged from the header alone, as no data
    // follows it.
    PutLE32(&header, 28, 16000001);  // buffer 60
    auto file = ReadingFile(header);
    CFrame frame;
    // Load is called without its third argument, so an oversized buffer ends the program;
    // CatchFatal turns that exit into a result that can be checked.
    const FatalResult fatal = CatchFatal([&] { CFrameStorage::Load(&frame, file.get()); });
    EXPECT_TRUE(fatal.exited);
    EXPECT_EQ(fatal.status, -1);
    EXPECT_NE(fatal.output.find("Fatal Error loading a frame"), std::string::npos);
    EXPECT_NE(fatal.output.find("The *.frm file is corrupt, change the FRAME_FILE_VERSION number."), std::string::npos);

    // 16,000,000 is allowed: this record then simply lacks its data.
    PutLE32(&header, 28, 16000000);
    auto atLimit = ReadingFile(header);
    bool loaded = true;
    const FatalResult fine = CatchFatal([&] { loaded = CFrameStorage::Load(&frame, atLimit.get()); });
    EXPECT_FALSE(fine.exited);
    EXPECT_FALSE(loaded);
}

TEST(FrameNativeRecordTest, OutsideDataFailsOnAnOversizedBufferInsteadOfEndingTheProgram)
{
    CBytes header = HeaderOfOnePixelAt32Bits();
    PutLE32(&header, 16, 16000001);
    auto file = ReadingFile(header);
    CFrame frame;
    frame.Initialize(3, 1, 8);
    bool loaded = true;
    // With true as the third argument the same kind of header becomes an ordinary failure. The
    // frame keeps its width and the stream stands at 0 again, so a caller can go on using both.
    const FatalResult result = CatchFatal([&] { loaded = CFrameStorage::Load(&frame, file.get(), true); });
    EXPECT_FALSE(result.exited);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(frame.GetWidth(), 3u);  // unchanged
    EXPECT_EQ(file->GetPosition(), 0);
}

TEST(FrameNativeRecordTest, RowTablesAndSizesTheCopyRoutinesCannotWalkAreRefused)
{
    // A plain 8-bit 13 x 3 frame: the copy routines take the scan width from entry 1 and step
    // by it from the top row.
    const CBytes good = RecordOfNewFrame(13, 3, 8);
    // The header and 39 one-byte pixels come first, so the table is at 75 and its good entries are
    // 0, 13 and 26.
    const size_t table = 36 + 13 * 3;
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint32_t>> patches;  // (offset, 32-bit value)
    };
    // Out-of-order rows and the narrow scan stay inside the buffer, the latter ending at 24 + 13 =
    // 37 of 39, so a bounds check alone would let them pass. With a step of 14 the last row ends
    // at 28 + 13 = 41. The patch at 6 covers width and height together: the low half 0xFFF1 is
    // 65521 and the high half 0x7FFF is 32767.
    const Case cases[] = {
        {"rows not starting at 0", {{table, 2}, {table + 4, 15}, {table + 8, 28}}},
        {"rows out of order", {{table + 4, 26}, {table + 8, 13}}},
        {"scan narrower than a row", {{table + 4, 12}, {table + 8, 24}}},
        {"last row past the buffer", {{table + 4, 14}, {table + 8, 28}}},
        // Empty buffers claiming 65521 x 32767 pixels: bounded as image files are.
        {"size past the image limits", {{6, 0x7FFFFFF1u}, {16, 0}}},
    };
    {
        // The unpatched record must load, or the refusals below would prove nothing about the
        // patches.
        auto memory = ReadingFile(good);
        CFrame loaded;
        ASSERT_TRUE(CFrameStorage::Load(&loaded, memory.get(), true));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBytes record = good;
        for (const auto& [at, value] : c.patches)
            PutLE32(&record, at, value);
        // A first patch at offset 6 marks the size case. Its buffer size is set to 0, so the
        // record is cut back to the header to match.
        if (c.patches.front().first == 6)
            record.resize(36);
        auto memory = ReadingFile(record);
        CFrame loaded;
        EXPECT_FALSE(CFrameStorage::Load(&loaded, memory.get(), true));
        EXPECT_EQ(loaded.GetBuffer(), nullptr);
        EXPECT_EQ(loaded.GetWidth(), 0u);
    }
}

// ---- Cache files ----

class FrameCacheFileTest : public CImageFolderTest {};

// Caches are replaced whole below the data folder, into the folder already there in whatever
// case, and a name from data never leaves the data folder.
TEST_F(FrameCacheFileTest, CacheFilesAreReplacedWholeInTheirRealFolder)
{
    // The old file is longer than the new content, so overwriting it in place without shortening
    // it would leave a tail that the comparison finds.
    WriteFileBytes(Data("Cache/Art/Old.Frame"), CBytes{1, 2, 3, 4, 5, 6});
    const CBytes fresh{9, 8, 7};
    struct Case {
        const char* name;
        unsigned int flags;
        bool written;
        const char* where;  // below the data folder, "" when nothing is written
    };
    // In turn: a name in other case that must land on the existing file, a missing folder that may
    // be made, a missing folder that may not, and a name from data that climbs out of the data
    // folder even though making folders is allowed.
    const Case cases[] = {
        {"cache/ART/old.FRAME", FILE_CREATE | FILE_WRITE, true, "Cache/Art/Old.Frame"},
        {"Cache/Sequences/Ball.Sequence", FILE_CREATE | FILE_WRITE | FILE_MAKE_FOLDERS, true,
         "Cache/Sequences/Ball.Sequence"},
        {"Cache/Missing/Ball.Frame", FILE_CREATE | FILE_WRITE, false, ""},
        {"../Escaped.Frame", FILE_CREATE | FILE_WRITE | FILE_MAKE_FOLDERS | FILE_NAME_FROM_DATA, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFrameStorage::ReplaceCacheFile(c.name, c.flags, fresh.data(), fresh.size()), c.written) << c.name;
        if (*c.where) {
            EXPECT_EQ(ReadFileBytes(Data(c.where)), fresh) << c.name;
        }
    }
    // No second folder may appear in the spelling that was asked for, and the refused writes must
    // not leave a folder or file behind.
    EXPECT_FALSE(Exists(Data("cache")));
    EXPECT_FALSE(Exists(Data("Cache/Missing")));
    EXPECT_FALSE(Exists(m_Root + "/Escaped.Frame"));
    EXPECT_FALSE(Exists(Data("Cache/Art/Old.Frame.~tmp")));
    // Exactly one entry means the old file was replaced, with neither a twin in other case nor a
    // temporary file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Data("Cache/Art")), {}), 1);
}

TEST(FrameNativeRecordTest, TheFramesOwnMembersWriteAndReadTheSameForms)
{
    CFrame frame;
    frame.Initialize(5, 3, 32);
    frame.Fill(CColor(10, 20, 30, 255));
    frame.SetUpperLeftOffset(-2, -1);
    auto viaStorage = MemoryFile();
    ASSERT_TRUE(CFrameStorage::Save(&frame, viaStorage.get()));
    auto viaMember = MemoryFile();
    ASSERT_TRUE(frame.Save(viaMember.get()));
    EXPECT_EQ(BytesOf(viaMember.get()), BytesOf(viaStorage.get()));
    // The same stream is read back, so it is rewound first. The frame below is declared after it
    // and so is destroyed before the memory it may be borrowing.
    viaMember->SeekAbsolute(0);
    CFrame loaded;
    ASSERT_TRUE(loaded.Load(viaMember.get()));
    EXPECT_EQ(loaded.GetUpperLeftOffsetX(), -2);
    EXPECT_EQ(loaded.PPoint(0, 0), frame.PPoint(0, 0));

    // The cache body has no place for an offset, unlike the native record, so it is cleared before
    // this form is tried.
    frame.SetUpperLeftOffset(0, 0);
    auto body = MemoryFile();
    ASSERT_TRUE(frame.SaveCompressedToOpenFile(body.get(), 80, true));
    body->SeekAbsolute(0);
    CFrame unpacked;
    ASSERT_TRUE(unpacked.LoadCompressedFromOpenFile(body.get()));
    EXPECT_EQ(unpacked.GetWidth(), 5u);
    // Exact equality holds because the save is forced lossless and alpha 255 is left alone by the
    // steps.
    EXPECT_EQ(unpacked.PPoint(4, 2), frame.PPoint(4, 2));
}
