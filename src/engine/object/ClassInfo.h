// Run-time class records: one per persistent class, naming it, linking it to its base and
// derived records, carrying its version, factories and ordered property list; plus the
// declaration macros every persistent class uses.
#pragma once

#include <cstdint>
#include <new>

#include "object/DynamicPropertyRegistry.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "object/Property.h"
#include "runtime/VirtualArray.h"

class CObject;

typedef CObject* (*CNewObjectFunction)(const char* file, unsigned int line);
typedef CObject* (*CArrayNewObjectFunction)(uint32_t count, const char* file, unsigned int line);
typedef void (*CArrayDeleteObjectFunction)(CObject* array);
typedef void (*CAddPropertiesFunction)();

class CClassInfo : public CSimpleVirtualArray {
public:
    // The base argument that means "no base at all" (the root record); null means CObject.
    static CClassInfo* NoBase() { return reinterpret_cast<CClassInfo*>(~uintptr_t(0)); }

    CClassInfo(const char* name, float version, CClassInfo* base, uint32_t size);
    ~CClassInfo() override;

    // ---- Property list: inherited descriptors first, then the class's own ----
    // Stores the allocation tag in the descriptor and appends it; the record owns it.
    void AddProperty2(CProperty* property, const char* file, unsigned int line);
    CProperty* GetLastProperty() const;
    CProperty* GetProperty(uint32_t index) const { return index < m_PropertyCount ? m_pProperties[index] : nullptr; }
    uint32_t GetPropertyCount() const { return m_PropertyCount; }
    uint32_t GetInheritedPropertyCount() const { return m_InheritedPropertyCount; }
    // By key (case-insensitive), trying the next expected key first, then legacy keys.
    // index (may be null) receives the position, or 0xFFFFFFFF.
    CProperty* FindProperty(const char* name, unsigned int* index = nullptr) const;
    CProperty* FindPropertyByDataMemberOffset(uint32_t offset) const;
    // The descriptor of a member field, e.g. FindPropertyByMember(&CBase::m_Speed).
    template <class C, class T>
    CProperty* FindPropertyByMember(T C::*member) const
    {
        return FindPropertyByDataMemberOffset(MemberOffsetInObject(static_cast<T CObject::*>(member)));
    }
    CProperty* FindPropertyContainingASubPropertyNamed(const char* name) const;

    // ---- Names ----
    const char* GetClassName() const { return m_pClassName; }
    bool IsNameOfDeletedProperty(const char* name) const;
    void AddDeletedPropertyName(const char* name);
    void SetClassLegacyName(const char* name);
    bool IsLegacyNameForClass(const char* name) const;
    uint32_t GetNumClassLegacyNames() const { return m_LegacyNames.GetCount(); }
    const char* GetClassLegacyName(uint32_t i) const { return i < m_LegacyNames.GetCount() ? m_LegacyNames[i] : nullptr; }
    // "CBrick" gives "Brick"; names whose second letter is not upper case stay whole.
    CJString GetNameNoC() const;
    void GetFriendlyName(CJString& out, const char* suffix = nullptr) const;
    void SetFriendlyName(const CJString& name) { m_FriendlyName = name; }
    void SetClassDescription(const char* text) { m_ClassDescription = text; }
    const CJString& GetClassDescription() const { return m_ClassDescription; }
    void SetGroupToPutThisIn(const char* group);
    void SetGroupToPutThisIn(const CJString& group);
    void SetRelativeGroupToPutChildrenIn(const CJString& relative);
    const CJString& GetGroupToPutThisIn() const { return m_Group; }
    const CJString& GetGroupToPutChildrenIn() const { return m_ChildrenGroup; }

    // ---- Hierarchy ----
    // True when other is this record or one on its base chain; null answers true.
    bool IsA(const CClassInfo* other) const;
    CClassInfo* GetpBaseClassClassInfo() const { return m_pBase; }
    // Appends the derived record and makes every dynamic property of this record usable on it,
    // so a class registered after its base's dynamic properties gets them too.
    void AddDerivedClass(CClassInfo* derived);
    uint32_t GetNumDerivedClasses() const { return m_DerivedClasses.GetCount(); }
    CClassInfo* GetDerivedClass(uint32_t i) const { return i < m_DerivedClasses.GetCount() ? m_DerivedClasses[i] : nullptr; }

    // The effective version once the record is complete (see CNormalClassInfo).
    float GetVersion() const { return m_Version; }
    bool IsAbstract() const { return m_Abstract; }
    uint32_t GetInstanceSize() const { return m_InstanceSize; }
    // Where the class's own fields may start: the first byte after its base's data (a derived
    // class may fill its base's tail padding). Recorded by Declare<C>(); kUnknownFieldsStart
    // for a class that never declared a property through it.
    static constexpr uint32_t kUnknownFieldsStart = 0xFFFFFFFFu;
    uint32_t GetOwnFieldsStart() const { return m_OwnFieldsStart; }
    void SetOwnFieldsStart(uint32_t offset) { m_OwnFieldsStart = offset; }
    // The dynamic properties usable on this class (made with the record; it does not own the
    // descriptors, the global registry does).
    CDynamicPropertyRegistry* GetDynamicPropertyRegistry() const { return m_pDynamicPropertyRegistry; }
    // Marks the descriptor registered and makes it usable on this class and on every class
    // derived from it, now or later. Descriptor types that cannot be dynamic are refused.
    void RegisterDynamicProperty(CProperty* property, CDynamicPropertyRegistry::CDynamicPropertyOptions options);

    // ---- List view: the names of the properties ----
    using CSimpleVirtualArray::Find;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override { return m_PropertyCount; }

    // ---- Factories ----
    virtual CObject* New(const char* file, unsigned int line) = 0;
    virtual CObject* ArrayNew(uint32_t count, const char* file, unsigned int line) = 0;
    virtual void ArrayDeleteAsCorrectType(CObject* array) = 0;

protected:
    // Clones of the base's descriptors become this record's first entries.
    void CopyBaseProperties();

    CProperty** m_pProperties = nullptr;
    const char* m_pClassName;
    CJString m_FriendlyName;
    float m_Version;
    CJString m_ClassDescription;
    CJString m_Group;
    CJString m_ChildrenGroup;
    CClassInfo* m_pBase;
    CArrayPOD<CClassInfo*> m_DerivedClasses;
    CDynamicPropertyRegistry* m_pDynamicPropertyRegistry = nullptr;
    uint32_t m_PropertyCount = 0;
    uint32_t m_InheritedPropertyCount = 0;
    bool m_Abstract = false;
    uint32_t m_InstanceSize;
    uint32_t m_OwnFieldsStart = kUnknownFieldsStart;
    CArrayPOD<const char*> m_LegacyNames;
    CArrayPOD<const char*> m_DeletedPropertyNames;
};

// The record of a class written with the declaration macros: its three factories and the
// function that declares its properties.
class CNormalClassInfo : public CClassInfo {
public:
    // Stores itself in *classInfoSlot first, copies the base's descriptors, runs
    // addProperties, then computes the effective version:
    //   declared + 7 x (own properties) + 3 x (base's effective version).
    // Stored binary data of a class whose property list or base changed thus no longer reads.
    CNormalClassInfo(CClassInfo** classInfoSlot, const char* name, float version, CClassInfo* base,
                     uint32_t size, bool abstract, CNewObjectFunction newObject,
                     CArrayNewObjectFunction arrayNew, CArrayDeleteObjectFunction arrayDelete,
                     CAddPropertiesFunction addProperties);
    ~CNormalClassInfo() override;

    CObject* New(const char* file, unsigned int line) override;
    CObject* ArrayNew(uint32_t count, const char* file, unsigned int line) override;
    void ArrayDeleteAsCorrectType(CObject* array) override;

private:
    CClassInfo** m_ppClassInfoSlot;
    CNewObjectFunction m_pNew;
    CArrayNewObjectFunction m_pArrayNew;
    CArrayDeleteObjectFunction m_pArrayDelete;
};

// Registers a class record with the registry during static initialisation.
class CAutoRegisterClassInfo {
public:
    explicit CAutoRegisterClassInfo(CClassInfo* (*getClassInfo)());
};

// ---- Arrays of objects created by class records ----
// The block holds the element count in front of the elements; the elements are constructed in
// order and destroyed last first.
void* AllocateObjectArrayBlock(uint32_t count, std::size_t elementSize);
uint32_t GetObjectArrayCount(const void* firstElement);
void FreeObjectArrayBlock(void* firstElement, std::size_t elementSize);

template <class T>
CObject* ClassInfoArrayNew(uint32_t count)
{
    T* elements = static_cast<T*>(AllocateObjectArrayBlock(count, sizeof(T)));
    for (uint32_t i = 0; i < count; ++i)
        ::new (static_cast<void*>(elements + i)) T;
    return elements;
}

template <class T>
void ClassInfoArrayDelete(CObject* array)
{
    if (!array)
        return;
    T* elements = static_cast<T*>(array);
    for (uint32_t i = GetObjectArrayCount(elements); i-- > 0;)
        elements[i].~T();
    FreeObjectArrayBlock(elements, sizeof(T));
}

// ---- The declaration pattern ----
//
// In the class body (first, it leaves the access public):
//     class CBrick : public CObject {
//         DECLARE_PERSISTENT_CLASS(CBrick, CObject)
//     ...
// In the class's source file, inside the class's namespace:
//     IMPLEMENT_PERSISTENT_CLASS(CBrick, 1.0f)            (or IMPLEMENT_ABSTRACT_PERSISTENT_CLASS)
//     void CBrick::AddProperties() { auto d = Declare<CBrick>(); d.Int("Hits", &CBrick::m_Hits); ... }
// (object/PropertyDeclaration.h),
// and every constructor calls InitProperties(), every destructor FreeProperties().
#define DECLARE_PERSISTENT_CLASS(ThisClass, BaseClass)                                          \
public:                                                                                         \
    typedef BaseClass CBaseClass;                                                               \
    static CClassInfo* sm_pClassInfo;                                                           \
    static CClassInfo* SGetClassInfo();                                                         \
    static CObject* SNewObject(const char* file, unsigned int line);                            \
    static CObject* SArrayNewObject(uint32_t count, const char* file, unsigned int line);       \
    static void SArrayDeleteAsCorrectType(CObject* array);                                      \
    CClassInfo* GetClassInfo() const override;                                                  \
    static void AddProperty2(CProperty* property, const char* file, unsigned int line)          \
    {                                                                                           \
        SGetClassInfo()->AddProperty2(property, file, line);                                    \
    }                                                                                           \
    static void AddProperty(CProperty* property) { AddProperty2(property, nullptr, 0xFFFFFFFFu); } \
    static void AddProperties();

// The record alone, not yet registered (the class check's tests make classes the list never holds).
#define ORB_DEFINE_CLASS_RECORD(ThisClass, Version, Abstract, New, ArrayNew, ArrayDelete)         \
    CClassInfo* ThisClass::sm_pClassInfo = nullptr;                                             \
    CClassInfo* ThisClass::SGetClassInfo()                                                      \
    {                                                                                           \
        if (!sm_pClassInfo)                                                                     \
            new CNormalClassInfo(&sm_pClassInfo, #ThisClass, Version, CBaseClass::SGetClassInfo(), \
                                 uint32_t(sizeof(ThisClass)), Abstract, New, ArrayNew, ArrayDelete, \
                                 &ThisClass::AddProperties);                                    \
        return sm_pClassInfo;                                                                   \
    }                                                                                           \
    CClassInfo* ThisClass::GetClassInfo() const { return SGetClassInfo(); }

// The record and its registrar. The registrar is named after the class, which its namespace
// holds only once, so test files compiled together in one translation unit never define the
// same registrar twice.
#define ORB_IMPLEMENT_CLASS_RECORD(ThisClass, Version, Abstract, New, ArrayNew, ArrayDelete) \
    ORB_DEFINE_CLASS_RECORD(ThisClass, Version, Abstract, New, ArrayNew, ArrayDelete)        \
    static CAutoRegisterClassInfo s_AutoRegisterClassInfo_##ThisClass(&ThisClass::SGetClassInfo);

// The factories of a class that can be created by name.
#define ORB_DEFINE_CLASS_FACTORIES(ThisClass)                                                   \
    CObject* ThisClass::SNewObject(const char*, unsigned int) { return new ThisClass; }         \
    CObject* ThisClass::SArrayNewObject(uint32_t count, const char*, unsigned int)              \
    {                                                                                           \
        return ClassInfoArrayNew<ThisClass>(count);                                             \
    }                                                                                           \
    void ThisClass::SArrayDeleteAsCorrectType(CObject* array) { ClassInfoArrayDelete<ThisClass>(array); }

#define IMPLEMENT_PERSISTENT_CLASS(ThisClass, Version)                                          \
    ORB_DEFINE_CLASS_FACTORIES(ThisClass)                                                       \
    ORB_IMPLEMENT_CLASS_RECORD(ThisClass, Version, false, &ThisClass::SNewObject,               \
                               &ThisClass::SArrayNewObject, &ThisClass::SArrayDeleteAsCorrectType)

// Abstract classes cannot be created by name: their factories answer nothing.
#define IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(ThisClass, Version)                                 \
    CObject* ThisClass::SNewObject(const char*, unsigned int) { return nullptr; }               \
    CObject* ThisClass::SArrayNewObject(uint32_t, const char*, unsigned int) { return nullptr; } \
    void ThisClass::SArrayDeleteAsCorrectType(CObject*) {}                                      \
    ORB_IMPLEMENT_CLASS_RECORD(ThisClass, Version, true, nullptr, nullptr, nullptr)
