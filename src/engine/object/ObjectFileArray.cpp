// The type-free part of the asset lists: item bookkeeping, remapped legacy names, loading and
// unloading every item, and the name and message helpers the list template shares.
#include "object/ObjectFileArray.h"

#include <strings.h>

#include <cstring>

#include "runtime/Fatal.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/SystemSurfacePrinter.h"

// ---- CObjectFileArrayItem ----

void CObjectFileArrayItem::ObjectWasReferenced()
{
    m_LastReferenceTime = GetSystemTickCount();
    ++m_ReferencesSinceLoad;
    ++m_TotalReferences;
}

// The template's Load calls this after failed loads as well, so m_LoadCount counts attempts.
// m_ReferencesSinceLoad restarts at 0 and becomes 1 when the GetObject call that caused the load
// records its access; m_TotalReferences runs on.
void CObjectFileArrayItem::ObjectWasLoaded()
{
    ++m_LoadCount;
    m_ReferencesSinceLoad = 0;
}

// The flags describe the object just deleted, so a keep-loaded mark does not survive an unload.
// Clearing m_Preloaded lets PreloadItemNow call PreloadNow on the next object loaded here.
void CObjectFileArrayItem::ObjectWasUnloaded()
{
    ++m_UnloadCount;
    m_AlwaysKeepLoaded = 0;
    m_IsReferenced = 0;
    m_Preloaded = 0;
}

// ---- CObjectFileArray ----

CObjectFileArray::~CObjectFileArray()
{
    // The registry was given a pointer to this list and has to drop it before the memory goes. The
    // derived part is already destroyed here, so virtual calls on the list reach the base
    // versions.
    CFileListList::ForgetList(this);
}

unsigned int CObjectFileArray::Find(const char* name, unsigned int hint)
{
    // Current names win: the remap list is asked only after the normal search fails, so an old
    // name that is in use again finds its new holder. A negative remap answer means no entry.
    const unsigned int index = CSimpleVirtualArray::Find(name, hint);
    if (index != NotFound)
        return index;
    const int32_t remapped = m_RemapList.Find(name);
    return remapped < 0 ? NotFound : unsigned(remapped);
}

unsigned int CObjectFileArray::Find(const CJString& name, unsigned int hint)
{
    const unsigned int index = CSimpleVirtualArray::Find(name, hint);
    if (index != NotFound)
        return index;
    const int32_t remapped = m_RemapList.Find(name);
    return remapped < 0 ? NotFound : unsigned(remapped);
}

void CObjectFileArray::AddRemapLegacyNameEntry(const char* oldName, const char* newName)
{
    // The name is resolved now and its index is stored, not the name. If newName sits at 5,
    // oldName keeps answering 5 whichever item is there later, so add entries once the order of
    // the list is settled.
    const unsigned int index = FindNoFail(newName, NotFound);
    m_RemapList.Add(CJString(oldName), int32_t(index));
}

// Null means no bookkeeping for that index; the flag methods below read it as false or do nothing.
CObjectFileArrayItem* CObjectFileArray::GetItemData(unsigned int)
{
    return nullptr;
}

CObject* CObjectFileArray::LoadItem(unsigned int)
{
    return nullptr;
}

namespace {

// One observer serves all lists, which is why it receives the list along with the index.
CObjectFileArray::CItemLoadedObserver s_ItemLoadedObserver = nullptr;

}  // namespace

CObjectFileArray::CItemLoadedObserver CObjectFileArray::SetItemLoadedObserver(CItemLoadedObserver observer)
{
    const CItemLoadedObserver old = s_ItemLoadedObserver;
    s_ItemLoadedObserver = observer;
    return old;
}

// The template's Load calls this only for a successful load, after the object is stored and
// m_Loading is cleared, so an observer may access the item without running into FatalLoadLoop.
void CObjectFileArray::NotifyItemLoaded(CObjectFileArray* list, unsigned int index)
{
    if (s_ItemLoadedObserver)
        s_ItemLoadedObserver(list, index);
}

void CObjectFileArray::UnloadItem(unsigned int) {}

void CObjectFileArray::ClearAllIsReferencedFlags()
{
    // A list that has not been enumerated has no items to clear (and is not enumerated for it).
    if (!ListHasBeenEnumerated())
        return;
    for (unsigned int i = 0, n = GetNumItems(); i < n; ++i) {
        if (CObjectFileArrayItem* data = GetItemData(i)) {
            // m_AlwaysKeepLoaded is left alone. With m_Preloaded cleared, the next PreloadItemNow
            // calls PreloadNow again even if the object stayed loaded.
            data->m_IsReferenced = 0;
            data->m_Preloaded = 0;
        }
    }
}

bool CObjectFileArray::GetIsReferencedFlag(unsigned int i)
{
    CObjectFileArrayItem* data = GetItemData(i);
    return data && data->m_IsReferenced;
}

bool CObjectFileArray::GetAlwaysKeepLoadedFlag(unsigned int i)
{
    CObjectFileArrayItem* data = GetItemData(i);
    return data && data->m_AlwaysKeepLoaded;
}

void CObjectFileArray::SetAlwaysKeepLoadedFlag(unsigned int i, bool keep)
{
    if (CObjectFileArrayItem* data = GetItemData(i))
        data->m_AlwaysKeepLoaded = keep ? 1 : 0;
}

CClassInfo* CObjectFileArray::GetClassInfo()
{
    return nullptr;
}

bool CObjectFileArray::GetPropertyFilePathName(CObject*, CJString*)
{
    return false;
}

unsigned int CObjectFileArray::GetObjectIndexForPObject(const CObject*)
{
    return NotFound;
}

bool CObjectFileArray::ListHasBeenEnumerated()
{
    return true;
}

void CObjectFileArray::BuildObjectList(const char*, const char*, unsigned int) {}

void CObjectFileArray::RegisterList(const char*, const char*) {}

void CObjectFileArray::LoadAll(bool alsoPreload)
{
    // The list's folders are examined once for all its items.
    CFolderLookupPass lookups;
    // The count is asked again each round because a list class's own loading may change the items.
    // In template lists the first call also triggers a pending enumeration.
    for (unsigned int i = 0; i < GetNumItems(); ++i) {
        LoadItem(i);
        if (alsoPreload)
            PreloadItemNow(i);
    }
}

void CObjectFileArray::UnloadAllItems()
{
    if (!ListHasBeenEnumerated())
        return;
    // m_AlwaysKeepLoaded is not consulted here. In template lists the entry stays when its object
    // is deleted, so indices hold and a later access loads the item again.
    for (unsigned int i = 0; i < GetNumItemsListed(); ++i)
        if (ObjectIsLoaded(i))
            UnloadItem(i);
}

void CObjectFileArray::GetSourceExtensionList(const char* mask, CArrayNonPOD<CJString>* out)
{
    // Emptied first, so callers can reuse one array for several masks.
    out->Set(nullptr, 0);
    if (!mask || !mask[0])
        return;
    const char* piece = mask;
    for (;;) {
        const char* comma = std::strchr(piece, ',');
        const uint32_t length = comma ? uint32_t(comma - piece) : uint32_t(std::strlen(piece));
        CJString extension(".");
        extension.Concatenate(piece, length);
        out->Add(extension);
        if (!comma)
            break;
        piece = comma + 1;
    }
}

// Looks at the first character only: "./a", "../a" and "/a" all count as complete. An empty name
// reads as 0 and does not.
bool CObjectFileArray::IsCompletePath(const CJString& name)
{
    const uint16_t first = name.GetCharElse0(0);
    return first == '.' || first == '/' || first == '\\';
}

// With root prefix "Resources/" and extension ".Object.txt", "Resources/Fonts/-Big.Object.txt"
// becomes "Fonts/-Big.Object.txt", then "Fonts/-Big", and with removeDash "Fonts/Big".
void CObjectFileArray::CleanUpEnumeratedName(CJString& name, const CJString& rootPrefix,
                                             const CArrayNonPOD<CJString>& extensions, bool removeDash)
{
    const uint32_t prefixLength = rootPrefix.GetLen();
    if (prefixLength && name.GetLen() >= prefixLength && name.ComparePartialNoCase(rootPrefix, prefixLength) == 0)
        name = name.Mid(prefixLength);
    // The loop goes on after a match, so with ".TGA" listed before ".PNG" the name "A.PNG.TGA"
    // loses both endings and becomes "A".
    for (const CJString& extension : extensions) {
        const uint32_t length = extension.GetLen();
        if (length && name.GetLen() >= length && name.Right(length).CompareNoCase(extension) == 0)
            name = name.Mid(0, name.GetLen() - length);
    }
    if (!removeDash)
        return;
    uint32_t fileNameStart = 0;
    for (uint32_t i = 0, n = name.GetLen(); i < n; ++i) {
        const uint16_t c = name.GetCharacter(i);
        if (c == '/' || c == '\\')
            fileNameStart = i + 1;
    }
    // Only one dash at the start of the last path part goes; dashes in folder names stay. A name
    // ending in a slash reads as 0 here.
    if (name.GetCharElse0(fileNameStart) == '-')
        name.RemovePartOfString(fileNameStart, 1);
}

// The template's Load leaves out FILE_NAME_FROM_DATA when this is true, so a wrong yes would lift
// that restriction from a path.
bool CObjectFileArray::IsInsideExtraFolder(const CJString& path, const char* extraFolder)
{
    if (!extraFolder || !extraFolder[0])
        return false;
    CJString folder = CFile::MakeBasePathName(extraFolder, FILE_BASE_USER);
    folder.MakePathName(folder, CJString());
    const uint32_t length = folder.GetLen();
    if (path.GetLen() <= length || path.ComparePartialNoCase(folder, length) != 0)
        return false;
    // A matching prefix does not settle it, since a remainder such as "../x" would climb back out;
    // the remainder must pass the relative-name check as well.
    const CJString rest = path.Mid(length);
    return CFile::IsSafeRelativeName(rest.GetCharPtr());
}

bool CObjectFileArray::IsAcceptableItemName(const CJString& name)
{
    if (name.IsEmpty())
        return false;
    // The check runs on an eight-bit copy, so the caller's name keeps its own characters.
    CJString eightBit(name);
    eightBit.ConvertToASCII();
    return CFile::IsSafeRelativeName(eightBit.GetCharPtr());
}

// Only reports; the callers, GetObject and PreloadItemNow, set the index to 0 themselves.
void CObjectFileArray::WarnIndexOutOfRange(unsigned int i, unsigned int count)
{
    CJString listName = GetListName();
    listName.ConvertToASCII();
    CJString text;
    text.Format("Item %u asked of the \"%s\" list, which holds %u items; item 0 is used instead", i,
                listName.GetCharPtr(), count);
    HalOutputDebugString(text.GetCharPtr());
}

void CObjectFileArray::PrintStatus(const CJString& text)
{
    CJString eightBit(text);
    eightBit.ConvertToASCII();
    CSystemSurfacePrinter::Instance().Print(eightBit.GetCharPtr(), true, 0);
}

// FailedLoad has no return after this call, so control must not come back from here.
void CObjectFileArray::FatalLoadError(const CJString& text)
{
    CJString message(text);
    if (message.IsEmpty())
        message = "Error loading file";
    message.ConvertToASCII();
    FatalSystemMessage("Fatal Error", message.GetCharPtr());
}

// Reached when GetObject meets an item whose m_Loading is still set, as when A's file asks for B
// and B's asks for A. It stops the program even if the die-on-load-error flag is clear.
void CObjectFileArray::FatalLoadLoop(const CJString& itemName)
{
    CJString message("Got stuck in an infinite loop while trying to load \"");
    message += itemName;
    message += "\".  This is usually caused by that file refering to itself.  The actions in this file need to be "
               "re-scripted to go through a canned object or relay or some other indirect method";
    message.ConvertToASCII();
    FatalSystemMessage("Fatal Error", message.GetCharPtr());
}
