// The decoration shape tool: which decoration it edits and where its points are.
#include "game/editor/DecorationShapeEditor.h"

#include "game/core/Decorations.h"
#include "game/editor/BrickLayoutEditor.h"

// Null when no decoration is being edited, so callers must be ready for no shape.
const Kestrovar::CShape2D* CDecorationShapeHolder::GetpShape() const
{
    return m_pDecoration ? m_pDecoration->GetShape() : nullptr;
}

void CDecorationShapeHolder::SetShape(const Kestrovar::CShape2D* shape, bool)
{
    // A null shape is ignored and leaves the decoration's present shape in place.
    if (m_pDecoration && shape)
        m_pDecoration->SetShape(shape);
}

CDecorationShapeEditor::CDecorationShapeEditor(CBrickLayoutEditorWindow* editor)
    : CShape2DEditorTool(editor), m_pEditor(editor)
{
    SetPosAndSize(0, 0, 9999, 9999);
}

// m_Holder is destroyed before the base class, so the shape editor must let go of it here, while
// it still exists.
CDecorationShapeEditor::~CDecorationShapeEditor() { m_Editor.SelectShape(nullptr); }

CDecorationShape* CDecorationShapeEditor::SelectedShapeDecoration() const
{
    // Null without an editor window as well, so callers that get a decoration may use m_pEditor
    // unchecked.
    return m_pEditor ? TemplateSafeCast<CDecorationShape>(m_pEditor->GetFirstSelectedDecoration()) : nullptr;
}

void CDecorationShapeEditor::AutoSetEnabled()
{
    // The shape belongs to the level: on a level that cannot be saved it is not edited.
    SetEnabled(SelectedShapeDecoration() && m_pEditor->IsLevelWritable());
}

void CDecorationShapeEditor::ActiveMessage(unsigned int active)
{
    CShape2DEditorTool::ActiveMessage(active);
    if (active) {
        CDecorationShape* decoration = SelectedShapeDecoration();
        if (decoration && m_pEditor->IsLevelWritable()) {
            // Set before SelectShape, because the holder finds its shape through this pointer.
            m_Holder.m_pDecoration = decoration;
            m_Editor.SelectShape(&m_Holder);
            UpdateMousePositionScale();
            return;
        }
        // The holder is emptied before the window changes tools, so anything that switch runs
        // finds no decoration here.
        m_Holder.m_pDecoration = nullptr;
        m_Editor.SelectShape(nullptr);
        if (m_pEditor)
            m_pEditor->SwitchFromSpecialToolModeToStandDefaultTool();
        return;
    }
    // Leaves shape mode while the holder still has its decoration; the pointer is cleared last.
    ExitingEditShapeMode();
    m_Editor.SelectShape(nullptr);
    m_Holder.m_pDecoration = nullptr;
}

void CDecorationShapeEditor::SelectionChangedMessage()
{
    if (m_pEditor && m_pEditor->GetFirstSelectedDecoration() != m_Holder.m_pDecoration)
        m_pEditor->SwitchFromSpecialToolModeToStandDefaultTool();
}

void CDecorationShapeEditor::GetMousePosRelShape(CFPoint* out, const CPoint* screen)
{
    if (!out || !screen)
        return;
    *out = CFPoint(float(screen->x), float(screen->y));
    // With the decoration at (250, 180), the point (300, 200) becomes (50, 20).
    if (m_Holder.m_pDecoration)
        *out -= m_Holder.m_pDecoration->m_Position;
}
