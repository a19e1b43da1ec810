// The integer bounds of an AGG vertex source: the one rule the shape renderers, their drivers and
// the vector shape use for the rectangle a path covers.
#pragma once

#include "agg_basics.h"

#include "runtime/MiscMath.h"
#include "runtime/Rect.h"

namespace agg {
namespace render_detail {

// The first vertex, whatever its command, starts the box; every further vertex up to the stop
// widens it; left and top are the minimum rounded down, right and bottom the maximum rounded up,
// each as a 32-bit float. An empty source gives (0, 0, 0, 0).
template <class VertexSource>
void path_bounds(VertexSource& vs, CRect* rect)
{
    vs.rewind(0);
    double x = 0.0, y = 0.0;
    unsigned command = vs.vertex(&x, &y);
    double minX = x, maxX = x, minY = y, maxY = y;
    while (!is_stop(command) && !is_stop(command = vs.vertex(&x, &y))) {
        if (x < minX)
            minX = x;
        if (x > maxX)
            maxX = x;
        if (y < minY)
            minY = y;
        if (y > maxY)
            maxY = y;
    }
    rect->left = MMFloorFloatToLong(float(minX));
    rect->top = MMFloorFloatToLong(float(minY));
    rect->right = MMCeilFloatToLong(float(maxX));
    rect->bottom = MMCeilFloatToLong(float(maxY));
}

}  // namespace render_detail
}  // namespace agg
