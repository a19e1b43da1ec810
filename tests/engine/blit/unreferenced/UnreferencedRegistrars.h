// A persistent class that no code refers to (only the start-up class table names it); the blit
// tests create it by name.
#pragma once

#include "object/Object.h"

class CUnreferencedTestClass : public CObject {
    DECLARE_PERSISTENT_CLASS(CUnreferencedTestClass, CObject)
public:
    CUnreferencedTestClass() { InitProperties(); }
    ~CUnreferencedTestClass() override { FreeProperties(); }
};
