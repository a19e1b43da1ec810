// The brick kinds the game core names in code: the optional (bonus) brick the end of a round
// clears for points, the coin, and the poisonous spaceship with its style sheet's timer.
//
// Stand-in until these kinds are built: they exist as abstract classes (no brick of them can be
// made), and the spaceship's timer does nothing.
#pragma once

#include "game/bricks/BrickBase.h"

class CBrickOptional : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickOptional, CBrickBase)
    CBrickOptional();
    ~CBrickOptional() override;
};

class CBrickCoin : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickCoin, CBrickBase)
    CBrickCoin();
    ~CBrickCoin() override;
};

class CBrickPoisonousSpaceship : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickPoisonousSpaceship, CBrickBase)
    CBrickPoisonousSpaceship();
    ~CBrickPoisonousSpaceship() override;
};

// The poisonous spaceship's style sheet: the playfield runs its timer every step of a level that
// allows the spaceship, and resets it at every round start.
class CBrickStyleSheetPoisonousSpaceship {
public:
    static void ResetTimer();
    static void Update();
};
