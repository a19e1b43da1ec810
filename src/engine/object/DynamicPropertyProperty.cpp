/*
 * Treats an object's pointer to its dynamic property manager as a property itself, so the attached
 * values are copied, compared, saved, loaded and sent along with the object. The slot is reached
 * through m_Field, and the work is then handed to the manager or, entry by entry, to the attached
 * descriptors. The text and binary readers drop the old manager, put an empty one in the slot and
 * attach entries through the owning object. Entries are stored by name and looked up in the
 * object's registry. Comparison and the default test treat an empty manager like a null slot.
 */
#include "object/DynamicPropertyProperty.h"

#include <new>

#include "object/DynamicPropertyManager.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/NetworkMessageStream.h"
#include "object/Object.h"
#include "object/ObjectStream.h"
#include "runtime/StringParse.h"

namespace {

// A manager without entries means the same as none: nothing is attached either way.
bool HasEntries(const CDynamicPropertyManager* manager) { return manager && manager->GetCount() > 0; }

// Entries that files carry: bookkeeping of the running program (the list of self-clearing
// pointers to the object) is attached as a dynamic property too, but never written.
uint32_t CountTextEntries(const CDynamicPropertyManager* manager, const CObjectStream* stream)
{
    uint32_t count = 0;
    for (uint32_t i = 0; manager && i < manager->GetCount(); ++i) {
        const CProperty* property = manager->GetPropertyInfo(i);
        // With a stream, the descriptor decides for that stream; without one, only its general
        // text flag can be asked.
        if (stream ? property->BelongsInTextOf(stream) : property->GetWriteToAscii())
            ++count;
    }
    return count;
}

uint32_t CountBinaryEntries(const CDynamicPropertyManager* manager, const CObjectStream* stream)
{
    uint32_t count = 0;
    for (uint32_t i = 0; manager && i < manager->GetCount(); ++i)
        if (manager->GetPropertyInfo(i)->BelongsInBinaryOf(stream))
            ++count;
    return count;
}

}  // namespace

CDynamicPropertyProperty::CDynamicPropertyProperty(const char* name, CDynamicPropertyManager* CObject::*field,
                                                   CEditableFlag editable)
    : CProperty(name, nullptr, 0, uint32_t(sizeof(CDynamicPropertyManager*)), editable), m_Field(field)
{
    // The base class is constructed before m_Field, so it is given offset 0 at first and the real
    // location is set once m_Field exists.
    SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(CDynamicPropertyManager*)));
}

CDynamicPropertyProperty::CDynamicPropertyProperty(const CDynamicPropertyProperty* other)
    : CProperty(other), m_Field(other->m_Field)
{
}

void CDynamicPropertyProperty::DeleteManager(CInstanceData* instance) const
{
    CDynamicPropertyManager*& slot = *m_Field.Get(instance);
    CDynamicPropertyManager* manager = slot;
    // The slot is emptied before the delete, so code reached while values are freed does not find
    // the dying manager through the object.
    slot = nullptr;
    delete manager;
}

void CDynamicPropertyProperty::CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                                            const char*) const
{
    const CDynamicPropertyManager* manager = GetManager(instance);
    if (!manager)
        return;
    for (uint32_t i = 0; i < manager->GetCount(); ++i) {
        const CProperty* property = manager->GetPropertyInfo(i);
        // The attached properties get their editors directly, under their own names; those with no
        // editable flag are left out.
        if (property->GetEditableFlag() != 0)
            property->CreateEditor(editor, manager->GetPropertyInstanceData(i), top, property->GetName());
    }
}

void CDynamicPropertyProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    // The source may keep its slot at another place, so its own descriptor is used to read it when
    // it is of this type; otherwise this descriptor serves for both sides.
    const CDynamicPropertyProperty* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CDynamicPropertyProperty* typed = dynamic_cast<const CDynamicPropertyProperty*>(fromDescriptor))
            source = typed;
    const CDynamicPropertyManager* other = source->GetManager(from);
    // Covers copying an instance to itself and two null slots. Without it, DeleteManager would
    // free the very manager that is to be copied.
    if (other == GetManager(to))
        return;
    DeleteManager(to);
    if (!other)
        return;
    // The new manager is in the slot before its values are copied, so a Copy that looks at the
    // object finds it.
    CDynamicPropertyManager* manager = new CDynamicPropertyManager;
    *m_Field.Get(to) = manager;
    manager->CopyFrom(AsObject(to), other);
}

bool CDynamicPropertyProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CDynamicPropertyProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CDynamicPropertyProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    const CDynamicPropertyManager* mine = GetManager(a);
    const CDynamicPropertyManager* theirs = other->GetManager(b);
    // If either side has no entries, the two are equal only when both have none. Past this point
    // both managers exist.
    if (!HasEntries(mine) || !HasEntries(theirs))
        return HasEntries(mine) == HasEntries(theirs);
    return mine->IsSame(theirs);
}

// Overwrites the slot without freeing anything, so it is meant for fresh memory; a slot in use
// needs Free or ResetToDefault.
void CDynamicPropertyProperty::Init(CInstanceData* instance) const { *m_Field.Get(instance) = nullptr; }

void CDynamicPropertyProperty::Free(CInstanceData* instance) const { DeleteManager(instance); }

void CDynamicPropertyProperty::ResetToDefault(CInstanceData* instance) const { DeleteManager(instance); }

void CDynamicPropertyProperty::PostReadCleanUp(CInstanceData* instance, bool referencesOff) const
{
    if (CDynamicPropertyManager* manager = GetManager(instance))
        manager->PostReadCleanUp(referencesOff);
}

void CDynamicPropertyProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const CDynamicPropertyManager* manager = GetManager(instance);
    // No entries gives empty text rather than "0".
    if (HasEntries(manager))
        out.Format("%d", int(manager->GetCount()));
    else
        out.Empty();
}

void CDynamicPropertyProperty::SetValueFromAscii(CInstanceData* instance, const char* value,
                                                 CObjectStream* stream) const
{
    // The old properties go even when the text announces none, so a count of 0 clears the object.
    DeleteManager(instance);
    // The count only tells whether a block follows.
    if (!value || Ratoi64(value) == 0 || !stream)
        return;
    CObject* object = AsObject(instance);
    *m_Field.Get(instance) = new CDynamicPropertyManager;
    CDynamicPropertyRegistry* registry = object->GetDynamicPropertyRegistry();

    CJString line;
    // The opening brace is consumed without being checked; the loop then runs to the closing brace
    // or the end of the input.
    stream->ReadLine(&line);  // "{"
    while (stream->ReadLine(&line)) {
        const uint32_t first = line.FindFirstNonWhiteSpace();
        if (first >= line.GetLen())
            continue;
        if (line.GetCharacter(first) == '}')
            break;
        CJString text = line.Mid(first);
        const int32_t equals = text.FindCharacter('=', 0, true);
        if (equals < 0)
            continue;
        // For a line such as "size=5" the key is "size" and the entry "5". Lines without "=" are
        // skipped.
        CJString key = text.Mid(0, uint32_t(equals));
        CJString entry = text.Mid(uint32_t(equals) + 1);
        if (key.IsUnicode())
            key.ConvertToASCII();
        // The descriptors take plain char text, so a Unicode value is passed on in its hex-encoded
        // form.
        if (entry.IsUnicode())
            entry = entry.EncodeUnicodeAsHex();
        const CProperty* property = registry ? registry->FindPropertyByName(key.GetCharPtr()) : nullptr;
        if (property) {
            // A name that occurs twice finds the value attached the first time and sets it again.
            // The stream is passed along so that a value can read further lines of its own.
            if (CInstanceData* attached = object->FindOrAddDynamicPropertyWithUninitializedValue(property))
                property->SetValueFromAscii(attached, entry.GetCharPtr(), stream);
        } else {
            // A name that is not registered is offered to the object instead of ending the load.
            object->ReadCustomPropertyAscii(key.GetCharPtr(), entry.GetCharPtr(), stream);
        }
        // Entries read before the failure stay attached.
        if (stream->GetLoadHasFailed())
            return;
    }
}

bool CDynamicPropertyProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const
{
    return CountTextEntries(GetManager(instance), nullptr) > 0;
}

bool CDynamicPropertyProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    return !HasEntries(GetManager(instance));
}

void CDynamicPropertyProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    const CDynamicPropertyManager* manager = GetManager(instance);
    // This count includes entries that the default test below may leave out: "3" can be followed
    // by two entries. The text reader only asks whether it is zero, so the two need not agree.
    const uint32_t written = CountTextEntries(manager, stream);
    const uint32_t count = manager ? manager->GetCount() : 0;
    CJString text;
    text.Format("%d", int(written));
    stream->WriteLine(text);
    if (written == 0)
        return;
    stream->WriteLine("{");
    stream->Indent();
    const bool skipDefaults = stream->GetAreReferencesEnabled();
    for (uint32_t i = 0; i < count; ++i) {
        const CProperty* property = manager->GetPropertyInfo(i);
        const CInstanceData* value = manager->GetPropertyInstanceData(i);
        if (!property->BelongsInTextOf(stream))
            continue;
        // Defaults are left out only while the stream has references enabled; otherwise every
        // entry that belongs in the text is written.
        if (skipDefaults && property->GetHasDefaultValue(value))
            continue;
        property->WriteAsciiNameEquals(value, stream);
        property->WriteAscii(value, stream);
    }
    stream->Exdent();
    stream->WriteLine("}");
}

void CDynamicPropertyProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const CDynamicPropertyManager* manager = GetManager(instance);
    const uint32_t count = manager ? manager->GetCount() : 0;
    // The count and the loop must use the same test, because ReadBin takes exactly this many
    // entries. Default values are therefore written here as well.
    stream->WriteU32(CountBinaryEntries(manager, stream));
    for (uint32_t i = 0; i < count; ++i) {
        const CProperty* property = manager->GetPropertyInfo(i);
        if (!property->BelongsInBinaryOf(stream))
            continue;
        *stream << property->GetName();
        property->WriteBin(manager->GetPropertyInstanceData(i), stream);
    }
}

bool CDynamicPropertyProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    DeleteManager(instance);
    uint32_t count;
    if (!stream->ReadU32(count))
        return false;
    // With no entries the slot stays null; no empty manager is created.
    if (count == 0)
        return true;
    // Every entry starts with a 32-bit name length.
    if (!stream->CanHold(count, sizeof(uint32_t)))
        return false;
    CObject* object = AsObject(instance);
    *m_Field.Get(instance) = new CDynamicPropertyManager;
    CDynamicPropertyRegistry* registry = object->GetDynamicPropertyRegistry();
    for (uint32_t i = 0; i < count; ++i) {
        char name[kMaxBinaryNameLength + 1];
        if (!stream->ReadCountedText(name, sizeof(name)))
            return false;
        const CProperty* property = registry ? registry->FindPropertyByName(name) : nullptr;
        // The record holds no size for a value, so one with an unknown name cannot be skipped and
        // the read has to end.
        if (!property)
            return false;
        CInstanceData* value = object->FindOrAddDynamicPropertyWithUninitializedValue(property);
        // On failure the entries attached so far remain on the object, including the one that was
        // being read.
        if (!value || !property->ReadBin(value, stream))
            return false;
    }
    return true;
}

void CDynamicPropertyProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                                    const CInstanceData* reference) const
{
    const CDynamicPropertyManager* manager = GetManager(instance);
    // The bit tells whether a manager exists, not whether it has entries: an empty manager sends 1
    // and then a count of 0.
    stream->WriteBits(manager ? 1u : 0u, 1);
    if (manager)
        manager->WriteDeltasToNetwork(stream, reference ? GetManager(reference) : nullptr);
}

void CDynamicPropertyProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    const bool hasManager = stream->ReadBits(1) != 0;
    // Must come before the bit is used, or a stream that has run out could delete the object's
    // properties.
    if (stream->GetFailed())
        return;
    if (!hasManager) {
        DeleteManager(instance);
        return;
    }
    CDynamicPropertyManager*& slot = *m_Field.Get(instance);
    if (slot) {
        // Deltas apply to the values already held, so an existing manager is updated in place
        // instead of being replaced.
        slot->ReadDeltasFromNetwork(AsObject(instance), stream);
        return;
    }
    // Read into a manager of its own first: a record cut short before any entry arrived leaves
    // the object without a manager, as it was.
    CDynamicPropertyManager* manager = new CDynamicPropertyManager;
    manager->ReadDeltasFromNetwork(AsObject(instance), stream);
    // Once at least one entry has arrived the manager is kept even though the stream failed.
    if (stream->GetFailed() && manager->GetCount() == 0)
        delete manager;
    else
        slot = manager;
}

void CDynamicPropertyProperty::PreloadNow(const CInstanceData* instance) const
{
    if (CDynamicPropertyManager* manager = GetManager(instance))
        manager->PreloadNow();
}

void CDynamicPropertyProperty::SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const
{
    if (CDynamicPropertyManager* manager = GetManager(instance))
        manager->SearchPropertyTree(callback);
}

CInstanceData* CDynamicPropertyProperty::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    // Rejects a count whose byte size would overflow: with 8-byte pointers the limit is the
    // largest size divided by 8. Without the test the product would wrap to a block that is too
    // small.
    if (count > ~std::size_t(0) / sizeof(CDynamicPropertyManager*))
        return nullptr;
    // The slots hold no valid pointers yet; each needs Init before it is read or freed.
    return static_cast<CInstanceData*>(::operator new(std::size_t(count) * sizeof(CDynamicPropertyManager*)));
}

void CDynamicPropertyProperty::ArrayDealloc(CInstanceData* array) const
{
    // Gives back the memory only. Managers still in the slots are not deleted, so each slot needs
    // Free beforehand.
    if (array)
        ::operator delete(static_cast<void*>(array));
}
