/*
 * Registers the test class with one shape property, "Outline"; its default is passed by address,
 * hence the static.
 */
#include "ShapeEditorTestClasses.h"

#include "geometry/Shape2DProperty.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CEditorTestShape, 1.0f)

void CEditorTestShape::AddProperties()
{
    static Kestrovar::CShape2D s_Default;
    auto d = Declare<CEditorTestShape>();
    d.Add<CShape2DRow>("Outline", &CEditorTestShape::m_Shape).Default(&s_Default);
}
