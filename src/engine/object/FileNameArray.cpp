// CFileNameArray: names, sizes and times from one enumeration.
#include "object/FileNameArray.h"

// The callback is bound to this array, so an enumeration reports to the EnumerateFilesCallback
// methods below.
CFileNameArray::CFileNameArray() : m_Callback(this) {}

CFileNameArray::~CFileNameArray()
{
    DestroyItems();
}

void CFileNameArray::DestroyItems()
{
    for (uint32_t i = m_Items.GetCount(); i-- > 0;)
        m_Items.DestroyByIndex(i);
}

int CFileNameArray::BuildList(CFileEnumInputs* request, unsigned int flags)
{
    // The old names go before the request is looked at: a null request leaves the array empty and
    // answers 0.
    DestroyItems();
    // New names arrive in enumeration order, so an earlier sort no longer holds.
    SetIsSorted(false);
    return request ? CFile::EnumerateFiles(&m_Callback, request, flags) : 0;
}

const char* CFileNameArray::GetString(unsigned int i)
{
    return i < m_Items.GetCount() ? m_Items[i]->m_Name.GetCharPtr() : nullptr;
}

CJString CFileNameArray::GetJString(unsigned int i)
{
    return i < m_Items.GetCount() ? m_Items[i]->m_Name : CJString();
}

int CFileNameArray::EnumerateFilesCallbackGetCount()
{
    return int(m_Items.GetCount());
}

void CFileNameArray::EnumerateFilesCallbackProcessFileCallBack(const char* name, CFileInfo* info)
{
    // Without file info the size and time are stored as 0, the same values the getters give beyond
    // the end.
    m_Items.Add(new CFileNameArrayItem(CJString(name), info ? info->m_Size : 0, info ? info->m_Time : 0));
}

bool CFileNameArray::EnumerateFilesCallbackIsFileNameInList(const char* name)
{
    const CJString wanted(name);
    for (const CFileNameArrayItem* item : m_Items)
        if (item->m_Name.CompareNoCase(wanted) == 0)
            return true;
    return false;
}
