// Quests and their planets as the game core reads them.
//
// Stand-in until quests are built: there is no quest: Active() is null, the list is empty and no
// level set belongs to a planet.
#pragma once

#include "runtime/JString.h"

// One planet of a quest: the level set it plays and its translated name.
class CPlanetInfo {
public:
    CJString GetName() const { return m_Name; }
    CJString m_Name;
    unsigned int m_RoundSetIndex = 0;
};

class CQuest {
public:
    // The quest being played, or null.
    static CQuest* Active();
    bool GetWasQuestCompleted() const;
    // The planet that plays the level set of that index, or null.
    CPlanetInfo* GetPlanetInfoFromRoundSetIndex(unsigned int index);
};

class CQuestArray {
public:
    static constexpr unsigned int NotFound = 0xFFFFFFFFu;

    static CQuestArray& Instance();
    unsigned int GetNumItems() const { return 0; }
    unsigned int Find(const char* name) const;
    // Null past the end.
    CQuest* GetObject(unsigned int index);

private:
    CQuestArray() = default;
};
