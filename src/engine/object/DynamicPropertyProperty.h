// CDynamicPropertyProperty: the root property "Dynamic Properties" of every object, through
// which the dynamic properties attached to an object are stored with its other fields.
#pragma once

#include "Property.h"

class CDynamicPropertyManager;

class CDynamicPropertyProperty : public CProperty {
public:
    CDynamicPropertyProperty(const char* name, CDynamicPropertyManager* CObject::*field, CEditableFlag editable);
    explicit CDynamicPropertyProperty(const CDynamicPropertyProperty* other);

    CDynamicPropertyManager* GetManager(const CInstanceData* instance) const { return *m_Field.Get(instance); }

    CProperty* Clone() const override { return new CDynamicPropertyProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // The entry count, then a braced block of "key=value" entries.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // A 32-bit entry count, then each entry by name with its value.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // A plain block of count manager pointers (not initialised), and its release.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

private:
    CFieldLocation<CDynamicPropertyManager*> m_Field;
};
