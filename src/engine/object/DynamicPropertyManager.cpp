// The dynamic properties of single objects: the manager, the object's attach and detach
// operations and the descriptor's side of them.
#include "object/DynamicPropertyManager.h"

#include "object/ClassInfo.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/NetworkMessageStream.h"
#include "object/Object.h"

// ---- CDynamicPropertyManager ----

CDynamicPropertyManager::~CDynamicPropertyManager() { RemoveAll(); }

// Allocation and Init belong together: the block is never handed out before the descriptor has
// initialised it. FreeValue undoes the two steps in reverse order.
CInstanceData* CDynamicPropertyManager::NewValue(const CProperty* property)
{
    CInstanceData* value = property->AllocInstance(property->GetMemoryTrackingFile(), property->GetMemoryTrackingLine());
    if (value)
        property->Init(value);
    return value;
}

void CDynamicPropertyManager::FreeValue(const CProperty* property, CInstanceData* value)
{
    if (!value)
        return;
    // Free lets go of what the value holds, and only then can the block itself be given back.
    property->Free(value);
    property->DeallocInstance(value);
}

CInstanceData* CDynamicPropertyManager::FindProperty(const CProperty* property) const
{
    const int index = FindPropertyIndex(property);
    return index < 0 ? nullptr : m_Entries[uint32_t(index)].m_pValue;
}

// Descriptors are compared by address, so two descriptors of the same name are different
// properties here.
int CDynamicPropertyManager::FindPropertyIndex(const CProperty* property) const
{
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        if (m_Entries[i].m_pProperty == property)
            return int(i);
    return -1;
}

CInstanceData* CDynamicPropertyManager::AddWithUninitializedValue(const CProperty* property)
{
    // Null means a null descriptor, one already attached, or a failed allocation. A caller that
    // wants the existing value uses FindOrAddWithUninitializedValue. The check keeps each
    // descriptor to one entry in this path.
    if (!property || FindPropertyIndex(property) >= 0)
        return nullptr;
    CInstanceData* value = NewValue(property);
    if (!value)
        return nullptr;
    m_Entries.Add(CDynamicProperty{property, value});
    return value;
}

CInstanceData* CDynamicPropertyManager::FindOrAddWithUninitializedValue(const CProperty* property)
{
    if (CInstanceData* value = FindProperty(property))
        return value;
    return AddWithUninitializedValue(property);
}

bool CDynamicPropertyManager::RemoveProperty(uint32_t index)
{
    if (index >= m_Entries.GetCount())
        return false;
    // Taken as a copy, since the list's slot no longer holds this entry once it is removed.
    const CDynamicProperty entry = m_Entries[index];
    // The entry leaves the list first, so a value whose Free looks at the object sees it gone.
    m_Entries.RemoveByIndex(index);
    FreeValue(entry.m_pProperty, entry.m_pValue);
    return true;
}

bool CDynamicPropertyManager::RemoveProperty(const CProperty* property)
{
    const int index = FindPropertyIndex(property);
    return index >= 0 && RemoveProperty(uint32_t(index));
}

void CDynamicPropertyManager::RemoveAll()
{
    // The count is read again on every pass, so the loop still ends correctly if freeing one value
    // detaches others. Going from the end also avoids moving the remaining entries.
    while (m_Entries.GetCount() > 0)
        RemoveProperty(m_Entries.GetCount() - 1);
}

void CDynamicPropertyManager::CopyFrom(CObject*, const CDynamicPropertyManager* other)
{
    // Copying from itself must stop here, as RemoveAll would destroy the source before it is read.
    if (other == this)
        return;
    RemoveAll();
    if (!other)
        return;
    for (uint32_t i = 0; i < other->m_Entries.GetCount(); ++i) {
        const CDynamicProperty& source = other->m_Entries[i];
        // An entry whose value cannot be allocated is left out, and the copy goes on with the next
        // one.
        CInstanceData* value = AddWithUninitializedValue(source.m_pProperty);
        if (value)
            source.m_pProperty->Copy(value, source.m_pValue, source.m_pProperty);
    }
}

bool CDynamicPropertyManager::IsSame(const CDynamicPropertyManager* other) const
{
    if (!other)
        return false;
    if (other->m_Entries.GetCount() != m_Entries.GetCount())
        return false;
    // Order counts: the same two properties attached as A, B on one object and B, A on the other
    // compare as different.
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i) {
        const CDynamicProperty& mine = m_Entries[i];
        const CDynamicProperty& theirs = other->m_Entries[i];
        if (mine.m_pProperty != theirs.m_pProperty)
            return false;
        if (!mine.m_pProperty->IsSame(mine.m_pValue, theirs.m_pValue, theirs.m_pProperty))
            return false;
    }
    return true;
}

void CDynamicPropertyManager::PostReadCleanUp(bool referencesOff)
{
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        m_Entries[i].m_pProperty->PostReadCleanUp(m_Entries[i].m_pValue, referencesOff);
}

void CDynamicPropertyManager::PreloadNow()
{
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        m_Entries[i].m_pProperty->PreloadNow(m_Entries[i].m_pValue);
}

void CDynamicPropertyManager::SearchPropertyTree(CPropertyTreeSearchCallBack* callback)
{
    for (uint32_t i = 0; i < m_Entries.GetCount(); ++i)
        m_Entries[i].m_pProperty->SearchPropertyTree(m_Entries[i].m_pValue, callback);
}

// ---- Deltas ----

void CDynamicPropertyManager::WriteDeltasToNetwork(CNetworkMessageStream* stream,
                                                   const CDynamicPropertyManager* reference) const
{
    // The record is the count, then for each entry one bit for "unchanged". A changed entry adds a
    // bit telling whether the descriptor is the same as the reference's, the name if it is not,
    // and then the value. ReadDeltasFromNetwork must take these in exactly this order.
    const uint32_t count = m_Entries.GetCount();
    stream->WriteRaw(count);
    for (uint32_t i = 0; i < count; ++i) {
        const CDynamicProperty& entry = m_Entries[i];
        // Matching by index means a removal shifts what follows. If the reference holds A, B, C
        // and A was detached, B is compared with A and C with B, so both are sent by name, and the
        // count of 2 makes the receiver drop its third entry.
        const CDynamicProperty* previous =
            (reference && i < reference->m_Entries.GetCount()) ? &reference->m_Entries[i] : nullptr;
        const bool sameProperty = previous && previous->m_pProperty == entry.m_pProperty;
        const bool unchanged =
            sameProperty && entry.m_pProperty->IsSame(entry.m_pValue, previous->m_pValue, previous->m_pProperty);
        stream->WriteBits(unchanged ? 1u : 0u, 1);
        if (unchanged)
            continue;
        stream->WriteBits(sameProperty ? 1u : 0u, 1);
        if (!sameProperty)
            stream->WriteString(entry.m_pProperty->GetName());
        // The old value can serve as a base only if it belongs to the same descriptor; otherwise
        // null is passed, as there is nothing to take a difference from.
        entry.m_pProperty->WriteDeltasToNetwork(entry.m_pValue, stream, sameProperty ? previous->m_pValue : nullptr);
    }
}

void CDynamicPropertyManager::ReadDeltasFromNetwork(CObject* object, const CNetworkMessageStream* stream)
{
    uint32_t count = 0;
    if (!stream->ReadRaw(&count))
        return;
    // Without an owner there is no registry, and then any entry sent by name fails the stream.
    CDynamicPropertyRegistry* registry = object ? object->GetDynamicPropertyRegistry() : nullptr;
    // Every entry takes at least one bit, so a count beyond the data ends at the first failed read.
    for (uint32_t i = 0; i < count && !stream->GetFailed(); ++i) {
        if (stream->ReadBits(1) != 0)
            continue;  // unchanged
        const bool sameProperty = stream->ReadBits(1) != 0;
        // Checked before the bit is acted on, because a failed read says nothing about which form
        // the entry has.
        if (stream->GetFailed())
            return;
        if (sameProperty) {
            if (i >= m_Entries.GetCount()) {
                // The sender's reference holds an entry this side does not: the rest of the
                // record cannot be decoded.
                stream->Fail("Dynamic Properties", "A changed dynamic property has no entry to change.");
                return;
            }
            // Same descriptor: the delta is applied directly to the value already attached, which
            // therefore has to match the one the sender used as reference.
            m_Entries[i].m_pProperty->ReadDeltasFromNetwork(m_Entries[i].m_pValue, stream);
            continue;
        }
        const char* name = stream->ReadStringInline();
        if (stream->GetFailed())
            return;
        const CProperty* property = registry ? registry->FindPropertyByName(name) : nullptr;
        if (!property) {
            CJString text;
            text.Format("The dynamic property \"%s\" is not registered for the class %s.", name,
                        object ? object->GetClassInfo()->GetClassName() : "(none)");
            stream->Fail("Dynamic Properties", text.GetCharPtr());
            return;
        }
        // Until it is put into m_Entries this value belongs to this function alone, so the failure
        // path below has to free it.
        CInstanceData* value = NewValue(property);
        if (!value) {
            stream->Fail("Dynamic Properties", "Out of memory.");
            return;
        }
        // The value is read before it takes the entry's place: a value cut short is dropped,
        // and the entry keeps what it had.
        property->ReadDeltasFromNetwork(value, stream);
        if (stream->GetFailed()) {
            FreeValue(property, value);
            return;
        }
        // An entry within the current count is replaced and its old value freed with its old
        // descriptor; beyond the count the new one is appended.
        if (i < m_Entries.GetCount()) {
            FreeValue(m_Entries[i].m_pProperty, m_Entries[i].m_pValue);
            m_Entries[i] = CDynamicProperty{property, value};
        } else {
            m_Entries.Add(CDynamicProperty{property, value});
        }
    }
    // Entries the sender no longer has were detached there: detach them here too, or they
    // would stay attached on this side for good.
    if (!stream->GetFailed())
        while (m_Entries.GetCount() > count)
            RemoveProperty(m_Entries.GetCount() - 1);
}

// ---- The object's operations ----

CInstanceData* CObject::AddWithUninitializedValue(const CProperty* property)
{
    if (!property)
        return nullptr;
    // The manager is created on the first attach, so objects without dynamic properties carry only
    // a null pointer. The null check above comes first so that a call without a descriptor creates
    // no manager.
    if (!m_pDynamicPropertyManager)
        m_pDynamicPropertyManager = new CDynamicPropertyManager;
    return m_pDynamicPropertyManager->AddWithUninitializedValue(property);
}

CInstanceData* CObject::AddWithDefaultValue(const CProperty* property)
{
    CInstanceData* value = AddWithUninitializedValue(property);
    // The value is null when the property was attached already, so an existing value is not reset
    // to its default.
    if (value)
        property->ResetToDefault(value);
    return value;
}

CInstanceData* CObject::FindOrAddDynamicPropertyWithUninitializedValue(const CProperty* property)
{
    if (!property)
        return nullptr;
    if (!m_pDynamicPropertyManager)
        m_pDynamicPropertyManager = new CDynamicPropertyManager;
    // A value found here is returned as it stands, so the caller cannot tell from the result
    // whether it is new.
    return m_pDynamicPropertyManager->FindOrAddWithUninitializedValue(property);
}

CInstanceData* CObject::FindDynamicProperty(const CProperty* property) const
{
    return m_pDynamicPropertyManager ? m_pDynamicPropertyManager->FindProperty(property) : nullptr;
}

bool CObject::HasA(const CProperty* property) const { return FindDynamicProperty(property) != nullptr; }

bool CObject::Remove(const CProperty* property)
{
    // The manager stays on the object even when its last entry goes, so a manager with a count of
    // 0 is a normal state.
    return m_pDynamicPropertyManager && m_pDynamicPropertyManager->RemoveProperty(property);
}

void CObject::RemoveAllDynamicProperties()
{
    CDynamicPropertyManager* manager = m_pDynamicPropertyManager;
    // The pointer is cleared before the delete, so a value whose Free looks at the object finds no
    // manager rather than one being destroyed.
    m_pDynamicPropertyManager = nullptr;
    delete manager;
}

// ---- The descriptor's side ----

CInstanceData* CProperty::AddUninitializedValueTo(CObject* object) const
{
    // These functions put the descriptor first and pass the work to the object; a null object
    // gives null or false.
    return object ? object->AddWithUninitializedValue(this) : nullptr;
}

CInstanceData* CProperty::AddDefaultValueTo(CObject* object) const
{
    return object ? object->AddWithDefaultValue(this) : nullptr;
}

bool CProperty::RemoveFrom(CObject* object) const { return object && object->Remove(this); }

bool CProperty::IsOn(const CObject* object) const { return object && object->HasA(this); }

void CProperty::RegisterForUseOn(CClassInfo* classInfo, uint32_t options)
{
    if (classInfo)
        classInfo->RegisterDynamicProperty(this, options);
}
