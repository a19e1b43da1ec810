// Inserting into and removing from a declared array of owned object pointers through its own
// descriptor, so the array's storage is always managed the way reading and copying manage it.
#pragma once

#include "object/ClassInfo.h"
#include "object/Property.h"
#include "object/PropertyArrayProperty.h"

// The descriptor of the array whose count field is given (the class declared it).
template <class C>
CPropertyArrayProperty* OwnedArrayProperty(unsigned int C::*count)
{
    return static_cast<CPropertyArrayProperty*>(C::SGetClassInfo()->FindPropertyByMember(count));
}

// Inserts the pointer before index (at or past the count: appended); the array owns it.
template <class C, class T>
void InsertOwned(C* owner, unsigned int C::*count, T** C::*items, unsigned int index, T* item)
{
    CPropertyArrayProperty* property = OwnedArrayProperty(count);
    const unsigned int n = owner->*count;
    if (index > n)
        index = n;
    property->SetCount(AsInstanceData(owner), n + 1, index);
    (owner->*items)[index] = item;
}

// Removes entry index (nothing past the count); the pointer is deleted only when asked.
template <class C, class T>
void RemoveOwned(C* owner, unsigned int C::*count, T** C::*items, unsigned int index, bool deleteItem)
{
    const unsigned int n = owner->*count;
    if (index >= n)
        return;
    if (!deleteItem)
        (owner->*items)[index] = nullptr;
    OwnedArrayProperty(count)->SetCount(AsInstanceData(owner), n - 1, index);
}
