// Run-length compression: exact rows, the splits by opacity, refusals, and frames compressed
// here and drawn back by the blitters' run-length drivers.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "blit/BlitTrans.h"
#include "FilterTestSupport.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/FrameFilterRLEColor0.h"

namespace {
using Bytes = std::vector<unsigned char>;

// Compression on, and the default fill size, for one test.
class RLEColor0Test : public ::testing::Test {
protected:
    // The enable switch and the fill size are static in CFilterRLEColor0, and BlitTrans is one
    // shared blitter object. Values left by another test would change the streams and drawings
    // expected here.
    void SetUp() override
    {
        m_WasEnabled = CFilterRLEColor0::GetGlobalEnableRLE();
        CFilterRLEColor0::GlobalEnableRLE(true);
        CFilterRLEColor0::SetMinFillSize(8);
        BlitTrans.SetOpacity(1.0f);
    }
    // The enable switch returns to the value SetUp found, while the fill size returns to the fixed
    // 8. Tests may therefore change both without putting them back.
    void TearDown() override
    {
        CFilterRLEColor0::GlobalEnableRLE(m_WasEnabled);
        CFilterRLEColor0::SetMinFillSize(8);
    }
    bool m_WasEnabled = false;
};

// Compresses one row into a buffer one byte larger than the stated worst case. The buffer is
// filled with 0xEE, so the byte after the returned count shows whether more was written than
// counted. The spare byte keeps that check inside the buffer even when a row needs the full worst
// case.
template <class TCompress, class TPixel>
Bytes CompressRow(const std::vector<TPixel>& row)
{
    Bytes out(size_t(TCompress::GetWorstCaseRowBytes(unsigned(row.size()))) + 1, 0xEE);
    const uint32_t n = TCompress::CompressRLE(row.data(), unsigned(row.size()), out.data());
    EXPECT_EQ(out[n], 0xEE) << "wrote past its count";
    out.resize(n);
    return out;
}

std::vector<unsigned char> Repeat(unsigned char v, size_t n) { return std::vector<unsigned char>(n, v); }

std::vector<unsigned char> Join(std::initializer_list<std::vector<unsigned char>> parts)
{
    std::vector<unsigned char> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The raw 32-bit pixels of a frame's stream, or nothing for pixels it does not cover.
std::vector<std::optional<uint32_t>> Stream(const unsigned char* buffer, const uint32_t* table, const CFrame& f,
                                            unsigned int bytes)
{
    return DecodeStream(buffer, table, f.GetWidth(), f.GetHeight(), bytes);
}
}  // namespace

TEST_F(RLEColor0Test, RowsCompressExactly)
{
    // The values 1 to 100 hold no zero, which would start a skip, and no equal neighbours, which
    // could start a fill. Only the copy limit of 63 can split this row.
    std::vector<unsigned char> distinct;
    for (unsigned int i = 1; i <= 100; ++i)
        distinct.push_back(static_cast<unsigned char>(i));
    struct CCase {
        const char* m_What;
        std::vector<unsigned char> m_Row;
        unsigned int m_MinFill;
        Bytes m_Expected;
    };
    // A control byte holds the kind of run in its top bits and the pixel count below them: 0x80
    // plus up to 127 skips, 0x40 plus up to 63 copies the values that follow, and a plain count up
    // to 63 fills with the one value that follows. So 0xAE skips 46 and 0x65 copies 37. A fill
    // needs more equal pixels than the fill size: at 8, eight equal pixels are copied and nine are
    // filled. Seventy equal pixels give a fill of 63, and the 7 left over are too few for another.
    const CCase cases[] = {
        {"300 transparent pixels: skips of 127, 127, 46", Repeat(0, 300), 8, {0xFF, 0xFF, 0xAE}},
        {"two transparent, ten equal: a fill", Join({Repeat(0, 2), Repeat(5, 10)}), 8, {0x82, 0x0A, 0x05}},
        {"exactly eight equal: a copy", Join({Repeat(0, 2), Repeat(5, 8)}), 8,
         Join({{0x82, 0x48}, Repeat(5, 8)})},
        {"100 distinct: copies of 63 and 37", distinct, 8,
         Join({{0x7F}, Bytes(distinct.begin(), distinct.begin() + 63), {0x65}, Bytes(distinct.begin() + 63, distinct.end())})},
        {"a copy stops where a fill starts", Join({{1, 2, 3}, Repeat(9, 9), {0}}), 8,
         {0x43, 1, 2, 3, 0x09, 9, 0x81}},
        {"runs of 63 at most", Repeat(7, 70), 8, {0x3F, 7, 0x47, 7, 7, 7, 7, 7, 7, 7}},
        {"fill size 64: copies only", Repeat(5, 10), 64, Join({{0x4A}, Repeat(5, 10)})},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_What);
        CFilterRLEColor0::SetMinFillSize(c.m_MinFill);
        EXPECT_EQ(CompressRow<CCompress8>(c.m_Row), c.m_Expected);
    }
    // The last case leaves the fill size at 64, with which the ten equal values below would become
    // a copy instead of the expected fill.
    CFilterRLEColor0::SetMinFillSize(8);
    // 16-bit values are stored as they are in the frame, two bytes each.
    std::vector<uint16_t> row16(2, 0);
    // The control byte counts pixels and not bytes: ten 16-bit values give 0x0A, followed by the
    // value once, low byte first.
    row16.insert(row16.end(), 10, 0x1234);
    EXPECT_EQ(CompressRow<CCompress16>(row16), (Bytes{0x82, 0x0A, 0x34, 0x12}));
}

TEST_F(RLEColor0Test, CompressedFrameStartsWithItsSize)
{
    CFrame frame;
    // Row 0 takes five bytes (skip 2, copy 3), row 1 the single byte 0x85 because it is wholly
    // transparent, and row 2 six bytes. Trailing zeros are written as a skip too, so the runs of a
    // row add up to its width.
    FillFrame(&frame, 5, 3, 8, {0, 0, 1, 2, 3, /**/ 0, 0, 0, 0, 0, /**/ 4, 4, 0, 0, 9});
    frame.SetUpperLeftOffset(-2, -1);
    const int64_t savedBefore = CFilterRLEColor0::BytesSaved;
    CFilterRLEColor0 filter(CFilterRLEColor0::ALPHA_TYPE_5_LEVEL);
    ASSERT_TRUE(filter.ProcessFrame(&frame, nullptr));
    EXPECT_EQ(frame.GetCompressionKind(), CFrame::kCompressed5Level);
    EXPECT_EQ(frame.GetBitDepth(), 8u);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -2);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), -1);
    // The first four bytes hold the stream size, low byte first, and count themselves: 4 + 5 + 1 +
    // 6 = 16. The row table holds offsets from the start of the buffer, so the rows begin at 4, 9
    // and 10.
    const Bytes expected = {16, 0, 0, 0, 0x82, 0x43, 1, 2, 3, 0x85, 0x42, 4, 4, 0x82, 0x41, 9};
    const uint32_t size = ReadStreamSize(frame.GetBuffer());
    ASSERT_EQ(size, expected.size());
    EXPECT_EQ(Bytes(frame.GetBuffer(), frame.GetBuffer() + size), expected);
    EXPECT_EQ(frame.GetYTable()[1], 9u);
    EXPECT_EQ(frame.GetYTable()[2], 10u);
    EXPECT_EQ(frame.GetYTable()[0], 4u);
    // The counter is static and runs on across frames, so only its change is compared. It can also
    // fall: 15 plain bytes became a stream of 16, a saving of -1.
    EXPECT_EQ(CFilterRLEColor0::BytesSaved - savedBefore, 15 - 16);

    // A compressed frame is never compressed again.
    const Bytes before(frame.GetBuffer(), frame.GetBuffer() + size);
    EXPECT_FALSE(filter.ProcessFrame(&frame, nullptr));
    EXPECT_EQ(Bytes(frame.GetBuffer(), frame.GetBuffer() + size), before);
}

TEST_F(RLEColor0Test, CompressionOffOrNoPixelsLeavesFramesPlain)
{
    // With compression switched off, or with no buffer to compress, the filter answers true and
    // does nothing. A false result would make a whole chain report failure for a frame that is
    // still usable.
    CFilterRLEColor0 filter(CFilterRLEColor0::ALPHA_TYPE_5_LEVEL);
    CFrame frame;
    FillFrame(&frame, 3, 1, 8, {0, 1, 1});
    CFilterRLEColor0::GlobalEnableRLE(false);
    EXPECT_TRUE(filter.ProcessFrame(&frame, nullptr));
    EXPECT_FALSE(frame.IsCompressed());
    EXPECT_EQ(ReadFrame(frame), (std::vector<uint32_t>{0, 1, 1}));
    CFilterRLEColor0::GlobalEnableRLE(true);
    CFrame empty;
    EXPECT_TRUE(filter.ProcessFrame(&empty, nullptr));
    EXPECT_EQ(empty.GetBuffer(), nullptr);
}

// Pixels go to the stream of their opacity: main 230 to 255, then 80, 60, 40 and 20 per cent;
// below 26 nowhere. After the depth filter each stream holds palette indexes.
TEST_F(RLEColor0Test, FiveLevelSplitPlacesPixelsByOpacity)
{
    // Palette entry 1 + s has the colour given to the pixels of stream s, so a decoded index tells
    // at once which level a pixel was meant for.
    CGamePaletteScope palette({{1, 200, 0, 0}, {2, 0, 200, 0}, {3, 0, 0, 200}, {4, 200, 200, 0}, {5, 0, 200, 200}});
    // The opacities come in pairs that mark both ends of a level: 229 and 179 are the highest and
    // lowest for stream 80, 76 and 26 those for stream 20. A limit moved by one puts a pixel into
    // the wrong stream.
    const std::vector<unsigned int> alphas = {255, 230, 229, 179, 178, 128, 127, 77, 76, 26, 25, 0};
    // Colour of palette entry 1 + level for each pixel, level 0 the main stream.
    const std::vector<int> level = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, -1, -1};
    const uint32_t colours[5] = {0xC80000, 0x00C800, 0x0000C8, 0xC8C800, 0x00C8C8};
    std::vector<uint32_t> pixels;
    // Pixels that belong nowhere still get the first palette colour instead of black, so only
    // their low opacity can keep them out of the streams.
    for (size_t i = 0; i < alphas.size(); ++i)
        pixels.push_back(alphas[i] << 24 | colours[level[i] < 0 ? 0 : level[i]]);
    CFrame frame;
    FillFrame(&frame, unsigned(pixels.size()), 1, 32, pixels);
    frame.SetUpperLeftOffset(7, 8);

    // The chain runs compression (type 8) before the depth change (type 11). The split therefore
    // still sees the 32-bit opacities, and the depth filter then rewrites the pixel values inside
    // the finished streams.
    CFrameFilter chain;
    chain.Add(new CFilterRLEColor0(CFilterRLEColor0::ALPHA_TYPE_5_LEVEL));
    chain.Add(new CFilterChangeBitDepth(false, 8));
    ASSERT_TRUE(chain.Filter(&frame));
    EXPECT_EQ(frame.GetCompressionKind(), CFrame::kCompressed5Level);
    EXPECT_EQ(frame.GetBitDepth(), 8u);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), 7);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), 8);

    const unsigned char* buffers[5] = {frame.GetBuffer(), frame.GetBuffer80(), frame.GetBuffer60(),
                                       frame.GetBuffer40(), frame.GetBuffer20()};
    const uint32_t* tables[5] = {frame.GetYTable(), frame.GetYTable80(), frame.GetYTable60(), frame.GetYTable40(),
                                 frame.GetYTable20()};
    // Every stream is checked at all pixel positions, so a pixel must show up in its own stream
    // and be skipped in the other four.
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        ASSERT_NE(buffers[s], nullptr);
        EXPECT_EQ(tables[s][0], 4u);
        const auto decoded = Stream(buffers[s], tables[s], frame, 1);
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (level[i] == s)
                EXPECT_EQ(decoded[i], std::optional<uint32_t>(unsigned(s) + 1)) << i;
            else
                EXPECT_EQ(decoded[i], std::nullopt) << i;
        }
    }

    // A level with no pixel keeps no stream.
    CFrame opaque;
    // Opacity 255 goes to the main stream and 100 lies between 77 and 127, so only the main stream
    // and stream 40 exist. The other levels have neither a buffer nor a row table, and code that
    // reads them must test for null.
    FillFrame(&opaque, 2, 1, 32, {Argb(255, 200, 0, 0), Argb(100, 0, 200, 0)});
    ASSERT_TRUE(chain.Filter(&opaque));
    EXPECT_NE(opaque.GetBuffer(), nullptr);
    EXPECT_EQ(opaque.GetBuffer80(), nullptr);
    EXPECT_EQ(opaque.GetBuffer60(), nullptr);
    EXPECT_NE(opaque.GetBuffer40(), nullptr);
    EXPECT_EQ(opaque.GetBuffer20(), nullptr);
    EXPECT_EQ(opaque.GetYTable80(), nullptr);
}

// Opaque above 250, translucent 6 to 250 with its opacity stream, nothing at 5 or below; after
// the depth filter the colours are 565 values and stream 60 holds one opacity per value.
TEST_F(RLEColor0Test, OpacityStreamSplitFor16BitOutput)
{
    // The opacities sit on both sides of the two limits: 251 and 250 around opaque, 6 and 5 around
    // transparent. The last two pixels have a colour, so it is their opacity that drops them.
    const std::vector<uint32_t> pixels = {Argb(255, 255, 0, 0), Argb(251, 0, 255, 0), Argb(250, 0, 0, 255),
                                          Argb(6, 255, 255, 255), Argb(5, 8, 8, 8), Argb(0, 9, 9, 9)};
    CFrame frame;
    FillFrame(&frame, 6, 1, 32, pixels);
    CFrameFilter chain;
    chain.Add(new CFilterRLEColor0(CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM));
    chain.Add(new CFilterChangeBitDepth(false, 16));
    ASSERT_TRUE(chain.Filter(&frame));
    EXPECT_EQ(frame.GetCompressionKind(), CFrame::kCompressedAlpha);
    EXPECT_EQ(frame.GetBitDepth(), 16u);
    // This form uses three buffers: the main one for opaque values, 80 for translucent values and
    // 60 for their opacities.
    EXPECT_EQ(frame.GetBuffer40(), nullptr);
    EXPECT_EQ(frame.GetBuffer20(), nullptr);

    using O = std::optional<uint32_t>;
    EXPECT_EQ(Stream(frame.GetBuffer(), frame.GetYTable(), frame, 2),
              (std::vector<O>{O(0xF800), O(0x07E0), {}, {}, {}, {}}));
    EXPECT_EQ(Stream(frame.GetBuffer80(), frame.GetYTable80(), frame, 2),
              (std::vector<O>{{}, {}, O(0x001F), O(0xFFFF), {}, {}}));
    // The opacity stream: no control bytes, one byte per value of stream 80.
    const unsigned char* alpha = frame.GetBuffer60();
    ASSERT_NE(alpha, nullptr);
    // The size is the four header bytes plus one byte for each of the two translucent pixels.
    // Without control bytes the opacities can only be matched by order, so the first belongs to
    // the first value in stream 80.
    EXPECT_EQ(ReadStreamSize(alpha), 6u);
    EXPECT_EQ(frame.GetYTable60()[0], 4u);
    EXPECT_EQ(alpha[4], 250);
    EXPECT_EQ(alpha[5], 6);
}

TEST_F(RLEColor0Test, FormsNoBlitterDrawsAreRefused)
{
    struct CCase {
        const char* m_What;
        CFilterRLEColor0::ALPHA_TYPE m_AlphaType;
        unsigned int m_Output;
    };
    const CCase cases[] = {
        {"opacity stream for 8-bit output", CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM, 8},
        {"24-bit output", CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM, 24},
        {"32-bit output", CFilterRLEColor0::ALPHA_TYPE_5_LEVEL, 32},
    };
    const std::vector<uint32_t> pixels = {Argb(255, 1, 2, 3), Argb(100, 4, 5, 6), 0};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_What);
        CFrameFilter chain;
        // No depth node is added, so the depth to load is what the compression filter takes as the
        // output depth. The frame itself has 32 bits in all three cases.
        chain.SetDepthToLoad(int(c.m_Output));
        chain.Add(new CFilterRLEColor0(c.m_AlphaType));
        CFrame frame;
        FillFrame(&frame, 3, 1, 32, pixels);
        EXPECT_FALSE(chain.Filter(&frame));
        EXPECT_FALSE(frame.IsCompressed());
        // A refusal must come before anything is changed: the pixels are compared with their
        // alpha, and the frame remains usable in its plain form.
        EXPECT_EQ(ReadFrame(frame), pixels);
    }
}

// 8- and 16-bit frames compressed here are drawn back by the "Transparent Mask" run-length
// drivers, whole and with the source cut on the left and right, onto the same picture.
TEST_F(RLEColor0Test, EightAndSixteenBitFramesDrawBackUnchanged)
{
    // A fixed seed gives the same picture on each run, so a failing position can be reproduced.
    std::mt19937 random(77);
    for (unsigned int depth : {8u, 16u}) {
        SCOPED_TRACE(depth);
        const unsigned int width = 150, height = 9;
        std::vector<uint32_t> pixels;
        std::uniform_int_distribution<int> kind(0, 9);
        // The range starts at 1 because 0 stands for a transparent pixel; gaps come only from the
        // separate choice below.
        std::uniform_int_distribution<uint32_t> value(1, depth == 8 ? 255 : 65535);
        uint32_t last = 1;
        for (unsigned int i = 0; i < width * height; ++i) {
            const int k = kind(random);
            // Transparent gaps, long runs of one value and scattered single values.
            last = k < 3 ? 0 : (k < 7 ? (last ? last : 1) : value(random));
            pixels.push_back(last);
        }
        CFrame source;
        FillFrame(&source, width, height, depth, pixels);
        CFilterRLEColor0 filter(CFilterRLEColor0::ALPHA_TYPE_5_LEVEL);
        ASSERT_TRUE(filter.ProcessFrame(&source, nullptr));
        ASSERT_TRUE(source.IsCompressed());

        // The second cut covers columns 13 to 79 and rows 2 to 7. The row table leads only to the
        // start of a row, so the driver has to walk the runs up to column 13 and may have to begin
        // or end inside one.
        const CRect cuts[] = {{0, 0, int(width), int(height)}, {13, 2, int(width) - 70, int(height) - 1}};
        for (const CRect& cut : cuts) {
            CFrame target;
            target.Initialize(width, height, depth);
            // Blit takes its rectangles through non-const pointers, so it gets copies and the cut
            // stays intact for the comparison.
            CRect sourceRect = cut;
            CRect destRect = cut;
            ASSERT_TRUE(target.Blit(&source, &sourceRect, &destRect, &BlitTrans));
            const std::vector<uint32_t> drawn = ReadFrame(target);
            for (unsigned int y = 0; y < height; ++y)
                for (unsigned int x = 0; x < width; ++x) {
                    const bool inside = cut.PtInRect(int(x), int(y));
                    // Transparent pixels are 0, the same as the empty target, so one comparison
                    // covers both drawn and skipped pixels. Outside the cut a 0 shows that nothing
                    // was written there.
                    ASSERT_EQ(drawn[y * width + x], inside ? pixels[y * width + x] : 0u) << x << "," << y;
                }
        }
    }
}

// A 32-bit image with alpha, compressed for 16-bit output and converted, drawn into a 32-bit
// frame: the opaque pixels come back opaque, the translucent ones with their own opacity.
TEST_F(RLEColor0Test, TranslucentFrameDrawsBackThroughTheOpacityStream)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> colour(1, 65535);
    std::uniform_int_distribution<int> kind(0, 11);
    // Multiplied by 8 this gives opacities from 8 to 248, all inside the translucent range of 6 to
    // 250.
    std::uniform_int_distribution<uint32_t> translucent(1, 31);
    const unsigned int width = 90, height = 6;
    std::vector<uint32_t> pixels;
    uint32_t last = 0;
    for (unsigned int i = 0; i < width * height; ++i) {
        // Values 3 to 5 repeat the last pixel if it has any opacity. After a transparent one they
        // fall through to the last branch and, being below 9, make a new opaque pixel; 9 to 11
        // make a translucent one.
        const int k = kind(random);
        if (k < 3)
            last = k;  // alpha 0 to 2: transparent
        else if (k < 6 && (last >> 24) != 0)
            ;  // repeat the last set pixel
        else {
            // Opacities that agree on their top five bits only when equal.
            CColor c;
            c.SetFrom16Bit(colour(random));
            const uint32_t alpha = k < 9 ? 255 : 8 * translucent(random);
            last = alpha << 24 | (c.GetColor32() & 0xFFFFFF);
        }
        pixels.push_back(last);
    }
    CFrame frame;
    FillFrame(&frame, width, height, 32, pixels);
    CFrameFilter chain;
    chain.Add(new CFilterRLEColor0(CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM));
    chain.Add(new CFilterChangeBitDepth(false, 16));
    ASSERT_TRUE(chain.Filter(&frame));
    ASSERT_EQ(frame.GetCompressionKind(), CFrame::kCompressedAlpha);

    CFrame target;
    target.Initialize(width, height, 32);
    CRect sourceRect(0, 0, int(width), int(height));
    CRect destRect = sourceRect;
    ASSERT_TRUE(target.Blit(&frame, &sourceRect, &destRect, &BlitTrans));
    const std::vector<uint32_t> drawn = ReadFrame(target);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t alpha = pixels[i] >> 24;
        // The streams hold 565 colours, so the expected colour takes the same way to 16 bits and
        // back.
        const unsigned int v = CBlitType::RGBTo16Bit(pixels[i] >> 16 & 255, pixels[i] >> 8 & 255, pixels[i] & 255);
        // The target starts empty, and a translucent pixel is expected with its full colour and
        // its own opacity, not darkened by a black background. Pixels of opacity 5 or less leave
        // the target at 0.
        const uint32_t expected =
            alpha <= 5 ? 0u : Argb(alpha, GetRed_16_0To255(v), GetGreen_16_0To255(v), GetBlue_16_0To255(v));
        ASSERT_EQ(drawn[i], expected) << i;
    }
}
