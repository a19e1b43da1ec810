// Ship accessories (guns and the like) and shots, as the ship, the bricks and the playfield see
// them.
//
// Stand-in until weapons are built: the accessory base does nothing; shots exist as abstract
// classes (no shot is ever made), so no ship fires.
#pragma once

#include "game/core/BallAI.h"
#include "object/Object.h"

class CBrickBase;
class CLayeredSprite;

// A gun or other accessory on the ship; owned and deleted by the ship.
class CShipAccessory : public CObject {
    DECLARE_PERSISTENT_CLASS(CShipAccessory, CObject)
    CShipAccessory();
    ~CShipAccessory() override;

    virtual void Initialize(CLayeredSprite* ship);
    virtual void Update(float seconds);
    virtual void Use();
    virtual void IncrementLevel();
    virtual void FireShot(int x, int y);
};

// The behaviour of a shot.
class CShotAI : public CHitterOfBricks {
    DECLARE_PERSISTENT_CLASS(CShotAI, CHitterOfBricks)
    CShotAI();
    ~CShotAI() override;

    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;
    CLayeredSprite* GetOwnerSprite() override { return m_pOwnerSprite; }
    unsigned int GetPlayerIndex() override { return m_ShotByPlayer; }

    virtual void HitBrick(CBrickBase* brick);
    virtual void HitBall(CBallAI* ball);
    // True for shots fired by a ship.
    virtual bool ShotFromShip();
    void SetShotByPlayerIndex(unsigned int player) { m_ShotByPlayer = player; }

    CLayeredSprite* m_pOwnerSprite = nullptr;
    unsigned int m_ShotByPlayer = 0xFFFFFFFFu;
};

class CShotBigGunMissile : public CShotAI {
    DECLARE_PERSISTENT_CLASS(CShotBigGunMissile, CShotAI)
    CShotBigGunMissile();
    ~CShotBigGunMissile() override;
    void Initialize(CLayeredSprite* sprite);
};

class CShotStingerMissile : public CShotAI {
    DECLARE_PERSISTENT_CLASS(CShotStingerMissile, CShotAI)
    CShotStingerMissile();
    ~CShotStingerMissile() override;
    void Initialize(CLayeredSprite* sprite);
    float m_Heading = 0.0f;  // radians
};

class CShotBallLaser : public CShotAI {
    DECLARE_PERSISTENT_CLASS(CShotBallLaser, CShotAI)
    CShotBallLaser();
    ~CShotBallLaser() override;
    void Initialize(CLayeredSprite* sprite, unsigned int sequence, const CFPoint& velocity);
};

// Cleared at the start of every playfield step.
extern bool g_StingerMissileSearchedForTargetThisUpdate;
