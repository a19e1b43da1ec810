// CPlayerAI, the behaviour of one player's ship: steering from the pointer (system mouse, one
// mouse of the multi-mouse reader, or a joystick), the leaning body, thrusters and the springing
// shield, catching, launching and recalling balls, the fire priority, the timed powers that
// power-ups give the ship (freeze, nuclear beam, helpers, specialty power-ups, probes, charger,
// ball catcher), the multi-player bomb hit and respawn, and the ship's extras drawn over it.
// DrawElecticity, the electric arc, is shared with bricks and ball plug-ins.
//
// The operations the collision passes and the round start call are virtual so that tests can put
// fake ships in their place.
#pragma once

#include "game/core/SpriteAI.h"
#include "image/PixelTypes.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CControlConfiguration;
class CLayeredSprite;
class CPlayerShipStyleSheet;
class CPowerUpBase;
class CPowerUpFreeze;
class CPowerUpNuclearBeam;
class CPowerUpShipHelper;
class CPowerUpShipSpecialty;
class CSequence;
class CShipAccessory;
class CSound;

class CPlayerAI : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CPlayerAI, CSpriteAI)
    enum CShipResetType { eFullReset = 0, ePartialReset = 1 };
    // The layers of the ship sprite, made in this order.
    enum CPlayerShipLayers {
        eBodyLayer = 0,
        eShieldLayer = 1,
        eLeftThrustLayer = 2,
        eRightThrustLayer = 3,
        eGunRecoilLeftLayer = 4,
        eGunRecoilRightLayer = 5,
        eGunsLayer = 6,
        eNumShipLayers = 7
    };
    static constexpr unsigned int kNone = 0xFFFFFFFFu;
    static constexpr unsigned int kNumShieldSizes = 5;
    // Lean change per step of sideways movement (7/120).
    static constexpr float ShipLeanTiltRate = 0.058333334f;
    // Half-widths of the shield's anchors (linkage, catcher) per shield size, at this height.
    static const float ShieldLinkageAnchorX[kNumShieldSizes];
    static constexpr float ShieldLinkageAnchorY = -16.0f;

    CPlayerAI(CLayeredSprite* ship, unsigned int shipStyle, unsigned int playerIndex, CControlConfiguration* controls);
    // Deletes the accessory and releases the private sounds.
    ~CPlayerAI() override;

    // ---- CSpriteAI ----
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;
    // The ship polygon of the shield size ("ShipPolygon1" and the four brick style sheets after it,
    // through the hook below); without the hook, the chain's default.
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;

    // The brick style sheets live above the core: the bricks area installs the lookup of the
    // ship polygon of a shield size (0..4). Unset, ships collide by the chain's default.
    using ShipPolygonLookup = const CPolygon2D* (*)(unsigned int shieldSize);
    static void SetShipPolygonHook(ShipPolygonLookup lookup) { s_pShipPolygonLookup = lookup; }
    void Draw(CSprite* sprite, CFrameInterface* frame) override;

    // ---- Called by the playfield and the balls ----
    virtual unsigned int GetPlayerIndex() const { return m_PlayerIndex; }
    // Type 0 a full reset (new round, new ball: the held ball is dropped), else partial.
    virtual void ResetShip(CLayeredSprite* ship, unsigned int type);
    // True when the ship caught the ball (then nothing else happens to it).
    virtual bool TryToCatchBall(CLayeredSprite* ship, CLayeredSprite* ball);
    virtual void CatchBall(CLayeredSprite* ship, CLayeredSprite* ball, bool atDefaultOffset);
    virtual void LanunchBall(CLayeredSprite* ship);
    virtual void ShieldWasHitByBall(CLayeredSprite* ship, CLayeredSprite* ball);

    // ---- Queries ----
    CShipAccessory* GetAccessory() const { return m_pAccessory; }
    bool GetIsShipHelperEnabled() const { return m_pShipHelpers[0] && m_pShipHelpers[1]; }
    // Ship x plus the shield layer's x offset.
    float GetPaddleXPos(CLayeredSprite* ship) const;
    // Ship position plus the shield layer's offset.
    CFPoint GetShieldPosition(CLayeredSprite* ship) const;
    // The style sheet at the ship style index, or the list's entry 0 when out of range.
    CPlayerShipStyleSheet* GetShipStyleSheet() const;
    CControlConfiguration* GetControls() const { return m_pControls; }
    // Stores the style and shows its ship sequence on layer 0.
    void ChangeShipStyle(unsigned int style);
    // 0 to 255.
    unsigned int GetNuclearBeamAlpha() const;
    unsigned int GetCurrentFreezeFrameIndex() const;
    bool IsFrozen() const { return m_FreezeTime > 0.0f; }
    // The power-up type at a stored index (kNone or past the registry's end: null).
    static CPowerUpBase* PowerUpTypeAt(unsigned int index);

    // ---- Called by power-ups ----
    void ExpandShield(CLayeredSprite* ship);
    void ShrinkShield(CLayeredSprite* ship);
    void EnableBallCatcher(CLayeredSprite* ship);
    void EnableDischargeableBall(unsigned int powerUp);
    void EnableProbe(unsigned int powerUp);
    void EnableNuclearBeam(unsigned int powerUp);
    void EnableShipHelpers(CSprite* left, CSprite* right);
    void DisableShipHelpers();
    // Replaces (and deletes) the accessory; may be null.
    void SetAccessory(CShipAccessory* accessory);
    void FreezeShip();
    void StartShipSpecialtyPowerUpCountdown(CLayeredSprite* ship);
    void StartGuardTimeForDestroyingBallsAfterBombHit();
    void StartCountdownToRespawnFromMultiplayerBombHit();
    void AddLostStarfishToRespawnQueue(bool kind);
    void FlushStarfishRespawnQueue();

    // ---- The ship's own operations ----
    // Launch the held ball, else the nuclear beam, else probes and charger, else the accessory.
    void Fire(CLayeredSprite* ship);
    bool StartNuclearBeamFiring(CLayeredSprite* ship);
    void UpdateNuclearBeam(CLayeredSprite* ship);
    void UpdateShipSpecialtyActivation(CLayeredSprite* ship);
    void ActivateAShipSpecialtyPowerup(CLayeredSprite* ship);
    bool BlowUpDischargeableBallAndLaunchProbes();
    void LaunchProbesForNormalShipPowerup();
    void DestroyAllBallsInPlayForBombHit();
    void StartMultiPlayerForceReleaseCountdown();
    void ApplyRecallToAllBalls(const CFPoint& point);
    void ApplyRecallEffectToShip(const CFPoint& point);
    void UpdateShipHelpers(CLayeredSprite* ship);
    void ShowThruster(CLayeredSprite* ship, unsigned int layer);
    void AdvanceFrames(CLayeredSprite* ship);
    void AdvanceShieldFrames(CLayeredSprite* ship);

    // ---- Fields ----
    CLayeredSprite* m_pShip;
    unsigned int m_ShipStyle;
    CControlConfiguration* m_pControls;  // not owned; may be null
    unsigned int m_PlayerIndex;
    float m_PreviousX = -1.0f;          // -1 unset
    float m_PreviousThrusterX = -1.0f;  // -1 unset
    unsigned int m_ShieldSize = 2;      // 0 .. 4
    float m_Lean = 0.5f;                // 0 .. 1, 0.5 level
    bool m_MirroredSteering = false;
    bool m_BallCatcher = false;
    unsigned int m_ChargerPowerUp = kNone;      // power-up type index
    unsigned int m_ProbePowerUp = kNone;        // power-up type index
    unsigned int m_NuclearBeamPowerUp = kNone;  // power-up type index
    unsigned int m_BeamsLeft = 0;
    float m_NuclearBeamTime = 0.0f;  // seconds left of the beam on show
    bool m_BeamShotFired = false;
    CFPoint m_BeamOrigin;
    CSprite* m_pShipHelpers[2] = {nullptr, nullptr};  // left and right helper bricks
    float m_FreezeTime = 0.0f;                        // seconds left frozen
    CLayeredSprite* m_pHeldBall = nullptr;            // the caught ball's sprite, or null
    CFPoint m_HeldBallOffset;                         // from the shield position
    CShipAccessory* m_pAccessory = nullptr;           // owned
    unsigned int m_StarfishRespawns[2] = {0, 0};
    CSound* m_pCanCatchSound = nullptr;  // private looped copies
    CSound* m_pHoldSound = nullptr;
    CSound* m_pRecallSound = nullptr;
    float m_BombGuardTime = 0.0f;
    float m_BombRespawnTime = 0.0f;
    float m_ForcedReleaseTime = 0.0f;
    bool m_ForcedReleaseStarted = false;
    float m_SpecialtyCountdown = 0.0f;
    float m_SpecialtyAnimationTime = 0.0f;
    int m_SpecialtyAnimationFrame = -1;  // -1 none
    CArrayPOD<unsigned int> m_SpecialtyQueue;
    unsigned int m_FrozenMouseX = 0;
    unsigned int m_FrozenMouseY = 0;
    // The shield sequences of the five sizes (items of the sequence list), looked up once.
    unsigned int m_ShieldSequences[kNumShieldSizes] = {0, 0, 0, 0, 0};

    // The rock phase of the ships shown without a player.
    static float s_RockPhase;
    static ShipPolygonLookup s_pShipPolygonLookup;

private:
    // The pointer's target fraction across the playfield (0..1).
    float ReadPointerFraction(CLayeredSprite* ship);
    void UpdateFrozen(CLayeredSprite* ship);
    void UpdateRecall(CLayeredSprite* ship);
    void UpdateDestroyedShip(CLayeredSprite* ship);
    void UpdateStarfishRespawns();
    // Places the held ball at the shield position plus the offset.
    void PlaceHeldBall(CLayeredSprite* ship);
    // The specialty overlay sequence of this ship's engines.
    CSequence* GetSpecialtyOverlaySequence(const CPowerUpShipSpecialty* type) const;
    void DrawCatcher(CLayeredSprite* ship, CFrameInterface* frame);
    void DrawDischargeableBall(CLayeredSprite* ship, CFrameInterface* frame);
    void DrawNuclearBeamLauncher(CLayeredSprite* ship, CFrameInterface* frame);
    void DrawNuclearBeam(CLayeredSprite* ship, CFrameInterface* frame);
    void DrawFreeze(CLayeredSprite* ship, CFrameInterface* frame);
    void DrawProbeLauncher(CLayeredSprite* ship, CFrameInterface* frame);
    void DrawShieldLinkage(CLayeredSprite* ship, CFrameInterface* frame);
    void DrawShipSpecialtyActivating(CLayeredSprite* ship, CFrameInterface* frame);
    // True when the ball is in list A and was last touched by this player or nobody.
    bool IsOwnOrFreeBall(CSprite* ball) const;
};

// The types the ship reads by name. "Freeze", "Nuclear Beam" and "Ship Helper" are optional: a
// missing type, or one of another class, is absent (null). "Ship Specialty" must exist.
CPowerUpFreeze* GetFreezeType();
CPowerUpNuclearBeam* GetNuclearBeamType();
CPowerUpShipHelper* GetShipHelperType();
CPowerUpShipSpecialty* GetShipSpecialtyType();

// Lightning of that many strands from one point to the other (midpoint displacement from the
// local generator), recorded into the demo stream while it records.
void DrawElecticity(CFrameInterface* frame, CFPoint* from, CFPoint* to, const CColor& colour, unsigned int strands);
