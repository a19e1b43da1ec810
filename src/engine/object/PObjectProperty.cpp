/*
 * Handles a property whose value is a pointer to an object that the property's instance owns. The
 * descriptor holds no value itself: m_Field finds the pointer inside whatever instance data a
 * method is given, so one descriptor serves many instances. Replacing a value normally deletes the
 * old object through DeleteObject, while the Detach methods hand it to the caller instead. In
 * text, binary and network form the class is settled first, then the object is created or reused,
 * and then it reads its own contents from the same stream. The default is kept as a class or as
 * text, and a fresh object is made from it each time.
 */
#include "object/PObjectProperty.h"

#include "object/ClassInfoList.h"
#include "runtime/Fatal.h"
#include "runtime/MemFile.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/VirtualArray.h"

namespace {

// Shared by all properties; while it is null, deletions are reported to nobody.
CObjectDeletedHandler s_pObjectDeletedHandler = nullptr;

// While a pointed object reads itself, messages about the file name it as "file:Key".
class CNestedFileNameScope {
public:
    // The old name is saved whole before the key is added, so nested scopes unwind correctly:
    // "a.txt" becomes "a.txt:Child", then "a.txt:Child:Inner", and each destructor takes one step
    // back.
    explicit CNestedFileNameScope(const CJString& key) : m_Saved(LastPropertyFileOpened)
    {
        LastPropertyFileOpened += ":";
        LastPropertyFileOpened += key;
    }
    ~CNestedFileNameScope() { LastPropertyFileOpened = m_Saved; }
    CNestedFileNameScope(const CNestedFileNameScope&) = delete;
    CNestedFileNameScope& operator=(const CNestedFileNameScope&) = delete;

private:
    CJString m_Saved;
};

// The slot handed to a pointed object after it was read: it accepts objects of the base class.
class CPObjectFieldSlot : public CGenericTypedCObjectPointer {
public:
    CPObjectFieldSlot(const CObjectPointerLocation& field, CInstanceData* instance, CClassInfo* baseClass)
        : m_Field(field), m_pInstance(instance), m_pBaseClass(baseClass)
    {
    }
    // An object of an unrelated class is stored as null. The object that was in the field is not
    // deleted here, so the caller has to deal with it.
    void SetValue(CObject* object) override
    {
        m_Field.Set(m_pInstance, (object && object->IsA(m_pBaseClass)) ? object : nullptr);
    }
    CObject* GetValue() const override { return m_Field.Get(m_pInstance); }
    CClassInfo* GetBaseClassInfo() const override { return m_pBaseClass; }

private:
    // Refers to the location inside the property, so the slot must not outlive that property.
    const CObjectPointerLocation& m_Field;
    CInstanceData* m_pInstance;
    CClassInfo* m_pBaseClass;
};

// Answers an empty string for a null record, so the messages below can always pass it to a %s.
const char* ClassNameOf(const CClassInfo* record) { return record ? record->GetClassName() : ""; }

}  // namespace

void TellObjectEditorSomethingWasDeleted(CObject* object)
{
    // DeleteObject calls this before it clears the field, so the handler still gets a live object.
    if (s_pObjectDeletedHandler)
        s_pObjectDeletedHandler(object);
}

// Hands back the previous handler so that the caller can put it back later.
CObjectDeletedHandler SetObjectEditorDeletedObjectHandler(CObjectDeletedHandler handler)
{
    CObjectDeletedHandler old = s_pObjectDeletedHandler;
    s_pObjectDeletedHandler = handler;
    return old;
}

// ---- Construction ----

CPObjectProperty::CPObjectProperty(const char* name, uint32_t offset, uint32_t size, CObject**, CClassInfo* baseClass,
                                   CEditableFlag editable, CClassInfo* defaultClass)
    : CProperty(name, nullptr, offset, size, editable), m_Field(offset), m_pBaseClass(baseClass),
      m_pDefaultClass(defaultClass)
{
}

// The default is not shared with the other property. An instance of it is created, written into
// this property's own text and deleted again, so each destructor frees its own buffer. A default
// given as a class therefore becomes text in the copy.
CPObjectProperty::CPObjectProperty(const CPObjectProperty* other)
    : CProperty(other), m_Field(other->m_Field), m_pBaseClass(other->m_pBaseClass), m_Setter(other->m_Setter)
{
    CObject* defaultObject = other->CreateInstanceOfDefaultValue();
    SetDefaultValue(defaultObject);
    delete defaultObject;
    m_ShowDelete = other->m_ShowDelete;
    m_AllowClassChange = other->m_AllowClassChange;
    m_InlineOption = other->m_InlineOption;
}

CPObjectProperty::~CPObjectProperty() { FreeDefaultText(); }

void CPObjectProperty::FreeDefaultText()
{
    delete m_pDefaultText;
    m_pDefaultText = nullptr;
}

// A default is either a class or text, so setting one drops the other.
void CPObjectProperty::SetDefaultValue(CClassInfo* defaultClass)
{
    m_pDefaultClass = defaultClass;
    FreeDefaultText();
}

// The object is only borrowed: its text is kept and the caller still owns it. Null leaves the
// property without a default.
void CPObjectProperty::SetDefaultValue(CObject* object)
{
    // Asked now, because afterwards only the text remains and there is no object left to ask.
    m_DefaultObjectInline = object && object->GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(nullptr);
    m_pDefaultClass = nullptr;
    FreeDefaultText();
    if (!object)
        return;
    CMemFileBuf* buffer = new CMemFileBuf();
    CObjectStream stream;
    stream.Open(buffer, FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    object->WriteAscii(&stream, true);
    // Completes the patcher while the buffer is still attached; the stream's destructor then finds
    // this already done.
    stream.Flush();
    // The stream took the buffer when it was opened, so it has to be detached before the stream is
    // destroyed at the end of this method.
    m_pDefaultText = static_cast<CMemFileBuf*>(stream.DetachFileBuf());
}

// Makes a new object on each call, which the caller owns. The answer is null when there is no
// default or the object could not be made.
CObject* CPObjectProperty::CreateInstanceOfDefaultValue() const
{
    if (m_pDefaultClass) {
        CObject* object = m_pDefaultClass->New(m_pAllocFile, m_AllocLine);
        if (object)
            object->ResetToDefault();
        return object;
    }
    if (m_pDefaultText && m_pDefaultText->GetLength() > 0) {
        // The same buffer serves every call and is left wherever the last write or read ended, so
        // it is rewound first.
        m_pDefaultText->SeekAbsolute(0);
        return CObject::NewAndLoad(m_pDefaultText, 0, nullptr, false, false, true, nullptr);
    }
    return nullptr;
}

// ---- Values ----

void CPObjectProperty::DeleteObject(CInstanceData* instance) const
{
    CObject* object = m_Field.Get(instance);
    if (!object)
        return;
    TellObjectEditorSomethingWasDeleted(object);
    // Cleared before the delete, so that code reached from the object's destructor does not find
    // the dying object through this field.
    m_Field.Set(instance, nullptr);
    delete object;
}

void CPObjectProperty::SetInternalValue(CInstanceData* instance, CObject* object) const
{
    // A setter replaces the whole assignment, including the handling of the old value. It needs
    // the owning object, so it is used only when the field is a member of one.
    if (m_Setter && m_Field.IsMemberOfObject()) {
        m_Setter.Call(AsObject(instance), object);
        return;
    }
    // Setting the pointer that is already there must not delete it, or the field would be left
    // pointing at a freed object.
    if (m_Field.Get(instance) != object)
        DeleteObject(instance);
    m_Field.Set(instance, object);
}

// The caller becomes the owner. Nothing is deleted, so the editor handler is not told.
CObject* CPObjectProperty::DetachInternalValue(CInstanceData* instance) const
{
    CObject* object = m_Field.Get(instance);
    m_Field.Set(instance, nullptr);
    return object;
}

bool CPObjectProperty::GetShouldInlineEditorForCurrentValue(const CInstanceData* instance) const
{
    switch (m_InlineOption) {
    case eInlineAlways: return true;
    case eInlineWhenObjectAsks: {
        CObject* object = instance ? m_Field.Get(instance) : nullptr;
        return object && object->GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(nullptr);
    }
    default: return false;
    }
}

void CPObjectProperty::DoneCreatingEditors(CObjectEditor* editor, CInstanceData* instance) const
{
    CObject* object = instance ? m_Field.Get(instance) : nullptr;
    // The object is checked separately, because eInlineAlways answers true even for a null value.
    if (!object || !GetShouldInlineEditorForCurrentValue(instance))
        return;
    object->EditorDoneAttaching(editor);
    CClassInfo* record = object->GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        // Only editable properties are told, and the object itself serves as the instance data for
        // its own properties.
        if (property->GetEditableFlag() != 0)
            property->DoneCreatingEditors(editor, AsInstanceData(object));
    }
}

CObject* CPObjectProperty::GetValue(const CObject* object) const
{
    // An object that does not carry this dynamic property gives null, the same answer as for a
    // stored null pointer.
    const CInstanceData* value = object ? object->FindDynamicProperty(this) : nullptr;
    return value ? m_Field.Get(value) : nullptr;
}

void CPObjectProperty::SetValue(CObject* object, CObject* value) const
{
    if (!object)
        return;
    if (CInstanceData* instance = object->FindOrAddDynamicPropertyWithUninitializedValue(this))
        SetInternalValue(instance, value);
}

// Only the pointer is taken out: the dynamic property stays on the object with a null value, and
// the caller owns what is returned.
CObject* CPObjectProperty::DetachValue(CObject* object) const
{
    CInstanceData* value = object ? object->FindDynamicProperty(this) : nullptr;
    if (!value)
        return nullptr;
    CObject* stored = m_Field.Get(value);
    m_Field.Set(value, nullptr);
    return stored;
}

// ---- CProperty ----

void CPObjectProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CPObjectProperty* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CPObjectProperty* typed = dynamic_cast<const CPObjectProperty*>(fromDescriptor))
            source = typed;
    // Read through the source's own descriptor, since the pointer may lie at another offset there
    // than in this property.
    CObject* sourceObject = source->m_Field.Get(from);
    CObject* target = m_Field.Get(to);
    // Covers two null values, and also an object copied onto itself, which must not be deleted
    // below.
    if (target == sourceObject)
        return;
    // With equal classes the contents are copied in place. The target keeps its address, so other
    // pointers to it remain valid.
    if (target && sourceObject && target->GetClassInfo() == sourceObject->GetClassInfo()) {
        target->Copy(sourceObject);
        return;
    }
    DeleteObject(to);
    // Cloned rather than shared, because each instance deletes its own object. A null source
    // leaves the field null after the delete above.
    if (sourceObject)
        m_Field.Set(to, sourceObject->CloneObject(m_pAllocFile, m_AllocLine));
}

bool CPObjectProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CPObjectProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        // A descriptor of another kind holds no object pointer to compare with, so the values
        // count as different.
        other = dynamic_cast<const CPObjectProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    const CObject* first = m_Field.Get(a);
    const CObject* second = other->m_Field.Get(b);
    // Two null values are the same; a null and an object are not.
    if (!first || !second)
        return first == second;
    return first->IsSame(second);
}

// Sets the pointer without looking at the old one, since fresh instance memory holds no valid
// value yet. It has to run before any method that may delete the current object.
void CPObjectProperty::Init(CInstanceData* instance) const { m_Field.Set(instance, nullptr); }

void CPObjectProperty::Free(CInstanceData* instance) const { DeleteObject(instance); }

void CPObjectProperty::ResetToDefault(CInstanceData* instance) const
{
    // Ownership of the new default passes to the field or to the setter. Without a default this
    // sets null.
    SetInternalValue(instance, CreateInstanceOfDefaultValue());
}

void CPObjectProperty::PostReadCleanUp(CInstanceData* instance, bool referencesOff) const
{
    CObject* object = m_Field.Get(instance);
    if (!object)
        return;
    if (referencesOff) {
        // With references off, the object gets a slot through which it can put another object, or
        // null, in its own place. The slot lives only for this call, so the object must not keep
        // it.
        CPObjectFieldSlot slot(m_Field, instance, m_pBaseClass);
        object->PostReadCleanUp(&slot);
    } else {
        object->PostReadCleanUp(nullptr);
    }
}

// Gives only the class name, or an empty text for null; the contents of the object are written by
// WriteAscii.
void CPObjectProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const CObject* object = m_Field.Get(instance);
    if (object)
        out = object->GetClassInfo()->GetClassName();
    else
        out.Empty();
}

void CPObjectProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    // A null key means that the value is a class name. The position is then never used, because
    // only inline reading seeks to it.
    SetValueFromAsciiWithName(instance, nullptr, value, stream, (unsigned long)-1);
}

// Without a stream there is nowhere to record the failure, so it is fatal. On outside data this
// does return, so callers must leave their read right after it.
void CPObjectProperty::ReportInvalidClass(CObjectStream* stream, const CJString& message) const
{
    if (stream)
        stream->FailOrFatal("Invalid class type", message);
    else
        FatalSystemMessage("Invalid class type", message.GetCharPtr());
}

// Reads one of two forms. When the key is this property's name, the value names the class and the
// object's contents follow in the stream. With any other key the line belongs to the object
// itself: for a property "Child", the key "child" selects a class, while "Speed" makes the object
// read from that very line.
void CPObjectProperty::SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                                 CObjectStream* stream, unsigned long linePosition) const
{
    const bool isInline = key && m_Name.CompareNoCase(key) != 0 &&
                          (m_LegacyName.IsEmpty() || m_LegacyName.CompareNoCase(key) != 0);
    const char* text = value ? value : "";

    if (!isInline) {
        // An empty value stands for null, the form in which WriteAscii writes it.
        if (text[0] == '\0') {
            DeleteObject(instance);
            return;
        }
        CObject* current = m_Field.Get(instance);
        // An object of the named class is kept and read again in place; only another class leads
        // to a new object.
        if (!current || CJString(current->GetClassInfo()->GetClassName()).CompareNoCase(text) != 0) {
            // Deleted before the lookup, so every failure below leaves the field null instead of
            // holding the old object.
            DeleteObject(instance);
            CClassInfo* record = GetClassInfoList()->Find(text, nullptr);
            CJString message;
            if (!record) {
                // Outside data ends here too, since GetClassLookupsNotFatal answers true for it.
                // The messages for an unknown class below are therefore used only without a stream
                // or with fatal lookups.
                if (stream && stream->GetClassLookupsNotFatal()) {
                    CJString failure("Tried to use an unknown class ");
                    failure += text;
                    stream->SetLoadHasFailed(LastPropertyFileOpened, failure);
                    return;
                }
                if (IsClassNameText(text))
                    message.Format("Tried to use an unknown class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"",
                                   text, GetName(), ClassNameOf(m_pBaseClass), LastPropertyFileOpened.GetCharPtr());
                else  // the bytes of a damaged file are not shown as a class name
                    message.Format(
                        "The value of a \"%s\" (%s) names no class: the file is damaged. Last file opened = "
                        "\"%s\"",
                        GetName(), ClassNameOf(m_pBaseClass), LastPropertyFileOpened.GetCharPtr());
                ReportInvalidClass(stream, message);
                return;
            }
            // The class name comes from the data, so it must be checked against the base class
            // before an object of it goes into the field.
            if (!record->IsA(m_pBaseClass)) {
                message.Format("Tried to use a %s for a %s when a %s is expected. Last file opened = \"%s\"",
                               record->GetClassName(), GetName(), ClassNameOf(m_pBaseClass),
                               LastPropertyFileOpened.GetCharPtr());
                ReportInvalidClass(stream, message);
                return;
            }
            if (record->IsAbstract()) {
                message.Format("Tried to use the abstract class \"%s\" for a \"%s\" (%s). Last file opened = \"%s\"", text,
                               GetName(), ClassNameOf(m_pBaseClass), LastPropertyFileOpened.GetCharPtr());
                ReportInvalidClass(stream, message);
                return;
            }
            CObject* created = record->New(m_pAllocFile, m_AllocLine);
            if (!created)
                return;
            m_Field.Set(instance, created);
        }
    } else if (!m_Field.Get(instance)) {
        // The inline form names no class, so a missing object is created from the base class. An
        // object that is already there is kept, whatever its class.
        CObject* created = m_pBaseClass ? m_pBaseClass->New(m_pAllocFile, m_AllocLine) : nullptr;
        if (!created)
            return;
        created->ResetToDefault();
        m_Field.Set(instance, created);
    }

    CObject* object = m_Field.Get(instance);
    // Done for new and reused objects alike. The read below does not reset anything itself, so
    // keys absent from the data would otherwise keep values from before.
    object->PreReadCleanUp();
    object->ResetToDefault();
    if (!stream)
        return;
    bool read;
    {
        // The block ends this scope before PostReadCleanUp, so only messages from the nested read,
        // including the one recorded here, carry the longer file name.
        CNestedFileNameScope scope(m_Name);
        if (isInline) {
            // The caller has already read this line, so the stream goes back to its start and the
            // object finds its own key there.
            stream->SeekAbsolute(int64_t(linePosition));
            read = object->ReadAsciiNoReset(stream, true);
        } else {
            read = object->ReadAsciiNoReset(stream, false);
        }
        // A failure recorded deeper down is kept, because SetLoadHasFailed would overwrite its
        // more exact message.
        if (!read && !stream->GetLoadHasFailed()) {
            // The owner's reader would otherwise take the rest of the nested block for its own keys.
            CJString message("Corrupt file reading ");
            message += object->GetClassInfo()->GetClassName();
            stream->SetLoadHasFailed(message);
        }
    }
    // The partly read object stays in the field, which still owns it, but gets no clean-up after
    // reading.
    if (stream->GetLoadHasFailed())
        return;
    PostReadCleanUp(instance, !stream->GetAreReferencesEnabled());
}

bool CPObjectProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const
{
    return m_WriteEvenWhenEmpty || m_Field.Get(instance) != nullptr;
}

bool CPObjectProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    // With a default set, the value is never compared with it and simply counts as changed.
    // Without one, null is the default.
    if (m_pDefaultClass || m_pDefaultText)
        return false;
    return m_Field.Get(instance) == nullptr;
}

void CPObjectProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    CObject* object = m_Field.Get(instance);
    if (!object) {
        stream->WriteLine("");
        return;
    }
    object->WriteAscii(stream, true);
}

void CPObjectProperty::WriteXMLDataBetweenTags(const CInstanceData* instance, CObjectStream* stream) const
{
    if (CObject* object = m_Field.Get(instance))
        object->WriteXML(stream);
}

// Writes the class name, a zero byte and then the object's own data. A lone zero byte stands for
// null, so a class name must not be empty.
void CPObjectProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    CObject* object = m_Field.Get(instance);
    if (!object) {
        stream->WriteU8(0);
        return;
    }
    const char* name = object->GetClassInfo()->GetClassName();
    stream->Write(name, std::strlen(name));
    stream->WriteU8(0);
    object->WriteBin(stream);
}

bool CPObjectProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    // The old object goes first, so the field is null whenever the read fails before a new object
    // is stored.
    DeleteObject(instance);
    CJString name;
    for (;;) {
        uint8_t byte;
        if (!stream->ReadU8(byte))
            return false;
        if (byte == 0)
            break;
        // Limits how much is read when the data holds no zero byte to end the name.
        if (name.GetLen() >= kMaxBinaryClassNameLength)
            return false;
        name += char(byte);
    }
    if (name.IsEmpty())
        return true;
    // An unknown class either ends the process or is recorded on the stream and gives null here.
    CObject* object = stream->NewObjectOfClass(name.GetCharPtr(), m_pAllocFile, m_AllocLine);
    if (!object)
        return false;
    if (!object->IsA(m_pBaseClass)) {
        // A stored object of an unrelated class must never sit in a field typed for the base.
        CJString message;
        message.Format("Tried to use a %s for a %s when a %s is expected. Last file opened = \"%s\"", name.GetCharPtr(),
                       GetName(), ClassNameOf(m_pBaseClass), LastPropertyFileOpened.GetCharPtr());
        // Deleted directly, as it was never in the field. This comes before the report, which may
        // not return.
        delete object;
        ReportInvalidClass(stream, message);
        return false;
    }
    // Stored before it reads its contents, so the field owns the object even when that read fails
    // part way.
    m_Field.Set(instance, object);
    CNestedFileNameScope scope(m_Name);
    return object->ReadBin(stream);
}

// Sends up to three flags before the changes: whether there is an object, whether its class equals
// the reference's, and if not, whether it is the base class. Null sends 0, an object of unchanged
// class 1 1, a new one of the base class 1 0 1, and one of another class 1 0 0 followed by its
// class index.
void CPObjectProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                            const CInstanceData* reference) const
{
    CObject* object = m_Field.Get(instance);
    stream->WriteRaw(object != nullptr);
    if (!object)
        return;
    const CObject* previous = reference ? m_Field.Get(reference) : nullptr;
    const bool same = previous && previous->GetClassInfo() == object->GetClassInfo();
    stream->WriteRaw(same);
    if (!same) {
        CClassInfo* record = object->GetClassInfo();
        const bool isBase = record == m_pBaseClass;
        stream->WriteRaw(isBase);
        if (!isBase) {
            CClassInfoList* classes = GetClassInfoList();
            stream->WriteTranslatableListIndexBits(uint32_t(classes->GetIndex(record)), classes);
        }
        // Changes against an object of another class would make no sense to the receiver, so
        // everything is written against nothing.
        previous = nullptr;
    }
    object->WriteDeltasToNetwork(stream, previous);
}

// Reads the flags in the order WriteDeltasToNetwork sends them, so both methods must change
// together. When a flag cannot be read, the field is left as it was.
void CPObjectProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    bool present = false;
    if (!stream->ReadRaw(&present))
        return;
    if (!present) {
        DeleteObject(instance);
        return;
    }
    bool same = false;
    if (!stream->ReadRaw(&same))
        return;
    if (!same) {
        bool isBase = false;
        if (!stream->ReadRaw(&isBase))
            return;
        CClassInfo* record = m_pBaseClass;
        if (!isBase) {
            CClassInfoList* classes = GetClassInfoList();
            const uint32_t index = stream->ReadAndTranslateListIndexBits(classes);
            // Checked before the index is used, since a failed read gives no usable class.
            if (stream->GetFailed())
                return;
            record = classes->GetClassInfo3(index);
        }
        // The index comes from the message, so the class must exist, fit the field and be one that
        // can be created.
        if (!record || !record->IsA(m_pBaseClass) || record->IsAbstract()) {
            stream->Fail("Improperly formatted data", "An object of a class that does not fit its field");
            return;
        }
        CObject* created = record->New(m_pAllocFile, m_AllocLine);
        if (!created) {
            stream->Fail("Improperly formatted data", "An object that could not be created");
            return;
        }
        // The sender wrote it against nothing: start from the class's defaults, with the
        // property arrays empty as the sender assumed.
        CPropertyArrayProperty::PrepareForDeltasAgainstNothing(created);
        // The old object is deleted only once its replacement exists; the failures above leave it
        // in place.
        DeleteObject(instance);
        m_Field.Set(instance, created);
    }
    CObject* object = m_Field.Get(instance);
    // The sender claimed an object of the same class as before, but this side has none to apply
    // the changes to.
    if (!object) {
        stream->Fail("Improperly formatted data", "Changes sent for an object that is not there");
        return;
    }
    object->ReadDeltasFromNetwork(stream);
}

bool CPObjectProperty::GetDoesPropertyContainASubPropertyNamed(const char* name) const
{
    if (!m_pBaseClass || !name || m_pBaseClass->GetPropertyCount() < 2)
        return false;
    return m_pBaseClass->GetProperty(1)->GetNameJ().CompareNoCase(name) == 0;
}

void CPObjectProperty::PreloadNow(const CInstanceData* instance) const
{
    if (CObject* object = m_Field.Get(instance))
        object->PreloadNow();
}

void CPObjectProperty::SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const
{
    // Carries the search on into the owned object; a null value ends this branch.
    if (CObject* object = m_Field.Get(instance))
        object->SearchPropertyTree(callback);
}
