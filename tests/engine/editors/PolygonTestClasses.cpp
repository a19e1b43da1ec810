/*
 * Registers the test class as persistent and declares its polygon under the name "Outline", by
 * which the static lookup finds the property again.
 */
#include "PolygonTestClasses.h"

#include "geometry/Polygon2DProperty.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CEditorTestOutline, 1.0f)

void CEditorTestOutline::AddProperties()
{
    auto d = Declare<CEditorTestOutline>();
    d.Add<CPolygon2DRow>("Outline", &CEditorTestOutline::m_Outline);
}

const CPolygon2DProperty* CEditorTestOutline::OutlineProperty()
{
    return static_cast<const CPolygon2DProperty*>(SGetClassInfo()->FindProperty("Outline"));
}
