// The bounds a level from outside must keep to be played: how many objects it holds and how many
// bricks it lays (game/core/PlayLimits.h gives both).
#pragma once

class CObject;

// The objects of the object's property tree (what it owns, to any depth), itself included; 0
// for none.
unsigned int CountObjectsInTree(CObject* object);
