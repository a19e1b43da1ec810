// CPolygon2DProperty: the property type of a CPolygon2D member (collision polygons of style sheets,
// path bricks, particle systems): its text form, its "POLY2D" binary record, its delta form,
// default, copy and comparison.
//
//     static CPolygon2D s_Default;   // built once by the declaring class
//     d.Add<CPolygon2DRow>("Collision Poly", &CBrickStyle::m_CollisionPoly).Default(&s_Default);
#pragma once

#include <cstdint>
#include <type_traits>

#include "object/Object.h"
#include "geometry/Polygon2D.h"
#include "object/Property.h"
#include "object/PropertyRow.h"

class CPolygon2DProperty : public CProperty {
public:
    // A CPolygon2D member; the default polygon (may be null) stays the caller's and must outlive
    // the descriptor.
    template <class C>
    CPolygon2DProperty(const char* name, CPolygon2D C::*field, CEditableFlag editable,
                       const CPolygon2D* defaultPolygon = nullptr)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(CPolygon2D)), editable), m_Field(field),
          m_pDefault(defaultPolygon)
    {
        SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(CPolygon2D)));
    }
    // A field by byte offset (elements of a property array, plain records).
    CPolygon2DProperty(const char* name, uint32_t offset, uint32_t size, CPolygon2D* typed, CEditableFlag editable,
                       const CPolygon2D* defaultPolygon = nullptr);
    explicit CPolygon2DProperty(const CPolygon2DProperty* other);

    const CPolygon2D* GetDefaultPolygon() const { return m_pDefault; }
    // A derived class's copy of an inherited descriptor takes its own default (kept by pointer).
    void SetDefaultPolygon(const CPolygon2D* polygon) { m_pDefault = polygon; }
    CPolygon2D* GetPolygon(CInstanceData* instance) const { return m_Field.Get(instance); }
    const CPolygon2D* GetPolygon(const CInstanceData* instance) const { return m_Field.Get(instance); }
    // member = value.
    void SetValue(CInstanceData* instance, const CPolygon2D& value) const;

    // ---- CProperty ----
    CProperty* Clone() const override { return new CPolygon2DProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    // Empty, then the default's points, bounds, flags and centre when there is a default.
    void ResetToDefault(CInstanceData* instance) const override;
    // "x, y, x, y, ..." with six significant digits; empty for an empty polygon.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // Replaces the points with the pairs read ("%f, %f" each, pairs separated by a comma);
    // reading stops quietly at the first malformed pair. A result of exactly one point from a
    // text holding an "e" anywhere is taken as no polygon.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    // The "POLY2D" record; false for a record the polygon refuses (the member is then unchanged).
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // The whole polygon every time: the 32-bit count, then x and y of each point as 32-bit floats.
    // A record shorter than its count fails the stream and leaves the member as it was.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    // count empty polygons, constructed, the count kept in front of the first; destroyed last to
    // first by ArrayDealloc.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;
    // Elements own their points: an element moves by copy, and the place it left is emptied, so
    // every place of the block always holds exactly one live polygon.
    void MoveProperty(CInstanceData* to, const CInstanceData* from) const override;

private:
    // The source's field when the other descriptor is a polygon property, else null.
    const CPolygon2D* OtherPolygon(const CInstanceData* instance, const CProperty* descriptor) const;

    CFieldLocation<CPolygon2D> m_Field;
    const CPolygon2D* m_pDefault = nullptr;
};

// Declaration rows (object/PropertyDeclaration.h): d.Add<CPolygon2DRow>(key, field).Default(&value),
// and CPolygon2DElement(key).Default(&value) as an array element.
template <class C>
using CPolygon2DRow = CSharedDefaultRow<C, CPolygon2DProperty, CPolygon2D>;
typedef CSharedDefaultElement<CPolygon2DProperty, CPolygon2D> CPolygon2DElement;
