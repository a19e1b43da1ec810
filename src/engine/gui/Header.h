// CJHeader: the row of column titles above a multi-column list box. It owns the column layout
// (edges, widths, fonts, justification, type, sort order, ids), lets the user drag a divider to
// resize a column and click a title to pick the sort column, and keeps the widths in the window
// settings file.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/JWindow.h"

class CCommand;

// 0 sorts by number; every other value sorts as text.
enum CColumnType : unsigned int {
    eColumnNumeric = 0,
    eColumnText = 1,
};

enum CColumnSortOrder : unsigned int {
    eSortAscending = 0,
    eSortDescending = 1,
};

// One column of a header.
struct CColumnInfo {
    int32_t m_Left = 0;  // from the header's left edge; kept by RecalculateColumns
    int32_t m_Width = 0;
    CJString m_Name;           // the title, and the stem of the saved width's key
    CFont* m_pFont = nullptr;  // not owned
    bool m_bDividerVisible = true;
    CJustification m_Justification = eJustifyLeft;
    CColumnType m_Type = eColumnNumeric;
    unsigned int m_SortOrder = eSortAscending;
    unsigned int m_ID = 0xFFFFFFFFu;
};

class CJHeader : public CJWindow {
public:
    static constexpr int kNoColumn = -1;

    explicit CJHeader(const CJWindow* parent);
    ~CJHeader() override;

    // ---- Overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    void MouseDragCanceled(unsigned int buttons) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;

    // ---- Columns ----
    void AddColumn(const CJString* name, unsigned int width, CFont* font, CJustification justification,
                   CColumnType type, CColumnSortOrder order, unsigned int id);
    void RemoveAllColumns();
    unsigned int GetNumColumns() const { return unsigned(m_Columns.size()); }
    const CColumnInfo* GetColumn(unsigned int column) const;
    void SetColumnName(unsigned int column, const CJString* name);
    void SetColumnVisibleDivider(unsigned int column, bool visible);
    // Ignored out of range.
    void SetColumnSortOrder(unsigned int column, CColumnSortOrder order);
    // 0, -1, 0 and false out of range.
    int GetColumnWidth(unsigned int column) const;
    int GetColumnLeft(unsigned int column) const;
    unsigned int GetColumnID(unsigned int column) const;
    unsigned int GetColumnSortOrder(unsigned int column) const;
    bool GetColumnIsNumeric(unsigned int column) const;
    CJustification GetColumnJustification(unsigned int column) const;
    CFont* GetColumnFont(unsigned int column) const;
    // With clamp: at least 4 pixels, and with a fill width the last column keeps about 4.
    // Notifies the parent with code 1.
    void SetColumnWidth(unsigned int column, int width, bool clamp);
    void AdjustColumnWidth(unsigned int column, int delta, bool clamp);
    // The lefts from the widths; with a fill width the last column takes the rest.
    void RecalculateColumns();
    // The owning window sets it to the header's width when it lays itself out (0: no filling).
    void SetFillWidth(int width);
    int GetFillWidth() const { return m_FillWidth; }
    int GetTextMargin() const { return m_TextMargin; }
    unsigned int GetSortColumn() const { return m_SortColumn; }
    void SetSortColumn(unsigned int column) { m_SortColumn = column; }
    int GetResizingColumn() const { return m_ResizingColumn; }
    int GetPressedColumn() const { return m_PressedColumn; }
    const CColor& GetDividerColor() const { return m_DividerColor; }

    // Local points: the column whose right edge is at or right of x (x at or left of 0 is
    // column 0), and the column whose visible divider is within 3 pixels of x; -1 for none.
    int GetColumnUnderMouse(const CPoint* local) const;
    int GetColumnNearMouse(const CPoint* local) const;

    // Owned; the previous command is deleted. Runs after every title click.
    void SetCommandToExecuteWhenColumnPressed(CCommand* command);

    // The widths in the window settings file, in the section the parent's LoadPosition
    // remembered, one key "<name> Column Width" per column.
    void LoadColumnWidths();
    void SaveColumnWidths() const;

private:
    std::vector<CColumnInfo*> m_Columns;  // owned
    CColor m_DividerColor;
    int32_t m_ResizingColumn = kNoColumn;
    int32_t m_FillWidth = 0;
    int32_t m_TextMargin = 3;
    uint32_t m_SortColumn = 0;
    bool m_bPressedOver = false;
    bool m_bTitlePressed = false;
    int32_t m_PressedColumn = kNoColumn;
    CCommand* m_pColumnPressedCommand = nullptr;
};
