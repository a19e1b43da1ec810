// The create-bricks plug-in: copies of a template brick made at its brick's position, a number
// of them after a first delay and then at an interval, turned by a facing object, scaled by a
// scale object, named with a suffix and given the creator's local variables; and the expression
// that reports how many it has made.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "game/core/Expression.h"
#include "game/core/Expressions.h"
#include "runtime/Rect.h"

class CBrickPlugInCreateBricks;

// Which way a created brick faces: radians, 0 right, clockwise on screen.
class CFaceAngle : public CObject {
    DECLARE_PERSISTENT_CLASS(CFaceAngle, CObject)
    CFaceAngle();
    ~CFaceAngle() override;

    virtual float GetAngle(CBrickPlugInCreateBricks* plugIn) = 0;
    // An arrow from the brick along the angle, 30 pixels long.
    virtual void EditorDraw(CBrickPlugInCreateBricks* plugIn, CBrickPlugIn::CEditorDrawParams* params);
};

class CFaceAngleAbsoluteAngle : public CFaceAngle {
    DECLARE_PERSISTENT_CLASS(CFaceAngleAbsoluteAngle, CFaceAngle)
    CFaceAngleAbsoluteAngle();
    ~CFaceAngleAbsoluteAngle() override;
    float GetAngle(CBrickPlugInCreateBricks* plugIn) override;

    float m_Angle = 0.0f;  // "Angle", radians
};

class CFaceAngleTowardsTarget : public CFaceAngle {
    DECLARE_PERSISTENT_CLASS(CFaceAngleTowardsTarget, CFaceAngle)
    CFaceAngleTowardsTarget();
    ~CFaceAngleTowardsTarget() override;
    // Toward the target in [0, 2 pi); 0 when it is not found.
    float GetAngle(CBrickPlugInCreateBricks* plugIn) override;

    CScriptReferenceToTarget m_Target;  // "Target"
};

class CFaceAngleTowardsPosition : public CFaceAngle {
    DECLARE_PERSISTENT_CLASS(CFaceAngleTowardsPosition, CFaceAngle)
    CFaceAngleTowardsPosition();
    ~CFaceAngleTowardsPosition() override;
    float GetAngle(CBrickPlugInCreateBricks* plugIn) override;
    // The arrow, then a small circle at the position.
    void EditorDraw(CBrickPlugInCreateBricks* plugIn, CBrickPlugIn::CEditorDrawParams* params) override;

    CFPoint m_Position{350.0f, 300.0f};  // "Position", screen coordinates
};

// Keeps the template's rotation: never asked for an angle.
class CFaceAngleCurrentAngle : public CFaceAngle {
    DECLARE_PERSISTENT_CLASS(CFaceAngleCurrentAngle, CFaceAngle)
    CFaceAngleCurrentAngle();
    ~CFaceAngleCurrentAngle() override;
    float GetAngle(CBrickPlugInCreateBricks*) override { return 0.0f; }
    void EditorDraw(CBrickPlugInCreateBricks*, CBrickPlugIn::CEditorDrawParams*) override {}
};

// The factor a created brick's scale is multiplied by.
class CCreateBricksScale : public CObject {
    DECLARE_PERSISTENT_CLASS(CCreateBricksScale, CObject)
    CCreateBricksScale();
    ~CCreateBricksScale() override;

    virtual float GetScale(CBrickPlugInCreateBricks* plugIn) = 0;
    virtual void EditorDraw(CBrickPlugInCreateBricks*, CBrickPlugIn::CEditorDrawParams*) {}
};

// Keeps the template's scale: never asked for a factor.
class CCurrentScale : public CCreateBricksScale {
    DECLARE_PERSISTENT_CLASS(CCurrentScale, CCreateBricksScale)
    CCurrentScale();
    ~CCurrentScale() override;
    float GetScale(CBrickPlugInCreateBricks*) override { return 1.0f; }
};

// From "First Scale" toward "Last Scale" as the bricks are made: the k-th of n gets the blend at
// k / n, so the last gets "Last Scale" and the first not quite "First Scale".
class CEscalatingScale : public CCreateBricksScale {
    DECLARE_PERSISTENT_CLASS(CEscalatingScale, CCreateBricksScale)
    CEscalatingScale();
    ~CEscalatingScale() override;
    float GetScale(CBrickPlugInCreateBricks* plugIn) override;

    float m_FirstScale = 0.5f;  // "First Scale", a fraction
    float m_LastScale = 1.0f;   // "Last Scale"
};

class CBrickPlugInCreateBricks : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInCreateBricks, CBrickPlugIn)
    enum CZOrder { eCreateInBack = 0, eCreateInFront = 1 };
    // The most bricks one plug-in makes, however its count was stored (the binary form does not
    // clamp to the range).
    static constexpr unsigned int kMaxBricksToCreate = 999;

    CBrickPlugInCreateBricks();
    ~CBrickPlugInCreateBricks() override;

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void EditorDraw(CEditorDrawParams* params) override;

    // The setter of "Create Brick Style": stores it and brings the template in step.
    void SetStyleSheetToCreate(unsigned int style);
    // The template becomes a brick of the style's class switched to the style (the old one kept
    // when it already is of that class, else its placement and script carried over).
    void UpdateBrickToCreateFromStyleSheet();
    // One copy of the template, placed, turned, scaled, named and put in the brick list.
    // Nothing without a template, with style 0, or while the brick list is full.
    void CreateOneNow();
    // "Number Of Bricks To Create", at most kMaxBricksToCreate.
    unsigned int GetNumberToCreate() const;

    unsigned int m_NumberOfBricksToCreate = 1;          // "Number Of Bricks To Create"
    float m_DelayBeforeFirstCreation = 0.0f;            // "Delay Before First Creation", seconds
    float m_DelayBetweenEachCreation = 1.0f;            // "Delay Between Each Creation", seconds
    unsigned int m_CreateBrickStyle = 0;                // "Create Brick Style": item of the style-sheet list
    CBrickBase* m_pCreateBrickDetails = nullptr;        // "Create Brick Details": the template, owned
    unsigned int m_ZOrder = eCreateInBack;              // "Z Order"
    CFaceAngle* m_pDirection = nullptr;                 // "Direction", owned
    CCreateBricksScale* m_pScale = nullptr;             // "Scale", owned
    CExpression* m_pNameSuffix = nullptr;               // "Name Suffix"
    bool m_CopyLocalVariablesOntoCreatedBrick = false;  // "Copy Local Variabled Onto Created Brick"

    float m_TimeUntilNext = 0.0f;  // seconds
    unsigned int m_Created = 0;    // bricks created so far, the count reported to scripts
};

// The number of bricks the create-bricks plug-in of the evaluation has made: the one in the call
// chain, else the first top-level one of the context's brick; 0 without one.
class CExpressionBricksCreated : public CExpression {
    DECLARE_PERSISTENT_CLASS(CExpressionBricksCreated, CExpression)
    CExpressionBricksCreated();
    ~CExpressionBricksCreated() override;
    void Evaluate(CScriptingContext& context, CVariant* result) override;
};
