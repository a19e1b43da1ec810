// Shots: the behaviours of the sprites in the playfield's shot list. The base that every shot
// shares (owner sprite, the player it counts for, the brick that fired it), the straight-flying
// shot, and the ship guns' bullets: the laser, the big-gun missile, the homing stinger missile
// with its rationed, line-of-sight target search, and the ball-splitter bolt. The ball laser's
// shot is declared here for the gun brick and built with the other special weapons.
#pragma once

#include "game/core/BallAI.h"
#include "object/SmartPointerToBeNulled.h"

class CAccessoryGunBallSplitter;
class CBrickBase;
class CIntProperty;
class CLayeredSprite;

// The behaviour of a shot. The playfield offers it the bricks and the players' balls its sprite
// touches; a sprite marked for deletion takes part in no further contact.
class CShotAI : public CHitterOfBricks {
    DECLARE_PERSISTENT_CLASS(CShotAI, CHitterOfBricks)
    // A shot lives at most this many steps (30 s).
    static constexpr unsigned int kTimeOutSteps = 1800;
    // The shot-by player index of a shot fired by a brick.
    static constexpr unsigned int kShotByBrick = 42;

    CShotAI();
    ~CShotAI() override;

    // Passes the update on to the next behaviour of the chain.
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;
    CLayeredSprite* GetOwnerSprite() override { return m_pOwnerSprite; }
    unsigned int GetPlayerIndex() override { return m_ShotByPlayer; }

    // ---- Own slots ----
    // Binds the shot to its sprite and appends the sprite to the playfield's shot list with the
    // time-out; the list owns the sprite, the sprite the shot.
    virtual void Initialize(CLayeredSprite* sprite);
    virtual void HitBrick(CBrickBase* brick) = 0;
    virtual void HitBall(CBallAI* ball) = 0;
    // True for shots fired by a ship (they count for the bricks-shot achievement).
    virtual bool ShotFromShip();

    void SetShotByPlayerIndex(unsigned int player) { m_ShotByPlayer = player; }
    // The brick that fired the shot: never hit.
    void SetBrickToIgnore(CBrickBase* brick) { m_pBrickToIgnore = brick; }

    CLayeredSprite* m_pOwnerSprite = nullptr;  // not owned
    unsigned int m_ShotByPlayer = 0xFFFFFFFFu;
    CBrickBase* m_pBrickToIgnore = nullptr;  // not owned

protected:
    // The common test of the gun shots: the brick that fired it, or a brick that lets this
    // hitter pass, is flown through.
    bool FliesThrough(CBrickBase* brick);
};

// A shot that flies straight up at its speed with its sequence on layer 0, and goes once it has
// left the top of the playfield.
class CShotBasic : public CShotAI {
    DECLARE_PERSISTENT_CLASS(CShotBasic, CShotAI)
    // Above this y the shot has left the playfield.
    static constexpr float kTopY = 10.0f;

    CShotBasic();
    ~CShotBasic() override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void Initialize(CLayeredSprite* sprite) override;

    unsigned int m_ShotSequence = 0;  // "Shot Sequence": item of the sequence list
    float m_ShotSpeed = 500.0f;       // "Shot Speed", pixels per second
};

// The laser: one hit on a brick; a ball only while "Shots Hit Ball".
class CShotGunLaser : public CShotBasic {
    DECLARE_PERSISTENT_CLASS(CShotGunLaser, CShotBasic)
    CShotGunLaser();
    ~CShotGunLaser() override;
    void HitBrick(CBrickBase* brick) override;
    void HitBall(CBallAI* ball) override;
    bool ShotFromShip() override { return true; }

    bool m_ShotsHitBall = false;  // "Shots Hit Ball"
};

// The big gun's missile: destroys the brick and blasts its neighbours; passes balls.
class CShotBigGunMissile : public CShotBasic {
    DECLARE_PERSISTENT_CLASS(CShotBigGunMissile, CShotBasic)
    CShotBigGunMissile();
    ~CShotBigGunMissile() override;
    void HitBrick(CBrickBase* brick) override;
    void HitBall(CBallAI*) override {}
    // A brick's gun fires the same missile: that one was not fired from a ship.
    bool ShotFromShip() override { return !m_pBrickToIgnore; }
};

// The stinger's claim on a brick: a weak pointer to the brick's sprite that counts itself in the
// brick's "Targeted By Count" while it holds it, and reads null once the brick is deleted.
class CStingerMissleTargetPointer : public CGenericPointerToBeNulled {
public:
    CStingerMissleTargetPointer() = default;
    ~CStingerMissleTargetPointer() override { Release(); }
    CStingerMissleTargetPointer(const CStingerMissleTargetPointer&) = delete;
    CStingerMissleTargetPointer& operator=(const CStingerMissleTargetPointer&) = delete;

    // Releases the old target, then claims the brick sprite (null: none).
    void Assign(CSprite* brickSprite);
    void Release();
    void NullReference() override;
    CSprite* Get() const { return m_pSprite; }

private:
    CSprite* m_pSprite = nullptr;
    CBrickBase* m_pBrick = nullptr;
};

// The dynamic integer property "Targeted By Count" of bricks (default 0): how many stingers
// hold the brick as their target. Registered on the brick base at first use.
CIntProperty* GetTargetedByCountProperty();
int GetTargetedByCount(CBrickBase* brick);

// The homing stinger missile: starts almost at rest, turns toward a claimed brick by at most
// "Turn Speed" per second, accelerates, and dies after 300 updates.
class CShotStingerMissile : public CShotBasic {
    DECLARE_PERSISTENT_CLASS(CShotStingerMissile, CShotBasic)
    static constexpr unsigned int kLifeSteps = 300;
    // Steps between two searches of one missile.
    static constexpr unsigned int kSearchPause = 5;
    // A search stops once it has met this many improving candidates.
    static constexpr unsigned int kMaxCandidates = 15;

    CShotStingerMissile();
    ~CShotStingerMissile() override;
    void Initialize(CLayeredSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void HitBrick(CBrickBase* brick) override;
    void HitBall(CBallAI*) override {}
    // A brick's gun fires the same missile: that one was not fired from a ship.
    bool ShotFromShip() override { return !m_pBrickToIgnore; }
    // The square shared by every missile.
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;
    static const CPolygon2D* GetShotPolygon();

    // One rationed search from the saved index; may answer null.
    CSprite* FindTarget();
    bool IsValidTarget(CSprite* sprite);
    // The sprite's polygon bounds at its position meet the playfield (false without a polygon).
    static bool IsOnScreen(CSprite* sprite);
    // Line of sight: true when another brick stands between the missile and the candidate.
    bool GetIsAnythingCollidableInTheWayBetweenHereAndThere(CSprite* here, CSprite* there);
    CSprite* GetTarget() const { return m_Target.Get(); }

    // The search of every missile, or the unrationed scan of the whole list in one go
    // (benchmarks compare the two).
    static void SetRationedSearch(bool rationed) { s_RationedSearch = rationed; }

    float m_TurnSpeed = 8.72665f;        // "Turn Speed", radians per second
    unsigned int m_ThrustParticles = 0;  // "Thrust Particles": item of the particle-generator list
    float m_Acceleration = 50.0f;        // "Acceleration"
    float m_Friction = 0.92f;            // "Friction": the sprite's velocity multiplier
    CStingerMissleTargetPointer m_Target;
    float m_Heading = 4.712389f;  // radians in [0, 2 pi); up the screen
    unsigned int m_LifeLeft = kLifeSteps;
    unsigned int m_RetargetCountdown = 0;
    unsigned int m_NextSearchIndex = 0;

private:
    // |desired - heading| brought into [0, pi] by one wrap.
    float AngleOffHeading(const CFPoint& to) const;
    static bool s_RationedSearch;
};

// The ball-splitter bolt: deflects bricks without damage and splits balls.
class CShotGunBallSplitter : public CShotAI {
    DECLARE_PERSISTENT_CLASS(CShotGunBallSplitter, CShotAI)
    CShotGunBallSplitter();
    ~CShotGunBallSplitter() override;
    // Binds the bolt to its sprite with the gun's art, speed and split settings.
    void Initialize(CLayeredSprite* sprite, const CAccessoryGunBallSplitter* gun);
    using CShotAI::Initialize;
    void Update(CSprite* sprite, unsigned int flags) override;
    void HitBrick(CBrickBase* brick) override;
    void HitBall(CBallAI* ball) override;

    unsigned int m_LargeSplitCount = 3;
    float m_LargeSpeedFactor = 1.0f;
    bool m_LargeBecomeSmall = true;
    unsigned int m_SmallSplitCount = 1;
    float m_SmallSpeedFactor = 1.0f;
    unsigned int m_ParticleGenerator = 0;  // item of the particle-generator list
    unsigned int m_ParticleSteps = 0;
};

// The ball laser's shot (the gun brick fires it too): flies straight with the frame of its art
// nearest its direction, and gives one hit to the first brick it meets.
class CShotBallLaser : public CShotAI {
    DECLARE_PERSISTENT_CLASS(CShotBallLaser, CShotAI)
    // Outside this box (x 11 to 626, y 10 to 600) the shot has left the playfield.
    static constexpr float kLeft = 11.0f;
    static constexpr float kRight = 626.0f;
    static constexpr float kTop = 10.0f;
    static constexpr float kBottom = 600.0f;

    CShotBallLaser();
    ~CShotBallLaser() override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void HitBrick(CBrickBase* brick) override;
    void HitBall(CBallAI*) override {}
    // Velocity in pixels per step; sequence an item of the sequence list.
    void Initialize(CLayeredSprite* sprite, unsigned int sequence, const CFPoint& velocity);
    using CShotAI::Initialize;
};

// Cleared at the start of every playfield step: only one stinger searches per step.
extern bool g_StingerMissileSearchedForTargetThisUpdate;
