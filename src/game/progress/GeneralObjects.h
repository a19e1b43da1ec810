// Named items found once (a missing one ends the program, as shipped data must hold it) and
// fetched by index on every call: the designer-edited singleton records of the game (general
// objects), so an edited record is seen at once, and the frames and layouts drawn by name.
#pragma once

#include "object/GeneralObjectArray.h"
#include "runtime/Fatal.h"

// The index of the named item of the list (a missing one ends the program). The index found is
// kept in the cache and looked up again only when the list no longer holds the name there (a
// list built anew, as a new game's is).
template <class TList>
unsigned int FindNoFailCached(TList& list, const char* name, unsigned int* cache)
{
    if (*cache >= list.GetNumItems() || list.GetJString(*cache).CompareNoCase(name) != 0)
        *cache = list.FindNoFail(name);
    return *cache;
}

// The general object of that name, of class T.
template <class T>
T* GeneralObjectNamed(const char* name)
{
    CGeneralObjectArray* list = CGeneralObjectArray::Instance();
    static unsigned int s_Index = CVirtualArray::NotFound;
    CObject* object = list->GetObject(FindNoFailCached(*list, name, &s_Index));
    if (!object || !object->IsA(T::SGetClassInfo())) {
        CJString text("The general object \"");
        text += name;
        text += "\" is not a ";
        text += T::SGetClassInfo()->GetClassName();
        FatalSystemMessage("Invalid class type", text.GetCharPtr());
    }
    return static_cast<T*>(object);
}
