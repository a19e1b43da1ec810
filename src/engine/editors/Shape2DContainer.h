// CShape2DContainer: a persistent object holding one vector shape, so that the shape editor can
// carry a whole shape through the object clipboard.
#pragma once

#include "object/Object.h"
#include "geometry/Shape2D.h"

class CShape2DContainer : public CObject {
    DECLARE_PERSISTENT_CLASS(CShape2DContainer, CObject)
    CShape2DContainer() { InitProperties(); }
    ~CShape2DContainer() override { FreeProperties(); }

    // An empty shape with winding rule 1: what a fresh container holds.
    static const Kestrovar::CShape2D* GetDefaultShape();

    Kestrovar::CShape2D m_Shape;  // "Shape"
};
