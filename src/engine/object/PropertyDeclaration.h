// How a persistent class declares its properties: a typed layer over the property descriptors
// and AddProperty. Each row names a field of the class being declared (or of one of its bases;
// a member or setter of any other class does not compile) and takes every option by name:
//
//     void CBrickStyle::AddProperties()
//     {
//         auto d = Declare<CBrickStyle>();
//         d.Int("Hit Points", &CBrickStyle::m_HitPoints).Setter(&CBrickStyle::SetHitPoints).Default(1).Range(1, 100);
//         d.Float("Motion/Speed", &CBrickStyle::m_Speed).Units("pixels").Range(0.0f, 20.0f).Step(0.5f);
//         d.Bit("Breakable", &CBrickStyle::m_Flags, 1u).Default(true);
//         d.Bool("Visible", &CBrickStyle::m_Visible).Default(true).LegacyName("Visable");
//         d.PropertyArray("Levels", &CBrickStyle::m_NumLevels, &CBrickStyle::m_pLevels, CIntElement("Level"));
//         d.Add<CColorRow>("Tint", &CBrickStyle::m_Tint).Default(255, 255, 255, 255);  // image/ColorProperty.h
//     }
//
// A row is one statement: its descriptor is made and added to the class when the statement
// ends, so the property list follows the order of the rows. Without options a row has the
// descriptor's defaults: editable, default 0 (empty, null), no range, no setter. A number's
// range is Range(minimum, maximum); a minimum equal to the maximum means no range.
//
// Array elements are described by element rows (CIntElement("Level").Default(2), ...), whose
// value type must be the array's item type. Every row takes a descriptor class derived from its
// usual one with the same constructors: d.Int<CMyIntProperty>(...). A property type of another
// area has its own row (CColorRow, CShape2DRow, CPolygon2DRow), named with d.Add<...>.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "object/BlobProperty.h"
#include "object/ClassInfo.h"
#include "object/FPointProperty.h"
#include "object/JStringProperty.h"
#include "object/ListProperty.h"
#include "object/Object.h"
#include "object/ObjectArrayProperty.h"
#include "object/ObjectProperty.h"
#include "object/PObjectProperty.h"
#include "object/PointProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyRow.h"
#include "object/PropertyTypes.h"

// ======================================================================================
// Numbers: int, long, unsigned int, float, long long
// ======================================================================================

template <class TSelf, class TProperty, class T, class TStep>
class CNumberRowOptions : public CPropertyRowOptions<TSelf> {
public:
    TSelf&& Units(const char* units) &&
    {
        m_pUnits = units;
        return this->Self();
    }
    TSelf&& Default(T value) &&
    {
        m_Default = value;
        return this->Self();
    }
    // Text is clamped to the range; a ranged int or long sends only the bits its range needs.
    TSelf&& Range(T minimum, T maximum) &&
    {
        m_Minimum = minimum;
        m_Maximum = maximum;
        return this->Self();
    }
    // The editor's step (floats and 64-bit integers; the others step by 1).
    TSelf&& Step(TStep step) &&
        requires std::is_same_v<T, TStep>
    {
        m_Step = step;
        return this->Self();
    }
    // A value the text form writes and reads by name (unsigned, float and 64-bit integers).
    TSelf&& SpecialValue(T value, const char* name) &&
        requires requires(TProperty* p, T v) { p->AddNamedSpecialValue(v, ""); }
    {
        m_SpecialValues.emplace_back(value, name);
        return this->Self();
    }
    // The formula between the stored and the displayed value (shared, not owned).
    TSelf&& DisplayFormula(const CFormula<T>* formula) &&
    {
        m_pFormula = formula;
        return this->Self();
    }

protected:
    using CPropertyRowOptions<TSelf>::CPropertyRowOptions;

    // The descriptor of a member (the setter may be null).
    template <class C>
    TProperty* NewMember(T C::*field, CPropertySetter<T> setter) const
    {
        const char* key = this->m_pKey;
        const CEditableFlag editable = this->m_Options.m_Editable;
        if constexpr (std::is_base_of_v<CLongProperty, TProperty>)
            return Complete(new TProperty(key, field, editable, m_Default, setter, m_Minimum, m_Maximum));
        else if constexpr (std::is_base_of_v<CUintProperty, TProperty>)
            // Unranged, the form with units stops at 0xFFFFFFFE and the one without at 0xFFFFFFFF.
            return Complete(m_pUnits ? new TProperty(key, m_pUnits, field, editable, m_Default, setter, m_Minimum,
                                                     m_Maximum)
                                     : new TProperty(key, field, editable, m_Default, setter, m_Minimum, m_Maximum));
        else if constexpr (std::is_base_of_v<CIntProperty, TProperty>)
            return Complete(new TProperty(key, m_pUnits, field, editable, m_Default, setter, m_Minimum, m_Maximum));
        else
            return Complete(
                new TProperty(key, m_pUnits, field, editable, m_Default, setter, m_Minimum, m_Maximum, m_Step));
    }
    // The descriptor of an array element (offset 0, no setter).
    TProperty* NewElement() const
    {
        const char* key = this->m_pKey;
        const CEditableFlag editable = this->m_Options.m_Editable;
        T* const typed = nullptr;
        if constexpr (std::is_base_of_v<CLongProperty, TProperty>)
            return Complete(new TProperty(key, 0, sizeof(T), typed, editable, m_Default, m_Minimum, m_Maximum));
        else if constexpr (std::is_base_of_v<CUintProperty, TProperty>)
            return Complete(m_pUnits ? new TProperty(key, m_pUnits, 0, sizeof(T), typed, editable, m_Default,
                                                     m_Minimum, m_Maximum)
                                     : new TProperty(key, 0, sizeof(T), typed, editable, m_Default, m_Minimum,
                                                     m_Maximum));
        else if constexpr (std::is_base_of_v<CIntProperty, TProperty>)
            return Complete(
                new TProperty(key, m_pUnits, 0, sizeof(T), typed, editable, m_Default, m_Minimum, m_Maximum));
        else
            return Complete(new TProperty(key, m_pUnits, 0, sizeof(T), typed, editable, m_Default, m_Minimum,
                                          m_Maximum, m_Step));
    }
    TProperty* Complete(TProperty* property) const
    {
        // Long integers have no form with units.
        if constexpr (std::is_base_of_v<CLongProperty, TProperty>)
            if (m_pUnits)
                property->SetUnitsName(m_pUnits);
        if constexpr (requires(T value) { property->AddNamedSpecialValue(value, ""); })
            for (const auto& [value, name] : m_SpecialValues)
                property->AddNamedSpecialValue(value, name);
        if (m_pFormula)
            property->SetDisplayFormula(m_pFormula);
        return this->Finish(property);
    }

    const char* m_pUnits = nullptr;
    T m_Default = T(0);
    T m_Minimum = T(0);
    T m_Maximum = T(0);
    TStep m_Step = TStep(1);
    std::vector<std::pair<T, const char*>> m_SpecialValues;
    const CFormula<T>* m_pFormula = nullptr;
};

template <class C, class TProperty, class T, class TStep>
class CNumberRow : public CNumberRowOptions<CNumberRow<C, TProperty, T, TStep>, TProperty, T, TStep> {
public:
    CNumberRow(const char* key, T C::*field) : CNumberRow::CNumberRowOptions(key), m_Field(field) {}
    ~CNumberRow() { AddDeclaredProperty<C>(this->NewMember(m_Field, m_Setter)); }

    template <class R, class M>
    CNumberRow&& Setter(R (M::*function)(T)) &&
    {
        m_Setter = OwnSetter<C, T>(function);
        return this->Self();
    }

private:
    T C::*m_Field;
    CPropertySetter<T> m_Setter;
};

template <class TProperty, class T, class TStep>
class CNumberElement : public CNumberRowOptions<CNumberElement<TProperty, T, TStep>, TProperty, T, TStep> {
public:
    typedef T TValue;
    explicit CNumberElement(const char* key) : CNumberElement::CNumberRowOptions(key) {}
    TProperty* Make() && { return this->NewElement(); }
};

template <class C, class TProperty = CIntProperty>
using CIntRow = CNumberRow<C, TProperty, int, float>;
template <class C, class TProperty = CLongProperty>
using CLongRow = CNumberRow<C, TProperty, long, float>;
template <class C, class TProperty = CUintProperty>
using CUintRow = CNumberRow<C, TProperty, unsigned int, float>;
template <class C, class TProperty = CFloatProperty>
using CFloatRow = CNumberRow<C, TProperty, float, float>;
template <class C, class TProperty = CLongLongProperty>
using CLongLongRow = CNumberRow<C, TProperty, long long, long long>;

typedef CNumberElement<CIntProperty, int, float> CIntElement;
typedef CNumberElement<CLongProperty, long, float> CLongElement;
typedef CNumberElement<CUintProperty, unsigned int, float> CUintElement;
typedef CNumberElement<CFloatProperty, float, float> CFloatElement;
typedef CNumberElement<CLongLongProperty, long long, long long> CLongLongElement;

// ======================================================================================
// bool, and one bit of a flags word
// ======================================================================================

template <class C, class TProperty = CBoolProperty>
class CBoolRow : public CPropertyRowOptions<CBoolRow<C, TProperty>> {
public:
    CBoolRow(const char* key, bool C::*field) : CBoolRow::CPropertyRowOptions(key), m_Field(field) {}
    ~CBoolRow()
    {
        AddDeclaredProperty<C>(
            this->Finish(new TProperty(this->m_pKey, m_Field, this->m_Options.m_Editable, m_Default, m_Setter)));
    }

    CBoolRow&& Default(bool value) &&
    {
        m_Default = value;
        return this->Self();
    }
    template <class R, class M>
    CBoolRow&& Setter(R (M::*function)(bool)) &&
    {
        m_Setter = OwnSetter<C, bool>(function);
        return this->Self();
    }

private:
    bool C::*m_Field;
    bool m_Default = false;
    CPropertySetter<bool> m_Setter;
};

class CBoolElement : public CPropertyRowOptions<CBoolElement> {
public:
    typedef bool TValue;
    explicit CBoolElement(const char* key) : CPropertyRowOptions(key) {}
    CBoolElement&& Default(bool value) &&
    {
        m_Default = value;
        return Self();
    }
    CBoolProperty* Make() &&
    {
        return Finish(new CBoolProperty(m_pKey, 0, sizeof(bool), nullptr, m_Options.m_Editable, m_Default));
    }

private:
    bool m_Default = false;
};

// The bits of mask in a 32-bit flags word; several rows share one word. The setter is called
// with 1 or 0.
template <class C, class TProperty = CBitProperty>
class CBitRow : public CPropertyRowOptions<CBitRow<C, TProperty>> {
public:
    CBitRow(const char* key, unsigned int C::*word, unsigned int mask)
        : CBitRow::CPropertyRowOptions(key), m_Word(word), m_Mask(mask)
    {
    }
    ~CBitRow()
    {
        AddDeclaredProperty<C>(this->Finish(
            new TProperty(this->m_pKey, m_Word, m_Mask, this->m_Options.m_Editable, m_Default, m_Setter)));
    }

    CBitRow&& Default(bool value) &&
    {
        m_Default = value;
        return this->Self();
    }
    template <class R, class M>
    CBitRow&& Setter(R (M::*function)(unsigned int)) &&
    {
        m_Setter = OwnSetter<C, unsigned int>(function);
        return this->Self();
    }

private:
    unsigned int C::*m_Word;
    unsigned int m_Mask;
    bool m_Default = false;
    CPropertySetter<unsigned int> m_Setter;
};

// ======================================================================================
// Text: a CJString or a translatable CLocalizedStringProperty
// ======================================================================================

template <class TSelf>
class CStringRowOptions : public CPropertyRowOptions<TSelf> {
public:
    TSelf&& Default(const char* text) &&
    {
        m_pDefault = text;
        return this->Self();
    }
    // How many lines the editor shows (more than 1: a multi-line text).
    TSelf&& Lines(uint32_t lines) &&
    {
        m_Lines = lines;
        return this->Self();
    }

protected:
    using CPropertyRowOptions<TSelf>::CPropertyRowOptions;

    const char* m_pDefault = nullptr;
    uint32_t m_Lines = 1;
};

template <class C, class TText, class TProperty = CJStringProperty>
class CStringRow : public CStringRowOptions<CStringRow<C, TText, TProperty>> {
public:
    CStringRow(const char* key, TText C::*field) : CStringRow::CStringRowOptions(key), m_Field(field) {}
    ~CStringRow()
    {
        AddDeclaredProperty<C>(this->Finish(new TProperty(this->m_pKey, m_Field, this->m_Options.m_Editable,
                                                          this->m_pDefault, m_Setter, this->m_Lines)));
    }

    template <class R, class M>
    CStringRow&& Setter(R (M::*function)(CJString)) &&
    {
        m_Setter = OwnSetter<C, CJString>(function);
        return this->Self();
    }

private:
    TText C::*m_Field;
    CPropertySetter<CJString> m_Setter;
};

template <class TText>
class CTextElement : public CStringRowOptions<CTextElement<TText>> {
public:
    typedef TText TValue;
    explicit CTextElement(const char* key) : CTextElement::CStringRowOptions(key) {}
    CJStringProperty* Make() &&
    {
        return this->Finish(new CJStringProperty(this->m_pKey, 0, sizeof(TText), static_cast<TText*>(nullptr),
                                                 this->m_Options.m_Editable, this->m_pDefault, this->m_Lines));
    }
};

typedef CTextElement<CJString> CStringElement;
typedef CTextElement<CLocalizedStringProperty> CLocalizedStringElement;

// ======================================================================================
// Points: CPoint and CFPoint
// ======================================================================================

template <class TSelf, class TPoint, class TCoordinate>
class CPointRowOptions : public CPropertyRowOptions<TSelf> {
public:
    TSelf&& Default(TCoordinate x, TCoordinate y) &&
    {
        m_X = x;
        m_Y = y;
        return this->Self();
    }

protected:
    using CPropertyRowOptions<TSelf>::CPropertyRowOptions;

    TCoordinate m_X = TCoordinate(0);
    TCoordinate m_Y = TCoordinate(0);
};

template <class C, class TProperty, class TPoint, class TCoordinate>
class CPointRow : public CPointRowOptions<CPointRow<C, TProperty, TPoint, TCoordinate>, TPoint, TCoordinate> {
public:
    CPointRow(const char* key, TPoint C::*field) : CPointRow::CPointRowOptions(key), m_Field(field) {}
    ~CPointRow()
    {
        AddDeclaredProperty<C>(this->Finish(
            new TProperty(this->m_pKey, m_Field, this->m_Options.m_Editable, this->m_X, this->m_Y, m_Setter)));
    }

    // The setter takes the new point.
    template <class R, class M>
    CPointRow&& Setter(R (M::*function)(const TPoint*)) &&
    {
        m_Setter = OwnSetter<C, const TPoint*>(function);
        return this->Self();
    }

private:
    TPoint C::*m_Field;
    CPropertySetter<const TPoint*> m_Setter;
};

template <class TProperty, class TPoint, class TCoordinate>
class CPointElementRow
    : public CPointRowOptions<CPointElementRow<TProperty, TPoint, TCoordinate>, TPoint, TCoordinate> {
public:
    typedef TPoint TValue;
    explicit CPointElementRow(const char* key) : CPointElementRow::CPointRowOptions(key) {}
    TProperty* Make() &&
    {
        return this->Finish(new TProperty(this->m_pKey, 0, sizeof(TPoint), nullptr, this->m_Options.m_Editable,
                                          this->m_X, this->m_Y));
    }
};

typedef CPointElementRow<CPointProperty, CPoint, int32_t> CPointElement;
typedef CPointElementRow<CFPointProperty, CFPoint, float> CFPointElement;

// ======================================================================================
// A blob: bytes and their count
// ======================================================================================

template <class C, class TProperty = CBlobProperty>
class CBlobRow : public CPropertyRowOptions<CBlobRow<C, TProperty>> {
public:
    CBlobRow(const char* key, unsigned char* C::*data, unsigned int C::*count)
        : CBlobRow::CPropertyRowOptions(key), m_Data(data), m_Count(count)
    {
    }
    ~CBlobRow()
    {
        AddDeclaredProperty<C>(this->Finish(new TProperty(this->m_pKey, m_Data, m_Count, this->m_Options.m_Editable)));
    }

private:
    unsigned char* C::*m_Data;
    unsigned int C::*m_Count;
};

// ======================================================================================
// An item of a named list, stored by name
// ======================================================================================

template <class TSelf>
class CListRowOptions : public CPropertyRowOptions<TSelf> {
public:
    // The name of the default item (kept as given: a literal).
    TSelf&& Default(const char* itemName) &&
    {
        m_pDefault = itemName;
        return this->Self();
    }
    TSelf&& RebuildDialogWhenValueChanges() &&
    {
        m_RebuildDialog = true;
        return this->Self();
    }
    // A text that names no item but is a valid index number selects that index.
    TSelf&& AcceptIndexNumbers() &&
    {
        m_AcceptIndexNumbers = true;
        return this->Self();
    }
    // A name the list lacks selects the default item instead of failing.
    TSelf&& FallBackToDefault() &&
    {
        m_FallBackToDefault = true;
        return this->Self();
    }
    // A name read from a file that the list lacks is added to the list.
    TSelf&& AddMissingNames() &&
    {
        m_AddMissingNames = true;
        return this->Self();
    }
    // The text form shows only the part of the item name after the last "/" or "\".
    TSelf&& WriteFileNamePartOnly() &&
    {
        m_WriteFileNamePartOnly = true;
        return this->Self();
    }
    TSelf&& HideEditButtons() &&
    {
        m_HideEditButtons = true;
        return this->Self();
    }
    TSelf&& HideNewAssetButtons() &&
    {
        m_HideNewAssetButtons = true;
        return this->Self();
    }
    // Limits the items the list editor offers (not owned).
    TSelf&& Filter(CListFilter* filter) &&
    {
        m_pFilter = filter;
        return this->Self();
    }
    // A field read from text that stays at the first item takes the item named like its owner
    // in this asset list (not owned).
    TSelf&& AutomaticValueSource(CObjectFileArray* source) &&
    {
        m_pAutomaticValueSource = source;
        return this->Self();
    }

protected:
    using CPropertyRowOptions<TSelf>::CPropertyRowOptions;

    template <class TProperty>
    TProperty* FinishList(TProperty* property) const
    {
        if (m_AcceptIndexNumbers)
            property->SetAcceptIndexNumbers(true);
        if (m_FallBackToDefault)
            property->SetFallBackToDefault(true);
        if (m_AddMissingNames)
            property->SetAddMissingNames(true);
        if (m_WriteFileNamePartOnly)
            property->SetWriteFileNamePartOnly(true);
        if (m_HideEditButtons)
            property->SetShowEditButtons(false);
        if (m_HideNewAssetButtons)
            property->SetShowNewAssetButtons(false);
        if (m_pFilter)
            property->SetListFilter(m_pFilter);
        if (m_pAutomaticValueSource)
            property->SetAutomaticValueSource(m_pAutomaticValueSource);
        return this->Finish(property);
    }

    const char* m_pDefault = nullptr;
    bool m_RebuildDialog = false;
    bool m_AcceptIndexNumbers = false;
    bool m_FallBackToDefault = false;
    bool m_AddMissingNames = false;
    bool m_WriteFileNamePartOnly = false;
    bool m_HideEditButtons = false;
    bool m_HideNewAssetButtons = false;
    CListFilter* m_pFilter = nullptr;
    CObjectFileArray* m_pAutomaticValueSource = nullptr;
};

template <class C, class TProperty = CListProperty>
class CListRow : public CListRowOptions<CListRow<C, TProperty>> {
public:
    CListRow(const char* key, unsigned int C::*field, CVirtualArray* list)
        : CListRow::CListRowOptions(key), m_Field(field), m_pList(list)
    {
    }
    ~CListRow()
    {
        AddDeclaredProperty<C>(this->FinishList(new TProperty(this->m_pKey, m_Field, m_pList,
                                                              this->m_Options.m_Editable, this->m_pDefault, m_Setter,
                                                              this->m_RebuildDialog)));
    }

    // The setter takes the new item's index.
    template <class R, class M>
    CListRow&& Setter(R (M::*function)(unsigned int)) &&
    {
        m_Setter = OwnSetter<C, unsigned int>(function);
        return this->Self();
    }

private:
    unsigned int C::*m_Field;
    CVirtualArray* m_pList;
    CPropertySetter<unsigned int> m_Setter;
};

class CListElement : public CListRowOptions<CListElement> {
public:
    typedef unsigned int TValue;
    CListElement(const char* key, CVirtualArray* list) : CListRowOptions(key), m_pList(list) {}
    CListProperty* Make() &&
    {
        return FinishList(new CListProperty(m_pKey, 0, sizeof(unsigned int), nullptr, m_pList, m_Options.m_Editable,
                                            m_pDefault, m_RebuildDialog));
    }

private:
    CVirtualArray* m_pList;
};

// ======================================================================================
// Objects: a whole embedded object, and an owned pointer to an object of a class or below
// ======================================================================================

// A member that is itself a persistent object of class T (its class never changes).
template <class C, class T>
class CObjectRow : public CPropertyRowOptions<CObjectRow<C, T>> {
public:
    CObjectRow(const char* key, T C::*field) : CObjectRow::CPropertyRowOptions(key), m_Field(field) {}
    ~CObjectRow()
    {
        AddDeclaredProperty<C>(this->Finish(new CObjectProperty(
            this->m_pKey, m_Field, m_WithClassRecord ? T::SGetClassInfo() : nullptr, this->m_Options.m_Editable)));
    }

    // The descriptor keeps T's class record, so it can also make arrays of T (ArrayAlloc).
    CObjectRow&& WithClassRecord() &&
    {
        m_WithClassRecord = true;
        return this->Self();
    }

private:
    T C::*m_Field;
    bool m_WithClassRecord = false;
};

// Whole objects of class T as array elements (made by T's class record).
template <class T>
class CObjectElement : public CPropertyRowOptions<CObjectElement<T>> {
public:
    typedef T TValue;
    explicit CObjectElement(const char* key) : CObjectElement::CPropertyRowOptions(key) {}
    CObjectProperty* Make() &&
    {
        return this->Finish(new CObjectProperty(this->m_pKey, 0, sizeof(T), static_cast<T*>(nullptr),
                                                T::SGetClassInfo(), this->m_Options.m_Editable));
    }
};

template <class TSelf>
class CPObjectRowOptions : public CPropertyRowOptions<TSelf> {
public:
    // A reset makes a new object of this class (null: the field is reset to null).
    TSelf&& DefaultClass(CClassInfo* record) &&
    {
        m_pDefaultClass = record;
        return this->Self();
    }
    // The property window shows the pointed object's properties inline.
    TSelf&& ShowEditorInline(CPObjectProperty::CInlineOption option = CPObjectProperty::eInlineAlways) &&
    {
        m_InlineOption = option;
        m_InlineGiven = true;
        return this->Self();
    }
    // The editor offers no other class.
    TSelf&& FixedClass() &&
    {
        m_FixedClass = true;
        return this->Self();
    }
    // The editor offers no delete button.
    TSelf&& HideDelete() &&
    {
        m_HideDelete = true;
        return this->Self();
    }

protected:
    using CPropertyRowOptions<TSelf>::CPropertyRowOptions;

    CPObjectProperty* FinishPObject(CPObjectProperty* property) const
    {
        if (m_InlineGiven)
            property->SetShowEditorInlineOption(m_InlineOption);
        if (m_FixedClass)
            property->SetAllowClassChange(false);
        if (m_HideDelete)
            property->ShowDelete(false);
        return this->Finish(property);
    }

    CClassInfo* m_pDefaultClass = nullptr;
    CPObjectProperty::CInlineOption m_InlineOption = CPObjectProperty::eInlineNever;
    bool m_InlineGiven = false;
    bool m_FixedClass = false;
    bool m_HideDelete = false;
};

// An owned T* member: null or an object of class T or of any class derived from it.
template <class C, class T>
class CPObjectRow : public CPObjectRowOptions<CPObjectRow<C, T>> {
public:
    CPObjectRow(const char* key, T* C::*field) : CPObjectRow::CPObjectRowOptions(key), m_Field(field) {}
    ~CPObjectRow()
    {
        AddDeclaredProperty<C>(this->FinishPObject(new CPObjectProperty(
            this->m_pKey, m_Field, T::SGetClassInfo(), this->m_Options.m_Editable, this->m_pDefaultClass, m_Setter)));
    }

    // The setter takes every new object instead of the field.
    template <class R, class M>
    CPObjectRow&& Setter(R (M::*function)(CObject*)) &&
    {
        m_Setter = OwnSetter<C, CObject*>(function);
        return this->Self();
    }

private:
    T* C::*m_Field;
    CPropertySetter<CObject*> m_Setter;
};

template <class T>
class CPObjectElement : public CPObjectRowOptions<CPObjectElement<T>> {
public:
    typedef T* TValue;
    explicit CPObjectElement(const char* key) : CPObjectElement::CPObjectRowOptions(key) {}
    CPObjectProperty* Make() &&
    {
        return this->FinishPObject(new CPObjectProperty(this->m_pKey, 0, sizeof(CObject*), nullptr,
                                                        T::SGetClassInfo(), this->m_Options.m_Editable,
                                                        this->m_pDefaultClass));
    }
};

// ======================================================================================
// Arrays: whole objects, or values described by an element row
// ======================================================================================

template <class TSelf, class C>
class CArrayRowOptions : public CPropertyRowOptions<TSelf> {
public:
    // The member holding the allocated element count (without one the capacity is the count).
    TSelf&& Capacity(unsigned int C::*capacity) &&
    {
        m_Capacity = capacity;
        return this->Self();
    }
    // One element per item of the list, each stored under the item's name.
    TSelf&& ItemNames(CVirtualArray* list) &&
    {
        m_pItemNames = list;
        return this->Self();
    }

protected:
    using CPropertyRowOptions<TSelf>::CPropertyRowOptions;

    unsigned int C::*m_Capacity = nullptr;
    CVirtualArray* m_pItemNames = nullptr;
};

// Items of class T, their count and (optionally) their capacity members.
template <class C, class T>
class CObjectArrayRow : public CArrayRowOptions<CObjectArrayRow<C, T>, C> {
public:
    CObjectArrayRow(const char* key, unsigned int C::*count, T* C::*items)
        : CObjectArrayRow::CArrayRowOptions(key), m_Count(count), m_Items(items)
    {
    }
    ~CObjectArrayRow()
    {
        AddDeclaredProperty<C>(this->Finish(new CObjectArrayProperty(this->m_pKey, m_Count, this->m_Capacity, m_Items,
                                                                     this->m_Options.m_Editable, this->m_pItemNames)));
    }

private:
    unsigned int C::*m_Count;
    T* C::*m_Items;
};

// Values of one element descriptor (made by an element row, owned by the array).
template <class C, class T>
class CPropertyArrayRow : public CArrayRowOptions<CPropertyArrayRow<C, T>, C> {
public:
    CPropertyArrayRow(const char* key, unsigned int C::*count, T* C::*items, CProperty* element)
        : CPropertyArrayRow::CArrayRowOptions(key), m_Count(count), m_Items(items), m_pElement(element)
    {
    }
    ~CPropertyArrayRow()
    {
        CPropertyArrayProperty* property =
            new CPropertyArrayProperty(this->m_pKey, m_Count, this->m_Capacity, m_Items, m_pElement,
                                       this->m_Options.m_Editable, this->m_pItemNames, m_PoolStorage);
        if (m_PlainForm)
            property->SetBlockForm(false);
        if (m_NoCountLine)
            property->SetWriteCountLine(false);
        if (m_pItemHeaderLine)
            property->SetItemHeaderLine(m_pItemHeaderLine);
        AddDeclaredProperty<C>(this->Finish(property));
    }

    // Element storage from the memory pools (never for whole objects).
    CPropertyArrayRow&& PoolStorage() &&
    {
        m_PoolStorage = true;
        return this->Self();
    }
    // The elements as repeated keys of the owner instead of a braced "Array" block.
    CPropertyArrayRow&& PlainForm() &&
    {
        m_PlainForm = true;
        return this->Self();
    }
    // No "Item Count" line before two or more elements.
    CPropertyArrayRow&& NoCountLine() &&
    {
        m_NoCountLine = true;
        return this->Self();
    }
    // A line written before every element (kept as given: a literal).
    CPropertyArrayRow&& ItemHeaderLine(const char* line) &&
    {
        m_pItemHeaderLine = line;
        return this->Self();
    }

private:
    unsigned int C::*m_Count;
    T* C::*m_Items;
    CProperty* m_pElement;
    bool m_PoolStorage = false;
    bool m_PlainForm = false;
    bool m_NoCountLine = false;
    const char* m_pItemHeaderLine = nullptr;
};

// ======================================================================================
// The declaration of one class
// ======================================================================================

// The first byte after the data of TBase: where a class derived from it may put its own
// fields (a derived class may fill its base's tail padding, so this can lie below its size).
template <class TBase>
uint32_t FirstByteAfterTheDataOf()
{
    struct CProbe : TBase {
        char m_First;
    };
    return MemberOffsetInObject(static_cast<char CObject::*>(&CProbe::m_First));
}

template <class C>
class CPropertyDeclaration {
public:
    CPropertyDeclaration()
    {
        static_assert(std::is_base_of_v<CObject, C>, "only persistent classes declare properties");
        if constexpr (std::is_same_v<C, CObject>)
            C::SGetClassInfo()->SetOwnFieldsStart(0);
        else
            C::SGetClassInfo()->SetOwnFieldsStart(FirstByteAfterTheDataOf<typename C::CBaseClass>());
    }

    template <class TProperty = CIntProperty>
    CIntRow<C, TProperty> Int(const char* key, int C::*field) const
    {
        return CIntRow<C, TProperty>(key, field);
    }
    template <class TProperty = CLongProperty>
    CLongRow<C, TProperty> Long(const char* key, long C::*field) const
    {
        return CLongRow<C, TProperty>(key, field);
    }
    template <class TProperty = CUintProperty>
    CUintRow<C, TProperty> Uint(const char* key, unsigned int C::*field) const
    {
        return CUintRow<C, TProperty>(key, field);
    }
    template <class TProperty = CFloatProperty>
    CFloatRow<C, TProperty> Float(const char* key, float C::*field) const
    {
        return CFloatRow<C, TProperty>(key, field);
    }
    template <class TProperty = CLongLongProperty>
    CLongLongRow<C, TProperty> LongLong(const char* key, long long C::*field) const
    {
        return CLongLongRow<C, TProperty>(key, field);
    }
    template <class TProperty = CBoolProperty>
    CBoolRow<C, TProperty> Bool(const char* key, bool C::*field) const
    {
        return CBoolRow<C, TProperty>(key, field);
    }
    // The bits of mask in a 32-bit flags word (several rows share one word).
    template <class TProperty = CBitProperty>
    CBitRow<C, TProperty> Bit(const char* key, unsigned int C::*word, unsigned int mask) const
    {
        return CBitRow<C, TProperty>(key, word, mask);
    }
    template <class TProperty = CJStringProperty>
    CStringRow<C, CJString, TProperty> String(const char* key, CJString C::*field) const
    {
        return CStringRow<C, CJString, TProperty>(key, field);
    }
    // A translatable text: its English text is the value.
    template <class TProperty = CJStringProperty>
    CStringRow<C, CLocalizedStringProperty, TProperty> String(const char* key,
                                                              CLocalizedStringProperty C::*field) const
    {
        return CStringRow<C, CLocalizedStringProperty, TProperty>(key, field);
    }
    template <class TProperty = CPointProperty>
    CPointRow<C, TProperty, CPoint, int32_t> Point(const char* key, CPoint C::*field) const
    {
        return CPointRow<C, TProperty, CPoint, int32_t>(key, field);
    }
    template <class TProperty = CFPointProperty>
    CPointRow<C, TProperty, CFPoint, float> FPoint(const char* key, CFPoint C::*field) const
    {
        return CPointRow<C, TProperty, CFPoint, float>(key, field);
    }
    template <class TProperty = CBlobProperty>
    CBlobRow<C, TProperty> Blob(const char* key, unsigned char* C::*data, unsigned int C::*count) const
    {
        return CBlobRow<C, TProperty>(key, data, count);
    }
    // The index of an item of the list, stored by the item's name.
    template <class TProperty = CListProperty>
    CListRow<C, TProperty> List(const char* key, unsigned int C::*field, CVirtualArray* list) const
    {
        return CListRow<C, TProperty>(key, field, list);
    }
    // A member that is a whole persistent object.
    template <class T, class M>
    CObjectRow<C, T> Object(const char* key, T M::*field) const
    {
        return CObjectRow<C, T>(key, OwnMember<C>(field));
    }
    // An owned pointer to an object of T's class or below (null allowed).
    template <class T, class M>
    CPObjectRow<C, T> PObject(const char* key, T* M::*field) const
    {
        return CPObjectRow<C, T>(key, OwnMember<C>(field));
    }
    // Whole objects of T's class: the count member and the items pointer.
    template <class T, class M>
    CObjectArrayRow<C, T> ObjectArray(const char* key, unsigned int C::*count, T* M::*items) const
    {
        return CObjectArrayRow<C, T>(key, count, OwnMember<C>(items));
    }
    // Values described by an element row whose value type is the item type.
    template <class T, class M, class TElement>
    CPropertyArrayRow<C, T> PropertyArray(const char* key, unsigned int C::*count, T* M::*items,
                                          TElement&& element) const
    {
        static_assert(std::is_same_v<typename std::remove_cvref_t<TElement>::TValue, T>,
                      "the element row must describe values of the array's item type");
        return CPropertyArrayRow<C, T>(key, count, OwnMember<C>(items), std::move(element).Make());
    }
    // A row of another area's property type: d.Add<CColorRow>("Tint", &CBrickStyle::m_Tint).
    template <template <class> class TRow, class... TArgs>
    TRow<C> Add(const char* key, TArgs&&... args) const
    {
        return TRow<C>(key, std::forward<TArgs>(args)...);
    }
};

// Starts the declaration of class C: the first line of C::AddProperties.
template <class C>
CPropertyDeclaration<C> Declare()
{
    return CPropertyDeclaration<C>();
}
