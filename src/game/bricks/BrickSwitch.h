// The two indestructible bricks that exist for level scripts: the switch, which balls bounce off
// and which shows and sounds its switching whenever its script reports "Triggered", and the
// position marker, an invisible named point that takes no part in play.
#pragma once

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"

class CBrickStyleSheetSwitch : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetSwitch, CBrickStyleSheet)
    CBrickStyleSheetSwitch();
    ~CBrickStyleSheetSwitch() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_IdleSequence; }

    unsigned int m_IdleSequence = 0;         // "Idle Sequence": item of the sequence list
    unsigned int m_SwitchingSequence = 0;    // "Switching Sequence"
    unsigned int m_SwitchingSound = 0;       // "Switching Sound": item of the "Audio" list
    unsigned int m_IndestructibleSound = 0;  // "Indestructible Sound"
};

class CBrickSwitch : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickSwitch, CBrickBase)
    CBrickSwitch();
    ~CBrickSwitch() override;

    // Refused.
    void AboutToInfect(CInfectParams* params) override;
    // "Triggered" while idle starts the switching sound and sequence; everything else (and
    // "Triggered" while switching) goes to the brick base.
    void HandleMessage(CMessage* message) override;
    CJString GetFriendlyName() override;
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return true; }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return false; }
    bool NeedToDestroyToWin() override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // One layer with the idle sequence at a random frame.
    void InitializeBrick() override;
    // Plays the switching sequence once, then idles looped.
    void UpdateBrick() override;
    // A hit its script did not answer with "Triggered" plays the indestructible sound; never damage.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    bool CollidesWithBricks() override { return true; }
    // A brick forced into the switch is destroyed; the switch stays.
    void WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced) override;
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }

    CBrickStyleSheetSwitch* GetSwitchStyleSheet() const;

    bool m_Switching = false;         // the switching sequence is playing
    bool m_TriggeredThisHit = false;  // set by "Triggered", cleared by the next hit
};

class CBrickStyleSheetPositionMarker : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetPositionMarker, CBrickStyleSheet)
    CBrickStyleSheetPositionMarker();
    ~CBrickStyleSheetPositionMarker() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    unsigned int m_PrimarySequence = 0;  // "Primary Sequence": item of the sequence list
};

class CBrickPositionMarker : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickPositionMarker, CBrickBase)
    CBrickPositionMarker();
    ~CBrickPositionMarker() override;
    // Refused.
    void AboutToInfect(CInfectParams* params) override;
    CJString GetFriendlyName() override;
    CJString GetPrefixForAutoScriptingName() override { return CJString("Marker"); }
    bool ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeSeen() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    // No layer in play; one (the primary sequence at a random frame) in the level editor or
    // while the playfield shows editor-only bricks.
    void InitializeBrick() override;
    bool CollidesWithBricks() override { return false; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }
};
