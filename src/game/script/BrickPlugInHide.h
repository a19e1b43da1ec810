// Plug-ins that make their brick disappear and come back: hidden for a fixed time, faded out
// and hidden, shown and faded in. A hidden brick's sprite is neither drawn nor collided with.
#pragma once

#include "game/core/BrickPlugIns.h"

// Hidden from the restart until "Time To Remain Hidden" has passed, then shown and done.
class CBrickPlugInHideAndRevealAfterDelay : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInHideAndRevealAfterDelay, CBrickPlugIn)
    CBrickPlugInHideAndRevealAfterDelay();
    ~CBrickPlugInHideAndRevealAfterDelay() override;

    void RestartFromBegining(CRestartParams* params) override;
    void Update(CUpdateParams* params) override;

    float m_TimeToRemainHidden = 1.0f;  // "Time To Remain Hidden", seconds
    float m_Remaining = 0.0f;
};

// Fades the brick out over "Fade out time" (read at the restart), then hides it at full opacity.
class CBrickPlugInHide : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInHide, CBrickPlugIn)
    CBrickPlugInHide();
    ~CBrickPlugInHide() override;

    void RestartFromBegining(CRestartParams* params) override;
    void Update(CUpdateParams* params) override;

    CExpression* m_pFadeOutTime = nullptr;  // "Fade out time", seconds
    float m_Total = 0.0f;
    float m_Remaining = 0.0f;
};

// Shows the brick at once and fades it in over "Fade in time" (read at the restart).
class CBrickPlugInReveal : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInReveal, CBrickPlugIn)
    CBrickPlugInReveal();
    ~CBrickPlugInReveal() override;

    void RestartFromBegining(CRestartParams* params) override;
    void Update(CUpdateParams* params) override;

    CExpression* m_pFadeInTime = nullptr;  // "Fade in time", seconds
    float m_Total = 0.0f;
    float m_Remaining = 0.0f;
};
