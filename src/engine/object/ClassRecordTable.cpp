// Start-up registration from the areas' class-record tables.
#include "object/ClassRecordTable.h"

#include <vector>

#include "object/ClassInfoList.h"

namespace {

void Visit(const CClassRecordTable* table, std::vector<const CClassRecordTable*>& visited)
{
    if (!table)
        return;
    for (const CClassRecordTable* done : visited)
        if (done == table)
            return;
    // The table is marked before its links are followed, so tables that link to one another in a
    // ring end the recursion instead of repeating it.
    visited.push_back(table);
    for (unsigned int i = 0; i < table->m_NumLinks; ++i)
        Visit(table->m_pLinks[i], visited);
    CClassInfoList* list = GetClassInfoList();
    // A record function may answer null, and such an entry is passed over.
    for (unsigned int i = 0; i < table->m_NumRecords; ++i)
        if (CClassInfo* record = table->m_pRecords[i]())
            list->Add(record, 0);
}

}  // namespace

unsigned int RegisterClassRecordTable(const CClassRecordTable* table)
{
    // The visited list lasts for one call only.
    std::vector<const CClassRecordTable*> visited;
    Visit(table, visited);
    return unsigned(visited.size());
}
