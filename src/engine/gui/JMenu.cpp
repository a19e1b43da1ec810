// Menus: items that run commands or open sub-menus, placing sub-menus beside a pull-down or
// below a bar (on the other side when there is no room), closing chains of menus, keys, hot keys
// reaching closed sub-menus, and the drawing of menus, items and separators.
#include "gui/JMenu.h"

#include "blit/BlitNormalWrapPow2.h"
#include "gui/JScreenWindow.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/Command.h"

// ---- Menus ----

CJMenu::CJMenu(const CJWindow* parent) : CJSolidWindow(parent, CJString("Menu"))
{
    m_EdgeMargin = 2;
    m_SpacingX = 0;
    m_SpacingY = 0;
    m_SpaceAroundText = 0;
}

CJMenu::~CJMenu()
{
    // An open sub-menu deleted with the window tree leaves its item without a dangling pointer.
    if (m_pParentItem && m_pParentItem->m_pOpenSubMenu == this)
        m_pParentItem->m_pOpenSubMenu = nullptr;
    if (m_pParentItem && m_pParentItem->m_pSubMenu == this)
        m_pParentItem->m_pSubMenu = nullptr;
    m_pParentItem = nullptr;
}

// Looks only at the first child. The result is null when there is no child, when it is not a menu
// item, or when it is not active.
CJMenuItem* CJMenu::GetActiveItem() const
{
    CJMenuItem* item = dynamic_cast<CJMenuItem*>(m_pFirstChild);
    return item && item->IsActive() ? item : nullptr;
}

void CJMenu::AddSeparator()
{
    // The cast gives null for an empty menu as well, so one test covers both that case and a last
    // child that is not an item.
    CJMenuItem* last = dynamic_cast<CJMenuItem*>(m_pLastChild);
    if (!last || last->IsSeparator())
        return;
    AddItem(new CSeparatorMenuItem);
}

void CJMenu::PlaceSubMenu(CJWindow* host, CJMenu* sub, int x, int y)
{
    // The sub-menu is positioned relative to its host, so the screen point is shifted by the
    // host's origin: with the host's left edge at 100, screen x 250 becomes 150.
    const CRect& origin = host->GetScreenRect();
    host->AddChildAsFirst(sub, eWinPosTopLeftKeepInside, nullptr, x - origin.left, y - origin.top,
                          eWinStylePixels | eWinStyleKeepInside);
}

void CJMenu::OpenSubMenu(CJMenuItem* item, CJMenu* sub)
{
    if (!item || !sub)
        return;
    // The sub-menu becomes a sibling of this menu rather than its child. That is why Close has to
    // reach open sub-menus through the items and not through the child list.
    CJWindow* host = m_pParent ? m_pParent : this;
    const CJWindow* screen = GetScreenWindow();
    if (!screen)
        screen = GetRootParent();
    const CRect& place = item->GetVisibleRect();
    int x = place.right;
    int y = place.top;
    // Too little room on the right moves the sub-menu to the left of this menu. On an 800 wide
    // screen with x 700, a sub-menu of 150 and this menu of 120, left is 700 - 270 = 430, so the
    // sub-menu ends at 580, where this menu begins. A negative result is dropped and x stays as it
    // was.
    if (screen->GetWidth() - x < sub->GetWidth()) {
        const int left = x - (sub->GetWidth() + GetWidth());
        if (left >= 0)
            x = left;
    }
    // Too little room below lines up the bottom edges instead: with height 600, y 550, a sub-menu
    // of 200 and an item of 20, y becomes 550 - 180 = 370 and both end at 570. The top is held at
    // 0 for a sub-menu taller than that allows.
    if (screen->GetHeight() - y < sub->GetHeight()) {
        y -= sub->GetHeight() - item->GetHeight();
        if (y < 0)
            y = 0;
    }
    PlaceSubMenu(host, sub, x, y);
}

bool CJMenu::CloseAll()
{
    if (!m_pParent)
        return false;
    // Read before Close, which clears m_pParentItem and may destroy a top menu; afterwards the way
    // up the chain would be lost.
    CJMenuItem* parentItem = m_pParentItem;
    if (!Close())
        return false;
    if (!parentItem)
        return true;
    // Climbs one level: the item asks its own menu to close, and so on up. A menu bar refuses to
    // close, so a chain hanging from a bar ends there with false even though the menus below it
    // have closed.
    return parentItem->CloseAll();
}

bool CJMenu::Close()
{
    // Without a parent item there is nowhere to store this menu, so it closes like an ordinary
    // window.
    if (!m_pParentItem)
        return CJWindow::Close();
    // Sub-menus of this one that are open go back into their items first.
    for (CJWindow* child = m_pFirstChild; child; child = child->GetNext())
        if (CJMenuItem* item = dynamic_cast<CJMenuItem*>(child))
            if (item->m_pOpenSubMenu)
                item->m_pOpenSubMenu->Close();
    // Ownership returns to the item, which holds one stored sub-menu at a time; a different one
    // stored while this was open is deleted first.
    CJMenuItem* item = m_pParentItem;
    if (item->m_pSubMenu && item->m_pSubMenu != this)
        delete item->m_pSubMenu;
    item->m_pSubMenu = this;
    if (item->m_pOpenSubMenu == this)
        item->m_pOpenSubMenu = nullptr;
    // Takes the menu out of the window tree without deleting it, so the item can show the same
    // object again next time.
    if (m_pParent)
        m_pParent->RemoveChild(this);
    m_pParentItem = nullptr;
    return true;
}

bool CJMenu::KeyDown(unsigned int key)
{
    // Enter is consumed even when no item is active.
    if (key == kCharEnter) {
        if (CJMenuItem* item = GetActiveItem()) {
            CJWindowDispatchScope scope;
            item->Execute();
        }
        return true;
    }
    return CJWindow::KeyDown(key);
}

void CJMenu::ActiveMessage(unsigned int active)
{
    // Refreshes the items' enabled states on both activation and deactivation, before the base
    // class handles the message.
    AutoSetEnabled();
    CJWindow::ActiveMessage(active);
}

void CJMenu::Draw(COffsetClippedProxyFrame* frame)
{
    const CRect whole(0, 0, GetWidth(), GetHeight());
    if (!m_bTransparentBackground) {
        if (CFrame* background = GetCurrentBackground()) {
            CRect source = whole;
            CRect dest = whole;
            frame->Blit(background, &source, &dest, &BlitNormalWrap);
        }
    }
    // The bevel goes over the background, which would otherwise cover it, and under the items
    // drawn by CJWindow::Draw.
    Box3DShade(m_pFont, frame, &whole, m_HighlightColor, m_ShadowColor, eShadeRaised, eEdgeAll, eShadeNormal);
    CJWindow::Draw(frame);
}

// ---- The bar ----

CJMenuBar::CJMenuBar(const CJWindow* parent) : CJMenu(parent) {}
CJMenuBar::~CJMenuBar() = default;

void CJMenuBar::AddItem(CJMenuItem* item)
{
    if (!item)
        return;
    // The first item starts the row and later ones line up to its right.
    AddChild(item, m_pFirstChild ? eWinPosRightOfPrevious : eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing,
             0);
}

bool CJMenuBar::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    CJWindow::MouseDown(button, point);
    // A press on the bar counts as handled whatever the children answered.
    return true;
}

bool CJMenuBar::KeyDown(unsigned int key)
{
    if (key == kCharLeft) {
        ActivatePrevTargetableChild();
        return true;
    }
    if (key == kCharRight) {
        ActivateNextTargetableChild();
        return true;
    }
    return CJMenu::KeyDown(key);
}

void CJMenuBar::OpenSubMenu(CJMenuItem* item, CJMenu* sub)
{
    // Unlike the base version, this hangs the sub-menu below the item and hosts it in the root
    // window, so it is not confined to the bar's own area.
    if (!item || !sub)
        return;
    CJWindow* top = GetRootParent();
    const CRect& place = item->GetVisibleRect();
    int y = place.bottom;
    // Flips above the item when the bottom would overflow: in a root window 600 high, an item from
    // 580 to 600 and a sub-menu of 200 give 800 > 600, so y becomes 380 and the sub-menu ends at
    // the item's top.
    if (y + sub->GetHeight() > top->GetHeight())
        y = place.top - sub->GetHeight();
    PlaceSubMenu(top, sub, place.left, y);
}

// ---- Pull-down menus ----

CJPullDownMenu::CJPullDownMenu(const CJWindow* parent) : CJMenu(parent) { m_bModal = true; }
CJPullDownMenu::~CJPullDownMenu() = default;

void CJPullDownMenu::AddItem(CJMenuItem* item)
{
    if (!item)
        return;
    AddChild(item, m_pFirstChild ? eWinPosBelowPrevious : eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // Repeated after each addition, because a new item wider than the rest must widen the earlier
    // ones too, and a narrower one must grow to match them.
    if (m_pFirstChild)
        m_pFirstChild->StretchAllToWidestWidth(m_pLastChild, eJustifyLeft);
}

bool CJPullDownMenu::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // CloseAll can close this very menu, so the scope has to span the whole handler.
    CJWindowDispatchScope scope;
    if (CJWindow::MouseDown(button, point))
        return true;
    // Reached only when no child took the press. Presses are compared with the visible rectangle;
    // one without a point closes nothing but is still consumed.
    if (point && !m_VisibleRect.PtInRect(point->x, point->y))
        CloseAll();
    return true;
}

bool CJPullDownMenu::KeyDown(unsigned int key)
{
    switch (key) {
    case kCharDown: ActivateNextTargetableChild(); return true;
    case kCharUp: ActivatePrevTargetableChild(); return true;
    case kCharEscape: {
        CJWindowDispatchScope scope;
        // Escape closes this menu alone; the menus above it stay open, unlike with CloseAll.
        Close();
        return true;
    }
    default: return CJMenu::KeyDown(key);
    }
}

// Only the chosen item's own menu is hidden here. It stays in the tree until Execute calls
// CloseAll after the command, and Execute makes it visible again when it is next opened.
void CJPullDownMenu::ExecuteItemPreMessage() { ShowWindow(false, eChangeFocus); }

// ---- Items ----

CJMenuItem::CJMenuItem(const CJWindow* parent, CCommand* command) : CJWindow(parent), m_pCommand(command)
{
    m_bTargetable = true;
    m_bMouseMovesWhenDisabled = true;
}

CJMenuItem::~CJMenuItem()
{
    delete m_pCommand;
    m_pCommand = nullptr;
    // Both links are cut before the delete, because the menu's destructor writes to its parent
    // item when it still has one.
    CJMenu* stored = m_pSubMenu;
    m_pSubMenu = nullptr;
    if (stored) {
        stored->m_pParentItem = nullptr;
        delete stored;
    }
    // An open sub-menu belongs to the window tree, so it is not deleted here; it only forgets this
    // item, which is about to vanish.
    if (m_pOpenSubMenu) {
        m_pOpenSubMenu->m_pParentItem = nullptr;
        m_pOpenSubMenu = nullptr;
    }
}

CJMenu* CJMenuItem::GetMenu() const { return dynamic_cast<CJMenu*>(m_pParent); }

void CJMenuItem::SetSubMenu(CJMenu* sub, bool showArrow)
{
    // Passing the sub-menu that is already stored keeps it alive and just updates the arrow flag.
    if (m_pSubMenu != sub) {
        CJMenu* old = m_pSubMenu;
        m_pSubMenu = nullptr;
        if (old) {
            old->m_pParentItem = nullptr;
            delete old;
        }
    }
    if (sub && sub == m_pOpenSubMenu)
        m_pOpenSubMenu = nullptr;
    m_pSubMenu = sub;
    m_bShowArrow = showArrow;
    // The arrow is drawn at the right end of the item: an item sized to its title grows by the
    // arrow's width, so the arrow never covers the title, and its menu's items follow.
    if (!showArrow || !m_pFont || m_Title.IsEmpty())
        return;
    // Three gaps are counted: left of the title, between title and arrow, and right of the arrow.
    // A title of 60, a gap of 3 and an arrow of 8 need 60 + 9 + 8 = 77.
    const int needed = int(m_pFont->GetWidth(m_Title)) + 3 * m_SpaceAroundText + int(m_pFont->GetWidth(0x25BAu));
    if (GetWidth() >= needed)
        return;
    SetWidth(needed);
    if (m_pParent && m_pParent->GetFirstChild()) {
        m_pParent->GetFirstChild()->StretchAllToWidestWidth(m_pParent->GetLastChild(), eJustifyLeft);
        m_pParent->GrowToFit(this, unsigned(kDefaultSpacing));
    }
}

void CJMenuItem::Execute()
{
    // Whatever the command closes is deleted once this item is done with it.
    CJWindowDispatchScope scope;
    CJMenu* menu = GetMenu();
    // m_pSubMenu is set only while the sub-menu is closed. Opening moves the pointer to
    // m_pOpenSubMenu, and the menu's Close moves it back, so just one of the two fields holds it
    // at a time.
    if (m_pSubMenu) {
        CJMenu* sub = m_pSubMenu;
        m_pSubMenu = nullptr;
        m_pOpenSubMenu = sub;
        sub->m_pParentItem = this;
        // Needed on reopening, since a pull-down hides itself before running a command and is
        // stored in that state.
        sub->ShowWindow(true, eLeaveFocus);
        if (menu)
            menu->OpenSubMenu(this, sub);
        return;
    }
    if (menu)
        menu->ExecuteItemPreMessage();
    // A command that cannot run is skipped, but the chain of menus still closes.
    if (m_pCommand && m_pCommand->GetCanExecute())
        m_pCommand->Execute();
    CloseAll();
}

bool CJMenuItem::CloseAll()
{
    CJMenu* menu = GetMenu();
    return menu ? menu->CloseAll() : false;
}

bool CJMenuItem::MouseMoved(CPoint* point, CPoint*, CSequence**)
{
    // Hovering also activates the item through its parent, so the highlight and the item that
    // Enter runs stay together. Items that are not targetable, such as separators, never get here.
    if (point && m_bTargetable && m_VisibleRect.PtInRect(point->x, point->y)) {
        m_bHighlighted = true;
        if (m_pParent)
            m_pParent->ActivateChild(this);
        return true;
    }
    m_bHighlighted = false;
    return false;
}

bool CJMenuItem::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    if (CJWindow::MouseDown(button, point))
        return true;
    if (button > eRightButton)
        return false;
    // An item with a closed sub-menu opens it on the press; an item with a command waits for the
    // release in MouseUp.
    if (m_pSubMenu && m_bActive && m_bTargetable && m_bEnabled && point && m_VisibleRect.PtInRect(point->x, point->y))
        Execute();
    return true;
}

bool CJMenuItem::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    if (CJWindow::MouseUp(button, point))
        return true;
    // Nothing here asks where the press began, so releasing over an item after dragging from
    // elsewhere runs it too.
    if (button > eRightButton || !(m_bActive && m_bTargetable && m_bEnabled) || !point)
        return false;
    if (!m_VisibleRect.PtInRect(point->x, point->y))
        return false;
    Execute();
    return true;
}

bool CJMenuItem::ShortcutKeyDown(unsigned int key)
{
    if (CJWindow::ShortcutKeyDown(key))
        return true;
    if (!m_pSubMenu)
        return false;
    // A closed sub-menu is outside the window tree and gets no activation message, so its items'
    // enabled states are refreshed before the key is tried. Nested closed sub-menus are reached
    // the same way, through their own items.
    m_pSubMenu->AutoSetEnabled();
    return m_pSubMenu->ShortcutKeyDown(key);
}

bool CJMenuItem::ActivatedByShortcutMessage()
{
    Execute();
    return true;
}

void CJMenuItem::AutoSetEnabled()
{
    // Commands without a can-execute function leave m_bEnabled as it was set.
    if (m_pCommand && m_pCommand->GetHasCanExecuteFunction())
        m_bEnabled = m_pCommand->GetCanExecute();
    CJWindow::AutoSetEnabled();
}

void CJMenuItem::Draw(COffsetClippedProxyFrame* frame)
{
    CJWindow::Draw(frame);
    // Right-justified one gap in from the edge, in the room SetSubMenu reserved.
    if (m_bShowArrow && m_pFont)
        m_pFont->Print(frame, GetWidth() - m_SpaceAroundText, m_SpaceAroundText, CJString(0x25BA, 1), eJustifyRight);
}

// ---- Text items and separators ----

CJTextMenuItem::CJTextMenuItem(const CJWindow* parent, const char* title, CCommand* command, unsigned int hotKey)
    : CJMenuItem(parent, command)
{
    // During construction this call resolves to this class's own SetTitle, so the item gets its
    // size here. A hotKey of zero adds none.
    SetTitle(CJString(title));
    if (hotKey)
        SetHotKeyAddCharacterToTitleIfNotInTitleAlready(hotKey);
}

CJTextMenuItem::~CJTextMenuItem() = default;

void CJTextMenuItem::SetTitle(const CJString& title)
{
    CJWindow::SetTitle(title);
    const int space = m_SpaceAroundText;
    const int width = m_pFont ? int(m_pFont->GetWidth(m_Title)) : 0;
    const int height = m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) : 0;
    // A title 50 wide and 12 high with a gap of 3 gives 56 by 18. Without a font only the gaps
    // remain. Any width gained from stretching in a menu is replaced.
    SetSize(width + 2 * space, height + 2 * space);
}

void CJTextMenuItem::Draw(COffsetClippedProxyFrame* frame)
{
    if (m_bActive && m_bHighlighted) {
        const CRect whole(0, 0, GetWidth(), GetHeight());
        // In 8-bit mode pixels are palette indices, so darkening goes through a table; other
        // depths, or a missing table, use a colour fill. Either way it comes before the title,
        // which must stay on top.
        if (CFrame::GetDefaultGraphicBitDepth() == 8 && DarkenTable)
            frame->TransBox(&whole, DarkenTable);
        else
            frame->FillBox(&whole, DarkenColor);
    }
    DrawTitle(frame, m_SpaceAroundText, m_SpaceAroundText, eJustifyLeft);
    CJMenuItem::Draw(frame);
}

CSeparatorMenuItem::CSeparatorMenuItem() : CJMenuItem(nullptr, nullptr)
{
    m_bTargetable = false;
    m_bEnabled = false;
    // One pixel wide is enough: a pull-down's AddItem stretches it to the widest item.
    SetSize(1, 4);
}

CSeparatorMenuItem::~CSeparatorMenuItem() = default;

void CSeparatorMenuItem::Draw(COffsetClippedProxyFrame* frame)
{
    const CRect whole(0, 0, GetWidth(), GetHeight());
    Box3DShade(m_pFont, frame, &whole, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll, eShadeNormal);
}
