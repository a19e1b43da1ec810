/*
 * Registers the container class and its single property, so a shape can be stored and read back as
 * an ordinary object.
 */
#include "editors/Shape2DContainer.h"

#include "geometry/Shape2DProperty.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CShape2DContainer, 1.0f)

const Kestrovar::CShape2D* CShape2DContainer::GetDefaultShape()
{
    // Built on the first call and kept, so the returned pointer stays valid.
    static const Kestrovar::CShape2D s_Default(Kestrovar::CShape2D::kNonZero, 10);
    return &s_Default;
}

void CShape2DContainer::AddProperties()
{
    auto d = Declare<CShape2DContainer>();
    d.Add<CShape2DRow>("Shape", &CShape2DContainer::m_Shape).Default(GetDefaultShape());
}
