// Collision polygons the game tests and benchmarks build their sprites from: a rectangle around
// the origin and a regular polygon.
#pragma once

#include <cmath>

#include "geometry/Polygon2D.h"

// A closed rectangle of half-sizes (a, b) around the origin.
inline CPolygon2D MakeBox(float a, float b)
{
    CPolygon2D polygon;
    polygon.AddPoint(-a, -b, CPolygon2D::kNone);
    polygon.AddPoint(a, -b, CPolygon2D::kNone);
    polygon.AddPoint(a, b, CPolygon2D::kNone);
    polygon.AddPoint(-a, b, CPolygon2D::kNone);
    polygon.Close();
    return polygon;
}

// A closed regular polygon of the radius, its first vertex on the x axis.
inline CPolygon2D MakeRegularPolygon(int sides, float radius)
{
    CPolygon2D polygon;
    for (int k = 0; k < sides; ++k) {
        const float a = 6.2831855f * float(k) / float(sides);
        polygon.AddPoint(radius * std::cos(a), radius * std::sin(a), CPolygon2D::kNone);
    }
    polygon.Close();
    return polygon;
}
