// The power-up types the ship reads: the freeze, the ship helper and the ship specialty with
// their keys and activations.
#include "game/core/ShipPowerUps.h"

#include "game/core/BrickStyleSheet.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"

// Declares three power-up types with their editable properties and carries out what a caught one
// does to the ship. The effects reach the ship through the CPlayerAI attached to its sprite, so a
// sprite without that AI is left alone. Freeze and the helper override the ship portion of an
// activation and do nothing once the round is over. The specialty overrides the whole activation
// instead, gives the standard feedback itself and starts a countdown on the ships it resolved.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpFreeze, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpShipHelper, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpShipSpecialty, 0.0f)

namespace {

bool RoundIsComplete() { return CPlayfield::Instance()->m_RoundIsOver; }

CPlayerAI* ShipAI(CLayeredSprite* ship)
{
    // The lookup goes by class info, which is what lets the result be cast without a check. A null
    // ship and a ship without a player AI both give null, so callers need one test for the two
    // cases.
    return ship ? static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo())) : nullptr;
}

}  // namespace

void CPowerUpFreeze::AddProperties()
{
    using C = CPowerUpFreeze;
    auto d = Declare<C>();
    // The default repeats the member's initializer in the header, so a new value has to be set in
    // both places.
    d.Float("Seconds To Freeze", &C::m_SecondsToFreeze).Default(3.0f).Range(0.0f, 99.0f).Step(0.1f);
    d.List("Ship Overlay Sequence", &C::m_ShipOverlaySequence, &DefaultSequenceList);
    d.Point("Ship Overlay Offset", &C::m_ShipOverlayOffset);
    d.List("Break Freeze Sequence", &C::m_BreakFreezeSequence, &DefaultSequenceList);
    d.List("Break Freeze Sound Index", &C::m_BreakFreezeSoundIndex, CAudioArray::Instance());
    d.Uint("Freeze Bonus Points", &C::m_FreezeBonusPoints).Default(1000);
    d.String("Freeze Bonus Riv O Zodeze String", &C::m_FreezeBonusRivOZodezeString).Default("Survived Freeze Bonus");
    d.List("Freeze Bonus Awarded Sound Index", &C::m_FreezeBonusAwardedSoundIndex, CAudioArray::Instance());
    d.String("Freeze Bonus Floating Text String", &C::m_FreezeBonusFloatingTextString).Default("Survived Freeze Bonus");
    // Screen y grows downwards, so the default moves the text 50 pixels up.
    d.FPoint("Freeze Bonus Floating Text Offset", &C::m_FreezeBonusFloatingTextOffset).Default(0.0f, -50.0f);
}

CPowerUpFreeze::CPowerUpFreeze() { InitProperties(); }
CPowerUpFreeze::~CPowerUpFreeze() { FreeProperties(); }

void CPowerUpFreeze::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (RoundIsComplete())
        return;
    if (CPlayerAI* ai = ShipAI(ship))
        ai->FreezeShip();
}

void CPowerUpShipHelper::AddProperties()
{
    using C = CPowerUpShipHelper;
    auto d = Declare<C>();
    d.List("Brick to Spawn", &C::m_BrickToSpawn, CBrickStyleSheetArray::Instance());
    d.Point("Ship Offset", &C::m_ShipOffset);
}

CPowerUpShipHelper::CPowerUpShipHelper() { InitProperties(); }
CPowerUpShipHelper::~CPowerUpShipHelper() { FreeProperties(); }

void CPowerUpShipHelper::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    // The AI is tested first because the last condition calls through it. The helper test keeps a
    // second catch from adding another pair of bricks while the first is enabled.
    CPlayerAI* ai = ShipAI(ship);
    if (!ai || RoundIsComplete() || ai->GetIsShipHelperEnabled())
        return;
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const CPoint at = ship->m_DrawnPosition;
    // The x offset is mirrored and the y offset shared: with the ship at (320, 440) and an offset
    // of (60, 5), the bricks go to (260, 445) and (380, 445).
    const CFPoint left(float(at.x - m_ShipOffset.x), float(at.y + m_ShipOffset.y));
    const CFPoint right(float(at.x + m_ShipOffset.x), float(at.y + m_ShipOffset.y));
    CLayeredSprite* leftBrick =
        sheets->CreateNewBrickSpriteUsingStyleSheet(m_BrickToSpawn, CBrickStyleSheetArray::eCopy, nullptr, &left);
    CLayeredSprite* rightBrick =
        sheets->CreateNewBrickSpriteUsingStyleSheet(m_BrickToSpawn, CBrickStyleSheetArray::eCopy, nullptr, &right);
    // The helpers come as a pair or not at all. If one brick could not be made, the other is
    // deleted (deleting null does nothing) before either has reached the brick list or the ship.
    if (!leftBrick || !rightBrick) {
        delete leftBrick;
        delete rightBrick;
        return;
    }
    // Both bricks join the playfield's ordinary brick list, and just after that the ship is given
    // their pointers. From here on this function must not delete them.
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    bricks.AddToEnd(leftBrick);
    bricks.AddToEnd(rightBrick);
    ai->EnableShipHelpers(leftBrick, rightBrick);
}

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
    // The range admits negative values, so the picture can drift either way.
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

CPowerUpShipSpecialty::CPowerUpShipSpecialty() { InitProperties(); }
CPowerUpShipSpecialty::~CPowerUpShipSpecialty() { FreeProperties(); }

void CPowerUpShipSpecialty::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    // Must come before the loop, which walks the ship list this call prepares.
    params->ResolveShips();
    StandardActivatePowerup(params, ePlayActivationSound);
    // An empty entry or a ship without a player AI is passed over and the rest still get their
    // countdown.
    for (CLayeredSprite* ship : params->m_Ships)
        if (auto* ai = ship ? static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo())) : nullptr)
            ai->StartShipSpecialtyPowerUpCountdown(ship);
}
