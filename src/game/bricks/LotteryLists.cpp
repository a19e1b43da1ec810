// The slot machines' power-up lists of a level.
#include "game/bricks/LotteryLists.h"

#include "game/bricks/BrickLottery.h"
#include "game/core/BrickLayout.h"
#include "game/core/FrameSelectors.h"
#include "game/core/OwnedArrays.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"

// Keeps a power-up list per slot-machine group with the level and creates what is missing when
// asked. Instance hands the current level to ForLevel, which reads the level's dynamic property
// and attaches a fresh container if there is none; FindOrAddList then searches that container by
// group name. Both look-ups can therefore change the level they are asked about.
IMPLEMENT_PERSISTENT_CLASS(CLotteryList, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CLotteryLists, 1.0f)

CPObjectProperty* const g_LotteryListsProperty =
    CPObjectElement<CLotteryLists>("Lottery Lists").Editable(eNotEditable).Make();

namespace {

// Must stay below g_LotteryListsProperty: objects of one source file are initialised from top to
// bottom, and the registration needs the finished property.
CAutoRegisterDynamicProperty s_RegisterLotteryLists(g_LotteryListsProperty, CBrickLayout::SGetClassInfo(),
                                                    CDynamicPropertyRegistry::eAttachedByCodeOnly, nullptr);

}  // namespace

// ======================================================================================
// One group's list
// ======================================================================================

void CLotteryList::AddProperties()
{
    using C = CLotteryList;
    auto d = Declare<C>();
    // Not editable because the name is the key that FindOrAddList matches; a renamed list would no
    // longer be found and a second one would be added for the group.
    d.String("Group Name", &C::m_GroupName).Editable(eEditableDisabled);
    // Levels come from downloads too: a power-up name no list holds reads as none.
    d.PropertyArray("Powerup Indexes List", &C::m_NumPowerupIndexes, &C::m_PowerupIndexes,
                    CFirstItemWhenMissingListElement("Powerup", CPowerUpTypeArray::Instance()).Default("Fire Ball"))
        .Capacity(&C::m_PowerupIndexesCapacity);
}

CLotteryList::CLotteryList() { InitProperties(); }
CLotteryList::~CLotteryList() { FreeProperties(); }

void CLotteryList::SetPowerups(const unsigned int* indexes, unsigned int count)
{
    // The array is resized before the entries are copied, so indexes must not point into this
    // list's own array. With a count of 0 indexes is not read.
    OwnedArrayProperty(&CLotteryList::m_NumPowerupIndexes)->SetCount(AsInstanceData(this), count);
    for (unsigned int i = 0; i < count; ++i)
        m_PowerupIndexes[i] = indexes[i];
}

// ======================================================================================
// A level's lists
// ======================================================================================

void CLotteryLists::AddProperties()
{
    using C = CLotteryLists;
    auto d = Declare<C>();
    d.PropertyArray("Lottery Lists List", &C::m_NumLists, &C::m_pLists, CPObjectElement<CLotteryList>("Lottery Lists"))
        .Capacity(&C::m_ListsCapacity);
}

CLotteryLists::CLotteryLists() { InitProperties(); }
CLotteryLists::~CLotteryLists() { FreeProperties(); }

CLotteryLists* CLotteryLists::Instance() { return ForLevel(CPlayfield::Instance()->GetBrickLayout()); }

CLotteryLists* CLotteryLists::ForLevel(CBrickLayout* level)
{
    if (!level)
        return nullptr;
    CObject* value = g_LotteryListsProperty->GetValue(level);
    if (!value) {
        value = new CLotteryLists;
        value->ResetToDefault();
        // Attaching the new container is what makes it last: without this step each call would
        // build another one, and changes made to the previous one would be lost.
        g_LotteryListsProperty->SetValue(level, value);
    }
    return TemplateSafeCast<CLotteryLists>(value);
}

CLotteryList* CLotteryLists::FindOrAddList(const CBrickStyleSheetLottery* styleSheet)
{
    if (!styleSheet)
        return nullptr;
    // The first match wins and is returned as it is, without looking at the sheet's defaults. Case
    // is ignored, so "Red" and "RED" share one list; null entries are skipped.
    for (unsigned int i = 0; i < m_NumLists; ++i)
        if (m_pLists[i] && m_pLists[i]->m_GroupName.CompareNoCase(styleSheet->m_GroupName) == 0)
            return m_pLists[i];
    auto* list = new CLotteryList;
    list->ResetToDefault();
    // Name and power-ups are set after the reset, which would otherwise put the defaults back over
    // them.
    list->m_GroupName = styleSheet->m_GroupName;
    list->SetPowerups(styleSheet->m_DefaultLotteryList, styleSheet->m_NumDefaultLotteryList);
    InsertOwned(this, &CLotteryLists::m_NumLists, &CLotteryLists::m_pLists, m_NumLists, list);
    return list;
}
