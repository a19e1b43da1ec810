/*
 * Lets tools find the level editor window through an installed hook; each asks once, at
 * construction, and gets null without one.
 */
#include "editors/EditorTool.h"

namespace {
CEditorTool::CLevelEditorWindowHook s_pEditorWindowHook = nullptr;
}

CEditorTool::CEditorTool(const CJWindow* parent) : CJWindow(parent), m_pEditorWindow(GetLevelEditorWindow()) {}

CJWindow* CEditorTool::GetLevelEditorWindow() { return s_pEditorWindowHook ? s_pEditorWindowHook() : nullptr; }

void CEditorTool::SetLevelEditorWindowHook(CLevelEditorWindowHook hook) { s_pEditorWindowHook = hook; }
