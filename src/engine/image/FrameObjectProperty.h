// CFrameObjectProperty: a dynamic property that owns one object of a given class, attached to
// single frames by code: caches derived from a frame's pixels that are never stored.
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "object/Property.h"

// The value block holds one owned object pointer (null when empty), reached through GetValue,
// SetValue and DetachValue as with the polymorphic object property. Unlike that property it
// writes and reads nothing, and with copyWithOwner false a copied owner starts without the
// object instead of sharing a copy built for another object's pixels.
class CFrameObjectProperty : public CProperty {
public:
    CFrameObjectProperty(const char* name, CClassInfo* baseClass, bool copyWithOwner);
    explicit CFrameObjectProperty(const CFrameObjectProperty* other);

    CClassInfo* GetBaseClassInfo() const { return m_pBaseClass; }

    // The object stored on the owner, or null when it has none.
    CObject* GetValue(const CObject* owner) const;
    // Attaches the property when needed; the object it held is deleted and the new one stored
    // (null empties it). A new object not of the base class is deleted and null stored.
    void SetValue(CObject* owner, CObject* value) const;
    // The stored object, which the caller now owns; the property keeps a null value.
    CObject* DetachValue(CObject* owner) const;

    CProperty* Clone() const override { return new CFrameObjectProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return true; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    // The object's class name, or an empty text.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // Nothing is read: the objects are rebuilt by code, never stored.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;

private:
    static CObject** Slot(CInstanceData* instance);
    static CObject* const* Slot(const CInstanceData* instance);

    CClassInfo* m_pBaseClass;
    bool m_CopyWithOwner;
};
