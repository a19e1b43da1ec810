// Named lists: the abstract list of named items behind list properties, list boxes and
// browsers, with its lookups (hint, binary search, legacy names, find-or-stop) and simple lists.
#pragma once

#include <cstddef>

#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/PooledClassBase.h"

class CObject;
class CClassInfo;
class CVirtualTree;
class CNewFileOptions;

// Path of the object file being read; the object loader sets it and messages about
// missing items quote it. "Program.EXE" until the first file is read.
extern CJString LastPropertyFileOpened;

class CVirtualArray : public CPooledClassBase {
public:
    // Index answered when nothing matches, and the "no hint" value.
    static constexpr unsigned int NotFound = 0xFFFFFFFFu;

    CVirtualArray() = default;
    CVirtualArray(const CVirtualArray&) = delete;
    CVirtualArray& operator=(const CVirtualArray&) = delete;
    virtual ~CVirtualArray();

    virtual const char* GetString(unsigned int i) = 0;
    virtual CJString GetJString(unsigned int i) = 0;
    virtual CJString* GetpJString(unsigned int i);
    virtual const CJString& GetToolTip(unsigned int i);
    virtual CJString GetDisplayString(unsigned int i);
    virtual void SetToolTip(unsigned int i, const CJString& text);

    virtual unsigned int Find(const char* name, unsigned int hint = NotFound) = 0;
    virtual unsigned int Find(const CJString& name, unsigned int hint = NotFound);
    // Like Find, but a missing name shows "Fatal Not Found Error" and ends the process.
    virtual unsigned int FindNoFail(const char* name, unsigned int hint = NotFound);
    virtual unsigned int FindNoFail(const CJString& name, unsigned int hint = NotFound);

    virtual CJString GetListName();
    virtual const char* GetRootFolderPath();
    virtual bool ContainsCObjects();
    virtual CObject* GetCObject(unsigned int i);
    virtual CClassInfo* GetCObjectsClassInfo(unsigned int i);
    virtual CObject* GetRootParentCObject(unsigned int i);
    virtual bool ObjectIsLoaded(unsigned int i);
    virtual bool ObjectIsLoading(unsigned int i);
    virtual CVirtualTree* GetVirtualTree();
    virtual void PreloadItemNow(unsigned int i);
    // Preview hooks for the editors (the sound list plays, image lists show).
    virtual bool CanPreview();
    virtual CJString GetPreviewButtonName();
    virtual void Preview(unsigned int i);
    virtual void NotifyPreviewValueChanged(unsigned int i);
    virtual void RemoveAll();
    virtual unsigned int Add(const char* name);
    virtual unsigned int Add(const CJString& name);
    // A new options object owned by the caller, or null when the list cannot create items.
    virtual CNewFileOptions* AlocateAndSetNewFileOptions();
    virtual unsigned int AddUsingNewFileOptions(CNewFileOptions* options);
    virtual bool CanAddBlank(bool* allowedNow);
    virtual void Remove(unsigned int i);
    virtual void Swap(unsigned int i, unsigned int j);
    virtual unsigned int GetNumItems() = 0;
    virtual bool IsSelectable(unsigned int i);
    virtual void SetIsSelectable(unsigned int i, bool selectable);
    virtual bool IsVisible(unsigned int i);
    virtual bool IsAnObjectFileArray();
    // Binary search for lists ordered by name without regard to case.
    virtual unsigned int FindBinSearchOnly(const char* name, unsigned int hint = NotFound);
    virtual unsigned int FindBinSearchOnly(const CJString& name, unsigned int hint = NotFound);
    virtual unsigned int FindBinSearchThenLegacy(const char* name, unsigned int hint = NotFound);
    virtual unsigned int FindBinSearchThenLegacy(const CJString& name, unsigned int hint = NotFound);
    // Finds an item by the file-name part of its name, so references to an item that
    // moved to another folder still resolve.
    virtual unsigned int FindLegacyName(const char* name);
    virtual unsigned int FindLegacyName(const CJString& name);
    virtual bool CanAddBlank();

    // Identifier of this list, allocated on first use and given back on destruction.
    unsigned int GetListID();
    // Tells the message bus that item `index` was added to this list.
    void SendItemAddedNotificationMessage(unsigned int index);

    static unsigned int AllocateNewListID();
    static void ReturnListIDToPoolOfAvailabaleIDs(unsigned int id);

protected:
    // The generic case-insensitive scan with hint; subclasses call it from their Find.
    unsigned int FindGeneric(const CJString& name, unsigned int hint);

private:
    template <class TName>
    unsigned int FindNoFailImpl(const TName& name, const char* nameText, unsigned int hint,
                                bool cStringForm);

    unsigned int m_ListID = NotFound;
};

// A list that may keep its items ordered by name; then Find uses binary search.
class CSimpleVirtualArray : public CVirtualArray {
public:
    using CVirtualArray::Find;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;

    bool GetIsSorted() const { return m_IsSorted != 0; }

protected:
    // Set by subclasses while their items are ordered case-insensitively by name.
    void SetIsSorted(bool sorted) { m_IsSorted = sorted ? 1 : 0; }

    unsigned char m_IsSorted = 0;
};

// Read-only view of a static table whose rows begin with (or contain) a name pointer.
// The table ends at the first row whose name is null.
class CStaticContentsList : public CVirtualArray {
public:
    // nameColumn points at the first row's name; the other columns at the first row's
    // code and alternate name (either may be null). Rows are rowWidthInBytes apart.
    CStaticContentsList(const char* const* nameColumn, unsigned int rowWidthInBytes,
                        const unsigned int* codeColumn = nullptr,
                        const char* const* alternateNameColumn = nullptr);

    using CVirtualArray::Find;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    // Searches like the C-string form (the names of static tables are 8-bit).
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;
    unsigned int GetNumItems() override { return m_NumRows; }

    // The code column of row i (0 when the list has no code column or i is out of range).
    unsigned int GetCode(unsigned int i) const;
    const char* GetAlternateName(unsigned int i) const;

protected:
    const char* const* NamePtr(unsigned int i) const;

    const char* const* m_pNameColumn;
    const char* const* m_pAlternateNameColumn;
    const unsigned int* m_pCodeColumn;
    unsigned int m_RowWidthInBytes;
    unsigned int m_NumRows = 0;
};

// One row of a code table; a row with a null name ends the table.
struct CCodeStringTable {
    unsigned int m_Code;
    const char* m_pName;
    const char* m_pAlternateName;
};

// A code table whose codes are 0, 1, 2 ... in row order: the index of a row is its code.
class CCodeTableList : public CStaticContentsList {
public:
    explicit CCodeTableList(const CCodeStringTable* table);
};

// A code table whose codes come in any order.
class CCodeTableListNotOrdered : public CStaticContentsList {
public:
    explicit CCodeTableListNotOrdered(const CCodeStringTable* table);

    unsigned int GetIndexForCode(unsigned int code) const;
    unsigned int GetCodeForIndex(unsigned int i) const;

private:
    const CCodeStringTable* m_pTable;
};

class CDynamicListItemBase : public CPooledClassBase {
public:
    virtual ~CDynamicListItemBase() = default;

    CJString m_Name;
    CJString m_ToolTip;
    unsigned char m_Selectable = 1;
};

template <class TData>
class CTypedDynamicListItem : public CDynamicListItemBase {
public:
    TData m_Data{};
};

// A list built by code: named items, each with a data value, a tool tip and a selectable flag.
template <class TData>
class CTypedDynamicList : public CVirtualArray {
public:
    typedef CTypedDynamicListItem<TData> CItem;

    CTypedDynamicList() = default;
    // Copies every item's name and data; tool tips and selectable flags start at their defaults.
    CTypedDynamicList(const CTypedDynamicList& other);
    CTypedDynamicList& operator=(const CTypedDynamicList&) = delete;
    ~CTypedDynamicList() override { RemoveAll(); }

    using CVirtualArray::Find;
    using CVirtualArray::GetpJString;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    const CJString& GetToolTip(unsigned int i) override;
    void SetToolTip(unsigned int i, const CJString& text) override;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int Find(const CJString& name, unsigned int hint = NotFound) override;
    void RemoveAll() override;
    unsigned int Add(const char* name) override { return Add(name, TData{}); }
    unsigned int Add(const CJString& name) override { return Add(name, TData{}); }
    void Remove(unsigned int i) override;
    void Swap(unsigned int i, unsigned int j) override;
    unsigned int GetNumItems() override;
    bool IsSelectable(unsigned int i) override;
    void SetIsSelectable(unsigned int i, bool selectable) override;

    virtual const CJString* GetpJString(unsigned int i) const;
    // Index of the first item whose data equals the value, or NotFound.
    virtual unsigned int Find(TData data);

    unsigned int Add(const char* name, TData data);
    unsigned int Add(const CJString& name, TData data);
    unsigned int FindData(TData data) const;
    TData GetData(unsigned int i) const;
    // Orders the items from index `from` to the end by name, without regard to case.
    void Sort(unsigned int from = 0);

private:
    CArrayPOD<CItem*> m_Items;
};

// The engine only uses unsigned data; the members are compiled once in VirtualArray.cpp.
extern template class CTypedDynamicList<unsigned int>;
typedef CTypedDynamicList<unsigned int> CDynamicList;
