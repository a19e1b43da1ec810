// Solid windows, frame windows and tool palettes.
#include "gui/JFrameWindow.h"

#include <algorithm>

#include "app/Mouse.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/SequenceList.h"

// Builds a window frame from optional parts (skin, close button, transparency toggle, resize grip)
// and turns pointer drags into moves and resizes. A resizing drag runs from MouseDragged, which
// picks the edges through GetResizeFlags, to UserResizeWindow, which applies the size through
// SetPos and then makes up for any clamping there. SetPos also puts the title bar controls and the
// grip back in place after the rectangle changes. Button presses return through ParentNotify,
// which recognizes the parts by the pointers kept when they were added. The tool palette builds on
// this with its own origin and drawing, the action dialog with its own keys and buttons.
CTranslatedJString CloseButtonToolTip("Close");
CTranslatedEditorJString TransparencyButtonLabel("T", "Stands for Transparent");
CTranslatedEditorJString TransparencyButtonToolTip("Transparent Background Toggle");

namespace {

constexpr int kTitleButtonSize = 13;

}  // namespace

// ---- Solid window ----

CJSolidWindow::CJSolidWindow(const CJWindow* parent) : CJWindow(parent) {}
CJSolidWindow::CJSolidWindow(const CJWindow* parent, const CJString& title) : CJWindow(parent, title) {}
CJSolidWindow::CJSolidWindow(const CJWindow* parent, const CJString* title) : CJWindow(parent, title) {}
CJSolidWindow::~CJSolidWindow() = default;

// The clipboard commands go to the first child alone, and its answer is passed back. Without
// children the answer is false.
bool CJSolidWindow::Cut(CClipboardQueryType query) { return m_pFirstChild && m_pFirstChild->Cut(query); }
bool CJSolidWindow::Copy(CClipboardQueryType query) { return m_pFirstChild && m_pFirstChild->Copy(query); }
bool CJSolidWindow::Paste(CClipboardQueryType query) { return m_pFirstChild && m_pFirstChild->Paste(query); }
bool CJSolidWindow::Delete(CClipboardQueryType query) { return m_pFirstChild && m_pFirstChild->Delete(query); }

// Sets an empty tool tip whatever the point is, and reports the request as handled.
bool CJSolidWindow::UpdateToolTip(const CPoint*)
{
    SetScreenToolTip(0, CJString(), 0, 0);
    return true;
}

// ---- Frame window ----

CJFrameWindow::CJFrameWindow(const CJWindow* parent) : CJSolidWindow(parent) { ConstructFrame(); }
CJFrameWindow::CJFrameWindow(const CJWindow* parent, const CJString& title) : CJSolidWindow(parent, title)
{
    ConstructFrame();
}
CJFrameWindow::CJFrameWindow(const CJWindow* parent, const CJString* title) : CJSolidWindow(parent, title)
{
    ConstructFrame();
}

// Shared by the three constructors. The order matters: the minimum size is read last, so it
// includes any growth made for the title.
void CJFrameWindow::ConstructFrame()
{
    if (m_pSkinTheme)
        m_pSkin = m_pSkinTheme->CreateFrameWindowSkin(this);
    // Grows the window to fit its title but never shrinks it: a title 120 wide in a window 100
    // wide gives a width of 123, while a window already 200 wide keeps its size.
    if (!m_Title.IsEmpty() && m_pFont) {
        const int titleWidth = int(m_pFont->GetWidth(m_Title));
        int width = GetWidth();
        int height = GetHeight();
        if (titleWidth + 3 > width)
            width = titleWidth + 3;
        if (height < int(m_pFont->GetHeightWithoutDecenders()))
            height = int(m_pFont->GetHeightWithoutDecenders());
        if (width != GetWidth() || height != GetHeight())
            SetSize(width, height);
    }
    SetSpaceAroundText(2);
    // The size at construction becomes the lower limit that SetPos applies once there is a resize
    // control. An untitled window with no size yet gets 10 by 10.
    m_MinimumWidth = std::max(GetWidth(), 10);
    m_MinimumHeight = std::max(GetHeight(), 10);
}

// The frame owns its skin and deletes it here. The tool tip is cleared on the window's own screen,
// or on the active one when it has none. If this object is itself the screen window, its derived
// part is already destroyed at this point, so the call is left out.
CJFrameWindow::~CJFrameWindow()
{
    delete m_pSkin;
    m_pSkin = nullptr;
    CScreenWindow* screen = GetScreenWindow();
    if (!screen)
        screen = CScreenWindow::Active();
    if (screen && static_cast<CJWindow*>(screen) != this)
        screen->ClearToolTip();
}

// The skin draws twice, beneath and above what the base class draws, so its foreground can cover
// the content. Without a skin only the base drawing remains.
void CJFrameWindow::Draw(COffsetClippedProxyFrame* frame)
{
    DrawBackground(frame);
    CJWindow::Draw(frame);
    DrawForeground(frame);
}

void CJFrameWindow::DrawBackground(COffsetClippedProxyFrame* frame)
{
    if (m_pSkin)
        m_pSkin->DrawBackground(frame);
}

void CJFrameWindow::DrawForeground(COffsetClippedProxyFrame* frame)
{
    if (m_pSkin)
        m_pSkin->DrawForeground(frame);
}

CFont* CJFrameWindow::GetTitleFont() { return m_pSkin ? m_pSkin->GetTitleFont() : m_pFont; }

int CJFrameWindow::GetOrigonTop() const { return m_pSkin ? m_pSkin->GetOrigonTop() : 0; }

// A second call does nothing. The pointer kept here is what ParentNotify compares with the sender
// to close the window.
void CJFrameWindow::AddCloseButton()
{
    if (m_pCloseButton)
        return;
    CJButton* button = new CJButton(this, "X", nullptr);
    button->SetSize(kTitleButtonSize, kTitleButtonSize);
    button->SetTargetable(false);
    button->SetToolTip(&CloseButtonToolTip, 1);
    m_pCloseButton = button;
    AddChild(button, eWinPosTitleBarRight, nullptr, 2, 2, eWinStyleNoGrowParent);
}

void CJFrameWindow::AddTransparentToggleButton()
{
    if (m_pTransparencyToggle)
        return;
    CJToggleRadioButton* toggle = new CJToggleRadioButton(this, TransparencyButtonLabel, nullptr);
    toggle->SetSize(kTitleButtonSize, kTitleButtonSize);
    toggle->SetTargetable(false);
    toggle->SetValue(m_bTransparentBackground ? 1u : 0u);
    toggle->SetToolTip(&TransparencyButtonToolTip, 1);
    m_pTransparencyToggle = toggle;
    AddChild(toggle, eWinPosTitleBarRight, nullptr, 2, 2, eWinStyleNoGrowParent);
    // Both controls ask for the same right-hand place, so the toggle is shifted left of the close
    // button with a gap of 5: with the close button at 180 and a toggle 13 wide, it lands at 162.
    // If the close button is added later, the next SetPos makes this shift.
    if (m_pCloseButton)
        toggle->SetXPos(m_pCloseButton->GetPos().left - toggle->GetWidth() - 5);
}

// The grip does more than show a corner: while it exists, SetPos enforces the minimum size, the
// edges show resize cursors, and MouseDragged can resize instead of move.
void CJFrameWindow::AddResizeControl()
{
    if (m_pResizeControl)
        return;
    CJResize* grip = new CJResize(this);
    m_pResizeControl = grip;
    AddChild(grip, eWinPosBottomRight, nullptr, 1, 0, eWinStyleNoGrowParent);
}

// Returns the index found, or -1 for a null or unknown name, in which case the earlier icon stays.
int CJFrameWindow::SetIconSequence(const char* name)
{
    const unsigned int index = name ? DefaultSequenceList.Find(name) : CVirtualArray::NotFound;
    if (index == CVirtualArray::NotFound)
        return -1;
    m_IconSequenceIndex = index;
    return int(index);
}

bool CJFrameWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // The test for a null sender is needed because m_pCloseButton is null until the button is
    // added, and two nulls would compare equal. The same holds for the toggle below.
    if (code == eNotifyActivated && sender && sender == m_pCloseButton) {
        Close();
        return true;
    }
    // The window's flag is the master value: it is inverted here without reading the button, and
    // PlaceTitleBarControls copies it back to the toggle.
    if (code == eNotifyActivated && sender && sender == m_pTransparencyToggle) {
        SetTransparentBackgroundFlag(!m_bTransparentBackground);
        return true;
    }
    return CJWindow::ParentNotify(sender, code);
}

// Changes the caller's rectangle in place when it is too small. The left and top stay and the
// right and bottom move out: with a minimum width of 100, a rectangle from 50 to 120 becomes 50 to
// 150. UserResizeWindow relies on this when it corrects drags of the left or top edge.
void CJFrameWindow::SetPos(CRect* rect)
{
    if (m_pResizeControl) {
        if (rect->GetWidth() < m_MinimumWidth)
            rect->right = rect->left + m_MinimumWidth;
        if (rect->GetHeight() < m_MinimumHeight)
            rect->bottom = rect->top + m_MinimumHeight;
    }
    CJWindow::SetPos(rect);
    PlaceTitleBarControls();
}

// Runs after the base class has stored the new rectangle, since the places depend on its size. The
// close button goes first because the toggle's place is measured from it.
void CJFrameWindow::PlaceTitleBarControls()
{
    if (m_pCloseButton)
        m_pCloseButton->Position(eWinPosTitleBarRight, nullptr, 2, 2, eWinStyleNoGrowParent);
    if (m_pTransparencyToggle) {
        m_pTransparencyToggle->Position(eWinPosTitleBarRight, nullptr, 2, 2, eWinStyleNoGrowParent);
        if (m_pCloseButton)
            m_pTransparencyToggle->SetXPos(m_pCloseButton->GetPos().left - m_pTransparencyToggle->GetWidth() - 5);
        m_pTransparencyToggle->SetValue(m_bTransparentBackground ? 1u : 0u);
    }
    if (m_pResizeControl)
        m_pResizeControl->Position(eWinPosBottomRight, nullptr, 1, 0, eWinStyleNoGrowParent);
}

// Works in two passes. A point within 2 units of a side takes that side; a point already on a side
// and within 6 units of a neighboring one takes that too, which makes corners easier to hit. With
// a unit of 1, (1, 4) gives left and top, (1, 50) in a tall window gives left only, and (4, 4)
// gives nothing.
unsigned int CJFrameWindow::GetResizeFlags(const CPoint* local)
{
    const int u = GetUnit();
    const int w = GetWidth();
    const int h = GetHeight();
    unsigned int flags = 0;
    if (local->x <= 2 * u)
        flags |= eResizeLeft;
    if (local->y <= 2 * u)
        flags |= eResizeTop;
    if (local->x >= w - 2 * u)
        flags |= eResizeRight;
    if (local->y >= h - 2 * u)
        flags |= eResizeBottom;
    const bool horizontalEdge = flags & (eResizeTop | eResizeBottom);
    const bool verticalEdge = flags & (eResizeLeft | eResizeRight);
    if (local->x <= 6 * u && horizontalEdge)
        flags |= eResizeLeft;
    if (local->y <= 6 * u && verticalEdge)
        flags |= eResizeTop;
    if (local->x >= w - 6 * u && horizontalEdge)
        flags |= eResizeRight;
    if (local->y >= h - 6 * u && verticalEdge)
        flags |= eResizeBottom;
    return flags;
}

namespace {

// The cursor of a set of resize flags: can (false) or while resizing (true).
CJWindow::CMouseCursorType CursorForFlags(unsigned int flags, bool resizing)
{
    // Relies on each "while resizing" cursor following its "can resize" cursor directly in the
    // enumeration. Opposite corners share a diagonal. Combinations not listed, such as left with
    // right in a very narrow window, get the default cursor.
    const unsigned int add = resizing ? 1u : 0u;
    switch (flags) {
    case CJFrameWindow::eResizeLeft:
    case CJFrameWindow::eResizeRight: return CJWindow::CMouseCursorType(CJWindow::eCursorCanMoveX + add);
    case CJFrameWindow::eResizeTop:
    case CJFrameWindow::eResizeBottom: return CJWindow::CMouseCursorType(CJWindow::eCursorCanMoveY + add);
    case CJFrameWindow::eResizeLeft | CJFrameWindow::eResizeTop:
    case CJFrameWindow::eResizeRight | CJFrameWindow::eResizeBottom:
        return CJWindow::CMouseCursorType(CJWindow::eCursorCanResize + add);
    case CJFrameWindow::eResizeRight | CJFrameWindow::eResizeTop:
    case CJFrameWindow::eResizeLeft | CJFrameWindow::eResizeBottom:
        return CJWindow::CMouseCursorType(CJWindow::eCursorCanResizeOther + add);
    default: return CJWindow::eCursorDefault;
    }
}

}  // namespace

CSequence* CJFrameWindow::GetMouseCursor(const CPoint* local)
{
    if (!m_pResizeControl || !local)
        return GetStandardCursor(eCursorDefault);
    const CJWindow::CMouseCursorType type = CursorForFlags(GetResizeFlags(local), false);
    return GetStandardCursor(type == eCursorDefault ? eCursorDefault : type);
}

// The base class has first call on the press. Otherwise a press anywhere inside the frame still
// counts as taken.
bool CJFrameWindow::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    if (CJWindow::MouseDown(button, point))
        return true;
    return m_ScreenRect.PtInRect(point->x, point->y);
}

bool CJFrameWindow::MouseUp(CMouseButtonNumber button, CPoint* point) { return CJWindow::MouseUp(button, point); }

bool CJFrameWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    if (CJWindow::MouseDoubleClick(button, point, handled))
        return true;
    if (!m_ScreenRect.PtInRect(point->x, point->y))
        return false;
    // An unclaimed double click is tried again as a plain press, on a copy because the point is
    // const. The base version is called on purpose: this class's MouseDown returns true for any
    // point inside, so handled would be set even when nothing took the press.
    CPoint press = *point;
    if (CJWindow::MouseDown(button, &press) && handled)
        *handled = true;
    return true;
}

bool CJFrameWindow::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if (!(buttons & 1u))
        return CJWindow::MouseDragged(point, delta, buttons, cursor);
    // While m_DragButtons lacks bit 0 the drag is taken as just starting: it must begin inside the
    // window, and the edges are chosen now. Later steps keep those flags, so the same edges follow
    // the pointer even after it leaves the border zone.
    if (!(m_DragButtons & 1u)) {
        if (!m_ScreenRect.PtInRect(point->x, point->y))
            return false;
        if (m_pResizeControl) {
            CPoint local;
            ScreenToLocal(point, &local);
            m_pResizeControl->m_ResizeFlags = GetResizeFlags(&local);
        }
    }
    if (m_pResizeControl && m_pResizeControl->m_ResizeFlags) {
        const unsigned int flags = m_pResizeControl->m_ResizeFlags;
        if (cursor)
            *cursor = GetStandardCursor(CursorForFlags(flags, true));
        // Only the flagged sides take the movement; the opposite ones stay. The point is handed on
        // because a clamped resize may change it for the caller.
        CRect rect = m_Rect;
        if (flags & eResizeLeft)
            rect.left += delta->x;
        if (flags & eResizeRight)
            rect.right += delta->x;
        if (flags & eResizeTop)
            rect.top += delta->y;
        if (flags & eResizeBottom)
            rect.bottom += delta->y;
        UserResizeWindow(&rect, flags, point);
        return true;
    }
    // Reached when no edge is held. The whole window then follows the pointer, unless it is not
    // draggable.
    if (!m_bDraggable)
        return CJWindow::MouseDragged(point, delta, buttons, cursor);
    SetXYPos(m_Rect.left + delta->x, m_Rect.top + delta->y);
    return true;
}

// Applies the rectangle, then compares the result with what was asked. Example: a window from 100
// to 200 with minimum width 100 has its left edge dragged by 30. The request is 130 to 200, SetPos
// makes it 130 to 230, and widerBy is 30. Moving the window back by 30 restores 100 to 200, and
// the pointer goes back by 30 to stay on the edge.
void CJFrameWindow::UserResizeWindow(CRect* rect, unsigned int flags, CPoint* pointer)
{
    const CRect asked = *rect;
    // SetPos may alter the rectangle it is given, so it works on a copy and the request stays
    // available for the comparison.
    CRect applied = asked;
    SetPos(&applied);
    const int widerBy = m_Rect.GetWidth() - asked.GetWidth();
    const int tallerBy = m_Rect.GetHeight() - asked.GetHeight();
    if (!widerBy && !tallerBy)
        return;
    CPoint moved = pointer ? *pointer : CPoint();
    if ((flags & eResizeLeft) && widerBy) {
        SetXPos(m_Rect.left - widerBy);
        moved.x -= widerBy;
    }
    if ((flags & eResizeTop) && tallerBy) {
        SetYPos(m_Rect.top - tallerBy);
        moved.y -= tallerBy;
    }
    // Right and bottom edges need no window correction, since SetPos already grows that way; only
    // the pointer has to catch up with the edge.
    if ((flags & eResizeRight) && widerBy)
        moved.x += widerBy;
    if ((flags & eResizeBottom) && tallerBy)
        moved.y += tallerBy;
    // A null pointer is allowed: the window has been corrected by now, and only the pointer warp
    // is skipped.
    if (!pointer)
        return;
    // Clamped to 0 before the casts, as a negative coordinate would turn into a huge unsigned one.
    moved.x = std::max(0, int(moved.x));
    moved.y = std::max(0, int(moved.y));
    CMouse::Instance().SetPosition(unsigned(moved.x), unsigned(moved.y));
    // The screen window takes the new place as known, so the warp is not taken for a drag back.
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetLastPointerPosition(moved);
    *pointer = moved;
}

// ---- Tool palette ----

CJToolPalette::CJToolPalette(const CJWindow* parent, COrientation orientation)
    : CJFrameWindow(parent), m_Orientation(orientation)
{
    const int u = GetUnit();
    m_EdgeMargin = int8_t(2 * u);
    m_SpacingX = u;
    m_SpacingY = u;
}

CJToolPalette::~CJToolPalette() = default;

// The handle's side reserves 8 units and the other side none. This replaces the skin's origin that
// a plain frame would use.
int CJToolPalette::GetOrigonTop() const { return m_Orientation == eHandleTop ? 8 * GetUnit() : 0; }
int CJToolPalette::GetOrigonLeft() const { return m_Orientation == eHandleLeft ? 8 * GetUnit() : 0; }

// Unlike the plain frame, no foreground pass follows, so a skin's foreground is not drawn on a
// palette.
void CJToolPalette::Draw(COffsetClippedProxyFrame* frame)
{
    DrawBackground(frame);
    CJWindow::Draw(frame);
}

void CJToolPalette::DrawBackground(COffsetClippedProxyFrame* frame)
{
    CJFrameWindow::DrawBackground(frame);
    CRect bars[2];
    // The handle is two raised bars side by side, running along the top or down the left, each
    // stopping 1 short of the content's ends.
    if (m_Orientation == eHandleTop) {
        bars[0] = CRect(1, 3, m_ContentWidth - 1, 9);
        bars[1] = CRect(1, 10, m_ContentWidth - 1, 16);
    } else {
        bars[0] = CRect(3, 1, 9, m_ContentHeight - 1);
        bars[1] = CRect(10, 1, 16, m_ContentHeight - 1);
    }
    for (const CRect& bar : bars)
        Box3DShade(m_pFont, frame, &bar, m_HighlightColor, m_ShadowColor, eShadeRaised, eEdgeAll, eShadeNormal);
}

// ======================================================================================
// CJActionDialog
// ======================================================================================

bool CJActionDialog::KeyDown(unsigned int character)
{
    // The base class sees the key first, so Enter or Escape triggers the dialog only when nothing
    // there has taken it.
    if (CJFrameWindow::KeyDown(character))
        return true;
    if (character == kCharEnter) {
        RunAction();
        return true;
    }
    if (character == kCharEscape) {
        Close();
        return true;
    }
    return false;
}

bool CJActionDialog::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // Cancel is tested before the action button. Everything else goes on to the frame, which keeps
    // its close button and transparency toggle working in a dialog.
    if (code == eNotifyActivated && sender) {
        if (sender == GetCancelButton()) {
            Close();
            return true;
        }
        if (sender == GetActionButton()) {
            RunAction();
            return true;
        }
    }
    return CJFrameWindow::ParentNotify(sender, code);
}
