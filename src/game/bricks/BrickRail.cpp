// Rail and nudge bricks.
#include "game/bricks/BrickRail.h"

#include "game/bricks/BrickKinds.h"
#include <algorithm>
#include <cmath>

#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Bricks here move when struck and hand the actual travel and collision work to the movement code
// of their base class. A rail stores a velocity on launch and replays it every tick until it is
// destroyed; the nudge stores a distance still to go and spends it in small steps. Directions are
// worked out in the brick's own unturned axes, then rotated with the brick. The style sheet
// supplies direction, sounds and art, and is looked up at each use because it may be absent. Both
// kinds clear their moved flag in InitializeBrick before the base setup runs.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetRail, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickRail, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetNudge, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickNudge, 0.0f)

const CCodeStringTable RailDirectionStringTable[] = {
    {CBrickStyleSheetRail::eMoveLeft, "Move Left", nullptr},
    {CBrickStyleSheetRail::eMoveRight, "Move Right", nullptr},
    {CBrickStyleSheetRail::eMoveUp, "Move Up", nullptr},
    {CBrickStyleSheetRail::eMoveDown, "Move Down", nullptr},
    {CBrickStyleSheetRail::eMoveBySideHit, "Move By Side Hit", nullptr},
    {CBrickStyleSheetRail::eMoveByCollisionNormal, "Move By Collision Normal", nullptr},
    {CBrickStyleSheetRail::eMoveInDirectionArtIsFacing, "Move In Direction Art Is Facing", nullptr},
    {0, nullptr, nullptr},
};
CCodeTableList RailDirectionTypeList(RailDirectionStringTable);

namespace {

CTranslatedJString s_RailFriendlyName("Rail Brick");
CTranslatedJString s_NudgeFriendlyName("Nudge");

constexpr float kTwoPi = 6.2831855f;
// The editor arrow grows to this many bricks, then rests there for the rest of its cycle.
constexpr float kEditorArrowBricks = 4.0f;
constexpr unsigned int kEditorArrowCycle = 120;  // editor frames

// Gives null for a null sprite, so callers test only the layer they get back.
CSpriteLayer* FirstLayer(CLayeredSprite* sprite) { return sprite ? sprite->GetLayer(0) : nullptr; }

}  // namespace

// ======================================================================================
// Rail
// ======================================================================================

void CBrickStyleSheetRail::AddProperties()
{
    using C = CBrickStyleSheetRail;
    using L = CFirstItemWhenMissingListProperty;
    // The strings are the keys stored in level files, so renaming one loses the saved value unless
    // the old name is kept with LegacyName, as the nudge's sound does.
    auto d = Declare<C>();
    d.List<L>("Particles/Moving Particle Gen", &C::m_MovingParticleGenerator, &ParticleGeneratorInfoList);
    d.List<L>("Moving Sequence", &C::m_MovingSequence, &DefaultSequenceList);
    d.List<L>("Start Move Sound", &C::m_StartMoveSound, CAudioArray::Instance());
    d.List<L>("Move Direction", &C::m_MoveDirection, &RailDirectionTypeList);
    d.Bool("Shove Bricks (Not Destroy)", &C::m_ShoveBricks);
}

CBrickStyleSheetRail::CBrickStyleSheetRail() { InitProperties(); }
CBrickStyleSheetRail::~CBrickStyleSheetRail() { FreeProperties(); }
CClassInfo* CBrickStyleSheetRail::GetBrickClass() const { return CBrickRail::SGetClassInfo(); }

void CBrickRail::AddProperties()
{
    using C = CBrickRail;
    auto d = Declare<C>();
    d.Float("Move Speed", &C::m_MoveSpeed).Units("Bricks per step").Default(0.35f);
}

CBrickRail::CBrickRail() { InitProperties(); }
CBrickRail::~CBrickRail() { FreeProperties(); }
CJString CBrickRail::GetFriendlyName() { return s_RailFriendlyName; }
CClassInfo* CBrickRail::GetClassInfoForStyleSheet() const { return CBrickStyleSheetRail::SGetClassInfo(); }

CBrickStyleSheetRail* CBrickRail::GetRailStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetRail>(GetBaseStyleSheet());
}

// Neither motion field is declared as a property, so a rail loaded from a level begins at rest
// whatever it was doing when saved.
void CBrickRail::InitializeBrick()
{
    m_RailMoving = false;
    m_RailVelocity = CFPoint();
    CBrickBasicDestructible::InitializeBrick();
}

// Turns the style sheet's direction into a pixel velocity and marks the rail as moving. There is
// no test for a rail already under way, so a further hit launches it again and may change its
// course.
void CBrickRail::LaunchRail(const CFPoint& hitVector)
{
    using S = CBrickStyleSheetRail;
    CBrickStyleSheetRail* sheet = GetRailStyleSheet();
    const CFPoint h = hitVector;
    CFPoint d;
    // A missing style sheet counts as Move Left, and a value outside the list reaches the same
    // result through the default case.
    switch (sheet ? sheet->m_MoveDirection : unsigned(S::eMoveLeft)) {
    case S::eMoveRight: d = CFPoint(1.0f, 0.0f); break;
    case S::eMoveUp: d = CFPoint(0.0f, -1.0f); break;
    case S::eMoveDown: d = CFPoint(0.0f, 1.0f); break;
    case S::eMoveBySideHit:
        // The larger component decides the axis and the rail leaves against its sign: (0.9, -0.3)
        // gives (-1, 0), and (0.2, -0.8) gives (0, 1). Equal sizes go to the vertical branch.
        if (std::fabs(h.x) > std::fabs(h.y))
            d = CFPoint(h.x > 0.0f ? -1.0f : 1.0f, 0.0f);
        else
            d = CFPoint(0.0f, h.y > 0.0f ? -1.0f : 1.0f);
        break;
    // The length of the vector carries over into the speed, so the rail runs at exactly
    // m_MoveSpeed only when the hit vector has length 1.
    case S::eMoveByCollisionNormal: d = CFPoint(-h.x, -h.y); break;
    case S::eMoveInDirectionArtIsFacing: {
        // The facing must be read before the moving sequence is shown at a random frame further
        // down, or the direction would come from the wrong art. The frame position is taken as a
        // fraction of a full turn counted from straight up: 0 leaves the rail going up, and 0.25
        // rotates that by three quarters of a turn.
        CSpriteLayer* layer = FirstLayer(m_pOwnerSprite);
        const float f = layer ? layer->GetFramePosition() : 0.0f;
        d = CFPoint(0.0f, -1.0f);
        d.Rotate(kTwoPi * (1.0f - f));
        break;
    }
    default: d = CFPoint(-1.0f, 0.0f); break;
    }

    if (sheet) {
        ShowSequence(sheet->m_MovingSequence);
        if (CSpriteLayer* layer = FirstLayer(m_pOwnerSprite))
            layer->SetCurFrameToRandom();
        PlayStyleSheetAudio(sheet->m_StartMoveSound);
    }
    // Each axis is scaled by its own brick size before the rotation, so the speed follows the
    // brick's own sides. At 0.35 a sideways rail covers 13.825 pixels a step and a vertical one
    // 7.7; turned by 90 degrees, the sideways rail still covers 13.825.
    m_RailVelocity = CFPoint(d.x * m_MoveSpeed * kBrickWidth, d.y * m_MoveSpeed * kBrickHeight);
    m_RailVelocity.Rotate(GetRadRotated());
    m_RailMoving = true;
}

unsigned int CBrickRail::WasHitByHitter(CHitterOfBricks*, const CFPoint& contact)
{
    LaunchRail(contact);
    return eNoDamage;
}

// The fixed directions ignore this vector. The side-hit and collision-normal directions go against
// it, which makes (0, -1).
void CBrickRail::AboutToInfect(CInfectParams*) { LaunchRail(CFPoint(0.0f, 1.0f)); }

CFPoint CBrickRail::GetEditorArrow(unsigned int frameNumber)
{
    using S = CBrickStyleSheetRail;
    CBrickStyleSheetRail* sheet = GetRailStyleSheet();
    if (!sheet)
        return CFPoint();
    // The modulo restarts the arrow every 120 frames, giving c the range 0 to 119.
    const float c = float(frameNumber % kEditorArrowCycle);
    // The arrow grows for about as many frames as the rail takes steps to travel its length. In
    // floats throughout, so that no speed a level holds converts out of range.
    const float n = std::trunc(kEditorArrowBricks / m_MoveSpeed + 1.0f);
    // At speed 0.35, n is trunc(12.43) = 12, so frame 6 shows 2 bricks and every frame from 12 on
    // shows the full 4.
    const float length = c < n ? c * kEditorArrowBricks / n : kEditorArrowBricks;
    CFPoint v;
    switch (sheet->m_MoveDirection) {
    case S::eMoveRight: v = CFPoint(length * kBrickWidth, 0.0f); break;
    case S::eMoveUp: v = CFPoint(0.0f, -length * kBrickHeight); break;
    case S::eMoveDown:
    case S::eMoveBySideHit: v = CFPoint(0.0f, length * kBrickHeight); break;
    case S::eMoveByCollisionNormal:
    case S::eMoveInDirectionArtIsFacing: {
        // The direction depends on the hit or the art: the arrow sweeps round instead.
        CFPoint sweep(length, 0.0f);
        sweep.Rotate(2.0f * c / float(kEditorArrowCycle));
        v = CFPoint(sweep.x * kBrickWidth, sweep.y * kBrickHeight);
        break;
    }
    default: v = CFPoint(-length * kBrickWidth, 0.0f); break;
    }
    v.Rotate(GetRadRotated());
    return v;
}

void CBrickRail::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    CBrickBasicDestructible::EditorDraw(params);
    // At zero speed the rail goes nowhere, so no arrow is drawn; this also keeps the division by
    // the speed in GetEditorArrow from being reached with zero.
    if (!params || !params->m_Selected || !params->m_pFrame || !GetRailStyleSheet() || m_MoveSpeed == 0.0f)
        return;
    // A sprite supplied by the editor takes precedence over the brick's own.
    CLayeredSprite* sprite = params->m_pSprite ? params->m_pSprite : m_pOwnerSprite;
    if (sprite)
        DrawArrow(params->m_pFrame, sprite->m_Position, GetEditorArrow(params->m_FrameNumber), CColor(0, 0, 255, 255));
}

void CBrickRail::WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced)
{
    if (!forced)
        return;
    if (!m_RailMoving) {
        // LaunchRail wants a vector pointing away from the motion, hence the negation. Normalizing
        // keeps the size of the rammer's step from changing the rail's speed in the
        // collision-normal direction.
        CFPoint h(-delta.x, -delta.y);
        h.Normalize();
        LaunchRail(h);
    }
    // The rammer is destroyed even when the rail was already moving and no launch took place.
    if (mover) {
        CDestroyParams params(this, m_pOwnerSprite, false);
        mover->Destroy(&params);
    }
}

void CBrickRail::UpdateBrick()
{
    if (m_RailMoving) {
        ApplyMovement(m_RailVelocity, true, true, nullptr, false);
        // The movement can end in the rail's own destruction, so its sprite must not be used for
        // sparks and the base tick must not run afterwards.
        if (IsDestroyed())
            return;
        CBrickStyleSheetRail* sheet = GetRailStyleSheet();
        // Index 0 means no generator, and the upper bound guards against an index beyond the end
        // of the list.
        if (sheet && sheet->m_MovingParticleGenerator != 0 &&
            sheet->m_MovingParticleGenerator < ParticleGeneratorInfoList.GetNumItems())
            CPlayfield::Instance()->SpawnBrickSparks(
                m_pOwnerSprite, ParticleGeneratorInfoList.GetObject(sheet->m_MovingParticleGenerator), nullptr, nullptr,
                1.0f, 1.0f);
    }
    CBrickBasicDestructible::UpdateBrick();
}

void CBrickRail::HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced)
{
    CBrickStyleSheetRail* sheet = GetRailStyleSheet();
    // Without a style sheet a moving rail destroys. The early return skips the base handling of
    // the contact, which is left for resting rails and for those set to shove.
    if (m_RailMoving && other && !(sheet && sheet->m_ShoveBricks)) {
        CDestroyParams params(this, m_pOwnerSprite, false);
        other->Destroy(&params);
        return;
    }
    CBrickBasicDestructible::HitAnotherBrick(other, delta, forced);
}

void CBrickRail::FuseExpired()
{
    if (!m_RailMoving)
        CBrickBasicDestructible::FuseExpired();
}

// ======================================================================================
// Nudge
// ======================================================================================

void CBrickStyleSheetNudge::AddProperties()
{
    using C = CBrickStyleSheetNudge;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Nudge Sound", &C::m_NudgeSound, CAudioArray::Instance())
        .LegacyName("Damaged Sound");
    d.Point("Movement", &C::m_Movement);
}

CBrickStyleSheetNudge::CBrickStyleSheetNudge() { InitProperties(); }
CBrickStyleSheetNudge::~CBrickStyleSheetNudge() { FreeProperties(); }
CClassInfo* CBrickStyleSheetNudge::GetBrickClass() const { return CBrickNudge::SGetClassInfo(); }

void CBrickNudge::AddProperties()
{
    using C = CBrickNudge;
    // The remaining distance is persistent, so a level saved in the middle of a nudge carries on
    // with it after loading. InitializeBrick therefore leaves this field alone.
    auto d = Declare<C>();
    d.FPoint("Debug/Nudge Movement Left Over", &C::m_MovementLeftOver);
}

CBrickNudge::CBrickNudge() { InitProperties(); }
CBrickNudge::~CBrickNudge() { FreeProperties(); }
CJString CBrickNudge::GetFriendlyName() { return s_NudgeFriendlyName; }
CClassInfo* CBrickNudge::GetClassInfoForStyleSheet() const { return CBrickStyleSheetNudge::SGetClassInfo(); }

CBrickStyleSheetNudge* CBrickNudge::GetNudgeStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetNudge>(GetBaseStyleSheet());
}

void CBrickNudge::InitializeBrick()
{
    m_Nudged = false;
    CBrickBasicDestructible::InitializeBrick();
}

unsigned int CBrickNudge::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    // Set before the style sheet is checked, so any hit takes the brick away from movement
    // plug-ins, even one that starts no nudge.
    m_Nudged = true;
    CBrickStyleSheetNudge* sheet = GetNudgeStyleSheet();
    if (!sheet)
        return eDamaged;
    PlayStyleSheetAudio(sheet->m_NudgeSound);
    CFPoint movement(float(sheet->m_Movement.x), float(sheet->m_Movement.y));
    movement.Rotate(GetRadRotated());
    // Hits during a nudge play the sound but add no distance. The exact comparison with zero works
    // because Update snaps small remainders to 0.
    if (m_MovementLeftOver.x == 0.0f && m_MovementLeftOver.y == 0.0f)
        m_MovementLeftOver = movement;
    return eDamaged;
}

void CBrickNudge::Update(CSprite* sprite, unsigned int flags)
{
    if (m_MovementLeftOver.x != 0.0f || m_MovementLeftOver.y != 0.0f) {
        // Each axis is limited separately, so the path need not be straight: a movement of (12,
        // -3) is travelled as (5, -3), (5, 0) and (2, 0).
        const CFPoint step(std::clamp(m_MovementLeftOver.x, -kMaximumStep, kMaximumStep),
                           std::clamp(m_MovementLeftOver.y, -kMaximumStep, kMaximumStep));
        ApplyMovement(step, true, true, nullptr, false);
        // The step is deducted without asking how far the brick really got, so a blocked nudge
        // still runs out instead of pushing for ever.
        m_MovementLeftOver -= step;
        // Rotation and repeated subtraction leave rounding residue; without this cut-off the
        // remainder might never equal 0 and later hits would be ignored.
        if (std::fabs(m_MovementLeftOver.x) < 0.1f)
            m_MovementLeftOver.x = 0.0f;
        if (std::fabs(m_MovementLeftOver.y) < 0.1f)
            m_MovementLeftOver.y = 0.0f;
    }
    CBrickBasicDestructible::Update(sprite, flags);
}

void CBrickNudge::WasHitByBrick(CBrickBase*, const CFPoint&, bool forced)
{
    if (forced)
        m_Nudged = true;
}

void CBrickNudge::HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced)
{
    // Returning before the base call is what spares the spaceship from being pushed.
    if (other && other->IsA(CBrickPoisonousSpaceship::SGetClassInfo()))
        return;
    CBrickBasicDestructible::HitAnotherBrick(other, delta, forced);
}
