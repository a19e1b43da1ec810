// The lists of self-clearing pointers and the dynamic property that carries them.
#include "object/SmartPointerToBeNulled.h"

#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBasePointerToBeNulledArray, 0.0f)

void CBasePointerToBeNulledArray::AddProperties() {}

CBasePointerToBeNulledArray::~CBasePointerToBeNulledArray()
{
    NullAllReferences();
    FreeProperties();
}

void CBasePointerToBeNulledArray::AddPointerToBeNulledWhenThisIsDeleted(CGenericPointerToBeNulled* pointer)
{
    if (pointer)
        m_Pointers.Add(pointer);
}

void CBasePointerToBeNulledArray::RemovePointerToBeNulledWhenThisIsDeleted(CGenericPointerToBeNulled* pointer)
{
    m_Pointers.RemoveByValue(pointer);
}

void CBasePointerToBeNulledArray::NullAllReferences()
{
    for (uint32_t i = m_Pointers.GetCount(); i-- > 0;)
        m_Pointers[i]->NullReference();
    m_Pointers.Set(nullptr, 0);  // emptied, storage kept
}

IMPLEMENT_PERSISTENT_CLASS(CPointerToBeNulledArray, 0.0f)

void CPointerToBeNulledArray::AddProperties() {}

CPObjectProperty* CPointerToBeNulledArray::GetPointerArrayProperty()
{
    // Made and registered on CObject by whoever needs it first (the first pointer that
    // acquires a persistent target), so no start-up order matters; the global dynamic-property
    // registry owns it from then on. A list is bookkeeping of the running program: an object
    // read before any pointer existed has none to restore.
    static CPObjectProperty* s_pProperty = [] {
        CPObjectProperty* property =
            CPObjectElement<CPointerToBeNulledArray>("PointerToBeNulledArray").Editable(eNeverShown).Make();
        // Bookkeeping of the running program: no editor and no menu entry offer it, and no
        // file carries it (an object that has pointers to it is written as one without).
        CObject::SGetClassInfo()->RegisterDynamicProperty(property, CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return s_pProperty;
}

CPointerToBeNulledArray* CPointerToBeNulledArray::GetExistingPointerArray(CObject* object)
{
    if (!object)
        return nullptr;
    return TemplateSafeCast<CPointerToBeNulledArray>(GetPointerArrayProperty()->GetValue(object));
}

void CPointerToBeNulledArray::SetPointerArray(CObject* object, CPointerToBeNulledArray* array)
{
    if (object)
        GetPointerArrayProperty()->SetValue(object, array);
}
