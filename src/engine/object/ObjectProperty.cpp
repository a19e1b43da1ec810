/*
 * Carries out property operations on an object that lies inside its owner by handing them to that
 * object. Most methods take the owner's instance data, find the nested object through
 * GetEmbeddedObject and call the matching CObject method, so deeper nesting is handled by
 * recursion. The property holds just a location and an optional class info; the values stay in the
 * instance. Text and binary reads also lengthen the shared LastPropertyFileOpened until the nested
 * read ends. ArrayAlloc works from the class info instead, since no object exists yet to ask.
 */
#include "object/ObjectProperty.h"

#include "object/ObjectStream.h"
#include "runtime/VirtualArray.h"

namespace {

// While a nested object reads itself, messages about the file name it as "file:Key".
class CNestedFileNameScope {
public:
    // The name is saved before the key is appended, so scopes nest: "a.txt" becomes
    // "a.txt:Display", then "a.txt:Display:Mode", and each destructor puts back the name its own
    // scope found, on early returns too.
    explicit CNestedFileNameScope(const CJString& key) : m_Saved(LastPropertyFileOpened)
    {
        LastPropertyFileOpened += ":";
        LastPropertyFileOpened += key;
    }
    ~CNestedFileNameScope() { LastPropertyFileOpened = m_Saved; }
    // A copy would restore the saved name a second time, at the end of its own life.
    CNestedFileNameScope(const CNestedFileNameScope&) = delete;
    CNestedFileNameScope& operator=(const CNestedFileNameScope&) = delete;

private:
    CJString m_Saved;
};

}  // namespace

// The unnamed CObject pointer is never read; it only makes the caller pass something that converts
// to CObject. Building m_Location from a number leaves its getter null, so lookups add the offset
// to the instance address.
CObjectProperty::CObjectProperty(const char* name, uint32_t offset, uint32_t size, CObject*, CClassInfo* classInfo,
                                 CEditableFlag editable)
    : CProperty(name, nullptr, offset, size, editable), m_Location(offset), m_pClassInfo(classInfo)
{
}

// With no class info, ArrayAlloc returns null for this property; the other operations are
// unaffected.
CObjectProperty::CObjectProperty(const char* name, uint32_t offset, uint32_t size, CObject* typed,
                                 CEditableFlag editable)
    : CObjectProperty(name, offset, size, typed, nullptr, editable)
{
}

CObjectProperty::CObjectProperty(const CObjectProperty* other)
    : CProperty(other), m_Location(other->m_Location), m_pClassInfo(other->m_pClassInfo)
{
}

void CObjectProperty::CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                                   const char* label) const
{
    CObject* object = GetEmbeddedObject(instance);
    CClassInfo* record = object->GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        if (property->GetEditableFlag() == 0)
            continue;
        CJString rowLabel(label);
        // With label "Display" and key "Width" the row reads "Display Width"; an empty label gives
        // "Width" without a leading blank.
        if (rowLabel.ContainsSomething())
            rowLabel += " ";
        rowLabel += property->GetNameJ();
        // The instance becomes the nested object, but top is passed on unchanged, so rows at every
        // depth refer to the same outer property.
        property->CreateEditor(editor, AsInstanceData(object), top, rowLabel.GetCharPtr());
    }
}

void CObjectProperty::DoneCreatingEditors(CObjectEditor* editor, CInstanceData* instance) const
{
    CObject* object = GetEmbeddedObject(instance);
    object->EditorDoneAttaching(editor);
    CClassInfo* record = object->GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        // The filter must match the one in CreateEditor, so that the properties notified are those
        // that were asked for editors.
        if (property->GetEditableFlag() != 0)
            property->DoneCreatingEditors(editor, AsInstanceData(object));
    }
}

void CObjectProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CObjectProperty* source = this;
    // The source may be described by another property that keeps its object at a different offset,
    // so its own location has to be used to read from.
    if (fromDescriptor && fromDescriptor != this)
        if (const CObjectProperty* typed = dynamic_cast<const CObjectProperty*>(fromDescriptor))
            source = typed;
    CObject* destination = GetEmbeddedObject(to);
    const CObject* original = source->GetEmbeddedObject(from);
    if (destination != original)
        destination->Copy(original);
}

bool CObjectProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CObjectProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CObjectProperty*>(bDescriptor);
        // A descriptor of another kind has no embedded object to compare, so the values count as
        // different.
        if (!other)
            return false;
    }
    return GetEmbeddedObject(a)->IsSame(other->GetEmbeddedObject(b));
}

void CObjectProperty::Init(CInstanceData*) const {}

void CObjectProperty::Free(CInstanceData*) const {}

void CObjectProperty::ResetToDefault(CInstanceData* instance) const { GetEmbeddedObject(instance)->ResetToDefault(); }

void CObjectProperty::PostReadCleanUp(CInstanceData* instance, bool referencesOff) const
{
    CObject* object = GetEmbeddedObject(instance);
    // The flag travels as the presence of an argument: a non-null holder around a null pointer
    // when references are off, plain null otherwise. Both locals live only until the call returns.
    if (referencesOff) {
        CClassThatCanNotBeConstructedOrDerivedFrom* empty = nullptr;
        CTypedCObjectPointer<CClassThatCanNotBeConstructedOrDerivedFrom> holder(&empty);
        object->PostReadCleanUp(&holder);
    } else {
        object->PostReadCleanUp(nullptr);
    }
}

void CObjectProperty::GetValueAsAscii(const CInstanceData*, CJString& out) const { out.Empty(); }

void CObjectProperty::SetValueFromAscii(CInstanceData* instance, const char*, CObjectStream* stream) const
{
    if (!stream)
        return;
    CObject* object = GetEmbeddedObject(instance);
    // The scope lasts to the end of the method, so the key is still part of the file name when
    // SetLoadHasFailed runs below.
    CNestedFileNameScope scope(GetNameJ());
    // A failure already recorded on the stream, perhaps by a deeper object, is kept rather than
    // replaced by this more general message.
    if (!object->ReadAscii(stream) && !stream->GetLoadHasFailed()) {
        // The owner's reader would otherwise take the rest of the nested block for its own keys.
        CJString message("Corrupt file reading ");
        message += object->GetClassInfo()->GetClassName();
        stream->SetLoadHasFailed(message);
    }
}

bool CObjectProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    return GetEmbeddedObject(instance)->GetAllPropertiesHaveDefaultValue();
}

void CObjectProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    const_cast<CObject*>(GetEmbeddedObject(instance))->WriteAscii(stream, true);
}

void CObjectProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const_cast<CObject*>(GetEmbeddedObject(instance))->WriteBin(stream);
}

bool CObjectProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    CNestedFileNameScope scope(GetNameJ());
    // Failure goes back to the caller as the return value; unlike the text reader, no message is
    // set here.
    return GetEmbeddedObject(instance)->ReadBin(stream);
}

void CObjectProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                           const CInstanceData* reference) const
{
    // A null reference must stay null: adding an offset of 16 to it, for example, would yield the
    // address 16, which no longer tests as null.
    const_cast<CObject*>(GetEmbeddedObject(instance))
        ->WriteDeltasToNetwork(stream, reference ? GetEmbeddedObject(reference) : nullptr);
}

void CObjectProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    GetEmbeddedObject(instance)->ReadDeltasFromNetwork(stream);
}

void CObjectProperty::PreloadNow(const CInstanceData* instance) const
{
    const_cast<CObject*>(GetEmbeddedObject(instance))->PreloadNow();
}

void CObjectProperty::SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const
{
    GetEmbeddedObject(instance)->SearchPropertyTree(callback);
}

CInstanceData* CObjectProperty::ArrayAlloc(unsigned long count, const char* file, unsigned int line) const
{
    // The count is checked before it is narrowed to 32 bits; where unsigned long is wider,
    // 0x100000001 would otherwise allocate a single element.
    if (!m_pClassInfo || count > 0xFFFFFFFFul || m_pClassInfo->GetInstanceSize() != GetElementSize())
        return nullptr;
    return AsInstanceData(m_pClassInfo->ArrayNew(uint32_t(count), file, line));
}

void CObjectProperty::ArrayDealloc(CInstanceData* array) const
{
    // Without class info ArrayAlloc never hands out an array, so there is nothing to release.
    if (array && m_pClassInfo)
        m_pClassInfo->ArrayDeleteAsCorrectType(AsObject(array));
}

void CObjectProperty::MoveProperty(CInstanceData* to, const CInstanceData* from) const
{
    CObject* destination = GetEmbeddedObject(to);
    const CObject* source = GetEmbeddedObject(from);
    if (destination != source)
        destination->Copy(source);
}
