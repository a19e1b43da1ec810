// CHitterOfBricks, the base of everything that hits bricks (balls and shots), and CBallAI, the
// behaviour of a ball, as the playfield, the bricks, the power-ups and the ship call them.
//
// Stand-in until the ball is built: a ball keeps its sprite, player and flags and does nothing
// on its own: Update only runs the rest of the chain, hits and bounces change nothing, a boost
// sets nothing, it carries no plug-ins (HasPlugIn answers null) and has no special attributes.
// The operations the collision passes and the end of a round call are virtual so that tests can
// put fake balls in their place.
#pragma once

#include "game/core/SpriteAI.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBallPlugIn;
class CFrameInterface;
class CLayeredSprite;
class CMessage;

class CHitterOfBricks : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CHitterOfBricks, CSpriteAI)
    CHitterOfBricks();
    ~CHitterOfBricks() override;

    // How hard it hits (1.0 by default).
    virtual float GetHitterStrength();
    virtual CLayeredSprite* GetOwnerSprite() = 0;
    // The player credited for what it hits; 0xFFFFFFFF none.
    virtual unsigned int GetPlayerIndex() = 0;
};

class CBallAI : public CHitterOfBricks {
    DECLARE_PERSISTENT_CLASS(CBallAI, CHitterOfBricks)
    // Art index 0: the first player's ball sequence.
    explicit CBallAI(unsigned int artIndex = 0);
    // Deletes the plug-ins, last first.
    ~CBallAI() override;

    // ---- CSpriteAI and CHitterOfBricks ----
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;
    float GetHitterStrength() override;
    CLayeredSprite* GetOwnerSprite() override { return m_pOwnerSprite; }
    unsigned int GetPlayerIndex() override { return m_LastTouchedByPlayer; }

    // ---- Own slots ----
    // Binds the ball to its sprite; each listed plug-in is cloned.
    virtual void Initialize(CLayeredSprite* sprite, const CArrayPOD<CBallPlugIn*>* plugIns, bool small);
    virtual void DrawBackgroundEffects(CFrameInterface* frame);
    virtual void HandleMessage(CMessage* message);

    // ---- Called by the collision passes and the end of a round ----
    // The ball touched a brick: passedThrough when it went through without bouncing; normal is
    // the brick surface's normal at the contact, pointing out of the brick.
    virtual void HitBrick(CSprite* ball, CSprite* brick, bool passedThrough, const CFPoint& normal);
    // The ball bounced off a ship that did not catch it.
    virtual void HitPaddle(CSprite* ball, CSprite* ship);
    // Velocity := direction x speed x factor, decaying back over the steps.
    virtual void GiveSpeedBoost(float factor, unsigned int steps);
    virtual unsigned int GetNumberOfSpecialAttributesBallHas();
    // Some ship of the playfield holds this ball.
    virtual bool IsHeldByPlayerShip();

    // ---- Used by power-ups, bricks, shots and ships ----
    void AdjustSpeed(float factor);
    void EnableSmallMode();
    void DisableSpecialMode2();
    void AddPlugIn(CBallPlugIn* plugIn, bool append, bool merge);
    void RemovePlugIn(CBallPlugIn* plugIn);
    // The first plug-in of the class or a subclass, or null.
    CBallPlugIn* HasPlugIn(const CClassInfo* type) const;
    void SetTemporaryParticles(unsigned int generator, unsigned int steps);
    bool GetIsRecentClone() const { return m_RecentCloneSteps != 0; }
    // 8.0, or 3.0 in small mode.
    float GetCurrentCoreRadius() const { return m_SmallMode ? 3.0f : 8.0f; }
    unsigned int GetLastTouchedByPlayerIndex() const { return m_LastTouchedByPlayer; }
    void SetLastTouchedByPlayerIndex(unsigned int player);
    void ReselectPropertSpriteArt();

    CLayeredSprite* m_pOwnerSprite = nullptr;
    float m_Speed = 0.0f;  // pixels per step
    bool m_SmallMode = false;
    bool m_Stopped = false;  // set by the playfield's StopAllBalls
    bool m_ConvertedBall = false;
    unsigned int m_RecentCloneSteps = 0;
    unsigned int m_ArtIndex = 0;  // item of the sequence list for layer 0
    unsigned int m_LastTouchedByPlayer = 0xFFFFFFFFu;
    CArrayPOD<CBallPlugIn*> m_PlugIns;  // owned
};
