// The level editor's default tool: a box with ten handles around the selected bricks and
// decorations. Dragging a corner scales the selection uniformly about the box's centre, an edge
// handle scales it along one axis, the rotator above the box turns it; Ctrl + wheel turns it in
// 5-degree steps, with Shift it scales by 5 per cent a step. Shift during a drag moves the
// bricks apart or around without turning or resizing them. The handles' images, cursors and
// tool tips come from the general object "Rotate And Scale Tool Options".
#pragma once

#include "editors/EditorTool.h"
#include "game/core/LevelEditorOptions.h"
#include "game/editor/EditorRefreshOptions.h"
#include "object/Object.h"
#include "runtime/List.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CSequence;

// Handle types, the index of a handle and of its options.
enum CEditingHandleType : int {
    eHandleTopLeft = 0,
    eHandleTopRight,
    eHandleBottomRight,
    eHandleBottomLeft,
    eHandleTop,
    eHandleBottom,
    eHandleLeft,
    eHandleRight,
    eHandleRotator,
    eHandleOrigin,
    eNumEditingHandles
};

// "Top Left", "Top Right" ... "Origin", in handle order.
extern CCodeTableList EditingHandleTypeTable;

// The look and feel of one handle type.
class CRotateAndScaleToolHandleOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CRotateAndScaleToolHandleOptions, CObject)
    CRotateAndScaleToolHandleOptions();
    ~CRotateAndScaleToolHandleOptions() override;

    // Items of DefaultSequenceList; 0 is none.
    unsigned int m_Image = 0;           // "Image": drawn at the handle
    unsigned int m_CanDragCursor = 0;   // "Can Drag Cursor": while hovering over the handle
    unsigned int m_DraggingCursor = 0;  // "Dragging Cursor": while dragging; none makes the handle inert
    CJString m_ToolTip;                 // "Tool Tip"
};

class CRotateAndScaleToolOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CRotateAndScaleToolOptions, CObject)
    CRotateAndScaleToolOptions();
    ~CRotateAndScaleToolOptions() override;

    // The general object "Rotate And Scale Tool Options" (a missing one ends the program).
    static CRotateAndScaleToolOptions* Instance();

    // The options of the handle type, or null when the list is shorter.
    CRotateAndScaleToolHandleOptions* GetHandleOptions(int handle) const;

    // "Handle List": one entry per handle type, in handle order.
    CRotateAndScaleToolHandleOptions** m_HandleOptions = nullptr;
    unsigned int m_NumHandleOptions = 0;
};

// What the tool needs of the level-editor window: its selection and its refresh.
class CRotateAndScaleToolEditor {
public:
    virtual ~CRotateAndScaleToolEditor() = default;
    // The selected objects (bricks, decorations and others) in selection order, appended.
    virtual void GetSelectedObjects(CArrayPOD<CObject*>* objects) = 0;
    // Refreshes the window after bricks changed.
    virtual void Refresh(CRefreshOptions options) = 0;
};

class CRotateAndScaleTool : public CEditorTool {
public:
    // The positions of the ten handles, playfield pixels (a decal has handles of its own).
    struct CEditingHandles {
        CFPoint m_Handles[eNumEditingHandles];

        // The nearest handle within 5 pixels of the point (the later one on equal distance), or
        // -1; *offset (when asked for) receives that handle's position minus the point.
        int GetHandleNearPoint(const CPoint& point, CFPoint* offset) const;
    };

    CRotateAndScaleTool(const CJWindow* parent, CRotateAndScaleToolEditor* editor);
    ~CRotateAndScaleTool() override = default;

    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor) override;
    bool MouseDragged(CPoint* point, CPoint* start, unsigned int buttons, CSequence** cursor) override;
    void MouseDoneDragging(CPoint* point, unsigned int buttons) override;
    bool MouseWheelMoved(int clicks, CPoint* point) override;
    bool UpdateToolTip(const CPoint* point) override;
    void SelectionChangedMessage() override;

    bool SomethingIsSelected() const;
    // The union of the selected bricks' sprite rectangles and decorations' rectangles; the
    // empty rectangle (0, 0, 0, 0) when nothing has one.
    void GetBoundingRectForSelectedObjects(CRect* rect) const;
    // The box becomes the selection's rectangle, unrotated, the centre its middle.
    void UpdateCenterPointForSelection();
    void CalculateEditingHandles(CEditingHandles* handles) const;
    // With keepOwnTransform the bricks only move about the centre (decorations always turn).
    void RotateSelectedObjects(float angle, bool keepOwnTransform);
    void ScaleSelectedObjects(float sx, float sy, bool keepOwnTransform);

    float GetBoxAngle() const { return m_BoxAngle; }
    const CFPoint& GetCenter() const { return m_Center; }
    CFRect GetBox() const { return CFRect(m_BoxLeft, m_BoxTop, m_BoxRight, m_BoxBottom); }
    int GetDraggedHandle() const { return m_DraggedHandle; }

    // The smallest box, as a share of the box at the start of a scaling drag: a handle dragged
    // onto the centre stops there, so the selection can always be scaled back.
    static constexpr float kMinimumScale = 0.01f;

private:
    // Something is selected and the editor option shows the handles.
    bool HandlesAreLive() const;
    // Scales the box to sx, sy, no smaller than the minimum share of the drag's start box.
    void ScaleTowards(float sx, float sy, bool keepOwnTransform);

    CRotateAndScaleToolEditor* m_pEditor;
    float m_BoxAngle = 0.0f;  // radians in [0, 2 pi)
    CFPoint m_Center;
    float m_BoxLeft = 0.0f;
    float m_BoxTop = 0.0f;
    float m_BoxRight = 0.0f;
    float m_BoxBottom = 0.0f;
    int m_DraggedHandle = -1;
    bool m_DragStarted = false;
    CFPoint m_GrabOffset;
    // The box's half width and height when the drag began.
    float m_StartHalfWidth = 0.0f;
    float m_StartHalfHeight = 0.0f;
};
