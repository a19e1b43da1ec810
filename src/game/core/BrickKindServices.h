// What the game core asks of the brick kinds above it: the classes its start-up names so that
// data can make them, the starfish's default art once the sequence list is built, the rings of a
// level about to be played, the poisonous spaceship's spawn timer, which the playfield runs, and
// its cheat spawn. The bricks register it while the program's objects are built
// (bricks/BrickKindServices.cpp); the core asks at each use and, without it, does without them.
#pragma once

#include "game/progress/RegisteredService.h"

class CBrickLayout;

class CBrickKindServices : public CRegisteredService<CBrickKindServices> {
public:
    // Makes the class records of the kinds that only data names exist, in the start-up order.
    virtual void ForceLooseBindingToLink() = 0;
    // Installs the starfish's default art, an item of the sequence list.
    virtual void FixStarfishDefault() = 0;
    // A level about to be played that holds a ring reads what the ring-master check needs.
    virtual void PrepareRingsOfLevel(const CBrickLayout* level) = 0;
    // The round start and the step of a level that allows the spaceship.
    virtual void ResetSpaceshipTimer() = 0;
    virtual void UpdateSpaceshipTimer() = 0;
    // One spaceship now, as the cheat asks; nothing without the spaceship's style sheet.
    virtual void SpawnSpaceship() = 0;
};
