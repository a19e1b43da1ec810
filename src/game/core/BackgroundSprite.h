// CSpriteAIBackground: the common base of the behaviours that decorate the playfield without
// taking part in the game (background creatures, simulation hosts, the floating power-up name),
// so a background definition's sprite generator can hold any of them as its prototype.
#pragma once

#include "game/core/SpriteAI.h"

class CSpriteAIBackground : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CSpriteAIBackground, CSpriteAI)
    CSpriteAIBackground();
    ~CSpriteAIBackground() override;
    // Update and CheckSync2 stay pure: every kind supplies both.
};
