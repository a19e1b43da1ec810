// Ship accessories: the one gadget a ship carries, and the guns (a left and a right barrel drawn
// on the ship, extra barrels between them after level-ups, a cooldown, recoil, and a template
// shot cloned for every bullet): the laser gun, the big gun, the stinger launcher and the
// ball-splitter gun with its power-up. The shots they fire are in Shots.h.
#pragma once

#include "game/core/PowerUps.h"
#include "game/core/Shots.h"
#include "object/Object.h"

class CLayeredSprite;
class CSpriteLayer;

// A gun or other accessory on the ship; owned and deleted by the ship. It works on the ship
// sprite's layers 4 (left barrel), 5 (right barrel) and 6 (top barrel); a layer the sprite lacks
// is skipped by every path.
class CShipAccessory : public CObject {
    DECLARE_PERSISTENT_CLASS(CShipAccessory, CObject)
    enum CBarrelLayer { eLeftBarrel = 0, eRightBarrel = 1, eTopBarrel = 2, eNumBarrelLayers = 3 };

    CShipAccessory();
    ~CShipAccessory() override;

    // Stores the ship sprite and its layers 4, 5 and 6 (derived kinds call it first).
    virtual void Initialize(CLayeredSprite* ship);
    // Every step, with the ship's frame fraction (1 minus its banking).
    virtual void Update(float frameFraction) = 0;
    // The player shoots.
    virtual void Use() = 0;
    // A second power-up of the same kind.
    virtual void IncrementLevel() = 0;

    CLayeredSprite* m_pShip = nullptr;                                        // not owned
    CSpriteLayer* m_pLayers[eNumBarrelLayers] = {nullptr, nullptr, nullptr};  // not owned; may be null
};

// The two-barrel gun every kind is built on.
class CAccessoryGunBasicDual : public CShipAccessory {
    DECLARE_PERSISTENT_CLASS(CAccessoryGunBasicDual, CShipAccessory)
    // Firing modes: which side barrel fires next, or both.
    enum CFiringMode { eLeftNext = 0, eRightNext = 1, eBoth = 2 };

    CAccessoryGunBasicDual();
    ~CAccessoryGunBasicDual() override;

    void Initialize(CLayeredSprite* ship) override;
    void Update(float frameFraction) override;
    // Fires once the cooldown is over.
    void Use() override;
    // Both side barrels; then one extra barrel per level-up up to "Maximum Number Of Guns".
    void IncrementLevel() override;
    // The bullets of one barrel whose muzzle is at the ship's position plus (dx, dy).
    virtual void FireShot(int dx, int dy);

    // The x offsets of n extra barrels spread evenly between -x and x (ties to even).
    static int ExtraBarrelX(unsigned int i, unsigned int n, int x);
    // The step count of a cooldown in seconds.
    static unsigned int CooldownSteps(float seconds);

    unsigned int m_LeftGunSequence = 0;       // "Left Gun Sequence": item of the sequence list
    unsigned int m_RightGunSequence = 0;      // "Right Gun Sequence"
    unsigned int m_TopGunSequence = 0;        // "Top Gun Sequence"
    float m_MinTimeBetweenShots = 0.15f;      // "Min Time Between Shots", seconds
    CShotAI* m_pShotType = nullptr;           // "Shot Type": owned template, may be null
    float m_RecoilRecoverSpeed = 10.0f;       // "Recoil Recover Speed", pixels per second
    float m_RecoilDistance = 3.5f;            // "Recoil Distance", pixels
    int m_ShotOriginX = 33;                   // "Shot Origin X"
    int m_ShotOriginY = -8;                   // "Shot Origin y"
    unsigned int m_ShotSound = 0;             // "Shot Sound": item of the "Audio" list
    unsigned int m_MaximumNumberOfGuns = 10;  // "Maximum Number Of Guns"
    // ---- Run-time ----
    unsigned int m_FiringMode = eRightNext;
    unsigned int m_ExtraBarrels = 0;
    unsigned int m_ShotsPerBarrel = 1;
    unsigned int m_Cooldown = 1;

private:
    void Recoil(CSpriteLayer* barrel);
};

class CAccessoryGunLaser : public CAccessoryGunBasicDual {
    DECLARE_PERSISTENT_CLASS(CAccessoryGunLaser, CAccessoryGunBasicDual)
    CAccessoryGunLaser();
    ~CAccessoryGunLaser() override;
};

class CAccessoryBigGun : public CAccessoryGunBasicDual {
    DECLARE_PERSISTENT_CLASS(CAccessoryBigGun, CAccessoryGunBasicDual)
    CAccessoryBigGun();
    ~CAccessoryBigGun() override;
};

// Its level-ups after the first add missiles per barrel, without limit.
class CAccessoryStingerMissileGun : public CAccessoryGunBasicDual {
    DECLARE_PERSISTENT_CLASS(CAccessoryStingerMissileGun, CAccessoryGunBasicDual)
    CAccessoryStingerMissileGun();
    ~CAccessoryStingerMissileGun() override;
    void IncrementLevel() override;
};

// Each barrel also launches one ball-splitter bolt.
class CAccessoryGunBallSplitter : public CAccessoryGunBasicDual {
    DECLARE_PERSISTENT_CLASS(CAccessoryGunBallSplitter, CAccessoryGunBasicDual)
    CAccessoryGunBallSplitter();
    ~CAccessoryGunBallSplitter() override;
    void FireShot(int dx, int dy) override;

    unsigned int m_ShotSequence = 0;                   // "Shot Sequence"
    float m_ShotSpeed = 400.0f;                        // "Shot Speed", pixels per second
    bool m_LargeBallsSplitToSmall = true;              // "Large Balls split to Small"
    unsigned int m_SplitCountForLargeBalls = 3;        // "Split Count for Large Balls"
    float m_SpeedIncreaseOnLargeBallSplit = 1.0f;      // "Speed Increase on Large Ball Split": a factor
    unsigned int m_SplitCountForSmallBalls = 1;        // "Split Count for Small Balls"
    float m_SpeedIncreaseOnSmallBallSplit = 1.0f;      // "Speed Increase on Small Ball Split": a factor
    float m_TimeForBallParticleGen = 0.33f;            // "Particles/Time For Ball Particle Gen", seconds
    unsigned int m_TemporarySplitBallParticleGen = 0;  // "Particles/Temporary Split Ball Particle Gen"
};

// Puts its ball-splitter gun on the ship, or levels up the one the ship carries.
class CPowerUpGunBallSplitter : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpGunBallSplitter, CPowerUpBase)
    CPowerUpGunBallSplitter();
    ~CPowerUpGunBallSplitter() override;
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;

    CAccessoryGunBallSplitter* m_pBallSplitterGun = nullptr;  // "Ball Splitter Gun", owned
};
