// CRemapListIndexManager: per-list index records of one side of a record stream.
#include "object/RemapListIndexManager.h"

#include "runtime/Message.h"
#include "runtime/VirtualArray.h"
#include "runtime/VirtualArrayMessages.h"

namespace {

// While this is null the number of asset lists is 0, and ReInit forgets nothing.
CRemapListIndexManager::CNumberOfAssetListsFunction s_pNumberOfAssetLists = nullptr;

// Every live manager, in construction order, for the broadcasts of the message bus. Never
// destroyed, so a manager of a static stream may still leave it at program exit.
CArrayPOD<CRemapListIndexManager*>& LiveManagers()
{
    static CArrayPOD<CRemapListIndexManager*>* s_pManagers = new CArrayPOD<CRemapListIndexManager*>;
    return *s_pManagers;
}

}  // namespace

CRemapListIndexManager::CRemapListIndexManager()
{
    // The address is registered, which is how OfferMessageToAllManagers reaches this manager; the
    // destructor must take it out again.
    LiveManagers().Add(this);
}

CRemapListIndexManager::~CRemapListIndexManager()
{
    LiveManagers().RemoveByValue(this);
}

CRemapListIndexList* CRemapListIndexManager::GetRecord(CVirtualArray* list)
{
    if (!list)
        return nullptr;
    uint32_t id = list->GetListID();
    if (id >= m_Lists.GetCount() || !m_Lists[id])
        return nullptr;
    // Ids can be reused, so the list pointer decides whether the record belongs to this list. If a
    // destroyed list had id 5 and a new one now has it, the old record goes and the new list
    // counts as having no header. The slot is set to null because the array owns its pointers and
    // would otherwise delete the record twice.
    if (m_Lists[id]->GetList() != list) {
        delete m_Lists[id];
        m_Lists[id] = nullptr;
        return nullptr;
    }
    return m_Lists[id];
}

bool CRemapListIndexManager::GetListHeaderHasBeenSent(CVirtualArray* list)
{
    return GetRecord(list) != nullptr;
}

void CRemapListIndexManager::SetListHeaderHasBeenSent(CVirtualArray* list, uint32_t count)
{
    if (!list)
        return;
    uint32_t id = list->GetListID();
    // Fills the gap with null slots so that the id can serve as the index: id 4 on an empty table
    // makes five slots.
    while (m_Lists.GetCount() <= id)
        m_Lists.Add(nullptr);
    // A repeated header discards what was known of the items, so each counts as unsent again.
    delete m_Lists[id];
    m_Lists[id] = new CRemapListIndexList(list, count);
}

uint32_t CRemapListIndexManager::GetOldListSize(CVirtualArray* list)
{
    CRemapListIndexList* record = GetRecord(list);
    return record ? record->GetCount() : 0;
}

bool CRemapListIndexManager::GetListItemHasBeenSent(CVirtualArray* list, uint32_t index)
{
    CRemapListIndexList* record = GetRecord(list);
    return record && record->GetEntry(index) != CRemapListIndexList::Unknown;
}

void CRemapListIndexManager::SetListItemHasBeenSent(CVirtualArray* list, uint32_t index)
{
    // The sender only needs to tell known from unknown, so 0 is just a value other than Unknown,
    // not an index. Without a header, nothing is noted.
    if (CRemapListIndexList* record = GetRecord(list))
        record->SetEntry(index, 0);
}

bool CRemapListIndexManager::AddMapping(CVirtualArray* list, uint32_t index, const char* name)
{
    CRemapListIndexList* record = GetRecord(list);
    // Checked here because SetEntry silently ignores an index out of range, and true would then be
    // returned for a mapping that was not stored. A null list has no record, so it also stops
    // here.
    if (!record || index >= record->GetCount())
        return false;
    uint32_t ownIndex = list->Find(name ? name : "");
    if (ownIndex == CVirtualArray::NotFound)
        return false;
    // If the sender's item 7 is called "tree" and this side has "tree" at 2, entry 7 becomes 2 and
    // GetNewIndex answers 2 for 7.
    record->SetEntry(index, ownIndex);
    return true;
}

uint32_t CRemapListIndexManager::GetNewIndex(CVirtualArray* list, uint32_t index)
{
    CRemapListIndexList* record = GetRecord(list);
    if (!record)
        return 0;
    uint32_t entry = record->GetEntry(index);
    // An answer of 0 may also be a real mapping to item 0; GetListItemHasBeenSent tells the two
    // apart.
    return entry == CRemapListIndexList::Unknown ? 0 : entry;
}

void CRemapListIndexManager::ReInit()
{
    uint32_t assetLists = GetNumberOfAssetLists();
    // Bounded by both counts, as the table only reaches the highest id used: with 10 asset lists
    // and 6 slots, ids 0 to 5 are cleared. Slots become null and are not removed, since removal
    // would shift the ids of later lists.
    for (uint32_t id = 0; id < assetLists && id < m_Lists.GetCount(); ++id) {
        delete m_Lists[id];
        m_Lists[id] = nullptr;
    }
}

void CRemapListIndexManager::ReInitAllLists()
{
    for (uint32_t id = 0; id < m_Lists.GetCount(); ++id) {
        delete m_Lists[id];
        m_Lists[id] = nullptr;
    }
}

bool CRemapListIndexManager::HandleMessage(CMessage* message)
{
    if (!message || message->GetTypeID() != CItemAddedToVirtualArrayMessage::GetMessageID())
        return false;
    ReInit();
    return true;
}

bool CRemapListIndexManager::OfferMessageToAllManagers(CMessage* message)
{
    bool handled = false;
    CArrayPOD<CRemapListIndexManager*>& managers = LiveManagers();
    // Does not stop at the first manager that handles the message, because each one has its own
    // records to drop.
    for (uint32_t i = 0; i < managers.GetCount(); ++i)
        if (managers[i]->HandleMessage(message))
            handled = true;
    return handled;
}

CRemapListIndexManager::CNumberOfAssetListsFunction
CRemapListIndexManager::SetNumberOfAssetListsFunction(CNumberOfAssetListsFunction function)
{
    // The previous function is returned so that a caller can put it back later.
    CNumberOfAssetListsFunction old = s_pNumberOfAssetLists;
    s_pNumberOfAssetLists = function;
    return old;
}

uint32_t CRemapListIndexManager::GetNumberOfAssetLists()
{
    return s_pNumberOfAssetLists ? s_pNumberOfAssetLists() : 0;
}
