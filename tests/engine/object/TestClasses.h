// Small persistent classes for the object-model tests: every value property type, a setter,
// a derived class, a class that overrides custom keys, and a class declared 1.0 with one
// property directly below CObject.
#pragma once

#include <cstdint>
#include <string>

#include "object/Object.h"
#include "object/ObjectStream.h"
#include "ObjectBytes.h"
#include "object/PropertyTypes.h"
#include "TempDataFolder.h"

// One property of its own, version 1.0: its effective version is 1 + 7 + 3 x 7 = 29.
class CTestOneProperty : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestOneProperty, CObject)
    CTestOneProperty() { InitProperties(); }
    ~CTestOneProperty() override { FreeProperties(); }

    int m_Value = 0;
};

// Every value property type.
class CTestValues : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestValues, CObject)
    CTestValues() { InitProperties(); }
    ~CTestValues() override { FreeProperties(); }

    int SetPercent(int value)
    {
        ++m_SetterCalls;
        m_Percent = value;
        return value;
    }

    int m_Count = 0;           // "Count", unranged
    int m_Percent = 0;         // "Percent", 0..100, with setter
    long m_Long = 0;           // "Long Value", -10..10
    unsigned int m_Flags = 0;  // "Mode" (special values) and two bits share nothing: see m_Bits
    unsigned int m_Big = 0;    // "Big", with units (0..4294967294)
    unsigned int m_Huge = 0;   // "Huge", without units (0..4294967295)
    bool m_Enabled = false;    // "Enabled"
    unsigned int m_Bits = 0;   // "Bit One" (mask 1) and "Bit Four" (mask 4)
    float m_Speed = 0.0f;      // "Motion/Speed", 0..10
    float m_Free = 0.0f;       // "Free Float", unranged, special value "Unlimited" = -1
    long long m_Wide = 0;      // "Wide", unranged
    int m_SetterCalls = 0;     // not persistent
};

// Derived from CTestValues with one more field.
class CTestDerived : public CTestValues {
    DECLARE_PERSISTENT_CLASS(CTestDerived, CTestValues)
    CTestDerived() { InitProperties(); }
    ~CTestDerived() override { FreeProperties(); }

    int m_Extra = 0;  // "Extra", default 42
};

// A second class derived from CTestValues: shares only the base's fields with CTestDerived.
class CTestSibling : public CTestValues {
    DECLARE_PERSISTENT_CLASS(CTestSibling, CTestValues)
    CTestSibling() { InitProperties(); }
    ~CTestSibling() override { FreeProperties(); }

    float m_Other = 0.0f;  // "Other", default 0.5
};

// Keeps older keys readable: "Old Name" sets m_Name's number; anything else goes to the root.
class CTestCustomKeys : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestCustomKeys, CObject)
    CTestCustomKeys() { InitProperties(); }
    ~CTestCustomKeys() override { FreeProperties(); }

    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    int m_Number = 0;      // "Number" (legacy key "Numbr")
    int m_OldNumber = 0;   // not persistent: set by the custom key "Old Name"
};

// Swallows every unknown key without calling the root: a block after such a key is an error.
class CTestSwallowsKeys : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestSwallowsKeys, CObject)
    CTestSwallowsKeys() { InitProperties(); }
    ~CTestSwallowsKeys() override { FreeProperties(); }

    void ReadCustomPropertyAscii(const char*, const char*, CObjectStream*) override {}

    int m_Number = 0;  // "Number"
};

// Asks for references when written to a named file.
class CTestWithReferences : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestWithReferences, CObject)
    CTestWithReferences() { InitProperties(); }
    ~CTestWithReferences() override { FreeProperties(); }

    bool GetShouldEnableReferencesWhenSaving() override { return true; }

    int m_Number = 0;  // "Number"
};

// An abstract class (registered, cannot be made by name).
class CTestAbstractBase : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestAbstractBase, CObject)
    CTestAbstractBase() { InitProperties(); }
    ~CTestAbstractBase() override { FreeProperties(); }
    virtual int Pure() = 0;
};

