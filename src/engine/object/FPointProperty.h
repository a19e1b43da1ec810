// CFPointProperty: a float 2-D point field, written as "x,y" with 12 significant digits.
//
//     AddProperty(new CFPointProperty("Velocity", &CSprite::m_Velocity, eEditable, 0.0f, -1.5f));
#pragma once

#include <cstdint>

#include "Object.h"
#include "Property.h"
#include "Rect.h"

// The C library's "%f" conversion at text, whatever the locale: white space skipped, then a
// decimal, hexadecimal, infinity or NaN number; a value beyond the float range becomes an
// infinity. On success text moves past the number; false (text unchanged) when none follows.
bool ScanDecimalFloat(const char*& text, float& value);

class CFPointProperty : public CProperty {
public:
    // A CFPoint member. The setter takes the new point.
    template <class C>
    CFPointProperty(const char* name, CFPoint C::*field, CEditableFlag editable, float x = 0.0f, float y = 0.0f,
                    CPropertySetter<const CFPoint*> setter = nullptr)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(CFPoint)), editable), m_Field(field), m_Default(x, y),
          m_Setter(setter)
    {
        SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(CFPoint)));
    }
    // A field by byte offset (dynamic-property values, property-array elements); no setter.
    CFPointProperty(const char* name, uint32_t offset, uint32_t size, CFPoint* typed, CEditableFlag editable,
                    float x = 0.0f, float y = 0.0f);
    explicit CFPointProperty(const CFPointProperty* other);

    const CFPoint& GetDefaultValue() const { return m_Default; }
    void SetDefaultValue(const CFPoint& point) { m_Default = point; }
    const CFPoint& GetFieldValue(const CInstanceData* instance) const { return *m_Field.Get(instance); }
    // Through the setter when there is one, else stored.
    void SetInternalValue(CInstanceData* instance, const CFPoint& point) const;

    CProperty* Clone() const override { return new CFPointProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    // Float equality of both coordinates.
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void ResetToDefault(CInstanceData* instance) const override { *m_Field.Get(instance) = m_Default; }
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

private:
    CFieldLocation<CFPoint> m_Field;
    CFPoint m_Default;
    CPropertySetter<const CFPoint*> m_Setter;
};
