// Sequence, letter, cross-fade, array-index, thermometer, box and offset items.
#include <gtest/gtest.h>

#include <memory>

#include "CallLogFrame.h"
#include "LayoutTestSupport.h"
#include "SequenceTestSupport.h"
#include "image/TransformedFrameCache.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/TextSubstitution.h"
#include "runtime/LevelEditorState.h"

// Draws the image items one at a time and checks either the calls they make on a logging frame or
// the pixels they leave in a real one. The logging frame shows which source picture was used and
// where, while the pixel targets show coverage and colour. Items that depend on a value read it
// from a substitution list that Values() fills just before the draw. That list is shared by all
// calls, so each call replaces the contents an earlier result pointed to, and two results cannot
// be used side by side.
class ImageOverlaysTest : public CLayoutTest {
protected:
    // Draws the item (kept by the caller) once with the parameters' fields given.
    void Draw(CFrameOverlay* item, CFrameInterface* target, CTextSubstitutionList* substitutions = nullptr,
              bool editorView = false, CFPoint offset = CFPoint(0, 0), float opacity = 1.0f)
    {
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = target;
        params.m_pSubstitutions = substitutions;
        params.m_bEditorView = editorView;
        params.m_Offset = offset;
        params.m_Opacity = opacity;
        item->Draw(&params);
        // An item may point the parameters at another frame while it draws, but it has to put the
        // caller's frame back before it returns.
        EXPECT_EQ(params.m_pFrame, target);
    }
    static CTextSubstitutionList* Values(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        // Being static, the list outlives the call, so the returned pointer stays valid, and it is
        // emptied first so that no token from an earlier case remains.
        static CTextSubstitutionList s_List;
        s_List.ResetToDefault();
        for (const auto& [token, text] : entries)
            s_List.AddSubstitution(token, text);
        return &s_List;
    }
};

TEST_F(ImageOverlaysTest, ASequenceIsBlittedUntransformedWithinAHundredthOfItsNeutralScale)
{
    const unsigned int index = AddSequence("Dot", 4, 4, CColor(255, 0, 0, 255));
    CSequence* sequence = DefaultSequenceList.GetObject(index);
    CFrameOverlaySequenceOverlay item;
    item.ResetToDefault();
    item.m_Sequence = index;
    item.m_Position = CPoint(5, 6);
    // Both values are 0.005 away from neutral, inside the hundredth that counts as untransformed.
    item.m_Scale = 1.005f;
    item.m_Rotate = 0.005f;
    CCallLogFrame target(20, 20);
    Draw(&item, &target);
    ASSERT_EQ(target.CallsOf("Blit").size(), 1u);
    // The source is the sequence's own frame and not an equal copy, which shows that no
    // transformed image was made.
    EXPECT_EQ(target.CallsOf("Blit")[0].m_pSource, sequence->GetpFrame(0));
    EXPECT_EQ(target.CallsOf("Blit")[0].m_HotSpot, CPoint(5, 6));

    item.m_Scale = 1.02f;
    target.m_Calls.clear();
    Draw(&item, &target);
    ASSERT_EQ(target.CallsOf("Blit").size(), 1u);
    const CFrameInterface* scaled = target.CallsOf("Blit")[0].m_pSource;
    EXPECT_NE(scaled, sequence->GetpFrame(0));
    // Asking the cache with the same angle, scale, colour and mode must return the very image the
    // draw used. The small rotation belongs to the request too: once the scale is out of
    // tolerance, the angle is no longer dropped.
    CBlitXParams params(sequence->GetpFrame(0), 0, 0, 0.005f, 1.02f, 1.02f, CFrameInterface::WHITE, 0);
    EXPECT_EQ(CTransformedFrameCache::GetTransformedFrame(sequence->GetpFrame(0), &params), scaled);

    // The tool tip shows over an opaque pixel of what was drawn.
    SetText(&item.m_ToolTip, "A dot");
    // Back at neutral scale the dot covers x 5 to 8 and y 6 to 9, so (7, 7) lies on it and (9, 7)
    // is the first column beside it.
    item.m_Scale = 1.0f;
    CFrameOverlay::CDrawParams over;
    over.m_pFrame = &target;
    over.m_MousePosition = CPoint(7, 7);
    item.Draw(&over);
    EXPECT_STREQ(over.m_ToolTip.GetCharPtr(), "A dot");
    CFrameOverlay::CDrawParams beside;
    beside.m_pFrame = &target;
    beside.m_MousePosition = CPoint(9, 7);
    item.Draw(&beside);
    EXPECT_STREQ(beside.m_ToolTip.GetCharPtr(), "");
}

TEST_F(ImageOverlaysTest, LettersAreFramesFromTheAOnAQTakesTheNextLetterAlong)
{
    CFrameOverlayTextMadeOfImagesOverlay item;
    item.ResetToDefault();
    item.m_PictureOfAnA = 10;
    item.m_TextBoundsLeft = CPoint(0, 3);
    item.m_TextBoundsWidth = 30;
    item.m_SpaceBetweenLetters = 2;
    item.m_Justification = 1;
    SetText(&item.m_TextString, "quit");
    CCallLogFrame target(40, 10);
    Draw(&item, &target);
    // Four cells of 4 + 2: total 22, centred in 30 from x 4; the U is carried by the Q.
    const auto blits = target.CallsOf("Blit");
    ASSERT_EQ(blits.size(), 3u);
    const unsigned int frames[] = {26, 18, 29};
    const int xs[] = {4, 10, 16};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(blits[size_t(i)].m_pSource, DefaultFrameList.GetObject(frames[i])) << i;
        EXPECT_EQ(blits[size_t(i)].m_HotSpot, CPoint(xs[i], 3)) << i;
    }
    // Digits and blanks take a cell and draw nothing.
    SetText(&item.m_TextString, "A 1B");
    item.m_Justification = 0;
    target.m_Calls.clear();
    Draw(&item, &target);
    ASSERT_EQ(target.CallsOf("Blit").size(), 2u);
    // The B is the fourth character, so three advances of 6 put it at 18 even though the blank and
    // the digit drew nothing.
    EXPECT_EQ(target.CallsOf("Blit")[1].m_HotSpot, CPoint(18, 3));
}

TEST_F(ImageOverlaysTest, LettersThatDoNotFitCloseUpTheirGapPixelByPixel)
{
    struct CCase {
        int64_t m_Count, m_Width, m_Box, m_Gap;
        int64_t m_ExpectedGap, m_ExpectedTotal;
    };
    // The total is count x width + gap x (count - 1). In the first case 400 + 18 = 418 is 68 too
    // wide; at 9 a step that takes 8 steps, so the gap goes from 2 to -6 and the total to 346. In
    // the third the gap stops at -40, where all letters lie on one spot and the total is one
    // letter's width.
    const CCase cases[] = {
        {10, 40, 350, 2, -6, 346},  // 418 falls by 9 a step
        {10, 40, 500, 2, 2, 418},   // fits already
        {10, 40, 5, 2, -40, 40},    // down to an advance of 0
        {1, 40, 10, 2, -40, 40},    // one letter: the gap never helps
        {0, 40, -10, -5, -40, 40},  // nothing to draw; the total grows as the gap shrinks
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Count << " letters in " << c.m_Box);
        int64_t gap = c.m_Gap;
        int64_t total = 0;
        // The gap is both input and result, while the total is only a result, so its starting
        // value does not matter.
        CFrameOverlayTextMadeOfImagesOverlay::FitLetters(c.m_Count, c.m_Width, c.m_Box, &gap, &total);
        EXPECT_EQ(gap, c.m_ExpectedGap);
        EXPECT_EQ(total, c.m_ExpectedTotal);
        // The same as closing the gap one pixel at a time.
        int64_t stepGap = c.m_Gap;
        int64_t stepTotal = c.m_Count * c.m_Width + stepGap * (c.m_Count - 1);
        // There are two ways to stop: the letters fit, or the advance from one letter to the next
        // has reached 0.
        while (stepTotal > c.m_Box && stepGap + c.m_Width > 0) {
            --stepGap;
            // With no letters this subtracts -1, so the total grows at each step and only the
            // limit on the advance ends the loop.
            stepTotal -= c.m_Count - 1;
        }
        EXPECT_EQ(gap, stepGap);
        EXPECT_EQ(total, stepTotal);
    }
}

TEST_F(ImageOverlaysTest, ArraysCrossFadeFromTheWholePartToTheNextPicture)
{
    // The two array kinds hold different indexes, to sequences or to frames, but must behave
    // alike, so one table of cases runs over both.
    for (bool sequences : {false, true}) {
        SCOPED_TRACE(sequences ? "sequences" : "frames");
        std::unique_ptr<CFrameOverlay> item;
        const CFrameInterface* pictures[3];
        if (sequences) {
            auto* images = NewItem<CArrayOfImagesFrameOverlayOverlay>();
            for (unsigned int i = 0; i < 3; ++i) {
                const unsigned int index = AddSequence(i == 0 ? "P1" : i == 1 ? "P2" : "P3", 2, 2, TestFrameColor(i));
                AddIndex(images, &CArrayOfImagesFrameOverlayOverlay::m_NumSequenceIndexes,
                         &CArrayOfImagesFrameOverlayOverlay::m_SequenceIndexArray, index);
                pictures[i] = DefaultSequenceList.GetObject(index)->GetpFrame(0);
            }
            images->m_Position = CPoint(3, 4);
            item.reset(images);
        } else {
            auto* frames = NewItem<CArrayOfFramesFrameOverlayOverlay>();
            for (unsigned int i = 0; i < 3; ++i) {
                AddIndex(frames, &CArrayOfFramesFrameOverlayOverlay::m_NumFrameIndexes,
                         &CArrayOfFramesFrameOverlayOverlay::m_FrameIndexArray, 5 + i);
                pictures[i] = DefaultFrameList.GetObject(5 + i);
            }
            frames->m_Position = CPoint(3, 4);
            item.reset(frames);
        }
        struct CCase {
            const char* m_Value;
            int m_Whole;  // picture drawn whole (-1: none)
            int m_Blend;  // picture blended over it (-1: none)
            unsigned int m_Alpha;
        };
        // The whole part counts pictures from 1, and the fraction sets how strongly the next one
        // lies over it. For 2.5 the second picture (index 1) is drawn whole and the third is
        // blended at alpha 128; for 1.25 the alpha is 64. Below 1 there is no whole picture, above
        // the last one the value stops there, and a negative value draws nothing.
        const CCase cases[] = {{"2.5", 1, 2, 128},  {"7", 2, -1, 0},  {"-3", -1, -1, 0},
                               {"0.5", -1, 0, 128}, {"0", -1, -1, 0}, {"1.25", 0, 1, 64}};
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.m_Value);
            CCallLogFrame target(10, 10);
            Draw(item.get(), &target, Values({{"%s[Something]", c.m_Value}}));
            const auto blits = target.CallsOf("Blit");
            const auto renders = target.CallsOf("Render");
            // The checks on the counts return from the test when they fail, so the indexing after
            // them cannot run past an empty list.
            ASSERT_EQ(blits.size(), c.m_Whole >= 0 ? 1u : 0u);
            if (c.m_Whole >= 0) {
                EXPECT_EQ(blits[0].m_pSource, pictures[c.m_Whole]);
                EXPECT_EQ(blits[0].m_HotSpot, CPoint(3, 4));
            }
            ASSERT_EQ(renders.size(), c.m_Blend >= 0 ? 1u : 0u);
            if (c.m_Blend >= 0) {
                EXPECT_EQ(renders[0].m_pSource, pictures[c.m_Blend]);
                EXPECT_EQ(renders[0].m_Color.GetAlpha(), c.m_Alpha);
                EXPECT_FLOAT_EQ(renders[0].m_X, 3.0f);
                EXPECT_FLOAT_EQ(renders[0].m_Y, 4.0f);
            }
        }
    }
}

TEST_F(ImageOverlaysTest, AnIndexDrawsOneChildAndASearchLooksOnlyInIt)
{
    CArrayIndexFrameOverlay item;
    item.ResetToDefault();
    item.m_ID = "Chooser";
    auto* a = AppendToItemArray(&item, &CArrayIndexFrameOverlay::m_NumOverlays,
                                &CArrayIndexFrameOverlay::m_pOverlayArray, NewItem<CTestProbeOverlay>());
    a->m_ID = "A";
    // The empty entry keeps its place in the array, so B has index 2 and not 1.
    AppendToItemArray(&item, &CArrayIndexFrameOverlay::m_NumOverlays, &CArrayIndexFrameOverlay::m_pOverlayArray,
                      static_cast<CTestProbeOverlay*>(nullptr));
    auto* b = AppendToItemArray(&item, &CArrayIndexFrameOverlay::m_NumOverlays,
                                &CArrayIndexFrameOverlay::m_pOverlayArray, NewItem<CTestProbeOverlay>());
    b->m_ID = "B";
    std::unique_ptr<CFrame> target(NewTarget(4, 4));
    // Index 1 is the empty entry, 3 is one past the end and -1 lies before the start; none of them
    // may draw or crash.
    for (const char* index : {"1", "3", "-1"})
        Draw(&item, target.get(), Values({{"%s[Number]", index}}));
    EXPECT_TRUE(a->m_Draws.empty() && b->m_Draws.empty());
    Draw(&item, target.get(), Values({{"%s[Number]", "2"}}));
    EXPECT_EQ(b->m_Draws.size(), 1u);
    Draw(&item, target.get(), Values({{"%s[Number]", "0"}}));
    Draw(&item, target.get(), Values({{"%s[Number]", "x"}}));  // not a number: 0
    EXPECT_EQ(a->m_Draws.size(), 2u);

    // The value 0 selects A, so B is not found although it is in the array. The chooser's own ID,
    // searched for below, is found as well.
    EXPECT_EQ(item.FindChildOverlay("B", Values({{"%s[Number]", "0"}}), nullptr), nullptr);
    EXPECT_EQ(item.FindChildOverlay("b", Values({{"%s[Number]", "2"}}), nullptr), b);
    EXPECT_EQ(item.FindChildOverlay("Chooser", Values({{"%s[Number]", "0"}}), nullptr), &item);
    // A move reaches all children, chosen or not, and steps over the empty entry. Otherwise the
    // pictures would no longer line up when the index changes.
    item.Move(2, 3);
    EXPECT_EQ(a->m_Position, CPoint(2, 3));
    EXPECT_EQ(b->m_Position, CPoint(2, 3));
}

TEST_F(ImageOverlaysTest, AThermometerRevealsItsFillByValueOverRange)
{
    AddSequence("!None", 1, 1, CColor(0, 0, 0, 0));  // index 0 means no background
    const unsigned int background = AddSequence("Back", 10, 100, CColor(0, 0, 255, 255));
    const unsigned int fill = AddSequence("Fill", 10, 100, CColor(255, 0, 0, 255));
    CThermometerFrameOverlay item;
    item.ResetToDefault();
    item.m_FillSequence = fill;
    item.m_Position = CPoint(2, 5);
    item.m_bVertical = true;
    struct CCase {
        const char* m_Value;
        const char* m_Range;
        int m_FilledRows;
    };
    // "-5" keeps its sign: an empty gauge, not a half-full one.
    const CCase cases[] = {{"25", "100", 25}, {"x25y", "1,00", 25}, {"-5", "10", 0},
                           {"5", "0", 0},     {"50", "10", 100},    {"1.5", "2", 75}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Value << " of " << c.m_Range);
        std::unique_ptr<CFrame> target(NewTarget(20, 120));
        Draw(&item, target.get(), Values({{"%s[Value]", c.m_Value}, {"%s[MaxValue]", c.m_Range}}));
        EXPECT_EQ(CountDrawnPixels(*target, CRect(0, 0, 20, 120)), 10 * c.m_FilledRows);
        if (c.m_FilledRows) {
            // The gauge ends at y 5 + 100 = 105 and fills upwards from there: 25 rows take y 80 to
            // 104.
            EXPECT_EQ(DrawnBounds(*target), CRect(2, 105 - c.m_FilledRows, 12, 105));
        }
    }

    // Horizontal over a background: the fill grows from the left over the whole background.
    item.m_bVertical = false;
    item.m_BackgroundSequence = background;
    std::unique_ptr<CFrame> target(NewTarget(20, 120));
    // Three tenths of 10 columns is 3, so x 2 to 4 show the fill and x 5 is the first column of
    // background.
    Draw(&item, target.get(), Values({{"%s[Value]", "3"}, {"%s[MaxValue]", "10"}}));
    EXPECT_EQ(RGBAAt(target.get(), 4, 50), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(target.get(), 5, 50), 0x0000FFFFu);
    // This is exactly the 10 x 100 of the background, since the fill lies on top of it and adds no
    // pixels outside.
    EXPECT_EQ(CountDrawnPixels(*target, CRect(0, 0, 20, 120)), 1000);

    // In editor view the gauge sweeps once a second.
    CFakeTicks ticks(123750);
    std::unique_ptr<CFrame> sweeping(NewTarget(20, 120));
    item.m_BackgroundSequence = 0;
    Draw(&item, sweeping.get(), Values({{"%s[Value]", "0"}, {"%s[MaxValue]", "0"}}), true);
    EXPECT_EQ(DrawnBounds(*sweeping), CRect(2, 5, 10, 105));  // round(10 x 0.75)
}

TEST_F(ImageOverlaysTest, ABoxDrawsItsRingsUntilNothingIsLeftThenItsFill)
{
    struct CCase {
        CPoint m_Size;
        int m_Width;
        int m_OutlinePixels;
        int m_FillPixels;
    };
    // A ring is one pixel wide. For 4 x 10 the rings have 24 and 16 pixels, which is already the
    // whole box. For 5 x 10 they have 26, 18 and 6, the last being a single column of 1 x 6. For 6
    // x 6 with one ring, 20 pixels go to the outline and 4 x 4 = 16 remain to fill. A width of 0
    // or less leaves the whole box to the fill.
    const CCase cases[] = {
        {{4, 10}, 3, 40, 0},  // two rings: the third would start with equal left and right
        {{5, 10}, 3, 50, 0},  // three rings; an odd size is not turned inside out
        {{6, 6}, 1, 20, 16}, {{6, 6}, 0, 0, 36}, {{6, 6}, -2, 0, 36},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Size.x << "x" << c.m_Size.y << " outline " << c.m_Width);
        std::unique_ptr<CFrame> target(NewTarget(20, 20));
        CBoxFrameOverlay* box =
            static_cast<CBoxFrameOverlay*>(NewBox(3, 4, c.m_Size.x, c.m_Size.y, CColor(0, 0, 255, 255)));
        box->m_OutlineWidth = c.m_Width;
        box->m_OutlineColor = CColor(255, 0, 0, 255);
        Draw(box, target.get());
        int outline = 0, fill = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const uint32_t pixel = RGBAAt(target.get(), x, y);
                outline += pixel == 0xFF0000FFu;
                fill += pixel == 0x0000FFFFu;
                // Any colour counts here, so a pixel outside the box fails even if it belongs to
                // neither the outline nor the fill.
                if (pixel != kBlack) {
                    EXPECT_TRUE(x >= 3 && x < 3 + c.m_Size.x && y >= 4 && y < 4 + c.m_Size.y) << x << "," << y;
                }
            }
        EXPECT_EQ(outline, c.m_OutlinePixels);
        EXPECT_EQ(fill, c.m_FillPixels);
        // Drawing does not take over the box, so the test deletes it itself.
        delete box;
    }
    // Rings that cannot show cost nothing: a box reaching far beyond the target, with as many
    // rings, covers the target with the rings that cross it, and nothing is left to fill.
    std::unique_ptr<CFrame> covered(NewTarget(20, 20));
    // The box lies evenly around the target: after a billion rings what remains is exactly the 20
    // x 20 of the target, and the next ten rings cover it. Drawing from the outside one by one
    // would go through that billion first.
    CBoxFrameOverlay* huge = static_cast<CBoxFrameOverlay*>(
        NewBox(-1000000000, -1000000000, 2000000020, 2000000020, CColor(0, 0, 255, 255)));
    huge->m_OutlineWidth = 2000000000;
    huge->m_OutlineColor = CColor(255, 0, 0, 255);
    Draw(huge, covered.get());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(RGBAAt(covered.get(), x, y), 0xFF0000FFu) << x << "," << y;
    // A box whose far edge lies past the integers draws nothing, as it lies off the target.
    huge->m_Position = CPoint(2147483000, 0);
    // 2147483000 + 2000 is 1353 more than a 32-bit int can hold, so the right edge cannot be
    // worked out in that type.
    huge->m_Size = CPoint(2000, 10);
    std::unique_ptr<CFrame> beyond(NewTarget(20, 20));
    Draw(huge, beyond.get());
    EXPECT_EQ(CountDrawnPixels(*beyond, CRect(0, 0, 20, 20)), 0);
    delete huge;

    // A colour of alpha 0 is not drawn.
    std::unique_ptr<CFrame> target(NewTarget(20, 20));
    CBoxFrameOverlay* box = static_cast<CBoxFrameOverlay*>(NewBox(3, 4, 6, 6, CColor(0, 0, 255, 0)));
    box->m_OutlineWidth = 1;
    Draw(box, target.get());
    // The 20 pixels are the one ring around 6 x 6, in the outline colour the box has by default;
    // the 16 inside stay untouched.
    EXPECT_EQ(CountDrawnPixels(*target, CRect(0, 0, 20, 20)), 20);
    delete box;
}

TEST_F(ImageOverlaysTest, TheOffsetKindMovesItsChildByTheLimitedFraction)
{
    COffsetScaledAmountFrameOverlay item;
    item.ResetToDefault();
    item.m_Offset = CFPoint(100, 0);
    item.m_Min = 0.2f;
    item.m_Max = 0.8f;
    auto* probe = NewItem<CTestProbeOverlay>();
    probe->m_Position = CPoint(1, 1);
    item.m_pOverlay = probe;
    struct CCase {
        const char* m_Value;
        int m_X;
    };
    // The fraction is value over range, held between 0.2 and 0.8, and moves the probe from x 1 by
    // that part of 100. So 9 of 10 is cut to 0.8 and gives 81, 1 of 10 is raised to 0.2 and gives
    // 21, and 5 of 10 gives 51 unchanged.
    const CCase cases[] = {{"9", 81}, {"1", 21}, {"5", 51}, {"-5", 21}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Value);
        std::unique_ptr<CFrame> target(NewTarget(120, 4));
        Draw(&item, target.get(), Values({{"%s[Value]", c.m_Value}, {"%s[Range]", "10"}}));
        EXPECT_EQ(DrawnBounds(*target), CRect(c.m_X, 1, c.m_X + 1, 2));
    }
    // "Min" above "Max": always "Max".
    item.m_Min = 0.9f;
    // The upper limit is applied last: 0 is first raised to 0.9 and then cut to 0.8. With the
    // limits crossed, a range of 0 ends at the same value.
    EXPECT_FLOAT_EQ(item.GetFraction(Values({{"%s[Value]", "0"}, {"%s[Range]", "10"}})), 0.8f);
    EXPECT_FLOAT_EQ(item.GetFraction(Values({{"%s[Value]", "5"}, {"%s[Range]", "0"}})), 0.8f);
    item.Move(4, 5);
    // The move goes to the child, from (1, 1) by (4, 5).
    EXPECT_EQ(probe->m_Position, CPoint(5, 6));
}

TEST_F(ImageOverlaysTest, LettersGaugesAndBoxesIgnoreTheTransformAsSequencesDoInTheLevelEditor)
{
    const unsigned int index = AddSequence("Dot", 4, 4, CColor(255, 0, 0, 255));
    std::vector<std::unique_ptr<CFrameOverlay>> items;
    auto* letters = NewItem<CFrameOverlayTextMadeOfImagesOverlay>();
    SetText(&letters->m_TextString, "AB");
    items.emplace_back(letters);
    auto* gauge = NewItem<CThermometerFrameOverlay>();
    gauge->m_FillSequence = index;
    items.emplace_back(gauge);
    items.emplace_back(NewBox(1, 1, 5, 5, CColor(0, 255, 0, 255)));
    auto* sequence = NewItem<CFrameOverlaySequenceOverlay>();
    sequence->m_Sequence = index;
    sequence->m_Position = CPoint(8, 8);
    items.emplace_back(sequence);
    for (bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen ? "level editor open" : "level editor closed");
        const CLevelEditorActiveHook open = [] { return true; };
        // The hook is shared state outside the fixture, so the one in place before is kept and put
        // back at the end of each pass. A null hook stands for a closed editor.
        const CLevelEditorActiveHook previous = SetLevelEditorActiveHook(editorOpen ? open : nullptr);
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            std::unique_ptr<CFrame> plain(NewTarget(30, 30));
            std::unique_ptr<CFrame> moved(NewTarget(30, 30));
            Draw(items[i].get(), plain.get(), Values({{"%s[Value]", "1"}, {"%s[MaxValue]", "1"}}));
            // The second draw differs only in its offset and in half opacity, so any pixel that
            // differs comes from the transform.
            Draw(items[i].get(), moved.get(), Values({{"%s[Value]", "1"}, {"%s[MaxValue]", "1"}}), false, CFPoint(5, 3),
                 0.5f);
            // Without this check an item that drew nothing would pass as ignoring the transform,
            // because two blank targets are equal.
            EXPECT_GT(CountDrawnPixels(*plain, CRect(0, 0, 30, 30)), 0);
            // The sequence is the one item here that follows the transform, and only while the
            // level editor is closed.
            const bool followsTransform = items[i].get() == sequence && !editorOpen;
            EXPECT_EQ(CountDifferentPixels(*plain, *moved) != 0, followsTransform);
        }
        // The checks in the loop above continue after a failure instead of leaving the test, so
        // the hook is put back even then.
        SetLevelEditorActiveHook(previous);
    }
}
