// The level-editor window's selection and the edits it drives: what the selection holds, what
// lies under the pointer, inserting, deleting, moving (with snapping onto other bricks' corners),
// the brick types the wheel steps through, the select-all and find commands, hiding and showing,
// the tool tip and unique brick names.
#include "game/editor/BrickLayoutEditor.h"

#include <cmath>
#include <cstdint>

#include "app/Mouse.h"
#include "editors/EditorKeys.h"
#include "editors/ObjectEditor.h"
#include "game/bricks/BrickAreaKinds.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/Decorations.h"
#include "game/core/LayeredSprite.h"
#include "game/core/OwnedArrays.h"
#include "game/core/Playfield.h"
#include "game/core/ScrollManager.h"
#include "game/editor/BrickToolPalette.h"
#include "game/editor/FindReferencesToBrick.h"
#include "game/script/BrickPlugInChangers.h"
#include "game/script/ScriptPosition.h"
#include "geometry/Polygon2D.h"
#include "object/ObjectComment.h"
#include "object/Undo.h"

namespace {

// What GetDistanceToNearestBrick answers when no other brick is there: the square root of the
// starting squared distance 9999999.
constexpr float kNoNearestBrickDistance = 3162.28f;
// The starting squared distance of the hit test's search for the nearest sprite.
constexpr float kFarSquaredDistance = 9999999.0f;

CSpriteList& BrickSprites() { return CPlayfield::Instance()->GetSimulationData()->m_Bricks; }

// A null sprite gives null, so GetBrickAtPos can pass its "nothing was hit" result straight in and
// callers need one null test for both cases.
CBrickBase* BrickOfSprite(CSprite* sprite)
{
    return sprite ? TemplateSafeCast<CBrickBase>(sprite->FindAttachedAIOfType(CBrickBase::SGetClassInfo())) : nullptr;
}

int RoundToInt(float value) { return int(std::lround(value)); }

// Moves every scripted position inside a brick's script by the offset (only the positions given
// relative to the brick follow it).
class CScriptPositionAdjuster : public CPropertyTreeSearchCallBack {
public:
    // The offset is what gets added to the positions, so a caller that wants them to stay put
    // while the brick moves by (dx, dy) passes (-dx, -dy).
    explicit CScriptPositionAdjuster(const CFPoint& offset) : m_Offset(offset) {}
    void ProcessObject(CObject* object) override
    {
        if (auto* position = TemplateSafeCast<CScriptPosition>(object))
            position->AdjustRelativePosition(&m_Offset);
    }

private:
    CFPoint m_Offset;
};

}  // namespace

// ======================================================================================
// The palette and the level's layers
// ======================================================================================

unsigned int CBrickLayoutEditorWindow::GetPaletteStyleSheet()
{
    // 0 stands for "no style chosen" and is also the answer without a palette; Insert stops on it.
    return m_pToolPalette ? m_pToolPalette->GetCurrentStyleSheet() : 0;
}
void CBrickLayoutEditorWindow::TellPaletteSelectionChanged()
{
    if (m_pToolPalette)
        m_pToolPalette->SelectionChanged();
}
void CBrickLayoutEditorWindow::PaletteSelectBrickMatching(CBrickBase* brick)
{
    if (m_pToolPalette)
        m_pToolPalette->SelectBrickMatching(brick);
}

// Bricks are not held in a decoration set, so the brick layer gives null, as does a window without
// a level. Callers rely on that null to skip a layer.
CDecorationSet* CBrickLayoutEditorWindow::GetDecorationSetOfLayer(unsigned int layer)
{
    CBrickLayout* level = GetBrickLayout();
    return level && layer != eBrickLayer ? level->GetDecorationSet(layer) : nullptr;
}

// ======================================================================================
// The selection
// ======================================================================================

void CBrickLayoutEditorWindow::SelectObject(unsigned int layer, CObject* object, ESelectBrickMode mode)
{
    // A null object empties the selection in either mode, which is why SelectBrick filters out a
    // null brick in add mode before it gets here.
    if (mode == eSelectReplace || !object) {
        m_Selection.RemoveAll();
        // The current brick is the most recently selected one; an emptied selection has none.
        m_pCurrentBrick = nullptr;
    }
    // An object that is already selected is not listed a second time, and adding it again does not
    // make it the current brick. In replace mode the list has just been emptied, so the object is
    // taken even if it was selected before.
    if (object && !m_Selection.IsInArray(object)) {
        m_Selection.Add(layer, object);
        if (auto* brick = TemplateSafeCast<CBrickBase>(object))
            m_pCurrentBrick = brick;
        else if (mode == eSelectReplace)
            m_pCurrentBrick = nullptr;
    }
    SelectionChanged();
}

// A click on empty space arrives here as a null brick. In add mode it leaves the selection alone,
// and in replace mode it clears it, unless there is nothing to clear, in which case no change is
// announced.
void CBrickLayoutEditorWindow::SelectBrick(CBrickBase* brick, ESelectBrickMode mode)
{
    if (!brick && (mode == eSelectAdd || !m_Selection.GetNumItems()))
        return;
    SelectObject(eBrickLayer, brick, mode);
}

void CBrickLayoutEditorWindow::DeSelectObject(CObject* object)
{
    m_Selection.Remove(object);
    // The current brick is chosen afresh as the first brick left in selection order, whichever
    // object was removed. This keeps it from pointing at something that is no longer selected.
    m_pCurrentBrick = GetFirstSelectedBrick();
    SelectionChanged();
}

// The one place that tells the rest of the editor about a new selection. Methods that alter
// m_Selection directly must end here, or have their caller do so, and bulk edits call it once at
// the end so the palette, tool and property window do not react to every single object.
void CBrickLayoutEditorWindow::SelectionChanged()
{
    CUndo::ClearLastCheckpointReason();
    // The highlight timer starts again from its full duration on each change, so the newly
    // selected objects are shown for as long as the option says.
    m_HighlightToggle = false;
    m_HighlightTimeLeft = CLevelEditorOptions::Instance().m_DurationToShowSelection;
    TellPaletteSelectionChanged();
    if (m_pCurrentTool)
        m_pCurrentTool->SelectionChangedMessage();
    // While another window is picking an object, the news goes to that window alone. The early
    // return also keeps the property window from being closed or reopened during a pick.
    if (CJWindow* client = m_pPickClient) {
        // A picker that closes on the news is deleted only after this call has returned.
        CJWindowDispatchScope scope;
        client->ParentNotify(this, eNotifyValueChanged);
        return;
    }
    // An open property window follows a selection of one object and closes for any other.
    if (!CObjectEditor::m_pGlobalObjectEditor)
        return;
    // The window is closed even when one object is still selected, because it was opened for the
    // earlier selection; it is then opened again on the new object. Going from one object to two
    // closes it and leaves it closed.
    CloseObjectPropertyEditor();
    if (m_Selection.GetNumItems() == 1 && !m_Bare)
        CObjectEditor::Open(this, m_Selection[0], GetBrickLayout(), false);
}

bool CBrickLayoutEditorWindow::IsObjectSelected(CObject* object) const { return m_Selection.IsInArray(object); }

unsigned int CBrickLayoutEditorWindow::GetNumberOfSelectedObjects() const
{
    return static_cast<unsigned int>(m_Selection.GetNumItems());
}

CObject* CBrickLayoutEditorWindow::GetFirstSelectedObject() const { return m_Selection[0]; }

bool CBrickLayoutEditorWindow::AtLeastOneObjectSelected() const { return m_Selection.GetNumItems() != 0; }

// Looks at the first entry alone: if a decoration was selected before a brick, the result is not
// that brick. GetFirstSelectedBrick searches past decorations instead.
CBrickBase* CBrickLayoutEditorWindow::GetSelectedBrick() const { return TemplateSafeCast<CBrickBase>(m_Selection[0]); }

CBrickBase* CBrickLayoutEditorWindow::GetFirstSelectedBrick() const
{
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]))
            return brick;
    return nullptr;
}

CDecoration* CBrickLayoutEditorWindow::GetFirstSelectedDecoration() const
{
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* decoration = TemplateSafeCast<CDecoration>(m_Selection[i]))
            return decoration;
    return nullptr;
}

bool CBrickLayoutEditorWindow::AtLeastOneBrickSelected() const { return GetFirstSelectedBrick() != nullptr; }

bool CBrickLayoutEditorWindow::AtLeastOneEditableBrickSelected() const
{
    return m_LevelWritable && AtLeastOneBrickSelected();
}

// Refills one member on each call and returns its address, so a later call replaces the contents
// an earlier caller still points to. The set merely borrows the bricks, which belong to the level,
// hence m_OwnsBricks is false before the first brick goes in.
CSelectedBricks* CBrickLayoutEditorWindow::GetSelectedBricks()
{
    m_SelectedBricks.ForgetAll();
    m_SelectedBricks.m_OwnsBricks = false;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]))
            m_SelectedBricks.AddBrick(brick);
    return &m_SelectedBricks;
}

// Appends to what the caller's array already holds and does not empty it first.
void CBrickLayoutEditorWindow::GetSelectedBricks(CArrayPOD<CBrickBase*>* bricks)
{
    if (!bricks)
        return;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]))
            bricks->Add(brick);
}

// Decorations are passed over, so a selection with no bricks, or with a single one, counts as the
// same class. Class records are compared by address, so a brick of a derived class differs from
// one of its base class.
bool CBrickLayoutEditorWindow::AllSelectedBricksAreSameClass()
{
    const CClassInfo* first = nullptr;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]);
        if (!brick)
            continue;
        if (!first)
            first = brick->GetClassInfo();
        else if (brick->GetClassInfo() != first)
            return false;
    }
    return true;
}

// A null function pointer means that kind of object is skipped, which is how
// ForEachSelectedDecoration leaves bricks alone. The functions called must not change the
// selection, since it is walked by index.
void CBrickLayoutEditorWindow::ForEachSelectedDecorationAndBrick(CDecorationFunction decorationFunction,
                                                                 CBrickFunction brickFunction)
{
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        CObject* object = m_Selection[i];
        if (auto* brick = TemplateSafeCast<CBrickBase>(object)) {
            if (brickFunction)
                (brick->*brickFunction)();
        } else if (auto* decoration = TemplateSafeCast<CDecoration>(object)) {
            if (decorationFunction)
                (decoration->*decorationFunction)();
        }
    }
}

void CBrickLayoutEditorWindow::ForEachSelectedDecoration(CDecorationFunction decorationFunction)
{
    ForEachSelectedDecorationAndBrick(decorationFunction, nullptr);
}

// Replaces the selection, so an empty array clears it. Null, hidden and repeated bricks are
// dropped, and the change is announced once, after the whole array has been taken in.
void CBrickLayoutEditorWindow::SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks, unsigned int layer)
{
    m_Selection.RemoveAll();
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CBrickBase* brick = bricks[i];
        if (brick && !brick->m_HiddenInEditor && !m_Selection.IsInArray(brick))
            m_Selection.Add(layer, brick);
    }
    m_pCurrentBrick = GetFirstSelectedBrick();
    SelectionChanged();
}

// ======================================================================================
// Hit tests
// ======================================================================================

CObject* CBrickLayoutEditorWindow::GetObjectAtPos(const CPoint* point, unsigned int* layer)
{
    if (!point)
        return nullptr;
    // The order decides what a click picks where layers overlap: canvas art wins over bricks, and
    // bricks win over the background. Layers that are not being edited are skipped, so they cannot
    // block what lies in a later one.
    static const unsigned int kOrder[] = {eCanvasArtLayer, eBrickLayer, eBackgroundLayer};
    for (unsigned int which : kOrder) {
        if (!GetIsEditingLayer(which))
            continue;
        CObject* found = nullptr;
        if (which == eBrickLayer)
            found = GetBrickAtPos(point);
        else if (CDecorationSet* set = GetDecorationSetOfLayer(which))
            found = set->FindDecorationAtPoint(*point);
        // The layer is written on a hit alone; after a null result the caller's variable still has
        // its old value.
        if (found) {
            if (layer)
                *layer = which;
            return found;
        }
    }
    return nullptr;
}

// Among the overlapping sprites under the point, the one whose position is closest wins, not the
// one drawn last. With one sprite 30 units away and another 10, the squares 900 and 100 are
// compared and the second is taken; on a tie the earlier one in the list stays.
CBrickBase* CBrickLayoutEditorWindow::GetBrickAtPos(const CPoint* point)
{
    if (!point || !GetIsEditingLayer(eBrickLayer))
        return nullptr;
    CSpriteList& sprites = BrickSprites();
    CSprite* nearest = nullptr;
    float nearestDistance = kFarSquaredDistance;
    for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
        CSprite* sprite = sprites.GetSprite(i);
        if (!sprite || !sprite->Collide(point->x, point->y))
            continue;
        const float dx = sprite->m_Position.x - float(point->x);
        const float dy = sprite->m_Position.y - float(point->y);
        const float distance = dx * dx + dy * dy;
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = sprite;
        }
    }
    return BrickOfSprite(nearest);
}

// Measures between start positions in the level, not between sprites, and leaves out hidden bricks
// and the brick itself. Squares are compared and one root is taken at the end: a neighbour 30
// across and 40 down gives 2500, so 50. Without a brick or a level the answer equals the "no other
// brick" distance.
float CBrickLayoutEditorWindow::GetDistanceToNearestBrick(CBrickBase* brick)
{
    float nearest = kFarSquaredDistance;
    CBrickLayout* level = GetBrickLayout();
    if (!brick || !level)
        return std::sqrt(nearest);
    for (unsigned int i = 0; i < level->GetNumBricks(); ++i) {
        CBrickBase* other = level->GetBrick(i);
        if (!other || other == brick || other->m_HiddenInEditor)
            continue;
        const float dx = other->m_StartPosition.x - brick->m_StartPosition.x;
        const float dy = other->m_StartPosition.y - brick->m_StartPosition.y;
        const float distance = dx * dx + dy * dy;
        if (distance < nearest)
            nearest = distance;
    }
    return nearest >= kFarSquaredDistance ? kNoNearestBrickDistance : std::sqrt(nearest);
}

// ======================================================================================
// Inserting and deleting
// ======================================================================================

CBrickBase* CBrickLayoutEditorWindow::Insert()
{
    const unsigned int style = GetPaletteStyleSheet();
    CBrickLayout* level = GetBrickLayout();
    if (!style || !level)
        return nullptr;
    // A brick added to a level that cannot be saved would be lost without a word.
    if (!IsLevelWritable()) {
        RefuseModification();
        return nullptr;
    }
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    CBrickBase* brick = sheets->CreateNewBrickAIUsingStyleSheet(style, CBrickStyleSheetArray::eCopy, nullptr);
    if (!brick)
        return nullptr;
    CFPoint pointer;
    CMouse::Instance().Read(&pointer);
    CPlayfield::Instance()->GetScrollManager()->AdjustScreenToLocal(&pointer);
    brick->SetStartPositionInScreenSpace(pointer);
    // A change-area brick whose target is 0 has nothing to change to, and SelectAllWithBadChangeTo
    // would list it. A new one therefore gets the yellow power-up as its target; if that style
    // sheet is not found, the target stays 0.
    if (auto* changer = TemplateSafeCast<CBrickChangeArea>(brick); changer && changer->m_ChangeToStyle == 0) {
        const unsigned int yellow = sheets->Find("PowerUpYellow");
        if (yellow != CVirtualArray::NotFound)
            changer->m_ChangeToStyle = yellow;
    }
    // The refresh comes after the brick has joined the level, so that the playfield picks it up.
    // The new brick is returned but not selected here.
    level->AddBrick(brick);
    Refresh(CRefreshOptions{0});
    return brick;
}

void CBrickLayoutEditorWindow::Delete()
{
    DeleteSelectedObjects();
    Refresh(CRefreshOptions{0});
}

// Does the removal without a refresh; Delete adds that. A caller using this directly has to bring
// the playfield up to date itself.
void CBrickLayoutEditorWindow::DeleteSelectedObjects()
{
    if (!m_Selection.GetNumItems())
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // The property window may be open on one of the selected objects, so it is closed while that
    // object still exists.
    CloseObjectPropertyEditor();
    // Sprites lead to their brick through an attached AI, as BrickOfSprite shows. These links are
    // cut before bricks leave the level, so that no sprite is left leading to a removed one.
    CBrickLayout::DetachBrickBaseAIFromAllSprites();
    CBrickLayout* level = GetBrickLayout();
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        CObject* object = m_Selection[i];
        if (auto* brick = TemplateSafeCast<CBrickBase>(object)) {
            if (!level)
                continue;
            for (unsigned int b = 0; b < level->GetNumBricks(); ++b)
                if (level->GetBrick(b) == brick) {
                    // The search ends right after the removal, because the count and the array it
                    // walks have just changed.
                    RemoveOwned(level, &CBrickLayout::m_NumBricks, &CBrickLayout::m_Bricks, b, true);
                    break;
                }
        } else if (auto* decoration = TemplateSafeCast<CDecoration>(object)) {
            // A selected decoration is looked up in both sets, since the loop does not use the
            // layer it was selected on. It is deleted from the set that holds it.
            for (unsigned int which : {unsigned(eBackgroundLayer), unsigned(eCanvasArtLayer)})
                if (CDecorationSet* set = GetDecorationSetOfLayer(which);
                    set && set->IndexOf(decoration) != CVirtualArray::NotFound) {
                    set->Delete(decoration);
                    break;
                }
        }
    }
    if (m_Selection.IsInArray(m_pCurrentBrick))
        m_pCurrentBrick = nullptr;
}

// ======================================================================================
// Moving and snapping
// ======================================================================================

void CBrickLayoutEditorWindow::MoveSelectedObjectsWithoutUndo(int dx, int dy)
{
    // Moves bricks and decorations together and makes no undo checkpoint, so that a caller can put
    // several small moves under one. The writable test is repeated here because the snapping and
    // centring methods call in directly.
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // With Alt held, positions in the script that are relative to the brick are shifted the
    // opposite way and so stay where they are in the level. If the brick moves by 10, a point 50
    // to its right becomes 40 to its right, which is the same spot.
    const bool keepScriptedPositions = AltIsDown();
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        CObject* object = m_Selection[i];
        if (auto* brick = TemplateSafeCast<CBrickBase>(object)) {
            brick->m_StartPosition.x += float(dx);
            brick->m_StartPosition.y += float(dy);
            if (keepScriptedPositions) {
                CScriptPositionAdjuster adjuster(CFPoint(float(-dx), float(-dy)));
                brick->SearchPropertyTree(&adjuster);
            }
        } else if (auto* decoration = TemplateSafeCast<CDecoration>(object)) {
            decoration->Move(float(dx), float(dy));
        }
    }
    m_SelectionMoved = true;
}

void CBrickLayoutEditorWindow::MoveSelectedObjectsWithUndo(int dx, int dy)
{
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // The checkpoint is made before the move, so that it can capture the old positions, and after
    // the writable test, so that a refused move leaves none behind.
    CUndoCheckPoint checkpoint(kDraggingCheckpoint);
    MoveSelectedObjectsWithoutUndo(dx, dy);
}

void CBrickLayoutEditorWindow::CenterSelectedDecorationOnMouse()
{
    CFPoint pointer;
    CMouse::Instance().Read(&pointer);
    CPlayfield::Instance()->GetScrollManager()->AdjustScreenToLocal(&pointer);
    if (!m_pRotateAndScaleTool)
        return;
    // The tool's centre must be worked out for the present selection before it is read, or the
    // offset would be measured from an earlier one. Moves are in whole units, so a pointer at
    // 105.6 with the centre at 100 gives a move of 6.
    m_pRotateAndScaleTool->UpdateCenterPointForSelection();
    const CFPoint& centre = m_pRotateAndScaleTool->GetCenter();
    MoveSelectedObjectsWithoutUndo(RoundToInt(pointer.x - centre.x), RoundToInt(pointer.y - centre.y));
}

// Carry is the pointer movement not yet applied to the selection: the selection's place plus carry
// is where the pointer alone would have put it. The caller must keep it between the moves of one
// drag and start it at (0, 0). With a null carry the remainder is lost after each call. No undo
// checkpoint is made here.
void CBrickLayoutEditorWindow::MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int dx, int dy, CPoint* carry,
                                                                                      int distance)
{
    CPoint unused(0, 0);
    if (!carry)
        carry = &unused;
    // A negative distance asks for the user's option. That option is unsigned, so it is capped
    // before the conversion to int; a huge value could otherwise turn negative.
    if (distance < 0) {
        const unsigned int option = CLevelEditorOptions::Instance().m_SnapDistance;
        distance = option > 46340u ? 46340 : int(option);
    }
    // Squares are kept in 64 bits, as products of large coordinates would overflow an int. A
    // distance of 0 still snaps, but just where the corners already coincide.
    const int64_t limit = int64_t(distance) * int64_t(distance);
    CSpriteList& sprites = BrickSprites();
    for (unsigned long s = 0; s < m_Selection.GetNumItems(); ++s) {
        auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[s]);
        CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
        const CPolygon2D* polygon = sprite ? brick->GetTransformedGridPolygon() : nullptr;
        // Decorations, and bricks without a sprite or polygon, offer no corners to snap with. They
        // still move along, since every move below applies to the whole selection.
        if (!polygon)
            continue;
        const CFPoint at = sprite->m_Position;
        for (unsigned int o = 0; o < sprites.GetCount(); ++o) {
            CSprite* otherSprite = sprites.GetSprite(o);
            CBrickBase* other = BrickOfSprite(otherSprite);
            // Selected bricks are no targets: they travel with the selection, and a brick compared
            // with itself would find its own corners at distance 0 and stick to its place.
            if (!other || other->m_HiddenInEditor || m_Selection.IsInArray(other))
                continue;
            const CPolygon2D* otherPolygon = other->GetTransformedGridPolygon();
            if (!otherPolygon)
                continue;
            const CFPoint otherAt = otherSprite->m_Position;
            // The first pair of corners within range wins, in the order of selection, sprites and
            // points, and not the closest pair. Corners are relative to their sprite and are
            // rounded once placed, so the resulting move is in whole units.
            for (const CFPoint& p : polygon->GetPoints()) {
                const CPoint a(RoundToInt(at.x + p.x), RoundToInt(at.y + p.y));
                for (const CFPoint& q : otherPolygon->GetPoints()) {
                    const CPoint b(RoundToInt(otherAt.x + q.x), RoundToInt(otherAt.y + q.y));
                    // The test adds the carry of earlier calls, and this call's dx and dy enter
                    // afterwards. With range 5, a corner at 106 and a target at 110, a move of 2
                    // finds -4 and snaps: the selection moves 4 and carry becomes 2 - 4 = -2,
                    // since the pointer stands for 108.
                    const int64_t ex = int64_t(a.x) + carry->x - b.x;
                    const int64_t ey = int64_t(a.y) + carry->y - b.y;
                    if (ex * ex + ey * ey > limit)
                        continue;
                    // The corner goes exactly onto the other corner; what the pointer moved
                    // beyond that is kept for the next move.
                    const CPoint onto(b.x - a.x, b.y - a.y);
                    MoveSelectedObjectsWithoutUndo(onto.x, onto.y);
                    carry->x += dx - onto.x;
                    carry->y += dy - onto.y;
                    return;
                }
            }
        }
    }
    // Nothing is in range, so the selection catches up with the pointer. After a snap that left
    // carry at 7, a further move of 1 shifts it by 8 and the carry is spent.
    MoveSelectedObjectsWithoutUndo(dx + carry->x, dy + carry->y);
    *carry = CPoint(0, 0);
}

void CBrickLayoutEditorWindow::BeginMouseDragging(CPoint* point)
{
    if (!point)
        return;
    // Both corners start on the same point, so the rubber band is empty until the pointer moves.
    m_RubberBandStart = *point;
    m_RubberBandEnd = *point;
}

// ======================================================================================
// Brick types
// ======================================================================================

unsigned int CBrickLayoutEditorWindow::FindNextCompatibleStyleSheet(const CBrickBase* brick, int direction)
{
    // Returns the brick's own style when no other fits, so a caller can tell "no change" by
    // comparing; 0 is returned for a null brick.
    if (!brick)
        return 0;
    const unsigned int start = brick->GetStyleSheetIndex();
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int count = sheets->GetNumItems();
    CBrickLayout* level = GetBrickLayout();
    if (count < 2 || !level)
        return start;
    const unsigned int background = level->m_BackgroundType;
    // Sheets of the "Common" set are accepted along with those of the level's own background. If
    // that set does not exist, the NotFound value must not be compared, or a sheet holding the
    // same value would pass as common.
    const unsigned int common = CBackgroundDefinitionList::Instance()->Find("Common");
    const int step = direction < 0 ? -1 : 1;
    int i = int(start);
    // Index 0 is never chosen; a round through every other index ends the search.
    for (unsigned int tried = 0; tried < count; ++tried) {
        // Steps around the indices 1 to count - 1. With 5 sheets, going up from 4 gives 5 and
        // wraps to 1, and going down from 1 gives 0 and wraps to 4. A start of 0 is not met again
        // on the way, so the counter is needed to end the loop.
        i += step;
        if (i <= 0)
            i = int(count) - 1;
        else if (i > int(count) - 1)
            i = 1;
        if (unsigned(i) == start)
            return start;
        CBrickStyleSheet* sheet = sheets->GetObject(unsigned(i));
        if (!sheet)
            continue;
        const unsigned int set = sheet->GetBackgroundSet();
        if ((set == background || (common != CVirtualArray::NotFound && set == common)) &&
            brick->CanUseThisStyleSheet(sheet))
            return unsigned(i);
    }
    return start;
}

int CBrickLayoutEditorWindow::CompareBrickStyleSheetForPaletteSorting(unsigned int* a, unsigned int* b)
{
    // The leading :: picks the free function of the same name; without it the lookup would find
    // this member, which takes pointers.
    return ::CompareBrickStyleSheetForPaletteSorting(*a, *b);
}

// ======================================================================================
// Selecting many
// ======================================================================================

namespace {

// The brick sprites' bricks that are shown, in list order.
template <class F>
void ForEachShownBrick(F f)
{
    // Walks the playfield's sprites, so a brick that has no sprite at the moment is not visited,
    // even if the level holds it.
    CSpriteList& sprites = BrickSprites();
    for (unsigned int i = 0; i < sprites.GetCount(); ++i)
        if (CBrickBase* brick = BrickOfSprite(sprites.GetSprite(i)); brick && !brick->m_HiddenInEditor)
            f(brick);
}

}  // namespace

void CBrickLayoutEditorWindow::SelectAll()
{
    // The list and the current brick are cleared together, as SelectAllBricks sets a current brick
    // just when there is none. The helpers send no message, so the change is announced once at the
    // end.
    m_Selection.RemoveAll();
    m_pCurrentBrick = nullptr;
    if (GetIsEditingLayer(eBrickLayer))
        SelectAllBricks();
    for (unsigned int layer : {unsigned(eBackgroundLayer), unsigned(eCanvasArtLayer)})
        if (GetIsEditingLayer(layer))
            SelectAllDecoration(layer);
    SelectionChanged();
}

// Both add only what is not selected yet, so the selection never lists an object twice.
void CBrickLayoutEditorWindow::SelectAllBricks()
{
    ForEachShownBrick([this](CBrickBase* brick) {
        if (!m_Selection.IsInArray(brick))
            m_Selection.Add(eBrickLayer, brick);
    });
    if (!m_pCurrentBrick)
        m_pCurrentBrick = GetFirstSelectedBrick();
}

void CBrickLayoutEditorWindow::SelectAllDecoration(unsigned int layer)
{
    CDecorationSet* set = GetDecorationSetOfLayer(layer);
    if (!set)
        return;
    for (unsigned int i = 0; i < set->GetNumDecorations(); ++i)
        if (CDecoration* decoration = set->GetDecoration(i);
            decoration && decoration->m_Visible && !m_Selection.IsInArray(decoration))
            m_Selection.Add(layer, decoration);
}

// Layers that are not being edited keep their selected objects, and so do hidden objects, as the
// helpers pass over them. The current brick may have been deselected on the way, so it is chosen
// again before the change is announced.
void CBrickLayoutEditorWindow::InvertSelection()
{
    if (GetIsEditingLayer(eBrickLayer))
        InvertBrickSelection();
    for (unsigned int layer : {unsigned(eBackgroundLayer), unsigned(eCanvasArtLayer)})
        if (GetIsEditingLayer(layer))
            InvertDecorationSelection(layer);
    m_pCurrentBrick = GetFirstSelectedBrick();
    SelectionChanged();
}

void CBrickLayoutEditorWindow::InvertBrickSelection()
{
    ForEachShownBrick([this](CBrickBase* brick) {
        if (m_Selection.IsInArray(brick))
            m_Selection.Remove(brick);
        else
            m_Selection.Add(eBrickLayer, brick);
    });
}

void CBrickLayoutEditorWindow::InvertDecorationSelection(unsigned int layer)
{
    CDecorationSet* set = GetDecorationSetOfLayer(layer);
    if (!set)
        return;
    for (unsigned int i = 0; i < set->GetNumDecorations(); ++i) {
        CDecoration* decoration = set->GetDecoration(i);
        if (!decoration || !decoration->m_Visible)
            continue;
        if (m_Selection.IsInArray(decoration))
            m_Selection.Remove(decoration);
        else
            m_Selection.Add(layer, decoration);
    }
}

// Toggles instead of adding: a brick in the rectangle that was already selected drops out. Calling
// it twice with the same rectangle therefore undoes the first call. It does not call
// SelectionChanged, which is left to the caller.
void CBrickLayoutEditorWindow::SelectBricksInRect(const CRect* rect)
{
    if (!rect)
        return;
    CSpriteList& sprites = BrickSprites();
    for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
        CSprite* sprite = sprites.GetSprite(i);
        CBrickBase* brick = BrickOfSprite(sprite);
        if (!brick || !sprite->Collide(rect))
            continue;
        if (m_Selection.IsInArray(brick))
            m_Selection.Remove(brick);
        else
            m_Selection.Add(eBrickLayer, brick);
    }
    m_pCurrentBrick = GetFirstSelectedBrick();
}

// Unlike SelectBricksInRect this adds without toggling, so decorations already selected stay so.
// The caller must pass the layer the set belongs to, since it is recorded with each one, and must
// announce the change.
void CBrickLayoutEditorWindow::SelectDecorationsInRect(CDecorationSet* set, const CRect* rect, unsigned int layer)
{
    if (!set || !rect)
        return;
    CArrayPOD<CDecoration*> found;
    set->FindDecorationsInRect(&found, *rect);
    for (unsigned int i = 0; i < found.GetCount(); ++i)
        if (!m_Selection.IsInArray(found[i]))
            m_Selection.Add(layer, found[i]);
}

namespace {

// A find command: the selection becomes the shown bricks, in list order, that match.
template <class F>
void SelectShownBricksWhere(CBrickLayoutEditorWindow* editor, F matches)
{
    // Matches are gathered first and the selection is replaced afterwards, so the old selection is
    // intact while the tests run. If nothing matches, the selection ends up empty.
    CArrayPOD<CBrickBase*> bricks;
    ForEachShownBrick([&](CBrickBase* brick) {
        if (matches(brick))
            bricks.Add(brick);
    });
    editor->SelectAllFromArray(bricks, eBrickLayer);
}

}  // namespace

// The first selected brick serves as the model, and without one the selection is left as it was.
// The model itself is selected again unless it is hidden. The other "same" commands work in the
// same way.
void CBrickLayoutEditorWindow::SelectAllWithSameName()
{
    CBrickBase* reference = GetFirstSelectedBrick();
    if (!reference)
        return;
    const CJString name = reference->GetScriptingName();
    SelectShownBricksWhere(this, [&](CBrickBase* brick) { return brick->GetScriptingName().Compare(name) == 0; });
}

void CBrickLayoutEditorWindow::SelectAllWithSameStyle()
{
    CBrickBase* reference = GetFirstSelectedBrick();
    if (!reference)
        return;
    const unsigned int style = reference->GetStyleSheetIndex();
    SelectShownBricksWhere(this, [&](CBrickBase* brick) { return brick->GetStyleSheetIndex() == style; });
}

void CBrickLayoutEditorWindow::SelectAllWithSameType()
{
    CBrickBase* reference = GetFirstSelectedBrick();
    if (!reference)
        return;
    // Compares the exact class, so bricks with different style sheets can match, while a brick of
    // a derived class does not.
    const CClassInfo* type = reference->GetClassInfo();
    SelectShownBricksWhere(this, [&](CBrickBase* brick) { return brick->GetClassInfo() == type; });
}

void CBrickLayoutEditorWindow::SelectAllWithSamePlugIns()
{
    CBrickBase* reference = GetFirstSelectedBrick();
    if (!reference)
        return;
    const CBrickPlugInSimultaneous* script = reference->GetScriptRoot();
    SelectShownBricksWhere(this, [&](CBrickBase* brick) { return brick->GetScriptRoot()->IsSame(script); });
}

void CBrickLayoutEditorWindow::SelectAllWithSameColor()
{
    CBrickBase* reference = GetFirstSelectedBrick();
    if (!reference)
        return;
    const CColor tint = reference->m_Tint;
    SelectShownBricksWhere(this, [&](CBrickBase* brick) { return brick->m_Tint == tint; });
}

// Needs no selected brick. A target of 0 means that the area has no style to change to; Insert
// tries to avoid this for new bricks.
void CBrickLayoutEditorWindow::SelectAllWithBadChangeTo()
{
    SelectShownBricksWhere(this, [](CBrickBase* brick) {
        auto* changer = TemplateSafeCast<CBrickChangeArea>(brick);
        return changer && changer->m_ChangeToStyle == 0;
    });
}

// Looks at the plug-ins directly under the script's root; one nested inside another plug-in is not
// examined. Here a target of 0 is what counts as changing to invisible.
void CBrickLayoutEditorWindow::SelectAllWithChangeSelfToInvisible()
{
    SelectShownBricksWhere(this, [](CBrickBase* brick) {
        const CBrickPlugInSimultaneous* script = brick->GetScriptRoot();
        for (unsigned int i = 0; i < script->m_NumPlugIns; ++i) {
            auto* change = TemplateSafeCast<CBrickPlugInChangeSelfAfterDelay>(script->m_PlugIns[i]);
            if (change && change->m_ChangeToStyle == 0)
                return true;
        }
        return false;
    });
}

void CBrickLayoutEditorWindow::SelectAllBrickWithReferencesToSelectedBrick()
{
    CBrickBase* reference = GetFirstSelectedBrick();
    CBrickLayout* level = GetBrickLayout();
    if (!reference || !level)
        return;
    // The level's property tree is walked once to collect the bricks that refer to the model, and
    // the shown bricks are then checked against that list. A hidden brick that refers to it is
    // thus found but not selected.
    CFindReferencesToBrick search(reference);
    level->SearchPropertyTree(&search);
    SelectShownBricksWhere(this, [&](CBrickBase* brick) { return search.m_ReferringBricks.Find(brick) >= 0; });
}

// ======================================================================================
// Hiding and showing
// ======================================================================================

void CBrickLayoutEditorWindow::DoHide()
{
    // The two helpers just set a flag, so the sprites follow at the refresh after the loop. One
    // refresh then serves the whole selection.
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        CObject* object = m_Selection[i];
        if (auto* brick = TemplateSafeCast<CBrickBase>(object))
            HideBrick(brick);
        else if (auto* decoration = TemplateSafeCast<CDecoration>(object))
            HideDecoration(decoration);
    }
    // Hidden bricks are spawned with invisible sprites, which the pointer never finds.
    Refresh(CRefreshOptions{0});
}

void CBrickLayoutEditorWindow::HideBrick(CBrickBase* brick)
{
    if (brick)
        brick->m_HiddenInEditor = true;
}

void CBrickLayoutEditorWindow::HideDecoration(CDecoration* decoration)
{
    if (decoration)
        decoration->m_Visible = false;
}

// The selection is emptied first and the helpers add what they reveal, so it ends up holding what
// had been hidden; objects that were already visible are not in it.
void CBrickLayoutEditorWindow::DoShowAll()
{
    m_Selection.RemoveAll();
    m_pCurrentBrick = nullptr;
    ShowAllBricks();
    ShowAllDecorations(eBackgroundLayer);
    ShowAllDecorations(eCanvasArtLayer);
    Refresh(CRefreshOptions{1});
    SelectionChanged();
}

// The shown objects join the selection.
void CBrickLayoutEditorWindow::ShowAllBricks()
{
    // Goes through the level's own brick list, since ForEachShownBrick skips exactly the hidden
    // bricks wanted here.
    CBrickLayout* level = GetBrickLayout();
    if (!level)
        return;
    for (unsigned int i = 0; i < level->GetNumBricks(); ++i) {
        CBrickBase* brick = level->GetBrick(i);
        if (!brick || !brick->m_HiddenInEditor)
            continue;
        brick->m_HiddenInEditor = false;
        if (!m_Selection.IsInArray(brick))
            m_Selection.Add(eBrickLayer, brick);
    }
    m_pCurrentBrick = GetFirstSelectedBrick();
}

// Sends no message and makes no refresh; DoShowAll does both once the bricks and both decoration
// layers are done.
void CBrickLayoutEditorWindow::ShowAllDecorations(unsigned int layer)
{
    CDecorationSet* set = GetDecorationSetOfLayer(layer);
    if (!set)
        return;
    for (unsigned int i = 0; i < set->GetNumDecorations(); ++i) {
        CDecoration* decoration = set->GetDecoration(i);
        if (!decoration || decoration->m_Visible)
            continue;
        decoration->m_Visible = true;
        if (!m_Selection.IsInArray(decoration))
            m_Selection.Add(layer, decoration);
    }
}

// Unlike DoShowAll this leaves the selection as it is and announces nothing. Decorations are made
// visible here, while bricks are left to the level's FixOffScreenBricks.
void CBrickLayoutEditorWindow::ShowAllBricksAndDecorationsWithoutRefresh()
{
    if (CBrickLayout* level = GetBrickLayout())
        level->FixOffScreenBricks();
    for (unsigned int layer : {unsigned(eBackgroundLayer), unsigned(eCanvasArtLayer)})
        if (CDecorationSet* set = GetDecorationSetOfLayer(layer))
            for (unsigned int i = 0; i < set->GetNumDecorations(); ++i)
                if (CDecoration* decoration = set->GetDecoration(i))
                    decoration->m_Visible = true;
}

// ======================================================================================
// Names
// ======================================================================================

void CBrickLayoutEditorWindow::GenerateUniqueBrickName(CBrickBase* brick)
{
    CBrickLayout* level = GetBrickLayout();
    if (!brick || !level)
        return;
    // The brick supplies the prefix and the level builds the name from it, as the level knows the
    // other bricks. A name the brick already had is replaced; without a level it is kept.
    brick->SetScriptingName(level->GenerateUniqueBrickName(brick->GetPrefixForAutoScriptingName()));
}
