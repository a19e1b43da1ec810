// The drawing interface's shared helpers: rectangle and line clipping, outlines, the blit at a
// point, transformed-blit point mapping, renderable objects and class records.
#include <gtest/gtest.h>

#include <cmath>

#include "blit/Blit.h"
#include "image/FrameInterface.h"
#include "RecordingFrame.h"

namespace {

// Formats a rectangle as "left,top,right,bottom", so a failed comparison prints all four edges.
// For recorded lines the same text reads as x1,y1,x2,y2.
std::string Str(const CRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The fields the point mapping reads from a transformed blit.
struct CTestBlitX {
    // The defaults describe an identity placement: unit scale, no rotation, position and centre at
    // zero. A test sets only the fields it is about. The scales must stay non-zero, because
    // mapping back to the source has to undo them.
    float m_X = 0, m_Y = 0, m_Rotation = 0, m_ScaleX = 1, m_ScaleY = 1, m_CenterX = 0, m_CenterY = 0;
    uint32_t m_Flags = 0;
    const CFrameInterface* m_pSourceFrame = nullptr;
};

// Exists only to supply a distinct address that can be compared after the blit call; it adds no
// drawing behaviour of its own.
class CPointTestMode : public CBlitType {
public:
    ~CPointTestMode() override = default;
};

// The base class is abstract, so this supplies the one override needed to create an object and
// look at its fields.
class CTestRenderable : public CRenderableObject {
public:
    bool Render(CFrameInterface*) const override { return false; }
};

}  // namespace

TEST(FrameInterfaceClip, ClipRectsMovesThePairedEdgesByTheSameAmounts)
{
    const CRect clip(0, 0, 100, 100);
    // Each edge of the rectangle that moves carries the same edge of the paired one by the same
    // distance. In the fourth case right goes from 110 to 100 and bottom from 120 to 100, so the
    // paired right goes from 20 to 10 and the paired bottom from 25 to 5. A failing clip leaves
    // its partial work behind: with left -30 and right -10, left becomes 0, which is past right,
    // and the call returns false with the other edges as they were.
    struct Case {
        CRect rect, paired;
        bool result;
        CRect rectAfter, pairedAfter;
    } cases[] = {
        // Inside: unchanged, also when empty.
        {{10, 10, 20, 20}, {0, 0, 10, 10}, true, {10, 10, 20, 20}, {0, 0, 10, 10}},
        {{10, 10, 10, 20}, {0, 0, 0, 10}, true, {10, 10, 10, 20}, {0, 0, 0, 10}},
        {{-5, 0, 10, 10}, {0, 0, 15, 10}, true, {0, 0, 10, 10}, {5, 0, 15, 10}},
        {{90, 95, 110, 120}, {0, 0, 20, 25}, true, {90, 95, 100, 100}, {0, 0, 10, 5}},
        {{-10, -20, 5, 5}, {100, 100, 115, 125}, true, {0, 0, 5, 5}, {110, 120, 115, 125}},
        // Nothing left: false as soon as an edge empties the rectangle.
        {{-30, 10, -10, 20}, {0, 0, 20, 10}, false, {0, 10, -10, 20}, {30, 0, 20, 10}},
        {{10, 100, 20, 120}, {0, 0, 10, 20}, false, {10, 100, 20, 100}, {0, 0, 10, 0}},
        {{10, -20, 20, -5}, {0, 0, 10, 15}, false, {10, 0, 20, -5}, {0, 20, 10, 15}},
        {{100, 10, 120, 20}, {0, 0, 20, 10}, false, {100, 10, 100, 20}, {0, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        CRect rect = c.rect, paired = c.paired;
        // The paired rectangle comes before the one being clipped in the argument list. Both are
        // changed in place, which is why the loop works on copies of the case.
        EXPECT_EQ(CFrameInterface::ClipRects(&clip, &paired, &rect), c.result) << Str(c.rect);
        EXPECT_EQ(Str(rect), Str(c.rectAfter)) << Str(c.rect);
        EXPECT_EQ(Str(paired), Str(c.pairedAfter)) << Str(c.rect);

        // Clipping without a partner must give the same result and the same edges, including the
        // half-moved edges of a failed clip.
        CRect alone = c.rect;
        EXPECT_EQ(CFrameInterface::ClipRect(&clip, &alone), c.result);
        EXPECT_EQ(Str(alone), Str(c.rectAfter));
    }
}

TEST(FrameInterfaceClip, ClipLineMovesEachEndAlongTheLineThroughTheOther)
{
    const CRect clip(0, 0, 100, 100);
    // Right and bottom are exclusive, so an end clipped there lands on 99. The diagonal from
    // -10,50 to 50,-10 keeps x + y = 40, so it enters at 0,40 and leaves at 40,0. For the last
    // case, x = 99 gives y = 50 + 49 * 200 / 100 = 148, still below the clip, so the bottom edge
    // is used instead: y = 99 gives x = 74.5, stored as 74. Rejected lines keep both ends
    // unchanged.
    struct Case {
        int32_t x1, y1, x2, y2;
        bool result;
        int32_t ex1, ey1, ex2, ey2;
    } cases[] = {
        {5, -10, 5, 300, true, 5, 0, 5, 99},         // vertical
        {-5, 10, 200, 10, true, 0, 10, 99, 10},      // horizontal
        {-10, 50, 50, -10, true, 0, 40, 40, 0},      // diagonal through a corner region
        {10, 20, 30, 40, true, 10, 20, 30, 40},      // inside
        {0, 0, 99, 99, true, 0, 0, 99, 99},          // on the edges, inside
        {-10, 5, -1, 50, false, -10, 5, -1, 50},     // both ends left
        {10, 100, 50, 150, false, 10, 100, 50, 150}, // both below (bottom exclusive)
        {-10, 5, 5, -10, false, -10, 5, 5, -10},     // passes outside the corner
        {50, 50, 150, 50, true, 50, 50, 99, 50},     // one end inside
        {50, 50, 150, 100, true, 50, 50, 99, 74},    // the right edge is enough
        {50, 50, 150, 250, true, 50, 50, 74, 99},    // the bottom edge after the right one fails
    };
    for (const Case& c : cases) {
        // ClipLine writes through all four pointers, so the case values are copied first and stay
        // available for the failure message and the float pass.
        int32_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        EXPECT_EQ(CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2), c.result)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(x1, c.ex1);
        EXPECT_EQ(y1, c.ey1);
        EXPECT_EQ(x2, c.ex2);
        EXPECT_EQ(y2, c.ey2);

        // The float version runs over the same cases. It does not cut its results to whole
        // numbers, so where the integer version stores 74 for 74.5 the two differ by a fraction; a
        // tolerance of one unit allows for that.
        const CFRect fclip(0, 0, 100, 100);
        float fx1 = float(c.x1), fy1 = float(c.y1), fx2 = float(c.x2), fy2 = float(c.y2);
        EXPECT_EQ(CFrameInterface::ClipLine(&fclip, &fx1, &fy1, &fx2, &fy2), c.result);
        EXPECT_NEAR(fx1, float(c.ex1), 1.0f);
        EXPECT_NEAR(fy1, float(c.ey1), 1.0f);
        EXPECT_NEAR(fx2, float(c.ex2), 1.0f);
        EXPECT_NEAR(fy2, float(c.ey2), 1.0f);
    }
}

TEST(FrameInterfaceClip, FloatClipKeepsFractions)
{
    const CFRect clip(0, 0, 10, 10);
    // The line rises 2 over a run of 4. It meets x = 0 half way along, at y = 1 + 2 * 0.5 = 2, and
    // the end inside the clip must not move at all.
    float x1 = -2, y1 = 1, x2 = 2, y2 = 3;
    ASSERT_TRUE(CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2));
    EXPECT_FLOAT_EQ(x1, 0);
    EXPECT_FLOAT_EQ(y1, 2);
    EXPECT_FLOAT_EQ(x2, 2);
    EXPECT_FLOAT_EQ(y2, 3);
}

TEST(FrameInterfaceDraw, OutlinesDrawFourLinesInOrder)
{
    const CColor red(255, 0, 0, 255), light(200, 200, 200, 255), dark(20, 20, 20, 255);
    CRecordingFrame frame(4, 4, 32);
    // Right and bottom are exclusive here too, so a box from 10 to 11 is a single pixel. All four
    // lines shrink to that pixel, and all four are still drawn.
    frame.Box(10, 10, 11, 11, red);
    ASSERT_EQ(frame.m_Calls.size(), 4u);
    for (const CDrawCall& c : frame.m_Calls) {
        EXPECT_EQ(c.m_What, "Line");
        EXPECT_EQ(Str(c.m_Rect), "10,10,10,10");
        EXPECT_EQ(c.m_Color, red);
    }

    // The recording only grows, so it is emptied before the next shape is counted.
    frame.m_Calls.clear();
    CRect r(2, 3, 8, 9);
    frame.Box3DShade(&r, light, dark);
    ASSERT_EQ(frame.m_Calls.size(), 4u);
    // The order is top, bottom, left, right, with the far edges 8 and 9 pulled in to 7 and 8. The
    // lines share their corner points, so the order matters: the light left line comes after the
    // dark bottom one at 2,8, and the dark right line comes after the light top one at 7,3.
    const char* lines[] = {"2,3,7,3", "2,8,7,8", "2,3,2,8", "7,3,7,8"};
    const CColor* colours[] = {&light, &dark, &light, &dark};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Str(frame.m_Calls[i].m_Rect), lines[i]);
        EXPECT_EQ(frame.m_Calls[i].m_Color, *colours[i]);
    }
}

TEST(FrameInterfaceDraw, BoxHelpersForwardRectangles)
{
    CRecordingFrame frame(4, 4, 32);
    CPalette remap;
    frame.TransBox(10, 20, 30, 5, &remap);  // top > bottom: nothing
    frame.TransBox(30, 5, 10, 20, &remap);  // left > right: nothing
    EXPECT_TRUE(frame.m_Calls.empty());
    frame.TransBox(10, 5, 30, 20, &remap);
    frame.FillBox(1, 2, 3, 4, CFrameInterface::BLACK);
    // The recorded floats keep the argument order: two ends as x and y pairs, then the last
    // argument. Index 2 is therefore the x of the second end, and index 4 is the 2.0.
    frame.LineFloat(CFPoint(1.5f, 2.5f), CFPoint(3.5f, 4.5f), CFrameInterface::WHITE, 2.0f);
    ASSERT_EQ(frame.m_Calls.size(), 3u);
    EXPECT_EQ(frame.m_Calls[0].m_What, "TransBox");
    EXPECT_EQ(Str(frame.m_Calls[0].m_Rect), "10,5,30,20");
    EXPECT_EQ(frame.m_Calls[0].m_pOther, &remap);
    EXPECT_EQ(frame.m_Calls[1].m_What, "FillBox");
    EXPECT_EQ(Str(frame.m_Calls[1].m_Rect), "1,2,3,4");
    EXPECT_EQ(frame.m_Calls[2].m_What, "LineFloat");
    EXPECT_EQ(frame.m_Calls[2].m_F[2], 3.5f);
    EXPECT_EQ(frame.m_Calls[2].m_F[4], 2.0f);
}

TEST(FrameInterfaceDraw, BlitAtAPointPlacesTheHotSpot)
{
    CRecordingFrame source(16, 16, 32), target(200, 200, 32);
    // A clip running from -8 to 8 puts the source's origin in the middle of its 16 pixels. The
    // target rectangle is this clip moved by the given point: 100 - 8 = 92 and 50 - 8 = 42 up to
    // 108 and 58, while the source rectangle stays in the source's own coordinates.
    source.m_Clip = CRect(-8, -8, 8, 8);
    CPointTestMode modeObject;
    const CBlitType* mode = &modeObject;  // only passed along
    EXPECT_TRUE(target.Blit(&source, 100, 50, mode));
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(Str(target.m_Calls[0].m_Rect), "92,42,108,58");
    EXPECT_EQ(Str(target.m_Calls[0].m_SourceRect), "-8,-8,8,8");
    EXPECT_EQ(target.m_Calls[0].m_pOther, mode);
    EXPECT_FALSE(target.Blit(nullptr, 0, 0, mode));
}

TEST(FrameInterfaceDraw, DefaultsOfTheOptionalOperations)
{
    CRecordingFrame frame(4, 4, 32);
    // The origin lies three pixels into a row of four, which leaves 3 to its left and 4 - 3 = 1 to
    // its right.
    frame.m_OffsetX = -3;
    CRect r(1, 2, 3, 4);
    // A false result comes with the rectangle untouched, so a caller's earlier values survive the
    // call.
    EXPECT_FALSE(frame.GetBoundingRect(&r));
    EXPECT_EQ(Str(r), "1,2,3,4");
    EXPECT_EQ(frame.GetMipMap(0), nullptr);
    EXPECT_EQ(frame.GetPaletteIfAllocated(), nullptr);
    EXPECT_FALSE(frame.HasPalette());
    EXPECT_TRUE(frame.ShouldCreateMipmapWhenGeneratingNativeVersion());
    EXPECT_EQ(frame.GetFinalTarget(), &frame);
    // The cast makes name lookup start at the interface class, and for a const object, instead of
    // at the recording frame.
    EXPECT_FALSE(static_cast<const CFrameInterface&>(frame).Erase(&r));
    EXPECT_FALSE(frame.BlitX(&frame, 0, 0, 0, 1, 1, CFrameInterface::WHITE, 0, 0, 0));
    EXPECT_EQ(frame.GetWidthRightOfOrigin(), 1);
    EXPECT_EQ(frame.GetWidthLeftOfOrigin(), 3);
    // Four pixels of 32 bits take 4 * 4 = 16 bytes.
    EXPECT_EQ(frame.GetScanWidthBytes(), 16);
}

TEST(FrameInterfaceTransform, KnownMappings)
{
    // Points are measured from the centre 5,5 and the result is added to the position 100,100. In
    // the first case 10 - 5 = 5, doubled to 10, gives x 110. In the second, mirroring turns that
    // 10 into -10 and gives 90, while y becomes (6 - 5) * 3 + 100 = 103. At 90 degrees the offset
    // 1,0 becomes 0,1, and at 180 degrees 2,0 becomes -2,0.
    struct Case {
        float rotation, scaleX, scaleY;
        uint32_t flags;
        CFPoint source, dest;
    } cases[] = {
        {0, 2, 2, 0, {10, 5}, {110, 100}},
        {0, 2, 3, CRenderableObject::kMirrorX, {10, 6}, {90, 103}},
        {0, 1, 1, CRenderableObject::kMirrorY, {6, 8}, {101, 97}},
        {90, 1, 1, 0, {6, 5}, {100, 101}},  // clockwise on a screen whose y grows downwards
        {180, 1, 1, 0, {7, 5}, {98, 100}},
    };
    for (const Case& c : cases) {
        CTestBlitX p;
        p.m_X = 100;
        p.m_Y = 100;
        p.m_CenterX = 5;
        p.m_CenterY = 5;
        p.m_Rotation = c.rotation;
        p.m_ScaleX = c.scaleX;
        p.m_ScaleY = c.scaleY;
        p.m_Flags = c.flags;
        CFPoint dest, back;
        CFrameInterface::BlitXTranformPointFromSourceToDest(&p, &c.source, &dest);
        EXPECT_NEAR(dest.x, c.dest.x, 0.01f) << c.rotation;
        EXPECT_NEAR(dest.y, c.dest.y, 0.01f) << c.rotation;
        // The way back starts from the expected destination, not from the computed one, so
        // matching errors in the two directions cannot cancel out.
        CFrameInterface::BlitXTranformPointFromDestToSource(&p, &c.dest, &back);
        EXPECT_NEAR(back.x, c.source.x, 0.01f) << c.rotation;
        EXPECT_NEAR(back.y, c.source.y, 0.01f) << c.rotation;
    }
}

TEST(FrameInterfaceTransform, RoundTripReturnsNearTheStart)
{
    // Negative angles, an angle just short of a full turn and two full turns are included because
    // the angle has to be brought into the range of the sine table. With three scales for each
    // axis and four mirror settings this makes 7 * 3 * 3 * 4 = 252 round trips.
    const float rotations[] = {0, 17.5f, 90, 133, -45, 359.9f, 720};
    const float scales[] = {0.25f, 1, 3.5f};
    const uint32_t flags[] = {0, CRenderableObject::kMirrorX, CRenderableObject::kMirrorY,
                              CRenderableObject::kMirrorX | CRenderableObject::kMirrorY};
    // The start has fractions and a negative y, so it lies off the centre on both axes and the
    // mapping cannot rely on whole or positive coordinates.
    const CFPoint start(37.25f, -12.5f);
    for (float rotation : rotations)
        for (float sx : scales)
            for (float sy : scales)
                for (uint32_t f : flags) {
                    CTestBlitX p;
                    p.m_X = 320;
                    p.m_Y = 240;
                    p.m_CenterX = 16;
                    p.m_CenterY = 8;
                    p.m_Rotation = rotation;
                    p.m_ScaleX = sx;
                    p.m_ScaleY = sy;
                    p.m_Flags = f;
                    CFPoint dest, back;
                    CFrameInterface::BlitXTranformPointFromSourceToDest(&p, &start, &dest);
                    CFrameInterface::BlitXTranformPointFromDestToSource(&p, &dest, &back);
                    // The table sine and cosine have 4000 steps a turn.
                    const float tolerance = 0.01f * (1.0f + std::fabs(start.x) + std::fabs(start.y)) *
                                            std::fmax(sx / sy, sy / sx);
                    // The tolerance grows with the distance of the start and with the ratio
                    // between the scales, since a small angle error can be stretched by one scale
                    // and divided by the other. Equal scales allow 0.01 * 50.75, about 0.51;
                    // scales 3.5 and 0.25 have a ratio of 14 and allow about 7.1.
                    EXPECT_NEAR(back.x, start.x, tolerance) << rotation << " " << sx << " " << sy << " " << f;
                    EXPECT_NEAR(back.y, start.y, tolerance) << rotation << " " << sx << " " << sy << " " << f;
                }
}

TEST(FrameInterfaceTransform, SourcePixelIsReadAtTheRoundedPoint)
{
    CRecordingFrame source(8, 8, 32);
    CTestBlitX p;
    p.m_pSourceFrame = &source;
    p.m_ScaleX = 2;
    p.m_ScaleY = 2;
    // Position and centre are zero and the scale is 2, so the source point is half the target
    // point. Ties go to the even neighbour, also below zero: 3 gives 1.5 and then 2, while -3 and
    // -5 give -1.5 and -2.5 and then both -2. The negative point is still passed to the source
    // frame, so the mapping does no bounds check before the read.
    struct Case {
        int32_t x, y;
        int32_t sx, sy;
    } cases[] = {{5, 7, 2, 4}, {3, 9, 2, 4}, {4, 6, 2, 3}, {-3, -5, -2, -2}};  // 2.5 -> 2, 3.5 -> 4
    for (const Case& c : cases) {
        // The log of reads is kept by the source frame across cases, so it is cleared to let the
        // size check prove exactly one read per call.
        source.m_Reads.clear();
        CColor colour;
        EXPECT_TRUE(CFrameInterface::BlitXGetSourcePixel(&p, c.x, c.y, &colour));
        ASSERT_EQ(source.m_Reads.size(), 1u);
        EXPECT_EQ(source.m_Reads[0].x, c.sx) << c.x;
        EXPECT_EQ(source.m_Reads[0].y, c.sy) << c.y;
    }
}

TEST(RenderableObject, DefaultsAndCopies)
{
    CTestRenderable a;
    EXPECT_EQ(a.m_Flags, 0u);
    EXPECT_EQ(a.m_Color.GetColor32(), 0xFFFFFFFFu);
    EXPECT_EQ(a.m_X, 0.0f);
    EXPECT_EQ(a.m_Y, 0.0f);
    EXPECT_TRUE(a.m_Draw);
    EXPECT_FALSE(a.m_Clip);

    // Every field gets a value other than its default, so a field missed by the copy constructor
    // or by the assignment would show up below.
    a.m_Flags = 0xC;
    a.m_Color = CColor(1, 2, 3, 4);
    a.m_X = 5.5f;
    a.m_Y = -6.5f;
    a.m_Draw = false;
    a.m_Clip = true;
    a.m_ClipRect = CRect(1, 2, 3, 4);
    a.m_BoundingRect = CRect(5, 6, 7, 8);
    CTestRenderable b(a), c;
    // The object being assigned to already exists with default values, which tests assignment
    // apart from the copy construction on the line before.
    c = a;
    for (const CTestRenderable* r : {&b, &c}) {
        EXPECT_EQ(r->m_Flags, 0xCu);
        EXPECT_EQ(r->m_Color.GetColor32(), a.m_Color.GetColor32());
        EXPECT_EQ(r->m_X, 5.5f);
        EXPECT_EQ(r->m_Y, -6.5f);
        EXPECT_FALSE(r->m_Draw);
        EXPECT_TRUE(r->m_Clip);
        EXPECT_EQ(Str(r->m_ClipRect), "1,2,3,4");
        EXPECT_EQ(Str(r->m_BoundingRect), "5,6,7,8");
    }
}

TEST(FrameInterfaceRecords, ClassRecords)
{
    CClassInfo* frame = CFrameInterface::SGetClassInfo();
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetClassName(), "CFrameInterface");
    // The interface is the root of its own chain of records, unlike the renderable object below,
    // whose record leads to CObject.
    EXPECT_EQ(frame->GetpBaseClassClassInfo(), nullptr);
    EXPECT_TRUE(frame->IsAbstract());
    EXPECT_EQ(frame->GetPropertyCount(), 0u);

    CClassInfo* renderable = CRenderableObject::SGetClassInfo();
    EXPECT_STREQ(renderable->GetClassName(), "CRenderableObject");
    EXPECT_EQ(renderable->GetpBaseClassClassInfo(), CObject::SGetClassInfo());
    EXPECT_TRUE(renderable->IsAbstract());
}

namespace {
// Draws one pixel of its colour at its position and reports that pixel as its bounds.
class CDotRenderable : public CRenderableObject {
public:
    // Render is const, yet it stores the bounds, which works because the base class lets
    // m_BoundingRect change in const objects. With m_Draw off it still updates the bounds and
    // returns true, so its result says nothing about whether a pixel was written. The casts cut
    // fractions towards zero.
    bool Render(CFrameInterface* target) const override
    {
        const int32_t x = int32_t(m_X), y = int32_t(m_Y);
        m_BoundingRect = CRect(x, y, x + 1, y + 1);
        if (m_Draw)
            target->PSet(x, y, m_Color);
        return true;
    }
};
}  // namespace

TEST(RenderableObject, HitTestSeesOnlyChangedPixels)
{
    CDotRenderable dot;
    dot.m_X = 3;
    dot.m_Y = -4;
    dot.m_Color = CColor(10, 20, 30, 40);
    // These bounds lie far from the dot. Render overwrites them, so finding them intact after the
    // query shows that they were put back.
    dot.m_BoundingRect = CRect(100, 100, 200, 200);

    CColor got(1, 1, 1, 1);
    EXPECT_TRUE(dot.GetOutputPixel(3, -4, &got));
    EXPECT_EQ(got.GetColor32(), CColor(10, 20, 30, 40).GetColor32());
    EXPECT_EQ(got.GetFlags(), 0u);  // set accurately
    EXPECT_TRUE(dot.GetOutputPixel(3, -4, nullptr));
    EXPECT_EQ(Str(dot.m_BoundingRect), "100,100,200,200");  // a query leaves the last bounds

    // On a miss the output colour must keep what the caller put in it, so it starts with a
    // recognisable value.
    CColor untouched(1, 1, 1, 1);
    EXPECT_FALSE(dot.GetOutputPixel(4, -4, &untouched));
    EXPECT_EQ(untouched.GetColor32(), CColor(1, 1, 1, 1).GetColor32());

    // Render still returns true here, so the false answer has to come from the unchanged pixel and
    // not from Render's result.
    dot.m_Draw = false;
    EXPECT_FALSE(dot.GetOutputPixel(3, -4, &untouched));

    // A pixel drawn exactly in the sentinel colour cannot be told from an untouched one.
    dot.m_Draw = true;
    dot.m_Color = CColor(250, 0, 250, 0);
    EXPECT_FALSE(dot.GetOutputPixel(3, -4, &untouched));
    // Differing in alpha alone is a change.
    dot.m_Color = CColor(250, 0, 250, 1);
    EXPECT_TRUE(dot.GetOutputPixel(3, -4, &untouched));
}
