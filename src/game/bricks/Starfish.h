// Starfish: a brick plug-in that carries a starfish on its brick, which jumps onto the nearest
// ball when the brick is destroyed (as a ball plug-in, core/BallPlugIns.h); and the starfish
// goal, indestructible until a ball brings it a starfish of its flavour.
#pragma once

#include "game/bricks/BrickDestructible.h"
#include "game/core/BrickPlugIns.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CFrameSelector;

// "Type" of the brick plug-in.
enum CStarfishType : unsigned int { eActualStarfish = 0, eNoStarfishJustAnEffect = 1, eAutomaticStarfish = 2 };
extern CCodeTableList StarfishTypeList;

class CBrickPlugInStarFish : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInStarFish, CBrickPlugIn)
    CBrickPlugInStarFish();
    ~CBrickPlugInStarFish() override;

    // An old "Image" key becomes the animation's image (and "Automatic" an actual starfish).
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;
    // "BrickDestroyed": the starfish jumps to the nearest ball (see the source).
    void HandleMessage(CMessage* message) override;
    void Update(CUpdateParams* params) override;
    void Draw(CDrawParams* params) override;

    // Whether the starfish goes to a ball when the brick is destroyed, and its flavour.
    bool GivesStarfish();
    bool IsSpaceStarfish();

    unsigned int m_Type = eAutomaticStarfish;  // "Type": item of StarfishTypeList
    CPoint m_PositionOffset;                   // "Position Offset"
    CFrameSelector* m_pAnimation = nullptr;    // "Animation": owned
    bool m_MatchBricksSizeAndRotation = true;  // "Match Bricks Size And Rotation"
    bool m_Delivered = false;                  // the starfish has left this brick
};

// Installs the "Animation" default (a brick-synchronised "Starfish1"); the game's data loading
// calls it once the sequence list is built.
void FixStarfishDefault();

class CBrickStyleSheetStarfishGoal : public CBrickStyleSheetBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetStarfishGoal, CBrickStyleSheetBasicDestructible)
    CBrickStyleSheetStarfishGoal();
    ~CBrickStyleSheetStarfishGoal() override;
    CClassInfo* GetBrickClass() const override;

    unsigned int m_IndestructibleSound = 0;              // "Indestructible Sound": item of "Audio"
    unsigned int m_CompletedSound = 0;                   // "Completed Sound"
    unsigned int m_UnlockOverlaySequence = 0;            // "Unlock Overlay Sequence"; 0 completes at once
    unsigned int m_AdditionalUnlockOverlaySequence = 0;  // looped during the unlock
    unsigned int m_UnlockSoundIndex = 0;                 // "Unlock Sound Index"
    bool m_IsSpaceGoal = false;                          // "Is Space Goal"
};

class CBrickStarfishGoal : public CBrickBasicDestructible {
    DECLARE_PERSISTENT_CLASS(CBrickStarfishGoal, CBrickBasicDestructible)
    CBrickStarfishGoal();
    ~CBrickStarfishGoal() override;

    // ---- CBrickBase, in slot order ----
    void AboutToInfect(CInfectParams* params) override;  // refused
    CJString GetFriendlyName() override;
    // Only a ball bringing a starfish of the goal's flavour gets through (not during the unlock).
    bool IsAnIndestructibleObstacle(CHitterOfBricks* hitter) override;
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool NeedToDestroyToWin() override { return true; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    void InitializeBrick() override;
    // The unlock overlay, then the destructible animation.
    void UpdateBrick() override;
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    // Refused until the goal is complete.
    unsigned int DoDestroy(CDestroyParams* params) override;

    CBrickStyleSheetStarfishGoal* GetGoalStyleSheet() const;

    // Hits without a delivery from which each hit answers 2 (the goal still refuses to go).
    static constexpr unsigned int kHitsBeforeDestroyAnswer = 24;

    unsigned int m_HitCounter = 0;
    bool m_Unlocking = false;
    bool m_Complete = false;
    unsigned int m_UnlockLayer = 0;      // layer indexes of the overlays while unlocking
    unsigned int m_AdditionalLayer = 0;  // 0: none

private:
    bool IsUnlockingWithOverlay() const;
};
