// The tab control: pages under a row of tabs, tab rectangles that overlap evenly when they do
// not fit, clicks and Ctrl+Tab that switch pages, and the drawing of tabs and the page frame.
#include "gui/JTabControl.h"

#include <algorithm>

#include "app/Keyboard.h"
#include "blit/BlitTrans.h"
#include "image/OffsetClippedProxyFrame.h"

// Holds pages as child windows, shows one at a time and draws a row of tabs above them. AddPage
// and SetPos have CalculateButtonRects work out the tab rectangles, which mouse clicks and Draw
// then read. Clicks and Ctrl+Tab go through ActivatePage, which swaps the visible page and then
// moves m_CurPage. Pages and rectangles share their index, so the rectangles must be recalculated
// whenever a page is added while tabs are shown.
CJTabControl::CJTabControl(const CJWindow* parent) : CJWindow(parent, "~CJTabControl")
{
    m_EdgeMargin = 0;
    m_bTargetable = true;
    m_TabRowHeight = (m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) : 0) + 2 * m_SpaceAroundText + 2;
}

CJTabControl::~CJTabControl() = default;

unsigned int CJTabControl::AddPage(CJWindow* page)
{
    // For a null page the result is an index that no page has yet, which ActivatePage ignores.
    if (!page)
        return m_NumPages;
    // The page shown until now goes, so exactly one stays visible.
    CJWindow* shown = GetPage(m_CurPage);
    m_Pages.push_back(page);
    const unsigned int index = m_NumPages++;
    AddChild(page, eWinPosTopLeftKeepInside, nullptr, 0, m_TabRowHeight, eWinStylePixels);
    if (shown)
        shown->ShowWindow(false, eLeaveFocus);
    // Set directly instead of through ActivatePage, so adding a page makes it current without a
    // sound.
    m_CurPage = index;
    if (m_bShowTabs)
        CalculateButtonRects();
    if (m_pFirstChild)
        m_pFirstChild->StretchAllToWidestWidth(m_pLastChild, eJustifyLeft);
    return index;
}

void CJTabControl::ActivatePage(unsigned int index, bool silent)
{
    // Choosing the current page again does nothing, not even a sound, and an index out of range is
    // ignored.
    if (index == m_CurPage || index >= m_Pages.size())
        return;
    if (!silent)
        PlayInterfaceSound(kSoundButtonSwitch);
    CJWindow* page = m_Pages[index];
    CJWindow* old = GetPage(m_CurPage);
    // The new page appears before the old one is hidden, so there is no moment without a visible
    // page. m_CurPage changes last; code called by these steps still sees the old index.
    page->ShowWindow(true, eLeaveFocus);
    ActivateChild(page);
    if (old)
        old->ShowWindow(false, eLeaveFocus);
    m_CurPage = index;
}

void CJTabControl::ActivatePageP(CJWindow* page)
{
    for (unsigned int i = 0; i < m_Pages.size(); ++i)
        if (m_Pages[i] == page) {
            // Switches silently; a window that is not among the pages changes nothing.
            ActivatePage(i, true);
            return;
        }
}

CJWindow* CJTabControl::FindPageNamed(const CJString& title) { return FindChildNamed(title); }

void CJTabControl::GrowUp()
{
    for (CJWindow* child = m_pFirstChild; child; child = child->GetNext())
        GrowToFit(child, unsigned(kDefaultSpacing));
}

void CJTabControl::SetPos(CRect* rect)
{
    CJWindow::SetPos(rect);
    if (m_Pages.empty())
        return;
    if (m_bShowTabs)
        CalculateButtonRects();
    // The row height comes off even when tabs are hidden, in step with AddPage, which places pages
    // below the row in either case. A control lower than the row gives its pages a height of 0.
    const int height = std::max(GetHeight() - m_TabRowHeight, 0);
    for (CJWindow* page : m_Pages)
        page->SetSize(GetWidth(), height);
}

void CJTabControl::CalculateButtonRects()
{
    m_TabOverlap = 0;
    m_TabRects.clear();
    int x = 0;
    for (CJWindow* page : m_Pages) {
        const int width = (m_pFont ? int(m_pFont->GetWidth(page->GetTitleJ())) : 0) + 2 * m_SpaceAroundText + 2;
        m_TabRects.emplace_back(x, 0, x + width, m_TabRowHeight);
        x += width;
    }
    const int count = int(m_TabRects.size());
    const int width = GetWidth();
    // At least two tabs are needed, as the excess is shared among count - 1 gaps and a single tab
    // would divide by zero.
    if (count >= 2 && width >= 1 && m_TabRects.back().right > width) {
        const int excess = m_TabRects.back().right - width;
        m_TabOverlap = excess / (count - 1);
        // Four tabs 50 wide in a width of 190 exceed it by 10 and move left by 0, 3, 6 and 10.
        // Multiplying before dividing spreads the remainder, so the last tab ends exactly at the
        // edge; m_TabOverlap holds the rounded-down 3.
        for (int i = 1; i < count; ++i)
            m_TabRects[size_t(i)].Offset(-int(int64_t(excess) * i / (count - 1)), 0);
    }
}

bool CJTabControl::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    if (m_bShowTabs && button == eLeftButton && point) {
        CPoint local;
        ScreenToLocal(point, &local);
        if (local.y < m_TabRowHeight) {
            // Searched from the last tab, so a point where two tabs overlap picks the right-hand
            // one: with tabs at 0 to 50 and 40 to 90, x = 45 selects the second.
            for (size_t i = m_TabRects.size(); i-- > 0;) {
                if (m_TabRects[i].PtInRect(local.x, local.y)) {
                    ActivatePage(unsigned(i), false);
                    return true;
                }
            }
        }
    }
    return CJWindow::MouseDown(button, point);
}

bool CJTabControl::KeyDown(unsigned int key)
{
    const CKeyboard& keys = CKeyboard::Instance();
    // The test for pages also protects the remainder below from a count of 0.
    if (m_bShowTabs && key == kCharTab && !m_Pages.empty() &&
        (keys.ModifierKeyIsDown(kKeyLeftCtrl) || keys.ModifierKeyIsDown(kKeyRightCtrl))) {
        const unsigned int count = unsigned(m_Pages.size());
        const bool back = keys.ModifierKeyIsDown(kKeyLeftShift) || keys.ModifierKeyIsDown(kKeyRightShift);
        // Adding count before taking 1 away keeps the unsigned index from wrapping: with 3 pages,
        // going back from 0 gives 2. With one page nothing switches, yet the key is consumed.
        ActivatePage(back ? (m_CurPage + count - 1) % count : (m_CurPage + 1) % count, false);
        return true;
    }
    return CJWindow::KeyDown(key);
}

void CJTabControl::Draw(COffsetClippedProxyFrame* frame)
{
    const int space = m_SpaceAroundText;
    if (m_bShowTabs) {
        CRect whole;
        // Each tab narrows the clipping to its own part; this saved rectangle bounds that part and
        // is restored after every tab.
        frame->GetClippingRect(&whole);
        const float transOpacity = BlitTrans.GetOpacity();
        for (size_t i = 0; i < m_TabRects.size() && i < m_Pages.size(); ++i) {
            CRect r = m_TabRects[i];
            const bool current = i == m_CurPage;
            int inset = space;
            CShadeIntensity intensity = eShadeStrong;
            if (!current) {
                r.top += 1;
                intensity = eShadeNormal;
                BlitTrans.SetOpacity(0.8f);
                // Overlapped tabs move their text left by the overlap, so that more of the title
                // stays visible.
                inset = std::max(space - m_TabOverlap, 0);
            }
            CRect clip = r;
            // Clipping makes the current tab appear in front although tabs are drawn left to
            // right. With tabs at 0 to 50, 40 to 90 and 80 to 130 and the second current, the
            // first is cut to 0 to 40, the third to 90 to 130, and the second is drawn whole.
            if (!current && i + 1 < m_TabRects.size())
                clip.right = m_TabRects[i + 1].left;
            if (i > 0 && i - 1 == m_CurPage)
                clip.left = m_TabRects[i - 1].right;
            CRect inside;
            if (inside.IntersectRect(&clip, &whole)) {
                frame->SetClippingRect(&inside);
                Box3DShade(m_pFont, frame, &r, m_HighlightColor, m_ShadowColor, eShadeRaised,
                           eEdgeLeft | eEdgeTop | eEdgeRight, intensity);
                if (m_pFont)
                    m_pFont->Print(frame, r.left + inset + 1, space + r.top + 1, m_Pages[i]->GetTitleJ(), eJustifyLeft);
            }
            frame->SetClippingRect(&whole);
            BlitTrans.SetOpacity(transOpacity);
        }
    }
    CJWindow::Draw(frame);
    if (m_bShowTabs) {
        const int width = GetWidth();
        const int height = GetHeight();
        // The frame has no top edge here. The code below draws it in two pieces, left and right of
        // the current tab, and the gap joins that tab to its page.
        const CRect page(0, m_TabRowHeight, width, height);
        Box3DShade(m_pFont, frame, &page, m_HighlightColor, m_ShadowColor, eShadeRaised,
                   eEdgeLeft | eEdgeRight | eEdgeBottom, eShadeStrong);
        if (!m_Pages.empty() && m_CurPage < m_TabRects.size()) {
            const CRect& tab = m_TabRects[m_CurPage];
            // The first tab starts at x = 0, so there is no edge to draw on its left.
            if (m_CurPage != 0) {
                const CRect left(0, m_TabRowHeight, tab.left, height);
                Box3DShade(m_pFont, frame, &left, m_HighlightColor, m_ShadowColor, eShadeRaised, eEdgeTop,
                           eShadeStrong);
            }
            if (tab.right < width) {
                const CRect right(tab.right, m_TabRowHeight, width, height);
                Box3DShade(m_pFont, frame, &right, m_HighlightColor, m_ShadowColor, eShadeRaised, eEdgeTop,
                           eShadeStrong);
            }
        }
    }
}
