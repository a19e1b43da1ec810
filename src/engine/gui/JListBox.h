// CJListBox: the toolkit's list control. It shows the items of a tree or a flat named list as
// lines of text, optionally as an expandable tree with icons and connector lines, optionally
// split into columns under a CJHeader; it sorts its lines, keeps one selection, follows the
// keyboard (arrows, pages, tree keys, type-ahead) and scrolls smoothly with its own scroll bar.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/JWindow.h"
#include "object/VirtualTree.h"

class CJHeader;
class CListFilter;
class CVirtualArray;

// One shown line, in display order.
struct CJListLineItem {
    void* m_pNode = nullptr;     // the tree node (for a flat list: the item index)
    uint8_t m_bExpanded = 0;     // the line's children are inserted below it
    uint8_t m_bHasChildren = 0;  // a folder
    uint32_t m_Depth = 0;
    void* m_pParentNode = nullptr;
    // Bit d: at depth d the line, or its ancestor there, is the last of its group.
    uint32_t m_LastChildLevels = 0;
};

// The n-th tab-separated field of a line's text (empty past the last field).
void ListItemExtractColumnText(const CJString& text, CJString* out, unsigned int column);

class CJListBox : public CJWindow {
public:
    // 1 sorts the lines; 0 keeps the source's order.
    enum CSortOption : unsigned int {
        eDoNotSort = 0,
        eSort = 1,
    };
    // The node value of "no node" and "no line".
    static constexpr unsigned long kNone = ~0ul;
    static constexpr uint32_t kNoLine = 0xFFFFFFFFu;
    // Type-ahead text older than this starts anew.
    static constexpr uint32_t kTypeAheadMilliseconds = 2000;

    typedef int (*CCompareTextFunc)(unsigned int column, const char* textA, const char* textB, CVirtualTree* source,
                                    void* nodeA, void* nodeB);
    typedef int (*CCompareNodesFunc)(unsigned int column, CVirtualTree* source, void* nodeA, void* nodeB);

    // width is in layout units (999999: no limit).
    CJListBox(const CJWindow* parent, CVirtualArray* source, const CListFilter* filter, unsigned int width,
              CSortOption sort);
    CJListBox(const CJWindow* parent, CVirtualTree* source, const CListFilter* filter, unsigned int width,
              CSortOption sort);
    ~CJListBox() override;

    // ---- CJWindow overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool GetLooksDisabled() override { return false; }
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* passedOn) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    bool MouseWheelMoved(int delta, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    void SetPos(CRect* rect) override;
    bool UpdateToolTip(const CPoint* point) override;
    int GetIntValue() override { return int(GetCurSel()); }
    using CJWindow::Draw;
    using CJWindow::SetValue;
    using CJWindow::Update;

    // ---- Added operations (the drawing ones in JListBoxDraw.cpp) ----
    virtual void DrawList(COffsetClippedProxyFrame* frame, CBox3DShadeDirection shade);
    // The node of the selected line, kNone for none.
    virtual unsigned long GetCurSel() const;
    virtual CJString GetCurSelString() const;
    virtual void SetValue(int node, CNotifyParentOption option);
    virtual CJString GetToolTipForCell(unsigned int row, unsigned int column);
    virtual void PrintTextLine(COffsetClippedProxyFrame* frame, int x, int y, int dx, int dy, int line);
    virtual void PrintText(COffsetClippedProxyFrame* frame, int x, int y, int line, const CJString& text);
    virtual void DrawCell(COffsetClippedProxyFrame* frame, int x, int y, int line, int column, const CJString& text,
                          CFont* font);
    virtual CJString GetPrintedItemText(uint32_t line) const;
    virtual int GetItemHeight() const;
    virtual int GetSpaceBetweenLines() const;
    virtual int GetIndentPixels() const;
    virtual void Expand(uint32_t line);
    virtual void DrawEndConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y, unsigned int level,
                                  bool leaf);
    virtual void DrawStartConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y, unsigned int level,
                                    bool leaf);
    virtual void DrawMiddleConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y,
                                     unsigned int level, bool leaf);
    virtual void DrawLineConnector(COffsetClippedProxyFrame* frame, unsigned int x, unsigned int y, unsigned int level,
                                   bool leaf);
    virtual void DrawSelectionRect(COffsetClippedProxyFrame* frame, unsigned int y);
    virtual void DrawOpenIcon(COffsetClippedProxyFrame* frame, unsigned int centreX, unsigned int centreY);
    virtual void DrawClosedIcon(COffsetClippedProxyFrame* frame, unsigned int centreX, unsigned int centreY);
    virtual void DrawLeafIcon(COffsetClippedProxyFrame* frame, unsigned int centreX, unsigned int centreY);
    virtual int GetMaxIconWidth();
    virtual CJScrollBar* CreateScrollBar();

    // ---- Binding ----
    void SetDataSource(CVirtualTree* source, const CListFilter* filter, bool showRoot);
    void SetDataSource(CVirtualArray* source, const CListFilter* filter);
    void Refresh();
    // Removes the item from the source's list and rebinds it; nothing without a list.
    void Remove(unsigned int item);
    CVirtualTree* GetDataSource() const { return m_pDataSource; }
    // The flat list bound through the bridge the box carries, or null.
    CVirtualArray* GetBoundArray()
    {
        return m_pDataSource == &m_ArrayBridge ? m_ArrayBridge.GetVirtualArray() : nullptr;
    }
    const CListFilter* GetFilter() const { return m_pFilter; }
    void SetHeader(CJHeader* header);
    CJHeader* GetHeader() const { return m_pHeader; }
    void SortByClickingHeader();
    void SetSortOption(CSortOption sort) { m_SortOption = sort; }
    CSortOption GetSortOption() const { return m_SortOption; }
    void SetCompareTextFunc(CCompareTextFunc function) { m_pCompareTextFunc = function; }
    void SetCompareNodesFunc(CCompareNodesFunc function) { m_pCompareNodesFunc = function; }

    // ---- Selection ----
    // The node of a line (kNone for kNoLine), and the first line showing a node (kNoLine).
    unsigned long GetItemsOriginalItemNumber(uint32_t line) const;
    uint32_t GetOriginalItemsSortedPosition(unsigned long node) const;
    void SetCurSel(unsigned long node, CNotifyParentOption option);
    void SetCurSelBySortedItemNumber(uint32_t line, CNotifyParentOption option);
    uint32_t GetCurSelLine() const { return m_CurSel; }
    CJString GetItemText(uint32_t line) const;
    uint32_t FindPrintedItem(const CJString& text) const;
    uint32_t FindPrintedItemContaining(const CJString& text, uint32_t* pos) const;
    unsigned long FindFlatItemContaining(const char* text, uint32_t* pos, unsigned int start) const;
    void SelectNextMathingItem();
    void CenterSelection();
    const CJString& GetTypedText() const { return m_TypedText; }
    uint32_t GetTypedMatchPos() const { return m_TypedMatchPos; }

    // ---- Tree ----
    void Collapse(uint32_t line);
    void ExpandAll();
    void CollapseAll();
    void ExpandToShowNode(unsigned long node);

    // ---- Lines ----
    uint32_t GetNumLines() const { return uint32_t(m_Lines.size()); }
    const CJListLineItem& GetLine(uint32_t line) const { return m_Lines[line]; }
    bool GetHasFolders() const { return m_bHasFolders; }
    unsigned int GetMaxItemWidth() const { return m_MaxItemWidth; }
    void CalculateMaxItemWidth();

    // ---- Sizing and scrolling ----
    void SetHeightInItems(uint32_t lines);
    uint32_t GetHeightInItems() const { return m_HeightInItems; }
    uint32_t GetNumVisibleLines() const { return m_NumVisibleLines; }
    void FixWidth();
    // kNoLine when no line shows; callers compare the answer with the line count.
    uint32_t GetItemUnderMouse(const CPoint* screen) const;
    int GetColumnUnderMouse(const CPoint* screen, unsigned int* columnLeft) const;
    void GetItemPos(uint32_t line, CPoint* out) const;
    void ResetScrollOffset() { SetVScrollOffsetPixels(0); }
    void SetVScrollOffsetPixels(uint32_t offset);
    void SetDesiredVScrollOffsetPixels(int64_t offset);
    uint32_t GetMaxVScrollOffset() const;
    uint32_t GetVScrollOffset() const { return m_ScrollOffset; }
    uint32_t GetDesiredVScrollOffset() const { return m_DesiredScrollOffset; }
    // One step of the smooth scroll; run once per draw.
    void Update();
    int GetNonBoarderHeight() const;
    CJScrollBar* GetScrollBar() const { return m_pScrollBar; }

    // ---- Modes ----
    void SetComboDisplay(bool on) { m_bComboDisplay = on; }
    bool GetComboDisplay() const { return m_bComboDisplay; }
    void SetSelectionOnly(bool on) { m_bSelectionOnly = on; }
    bool GetSelectionOnly() const { return m_bSelectionOnly; }
    void SetLeafAsOpenFolder(bool on) { m_bLeafAsOpenFolder = on; }
    void SetToolTips(bool on) { m_bToolTips = on; }
    void SetMaxWidthPixels(unsigned int width) { m_MaxWidth = width; }

    // The settings ListItemCompare reads while a sort runs.
    static CVirtualTree* s_pSortSource;
    static unsigned int s_SortColumn;
    static bool s_bSortUseColumns;
    static bool s_NumericCompair;
    static bool s_bSortBackwards;
    static CCompareTextFunc s_pSortCompareText;
    static CCompareNodesFunc s_pSortCompareNodes;

protected:
    // The part both constructors share; the source is bound by the caller's form.
    void ConstructList(const CListFilter* filter, unsigned int width, CSortOption sort);
    void SizeToLines();
    // Lines for the visible, kept children of node at position; returns how many were added.
    uint32_t AddLinesForChildren(void* node, uint32_t depth, uint32_t position, uint32_t lastChildLevels);
    bool NodeHasUnfilteredChildren(void* node, unsigned int depth) const;
    // Whether a node of the source is an item of its list (as opposed to a folder).
    bool IsArrayItem(void* node) const;
    void Sort(uint32_t first, uint32_t count);
    void FixScrollBar();
    void BuildScrollBar();
    void DeleteScrollBar();
    void RecountVisibleLines();
    // After lines were inserted or removed at position, the selection keeps to its line.
    void SelectionFollowsInsert(uint32_t position, uint32_t count);
    void SelectionFollowsRemove(uint32_t first, uint32_t count, uint32_t folder);
    bool HandleLeftMouseDrag(const CPoint* point);
    bool HandleTypingInList(unsigned int key);
    void ClearTypeAhead();
    bool IsLineSelectable(uint32_t line) const;
    uint32_t FindFirstSelectableItem() const;
    uint32_t FindLastSelectableItem() const;
    uint32_t FindNextSelectableItem(uint32_t line) const;
    uint32_t FindPrevSelectableItem(uint32_t line) const;
    uint32_t FindSelectableItemAfter(uint32_t line) const;
    uint32_t FindSelectableItemBefore(uint32_t line) const;
    void ExpandToShowNodeDepth(unsigned long node, unsigned int depth);
    int Unit() const;
    int Margin() const { return Unit() + 1; }
    // The icon frames of the user-interface element list (null when missing).
    CFrame* IconFrame(unsigned int which);
    void DrawIcon(COffsetClippedProxyFrame* frame, CFrame* icon, unsigned int centreX, unsigned int centreY);
    CRect ClipLeftOfScrollBar(const CRect& clip) const;

    std::vector<CJListLineItem> m_Lines;
    uint32_t m_CurSel = kNoLine;
    uint32_t m_ScrollOffset = 0;
    uint32_t m_DesiredScrollOffset = 0;
    uint32_t m_NumVisibleLines = 0;
    uint32_t m_HeightInItems = 1;
    CSortOption m_SortOption = eSort;
    CVirtualTree* m_pDataSource = nullptr;
    unsigned int m_MaxItemWidth = 0;
    const CListFilter* m_pFilter = nullptr;
    CJString m_TypedText;
    uint32_t m_TypedMatchPos = 0;
    uint32_t m_LastTypedTime = 0;
    unsigned int m_MaxWidth = 0;
    bool m_bComboDisplay = false;
    bool m_bSelectionOnly = false;
    bool m_bHeightSetsLines = false;
    bool m_bHasFolders = false;
    unsigned int m_SpaceBetweenLines = 0;
    bool m_bLeafAsOpenFolder = false;
    CCompareTextFunc m_pCompareTextFunc = nullptr;
    CCompareNodesFunc m_pCompareNodesFunc = nullptr;
    CJHeader* m_pHeader = nullptr;
    CJScrollBar* m_pScrollBar = nullptr;
    CVirtualTreeToVirtualArrayBridge m_ArrayBridge{nullptr};
    bool m_bToolTips = true;
    // Set while a double click routes its press again, so the press selects nothing.
    bool m_bInDoubleClick = false;
};

// Callers set it around a rebind to keep the scroll position.
extern bool g_CJListBox_HackToDisableScroll;
