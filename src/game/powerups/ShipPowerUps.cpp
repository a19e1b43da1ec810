// The power-up types the ship reads: the ship specialty's keys and activation; the stand-ins of
// the freeze, ship-helper and probe types (fields only).
#include "game/powerups/ShipPowerUps.h"

#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/StandInClass.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"

// Registers the power-up types read by the ship, of which only the ship specialty has behaviour
// here. Its constructor sets up the fields bound in AddProperties. Activation then runs the
// standard power-up step and starts a countdown on the player behaviour of each ship reached.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpFreeze, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpShipHelper, 0.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPowerUpProbe, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpShipSpecialty, 0.0f)

ORB_STAND_IN_CLASS_MEMBERS(CPowerUpFreeze)
ORB_STAND_IN_CLASS_MEMBERS(CPowerUpShipHelper)
ORB_STAND_IN_CLASS_MEMBERS(CPowerUpProbe)

void CPowerUpShipSpecialty::AddProperties()
{
    using C = CPowerUpShipSpecialty;
    auto d = Declare<C>();
    d.Float("Award Powerups Delay", &C::m_AwardPowerupsDelay)
        .Units("Seconds")
        .Default(1.0f)
        .Range(0.0f, 99.0f)
        .Step(0.1f);
    d.Float("Delay Between Each Powerup Awarded", &C::m_DelayBetweenEachPowerupAwarded)
        .Units("Seconds")
        .Default(0.2f)
        .Range(0.0f, 99.0f)
        .Step(0.1f);
    d.Int("Powerup Image Y Offset", &C::m_PowerupImageYOffset).Units("Pixels");
    // The range is symmetric about zero because the sign gives the direction of travel.
    d.Float("Powerup Image Velocity", &C::m_PowerupImageVelocity).Units("Pixels/Sec").Range(-999.0f, 999.0f).Step(1.0f);
    d.Float("Powerup Image Seconds To Live", &C::m_PowerupImageSecondsToLive)
        .Units("Seconds")
        .Default(1.0f)
        .Range(0.0f, 99.0f)
        .Step(0.1f);
    d.Float("Powerup Image Fade Out Fraction", &C::m_PowerupImageFadeOutFraction)
        .Default(0.75f)
        .Range(0.0f, 1.0f)
        .Step(0.01f);
    d.List("Small Ship Overlay Sequence", &C::m_SmallShipOverlaySequence, &DefaultSequenceList);
    d.List("Large Ship Overlay Sequence", &C::m_LargeShipOverlaySequence, &DefaultSequenceList);
    d.Point("Ship Overlay Offset", &C::m_ShipOverlayOffset);
}

// InitProperties here is paired with FreeProperties in the destructor; keep both when changing
// either.
CPowerUpShipSpecialty::CPowerUpShipSpecialty() { InitProperties(); }
CPowerUpShipSpecialty::~CPowerUpShipSpecialty() { FreeProperties(); }

void CPowerUpShipSpecialty::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    // Has to come first, since the loop below reads m_Ships.
    params->ResolveShips();
    StandardActivatePowerup(params, ePlayActivationSound);
    // Null entries and ships without a CPlayerAI are skipped. The static_cast relies on the lookup
    // by CPlayerAI's own class info, and a null result stays null through it.
    for (CLayeredSprite* ship : params->m_Ships)
        if (auto* ai = ship ? static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo())) : nullptr)
            ai->StartShipSpecialtyPowerUpCountdown(ship);
}
