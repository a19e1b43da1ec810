/*
 * Edits a polygon property from its row, which shows a small preview and an "Edit" button, and in
 * a separate window with a drawing surface. The button opens the window, or brings it forward when
 * it is already open. The window gives itself to the surface as the polygon's source and reads and
 * writes the property directly through the instance pointer. That pointer is valid only while the
 * edited object lives, so the window watches the object and closes when it is deleted. The row
 * remembers its window through a self-clearing pointer and closes it when the row itself goes.
 */
#include "editors/Polygon2DPropertyEditor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editors/ObjectEditor.h"
#include "geometry/Polygon2DProperty.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OffsetRotateScaleProxyFrame.h"
#include "runtime/Clipboard.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedEditorJString s_PolygonEditorTitle("Object Editor Polygon Editor");
CTranslatedEditorJString EditButtonTitle("Edit");

const CColor kAxisColor(192, 192, 192, 128);
const CColor kPolygonColor(128, 255, 128, 255);

}  // namespace

// ---- CPropertyPolygonEditor ----

void CPropertyPolygonEditor::GetMousePosRelPolygon(CFPoint* result, const CPoint* screenPoint)
{
    // The polygon's origin is the centre of the client area: in a 600 by 400 area the local point
    // (310, 190) becomes (10, -10).
    CPoint local;
    ScreenToLocal(screenPoint, &local);
    *result = CFPoint(float(local.x - GetClientWidth() / 2), float(local.y - GetClientHeight() / 2));
}

void CPropertyPolygonEditor::Draw(COffsetClippedProxyFrame* frame)
{
    // The halves are whole-number divisions, as in GetMousePosRelPolygon, so a width of 101 gives
    // 50 in both and the mouse agrees with the drawing. Axes are drawn first, so the polygon and
    // its controls lie over them.
    const int width = GetClientWidth(), height = GetClientHeight();
    const float midX = float(width / 2), midY = float(height / 2);
    frame->LineFloat(0.0f, midY, float(width), midY, kAxisColor, 1.0f);
    frame->LineFloat(midX, 0.0f, midX, float(height), kAxisColor, 1.0f);
    m_Polygon.Draw(frame, midX, midY, kPolygonColor);
    DrawEditorControls(frame, CFPoint(midX, midY), 1.0f);
}

// ---- CPolygon2DEditorFrame ----

const CJString& CPolygon2DEditorFrame::GetPolygonEditorTitle() { return s_PolygonEditorTitle; }

CPolygon2DEditorFrame::CPolygon2DEditorFrame(const CJWindow* parent, const CPolygon2DProperty* property,
                                             CInstanceData* instance)
    : CJFrameWindow(parent, s_PolygonEditorTitle), m_pProperty(property), m_pInstance(instance)
{
    // The object can be watched only when the parent is an object editor; under another parent the
    // window is not told of its deletion.
    if (const auto* editor = dynamic_cast<const CObjectEditor*>(parent))
        m_pObject.AcquireTarget(editor->GetObject());
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();
    m_pEditor = new CPropertyPolygonEditor(this);
    m_pEditor->SelectPolygon(this);
    AddChild(m_pEditor, eWinPosTopLeft, nullptr, 0, 0, eWinStyleNoGrowParent);
    SetPosAndSize(20, 20, 600, 400);
    // The surface takes the keys and the clipboard.
    ActivateChild(m_pEditor);
}

CPolygon2DEditorFrame::~CPolygon2DEditorFrame()
{
    // The row's pointer forgets the frame before anything of it goes.
    delete m_pPointerToBeNulledArray;
    m_pPointerToBeNulledArray = nullptr;
    // The surface is a child window that this body does not delete, so it must let go of the frame
    // as its polygon source first.
    if (m_pEditor)
        m_pEditor->SelectPolygon(nullptr);
}

void CPolygon2DEditorFrame::SetPos(CRect* rect)
{
    CJFrameWindow::SetPos(rect);
    // Without a surface only the frame itself is placed. Otherwise the surface keeps its top left
    // corner and stretches to the client area's right and bottom edges.
    if (!m_pEditor)
        return;
    CRect place = m_pEditor->GetPos();
    place.right = GetClientWidth();
    place.bottom = GetClientHeight();
    m_pEditor->SetPos(&place);
}

bool CPolygon2DEditorFrame::KeyDown(unsigned int character)
{
    // The base class sees the key first, so Escape closes the window only when nothing there used
    // it.
    if (CJFrameWindow::KeyDown(character))
        return true;
    if (character != kCharEscape)
        return false;
    Close();
    return true;
}

// Null once the object was deleted; SetPolygon ignores writes in the same state.
const CPolygon2D* CPolygon2DEditorFrame::GetpPolygon() const
{
    return m_pInstance ? m_pProperty->GetPolygon(m_pInstance) : nullptr;
}

void CPolygon2DEditorFrame::SetPolygon(const CPolygon2D* polygon)
{
    if (m_pInstance && polygon)
        m_pProperty->SetValue(m_pInstance, *polygon);
}

void CPolygon2DEditorFrame::CWatchedObject::NullReference()
{
    // The base clears the pointer before the frame reacts, so closing does not meet a reference to
    // the deleted object.
    CSmartPointerToBeNulled<CObject>::NullReference();
    m_pFrame->ObjectWasDeleted();
}

void CPolygon2DEditorFrame::ObjectWasDeleted()
{
    // Cleared first: if the surface still asks for or stores a polygon while letting go, it no
    // longer reaches the deleted object.
    m_pInstance = nullptr;
    if (m_pEditor)
        m_pEditor->SelectPolygon(nullptr);
    Close();
}

// ---- CPolygonPropertyEditorPreview ----

CPolygonPropertyEditorPreview::CPolygonPropertyEditorPreview(const CJWindow* parent, const CPolygon2DProperty* property,
                                                             const CInstanceData* instance)
    : CJWindow(parent), m_pProperty(property), m_pInstance(instance)
{
    const CRect bounds = m_pProperty->GetPolygon(m_pInstance)->GetBounds(CFPoint(0.0f, 0.0f));
    // The width follows the polygon's proportions and is rounded up: one twice as wide as it is
    // high gets 2 * kHeight. A polygon without height would divide by zero, so it keeps the
    // initial m_Width.
    if (bounds.bottom != bounds.top)
        m_Width =
            int32_t(std::ceil(float(bounds.right - bounds.left) * float(kHeight) / float(bounds.bottom - bounds.top)));
    SetSize(m_Width, kHeight);
}

void CPolygonPropertyEditorPreview::Draw(COffsetClippedProxyFrame* frame)
{
    const CPolygon2D* polygon = m_pProperty->GetPolygon(m_pInstance);
    const CRect bounds = polygon->GetBounds(CFPoint(0.0f, 0.0f));
    const float w = float(bounds.right - bounds.left), h = float(bounds.bottom - bounds.top);
    if (h == 0.0f)
        return;
    // m_Width was fixed at construction, but the polygon may have changed since. If a square has
    // become twice as wide at the same height, the width allows only half the scale the height
    // would, and the smaller one is used.
    float scale = float(kHeight) / h;
    if (w != 0.0f)
        scale = std::min(float(m_Width) / w, scale);
    COffsetRotateScaleProxyFrame fitted;
    fitted.SetTarget(frame);
    fitted.SetScale(scale);
    fitted.SetOffset(CFPoint(float(m_Width) * 0.5f, float(kHeight) * 0.5f));
    // Moves the centre of the bounds to the origin, which the offset puts in the middle of the
    // preview. Bounds from 10 to 30 give w = 20 and a shift of -20.
    polygon->Draw(&fitted, -(float(bounds.left) + w * 0.5f), -(float(bounds.top) + h * 0.5f),
                  CColor(255, 255, 255, 255));
}

// ---- CPolygon2DPropertyEditor ----

CPolygon2DPropertyEditor::CPolygon2DPropertyEditor(const CPolygon2DProperty* property, const CProperty* top,
                                                   CObjectEditor* editor, CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pPolygonProperty(property)
{
}

CPolygon2DPropertyEditor::~CPolygon2DPropertyEditor()
{
    if (CPolygon2DEditorFrame* frame = m_pFrame.Get()) {
        // The reference is dropped before closing, so the frame does not reach back into a row
        // that is being destroyed.
        m_pFrame.RemoveExistingReference();
        frame->Close();
    }
}

void CPolygon2DPropertyEditor::AddControls(bool enabled)
{
    m_pPreview = new CPolygonPropertyEditorPreview(GetWindow(), m_pPolygonProperty, m_pInstance);
    AddControl(m_pPreview, eWinPosRightOfPrevious);
    m_pEditButton = new CJButton(GetWindow(), EditButtonTitle, nullptr);
    AddControl(m_pEditButton, eWinPosRightOfPrevious);
    // Comes last because it acts on the button just made; the preview has no disabled state here.
    SetEnabled(enabled);
}

void CPolygon2DPropertyEditor::SetEnabled(bool enabled)
{
    if (m_pEditButton)
        m_pEditButton->SetEnabled(enabled);
}

bool CPolygon2DPropertyEditor::ParentNotify(CJWindow* child, unsigned int code)
{
    // Before AddControls the button may not exist, so a null child is turned away separately.
    if (code != eNotifyActivated || !child || child != m_pEditButton)
        return false;
    OpenEditorFrame();
    return true;
}

void CPolygon2DPropertyEditor::OpenEditorFrame()
{
    // A row has at most one window, so two of them do not edit the same polygon.
    if (CPolygon2DEditorFrame* frame = m_pFrame.Get()) {
        if (frame->GetParent())
            frame->GetParent()->ActivateChild(frame);
        return;
    }
    if (!m_pObjectEditor)
        return;
    // The object editor is passed as parent, which is where the frame finds the object to watch.
    CPolygon2DEditorFrame* frame = new CPolygon2DEditorFrame(m_pObjectEditor, m_pPolygonProperty, m_pInstance);
    m_pFrame = frame;
    m_pObjectEditor->OpenWindow(frame, eWinPosCentred);
}

bool CPolygon2DPropertyEditor::Paste(bool testOnly)
{
    CJString text;
    if (!CClipboard::Instance()->GetText(&text))
        return false;
    // A test accepts any text; its content is examined only on a real paste.
    if (testOnly)
        return true;
    // Outside text: the pairs are counted before any is read, and a text without a single pair
    // leaves the polygon as it was instead of emptying it.
    const char* chars = text.GetCharPtr();
    const size_t commas = chars ? size_t(std::count(chars, chars + std::strlen(chars), ',')) : 0;
    // When commas separate all the numbers, n pairs hold 2n - 1 commas and the division gives n -
    // 1, so up to kMaxPastedPoints pairs pass. "1,2,3,4" has three commas and counts as 1.
    bool usable = commas / 2 < kMaxPastedPoints;
    if (usable) {
        // The text is read into a scratch polygon, so the property is untouched until the base
        // class does the real paste.
        CPolygon2D trial;
        trial.AddPointsFromText(chars ? chars : "");
        usable = trial.GetNumPoints() != 0;
    }
    if (!usable) {
        PlayInterfaceSound(kSoundPlayerError);
        return true;
    }
    return CPropertyEditor::Paste(false);
}
