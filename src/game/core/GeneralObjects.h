// The designer-edited singleton records of the game: general objects found by name once
// (a missing one ends the program, as shipped data must hold it) and fetched by index on every
// call, so an edited record is seen at once.
#pragma once

#include "object/GeneralObjectArray.h"
#include "runtime/Fatal.h"

// The general object of that name, of class T; one lookup per call site.
template <class T>
T* GeneralObjectNamed(const char* name)
{
    static const unsigned int s_Index = CGeneralObjectArray::Instance()->FindNoFail(name);
    CObject* object = CGeneralObjectArray::Instance()->GetObject(s_Index);
    if (!object || !object->IsA(T::SGetClassInfo())) {
        CJString text("The general object \"");
        text += name;
        text += "\" is not a ";
        text += T::SGetClassInfo()->GetClassName();
        FatalSystemMessage("Invalid class type", text.GetCharPtr());
    }
    return static_cast<T*>(object);
}
