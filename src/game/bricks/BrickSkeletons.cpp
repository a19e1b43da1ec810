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

IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetCoin, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickCoin, 0.0f)

ORB_BRICK_SKELETON(Coin, "Coin")
