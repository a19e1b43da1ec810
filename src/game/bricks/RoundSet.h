// The active level set as the playfield and the statistics read it, the list of every level
// set ("Round Sets") and the level-set summary cache.
//
// Stand-in until level sets are built: no level set is active (Active() answers null), so no
// round of a set can be played and no set is a quest's trophy set. The list and the cache hold
// only what code adds to them (AddObjectToList with no set, AddOrUpdate): nothing at start, so
// the list is empty and every summary says 0 levels.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/JString.h"
#include "runtime/VirtualArray.h"

class CBrickLayout;
class CObject;

class CRoundSet {
public:
    // The active level set, or null.
    static CRoundSet* Active();
    static CJString ActiveFileName();
    // The active set is a campaign (quest) set.
    static bool IsTrophySetActive();

    unsigned int GetNumRounds() const;
    // Null past the end.
    CBrickLayout* GetRound(unsigned int index);
    // The object whose file holds round index (the level itself, or the set).
    CObject* GetParentObjectForRound(unsigned int index);
    CJString GetName() const;
    CJString GetNameForStats() const;
};

// The list of level sets, one entry per level-set file, named by its path without extension
// ("Round Sets/Vessa Shallows"), kept sorted by name without regard to case.
class CRoundSetList : public CSimpleVirtualArray {
public:
    static CRoundSetList* Instance();

    // Registers a set file under the name (the set itself may be null) and re-sorts the list;
    // answers the entry's index.
    unsigned int AddObjectToList(CRoundSet* set, const CJString& name);
    void RemoveAll() override;

    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override { return unsigned(m_Names.size()); }

private:
    std::vector<CJString> m_Names;
};

// One level set's summary.
struct CRoundSetInfo {
    CJString m_FileName;                  // "File Name"
    CJString m_Author;                    // "Author"
    CJString m_Description;               // "Description"
    unsigned int m_TotalRoundsInSet = 0;  // "Total Rounds In Set"
};

// The summaries of the level sets, by list entry.
class CRoundSetInfoCache {
public:
    static CRoundSetInfoCache* Instance();

    // The summary of the set at that index of the level-set list; never null (a set without a
    // summary reads as 0 levels).
    CRoundSetInfo* GetInfoForRoundSet(unsigned int index);
    // Sets the entry's file name and level count.
    void AddOrUpdate(const CJString& name, unsigned int rounds);
    void RemoveAll() { m_Entries.clear(); }

private:
    std::map<std::string, CRoundSetInfo> m_Entries;  // by lower-case name
    CRoundSetInfo m_Unknown;
};
