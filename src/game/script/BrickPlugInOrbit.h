// The orbit plug-in: a brick carried round a scripted centre on a circle, clockwise or
// counter-clockwise, for ever or for a number of rotations, with its speed as a strategy object.
#pragma once

#include "game/core/BrickPlugIns.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CBrickPlugInOrbit;
class CScriptPosition;

// "Direcion": 0 "Clockwise", 1 "Counterclockwise".
extern CCodeTableList DirectionTypeArray;

// How fast an orbit turns.
class COrbitSpeed : public CObject {
    DECLARE_PERSISTENT_CLASS(COrbitSpeed, CObject)
    COrbitSpeed();
    ~COrbitSpeed() override;

    // The seconds one full turn takes.
    virtual float GetSecondsPerRotation(CBrickPlugInOrbit* orbit) = 0;
    // Makes a negative value positive; true when it did.
    virtual bool FixNegative() = 0;
};

class CSecondsPerRotationOrbitSpeed : public COrbitSpeed {
    DECLARE_PERSISTENT_CLASS(CSecondsPerRotationOrbitSpeed, COrbitSpeed)
    CSecondsPerRotationOrbitSpeed();
    ~CSecondsPerRotationOrbitSpeed() override;
    float GetSecondsPerRotation(CBrickPlugInOrbit* orbit) override;
    bool FixNegative() override;

    float m_Speed = 5.0f;  // "Speed": seconds per rotation
};

// The circumference at the orbit's radius over the speed: 0.0001 s on a radius of 0.
class CPixelsPerSecondOrbitSpeed : public COrbitSpeed {
    DECLARE_PERSISTENT_CLASS(CPixelsPerSecondOrbitSpeed, COrbitSpeed)
    CPixelsPerSecondOrbitSpeed();
    ~CPixelsPerSecondOrbitSpeed() override;
    float GetSecondsPerRotation(CBrickPlugInOrbit* orbit) override;
    bool FixNegative() override;

    float m_Speed = 100.0f;  // "speed": pixels per second
};

// 1 / the value; 0 for 0.
class CRotationPerSecondsOrbitSpeed : public COrbitSpeed {
    DECLARE_PERSISTENT_CLASS(CRotationPerSecondsOrbitSpeed, COrbitSpeed)
    CRotationPerSecondsOrbitSpeed();
    ~CRotationPerSecondsOrbitSpeed() override;
    float GetSecondsPerRotation(CBrickPlugInOrbit* orbit) override;
    bool FixNegative() override;

    float m_Speed = 0.2f;  // "Speed": rotations per second
};

// The radius is the brick's distance from the centre at the first restart of the plug-in's life;
// the centre is asked anew every update, so a moving centre drags the orbit along.
class CBrickPlugInOrbit : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInOrbit, CBrickPlugIn)
    enum CDirection { eClockwise = 0, eCounterclockwise = 1 };
    static constexpr float kStopNever = -2.0f;

    CBrickPlugInOrbit();
    ~CBrickPlugInOrbit() override;

    // ---- CObject ----
    // The older keys "Center Point" ("x,y", relative to the brick's start) and "Seconds Per
    // Rotation".
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    // A missing speed becomes the default one; a negative speed turns positive and the other way.
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;
    // The centre becomes a point 50 pixels right of the brick's start.
    void ResetToDefault() override;

    // ---- CBrickPlugIn ----
    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    // The centre and the circle through the brick, in green.
    void EditorDraw(CEditorDrawParams* params) override;

    float GetRadius() const { return m_Radius; }

    CScriptPosition* m_pCenter = nullptr;   // "Center": owned
    COrbitSpeed* m_pSpeed = nullptr;        // "Speed": owned
    float m_Stop = kStopNever;              // "Stop": rotations, or "Never"
    unsigned int m_Direction = eClockwise;  // "Direcion"
    float m_EaseInOut = 0.0f;               // "Ease InOut": percent, only with a stop
    float m_RotationsTravelled = 0.0f;
    bool m_RadiusKnown = false;
    float m_Radius = 0.0f;      // pixels
    float m_StartAngle = 0.0f;  // radians

private:
    void SwitchDirection() { m_Direction = m_Direction == eClockwise ? eCounterclockwise : eClockwise; }
};
