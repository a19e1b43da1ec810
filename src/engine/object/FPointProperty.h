// CFPointProperty: a float 2-D point field, written as "x,y" with 12 significant digits.
//
//     d.FPoint("Velocity", &CSprite::m_Velocity).Default(0.0f, -1.5f);
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "object/Property.h"
#include "runtime/Rect.h"
#include "object/ValueProperty.h"

// The C library's "%f" conversion at text, whatever the locale: white space skipped, then a
// decimal, hexadecimal, infinity or NaN number; a value beyond the float range becomes an
// infinity. On success text moves past the number; false (text unchanged) when none follows.
bool ScanDecimalFloat(const char*& text, float& value);

class CFPointProperty : public CValueProperty<CFPoint, CFPointProperty> {
public:
    // A CFPoint member. The setter takes the new point.
    template <class C>
    CFPointProperty(const char* name, CFPoint C::*field, CEditableFlag editable, float x = 0.0f, float y = 0.0f,
                    CPropertySetter<const CFPoint*> setter = nullptr)
        : CValueProperty(name, field, editable, CFPoint(x, y), setter)
    {
    }
    // A field by byte offset (dynamic-property values, property-array elements); no setter.
    CFPointProperty(const char* name, uint32_t offset, uint32_t size, CFPoint* typed, CEditableFlag editable,
                    float x = 0.0f, float y = 0.0f);
    explicit CFPointProperty(const CFPointProperty* other) : CValueProperty(other) {}

    void SetDefaultValue(const CFPoint& point) { m_Default = point; }

    CProperty* Clone() const override { return new CFPointProperty(this); }
    // "%.12g,%.12g" of each float's exact value.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // "%f,%f"; a coordinate the text does not supply keeps its value.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // 8 bytes: x, y.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
};
