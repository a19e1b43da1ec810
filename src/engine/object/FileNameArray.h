// CFileNameArray: a plain list of the names an enumeration found, with their sizes and
// modification times (the zip files of the data folder are listed with one).
#pragma once

#include <cstdint>

#include "runtime/File.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/VirtualArray.h"

class CFileNameArrayItem {
public:
    CFileNameArrayItem(const CJString& name, uint32_t size, uint64_t time) : m_Name(name), m_Size(size), m_Time(time) {}

    CJString m_Name;
    uint32_t m_Size;
    uint64_t m_Time;  // file time (100 ns since 1601)
};

class CFileNameArray : public CSimpleVirtualArray {
public:
    CFileNameArray();
    ~CFileNameArray() override;

    // Replaces the names with those the request finds; answers their number.
    int BuildList(CFileEnumInputs* request, unsigned int flags);

    using CSimpleVirtualArray::Find;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override { return m_Items.GetCount(); }

    virtual unsigned int GetCount() { return m_Items.GetCount(); }
    // The enumeration callback's operations (a name already held, letter case ignored, is
    // reported once).
    virtual int EnumerateFilesCallbackGetCount();
    virtual void EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo* info);
    virtual bool EnumerateFilesCallbackIsFileNameInList(const char* name);

    CJString GetFileNameString(unsigned int i) { return GetJString(i); }
    // 0 beyond the end.
    uint32_t GetFileSize(unsigned int i) const { return i < m_Items.GetCount() ? m_Items[i]->m_Size : 0; }
    uint64_t GetFileTime(unsigned int i) const { return i < m_Items.GetCount() ? m_Items[i]->m_Time : 0; }

private:
    void DestroyItems();

    CArrayPOD<CFileNameArrayItem*> m_Items;
    CEnumerateFilesCallbackTemplate<CFileNameArray> m_Callback;
};
