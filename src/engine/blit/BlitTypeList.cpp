// CBlitTypeList: the named blit modes in a fixed order.

#include "blit/BlitTypeList.h"

#include "blit/Blit.h"
#include "runtime/JString.h"

// The order objects and files rely on for the standard modes (the list index is what a
// "Blit Type" property keeps in memory). Each mode file adds its modes from its own static
// initialiser; the order here, not the order of those initialisers, decides the places.
const char* const CBlitTypeList::s_StandardNames[] = {
    "Blend Amplify Light", "Blit As Shadow", "Blend Black Bias", "Blend Test Light", "Normal", "Transparent Mask",
};
const unsigned int CBlitTypeList::s_NumStandardNames = sizeof(s_StandardNames) / sizeof(s_StandardNames[0]);

// Owns the one list; a function-static object, built on first use and destroyed at exit.
struct CBlitTypeListHolder {
    CBlitTypeList m_List;
};

CBlitTypeList* CBlitTypeList::Instance()
{
    static CBlitTypeListHolder s_Holder;
    return &s_Holder.m_List;
}

namespace {
// The rank of a standard name, or s_NumStandardNames for any other name.
unsigned int StandardRank(const CJString& name)
{
    for (unsigned int i = 0; i < CBlitTypeList::s_NumStandardNames; ++i)
        if (name.CompareNoCase(CJString(CBlitTypeList::s_StandardNames[i])) == 0)
            return i;
    return CBlitTypeList::s_NumStandardNames;
}
}  // namespace

unsigned int CBlitTypeList::AddBlitType(const char* name, CBlitType* mode)
{
    if (!name || !mode)
        return NotFound;
    CJString jname(name);
    for (unsigned int i = 0; i < GetNumItems(); ++i) {
        const CJString* existing = NameAt(i);
        if (existing && existing->CompareNoCase(jname) == 0)
            return i;
    }
    unsigned int id = m_Modes.GetCount();
    m_Modes.Add(mode);
    unsigned int index = CTypedDynamicList<unsigned int>::Add(jname, id);

    // Move the new item back past every item that ranks after it, so the standard modes keep
    // their order and other modes follow them in the order they were added.
    unsigned int rank = StandardRank(jname);
    while (index > 0) {
        const CJString* before = NameAt(index - 1);
        if (!before || StandardRank(*before) <= rank)
            break;
        Swap(index - 1, index);
        --index;
    }
    return index;
}

CBlitType* CBlitTypeList::GetData(unsigned int i) const
{
    if (!NameAt(i))
        return nullptr;  // index out of range
    unsigned int id = CTypedDynamicList<unsigned int>::GetData(i);
    return id < m_Modes.GetCount() ? m_Modes[id] : nullptr;
}

unsigned int CBlitTypeList::Find(const CBlitType* mode) const
{
    for (unsigned int i = 0; NameAt(i); ++i)
        if (GetData(i) == mode)
            return i;
    return NotFound;
}
