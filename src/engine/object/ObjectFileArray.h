// Asset lists: named, indexable lists of objects kept one per file under a data folder. The
// folder is enumerated on first use and each object is loaded on first access; CObjectFileArray
// is the type-free view, CObjectArrayBaseTemplate / CObjectArrayTemplate the lists themselves.
#pragma once

#include <algorithm>
#include <cstdint>

#include "object/ClassInfo.h"
#include "object/DirectoryTree.h"
#include "runtime/File.h"
#include "object/FileListList.h"
#include "object/NewFileOptions.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "object/Object.h"
#include "object/ObjectStream.h"
#include "object/RemapList.h"
#include "runtime/VirtualArray.h"

// Load bookkeeping of one entry.
class CObjectFileArrayItem {
public:
    // Stores the current tick and counts the access.
    void ObjectWasReferenced();
    void ObjectWasLoaded();
    void ObjectWasUnloaded();

    uint32_t m_LastReferenceTime = 0;
    uint32_t m_ReferencesSinceLoad = 0;
    uint32_t m_TotalReferences = 0;
    uint32_t m_LoadCount = 0;
    uint32_t m_UnloadCount = 0;
    uint32_t m_Reserved = 0;
    uint8_t m_AlwaysKeepLoaded = 0;
    uint8_t m_IsReferenced = 0;
    uint8_t m_Preloaded = 0;
};

class CObjectFileArray : public CSimpleVirtualArray {
public:
    CObjectFileArray() = default;
    ~CObjectFileArray() override;

    // The usual find, then the names items had before they were renamed.
    using CSimpleVirtualArray::Find;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;
    bool IsAnObjectFileArray() override { return true; }

    // Makes oldName find the item now called newName (a missing newName is fatal).
    void AddRemapLegacyNameEntry(const char* oldName, const char* newName);

    virtual CObjectFileArrayItem* GetItemData(unsigned int i);
    virtual CObject* LoadItem(unsigned int i);
    virtual void UnloadItem(unsigned int i);
    virtual void ClearAllIsReferencedFlags();
    virtual bool GetIsReferencedFlag(unsigned int i);
    virtual bool GetAlwaysKeepLoadedFlag(unsigned int i);
    virtual void SetAlwaysKeepLoadedFlag(unsigned int i, bool keep);
    virtual CClassInfo* GetClassInfo();
    virtual bool GetPropertyFilePathName(CObject* object, CJString* path);
    virtual unsigned int GetObjectIndexForPObject(const CObject* object);
    virtual bool ListHasBeenEnumerated();
    // Arms a delayed enumeration of the folder; a name also registers the list under it.
    virtual void BuildObjectList(const char* listName, const char* folder, unsigned int flags);
    // Registers the list with the folder as the one the registry builds it from later.
    virtual void RegisterList(const char* listName, const char* folder);

    // The items listed so far, without listing more (a list listed folder by folder has fewer
    // than GetNumItems until the whole list is needed).
    virtual unsigned int GetNumItemsListed() { return GetNumItems(); }

    void LoadAll(bool alsoPreload);
    // Unloads what was loaded: items not listed yet were never loaded.
    void UnloadAllItems();

    // "Object.txt" gives ".Object.txt"; "TGA,RLA,PNG" gives ".TGA", ".RLA", ".PNG"; "" none.
    static void GetSourceExtensionList(const char* mask, CArrayNonPOD<CJString>* out);

    // Told of every item that a list has loaded from its files, in the order of loading (null:
    // nobody); answers the one it replaces. Benchmarks take a run's loads from it to repeat them.
    using CItemLoadedObserver = void (*)(CObjectFileArray* list, unsigned int index);
    static CItemLoadedObserver SetItemLoadedObserver(CItemLoadedObserver observer);

protected:
    static void NotifyItemLoaded(CObjectFileArray* list, unsigned int index);
    // Item names that are complete paths rather than names below the root folder.
    static bool IsCompletePath(const CJString& name);
    // What enumeration leaves of a reported name: the root prefix and the extensions gone
    // from its ends, and the "-" of a folder item gone from its file-name part.
    static void CleanUpEnumeratedName(CJString& name, const CJString& rootPrefix,
                                      const CArrayNonPOD<CJString>& extensions, bool removeDash);
    // True when a rooted path lies inside the host folder that the extra folder (below the
    // user data folder) names; such paths came from enumerating it.
    static bool IsInsideExtraFolder(const CJString& path, const char* extraFolder);
    // A name an item may take: a plain relative name that stays inside the list's folder.
    static bool IsAcceptableItemName(const CJString& name);
    // Reports an index past the end of a list on the debug output.
    void WarnIndexOutOfRange(unsigned int i, unsigned int count);
    static void PrintStatus(const CJString& text);
    // The list's stop on a load error: "Fatal Error" with the text ("Error loading file" when
    // empty).
    [[noreturn]] static void FatalLoadError(const CJString& text);
    // A file reached itself through its own list while it was loading.
    [[noreturn]] static void FatalLoadLoop(const CJString& itemName);

private:
    CRemapList m_RemapList;
};

// The file-name masks of the list of plain objects (every class derives from CObject).
class CObjectFileExtension {
public:
    static const char* GetSourceDataFileMask() { return "Object.txt"; }
    static const char* GetNativeDataFileMask() { return "property"; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

// One entry of an asset list; destroying it deletes its object.
template <class T>
class CObjectArrayTemplateItem {
public:
    CObjectArrayTemplateItem(const CJString& name, T* object) : m_Name(name), m_pObject(object) {}
    ~CObjectArrayTemplateItem() { delete m_pObject; }
    CObjectArrayTemplateItem(const CObjectArrayTemplateItem&) = delete;
    CObjectArrayTemplateItem& operator=(const CObjectArrayTemplateItem&) = delete;

    CJString m_Name;       // path below the root folder, without extension
    T* m_pObject;          // null until loaded
    uint8_t m_Loading = 0;
    uint8_t m_LoadFailed = 0;
    CJString m_ErrorText;  // the list's load error when the load failed
    CObjectFileArrayItem m_Data;
};

// The asset list of T, whose file-name masks come from Ext (usually T itself): see
// CObjectFileExtension for what Ext supplies.
template <class T, class Ext>
class CObjectArrayBaseTemplate : public CObjectFileArray {
public:
    typedef CObjectArrayTemplateItem<T> CItem;

    CObjectArrayBaseTemplate() = default;
    CObjectArrayBaseTemplate(const char* listName, const char* folder) { BuildObjectList(listName, folder, 0); }
    ~CObjectArrayBaseTemplate() override;

    // ---- Named list ----
    using CObjectFileArray::Find;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override;
    CVirtualTree* GetVirtualTree() override;
    CJString GetListName() override { return CJString(m_pListName); }
    const char* GetRootFolderPath() override { return m_RootFolder.GetCharPtr(); }
    bool ContainsCObjects() override { return true; }
    CObject* GetCObject(unsigned int i) override { return GetObject(i); }
    CClassInfo* GetCObjectsClassInfo(unsigned int i) override;
    bool ObjectIsLoaded(unsigned int i) override;
    bool ObjectIsLoading(unsigned int i) override;
    void PreloadItemNow(unsigned int i) override;
    bool CanPreview() override { return false; }
    void RemoveAll() override { FreeList(); }
    // Options for a new item (null when the save extension is shorter than 2 characters or
    // no editors installed an options maker): the root folder, the save extension, T's class
    // as base and chosen class, and its name without "C" as the type name.
    CNewFileOptions* AlocateAndSetNewFileOptions() override;
    // Adds the item the options describe: named by the relative path less the save extension,
    // a clone of the prototype when there is one, else a new object of the chosen class with
    // its defaults; saved and announced. NotFound when the name is not acceptable or taken, or
    // the object would not be a T.
    unsigned int AddUsingNewFileOptions(CNewFileOptions* options) override;

    // ---- Asset list ----
    CObjectFileArrayItem* GetItemData(unsigned int i) override;
    CObject* LoadItem(unsigned int i) override { return GetObject(i); }
    void UnloadItem(unsigned int i) override;
    CClassInfo* GetClassInfo() override { return T::SGetClassInfo(); }
    bool GetPropertyFilePathName(CObject* object, CJString* path) override;
    unsigned int GetObjectIndexForPObject(const CObject* object) override;
    bool ListHasBeenEnumerated() override { return m_DelayedSetupPending == 0; }
    void BuildObjectList(const char* listName, const char* folder, unsigned int flags) override;
    void RegisterList(const char* listName, const char* folder) override;

    // ---- Operations list classes may change ----
    // Loads one object file: folder, name and the first source extension.
    virtual T* Load(const char* folder, const char* name, T** out);
    virtual CImageBrowserBridgeFactory GetImageBrowserBridgeFactory() { return nullptr; }
    // Renames item i (the name must stay inside the list's folder).
    virtual void SetString(unsigned int i, const CJString& name);
    // Loads item i when it holds no object and is not loading already.
    virtual void Load(unsigned int i);
    virtual void ForceLoadNow(unsigned int) {}
    // The file item i is saved to.
    virtual bool GetPropertyFilePathNameForItem(unsigned int i, CJString* path);
    virtual bool GetDieWithMessageOnLoadError() { return m_DieOnLoadError != 0; }
    virtual bool GetShouldEnableReferencesWhenLoading() { return false; }
    // A folder below the user data folder searched as well (null: none).
    virtual const char* GetAdditionalNonDataPathLocationToFindFiles() { return nullptr; }
    virtual unsigned int GetAdditionalReadAsciiFileFlags() { return 0; }
    // Destroys every item, last first.
    virtual void FreeList();
    virtual T* Load(const char*, const char*) { return nullptr; }

    // ---- Access ----
    // Item i, loaded on first use. Past the end: item 0. A load error stops the program
    // unless the die-on-load-error flag is clear; then the answer is null.
    T* GetObject(unsigned int i);
    T* GetObject(const char* name) { return GetObject(FindNoFail(name, NotFound)); }
    T* GetObject(const CJString& name) { return GetObject(FindNoFail(name, NotFound)); }

    // Callers that can cope with a missing or broken file clear this around one access.
    void SetDieWithMessageOnLoadError(bool die) { m_DieOnLoadError = die ? 1 : 0; }
    const CJString& GetLastLoadError() const { return m_LastLoadError; }

    // Appends an item holding the object (owned from now on); answers its index.
    unsigned int AddObjectToList(T* object, const CJString& name);
    // The item name for a new file's name (its save extension dropped); false when the name
    // would leave the list's folder or names an item the list holds already (whose file the
    // new one would overwrite).
    bool GetNewItemName(const CJString& name, CJString* itemName);
    void GetSaveExtensionWithDot(CJString* out);

    void DoDelayedSetupNowIfNotDoneAlready();

    // ---- The enumeration callback's operations ----
    int EnumerateFilesCallbackGetCount() { return int(m_Items.GetCount()); }
    void EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo*);
    // Duplicates are removed after sorting.
    bool EnumerateFilesCallbackIsFileNameInList(const char*) { return false; }

protected:
    void ActualBuildObjectList(const CJString& folder, unsigned int flags);
    void Sort();
    void RemoveDuplicateFileNames();
    void RebuildFolderTree();
    // The item's file path: a complete name as it is, else below the root folder.
    CJString GetItemPath(const CItem* item) const;
    T* FailedLoad();

    CArrayPOD<CItem*> m_Items;
    CJString m_RootFolder;
    CJString m_LookInFolder;
    const char* m_pListName = nullptr;  // not copied: callers pass literals
    CDirectoryTree* m_pFolderTree = nullptr;
    uint8_t m_DelayedSetupPending = 0;
    CJString m_DelayedFolder;
    uint32_t m_DelayedFlags = 0;
    CJString m_LastLoadError;
    uint8_t m_DieOnLoadError = 1;
};

// The asset list with the operations that create items.
template <class T, class Ext>
class CObjectArrayTemplate : public CObjectArrayBaseTemplate<T, Ext> {
public:
    typedef CObjectArrayBaseTemplate<T, Ext> CBase;

    CObjectArrayTemplate() = default;
    CObjectArrayTemplate(const char* listName, const char* folder) : CBase(listName, folder) {}

    // A new T with its defaults under the name (its save extension dropped), saved at once.
    // NotFound when the name would leave the list's folder, names an item the list holds
    // already, or T cannot be created.
    unsigned int Add(const char* name) override { return Add(CJString(name)); }
    unsigned int Add(const CJString& name) override;
};

// ======================================================================================
// Template members
// ======================================================================================

template <class T, class Ext>
CObjectArrayBaseTemplate<T, Ext>::~CObjectArrayBaseTemplate()
{
    delete m_pFolderTree;
    m_pFolderTree = nullptr;
    for (uint32_t i = m_Items.GetCount(); i-- > 0;)
        m_Items.DestroyByIndex(i);
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::DoDelayedSetupNowIfNotDoneAlready()
{
    if (!m_DelayedSetupPending)
        return;
    m_DelayedSetupPending = 0;
    const CJString folder(m_DelayedFolder);
    ActualBuildObjectList(folder, m_DelayedFlags);
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::BuildObjectList(const char* listName, const char* folder, unsigned int flags)
{
    m_DelayedSetupPending = 1;
    m_DelayedFolder = folder;
    m_DelayedFlags = flags;
    if (listName) {
        m_pListName = listName;
        CFileListList::Instance()->AddList(listName, "", this, GetImageBrowserBridgeFactory());
    }
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::RegisterList(const char* listName, const char* folder)
{
    m_pListName = listName;
    CFileListList::Instance()->AddList(listName, folder, this, GetImageBrowserBridgeFactory());
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo*)
{
    m_Items.Add(new CItem(CJString(name), nullptr));
    SetIsSorted(false);
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::ActualBuildObjectList(const CJString& folder, unsigned int flags)
{
    CJString displayName(m_pListName);
    if (!m_pListName)
        if (CFileListListItem* entry = CFileListList::Instance()->GetListInfo(this))
            displayName = entry->m_ListName;
    PrintStatus(CJString("Enumerating ") + displayName.GetCharPtr() + "...");

    CArrayNonPOD<CJString> extensions;
    GetSourceExtensionList(Ext::GetSourceDataFileMask(), &extensions);
    FreeList();

    // "Resources|Fonts" enumerates Resources/Fonts with names relative to Resources.
    m_RootFolder = folder;
    m_LookInFolder = folder;
    const int32_t bar = folder.FindCharacter('|');
    if (bar >= 0) {
        m_LookInFolder.SetCharacter(uint32_t(bar), '/');
        m_RootFolder = folder.Mid(0, uint32_t(bar));
    }
    CJString lookInPath;
    lookInPath.MakePathName(m_LookInFolder, CJString());
    CJString rootPrefix;
    rootPrefix.MakePathName(m_RootFolder, CJString());

    CEnumerateFilesCallbackTemplate<CObjectArrayBaseTemplate> callback(this);
    CFileEnumInputs request;
    request.SetRecurseOptions(CFileEnumInputs::RecurseSkipDashFolders);
    if (!Ext::CountSourceFilesOrFolders()) {
        // One walk of the folders looks for every extension at once: a list over "Resources"
        // walks the whole tree, level sets and all.
        const uint32_t batch = uint32_t(CFileEnumInputs::kMaxExtensions);
        for (uint32_t first = 0; first < extensions.GetCount(); first += batch) {
            for (uint32_t e = first; e < extensions.GetCount() && e < first + batch; ++e) {
                const CJString bare = extensions[e].Mid(1);
                if (e == first)
                    request.SetFileLookInAndExtension(lookInPath.GetCharPtr(), bare.GetCharPtr());
                else
                    request.AppendAdditionalExtension(bare.GetCharPtr());
            }
            CFile::EnumerateFiles(&callback, &request, flags);
        }
    } else {
        request.SetFolderLookIn(lookInPath.GetCharPtr(), true);
        CFile::EnumerateFiles(&callback, &request, flags);
    }

    // Nothing at the source: the compiled forms kept below the cache folder.
    const char* nativeMask = Ext::GetNativeDataFileMask();
    if (m_Items.GetCount() == 0 && nativeMask && nativeMask[0]) {
        const CJString cacheFolder(CFile::GetCacheFolderName());
        CJString cacheLookIn;
        cacheLookIn.MakePathName(cacheFolder, m_LookInFolder);
        cacheLookIn.MakePathName(cacheLookIn, CJString());
        CJString cacheRoot;
        cacheRoot.MakePathName(cacheFolder, rootPrefix);
        cacheRoot.MakePathName(cacheRoot, CJString());
        rootPrefix = cacheRoot;
        extensions.Set(nullptr, 0);
        extensions.Add(CJString(".") + nativeMask);
        CFileEnumInputs cacheRequest;
        cacheRequest.SetRecurseOptions(CFileEnumInputs::RecurseSkipDashFolders);
        cacheRequest.SetFileLookInAndExtension(cacheLookIn.GetCharPtr(), nativeMask);
        CFile::EnumerateFiles(&callback, &cacheRequest, flags);
    }

    for (CItem* item : m_Items)
        CleanUpEnumeratedName(item->m_Name, rootPrefix, extensions, true);

    // A folder of the user's own files searched as well; its items keep the host path
    // under which they were found.
    if (const char* extra = GetAdditionalNonDataPathLocationToFindFiles()) {
        const uint32_t before = m_Items.GetCount();
        GetSourceExtensionList(Ext::GetSourceDataFileMask(), &extensions);
        for (const CJString& extension : extensions) {
            const CJString bare = extension.Mid(1);
            request.SetFileLookInAndExtension(extra, bare.GetCharPtr());
            CFile::EnumerateFiles(&callback, &request, flags | FILE_BASE_USER);
        }
        for (uint32_t i = before; i < m_Items.GetCount(); ++i)
            CleanUpEnumeratedName(m_Items[i]->m_Name, CJString(), extensions, false);
    }

    Sort();
    if (m_Items.GetCount() > 0)
        RemoveDuplicateFileNames();
    delete m_pFolderTree;
    m_pFolderTree = nullptr;
    m_pFolderTree = new CDirectoryTree(this);
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::Sort()
{
    if (m_Items.GetCount() >= 2)
        std::stable_sort(m_Items.begin(), m_Items.end(),
                         [](const CItem* a, const CItem* b) { return a->m_Name.CompareNoCase(b->m_Name) < 0; });
    SetIsSorted(true);
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::RemoveDuplicateFileNames()
{
    for (uint32_t i = m_Items.GetCount(); i-- > 1;)
        if (m_Items[i]->m_Name.CompareNoCase(m_Items[i - 1]->m_Name) == 0)
            m_Items.DestroyByIndex(i);
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::RebuildFolderTree()
{
    if (m_pFolderTree)
        m_pFolderTree->ReBuild(this);
    else
        m_pFolderTree = new CDirectoryTree(this);
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::FreeList()
{
    for (uint32_t i = m_Items.GetCount(); i-- > 0;)
        m_Items.DestroyByIndex(i);
    // The tree must not keep leaves of destroyed items; an armed list gets a new one anyway.
    if (m_pFolderTree && !m_DelayedSetupPending)
        m_pFolderTree->ReBuild(this);
}

template <class T, class Ext>
unsigned int CObjectArrayBaseTemplate<T, Ext>::Find(const char* name, unsigned int hint)
{
    DoDelayedSetupNowIfNotDoneAlready();
    return CObjectFileArray::Find(name, hint);
}

template <class T, class Ext>
unsigned int CObjectArrayBaseTemplate<T, Ext>::Find(const CJString& name, unsigned int hint)
{
    DoDelayedSetupNowIfNotDoneAlready();
    return CObjectFileArray::Find(name, hint);
}

template <class T, class Ext>
const char* CObjectArrayBaseTemplate<T, Ext>::GetString(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    return i < m_Items.GetCount() ? m_Items[i]->m_Name.GetCharPtr() : nullptr;
}

template <class T, class Ext>
CJString CObjectArrayBaseTemplate<T, Ext>::GetJString(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    return i < m_Items.GetCount() ? m_Items[i]->m_Name : CJString();
}

template <class T, class Ext>
unsigned int CObjectArrayBaseTemplate<T, Ext>::GetNumItems()
{
    DoDelayedSetupNowIfNotDoneAlready();
    return m_Items.GetCount();
}

template <class T, class Ext>
CVirtualTree* CObjectArrayBaseTemplate<T, Ext>::GetVirtualTree()
{
    DoDelayedSetupNowIfNotDoneAlready();
    return m_pFolderTree;
}

template <class T, class Ext>
CClassInfo* CObjectArrayBaseTemplate<T, Ext>::GetCObjectsClassInfo(unsigned int i)
{
    CObject* object = GetCObject(i);
    return object ? object->GetClassInfo() : nullptr;
}

template <class T, class Ext>
bool CObjectArrayBaseTemplate<T, Ext>::ObjectIsLoaded(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    return i < m_Items.GetCount() && m_Items[i]->m_pObject != nullptr;
}

template <class T, class Ext>
bool CObjectArrayBaseTemplate<T, Ext>::ObjectIsLoading(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    return i < m_Items.GetCount() && m_Items[i]->m_Loading != 0;
}

template <class T, class Ext>
CObjectFileArrayItem* CObjectArrayBaseTemplate<T, Ext>::GetItemData(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    return i < m_Items.GetCount() ? &m_Items[i]->m_Data : nullptr;
}

template <class T, class Ext>
T* CObjectArrayBaseTemplate<T, Ext>::FailedLoad()
{
    if (!GetDieWithMessageOnLoadError())
        return nullptr;
    FatalLoadError(m_LastLoadError);
}

template <class T, class Ext>
T* CObjectArrayBaseTemplate<T, Ext>::GetObject(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    const uint32_t count = m_Items.GetCount();
    if (count == 0)
        return nullptr;
    if (i >= count) {
        WarnIndexOutOfRange(i, count);
        i = 0;
    }
    CItem* item = m_Items[i];
    if (item->m_LoadFailed) {
        m_LastLoadError = item->m_ErrorText;
        return FailedLoad();
    }
    if (item->m_Loading)
        FatalLoadLoop(item->m_Name);
    if (!item->m_pObject) {
        Load(i);
        // A list class's own Load may have changed the items.
        if (i >= m_Items.GetCount())
            return FailedLoad();
        item = m_Items[i];
        if (!item->m_pObject) {
            m_LastLoadError = item->m_ErrorText;
            return FailedLoad();
        }
    }
    item->m_Data.ObjectWasReferenced();
    return item->m_pObject;
}

template <class T, class Ext>
CJString CObjectArrayBaseTemplate<T, Ext>::GetItemPath(const CItem* item) const
{
    if (IsCompletePath(item->m_Name))
        return item->m_Name;
    CJString path;
    path.MakePathName(m_RootFolder, item->m_Name);
    return path;
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::Load(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    if (i >= m_Items.GetCount())
        return;
    CItem* item = m_Items[i];
    if (item->m_pObject || item->m_Loading)
        return;
    item->m_Loading = 1;
    const CJString fullPath = GetItemPath(item);
    CJString folder;
    CJString fileName;
    CJString::SplitPathName(fullPath, &folder, &fileName);
    T* object = nullptr;
    if (folder.ContainsSomething())
        Load(folder.GetCharPtr(), fileName.GetCharPtr(), &object);
    else
        Load("", fullPath.GetCharPtr(), &object);
    item->m_pObject = object;
    if (!object) {
        item->m_LoadFailed = 1;
        item->m_ErrorText = m_LastLoadError;
    }
    item->m_Loading = 0;
    item->m_Data.ObjectWasLoaded();
    if (object)
        NotifyItemLoaded(this, i);
}

template <class T, class Ext>
T* CObjectArrayBaseTemplate<T, Ext>::Load(const char* folder, const char* name, T** out)
{
    CArrayNonPOD<CJString> extensions;
    GetSourceExtensionList(Ext::GetSourceDataFileMask(), &extensions);
    CJString path;
    path.MakePathName(CJString(folder), CJString(name), extensions.GetCount() ? extensions[0] : CJString());

    // Item names come from folders and archives: they may not lead out of the list's folder.
    unsigned int flags = GetAdditionalReadAsciiFileFlags();
    if (!IsInsideExtraFolder(path, GetAdditionalNonDataPathLocationToFindFiles()))
        flags |= FILE_NAME_FROM_DATA;

    // A file that cannot be opened leaves no text behind: the item then reports the
    // general "Error loading file", never the text of an earlier failure.
    m_LastLoadError.Empty();
    CObject* loaded = nullptr;
    CObject* object = CObject::NewAndLoad(&path, flags, false, &loaded, GetShouldEnableReferencesWhenLoading(),
                                          GetDieWithMessageOnLoadError(), &m_LastLoadError);
    if (object && !object->IsA(T::SGetClassInfo())) {
        m_LastLoadError = "File contains invalid class type of ";
        m_LastLoadError += object->GetClassInfo()->GetClassName();
        CObjectStream::AppendWhere(&m_LastLoadError, path, 0);
        delete object;
        object = nullptr;
    } else if (!object && m_LastLoadError.IsEmpty()) {
        m_LastLoadError = "Error loading file";
        CObjectStream::AppendWhere(&m_LastLoadError, path, 0);
    }
    T* result = static_cast<T*>(object);
    if (out)
        *out = result;
    return result;
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::PreloadItemNow(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    const uint32_t count = m_Items.GetCount();
    if (count == 0 || i == NotFound)
        return;
    if (i >= count) {
        WarnIndexOutOfRange(i, count);
        i = 0;
    }
    m_Items[i]->m_Data.m_IsReferenced = 1;
    T* object = GetObject(i);
    if (!object || i >= m_Items.GetCount())
        return;
    CObjectFileArrayItem& data = m_Items[i]->m_Data;
    if (!data.m_Preloaded) {
        data.m_Preloaded = 1;
        object->PreloadNow();
    }
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::UnloadItem(unsigned int i)
{
    DoDelayedSetupNowIfNotDoneAlready();
    if (i >= m_Items.GetCount())
        return;
    CItem* item = m_Items[i];
    if (!item->m_pObject)
        return;
    T* object = item->m_pObject;
    item->m_pObject = nullptr;
    delete object;
    item->m_Data.ObjectWasUnloaded();
    item->m_Loading = 0;
}

template <class T, class Ext>
unsigned int CObjectArrayBaseTemplate<T, Ext>::GetObjectIndexForPObject(const CObject* object)
{
    if (m_DelayedSetupPending || !object)
        return NotFound;
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_pObject && static_cast<const CObject*>(m_Items[i]->m_pObject) == object)
            return i;
    return NotFound;
}

template <class T, class Ext>
bool CObjectArrayBaseTemplate<T, Ext>::GetPropertyFilePathName(CObject* object, CJString* path)
{
    if (m_DelayedSetupPending || !object || !object->IsA(T::SGetClassInfo()))
        return false;
    const unsigned int index = GetObjectIndexForPObject(object);
    if (index == NotFound)
        return false;
    return GetPropertyFilePathNameForItem(index, path);
}

template <class T, class Ext>
bool CObjectArrayBaseTemplate<T, Ext>::GetPropertyFilePathNameForItem(unsigned int i, CJString* path)
{
    DoDelayedSetupNowIfNotDoneAlready();
    if (i >= m_Items.GetCount() || !path)
        return false;
    const CItem* item = m_Items[i];
    if (Ext::CountSourceFilesOrFolders()) {
        path->MakeDashFolderPathName(m_RootFolder, item->m_Name, CJString("Properties.txt"), nullptr);
        return true;
    }
    CJString extension;
    GetSaveExtensionWithDot(&extension);
    *path = GetItemPath(item);
    *path += extension;
    return true;
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::GetSaveExtensionWithDot(CJString* out)
{
    const char* save = Ext::GetSaveExtension();
    if (save && save[0]) {
        *out = ".";
        *out += save;
        return;
    }
    CArrayNonPOD<CJString> extensions;
    GetSourceExtensionList(Ext::GetSourceDataFileMask(), &extensions);
    *out = extensions.GetCount() ? extensions[0] : CJString(".");
}

template <class T, class Ext>
void CObjectArrayBaseTemplate<T, Ext>::SetString(unsigned int i, const CJString& name)
{
    DoDelayedSetupNowIfNotDoneAlready();
    if (i >= m_Items.GetCount() || !IsAcceptableItemName(name))
        return;
    m_Items[i]->m_Name = name;
    SetIsSorted(false);
    RebuildFolderTree();
}

template <class T, class Ext>
unsigned int CObjectArrayBaseTemplate<T, Ext>::AddObjectToList(T* object, const CJString& name)
{
    DoDelayedSetupNowIfNotDoneAlready();
    const unsigned int index = m_Items.GetCount();
    m_Items.Add(new CItem(name, object));
    SetIsSorted(false);
    RebuildFolderTree();
    return index;
}

template <class T, class Ext>
bool CObjectArrayBaseTemplate<T, Ext>::GetNewItemName(const CJString& name, CJString* itemName)
{
    DoDelayedSetupNowIfNotDoneAlready();
    *itemName = name;
    CJString extension;
    GetSaveExtensionWithDot(&extension);
    const uint32_t length = extension.GetLen();
    if (length && itemName->GetLen() > length && itemName->Right(length).CompareNoCase(extension) == 0)
        *itemName = itemName->Mid(0, itemName->GetLen() - length);
    if (!CObjectFileArray::IsAcceptableItemName(*itemName))
        return false;
    for (const auto* item : m_Items)
        if (item->m_Name.CompareNoCase(*itemName) == 0)
            return false;
    return true;
}

template <class T, class Ext>
CNewFileOptions* CObjectArrayBaseTemplate<T, Ext>::AlocateAndSetNewFileOptions()
{
    const char* save = Ext::GetSaveExtension();
    if (!save || CJString(save).GetLen() < 2)
        return nullptr;
    CNewFileOptionsCObject* options = CNewFileOptionsCObject::Make();
    if (!options)
        return nullptr;
    options->m_RootFolder = m_RootFolder;
    GetSaveExtensionWithDot(&options->m_Extension);
    options->m_pBaseClass = T::SGetClassInfo();
    options->m_pClassToCreate = T::SGetClassInfo();
    options->m_TypeName = T::SGetClassInfo()->GetNameNoC();
    return options;
}

template <class T, class Ext>
unsigned int CObjectArrayBaseTemplate<T, Ext>::AddUsingNewFileOptions(CNewFileOptions* options)
{
    CJString itemName;
    if (!options || !GetNewItemName(options->m_RelativePath, &itemName))
        return NotFound;
    CObject* created = nullptr;
    if (const CObject* prototype = options->GetPrototypeToCopy()) {
        created = prototype->CloneObject(__FILE__, __LINE__);
    } else {
        const auto* classes = dynamic_cast<const CNewFileOptionsCObject*>(options);
        CClassInfo* chosen = classes && classes->m_pClassToCreate ? classes->m_pClassToCreate : T::SGetClassInfo();
        created = chosen->New(__FILE__, __LINE__);
        if (created)
            created->ResetToDefault();
    }
    T* object = TemplateSafeCast<T>(created);
    if (!object) {
        delete created;
        return NotFound;
    }
    const unsigned int index = AddObjectToList(object, itemName);
    AssetListsSaveObjectProperties(object);
    SendItemAddedNotificationMessage(index);
    return index;
}

template <class T, class Ext>
unsigned int CObjectArrayTemplate<T, Ext>::Add(const CJString& name)
{
    // A second item of the same name would overwrite the first one's file with defaults.
    CJString itemName;
    if (!this->GetNewItemName(name, &itemName))
        return CVirtualArray::NotFound;
    CObject* created = T::SGetClassInfo()->New(__FILE__, __LINE__);
    T* object = TemplateSafeCast<T>(created);
    if (!object) {
        delete created;
        return CVirtualArray::NotFound;
    }
    object->ResetToDefault();
    const unsigned int index = this->AddObjectToList(object, itemName);
    AssetListsSaveObjectProperties(object);
    return index;
}
