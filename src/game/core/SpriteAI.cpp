// Sprite behaviours: the base of the chain and the two animation behaviours of effect sprites.
#include "game/core/SpriteAI.h"

#include "game/core/LayeredSprite.h"
#include "game/core/SyncCheck.h"
#include "image/Sequence.h"

// Behaviours form an owned chain behind a sprite: the sprite calls the head, and update, sync,
// passability and polygon calls go down m_pNext as far as each behaviour passes them on. The
// base's drawing calls do not go on. The two animation behaviours step layer 0 of a layered
// sprite, fade it through its opacity and mark it for deletion, leaving the actual delete to the
// owning list.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CSpriteAI, 1.0f)

void CSpriteAI::AddProperties() {}

CSpriteAI::CSpriteAI(unsigned int a, unsigned int b) : m_ConstructorValueA(a), m_ConstructorValueB(b)
{
    InitProperties();
}

CSpriteAI::~CSpriteAI()
{
    FreeProperties();
    // The next behaviour's destructor does the same, so the whole tail goes. A behaviour that must
    // survive has to be unlinked first.
    delete m_pNext;
    m_pNext = nullptr;
}

void CSpriteAI::AttachedMessage(CSprite*) {}

void CSpriteAI::Draw(CSpriteAIDrawParams* params) { Draw(params->m_pSprite, params->m_pFrame); }

bool CSpriteAI::GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs)
{
    // The end of the chain answers false, so a solid sprite stays solid unless some behaviour
    // overrides this.
    return m_pNext ? m_pNext->GetIsPassable(self, other, inputs) : false;
}

bool CSpriteAI::IsSafeToDelete(const CSprite*) { return true; }

void CSpriteAI::DrawShadow(CSprite*, CFrameInterface*) {}

void CSpriteAI::EditorDraw(CSprite*, CFrameInterface*) {}

const CPolygon2D* CSpriteAI::GetCollisionPolygon(CSprite* sprite)
{
    return m_pNext ? m_pNext->GetCollisionPolygon(sprite) : nullptr;
}

void CSpriteAI::Draw(CSprite*, CFrameInterface*) {}

void CSpriteAI::UpdateNext(CSprite* sprite, unsigned int flags)
{
    if (m_pNext)
        m_pNext->Update(sprite, flags);
}

void CSpriteAI::CheckSyncNext()
{
    if (m_pNext)
        m_pNext->CheckSync2();
}

// ---- Play once ----

CSpriteAIPlayAnimationOnce::CSpriteAIPlayAnimationOnce(float speed, float fade) : m_Speed(speed), m_Fade(fade) {}

void CSpriteAIPlayAnimationOnce::Update(CSprite* sprite, unsigned int flags)
{
    auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
    CSpriteLayer* layer = layered ? layered->GetLayer(0) : nullptr;
    if (layer) {
        const unsigned int frames = layer->GetSequence() ? layer->GetSequence()->GetTotalFrames() : 0;
        // The layer's position is a fraction of the animation: speed 0.5 with 10 frames advances
        // it by 0.05. Without frames one step covers it all.
        const bool ended = layer->AdvanceFrame(frames ? m_Speed / float(frames) : 1.0f);
        if (ended)
            sprite->MarkForDeletion();
        if (m_Fade > 0.0f) {
            // With fade 0.25 and position 0.9, 0.1 remains and the opacity is 0.4.
            const float remaining = 1.0f - layer->GetFramePosition();
            if (remaining < m_Fade)
                sprite->SetOpacity(remaining / m_Fade);
        }
    }
    UpdateNext(sprite, flags);
}

void CSpriteAIPlayAnimationOnce::CheckSync2()
{
    CheckSyncFunc(m_Speed);
    CheckSyncNext();
}

// ---- Play for a time ----

CSpriteAIPlayAnimationForSpecifiedTime::CSpriteAIPlayAnimationForSpecifiedTime(float speed, float fade, float duration)
    : m_Speed(speed), m_Fade(fade), m_Duration(duration)
{
}

void CSpriteAIPlayAnimationForSpecifiedTime::Update(CSprite* sprite, unsigned int flags)
{
    // Tested before this step's time is added, so a duration of 0 marks the sprite on its first
    // update.
    if (m_Duration - m_Elapsed <= 0.0f)
        sprite->MarkForDeletion();
    m_Elapsed += 1.0f / 60.0f;
    if (m_Fade > 0.0f && m_Duration > 0.0f) {
        const float remaining = 1.0f - m_Elapsed / m_Duration;
        if (remaining < m_Fade) {
            float opacity = remaining / m_Fade;
            // The elapsed time can pass the duration, which makes the remainder negative.
            opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
            sprite->SetOpacity(opacity);
        }
    }
    auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
    if (CSpriteLayer* layer = layered ? layered->GetLayer(0) : nullptr)
        layer->AdvanceFrameLooped();
    UpdateNext(sprite, flags);
}

void CSpriteAIPlayAnimationForSpecifiedTime::CheckSync2()
{
    CheckSyncFunc(m_Speed);
    CheckSyncNext();
}
