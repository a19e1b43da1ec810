// Outline shapes the level editor draws over the playfield: arcs, ovals, circles and
// direction arrows, as chains of one-pixel float lines.
#pragma once

#include "runtime/Rect.h"

class CFrameInterface;
class CColor;

// An arc of an ellipse from angle a0 to a1 (radians, clockwise on screen), its y scaled by
// verticalScale and the whole turned by rotation about the centre; with pie, closed to the
// centre like a pie slice. Always 10 to 25 segments, more for larger radii.
void DrawArc(CFrameInterface* frame, const CFPoint& centre, float radius, float verticalScale, const CColor& color,
             float startAngle, float endAngle, bool pie, float rotation);
void DrawOval(CFrameInterface* frame, const CFPoint& centre, float radius, float verticalScale, float rotation,
              const CColor& color);
void DrawCircle(CFrameInterface* frame, const CFPoint& centre, float radius, const CColor& color);
// A shaft of the given length at the angle and a two-stroke head 10 pixels long.
void DrawArrow(CFrameInterface* frame, const CFPoint& start, float angle, float verticalScale, const CColor& color,
               float length);
