// Power-up types as the game core, the bricks and the ship style sheets use them: the type (and
// the behaviour of its falling capsule), the registry "PowerUp", and the types read by name.
//
// Stand-in until power-ups are built: CPowerUpBase carries its fields with the declared defaults
// but declares no properties, its capsule neither falls nor acts (Initialize attaches it, the hit
// and activation operations do nothing), and the registry is never built, so it is empty: lookups
// by index answer null and Find answers NotFound (GetObject(name) and FindNoFail are the list's
// fatal lookups: not to be used before the shipped types exist). The kinds read by name exist as
// abstract classes only (no object of them can be made); the laser sight is never visible.
#pragma once

#include "game/core/SpriteAI.h"
#include "image/PixelTypes.h"
#include "object/ObjectFileArray.h"
#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBallAI;
class CFrameInterface;
class CLayeredSprite;

class CPowerUpBase : public CSpriteAI {
    DECLARE_PERSISTENT_CLASS(CPowerUpBase, CSpriteAI)
    CPowerUpBase();
    ~CPowerUpBase() override;

    enum CKarmaType { eNeutralEffect = 0, eGoodEffect = 1, eBadEffect = 2 };

    // Who an activation reaches and how.
    class CActivateParams {
    public:
        explicit CActivateParams(CLayeredSprite* ship);
        CArrayPOD<CLayeredSprite*> m_Ships;  // the activating ships
        CBallAI* m_pBall = nullptr;          // the target ball, or none
        bool m_AllPlayerShips = false;       // act on every player ship
        bool m_Silent = false;               // no sound, board text, collection score or floating text
        bool m_Flags[4] = {false, false, false, false};
    };

    // Where the editor draws a type's picture.
    struct CEditorDrawParams {
        int m_X = 0;
        int m_Y = 0;
        CFrameInterface* m_pFrame = nullptr;
        bool m_Animate = false;
    };

    // ---- CSpriteAI ----
    void Update(CSprite* sprite, unsigned int flags) override;
    void CheckSync2() override;

    // ---- The type and its capsule ----
    // Attaches the capsule behaviour to its sprite and starts the fall.
    virtual void Initialize(CLayeredSprite* sprite);
    virtual void HitPaddle(CLayeredSprite* ship);
    virtual void HitBall(CBallAI* ball);
    // Applies the type.
    virtual void ActivatePowerup(CActivateParams* params);
    // Whether the type can be applied directly to one ball.
    virtual bool CanBeUsedAsInstantBallPopwerUp();
    // The name shown for the type in a ship's specialty list.
    virtual CJString GetSpecialtyName();
    // The last frame of the capsule sequence (or the ambient frame when animate) at (x, y).
    virtual void EditorDraw(CEditorDrawParams* params);

    unsigned int GetKarmaType() const { return m_KarmaType; }

    unsigned int m_OccurrenceFrequencyWeighting = 10;  // "Occurrence Frequency Weighting"
    unsigned int m_KarmaType = eNeutralEffect;         // "Karma Type"
    bool m_IsALevelBreaker = false;                    // "Is A Level Breaker"
    unsigned int m_PrimarySequence = 0;                // "Primary Sequence": item of the sequence list
    unsigned int m_TypeIndex = 0;                      // the capsule's type index in the registry
};

// The registry of power-up types: list "PowerUp", folder "Resources/Power Ups", extension
// "PowerUp"; item 0 is "!None" (no power-up).
class CPowerUpTypeExtension {
public:
    static const char* GetSourceDataFileMask() { return "PowerUp"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CPowerUpTypeArray : public CObjectArrayTemplate<CPowerUpBase, CPowerUpTypeExtension> {
public:
    static CPowerUpTypeArray* Instance();
};

// ---- Types read by name ----

// "Nuclear Beam".
class CPowerUpNuclearBeam : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpNuclearBeam, CPowerUpBase)
    CPowerUpNuclearBeam();
    ~CPowerUpNuclearBeam() override;
    // Fires the beam's damaging shot from the ship.
    void FireShot(CLayeredSprite* ship);

    float m_SecondsToFlashBeam = 0.5f;        // "Seconds To Flash Beam"
    CColor m_FlashColor{255, 255, 255, 255};  // "Flash Color"
};

class CPowerUpDischargeableBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpDischargeableBall, CPowerUpBase)
    CPowerUpDischargeableBall();
    ~CPowerUpDischargeableBall() override;
    void Charge(CBallAI* ball);
};

class CPowerUpLaserSight : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CPowerUpLaserSight, CPowerUpBase)
    CPowerUpLaserSight();
    ~CPowerUpLaserSight() override;
    // The end-of-step work of the laser sight (the playfield calls it every step).
    static void DoEndOfUpdateProcessing();
    static bool SightIsVisible();
};

// Spawns a floating text that rises from the point and fades.
class CPrintPowerUpTextAI {
public:
    static void SpawnPowerUpText(const CFPoint& point, const CJString& text);
};
