/*
 * Registers the polygon and shape members of a small persistent class with the property system and
 * hands tests the resulting descriptors. AddProperties ties each member to a name, and the
 * accessors at the end look descriptors up by the same names, so the strings must match in both
 * places. The default values are function-local statics built on first use; their addresses are
 * passed to the declarations, so they must not be turned into temporaries or ordinary locals.
 */
#include "GeometryTestClasses.h"

#include "runtime/MemFile.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CTestGeometryHolder, 1.0f)

const CPolygon2D& CTestGeometryHolder::DefaultPolygon()
{
    static const CPolygon2D polygon = [] {
        CPolygon2D p;
        p.AddPoint(-19.75f, -11.0f, CPolygon2D::kNone);
        p.AddPoint(19.75f, -11.0f, CPolygon2D::kNone);
        p.AddPoint(19.75f, 11.0f, CPolygon2D::kNone);
        p.AddPoint(-19.75f, 11.0f, CPolygon2D::kNone);
        // Close repeats the first corner, so four corners become five stored points.
        p.Close();
        return p;
    }();
    return polygon;
}

const Kestrovar::CShape2D& CTestGeometryHolder::DefaultShape()
{
    static const Kestrovar::CShape2D shape = [] {
        Kestrovar::CShape2D s(Kestrovar::CShape2D::kEvenOdd, 10);
        s.MoveTo(0, 0);
        s.LineTo(10, 0);
        s.LineTo(10, 10);
        s.Close();
        return s;
    }();
    return shape;
}

void CTestGeometryHolder::AddProperties()
{
    typedef CTestGeometryHolder H;
    auto d = Declare<H>();
    d.Add<CPolygon2DRow>("Collision Poly", &H::m_CollisionPoly).Default(&DefaultPolygon());
    d.Add<CPolygon2DRow>("Path", &H::m_Path);
    d.Add<CShape2DRow>("Shape", &H::m_Shape).Default(&DefaultShape());
    d.Add<CShape2DRow>("Outline", &H::m_Outline);
    // The count, pointer and capacity members describe one array together. A new element starts as
    // the default rectangle, whereas the elements of "Shapes" are declared without a default.
    d.PropertyArray("Polygons", &H::m_NumPolygons, &H::m_pPolygons,
                    CPolygon2DElement("Polygon").Default(&DefaultPolygon()))
        .Capacity(&H::m_PolygonsCapacity);
    d.PropertyArray("Shapes", &H::m_NumShapes, &H::m_pShapes, CShape2DElement("Item"));
}

// The in-class initialisers have already zeroed the counts and pointers when this body runs.
CTestGeometryHolder::CTestGeometryHolder() { InitProperties(); }

CTestGeometryHolder::~CTestGeometryHolder() { FreeProperties(); }

const CPolygon2DProperty* CTestGeometryHolder::CollisionPolyProperty()
{
    // The cast is unchecked, so the name must belong to a row declared as a polygon.
    return static_cast<const CPolygon2DProperty*>(SGetClassInfo()->FindProperty("Collision Poly"));
}
const CPolygon2DProperty* CTestGeometryHolder::PathProperty()
{
    return static_cast<const CPolygon2DProperty*>(SGetClassInfo()->FindProperty("Path"));
}
const CShape2DProperty* CTestGeometryHolder::ShapeProperty()
{
    return static_cast<const CShape2DProperty*>(SGetClassInfo()->FindProperty("Shape"));
}
const CShape2DProperty* CTestGeometryHolder::OutlineProperty()
{
    return static_cast<const CShape2DProperty*>(SGetClassInfo()->FindProperty("Outline"));
}
const CProperty* CTestGeometryHolder::PolygonsProperty() { return SGetClassInfo()->FindProperty("Polygons"); }
const CProperty* CTestGeometryHolder::ShapesProperty() { return SGetClassInfo()->FindProperty("Shapes"); }
