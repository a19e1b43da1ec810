// The frame: buffers at every depth, pixel reads of plain and run-length rows, the drawing
// primitives, blits through the blit modes and the fatal blit into a compressed frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "FatalCatcher.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/FrameStorage.h"
#include "image/JPEGFileIO.h"
#include "object/PObjectProperty.h"
#include "FrameTestSupport.h"
#include "image/MipMapFrameProperty.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"

// Runs the same 5 by 3 checks at the four depths, then tries input that must be refused: a depth
// outside the table and a width too large to hold.
TEST(Frame, InitializeGivesZeroedPlainRowsAtEachDepth)
{
    struct Case {
        unsigned int depth, bytes;
        uint32_t flag;
    } cases[] = {{8, 1, 0x20}, {16, 2, 0x40}, {24, 3, 0x80}, {32, 4, 0x100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CFrame frame;
        frame.Initialize(5, 3, c.depth);
        EXPECT_EQ(frame.GetBitDepth(), c.depth);
        EXPECT_EQ(frame.GetBytesPerPixel(), c.bytes);
        EXPECT_EQ(frame.GetFlags(), c.flag);
        EXPECT_EQ(frame.GetWidth(), 5u);
        EXPECT_EQ(frame.GetHeight(), 3u);
        EXPECT_EQ(frame.GetScanWidth(), 5u);
        EXPECT_EQ(frame.GetShiftX(), 2u);
        EXPECT_EQ(frame.GetShiftY(), 1u);
        ASSERT_NE(frame.GetBuffer(), nullptr);
        // The bound 5 * 3 * bytes means rows are packed without padding: 45 bytes at 24 bits,
        // although a row is then 15 bytes long.
        for (unsigned int i = 0; i < 5 * 3 * c.bytes; ++i)
            ASSERT_EQ(frame.GetBuffer()[i], 0) << i;
        // The Y table counts pixels, not bytes, so row 2 starts at entry value 10 at all four
        // depths. Code that indexes the buffer must still multiply by the bytes per pixel.
        for (unsigned int y = 0; y < 3; ++y)
            EXPECT_EQ(frame.GetYTable()[y], y * 5);
    }

    // One row still has a scan width; a depth that is none of the four leaves the frame empty.
    CFrame row;
    row.Initialize(7, 1, 24);
    EXPECT_EQ(row.GetScanWidth(), 7u);
    CFrame odd;
    // A refused depth is reported by a return value of 0, and the depth, byte count and buffer
    // must then agree that there are no pixels.
    EXPECT_EQ(odd.AllocateBits(4, 4, 12), 0u);
    EXPECT_EQ(odd.GetBitDepth(), 0u);
    EXPECT_EQ(odd.GetBytesPerPixel(), 0u);
    EXPECT_EQ(odd.GetBuffer(), nullptr);
    odd.SetDepthFlags(12);
    EXPECT_EQ(odd.GetFlags() & CFrame::kDepthMask, 0u);
    // Sizes a frame cannot hold are refused instead of wrapping.
    CFrame huge;
    // The total of 70000 * 2 * 4 is 560000 bytes and fits easily in 32 bits, so it is the width
    // itself that is refused, not the byte count.
    EXPECT_EQ(huge.AllocateBits(70000, 2, 32), 0u);
    EXPECT_EQ(huge.GetBuffer(), nullptr);
}

// Writes one marker pixel and looks for it after each new allocation. Repeating the size and depth
// keeps it; changing the height or the depth gives zeroed pixels again.
TEST(Frame, AllocateBitsKeepsPixelsOnlyForTheSameGeometry)
{
    CFrame frame;
    frame.Initialize(4, 4, 32);
    frame.PSet(1, 1, CColor(9, 8, 7, 6));
    EXPECT_EQ(frame.AllocateBits(4, 4, 32), 4u);
    // A raw 32-bit pixel holds alpha in the top byte, then red, green and blue, so (9, 8, 7, 6)
    // reads as 06 09 08 07.
    EXPECT_EQ(frame.PPoint(1, 1), 0x06090807u);
    // Same width and depth but one more row: the old contents may not survive, even though the
    // first four rows would have lined up.
    frame.Initialize(4, 5, 32);
    EXPECT_EQ(frame.PPoint(1, 1), 0u);
    frame.Initialize(4, 5, 16);
    EXPECT_EQ(frame.PPoint(1, 1), 0u);
}

TEST(Frame, PixelsWrittenAndReadAtEachDepth)
{
    CColor index;
    index.SetFromIndex(7);
    // The raw field is the stored value and r, g, b, a are what reading it back must give. At 16
    // bits green 255 becomes 63 << 5 = 0x7E0 and blue 8 becomes 1, together 0x07E1; reading widens
    // them to 255 and 8 again. At 24 bits the alpha 99 is not stored, so it reads as 255.
    struct Case {
        unsigned int depth;
        CColor color;
        uint32_t raw;
        unsigned int r, g, b, a;
    } cases[] = {
        {8, index, 7, 0, 0, 0, 255},
        {16, CColor(255, 0, 0, 255), 0xF800, 255, 0, 0, 255},
        {16, CColor(0, 255, 8, 255), 0x07E1, 0, 255, 8, 255},
        {24, CColor(1, 2, 3, 99), 0x010203, 1, 2, 3, 255},
        {32, CColor(1, 2, 3, 4), 0x04010203, 1, 2, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CFrame frame;
        frame.Initialize(6, 4, c.depth);
        // The hot spot inside the image: frame (0, 0) is buffer (2, 1).
        frame.SetUpperLeftOffset(-2, -1);
        // PSet and PPoint take coordinates relative to the hot spot, while RawAt takes buffer
        // coordinates. Checking both shows that writing and reading apply the same offset.
        frame.PSet(0, 0, c.color);
        EXPECT_EQ(RawAt(frame, 2, 1), c.raw);
        EXPECT_EQ(frame.PPoint(0, 0), c.raw);
        CColor read;
        EXPECT_TRUE(frame.PPoint(0, 0, &read));
        // The r, g and b of the 8-bit case are not compared, because its pixel is an index; its
        // alpha is still checked below.
        if (c.depth != 8) {
            EXPECT_EQ(read.GetRed(), c.r);
            EXPECT_EQ(read.GetGreen(), c.g);
            EXPECT_EQ(read.GetBlue(), c.b);
        }
        EXPECT_EQ(read.GetAlpha(), c.a);

        // Outside: nothing written, 0 and false with a cleared colour.
        frame.PSet(4, 0, c.color);
        frame.PSet(-3, 0, c.color);
        EXPECT_EQ(frame.PPoint(4, 0), 0u);
        // The colour starts at non-zero values so that the clearing done by the failed read can be
        // seen.
        CColor outside(5, 5, 5, 5);
        EXPECT_FALSE(frame.PPoint(-3, 0, &outside));
        EXPECT_EQ(outside.GetColor32(), 0u);
    }
}

TEST(Frame, LinesAreStoredWithBothEndPoints)
{
    // The CRect carries two end points here, not an area: right and bottom are the last pixel of
    // the line and are stored too. Reversed lines must set the same pixels. Between (0, 0) and (3,
    // 1), y is 0.33 at x = 1 and 0.67 at x = 2, so the step comes between them.
    struct Case {
        CRect line;
        std::vector<CPoint> pixels;
    } cases[] = {
        {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{3, 3, 0, 0}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0, 3, 1}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {{1, 0, 0, 3}, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
        // Clipped to the frame.
        {{-5, 2, 10, 2}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {{-5, -5, -1, -1}, {}},
    };
    for (const Case& c : cases) {
        CFrame frame;
        frame.Initialize(5, 5, 32);
        frame.Line(c.line.left, c.line.top, c.line.right, c.line.bottom, CColor(255, 255, 255, 255));
        // Collects the whole frame rather than probing the expected points, so a stray pixel fails
        // the test as well as a missing one.
        std::vector<CPoint> set;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                if (frame.PPoint(x, y))
                    set.push_back(CPoint(x, y));
        std::vector<CPoint> expected = c.pixels;
        // The scan above yields points row by row, so the expected ones are sorted by y and then x
        // to be comparable whatever order the table lists them in.
        std::sort(expected.begin(), expected.end(),
                  [](const CPoint& a, const CPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        EXPECT_EQ(set, expected) << c.line.left << "," << c.line.top << " to " << c.line.right << ","
                                 << c.line.bottom;
    }
}

// Fills a box on a zeroed frame with white of rising alpha. Alpha 5 and 7 leave the frame as it
// was, 128 blends, and 250 is stored unchanged, its own alpha 0xFA included.
TEST(Frame, FillBoxOn32BitsSkipsStoresOrBlendsByAlpha)
{
    struct Case {
        unsigned int alpha;
        uint32_t expected;
    } cases[] = {
        {5, 0x00000000u},
        {7, 0x00000000u},
        // Half the alpha as a fraction of 128 on every byte: 255 * 64 / 128 = 127, alpha 64.
        {128, 0x407F7F7Fu},
        {250, 0xFAFFFFFFu},
    };
    for (const Case& c : cases) {
        CFrame frame;
        frame.Initialize(4, 4, 32);
        // The corners are given backwards and must be put in order first. The area is then x and y
        // from 1 up to but not including 3, which is why (2, 2) is filled and (3, 3) is not.
        const CRect reversed(3, 3, 1, 1);
        frame.FillBox(&reversed, CColor(255, 255, 255, c.alpha));
        EXPECT_EQ(frame.PPoint(1, 1), c.expected) << c.alpha;
        EXPECT_EQ(frame.PPoint(2, 2), c.expected) << c.alpha;
        EXPECT_EQ(frame.PPoint(3, 3), 0u);
        EXPECT_EQ(frame.PPoint(0, 1), 0u);
    }
}

TEST(Frame, FillBoxOn16BitsStoresOrBlends)
{
    CFrame frame;
    frame.Initialize(4, 2, 16);
    // The box reaches past the frame on all four sides, so the fill has to clip it before writing.
    const CRect all(-10, -10, 10, 10);
    frame.FillBox(&all, CColor(255, 255, 255, 255));
    EXPECT_EQ(frame.PPoint(3, 1), 0xFFFFu);
    frame.FillBox(&all, CColor(0, 0, 0, 128));
    // The expected value comes from the blend routine itself, with the destination pixel first,
    // then the source and the alpha. This ties FillBox to that routine's rounding; the next check
    // makes sure the blend changed something.
    EXPECT_EQ(frame.PPoint(0, 0), CGetPixelWithAlpha16To16::GetBlendPixel(0xFFFF, 0, 128));
    EXPECT_NE(frame.PPoint(0, 0), 0xFFFFu);
}

TEST(Frame, FillsAndErasesCoverTheirArea)
{
    CFrame frame;
    frame.Initialize(3, 2, 24);
    // The colour has alpha 0, yet the pixels are written: a fill at 24 bits ignores the alpha,
    // unlike FillBox at 32 bits.
    frame.Fill(CColor(1, 2, 3, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(frame.PPoint(x, y), 0x010203u);
    // Clipped to the frame, this box leaves the single pixel (0, 0), so the neighbour at (1, 0)
    // must keep its colour.
    const CRect corner(-1, -1, 1, 1);
    frame.Erase(&corner);
    EXPECT_EQ(frame.PPoint(0, 0), 0u);
    EXPECT_EQ(frame.PPoint(1, 0), 0x010203u);
    // Fill8 sets bytes, not pixels, so a 24-bit pixel ends up with the value repeated three times.
    frame.Fill8(0xAB);
    EXPECT_EQ(frame.PPoint(2, 1), 0xABABABu);
    frame.Erase();
    EXPECT_FALSE(frame.HasBitsSet());

    CFrame odd;
    // Three 16-bit pixels take 6 bytes, which is not a multiple of four, so a fill that works in
    // 32-bit steps must still reach the last pixel.
    odd.Initialize(3, 1, 16);
    odd.Fill(CColor(255, 0, 0, 255));
    EXPECT_EQ(odd.PPoint(2, 0), 0xF800u);

    // Every row of every depth, the last pixel of the last row included.
    for (unsigned int depth : {8u, 16u, 24u, 32u}) {
        SCOPED_TRACE(depth);
        CFrame tall;
        tall.Initialize(5, 4, depth);
        // A known pattern is laid down first, so that a pixel missed by Fill stands out. White
        // must differ from that pattern at each depth or the loop below would prove nothing.
        tall.Fill8(0x5A);
        const uint32_t before = tall.PPoint(4, 3);
        tall.Fill(CColor(255, 255, 255, 255));
        const uint32_t white = tall.PPoint(0, 0);
        EXPECT_NE(white, before);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(tall.PPoint(x, y), white) << x << "," << y;
    }
}

// Applies an unchanged remap and then a halving one to a two-pixel box, and compares the pixels
// inside with the one beside it. The identity pass comes first because the halving pass changes
// the pixels.
TEST(Frame, TransBoxScalesByTheRemapOfMiddleGrey)
{
    CGamePaletteGuard palette;
    CPalette identity;
    identity.Allocate(PaletteOperation_Remap);
    CPalette half;
    half.Allocate(PaletteOperation_Remap);
    for (unsigned int i = 0; i < 256; ++i)
        half.GetData()[i] = uint8_t(i / 2);
    // The box covers x = 0 and 1 of a three-pixel row; pixel 2 is the control that must keep its
    // value.
    const CRect box(0, 0, 2, 1);

    for (unsigned int depth : {8u, 16u, 24u, 32u}) {
        SCOPED_TRACE(depth);
        CFrame frame;
        frame.Initialize(3, 1, depth);
        frame.Fill8(200);
        const uint32_t before = frame.PPoint(0, 0);
        frame.TransBox(&box, &identity);
        EXPECT_EQ(frame.PPoint(0, 0), before);
        frame.TransBox(&box, &half);
        EXPECT_EQ(frame.PPoint(2, 0), before);
        // The bytes start at 200. Halving gives 100 at 8 bits and 0x64 in each byte at 24 bits, 16
        // bits goes through the alpha blend, and 32-bit pixels are left as they were.
        switch (depth) {
        case 8:
            EXPECT_EQ(frame.PPoint(0, 0), 100u);
            break;
        case 16:
            // Half brightness: black at alpha (1 - 0.5) * 255 = 127.
            EXPECT_EQ(frame.PPoint(1, 0), CGetPixelWithAlpha16To16::GetBlendPixel(uint16_t(before), 0, 127));
            break;
        case 24:
            EXPECT_EQ(frame.PPoint(1, 0), 0x646464u);
            break;
        default:
            EXPECT_EQ(frame.PPoint(0, 0), before);
            break;
        }
    }
}

// Builds up a frame pixel by pixel to find the alpha limits of the queries. They differ: the
// bounding box counts alpha 8 but not 7, while the mean leaves out 8 as well.
TEST(Frame, QueriesOfSetPixels)
{
    CFrame frame;
    frame.Initialize(6, 5, 32);
    CRect rect(1, 1, 1, 1);
    // The rectangle goes in as (1, 1, 1, 1), so the zeros afterwards show that an empty frame
    // overwrites it rather than leaving it alone.
    frame.GetNot0Rect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 0, 0));
    EXPECT_FALSE(frame.HasBitsSet());
    // With no pixel to average the answer is opaque black, so the empty case must not reach a
    // division by the count.
    EXPECT_EQ(frame.GetAverageColor(), 0xFF000000u);

    frame.SetUpperLeftOffset(-3, -3);
    frame.PSet(-2, -1, CColor(10, 20, 30, 7));  // buffer (1, 2): alpha 7 does not count
    frame.GetNot0Rect(&rect);
    EXPECT_EQ(rect, CRect(0, 0, 0, 0));
    frame.PSet(1, 0, CColor(40, 50, 60, 8));  // buffer (4, 3)
    frame.PSet(-1, -2, CColor(20, 30, 40, 255));  // buffer (2, 1)
    frame.GetNot0Rect(&rect);
    // The result is in buffer coordinates with right and bottom exclusive: pixels (2, 1) and (4,
    // 3) give 2, 1 to 5, 4. The faint pixel at (1, 2) would have moved the left edge to 1.
    EXPECT_EQ(rect, CRect(2, 1, 5, 4));
    EXPECT_TRUE(frame.HasBitsSet());
    // Only alpha above 20 takes part in the mean.
    EXPECT_EQ(frame.GetAverageColor(), 0xFF141E28u);
    EXPECT_TRUE(frame.Touching(-1, -2));
    EXPECT_TRUE(frame.Touching(1, 0));
    // Frame (2, 1) is buffer (5, 4), the last pixel of the frame. The answer is therefore false
    // because of alpha 5, not because the point lies outside.
    frame.PSet(2, 1, CColor(255, 255, 255, 5));
    EXPECT_FALSE(frame.Touching(2, 1));

    // Without alpha, colour 0 is what counts as empty.
    CFrame plain;
    plain.Initialize(2, 2, 16);
    plain.PSet(1, 0, CColor(255, 0, 0, 255));
    EXPECT_TRUE(plain.Touching(1, 0));
    EXPECT_FALSE(plain.Touching(0, 0));
    EXPECT_FALSE(plain.Touching(5, 0));
}

namespace {

// A run-length stream: its total size (itself included) followed by the runs.
std::vector<unsigned char> Stream(const std::vector<unsigned char>& runs)
{
    // The first four bytes hold the total size in the machine's byte order. In the runs used
    // below, 0x80 plus a count skips pixels, 0x40 plus a count copies that many pixels, and a bare
    // count repeats the one pixel that follows.
    std::vector<unsigned char> s(4 + runs.size(), 0);
    std::copy(runs.begin(), runs.end(), s.begin() + 4);
    const uint32_t size = uint32_t(s.size());
    std::memcpy(s.data(), &size, 4);
    return s;
}

unsigned char* Copy(const std::vector<unsigned char>& bytes)
{
    // The caller owns the returned array. It comes from new[] so that a frame can take it as one
    // of its buffers.
    unsigned char* p = new unsigned char[bytes.size()];
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

// A one-row compressed frame of the depth and kind, its streams given (empty: none).
void MakeCompressed(CFrame* frame, unsigned int width, unsigned int depth, uint32_t kind,
                    const std::vector<std::vector<unsigned char>>& streams)
{
    // The old pixels go first, before the size and depth that describe them are changed. The
    // streams are then attached in the order main, 80, 60, 40, 20.
    frame->DeallocateBits();
    frame->SetSize(width, 1);
    frame->SetDepthFlags(depth);
    // The kind is added to the existing flags because SetFlags is given the whole set; passing the
    // kind alone would lose the depth just set.
    frame->SetFlags(frame->GetFlags() | kind);
    for (size_t i = 0; i < streams.size() && i < 5; ++i) {
        if (streams[i].empty())
            continue;
        unsigned char* buffer = Copy(Stream(streams[i]));
        uint32_t* table = CFrame::GetSLOffset(0, 1);
        // Row offsets of a compressed frame count bytes from the start of the stream, so the first
        // row begins at 4, just after the size field.
        table[0] = 4;
        switch (i) {
        case 0:
            frame->SetBuffer(buffer);
            frame->SetYTable(table);
            break;
        case 1:
            frame->SetBuffer80(buffer);
            frame->SetYTable80(table);
            break;
        case 2:
            frame->SetBuffer60(buffer);
            frame->SetYTable60(table);
            break;
        case 3:
            frame->SetBuffer40(buffer);
            frame->SetYTable40(table);
            break;
        default:
            frame->SetBuffer20(buffer);
            frame->SetYTable20(table);
            break;
        }
    }
}

}  // namespace

TEST(Frame, ReadsRunLengthRowsWithATranslucencyStream)
{
    CFrame frame;
    // 16 bits, width 5: opaque pixels 1 and 2; pixel 3 translucent (alpha 100); 0 and 4 empty.
    MakeCompressed(&frame, 5, 16, CFrame::kCompressedAlpha,
                   {{0x81, 0x42, 0x00, 0xF8, 0x1F, 0x00, 0x82},
                    {0x83, 0x01, 0xE0, 0x07, 0x81},
                    {100}});
    // The main stream skips 1 pixel, copies 0xF800 and 0x001F, and skips 2. The second skips 3,
    // gives one pixel 0x07E0 and skips 1. The third holds one alpha byte for that pixel. Values
    // are stored low byte first, so E0 07 is 0x07E0.
    const uint32_t raw[] = {0, 0xF800, 0x001F, 0x07E0, 0};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(frame.PPoint(x, 0), raw[x]) << x;
    const bool touching[] = {false, true, true, true, false};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(frame.Touching(x, 0), touching[x]) << x;

    CColor color;
    EXPECT_TRUE(frame.PPoint(1, 0, &color));
    EXPECT_EQ(color.GetColor32(), 0xFFFF0000u);
    // The colour comes from the second stream and the alpha from the third: 100 is 0x64, in front
    // of full green.
    EXPECT_TRUE(frame.PPoint(3, 0, &color));
    EXPECT_EQ(color.GetColor32(), 0x6400FF00u);
    // An empty pixel inside the frame still returns true, with a colour of 0; false is kept for
    // points outside the frame.
    EXPECT_TRUE(frame.PPoint(0, 0, &color));
    EXPECT_EQ(color.GetColor32(), 0u);

    // Plain-row drawing is refused: it would write run data as pixels.
    const std::vector<unsigned char> before(frame.GetBuffer(), frame.GetBuffer() + 11);
    frame.Fill(CColor(255, 255, 255, 255));
    frame.Erase();
    frame.PSet(0, 0, CColor(255, 255, 255, 255));
    // The 11 bytes are the whole main stream: 4 for its size and 7 for its runs.
    EXPECT_EQ(std::vector<unsigned char>(frame.GetBuffer(), frame.GetBuffer() + 11), before);
}

TEST(Frame, ReadsFiveLevelRuns)
{
    // With five levels a pixel may come from any of several buffers, so a reader must go on to the
    // next one where the main stream skips. Here main covers pixel 0, buffer 80 repeats 9 over
    // pixels 1 and 2, and pixel 3 is skipped in both.
    CFrame frame;
    // Main: pixel 0 is 5; buffer 80: pixels 1 and 2 are 9.
    MakeCompressed(&frame, 4, 8, CFrame::kCompressed5Level, {{0x41, 5, 0x83}, {0x81, 0x02, 9, 0x81}});
    const uint32_t raw[] = {5, 9, 9, 0};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(frame.PPoint(x, 0), raw[x]) << x;
        EXPECT_EQ(frame.Touching(x, 0), raw[x] != 0) << x;
    }
}

TEST(Frame, DamagedRunsReadAsEmpty)
{
    // In the first two cases the runs are sound and would give pixel 0 the value 5, so reading 0
    // shows that the row offset was rejected. In the other two the offset is good, but 0x7F
    // announces 63 pixels and 0x05 one pixel value, with no bytes left for them.
    struct Case {
        const char* what;
        std::vector<unsigned char> runs;
        uint32_t rowStart;
    } cases[] = {
        {"row offset past the stream", {0x41, 5, 0x83}, 400},
        {"row offset inside the size field", {0x41, 5, 0x83}, 2},
        {"copy run longer than the stream", {0x81, 0x7F}, 4},
        {"fill run without its pixel", {0x81, 0x05}, 4},
    };
    for (const Case& c : cases) {
        CFrame frame;
        MakeCompressed(&frame, 8, 8, CFrame::kCompressed5Level, {c.runs});
        // Replaces the offset 4 that MakeCompressed stored; reading must check it against the
        // stream size before following it.
        frame.GetYTable()[0] = c.rowStart;
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(frame.PPoint(x, 0), 0u) << c.what << " " << x;
            EXPECT_FALSE(frame.Touching(x, 0)) << c.what << " " << x;
        }
    }
}

TEST(Frame, BlitsBetweenDepthsThroughTheModes)
{
    // 24 to 32 with "Normal": blue, green, red and alpha 255.
    CFrame source24;
    source24.Initialize(2, 2, 24);
    FillRaw(&source24, {0x010203, 0x040506, 0x070809, 0});
    CFrame dest32;
    dest32.Initialize(4, 4, 32);
    // Naming the base class selects the form that takes a position; the form with two rectangles
    // is used in the next test.
    EXPECT_TRUE(dest32.CFrameInterface::Blit(&source24, 1, 1, &BlitNormal));
    EXPECT_EQ(dest32.PPoint(1, 1), 0xFF010203u);
    EXPECT_EQ(dest32.PPoint(2, 1), 0xFF040506u);
    // The source pixel is 0 and still arrives as opaque black: this mode treats no colour as
    // transparent.
    EXPECT_EQ(dest32.PPoint(2, 2), 0xFF000000u);
    EXPECT_EQ(dest32.PPoint(0, 0), 0u);

    // 16 to 16 with "Transparent Mask": colour 0 leaves the destination.
    CFrame source16;
    source16.Initialize(2, 1, 16);
    FillRaw(&source16, {0, 0x1234});
    CFrame dest16;
    dest16.Initialize(2, 1, 16);
    // The destination is filled beforehand so that a skipped pixel can be told from one
    // overwritten with 0.
    FillRaw(&dest16, {0x5555, 0x5555});
    EXPECT_TRUE(dest16.CFrameInterface::Blit(&source16, 0, 0, &BlitTrans));
    EXPECT_EQ(dest16.PPoint(0, 0), 0x5555u);
    EXPECT_EQ(dest16.PPoint(1, 0), 0x1234u);

    // 32 to 32 with "Transparent Mask": alpha 0 leaves, alpha 255 copies.
    CFrame source32;
    source32.Initialize(2, 1, 32);
    // The first pixel is white with alpha 0, which shows that at 32 bits the alpha decides what is
    // transparent, not a colour of 0.
    FillRaw(&source32, {0x00FFFFFF, 0xFF102030});
    CFrame target32;
    target32.Initialize(2, 1, 32);
    FillRaw(&target32, {0xFF0A0B0C, 0xFF0A0B0C});
    EXPECT_TRUE(target32.CFrameInterface::Blit(&source32, 0, 0, &BlitTrans));
    EXPECT_EQ(target32.PPoint(0, 0), 0xFF0A0B0Cu);
    EXPECT_EQ(target32.PPoint(1, 0), 0xFF102030u);
}

// Each source pixel carries its own x in red and y in green, so a destination pixel tells which
// source pixel reached it: 0xFF030100 came from (3, 1).
TEST(Frame, BlitPlacesTheHotSpotAndClipsTheSourceWithTheDestination)
{
    CFrame source;
    source.Initialize(4, 4, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            source.PSet(x, y, CColor(unsigned(x), unsigned(y), 0, 255));
    // Set after the pixels are written, because PSet would otherwise shift the coordinates by the
    // hot spot.
    source.SetUpperLeftOffset(-2, -2);

    CFrame dest;
    dest.Initialize(10, 10, 32);
    EXPECT_TRUE(dest.CFrameInterface::Blit(&source, 5, 5, &BlitNormal));
    // Source pixel (2, 2) (its hot spot) lands on (5, 5).
    EXPECT_EQ(dest.PPoint(5, 5), 0xFF020200u);
    // The offset of -2 puts source pixel (0, 0) at 5 - 2 = 3, so the 4 by 4 image covers 3 to 6 in
    // both directions.
    EXPECT_EQ(dest.PPoint(3, 3), 0xFF000000u);
    EXPECT_EQ(dest.PPoint(6, 6), 0xFF030300u);

    // Partly outside: the source shrinks by the same amounts.
    CFrame edge;
    edge.Initialize(10, 10, 32);
    CRect sourceRect(-2, -2, 2, 2);
    CRect destRect(-1, 8, 3, 12);
    // Both rectangles are changed by the call. One column on the left and two rows at the bottom
    // fall outside, so the source becomes (-1, -2, 2, 0); adding the hot spot's 2 gives buffer
    // coordinates (1, 0, 4, 2).
    EXPECT_TRUE(edge.Blit(&source, &sourceRect, &destRect, &BlitNormal));
    EXPECT_EQ(sourceRect, CRect(1, 0, 4, 2));
    EXPECT_EQ(destRect, CRect(0, 8, 3, 10));
    EXPECT_EQ(edge.PPoint(0, 8), 0xFF010000u);
    EXPECT_EQ(edge.PPoint(2, 9), 0xFF030100u);

    // Wholly outside, or into a frame without pixels: false.
    CRect s2(-2, -2, 2, 2), d2(20, 20, 24, 24);
    // These are new rectangles because the call above has already rewritten the earlier pair.
    EXPECT_FALSE(edge.Blit(&source, &s2, &d2, &BlitNormal));
    CFrame empty;
    EXPECT_FALSE(empty.CFrameInterface::Blit(&source, 0, 0, &BlitNormal));
}

TEST(Frame, BlitIntoACompressedFrameIsFatal)
{
    CFrame source;
    source.Initialize(2, 2, 8);
    CFrame target;
    // Source and target are both 8 bits deep, so a depth mismatch cannot be the cause of the
    // error. The single run 0x84 skips all four pixels.
    MakeCompressed(&target, 4, 8, CFrame::kCompressed5Level, {{0x84}});
    // The blit ends the program, so it runs inside CatchFatal, which hands back the exit status
    // and the text that was printed.
    const FatalResult result = CatchFatal([&] {
        CRect s(0, 0, 1, 1), d(0, 0, 1, 1);
        target.BlitFast(&source, &s, &d, &BlitNormal);
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, -1);
    EXPECT_NE(result.output.find("Blitting To A Compressed Frame Error"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("The game is trying to Blit to a compressed frame."), std::string::npos);
}

TEST(Frame, CopiesOfPartsTakeAlphaPlaneAndPalette)
{
    CFrame source;
    source.Initialize(4, 3, 16);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.PSet(x, y, CColor(unsigned(x * 60), unsigned(y * 60), 0, 255));
    // Here buffer 80 is a plain alpha plane with one byte per pixel, 4 * 3 = 12, with no size
    // field or runs as in a compressed frame.
    unsigned char* alpha = new unsigned char[12];
    for (int i = 0; i < 12; ++i)
        alpha[i] = uint8_t(i * 10);
    source.SetBuffer80(alpha);
    CPalette colours;
    colours.Allocate(PaletteOperation_Palette);
    colours.SetColorIndex(3, 1, 2, 3);
    source.SetPalette(&colours);
    source.SetUpperLeftOffset(-1, -1);

    // Frame coordinates (0, 0) to (3, 2) of the source, cut at its right edge.
    CFrame part;
    const CRect rect(0, 0, 4, 2);
    // With the hot spot at (1, 1) the rectangle means buffer columns 1 to 4 and rows 1 to 2. The
    // source ends at column 3, so the part keeps its full width of 4 and its last column is 0.
    part.Initialize(&source, &rect);
    EXPECT_EQ(part.GetWidth(), 4u);
    EXPECT_EQ(part.GetHeight(), 2u);
    // A part does not take over the hot spot of its source; the copy of the whole frame below
    // does.
    EXPECT_EQ(part.GetUpperLeftOffsetX(), 0);
    EXPECT_EQ(part.PPoint(0, 0), source.PPoint(0, 0));
    EXPECT_EQ(part.PPoint(2, 1), source.PPoint(2, 1));
    EXPECT_EQ(part.PPoint(3, 0), 0u);
    ASSERT_NE(part.GetBuffer80(), nullptr);
    EXPECT_EQ(part.GetBuffer80()[0], 50);  // source buffer (1, 1)
    // Source index 2 * 4 + 3 = 11 holds 110. In the part the same pixel is at row 1, column 2, so
    // the alpha plane must be cut with the part's own width.
    EXPECT_EQ(part.GetBuffer80()[4 + 2], 110);  // source buffer (3, 2)
    ASSERT_NE(part.GetPaletteIfAllocated(), nullptr);
    unsigned int r, g, b;
    part.GetPaletteIfAllocated()->GetRGB(3, &r, &g, &b);
    EXPECT_EQ(r + g + b, 6u);

    CFrame whole;
    whole.Initialize(&source);
    EXPECT_EQ(whole.GetUpperLeftOffsetX(), -1);
    EXPECT_EQ(whole.GetUpperLeftOffsetY(), -1);
    EXPECT_EQ(whole.PPoint(2, 1), source.PPoint(2, 1));
    EXPECT_EQ(whole.PPoint(-1, -1), source.PPoint(-1, -1));
}

// A copy of a part starts from nothing: whether its buffer is new or kept from before (same
// size and depth, junk in it), and whether the source covers all of it or only some, every
// pixel is the source's where the part overlaps it and 0 elsewhere, at each depth.
TEST(Frame, CopiesOfPartsHoldTheSourceAndZeroElsewhereWhateverTheBufferHeldBefore)
{
    for (const unsigned int depth : {8u, 16u, 24u, 32u}) {
        CFrame source;
        source.Initialize(6, 5, depth);
        const unsigned int bytes = depth / 8;
        // The factor 7 is odd, so the 120 bytes or fewer are all different and a pixel copied from
        // the wrong place cannot match by chance.
        for (unsigned int i = 0; i < 6 * 5 * bytes; ++i)
            source.GetBuffer()[i] = uint8_t(i * 7 + 1);
        source.SetUpperLeftOffset(-1, -2);
        // With offsets 1 and 2 the first part runs one row past the bottom. The second misses one
        // column on the left and two rows below. The third overlaps the source in just two pixels,
        // (4, 4) and (5, 4).
        const CRect rects[] = {CRect(0, 1, 4, 4), CRect(-2, 0, 3, 5), CRect(3, 2, 8, 7)};
        for (const CRect& rect : rects) {
            for (const bool kept : {false, true}) {
                SCOPED_TRACE(::testing::Message() << depth << " bits, part " << rect.left << "," << rect.top
                                                  << (kept ? ", buffer kept" : ""));
                CFrame part;
                if (kept) {
                    // Same size and depth as the coming copy, so the allocation is kept and the
                    // 0xA5 bytes are still there when it starts. Without explicit clearing they
                    // would show outside the overlap.
                    part.Initialize(unsigned(rect.GetWidth()), unsigned(rect.GetHeight()), depth);
                    std::memset(part.GetBuffer(), 0xA5, size_t(rect.GetWidth()) * rect.GetHeight() * bytes);
                }
                part.Initialize(&source, &rect);
                // Stops here if the depth is wrong, since the loops below index the part's buffer
                // with this byte count.
                ASSERT_EQ(part.GetBitDepth(), depth);
                for (int y = 0; y < rect.GetHeight(); ++y)
                    for (int x = 0; x < rect.GetWidth(); ++x) {
                        // Frame coordinates of the source; buffer ones are 1 and 2 further.
                        const int sx = rect.left + x + 1, sy = rect.top + y + 2;
                        const bool inside = sx >= 0 && sx < 6 && sy >= 0 && sy < 5;
                        for (unsigned int b = 0; b < bytes; ++b) {
                            const unsigned char expected =
                                inside ? source.GetBuffer()[(size_t(sy) * 6 + size_t(sx)) * bytes + b] : 0;
                            ASSERT_EQ(part.GetBuffer()[(size_t(y) * size_t(rect.GetWidth()) + size_t(x)) * bytes + b],
                                      expected)
                                << x << "," << y;
                        }
                    }
            }
        }
    }
}

// Every load ends in CompactMemory: a buffer that is exactly as large as its pixels already
// stays where it is, one that is larger (a depth change in place) or of unknown size moves into
// one of its exact size, once; the pixels stay as they were either way.
TEST(Frame, CompactMemoryMovesOnlyBuffersOfAnotherSize)
{
    // The largest entry, i = 23, gives 0xE6FE14, which stays below the alpha byte, so all 24
    // pixels are opaque.
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 6 * 4; ++i)
        pixels.push_back(0xFF000000u | i * 0x0A0B0Cu);
    auto filled = [&](CFrame* frame) {
        frame->Initialize(6, 4, 32);
        FillRaw(frame, pixels);
    };
    auto rawPixels = [](const CFrame& frame) {
        std::vector<uint32_t> raw;
        for (unsigned int y = 0; y < frame.GetHeight(); ++y)
            for (unsigned int x = 0; x < frame.GetWidth(); ++x)
                raw.push_back(RawAt(frame, x, y));
        return raw;
    };

    // Allocated by the frame: the final step of a load at 32 bits (depth and run-length steps
    // that leave 32-bit pixels as they are) moves nothing.
    CFrame made;
    filled(&made);
    // Comparing addresses before and after is how the test sees whether a buffer moved; the pixel
    // comparison beside it shows that the contents did not change.
    const unsigned char* before = made.GetBuffer();
    ASSERT_TRUE(CFrameStorage::FilterCompressedFrame(&made, true, true, 32));
    EXPECT_EQ(made.GetBuffer(), before);
    EXPECT_EQ(rawPixels(made), pixels);

    // Converted to 16 bits in place: half the buffer is left over, so it moves, once.
    CFrame converted;
    filled(&converted);
    CFilterChangeBitDepth toSixteen(false, 16);
    ASSERT_TRUE(toSixteen.ProcessFrame(&converted, nullptr));
    // Taken after the conversion, because the 16-bit values are what compacting must keep. The
    // pixels now need 48 of the 96 bytes allocated.
    const std::vector<uint32_t> sixteen = rawPixels(converted);
    before = converted.GetBuffer();
    converted.CompactMemory();
    EXPECT_NE(converted.GetBuffer(), before);
    EXPECT_EQ(rawPixels(converted), sixteen);
    // The new buffer has exactly the size needed, so a second call has to leave it in place.
    before = converted.GetBuffer();
    converted.CompactMemory();
    EXPECT_EQ(converted.GetBuffer(), before);

    // Handed over without its size: it moves once.
    CFrame handed;
    filled(&handed);
    unsigned char* pixelsOnly = new unsigned char[6 * 4 * 4];
    std::memcpy(pixelsOnly, handed.GetBuffer(), 6 * 4 * 4);
    // The pixels are copied out before this delete. The frame holds a dangling pointer until
    // SetBuffer on the next line, so nothing may touch it in between.
    delete[] handed.GetBuffer();
    handed.SetBuffer(pixelsOnly);
    handed.CompactMemory();
    EXPECT_NE(handed.GetBuffer(), pixelsOnly);
    EXPECT_EQ(rawPixels(handed), pixels);
    before = handed.GetBuffer();
    handed.CompactMemory();
    EXPECT_EQ(handed.GetBuffer(), before);

    // Decoded from a JPEG (a lossy cache body): the decoder's buffer is exactly its pixels.
    CFile jpeg;
    ASSERT_TRUE(jpeg.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ));
    ASSERT_TRUE(CJPEGFileIO::SaveJPEGToOpenFile(&made, &jpeg, 90));
    const auto* bytes = static_cast<CMemFileBuf*>(jpeg.GetFileBuf());
    CFrame decoded;
    ASSERT_TRUE(CJPEGFileIO::LoadJPEGFromMemory(&decoded, bytes->GetData(), size_t(jpeg.GetLength()), 32));
    // Compared with itself before and after compacting, not with the original pixels, because JPEG
    // does not give those back exactly.
    const std::vector<uint32_t> decodedPixels = rawPixels(decoded);
    before = decoded.GetBuffer();
    decoded.CompactMemory();
    EXPECT_EQ(decoded.GetBuffer(), before);
    EXPECT_EQ(rawPixels(decoded), decodedPixels);
}

TEST(Frame, MovingTheHotSpotDropsDerivedDataButKeepsThePalette)
{
    CFrame frame;
    frame.Initialize(8, 8, 32);
    frame.AllocatePalette()->Allocate(PaletteOperation_Remap);
    CMipMapFrameProperty* first = CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
    ASSERT_NE(first, nullptr);
    // The second request returns the same object, so the property is kept with the frame and not
    // built for each call.
    EXPECT_EQ(CMipMapFrameProperty::GetMipMapFrameProperty(&frame), first);

    frame.AddToUpperLeftOffset(2, 3);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), 2);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), 3);
    // Asked through IsOn because GetMipMapFrameProperty would build the data again and hide that
    // it had been dropped. After the move the pointer in first must no longer be used.
    EXPECT_FALSE(CMipMapFrameProperty::GetDynamicProperty()->IsOn(&frame));
    ASSERT_NE(frame.GetPaletteIfAllocated(), nullptr);
    EXPECT_EQ(frame.GetPaletteIfAllocated()->GetOperation(), PaletteOperation_Remap);
    CMipMapFrameProperty* second = CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
    ASSERT_NE(second, nullptr);
    // The rebuilt level 1 is half size, so its hot spot follows the new offset: 2 / 2 = 1.
    EXPECT_EQ(second->GetLevel(1)->GetUpperLeftOffsetX(), 1);

    frame.DeallocatePalette();
    EXPECT_EQ(frame.GetPaletteIfAllocated(), nullptr);
}

TEST(Frame, ClassWideAnswers)
{
    // These settings are shared by all frames, so they are saved here and put back at the end. The
    // checks in between are EXPECT and not ASSERT, as a failing ASSERT would return before the
    // restore.
    const bool compression = CFrame::GetDoCompression();
    const unsigned int depth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(0);
    EXPECT_EQ(CFrame::GetDefaultGraphicBitDepth(), 8u);
    CFrame::SetDoCompression(true);
    EXPECT_STREQ(CFrame::GetNativeDataFileMask(), "FRAME");
    CFrame::SetDoCompression(false);
    // With compression off the mask follows the depth, 0 counting as 8. A depth of 12 has no mask
    // and gives a null pointer, which is why it is compared separately.
    struct Case {
        unsigned int depth;
        const char* mask;
    } cases[] = {{0, "frm"}, {8, "frm"}, {16, "frm16"}, {24, "frm24"}, {32, "frm32"}, {12, nullptr}};
    for (const Case& c : cases) {
        CFrame::SetDefaultGraphicBitDepth(c.depth);
        if (c.mask)
            EXPECT_STREQ(CFrame::GetNativeDataFileMask(), c.mask);
        else
            EXPECT_EQ(CFrame::GetNativeDataFileMask(), nullptr);
    }
    CFrame::SetDoCompression(compression);
    // A stored 0 reads back as 8, so the two cannot be told apart when saving; 0 is put back for
    // both and the getter answers 8 either way.
    CFrame::SetDefaultGraphicBitDepth(depth == 8 ? 0 : depth);

    CFrame frame;
    EXPECT_TRUE(frame.ShouldCreateMipmapWhenGeneratingNativeVersion());
    EXPECT_STREQ(frame.GetClassInfo()->GetClassName(), "CFrame");
    frame.Initialize(10, 10, 16);
    // The pixels add 10 * 10 * 2 = 200 bytes to the size reported by the base class, which is
    // called by name to get past the frame's own version.
    EXPECT_EQ(frame.GetMemorySize(), frame.CObject::GetMemorySize() + 200u);
}
