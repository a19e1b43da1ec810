// The brick kinds: the six simple kinds built on the destructible brick (normal, nearly
// indestructible, optional, shredder, on/off detonator, multi-hit with edges), each with its style
// sheet; the headers of every other kind, so that one include names them all; and the start-up
// list of classes that only data files name.
#pragma once

#include "game/bricks/BrickDestructible.h"
#include "runtime/JString.h"
#include "runtime/LocalizedText.h"
#include "runtime/VirtualArray.h"

// ======================================================================================
// Normal
// ======================================================================================

class CBrickStyleSheetNormal : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetNormal, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetNormal();
    ~CBrickStyleSheetNormal() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickNormal : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickNormal, CBrickBasicDestructible)
    CBrickNormal();
    ~CBrickNormal() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

// ======================================================================================
// Nearly indestructible: every ball or shot hit counts; the 25th destroys it
// ======================================================================================

class CBrickStyleSheetNearlyIndestructible : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetNearlyIndestructible, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetNearlyIndestructible();
    ~CBrickStyleSheetNearlyIndestructible() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_IndestructibleSound = 0;  // "Indestructible Sound" (formerly "Damaged Sound")
};

class CBrickNearlyIndestructible : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickNearlyIndestructible, CBrickBasicDestructible)
    CBrickNearlyIndestructible();
    ~CBrickNearlyIndestructible() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // The count starts again with every round.
    void InitializeBrick() override;
    // 2 on the 25th hit, else the indestructible sound and 0.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;

    unsigned int m_HitCount = 0;  // ball and shot hits so far (not saved)
};

// ======================================================================================
// Optional: not needed to win, ignores ships and acid
// ======================================================================================

class CBrickStyleSheetOptional : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetOptional, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetOptional();
    ~CBrickStyleSheetOptional() override;
    CClassInfo* GetBrickClass() const override;
};

class CBrickOptional : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickOptional, CBrickBasicDestructible)
    CBrickOptional();
    ~CBrickOptional() override;
    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    bool IsBonusBrick() override { return true; }
    bool ShouldBeDestroyedIfHitByPlayerShip() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
};

// ======================================================================================
// Shredder: nearly indestructible to balls; destroys bricks forced into it
// ======================================================================================

class CBrickStyleSheetShredder : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetShredder, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetShredder();
    ~CBrickStyleSheetShredder() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_IndestructibleSound = 0;  // "Indestructible Sound" (formerly "Damaged Sound")
};

class CBrickShredder : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickShredder, CBrickBasicDestructible)
    CBrickShredder();
    ~CBrickShredder() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    void InitializeBrick() override;
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // A brick forced into the shredder is destroyed; an unforced touch does nothing.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;

    unsigned int m_HitCount = 0;  // not saved
};

// ======================================================================================
// On/off detonator: hits toggle it; when none is left inactive, all go off
// ======================================================================================

class CBrickStyleSheetOnOff : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetOnOff, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetOnOff();
    ~CBrickStyleSheetOnOff() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_ActivatedSequence = 0;  // "Activated Sequence"
    unsigned int m_ActivatedSound = 0;     // "Activated Sound"
    unsigned int m_DeactivatedSound = 0;   // "Deactivated Sound"
    float m_ExplosionXRadius = 0.0f;       // "Explosion/X Radius", pixels
    float m_ExplosionYRadius = 0.0f;       // "Explosion/Y Radius", pixels
    float m_ExplosionDelay = 0.1f;         // "Explosion/Delay", seconds
    bool m_ActivatedByDefault = false;     // "Activated By Default": stored only
};

class CBrickOnOff : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickOnOff, CBrickBasicDestructible)
    CBrickOnOff();
    ~CBrickOnOff() override;
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // When every detonator of the level starts activated, all go off at once (no player credited).
    void AboutToStartRound() override;
    void InitializeBrick() override;
    // Toggles; always 1.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // The break effects; destroyed by other means it counts as activated; then its own blast.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // Detonators of the playfield's brick list that are neither destroyed nor activated.
    static unsigned int GetNumberOfInactiveDetonators();
    // Sets off every live activated detonator, crediting the given one's hitting player.
    static void DestroyActivatedDetonators(CBrickOnOff* from);
    void TriggerDetonator();
    CBrickStyleSheetOnOff* GetOnOffStyleSheet() const;

    bool m_Activated = false;  // "Activated": its state, also its starting state in a level
    bool m_Triggered = false;  // set off by the cascade
    bool m_Quiet = false;      // quiet flag of the destruction that set it off
};

// ======================================================================================
// Multi-hit brick with indestructible edges
// ======================================================================================

// Edge types: 0 "Normal Edge", 1 "Nearly Indestructible Edge".
extern const CCodeStringTable EdgeHitTypeCodeStringTable[];
extern CCodeTableList EdgeHitTypeArray;

class CBrickStyleSheetNHitSide : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetNHitSide, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetNHitSide();
    ~CBrickStyleSheetNHitSide() override;
    CClassInfo* GetBrickClass() const override;

    enum CEdgeType { eNormalEdge = 0, eNearlyIndestructibleEdge = 1 };

    unsigned int* m_HitSequenceIndexes = nullptr;  // "Hit Image": the look after each damaging hit
    unsigned int m_NumHitSequenceIndexes = 0;
    unsigned int m_HitSequenceIndexesCapacity = 0;
    unsigned int* m_HitSequenceVariationAIndexes = nullptr;  // "Hit Image Variation A"
    unsigned int m_NumHitSequenceVariationAIndexes = 0;
    unsigned int m_HitSequenceVariationAIndexesCapacity = 0;
    unsigned int* m_HitSequenceVariationBIndexes = nullptr;  // "Hit Image Variation B"
    unsigned int m_NumHitSequenceVariationBIndexes = 0;
    unsigned int m_HitSequenceVariationBIndexesCapacity = 0;
    unsigned int m_TopEdge = eNormalEdge;               // "Top"
    unsigned int m_BottomEdge = eNormalEdge;            // "Bottom"
    unsigned int m_IndestructibleSound = 0;             // "Indestructible Sound"
    unsigned int m_SmallBallDidPartialDamageSound = 0;  // "Small Ball Did Partial Damage Sound"
    unsigned int m_DamagedSound = 0;                    // "Damaged Sound"
};

class CBrickNHitSide : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickNHitSide, CBrickBasicDestructible)
    CBrickNHitSide();
    ~CBrickNHitSide() override;
    // "<n + 1> Hit" and "Indestructible Top & Bottom" as they apply; empty for a plain one.
    CJString GetFriendlyName() override;
    bool NeedToDestroyToWin() override { return true; }
    // A shot must come from at least 30 pixels beyond the destructible side.
    bool CanBeDestroyedByShootingFrom(const CFPoint& from) override;
    CClassInfo* GetClassInfoForStyleSheet() const override;
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    CBrickStyleSheetNHitSide* GetNHitStyleSheet() const;

    unsigned int m_HitCount = 0;                // "Debug/Hit Count": damaging hits so far
    float m_PartialHitAccumulation = 0.0f;      // "Debug/Partial Hit Accumulation"
    unsigned int m_IndestructibleHitCount = 0;  // "Debug/Indestructible Hit Count"
};

extern CTranslatedJString BrickFriendlyNameXHit;            // "%d[HitCount] Hit"
extern CTranslatedJString BrickFriendlyIndestructibleEdge;  // "Indestructible %s[EdgeName]"
extern CTranslatedJString TopString;                        // "Top"
extern CTranslatedJString BottomString;                     // "Bottom"

#include "game/bricks/BrickBalls.h"
#include "game/bricks/BrickMagnetic.h"
#include "game/bricks/BrickAreaKinds.h"
#include "game/bricks/BrickPowerUps.h"
#include "game/bricks/BrickRail.h"
#include "game/bricks/BrickCoin.h"
#include "game/bricks/BrickSlayer.h"
#include "game/bricks/BrickSpaceship.h"
#include "game/bricks/Starfish.h"
#include "game/bricks/BrickSwitch.h"
#include "game/bricks/BrickFactory.h"
#include "game/bricks/BrickSplitter.h"
#include "game/bricks/BrickTeleporter.h"
#include "game/bricks/BrickSpeedChange.h"
#include "game/bricks/BrickLottery.h"

// Called once by the game's set-up: makes sure the class records of the classes that only data
// files name exist and are registered.
void ForceLooseBindingToLink();
