// CFrameObjectProperty: an owned object kept in a dynamic property's value block.

#include "image/FrameObjectProperty.h"

CFrameObjectProperty::CFrameObjectProperty(const char* name, CClassInfo* baseClass, bool copyWithOwner)
    : CProperty(name, nullptr, 0, uint32_t(sizeof(CObject*)), eNotEditable), m_pBaseClass(baseClass),
      m_CopyWithOwner(copyWithOwner)
{
    // The value block is exactly one pointer at offset 0, which is what lets Slot turn the block's
    // address straight into the pointer's address.
    SetFieldLocation(0, uint32_t(sizeof(CObject*)));
    SetPropertyIsAMemberOfACObject(false);
    // Rebuilt by code from the frame; the objects have no file form.
    SetWriteToAscii(false);
    SetWriteToBinary(false);
}

CFrameObjectProperty::CFrameObjectProperty(const CFrameObjectProperty* other)
    : CProperty(other), m_pBaseClass(other->m_pBaseClass), m_CopyWithOwner(other->m_CopyWithOwner)
{
}

CObject** CFrameObjectProperty::Slot(CInstanceData* instance) { return reinterpret_cast<CObject**>(instance); }

CObject* const* CFrameObjectProperty::Slot(const CInstanceData* instance)
{
    return reinterpret_cast<CObject* const*>(instance);
}

CObject* CFrameObjectProperty::GetValue(const CObject* owner) const
{
    if (!owner)
        return nullptr;
    // A lookup only: reading never attaches the property, so an owner without it gives null just
    // as an empty slot does.
    const CInstanceData* value = owner->FindDynamicProperty(this);
    return value ? *Slot(value) : nullptr;
}

// Takes ownership of value on every path: when it cannot be stored it is deleted here, so the
// caller must not use or delete it afterwards.
void CFrameObjectProperty::SetValue(CObject* owner, CObject* value) const
{
    if (!owner) {
        delete value;
        return;
    }
    if (value && m_pBaseClass && !value->IsA(m_pBaseClass)) {
        delete value;
        value = nullptr;
    }
    CInstanceData* instance = owner->FindOrAddDynamicPropertyWithUninitializedValue(this);
    if (!instance) {
        delete value;
        return;
    }
    CObject** slot = Slot(instance);
    // Storing the object already held must stop here, or the delete below would leave the slot
    // pointing at freed memory.
    if (*slot == value)
        return;
    // The slot is switched before the old object dies, so a destructor that looks up this property
    // never finds the object being destroyed.
    CObject* old = *slot;
    *slot = value;
    delete old;
}

CObject* CFrameObjectProperty::DetachValue(CObject* owner) const
{
    if (!owner)
        return nullptr;
    CInstanceData* instance = owner->FindDynamicProperty(this);
    if (!instance)
        return nullptr;
    // The slot is nulled so that a later Free or SetValue does not delete the object the caller
    // now owns.
    CObject* value = *Slot(instance);
    *Slot(instance) = nullptr;
    return value;
}

void CFrameObjectProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty*) const
{
    // Without this, copying a block onto itself with m_CopyWithOwner false would delete its object
    // and leave null.
    if (to == from)
        return;
    CObject* copy = nullptr;
    const CObject* source = *Slot(from);
    if (m_CopyWithOwner && source)
        copy = source->CloneObject(GetMemoryTrackingFile(), GetMemoryTrackingLine());
    // The target's slot is read and its object deleted even when nothing is copied, so the block
    // must have been through Init before.
    CObject* old = *Slot(to);
    *Slot(to) = copy;
    delete old;
}

bool CFrameObjectProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty*) const
{
    // Derived data says nothing about its owner: two owners never differ by it.
    if (!m_CopyWithOwner)
        return true;
    const CObject* x = *Slot(a);
    const CObject* y = *Slot(b);
    // Two empty slots are the same; one empty and one filled differ.
    if (!x || !y)
        return x == y;
    return x->IsSame(y);
}

// Writes without reading, as a raw block holds garbage; on a filled block it would leak the
// object.
void CFrameObjectProperty::Init(CInstanceData* instance) const { *Slot(instance) = nullptr; }

void CFrameObjectProperty::Free(CInstanceData* instance) const
{
    CObject* old = *Slot(instance);
    *Slot(instance) = nullptr;
    delete old;
}

// Free leaves a valid null slot, so the block stays usable and a second Free does nothing.
void CFrameObjectProperty::ResetToDefault(CInstanceData* instance) const { Free(instance); }

void CFrameObjectProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const CObject* value = *Slot(instance);
    if (value)
        out = value->GetClassInfo()->GetClassName();
    else
        out.Empty();
}

void CFrameObjectProperty::SetValueFromAscii(CInstanceData*, const char*, CObjectStream*) const {}

void CFrameObjectProperty::WriteBin(const CInstanceData*, CObjectStream*) const {}

// Succeeds without consuming any bytes, matching WriteBin, which writes none.
bool CFrameObjectProperty::ReadBin(CInstanceData*, CObjectStream*) const { return true; }
