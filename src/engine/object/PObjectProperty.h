// CPObjectProperty: a field that owns a pointer to an object of a given base class or of any
// class derived from it (or null), written inside its owner's file as a nested block that
// starts with the object's class name, so reading recreates the right class.
//
//     class CBrick : public CObject { ... CBrickScript* m_pScript; ... };
//     d.PObject("Script", &CBrick::m_pScript).DefaultClass(CIdleScript::SGetClassInfo());
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "object/Object.h"
#include "object/Property.h"

class CMemFileBuf;

// Tells the property window that an object is about to be deleted, so that it forgets it.
// The editors install the handler; until they do, nothing listens.
void TellObjectEditorSomethingWasDeleted(CObject* object);
typedef void (*CObjectDeletedHandler)(CObject* object);
// Installs the handler (null removes it) and returns the previous one.
CObjectDeletedHandler SetObjectEditorDeletedObjectHandler(CObjectDeletedHandler handler);

// Where a field holding an object pointer lies: a T* member of a persistent class (T derived
// from CObject, reached through the member pointer so the conversion is the compiler's) or a
// CObject* at a byte offset (dynamic-property values, property-array elements).
class CObjectPointerLocation {
public:
    CObjectPointerLocation() = default;
    explicit CObjectPointerLocation(uint32_t offset) : m_Offset(offset) {}
    template <class C, class T>
    explicit CObjectPointerLocation(T* C::*member)
    {
        static_assert(std::is_base_of_v<CObject, C>, "the owner must be a persistent class");
        static_assert(std::is_base_of_v<CObject, T>, "the field must point to a persistent object");
        T* CObject::*field = static_cast<T* CObject::*>(member);
        static_assert(sizeof(field) <= sizeof(m_Storage), "data member pointers hold an offset");
        std::memcpy(m_Storage, &field, sizeof(field));
        m_pGet = &GetMember<T>;
        m_pSet = &SetMember<T>;
        m_Offset = MemberOffsetInObject(field);
    }

    CObject* Get(const CInstanceData* instance) const
    {
        if (m_pGet)
            return m_pGet(m_Storage, instance);
        CObject* value;
        std::memcpy(&value, reinterpret_cast<const unsigned char*>(instance) + m_Offset, sizeof(value));
        return value;
    }
    // Stores the pointer as it is (no ownership handling).
    void Set(CInstanceData* instance, CObject* value) const
    {
        if (m_pSet)
            m_pSet(m_Storage, instance, value);
        else
            std::memcpy(reinterpret_cast<unsigned char*>(instance) + m_Offset, &value, sizeof(value));
    }
    uint32_t GetOffset() const { return m_Offset; }
    bool IsMemberOfObject() const { return m_pGet != nullptr; }

private:
    template <class T>
    static CObject* GetMember(const unsigned char* storage, const CInstanceData* instance)
    {
        T* CObject::*field;
        std::memcpy(&field, storage, sizeof(field));
        return AsObject(instance)->*field;
    }
    template <class T>
    static void SetMember(const unsigned char* storage, CInstanceData* instance, CObject* value)
    {
        T* CObject::*field;
        std::memcpy(&field, storage, sizeof(field));
        AsObject(instance)->*field = static_cast<T*>(value);
    }

    alignas(std::ptrdiff_t) unsigned char m_Storage[sizeof(std::ptrdiff_t)] = {};
    CObject* (*m_pGet)(const unsigned char*, const CInstanceData*) = nullptr;
    void (*m_pSet)(const unsigned char*, CInstanceData*, CObject*) = nullptr;
    uint32_t m_Offset = 0;
};

class CPObjectProperty : public CProperty {
public:
    // Whether the property window shows the pointed object's properties inline.
    enum CInlineOption : uint32_t {
        eInlineNever = 0,
        eInlineAlways = 1,
        eInlineWhenObjectAsks = 2,  // when the object's GetShouldPObjectPropertyEditorBeInlined... answers true
    };

    // A T* member; baseClass must be T's class or one derived from it. The setter (a member
    // function taking the new object) takes every new value instead of the field.
    template <class C, class T>
    CPObjectProperty(const char* name, T* C::*field, CClassInfo* baseClass, CEditableFlag editable,
                     CClassInfo* defaultClass = nullptr, CPropertySetter<CObject*> setter = nullptr)
        : CProperty(name, nullptr, 0, uint32_t(sizeof(T*)), editable), m_Field(field), m_pBaseClass(baseClass),
          m_pDefaultClass(defaultClass), m_Setter(setter)
    {
        SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(T*)));
    }
    // A CObject* at a byte offset: the value block of a dynamic property or an element of a
    // property array. No setter: there is no owning object to call it on.
    CPObjectProperty(const char* name, uint32_t offset, uint32_t size, CObject** typed, CClassInfo* baseClass,
                     CEditableFlag editable, CClassInfo* defaultClass = nullptr);
    // The copy keeps the default as a stored default object text.
    explicit CPObjectProperty(const CPObjectProperty* other);
    ~CPObjectProperty() override;

    // ---- Declaration settings ----
    // The default becomes a new object of this class; a stored default object is dropped.
    void SetDefaultValue(CClassInfo* defaultClass);
    // The default becomes a copy of the object, kept as its text (the caller keeps the object).
    void SetDefaultValue(CObject* object);
    void ShowDelete(bool on) { m_ShowDelete = on; }
    void SetAllowClassChange(bool on) { m_AllowClassChange = on; }
    void SetShowEditorInlineOption(CInlineOption option) { m_InlineOption = option; }
    void SetShowEditorInline(bool on) { m_InlineOption = on ? eInlineAlways : eInlineNever; }

    CClassInfo* GetBaseClass() const { return m_pBaseClass; }
    CClassInfo* GetDefaultClass() const { return m_pDefaultClass; }
    bool GetShowDelete() const { return m_ShowDelete; }
    bool GetAllowClassChange() const { return m_AllowClassChange; }
    CInlineOption GetShowEditorInlineOption() const { return m_InlineOption; }
    bool GetDefaultObjectInline() const { return m_DefaultObjectInline; }

    // ---- Values ----
    CObject* GetObject(const CInstanceData* instance) const { return m_Field.Get(instance); }
    // Through the declaration's setter when there is one (it then decides everything);
    // otherwise the object in the field is deleted and the new one stored.
    void SetInternalValue(CInstanceData* instance, CObject* object) const;
    // A new default object (of the default class, or read from the default text), or null.
    CObject* CreateInstanceOfDefaultValue() const;
    // Empties the field without deleting or reporting the object, which the caller now owns
    // (a converter takes it); null when the field was empty.
    CObject* DetachInternalValue(CInstanceData* instance) const;
    // Whether the property window shows the pointed object's rows in place of one row: always,
    // never, or as the object asks (never for an empty field).
    bool GetShouldInlineEditorForCurrentValue(const CInstanceData* instance) const;

    // ---- As a dynamic property ----
    // The object stored in the object's value of this descriptor, or null.
    CObject* GetValue(const CObject* object) const;
    // Finds or attaches the value and stores the new object in it.
    void SetValue(CObject* object, CObject* value) const;
    // The stored object, which the value forgets (nothing is deleted); null when none.
    CObject* DetachValue(CObject* object) const;

    // ---- CProperty ----
    CProperty* Clone() const override { return new CPObjectProperty(this); }
    bool CanBeUsedByDynamicProperties() const override { return true; }
    // When the pointed object is shown in place: it is told the window is attached, and each
    // of its editable properties finishes its own rows.
    void DoneCreatingEditors(CObjectEditor* editor, CInstanceData* instance) const override;
    void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const override;
    bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const override;
    void Init(CInstanceData* instance) const override;
    void Free(CInstanceData* instance) const override;
    void ResetToDefault(CInstanceData* instance) const override;
    void PostReadCleanUp(CInstanceData* instance, bool referencesOff) const override;
    // The class name, or the empty text for null.
    void GetValueAsAscii(const CInstanceData* instance, CJString& out) const override;
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const override;
    // A key other than this descriptor's (or its legacy) name is one of the pointed object's
    // own keys written directly into the owner's body ("inline").
    void SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                   CObjectStream* stream, unsigned long linePosition) const override;
    bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const override;
    bool GetHasDefaultValue(const CInstanceData* instance) const override;
    // Null: the key and "=" alone; else the class name completes the key's line and the
    // object's braced block follows.
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override;
    void WriteXMLDataBetweenTags(const CInstanceData* instance, CObjectStream* stream) const override;
    // The class name and a 0 byte (a single 0 byte for null), then the object's binary form.
    void WriteBin(const CInstanceData* instance, CObjectStream* stream) const override;
    bool ReadBin(CInstanceData* instance, CObjectStream* stream) const override;
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData* reference) const override;
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override;
    // True when the base class's second property (its first own key) has that name.
    bool GetDoesPropertyContainASubPropertyNamed(const char* name) const override;
    void PreloadNow(const CInstanceData* instance) const override;
    void SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const override;

    // Longest class name the binary reader accepts.
    static constexpr uint32_t kMaxBinaryClassNameLength = 1023;

private:
    // Deletes the object in the field (telling the property window first) and clears it.
    void DeleteObject(CInstanceData* instance) const;
    // The fatal "Invalid class type" message, or a recorded failure on outside data.
    void ReportInvalidClass(CObjectStream* stream, const CJString& message) const;
    void FreeDefaultText();

    CObjectPointerLocation m_Field;
    CClassInfo* m_pBaseClass = nullptr;
    CClassInfo* m_pDefaultClass = nullptr;
    CMemFileBuf* m_pDefaultText = nullptr;
    CPropertySetter<CObject*> m_Setter;
    bool m_ShowDelete = true;
    bool m_DefaultObjectInline = false;
    bool m_AllowClassChange = true;
    CInlineOption m_InlineOption = eInlineNever;
};
