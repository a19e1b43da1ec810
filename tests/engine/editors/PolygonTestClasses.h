// A persistent class with one collision polygon, "Outline", for the polygon row and its editing
// frame.
#pragma once

#include "geometry/Polygon2D.h"
#include "object/Object.h"

class CPolygon2DProperty;

class CEditorTestOutline : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestOutline, CObject)
    CEditorTestOutline() { InitProperties(); }
    ~CEditorTestOutline() override { FreeProperties(); }

    static const CPolygon2DProperty* OutlineProperty();

    CPolygon2D m_Outline;  // "Outline"
};
