// A quest for the statistics' tests, made in "Quests" the way reading a quest file fills it.
#pragma once

#include <initializer_list>
#include <utility>

#include "game/progress/Quests.h"
#include "object/PropertyArrayProperty.h"

// A quest named name in "Quests" whose planets play the given sets, each unlocked after the given
// number of completed levels; findSet answers a set's item in the level-set list by its name.
template <class TFindSet>
CQuest* AddQuestPlaying(const char* name, std::initializer_list<std::pair<const char*, unsigned int>> planets,
                        TFindSet findSet)
{
    auto* quest = new CQuest;
    quest->ResetToDefault();
    auto* array =
        static_cast<CPropertyArrayProperty*>(CQuest::SGetClassInfo()->FindPropertyByMember(&CQuest::m_NumPlanets));
    for (const auto& [set, unlockAfter] : planets) {
        array->SetCount(AsInstanceData(quest), quest->m_NumPlanets + 1);
        CPlanetInfo* planet = quest->m_Planets[quest->m_NumPlanets - 1];
        planet->m_RoundSetIndex = findSet(set);
        planet->m_UnlockAfterCompleting = unlockAfter;
    }
    CQuestArray::Instance().AddObjectToList(quest, CJString(name));
    return quest;
}
