// CDynamicPropertyRegistry: the dynamic properties usable on one class, or anywhere (the global
// registry owns every registered descriptor), sorted by name; and the static registration object.
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/VirtualArray.h"

class CProperty;
class CClassInfo;
class CObject;

class CDynamicPropertyRegistry : public CSimpleVirtualArray {
public:
    // How the property window treats a registered property that an object lacks. The value is
    // 32 bits wide; other values than those named here are kept as given.
    typedef uint32_t CDynamicPropertyOptions;
    enum : uint32_t {
        eOfferedByEditor = 0,          // the add-dynamic-property menu offers it
        eOfferedByEditorDisabled = 1,  // listed by the menu, but not chosen there
        eAttachedByCodeOnly = 2,       // never listed: code attaches it
    };

    struct CDynamicPropertyRegistryItem {
        CProperty* m_pProperty;
        CDynamicPropertyOptions m_Options;
    };

    // ownsProperties: the descriptors are deleted with the registry (the global one only).
    explicit CDynamicPropertyRegistry(bool ownsProperties);
    ~CDynamicPropertyRegistry() override;

    // The registry of every dynamic property, made on first use and destroyed at exit.
    static CDynamicPropertyRegistry* GetGlobalInstance();

    // Adds the descriptor (a descriptor already here is not added twice) and keeps the items
    // sorted by name. A class registry passes a descriptor that the global registry does not
    // hold yet on to it, so the global registry ends up owning every descriptor.
    void RegisterProperty(CProperty* property, CDynamicPropertyOptions options);

    // By name (case-insensitive, binary search), then by legacy name; null when none.
    CProperty* FindPropertyByName(const char* name);
    // The index of the descriptor, or -1.
    int FindProperty(const CProperty* property) const;
    CProperty* GetPropertyDescriptor(unsigned int i) const;
    CDynamicPropertyOptions GetOptions(unsigned int i) const;

    // The add-dynamic-property menu of the property window: the indexes of the registered
    // properties the object lacks and that the menu lists (options 0 and 1), in registry
    // order. Answers how many were appended.
    unsigned int GetPropertiesTheEditorOffers(const CObject* object, CArrayPOD<unsigned int>* indexes) const;

    // ---- List view: the descriptors' names ----
    using CSimpleVirtualArray::Find;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override { return m_Items.GetCount(); }

private:
    void SortByName();

    CArrayPOD<CDynamicPropertyRegistryItem> m_Items;
    bool m_OwnsProperties;
};

// Registers a descriptor as a dynamic property of a class during static initialisation. A
// description given here replaces the descriptor's own.
class CAutoRegisterDynamicProperty {
public:
    CAutoRegisterDynamicProperty(CProperty* property, CClassInfo* classInfo,
                                 CDynamicPropertyRegistry::CDynamicPropertyOptions options,
                                 const char* description);
};
