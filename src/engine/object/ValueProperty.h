// CValueProperty: the common base of the descriptors of a small value held whole in its field
// (points, colours): the field, its default, a setter taking the new value, and the copy,
// comparison and reset that every such type does alike. Text, binary and delta forms stay with
// each type.
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "object/Property.h"

// TDerived is the descriptor class itself: a value is copied from, or compared with, another
// descriptor only when that descriptor is one of its kind.
template <class T, class TDerived>
class CValueProperty : public CProperty {
public:
    const T& GetDefaultValue() const { return m_Default; }
    const T& GetFieldValue(const CInstanceData* instance) const { return *m_Field.Get(instance); }
    // Through the setter when there is one, else stored.
    void SetInternalValue(CInstanceData* instance, const T& value) const
    {
        if (m_Setter && m_Field.IsMemberOfObject()) {
            const T copy(value);
            m_Setter.Call(AsObject(instance), &copy);
        } else {
            *m_Field.Get(instance) = value;
        }
    }

    bool CanBeUsedByDynamicProperties() const override { return true; }
    // From a descriptor of another kind, the value at this descriptor's own place is taken.
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override
    {
        const CValueProperty* source = this;
        if (fromDescriptor && fromDescriptor != this)
            if (const TDerived* typed = dynamic_cast<const TDerived*>(fromDescriptor))
                source = typed;
        SetInternalValue(to, source->GetFieldValue(from));
    }
    // The value type's own equality; never the same as a value of another kind of descriptor.
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override
    {
        const CValueProperty* other = this;
        if (bDescriptor && bDescriptor != this) {
            other = dynamic_cast<const TDerived*>(bDescriptor);
            if (!other)
                return false;
        }
        return GetFieldValue(a) == other->GetFieldValue(b);
    }
    void ResetToDefault(CInstanceData* instance) const override { *m_Field.Get(instance) = m_Default; }

protected:
    // A T member of a persistent class.
    template <class C>
    CValueProperty(const char* name, T C::*field, CEditableFlag editable, const T& defaultValue,
                   CPropertySetter<const T*> setter)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(T)), editable), m_Field(field), m_Default(defaultValue),
          m_Setter(setter)
    {
        SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(T)));
    }
    // A field by byte offset (dynamic-property values, property-array elements); no setter.
    CValueProperty(const char* name, uint32_t offset, uint32_t size, CEditableFlag editable, const T& defaultValue)
        : CProperty(name, nullptr, offset, size, editable), m_Field(offset), m_Default(defaultValue)
    {
    }
    explicit CValueProperty(const CValueProperty* other)
        : CProperty(other), m_Field(other->m_Field), m_Default(other->m_Default), m_Setter(other->m_Setter)
    {
    }

    CFieldLocation<T> m_Field;
    T m_Default;
    CPropertySetter<const T*> m_Setter;
};
