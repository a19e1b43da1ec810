// CHitterOfBricks, the base of everything that hits bricks (balls and shots), and CBallAI, the
// behaviour of a ball (an ion sphere): its speed and speed-ups, the bounces off the walls, the
// Kids bumper, the ships and the bricks, the spin of its picture, small mode, splitting, the
// player who touched it last, and the ball plug-ins it hands every hook to.
//
// The operations the collision passes and the end of a round call are virtual so that tests can
// put fake balls in their place.
#pragma once

#include "game/core/SpriteAI.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBallPlugIn;
class CTinkerCheckBox;
class CClassInfo;
class CFrameInterface;
class CLayeredSprite;
class CMessage;
class CParticleGeneratorInfo;
class CPolygon2D;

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
    // The start speed (pixels per step) and the gain per bounce of a difficulty (0 Kids to
    // 4 Insane); other values start at 3.0 and gain nothing.
    static float GetStartSpeed(unsigned int difficulty);
    static float GetSpeedGainPerBounce(unsigned int difficulty);
    // AdjustSpeed speeds up no ball at or above this (pixels per step).
    static constexpr float kMaximumAdjustableSpeed = 25.0f;
    // A ball whose centre is lower than this meets a ship from the side.
    static constexpr float kShipSideHitY = 546.0f;
    // Out of play below this.
    static constexpr float kOutOfPlayY = 620.0f;
    // Where the centre of a ball of that radius turns at the top and the side walls; the right
    // wall is the scoreboard's edge, or the screen's when the playfield's background hides the
    // scoreboard.
    static float TopWallY(float radius) { return radius + 10.0f; }
    static float LeftWallX(float radius) { return radius + 11.0f; }
    static float RightWallX(float radius);

    // Art index 0: the first player's ball sequence.
    explicit CBallAI(unsigned int artIndex = 0);
    // Deletes the plug-ins, last first.
    ~CBallAI() override;

    // ---- CSpriteAI and CHitterOfBricks ----
    void Draw(CSpriteAIDrawParams* params) override;
    // A plug-in lets it pass, else a brick decides (HitterShouldPass), else the chain.
    bool GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs) override;
    // Never while a ship holds it.
    bool IsSafeToDelete(const CSprite* sprite) override;
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;
    // The shared 12-gon of radius 9, or the 8-gon of radius 3 in small mode.
    const CPolygon2D* GetCollisionPolygon(CSprite* sprite) override;
    // 1.0; a small ball 0.5 unless a plug-in destroys any destructible brick in one hit.
    float GetHitterStrength() override;
    CLayeredSprite* GetOwnerSprite() override { return m_pOwnerSprite; }
    unsigned int GetPlayerIndex() override { return m_LastTouchedByPlayer; }

    // ---- Own slots ----
    // Binds the ball to its sprite: speed of the difficulty, art on layer 0, a clone of each
    // listed plug-in, small mode when asked.
    virtual void Initialize(CLayeredSprite* sprite, const CArrayPOD<CBallPlugIn*>* plugIns, bool small);
    virtual void DrawBackgroundEffects(CFrameInterface* frame);
    // Passes the message to every plug-in.
    virtual void HandleMessage(CMessage* message);

    // ---- Called by the collision passes and the end of a round ----
    // The ball touched a brick: passedThrough when it went through without bouncing; normal is
    // the brick surface's normal at the contact, pointing out of the brick.
    virtual void HitBrick(CSprite* ball, CSprite* brick, bool passedThrough, const CFPoint& normal);
    // The ball met a ship that did not catch it.
    virtual void HitPaddle(CSprite* ball, CSprite* ship);
    // Velocity := direction x speed x factor, fading back to the speed over the steps.
    virtual void GiveSpeedBoost(float factor, unsigned int steps);
    virtual unsigned int GetNumberOfSpecialAttributesBallHas();
    // Some ship of the playfield holds this ball.
    virtual bool IsHeldByPlayerShip();

    // ---- Used by power-ups, bricks, shots and ships ----
    // Below 25 pixels per step: velocity and speed times the factor.
    void AdjustSpeed(float factor);
    // Launch or bounce off a ship: (0, -speed) turned by the paddle angle; answers the angle.
    float SetVelocityFromPaddle(CLayeredSprite* ship);
    // (x - the ship's paddle x) / 62 x pi/4; the first form takes the ball's x.
    float GetAngleToBounceOffPaddle(CLayeredSprite* ship);
    static float GetAngleToBounceOffPaddle(CLayeredSprite* ship, float x);
    // A push by a moving object (a shot): the direction changes, the speed does not.
    void HitByObject(CSprite* other);
    // Splits into count balls over the spread (radians), spaced back along the course.
    void Multiply(unsigned int count, unsigned int particleGenerator, unsigned int particleSteps, float spread,
                  float spacing);
    void AddPlugIn(CBallPlugIn* plugIn, bool append, bool levelUpSameKind);
    // Removes and deletes the plug-in when the ball carries it.
    void RemovePlugIn(CBallPlugIn* plugIn);
    // The first plug-in of the class or a subclass, or null.
    CBallPlugIn* HasPlugIn(const CClassInfo* type) const;
    bool GetCanDestoyAnyDestructibleBrickInSingleHit();
    void EnableSmallMode();
    // Small mode off, every plug-in deleted.
    void DisableSpecialMode2();
    void SetTemporaryParticles(unsigned int generator, unsigned int steps);
    bool GetIsRecentClone() const { return m_RecentCloneSteps != 0; }
    // 8.0, or 3.0 in small mode.
    float GetCurrentCoreRadius() const { return m_SmallMode ? 3.0f : 8.0f; }
    // 11, or 3 in small mode.
    float GetRadius() const { return m_SmallMode ? 3.0f : 11.0f; }
    // Where a ball centre may be: left 11 + r, top 10 + r, right 626 - r, bottom 620.
    void GetPlayfieldClippingRectForBallPosition(CFRect* rect) const;
    // The laser sight's question: where the path from `from` by `step` meets ship i.
    bool FindCollisionPointWithPlayerShip(unsigned int shipIndex, const CFPoint& step, const CFPoint& from,
                                          const CFPoint& to, CFPoint* hit, float* distance);
    unsigned int GetLastTouchedByPlayerIndex() const { return m_LastTouchedByPlayer; }
    // Stores the player and reselects the art when the art index changes.
    void SetLastTouchedByPlayerIndex(unsigned int player);
    void ReselectPropertSpriteArt();
    void UpdatePlugIns();
    // Either plays its sequence one way (frame step +-1) or spins its picture (spin +-1).
    void RandomizeBallRotation(bool allowSpin);
    // Random and anti-stall turns (when allowed), then the speed gain.
    void AdjustBallAfterBouce(bool allowRandom);
    // round(16a / 2 pi) x 2 pi / 16, wrapped into [0, 2 pi).
    static float GetRoundedBallRotationAngleRad(float angle);
    static const CPolygon2D* GetNormalBallPolygon();
    static const CPolygon2D* GetSmallBallPolygon();

    // ---- Fields ----
    CLayeredSprite* m_pOwnerSprite = nullptr;
    float m_FrameStepFactor = 1.0f;
    float m_SpinRate = 0.0f;       // turns of the picture per second
    float m_RotationAngle = 0.0f;  // radians, before rounding
    float m_Speed = 0.0f;          // pixels per step
    bool m_SmallMode = false;
    float m_SecondsSinceLastBrickHit = 0.0f;
    bool m_Stopped = false;  // set by the playfield's StopAllBalls
    bool m_HasBounced = false;
    float m_LaunchTimer = 0.5f;  // seconds; a catcher lets the ball pass while above 0
    bool m_ConvertedBall = false;
    unsigned int m_HorizontalRunStart = 0;  // system tick count; 0 not running
    unsigned int m_RecentCloneSteps = 0;
    int m_BoostStepsLeft = 0;
    unsigned int m_BoostStepsTotal = 0;
    float m_BoostFactor = 1.0f;
    int m_TemporaryParticleSteps = 0;
    unsigned int m_TemporaryParticleGenerator = 0;  // item of the particle-generator list
    unsigned int m_ArtIndex = 0;                    // item of the sequence list for layer 0
    unsigned int m_LastTouchedByPlayer = 0xFFFFFFFFu;
    CArrayPOD<CBallPlugIn*> m_PlugIns;  // owned, in hook order

private:
    void CalculateBallSpeed(CSprite* sprite);
    void AdvanceFrames(CSprite* sprite);
    // The wall, bumper and floor tests of one step.
    void BounceOffWalls(CLayeredSprite* sprite);
    // Bounce sound and wall sparks of a bounce, then the bounce adjustment.
    void WallBounced(CLayeredSprite* sprite, const char* sound, unsigned int audio, float direction);
    void SpawnSparks(CLayeredSprite* sprite, bool atContactPoint, float direction, const char* generator);
    // A converted ball met a ship: an ordinary ball of the player takes its place.
    void ConvertToPlayersBall(CLayeredSprite* sprite, unsigned int player);
};

// The developer switch "Ball Image Fixed" (a tinker option kept under the key "Debug"): balls
// keep frame 0 at angle 0 (off by default).
extern CTinkerCheckBox g_FixedImageBall;
