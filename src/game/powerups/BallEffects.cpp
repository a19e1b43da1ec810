// The ball effects: the one-hit kinds (fire, rail, acid with its dissolving brick plug-in), the
// converter, the lightning ball, the dischargeable balls (bomb, blossom and its shot) and the
// power-up that hands out a dischargeable kind and the ships' charger.
#include "game/powerups/BallEffects.h"

#include <cmath>

#include "game/bricks/BrickCoin.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayLimits.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "image/ColorProperty.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

// Gives balls their special behaviour through plug-ins that reach the ball's sprite by way of the
// ball they sit on, together with a brick plug-in, a shot and a power-up that complete some of
// them. The power-up clones its plug-in onto the receiving balls and passes its own type index to
// the ships. Dischargeable kinds share one charged flag: Charge sets it, and the base Detonate
// spends it, so a derived kind must do its own work before calling the base. Ball timers count in
// steps of 1/60 s, and sprite velocities are in pixels per step.
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInFireBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInRailBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInAcidBall, 0.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickPlugAcid, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallConverterBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInLightningBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInDischargeableBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInBombBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInBlossomBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotBallBlossom, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpDischargeableBall, 0.0f)

namespace {

// Seconds per simulation step. The speeds below are divided by a literal 60 to get pixels per
// step, so this value and those divisions must change together.
constexpr float kStep = 1.0f / 60.0f;

// The ambient frame of the sequence item at the ball sprite's drawn position.
void DrawAmbientAtBall(CFrameInterface* target, unsigned int sequenceIndex, CBallAI* ball)
{
    // Index 0 means that no sequence was chosen, so it never reaches the list lookup and nothing
    // is drawn.
    CSequence* sequence = sequenceIndex != 0 ? GetSequenceListItem(sequenceIndex) : nullptr;
    CLayeredSprite* sprite = ball ? ball->GetOwnerSprite() : nullptr;
    if (!target || !sequence || !sprite)
        return;
    if (CFrame* frame = sequence->GetpFrameAmbientAnimation(1.0f))
        target->Blit(frame, sprite->m_DrawnPosition.x, sprite->m_DrawnPosition.y, sequence->GetBlitType());
}

// Item 0 stands for no sound, which lets callers pass an unset property straight in.
void PlayAudioItem(unsigned int audio)
{
    if (audio != 0)
        CLayeredSprite::PlayAudio(audio);
}

// Null when there is no sprite or when its AI is not a brick, so callers can pass any sprite and
// test only the result.
CBrickBase* BrickOfSprite(const CSprite* sprite)
{
    return sprite ? TemplateSafeCast<CBrickBase>(sprite->GetAI()) : nullptr;
}

}  // namespace

// ======================================================================================
// Fire and rail
// ======================================================================================

void CBallPlugInFireBall::AddProperties() {}
// Every class here pairs InitProperties in its constructors with FreeProperties in its destructor,
// even when it declares no properties of its own. A new class or constructor has to keep that
// pairing.
CBallPlugInFireBall::CBallPlugInFireBall() { InitProperties(); }
CBallPlugInFireBall::~CBallPlugInFireBall() { FreeProperties(); }

void CBallPlugInRailBall::AddProperties() {}
CBallPlugInRailBall::CBallPlugInRailBall() { InitProperties(); }
CBallPlugInRailBall::~CBallPlugInRailBall() { FreeProperties(); }

// The ball goes through any brick except one that counts as an indestructible obstacle for this
// particular ball. Missing parameters or a sprite that is not a brick give false.
bool CBallPlugInRailBall::GetShouldPassThrough(CShouldPassThroughParams* params)
{
    CBrickBase* brick = params ? BrickOfSprite(params->m_pOther) : nullptr;
    return brick && !brick->IsAnIndestructibleObstacle(m_pBall);
}

// ======================================================================================
// Acid
// ======================================================================================

void CBallPlugInAcidBall::AddProperties()
{
    using C = CBallPlugInAcidBall;
    auto d = Declare<C>();
    d.List("Dissolve Effect Mask", &C::m_DissolveEffectMask, &DefaultSequenceList);
    d.List("Dissolve Effect Overlay", &C::m_DissolveEffectOverlay, &DefaultSequenceList);
    d.List("Dissolve Sound", &C::m_DissolveSound, CAudioArray::Instance());
}

CBallPlugInAcidBall::CBallPlugInAcidBall() { InitProperties(); }
CBallPlugInAcidBall::~CBallPlugInAcidBall() { FreeProperties(); }

// Starts the dissolve on the brick's script root instead of removing the brick here;
// CBrickPlugAcid destroys it later. Without both sprites there is no hot spot to compute, so
// nothing happens, not even the sound.
void CBallPlugInAcidBall::AcidDestoyedBrick(CBrickBase* brick)
{
    CLayeredSprite* ballSprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    CLayeredSprite* brickSprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!ballSprite || !brickSprite)
        return;
    PlayAudioItem(m_DissolveSound);
    // The hot spot is the ball's position relative to the brick's, rounded to whole pixels: a ball
    // at (103.6, 50) and a brick at (100, 52) give (4, -2).
    const CFPoint offset = ballSprite->m_Position - brickSprite->m_Position;
    brick->GetScriptRoot()->AddPlugIn(new CBrickPlugAcid(m_DissolveEffectMask, m_DissolveEffectOverlay,
                                                         int(std::lrint(offset.x)), int(std::lrint(offset.y))));
}

void CBrickPlugAcid::AddProperties() {}

CBrickPlugAcid::CBrickPlugAcid() : m_BlitType(0, 0, 0, 0) { InitProperties(); }

CBrickPlugAcid::CBrickPlugAcid(unsigned int maskSequence, unsigned int overlaySequence, int offsetX, int offsetY)
    : m_BlitType(maskSequence, overlaySequence, offsetX, offsetY)
{
    InitProperties();
}

CBrickPlugAcid::~CBrickPlugAcid() { FreeProperties(); }

// Turns the brick into a fading remnant as soon as the plug-in is attached. The clock restarts
// here, so the time limit counts from the attachment and not from construction.
void CBrickPlugAcid::AttachToBrick(CBrickBase* brick)
{
    CBrickPlugIn::AttachToBrick(brick);
    m_ElapsedTime = 0.0f;
    CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!sprite)
        return;
    // Balls pass through what is left of the brick; the replay stream does not show the mask.
    sprite->m_Flags &= ~CSprite::kSolid;
    sprite->m_Flags |= CSprite::kNotInDemoStream;
    sprite->SetSuppressShadow(true);
    // The sprite keeps a pointer to a member of this plug-in, so the plug-in must stay alive for
    // as long as the sprite can be drawn with it.
    sprite->m_pBlitType = &m_BlitType;
}

void CBrickPlugAcid::Update(CUpdateParams* params)
{
    // Without parameters the dissolve advances by one normal step, so both clocks still move.
    const float seconds = params ? params->m_Seconds : kStep;
    m_BlitType.Update(seconds);
    m_ElapsedTime += seconds;
    if (!m_pBrick || m_pBrick->IsDestroyed())
        return;
    // The done flag is set when a draw or this question meets the masks' last frame.
    CSequence* mask = m_BlitType.m_MaskSequence ? GetSequenceListItem(m_BlitType.m_MaskSequence) : nullptr;
    CSequence* overlay = m_BlitType.m_OverlaySequence ? GetSequenceListItem(m_BlitType.m_OverlaySequence) : nullptr;
    // The returned frames are dropped on purpose; the calls are made for the done flag. Without
    // them the end of the dissolve would depend on the brick being drawn or on the time limit.
    if (mask)
        m_BlitType.GetCurrentFrame(m_BlitType.m_PlayType, mask);
    if (overlay)
        m_BlitType.GetCurrentFrame(m_BlitType.m_PlayType, overlay);
    // The time limit also covers a plug-in with neither mask nor overlay, for which no frame is
    // asked above. At 1/60 s per step it is reached after about 180 steps.
    if (m_BlitType.GetDone() || m_ElapsedTime > kMaximumSeconds) {
        CBrickBase::CDestroyParams destroy(m_pBrick, nullptr, true);
        m_pBrick->Destroy(&destroy);
    }
}

// ======================================================================================
// Converter
// ======================================================================================

void CBallConverterBall::AddProperties()
{
    using C = CBallConverterBall;
    auto d = Declare<C>();
    d.List("Overlay Sequence", &C::m_OverlaySequence, &DefaultSequenceList);
    // Speed is in pixels per second and the angle in degrees, unlike the blossom's angle, which is
    // stored in radians. BallDestroyedBrick converts both.
    d.Float("Starting Speed", &C::m_StartingSpeed).Default(200.0f);
    d.Float("Starting Angle", &C::m_StartingAngle).Default(45.0f);
}

CBallConverterBall::CBallConverterBall() { InitProperties(); }
CBallConverterBall::~CBallConverterBall() { FreeProperties(); }

void CBallConverterBall::Draw(CDrawParams* params)
{
    if (params)
        DrawAmbientAtBall(params->m_pFrame, m_OverlaySequence, m_pBall);
}

// Puts a new small ball where the destroyed brick was. Coins yield none, and neither does a brick
// without a sprite. The limit is checked before anything is allocated or drawn from NetRand, so a
// refused ball leaves the random sequence untouched.
void CBallConverterBall::BallDestroyedBrick(CDestroyedBrickParams* params)
{
    CBrickBase* brick = params ? params->m_pBrick : nullptr;
    CLayeredSprite* brickSprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!brickSprite || brick->IsA(CBrickCoin::SGetClassInfo()))
        return;
    if (!CPlayLimits::MayHoldAnother(CPlayLimits::eSmallBalls,
                                     CPlayfield::Instance()->GetSimulationData()->m_BallListB.GetCount()))
        return;
    auto* sprite = new CLayeredSprite;
    const CFPoint at = brickSprite->m_Position;
    sprite->SetPosition(at);
    // Current and last position both start at the brick, so the new sprite has no leftover
    // movement from some other place.
    sprite->SetLastPosition(&at);
    // The default 200 pixels per second becomes 3.33 pixels per step along positive y, which is
    // down the playfield. It is then turned by a random angle of up to 45 degrees to either side.
    CFPoint velocity(0.0f, m_StartingSpeed / 60.0f);
    velocity.Rotate(NetRand.Rand(-m_StartingAngle, m_StartingAngle) * (MM_PI / 180.0f));
    sprite->m_Velocity = velocity;
    auto* ball = new CBallAI(0);
    ball->Initialize(sprite, nullptr, true);
    ball->m_ConvertedBall = true;
    ball->EnableSmallMode();
    // The limit checked above counts this same list, so a ball missing from it would not be
    // counted against the limit.
    CPlayfield::Instance()->GetSimulationData()->m_BallListB.AddToEnd(sprite);
}

// ======================================================================================
// Lightning
// ======================================================================================

void CBallPlugInLightningBall::AddProperties()
{
    using C = CBallPlugInLightningBall;
    auto d = Declare<C>();
    d.Float("Minimum Seconds To Destroy Bricks", &C::m_MinimumSecondsToDestroyBricks)
        .Default(0.1f)
        .Range(0.0f, 99.0f)
        .Step(0.01f);
    d.Float("Maximum Seconds To Destroy Bricks", &C::m_MaximumSecondsToDestroyBricks)
        .Default(0.3f)
        .Range(0.0f, 99.0f)
        .Step(0.01f);
    d.Uint("Maximum Lightning Reach", &C::m_MaximumLightningReach).Units("pixels").Default(20u);
    // The number of colours is also the number of levels: IncrementLevel stops at the last colour,
    // and an empty list keeps the ball at level 0.
    d.PropertyArray("Lightning Colors", &C::m_NumLightningColors, &C::m_pLightningColors,
                    CColorElement("Lightning Color").Default(250, 217, 4, 255).IncludeAlpha())
        .Capacity(&C::m_LightningColorsCapacity)
        .ItemName("m_LightningColors");
    d.Uint("Lightning Lines", &C::m_LightningLines).Default(4u);
}

CBallPlugInLightningBall::CBallPlugInLightningBall() { InitProperties(); }
CBallPlugInLightningBall::~CBallPlugInLightningBall() { FreeProperties(); }

void CBallPlugInLightningBall::Activate(CActivateParams*)
{
    m_Countdown = LocalRand.Rand(m_MinimumSecondsToDestroyBricks, m_MaximumSecondsToDestroyBricks);
}

// With three colours the levels are 0, 1 and 2, and a further call returns before it changes
// anything, so reach and intervals stop growing together with the colour.
void CBallPlugInLightningBall::IncrementLevel(CIncrementLevelParams*)
{
    if (m_Level + 1 >= m_NumLightningColors)
        return;
    ++m_Level;
    // The fraction is cut off at each level: 20 becomes 24, then 28 (from 28.8), then 33 (from
    // 33.6). A reach below 5 never grows, since 4 gives 4.8 and falls back to 4.
    m_MaximumLightningReach = unsigned(double(m_MaximumLightningReach) * 1.2);
    m_MinimumSecondsToDestroyBricks *= 0.8f;
    m_MaximumSecondsToDestroyBricks *= 0.8f;
}

// Zaps at most one brick when the countdown runs out. The default interval of 0.1 to 0.3 s is
// roughly 6 to 18 steps.
void CBallPlugInLightningBall::Update(CUpdateParams*)
{
    if (m_Countdown > 0.0f)
        m_Countdown -= kStep;
    // A countdown drawn as 0 fires on this step too, rather than never again.
    if (m_Countdown > 0.0f)
        return;
    CLayeredSprite* target = GetNearestBrick();
    CLayeredSprite* ballSprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    // The vector points from the brick towards the ball, the same sense in which the blossom's
    // shot reports its hit.
    if (CBrickBase* brick = BrickOfSprite(target); brick && ballSprite)
        brick->WasHit(m_pBall, ballSprite->m_Position - target->m_Position);
    // A new interval starts even if no brick was in reach, so a brick that comes into reach later
    // waits for the next zap.
    Activate(nullptr);
}

// Looks through all bricks of the playfield and keeps the closest one that passes every test. Both
// Update and Draw call it, so it must not change any state.
CLayeredSprite* CBallPlugInLightningBall::GetNearestBrick()
{
    CLayeredSprite* ballSprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!ballSprite)
        return nullptr;
    const CFPoint p = ballSprite->m_Position;
    // Squared lengths are compared, which saves a square root per brick. With a reach of 20 the
    // limit is 400, and a brick offset by (12, 16) gives 144 + 256 = 400 and still counts.
    const unsigned int reach = m_MaximumLightningReach * m_MaximumLightningReach;
    const float reachSquared = float(reach);
    float best = 1e7f;
    CLayeredSprite* nearest = nullptr;
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        // The distance first: most bricks are out of reach, and the rule queries answer the same
        // whatever order they are asked in.
        const CFPoint d = sprite->m_Position - p;
        const float squared = d.x * d.x + d.y * d.y;
        // The strict comparison with the best so far means that, of two bricks equally far away,
        // the one earlier in the list wins.
        if (!(squared <= reachSquared && squared < best) || !sprite->IsVisible())
            continue;
        CBrickBase* brick = BrickOfSprite(sprite);
        // Only bricks that must go to win the level are targets, with the poisonous spaceship as
        // the one exception.
        if (!brick || (!brick->NeedToDestroyToWin() && !brick->IsA(CBrickPoisonousSpaceship::SGetClassInfo())))
            continue;
        if (!brick->CanBeDestroyedByShootingFrom(p))
            continue;
        best = squared;
        nearest = static_cast<CLayeredSprite*>(sprite);
    }
    return nearest;
}

CColor CBallPlugInLightningBall::GetLevelColor() const
{
    if (m_Level < m_NumLightningColors)
        return m_pLightningColors[m_Level];
    return CColor(255, 255, 255, 255);
}

void CBallPlugInLightningBall::Draw(CDrawParams* params)
{
    CBallPlugInType1::Draw(params);
    CLayeredSprite* ballSprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!params || !params->m_pFrame || !ballSprite)
        return;
    // The target is searched anew for each draw, so the arc shows whenever a brick is in reach and
    // not just on the step of a zap.
    if (CLayeredSprite* target = GetNearestBrick()) {
        CFPoint from = ballSprite->m_Position;
        CFPoint to = target->m_Position;
        // Each level adds one line to the arc: with the default of 4, level 2 draws 6.
        DrawElecticity(params->m_pFrame, &from, &to, GetLevelColor(), m_LightningLines + m_Level);
    }
}

// ======================================================================================
// Dischargeable balls
// ======================================================================================

void CBallPlugInDischargeableBall::AddProperties()
{
    using C = CBallPlugInDischargeableBall;
    auto d = Declare<C>();
    d.List("Idle Overlay Sequence", &C::m_IdleOverlaySequence, &DefaultSequenceList);
    d.List("Charged Overlay Sequence", &C::m_ChargedOverlaySequence, &DefaultSequenceList);
    d.List("Detonate Sequence", &C::m_DetonateSequence, &DefaultSequenceList);
    d.List("Detonate Sound", &C::m_DetonateSound, CAudioArray::Instance());
}

CBallPlugInDischargeableBall::CBallPlugInDischargeableBall() { InitProperties(); }
CBallPlugInDischargeableBall::~CBallPlugInDischargeableBall() { FreeProperties(); }

// Another power-up of the kind only recharges the ball. Charges do not add up, so a ball that is
// already charged gains nothing.
void CBallPlugInDischargeableBall::IncrementLevel(CIncrementLevelParams*) { Charge(); }
void CBallPlugInDischargeableBall::Charge() { m_Charged = true; }
bool CBallPlugInDischargeableBall::IsCharged() { return m_Charged; }

void CBallPlugInDischargeableBall::Draw(CDrawParams* params)
{
    if (params)
        DrawAmbientAtBall(params->m_pFrame, m_Charged ? m_ChargedOverlaySequence : m_IdleOverlaySequence, m_pBall);
}

// Spends the charge and reports whether there was one. A ball without a sprite still loses its
// charge and plays the sound, but shows no explosion.
bool CBallPlugInDischargeableBall::Detonate()
{
    if (!m_Charged)
        return false;
    PlayAudioItem(m_DetonateSound);
    if (CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr)
        CPlayfield::Instance()->CreateExplosion(sprite, GetSequenceListItem(m_DetonateSequence), 0.0f, 1.0f, 1.0f);
    m_Charged = false;
    return true;
}

void CBallPlugInBombBall::AddProperties()
{
    using C = CBallPlugInBombBall;
    auto d = Declare<C>();
    d.Float("Radius Of Explosion X", &C::m_RadiusOfExplosionX).Default(100.0f);
    d.Float("Radius Of Explosion Y", &C::m_RadiusOfExplosionY).Default(100.0f);
    d.Float("Explosion Delay", &C::m_ExplosionDelay).Units("Seconds").Default(0.1f);
}

CBallPlugInBombBall::CBallPlugInBombBall() { InitProperties(); }
CBallPlugInBombBall::~CBallPlugInBombBall() { FreeProperties(); }

// The neighbours are blown up before the base call because the base clears m_Charged; in the other
// order this test would always fail. The ball is passed along with the explosion.
bool CBallPlugInBombBall::Detonate()
{
    if (m_Charged && m_pBall)
        CBrickBase::ExplodeNeighbors(m_pBall->GetOwnerSprite(), m_RadiusOfExplosionX, m_RadiusOfExplosionY,
                                     m_ExplosionDelay, false, 0.0f, m_pBall);
    return CBallPlugInDischargeableBall::Detonate();
}

void CBallPlugInBlossomBall::AddProperties()
{
    using C = CBallPlugInBlossomBall;
    auto d = Declare<C>();
    d.List("Shots Triggered Sequence", &C::m_ShotsTriggeredSequence, &DefaultSequenceList);
    d.List("Shot Sequence", &C::m_ShotSequence, &DefaultSequenceList);
    // The lower bound of 1 matters, because Update divides by this value to get the time between
    // shots.
    d.Float("Shots Per Second", &C::m_ShotsPerSecond).Default(60.0f).Range(1.0f, 1000.0f).Step(0.5f);
    // Kept in radians; the editor shows degrees.
    d.Float("Adjust Angle Per Shot", &C::m_AdjustAnglePerShot)
        .Units("Deg")
        .Default(0.17453292f)
        .DisplayFormula(&RadToDegFormula);
    d.List("Shot Sound", &C::m_ShotSound, CAudioArray::Instance());
    d.Float("Shot Speed", &C::m_ShotSpeed).Units("Pixels/Sec").Default(500.0f).Range(1.0f, 6000.0f);
    d.Float("Min Shot Speed", &C::m_MinShotSpeed).Units("Pixels/Sec").Default(100.0f).Range(1.0f, 6000.0f);
    d.Uint("Shots Per Detonation", &C::m_ShotsPerDetonation).Default(20u);
}

CBallPlugInBlossomBall::CBallPlugInBlossomBall()
{
    InitProperties();
    // Drawn once per plug-in and not per detonation: a later detonation goes on from the angle at
    // which the previous stream stopped.
    m_Direction = NetRand.Rand(0.0f, MM_2PI);
}

CBallPlugInBlossomBall::~CBallPlugInBlossomBall() { FreeProperties(); }

// Only arms the stream; Update fires the shots. The fields are set before the base call, which
// clears m_Charged. Detonating again during a stream sets the count back to the full number
// instead of adding to it.
bool CBallPlugInBlossomBall::Detonate()
{
    if (m_Charged) {
        m_ShotsLeft = m_ShotsPerDetonation;
        m_TriggeredFrame = 0;
        m_SequenceClock = 0.0f;
        m_ShotTimer = 0.0f;
    }
    return CBallPlugInDischargeableBall::Detonate();
}

void CBallPlugInBlossomBall::Update(CUpdateParams*)
{
    // This runs before the early return below, so the animation plays to its end even after the
    // last shot has left.
    if (m_TriggeredFrame >= 0) {
        CSequence* sequence = m_ShotsTriggeredSequence ? GetSequenceListItem(m_ShotsTriggeredSequence) : nullptr;
        m_SequenceClock += kStep;
        // Rounding to the nearest frame ends the animation half a frame early: ten frames at 30
        // per second stop at about 9.5 / 30 = 0.317 s. Without a sequence the state goes straight
        // back to -1.
        m_TriggeredFrame = sequence ? int(std::rint(sequence->GetFPS() * m_SequenceClock)) : -1;
        if (sequence && m_TriggeredFrame >= int(sequence->GetTotalFrames()))
            m_TriggeredFrame = -1;
    }
    CLayeredSprite* ballSprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (m_ShotsLeft == 0 || !ballSprite)
        return;
    m_ShotTimer -= kStep;
    bool fired = false;
    // Fires every shot that is due, so rates above 60 per second give several per step, and the
    // remainder stays in the timer. At 60 per second the timer starts at 0, so the first step
    // fires two shots and later steps one each; 20 shots take 19 steps.
    while (m_ShotsLeft > 0 && m_ShotTimer <= 0.0f) {
        m_ShotTimer += 1.0f / m_ShotsPerSecond;
        --m_ShotsLeft;
        const double angle = m_Direction;
        // Angle 0 points along positive y, down the playfield, and a quarter turn points left. The
        // default turn of 10 degrees per shot makes 20 shots sweep 200 degrees.
        const CFPoint direction(float(-std::sin(angle)), float(std::cos(angle)));
        CFPoint velocity = direction * (m_ShotSpeed / 60.0f) + ballSprite->m_Velocity;
        // A ball moving against the shot can nearly cancel its speed. The shot then drops the
        // ball's share and leaves at the minimum speed, 1.67 pixels per step by default, so it
        // cannot hang in the air.
        if (velocity.GetLength() < m_MinShotSpeed / 60.0f)
            velocity = direction * (m_MinShotSpeed / 60.0f);
        auto* sprite = new CLayeredSprite;
        const CFPoint at = ballSprite->m_Position;
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        auto* shot = new CShotBallBlossom;
        // The shot is credited to the player who owns the ball.
        shot->SetShotByPlayerIndex(m_pBall->GetPlayerIndex());
        shot->Initialize(sprite, m_ShotSequence, velocity);
        m_Direction += m_AdjustAnglePerShot;
        m_Direction = std::fmod(m_Direction, MM_2PI);
        // fmod keeps the sign of its argument, so a negative angle step needs this correction to
        // keep the direction from 0 up to a full turn.
        if (m_Direction < 0.0f)
            m_Direction += MM_2PI;
        fired = true;
    }
    // One sound per step, however many shots left during it.
    if (fired)
        PlayAudioItem(m_ShotSound);
}

void CBallPlugInBlossomBall::Draw(CDrawParams* params)
{
    // Drawn first, so that the triggered animation lies on top of the idle or charged overlay.
    CBallPlugInDischargeableBall::Draw(params);
    CSequence* sequence = m_ShotsTriggeredSequence ? GetSequenceListItem(m_ShotsTriggeredSequence) : nullptr;
    CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!params || !params->m_pFrame || m_TriggeredFrame < 0 || !sequence || !sprite)
        return;
    if (CFrame* frame = sequence->GetpFrame(unsigned(m_TriggeredFrame)))
        params->m_pFrame->Blit(frame, sprite->m_DrawnPosition.x, sprite->m_DrawnPosition.y, sequence->GetBlitType());
}

void CShotBallBlossom::AddProperties() {}
CShotBallBlossom::CShotBallBlossom() { InitProperties(); }
CShotBallBlossom::~CShotBallBlossom() { FreeProperties(); }

void CShotBallBlossom::Initialize(CLayeredSprite* sprite, unsigned int sequence, const CFPoint& velocity)
{
    if (!sprite)
        return;
    // The base sets up the sprite before the layer and the motion are added. The velocity is
    // expected in pixels per step, as the blossom ball has already converted it.
    CShotAI::Initialize(sprite);
    sprite->AddLayer(GetSequenceListItem(sequence));
    sprite->m_Velocity = velocity;
    sprite->m_Drag = 1.0f;
}

void CShotBallBlossom::Update(CSprite* sprite, unsigned int flags)
{
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        layer->AdvanceFrameLooped();
    const CFPoint& p = sprite->m_Position;
    // A shot exactly on the border still counts as inside. It is only marked here, and the base
    // update below still runs for it in this step.
    if (p.x < kLeft || p.x > kRight || p.y < kTop || p.y > kBottom)
        sprite->MarkForDeletion();
    CShotAI::Update(sprite, flags);
}

// A brick the shot flies through leaves it untouched; any other brick takes one hit and ends the
// shot.
void CShotBallBlossom::HitBrick(CBrickBase* brick)
{
    if (!brick || FliesThrough(brick))
        return;
    // The hit direction is the reversed flight direction at unit length: a velocity of (3, -4)
    // gives (-0.6, 0.8).
    CFPoint direction = m_pOwnerSprite->m_Velocity * -1.0f;
    direction.Normalize();
    brick->WasHit(this, direction);
    m_pOwnerSprite->MarkForDeletion();
}

// ======================================================================================
// The power-up
// ======================================================================================

void CPowerUpDischargeableBall::AddProperties()
{
    using C = CPowerUpDischargeableBall;
    auto d = Declare<C>();
    d.PObject("Ball Plug-In", &C::m_pBallPlugIn);
    d.List("Charger Overlay For Ship", &C::m_ChargerOverlayForShip, &DefaultSequenceList);
    d.Point("Ship Overlay Position", &C::m_ShipOverlayPosition);
    d.Add<CColorRow>("Charging Effect Color", &C::m_ChargingEffectColor).Default(255, 255, 255, 255);
    d.Uint("Charging Effect Lines", &C::m_ChargingEffectLines).Units("lines").Default(4u);
    d.Float("Charging Effect Length", &C::m_ChargingEffectLength).Units("pixels").Default(100.0f);
}

CPowerUpDischargeableBall::CPowerUpDischargeableBall() { InitProperties(); }
CPowerUpDischargeableBall::~CPowerUpDischargeableBall() { FreeProperties(); }

// The flag for all ships is set before the base call so that the base already sees it. The base
// also runs when the round is over or no plug-in is set; only the balls are then left alone.
void CPowerUpDischargeableBall::ActivatePowerup(CActivateParams* params)
{
    if (!params)
        return;
    params->m_ApplyToAllShips = true;
    CPowerUpBase::ActivatePowerup(params);
    if (CPlayfield::Instance()->m_RoundIsOver || !m_pBallPlugIn)
        return;
    params->ForEachReceivingBall([this](CBallAI* ball) {
        auto* current =
            static_cast<CBallPlugInDischargeableBall*>(ball->HasPlugIn(CBallPlugInDischargeableBall::SGetClassInfo()));
        // A ball carries one dischargeable kind at a time. A different kind is removed first and
        // its charge is lost with it, while a plug-in of the same class stays on the ball.
        if (current && current->GetClassInfo() != m_pBallPlugIn->GetClassInfo())
            ball->RemovePlugIn(current);
        // Each ball gets its own copy, because charge, timers and direction are kept in the
        // plug-in; the power-up's own object serves only as the pattern.
        if (auto* clone = static_cast<CBallPlugIn*>(m_pBallPlugIn->CloneObject(__FILE__, __LINE__)))
            ball->AddPlugIn(clone, false, true);
    });
}

// Gives the ship this power-up's type index rather than a pointer to it. A sprite without a
// CPlayerAI is ignored, as is any ship once the round is over.
void CPowerUpDischargeableBall::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    if (!ship || CPlayfield::Instance()->m_RoundIsOver)
        return;
    auto* ai = static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo()));
    if (!ai)
        return;
    // A negative type index means it is not known yet, so this object is looked up in the type
    // array instead.
    const unsigned int index =
        m_TypeIndex >= 0 ? unsigned(m_TypeIndex) : CPowerUpTypeArray::Instance()->GetObjectIndexForPObject(this);
    ai->EnableDischargeableBall(index);
}

// Works for any dischargeable kind, since the lookup uses the base class. A ball without such a
// plug-in, or no ball at all, is left as it is.
void CPowerUpDischargeableBall::Charge(CBallAI* ball)
{
    if (auto* plugIn = ball ? static_cast<CBallPlugInDischargeableBall*>(
                                  ball->HasPlugIn(CBallPlugInDischargeableBall::SGetClassInfo()))
                            : nullptr)
        plugIn->Charge();
}
