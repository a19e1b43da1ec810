// Brick references by name.
#include "game/core/Expressions.h"

#include "game/core/BrickBase.h"
#include "object/PropertyDeclaration.h"

// Decides whether a brick is the one a script names, without regard to case. CheckForMatch is the
// general entry: it compares the names as they stand or, on request, passes the brick to
// CheckForMatchIgnoreingSpaces, which compares copies without white space.
IMPLEMENT_PERSISTENT_CLASS(CScriptReferenceToTarget, 1.0f)

void CScriptReferenceToTarget::AddProperties()
{
    auto d = Declare<CScriptReferenceToTarget>();
    d.String<CScriptTargetProperty>("Name", &CScriptReferenceToTarget::m_Name);
}

CScriptReferenceToTarget::CScriptReferenceToTarget() { InitProperties(); }
CScriptReferenceToTarget::CScriptReferenceToTarget(const char* name)
{
    InitProperties();
    m_Name = CJString(name);
}
CScriptReferenceToTarget::~CScriptReferenceToTarget() { FreeProperties(); }

bool CScriptReferenceToTarget::CheckForMatch(const CBrickBase* brick, bool ignoreSpaces) const
{
    // Tested ahead of both ways of comparing, so a null brick never matches.
    if (!brick)
        return false;
    if (ignoreSpaces)
        return CheckForMatchIgnoreingSpaces(brick);
    return brick->GetScriptingName().CompareNoCase(m_Name) == 0;
}

bool CScriptReferenceToTarget::CheckForMatchIgnoreingSpaces(const CBrickBase* brick) const
{
    if (!brick || !m_Name.GetLen() || !brick->GetScriptingName().GetLen())
        return false;
    // Stripping changes a string in place, so copies are used and both stored names stay as they
    // are. "Red Brick" and "redbrick" match here, but not in the plain comparison.
    CJString wanted(m_Name);
    CJString name(brick->GetScriptingName());
    wanted.StripWhiteSpace();
    name.StripWhiteSpace();
    return name.CompareNoCase(wanted) == 0;
}
