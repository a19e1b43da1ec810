// The level set's stand-in: none is active; the list and the summaries hold what code adds.
#include "game/bricks/RoundSet.h"

#include <algorithm>

// Answers questions about the active level set as if there were none, and keeps a sorted list of
// set names and a cache of their summaries in memory. List and cache are separate singletons:
// AddObjectToList gives a name its index, AddOrUpdate stores a round count under the lower-case
// name, and GetInfoForRoundSet joins them by turning an index back into a name. A set needs both
// calls before its count can be read by index.
CRoundSet* CRoundSet::Active() { return nullptr; }
CJString CRoundSet::ActiveFileName() { return CJString(); }
bool CRoundSet::IsTrophySetActive() { return false; }
unsigned int CRoundSet::GetNumRounds() const { return 0; }
CBrickLayout* CRoundSet::GetRound(unsigned int) { return nullptr; }
CObject* CRoundSet::GetParentObjectForRound(unsigned int) { return nullptr; }
CJString CRoundSet::GetName() const { return CJString(); }
CJString CRoundSet::GetNameForStats() const { return CJString(); }

// ---- The list of level sets ----

CRoundSetList* CRoundSetList::Instance()
{
    static CRoundSetList s_List;
    return &s_List;
}

unsigned int CRoundSetList::AddObjectToList(CRoundSet*, const CJString& name)
{
    // A name already listed keeps its entry and its index; nothing is inserted twice.
    const unsigned int existing = FindGeneric(name, NotFound);
    if (existing != NotFound)
        return existing;
    // Inserting at the lower bound keeps the order but moves later entries up, so indexes held
    // from before can go stale: adding "Beta" to "Alpha", "Gamma" returns 1 and moves "Gamma" from
    // 1 to 2.
    auto at = std::lower_bound(m_Names.begin(), m_Names.end(), name,
                               [](const CJString& a, const CJString& b) { return a.CompareNoCase(b) < 0; });
    at = m_Names.insert(at, name);
    SetIsSorted(true);
    return unsigned(at - m_Names.begin());
}

void CRoundSetList::RemoveAll() { m_Names.clear(); }

// The pointer refers to the stored name, so use it before the list changes.
const char* CRoundSetList::GetString(unsigned int i) { return i < m_Names.size() ? m_Names[i].GetCharPtr() : ""; }
CJString CRoundSetList::GetJString(unsigned int i) { return i < m_Names.size() ? m_Names[i] : CJString(); }

// ---- The summary cache ----

namespace {

std::string LowerName(const CJString& name)
{
    CJString lower(name);
    lower.ToLower();
    return lower.GetCharPtr();
}

}  // namespace

CRoundSetInfoCache* CRoundSetInfoCache::Instance()
{
    static CRoundSetInfoCache s_Cache;
    return &s_Cache;
}

CRoundSetInfo* CRoundSetInfoCache::GetInfoForRoundSet(unsigned int index)
{
    CRoundSetList* list = CRoundSetList::Instance();
    if (index < list->GetNumItems()) {
        auto found = m_Entries.find(LowerName(list->GetJString(index)));
        if (found != m_Entries.end())
            return &found->second;
    }
    // Misses share this one record. It is cleared each time, so nothing written to it by an
    // earlier caller shows up, but a pointer from an earlier miss sees the reset.
    m_Unknown = CRoundSetInfo();
    return &m_Unknown;
}

void CRoundSetInfoCache::AddOrUpdate(const CJString& name, unsigned int rounds)
{
    // Creates the entry if the name is new; for a known one the author and description stay as
    // they are.
    CRoundSetInfo& info = m_Entries[LowerName(name)];
    info.m_FileName = name;
    info.m_TotalRoundsInSet = rounds;
}
