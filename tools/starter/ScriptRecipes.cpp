/*
 * Wraps plug-ins, steps and names in the nested objects a brick's script is made of, keeping no
 * state.
 */
#include "ScriptRecipes.h"

#include <utility>

COverride Script(std::vector<CRecipeObject> plugIns)
{
    // The by-value list is moved on, so a caller passing a temporary copies no recipes here.
    return {"PlugIns", Nested("CBrickPlugInSimultaneous", {{"Simultaneous PlugIns", std::move(plugIns)}})};
}

CRecipeObject Sequence(std::vector<CRecipeObject> steps, const char* whenDone)
{
    return Nested("CBrickPlugInSequence", {{"Steps", std::move(steps)}, {"When Done", whenDone}});
}

CRecipeObject Ref(const std::string& name) { return Nested("CScriptReferenceToTarget", {{"Name", name}}); }

// Ref's target goes inside a position object.
CRecipeObject Named(const std::string& name) { return Nested("CScriptPositionNamedObject", {{"Position", Ref(name)}}); }

CRecipeObject Local(const std::string& name) { return Nested("CExpressionLocalVariable", {{"Variable Name", name}}); }
