// Data derived from a frame and kept on it: the maximum alpha and the mip-map levels.

#include <gtest/gtest.h>

#include "image/Frame.h"
#include "object/PObjectProperty.h"
#include "image/FrameObjectProperty.h"
#include "FrameTestSupport.h"
#include "image/MaxAlphaFrameProperty.h"
#include "image/MipMapFrameProperty.h"

TEST(MaxAlphaFrameProperty, LargestAlphaOf32BitFrames)
{
    struct Case {
        unsigned int depth;
        std::vector<uint32_t> pixels;
        // The first row has colour bytes but no alpha, so the answer 0 shows that colours are not
        // counted; in the second, 0xC8 is 200. A 24-bit frame stores no alpha and counts as
        // opaque, hence 255 even for black pixels.
        uint32_t expected;
    } cases[] = {
        {32, {0x00FFFFFF, 0x00000000, 0x00123456, 0}, 0},
        {32, {0x10000000, 0xC8000000, 0x7F000000, 0}, 200},
        {24, {0, 0, 0, 0}, 255},
    };
    for (const Case& c : cases) {
        CFrame frame;
        frame.Initialize(2, 2, c.depth);
        FillRaw(&frame, c.pixels);
        CMaxAlphaFrameProperty* property = CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&frame);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->GetMaxAlpha(), c.expected) << c.depth;
        // Computed once: the same object on the next request.
        EXPECT_EQ(CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&frame), property);
    }
}

TEST(MipMapFrameProperty, LevelsHalveUntilOnePixel)
{
    CFrame frame;
    frame.Initialize(64, 64, 32);
    CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
    ASSERT_NE(mip, nullptr);
    EXPECT_EQ(mip->GetSourceFrame(), &frame);
    // 64 halves six times before it reaches 1, so level 6 is the last that shrinks. Level n is at
    // index n - 1 because level 0 means the source itself.
    const unsigned int sizes[] = {32, 16, 8, 4, 2, 1};
    for (unsigned int level = 1; level <= 6; ++level) {
        ASSERT_NE(mip->GetLevel(level), nullptr);
        EXPECT_EQ(mip->GetLevel(level)->GetWidth(), sizes[level - 1]) << level;
        EXPECT_EQ(mip->GetLevel(level)->GetHeight(), sizes[level - 1]) << level;
    }
    // Asking beyond the last shrinking level is allowed and gives the one-pixel frame again, the
    // same object and not a copy.
    for (unsigned int level = 7; level <= 12; ++level)
        EXPECT_EQ(mip->GetLevel(level), mip->GetLevel(6)) << level;

    // Each level down doubles the scale still to be applied, and the descent stops before either
    // axis would exceed 1. For (0.1, 0.2) that gives (0.2, 0.4), then (0.4, 0.8) at level 2;
    // another step would make y 1.6. With (0.6, 0.1) the x axis would already reach 1.2, so the
    // source is used. Exactly 1.0 is still accepted, and 0.001 x 64 is 0.064 at level 6.
    struct Case {
        float scaleX, scaleY;
        unsigned int level;  // 0: the source
        float usedX, usedY;
    } cases[] = {
        {0.3f, 0.3f, 1, 0.6f, 0.6f},
        {0.1f, 0.2f, 2, 0.4f, 0.8f},
        {0.6f, 0.1f, 0, 0.6f, 0.1f},
        {0.5f, 0.5f, 1, 1.0f, 1.0f},
        // Smaller than the last level that still shrinks: that level.
        {0.001f, 0.001f, 6, 0.064f, 0.064f},
    };
    for (const Case& c : cases) {
        // GetMipMapFrame rewrites both scales in place to fit the frame it returns, so it works on
        // copies and the case keeps its inputs for the failure message.
        float x = c.scaleX, y = c.scaleY;
        const CFrameInterface* chosen = mip->GetMipMapFrame(&x, &y);
        EXPECT_EQ(chosen, c.level ? mip->GetLevel(c.level) : &frame) << c.scaleX << " " << c.scaleY;
        EXPECT_FLOAT_EQ(x, c.usedX);
        EXPECT_FLOAT_EQ(y, c.usedY);
    }
}

TEST(MipMapFrameProperty, FramesThatCannotShrinkAreTheirOwnLevels)
{
    // A single pixel, and depths whose pixels cannot be averaged.
    struct Case {
        // Depth 16 holds packed colours and depth 8 palette indices; the mean of two such raw
        // values is not the mean of their colours.
        unsigned int width, height, depth;
    } cases[] = {{1, 1, 32}, {8, 8, 16}, {8, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        CFrame frame;
        frame.Initialize(c.width, c.height, c.depth);
        CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
        for (unsigned int level = 1; level <= 12; ++level)
            EXPECT_EQ(mip->GetLevel(level), &frame);
        // The source is returned however small the scale is, so the scale must come back
        // unchanged; doubling it would draw the frame too large.
        float x = 0.01f, y = 0.01f;
        EXPECT_EQ(mip->GetMipMapFrame(&x, &y), &frame);
        EXPECT_FLOAT_EQ(x, 0.01f);
        CFrame half;
        // A refusal is reported by the return value, and the destination is left without a buffer.
        EXPECT_FALSE(CMipMapFrameProperty::DownSample2X(&half, &frame));
        EXPECT_EQ(half.GetBuffer(), nullptr);
    }
}

TEST(MipMapFrameProperty, HalvingAverages)
{
    // 32 bits: colours weighted by alpha, alpha the rounded mean.
    CFrame block;
    block.Initialize(2, 2, 32);
    FillRaw(&block, {0xFFFF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF});
    // The offset is halved with the frame and rounds towards zero: -3 becomes -1 and 5 becomes 2.
    block.SetUpperLeftOffset(-3, 5);
    CFrame half;
    ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &block));
    EXPECT_EQ(half.GetWidth(), 1u);
    // PPoint takes hot-spot coordinates, so the upper left offset addresses the first pixel of the
    // buffer. The red pixel alone has alpha, so the colour stays pure red, while the alpha is 255
    // / 4 = 63.75, rounded to 64 (0x40).
    EXPECT_EQ(half.PPoint(half.GetUpperLeftOffsetX(), half.GetUpperLeftOffsetY()), 0x40FF0000u);
    EXPECT_EQ(half.GetUpperLeftOffsetX(), -1);
    EXPECT_EQ(half.GetUpperLeftOffsetY(), 2);

    // A block whose weighted mean and alpha mean both round up: red (56 x 100 + 40 x 3) / 358
    // is 15.98 → 16, alpha 358 / 4 is 89.5 → 90; truncating would give 15 and 89.
    FillRaw(&block, {0xFF000000, 0x64380000, 0x004D0000, 0x03280000});
    // The third pixel has red 77 but alpha 0, so it adds nothing to the sum of 5720 or to the
    // total weight of 358.
    ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &block));
    EXPECT_EQ(RawAt(half, 0, 0), 0x5A100000u);

    // All transparent: the top-left pixel's colour.
    FillRaw(&block, {0x00102030, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF});
    // The weights add up to 0 here, so a weighted mean would divide by zero; the colour has to
    // come from somewhere else.
    ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &block));
    EXPECT_EQ(RawAt(half, 0, 0), 0x00102030u);

    // 24 bits, width 5: two columns, each from rows 2y and 2y + 1 from their first pixel.
    CFrame wide;
    // The fifth column has no partner and is dropped; its value 250 would visibly raise a mean
    // that included it by mistake.
    wide.Initialize(5, 2, 24);
    FillRaw(&wide, {10, 20, 30, 40, 250, 11, 21, 31, 41, 250});
    ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &wide));
    EXPECT_EQ(half.GetWidth(), 2u);
    EXPECT_EQ(half.GetHeight(), 1u);
    // Adding 2 before the shift rounds to the nearest whole number: 64 >> 2 is 16 here, and 144 >>
    // 2 is 36 for the second column.
    EXPECT_EQ(RawAt(half, 0, 0), uint32_t((10 + 20 + 11 + 21 + 2) >> 2));
    EXPECT_EQ(RawAt(half, 1, 0), uint32_t((30 + 40 + 31 + 41 + 2) >> 2));

    // One row and one column: pairs, rounded up.
    CFrame row;
    // The third pixel is left over and ignored. The alphas 1 and 2 average 1.5, which becomes 2,
    // and the weighted colour (1 x 1 + 2 x 2) / 3 = 1.67 also becomes 2.
    row.Initialize(3, 1, 32);
    FillRaw(&row, {0x01010101, 0x02020202, 0xFFFFFFFF});
    ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &row));
    EXPECT_EQ(half.GetWidth(), 1u);
    EXPECT_EQ(RawAt(half, 0, 0), 0x02020202u);
    CFrame column;
    // Rows pair up as (1, 2) and (100, 103), whose means 1.5 and 101.5 become 2 and 102; the width
    // stays at one pixel.
    column.Initialize(1, 4, 24);
    FillRaw(&column, {1, 2, 100, 103});
    ASSERT_TRUE(CMipMapFrameProperty::DownSample2X(&half, &column));
    EXPECT_EQ(half.GetHeight(), 2u);
    EXPECT_EQ(RawAt(half, 0, 0), 2u);
    EXPECT_EQ(RawAt(half, 0, 1), 102u);
}

TEST(FrameDerivatives, NeverWrittenAndBuiltPerFrame)
{
    CFrame frame;
    frame.Initialize(4, 4, 32);
    CMipMapFrameProperty::GetMipMapFrameProperty(&frame);
    CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(&frame);
    EXPECT_FALSE(CMipMapFrameProperty::GetDynamicProperty()->GetWriteToAscii());
    EXPECT_FALSE(CMaxAlphaFrameProperty::GetDynamicProperty()->GetWriteToBinary());

    // Another frame builds its own levels for its own pixels.
    CFrame copy;
    // The size differs from the first frame's on purpose: level 1 must be 4 wide, where levels
    // taken over from the 4 x 4 frame would give 2.
    copy.Initialize(8, 8, 32);
    CMipMapFrameProperty* mip = CMipMapFrameProperty::GetMipMapFrameProperty(&copy);
    EXPECT_EQ(mip->GetSourceFrame(), &copy);
    EXPECT_EQ(mip->GetLevel(1)->GetWidth(), 4u);
}

TEST(FrameObjectProperty, OwnsItsObjectAndCopiesOnlyWhatIsNotDerived)
{
    // The last argument decides whether the value goes along when its owner is copied: false for
    // data that can be rebuilt from the owner, true for data that would otherwise be lost.
    CFrameObjectProperty derived("Test Derived Copy", CFrame::SGetClassInfo(), false);
    CFrameObjectProperty owned("Test Owned Palette", CPaletteHolder::SGetClassInfo(), true);
    // Owners whose class keeps its dynamic properties when copied.
    CPaletteHolder first, second;
    CFrame* cached = new CFrame;
    cached->Initialize(2, 2, 32);
    derived.SetValue(&first, cached);
    CPaletteHolder* holder = new CPaletteHolder;
    holder->m_Palette.Allocate(PaletteOperation_Remap);
    holder->m_Palette.GetData()[1] = 77;
    owned.SetValue(&first, holder);
    EXPECT_EQ(derived.GetValue(&first), cached);

    // An object of another class is refused.
    derived.SetValue(&second, new CPaletteHolder);
    EXPECT_EQ(derived.GetValue(&second), nullptr);

    // Copy brings over the dynamic properties, which is where the two flags show: the frame stays
    // behind and the palette holder is duplicated.
    second.Copy(&first);
    EXPECT_EQ(derived.GetValue(&second), nullptr);
    const CPaletteHolder* copied = static_cast<const CPaletteHolder*>(owned.GetValue(&second));
    ASSERT_NE(copied, nullptr);
    // The copy must be a separate object, or two owners would hold the same pointer. The value 77
    // then shows that the palette's contents were duplicated too.
    EXPECT_NE(copied, holder);
    ASSERT_NE(copied->m_Palette.GetData(), nullptr);
    EXPECT_EQ(copied->m_Palette.GetData()[1], 77);

    // Detaching gives the object back alive and clears the slot, so from here the test owns it and
    // has to delete it.
    CObject* detached = derived.DetachValue(&first);
    EXPECT_EQ(detached, cached);
    EXPECT_EQ(derived.GetValue(&first), nullptr);
    delete detached;
    // The remaining values are removed while both property objects still exist.
    first.RemoveAllDynamicProperties();
    second.RemoveAllDynamicProperties();
}
