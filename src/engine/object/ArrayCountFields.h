// CArrayCountFields: the item-count member and optional capacity member of an owner, as the
// array descriptors (of whole objects, of property values) keep them, and a count read from text.
#pragma once

#include <cstdint>
#include <type_traits>

#include "object/Property.h"
#include "runtime/StringParse.h"

class CArrayCountFields {
public:
    CArrayCountFields() = default;
    // capacity may be null: the array then has no spare room and its capacity is its count.
    template <class C>
    CArrayCountFields(unsigned int C::*count, std::type_identity_t<unsigned int C::*> capacity) : m_Count(count)
    {
        if (capacity) {
            m_Capacity = CFieldLocation<unsigned int>(capacity);
            m_HasCapacity = true;
        }
    }

    uint32_t GetCountOffset() const { return m_Count.GetOffset(); }
    bool HasCapacity() const { return m_HasCapacity; }
    unsigned int GetCount(const CInstanceData* instance) const { return *m_Count.Get(instance); }
    unsigned int GetCapacity(const CInstanceData* instance) const
    {
        return m_HasCapacity ? *m_Capacity.Get(instance) : GetCount(instance);
    }
    // Stores both (the capacity only where the owner has the member).
    void Set(CInstanceData* instance, unsigned int count, unsigned int capacity) const
    {
        *m_Count.Get(instance) = count;
        if (m_HasCapacity)
            *m_Capacity.Get(instance) = capacity;
    }

    // The leading decimal number of a count text; negative or missing numbers give 0, numbers
    // beyond 32 bits the largest count.
    static unsigned int ParseCount(const char* text)
    {
        const int64_t value = text ? Ratoi64(text) : 0;
        if (value < 0)
            return 0;
        if (value > int64_t(0xFFFFFFFFu))
            return 0xFFFFFFFFu;
        return unsigned(value);
    }

private:
    CFieldLocation<unsigned int> m_Count;
    CFieldLocation<unsigned int> m_Capacity;
    bool m_HasCapacity = false;
};
