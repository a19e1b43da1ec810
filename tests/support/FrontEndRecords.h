// The front end's general objects ("UI Layout", "Ranks", "Achievement Display Options",
// "Tutorial Display Options") at their defaults in the general-object list, for tests that run
// the game's code without a data folder. Each is added once per process and stays.
#pragma once

#include "game/frontend/Achievements.h"
#include "game/frontend/Ranks.h"
#include "game/frontend/Tutorials.h"
#include "game/frontend/UILayout.h"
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

inline void AddDefaultFrontEndRecords()
{
    AddDefaultGeneralObject<CUILayout>("UI Layout");
    AddDefaultGeneralObject<CRanks>("Ranks");
    AddDefaultGeneralObject<CAchievementDisplayOptions>("Achievement Display Options");
    AddDefaultGeneralObject<CTutorialDisplayOptions>("Tutorial Display Options");
}
