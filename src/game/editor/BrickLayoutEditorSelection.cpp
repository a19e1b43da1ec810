// The level-editor window's selection and mouse editing: what the selection holds, what lies
// under the pointer, and what the mouse does on the level when the current tool leaves an event
// to the window.
//
// Not built yet: every operation answers nothing and changes nothing.
#include "game/editor/BrickLayoutEditor.h"

void CBrickLayoutEditorWindow::SelectObject(unsigned int, CObject*, ESelectBrickMode) {}
void CBrickLayoutEditorWindow::SelectBrick(CBrickBase*, ESelectBrickMode) {}
void CBrickLayoutEditorWindow::DeSelectObject(CObject*) {}
void CBrickLayoutEditorWindow::SelectionChanged() {}
bool CBrickLayoutEditorWindow::IsObjectSelected(CObject*) const { return false; }
unsigned int CBrickLayoutEditorWindow::GetNumberOfSelectedObjects() const { return 0; }
CObject* CBrickLayoutEditorWindow::GetFirstSelectedObject() const { return nullptr; }
bool CBrickLayoutEditorWindow::AtLeastOneObjectSelected() const { return false; }
CBrickBase* CBrickLayoutEditorWindow::GetSelectedBrick() const { return nullptr; }
CBrickBase* CBrickLayoutEditorWindow::GetFirstSelectedBrick() const { return nullptr; }
CDecoration* CBrickLayoutEditorWindow::GetFirstSelectedDecoration() const { return nullptr; }
bool CBrickLayoutEditorWindow::AtLeastOneBrickSelected() const { return false; }
bool CBrickLayoutEditorWindow::AtLeastOneEditableBrickSelected() const { return false; }
CSelectedBricks* CBrickLayoutEditorWindow::GetSelectedBricks() { return &m_SelectedBricks; }
void CBrickLayoutEditorWindow::GetSelectedBricks(CArrayPOD<CBrickBase*>*) {}
bool CBrickLayoutEditorWindow::AllSelectedBricksAreSameClass() { return true; }
void CBrickLayoutEditorWindow::ForEachSelectedDecorationAndBrick(CDecorationFunction, CBrickFunction) {}
void CBrickLayoutEditorWindow::ForEachSelectedDecoration(CDecorationFunction) {}
void CBrickLayoutEditorWindow::SelectAllFromArray(const CArrayPOD<CBrickBase*>&, unsigned int) {}
CObject* CBrickLayoutEditorWindow::GetObjectAtPos(const CPoint*, unsigned int*) { return nullptr; }
CBrickBase* CBrickLayoutEditorWindow::GetBrickAtPos(const CPoint*) { return nullptr; }
float CBrickLayoutEditorWindow::GetDistanceToNearestBrick(CBrickBase*) { return 3162.28f; }
CBrickBase* CBrickLayoutEditorWindow::Insert() { return nullptr; }
void CBrickLayoutEditorWindow::Delete() {}
void CBrickLayoutEditorWindow::DeleteSelectedObjects() {}
void CBrickLayoutEditorWindow::MoveSelectedObjectsWithoutUndo(int, int) {}
void CBrickLayoutEditorWindow::MoveSelectedObjectsWithUndo(int, int) {}
void CBrickLayoutEditorWindow::CenterSelectedDecorationOnMouse() {}
void CBrickLayoutEditorWindow::MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int, int, CPoint*, int) {}
void CBrickLayoutEditorWindow::BeginMouseDragging(CPoint*) {}
unsigned int CBrickLayoutEditorWindow::FindNextCompatibleStyleSheet(const CBrickBase*, int) { return 0; }
int CBrickLayoutEditorWindow::CompareBrickStyleSheetForPaletteSorting(unsigned int* a, unsigned int* b)
{
    return int(*a) - int(*b);
}
void CBrickLayoutEditorWindow::SelectAll() {}
void CBrickLayoutEditorWindow::SelectAllBricks() {}
void CBrickLayoutEditorWindow::SelectAllDecoration(unsigned int) {}
void CBrickLayoutEditorWindow::InvertSelection() {}
void CBrickLayoutEditorWindow::InvertBrickSelection() {}
void CBrickLayoutEditorWindow::InvertDecorationSelection(unsigned int) {}
void CBrickLayoutEditorWindow::SelectBricksInRect(const CRect*) {}
void CBrickLayoutEditorWindow::SelectDecorationsInRect(CDecorationSet*, const CRect*, unsigned int) {}
void CBrickLayoutEditorWindow::SelectAllWithSameName() {}
void CBrickLayoutEditorWindow::SelectAllWithSameStyle() {}
void CBrickLayoutEditorWindow::SelectAllWithSameType() {}
void CBrickLayoutEditorWindow::SelectAllWithSamePlugIns() {}
void CBrickLayoutEditorWindow::SelectAllWithSameColor() {}
void CBrickLayoutEditorWindow::SelectAllWithBadChangeTo() {}
void CBrickLayoutEditorWindow::SelectAllWithChangeSelfToInvisible() {}
void CBrickLayoutEditorWindow::SelectAllBrickWithReferencesToSelectedBrick() {}
void CBrickLayoutEditorWindow::DoHide() {}
void CBrickLayoutEditorWindow::HideBrick(CBrickBase*) {}
void CBrickLayoutEditorWindow::HideDecoration(CDecoration*) {}
void CBrickLayoutEditorWindow::DoShowAll() {}
void CBrickLayoutEditorWindow::ShowAllBricks() {}
void CBrickLayoutEditorWindow::ShowAllDecorations(unsigned int) {}
void CBrickLayoutEditorWindow::ShowAllBricksAndDecorationsWithoutRefresh() {}
void CBrickLayoutEditorWindow::GenerateUniqueBrickName(CBrickBase*) {}
bool CBrickLayoutEditorWindow::UpdateToolTip(const CPoint* point) { return CJWindow::UpdateToolTip(point); }
bool CBrickLayoutEditorWindow::EditorMouseDragged(CPoint*, CPoint*, unsigned int, CSequence**) { return false; }
void CBrickLayoutEditorWindow::EditorMouseDoneDragging(CPoint*, unsigned int) {}
bool CBrickLayoutEditorWindow::EditorMouseDoubleClick(CMouseButtonNumber, const CPoint*, bool*) { return false; }
bool CBrickLayoutEditorWindow::EditorMouseWheelMoved(int, CPoint*) { return false; }
