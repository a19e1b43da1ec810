// The statistics tests' fixture: a temporary data folder with empty user and data folders, the
// lists the store names items of filled by the test (level sets and their summaries, quests,
// game types, ship style sheets, sequences, general objects), emptied again afterwards, and the
// process's store (CStats::Instance) reloaded from the empty user folder.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "QuestBuilder.h"
#include "TempDataFolder.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameType.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/progress/Quests.h"
#include "game/progress/Ranks.h"
#include "game/progress/Stats.h"
#include "image/SequenceList.h"
#include "object/GeneralObjectArray.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/FileTools.h"

class CStatsTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        EmptyLists();
        CStats::Instance()->Load();
    }
    void TearDown() override
    {
        EmptyLists();
        CTempDataFolderTest::TearDown();
    }

    static void EmptyLists()
    {
        CRoundSetList::Instance()->RemoveAll();
        CRoundSetInfoCache::Instance()->RemoveAll();
        for (CObjectFileArray* list : std::initializer_list<CObjectFileArray*>{
                 &CQuestArray::Instance(), CGameTypeArray::Instance(), CPlayerShipStyleSheetArray::Instance(),
                 CGeneralObjectArray::Instance()}) {
            list->GetNumItems();  // enumerates what the data folder holds, then forgets it
            list->RemoveAll();
        }
    }

    // A level set of that many levels (with no file: it cannot be loaded); answers its index.
    static unsigned int AddSet(const char* name, unsigned int rounds)
    {
        if (CRoundSetList::Instance()->Find(name) == CVirtualArray::NotFound)
            CRoundSetList::Instance()->AddObjectToList(nullptr, CJString(name));
        // The product record names the first set as the default, as the shipped one names one.
        if (CGeneralObjectArray::Instance()->Find("Product Info") == CVirtualArray::NotFound) {
            auto* product = new CProductInfo;
            product->ResetToDefault();
            product->m_DefaultLevelName = name;
            CGeneralObjectArray::Instance()->AddObjectToList(product, CJString("Product Info"));
        }
        // The summaries are kept by file name, without folders.
        CRoundSetInfoCache::Instance()->AddOrUpdate(CJString(GetFileNameFromPathName(name)), rounds);
        return CRoundSetList::Instance()->Find(name);
    }
    // A loaded user-made set of that many empty levels (one the game can play); answers its index.
    static unsigned int AddLoadedSet(const char* name, unsigned int rounds)
    {
        auto* set = new CRoundSetUserMade;
        set->ResetToDefault();
        for (unsigned int i = 0; i < rounds; ++i) {
            auto* level = new CBrickLayout;
            level->ResetToDefault();
            set->Insert(i, level);
        }
        CRoundSetList::Instance()->AddObjectToList(set, CJString(name));
        return AddSet(name, rounds);
    }

    // A quest in "Quests" whose planets play the given sets, unlocked after the given counts.
    static CQuest* AddQuest(const char* name, std::initializer_list<std::pair<const char*, unsigned int>> planets)
    {
        return AddQuestPlaying(name, planets, [](const char* set) { return CRoundSetList::Instance()->Find(set); });
    }
    // A general object "Ranks" with ranks at the points given and the pre-unlocked ship.
    static CRanks* AddRanks(std::initializer_list<unsigned int> points, unsigned int preUnlockedShip = 0)
    {
        auto* ranks = new CRanks;
        ranks->ResetToDefault();
        for (unsigned int value : points) {
            auto* rank = new CRank;
            rank->ResetToDefault();
            rank->m_ExperiencePoints = value;
            AppendRank(ranks, rank);
        }
        if (preUnlockedShip != 0)
            AppendNumber(ranks, &CRanks::m_NumPreUnlockedShips, &CRanks::m_PreUnlockedShips, preUnlockedShip);
        CGeneralObjectArray::Instance()->AddObjectToList(ranks, CJString("Ranks"));
        return ranks;
    }
    static void AppendRank(CRanks* ranks, CRank* rank);
    static void AppendNumber(CRanks* ranks, unsigned int CRanks::*count, unsigned int* CRanks::*items,
                             unsigned int value);

    // A game-type list holding "Quest" and "Competitive".
    static void AddGameTypes()
    {
        for (const char* name : {"Quest", "Competitive"}) {
            auto* type = new CGameType;
            type->ResetToDefault();
            CGameTypeArray::Instance()->AddObjectToList(type, CJString(name));
        }
    }

    static CStats* Store() { return CStats::Instance(); }
    std::string StatsPath() const { return User("Stats.dat"); }
};

inline void CStatsTest::AppendRank(CRanks* ranks, CRank* rank)
{
    auto* array =
        static_cast<CPropertyArrayProperty*>(CRanks::SGetClassInfo()->FindPropertyByMember(&CRanks::m_NumRanks));
    array->SetCount(AsInstanceData(ranks), ranks->m_NumRanks + 1);
    delete ranks->m_Ranks[ranks->m_NumRanks - 1];
    ranks->m_Ranks[ranks->m_NumRanks - 1] = rank;
}

inline void CStatsTest::AppendNumber(CRanks* ranks, unsigned int CRanks::*count, unsigned int* CRanks::*items,
                                     unsigned int value)
{
    auto* array = static_cast<CPropertyArrayProperty*>(CRanks::SGetClassInfo()->FindPropertyByMember(count));
    array->SetCount(AsInstanceData(ranks), ranks->*count + 1);
    (ranks->*items)[ranks->*count - 1] = value;
}
