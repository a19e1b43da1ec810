// The combo box, its pop-up list and the pop-up menu: opening below or above the box, the
// choice followed live while the pop-up is open, Enter, F4, Esc, presses outside and loss of
// focus closing it, folders that open inside it.
#include "gui/JComboBox.h"

#include <algorithm>

#include "blit/BlitNormalWrapPow2.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/VirtualArray.h"

namespace {

constexpr unsigned int kNoWidthLimit = 999999;
// Longer lists keep this height.
constexpr uint32_t kMaxPopUpLines = 20;
constexpr unsigned int kCharF4 = 20;

}  // namespace

// ---- The pop-up ----

CJPopUpListBox::CJPopUpListBox(const CJWindow* parent, CJComboBox* combo, CVirtualTree* source,
                               const CListFilter* filter)
    : CJListBox(parent, source, filter, kNoWidthLimit, eSort), m_pComboBox(combo)
{
    m_bModal = true;
    m_bTransparentBackground = false;
    uint32_t lines = GetNumLines();
    // Folders can add lines once opened, so such a list is given spare height in advance. The
    // extra 30 always exceeds the cap below: 15 lines become 45 and are cut to 20.
    if (GetHasFolders()) {
        CVirtualArray* array = source ? source->GetVirtualArray() : nullptr;
        if (!array || array->GetNumItems() > 14)
            lines += 30;
    }
    SetHeightInItems(std::min(lines, kMaxPopUpLines));
    // Without a combo box the list is sized but neither placed nor activated.
    if (!combo)
        return;
    CJWindow* top = combo->GetRootParent();
    // The pop-up becomes a child of the root window, not of the combo box, so its position must be
    // given relative to the root.
    top->AddChild(this, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    const CRect& box = combo->GetScreenRect();
    const CRect& screen = top->GetScreenRect();
    // Subtracting the root's screen origin turns screen into root coordinates: a box bottom at 320
    // under a root starting at 100 gives y = 220.
    SetXYPos(box.left - screen.left, box.bottom - screen.top);
    // Too low for the root window, so it is moved above the box: with the box top at 560 and a
    // pop-up 200 high, y becomes 360.
    if (m_ScreenRect.bottom > screen.bottom) {
        int y = box.top - screen.top - GetHeight();
        // No room above either: the pop-up is set against the bottom edge of the root, where it
        // may cover the box.
        if (y < 0)
            y = screen.GetHeight() - GetHeight();
        SetYPos(y);
    }
    top->ActivateChild(this);
}

// The combo box's weak pointer to it is nulled by the window's own destructor.
CJPopUpListBox::~CJPopUpListBox() = default;

// Null once the combo box has let go of the pop-up or has been destroyed, so callers test the
// result.
CJComboBox* CJPopUpListBox::GetComboBox() const { return static_cast<CJComboBox*>(m_pComboBox.Get()); }

// Works from a local pointer because ClosePopUp clears m_pComboBox. Nothing of the pop-up itself
// is used after that call.
void CJPopUpListBox::CloseAndReturn(bool keepSelection, bool confirmed)
{
    CJComboBox* combo = GetComboBox();
    if (!combo)
        return;
    combo->ClosePopUp(keepSelection);
    if (CJWindow* parent = combo->GetParent())
        parent->ActivateChild(combo);
    // Sent last, so the combo box's parent hears of the choice when the pop-up is closed and the
    // focus is back.
    if (confirmed)
        combo->NotifyParent(eNotifyActivated);
}

void CJPopUpListBox::Draw(COffsetClippedProxyFrame* frame)
{
    if (!m_bTransparentBackground) {
        if (CFrame* background = GetCurrentBackground()) {
            CRect dest(0, 0, GetWidth(), GetHeight());
            // The source rectangle starts at the scroll offset, so the background moves together
            // with the lines.
            CRect source(0, int(m_ScrollOffset), GetWidth(), int(m_ScrollOffset) + GetHeight());
            frame->Blit(background, &source, &dest, &BlitNormalWrap);
        }
    }
    DrawList(frame, eShadeRaised);
}

bool CJPopUpListBox::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // While this scope lives, ClosePopUp sees that input is being dispatched and takes its Destroy
    // branch. It is declared first so that it outlasts everything below.
    CJWindowDispatchScope scope;
    if (point && m_VisibleRect.PtInRect(point->x, point->y))
        return CJListBox::MouseDown(button, point);
    // A press outside, or one without a point, cancels: the choice from before opening comes back.
    // It still counts as handled.
    CloseAndReturn(false, false);
    return true;
}

bool CJPopUpListBox::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    CJWindowDispatchScope scope;
    // Read before the base class handles the release, which may clear the drag state. Bit 0 stands
    // for the left button.
    const bool wasDragging = (m_DragButtons & 1u) != 0;
    const bool handled = CJListBox::MouseUp(button, point);
    // Only a left drag released over the list with a valid line selected goes further, so letting
    // go outside chooses nothing.
    if (button != eLeftButton || !wasDragging || !point || !m_VisibleRect.PtInRect(point->x, point->y) ||
        m_CurSel >= GetNumLines())
        return handled;
    const CJListLineItem& line = GetLine(m_CurSel);
    // A line without children is a final choice and closes the pop-up. A folder only opens or
    // closes, and the pop-up stays.
    if (!line.m_bHasChildren) {
        CloseAndReturn(true, true);
    } else if (line.m_bExpanded) {
        Collapse(m_CurSel);
    } else {
        Expand(m_CurSel);
    }
    return true;
}

bool CJPopUpListBox::KeyDown(unsigned int key)
{
    CJWindowDispatchScope scope;
    // Without a valid selection Enter and F4 confirm nothing and go on to the list's own key
    // handling.
    if ((key == kCharEnter || key == kCharF4) && m_CurSel < GetNumLines()) {
        CloseAndReturn(true, true);
        return true;
    }
    if (key == kCharEscape) {
        CloseAndReturn(false, false);
        return true;
    }
    return CJListBox::KeyDown(key);
}

void CJPopUpListBox::ActiveMessage(unsigned int active)
{
    CJListBox::ActiveMessage(active);
    // Losing activation closes the pop-up with the current choice kept. It calls ClosePopUp
    // directly instead of CloseAndReturn, so the focus is not pulled back from the window that
    // just took it.
    if (!active && !m_bKeepOpen)
        if (CJComboBox* combo = GetComboBox())
            combo->ClosePopUp(true);
}

// This is how the choice is followed live: the code reaches CJComboBox::ParentNotify, which copies
// the selection into its own list. After DetachFromComboBox nothing is sent.
void CJPopUpListBox::NotifyParent(CNotifyMessage code)
{
    if (CJComboBox* combo = GetComboBox())
        combo->ParentNotify(this, code);
}

void CJPopUpListBox::Expand(uint32_t line)
{
    // The old value is saved and put back, not simply cleared, so an Expand inside another one
    // does not end the outer protection. While the flag is set, ActiveMessage leaves the pop-up
    // open.
    const bool keepOpen = m_bKeepOpen;
    m_bKeepOpen = true;
    CJListBox::Expand(line);
    CalculateMaxItemWidth();
    FixWidth();
    // Opened folders may widen the list past its parent. A list 300 wide at x = 600 in a parent
    // 800 wide moves to x = 500, and never left of 0.
    if (m_pParent && m_Rect.right > m_pParent->GetWidth())
        SetXPos(std::max(m_pParent->GetWidth() - GetWidth(), 0));
    m_bKeepOpen = keepOpen;
}

// ---- The combo box ----

CJComboBox::CJComboBox(const CJWindow* parent, CVirtualArray* source, unsigned int width, const CListFilter* filter)
    : CJWindow(parent)
{
    // During construction this call resolves to the CJComboBox version; an override in a subclass
    // is not reached from here.
    InitializeComboBox(CreateDownButton(this), source, nullptr, width, filter);
}

CJComboBox::CJComboBox(const CJWindow* parent, CVirtualTree* source, unsigned int width, const CListFilter* filter)
    : CJWindow(parent)
{
    InitializeComboBox(CreateDownButton(this), nullptr, source, width, filter);
}

CJComboBox::~CJComboBox()
{
    // Cleared first so that ClosePopUp destroys the pop-up at once instead of marking it for a
    // later close. Keeping the selection avoids a last change notice from a combo box that is
    // going away.
    m_bBuilt = false;
    ClosePopUp(true);
}

// The button gets no command of its own; CJComboBox::MouseUp asks it whether it was pressed.
CJButton* CJComboBox::CreateDownButton(const CJWindow* parent)
{
    CJButton* button = new CJButton(parent, CJString(0x25BC, 1), nullptr);
    button->SetTargetable(false);
    button->SetFramed(false);
    return button;
}

void CJComboBox::InitializeComboBox(CJButton* button, CVirtualArray* array, CVirtualTree* tree, unsigned int width,
                                    const CListFilter* filter)
{
    m_bTargetable = true;
    m_bFramed = true;
    m_EdgeMargin = 0;
    const int unit = GetUnit();
    // The product is taken in 64 bits and capped at 16777216 before narrowing, so a huge width
    // cannot overflow.
    m_TotalWidth = int32_t(std::min<int64_t>(int64_t(unit) * width, 1 << 24));
    m_pDownButton = button;
    const int buttonWidth = button ? button->GetWidth() : 0;
    // The list gets the units left beside the button: a unit of 4 and a width of 100 make 400
    // pixels, and a button 20 wide leaves 380 / 4 = 95 units. A button wider than the total leaves
    // 0.
    const unsigned int listUnits = unit > 0 ? unsigned(std::max(m_TotalWidth - buttonWidth, 0) / unit) : 0u;
    // The array is used when there is one; otherwise the list is built over the tree.
    m_pListBox = array ? new CJListBox(this, array, filter, listUnits, CJListBox::eSort)
                       : new CJListBox(this, tree, filter, listUnits, CJListBox::eSort);
    m_pListBox->SetTargetable(false);
    m_pListBox->SetFramed(false);
    m_pListBox->SetComboDisplay(true);
    m_pListBox->SetSelectionOnly(true);
    // The list has to be added before the button, which is placed to its right with a one-pixel
    // overlap so that the two edges meet.
    AddChild(m_pListBox, eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    if (button)
        AddChild(button, eWinPosRightOf, m_pListBox, -1, 0, eWinStylePixels);
    FixWidth();
    CJWindow::ActivateChild(m_pListBox);
    // Must be set before the SetPos call below: that call, with the unchanged rectangle, is there
    // to run the layout, which SetPos skips until this flag is set.
    m_bBuilt = true;
    CRect rect = m_Rect;
    SetPos(&rect);
}

void CJComboBox::FixWidth()
{
    if (!m_pListBox)
        return;
    m_pListBox->FixWidth();
    if (m_pDownButton)
        m_pDownButton->Position(eWinPosRightOf, m_pListBox, -1, 0, eWinStylePixels);
}

void CJComboBox::SetPos(CRect* rect)
{
    CJWindow::SetPos(rect);
    // SetPos can run during construction, before the parts exist or are placed.
    if (!m_bBuilt || !m_pListBox || !m_pDownButton)
        return;
    const int width = GetWidth();
    const int buttonWidth = m_pDownButton->GetWidth();
    if (m_pDownButton->GetPos().left != width - buttonWidth)
        m_pDownButton->SetXPos(width - buttonWidth);
    // The extra pixel keeps the overlap with the button: for a width of 200 and a button of 20,
    // the button sits at 180 and the list is 181 wide.
    const int listWidth = width - buttonWidth + 1;
    if (listWidth > 4 && listWidth != m_pListBox->GetWidth()) {
        const CRect& list = m_pListBox->GetPos();
        CRect place(list.left, list.top, list.left + listWidth,
                    list.top + m_pListBox->GetItemHeight() + 2 * GetUnit() + 2);
        m_pListBox->SetPos(&place);
    }
    const CRect& button = m_pDownButton->GetPos();
    // The button is stretched to the full height only when it differs, after the horizontal layout
    // is done.
    if (button.top != 0 || button.GetHeight() != GetHeight()) {
        CRect place(button.left, 0, button.right, GetHeight());
        m_pDownButton->SetPos(&place);
    }
}

CJPopUpListBox* CJComboBox::GetPopUp() const { return static_cast<CJPopUpListBox*>(m_pPopUp.Get()); }

unsigned long CJComboBox::GetCurSel() const { return m_pListBox ? m_pListBox->GetCurSel() : CJListBox::kNone; }

CJString CJComboBox::GetCurSelString() const { return m_pListBox ? m_pListBox->GetCurSelString() : CJString(); }

void CJComboBox::SetCurSel(unsigned long node, CNotifyParentOption option)
{
    if (m_pListBox)
        m_pListBox->SetCurSel(node, option);
}

void CJComboBox::SetDataSource(CVirtualArray* source, const CListFilter* filter)
{
    if (m_pListBox)
        m_pListBox->SetDataSource(source, filter);
    // An open pop-up shows the same data, so it has to change along with the display list.
    if (CJPopUpListBox* popUp = GetPopUp())
        popUp->SetDataSource(source, filter);
}

void CJComboBox::Refresh()
{
    if (m_pListBox)
        m_pListBox->Refresh();
}

CVirtualTree* CJComboBox::GetDataSource() const { return m_pListBox ? m_pListBox->GetDataSource() : nullptr; }

void CJComboBox::SetSortOption(CJListBox::CSortOption sort)
{
    if (m_pListBox)
        m_pListBox->SetSortOption(sort);
    if (CJPopUpListBox* popUp = GetPopUp())
        popUp->SetSortOption(sort);
}

void CJComboBox::PopUp()
{
    if (GetPopUp() || !m_pListBox)
        return;
    // Kept so that a cancelled pop-up can put back this choice.
    m_SelBeforePopUp = m_pListBox->GetCurSel();
    CJPopUpListBox* popUp = new CJPopUpListBox(this, this, m_pListBox->GetDataSource(), nullptr);
    m_pPopUp = popUp;
    popUp->SetSortOption(m_pListBox->GetSortOption());
    // The constructor was given no filter, so the source is set again here with the list's own
    // filter. A list bound to an array passes on the array itself, not the tree built over it.
    if (CVirtualArray* array = m_pListBox->GetBoundArray())
        popUp->SetDataSource(array, m_pListBox->GetFilter());
    else
        popUp->SetDataSource(m_pListBox->GetDataSource(), m_pListBox->GetFilter(), false);
    // Opening is not a choice, so the initial selection is set without notifying.
    popUp->SetCurSel(m_SelBeforePopUp, eDoNotNotifyParent);
    popUp->CenterSelection();
}

void CJComboBox::ClosePopUp(bool keepSelection)
{
    CJPopUpListBox* popUp = GetPopUp();
    if (!popUp)
        return;
    // Both links are cut before the pop-up is hidden. Hiding it can bring a loss of activation,
    // and the second ClosePopUp that would cause then finds nothing to close.
    m_pPopUp = nullptr;
    popUp->DetachFromComboBox();
    // Out of the way at once; deleted when the input that closed it is done, or at the next
    // update when no input is being handled (a loss of focus may come from inside the window
    // tree's own activation), so no caller on the stack runs on a deleted pop-up. A combo box
    // that is going takes it along at once.
    popUp->SetModalFlag(false);
    popUp->ShowWindow(false, eLeaveFocus);
    if (CJWindowDispatchScope::IsDispatching() || !m_bBuilt)
        popUp->Destroy();
    else
        popUp->MarkForClose();
    // The parent is notified here because it was already told of the choices made while browsing
    // and must learn that the old one is back.
    if (!keepSelection && m_pListBox)
        m_pListBox->SetCurSel(m_SelBeforePopUp, eNotifyParent);
}

// ---- Input ----

bool CJComboBox::KeyDown(unsigned int key)
{
    if (GetPopUp()) {
        if (key == kCharEnter) {
            ClosePopUp(true);
            CJWindow::ActivateChild(m_pListBox);
            return true;
        }
        return CJWindow::KeyDown(key);
    }
    if (key == kCharF4) {
        PopUp();
        return true;
    }
    // The key that opens the pop-up is also passed to it, so the first press already moves the
    // selection. The pop-up is tested because PopUp does nothing without a list.
    if (key == kCharUp || key == kCharDown) {
        PopUp();
        if (CJPopUpListBox* popUp = GetPopUp())
            popUp->KeyDown(key);
        return true;
    }
    return CJWindow::KeyDown(key);
}

bool CJComboBox::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // Only the pop-up menu variant opens on a press over its display; an ordinary combo box opens
    // from the button, in MouseUp.
    if (m_bIsPopUpMenu && button == eLeftButton && point && m_pListBox &&
        m_pListBox->GetVisibleRect().PtInRect(point->x, point->y)) {
        PopUp();
        return true;
    }
    return CJWindow::MouseDown(button, point);
}

bool CJComboBox::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    CJWindowDispatchScope scope;
    const bool handled = CJWindow::MouseUp(button, point);
    // Asked after the base class has handled the release, so the button's state is up to date.
    if (m_pDownButton && m_pDownButton->WasPressed())
        PopUp();
    return handled;
}

bool CJComboBox::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (!sender)
        return false;
    // What the inner list reports is passed on as coming from the combo box itself.
    if (sender == m_pListBox) {
        NotifyParent(code);
        return true;
    }
    if (sender == GetPopUp()) {
        // Copying the pop-up's selection with notification makes the list report back to this
        // method, and the branch above then tells the combo box's parent.
        if (code == eNotifyValueChanged && m_pListBox)
            m_pListBox->SetCurSel(GetPopUp()->GetCurSel(), eNotifyParent);
        return true;
    }
    return false;
}

void CJComboBox::ActivateChild(CJWindow*) { CJWindow::ActivateChild(m_pListBox); }

// The title lives in the inner list; the window's own title serves only while there is no list.
// The two getters below follow the same rule.
void CJComboBox::SetTitle(const CJString& title)
{
    if (m_pListBox)
        m_pListBox->SetTitle(title);
    else
        CJWindow::SetTitle(title);
}

const char* CJComboBox::GetTitleASCII() { return m_pListBox ? m_pListBox->GetTitleASCII() : CJWindow::GetTitleASCII(); }

const CJString& CJComboBox::GetTitleJ() { return m_pListBox ? m_pListBox->GetTitleJ() : CJWindow::GetTitleJ(); }

// ---- The pop-up menu ----

CJPopUpMenu::CJPopUpMenu(const CJWindow* parent, CVirtualArray* source, unsigned int width, const CListFilter* filter)
    : CJComboBox(parent, source, width, filter)
{
    // Set after the base constructor has built the parts, so the construction itself does not see
    // this flag.
    m_bIsPopUpMenu = true;
    if (m_pListBox)
        m_pListBox->SetComboDisplay(false);
}

CJPopUpMenu::CJPopUpMenu(const CJWindow* parent, CVirtualTree* source, unsigned int width, const CListFilter* filter)
    : CJComboBox(parent, source, width, filter)
{
    m_bIsPopUpMenu = true;
    if (m_pListBox)
        m_pListBox->SetComboDisplay(false);
}

CJPopUpMenu::~CJPopUpMenu() = default;
