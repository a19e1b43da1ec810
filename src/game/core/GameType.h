// Game types: the rule set of a whole game (players, own score and ball, gold rings, level
// unlocking, respawn after a bomb hit, locked levels), loaded from the list "Game Type", with
// three hooks a subclass may fill (the tail gunner does). CGameType::Active() is the type of the
// running game; every part that depends on the mode asks it.
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"
#include "object/SmartPointerToBeNulled.h"
#include "runtime/Rect.h"

class CBallAI;
class CFrameInterface;

class CGameType : public CObject {
    DECLARE_PERSISTENT_CLASS(CGameType, CObject)
    CGameType();
    ~CGameType() override;

    // The type whose index is the running game's "Game Type" in the list (an index past the end
    // gives the first type); null only while the list is empty.
    static CGameType* Active();

    // True when every player has an own ball; otherwise only player 1 (who rides the ball).
    bool DoesPlayerGetABall(unsigned int player) const;
    // True when every player has an own ball; otherwise only player 0 (who steers the ship).
    bool DoesPlayerGetAShip(unsigned int player) const;

    // ---- Hooks, empty here ----
    // When the playfield draws its bottom layer.
    virtual void Draw(CFrameInterface* frame);
    // Once per playfield step, before the sprite lists move.
    virtual void Update();
    // At the start of every ball's update.
    virtual void UpdateBall(CBallAI* ball);

    // The file names of the list "Game Type": "<name>.GameType.txt".
    static const char* GetSourceDataFileMask() { return "GameType.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    CLocalizedStringProperty m_DisplayName;                   // "Display Name"
    CLocalizedStringProperty m_Description;                   // "Description"
    unsigned int m_MaximumPlayers = 0;                        // "Maximum Players"
    bool m_EachPlayerHasOwnScore = true;                      // "Each Player Has Own Score"
    bool m_DisableGoldRings = false;                          // "Disable Gold Rings"
    bool m_AllowedToUnlockLevels = true;                      // "Allowed To Unlock Levels"
    bool m_AllowedToRespawnFromBombHit = false;               // "Allowed To Respawn From Bomb Hit"
    bool m_EachPlayerHasOwnBall = false;                      // "Each Player Has Own Ball"
    bool m_AllowedToPlayLockedLevelsAndEarlyPlanets = false;  // "Allowed To Play Locked Levels And Early Planets"
};

// The list "Game Type": one "*.GameType.txt" file per type in "Resources"; a file may hold any
// class derived from CGameType.
class CGameTypeArray : public CObjectArrayTemplate<CGameType, CGameType> {
public:
    // Built on first use.
    static CGameTypeArray* Instance();

private:
    CGameTypeArray() = default;
};

// The tail-gunner game type: the second player (index 1) rides a ball of ball list A and, with
// a mouse of their own, moves a cursor over the playfield; each fresh click fires from the ball
// towards it. Gun power-ups change the weapon: lasers widen the volley, the big gun and the
// stinger fire single missiles at half the reload. The gun's state lasts across rounds until
// ResetGun.
class CTailGunner : public CGameType {
    DECLARE_PERSISTENT_CLASS(CTailGunner, CGameType)
    enum CShotType { eLaser = 0, eBigGun = 1, eStingerMissile = 2 };
    // A volley has at most 2 x 7 - 1 shots.
    static constexpr unsigned int kMaxLaserCount = 7;
    // The gunner's mouse stays inside these bounds.
    static constexpr int kMouseMaxX = 626;
    static constexpr int kMouseMinX = 11;
    static constexpr int kMouseMinY = 10;

    CTailGunner();
    ~CTailGunner() override;

    // The cursor (its frame shows the reload) and the aiming overlay on the target ball.
    void Draw(CFrameInterface* frame) override;
    // Picks the ball the gunner rides (a fresh "Recall To Ship" moves on to the next one) and
    // keeps the gunner's mouse inside the playfield.
    void Update() override;
    // Aims from the target ball and fires on a fresh "Shoot" once the gun has reloaded.
    void UpdateBall(CBallAI* ball) override;

    // Back to one laser at the base reload.
    void ResetGun();
    // A gun picked up: 1 the big gun, 2 the stinger, anything else a laser.
    void SetShotType(unsigned int shotType);
    void FireShot(CBallAI* ball, const CFPoint& aim);
    CBallAI* GetTargetBall() const { return m_TargetBall.Get(); }

    unsigned int m_LaserShotSequence = 0;        // "Laser Shot Sequence"
    unsigned int m_ShotSound = 0;                // "Shot Sound": item of "Audio"
    float m_SpreadAngle = 0.17453292f;           // "Spread Angle", radians
    unsigned int m_BigGunShotSound = 0;          // "Big Gun Shot Sound"
    unsigned int m_StingerMissileShotSound = 0;  // "Stinger Missile Shot Sound"
    float m_ShotSpeed = 500.0f;                  // "Shot Speed", pixels per second
    unsigned int m_Cursor = 0;                   // "Cursor": item of the sequence list
    unsigned int m_BallOverlaySequence = 0;      // "Ball Overlay Sequence"
    float m_SecondsBetweenShots = 1.0f;          // "Seconds Between Shots"

    // ---- Run time (not saved) ----
    float m_ReloadTimer = 0.0f;  // seconds until the gun may fire; 0 ready
    float m_TimeBetweenShots = 1.0f;
    unsigned int m_ShotType = eLaser;
    unsigned int m_LaserCount = 1;
    unsigned int m_BigGunStage = 0;  // 0 not taken, 2 taken
    unsigned int m_StingerStage = 0;
    CFPoint m_Aim = CFPoint(0.0f, -1.0f);  // cursor minus the ball's position
    CSmartPointerToBeNulled<CBallAI> m_TargetBall;
};
