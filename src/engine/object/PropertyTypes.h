// Descriptors of plain values: 32-bit signed and unsigned integers, long integers, booleans,
// single bits of a flags word, floats and 64-bit integers, with their ranges, named special
// values, display formulas and setters.
//
// Classes declare them through rows (object/PropertyDeclaration.h):
//     d.Int("Hit Points", &CBrick::m_HitPoints).Default(1).Range(1, 100);
//     d.Float("Motion/Speed", &CBrick::m_Speed).Units("pixels").Setter(&CBrick::SetSpeed).Default(2.0f)
//         .Range(0.0f, 20.0f).Step(0.5f);
// The constructors below take the same in order (key, [units,] field, editable flag, default,
// setter, minimum, maximum[, step]). A minimum equal to the maximum means the value has no range.
#pragma once

#include <cstdint>

#include "runtime/Formulas.h"
#include "runtime/JString.h"
#include "object/Object.h"
#include "object/Property.h"
#include "runtime/VirtualArray.h"

// ---- Common base of the numeric types ----
template <class T, class TStep>
class CNumberProperty : public CProperty {
public:
    T GetMinimum() const { return m_Minimum; }
    T GetMaximum() const { return m_Maximum; }
    TStep GetStep() const { return m_Step; }
    T GetDefaultValue() const { return m_Default; }
    // Classes adjust their copies of inherited descriptors with these.
    void SetDefaultValue(T value) { m_Default = value; }
    void SetRange(T minimum, T maximum)
    {
        m_Minimum = minimum;
        m_Maximum = maximum;
    }
    bool HasRange() const { return m_Minimum != m_Maximum; }

    // The formula between the stored and the displayed value (shared, not owned).
    const CFormula<T>* GetDisplayFormula() const { return m_pFormula; }
    void SetDisplayFormula(const CFormula<T>* formula) { m_pFormula = formula ? formula : NullFormula(); }

    T GetFieldValue(const CInstanceData* instance) const { return *m_Field.Get(instance); }
    // Stores directly, without the setter.
    void SetFieldValue(CInstanceData* instance, T value) const { *m_Field.Get(instance) = value; }
    // Stores through the setter when there is one.
    void SetInternalValue(CInstanceData* instance, T value) const;
    T GetInternalDisplayValue(const CInstanceData* instance) const { return m_pFormula->Calculate(GetFieldValue(instance)); }
    // Parses displayed text and reverses the formula: the value the text stands for, with no
    // clamping and no special names.
    virtual T GetValueFromDisplayAscii(const char* text) const = 0;
    // Stores that value through the setter; no clamping and no special names on this path.
    virtual void SetValueFromDisplayAscii(CInstanceData* instance, const char* text) const
    {
        SetInternalValue(instance, GetValueFromDisplayAscii(text));
    }
    // The value held inside the range by this type's own comparison (as it is without a range).
    T ClampToRange(T value) const { return HasRange() ? Clamp(value) : value; }

    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void ResetToDefault(CInstanceData* instance) const override { SetFieldValue(instance, m_Default); }
    bool GetHasDefaultValue(const CInstanceData* instance) const override { return GetFieldValue(instance) == m_Default; }
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // Deltas: a ranged int or long in the bits its range needs, anything else as its raw value
    // (32 bits for int, long and unsigned, the IEEE single, 64 bits). The reader stores the
    // field directly (no setter) and leaves it untouched when the stream runs short.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

protected:
    CNumberProperty(const char* name, const char* units, const CFieldLocation<T>& field, CEditableFlag editable,
                    T defaultValue, CPropertySetter<T> setter, T minimum, T maximum, TStep step);
    explicit CNumberProperty(const CNumberProperty* other);

    static const CFormula<T>* NullFormula();
    T Clamp(T value) const
    {
        if (value < m_Minimum)
            return m_Minimum;
        if (value > m_Maximum)
            return m_Maximum;
        return value;
    }

    CFieldLocation<T> m_Field;
    T m_Minimum;
    T m_Maximum;
    TStep m_Step;
    T m_Default;
    CPropertySetter<T> m_Setter;
    const CFormula<T>* m_pFormula;
};

// ---- 32-bit signed integer ----
class CIntProperty : public CNumberProperty<int, float> {
public:
    template <class C>
    CIntProperty(const char* name, const char* units, int C::*field, CEditableFlag editable, int defaultValue,
                 CPropertySetter<int> setter = nullptr, int minimum = 0, int maximum = 0)
        : CNumberProperty(name, units, CFieldLocation<int>(field), editable, defaultValue, setter, minimum, maximum, 1.0f)
    {
    }
    template <class C>
    CIntProperty(const char* name, int C::*field, CEditableFlag editable, int defaultValue,
                 CPropertySetter<int> setter = nullptr, int minimum = 0, int maximum = 0)
        : CIntProperty(name, nullptr, field, editable, defaultValue, setter, minimum, maximum)
    {
    }
    // A field by byte offset: the value block of a dynamic property, an array element or a
    // plain record. No setter: there is no object to call it on.
    CIntProperty(const char* name, const char* units, uint32_t offset, uint32_t size, int* typed,
                 CEditableFlag editable, int defaultValue, int minimum = 0, int maximum = 0);
    CIntProperty(const char* name, uint32_t offset, uint32_t size, int* typed, CEditableFlag editable,
                 int defaultValue, int minimum = 0, int maximum = 0);
    explicit CIntProperty(const CIntProperty* other) : CNumberProperty(other) {}

    // As a dynamic property of an object: the attached value, else the default.
    int GetValue(const CObject* object) const;
    // Attaches the value when the object lacks it, then stores the value.
    void SetValue(CObject* object, int value) const;

    CProperty* Clone() const override { return new CIntProperty(this); }
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    int GetValueFromDisplayAscii(const char* text) const override;
};

// ---- long integer: 32 bits in every file form ----
// Values read from text are kept within the 32-bit range so the binary form holds them whole.
class CLongProperty : public CNumberProperty<long, float> {
public:
    template <class C>
    CLongProperty(const char* name, long C::*field, CEditableFlag editable, long defaultValue,
                  CPropertySetter<long> setter = nullptr, long minimum = 0, long maximum = 0)
        : CNumberProperty(name, nullptr, CFieldLocation<long>(field), editable, defaultValue, setter, minimum, maximum,
                          1.0f)
    {
    }
    CLongProperty(const char* name, uint32_t offset, uint32_t size, long* typed, CEditableFlag editable,
                  long defaultValue, long minimum = 0, long maximum = 0);
    explicit CLongProperty(const CLongProperty* other) : CNumberProperty(other) {}

    CProperty* Clone() const override { return new CLongProperty(this); }
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    long GetValueFromDisplayAscii(const char* text) const override;
};

// ---- 32-bit unsigned integer, with named special values ----
// Equal minimum and maximum become the full range at construction: 0 .. 4294967294 for the
// form with units, 0 .. 4294967295 for the form without.
class CUintProperty : public CNumberProperty<unsigned int, float> {
public:
    template <class C>
    CUintProperty(const char* name, const char* units, unsigned int C::*field, CEditableFlag editable,
                  unsigned int defaultValue, CPropertySetter<unsigned int> setter = nullptr,
                  unsigned int minimum = 0, unsigned int maximum = 0)
        : CNumberProperty(name, units, CFieldLocation<unsigned int>(field), editable, defaultValue, setter, minimum,
                          maximum, 1.0f)
    {
        FullRangeWhenUnranged(0xFFFFFFFEu);
    }
    template <class C>
    CUintProperty(const char* name, unsigned int C::*field, CEditableFlag editable, unsigned int defaultValue,
                  CPropertySetter<unsigned int> setter = nullptr, unsigned int minimum = 0, unsigned int maximum = 0)
        : CNumberProperty(name, nullptr, CFieldLocation<unsigned int>(field), editable, defaultValue, setter, minimum,
                          maximum, 1.0f)
    {
        FullRangeWhenUnranged(0xFFFFFFFFu);
    }
    CUintProperty(const char* name, const char* units, uint32_t offset, uint32_t size, unsigned int* typed,
                  CEditableFlag editable, unsigned int defaultValue, unsigned int minimum = 0,
                  unsigned int maximum = 0);
    CUintProperty(const char* name, uint32_t offset, uint32_t size, unsigned int* typed, CEditableFlag editable,
                  unsigned int defaultValue, unsigned int minimum = 0, unsigned int maximum = 0);
    // The special values are copied with the descriptor.
    explicit CUintProperty(const CUintProperty* other);
    ~CUintProperty() override;

    CProperty* Clone() const override { return new CUintProperty(this); }
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    unsigned int GetValueFromDisplayAscii(const char* text) const override;
    // Ranged deltas only for a range below 0x7FFFFFFF without special values (a special value
    // may lie outside the range); otherwise the raw 32 bits.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;

    // Appends a named value (the list is made on first use; no duplicate check).
    void AddNamedSpecialValue(unsigned int value, const char* name);
    CDynamicList* GetSpecialValues() const { return m_pSpecialValues; }

private:
    void FullRangeWhenUnranged(unsigned int maximum);
    bool SendsDeltaAsBits() const;

    CDynamicList* m_pSpecialValues = nullptr;
};

// ---- bool: one byte ----
class CBoolProperty : public CProperty {
public:
    template <class C>
    CBoolProperty(const char* name, bool C::*field, CEditableFlag editable, bool defaultValue,
                  CPropertySetter<bool> setter = nullptr)
        : CProperty(name, nullptr, 0, sizeof(bool), editable), m_Field(field), m_Setter(setter), m_Default(defaultValue)
    {
        SetFieldLocation(m_Field.GetOffset(), sizeof(bool));
    }
    CBoolProperty(const char* name, uint32_t offset, uint32_t size, bool* typed, CEditableFlag editable,
                  bool defaultValue);
    explicit CBoolProperty(const CBoolProperty* other);

    bool GetDefaultValue() const { return m_Default; }
    void SetDefaultValue(bool value) { m_Default = value; }
    bool GetFieldValue(const CInstanceData* instance) const { return *m_Field.Get(instance); }
    void SetInternalValue(CInstanceData* instance, bool value) const;
    // As a dynamic property of an object: the attached value, else the default.
    bool GetValue(const CObject* object) const;
    // Attaches the value when the object lacks it, then stores the value.
    void SetValue(CObject* object, bool value) const;

    CProperty* Clone() const override { return new CBoolProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void ResetToDefault(CInstanceData* instance) const override { *m_Field.Get(instance) = m_Default; }
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    // Written when it differs from the default, else as the write-even-when-empty flag says.
    bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override { return GetFieldValue(instance) == m_Default; }
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // One bit; the reader stores directly.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

private:
    CFieldLocation<bool> m_Field;
    CPropertySetter<bool> m_Setter;
    bool m_Default;
};

// ---- One bit (or the bits of a mask) of a 32-bit flags word ----
// Only the mask's bits are ever touched, so several bit properties share one word.
class CBitProperty : public CProperty {
public:
    template <class C>
    CBitProperty(const char* name, unsigned int C::*word, unsigned int mask, CEditableFlag editable,
                 bool defaultValue, CPropertySetter<unsigned int> setter = nullptr)
        : CProperty(name, nullptr, 0, sizeof(unsigned int), editable), m_Field(word), m_Default(defaultValue),
          m_Mask(mask), m_Setter(setter)
    {
        SetFieldLocation(m_Field.GetOffset(), sizeof(unsigned int));
    }
    CBitProperty(const char* name, uint32_t offset, uint32_t size, unsigned int* typed, unsigned int mask,
                 CEditableFlag editable, bool defaultValue);
    explicit CBitProperty(const CBitProperty* other);

    bool GetDefaultValue() const { return m_Default; }
    void SetDefaultValue(bool value) { m_Default = value; }
    bool GetFieldValue(const CInstanceData* instance) const { return (*m_Field.Get(instance) & m_Mask) != 0; }
    // Sets the mask's bits when value is non-zero, else clears them; never calls the setter.
    void SetValueNoNotify(CInstanceData* instance, unsigned int value) const;
    // Calls the setter with the bool when there is one, else SetValueNoNotify.
    void SetInternalValue(CInstanceData* instance, bool value) const;

    CProperty* Clone() const override { return new CBitProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void ResetToDefault(CInstanceData* instance) const override { SetValueNoNotify(instance, m_Default ? 1u : 0u); }
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override { return GetFieldValue(instance) == m_Default; }
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // One bit, set when any mask bit is set; read through SetValueNoNotify.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    uint32_t GetBitMask() const override { return m_Mask; }
    // A bit cannot be an element of a property array.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

private:
    CFieldLocation<unsigned int> m_Field;
    bool m_Default;
    unsigned int m_Mask;
    CPropertySetter<unsigned int> m_Setter;
};

// ---- Text converters of the template value types ----
class CStringFloatConverter {
public:
    // "%.12g" of the value widened to double, whatever the locale.
    static void ConvertValueToString(CJString* out, float value);
    // Floating-point text ("no number" gives 0); out-of-range text becomes an infinity.
    static float ConvertStringToValue(const char* text);
};

class CStringSLongLongConverter {
public:
    static void ConvertValueToString(CJString* out, long long value);
    // Decimal text with optional sign; saturates at the 64-bit limits.
    static long long ConvertStringToValue(const char* text);
};

// ---- float and 64-bit integer, with named special values ----
template <class T, class TConverter>
class CTemplateValueProperty : public CNumberProperty<T, T> {
    typedef CNumberProperty<T, T> CBase;

public:
    template <class C>
    CTemplateValueProperty(const char* name, const char* units, T C::*field, CEditableFlag editable, T defaultValue,
                           CPropertySetter<T> setter = nullptr, T minimum = T(0), T maximum = T(0), T step = T(1))
        : CBase(name, units, CFieldLocation<T>(field), editable, defaultValue, setter, minimum, maximum, step)
    {
    }
    template <class C>
    CTemplateValueProperty(const char* name, T C::*field, CEditableFlag editable, T defaultValue,
                           CPropertySetter<T> setter = nullptr, T minimum = T(0), T maximum = T(0), T step = T(1))
        : CBase(name, nullptr, CFieldLocation<T>(field), editable, defaultValue, setter, minimum, maximum, step)
    {
    }
    CTemplateValueProperty(const char* name, const char* units, uint32_t offset, uint32_t size, T* typed,
                           CEditableFlag editable, T defaultValue, T minimum = T(0), T maximum = T(0), T step = T(1));
    CTemplateValueProperty(const char* name, uint32_t offset, uint32_t size, T* typed, CEditableFlag editable,
                           T defaultValue, T minimum = T(0), T maximum = T(0), T step = T(1));
    explicit CTemplateValueProperty(const CTemplateValueProperty* other);
    ~CTemplateValueProperty() override;

    CProperty* Clone() const override { return new CTemplateValueProperty(this); }
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    T GetValueFromDisplayAscii(const char* text) const override;

    // Appends a named value (the list is made on first use; no duplicate check).
    void AddNamedSpecialValue(T value, const char* name);
    // The named values (null until the first one is added).
    CTypedDynamicList<T>* GetSpecialValues() const { return m_pSpecialValues; }

private:
    CTypedDynamicList<T>* m_pSpecialValues = nullptr;
};

typedef CTemplateValueProperty<float, CStringFloatConverter> CFloatProperty;
typedef CTemplateValueProperty<long long, CStringSLongLongConverter> CLongLongProperty;

extern template class CNumberProperty<int, float>;
extern template class CNumberProperty<long, float>;
extern template class CNumberProperty<unsigned int, float>;
extern template class CNumberProperty<float, float>;
extern template class CNumberProperty<long long, long long>;
extern template class CTemplateValueProperty<float, CStringFloatConverter>;
extern template class CTemplateValueProperty<long long, CStringSLongLongConverter>;
