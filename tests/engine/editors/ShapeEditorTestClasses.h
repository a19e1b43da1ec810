// A persistent class with one shape property, for the shape row, its frame and the shape editor.
#pragma once

#include "geometry/Shape2D.h"
#include "object/Object.h"

class CEditorTestShape : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestShape, CObject)
    CEditorTestShape() { InitProperties(); }
    ~CEditorTestShape() override { FreeProperties(); }

    Kestrovar::CShape2D m_Shape;  // "Outline", default empty with winding rule 1
};
