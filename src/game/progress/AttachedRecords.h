// Records that ride on a player's profile as dynamic properties (achievement history and
// counters, tutorial history): each an owned object of its class, registered for any object
// before any profile is read (so "Stats.dat" finds it by its key) and attached on first use.
#pragma once

#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"

// A dynamic property holding an owned object of class T, usable on any object and attached by
// code (the property window lists it without offering it).
template <class T>
CPObjectProperty* RegisterAttachedRecordProperty(const char* key)
{
    CPObjectProperty* property = CPObjectElement<T>(key).DefaultClass(T::SGetClassInfo()).FixedClass().Make();
    CObject::SGetClassInfo()->RegisterDynamicProperty(property, CDynamicPropertyRegistry::eOfferedByEditorDisabled);
    return property;
}

// The object of class T that the property holds on the owner, made with its defaults and
// attached when missing.
template <class T>
T* AttachedRecord(CObject* owner, CProperty* property)
{
    auto* typed = static_cast<CPObjectProperty*>(property);
    if (T* held = TemplateSafeCast<T>(typed->GetValue(owner)))
        return held;
    T* made = new T;
    made->ResetToDefault();
    typed->SetValue(owner, made);
    return made;
}
