// List properties of the front end's records: missing defaults and names never end the program.
#include "game/progress/FrontEndListProperties.h"

#include "runtime/VirtualArray.h"

namespace {

bool NamesNothing(const char* value)
{
    // A null pointer, an empty string and one made only of blanks, tabs or line ends all count as
    // naming nothing.
    for (const char* c = value; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

// The list's index for a stored name, NotFound when it holds none.
unsigned int IndexOfName(const CListPropertyABC* property, const CInstanceData* instance, const char* value)
{
    CVirtualArray* list = property->GetList(instance);
    // Passing NotFound as the fallback makes an unknown name an ordinary result that the callers
    // can test.
    return list ? list->Find(value, CVirtualArray::NotFound) : CVirtualArray::NotFound;
}

}  // namespace

unsigned int CStatsListProperty::DefaultIndex(const CInstanceData* instance) const
{
    const unsigned int index = GetIndexForDefaultValue(instance);
    // NotFound must not reach the field as an item index, so item 0 stands in for it.
    return index == NotFound ? 0 : index;
}

void CStatsListProperty::ResetToDefault(CInstanceData* instance) const
{
    *m_Field.Get(instance) = DefaultIndex(instance);
}

bool CStatsListProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    // Compares with the substituted default, so a field that was reset to 0 because its default
    // item is missing still counts as unchanged.
    return GetFieldValue(instance) == DefaultIndex(instance);
}

void CStatsListProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    // The base class gets only blank values and names known to be in the list; an unknown name is
    // caught here and becomes the default item.
    if (NamesNothing(value) || IndexOfName(this, instance, value) != NotFound) {
        CListProperty::SetValueFromAscii(instance, value, stream);
        return;
    }
    SetInternalValue(instance, DefaultIndex(instance));
}

void CDroppedWhenMissingListProperty::SetValueFromAscii(CInstanceData* instance, const char* value,
                                                        CObjectStream* stream) const
{
    // An empty name names no item either (every item of these lists has a name).
    if (NamesNothing(value) || IndexOfName(this, instance, value) == NotFound) {
        *m_Field.Get(instance) = NotFound;
        // NotFound is only a marker: the owning record must call DropMissingItems after reading,
        // or it stays as an entry.
        return;
    }
    CListProperty::SetValueFromAscii(instance, value, stream);
}

CListProperty* CDroppedWhenMissingListElement::Make() &&
{
    return new CDroppedWhenMissingListProperty(m_pKey, 0, sizeof(unsigned int), nullptr, m_pList, eEditable);
}

void DropMissingItems(unsigned int* items, unsigned int* count)
{
    // Compacts in place: kept never runs ahead of i, so no entry is overwritten before it is read.
    // The entries 4, NotFound, 7 become 4, 7 with a count of 2, and the buffer itself is not
    // shrunk.
    unsigned int kept = 0;
    for (unsigned int i = 0; i < *count; ++i)
        if (items[i] != CVirtualArray::NotFound)
            items[kept++] = items[i];
    *count = kept;
}

bool HoldsItem(const unsigned int* items, unsigned int count, unsigned int index)
{
    // With a count of 0 the array is never touched, so a record that has no buffer yet may pass
    // null.
    for (unsigned int i = 0; i < count; ++i)
        if (items[i] == index)
            return true;
    return false;
}
