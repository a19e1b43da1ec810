// The create-bricks plug-in, its facing and scale objects, and the count of bricks created.
#include "game/script/BrickPlugInCreateBricks.h"

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelBounds.h"
#include "game/core/LocalVariables.h"
#include "game/core/Playfield.h"
#include "game/script/ExpressionProperty.h"
#include "geometry/ShapeDrawing.h"
#include "image/PixelTypes.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"

// Turns elapsed time into copies of a template brick. Update runs a countdown and calls
// CreateOneNow for each brick that falls due; CreateOneNow clones the template, asks the facing
// and scale objects for their values and puts the result in the playfield's brick list. Those
// objects hold only settings: the plug-in is passed in, and through it they reach the creator's
// sprite and the running count. That count, m_Created, is shared by Update, the escalating scale
// and the script expression. RestartFromBegining clears it and must run before the first Update
// for the first delay to take effect.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFaceAngle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CFaceAngleAbsoluteAngle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CFaceAngleTowardsTarget, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CFaceAngleTowardsPosition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CFaceAngleCurrentAngle, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CCreateBricksScale, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CCurrentScale, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CEscalatingScale, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInCreateBricks, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CExpressionBricksCreated, 1.0f)

namespace {

const CCodeStringTable CreateZOrderTable[] = {
    {CBrickPlugInCreateBricks::eCreateInBack, "Create In Back", nullptr},
    {CBrickPlugInCreateBricks::eCreateInFront, "Create In Front", nullptr},
    {0, nullptr, nullptr},
};

CCodeTableList CreateZOrderArray(CreateZOrderTable);

constexpr float kArrowLength = 30.0f;
constexpr float kPositionMarkRadius = 4.0f;
const CColor kEditorRed(255, 50, 50, 255);

// Gives the sprite of the creator, the brick the plug-in sits on, or null when a link on the way
// is missing. A sprite in hand therefore proves that the plug-in and its brick exist, which
// CFaceAngleTowardsTarget::GetAngle relies on.
CLayeredSprite* BrickSprite(CBrickPlugInCreateBricks* plugIn)
{
    CBrickBase* brick = plugIn ? plugIn->GetBrick() : nullptr;
    return brick ? brick->GetOwnerSprite() : nullptr;
}

CFrameInterface* EditorFrame(CBrickPlugIn::CEditorDrawParams* params)
{
    return params && params->m_pBrickParams ? params->m_pBrickParams->m_pFrame : nullptr;
}

}  // namespace

// ======================================================================================
// Facing
// ======================================================================================

void CFaceAngle::AddProperties() {}
CFaceAngle::CFaceAngle() { InitProperties(); }
CFaceAngle::~CFaceAngle() { FreeProperties(); }

// The angle comes from the virtual GetAngle, so a facing class that overrides only that method
// still gets an arrow that matches the way its bricks will be turned.
void CFaceAngle::EditorDraw(CBrickPlugInCreateBricks* plugIn, CBrickPlugIn::CEditorDrawParams* params)
{
    CFrameInterface* frame = EditorFrame(params);
    CLayeredSprite* sprite = BrickSprite(plugIn);
    if (frame && sprite)
        DrawArrow(frame, sprite->m_Position, GetAngle(plugIn), 1.0f, kEditorRed, kArrowLength);
}

void CFaceAngleAbsoluteAngle::AddProperties()
{
    using C = CFaceAngleAbsoluteAngle;
    auto d = Declare<C>();
    // Kept in radians; the editor shows degrees.
    d.Float("Angle", &C::m_Angle).Units("Deg").DisplayFormula(&RadToDegFormula);
}
CFaceAngleAbsoluteAngle::CFaceAngleAbsoluteAngle() { InitProperties(); }
CFaceAngleAbsoluteAngle::~CFaceAngleAbsoluteAngle() { FreeProperties(); }
float CFaceAngleAbsoluteAngle::GetAngle(CBrickPlugInCreateBricks*) { return m_Angle; }

void CFaceAngleTowardsTarget::AddProperties()
{
    using C = CFaceAngleTowardsTarget;
    auto d = Declare<C>();
    d.Object("Target", &C::m_Target);
}
CFaceAngleTowardsTarget::CFaceAngleTowardsTarget() { InitProperties(); }
CFaceAngleTowardsTarget::~CFaceAngleTowardsTarget() { FreeProperties(); }

float CFaceAngleTowardsTarget::GetAngle(CBrickPlugInCreateBricks* plugIn)
{
    CLayeredSprite* sprite = BrickSprite(plugIn);
    CPlayfield* playfield = CPlayfield::Instance();
    CFPoint target;
    // The order of the tests matters: plugIn is dereferenced in the last one, after a non-null
    // sprite has shown that it is there. A target that is not found gives 0, facing right, and
    // CreateOneNow still turns the brick by that value.
    if (!sprite || !playfield ||
        !playfield->GetPositionOfBrickByScriptingName(m_Target, &target, plugIn->GetBrick(), nullptr))
        return 0.0f;
    // The vector runs from the creator to the target. With the creator at (100, 100) and the
    // target at (100, 200) it is (0, 100), straight down on screen, which is pi / 2.
    return (target - sprite->m_Position).GetAngle0To2PI();
}

void CFaceAngleTowardsPosition::AddProperties()
{
    using C = CFaceAngleTowardsPosition;
    auto d = Declare<C>();
    d.FPoint("Position", &C::m_Position).Default(350.0f, 300.0f);
}
CFaceAngleTowardsPosition::CFaceAngleTowardsPosition() { InitProperties(); }
CFaceAngleTowardsPosition::~CFaceAngleTowardsPosition() { FreeProperties(); }

float CFaceAngleTowardsPosition::GetAngle(CBrickPlugInCreateBricks* plugIn)
{
    // The creator's position is read at every call, so bricks from a moving creator each face the
    // point from the place where they are made.
    CLayeredSprite* sprite = BrickSprite(plugIn);
    return sprite ? (m_Position - sprite->m_Position).GetAngle0To2PI() : 0.0f;
}

void CFaceAngleTowardsPosition::EditorDraw(CBrickPlugInCreateBricks* plugIn, CBrickPlugIn::CEditorDrawParams* params)
{
    CFaceAngle::EditorDraw(plugIn, params);
    // The circle needs only the frame, so it is drawn even when there is no sprite for the arrow
    // to start from.
    if (CFrameInterface* frame = EditorFrame(params))
        DrawCircle(frame, m_Position, kPositionMarkRadius, kEditorRed);
}

void CFaceAngleCurrentAngle::AddProperties() {}
CFaceAngleCurrentAngle::CFaceAngleCurrentAngle() { InitProperties(); }
CFaceAngleCurrentAngle::~CFaceAngleCurrentAngle() { FreeProperties(); }

// ======================================================================================
// Scale
// ======================================================================================

void CCreateBricksScale::AddProperties() {}
CCreateBricksScale::CCreateBricksScale() { InitProperties(); }
CCreateBricksScale::~CCreateBricksScale() { FreeProperties(); }

void CCurrentScale::AddProperties() {}
CCurrentScale::CCurrentScale() { InitProperties(); }
CCurrentScale::~CCurrentScale() { FreeProperties(); }

void CEscalatingScale::AddProperties()
{
    using C = CEscalatingScale;
    auto d = Declare<C>();
    // Kept as fractions; the editor shows percentages.
    d.Float("First Scale", &C::m_FirstScale).Units("%").Default(0.5f).DisplayFormula(&WholesToPercentageFormula);
    d.Float("Last Scale", &C::m_LastScale).Units("%").Default(1.0f).DisplayFormula(&WholesToPercentageFormula);
}
CEscalatingScale::CEscalatingScale() { InitProperties(); }
CEscalatingScale::~CEscalatingScale() { FreeProperties(); }

float CEscalatingScale::GetScale(CBrickPlugInCreateBricks* plugIn)
{
    // Without a plug-in, or with nothing to create, the blend stays at its end and gives the last
    // scale; this also avoids a division by zero. The casts keep the division from being a
    // whole-number one, which would give 0 for each brick but the last. With 4 bricks and scales
    // 0.5 to 1.0, the first has t = 0.25 and scale 0.625, the fourth t = 1 and scale 1.0.
    float t = 1.0f;
    if (plugIn && plugIn->GetNumberToCreate() != 0)
        t = float(plugIn->m_Created) / float(plugIn->GetNumberToCreate());
    return BlendValueWithoutRounding(m_FirstScale, m_LastScale, t);
}

// ======================================================================================
// Create bricks
// ======================================================================================

void CBrickPlugInCreateBricks::AddProperties()
{
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "This plug-in creates new brick at a specified time interval.  It can be placed on a moving brick to make the "
        "new bricks appear at different positions. Or the bricks that are created can be given plug-in to make them "
        "move. Otherwise, all the newly created brick will be on time of each other.");
    using C = CBrickPlugInCreateBricks;
    auto d = Declare<C>();
    d.Uint("Number Of Bricks To Create", &C::m_NumberOfBricksToCreate).Default(1u).Range(0u, kMaxBricksToCreate);
    d.Float("Delay Before First Creation", &C::m_DelayBeforeFirstCreation).Units("Seconds").Range(0.0f, 99999.0f);
    d.Float("Delay Between Each Creation", &C::m_DelayBetweenEachCreation)
        .Units("Seconds")
        .Default(1.0f)
        .Range(0.0f, 99999.0f);
    // A new style goes through the setter, which can put a different template object in place, so
    // the dialog has to be rebuilt to show the details of that object.
    d.List<CFirstItemWhenMissingListProperty>("Create Brick Style", &C::m_CreateBrickStyle,
                                              CBrickStyleSheetArray::Instance())
        .Setter(&C::SetStyleSheetToCreate)
        .RebuildDialogWhenValueChanges()
        .HideEditButtons()
        .HideNewAssetButtons();
    d.PObject("Create Brick Details", &C::m_pCreateBrickDetails)
        .LegacyName("Brick To Create")
        .HideDelete()
        .FixedClass();
    d.List<CFirstItemWhenMissingListProperty>("Z Order", &C::m_ZOrder, &CreateZOrderArray).Default("Create In Back");
    // The default facing and scale classes are the two that CreateOneNow recognises and skips, so
    // a template is copied with its own rotation and size until another class is chosen.
    d.PObject("Direction", &C::m_pDirection)
        .DefaultClass(CFaceAngleCurrentAngle::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
    d.PObject("Scale", &C::m_pScale).DefaultClass(CCurrentScale::SGetClassInfo()).ShowEditorInline().HideDelete();
    d.Add<CExpressionRow>("Name Suffix", &C::m_pNameSuffix)
        .Description("The value of this expression will be appended to the name of the brick created.  ");
    d.Bool("Copy Local Variabled Onto Created Brick", &C::m_CopyLocalVariablesOntoCreatedBrick);
}

CBrickPlugInCreateBricks::CBrickPlugInCreateBricks() { InitProperties(); }
CBrickPlugInCreateBricks::~CBrickPlugInCreateBricks() { FreeProperties(); }

void CBrickPlugInCreateBricks::RestartFromBegining(CRestartParams*)
{
    // Only the countdown and the count start again; bricks already made are left alone. With a
    // first delay of 0 the first brick comes in the very next Update.
    m_TimeUntilNext = m_DelayBeforeFirstCreation;
    m_Created = 0;
}

unsigned int CBrickPlugInCreateBricks::GetNumberToCreate() const
{
    return m_NumberOfBricksToCreate < kMaxBricksToCreate ? m_NumberOfBricksToCreate : kMaxBricksToCreate;
}

void CBrickPlugInCreateBricks::Update(CUpdateParams* params)
{
    const unsigned int count = GetNumberToCreate();
    if (m_Created < count) {
        m_TimeUntilNext -= params->m_Seconds;
        while (m_TimeUntilNext <= 0.0f) {
            // Ends the loop when the count is reached while time is still owed. With a delay of 0
            // between creations the countdown never rises, so all remaining bricks are made in
            // this one call and this test is the only way out.
            if (m_Created >= count) {
                params->m_Done = true;
                return;
            }
            m_TimeUntilNext += m_DelayBetweenEachCreation;
            // Counted first: the brick being made sees its own number.
            ++m_Created;
            CreateOneNow();
        }
        if (m_Created < count)
            return;
    }
    // Reached in the same call that makes the last brick, without waiting for another interval,
    // and again in each later call until a restart clears the count.
    params->m_Done = true;
}

void CBrickPlugInCreateBricks::EditorDraw(CEditorDrawParams* params)
{
    if (m_pDirection)
        m_pDirection->EditorDraw(this, params);
    if (m_pScale)
        m_pScale->EditorDraw(this, params);
}

void CBrickPlugInCreateBricks::SetStyleSheetToCreate(unsigned int style)
{
    // The style is stored first because the update below reads it from the member.
    m_CreateBrickStyle = style;
    UpdateBrickToCreateFromStyleSheet();
}

void CBrickPlugInCreateBricks::UpdateBrickToCreateFromStyleSheet()
{
    // The old template is handed over with the call, which also takes care of deleting it when it
    // is replaced; deleting it here as well would free it twice.
    CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
        m_CreateBrickStyle, CBrickStyleSheetArray::eReplace, m_pCreateBrickDetails);
    // Without a brick for the style the old template stays (the call deleted nothing).
    if (brick)
        m_pCreateBrickDetails = brick;
}

// Returns without a brick when something needed is missing or the limits are reached. Update has
// already counted the turn by then, so it is not tried again later.
void CBrickPlugInCreateBricks::CreateOneNow()
{
    CPlayfield* playfield = CPlayfield::Instance();
    CLayeredSprite* creator = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    if (!m_pCreateBrickDetails || m_CreateBrickStyle == 0 || !playfield || !creator)
        return;
    CPlayfieldSimulationData* data = playfield->GetSimulationData();
    if (!data || !data->MayAnotherBrickBeMade())
        return;
    // The limit is asked about twice: first without a size, which spares walking the template's
    // tree when no brick fits, then with the number of objects this copy would add.
    const unsigned int objects = CountObjectsInTree(m_pCreateBrickDetails);
    if (!data->MayAnotherBrickBeMade(objects))
        return;
    auto* brick = dynamic_cast<CBrickBase*>(m_pCreateBrickDetails->CloneObject(__FILE__, __LINE__));
    if (!brick)
        return;
    auto* sprite = new CLayeredSprite;
    if (m_pNameSuffix) {
        // The name is built from the template's, which stays unchanged, so suffixes do not pile
        // up: a template named Shot with suffix values 1 and 2 gives Shot1 and Shot2.
        CJString name = m_pCreateBrickDetails->GetScriptingName();
        name += GetStringValue(m_pNameSuffix);
        brick->SetScriptingName(name);
    }
    if (m_CopyLocalVariablesOntoCreatedBrick)
        CLocalVariables::DuplicateLocalVariables(m_pBrick, brick);
    const CFPoint at = creator->m_Position;
    sprite->SetPosition(at);
    // The last position is set as well, so the new sprite does not appear to have moved here from
    // somewhere else.
    sprite->SetLastPosition(&at);
    brick->SetStartPositionInScreenSpace(at);
    // A quarter turn is added between the facing angle and the brick's rotation, on top of the
    // template's own rotation. Facing straight up, 3 pi / 2, thus adds up to a full turn and
    // leaves an unrotated template at 0. The current-angle class must be skipped: its GetAngle
    // returns 0, which would still turn the brick by the quarter.
    if (m_pDirection && !m_pDirection->IsA(CFaceAngleCurrentAngle::SGetClassInfo()))
        brick->SetRadRotated(Normalize0To2PI(m_pDirection->GetAngle(this) + MM_PI_OVER_2 + brick->GetRadRotated()));
    if (m_pScale && !m_pScale->IsA(CCurrentScale::SGetClassInfo())) {
        const float s = m_pScale->GetScale(this);
        const CFPoint scale = brick->GetScale();
        brick->SetScale(CFPoint(s * scale.x, s * scale.y));
    }
    brick->Initialize(sprite);
    if (playfield->IsBrickLayerStillActive())
        brick->m_TemporaryWhileLaying = true;
    // Z order is the place in the brick list. Every value other than eCreateInFront goes to the
    // beginning.
    if (m_ZOrder == eCreateInFront)
        data->m_Bricks.AddToEnd(sprite);
    else
        data->m_Bricks.AddToBegining(sprite);
    // Counts the same number of objects that was tested against the limit above. The script is
    // attached last, when the brick has its sprite and its place in the list.
    data->CountMadeBrick(brick, objects);
    brick->GetScriptRoot()->AttachToBrick(brick);
}

// ======================================================================================
// Bricks created
// ======================================================================================

void CExpressionBricksCreated::AddProperties() { SGetClassInfo()->SetGroupToPutThisIn("Create Bricks"); }
CExpressionBricksCreated::CExpressionBricksCreated() { InitProperties(); }
CExpressionBricksCreated::~CExpressionBricksCreated() { FreeProperties(); }

void CExpressionBricksCreated::Evaluate(CScriptingContext& context, CVariant* result)
{
    // Both lookups search by this class, which is what makes the static casts of their results
    // valid.
    CClassInfo* kind = CBrickPlugInCreateBricks::SGetClassInfo();
    auto* plugIn = static_cast<CBrickPlugInCreateBricks*>(context.FindOwnerInCallChain(kind));
    // Outside a create-bricks call chain, for example in a script elsewhere on the creator, the
    // count is taken from the context's brick instead.
    if (!plugIn)
        if (auto* brick = dynamic_cast<CBrickBase*>(context.GetObject()))
            plugIn = static_cast<CBrickPlugInCreateBricks*>(brick->HasPlugIn(kind));
    result->SetInteger(plugIn ? long(plugIn->m_Created) : 0L);
}
