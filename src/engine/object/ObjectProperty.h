// CObjectProperty: a field that is a whole object stored inside its owner (a nested record),
// which reads, writes, copies and compares itself with its own class's properties.
//
//     class COptions : public CObject { ... CDisplayOptions m_Display; ... };
//     d.Object("Display", &COptions::m_Display);
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "object/Object.h"
#include "object/Property.h"

class CObjectProperty : public CProperty {
public:
    // A member object of a persistent class; classInfo names its class for use as the element
    // of a property array (the other operations ask the object itself).
    template <class C, class T>
    CObjectProperty(const char* name, T C::*field, CClassInfo* classInfo, CEditableFlag editable)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(T)), editable), m_Location(field), m_pClassInfo(classInfo)
    {
        SetFieldLocation(m_Location.GetOffset(), uint32_t(sizeof(T)));
    }
    template <class C, class T>
    CObjectProperty(const char* name, T C::*field, CEditableFlag editable)
        : CObjectProperty(name, field, nullptr, editable)
    {
    }
    // An object at a byte offset of a plain record.
    CObjectProperty(const char* name, uint32_t offset, uint32_t size, CObject* typed, CClassInfo* classInfo,
                    CEditableFlag editable);
    CObjectProperty(const char* name, uint32_t offset, uint32_t size, CObject* typed, CEditableFlag editable);
    explicit CObjectProperty(const CObjectProperty* other);

    CClassInfo* GetElementClassInfo() const { return m_pClassInfo; }
    CObject* GetEmbeddedObject(CInstanceData* instance) const { return m_Location.Get(instance); }
    const CObject* GetEmbeddedObject(const CInstanceData* instance) const { return m_Location.Get(instance); }

    CProperty* Clone() const override { return new CObjectProperty(this); }
    // The value block of a dynamic property holds no constructed object.
    bool CanBeUsedByDynamicProperties() const override { return false; }
    // The nested object's editable properties as rows of their own, each labelled with the
    // given label, a blank and the nested key.
    void CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                      const char* label) const override;
    void DoneCreatingEditors(CObjectEditor* editor, CInstanceData* instance) const override;
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    // The owner constructs and destroys the object: nothing to do here.
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    void PostReadCleanUp(CInstanceData* instance, bool referencesOff) const override;
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    // Reads the braced block that follows; the class name after "=" is not used, so the object
    // keeps its declared class.
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    // True when every property of the object has its default value.
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // The class name completes the key's line, then the object's braced block.
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    void PreloadNow(const CInstanceData* instance) const override;
    void SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const override;
    // count objects of the declared class, each constructed; none when the declaration named no
    // class, or when that class's objects are not the declared element size (the array would
    // step through them wrongly).
    CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const override;
    void ArrayDealloc(CInstanceData* array) const override;
    // Array elements are constructed objects that may own memory: a move copies the object
    // through its properties (CObject::Copy), as object arrays do, and leaves the source a whole
    // object that is overwritten, reset or destroyed later.
    void MoveProperty(CInstanceData* to, const CInstanceData* from) const override;

private:
    // Where the object lies: a member of the owning object (reached through the member pointer,
    // so the conversion to CObject is the compiler's) or a byte offset of a plain record.
    class CEmbeddedObjectLocation {
    public:
        explicit CEmbeddedObjectLocation(uint32_t offset) : m_Offset(offset) {}
        template <class C, class T>
        explicit CEmbeddedObjectLocation(T C::*member)
        {
            static_assert(std::is_base_of_v<CObject, C>, "the owner must be a persistent class");
            static_assert(std::is_base_of_v<CObject, T>, "an embedded field must be a persistent object");
            T CObject::*field = static_cast<T CObject::*>(member);
            static_assert(sizeof(field) <= sizeof(m_Storage), "data member pointers hold an offset");
            std::memcpy(m_Storage, &field, sizeof(field));
            m_pGet = &GetMember<T>;
            m_Offset = MemberOffsetInObject(field);
        }

        CObject* Get(CInstanceData* instance) const
        {
            if (m_pGet)
                return m_pGet(m_Storage, instance);
            return reinterpret_cast<CObject*>(reinterpret_cast<unsigned char*>(instance) + m_Offset);
        }
        const CObject* Get(const CInstanceData* instance) const { return Get(const_cast<CInstanceData*>(instance)); }
        uint32_t GetOffset() const { return m_Offset; }

    private:
        template <class T>
        static CObject* GetMember(const unsigned char* storage, CInstanceData* instance)
        {
            T CObject::*field;
            std::memcpy(&field, storage, sizeof(field));
            return &(AsObject(instance)->*field);
        }

        alignas(std::ptrdiff_t) unsigned char m_Storage[sizeof(std::ptrdiff_t)] = {};
        CObject* (*m_pGet)(const unsigned char*, CInstanceData*) = nullptr;
        uint32_t m_Offset = 0;
    };

    CEmbeddedObjectLocation m_Location;
    CClassInfo* m_pClassInfo;
};
