// CDynamicPropertyProperty: the root property "Dynamic Properties" of every object, through
// which the dynamic properties attached to an object are stored with its other fields.
#pragma once

#include "object/Property.h"
#include "object/PropertyRow.h"

class CDynamicPropertyManager;

class CDynamicPropertyProperty : public CProperty {
public:
    CDynamicPropertyProperty(const char* name, CDynamicPropertyManager* CObject::*field, CEditableFlag editable);
    explicit CDynamicPropertyProperty(const CDynamicPropertyProperty* other);

    CDynamicPropertyManager* GetManager(const CInstanceData* instance) const { return *m_Field.Get(instance); }

    CProperty* Clone() const override { return new CDynamicPropertyProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    // One editor per attached entry that is editable, labelled with the entry's name.
    void CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                      const char* label) const override;
    // The destination's entries become copies of the source's.
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void Init(CInstanceData* instance) const override;
    // Both detach every entry, freeing its value.
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    void PostReadCleanUp(CInstanceData* instance, bool referencesOff) const override;
    // The entry count, or nothing without entries.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // The entry count, then a braced block of "key=value" entries; a count of 0 attaches nothing.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // The entry count ending the key's line, then the entries one level deeper inside braces.
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    // A 32-bit entry count, then each entry by name with its value.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    // One bit (a manager exists), then the manager's deltas.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    void PreloadNow(const CInstanceData* instance) const override;
    void SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const override;
    // A plain block of count manager pointers (not initialised), and its release.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

    // Longest entry name the binary form accepts.
    static constexpr uint32_t kMaxBinaryNameLength = 95;

private:
    void DeleteManager(CInstanceData* instance) const;

    CFieldLocation<CDynamicPropertyManager*> m_Field;
};

// The root's declaration row: d.Add<CDynamicPropertiesRow>("Dynamic Properties", &CObject::m_pDynamicPropertyManager).
template <class C>
class CDynamicPropertiesRow : public CPropertyRowOptions<CDynamicPropertiesRow<C>> {
public:
    CDynamicPropertiesRow(const char* key, CDynamicPropertyManager* C::*field)
        : CDynamicPropertiesRow::CPropertyRowOptions(key), m_Field(field)
    {
    }
    ~CDynamicPropertiesRow()
    {
        AddDeclaredProperty<C>(
            this->Finish(new CDynamicPropertyProperty(this->m_pKey, m_Field, this->m_Options.m_Editable)));
    }

private:
    CDynamicPropertyManager* C::*m_Field;
};
