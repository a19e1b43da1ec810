// "Foo Edit": the layout chooser, the look switches and the editing surface that picks and moves
// a layout's items.
#include "editors/FooEdit.h"

#include "app/Keyboard.h"
#include "blit/BlitTrans.h"
#include "editors/ObjectEditor.h"
#include "gui/JComboBox.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlay.h"
#include "layout/FrameOverlayOptions.h"
#include "object/SaveHack.h"
#include "runtime/Command.h"
#include "runtime/Config.h"

namespace {

const char* const kControlTitle = "Foo Edit Control";
// The longest layout name the window settings give back.
constexpr int kMaxSelectedFooLength = 300;
// Character code of Ctrl+A.
constexpr unsigned int kCharSelectAll = 1;

bool CtrlIsDown()
{
    const CKeyboard& keyboard = CKeyboard::Instance();
    return keyboard.ModifierKeyIsDown(kKeyLeftCtrl) || keyboard.ModifierKeyIsDown(kKeyRightCtrl);
}

}  // namespace

CTranslatedJString CFooEditFrame::PropertiesString("Properties");
CTranslatedJString CFooEditFrame::ShowBackgroundString("Show Background");
CTranslatedJString CFooEditFrame::PreviewString("Preview");

// ---- CFooEditControl ----

CFooEditControl::CFooEditControl(const CJWindow* parent) : CJWindow(parent, kControlTitle) {}

CFooEditControl::~CFooEditControl()
{
    if (m_bDragMovesUnsaved)
        SaveLayout();
    // The entries are plain pointers, so emptying the array deletes no item.
    m_Selection.Set(nullptr, 0);
}

CFrameOverlayOptions* CFooEditControl::GetLayout() const
{
    // The index is checked on each call, so an empty list or an index past its end gives null;
    // callers must test for that.
    if (m_LayoutIndex >= FrameOverlayOptionsList.GetNumItems())
        return nullptr;
    return FrameOverlayOptionsList.GetObject(m_LayoutIndex);
}

void CFooEditControl::Update(float seconds)
{
    CJWindow::Update(seconds);
    CObject* pending = m_pPendingSelection;
    if (!pending)
        return;
    // Cleared before the property window opens, so one double click is served once even if opening
    // it leads back here.
    m_pPendingSelection = nullptr;
    CObjectEditor::SelectObject(pending, GetLayout(), nullptr);
}

void CFooEditControl::Draw(COffsetClippedProxyFrame* frame)
{
    const CFrameOverlayOptions* layout = GetLayout();
    if (!layout)
        return;
    if (m_bShowBackground && layout->m_PreviewFrame != 0)
        if (CFrame* background = DefaultFrameList.GetObject(layout->m_PreviewFrame))
            frame->Blit(background, 0, 0, &BlitTrans);
    // The member list stands in when the layout names none, so the drawing code gets a list in
    // both cases.
    CTextSubstitutionList* substitutions =
        layout->m_pPreviewTextSubstitutionList ? layout->m_pPreviewTextSubstitutionList : &m_NoSubstitutions;
    layout->ApplyToFrame(frame, substitutions, !m_bPreview);
}

CFrameOverlay* CFooEditControl::GetItemAtPosition(int x, int y)
{
    const CFrameOverlayOptions* layout = GetLayout();
    if (!layout)
        return nullptr;
    // Later items are drawn over earlier ones, so the search runs from the last to the first and
    // stops at the first hit. Testing real pixels lets a click pass through the transparent parts
    // of an item to the one below. With 3 items the loop visits 2, 1, 0; with none it is not
    // entered.
    for (unsigned int i = layout->GetNumOverlays(); i-- > 0;) {
        CFrameOverlay* item = layout->GetOverlay(i);
        if (!item)
            continue;
        // Layout point (x, y) lands on pixel (0, 0) of a frame that starts clear.
        CFrame probe;
        // Each item needs a fresh probe. Pixels left by the item tested before would otherwise
        // count as this one's.
        probe.Initialize(2, 2, CFrame::GetDefaultGraphicBitDepth());
        COffsetClippedProxyFrame proxy(&probe);
        proxy.SetUpperLeftOffset(x, y);
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = &proxy;
        params.m_pSubstitutions = &m_NoSubstitutions;
        params.m_pOptions = layout;
        // The same switch as in Draw, so picking tests the look that is on the screen.
        params.m_bEditorView = !m_bPreview;
        item->Draw(&params);
        CColor pixel;
        if (probe.PPoint(0, 0, &pixel) && pixel.GetAlpha() > 1)
            return item;
    }
    return nullptr;
}

bool CFooEditControl::IsSelected(const CFrameOverlay* item) const
{
    for (const CFrameOverlay* selected : m_Selection)
        if (selected == item)
            return true;
    return false;
}

// Walks the layout's items and only compares them with the selection; it does not follow the
// selection's pointers. That matters because null entries are allowed and because SetLayoutIndex
// leaves the selection as it was, so entries may belong to another layout. Such entries match
// nothing, and the result is then false.
bool CFooEditControl::MoveSelectedItems(int dx, int dy)
{
    const CFrameOverlayOptions* layout = GetLayout();
    if (!layout)
        return false;
    bool moved = false;
    for (unsigned int i = 0; i < layout->GetNumOverlays(); ++i) {
        CFrameOverlay* item = layout->GetOverlay(i);
        if (item && (m_Selection.GetCount() == 0 || IsSelected(item))) {
            item->Move(dx, dy);
            moved = true;
        }
    }
    return moved;
}

void CFooEditControl::SaveLayout()
{
    // Cleared before the write, so a failed save is reported once and not tried again by the end
    // of the drag or the destructor.
    m_bDragMovesUnsaved = false;
    if (CFrameOverlayOptions* layout = GetLayout())
        SaveObjectPropertiesReportingFailure(layout);
}

// Each key press writes the file at once, whereas a drag only sets m_bDragMovesUnsaved and writes
// when it ends.
void CFooEditControl::Move(int dx, int dy)
{
    if (!GetLayout())
        return;
    MoveSelectedItems(dx, dy);
    SaveLayout();
}

void CFooEditControl::SelectAll()
{
    m_Selection.Set(nullptr, 0);
    const CFrameOverlayOptions* layout = GetLayout();
    if (!layout)
        return;
    // In a layout without items the selection stays empty.
    for (unsigned int i = layout->GetNumOverlays(); i-- > 0;)
        if (CFrameOverlay* item = layout->GetOverlay(i))
            m_Selection.Add(item);
}

bool CFooEditControl::KeyDown(unsigned int key)
{
    if (CJWindow::KeyDown(key))
        return true;
    switch (key) {
    case kCharLeft: Move(-1, 0); return true;
    case kCharRight: Move(1, 0); return true;
    case kCharUp: Move(0, -1); return true;
    case kCharDown: Move(0, 1); return true;
    // Ctrl+A arrives as its own character code, not as 'A' with a modifier, so it needs a separate
    // case.
    case kCharSelectAll:
    case 'A':
    case 'a': SelectAll(); return false;
    default: return false;
    }
}

// Handles both the press and the movement. On the press m_DragButtons does not hold the left
// button yet, so the code runs on to the picking below; on later calls the bit is set and the
// early branch moves the selection by delta.
bool CFooEditControl::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if (CJWindow::MouseDragged(point, delta, buttons, cursor))
        return true;
    if (!(buttons & 1u))
        return false;
    if (m_DragButtons & 1u) {
        // Written once when the drag ends: a synced write per movement would stall the drag.
        if ((delta->x || delta->y) && MoveSelectedItems(delta->x, delta->y))
            m_bDragMovesUnsaved = true;
        return true;
    }

    CPoint local;
    ScreenToLocal(point, &local);
    CFrameOverlay* item = GetItemAtPosition(local.x, local.y);
    if (!CtrlIsDown()) {
        // Pressing on a selected item keeps the group, so that it can be dragged together. A
        // press on empty space leaves an entry that matches no item: nothing moves.
        if (!item || !IsSelected(item)) {
            m_Selection.Set(nullptr, 0);
            m_Selection.Add(item);
        }
        return true;
    }
    if (!item)
        return true;
    // Ctrl on a selected item takes it out of the group. Taking out the last entry leaves the
    // selection empty, which MoveSelectedItems reads as every item.
    for (unsigned int i = 0; i < m_Selection.GetCount(); ++i) {
        if (m_Selection[i] == item) {
            m_Selection.RemoveByIndex(i);
            return true;
        }
    }
    m_Selection.Add(item);
    return true;
}

void CFooEditControl::MouseDoneDragging(CPoint* point, unsigned int buttons)
{
    CJWindow::MouseDoneDragging(point, buttons);
    // A click that moved nothing has not set the flag and writes no file.
    if (m_bDragMovesUnsaved)
        SaveLayout();
}

void CFooEditControl::MouseDragCanceled(unsigned int buttons)
{
    CJWindow::MouseDragCanceled(buttons);
    // Whatever the drag leaves in memory goes to the file (a cancel by Esc has already taken
    // the pointer, and so the items, back to where the press was).
    if (m_bDragMovesUnsaved)
        SaveLayout();
}

bool CFooEditControl::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    if (CJWindow::MouseDoubleClick(button, point, handled))
        return true;
    CPoint local;
    ScreenToLocal(point, &local);
    // Only notes the item; Update opens the property window later. The result is false even on a
    // hit.
    if (CFrameOverlay* item = GetItemAtPosition(local.x, local.y))
        m_pPendingSelection = item;
    return false;
}

// ---- CFooEditFrame ----

CFooEditFrame::CFooEditFrame(const CJWindow* parent) : CJFrameWindow(parent, CJString(kSection))
{
    m_bLayoutReady = false;

    // With a tree the combo box shows folders too, and its selection is then a node value that can
    // be a folder, which DoSelectionChanged has to sort out.
    CVirtualTree* tree = FrameOverlayOptionsList.GetVirtualTree();
    m_pLayoutComboBox = tree ? new CJComboBox(this, tree, 999999, nullptr)
                             : new CJComboBox(this, &FrameOverlayOptionsList, 999999, nullptr);
    AddChild(m_pLayoutComboBox, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pPropertiesButton = new CJButton(this, static_cast<const CJString&>(PropertiesString), nullptr);
    m_pPropertiesButton->SetCommand(new CObjectFunctionCommand<CFooEditFrame>(this, &CFooEditFrame::DoProperties));
    AddChild(m_pPropertiesButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pBackgroundCheckBox = new CJCheckBox(this, static_cast<const CJString&>(ShowBackgroundString), nullptr);
    // The start values match the defaults of the editing surface. They are set before the commands
    // are attached, so no handler can run while m_pEditControl is still null.
    m_pBackgroundCheckBox->SetValue(1u);
    m_pBackgroundCheckBox->SetCommand(
        new CObjectFunctionCommand<CFooEditFrame>(this, &CFooEditFrame::DoBackgroundChanged));
    AddChild(m_pBackgroundCheckBox, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pPreviewCheckBox = new CJCheckBox(this, static_cast<const CJString&>(PreviewString), nullptr);
    m_pPreviewCheckBox->SetValue(0u);
    m_pPreviewCheckBox->SetCommand(new CObjectFunctionCommand<CFooEditFrame>(this, &CFooEditFrame::DoPreviewChanged));
    AddChild(m_pPreviewCheckBox, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pEditControl = new CFooEditControl(this);
    // A size to start from; the frame's saved size, once restored, decides.
    m_pEditControl->SetSize(kInitialControlWidth, kInitialControlHeight);
    AddChild(m_pEditControl, eWinPosBelow, m_pLayoutComboBox, kDefaultSpacing, kDefaultSpacing, 0);

    AddResizeControl();
    AddCloseButton();
    // The restored size reaches SetPos while m_bLayoutReady is false, so the surface is fitted
    // once by the explicit FixControlLayout call below.
    LoadPosition(kSection, true);

    m_bLayoutReady = true;
    FixControlLayout();
    // The arrow keys reach the surface before anything was clicked.
    ActivateChild(m_pEditControl);

    // The layout is remembered by name, so the choice survives a change in the list's order. A
    // name that is gone fails the range check, and the surface keeps index 0. Notifying the parent
    // sends the restored choice through ParentNotify to DoSelectionChanged, which sets the
    // surface's index.
    if (INIFileName.ContainsSomething()) {
        char name[kMaxSelectedFooLength + 1] = "";
        if (ReadINIString(INIFileName.GetCharPtr(), kSection, kSelectedFooKey, name, int(sizeof name))) {
            const unsigned int index = FrameOverlayOptionsList.Find(name);
            if (index < FrameOverlayOptionsList.GetNumItems())
                m_pLayoutComboBox->SetCurSel(index, eNotifyParent);
        }
    }
}

CFooEditFrame::~CFooEditFrame() = default;

bool CFooEditFrame::KeyDown(unsigned int key)
{
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key == kCharEscape) {
        Close();
        return true;
    }
    return false;
}

bool CFooEditFrame::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (sender && sender == m_pLayoutComboBox && code == eNotifyValueChanged)
        DoSelectionChanged();
    return CJFrameWindow::ParentNotify(sender, code);
}

void CFooEditFrame::SetPos(CRect* rect)
{
    CJFrameWindow::SetPos(rect);
    if (m_bLayoutReady)
        FixControlLayout();
}

void CFooEditFrame::FixControlLayout()
{
    if (!m_pEditControl)
        return;
    // Held false during the resize, so a SetPos on the frame caused by it does not lay out again
    // from inside this call.
    m_bLayoutReady = false;
    const CRect& place = m_pEditControl->GetPos();
    // Measured from the surface's own corner: in a frame 500 wide, with the surface at 8 and an
    // edge margin of 6, it becomes 486 wide.
    const int width = GetWidth() - place.left - GetEdgeMargin();
    const int height = GetHeight() - place.top - GetEdgeMargin();
    if (width > 10 && height > 10)
        m_pEditControl->SetSize(width, height);
    m_bLayoutReady = true;
}

void CFooEditFrame::DoSelectionChanged()
{
    const unsigned long chosen = m_pLayoutComboBox->GetCurSel();
    // A folder's node is its address, beyond every layout index.
    if (chosen == CJListBox::kNone || chosen >= FrameOverlayOptionsList.GetNumItems())
        return;
    m_pEditControl->SetLayoutIndex(unsigned(chosen));
    if (INIFileName.ContainsSomething())
        WriteINIString(INIFileName.GetCharPtr(), kSection, kSelectedFooKey,
                       FrameOverlayOptionsList.GetJString(unsigned(chosen)).GetCharPtr());
}

void CFooEditFrame::DoBackgroundChanged() { m_pEditControl->SetShowBackground(m_pBackgroundCheckBox->GetValue() != 0); }

void CFooEditFrame::DoPreviewChanged() { m_pEditControl->SetPreview(m_pPreviewCheckBox->GetValue() != 0); }

void CFooEditFrame::DoProperties()
{
    if (CFrameOverlayOptions* layout = m_pEditControl->GetLayout())
        CObjectEditor::SelectObject(layout, layout, nullptr);
}
