// Blocks of constructed objects with their count kept in front of the first: the element storage
// that property types whose values own memory (polygons, shapes) hand to property arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace ConstructedArrayBlock {

// The header keeps the count and the alignment of the elements that follow it.
constexpr std::size_t kHeaderSize = alignof(std::max_align_t) > sizeof(uint64_t) ? alignof(std::max_align_t)
                                                                                 : sizeof(uint64_t);

// count objects made by make(place) after a header; null for 0 or a size that cannot be had.
template <class T, class TMake>
void* Allocate(unsigned long count, TMake make)
{
    static_assert(alignof(T) <= kHeaderSize, "elements must fit the header's alignment");
    if (count == 0 || count > (SIZE_MAX - kHeaderSize) / sizeof(T))
        return nullptr;
    unsigned char* block = static_cast<unsigned char*>(::operator new(kHeaderSize + count * sizeof(T), std::nothrow));
    if (!block)
        return nullptr;
    *reinterpret_cast<uint64_t*>(block) = count;
    T* items = reinterpret_cast<T*>(block + kHeaderSize);
    for (unsigned long i = 0; i < count; ++i)
        make(static_cast<void*>(items + i));
    return items;
}

// Destroys the objects of a block made by Allocate, last to first, and frees it; null ignored.
template <class T>
void Free(void* first)
{
    if (!first)
        return;
    unsigned char* block = static_cast<unsigned char*>(first) - kHeaderSize;
    const uint64_t count = *reinterpret_cast<uint64_t*>(block);
    T* items = static_cast<T*>(first);
    for (uint64_t i = count; i-- > 0;)
        items[i].~T();
    ::operator delete(static_cast<void*>(block));
}

}  // namespace ConstructedArrayBlock
