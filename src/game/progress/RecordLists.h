// The lists of the game areas above that the player's records name items of (a rank unlocks a
// player-ship style sheet of the game core, a profile selects a level set of the bricks, a planet
// names backgrounds of the effects). The records cannot name those lists, so they ask
// the one service the game core registers when the program starts; a field finds its list each
// time it is used, and has none while nothing is registered.
#pragma once

#include "game/progress/RegisteredService.h"
#include "object/ListProperty.h"

class CVirtualArray;

// The lists the records index, by what they hold.
enum class ERecordList {
    ePlayerShipStyleSheets,  // "PlayerShipStyleSheet"
    eGameTypes,              // "Game Type"
    eRoundSets,              // the level-set list
    eBackgroundDefinitions,  // "Background Definition"
};

class CRecordLists : public CRegisteredService<CRecordLists> {
public:
    // The registered service's list, or null without one.
    static CVirtualArray* Find(ERecordList which);

    virtual CVirtualArray* GetList(ERecordList which) = 0;
};

// A list field over one of those lists, of the list property class TBase; written like any list
// field:
//     d.List<CRecordListProperty<ERecordList::ePlayerShipStyleSheets>>("Ship", &C::m_Ship, nullptr);
// (the list argument is unused: the list is asked for at each use).
template <ERecordList Which, class TBase = CListProperty>
class CRecordListProperty : public TBase {
public:
    using TBase::TBase;
    explicit CRecordListProperty(const CRecordListProperty* other) : TBase(other) {}

    CProperty* Clone() const override { return new CRecordListProperty(this); }
    CVirtualArray* GetList(const CInstanceData*) const override { return CRecordLists::Find(Which); }
};

// The element row of such a list, for d.PropertyArray.
template <ERecordList Which>
class CRecordListElement {
public:
    typedef unsigned int TValue;
    explicit CRecordListElement(const char* key) : m_pKey(key) {}
    CListProperty* Make() &&
    {
        return new CRecordListProperty<Which>(m_pKey, 0, sizeof(unsigned int), nullptr, nullptr, eEditable);
    }

private:
    const char* m_pKey;
};
