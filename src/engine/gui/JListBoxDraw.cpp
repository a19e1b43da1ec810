// How a list box draws itself every frame (border, selection bar, type-ahead highlight and
// caret, lines with their tree icons and connectors, cells under a header, dimmed looks) and
// which tool tips it shows for cells whose text does not fit.
#include <algorithm>

#include "blit/BlitBlackBias.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "gui/JScrollBar.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/Hal.h"
#include "runtime/VirtualArray.h"

namespace {

enum CIcon : unsigned int {
    eIconOpen = 0,
    eIconClosed = 1,
    eIconLeaf = 2,
};

// Indexed by CIcon, so the names must stay in the same order as its values.
const char* const kIconNames[3] = {"Folder Open Icon", "Folder Closed Icon", "File Icon"};

// The icons' indexes, looked up once per element list (again when the list is rebuilt).
struct CIconIndexes {
    CFrameList* m_pList = nullptr;
    unsigned int m_Count = 0;
    unsigned int m_Index[3] = {CVirtualArray::NotFound, CVirtualArray::NotFound, CVirtualArray::NotFound};
};

}  // namespace

// ---- Icons ----

CFrame* CJListBox::IconFrame(unsigned int which)
{
    // Static, so all list boxes share one set of looked-up indexes.
    static CIconIndexes s_Icons;
    CFrameList* list = GetFrameListWithUIElements();
    // A number above eIconLeaf would read past the three-entry arrays.
    if (!list || which > eIconLeaf)
        return nullptr;
    // The names are searched again when the list's address or its item count differs from the last
    // lookup; the null start value forces the first one. A name that isn't found stays NotFound
    // and yields a null frame, which the drawing code accepts.
    if (s_Icons.m_pList != list || s_Icons.m_Count != list->GetNumItems()) {
        s_Icons.m_pList = list;
        s_Icons.m_Count = list->GetNumItems();
        for (unsigned int i = 0; i < 3; ++i) {
            s_Icons.m_Index[i] = list->Find(kIconNames[i]);
            if (s_Icons.m_Index[i] != CVirtualArray::NotFound)
                list->SetAlwaysKeepLoadedFlag(s_Icons.m_Index[i], true);
        }
    }
    const unsigned int index = s_Icons.m_Index[which];
    return index == CVirtualArray::NotFound ? nullptr : list->GetObject(index);
}

// The widest icon sets one column width for all lines, so texts at the same depth line up
// whichever icon they carry. With no icons found it is 0, and DrawList then draws none and
// reserves no room.
int CJListBox::GetMaxIconWidth()
{
    int widest = 0;
    for (unsigned int i = eIconOpen; i <= eIconLeaf; ++i)
        if (CFrame* icon = IconFrame(i))
            widest = std::max(widest, int(icon->GetWidth()));
    return widest;
}

void CJListBox::DrawIcon(COffsetClippedProxyFrame* frame, CFrame* icon, unsigned int centreX, unsigned int centreY)
{
    if (!icon)
        return;
    // The centre arrives as unsigned but can hold a negative number when a line is partly scrolled
    // off the top; the cast back to int recovers it. An icon 15 wide centred at 20 spans 13 to 28.
    const int left = int(centreX) - int(icon->GetWidth()) / 2;
    const int top = int(centreY) - int(icon->GetHeight()) / 2;
    CRect source(0, 0, int(icon->GetWidth()), int(icon->GetHeight()));
    CRect dest(left, top, left + source.GetWidth(), top + source.GetHeight());
    frame->Blit(icon, &source, &dest, &BlitTrans);
}

void CJListBox::DrawOpenIcon(COffsetClippedProxyFrame* frame, unsigned int centreX, unsigned int centreY)
{
    DrawIcon(frame, IconFrame(eIconOpen), centreX, centreY);
}

void CJListBox::DrawClosedIcon(COffsetClippedProxyFrame* frame, unsigned int centreX, unsigned int centreY)
{
    DrawIcon(frame, IconFrame(eIconClosed), centreX, centreY);
}

void CJListBox::DrawLeafIcon(COffsetClippedProxyFrame* frame, unsigned int centreX, unsigned int centreY)
{
    DrawIcon(frame, IconFrame(m_bLeafAsOpenFolder ? eIconOpen : eIconLeaf), centreX, centreY);
}

// ---- Connectors (x, y: the top left of the indent cell) ----

void CJListBox::DrawEndConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y, unsigned int, bool)
{
    // An L shape: the stem comes down from the line above and stops at the middle, as no sibling
    // follows. With an indent of 16 and a height of 20, the stem is at x + 8 from y to y + 10 and
    // the arm runs to x + 16.
    const int a = GetIndentPixels() / 2;
    const int b = GetItemHeight() / 2;
    frame->Line(int(x) + a, int(y), int(x) + a, int(y) + b, m_ForegroundColor);
    frame->Line(int(x) + a, int(y) + b, int(x) + 2 * a, int(y) + b, m_ForegroundColor);
}

// The stem covers just the lower half, so nothing ties this line to the one above.
void CJListBox::DrawStartConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y, unsigned int, bool)
{
    const int a = GetIndentPixels() / 2;
    const int b = GetItemHeight() / 2;
    frame->Line(int(x) + a, int(y) + b, int(x) + a, int(y) + 2 * b, m_ForegroundColor);
    frame->Line(int(x) + a, int(y) + b, int(x) + 2 * a, int(y) + b, m_ForegroundColor);
}

// The stem passes the arm and goes on down to meet the next sibling's stem.
void CJListBox::DrawMiddleConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y, unsigned int, bool)
{
    const int a = GetIndentPixels() / 2;
    const int b = GetItemHeight() / 2;
    frame->Line(int(x) + a, int(y), int(x) + a, int(y) + 2 * b, m_ForegroundColor);
    frame->Line(int(x) + a, int(y) + b, int(x) + 2 * a, int(y) + b, m_ForegroundColor);
}

// No arm: this is an ancestor's stem passing by a deeper line. The height is taken whole, since
// twice its half would fall one short for an odd height.
void CJListBox::DrawLineConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y, unsigned int, bool)
{
    const int a = GetIndentPixels() / 2;
    frame->Line(int(x) + a, int(y), int(x) + a, int(y) + GetItemHeight(), m_ForegroundColor);
}

// ---- The pass ----

void CJListBox::Draw(COffsetClippedProxyFrame* frame) { DrawList(frame, eShadeSunken); }

void CJListBox::DrawList(COffsetClippedProxyFrame* frame, CBox3DShadeDirection shade)
{
    // The blitters are shared objects, so their lowered opacity reaches everything drawn until the
    // end of this method resets it. An early return in between would leave other drawing dimmed.
    const bool dimmed = !IsEnabledRecursive() || GetLooksDisabled();
    if (dimmed) {
        BlitTrans.SetOpacity(0.4f);
        BlackBiasBlit.SetOpacity(0.6f);
    }
    int iconWidth = m_bHasFolders ? GetMaxIconWidth() : 0;
    const CRect whole(0, 0, m_ContentWidth, m_ContentHeight);
    Box3DShade(m_pFont, frame, &whole, m_HighlightColor, m_ShadowColor, shade, eEdgeAll, eShadeNormal);
    int indent = GetIndentPixels();
    // These modes show plain text without a tree, so depth and icons must not shift it.
    const bool flat = m_bComboDisplay || m_bSelectionOnly;
    if (flat)
        iconWidth = indent = 0;
    const int m = Margin();
    const int lineHeight = GetItemHeight();
    const uint32_t count = GetNumLines();

    // Also false for kNoLine, which is larger than any real line count.
    if (m_CurSel < count) {
        const int x = m + indent * int(m_Lines[m_CurSel].m_Depth) + iconWidth;
        const int y = int(m + int64_t(lineHeight) * m_CurSel - int64_t(m_ScrollOffset));
        // A box one line high shows no bar unless its list has a single line.
        if (m_NumVisibleLines > 1 || count == 1)
            DrawSelectionRect(frame, unsigned(y));
        // Stale typed text is dropped here, before the highlight is measured from it.
        if (m_TypedText.ContainsSomething() && GetSystemTickCount() - m_LastTypedTime > kTypeAheadMilliseconds)
            ClearTypeAhead();
        const CJString printed = GetPrintedItemText(m_CurSel);
        int p = 0;
        int w = 0;
        if (m_pFont) {
            // p is the width of the text before the match and w that of the matched part: for
            // "Barracks" with "rra" typed and a match at 2, they measure "Ba" and "rra".
            p = int(m_pFont->GetWidth(printed, m_TypedMatchPos));
            if (m_TypedMatchPos < printed.GetLen())
                w = int(m_pFont->GetWidth(printed.Mid(m_TypedMatchPos), m_TypedText.GetLen()));
        }
        // Filled after the selection bar and before the lines are printed, so the bar doesn't
        // cover it and the text stays on top.
        if (m_TypedText.ContainsSomething()) {
            CRect box(x + p, y, x + p + w, y + lineHeight);
            frame->FillBox(&box, m_HighlightColor);
        }
        // Bit 256 of the millisecond clock makes the caret blink, about a quarter second on and a
        // quarter second off.
        if (m_bActive && m_NumVisibleLines == 1 && m_bComboDisplay && !dimmed && (GetSystemTickCount() & 256u))
            frame->Line(x + p + w, 1, x + p + w, GetHeight() - 2, m_HighlightColor);
    }

    if (lineHeight > 0) {
        const uint32_t first = m_ScrollOffset / uint32_t(lineHeight);
        const uint64_t end = std::min<uint64_t>(
            (uint64_t(GetNonBoarderHeight()) + m_ScrollOffset + uint64_t(lineHeight) - 1) / uint64_t(lineHeight),
            count);
        int y = int(m - (int64_t(m_ScrollOffset) - int64_t(lineHeight) * first));
        for (uint32_t line = first; line < end; ++line, y += lineHeight) {
            const CJListLineItem item = m_Lines[line];
            const int depth = int(item.m_Depth);
            // Half of the line spacing goes above the text, the rest stays below it.
            PrintTextLine(frame, m, y, iconWidth + indent * depth, int(m_SpaceBetweenLines / 2), int(line));
            if (!m_bHasFolders || flat)
                continue;
            if (iconWidth != 0) {
                const unsigned int cx = unsigned(m + indent * depth + iconWidth / 2);
                const unsigned int cy = unsigned(y + lineHeight / 2);
                if (item.m_bHasChildren && item.m_bExpanded)
                    DrawOpenIcon(frame, cx, cy);
                else if (item.m_bHasChildren)
                    DrawClosedIcon(frame, cx, cy);
                else
                    DrawLeafIcon(frame, cx, cy);
            }
            // Depth 0 has no connector, and the flags hold 32 bits, so a shift by 32 or more must
            // not happen. Example: a line at depth 2 with m_LastChildLevels 4 has bit 1 clear,
            // giving a passing stem in the first cell, and bit 2 set, giving an end connector in
            // the second.
            for (uint32_t level = 1; level <= item.m_Depth && level < 32; ++level) {
                const unsigned int x = unsigned(m + int(level - 1) * indent);
                const bool last = (item.m_LastChildLevels & (1u << level)) != 0;
                const bool leaf = !item.m_bHasChildren;
                if (level == item.m_Depth) {
                    if (last)
                        DrawEndConnector(frame, x, unsigned(y), level, leaf);
                    else
                        DrawMiddleConnector(frame, x, unsigned(y), level, leaf);
                } else if (!last) {
                    // An ancestor that was the last of its group has no sibling further down, so
                    // its cell stays blank.
                    DrawLineConnector(frame, x, unsigned(y), level, leaf);
                }
            }
        }
    }

    CJWindow::Draw(frame);
    // The scroll step comes after the lines, so the whole pass uses one offset and the new one
    // shows at the next draw.
    Update();
    if (dimmed) {
        BlitTrans.SetOpacity(1.0f);
        BlackBiasBlit.SetOpacity(1.0f);
    }
}

void CJListBox::PrintTextLine(COffsetClippedProxyFrame* frame, int x, int y, int dx, int dy, int line)
{
    // The old values are kept rather than assumed to be 1, because DrawList may have dimmed
    // BlitTrans for the whole pass and later lines still need that.
    const float normal = BlitNormal.GetOpacity();
    const float trans = BlitTrans.GetOpacity();
    const bool faded = !IsLineSelectable(uint32_t(line));
    if (faded) {
        BlitNormal.SetOpacity(0.5f);
        BlitTrans.SetOpacity(0.5f);
    }
    PrintText(frame, x + dx, y + dy, line, GetItemText(uint32_t(line)));
    if (faded) {
        BlitNormal.SetOpacity(normal);
        BlitTrans.SetOpacity(trans);
    }
}

// Ends the clip one pixel before the scroll bar: with the bar at 180, a clip of 0 to 200 becomes 0
// to 179. The right edge is never moved left of the left edge, so the result may be empty but not
// inverted.
CRect CJListBox::ClipLeftOfScrollBar(const CRect& clip) const
{
    CRect result = clip;
    if (m_pScrollBar) {
        const int barLeft = m_pScrollBar->GetPos().left;
        if (result.right >= barLeft)
            result.right = std::max(result.left, barLeft - 1);
    }
    return result;
}

void CJListBox::PrintText(COffsetClippedProxyFrame* frame, int x, int y, int line, const CJString& text)
{
    if (!m_pFont)
        return;
    CRect saved;
    frame->GetClippingRect(&saved);
    const CRect base = ClipLeftOfScrollBar(saved);
    // With fewer than two columns the text is printed whole, without splitting it at tabs.
    if (!m_pHeader || m_pHeader->GetNumColumns() < 2) {
        frame->SetClippingRect(&base);
        m_pFont->Print(frame, x, y, text, eJustifyLeft);
        frame->SetClippingRect(&saved);
        return;
    }
    // Each pass takes the text up to the next tab (character 9). "Map", tab, "4" gives "Map" from
    // 0, then start 4 gives "4" and the loop ends. start may equal the length, so a trailing tab
    // still yields an empty last field. Fields beyond the last column are not drawn.
    uint32_t start = 0;
    int columnLeft = 0;
    for (unsigned int c = 0; c < m_pHeader->GetNumColumns() && start <= text.GetLen(); ++c) {
        const int32_t tab = text.FindCharacter(9, start, true);
        const CJString field = tab < 0 ? text.Mid(start) : text.Mid(start, uint32_t(tab) - start);
        const int width = m_pHeader->GetColumnWidth(c);
        // The cell is the column cut to the base clip. With a base of 0 to 179, a column at 100
        // that is 120 wide gets 100 to 179; one starting at 200 gets 179 to 179, which is empty.
        CRect cell = base;
        if (columnLeft + width <= base.right)
            cell.right = std::max(cell.left, columnLeft + width);
        if (columnLeft > base.left)
            cell.left = std::min(columnLeft, cell.right);
        frame->SetClippingRect(&cell);
        CFont* font = m_pHeader->GetColumnFont(c);
        DrawCell(frame, x + columnLeft, y, line, int(c), field, font ? font : m_pFont);
        columnLeft += width;
        if (tab < 0)
            break;
        start = uint32_t(tab) + 1;
    }
    // Both ways out restore the caller's clip, or the next line would be drawn inside the last
    // cell.
    frame->SetClippingRect(&saved);
}

void CJListBox::DrawCell(COffsetClippedProxyFrame* frame, int x, int y, int, int column, const CJString& text,
                         CFont* font)
{
    if (!font)
        return;
    const CJustification justification = m_pHeader ? m_pHeader->GetColumnJustification(unsigned(column)) : eJustifyLeft;
    const int margin = m_pHeader ? m_pHeader->GetTextMargin() : 3;
    const int width = m_pHeader ? m_pHeader->GetColumnWidth(unsigned(column)) : 0;
    // The offset is the anchor that matches the justification: in a column 80 wide with a margin
    // of 3, it is 3 for left, 77 for right and 40 for centre.
    int offset = margin;
    if (justification == eJustifyRight)
        offset = width - margin;
    else if (justification == eJustifyCenter)
        offset = width / 2;
    font->Print(frame, x + offset, y, text, justification);
}

void CJListBox::DrawSelectionRect(COffsetClippedProxyFrame* frame, unsigned int y)
{
    if (GetLooksDisabled())
        return;
    CRect area(0, 0, GetWidth(), GetHeight());
    // Cuts the scroll bar out of the area first, so the selection bar ends beside it. The window's
    // screen origin is passed along for that.
    if (m_pScrollBar)
        m_pScrollBar->ClipScrollBarFromRect(area, CPoint(m_ScreenRect.left, m_ScreenRect.top));
    const int m = Margin();
    CRect bar(area.left + m, int(y), area.right - m, int(y) + GetItemHeight());
    frame->FillBox(&bar, m_SelectColor);
}

// ---- Tool tips ----

CJString CJListBox::GetToolTipForCell(unsigned int, unsigned int) { return CJString(); }

// Tries the sources in order and stops at the first with text: the cell's own tip, the item's tip
// from the array, then the full text if it is cut off. Otherwise the base window decides.
bool CJListBox::UpdateToolTip(const CPoint* point)
{
    if (!m_bToolTips || !point)
        return CJWindow::UpdateToolTip(point);
    // In selection-only mode the selected line is the one on show, wherever the mouse is. kNoLine
    // fails the row check below.
    const uint32_t row = m_bSelectionOnly ? m_CurSel : GetItemUnderMouse(point);
    unsigned int columnLeft = 0;
    const int column = GetColumnUnderMouse(point, &columnLeft);
    if (row >= GetNumLines() || column < 0)
        return CJWindow::UpdateToolTip(point);
    const CJString cellTip = GetToolTipForCell(row, unsigned(column));
    if (cellTip.ContainsSomething()) {
        SetScreenToolTip(0, cellTip, -1, -1);
        return true;
    }
    CVirtualArray* array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    // A folder's node is no array index, so it must be ruled out before NodeToIndex.
    if (array && IsArrayItem(m_Lines[row].m_pNode)) {
        const CJString& itemTip = array->GetToolTip(CVirtualTree::NodeToIndex(m_Lines[row].m_pNode));
        if (itemTip.ContainsSomething()) {
            SetScreenToolTip(0, itemTip, -1, -1);
            return true;
        }
    }
    CJString text = GetItemText(row);
    int cellWidth = GetWidth();
    // Under a header just the field in the hovered column counts, measured against that column's
    // width.
    if (m_pHeader) {
        cellWidth = m_pHeader->GetColumnWidth(unsigned(column));
        CJString field;
        ListItemExtractColumnText(text, &field, unsigned(column));
        text = field;
    }
    const int textWidth = m_pFont ? int(m_pFont->GetWidth(text)) : 0;
    // The slack equals two margins. With a unit of 2 it is 6, so in a cell 100 wide a text of 95
    // gets a tip and one of 94 does not.
    if (text.ContainsSomething() && cellWidth < textWidth + 2 * Unit() + 2) {
        CPoint at;
        GetItemPos(row, &at);
        // Placed over the cell itself, in screen coordinates, so the full text appears where the
        // cut one stands.
        SetScreenToolTip(1, text, m_ScreenRect.left + at.x + int(columnLeft), m_ScreenRect.top + at.y + 2);
        return true;
    }
    return CJWindow::UpdateToolTip(point);
}
