// CFileListList: the registry of every asset list by name. It loads or unloads all of them,
// arms the lists that build themselves from a folder, and finds which list holds an object.
#pragma once

#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/VirtualArray.h"

class CObject;
class CObjectFileArray;
class CVirtualTree;
class CImageBrowserItemBridge;

// Makes the browser item that shows item `index` of the list behind `tree`.
typedef CImageBrowserItemBridge* (*CImageBrowserBridgeFactory)(CVirtualTree* tree, unsigned int index);

class CFileListListItem {
public:
    CJString m_ListName;
    CJString m_AutoBuildPath;  // empty: the list is declared by code, not built by the registry
    CObjectFileArray* m_pList = nullptr;  // not owned
    CImageBrowserBridgeFactory m_pImageBrowserBridgeFactory = nullptr;
};

// As a named list its items are the list names in registration order (unsorted).
class CFileListList : public CSimpleVirtualArray {
public:
    static CFileListList* Instance();

    using CSimpleVirtualArray::Find;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override { return m_Lists.GetCount(); }

    // Appends an entry and answers its index.
    unsigned int AddList(const char* name, const char* autoBuildPath, CObjectFileArray* list,
                         CImageBrowserBridgeFactory factory);
    // The entry of the list, or null / NotFound.
    CFileListListItem* GetListInfo(const CObjectFileArray* list);
    unsigned int GetListIndex(const CObjectFileArray* list);
    // The entry at a registry index, or null.
    CFileListListItem* GetListInfoByIndex(unsigned int index);

    // The first list, in registration order, that holds exactly this object.
    bool FindAssetIndex(const CObject* object, unsigned int* listIndex, unsigned int* itemIndex);
    // The file of the object, from the first list that knows it.
    bool GetPropertyFilePathName(CObject* object, CJString* path);
    static bool SGetPropertyFilePathName(CObject* object, CJString* path);

    void ClearAllIsReferencedFlags();
    // Arms a fresh enumeration of every list that has an auto-build folder.
    void TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();
    void LoadAllItemsInAllLists(bool alsoReferenced);
    // Deletes every loaded object of every list (last registered first); the lists stay.
    void UnloadAllLists();

    // A list that is being destroyed leaves the registry, so nothing reaches it afterwards.
    static void ForgetList(CObjectFileArray* list);

private:
    CFileListList();
    ~CFileListList() override;

    CArrayOfOwnedPointers<CFileListListItem*> m_Lists;
};

// ---- Where asset lists meet the object save hooks ----
// The registry hands its path finder to the object save hooks when the first list arrives.
void AssetListsRegisterPathNameHook();
// Saves an object that an asset list has just created, through the object save hooks.
bool AssetListsSaveObjectProperties(CObject* object);
