// Turning a point in double precision, for editor operations and orbits whose results must not
// carry the sine table's steps.
#pragma once

#include <cmath>

#include "runtime/Rect.h"

// Turns the point about the origin by a radians with the library's sine and cosine in double
// precision: (x cos a - y sin a, x sin a + y cos a), clockwise on a screen whose y grows downwards.
inline void RotateAccurate(CFPoint* point, float a)
{
    const double s = std::sin(double(a));
    const double c = std::cos(double(a));
    const double x = double(point->x);
    const double y = double(point->y);
    point->Set(float(x * c - y * s), float(x * s + y * c));
}
