// List properties of the player's records. "Stats.dat" comes from outside the game and
// outlives the data it names: a name the list no longer holds must never reject the file or end
// the program, and the code's default items may be missing from a data folder.
#pragma once

#include "object/ListProperty.h"

// A list field whose default item may be missing from its list (it then resets to item 0), and
// whose stored name, when the list lacks it, reads as the default item (or item 0).
class CStatsListProperty : public CListProperty {
public:
    using CListProperty::CListProperty;
    explicit CStatsListProperty(const CStatsListProperty* other) : CListProperty(other) {}

    CProperty* Clone() const override { return new CStatsListProperty(this); }
    void ResetToDefault(CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;

private:
    // The default item's index, or 0 when the list lacks it.
    unsigned int DefaultIndex(const CInstanceData* instance) const;
};

// An element of a list of earned or seen items: a stored name that the list does not hold (or an
// empty one) reads as CVirtualArray::NotFound, which the owning record drops after reading
// (never as item 0).
class CDroppedWhenMissingListProperty : public CListProperty {
public:
    using CListProperty::CListProperty;
    explicit CDroppedWhenMissingListProperty(const CDroppedWhenMissingListProperty* other) : CListProperty(other) {}

    CProperty* Clone() const override { return new CDroppedWhenMissingListProperty(this); }
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
};

// The element row of such a list, for d.PropertyArray.
class CDroppedWhenMissingListElement {
public:
    typedef unsigned int TValue;
    CDroppedWhenMissingListElement(const char* key, CVirtualArray* list) : m_pKey(key), m_pList(list) {}
    CListProperty* Make() &&;

private:
    const char* m_pKey;
    CVirtualArray* m_pList;
};

// Removes the NotFound entries of an index array (count updated, order kept).
void DropMissingItems(unsigned int* items, unsigned int* count);
// Whether the index array holds the index.
bool HoldsItem(const unsigned int* items, unsigned int count, unsigned int index);
