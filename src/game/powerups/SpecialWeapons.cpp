// The special weapons: the nuclear beam type and its strip-clearing shot, the probe type, the
// probe on the ball and the launched probe, and the ball laser with its shot.
#include "game/powerups/SpecialWeapons.h"

#include <algorithm>
#include <cmath>

#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/core/ShipPowerUps.h"
#include "image/ColorProperty.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

// Ship power-up types, ball plug-ins and shots that clear bricks by other means than the ball's
// bounce. A power-up type only switches its weapon on: it passes its registry index to the ship's
// player AI, and the probe type also hands clones of its plug-in to the receiving balls. Shots
// start in FireShot, in the probe plug-in's Launch or in the ball laser's Update; each asks
// MayAnotherShotBeFired first, then names the shooting player and calls Initialize with a new
// sprite. From there the shot's own Update decides when the sprite is marked for deletion. Sixty
// updates make a second.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpNuclearBeam, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotNuclearBeam, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpProbe, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInProbe, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotProbe, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInBallLaser, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotBallLaser, 0.0f)

namespace {

// Seconds per update; the beam shot adds it up so that its per-second key can be multiplied by
// elapsed time.
constexpr float kStep = 1.0f / 60.0f;

bool RoundIsComplete() { return CPlayfield::Instance()->m_RoundIsOver; }

// Null for a null ship and for a sprite without a player AI, so callers test the result once.
CPlayerAI* ShipAI(CSprite* ship)
{
    return ship ? static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo())) : nullptr;
}

// The type's index in the registry: a capsule knows it, the registry's own object is looked up.
unsigned int RegistryIndexOf(const CPowerUpBase* type)
{
    // A negative index means the type object does not know its place, so it is searched for by
    // pointer. A failed search becomes kNone, the one "no type" value the player AI is given.
    if (type->m_TypeIndex >= 0)
        return unsigned(type->m_TypeIndex);
    const unsigned int index = CPowerUpTypeArray::Instance()->GetObjectIndexForPObject(type);
    return index == CVirtualArray::NotFound ? CPlayerAI::kNone : index;
}

// An angle brought into [0, 2 pi) by one turn at most.
float WrapHeading(float a)
{
    // One correction is enough only for input within a turn of the range: -0.5 becomes about 5.78.
    // Callers keep to this by adding at most half a turn to a heading already in range.
    if (a < 0.0f)
        a += MM_2PI;
    else if (a >= MM_2PI)
        a -= MM_2PI;
    return a;
}

// A new shot sprite at the point, the list's own way (position and last position agree).
CLayeredSprite* NewShotSprite(const CFPoint& at)
{
    auto* sprite = new CLayeredSprite;
    // Both positions are set, since a last position left elsewhere would make the new sprite seem
    // to have travelled to its launch point.
    sprite->SetPosition(at);
    sprite->SetLastPosition(&at);
    return sprite;
}

}  // namespace

// ======================================================================================
// The nuclear beam
// ======================================================================================

void CPowerUpNuclearBeam::AddProperties()
{
    using C = CPowerUpNuclearBeam;
    auto d = Declare<C>();
    d.List("Ship Overlay Sequence", &C::m_ShipOverlaySequence, &DefaultSequenceList);
    d.Point("Ship Overlay Position", &C::m_ShipOverlayPosition);
    d.List("Left Nuclear Beam Sequence", &C::m_LeftNuclearBeamSequence, &DefaultSequenceList);
    d.List("Right Nuclear Beam Sequence", &C::m_RightNuclearBeamSequence, &DefaultSequenceList);
    d.Float("Overlap Distance", &C::m_OverlapDistance).Units("pixels").Default(20.0f);
    d.Int("Nuclear Beam Y Offset", &C::m_NuclearBeamYOffset).Units("pixels").Default(-281);
    d.Float("Beam Spread Velocity", &C::m_BeamSpreadVelocity).Units("pixes/sec").Default(10.0f);
    d.Float("Seconds To Show Beam", &C::m_SecondsToShowBeam).Default(0.5f).Range(0.0f, 99.0f).Step(0.01f);
    d.Float("Seconds To Fade Out", &C::m_SecondsToFadeOut).Default(0.2f).Range(0.0f, 99.0f).Step(0.01f);
    // An object key: it holds the pattern shot that FireShot clones, and the pattern itself is
    // never fired.
    d.PObject("Shot Type", &C::m_pShotType);
    d.Float("Shot Delay", &C::m_ShotDelay).Units("seconds").Default(0.5f).Range(0.0f, 9.0f).Step(0.01f);
    d.List("Launch Sound Index", &C::m_LaunchSoundIndex, CAudioArray::Instance());
    d.Float("Seconds To Flash Beam", &C::m_SecondsToFlashBeam).Default(0.5f);
    d.Add<CColorRow>("Flash Color", &C::m_FlashColor).Default(255, 255, 255, 255).IncludeAlpha();
}

CPowerUpNuclearBeam::CPowerUpNuclearBeam() { InitProperties(); }
CPowerUpNuclearBeam::~CPowerUpNuclearBeam() { FreeProperties(); }

void CPowerUpNuclearBeam::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (RoundIsComplete())
        return;
    // The ship is told the registry index and not this object's address, so a capsule and the
    // registry's own object of the type lead to the same entry.
    if (CPlayerAI* ai = ShipAI(ship))
        ai->EnableNuclearBeam(RegistryIndexOf(this));
}

void CPowerUpNuclearBeam::FireShot(CLayeredSprite* ship)
{
    // Tested before anything is created, so a refused shot leaves nothing to clean up.
    if (!m_pShotType || !CPlayfield::Instance()->GetSimulationData()->MayAnotherShotBeFired())
        return;
    CPlayerAI* ai = ShipAI(ship);
    // The beam origin kept by the player AI comes first; without an AI the ship's position serves,
    // and without a ship the default point.
    const CFPoint launch = ai ? ai->m_BeamOrigin : (ship ? ship->m_Position : CFPoint());
    auto* shot = static_cast<CShotAI*>(m_pShotType->CloneObject(__FILE__, __LINE__));
    if (!shot)
        return;
    // The overlay position is an offset from the launch point: launch (400, 550) with an overlay
    // of (0, -30) starts the shot at (400, 520).
    CLayeredSprite* sprite =
        NewShotSprite(CFPoint(launch.x + float(m_ShipOverlayPosition.x), launch.y + float(m_ShipOverlayPosition.y)));
    // The owner is set before Initialize, as in the other launches here, so the shot knows its
    // player from its first step.
    shot->SetShotByPlayerIndex(ai ? ai->GetPlayerIndex() : CPlayerAI::kNone);
    shot->Initialize(sprite);
}

void CShotNuclearBeam::AddProperties()
{
    using C = CShotNuclearBeam;
    auto d = Declare<C>();
    d.Float("Max Explode Width", &C::m_MaxExplodeWidth).Units("pixels").Default(200.0f).Range(0.0f, 999.0f).Step(0.1f);
    d.Float("Explode Width Velocity", &C::m_ExplodeWidthVelocity)
        .Units("pixels/second")
        .Default(200.0f)
        .Range(0.0f, 9999.0f)
        .Step(0.1f);
    d.Uint("Destroy Past Top Of Playfield", &C::m_DestroyPastTopOfPlayfield).Units("pixels").Default(20u);
}

CShotNuclearBeam::CShotNuclearBeam() { InitProperties(); }
CShotNuclearBeam::~CShotNuclearBeam() { FreeProperties(); }

const CPolygon2D* CShotNuclearBeam::GetCollisionPolygon(CSprite*) { return CShotStingerMissile::GetShotPolygon(); }

float CShotNuclearBeam::GetStripWidth() const
{
    // Grows linearly and then stays capped: at the default 200 pixels per second it is 50 pixels
    // after a quarter of a second and 200 from one second on.
    return std::min(m_Elapsed * m_ExplodeWidthVelocity, m_MaxExplodeWidth);
}

void CShotNuclearBeam::Update(CSprite* sprite, unsigned int flags)
{
    // The bottom edge is taken from the first update and kept, so the strip still reaches down to
    // the launch height if the sprite moves afterwards.
    if (!m_Started) {
        m_StartY = sprite->m_Position.y;
        m_Started = true;
    }
    if (!sprite->IsMarkedForDeletion()) {
        // The strip is centred on the sprite's current x: a width of 50 at x 300 covers 275 to
        // 325. On the first update no time has elapsed, so the width is zero.
        const float half = GetStripWidth() / 2.0f;
        // The top edge lies the keyed distance above the playfield's top, so bricks partly or
        // wholly above the visible edge are caught too.
        CRect strip(int(std::lrint(sprite->m_Position.x - half)),
                    int(CShotBasic::kTopY) - int(m_DestroyPastTopOfPlayfield),
                    int(std::lrint(sprite->m_Position.x + half)), int(std::lrint(m_StartY)));
        CBrickBase::ExplodeInRect(sprite, &strip);
    }
    // Time advances after the strip is used, so each update clears the width reached by the
    // updates before it. With the defaults the shot ends after about 60 updates.
    m_Elapsed += kStep;
    if (m_Elapsed * m_ExplodeWidthVelocity >= m_MaxExplodeWidth)
        sprite->MarkForDeletion();
    CShotAI::Update(sprite, flags);
}

// ======================================================================================
// The probe
// ======================================================================================

void CPowerUpProbe::AddProperties()
{
    using C = CPowerUpProbe;
    auto d = Declare<C>();
    d.PObject("Ball Plug In", &C::m_pBallPlugIn);
    d.List("Probe Launcher Sequence", &C::m_ProbeLauncherSequence, &DefaultSequenceList);
    d.Point("Ship Overlay Position", &C::m_ShipOverlayPosition);
    d.Bool("Attach To Shield", &C::m_AttachToShield);
    d.List("Probe Reload Sound Index", &C::m_ProbeReloadSoundIndex, CAudioArray::Instance());
}

CPowerUpProbe::CPowerUpProbe() { InitProperties(); }
CPowerUpProbe::~CPowerUpProbe() { FreeProperties(); }

void CPowerUpProbe::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    // Set before the base class runs, because the base call receives the same params and has to
    // see the flag.
    params->m_ApplyToAllShips = true;
    CPowerUpAddPlugInToBall::ActivatePowerup(params);
    if (RoundIsComplete() || !m_pBallPlugIn)
        return;
    // Runs for each ball the params select; the choice of balls is left to the params, so an
    // instant-ball activation needs no case of its own here.
    params->ForEachReceivingBall([this, params](CBallAI* ball) {
        CBallPlugIn* probe = ball->HasPlugIn(CBallPlugInProbe::SGetClassInfo());
        // A ball already carrying a probe of exactly this plug-in's class gets no second one. A
        // probe of a different class does not block the new one.
        if (probe && probe->GetClassInfo() == m_pBallPlugIn->GetClassInfo())
            return;
        // Each ball needs its own clone, since the plug-in stores its ball and its current angle.
        if (auto* clone = static_cast<CBallPlugIn*>(m_pBallPlugIn->CloneObject(__FILE__, __LINE__)))
            ball->AddPlugIn(clone, false, true);
        if (params->m_Silent)
            CLayeredSprite::PlayAudio(m_ProbeReloadSoundIndex);
    });
}

void CPowerUpProbe::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (RoundIsComplete())
        return;
    if (CPlayerAI* ai = ShipAI(ship))
        ai->EnableProbe(RegistryIndexOf(this));
}

void CBallPlugInProbe::AddProperties()
{
    using C = CBallPlugInProbe;
    auto d = Declare<C>();
    d.List("Probe Overlay Sequence", &C::m_ProbeOverlaySequence, &DefaultSequenceList);
    d.List("Launch Sound Index", &C::m_LaunchSoundIndex, CAudioArray::Instance());
    d.Float("Radius", &C::m_Radius).Units("pixels").Default(20.0f);
    d.Float("Angular Velocity", &C::m_AngularVelocity).Units("degrees/sec").Default(360.0f);
    d.Float("Start Angle", &C::m_StartAngle).Units("degrees").Default(0.0f).Range(0.0f, 360.0f).Step(0.5f);
    d.PObject("Shot Type", &C::m_pShotType);
    d.List("Thrust Particles", &C::m_ThrustParticles, &ParticleGeneratorInfoList);
}

CBallPlugInProbe::CBallPlugInProbe() { InitProperties(); }
CBallPlugInProbe::~CBallPlugInProbe() { FreeProperties(); }

// The running angle is separate from the key, so every activation begins at the keyed angle again.
void CBallPlugInProbe::Activate(CActivateParams*) { m_Angle = m_StartAngle; }

void CBallPlugInProbe::Update(CUpdateParams*)
{
    // Degrees per update: the default 360 per second gives 6, a full circle in 60 updates.
    m_Angle += m_AngularVelocity / 60.0f;
    // Reset rather than wrapped; at 360 already, so the probe never shows the same place twice.
    if (m_Angle >= 360.0f)
        m_Angle = 0.0f;
}

CFPoint CBallPlugInProbe::CalculateCurrentProbePosition() const
{
    // Angle 0 puts the probe m_Radius pixels to the right of the ball's centre. The factor turns
    // degrees into radians. Without a ball sprite the bare offset is returned, so callers that
    // need a playfield position check the ball first.
    CFPoint offset(m_Radius, 0.0f);
    offset.Rotate(m_Angle * 0.017453292f);
    CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    return sprite ? sprite->m_Position + offset : offset;
}

CFPoint CBallPlugInProbe::CalculateProbeRotationalVelocityAsTranslational() const
{
    // The length is the circumference times turns per second, divided by 60: radius 20 at 360
    // degrees per second gives about 2.09 pixels per update, the same unit as a sprite's velocity.
    CFPoint velocity(MM_2PI * m_Radius * m_AngularVelocity / 360.0f / 60.0f, 0.0f);
    velocity.Rotate(m_Angle * 0.017453292f);
    return velocity;
}

void CBallPlugInProbe::Draw(CDrawParams* params)
{
    if (!params || !params->m_pFrame || !m_pBall)
        return;
    // Item 0 of the sequence list stands for "no overlay" here, and the probe is then not drawn.
    CSequence* sequence = m_ProbeOverlaySequence != 0 ? GetSequenceListItem(m_ProbeOverlaySequence) : nullptr;
    CFrame* frame = sequence ? sequence->GetpFrameAmbientAnimation(1.0f) : nullptr;
    if (!frame)
        return;
    const CFPoint at = CalculateCurrentProbePosition();
    params->m_pFrame->Blit(frame, int(std::lrint(at.x)), int(std::lrint(at.y)), sequence->GetBlitType());
}

bool CBallPlugInProbe::Launch()
{
    if (!m_pShotType || !m_pBall || !CPlayfield::Instance()->GetSimulationData()->MayAnotherShotBeFired())
        return false;
    CLayeredSprite* ballSprite = m_pBall->GetOwnerSprite();
    auto* shot = static_cast<CShotAI*>(m_pShotType->CloneObject(__FILE__, __LINE__));
    // One branch serves both failures: deleting a null shot does nothing, and a clone without a
    // ball sprite to start from must not leak.
    if (!shot || !ballSprite) {
        delete shot;
        return false;
    }
    // The shot starts exactly where the orbiting probe was last placed, so the change from plug-in
    // to shot shows no jump.
    CLayeredSprite* sprite = NewShotSprite(CalculateCurrentProbePosition());
    shot->SetShotByPlayerIndex(m_pBall->GetPlayerIndex());
    // Must come before Initialize, which reads the probe's first heading from this velocity.
    sprite->m_Velocity = ballSprite->m_Velocity + CalculateProbeRotationalVelocityAsTranslational();
    shot->Initialize(sprite);
    CLayeredSprite::PlayAudio(m_LaunchSoundIndex);
    m_pBall->RemovePlugIn(this);  // deletes this plug-in: nothing of it is touched after
    return true;
}

void CShotProbe::AddProperties()
{
    using C = CShotProbe;
    auto d = Declare<C>();
    d.List("Thrust Particles", &C::m_ThrustParticles, &ParticleGeneratorInfoList);
    d.Float("Acceleration", &C::m_Acceleration).Default(10.0f);
    d.Float("Friction", &C::m_Friction).Default(0.8f);
    d.Float("Turn Speed", &C::m_TurnSpeed).Units("Rad Per Second").Default(600.0f);
}

CShotProbe::CShotProbe() { InitProperties(); }
CShotProbe::~CShotProbe() { FreeProperties(); }

const CPolygon2D* CShotProbe::GetCollisionPolygon(CSprite*) { return CShotStingerMissile::GetShotPolygon(); }

void CShotProbe::Initialize(CLayeredSprite* sprite)
{
    CShotAI::Initialize(sprite);
    // A layer, not the sprite's own sequence: shots are layered sprites, which draw layers only.
    sprite->AddLayer(GetSequenceListItem(m_ShotSequence));
    // Friction acts as the sprite's drag: at 0.8 a fifth of the speed goes each step, so the
    // thrust in Update has to keep the probe moving.
    sprite->m_Drag = m_Friction;
    if (CSpriteLayer* art = sprite->GetLayer(0))
        art->SetCurFrameInt(0);
    // The probe starts out facing the way it was launched and turns toward its target from there.
    m_Heading = sprite->m_Velocity.GetAngle0To2PI();
}

CSprite* CShotProbe::FindTarget()
{
    CSpriteList& ships = CPlayfield::Instance()->GetSimulationData()->m_PlayerShips;
    if (m_pTarget && m_pTarget->IsVisible() && ships.GetSpriteIndex(m_pTarget) != 0xFFFFFFFFu)
        return m_pTarget;
    CSprite* found = nullptr;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        CSprite* ship = ships.GetSprite(i);
        if (!ship->IsVisible())
            continue;
        CPlayerAI* ai = ShipAI(ship);
        // A shot of nobody accepts any visible ship, even one without a player AI; an owned shot
        // needs a matching index. The loop runs on after a match, so the last one wins.
        if (m_ShotByPlayer == CPlayerAI::kNone || (ai && ai->GetPlayerIndex() == m_ShotByPlayer))
            found = ship;
    }
    return found;
}

void CShotProbe::Update(CSprite* sprite, unsigned int flags)
{
    // The zero test comes first so that the unsigned counter can't wrap. Starting from 300, the
    // 300th call ends the probe, leaving 299 updates of flight.
    if (m_LifeLeft == 0 || --m_LifeLeft == 0) {
        sprite->MarkForDeletion();
        return;
    }
    // Looked up afresh each step, as the ship may be hidden or leave the list while the probe
    // flies.
    m_pTarget = FindTarget();
    if (m_pTarget) {
        const float wanted = (m_pTarget->m_Position - sprite->m_Position).GetAngle0To2PI();
        float turn = wanted - m_Heading;
        // Takes the shorter way round: from heading 0.2 to a wanted 6.1 the difference 5.9 becomes
        // about -0.38, a small turn back across zero.
        if (turn > MM_PI)
            turn -= MM_2PI;
        else if (turn < -MM_PI)
            turn += MM_2PI;
        // Largest turn per update. The default 600 gives 10 radians, more than the half turn ever
        // needed, so the probe faces its target at once; only keys below about 188 make it curve.
        // The key must not be negative, as std::clamp needs its lower bound first.
        const float most = m_TurnSpeed / 60.0f;
        m_Heading = WrapHeading(m_Heading + std::clamp(turn, -most, most));
    }
    CPlayfield* playfield = CPlayfield::Instance();
    // Item 0 and an index past the end of the list both mean no thrust sparks. Otherwise they fly
    // out half a turn from the heading, behind the probe.
    if (m_ThrustParticles != 0 && m_ThrustParticles < ParticleGeneratorInfoList.GetNumItems())
        if (CParticleGeneratorInfo* generator = ParticleGeneratorInfoList.GetObject(m_ThrustParticles))
            playfield->SpawnRectSparks2(&sprite->m_Position, 2.0f, 2.0f, WrapHeading(m_Heading + MM_PI), generator,
                                        &playfield->m_EffectSpriteLists[CPlayfield::kEffectList3]);
    // Without a target the thrust drops to 60 per cent: by default 0.1 per update in place of
    // about 0.167.
    sprite->SetAcceleration(m_Heading, (m_pTarget ? m_Acceleration : 0.6f * m_Acceleration) / 60.0f);
    if (CSpriteLayer* art = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr) {
        const unsigned int frames = art->GetSequence() ? art->GetSequence()->GetTotalFrames() : 0;
        if (frames) {
            // Maps the heading to a frame: heading 1.6 with 32 frames gives 8.1, so frame 8. The
            // lower bound precedes the cast because a negative float has no defined unsigned
            // value; the upper one catches rounding up to the frame count.
            const float frame = std::floor(m_Heading / MM_2PI * float(frames));
            art->SetCurFrameInt(std::min(unsigned(std::max(frame, 0.0f)), frames - 1));
        }
    }
    // With a ship at y 560 the probe goes once it is below 550, whatever its x.
    if ((m_pTarget && sprite->m_Position.y > m_pTarget->m_Position.y - 10.0f) || sprite->m_Position.y > kBottomY)
        sprite->MarkForDeletion();
    CShotAI::Update(sprite, flags);
}

void CShotProbe::HitBrick(CBrickBase* brick)
{
    if (FliesThrough(brick))
        return;
    // The brick is destroyed outright instead of being hit, and the sprite is not marked, so the
    // probe carries on to the next brick.
    CBrickBase::CDestroyParams params(this, m_pOwnerSprite, false);
    brick->Destroy(&params);
}

// ======================================================================================
// The ball laser
// ======================================================================================

void CBallPlugInBallLaser::AddProperties()
{
    using C = CBallPlugInBallLaser;
    auto d = Declare<C>();
    d.List("Laser Shot Sequence", &C::m_LaserShotSequence, &DefaultSequenceList);
    d.Float("Average Shot Delay", &C::m_AverageShotDelay).Units("Seconds").Default(1.0f).Range(0.1f, 60.0f);
    d.List("Shot Sound", &C::m_ShotSound, CAudioArray::Instance());
    d.Float("Shot Speed", &C::m_ShotSpeed).Units("Pixels/Sec").Default(500.0f).Range(1.0f, 6000.0f);
    d.Float("Cone Center Off Ball Dir", &C::m_ConeCenterOffBallDir)
        .Units("Degrees")
        .Default(180.0f)
        .Range(-360.0f, 360.0f);
    d.Float("Shot Cone Range (+|-)", &C::m_ShotConeRange).Units("Degrees").Default(135.0f).Range(0.0f, 180.0f);
}

CBallPlugInBallLaser::CBallPlugInBallLaser() { InitProperties(); }
CBallPlugInBallLaser::~CBallPlugInBallLaser() { FreeProperties(); }

void CBallPlugInBallLaser::Activate(CActivateParams*)
{
    // A delay of 1 second gives a chance of 1/60 per update, one shot a second on average. The
    // delay must be above zero; its declared range begins at 0.1.
    m_ChancePerStep = 1.0f / (m_AverageShotDelay * 60.0f);
    m_SpeedPerStep = m_ShotSpeed / 60.0f;
    // The defaults give 45 to 315 degrees off the ball's course: every direction except a quarter
    // circle straight ahead.
    m_ConeMinimum = m_ConeCenterOffBallDir - m_ShotConeRange;
    m_ConeMaximum = m_ConeCenterOffBallDir + m_ShotConeRange;
}

// Starting from 1/60, six doublings pass 1, and the ball then fires on every update the shot limit
// allows. Activate sets the chance back.
void CBallPlugInBallLaser::IncrementLevel(CIncrementLevelParams*) { m_ChancePerStep *= 2.0f; }

void CBallPlugInBallLaser::Update(CUpdateParams* params)
{
    CBallPlugInType1::Update(params);
    CLayeredSprite* ballSprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!ballSprite)
        return;
    const CFPoint velocity = ballSprite->m_Velocity;
    // Velocity is per update, hence the factor 60. Stopping here also keeps a resting ball's zero
    // vector away from Normalize below.
    if (!(velocity.GetLength() * 60.0f > kMinimumFiringSpeed))
        return;
    // The random draw comes before the shot limit, so a moving ball takes a number from NetRand
    // even when no shot is allowed. Swapping the tests would change the sequence later draws see.
    if (!(m_ChancePerStep > NetRand.Rand(0.0f, 1.0f)) ||
        !CPlayfield::Instance()->GetSimulationData()->MayAnotherShotBeFired())
        return;
    CLayeredSprite::PlayAudio(m_ShotSound);
    const double angle = double(NetRand.Rand(m_ConeMinimum, m_ConeMaximum)) * 0.0174533;
    CFPoint course = velocity;
    course.Normalize();
    const double c = std::cos(angle), s = std::sin(angle);
    // Rotates the unit course by the chosen angle: a ball moving along (1, 0) with 180 degrees
    // fires along (-1, 0). Being of unit length, the result can be scaled straight to the shot's
    // speed.
    const CFPoint direction(float(course.x * c - course.y * s), float(course.x * s + course.y * c));
    auto* shot = new CShotBallLaser;
    shot->SetShotByPlayerIndex(m_pBall->GetPlayerIndex());
    shot->Initialize(NewShotSprite(ballSprite->m_Position), m_LaserShotSequence, direction * m_SpeedPerStep);
}

void CShotBallLaser::AddProperties() {}
CShotBallLaser::CShotBallLaser() { InitProperties(); }
CShotBallLaser::~CShotBallLaser() { FreeProperties(); }

void CShotBallLaser::Initialize(CLayeredSprite* sprite, unsigned int sequence, const CFPoint& velocity)
{
    CShotAI::Initialize(sprite);
    CSequence* art = GetSequenceListItem(sequence);
    const unsigned int frames = art ? art->GetTotalFrames() : 0;
    // The frame whose direction is nearest: half a frame on, so the truncating index rounds.
    float fraction = (frames ? 0.5f / float(frames) : 0.0f) + velocity.GetAngle0To2PI() / MM_2PI;
    // Brings the fraction back below 1: with 8 frames and a direction of 350 degrees, 0.972 +
    // 0.0625 wraps to about 0.035, which is frame 0, the nearest direction.
    for (int i = 0; i < 2 && fraction >= 1.0f; ++i)
        fraction -= 1.0f;
    const unsigned int layer = sprite->AddLayer(art);
    sprite->GetLayer(layer)->SetCurFrame(fraction);
    sprite->m_Velocity = velocity;
    // A factor of 1 means no slowing, so the shot keeps its launch velocity.
    sprite->m_Drag = 1.0f;
}

void CShotBallLaser::Update(CSprite* sprite, unsigned int flags)
{
    const CFPoint& at = sprite->m_Position;
    // Only a shot strictly outside the bounds is marked; one exactly on an edge flies on.
    if (at.x < kLeft || at.x > kRight || at.y < kTop || at.y > kBottom)
        sprite->MarkForDeletion();
    CShotAI::Update(sprite, flags);
}

void CShotBallLaser::HitBrick(CBrickBase* brick)
{
    if (FliesThrough(brick))
        return;
    // The brick is given the unit direction opposite to the flight: a shot moving straight up
    // passes (0, 1).
    CFPoint back = m_pOwnerSprite->m_Velocity * -1.0f;
    back.Normalize();
    brick->WasHit(this, back);
    // Unlike the probe, a laser shot is spent on the first brick it doesn't fly through.
    m_pOwnerSprite->MarkForDeletion();
}
