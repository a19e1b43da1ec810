// The slayer brick and its style sheet.
#include "game/bricks/BrickSlayer.h"

#include <cmath>

#include "game/bricks/BrickDestructible.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickPowerUps.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/core/BallAI.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/SpriteList.h"
#include "geometry/Polygon2D.h"
#include "image/SequenceList.h"
#include "object/ClassInfoList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// A heavy roaming brick that cannot be destroyed: hits add to its velocity, drag wears it down,
// and once destruction is enabled it crushes bricks it touches. Every push ends in
// SetCurrentVelocity, which also switches destruction on. UpdateBrick then either moves the
// slayer, bouncing it off walls and bricks, or checks for contacts where it rests, and finally
// turns the art to match the distance rolled. Hits and updates are ignored while the brick layer
// is still active.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetSlayer, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickSlayer, 0.0f)

namespace {

CTranslatedJString s_SlayerFriendlyName("Brick Slayer");

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
// The walls the slayer bounces off, as integer polygon bounds.
constexpr int kRightWall = 626, kLeftWall = 10, kTopWall = 9;
constexpr float kScreenBottom = 600.0f;

// Doubles as a type test: the result is null for a null sprite and for one driven by another kind
// of AI.
CBrickSlayer* SlayerOf(const CSprite* sprite)
{
    return sprite ? dynamic_cast<CBrickSlayer*>(sprite->GetAI()) : nullptr;
}

CBrickBase* BrickOfSprite(const CSprite* sprite)
{
    return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr;
}

// Shots belong to a higher area: their class is found by name.
bool IsShot(CHitterOfBricks* hitter)
{
    // The lookup runs once, on the first call, and its result is kept. If the class is not
    // registered by then, no hitter counts as a shot for the rest of the run.
    static CClassInfo* const s_Shot = GetClassInfoList()->Find("CShotAI", nullptr);
    return s_Shot && hitter->IsA(s_Shot);
}

// std::fmod keeps the sign of its argument, so negative results need one more turn: -1 becomes
// about 5.28, and 7 becomes about 0.72.
float WrapTwoPi(float a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0.0f ? a + kTwoPi : a;
}

}  // namespace

void CBrickStyleSheetSlayer::AddProperties()
{
    using C = CBrickStyleSheetSlayer;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Non-Destructive Sequence", &C::m_NonDestructiveSequence,
                                              &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Activate Sound", &C::m_ActivateSound, CAudioArray::Instance());
    d.Float("Force Multiplied On Hit By Ball", &C::m_ForceMultipliedOnHitByBall).Default(2.0f);
    d.Float("Speed To Move When Shot Hits", &C::m_SpeedToMoveWhenShotHits).Default(45.0f);
    // The share of velocity kept at each step, so smaller values stop the slayer sooner: at 0.95 a
    // speed of 45 drops to 42.75 after one step.
    d.Float("Drag Applied", &C::m_DragApplied).Default(0.95f);
    d.Float("Speed To Push Away From Wall", &C::m_SpeedToPushAwayFromWall).Default(0.5f);
    d.Float("Distance From Bottom Of Screen To Bounce", &C::m_DistanceFromBottomToBounce).Default(75.0f);
    d.Float("Disatnce To Move Per Animation Loop", &C::m_DistanceToMovePerAnimationLoop).Units("pixels").Default(10.0f);
    d.Float("Roll Direction", &C::m_RollDirection).Units("rad").DisplayFormula(&RadToDegFormula);
}

CBrickStyleSheetSlayer::CBrickStyleSheetSlayer() { InitProperties(); }
CBrickStyleSheetSlayer::~CBrickStyleSheetSlayer() { FreeProperties(); }
CClassInfo* CBrickStyleSheetSlayer::GetBrickClass() const { return CBrickSlayer::SGetClassInfo(); }

void CBrickSlayer::AddProperties()
{
    using C = CBrickSlayer;
    auto d = Declare<C>();
    d.Bool("Destruction Enabled", &C::m_DestructionEnabled)
        .Default(true)
        .Description(
            "'Destruction Enabled' means any brick that touches the slayer will be destroyed.  Will automatically "
            "become enabled when hit.");
}

CBrickSlayer::CBrickSlayer() { InitProperties(); }
CBrickSlayer::~CBrickSlayer() { FreeProperties(); }

void CBrickSlayer::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickSlayer::GetFriendlyName() { return s_SlayerFriendlyName; }
CClassInfo* CBrickSlayer::GetClassInfoForStyleSheet() const { return CBrickStyleSheetSlayer::SGetClassInfo(); }

CBrickStyleSheetSlayer* CBrickSlayer::GetSlayerStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetSlayer>(GetBaseStyleSheet());
}

bool CBrickSlayer::IsLaying() const { return CPlayfield::Instance()->IsBrickLayerStillActive(); }

bool CBrickSlayer::IsCollidable() const { return m_pOwnerSprite && (m_pOwnerSprite->m_Flags & CSprite::kSolid) != 0; }

// The other brick must not be null. It may refuse, as another slayer does, and the answer is not
// looked at.
void CBrickSlayer::Crush(CBrickBase* other)
{
    CDestroyParams params(this, m_pOwnerSprite, false);
    other->Destroy(&params);
}

void CBrickSlayer::InitializeBrick()
{
    m_CurrentVelocity = CFPoint();
    m_Activated = false;
    // The resting slayer's art starts unturned: the roll measures from where it stands.
    m_LastRollingPosition = m_pOwnerSprite ? m_pOwnerSprite->m_Position : CFPoint();
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    if (!sheet || !m_pOwnerSprite)
        return;
    // The art shows whether destruction is enabled; SetCurrentVelocity swaps it when that changes
    // later.
    AddRandomlyStartedLayer(m_pOwnerSprite,
                            m_DestructionEnabled ? sheet->m_PrimarySequence : sheet->m_NonDestructiveSequence);
}

// Replaces the velocity; callers that want to add a push include the old velocity themselves.
// Destruction is only ever switched on here, so the sequence changes once, at the first
// activation, and later calls leave the running art undisturbed.
void CBrickSlayer::SetCurrentVelocity(const CFPoint* v)
{
    m_CurrentVelocity = *v;
    m_Activated = true;
    if (m_DestructionEnabled)
        return;
    m_DestructionEnabled = true;
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        if (sheet)
            layer->SetSequence(BrickSequenceAt(sheet->m_PrimarySequence));
}

void CBrickSlayer::ActivateFromHit(CSprite* source)
{
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    if (IsLaying() || !source || !m_pOwnerSprite || !sheet)
        return;
    // The push runs from the source's centre to the slayer's. An offset of (30, 40) normalizes to
    // (0.6, 0.8) and at speed 45 adds (27, 36), whatever the source's own speed.
    CFPoint away = m_pOwnerSprite->m_Position - source->m_Position;
    away.Normalize();
    const CFPoint v = m_CurrentVelocity + away * sheet->m_SpeedToMoveWhenShotHits;
    SetCurrentVelocity(&v);
}

unsigned int CBrickSlayer::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&)
{
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    if (IsLaying() || !sheet || !hitter || !m_pOwnerSprite)
        return eNoDamage;
    CLayeredSprite::PlayAudio(sheet->m_ActivateSound);
    CLayeredSprite* hitterSprite = hitter->GetOwnerSprite();
    if (!hitterSprite)
        return eNoDamage;
    // A ball pushes the slayer against the ball's current velocity: (3, -4) with a factor of 2
    // adds (-6, 8). Hitters that are neither balls nor shots push along their velocity.
    CFPoint push = hitterSprite->m_Velocity * sheet->m_ForceMultipliedOnHitByBall;
    if (dynamic_cast<CBallAI*>(hitter))
        push = push * -1.0f;
    // For a shot the velocity-based push is discarded, and only the line between the two centres
    // and the style sheet's speed count.
    if (IsShot(hitter)) {
        push = m_pOwnerSprite->m_Position - hitterSprite->m_Position;
        push.Normalize();
        push = push * sheet->m_SpeedToMoveWhenShotHits;
    }
    const CFPoint v = m_CurrentVelocity + push;
    SetCurrentVelocity(&v);
    return eNoDamage;
}

void CBrickSlayer::WasHitByBrick(CBrickBase* mover, const CFPoint&, bool)
{
    if (IsLaying() || !mover || mover->IsA(CBrickPoisonousSpaceship::SGetClassInfo()))
        return;
    // Everything needed from the mover is read before Crush, which may destroy it.
    m_HittingPlayer = mover->GetHittingPlayer();
    ActivateFromHit(mover->GetOwnerSprite());
    // ActivateFromHit has normally just enabled destruction, so even a slayer that started as
    // non-destructive crushes the first brick that runs into it.
    if (m_DestructionEnabled && IsCollidable())
        Crush(mover);
}

void CBrickSlayer::HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced)
{
    if (IsLaying())
        return;
    // A null brick cannot be crushed but still goes to the base handler.
    if (other && m_DestructionEnabled && IsCollidable())
        Crush(other);
    CBrickBase::HitAnotherBrick(other, delta, forced);
}

bool CBrickSlayer::GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs*)
{
    // Instant power-up bricks are let through first, before the test for a slayer, because they
    // are gates and must be neither crushed nor bounced off.
    CBrickBase* brick = BrickOfSprite(other);
    if (brick && brick->IsA(CBrickInstantPowerUp::SGetClassInfo()))
        return true;
    if (!SlayerOf(self) || !brick)
        return false;
    // Indestructible obstacles stay solid, so the slayer bounces off them.
    if (brick->IsAnIndestructibleObstacle(nullptr))
        return false;
    // This query has a side effect: the brick is destroyed here and reported as passable, so the
    // slayer ploughs on without a bounce.
    Crush(brick);
    return true;
}

unsigned int CBrickSlayer::DoDestroy(CDestroyParams* params)
{
    // An attempt to destroy the slayer becomes a push away from its cause. Without a cause sprite
    // nothing happens, and the answer is a refusal either way.
    if (params && params->m_pCauseSprite)
        ActivateFromHit(params->m_pCauseSprite);
    return eRefused;
}

void CBrickSlayer::UpdateBrick()
{
    if (IsLaying() || !m_pOwnerSprite)
        return;
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    if (m_CurrentVelocity.x != 0.0f || m_CurrentVelocity.y != 0.0f) {
        // Without a style sheet the factor 1 means no drag, so the velocity is not worn down.
        ApplyVelocityAndApplyDrag(&m_CurrentVelocity, sheet ? sheet->m_DragApplied : 1.0f);
    } else if (m_DestructionEnabled) {
        // A resting slayer makes no sweep of its own, so it collides on the spot to catch bricks
        // touching it. Setting the last position to the current one gives the collision a path of
        // zero length.
        if (IsCollidable()) {
            // In place: from where it stands to where it stands.
            const CFPoint here = m_pOwnerSprite->m_Position;
            m_pOwnerSprite->SetLastPosition(&here);
            CCollideOutputs outputs;
            CPlayfield::Instance()->GetSimulationData()->m_Bricks.AutoCollidePolygonsAndBounce(
                &HandleHitAnotherBrick, m_pOwnerSprite, &outputs);
        }
        // A velocity set by this check is not applied until the next update, which then takes the
        // moving branch. The repeated tests for destruction are there because collision callbacks
        // run in between.
        if (!IsDestroyed())
            CheckIfTooCloseToWalls();
    }
    if (!IsDestroyed())
        UpdateRollingEffect();
}

void CBrickSlayer::ApplyVelocityAndApplyDrag(CFPoint* velocity, float drag)
{
    *velocity = *velocity * drag;
    // The limit is on the squared speed, so the slayer stops at 0.01 pixels a step; from 45 with
    // drag 0.95 that takes about 164 undisturbed steps. The velocity is set to exact zero because
    // UpdateBrick tests for exactly that to tell rest from motion.
    if (velocity->x * velocity->x + velocity->y * velocity->y <= 0.0001f) {
        *velocity = CFPoint();
        return;
    }
    HandlePossibleWallBounce(velocity);
}

// Moves the slayer one step and updates the velocity through the pointer. A wall is detected from
// the bounds at the destination, yet the step itself still uses the old direction; the turned
// velocity takes effect from the next step.
void CBrickSlayer::HandlePossibleWallBounce(CFPoint* v)
{
    CLayeredSprite* sprite = m_pOwnerSprite;
    const CPolygon2D* polygon = sprite ? sprite->GetCollisionPolygon() : nullptr;
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    if (!sprite)
        return;
    const CFPoint p = sprite->m_Position;
    const CFPoint q = p + *v;
    // Copied before the wall tests change the signs in v.
    const CFPoint move = *v;
    if (polygon) {
        CRect bounds;
        polygon->GetBounds(&q, &bounds);
        // The sign is forced with fabs rather than flipped, so a slayer still beyond the wall on
        // the next step keeps heading inward instead of being turned back into it.
        if (bounds.right > kRightWall)
            v->x = -std::fabs(v->x);
        else if (bounds.left <= kLeftWall)
            v->x = std::fabs(v->x);
        // With the default distance of 75 the line lies at 525, well above the screen's edge, and
        // a lower bound of exactly 525 does not bounce yet.
        const float bottomLine = kScreenBottom - (sheet ? sheet->m_DistanceFromBottomToBounce : 0.0f);
        if (bounds.top <= kTopWall)
            v->y = std::fabs(v->y);
        else if (float(bounds.bottom) > bottomLine)
            v->y = -std::fabs(v->y);
    }
    // The start of the step has to be recorded before the position changes, since the collision
    // works on the path between the two.
    sprite->SetLastPosition(&p);
    sprite->SetPosition(p + move);
    // The brick list bounces the slayer off what it ran into; the slayer keeps the velocity.
    sprite->m_Velocity = *v;
    CCollideOutputs outputs;
    // Callbacks during this call may write the slayer's own velocity, but the bounced velocity
    // read back from the sprite afterwards replaces it.
    CPlayfield::Instance()->GetSimulationData()->m_Bricks.AutoCollidePolygonsAndBounce(&HandleHitAnotherBrick, sprite,
                                                                                       &outputs);
    *v = sprite->m_Velocity;
    // The sprite holds the velocity only for the duration of the collision; between steps the
    // slayer's own field is the one that counts.
    sprite->m_Velocity = CFPoint();
}

void CBrickSlayer::HandleHitAnotherBrick(CSprite* mover, CSprite* hit, bool, const CCollideOutputs& outputs)
{
    CBrickSlayer* moving = SlayerOf(mover);
    CBrickSlayer* struck = SlayerOf(hit);
    // Contacts with other kinds of brick need nothing here.
    if (!moving || !struck || moving->IsLaying())
        return;
    // The struck slayer is sent off against the response vector, which replaces its velocity
    // instead of adding to it.
    const CFPoint reverse = outputs.m_ResponseVector * -1.0f;
    struck->SetCurrentVelocity(&reverse);
    // Setting the mover's velocity to its own value looks idle, but it marks the slayer as
    // activated and enables its destruction.
    const CFPoint own = moving->m_CurrentVelocity;
    moving->SetCurrentVelocity(&own);
}

void CBrickSlayer::CheckIfTooCloseToWalls()
{
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    const CPolygon2D* polygon = m_pOwnerSprite ? m_pOwnerSprite->GetCollisionPolygon() : nullptr;
    if (!sheet || !polygon)
        return;
    CRect bounds;
    polygon->GetBounds(&m_pOwnerSprite->m_Position, &bounds);
    const float push = sheet->m_SpeedToPushAwayFromWall;
    // Only the axis at fault is changed. With a right bound of 628 and a push of 0.5, x becomes
    // -0.5, and after drag of 0.95 the next update moves the slayer 0.475 to the left.
    if (bounds.right > kRightWall)
        m_CurrentVelocity.x = -push;
    else if (bounds.left <= kLeftWall)
        m_CurrentVelocity.x = push;
    if (bounds.top <= kTopWall || float(bounds.bottom) > kScreenBottom)
        m_CurrentVelocity.y = push;
}

void CBrickSlayer::UpdateRollingEffect()
{
    CBrickStyleSheetSlayer* sheet = GetSlayerStyleSheet();
    CLayeredSprite* sprite = m_pOwnerSprite;
    if (!sheet || !sprite)
        return;
    const CFPoint d = sprite->m_Position - m_LastRollingPosition;
    const float distance = d.GetLength();
    // The last rolling position stays as it was, so very slow movement adds up over several steps
    // until it reaches 0.1 pixels and then turns the art.
    if (distance < 0.1f)
        return;
    // A distance of 25 with 10 pixels per loop gives 2.5 loops. A setting of 0 turns the animation
    // off and avoids the division.
    float loops =
        sheet->m_DistanceToMovePerAnimationLoop != 0.0f ? distance / sheet->m_DistanceToMovePerAnimationLoop : 0.0f;
    float a = WrapTwoPi(d.GetAngle0To2PI() - sheet->m_RollDirection);
    float turn = a - sprite->m_Rotation;
    // Brings the difference into the range from -pi to pi, so angles either side of the full turn
    // count as close: from 6.2 to 0.1 is a turn of about 0.18, not -6.1.
    turn = std::remainder(turn, kTwoPi);
    // When the slayer reverses, the art is not spun round: the angle is moved by half a turn and
    // the animation runs backwards. At rotation 0 with a new angle of pi, the rotation stays 0 and
    // 2.5 loops become -2.5.
    if (std::fabs(turn) > kPi / 2.0f) {
        a = WrapTwoPi(a - kPi);
        loops = -loops;
    }
    sprite->m_Rotation = a;
    // The rotation was written directly, so the polygon computed for the old angle must be dropped
    // or collisions would go on using it.
    sprite->InvalidateTranslatedPolygon();
    if (CSpriteLayer* layer = sprite->GetLayer(0))
        layer->AdvanceFrameLooped(loops);
    m_LastRollingPosition = sprite->m_Position;
}
