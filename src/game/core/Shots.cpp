// Shots: the shot base, the straight shot, the laser, the big-gun missile, the homing stinger
// with its claims on bricks, and the ball-splitter bolt.
#include "game/core/Shots.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "game/core/PropertylessClass.h"
#include "game/core/ShipAccessories.h"
#include "geometry/Polygon2D.h"
#include "image/SequenceList.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PropertyDeclaration.h"
#include "object/PropertyTypes.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

// Moves the player's shots and applies their effect on the bricks and balls they meet. Initialize
// ties a shot to its sprite and sets its picture and speed, Update runs once a step, and the hit
// handlers act on the target and then mark the shot's sprite for deletion. The stinger also
// steers: it searches the brick list, claims a brick through a count stored on that brick, and
// turns towards it by a limited angle a step. Searches are held back while a global flag is set,
// so many missiles do not scan the list in the same step.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotAI, 0.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShotBasic, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotGunLaser, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotBigGunMissile, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotStingerMissile, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CShotGunBallSplitter, 0.0f)

bool g_StingerMissileSearchedForTargetThisUpdate = false;
// When true, a search resumes where the last one of that missile stopped and gives up after
// kMaxCandidates line tests. When false, it scans the whole list from the start. The global flag
// above applies in both cases.
bool CShotStingerMissile::s_RationedSearch = true;

namespace {

// A sprite whose AI is not a brick gives null, just as a null sprite does.
CBrickBase* BrickOf(CSprite* sprite) { return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr; }

CSpriteList* ShotList() { return &CPlayfield::Instance()->GetSimulationData()->m_PlayerShots; }

// An angle difference brought into [-pi, pi] by one turn at most.
float WrapOnce(float d)
{
    // One turn is enough because the angles subtracted here both lie in [0, 2 pi), so their
    // difference is less than a full turn either way. The result is the short way round.
    if (d > MM_PI)
        d -= MM_2PI;
    else if (d < -MM_PI)
        d += MM_2PI;
    return d;
}

// An angle brought into [0, 2 pi) by one turn at most.
float WrapHeading(float a)
{
    if (a < 0.0f)
        a += MM_2PI;
    else if (a >= MM_2PI)
        a -= MM_2PI;
    return a;
}

// The table arc tangent of the vector in [0, 2 pi): the search only compares angles.
float AngleFast(const CFPoint& v) { return WrapHeading(MMATan2(v.y, v.x)); }

// An inherited descriptor of C's own record, to change its default there.
template <class C, class T, class B, class M>
T* OwnCopyOf(M B::*member)
{
    // The cast is unchecked, so T has to match the kind the base class declared: a list property
    // for m_ShotSequence, a float property for m_ShotSpeed.
    return static_cast<T*>(C::SGetClassInfo()->FindPropertyByMember(member));
}

}  // namespace

// ======================================================================================
// The shot base
// ======================================================================================

ORB_PROPERTYLESS_CLASS_MEMBERS(CShotAI)

void CShotAI::Update(CSprite* sprite, unsigned int flags) { UpdateNext(sprite, flags); }
void CShotAI::CheckSync2() {}
bool CShotAI::ShotFromShip() { return false; }

void CShotAI::Initialize(CLayeredSprite* sprite)
{
    // The hit handlers use this pointer without a test, so a shot has to be initialized before it
    // can meet anything.
    m_pOwnerSprite = sprite;
    sprite->AttachAI(this);
    sprite->SetTimeOut(ShotList(), kTimeOutSteps);
}

// The ignored brick is matched by address before the brick itself is asked. On true the hit
// handlers return at once, and the shot flies on.
bool CShotAI::FliesThrough(CBrickBase* brick) { return brick == m_pBrickToIgnore || brick->HitterShouldPass(this); }

// ======================================================================================
// Straight shots
// ======================================================================================

void CShotBasic::AddProperties()
{
    using C = CShotBasic;
    auto d = Declare<C>();
    d.List("Shot Sequence", &C::m_ShotSequence, &DefaultSequenceList);
    d.Float("Shot Speed", &C::m_ShotSpeed).Units("Pixels/Sec").Default(500.0f).Range(1.0f, 6000.0f);
}

CShotBasic::CShotBasic() { InitProperties(); }
CShotBasic::~CShotBasic() { FreeProperties(); }

void CShotBasic::Initialize(CLayeredSprite* sprite)
{
    CShotAI::Initialize(sprite);
    sprite->AddLayer(GetSequenceListItem(m_ShotSequence));
    // Speeds are set per second and applied per step at 60 steps a second: the default 500 gives
    // about 8.33 pixels a step, negative because up is negative y.
    sprite->m_Velocity = CFPoint(0.0f, -m_ShotSpeed / 60.0f);
    sprite->m_Drag = 1.0f;
}

void CShotBasic::Update(CSprite* sprite, unsigned int flags)
{
    // There is no return after the mark: the rest of the step still runs on this sprite.
    if (sprite->m_Position.y < kTopY)
        sprite->MarkForDeletion();
    CShotAI::Update(sprite, flags);
}

void CShotGunLaser::AddProperties()
{
    using C = CShotGunLaser;
    Declare<C>().Bool("Shots Hit Ball", &C::m_ShotsHitBall);
}

CShotGunLaser::CShotGunLaser() { InitProperties(); }
CShotGunLaser::~CShotGunLaser() { FreeProperties(); }

void CShotGunLaser::HitBrick(CBrickBase* brick)
{
    if (FliesThrough(brick))
        return;
    // The direction points from the brick back to the shot. A laser flies straight up, so it is a
    // fixed unit vector pointing down.
    brick->WasHit(this, CFPoint(0.0f, 1.0f));
    m_pOwnerSprite->MarkForDeletion();
}

void CShotGunLaser::HitBall(CBallAI* ball)
{
    // With the option off, the ball is not affected and the shot is not used up.
    if (!m_ShotsHitBall || !ball)
        return;
    ball->HitByObject(m_pOwnerSprite);
    m_pOwnerSprite->MarkForDeletion();
}

void CShotBigGunMissile::AddProperties()
{
    using C = CShotBigGunMissile;
    // The property is inherited, so it is not declared again; only its default is replaced, on
    // this class's own record, which leaves the other shots' defaults as they were.
    OwnCopyOf<C, CListProperty>(&C::m_ShotSequence)->SetDefaultItemName("Player Ship/Big Shot");
    OwnCopyOf<C, CFloatProperty>(&C::m_ShotSpeed)->SetDefaultValue(500.0f);
}

CShotBigGunMissile::CShotBigGunMissile() { InitProperties(); }
CShotBigGunMissile::~CShotBigGunMissile() { FreeProperties(); }

void CShotBigGunMissile::HitBrick(CBrickBase* brick)
{
    if (FliesThrough(brick))
        return;
    // The blast comes first and the brick is used again right after it, so the brick object has to
    // outlive this call.
    brick->DestroyAndExplodeNeighbors(1.1f, 0.01f, m_pOwnerSprite);
    brick->WasHit(this, CFPoint(0.0f, 1.0f));
    m_pOwnerSprite->MarkForDeletion();
}

// ======================================================================================
// Stinger claims
// ======================================================================================

CIntProperty* GetTargetedByCountProperty()
{
    // The count is a dynamic property registered on the brick class, so bricks need no field for
    // it. The local static makes the registration happen once, at the first call.
    static CIntProperty* s_Property = [] {
        CIntProperty* property = CIntElement("Targeted By Count").Make();
        CBrickBase::SGetClassInfo()->RegisterDynamicProperty(property,
                                                             CDynamicPropertyRegistry::eOfferedByEditorDisabled);
        return property;
    }();
    return s_Property;
}

int GetTargetedByCount(CBrickBase* brick) { return brick ? GetTargetedByCountProperty()->GetValue(brick) : 0; }

void CStingerMissleTargetPointer::Assign(CSprite* brickSprite)
{
    // Dropping the old claim first means a missile holds one claim at most. Assigning the same
    // brick again takes its count from 1 to 0 and back to 1, and assigning null amounts to a
    // release.
    Release();
    CBrickBase* brick = BrickOf(brickSprite);
    if (!brick)
        return;
    // Both pointers are set together, and only for a real brick, so a non-null sprite here implies
    // a brick whose count was raised.
    m_pSprite = brickSprite;
    m_pBrick = brick;
    CIntProperty* count = GetTargetedByCountProperty();
    count->SetValue(brick, count->GetValue(brick) + 1);
    CPointerToBeNulledArray* array = CPointerToBeNulledArray::GetExistingPointerArray(brick);
    if (!array) {
        array = new CPointerToBeNulledArray;
        CPointerToBeNulledArray::SetPointerArray(brick, array);
    }
    // The brick's array now holds this object's address, so the object must stay where it is until
    // the claim is released or nulled. The array is created when a brick is first claimed.
    array->AddPointerToBeNulledWhenThisIsDeleted(this);
}

void CStingerMissleTargetPointer::Release()
{
    // A second call finds null and does nothing, so the count goes down once for each claim.
    // Leaving the array matters as much as the count: otherwise the brick's deletion would reach a
    // missile that may be gone.
    if (m_pBrick) {
        CIntProperty* count = GetTargetedByCountProperty();
        count->SetValue(m_pBrick, count->GetValue(m_pBrick) - 1);
        if (CPointerToBeNulledArray* array = CPointerToBeNulledArray::GetExistingPointerArray(m_pBrick))
            array->RemovePointerToBeNulledWhenThisIsDeleted(this);
    }
    m_pSprite = nullptr;
    m_pBrick = nullptr;
}

void CStingerMissleTargetPointer::NullReference()
{
    // Runs because the brick is being deleted, so the count and the array are left alone and just
    // the pointers are cleared.
    m_pSprite = nullptr;
    m_pBrick = nullptr;
}

// ======================================================================================
// The stinger missile
// ======================================================================================

void CShotStingerMissile::AddProperties()
{
    using C = CShotStingerMissile;
    auto d = Declare<C>();
    d.Float("Turn Speed", &C::m_TurnSpeed).Units("Rad Per Second").Default(8.72665f);
    d.List("Thrust Particles", &C::m_ThrustParticles, &ParticleGeneratorInfoList)
        .Default("Effects/Particle Generators/stinger missiles");
    d.Float("Acceleration", &C::m_Acceleration).Default(50.0f);
    d.Float("Friction", &C::m_Friction).Default(0.92f);
    OwnCopyOf<C, CListProperty>(&C::m_ShotSequence)->SetDefaultItemName("Power Ups/Stinger Missile");
    // The missile starts almost at rest, at 1/60 of a pixel a step; its acceleration does the real
    // work.
    OwnCopyOf<C, CFloatProperty>(&C::m_ShotSpeed)->SetDefaultValue(1.0f);
}

CShotStingerMissile::CShotStingerMissile() { InitProperties(); }
CShotStingerMissile::~CShotStingerMissile()
{
    // Without this a missile that dies in flight would leave its brick counted as claimed, and
    // other missiles would pass it over.
    m_Target.Release();
    FreeProperties();
}

const CPolygon2D* CShotStingerMissile::GetShotPolygon()
{
    // A square of 2 by 2 around the sprite's position, built at the first call and shared by all
    // missiles, so callers must not delete or change it.
    static const CPolygon2D s_Square = [] {
        CPolygon2D square;
        square.AddPoint(-1.0f, -1.0f, CPolygon2D::kNone);
        square.AddPoint(1.0f, -1.0f, CPolygon2D::kNone);
        square.AddPoint(1.0f, 1.0f, CPolygon2D::kNone);
        square.AddPoint(-1.0f, 1.0f, CPolygon2D::kNone);
        square.Close();
        return square;
    }();
    return &s_Square;
}

const CPolygon2D* CShotStingerMissile::GetCollisionPolygon(CSprite*) { return GetShotPolygon(); }

void CShotStingerMissile::Initialize(CLayeredSprite* sprite)
{
    CShotBasic::Initialize(sprite);
    // Has to follow the base call, which sets the drag to 1 and would otherwise overwrite the
    // friction.
    sprite->m_Drag = m_Friction;
}

void CShotStingerMissile::Update(CSprite* sprite, unsigned int flags)
{
    // Testing for zero before counting down keeps the counter from running below zero. A life of 3
    // gives two full steps, and the third one ends the missile.
    if (m_LifeLeft == 0 || --m_LifeLeft == 0) {
        sprite->MarkForDeletion();
        return;
    }
    // A brick that has become invisible is given up, which frees it for others and lets this
    // missile look for a new one in the same step.
    if (m_Target.Get() && !m_Target.Get()->IsVisible())
        m_Target.Release();
    if (!m_Target.Get()) {
        // The top edge ends a missile only while it has no target; one that is homing may pass
        // above it and turn back.
        if (sprite->m_Position.y < 0.0f) {
            sprite->MarkForDeletion();
            return;
        }
        // The pause runs down only while there is no target. If another missile has already
        // searched, the countdown stays at 0 and this one tries again next step.
        if (m_RetargetCountdown > 0) {
            --m_RetargetCountdown;
        } else if (!g_StingerMissileSearchedForTargetThisUpdate) {
            // The search may return null, which leaves the missile without a claim. The pause is
            // set either way, so failed searches are spaced out too.
            m_Target.Assign(FindTarget());
            m_RetargetCountdown = kSearchPause;
        }
    }
    if (CSprite* target = m_Target.Get()) {
        const float desired = (target->m_Position - sprite->m_Position).GetAngle0To2PI();
        // The default 8.72665 radians a second is 500 degrees, or about 0.145 radians (8.3
        // degrees) a step.
        const float most = m_TurnSpeed / 60.0f;
        // With heading 6.2 and desired angle 0.1, the raw difference of -6.1 becomes 0.183, is
        // limited to 0.145, and the new heading 6.345 wraps to 0.062. Without the wrap the missile
        // would turn the long way round.
        float diff = WrapOnce(desired - m_Heading);
        diff = diff > most ? most : (diff < -most ? -most : diff);
        m_Heading = WrapHeading(m_Heading + diff);
    }
    CPlayfield* playfield = CPlayfield::Instance();
    // Index 0, an index past the list and an empty entry all mean no sparks. The sparks leave half
    // a turn from the heading, behind the missile.
    if (m_ThrustParticles != 0 && m_ThrustParticles < ParticleGeneratorInfoList.GetNumItems())
        if (CParticleGeneratorInfo* generator = ParticleGeneratorInfoList.GetObject(m_ThrustParticles))
            playfield->SpawnRectSparks2(&sprite->m_Position, 2.0f, 2.0f, WrapHeading(m_Heading + MM_PI), generator,
                                        &playfield->m_EffectSpriteLists[CPlayfield::kEffectList3]);
    // Without a target the thrust falls to 60 percent: by default 0.5 a step instead of 0.83.
    const float thrust = m_Target.Get() ? m_Acceleration : 0.6f * m_Acceleration;
    sprite->SetAcceleration(m_Heading, thrust / 60.0f);
    // The frame is chosen by the fraction of a full turn, so a heading of a quarter turn gives
    // 0.25.
    if (CSpriteLayer* art = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        art->SetCurFrame(m_Heading / MM_2PI);
    // Calls UpdateNext directly rather than the straight shot's Update, whose top-edge test would
    // delete a missile that is still homing.
    UpdateNext(sprite, flags);
}

void CShotStingerMissile::HitBrick(CBrickBase* brick)
{
    if (FliesThrough(brick))
        return;
    CFPoint away = m_pOwnerSprite->m_Position;
    if (CLayeredSprite* brickSprite = brick->GetOwnerSprite())
        away = away - brickSprite->m_Position;
    // Gives a unit vector from the brick towards the missile: a missile at (100, 210) and a brick
    // at (100, 200) give (0, 1), the same direction the straight shots pass.
    away.Normalize();
    brick->WasHit(this, away);
    m_pOwnerSprite->MarkForDeletion();
}

float CShotStingerMissile::AngleOffHeading(const CFPoint& to) const
{
    // The result lies between 0 (dead ahead) and pi (straight behind), whichever side the point is
    // on.
    return std::fabs(WrapOnce(AngleFast(to - m_pOwnerSprite->m_Position) - m_Heading));
}

CSprite* CShotStingerMissile::FindTarget()
{
    // Set even if nothing is found, because it is the scan itself that is being limited.
    g_StingerMissileSearchedForTargetThisUpdate = true;
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    const unsigned int count = bricks.GetCount();
    // The list may have shrunk since the last search, and a search that reached the end also
    // leaves the index at the count; both start over at 0.
    if (m_NextSearchIndex >= count)
        m_NextSearchIndex = 0;
    float best = 9999999.0f;
    CSprite* chosen = nullptr;
    unsigned int candidates = 0;
    for (unsigned int i = s_RationedSearch ? m_NextSearchIndex : 0; i < count; ++i) {
        // Stored before any test, so the next rationed search begins after the last brick reached,
        // however this one ends.
        m_NextSearchIndex = i + 1;
        CSprite* sprite = bricks.GetSprite(i);
        if (!IsValidTarget(sprite))
            continue;
        const float a = AngleOffHeading(sprite->m_Position);
        // The costly line test is made only for a brick that beats the best angle so far. If all
        // are in clear view, angles 0.9, 1.2 and 0.4 cause two tests, and the third brick is
        // chosen. A blocked brick does not lower the best angle, but it does count as a candidate.
        if (best > a) {
            if (++candidates > kMaxCandidates && s_RationedSearch)
                break;
            if (!GetIsAnythingCollidableInTheWayBetweenHereAndThere(m_pOwnerSprite, sprite)) {
                best = a;
                chosen = sprite;
            }
        }
    }
    return chosen;
}

bool CShotStingerMissile::IsValidTarget(CSprite* sprite)
{
    if (!sprite || !IsOnScreen(sprite))
        return false;
    CBrickBase* brick = BrickOf(sprite);
    if (!brick || !brick->IsStingerTarget() || !brick->CanBeDestroyedByShootingFrom(m_pOwnerSprite->m_Position))
        return false;
    if (!sprite->IsVisible())
        return false;
    // A brick takes one missile at a time. The missile's own target is exempt, since its count
    // already includes this missile's claim.
    return sprite == m_Target.Get() || GetTargetedByCount(brick) < 1;
}

bool CShotStingerMissile::IsOnScreen(CSprite* sprite)
{
    const CPolygon2D* polygon = sprite->GetCollisionPolygon();
    if (!polygon)
        return false;
    CRect bounds;
    polygon->GetBounds(&sprite->m_Position, &bounds);
    const CRect& field = CPlayfield::Instance()->m_PlayfieldRect;
    // Overlapping the field by part of the bounds is enough, while merely touching an edge is not.
    return bounds.right > field.left && bounds.left < field.right && bounds.top < field.bottom &&
           bounds.bottom > field.top;
}

bool CShotStingerMissile::GetIsAnythingCollidableInTheWayBetweenHereAndThere(CSprite* here, CSprite* there)
{
    // The target is made non-solid for the length of this test. The old bit is kept so that a
    // target that was not solid does not become so at the end, and no path may return before it is
    // put back.
    const unsigned int oldSolid = there->m_Flags & CSprite::kSolid;
    there->m_Flags &= ~CSprite::kSolid;

    CFPoint offset = here->m_Position - there->m_Position;
    const CPolygon2D* polygon = there->GetCollisionPolygon();
    CFPoint aim = there->m_Position;
    if (polygon) {
        const CRect& box = polygon->GetBounds();
        // Dividing the offset by half the box diagonal pulls the point in near the brick, on the
        // missile's side. A 40 by 20 box has a half diagonal of about 22.4, so an offset of (0,
        // 100) becomes about (0, 4.5). The length is taken before that and still measures the full
        // distance.
        const float halfDiagonal = 0.5f * std::sqrt(float(box.GetWidth()) * float(box.GetWidth()) +
                                                    float(box.GetHeight()) * float(box.GetHeight()));
        const float length = offset.GetLength();
        if (halfDiagonal != 0.0f)
            offset = CFPoint(offset.x / halfDiagonal, offset.y / halfDiagonal);
        float distance = 0.0f;
        float along = 0.0f;
        const uint32_t line = polygon->FindClosestLine(&offset, length + 10.0f, &distance, CPolygon2D::kNone, &along);
        // If no outline line is found, the aim stays at the brick's position. The point on the
        // line is relative to the brick, hence the addition.
        if (line != CPolygon2D::kNone) {
            CFPoint onLine;
            polygon->GetPointOnLine(line, along, &onLine);
            aim = there->m_Position + onLine;
        }
    }

    bool inTheWay = false;
    CCollideInputs inputs;
    // When this fails there is no path to test, and the way counts as free.
    if (inputs.CalcNormalAndLength(&here->m_Position, &aim)) {
        CCollideOutputs outputs;
        CSprite* touched = nullptr;
        CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
        const bool hit = bricks.PolygonCheckCollide(nullptr, &here->m_Position, &inputs, &outputs, &touched, here);
        if (hit && touched) {
            CBrickBase* brick = BrickOf(touched);
            // A touched brick that is itself a fit target and lies within about 1.7 pixels of the
            // wanted one (squared distance under 3) does not count as an obstacle.
            const bool candidateItself = brick && brick->IsStingerTarget() &&
                                         brick->CanBeDestroyedByShootingFrom(here->m_Position) &&
                                         touched->IsVisible() && touched->GetDistSqrdTo(there) < 3.0f;
            inTheWay = !candidateItself;
        }
    }
    there->m_Flags |= oldSolid;
    return inTheWay;
}

// ======================================================================================
// The ball-splitter bolt
// ======================================================================================

ORB_PROPERTYLESS_CLASS_MEMBERS(CShotGunBallSplitter)

void CShotGunBallSplitter::Initialize(CLayeredSprite* sprite, const CAccessoryGunBallSplitter* gun)
{
    CShotAI::Initialize(sprite);
    sprite->AddLayer(GetSequenceListItem(gun->m_ShotSequence));
    sprite->m_Velocity = CFPoint(0.0f, -gun->m_ShotSpeed / 60.0f);
    sprite->m_Drag = 1.0f;
    // The settings are copied, so the bolt keeps no pointer to the gun, and later changes to the
    // gun do not alter bolts in flight.
    m_LargeSplitCount = gun->m_SplitCountForLargeBalls;
    m_LargeSpeedFactor = gun->m_SpeedIncreaseOnLargeBallSplit;
    m_LargeBecomeSmall = gun->m_LargeBallsSplitToSmall;
    m_SmallSplitCount = gun->m_SplitCountForSmallBalls;
    m_SmallSpeedFactor = gun->m_SpeedIncreaseOnSmallBallSplit;
    m_ParticleGenerator = gun->m_TemporarySplitBallParticleGen;
    // Seconds become whole steps by rounding: 0.33 seconds is 19.8 and gives 20, where a plain
    // cast would give 19.
    m_ParticleSteps = static_cast<unsigned int>(std::lrint(60.0f * gun->m_TimeForBallParticleGen));
}

void CShotGunBallSplitter::Update(CSprite* sprite, unsigned int flags)
{
    if (sprite->m_Position.y < CShotBasic::kTopY)
        sprite->MarkForDeletion();
    CShotAI::Update(sprite, flags);
}

void CShotGunBallSplitter::HitBrick(CBrickBase* brick)
{
    if (FliesThrough(brick))
        return;
    // The two draws are separate statements, y first, so their order is fixed; inside one call's
    // arguments the compiler could pick either order and swap the values.
    const float y = NetRand.Rand(-2.0f, 2.0f);
    const float x = NetRand.Rand(-2.0f, 2.0f);
    brick->AddVelocity(CFPoint(x, y));
    m_pOwnerSprite->MarkForDeletion();
}

void CShotGunBallSplitter::HitBall(CBallAI* ball)
{
    if (!ball)
        return;
    // The small-ball values are assumed first. The mode is read before the ball is shrunk, so a
    // large ball that becomes small in this hit still splits by the large-ball count and factor.
    unsigned int count = m_SmallSplitCount;
    float factor = m_SmallSpeedFactor;
    if (!ball->m_SmallMode) {
        if (m_LargeBecomeSmall)
            ball->EnableSmallMode();
        count = m_LargeSplitCount;
        factor = m_LargeSpeedFactor;
    }
    if (factor != 1.0f)
        ball->AdjustSpeed(factor);
    // A count of 0 or 1 means no split, and the bolt then acts as an ordinary hit on the ball. The
    // gun's defaults split a large ball with count 3 and merely hit a small one.
    if (count < 2)
        ball->HitByObject(m_pOwnerSprite);
    else
        ball->Multiply(count, m_ParticleGenerator, m_ParticleSteps, MM_2PI, 0.0f);
    m_pOwnerSprite->MarkForDeletion();
}
