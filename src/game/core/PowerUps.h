// Power-up types and the falling capsule: a type is data (one file per type in "Resources/Power
// Ups": name, art, sound, score, fall speed, lottery weight, cheat code) read into the registry
// "PowerUp"; its class decides what it does. The same class is the behaviour of the capsule: the
// playfield clones a type into a capsule that falls, is caught by ships and three updates later
// activates the type for them. Activation without a capsule (automatic power-ups, ship
// specialties, instant power-up bricks, typed cheat codes) calls the type object in the registry.
//
// The kinds the ship reads by name are declared here; the nuclear beam is built with the special
// weapons (SpecialWeapons.cpp), the dischargeable ball with the ball effects (BallEffects.cpp). The
// laser sight, a ball plug-in, is declared with the plug-ins.
#pragma once

#include <functional>

#include "game/core/BallPlugIns.h"
#include "game/core/PrintPowerUpTextAI.h"
#include "game/core/SpriteAI.h"
#include "image/PixelTypes.h"
#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CBallAI;
class CFrameInterface;
class CLayeredSprite;
class CShotAI;

// The karma of a power-up type: 0 "Neutral Effect", 1 "Good Effect", 2 "Bad Effect".
extern CCodeTableList KarmaTypeList;

class CPowerUpBase : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CPowerUpBase, CSpriteAI)
    CPowerUpBase();
    ~CPowerUpBase() override;

    enum CKarmaType { eNeutralEffect = 0, eGoodEffect = 1, eBadEffect = 2 };
    // The sound of the common feedback: the type's "Activation Sound", "Score.wav", or none.
    enum CActivateOption { ePlayActivationSound = 0, ePlayScoreSound = 1, eNoSound = 2 };

    // Who an activation reaches and how; built on the caller's stack.
    class CActivateParams {
    public:
        // The ship, when not null, is the one target.
        explicit CActivateParams(CLayeredSprite* ship);
        CArrayPOD<CLayeredSprite*> m_Ships;  // the target ships
        CBallAI* m_pInstantBall = nullptr;   // an instant power-up brick's ball: reduced feedback
        bool m_ApplyToAllShips = false;      // every ship of the playfield replaces m_Ships
        bool m_Silent = false;               // no sound, board text, collection score or floating text
        // With m_ApplyToAllShips, every ship of the playfield becomes the targets.
        void ResolveShips();
        // The balls a ball power-up reaches: the instant power-up brick's ball alone, else every
        // ball of the playfield.
        void ForEachReceivingBall(const std::function<void(CBallAI*)>& receive) const;
    };

    // Where the editor draws a type's icon.
    struct CEditorDrawParams {
        int m_X = 0;  // the icon's hot spot goes here
        int m_Y = 0;
        CFrameInterface* m_pFrame = nullptr;
        bool m_Animate = false;  // the ambient animation instead of the last frame
    };

    // ---- CSpriteAI: the capsule's step ----
    // Loops the animation, ends the capsule below y 600, and activates it on the third update
    // after the first catch.
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;

    // ---- The type and its capsule, in slot order ----
    // Binds a fresh clone to its capsule sprite and starts the fall.
    virtual void Initialize(CLayeredSprite* sprite);
    virtual void HitBall(CBallAI* ball);
    // The standard activation: the common feedback, then the ship part for each target ship.
    virtual void ActivatePowerup(CActivateParams* params);
    virtual void ActivateShipPortionOfPowerup(CLayeredSprite* ship);
    virtual bool CanBeUsedAsInstantBallPopwerUp();
    // The icon: the last frame of "Primary Sequence" (or its ambient frame).
    using CSpriteAI::EditorDraw;
    virtual void EditorDraw(CEditorDrawParams* params);
    virtual unsigned int GetKarmaType();
    virtual bool ActivateShipPortionOfPowerup(CActivateParams* params);

    // A ship touches the capsule: it is recorded once, in touching order (virtual so the
    // playfield's collision tests can stand a recording capsule in).
    virtual void HitPaddle(CLayeredSprite* ship);
    // The sound, board text, score and floating name of an activation (none when silent).
    void StandardActivatePowerup(CActivateParams* params, CActivateOption option);
    // The local "Specialty Name", else the local "Name".
    virtual CJString GetSpecialtyName();

    // ---- Run-time fields ----
    unsigned int m_CheatCodeProgress = 0;  // characters of "Cheat Code" typed so far (type objects)
    int m_TypeIndex = -1;                  // the type's index in the registry (set in each capsule)
    CLayeredSprite* m_pSprite = nullptr;   // the capsule's sprite, not owned; null in a type object
    // ---- Persistent fields ----
    CLocalizedStringProperty m_Name;                   // "Name"
    CLocalizedStringProperty m_SpecialtyName;          // "Specialty Name"
    CLocalizedStringProperty m_Description;            // "Description"
    bool m_IsALevelBreaker = false;                    // "Is A Level Breaker"
    CJString m_ForceFeedbackEffectName;                // "Force Feedback Effect Name" ("PowerUp"), stored only
    CJString m_CheatCode;                              // "Cheat Code"
    unsigned int m_PrimarySequence = 0;                // "Primary Sequence": item of the sequence list
    unsigned int m_ActivationSound = 0;                // "Activation Sound": item of the "Audio" list
    int m_CollectionScore = 100;                       // "Collection Score": points per catching ship
    unsigned int m_KarmaType = eNeutralEffect;         // "Karma Type": item of KarmaTypeList
    float m_DropSpeed = 100.0f;                        // "Drop Speed", pixels per second
    bool m_CallAPowerUpInHUD = true;                   // "Call a Power-up in HUD"
    unsigned int m_Tutorial = 0;                       // "Tutorial": item of the tutorial list, 0 none
    unsigned int m_OccurrenceFrequencyWeighting = 10;  // "Occurrence Frequency Weighting"
    // ---- The capsule ----
    CArrayPOD<CLayeredSprite*> m_CatchingShips;  // not owned; each ship once, in touching order
    unsigned int m_UpdatesSinceCaught = 0;
};

// The registry of power-up types: list "PowerUp", folder "Resources/Power Ups", extension
// "PowerUp"; items sorted by name, item 0 "!None" (no power-up).
class CPowerUpTypeExtension {
public:
    static const char* GetSourceDataFileMask() { return "PowerUp"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CPowerUpTypeArray : public CObjectArrayTemplate<CPowerUpBase, CPowerUpTypeExtension> {
public:
    // The registry, made (and registered as "PowerUp" over "Resources/Power Ups") on first use.
    static CPowerUpTypeArray* Instance();
    // The game object's start-up registration: the old name "No Power-Up" finds "!None" (a
    // missing "!None" is fatal).
    static void RegisterAtStartUp();

    // The local "Name" of type i, or its item name when that is empty.
    CJString GetDisplayString(unsigned int i);
    // Every typed character, before any other handling: advances the cheat codes of the types
    // and activates those it completes (nothing while no ship is in play).
    void CheatCharTyped(unsigned int character);
    // Activates type i for the first ship and marks the game as cheated.
    void ActivateCheat(unsigned int i);
};

// ---- Types read by name ----

// "Nuclear Beam".
class CPowerUpNuclearBeam : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpNuclearBeam, CPowerUpBase)
    CPowerUpNuclearBeam();
    ~CPowerUpNuclearBeam() override;
    // Arms the ship with one more beam (not once the round is complete).
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;
    // Fires the beam's damaging shot from the ship's launch point (nothing without "Shot Type").
    void FireShot(CLayeredSprite* ship);

    unsigned int m_ShipOverlaySequence = 0;       // "Ship Overlay Sequence"
    CPoint m_ShipOverlayPosition;                 // "Ship Overlay Position"
    unsigned int m_LeftNuclearBeamSequence = 0;   // "Left Nuclear Beam Sequence"
    unsigned int m_RightNuclearBeamSequence = 0;  // "Right Nuclear Beam Sequence"
    float m_OverlapDistance = 20.0f;              // "Overlap Distance", pixels
    int m_NuclearBeamYOffset = -281;              // "Nuclear Beam Y Offset", pixels
    float m_BeamSpreadVelocity = 10.0f;           // "Beam Spread Velocity", pixels per second
    float m_SecondsToShowBeam = 0.5f;             // "Seconds To Show Beam"
    float m_SecondsToFadeOut = 0.2f;              // "Seconds To Fade Out"
    float m_ShotDelay = 0.5f;                     // "Shot Delay", seconds
    unsigned int m_LaunchSoundIndex = 0;          // "Launch Sound Index": "Audio" item
    float m_SecondsToFlashBeam = 0.5f;            // "Seconds To Flash Beam"
    CColor m_FlashColor{255, 255, 255, 255};      // "Flash Color"
    CShotAI* m_pShotType = nullptr;               // "Shot Type": owned template, may be null
};

// Gives every ball a chargeable plug-in and the ships a charger: each touch of a ball on a ship
// charges it, the next fire action detonates the player's charged balls.
class CPowerUpDischargeableBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpDischargeableBall, CPowerUpBase)
    CPowerUpDischargeableBall();
    ~CPowerUpDischargeableBall() override;
    // Every ship, then unless the round is complete a clone of the plug-in to every ball (or only
    // the instant ball); a ball carrying another dischargeable kind loses it first.
    void ActivatePowerup(CActivateParams* params) override;
    // The ship holds the type's index (unless the round is complete).
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override;
    using CPowerUpBase::ActivateShipPortionOfPowerup;
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }
    // Charges the ball's dischargeable plug-in, if it has one.
    void Charge(CBallAI* ball);

    CBallPlugInDischargeableBall* m_pBallPlugIn = nullptr;  // "Ball Plug-In": owned, may be null
    unsigned int m_ChargerOverlayForShip = 0;               // "Charger Overlay For Ship": sequence item
    CPoint m_ShipOverlayPosition;                           // "Ship Overlay Position"
    // "Charging Effect Color": the key declares no default; opaque white keeps the arcs visible.
    CColor m_ChargingEffectColor{255, 255, 255, 255};
    unsigned int m_ChargingEffectLines = 4;  // "Charging Effect Lines"
    float m_ChargingEffectLength = 100.0f;   // "Charging Effect Length", pixels
};
