// Overlay shapes and polygon debug drawing, checked through a frame that records its lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/Polygon2D.h"
#include "RecordingFrame.h"
#include "RecordingNumberFont.h"
#include "geometry/ShapeDrawing.h"

namespace {

// Arcs, circles, ovals, arrows and polygon edges are tested as lists of line ends, so no pixels
// are compared except the single marker of a one-point polygon. Each drawing goes to a frame of
// its own, so the counts and the indexes into m_FloatLines belong to that drawing, and the order
// of the lines is part of what is fixed. IsChain serves the arc tests. The number font is set on
// CPolygon2D as a whole, not on one polygon, so the test that sets it must also clear it.
const CColor kRed(255, 0, 0, 255);

// Every recorded line joins the previous one's end.
bool IsChain(const std::vector<CRecordingFrame::CLine>& lines)
{
    // Starting at 1 means an empty list or a single line passes, so callers check the count
    // separately. The comparison is exact: an end computed a second time with other rounding would
    // fail.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].x1 != lines[i - 1].x2 || lines[i].y1 != lines[i - 1].y2)
            return false;
    return true;
}

}  // namespace

TEST(ShapeDrawingTest, ArcSegmentCountFollowsTheLargerRadius)
{
    struct Case {
        float radius, verticalScale;
        size_t segments;
    };
    // The counts fit a quarter of the larger of radius and radius times vertical scale, cut to a
    // whole number and held within 10 to 25: 50 gives 12.5, so 12, and 20 at scale 3 gives 60 / 4
    // = 15.
    const Case cases[] = {
        {0, 1, 10}, {39.9f, 1, 10}, {40, 1, 10}, {50, 1, 12}, {100, 1, 25}, {103.9f, 1, 25}, {104, 1, 25},
        {1e30f, 1, 25}, {100, 0.5f, 25}, {20, 3, 15}, {-50, 1, 10},
        {std::numeric_limits<float>::quiet_NaN(), 1, 10}, {std::numeric_limits<float>::infinity(), 1, 25},
    };
    for (const Case& c : cases) {
        CRecordingFrame frame;
        DrawArc(&frame, CFPoint(0, 0), c.radius, c.verticalScale, kRed, 0.0f, 1.0f, false, 0.0f);
        EXPECT_EQ(frame.m_FloatLines.size(), c.segments) << c.radius << " x " << c.verticalScale;
        // NaN compares unequal even to itself, so lines with NaN ends could never pass as a chain.
        if (std::isfinite(c.radius)) {
            EXPECT_TRUE(IsChain(frame.m_FloatLines));
        }
        for (const auto& line : frame.m_FloatLines)
            EXPECT_EQ(line.width, 1.0f);
    }

    CRecordingFrame dot;
    DrawCircle(&dot, CFPoint(7, 8), 0, kRed);
    ASSERT_EQ(dot.m_FloatLines.size(), 10u);
    for (const auto& line : dot.m_FloatLines) {
        EXPECT_EQ(line.x1, 7.0f);
        EXPECT_EQ(line.y2, 8.0f);
    }
}

TEST(ShapeDrawingTest, OvalsAndPies)
{
    CRecordingFrame oval;
    DrawOval(&oval, CFPoint(200, 100), 100, 0.5f, 0.0f, kRed);
    ASSERT_EQ(oval.m_FloatLines.size(), 25u);
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& line : oval.m_FloatLines) {
        top = std::min(top, line.y1);
        bottom = std::max(bottom, line.y1);
        left = std::min(left, line.x1);
        right = std::max(right, line.x1);
    }
    // The tolerances follow from 25 steps of 14.4 degrees starting at the right. No vertex falls
    // exactly on the other extremes: the nearest to the left lies 7.2 degrees off, at 200 - 99.2 =
    // 100.8.
    EXPECT_NEAR(top, 50.0f, 0.5f);
    EXPECT_NEAR(bottom, 150.0f, 0.5f);
    EXPECT_NEAR(left, 100.0f, 1.0f);
    EXPECT_NEAR(right, 300.0f, 0.01f);
    // A whole turn ends where it started.
    EXPECT_NEAR(oval.m_FloatLines.back().x2, oval.m_FloatLines.front().x1, 0.05f);
    EXPECT_NEAR(oval.m_FloatLines.back().y2, oval.m_FloatLines.front().y1, 0.05f);

    // Turned a quarter, the same oval stands upright.
    CRecordingFrame upright;
    DrawOval(&upright, CFPoint(0, 0), 100, 0.5f, 1.5707964f, kRed);
    // Unturned, the first point would be (100, 0). Reaching y = 100 and not 50 shows that the
    // vertical scale is applied before the turn.
    EXPECT_NEAR(upright.m_FloatLines.front().x1, 0.0f, 0.1f);
    EXPECT_NEAR(upright.m_FloatLines.front().y1, 100.0f, 0.1f);

    CRecordingFrame pie;
    DrawArc(&pie, CFPoint(10, 10), 40, 1.0f, kRed, 0.0f, 1.5707964f, true, 0.0f);
    // Fatal on failure, because front() and back() below are undefined on an empty vector.
    ASSERT_EQ(pie.m_FloatLines.size(), 12u);   // radius, ten arc segments, radius back
    EXPECT_TRUE(IsChain(pie.m_FloatLines));
    const auto& first = pie.m_FloatLines.front();
    const auto& last = pie.m_FloatLines.back();
    EXPECT_EQ(first.x1, 10.0f);
    EXPECT_EQ(first.y1, 10.0f);
    EXPECT_NEAR(first.x2, 50.0f, 0.01f);
    EXPECT_NEAR(first.y2, 10.0f, 0.01f);
    // Positive angles run towards larger y, so the quarter arc ends below the centre.
    EXPECT_NEAR(last.x1, 10.0f, 0.1f);
    EXPECT_NEAR(last.y1, 50.0f, 0.01f);
    EXPECT_EQ(last.x2, 10.0f);
    EXPECT_EQ(last.y2, 10.0f);
}

TEST(ShapeDrawingTest, ArrowHasAShaftAndTwoHeadStrokes)
{
    CRecordingFrame frame;
    DrawArrow(&frame, CFPoint(100, 100), 0.0f, 1.0f, kRed, 30);
    ASSERT_EQ(frame.m_FloatLines.size(), 3u);
    const auto& shaft = frame.m_FloatLines[0];
    EXPECT_EQ(shaft.x1, 100.0f);
    EXPECT_EQ(shaft.y1, 100.0f);
    EXPECT_NEAR(shaft.x2, 130.0f, 1e-4);
    EXPECT_NEAR(shaft.y2, 100.0f, 1e-4);
    for (int i = 1; i <= 2; ++i) {
        const auto& head = frame.m_FloatLines[i];
        EXPECT_NEAR(head.x1, 130.0f, 1e-4);
        // Each head stroke runs 8.2 back from the tip and 5.7 to one side, about 10 long.
        EXPECT_NEAR(head.x2, 121.8f, 0.05f);
    }
    EXPECT_NEAR(frame.m_FloatLines[1].y2, 105.7f, 0.05f);
    EXPECT_NEAR(frame.m_FloatLines[2].y2, 94.3f, 0.05f);

    // Pointing straight down on a squashed display: the vertical scale shortens the shaft.
    CRecordingFrame squashed;
    DrawArrow(&squashed, CFPoint(0, 0), 1.5707964f, 0.5f, kRed, 30);
    EXPECT_NEAR(squashed.m_FloatLines[0].x2, 0.0f, 0.05f);
    EXPECT_NEAR(squashed.m_FloatLines[0].y2, 15.0f, 0.05f);
}

TEST(Polygon2DDrawTest, EdgesNumbersAndSinglePoints)
{
    CPolygon2D square;
    for (CFPoint p : {CFPoint(0, 0), CFPoint(10, 0), CFPoint(10, 10), CFPoint(0, 10), CFPoint(0, 0)})
        square.AddPoint(p.x, p.y, CPolygon2D::kNone);

    CRecordingFrame plain;
    // The 1 leaves off the last edge, not the first: edges 0 to 2 remain, and the third ends at
    // (0, 10) moved by (100, 100).
    square.Draw(&plain, 100, 100, kRed, true, 1, 0);   // no font set: no numbers, no crash
    ASSERT_EQ(plain.m_FloatLines.size(), 3u);
    EXPECT_EQ(plain.m_FloatLines[0].x1, 100.0f);
    EXPECT_EQ(plain.m_FloatLines[2].x2, 100.0f);
    EXPECT_EQ(plain.m_FloatLines[2].y2, 110.0f);

    CRecordingNumberFont font(10);
    CPolygon2D::SetNumberFont(&font);
    CRecordingFrame numbered;
    square.Draw(&numbered, 100, 100, kRed, true, 0, 7);
    // Cleared before the fatal checks, which leave the test at once and would let the shared
    // pointer outlive this local font.
    CPolygon2D::SetNumberFont(nullptr);
    ASSERT_EQ(numbered.m_FloatLines.size(), 4u);
    ASSERT_EQ(font.m_Numbers.size(), 4u);
    // Half a font height outside each edge's start vertex, centred.
    EXPECT_EQ(font.m_Numbers[0].x, 100);
    EXPECT_EQ(font.m_Numbers[0].y, 90);
    EXPECT_EQ(font.m_Numbers[0].value, 7);
    EXPECT_EQ(font.m_Numbers[0].justification, 1u);
    // The start vertex (110, 100) moves 5 outward to x = 115, then 5 up for half the text height,
    // giving y = 95. For edge 0 both shifts go up, hence 90.
    EXPECT_EQ(font.m_Numbers[1].x, 115);
    EXPECT_EQ(font.m_Numbers[1].y, 95);
    EXPECT_EQ(font.m_Numbers[3].value, 10);

    CRecordingFrame none;
    // Leaving off 4 of 4 edges draws nothing.
    square.Draw(&none, 0, 0, kRed, false, 4, 0);
    EXPECT_TRUE(none.m_FloatLines.empty());

    CPolygon2D one;
    // Both halves are needed: rounding up would turn 12.5 into 13, and cutting off would turn 13.5
    // into 13.
    one.AddPoint(2.5f, 3.5f, CPolygon2D::kNone);
    CRecordingFrame marker;
    one.Draw(&marker, 10, 10, kRed);
    ASSERT_EQ(marker.m_SetPixels.size(), 1u);
    EXPECT_EQ(marker.m_SetPixels[0].x, 12);  // 12.5 rounds to even
    EXPECT_EQ(marker.m_SetPixels[0].y, 14);  // 13.5 rounds to even
    EXPECT_TRUE(marker.m_FloatLines.empty());
}
