// The registry of asset lists and the call points through which asset lists reach the object
// save hooks.
#include "object/FileListList.h"

#include "object/ObjectFileArray.h"
#include "object/RemapListIndexManager.h"
#include "object/SaveHack.h"
#include "runtime/SystemSurfacePrinter.h"

namespace {

// Set when the function-static registry is destroyed at exit: lists destroyed after it must
// not reach it.
bool s_RegistryGone = false;

// The constructor passes on only the address of this function. A call made before the constructor
// has returned would re-enter the initialisation of the static in Instance().
uint32_t NumberOfAssetLists()
{
    return CFileListList::Instance()->GetNumItems();
}

// ConvertToASCII changes a string in place, so the conversion works on a copy and the caller's
// text stays as it was.
void PrintStatus(const CJString& text)
{
    CJString eightBit(text);
    eightBit.ConvertToASCII();
    CSystemSurfacePrinter::Instance().Print(eightBit.GetCharPtr(), true, 0);
}

}  // namespace

CFileListList* CFileListList::Instance()
{
    static CFileListList s_Registry;
    return &s_Registry;
}

CFileListList::CFileListList()
{
    // The record stream forgets what it sent of the asset lists when items are added; it
    // asks here how many there are.
    CRemapListIndexManager::SetNumberOfAssetListsFunction(&NumberOfAssetLists);
}

// Withdraws the count function first, so the record stream cannot ask a registry that is going
// away. The flag is a plain bool outside the object, which keeps it readable for lists destroyed
// later in the exit sequence.
CFileListList::~CFileListList()
{
    CRemapListIndexManager::SetNumberOfAssetListsFunction(nullptr);
    s_RegistryGone = true;
}

const char* CFileListList::GetString(unsigned int i)
{
    return i < m_Lists.GetCount() ? m_Lists[i]->m_ListName.GetCharPtr() : nullptr;
}

CJString CFileListList::GetJString(unsigned int i)
{
    return i < m_Lists.GetCount() ? m_Lists[i]->m_ListName : CJString();
}

// The registry owns the new entry but not the list it points to. The path hook is registered on
// the first call only, whichever list that is.
unsigned int CFileListList::AddList(const char* name, const char* autoBuildPath, CObjectFileArray* list,
                                    CImageBrowserBridgeFactory factory)
{
    static bool s_PathNameHookRegistered = false;
    if (!s_PathNameHookRegistered) {
        s_PathNameHookRegistered = true;
        AssetListsRegisterPathNameHook();
    }
    CFileListListItem* entry = new CFileListListItem;
    entry->m_ListName = name;
    entry->m_AutoBuildPath = autoBuildPath;
    entry->m_pList = list;
    entry->m_pImageBrowserBridgeFactory = factory;
    // Asset lists take their list ids as they register, so theirs are the low ones.
    if (list)
        list->GetListID();
    return m_Lists.AddByVal(entry);
}

// The entry stays owned by the registry, so the pointer is good only until ForgetList removes that
// list.
CFileListListItem* CFileListList::GetListInfo(const CObjectFileArray* list)
{
    const unsigned int index = GetListIndex(list);
    return index == NotFound ? nullptr : m_Lists[index];
}

unsigned int CFileListList::GetListIndex(const CObjectFileArray* list)
{
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        if (m_Lists[i]->m_pList == list)
            return i;
    return NotFound;
}

CFileListListItem* CFileListList::GetListInfoByIndex(unsigned int index)
{
    return index < m_Lists.GetCount() ? m_Lists[index] : nullptr;
}

// Either output pointer may be null, and both targets keep their old values when the answer is
// false. An object that is item 4 of the third registered list, and in neither of the first two,
// gives list index 2 and item index 4.
bool CFileListList::FindAssetIndex(const CObject* object, unsigned int* listIndex, unsigned int* itemIndex)
{
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i) {
        const unsigned int item = m_Lists[i]->m_pList->GetObjectIndexForPObject(object);
        if (item != NotFound) {
            if (listIndex)
                *listIndex = i;
            if (itemIndex)
                *itemIndex = item;
            return true;
        }
    }
    return false;
}

bool CFileListList::GetPropertyFilePathName(CObject* object, CJString* path)
{
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        if (m_Lists[i]->m_pList->GetPropertyFilePathName(object, path))
            return true;
    return false;
}

// Static so that its address fits the plain function pointer that RegisterObjectPathNameFunc
// takes.
bool CFileListList::SGetPropertyFilePathName(CObject* object, CJString* path)
{
    return Instance()->GetPropertyFilePathName(object, path);
}

void CFileListList::ClearAllIsReferencedFlags()
{
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i)
        m_Lists[i]->m_pList->ClearAllIsReferencedFlags();
}

void CFileListList::TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet()
{
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i) {
        CFileListListItem* entry = m_Lists[i];
        if (entry->m_AutoBuildPath.ContainsSomething()) {
            // Works on copies, because the conversion to eight bits must not alter the path kept
            // in the entry.
            const CJString path(entry->m_AutoBuildPath);
            CJString eightBit(path);
            eightBit.ConvertToASCII();
            // The null stands where a declaring call gives the list name, such as "General
            // Objects"; this entry already has its name.
            entry->m_pList->BuildObjectList(nullptr, eightBit.GetCharPtr(), 0);
        }
    }
}

void CFileListList::LoadAllItemsInAllLists(bool alsoReferenced)
{
    // Loading may register further lists: the count is read on every round.
    for (uint32_t i = 0; i < m_Lists.GetCount(); ++i) {
        CJString text;
        CJString name(m_Lists[i]->m_ListName);
        name.ConvertToASCII();
        text.Format("Loading all items in the \"%s\" list %s", name.GetCharPtr(),
                    alsoReferenced ? "and the items they reference" : "");
        PrintStatus(text);
        // Looks the entry up again through m_Lists instead of holding a reference, since the array
        // may have grown during an earlier round.
        m_Lists[i]->m_pList->LoadAll(alsoReferenced);
    }
}

void CFileListList::UnloadAllLists()
{
    // The test compares before it decrements: three entries are visited as 2, 1, 0, and an empty
    // registry is not entered at all.
    for (uint32_t i = m_Lists.GetCount(); i-- > 0;) {
        // Unloading can destroy other lists, which then leave through ForgetList, so the index may
        // now lie past the end. If five entries shrink to three while 4 is unloaded, 3 is skipped
        // and the loop goes on with 2.
        if (i >= m_Lists.GetCount())
            continue;
        CJString text;
        CJString name(m_Lists[i]->m_ListName);
        name.ConvertToASCII();
        text.Format("Disposing of all items in the \"%s\" list...", name.GetCharPtr());
        PrintStatus(text);
        m_Lists[i]->m_pList->UnloadAllItems();
    }
    PrintStatus(CJString("Finished disposing of all items in all lists."));
}

void CFileListList::ForgetList(CObjectFileArray* list)
{
    // Must come before Instance(), which would otherwise hand out the registry after its
    // destructor has run.
    if (s_RegistryGone)
        return;
    CFileListList* registry = Instance();
    // Checks every entry, because AddList does not refuse a list that is already registered. Going
    // from the end, a removal cannot make the loop miss an entry it has yet to check.
    for (uint32_t i = registry->m_Lists.GetCount(); i-- > 0;)
        if (registry->m_Lists[i]->m_pList == list)
            registry->m_Lists.DestroyByIndex(i);
}

// ---- Object save hooks ----
// The registry tells the save hooks where an asset's file is; saving goes through them.

void AssetListsRegisterPathNameHook() { RegisterObjectPathNameFunc(&CFileListList::SGetPropertyFilePathName); }

// The save hooks know the registry's path finder only once the first AddList has run.
bool AssetListsSaveObjectProperties(CObject* object) { return SaveObjectProperties(object); }
