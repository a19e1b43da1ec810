// CObjectArrayProperty: a variable-length array of whole objects of one class (items pointer,
// count and optional capacity members of the owner), read, written, resized and copied by the
// descriptor while the rest of the program uses the members as an ordinary array.
//
//     class CGenerator : public CObject { ... CParticleType* m_pTypes; unsigned int m_NumTypes; ... };
//     d.ObjectArray("Particle Types", &CGenerator::m_NumTypes, &CGenerator::m_pTypes);
#pragma once

#include <cstdint>
#include <type_traits>

#include "object/ArrayCountFields.h"
#include "object/Object.h"
#include "object/PObjectProperty.h"
#include "object/Property.h"

class CVirtualArray;

class CObjectArrayProperty : public CProperty {
public:
    static constexpr unsigned int kAtEnd = 0xFFFFFFFFu;

    // count: the item count member; capacity: the capacity member or null; items: the pointer
    // to the first element (elements are made by T's class record). With an item-name list
    // the array has one element per item of the list, each stored under the item's name.
    template <class C, class T>
    CObjectArrayProperty(const char* name, unsigned int C::*count, std::type_identity_t<unsigned int C::*> capacity,
                         T* C::*items, CEditableFlag editable, CVirtualArray* itemNames = nullptr)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(unsigned int)), editable), m_Counts(count, capacity),
          m_Items(items), m_pElementClass(T::SGetClassInfo()), m_pItemNames(itemNames)
    {
        SetFieldLocation(m_Counts.GetCountOffset(), uint32_t(sizeof(unsigned int)));
    }
    explicit CObjectArrayProperty(const CObjectArrayProperty* other);

    CClassInfo* GetElementClass() const { return m_pElementClass; }
    CVirtualArray* GetItemNameList() const { return m_pItemNames; }
    // The count can be edited only when no item-name list fixes it.
    bool GetEditableCount() const { return m_pItemNames == nullptr; }

    unsigned int GetCount(const CInstanceData* instance) const { return m_Counts.GetCount(instance); }
    unsigned int GetCapacity(const CInstanceData* instance) const { return m_Counts.GetCapacity(instance); }
    CObject* GetElement(const CInstanceData* instance, unsigned int index) const;

    // Resizes to count, inserting new elements before index or removing elements starting at
    // it (kAtEnd: at the end). New elements take their defaults.
    void SetCount(CInstanceData* instance, unsigned int count, unsigned int index = kAtEnd) const;
    // Inserts one element before index (clamped to the count) and answers it.
    CObject* AddItem(CInstanceData* instance, unsigned int index) const;
    // The leading number of the text as the new count.
    void SetValueFromDisplayAscii(CInstanceData* instance, const char* text) const;

    // ---- CProperty ----
    CProperty* Clone() const override { return new CObjectArrayProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    // Every element hears that its rows are attached, then each of its editable properties.
    void DoneCreatingEditors(CObjectEditor* editor, CInstanceData* instance) const override;
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    void PostReadCleanUp(CInstanceData* instance, bool referencesOff) const override;
    // The count.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // With a stream: the "Array" block that follows; without: the count.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void PreloadNow(const CInstanceData* instance) const override;
    void SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const override;
    // An array cannot be the element of a property array.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

    // Longest item name the binary reader accepts.
    static constexpr uint32_t kMaxBinaryItemNameLength = 1023;

private:
    CObject* GetItems(const CInstanceData* instance) const { return m_Items.Get(instance); }
    CObject* ElementOf(CObject* items, unsigned int index) const;
    // Replaces the block by one of exactly count fresh elements (count and capacity set).
    void ReplaceBlock(CInstanceData* instance, unsigned int count) const;
    // Reads one element's braced block into a scratch object that is then thrown away.
    void SkipElement(CObjectStream* stream) const;
    void ReadElement(CObject* element, CObjectStream* stream) const;

    CArrayCountFields m_Counts;
    CObjectPointerLocation m_Items;
    CClassInfo* m_pElementClass;
    CVirtualArray* m_pItemNames;
};
