// The caps' names in the log, the level they are counted for and the once-per-level report.
#include "game/core/PlayLimits.h"

#include "runtime/Hal.h"

namespace {

// Keeps the state behind the caps: the level's name, the budgets of the running step and the flags
// that hold each cap to one log line per level. BeginLevel resets all of it, while a step refills
// the budgets alone.
CJString& LevelName()
{
    static CJString s_Name;
    return s_Name;
}

// Indexed by ECap, so the order must follow that enum.
const char* const kDescriptions[CPlayLimits::kNumCaps] = {
    "balls in one list",
    "small balls",
    "bricks",
    "shots",
    "falling power-ups",
    "effect sprites in one list",
    "particle systems",
    "particles in one system",
    "background creatures",
    "script actions and messages in one step",
    "expression evaluations in one step",
    "script plug-in updates in one step",
    "fast-forward passes in one step",
    "brick updates in one step",
    "tests of moving bricks against bricks in one step",
    "scripts nested inside one another",
    "objects held by made bricks",
    "objects of bricks made in one step",
    "characters in one script text",
    "variables of one brick",
};

}  // namespace

const char* CPlayLimits::Describe(ECap cap) { return cap < kNumCaps ? kDescriptions[cap] : ""; }

const CJString& CPlayLimits::GetLevelName() { return LevelName(); }

void CPlayLimits::BeginLevel(const CJString& name)
{
    LevelName() = name;
    for (bool& reported : s_Reported)
        reported = false;
    FillBudgets();
}

void CPlayLimits::FillBudgets()
{
    for (unsigned int& used : s_Used)
        used = 0;
}

// A scope opened inside another changes nothing, so nested steps draw on the same budgets and
// can't refill them.
CPlayLimits::CStepScope::CStepScope() : m_Outermost(!s_InStep)
{
    if (m_Outermost) {
        s_InStep = true;
        ++s_StepNumber;
        FillBudgets();
    }
}

CPlayLimits::CStepScope::~CStepScope()
{
    // Were an inner scope to clear this, the rest of the outer step would run without budgets.
    if (m_Outermost)
        s_InStep = false;
}

void CPlayLimits::Reached(ECap cap)
{
    if (cap >= kNumCaps || s_Reported[cap])
        return;
    s_Reported[cap] = true;
    // Gives, for example: Level "Moon" reached the cap of 1000 bricks; play goes on without the
    // excess.
    CJString text("Level \"");
    text += LevelName();
    text += "\" reached the cap of ";
    CJString number;
    number.Format("%u", Value(cap));
    text += number;
    text += " ";
    text += kDescriptions[cap];
    text += "; play goes on without the excess";
    HalOutputDebugString(text.GetCharPtr());
}
