// CBlitTypeList: the named blit modes, the choice list behind every "Blit Type" property.
// The standard modes always take the same places, whatever order their files register in.
#pragma once

#include "runtime/List.h"
#include "runtime/VirtualArray.h"

class CBlitType;

class CBlitTypeList : public CTypedDynamicList<unsigned int> {
public:
    // The one list, created on first use.
    static CBlitTypeList* Instance();

    // Adds a named mode. A name of the standard set ("Blend Amplify Light", "Blit As Shadow",
    // "Blend Black Bias", "Blend Test Light", "Normal", "Transparent Mask", in this order) goes
    // to its fixed place among the standard modes already added; any other name goes after
    // them, in the order added. Adding a name that is already listed changes nothing and
    // answers its index. Answers the item's index, or NotFound for a null mode or name.
    unsigned int AddBlitType(const char* name, CBlitType* mode);

    // The mode stored at an index; null for an index out of range.
    CBlitType* GetData(unsigned int i) const;
    // The first index holding the mode, or NotFound.
    using CTypedDynamicList<unsigned int>::Find;
    unsigned int Find(const CBlitType* mode) const;

    // The standard names in their fixed order.
    static const char* const s_StandardNames[];
    static const unsigned int s_NumStandardNames;

protected:
    // Only the one list exists in the program (tests make their own).
    CBlitTypeList() = default;

private:
    friend struct CBlitTypeListHolder;

    // The name of item i, or null past the end.
    const CJString* NameAt(unsigned int i) const { return CTypedDynamicList<unsigned int>::GetpJString(i); }

    // The item's data value is an index into this table, so mode pointers keep their full
    // width while the list stays a list of 32-bit values.
    CArrayPOD<CBlitType*> m_Modes;
};
