// The speed changer and the trapped ball.
#include "game/bricks/BrickSpeedChange.h"

#include <cmath>

#include "game/bricks/BrickDestructible.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BallAI.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayLimits.h"
#include "game/core/Playfield.h"
#include "game/core/PlayfieldObserver.h"
#include "geometry/Polygon2DProperty.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Implements two bricks that act on balls, each paired with a style sheet that holds the art and
// shared settings while the brick holds its own values. A ball touching the speed pad arrives in
// WasHitByHitter, which combines both sources, changes the ball and starts a cooldown that
// UpdateBrick counts down. The trapped ball instead waits in Update until the round is in play,
// then ReleaseBall builds a new sprite with a ball AI and the brick is marked for deletion.
// InitializeBrick gives each brick the sprite layer that shows it.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetSpeedChange, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickSpeedChange, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetTrappedBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickTrappedBall, 0.0f)

namespace {

CTranslatedJString s_SpeedChangeFriendlyName("Speed Changer");
CTranslatedJString s_TrappedBallFriendlyName("Trapped Ball");

constexpr float kDegreesToRadians = 0.017453292f;

// Index 0 stands for no generator, and an index past the end of the list gives the same null, so a
// caller has just one case to test.
CParticleGeneratorInfo* ParticleGeneratorAt(unsigned int index)
{
    return index != 0 && index < ParticleGeneratorInfoList.GetNumItems() ? ParticleGeneratorInfoList.GetObject(index)
                                                                         : nullptr;
}

}  // namespace

// ======================================================================================
// Speed changer
// ======================================================================================

void CBrickStyleSheetSpeedChange::AddProperties()
{
    using C = CBrickStyleSheetSpeedChange;
    // Static because their addresses are handed over: the polygons must still exist after this
    // function returns.
    static const CPolygon2D s_Collision = MakeCenteredRectangle(10.875f, 11.0f);
    static const CPolygon2D s_Grid = MakeCenteredRectangle(11.0f, 20.0f);
    SetDefaultPolygons(SGetClassInfo(), &s_Collision, &s_Grid);
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Speed Change/Sound", &C::m_Sound, CAudioArray::Instance());
    d.Float("Speed Change/Multiplier", &C::m_Multiplier).Units("X").Default(1.0f);
    d.List<CFirstItemWhenMissingListProperty>("Speed Change/Particle Gen To Give To Ball",
                                              &C::m_ParticleGenToGiveToBall, &ParticleGeneratorInfoList);
    d.List<CFirstItemWhenMissingListProperty>("Particles/Activation Particle Gen", &C::m_ActivationParticleGen,
                                              &ParticleGeneratorInfoList);
}

CBrickStyleSheetSpeedChange::CBrickStyleSheetSpeedChange() { InitProperties(); }
CBrickStyleSheetSpeedChange::~CBrickStyleSheetSpeedChange() { FreeProperties(); }
CClassInfo* CBrickStyleSheetSpeedChange::GetBrickClass() const { return CBrickSpeedChange::SGetClassInfo(); }

void CBrickSpeedChange::AddProperties()
{
    using C = CBrickSpeedChange;
    auto d = Declare<C>();
    d.Float("Speed Boost Time", &C::m_SpeedBoostTime).Units("seconds").Default(2.0f);
}

CBrickSpeedChange::CBrickSpeedChange() { InitProperties(); }
CBrickSpeedChange::~CBrickSpeedChange() { FreeProperties(); }
void CBrickSpeedChange::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickSpeedChange::GetFriendlyName() { return s_SpeedChangeFriendlyName; }
// The counterpart of GetBrickClass on the style sheet. The two name each other, so a change of
// pairing has to be made in both.
CClassInfo* CBrickSpeedChange::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetSpeedChange::SGetClassInfo();
}

// Fractions of a second are dropped before the conversion: 2.9 gives 2 seconds and 120 steps.
// Zero, negative and NaN times become 0 seconds and end as 1 step, as does 0.5. From 60 seconds up
// the result is 3600.
unsigned int CBrickSpeedChange::GetBoostSteps() const
{
    const float seconds = m_SpeedBoostTime > 0.0f ? std::floor(m_SpeedBoostTime) : 0.0f;
    // Tested before the cast, since converting a float too large for unsigned is undefined
    // behaviour.
    if (!(seconds < float(kMostBoostSteps / 60)))
        return kMostBoostSteps;
    const unsigned int steps = unsigned(seconds) * 60u;
    return steps == 0 ? 1u : steps;
}

void CBrickSpeedChange::InitializeBrick()
{
    if (auto* sheet = TemplateSafeCast<CBrickStyleSheetSpeedChange>(GetBaseStyleSheet()))
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_PrimarySequence);
    m_Cooldown = 0;
}

void CBrickSpeedChange::UpdateBrick()
{
    // The counter is unsigned, so decrementing it at zero would wrap to a huge value and keep the
    // pad shut.
    if (m_Cooldown != 0)
        --m_Cooldown;
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        layer->AdvanceFrameLooped();
}

unsigned int CBrickSpeedChange::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&)
{
    auto* ball = dynamic_cast<CBallAI*>(hitter);
    // The cooldown belongs to the pad and not to a ball, so a second ball arriving within it gets
    // no boost. A hitter that is not a ball fails the cast and leaves the cooldown alone.
    if (m_Cooldown != 0 || !ball)
        return eNoDamage;
    if (auto* sheet = TemplateSafeCast<CBrickStyleSheetSpeedChange>(GetBaseStyleSheet())) {
        const unsigned int steps = GetBoostSteps();
        ball->GiveSpeedBoost(sheet->m_Multiplier, steps);
        // The trail is given half the boost's steps: a 2 second boost of 120 steps passes 60.
        // Integer division makes that 0 for a one-step boost.
        if (sheet->m_ParticleGenToGiveToBall != 0)
            ball->SetTemporaryParticles(sheet->m_ParticleGenToGiveToBall, steps / 2);
        else
            ball->SetTemporaryParticles(0, 0);
        if (m_pOwnerSprite) {
            m_pOwnerSprite->PlayAudio(sheet->m_Sound);
            if (CParticleGeneratorInfo* sparks = ParticleGeneratorAt(sheet->m_ActivationParticleGen))
                CPlayfield::Instance()->SpawnBrickSparks(m_pOwnerSprite, sparks, nullptr, nullptr, 1.0f, 1.0f);
        }
    }
    // Outside the style sheet test, so a ball's touch starts the cooldown even when there was no
    // sheet to boost from.
    m_Cooldown = kCooldownSteps;
    return eNoDamage;
}

// ======================================================================================
// Trapped ball
// ======================================================================================

void CBrickStyleSheetTrappedBall::AddProperties()
{
    using C = CBrickStyleSheetTrappedBall;
    static const CPolygon2D s_Collision = MakeCenteredRectangle(11.0f, 11.0f);
    static const CPolygon2D s_Grid = MakeCenteredRectangle(12.0f, 12.0f);
    SetDefaultPolygons(SGetClassInfo(), &s_Collision, &s_Grid);
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Editor Sequence", &C::m_EditorSequence, &DefaultSequenceList);
}

CBrickStyleSheetTrappedBall::CBrickStyleSheetTrappedBall() { InitProperties(); }
CBrickStyleSheetTrappedBall::~CBrickStyleSheetTrappedBall() { FreeProperties(); }
CClassInfo* CBrickStyleSheetTrappedBall::GetBrickClass() const { return CBrickTrappedBall::SGetClassInfo(); }

void CBrickTrappedBall::AddProperties()
{
    using C = CBrickTrappedBall;
    auto d = Declare<C>();
    d.Float("Starting Angle", &C::m_StartingAngle).Units("degrees").Default(45.0f).Range(0.0f, 360.0f);
    // Stored per second but used per step: ReleaseBall divides by 60, so the range of 50 to 520
    // becomes about 0.83 to 8.67 pixels per step.
    d.Int("Starting Speed", &C::m_StartingSpeed).Units("pixels/sec").Default(200).Range(50, 520);
}

CBrickTrappedBall::CBrickTrappedBall() { InitProperties(); }
CBrickTrappedBall::~CBrickTrappedBall() { FreeProperties(); }
CJString CBrickTrappedBall::GetFriendlyName() { return s_TrappedBallFriendlyName; }
CClassInfo* CBrickTrappedBall::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetTrappedBall::SGetClassInfo();
}

void CBrickTrappedBall::InitializeBrick()
{
    // The small ball it becomes draws the small-ball art: loaded now, while the level loads,
    // instead of late on the first step of play.
    const unsigned int smallBall = DefaultSequenceList.Find("Small Ball");
    if (smallBall != CVirtualArray::NotFound)
        GetSequenceListItem(smallBall);
    auto* sheet = TemplateSafeCast<CBrickStyleSheetTrappedBall>(GetBaseStyleSheet());
    // Checked only after the small-ball art is fetched, so that loading does not depend on this
    // brick having a sheet or a sprite.
    if (!sheet || !m_pOwnerSprite)
        return;
    m_pOwnerSprite->AddLayer(BrickSequenceAt(sheet->m_EditorSequence));
    if (CSpriteLayer* layer = m_pOwnerSprite->GetLayer(0))
        layer->SetCurFrame(0.0f);
}

// The base tick runs first, and the sprite's state is read after it, so a brick marked for
// deletion during that tick releases nothing.
void CBrickTrappedBall::Update(CSprite* sprite, unsigned int flags)
{
    CBrickBase::Update(sprite, flags);
    CPlayfield* playfield = CPlayfield::Instance();
    // Holds the ball back while bricks are still being laid, during the brick layer's special
    // update and once the round is over. The deletion mark also keeps a brick that has already
    // released from doing so again.
    if (!sprite || sprite->IsMarkedForDeletion() || playfield->IsBrickLayerStillLaying() || playfield->m_RoundIsOver ||
        g_BrickLayerSpecialUpdateInProgress)
        return;
    // Told before the release, while the brick is still unmarked and its ball does not exist yet.
    CPlayfieldObserver::Tell(CPlayfieldObserver::eBrickActed, *this);
    ReleaseBall();
    // Runs whether or not ReleaseBall made a ball, so a brick refused by the ball limit disappears
    // too and does not retry on later steps.
    sprite->MarkForDeletion();
}

void CBrickTrappedBall::ReleaseBall()
{
    // The limit is asked before anything is allocated, so a refusal leaves nothing to clean up.
    if (!m_pOwnerSprite ||
        !CPlayLimits::MayHoldAnother(CPlayLimits::eSmallBalls,
                                     CPlayfield::Instance()->GetSimulationData()->m_BallListB.GetCount()))
        return;
    auto* sprite = new CLayeredSprite;
    sprite->SetPosition(m_pOwnerSprite->m_Position);
    // Makes the last position equal the brick's position, so the new sprite does not appear to
    // have travelled there from elsewhere.
    sprite->CopyPositionToLastPosition();
    // Starts along positive x and is then turned by the angle. The defaults give 200 / 60, about
    // 3.33 pixels per step, which 45 degrees splits into about 2.36 on each axis.
    CFPoint velocity(float(m_StartingSpeed) / 60.0f, 0.0f);
    velocity.Rotate(m_StartingAngle * kDegreesToRadians);
    sprite->m_Velocity = velocity;
    auto* ball = new CBallAI(0);
    ball->Initialize(sprite, nullptr, true);
    ball->m_ConvertedBall = true;
    ball->EnableSmallMode();
    // Added last, once the ball is fully set up. This is the list whose count the limit above
    // reads, so each released ball counts against the next.
    CPlayfield::Instance()->GetSimulationData()->m_BallListB.AddToEnd(sprite);
}
