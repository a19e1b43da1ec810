// The difficulty radio buttons.
#include "game/frontend/DifficultyButtons.h"

#include "gui/JWindowControls.h"
#include "runtime/LocalizedText.h"

namespace {

// The position in this array is the difficulty value itself, and the tool tips below follow the
// same order. Both must be reordered together.
CTranslatedJString s_Names[5] = {CTranslatedJString("Kids"), CTranslatedJString("Easy"), CTranslatedJString("Medium"),
                                 CTranslatedJString("Hard"), CTranslatedJString("Insane")};
CTranslatedJString s_ToolTips[5] = {
    CTranslatedJString(
        " Impossible to lose\n Permanent bumper on bottom of screen \n Slow Ball Speed \n Infinite Lives"),
    CTranslatedJString(" Slow Ball Speed \n 5 Lives"),
    CTranslatedJString(" Medium Ball Speed \n 3 Lives \n 10% Score Bonus"),
    CTranslatedJString(" Fast Ball Speed \n 3 Lives \n 20% Score Bonus"),
    CTranslatedJString(" Very Fast Ball Speed \n Small Ball \n 3 Lives \n 30% Score Bonus")};

}  // namespace

void CDifficultyButtons::Add(CJWindow* window, CWinPosType kind, CJWindow* relativeTo, int dx, int dy,
                             CWinPosType nextKind, unsigned int difficulty)
{
    // The first button is created without a group and then serves as the group for the other four,
    // which makes them exclude one another.
    CJRadioButton* group = nullptr;
    for (unsigned int i = 0; i < 5; ++i) {
        auto* button = new CJRadioButton(window, static_cast<const CJString&>(s_Names[i]), group);
        // The button receives the address of a string with static lifetime, so the text outlives
        // any window.
        button->SetToolTip(&s_ToolTips[i], 1);
        if (i == 0)
            window->AddChild(button, kind, relativeTo, dx, dy, 0);
        else
            window->AddChild(button, nextKind, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        button->SetValue(i == difficulty ? 1u : 0u);
        m_Buttons[i] = button;
        if (!group)
            group = button;
    }
}

unsigned int CDifficultyButtons::GetDifficulty() const
{
    // The default also covers a call before Add(), when all the pointers are still null. The loop
    // does not stop at a match, so a later checked button wins over an earlier one.
    unsigned int difficulty = 2;
    for (unsigned int i = 0; i < 5; ++i)
        if (m_Buttons[i] && m_Buttons[i]->GetValue())
            difficulty = i;
    return difficulty;
}
