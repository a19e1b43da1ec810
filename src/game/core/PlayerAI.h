// CPlayerAI, the behaviour of one player's ship, as the playfield, the balls, the bricks and the
// power-ups call it.
//
// Stand-in until the ship is built: a ship keeps its sprite, player, style, controls and held
// ball and does nothing on its own: Update only runs the rest of the chain, it never catches a
// ball (TryToCatchBall answers false; CatchBall only records the held ball), a reset drops the
// held ball, launching forgets it, and the power-up operations change nothing. The operations
// the collision passes and the round start call are virtual so that tests can put fake ships in
// their place.
#pragma once

#include "game/core/SpriteAI.h"
#include "runtime/List.h"

class CControlConfiguration;
class CLayeredSprite;
class CPlayerShipStyleSheet;
class CShipAccessory;

class CPlayerAI : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CPlayerAI, CSpriteAI)
    enum CShipResetType { eFullReset = 0, ePartialReset = 1 };

    CPlayerAI(CLayeredSprite* ship, unsigned int shipStyle, unsigned int playerIndex, CControlConfiguration* controls);
    // Deletes the accessory.
    ~CPlayerAI() override;

    // ---- CSpriteAI ----
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;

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
    bool GetIsShipHelperEnabled() const { return false; }
    float GetPaddleXPos(CLayeredSprite* ship) const;
    // The style sheet at the ship style index, or the list's entry 0 when out of range.
    CPlayerShipStyleSheet* GetShipStyleSheet() const;
    CControlConfiguration* GetControls() const { return m_pControls; }
    // Stores the style and shows its ship sequence on layer 0.
    void ChangeShipStyle(unsigned int style);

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

    CLayeredSprite* m_pShip;
    unsigned int m_ShipStyle;
    unsigned int m_PlayerIndex;
    CControlConfiguration* m_pControls;     // not owned
    CLayeredSprite* m_pHeldBall = nullptr;  // the caught ball's sprite, or null
    unsigned int m_ShieldSize = 2;          // 0 .. 4
    float m_NuclearBeamTime = 0.0f;
    CShipAccessory* m_pAccessory = nullptr;  // owned
};
