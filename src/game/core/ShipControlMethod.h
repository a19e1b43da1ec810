// CShipControlMethod: a described way of steering the ship that turns an input into ship control
// parameters. Only data names it: the ship reads its input itself, so nothing makes or calls one.
#pragma once

#include "object/Object.h"
#include "runtime/JString.h"

class CFrameInterface;

// What a control method hands the ship.
struct CShipControlParams {
    float m_PositionFraction = 0.0f;  // 0 (left) to 1 (right)
    bool m_Flag = false;
};

class CShipControlMethod : public CObject {
    DECLARE_PERSISTENT_CLASS(CShipControlMethod, CObject)
    CShipControlMethod();
    ~CShipControlMethod() override;

    // Its only input is the fixed direction (0.5, 0.5), which always gives the fraction 0.9153846.
    virtual void ApplyControls(CShipControlParams& params);
    // The description at (10, 10) in the font "Small Blue".
    virtual void Draw(CFrameInterface* frame);

    CJString m_Description;  // "Description"
};
