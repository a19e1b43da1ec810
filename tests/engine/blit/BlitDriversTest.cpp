// The run-length decoders, the strip tables and the exact values of the blend rules; damaged
// compressed frames and missing 8-bit tables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "blit/BlitColorBlend.h"
#include "blit/BlitNormal.h"
#include "BlitTablesScope.h"
#include "BlitTestFrame.h"
#include "blit/BlitTrans.h"

namespace {

// The fixture behind the TEST_F cases. A fresh object is built for each test, so the lookup tables
// are in a known state before the body runs and no test relies on tables left by the one before.
class BlitDrivers : public testing::Test {
protected:
    // Lives as long as the fixture object, so the tables outlast every frame and blit in the test
    // body. The 8-bit tables are not part of this scope; tests that need them open a second one
    // with kFill8BitTables inside the body.
    CBlitTablesScope m_Tables{CBlitTablesScope::kTablesOnly};
};

using CStream = CBlitTestFrame::CStream;

// Stores the stream's whole length in its first four bytes, low byte first, counting those four
// bytes themselves. The stream must already hold at least four bytes, and the call belongs after
// the last change of length, or the word no longer agrees with the buffer. The worked row has 12
// bytes, so with the size word the stream starts 10 00 00 00 in hex.
void PutSize(CStream& s)
{
    const uint32_t n = uint32_t(s.m_Bytes.size());
    for (int i = 0; i < 4; ++i)
        s.m_Bytes[size_t(i)] = uint8_t(n >> (8 * i));
}

// A one-row 16-bit kind-4 frame from hand-written row bytes (after the size word).
std::unique_ptr<CBlitTestFrame> OneRowFrame(unsigned int width, const std::vector<unsigned char>& opaqueRow,
                                            const std::vector<unsigned char>& alphaColorRow = {},
                                            const std::vector<unsigned char>& alphaBytes = {})
{
    // The blank image only serves to get a frame with the right depth, size and kind; the three
    // streams MakeRLEAlpha builds from it are all replaced below.
    std::vector<CBlitTestFrame::CLogicalPixel> none(width);
    std::unique_ptr<CBlitTestFrame> f(CBlitTestFrame::MakeRLEAlpha(16, width, 1, none));
    // Replaces one stream completely. An empty row leaves it with no bytes and no row offsets,
    // which is how a test says that the frame lacks that stream.
    auto set = [](CStream& s, const std::vector<unsigned char>& row) {
        s = CStream();
        if (row.empty())
            return;
        // Four placeholder bytes keep room for the size word, so the row data starts at offset 4,
        // the value put in m_Rows. PutSize fills them in once the row has been appended and the
        // length is final.
        s.m_Bytes = {0, 0, 0, 0};
        s.m_Bytes.insert(s.m_Bytes.end(), row.begin(), row.end());
        s.m_Rows = {4, 4};
        PutSize(s);
    };
    set(f->Stream(0), opaqueRow);
    set(f->Stream(80), alphaColorRow);
    set(f->Stream(60), alphaBytes);
    return f;
}

// Reads a pixel of row 0 as a 16-bit value with the low byte first, whatever the byte order of the
// machine. It suits 16-bit frames; on deeper ones it would return just the first two bytes of the
// pixel.
unsigned short Pixel16(CBlitTestFrame& f, unsigned int x) { return uint16_t(f.PixelAt(x, 0)[0] | f.PixelAt(x, 0)[1] << 8); }

// Each colour has two equal bytes, so the byte order cannot hide in them, and none is 0, because
// the expected lists use 0 for an untouched pixel. kBack differs from all four, so a pixel that
// was skipped can be told from one that was drawn.
const uint16_t kA = 0x1111, kB = 0x2222, kC = 0x3333, kQ = 0x4444, kBack = 0xBEEF;

// Skip 3, copy 3 (a, b, c), fill 5 (q), skip 2: a row of 13 pixels.
std::vector<unsigned char> WorkedRow()
{
    // The top bits of a control byte give the kind of run and the low bits its length: 0x83 skips
    // 3, 0x43 copies 3 pixels that follow as two bytes each, 0x05 fills 5 with the one colour that
    // follows, and 0x82 skips 2. The lengths must add up to the row's width: 3 + 3 + 5 + 2 = 13.
    return {0x83, 0x43, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x05, 0x44, 0x44, 0x82};
}

}  // namespace

// Runs one row through several clip rectangles. Source and destination rectangles have equal
// widths in each case, so a source column c lands at c - source.left + dest.left; b, at column 4,
// lands at 4 - 4 + 10 = 10 in the first case.
TEST_F(BlitDrivers, WorkedRunLengthRowClippedAndWhole)
{
    std::unique_ptr<CBlitTestFrame> src = OneRowFrame(13, WorkedRow());
    struct Case {
        CRect source, dest;
        std::vector<uint16_t> expected;  // destination pixels 0..23 (0 = background)
    } cases[] = {
        // Source columns 4..12 onto 10..18: x starts at 6, the copy loses a, b and c land at
        // 10 and 11, q fills 12 to 16, 17 and 18 stay.
        {CRect(4, 0, 13, 1), CRect(10, 0, 19, 1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kB, kC, kQ, kQ, kQ, kQ, kQ}},
        // The whole row (unclipped decoders).
        {CRect(0, 0, 13, 1), CRect(2, 0, 15, 1), {0, 0, 0, 0, 0, kA, kB, kC, kQ, kQ, kQ, kQ, kQ}},
        // The copy run ends exactly on the left edge: nothing of it is drawn.
        {CRect(6, 0, 13, 1), CRect(0, 0, 7, 1), {kQ, kQ, kQ, kQ, kQ}},
        // The fill run straddles the right edge: cut there, the rest of the row is not drawn.
        {CRect(0, 0, 9, 1), CRect(0, 0, 9, 1), {0, 0, 0, kA, kB, kC, kQ, kQ, kQ}},
        // The copy run straddles both edges.
        {CRect(4, 0, 5, 1), CRect(20, 0, 21, 1), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kB}},
    };
    // The destination is wider than any of the rectangles, and all 24 pixels are compared, so a
    // run that spills over either edge of the clip shows up as a changed background pixel.
    for (const Case& c : cases) {
        CBlitTestFrame dest(16, 24, 1);
        for (unsigned int x = 0; x < 24; ++x) {
            dest.PixelAt(x, 0)[0] = uint8_t(kBack);
            dest.PixelAt(x, 0)[1] = uint8_t(kBack >> 8);
        }
        // The driver takes pointers to non-const rectangles, so it gets copies and the case stays
        // intact for the failure message.
        CRect sr = c.source, dr = c.dest;
        // Drawing takes two steps: the mode picks a driver for this pair of frames, then that
        // driver is called with the rectangles and with the mode once more as its last argument.
        BlitTrans.GetBlitFunction(src.get(), &dest)(src.get(), &sr, &dest, &dr, &BlitTrans);
        for (unsigned int x = 0; x < 24; ++x) {
            // Lists may stop early: an x past the end of the list counts as background, just as a
            // 0 inside it does.
            const uint16_t want = x < c.expected.size() && c.expected[x] ? c.expected[x] : kBack;
            EXPECT_EQ(Pixel16(dest, x), want) << "source " << c.source.left << ".." << c.source.right << " x " << x;
        }
    }
}

// Checks that the alpha stream stays in step with the colour stream when the clip cuts a run.
// Column 3 is cut away, so its alpha 10 must be passed over without being drawn; otherwise b would
// get 10 instead of 20. The copy run uses one alpha byte per pixel, the fill run one byte for all
// five.
TEST_F(BlitDrivers, AlphaBytesFollowTheirRunsThroughTheClip)
{
    // The worked row as the translucent stream, alpha 10, 20, 30 for a, b, c and 40 for the fill;
    // 16 to 32 bits stores the alpha bytes, so every pixel shows which byte it was given.
    std::unique_ptr<CBlitTestFrame> src = OneRowFrame(13, {}, WorkedRow(), {10, 20, 30, 40});
    CBlitTestFrame dest(32, 16, 1);
    CRect sr(4, 0, 13, 1), dr(0, 0, 9, 1);
    BlitTrans.GetBlitFunction(src.get(), &dest)(src.get(), &sr, &dest, &dr, &BlitTrans);
    // Source columns 4 and 5 give 20 and 30, columns 6 to 10 share the fill's 40, and columns 11
    // and 12 lie in the closing skip, so they keep the 0 of the new frame.
    const unsigned char expected[9] = {20, 30, 40, 40, 40, 40, 40, 0, 0};
    for (unsigned int x = 0; x < 9; ++x)
        EXPECT_EQ(dest.PixelAt(x, 0)[3], expected[x]) << x;
}

TEST_F(BlitDrivers, FramesWithOnlyOneOfTheTwoStreamsDrawIt)
{
    // Copy 2 as the only stream of each kind: opaque, or translucent at alpha 128.
    const std::vector<unsigned char> row = {0x42, 0x1F, 0x00, 0x1F, 0x00};
    // OneRowFrame leaves the omitted streams without bytes or row offsets, so the driver has to
    // cope with a missing stream on either side instead of reading its first row.
    std::unique_ptr<CBlitTestFrame> opaqueOnly = OneRowFrame(2, row);
    std::unique_ptr<CBlitTestFrame> alphaOnly = OneRowFrame(2, {}, row, {128, 128});
    for (CBlitTestFrame* src : {opaqueOnly.get(), alphaOnly.get()}) {
        CBlitTestFrame dest(16, 2, 1);
        CRect sr(0, 0, 2, 1), dr = sr;
        BlitTrans.GetBlitFunction(src, &dest)(src, &sr, &dest, &dr, &BlitTrans);
        // Blue 31 over 0: 31 opaque; at alpha 128, a5 = 16: floor(31 * 16 / 32) = 15.
        EXPECT_EQ(Pixel16(dest, 1), src == opaqueOnly.get() ? 0x001F : 0x000F);
    }
}

TEST_F(BlitDrivers, FixedLengthEntriesDrawExactlyTheirOwnLength)
{
    // Every member n of the 26 families ignores the count and draws what the general strip draws
    // for n pixels; entry 0 draws nothing. The general strip sits at every entry from 17 on.
    CBlitTablesScope full(CBlitTablesScope::kFill8BitTables, 7);
    // The strips are called directly here, with no driver in between to choose a level, so the
    // test selects the current row of the alpha table itself.
    CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[150];
    // A fixed seed gives the same bytes on each run, so a failing entry can be reproduced.
    std::mt19937 rng(3);
    // Compares one table's entries 0 to 16 with its general strip. The buffers hold 64 pixels of
    // up to four bytes and 64 alphas, so a member that wrongly obeyed the count of 63 would stay
    // inside them and fail the comparison rather than overrun memory.
    auto run = [&](auto table, unsigned int pixelBytes, auto call) {
        for (unsigned int n = 0; n <= 16; ++n) {
            std::vector<unsigned char> source(64 * 4), alphas(64), dest(64 * 4 + 4);
            for (auto* v : {&source, &alphas, &dest})
                for (unsigned char& b : *v)
                    b = uint8_t(rng());
            // Copied before either strip runs, so both draw over the same random background. The
            // whole buffer is compared afterwards, which also catches bytes written past the n
            // pixels.
            std::vector<unsigned char> expected = dest;
            call(table[20], expected.data(), source.data(), alphas.data(), n);  // the general strip, count n
            call(table[n], dest.data(), source.data(), alphas.data(), 63);      // member n, any count
            ASSERT_EQ(dest, expected) << "entry " << n << " (" << pixelBytes << "-byte pixels)";
        }
    };
    // This and the next three lambdas give the four strip signatures one common shape for run,
    // each dropping the arguments its kind of strip does not take.
    auto copy = [](CopyStripFunction f, unsigned char* d, const unsigned char* s, const unsigned char*, unsigned n) {
        f(d, s, n);
    };
    // A fill takes a colour value instead of a source row, so the first four random source bytes
    // are packed into one, low byte first. Narrower strips get the same full value on both calls,
    // so the comparison holds for them too.
    auto fill = [](FillStripFunction f, unsigned char* d, const unsigned char* s, const unsigned char*, unsigned n) {
        f(d, unsigned(s[0]) | unsigned(s[1]) << 8 | unsigned(s[2]) << 16 | unsigned(s[3]) << 24, n);
    };
    auto copyAlpha = [](CopyAlphaStripFunction f, unsigned char* d, const unsigned char* s, const unsigned char* a,
                        unsigned n) { f(d, s, a, n); };
    // A translucent fill has one alpha for the whole run, hence a[0] where the copy passes the
    // array.
    auto fillAlpha = [](FillAlphaStripFunction f, unsigned char* d, const unsigned char* s, const unsigned char* a,
                        unsigned n) { f(d, unsigned(s[0]) | unsigned(s[1]) << 8 | unsigned(s[2]) << 16, a[0], n); };
    // The 8-bit tables come in five mixes, each with a copy and a fill but no alpha strips, which
    // makes ten families. The 16-bit and 24-bit groups below add eight each, giving the 26. A new
    // table has to be added to these lists to be covered.
    for (const CopyStripFunction* t : {CopyOpaqueStripFuncTable8To8, CopyStripFuncTable8To8Mix80_20,
                                       CopyStripFuncTable8To8Mix60_40, CopyStripFuncTable8To8Mix40_60,
                                       CopyStripFuncTable8To8Mix20_80})
        run(t, 1, copy);
    for (const FillStripFunction* t : {FillOpaqueStripFuncTable8To8, FillStripFuncTable8To8Mix80_20,
                                       FillStripFuncTable8To8Mix60_40, FillStripFuncTable8To8Mix40_60,
                                       FillStripFuncTable8To8Mix20_80})
        run(t, 1, fill);
    for (const CopyStripFunction* t : {CopyOpaqueStripFuncTable16To16, CopyTranslucentOpaqueStripFuncTable16To16})
        run(t, 2, copy);
    for (const FillStripFunction* t : {FillOpaqueStripFuncTable16To16, FillTranslucentOpaqueStripFuncTable16To16})
        run(t, 2, fill);
    for (const CopyAlphaStripFunction* t : {CopyAlphaStripFuncTable16To16, CopyTranslucentAlphaStripFuncTable16To16})
        run(t, 2, copyAlpha);
    for (const FillAlphaStripFunction* t : {FillAlphaStripFuncTable16To16, FillTranslucentAlphaStripFuncTable16To16})
        run(t, 2, fillAlpha);
    for (const CopyStripFunction* t : {CopyOpaqueStripFuncTable24To24, CopyTranslucentOpaqueStripFuncTable24To24})
        run(t, 3, copy);
    for (const FillStripFunction* t : {FillOpaqueStripFuncTable24To24, FillTranslucentOpaqueStripFuncTable24To24})
        run(t, 3, fill);
    for (const CopyAlphaStripFunction* t : {CopyAlphaStripFuncTable24To24, CopyTranslucentAlphaStripFuncTable24To24})
        run(t, 3, copyAlpha);
    for (const FillAlphaStripFunction* t : {FillAlphaStripFuncTable24To24, FillTranslucentAlphaStripFuncTable24To24})
        run(t, 3, fillAlpha);
    // And entry 5 called with 9 draws 5 pixels.
    std::vector<unsigned short> d(16, 0), s(16, 7);
    // Both arrays have 16 elements, so even nine pixels would fit. d[4] is the last pixel entry 5
    // may write and d[5] the first it must leave.
    CopyOpaqueStripFuncTable16To16[5](d.data(), s.data(), 9);
    EXPECT_EQ(d[4], 7);
    EXPECT_EQ(d[5], 0);
}

// Pins the blend arithmetic with the rule classes called directly, so a change in rounding shows
// here apart from any decoding or clipping.
TEST_F(BlitDrivers, BlendRulesGiveTheirExactValues)
{
    // The values fit d plus the floor of (s - d) * a / 32 for red and blue with a = alpha / 8, and
    // / 64 for green with a = alpha / 4. Going down, the floor takes a step more: blue 31 toward 0
    // at alpha 255 is 31 + floor(-961 / 32) = 31 - 31 = 0, while going up it stops at 30.
    struct C565 {
        unsigned short d, s;
        unsigned int alpha;
        unsigned short expected;
    } cases565[] = {
        {0x0000, 0x001F, 255, 0x001E},  // blue 0 toward 31: 30
        {0x0000, 0x07E0, 255, 0x07C0},  // green 0 toward 63: 62
        {0x001F, 0x0000, 255, 0x0000},  // blue 31 toward 0: 0
        {0x0000, 0xFFFF, 3, 0x0000},    // alpha 3: unchanged
        {0xFFFF, 0x0000, 4, 0xFFDF},    // alpha 4: green only (63 toward 0: 62)
        {0xFFFF, 0x0000, 128, 0x7BEF},  // white toward black at 128: 15, 31, 15 (the floor)
    };
    for (const C565& c : cases565)
        EXPECT_EQ(CGetPixelWithAlpha16To16::GetBlendPixel(c.d, c.s, c.alpha), c.expected) << c.alpha;

    // The two rules differ by a rounding term. The 24-bit results fit (s - d) * alpha / 256 cut
    // toward zero: from 255 to 0 at 255 that is -65025 / 256 = -254, leaving 1. The 32 over 24
    // results fit the same with 255 added before the division: -64770 / 256 = -253, leaving 2.
    struct CChannel {
        int d, s, alpha, blend24, blend32Over24;
    } channels[] = {
        {0, 255, 255, 254, 255},
        {255, 0, 255, 1, 2},
        {0, 255, 1, 0, 1},
        {255, 0, 1, 255, 255},
    };
    for (const CChannel& c : channels) {
        EXPECT_EQ(int(CGetPixelWithAlpha24To24::BlendChannel(c.d, c.s, c.alpha)), c.blend24) << c.d << "->" << c.s;
        EXPECT_EQ(int(CGetPixelWithAlpha32To24::BlendChannel(c.d, c.s, c.alpha)), c.blend32Over24)
            << c.d << "->" << c.s;
    }
}

TEST_F(BlitDrivers, ModesGiveTheirExactValues)
{
    // One pixel (or a row of one repeated pixel: 1 for the scalar path, 12 for the grouped
    // path) of a source drawn over a destination.
    struct Case {
        // Pixels are written as they lie in memory: blue, green, red, alpha, or the low byte first
        // for 16 bits. Grey 7 shows the two ways of packing: rounding gives 7 * 31 / 255 = 1 and 7
        // * 63 / 255 = 2, which is 0x0841, while shifting gives 7 >> 3 = 0 and 7 >> 2 = 1, which
        // is 0x0020.
        const char* what;
        CBlitType* mode;
        float opacity;
        unsigned int sd, dd;
        std::vector<unsigned char> source, dest, expected;
    } cases[] = {
        {"Normal 24 to 16 rounds", &BlitNormal, 1.0f, 24, 16, {7, 7, 7}, {0xAA, 0xAA}, {0x41, 0x08}},
        {"Normal 32 to 16 truncates", &BlitNormal, 1.0f, 32, 16, {7, 7, 7, 255}, {0xAA, 0xAA}, {0x20, 0x00}},
        {"Normal 16 to 24 of red", &BlitNormal, 1.0f, 16, 24, {0x00, 0xF8}, {9, 9, 9}, {0, 0, 255}},
        {"Normal 16 to 32 of red", &BlitNormal, 1.0f, 16, 32, {0x00, 0xF8}, {9, 9, 9, 9}, {0, 0, 255, 255}},
        {"Normal 16 to 16 half white over black", &BlitNormal, 0.5f, 16, 16, {0xFF, 0xFF}, {0, 0}, {0xEF, 0x7B}},
        {"Normal 16 to 16 at 0.999", &BlitNormal, 0.999f, 16, 16, {0x1F, 0x00}, {0, 0}, {0x1E, 0x00}},
        {"Normal 32 to 24 opaque ignores alpha", &BlitNormal, 1.0f, 32, 24, {1, 2, 3, 0}, {9, 9, 9}, {1, 2, 3}},
        {"Normal 32 to 24 at 0.999, alpha 128", &BlitNormal, 0.999f, 32, 24, {255, 0, 0, 128}, {0, 255, 0},
         {128, 129, 0}},
        {"Normal 32 to 24 at 0.999, alpha 5", &BlitNormal, 0.999f, 32, 24, {255, 0, 0, 5}, {0, 255, 0}, {0, 255, 0}},
        {"Normal 32 to 32 keeps alpha", &BlitNormal, 0.5f, 32, 32, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 4}},
        {"Trans 32 to 32 at A 250", &BlitTrans, 1.0f, 32, 32, {255, 0, 255, 250}, {0, 255, 0, 255},
         {249, 5, 249, 250}},
        {"Trans 32 to 32 at A 3", &BlitTrans, 1.0f, 32, 32, {255, 255, 255, 3}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"Trans 32 to 32 at A 251 copies alpha", &BlitTrans, 1.0f, 32, 32, {7, 8, 9, 251}, {1, 2, 3, 4},
         {7, 8, 9, 251}},
        {"Trans 32 to 32 at level 128: A' 127", &BlitTrans, 0.5f, 32, 32, {255, 0, 255, 255}, {0, 255, 0, 0},
         {125, 129, 125, 125}},
        {"Trans 32 to 24 at A 253 copies", &BlitTrans, 1.0f, 32, 24, {200, 100, 50, 253}, {0, 0, 0}, {200, 100, 50}},
        {"Trans 32 to 24 at A 252 blends", &BlitTrans, 1.0f, 32, 24, {255, 0, 255, 252}, {0, 255, 0}, {252, 5, 252}},
        {"Trans 32 to 24 at A 0", &BlitTrans, 1.0f, 32, 24, {255, 255, 255, 0}, {1, 2, 3}, {1, 2, 3}},
        {"Trans 32 to 24 at A 1", &BlitTrans, 1.0f, 32, 24, {255, 0, 255, 1}, {0, 255, 0}, {1, 255, 1}},
        {"Trans 32 to 16 black over white", &BlitTrans, 1.0f, 32, 16, {0, 0, 0, 255}, {0xFF, 0xFF}, {0, 0}},
        {"Trans 32 to 16 alpha 0", &BlitTrans, 1.0f, 32, 16, {0, 0, 0, 0}, {0x34, 0x12}, {0x34, 0x12}},
        {"Trans 16 to 16 at 0.5 is opaque", &BlitTrans, 0.5f, 16, 16, {0x34, 0x12}, {9, 9}, {0x34, 0x12}},
        {"Trans 16 to 16 keeps 0 transparent", &BlitTrans, 0.5f, 16, 16, {0, 0}, {9, 9}, {9, 9}},
        {"Trans 16 to 32 draws 0 black", &BlitTrans, 0.5f, 16, 32, {0, 0}, {9, 9, 9, 9}, {0, 0, 0, 255}},
        {"Trans 24 to 24 copies 0", &BlitTrans, 1.0f, 24, 24, {0, 0, 0}, {9, 9, 9}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (unsigned int width : {1u, 12u}) {
            CBlitTestFrame src(c.sd, width, 1), dest(c.dd, width, 1);
            for (unsigned int x = 0; x < width; ++x) {
                // The vector's length decides how much is copied, so each case must list exactly
                // as many bytes as its depth has per pixel.
                std::memcpy(src.PixelAt(x, 0), c.source.data(), c.source.size());
                std::memcpy(dest.PixelAt(x, 0), c.dest.data(), c.dest.size());
            }
            // Set before the driver is asked for, so that both the choice of driver and the
            // drawing see this opacity. The modes are globals shared with the other tests, which
            // is why full opacity is put back straight after the blit.
            c.mode->SetOpacity(c.opacity);
            CRect sr(0, 0, int(width), 1), dr = sr;
            c.mode->GetBlitFunction(&src, &dest)(&src, &sr, &dest, &dr, c.mode);
            c.mode->SetOpacity(1.0f);
            for (unsigned int x = 0; x < width; ++x)
                EXPECT_EQ(std::vector<unsigned char>(dest.PixelAt(x, 0), dest.PixelAt(x, 0) + c.expected.size()),
                          c.expected)
                    << c.what << ", width " << width << ", pixel " << x;
        }
    }
}

// Uses plain TEST because the fixture would already have built the tables, and one half of this
// test needs them absent.
TEST(BlitDriversBeforeStartUp, ThirtyTwoOverSixteenPacksByShiftsUntilTheTablesExist)
{
    // An opaque grey of 2 over white is packed as it stands: the rounding tables give 0, the
    // shifts used before start-up green 1. Alpha 0 leaves the pixel either way.
    for (bool tables : {false, true}) {
        // Ends with each pass of the loop, so the state without tables and the state with them
        // never overlap.
        CBlitTablesScope scope(tables ? CBlitTablesScope::kTablesOnly : CBlitTablesScope::kNoTables);
        CBlitTestFrame src(32, 2, 1), dest(16, 2, 1);
        const unsigned char pixels[8] = {2, 2, 2, 255, 0, 0, 0, 0};
        std::memcpy(src.Pixels(), pixels, 8);
        std::memset(dest.Pixels(), 0xFF, 4);
        // Gives the second pixel the value 0xFF34, different from the white beside it, so the
        // check for alpha 0 cannot pass by reading the wrong pixel.
        dest.PixelAt(1, 0)[0] = 0x34;
        CRect sr(0, 0, 2, 1), dr = sr;
        BlitTrans.GetBlitFunction(&src, &dest)(&src, &sr, &dest, &dr, &BlitTrans);
        EXPECT_EQ(Pixel16(dest, 0), tables ? 0x0000 : 0x0020);
        EXPECT_EQ(Pixel16(dest, 1), 0xFF34);
    }
}

TEST_F(BlitDrivers, ColourBlendsGiveTheirExactValues)
{
    // Both modes take their tint from the global g_BlitTransColorBlend rather than from a member,
    // so it is saved here and put back at the end for whatever runs next.
    CBlitTransBlendMultColor mult;
    CBlitTransBlendAddColor add;
    const Pixel32 saved = g_BlitTransColorBlend;
    // The a in the names fits tint alpha times source alpha over 256: 255 * 8 / 256 = 7 stays
    // below the drawing threshold, and 255 * 9 / 256 = 8 reaches it. That is why the source alphas
    // are one higher than the names say.
    struct Case {
        const char* what;
        CBlitType* mode;
        uint32_t tint;
        Pixel32 source, dest, expected;
    } cases[] = {
        {"white multiply is not an identity", &mult, 0xFFFFFFFF, {255, 255, 255, 255}, {1, 2, 3, 4}, {254, 254, 254, 0}},
        {"a = 7 draws nothing", &mult, 0xFFFFFFFF, {255, 255, 255, 8}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"a = 8 draws", &mult, 0xFFFFFFFF, {255, 255, 255, 9}, {0, 0, 0, 4}, {7, 7, 7, 4}},
        {"tint alpha 0 multiply", &mult, 0x00FFFFFF, {255, 255, 255, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"tint alpha 0 add", &add, 0x00FFFFFF, {255, 255, 255, 255}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"add clamps", &add, 0xFFFFFFFF, {101, 101, 101, 255}, {200, 200, 200, 9}, {255, 255, 255, 9}},
    };
    for (const Case& c : cases) {
        // Must be set before the blit, since the tint is not passed to the driver. The alpha is
        // the top byte of the packed value, so 0x00FFFFFF is a white tint with alpha 0.
        g_BlitTransColorBlend = Pixel32::FromPacked(c.tint);
        CBlitTestFrame src(32, 1, 1), dest(32, 1, 1);
        std::memcpy(src.PixelAt(0, 0), &c.source, 4);
        std::memcpy(dest.PixelAt(0, 0), &c.dest, 4);
        CRect sr(0, 0, 1, 1), dr = sr;
        c.mode->GetBlitFunction(&src, &dest)(&src, &sr, &dest, &dr, c.mode);
        Pixel32 got;
        std::memcpy(&got, dest.PixelAt(0, 0), 4);
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // Neither mode draws into 16 bits.
    CBlitTestFrame src(32, 1, 1), dest16(16, 1, 1);
    // A null driver is a normal answer for a pair of depths that a mode does not support, so
    // callers must test the result before calling it.
    EXPECT_EQ(mult.GetBlitFunction(&src, &dest16), nullptr);
    EXPECT_EQ(add.GetBlitFunction(&src, &dest16), nullptr);
    g_BlitTransColorBlend = saved;
}

// ---- Damaged input and missing tables ----

TEST_F(BlitDrivers, DamagedCompressedFramesDrawNothingOrStopAtTheirEnd)
{
    std::vector<CBlitTestFrame::CLogicalPixel> image(6 * 3);
    // Each row of six gets two opaque and four translucent pixels, so the opaque, colour and alpha
    // streams all hold data in all three rows and each kind of damage hits something in use.
    for (unsigned int i = 0; i < image.size(); ++i)
        image[i] = {0x1234, i % 3 == 0 ? 255u : 100u};
    // With drawsSomething false the target must stay unchanged. When it is true, a change is
    // demanded of the intact frame alone; for the others the point is that decoding ends, and ends
    // within the stream.
    struct Case {
        const char* what;
        void (*damage)(CBlitTestFrame&);
        bool drawsSomething;
    } cases[] = {
        {"intact", [](CBlitTestFrame&) {}, true},
        {"row offset past the end", [](CBlitTestFrame& f) { f.Stream(0).m_Rows[1] = 100000; }, false},
        {"row offset inside the size word", [](CBlitTestFrame& f) { f.Stream(80).m_Rows[2] = 1; }, false},
        {"alpha row offset past the end", [](CBlitTestFrame& f) { f.Stream(60).m_Rows[0] = 0x7FFFFFFF; }, false},
        {"size word below 4", [](CBlitTestFrame& f) { f.Stream(0).m_Bytes[0] = 3; }, false},
        {"colour stream without alpha bytes", [](CBlitTestFrame& f) { f.Stream(60) = CStream(); }, false},
        // Shortened streams: the size word and the buffer end early; decoding stops at the end.
        {"stream cut short",
         [](CBlitTestFrame& f) {
             // Keeps two bytes of row 1 and rewrites the size word to agree. Row 2 used to start
             // beyond the new end, which would be a bad offset like those above, so it is pointed
             // at row 1 and the case tests a row that breaks off midway.
             CStream& s = f.Stream(80);
             s.m_Bytes.resize(s.m_Rows[1] + 2);
             PutSize(s);
             s.m_Rows[2] = s.m_Rows[1];
         },
         true},
        {"rows of empty runs",
         [](CBlitTestFrame& f) {
             // After the size word is written over the first four bytes, eight zero bytes remain,
             // and all three rows start on them. No run moves the column forward, so the end of
             // the stream is what has to stop the decoder.
             CStream& s = f.Stream(0);
             s.m_Bytes.assign(12, 0x00);  // fill runs of 0 pixels, never reaching the row's end
             PutSize(s);
             s.m_Rows = {4, 4, 4};
         },
         true},
        {"rows of empty skips",
         [](CBlitTestFrame& f) {
             // The same trap with skips of length 0: five of them follow the size word, and the
             // rows start one byte apart, so each row meets the end of the stream after a
             // different number of runs.
             CStream& s = f.Stream(0);
             s.m_Bytes.assign(9, 0x80);
             PutSize(s);
             s.m_Rows = {4, 5, 6};
         },
         true},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so the damage of one does not carry over into the next.
        std::unique_ptr<CBlitTestFrame> src(CBlitTestFrame::MakeRLEAlpha(16, 6, 3, image));
        c.damage(*src);
        // The bytes the blit may read are exactly the stream bytes (a shrink-to-fit copy), so
        // the address checker sees any read past a stream's end.
        for (int which : {0, 80, 60})
            src->Stream(which).m_Bytes.shrink_to_fit();
        // Starting at source column 1 leads to the clipped decoders, the full width to the
        // unclipped ones; both must respect the end of the stream.
        for (bool clipped : {false, true}) {
            CBlitTestFrame dest(16, 6, 3);
            std::vector<unsigned char> before(dest.Pixels(), dest.Pixels() + dest.PixelBytes());
            CRect sr(clipped ? 1 : 0, 0, 6, 3), dr(0, 0, clipped ? 5 : 6, 3);
            BlitTrans.GetBlitFunction(src.get(), &dest)(src.get(), &sr, &dest, &dr, &BlitTrans);
            const bool changed = std::memcmp(before.data(), dest.Pixels(), before.size()) != 0;
            // A single bad offset, even in the last row, must leave the whole target untouched.
            // The offsets therefore have to be checked for all rows before the first pixel is
            // drawn, not row by row along the way.
            if (!c.drawsSomething) {
                EXPECT_FALSE(changed) << c.what;
            } else if (std::string(c.what) == "intact") {
                EXPECT_TRUE(changed) << c.what;
            }
        }
    }
}

TEST_F(BlitDrivers, FiveLevelFramesWithBadRowOffsetsDrawNothing)
{
    // The fixture's scope leaves the 8-bit tables out, so this inner one fills them for the 8-bit
    // source.
    CBlitTablesScope full(CBlitTablesScope::kFill8BitTables, 8);
    std::vector<CBlitTestFrame::CLogicalPixel> image(5 * 2);
    // Each row of five pixels runs through levels 0 to 4, so all the bands have a pixel in both
    // rows, and the colour indices start at 1.
    for (unsigned int i = 0; i < image.size(); ++i)
        image[i] = {1 + i, i % 5};
    std::unique_ptr<CBlitTestFrame> src(CBlitTestFrame::MakeRLE5Level(5, 2, image));
    src->Stream(40).m_Rows[1] = 5000;
    CBlitTestFrame dest(16, 5, 2);
    std::vector<unsigned char> before(dest.Pixels(), dest.Pixels() + dest.PixelBytes());
    CRect sr(0, 0, 5, 2), dr = sr;
    BlitTrans.GetBlitFunction(src.get(), &dest)(src.get(), &sr, &dest, &dr, &BlitTrans);
    EXPECT_EQ(std::memcmp(before.data(), dest.Pixels(), before.size()), 0);
    // At an opacity whose bands stop short of the damaged one, the rest is drawn.
    BlitTrans.SetOpacity(0.25f);  // six-level index 4: only the main band, at the faintest level
    BlitTrans.GetBlitFunction(src.get(), &dest)(src.get(), &sr, &dest, &dr, &BlitTrans);
    // Put back before the check, because BlitTrans is shared. The snapshot taken earlier still
    // serves for the second blit, since the first one was expected to leave the target as it was.
    BlitTrans.SetOpacity(1.0f);
    EXPECT_NE(std::memcmp(before.data(), dest.Pixels(), before.size()), 0);
}

TEST_F(BlitDrivers, EightBitSourcesWithoutAColourTableDrawNothing)
{
    // Neither the mode nor the source has a palette, or the remap palette is too small to be a
    // colour table (a 256-byte remap table): 8-bit pixels into 24 and 32 bits leave the target.
    class CSmallRemap : public CBlitTrans {
    public:
        // Derives from the mode to reach its remap palette, and allocates it as a remap table. The
        // palette is thus present but too small, which a driver testing just for its presence
        // would read beyond.
        CSmallRemap() { m_RemapPalette.Allocate(PaletteOperation_Remap); }
    } smallRemap;
    CBlitTestFrame src(8, 4, 1);
    for (unsigned int x = 0; x < 4; ++x)
        src.PixelAt(x, 0)[0] = uint8_t(200 + x);
    for (CBlitType* mode : {static_cast<CBlitType*>(&BlitTrans), static_cast<CBlitType*>(&BlitNormal),
                            static_cast<CBlitType*>(&smallRemap)})
        for (unsigned int dd : {24u, 32u})
            for (float opacity : {1.0f, 0.5f}) {
                CBlitTestFrame dest(dd, 4, 1);
                // A pattern other than zero, so that pixels drawn black by mistake are noticed as
                // well.
                std::memset(dest.Pixels(), 0x5A, dest.PixelBytes());
                mode->SetOpacity(opacity);
                CRect sr(0, 0, 4, 1), dr = sr;
                mode->GetBlitFunction(&src, &dest)(&src, &sr, &dest, &dr, mode);
                // Must come before the loop of checks: a failing ASSERT leaves the test at once
                // and would otherwise leave a shared mode at half opacity.
                mode->SetOpacity(1.0f);
                for (size_t i = 0; i < dest.PixelBytes(); ++i)
                    ASSERT_EQ(dest.Pixels()[i], 0x5A) << dd << " bits, opacity " << opacity;
            }
    // A source palette stands in at full opacity only.
    src.m_OwnPalette.Allocate(PaletteOperation_Palette);
    src.m_ReportsPalette = true;
    // Index 201 is the value of the source's second pixel, which is why pixel 1 is the one
    // checked. The arguments are red, green, blue, and they come out in memory as 30, 20, 10 with
    // alpha 255.
    src.m_OwnPalette.SetColorIndex(201, 10, 20, 30);
    CBlitTestFrame dest(32, 4, 1);
    CRect sr(0, 0, 4, 1), dr = sr;
    BlitTrans.GetBlitFunction(&src, &dest)(&src, &sr, &dest, &dr, &BlitTrans);
    const unsigned char expected[4] = {30, 20, 10, 255};
    EXPECT_EQ(std::memcmp(dest.PixelAt(1, 0), expected, 4), 0);
}

TEST_F(BlitDrivers, AnOpacityLevelOutOfRangeNeverIndexesPastTheTable)
{
    // A mode whose level field was set past 255 behind SetOpacity's back: the drivers still
    // pick a row of the 256-row table (the last one).
    class CWildLevel : public CBlitTrans {
    public:
        // Writes the two fields directly because SetOpacity would keep them consistent. The
        // opacity is set below 1 as well, so that the blit uses the level instead of treating the
        // mode as opaque.
        void Break()
        {
            m_Opacity = 0.5f;
            m_Opacity256Level = 100000;
        }
    } wild;
    wild.Break();
    CBlitTestFrame src(32, 9, 1), dest(32, 9, 1), expected(32, 9, 1);
    std::mt19937 rng(2);
    src.FillRandom(rng);
    dest.FillRandom(rng);
    // Both targets must start from the same random pixels, as a blend depends on what lies below;
    // otherwise the final comparison would say nothing about the level.
    std::memcpy(expected.Pixels(), dest.Pixels(), dest.PixelBytes());
    CRect sr(0, 0, 9, 1), dr = sr;
    wild.GetBlitFunction(&src, &dest)(&src, &sr, &dest, &dr, &wild);
    // The reference is drawn at the highest valid level, so equality shows that 100000 was held to
    // row 255 rather than wrapped round to some other row.
    BlitTrans.SetOpacity(0.999f);  // level 255
    BlitTrans.GetBlitFunction(&src, &expected)(&src, &sr, &expected, &dr, &BlitTrans);
    BlitTrans.SetOpacity(1.0f);
    EXPECT_EQ(std::memcmp(dest.Pixels(), expected.Pixels(), dest.PixelBytes()), 0);
}

TEST_F(BlitDrivers, EmptyRectanglesDrawNothing)
{
    std::vector<CBlitTestFrame::CLogicalPixel> image(4 * 2, CBlitTestFrame::CLogicalPixel{0x1234, 255});
    std::unique_ptr<CBlitTestFrame> rle(CBlitTestFrame::MakeRLEAlpha(16, 4, 2, image));
    CBlitTestFrame plain(16, 4, 2);
    // Gives the plain source a pixel that is not zero, since copying zeros onto a zero target
    // could not be seen.
    plain.Pixels()[0] = 1;
    // The three rectangles have no width, no height, and a right edge left of the left one. The
    // last gives a width of -1, which would become a huge count if it were taken as unsigned. The
    // compressed and the plain source are both tried, since each is drawn by its own kind of
    // driver.
    for (CBlitTestFrame* src : {rle.get(), &plain})
        for (CRect r : {CRect(0, 0, 0, 2), CRect(1, 1, 3, 1), CRect(2, 0, 1, 2)}) {
            CBlitTestFrame dest(16, 4, 2);
            CRect sr = r, dr = r;
            BlitNormal.GetBlitFunction(src, &dest)(src, &sr, &dest, &dr, &BlitNormal);
            for (size_t i = 0; i < dest.PixelBytes(); ++i)
                ASSERT_EQ(dest.Pixels()[i], 0);
        }
}
