// The mimic-movement plug-in and its three scale strategies.
#include "game/script/BrickPlugInMimicMovement.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "geometry/ShapeDrawing.h"
#include "image/FrameInterface.h"
#include "image/PixelTypes.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"

// Moves a brick by the displacement its guide has made since a recorded start. The restart records
// where the guide and the brick stand; each update takes the guide's displacement, mirrors it,
// hands it to the scale object to change in place, rotates it and adds it to the brick's own
// start. Because the result is worked out from the two starts and not from the last position,
// rounding errors do not build up.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CScaleType, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScaleTypeProportionate, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScaleTypeStretched, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CScaleTypeBasedOnDistance, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInMimicMovement, 1.0f)

namespace {

// Where the playfield puts the reference (a brick, "this", a ship, a ball ...); false when nowhere.
bool Locate(const CScriptReferenceToTarget& reference, CBrickBase* caller, CFPoint* position)
{
    // The caller is passed along so that names relative to a brick, such as "this", can be
    // resolved. On false the position must not be used.
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield && playfield->GetPositionOfBrickByScriptingName(reference, position, caller, nullptr);
}

// The distance at which the distance-based scale reaches its maximum.
constexpr float kFullScaleDistance = 600.0f;

}  // namespace

// ======================================================================================
// Scales
// ======================================================================================

void CScaleType::AddProperties() {}
CScaleType::CScaleType() { InitProperties(); }
CScaleType::~CScaleType() { FreeProperties(); }

void CScaleTypeProportionate::AddProperties()
{
    auto d = Declare<CScaleTypeProportionate>();
    // m_By is a plain factor: 1.0 leaves the displacement as it is, and the percentage is only how
    // it is displayed.
    d.Float("by", &CScaleTypeProportionate::m_By).Units("%").Default(1.0f).DisplayFormula(&WholesToPercentageFormula);
}
CScaleTypeProportionate::CScaleTypeProportionate() { InitProperties(); }
CScaleTypeProportionate::~CScaleTypeProportionate() { FreeProperties(); }

void CScaleTypeProportionate::ApplyScale(CBrickPlugInMimicMovement*, CFPoint* displacement)
{
    *displacement = *displacement * m_By;
}

void CScaleTypeStretched::AddProperties()
{
    using C = CScaleTypeStretched;
    auto d = Declare<C>();
    d.Float("Horizontal by", &C::m_HorizontalBy).Units("%").Default(1.0f).DisplayFormula(&WholesToPercentageFormula);
    d.Float("Vertical by", &C::m_VerticalBy).Units("%").Default(1.0f).DisplayFormula(&WholesToPercentageFormula);
}
CScaleTypeStretched::CScaleTypeStretched() { InitProperties(); }
CScaleTypeStretched::~CScaleTypeStretched() { FreeProperties(); }

void CScaleTypeStretched::ApplyScale(CBrickPlugInMimicMovement*, CFPoint* displacement)
{
    // The axes are those of the guide's movement, because the plug-in rotates only after scaling.
    displacement->Set(displacement->x * m_HorizontalBy, displacement->y * m_VerticalBy);
}

void CScaleTypeBasedOnDistance::AddProperties()
{
    using C = CScaleTypeBasedOnDistance;
    auto d = Declare<C>();
    d.Object("Reference Point", &C::m_ReferencePoint);
    d.Float("Minimum", &C::m_Minimum).Units("%").Default(1.0f).DisplayFormula(&WholesToPercentageFormula);
    d.Float("Maximum", &C::m_Maximum).Units("%").Default(2.0f).DisplayFormula(&WholesToPercentageFormula);
}
CScaleTypeBasedOnDistance::CScaleTypeBasedOnDistance() { InitProperties(); }
CScaleTypeBasedOnDistance::~CScaleTypeBasedOnDistance() { FreeProperties(); }

// Measures from the brick's start and not its current place, so the brick's own movement does not
// feed back into its scale. With the defaults 1 and 2, a reference 300 pixels away gives a blend
// of 0.5 and a factor of 1.5. The reference is looked up on each call, so a moving one changes the
// scale during play.
void CScaleTypeBasedOnDistance::ApplyScale(CBrickPlugInMimicMovement* mimic, CFPoint* displacement)
{
    CBrickBase* brick = mimic ? mimic->GetBrick() : nullptr;
    CFPoint reference;
    if (!brick || !Locate(m_ReferencePoint, brick, &reference))
        return;
    const float distance = (reference - brick->GetStartPositionInScreenSpace()).GetLength();
    *displacement = *displacement * BlendValueWithoutRounding(m_Minimum, m_Maximum, distance / kFullScaleDistance);
}

// ======================================================================================
// Mimic movement
// ======================================================================================

void CBrickPlugInMimicMovement::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    using C = CBrickPlugInMimicMovement;
    auto d = Declare<C>();
    d.Object("Guide", &C::m_Guide);
    d.PObject("Scale Movement", &C::m_pScaleMovement)
        .DefaultClass(CScaleTypeProportionate::SGetClassInfo())
        .HideDelete()
        .ShowEditorInline();
    // Stored in radians, as Rotate takes it; only the display is in degrees.
    d.Float("Rotate Movement", &C::m_RotateMovement).Units("Deg").DisplayFormula(&RadToDegFormula);
    d.Bool("Flip Movement Horizontally", &C::m_FlipMovementHorizontally);
    d.Bool("Flip Movement Vertically", &C::m_FlipMovementVertically);
}

CBrickPlugInMimicMovement::CBrickPlugInMimicMovement() { InitProperties(); }
CBrickPlugInMimicMovement::~CBrickPlugInMimicMovement() { FreeProperties(); }

bool CBrickPlugInMimicMovement::FindGuide(CFPoint* position) { return Locate(m_Guide, m_pBrick, position); }

void CBrickPlugInMimicMovement::RestartFromBegining(CRestartParams*)
{
    CFPoint guide;
    if (FindGuide(&guide)) {
        m_GuideStartPosition = guide;
        m_GuideStartKnown = true;
    }
    // Taken from the sprite's present position, which need not be the brick's starting position in
    // the level.
    if (CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr)
        m_OwnStartPosition = sprite->m_Position;
}

// Leaves m_Done alone, so the plug-in keeps following until something else ends it. While the
// guide cannot be found the brick stays where it is.
void CBrickPlugInMimicMovement::Update(CUpdateParams*)
{
    if (!m_pBrick || !m_pBrick->CanBeMovedByPlugIns())
        return;
    CFPoint guide;
    if (!FindGuide(&guide))
        return;
    // In the update that first finds the guide, the displacement is therefore zero and the brick
    // does not jump.
    if (!m_GuideStartKnown) {
        m_GuideStartPosition = guide;
        m_GuideStartKnown = true;
    }
    CFPoint d = guide - m_GuideStartPosition;
    // A guide displacement of (10, 20) becomes (10, -20) here.
    if (m_FlipMovementVertically)
        d.y = -d.y;
    if (m_FlipMovementHorizontally)
        d.x = -d.x;
    // Without a scale object the displacement passes through at its full size.
    if (m_pScaleMovement)
        m_pScaleMovement->ApplyScale(this, &d);
    // The order matters for uneven scales: (10, 0) stretched by 2 horizontally and then turned 90
    // degrees has length 20, while turning first would put it on the vertical axis and leave it at
    // 10.
    if (m_RotateMovement != 0.0f)
        d.Rotate(m_RotateMovement);
    bool moved = false;
    // The moved result is required by the call but not used; the next update aims at the full
    // target again.
    m_pBrick->MoveToPosition(m_OwnStartPosition + d, false, false, &moved, false);
}

void CBrickPlugInMimicMovement::EditorDraw(CEditorDrawParams* params)
{
    CBrickBaseEditorDrawParams* brickParams = params ? params->m_pBrickParams : nullptr;
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    // A plug-in with no guide named draws nothing, and neither does a brick that is not selected.
    if (!brickParams || !brickParams->m_Selected || !brickParams->m_pFrame || !sprite ||
        !m_Guide.GetName().ContainsSomething())
        return;
    CFPoint guide;
    if (!FindGuide(&guide))
        return;
    const float f = brickParams->m_HighlightOpacity;
    // Scales a colour component by the highlight opacity, rounding to nearest: at 0.5, 255 becomes
    // 128 and 100 becomes 50. The opacity must lie between 0 and 1 for the result to fit a byte.
    auto level = [f](float component) { return (unsigned char)std::lround(component * f); };
    DrawCircle(brickParams->m_pFrame, guide, 2.0f, CColor(level(255.0f), level(100.0f), level(100.0f), 255));
    brickParams->m_pFrame->LineFloat(guide, sprite->m_Position,
                                     CColor(level(100.0f), level(255.0f), level(100.0f), 255), 1.0f);
}
