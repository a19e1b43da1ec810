// Window geometry: the rectangle and the rectangles derived from it, the 28 placement kinds,
// growing a parent to fit, rows of dialog buttons, the virtual (scrollable) size, the scroll
// offset and the automatic scroll bars.
#include <algorithm>

#include "app/Mouse.h"
#include "gui/JScreenWindow.h"
#include "gui/JScrollBar.h"
#include "gui/JWindow.h"

namespace {

// Keeps a window's rectangle relative to its parent and derives from it the screen, visible and
// clip rectangles of the window and its subtree. The setters for place, size, virtual size and
// scroll offset end in SetPos, which recomputes this window, refreshes its automatic bars and then
// walks down through the children. Position turns a kind number into a place, and GrowToFit
// carries the needed size up through the parents. Scroll state lives in m_pScrollData, allocated
// on first use and freed once it is all zero; a window without it reports the shared zero offset
// below.
const CPoint s_NoScroll(0, 0);

bool SameRect(const CRect& a, const CRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
constexpr int kAutoBarThickness = 15;

// Kinds whose relative window is the previous sibling.
bool UsesPreviousSibling(unsigned int kind)
{
    // Each kind here shares its case in Position with the kind one lower in UsesGivenWindow (7 and
    // 8, 26 and 27), so a new pair needs an entry in both switches.
    switch (kind) {
    case 8:
    case 10:
    case 12:
    case 14:
    case 16:
    case 18:
    case 21:
    case 25:
    case 27: return true;
    default: return false;
    }
}

// Kinds whose relative window is the given one.
bool UsesGivenWindow(unsigned int kind)
{
    switch (kind) {
    case 7:
    case 9:
    case 11:
    case 13:
    case 15:
    case 17:
    case 20:
    case 24:
    case 26: return true;
    default: return false;
    }
}

}  // namespace

// ---- The rectangle ----

void CJWindow::SetPos(CRect* rect)
{
    // m_Rect is relative to the parent. A virtual size of 0 on an axis means none is set, and the
    // content is then as large as the rectangle.
    m_Rect = *rect;
    const int virtualWidth = m_pScrollData ? m_pScrollData->m_VirtualWidth : 0;
    const int virtualHeight = m_pScrollData ? m_pScrollData->m_VirtualHeight : 0;
    m_ContentWidth = virtualWidth ? virtualWidth : m_Rect.GetWidth();
    m_ContentHeight = virtualHeight ? virtualHeight : m_Rect.GetHeight();
    m_ScreenRect = m_Rect;
    if (m_pParent) {
        // The parent's rectangles must be current, since this one is built on them. With the
        // parent at screen x 100 and scrolled by 30, a child at x 50 lands at screen x 120.
        const CPoint& scroll = m_pParent->GetScrollOffset();
        m_ScreenRect.Offset(m_pParent->m_ScreenRect.left - scroll.x, m_pParent->m_ScreenRect.top - scroll.y);
        if (!m_VisibleRect.IntersectRect(&m_ScreenRect, &m_pParent->m_VisibleRect))
            m_VisibleRect.SetEmpty();
    } else {
        m_VisibleRect = m_ScreenRect;
    }
    const CPoint& scroll = GetScrollOffset();
    // The clip rectangle is the visible part in the window's own content coordinates, so the
    // scroll offset is added and the screen origin taken off.
    m_ClipRect = m_VisibleRect;
    m_ClipRect.Offset(scroll.x - m_ScreenRect.left, scroll.y - m_ScreenRect.top);
    // The bars are settled before the child loop because removing one sets that axis of the scroll
    // offset to zero, and the children's screen rectangles are computed from that offset.
    if (m_pScrollData && m_pScrollData->m_AutoScrollBars)
        UpdateAutoScrollBars();
    // Applying each child's unchanged rectangle again recomputes its derived rectangles, and so on
    // down the subtree.
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNext) {
        CRect own = child->m_Rect;
        child->SetPos(&own);
    }
}

void CJWindow::SetSize(int width, int height)
{
    CRect rect(m_Rect.left, m_Rect.top, m_Rect.left + width, m_Rect.top + height);
    SetPos(&rect);
}

void CJWindow::SetXYPos(int x, int y)
{
    CRect rect(x, y, x + m_Rect.GetWidth(), y + m_Rect.GetHeight());
    SetPos(&rect);
}

void CJWindow::SetXPos(int x) { SetXYPos(x, m_Rect.top); }
void CJWindow::SetYPos(int y) { SetXYPos(m_Rect.left, y); }
void CJWindow::SetWidth(int width) { SetSize(width, m_Rect.GetHeight()); }
void CJWindow::SetHeight(int height) { SetSize(m_Rect.GetWidth(), height); }

void CJWindow::SetPosAndSize(int x, int y, int width, int height)
{
    CRect rect(x, y, x + width, y + height);
    SetPos(&rect);
}

void CJWindow::CenterHorizontally()
{
    if (m_pParent)
        SetXPos((m_pParent->GetWidth() - GetWidth()) / 2);
}

void CJWindow::CenterVertically()
{
    if (m_pParent)
        SetYPos((m_pParent->GetHeight() - GetHeight()) / 2);
}

void CJWindow::PinWidth(unsigned int width)
{
    // Only an upper limit: a window that is already narrower keeps its width.
    if (GetWidth() > int(width))
        SetWidth(int(width));
}

void CJWindow::PinWidth(const char* text)
{
    if (m_pFont && text)
        PinWidth(m_pFont->GetWidth(text));
}

int CJWindow::GetClientWidth() const
{
    // The vertical bar takes width and the horizontal one height. A window 200 wide with its
    // origin at 4 and a vertical bar has a client width of 200 - 4 - 15 = 181.
    const bool bar = m_pScrollData && m_pScrollData->m_pVerticalBar;
    return m_Rect.GetWidth() - GetOrigonLeft() - (bar ? kAutoBarThickness : 0);
}

int CJWindow::GetClientHeight() const
{
    const bool bar = m_pScrollData && m_pScrollData->m_pHorizontalBar;
    return m_Rect.GetHeight() - GetOrigonTop() - (bar ? kAutoBarThickness : 0);
}

// ---- Placement ----

void CJWindow::Position(CWinPosType kindArgument, CJWindow* relativeTo, int dx, int dy, unsigned int style)
{
    unsigned int kind = kindArgument;
    CJWindow* parent = m_pParent;
    if (kind == eWinPosKeep || !parent)
        return;
    // The window's standing style and the style of this call are combined, so a call can add a
    // flag but not clear one.
    const unsigned int flags = m_PositionStyle | style;
    CJWindow* relative = relativeTo;
    if (UsesPreviousSibling(kind))
        relative = m_pPrev;
    // A kind that places by a window it does not have places at the top left, as kind 8 does
    // without a previous sibling.
    if ((UsesPreviousSibling(kind) || UsesGivenWindow(kind)) && !relative)
        kind = eWinPosTopLeft;

    const bool edgeKind = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 23;
    const int unit = GetUnit();
    // Default spacing comes from the parent and is used as it stands; a spacing given by the
    // caller is multiplied by the unit unless eWinStylePixels is set. Kinds 9 and 10 line up right
    // edges, so their default dx is 0.
    if (dx == kDefaultSpacing) {
        if (kind == 9 || kind == 10 || kind == 19 || kind == 22)
            dx = 0;
        else
            dx = edgeKind ? parent->m_EdgeMargin : parent->m_SpacingX;
    } else if (!(flags & eWinStylePixels)) {
        dx *= unit;
    }
    if (dy == kDefaultSpacing)
        dy = edgeKind ? parent->m_EdgeMargin : parent->m_SpacingY;
    else if (!(flags & eWinStylePixels))
        dy *= unit;

    const int w = GetWidth();
    const int h = GetHeight();
    const int pw = parent->GetWidth();
    const int ph = parent->GetHeight();
    // Kinds 6, 11 and 12 centre in the visible part of the parent, the others measure against its
    // full size.
    const int pvw = parent->m_VisibleRect.GetWidth();
    const int pvh = parent->m_VisibleRect.GetHeight();
    CRect r = relative ? relative->m_Rect : CRect();
    int x = 0;
    int y = 0;
    switch (kind) {
    case 1:
    case 5:
        x = parent->GetOrigonLeft() + dx;
        y = parent->GetOrigonTop() + dy;
        // With a parent 200 wide and a window 150 wide, x = 80 is pulled back to 50. A window at
        // least as large as the parent on an axis goes to 0 there.
        if (kind == 5 && (flags & eWinStyleKeepInside)) {
            x = (w < pw && x >= 0) ? std::min(x, pw - w) : 0;
            y = (h < ph && y >= 0) ? std::min(y, ph - h) : 0;
        }
        break;
    case 2:
        x = pw - dx - w;
        y = parent->GetOrigonTop() + dy;
        break;
    case 3:
        x = pw - dx - w;
        // Kind 3 measures dy from the parent's top edge, where kind 2 starts from its origin.
        y = dy;
        break;
    case 4:
        x = pw - dx - w;
        y = ph - dy - h;
        break;
    case 6:
        x = (pvw - w) / 2;
        y = (pvh - h) / 2;
        // A window taller than the visible height is aligned to the bottom: with pvh = 100 and h =
        // 140, y goes from -20 to -40.
        if (y + h > pvh)
            y = pvh - h;
        break;
    case 7:
    case 8:
        x = r.left;
        y = r.bottom + dy;
        break;
    case 9:
    case 10:
        x = r.right - w + dx;
        y = r.bottom + dy;
        break;
    case 11:
    case 12:
        x = (pvw - w) / 2;
        y = r.bottom + dy;
        break;
    case 13:
    case 14:
        x = r.right + dx;
        y = r.top;
        break;
    case 15:
    case 16:
        x = r.right + dx;
        // Lines up the vertical centres: a window 30 high beside one 20 high at top 50 gets y =
        // 45.
        y = r.top - (h - r.GetHeight()) / 2;
        break;
    case 17:
    case 18:
        x = r.right + dx;
        y = r.bottom - h;
        break;
    case 19:
        // The height is set first because SetXYPos below keeps the current size. The window starts
        // at the parent's right edge, so it is the growing step at the end that makes room for it.
        SetHeight(ph);
        x = pw;
        y = 0;
        break;
    case 20:
    case 21:
        x = r.left - w - dx;
        y = r.top;
        break;
    case 22: {
        int mx = 0;
        int my = 0;
        CMouse::Instance().Read(&mx, &my);
        if (CScreenWindow* screen = GetScreenWindow()) {
            // Opens to the left of the pointer, or above it, when there is too little room on the
            // usual side. On a screen 800 wide with the pointer at 750, a window 100 wide starts
            // from 650.
            if (screen->GetWidth() - mx < w && mx - w >= 0)
                mx -= w;
            if (screen->GetHeight() - my < h && my - h >= 0)
                my -= h;
        }
        x = mx + dx;
        y = my + dy;
        const int wantX = x;
        const int wantY = y;
        // The far edges are limited before the near ones, so a window larger than its parent ends
        // at 0 with its top left corner in view.
        if (x + w > pw)
            x = pw - w;
        if (y + h > ph)
            y = ph - h;
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
        SetXYPos(x, y);
        // If the limits moved the window, the pointer moves by the same amount and keeps its place
        // relative to it. The result is held at 0 or above because it is passed as unsigned.
        if (x != wantX || y != wantY) {
            int px = 0;
            int py = 0;
            CMouse::Instance().Read(&px, &py);
            CMouse::Instance().SetPosition(unsigned(std::max(0, px + x - wantX)),
                                           unsigned(std::max(0, py + y - wantY)));
        }
        if (!(flags & eWinStyleNoGrowParent))
            parent->GrowToFit(this, (flags & eWinStyleGrowNoMargin) ? 0u : unsigned(kDefaultSpacing));
        return;
    }
    case 23:
        x = dx;
        y = ph - dy - h;
        break;
    case 24:
    case 25:
        x = r.left + (r.GetWidth() - w) / 2;
        y = r.top - h - dy;
        break;
    case 26:
    case 27:
        x = r.left + (r.GetWidth() - w) / 2;
        y = r.top + (r.GetHeight() - h) / 2;
        break;
    default: return;  // not a placement kind
    }
    SetXYPos(x, y);
    if (!(flags & eWinStyleNoGrowParent))
        parent->GrowToFit(this, (flags & eWinStyleGrowNoMargin) ? 0u : unsigned(kDefaultSpacing));
}

void CJWindow::GrowToFit(CJWindow* child, unsigned int spacing)
{
    if (!child)
        return;
    // The default spacing stands for this window's edge margin; another value is counted in units.
    // A child whose right edge is at 190 with a margin of 8 needs a width of 198.
    const int margin = spacing == unsigned(kDefaultSpacing) ? int(m_EdgeMargin) : int(spacing) * GetUnit();
    const int neededWidth = child->m_Rect.right + margin;
    const int neededHeight = child->m_Rect.bottom + margin;
    if (GetWidth() >= neededWidth && GetHeight() >= neededHeight)
        return;
    // Each axis takes the larger of the current and the needed size, so the window never shrinks
    // here.
    SetSize(std::max(GetWidth(), neededWidth), std::max(GetHeight(), neededHeight));
    // Growing may push this window past its own parent, so the request climbs until an ancestor is
    // large enough or has eWinStyleNoGrowParent in its own style.
    if (m_pParent && !(m_pParent->m_PositionStyle & eWinStyleNoGrowParent))
        m_pParent->GrowToFit(this, unsigned(kDefaultSpacing));
}

void CJWindow::StretchAllToWidestWidth(CJWindow* last, CJustification justification)
{
    // The first pass changes nothing. It finds the widest window and makes sure that last really
    // follows this one, which lets the second pass run without a null check.
    int widest = 0;
    CJWindow* w = this;
    for (;; w = w->m_pNext) {
        if (!w)
            return;  // the run ended before reaching last
        widest = std::max(widest, w->GetWidth());
        if (w == last)
            break;
    }
    for (w = this;; w = w->m_pNext) {
        // Never negative, as widest is the maximum over the same run. For a window before last
        // that goes from 50 to 80 wide, growth is 30: centring moves its left edge back by 15,
        // right justification by 30.
        const unsigned int growth = unsigned(widest - w->GetWidth());
        if (w == last) {
            w->SetWidth(widest);
            break;
        }
        int x = w->m_Rect.left;
        if (justification == eJustifyCenter)
            x -= int(growth / 2);
        else if (justification == eJustifyRight)
            x -= int(growth);
        w->SetPosAndSize(x, w->m_Rect.top, widest, w->GetHeight());
    }
}

void CJWindow::ArrangeDialogButtons(CJWindow* first, CJWindow* last, int offset, bool atBottom, bool stretch,
                                    int spacing, bool grow)
{
    if (!first || !last)
        return;
    int gap = spacing == -999 ? m_SpacingX : spacing;
    int n = 0;
    int widest = 0;
    for (CJWindow* w = first; w; w = w->m_pNext) {
        ++n;
        widest = std::max(widest, w->GetWidth());
        if (w == last)
            break;
    }
    // Buttons are made equal only if the row still fits. Three buttons with a widest of 80, a gap
    // of 6 and margins of 10 need 20 + 12 + 240 = 272.
    if (stretch && 2 * m_EdgeMargin + (n - 1) * gap + n * widest <= GetWidth())
        first->StretchAllToWidestWidth(last, eJustifyLeft);
    // Summed again because the stretch may have changed the widths.
    int total = 0;
    for (CJWindow* w = first; w; w = w->m_pNext) {
        total += w->GetWidth();
        if (w == last)
            break;
    }
    total += (n - 1) * gap;
    // A row that is too wide either widens the window, margins included, or gives up its gaps.
    if (grow && total + 2 * m_EdgeMargin > GetWidth()) {
        SetWidth(total + 2 * m_EdgeMargin);
    } else if (!grow && total > GetWidth()) {
        total -= (n - 1) * gap;
        gap = 0;
    }
    // Centres the row in the width to the right of offset. With a width of 300, an offset of 20
    // and a total of 200, x = 80 / 2 + 20 = 60.
    int x = (GetWidth() - offset - total) / 2 + offset;
    // The first button's height sets y for the whole row, so the tops line up even if the heights
    // differ.
    const int y = GetHeight() - first->GetHeight() - m_EdgeMargin;
    for (CJWindow* w = first; w; w = w->m_pNext) {
        w->SetXYPos(x, atBottom ? y : w->m_Rect.top);
        x += w->GetWidth() + gap;
        if (w == last)
            break;
    }
}

bool CJWindow::HasChildAtScreenPos(CRect* screenRect, CJWindow* except)
{
    // Searches the whole subtree depth first. Only a rectangle with all four edges equal counts,
    // an overlap does not.
    for (CJWindow* c = m_pFirstChild; c; c = c->m_pNext) {
        if (c->m_pFirstChild && c->HasChildAtScreenPos(screenRect, except))
            return true;
        if (c != except && SameRect(c->m_ScreenRect, *screenRect))
            return true;
    }
    return false;
}

bool CJWindow::DeflateClipRect(int dx, int dy, CRect* out, COffsetClippedProxyFrame*)
{
    const int left = m_ScreenRect.left + GetOrigonLeft();
    const int top = m_ScreenRect.top + GetOrigonTop();
    CRect inset(left + dx, top + dy, left + GetClientWidth() - dx, top + GetClientHeight() - dy);
    CRect visible;
    // The intersection is only a test for whether something shows. When nothing does, out is left
    // untouched; otherwise it receives the whole inset client area.
    if (!visible.IntersectRect(&inset, &m_VisibleRect))
        return false;
    const CPoint& scroll = GetScrollOffset();
    *out = CRect(dx, dy, GetClientWidth() - dx, GetClientHeight() - dy);
    // Moves the result into content coordinates: a client area of 100 by 80, inset by 2 and
    // scrolled down by 30, gives (2, 32) to (98, 108).
    out->Offset(scroll.x, scroll.y);
    return true;
}

// ---- Scrolling ----

const CPoint& CJWindow::GetScrollOffset() const { return m_pScrollData ? m_pScrollData->m_ScrollOffset : s_NoScroll; }

CJWindow::CScrollableWindowData* CJWindow::GetOrMakeScrollData()
{
    if (!m_pScrollData)
        m_pScrollData = new CScrollableWindowData;
    return m_pScrollData;
}

void CJWindow::TrimScrollData()
{
    // This may free the data, so a pointer or reference into m_pScrollData must not be used after
    // the call.
    if (m_pScrollData && m_pScrollData->IsAllZero()) {
        delete m_pScrollData;
        m_pScrollData = nullptr;
    }
}

void CJWindow::SetVirtualSize(int width, int height)
{
    if (GetVirtualWidth() == width && GetVirtualHeight() == height)
        return;
    CScrollableWindowData* data = GetOrMakeScrollData();
    data->m_VirtualWidth = width;
    data->m_VirtualHeight = height;
    TrimScrollData();
    // The size and place stay as they are; SetPos is called to recompute the content size, the
    // bars and the children.
    CRect rect = m_Rect;
    SetPos(&rect);
}

void CJWindow::SetVirtualWidth(int width) { SetVirtualSize(width, GetVirtualHeight()); }
void CJWindow::SetVirtualHeight(int height) { SetVirtualSize(GetVirtualWidth(), height); }

void CJWindow::SetScrollOffset(int x, int y)
{
    const int virtualWidth = GetVirtualWidth();
    const int virtualHeight = GetVirtualHeight();
    // An axis without a virtual size has no upper limit. With a virtual height of 500 and a client
    // height of 185, a request for y = 400 becomes 315.
    if (virtualWidth && x + GetClientWidth() > virtualWidth)
        x = virtualWidth - GetClientWidth();
    if (virtualHeight && y + GetClientHeight() > virtualHeight)
        y = virtualHeight - GetClientHeight();
    // Applied last, because content smaller than the client area makes the limit above negative.
    x = std::max(x, 0);
    y = std::max(y, 0);
    CScrollableWindowData* data = GetOrMakeScrollData();
    data->m_ScrollOffset = CPoint(x, y);
    TrimScrollData();
    CRect rect = m_Rect;
    SetPos(&rect);
}

void CJWindow::SetScrollOffsetUnclamped(int x, int y)
{
    // Takes the values as given, even negative or past the end of the content.
    GetOrMakeScrollData()->m_ScrollOffset = CPoint(x, y);
    TrimScrollData();
    CRect rect = m_Rect;
    SetPos(&rect);
}

void CJWindow::SetXScrollOffset(int x)
{
    // Copied rather than bound by reference, because GetScrollOffset can refer into the data that
    // SetScrollOffset changes and may free.
    const CPoint scroll = GetScrollOffset();
    if (x != scroll.x)
        SetScrollOffset(x, scroll.y);
}

void CJWindow::SetYScrollOffset(int y)
{
    const CPoint scroll = GetScrollOffset();
    if (y != scroll.y)
        SetScrollOffset(scroll.x, y);
}

void CJWindow::SetAutoScrollBarsEnabled(bool on)
{
    if (on) {
        // Only sets the flag; the bars are made by the next SetPos.
        GetOrMakeScrollData()->m_AutoScrollBars = true;
        return;
    }
    if (!m_pScrollData)
        return;
    m_pScrollData->m_AutoScrollBars = false;
    CJScrollBar* vertical = m_pScrollData->m_pVerticalBar;
    CJScrollBar* horizontal = m_pScrollData->m_pHorizontalBar;
    // Both slots are cleared before the deletes, so nothing that runs during them can reach a
    // dying bar through the window.
    m_pScrollData->m_pVerticalBar = nullptr;
    m_pScrollData->m_pHorizontalBar = nullptr;
    delete vertical;
    delete horizontal;
    TrimScrollData();
}

void CJWindow::ForgetScrollBar(const CJScrollBar* bar)
{
    if (!m_pScrollData)
        return;
    // Clears the pointer without deleting the bar.
    if (m_pScrollData->m_pVerticalBar == bar)
        m_pScrollData->m_pVerticalBar = nullptr;
    if (m_pScrollData->m_pHorizontalBar == bar)
        m_pScrollData->m_pHorizontalBar = nullptr;
}

void CJWindow::UpdateAutoScrollBars()
{
    // Making, placing or setting a bar can lead back to SetPos on the same window. The guard ends
    // that recursion, while other windows may still update in between; the outer value is restored
    // on the way out.
    static CJWindow* s_pUpdating = nullptr;
    if (!m_pScrollData || s_pUpdating == this)
        return;
    CJWindow* outer = s_pUpdating;
    s_pUpdating = this;

    const int w = GetWidth();
    const int h = GetHeight();
    const int vw = m_pScrollData->m_VirtualWidth;
    const int vh = m_pScrollData->m_VirtualHeight;
    // One bar can force the other, as it takes 15 from the other axis. In a 100 by 100 window,
    // content 120 wide and 90 high needs the horizontal bar, and since 90 + 15 > 100 the vertical
    // one too.
    const bool needV = vh > h || (vh + kAutoBarThickness > h && vw > w);
    const bool needH = vw + (needV ? kAutoBarThickness : 0) > w;
    // A needed bar is left out when the window is too small for it, and the limits are higher when
    // both are needed.
    const bool showV = needV && w > (needH ? 30 : 15) && h > (needH ? 60 : 45);
    const bool showH = needH && h > (needV ? 30 : 15) && w > (needV ? 60 : 45);
    // Both bars are made or deleted before either is placed, because the range of one depends on
    // the client size, which the other reduces.
    MakeOrDeleteAutoScrollBar(true, showV);
    MakeOrDeleteAutoScrollBar(false, showH);
    PlaceAutoScrollBar(true);
    PlaceAutoScrollBar(false);
    s_pUpdating = outer;
}

void CJWindow::MakeOrDeleteAutoScrollBar(bool vertical, bool show)
{
    if (!m_pScrollData)
        return;
    CJScrollBar*& slot = vertical ? m_pScrollData->m_pVerticalBar : m_pScrollData->m_pHorizontalBar;
    if (!show && slot) {
        CJScrollBar* bar = slot;
        // The slot is a reference into the scroll data and is emptied before the delete. With its
        // bar gone the axis returns to offset 0.
        slot = nullptr;
        delete bar;
        (vertical ? m_pScrollData->m_ScrollOffset.y : m_pScrollData->m_ScrollOffset.x) = 0;
    } else if (show && !slot) {
        CJScrollBar* bar = new CJScrollBar(this, vertical ? CJScrollBar::eVertical : CJScrollBar::eHorizontal);
        // Stored before AddChild, so code reached from there already finds the bar.
        slot = bar;
        AddChild(bar, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent | eWinStyleGrowNoMargin);
        bar->SetScrolledWindow(this);
        bar->SetFromWindow(this);
    }
}

void CJWindow::PlaceAutoScrollBar(bool vertical)
{
    CJScrollBar* bar = vertical ? GetVerticalScrollBar() : GetHorizontalScrollBar();
    CRect place;
    if (!bar || !bar->GetPlacementInLinkedParent(&place))
        return;
    // Skips the layout pass when the bar is already in place.
    if (!SameRect(place, bar->GetPos()))
        bar->SetPos(&place);
    // The bar ranges over what does not fit; its value follows the scroll offset.
    const float maximum =
        vertical ? float(GetVirtualHeight() - GetClientHeight()) : float(GetVirtualWidth() - GetClientWidth());
    // Compared as whole numbers, so a difference in the fraction alone causes no update. A virtual
    // height of 500 in a client height of 85 gives a maximum of 415.
    if (int(bar->GetMaximum()) != int(maximum) || bar->GetMinimum() != 0.0f)
        bar->SetRange(0.0f, maximum);
    const int offset = vertical ? GetScrollOffset().y : GetScrollOffset().x;
    if (int(bar->GetFloatValue()) != offset)
        bar->SetValue(float(offset), eNotifyParent);
}
