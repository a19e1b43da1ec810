// The seven kinds of scripted point.
#include "game/script/ScriptPosition.h"

#include "game/core/BrickBase.h"
#include "game/core/Playfield.h"
#include "game/script/ExpressionProperty.h"
#include "object/PropertyDeclaration.h"

// Turns a scripted point into playfield coordinates in one of three ways: from stored numbers,
// from a name looked up in the playfield, or from two expressions. The lookup kinds share the
// Resolve helper and keep their last point and a flag in the object, so a name that stops
// resolving still yields an answer. Each constructor calls InitProperties and each destructor
// FreeProperties, a pair that a new kind needs too.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CScriptPosition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScriptPositionPointRelativeToBrickStartingPosition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScriptPositionAbsolutePoint, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScriptPositionNamedObject, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScriptPositionBall, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScriptPositionPlayerShip, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScriptPositionThisBrick, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScriptPositionCalculatedPoint, 1.0f)

namespace {

// The playfield's point for the reference, written into *last when it resolves (and *resolved
// set then); *last either way.
CFPoint Resolve(const CScriptReferenceToTarget& reference, CBrickBase* brick, CFPoint* last, bool* resolved)
{
    // Without a playfield, or when the lookup fails, both outputs stay as they were. The flag is
    // raised here but not lowered: if a brick was found at (120, 80) and its name later stops
    // resolving, the result is still (120, 80) and HasResolved stays true.
    if (CPlayfield* playfield = CPlayfield::Instance())
        if (playfield->GetPositionOfBrickByScriptingName(reference, last, brick, nullptr))
            *resolved = true;
    return *last;
}

CFPoint ResolveName(const char* name, CBrickBase* brick, CFPoint* last, bool* resolved)
{
    const CScriptReferenceToTarget reference(name);
    return Resolve(reference, brick, last, resolved);
}

// The older key of a named position's reference: read into the reference, never kept or written.
class COldPositionNameProperty : public CJStringProperty {
public:
    using CJStringProperty::CJStringProperty;
    explicit COldPositionNameProperty(const COldPositionNameProperty* other) : CJStringProperty(other) {}
    // Clones as this class, so that a copied property keeps the SetValueFromAscii below.
    CProperty* Clone() const override { return new COldPositionNameProperty(this); }
    void SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const override
    {
        // The cast holds because only CScriptPositionNamedObject declares this property. The text
        // replaces the name inside m_Position, with null taken as an empty name; m_OldPositionName
        // itself is not touched.
        static_cast<CScriptPositionNamedObject*>(AsObject(instance))->SetOldPositionName(CJString(value ? value : ""));
    }
};

}  // namespace

void CScriptPosition::AddProperties() {}
CScriptPosition::CScriptPosition() { InitProperties(); }
CScriptPosition::~CScriptPosition() { FreeProperties(); }
void CScriptPosition::AdjustRelativePosition(const CFPoint*) {}

// ---- Relative point ----

void CScriptPositionPointRelativeToBrickStartingPosition::AddProperties()
{
    SGetClassInfo()->SetClassLegacyName("CScriptedPosition");
    SGetClassInfo()->SetFriendlyName(CJString("Relative Point"));
    auto d = Declare<CScriptPositionPointRelativeToBrickStartingPosition>();
    d.FPoint("Position", &CScriptPositionPointRelativeToBrickStartingPosition::m_Position);
}

CScriptPositionPointRelativeToBrickStartingPosition::CScriptPositionPointRelativeToBrickStartingPosition()
{
    InitProperties();
}
CScriptPositionPointRelativeToBrickStartingPosition::CScriptPositionPointRelativeToBrickStartingPosition(float x,
                                                                                                         float y)
{
    InitProperties();
    ResetToDefault();
    // Assigned last, since m_Position is a declared property and a later reset could overwrite it.
    m_Position = CFPoint(x, y);
}
CScriptPositionPointRelativeToBrickStartingPosition::~CScriptPositionPointRelativeToBrickStartingPosition()
{
    FreeProperties();
}

void CScriptPositionPointRelativeToBrickStartingPosition::AdjustRelativePosition(const CFPoint* offset)
{
    // Adding the offset cancels the move of the start. With the start at x 100 and a stored x of
    // 10 the point is 110; a move by +5 arrives as offset -5, and 105 + 5 is 110 again.
    if (offset)
        m_Position = CFPoint(m_Position.x + offset->x, m_Position.y + offset->y);
}

CFPoint CScriptPositionPointRelativeToBrickStartingPosition::GetPosition(CBrickBase* brick)
{
    if (!brick)
        return m_Position;
    // Measured from the start, not from where the brick is now: start (200, 300) and stored (10,
    // -20) give (210, 280).
    const CFPoint start = brick->GetStartPositionInScreenSpace();
    return CFPoint(start.x + m_Position.x, start.y + m_Position.y);
}

// ---- Absolute point ----

void CScriptPositionAbsolutePoint::AddProperties()
{
    auto d = Declare<CScriptPositionAbsolutePoint>();
    d.FPoint("Position", &CScriptPositionAbsolutePoint::m_Position);
}
CScriptPositionAbsolutePoint::CScriptPositionAbsolutePoint() { InitProperties(); }
CScriptPositionAbsolutePoint::~CScriptPositionAbsolutePoint() { FreeProperties(); }
CFPoint CScriptPositionAbsolutePoint::GetPosition(CBrickBase*) { return m_Position; }

// ---- Named object ----

void CScriptPositionNamedObject::AddProperties()
{
    // The doubled m is part of the legacy name, a string to be matched as it stands, so its
    // spelling must not be corrected.
    SGetClassInfo()->SetClassLegacyName("CScriptPositionNammedObject");
    auto d = Declare<CScriptPositionNamedObject>();
    d.Object("Position", &CScriptPositionNamedObject::m_Position);
    // The member only gives the older key something to bind to. As the setter diverts the text,
    // the member stays empty and SkipInTextWhenEmpty leaves the key out of text output.
    d.String<COldPositionNameProperty>("Position Name", &CScriptPositionNamedObject::m_OldPositionName)
        .Editable(eNotEditable)
        .SkipInTextWhenEmpty()
        .NotInBinary();
}
CScriptPositionNamedObject::CScriptPositionNamedObject() { InitProperties(); }
CScriptPositionNamedObject::~CScriptPositionNamedObject() { FreeProperties(); }
CFPoint CScriptPositionNamedObject::GetPosition(CBrickBase* brick)
{
    // The remembered point belongs to this object, not to the brick asking: after a success for
    // one brick, a failed lookup for another returns the first one's point.
    return Resolve(m_Position, brick, &m_LastPosition, &m_Resolved);
}

// ---- Ball, ship, this brick ----

void CScriptPositionBall::AddProperties() {}
CScriptPositionBall::CScriptPositionBall() { InitProperties(); }
CScriptPositionBall::~CScriptPositionBall() { FreeProperties(); }
CFPoint CScriptPositionBall::GetPosition(CBrickBase* brick)
{
    return ResolveName("Ball", brick, &m_LastPosition, &m_Resolved);
}

void CScriptPositionPlayerShip::AddProperties() {}
CScriptPositionPlayerShip::CScriptPositionPlayerShip() { InitProperties(); }
CScriptPositionPlayerShip::~CScriptPositionPlayerShip() { FreeProperties(); }
CFPoint CScriptPositionPlayerShip::GetPosition(CBrickBase* brick)
{
    return ResolveName("PlayerShip", brick, &m_LastPosition, &m_Resolved);
}

void CScriptPositionThisBrick::AddProperties() {}
CScriptPositionThisBrick::CScriptPositionThisBrick() { InitProperties(); }
CScriptPositionThisBrick::~CScriptPositionThisBrick() { FreeProperties(); }
CFPoint CScriptPositionThisBrick::GetPosition(CBrickBase* brick)
{
    return ResolveName("this", brick, &m_LastPosition, &m_Resolved);
}

// ---- Calculated point ----

void CScriptPositionCalculatedPoint::AddProperties()
{
    auto d = Declare<CScriptPositionCalculatedPoint>();
    d.Add<CExpressionRow>("X", &CScriptPositionCalculatedPoint::m_pX).Default(100.0f);
    d.Add<CExpressionRow>("Y", &CScriptPositionCalculatedPoint::m_pY).Default(100.0f);
    d.Bool("Relative To Starting Point", &CScriptPositionCalculatedPoint::m_RelativeToStartingPoint);
}
CScriptPositionCalculatedPoint::CScriptPositionCalculatedPoint() { InitProperties(); }
CScriptPositionCalculatedPoint::~CScriptPositionCalculatedPoint() { FreeProperties(); }

CFPoint CScriptPositionCalculatedPoint::GetPosition(CBrickBase* brick)
{
    // Y before X: the order matters to expressions that draw random numbers.
    float y, x;
    if (brick) {
        y = brick->GetValue(m_pY);
        x = brick->GetValue(m_pX);
    } else {
        // One context without a brick serves both expressions, and Y still comes first, so both
        // branches draw random numbers in the same order.
        CScriptingContext context(nullptr);
        y = CExpression::EvaluateToFloat(m_pY, context);
        x = CExpression::EvaluateToFloat(m_pX, context);
    }
    // The flag has no effect without a brick. With values (100, 50) and a start of (200, 300) the
    // result is (300, 350); with a null brick it stays (100, 50).
    if (m_RelativeToStartingPoint && brick) {
        const CFPoint start = brick->GetStartPositionInScreenSpace();
        x += start.x;
        y += start.y;
    }
    return CFPoint(x, y);
}
