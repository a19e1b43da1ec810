// Editor overlay shapes drawn through the frame's float lines with the table sine and cosine.
#include "geometry/ShapeDrawing.h"

#include "image/FrameInterface.h"
#include "runtime/MiscMath.h"

namespace {

// Segment count of an arc: a quarter of the larger radius, held to 10..25. The comparison
// comes before any conversion, so a huge or undefined radius cannot overflow an integer.
int ArcSegmentCount(float radius, float verticalScale)
{
    float r = radius;
    float scaled = radius * verticalScale;
    float larger = scaled > r ? scaled : r;
    if (!(larger >= 40.0f))
        return 10;
    if (larger >= 104.0f)
        return 25;
    int n = int(larger) / 4;
    return n <= 9 ? 10 : (n >= 26 ? 25 : n);
}

CFPoint ArcPoint(const CFPoint& centre, float radius, float verticalScale, float angle, float rotation)
{
    CFPoint p(radius * MMCos(angle), radius * MMSin(angle) * verticalScale);
    p.Rotate(rotation);
    return p + centre;
}

}  // namespace

void DrawArc(CFrameInterface* frame, const CFPoint& centre, float radius, float verticalScale, const CColor& color,
             float startAngle, float endAngle, bool pie, float rotation)
{
    if (!frame)
        return;
    int n = ArcSegmentCount(radius, verticalScale);
    float step = (endAngle - startAngle) / float(n);
    CFPoint p = ArcPoint(centre, radius, verticalScale, startAngle, rotation);
    if (pie)
        frame->LineFloat(centre, p, color, 1.0f);
    float angle = startAngle;
    for (int k = 1; k <= n; ++k) {
        angle += step;
        CFPoint q = ArcPoint(centre, radius, verticalScale, angle, rotation);
        frame->LineFloat(p, q, color, 1.0f);
        p = q;
    }
    if (pie)
        frame->LineFloat(p, centre, color, 1.0f);
}

void DrawOval(CFrameInterface* frame, const CFPoint& centre, float radius, float verticalScale, float rotation,
              const CColor& color)
{
    DrawArc(frame, centre, radius, verticalScale, color, 0.0f, MM_2PI, false, rotation);
}

void DrawCircle(CFrameInterface* frame, const CFPoint& centre, float radius, const CColor& color)
{
    DrawArc(frame, centre, radius, 1.0f, color, 0.0f, MM_2PI, false, 0.0f);
}

void DrawArrow(CFrameInterface* frame, const CFPoint& start, float angle, float verticalScale, const CColor& color,
               float length)
{
    if (!frame)
        return;
    // The head strokes point back along the shaft, 35 degrees either side of it.
    const float kHeadTurn = 2.5307274f;
    CFPoint tip(length, 0.0f);
    tip.Rotate(angle);
    tip.y *= verticalScale;
    tip += start;
    frame->LineFloat(start, tip, color, 1.0f);
    const float turns[2] = {angle + kHeadTurn, angle - kHeadTurn};
    for (float turn : turns) {
        CFPoint head(10.0f, 0.0f);
        head.Rotate(turn);
        head.y *= verticalScale;
        head += tip;
        frame->LineFloat(tip, head, color, 1.0f);
    }
}
