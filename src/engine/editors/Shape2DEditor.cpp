/*
 * Picks, drags, splits and draws the points of a vector shape, working on a copy that goes to the
 * holder after a change. A left press either extends a new outline (m_bDrawing) or selects a point
 * and starts a drag (m_bDragging); mouse moves then shift the selection, and the release merges or
 * joins a point dropped on another. Pick distances are screen pixels turned into shape units by
 * m_MousePositionScale, so the tool refreshes that scale before it forwards a press, move, release
 * or wheel step. The tool converts screen points through its host and leaves all shape state to
 * the editor.
 */
#include "editors/Shape2DEditor.h"

#include "editors/EditorKeys.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "image/FrameInterface.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/SequenceList.h"
#include "object/Undo.h"

using Kestrovar::CShape2D;

namespace {

// Pick radii, in screen pixels.
constexpr float kPressRadius = 8.0f;
// Wider than the press radius: the moving cursor already appears 10 pixels from a point, while a
// press picks it up within 8.
constexpr float kHoverPointRadius = 10.0f;
constexpr float kHoverSegmentRadius = 5.0f;
constexpr float kDropRadius = 4.0f;
// Reaches any point in practice, yet its square, about 8.1e19 at scale 1, still fits a float.
// FindClosestPoint squares its limit, so a value near the float maximum would overflow there.
constexpr float kEverywhere = 9e9f;

}  // namespace

CShape2DEditor::CShape2DEditor() : m_Shape(CShape2D::kNonZero, 10) {}

// The holder is kept as a plain pointer and used by every later Notify, so it has to stay alive
// until another call replaces it. A holder without a shape is still edited, starting from an empty
// one.
void CShape2DEditor::SelectShape(CShape2DHolder* holder)
{
    m_pHolder = holder;
    const CShape2D* shape = holder ? holder->GetpShape() : nullptr;
    if (shape)
        m_Shape = *shape;
    else
        m_Shape.Empty();
    m_bDrawing = false;
    m_bDragging = false;
    m_Selection.Zero();
}

// The holder gets the address of the working copy, which later edits change in place, so it has to
// copy whatever it wants to keep.
void CShape2DEditor::Notify(bool finished)
{
    if (m_pHolder)
        m_pHolder->SetShape(&m_Shape, finished);
}

// Both resets matter: clearing the reason keeps the next move from joining the previous undo step,
// and clearing m_bMoveInProgress makes that move's first step report finished as true.
void CShape2DEditor::ClearSelection()
{
    CUndo::ClearLastCheckpointReason();
    m_Selection.Zero();
    m_bMoveInProgress = false;
}

// =====================================================================================
// Picking
// =====================================================================================

uint32_t CShape2DEditor::FindClosestPoint(const CFPoint& p, float radius, uint32_t exclude) const
{
    if (!m_pHolder)
        return kNone;
    uint32_t count = m_Shape.GetNumCoordinates();
    // Dragging one end of a closed outline must not find the other end, which moves with it.
    uint32_t twin = kNone;
    // With five coordinates on a closed outline, excluding 0 also skips 4, and excluding 4 also
    // skips 0. Without this the dragged end would lie at distance zero from its own twin and be
    // taken for a drop target.
    if (count > 1 && m_Shape.IsSingleClosedShape()) {
        if (exclude == 0)
            twin = count - 1;
        else if (exclude == count - 1)
            twin = 0;
    }
    float limit = radius * m_MousePositionScale;
    // Squared distances are compared, which saves a square root per point. With radius 8 and scale
    // 0.5 the limit is 4 and best starts at 16, so a point 3 across and 2 down (13) is found.
    float best = limit * limit;
    uint32_t found = kNone;
    for (uint32_t i = 0; i < count; ++i) {
        if (i == exclude || i == twin)
            continue;
        CFPoint d = m_Shape.GetCoordinate(i) - p;
        float distance = d.x * d.x + d.y * d.y;
        // The strict comparison leaves out a point exactly on the radius and, between points at
        // the same distance, keeps the lowest index.
        if (distance < best) {
            best = distance;
            found = i;
        }
    }
    return found;
}

uint32_t CShape2DEditor::FindClosestSegment(const CFPoint& p, float radius, float* t) const
{
    if (!m_pHolder)
        return kNone;
    // Passed on as a plain distance, not squared as in FindClosestPoint. Callers that need only
    // the segment pass null for t.
    float best = radius * m_MousePositionScale;
    return m_Shape.FindClosestSegment(p, t, &best);
}

// =====================================================================================
// Mouse
// =====================================================================================

bool CShape2DEditor::MouseDown(CMouseButtonNumber button, const CFPoint& p)
{
    // Every change goes to the holder: without one there is nothing to edit.
    if (!m_pHolder)
        return false;
    if (button == eLeftButton) {
        // Once the shape has points, a left press edits them; a new outline can start only from an
        // empty shape.
        if (!m_bDrawing && m_Shape.GetNumCoordinates() > 0)
            return SelectPointAt(p);

        // The anchor moves with each click, so the rubber band runs from the latest click to the
        // mouse.
        m_NewPointAnchor = p;
        m_RubberBandOffset = CFPoint(0.0f, 0.0f);
        if (!m_bDrawing) {
            m_bDrawing = true;
            m_Shape.Empty();
            m_Selection.Zero();
        }
        uint32_t count = m_Shape.GetNumCoordinates();
        // The first click sets the start and later ones add lines. A click that has coordinate 0
        // as its nearest point within the radius closes the outline, but only from two coordinates
        // on; a second click beside the first just adds a line.
        if (count == 0) {
            m_Shape.MoveTo(p);
        } else if (count > 1 && FindClosestPoint(p, kPressRadius, kNone) == 0) {
            m_Shape.Close();
            m_bDrawing = false;
        } else {
            m_Shape.LineTo(p);
        }
        // After the first click there is one coordinate and the flag is false; from the second
        // click on it is true.
        Notify(m_Shape.GetNumCoordinates() > 1);
        return true;
    }
    if (button == eRightButton) {
        // Outside drawing the right button is left unhandled, which is what lets the tool open its
        // context menu.
        if (m_bDrawing && m_Shape.GetNumCoordinates() >= 1) {
            CloseShape();
            return true;
        }
    }
    return false;
}

void CShape2DEditor::CloseShape()
{
    m_bDragging = false;
    if (!m_bDrawing)
        return;
    // Shift finishes the new shape as an open path.
    if (!ShiftIsDown()) {
        m_Shape.Close();
        Notify(true);
    }
    // With Shift nothing is sent here, because MouseDown already handed over the open path after
    // its last click.
    m_bDrawing = false;
}

// Looks for a point first and for a segment only when no point is in reach, so a press close to a
// corner never splits the line beside it. Ctrl toggles the point in the selection; a plain press
// on an unselected point makes it the whole selection. A plain press on a selected point leaves
// the selection alone, so that a group can be dragged by any of its points.
bool CShape2DEditor::SelectPointAt(const CFPoint& p)
{
    bool ctrl = CtrlIsDown();
    uint32_t i = FindClosestPoint(p, kPressRadius, kNone);
    if (i != kNone) {
        if (ctrl) {
            CUndo::ClearLastCheckpointReason();
            int32_t at = m_Selection.Find(i);
            if (at >= 0)
                m_Selection.RemoveByIndex(uint32_t(at));
            else
                m_Selection.Add(i);
            m_bMoveInProgress = false;
        } else if (!IsSelected(i)) {
            ClearSelection();
            m_Selection.Add(i);
        }
        m_bNearPoint = false;
        m_bJoin = false;
        m_bDragging = true;
        m_DraggedPoint = i;
        // MouseMoved measures its steps from here, so without this the first move would jump by
        // the distance from an older mouse position.
        m_LastMousePosition = p;
        return true;
    }
    // A Ctrl press that misses counts as handled and keeps the selection, so a near miss while
    // gathering points loses nothing.
    if (ctrl)
        return true;

    m_Selection.Zero();
    if (!m_pHolder)
        return false;
    float t = 0.0f;
    uint32_t segment = FindClosestSegment(p, kPressRadius, &t);
    if (segment == kNone)
        return false;
    // A click on a segment inserts a point there and drags it at once.
    CUndo::ClearLastCheckpointReason();
    // Splitting also notifies the holder, so the inserted point is stored even when no drag
    // follows.
    SplitSegmentAt(segment, t);
    m_Selection.Zero();
    // The split shifts the coordinate indexes, so the inserted point is looked up again by
    // position, as the coordinate nearest the press at any distance.
    m_DraggedPoint = FindClosestPoint(p, kEverywhere, kNone);
    m_LastMousePosition = p;
    if (m_DraggedPoint != kNone)
        m_Selection.Add(m_DraggedPoint);
    m_bMoveInProgress = false;
    m_bNearPoint = false;
    m_bJoin = false;
    m_bDragging = m_DraggedPoint != kNone;
    return true;
}

void CShape2DEditor::SplitSegmentAt(uint32_t segment, float t)
{
    if (m_Shape.SplitSegmentAt(segment, t))
        Notify(true);
}

// The step comes from m_LastMousePosition, which is updated on every call, dragging or not. The
// rubber band offset is likewise kept current, though a move while drawing returns false.
bool CShape2DEditor::MouseMoved(const CFPoint&, const CFPoint& p)
{
    CFPoint delta = p - m_LastMousePosition;
    m_LastMousePosition = p;
    m_RubberBandOffset = p - m_NewPointAnchor;
    if (!m_bDragging)
        return false;
    // A zero step is skipped because AdjustSelectedPoint would open an undo checkpoint and notify
    // the holder without a change.
    if (delta.x != 0.0f || delta.y != 0.0f)
        AdjustSelectedPoint(delta);
    // Worked out after the points have moved, and remembered: MouseUp acts on these flags instead
    // of testing again, and the cursor and the red marker show the same outcome beforehand.
    m_bNearPoint = DraggingPointNearAnotherPoint(p, &m_bJoin);
    return true;
}

bool CShape2DEditor::MouseUp(CMouseButtonNumber button, const CFPoint&)
{
    if (button != eLeftButton || !m_bDragging)
        return false;
    if (m_bNearPoint) {
        // Uses the same reason as the drag's moves, so that the drop belongs to their undo step,
        // and stays in scope until the holder has been notified.
        CUndoCheckPoint checkpoint(kMoveUndoReason);
        // A join gives the last coordinate the position of the first, whichever end was dragged.
        // On an open path of four points, dropping 3 on 0 joins them, while dropping 3 on 1
        // removes 3.
        uint32_t count = m_Shape.GetNumCoordinates();
        if (m_bJoin && count > 0)
            m_Shape.SetCoordinate(count - 1, m_Shape.GetCoordinate(0));  // the open shape closes
        else
            m_Shape.RemoveCoordinate(m_DraggedPoint);  // dropping a point onto another merges them
        // Removing a coordinate shifts the ones behind it, so the old selected indexes no longer
        // fit.
        m_Selection.Zero();
        Notify(true);
    }
    m_bNearPoint = false;
    m_bJoin = false;
    m_bDragging = false;
    return true;
}

// Applies only to a single selected point, since dropping a group has no one point to merge. The
// join flag is written only when the result is true; on false it keeps its old value, so callers
// have to test the result first.
bool CShape2DEditor::DraggingPointNearAnotherPoint(const CFPoint& p, bool* join) const
{
    if (!m_bDragging || m_Selection.GetCount() != 1)
        return false;
    uint32_t other = FindClosestPoint(p, kDropRadius, m_DraggedPoint);
    if (other == kNone)
        return false;
    if (join) {
        // Cannot wrap below zero: a neighbour was found, so the shape has coordinates.
        uint32_t last = m_Shape.GetNumCoordinates() - 1;
        bool draggedIsEnd = m_DraggedPoint == 0 || m_DraggedPoint == last;
        bool otherIsEnd = other == 0 || other == last;
        *join = draggedIsEnd && other != m_DraggedPoint && otherIsEnd && !m_Shape.IsSingleClosedShape();
    }
    return true;
}

// =====================================================================================
// Moving points
// =====================================================================================

void CShape2DEditor::AdjustPoint(uint32_t coordinate, const CFPoint& delta)
{
    if (coordinate < m_Shape.GetNumCoordinates())
        m_Shape.SetCoordinate(coordinate, m_Shape.GetCoordinate(coordinate) + delta);
}

// Moves one coordinate together with the points that depend on it. A dependent point that is
// itself selected is left out, because AdjustSelectedPoint visits it too and it would otherwise
// move twice.
void CShape2DEditor::AdjustPointWithSpecialRules(uint32_t coordinate, const CFPoint& delta)
{
    uint32_t offset = 0;
    uint32_t segment = m_Shape.GetSegmentIndexForCoordinate(coordinate, &offset);
    if (segment == kNone)
        return;
    // Read before anything moves, because afterwards the two ends may no longer coincide.
    bool wasClosed = m_Shape.IsSingleClosedShape();
    uint32_t owned = CShape2D::GetCoordinateCountForType(m_Shape.GetSegmentType(segment));
    // A segment's last coordinate is its end point and those before it are handles. In a move
    // followed by a kThreeCoordinateCurve, coordinate 3 has offset 2 of 3 and is the end, so it
    // takes handle 2 along; coordinate 0 ends the move and takes handle 1.
    bool isEnd = offset + 1 == owned;

    // The tangent handles of three-coordinate curves follow the end point they belong to.
    if (isEnd && m_Shape.GetSegmentType(segment) == CShape2D::kThreeCoordinateCurve && !IsSelected(coordinate - 1))
        AdjustPoint(coordinate - 1, delta);
    if (isEnd && segment + 1 < m_Shape.GetNumSegments() &&
        m_Shape.GetSegmentType(segment + 1) == CShape2D::kThreeCoordinateCurve && !IsSelected(coordinate + 1))
        AdjustPoint(coordinate + 1, delta);

    AdjustPoint(coordinate, delta);

    // The two ends of a closed outline are one point on screen: they move together.
    if (wasClosed) {
        uint32_t last = m_Shape.GetNumCoordinates() - 1;
        if (coordinate == 0 && last != 0 && !IsSelected(last))
            m_Shape.SetCoordinate(last, m_Shape.GetCoordinate(0));
        else if (coordinate == last && last != 0 && !IsSelected(0))
            m_Shape.SetCoordinate(0, m_Shape.GetCoordinate(last));
    }
}

void CShape2DEditor::AdjustSelectedPoint(const CFPoint& delta)
{
    CUndoCheckPoint checkpoint(kMoveUndoReason);
    // With nothing selected the whole shape moves for this step. SelectAll then also resets
    // m_bMoveInProgress, so each such step reaches the holder as finished.
    bool selectedForThisStep = SelectAllIfNone();
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i)
        AdjustPointWithSpecialRules(m_Selection[i], delta);
    Notify(!m_bMoveInProgress);
    m_bMoveInProgress = true;
    if (selectedForThisStep)
        m_Selection.Zero();
}

// =====================================================================================
// Drawing
// =====================================================================================

void CShape2DEditor::Draw(CFrameInterface* frame, const CFPoint& offset, float scale)
{
    auto map = [&](const CFPoint& q) { return CFPoint((q.x + offset.x) * scale, (q.y + offset.y) * scale); };
    const CColor grey(200, 200, 200, 255);
    const CColor green(0, 255, 0, 255);
    const CColor yellow(255, 255, 0, 255);

    if (m_bDrawing) {
        CFPoint a = map(m_NewPointAnchor);
        CFPoint b = map(m_NewPointAnchor + m_RubberBandOffset);
        frame->LineFloat(a.x, a.y, b.x, b.y, grey, 1.0f);
    }

    // The pen tracks where the next segment starts, and first is the index of the segment's first
    // coordinate. A move draws nothing and only carries the pen along.
    CFPoint pen = map(CFPoint(0.0f, 0.0f));
    uint32_t first = 0;
    for (uint32_t s = 0; s < m_Shape.GetNumSegments(); ++s) {
        uint32_t type = m_Shape.GetSegmentType(s);
        uint32_t owned = CShape2D::GetCoordinateCountForType(type);
        // Stops before reading past the coordinates; a segment owning none would also make the end
        // index below wrong.
        if (owned == 0 || first + owned > m_Shape.GetNumCoordinates())
            break;
        CFPoint end = map(m_Shape.GetCoordinate(first + owned - 1));
        if (type == CShape2D::kLineTo) {
            frame->LineFloat(pen.x, pen.y, end.x, end.y, green, 1.0f);
        } else if (type == CShape2D::kTwoCoordinateCurve || type == CShape2D::kThreeCoordinateCurve) {
            CFPoint c1 = map(m_Shape.GetCoordinate(first));
            // The curve is built from points already mapped to the screen, so the line width is in
            // pixels at any zoom. CubicCurveTo takes one control point here and QuadCurveTo takes
            // two.
            CShape2D curve(CShape2D::kNonZero, 10);
            curve.MoveTo(pen);
            if (type == CShape2D::kTwoCoordinateCurve)
                curve.CubicCurveTo(c1, end);
            else
                curve.QuadCurveTo(c1, map(m_Shape.GetCoordinate(first + 1)), end);
            CShape2DOutlineRenderer outline;
            outline.m_pShape = &curve;
            outline.m_Color = green;
            outline.m_LineWidth = s == m_MenuSegment ? 2.0f : 1.0f;
            frame->Render(outline);
            // With one control point both handle lines run to it; with two, each end of the curve
            // gets its own.
            CFPoint c2 = type == CShape2D::kTwoCoordinateCurve ? c1 : map(m_Shape.GetCoordinate(first + 1));
            frame->LineFloat(pen.x, pen.y, c1.x, c1.y, yellow, 1.0f);
            frame->LineFloat(c2.x, c2.y, end.x, end.y, yellow, 1.0f);
        }
        pen = end;
        first += owned;
    }

    const CColor white(255, 255, 255, 255);
    const CColor menuRed(255, 96, 96, 255);
    const CColor red(255, 0, 0, 255);
    for (uint32_t i = 0; i < m_Shape.GetNumCoordinates(); ++i) {
        const CFPoint& q = m_Shape.GetCoordinate(i);
        CFPoint at = map(q);
        int32_t x = int32_t(at.x);
        int32_t y = int32_t(at.y);
        bool selected = IsSelected(i);
        // Red warns that releasing now will merge or join the selected point, and it wins over the
        // menu colour.
        const CColor& colour = selected && m_bNearPoint ? red : i == m_MenuPoint ? menuRed : white;
        if (selected) {
            frame->Box(x - 2, y - 2, x + 4, y + 4, colour);
        } else {
            // An unselected point is marked by the corners of one shape unit. At scale 8 with no
            // offset, point (3, 5) gives dots at x 24 and 32 and y 40 and 48.
            CFPoint next = map(CFPoint(q.x + 1.0f, q.y + 1.0f));
            int32_t x1 = int32_t(next.x);
            int32_t y1 = int32_t(next.y);
            frame->PSet(x, y, colour);
            frame->PSet(x1, y, colour);
            frame->PSet(x, y1, colour);
            frame->PSet(x1, y1, colour);
        }
    }
}

// Follows the order in which MouseDown and SelectPointAt decide, so the cursor announces what a
// press would do; a change there needs the same change here.
CSequence* CShape2DEditor::GetMouseCursor(const CFPoint& p)
{
    if (m_bDrawing)
        return FindEditorCursor("Add Point");
    if (m_bDragging) {
        if (m_bNearPoint)
            return FindEditorCursor(m_bJoin ? "New Polygon" : "Delete");
        return CJWindow::GetStandardCursor(CJWindow::eCursorMoving);
    }
    if (FindClosestPoint(p, kHoverPointRadius, kNone) != kNone)
        return CJWindow::GetStandardCursor(CJWindow::eCursorMoving);
    // Ctrl rules this out because a Ctrl press never inserts a point.
    if (!CtrlIsDown() && FindClosestSegment(p, kHoverSegmentRadius, nullptr) != kNone)
        return FindEditorCursor("Add Point");
    if (m_Shape.GetNumCoordinates() > 0)
        return CJWindow::GetStandardCursor(CJWindow::eCursorDefault);
    return FindEditorCursor("New Polygon");
}

// =====================================================================================
// The tool
// =====================================================================================

CShape2DEditorTool::CShape2DEditorTool(const CJWindow* parent) : CEditorTool(parent)
{
    SetTitle(CJString("Shape2DEditorTool"));
}

// Uses only the x axis, so it expects a conversion that is linear and equal in both directions. If
// 10000 pixels span 2500 units the scale is 0.25, and an 8 pixel radius reaches 2 units.
void CShape2DEditorTool::UpdateMousePositionScale()
{
    CPoint origin(0, 0);
    CPoint far(10000, 10000);
    CFPoint p0;
    CFPoint p1;
    GetMousePosRelShape(&p0, &origin);
    GetMousePosRelShape(&p1, &far);
    m_Editor.SetMousePositionScale((p1.x - p0.x) / 10000.0f);
}

void CShape2DEditorTool::Update(float) { UpdateMousePositionScale(); }

void CShape2DEditorTool::Draw(COffsetClippedProxyFrame* frame)
{
    CPoint origin(0, 0);
    CPoint far(10000, 10000);
    CFPoint p0;
    CFPoint p1;
    GetMousePosRelShape(&p0, &origin);
    GetMousePosRelShape(&p1, &far);
    float width = p1.x - p0.x;
    if (width == 0.0f)
        return;
    // The inverse of the host's conversion. If the screen origin falls at shape (-50, -20) and the
    // width is 2500, the scale is 4 and shape point (0, 0) is drawn at (200, 80).
    m_Editor.Draw(frame, CFPoint(-p0.x, -p0.y), 10000.0f / width);
}

bool CShape2DEditorTool::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    UpdateMousePositionScale();
    CFPoint p;
    GetMousePosRelShape(&p, point);
    if (m_Editor.MouseDown(button, p))
        return true;
    if (button == eRightButton) {
        ShowContextMenu(point);
        return true;
    }
    // A left press the editor did not use goes back as unhandled; the middle or another button is
    // swallowed.
    return button != eLeftButton;
}

bool CShape2DEditorTool::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    UpdateMousePositionScale();
    CFPoint p;
    GetMousePosRelShape(&p, point);
    return m_Editor.MouseUp(button, p);
}

bool CShape2DEditorTool::MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor)
{
    UpdateMousePositionScale();
    CPoint before(point->x - delta->x, point->y - delta->y);
    CFPoint previous;
    CFPoint p;
    GetMousePosRelShape(&previous, &before);
    GetMousePosRelShape(&p, point);
    bool handled = m_Editor.MouseMoved(previous, p);
    // Asked after the move, so that the cursor reflects the drop state just computed.
    if (cursor)
        *cursor = m_Editor.GetMouseCursor(p);
    return handled;
}

bool CShape2DEditorTool::MouseWheelMoved(int delta, CPoint* point)
{
    UpdateMousePositionScale();
    CFPoint p;
    GetMousePosRelShape(&p, point);
    m_Editor.MouseWheelMoved(delta, p);
    return true;
}

bool CShape2DEditorTool::KeyDown(unsigned int code)
{
    CPoint screen;
    // Keys carry no position, but the comma and full stop commands act on the segment near the
    // mouse.
    CMouse::Instance().Read(&screen);
    CFPoint p;
    GetMousePosRelShape(&p, &screen);
    if (m_Editor.KeyDown(code, p))
        return true;
    // The editor sees the key first; the menu opens only when it declined.
    if (code == 18) {
        ShowContextMenu(&screen);
        return true;
    }
    return false;
}

bool CShape2DEditorTool::Cut(CClipboardQueryType query) { return m_Editor.Cut(query); }
bool CShape2DEditorTool::Copy(CClipboardQueryType query) { return m_Editor.Copy(query); }
bool CShape2DEditorTool::Paste(CClipboardQueryType query) { return m_Editor.Paste(query); }
bool CShape2DEditorTool::Delete(CClipboardQueryType query) { return m_Editor.Delete(query); }

CSequence* CShape2DEditorTool::GetMouseCursor(const CPoint* localPoint)
{
    // The windows ask with a point local to this window; the host converts screen points.
    const CRect& place = GetScreenRect();
    CPoint screen(localPoint->x + place.left, localPoint->y + place.top);
    CFPoint p;
    GetMousePosRelShape(&p, &screen);
    return m_Editor.GetMouseCursor(p);
}
