// The parts every row of a property declaration is built from (object/PropertyDeclaration.h):
// the options every descriptor takes, named, and the checks that tie a row's field and setter
// to the class being declared. A property type declared outside the object area builds its
// row from these in its own header (see image/ColorProperty.h).
#pragma once

#include <type_traits>

#include "object/Property.h"

// The options that every descriptor type takes. Only what a row names is applied; the rest
// keeps the descriptor's own defaults.
class CPropertyOptions {
public:
    void ApplyTo(CProperty* property) const;

    CEditableFlag m_Editable = eEditable;
    const char* m_pDescription = nullptr;
    const char* m_pLegacyName = nullptr;
    const char* m_pItemName = nullptr;
    bool m_OmitFromTextIfDefault = false;
    bool m_NotInText = false;
    bool m_NotInBinary = false;
    bool m_NotInOrdinaryFiles = false;
    bool m_NotInSaveGames = false;
    bool m_SkipInTextWhenEmpty = false;
    bool m_NoEditorLabel = false;
};

// The options of every row, for a row class TSelf. A row lives for one statement: each option
// returns the row itself (as an rvalue), and a row kept in a variable takes no options.
template <class TSelf>
class CPropertyRowOptions {
public:
    CPropertyRowOptions(const CPropertyRowOptions&) = delete;
    CPropertyRowOptions& operator=(const CPropertyRowOptions&) = delete;

    // eEditable when not given; eNeverShown also keeps the field out of both file forms.
    TSelf&& Editable(CEditableFlag editable) &&
    {
        m_Options.m_Editable = editable;
        return Self();
    }
    // The text the property window shows for the field.
    TSelf&& Description(const char* text) &&
    {
        m_Options.m_pDescription = text;
        return Self();
    }
    // An older key that text files may still use.
    TSelf&& LegacyName(const char* key) &&
    {
        m_Options.m_pLegacyName = key;
        return Self();
    }
    // The name the code knows the field by (the property window's internal name).
    TSelf&& ItemName(const char* name) &&
    {
        m_Options.m_pItemName = name;
        return Self();
    }
    // Text files leave the key out while the field holds its default.
    TSelf&& OmitFromTextIfDefault() &&
    {
        m_Options.m_OmitFromTextIfDefault = true;
        return Self();
    }
    TSelf&& NotInText() &&
    {
        m_Options.m_NotInText = true;
        return Self();
    }
    TSelf&& NotInBinary() &&
    {
        m_Options.m_NotInBinary = true;
        return Self();
    }
    // Only in save games (streams with references on).
    TSelf&& NotInOrdinaryFiles() &&
    {
        m_Options.m_NotInOrdinaryFiles = true;
        return Self();
    }
    TSelf&& NotInSaveGames() &&
    {
        m_Options.m_NotInSaveGames = true;
        return Self();
    }
    // Text files leave the key out while its value is empty.
    TSelf&& SkipInTextWhenEmpty() &&
    {
        m_Options.m_SkipInTextWhenEmpty = true;
        return Self();
    }
    // The property window shows the editor without the key beside it.
    TSelf&& NoEditorLabel() &&
    {
        m_Options.m_NoEditorLabel = true;
        return Self();
    }

protected:
    explicit CPropertyRowOptions(const char* key) : m_pKey(key) {}
    ~CPropertyRowOptions() = default;

    TSelf&& Self() { return static_cast<TSelf&&>(*this); }
    // The descriptor with the common options applied.
    template <class TProperty>
    TProperty* Finish(TProperty* property) const
    {
        m_Options.ApplyTo(property);
        return property;
    }

    const char* m_pKey;
    CPropertyOptions m_Options;
};

// A member named for class C: one of C's own or of one of its bases. A member of any other
// class does not compile.
template <class C, class M, class T>
T C::*OwnMember(T M::*member)
{
    static_assert(std::is_base_of_v<M, C>, "a property's field must be a member of the class being declared "
                                           "or of one of its bases");
    return member;
}

// A setter of class C (or of one of its bases) taking TArg; its result is ignored. A member
// function of any other class does not compile.
template <class C, class TArg, class R, class M>
CPropertySetter<TArg> OwnSetter(R (M::*function)(TArg))
{
    static_assert(std::is_base_of_v<M, C>, "a property's setter must be a member function of the class being "
                                           "declared or of one of its bases");
    R (C::*own)(TArg) = function;
    return CPropertySetter<TArg>(own);
}

// Adds a finished descriptor to C's property list (C's record owns it from then on).
template <class C>
void AddDeclaredProperty(CProperty* property)
{
    C::AddProperty(property);
}

// The row of a type whose default is a value the declaring class keeps (shapes, polygons): the
// descriptor is made as (key, field, editable flag, default pointer) and keeps the pointer.
template <class C, class TProperty, class TValue>
class CSharedDefaultRow : public CPropertyRowOptions<CSharedDefaultRow<C, TProperty, TValue>> {
public:
    CSharedDefaultRow(const char* key, TValue C::*field) : CSharedDefaultRow::CPropertyRowOptions(key), m_Field(field)
    {
    }
    ~CSharedDefaultRow()
    {
        AddDeclaredProperty<C>(
            this->Finish(new TProperty(this->m_pKey, m_Field, this->m_Options.m_Editable, m_pDefault)));
    }

    // The default value (null: the type's empty value); it must outlive the descriptor.
    CSharedDefaultRow&& Default(const TValue* value) &&
    {
        m_pDefault = value;
        return this->Self();
    }

private:
    TValue C::*m_Field;
    const TValue* m_pDefault = nullptr;
};

// The same type as an array element (offset 0).
template <class TProperty, class TType>
class CSharedDefaultElement : public CPropertyRowOptions<CSharedDefaultElement<TProperty, TType>> {
public:
    typedef TType TValue;
    explicit CSharedDefaultElement(const char* key) : CSharedDefaultElement::CPropertyRowOptions(key) {}

    CSharedDefaultElement&& Default(const TType* value) &&
    {
        m_pDefault = value;
        return this->Self();
    }
    TProperty* Make() &&
    {
        return this->Finish(new TProperty(this->m_pKey, 0, sizeof(TType), static_cast<TType*>(nullptr),
                                          this->m_Options.m_Editable, m_pDefault));
    }

private:
    const TType* m_pDefault = nullptr;
};
