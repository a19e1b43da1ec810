// CPointProperty: an integer 2-D point field, written as "x,y".
//
//     d.Point("Position", &CSprite::m_Position).Default(10, 20);
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "object/Property.h"
#include "runtime/Rect.h"
#include "object/ValueProperty.h"

// The C library's "%d" conversion at text: white space skipped, an optional sign, digits
// (saturating at the 32-bit limits). On success text moves past the number; false (text
// unchanged) when no digit follows.
bool ScanDecimalInt(const char*& text, int32_t& value);

class CPointProperty : public CValueProperty<CPoint, CPointProperty> {
public:
    // A CPoint member with a default point (null: 0,0). The setter takes the new point.
    template <class C>
    CPointProperty(const char* name, CPoint C::*field, CEditableFlag editable, const CPoint* defaultPoint = nullptr,
                   CPropertySetter<const CPoint*> setter = nullptr)
        : CValueProperty(name, field, editable, defaultPoint ? *defaultPoint : CPoint(), setter)
    {
    }
    template <class C>
    CPointProperty(const char* name, CPoint C::*field, CEditableFlag editable, int32_t x, int32_t y,
                   CPropertySetter<const CPoint*> setter = nullptr)
        : CValueProperty(name, field, editable, CPoint(x, y), setter)
    {
    }
    // A field by byte offset (dynamic-property values, property-array elements); no setter.
    CPointProperty(const char* name, uint32_t offset, uint32_t size, CPoint* typed, CEditableFlag editable,
                   int32_t x = 0, int32_t y = 0);
    explicit CPointProperty(const CPointProperty* other) : CValueProperty(other) {}

    void SetDefaultValue(const CPoint& point) { m_Default = point; }

    CProperty* Clone() const override { return new CPointProperty(this); }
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
};
