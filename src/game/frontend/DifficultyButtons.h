// The five difficulty radio buttons ("Kids" to "Insane", difficulties 0 to 4) that the player
// edit window and the level select share, with their tool tips.
#pragma once

#include "gui/JWindow.h"

class CJRadioButton;

class CDifficultyButtons {
public:
    // Adds the five buttons to the window, one group, the first at (kind, relativeTo, dx, dy)
    // and each further one at nextKind from the previous; the button of difficulty (0 to 4)
    // starts checked, any other value checks none.
    void Add(CJWindow* window, CWinPosType kind, CJWindow* relativeTo, int dx, int dy, CWinPosType nextKind,
             unsigned int difficulty);
    // The last checked button in the order Kids, Easy, Medium, Hard, Insane; 2 (Medium) when
    // none is checked.
    unsigned int GetDifficulty() const;
    CJRadioButton* GetButton(unsigned int difficulty) const { return difficulty < 5 ? m_Buttons[difficulty] : nullptr; }

private:
    CJRadioButton* m_Buttons[5] = {};
};
