// The shape editor's commands: keys, the mouse wheel, the context menu, whole-shape transforms,
// smart align, segment order, breaking a closed outline open, deleting and selecting points, and
// the clipboard. Each change ends by handing the working shape to the holder.
#include <algorithm>
#include <cmath>

#include "editors/EditorKeys.h"
#include "editors/Shape2DContainer.h"
#include "editors/Shape2DEditor.h"
#include "editors/ShapeEditorFunctionCommand.h"
#include "app/Keyboard.h"
#include "gui/JFrameWindow.h"
#include "gui/JMenu.h"
#include "gui/JWindowControls.h"
#include "object/ObjectClipboard.h"
#include "object/Undo.h"
#include "runtime/Command.h"

using Kestrovar::CShape2D;

namespace {

// Pick radii, in screen pixels.
constexpr float kMenuRadius = 10.0f;
// DeleteSelectedPoints uses it to find a point again at the position it just recorded, so it needs
// to cover little more than a distance of zero.
constexpr float kSamePointRadius = 0.1f;
// For picks where the nearest element is wanted at any distance.
constexpr float kEverywhere = 9e9f;

// Smart align pulls together coordinates at most this far apart.
constexpr float kAlignDistance = 16.0f;

// Half the gap between the two ends of a broken outline.
const CFPoint kBreakOffset(4.0f, -2.0f);

// Rotate takes radians; the wheel and the digit keys count in degrees through these two.
constexpr float kDegree = 0.017453292f;
constexpr float kQuarterTurn = 1.5707964f;

// Each binds the editor, a method and a fixed argument, with an optional test for whether the item
// applies. They hold a pointer to the editor, hence the cleanup in the destructor.
typedef CObjectFunctionLParamCommand<CShape2DEditor, unsigned int> CIndexCommand;
typedef CObjectFunctionLParamCommand<CShape2DEditor, float> CAmountCommand;

void AddItem(CJPullDownMenu* menu, const char* title, CCommand* command)
{
    menu->AddItem(new CJTextMenuItem(menu, title, command, 0));
}

}  // namespace

CShape2DEditor::~CShape2DEditor()
{
    CJWindow* menu = m_pContextMenu.Get();
    if (!menu)
        return;
    // The close notice runs now, while the editor is still here; then the menu goes.
    for (CJWindow* child = menu->GetFirstChild(); child; child = child->GetNext()) {
        // This child carries a command that calls ClearMenuSelectedElements on the editor, so it
        // must not run after the destructor. The loop ends at once because the destroyed child can
        // no longer be asked for its neighbour.
        if (dynamic_cast<CCloseNotification*>(child)) {
            child->Destroy();
            break;
        }
    }
    // Fetched again instead of reusing menu, because the notice's command has run in between and
    // the window may be gone.
    if (CJWindow* still = m_pContextMenu.Get())
        still->Close();
}

// =====================================================================================
// Keys and wheel
// =====================================================================================

bool CShape2DEditor::KeyDown(unsigned int code, const CFPoint& mouse)
{
    // Commands wait until an outline being drawn is finished. 118 is the code of 'v', so a new
    // case for a higher code would not be reached unless this limit is raised.
    if (!m_pHolder || m_bDrawing || code < 6 || code > 118)
        return false;
    const bool shift = ShiftIsDown();
    const float step = shift ? 10.0f : 1.0f;
    switch (code) {
    // The y axis points down, so up subtracts. With no selection the arrows move the whole shape,
    // and repeated presses form one undo run until the selection changes.
    case kCharUp: AdjustSelectedPoint(CFPoint(0.0f, -step)); return true;
    case kCharDown: AdjustSelectedPoint(CFPoint(0.0f, step)); return true;
    case kCharLeft: AdjustSelectedPoint(CFPoint(-step, 0.0f)); return true;
    case kCharRight: AdjustSelectedPoint(CFPoint(step, 0.0f)); return true;
    case kCharTab:
        if (shift)
            SelectPrevPoint();
        else
            SelectNextPoint();
        return true;
    // Reported as handled even when nothing is selected, so the key does not pass on to the host.
    case 17:
        if (m_Selection.GetCount() > 0)
            DeleteSelectedPoints();
        return true;
    case kCharEscape:
        // Esc ends a drag (in the level editor its window holds the drag). With no drag it is
        // left to the host: the property window's editing frame closes on it.
        if (!m_bDragging)
            return false;
        // The points stay where the drag left them. As MouseUp acts only while this flag is set,
        // the coming release merges and joins nothing.
        m_bDragging = false;
        if (CJWindow* editorWindow = CEditorTool::GetLevelEditorWindow())
            editorWindow->CancelDrag();
        return true;
    case '+':
    // 1.1892071 is the fourth root of 2 and 0.8408964 its inverse, so four presses double or halve
    // the size and one press of each cancels out.
    case '=': Zoom(shift ? 2.0f : 1.1892071f); return true;
    case '-': Zoom(shift ? 0.5f : 0.8408964f); return true;
    case ',': DemoteSegmentOrderNear(mouse); return true;
    case '.': PromoteSegmentOrderNear(mouse); return true;
    case 'A':
    case 'a':
        // SelectAll leaves the undo reason alone, so it has to be cleared here for the next move
        // to start its own step.
        CUndo::ClearLastCheckpointReason();
        if (shift)
            ClearSelection();
        else
            SelectAll();
        return true;
    case 'D':
    case 'd': ClearSelection(); return true;
    case 'H':
    case 'h': FlipHorizontally(); return true;
    case 'L':
    case 'l': SnapAlignVertices(); return true;
    case 'R':
    case 'r':
        // 5 radians are about 286.5 degrees, which looks like a turn of 73.5 degrees the other
        // way.
        Rotate(shift ? -5.0f : 5.0f);  // radians, not degrees
        return true;
    case 'V':
    case 'v': FlipVertically(); return true;
    default: break;
    }
    if (code >= '0' && code <= '9') {
        // "0" a quarter turn forward; "1" to "5" back and "6" to "9" forward, coarse to fine.
        static const float s_Turns[10] = {kQuarterTurn, -kQuarterTurn, -0.7853982f, -0.2617994f, -0.08726646f,
                                          -kDegree,     kDegree,       0.08726646f, 0.2617994f,  0.7853982f};
        // The digit is the index: '3' turns by -15 degrees and '8' by 15. The pairs 0 and 1, 2 and
        // 9, 3 and 8, 4 and 7, 5 and 6 undo each other.
        Rotate(s_Turns[code - '0']);
        return true;
    }
    return false;
}

bool CShape2DEditor::MouseWheelMoved(int steps, const CFPoint&)
{
    if (!m_pHolder || m_bDrawing)
        return false;
    const bool big = ShiftIsDown();
    if (CtrlIsDown()) {
        // One step scales by the 64th root of 2, so 64 steps double the shape; with Shift a step
        // counts as ten, about 1.114. Negative steps give the inverse factor, so rolling back
        // restores the size.
        const float base = std::pow(2.0f, (big ? 10.0f : 1.0f) / 64.0f);
        Zoom(std::pow(base, float(steps)));
    } else {
        // One degree for each step, or ten with Shift.
        Rotate(float(steps) * (big ? 10.0f : 1.0f) * kDegree);
    }
    return true;
}

// =====================================================================================
// Context menu
// =====================================================================================

void CShape2DEditor::FillContextMenu(CJPullDownMenu* menu, const CFPoint& p)
{
    // Kept in members as well as in the commands, so that Draw can highlight the elements the menu
    // is about until it closes. The commands carry the indexes found now.
    m_MenuPoint = FindClosestPoint(p, kMenuRadius, kNone);
    if (m_MenuPoint != kNone) {
        AddItem(menu, "&Del&ete Point",
                new CIndexCommand(this, &CShape2DEditor::DeletePoint, m_MenuPoint, &CShape2DEditor::CanDeletePoint));
        menu->AddSeparator();
    }

    float t = 0.0f;
    // Searched independently of the point, so near a corner the menu offers both the point's and
    // the segment's commands.
    m_MenuSegment = FindClosestSegment(p, kMenuRadius, &t);
    if (m_MenuSegment != kNone) {
        AddItem(menu, "&> Increase Curve Order",
                new CIndexCommand(this, &CShape2DEditor::PromoteSegmentOrder, m_MenuSegment,
                                  &CShape2DEditor::CanPromoteSegment));
        AddItem(menu, "&< Decrease Curve Order",
                new CIndexCommand(this, &CShape2DEditor::DemoteSegmentOrder, m_MenuSegment,
                                  &CShape2DEditor::CanDemoteSegment));
        menu->AddSeparator();
    }

    // DoSelectAll and not SelectAll, because the menu command must also end the current undo run.
    AddItem(menu, "Select &All Points", new CShapeEditorFunctionCommand(this, &CShape2DEditor::DoSelectAll));
    AddItem(menu, "Select Next Point  &Tab&", new CShapeEditorFunctionCommand(this, &CShape2DEditor::SelectNextPoint));
    menu->AddSeparator();

    AddItem(menu, "Flip &Horizontally", new CShapeEditorFunctionCommand(this, &CShape2DEditor::FlipHorizontally));
    AddItem(menu, "Flip &Vertically", new CShapeEditorFunctionCommand(this, &CShape2DEditor::FlipVertically));
    // The square root of 2 and its inverse: two steps up double the size, and one up and one down
    // cancel out.
    AddItem(menu, "&+ Scale Up", new CAmountCommand(this, &CShape2DEditor::Zoom, 1.4142135f));
    AddItem(menu, "&- Scale Down", new CAmountCommand(this, &CShape2DEditor::Zoom, 0.70710677f));
    AddItem(menu, "&Rotate (can use 0-9)", new CAmountCommand(this, &CShape2DEditor::Rotate, 0.5f));
    AddItem(menu, "Smart A&lign", new CShapeEditorFunctionCommand(this, &CShape2DEditor::SnapAlignVertices));

    const uint32_t segments = m_Shape.GetNumSegments();
    // The move counts as a segment, so at least two drawn segments are needed before a break is
    // offered.
    if (segments > 2 && m_Shape.IsSingleClosedShape()) {
        uint32_t at = FindClosestSegment(p, kEverywhere, &t);
        // BreakShapeAtSegment opens the outline at a segment's start, so choosing the far end
        // means passing the next segment. With five segments, a click at t 0.8 on segment 4 gives
        // (4 + 1) % 5 = 0, the move, whose point is also where segment 4 ends.
        if (at != kNone) {
            // The break goes to the nearer end of the segment.
            if (t > 0.5f)
                at = (at + 1) % segments;
            menu->AddSeparator();
            AddItem(menu, "Break Shape", new CIndexCommand(this, &CShape2DEditor::BreakShapeAtSegment, at));
        }
    }

    // Closing the menu by any route that ends this child clears the highlighted point and segment.
    menu->AddChild(
        new CCloseNotification(new CShapeEditorFunctionCommand(this, &CShape2DEditor::ClearMenuSelectedElements)),
        eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // Remembered for the destructor, which must end the menu before the editor goes.
    m_pContextMenu = menu;
}

void CShape2DEditor::ClearMenuSelectedElements()
{
    m_MenuPoint = kNone;
    m_MenuSegment = kNone;
}

void CShape2DEditorTool::ShowContextMenu(CPoint* screen)
{
    // The menu's pick radii are multiplied by this scale, so it has to match the current zoom.
    UpdateMousePositionScale();
    // In the level editor the menu belongs to its window; on its own the tool's frame takes it.
    CJWindow* owner = GetEditorWindow();
    // Climbs to the nearest enclosing frame and stops there, since the loop ends once an owner is
    // set. If there is none, the tool itself owns the menu.
    for (CJWindow* up = GetParent(); !owner && up; up = up->GetParent())
        if (dynamic_cast<CJFrameWindow*>(up))
            owner = up;
    if (!owner)
        owner = this;
    CJPullDownMenu* menu = new CJPullDownMenu(owner);
    CFPoint p;
    GetMousePosRelShape(&p, screen);
    m_Editor.FillContextMenu(menu, p);
    owner->GetRootParent()->OpenWindow(menu, eWinPosAtPointer);
}

// =====================================================================================
// Whole-shape transforms
// =====================================================================================

void CShape2DEditor::CalculateCenter(CFPoint* out)
{
    // The middle of the bounding box of all coordinates. Curve handles count as well, so it can
    // lie off the middle of the visible outline.
    const uint32_t count = m_Shape.GetNumCoordinates();
    if (count == 0) {
        *out = CFPoint(0.0f, 0.0f);
        return;
    }
    CFPoint low = m_Shape.GetCoordinate(0);
    CFPoint high = low;
    for (uint32_t i = 1; i < count; ++i) {
        const CFPoint& q = m_Shape.GetCoordinate(i);
        low.x = std::min(low.x, q.x);
        low.y = std::min(low.y, q.y);
        high.x = std::max(high.x, q.x);
        high.y = std::max(high.y, q.y);
    }
    // Rounded to whole units, halves to the even neighbour (the default rounding mode).
    *out = CFPoint(std::nearbyint((low.x + high.x) / 2.0f), std::nearbyint((low.y + high.y) / 2.0f));
}

void CShape2DEditor::TranslateToSetCenterTo(const CFPoint& target)
{
    if (m_Shape.GetNumCoordinates() > 0) {
        CFPoint centre;
        CalculateCenter(&centre);
        const CFPoint d = target - centre;
        for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i)
            m_Shape.SetCoordinate(i, m_Shape.GetCoordinate(i) + d);
    }
    // Sent for an empty shape too. Rotate relies on this call and does not notify by itself.
    Notify(true);
}

void CShape2DEditor::Zoom(float factor)
{
    CFPoint c;
    // Taken once before the loop, so that points already scaled do not shift the centre for the
    // rest. With centre 10 and factor 0.5, a coordinate at 14 goes to 12.
    CalculateCenter(&c);
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i)
        m_Shape.SetCoordinate(i, c + (m_Shape.GetCoordinate(i) - c) * factor);
    Notify(true);
}

void CShape2DEditor::Rotate(float radians)
{
    CFPoint c;
    CalculateCenter(&c);
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint& q = m_Shape.GetCoordinate(i);
        // The turn is done with the vertical scale divided out and put back afterwards, so that a
        // stretched shape turns without shearing. The scale must not be zero; at 1 the two steps
        // cancel.
        CFPoint d(q.x - c.x, (q.y - c.y) / m_VerticalScale);
        d.Rotate(radians);
        m_Shape.SetCoordinate(i, CFPoint(c.x + d.x, c.y + d.y * m_VerticalScale));
    }
    // Turning moves the bounding box: put its centre back where it was.
    TranslateToSetCenterTo(c);
}

void CShape2DEditor::FlipHorizontally()
{
    CFPoint c;
    // The rounded centre is the mirror line, so a box of odd width shifts: x from 0 to 5 mirrors
    // about 2 and covers -1 to 4. That box's middle, 1.5, rounds to 2 again, so a second flip
    // brings the shape back.
    CalculateCenter(&c);
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint& q = m_Shape.GetCoordinate(i);
        m_Shape.SetCoordinate(i, CFPoint(c.x - (q.x - c.x), q.y));
    }
    Notify(true);
}

void CShape2DEditor::FlipVertically()
{
    CFPoint c;
    // Mirrors about the rounded centre: with centre 10, a y of 4 becomes 16. Control points are
    // mirrored like end points, which keeps the curves in form.
    CalculateCenter(&c);
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint& q = m_Shape.GetCoordinate(i);
        m_Shape.SetCoordinate(i, CFPoint(q.x, c.y - (q.y - c.y)));
    }
    Notify(true);
}

void CShape2DEditor::SnapAlignVertices()
{
    // One point has nothing to align with, so the command then takes the whole shape and leaves it
    // selected.
    if (m_Selection.GetCount() < 2)
        SelectAll();
    const uint32_t count = m_Shape.GetNumCoordinates();
    const bool wasClosed = m_Shape.IsSingleClosedShape();
    const uint32_t selected = m_Selection.GetCount();
    // Each selected point in turn gathers its neighbours and moves the group to their average,
    // working on positions already changed by earlier turns, so the selection order can affect the
    // result. With x at 0, 10 and 30, the first turn puts 0 and 10 at 5; 30 is then 25 away and
    // stays.
    for (uint32_t i = 0; i < selected; ++i) {
        if (m_Selection[i] >= count)
            continue;
        // A copy and not a reference: the second loop overwrites this very coordinate while still
        // comparing the others with its old position.
        const CFPoint p = m_Shape.GetCoordinate(m_Selection[i]);
        CFPoint sum = p;
        uint32_t nearX = 0;
        uint32_t nearY = 0;
        for (uint32_t j = 0; j < selected; ++j) {
            if (j == i || m_Selection[j] >= count)
                continue;
            const CFPoint& q = m_Shape.GetCoordinate(m_Selection[j]);
            // The axes are tested separately, so two points far apart in height can still end up
            // on a common x.
            if (std::fabs(q.x - p.x) <= kAlignDistance) {
                sum.x += q.x;
                ++nearX;
            }
            if (std::fabs(q.y - p.y) <= kAlignDistance) {
                sum.y += q.y;
                ++nearY;
            }
        }
        if (nearX == 0 && nearY == 0)
            continue;
        // The 1 stands for the point itself. On a closed outline with everything selected, the
        // shared corner is present as first and last coordinate and so counts twice in the
        // average.
        const float x = sum.x / float(1 + nearX);
        const float y = sum.y / float(1 + nearY);
        for (uint32_t j = 0; j < selected; ++j) {
            if (m_Selection[j] >= count)
                continue;
            CFPoint q = m_Shape.GetCoordinate(m_Selection[j]);
            if (nearX > 0 && std::fabs(q.x - p.x) <= kAlignDistance)
                q.x = x;
            if (nearY > 0 && std::fabs(q.y - p.y) <= kAlignDistance)
                q.y = y;
            m_Shape.SetCoordinate(m_Selection[j], q);
        }
    }
    // The two ends of a closed outline are one point: when only one of them was aligned, the
    // other follows, so that aligning never opens the outline.
    if (wasClosed && count > 1) {
        const uint32_t last = count - 1;
        if (IsSelected(0) && !IsSelected(last))
            m_Shape.SetCoordinate(last, m_Shape.GetCoordinate(0));
        else if (IsSelected(last) && !IsSelected(0))
            m_Shape.SetCoordinate(0, m_Shape.GetCoordinate(last));
    }
    Notify(true);
}

// =====================================================================================
// Deleting points
// =====================================================================================

bool CShape2DEditor::CanDeletePoint(unsigned int coordinate) { return coordinate < m_Shape.GetNumCoordinates(); }

// Makes no range check of its own; the menu item pairs it with CanDeletePoint.
void CShape2DEditor::DeletePoint(unsigned int coordinate)
{
    m_Shape.RemoveCoordinate(coordinate);
    const int32_t at = m_Selection.Find(coordinate);
    if (at >= 0)
        m_Selection.RemoveByIndex(uint32_t(at));
    Notify(true);
    m_bMoveInProgress = false;
}

void CShape2DEditor::DeleteSelectedPoints()
{
    // Indexes shift with every removal: find each selected point again by where it was.
    CArrayPOD<CFPoint> positions;
    // All positions are recorded before the first removal, while the selected indexes still fit.
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i)
        if (m_Selection[i] < m_Shape.GetNumCoordinates())
            positions.Add(m_Shape.GetCoordinate(m_Selection[i]));
    for (const CFPoint& position : positions) {
        // Each recorded position removes one coordinate, the lowest index in case of a tie, so two
        // selected points on one spot are both taken. A position with no point left is skipped.
        const uint32_t found = FindClosestPoint(position, kSamePointRadius, kNone);
        if (found != kNone)
            m_Shape.RemoveCoordinate(found);
    }
    Notify(true);
    ClearSelection();
}

// =====================================================================================
// Selection
// =====================================================================================

void CShape2DEditor::SelectAll()
{
    m_Selection.Zero();
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i)
        m_Selection.Add(i);
    // The undo reason is deliberately not cleared here. AdjustSelectedPoint comes through this
    // method on every step when nothing is selected, and clearing it would split one run of moves
    // into many undo steps.
    m_bMoveInProgress = false;
}

// The result tells AdjustSelectedPoint whether it must empty the selection again after its step.
bool CShape2DEditor::SelectAllIfNone()
{
    if (m_Selection.GetCount() > 0)
        return false;
    SelectAll();
    return true;
}

void CShape2DEditor::DoSelectAll()
{
    CUndo::ClearLastCheckpointReason();
    SelectAll();
}

void CShape2DEditor::SelectNextPoint()
{
    const uint32_t count = m_Shape.GetNumCoordinates();
    if (count < 2)
        return;
    // Read before the selection is cleared. An empty selection counts as point 0, so the first Tab
    // selects point 1.
    const uint32_t current = m_Selection.GetCount() > 0 ? m_Selection[0] : 0;
    ClearSelection();
    // With three or more coordinates the last is skipped: on a closed outline it is the first.
    const uint32_t limit = count >= 3 ? count - 1 : count;
    // With five coordinates the limit is 4: point 2 leads to 3, and 3 wraps to 0. An index beyond
    // the limit also wraps.
    const uint32_t next = current + 1 >= limit ? 0 : current + 1;
    m_Selection.Add(next);
}

void CShape2DEditor::SelectPrevPoint()
{
    const uint32_t count = m_Shape.GetNumCoordinates();
    if (count < 2)
        return;
    const uint32_t current = m_Selection.GetCount() > 0 ? m_Selection[0] : 0;
    ClearSelection();
    // From point 0, from an empty selection or from an index past the end it goes to the last
    // coordinate; with five coordinates that is 4.
    m_Selection.Add(current == 0 || current >= count ? count - 1 : current - 1);
}

// =====================================================================================
// Segment order and breaking
// =====================================================================================

bool CShape2DEditor::CanPromoteSegment(unsigned int segment)
{
    if (segment >= m_Shape.GetNumSegments())
        return false;
    // The order runs from line to kTwoCoordinateCurve to kThreeCoordinateCurve. A move has no
    // order, and the last type is already the top.
    const uint32_t type = m_Shape.GetSegmentType(segment);
    return type == CShape2D::kLineTo || type == CShape2D::kTwoCoordinateCurve;
}

void CShape2DEditor::PromoteSegmentOrder(unsigned int segment)
{
    // Checked here as well as in the menu, because the full stop key arrives through
    // PromoteSegmentOrderNear without that test.
    if (!CanPromoteSegment(segment))
        return;
    const bool line = m_Shape.GetSegmentType(segment) == CShape2D::kLineTo;
    // The holder hears of it only when the type really changed. The segment then owns one
    // coordinate more, so the indexes of all coordinates behind it go up by one.
    if (m_Shape.SetSegmentType(segment, line ? CShape2D::kTwoCoordinateCurve : CShape2D::kThreeCoordinateCurve))
        Notify(true);
}

bool CShape2DEditor::CanDemoteSegment(unsigned int segment)
{
    if (segment >= m_Shape.GetNumSegments())
        return false;
    const uint32_t type = m_Shape.GetSegmentType(segment);
    return type == CShape2D::kTwoCoordinateCurve || type == CShape2D::kThreeCoordinateCurve;
}

void CShape2DEditor::DemoteSegmentOrder(unsigned int segment)
{
    if (!CanDemoteSegment(segment))
        return;
    // One step down at a time: a kThreeCoordinateCurve needs two calls to become a line.
    const bool cubic = m_Shape.GetSegmentType(segment) == CShape2D::kThreeCoordinateCurve;
    if (m_Shape.SetSegmentType(segment, cubic ? CShape2D::kTwoCoordinateCurve : CShape2D::kLineTo))
        Notify(true);
}

void CShape2DEditor::PromoteSegmentOrderNear(const CFPoint& p)
{
    const uint32_t segment = FindClosestSegment(p, kMenuRadius, nullptr);
    if (segment == kNone)
        return;
    // Has to be read before the promotion changes the type. Only a former line takes its control
    // point from the mouse; a curve that gains a second one keeps what SetSegmentType gave it.
    const bool wasLine = m_Shape.GetSegmentType(segment) == CShape2D::kLineTo;
    PromoteSegmentOrder(segment);
    CShape2D::CSegmentInfo info;
    // The segment is read again because the promotion may have been refused, and writing the
    // coordinate would then move an end point.
    if (wasLine && m_Shape.GetSegmentInfo(segment, &info) && info.m_Type == CShape2D::kTwoCoordinateCurve) {
        // The new curve bends towards the mouse.
        m_Shape.SetCoordinate(info.m_FirstCoordinate, p);
        Notify(true);
    }
}

void CShape2DEditor::DemoteSegmentOrderNear(const CFPoint& p)
{
    const uint32_t segment = FindClosestSegment(p, kMenuRadius, nullptr);
    if (segment != kNone)
        DemoteSegmentOrder(segment);
}

void CShape2DEditor::BreakShapeAtSegment(unsigned int segment)
{
    const uint32_t segments = m_Shape.GetNumSegments();
    CShape2D::CSegmentInfo info;
    if (segment >= segments || !m_Shape.GetSegmentInfo(segment, &info))
        return;
    // A move starts where it moves to (its start is the origin, which is not on the shape).
    const CFPoint start = info.m_Type == CShape2D::kMoveTo ? info.m_End : info.m_Start;
    CShape2D broken(CShape2D::kNonZero, 10);
    broken.MoveTo(start + kBreakOffset);
    // Goes once round the outline from the break, wrapping past the last segment. For a move to A
    // and lines to B, C, D and A, a break at segment 2 starts near B and draws C, D, A and B. The
    // move is passed over without a gap, as the segment before it already ended at A.
    for (uint32_t visited = 0; visited < segments; ++visited) {
        if (!m_Shape.GetSegmentInfo((segment + visited) % segments, &info))
            continue;
        switch (info.m_Type) {
        case CShape2D::kLineTo: broken.LineTo(info.m_End); break;
        case CShape2D::kTwoCoordinateCurve: broken.CubicCurveTo(info.m_Control1, info.m_End); break;
        case CShape2D::kThreeCoordinateCurve: broken.QuadCurveTo(info.m_Control1, info.m_Control2, info.m_End); break;
        default: break;
        }
    }
    // The outline's other end stops short of the start. It is the last point drawn to, also when
    // the last segment visited is the move (a break at segment 1), which draws nothing.
    const uint32_t last = broken.GetNumCoordinates() - 1;
    // With the offset (4, -2) added at the start and taken off here, the two ends lie 8 units
    // apart across and 4 down.
    if (last > 0)
        broken.SetCoordinate(last, broken.GetCoordinate(last) - kBreakOffset);
    m_Shape = broken;
    // The coordinates now start at another point, so the old selected indexes would mean different
    // ones.
    m_Selection.Zero();
    m_bMoveInProgress = false;
    Notify(true);
}

// =====================================================================================
// Clipboard
// =====================================================================================

bool CShape2DEditor::Copy(CJWindow::CClipboardQueryType query)
{
    if (!m_pHolder || m_bDrawing)
        return false;
    // Any other query only asks whether copying is possible and leaves the clipboard as it is. An
    // empty shape can be copied too.
    if (query == CJWindow::ePerform) {
        CShape2DContainer container;
        container.ResetToDefault();
        container.m_Shape = m_Shape;
        CObjectClipboard::Instance()->CopyToClipboard(&container);
    }
    return true;
}

bool CShape2DEditor::Cut(CJWindow::CClipboardQueryType query)
{
    // Copy comes first, so that nothing is deleted when copying is refused. For a plain query its
    // answer serves for both, as Delete has the same conditions.
    if (!Copy(query))
        return false;
    if (query == CJWindow::ePerform)
        Delete(CJWindow::ePerform);
    return true;
}

bool CShape2DEditor::Paste(CJWindow::CClipboardQueryType query)
{
    if (!m_pHolder || m_bDrawing)
        return false;
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    if (!clipboard->ObjectOnClipboardIsA(CShape2DContainer::SGetClassInfo()))
        return false;
    if (query != CJWindow::ePerform)
        return true;
    // The clipboard is outside data: a shape whose text does not read gives no object, and the
    // shape stays as it was.
    CObject* object = clipboard->GetObjectFromClipboard(false);
    CShape2DContainer* container = TemplateSafeCast<CShape2DContainer>(object);
    // Reached with no object or with one of another class; deleting null does nothing, so both
    // cases share this path.
    if (!container) {
        delete object;
        return false;
    }
    // The pasted shape becomes the working shape too, so the next edit starts from it.
    m_Shape = container->m_Shape;
    // The object read from the clipboard belongs to this method and is deleted on both paths, here
    // only after its shape has been copied.
    delete object;
    // The dragged index refers to the shape just replaced, so the drag cannot go on.
    m_bDragging = false;
    ClearSelection();
    Notify(true);
    return true;
}

// Empties the whole shape, whatever is selected; single points go through DeleteSelectedPoints.
// With no coordinates left, the next left press starts a new outline.
bool CShape2DEditor::Delete(CJWindow::CClipboardQueryType query)
{
    if (!m_pHolder || m_bDrawing)
        return false;
    if (query == CJWindow::ePerform) {
        m_Shape.Empty();
        Notify(true);
        ClearSelection();
    }
    return true;
}
