// CPropertyArrayProperty: a variable-length array of values, each described by one element
// descriptor (numbers, texts, list indexes, object pointers...), overlaying the items pointer,
// count and optional capacity members of the owner.
//
//     class CPolygon : public CObject { ... float* m_pX; unsigned int m_NumX; ... };
//     d.PropertyArray("X Coordinates", &CPolygon::m_NumX, &CPolygon::m_pX, CFloatElement("X"));
//
// The element descriptor (made by the element row) has offset 0 and the element's size; the
// array owns it and it is not added to the class itself. New elements are initialised (Init) and reset, removed ones
// freed (Free); elements are relocated with the element descriptor's MoveProperty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "object/ArrayCountFields.h"
#include "object/Object.h"
#include "object/Property.h"

class CVirtualArray;

// Where the items pointer of an array member lies: a T* member of a persistent class, seen as
// raw element storage.
class CArrayItemsLocation {
public:
    CArrayItemsLocation() = default;
    template <class C, class T>
    explicit CArrayItemsLocation(T* C::*member)
    {
        static_assert(std::is_base_of_v<CObject, C>, "the owner must be a persistent class");
        T* CObject::*field = static_cast<T* CObject::*>(member);
        static_assert(sizeof(field) <= sizeof(m_Storage), "data member pointers hold an offset");
        std::memcpy(m_Storage, &field, sizeof(field));
        m_pGet = &GetMember<T>;
        m_pSet = &SetMember<T>;
        m_Offset = MemberOffsetInObject(field);
    }

    unsigned char* Get(const CInstanceData* instance) const { return m_pGet(m_Storage, instance); }
    void Set(CInstanceData* instance, unsigned char* items) const { m_pSet(m_Storage, instance, items); }
    uint32_t GetOffset() const { return m_Offset; }

private:
    template <class T>
    static unsigned char* GetMember(const unsigned char* storage, const CInstanceData* instance)
    {
        T* CObject::*field;
        std::memcpy(&field, storage, sizeof(field));
        return reinterpret_cast<unsigned char*>(AsObject(instance)->*field);
    }
    template <class T>
    static void SetMember(const unsigned char* storage, CInstanceData* instance, unsigned char* items)
    {
        T* CObject::*field;
        std::memcpy(&field, storage, sizeof(field));
        AsObject(instance)->*field = reinterpret_cast<T*>(items);
    }

    alignas(std::ptrdiff_t) unsigned char m_Storage[sizeof(std::ptrdiff_t)] = {};
    unsigned char* (*m_pGet)(const unsigned char*, const CInstanceData*) = nullptr;
    void (*m_pSet)(const unsigned char*, CInstanceData*, unsigned char*) = nullptr;
    uint32_t m_Offset = 0;
};

class CPropertyArrayProperty : public CProperty {
public:
    static constexpr unsigned int kAtEnd = 0xFFFFFFFFu;

    // Without a capacity member. element: the element descriptor (owned from now on).
    template <class C, class T>
    CPropertyArrayProperty(const char* name, unsigned int C::*count, T* C::*items, CProperty* element,
                           CEditableFlag editable, CVirtualArray* itemNames = nullptr)
        : CPropertyArrayProperty(name, count, nullptr, items, element, editable, itemNames, false)
    {
    }
    // With a capacity member (or null); poolStorage takes element storage from the memory
    // pools instead of the element descriptor's ArrayAlloc (never for whole objects, which
    // their class's array factory makes).
    template <class C, class T>
    CPropertyArrayProperty(const char* name, unsigned int C::*count, std::type_identity_t<unsigned int C::*> capacity,
                           T* C::*items, CProperty* element, CEditableFlag editable, CVirtualArray* itemNames,
                           bool poolStorage)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(unsigned int)), editable), m_Counts(count, capacity),
          m_Items(items), m_pElement(element), m_pItemNames(itemNames), m_PoolStorage(poolStorage)
    {
        SetFieldLocation(m_Counts.GetCountOffset(), uint32_t(sizeof(unsigned int)));
        SetUpElement();
    }
    explicit CPropertyArrayProperty(const CPropertyArrayProperty* other);
    ~CPropertyArrayProperty() override;

    // ---- Declaration settings ----
    // The "Item Count" line written for two or more elements (on by default).
    void SetWriteCountLine(bool on) { m_WriteCountLine = on; }
    bool GetWriteCountLine() const { return m_WriteCountLine; }
    // Block form (default): key, "=", "Array" and a braced block. Plain form: the elements as
    // repeated keys of the owner.
    void SetBlockForm(bool on) { m_BlockForm = on; }
    bool GetBlockForm() const { return m_BlockForm; }
    // A line written before every element (null: none).
    void SetItemHeaderLine(const char* line) { m_pItemHeaderLine = line; }
    const char* GetItemHeaderLine() const { return m_pItemHeaderLine; }

    const CProperty* GetElementProperty() const { return m_pElement; }
    CVirtualArray* GetItemNameList() const { return m_pItemNames; }
    bool GetPoolStorage() const { return m_PoolStorage; }
    // The count can be edited only when no item-name list fixes it.
    bool GetEditableCount() const { return m_pItemNames == nullptr; }

    unsigned int GetCount(const CInstanceData* instance) const { return m_Counts.GetCount(instance); }
    unsigned int GetCapacity(const CInstanceData* instance) const { return m_Counts.GetCapacity(instance); }
    // The element's storage (the instance its descriptor works on); null past the count.
    CInstanceData* GetElement(const CInstanceData* instance, unsigned int index) const;

    // Resizes to count, inserting new elements before index or removing elements starting at
    // it (kAtEnd: at the end). With exactSize the capacity becomes the count.
    void SetCount(CInstanceData* instance, unsigned int count, unsigned int index = kAtEnd,
                  bool exactSize = false) const;
    // Appends one element (initialised and reset) and answers it.
    CInstanceData* AddItem(CInstanceData* instance) const;
    // The leading number of the text as the new count.
    void SetValueFromDisplayAscii(CInstanceData* instance, const char* text) const;

    // ---- CProperty ----
    CProperty* Clone() const override { return new CPropertyArrayProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return false; }
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    void PostReadCleanUp(CInstanceData* instance, bool referencesOff) const override;
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    // The block when the key is the array's and the value "Array"; otherwise one element
    // appended and read from the key and value (the plain form).
    void SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                   CObjectStream* stream, unsigned long linePosition) const override;
    bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    void WriteAsciiNameEquals(const CInstanceData* instance, CObjectStream* stream) const override;
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    void WriteXML(const CInstanceData* instance, CObjectStream* stream) const override;
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    // False when the class declares the element descriptor as a property of its own.
    bool IsValid(CClassInfo* classInfo) const override;
    bool GetDoesPropertyContainASubPropertyNamed(const char* name) const override;
    void PreloadNow(const CInstanceData* instance) const override;
    void SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const override;
    // An array cannot be the element of a property array.
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;

    // Readies an object to read a delta written against no reference: its defaults, with every
    // property array empty, also in its embedded objects. The sender wrote each array as grown
    // from nothing and sent no "unchanged" bits for it, while an array named by an item list
    // holds one element per item from its default on. Objects that a delta creates are readied
    // this way; a receiver that asks for a full state readies its object before reading it.
    static void PrepareForDeltasAgainstNothing(CObject* object);

    // Longest item name the binary reader accepts.
    static constexpr uint32_t kMaxBinaryItemNameLength = 1023;
    // Most elements a delta record may make an array hold.
    static constexpr uint32_t kMaxDeltaCount = 50000;

private:
    void SetUpElement();
    uint32_t ElementSize() const { return m_pElement->GetElementSize(); }
    CInstanceData* ElementOf(unsigned char* items, unsigned int index) const
    {
        return reinterpret_cast<CInstanceData*>(items + std::size_t(index) * ElementSize());
    }
    unsigned char* AllocateStorage(unsigned int capacity) const;
    void FreeStorage(unsigned char* items, unsigned int capacity) const;
    void InitElement(CInstanceData* element) const;
    bool KeyIsMine(const char* key) const;
    bool KeyIsElements(const CJString& key) const;
    void ReadBlock(CInstanceData* instance, CObjectStream* stream) const;
    // A count read from a file: false (with the failure reported) when the rest of the file
    // cannot hold that many elements.
    bool CheckCountFitsFile(unsigned int count, CObjectStream* stream) const;

    CArrayCountFields m_Counts;
    CArrayItemsLocation m_Items;
    CProperty* m_pElement;
    CVirtualArray* m_pItemNames;
    bool m_PoolStorage;
    bool m_WriteCountLine = true;
    bool m_BlockForm = true;
    const char* m_pItemHeaderLine = nullptr;
};
