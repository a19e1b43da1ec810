// Declarations that must not compile, one per CASE (CASE 0 is the valid counterpart of them all
// and must compile). Built by CTest with -fsyntax-only; see tests/engine/object/CMakeLists.txt.
#include "object/PropertyDeclaration.h"

class CBase : public CObject {
    DECLARE_PERSISTENT_CLASS(CBase, CObject)
    int m_BaseValue = 0;
    void SetBaseValue(int) {}
};

class CDeclared : public CBase {
    DECLARE_PERSISTENT_CLASS(CDeclared, CBase)
    int m_Value = 0;
    float* m_pWeights = nullptr;
    unsigned int m_NumWeights = 0;
    void SetValue(int) {}
};

class COther : public CObject {
    DECLARE_PERSISTENT_CLASS(COther, CObject)
    int m_Value = 0;
    CDeclared* m_pDeclared = nullptr;
    void SetValue(int) {}
};

void CDeclared::AddProperties()
{
    [[maybe_unused]] auto d = Declare<CDeclared>();
#if CASE == 0
    d.Int("Value", &CDeclared::m_Value).Setter(&CDeclared::SetValue).Default(1).Range(0, 9);
    d.Int("Base Value", &CDeclared::m_BaseValue).Setter(&CDeclared::SetBaseValue);
    d.PropertyArray("Weights", &CDeclared::m_NumWeights, &CDeclared::m_pWeights, CFloatElement("Weight"));
#elif CASE == 1
    d.Int("Value", &COther::m_Value);  // another class's field
#elif CASE == 2
    d.Int("Value", &CDeclared::m_Value).Setter(&COther::SetValue);  // another class's setter
#elif CASE == 3
    d.PObject("Declared", &COther::m_pDeclared);  // another class's field, through a deduced row
#elif CASE == 4
    d.PropertyArray("Weights", &CDeclared::m_NumWeights, &CDeclared::m_pWeights, CIntElement("Weight"));  // ints
#elif CASE == 5
    auto row = d.Int("Value", &CDeclared::m_Value);  // a row's options belong to its one statement
    row.Default(1);
#elif CASE == 6
    d.Int("Value", &CDeclared::m_Value).Step(1.0f);  // integers step by 1
#elif CASE == 7
    d.Int("Value", &CDeclared::m_Value).SpecialValue(-1, "None");  // signed integers have no named values
#endif
}

void COther::AddProperties()
{
#if CASE == 8
    Declare<COther>().Int("Value", &CDeclared::m_Value);  // a class derived from another is no base of it
#endif
}
