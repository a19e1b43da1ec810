// The statistics tests' fixture: a temporary data folder with empty user and data folders, fakes
// for the services of the areas above (the level-set list with each set's level count and the
// default set, the game types, the ship style sheets, the running game) filled by the test, the
// quests and general objects emptied, and the process's store (CStats::Instance) reloaded from the
// empty user folder. Whatever services were registered before come back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "QuestBuilder.h"
#include "TempDataFolder.h"
#include "game/progress/Quests.h"
#include "game/progress/RecordLists.h"
#include "game/progress/Stats.h"
#include "game/progress/StatsServices.h"
#include "object/GeneralObjectArray.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/FileTools.h"
#include "runtime/VirtualArray.h"

class CFakeRecordServices : public CRecordLists, public CLevelSetSummaries, public CRunningGame {
public:
    CVirtualArray* GetList(ERecordList which) override
    {
        switch (which) {
        case ERecordList::ePlayerShipStyleSheets: return &m_Ships;
        case ERecordList::eGameTypes: return &m_GameTypes;
        case ERecordList::eRoundSets: return &m_Sets;
        case ERecordList::eBackgroundDefinitions: return &m_Backgrounds;
        }
        return nullptr;
    }
    // The count kept under the set's file name, as the summaries keep theirs.
    unsigned int GetNumLevels(unsigned int set) override
    {
        const auto found = m_Levels.find(GetFileNameFromPathName(m_Sets.GetJString(set).GetCharPtr()));
        return found == m_Levels.end() ? 0 : found->second;
    }
    CJString GetDefaultSetName() override { return m_DefaultSet; }
    unsigned int GetNumLivesLeft() override { return m_LivesLeft; }
    CJString GetDateLongString() override { return CJString("December 18, 2026"); }

    CDynamicList m_Ships, m_GameTypes, m_Sets, m_Backgrounds;
    std::map<std::string, unsigned int> m_Levels;
    CJString m_DefaultSet;
    unsigned int m_LivesLeft = 0;
};

class CStatsTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        // The store is made over the registered services first, so the lists it writes at exit
        // outlive it.
        CStats::Instance();
        m_pPreviousLists = CRecordLists::Get();
        m_pPreviousSummaries = CLevelSetSummaries::Get();
        m_pPreviousGame = CRunningGame::Get();
        CFakeRecordServices* services = &Services();
        CRecordLists::Register(services);
        CLevelSetSummaries::Register(services);
        CRunningGame::Register(services);
        CTempDataFolderTest::SetUp();
        EmptyLists();
        CStats::Instance()->Load();
    }
    void TearDown() override
    {
        EmptyLists();
        CTempDataFolderTest::TearDown();
        CRecordLists::Register(m_pPreviousLists);
        CLevelSetSummaries::Register(m_pPreviousSummaries);
        CRunningGame::Register(m_pPreviousGame);
    }

    static void EmptyLists()
    {
        for (CVirtualArray* list :
             {&Services().m_Ships, &Services().m_GameTypes, &Services().m_Sets, &Services().m_Backgrounds})
            list->RemoveAll();
        Services().m_Levels.clear();
        Services().m_DefaultSet.Empty();
        Services().m_LivesLeft = 0;
        for (CObjectFileArray* list :
             std::initializer_list<CObjectFileArray*>{&CQuestArray::Instance(), CGeneralObjectArray::Instance()}) {
            list->GetNumItems();  // enumerates what the data folder holds, then forgets it
            list->RemoveAll();
        }
    }

    // A level set of that many levels; the first set made is the default. Answers its index.
    static unsigned int AddSet(const char* name, unsigned int rounds)
    {
        if (Services().m_Sets.Find(name) == CVirtualArray::NotFound)
            Services().m_Sets.Add(name);
        if (Services().m_DefaultSet.IsEmpty())
            Services().m_DefaultSet = name;
        SetLevels(GetFileNameFromPathName(name), rounds);
        return Services().m_Sets.Find(name);
    }
    // The summary of the set with that file name now counts that many levels.
    static void SetLevels(const char* fileName, unsigned int rounds) { Services().m_Levels[fileName] = rounds; }
    static unsigned int FindSet(const char* name) { return Services().m_Sets.Find(name); }

    // A quest in "Quests" whose planets play the given sets, unlocked after the given counts.
    static CQuest* AddQuest(const char* name, std::initializer_list<std::pair<const char*, unsigned int>> planets)
    {
        return AddQuestPlaying(name, planets, &FindSet);
    }

    static CStats* Store() { return CStats::Instance(); }
    std::string StatsPath() const { return User("Stats.dat"); }

    // Made before the store the tests load, so it outlives the store's save at exit.
    static CFakeRecordServices& Services()
    {
        static CFakeRecordServices s_Services;
        return s_Services;
    }

private:
    CRecordLists* m_pPreviousLists = nullptr;
    CLevelSetSummaries* m_pPreviousSummaries = nullptr;
    CRunningGame* m_pPreviousGame = nullptr;
};
