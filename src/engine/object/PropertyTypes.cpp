/*
 * Moves numeric, boolean and single-bit field values between objects and text, binary streams or
 * network messages, and copies and compares them. CNumberProperty does the shared work for the
 * number types; the classes built on it add text conversion and, for some, named special values.
 * Text input, copies and dynamic values go to the descriptor's setter when it has one, while
 * binary and network reads store into the field without it. Every read has to take the same form
 * and width as its matching write, because no type or width is written ahead of the value.
 */
#include "object/PropertyTypes.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <new>

#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"
#include "runtime/StringParse.h"

namespace {

// Compared with the results of the special value lists' lookups, and handed to their lookup by
// name as the result for an unknown name. It can't double as a real index.
constexpr unsigned int kNotFound = 0xFFFFFFFFu;

// Limits a wide value instead of letting the cast drop its upper bits: 5000000000 becomes
// 2147483647, where a plain cast would give 705032704.
int32_t SaturateToInt32(long long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

// A leading decimal number as the C library's integer readers take it: white space skipped,
// an optional sign, digits; no number gives 0. Saturates at the 64-bit limits.
long long ParseLeadingInteger(const char* text) { return text ? (long long)Ratoi64(text) : 0; }

// The "%u" reading of text: an optional sign and digits; a negative number wraps around as the
// C library's unsigned readers do; too large a number gives the largest value.
unsigned int ParseLeadingUnsigned(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Held in 64 bits so that one more digit can't overflow before the test below: the value is at
    // most 4294967295 when it is multiplied by 10.
    uint64_t value = 0;
    bool overflow = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + unsigned(*p - '0');
        if (value > 0xFFFFFFFFull) {
            // The flag outlives the loop because the sign must not touch a number that was too
            // large: both "99999999999" and "-99999999999" give 4294967295.
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    // Negation is done in unsigned arithmetic, where wrapping is defined: "-5" gives 4294967291.
    return negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
}

// A double as float: values beyond the float range become infinities (never undefined).
float DoubleToFloat(double value)
{
    // Casting a finite double that lies outside the float range is undefined in C++, so those
    // values are caught first. Infinities and NaN are not finite, skip this test and convert as
    // they are.
    if (std::isfinite(value) && std::fabs(value) > double(FLT_MAX))
        return value > 0 ? INFINITY : -INFINITY;
    return float(value);
}

// A double truncated toward zero into 64 bits; saturates, and NaN gives 0.
long long DoubleToLongLong(double value)
{
    if (std::isnan(value))
        return 0;
    // The literal has no exact double and rounds up to 2 to the 63rd, the first value that no
    // longer fits. That is why the test is "greater or equal": every double below it can be cast.
    if (value >= 9223372036854775807.0)
        return LLONG_MAX;
    if (value <= -9223372036854775808.0)
        return LLONG_MIN;
    return (long long)value;
}

// Writes an integer in decimal without regard to the locale. The 32 bytes hold any 64-bit number,
// whose longest form is 20 characters with its sign.
template <class T>
void SetDecimal(CJString& out, T value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars adds no terminating zero, so the length has to be passed along.
    out.Set(buffer, uint32_t(result.ptr - buffer));
}

// Converters of the two field types the binary form keeps in 32 bits.
template <class T>
uint32_t ToStored32(T value)
{
    // A long may be 64 bits wide, so it is saturated before it is narrowed. An int or unsigned int
    // keeps its bit pattern: -1 is stored as 0xFFFFFFFF, and ReadBin turns it back through
    // int32_t.
    if constexpr (std::is_same_v<T, long>)
        return uint32_t(SaturateToInt32(value));
    else
        return uint32_t(value);
}

}  // namespace

// ---- CNumberProperty ----

template <class T, class TStep>
CNumberProperty<T, TStep>::CNumberProperty(const char* name, const char* units, const CFieldLocation<T>& field,
                                           CEditableFlag editable, T defaultValue, CPropertySetter<T> setter,
                                           T minimum, T maximum, TStep step)
    : CProperty(name, units, field.GetOffset(), uint32_t(sizeof(T)), editable), m_Field(field), m_Minimum(minimum),
      m_Maximum(maximum), m_Step(step), m_Default(defaultValue), m_Setter(setter), m_pFormula(NullFormula())
{
}

// The copy has its own range, default and setter, but points at the same formula object as the
// descriptor it came from.
template <class T, class TStep>
CNumberProperty<T, TStep>::CNumberProperty(const CNumberProperty* other)
    : CProperty(other), m_Field(other->m_Field), m_Minimum(other->m_Minimum), m_Maximum(other->m_Maximum),
      m_Step(other->m_Step), m_Default(other->m_Default), m_Setter(other->m_Setter), m_pFormula(other->m_pFormula)
{
}

// The formula a new descriptor starts with. One static object serves all descriptors of the same
// template types, and since m_pFormula starts out non-null, the display conversions call through
// it without a test.
template <class T, class TStep>
const CFormula<T>* CNumberProperty<T, TStep>::NullFormula()
{
    static const CNullFormula<T> s_NullFormula;
    return &s_NullFormula;
}

// The setter takes precedence over the plain store, so whatever it does beyond storing also
// happens for text input, copies and dynamic values. ReadBin and ReadDeltasFromNetwork don't come
// through here.
template <class T, class TStep>
void CNumberProperty<T, TStep>::SetInternalValue(CInstanceData* instance, T value) const
{
    if (m_Setter)
        m_Setter.Call(AsObject(instance), value);
    else
        SetFieldValue(instance, value);
}

// Reads with the source's descriptor, since the same property may lie at another place there, and
// writes with this one. A missing descriptor, or one of another type, means the source is read
// through this descriptor too.
template <class T, class TStep>
void CNumberProperty<T, TStep>::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CNumberProperty* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CNumberProperty* typed = dynamic_cast<const CNumberProperty*>(fromDescriptor))
            source = typed;
    SetInternalValue(to, source->GetFieldValue(from));
}

// Unlike Copy, a second descriptor of another type is not replaced by this one: the values count
// as different. The comparison is the type's own, so a float field holding NaN is not even the
// same as itself.
template <class T, class TStep>
bool CNumberProperty<T, TStep>::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CNumberProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CNumberProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    return GetFieldValue(a) == other->GetFieldValue(b);
}

// Uses 64 bits for long long and 32 for the other types. A long beyond the 32-bit range is written
// as the nearest limit, which keeps the format the same whatever the width of long. ReadBin has to
// mirror these branches.
template <class T, class TStep>
void CNumberProperty<T, TStep>::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const T value = GetFieldValue(instance);
    if constexpr (std::is_same_v<T, float>)
        stream->WriteFloat(value);
    else if constexpr (std::is_same_v<T, long long>)
        stream->WriteU64(uint64_t(value));
    else
        stream->WriteU32(ToStored32(value));
}

// Takes back what WriteBin wrote for the same type. When the stream can't deliver the value, the
// result is false and the field is left as it was.
template <class T, class TStep>
bool CNumberProperty<T, TStep>::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    if constexpr (std::is_same_v<T, float>) {
        float value;
        if (!stream->ReadFloat(value))
            return false;
        SetFieldValue(instance, value);
    } else if constexpr (std::is_same_v<T, long long>) {
        uint64_t value;
        if (!stream->ReadU64(value))
            return false;
        SetFieldValue(instance, (long long)value);
    } else {
        uint32_t value;
        if (!stream->ReadU32(value))
            return false;
        // The signed types go through int32_t so that the sign survives in a wider long:
        // 0xFFFFFFFF becomes -1, not 4294967295.
        if constexpr (std::is_same_v<T, unsigned int>)
            SetFieldValue(instance, value);
        else
            SetFieldValue(instance, T(int32_t(value)));
    }
    return true;
}

// Sends the complete value; the reference instance is not used. ReadDeltasFromNetwork chooses its
// form by the same type and range tests, so a change to one needs the same change in the other.
template <class T, class TStep>
void CNumberProperty<T, TStep>::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                                     const CInstanceData*) const
{
    const T value = GetFieldValue(instance);
    if constexpr (std::is_same_v<T, float>) {
        stream->WriteRaw(value);
    } else if constexpr (std::is_same_v<T, long long>) {
        stream->WriteRaw(value);
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        // Unsigned values go out whole even when they have a range; CUintProperty overrides this
        // to pack them itself.
        stream->WriteRaw(uint32_t(value));
    } else {
        // int and long: a long travels in 32 bits, as in the binary form.
        if (HasRange())
            stream->WriteIntAsBits(SaturateToInt32(value), SaturateToInt32(m_Minimum), SaturateToInt32(m_Maximum));
        else
            stream->WriteRaw(SaturateToInt32(value));
    }
}

template <class T, class TStep>
void CNumberProperty<T, TStep>::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    // A stream that has failed (now or before) holds no value to trust: the field keeps its own.
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, long long>) {
        // Read into a local first, so that a failed read can't leave a partly written field.
        T value;
        if (stream->ReadRaw(&value) && !stream->GetFailed())
            SetFieldValue(instance, value);
    } else if constexpr (std::is_same_v<T, unsigned int>) {
        uint32_t value;
        if (stream->ReadRaw(&value) && !stream->GetFailed())
            SetFieldValue(instance, value);
    } else if (HasRange()) {
        // The reader passes its own limits, so both ends need the same minimum and maximum for the
        // bits to mean the same number. The call returns the number itself, which leaves GetFailed
        // as the only sign of failure.
        const int32_t value = stream->ReadIntAsBits(SaturateToInt32(m_Minimum), SaturateToInt32(m_Maximum));
        if (!stream->GetFailed())
            SetFieldValue(instance, T(value));
    } else {
        int32_t value;
        if (stream->ReadRaw(&value) && !stream->GetFailed())
            SetFieldValue(instance, T(value));
    }
}

// Raw storage for count values, which the caller must fill before reading. It comes from the
// global operator new, so it goes back through ArrayDealloc and not through delete[].
template <class T, class TStep>
CInstanceData* CNumberProperty<T, TStep>::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    // Tests by division because the product could wrap: with 4-byte values, a count above a
    // quarter of the address range would otherwise get a block that is far too small.
    if (count > ~std::size_t(0) / sizeof(T))
        return nullptr;
    return static_cast<CInstanceData*>(::operator new(std::size_t(count) * sizeof(T)));
}

template <class T, class TStep>
void CNumberProperty<T, TStep>::ArrayDealloc(CInstanceData* array) const
{
    if (array)
        ::operator delete(static_cast<void*>(array));
}

// The member bodies are in this source file, so each type used elsewhere has to be instantiated
// here. A new number type needs its own line, and a look at the type branches in the stream
// methods.
template class CNumberProperty<int, float>;
template class CNumberProperty<long, float>;
template class CNumberProperty<unsigned int, float>;
template class CNumberProperty<float, float>;
template class CNumberProperty<long long, long long>;

// ---- CIntProperty ----

CIntProperty::CIntProperty(const char* name, const char* units, uint32_t offset, uint32_t, int*, CEditableFlag editable,
                           int defaultValue, int minimum, int maximum)
    : CNumberProperty(name, units, CFieldLocation<int>(offset), editable, defaultValue, nullptr, minimum, maximum, 1.0f)
{
}

// The form without units. The size and the typed pointer are passed on but not used: the field's
// size comes from the number type itself.
CIntProperty::CIntProperty(const char* name, uint32_t offset, uint32_t size, int* typed, CEditableFlag editable,
                           int defaultValue, int minimum, int maximum)
    : CIntProperty(name, nullptr, offset, size, typed, editable, defaultValue, minimum, maximum)
{
}

void CIntProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    SetDecimal(out, GetFieldValue(instance));
}

// Text without a leading number, or a null pointer, counts as 0, which the range may then move.
// With a range of 1 to 100, "250" stores 100 and "abc" stores 1. Saturating first keeps a huge
// number at the upper limit instead of wrapping to an unrelated one.
void CIntProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    int number = SaturateToInt32(ParseLeadingInteger(value));
    if (HasRange())
        number = Clamp(number);
    SetInternalValue(instance, number);
}

// Turns text as shown to the user back into the stored scale through the formula. It only returns
// the number: nothing is stored and the range is not applied here.
int CIntProperty::GetValueFromDisplayAscii(const char* text) const
{
    return m_pFormula->ReverseCalculate(SaturateToInt32(ParseLeadingInteger(text)));
}

// For a value attached to an object rather than declared in its class. It is looked up by this
// very descriptor; a null object, or one without the value, gives the default.
int CIntProperty::GetValue(const CObject* object) const
{
    const CInstanceData* value = object ? object->FindDynamicProperty(this) : nullptr;
    return value ? GetFieldValue(value) : m_Default;
}

// The slot may be freshly added and still uninitialized, so it has to be written before anything
// reads it. Nothing happens for a null object or when no slot is returned.
void CIntProperty::SetValue(CObject* object, int value) const
{
    if (CInstanceData* attached = object ? object->FindOrAddDynamicPropertyWithUninitializedValue(this) : nullptr)
        SetInternalValue(attached, value);
}

// ---- CLongProperty ----

CLongProperty::CLongProperty(const char* name, uint32_t offset, uint32_t, long*, CEditableFlag editable,
                             long defaultValue, long minimum, long maximum)
    : CNumberProperty(name, nullptr, CFieldLocation<long>(offset), editable, defaultValue, nullptr, minimum, maximum,
                      1.0f)
{
}

void CLongProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    SetDecimal(out, GetFieldValue(instance));
}

// Text is limited to the 32-bit range even where long is wider, which matches what the binary and
// network forms can carry: "3000000000" gives 2147483647.
void CLongProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    long number = SaturateToInt32(ParseLeadingInteger(value));
    if (HasRange())
        number = Clamp(number);
    SetInternalValue(instance, number);
}

long CLongProperty::GetValueFromDisplayAscii(const char* text) const
{
    return m_pFormula->ReverseCalculate(long(SaturateToInt32(ParseLeadingInteger(text))));
}

// ---- CUintProperty ----

CUintProperty::CUintProperty(const char* name, const char* units, uint32_t offset, uint32_t, unsigned int*,
                             CEditableFlag editable, unsigned int defaultValue, unsigned int minimum,
                             unsigned int maximum)
    : CNumberProperty(name, units, CFieldLocation<unsigned int>(offset), editable, defaultValue, nullptr, minimum,
                      maximum, 1.0f)
{
    // With units, a descriptor declared without a range gets 0 to 4294967294; the constructor
    // without units goes one higher, to 4294967295.
    FullRangeWhenUnranged(0xFFFFFFFEu);
}

CUintProperty::CUintProperty(const char* name, uint32_t offset, uint32_t, unsigned int*, CEditableFlag editable,
                             unsigned int defaultValue, unsigned int minimum, unsigned int maximum)
    : CNumberProperty(name, nullptr, CFieldLocation<unsigned int>(offset), editable, defaultValue, nullptr, minimum,
                      maximum, 1.0f)
{
    FullRangeWhenUnranged(0xFFFFFFFFu);
}

// The list of special values is duplicated, not shared, because each descriptor deletes its own
// list; a shared one would be deleted twice.
CUintProperty::CUintProperty(const CUintProperty* other) : CNumberProperty(other)
{
    if (other->m_pSpecialValues)
        m_pSpecialValues = new CDynamicList(*other->m_pSpecialValues);
}

CUintProperty::~CUintProperty() { delete m_pSpecialValues; }

// Equal limits are how a declaration says "no range": 0 and 0 become 0 and the given maximum. A
// real range such as 1 to 10 stays as declared.
void CUintProperty::FullRangeWhenUnranged(unsigned int maximum)
{
    if (m_Minimum == m_Maximum) {
        m_Minimum = 0;
        m_Maximum = maximum;
    }
}

// The list is made at the first name, so descriptors without names carry only a null pointer.
// Adding a name also switches the network form from packed bits to 32 bits (see SendsDeltaAsBits),
// so both ends must have names registered, or neither.
void CUintProperty::AddNamedSpecialValue(unsigned int value, const char* name)
{
    if (!m_pSpecialValues)
        m_pSpecialValues = new CDynamicList;
    m_pSpecialValues->Add(name, value);
}

// A value that has a name is written as that name, and SetValueFromAscii looks names up again;
// other values are written in decimal.
void CUintProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const unsigned int value = GetFieldValue(instance);
    if (m_pSpecialValues) {
        const unsigned int index = m_pSpecialValues->FindData(value);
        if (index != kNotFound) {
            out = m_pSpecialValues->GetString(index);
            return;
        }
    }
    SetDecimal(out, value);
}

// Special values may lie outside the range, so they are looked for before clamping. With a range
// of 1 to 10 and 99 named "Auto", "99" stays 99; "Auto" reads as 0, which is no special value, and
// is then found by name as 99; "50" becomes 10.
void CUintProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    unsigned int number = ParseLeadingUnsigned(value);
    if (HasRange()) {
        unsigned int named;
        if (m_pSpecialValues && m_pSpecialValues->FindData(number) != kNotFound) {
            // a special value is stored as it is
        } else if (m_pSpecialValues && value && (named = m_pSpecialValues->Find(value, kNotFound)) != kNotFound) {
            number = m_pSpecialValues->GetData(named);
        } else {
            number = Clamp(number);
        }
    }
    SetInternalValue(instance, number);
}

// Like the text path, "-1" wraps to 4294967295 here before the formula sees it.
unsigned int CUintProperty::GetValueFromDisplayAscii(const char* text) const
{
    return m_pFormula->ReverseCalculate(ParseLeadingUnsigned(text));
}

// Decides the network form for both the writer and the reader, which keeps them in step. The
// limits are passed as int32_t, so the maximum must stay below 0x7FFFFFFF; a descriptor declared
// without a range is above that and goes out as 32 bits. Special values also force the full form,
// because clamping to the range would destroy those outside it.
bool CUintProperty::SendsDeltaAsBits() const
{
    const bool hasSpecialValues = m_pSpecialValues && m_pSpecialValues->GetNumItems() > 0;
    return HasRange() && m_Maximum < 0x7FFFFFFFu && !hasSpecialValues;
}

void CUintProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                         const CInstanceData* reference) const
{
    // The base class sends an unsigned value as a plain 32-bit number, which the matching branch
    // in ReadDeltasFromNetwork expects.
    if (!SendsDeltaAsBits()) {
        CNumberProperty::WriteDeltasToNetwork(instance, stream, reference);
        return;
    }
    // Clamped as unsigned here: a value above 0x7FFFFFFF must become the maximum, not the
    // negative number it would be as a signed one.
    stream->WriteIntAsBits(int32_t(Clamp(GetFieldValue(instance))), int32_t(m_Minimum), int32_t(m_Maximum));
}

// Mirrors WriteDeltasToNetwork: the same test picks the form, and this end's limits decode the
// bits. After a failure the field keeps its value.
void CUintProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    if (!SendsDeltaAsBits()) {
        CNumberProperty::ReadDeltasFromNetwork(instance, stream);
        return;
    }
    const int32_t value = stream->ReadIntAsBits(int32_t(m_Minimum), int32_t(m_Maximum));
    if (!stream->GetFailed())
        SetFieldValue(instance, uint32_t(value));
}

// ---- CBoolProperty ----

CBoolProperty::CBoolProperty(const char* name, uint32_t offset, uint32_t, bool*, CEditableFlag editable,
                             bool defaultValue)
    : CProperty(name, nullptr, offset, uint32_t(sizeof(bool)), editable), m_Field(offset), m_Default(defaultValue)
{
}

CBoolProperty::CBoolProperty(const CBoolProperty* other)
    : CProperty(other), m_Field(other->m_Field), m_Setter(other->m_Setter), m_Default(other->m_Default)
{
}

// Same rule as for numbers: a setter, when present, replaces the direct store.
void CBoolProperty::SetInternalValue(CInstanceData* instance, bool value) const
{
    if (m_Setter)
        m_Setter.Call(AsObject(instance), value);
    else
        *m_Field.Get(instance) = value;
}

// Reads a value attached to an object; a null object or a missing value gives the default.
bool CBoolProperty::GetValue(const CObject* object) const
{
    const CInstanceData* value = object ? object->FindDynamicProperty(this) : nullptr;
    return value ? GetFieldValue(value) : m_Default;
}

// Writes at once into the slot it finds or adds, since a new slot starts uninitialized.
void CBoolProperty::SetValue(CObject* object, bool value) const
{
    if (CInstanceData* attached = object ? object->FindOrAddDynamicPropertyWithUninitializedValue(this) : nullptr)
        SetInternalValue(attached, value);
}

// Reads through the source's descriptor when that is a bool property too, otherwise through this
// one, and stores by way of the setter if there is one.
void CBoolProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CBoolProperty* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CBoolProperty* typed = dynamic_cast<const CBoolProperty*>(fromDescriptor))
            source = typed;
    SetInternalValue(to, source->GetFieldValue(from));
}

bool CBoolProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CBoolProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CBoolProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    return GetFieldValue(a) == other->GetFieldValue(b);
}

void CBoolProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    // The stored byte, as a number.
    unsigned char stored;
    // Copied as a byte because a bool whose byte is neither 0 nor 1 must not be read as a bool in
    // C++. A stored 2 is printed as "2".
    std::memcpy(&stored, m_Field.Get(instance), 1);
    SetDecimal(out, unsigned(stored));
}

// Only a leading number counts, and any number but 0 means true. Words are not understood: "true"
// has no digits, reads as 0 and so stores false, as does a null pointer.
void CBoolProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    SetInternalValue(instance, ParseLeadingInteger(value) != 0);
}

// A value that differs from the default is written in any case. For this type "empty" means equal
// to the default, so the flag decides only whether defaults are written as well.
bool CBoolProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const
{
    if (GetFieldValue(instance) != m_Default)
        return true;
    return m_WriteEvenWhenEmpty;
}

void CBoolProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    stream->WriteU8(GetFieldValue(instance) ? 1 : 0);
}

// Stores directly, without the setter; when the stream has no byte left to give, the field stays
// unchanged.
bool CBoolProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    uint8_t byte;
    if (!stream->ReadU8(byte))
        return false;
    // A bool holds only false or true: any other stored byte means true.
    *m_Field.Get(instance) = byte != 0;
    return true;
}

void CBoolProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                         const CInstanceData*) const
{
    // The stored byte, so that any non-zero byte travels as true.
    unsigned char stored;
    std::memcpy(&stored, m_Field.Get(instance), 1);
    stream->WriteRaw(stored != 0);
}

// The field is assigned only after a good read, so a failed message leaves the old value in place.
void CBoolProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    bool value;
    if (stream->ReadRaw(&value) && !stream->GetFailed())
        *m_Field.Get(instance) = value;
}

// Uninitialized storage, to be released with ArrayDealloc. With one-byte bools the count is also
// the size, so there is no product that could wrap as in CNumberProperty.
CInstanceData* CBoolProperty::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    return static_cast<CInstanceData*>(::operator new(std::size_t(count) * sizeof(bool)));
}

void CBoolProperty::ArrayDealloc(CInstanceData* array) const
{
    if (array)
        ::operator delete(static_cast<void*>(array));
}

// ---- CBitProperty ----

CBitProperty::CBitProperty(const char* name, uint32_t offset, uint32_t, unsigned int*, unsigned int mask,
                           CEditableFlag editable, bool defaultValue)
    : CProperty(name, nullptr, offset, uint32_t(sizeof(unsigned int)), editable), m_Field(offset),
      m_Default(defaultValue), m_Mask(mask)
{
}

CBitProperty::CBitProperty(const CBitProperty* other)
    : CProperty(other), m_Field(other->m_Field), m_Default(other->m_Default), m_Mask(other->m_Mask),
      m_Setter(other->m_Setter)
{
}

// Changes only the bits of the mask, because other flags share the word. With mask 0x4 and a word
// of 0x3, any non-zero value gives 0x7, and 0 brings back 0x3. It writes directly and never calls
// the setter.
void CBitProperty::SetValueNoNotify(CInstanceData* instance, unsigned int value) const
{
    unsigned int* word = m_Field.Get(instance);
    if (value)
        *word |= m_Mask;
    else
        *word &= ~m_Mask;
}

// The setter receives 1 or 0 here, whereas Copy hands it the masked word, so a setter has to test
// for non-zero and not for 1.
void CBitProperty::SetInternalValue(CInstanceData* instance, bool value) const
{
    if (m_Setter)
        m_Setter.Call(AsObject(instance), value ? 1u : 0u);
    else
        SetValueNoNotify(instance, value ? 1u : 0u);
}

// The source bit is found with the source descriptor's own mask, and the target is written with
// this one's. Without a setter, a source bit of 0x2 sets a target bit of 0x8, since
// SetValueNoNotify looks only for non-zero.
void CBitProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CBitProperty* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CBitProperty* typed = dynamic_cast<const CBitProperty*>(fromDescriptor))
            source = typed;
    // The masked word, not 0 or 1, goes to the setter.
    const unsigned int masked = *source->m_Field.Get(from) & source->m_Mask;
    if (m_Setter)
        m_Setter.Call(AsObject(to), masked);
    else
        SetValueNoNotify(to, masked);
}

// Masks both words first, so that neighbouring flags in the same word have no say in the result.
bool CBitProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CBitProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CBitProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    return (*m_Field.Get(a) & m_Mask) == (*other->m_Field.Get(b) & other->m_Mask);
}

void CBitProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    out = GetFieldValue(instance) ? "1" : "0";
}

void CBitProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    SetInternalValue(instance, ParseLeadingInteger(value) != 0);
}

// One byte of 0 or 1 is written, not the whole word, so the file doesn't depend on where the bit
// sits or on the flags beside it.
void CBitProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    stream->WriteU8(GetFieldValue(instance) ? 1 : 0);
}

bool CBitProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    uint8_t byte;
    if (!stream->ReadU8(byte))
        return false;
    // Any non-zero byte sets the bit; the other flags in the word survive the load.
    SetValueNoNotify(instance, byte);
    return true;
}

void CBitProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                        const CInstanceData*) const
{
    // Travels as a single truth value, which ReadDeltasFromNetwork puts back under its own mask.
    stream->WriteRaw(GetFieldValue(instance));
}

void CBitProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    bool value;
    if (stream->ReadRaw(&value) && !stream->GetFailed())
        SetValueNoNotify(instance, value ? 1u : 0u);
}

// Single bits have no array storage: the result is null for every count, which leaves ArrayDealloc
// with nothing to release.
CInstanceData* CBitProperty::ArrayAlloc(unsigned long, const char*, unsigned int) const { return nullptr; }

void CBitProperty::ArrayDealloc(CInstanceData*) const {}

// ---- Text converters ----

void CStringFloatConverter::ConvertValueToString(CJString* out, float value)
{
    char buffer[64];
    // Twelve significant digits are more than the nine that a float needs to be read back exactly.
    // The extra digits can show: 0.1f is written as 0.10000000149, while 0.5f stays 0.5. to_chars
    // always uses a point as the decimal sign.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), double(value), std::chars_format::general, 12);
    out->Set(buffer, uint32_t(result.ptr - buffer));
}

// Parsed as a double and narrowed afterwards, so "1e40" becomes infinity. A null pointer gives 0.
float CStringFloatConverter::ConvertStringToValue(const char* text)
{
    return text ? DoubleToFloat(CLocaleStrtod(text, nullptr)) : 0.0f;
}

void CStringSLongLongConverter::ConvertValueToString(CJString* out, long long value)
{
    // The longest number, -9223372036854775808, takes 20 characters and a terminating zero, so it
    // fits.
    char buffer[25];
    Ri64toa(value, buffer);
    *out = buffer;
}

long long CStringSLongLongConverter::ConvertStringToValue(const char* text) { return ParseLeadingInteger(text); }

// ---- CTemplateValueProperty ----

template <class T, class TConverter>
CTemplateValueProperty<T, TConverter>::CTemplateValueProperty(const char* name, const char* units, uint32_t offset,
                                                              uint32_t, T*, CEditableFlag editable, T defaultValue,
                                                              T minimum, T maximum, T step)
    : CBase(name, units, CFieldLocation<T>(offset), editable, defaultValue, nullptr, minimum, maximum, step)
{
}

template <class T, class TConverter>
CTemplateValueProperty<T, TConverter>::CTemplateValueProperty(const char* name, uint32_t offset, uint32_t size,
                                                              T* typed, CEditableFlag editable, T defaultValue,
                                                              T minimum, T maximum, T step)
    : CTemplateValueProperty(name, nullptr, offset, size, typed, editable, defaultValue, minimum, maximum, step)
{
}

// Duplicates the list of special values, since the destructor deletes it and two descriptors must
// not own the same one.
template <class T, class TConverter>
CTemplateValueProperty<T, TConverter>::CTemplateValueProperty(const CTemplateValueProperty* other) : CBase(other)
{
    if (other->m_pSpecialValues)
        m_pSpecialValues = new CTypedDynamicList<T>(*other->m_pSpecialValues);
}

template <class T, class TConverter>
CTemplateValueProperty<T, TConverter>::~CTemplateValueProperty()
{
    delete m_pSpecialValues;
}

// Creates the list with the first name; until then a null pointer stands for "no special values".
template <class T, class TConverter>
void CTemplateValueProperty<T, TConverter>::AddNamedSpecialValue(T value, const char* name)
{
    if (!m_pSpecialValues)
        m_pSpecialValues = new CTypedDynamicList<T>;
    m_pSpecialValues->Add(name, value);
}

template <class T, class TConverter>
void CTemplateValueProperty<T, TConverter>::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const T value = this->GetFieldValue(instance);
    if (m_pSpecialValues) {
        // Find is overloaded: given a number it searches the values, given text and a fallback it
        // searches the names. SetValueFromAscii uses both.
        const unsigned int index = m_pSpecialValues->Find(value);
        if (index != kNotFound) {
            out = m_pSpecialValues->GetString(index);
            return;
        }
    }
    TConverter::ConvertValueToString(&out, value);
}

// Works in the same order as CUintProperty: special value, name, then clamping. For a float range
// of 0 to 1 with -1 named "Auto", "-1" stays -1, "Auto" converts to 0 and is then found by name as
// -1, and "2.5" becomes 1.
template <class T, class TConverter>
void CTemplateValueProperty<T, TConverter>::SetValueFromAscii(CInstanceData* instance, const char* value,
                                                              CObjectStream*) const
{
    T number = TConverter::ConvertStringToValue(value);
    if (this->HasRange()) {
        unsigned int named;
        if (m_pSpecialValues && m_pSpecialValues->Find(number) != kNotFound) {
            // a special value is stored as it is
        } else if (m_pSpecialValues && value && (named = m_pSpecialValues->Find(value, kNotFound)) != kNotFound) {
            number = m_pSpecialValues->GetData(named);
        } else {
            number = this->Clamp(number);
        }
    }
    this->SetInternalValue(instance, number);
}

// Display text may hold a fraction even for a whole-number field, so it is read as a double for
// both types. For long long the fraction is cut off toward zero before the formula runs: "2.7"
// gives 2 and "-2.7" gives -2.
template <class T, class TConverter>
T CTemplateValueProperty<T, TConverter>::GetValueFromDisplayAscii(const char* text) const
{
    const double number = text ? CLocaleStrtod(text, nullptr) : 0.0;
    T value;
    if constexpr (std::is_same_v<T, float>)
        value = DoubleToFloat(number);
    else
        value = DoubleToLongLong(number);
    return this->m_pFormula->ReverseCalculate(value);
}

// These are the types whose members can be linked from other sources; another type needs a
// converter with the same two functions and a line here.
template class CTemplateValueProperty<float, CStringFloatConverter>;
template class CTemplateValueProperty<long long, CStringSLongLongConverter>;
