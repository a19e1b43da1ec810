// The shape renderers: solid fill, outline, textured outline and textured fill, drawn into real
// 32-bit frames: bounding rectangles, the draw flag, clipping, destination offsets, refusals,
// tiling, thickness and golden images.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blit/Blit.h"
#include "image/Frame.h"
#include "GeometryTestClasses.h"
#include "BlitTablesScope.h"
#include "GoldenImage.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "geometry/TexturedOutlineRenderer.h"
#include "geometry/TexturedShapeRenderer.h"

using Kestrovar::CShape2D;

namespace {

struct Px {
    int b, g, r, a;
    bool operator==(const Px& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Px& p)
{
    return out << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", a " << p.a << ")";
}

const CRect kUntouched(-7, -7, -7, -7);
const Px kBackground{20, 30, 40, 255};

std::unique_ptr<CFrame> MakeFrame(unsigned width, unsigned height, unsigned depth = 32, Px fill = kBackground)
{
    auto frame = std::make_unique<CFrame>();
    frame->Initialize(width, height, depth);
    if (depth == 32)
        frame->Fill(CColor(fill.r, fill.g, fill.b, fill.a));
    return frame;
}

// Buffer pixel (x, y) of a 32-bit frame.
Px At(const CFrame& frame, unsigned x, unsigned y)
{
    const uint8_t* p = frame.GetBuffer() + size_t(y) * frame.GetScanWidthBytes() + 4 * x;
    return Px{p[0], p[1], p[2], p[3]};
}

void Set(CFrame& frame, unsigned x, unsigned y, Px px)
{
    uint8_t* p = frame.GetBuffer() + size_t(y) * frame.GetScanWidthBytes() + 4 * x;
    p[0] = uint8_t(px.b);
    p[1] = uint8_t(px.g);
    p[2] = uint8_t(px.r);
    p[3] = uint8_t(px.a);
}

std::vector<uint8_t> Bytes(const CFrame& frame)
{
    return std::vector<uint8_t>(frame.GetBuffer(),
                                frame.GetBuffer() + size_t(frame.GetHeight()) * frame.GetScanWidthBytes());
}

CShape2D Polyline(std::initializer_list<CFPoint> points, bool close = false)
{
    CShape2D shape(CShape2D::kNonZero, 10);
    bool first = true;
    for (const CFPoint& p : points) {
        if (first)
            shape.MoveTo(p);
        else
            shape.LineTo(p);
        first = false;
    }
    if (close)
        shape.Close();
    return shape;
}

CShape2D Square(float left, float top, float size)
{
    return Polyline({{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}}, true);
}

// A closed blob of curves of both kinds, about 40 pixels across, centred near (32, 32).
CShape2D CurvedBlob()
{
    CShape2D shape(CShape2D::kNonZero, 10);
    shape.MoveTo(12, 32);
    shape.QuadCurveTo(12, 8, 52, 8, 52, 30);
    shape.CubicCurveTo(52, 56, 30, 50);
    shape.QuadCurveTo(20, 48, 8, 58, 12, 32);
    return shape;
}

// A texture whose every pixel is distinct and opaque.
std::unique_ptr<CFrame> NumberedTexture(unsigned width, unsigned height)
{
    auto texture = MakeFrame(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            Set(*texture, x, y, Px{int(10 + 40 * x), int(10 + 50 * y), 99, 255});
    return texture;
}

}  // namespace

// ---- Solid fill ----

TEST(ShapeFillRendererTest, BoundingRectangleDrawFlagAndTransparentColour)
{
    const CShape2D triangle = Polyline({{0, 0}, {10, 0}, {0, 10}}, true);
    struct Case {
        bool draw;
        int alpha;
        bool changes;
    };
    const Case cases[] = {{true, 255, true}, {false, 255, false}, {true, 0, false}};
    for (const Case& c : cases) {
        auto frame = MakeFrame(32, 32);
        const std::vector<uint8_t> before = Bytes(*frame);
        CShape2DFillRenderer fill;
        fill.m_pShape = &triangle;
        fill.m_Scale = 2.0f;
        fill.m_X = 5.0f;
        fill.m_Y = 5.0f;
        fill.m_Draw = c.draw;
        fill.m_Color = CColor(255, 0, 0, c.alpha);
        EXPECT_TRUE(frame->Render(fill));
        EXPECT_EQ(fill.m_BoundingRect, CRect(5, 5, 25, 25));
        EXPECT_EQ(Bytes(*frame) != before, c.changes) << c.draw << " " << c.alpha;
        if (c.changes) {
            EXPECT_EQ(At(*frame, 8, 8), (Px{0, 0, 255, 255}));
            EXPECT_EQ(At(*frame, 20, 20), kBackground);  // beyond the hypotenuse
            // The hit test renders into a one-pixel 32-bit target of its own.
            EXPECT_TRUE(fill.GetOutputPixel(8, 8, nullptr));
            EXPECT_FALSE(fill.GetOutputPixel(20, 20, nullptr));
            EXPECT_EQ(fill.m_BoundingRect, CRect(5, 5, 25, 25));
        }
    }
}

TEST(ShapeFillRendererTest, DestinationOffsetAndClipping)
{
    const CShape2D square = Square(110, 60, 10);
    CShape2DFillRenderer fill;
    fill.m_pShape = &square;
    fill.m_Color = CColor(0, 255, 0, 255);

    // Frame coordinate (X, Y) is buffer pixel (X - 100, Y - 50).
    auto frame = MakeFrame(40, 40);
    frame->SetUpperLeftOffset(100, 50);
    ASSERT_TRUE(frame->Render(fill));
    EXPECT_EQ(fill.m_BoundingRect, CRect(110, 60, 120, 70));
    for (unsigned y = 0; y < 40; ++y)
        for (unsigned x = 0; x < 40; ++x)
            ASSERT_EQ(At(*frame, x, y) == (Px{0, 255, 0, 255}), x >= 10 && x < 20 && y >= 10 && y < 20) << x << "," << y;

    // The clip rectangle (frame coordinates, right and bottom excluded) limits drawing and the
    // bounding rectangle.
    const CShape2D big = Square(0, 0, 20);
    fill.m_pShape = &big;
    fill.m_Clip = true;
    fill.m_ClipRect = CRect(0, 0, 10, 10);
    auto clipped = MakeFrame(32, 32);
    ASSERT_TRUE(clipped->Render(fill));
    EXPECT_EQ(fill.m_BoundingRect, CRect(0, 0, 10, 10));
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x)
            ASSERT_EQ(At(*clipped, x, y) == (Px{0, 255, 0, 255}), x < 10 && y < 10) << x << "," << y;
}

TEST(ShapeFillRendererTest, NonZeroRuleClosesOpenSubPathsAndFillsOverlapsOnce)
{
    // Two overlapping squares wound the same way, in a shape that says even-odd, and the second
    // one left open: the overlap is filled once and the open one as if closed.
    CShape2D shape(CShape2D::kEvenOdd, 10);
    shape.MoveTo(2, 2);
    shape.LineTo(14, 2);
    shape.LineTo(14, 14);
    shape.LineTo(2, 14);
    shape.Close();
    shape.MoveTo(8, 8);
    shape.LineTo(20, 8);
    shape.LineTo(20, 20);
    shape.LineTo(8, 20);
    auto frame = MakeFrame(24, 24);
    CShape2DFillRenderer fill;
    fill.m_pShape = &shape;
    fill.m_Color = CColor(0, 0, 255, 128);
    ASSERT_TRUE(frame->Render(fill));
    const Px single = At(*frame, 4, 4);
    EXPECT_NE(single, kBackground);
    EXPECT_EQ(At(*frame, 10, 10), single);  // the overlap
    EXPECT_EQ(At(*frame, 18, 18), single);  // inside the open square
    EXPECT_EQ(At(*frame, 4, 18), kBackground);
}

// ---- Refusals shared by all four renderers ----

TEST(ShapeRendererTest, RefusalsLeaveTheRectangleAndTheFrameAlone)
{
    const CShape2D square = Square(2, 2, 8);
    const CShape2D empty(CShape2D::kNonZero, 10);
    auto texture = NumberedTexture(4, 4);
    auto emptyTexture = std::make_unique<CFrame>();

    CShape2DFillRenderer fill;
    CShape2DOutlineRenderer outline;
    CShape2DTexturedOutlineRenderer rope;
    CShape2DTexturedShapeRenderer tiles;
    rope.m_pTexture = texture.get();
    tiles.m_pTexture = texture.get();
    CRenderableObject* renderers[] = {&fill, &outline, &rope, &tiles};
    auto setShape = [&](const CShape2D* shape) {
        fill.m_pShape = outline.m_pShape = rope.m_pShape = tiles.m_pShape = shape;
    };

    struct Case {
        const char* name;
        void (*prepare)(CShape2DOutlineRenderer&, CShape2DTexturedOutlineRenderer&, CShape2DTexturedShapeRenderer&,
                        CFrame* emptyTexture);
        bool refused[4];  // fill, outline, textured outline, textured fill
    };
    const Case cases[] = {
        {"line width 0", [](auto& o, auto&, auto&, CFrame*) { o.m_LineWidth = 0.0f; }, {false, true, false, false}},
        {"line width -1", [](auto& o, auto&, auto&, CFrame*) { o.m_LineWidth = -1.0f; }, {false, true, false, false}},
        {"pattern scale 0", [](auto&, auto& r, auto&, CFrame*) { r.m_PatternScale = 0.0f; }, {false, false, true, false}},
        {"no texture", [](auto&, auto& r, auto& t, CFrame*) { r.m_pTexture = t.m_pTexture = nullptr; },
         {false, false, true, true}},
        {"empty texture", [](auto&, auto& r, auto& t, CFrame* e) { r.m_pTexture = t.m_pTexture = e; },
         {false, false, true, true}},
    };
    for (const Case& c : cases) {
        CShape2DOutlineRenderer o;
        CShape2DTexturedOutlineRenderer r;
        CShape2DTexturedShapeRenderer t;
        r.m_pTexture = t.m_pTexture = texture.get();
        c.prepare(o, r, t, emptyTexture.get());
        o.m_pShape = r.m_pShape = t.m_pShape = &square;
        CRenderableObject* each[] = {nullptr, &o, &r, &t};
        for (int i = 1; i < 4; ++i) {
            auto frame = MakeFrame(16, 16);
            const std::vector<uint8_t> before = Bytes(*frame);
            each[i]->m_BoundingRect = kUntouched;
            EXPECT_EQ(frame->Render(*each[i]), !c.refused[i]) << c.name << " renderer " << i;
            if (c.refused[i]) {
                EXPECT_EQ(each[i]->m_BoundingRect, kUntouched) << c.name << " renderer " << i;
                EXPECT_TRUE(Bytes(*frame) == before) << c.name << " renderer " << i;
            }
        }
    }

    // No shape, or a shape without segments: nothing touched by any of them.
    for (const CShape2D* shape : {static_cast<const CShape2D*>(nullptr), &empty}) {
        setShape(shape);
        for (CRenderableObject* renderer : renderers) {
            auto frame = MakeFrame(16, 16);
            renderer->m_BoundingRect = kUntouched;
            EXPECT_FALSE(frame->Render(*renderer));
            EXPECT_EQ(renderer->m_BoundingRect, kUntouched);
        }
    }

    // A destination that is not 32 bits deep is refused by the renderers themselves when drawing
    // (rectangle emptied, not a byte written) and still measured when only measuring; 16- and
    // 24-bit frames hand them a 32-bit copy instead (below), 8-bit ones are refused.
    setShape(&square);
    const int measuredLeft[] = {2, 1, 0, 2};  // the outline grows by its width, the rope by half its height
    for (unsigned depth : {8u, 16u, 24u}) {
        for (int i = 0; i < 4; ++i) {
            CRenderableObject* renderer = renderers[i];
            auto frame = MakeFrame(16, 16, depth);
            const std::vector<uint8_t> before(frame->GetBuffer(),
                                              frame->GetBuffer() + size_t(16) * frame->GetScanWidthBytes());
            renderer->m_Draw = true;
            renderer->m_BoundingRect = kUntouched;
            EXPECT_FALSE(renderer->Render(frame.get())) << depth;
            EXPECT_EQ(renderer->m_BoundingRect, CRect()) << depth;
            if (depth == 8) {
                EXPECT_FALSE(frame->Render(*renderer)) << depth;
            }
            EXPECT_TRUE(std::memcmp(before.data(), frame->GetBuffer(), before.size()) == 0) << depth;
            renderer->m_Draw = false;
            EXPECT_TRUE(frame->Render(*renderer)) << depth;
            EXPECT_EQ(renderer->m_BoundingRect.left, measuredLeft[i]) << depth;
            renderer->m_Draw = true;
        }
    }
}

// ---- Outline ----

TEST(ShapeOutlineRendererTest, StrokeGrowsTheRectangleButTheScaleEnlargesOnlyTheShape)
{
    const CShape2D square = Square(0, 0, 10);
    struct Case {
        float scale;
        CRect bounds;
    };
    const Case cases[] = {{1.0f, CRect(97, 97, 113, 113)}, {2.0f, CRect(97, 97, 123, 123)}};
    for (const Case& c : cases) {
        auto frame = MakeFrame(130, 130);
        CShape2DOutlineRenderer outline;
        outline.m_pShape = &square;
        outline.m_LineWidth = 2.5f;
        outline.m_Scale = c.scale;
        outline.m_X = 100.0f;
        outline.m_Y = 100.0f;
        outline.m_Color = CColor(255, 255, 255, 255);
        ASSERT_TRUE(frame->Render(outline));
        EXPECT_EQ(outline.m_BoundingRect, c.bounds);
        const int far = 100 + int(10 * c.scale);
        // All four edges of the closed square are stroked; the inside stays.
        for (CPoint p : {CPoint(105, 100), CPoint(far, 105), CPoint(105, far), CPoint(100, 105)})
            EXPECT_GT(At(*frame, p.x, p.y).r, 200) << c.scale << ": " << p.x << "," << p.y;
        EXPECT_EQ(At(*frame, (100 + far) / 2, (100 + far) / 2), kBackground);
    }
}

TEST(ShapeOutlineRendererTest, OpenPolylineHasNoClosingSegmentAndThinLinesAreFaint)
{
    auto frame = MakeFrame(40, 40);
    const CShape2D corner = Polyline({{5, 5}, {30, 5}, {30, 30}});
    CShape2DOutlineRenderer outline;
    outline.m_pShape = &corner;
    outline.m_LineWidth = 2.0f;
    outline.m_Color = CColor(255, 255, 255, 255);
    ASSERT_TRUE(frame->Render(outline));
    EXPECT_GT(At(*frame, 20, 5).r, 200);
    EXPECT_GT(At(*frame, 30, 20).r, 200);
    for (int i = 8; i < 28; ++i)
        EXPECT_EQ(At(*frame, i, i), kBackground) << i;  // where a closing diagonal would run

    // Half a pixel wide: drawn, but nowhere at full strength.
    auto thin = MakeFrame(40, 40, 32, Px{0, 0, 0, 255});
    const CShape2D line = Polyline({{2.5f, 20.5f}, {37.5f, 20.5f}});
    outline.m_pShape = &line;
    outline.m_LineWidth = 0.5f;
    ASSERT_TRUE(thin->Render(outline));
    int brightest = 0;
    for (unsigned y = 0; y < 40; ++y)
        brightest = std::max(brightest, At(*thin, 20, y).r);
    EXPECT_GT(brightest, 20);
    EXPECT_LT(brightest, 200);
}

TEST(ShapeOutlineRendererTest, ThickFloatLinesOfThirtyTwoBitFramesAreOutlines)
{
    auto frame = MakeFrame(40, 40, 32, Px{0, 0, 0, 255});
    frame->LineFloat(5.0f, 20.0f, 35.0f, 20.0f, CColor(255, 0, 0, 255), 4.0f);
    for (unsigned y = 18; y <= 21; ++y)
        EXPECT_EQ(At(*frame, 20, y), (Px{0, 0, 255, 255})) << y;
    EXPECT_EQ(At(*frame, 20, 12), (Px{0, 0, 0, 255}));
    EXPECT_EQ(At(*frame, 20, 28), (Px{0, 0, 0, 255}));
}

// A 16- or 24-bit frame has lines and shapes drawn as a 32-bit frame has them: after each drawing
// each pixel is the 32-bit drawing over its widened pixels, rounded back to the depth; the rest
// keeps its value.
TEST(ShapeOutlineRendererTest, FramesOfSixteenAndTwentyFourBitsAreDrawnAsAtThirtyTwoBits)
{
    // The rounding tables as the game builds them at start-up: a 565 value is then the nearest
    // of its own widening.
    CBlitTablesScope tables(CBlitTablesScope::kTablesOnly);
    const CShape2D ring = Polyline({{8.5f, 6.0f}, {30.0f, 9.5f}, {26.0f, 27.0f}, {6.0f, 22.0f}}, true);
    CShape2DFillRenderer fill;
    fill.m_pShape = &ring;
    fill.m_Color = CColor(255, 0, 128, 120);
    CShape2DOutlineRenderer outline;
    outline.m_pShape = &ring;
    outline.m_LineWidth = 2.5f;
    outline.m_Color = CColor(20, 255, 60, 255);
    const struct {
        const char* name;
        std::function<void(CFrame*)> draw;
    } drawings[] = {
        {"thin line", [](CFrame* f) { f->LineFloat(1.0f, 3.5f, 33.0f, 25.0f, CColor(255, 240, 0, 200), 1.0f); }},
        {"thick line", [](CFrame* f) { f->LineFloat(-10.0f, 27.0f, 50.0f, 20.0f, CColor(0, 255, 255, 255), 4.0f); }},
        {"fill", [&fill](CFrame* f) { EXPECT_TRUE(f->Render(fill)); }},
        {"outline", [&outline](CFrame* f) { EXPECT_TRUE(f->Render(outline)); }},
    };
    for (unsigned int depth : {16u, 24u}) {
        auto frame = MakeFrame(40, 32, depth);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x)
                frame->PSet(x, y, CColor(uint8_t(6 * x), uint8_t(200 - 5 * y), uint8_t(90 + 3 * (x ^ y)), 255));
        frame->SetUpperLeftOffset(-3, -2);
        const size_t bytes = size_t(40) * 32 * (depth / 8);
        for (const auto& drawing : drawings) {
            SCOPED_TRACE(std::string(drawing.name) + " at " + std::to_string(depth));
            auto wide = MakeFrame(40, 32);
            wide->SetUpperLeftOffset(-3, -2);
            for (int y = -2; y < 30; ++y)
                for (int x = -3; x < 37; ++x) {
                    CColor c;
                    frame->PPoint(x, y, &c);
                    wide->PSet(x, y, CColor(c.GetRed(), c.GetGreen(), c.GetBlue(), 255));
                }
            const std::vector<uint8_t> before(frame->GetBuffer(), frame->GetBuffer() + bytes);
            drawing.draw(frame.get());
            drawing.draw(wide.get());
            EXPECT_NE(std::vector<uint8_t>(frame->GetBuffer(), frame->GetBuffer() + bytes), before);
            int wrong = 0;
            for (unsigned int y = 0; y < 32; ++y)
                for (unsigned int x = 0; x < 40; ++x) {
                    const Px w = At(*wide, x, y);
                    const unsigned char* p = frame->GetBuffer() + (size_t(y) * 40 + x) * (depth / 8);
                    const uint32_t drawn =
                        depth == 16 ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] | p[1] << 8 | p[2] << 16);
                    const uint32_t expected = depth == 16
                                                  ? CBlitType::RGBTo16Bit(unsigned(w.r), unsigned(w.g), unsigned(w.b))
                                                  : uint32_t(w.b | w.g << 8 | w.r << 16);
                    if (drawn != expected && ++wrong <= 3)
                        ADD_FAILURE() << "buffer pixel (" << x << ", " << y << ") is " << drawn << ", at 32 bits "
                                      << expected;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(ShapeOutlineRendererTest, SegmentsClippedToLessThanTwoSubpixelsReturn)
{
    // Lines leave a 20-pixel frame up and to the right from a start one 256th of a pixel inside
    // the clip box (the frame grown by half the width and 2 pixels): clipped, less than two
    // subpixels remain. Such a line once never returned, the plain outline and the textured
    // one alike; the lightning bolts' random kinks met it now and then.
    auto texture = MakeFrame(4, 2, 32, Px{255, 255, 255, 255});
    for (const float start : {22.49609375f, 22.4921875f, 22.5f}) {
        auto frame = MakeFrame(20, 20, 32, Px{0, 0, 0, 255});
        const CShape2D line = Polyline({{start, 10.0f}, {40.0f, 0.0f}});
        CShape2DOutlineRenderer outline;
        outline.m_pShape = &line;
        outline.m_LineWidth = 1.0f;
        EXPECT_TRUE(frame->Render(outline)) << start;
        frame->LineFloat(start, 10.0f, 40.0f, 0.0f, CColor(255, 0, 0, 255), 1.0f);
        CShape2DTexturedOutlineRenderer rope;
        rope.m_pTexture = texture.get();
        rope.m_pShape = &line;
        EXPECT_TRUE(frame->Render(rope)) << start;
        // Nothing of it reaches the frame.
        for (unsigned y = 0; y < 20; ++y)
            EXPECT_EQ(At(*frame, 19, y), (Px{0, 0, 0, 255})) << start << " " << y;
    }
}

// ---- Textured outline ----

TEST(ShapeTexturedOutlineRendererTest, ThicknessFollowsThePatternScale)
{
    // A horizontal line through a 16-row texture of opaque blue.
    auto texture = MakeFrame(8, 16, 32, Px{255, 0, 0, 255});
    const CShape2D line = Polyline({{10, 40}, {70, 40}});
    struct Case {
        float patternScale;
        int grow;       // of the bounding rectangle on each side
        int thickness;  // rows drawn at full strength across the line, about
    };
    const Case cases[] = {{1.0f, 8, 16}, {2.0f, 16, 16}, {1.25f, 10, 10}};
    for (const Case& c : cases) {
        auto frame = MakeFrame(80, 80, 32, Px{0, 0, 0, 255});
        CShape2DTexturedOutlineRenderer rope;
        rope.m_pTexture = texture.get();
        rope.m_pShape = &line;
        rope.m_PatternScale = c.patternScale;
        ASSERT_TRUE(frame->Render(rope));
        EXPECT_EQ(rope.m_BoundingRect, CRect(10 - c.grow, 40 - c.grow, 70 + c.grow, 40 + c.grow));
        int covered = 0;
        for (unsigned y = 0; y < 80; ++y)
            covered += At(*frame, 40, y).b >= 250;
        EXPECT_NEAR(covered, c.thickness, 2) << c.patternScale;
        // Opaque white draws the texture untinted.
        EXPECT_EQ(At(*frame, 40, 40), (Px{255, 0, 0, 255})) << c.patternScale;
    }
}

TEST(ShapeOutlineRendererTest, HugeWidthsScalesAndPatternScalesCostNoMoreThanTheTarget)
{
    // Past what the outline renderer can draw (64 pixels either side), every width draws the
    // same pixels; 1e9 once did not return.
    const CShape2D line = Polyline({{10, 100}, {190, 100}});
    std::vector<uint8_t> reference;
    for (const float width : {140.0f, 1e7f, 1e9f, std::numeric_limits<float>::infinity()}) {
        auto frame = MakeFrame(200, 200, 32, Px{0, 0, 0, 255});
        CShape2DOutlineRenderer outline;
        outline.m_pShape = &line;
        outline.m_Color = CColor(255, 255, 255, 255);
        outline.m_LineWidth = width;
        ASSERT_TRUE(frame->Render(outline)) << width;
        EXPECT_EQ(outline.m_BoundingRect, CRect(10 - 132, 100 - 132, 190 + 132, 100 + 132)) << width;
        const std::vector<uint8_t> pixels(frame->GetBuffer(), frame->GetBuffer() + 200 * 200 * 4);
        if (reference.empty())
            reference = pixels;
        EXPECT_EQ(pixels, reference) << width;
    }
    // A shape scaled far past the target: its segments are clipped before they are walked.
    const CShape2D square = Square(0, 0, 8);
    auto frame = MakeFrame(50, 50);
    CShape2DOutlineRenderer big;
    big.m_pShape = &square;
    big.m_Scale = 1e8f;
    big.m_LineWidth = 3.0f;
    EXPECT_TRUE(frame->Render(big));

    // A pattern scale of 1e9: the pattern is no taller than the target is wide and high.
    auto texture = MakeFrame(8, 16, 32, Px{255, 0, 0, 255});
    for (const float scale : {1e9f, 1e30f}) {
        auto target = MakeFrame(80, 60, 32, Px{0, 0, 0, 255});
        CShape2DTexturedOutlineRenderer rope;
        rope.m_pTexture = texture.get();
        rope.m_pShape = &line;
        rope.m_PatternScale = scale;
        rope.m_PatternScaleX = 1e-30f;
        ASSERT_TRUE(target->Render(rope));
        EXPECT_EQ(rope.m_BoundingRect, CRect(10 - 1000000000, 100 - 1000000000, 190 + 1000000000, 100 + 1000000000))
            << scale;
    }
}

TEST(ShapeTexturedOutlineRendererTest, TintTransparentColourAndTexturesOfOtherDepths)
{
    const CShape2D line = Polyline({{4, 20}, {36, 20}});
    auto texture = MakeFrame(8, 8, 32, Px{200, 200, 200, 255});

    // A grey tint darkens the texture; alpha 0 only measures.
    auto tinted = MakeFrame(40, 40, 32, Px{0, 0, 0, 255});
    CShape2DTexturedOutlineRenderer rope;
    rope.m_pTexture = texture.get();
    rope.m_pShape = &line;
    rope.m_Color = CColor(128, 128, 128, 255);
    ASSERT_TRUE(tinted->Render(rope));
    EXPECT_NEAR(At(*tinted, 20, 20).b, 100, 2);

    auto untouched = MakeFrame(40, 40);
    const std::vector<uint8_t> before = Bytes(*untouched);
    rope.m_Color = CColor(255, 255, 255, 0);
    EXPECT_TRUE(untouched->Render(rope));
    EXPECT_EQ(rope.m_BoundingRect, CRect(0, 16, 40, 24));
    EXPECT_TRUE(Bytes(*untouched) == before);

    // A 16-bit texture is read through a 32-bit copy; the texture itself stays as it was.
    auto texture16 = MakeFrame(8, 8, 16);
    for (unsigned y = 0; y < 8; ++y)
        for (unsigned x = 0; x < 8; ++x)
            reinterpret_cast<uint16_t*>(texture16->GetBuffer())[y * texture16->GetScanWidth() + x] = 0xF800;  // red
    const unsigned char* buffer16 = texture16->GetBuffer();
    auto frame = MakeFrame(40, 40, 32, Px{0, 0, 0, 255});
    rope.m_pTexture = texture16.get();
    rope.m_Color = CColor(255, 255, 255, 255);
    ASSERT_TRUE(frame->Render(rope));
    EXPECT_EQ(texture16->GetBitDepth(), 16u);
    EXPECT_EQ(texture16->GetBuffer(), buffer16);
    const Px middle = At(*frame, 20, 20);
    EXPECT_GT(middle.r, 240);
    EXPECT_EQ(middle.g, 0);
    EXPECT_EQ(middle.b, 0);
}

// ---- Textured fill ----

TEST(ShapeTexturedShapeRendererTest, TilingIsFixedToTheDestination)
{
    struct Case {
        const char* name;
        unsigned textureSize;
        float x;           // shape position (frame coordinates)
        int offsetX;       // texture offset x
        int frameOffsetX;  // destination's upper-left offset x
        bool mirrored;
        std::vector<unsigned> columns;  // texture columns read across the square's ten columns
    };
    const Case cases[] = {
        {"plain", 4, 0, 0, 0, false, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}},
        {"shape moved", 4, 2, 0, 0, false, {2, 3, 0, 1, 2, 3, 0, 1, 2, 3}},
        {"texture offset", 4, 0, 1, 0, false, {1, 2, 3, 0, 1, 2, 3, 0, 1, 2}},
        {"negative texture offset", 4, 0, -1, 0, false, {3, 0, 1, 2, 3, 0, 1, 2, 3, 0}},
        {"frame offset", 4, 3, 0, 3, false, {3, 0, 1, 2, 3, 0, 1, 2, 3, 0}},
        {"mirrored", 4, 0, 0, 0, true, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}},
        {"three wide", 3, 0, 0, 0, false, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0}},
        {"three wide, negative offset", 3, 0, -2, 0, false, {1, 2, 0, 1, 2, 0, 1, 2, 0, 1}},
        {"three wide mirrored", 3, 0, 0, 0, true, {0, 1, 2, 2, 1, 0, 0, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        auto texture = NumberedTexture(c.textureSize, c.textureSize);
        auto frame = MakeFrame(14, 12);
        frame->SetUpperLeftOffset(c.frameOffsetX, 0);
        const CShape2D square = Square(0, 0, 10);
        CShape2DTexturedShapeRenderer tiles;
        tiles.m_pTexture = texture.get();
        tiles.m_pShape = &square;
        tiles.m_X = c.x;
        tiles.m_TextureOffsetX = c.offsetX;
        tiles.m_Flags = c.mirrored ? 0x4 : 0;
        ASSERT_TRUE(frame->Render(tiles)) << c.name;
        const unsigned first = unsigned(int(c.x) - c.frameOffsetX);  // the square's first buffer column
        for (unsigned i = 0; i < 10; ++i) {
            for (unsigned y = 0; y < 10; ++y) {
                const unsigned n = c.textureSize;
                const unsigned row = c.mirrored && (y / n) % 2 ? n - 1 - y % n : y % n;
                ASSERT_EQ(At(*frame, first + i, y), At(*texture, c.columns[i], row))
                    << c.name << ": " << first + i << "," << y;
            }
        }
        EXPECT_EQ(At(*frame, first + 10, 0), kBackground) << c.name;
        if (first > 0) {
            EXPECT_EQ(At(*frame, first - 1, 0), kBackground) << c.name;
        }
    }
}

TEST(ShapeTexturedShapeRendererTest, TintBlendAndTexturesOfOtherDepths)
{
    const CShape2D square = Square(0, 0, 8);
    auto texture = MakeFrame(2, 2, 32, Px{200, 100, 50, 255});

    struct Case {
        CColor color;
        uint32_t flags;
        Px expected;
    };
    const Case cases[] = {
        {CColor(255, 255, 255, 255), 0, Px{200, 100, 50, 255}},  // untinted copy
        {CColor(255, 255, 255, 128), 0, Px{110, 65, 45, 255}},   // half over (20, 30, 40)
        {CColor(255, 255, 255, 255), 0x1, Px{220, 130, 90, 255}},  // added
    };
    for (const Case& c : cases) {
        auto frame = MakeFrame(10, 10);
        CShape2DTexturedShapeRenderer tiles;
        tiles.m_pTexture = texture.get();
        tiles.m_pShape = &square;
        tiles.m_Color = c.color;
        tiles.m_Flags = c.flags;
        ASSERT_TRUE(frame->Render(tiles));
        const Px got = At(*frame, 3, 3);
        EXPECT_NEAR(got.b, c.expected.b, 4) << c.flags;
        EXPECT_NEAR(got.g, c.expected.g, 4) << c.flags;
        EXPECT_NEAR(got.r, c.expected.r, 4) << c.flags;
    }

    // A 24-bit texture: drawn from a private 32-bit copy, made again when the texture is rebuilt.
    auto texture24 = MakeFrame(2, 2, 24);
    std::memset(texture24->GetBuffer(), 0, size_t(2) * texture24->GetScanWidthBytes());
    texture24->GetBuffer()[0] = 77;  // pixel (0, 0): blue 77
    CShape2DTexturedShapeRenderer tiles;
    tiles.m_pTexture = texture24.get();
    tiles.m_pShape = &square;
    auto frame = MakeFrame(10, 10);
    ASSERT_TRUE(frame->Render(tiles));
    EXPECT_EQ(texture24->GetBitDepth(), 24u);
    EXPECT_EQ(At(*frame, 2, 2).b, 77);
    texture24->Initialize(3, 3, 24);
    texture24->GetBuffer()[0] = 99;
    ASSERT_TRUE(frame->Render(tiles));
    EXPECT_EQ(At(*frame, 3, 3).b, 99);  // texture pixel (0, 0) again
}

TEST(ShapeTexturedShapeRendererTest, ACopiedTextureFollowsItsPixelsNotItsAddress)
{
    const CShape2D square = Square(0, 0, 8);
    CShape2DTexturedShapeRenderer tiles;
    tiles.m_pShape = &square;
    auto frame = MakeFrame(10, 10);

    // Pixels redrawn between two draws: the second draw shows the new ones.
    auto texture = MakeFrame(2, 2, 24);
    texture->Fill(CColor(0, 0, 10, 255));
    tiles.m_pTexture = texture.get();
    ASSERT_TRUE(frame->Render(tiles));
    EXPECT_EQ(At(*frame, 3, 3).b, 10);
    texture->FillBox(0, 0, 2, 2, CColor(0, 0, 200, 255));
    ASSERT_TRUE(frame->Render(tiles));
    EXPECT_EQ(At(*frame, 3, 3).b, 200);

    // A texture deleted and a new one made in its memory, of the same size and depth.
    alignas(CFrame) unsigned char place[sizeof(CFrame)];
    for (const uint8_t blue : {50, 90}) {
        CFrame* texture = ::new (place) CFrame;
        texture->Initialize(2, 2, 24);
        texture->Fill(CColor(0, 0, blue, 255));
        tiles.m_pTexture = texture;
        EXPECT_TRUE(frame->Render(tiles));
        EXPECT_EQ(At(*frame, 3, 3).b, blue);
        tiles.m_pTexture = nullptr;
        texture->~CFrame();
    }
}

// ---- Golden images (checked by eye when they were made) ----

TEST(ShapeRendererTest, GoldenImages)
{
    const CShape2D blob = CurvedBlob();

    auto fillFrame = MakeFrame(64, 64);
    CShape2DFillRenderer fill;
    fill.m_pShape = &blob;
    fill.m_Color = CColor(255, 160, 0, 200);
    ASSERT_TRUE(fillFrame->Render(fill));
    EXPECT_EQ(fill.m_BoundingRect, CRect(11, 13, 52, 52));
    golden::ExpectMatches(*fillFrame, "geometry/fill_blob");

    auto outlineFrame = MakeFrame(64, 64);
    CShape2DOutlineRenderer outline;
    outline.m_pShape = &blob;
    outline.m_LineWidth = 3.0f;
    outline.m_Color = CColor(80, 255, 120, 255);
    ASSERT_TRUE(outlineFrame->Render(outline));
    golden::ExpectMatches(*outlineFrame, "geometry/outline_blob");

    // A rope: a striped texture along an S curve, resampled to a thinner stroke.
    auto stripes = MakeFrame(8, 12);
    for (unsigned y = 0; y < 12; ++y)
        for (unsigned x = 0; x < 8; ++x)
            Set(*stripes, x, y, (x + y / 3) % 4 < 2 ? Px{40, 180, 230, 255} : Px{20, 60, 120, 255});
    CShape2D curve(CShape2D::kNonZero, 10);
    curve.MoveTo(6, 50);
    curve.QuadCurveTo(20, 0, 44, 64, 58, 12);
    auto ropeFrame = MakeFrame(64, 64);
    CShape2DTexturedOutlineRenderer rope;
    rope.m_pTexture = stripes.get();
    rope.m_pShape = &curve;
    rope.m_PatternScale = 1.5f;
    ASSERT_TRUE(ropeFrame->Render(rope));
    golden::ExpectMatches(*ropeFrame, "geometry/rope_curve");

    auto checker = MakeFrame(4, 4);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
            Set(*checker, x, y, Px{int(60 * x), 200 - int(40 * y), 255, 255});
    auto tileFrame = MakeFrame(64, 64);
    CShape2DTexturedShapeRenderer tiles;
    tiles.m_pTexture = checker.get();
    tiles.m_pShape = &blob;
    tiles.m_Flags = 0x4;
    ASSERT_TRUE(tileFrame->Render(tiles));
    golden::ExpectMatches(*tileFrame, "geometry/tiles_blob");
}

// ---- An object's shape and polygon, through its files and onto a frame ----

TEST(ShapeRendererTest, ObjectShapesSurviveTheFilesAndDrawTheSame)
{
    CTestGeometryHolder original;
    original.ResetToDefault();
    original.m_Outline = CurvedBlob();
    original.m_Path.AddPoint(4, 4, CPolygon2D::kNone);
    original.m_Path.AddPoint(60, 10, CPolygon2D::kNone);
    original.m_Path.AddPoint(30, 60, CPolygon2D::kNone);
    original.m_Path.Close();

    auto draw = [](const CTestGeometryHolder& holder) {
        auto frame = MakeFrame(64, 64);
        CShape2DFillRenderer fill;
        fill.m_pShape = &holder.m_Outline;
        fill.m_Color = CColor(255, 255, 0, 255);
        frame->Render(fill);
        holder.m_Path.Draw(frame.get(), 0.0f, 0.0f, CColor(0, 255, 255, 255));
        return Bytes(*frame);
    };
    const std::vector<uint8_t> expected = draw(original);
    EXPECT_TRUE(expected != Bytes(*MakeFrame(64, 64)));

    CTestGeometryHolder fromText;
    {
        const std::string text = WriteTextToMemory(original);
        CObjectStream stream;
        OpenMemoryReader(stream, text);
        ASSERT_TRUE(fromText.ReadAscii(&stream)) << text;
    }
    CTestGeometryHolder fromBinary;
    {
        CObjectStream stream;
        OpenMemoryReader(stream, WriteBinaryToMemory(fromText));
        ASSERT_TRUE(fromBinary.ReadBin(&stream));
    }
    for (const CTestGeometryHolder* holder : {&fromText, &fromBinary}) {
        EXPECT_TRUE(holder->IsSame(&original));
        EXPECT_TRUE(draw(*holder) == expected);
    }
}
