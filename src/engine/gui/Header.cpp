// The column header: the column layout, divider drags that resize a column, title clicks that
// choose the sort column or reverse its order, the drawing of titles and dividers, and the
// widths kept in the window settings file.
#include "gui/Header.h"

#include <algorithm>

#include "image/OffsetClippedProxyFrame.h"
#include "runtime/Command.h"
#include "runtime/Config.h"

namespace {

// The settings file is the user's to edit: a saved width is limited to what a screen can hold,
// so no sum of widths can overflow.
constexpr int kMaxSavedWidth = 16384;
constexpr int kMinimumWidth = 4;
// A divider reacts to the pointer within this many pixels either side.
constexpr int kDividerReach = 4;

// The key is built from the title alone, so columns that should keep separate widths need
// different titles, and a renamed column no longer finds the width saved under its old title.
CJString WidthKey(const CJString& name)
{
    CJString key = name;
    key += " Column Width";
    return key;
}

}  // namespace

CJHeader::CJHeader(const CJWindow* parent) : CJWindow(parent, "~CJHeader"), m_DividerColor(175, 146, 54, 255)
{
    SetSize(100, (m_pFont ? m_pFont->GetHeight() : 0) + 1);
}

CJHeader::~CJHeader()
{
    delete m_pColumnPressedCommand;
    m_pColumnPressedCommand = nullptr;
    RemoveAllColumns();
}

// ---- Columns ----

void CJHeader::AddColumn(const CJString* name, unsigned int width, CFont* font, CJustification justification,
                         CColumnType type, CColumnSortOrder order, unsigned int id)
{
    CColumnInfo* column = new CColumnInfo;
    if (!m_Columns.empty())
        column->m_Left = m_Columns.back()->m_Left + m_Columns.back()->m_Width;
    // The limit is applied while the value is still unsigned: 4294967295 becomes 16384, where
    // converting first would give -1.
    column->m_Width = int32_t(std::min(width, unsigned(kMaxSavedWidth)));
    if (name)
        column->m_Name = *name;
    column->m_pFont = font ? font : m_pFont;
    column->m_Justification = justification;
    column->m_Type = type;
    column->m_SortOrder = order;
    column->m_ID = id;
    m_Columns.push_back(column);
}

// Pointers handed out by GetColumn die here. The sort, resizing and pressed indices keep their
// values, so code that uses them later has to check the range, as AdjustColumnWidth and MouseUp
// do.
void CJHeader::RemoveAllColumns()
{
    for (CColumnInfo* column : m_Columns)
        delete column;
    m_Columns.clear();
}

const CColumnInfo* CJHeader::GetColumn(unsigned int column) const
{
    return column < m_Columns.size() ? m_Columns[column] : nullptr;
}

void CJHeader::SetColumnName(unsigned int column, const CJString* name)
{
    if (column < m_Columns.size() && name)
        m_Columns[column]->m_Name = *name;
}

void CJHeader::SetColumnVisibleDivider(unsigned int column, bool visible)
{
    if (column < m_Columns.size())
        m_Columns[column]->m_bDividerVisible = visible;
}

void CJHeader::SetColumnSortOrder(unsigned int column, CColumnSortOrder order)
{
    if (column < m_Columns.size())
        m_Columns[column]->m_SortOrder = order;
}

int CJHeader::GetColumnWidth(unsigned int column) const
{
    return column < m_Columns.size() ? m_Columns[column]->m_Width : 0;
}

int CJHeader::GetColumnLeft(unsigned int column) const
{
    return column < m_Columns.size() ? m_Columns[column]->m_Left : 0;
}

unsigned int CJHeader::GetColumnID(unsigned int column) const
{
    return column < m_Columns.size() ? m_Columns[column]->m_ID : 0xFFFFFFFFu;
}

unsigned int CJHeader::GetColumnSortOrder(unsigned int column) const
{
    return column < m_Columns.size() ? m_Columns[column]->m_SortOrder : 0u;
}

bool CJHeader::GetColumnIsNumeric(unsigned int column) const
{
    return column < m_Columns.size() && m_Columns[column]->m_Type == eColumnNumeric;
}

CJustification CJHeader::GetColumnJustification(unsigned int column) const
{
    return column < m_Columns.size() ? m_Columns[column]->m_Justification : eJustifyLeft;
}

CFont* CJHeader::GetColumnFont(unsigned int column) const
{
    return column < m_Columns.size() ? m_Columns[column]->m_pFont : nullptr;
}

void CJHeader::SetColumnWidth(unsigned int column, int width, bool clamp)
{
    if (column >= m_Columns.size())
        return;
    if (clamp) {
        width = std::max(width, kMinimumWidth);
        const size_t last = m_Columns.size() - 1;
        // Only the columns before the last are limited by the fill width. The last one is left out
        // of the sum because RecalculateColumns gives it whatever remains.
        if (m_FillWidth != 0 && column != last) {
            int others = 0;
            for (size_t i = 0; i < last; ++i)
                if (i != column)
                    others += m_Columns[i]->m_Width;
            // With a fill width of 300 and three columns of 100, asking 250 for column 0 gives
            // others = 100; 350 is more than 296, so the width becomes 196. The last column then
            // starts at 296 and keeps 4.
            if (width + others > m_FillWidth - kMinimumWidth)
                width = m_FillWidth - others - kMinimumWidth;
            // Columns already wider than the fill width in all leave no room: the minimum still
            // holds, never a negative width.
            width = std::max(width, kMinimumWidth);
        }
    }
    // The edges are recomputed before the parent hears of the change, so a handler that reads the
    // layout finds lefts and widths that agree.
    m_Columns[column]->m_Width = width;
    RecalculateColumns();
    NotifyParent(eNotifyValueChanged);
}

void CJHeader::AdjustColumnWidth(unsigned int column, int delta, bool clamp)
{
    if (column < m_Columns.size())
        SetColumnWidth(column, m_Columns[column]->m_Width + delta, clamp);
}

// Lefts are the running sum of the widths, so this has to follow a change of width. Widths 50, 60
// and 40 give lefts 0, 50 and 110; a fill width of 200 then turns the last 40 into 90.
void CJHeader::RecalculateColumns()
{
    int left = 0;
    for (CColumnInfo* column : m_Columns) {
        column->m_Left = left;
        left += column->m_Width;
    }
    if (m_FillWidth != 0 && !m_Columns.empty()) {
        CColumnInfo* last = m_Columns.back();
        if (m_FillWidth > last->m_Left)
            last->m_Width = m_FillWidth - last->m_Left;
    }
}

void CJHeader::SetFillWidth(int width)
{
    m_FillWidth = std::clamp(width, 0, kMaxSavedWidth);
    RecalculateColumns();
}

int CJHeader::GetColumnUnderMouse(const CPoint* local) const
{
    int right = 0;
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        right += m_Columns[i]->m_Width;
        // The right edge itself counts as part of the column: with widths 50 and 60, x = 50 is
        // column 0, 51 to 110 are column 1 and 111 is none. Only x is looked at.
        if (right >= local->x)
            return int(i);
    }
    return kNoColumn;
}

int CJHeader::GetColumnNearMouse(const CPoint* local) const
{
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        const CColumnInfo* column = m_Columns[i];
        if (!column->m_bDividerVisible)
            continue;
        // The same pixel column in which Draw puts the line. For a column at 0 that is 50 wide it
        // is 49, so x from 46 to 52 matches. Where two dividers are close together the left one
        // wins.
        const int divider = column->m_Left + column->m_Width - 1;
        if (std::abs(local->x - divider) < kDividerReach)
            return int(i);
    }
    return kNoColumn;
}

void CJHeader::SetCommandToExecuteWhenColumnPressed(CCommand* command)
{
    // Setting the same command again must not delete it and then keep the dead pointer.
    if (command == m_pColumnPressedCommand)
        return;
    delete m_pColumnPressedCommand;
    m_pColumnPressedCommand = command;
}

// ---- Mouse ----

bool CJHeader::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if (!(buttons & 1u))
        return CJWindow::MouseDragged(point, delta, buttons, cursor);
    CPoint local;
    ScreenToLocal(point, &local);
    if (!(m_DragButtons & 1u)) {
        // The press itself (the drag starts once it is taken).
        m_ResizingColumn = GetColumnNearMouse(&local);
        // Dividers are tried first because they lie inside the title areas: a press near one
        // starts a resize and does not also choose the sort column.
        if (m_ResizingColumn == kNoColumn) {
            m_PressedColumn = GetColumnUnderMouse(&local);
            if (m_PressedColumn != kNoColumn)
                m_bTitlePressed = true;
        }
    }
    if (m_ResizingColumn != kNoColumn) {
        if (delta->x != 0)
            AdjustColumnWidth(unsigned(m_ResizingColumn), delta->x, true);
        if (cursor)
            *cursor = GetStandardCursor(eCursorMovingX);
        return true;
    }
    if (m_bTitlePressed) {
        // Worked out anew on each drag message, so moving off the title disarms the click and
        // moving back arms it again.
        m_bPressedOver = GetColumnUnderMouse(&local) == m_PressedColumn;
        return true;
    }
    return CJWindow::MouseDragged(point, delta, buttons, cursor);
}

bool CJHeader::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    if (button == eLeftButton) {
        m_ResizingColumn = kNoColumn;
        if (m_bTitlePressed) {
            m_bTitlePressed = false;
            if (m_bPressedOver && m_PressedColumn != kNoColumn) {
                const unsigned int pressed = unsigned(m_PressedColumn);
                // A click on the current sort column flips its order; a click on another only
                // selects it and keeps the order it had. The range is checked because the columns
                // may have been removed since the press.
                if (pressed == m_SortColumn && pressed < m_Columns.size()) {
                    unsigned int& order = m_Columns[pressed]->m_SortOrder;
                    order = order == eSortAscending ? eSortDescending : eSortAscending;
                }
                m_SortColumn = pressed;
                // The press is cleared before outside code runs, so the parent, told first, and
                // then the command find a finished click with the new sort column and order in
                // place.
                m_PressedColumn = kNoColumn;
                m_bPressedOver = false;
                CJWindowDispatchScope scope;
                NotifyParent(eNotifyActivated);
                if (m_pColumnPressedCommand)
                    m_pColumnPressedCommand->Execute();
            }
            m_PressedColumn = kNoColumn;
            m_bPressedOver = false;
        }
    }
    return CJWindow::MouseUp(button, point);
}

void CJHeader::MouseDragCanceled(unsigned int buttons)
{
    // Only the state of the drag is dropped: widths already changed by it stay, and no click is
    // counted.
    if (buttons & 1u) {
        m_ResizingColumn = kNoColumn;
        m_bTitlePressed = false;
        m_bPressedOver = false;
        m_PressedColumn = kNoColumn;
    }
    CJWindow::MouseDragCanceled(buttons);
}

CSequence* CJHeader::GetMouseCursor(const CPoint* localPoint)
{
    if (localPoint && GetColumnNearMouse(localPoint) != kNoColumn)
        return GetStandardCursor(eCursorCanMoveX);
    return CJWindow::GetMouseCursor(localPoint);
}

// ---- Drawing ----

void CJHeader::Draw(COffsetClippedProxyFrame* frame)
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (!m_Columns.empty()) {
        CFont* firstFont = m_Columns.front()->m_pFont;
        const int y = (height - int(firstFont ? firstFont->GetHeightWithoutDecenders() : 0)) / 2;
        CRect clip;
        frame->GetClippingRect(&clip);
        for (const CColumnInfo* column : m_Columns) {
            const int left = column->m_Left;
            const int right = column->m_Left + column->m_Width;
            // The cell is the overlap of the clip and the column; max and min keep it from turning
            // inside out. A clip of 0 to 100 and a column from 120 to 180 give the empty cell 100
            // to 100.
            CRect cell = clip;
            if (cell.right >= right)
                cell.right = std::max(cell.left, right);
            if (cell.left < left)
                cell.left = std::min(left, cell.right);
            frame->SetClippingRect(&cell);
            if (column->m_pFont && column->m_Name.ContainsSomething()) {
                // x is the anchor that goes with the justification. For left 50, width 60 and
                // margin 3 it is 53 for left, 80 for centre and 107 for right.
                int x = left + m_TextMargin;
                if (column->m_Justification == eJustifyCenter)
                    x = left + column->m_Width / 2;
                else if (column->m_Justification == eJustifyRight)
                    x = right - m_TextMargin;
                column->m_pFont->Print(frame, x, y, column->m_Name, column->m_Justification);
            }
            // The full clip comes back here, so the bottom line and the base class after the loop
            // are not confined to the last cell.
            frame->SetClippingRect(&clip);
            if (column->m_bDividerVisible)
                frame->Line(right - 1, 0, right - 1, height - 1, m_DividerColor);
        }
    }
    frame->Line(0, height - 1, width - 1, height - 1, m_DividerColor);
    CJWindow::Draw(frame);
}

// ---- Settings ----

void CJHeader::LoadColumnWidths()
{
    const CJString section = m_pParent ? m_pParent->GetPositionSection() : CJString();
    if (INIFileName.ContainsSomething() && section.ContainsSomething()) {
        for (CColumnInfo* column : m_Columns) {
            const int width = ReadINIInt(INIFileName.GetCharPtr(), section.GetCharPtr(),
                                         WidthKey(column->m_Name).GetCharPtr(), column->m_Width, eINILocationUserData);
            column->m_Width = std::clamp(width, 0, kMaxSavedWidth);
        }
    }
    // Needed even when nothing was read. With a fill width the last column's loaded width gives
    // way to the remainder, if there is one.
    RecalculateColumns();
}

void CJHeader::SaveColumnWidths() const
{
    const CJString section = m_pParent ? m_pParent->GetPositionSection() : CJString();
    if (INIFileName.IsEmpty() || section.IsEmpty())
        return;
    for (const CColumnInfo* column : m_Columns)
        WriteINIInt(INIFileName.GetCharPtr(), section.GetCharPtr(), WidthKey(column->m_Name).GetCharPtr(),
                    column->m_Width, eINILocationUserData);
}
