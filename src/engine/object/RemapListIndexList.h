// CRemapListIndexList: for one named list on one record stream, which items were already
// named to the other side (sending) or which local index each of the sender's indexes
// stands for (receiving).
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "runtime/PooledClassBase.h"

class CVirtualArray;

class CRemapListIndexList : public CPooledClassBase {
public:
    // An entry that was never named.
    static constexpr uint32_t Unknown = 0xFFFFFFFFu;
    // The most items a receiver accepts in one list header.
    static constexpr uint32_t MaxCount = 50000;

    // count entries (the sender's item count), all unknown.
    CRemapListIndexList(CVirtualArray* list, uint32_t count);
    CRemapListIndexList(const CRemapListIndexList&) = delete;
    CRemapListIndexList& operator=(const CRemapListIndexList&) = delete;

    CVirtualArray* GetList() const { return m_pList; }
    uint32_t GetCount() const { return m_Entries.GetCount(); }
    // Unknown for an index outside the entries.
    uint32_t GetEntry(uint32_t index) const;
    // Ignored for an index outside the entries.
    void SetEntry(uint32_t index, uint32_t value);

private:
    CVirtualArray* m_pList;
    CArrayPOD<uint32_t> m_Entries;
};
