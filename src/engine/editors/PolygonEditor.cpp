/*
 * Edits a working copy of a polygon with mouse, keys, menu and clipboard, and hands the copy back
 * to the holder after a change. SelectPolygon comes first: it loads the copy and drops the
 * selection, drag and drawing state left by the previous polygon. Mouse positions go through
 * GetMousePosRelPolygon into polygon units, are matched to a point or edge there, and then either
 * extend a drawing or start a drag of the selection. Transforms act on m_Selection, an ordered
 * list of point indices, and the flips and rotations take the whole polygon when it is empty.
 * Drawing reads the same copy and flags through the inverse of that mapping.
 */
#include "editors/PolygonEditor.h"

#include <algorithm>
#include <cmath>

#include "editors/EditorKeys.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "gui/JMenu.h"
#include "image/FrameInterface.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/SequenceList.h"
#include "object/ObjectClipboard.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/Undo.h"

// The clipboard form of a polygon: two parallel coordinate arrays and a flag. With the flag set
// the points are a whole polygon in its own coordinates; without it they are a selection, stored
// relative to the centre of its box. Copy writes this form and Paste reads it.
IMPLEMENT_PERSISTENT_CLASS(CPolygonPoints, 1.0f)

void CPolygonPoints::AddProperties()
{
    auto d = Declare<CPolygonPoints>();
    // SetPoints looks these two arrays up by the names "Xs" and "Ys", so a rename has to be made
    // there as well.
    d.PropertyArray("Xs", &CPolygonPoints::m_NumXs, &CPolygonPoints::m_pXs, CFloatElement("X"));
    d.PropertyArray("Ys", &CPolygonPoints::m_NumYs, &CPolygonPoints::m_pYs, CFloatElement("Y"));
    d.Bool("IsWhole", &CPolygonPoints::m_IsWhole);
}

// Sizes both arrays through their property objects, looked up once and kept in statics, and then
// copies the coordinates across. The previous contents are overwritten.
void CPolygonPoints::SetPoints(const CArrayPOD<CFPoint>& points)
{
    static auto* const s_Xs = static_cast<CPropertyArrayProperty*>(SGetClassInfo()->FindProperty("Xs"));
    static auto* const s_Ys = static_cast<CPropertyArrayProperty*>(SGetClassInfo()->FindProperty("Ys"));
    s_Xs->SetCount(AsInstanceData(this), points.GetCount());
    s_Ys->SetCount(AsInstanceData(this), points.GetCount());
    // Bounding by the two member counts as well keeps the writes inside the arrays should either
    // come out shorter than asked.
    for (uint32_t i = 0; i < points.GetCount() && i < m_NumXs && i < m_NumYs; ++i) {
        m_pXs[i] = points[i].x;
        m_pYs[i] = points[i].y;
    }
}

// Runs one of the editor's member functions for a menu item. Nothing happens when the editor
// reference or the member pointer is null.
void CPolyEditFunctionCommand::Execute()
{
    if (auto* editor = static_cast<CPolygonEditor*>(m_pEditor.Get()); editor && m_pMember)
        (editor->*m_pMember)();
}

namespace {

// How near, in screen pixels, the pointer must be to a point or edge to pick it. The searches turn
// it into polygon units, so the feel stays the same at other zooms: at half a unit per pixel the
// reach is 5 units.
constexpr float kPickPixels = 10.0f;
// Points within this many units of each other on an axis snap together.
constexpr float kSnapDistance = 16.0f;

const CColor kRubberBandColor(200, 200, 200, 255);
// Screen coordinates beyond this are off every frame (and still fit an int32_t).
constexpr float kFarOffFrame = 1.0e6f;
const CColor kMergeColor(255, 0, 0, 255);

// A cursor of the data, or the standard one when the data lack it.
CSequence* CursorOrStandard(const char* name)
{
    CSequence* cursor = FindEditorCursor(name);
    return cursor ? cursor : CJWindow::GetStandardCursor(CJWindow::eCursorDefault);
}

// The centre of the box around the points, each coordinate rounded to a whole unit (ties to even).
template <class TPointAt>
CFPoint BoxCentre(uint32_t count, TPointAt pointAt)
{
    // An empty set has no first point to start the box from, so it gets the origin.
    if (count == 0)
        return CFPoint(0.0f, 0.0f);
    CFPoint low = pointAt(0), high = low;
    for (uint32_t i = 1; i < count; ++i) {
        const CFPoint p = pointAt(i);
        low.x = std::min(low.x, p.x);
        low.y = std::min(low.y, p.y);
        high.x = std::max(high.x, p.x);
        high.y = std::max(high.y, p.y);
    }
    // With x from 1 to 4 the middle is 2.5, which rounds to 2. A horizontal flip about it sends 1
    // to 3 and 4 to 0: whole coordinates stay whole, though the box may shift by a unit.
    return CFPoint(std::nearbyint((low.x + high.x) * 0.5f), std::nearbyint((low.y + high.y) * 0.5f));
}

}  // namespace

CPolygonEditor::CPolygonEditor(const CJWindow* parent) : CEditorTool(parent) { SetTitleASCII("PolygonEditor"); }

CPolygonEditor::~CPolygonEditor()
{
    // The menu's items hold commands aimed at this editor, and its owner is normally another
    // window, so it has to be closed here.
    if (CJWindow* menu = m_pContextMenu.Get())
        menu->Close();
}

// ---- Set-up and geometry ----

void CPolygonEditor::SelectPolygon(CPolygon2DHolder* holder)
{
    // Loads the copy without writing anything back. A null holder, or one without a polygon,
    // leaves the copy empty.
    m_pHolder = holder;
    const CPolygon2D* source = holder ? holder->GetpPolygon() : nullptr;
    if (source)
        m_Polygon.Copy(source);
    else
        m_Polygon.DeleteAllPoints();
    // Selected indices and a drag in progress refer to the points just replaced; carried over,
    // they would act on unrelated points of the new polygon.
    m_bDrawing = false;
    m_Selection.RemoveAll();
    m_bDragging = false;
    m_bNearPoint = false;
}

// Returns polygon units per screen pixel, measured by mapping two screen points 10000 pixels
// apart. The long distance makes any rounding in the mapping count for little. When 10000 pixels
// cover 5000 units the result is 0.5. Just the x axis is measured.
float CPolygonEditor::GetPolygonPosToScreenPosScale()
{
    CFPoint p1, p2;
    const CPoint s1(0, 0), s2(10000, 10000);
    GetMousePosRelPolygon(&p1, &s1);
    GetMousePosRelPolygon(&p2, &s2);
    return (p2.x - p1.x) / 10000.0f;
}

// Index of the nearest point within the pick reach, or kNone when there is none or no holder is
// set. The point at index exclude is left out of the search; pass kNone to consider them all.
uint32_t CPolygonEditor::FindClosestPoint(const CFPoint* position, uint32_t exclude)
{
    if (!m_pHolder)
        return CPolygon2D::kNone;
    const float reach = kPickPixels * GetPolygonPosToScreenPosScale();
    float distanceSquared = 0.0f;
    const uint32_t found = m_Polygon.FindClosestPoint(position, &distanceSquared, exclude);
    // The distance comes back squared, so the reach is squared too instead of taking a root.
    return found == CPolygon2D::kNone || distanceSquared > reach * reach ? CPolygon2D::kNone : found;
}

// Index of the edge within the pick reach, or kNone. SelectPointMousePos passes that index to
// AddPoint and takes the new point to stand one place after it.
uint32_t CPolygonEditor::FindClosestLine(const CFPoint* position)
{
    if (!m_pHolder)
        return CPolygon2D::kNone;
    const float reach = kPickPixels * GetPolygonPosToScreenPosScale();
    float distance = 0.0f;
    const uint32_t found = m_Polygon.FindClosestLine(position, reach, &distance, CPolygon2D::kNone, nullptr);
    return found == CPolygon2D::kNone || distance > reach ? CPolygon2D::kNone : found;
}

// Tells whether a click while drawing would close the outline. An empty polygon has no start
// point, so the answer is false.
bool CPolygonEditor::PointNearStartPoint(const CFPoint* position)
{
    if (m_Polygon.GetNumPoints() == 0)
        return false;
    const float reach = kPickPixels * GetPolygonPosToScreenPosScale();
    const CFPoint& start = m_Polygon.GetPoints()[0];
    const float dx = start.x - position->x, dy = start.y - position->y;
    return dx * dx + dy * dy < reach * reach;
}

bool CPolygonEditor::DraggingPointNearAnotherPoint(const CFPoint* position)
{
    // The dragged point is excluded, since it would otherwise find itself at distance zero. A drag
    // of several points does not count, as a merge removes a single one.
    return m_bDragging && m_Selection.GetCount() == 1 &&
           FindClosestPoint(position, m_Selection[0]) != CPolygon2D::kNone;
}

bool CPolygonEditor::DraggedPointNearAnotherPoint()
{
    if (!m_bDragging || m_Selection.GetCount() != 1)
        return false;
    // The dragged point itself, not the pointer: after a Ctrl-click the pointer may rest on a
    // point that is not the one being dragged.
    CFPoint dragged;
    m_Polygon.GetPoint(m_Selection[0], &dragged.x, &dragged.y);
    return DraggingPointNearAnotherPoint(&dragged);
}

void CPolygonEditor::CalculateCenter(CFPoint* centre)
{
    const CArrayPOD<CFPoint>& points = m_Polygon.GetPoints();
    *centre = BoxCentre(points.GetCount(), [&](uint32_t i) { return points[i]; });
}

void CPolygonEditor::CalculateCenterOfSelectedPoints(CFPoint* centre)
{
    const CArrayPOD<CFPoint>& points = m_Polygon.GetPoints();
    *centre = BoxCentre(m_Selection.GetCount(), [&](uint32_t i) {
        const uint32_t index = m_Selection[i];
        // A selected index past the last point counts as the origin instead of reading beyond the
        // array.
        return index < points.GetCount() ? points[index] : CFPoint(0.0f, 0.0f);
    });
}

void CPolygonEditor::AddPoint(uint32_t index, CFPoint* position)
{
    m_Polygon.AddPoint(position->x, position->y, index);
    TellHolder();
}

// Moves the selected points by an offset in polygon units, or the whole polygon when nothing is
// selected. Arrow keys and mouse drags both end up here.
void CPolygonEditor::AdjustSelectedPoint(float dx, float dy)
{
    // Stands before the first change. MouseUp uses the same reason string for a merge, so change
    // the two together.
    CUndoCheckPoint checkpoint("PolygonMovePointCheckpoint");
    if (m_Selection.GetCount() == 0) {
        const uint32_t count = m_Polygon.GetNumDistinctPoints();
        for (uint32_t i = 0; i < count; ++i)
            m_Polygon.OffsetPoint(i, dx, dy);
    } else {
        for (unsigned int index : m_Selection)
            m_Polygon.OffsetPoint(index, dx, dy);
    }
    TellHolder();
}

// Ends drawing, by a right click or a click near the start point. Holding Shift leaves the outline
// open; the holder then needs no call, because MouseDown already passed it the points as they were
// placed.
void CPolygonEditor::ClosePolygon()
{
    m_bDragging = false;
    if (m_bDrawing && !ShiftIsDown()) {
        m_Polygon.Close();
        TellHolder();
    }
    // Cleared last, because the test above still needs to know that a drawing was under way.
    m_bDrawing = false;
}

// The way edits leave the working copy: the entire polygon is passed, not the change. A method
// that alters m_Polygon has to call this afterwards, or the holder keeps the old shape. Without a
// holder the edit stays in the copy.
void CPolygonEditor::TellHolder()
{
    if (m_pHolder)
        m_pHolder->SetPolygon(&m_Polygon);
}

bool CPolygonEditor::IsSelected(uint32_t index) const
{
    for (unsigned int selected : m_Selection)
        if (selected == index)
            return true;
    return false;
}

// Takes the indices as given, unchecked and in the given order, which matters to
// FlipSelectedPointsOrder and Paste.
void CPolygonEditor::SetSelection(std::initializer_list<unsigned int> indices)
{
    m_Selection.RemoveAll();
    for (unsigned int index : indices)
        m_Selection.Add(index);
}

void CPolygonEditor::DeleteWholePolygon()
{
    m_Polygon.DeleteAllPoints();
    TellHolder();
    m_Selection.RemoveAll();
}

// From three points up the last one is taken as the closing point that repeats the first, and is
// left out. A closed square stores 5 points and offers indices 0 to 3; a pair of points offers
// both.
uint32_t CPolygonEditor::GetSelectablePointCount() const
{
    const uint32_t count = m_Polygon.GetNumPoints();
    return count >= 3 ? count - 1 : count;
}

// ---- Selection and transforms ----

void CPolygonEditor::SelectAll()
{
    CUndo::ClearLastCheckpointReason();
    m_Selection.RemoveAll();
    const uint32_t count = GetSelectablePointCount();
    for (uint32_t i = 0; i < count; ++i)
        m_Selection.Add(i);
}

// Returns true when it filled an empty selection. The caller keeps the result and empties the
// selection again after its transform, so that "nothing selected" is still the state afterwards.
bool CPolygonEditor::SelectAllIfNone()
{
    if (m_Selection.GetCount() != 0)
        return false;
    SelectAll();
    return true;
}

void CPolygonEditor::SelectNextPoint()
{
    if (m_Polygon.GetNumPoints() <= 1)
        return;
    CUndo::ClearLastCheckpointReason();
    const uint32_t current = m_Selection.GetCount() ? m_Selection[0] : 0;
    m_Selection.RemoveAll();
    // Steps on from the first entry of the selection and wraps at the end. With four selectable
    // points, 3 leads to 0; an empty selection counts as 0 and so leads to 1.
    m_Selection.Add(current + 1 < GetSelectablePointCount() ? current + 1 : 0);
}

void CPolygonEditor::SelectPrevPoint()
{
    if (m_Polygon.GetNumPoints() < 2)
        return;
    CUndo::ClearLastCheckpointReason();
    const uint32_t current = m_Selection.GetCount() ? m_Selection[0] : 0;
    m_Selection.RemoveAll();
    // Going back from 0 wraps to the last selectable point, which is 3 of four. An empty selection
    // also counts as 0 and lands there.
    m_Selection.Add(current == 0 ? GetSelectablePointCount() - 1 : current - 1);
}

// Reverses the order of the selected points by swapping coordinates from both ends inwards. For 0,
// 1, 2, 3 the pairs are 0 with 3 and 1 with 2; with an odd number the middle one stays. Pairs
// follow the order of selection, not of index. Over a whole polygon the outline looks the same but
// runs the other way round.
void CPolygonEditor::FlipSelectedPointsOrder()
{
    const bool all = SelectAllIfNone();
    const uint32_t n = m_Selection.GetCount();
    for (uint32_t k = 0; k < n / 2; ++k) {
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        m_Polygon.GetPoint(m_Selection[k], &ax, &ay);
        m_Polygon.GetPoint(m_Selection[n - 1 - k], &bx, &by);
        m_Polygon.SetPoint(m_Selection[k], bx, by);
        m_Polygon.SetPoint(m_Selection[n - 1 - k], ax, ay);
    }
    TellHolder();
    if (all)
        m_Selection.RemoveAll();
}

void CPolygonEditor::FlipHorizontally()
{
    const bool all = SelectAllIfNone();
    CFPoint centre;
    // Worked out once before the loop: flipped points would move the box, and later points would
    // be mirrored about a different centre.
    CalculateCenterOfSelectedPoints(&centre);
    for (unsigned int index : m_Selection) {
        float x = 0.0f, y = 0.0f;
        m_Polygon.GetPoint(index, &x, &y);
        // With the centre at 2, a point at 1 goes to 2 - (1 - 2) = 3.
        m_Polygon.SetPoint(index, centre.x - (x - centre.x), y);
    }
    TellHolder();
    if (all)
        m_Selection.RemoveAll();
}

void CPolygonEditor::FlipVertically()
{
    const bool all = SelectAllIfNone();
    CFPoint centre;
    CalculateCenterOfSelectedPoints(&centre);
    for (unsigned int index : m_Selection) {
        float x = 0.0f, y = 0.0f;
        m_Polygon.GetPoint(index, &x, &y);
        m_Polygon.SetPoint(index, x, centre.y - (y - centre.y));
    }
    TellHolder();
    if (all)
        m_Selection.RemoveAll();
}

// Turns the selected points about the centre of their box by an angle in radians.
void CPolygonEditor::RotateSelected(float angle)
{
    const bool all = SelectAllIfNone();
    CFPoint centre;
    CalculateCenterOfSelectedPoints(&centre);
    for (unsigned int index : m_Selection) {
        float x = 0.0f, y = 0.0f;
        m_Polygon.GetPoint(index, &x, &y);
        // The vertical scale is divided out before the turn and multiplied back after it, so a
        // flattened view turns as if seen unflattened. At a scale of 0.5, a point 10 units beside
        // the centre ends up 5 units above or below it after a quarter turn. The scale must not be
        // zero.
        CFPoint d(x - centre.x, (y - centre.y) / m_VerticalScale);
        d.Rotate(angle);
        m_Polygon.SetPoint(index, d.x + centre.x, d.y * m_VerticalScale + centre.y);
    }
    TellHolder();
    if (all)
        m_Selection.RemoveAll();
}

void CPolygonEditor::RotateSelectedOptionalReverse(float angle) { RotateSelected(AltIsDown() ? -angle : angle); }

// Lines up points that nearly share an x or a y, handling the two axes separately. Each point is
// averaged with its neighbours within the snap distance, and the group moves to that mean. With x
// at 0, 10 and 100, the first two meet at 5 and the third stays.
void CPolygonEditor::SnapAlignVertices()
{
    if (m_Selection.GetCount() < 2)
        SelectAll();
    const uint32_t n = m_Selection.GetCount();
    for (uint32_t i = 0; i < n; ++i) {
        // A copy of the position before this pass writes anything. The second inner loop compares
        // against it, so the group stays the same even once this point has itself been moved.
        CFPoint p;
        m_Polygon.GetPoint(m_Selection[i], &p.x, &p.y);
        float sumX = 0.0f, sumY = 0.0f;
        uint32_t countX = 0, countY = 0;
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i)
                continue;
            CFPoint q;
            m_Polygon.GetPoint(m_Selection[j], &q.x, &q.y);
            if (std::fabs(p.x - q.x) <= kSnapDistance) {
                sumX += q.x;
                ++countX;
            }
            if (std::fabs(p.y - q.y) <= kSnapDistance) {
                sumY += q.y;
                ++countY;
            }
        }
        if (countX == 0 && countY == 0)
            continue;
        const float ax = countX ? (p.x + sumX) / float(countX + 1) : p.x;
        const float ay = countY ? (p.y + sumY) / float(countY + 1) : p.y;
        // Moves take effect at once and later passes see them, so the order counts. For x at 0, 15
        // and 30 the first pass puts two points at 7.5, and 30 is then too far away to join them.
        for (uint32_t j = 0; j < n; ++j) {
            CFPoint r;
            m_Polygon.GetPoint(m_Selection[j], &r.x, &r.y);
            const bool snapX = std::fabs(r.x - p.x) <= kSnapDistance;
            const bool snapY = std::fabs(r.y - p.y) <= kSnapDistance;
            if (snapX || snapY)
                m_Polygon.SetPoint(m_Selection[j], snapX ? ax : r.x, snapY ? ay : r.y);
        }
    }
    TellHolder();
    // Even a selection made by the user is dropped here, unlike in the flips and rotations.
    m_Selection.RemoveAll();
}

// Keeps the points at or below zero on the chosen axis and replaces those beyond it with a mirror
// image of the kept ones. The axis runs through the polygon's origin, not its box centre. A
// rectangle from x -10 to 20 becomes one from -10 to 10. If no point lies on the kept side the
// result is empty. The mirrored points end up selected.
void CPolygonEditor::Mirror(bool mirrorX)
{
    m_Selection.RemoveAll();
    CPolygon2D result;
    const CArrayPOD<CFPoint>& points = m_Polygon.GetPoints();
    const uint32_t n = points.GetCount();
    auto kept = [mirrorX](const CFPoint& p) { return (mirrorX ? p.x : p.y) <= 0.0f; };
    bool mirrored = false;
    for (uint32_t i = 0; i < n; ++i) {
        const CFPoint p = points[i];
        if (kept(p)) {
            result.AddPoint(p.x, p.y, CPolygon2D::kNone);
            mirrored = false;
            continue;
        }
        // A run of neighbouring points beyond the axis is replaced by one mirrored stretch. The
        // flag skips the rest of the run and is reset by the next kept point.
        if (mirrored)
            continue;
        // The kept points before this one, walked backwards, come back mirrored on its side.
        for (uint32_t k = (i + n - 1) % n; k != i && kept(points[k]); k = (k + n - 1) % n) {
            const CFPoint q = points[k];
            // The count is compared because a point is to be selected when it was really added;
            // otherwise the index would name an earlier point.
            const uint32_t before = result.GetNumPoints();
            result.AddPoint(mirrorX ? -q.x : q.x, mirrorX ? q.y : -q.y, CPolygon2D::kNone);
            if (result.GetNumPoints() != before)
                m_Selection.Add(result.GetNumPoints() - 1);
        }
        mirrored = true;
    }
    // Assigned after the loop, since points refers to the array inside m_Polygon that the loop is
    // still reading.
    m_Polygon = result;
    TellHolder();
}

void CPolygonEditor::MirrorLeftToRight() { Mirror(true); }

void CPolygonEditor::MirrorTopToBottom() { Mirror(false); }

// Scales the whole polygon about the centre of its box, whatever is selected. A factor of 2
// doubles the distance of the points from that centre.
void CPolygonEditor::Zoom(float factor)
{
    CFPoint centre;
    CalculateCenter(&centre);
    const uint32_t count = m_Polygon.GetNumDistinctPoints();
    for (uint32_t i = 0; i < count; ++i) {
        float x = 0.0f, y = 0.0f;
        m_Polygon.GetPoint(i, &x, &y);
        m_Polygon.SetPoint(i, centre.x + (x - centre.x) * factor, centre.y + (y - centre.y) * factor);
    }
    TellHolder();
}

void CPolygonEditor::DeleteSelectedPoints()
{
    // By position, not index: indices shift as points go.
    CArrayPOD<CFPoint> doomed;
    for (unsigned int index : m_Selection) {
        CFPoint p;
        m_Polygon.GetPoint(index, &p.x, &p.y);
        doomed.Add(p);
    }
    for (uint32_t i = 0; i < doomed.GetCount(); ++i) {
        // Looks up the saved position among the points still left. One that is not found, as when
        // no holder is set, is skipped.
        const uint32_t found = FindClosestPoint(&doomed[i], CPolygon2D::kNone);
        if (found != CPolygon2D::kNone)
            m_Polygon.DeletePoint(found);
    }
    TellHolder();
    m_Selection.RemoveAll();
}

// ---- Mouse and keys ----

bool CPolygonEditor::SelectPointMousePos(CFPoint* position)
{
    // Handles a left click on an existing polygon. On a point it selects, or toggles with Ctrl; on
    // an edge it inserts a point; both then start a drag. Ctrl off a point keeps the selection and
    // starts no drag. A plain click on empty space clears the selection and returns false, leaving
    // the click unclaimed.
    const uint32_t found = FindClosestPoint(position, CPolygon2D::kNone);
    if (found == CPolygon2D::kNone) {
        if (CtrlIsDown())
            return true;
        m_Selection.RemoveAll();
        const uint32_t edge = FindClosestLine(position);
        if (edge == CPolygon2D::kNone)
            return false;
        AddPoint(edge, position);
        // The inserted point follows the start of its edge, hence the index one higher. Selecting
        // it lets the same press drag it into place.
        m_Selection.Add(edge + 1);
    } else if (CtrlIsDown()) {
        CUndo::ClearLastCheckpointReason();
        bool removed = false;
        for (uint32_t i = 0; i < m_Selection.GetCount() && !removed; ++i) {
            if (m_Selection[i] == found) {
                m_Selection.RemoveByIndex(i);
                removed = true;
            }
        }
        if (!removed)
            m_Selection.Add(found);
    } else if (!IsSelected(found)) {
        // A point that is already selected does not come this way, so pressing on one member of a
        // group keeps the group and drags it together.
        CUndo::ClearLastCheckpointReason();
        m_Selection.RemoveAll();
        m_Selection.Add(found);
    }
    m_bNearPoint = false;
    m_bDragging = true;
    return true;
}

// A left click picks or edits when a polygon exists and otherwise draws one point by point. A
// right click ends a drawing or, outside a drag, opens the menu. Other buttons are claimed without
// effect.
bool CPolygonEditor::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    if (button != eLeftButton && button != eRightButton)
        return true;
    if (!m_pHolder)
        return false;
    CFPoint position;
    GetMousePosRelPolygon(&position, point);
    if (button == eRightButton) {
        if (m_bDrawing)
            ClosePolygon();
        else if (!m_bDragging)
            ShowContextMenu(point);
        return true;
    }
    if (!m_bDrawing && m_Polygon.GetNumPoints() != 0)
        return SelectPointMousePos(&position);

    CUndoCheckPoint checkpoint("PolygonDrawingFromScratchCheckpoint");
    if (!m_bDrawing) {
        m_Polygon.DeleteAllPoints();
        m_Selection.RemoveAll();
        m_bDrawing = true;
    } else if (PointNearStartPoint(&position)) {
        ClosePolygon();
        return true;
    }
    // The rubber band starts afresh at the new point: MouseMoved adds the pointer's movement to
    // this offset and DrawEditorControls draws a line from m_DrawingStart to the sum.
    m_DragOffset = CFPoint(0.0f, 0.0f);
    m_DrawingStart = position;
    m_Polygon.AddPoint(position.x, position.y, CPolygon2D::kNone);
    TellHolder();
    return true;
}

bool CPolygonEditor::MouseUp(CMouseButtonNumber button, CPoint*)
{
    // While drawing, points are placed on the press, so the release is claimed but does nothing.
    if (button != eLeftButton || !m_bDragging)
        return m_bDrawing;
    m_bDragging = false;
    // The flag comes from the last MouseMoved or Esc, so the drop does what the cursor and the red
    // marker announced.
    if (m_bNearPoint && m_Selection.GetCount() == 1) {
        // Dropped on another point: the dragged one merges into it.
        CUndoCheckPoint checkpoint("PolygonMovePointCheckpoint");
        m_Polygon.DeletePoint(m_Selection[0]);
        m_Selection.RemoveAll();
        TellHolder();
    }
    m_bNearPoint = false;
    return true;
}

bool CPolygonEditor::MouseMoved(CPoint* point, CPoint* delta, CSequence**)
{
    if (!m_bDragging && !m_bDrawing)
        return false;
    CFPoint now, before;
    // The position before this move. Mapping both ends and subtracting gives the movement in
    // polygon units: at half a unit per pixel, 8 pixels become 4 units.
    const CPoint previous(point->x - delta->x, point->y - delta->y);
    GetMousePosRelPolygon(&now, point);
    GetMousePosRelPolygon(&before, &previous);
    const CFPoint moved(now.x - before.x, now.y - before.y);
    if (m_bDrawing) {
        m_DragOffset.x += moved.x;
        m_DragOffset.y += moved.y;
        return false;
    }
    // A move of zero is skipped, so it makes no undo checkpoint and no call to the holder.
    if (moved.x != 0.0f || moved.y != 0.0f)
        AdjustSelectedPoint(moved.x, moved.y);
    // Tested after the move, because it looks at where the dragged point now lies.
    m_bNearPoint = DraggedPointNearAnotherPoint();
    return true;
}

bool CPolygonEditor::KeyDown(unsigned int character)
{
    // During a drawing just one key is taken, and it throws the unfinished polygon away. The
    // others go back to the caller, so no transform can run on a half-drawn outline.
    if (m_bDrawing) {
        if (character != 17)
            return false;
        m_Polygon.DeleteAllPoints();
        TellHolder();
        m_bDrawing = false;
        return true;
    }
    const float step = ShiftIsDown() ? 10.0f : 1.0f;
    switch (character) {
    case kCharUp: AdjustSelectedPoint(0.0f, -step); return true;
    case kCharDown: AdjustSelectedPoint(0.0f, step); return true;
    case kCharLeft: AdjustSelectedPoint(-step, 0.0f); return true;
    case kCharRight: AdjustSelectedPoint(step, 0.0f); return true;
    case kCharTab:
        if (ShiftIsDown())
            SelectPrevPoint();
        else
            SelectNextPoint();
        return true;
    // For a closed square, five stored points, one selected point is deleted by itself since 5 < 5
    // fails, while two selected take the whole polygon since 5 < 6 holds.
    case 17:
        // Fewer than three distinct points and the closing one would be left: the whole
        // polygon goes.
        if (m_Selection.GetCount() == 0 || m_Polygon.GetNumPoints() < m_Selection.GetCount() + 4)
            DeleteWholePolygon();
        else
            DeleteSelectedPoints();
        return true;
    case 18: {
        CPoint at;
        CMouse::Instance().Read(&at);
        ShowContextMenu(&at);
        return true;
    }
    case kCharEscape:
        if (!m_bDragging)
            return false;
        if (CJWindow* editor = GetEditorWindow())
            editor->CancelDrag();
        // The drag ends here without moving points back; with the flag cleared, the later button
        // release no longer merges anything.
        m_bDragging = false;
        m_bNearPoint = false;
        // On its own the tool leaves Esc to its frame, which closes.
        return GetEditorWindow() != nullptr;
    case '+':
    // Four presses without Shift come to a factor of about 2, and a press of minus undoes one of
    // plus.
    case '=': Zoom(ShiftIsDown() ? 2.0f : 1.1892071f); return true;
    case '-': Zoom(ShiftIsDown() ? 0.5f : 0.8408964f); return true;
    // The digit gives the fraction of a full turn: 4 turns by a quarter, 6 by a sixth. The digits
    // 0, 1 and 2 stand for a tenth, an eleventh and a twelfth. Alt turns the other way.
    case '0': RotateSelectedOptionalReverse(0.62831855f); return true;
    case '1': RotateSelectedOptionalReverse(0.5711987f); return true;
    case '2': RotateSelectedOptionalReverse(0.5235988f); return true;
    case '3': RotateSelectedOptionalReverse(2.0943952f); return true;
    case '4': RotateSelectedOptionalReverse(1.5707964f); return true;
    case '5': RotateSelectedOptionalReverse(1.2566371f); return true;
    case '6': RotateSelectedOptionalReverse(1.0471976f); return true;
    case '7': RotateSelectedOptionalReverse(0.8975979f); return true;
    case '8':
    case 'R':
    case 'r': RotateSelectedOptionalReverse(0.7853982f); return true;
    case '9': RotateSelectedOptionalReverse(0.69813174f); return true;
    case 'A':
    case 'a': SelectAll(); return true;
    case 'F':
    case 'f': FlipSelectedPointsOrder(); return true;
    case 'H':
    case 'h': FlipHorizontally(); return true;
    case 'L':
    case 'l': SnapAlignVertices(); return true;
    case 'V':
    case 'v': FlipVertically(); return true;
    default: return false;
    }
}

CJPullDownMenu* CPolygonEditor::GetContextMenu() const { return static_cast<CJPullDownMenu*>(m_pContextMenu.Get()); }

void CPolygonEditor::ShowContextMenu(CPoint*)
{
    // At most one menu is open per editor, so an earlier one goes first.
    if (CJWindow* open = m_pContextMenu.Get())
        open->Close();
    // Inside the level editor the menu belongs to its window; on its own, to the tool's frame.
    CJWindow* owner = GetEditorWindow();
    if (!owner)
        owner = GetParent() ? GetParent() : this;
    CJPullDownMenu* menu = new CJPullDownMenu(owner);
    // Each item gets a command of its own, bound to this editor and to the member function that
    // Execute will call.
    auto add = [this, menu](const char* title, CPolyEditFunctionCommand::CMember member) {
        menu->AddItem(new CJTextMenuItem(menu, title, new CPolyEditFunctionCommand(this, member), 0));
    };
    add("Select &All Points", &CPolygonEditor::SelectAll);
    add("Select Next Point  &Tab&", &CPolygonEditor::SelectNextPoint);
    menu->AddSeparator();
    add("&Flip Order/Normal", &CPolygonEditor::FlipSelectedPointsOrder);
    add("Flip &Horizontally", &CPolygonEditor::FlipHorizontally);
    add("Flip &Vertically", &CPolygonEditor::FlipVertically);
    menu->AddSeparator();
    add("Mirror Left to Right", &CPolygonEditor::MirrorLeftToRight);
    add("Mirror Top to Bottom", &CPolygonEditor::MirrorTopToBottom);
    menu->AddSeparator();
    add("Rotate 1/&6th Turn", &CPolygonEditor::RotateSelected6th);
    add("Rotate 1/&8th Turn", &CPolygonEditor::RotateSelected8th);
    add("Rotate 1/&12th Turn", &CPolygonEditor::RotateSelected12th);
    add("Smart A&lign", &CPolygonEditor::SnapAlignVertices);
    // Remembered so that the next call or the destructor can close it.
    m_pContextMenu = menu;
    owner->GetRootParent()->OpenWindow(menu, eWinPosAtPointer);
}

// ---- Clipboard ----

bool CPolygonEditor::Copy(CClipboardQueryType query)
{
    // The clipboard methods refuse while a drawing is unfinished. With a query other than ePerform
    // they merely answer whether the command applies and change nothing.
    if (m_bDrawing)
        return false;
    if (query != ePerform)
        return true;
    CPolygonPoints points;
    points.ResetToDefault();
    CArrayPOD<CFPoint> copied;
    points.m_IsWhole = m_Selection.GetCount() == 0;
    if (!points.m_IsWhole) {
        CFPoint centre;
        CalculateCenterOfSelectedPoints(&centre);
        for (unsigned int index : m_Selection) {
            CFPoint p;
            m_Polygon.GetPoint(index, &p.x, &p.y);
            // Stored relative to the box centre, so that Paste can put the same arrangement around
            // the centre of another selection.
            copied.Add(CFPoint(p.x - centre.x, p.y - centre.y));
        }
    } else {
        copied = m_Polygon.GetPoints();
    }
    points.SetPoints(copied);
    CObjectClipboard::Instance()->CopyToClipboard(&points);
    return true;
}

bool CPolygonEditor::Paste(CClipboardQueryType query)
{
    if (m_bDrawing)
        return false;
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    if (!clipboard->ObjectOnClipboardIsA(CPolygonPoints::SGetClassInfo()))
        return false;
    if (query != ePerform)
        return true;
    // The object is deleted at the end of this method, so the paths below must not return early.
    CObject* object = clipboard->GetObjectFromClipboard(false);
    CPolygonPoints* points = TemplateSafeCast<CPolygonPoints>(object);
    // Points from outside: too many of them, or one that is not a number, and nothing is pasted.
    bool usable = points && points->GetNumXs() <= kMaxPastedPoints && points->GetNumYs() <= kMaxPastedPoints;
    // Arrays of unequal length are read up to the shorter one; unusable data count as no points.
    const uint32_t count = usable ? std::min(points->GetNumXs(), points->GetNumYs()) : 0;
    for (uint32_t k = 0; k < count && usable; ++k)
        usable = std::isfinite(points->GetX(k)) && std::isfinite(points->GetY(k));
    // A whole polygon replaces the current one. A copied selection moves the selected points
    // instead and adds none, so the numbers must match: three copied points need three selected,
    // paired in order of selection. On a mismatch nothing changes.
    if (usable && points->m_IsWhole) {
        m_Polygon.DeleteAllPoints();
        m_Selection.RemoveAll();
        for (uint32_t k = 0; k < count; ++k)
            m_Polygon.AddPoint(points->GetX(k), points->GetY(k), CPolygon2D::kNone);
        TellHolder();
    } else if (usable && points->GetNumXs() == m_Selection.GetCount() && points->GetNumYs() == m_Selection.GetCount()) {
        // Taken before the loop, as the points being overwritten are those that define the centre.
        CFPoint centre;
        CalculateCenterOfSelectedPoints(&centre);
        for (uint32_t k = 0; k < m_Selection.GetCount(); ++k)
            m_Polygon.SetPoint(m_Selection[k], points->GetX(k) + centre.x, points->GetY(k) + centre.y);
        TellHolder();
    }
    delete object;
    // True means that the command was handled, even if the data were refused.
    return true;
}

bool CPolygonEditor::Delete(CClipboardQueryType query)
{
    if (m_bDrawing)
        return false;
    if (query != ePerform)
        return true;
    // The selection when there is one; the whole polygon only when nothing is selected.
    if (m_Selection.GetCount() != 0)
        DeleteSelectedPoints();
    else
        DeleteWholePolygon();
    return true;
}

// Copies first, since deleting would leave nothing to copy; if the copy is refused, the polygon is
// not touched.
bool CPolygonEditor::Cut(CClipboardQueryType query)
{
    if (!Copy(query))
        return false;
    if (query == ePerform)
        Delete(query);
    return true;
}

// ---- Cursor and drawing ----

CSequence* CPolygonEditor::GetMouseCursor(const CPoint* localPoint)
{
    // The mapping expects screen coordinates, so the window's top left is added to the local
    // point.
    const CPoint screen(localPoint->x + m_ScreenRect.left, localPoint->y + m_ScreenRect.top);
    CFPoint position;
    GetMousePosRelPolygon(&position, &screen);
    if (m_bDrawing)
        return CursorOrStandard(PointNearStartPoint(&position) ? "Set XY Cursor" : "Add Point");
    if (m_bDragging)
        return DraggedPointNearAnotherPoint() ? CursorOrStandard("Delete") : GetStandardCursor(eCursorMoving);
    if (FindClosestPoint(&position, CPolygon2D::kNone) != CPolygon2D::kNone)
        return GetStandardCursor(eCursorMoving);
    // Follows what a click would do: with Ctrl held a click on an edge inserts nothing, and on an
    // empty polygon a click starts a drawing.
    if ((!CtrlIsDown() && FindClosestLine(&position) != CPolygon2D::kNone) || m_Polygon.GetNumPoints() == 0)
        return CursorOrStandard("Add Point");
    return GetStandardCursor(eCursorDefault);
}

void CPolygonEditor::Draw(COffsetClippedProxyFrame* frame)
{
    // Drawing is in the window's own coordinates: its top left is the mapping's origin.
    CFPoint origin, far;
    const CPoint s1(m_ScreenRect.left, m_ScreenRect.top), s2(m_ScreenRect.left + 10000, m_ScreenRect.top + 10000);
    GetMousePosRelPolygon(&origin, &s1);
    GetMousePosRelPolygon(&far, &s2);
    // The scale below divides by this difference, so a mapping without any width draws nothing.
    if (far.x == origin.x)
        return;
    // The scale is pixels per unit, the inverse of GetPolygonPosToScreenPosScale. If the window's
    // top left maps to (-50, -50) at one unit per pixel, the offset is 50 and the polygon's origin
    // is drawn at (50, 50).
    DrawEditorControls(frame, CFPoint(-origin.x, -origin.y), 10000.0f / (far.x - origin.x));
}

void CPolygonEditor::DrawEditorControls(CFrameInterface* frame, const CFPoint& offset, float scale)
{
    // The offset is in polygon units and is added before scaling: x 10 with offset 50 and scale 2
    // gives pixel 120.
    auto toScreen = [&](const CFPoint& p) { return CFPoint((p.x + offset.x) * scale, (p.y + offset.y) * scale); };
    if (m_bDrawing) {
        const CFPoint from = toScreen(m_DrawingStart);
        const CFPoint to = toScreen(CFPoint(m_DrawingStart.x + m_DragOffset.x, m_DrawingStart.y + m_DragOffset.y));
        frame->LineFloat(from.x, from.y, to.x, to.y, kRubberBandColor, 1.0f);
    }
    const CArrayPOD<CFPoint>& points = m_Polygon.GetPoints();
    for (uint32_t i = 0; i < points.GetCount(); ++i) {
        // The range test below is written as a negation so that a coordinate that is not a number
        // is skipped too, as comparisons with it are false.
        const CFPoint v = toScreen(points[i]);
        // A point this far off no frame shows (a pasted or loaded coordinate may be anything
        // finite); converting it to pixels would overflow.
        if (!(std::fabs(v.x) < kFarOffFrame && std::fabs(v.y) < kFarOffFrame))
            continue;
        const int32_t x = int32_t(v.x), y = int32_t(v.y);
        if (IsSelected(i)) {
            // Selected points get a larger box, red while a release would merge the dragged point
            // into another; the rest are dots two pixels wide.
            frame->Box(int32_t(v.x - 2.0f), int32_t(v.y - 2.0f), int32_t(v.x + 4.0f), int32_t(v.y + 4.0f),
                       m_bNearPoint ? kMergeColor : CFrameInterface::WHITE);
        } else {
            frame->PSet(x, y, CFrameInterface::WHITE);
            frame->PSet(int32_t(v.x + 1.0f), y, CFrameInterface::WHITE);
            frame->PSet(x, int32_t(v.y + 1.0f), CFrameInterface::WHITE);
            frame->PSet(int32_t(v.x + 1.0f), int32_t(v.y + 1.0f), CFrameInterface::WHITE);
        }
    }
}
