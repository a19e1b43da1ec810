// Quests, planets and the list "Quests".
#include "game/progress/Quests.h"

#include "game/progress/RecordLists.h"
#include "game/progress/Stats.h"
#include "game/progress/StatsServices.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"

// Declares the stored fields of planets and quests, and answers questions of progress by asking
// the current player's statistics at call time. A planet is tied to those statistics by its
// round-set index alone. A quest counts its finished planets, while its unlock tests take such a
// count as an argument instead of counting again. The ring checks work upwards, from one round set
// to a whole quest.
IMPLEMENT_PERSISTENT_CLASS(CPlanetInfo, 1.0f)

void CPlanetInfo::AddProperties()
{
    using C = CPlanetInfo;
    auto d = Declare<C>();
    d.String("Display Name", &C::m_DisplayName);
    d.String("Description", &C::m_Description).LegacyName("Desciption");
    d.List<CRecordListProperty<ERecordList::eRoundSets>>("Round Set", &C::m_RoundSetIndex, nullptr);
    d.Uint("Unlock After Completing", &C::m_UnlockAfterCompleting).Units("planets");
    d.List("Small Planet Image", &C::m_SmallPlanetImage, &DefaultSequenceList);
    d.List("Medium Planet Image", &C::m_MediumPlanetImage, &DefaultSequenceList);
    d.List("Large Planet Image", &C::m_LargePlanetImage, &DefaultSequenceList);
    d.PropertyArray("Environments/Environments", &C::m_NumBackgroundIndex, &C::m_BackgroundIndex,
                    CRecordListElement<ERecordList::eBackgroundDefinitions>("Environments/Environment"))
        .Capacity(&C::m_BackgroundIndexCapacity);
    // The default repeats the member's initialiser in the header, so change both together.
    d.Uint("Difficulty", &C::m_Difficulty).Default(5).Range(0, 10);
}

CPlanetInfo::CPlanetInfo() { InitProperties(); }
CPlanetInfo::~CPlanetInfo() { FreeProperties(); }

bool CPlanetInfo::GetIsFinished() const
{
    return CStats::Instance()->GetCurrentPlayer()->GetStatsForRoundSet(m_RoundSetIndex)->GetWasSetCompleated();
}

IMPLEMENT_PERSISTENT_CLASS(CQuest, 1.0f)

void CQuest::AddProperties()
{
    using C = CQuest;
    auto d = Declare<C>();
    d.String("Display Name", &C::m_DisplayName);
    d.PropertyArray("Planets", &C::m_NumPlanets, &C::m_Planets,
                    CPObjectElement<CPlanetInfo>("Planet").DefaultClass(CPlanetInfo::SGetClassInfo()).HideDelete())
        .Capacity(&C::m_PlanetsCapacity);
    d.List("Quest Image", &C::m_QuestImage, &DefaultSequenceList);
    d.Int("Sort Rank", &C::m_SortRank);
    d.String("Description", &C::m_Description);
    d.Uint("Quest ID", &C::m_QuestID);
    d.Uint("Number Of Playable Locked Planets", &C::m_NumberOfPlayableLockedPlanets)
        .Description(
            "This allows specially marked Game Types to play the indicated number of Planets even if "
            "locked.  0 means this quest allows no locked planets to be played.");
}

CQuest::CQuest() { InitProperties(); }
CQuest::~CQuest() { FreeProperties(); }

CQuest* CQuest::Active()
{
    CQuestArray& quests = CQuestArray::Instance();
    // Checked first, as a selected index can name no item of an empty list.
    if (quests.GetNumItems() == 0)
        return nullptr;
    return quests.GetObject(CInfo::GetSelectedQuestIndex());
}

bool CQuest::GetWasQuestCompleted() const { return GetNumberOfPlanetsFinsihed() == m_NumPlanets; }

// An empty entry counts as finished, so the total can still reach m_NumPlanets, with which
// GetWasQuestCompleted compares it. With four entries, one empty and two finished, the result is 3
// and the quest is not completed.
unsigned int CQuest::GetNumberOfPlanetsFinsihed() const
{
    unsigned int finished = 0;
    for (unsigned int i = 0; i < m_NumPlanets; ++i)
        if (!m_Planets[i] || m_Planets[i]->GetIsFinished())
            ++finished;
    return finished;
}

CPlanetInfo* CQuest::GetPlanetInfoFromRoundSetIndex(unsigned int index) const
{
    for (unsigned int i = 0; i < m_NumPlanets; ++i)
        if (m_Planets[i] && m_Planets[i]->m_RoundSetIndex == index)
            return m_Planets[i];
    return nullptr;
}

// An empty entry or a position past the end is locked whatever the count. With
// m_UnlockAfterCompleting at 3, two finished planets leave the planet locked and three open it; 0
// opens it from the start.
bool CQuest::GetIsPlanetUnlocked(unsigned int position, unsigned int planetsFinished) const
{
    const CPlanetInfo* planet = GetPlanet(position);
    return planet && planetsFinished >= planet->m_UnlockAfterCompleting;
}

bool CQuest::GetIsPlanetPlayable(unsigned int position, unsigned int planetsFinished, bool gameTypeAllowsLocked) const
{
    // Must come before the allowance for locked planets, which looks only at the position and
    // would accept an empty entry.
    if (!GetPlanet(position))
        return false;
    // The allowance goes by place in the quest, not by how many planets are locked: with 2,
    // positions 0 and 1 may be played early and position 2 must be unlocked.
    return GetIsPlanetUnlocked(position, planetsFinished) ||
           (gameTypeAllowsLocked && position < m_NumberOfPlayableLockedPlanets);
}

CQuestArray& CQuestArray::Instance()
{
    static CQuestArray s_Array;
    // The second static runs the build once, after the array exists; the comma expression only
    // gives it a value to hold. The build must not call Instance() itself, since re-entering a
    // static's initialisation is undefined.
    static const bool s_Built = (s_Array.BuildObjectList("Quests", "Resources", 0), true);
    (void)s_Built;
    return s_Array;
}

CQuestArray::~CQuestArray() = default;

bool GetHaveAllRingsBeenCollectedInRoundSet(unsigned int roundSetIndex)
{
    const CPlayerStatsForRoundSet* record = CStats::Instance()->GetCurrentPlayer()->GetStatsForRoundSet(roundSetIndex);
    const unsigned int rounds = CLevelSetSummaries::FindNumLevels(roundSetIndex);
    // Without this test a set with 0 levels would skip the loop below and count as collected.
    if (record->m_NumberOfRoundsCompleted == 0)
        return false;
    for (unsigned int round = 0; round < rounds; ++round)
        if (!record->GetFoundAllRings(round))
            return false;
    return true;
}

bool GetHaveAllRingsHaveBeenCollectedInQuest(unsigned int questIndex)
{
    CQuestArray& quests = CQuestArray::Instance();
    CQuest* quest = questIndex < quests.GetNumItems() ? quests.GetObject(questIndex) : nullptr;
    // An empty quest would likewise pass the loop and come out as true.
    if (!quest || quest->GetNumPlanets() == 0)
        return false;
    for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i) {
        const CPlanetInfo* planet = quest->GetPlanet(i);
        // An empty entry fails the quest here, unlike in the count of finished planets.
        if (!planet || !GetHaveAllRingsBeenCollectedInRoundSet(planet->m_RoundSetIndex))
            return false;
    }
    return true;
}
