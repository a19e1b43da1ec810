// The skeleton records of the brick kinds whose behaviour comes later.
#include "game/bricks/BrickSkeletons.h"

#include "game/core/StandInClass.h"
#include "runtime/LocalizedText.h"

// The members every skeleton pair shares: no properties, the pairing and the friendly name.
#define ORB_BRICK_SKELETON(Kind, Text)                                                                              \
    ORB_STAND_IN_CLASS_MEMBERS(CBrickStyleSheet##Kind)                                                              \
    ORB_STAND_IN_CLASS_MEMBERS(CBrick##Kind)                                                                        \
    CClassInfo* CBrickStyleSheet##Kind::GetBrickClass() const { return CBrick##Kind::SGetClassInfo(); }             \
    CClassInfo* CBrick##Kind::GetClassInfoForStyleSheet() const { return CBrickStyleSheet##Kind::SGetClassInfo(); } \
    static CTranslatedJString s_##Kind##FriendlyName(Text);                                                         \
    CJString CBrick##Kind::GetFriendlyName() { return s_##Kind##FriendlyName; }

IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetBallDeflector, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickBallDeflector, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetBallFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickBallFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetChangeArea, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickChangeArea, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetCoin, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickCoin, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetConcussion, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickConcussion, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetExploder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickExploder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetFloatingBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickFloatingBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetLottery, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickLottery, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetMagnetic, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickMagnetic, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetNudge, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickNudge, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetRail, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickRail, 0.0f)

ORB_BRICK_SKELETON(BallDeflector, "Ball Deflector")
ORB_BRICK_SKELETON(BallFactory, "Ball Factory")
ORB_BRICK_SKELETON(ChangeArea, "Change Area")
ORB_BRICK_SKELETON(Coin, "Coin")
ORB_BRICK_SKELETON(Concussion, "Concussion Wave Brick")
ORB_BRICK_SKELETON(Exploder, "Exploder")
ORB_BRICK_SKELETON(FloatingBall, "Floating Ball")
ORB_BRICK_SKELETON(Lottery, "Slot Machine")
ORB_BRICK_SKELETON(Magnetic, "Magnetic Brick")
ORB_BRICK_SKELETON(Nudge, "Nudge")
ORB_BRICK_SKELETON(Rail, "Rail Brick")
