// What the mouse does on the level when the current tool leaves an event to the level-editor
// window: the left button selects, draws the rubber band and drags the selection (with snapping
// onto other bricks' corners), the right button paints bricks of the palette's style sheet, the
// middle button picks a brick's style sheet or scrolls the view, the wheel steps the selected
// bricks through the style sheets they can use; and the tool tip of the object under the pointer.
#include "game/editor/BrickLayoutEditor.h"

#include <algorithm>

#include "editors/EditorKeys.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "game/core/ScrollManager.h"
#include "object/ObjectComment.h"
#include "object/Undo.h"

namespace {

// The button masks of a drag.
constexpr unsigned int kLeftButton = 1;
constexpr unsigned int kRightButton = 2;
constexpr unsigned int kMiddleButton = 4;
// Nothing moves until the pointer is this far from the press, squared (5 pixels).
constexpr unsigned int kDragThresholdSquared = 25;
// The snap distance of a brick painted with the right button.
constexpr int kPaintSnapDistance = 20;
// A brick painted with snapping on that ends up closer than this to another brick has landed on
// it and is dropped again.
constexpr float kPaintedBrickMinimumDistance = 5.0f;
// The rubber band's start while there is none.
const CPoint kNoRubberBand(-1, -1);

}  // namespace

bool CBrickLayoutEditorWindow::EditorMouseDragged(CPoint* point, CPoint* delta, unsigned int buttons,
                                                  CSequence** cursor)
{
    if (!point)
        return false;
    switch (buttons) {
    case kLeftButton: return LeftButtonDragged(point, delta);
    case kRightButton: PaintBrickAt(point); return true;
    case kMiddleButton:
        if (CBrickBase* brick = GetBrickAtPos(point)) {
            PaletteSelectBrickMatching(brick);
            if (cursor)
                *cursor = GetStandardCursor(eCursorPageUp);
        } else {
            if (delta)
                CPlayfield::Instance()->GetScrollManager()->AddScrollAmmount(*delta);
            if (pOrbalithTheGame)
                pOrbalithTheGame->InvalidateWholeBackground();
            if (cursor)
                *cursor = GetStandardCursor(eCursorMoving);
        }
        return true;
    default: return false;
    }
}

bool CBrickLayoutEditorWindow::LeftButtonDragged(CPoint* point, CPoint* delta)
{
    // The toolkit hands a press over as a first drag, before the button counts as dragged.
    if (!(GetDragButtons() & kLeftButton)) {
        m_SnapCarry = CPoint(0, 0);
        unsigned int layer = eBrickLayer;
        if (CObject* object = GetObjectAtPos(point, &layer)) {
            m_RubberBandStart = kNoRubberBand;
            if (!CtrlIsDown()) {
                // A press on a selected object keeps the whole group, so it can be dragged.
                if (!IsObjectSelected(object))
                    SelectObject(layer, object, eSelectReplace);
            } else if (IsObjectSelected(object)) {
                DeSelectObject(object);
            } else {
                SelectObject(layer, object, eSelectAdd);
            }
        } else {
            BeginMouseDragging(point);
            if (!CtrlIsDown())
                SelectBrick(nullptr, eSelectReplace);
        }
        return true;
    }
    if (m_RubberBandStart != kNoRubberBand) {
        m_RubberBandEnd = *point;
        return true;
    }
    // The threshold is measured where the toolkit took the press: on the screen.
    CScrollManager* scroll = CPlayfield::Instance()->GetScrollManager();
    const CPoint screen(point->x + scroll->GetX(), point->y + scroll->GetY());
    const CPoint zero(0, 0);
    CPoint move;
    if (!GetDragDeltaWithThreshold(&screen, delta ? delta : &zero, &move, kDragThresholdSquared))
        return true;
    if (!AtLeastOneObjectSelected())
        return true;
    if (!IsLevelWritable()) {
        RefuseModification();
        return true;
    }
    if (GetShouldSnap()) {
        CUndoCheckPoint checkpoint(kDraggingCheckpoint);
        MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(move.x, move.y, &m_SnapCarry, -1);
    } else {
        MoveSelectedObjectsWithUndo(move.x, move.y);
    }
    Refresh(CRefreshOptions{1});
    return true;
}

void CBrickLayoutEditorWindow::PaintBrickAt(CPoint* point)
{
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    const unsigned int style = GetPaletteStyleSheet();
    if (!style)
        return;
    if (CBrickBase* old = GetBrickAtPos(point)) {
        if (old->GetStyleSheetIndex() == style)
            return;
        CBrickBase* brick = Insert();
        if (!brick)
            return;
        // The new brick keeps everything of the old one (name, position, script) but its style.
        brick->Copy(old);
        brick->UseThisStyleSheet(style);
        SelectBrick(old, eSelectReplace);
        DeleteSelectedObjects();
        Refresh(CRefreshOptions{0});
        SelectBrick(brick, eSelectReplace);
        return;
    }
    CBrickBase* brick = Insert();
    if (!brick)
        return;
    SelectBrick(brick, eSelectReplace);
    if (!GetShouldSnap())
        return;
    m_SnapCarry = CPoint(0, 0);
    MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(0, 0, &m_SnapCarry, kPaintSnapDistance);
    m_SnapCarry = CPoint(0, 0);
    if (GetDistanceToNearestBrick(brick) < kPaintedBrickMinimumDistance) {
        DeleteSelectedObjects();
        Refresh(CRefreshOptions{0});
    } else {
        Refresh(CRefreshOptions{1});
    }
}

void CBrickLayoutEditorWindow::EditorMouseDoneDragging(CPoint* point, unsigned int buttons)
{
    if (m_RubberBandStart != kNoRubberBand && (buttons & kLeftButton)) {
        if (point)
            m_RubberBandEnd = *point;
        if (!CtrlIsDown()) {
            m_Selection.RemoveAll();
            m_pCurrentBrick = nullptr;
        }
        CRect rect(std::min(m_RubberBandStart.x, m_RubberBandEnd.x), std::min(m_RubberBandStart.y, m_RubberBandEnd.y),
                   std::max(m_RubberBandStart.x, m_RubberBandEnd.x), std::max(m_RubberBandStart.y, m_RubberBandEnd.y));
        // A click without movement still covers the pixel under the pointer.
        if (rect.right - rect.left < 2)
            ++rect.right;
        if (rect.bottom - rect.top < 2)
            ++rect.bottom;
        if (GetIsEditingLayer(eBrickLayer))
            SelectBricksInRect(&rect);
        for (unsigned int layer : {unsigned(eBackgroundLayer), unsigned(eCanvasArtLayer)})
            if (GetIsEditingLayer(layer))
                SelectDecorationsInRect(GetDecorationSetOfLayer(layer), &rect, layer);
        SelectionChanged();
    }
    m_RubberBandStart = kNoRubberBand;
}

bool CBrickLayoutEditorWindow::EditorMouseDoubleClick(CMouseButtonNumber button, const CPoint*, bool*)
{
    if (button != 0)
        return false;
    if (m_pPickClient) {
        CJWindowDispatchScope scope;
        SelectBrick(GetFirstSelectedBrick(), eSelectReplace);
        // The picker may have left select mode on the selection's news.
        if (m_pCurrentBrick && m_pPickClient)
            m_pPickClient->ParentNotify(this, eNotifyActivated);
        return true;
    }
    if (!AtLeastOneObjectSelected())
        return false;
    EditSelectedObjectProperties();
    return true;
}

bool CBrickLayoutEditorWindow::EditorMouseWheelMoved(int delta, CPoint*)
{
    if (m_pPickClient)
        return false;
    CBrickBase* first = GetFirstSelectedBrick();
    if (!first || !AllSelectedBricksAreSameClass())
        return false;
    if (!IsLevelWritable()) {
        RefuseModification();
        return false;
    }
    {
        CUndoCheckPoint checkpoint(kChangeBrickTypeWithMouseWheelCheckpoint);
        const unsigned int style = FindNextCompatibleStyleSheet(first, delta < 1 ? -1 : 1);
        for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
            if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]))
                brick->UseThisStyleSheet(style);
    }
    Refresh(CRefreshOptions{1});
    return true;
}

bool CBrickLayoutEditorWindow::UpdateToolTip(const CPoint* point)
{
    if (!point)
        return false;
    CPoint local = *point;
    CPlayfield::Instance()->GetScrollManager()->AdjustScreenToLocal(&local);
    if (m_pCurrentTool && m_pCurrentTool->UpdateToolTip(&local))
        return true;
    unsigned int layer = eBrickLayer;
    if (CObject* object = GetObjectAtPos(&local, &layer)) {
        CJString text;
        if (auto* brick = TemplateSafeCast<CBrickBase>(object))
            text = brick->GetScriptingName();
        const CJString comment = GetObjectComment(object);
        if (!text.IsEmpty() && !comment.IsEmpty())
            text += ":\n";
        text += comment;
        if (!text.IsEmpty()) {
            SetScreenToolTip(1, text, point->x, point->y);
            return true;
        }
    }
    return CJWindow::UpdateToolTip(point);
}
