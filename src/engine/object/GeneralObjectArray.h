// CGeneralObjectArray: the one asset list of designer-edited records of any class ("General
// Objects"), kept as .Object.txt files below "Resources" and fetched by name.
#pragma once

#include "object/ObjectFileArray.h"

class CGeneralObjectArray : public CObjectArrayTemplate<CObject, CObjectFileExtension> {
public:
    // The list, created on the first call and destroyed at exit. The game object declares it
    // with BuildObjectList("General Objects", "Resources", 0).
    static CGeneralObjectArray* Instance();

    CGeneralObjectArray() = default;
    ~CGeneralObjectArray() override;
};
