/*
 * Draws a box with handles round the selected bricks and decorations and turns handle drags and
 * wheel clicks into rotations and scalings of them. The box is held as upright edges, a centre and
 * an angle, and the handle positions are worked out from these whenever they are drawn or
 * hit-tested. A selection change must rebuild the box first; after that each rotation or scaling
 * updates the box and the objects by the same amount about the same centre, so the handles follow
 * the objects. Drags work in increments: each mouse event measures from where the handle is now
 * and applies only the remaining change.
 */
#include "game/editor/RotateAndScaleTool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Keyboard.h"
#include "editors/EditorKeys.h"
#include "game/core/BrickBase.h"
#include "game/core/Decorations.h"
#include "game/core/LayeredSprite.h"
#include "game/progress/GeneralObjects.h"
#include "image/FrameInterface.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "object/Undo.h"

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The direction of a handle straight above the centre, in screen coordinates.
constexpr float kStraightUp = 4.712389f;
// Wheel clicks to the second decimal place of a degree are not needed: 72 of these steps make a
// full turn.
constexpr float kWheelRotateStep = 0.0872665f;  // 5 degrees
constexpr float kWheelScaleUp = 1.05f;
constexpr float kWheelScaleDown = 0.952381f;  // 1 / 1.05
// How far the handles stand off the box, and the rotator above the top handle.
constexpr float kHandleGap = 6.0f;
// With the gap of 6 the rotator stands 21 pixels above the box. The stem is longer than two pick
// radii, so no point hits both the top handle and the rotator.
constexpr float kRotatorStem = 15.0f;
// Squared pick radius: a handle within 5 pixels of the pointer is hit.
constexpr float kPickRadiusSquared = 25.0f;

// Brings an angle into the range from 0 up to but not including 2 pi. fmod keeps the sign of its
// input, so -0.1 stays -0.1 and then becomes about 6.183.
float Normalise(float angle)
{
    angle = std::fmod(angle, kTwoPi);
    if (angle < 0.0f)
        angle += kTwoPi;
    // fmod of a value just below 0 can round up to exactly 2 pi.
    return angle >= kTwoPi ? 0.0f : angle;
}

float Distance(const CFPoint& a, const CFPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Index 0 stands for "no sequence" and gives null, which callers treat as no image or no cursor.
CSequence* SequenceItem(unsigned int index) { return index != 0 ? GetSequenceListItem(index) : nullptr; }

const CCodeStringTable EditingHandleTypeStrings[] = {
    {eHandleTopLeft, "Top Left", nullptr},
    {eHandleTopRight, "Top Right", nullptr},
    {eHandleBottomRight, "Bottom Right", nullptr},
    {eHandleBottomLeft, "Bottom Left", nullptr},
    {eHandleTop, "Top", nullptr},
    {eHandleBottom, "Bottom", nullptr},
    {eHandleLeft, "Left", nullptr},
    {eHandleRight, "Right", nullptr},
    {eHandleRotator, "Rotator", nullptr},
    {eHandleOrigin, "Origin", nullptr},
    {0, nullptr, nullptr},
};

}  // namespace

CCodeTableList EditingHandleTypeTable(EditingHandleTypeStrings);

// ======== Options ========

IMPLEMENT_PERSISTENT_CLASS(CRotateAndScaleToolHandleOptions, 1.0f)

void CRotateAndScaleToolHandleOptions::AddProperties()
{
    using C = CRotateAndScaleToolHandleOptions;
    auto d = Declare<C>();
    d.List("Image", &C::m_Image, &DefaultSequenceList);
    d.List("Can Drag Cursor", &C::m_CanDragCursor, &DefaultSequenceList);
    // Also decides whether the handle can be dragged at all: MouseDragged refuses to grab a handle
    // without this cursor.
    d.List("Dragging Cursor", &C::m_DraggingCursor, &DefaultSequenceList);
    d.String("Tool Tip", &C::m_ToolTip);
}

CRotateAndScaleToolHandleOptions::CRotateAndScaleToolHandleOptions() { InitProperties(); }
CRotateAndScaleToolHandleOptions::~CRotateAndScaleToolHandleOptions() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CRotateAndScaleToolOptions, 1.0f)

void CRotateAndScaleToolOptions::AddProperties()
{
    using C = CRotateAndScaleToolOptions;
    auto d = Declare<C>();
    // Item i holds the options of handle i, since GetHandleOptions indexes the array by handle
    // number; the item names therefore come from the handle table.
    d.PropertyArray("Handle List", &C::m_NumHandleOptions, &C::m_HandleOptions,
                    CPObjectElement<CRotateAndScaleToolHandleOptions>("Handle")
                        .DefaultClass(CRotateAndScaleToolHandleOptions::SGetClassInfo())
                        .ShowEditorInline()
                        .HideDelete()
                        .FixedClass())
        .ItemNames(&EditingHandleTypeTable);
}

CRotateAndScaleToolOptions::CRotateAndScaleToolOptions() { InitProperties(); }
CRotateAndScaleToolOptions::~CRotateAndScaleToolOptions() { FreeProperties(); }

CRotateAndScaleToolOptions* CRotateAndScaleToolOptions::Instance()
{
    return GeneralObjectNamed<CRotateAndScaleToolOptions>("Rotate And Scale Tool Options");
}

// Accepts the -1 that GetHandleNearPoint returns for a miss and gives null for it, as for a number
// past the end, so callers can pass a hit-test result straight in.
CRotateAndScaleToolHandleOptions* CRotateAndScaleToolOptions::GetHandleOptions(int handle) const
{
    return handle >= 0 && unsigned(handle) < m_NumHandleOptions ? m_HandleOptions[handle] : nullptr;
}

// ======== Handles ========

int CRotateAndScaleTool::CEditingHandles::GetHandleNearPoint(const CPoint& point, CFPoint* offset) const
{
    int found = -1;
    // Starting at the pick radius lets one comparison test both "close enough" and "closer than
    // the last hit". A handle 3 across and 4 down from the pointer gives 25 and still counts; of
    // two equally near handles the later one wins.
    float nearest = kPickRadiusSquared;
    for (int i = 0; i < eNumEditingHandles; ++i) {
        const float dx = m_Handles[i].x - float(point.x);
        const float dy = m_Handles[i].y - float(point.y);
        const float squared = dx * dx + dy * dy;
        if (squared <= nearest) {
            nearest = squared;
            found = i;
            // The offset runs from the pointer to the handle and is written only on a hit; after a
            // miss it keeps its old value.
            if (offset)
                *offset = CFPoint(dx, dy);
        }
    }
    return found;
}

// ======== The tool ========

CRotateAndScaleTool::CRotateAndScaleTool(const CJWindow* parent, CRotateAndScaleToolEditor* editor)
    : CEditorTool(parent), m_pEditor(editor)
{
    SetTitle(CJString("CRotateAndScaleTool"));
    SetPosAndSize(0, 0, 9999, 9999);
}

bool CRotateAndScaleTool::SomethingIsSelected() const
{
    if (!m_pEditor)
        return false;
    CArrayPOD<CObject*> objects;
    m_pEditor->GetSelectedObjects(&objects);
    return objects.GetCount() != 0;
}

// The option switches off drawing, hovering, tool tips and dragging together. The wheel tests only
// for a selection, so it works with the handles hidden.
bool CRotateAndScaleTool::HandlesAreLive() const
{
    return CLevelEditorOptions::Instance().m_AddRotateAndScaleHandlesToSelectedObjects && SomethingIsSelected();
}

void CRotateAndScaleTool::GetBoundingRectForSelectedObjects(CRect* rect) const
{
    rect->SetEmpty();
    if (!m_pEditor)
        return;
    CArrayPOD<CObject*> objects;
    m_pEditor->GetSelectedObjects(&objects);
    for (unsigned int i = 0; i < objects.GetCount(); ++i) {
        CRect own;
        if (CBrickBase* brick = TemplateSafeCast<CBrickBase>(objects[i])) {
            CLayeredSprite* sprite = brick->GetOwnerSprite();
            if (!sprite)
                continue;
            sprite->GetBoundingRect(&own);
            // A brick sprite's rectangle is relative to its position and must be moved there
            // before it joins the union; a decoration's rectangle is used as it comes.
            own.Offset(int32_t(std::lrint(sprite->m_Position.x)), int32_t(std::lrint(sprite->m_Position.y)));
        } else if (CDecoration* decoration = TemplateSafeCast<CDecoration>(objects[i])) {
            decoration->GetBoundingRect(&own);
        } else {
            continue;
        }
        if (!own.IsEmpty())
            rect->GrowToIncludeSupportEmpty(&own);
    }
}

// Starts a fresh upright box round the selection, whatever the angle of the objects in it. Edges
// 100, 50, 200, 90 give the centre (150, 70). Running this in mid-drag would straighten the box
// and could move the pivot.
void CRotateAndScaleTool::UpdateCenterPointForSelection()
{
    CRect rect;
    GetBoundingRectForSelectedObjects(&rect);
    m_BoxLeft = float(rect.left);
    m_BoxTop = float(rect.top);
    m_BoxRight = float(rect.right);
    m_BoxBottom = float(rect.bottom);
    m_Center = CFPoint(float(rect.left + rect.right) * 0.5f, float(rect.top + rect.bottom) * 0.5f);
    m_BoxAngle = 0.0f;
}

void CRotateAndScaleTool::CalculateEditingHandles(CEditingHandles* handles) const
{
    const float l = m_BoxLeft;
    const float t = m_BoxTop;
    const float r = m_BoxRight;
    const float b = m_BoxBottom;
    const float w = (r - l) / 2.0f;
    const float h = (b - t) / 2.0f;
    // The order must match the handle numbers, because the results are looked up by them; the four
    // corners come first and run round the box so that Draw can join neighbours.
    const CFPoint unrotated[eNumEditingHandles] = {
        {l - kHandleGap, t - kHandleGap},
        {r + kHandleGap, t - kHandleGap},
        {r + kHandleGap, b + kHandleGap},
        {l - kHandleGap, b + kHandleGap},
        {l + w, t - kHandleGap},
        {l + w, b + kHandleGap},
        {l - kHandleGap, t + h},
        {r + kHandleGap, t + h},
        {l + w, t - kHandleGap - kRotatorStem},
        {0.0f, 0.0f},
    };
    const float c = std::cos(m_BoxAngle);
    const float s = std::sin(m_BoxAngle);
    for (int i = 0; i < eNumEditingHandles; ++i) {
        const float dx = unrotated[i].x - m_Center.x;
        const float dy = unrotated[i].y - m_Center.y;
        // Screen y grows downwards, so a positive angle turns clockwise. For a box of 100, 50,
        // 200, 90 the rotator starts at (150, 29), 41 above the centre; a quarter turn takes it to
        // (191, 70).
        handles->m_Handles[i] = CFPoint(m_Center.x + dx * c - dy * s, m_Center.y + dx * s + dy * c);
    }
}

void CRotateAndScaleTool::Draw(COffsetClippedProxyFrame* frame)
{
    if (!HandlesAreLive())
        return;
    CEditingHandles handles;
    CalculateEditingHandles(&handles);
    const CColor white(255, 255, 255, 255);
    for (int i = 0; i < 4; ++i)
        frame->LineFloat(handles.m_Handles[i], handles.m_Handles[(i + 1) % 4], white, 1.0f);
    frame->LineFloat(handles.m_Handles[eHandleTop], handles.m_Handles[eHandleRotator], white, 1.0f);
    const CRotateAndScaleToolOptions* options = CRotateAndScaleToolOptions::Instance();
    for (int i = 0; i < eNumEditingHandles; ++i) {
        const CRotateAndScaleToolHandleOptions* handle = options->GetHandleOptions(i);
        // A handle without an image is left undrawn but can still be hit.
        CSequence* image = handle ? SequenceItem(handle->m_Image) : nullptr;
        if (!image)
            continue;
        if (CFrame* art = image->GetpFrameAmbientAnimation(1.0f))
            frame->Blit(art, int32_t(std::lrint(handles.m_Handles[i].x)), int32_t(std::lrint(handles.m_Handles[i].y)),
                        image->GetBlitType());
    }
}

bool CRotateAndScaleTool::MouseMoved(CPoint* point, CPoint*, CSequence** cursor)
{
    if (m_DraggedHandle != -1 || !HandlesAreLive())
        return false;
    CEditingHandles handles;
    CalculateEditingHandles(&handles);
    const int handle = handles.GetHandleNearPoint(*point, nullptr);
    const CRotateAndScaleToolHandleOptions* options = CRotateAndScaleToolOptions::Instance()->GetHandleOptions(handle);
    // Over no handle, or one without this cursor, the caller's cursor stays as it was. The result
    // is false either way.
    if (CSequence* canDrag = options ? SequenceItem(options->m_CanDragCursor) : nullptr; canDrag && cursor)
        *cursor = canDrag;
    return false;
}

bool CRotateAndScaleTool::UpdateToolTip(const CPoint* point)
{
    if (m_DraggedHandle != -1 || !HandlesAreLive())
        return false;
    CEditingHandles handles;
    CalculateEditingHandles(&handles);
    const int handle = handles.GetHandleNearPoint(*point, nullptr);
    const CRotateAndScaleToolHandleOptions* options = CRotateAndScaleToolOptions::Instance()->GetHandleOptions(handle);
    if (!options || options->m_ToolTip.IsEmpty())
        return false;
    CJWindow* owner = GetEditorWindow() ? GetEditorWindow() : this;
    owner->SetScreenToolTip(1, options->m_ToolTip, point->x, point->y);
    return true;
}

bool CRotateAndScaleTool::MouseDragged(CPoint* point, CPoint*, unsigned int buttons, CSequence** cursor)
{
    if (!(buttons & 1u) || !HandlesAreLive())
        return false;
    const bool shift = ShiftIsDown();
    const CRotateAndScaleToolOptions* options = CRotateAndScaleToolOptions::Instance();
    CEditingHandles handles;
    CalculateEditingHandles(&handles);
    // The handle is chosen once, on the first event of a drag. A drag that starts away from the
    // handles leaves m_DraggedHandle at -1 and is ignored until release, even if the pointer later
    // crosses a handle.
    if (!m_DragStarted) {
        m_DragStarted = true;
        const int handle = handles.GetHandleNearPoint(*point, &m_GrabOffset);
        const CRotateAndScaleToolHandleOptions* grabbed = options->GetHandleOptions(handle);
        if (!grabbed || !SequenceItem(grabbed->m_DraggingCursor))
            return false;
        m_DraggedHandle = handle;
        // Kept for the whole drag as the reference for the minimum size, while the box itself
        // changes with each event.
        m_StartHalfWidth = (m_BoxRight - m_BoxLeft) / 2.0f;
        m_StartHalfHeight = (m_BoxBottom - m_BoxTop) / 2.0f;
    }
    if (m_DraggedHandle == -1)
        return false;
    // Adding the grab offset keeps the handle from jumping to the pointer. A handle at (94, 44)
    // pressed at (97, 46) has offset (-3, -2), so a pointer at (107, 56) aims for (104, 54).
    const CFPoint target(float(point->x) + m_GrabOffset.x, float(point->y) + m_GrabOffset.y);
    const CRotateAndScaleToolHandleOptions* dragged = options->GetHandleOptions(m_DraggedHandle);
    CSequence* dragging = dragged ? SequenceItem(dragged->m_DraggingCursor) : nullptr;
    if (!dragging)
        return true;
    if (cursor)
        *cursor = dragging;
    const CFPoint& handle = handles.m_Handles[m_DraggedHandle];
    switch (m_DraggedHandle) {
    case eHandleTopLeft:
    case eHandleTopRight:
    case eHandleBottomRight:
    case eHandleBottomLeft:
        // The ratio of distances from the centre is the factor still to apply: a handle 50 away
        // with its target 60 away gives 1.2. The zero test guards the division, and distances
        // cannot be negative, so dragging past the centre does not mirror the objects.
        if (const float current = Distance(m_Center, handle); current != 0.0f) {
            const float s = Distance(m_Center, target) / current;
            ScaleTowards(s, s, shift);
        }
        break;
    case eHandleTop:
    case eHandleBottom:
        if (const float current = std::fabs(m_Center.y - handle.y); current != 0.0f)
            ScaleTowards(1.0f, std::fabs(m_Center.y - target.y) / current, shift);
        break;
    case eHandleLeft:
    case eHandleRight:
        if (const float current = std::fabs(m_Center.x - handle.x); current != 0.0f)
            ScaleTowards(std::fabs(m_Center.x - target.x) / current, 1.0f, shift);
        break;
    case eHandleRotator: {
        // An unturned box has its rotator at kStraightUp, so subtracting that and the present box
        // angle leaves only the turn still missing. A target straight right of the centre has
        // direction 0, which gives about 1.571, a quarter turn, for an upright box.
        const float direction = Normalise(std::atan2(target.y - m_Center.y, target.x - m_Center.x));
        RotateSelectedObjects(Normalise(direction - kStraightUp - m_BoxAngle), shift);
        break;
    }
    default: break;
    }
    return true;
}

void CRotateAndScaleTool::ScaleTowards(float sx, float sy, bool keepOwnTransform)
{
    // A factor that would take the box below the minimum share of its size at the start of the
    // drag is raised to reach that share exactly; an axis without extent has nothing to keep.
    const float halfWidth = (m_BoxRight - m_BoxLeft) / 2.0f;
    const float halfHeight = (m_BoxBottom - m_BoxTop) / 2.0f;
    // Noted before any clamping, so that a uniform scaling takes one common factor and keeps its
    // proportions; limiting each axis alone could distort it.
    const bool uniform = sx == sy;
    float lowestX = 0.0f;
    float lowestY = 0.0f;
    // The factor applies to the present size, so the limit is converted to it: from a starting
    // half width of 50 and a present one of 40, the lowest factor is 1.25 times kMinimumScale,
    // which ends at 50 times kMinimumScale.
    if (halfWidth > 0.0f && m_StartHalfWidth > 0.0f)
        lowestX = kMinimumScale * m_StartHalfWidth / halfWidth;
    if (halfHeight > 0.0f && m_StartHalfHeight > 0.0f)
        lowestY = kMinimumScale * m_StartHalfHeight / halfHeight;
    if (uniform) {
        sx = sy = std::max(sx, std::max(lowestX, lowestY));
    } else {
        // A factor of exactly 1 marks an axis that is not being dragged, which must stay as it is
        // even if the limit is above 1.
        if (sx != 1.0f)
            sx = std::max(sx, lowestX);
        if (sy != 1.0f)
            sy = std::max(sy, lowestY);
    }
    // Leaves before an undo checkpoint and a refresh are made for no change.
    if (sx == 1.0f && sy == 1.0f)
        return;
    ScaleSelectedObjects(sx, sy, keepOwnTransform);
}

void CRotateAndScaleTool::MouseDoneDragging(CPoint*, unsigned int buttons)
{
    if (!(buttons & 1u))
        return;
    // Both must be reset: the flag lets the next drag choose a handle, and -1 brings hover cursors
    // and tool tips back.
    m_DragStarted = false;
    m_DraggedHandle = -1;
}

bool CRotateAndScaleTool::MouseWheelMoved(int clicks, CPoint*)
{
    if (!SomethingIsSelected() || !CtrlIsDown())
        return false;
    if (ShiftIsDown()) {
        const float step = clicks > 0 ? kWheelScaleUp : kWheelScaleDown;
        // Clicks compound, so three up give 1.05 cubed, about 1.158. Each click is a scaling with
        // its own checkpoint, and the minimum size of ScaleTowards does not apply here.
        for (int i = 0; i < std::abs(clicks); ++i)
            ScaleSelectedObjects(step, step, false);
    } else {
        // The sign of the clicks gives the direction, and all of them go into one rotation: three
        // clicks turn by 15 degrees.
        RotateSelectedObjects(float(clicks) * kWheelRotateStep, false);
    }
    return true;
}

void CRotateAndScaleTool::SelectionChangedMessage()
{
    // Lets go of the handle, which belonged to the old box. m_DragStarted stays set, so a drag in
    // progress does nothing more until the button is released.
    m_DraggedHandle = -1;
    UpdateCenterPointForSelection();
}

void CRotateAndScaleTool::RotateSelectedObjects(float angle, bool keepOwnTransform)
{
    // The box adds up the total angle, while the objects below receive only this step's angle.
    m_BoxAngle = Normalise(m_BoxAngle + angle);
    if (!m_pEditor)
        return;
    CUndoCheckPoint checkpoint("RotateCheckpoint");
    CArrayPOD<CObject*> objects;
    m_pEditor->GetSelectedObjects(&objects);
    bool bricks = false;
    for (unsigned int i = 0; i < objects.GetCount(); ++i) {
        if (CBrickBase* brick = TemplateSafeCast<CBrickBase>(objects[i])) {
            brick->Rotate(angle, &m_Center, keepOwnTransform);
            bricks = true;
        } else if (CDecoration* decoration = TemplateSafeCast<CDecoration>(objects[i])) {
            // Takes no keepOwnTransform, so holding Shift makes no difference to decorations.
            decoration->Rotate(angle, &m_Center);
        }
    }
    // Only changed bricks call for a refresh; decorations alone do without one.
    if (bricks)
        m_pEditor->Refresh(CRefreshOptions{1});
}

void CRotateAndScaleTool::ScaleSelectedObjects(float sx, float sy, bool keepOwnTransform)
{
    // Scales the edges about the centre, which stays put: edges 100 and 200 round 150 with a
    // factor of 1.2 become 90 and 210. The factors run along the unrotated box's axes, as
    // m_BoxAngle is not applied here.
    m_BoxLeft = m_Center.x + sx * (m_BoxLeft - m_Center.x);
    m_BoxRight = m_Center.x + sx * (m_BoxRight - m_Center.x);
    m_BoxTop = m_Center.y + sy * (m_BoxTop - m_Center.y);
    m_BoxBottom = m_Center.y + sy * (m_BoxBottom - m_Center.y);
    if (!m_pEditor)
        return;
    // Made before the first object is changed, and alive until the function returns, so it spans
    // the whole selection and the refresh.
    CUndoCheckPoint checkpoint("ScaleCheckpoint");
    CArrayPOD<CObject*> objects;
    m_pEditor->GetSelectedObjects(&objects);
    bool bricks = false;
    for (unsigned int i = 0; i < objects.GetCount(); ++i) {
        if (CBrickBase* brick = TemplateSafeCast<CBrickBase>(objects[i])) {
            brick->Scale(sx, sy, &m_Center, keepOwnTransform);
            bricks = true;
        } else if (CDecoration* decoration = TemplateSafeCast<CDecoration>(objects[i])) {
            decoration->Scale(sx, sy, &m_Center);
        }
    }
    if (bricks)
        m_pEditor->Refresh(CRefreshOptions{1});
}
