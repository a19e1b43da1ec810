// The bounds a level from outside must keep to be played: how many objects it holds and how many
// bricks it lays (game/core/PlayLimits.h gives both). A level past them is refused when its set
// is read (from a download or from the player's folder), with a message naming it, before
// anything of it plays.
#pragma once

#include "runtime/JString.h"

class CBrickLayout;
class CObject;
class CRoundSet;

// The objects of the object's property tree (what it owns, to any depth), itself included; 0
// for none.
unsigned int CountObjectsInTree(CObject* object);

// Whether every level a set holds in memory (the levels inside a set the player made or
// downloaded, its brick-layer effects) keeps the bounds; when one does not, *why (when given) says
// how, naming it. Levels of separate files, which only shipped sets name, are not loaded for this.
bool IsLevelSetWithinBounds(CRoundSet& set, CJString* why);

// Whether the level keeps the bounds (its brick-layer effects count among its objects); when it does
// not, *why (when given) says how, naming the level.
bool IsLevelWithinBounds(const CBrickLayout& level, CJString* why);
