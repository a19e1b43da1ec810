// The members of a persistent class that declares no properties yet (the stand-ins of classes
// whose issue will declare them): an empty AddProperties, and a constructor and destructor that
// set up and tear down their (empty) class level.
#pragma once

#define ORB_STAND_IN_CLASS_MEMBERS(C) \
    void C::AddProperties() {}        \
    C::C() { InitProperties(); }      \
    C::~C() { FreeProperties(); }
