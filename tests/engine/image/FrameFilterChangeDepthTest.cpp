// Bit-depth conversion: plain frames pixel by pixel (with and without dithering), run-length
// streams run by run, and the conversions that are refused.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <set>
#include <vector>

#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "image/Dither.h"
#include "FilterTestSupport.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/FrameFilterRLEColor0.h"

namespace {
using Bytes = std::vector<unsigned char>;

uint32_t Expand565(unsigned int v)
{
    return Argb(255, GetRed_16_0To255(v), GetGreen_16_0To255(v), GetBlue_16_0To255(v));
}

// The frame drawn into a new 32-bit frame with "Normal".
std::vector<uint32_t> DrawAs32(CFrame& frame)
{
    CFrame target;
    target.Initialize(frame.GetWidth(), frame.GetHeight(), 32);
    CRect sourceRect;
    frame.GetClippingRect(&sourceRect);
    CRect destRect(0, 0, int(frame.GetWidth()), int(frame.GetHeight()));
    BlitNormal.SetOpacity(1.0f);
    target.Blit(&frame, &sourceRect, &destRect, &BlitNormal);
    return ReadFrame(target);
}
}  // namespace

TEST(ChangeBitDepthTest, ThirtyTwoToSixteenAndBack)
{
    // Opaque pixels (alpha 250 and up counts as opaque): a frame that needs its alpha stays
    // 32-bit (below).
    const std::vector<uint32_t> pixels = {Argb(255, 255, 0, 0), Argb(255, 0, 255, 0), Argb(255, 10, 20, 30),
                                          Argb(250, 200, 100, 50), Argb(251, 255, 255, 255)};
    for (bool dither : {false, true}) {
        SCOPED_TRACE(dither);
        CFrame frame;
        FillFrame(&frame, 5, 1, 32, pixels);
        frame.SetUpperLeftOffset(-1, 2);
        CFilterChangeBitDepth filter(dither, 16);
        ASSERT_TRUE(filter.ProcessFrame(&frame, nullptr));
        frame.CompactMemory();
        EXPECT_EQ(frame.GetBitDepth(), 16u);
        EXPECT_EQ(frame.GetUpperLeftOffsetX(), -1);
        const std::vector<uint32_t> values = ReadFrame(frame);
        EXPECT_EQ(values[0], 0xF800u);  // pure colours lie on the 565 grid, dithered or not
        EXPECT_EQ(values[1], 0x07E0u);
        EXPECT_EQ(values[4], 0xFFFFu);
        if (!dither) {
            for (size_t i = 0; i < pixels.size(); ++i)
                EXPECT_EQ(values[i], CBlitType::RGBTo16Bit(pixels[i] >> 16 & 255, pixels[i] >> 8 & 255, pixels[i] & 255))
                    << i;
        }
        const std::vector<uint32_t> back = DrawAs32(frame);
        EXPECT_EQ(back[0], Argb(255, 255, 0, 0));
        EXPECT_EQ(back[1], Argb(255, 0, 255, 0));
        EXPECT_EQ(back[2], Expand565(values[2]));
    }
}

// A flat grey 128 lies between the 31-level steps 15 and 16 (15.56 / 31): plain conversion
// gives every pixel one value; dithering mixes the two neighbouring steps about 44 to 56.
TEST(ChangeBitDepthTest, DitheringMixesTheNeighbouringLevels)
{
    const unsigned int size = 16;
    const unsigned int grey = 128;
    const uint32_t lower = CBlitType::RGBTo16Bit(123, 123, 123);   // 15 / 31 x 255
    const uint32_t upper = CBlitType::RGBTo16Bit(132, 132, 132);   // 16 / 31 x 255
    for (bool dither : {false, true}) {
        SCOPED_TRACE(dither);
        CFrame frame;
        FillFrame(&frame, size, size, 32, std::vector<uint32_t>(size * size, Argb(255, grey, grey, grey)));
        CFilterChangeBitDepth filter(dither, 16);
        ASSERT_TRUE(filter.ProcessFrame(&frame, nullptr));
        const std::vector<uint32_t> values = ReadFrame(frame);
        if (!dither) {
            EXPECT_EQ(std::set<uint32_t>(values.begin(), values.end()),
                      (std::set<uint32_t>{CBlitType::RGBTo16Bit(grey, grey, grey)}));
            continue;
        }
        unsigned int upperCount = 0;
        for (uint32_t v : values) {
            ASSERT_TRUE(v == lower || v == upper) << v;
            upperCount += v == upper;
        }
        EXPECT_NEAR(double(upperCount) / values.size(), 128.0 / 255.0 * 31.0 - 15.0, 0.05);
    }
}

// A frame with a pixel of alpha below 250 keeps its 32 bits at 24 and at 16 bits alike: neither
// has alpha, and the frame would be drawn as a solid box.
TEST(ChangeBitDepthTest, ToTwentyFourOrSixteenBitsOnlyWhenNoAlphaIsNeeded)
{
    struct CCase {
        unsigned int m_Output;
        uint32_t m_SecondAlpha;
        unsigned int m_Depth;
    };
    for (const CCase c :
         {CCase{24, 249, 32}, CCase{24, 250, 24}, CCase{16, 249, 32}, CCase{16, 0, 32}, CCase{16, 250, 16}}) {
        SCOPED_TRACE(c.m_Output * 1000 + c.m_SecondAlpha);
        const std::vector<uint32_t> pixels = {Argb(255, 1, 2, 3), Argb(c.m_SecondAlpha, 4, 5, 6)};
        for (bool dither : {false, true}) {
            CFrame frame;
            FillFrame(&frame, 2, 1, 32, pixels);
            CFilterChangeBitDepth filter(dither, c.m_Output);
            EXPECT_TRUE(filter.ProcessFrame(&frame, nullptr));
            frame.CompactMemory();
            EXPECT_EQ(frame.GetBitDepth(), c.m_Depth);
            if (c.m_Depth == 32) {
                EXPECT_EQ(ReadFrame(frame), pixels);
            } else if (c.m_Depth == 24) {
                EXPECT_EQ(ReadFrame(frame), (std::vector<uint32_t>{0x010203, 0x040506}));
            } else if (!dither) {
                EXPECT_EQ(ReadFrame(frame),
                          (std::vector<uint32_t>{CBlitType::RGBTo16Bit(1, 2, 3), CBlitType::RGBTo16Bit(4, 5, 6)}));
            }
        }
    }
}

TEST(ChangeBitDepthTest, FrameWithoutPixelsTakesTheDepthFlag)
{
    CFrame frame;
    CFilterChangeBitDepth filter(false, 16);
    EXPECT_TRUE(filter.ProcessFrame(&frame, nullptr));
    EXPECT_EQ(frame.GetBitDepth(), 16u);
    EXPECT_EQ(frame.GetBuffer(), nullptr);
}

TEST(ChangeBitDepthTest, ToPaletteIndexes)
{
    CGamePaletteScope palette({{1, 255, 0, 0}, {2, 0, 255, 0}, {3, 0, 0, 255}, {4, 255, 255, 255}});
    // True-colour pixels on the palette's colours; 16-bit pixels that expand to them.
    struct CCase {
        unsigned int m_Depth;
        std::vector<uint32_t> m_Pixels;
    };
    const CCase cases[] = {
        {32, {Argb(255, 255, 0, 0), Argb(0, 0, 255, 0), Argb(255, 0, 0, 255), Argb(9, 255, 255, 255)}},
        {24, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
        {16, {0xF800, 0x07E0, 0x001F, 0xFFFF}},
    };
    for (const CCase& c : cases)
        for (bool dither : {false, true}) {
            SCOPED_TRACE(c.m_Depth * 10 + dither);
            CFrame frame;
            FillFrame(&frame, 2, 2, c.m_Depth, c.m_Pixels);
            CFilterChangeBitDepth filter(dither, 8);
            ASSERT_TRUE(filter.ProcessFrame(&frame, nullptr));
            frame.CompactMemory();
            EXPECT_EQ(frame.GetBitDepth(), 8u);
            EXPECT_EQ(ReadFrame(frame), (std::vector<uint32_t>{1, 2, 3, 4}));
        }
}

// Row 0x83, 0x42, p1, p2, 0x0A, p3 of 32-bit pixels: indexes in the same runs, or the opacities
// alone without control bytes.
TEST(ChangeBitDepthTest, StreamsKeepTheirRuns)
{
    CGamePaletteScope palette({{7, 255, 0, 0}, {8, 0, 255, 0}, {9, 0, 0, 255}});
    const Bytes row = {0x83, 0x42, 0, 0, 255, 11, /**/ 0, 255, 0, 22, /**/ 0x0A, 255, 0, 0, 33};
    auto makeStream = [&row] {
        Bytes stream(4 + row.size(), 0);
        std::copy(row.begin(), row.end(), stream.begin() + 4);
        stream[0] = uint8_t(stream.size());
        return stream;
    };
    CPalette* inverse = CErrorDifuseDither::GetInverseGamePalette();

    Bytes indexes = makeStream();
    uint32_t table[2] = {4, 0};
    ASSERT_TRUE(CRLEChangeBitDepth<CPixel32To8>::Compress(indexes.data(), table, 15, 1, true, nullptr, inverse));
    EXPECT_EQ(Bytes(indexes.begin(), indexes.begin() + 10), (Bytes{10, 0, 0, 0, 0x83, 0x42, 7, 8, 0x0A, 9}));
    EXPECT_EQ(table[0], 4u);

    Bytes alphas = makeStream();
    table[0] = 4;
    ASSERT_TRUE(CRLEChangeBitDepth<CPixel32ToAlpha>::Compress(alphas.data(), table, 15, 1, false, nullptr, inverse));
    EXPECT_EQ(Bytes(alphas.begin(), alphas.begin() + 7), (Bytes{7, 0, 0, 0, 11, 22, 33}));

    // A stream whose runs reach past its end is not touched.
    Bytes cut = makeStream();
    cut[0] = uint8_t(cut.size() - 2);
    table[0] = 4;
    const Bytes before = cut;
    EXPECT_FALSE(CRLEChangeBitDepth<CPixel32To8>::Compress(cut.data(), table, 15, 1, true, nullptr, inverse));
    EXPECT_EQ(cut, before);
}

// The opacity-stream form converted to 24 bits keeps its runs: opaque pixels B, G, R; the
// translucent ones as colours with their opacities in step.
TEST(ChangeBitDepthTest, OpacityStreamFrameToTwentyFourBits)
{
    CFilterRLEColor0::GlobalEnableRLE(true);
    CFrameFilter chain;
    chain.SetDepthToLoad(16);
    chain.Add(new CFilterRLEColor0(CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM));
    CFrame frame;
    FillFrame(&frame, 4, 1, 32, {Argb(255, 1, 2, 3), Argb(0, 9, 9, 9), Argb(120, 4, 5, 6), Argb(255, 7, 8, 9)});
    const bool compressed = chain.Filter(&frame);
    CFilterRLEColor0::GlobalEnableRLE(false);
    ASSERT_TRUE(compressed);
    ASSERT_EQ(frame.GetBitDepth(), 32u);

    CFilterChangeBitDepth filter(false, 24);
    ASSERT_TRUE(filter.ProcessFrame(&frame, nullptr));
    frame.CompactMemory();
    EXPECT_EQ(frame.GetBitDepth(), 24u);
    EXPECT_EQ(frame.GetCompressionKind(), CFrame::kCompressedAlpha);
    using O = std::optional<uint32_t>;
    EXPECT_EQ(DecodeStream(frame.GetBuffer(), frame.GetYTable(), 4, 1, 3),
              (std::vector<O>{O(0x010203), {}, {}, O(0x070809)}));
    EXPECT_EQ(DecodeStream(frame.GetBuffer80(), frame.GetYTable80(), 4, 1, 3), (std::vector<O>{{}, {}, O(0x040506), {}}));
    EXPECT_EQ(ReadStreamSize(frame.GetBuffer60()), 5u);
    EXPECT_EQ(frame.GetBuffer60()[4], 120);

    // The 24-bit run-length driver draws the opaque pixels as they are.
    CFrame target;
    target.Initialize(4, 1, 24);
    CRect sourceRect(0, 0, 4, 1), destRect(0, 0, 4, 1);
    BlitTrans.SetOpacity(1.0f);
    ASSERT_TRUE(target.Blit(&frame, &sourceRect, &destRect, &BlitTrans));
    const std::vector<uint32_t> drawn = ReadFrame(target);
    EXPECT_EQ(drawn[0], 0x010203u);
    EXPECT_EQ(drawn[1], 0u);
    EXPECT_EQ(drawn[3], 0x070809u);
}

TEST(ChangeBitDepthTest, ConversionsWithNoDrawableResultAreRefused)
{
    struct CCase {
        const char* m_What;
        unsigned int m_Depth;
        unsigned int m_Output;
    };
    const CCase cases[] = {
        {"8 to 16", 8, 16},
        {"8 to 24", 8, 24},
        {"16 to 24", 16, 24},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_What);
        CFrame frame;
        FillFrame(&frame, 2, 1, c.m_Depth, {1, 2});
        CFilterChangeBitDepth filter(false, c.m_Output);
        EXPECT_FALSE(filter.ProcessFrame(&frame, nullptr));
        EXPECT_EQ(frame.GetBitDepth(), c.m_Depth);
        EXPECT_EQ(ReadFrame(frame), (std::vector<uint32_t>{1, 2}));
    }
    // An output of 32 bits, or the frame's own depth, leaves any frame alone.
    CFrame frame;
    FillFrame(&frame, 2, 1, 16, {1, 2});
    EXPECT_TRUE(CFilterChangeBitDepth(false, 32).ProcessFrame(&frame, nullptr));
    EXPECT_TRUE(CFilterChangeBitDepth(true, 16).ProcessFrame(&frame, nullptr));
    EXPECT_EQ(frame.GetBitDepth(), 16u);
    EXPECT_EQ(ReadFrame(frame), (std::vector<uint32_t>{1, 2}));
}
