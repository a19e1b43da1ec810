// The list of general objects.
#include "object/GeneralObjectArray.h"

CGeneralObjectArray* CGeneralObjectArray::Instance()
{
    static CGeneralObjectArray s_List;
    return &s_List;
}

CGeneralObjectArray::~CGeneralObjectArray() = default;
