// CPolygonEditor: the point editor of one collision polygon. The user draws a new polygon point
// by point, selects, drags, nudges, inserts and deletes points, flips, mirrors, rotates and
// scales the selection, snaps nearly aligned points together and cuts, copies and pastes points
// (as a CPolygonPoints object on the object clipboard). It edits a working copy and hands every
// change at once to a polygon holder, which stores it in the real owner. Subclasses map screen
// positions to polygon positions.
#pragma once

#include <cstdint>

#include "editors/EditorTool.h"
#include "geometry/Polygon2D.h"
#include "object/Object.h"
#include "runtime/Command.h"
#include "runtime/List.h"

class CFrameInterface;
class CJPullDownMenu;

// Whoever owns the polygon being edited.
class CPolygon2DHolder {
public:
    virtual const CPolygon2D* GetpPolygon() const = 0;
    // The owner takes the given polygon's points.
    virtual void SetPolygon(const CPolygon2D* polygon) = 0;

protected:
    ~CPolygon2DHolder() = default;
};

class CPolygonEditor : public CEditorTool {
public:
    // Clipboard points beyond this many are refused: the clipboard is outside data.
    static constexpr uint32_t kMaxPastedPoints = 10000;

    explicit CPolygonEditor(const CJWindow* parent);
    ~CPolygonEditor() override;

    // ---- Window ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor) override;
    bool MouseWheelMoved(int, CPoint*) override { return false; }
    bool KeyDown(unsigned int character) override;
    bool Cut(CClipboardQueryType query) override;
    bool Copy(CClipboardQueryType query) override;
    bool Paste(CClipboardQueryType query) override;
    bool Delete(CClipboardQueryType query) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;

    // The polygon position under a screen point.
    virtual void GetMousePosRelPolygon(CFPoint* result, const CPoint* screenPoint) = 0;
    // Polygon units per screen pixel.
    virtual float GetPolygonPosToScreenPosScale();

    // ---- Set-up and geometry ----
    // Edits the holder's polygon (a copy of it) from now on; null: nothing.
    void SelectPolygon(CPolygon2DHolder* holder);
    void ExitingEditPolygonMode() { ClosePolygon(); }
    // The point within reach (ten screen pixels) of the position, other than exclude, or
    // CPolygon2D::kNone.
    uint32_t FindClosestPoint(const CFPoint* position, uint32_t exclude);
    // The edge within reach of the position, or CPolygon2D::kNone.
    uint32_t FindClosestLine(const CFPoint* position);
    bool PointNearStartPoint(const CFPoint* position);
    bool DraggingPointNearAnotherPoint(const CFPoint* position);
    // The same at the position of the dragged point: releasing now merges it into another.
    bool DraggedPointNearAnotherPoint();
    // The centre of the bounding box of all (or the selected) points, rounded to whole units.
    void CalculateCenter(CFPoint* centre);
    void CalculateCenterOfSelectedPoints(CFPoint* centre);
    // Inserts the position after point index (CPolygon2D::kNone: at the end).
    void AddPoint(uint32_t index, CFPoint* position);
    // Moves the selected points (with none, the whole polygon) as one undo step per drag.
    void AdjustSelectedPoint(float dx, float dy);
    // Ends a drawing, closing the polygon unless Shift is held.
    void ClosePolygon();

    // ---- Selection and transforms ----
    void SelectAll();
    bool SelectAllIfNone();
    void SelectNextPoint();
    void SelectPrevPoint();
    void FlipSelectedPointsOrder();
    void FlipHorizontally();
    void FlipVertically();
    void RotateSelected(float angle);
    // Turns the other way while Alt is held.
    void RotateSelectedOptionalReverse(float angle);
    void RotateSelected6th() { RotateSelectedOptionalReverse(1.0471976f); }
    void RotateSelected8th() { RotateSelectedOptionalReverse(0.7853982f); }
    void RotateSelected12th() { RotateSelectedOptionalReverse(0.5235988f); }
    void SnapAlignVertices();
    void MirrorLeftToRight();
    void MirrorTopToBottom();
    // Scales the polygon itself about the centre of its bounding box.
    void Zoom(float factor);
    void DeleteSelectedPoints();

    // ---- Mouse ----
    // A left press on an existing polygon: picks, toggles or inserts a point and starts a drag.
    bool SelectPointMousePos(CFPoint* position);
    void ShowContextMenu(CPoint* point);
    // The polygon's screen mapping: position p is drawn at ((p + offset) x scale).
    void DrawEditorControls(CFrameInterface* frame, const CFPoint& offset, float scale);

    const CPolygon2D& GetPolygon() const { return m_Polygon; }
    CPolygon2DHolder* GetHolder() const { return m_pHolder; }
    const CList<unsigned int>& GetSelection() const { return m_Selection; }
    void SetSelection(std::initializer_list<unsigned int> indices);
    bool GetDrawing() const { return m_bDrawing; }
    bool GetDragging() const { return m_bDragging; }
    bool GetNearPoint() const { return m_bNearPoint; }
    void SetVerticalScale(float scale) { m_VerticalScale = scale; }
    // The open context menu, or null.
    CJPullDownMenu* GetContextMenu() const;

protected:
    // Hands the working polygon to the holder.
    void TellHolder();
    bool IsSelected(uint32_t index) const;
    // Empties the polygon, tells the holder and clears the selection.
    void DeleteWholePolygon();
    // Points that count as distinct for selecting: a polygon of three or more points is taken
    // to be closed.
    uint32_t GetSelectablePointCount() const;
    // Mirrors about an axis: mirrorX keeps x <= 0 and adds (-x, y), otherwise y.
    void Mirror(bool mirrorX);

    CPolygon2D m_Polygon;
    CPolygon2DHolder* m_pHolder = nullptr;
    float m_VerticalScale = 1.0f;
    bool m_bNearPoint = false;
    bool m_bDrawing = false;
    bool m_bDragging = false;
    CFPoint m_DrawingStart;
    CFPoint m_DragOffset;
    CList<unsigned int> m_Selection;
    CJWindowPointer m_pContextMenu;
};

// A menu command that runs a member of the polygon editor (nothing once the editor is gone).
class CPolyEditFunctionCommand : public CCommand {
public:
    typedef void (CPolygonEditor::*CMember)();
    CPolyEditFunctionCommand(CPolygonEditor* editor, CMember member) : m_pEditor(editor), m_pMember(member) {}
    void Execute() override;

private:
    CJWindowPointer m_pEditor;
    CMember m_pMember;
};

// Points on the object clipboard: the whole polygon, or the selected points around their centre.
class CPolygonPoints : public CObject {
    DECLARE_PERSISTENT_CLASS(CPolygonPoints, CObject)
    CPolygonPoints() { InitProperties(); }
    ~CPolygonPoints() override { FreeProperties(); }

    // Xs and Ys become the coordinates of the points.
    void SetPoints(const CArrayPOD<CFPoint>& points);
    uint32_t GetNumXs() const { return m_NumXs; }
    uint32_t GetNumYs() const { return m_NumYs; }
    float GetX(uint32_t i) const { return m_pXs[i]; }
    float GetY(uint32_t i) const { return m_pYs[i]; }

    float* m_pXs = nullptr;  // "Xs", element "X"
    unsigned int m_NumXs = 0;
    float* m_pYs = nullptr;  // "Ys", element "Y"
    unsigned int m_NumYs = 0;
    bool m_IsWhole = false;  // "IsWhole": absolute points of the whole polygon
};
