// The fire-projectile plug-in and its three kinds of aim.
#include "game/powerups/BrickPlugInFireProjectile.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/Shots.h"
#include "game/script/BrickPlugInGun.h"
#include "game/script/ExpressionProperty.h"
#include "geometry/ShapeDrawing.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"
#include "sound/Audio.h"

// Shoots a limited series of projectiles from a brick on a countdown, leaving the aim to a
// separate direction object. On a normal step Update asks that object for an angle, turns the
// brick's gun to it, runs the countdown down and calls FireOneNow for the shots that are due.
// FireOneNow builds a sprite and the shot that drives it. RestartFromBegining has to come first
// for the initial delay to count, since the countdown otherwise starts at 0.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CProjectileAngle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CProjectileAngleAbsoluteAngle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CProjectileAngleTowardsTarget, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CProjectileAngleCurrentAngle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInFireProjectile, 1.0f)

namespace {

// The codes are the ones FireOneNow switches on, and the first name is also the default of "Shot
// Type", so the two must stay spelled alike. The null row closes the table; new types go above it.
const CCodeStringTable ShotTypeTable[] = {
    {CBrickPlugInFireProjectile::eLaserBlasterGun, "Laser Blaster Gun", nullptr},
    {CBrickPlugInFireProjectile::eRivOBlasterGun, "Riv-O-Blaster Gun", nullptr},
    {CBrickPlugInFireProjectile::eStingerMissile, "Stinger Missile", nullptr},
    {0, nullptr, nullptr},
};

CCodeTableList ShotTypeArray(ShotTypeTable);

// Means that the aim named no player. Update starts from it and FireOneNow turns it into
// kShotByBrick.
constexpr unsigned int kNoPlayer = 0xFFFFFFFFu;
constexpr float kAimArrowLength = 30.0f;

CLayeredSprite* BrickSprite(CBrickPlugInFireProjectile* plugIn)
{
    // Null for a missing plug-in, a brick not yet set or a brick without a sprite, so callers need
    // just one test.
    CBrickBase* brick = plugIn ? plugIn->GetBrick() : nullptr;
    return brick ? brick->GetOwnerSprite() : nullptr;
}

}  // namespace

// ======================================================================================
// Aims
// ======================================================================================

void CProjectileAngle::AddProperties() {}
CProjectileAngle::CProjectileAngle() { InitProperties(); }
CProjectileAngle::~CProjectileAngle() { FreeProperties(); }

void CProjectileAngle::EditorDraw(CBrickPlugInFireProjectile* plugIn, CBrickPlugIn::CEditorDrawParams* params)
{
    // No shot is fired, so no player index is wanted: a GetAngle must accept null for it. An aim
    // whose GetAngle changes the brick has to override EditorDraw, as CProjectileAngleCurrentAngle
    // does.
    DrawAimArrow(plugIn, params, GetAngle(plugIn, nullptr));
}

void CProjectileAngle::DrawAimArrow(CBrickPlugInFireProjectile* plugIn, CBrickPlugIn::CEditorDrawParams* params,
                                    float angle)
{
    CFrameInterface* frame = params && params->m_pBrickParams ? params->m_pBrickParams->m_pFrame : nullptr;
    CLayeredSprite* sprite = BrickSprite(plugIn);
    if (!frame || !sprite)
        return;
    DrawArrow(frame, sprite->m_Position, angle, 1.0f, CColor(255, 50, 50, 255), kAimArrowLength);
}

void CProjectileAngleAbsoluteAngle::AddProperties()
{
    using C = CProjectileAngleAbsoluteAngle;
    auto d = Declare<C>();
    // Kept in radians; the editor shows degrees.
    d.Float("Angle", &C::m_Angle).Units("Deg").DisplayFormula(&RadToDegFormula);
}
CProjectileAngleAbsoluteAngle::CProjectileAngleAbsoluteAngle() { InitProperties(); }
CProjectileAngleAbsoluteAngle::~CProjectileAngleAbsoluteAngle() { FreeProperties(); }
// Leaves the player index untouched, so these shots count as the brick's own.
float CProjectileAngleAbsoluteAngle::GetAngle(CBrickPlugInFireProjectile*, unsigned int*) { return m_Angle; }

void CProjectileAngleTowardsTarget::AddProperties()
{
    using C = CProjectileAngleTowardsTarget;
    auto d = Declare<C>();
    d.Object("Target", &C::m_Target);
}
CProjectileAngleTowardsTarget::CProjectileAngleTowardsTarget() { InitProperties(); }
CProjectileAngleTowardsTarget::~CProjectileAngleTowardsTarget() { FreeProperties(); }

float CProjectileAngleTowardsTarget::GetAngle(CBrickPlugInFireProjectile* plugIn, unsigned int* playerIndexOut)
{
    CLayeredSprite* sprite = BrickSprite(plugIn);
    CPlayfield* playfield = CPlayfield::Instance();
    CFPoint target;
    // The sprite test comes first because a non-null sprite also proves that plugIn is non-null
    // before GetBrick is called on it. A target that cannot be found yields 0, which aims to the
    // right.
    if (!sprite || !playfield ||
        !playfield->GetPositionOfBrickByScriptingName(m_Target, &target, plugIn->GetBrick(), playerIndexOut))
        return 0.0f;
    // Screen y grows downward, so a target 100 pixels straight below the brick gives (0, 100) and
    // an angle of pi/2.
    return (target - sprite->m_Position).GetAngle0To2PI();
}

void CProjectileAngleCurrentAngle::AddProperties() {}
CProjectileAngleCurrentAngle::CProjectileAngleCurrentAngle() { InitProperties(); }
CProjectileAngleCurrentAngle::~CProjectileAngleCurrentAngle() { FreeProperties(); }

float CProjectileAngleCurrentAngle::GetAngle(CBrickPlugInFireProjectile* plugIn, unsigned int*)
{
    // Update writes this same angle back to the gun, so whatever else turns the gun also steers
    // the shots.
    return CBrickPlugInGun::GetGunAngle(plugIn ? plugIn->GetBrick() : nullptr);
}

void CProjectileAngleCurrentAngle::EditorDraw(CBrickPlugInFireProjectile* plugIn,
                                              CBrickPlugIn::CEditorDrawParams* params)
{
    DrawAimArrow(plugIn, params, CBrickPlugInGun::PeekGunAngle(plugIn ? plugIn->GetBrick() : nullptr));
}

// ======================================================================================
// Fire projectile
// ======================================================================================

void CBrickPlugInFireProjectile::AddProperties()
{
    using C = CBrickPlugInFireProjectile;
    auto d = Declare<C>();
    d.Add<CExpressionRow>("Condition", &C::m_pCondition)
        .Description("If a condition is specified, the gun will only fire when the condition is true.");
    d.List<CFirstItemWhenMissingListProperty>("Shot Type", &C::m_ShotType, &ShotTypeArray).Default("Laser Blaster Gun");
    d.Uint("Number Of Projectiles To Fire", &C::m_NumberOfProjectilesToFire).Default(10u).Range(0u, kMaxProjectiles);
    d.Float("Delay Before First Fire", &C::m_DelayBeforeFirstFire).Units("Seconds").Range(0.0f, 99999.0f).Step(0.1f);
    d.Float("Delay Between Each Fire", &C::m_DelayBetweenEachFire)
        .Units("Seconds")
        .Default(1.0f)
        .Range(0.0f, 99999.0f)
        .Step(0.1f);
    // No range is set: 0 is a legal value that turns bursts off, and Update tests for it before
    // dividing.
    d.Uint("Shots Per Burst", &C::m_ShotsPerBurst).Units("shots").Default(5u);
    d.Float("Delay Between Each Burst", &C::m_DelayBetweenEachBurst)
        .Units("seconds")
        .Default(4.0f)
        .Range(0.0f, 9999.0f);
    d.List<CFirstItemWhenMissingListProperty>("Shot Sequence", &C::m_ShotSequence, &DefaultSequenceList)
        .Default("Power Ups/LaserBall Shot")
        .Editable(eNotEditable);
    d.List<CFirstItemWhenMissingListProperty>("Shot Sound", &C::m_ShotSound, CAudioArray::Instance())
        .Default("Fire Gun.ogg")
        .Editable(eNotEditable);
    d.List<CFirstItemWhenMissingListProperty>("Big Gun Shot Audio", &C::m_BigGunShotAudio, CAudioArray::Instance())
        .Default("Power Ups/Fire Big Gun.ogg")
        .Editable(eNotEditable);
    d.List<CFirstItemWhenMissingListProperty>("Stinger Missile Shot Audio", &C::m_StingerMissileShotAudio,
                                              CAudioArray::Instance())
        .Default("Fire Stinger.ogg")
        .Editable(eNotEditable);
    d.Float("Shot Speed", &C::m_ShotSpeed)
        .Units("Pixels/Sec")
        .Default(500.0f)
        .Range(1.0f, 6000.0f)
        .Editable(eNotEditable);
    // A new plug-in shoots along the gun's current angle until another aim is chosen. The editor
    // hides the delete choice, but Update and EditorDraw still cope with a null direction.
    d.PObject("Direction", &C::m_pDirection)
        .DefaultClass(CProjectileAngleCurrentAngle::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
}

CBrickPlugInFireProjectile::CBrickPlugInFireProjectile() { InitProperties(); }
CBrickPlugInFireProjectile::~CBrickPlugInFireProjectile() { FreeProperties(); }

void CBrickPlugInFireProjectile::RestartFromBegining(CRestartParams*)
{
    m_TimeUntilNext = m_DelayBeforeFirstFire;
    m_Fired = 0;
}

unsigned int CBrickPlugInFireProjectile::GetNumberToFire() const
{
    // A stored count of 20000, for example, becomes 9999.
    return m_NumberOfProjectilesToFire < kMaxProjectiles ? m_NumberOfProjectilesToFire : kMaxProjectiles;
}

void CBrickPlugInFireProjectile::Update(CUpdateParams* params)
{
    // The brick layer's fast-forward of a new level fires nothing.
    if (g_BrickLayerSpecialUpdateInProgress)
        return;
    const unsigned int count = GetNumberToFire();
    // Done is reported on the step after the last shot, or on the first step when the count is 0.
    // The gun then keeps its last angle.
    if (m_Fired >= count) {
        params->m_Done = true;
        return;
    }
    unsigned int playerIndex = kNoPlayer;
    const float angle = m_pDirection ? m_pDirection->GetAngle(this, &playerIndex) : 0.0f;
    // Comes before the condition test so that the gun goes on following its aim while it holds
    // fire.
    CBrickPlugInGun::SetGunAngle(m_pBrick, angle);
    m_TimeUntilNext -= params->m_Seconds;
    // The countdown runs even while the condition is false. Without the clamp, a gun held until -3
    // seconds with a 1 second delay would release four shots at once.
    if (m_pCondition && !GetBoolValue(m_pCondition)) {
        // Held ready: the gun fires at once when the condition turns true.
        if (m_TimeUntilNext < 0.0f)
            m_TimeUntilNext = 0.0f;
        return;
    }
    // Adding the delay, not assigning it, carries the overshoot into the next wait, so the rate
    // does not drift. Several shots can leave in one step when the delay is shorter than the step.
    // With the default delays and no initial wait, shots leave at about 0, 1, 2, 3 and 4 seconds,
    // and the sixth at 9.
    while (m_TimeUntilNext <= 0.0f && m_Fired < count) {
        // While the shots are at their cap the gun waits, ready to fire when there is room.
        if (!CPlayfield::Instance()->GetSimulationData()->MayAnotherShotBeFired())
            break;
        FireOneNow(angle, playerIndex);
        ++m_Fired;
        m_TimeUntilNext += m_DelayBetweenEachFire;
        // The burst pause comes on top of the normal delay: 1 + 4 = 5 seconds after the fifth
        // shot. Testing for 0 first avoids a division by zero.
        if (m_ShotsPerBurst != 0 && m_Fired % m_ShotsPerBurst == 0)
            m_TimeUntilNext += m_DelayBetweenEachBurst;
    }
}

void CBrickPlugInFireProjectile::EditorDraw(CEditorDrawParams* params)
{
    if (m_pDirection)
        m_pDirection->EditorDraw(this, params);
}

void CBrickPlugInFireProjectile::FireOneNow(float angle, unsigned int playerIndex)
{
    CLayeredSprite* brickSprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    if (!brickSprite)
        return;
    // A unit vector to the right is turned to the angle and scaled from pixels per second to
    // pixels per step at 60 steps a second: 500 becomes about 8.33.
    CFPoint velocity(1.0f, 0.0f);
    velocity.Rotate(angle);
    velocity = velocity * (m_ShotSpeed / 60.0f);
    auto* sprite = new CLayeredSprite;
    const CFPoint at = brickSprite->m_Position;
    sprite->SetPosition(at);
    // Both positions start at the brick, so comparing them shows no movement yet.
    sprite->SetLastPosition(&at);
    if (playerIndex == kNoPlayer)
        playerIndex = CShotAI::kShotByBrick;

    switch (m_ShotType) {
    case eRivOBlasterGun: {
        // Neither the shot nor its sprite is kept or deleted by the plug-in once Initialize has
        // joined them. The shot starts on top of its own brick, which is why that brick is passed
        // as the one to ignore.
        auto* shot = new CShotBigGunMissile;
        shot->ResetToDefault();
        shot->Initialize(sprite);
        shot->SetShotByPlayerIndex(playerIndex);
        shot->SetBrickToIgnore(m_pBrick);
        // Set after ResetToDefault and Initialize so that their defaults cannot replace it.
        sprite->m_Velocity = velocity;
        // The art is turned a quarter turn from the course: an angle of 0 gives pi/2. The test
        // that follows keeps the result below 2 pi if rounding lands on it exactly.
        sprite->m_Rotation = Normalize0To2PI(angle + MM_PI_OVER_2);
        if (sprite->m_Rotation >= MM_2PI)
            sprite->m_Rotation = 0.0f;
        // The rotation was written straight to the field, so the polygon computed for the old one
        // must be dropped.
        sprite->InvalidateTranslatedPolygon();
        CLayeredSprite::PlayAudio(m_BigGunShotAudio);
        break;
    }
    case eStingerMissile: {
        auto* shot = new CShotStingerMissile;
        shot->ResetToDefault();
        shot->Initialize(sprite);
        shot->SetShotByPlayerIndex(playerIndex);
        shot->SetBrickToIgnore(m_pBrick);
        // The stinger takes only a heading; the velocity worked out above, and with it
        // m_ShotSpeed, does not reach it.
        shot->m_Heading = angle;
        CLayeredSprite::PlayAudio(m_StingerMissileShotAudio);
        break;
    }
    // Also catches a stored type outside the enum, which therefore fires as a laser.
    default: {
        auto* shot = new CShotBallLaser;
        shot->Initialize(sprite, m_ShotSequence, velocity);
        shot->SetShotByPlayerIndex(playerIndex);
        shot->SetBrickToIgnore(m_pBrick);
        CLayeredSprite::PlayAudio(m_ShotSound);
        break;
    }
    }
}
