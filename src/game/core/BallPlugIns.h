// Ball plug-ins (effects a ball carries) as the ball, the bricks and the playfield see them: the
// base with its operations in slot order, CBallPlugInType1 (the kinds with their own ball art,
// overlay and particle trail, of which a ball carries at most one), and the kinds other code
// tests by class: the one-hit kinds the ball's brick hit recognises, the dischargeable base the
// ship charges and detonates, the converter, the probe and the laser sight. Their behaviour, and
// the kinds nothing below the power-ups names (lightning, bomb, blossom), live in BallEffects,
// SpecialWeapons, LaserSight and StarfishBall.
#pragma once

#include "image/PixelTypes.h"
#include "object/Object.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBallAI;
class CBrickBase;
class CCollideInputs;
class CFrameInterface;
class CMessage;
class CShotAI;
class CSprite;
namespace Kestrovar {
class CShape2D;
}

class CBallPlugIn : public CObject {
    DECLARE_PERSISTENT_CLASS(CBallPlugIn, CObject)
    CBallPlugIn();
    ~CBallPlugIn() override;

    struct CUpdateParams {};
    struct CActivateParams {};
    struct CIncrementLevelParams {};
    struct CReselectArtParams {};
    struct CDrawParams {
        CFrameInterface* m_pSpriteFrame = nullptr;  // the target transformed to the ball; null for background effects
        CFrameInterface* m_pFrame = nullptr;        // the playfield target in screen coordinates
    };
    struct CShouldPassThroughParams {
        const CSprite* m_pOther = nullptr;
        const CCollideInputs* m_pInputs = nullptr;
    };
    struct CDestroyedBrickParams {
        CBrickBase* m_pBrick = nullptr;
    };

    // ---- In slot order, with the base behaviour ----
    virtual void HandleMessage(CMessage* message);                        // nothing
    virtual void AttachToBall(CBallAI* ball);                             // stores the ball
    virtual bool GetCanBeUsedAtSameTimeAs(CBallPlugIn* other);            // true
    virtual bool GetCanDestoyAnyDestructibleBrickInSingleHit();           // false
    virtual void IncrementLevel(CIncrementLevelParams* params);           // nothing
    virtual bool GetShouldPassThrough(CShouldPassThroughParams* params);  // false
    virtual void Update(CUpdateParams* params);                           // nothing
    virtual void Draw(CDrawParams* params);                               // nothing
    virtual void DrawBackgroundEffects(CDrawParams* params);              // nothing
    virtual void Activate(CActivateParams* params);                       // nothing
    virtual void ReselectPropertSpriteArt(CReselectArtParams* params);    // nothing
    virtual void BallDestroyedBrick(CDestroyedBrickParams* params);       // nothing

    CBallAI* m_pBall = nullptr;  // the owning ball, not owned
};

// A plug-in with its own art: overlay and primary sequences (small and large), and particle trails.
// It cannot ride with another Type1 kind: each replaces the other.
class CBallPlugInType1 : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInType1, CBallPlugIn)
    CBallPlugInType1();
    ~CBallPlugInType1() override;

    // False exactly for another Type1 kind.
    bool GetCanBeUsedAtSameTimeAs(CBallPlugIn* other) override;
    // The trail behind the moving ball (none while the ball is stopped).
    void Update(CUpdateParams* params) override;
    // The overlay at the ball (not in multi-player mode).
    void Draw(CDrawParams* params) override;
    void Activate(CActivateParams*) override {}
    // Layer 0 to frame fraction 0, then the primary art when "Primary Sequence" is set (not in
    // multi-player mode).
    void ReselectPropertSpriteArt(CReselectArtParams* params) override;

    unsigned int m_BounceSound = 0;                  // "Bounce Sound": "Audio" item, stored only
    unsigned int m_SmallBounceSound = 0;             // "Small Bounce Sound": stored only
    unsigned int m_OverlaySequence = 0;              // "Overlay Sequence"
    unsigned int m_SmallOverlaySequence = 0;         // "Small Overlay Sequence"
    unsigned int m_PrimarySequence = 0;              // "Primary Sequence"
    unsigned int m_SmallPrimarySequence = 0;         // "Small Primary Sequence" ("Ball/Small Ball")
    unsigned int m_ParticleGenerator = 0;            // "Particle Generator"
    unsigned int m_AdditionalParticleGenerator = 0;  // "Additional Particle Generator"
    unsigned int m_SmallParticleGenerator = 0;       // "Small Particle Generator"
};

// The one-hit kinds: a ball that carries one destroys any destructible brick in one hit, also
// in small mode. The ball's brick hit recognises fire, rail and acid by class.
class CBallPlugInFireBall : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInFireBall, CBallPlugInType1)
    CBallPlugInFireBall();
    ~CBallPlugInFireBall() override;
    bool GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
};

// Passes through every brick that is not an indestructible obstacle to the ball.
class CBallPlugInRailBall : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInRailBall, CBallPlugInType1)
    CBallPlugInRailBall();
    ~CBallPlugInRailBall() override;
    bool GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
    bool GetShouldPassThrough(CShouldPassThroughParams* params) override;
};

class CBallPlugInAcidBall : public CBallPlugInType1 {
    DECLARE_PERSISTENT_CLASS(CBallPlugInAcidBall, CBallPlugInType1)
    CBallPlugInAcidBall();
    ~CBallPlugInAcidBall() override;
    bool GetCanDestoyAnyDestructibleBrickInSingleHit() override { return true; }
    // The ball infected the brick (it did not refuse): the sound, then the dissolving plug-in
    // placed where the ball struck joins the brick's script.
    void AcidDestoyedBrick(CBrickBase* brick);

    unsigned int m_DissolveEffectMask = 0;     // "Dissolve Effect Mask": sequence item
    unsigned int m_DissolveEffectOverlay = 0;  // "Dissolve Effect Overlay": sequence item
    unsigned int m_DissolveSound = 0;          // "Dissolve Sound": "Audio" item
};

// A charge the ship puts into the ball and the player sets off with the fire action.
class CBallPlugInDischargeableBall : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInDischargeableBall, CBallPlugIn)
    CBallPlugInDischargeableBall();
    ~CBallPlugInDischargeableBall() override;
    // A second power-up of the same kind charges the ball.
    void IncrementLevel(CIncrementLevelParams* params) override;
    // The idle or charged overlay at the ball.
    void Draw(CDrawParams* params) override;
    void Activate(CActivateParams*) override {}

    // ---- Own slots ----
    virtual void Charge();
    virtual bool IsCharged();
    // False when not charged; else the sound and explosion at the ball, the charge cleared.
    virtual bool Detonate();

    unsigned int m_IdleOverlaySequence = 0;     // "Idle Overlay Sequence"
    unsigned int m_ChargedOverlaySequence = 0;  // "Charged Overlay Sequence"
    unsigned int m_DetonateSequence = 0;        // "Detonate Sequence"
    unsigned int m_DetonateSound = 0;           // "Detonate Sound": "Audio" item
    bool m_Charged = false;
};

class CBallPlugInProbe : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInProbe, CBallPlugIn)
    CBallPlugInProbe();
    ~CBallPlugInProbe() override;
    // The orbit starts at "Start Angle".
    void Activate(CActivateParams* params) override;
    // One step along the orbit; at 360 degrees the angle starts again at 0.
    void Update(CUpdateParams* params) override;
    // The probe's art at its place on the orbit.
    void Draw(CDrawParams* params) override;
    // Sends the probe off as a shot from its place with the ball's velocity plus its own orbit
    // speed; the plug-in then removes (deletes) itself. False, and nothing happens, without a
    // "Shot Type".
    bool Launch();
    // The ball's position plus the radius turned by the orbit angle.
    CFPoint CalculateCurrentProbePosition() const;
    // The orbit speed (pixels per step) along the probe's radius, outward.
    CFPoint CalculateProbeRotationalVelocityAsTranslational() const;

    unsigned int m_ProbeOverlaySequence = 0;  // "Probe Overlay Sequence"
    unsigned int m_LaunchSoundIndex = 0;      // "Launch Sound Index": "Audio" item
    float m_Radius = 20.0f;                   // "Radius", pixels
    float m_AngularVelocity = 360.0f;         // "Angular Velocity", degrees per second
    float m_StartAngle = 0.0f;                // "Start Angle", degrees
    CShotAI* m_pShotType = nullptr;           // "Shot Type": owned template, may be null
    unsigned int m_ThrustParticles = 0;       // "Thrust Particles": stored only (the shot has its own)
    float m_Angle = 0.0f;                     // the orbit angle, degrees
};

// Every brick the ball destroys (coins aside) becomes a small falling ball that a ship turns into
// a ball of its player.
class CBallConverterBall : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallConverterBall, CBallPlugIn)
    CBallConverterBall();
    ~CBallConverterBall() override;
    void Activate(CActivateParams*) override {}
    // The overlay at the ball, in multi-player mode too.
    void Draw(CDrawParams* params) override;
    void BallDestroyedBrick(CDestroyedBrickParams* params) override;

    unsigned int m_OverlaySequence = 0;  // "Overlay Sequence"
    float m_StartingSpeed = 200.0f;      // "Starting Speed", pixels per second
    float m_StartingAngle = 45.0f;       // "Starting Angle": half the spread, degrees
};

// The starfish a ball carries, taken from a destroyed starfish brick and delivered to a starfish
// goal of its flavour (the starfish bricks: game/bricks/Starfish.h).
class CBallPlugInStarFish : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CBallPlugInStarFish, CBallPlugIn)
    CBallPlugInStarFish();
    ~CBallPlugInStarFish() override;

    // "BallOutOfPlay": the starfish moves to another ball, or to the first ship's respawn queue.
    void HandleMessage(CMessage* message) override;
    // The overlay in step with the ball's own animation.
    void Draw(CDrawParams* params) override;
    void Activate(CActivateParams*) override {}

    // Puts a starfish of the flavour on the ball of list A nearest the point (without a point,
    // the last one) that carries none of that flavour; false when no ball takes it.
    static bool AttachToNearestBall(const CFPoint* point, bool space);
    // As above; when no ball takes it, the first ship queues it for respawn (no ship: lost).
    static void AttachToNearestBallOrAddToSpawnQueue(const CFPoint* point, bool space);

    // All indexes of the sequence list.
    unsigned int m_Image = 0;             // "Image"
    unsigned int m_SmallImage = 0;        // "Small Image"
    unsigned int m_NormalSpaceImage = 0;  // "Normal Space Image"
    unsigned int m_SmallSpaceImage = 0;   // "Small Space Image"
    bool m_ShouldUseSpaceImage = false;   // "Should Use Space Image": a space starfish
};

// The laser sight: a ball plug-in (despite its name) that shows the ball's predicted path down to
// its player's ship, off the side walls, and back up at the angle the ship would return it. The
// path is traced in the simulation step (the ball asks whether the sight is visible after each
// bounce, and a replay must not depend on how often the screen is drawn); drawing only renders
// the last traced path. While it is visible the ball makes no random or anti-stall turns.
class CPowerUpLaserSight : public CBallPlugIn {
    DECLARE_PERSISTENT_CLASS(CPowerUpLaserSight, CBallPlugIn)
    // Wall bounces traced on either leg of the path.
    static constexpr int kBounces = 5;

    CPowerUpLaserSight();
    ~CPowerUpLaserSight() override;
    // Hidden, and the first-time sound not yet played.
    void Activate(CActivateParams* params) override;
    // The fade countdown, then the path and whether the sight may show.
    void Update(CUpdateParams* params) override;
    // Renders the traced path beneath the game sprites.
    void DrawBackgroundEffects(CDrawParams* params) override;

    // ---- Own slots: the two legs of the path, each calling itself at a side wall ----
    virtual void DrawSightGoingDown(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                    int bouncesLeft);
    virtual void DrawSightGoingUp(CDrawParams* params, const CFPoint& start, const CFPoint& direction, int bouncesLeft);

    // 0 during the delay, then rising to 255 over "Fade In Time" (at once when that is 0).
    unsigned int GetAlpha() const;
    bool SightIsVisible() const { return GetAlpha() != 0; }
    // The path ends: it is complete (null params, while tracing) or drawn in both styles.
    void DrawSight(CDrawParams* params);
    void DrawEndCap(CDrawParams* params, CFPoint point, float angle);
    // The textured beam's outline through the path: with "Curved Laser Highlight" each corner is
    // cut "Curve Radius" either side and the end runs on 8 x "Laser End Length"; else the path.
    void BuildBeamShape(Kestrovar::CShape2D* shape) const;
    // Back to the start of the delay.
    void HideSight();
    // The playfield's end of every step: this step's tallies become last step's.
    static void DoEndOfUpdateProcessing();
    // All tallies to their start (a new game).
    static void ResetTallies();

    float m_OnRange = 500.0f;                           // "OnRange", pixels
    float m_FadeInTime = 0.5f;                          // "Fade In Time", seconds
    float m_FadeInDelay = 0.5f;                         // "Fade In Delay", seconds
    unsigned int m_FirstTimeFadeInAudio = 0;            // "First Time Fade In Audio": "Audio" item
    bool m_DrawSingleLineLaser = false;                 // "Draw Single Line Laser"
    CColor m_SingleLineLaserColor{255, 100, 100, 255};  // "Single Line Laser Color"
    unsigned int m_MultipliedBlendAlpha = 50;           // "Multiplied Blend Alpha"
    unsigned int m_AdditiveBlendAlpha = 205;            // "Additive Blend Alpha"
    float m_SingleLineLaserWidth = 1.0f;                // "Single Line Laser Width", pixels
    unsigned int m_SingleLineBounceSequence = 0;        // "Single Line Bounce Sequence"
    unsigned int m_LaserTextureImage = 0;               // "Laser Texture Image": frame item
    unsigned int m_LaserEndCapImage = 0;                // "Laser End Cap Image": frame item
    float m_LaserTexturePhase = 0.0f;                   // "Laser Texture Phase", ms per pattern unit
    float m_LaserTextureScale = 1.0f;                   // "Laser Texture Scale"
    float m_LaserEndCapScale = 1.0f;                    // "Laser End Cap Scale"
    float m_LaserEndLength = 0.2f;                      // "Laser End Length"
    bool m_CurvedLaserHighlight = true;                 // "Curved Laser Highlight"
    float m_CurveRadius = 10.0f;                        // "Curve Radius"
    float m_FadeCountdown = 1.0f;                       // seconds to full alpha
    bool m_FirstAudioPlayed = false;
    CArrayPOD<CFPoint> m_Path;    // ball, wall bounces, ship, wall bounces, top
    bool m_PathComplete = false;  // the last trace reached an end worth drawing

    // ---- The tallies of all sights, compared between this step and the last ----
    static int s_ActiveThisFrame;
    static int s_ActiveLastFrame;
    static float s_BestDistanceThisFrame;
    static float s_BestDistanceLastFrame;
    static const CPowerUpLaserSight* s_pBestThisFrame;  // compared only, never followed
    static const CPowerUpLaserSight* s_pBestLastFrame;

private:
    void TracePath();
};
