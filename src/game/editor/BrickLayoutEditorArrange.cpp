// The level-editor window's arrangement commands: alignment, even spacing, drawing order,
// mirroring, grouping decorations, moving decorations between layers and new decorations.
// Every command that changes the level is refused on a read-only level, as the window's other
// edits are: a change there could not be saved.
#include "game/editor/BrickLayoutEditor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "gui/JScreenWindow.h"
#include "object/Undo.h"
#include "runtime/VirtualArray.h"

namespace {

// Applies the arranging commands to the objects recorded in the window's selection. Alignment and
// spacing overwrite positions, the drawing order commands permute the level's brick array and
// decoration sets in place, and grouping and layer moves change which set or group holds a
// decoration while keeping the selection's records in step. Most commands first look for something
// in the selection to work on and only then test whether the level is writable, so a pointless
// command ends silently instead of with a refusal. The free helpers compute targets and move
// single entries; the window's methods loop over the selection and then refresh or announce the
// change.
float RoundToWhole(float value) { return float(std::lround(value)); }

// The difference truncated toward zero, held within int (NaN counts as no difference).
int TruncateToInt(float value)
{
    // This test has to come first: both range comparisons below are false for NaN, and converting
    // NaN to int is undefined.
    if (std::isnan(value))
        return 0;
    // float(INT_MAX) rounds up to 2147483648, one more than int can hold, so the comparison must
    // include equality to keep that value away from the cast.
    if (value >= float(INT_MAX))
        return INT_MAX;
    if (value <= float(INT_MIN))
        return INT_MIN;
    // The fraction is dropped on both sides of zero: 0.9 and -0.9 both give 0, while -1.2 gives
    // -1.
    return int(value);
}

// A stable insertion sort with the editor's comparison functions: they need not be consistent
// (the truncated differences are not transitive), so no library sort may be handed them.
void SortBricks(std::vector<CBrickBase*>* bricks, int (*compare)(CBrickBase**, CBrickBase**))
{
    // An example of the inconsistency: for x values 0, 0.6 and 1.2 each neighbouring pair compares
    // equal, yet 1.2 against 0 gives 1. The loops are bounded by the indexes alone, so they end
    // whatever the comparison answers.
    std::vector<CBrickBase*>& b = *bricks;
    // An entry sinks only while its predecessor compares strictly greater, so entries that compare
    // equal keep the order they were collected in.
    for (size_t i = 1; i < b.size(); ++i)
        for (size_t j = i; j > 0 && compare(&b[j - 1], &b[j]) > 0; --j)
            std::swap(b[j - 1], b[j]);
}

// Moves entry from to index to, the entries between closing up (a removal and an insertion).
template <class T>
void MoveEntry(T** items, unsigned int from, unsigned int to)
{
    // With A B C D, moving index 0 to 2 rotates the first three entries and gives B C A D; moving
    // index 3 to 1 rotates the last three and gives A D B C. Equal indexes change nothing. Nothing
    // is allocated and the count stays the same.
    if (from < to)
        std::rotate(items + from, items + from + 1, items + to + 1);
    else if (to < from)
        std::rotate(items + to, items + from, items + from + 1);
}

// Where one selected entry of a drawing order goes, or NotFound when it stays. The order is
// count entries long and selected tells which of them are selected.
enum EOrderChange { eSendBackward, eSendToBack, eBringToFront, eBringForward };

template <class IsSelected>
unsigned int OrderTarget(EOrderChange change, unsigned int index, unsigned int count, IsSelected selected)
{
    // The count must be at least 1, because 0 would wrap round to the largest unsigned value. Both
    // uses pass the index of an entry they have just found, which guarantees it.
    const unsigned int last = count - 1;
    switch (change) {
    // The caller handles entries one after another, so each one sent to index 0 pushes the earlier
    // ones up, and the entry handled last ends up at the very back.
    case eSendToBack: return index == 0 ? CVirtualArray::NotFound : 0;
    case eBringToFront: return index == last ? CVirtualArray::NotFound : last;
    // Selected neighbours below are skipped, so that the entry passes an unselected one instead of
    // merely swapping places within the selection. In A B C D with B and C selected, C at index 2
    // skips B and gets target 0. The walk stops at index 0 even when that entry is selected, so
    // the result is always a valid index.
    case eSendBackward: {
        if (index == 0)
            return CVirtualArray::NotFound;
        unsigned int below = index - 1;
        while (below > 0 && selected(below))
            --below;
        return below;
    }
    // The same walk upward: with 4 entries, index 1 moving and index 2 also selected, the target
    // is 3. The test against last keeps selected from being asked about an index past the end.
    case eBringForward: {
        if (index == last)
            return CVirtualArray::NotFound;
        unsigned int above = index + 1;
        while (above < last && selected(above))
            ++above;
        return above;
    }
    }
    return CVirtualArray::NotFound;
}

}  // namespace

// ======================================================================================
// Alignment and spacing
// ======================================================================================

namespace {

// The alignment's reference point of a brick or a decoration, in playfield pixels (a brick
// stores its start position relative to the level's origin, a decoration its playfield
// position), so that bricks and decorations aligned together meet on one line.
bool GetReferencePoint(CObject* object, CFPoint* point)
{
    if (auto* brick = TemplateSafeCast<CBrickBase>(object)) {
        *point = brick->GetStartPositionInScreenSpace();
        return true;
    }
    if (auto* decoration = TemplateSafeCast<CDecoration>(object)) {
        *point = decoration->m_Position;
        return true;
    }
    // Other kinds of object leave the point unwritten; the caller must skip them on false.
    return false;
}

// Sets one coordinate of the reference point; the other stays exactly as stored.
void SetReferenceCoordinate(CObject* object, bool horizontal, float value)
{
    if (auto* brick = TemplateSafeCast<CBrickBase>(object)) {
        // The setter takes a whole point in screen space, so both coordinates go through the
        // conversion. The stored value of the other axis is saved here and put back afterwards, so
        // that conversion rounding cannot shift it.
        const CFPoint stored = brick->m_StartPosition;
        CFPoint point = brick->GetStartPositionInScreenSpace();
        (horizontal ? point.x : point.y) = value;
        brick->SetStartPositionInScreenSpace(point);
        (horizontal ? brick->m_StartPosition.y : brick->m_StartPosition.x) = horizontal ? stored.y : stored.x;
    } else if (auto* decoration = TemplateSafeCast<CDecoration>(object)) {
        const CFPoint point = decoration->m_Position;
        decoration->SetPositionXY(horizontal ? value : point.x, horizontal ? point.y : value);
    }
}

// These values travel through AlignSelectedObjects as a plain unsigned int, so their numbering is
// part of that method's contract.
enum EAlignment { eAlignLeft, eAlignRight, eAlignTop, eAlignBottom, eAlignHorizontalCenter, eAlignVerticalCenter };

}  // namespace

bool CBrickLayoutEditorWindow::CanAlignSelectedObjects()
{
    // A single object already lies on its own line, so at least two are required.
    // AlignSelectedObjects itself turns away only an empty selection.
    return IsLevelWritable() && GetNumberOfSelectedObjects() > 1;
}

bool CBrickLayoutEditorWindow::CanAlignSelectedBrick()
{
    // Counts bricks alone, whereas CanAlignSelectedObjects counts decorations too.
    return IsLevelWritable() && GetSelectedBricks()->m_NumBricks > 1;
}

void CBrickLayoutEditorWindow::AlignSelectedObjects(unsigned int how)
{
    const auto alignment = EAlignment(how);
    CSelectedObjects* selection = &m_Selection;
    if (!selection->GetNumItems())
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // Left, right and horizontal centre change x; the other three change y.
    const bool horizontal = alignment == eAlignLeft || alignment == eAlignRight || alignment == eAlignHorizontalCenter;
    // The target starts beyond any expected coordinate for the minimum and maximum searches, and
    // at 0 for the centre modes, which use it as a running sum.
    float target = 0.0f;
    switch (alignment) {
    case eAlignLeft:
    case eAlignTop: target = 1e9f; break;
    case eAlignRight:
    case eAlignBottom: target = -1e9f; break;
    default: break;
    }
    unsigned int count = 0;
    for (unsigned long i = 0; i < selection->GetNumItems(); ++i) {
        CFPoint point;
        if (!GetReferencePoint((*selection)[i], &point))
            continue;
        const float value = horizontal ? point.x : point.y;
        switch (alignment) {
        case eAlignLeft:
        case eAlignTop: target = std::min(target, value); break;
        case eAlignRight:
        case eAlignBottom: target = std::max(target, value); break;
        default: target += value; break;
        }
        ++count;
    }
    // With no usable reference point the target would still be its starting value, and the centre
    // modes would divide by zero.
    if (!count)
        return;
    // The centre is the mean of the reference points, not the middle of their extent: x values 10,
    // 20 and 60 give 30, not 35. Only the mean needs rounding to a whole pixel; the edge modes
    // reuse a coordinate that one of the objects already has.
    if (alignment == eAlignHorizontalCenter || alignment == eAlignVerticalCenter)
        target = RoundToWhole(target / float(count));
    for (unsigned long i = 0; i < selection->GetNumItems(); ++i)
        SetReferenceCoordinate((*selection)[i], horizontal, target);
    m_SelectionMoved = true;
    Refresh(CRefreshOptions{1});
}

void CBrickLayoutEditorWindow::AlignSelectedObjectsLeft() { AlignSelectedObjects(eAlignLeft); }

void CBrickLayoutEditorWindow::AlignSelectedObjectsRight() { AlignSelectedObjects(eAlignRight); }

void CBrickLayoutEditorWindow::AlignSelectedObjectsTop() { AlignSelectedObjects(eAlignTop); }

void CBrickLayoutEditorWindow::AlignSelectedObjectsBottom() { AlignSelectedObjects(eAlignBottom); }

void CBrickLayoutEditorWindow::AlignSelectedObjectsHorizontalCenter() { AlignSelectedObjects(eAlignHorizontalCenter); }

void CBrickLayoutEditorWindow::AlignSelectedObjectsVerticalCenter() { AlignSelectedObjects(eAlignVerticalCenter); }

void CBrickLayoutEditorWindow::SpaceSelectedBricksEvenly()
{
    // Decorations in the selection are left out and keep their positions.
    std::vector<CBrickBase*> bricks;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]))
            bricks.push_back(brick);
    // Two bricks at least: the steps divide by one less than the count.
    if (bricks.size() < 2)
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // leftY and rightY are the heights of the outermost bricks and only decide the slope. The
    // comparisons on x are strict, so among bricks with the same x the first one selected supplies
    // the height.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, leftY = 0.0f, rightY = 0.0f;
    for (CBrickBase* brick : bricks) {
        const CFPoint& p = brick->m_StartPosition;
        if (p.x < minX) {
            minX = p.x;
            leftY = p.y;
        }
        if (p.x > maxX) {
            maxX = p.x;
            rightY = p.y;
        }
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Three bricks have two gaps: with x from 0 to 100 the step is 50, and the bricks land at 0,
    // 50 and 100.
    const float steps = float(bricks.size() - 1);
    const float stepX = (maxX - minX) / steps;
    float stepY = (maxY - minY) / steps;
    float y = minY;
    // The leftmost brick lower on the screen than the rightmost: the line falls from the
    // largest y.
    if (leftY > rightY) {
        // For bricks at (0, 90), (40, 50) and (100, 30) the step becomes -30 and the line starts
        // at 90, giving heights 90, 60 and 30.
        stepY = -stepY;
        y = maxY;
    }
    // The larger extent selects the sort key, and equal extents sort by y. Sorting must precede
    // the loop below, which overwrites the positions the comparisons read.
    SortBricks(&bricks, maxX - minX > maxY - minY ? &CompareX : &CompareY);
    float x = minX;
    for (CBrickBase* brick : bricks) {
        // Only the stored position is rounded, while x and y keep their fractions, so errors do
        // not add up: a step of 3.5 from 0 gives 0, 4, 7 and 11, not 0, 4, 8 and 12.
        brick->m_StartPosition = CFPoint(RoundToWhole(x), RoundToWhole(y));
        x += stepX;
        y += stepY;
    }
    m_SelectionMoved = true;
    Refresh(CRefreshOptions{1});
}

int CBrickLayoutEditorWindow::CompareX(CBrickBase** a, CBrickBase** b)
{
    // Bricks less than one pixel apart count as equal and so keep their selection order in
    // SortBricks.
    return TruncateToInt((*a)->m_StartPosition.x - (*b)->m_StartPosition.x);
}

int CBrickLayoutEditorWindow::CompareY(CBrickBase** a, CBrickBase** b)
{
    return TruncateToInt((*a)->m_StartPosition.y - (*b)->m_StartPosition.y);
}

int CBrickLayoutEditorWindow::CompareBrickPosition(CBrickBase** a, CBrickBase** b)
{
    const CFPoint& pa = (*a)->m_StartPosition;
    const CFPoint& pb = (*b)->m_StartPosition;
    // This equals the sum x + y of b minus that of a, so larger sums sort first: for a at (10, 10)
    // and b at (50, 0) it is 30, and b goes before a.
    const float difference = (pb.x - pa.x) + (pb.y - pa.y);
    return difference > 0.0f ? 1 : difference < 0.0f ? -1 : 0;
}

// ======================================================================================
// Drawing order
// ======================================================================================

// Moves every selected brick (in selection order) in the level's "Bricks" array, then every
// selected decoration in the set of its record's layer.
static void ChangeDrawingOrder(CBrickLayoutEditorWindow* window, EOrderChange change)
{
    CSelectedObjects* selection = window->GetSelection();
    if (!selection->GetNumItems())
        return;
    if (!window->IsLevelWritable()) {
        window->RefuseModification();
        return;
    }
    {
        // The checkpoint lives in its own block, so it covers the moves of bricks and decorations
        // together and is gone before the refresh.
        CUndoCheckPoint checkpoint(kOrderChangeCheckpoint);
        CBrickLayout* level = window->GetBrickLayout();
        if (level && level->m_NumBricks) {
            // The count can be read once because MoveEntry only reorders the array.
            const unsigned int count = level->m_NumBricks;
            for (unsigned long s = 0; s < selection->GetNumItems(); ++s) {
                auto* brick = TemplateSafeCast<CBrickBase>((*selection)[s]);
                if (!brick)
                    continue;
                const auto first = level->m_Bricks, end = level->m_Bricks + count;
                // Each brick is searched for afresh, since the moves made for earlier ones may
                // have shifted it.
                const auto found = std::find(first, end, brick);
                if (found == end)
                    continue;
                const unsigned int target = OrderTarget(change, unsigned(found - first), count, [&](unsigned int i) {
                    return selection->IsInArray(level->m_Bricks[i]);
                });
                if (target != CVirtualArray::NotFound)
                    MoveEntry(level->m_Bricks, unsigned(found - first), target);
            }
        }
        for (unsigned long s = 0; s < selection->GetNumItems(); ++s) {
            auto* decoration = TemplateSafeCast<CDecoration>((*selection)[s]);
            // The layer comes from the selection record, so a record naming the wrong layer makes
            // IndexOf miss and the decoration is skipped.
            const unsigned int layer = selection->GetLayer(s);
            CDecorationSet* set =
                decoration && level && layer != eBrickLayer ? level->GetDecorationSet(layer) : nullptr;
            const unsigned int index = set ? set->IndexOf(decoration) : CVirtualArray::NotFound;
            if (index == CVirtualArray::NotFound)
                continue;
            // The callback reads the set as it stands after the earlier moves, not as it was when
            // the command began.
            const unsigned int target = OrderTarget(change, index, set->m_NumDecorations, [&](unsigned int i) {
                return selection->IsInArray(set->m_Decorations[i]);
            });
            if (target != CVirtualArray::NotFound)
                MoveEntry(set->m_Decorations, index, target);
        }
    }
    window->Refresh(CRefreshOptions{1});
}

void CBrickLayoutEditorWindow::SendBackward() { ChangeDrawingOrder(this, eSendBackward); }
void CBrickLayoutEditorWindow::SendToBack() { ChangeDrawingOrder(this, eSendToBack); }
void CBrickLayoutEditorWindow::BringToFront() { ChangeDrawingOrder(this, eBringToFront); }
void CBrickLayoutEditorWindow::BringForward() { ChangeDrawingOrder(this, eBringForward); }

void CBrickLayoutEditorWindow::AutomaticZSort()
{
    std::vector<CBrickBase*> bricks;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]))
            bricks.push_back(brick);
    if (bricks.empty())
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    CBrickLayout* level = GetBrickLayout();
    if (!level || !level->m_NumBricks)
        return;
    // The bricks are sorted by falling x + y, and each is then moved to the end in turn, so the
    // smallest sum finishes in front. From P, A, B with only A at (10, 10) and B at (50, 0)
    // selected, the result is P, B, A. Unselected bricks keep their relative order below them.
    SortBricks(&bricks, &CompareBrickPosition);
    CBrickBase** const first = level->m_Bricks;
    const unsigned int count = level->m_NumBricks;
    for (CBrickBase* brick : bricks) {
        CBrickBase** const found = std::find(first, first + count, brick);
        if (found != first + count)
            MoveEntry(first, unsigned(found - first), count - 1);
    }
    Refresh(CRefreshOptions{1});
}

// ======================================================================================
// Mirroring
// ======================================================================================

namespace {

// The rotate-and-scale tool's centre of the selection, brought up to date first (another tool
// may have been current while the selection changed). A window without the tool measures the
// selection with one of its own.
CFPoint GetMirrorCentre(CBrickLayoutEditorWindow* window)
{
    if (CRotateAndScaleTool* tool = window->GetRotateAndScaleTool()) {
        tool->UpdateCenterPointForSelection();
        return tool->GetCenter();
    }
    CRotateAndScaleTool measure(nullptr, window);
    measure.UpdateCenterPointForSelection();
    return measure.GetCenter();
}

}  // namespace

void CBrickLayoutEditorWindow::FlipHorizontally()
{
    if (!AtLeastOneObjectSelected())
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // The centre is taken once, before the loop. Measuring again after some objects had been
    // mirrored could give the rest a different axis.
    const CFPoint centre = GetMirrorCentre(this);
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i]))
            brick->Scale(-1.0f, 1.0f, &centre, false);
        else if (auto* decoration = TemplateSafeCast<CDecoration>(m_Selection[i]))
            decoration->Scale(-1.0f, 1.0f, &centre);
    }
    Refresh(CRefreshOptions{1});
}

void CBrickLayoutEditorWindow::FlipVertically()
{
    if (!AtLeastOneObjectSelected())
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    const CFPoint centre = GetMirrorCentre(this);
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        if (auto* brick = TemplateSafeCast<CBrickBase>(m_Selection[i])) {
            brick->Scale(1.0f, -1.0f, &centre, false);
        } else if (auto* decoration = TemplateSafeCast<CDecoration>(m_Selection[i])) {
            // A mirror about the vertical axis and a half turn make a mirror about the horizontal.
            decoration->Scale(-1.0f, 1.0f, &centre);
            // As offsets from the centre, (30, 10) first becomes (-30, 10) and then (30, -10).
            // Both steps must use the same centre for the x offset to cancel out.
            decoration->Rotate(std::numbers::pi_v<float>, &centre);
        }
    }
    Refresh(CRefreshOptions{1});
}

// ======================================================================================
// Grouping and layers
// ======================================================================================

void CBrickLayoutEditorWindow::GroupDecorations()
{
    bool anyDecoration = false;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        anyDecoration = anyDecoration || TemplateSafeCast<CDecoration>(m_Selection[i]);
    if (!anyDecoration)
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // Each layer is grouped separately, so selected decorations from both layers make two groups.
    // The change is announced once, after both.
    GroupDecorationsForLayer(eBackgroundLayer);
    GroupDecorationsForLayer(eCanvasArtLayer);
    SelectionChanged();
}

void CBrickLayoutEditorWindow::GroupDecorationsForLayer(unsigned int layer)
{
    CDecorationSet* set = GetDecorationSetOfLayer(layer);
    if (!set)
        return;
    CArrayPOD<CDecoration*> members;
    // Members are collected by walking the set, so they reach the group in the set's order and not
    // in the order they were selected. The list is complete before Group changes the set.
    for (unsigned int i = 0; i < set->GetNumDecorations(); ++i)
        if (CDecoration* decoration = set->GetDecoration(i); decoration && m_Selection.IsInArray(decoration))
            members.Add(decoration);
    if (!members.GetCount())
        return;
    // The members leave the selection first, so that it ends up holding the group alone and not
    // also the parts inside it.
    for (unsigned int i = 0; i < members.GetCount(); ++i)
        m_Selection.Remove(members[i]);
    CDecorationGroup* group = set->Group(members);
    m_Selection.Add(layer, group);
}

void CBrickLayoutEditorWindow::UngroupDecorations()
{
    bool anyGroup = false;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        anyGroup = anyGroup || TemplateSafeCast<CDecorationGroup>(m_Selection[i]);
    if (!anyGroup)
        return;
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    // The count is read once, before the loop adds and removes records, so the number of passes
    // does not grow with the members it selects.
    for (unsigned long i = m_Selection.GetNumItems(); i-- > 0;) {
        auto* group = TemplateSafeCast<CDecorationGroup>(m_Selection[i]);
        const unsigned int layer = m_Selection.GetLayer(i);
        CDecorationSet* set = group ? GetDecorationSetOfLayer(layer) : nullptr;
        if (!set || set->IndexOf(group) == CVirtualArray::NotFound)
            continue;
        // The members are selected from the top down, as they leave the group.
        for (unsigned int m = group->GetNumItems(); m-- > 0;)
            if (CDecoration* member = group->GetItem(m))
                m_Selection.Add(layer, member);
        // The members have been read and the group's record dropped before Ungroup runs, so
        // nothing here uses the group once it has been taken apart.
        m_Selection.Remove(group);
        set->Ungroup(group);
    }
    SelectionChanged();
}

namespace {

// Moves the decoration from one layer's set to the top of the other's; the selection record
// follows it, so that later commands find it in its new set.
void MoveDecorationBetweenLayers(CBrickLayoutEditorWindow* window, CDecoration* decoration, unsigned int from,
                                 unsigned int to)
{
    CBrickLayout* level = window->GetBrickLayout();
    CDecorationSet* source = level ? level->GetDecorationSet(from) : nullptr;
    CDecorationSet* destination = level ? level->GetDecorationSet(to) : nullptr;
    // Membership in the source set is tested before write access, so a decoration that is not in
    // that layer causes no refusal.
    if (!decoration || !source || !destination || source->IndexOf(decoration) == CVirtualArray::NotFound)
        return;
    if (!window->IsLevelWritable()) {
        window->RefuseModification();
        return;
    }
    source->Remove(decoration);
    destination->Add(decoration);
    CSelectedObjects* selection = window->GetSelection();
    // Records are matched by object pointer, so an unselected decoration changes none. With the
    // old layer left in place, ChangeDrawingOrder and UngroupDecorations would look in the wrong
    // set and skip it.
    for (unsigned int i = 0; i < selection->m_NumObjects; ++i)
        if (selection->m_pObjects[i] && selection->m_pObjects[i]->m_pSelectedObject == decoration)
            selection->m_pObjects[i]->m_Layer = to;
}

}  // namespace

void CBrickLayoutEditorWindow::MoveDecorationToBackgroundLayer(CDecoration* decoration)
{
    MoveDecorationBetweenLayers(this, decoration, eCanvasArtLayer, eBackgroundLayer);
}

void CBrickLayoutEditorWindow::MoveDecorationToProjectionLayer(CDecoration* decoration)
{
    // The projection layer of the command's name is the canvas art layer in the code.
    MoveDecorationBetweenLayers(this, decoration, eBackgroundLayer, eCanvasArtLayer);
}

void CBrickLayoutEditorWindow::MoveSelectedDecorationsToBackgroundLayer()
{
    // A move rewrites a record's layer but neither adds nor removes records, so counting upward
    // visits each one.
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* decoration = TemplateSafeCast<CDecoration>(m_Selection[i]))
            MoveDecorationToBackgroundLayer(decoration);
}

void CBrickLayoutEditorWindow::MoveSelectedDecorationsToProjectionLayer()
{
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (auto* decoration = TemplateSafeCast<CDecoration>(m_Selection[i]))
            MoveDecorationToProjectionLayer(decoration);
}

// ======================================================================================
// New decorations and shape style
// ======================================================================================

void CBrickLayoutEditorWindow::NewDecalDecoration() { NewDecoration(new CDecal); }

void CBrickLayoutEditorWindow::NewShapeDecoration() { NewDecoration(new CDecorationShape); }

void CBrickLayoutEditorWindow::NewDecoration(CDecoration* decoration)
{
    // Ownership is taken at once, so the early returns below delete the decoration. Callers must
    // pass one made with new and not use it afterwards.
    std::unique_ptr<CDecoration> made(decoration);
    if (!IsLevelWritable()) {
        RefuseModification();
        return;
    }
    unsigned int layer = 0;
    // The set is null both when no decoration layer is editable and when the layer found has no
    // set; either way the user gets the message.
    CDecorationSet* set = GetFirstEditableDecorationLayer(&layer) ? GetDecorationSetOfLayer(layer) : nullptr;
    if (!set) {
        ShowMessage("No Layer Select",
                    "You must make one of the decoration layers editable before you can insert a new decoration");
        return;
    }
    made->ResetToDefault();
    // The middle of the screen (of this window while it is not on one).
    const CJWindow* screen = GetScreenWindow();
    if (!screen)
        screen = CScreenWindow::Active();
    if (!screen)
        screen = this;
    // The halves are integer divisions, so the position is whole: a width of 1025 gives 512.
    made->SetPositionXY(float(screen->GetWidth() / 2), float(screen->GetHeight() / 2));
    // The raw pointer is kept because the set takes over the decoration on the next line while the
    // selection still needs it.
    CDecoration* added = made.release();
    set->Add(added);
    SelectObject(layer, added, eSelectReplace);
}

bool CBrickLayoutEditorWindow::CanDoPasteShapeStyle()
{
    std::unique_ptr<CObject> copy(GetEditorObjectFromClipboard());
    return ::CanDoPasteShapeStyle(IsLevelWritable(), copy.get(), &m_Selection);
}

void CBrickLayoutEditorWindow::DoPasteShapeStyle()
{
    std::unique_ptr<CObject> copy(GetEditorObjectFromClipboard());
    if (!IsLevelWritable()) {
        // Passing true asks whether the paste would work on a writable level, so the refusal
        // appears only when being read-only is the one obstacle.
        if (::CanDoPasteShapeStyle(true, copy.get(), &m_Selection))
            RefuseModification();
        return;
    }
    if (!::CanDoPasteShapeStyle(true, copy.get(), &m_Selection))
        return;
    PasteShapeStyle(copy.get(), &m_Selection);
    Refresh(CRefreshOptions{1});
}
