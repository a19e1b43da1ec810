// The filter chain (order, refusals, copies, running) and the small filters' pixel rules.

#include <gtest/gtest.h>

#include <vector>

#include "FilterTestSupport.h"
#include "image/Frame.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/FrameFilters.h"

namespace {
// Lists the node types in link order. The chain object is itself a CFrameFilter that serves as the
// head, so the walk starts at its successor and an empty chain gives an empty list.
std::vector<CFrameFilter::FilterType> TypesOf(const CFrameFilter& chain)
{
    std::vector<CFrameFilter::FilterType> types;
    for (const CFrameFilter* node = chain.GetNext(); node; node = node->GetNext())
        types.push_back(node->GetType());
    return types;
}

using FT = CFrameFilter::FilterType;

// Runs one filter node on a 32-bit frame of the given pixels and answers the pixels after it.
std::vector<uint32_t> Run32(CFrameFilter* filter, const std::vector<uint32_t>& pixels, bool* result = nullptr)
{
    // Calls the node directly, without a chain, on a frame one pixel high, with a rectangle that
    // covers the whole row. The result is optional, and the pixels are returned even when the
    // filter fails.
    CFrame frame;
    FillFrame(&frame, unsigned(pixels.size()), 1, 32, pixels);
    const CRect rect(0, 0, int32_t(pixels.size()), 1);
    const bool ok = filter->ProcessFrame(&frame, &rect);
    if (result)
        *result = ok;
    return ReadFrame(frame);
}
}  // namespace

TEST(FrameFilterChainTest, NodesRunInTypeOrderOnePerType)
{
    CFrameFilter chain;
    // The nodes are added as 8, 3, 2 and come out as 2, 3, 8: the type decides the place, not the
    // order of the calls.
    EXPECT_TRUE(chain.Add(FT::FilterType_RLEColor0));
    EXPECT_TRUE(chain.Add(FT::FilterType_RemoveDeadAlpha));
    EXPECT_TRUE(chain.Add(FT::FilterType_CenterHotSpot));
    EXPECT_EQ(TypesOf(chain), (std::vector<FT>{FT(2), FT(3), FT(8)}));

    // Types 9 and 12 make the nodes of 8 and 11: a second compression or depth node is refused.
    EXPECT_FALSE(chain.Add(FT::FilterType_RLEColor0Alpha));
    EXPECT_TRUE(chain.Add(FT::FilterType_ChangeDepth));
    EXPECT_FALSE(chain.Add(FT::FilterType_ChangeDepthDither));
    EXPECT_FALSE(chain.CheckForFilter(FT::FilterType_ChangeDepthDither));
    // The cast relies on the node of type 11 being a CFilterChangeBitDepth. Its dither flag is
    // still off, so the refused request for type 12 did not alter the node already there.
    auto* depth = static_cast<CFilterChangeBitDepth*>(chain.GetpFilter(FT::FilterType_ChangeDepth));
    ASSERT_NE(depth, nullptr);
    EXPECT_FALSE(depth->GetDither());

    // Refusals leave the chain as it was.
    for (unsigned int type : {0u, 1u, 2u, 13u, 200u})
        EXPECT_FALSE(chain.Add(FT(type))) << type;
    // Without the lock both calls would succeed, as there is no crop node yet and the hot-spot
    // node is present. The lock has to block removing as well as adding.
    chain.SetLocked(true);
    EXPECT_FALSE(chain.Add(FT::FilterType_CropColor0));
    EXPECT_FALSE(chain.Remove(FT::FilterType_CenterHotSpot));
    chain.SetLocked(false);
    EXPECT_EQ(TypesOf(chain), (std::vector<FT>{FT(2), FT(3), FT(8), FT(11)}));

    // Removing one node keeps the rest linked.
    EXPECT_TRUE(chain.Remove(FT::FilterType_RemoveDeadAlpha));
    EXPECT_FALSE(chain.Remove(FT::FilterType_RemoveDeadAlpha));
    EXPECT_EQ(TypesOf(chain), (std::vector<FT>{FT(2), FT(8), FT(11)}));
    chain.RemoveAll();
    EXPECT_EQ(chain.GetNext(), nullptr);
}

TEST(FrameFilterChainTest, DitheredDepthNodeOnAnEmptyChain)
{
    CFrameFilter chain;
    // A request for type 12 makes a node of type 11 with dithering on, so it must be looked up as
    // ChangeDepth. Looking for type 12 finds nothing even though the request succeeded.
    EXPECT_TRUE(chain.Add(FT::FilterType_ChangeDepthDither));
    EXPECT_FALSE(chain.CheckForFilter(FT::FilterType_ChangeDepthDither));
    auto* depth = static_cast<CFilterChangeBitDepth*>(chain.GetpFilter(FT::FilterType_ChangeDepth));
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(depth->GetDither());
    // A depth node made from its type alone has no depth given, so it takes the default graphic
    // depth.
    EXPECT_EQ(depth->GetOutputDepth(), CFrame::GetDefaultGraphicBitDepth());
}

TEST(FrameFilterChainTest, ChoicesFollowTheChainsOutputDepth)
{
    struct CCase {
        int m_DepthToLoad;
        std::vector<FT> m_AfterBlackBias;
        CFilterRLEColor0::ALPHA_TYPE m_AlphaType;
    };
    // At 16 bits, adding the black bias also brings in a node of type 7; at 8 bits it comes alone.
    // The compression form is likewise chosen when the node is added, so the depth to load must be
    // set before the calls to Add.
    const CCase cases[] = {
        {16, {FT(4), FT(7)}, CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM},
        {8, {FT(4)}, CFilterRLEColor0::ALPHA_TYPE_5_LEVEL},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_DepthToLoad);
        CFrameFilter chain;
        chain.SetDepthToLoad(c.m_DepthToLoad);
        EXPECT_EQ(chain.GetPostFilterDepth(), unsigned(c.m_DepthToLoad));
        EXPECT_TRUE(chain.Add(FT::FilterType_BlackBias));
        EXPECT_EQ(TypesOf(chain), c.m_AfterBlackBias);
        EXPECT_TRUE(chain.Add(FT::FilterType_RLEColor0));
        EXPECT_EQ(static_cast<CFilterRLEColor0*>(chain.GetpFilter(FT::FilterType_RLEColor0))->GetAlphaType(),
                  c.m_AlphaType);
    }
    // A depth node decides the output depth over the depth to load.
    CFrameFilter chain;
    chain.SetDepthToLoad(8);
    // The two depths stay separate: the node sets the depth after filtering to 24, and the depth
    // to load keeps its 8.
    chain.Add(new CFilterChangeBitDepth(false, 24));
    EXPECT_EQ(chain.GetPostFilterDepth(), 24u);
    EXPECT_EQ(chain.GetDepthToLoad(), 8u);
}

TEST(FrameFilterChainTest, CopyClonesEveryNodeWithItsSettings)
{
    CFrameFilter source;
    source.Add(new CFilterZeroAlphaOnBlack(40));
    source.Add(new CFilterRemoveDeadAlpha(0.1f));
    source.Add(new CFilterRLEColor0(CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM));
    source.Add(new CFilterChangeBitDepth(true, 24));

    CFrameFilter destination;
    destination.Add(new CFilterZeroAlphaOnBlack(7));  // already there: its clone is refused
    // Copy merges into the destination instead of replacing its chain. The node of type 5 already
    // there keeps its threshold of 7 and not the source's 40, while the other three types are
    // added in their places.
    source.Copy(&destination);
    EXPECT_EQ(TypesOf(destination), (std::vector<FT>{FT(3), FT(5), FT(8), FT(11)}));
    EXPECT_EQ(static_cast<CFilterZeroAlphaOnBlack*>(destination.GetpFilter(FT(5)))->GetThreshold(), 7u);
    // The level is given as a fraction of 255 and cut to a whole number: 0.1 x 255 = 25.5 becomes
    // 25.
    EXPECT_EQ(static_cast<CFilterRemoveDeadAlpha*>(destination.GetpFilter(FT(3)))->GetLevel(), 25u);
    EXPECT_EQ(static_cast<CFilterRLEColor0*>(destination.GetpFilter(FT(8)))->GetAlphaType(),
              CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM);
    auto* depth = static_cast<CFilterChangeBitDepth*>(destination.GetpFilter(FT(11)));
    EXPECT_TRUE(depth->GetDither());
    EXPECT_EQ(depth->GetOutputDepth(), 24u);
    // The clones are the destination's own.
    EXPECT_NE(destination.GetpFilter(FT(3)), source.GetpFilter(FT(3)));
}

TEST(FrameFilterChainTest, EveryFilterRunsEvenAfterOneFails)
{
    CFrameFilter chain;
    // The nodes run as 2, 3, 11. The hot spot is centred first, the alpha filter then fails on 16
    // bits, and the depth change still follows. A false result from the chain therefore does not
    // mean that the frame is unchanged.
    chain.Add(FT::FilterType_CenterHotSpot);
    chain.Add(FT::FilterType_RemoveDeadAlpha);  // refuses a 16-bit frame
    chain.Add(new CFilterChangeBitDepth(false, 8));
    CFrame frame;
    FillFrame(&frame, 4, 2, 16, std::vector<uint32_t>(8, 0x1234));
    EXPECT_FALSE(chain.Filter(&frame));
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -2);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), -1);
    EXPECT_EQ(frame.GetBitDepth(), 8u);  // the depth filter after the failure ran too
}

TEST(FrameFiltersTest, CentreHotSpot)
{
    CFrame frame;
    frame.Initialize(33, 17, 32);
    CFrameFilter chain;
    chain.Add(FT::FilterType_CenterHotSpot);
    EXPECT_TRUE(chain.Filter(&frame));
    // Half the size is rounded down before the sign is applied: 33 gives -16 and 17 gives -8.
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -16);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), -8);
}

TEST(FrameFiltersTest, PixelRulesOf32BitFilters)
{
    struct CCase {
        const char* m_What;
        CFrameFilter* m_pFilter;
        std::vector<uint32_t> m_In;
        std::vector<uint32_t> m_Out;
    };
    // The cases hold plain pointers to these local filters, which therefore have to outlive the
    // table. No chain is involved.
    CFilterRemoveDeadAlpha deadAlpha;
    CFilterZeroAlphaOnBlack zeroOnBlack;
    CFilterRemoveBlackBlending blackBlending;
    // The second filter clears a pixel only when all three channels are below 15; one channel at
    // 15 keeps it. The third multiplies the colour by 255 / alpha: at alpha 128, 32 becomes 64 and
    // 16 becomes 32. The factor is held down so that the brightest channel stops at 255, which
    // keeps the proportions of the colour: at alpha 100, 200 allows only 255 / 200, so 10 becomes
    // 13 and not 26. Alpha 0, which cannot be divided by, and alpha 255 leave the pixel alone.
    const CCase cases[] = {
        {"dead alpha: 4 goes, 5 stays, colour kept", &deadAlpha,
         {Argb(4, 10, 20, 30), Argb(5, 10, 20, 30), Argb(0, 1, 2, 3)},
         {Argb(0, 10, 20, 30), Argb(5, 10, 20, 30), Argb(0, 1, 2, 3)}},
        {"zero alpha on black below 15", &zeroOnBlack,
         {Argb(255, 14, 14, 14), Argb(255, 15, 0, 0), Argb(255, 0, 0, 15)},
         {0, Argb(255, 15, 0, 0), Argb(255, 0, 0, 15)}},
        {"black blending divided out", &blackBlending,
         {Argb(128, 32, 16, 0), Argb(100, 200, 10, 10), Argb(0, 32, 16, 0), Argb(255, 32, 16, 0)},
         {Argb(128, 64, 32, 0), Argb(100, 255, 13, 13), Argb(0, 32, 16, 0), Argb(255, 32, 16, 0)}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_What);
        bool ok = false;
        EXPECT_EQ(Run32(c.m_pFilter, c.m_In, &ok), c.m_Out);
        EXPECT_TRUE(ok);

        // Only 32-bit frames have the alpha these filters work on.
        CFrame frame16;
        FillFrame(&frame16, 2, 1, 16, {0x1234, 0});
        // The refusal must leave the pixels untouched, because a chain goes on to its next filter
        // after a failure.
        EXPECT_FALSE(c.m_pFilter->ProcessFrame(&frame16, nullptr));
        EXPECT_EQ(ReadFrame(frame16), (std::vector<uint32_t>{0x1234, 0}));
    }
}

TEST(FrameFiltersTest, BlackBiasByOutputDepth)
{
    // True-colour output: alpha becomes the brightest channel unless it is 5 or less.
    {
        CFrameFilter chain;
        chain.SetDepthToLoad(16);
        chain.Add(FT::FilterType_BlackBias);
        // With 16-bit output the bias brings the black-blending filter along, which would then
        // scale the colours up by the new alpha. It is removed so that the result shows the bias
        // alone.
        chain.Remove(FT::FilterType_RemoveBlackBlending);
        CFrame frame;
        FillFrame(&frame, 2, 1, 32, {Argb(255, 10, 200, 30), Argb(3, 10, 200, 30)});
        EXPECT_TRUE(chain.Filter(&frame));
        EXPECT_EQ(ReadFrame(frame), (std::vector<uint32_t>{Argb(200, 10, 200, 30), Argb(3, 10, 200, 30)}));

        // A 24-bit frame first becomes 32-bit with alpha 255, keeping its hot spot.
        CFrame frame24;
        // The channels 10, 30 and 100 give alpha 100, or 0x64. Black has no bright channel, so its
        // alpha drops from the initial 255 to 0 and the pixel becomes fully transparent.
        FillFrame(&frame24, 2, 1, 24, {0x0A1E64, 0x000000});
        frame24.SetUpperLeftOffset(-3, 4);
        EXPECT_TRUE(chain.Filter(&frame24));
        EXPECT_EQ(frame24.GetBitDepth(), 32u);
        EXPECT_EQ(ReadFrame(frame24), (std::vector<uint32_t>{0x640A1E64u, 0x00000000u}));
        EXPECT_EQ(frame24.GetUpperLeftOffsetX(), -3);
        EXPECT_EQ(frame24.GetUpperLeftOffsetY(), 4);
    }
    // 8-bit output: colours darker than 40 become colour 0, by depth.
    {
        // The two entries lie on either side of the limit: 39 in every channel counts as dark,
        // while a single channel of 40 is enough to stay. For an 8-bit frame the colour behind the
        // index is judged, not the index.
        CGamePaletteScope palette({{1, 39, 39, 39}, {2, 40, 0, 0}});
        CFrameFilter chain;
        chain.SetDepthToLoad(8);
        chain.Add(FT::FilterType_BlackBias);
        CFrame frame8, frame24, frame32;
        FillFrame(&frame8, 3, 1, 8, {1, 2, 0});
        FillFrame(&frame24, 2, 1, 24, {0x272727, 0x280000});
        // The first pixel becomes 0 as a whole, so its alpha of 255 goes together with its colour.
        FillFrame(&frame32, 2, 1, 32, {Argb(255, 39, 0, 39), Argb(255, 0, 40, 0)});
        EXPECT_TRUE(chain.Filter(&frame8));
        EXPECT_TRUE(chain.Filter(&frame24));
        EXPECT_TRUE(chain.Filter(&frame32));
        EXPECT_EQ(ReadFrame(frame8), (std::vector<uint32_t>{0, 2, 0}));
        EXPECT_EQ(ReadFrame(frame24), (std::vector<uint32_t>{0, 0x280000}));
        EXPECT_EQ(ReadFrame(frame32), (std::vector<uint32_t>{0, Argb(255, 0, 40, 0)}));
    }
}

TEST(FrameFiltersTest, CropKeepsPixelsAtTheirPlaceAroundTheHotSpot)
{
    CFrameFilter chain;
    chain.Add(FT::FilterType_CropColor0);

    CFrame frame;
    frame.Initialize(100, 100, 32);
    // The block is set while the offset is still zero, so x and y count from the corner of the
    // frame. It covers columns 10 to 29 and rows 20 to 39, and each pixel stores its own position
    // as red and green.
    for (int y = 20; y < 40; ++y)
        for (int x = 10; x < 30; ++x)
            frame.PSet(x, y, CColor(unsigned(x), unsigned(y), 7, 255));
    frame.SetUpperLeftOffset(-50, -60);
    EXPECT_TRUE(chain.Filter(&frame));
    EXPECT_EQ(frame.GetWidth(), 20u);
    EXPECT_EQ(frame.GetHeight(), 20u);
    // The offset moves by the columns and rows cut off at the left and top: -50 + 10 = -40 and -60
    // + 20 = -40.
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -40);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), -40);
    // Frame coordinates of every pixel are unchanged.
    CColor c;
    // PPoint counts from the hot spot. Column 10 - 50 = -40 is now the first column and 29 - 50 =
    // -21 the last one of the 20 left, so both corners of the block are checked.
    ASSERT_TRUE(frame.PPoint(10 - 50, 20 - 60, &c));
    EXPECT_EQ(c.GetRed(), 10u);
    EXPECT_EQ(c.GetGreen(), 20u);
    ASSERT_TRUE(frame.PPoint(29 - 50, 39 - 60, &c));
    EXPECT_EQ(c.GetRed(), 29u);
    EXPECT_EQ(c.GetGreen(), 39u);

    // A frame with every pixel set is left as it is; one with none loses its pixels.
    CFrame full;
    FillFrame(&full, 2, 2, 8, {1, 2, 3, 4});
    full.SetUpperLeftOffset(5, 6);
    EXPECT_TRUE(chain.Filter(&full));
    EXPECT_EQ(ReadFrame(full), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(full.GetUpperLeftOffsetX(), 5);
    CFrame empty;
    // A frame with nothing to keep ends without a buffer and with its offset back at 0, so callers
    // must expect a null buffer after a successful crop.
    empty.Initialize(8, 8, 32);
    empty.SetUpperLeftOffset(5, 6);
    EXPECT_TRUE(chain.Filter(&empty));
    EXPECT_EQ(empty.GetBuffer(), nullptr);
    EXPECT_EQ(empty.GetUpperLeftOffsetX(), 0);
    EXPECT_EQ(empty.GetUpperLeftOffsetY(), 0);
}

TEST(FrameFiltersTest, BestPaletteIsMadeFromTheVisibleColours)
{
    CFrame frame;
    FillFrame(&frame, 4, 1, 32,
              {Argb(255, 252, 0, 0), Argb(128, 0, 252, 0), Argb(0, 0, 0, 252), Argb(255, 252, 0, 0)});
    CFrameFilter chain;
    chain.Add(FT::FilterType_CreateBestPalette);
    EXPECT_TRUE(chain.Filter(&frame));
    const CPalette* palette = frame.GetPaletteIfAllocated();
    ASSERT_NE(palette, nullptr);
    unsigned int r, g, b;
    // The sums identify the two fixed ends of the palette: 0 is possible only for black and 765 =
    // 3 x 255 only for white. The colours of the frame go between them.
    palette->GetRGB(0, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0u);
    palette->GetRGB(255, &r, &g, &b);
    EXPECT_EQ(r + g + b, 765u);
    // Red and green (the blue pixel is fully transparent), then black.
    std::vector<uint32_t> entries;
    for (unsigned int i = 1; i <= 3; ++i) {
        palette->GetRGB(i, &r, &g, &b);
        entries.push_back(r << 16 | g << 8 | b);
    }
    // The order of the entries is not part of the rule, so they are sorted before the comparison.
    // Red occurs twice in the frame but takes one entry, and the third entry is black because no
    // further visible colour exists.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<uint32_t>{0, 0x00FC00, 0xFC0000}));
}
