// The profile of the player now playing, whose attached records (the tutorial pages seen) the
// game reads and adds to. The profiles are kept by the statistics of the front end, which the
// records cannot name, so they ask the one service the front end registers when the program
// starts; they ask at each use, and have no player while nothing is registered.
#pragma once

#include "game/progress/RegisteredService.h"

class CObject;

class CCurrentPlayer : public CRegisteredService<CCurrentPlayer> {
public:
    // The registered service's profile, or null without one.
    static CObject* Find();

    // The current player's profile (never null).
    virtual CObject* GetProfile() = 0;
};
