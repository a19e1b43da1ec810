// The level-editor window's arrangement commands: alignment, even spacing, drawing order,
// mirroring, grouping decorations, moving decorations between layers and new decorations.
#include "game/editor/BrickLayoutEditor.h"

bool CBrickLayoutEditorWindow::CanAlignSelectedObjects() { return false; }
bool CBrickLayoutEditorWindow::CanAlignSelectedBrick() { return false; }
void CBrickLayoutEditorWindow::AlignSelectedObjectsLeft() {}
void CBrickLayoutEditorWindow::AlignSelectedObjectsRight() {}
void CBrickLayoutEditorWindow::AlignSelectedObjectsTop() {}
void CBrickLayoutEditorWindow::AlignSelectedObjectsBottom() {}
void CBrickLayoutEditorWindow::AlignSelectedObjectsHorizontalCenter() {}
void CBrickLayoutEditorWindow::AlignSelectedObjectsVerticalCenter() {}
void CBrickLayoutEditorWindow::SpaceSelectedBricksEvenly() {}
void CBrickLayoutEditorWindow::SendBackward() {}
void CBrickLayoutEditorWindow::SendToBack() {}
void CBrickLayoutEditorWindow::BringToFront() {}
void CBrickLayoutEditorWindow::BringForward() {}
void CBrickLayoutEditorWindow::AutomaticZSort() {}
void CBrickLayoutEditorWindow::FlipHorizontally() {}
void CBrickLayoutEditorWindow::FlipVertically() {}
void CBrickLayoutEditorWindow::GroupDecorations() {}
void CBrickLayoutEditorWindow::UngroupDecorations() {}
void CBrickLayoutEditorWindow::MoveDecorationToBackgroundLayer(CDecoration*) {}
void CBrickLayoutEditorWindow::MoveDecorationToProjectionLayer(CDecoration*) {}
void CBrickLayoutEditorWindow::MoveSelectedDecorationsToBackgroundLayer() {}
void CBrickLayoutEditorWindow::MoveSelectedDecorationsToProjectionLayer() {}
void CBrickLayoutEditorWindow::NewDecalDecoration() {}
void CBrickLayoutEditorWindow::NewShapeDecoration() {}
bool CBrickLayoutEditorWindow::CanDoPasteShapeStyle() { return false; }
void CBrickLayoutEditorWindow::DoPasteShapeStyle() {}
int CBrickLayoutEditorWindow::CompareX(CBrickBase**, CBrickBase**) { return 0; }
int CBrickLayoutEditorWindow::CompareY(CBrickBase**, CBrickBase**) { return 0; }
int CBrickLayoutEditorWindow::CompareBrickPosition(CBrickBase**, CBrickBase**) { return 0; }
void CBrickLayoutEditorWindow::GroupDecorationsForLayer(unsigned int) {}
void CBrickLayoutEditorWindow::NewDecoration(CDecoration*) {}
