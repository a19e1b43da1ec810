// The active level set as the playfield and the statistics read it.
//
// Stand-in until level sets are built: no level set is active (Active() answers null), so no
// round of a set can be played and no set is a quest's trophy set.
#pragma once

#include "runtime/JString.h"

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
