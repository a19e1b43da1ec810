// A persistent class with polygon and shape fields (with and without defaults, and arrays of
// each), and in-memory text and binary streams for round trips.
#pragma once

#include <string>

#include "object/ObjectStream.h"
#include "ObjectBytes.h"
#include "geometry/Polygon2DProperty.h"
#include "geometry/Shape2DProperty.h"

// "Collision Poly" (default: the closed rectangle (-19.75, -11) .. (19.75, 11)), "Path" (no
// default), "Shape" (default: the closed triangle (0, 0), (10, 0), (10, 10), winding rule 0),
// "Outline" (no default), "Polygons" and "Shapes" (arrays).
class CTestGeometryHolder : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestGeometryHolder, CObject)
    CTestGeometryHolder();
    ~CTestGeometryHolder() override;

    static const CPolygon2D& DefaultPolygon();
    static const Kestrovar::CShape2D& DefaultShape();

    // The descriptors, for tests that call the property type directly.
    static const CPolygon2DProperty* CollisionPolyProperty();
    static const CPolygon2DProperty* PathProperty();
    static const CShape2DProperty* ShapeProperty();
    static const CShape2DProperty* OutlineProperty();
    static const CProperty* PolygonsProperty();
    static const CProperty* ShapesProperty();

    CPolygon2D m_CollisionPoly;
    CPolygon2D m_Path;
    Kestrovar::CShape2D m_Shape;
    Kestrovar::CShape2D m_Outline;
    unsigned int m_NumPolygons = 0;
    unsigned int m_PolygonsCapacity = 0;
    CPolygon2D* m_pPolygons = nullptr;
    unsigned int m_NumShapes = 0;
    Kestrovar::CShape2D* m_pShapes = nullptr;
};

