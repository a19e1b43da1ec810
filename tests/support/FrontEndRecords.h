// The front end's general objects ("UI Layout", "Ranks", "Achievement Display Options",
// "Tutorial Display Options") at their defaults in the general-object list, and an empty
// definition of every achievement the game awards by name, for tests that run the game's code
// without a data folder (awarding a name the list lacks ends the program, as it should with
// broken data). Each is added once per process and stays.
#pragma once

#include "game/progress/Achievements.h"
#include "game/progress/Tutorials.h"
#include "game/progress/Ranks.h"
#include "game/progress/UILayout.h"
#include "object/GeneralObjectArray.h"

template <class T>
void AddDefaultGeneralObject(const char* name)
{
    CGeneralObjectArray* objects = CGeneralObjectArray::Instance();
    if (objects->Find(name) != CVirtualArray::NotFound)
        return;
    T* record = new T;
    record->ResetToDefault();
    objects->AddObjectToList(record, CJString(name));
}

// "!None" and every achievement the rules and trophies name, each added when missing.
inline void AddAwardedAchievements()
{
    CAchievementArray* list = CAchievementArray::Instance();
    list->GetNumItems();  // enumerates what the data folder holds first
    if (list->Find("!None") == CVirtualArray::NotFound)
        list->AddObjectToList(new CAchievement, CJString("!None"));
    for (const char* name : AchievementNames::kAll)
        if (list->Find(name) == CVirtualArray::NotFound)
            list->AddObjectToList(new CAchievement, CJString(name));
}

inline void AddDefaultFrontEndRecords()
{
    AddAwardedAchievements();
    AddDefaultGeneralObject<CUILayout>("UI Layout");
    AddDefaultGeneralObject<CRanks>("Ranks");
    AddDefaultGeneralObject<CAchievementDisplayOptions>("Achievement Display Options");
    AddDefaultGeneralObject<CTutorialDisplayOptions>("Tutorial Display Options");
}
