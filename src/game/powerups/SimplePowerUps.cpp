// The simple power-up kinds: their keys and their one change each to balls, ships or lives.
#include "game/powerups/SimplePowerUps.h"

#include "game/core/BallAI.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/UILayout.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/Message.h"
#include "sound/Audio.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"

// Implements the power-up kinds that make one direct change to balls, ships or lives, plus the
// bomb. AddProperties binds each kind's settings, and activation runs the standard step before or
// around the kind's own effect. Effects on balls override ActivatePowerup, while effects on one
// ship override ActivateShipPortionOfPowerup. The bomb also keeps state between calls: Initialize
// takes a private sound copy and restarts its age, Update advances the age, and HitBall consults
// it.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpSlow, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpFast, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpSplitBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpExtraBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpShrinkPaddle, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpExpandPaddle, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpNormalBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpNormalShip, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpSmallBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpBallCatcher, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpBigGun, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpBomb, 0.0f)

namespace {

// Null for a null ship or one with no CPlayerAI attached, so callers need a single test for both.
CPlayerAI* ShipBehaviour(CLayeredSprite* ship)
{
    return ship ? static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo())) : nullptr;
}

// The cast is dynamic because a sprite may carry another kind of behaviour; such a sprite gives
// null, as does a null one.
CBallAI* BallBehaviour(CSprite* sprite) { return sprite ? dynamic_cast<CBallAI*>(sprite->GetAI()) : nullptr; }

CSpriteList& PlayersBalls() { return CPlayfield::Instance()->GetSimulationData()->m_BallListA; }

bool RoundIsComplete() { return CPlayfield::Instance()->m_RoundIsOver; }

// Slow and fast: the standard activation, the ball-speed number's highlight, every ball.
void ChangeEveryBallsSpeed(CPowerUpBase* type, CPowerUpBase::CActivateParams* params, float factor)
{
    // The qualified name bypasses virtual dispatch. A plain call would re-enter the Slow or Fast
    // override, which calls this function, and recurse without end.
    type->CPowerUpBase::ActivatePowerup(params);
    BallSpeed.Restart();
    CSpriteList& balls = PlayersBalls();
    for (unsigned int i = 0; i < balls.GetCount(); ++i)
        if (CBallAI* ball = BallBehaviour(balls.GetSprite(i)))
            ball->AdjustSpeed(factor);
}

}  // namespace

// ======================================================================================
// Keys
// ======================================================================================

void CPowerUpSlow::AddProperties()
{
    auto d = Declare<CPowerUpSlow>();
    // The value is the factor handed to AdjustSpeed, so 0.74 stands for 74%. Its upper limit of
    // 1.0 is the lower limit of the fast kind, so the two ranges meet only at 100%.
    d.Float("New Speed", &CPowerUpSlow::m_NewSpeed)
        .Units("%")
        .Default(0.74f)
        .Range(0.1f, 1.0f)
        .DisplayFormula(&WholesToPercentageFormula);
}

void CPowerUpFast::AddProperties()
{
    auto d = Declare<CPowerUpFast>();
    d.Float("New Speed", &CPowerUpFast::m_NewSpeed)
        .Units("%")
        .Default(1.35f)
        .Range(1.0f, 3.0f)
        .DisplayFormula(&WholesToPercentageFormula);
}

void CPowerUpSplitBall::AddProperties()
{
    using C = CPowerUpSplitBall;
    auto d = Declare<C>();
    d.Uint("New Ball Count", &C::m_NewBallCount).Units("Balls").Default(3u).Range(2u, 9999u);
    // Kept in radians; the editor shows (and bounds) degrees, 0 to 360.
    d.Float("New Angle Range", &C::m_NewAngleRange)
        .Units("Degrees")
        .Default(6.2831855f)
        .Range(0.0f, 6.2831855f)
        .DisplayFormula(&RadToDegFormula);
    d.Float("New Position Range", &C::m_NewPositionRange).Units("Pixels").Range(0.0f, 200.0f);
    d.List("Split Triggered Sequence", &C::m_SplitTriggeredSequence, &DefaultSequenceList);
}

void CPowerUpBomb::AddProperties()
{
    using C = CPowerUpBomb;
    auto d = Declare<C>();
    // This item indexes SoundList because the bomb locks a private copy from that list. The
    // destroyed-by-ball sound below indexes CAudioArray and is played through PlayAudio, so the
    // two settings are not interchangeable.
    d.List("Dropped Sound", &C::m_DroppedSound, &SoundList);
    d.List("Destroyed By Ball Particle Gen", &C::m_DestroyedByBallParticleGen, &ParticleGeneratorInfoList);
    d.List("Destroyed By Ball Sound", &C::m_DestroyedByBallSound, CAudioArray::Instance());
    d.Int("Destroyed By Ball score", &C::m_DestroyedByBallScore).Default(1000);
    d.String("Destroyed By Ball String", &C::m_DestroyedByBallString);
    d.List("Ship Explode Particle Gen", &C::m_ShipExplodeParticleGen, &ParticleGeneratorInfoList);
    d.List("Ship Explode Sequence", &C::m_ShipExplodeSequence, &DefaultSequenceList);
}

// For kinds that declare no settings of their own; their constructors and destructors still run
// InitProperties and FreeProperties.
#define ORB_KIND_WITHOUT_KEYS(C) \
    void C::AddProperties() {}
ORB_KIND_WITHOUT_KEYS(CPowerUpExtraBall)
ORB_KIND_WITHOUT_KEYS(CPowerUpShrinkPaddle)
ORB_KIND_WITHOUT_KEYS(CPowerUpExpandPaddle)
ORB_KIND_WITHOUT_KEYS(CPowerUpNormalBall)
ORB_KIND_WITHOUT_KEYS(CPowerUpNormalShip)
ORB_KIND_WITHOUT_KEYS(CPowerUpSmallBall)
ORB_KIND_WITHOUT_KEYS(CPowerUpBallCatcher)
ORB_KIND_WITHOUT_KEYS(CPowerUpBigGun)
#undef ORB_KIND_WITHOUT_KEYS

#define ORB_KIND_LIFETIME(C)     \
    C::C() { InitProperties(); } \
    C::~C() { FreeProperties(); }
ORB_KIND_LIFETIME(CPowerUpSlow)
ORB_KIND_LIFETIME(CPowerUpFast)
ORB_KIND_LIFETIME(CPowerUpSplitBall)
ORB_KIND_LIFETIME(CPowerUpExtraBall)
ORB_KIND_LIFETIME(CPowerUpShrinkPaddle)
ORB_KIND_LIFETIME(CPowerUpExpandPaddle)
ORB_KIND_LIFETIME(CPowerUpNormalBall)
ORB_KIND_LIFETIME(CPowerUpNormalShip)
ORB_KIND_LIFETIME(CPowerUpSmallBall)
ORB_KIND_LIFETIME(CPowerUpBallCatcher)
ORB_KIND_LIFETIME(CPowerUpBigGun)
#undef ORB_KIND_LIFETIME

// ======================================================================================
// Effects
// ======================================================================================

void CPowerUpSlow::ActivatePowerup(CActivateParams* params)
{
    if (params)
        ChangeEveryBallsSpeed(this, params, m_NewSpeed);
}

void CPowerUpFast::ActivatePowerup(CActivateParams* params)
{
    if (params)
        ChangeEveryBallsSpeed(this, params, m_NewSpeed);
}

void CPowerUpExtraBall::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    CPowerUpBase::ActivatePowerup(params);
    CPlayfield::Instance()->AddExtraLife();
}

void CPowerUpShrinkPaddle::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (CPlayerAI* ai = ShipBehaviour(ship))
        ai->ShrinkShield(ship);
}

void CPowerUpExpandPaddle::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (CPlayerAI* ai = ShipBehaviour(ship))
        ai->ExpandShield(ship);
}

void CPowerUpBallCatcher::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (CPlayerAI* ai = ShipBehaviour(ship))
        ai->EnableBallCatcher(ship);
}

void CPowerUpNormalShip::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    CPlayerAI* ai = ShipBehaviour(ship);
    // Once the round is over the ship is left as it is.
    if (!ai || RoundIsComplete())
        return;
    // Runs ahead of the reset, so the launch acts on the ship's state before ePartialReset changes
    // it.
    ai->LanunchBall(ship);
    ai->ResetShip(ship, CPlayerAI::ePartialReset);
}

void CPowerUpSmallBall::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    CPowerUpBase::ActivatePowerup(params);
    // The round test follows the standard activation, so collecting the capsule still counts after
    // the round ends; only the change to the balls is dropped.
    if (!RoundIsComplete())
        params->ForEachReceivingBall([](CBallAI* ball) { ball->EnableSmallMode(); });
}

void CPowerUpNormalBall::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    CPowerUpBase::ActivatePowerup(params);
    // Leaving here skips both the balls and the gun reset below, but not the standard activation
    // above.
    if (RoundIsComplete())
        return;
    params->ForEachReceivingBall([](CBallAI* ball) {
        // A fresh message for each ball, valid only until this call of the lambda returns.
        CMessage message("BallOutOfPlay");
        ball->HandleMessage(&message);
        ball->DisableSpecialMode2();
    });
    // The cast gives null when no game type is active or it is not CTailGunner, so other game
    // types are unaffected.
    if (auto* gunner = dynamic_cast<CTailGunner*>(CGameType::Active()))
        gunner->ResetGun();
}

// Splits one ball, chosen in this order: the ball named in the parameters, the first ball
// belonging to the first ship's player, then the first ball in the list.
void CPowerUpSplitBall::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    // Must precede the read of m_Ships[0]. Only that first ship decides whose ball is preferred,
    // even when several are activating.
    params->ResolveShips();
    const CPlayerAI* ship = params->m_Ships.GetCount() ? ShipBehaviour(params->m_Ships[0]) : nullptr;
    CBallAI* ball = params->m_pInstantBall;
    if (!ball) {
        CSpriteList& balls = PlayersBalls();
        // Skipped when there is no ship behaviour, and ends at the first match. For a ship of
        // player 0 and balls of players 1, 0 and 0, the ball at index 1 is taken.
        for (unsigned int i = 0; ship && !ball && i < balls.GetCount(); ++i) {
            CBallAI* candidate = BallBehaviour(balls.GetSprite(i));
            if (candidate && candidate->GetPlayerIndex() == ship->GetPlayerIndex())
                ball = candidate;
        }
        // Here the owner no longer matters, so another player's ball may be split.
        if (!ball)
            ball = BallBehaviour(balls.GetFirst());
    }
    // With nothing to split, the standard activation still runs, but with the score sound instead
    // of the activation sound, and no explosion or multiplying follows.
    if (!ball || !ball->GetOwnerSprite()) {
        StandardActivatePowerup(params, ePlayScoreSound);
        return;
    }
    // Placed before Multiply, so the explosion is created from the ball's sprite as it was before
    // the split.
    CPlayfield::Instance()->CreateExplosion(ball->GetOwnerSprite(), GetSequenceListItem(m_SplitTriggeredSequence), 0.0f,
                                            1.0f, 1.0f);
    StandardActivatePowerup(params, ePlayActivationSound);
    CLayeredSprite::PlayAudio("Multiply 8.wav");
    // With the default settings this asks for 3 balls over an angle range of a full circle.
    ball->Multiply(m_NewBallCount, 0, 0, m_NewAngleRange, m_NewPositionRange);
}

// ======================================================================================
// The bomb
// ======================================================================================

CPowerUpBomb::CPowerUpBomb() { InitProperties(); }

CPowerUpBomb::~CPowerUpBomb()
{
    // Goes before FreeProperties because the release still reads m_DroppedSound. It also covers a
    // bomb destroyed while its sound is playing.
    ReleaseDroppedSound();
    FreeProperties();
}

void CPowerUpBomb::ReleaseDroppedSound()
{
    // Makes repeated calls harmless: the pointer is cleared at the end, so a second call returns
    // here.
    if (!m_pDroppedSoundCopy)
        return;
    m_pDroppedSoundCopy->Stop();
    // Unlocks by list item, so m_DroppedSound must still hold the value it had when Initialize
    // locked the copy.
    SoundList.UnlockPrivateCopyOf(m_DroppedSound);
    CSoundDevice::Instance()->DestroySound(m_pDroppedSoundCopy);
    m_pDroppedSoundCopy = nullptr;
}

void CPowerUpBomb::Initialize(CLayeredSprite* sprite)
{
    CPowerUpBase::Initialize(sprite);
    // Initialize may run again on the same object; without this, the earlier copy's pointer would
    // be overwritten and its lock never released.
    ReleaseDroppedSound();
    m_pDroppedSoundCopy = SoundList.LockPrivateCopyOf(m_DroppedSound);
    // A null copy just leaves the bomb silent.
    if (m_pDroppedSoundCopy)
        m_pDroppedSoundCopy->Play(0);
    // Restarts the count that HitBall compares, so each drop has its own initial period during
    // which balls do not count.
    m_Age = 0;
}

void CPowerUpBomb::Update(CSprite* sprite, unsigned int flags)
{
    CPowerUpBase::Update(sprite, flags);
    ++m_Age;
}

// Lets a ball shoot the bomb down, once its age exceeds kUpdatesBeforeABallCounts; an age equal to
// the limit is still refused. The bomb's effect on ships is not triggered here: the ball's side
// gets the score, and the text, sound and sparks follow.
void CPowerUpBomb::HitBall(CBallAI* ball)
{
    // A capsule already shot down this step is not shot down again by another ball.
    if (m_Age <= kUpdatesBeforeABallCounts || !m_pSprite || m_pSprite->IsMarkedForDeletion())
        return;
    // Marking comes first so that a further hit fails the test above. The sprite is still read
    // below for its position, so this relies on deletion being deferred.
    m_pSprite->MarkForDeletion();
    const CJString text = m_DestroyedByBallString.GetLocalString();
    CRivOZodeze::Instance()->Set(&text, CRivOZodeze::eMedium, 4.0f, false);
    CPlayfield* playfield = CPlayfield::Instance();
    playfield->AddToScoreByAI(ball, m_DestroyedByBallScore);
    CLayeredSprite::PlayAudio(m_DestroyedByBallSound);
    const CFPoint at = m_pSprite->m_Position;
    playfield->SpawnSparks2(&at, CPlayfield::eSparksDisc, 10.0f, 40.0f, 0.0f,
                            ParticleGeneratorInfoList.GetObject(m_DestroyedByBallParticleGen), nullptr, nullptr,
                            nullptr, 1.0f, 1.0f);
}

// Blows the ship up: sparks and an explosion at its place, then hiding it and changing its player
// behaviour. A ship without a CPlayerAI gets none of this, not even the visuals.
void CPowerUpBomb::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    CPlayerAI* ai = ShipBehaviour(ship);
    if (!ai)
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    const CFPoint at = ship->m_Position;
    playfield->SpawnSparks2(&at, CPlayfield::eSparksDisc, 50.0f, 90.0f, 0.0f,
                            ParticleGeneratorInfoList.GetObject(m_ShipExplodeParticleGen), nullptr, nullptr, nullptr,
                            1.0f, 1.0f);
    playfield->CreateExplosion(ship, GetSequenceListItem(m_ShipExplodeSequence), 0.0f, 1.0f, 1.0f);
    // The ship is hidden, not deleted, because the calls below and a later respawn still need it.
    ship->SetVisible(false);
    ai->LanunchBall(ship);
    ai->StartGuardTimeForDestroyingBallsAfterBombHit();
    ai->DisableShipHelpers();
    // The respawn countdown starts only when a game type is active and allows it; otherwise this
    // method leaves the ship hidden.
    const CGameType* type = CGameType::Active();
    if (type && type->m_AllowedToRespawnFromBombHit)
        ai->StartCountdownToRespawnFromMultiplayerBombHit();
}
