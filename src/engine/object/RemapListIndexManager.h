// CRemapListIndexManager: the per-list index records of one side of a record stream,
// kept by list id, so list items travel by name once and by index afterwards.
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "runtime/PooledClassBase.h"
#include "object/RemapListIndexList.h"

class CVirtualArray;
class CMessage;

class CRemapListIndexManager : public CPooledClassBase {
public:
    CRemapListIndexManager();
    CRemapListIndexManager(const CRemapListIndexManager&) = delete;
    CRemapListIndexManager& operator=(const CRemapListIndexManager&) = delete;
    virtual ~CRemapListIndexManager();

    bool GetListHeaderHasBeenSent(CVirtualArray* list);
    // Replaces the list's record with one of count unknown entries.
    void SetListHeaderHasBeenSent(CVirtualArray* list, uint32_t count);
    // The count recorded with the list's header; 0 without a header.
    uint32_t GetOldListSize(CVirtualArray* list);
    // Whether the entry for the index is known (named on the sending side, mapped on the
    // receiving side).
    bool GetListItemHasBeenSent(CVirtualArray* list, uint32_t index);
    void SetListItemHasBeenSent(CVirtualArray* list, uint32_t index);
    // Maps the sender's index to the list's own index of the name; false when the list has
    // no such name (the entry stays unknown) or the index lies outside the header's count.
    bool AddMapping(CVirtualArray* list, uint32_t index, const char* name);
    // The receiver's index for the sender's index; 0 for an unknown index or list.
    uint32_t GetNewIndex(CVirtualArray* list, uint32_t index);

    // Forgets the records of the asset lists, whose ids are the low ones.
    void ReInit();
    // Forgets every record: what a new party on the stream needs.
    void ReInitAllLists();

    // An item added to any list: ReInit, handled. Other messages are not handled.
    virtual bool HandleMessage(CMessage* message);

    // The message bus lives above this layer. It offers every broadcast to this function,
    // which hands it to every live manager; true when any handled it.
    static bool OfferMessageToAllManagers(CMessage* message);

    // Hook to the asset-list registry: the number of asset lists there are (their list ids
    // are 0 up to that number). Until the registry installs it, there are none.
    typedef uint32_t (*CNumberOfAssetListsFunction)();
    static CNumberOfAssetListsFunction SetNumberOfAssetListsFunction(CNumberOfAssetListsFunction function);
    static uint32_t GetNumberOfAssetLists();

private:
    // The list's record; null when there is none. A record left behind by a destroyed list
    // whose id was given to another list is dropped here.
    CRemapListIndexList* GetRecord(CVirtualArray* list);

    CArrayOfOwnedPointers<CRemapListIndexList*> m_Lists;
};
