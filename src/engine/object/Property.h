// CProperty: the descriptor of one persistent field of a class (its key, where the field lies,
// and how it is reset, copied, compared, written, read and edited), with the helpers that
// let a class declare its fields type-safely through member pointers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/JString.h"
#include "runtime/PooledClassBase.h"

class CObject;
class CClassInfo;
class CObjectStream;
class CObjectEditor;
class CNetworkMessageStream;
class CPropertyTreeSearchCallBack;
class CContextStack;
class CMessage;

// The address a descriptor's field lies in: an object, an element of a property array or the
// value block of a dynamic property. Opaque on purpose: only descriptors look inside.
class CInstanceData;

inline CInstanceData* AsInstanceData(CObject* object) { return reinterpret_cast<CInstanceData*>(object); }
inline const CInstanceData* AsInstanceData(const CObject* object)
{
    return reinterpret_cast<const CInstanceData*>(object);
}
// Only for instance data that was made from an object.
inline CObject* AsObject(CInstanceData* instance) { return reinterpret_cast<CObject*>(instance); }
inline const CObject* AsObject(const CInstanceData* instance) { return reinterpret_cast<const CObject*>(instance); }

// Whether and how the property window shows a field (the 32-bit value stored in files of
// editor layouts; any value not listed behaves like eEditable).
enum CEditableFlag : uint32_t {
    eNotEditable = 0,        // no editor
    eEditable = 1,           // editor shown and enabled
    eEditableDisabled = 3,   // editor shown, controls disabled
    eEditableMakerOnly = 4,  // editable only where the maker-only editor feature is accessible
    eNeverShown = 5,         // never shown, and written neither to text nor to binary files
};

// The byte offset of a data member inside the CObject part of its object. The value is the
// member pointer's own representation (the platform ABI stores a data member pointer as that
// offset); it identifies a field and is never used to reach it.
template <class T>
uint32_t MemberOffsetInObject(T CObject::*member)
{
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers hold an offset");
    return uint32_t(std::bit_cast<std::ptrdiff_t>(member));
}

// Where one field of type T lies in an instance. Fields of persistent classes are reached
// through a member pointer of CObject (converted from the class's own member pointer, which is
// well defined for every object that really is of that class); the storage of dynamic
// properties, array elements and plain records is reached by byte offset.
template <class T>
class CFieldLocation {
public:
    CFieldLocation() = default;
    explicit CFieldLocation(uint32_t offset) : m_Offset(offset) {}
    template <class C>
    explicit CFieldLocation(T C::*member)
        : m_pMember(static_cast<T CObject::*>(member)), m_Offset(MemberOffsetInObject(m_pMember))
    {
        static_assert(std::is_base_of_v<CObject, C>, "a member field must belong to a persistent class");
    }

    T* Get(CInstanceData* instance) const
    {
        if (m_pMember)
            return &(AsObject(instance)->*m_pMember);
        return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(instance) + m_Offset);
    }
    const T* Get(const CInstanceData* instance) const
    {
        if (m_pMember)
            return &(AsObject(instance)->*m_pMember);
        return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(instance) + m_Offset);
    }
    uint32_t GetOffset() const { return m_Offset; }
    bool IsMemberOfObject() const { return m_pMember != nullptr; }

private:
    T CObject::*m_pMember = nullptr;
    uint32_t m_Offset = 0;
};

// An optional member function of the owning object that is called instead of storing a value
// directly ("setter"). Any member function of a persistent class taking the value (its result,
// if any, is ignored) can be given; null means the value is stored directly.
template <class TArg>
class CPropertySetter {
public:
    CPropertySetter() = default;
    CPropertySetter(std::nullptr_t) {}
    template <class C, class R>
    CPropertySetter(R (C::*function)(TArg))
    {
        static_assert(std::is_base_of_v<CObject, C>, "a setter must belong to a persistent class");
        static_assert(sizeof(function) <= sizeof(m_Storage), "member function pointer too large");
        if (!function)
            return;
        std::memcpy(m_Storage, &function, sizeof(function));
        m_pThunk = &Thunk<C, R>;
    }

    explicit operator bool() const { return m_pThunk != nullptr; }
    void Call(CObject* object, TArg value) const { m_pThunk(m_Storage, object, value); }

private:
    template <class C, class R>
    static void Thunk(const unsigned char* storage, CObject* object, TArg value)
    {
        R (C::*function)(TArg);
        std::memcpy(&function, storage, sizeof(function));
        (static_cast<C*>(object)->*function)(value);
    }

    alignas(std::max_align_t) unsigned char m_Storage[2 * sizeof(void*)] = {};
    void (*m_pThunk)(const unsigned char*, CObject*, TArg) = nullptr;
};

class CProperty : public CPooledClassBase {
public:
    typedef ::CEditableFlag CEditableFlag;

    // nameWithCategory is "Category/Key" or "Key" (the text before the first '/' is the
    // category). Editable flag 5 clears both file flags and puts the field under "Debug"
    // when no category was given.
    CProperty(const char* nameWithCategory, const char* units, uint32_t offset, uint32_t size,
              CEditableFlag editable);
    // Copies every field (used by each type's Clone).
    explicit CProperty(const CProperty* other);
    CProperty(const CProperty&) = delete;
    CProperty& operator=(const CProperty&) = delete;
    virtual ~CProperty();

    // ---- Plain accessors ----
    const char* GetName() const { return m_Name.GetCharPtr(); }
    const CJString& GetNameJ() const { return m_Name; }
    const char* GetCatagory() const { return m_Category.GetCharPtr(); }
    void SetCatagory(const char* category) { m_Category = category; }
    const char* GetDescription() const { return m_Description.GetCharPtr(); }
    void SetDescription(const char* description) { m_Description = description; }
    const char* GetLegacyName() const { return m_LegacyName.GetCharPtr(); }
    const CJString& GetLegacyNameJ() const { return m_LegacyName; }
    void SetLegacyName(const char* name) { m_LegacyName = name; }
    const char* GetUnitsName() const { return m_UnitsName.GetCharPtr(); }
    void SetUnitsName(const char* units) { m_UnitsName = units; }
    const CJString& GetItemName() const { return m_ItemName; }
    void SetItemName(const char* name) { m_ItemName = name; }

    void SetWriteToAsciiEvenWhenEmpty(bool on) { m_WriteEvenWhenEmpty = on; }
    bool GetWriteToAsciiEvenWhenEmpty() const { return m_WriteEvenWhenEmpty; }
    void SetOmmitFromAsciiFileIfDefaultValue(bool on) { m_OmitFromTextIfDefault = on; }
    bool GetOmmitFromAsciiFileIfDefaultValue() const { return m_OmitFromTextIfDefault; }

    void SetWriteToAscii(bool on) { m_WriteToText = on; }
    bool GetWriteToAscii() const { return m_WriteToText; }
    void SetWriteToBinary(bool on) { m_WriteToBinary = on; }
    bool GetWriteToBinary() const { return m_WriteToBinary; }
    void SetInOrdinaryFiles(bool on) { m_InOrdinaryFiles = on; }
    bool GetInOrdinaryFiles() const { return m_InOrdinaryFiles; }
    void SetInSaveGameFiles(bool on) { m_InSaveGameFiles = on; }
    bool GetInSaveGameFiles() const { return m_InSaveGameFiles; }

    // Which descriptors a writer or reader of the stream's kind handles: the text or binary
    // flag, and the ordinary-file or save-game flag by the stream's reference option.
    bool BelongsInTextOf(const CObjectStream* stream) const;
    bool BelongsInBinaryOf(const CObjectStream* stream) const;

    uint32_t GetFieldOffset() const { return m_FieldOffset; }
    uint32_t GetFieldSize() const { return m_FieldSize; }
    uint32_t GetElementOffset() const { return m_ElementOffset; }
    void SetElementOffset(uint32_t offset) { m_ElementOffset = offset; }
    uint32_t GetElementSize() const { return m_ElementSize; }
    void SetElementSize(uint32_t size) { m_ElementSize = size; }

    // The allocation tag handed to class factories when the descriptor creates objects.
    void SetMemoryTrackingParams(const char* file, unsigned int line)
    {
        m_pAllocFile = file;
        m_AllocLine = line;
    }
    const char* GetMemoryTrackingFile() const { return m_pAllocFile; }
    unsigned int GetMemoryTrackingLine() const { return m_AllocLine; }

    void SetPropertyIsAMemberOfACObject(bool on) { m_MemberOfACObject = on; }
    bool GetPropertyIsAMemberOfACObject() const { return m_MemberOfACObject; }
    void SetIsRegisteredForuseByDynamicProperties() { m_RegisteredForDynamicUse = true; }
    bool GetIsRegisteredForUseByDynamicProperties() const { return m_RegisteredForDynamicUse; }

    // ---- As a dynamic property of single objects (forwarded to the object or the record) ----
    CInstanceData* AddUninitializedValueTo(CObject* object) const;
    CInstanceData* AddDefaultValueTo(CObject* object) const;
    bool RemoveFrom(CObject* object) const;
    bool IsOn(const CObject* object) const;
    // options: a CDynamicPropertyRegistry::CDynamicPropertyOptions value.
    void RegisterForUseOn(CClassInfo* classInfo, uint32_t options);
    void SetNoEditorLabel(bool on) { m_NoEditorLabel = on; }
    bool GetNoEditorLabel() const { return m_NoEditorLabel; }

    // The answer the property window acts on: 0 (no editor) for flags 0 and 5; flag 4 answers
    // 1 only while the maker-only editor feature is accessible; any other flag as stored.
    uint32_t GetEditableFlag() const;
    uint32_t GetStoredEditableFlag() const { return m_Editable; }
    void SetEditableFlag(CEditableFlag editable) { m_Editable = editable; }

    // The game answers whether an editor feature (such as "Kestrovar Only Property") is
    // accessible; until it installs its function, none is.
    typedef bool (*CEditorFeatureFunction)(const char* feature);
    static CEditorFeatureFunction SetEditorFeatureAccessibleFunction(CEditorFeatureFunction function);

    // Makes the row editor of a descriptor in the property window (label: the row's label text).
    typedef void (*CEditorMaker)(const CProperty* property, CObjectEditor* editor, CInstanceData* instance,
                                 const CProperty* top, const char* label);
    // Installs the maker (null: none) and answers the previous one.
    static CEditorMaker SetEditorMaker(CEditorMaker maker);

    // The name as an XML tag: every space, '?', '&' and apostrophe becomes '_'.
    static CJString GetLegalXmlName(const CJString& name);

    // ---- Virtual operations ----
    virtual CProperty* Clone() const = 0;
    virtual bool CanBeUsedByDynamicProperties() const = 0;
    // Property-window hooks: the base hands the row to the editor maker the property window
    // installs (object/Property.h cannot see the editors); without one no row is made.
    virtual void CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                              const char* label) const;
    virtual void DoneCreatingEditors(CObjectEditor* editor, CInstanceData* instance) const;
    // Copies the field of from (found with fromDescriptor) into the field of to.
    virtual void Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const = 0;
    // True when a's field (this descriptor) equals b's field (read with bDescriptor).
    virtual bool IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const = 0;
    // Plain values start undefined until reset; types that own memory set up and free it here.
    virtual void Init(CInstanceData* instance) const;
    virtual void Free(CInstanceData* instance) const;
    virtual void ResetToDefault(CInstanceData* instance) const = 0;
    virtual void PostReadCleanUp(CInstanceData* instance, bool referencesOff) const;
    virtual void GetValueAsAscii(const CInstanceData* instance, CJString& out) const = 0;
    // The stream may be null (editors, clipboard).
    virtual void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const = 0;
    virtual void SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                           CObjectStream* stream, unsigned long linePosition) const;
    virtual bool GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const;
    virtual bool GetHasDefaultValue(const CInstanceData* instance) const;
    // The key and "=", without ending the line.
    virtual void WriteAsciiNameEquals(const CInstanceData* instance, CObjectStream* stream) const;
    // The value as a line (16-bit text in its hex form).
    virtual void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const;
    virtual void WriteXML(const CInstanceData* instance, CObjectStream* stream) const;
    // The value, with &, <, >, " and ' escaped.
    virtual void WriteXMLDataBetweenTags(const CInstanceData* instance, CObjectStream* stream) const;
    virtual void WriteBin(const CInstanceData* instance, CObjectStream* stream) const = 0;
    // False on failure (a value that cannot be read).
    virtual bool ReadBin(CInstanceData* instance, CObjectStream* stream) const = 0;
    // Net-play deltas of the bit-packed record stream; the base writes and reads nothing.
    virtual void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                      const CInstanceData* reference) const;
    virtual void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const;
    virtual uint32_t GetBitMask() const;
    virtual bool GetAllowDuplicateOffsets() const;
    virtual bool IsValid(CClassInfo* classInfo) const;
    virtual bool GetDoesPropertyContainASubPropertyNamed(const char* name) const;
    virtual void PreloadNow(const CInstanceData* instance) const;
    virtual void SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const;
    virtual bool HandleMessage(CInstanceData* instance, CContextStack* context, CMessage* message) const;
    // A pooled block of the field size (the value block of a dynamic property), and its release.
    virtual CInstanceData* AllocInstance(const char* file, unsigned int line) const;
    virtual void DeallocInstance(CInstanceData* instance) const;
    // A block of count fields (elements of a property array), and its release; null ignored.
    virtual CInstanceData* ArrayAlloc(unsigned long count, const char* file, unsigned int line) const;
    virtual void ArrayDealloc(CInstanceData* array) const;
    // Moves element-size bytes of an element.
    virtual void MoveProperty(CInstanceData* to, const CInstanceData* from) const;

protected:
    // Field locations of the descriptor's own storage: offsets of the declaration.
    void SetFieldLocation(uint32_t offset, uint32_t size);

    bool m_WriteEvenWhenEmpty = true;
    bool m_OmitFromTextIfDefault = false;
    CJString m_Name;
    CJString m_Description;
    CJString m_Category;
    uint32_t m_FieldOffset = 0;
    uint32_t m_FieldSize = 0;
    bool m_WriteToText = true;
    bool m_WriteToBinary = true;
    bool m_InOrdinaryFiles = true;
    bool m_InSaveGameFiles = true;
    uint32_t m_ElementOffset = 0;
    uint32_t m_ElementSize = 0;
    CJString m_ItemName;
    const char* m_pAllocFile = nullptr;
    unsigned int m_AllocLine = 0;
    bool m_MemberOfACObject = true;
    uint32_t m_Editable = eEditable;
    CJString m_LegacyName;
    CJString m_UnitsName;
    bool m_RegisteredForDynamicUse = false;
    bool m_NoEditorLabel = false;
};
