// CRemapListIndexList: per-list index records of a record stream.
#include "object/RemapListIndexList.h"

CRemapListIndexList::CRemapListIndexList(CVirtualArray* list, uint32_t count) : m_pList(list)
{
    m_Entries.GrowToSize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_Entries.Add(Unknown);
}

uint32_t CRemapListIndexList::GetEntry(uint32_t index) const
{
    // Outside the entries reads the same as never named, so callers need a single test.
    return index < m_Entries.GetCount() ? m_Entries[index] : Unknown;
}

void CRemapListIndexList::SetEntry(uint32_t index, uint32_t value)
{
    // The entries never grow here; their number is fixed by the constructor's count.
    if (index < m_Entries.GetCount())
        m_Entries[index] = value;
}
