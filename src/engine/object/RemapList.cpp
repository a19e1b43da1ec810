// CRemapList: names and the indexes they stand for.
#include "object/RemapList.h"

// Duplicates are kept, but Find answers with the earlier item: after "a" with 1 and "A" with 2, it
// gives 1.
void CRemapList::Add(const CJString& name, int32_t index)
{
    m_Items.Add(new CRemapListItem(name, index));
}

int32_t CRemapList::Find(const CJString& name) const
{
    for (const CRemapListItem* item : m_Items)
        if (item->m_Name.CompareNoCase(name) == 0)
            return item->m_Index;
    return -1;
}

int32_t CRemapList::Find(const char* name) const
{
    return Find(CJString(name));
}

void CRemapList::RemoveAll()
{
    // Goes from the last item down, so the index stays valid as the count shrinks.
    while (m_Items.GetCount() > 0)
        m_Items.DestroyByIndex(m_Items.GetCount() - 1);
}
