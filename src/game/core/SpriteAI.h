// CSpriteAI, the abstract behaviour chained behind a sprite (balls, shots, the ship, bricks,
// capsules, background creatures, effects), and the two small animation behaviours of effect
// sprites. The sprite calls only the head of its chain; a behaviour passes Update on to the next
// one itself, and the base passes passability and polygon queries on.
#pragma once

#include "object/Object.h"

class CCollideInputs;
class CFrameInterface;
class CPolygon2D;
class CSprite;

// What a behaviour draws with: the sprite, a view of the target offset by minus the sprite's
// drawn position (the sprite's own coordinates), and the target itself.
struct CSpriteAIDrawParams {
    CSprite* m_pSprite = nullptr;
    CFrameInterface* m_pOffsetFrame = nullptr;
    CFrameInterface* m_pFrame = nullptr;
};

class CSpriteAI : public CObject {
    DECLARE_PERSISTENT_CLASS(CSpriteAI, CObject)
public:
    // Every behaviour passes 1 and 1.
    CSpriteAI(unsigned int a = 1, unsigned int b = 1);
    // Deletes the rest of the chain.
    ~CSpriteAI() override;

    // ---- Virtual operations, in their slot order, with the base's behaviour ----
    // Called by CSprite::AttachAI: nothing.
    virtual void AttachedMessage(CSprite* sprite);
    // Calls Draw(sprite, target) with the un-offset target.
    virtual void Draw(CSpriteAIDrawParams* params);
    // The next behaviour's answer; false without one.
    virtual bool GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs);
    // True.
    virtual bool IsSafeToDelete(const CSprite* sprite);
    // One step of the behaviour; a behaviour that wants the rest of the chain to run calls
    // the next behaviour's Update itself.
    virtual void Update(CSprite* sprite, unsigned int flags) = 0;
    virtual void DrawShadow(CSprite* sprite, CFrameInterface* target);
    virtual void EditorDraw(CSprite* sprite, CFrameInterface* target);
    virtual void CheckSync2() = 0;
    // The next behaviour's polygon; null without one.
    virtual const CPolygon2D* GetCollisionPolygon(CSprite* sprite);
    virtual void Draw(CSprite* sprite, CFrameInterface* target);

    // ---- The chain ----
    CSpriteAI* GetNext() const { return m_pNext; }
    // Replaces the rest of the chain (not deleted: the caller owns what it unlinks).
    void SetNext(CSpriteAI* next) { m_pNext = next; }

protected:
    // Runs the next behaviour's Update, when there is one.
    void UpdateNext(CSprite* sprite, unsigned int flags);
    void CheckSyncNext();

    CSpriteAI* m_pNext = nullptr;  // owned
    unsigned int m_ConstructorValueA;
    unsigned int m_ConstructorValueB;
};

// Plays layer 0 of a layered sprite once, speed frames per step, and marks the sprite for
// deletion on its last frame; with a fade fraction f above 0 the opacity falls to 0 over the
// last fraction f of the animation.
class CSpriteAIPlayAnimationOnce : public CSpriteAI {
public:
    CSpriteAIPlayAnimationOnce(float speed, float fade);

    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;

    float m_Speed;  // frames advanced per step
    float m_Fade;   // fraction of the animation spent fading out; 0 none
};

// Loops layer 0 at its sequence's own speed for a duration in seconds, then marks the sprite
// for deletion; with a fade fraction the opacity falls over the last part of the duration.
class CSpriteAIPlayAnimationForSpecifiedTime : public CSpriteAI {
public:
    CSpriteAIPlayAnimationForSpecifiedTime(float speed, float fade, float duration);

    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;

    float m_Speed;
    float m_Fade;
    float m_Duration;     // seconds
    float m_Elapsed = 0;  // seconds
};
