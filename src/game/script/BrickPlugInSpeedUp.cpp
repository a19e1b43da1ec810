// Speed-up and poisoned plug-ins.
#include "game/script/BrickPlugInSpeedUp.h"

#include "blit/BlitTrans.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "image/BlitX.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"

// Turns a ball's hit on a brick into a timed speed boost and draws extra imagery over that brick.
// HandleMessage narrows a message down to a hit by a CBallAI, gives the ball the multiplier and
// the step count from GetBoostSteps, then plays the sound and sparks at the brick's sprite; Draw
// runs independently of hits. The poisoned class calls the base method in each of its overrides
// and adds m_BlitType, whose address the brick's sprite holds from AttachToBrick until the
// removing message puts BlitTrans back.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInSpeedUp, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInPoisoned, 1.0f)

namespace {

// Index 0 stands for no generator, and an index past the end of the list gives null as well, so a
// caller needs only one null test.
CParticleGeneratorInfo* ParticleGenerator(unsigned int index)
{
    return index != 0 && index < ParticleGeneratorInfoList.GetNumItems() ? ParticleGeneratorInfoList.GetObject(index)
                                                                         : nullptr;
}

}  // namespace

// ======================================================================================
// Speed-up
// ======================================================================================

void CBrickPlugInSpeedUp::AddProperties()
{
    using C = CBrickPlugInSpeedUp;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Speed Up Sequence", &C::m_SpeedUpSequence, &DefaultSequenceList);
    d.Float("Speed Modifier/Speed Multiplier", &C::m_SpeedMultiplier).Default(2.0f);
    d.Float("Speed Modifier/Speed Boost Time", &C::m_SpeedBoostTime).Units("seconds").Default(2.0f);
    d.List<CFirstItemWhenMissingListProperty>("Effects/Trigger Sound", &C::m_TriggerSound, CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Effects/Particle Gen To Give To Ball", &C::m_ParticleGenToGiveToBall,
                                              &ParticleGeneratorInfoList)
        .Default("!None");
    d.List<CFirstItemWhenMissingListProperty>("Effects/Activation Particle Gen", &C::m_ActivationParticleGen,
                                              &ParticleGeneratorInfoList)
        .Default("!None");
}

CBrickPlugInSpeedUp::CBrickPlugInSpeedUp() { InitProperties(); }
CBrickPlugInSpeedUp::~CBrickPlugInSpeedUp() { FreeProperties(); }

unsigned int CBrickPlugInSpeedUp::GetBoostSteps() const
{
    // Whole seconds only; compared before converting, so no stored time can overflow.
    const float seconds = m_SpeedBoostTime;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here. A
    // time of 0.5 gives 1 step instead of the 0 that truncation would produce.
    if (!(seconds >= 1.0f))
        return 1;
    // The limit is 3600 / 60 = 60 seconds, so the cast below only sees values from 1 up to just
    // under 60.
    if (seconds >= float(kMaxBoostSteps / 60))
        return kMaxBoostSteps;
    // The cast drops the fraction before multiplying: 2.9 seconds becomes 2, then 120 steps.
    return unsigned(seconds) * 60u;
}

void CBrickPlugInSpeedUp::HandleMessage(CMessage* message)
{
    CBrickHitByBallOrShotMessage* hit = AsHitMessage(message);
    // A message that is no hit, a hit without a hitter and a hitter that is no ball all end up as
    // null here, so one test covers them.
    auto* ball = hit ? dynamic_cast<CBallAI*>(hit->m_pHitter) : nullptr;
    if (!ball)
        return;
    const unsigned int steps = GetBoostSteps();
    ball->GiveSpeedBoost(m_SpeedMultiplier, steps);
    // The trail lasts half the boost: the default 2 seconds give 120 steps of speed and 60 of
    // particles. The division is whole, so the 1-step minimum boost asks for 0 particle steps.
    if (m_ParticleGenToGiveToBall != 0)
        ball->SetTemporaryParticles(m_ParticleGenToGiveToBall, steps / 2);
    else
        ball->SetTemporaryParticles(0, 0);
    // The ball already has its boost at this point; a missing brick or sprite costs only the sound
    // and the sparks.
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    if (!sprite)
        return;
    sprite->PlayAudio(m_TriggerSound);
    if (CParticleGeneratorInfo* sparks = ParticleGenerator(m_ActivationParticleGen))
        if (CPlayfield* playfield = CPlayfield::Instance())
            playfield->SpawnBrickSparks(sprite, sparks, nullptr, nullptr, 1.0f, 1.0f);
}

void CBrickPlugInSpeedUp::Update(CUpdateParams*) {}

void CBrickPlugInSpeedUp::Draw(CDrawParams* params)
{
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    // Item 0 means no sequence is chosen, and nothing is drawn then.
    CSequence* sequence = m_SpeedUpSequence ? GetSequenceListItem(m_SpeedUpSequence) : nullptr;
    if (!sprite || !sequence || !params || !params->m_pFrame)
        return;
    CFrame* frame = sequence->GetpFrameAmbientAnimation(1.0f);
    if (!frame)
        return;
    CBlitXParams blit(frame, sprite->m_Position.x, sprite->m_Position.y, 0.0f, 1.0f, 1.0f, CFrameInterface::WHITE, 0);
    params->m_pFrame->Render(blit);
}

// ======================================================================================
// Poisoned
// ======================================================================================

void CBrickPlugInPoisoned::AddProperties()
{
    using C = CBrickPlugInPoisoned;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Poisoned Effect Mask", &C::m_PoisonedEffectMask, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Poisoned Effect Overlay", &C::m_PoisonedEffectOverlay,
                                              &DefaultSequenceList);
}

// The blit mode starts without sequences; AttachToBrick copies the two properties in, so changing
// them later has no effect on it until the next attach.
CBrickPlugInPoisoned::CBrickPlugInPoisoned() : m_BlitType(0, 0, 0, 0) { InitProperties(); }
CBrickPlugInPoisoned::~CBrickPlugInPoisoned() { FreeProperties(); }

void CBrickPlugInPoisoned::AttachToBrick(CBrickBase* brick)
{
    CBrickPlugInSpeedUp::AttachToBrick(brick);
    CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!m_PoisonedEffectMask || !m_PoisonedEffectOverlay || !sprite)
        return;
    m_BlitType.m_MaskSequence = m_PoisonedEffectMask;
    m_BlitType.m_OverlaySequence = m_PoisonedEffectOverlay;
    m_BlitType.m_OffsetX = 0;
    m_BlitType.m_OffsetY = 0;
    m_BlitType.m_PlayType = CBlitNormalWithOverlayAndAlpha::PLAY_LOOP;
    // The sprite keeps a bare pointer into this object, so the plug-in must stay alive for as long
    // as the sprite draws through it.
    sprite->m_pBlitType = &m_BlitType;
}

void CBrickPlugInPoisoned::Update(CUpdateParams* params)
{
    CBrickPlugInSpeedUp::Update(params);
    // The clock sits in this plug-in's own blit mode, so each poisoned brick animates by itself.
    // params is read without a test and must not be null.
    m_BlitType.Update(params->m_Seconds);
}

void CBrickPlugInPoisoned::HandleMessage(CMessage* message)
{
    // Takes the sprite's pointer to m_BlitType back while the plug-in still exists and m_pBrick
    // can still reach the sprite.
    if (message && message->GetTypeID() == GetRemovingPlugInMessageID())
        if (CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr)
            sprite->m_pBlitType = &BlitTrans;
    CBrickPlugInSpeedUp::HandleMessage(message);
}

void CBrickPlugInPoisoned::Draw(CDrawParams* params)
{
    CBrickPlugInSpeedUp::Draw(params);
    if (!params || !params->m_pFrame || !m_pBrick)
        return;
    // The ship is looked up at each draw instead of being stored, so no pointer to a ship can go
    // stale here.
    if (CBrickPoisonousSpaceship* ship = CBrickPoisonousSpaceship::FindShipThatAdded(this))
        ship->DrawInfectingLinesFromBrick(params->m_pFrame, m_pBrick);
}
