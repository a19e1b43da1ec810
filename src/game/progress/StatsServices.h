// What the player's statistics ask of the game areas above them: the level sets' summaries of the
// bricks and the running game of the game core. The statistics cannot name those areas, so they
// ask the services the areas register when the program starts; they ask at each use, and get
// nothing (no levels, no default set, no lives, no date) while nothing is registered.
#pragma once

#include "game/progress/RegisteredService.h"
#include "runtime/JString.h"

// The level sets as their summaries describe them (the bricks register it).
class CLevelSetSummaries : public CRegisteredService<CLevelSetSummaries> {
public:
    // The registered service's answers; 0 levels and no name without one.
    static unsigned int FindNumLevels(unsigned int set);
    static CJString FindDefaultSetName();

    // The number of levels of the set at that index of the level-set list, from its summary.
    virtual unsigned int GetNumLevels(unsigned int set) = 0;
    // The name of the level set a player starts with ("Default Level Name" of the product
    // record); empty for the first set.
    virtual CJString GetDefaultSetName() = 0;
};

// The game being played (the game core registers it).
class CRunningGame : public CRegisteredService<CRunningGame> {
public:
    // The registered service's answers; 0 lives and an empty date without one.
    static unsigned int FindNumLivesLeft();
    static CJString FindDateLongString();

    // The playfield's lives left.
    virtual unsigned int GetNumLivesLeft() = 0;
    // Today's date as the completion screens write it ("December 18, 2026").
    virtual CJString GetDateLongString() = 0;
};
