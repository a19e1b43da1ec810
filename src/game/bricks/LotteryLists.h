// The slot machines' power-up lists of a level: one list per slot-machine group, named after the
// group and kept with the level (the level's "Lottery Lists"), so an edited level keeps its
// groups' lists and a group new to a level starts with its style sheet's default list.
#pragma once

#include "object/Object.h"
#include "runtime/JString.h"

class CBrickLayout;
class CBrickStyleSheetLottery;
class CPObjectProperty;

class CLotteryList : public CObject {
    DECLARE_PERSISTENT_CLASS(CLotteryList, CObject)
    CLotteryList();
    ~CLotteryList() override;

    unsigned int GetNumPowerups() const { return m_NumPowerupIndexes; }
    // The power-up type at the position (0, none, past the end).
    unsigned int GetPowerup(unsigned int i) const { return i < m_NumPowerupIndexes ? m_PowerupIndexes[i] : 0; }
    // Replaces the entries by a copy of the array.
    void SetPowerups(const unsigned int* indexes, unsigned int count);

    CJString m_GroupName;                      // "Group Name": read-only in the editor
    unsigned int* m_PowerupIndexes = nullptr;  // "Powerup Indexes List": items of the power-up types
    unsigned int m_NumPowerupIndexes = 0;
    unsigned int m_PowerupIndexesCapacity = 0;
};

class CLotteryLists : public CObject {
    DECLARE_PERSISTENT_CLASS(CLotteryLists, CObject)
    CLotteryLists();
    ~CLotteryLists() override;

    // The current level's lists, attached to it (reset to the defaults) when it has none; null
    // without a level.
    static CLotteryLists* Instance();
    // The level's lists, attached as above.
    static CLotteryLists* ForLevel(CBrickLayout* level);
    // The first list whose group name equals the style sheet's "Group Name" ignoring case, else a
    // new one named after the group with a copy of the sheet's "Default Lottery List", appended.
    // Null without a style sheet.
    CLotteryList* FindOrAddList(const CBrickStyleSheetLottery* styleSheet);

    unsigned int GetNumLists() const { return m_NumLists; }
    CLotteryList* GetList(unsigned int i) const { return i < m_NumLists ? m_pLists[i] : nullptr; }

    CLotteryList** m_pLists = nullptr;  // "Lottery Lists List": owned, each written as "Lottery Lists"
    unsigned int m_NumLists = 0;
    unsigned int m_ListsCapacity = 0;
};

// The level's dynamic property "Lottery Lists" (an owned CLotteryLists, hidden in the editor).
extern CPObjectProperty* const g_LotteryListsProperty;
