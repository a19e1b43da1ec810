// Plug-ins that do one concrete thing for their brick: show a value on it, show debugging lines
// with the values of expressions, drop power-up capsules, destroy the bricks around it and
// spawn a floating text.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "game/core/Expressions.h"
#include "runtime/Rect.h"

class CPrintPlugIn;

// Prints the value of "Value" on the brick at every draw; never done.
class CBrickPlugInDisplayValue : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInDisplayValue, CBrickPlugIn)
    CBrickPlugInDisplayValue();
    ~CBrickPlugInDisplayValue() override;

    void Draw(CDrawParams* params) override;

    CExpression* m_pValue = nullptr;     // "Value"
    CPrintPlugIn* m_pDisplay = nullptr;  // "Display": owned
};

// Lines of "description=value" under the brick, only in test play from the editor with markers.
class CBrickPlugInExpressionTester : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInExpressionTester, CBrickPlugIn)
    CBrickPlugInExpressionTester();
    ~CBrickPlugInExpressionTester() override;

    void Draw(CDrawParams* params) override;

    CExpression** m_Expressions = nullptr;  // "Expressions": owned; entries may be null
    unsigned int m_NumExpressions = 0;
    unsigned int m_ExpressionsCapacity = 0;
    bool m_ShowExpression = true;  // "Show Expression"
};

// Drops "Number Of Power-ups To Drop" capsules from the brick, the first after "Delay Before
// First Drop" seconds and the rest "Delay Between Each Drop" apart; done in the update after the
// last drop.
class CBrickPlugInDropPowerup : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInDropPowerup, CBrickPlugIn)
    CBrickPlugInDropPowerup();
    ~CBrickPlugInDropPowerup() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    // One capsule now: a forced type chosen by NetRand, else one the level's weights draw.
    void CreateOneNow();

    unsigned int m_NumberOfPowerupsToDrop = 1;   // "Number Of Power-ups To Drop"
    float m_DelayBeforeFirstDrop = 0.0f;         // "Delay Before First Drop", seconds
    float m_DelayBetweenEachDrop = 1.0f;         // "Delay Between Each Drop", seconds
    unsigned int* m_PowerUpWhiteList = nullptr;  // "Forced Power-Ups": items of the power-up list
    unsigned int m_NumPowerUpWhiteList = 0;
    unsigned int m_PowerUpWhiteListCapacity = 0;
    bool m_DisallowedLevelBreakers = false;      // "Disallowed Level Breakers"
    unsigned int* m_PowerUpBlackList = nullptr;  // "Disallowed Power-Ups"
    unsigned int m_NumPowerUpBlackList = 0;
    unsigned int m_PowerUpBlackListCapacity = 0;
    float m_TimeToNextDrop = 0.0f;
    unsigned int m_DropsDone = 0;
};

// Destroys (or, with a delay, fuses) every live brick within "Range" of its brick, its own
// included; done in the same update.
class CBrickPlugInDestroyBricksNearPoint : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInDestroyBricksNearPoint, CBrickPlugIn)
    CBrickPlugInDestroyBricksNearPoint();
    ~CBrickPlugInDestroyBricksNearPoint() override;

    void Update(CUpdateParams* params) override;
    // The range as a circle: light red while the brick is selected, else black.
    void EditorDraw(CEditorDrawParams* params) override;

    float m_Range = 45.0f;            // "Range", pixels
    float m_Delay = 0.0f;             // "Delay", seconds
    bool m_SupressExplosion = false;  // "Supress Explosion"
};

// Spawns the floating text of "Message" at the brick plus "Posiiton Offset"; done at once.
class CBrickPlugInSpawnFloatingText : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInSpawnFloatingText, CBrickPlugIn)
    CBrickPlugInSpawnFloatingText();
    ~CBrickPlugInSpawnFloatingText() override;

    void Update(CUpdateParams* params) override;

    CExpression* m_pMessage = nullptr;  // "Message"
    CFPoint m_PositionOffset;           // "Posiiton Offset"
};
