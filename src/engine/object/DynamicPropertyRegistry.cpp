/*
 * Keeps property descriptors with their editor options in a list sorted by name, so that a lookup
 * can search it binarily and fall back to legacy names. A registry that receives a descriptor also
 * passes it on to the global registry, which deletes its descriptors when it is destroyed; the
 * other registries merely point to them. Each new registration sorts the list again, so an index
 * obtained earlier may afterwards stand for another property.
 */
#include "object/DynamicPropertyRegistry.h"

#include <algorithm>
#include <strings.h>

#include "object/ClassInfo.h"
#include "object/Object.h"
#include "object/Property.h"

namespace {

const char* SafeName(const char* name) { return name ? name : ""; }

}  // namespace

CDynamicPropertyRegistry::CDynamicPropertyRegistry(bool ownsProperties) : m_OwnsProperties(ownsProperties)
{
    // An empty list is in order; the binary search of Find relies on the flag.
    SetIsSorted(true);
}

CDynamicPropertyRegistry::~CDynamicPropertyRegistry()
{
    // Class registries hold the same pointers as the global one, so deleting them without this
    // flag would free a descriptor twice.
    if (m_OwnsProperties)
        for (uint32_t i = m_Items.GetCount(); i-- > 0;)
            delete m_Items[i].m_pProperty;
    m_Items.Set(nullptr, 0);
}

CDynamicPropertyRegistry* CDynamicPropertyRegistry::GetGlobalInstance()
{
    // Being local to the function, the registry is built by the first caller, so static
    // initialisers of other source files can register whatever order they run in.
    static CDynamicPropertyRegistry s_Global(true);
    return &s_Global;
}

void CDynamicPropertyRegistry::RegisterProperty(CProperty* property, CDynamicPropertyOptions options)
{
    if (!property)
        return;
    // The test compares pointers, not names: two descriptors with the same name can both be
    // listed. Registering the same descriptor again keeps the options it was first given.
    if (FindProperty(property) < 0) {
        m_Items.Add(CDynamicPropertyRegistryItem{property, options});
        SortByName();
    }
    // Runs even when the descriptor was already listed here. The comparison with this ends the
    // recursion once the global registry itself is registering.
    CDynamicPropertyRegistry* global = GetGlobalInstance();
    if (this != global && global->FindProperty(property) < 0)
        global->RegisterProperty(property, options);
}

// The stable sort leaves descriptors with equal names in the order they were registered.
void CDynamicPropertyRegistry::SortByName()
{
    // The same comparison as the binary search of the C-string Find.
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [](const CDynamicPropertyRegistryItem& a, const CDynamicPropertyRegistryItem& b) {
                         return strcasecmp(SafeName(a.m_pProperty->GetName()), SafeName(b.m_pProperty->GetName())) < 0;
                     });
    SetIsSorted(true);
}

CProperty* CDynamicPropertyRegistry::FindPropertyByName(const char* name)
{
    if (!name)
        return nullptr;
    const unsigned int index = Find(name, NotFound);
    if (index < m_Items.GetCount())
        return m_Items[index].m_pProperty;
    // The list is not ordered by legacy name, so this pass is linear. It runs after the search by
    // current name, so a current name wins over another property's legacy name. Empty legacy names
    // are skipped, or an empty search text would match them.
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        const CJString& legacy = m_Items[i].m_pProperty->GetLegacyNameJ();
        if (legacy.ContainsSomething() && legacy.CompareNoCase(name) == 0)
            return m_Items[i].m_pProperty;
    }
    return nullptr;
}

int CDynamicPropertyRegistry::FindProperty(const CProperty* property) const
{
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i].m_pProperty == property)
            return int(i);
    return -1;
}

CProperty* CDynamicPropertyRegistry::GetPropertyDescriptor(unsigned int i) const
{
    return i < m_Items.GetCount() ? m_Items[i].m_pProperty : nullptr;
}

CDynamicPropertyRegistry::CDynamicPropertyOptions CDynamicPropertyRegistry::GetOptions(unsigned int i) const
{
    // An index past the end gets the option that the editor menu never lists.
    return i < m_Items.GetCount() ? m_Items[i].m_Options : CDynamicPropertyOptions(eAttachedByCodeOnly);
}

// Appends to indexes without clearing it. With options 0, 2, 1 and an object that already has the
// first property, only index 2 is appended and the answer is 1.
unsigned int CDynamicPropertyRegistry::GetPropertiesTheEditorOffers(const CObject* object,
                                                                   CArrayPOD<unsigned int>* indexes) const
{
    if (!object || !indexes)
        return 0;
    unsigned int added = 0;
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        const CDynamicPropertyOptions options = m_Items[i].m_Options;
        if (options != eOfferedByEditor && options != eOfferedByEditorDisabled)
            continue;
        if (object->HasA(m_Items[i].m_pProperty))
            continue;
        indexes->Add(i);
        ++added;
    }
    return added;
}

const char* CDynamicPropertyRegistry::GetString(unsigned int i)
{
    return i < m_Items.GetCount() ? m_Items[i].m_pProperty->GetName() : nullptr;
}

CJString CDynamicPropertyRegistry::GetJString(unsigned int i)
{
    return i < m_Items.GetCount() ? m_Items[i].m_pProperty->GetNameJ() : CJString();
}

// ---- Static registration ----

CAutoRegisterDynamicProperty::CAutoRegisterDynamicProperty(CProperty* property, CClassInfo* classInfo,
                                                           CDynamicPropertyRegistry::CDynamicPropertyOptions options,
                                                           const char* description)
{
    if (!property || !classInfo)
        return;
    // A null description leaves the descriptor's own text in place.
    if (description)
        property->SetDescription(description);
    classInfo->RegisterDynamicProperty(property, options);
}
