// CFileList: enumeration into a sorted list of files and the play order walked by its cursor.
#include "object/FileList.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "object/DirectoryTree.h"
#include "runtime/FileTools.h"
#include "runtime/Rand.h"

namespace {

// The list FileNameCompare reaches while SortList runs.
CFileList* s_pListBeingSorted = nullptr;

// The work buffer of GetFullPathNameFromPartialPathName.
char s_FullPathBuffer[256];

}  // namespace

// ---- CFileListEnumerateCallback ----

int CFileListEnumerateCallback::GetCount()
{
    return int(m_pList->GetNumItems());
}

void CFileListEnumerateCallback::ProcessFileCallBack(const char* name, CFileInfo* info)
{
    m_pList->AddFile(name, info ? info->m_Size : 0);
}

// A linear scan, because AddFile marks the list unsorted. During enumeration the entries still
// carry the root folder, which BuildList strips afterwards, so name must be given in the same
// form.
bool CFileListEnumerateCallback::IsFileNameInList(const char* name)
{
    const CJString wanted(name);
    for (unsigned int i = 0, n = m_pList->GetNumItems(); i < n; ++i)
        if (m_pList->GetJString(i).CompareNoCase(wanted) == 0)
            return true;
    return false;
}

// ---- CFileList ----

CFileList::CFileList()
    : m_Cursor(0xFFFFFFFFu), m_LastReturned(0xFFFFFFFFu), m_Order(FileOrder), m_pFolderTree(nullptr)
{
    m_RootFolder[0] = 0;
}

CFileList::~CFileList()
{
    // The tree was built over this list, so it goes while the entries still exist.
    delete m_pFolderTree;
    DestroyEntries();
}

void CFileList::DestroyEntries()
{
    // Going from the back keeps the indexes still to be visited valid as entries are removed.
    for (uint32_t i = m_Entries.GetCount(); i-- > 0;)
        m_Entries.DestroyByIndex(i);
}

// Rebuilds everything in a fixed order: enumerate, strip the root folder, sort the entries, derive
// the play order, build the tree. The play order holds indexes into the entries, so it has to come
// after their sort.
int CFileList::BuildList(CFileEnumInputs* request, CFlags order, CCompareFunction compare, unsigned int flags)
{
    const char* lookIn = request && request->GetpLookInPath() ? request->GetpLookInPath() : "";
    std::strncpy(m_RootFolder, lookIn, kMaxRootFolderLength);
    // strncpy writes no terminator when the path fills the whole length.
    m_RootFolder[kMaxRootFolderLength] = 0;
    m_Order = order;

    DestroyEntries();
    m_PlayOrder.Set(nullptr, 0);
    // 0xFFFFFFFF stands for "nothing yet". It lies beyond any valid entry index, so the range
    // checks on the cursor and on the last returned entry cover it without a special case.
    m_Cursor = 0xFFFFFFFFu;
    m_LastReturned = 0xFFFFFFFFu;

    CFileListEnumerateCallback callback(this);
    const int count = request ? CFile::EnumerateFiles(&callback, request, flags) : 0;
    m_PlayOrder.GrowToSize(m_Entries.GetCount());

    const uint32_t rootLength = uint32_t(std::strlen(m_RootFolder));
    // The root is cut exactly as given, ignoring case: with "data/", "Data/a.txt" becomes "a.txt",
    // while with "data" it becomes "/a.txt".
    if (rootLength)
        for (CFileListItem* entry : m_Entries)
            if (entry->m_PartialPath.ComparePartialNoCase(m_RootFolder, rootLength) == 0)
                entry->m_PartialPath = entry->m_PartialPath.Mid(rootLength);

    if (m_Entries.GetCount() >= 2)
        std::qsort(m_Entries.GetData(), m_Entries.GetCount(), sizeof(CFileListItem*), &CompairFileName);
    SetIsSorted(true);

    // The two sorted orders leave the cursor at 0xFFFFFFFF; the first request for a file wraps it
    // to 0.
    switch (order) {
    case Shuffled:
        RandomizeList();
        break;
    case FileOrder:
        SetPlayOrderToFileOrder();
        m_Cursor = 0;
        break;
    case SortedByName:
        SortList(&FileNameCompare);
        break;
    case SortedByCaller:
        SortList(compare);
        break;
    }

    delete m_pFolderTree;
    m_pFolderTree = new CDirectoryTree(this);
    return count;
}

const char* CFileList::GetString(unsigned int i)
{
    return i < m_Entries.GetCount() ? m_Entries[i]->m_PartialPath.GetCharPtr() : nullptr;
}

CJString CFileList::GetJString(unsigned int i)
{
    return i < m_Entries.GetCount() ? m_Entries[i]->m_PartialPath : CJString();
}

CVirtualTree* CFileList::GetVirtualTree()
{
    return m_pFolderTree;
}

// The result points into one buffer shared by all lists and is overwritten by the next call, so
// copy it to keep it. Null is returned when the root folder does not fit the buffer or the name
// cannot be appended.
const char* CFileList::GetFullPathNameFromPartialPathName(const char* partial)
{
    std::strncpy(s_FullPathBuffer, m_RootFolder, sizeof(s_FullPathBuffer) - 1);
    s_FullPathBuffer[sizeof(s_FullPathBuffer) - 1] = 0;
    if (std::strlen(m_RootFolder) >= sizeof(s_FullPathBuffer))
        return nullptr;
    if (!AppendFileNameToDirectoryName(s_FullPathBuffer, sizeof(s_FullPathBuffer), partial ? partial : ""))
        return nullptr;
    return s_FullPathBuffer;
}

void CFileList::AddFile(const char* name, uint32_t size)
{
    // The new entry goes to the end, out of name order, hence the cleared flag. The play order is
    // not extended here; GetNextFilePartialPathName notices the differing counts.
    m_Entries.Add(new CFileListItem(CJString(name), size));
    SetIsSorted(false);
}

void CFileList::SetPlayOrderToFileOrder()
{
    const uint32_t n = m_Entries.GetCount();
    m_PlayOrder.GrowToSize(n);
    m_PlayOrder.m_Count = n;
    for (uint32_t i = 0; i < n; ++i)
        m_PlayOrder[i] = i;
}

// Shuffles again while the first entry is the one returned last, so a file is not played twice in
// a row across two rounds. The n >= 2 test keeps a single-file list from looping forever.
void CFileList::RandomizeList()
{
    m_Cursor = 0;
    const uint32_t n = m_Entries.GetCount();
    do {
        SetPlayOrderToFileOrder();
        m_PlayOrder.Shuffle(LocalRand);
    } while (n >= 2 && m_PlayOrder[0] == m_LastReturned);
}

// compare receives pointers to uint32_t entry indexes, not to entries. A null compare leaves the
// file order.
void CFileList::SortList(CCompareFunction compare)
{
    SetPlayOrderToFileOrder();
    if (!compare || m_PlayOrder.GetCount() < 2)
        return;
    // qsort passes no context to its comparison, so the list travels through a static pointer.
    // Restoring the previous value lets a comparison sort another list in between.
    CFileList* previous = s_pListBeingSorted;
    s_pListBeingSorted = this;
    std::qsort(m_PlayOrder.GetData(), m_PlayOrder.GetCount(), sizeof(uint32_t), compare);
    s_pListBeingSorted = previous;
}

const char* CFileList::GetNextFilePartialPathName(const char* preferred)
{
    const uint32_t n = m_Entries.GetCount();
    if (n == 0)
        return nullptr;
    // The round is over, or has not begun. A shuffled list gets a new order, the others repeat
    // theirs.
    if (m_Cursor >= n) {
        if (m_Order == Shuffled)
            RandomizeList();
        else
            m_Cursor = 0;
    }
    // Happens when entries were added after BuildList; the order falls back to file order.
    if (m_PlayOrder.GetCount() != n)
        SetPlayOrderToFileOrder();

    // A preferred file is moved to the cursor within the play order, so the rest of the round is
    // kept. A name that is not found is ignored and the next file in order is returned.
    if (preferred) {
        const unsigned int wanted = Find(preferred, NotFound);
        if (wanted != NotFound) {
            const int32_t k = m_PlayOrder.Find(wanted);
            if (k >= 0) {
                // Taking out an already played entry shifts the later ones down by one, so the
                // cursor follows. With order 4,1,3,0,2, cursor 3 and wanted entry 1 at position 1,
                // the cursor becomes 2 and the order 4,3,1,0,2; entry 1 is returned and 0 and 2
                // are still to come.
                if (uint32_t(k) < m_Cursor)
                    --m_Cursor;
                ArrayMoveFunc(m_PlayOrder.GetData(), sizeof(uint32_t), m_Cursor, uint32_t(k));
            }
        }
    }

    const uint32_t entry = m_PlayOrder[m_Cursor];
    ++m_Cursor;
    m_LastReturned = entry;
    return m_Entries[entry]->m_PartialPath.GetCharPtr();
}

const char* CFileList::GetNextFileFullPathName(const char* preferred)
{
    // The cursor has advanced even if the full path then turns out too long and null is returned.
    const char* partial = GetNextFilePartialPathName(preferred);
    return partial ? GetFullPathNameFromPartialPathName(partial) : nullptr;
}

const char* CFileList::GetCurrentFilePartialPathName()
{
    return m_LastReturned < m_Entries.GetCount() ? m_Entries[m_LastReturned]->m_PartialPath.GetCharPtr() : nullptr;
}

int CFileList::CompairFileName(const void* a, const void* b)
{
    // The sorted elements are themselves pointers, so qsort hands over pointers to pointers.
    const CFileListItem* left = *static_cast<CFileListItem* const*>(a);
    const CFileListItem* right = *static_cast<CFileListItem* const*>(b);
    return left->m_PartialPath.CompareNoCase(right->m_PartialPath);
}

int CFileList::FileNameCompare(const void* a, const void* b)
{
    // Set only while SortList runs, so this comparison cannot be used with a qsort elsewhere.
    CFileList* list = s_pListBeingSorted;
    const uint32_t left = *static_cast<const uint32_t*>(a);
    const uint32_t right = *static_cast<const uint32_t*>(b);
    return strcasecmp(list->GetFilePartialPathName(left), list->GetFilePartialPathName(right));
}
