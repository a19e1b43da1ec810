/*
 * Converts between the index a field holds and the item name that files store. Text goes through
 * ResolveName, which tries the list first and then the property's optional fallbacks; the result
 * is stored through the setter or straight into the field, while binary and network reads store
 * directly. Name lookups that can report a missing item run under a CLastFileLabelScope, because
 * they change the global LastPropertyFileOpened that messages quote as the source. A field may
 * hold NotFound, so an index is compared with the list's size before its item is fetched.
 */
#include "object/ListProperty.h"

#include <cstring>

#include "runtime/Hal.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectFileArray.h"
#include "object/ObjectStream.h"
#include "runtime/StringParse.h"
#include "runtime/VirtualArray.h"

const char* const CListPropertyABC::kBuiltInDefaultLabel = "the program's built-in default value";

namespace {

// Saves LastPropertyFileOpened, sets or extends it for one lookup, and restores it.
class CLastFileLabelScope {
public:
    CLastFileLabelScope() : m_Saved(LastPropertyFileOpened) {}
    ~CLastFileLabelScope() { LastPropertyFileOpened = m_Saved; }
    // Not copyable: a second destructor would restore the label again at some other moment.
    CLastFileLabelScope(const CLastFileLabelScope&) = delete;
    CLastFileLabelScope& operator=(const CLastFileLabelScope&) = delete;

private:
    CJString m_Saved;
};

bool IsAllWhiteSpaceText(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            return false;
    return true;
}

// Only writes to the debug output and records no load failure, so ReadBin can carry on after it.
void WarnMissingItem(const char* name)
{
    CJString message;
    message.Format("\"%s\" names no item of its list (read from \"%s\"); the field refers to no item", name,
                   LastPropertyFileOpened.GetCharPtr());
    HalOutputDebugString(message.GetCharPtr());
}

}  // namespace

CListPropertyABC::CListPropertyABC(const char* name, const CFieldLocation<unsigned int>& field, CEditableFlag editable,
                                   const char* defaultName, CPropertySetter<unsigned int> setter, bool rebuildDialog)
    : CProperty(name, nullptr, field.GetOffset(), uint32_t(sizeof(unsigned int)), editable), m_Field(field),
      m_pDefaultName(defaultName), m_RebuildDialog(rebuildDialog), m_Setter(setter)
{
}

// Clones are made through this constructor, so a setting added to the class must be copied here
// too or clones lose it. The default name, the filter and the automatic-value source are shared
// pointers that must outlive every clone.
CListPropertyABC::CListPropertyABC(const CListPropertyABC* other)
    : CProperty(other), m_Field(other->m_Field), m_pDefaultName(other->m_pDefaultName),
      m_RebuildDialog(other->m_RebuildDialog), m_AcceptIndexNumbers(other->m_AcceptIndexNumbers),
      m_FallBackToDefault(other->m_FallBackToDefault), m_ShowEditButtons(other->m_ShowEditButtons),
      m_ShowNewAssetButtons(other->m_ShowNewAssetButtons), m_Setter(other->m_Setter),
      m_WriteFileNamePartOnly(other->m_WriteFileNamePartOnly), m_pListFilter(other->m_pListFilter),
      m_AddMissingNames(other->m_AddMissingNames), m_pAutomaticValueSource(other->m_pAutomaticValueSource)
{
}

// The size and the typed pointer are not used; the pointer's type serves only to select this
// overload.
CListProperty::CListProperty(const char* name, uint32_t offset, uint32_t, unsigned int*, CVirtualArray* list,
                             CEditableFlag editable, const char* defaultName, bool rebuildDialog)
    : CListPropertyABC(name, CFieldLocation<unsigned int>(offset), editable, defaultName, nullptr, rebuildDialog),
      m_pList(list)
{
}

// ---- Values ----

void CListPropertyABC::SetInternalValue(CInstanceData* instance, unsigned int index) const
{
    // The setter needs a whole object, so a field outside one, such as a dynamic-property value,
    // is stored directly even when a setter exists.
    if (m_Setter && m_Field.IsMemberOfObject())
        m_Setter.Call(AsObject(instance), index);
    else
        *m_Field.Get(instance) = index;
}

unsigned int CListPropertyABC::ResolveName(const CInstanceData* instance, const char* text, CObjectStream* stream) const
{
    // Null and blank texts select the first item, without looking at the list.
    if (!text || IsAllWhiteSpaceText(text))
        return 0;
    CVirtualArray* list = GetList(instance);
    if (!list)
        return NotFound;
    // The label is extended and not restored here, so the caller must hold a CLastFileLabelScope.
    LastPropertyFileOpened += ":";
    LastPropertyFileOpened += m_Name;

    unsigned int index = list->Find(text, NotFound);
    if (index != NotFound)
        return index;
    // Adding comes before the other fallbacks: with this flag on, a text like "3" that names no
    // item becomes a new item, not index 3.
    if (m_AddMissingNames)
        return list->Add(text);
    if (m_AcceptIndexNumbers) {
        // With 5 items, "4" selects index 4 and "5" is refused. A result of 0 counts only for the
        // exact text "0", so a text that merely converts to 0 does not select the first item.
        const int64_t number = Ratoi64(text);
        if ((number != 0 || std::strcmp(text, "0") == 0) && number >= 0 && number < int64_t(list->GetNumItems()))
            return unsigned(number);
    }
    if (m_FallBackToDefault) {
        if (!m_pDefaultName)
            return 0;
        return list->FindNoFail(m_pDefaultName, NotFound);
    }
    // A stream that tolerates failed lookups gets the failure recorded under the extended label,
    // and the field becomes NotFound.
    if (stream && stream->GetClassLookupsNotFatal()) {
        CJString message("Fatal not found when looking for ");
        message += text;
        stream->SetLoadHasFailed(LastPropertyFileOpened, message);
        return NotFound;
    }
    return list->FindNoFail(text, NotFound);
}

void CListPropertyABC::SetInternalValue(CInstanceData* instance, const char* text, CObjectStream* stream) const
{
    unsigned int index;
    {
        // The scope closes before the index is stored, so a setter runs with the caller's label
        // back in place.
        CLastFileLabelScope scope;
        index = ResolveName(instance, text, stream);
    }
    SetInternalValue(instance, index);
}

void CListPropertyABC::SetAutomaticValue(CInstanceData* instance) const
{
    if (!m_pAutomaticValueSource || !m_Field.IsMemberOfObject())
        return;
    // Finds the owning object in the source list, then looks for an item of the same name in this
    // field's list. If either step fails the field keeps its value; on success the index is stored
    // without the setter.
    const unsigned int owner = m_pAutomaticValueSource->GetObjectIndexForPObject(AsObject(instance));
    if (owner == NotFound || owner >= m_pAutomaticValueSource->GetNumItems())
        return;
    CVirtualArray* list = GetList(instance);
    if (!list)
        return;
    const unsigned int index = list->Find(m_pAutomaticValueSource->GetJString(owner), NotFound);
    if (index != NotFound)
        *m_Field.Get(instance) = index;
}

unsigned int CListPropertyABC::GetIndexForDefaultValue(const CInstanceData* instance) const
{
    if (!m_pDefaultName)
        return 0;
    CVirtualArray* list = GetList(instance);
    return list ? list->Find(m_pDefaultName, NotFound) : NotFound;
}

unsigned int CListPropertyABC::GetValue(const CObject* object) const
{
    // A dynamic value has its own storage, and m_Field's offset applies to that storage, not to
    // the object.
    if (const CInstanceData* value = object ? object->FindDynamicProperty(this) : nullptr)
        return *m_Field.Get(value);
    if (!m_pDefaultName)
        return 0;
    CVirtualArray* list = GetList(object ? AsInstanceData(object) : nullptr);
    return list ? list->Find(m_pDefaultName, NotFound) : NotFound;
}

// ---- CProperty ----

void CListPropertyABC::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    // The source may keep its field at another offset, so its own descriptor reads it. The index
    // is copied as a number, so both fields must index the same list.
    const CListPropertyABC* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CListPropertyABC* typed = dynamic_cast<const CListPropertyABC*>(fromDescriptor))
            source = typed;
    SetInternalValue(to, source->GetFieldValue(from));
}

bool CListPropertyABC::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CListPropertyABC* other = this;
    // Indexes are compared, not names; a descriptor of another kind counts as different.
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CListPropertyABC*>(bDescriptor);
        if (!other)
            return false;
    }
    return GetFieldValue(a) == other->GetFieldValue(b);
}

void CListPropertyABC::ResetToDefault(CInstanceData* instance) const
{
    // Without a default name the field is zeroed directly and the setter is not called; with one,
    // the name takes the ordinary text route, setter included.
    if (!m_pDefaultName) {
        *m_Field.Get(instance) = 0;
        return;
    }
    CLastFileLabelScope scope;
    // ResolveName adds the property name to this, so a message reads "the program's built-in
    // default value:Art" for a property named Art.
    LastPropertyFileOpened = kBuiltInDefaultLabel;
    SetInternalValue(instance, m_pDefaultName, nullptr);
}

void CListPropertyABC::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    out.Empty();
    CVirtualArray* list = GetList(instance);
    const unsigned int index = GetFieldValue(instance);
    if (!list || index >= list->GetNumItems())
        return;
    out = list->GetJString(index);
    if (m_WriteFileNamePartOnly) {
        // Finds the last separator of either kind: "art/tiles/brick.png" gives cut 9, and the text
        // from 10 on is "brick.png".
        int32_t cut = -1;
        for (uint32_t i = 0; i < out.GetLen(); ++i)
            if (out.GetCharacter(i) == '/' || out.GetCharacter(i) == '\\')
                cut = int32_t(i);
        if (cut >= 0)
            out = out.Mid(uint32_t(cut) + 1);
    }
}

void CListPropertyABC::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    SetInternalValue(instance, value, stream);
    // Applies only when reading from a stream, so a first item chosen without one is kept.
    if (stream && m_pAutomaticValueSource && GetFieldValue(instance) == 0)
        SetAutomaticValue(instance);
}

bool CListPropertyABC::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const
{
    // When the default item is missing and the field is NotFound too, the two are equal and the
    // value counts as default.
    if (GetFieldValue(instance) != GetIndexForDefaultValue(instance))
        return true;
    return m_WriteEvenWhenEmpty;
}

bool CListPropertyABC::GetHasDefaultValue(const CInstanceData* instance) const
{
    if (!m_pDefaultName)
        return GetFieldValue(instance) == 0;
    CVirtualArray* list = GetList(instance);
    if (!list)
        return false;
    CLastFileLabelScope scope;
    LastPropertyFileOpened = kBuiltInDefaultLabel;
    // Unlike GetIndexForDefaultValue, this uses the lookup that reports a missing default, hence
    // the label above.
    return GetFieldValue(instance) == list->FindNoFail(m_pDefaultName, NotFound);
}

void CListPropertyABC::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    CVirtualArray* list = GetList(instance);
    const unsigned int index = GetFieldValue(instance);
    if (list && index < list->GetNumItems())
        *stream << list->GetJString(index);
    else
        *stream << CJString();
}

bool CListPropertyABC::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    // One extra byte for the terminator.
    char name[kMaxBinaryNameLength + 1];
    if (!stream->ReadCountedText(name, sizeof(name)))
        return false;
    CVirtualArray* list = GetList(instance);
    CLastFileLabelScope scope;
    LastPropertyFileOpened += ":";
    LastPropertyFileOpened += m_Name;
    // Number texts and the fallback to the default do not apply to binary names: an unknown name
    // is added if allowed, else the field becomes NotFound with a warning and reading continues.
    unsigned int index = list ? list->Find(name, NotFound) : NotFound;
    if (index == NotFound && list && m_AddMissingNames)
        index = list->Add(name);
    if (index == NotFound && name[0])
        WarnMissingItem(name);
    *m_Field.Get(instance) = index;
    return true;
}

void CListPropertyABC::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                            const CInstanceData*) const
{
    // The reference instance is ignored; the current index is written whatever the other side last
    // had.
    stream->WriteTranslatableListIndexBits(GetFieldValue(instance), GetList(instance));
}

// Bypasses the setter. A failed read stores 0, so the stream's failure state is what tells it from
// the first item.
void CListPropertyABC::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    *m_Field.Get(instance) = stream->ReadAndTranslateListIndexBits(GetList(instance));
}

void CListPropertyABC::PreloadNow(const CInstanceData* instance) const
{
    CVirtualArray* list = GetList(instance);
    const unsigned int index = GetFieldValue(instance);
    // Skips NotFound and indexes left over from a longer list.
    if (list && index < list->GetNumItems())
        list->PreloadItemNow(index);
}

void CListPropertyABC::SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const
{
    callback->ProcessListIndexProperty(GetFieldValue(instance), this, instance);
}
