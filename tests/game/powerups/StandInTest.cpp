// The power-ups' stand-ins: an empty registry, capsules that only attach, and kinds that cannot
// be made.
#include <gtest/gtest.h>

#include "game/core/LayeredSprite.h"
#include "game/powerups/BallPlugIns.h"
#include "game/powerups/PowerUps.h"
#include "game/powerups/ShipAccessories.h"

// The steps share `capsule` and `type` and build on each other: the type takes its defaults,
// attaches itself as the sprite's AI, sits through an update, and is then activated with
// parameters built from the same sprite.
TEST(PowerUpStandIns, TheRegistryIsEmptyAndACapsuleOnlyAttaches)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    EXPECT_EQ(types->GetNumItems(), 0u);
    EXPECT_EQ(types->GetObject(0u), nullptr);
    EXPECT_EQ(types->Find("Extra Ball"), CVirtualArray::NotFound);

    CLayeredSprite capsule;
    auto* type = new CPowerUpBase;
    type->ResetToDefault();
    EXPECT_EQ(type->m_OccurrenceFrequencyWeighting, 10u);
    EXPECT_EQ(type->GetKarmaType(), unsigned(CPowerUpBase::eNeutralEffect));
    // Attaching is the one lasting effect checked: the sprite must give back this very object as
    // its AI. The update below then runs with the AI in place, so an unchanged position shows that
    // the AI moves nothing.
    type->Initialize(&capsule);
    EXPECT_EQ(capsule.GetAI(), type);
    capsule.SetPosition(10.0f, 10.0f);
    capsule.Update();
    EXPECT_EQ(capsule.m_Position, CFPoint(10.0f, 10.0f));  // it does not fall
    CPowerUpBase::CActivateParams params(&capsule);
    // The sprite passed to the constructor is itself the one entry in the ship list.
    EXPECT_EQ(params.m_Ships.GetCount(), 1u);
    type->ActivatePowerup(&params);
    EXPECT_EQ(type->GetSpecialtyName().GetLen(), 0u);
    EXPECT_FALSE(CPowerUpLaserSight::SightIsVisible());
}

TEST(PowerUpStandIns, KindsTestedByClassCannotBeMadeFromData)
{
    const CClassInfo* kinds[] = {CBallPlugInFireBall::SGetClassInfo(), CBallPlugInRailBall::SGetClassInfo(),
                                 CBallPlugInAcidBall::SGetClassInfo(), CShotStingerMissile::SGetClassInfo(),
                                 CShipAccessory::SGetClassInfo(),      CPowerUpNuclearBeam::SGetClassInfo()};
    for (const CClassInfo* kind : kinds) {
        EXPECT_TRUE(kind->IsAbstract()) << kind->GetClassName();
        // The cast is needed because the class records are held as const pointers here, while New
        // is called on a non-const one. An abstract kind yields null, not an object.
        EXPECT_EQ(const_cast<CClassInfo*>(kind)->New(__FILE__, __LINE__), nullptr) << kind->GetClassName();
    }
    EXPECT_TRUE(CBallPlugInAcidBall::SGetClassInfo()->IsA(CBallPlugIn::SGetClassInfo()));
}
