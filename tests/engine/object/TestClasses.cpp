/*
 * Registers the persistent test classes with their versions and ties property keys to members,
 * together with defaults, ranges, units and special values. A class declares just its own members,
 * so CTestDerived adds "Extra" to what its base declares. CTestCustomKeys also handles a key that
 * has no declared property.
 */
#include "TestClasses.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/MemFile.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CTestOneProperty, 1.0f)

void CTestOneProperty::AddProperties()
{
    auto d = Declare<CTestOneProperty>();
    d.Int("Value", &CTestOneProperty::m_Value);
}

IMPLEMENT_PERSISTENT_CLASS(CTestValues, 2.0f)

void CTestValues::AddProperties()
{
    auto d = Declare<CTestValues>();
    d.Int("Count", &CTestValues::m_Count).Default(5);
    // SetPercent counts its calls in m_SetterCalls, so a test can tell a write through the setter
    // from a plain store.
    d.Int("Percent", &CTestValues::m_Percent).Units("%").Setter(&CTestValues::SetPercent).Default(50).Range(0, 100);
    d.Long("Long Value", &CTestValues::m_Long).Default(-1).Range(-10, 10);
    // Zero lies outside the range 1 to 9 and is allowed for by its own special value.
    d.Uint("Mode", &CTestValues::m_Flags).Range(1, 9).SpecialValue(0, "none");
    d.Uint("Big", &CTestValues::m_Big).Units("units").Default(7);
    d.Uint("Huge", &CTestValues::m_Huge).Default(8);
    d.Bool("Enabled", &CTestValues::m_Enabled).Default(true);
    // Both bits share m_Bits under separate masks, so a value of 5 has both set and 4 has just
    // "Bit Four".
    d.Bit("Bit One", &CTestValues::m_Bits, 1u);
    d.Bit("Bit Four", &CTestValues::m_Bits, 4u).Default(true);
    d.Float("Motion/Speed", &CTestValues::m_Speed).Units("pixels").Default(2.5f).Range(0.0f, 10.0f).Step(0.5f);
    d.Float("Free Float", &CTestValues::m_Free).Default(0.1f).SpecialValue(-1.0f, "Unlimited");
    d.LongLong("Wide", &CTestValues::m_Wide).Default(1234567890123LL);
}

IMPLEMENT_PERSISTENT_CLASS(CTestDerived, 1.0f)

void CTestDerived::AddProperties()
{
    auto d = Declare<CTestDerived>();
    d.Int("Extra", &CTestDerived::m_Extra).Default(42);
}

IMPLEMENT_PERSISTENT_CLASS(CTestSibling, 1.0f)

void CTestSibling::AddProperties()
{
    auto d = Declare<CTestSibling>();
    d.Float("Other", &CTestSibling::m_Other).Default(0.5f);
}

IMPLEMENT_PERSISTENT_CLASS(CTestCustomKeys, 1.0f)

void CTestCustomKeys::AddProperties()
{
    auto d = Declare<CTestCustomKeys>();
    d.Int("Number", &CTestCustomKeys::m_Number).LegacyName("Numbr");
    SGetClassInfo()->AddDeletedPropertyName("Gone Key");
}

void CTestCustomKeys::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    // The comparison is exact, so a key in another case goes on to the base class. Text that does
    // not start with a number gives 0 from atoi.
    if (std::string(name) == "Old Name") {
        m_OldNumber = std::atoi(value);
        return;
    }
    CObject::ReadCustomPropertyAscii(name, value, stream);
}

IMPLEMENT_PERSISTENT_CLASS(CTestSwallowsKeys, 1.0f)

void CTestSwallowsKeys::AddProperties()
{
    auto d = Declare<CTestSwallowsKeys>();
    d.Int("Number", &CTestSwallowsKeys::m_Number);
}

IMPLEMENT_PERSISTENT_CLASS(CTestWithReferences, 1.0f)

void CTestWithReferences::AddProperties()
{
    auto d = Declare<CTestWithReferences>();
    d.Int("Number", &CTestWithReferences::m_Number);
}

// Needs the abstract form of the macro, because Pure has no body and the class cannot be
// instantiated.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CTestAbstractBase, 1.0f)

void CTestAbstractBase::AddProperties() {}
