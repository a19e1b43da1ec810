// CFileList: the files an enumeration found, with a play order (file order, shuffled or
// sorted) and a cursor; the music player keeps its play list in one.
#pragma once

#include <cstdint>

#include "runtime/File.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/VirtualArray.h"

class CDirectoryTree;
class CFileList;

class CFileListItem {
public:
    CFileListItem(const CJString& partialPath, uint32_t size) : m_PartialPath(partialPath), m_Size(size) {}

    CJString m_PartialPath;
    uint32_t m_Size;
};

// Hands every name an enumeration finds to CFileList::AddFile; a name already held (letter
// case ignored) is reported once.
class CFileListEnumerateCallback : public CEnumerateFilesCallback {
public:
    explicit CFileListEnumerateCallback(CFileList* list) : m_pList(list) {}
    int GetCount() override;
    void ProcessFileCallBack(const char* name, CFileInfo* info) override;
    bool IsFileNameInList(const char* name) override;

private:
    CFileList* m_pList;
};

class CFileList : public CSimpleVirtualArray {
public:
    // The order in which GetNextFilePartialPathName returns the files.
    enum CFlags : uint32_t {
        FileOrder = 0,        // sorted by partial path, as the list holds them
        Shuffled = 1,         // reshuffled each time the order runs out
        SortedByName = 2,     // FileNameCompare
        SortedByCaller = 3    // the comparison given to BuildList
    };
    // qsort-style comparison of two pointers to play-order indexes.
    typedef int (*CCompareFunction)(const void* a, const void* b);

    static constexpr uint32_t kMaxRootFolderLength = 258;

    CFileList();
    ~CFileList() override;

    // Replaces everything with the files the request finds; answers their number.
    int BuildList(CFileEnumInputs* request, CFlags order, CCompareFunction compare, unsigned int flags);

    using CSimpleVirtualArray::Find;
    unsigned int GetNumItems() override { return m_Entries.GetCount(); }
    // Null beyond the end.
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    CVirtualTree* GetVirtualTree() override;

    // No range check.
    const char* GetFilePartialPathName(unsigned int i) const { return m_Entries[i]->m_PartialPath.GetCharPtr(); }
    const char* GetFileFullPathName(unsigned int i) { return GetFullPathNameFromPartialPathName(GetFilePartialPathName(i)); }
    // The root folder with the partial path appended, in one work buffer that the next call
    // overwrites; null when the two do not fit it.
    const char* GetFullPathNameFromPartialPathName(const char* partial);
    const char* GetRootFolder() const { return m_RootFolder; }

    // Appends an entry (the enumeration callback's way in).
    void AddFile(const char* name, uint32_t size);

    // The next file of the play order; a preferred file that the list holds is played now and
    // the order continues after it as it would have. Null for an empty list.
    const char* GetNextFilePartialPathName(const char* preferred = nullptr);
    const char* GetNextFileFullPathName(const char* preferred = nullptr);
    // The file returned last; null before the first.
    const char* GetCurrentFilePartialPathName();

    // A new random play order from LocalRand that does not start with the file returned last.
    void RandomizeList();
    // The play order 0 .. n-1 sorted with compare.
    void SortList(CCompareFunction compare);

    static int CompairFileName(const void* a, const void* b);
    static int FileNameCompare(const void* a, const void* b);

private:
    void DestroyEntries();
    void SetPlayOrderToFileOrder();

    char m_RootFolder[kMaxRootFolderLength + 1];
    CArrayPOD<CFileListItem*> m_Entries;
    CArrayPOD<uint32_t> m_PlayOrder;
    uint32_t m_Cursor;
    uint32_t m_LastReturned;
    CFlags m_Order;
    CDirectoryTree* m_pFolderTree;
};
