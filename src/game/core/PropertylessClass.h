// The members of a persistent class that declares no properties of its own (a base or a kind
// whose state is all in code): an empty AddProperties, and a constructor and destructor that set
// up and tear down their (empty) class level.
#pragma once

#define ORB_PROPERTYLESS_CLASS_MEMBERS(C) \
    void C::AddProperties() {}            \
    C::C() { InitProperties(); }          \
    C::~C() { FreeProperties(); }
