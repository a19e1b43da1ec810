// The fire-projectile plug-in: its brick shoots lasers, big-gun missiles or stingers for no
// player, in bursts, after a delay and optionally only while a condition holds, aimed by a
// direction object (a fixed angle, toward a scripted target, or the brick's gun angle, which
// the plug-in sets every step so the gun's art follows the aim).
#pragma once

#include "game/core/BrickPlugIns.h"
#include "game/core/Expressions.h"

class CBrickPlugInFireProjectile;

// Where a fire-projectile plug-in aims: radians, 0 right, clockwise on screen.
class CProjectileAngle : public CObject {
    DECLARE_PERSISTENT_CLASS(CProjectileAngle, CObject)
    CProjectileAngle();
    ~CProjectileAngle() override;

    // May fill the player index (a target that names its player).
    virtual float GetAngle(CBrickPlugInFireProjectile* plugIn, unsigned int* playerIndexOut) = 0;
    // An arrow from the brick along the angle, 30 pixels long.
    virtual void EditorDraw(CBrickPlugInFireProjectile* plugIn, CBrickPlugIn::CEditorDrawParams* params);

protected:
    // The arrow along the given angle.
    static void DrawAimArrow(CBrickPlugInFireProjectile* plugIn, CBrickPlugIn::CEditorDrawParams* params, float angle);
};

class CProjectileAngleAbsoluteAngle : public CProjectileAngle {
    DECLARE_PERSISTENT_CLASS(CProjectileAngleAbsoluteAngle, CProjectileAngle)
    CProjectileAngleAbsoluteAngle();
    ~CProjectileAngleAbsoluteAngle() override;
    float GetAngle(CBrickPlugInFireProjectile* plugIn, unsigned int* playerIndexOut) override;

    float m_Angle = 0.0f;  // "Angle", radians
};

class CProjectileAngleTowardsTarget : public CProjectileAngle {
    DECLARE_PERSISTENT_CLASS(CProjectileAngleTowardsTarget, CProjectileAngle)
    CProjectileAngleTowardsTarget();
    ~CProjectileAngleTowardsTarget() override;
    // Toward the target in [0, 2 pi); 0 when it is not found.
    float GetAngle(CBrickPlugInFireProjectile* plugIn, unsigned int* playerIndexOut) override;

    CScriptReferenceToTarget m_Target;  // "Target"
};

class CProjectileAngleCurrentAngle : public CProjectileAngle {
    DECLARE_PERSISTENT_CLASS(CProjectileAngleCurrentAngle, CProjectileAngle)
    CProjectileAngleCurrentAngle();
    ~CProjectileAngleCurrentAngle() override;
    // The brick's gun angle.
    float GetAngle(CBrickPlugInFireProjectile* plugIn, unsigned int* playerIndexOut) override;
    // The arrow along the gun angle as it stands: the editor never adds a gun plug-in to a brick.
    void EditorDraw(CBrickPlugInFireProjectile* plugIn, CBrickPlugIn::CEditorDrawParams* params) override;
};

class CBrickPlugInFireProjectile : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInFireProjectile, CBrickPlugIn)
    enum CShotType { eLaserBlasterGun = 0, eRivOBlasterGun = 1, eStingerMissile = 2 };
    // The most projectiles one plug-in fires, however its count was stored (the binary form
    // does not clamp to the range).
    static constexpr unsigned int kMaxProjectiles = 9999;

    CBrickPlugInFireProjectile();
    ~CBrickPlugInFireProjectile() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    // One projectile from the brick at the angle; a player index of all bits set counts for no
    // player (42).
    void FireOneNow(float angle, unsigned int playerIndex);
    // "Number Of Projectiles To Fire", at most kMaxProjectiles.
    unsigned int GetNumberToFire() const;

    CExpression* m_pCondition = nullptr;            // "Condition"
    unsigned int m_ShotType = eLaserBlasterGun;     // "Shot Type"
    unsigned int m_NumberOfProjectilesToFire = 10;  // "Number Of Projectiles To Fire"
    float m_DelayBeforeFirstFire = 0.0f;            // "Delay Before First Fire", seconds
    float m_DelayBetweenEachFire = 1.0f;            // "Delay Between Each Fire", seconds
    unsigned int m_ShotsPerBurst = 5;               // "Shots Per Burst"; 0: no bursts
    float m_DelayBetweenEachBurst = 4.0f;           // "Delay Between Each Burst", seconds
    unsigned int m_ShotSequence = 0;                // "Shot Sequence": item of the sequence list
    unsigned int m_ShotSound = 0;                   // "Shot Sound": item of the "Audio" list
    unsigned int m_BigGunShotAudio = 0;             // "Big Gun Shot Audio"
    unsigned int m_StingerMissileShotAudio = 0;     // "Stinger Missile Shot Audio"
    float m_ShotSpeed = 500.0f;                     // "Shot Speed", pixels per second
    CProjectileAngle* m_pDirection = nullptr;       // "Direction", owned

    float m_TimeUntilNext = 0.0f;  // seconds
    unsigned int m_Fired = 0;
};
