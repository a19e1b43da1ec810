// The poisonous spaceship: an enemy the game sends across a round on a timer. It flies in from one
// side, turns at the far wall and leaves; every brick it passes over is poisoned until the ship is
// destroyed. The bombing variant carries a reloading bomb and drops capsules at an interval.
#pragma once

#include <cstdint>

#include "game/bricks/BrickDestructible.h"
#include "image/PixelTypes.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBrickPlugIn;
class CFrameInterface;
class CSound;

class CBrickPoisonousSpaceship;

class CBrickStyleSheetPoisonousSpaceship : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetPoisonousSpaceship, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetPoisonousSpaceship();
    ~CBrickStyleSheetPoisonousSpaceship() override;
    CClassInfo* GetBrickClass() const override;

    // The style sheet named "Poisonous Spaceship", or null.
    static CBrickStyleSheetPoisonousSpaceship* Instance();
    // The playfield's round start and step (each does nothing without the style sheet).
    static void ResetTimer();
    static void Update();
    // Spawns through ForceSpaceshipSpawn when a level allowing the ship is loaded and the
    // template is set.
    void SpawnNewPoisonousSpaceship();
    // One ship now, without the level's gate or the per-round limit; nothing without a template.
    void ForceSpaceshipSpawn();
    void ResetOwnTimer();
    void UpdateOwnTimer();

    float m_HorizontalMovementSpeed = 1.0f;  // "Behavior/Horizontal Movement Speed", pixels per step
    bool m_ShowPoisonBricksRect = false;     // "Behavior/Show Posion Bricks Rect"
    CFPoint m_PoisonBricksOffset;            // "Behavior/Poison Bricks Offset"
    unsigned int m_PoisonBricksRectWidth = 20;
    unsigned int m_PoisonBricksRectHeight = 20;
    unsigned int m_RemovePoisonsSound = 0;           // "Effects/Remove Poisons Sound": item of "Audio"
    unsigned int m_RemovePoisonParticleGen = 0;      // "Effects/Remove Poison Particle Gen"
    unsigned int m_EnterSoundIndex = 0;              // "Effects/Enter Sound Index"
    unsigned int m_ExitSoundIndex = 0;               // "Effects/Exit Sound Index"
    unsigned int m_OnScreenSoundIndex = 0;           // "Effects/On Screen Sound Index": item of SoundList
    CColor m_TouchBrickLineColor{0, 255, 255, 255};  // "Effects/Touch Brick Line Color"
    unsigned int m_LinesPerArm = 1;
    unsigned int m_ParticleGenerator = 0;  // "Effects/Particle Generator"
    float m_ParticleGeneratorRadius = 20.0f;
    CFPoint m_LeftArmOffset{-23.0f, 20.0f};
    CFPoint m_RightArmOffset{23.0f, 20.0f};
    unsigned int m_MaxDistanceForLines = 50;
    unsigned int m_MaxSpaceshipsToSpawnPerLevel = 3;  // "Spawn/Max Spaceships To Spawn Per Level"
    float m_MinSecondsToSpawn = 30.0f;
    float m_MaxSecondsToSpawn = 90.0f;
    float m_MinYSpawnPosition = 10.0f;
    float m_MaxYSpawnPosition = 450.0f;
    CBrickPoisonousSpaceship* m_pPoisonousSpaceshipToSpawn = nullptr;  // owned template
    float m_PercentToSpawnBombingShip = 10.0f;
    CBrickPoisonousSpaceship* m_pBombingSpaceshipToSpawn = nullptr;  // owned template

    float m_SpawnTimer = 0.0f;  // seconds until the next spawn attempt
};

class CBrickPoisonousSpaceship : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickPoisonousSpaceship, CBrickBasicDestructible)
    CBrickPoisonousSpaceship();
    ~CBrickPoisonousSpaceship() override;

    // ---- CSpriteAI ----
    void Draw(CSpriteAIDrawParams* params) override;
    // Bricks and the ship pass through each other; balls and shots collide with it.
    bool GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs) override;

    // ---- CBrickBase, in slot order ----
    CJString GetFriendlyName() override;
    bool CanBeChangedToDifferentTypeByChangerBricks() override { return false; }
    bool NeedToDestroyToWin() override { return false; }
    bool IsStingerTarget() override { return true; }
    bool HoldsOffFastForward() override { return true; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
    void InitializeBrick() override;
    // Drop timer, turn and exit, flight, animation, poisoning, jets.
    void UpdateBrick() override;
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    bool CollidesWithBricks() override { return true; }
    void HitAnotherBrick(CBrickBase*, CFPoint*, bool) override {}
    bool HitWall(bool) override { return false; }
    // Cures the bricks this ship poisoned, then the destructible brick's destruction.
    unsigned int DoDestroy(CDestroyParams* params) override;

    // Clones the template plug-in onto the brick unless it is excluded (see the source).
    void PoisonBrick(CBrickBase* brick);
    // Lightning from both arms to the brick while the brick is nearer than "Effects/Max Distance
    // For Lines".
    void DrawInfectingLinesFromBrick(CFrameInterface* frame, CBrickBase* brick);
    // The ship in play that added the poison; null once that ship has left or been destroyed, and
    // for a plug-in no ship added.
    static CBrickPoisonousSpaceship* FindShipThatAdded(CBrickPlugIn* poison);
    void StopLoopedSound();

    CBrickStyleSheetPoisonousSpaceship* GetSpaceshipStyleSheet() const;
    // The poison rectangle at the ship's position.
    CRect GetPoisonRect() const;

    // ---- Persistent fields ----
    CBrickPlugIn* m_pBrickPlugInToClone = nullptr;  // "Brick Plug In To Clone": owned
    unsigned int m_PowerUpToDrop = 0;               // "Power Up To Drop": item of the power-up types
    float m_SecondsToDropPowerUp = 2.0f;
    unsigned int m_BombSequence = 0;  // "Bomb Sequence"
    CPoint m_BombPosition;            // "Bomb Position"
    int m_BombReloadYOffset = 0;      // "Bomb Reload Y Offset"
    float m_SecondsToReload = 0.0f;
    // ---- Run-time fields ----
    // Every poison this ship adds carries the ship's serial: the cure matches serials, never
    // addresses, so a poison that died with its brick or another ship's poison is never touched.
    unsigned int m_Serial = 0;
    unsigned int m_PoisonsAdded = 0;
    bool m_Entered = false;
    bool m_FromRight = false;
    float m_DropTimer = 0.0f;
    bool m_Dying = false;
    CSound* m_pOnScreenSound = nullptr;
    unsigned int m_OnScreenSoundIndex = 0;  // the item locked for m_pOnScreenSound

private:
    bool IsBombing() const;
    void Leave();
    void DropPowerUp();
};
