// Filling a declared property array of an object in a test through the array's own descriptor,
// so its storage is allocated and later freed the way reading and copying manage it.
#pragma once

#include <initializer_list>

#include "game/core/OwnedArrays.h"

// The values, in order, in place of the array's contents.
template <class C, class T>
void SetArrayValues(C* owner, unsigned int C::*count, T* C::*items, std::initializer_list<T> values)
{
    OwnedArrayProperty(count)->SetCount(AsInstanceData(owner), 0);
    OwnedArrayProperty(count)->SetCount(AsInstanceData(owner), unsigned(values.size()));
    unsigned int i = 0;
    for (const T& value : values)
        (owner->*items)[i++] = value;
}
