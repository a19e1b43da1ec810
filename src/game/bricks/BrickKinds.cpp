// The named brick kinds' stand-in: abstract classes only.
#include "game/bricks/BrickKinds.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickOptional, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickCoin, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPoisonousSpaceship, 1.0f)

#define ORB_STAND_IN_KIND(C)     \
    void C::AddProperties() {}   \
    C::C() { InitProperties(); } \
    C::~C() { FreeProperties(); }

ORB_STAND_IN_KIND(CBrickOptional)
ORB_STAND_IN_KIND(CBrickCoin)
ORB_STAND_IN_KIND(CBrickPoisonousSpaceship)

void CBrickStyleSheetPoisonousSpaceship::ResetTimer() {}
void CBrickStyleSheetPoisonousSpaceship::Update() {}
