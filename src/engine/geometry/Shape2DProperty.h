// CShape2DProperty: the property type of a Kestrovar::CShape2D member (decoration shapes, the shape
// clipboard): the shape's one-line text form, default, copy and comparison.
//
//     static Kestrovar::CShape2D s_Default;   // built once by the declaring class
//     d.Add<CShape2DRow>("Shape", &CDecorationShape::m_Shape).Default(&s_Default);
#pragma once

#include <cstddef>
#include <cstdint>

#include "object/Object.h"
#include "object/Property.h"
#include "object/PropertyRow.h"
#include "geometry/Shape2D.h"

class CShape2DProperty : public CProperty {
public:
    // A CShape2D member; the default shape (may be null) stays the caller's and must outlive the
    // descriptor.
    template <class C>
    CShape2DProperty(const char* name, Kestrovar::CShape2D C::*field, CEditableFlag editable,
                     const Kestrovar::CShape2D* defaultShape = nullptr)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(Kestrovar::CShape2D)), editable), m_Field(field),
          m_pDefault(defaultShape)
    {
        SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(Kestrovar::CShape2D)));
    }
    // A field by byte offset (elements of a property array, plain records).
    CShape2DProperty(const char* name, uint32_t offset, uint32_t size, Kestrovar::CShape2D* typed,
                     CEditableFlag editable, const Kestrovar::CShape2D* defaultShape = nullptr);
    explicit CShape2DProperty(const CShape2DProperty* other);

    const Kestrovar::CShape2D* GetDefaultShape() const { return m_pDefault; }
    Kestrovar::CShape2D* GetShape(CInstanceData* instance) const { return m_Field.Get(instance); }
    const Kestrovar::CShape2D* GetShape(const CInstanceData* instance) const { return m_Field.Get(instance); }
    // member = value.
    void SetValue(CInstanceData* instance, const Kestrovar::CShape2D& value) const;

    // ---- The text form ----
    // "[EVEN_ODD]" (winding rule 0) or "[ ]", then per segment " :M x, y", " :L x, y",
    // " :C cx, cy, x, y" (two-coordinate curve) or " :Q c1x, c1y, c2x, c2y, x, y" (three-coordinate
    // curve), every number "%g"; segments of unknown type write nothing. Replaces out.
    static void GetShapeAsText(const Kestrovar::CShape2D& shape, CJString* out);
    // Empties the shape with winding rule 1, takes rule 0 from a leading "[" word holding
    // "EVEN_ODD", then appends every ":M", ":L", ":C", ":Q" whose numbers all read, and closes
    // the shape at ":X". Everything else is ignored; nothing is reported.
    static void SetShapeFromText(Kestrovar::CShape2D* shape, const char* text);
    // The same text from outside the game (the clipboard, downloaded levels), read strictly: an
    // optional leading "[...]" word, then only commands whose numbers all read and are finite, at
    // most kMaxOutsideSegments of them. Anything else is false and leaves the shape as it was.
    static bool SetShapeFromOutsideText(Kestrovar::CShape2D* shape, const char* text);
    static constexpr size_t kMaxOutsideSegments = 10000;

    // ---- CProperty ----
    CProperty* Clone() const override { return new CShape2DProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    // Empty (the winding rule stays), then a copy of the default, winding rule included.
    void ResetToDefault(CInstanceData* instance) const override;
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // On a stream of outside data the strict reader: a text it refuses fails the stream.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    // The text form as one counted string; a string that runs past the end of the data fails, and
    // so does, on outside data, a text the strict reader refuses.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // The text form as one string; an unterminated string fails the stream and changes nothing.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    // count shapes (winding rule 1, capacity 10), constructed, the count kept in front of the
    // first; destroyed last to first by ArrayDealloc.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;
    // Elements own their coordinates: an element moves by copy, and the place it left is emptied.
    void MoveProperty(CInstanceData* to, const CInstanceData* from) const override;

private:
    const Kestrovar::CShape2D* OtherShape(const CInstanceData* instance, const CProperty* descriptor) const;

    CFieldLocation<Kestrovar::CShape2D> m_Field;
    const Kestrovar::CShape2D* m_pDefault = nullptr;
};

// Declaration rows (object/PropertyDeclaration.h): d.Add<CShape2DRow>(key, field).Default(&value),
// and CShape2DElement(key).Default(&value) as an array element.
template <class C>
using CShape2DRow = CSharedDefaultRow<C, CShape2DProperty, Kestrovar::CShape2D>;
typedef CSharedDefaultElement<CShape2DProperty, Kestrovar::CShape2D> CShape2DElement;
