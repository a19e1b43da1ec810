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
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetCoin, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickCoin, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetFactoryShutdown, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickFactoryShutdown, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetFloatingBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickFloatingBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetGun, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickGun, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetLottery, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickLottery, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetMagnetic, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickMagnetic, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetNudge, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickNudge, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetPoisonousSpaceship, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPoisonousSpaceship, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetRail, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickRail, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetSlayer, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickSlayer, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetSpeedChange, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickSpeedChange, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetSplitN, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickSplitN, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetStarfishGoal, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStarfishGoal, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetTeleporter, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickTeleporter, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetTrappedBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickTrappedBall, 0.0f)

ORB_BRICK_SKELETON(BallDeflector, "Ball Deflector")
ORB_BRICK_SKELETON(BallFactory, "Ball Factory")
ORB_BRICK_SKELETON(Coin, "Coin")
ORB_BRICK_SKELETON(Factory, "Factory")
ORB_BRICK_SKELETON(FactoryShutdown, "Factory Shutdown")
ORB_BRICK_SKELETON(FloatingBall, "Floating Ball")
ORB_BRICK_SKELETON(Gun, "Gun")
ORB_BRICK_SKELETON(Lottery, "Slot Machine")
ORB_BRICK_SKELETON(Magnetic, "Magnetic Brick")
ORB_BRICK_SKELETON(Nudge, "Nudge")
ORB_BRICK_SKELETON(PoisonousSpaceship, "Poisonous Spaceship")
ORB_BRICK_SKELETON(Rail, "Rail Brick")
ORB_BRICK_SKELETON(Slayer, "Brick Slayer")
ORB_BRICK_SKELETON(SpeedChange, "Speed Changer")
ORB_BRICK_SKELETON(SplitN, "Splitter")
ORB_BRICK_SKELETON(StarfishGoal, "Starfish Goal")
ORB_BRICK_SKELETON(Teleporter, "Teleporter")
ORB_BRICK_SKELETON(TrappedBall, "Trapped Ball")

void CBrickStyleSheetPoisonousSpaceship::ResetTimer() {}
void CBrickStyleSheetPoisonousSpaceship::Update() {}

CBrickTeleporter* CBrickTeleporter::FindAnyExit() { return nullptr; }
