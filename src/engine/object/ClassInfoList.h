// The class registry: every class record, found by name (case-insensitive, legacy names,
// a retry with a "C" prefix) and used to create objects by class name while files are read.
#pragma once

#include <cstdint>

#include "object/ClassInfo.h"
#include "runtime/VirtualArray.h"

class CClassInfoList : public CSimpleVirtualArray {
public:
    CClassInfoList();
    // Deletes every record still in the list (and with it every descriptor it owns).
    ~CClassInfoList() override;

    // Adds the record unless one of the same name (found with every fallback of Find) has an
    // equal or higher version; a lower one is taken out (not deleted). The second argument is
    // not used. True when the record was added.
    bool Add(CClassInfo* record, unsigned long unused = 0);
    // The record for a class name or null; index (may be null) receives its position or
    // 0xFFFFFFFF. Sorted: binary search; else a scan in which the last match wins; then the
    // legacy names; then, for a name not starting with 'C', "C" + name.
    using CSimpleVirtualArray::Find;
    CClassInfo* Find(const char* name, unsigned int* index);
    // A new object of the named class. A missing or abstract class gives null when
    // fatalIfMissing is false, and otherwise shows "FATAL ERROR!" and ends the process (a
    // text that is no class name is not shown: the message says the file holds none there).
    CObject* New(const char* name, const char* file, unsigned int line, bool fatalIfMissing);
    // A new object of the record at index; null when the index is out of range.
    CObject* New(unsigned int index, const char* file, unsigned int line);
    // Orders the records by class name (case-insensitive) and marks the list sorted.
    void Sort();
    // Takes the record out of the list without deleting it.
    void Remove(unsigned int index);
    int GetIndex(const CClassInfo* record) const;
    CClassInfo* GetClassInfo3(unsigned int index) const { return index < m_Count ? m_pRecords[index] : nullptr; }
    unsigned int GetNumUserDefinedClasses() const { return 0; }
    unsigned int GetTotalNumClasses() const { return m_Count + GetNumUserDefinedClasses(); }

    // ---- List view: the class names ----
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override { return m_Count; }

private:
    CClassInfo** m_pRecords = nullptr;
    unsigned int m_Count = 0;
};

// The one registry (function-static; destroyed at exit).
CClassInfoList* GetClassInfoList();

// Whether the text has the form of a class name (a letter or "_", then letters, digits, "_" and
// ":"), so that a message may show it as one; a damaged file's bytes do not.
bool IsClassNameText(const char* text);
