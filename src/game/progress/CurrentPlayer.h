// The profile of the player now playing, whose attached records (the tutorial pages seen) the
// game reads and adds to. The statistics (Stats.h) register theirs when the program starts; a
// test registers profiles of its own in its place. The records ask at each use, and have no
// player while nothing is registered.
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
