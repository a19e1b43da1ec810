// CRemapList: a small table of names with the indexes they stand for, so asset lists can
// answer lookups of names that items had before they were renamed.
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/PooledClassBase.h"

class CRemapListItem : public CPooledClassBase {
public:
    CRemapListItem(const CJString& name, int32_t index) : m_Name(name), m_Index(index) {}

    CJString m_Name;
    int32_t m_Index;
};

class CRemapList {
public:
    CRemapList() = default;
    CRemapList(const CRemapList&) = delete;
    CRemapList& operator=(const CRemapList&) = delete;

    void Add(const CJString& name, int32_t index);
    // Index stored with the first item of that name (letter case ignored), or -1.
    int32_t Find(const CJString& name) const;
    int32_t Find(const char* name) const;

    uint32_t GetNumItems() const { return m_Items.GetCount(); }
    void RemoveAll();

private:
    CArrayOfOwnedPointers<CRemapListItem*> m_Items;
};
