// Named lists: default behaviour of the abstract list, the lookups, list identifiers and the
// simple concrete lists.
#include "runtime/VirtualArray.h"

#include <strings.h>

#include <algorithm>

#include "runtime/Fatal.h"
#include "runtime/FileTools.h"
#include "runtime/Message.h"
#include "runtime/Performance.h"
#include "runtime/VirtualArrayMessages.h"

// FindNoFail's message names this as the source of the reference to a missing item.
CJString LastPropertyFileOpened("Program.EXE");

static CPerformanceMonitor PMonVirtualArrayFindFailing("VirtualArray_FindFailing");
static CPerformanceMonitor PMonVirtualArrayLegacyProbe("VirtualArray_FindSpecial1");
static CPerformanceMonitor PMonVirtualArrayLegacySecond("VirtualArray_FindSpecial2");
static CPerformanceMonitor PMonVirtualArrayFind("VirtualArray_Find");

namespace {

// Identifiers are handed out from a counter; freed ones are reused most recent first.
unsigned int s_NextListID = 0;

// The pool of freed identifiers is released at exit. Lists destroyed later still give
// their identifiers back; once the pool is gone those are simply dropped.
bool s_FreedListIDsGone = false;

// The flag is raised in the destructor body, which runs before m_IDs is destroyed, so FreedListIDs
// already answers null while the array goes away.
struct CFreedListIDs {
    CArrayPOD<unsigned int> m_IDs;
    ~CFreedListIDs() { s_FreedListIDsGone = true; }
};

// Answers null once the pool has been destroyed, so callers must check. The flag is a plain bool
// outside the pool and can still be read then.
CArrayPOD<unsigned int>* FreedListIDs()
{
    if (s_FreedListIDsGone)
        return nullptr;
    static CFreedListIDs s_Freed;
    return &s_Freed.m_IDs;
}

// Neither strcasecmp nor a %s argument may be null, so a missing text is treated as an empty one.
const char* SafeText(const char* text)
{
    return text ? text : "";
}

// An 8-bit copy of a name, for the C library comparisons and the messages.
CJString EightBit(const CJString& text)
{
    // ConvertToASCII works on the string itself, so the caller's name is copied first.
    CJString copy(text);
    copy.ConvertToASCII();
    return copy;
}

}  // namespace

// ---- List identifiers ----

unsigned int CVirtualArray::AllocateNewListID()
{
    CArrayPOD<unsigned int>* freed = FreedListIDs();
    if (freed && freed->GetCount() > 0) {
        // The last identifier freed is taken first. With 0 to 4 handed out and then 2 and 1 freed,
        // the next calls give 1, 2 and 5.
        unsigned int id = (*freed)[freed->GetCount() - 1];
        freed->RemoveByIndex(freed->GetCount() - 1);
        return id;
    }
    return s_NextListID++;
}

// Takes back an identifier that no list uses any more. It must be given back only once: a second
// return would put it in the pool twice and two lists would then get the same one.
void CVirtualArray::ReturnListIDToPoolOfAvailabaleIDs(unsigned int id)
{
    if (id == NotFound)
        return;
    // The newest identifier needs no place in the pool, since lowering the counter frees it: with
    // the counter at 5, returning 4 sets it to 4. Identifiers in the pool stay below the counter,
    // so the two sources never hand out the same number.
    if (s_NextListID > 0 && id == s_NextListID - 1) {
        s_NextListID = id;
        return;
    }
    if (CArrayPOD<unsigned int>* freed = FreedListIDs())
        freed->Add(id);
}

unsigned int CVirtualArray::GetListID()
{
    // An identifier is taken only when first asked for, and then kept until the list is destroyed;
    // NotFound marks a list that has none.
    if (m_ListID == NotFound)
        m_ListID = AllocateNewListID();
    return m_ListID;
}

CVirtualArray::~CVirtualArray()
{
    if (m_ListID != NotFound) {
        ReturnListIDToPoolOfAvailabaleIDs(m_ListID);
        m_ListID = NotFound;
    }
}

void CVirtualArray::SendItemAddedNotificationMessage(unsigned int index)
{
    // The message lives on the stack, so a receiver must not keep a pointer to it after Broadcast
    // returns.
    CItemAddedToVirtualArrayMessage message(this, index);
    CMessage::Broadcast(&message);
}

// ---- Defaults ----

CJString* CVirtualArray::GetpJString(unsigned int)
{
    return nullptr;
}

const CJString& CVirtualArray::GetToolTip(unsigned int)
{
    // The result is a reference, so the empty text has to outlive the call; all lists without tool
    // tips share this one.
    static const CJString s_EmptyToolTip;
    return s_EmptyToolTip;
}

CJString CVirtualArray::GetDisplayString(unsigned int i)
{
    return GetJString(i);
}

void CVirtualArray::SetToolTip(unsigned int, const CJString&) {}

unsigned int CVirtualArray::Find(const CJString& name, unsigned int hint)
{
    return FindGeneric(name, hint);
}

CJString CVirtualArray::GetListName()
{
    return CJString();
}

const char* CVirtualArray::GetRootFolderPath()
{
    return nullptr;
}

bool CVirtualArray::ContainsCObjects()
{
    return false;
}

CObject* CVirtualArray::GetCObject(unsigned int)
{
    return nullptr;
}

CClassInfo* CVirtualArray::GetCObjectsClassInfo(unsigned int)
{
    return nullptr;
}

CObject* CVirtualArray::GetRootParentCObject(unsigned int i)
{
    // By default an object counts as its own root.
    return GetCObject(i);
}

bool CVirtualArray::ObjectIsLoaded(unsigned int)
{
    return false;
}

bool CVirtualArray::ObjectIsLoading(unsigned int)
{
    return false;
}

CVirtualTree* CVirtualArray::GetVirtualTree()
{
    return nullptr;
}

void CVirtualArray::PreloadItemNow(unsigned int) {}

bool CVirtualArray::CanPreview()
{
    return false;
}

CJString CVirtualArray::GetPreviewButtonName()
{
    return CJString();
}

void CVirtualArray::Preview(unsigned int) {}

void CVirtualArray::NotifyPreviewValueChanged(unsigned int) {}

void CVirtualArray::RemoveAll() {}

unsigned int CVirtualArray::Add(const char*)
{
    // NotFound tells the caller that nothing was added, as this default list cannot grow.
    return NotFound;
}

unsigned int CVirtualArray::Add(const CJString&)
{
    return NotFound;
}

CNewFileOptions* CVirtualArray::AlocateAndSetNewFileOptions()
{
    return nullptr;
}

unsigned int CVirtualArray::AddUsingNewFileOptions(CNewFileOptions*)
{
    return NotFound;
}

bool CVirtualArray::CanAddBlank(bool*)
{
    return false;
}

bool CVirtualArray::CanAddBlank()
{
    return false;
}

void CVirtualArray::Remove(unsigned int) {}

void CVirtualArray::Swap(unsigned int, unsigned int) {}

bool CVirtualArray::IsSelectable(unsigned int)
{
    return true;
}

void CVirtualArray::SetIsSelectable(unsigned int, bool) {}

bool CVirtualArray::IsVisible(unsigned int)
{
    return true;
}

bool CVirtualArray::IsAnObjectFileArray()
{
    return false;
}

// ---- Lookups ----

unsigned int CVirtualArray::FindGeneric(const CJString& name, unsigned int hint)
{
    // The hinted item is tried first, then every item from 0, then the legacy match on file names.
    // A hint out of range is ignored. When several items have the same name, a hint at one of them
    // wins over the first.
    unsigned int n = GetNumItems();
    if (hint < n && GetJString(hint).CompareNoCase(name) == 0)
        return hint;
    for (unsigned int i = 0; i < n; ++i) {
        if (GetJString(i).CompareNoCase(name) == 0)
            return i;
    }
    return FindLegacyName(name);
}

namespace {

// The binary search shared by both string forms; `compare(i)` answers item i against the name.
template <class TCompare>
unsigned int BinarySearch(unsigned int n, bool startAtZero, unsigned int hint, TCompare compare)
{
    if (n == 0)
        return CVirtualArray::NotFound;
    // Signed and wider than the index: hi becomes -1 when the name sorts before item 0, and lo +
    // hi cannot overflow.
    long long lo = 0;
    long long hi = (long long)n - 1;
    long long probe;
    // Only the first probe is chosen here. A name starting with '!' begins at item 0, as '!' sorts
    // before letters and digits; otherwise a usable hint is tried first, and without one the
    // middle.
    if (startAtZero)
        probe = 0;
    else if (hint == CVirtualArray::NotFound || (long long)hint > hi)
        probe = hi / 2;
    else
        probe = hint;
    while (lo <= hi) {
        // The sign is that of the item against the name, so a negative value means the item sorts
        // earlier and the search moves up. The items must be in the same case-insensitive order
        // that compare uses, or names that are present can be missed.
        int c = compare(unsigned(probe));
        if (c == 0)
            return unsigned(probe);
        if (c < 0)
            lo = probe + 1;
        else
            hi = probe - 1;
        // With 8 items and no hint the first probe is 7 / 2 = 3; if that item sorts before the
        // name, lo becomes 4 and the next probe is (4 + 7) / 2 = 5.
        probe = (lo + hi) / 2;
    }
    return CVirtualArray::NotFound;
}

}  // namespace

unsigned int CVirtualArray::FindBinSearchOnly(const char* name, unsigned int hint)
{
    const char* wanted = SafeText(name);
    return BinarySearch(GetNumItems(), wanted[0] == '!', hint, [&](unsigned int i) {
        return strcasecmp(SafeText(GetString(i)), wanted);
    });
}

unsigned int CVirtualArray::FindBinSearchOnly(const CJString& name, unsigned int hint)
{
    // This form orders items by CompareNoCase where the C-string form uses strcasecmp, so a list
    // searched through both must be sorted in a way that suits both.
    return BinarySearch(GetNumItems(), name.GetCharacter(0) == '!', hint, [&](unsigned int i) {
        return GetJString(i).CompareNoCase(name);
    });
}

unsigned int CVirtualArray::FindBinSearchThenLegacy(const char* name, unsigned int hint)
{
    unsigned int index = FindBinSearchOnly(name, hint);
    // The legacy search visits the items one by one, so it runs only after the binary search has
    // failed.
    if (index == NotFound)
        index = FindLegacyName(name);
    return index;
}

unsigned int CVirtualArray::FindBinSearchThenLegacy(const CJString& name, unsigned int hint)
{
    unsigned int index = FindBinSearchOnly(name, hint);
    if (index == NotFound)
        index = FindLegacyName(name);
    return index;
}

unsigned int CVirtualArray::FindLegacyName(const char* name)
{
    return FindLegacyName(CJString(name));
}

// The last resort of the lookups: the name and each item are passed through
// GetFileNameFromPathName and the results are compared without regard to case. It does not need a
// sorted list, and the first match wins.
unsigned int CVirtualArray::FindLegacyName(const CJString& name)
{
    CJString eightBit = EightBit(name);
    // wanted may point into eightBit, which therefore has to live as long as the loop.
    const char* wanted = GetFileNameFromPathName(eightBit.GetCharPtr());
    unsigned int n = GetNumItems();
    for (unsigned int i = 0; i < n; ++i) {
        // Made inside the loop, so the monitor times each item's comparison and not the search as
        // a whole.
        CPerformanceMonitorScope timed(PMonVirtualArrayLegacyProbe);
        const char* item = GetString(i);
        if (item && strcasecmp(GetFileNameFromPathName(item), wanted) == 0)
            return i;
    }
    // Entered and left at once: this marks that a lookup failed, with no work timed in between.
    PMonVirtualArrayFindFailing.Enter();
    PMonVirtualArrayFindFailing.Exit();
    return NotFound;
}

// ---- Find or stop ----

template <class TName>
unsigned int CVirtualArray::FindNoFailImpl(const TName& name, const char* nameText,
                                           unsigned int hint, bool cStringForm)
{
    // Find is the list's own version, so by the time NotFound comes back every search that list
    // offers has been tried. All that follows only composes the message for the fatal stop.
    unsigned int index = Find(name, hint);
    if (index != NotFound)
        return index;

    CJString message;
    message.Format("The game is looking for some data or a file but can not find it.  "
                   "The item we are looking for is \"%s\"",
                   nameText);

    CJString listName = EightBit(GetListName());
    const char* folder = GetRootFolderPath();
    // A null path and an empty one both mean that there is no folder to mention.
    bool hasFolder = folder && folder[0];
    if (listName.ContainsSomething()) {
        message.AppendFormat(" which should be in the \"%s\" list", listName.GetCharPtr());
        // The folder is left out when it equals the list name, which would only say the same thing
        // twice.
        if (hasFolder && strcasecmp(folder, listName.GetCharPtr()) != 0)
            message.AppendFormat(" located in the \"%s\" folder", folder);
    } else if (hasFolder) {
        message.AppendFormat(" which should be in the \"%s\" folder", folder);
    }

    unsigned int n = GetNumItems();
    if (n > 0) {
        message.AppendFormat("\r\n\r\nThat list does contain the following items but \"%s\" is missing:",
                             nameText);
        // At most ten items are listed: a list of 12 shows 0 to 9 and then "...".
        unsigned int shown = std::min(n, 10u);
        for (unsigned int i = 0; i < shown; ++i)
            message.AppendFormat("\r\n %d) %s", int(i), SafeText(GetString(i)));
        if (n > 10)
            message += "\r\n ...";
    } else {
        message += "\r\n\r\n***List contains no items*** ";
    }

    CJString referrer = EightBit(LastPropertyFileOpened);
    if (referrer.IsEmpty())
        message += "\r\n\r\nThe item was referenced by an unknown source";
    else
        message.AppendFormat("\r\n\r\nThe item was referenced by \"%s\"", referrer.GetCharPtr());

    // Points into referrer, which must stay alive and unchanged until the last text below has been
    // formatted.
    const char* file = referrer.GetCharPtr();
    message += "\r\n\r\nThis could mean:";
    // The two forms differ only in the wording of their text. Both take the same four arguments in
    // the order file, name, file, name, so a change to the placeholders has to be matched in each
    // argument list.
    if (cStringForm) {
        message.AppendFormat(
            "\r\n\r\n   A) You recently got a new file, some art or a new proram EXE, possible \"%s\", "
            "and the new file requires some other new file, \"%s\", to make them work.  You should be "
            "able to get these other files by doing a get.  It is also possable that someone else did "
            "not check these files in yet.  If doing a get doesn't fix the problem them find out who "
            "changed \"%s\" and ask them to add the new \"%s\" files.",
            file, nameText, file, nameText);
    } else {
        message.AppendFormat(
            "\r\n\r\n   A) You recently got a new file, some art or a new program EXE, possible \"%s\", "
            "and the new file requires some other new file, \"%s\", to make them work.  You should be "
            "able to get these other files by doing a get.  It is also passable that someone else did "
            "not check these files in yet.  If doing a get doesn't fix the problem them find out who "
            "changed \"%s\" and ask them to add the new \"%s\" files.",
            file, nameText, file, nameText);
    }
    message += "\r\n\r\n or";
    message.AppendFormat(
        "\r\n\r\n   B) You (or someone else) deleted \"%s\" but it is being used by \"%s\".  You need "
        "to un-delete \"%s\" or manually edit the text for \"%s\" to make it no longer reference \"%s\"",
        nameText, file, nameText, file, nameText);

    // No return follows, so the function relies on this call never coming back.
    FatalSystemMessage("Fatal Not Found Error", message.GetCharPtr());
}

unsigned int CVirtualArray::FindNoFail(const char* name, unsigned int hint)
{
    return FindNoFailImpl(name, SafeText(name), hint, true);
}

unsigned int CVirtualArray::FindNoFail(const CJString& name, unsigned int hint)
{
    // The copy serves only the message; the search gets the name as it was passed.
    CJString eightBit = EightBit(name);
    return FindNoFailImpl(name, eightBit.GetCharPtr(), hint, false);
}

// ---- CSimpleVirtualArray ----

unsigned int CSimpleVirtualArray::Find(const char* name, unsigned int hint)
{
    CPerformanceMonitorScope timed(PMonVirtualArrayFind);
    // Binary search is valid only while the items are in case-insensitive order, so whoever sets
    // m_IsSorted answers for that.
    if (m_IsSorted)
        return FindBinSearchThenLegacy(name, hint);
    return FindGeneric(CJString(name), hint);
}

unsigned int CSimpleVirtualArray::Find(const CJString& name, unsigned int hint)
{
    if (m_IsSorted)
        return FindBinSearchThenLegacy(name, hint);
    return FindGeneric(name, hint);
}

// ---- CStaticContentsList ----

CStaticContentsList::CStaticContentsList(const char* const* nameColumn, unsigned int rowWidthInBytes,
                                         const unsigned int* codeColumn,
                                         const char* const* alternateNameColumn)
    : m_pNameColumn(nameColumn),
      m_pAlternateNameColumn(alternateNameColumn),
      m_pCodeColumn(codeColumn),
      m_RowWidthInBytes(rowWidthInBytes)
{
    if (!m_pNameColumn)
        return;
    if (m_RowWidthInBytes == 0) {
        // Every row would be the first one; count it once rather than forever.
        m_NumRows = *m_pNameColumn ? 1 : 0;
        return;
    }
    // The table must end with a row whose name is null, as nothing else bounds this count. The
    // rows are counted only here, so the table must not change length afterwards.
    while (*NamePtr(m_NumRows))
        ++m_NumRows;
}

const char* const* CStaticContentsList::NamePtr(unsigned int i) const
{
    // The names are one column of a table of larger rows, so the step is in bytes and not in
    // pointers: with rows of 24 bytes, the name of row 2 lies 48 bytes after that of row 0.
    return reinterpret_cast<const char* const*>(reinterpret_cast<const char*>(m_pNameColumn) +
                                                size_t(i) * m_RowWidthInBytes);
}

const char* CStaticContentsList::GetString(unsigned int i)
{
    // The row past the last one holds the null name that ends the table, and nothing beyond it may
    // be read.
    if (i >= m_NumRows)
        return nullptr;
    return *NamePtr(i);
}

CJString CStaticContentsList::GetJString(unsigned int i)
{
    return CJString(GetString(i));
}

const char* CStaticContentsList::GetAlternateName(unsigned int i) const
{
    if (!m_pAlternateNameColumn || i >= m_NumRows)
        return nullptr;
    return *reinterpret_cast<const char* const*>(reinterpret_cast<const char*>(m_pAlternateNameColumn) +
                                                 size_t(i) * m_RowWidthInBytes);
}

unsigned int CStaticContentsList::GetCode(unsigned int i) const
{
    // 0 stands for a missing code column or a row out of range, and cannot be told from a stored
    // code of 0.
    if (!m_pCodeColumn || i >= m_NumRows)
        return 0;
    return *reinterpret_cast<const unsigned int*>(reinterpret_cast<const char*>(m_pCodeColumn) +
                                                  size_t(i) * m_RowWidthInBytes);
}

unsigned int CStaticContentsList::Find(const char* name, unsigned int hint)
{
    const char* wanted = SafeText(name);
    // Names of rows below m_NumRows are never null, because counting stopped at the first null
    // one, so they go to strcasecmp unchecked.
    if (hint < m_NumRows && strcasecmp(*NamePtr(hint), wanted) == 0)
        return hint;
    for (unsigned int i = 0; i < m_NumRows; ++i) {
        if (strcasecmp(*NamePtr(i), wanted) == 0)
            return i;
    }
    // Alternate names are tried only after all main names, so a main name in a late row wins over
    // the same alternate name in an early one. A row may have a null alternate name.
    if (m_pAlternateNameColumn) {
        for (unsigned int i = 0; i < m_NumRows; ++i) {
            const char* alternate = GetAlternateName(i);
            if (alternate && strcasecmp(alternate, wanted) == 0)
                return i;
        }
    }
    return FindLegacyName(wanted);
}

unsigned int CStaticContentsList::Find(const CJString& name, unsigned int hint)
{
    // Static tables hold 8-bit names: search them exactly as the C-string form does.
    CJString eightBit = EightBit(name);
    return Find(eightBit.GetCharPtr(), hint);
}

// The addresses of three fields in the first row serve as columns, with the size of a row as the
// step. Only pointers are kept, so the table must outlive the list.
CCodeTableList::CCodeTableList(const CCodeStringTable* table)
    : CStaticContentsList(&table->m_pName, sizeof(CCodeStringTable), &table->m_Code,
                          &table->m_pAlternateName)
{
}

// No code or alternate-name column is passed to the base; codes are read through m_pTable instead.
CCodeTableListNotOrdered::CCodeTableListNotOrdered(const CCodeStringTable* table)
    : CStaticContentsList(&table->m_pName, sizeof(CCodeStringTable)), m_pTable(table)
{
}

unsigned int CCodeTableListNotOrdered::GetIndexForCode(unsigned int code) const
{
    // Codes may stand in any order, so the rows are walked up to the null name, and the first of
    // several equal codes wins.
    for (unsigned int i = 0; m_pTable[i].m_pName; ++i) {
        if (m_pTable[i].m_Code == code)
            return i;
    }
    return NotFound;
}

unsigned int CCodeTableListNotOrdered::GetCodeForIndex(unsigned int i) const
{
    // Out of range gives NotFound here, where GetCode gives 0.
    if (i >= m_NumRows)
        return NotFound;
    return m_pTable[i].m_Code;
}

// ---- CTypedDynamicList ----

template <class TData>
CTypedDynamicList<TData>::CTypedDynamicList(const CTypedDynamicList& other) : CVirtualArray()
{
    // Add makes a new item for each name and data value, so the two lists share no items and each
    // can destroy its own. The base is default-constructed rather than copied, which keeps the
    // other list's identifier from being used twice.
    for (unsigned int i = 0; i < other.m_Items.GetCount(); ++i)
        Add(other.m_Items[i]->m_Name, other.m_Items[i]->m_Data);
}

template <class TData>
const char* CTypedDynamicList<TData>::GetString(unsigned int i)
{
    if (i >= m_Items.GetCount())
        return nullptr;
    // The pointer belongs to the item's name and is good only until that item is removed or
    // renamed.
    return m_Items[i]->m_Name.GetCharPtr();
}

template <class TData>
CJString CTypedDynamicList<TData>::GetJString(unsigned int i)
{
    if (i >= m_Items.GetCount())
        return CJString();
    return m_Items[i]->m_Name;
}

template <class TData>
const CJString& CTypedDynamicList<TData>::GetToolTip(unsigned int i)
{
    if (i >= m_Items.GetCount())
        return CVirtualArray::GetToolTip(i);
    return m_Items[i]->m_ToolTip;
}

template <class TData>
void CTypedDynamicList<TData>::SetToolTip(unsigned int i, const CJString& text)
{
    if (i < m_Items.GetCount())
        m_Items[i]->m_ToolTip = text;
}

template <class TData>
unsigned int CTypedDynamicList<TData>::Find(const char* name, unsigned int hint)
{
    return Find(CJString(name), hint);
}

template <class TData>
unsigned int CTypedDynamicList<TData>::Find(const CJString& name, unsigned int hint)
{
    unsigned int n = m_Items.GetCount();
    // Reads the stored names directly, which spares the CJString copy that GetJString makes for
    // each item in FindGeneric.
    if (hint < n && m_Items[hint]->m_Name.CompareNoCase(name) == 0)
        return hint;
    for (unsigned int i = 0; i < n; ++i) {
        if (m_Items[i]->m_Name.CompareNoCase(name) == 0)
            return i;
    }
    return FindLegacyName(name);
}

template <class TData>
void CTypedDynamicList<TData>::RemoveAll()
{
    // Goes from the last item to the first, so a removal cannot move an item still to be visited.
    // The test comes before the decrement, so the unsigned index ends cleanly at 0 and an empty
    // list does nothing.
    for (unsigned int i = m_Items.GetCount(); i-- > 0;)
        m_Items.DestroyByIndex(i);
}

template <class TData>
void CTypedDynamicList<TData>::Remove(unsigned int i)
{
    m_Items.DestroyByIndex(i);
}

template <class TData>
void CTypedDynamicList<TData>::Swap(unsigned int i, unsigned int j)
{
    // Only the pointers change places, so name, data, tool tip and selectable flag move together.
    if (i < m_Items.GetCount() && j < m_Items.GetCount())
        std::swap(m_Items[i], m_Items[j]);
}

template <class TData>
unsigned int CTypedDynamicList<TData>::GetNumItems()
{
    return m_Items.GetCount();
}

template <class TData>
bool CTypedDynamicList<TData>::IsSelectable(unsigned int i)
{
    if (i >= m_Items.GetCount())
        return false;
    return m_Items[i]->m_Selectable != 0;
}

template <class TData>
void CTypedDynamicList<TData>::SetIsSelectable(unsigned int i, bool selectable)
{
    if (i < m_Items.GetCount())
        m_Items[i]->m_Selectable = selectable ? 1 : 0;
}

template <class TData>
const CJString* CTypedDynamicList<TData>::GetpJString(unsigned int i) const
{
    if (i >= m_Items.GetCount())
        return nullptr;
    return &m_Items[i]->m_Name;
}

template <class TData>
unsigned int CTypedDynamicList<TData>::Find(TData data)
{
    return FindData(data);
}

template <class TData>
unsigned int CTypedDynamicList<TData>::Add(const char* name, TData data)
{
    return Add(CJString(name), data);
}

template <class TData>
unsigned int CTypedDynamicList<TData>::Add(const CJString& name, TData data)
{
    // The item belongs to the list from here on, and Remove and RemoveAll destroy it. Names are
    // not checked for duplicates; Find without a hint answers the first.
    CItem* item = new CItem;
    item->m_Name = name;
    item->m_Data = data;
    return m_Items.AddByVal(item);
}

// Answers the first item with equal data. For float lists this is an exact comparison, so a value
// that differs in its last bit is not found, and a NaN never is.
template <class TData>
unsigned int CTypedDynamicList<TData>::FindData(TData data) const
{
    for (unsigned int i = 0; i < m_Items.GetCount(); ++i) {
        if (m_Items[i]->m_Data == data)
            return i;
    }
    return NotFound;
}

template <class TData>
TData CTypedDynamicList<TData>::GetData(unsigned int i) const
{
    // Out of range gives zero or a null pointer, which looks the same as an item that stores that
    // value.
    if (i >= m_Items.GetCount())
        return TData{};
    return m_Items[i]->m_Data;
}

// Sorts the items from the given index to the end and leaves those before it in place: with 5
// items and from 2, items 0 and 1 stay and 2 to 4 are ordered. Indexes and hints kept from before
// may then name other items.
template <class TData>
void CTypedDynamicList<TData>::Sort(unsigned int from)
{
    unsigned int n = m_Items.GetCount();
    // from is compared with n first because n - from is unsigned and would wrap to a huge number.
    if (from >= n || n - from < 2)
        return;
    // A stable sort keeps items whose names differ only in case in their earlier order.
    std::stable_sort(m_Items.begin() + from, m_Items.end(), [](const CItem* a, const CItem* b) {
        return a->m_Name.CompareNoCase(b->m_Name) < 0;
    });
}

// The member bodies are in this source file, so each data type used elsewhere needs its
// instantiation here, or the program will not link.
template class CTypedDynamicList<unsigned int>;
// The named special values of float and 64-bit properties.
template class CTypedDynamicList<float>;
template class CTypedDynamicList<long long>;
// The creatable classes of the new-file dialog.
template class CTypedDynamicList<CClassInfo*>;
