// Points that scripts name on the playfield: relative to the brick's start, absolute, a named
// brick (or a special name of the playfield's lookup), the first ball, the first ship, the brick
// itself, and a point calculated from two expressions.
#pragma once

#include "game/core/Expressions.h"
#include "runtime/Rect.h"

class CBrickBase;

class CScriptPosition : public CObject {
    DECLARE_PERSISTENT_CLASS(CScriptPosition, CObject)
    CScriptPosition();
    ~CScriptPosition() override;

    // The level editor moved the brick by -offset with Alt held: only relative points follow.
    virtual void AdjustRelativePosition(const CFPoint* offset);
    // The point for the brick the script runs for (may be null), asked anew each time.
    virtual CFPoint GetPosition(CBrickBase* brick) = 0;
    // False while a point found by lookup has never been found (its GetPosition gives a
    // placeholder then): movers leave their brick where it stands rather than chase it.
    virtual bool HasResolved() const { return true; }
};

// The brick's start position in screen space plus "Position" (the stored point without a brick).
class CScriptPositionPointRelativeToBrickStartingPosition : public CScriptPosition {
    DECLARE_PERSISTENT_CLASS(CScriptPositionPointRelativeToBrickStartingPosition, CScriptPosition)
    CScriptPositionPointRelativeToBrickStartingPosition();
    CScriptPositionPointRelativeToBrickStartingPosition(float x, float y);
    ~CScriptPositionPointRelativeToBrickStartingPosition() override;

    void AdjustRelativePosition(const CFPoint* offset) override;
    CFPoint GetPosition(CBrickBase* brick) override;

    CFPoint m_Position;  // "Position"
};

class CScriptPositionAbsolutePoint : public CScriptPosition {
    DECLARE_PERSISTENT_CLASS(CScriptPositionAbsolutePoint, CScriptPosition)
    CScriptPositionAbsolutePoint();
    ~CScriptPositionAbsolutePoint() override;

    CFPoint GetPosition(CBrickBase* brick) override;

    CFPoint m_Position;  // "Position"
};

// Where the playfield's lookup puts a name; a name that stops resolving keeps the last point,
// (-1, -1) before the first.
class CScriptPositionNamedObject : public CScriptPosition {
    DECLARE_PERSISTENT_CLASS(CScriptPositionNamedObject, CScriptPosition)
    CScriptPositionNamedObject();
    ~CScriptPositionNamedObject() override;

    CFPoint GetPosition(CBrickBase* brick) override;
    // The older key "Position Name" names the reference.
    void SetOldPositionName(const CJString& name) { m_Position.m_Name = name; }

    CScriptReferenceToTarget m_Position;  // "Position"
    CJString m_OldPositionName;
    CFPoint m_LastPosition{-1.0f, -1.0f};
    bool m_Resolved = false;  // a lookup has found the point at least once
    bool HasResolved() const override { return m_Resolved; }
};

// The first ball, the first ship and the brick itself: the lookup of a fixed name, keeping the
// last point it resolved.
class CScriptPositionBall : public CScriptPosition {
    DECLARE_PERSISTENT_CLASS(CScriptPositionBall, CScriptPosition)
    CScriptPositionBall();
    ~CScriptPositionBall() override;
    CFPoint GetPosition(CBrickBase* brick) override;
    CFPoint m_LastPosition{-1.0f, -1.0f};
    bool m_Resolved = false;  // a lookup has found the point at least once
    bool HasResolved() const override { return m_Resolved; }
};

class CScriptPositionPlayerShip : public CScriptPosition {
    DECLARE_PERSISTENT_CLASS(CScriptPositionPlayerShip, CScriptPosition)
    CScriptPositionPlayerShip();
    ~CScriptPositionPlayerShip() override;
    CFPoint GetPosition(CBrickBase* brick) override;
    CFPoint m_LastPosition{-1.0f, -1.0f};
    bool m_Resolved = false;  // a lookup has found the point at least once
    bool HasResolved() const override { return m_Resolved; }
};

class CScriptPositionThisBrick : public CScriptPosition {
    DECLARE_PERSISTENT_CLASS(CScriptPositionThisBrick, CScriptPosition)
    CScriptPositionThisBrick();
    ~CScriptPositionThisBrick() override;
    CFPoint GetPosition(CBrickBase* brick) override;
    CFPoint m_LastPosition{-1.0f, -1.0f};
    bool m_Resolved = false;  // a lookup has found the point at least once
    bool HasResolved() const override { return m_Resolved; }
};

// ("X", "Y") evaluated for the brick (Y first), plus its start when "Relative To Starting Point".
class CScriptPositionCalculatedPoint : public CScriptPosition {
    DECLARE_PERSISTENT_CLASS(CScriptPositionCalculatedPoint, CScriptPosition)
    CScriptPositionCalculatedPoint();
    ~CScriptPositionCalculatedPoint() override;

    CFPoint GetPosition(CBrickBase* brick) override;

    CExpression* m_pX = nullptr;             // "X"
    CExpression* m_pY = nullptr;             // "Y"
    bool m_RelativeToStartingPoint = false;  // "Relative To Starting Point"
};
