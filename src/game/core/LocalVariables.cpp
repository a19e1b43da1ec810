// Brick variables: the variable, the set and the dynamic property that carries it.
#include "game/core/LocalVariables.h"

#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/PlayLimits.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"

// Keeps named script variables on an object by hanging a CLocalVariables set on it through a
// dynamic property. The static functions take the object, fetch its set through the descriptor and
// pass the work to the member functions of the same name, which search the list with Find. Each
// value is held as text beside its type and turned back into a typed variant when read. Reading
// never attaches a set, while writing attaches one on demand.
IMPLEMENT_PERSISTENT_CLASS(CLocalVariable, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CLocalVariables, 1.0f)

CPObjectProperty* const pLocalVariablesPropertyDescriptor =
    CPObjectElement<CLocalVariables>("Local Variables").DefaultClass(CLocalVariables::SGetClassInfo()).Make();

namespace {

// Must stay below the descriptor: objects at file level are initialized in the order they are
// defined, so the pointer is already set when it is registered here.
CAutoRegisterDynamicProperty s_RegisterLocalVariables(pLocalVariablesPropertyDescriptor, CBrickBase::SGetClassInfo(),
                                                      CDynamicPropertyRegistry::eOfferedByEditor, nullptr);

CPropertyArrayProperty* VariableListProperty()
{
    // The list is found through its count member, and the cast holds only while AddProperties
    // declares that member as a PropertyArray.
    static CPropertyArrayProperty* s_pProperty = static_cast<CPropertyArrayProperty*>(
        CLocalVariables::SGetClassInfo()->FindPropertyByMember(&CLocalVariables::m_NumLocalVariables));
    return s_pProperty;
}

}  // namespace

// ======================================================================================
// One variable
// ======================================================================================

void CLocalVariable::AddProperties()
{
    auto d = Declare<CLocalVariable>();
    d.String("Name", &CLocalVariable::m_Name).Default("Variable Name");
    d.String("Value", &CLocalVariable::m_Value);
    d.List<CFirstItemWhenMissingListProperty>("Type", &CLocalVariable::m_Type, &VariantTypeTable).Default("Float");
}

CLocalVariable::CLocalVariable() { InitProperties(); }
CLocalVariable::CLocalVariable(const CJString& name, const CVariant& value)
{
    // Comes first so that the name, value and type assigned below have the last word.
    InitProperties();
    m_Name = name;
    m_Value = value.GetString();
    m_Type = value.GetType();
}
CLocalVariable::~CLocalVariable() { FreeProperties(); }

void CLocalVariable::GetDescription(CJString& out, const char*)
{
    out = m_Name;
    out += " = ";
    out += m_Value;
    // A type above eString gets no suffix. A float named "Speed" with the text "3" reads "Speed =
    // 3 (Float)".
    if (m_Type <= CVariant::eString) {
        out += " (";
        out += VariantTypeTable.GetString(m_Type);
        out += ")";
    }
}

// ======================================================================================
// The set
// ======================================================================================

void CLocalVariables::AddProperties()
{
    auto d = Declare<CLocalVariables>();
    d.PropertyArray(
         "Variable List", &CLocalVariables::m_NumLocalVariables, &CLocalVariables::m_LocalVariables,
         CPObjectElement<CLocalVariable>("Variable").DefaultClass(CLocalVariable::SGetClassInfo()).HideDelete())
        .Capacity(&CLocalVariables::m_LocalVariablesCapacity);
}

CLocalVariables::CLocalVariables() { InitProperties(); }
CLocalVariables::~CLocalVariables() { FreeProperties(); }

CLocalVariable* CLocalVariables::Find(const CJString& name) const
{
    // The first match wins, so if a list holds both "Speed" and "SPEED", the later one cannot be
    // reached by name.
    for (unsigned int i = 0; i < m_NumLocalVariables; ++i) {
        CLocalVariable* variable = m_LocalVariables[i];
        if (variable && variable->m_Name.CompareNoCase(name) == 0)
            return variable;
    }
    return nullptr;
}

bool CLocalVariables::GetLocalVariable(const CJString& name, CVariant* result) const
{
    result->SetString(CJString());
    const CLocalVariable* variable = Find(name);
    if (!variable)
        return false;
    result->SetByType(variable->m_Value, CVariant::Type(variable->m_Type));
    return true;
}

void CLocalVariables::SetLocalVariable(const CJString& name, const CVariant* value)
{
    // Stands in for a null value and is declared at function level, because the pointer to it is
    // used until the end.
    CVariant empty;
    if (!value)
        value = &empty;
    // Overwriting comes before the cap check, so existing variables can still be assigned when the
    // set is full.
    if (CLocalVariable* variable = Find(name)) {
        variable->m_Value = value->GetString();
        variable->m_Type = value->GetType();
        return;
    }
    // A script that names a new variable at every step keeps no more than the cap.
    if (!CPlayLimits::MayHoldAnother(CPlayLimits::eVariables, m_NumLocalVariables))
        return;
    CInstanceData* slot = VariableListProperty()->AddItem(AsInstanceData(this));
    auto** entry = reinterpret_cast<CLocalVariable**>(slot);
    // The slot is the address of the new pointer in the list. Whatever object AddItem put there is
    // deleted before the pointer is replaced, or it would leak; deleting null does nothing.
    delete *entry;
    *entry = new CLocalVariable(name, *value);
}

CLocalVariables* CLocalVariables::GetPluginVariables(CObject* object, bool create)
{
    if (!object)
        return nullptr;
    auto* variables = static_cast<CLocalVariables*>(pLocalVariablesPropertyDescriptor->GetValue(object));
    if (!variables && create) {
        variables = new CLocalVariables;
        pLocalVariablesPropertyDescriptor->SetValue(object, variables);
    }
    return variables;
}

bool CLocalVariables::GetLocalVariable(CObject* object, const CJString& name, CVariant* result)
{
    // Cleared here as well, since the member function is not reached when the object has no set.
    result->SetString(CJString());
    CLocalVariables* variables = GetPluginVariables(object, false);
    return variables && variables->GetLocalVariable(name, result);
}

void CLocalVariables::SetLocalVariable(CObject* object, const CJString& name, const CVariant* value)
{
    if (CLocalVariables* variables = GetPluginVariables(object, true))
        variables->SetLocalVariable(name, value);
}

CLocalVariables* CLocalVariables::DetachLocalVariables(CObject* object)
{
    return static_cast<CLocalVariables*>(pLocalVariablesPropertyDescriptor->DetachValue(object));
}

void CLocalVariables::ReplaceLocalVariables(CObject* object, CLocalVariables* variables)
{
    // The set belongs to this function from the call on, so it is deleted when there is no object
    // to take it.
    if (!object) {
        delete variables;
        return;
    }
    if (!variables && !object->HasA(pLocalVariablesPropertyDescriptor))
        return;
    pLocalVariablesPropertyDescriptor->SetValue(object, variables);
}

void CLocalVariables::DuplicateLocalVariables(CObject* source, CObject* destination)
{
    CLocalVariables* variables = GetPluginVariables(source, false);
    if (!variables || !destination)
        return;
    // The copy is finished before the destination's old set is replaced, so source and destination
    // may be the same object. A source without a set leaves the destination unchanged.
    ReplaceLocalVariables(destination, static_cast<CLocalVariables*>(variables->CloneObject(__FILE__, __LINE__)));
}
