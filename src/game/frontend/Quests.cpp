// The quests' stand-in: none.
#include "game/frontend/Quests.h"

// Answers every question about quests with none: no active quest, nothing finished and each
// look-up failing, through one array made on first use.
CQuest* CQuest::Active() { return nullptr; }
bool CQuest::GetWasQuestCompleted() const { return false; }
CPlanetInfo* CQuest::GetPlanetInfoFromRoundSetIndex(unsigned int) { return nullptr; }

CQuestArray& CQuestArray::Instance()
{
    static CQuestArray s_Array;
    return s_Array;
}

unsigned int CQuestArray::Find(const char*) const { return NotFound; }
CQuest* CQuestArray::GetObject(unsigned int) { return nullptr; }
