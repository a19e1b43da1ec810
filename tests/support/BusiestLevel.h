// The level with the most bricks among the planets of the starter quest "Orbalith Quenzara":
// the level the broad-phase run and the level benchmark play, where collision work is greatest.
#pragma once

#include "game/core/BrickLayout.h"
#include "game/core/RoundSet.h"
#include "game/progress/Quests.h"

struct CBusiestLevel {
    unsigned int m_Set = CVirtualArray::NotFound;  // NotFound while the quest has no levels
    unsigned int m_Round = 0;
    unsigned int m_Bricks = 0;
};

inline CBusiestLevel FindBusiestLevel()
{
    CBusiestLevel busiest;
    CQuestArray& quests = CQuestArray::Instance();
    const unsigned int index = quests.Find("Orbalith Quenzara");
    const CQuest* quest = index == CVirtualArray::NotFound ? nullptr : quests.GetObject(index);
    for (unsigned int p = 0; quest && p < quest->GetNumPlanets(); ++p) {
        const unsigned int setIndex = quest->GetPlanet(p)->m_RoundSetIndex;
        CRoundSet* set = CRoundSetList::Instance()->GetObject(setIndex);
        for (unsigned int r = 0; set && r < set->GetNumRounds(); ++r) {
            const CBrickLayout* level = set->GetRound(r);
            if (level && level->GetNumBricks() > busiest.m_Bricks)
                busiest = {setIndex, r, level->GetNumBricks()};
        }
    }
    return busiest;
}
