// Ball plug-ins: the base behaviour of every hook, the Type1 art, overlay and trail, and the
// kinds still to come as abstract records (the built kinds are in BallEffects.cpp).
#include "game/core/BallPlugIns.h"

#include <cmath>

#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "game/core/PropertylessClass.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/MiscMath.h"
#include "sound/Audio.h"

// Gives each plug-in hook a default that does nothing or answers with a fixed value, so a kind
// overrides just what it needs, and builds the kind with its own ball art on top of that.
// AttachToBall stores the ball that the art kind's trail, overlay and art choice read; without a
// ball they return early. Sounds, sequences and generators are held as list indexes. The ball's
// small mode is read afresh on each call to choose between the two sets of art.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallPlugIn, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBallPlugInType1, 0.0f)

ORB_PROPERTYLESS_CLASS_MEMBERS(CBallPlugIn)
void CBallPlugIn::HandleMessage(CMessage*) {}
void CBallPlugIn::AttachToBall(CBallAI* ball) { m_pBall = ball; }
bool CBallPlugIn::GetCanBeUsedAtSameTimeAs(CBallPlugIn*) { return true; }
bool CBallPlugIn::GetCanDestoyAnyDestructibleBrickInSingleHit() { return false; }
void CBallPlugIn::IncrementLevel(CIncrementLevelParams*) {}
bool CBallPlugIn::GetShouldPassThrough(CShouldPassThroughParams*) { return false; }
void CBallPlugIn::Update(CUpdateParams*) {}
void CBallPlugIn::Draw(CDrawParams*) {}
void CBallPlugIn::DrawBackgroundEffects(CDrawParams*) {}
void CBallPlugIn::Activate(CActivateParams*) {}
void CBallPlugIn::ReselectPropertSpriteArt(CReselectArtParams*) {}
void CBallPlugIn::BallDestroyedBrick(CDestroyedBrickParams*) {}

// ======================================================================================
// Type1: art, overlay and trail
// ======================================================================================

namespace {

// The generator at the list index, or null for none or one the list cannot supply.
CParticleGeneratorInfo* GeneratorAt(unsigned int index)
{
    if (index == 0 || index >= ParticleGeneratorInfoList.GetNumItems())
        return nullptr;
    return ParticleGeneratorInfoList.GetObject(index);
}

bool MultiPlayer() { return CPlayfield::Instance()->IsMultiPlayerMode(); }

}  // namespace

void CBallPlugInType1::AddProperties()
{
    using C = CBallPlugInType1;
    auto d = Declare<C>();
    d.List("Bounce Sound", &C::m_BounceSound, CAudioArray::Instance());
    d.List("Small Bounce Sound", &C::m_SmallBounceSound, CAudioArray::Instance());
    d.List("Overlay Sequence", &C::m_OverlaySequence, &DefaultSequenceList);
    d.List("Small Overlay Sequence", &C::m_SmallOverlaySequence, &DefaultSequenceList);
    d.List("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    // Of the entries here, just this one has a default item. It takes effect only once "Primary
    // Sequence" is set too, since ReselectPropertSpriteArt tests that one for both modes.
    d.List("Small Primary Sequence", &C::m_SmallPrimarySequence, &DefaultSequenceList).Default("Ball/Small Ball");
    d.List("Particle Generator", &C::m_ParticleGenerator, &ParticleGeneratorInfoList);
    d.List("Additional Particle Generator", &C::m_AdditionalParticleGenerator, &ParticleGeneratorInfoList);
    d.List("Small Particle Generator", &C::m_SmallParticleGenerator, &ParticleGeneratorInfoList);
}

CBallPlugInType1::CBallPlugInType1() { InitProperties(); }
CBallPlugInType1::~CBallPlugInType1() { FreeProperties(); }

bool CBallPlugInType1::GetCanBeUsedAtSameTimeAs(CBallPlugIn* other)
{
    // IsA also accepts derived kinds, so a fire ball and a rail ball exclude each other. A null
    // plug-in conflicts with nothing.
    return !(other && other->IsA(CBallPlugInType1::SGetClassInfo()));
}

void CBallPlugInType1::Update(CUpdateParams*)
{
    if (!m_pBall || m_pBall->m_Stopped)
        return;
    CLayeredSprite* sprite = m_pBall->GetOwnerSprite();
    if (!sprite)
        return;
    // The trail points backwards, half a turn from the direction of travel. The sum lies between
    // pi and 3 pi, so one subtraction brings it into range: a heading of 3/2 pi gives 5/2 pi, then
    // 1/2 pi.
    float angle = sprite->m_Velocity.GetAngle0To2PI() + MM_PI;
    if (angle >= MM_2PI)
        angle -= MM_2PI;
    const int radius = int(std::lrint(m_pBall->GetCurrentCoreRadius()));
    CPlayfield* playfield = CPlayfield::Instance();
    if (CParticleGeneratorInfo* trail =
            GeneratorAt(m_pBall->m_SmallMode ? m_SmallParticleGenerator : m_ParticleGenerator))
        playfield->SpawnBallSparks2(sprite, radius, false, angle, trail);
    // The additional generator has no small variant and runs in both modes, on top of the first
    // trail or without it.
    if (CParticleGeneratorInfo* second = GeneratorAt(m_AdditionalParticleGenerator))
        playfield->SpawnBallSparks2(sprite, radius, false, angle, second);
}

void CBallPlugInType1::Draw(CDrawParams* params)
{
    if (!params || !params->m_pFrame || !m_pBall || MultiPlayer())
        return;
    const unsigned int index = m_pBall->m_SmallMode ? m_SmallOverlaySequence : m_OverlaySequence;
    CSequence* sequence = index != 0 ? GetSequenceListItem(index) : nullptr;
    CLayeredSprite* sprite = m_pBall->GetOwnerSprite();
    if (!sequence || !sprite)
        return;
    // The blit goes to the playfield target, which is in screen coordinates, so the sprite's drawn
    // position is passed in; m_pSpriteFrame is already transformed to the ball.
    if (CFrame* frame = sequence->GetpFrameAmbientAnimation(1.0f))
        params->m_pFrame->Blit(frame, sprite->m_DrawnPosition.x, sprite->m_DrawnPosition.y, sequence->GetBlitType());
}

void CBallPlugInType1::ReselectPropertSpriteArt(CReselectArtParams*)
{
    CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    CSpriteLayer* layer = sprite ? sprite->GetLayer(0) : nullptr;
    // A null layer also covers a missing ball or sprite, so m_pBall needs no further test below.
    if (!layer)
        return;
    layer->SetCurFrame(0.0f);
    // The frame has been reset by now even if the art stays. With no large primary sequence the
    // small one is not used either, and the layer keeps the sequence it has.
    if (MultiPlayer() || m_PrimarySequence == 0)
        return;
    layer->SetSequence(GetSequenceListItem(m_pBall->m_SmallMode ? m_SmallPrimarySequence : m_PrimarySequence));
}
