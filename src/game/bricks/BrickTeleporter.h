// Teleporters: indestructible pads that balls pass through; an entrance moves whatever touches
// it to a random exit of its group, keeping its offset (or, with a forced launch angle, onto the
// exit's centre at that angle), and the exit plays its activation animation.
#pragma once

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "runtime/VirtualArray.h"

class CSprite;

// The teleporter types, stored by name: 0 "Entrance", 1 "Exit".
extern const CCodeStringTable TeleporterTypeTable[];
extern CCodeTableList TeleporterTypeArray;

class CBrickStyleSheetTeleporter : public CBrickStyleSheet {
    DECLARE_PERSISTENT_CLASS(CBrickStyleSheetTeleporter, CBrickStyleSheet)
    enum CType { eEntrance = 0, eExit = 1 };

    CBrickStyleSheetTeleporter();
    ~CBrickStyleSheetTeleporter() override;
    CClassInfo* GetBrickClass() const override;
    unsigned int GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

    unsigned int m_Type = eEntrance;         // "Type": item of TeleporterTypeArray
    CJString m_TeleporterGroupName;          // "Teleporter Group Name", compared without case
    unsigned int m_PrimarySequence = 0;      // "Primary Sequence"
    unsigned int m_ActivatedSequence = 0;    // "Activated Sequence"
    unsigned int m_TeleportSound = 0;        // "Teleport Sound": item of the "Audio" list
    unsigned int m_TeleportParticleGen = 0;  // "Teleport Particle Gen": kept, never spawned
};

class CBrickTeleporter : public CBrickBase {
    DECLARE_PERSISTENT_CLASS(CBrickTeleporter, CBrickBase)
    // "Force Launch Angle" when no angle is forced.
    static constexpr float kNoForcedAngle = -1.0f;

    CBrickTeleporter();
    ~CBrickTeleporter() override;

    // The sprite of a random exit of this teleporter's group (gameplay generator), or null.
    CSprite* FindMatchingExit() const;
    // A random exit teleporter of the running level of any group (gameplay generator), or null.
    static CBrickTeleporter* FindAnyExit();
    // Starts the activation sequence from its first frame (again, when it is playing).
    void Activate();

    // Refused.
    void AboutToInfect(CInfectParams* params) override;
    // The forced launch angle as a green arrow, then the base drawing.
    void EditorDraw(CBrickBaseEditorDrawParams* params) override;
    CJString GetFriendlyName() override;
    bool HitterShouldPass(const CHitterOfBricks*) override { return true; }
    bool NeedToDestroyToWin() override { return false; }
    bool CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo* GetClassInfoForStyleSheet() const override;
    bool LooksLikeABrick() override { return false; }
    // One layer of the primary sequence at a random frame.
    void InitializeBrick() override;
    // The activation sequence once, else the primary sequence looped.
    void UpdateBrick() override;
    // An entrance sends the hitter to an exit of its group; never damage.
    unsigned int WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact) override;
    bool CollidesWithBricks() override { return false; }
    unsigned int DoDestroy(CDestroyParams*) override { return eRefused; }

    CBrickStyleSheetTeleporter* GetTeleporterStyleSheet() const;

    float m_ForceLaunchAngle = kNoForcedAngle;  // "Force Launch Angle", degrees
    bool m_Activated = false;                   // the activation sequence is playing
};
