// CSprite, the moving and animated object of the playfield: position, velocity, acceleration and
// drag, a sequence and frame, tint and opacity, a flags word, a time-out and a chain of
// behaviours (CSpriteAI). Its collision and drawing tests run over per-layer operations, so the
// layered sprite (LayeredSprite.h) collides and draws the same way.
#pragma once

#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CBlitType;
class CClassInfo;
class CCollideInputs;
class CCollideOutputs;
class CFrameInterface;
class CNetworkMessageStream;
class CPolygon2D;
class CSequence;
class CSpriteAI;
class CSpriteList;

class CSprite {
public:
    // ---- Bits of the flags word ----
    // Drawn, and tested by every collision operation.
    static constexpr unsigned int kVisible = 1;
    // Not passable (see GetIsPassable).
    static constexpr unsigned int kSolid = 2;
    // The owning list deletes the sprite at the end of its update.
    static constexpr unsigned int kMarkedForDeletion = 4;
    // No movement; the behaviours still run.
    static constexpr unsigned int kFrozen = 8;
    // Not written to the demo draw stream.
    static constexpr unsigned int kNotInDemoStream = 16;
    // Casts no shadow.
    static constexpr unsigned int kNoShadow = 32;
    // What several collision tests ask for: visible, solid and not marked for deletion.
    static constexpr unsigned int kCollidableMask = kVisible | kSolid | kMarkedForDeletion;
    static constexpr unsigned int kCollidable = kVisible | kSolid;

    // The last position of a sprite that has none yet (see CLayeredSprite).
    static constexpr float kUnsetPosition = -9999.0f;

    CSprite();
    // Clears g_pSpriteBeingUpdated when it is this sprite, then deletes the behaviour chain.
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // ---- The demo draw stream ----
    // One sprite block: the sequence (an index of the sequence list) and its frame with the
    // hot spot at (x, y).
    static void DrawToStream(CNetworkMessageStream* stream, unsigned int sequenceIndex, unsigned int frameIndex, int x,
                             int y);
    // The sprite's own sequence and frame at its drawn position; nothing without a listed sequence.
    void DrawToStream(CNetworkMessageStream* stream);
    // Blits the block's frame into the recorder's target; a frame the sequence lacks draws nothing.
    static void DrawFromStream(const CNetworkMessageStream* stream);

    // ---- Virtual operations, in their slot order ----
    // Only a visible sprite draws: its current frame at the drawn position (a transformed blit
    // when the colour is not opaque white), then the head behaviour's Draw.
    virtual void Draw(CFrameInterface* target);
    // The current frame at the drawn position plus the global shadow offset in the shadow blit
    // mode (visible sprites without kNoShadow), then the head behaviour's DrawShadow.
    virtual void DrawShadow(CFrameInterface* target);
    // The head behaviour's EditorDraw.
    virtual void EditorDraw(CFrameInterface* target);
    // Draws nothing.
    virtual void Erase(CFrameInterface* target);
    // One step: time-out, behaviours, then (unless frozen) acceleration, drag and motion.
    virtual void Update();
    // The move from the last position to the position, the velocity, elasticity 1, minimum
    // bounce 0.1, friction 0, minimum slide 0.1.
    virtual void InitCollide(CCollideInputs* inputs);
    // The velocity becomes the outputs' response vector.
    virtual void ApplyCollision(CCollideOutputs* outputs);
    // Without kSolid passable; solid without behaviours not; else the head behaviour decides.
    virtual bool GetIsPassable(const CSprite* other, const CCollideInputs* inputs) const;
    // The current frame's bounding rectangle in its own coordinates; empty without a frame.
    virtual void GetBoundingRect(CRect* rect);
    // The position at the start of the step; the plain sprite keeps none and answers its position.
    virtual CFPoint GetLastPosition() const;
    // Nothing for the plain sprite.
    virtual void SetLastPosition(const CFPoint* position);
    // The numeric state through the sync checker, then the head behaviour's CheckSync2.
    virtual void CheckSync2();
    // This sprite as a circle of radius CollideCircleWithRectRadiusHack against the other as a
    // 32 x 18 box around its position.
    virtual bool CollideCircleWithRect(CSprite* other);
    // Pixel test of every collidable layer of the other sprite against this one's.
    virtual bool Collide(CSprite* other);
    // The head behaviour's polygon for this sprite; null without behaviours.
    virtual const CPolygon2D* GetCollisionPolygon();
    // The sequence's frame at the current index; null without one or past the last frame.
    virtual CFrameInterface* GetCurFrame();
    virtual unsigned int GetNumLayers() const;
    virtual CFrameInterface* GetCurFrame(unsigned int layer);
    virtual CPoint GetLayerPosOffset(unsigned int layer) const;
    // True when every bit of mask is set (in the flags word for the plain sprite).
    virtual bool CheckFlag(unsigned int layer, unsigned int mask) const;
    // Nothing for the plain sprite.
    virtual void PreCacheAllTransformedSpriteFrames();
    virtual void SetVisible(bool visible);
    virtual void SetSuppressShadow(bool suppress);

    // ---- Operations ----
    // Zero velocity, acceleration, current frame, position and drawn position.
    void Reset();
    // The sequence and the angle per frame (2 pi / frame count).
    void SetFrameSequence(CSequence* sequence);
    // The position and the rounded drawn position.
    void SetPosition(float x, float y);
    void SetPosition(const CFPoint& position) { SetPosition(position.x, position.y); }
    // Keeps the speed, turns the velocity to the angle.
    void SetVelocityAngle(float radians);
    // (magnitude cos a, magnitude sin a).
    void SetAcceleration(float radians, float magnitude);
    float GetDistSqrdTo(const CSprite* other) const;
    // Keeps the colour, alpha := round(255 x opacity).
    void SetOpacity(float opacity);
    float GetOpacity() const;
    void MarkForDeletion() { m_Flags |= kMarkedForDeletion; }
    bool IsMarkedForDeletion() const { return (m_Flags & kMarkedForDeletion) != 0; }
    bool IsVisible() const { return (m_Flags & kVisible) != 0; }
    // Visible, solid and not marked for deletion.
    bool IsCollidable() const { return (m_Flags & kCollidableMask) == kCollidable; }
    // Stores the time-out (steps to live, 0 none) and appends the sprite to the list when given.
    void SetTimeOut(CSpriteList* list, unsigned int steps);
    // Appends the behaviour at the end of the chain, then tells it (AttachedMessage).
    void AttachAI(CSpriteAI* ai);
    // Unlinks the first behaviour of the class (or derived) wherever it stands, without deleting
    // it; the others stay linked. Answers it, or null when none matched.
    CSpriteAI* DetachAIOfType(const CClassInfo* type);
    CSpriteAI* FindAttachedAIOfType(const CClassInfo* type) const;
    CSpriteAI* GetAI() const { return m_pAI; }

    static void SetGlobalShadowOffset(const CPoint* offset);

    // ---- Collision tests over the layers (see the class comment) ----
    // The pixel under (x, y) of the first collidable layer (needs kVisible).
    bool Collide(int x, int y);
    // A collidable layer's frame rectangle at its place meets the rectangle (needs kVisible).
    bool Collide(const CRect* rect);
    // A collidable layer's pixels against the frame's with its hot spot at (x, y) (needs this
    // sprite collidable).
    bool Collide(const CFrameInterface* frame, int x, int y);
    // Whether solid pixels of the two frames meet, rectA of the first against rectB of the
    // second (each in its own frame's coordinates, of equal size). Uncompressed frames are read
    // in place, compressed ones are unpacked into a scratch frame first; two uncompressed frames
    // collide only when the second is 32-bit (by alpha).
    static bool CollideOnBits(const CFrameInterface* frameA, const CRect* rectA, const CFrameInterface* frameB,
                              const CRect* rectB);

    // ---- Fields ----
    CSpriteAI* m_pAI = nullptr;  // head of the behaviour chain, owned
    CBlitType* m_pBlitType;      // plain blits; "Transparent Mask" after construction
    CFPoint m_Velocity;          // pixels per step
    CFPoint m_Acceleration;      // added to the velocity every step
    unsigned int m_CurFrame = 0;
    CFPoint m_Position;                  // centre, playfield pixels
    CColor m_Color{255, 255, 255, 255};  // tint; its alpha is the opacity
    CPoint m_DrawnPosition;              // the position rounded to the nearest (rint)
    CSequence* m_pSequence = nullptr;
    float m_Drag = 0.95f;  // the velocity is multiplied by it every step
    float m_AnglePerFrame = 0.0f;
    unsigned int m_Flags = kVisible | kSolid;
    unsigned int m_TimeOut = 0;  // steps to live; 0 none
    unsigned int m_Age = 0;      // steps counted against the time-out

    static CPoint s_GlobalShadowOffset;
    // The circle radius of CollideCircleWithRect.
    static float CollideCircleWithRectRadiusHack;

protected:
    // Whether the colour is opaque white (all four channels 255).
    bool IsOpaqueWhite() const;
    template <class TTest>
    bool AnyCollidableLayer(TTest test);
};

// The sprite whose Update runs, or null; cleared when that sprite is destroyed (or taken out of
// its list for good) during its own update, which then ends without touching it.
extern CSprite* g_pSpriteBeingUpdated;
