// CPointProperty: an integer 2-D point field, written as "x,y".
//
//     AddProperty(new CPointProperty("Position", &CSprite::m_Position, eEditable, 10, 20));
#pragma once

#include <cstdint>

#include "Object.h"
#include "Property.h"
#include "Rect.h"

// The C library's "%d" conversion at text: white space skipped, an optional sign, digits
// (saturating at the 32-bit limits). On success text moves past the number; false (text
// unchanged) when no digit follows.
bool ScanDecimalInt(const char*& text, int32_t& value);

class CPointProperty : public CProperty {
public:
    // A CPoint member with a default point (null: 0,0). The setter takes the new point.
    template <class C>
    CPointProperty(const char* name, CPoint C::*field, CEditableFlag editable, const CPoint* defaultPoint = nullptr,
                   CPropertySetter<const CPoint*> setter = nullptr)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(CPoint)), editable), m_Field(field),
          m_Default(defaultPoint ? *defaultPoint : CPoint()), m_Setter(setter)
    {
        SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(CPoint)));
    }
    template <class C>
    CPointProperty(const char* name, CPoint C::*field, CEditableFlag editable, int32_t x, int32_t y,
                   CPropertySetter<const CPoint*> setter = nullptr)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(CPoint)), editable), m_Field(field), m_Default(x, y),
          m_Setter(setter)
    {
        SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(CPoint)));
    }
    // A field by byte offset (dynamic-property values, property-array elements); no setter.
    CPointProperty(const char* name, uint32_t offset, uint32_t size, CPoint* typed, CEditableFlag editable,
                   int32_t x = 0, int32_t y = 0);
    explicit CPointProperty(const CPointProperty* other);

    const CPoint& GetDefaultValue() const { return m_Default; }
    void SetDefaultValue(const CPoint& point) { m_Default = point; }
    const CPoint& GetFieldValue(const CInstanceData* instance) const { return *m_Field.Get(instance); }
    // Through the setter when there is one, else stored.
    void SetInternalValue(CInstanceData* instance, const CPoint& point) const;

    CProperty* Clone() const override { return new CPointProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void ResetToDefault(CInstanceData* instance) const override { *m_Field.Get(instance) = m_Default; }
    // "%d,%d".
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // "%d,%d"; a coordinate the text does not supply keeps its value.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // 8 bytes: x, y.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;

private:
    CFieldLocation<CPoint> m_Field;
    CPoint m_Default;
    CPropertySetter<const CPoint*> m_Setter;
};
