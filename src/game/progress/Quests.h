// Quests and their planets: a quest (CQuest, one "*.Quest.txt" file of the list "Quests") is an
// ordered row of planets (CPlanetInfo), each playing one level set. Quests hold no progress:
// whether a planet is finished comes from the current player's statistics each time.
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"

// One planet of a quest.
class CPlanetInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CPlanetInfo, CObject)
    CPlanetInfo();
    ~CPlanetInfo() override;

    // The planet's translated name.
    CJString GetName() const { return m_DisplayName.GetLocalString(); }
    // The current player has completed every level of the planet's level set.
    bool GetIsFinished() const;

    CLocalizedStringProperty m_DisplayName;     // "Display Name"
    CLocalizedStringProperty m_Description;     // "Description" (once "Desciption")
    unsigned int m_RoundSetIndex = 0;           // "Round Set": item of the level-set list
    unsigned int m_UnlockAfterCompleting = 0;   // "Unlock After Completing", planets
    unsigned int m_SmallPlanetImage = 0;        // "Small Planet Image": item of the sequence list
    unsigned int m_MediumPlanetImage = 0;       // "Medium Planet Image"
    unsigned int m_LargePlanetImage = 0;        // "Large Planet Image"
    unsigned int* m_BackgroundIndex = nullptr;  // "Environments/Environments": background definitions
    unsigned int m_NumBackgroundIndex = 0;
    unsigned int m_BackgroundIndexCapacity = 0;
    unsigned int m_Difficulty = 5;  // "Difficulty", 0 to 10
};

class CQuest : public CObject {
    DECLARE_PERSISTENT_CLASS(CQuest, CObject)
    CQuest();
    ~CQuest() override;

    // The quest at the current player's selected quest index (item 0 past the end); null only
    // when there is no quest at all.
    static CQuest* Active();
    // Every planet is finished; a quest without planets is completed.
    bool GetWasQuestCompleted() const;
    unsigned int GetNumberOfPlanetsFinsihed() const;
    // The first planet, in quest order, that plays the level set of that index, or null.
    CPlanetInfo* GetPlanetInfoFromRoundSetIndex(unsigned int index) const;
    // A planet at that position is unlocked once this many planets are finished, and a locked
    // one may still be played by a game type that allows locked planets when it is among the
    // first "Number Of Playable Locked Planets".
    bool GetIsPlanetUnlocked(unsigned int position, unsigned int planetsFinished) const;
    bool GetIsPlanetPlayable(unsigned int position, unsigned int planetsFinished, bool gameTypeAllowsLocked) const;

    unsigned int GetNumPlanets() const { return m_NumPlanets; }
    // Null past the end (and for an empty entry).
    CPlanetInfo* GetPlanet(unsigned int i) const { return i < m_NumPlanets ? m_Planets[i] : nullptr; }

    CLocalizedStringProperty m_DisplayName;  // "Display Name"
    CPlanetInfo** m_Planets = nullptr;       // "Planets", owned, in play order
    unsigned int m_NumPlanets = 0;
    unsigned int m_PlanetsCapacity = 0;
    unsigned int m_QuestImage = 0;                     // "Quest Image": item of the sequence list
    int m_SortRank = 0;                                // "Sort Rank": lower first in the quest list
    CLocalizedStringProperty m_Description;            // "Description"
    unsigned int m_QuestID = 0;                        // "Quest ID"
    unsigned int m_NumberOfPlayableLockedPlanets = 0;  // "Number Of Playable Locked Planets"
};

// The current player has completed at least one level of, and found every ring on every level
// of, every level set of the quest at that index of "Quests" (false for a bad index or a quest
// without planets).
bool GetHaveAllRingsHaveBeenCollectedInQuest(unsigned int questIndex);
// The current player has found every ring of every level of the set at that index of the
// level-set list (5 for each level of its summary) and completed at least one of its levels.
bool GetHaveAllRingsBeenCollectedInRoundSet(unsigned int roundSetIndex);

// The list "Quests": files "*.Quest.txt" below "Resources".
class CQuestExtension {
public:
    static const char* GetSourceDataFileMask() { return "Quest.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CQuestArray : public CObjectArrayTemplate<CQuest, CQuestExtension> {
public:
    // Built on the first call.
    static CQuestArray& Instance();
    ~CQuestArray() override;
};
