// The vector-shape editor. CShape2DEditor holds the editing state and works in the shape's own
// coordinates: it never owns the edited shape, it edits a working copy and hands the whole copy to
// a CShape2DHolder after every change. CShape2DEditorTool is the window a host puts on screen: it
// maps screen points to shape coordinates through the host (GetMousePosRelShape) and forwards
// input and drawing to its editor.
//
// The commands (keys, wheel, context menu, whole-shape transforms, segment order, selection and
// the clipboard) live in Shape2DEditorCommands.cpp.
#pragma once

#include <cstdint>

#include "editors/EditorTool.h"
#include "geometry/Shape2D.h"
#include "runtime/List.h"
#include "runtime/MiscMath.h"

class CFrameInterface;
class CJPullDownMenu;
class CSequence;

// Where an editor's changes go: the property window's frame, the level editor's decoration.
class CShape2DHolder {
public:
    virtual ~CShape2DHolder() = default;
    // The shape to edit.
    virtual const Kestrovar::CShape2D* GetpShape() const = 0;
    // Store this shape. The flag is false for the first click of a new shape and for the steps of
    // a continuous move after its first; holders may ignore it.
    virtual void SetShape(const Kestrovar::CShape2D* shape, bool finished) = 0;
};

class CShape2DEditor {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr const char* kMoveUndoReason = "ShapeMovePointCheckpoint";

    CShape2DEditor();
    // Closes a context menu the editor filled that is still open, so that none of its commands
    // outlives the editor.
    ~CShape2DEditor();
    CShape2DEditor(const CShape2DEditor&) = delete;
    CShape2DEditor& operator=(const CShape2DEditor&) = delete;

    // Starts editing the holder's shape (null: edit nothing): the working shape becomes a copy of
    // it, drawing and dragging stop, the selection is cleared.
    void SelectShape(CShape2DHolder* holder);

    // ---- Mouse (positions in shape coordinates; true when handled) ----
    bool MouseDown(CMouseButtonNumber button, const CFPoint& p);
    bool MouseUp(CMouseButtonNumber button, const CFPoint& p);
    // The first point (the previous position) is not used.
    bool MouseMoved(const CFPoint& previous, const CFPoint& p);
    CSequence* GetMouseCursor(const CFPoint& p);

    // Draws shape position q at ((q.x + offset.x) * scale, (q.y + offset.y) * scale).
    void Draw(CFrameInterface* frame, const CFPoint& offset, float scale);

    // ---- Points ----
    // The coordinate nearest p within radius (screen pixels) that is not exclude (nor, on a single
    // closed shape, the closing twin of exclude); kNone when none or without a holder.
    uint32_t FindClosestPoint(const CFPoint& p, float radius, uint32_t exclude) const;
    bool SelectPointAt(const CFPoint& p);
    bool DraggingPointNearAnotherPoint(const CFPoint& p, bool* join) const;
    void AdjustPoint(uint32_t coordinate, const CFPoint& delta);
    void AdjustPointWithSpecialRules(uint32_t coordinate, const CFPoint& delta);
    // Moves the selected points (all of them for this step when none is selected) as one undo
    // step per run of moves.
    void AdjustSelectedPoint(const CFPoint& delta);

    void SplitSegmentAt(uint32_t segment, float t);
    // Ends the building of a new shape: closes it unless a Shift key is down.
    void CloseShape();

    // ---- Commands (Shape2DEditorCommands.cpp) ----
    bool KeyDown(unsigned int code, const CFPoint& mouse);
    bool MouseWheelMoved(int steps, const CFPoint& p);
    void FillContextMenu(CJPullDownMenu* menu, const CFPoint& p);
    void ClearMenuSelectedElements();

    bool Cut(CJWindow::CClipboardQueryType query);
    bool Copy(CJWindow::CClipboardQueryType query);
    bool Paste(CJWindow::CClipboardQueryType query);
    bool Delete(CJWindow::CClipboardQueryType query);

    bool CanDeletePoint(unsigned int coordinate);
    void DeletePoint(unsigned int coordinate);
    void DeleteSelectedPoints();
    void SelectAll();
    bool SelectAllIfNone();
    void DoSelectAll();
    void SelectNextPoint();
    void SelectPrevPoint();

    bool CanPromoteSegment(unsigned int segment);
    void PromoteSegmentOrder(unsigned int segment);
    bool CanDemoteSegment(unsigned int segment);
    void DemoteSegmentOrder(unsigned int segment);
    void PromoteSegmentOrderNear(const CFPoint& p);
    void DemoteSegmentOrderNear(const CFPoint& p);
    void BreakShapeAtSegment(unsigned int segment);

    void CalculateCenter(CFPoint* out);
    void TranslateToSetCenterTo(const CFPoint& target);
    void Zoom(float factor);
    void Rotate(float radians);
    void FlipHorizontally();
    void FlipVertically();
    void SnapAlignVertices();

    // ---- State ----
    const Kestrovar::CShape2D& GetWorkingShape() const { return m_Shape; }
    CShape2DHolder* GetHolder() const { return m_pHolder; }
    const CList<unsigned int>& GetSelection() const { return m_Selection; }
    bool IsDrawing() const { return m_bDrawing; }
    bool IsDragging() const { return m_bDragging; }
    bool IsNearPoint() const { return m_bNearPoint; }
    bool IsJoin() const { return m_bJoin; }
    uint32_t GetDraggedPoint() const { return m_DraggedPoint; }
    uint32_t GetMenuSegment() const { return m_MenuSegment; }
    uint32_t GetMenuPoint() const { return m_MenuPoint; }
    float GetMousePositionScale() const { return m_MousePositionScale; }
    void SetMousePositionScale(float scale) { m_MousePositionScale = scale; }

private:
    // Hands the working shape to the holder (if any).
    void Notify(bool finished);
    // The selection change that makes the next move a new undo step.
    void ClearSelection();
    bool IsSelected(uint32_t coordinate) const { return m_Selection.Find(coordinate) >= 0; }
    // The segment nearest p within radius (screen pixels) and its parameter; kNone without a
    // holder or when none is near.
    uint32_t FindClosestSegment(const CFPoint& p, float radius, float* t) const;

    Kestrovar::CShape2D m_Shape;
    CShape2DHolder* m_pHolder = nullptr;
    float m_VerticalScale = 1.0f;
    // Shape units per screen pixel; every pick distance is multiplied by it.
    float m_MousePositionScale = 1.0f;
    uint32_t m_DraggedPoint = kNone;
    // While dragging: the dragged point lies over another point, and that point is the other end
    // of an open shape (dropping closes it).
    bool m_bNearPoint = false;
    bool m_bJoin = false;
    bool m_bDrawing = false;
    CFPoint m_LastMousePosition;
    bool m_bDragging = false;
    CFPoint m_NewPointAnchor;
    CFPoint m_RubberBandOffset;
    bool m_bMoveInProgress = false;
    CList<unsigned int> m_Selection;
    uint32_t m_MenuSegment = kNone;
    uint32_t m_MenuPoint = kNone;
    // The context menu last filled, while it is open.
    CJWindowPointer m_pContextMenu;
};

// The window of a shape editor. Subclasses say how a screen point becomes a shape position.
class CShape2DEditorTool : public CEditorTool {
public:
    explicit CShape2DEditorTool(const CJWindow* parent);
    ~CShape2DEditorTool() override = default;

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor) override;
    bool MouseWheelMoved(int delta, CPoint* point) override;
    bool KeyDown(unsigned int code) override;
    bool Cut(CClipboardQueryType query) override;
    bool Copy(CClipboardQueryType query) override;
    bool Paste(CClipboardQueryType query) override;
    bool Delete(CClipboardQueryType query) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;

    // The host's conversion of a screen point into shape coordinates.
    virtual void GetMousePosRelShape(CFPoint* out, const CPoint* screen) = 0;
    virtual void ExitingEditShapeMode() {}

    // Shape units per screen pixel, from the conversion of two far-apart screen points.
    void UpdateMousePositionScale();
    // Opens the editor's context menu at the screen point (Shape2DEditorCommands.cpp).
    void ShowContextMenu(CPoint* screen);

    CShape2DEditor& GetEditor() { return m_Editor; }

protected:
    CShape2DEditor m_Editor;
};
