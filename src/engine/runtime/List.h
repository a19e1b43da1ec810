// The engine's generic containers: the pooled array CArrayBase (as CArrayPOD, CArrayNonPOD
// and CArrayOfOwnedPointers) and the older heap-backed list CList.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "runtime/Rand.h"

// Storage of plain arrays: from the size-class memory pools up to their limit, the heap
// beyond. Freeing needs the byte count that was allocated.
void* ArrayPODAllocateStorage(size_t bytes);
void ArrayPODFreeStorage(void* storage, size_t bytes);

// Counts CList growths; from the 1001st on every growth prints a debug warning, because
// each one is a heap allocation that a pooled array would have avoided.
extern uint32_t g_SlowListGrowWarningCount;
void SlowListGrowWarningFunction();

// Moves the element at index `from` to index `to`, shifting the elements between them by
// one place. Nothing happens when the two indexes are equal.
void ArrayMoveFunc(void* base, uint32_t elementSize, uint32_t to, uint32_t from);

// The index of an item equal to value among the first count items: the hint when it holds one,
// else the first from index 0; -1 when none does.
template <class T>
int32_t FindItemWithHint(const T* items, uint32_t count, const T& value, uint32_t hint)
{
    if (hint < count && items[hint] == value)
        return int32_t(hint);
    for (uint32_t i = 0; i < count; ++i)
        if (items[i] == value)
            return int32_t(i);
    return -1;
}

// Plain values and pointers: pooled storage, never constructed, moved by a raw byte move.
template <class T>
class CArrayPODAllocator {
public:
    static T* Allocate(uint32_t capacity)
    {
        return static_cast<T*>(ArrayPODAllocateStorage(size_t(capacity) * sizeof(T)));
    }
    static void Free(T* items, uint32_t capacity)
    {
        if (items)
            ArrayPODFreeStorage(items, size_t(capacity) * sizeof(T));
    }
    // Overlapping ranges are fine.
    static void Move(T* to, const T* from, uint32_t count)
    {
        if (count)
            std::memmove(static_cast<void*>(to), static_cast<const void*>(from), size_t(count) * sizeof(T));
    }
};

// Types with constructors: heap storage whose every item is constructed when it is made and
// destroyed (last first) when it is freed. Moves assign item by item in the safe direction.
template <class T>
class CArrayNonPODAllocator {
public:
    static T* Allocate(uint32_t capacity) { return new T[capacity]; }
    static void Free(T* items, uint32_t /*capacity*/) { delete[] items; }
    static void Move(T* to, const T* from, uint32_t count)
    {
        if (to == from || count == 0)
            return;
        if (to >= from) {
            for (uint32_t i = count; i-- > 0;)
                to[i] = from[i];
        } else {
            for (uint32_t i = 0; i < count; ++i)
                to[i] = from[i];
        }
    }
};

template <class T, class TAllocator>
class CArrayBase {
public:
    // Public so that property descriptors can overlay an array member
    // (items pointer, count, capacity) of a persistent object.
    T* m_pItems = nullptr;     // null while nothing was ever allocated
    uint32_t m_Count = 0;      // items in use
    uint32_t m_Capacity = 0;   // items the storage holds

    CArrayBase() = default;
    CArrayBase(const CArrayBase& other) { Set(other.m_pItems, other.m_Count); }
    CArrayBase(CArrayBase&& other) noexcept
        : m_pItems(other.m_pItems), m_Count(other.m_Count), m_Capacity(other.m_Capacity)
    {
        other.m_pItems = nullptr;
        other.m_Count = other.m_Capacity = 0;
    }
    CArrayBase& operator=(const CArrayBase& other)
    {
        if (this != &other)
            Set(other.m_pItems, other.m_Count);
        return *this;
    }
    CArrayBase& operator=(CArrayBase&& other) noexcept
    {
        if (this != &other) {
            TAllocator::Free(m_pItems, m_Capacity);
            m_pItems = other.m_pItems;
            m_Count = other.m_Count;
            m_Capacity = other.m_Capacity;
            other.m_pItems = nullptr;
            other.m_Count = other.m_Capacity = 0;
        }
        return *this;
    }
    ~CArrayBase() { TAllocator::Free(m_pItems, m_Capacity); }

    uint32_t GetCount() const { return m_Count; }
    uint32_t GetCapacity() const { return m_Capacity; }
    T* GetData() { return m_pItems; }
    const T* GetData() const { return m_pItems; }
    T& operator[](uint32_t i) { return m_pItems[i]; }
    const T& operator[](uint32_t i) const { return m_pItems[i]; }
    T* begin() { return m_pItems; }
    T* end() { return m_pItems + m_Count; }
    const T* begin() const { return m_pItems; }
    const T* end() const { return m_pItems + m_Count; }

    // Grows the storage to hold n items; never shrinks.
    void GrowToSize(uint32_t n)
    {
        if (m_Capacity >= n)
            return;
        T* items = TAllocator::Allocate(n);
        if (m_Count)
            TAllocator::Move(items, m_pItems, m_Count);
        TAllocator::Free(m_pItems, m_Capacity);
        m_pItems = items;
        m_Capacity = n;
    }

    void Add(const T& item)
    {
        if (m_Count + 1 > m_Capacity) {
            // The item may live in the storage about to be freed.
            T copy(item);
            GrowForOneMore();
            m_pItems[m_Count++] = std::move(copy);
            return;
        }
        m_pItems[m_Count++] = item;
    }

    // As Add; answers the index of the new item.
    uint32_t AddByVal(T item)
    {
        GrowForOneMore();
        m_pItems[m_Count] = std::move(item);
        return m_Count++;
    }

    // Opens slot i (clamped to the count) and answers it for the caller to fill;
    // for plain types the slot is not initialised.
    T* InsertAt(uint32_t i)
    {
        if (i > m_Count)
            i = m_Count;
        GrowForOneMore();
        if (i < m_Count)
            TAllocator::Move(m_pItems + i + 1, m_pItems + i, m_Count - i);
        ++m_Count;
        return m_pItems + i;
    }

    // Opens slot i (clamped to the count) and stores the item there.
    void InsertAt(uint32_t i, T item) { *InsertAt(i) = std::move(item); }

    // Removes item i keeping the order of the rest; an index at or past the count does nothing.
    void RemoveByIndex(uint32_t i)
    {
        if (i >= m_Count)
            return;
        if (i + 1 < m_Count)
            TAllocator::Move(m_pItems + i, m_pItems + i + 1, m_Count - i - 1);
        --m_Count;
    }

    // Deletes the object item i points to, then removes the item. Pointer arrays only.
    void DestroyByIndex(uint32_t i)
    {
        static_assert(std::is_pointer_v<T>, "DestroyByIndex needs an array of pointers");
        if (i >= m_Count)
            return;
        delete m_pItems[i];
        RemoveByIndex(i);
    }

    // The hint is tried first; otherwise the first equal item from index 0.
    int32_t Find(const T& value, uint32_t hint = 0xFFFFFFFFu) const
    {
        return FindItemWithHint(m_pItems, m_Count, value, hint);
    }

    void RemoveByValue(const T& value, uint32_t hint = 0xFFFFFFFFu)
    {
        int32_t i = Find(value, hint);
        if (i >= 0)
            RemoveByIndex(uint32_t(i));
    }

    void DestroyByValue(const T& value, uint32_t hint = 0xFFFFFFFFu)
    {
        int32_t i = Find(value, hint);
        if (i >= 0)
            DestroyByIndex(uint32_t(i));
    }

    // Replaces the contents with a copy of n items.
    void Set(const T* items, uint32_t n)
    {
        m_Count = 0;
        if (n > m_Capacity) {
            // New storage first: the items may come from the old one.
            uint32_t capacity = n > 2 * m_Capacity ? n : 2 * m_Capacity;
            T* storage = TAllocator::Allocate(capacity);
            CopyItems(storage, items, n);
            TAllocator::Free(m_pItems, m_Capacity);
            m_pItems = storage;
            m_Capacity = capacity;
        } else if (n) {
            if (items != m_pItems)
                TAllocator::Move(m_pItems, items, n);
        }
        m_Count = n;
    }

    // For each index in turn, swaps it with one drawn from the generator: exactly count
    // draws in a fixed order, so a generator seeded alike gives the same order.
    void Shuffle(CRand& random)
    {
        for (uint32_t i = 0; i < m_Count; ++i) {
            uint32_t j = random.Rand(m_Count);
            if (j != i)
                std::swap(m_pItems[i], m_pItems[j]);
        }
    }

    bool operator==(const CArrayBase& other) const
    {
        if (m_Count != other.m_Count)
            return false;
        for (uint32_t i = 0; i < m_Count; ++i)
            if (!(m_pItems[i] == other.m_pItems[i]))
                return false;
        return true;
    }
    bool operator!=(const CArrayBase& other) const { return !(*this == other); }

private:
    void GrowForOneMore()
    {
        if (m_Count + 1 > m_Capacity)
            GrowToSize(m_Count + 1 > 2 * m_Capacity ? m_Count + 1 : 2 * m_Capacity);
    }

    static void CopyItems(T* to, const T* from, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i) {
            if constexpr (std::is_same_v<TAllocator, CArrayPODAllocator<T>>)
                std::memcpy(static_cast<void*>(to + i), static_cast<const void*>(from + i), sizeof(T));
            else
                to[i] = from[i];
        }
    }
};

template <class T>
class CArrayPOD : public CArrayBase<T, CArrayPODAllocator<T>> {
public:
    using CArrayBase<T, CArrayPODAllocator<T>>::CArrayBase;
};

template <class T>
class CArrayNonPOD : public CArrayBase<T, CArrayNonPODAllocator<T>> {
public:
    using CArrayBase<T, CArrayNonPODAllocator<T>>::CArrayBase;
};

// A pooled array of pointers that owns its pointees (T is the pointer type).
template <class T>
class CArrayOfOwnedPointers : public CArrayPOD<T> {
    static_assert(std::is_pointer_v<T>, "CArrayOfOwnedPointers holds pointers");

public:
    CArrayOfOwnedPointers() = default;
    // Two owners of one pointee would delete it twice.
    CArrayOfOwnedPointers(const CArrayOfOwnedPointers&) = delete;
    CArrayOfOwnedPointers& operator=(const CArrayOfOwnedPointers&) = delete;
    ~CArrayOfOwnedPointers()
    {
        for (uint32_t i = this->m_Count; i-- > 0;)
            delete this->m_pItems[i];
        this->m_Count = 0;
    }
};

// The older list: heap storage, copied item by item; every growth is counted and, past
// 1000 in a run, warned about.
template <class T>
class CList {
public:
    T* m_pItems = nullptr;
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;

    CList() = default;
    CList(const CList& other) { CopyFrom(other); }
    CList& operator=(const CList& other)
    {
        if (this != &other) {
            m_Count = 0;
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~CList() { RemoveAll(); }

    uint32_t GetCount() const { return m_Count; }
    uint32_t GetCapacity() const { return m_Capacity; }
    T& operator[](uint32_t i) { return m_pItems[i]; }
    const T& operator[](uint32_t i) const { return m_pItems[i]; }
    T* begin() { return m_pItems; }
    T* end() { return m_pItems + m_Count; }
    const T* begin() const { return m_pItems; }
    const T* end() const { return m_pItems + m_Count; }

    void GrowToSize(uint32_t n)
    {
        if (m_Capacity >= n)
            return;
        SlowListGrowWarningFunction();
        T* items = new T[n];
        for (uint32_t i = 0; i < m_Count; ++i)
            items[i] = m_pItems[i];
        delete[] m_pItems;
        m_pItems = items;
        m_Capacity = n;
    }

    // Appends a copy of the item; answers its index.
    uint32_t Add(const T& item)
    {
        if (m_Count + 1 > m_Capacity) {
            T copy(item);  // the item may live in the storage about to be freed
            GrowToSize(m_Count + 1 > 2 * m_Capacity ? m_Count + 1 : 2 * m_Capacity);
            m_pItems[m_Count] = std::move(copy);
        } else {
            m_pItems[m_Count] = item;
        }
        return m_Count++;
    }

    // Empties the list, keeping the storage.
    void Zero() { m_Count = 0; }

    // Frees the storage (destroying its items) and zeroes every field.
    void RemoveAll()
    {
        delete[] m_pItems;
        m_pItems = nullptr;
        m_Count = m_Capacity = 0;
    }

    void RemoveByIndex(uint32_t i)
    {
        if (i >= m_Count)
            return;
        for (uint32_t k = i; k + 1 < m_Count; ++k)
            m_pItems[k] = m_pItems[k + 1];
        --m_Count;
    }

    int32_t Find(const T& value, uint32_t hint = 0xFFFFFFFFu) const
    {
        return FindItemWithHint(m_pItems, m_Count, value, hint);
    }

    void RemoveByValue(const T& value, uint32_t hint = 0xFFFFFFFFu)
    {
        int32_t i = Find(value, hint);
        if (i >= 0)
            RemoveByIndex(uint32_t(i));
    }

    // Deletes the pointee of item i (through its virtual destructor), then removes the item.
    void DestroyByIndex(uint32_t i)
    {
        static_assert(std::is_pointer_v<T>, "DestroyByIndex needs a list of pointers");
        if (i >= m_Count)
            return;
        delete m_pItems[i];
        RemoveByIndex(i);
    }

private:
    void CopyFrom(const CList& other)
    {
        GrowToSize(other.m_Count);
        for (uint32_t i = 0; i < other.m_Count; ++i)
            m_pItems[i] = other.m_pItems[i];
        m_Count = other.m_Count;
    }
};
