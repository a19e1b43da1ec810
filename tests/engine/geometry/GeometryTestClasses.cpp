#include "GeometryTestClasses.h"

#include "runtime/MemFile.h"
#include "object/PropertyArrayProperty.h"

IMPLEMENT_PERSISTENT_CLASS(CTestGeometryHolder, 1.0f)

const CPolygon2D& CTestGeometryHolder::DefaultPolygon()
{
    static const CPolygon2D polygon = [] {
        CPolygon2D p;
        p.AddPoint(-19.75f, -11.0f, CPolygon2D::kNone);
        p.AddPoint(19.75f, -11.0f, CPolygon2D::kNone);
        p.AddPoint(19.75f, 11.0f, CPolygon2D::kNone);
        p.AddPoint(-19.75f, 11.0f, CPolygon2D::kNone);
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
    AddProperty(new CPolygon2DProperty("Collision Poly", &CTestGeometryHolder::m_CollisionPoly, eEditable,
                                       &DefaultPolygon()));
    AddProperty(new CPolygon2DProperty("Path", &CTestGeometryHolder::m_Path, eEditable));
    AddProperty(new CShape2DProperty("Shape", &CTestGeometryHolder::m_Shape, eEditable, &DefaultShape()));
    AddProperty(new CShape2DProperty("Outline", &CTestGeometryHolder::m_Outline, eEditable));
    AddProperty(new CPropertyArrayProperty(
        "Polygons", &CTestGeometryHolder::m_NumPolygons, &CTestGeometryHolder::m_PolygonsCapacity,
        &CTestGeometryHolder::m_pPolygons,
        new CPolygon2DProperty("Polygon", 0, sizeof(CPolygon2D), (CPolygon2D*)nullptr, eEditable, &DefaultPolygon()),
        eEditable, nullptr, false));
    AddProperty(new CPropertyArrayProperty(
        "Shapes", &CTestGeometryHolder::m_NumShapes, &CTestGeometryHolder::m_pShapes,
        new CShape2DProperty("Item", 0, sizeof(Kestrovar::CShape2D), (Kestrovar::CShape2D*)nullptr, eEditable),
        eEditable));
}

CTestGeometryHolder::CTestGeometryHolder() { InitProperties(); }

CTestGeometryHolder::~CTestGeometryHolder() { FreeProperties(); }

const CPolygon2DProperty* CTestGeometryHolder::CollisionPolyProperty()
{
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

namespace {

std::string StreamBytes(CObjectStream& stream)
{
    stream.Flush();
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SeekAbsolute(0);
    if (!bytes.empty())
        stream.Read(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

std::string WriteTextToMemory(CObject& object)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    object.WriteAscii(&stream, true);
    return StreamBytes(stream);
}

std::string WriteBinaryToMemory(CObject& object)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    object.WriteBin(&stream);
    return StreamBytes(stream);
}

void OpenMemoryReader(CObjectStream& stream, const std::string& bytes)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    if (!bytes.empty())
        buffer->Write(bytes.data(), bytes.size());
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
}
