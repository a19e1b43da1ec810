// Brick references and local variables: stand-ins until their parts are built.
#include "game/script/Expressions.h"

bool CScriptReferenceToTarget::CheckForMatch(CBrickBase*, bool) const { return false; }

CLocalVariables* CLocalVariables::DetachLocalVariables(CObject*) { return nullptr; }

void CLocalVariables::ReplaceLocalVariables(CObject*, CLocalVariables* variables) { delete variables; }
