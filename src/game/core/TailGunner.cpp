// The tail gunner's game type: the ball it rides, the gunner's mouse and cursor, and the volleys
// and missiles it fires with the ship guns' shots (the guns' header brings them).
#include <algorithm>
#include <cmath>

#include "app/ConfigControl.h"
#include "app/ZimboFrolic.h"
#include "game/core/BallAI.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/ShipAccessories.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"
#include "sound/Audio.h"

// Lets the second player shoot from one ball of ball list A. Update keeps a target ball chosen and
// the mouse within its limits. UpdateBall acts on that target alone: it turns the mouse position
// into m_Aim, fires through FireShot and runs the reload timer down. SetShotType and ResetGun set
// the gun type, laser count and reload time that FireShot reads, and Draw shows the reload and the
// aim from the same state.
IMPLEMENT_PERSISTENT_CLASS(CTailGunner, 1.0f)

namespace {

// The gunner is the second player.
constexpr unsigned int kGunner = 1;
constexpr unsigned int kActionShoot = 0;
constexpr unsigned int kActionRecall = 1;

CControlConfiguration* GunnerControls()
{
    CPlayfieldServices* services = CPlayfield::GetServices();
    return services ? services->GetPlayerControls(kGunner) : nullptr;
}

// Null when the gunner has no controls or they carry no index; callers then keep the last aim and
// draw no cursor.
CZimboFrolicMouse* GunnerMouse()
{
    CControlConfiguration* controls = GunnerControls();
    if (!controls || controls->GetZimboFrolikIndex() == CControlConfiguration::kNone)
        return nullptr;
    return CZimboFrolic::Instance().GetMouse(controls->GetZimboFrolikIndex());
}

bool FreshPress(unsigned int action)
{
    CControlConfiguration* controls = GunnerControls();
    return controls && controls->PressedThisUpdateButNotLastUpdate(action);
}

CSpriteList& BallListA() { return CPlayfield::Instance()->GetSimulationData()->m_BallListA; }

// Null for a null sprite or one without a CBallAI attached. The cast relies on the lookup being
// made by that same class.
CBallAI* BallOf(CSprite* sprite)
{
    return sprite ? static_cast<CBallAI*>(sprite->FindAttachedAIOfType(CBallAI::SGetClassInfo())) : nullptr;
}

// fmod keeps the sign, so -pi/2 stays negative and one turn is added to give 3pi/2. A tiny
// negative angle plus 2pi can round to exactly 2pi, which the last test turns into 0 to keep the
// result below a full turn.
float WrapInto0To2Pi(float a)
{
    a = std::fmod(a, MM_2PI);
    if (a < 0.0f)
        a += MM_2PI;
    return a >= MM_2PI ? 0.0f : a;
}

void PlaySound(unsigned int index) { CLayeredSprite::PlayAudio(index); }

// A new sprite at the ball's position for a shot that counts for the gunner.
CLayeredSprite* NewShotSprite(CBallAI* ball, CShotAI* shot)
{
    auto* sprite = new CLayeredSprite;
    const CFPoint at = ball->GetOwnerSprite()->m_Position;
    sprite->SetPosition(at);
    // The last position is set as well, so the shot's first move starts at the ball.
    sprite->SetLastPosition(&at);
    shot->SetShotByPlayerIndex(kGunner);
    return sprite;
}

}  // namespace

void CTailGunner::AddProperties()
{
    using C = CTailGunner;
    // In degrees the spread defaults to 10, with a range of 0 to 30 and a step of 1.
    auto d = Declare<C>();
    d.List("Laser Shot Sequence", &C::m_LaserShotSequence, &DefaultSequenceList);
    d.List("Shot Sound", &C::m_ShotSound, CAudioArray::Instance());
    // Kept in radians; the editor shows degrees.
    d.Float("Spread Angle", &C::m_SpreadAngle)
        .Units("Deg")
        .Default(0.17453292f)
        .Range(0.0f, 0.5235988f)
        .Step(0.017453292f)
        .DisplayFormula(&RadToDegFormula);
    d.List("Big Gun Shot Sound", &C::m_BigGunShotSound, CAudioArray::Instance());
    d.List("Stinger Missile Shot Sound", &C::m_StingerMissileShotSound, CAudioArray::Instance());
    d.Float("Shot Speed", &C::m_ShotSpeed).Units("Pixels/Sec").Default(500.0f).Range(1.0f, 6000.0f);
    d.List("Cursor", &C::m_Cursor, &DefaultSequenceList);
    d.List("Ball Overlay Sequence", &C::m_BallOverlaySequence, &DefaultSequenceList);
    d.Float("Seconds Between Shots", &C::m_SecondsBetweenShots)
        .Units("Seconds")
        .Default(1.0f)
        .Range(0.0f, 99.0f)
        .Step(0.5f);
}

CTailGunner::CTailGunner() { InitProperties(); }
CTailGunner::~CTailGunner() { FreeProperties(); }

void CTailGunner::ResetGun()
{
    // The working reload time is a copy, so the missile guns can shorten it without touching the
    // property.
    m_TimeBetweenShots = m_SecondsBetweenShots;
    m_ShotType = eLaser;
    m_LaserCount = 1;
    m_BigGunStage = 0;
    m_StingerStage = 0;
}

void CTailGunner::SetShotType(unsigned int shotType)
{
    // A missile gun taken while the other kind (or the laser) is on starts its own stage: single
    // missiles at half the base reload. Taking the same missile gun again changes nothing.
    const auto takeMissile = [this](unsigned int type, unsigned int& stage, unsigned int& otherStage) {
        // With the count at 0, the next laser taken starts again from a single shot.
        m_LaserCount = 0;
        otherStage = 0;
        if (stage != 0)
            return;
        m_ShotType = type;
        // Starting from the base time keeps the halving from adding up when the guns alternate:
        // with 1 second it is 0.5 each time, never 0.25.
        m_TimeBetweenShots = m_SecondsBetweenShots;
        stage = 2;
        m_TimeBetweenShots /= 2.0f;
    };
    if (shotType == eBigGun) {
        takeMissile(eBigGun, m_BigGunStage, m_StingerStage);
    } else if (shotType == eStingerMissile) {
        takeMissile(eStingerMissile, m_StingerStage, m_BigGunStage);
    } else {
        m_BigGunStage = 0;
        m_StingerStage = 0;
        if (m_LaserCount < kMaxLaserCount)
            ++m_LaserCount;
        m_ShotType = shotType;
    }
}

void CTailGunner::Update()
{
    CSpriteList& balls = BallListA();
    CBallAI* target = m_TargetBall.Get();
    // An absent sprite gives index 0xFFFFFFFF, which is never below the count, so a ball that has
    // left the list is dropped here and replaced by the first one below.
    if (target && balls.GetSpriteIndex(target->GetOwnerSprite()) >= balls.GetCount())
        m_TargetBall = target = nullptr;
    if (!target && balls.GetCount())
        m_TargetBall = target = BallOf(balls.GetFirst());
    if (target && FreshPress(kActionRecall)) {
        const unsigned int index = balls.GetSpriteIndex(target->GetOwnerSprite());
        // Steps to the next ball and wraps at the end: with 3 balls, index 2 goes to 0.
        if (index < balls.GetCount())
            m_TargetBall = BallOf(balls.GetSprite(index + 1 < balls.GetCount() ? index + 1 : 0));
    }
    if (CZimboFrolicMouse* mouse = GunnerMouse()) {
        if (mouse->GetXPosition() > kMouseMaxX)
            mouse->SetXPosition(kMouseMaxX);
        if (mouse->GetXPosition() <= kMouseMinX - 1)
            mouse->SetXPosition(kMouseMinX);
        if (mouse->GetYPosition() <= kMouseMinY - 1)
            mouse->SetYPosition(kMouseMinY);
    }
}

void CTailGunner::UpdateBall(CBallAI* ball)
{
    // Balls other than the target stop here, so the reload timer runs down once per update of the
    // target, not once per ball.
    if (!ball || ball != m_TargetBall.Get() || !ball->GetOwnerSprite())
        return;
    if (CZimboFrolicMouse* mouse = GunnerMouse()) {
        const CFPoint& at = ball->GetOwnerSprite()->m_Position;
        // The length of the aim does not matter, as FireShot uses only its angle or its normalized
        // form.
        m_Aim = CFPoint(float(mouse->GetXPosition()) - at.x, float(mouse->GetYPosition()) - at.y);
    }
    // The exact test against zero works because the countdown below is clamped to 0. A press made
    // during the reload or while the ball is held is not remembered.
    if (m_ReloadTimer == 0.0f && FreshPress(kActionShoot) && !ball->IsHeldByPlayerShip())
        FireShot(ball, m_Aim);
    m_ReloadTimer = std::max(m_ReloadTimer - 1.0f / 60.0f, 0.0f);
}

void CTailGunner::FireShot(CBallAI* ball, const CFPoint& aim)
{
    // Leaving before the timer is set means a refused shot costs no reload. The shot limit is
    // asked once for a whole laser volley.
    if (!ball || !ball->GetOwnerSprite() || !CPlayfield::Instance()->GetSimulationData()->MayAnotherShotBeFired())
        return;
    // Pixels per second become pixels per step of 1/60 second: 500 gives about 8.33.
    const float stepSpeed = m_ShotSpeed / 60.0f;
    const float aimAngle = aim.GetAngle0To2PI();
    if (m_ShotType == eBigGun) {
        auto* shot = new CShotBigGunMissile;
        shot->ResetToDefault();
        CLayeredSprite* sprite = NewShotSprite(ball, shot);
        shot->Initialize(sprite);
        CFPoint velocity = aim;
        velocity.Normalize();
        sprite->m_Velocity = CFPoint(velocity.x * stepSpeed, velocity.y * stepSpeed);
        // The sprite is turned a quarter turn beyond its direction of flight, as the lasers are
        // below.
        sprite->m_Rotation = WrapInto0To2Pi(aimAngle + MM_PI / 2.0f);
        PlaySound(m_BigGunShotSound);
    } else if (m_ShotType == eStingerMissile) {
        auto* shot = new CShotStingerMissile;
        shot->ResetToDefault();
        CLayeredSprite* sprite = NewShotSprite(ball, shot);
        shot->Initialize(sprite);
        // The missile gets a heading here instead of a velocity.
        shot->m_Heading = aimAngle;
        PlaySound(m_StingerMissileShotSound);
    } else {
        // The volley is centred on the aim: a count of 2 and a spread of 10 degrees give 3 shots
        // at -10, 0 and +10. The count must be at least 1 here, since 2 * 0 - 1 would wrap to a
        // huge unsigned number.
        const unsigned int shots = 2 * m_LaserCount - 1;
        float angle = aimAngle - float(m_LaserCount - 1) * m_SpreadAngle;
        for (unsigned int i = 0; i < shots; ++i, angle += m_SpreadAngle) {
            CFPoint velocity(1.0f, 0.0f);
            velocity.Rotate(angle);
            velocity = CFPoint(velocity.x * stepSpeed, velocity.y * stepSpeed);
            auto* shot = new CShotBallLaser;
            CLayeredSprite* sprite = NewShotSprite(ball, shot);
            shot->Initialize(sprite, m_LaserShotSequence, velocity);
            sprite->m_Rotation = WrapInto0To2Pi(angle + MM_PI / 2.0f);
            PlaySound(m_ShotSound);
        }
    }
    m_ReloadTimer = m_TimeBetweenShots;
}

void CTailGunner::Draw(CFrameInterface* frame)
{
    if (!frame)
        return;
    CZimboFrolicMouse* mouse = GunnerMouse();
    CSequence* cursor = GetSequenceListItem(m_Cursor);
    if (mouse && cursor) {
        // The part of the reload still to run, where a reload time of 0 counts as ready. The clamp
        // matters when a missile gun shortens the time mid-reload: 0.9 seconds left of 0.5 would
        // give 1.8.
        const float reload =
            m_TimeBetweenShots > 0.0f ? std::clamp(m_ReloadTimer / m_TimeBetweenShots, 0.0f, 1.0f) : 0.0f;
        if (CFrame* art = cursor->GetpFrameFloat(1.0f - reload))
            frame->Blit(art, mouse->GetXPosition(), mouse->GetYPosition(), cursor->GetBlitType());
    }
    CBallAI* target = m_TargetBall.Get();
    CSequence* overlay = GetSequenceListItem(m_BallOverlaySequence);
    if (target && target->GetOwnerSprite() && overlay) {
        // The aim angle as a fraction of a full turn picks the overlay frame, so pi/2 gives 0.25.
        const float turn = std::clamp(m_Aim.GetAngle0To2PI() / MM_2PI, 0.0f, 1.0f);
        const CFPoint& at = target->GetOwnerSprite()->m_Position;
        if (CFrame* art = overlay->GetpFrameFloat(turn))
            frame->Blit(art, int(std::lrint(at.x)), int(std::lrint(at.y)), overlay->GetBlitType());
    }
}
