/*
 * Shows a shape property as a row with a thumbnail and a button, and edits the shape in a separate
 * frame window. The button's notification reaches the row, which opens one frame; the frame gives
 * itself to the shape editor as the holder, so the editor reads through GetpShape and writes
 * through SetShape into the instance. The preview asks the property for the shape at each draw and
 * keeps no copy. Row, frame and edited object can go at different times, so Detach clears the
 * frame's instance pointer before it marks the frame for closing.
 */
#include "editors/Shape2DPropertyEditor.h"

#include <cmath>

#include "editors/ObjectEditor.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"

using Kestrovar::CShape2D;

CTranslatedEditorJString s_ShapeEditorTitle("Object Editor Shape Editor");

namespace {

CTranslatedEditorJString EditButtonTitle("Edit");

constexpr int kFrameWidth = 600;
constexpr int kFrameHeight = 400;
constexpr int kFramePosition = 20;

CFRect BoundsOf(const CShape2D* shape)
{
    // Zeroed so that a null shape gives an empty box, which callers see as height 0 and treat as
    // nothing to draw.
    CFRect bounds(0.0f, 0.0f, 0.0f, 0.0f);
    if (shape)
        shape->GetFloatBounds(&bounds);
    return bounds;
}

}  // namespace

// =====================================================================================
// The preview
// =====================================================================================

CShapePropertyEditorPreview::CShapePropertyEditorPreview(const CJWindow* parent, const CShape2DProperty* property,
                                                         const CInstanceData* instance)
    : CJWindow(parent), m_pProperty(property), m_pInstance(instance)
{
    CFRect bounds = BoundsOf(m_pProperty->GetShape(m_pInstance));
    float w = bounds.right - bounds.left;
    float h = bounds.bottom - bounds.top;
    // The width keeps the shape's proportions at the strip's height, rounded up to a whole pixel:
    // a 100 by 50 shape gives 100 * 22 / 50 = 44, a 10 by 30 one gives 7.33 and so 8. Height 0
    // gives width 0 and avoids the division.
    m_Width = h > 0.0f ? int(std::ceil(w * float(kHeight) / h)) : 0;
    SetSize(m_Width, kHeight);
}

float CShapePropertyEditorPreview::GetDrawScale() const
{
    CFRect bounds = BoundsOf(m_pProperty->GetShape(m_pInstance));
    float w = bounds.right - bounds.left;
    float h = bounds.bottom - bounds.top;
    if (h <= 0.0f)
        return 0.0f;
    float scale = float(kHeight) / h;
    // The window's width was fixed at construction, so a shape that has since grown wider is
    // limited by its width. With m_Width 44, a shape now 200 by 50 gets min(44 / 200, 22 / 50) =
    // 0.22 and still fits.
    if (w > 0.0f)
        scale = std::min(float(m_Width) / w, scale);
    return scale;
}

void CShapePropertyEditorPreview::Draw(COffsetClippedProxyFrame* frame)
{
    const CShape2D* shape = m_pProperty->GetShape(m_pInstance);
    float scale = GetDrawScale();
    if (!shape || scale <= 0.0f)
        return;
    CFRect bounds = BoundsOf(shape);
    float w = bounds.right - bounds.left;
    float h = bounds.bottom - bounds.top;
    CShape2DOutlineRenderer outline;
    outline.m_pShape = shape;
    outline.m_LineWidth = 1.0f;
    outline.m_Scale = scale;
    // Offset that brings the box's centre to the strip's centre. With left 10, width 100, scale
    // 0.44 and a 44-pixel strip it is 22 - 60 * 0.44 = -4.4, so the left edge lands at 10 * 0.44 -
    // 4.4 = 0.
    outline.m_X = float(m_Width) / 2.0f - (bounds.left + w / 2.0f) * scale;
    outline.m_Y = float(kHeight) / 2.0f - (bounds.top + h / 2.0f) * scale;
    frame->Render(outline);
}

// =====================================================================================
// The editing surface
// =====================================================================================

CPropertyShapeEditor::CPropertyShapeEditor(const CJWindow* parent) : CShape2DEditorTool(parent) {}

// Origin 0,0 and scale 1 match GetMousePosRelShape, which applies neither offset nor scale;
// changing one means changing the other.
void CPropertyShapeEditor::Draw(COffsetClippedProxyFrame* frame) { m_Editor.Draw(frame, CFPoint(0.0f, 0.0f), 1.0f); }

void CPropertyShapeEditor::GetMousePosRelShape(CFPoint* out, const CPoint* screen)
{
    CPoint local;
    ScreenToLocal(screen, &local);
    *out = CFPoint(float(local.x), float(local.y));
}

// =====================================================================================
// The frame
// =====================================================================================

CShape2DEditorFrame::CShape2DEditorFrame(const CJWindow* parent, const CShape2DProperty* property,
                                         CInstanceData* instance, CObject* object)
    : CJFrameWindow(parent, s_ShapeEditorTitle), m_pProperty(property), m_pInstance(instance)
{
    m_pObject.AcquireTarget(object);
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();
    m_pEditor = new CPropertyShapeEditor(this);
    // m_pInstance is already set by the initialiser list, so GetpShape can answer as soon as the
    // editor asks.
    m_pEditor->GetEditor().SelectShape(this);
    AddChild(m_pEditor, eWinPosTopLeft, nullptr, 0, 0, eWinStyleNoGrowParent);
    SetSize(kFrameWidth, kFrameHeight);
    SetXYPos(kFramePosition, kFramePosition);
}

CShape2DEditorFrame::~CShape2DEditorFrame() = default;

// Runs when the watched object goes: the base class deals with the lost reference, then the frame
// drops the instance that belonged to the object.
void CShape2DEditorFrame::CWatchedObject::NullReference()
{
    CSmartPointerToBeNulled<CObject>::NullReference();
    m_pFrame->Detach();
}

void CShape2DEditorFrame::Detach()
{
    // Cleared first, so that a SetShape call made while the editor lets go of the shape stores
    // nothing.
    m_pInstance = nullptr;
    if (m_pEditor)
        m_pEditor->GetEditor().SelectShape(nullptr);
    // Detach can be reached from the row's destructor and from the watched object, so a frame
    // already closing is not marked again.
    if (!IsMarkedForClose())
        MarkForClose();
}

void CShape2DEditorFrame::Update(float dt)
{
    // The shape may change behind the editor's back (the row's clipboard commands, undo): the
    // editor takes it up again between gestures, so that its next edit does not write back the
    // shape it held before.
    const CShape2D* shape = GetpShape();
    // GetpShape is null after Detach, so a frame waiting to close does not select the shape again.
    if (shape && m_pEditor) {
        CShape2DEditor& editor = m_pEditor->GetEditor();
        if (!editor.IsDragging() && !editor.IsDrawing() && *shape != editor.GetWorkingShape())
            editor.SelectShape(this);
    }
    CJFrameWindow::Update(dt);
}

bool CShape2DEditorFrame::KeyDown(unsigned int character)
{
    // The base class has the key first; Esc closes the frame only when it was not used there.
    if (CJFrameWindow::KeyDown(character))
        return true;
    if (character != kCharEscape)
        return false;
    Close();
    return true;
}

bool CShape2DEditorFrame::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    return CJFrameWindow::ParentNotify(sender, code);
}

void CShape2DEditorFrame::SetPos(CRect* rect)
{
    CJFrameWindow::SetPos(rect);
    // m_pEditor is null until the constructor has made it, and there is nothing to lay out before
    // that.
    if (!m_pEditor)
        return;
    const CRect& place = m_pEditor->GetPos();
    // The editor keeps its top-left corner and takes the client size, read after the base class
    // has placed the frame.
    CRect inside(place.left, place.top, place.left + GetClientWidth(), place.top + GetClientHeight());
    m_pEditor->SetPos(&inside);
}

const CShape2D* CShape2DEditorFrame::GetpShape() const
{
    return m_pInstance ? m_pProperty->GetShape(m_pInstance) : nullptr;
}

// The flag is ignored: each call stores the shape, finished or not. After Detach the call does
// nothing.
void CShape2DEditorFrame::SetShape(const CShape2D* shape, bool)
{
    if (m_pInstance && shape)
        m_pProperty->SetValue(m_pInstance, *shape);
}

// =====================================================================================
// The row
// =====================================================================================

CShape2DPropertyEditor::CShape2DPropertyEditor(const CShape2DProperty* property, const CProperty* top,
                                               CObjectEditor* editor, CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property)
{
}

CShape2DPropertyEditor::~CShape2DPropertyEditor()
{
    if (CShape2DEditorFrame* frame = GetFrame())
        frame->Detach();
}

CShape2DEditorFrame* CShape2DPropertyEditor::GetFrame() const
{
    // The cast holds because OpenEditorFrame, which stores a CShape2DEditorFrame, is the one place
    // that sets m_pFrame.
    return static_cast<CShape2DEditorFrame*>(m_pFrame.Get());
}

void CShape2DPropertyEditor::AddControls(bool enabled)
{
    CJWindow* page = GetWindow();
    if (!page)
        return;
    m_pPreview = new CShapePropertyEditorPreview(page, m_pTypedProperty, m_pInstance);
    AddControl(m_pPreview, eWinPosRightOfPrevious);
    m_pEditButton = new CJButton(page, EditButtonTitle, nullptr);
    AddControl(m_pEditButton, eWinPosRightOfPrevious);
    SetEnabled(enabled);
}

bool CShape2DPropertyEditor::ParentNotify(CJWindow* child, unsigned int code)
{
    if (code != eNotifyActivated || !child || child != m_pEditButton)
        return false;
    OpenEditorFrame();
    return true;
}

void CShape2DPropertyEditor::SetEnabled(bool enabled)
{
    if (m_pEditButton)
        m_pEditButton->SetEnabled(enabled);
}

void CShape2DPropertyEditor::OpenEditorFrame()
{
    // One frame per row: a second press activates the open frame instead of starting another
    // editor on the same instance.
    if (CShape2DEditorFrame* frame = GetFrame()) {
        if (frame->GetParent())
            frame->GetParent()->ActivateChild(frame);
        return;
    }
    if (!m_pObjectEditor)
        return;
    // The frame's parent is the object editor and not the row's page, so the row's destructor has
    // to detach it explicitly.
    auto* frame = new CShape2DEditorFrame(m_pObjectEditor, m_pTypedProperty, m_pInstance, m_pObjectEditor->GetObject());
    m_pFrame = frame;
    m_pObjectEditor->OpenWindow(frame, eWinPosCentred);
}
