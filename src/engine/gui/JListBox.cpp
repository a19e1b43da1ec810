// The list box's data model and behaviour: binding a source, making and sorting lines, folders
// that open and close, selection, keys and type-ahead, the mouse, smooth scrolling and the
// scroll bar it builds for itself. The drawing and the tool tips are in JListBoxDraw.cpp.
#include "gui/JListBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/Header.h"
#include "gui/JScrollBar.h"
#include "gui/JWindowFunctionCommand.h"
#include "object/ListFilter.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/StringParse.h"
#include "runtime/VirtualArray.h"

// Turns a tree or array of items into m_Lines, a flat list of the rows now open, and keeps
// selection, scrolling and scroll bar in step with it. Binding a source rebuilds the lines;
// opening a folder inserts its children right below it and closing removes them. m_CurSel is a
// line number, so inserts and removals must shift it, while a node is looked up in the lines. A
// new selection from keys, typing or a drag passes through SetCurSelBySortedItemNumber, which sets
// m_DesiredScrollOffset; repeated Update calls then bring m_ScrollOffset to it.
bool g_CJListBox_HackToDisableScroll = false;

// The sort settings are static because qsort hands its comparison function no context. Sort fills
// them just before the call, and all list boxes share them, so two sorts must not run at the same
// time.
CVirtualTree* CJListBox::s_pSortSource = nullptr;
unsigned int CJListBox::s_SortColumn = 0;
bool CJListBox::s_bSortUseColumns = false;
bool CJListBox::s_NumericCompair = false;
bool CJListBox::s_bSortBackwards = false;
CJListBox::CCompareTextFunc CJListBox::s_pSortCompareText = nullptr;
CJListBox::CCompareNodesFunc CJListBox::s_pSortCompareNodes = nullptr;

namespace {

// Nested folders deeper than this are not followed (a tree that points back at itself).
constexpr unsigned int kMaxTreeDepth = 256;

// A node travels either as a pointer or as an unsigned long. The same value holds an item index or
// a folder's address, and IsArrayItem tells them apart.
void* ToNode(unsigned long value) { return reinterpret_cast<void*>(uintptr_t(value)); }
unsigned long FromNode(void* node) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(node)); }
// Depth 3 gives 8. From depth 32 on there is no bit left, and a shift that wide would be
// undefined, so such levels carry no last-child mark.
uint32_t DepthBit(uint32_t depth) { return depth < 32 ? 1u << depth : 0u; }

// The value of the leading digits, saturating; a leading minus sign makes it negative.
int64_t LeadingValue(const CJString& text, bool negative)
{
    int64_t value = 0;
    for (uint32_t i = 0; i < text.GetLen(); ++i) {
        const unsigned int c = text.GetCharacter(i);
        // The first character that is no digit ends the number, so "12.5" counts as 12 and text
        // without leading digits counts as 0.
        if (c < '0' || c > '9')
            break;
        // Once the value reaches 18 digits, further digits are dropped instead of overflowing, so
        // longer numbers compare by their first 18 digits.
        if (value < 100000000000000000LL)
            value = value * 10 + int64_t(c - '0');
    }
    return negative ? -value : value;
}

// One cell text prepared for comparing: the column field when sorting by columns, only digits
// and full stops (after a leading minus sign, remembered) when the column is numeric.
CJString SortKey(void* node, bool* negative)
{
    CJString text = CJListBox::s_pSortSource->GetNodeDisplayText(node);
    *negative = false;
    if (CJListBox::s_bSortUseColumns) {
        CJString field;
        ListItemExtractColumnText(text, &field, CJListBox::s_SortColumn);
        text = field;
        if (CJListBox::s_NumericCompair) {
            // The sign has to be read before StripAllBut removes it. A field " -1,234" becomes
            // "1234" with negative set, and LeadingValue turns that into -1234.
            CJString trimmed = text;
            trimmed.LTrim();
            *negative = trimmed.GetCharElse0(0) == '-';
            text.StripAllBut("0123456789.");
        }
    }
    text.LTrim();
    return text;
}

// Picks the first rule that applies: the node callback, the text callback, numeric order, then
// text order without regard to case. The node callback skips the making of sort keys. Lines that
// compare equal may end up in any order, since qsort is not stable.
int ListItemCompare(const void* a, const void* b)
{
    const CJListLineItem* lineA = static_cast<const CJListLineItem*>(a);
    const CJListLineItem* lineB = static_cast<const CJListLineItem*>(b);
    int r = 0;
    if (CJListBox::s_pSortCompareNodes) {
        r = CJListBox::s_pSortCompareNodes(CJListBox::s_SortColumn, CJListBox::s_pSortSource, lineA->m_pNode,
                                           lineB->m_pNode);
    } else {
        bool negativeA = false;
        bool negativeB = false;
        const CJString textA = SortKey(lineA->m_pNode, &negativeA);
        const CJString textB = SortKey(lineB->m_pNode, &negativeB);
        if (CJListBox::s_pSortCompareText) {
            r = CJListBox::s_pSortCompareText(CJListBox::s_SortColumn, textA.GetCharPtr(), textB.GetCharPtr(),
                                              CJListBox::s_pSortSource, lineA->m_pNode, lineB->m_pNode);
        } else if (CJListBox::s_NumericCompair) {
            // Three-way: a difference of two values may not fit an int.
            const int64_t valueA = LeadingValue(textA, negativeA);
            const int64_t valueB = LeadingValue(textB, negativeB);
            r = valueA < valueB ? -1 : (valueA > valueB ? 1 : 0);
        } else {
            r = textA.CompareNoCase(textB);
        }
    }
    // Swaps the sign by cases rather than by negating, because a callback may return the smallest
    // int, which has no positive counterpart.
    if (CJListBox::s_bSortBackwards)
        r = r < 0 ? 1 : (r > 0 ? -1 : 0);
    return r;
}

}  // namespace

// Fields are separated by tabs (character 9) and counted from 0. For "ab", tab, "cd", tab, "ef"
// and column 1, start becomes 3 and end is 5, which gives "cd". A column past the last tab gives
// an empty string.
void ListItemExtractColumnText(const CJString& text, CJString* out, unsigned int column)
{
    if (!out)
        return;
    uint32_t start = 0;
    for (unsigned int c = 0; c < column; ++c) {
        const int32_t tab = text.FindCharacter(9, start, true);
        if (tab < 0) {
            out->Empty();
            return;
        }
        start = uint32_t(tab) + 1;
    }
    const int32_t end = text.FindCharacter(9, start, true);
    *out = end < 0 ? text.Mid(start) : text.Mid(start, uint32_t(end) - start);
}

// ---- Construction and binding ----

CJListBox::CJListBox(const CJWindow* parent, CVirtualArray* source, const CListFilter* filter, unsigned int width,
                     CSortOption sort)
    : CJWindow(parent, "~CJListBox")
{
    // The defaults must be set before the source is bound, because binding already reads the
    // filter, the sort option and the line height. SizeToLines comes last, as it needs the
    // measured width and the line count.
    ConstructList(filter, width, sort);
    if (source)
        SetDataSource(source, filter);
    SizeToLines();
}

CJListBox::CJListBox(const CJWindow* parent, CVirtualTree* source, const CListFilter* filter, unsigned int width,
                     CSortOption sort)
    : CJWindow(parent, "~CJListBox")
{
    ConstructList(filter, width, sort);
    if (source)
        SetDataSource(source, filter, false);
    SizeToLines();
}

CJListBox::~CJListBox() = default;

void CJListBox::ConstructList(const CListFilter* filter, unsigned int width, CSortOption sort)
{
    m_MaxWidth = unsigned(Unit()) * width;
    m_pFilter = filter;
    m_CurSel = kNoLine;
    m_ScrollOffset = 0;
    m_DesiredScrollOffset = 0;
    m_HeightInItems = 1;
    m_bToolTips = true;
    m_bTargetable = true;
    m_bFramed = true;
    m_SortOption = sort;
    m_SpaceBetweenLines = unsigned(2 * Unit());
}

void CJListBox::SizeToLines()
{
    // Width is the widest line, capped at m_MaxWidth, plus the border. Height is the number of
    // visible lines times the line height plus the same border that GetNonBoarderHeight takes off
    // again.
    const int u = Unit();
    SetSize(int(std::min(m_MaxItemWidth, m_MaxWidth)) + 2 * u + 3,
            GetItemHeight() * int(m_NumVisibleLines) + 2 * u + 2);
    // Up to here the line count sets the height. From now on SetPos works the other way round and
    // derives the line count from the height.
    m_bHeightSetsLines = true;
}

// The unit for borders, indents and line spacing, a fifth of the font height rounded down: a
// height of 15 gives 3. It is 0 without a font.
int CJListBox::Unit() const { return m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) / 5 : 0; }

// Rebuilds all lines from the source; a null source leaves the list empty. Widths and line counts
// are worked out after the lines exist, and the scroll bar is fitted last because it depends on
// both.
void CJListBox::SetDataSource(CVirtualTree* source, const CListFilter* filter, bool showRoot)
{
    m_pFilter = filter;
    // Must be read before the lines are cleared, since GetCurSel finds the node through m_Lines.
    const unsigned long remembered = GetCurSel();
    m_pDataSource = source;
    // With the global flag set, the scroll position outlives the change of source.
    if (!g_CJListBox_HackToDisableScroll)
        SetVScrollOffsetPixels(0);
    m_CurSel = kNoLine;
    m_bHasFolders = false;
    m_Lines.clear();
    if (source) {
        void* root = source->GetRootNode();
        if (showRoot) {
            CJListLineItem line;
            line.m_pNode = root;
            line.m_bHasChildren = 1;
            line.m_pParentNode = root;
            // The root is the last line at depth 0, so bit 0 is set, and lines below inherit it.
            line.m_LastChildLevels = 1;
            m_Lines.push_back(line);
            Expand(0);
        } else {
            AddLinesForChildren(root, 0, 0, 0);
            CVirtualArray* array = source->GetVirtualArray();
            // With fewer than 15 items in the array, all folders start open.
            if (array && array->GetNumItems() < 15)
                ExpandAll();
        }
    }
    CalculateMaxItemWidth();
    // Only lines now shown have been measured, so half the width is added as room for text in
    // closed folders: 200 becomes 300.
    if (m_bHasFolders)
        m_MaxItemWidth += m_MaxItemWidth / 2;
    RecountVisibleLines();
    // The remembered node is handed back only while the new source still holds it: an item
    // index below its list's count, or a node some line shows. A stale node never reaches the
    // tree, where a number past the items is a folder's address.
    unsigned long reselect = kNone;
    if (remembered != kNone && source) {
        if (IsArrayItem(ToNode(remembered)) || GetOriginalItemsSortedPosition(remembered) != kNoLine)
            reselect = remembered;
    }
    // The parent is not told, even when the old selection has gone.
    SetCurSel(reselect, eDoNotNotifyParent);
    FixScrollBar();
}

// An array is shown through m_ArrayBridge, a member that presents it as a tree, so the rest of the
// class deals with trees only. The cast on null picks the tree overload.
void CJListBox::SetDataSource(CVirtualArray* source, const CListFilter* filter)
{
    if (!source) {
        SetDataSource(static_cast<CVirtualTree*>(nullptr), filter, false);
        return;
    }
    m_ArrayBridge.SetVirtualArray(source);
    SetDataSource(&m_ArrayBridge, filter, false);
}

void CJListBox::Refresh() { SetDataSource(m_pDataSource, m_pFilter, false); }

void CJListBox::Remove(unsigned int item)
{
    CVirtualArray* array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    if (!array)
        return;
    array->Remove(item);
    // The lines hold item indexes, so after the array changes they are rebuilt rather than
    // patched.
    SetDataSource(array, m_pFilter);
}

// A click on a column comes back through the command to SortByClickingHeader. Sort then asks the
// header for the column and order, so nothing about them is stored here. Null detaches the list
// from its header, and sorting falls back to the whole text.
void CJListBox::SetHeader(CJHeader* header)
{
    m_pHeader = header;
    if (header)
        header->SetCommandToExecuteWhenColumnPressed(
            new CJWindowFunctionCommand(this, &CJListBox::SortByClickingHeader));
}

void CJListBox::SortByClickingHeader() { Sort(0, GetNumLines()); }

// ---- Lines ----

bool CJListBox::IsArrayItem(void* node) const
{
    CVirtualArray* array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    return array && reinterpret_cast<uintptr_t>(node) < array->GetNumItems();
}

// Adds the visible children of a node that pass the filter as one block at the given position, and
// returns how many were added, without counting lines that opening a child adds. Together with
// Expand it recurses, and the depth limit ends a tree that contains itself.
uint32_t CJListBox::AddLinesForChildren(void* node, uint32_t depth, uint32_t position, uint32_t lastChildLevels)
{
    if (!m_pDataSource || depth > kMaxTreeDepth || position > m_Lines.size())
        return 0;
    CVirtualTree* source = m_pDataSource;
    CVirtualArray* array = source->GetVirtualArray();
    const bool filtering = array && m_pFilter;
    std::vector<CJListLineItem> added;
    const unsigned int count = source->GetNumChildren(node);
    for (unsigned int k = 0; k < count; ++k) {
        void* child = source->GetChild(node, k);
        if (!source->IsVisible(child))
            continue;
        bool keep = true;
        if (filtering) {
            if (!IsArrayItem(child)) {
                keep = m_pFilter->ShouldAutoFilterFolders()
                           ? NodeHasUnfilteredChildren(child, depth + 1)
                           : m_pFilter->ShouldFolderBeIncluded(source->GetNodeFullTextWithParentText(child));
            } else {
                const unsigned int item = CVirtualTree::NodeToIndex(child);
                // Item 0 stays whatever the filter says when its text contains "none", so the
                // choice of nothing remains available.
                keep = (item == 0 && array->GetJString(0).FindStringNoCase("none") >= 0) ||
                       m_pFilter->ShouldItemBeIncluded(array, item);
            }
        }
        if (!keep)
            continue;
        CJListLineItem line;
        line.m_pNode = child;
        line.m_bHasChildren = source->GetNumChildren(child) > 0 ? 1 : 0;
        line.m_Depth = depth;
        line.m_pParentNode = node;
        line.m_LastChildLevels = lastChildLevels;
        added.push_back(line);
    }
    const uint32_t n = uint32_t(added.size());
    if (n == 0)
        return 0;
    m_Lines.insert(m_Lines.begin() + position, added.begin(), added.end());
    // The selection is moved before the sort. The sort touches only the new block, which can't
    // contain the selected line, so the shifted number stays right.
    SelectionFollowsInsert(position, n);
    Sort(position, n);
    // Set after the sort, because only then is it known which sibling comes last. At depth 2, a
    // line that inherited 2 gets 2 | 4 = 6.
    m_Lines[position + n - 1].m_LastChildLevels |= DepthBit(depth);
    // With one or two children the last one is opened at once. Its own lines go in below this
    // block, so position and n still hold.
    if (n <= 2)
        Expand(position + n - 1);
    return n;
}

// Looks down through subfolders and stops at the first visible item the filter accepts, so a
// folder holding only rejected items counts as empty. Without an array or a filter a plain child
// count decides. Past the depth limit the answer is false.
bool CJListBox::NodeHasUnfilteredChildren(void* node, unsigned int depth) const
{
    if (!m_pDataSource)
        return false;
    CVirtualArray* array = m_pDataSource->GetVirtualArray();
    const unsigned int count = m_pDataSource->GetNumChildren(node);
    if (!array || !m_pFilter)
        return count > 0;
    if (depth > kMaxTreeDepth)
        return false;
    for (unsigned int k = 0; k < count; ++k) {
        void* child = m_pDataSource->GetChild(node, k);
        if (!m_pDataSource->IsVisible(child))
            continue;
        if (IsArrayItem(child) ? m_pFilter->ShouldItemBeIncluded(array, CVirtualTree::NodeToIndex(child))
                               : NodeHasUnfilteredChildren(child, depth + 1))
            return true;
    }
    return false;
}

// Measures the lines now in m_Lines, not those inside closed folders. It can turn m_bHasFolders on
// but not off; SetDataSource resets the flag before it rebuilds the lines.
void CJListBox::CalculateMaxItemWidth()
{
    m_MaxItemWidth = 0;
    if (!m_pDataSource)
        return;
    for (uint32_t i = 0; i < m_Lines.size(); ++i) {
        if (m_pFont)
            m_MaxItemWidth = std::max(m_MaxItemWidth, m_pFont->GetWidth(GetItemText(i)));
        if (m_Lines[i].m_bHasChildren)
            m_bHasFolders = true;
    }
    if (m_bHasFolders)
        m_MaxItemWidth += unsigned(4 * GetIndentPixels() + GetMaxIconWidth());
}

// Sorts one run of lines in place. Opening a folder passes just the new siblings, so children stay
// below their folder. Nothing moves unless the sort option is eSort.
void CJListBox::Sort(uint32_t first, uint32_t count)
{
    if (count == 0 || m_SortOption != eSort || !m_pDataSource || first + count > m_Lines.size())
        return;
    const CCompareTextFunc previousText = s_pSortCompareText;
    const CCompareNodesFunc previousNodes = s_pSortCompareNodes;
    s_pSortSource = m_pDataSource;
    s_pSortCompareText = m_pCompareTextFunc;
    s_pSortCompareNodes = m_pCompareNodesFunc;
    s_bSortBackwards = false;
    s_SortColumn = m_pHeader ? m_pHeader->GetSortColumn() : 0;
    s_bSortUseColumns = false;
    s_NumericCompair = false;
    // Without a header, or with a sort column it doesn't have, lines compare by their whole text,
    // ascending.
    if (m_pHeader && s_SortColumn < m_pHeader->GetNumColumns()) {
        s_bSortUseColumns = true;
        s_NumericCompair = m_pHeader->GetColumnIsNumeric(s_SortColumn);
        s_bSortBackwards = m_pHeader->GetColumnSortOrder(s_SortColumn) == eSortDescending;
    }
    // qsort moves the lines as raw bytes, so CJListLineItem must stay trivially copyable.
    std::qsort(&m_Lines[first], count, sizeof(CJListLineItem), &ListItemCompare);
    s_pSortCompareText = previousText;
    s_pSortCompareNodes = previousNodes;
}

void CJListBox::RecountVisibleLines() { m_NumVisibleLines = std::min(m_HeightInItems, GetNumLines()); }

// Keeps the selection on the same item when lines go in at or above it. With 2 lines inserted at
// 3, selection 5 becomes 7 and selection 2 stays.
void CJListBox::SelectionFollowsInsert(uint32_t position, uint32_t count)
{
    if (m_CurSel != kNoLine && m_CurSel >= position)
        m_CurSel += count;
}

void CJListBox::SelectionFollowsRemove(uint32_t first, uint32_t count, uint32_t folder)
{
    if (m_CurSel == kNoLine || m_CurSel < first)
        return;
    m_CurSel = m_CurSel < first + count ? folder : m_CurSel - count;
}

// ---- Tree ----

void CJListBox::Expand(uint32_t line)
{
    if (line >= m_Lines.size())
        return;
    CJListLineItem& item = m_Lines[line];
    if (!item.m_bHasChildren || item.m_bExpanded)
        return;
    item.m_bExpanded = 1;
    // A copy is needed because AddLinesForChildren inserts into m_Lines, which may move its
    // storage and leave the reference dangling.
    const CJListLineItem copy = item;
    AddLinesForChildren(copy.m_pNode, copy.m_Depth + 1, line + 1, copy.m_LastChildLevels);
    RecountVisibleLines();
    FixScrollBar();
}

// Removes the child directly below until the next line has another parent. An open child is
// collapsed first, so its own lines are gone before it is erased. A selection deep inside climbs
// folder by folder to this line, and the parent is not notified.
void CJListBox::Collapse(uint32_t line)
{
    if (line < m_Lines.size() && m_Lines[line].m_bExpanded) {
        m_Lines[line].m_bExpanded = 0;
        void* node = m_Lines[line].m_pNode;
        while (line + 1 < m_Lines.size() && m_Lines[line + 1].m_pParentNode == node) {
            if (m_Lines[line + 1].m_bExpanded)
                Collapse(line + 1);
            m_Lines.erase(m_Lines.begin() + (line + 1));
            SelectionFollowsRemove(line + 1, 1, line);
        }
        RecountVisibleLines();
    }
    FixScrollBar();
}

void CJListBox::ExpandAll()
{
    // The size is read anew on each turn. Expand inserts right after i, so the loop also reaches
    // and opens the folders it has just revealed.
    for (uint32_t i = 0; i < m_Lines.size(); ++i)
        if (m_Lines[i].m_bHasChildren && !m_Lines[i].m_bExpanded)
            Expand(i);
}

void CJListBox::CollapseAll()
{
    for (uint32_t i = 0; i < m_Lines.size(); ++i)
        if (m_Lines[i].m_bExpanded)
            Collapse(i);
}

void CJListBox::ExpandToShowNode(unsigned long node) { ExpandToShowNodeDepth(node, 0); }

// Opens the ancestors of a node from the top down: it recurses until it finds a parent that
// already has a line, then expands on the way back. A parent that is the root or the node itself
// ends the climb. The node's own folder is not opened.
void CJListBox::ExpandToShowNodeDepth(unsigned long node, unsigned int depth)
{
    if (!m_pDataSource || depth > kMaxTreeDepth)
        return;
    void* root = m_pDataSource->GetRootNode();
    void* item = ToNode(node);
    if (item != root && m_pDataSource->GetNumChildren(root) == 0)
        return;
    void* parent = m_pDataSource->GetParentNode(item);
    if (GetOriginalItemsSortedPosition(FromNode(parent)) == kNoLine && parent != root && parent != item)
        ExpandToShowNodeDepth(FromNode(parent), depth + 1);
    // Looked up again, since the recursion may have added the parent's line. A root without a line
    // needs no opening, because its children are the top lines.
    const uint32_t line = GetOriginalItemsSortedPosition(FromNode(parent));
    if (line != kNoLine)
        Expand(line);
}

// ---- Selection ----

unsigned long CJListBox::GetItemsOriginalItemNumber(uint32_t line) const
{
    return line < m_Lines.size() ? FromNode(m_Lines[line].m_pNode) : kNone;
}

// A linear search of the lines now present, so an item inside a closed folder gives kNoLine
// although the source holds it.
uint32_t CJListBox::GetOriginalItemsSortedPosition(unsigned long node) const
{
    void* wanted = ToNode(node);
    for (uint32_t i = 0; i < m_Lines.size(); ++i)
        if (m_Lines[i].m_pNode == wanted)
            return i;
    return kNoLine;
}

unsigned long CJListBox::GetCurSel() const { return GetItemsOriginalItemNumber(m_CurSel); }

CJString CJListBox::GetCurSelString() const { return GetItemText(m_CurSel); }

void CJListBox::SetValue(int node, CNotifyParentOption option)
{
    SetCurSel(node < 0 ? kNone : static_cast<unsigned long>(node), option);
}

CJString CJListBox::GetItemText(uint32_t line) const
{
    if (line >= m_Lines.size() || !m_pDataSource)
        return CJString();
    return m_pDataSource->GetNodeDisplayText(m_Lines[line].m_pNode);
}

CJString CJListBox::GetPrintedItemText(uint32_t line) const { return GetItemText(line); }

// Selects by node, opening closed folders on the way if the node has no line yet. A node that
// still can't be found, for instance one the filter rejects, clears the selection.
void CJListBox::SetCurSel(unsigned long node, CNotifyParentOption option)
{
    uint32_t line = kNoLine;
    if (node != kNone) {
        line = GetOriginalItemsSortedPosition(node);
        if (line == kNoLine && m_pDataSource) {
            // A number that is no item of the list would be taken for a folder's address.
            CVirtualArray* array = m_pDataSource->GetVirtualArray();
            if (!array || IsArrayItem(ToNode(node))) {
                ExpandToShowNode(node);
                line = GetOriginalItemsSortedPosition(node);
            }
        }
    }
    SetCurSelBySortedItemNumber(line, option);
}

bool CJListBox::IsLineSelectable(uint32_t line) const
{
    return line < m_Lines.size() && m_pDataSource && m_pDataSource->IsSelectable(m_Lines[line].m_pNode);
}

// An unselectable or out-of-range line leaves the selection as it was, while kNoLine clears it.
// The parent is told only of a real change, after m_CurSel is set, so it reads the new value.
void CJListBox::SetCurSelBySortedItemNumber(uint32_t line, CNotifyParentOption option)
{
    if (m_Lines.empty()) {
        m_CurSel = kNoLine;
        return;
    }
    if (line != kNoLine && (line >= m_Lines.size() || !IsLineSelectable(line)))
        return;
    const uint32_t old = m_CurSel;
    m_CurSel = line;
    if (line != kNoLine) {
        const int64_t height = GetItemHeight();
        const int64_t top = height * int64_t(line) - int64_t(m_ScrollOffset);
        const int64_t inner = GetNonBoarderHeight();
        if (top < 0) {
            m_DesiredScrollOffset = uint32_t(height * int64_t(line));
        } else if (inner != 0 && top + height - inner > 0) {
            m_DesiredScrollOffset = uint32_t(int64_t(m_ScrollOffset) + top + height - inner);
        }
        // A list showing a single line jumps there at once instead of gliding through Update.
        if (m_NumVisibleLines <= 1) {
            m_ScrollOffset = m_DesiredScrollOffset;
            if (m_pScrollBar)
                m_pScrollBar->SetValue(float(m_ScrollOffset), eDoNotNotifyParent);
        }
    }
    if (line != old && option == eNotifyParent)
        NotifyParent(eNotifyValueChanged);
}

void CJListBox::CenterSelection()
{
    if (m_CurSel == kNoLine || m_CurSel >= m_Lines.size())
        return;
    const int64_t visible = m_NumVisibleLines;
    int64_t top = std::max<int64_t>(int64_t(m_CurSel) - visible / 2, 0);
    if (top + visible > int64_t(m_Lines.size()))
        top = int64_t(m_Lines.size()) - visible;
    SetVScrollOffsetPixels(uint32_t(std::max<int64_t>(top, 0) * GetItemHeight()));
}

uint32_t CJListBox::FindFirstSelectableItem() const { return FindSelectableItemAfter(0); }

uint32_t CJListBox::FindLastSelectableItem() const
{
    return m_Lines.empty() ? kNoLine : FindSelectableItemBefore(GetNumLines() - 1);
}

uint32_t CJListBox::FindNextSelectableItem(uint32_t line) const
{
    return line + 1 < m_Lines.size() ? FindSelectableItemAfter(line + 1) : kNoLine;
}

uint32_t CJListBox::FindPrevSelectableItem(uint32_t line) const
{
    return line > 0 ? FindSelectableItemBefore(line - 1) : kNoLine;
}

uint32_t CJListBox::FindSelectableItemAfter(uint32_t line) const
{
    for (uint32_t i = line; i < m_Lines.size(); ++i)
        if (IsLineSelectable(i))
            return i;
    return kNoLine;
}

uint32_t CJListBox::FindSelectableItemBefore(uint32_t line) const
{
    if (m_Lines.empty())
        return kNoLine;
    for (uint32_t i = std::min(line, GetNumLines() - 1) + 1; i-- > 0;)
        if (IsLineSelectable(i))
            return i;
    return kNoLine;
}

// ---- Type-ahead ----

void CJListBox::ClearTypeAhead()
{
    m_TypedText.Empty();
    m_TypedMatchPos = 0;
    m_LastTypedTime = 0;
}

// Matches the start of the printed text without regard to case, and skips lines that have
// children.
uint32_t CJListBox::FindPrintedItem(const CJString& text) const
{
    const uint32_t length = text.GetLen();
    for (uint32_t i = 0; i < m_Lines.size(); ++i) {
        if (m_Lines[i].m_bHasChildren)
            continue;
        const CJString printed = GetPrintedItemText(i);
        if (printed.GetLen() >= length && printed.ComparePartialNoCase(text, length) == 0)
            return i;
    }
    return kNoLine;
}

uint32_t CJListBox::FindPrintedItemContaining(const CJString& text, uint32_t* pos) const
{
    // The first pass looks at lines without children, the second at all lines, so a folder is
    // found only when no plain line contains the text.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint32_t i = 0; i < m_Lines.size(); ++i) {
            if (pass == 0 && m_Lines[i].m_bHasChildren)
                continue;
            const int32_t at = GetPrintedItemText(i).FindStringNoCase(text);
            if (at >= 0) {
                if (pos)
                    *pos = uint32_t(at);
                return i;
            }
        }
    }
    return kNoLine;
}

// Searches the array itself, so it also finds items in closed folders. Only the file name part is
// compared, and pos counts from its start. The search wraps: with 10 items and start 7 it checks 7
// to 9, then 0 to 6.
unsigned long CJListBox::FindFlatItemContaining(const char* text, uint32_t* pos, unsigned int start) const
{
    CVirtualArray* array = m_pDataSource ? m_pDataSource->GetVirtualArray() : nullptr;
    if (!array || !text)
        return kNone;
    const unsigned int count = array->GetNumItems();
    auto search = [&](unsigned int from, unsigned int to) -> unsigned long {
        for (unsigned int i = from; i < to; ++i) {
            const char* name = array->GetString(i);
            if (!name)
                continue;
            const char* file = GetFileNameFromPathName(name);
            if (const char* found = stristr(file, text)) {
                if (pos)
                    *pos = uint32_t(found - file);
                return i;
            }
        }
        return kNone;
    };
    unsigned long found = search(std::min(start, count), count);
    if (found == kNone && start != 0)
        found = search(0, std::min(start, count));
    return found;
}

void CJListBox::SelectNextMathingItem()
{
    const unsigned long selected = GetCurSel();
    // Begins after the selected item, so repeated calls step through the matches. Thanks to the
    // wrap, the selected item comes last and stays selected if it is the only match.
    const unsigned int start = selected != kNone && IsArrayItem(ToNode(selected)) ? unsigned(selected) + 1 : 0u;
    uint32_t pos = 0;
    const unsigned long item = FindFlatItemContaining(m_TypedText.GetCharPtr(), &pos, start);
    if (item == kNone)
        return;
    SetCurSel(item, eNotifyParent);
    m_TypedMatchPos = pos;
}

// Adds a printable character, or removes one for key 8, then tries ever wider searches: the start
// of a line, anywhere in a line, then the whole array. Other keys drop the typed text and return
// false.
bool CJListBox::HandleTypingInList(unsigned int key)
{
    if (!((key >= 32 && key <= 126) || key == 8)) {
        ClearTypeAhead();
        return false;
    }
    const uint32_t now = GetSystemTickCount();
    // The unsigned difference stays right when the tick counter wraps round to 0. After a long
    // pause a new word begins.
    if (now - m_LastTypedTime > kTypeAheadMilliseconds)
        ClearTypeAhead();
    m_LastTypedTime = now;
    const bool wasEmpty = m_TypedText.IsEmpty();
    if (key == 8) {
        if (wasEmpty)
            return false;
        m_TypedText.RemovePartOfString(m_TypedText.GetLen() - 1, 1);
    } else {
        m_TypedText.Concatenate(int(key), 1);
    }

    uint32_t line = FindPrintedItem(m_TypedText);
    if (line != kNoLine) {
        SetCurSelBySortedItemNumber(line, eNotifyParent);
        m_TypedMatchPos = 0;
        return true;
    }
    uint32_t pos = 0;
    line = FindPrintedItemContaining(m_TypedText, &pos);
    if (line != kNoLine) {
        SetCurSelBySortedItemNumber(line, eNotifyParent);
        m_TypedMatchPos = pos;
        return true;
    }
    const unsigned long item = FindFlatItemContaining(m_TypedText.GetCharPtr(), &pos, 0);
    if (item != kNone) {
        SetCurSel(item, eNotifyParent);
        m_TypedMatchPos = pos;
        return true;
    }
    if (wasEmpty)
        return true;
    // A character that extends the text beyond all matches is taken back with an error sound, so
    // typing "abx" where only "ab" matches leaves "ab".
    for (int remove = key == 8 ? 2 : 1; remove > 0 && m_TypedText.ContainsSomething(); --remove)
        m_TypedText.RemovePartOfString(m_TypedText.GetLen() - 1, 1);
    PlayInterfaceSound(kSoundPlayerError);
    return true;
}

// ---- Keys ----

bool CJListBox::KeyDown(unsigned int key)
{
    if (CJWindow::KeyDown(key))
        return true;
    // These keys steer folders only when the list has some. In a flat list '+', '-', '*' and '/'
    // fall through to type-ahead.
    if (m_bHasFolders) {
        switch (key) {
        case kCharLeft:
            if (m_CurSel < m_Lines.size()) {
                // Left closes an open folder; on any other nested line it selects the parent.
                const CJListLineItem& line = m_Lines[m_CurSel];
                if (line.m_bExpanded)
                    Collapse(m_CurSel);
                else if (line.m_Depth != 0 && m_pDataSource)
                    SetCurSel(FromNode(m_pDataSource->GetParentNode(line.m_pNode)), eNotifyParent);
            }
            return true;
        case kCharRight:
        case '+': Expand(m_CurSel); return true;
        case '-': Collapse(m_CurSel); return true;
        case '*': ExpandAll(); return true;
        case '/': CollapseAll(); return true;
        default: break;
        }
    }
    const uint32_t count = GetNumLines();
    const bool selected = m_CurSel < count;
    uint32_t target = m_CurSel;
    bool movement = true;
    switch (key) {
    case 5: target = FindFirstSelectableItem(); break;
    case 14: target = FindLastSelectableItem(); break;
    case kCharUp:
        if (!selected)
            target = FindFirstSelectableItem();
        else if (m_CurSel != 0)
            target = FindPrevSelectableItem(m_CurSel);
        break;
    case kCharDown:
        if (!selected)
            target = FindFirstSelectableItem();
        else if (m_CurSel + 1 < count)
            target = FindNextSelectableItem(m_CurSel);
        break;
    // Moves up by the number of visible lines, then searches back towards the old selection for a
    // selectable line. With 10 visible, selection 25 starts at 15. Key 15 mirrors this downwards
    // from 35.
    case 7:
        if (!selected || m_CurSel < m_NumVisibleLines)
            target = FindFirstSelectableItem();
        else
            target = FindSelectableItemAfter(m_CurSel - m_NumVisibleLines);
        break;
    case 15:
        if (!selected)
            target = FindFirstSelectableItem();
        else if (uint64_t(m_CurSel) + m_NumVisibleLines >= count)
            target = FindLastSelectableItem();
        else
            target = FindSelectableItemBefore(m_CurSel + m_NumVisibleLines);
        break;
    default: movement = false; break;
    }
    if (movement) {
        if (target != m_CurSel)
            SetCurSelBySortedItemNumber(target, eNotifyParent);
        // Moving by key ends the typed word, even when the selection stayed where it was.
        ClearTypeAhead();
        return true;
    }
    if (key == kCharTab) {
        // With nothing typed, the key is left to the caller. Otherwise it steps to the next match,
        // and the renewed time keeps the typed text from expiring.
        if (m_TypedText.IsEmpty())
            return false;
        m_LastTypedTime = GetSystemTickCount();
        SelectNextMathingItem();
        return true;
    }
    if (key == '/' && selected) {
        // Completes a path-like name one folder at a time.
        const CJString text = GetPrintedItemText(m_CurSel);
        const uint32_t typed = m_TypedText.GetLen();
        if (typed < text.GetLen()) {
            // With "sky/clouds/day" selected and "sk" typed, the slash at 3 makes the typed text
            // "sky", and HandleTypingInList then appends the '/' itself. The next '/' extends it
            // to "sky/clouds/".
            const int32_t slash = text.FindCharacter('/', typed, true);
            if (slash >= 0) {
                m_TypedText = text.Mid(0, uint32_t(slash));
                m_LastTypedTime = GetSystemTickCount();
            }
        }
    }
    return HandleTypingInList(key);
}

// ---- Mouse ----

bool CJListBox::MouseDown(CMouseButtonNumber button, CPoint* point) { return CJWindow::MouseDown(button, point); }

bool CJListBox::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    // During the press that MouseDoubleClick passes on, m_bInDoubleClick keeps a drag from
    // changing the selection.
    if (!m_bInDoubleClick && (buttons & 1u) && point && m_VisibleRect.PtInRect(point->x, point->y)) {
        HandleLeftMouseDrag(point);
        return true;
    }
    return CJWindow::MouseDragged(point, delta, buttons, cursor);
}

bool CJListBox::HandleLeftMouseDrag(const CPoint* point)
{
    // In a list showing one line, a drag may make a first selection but doesn't change an existing
    // one.
    if (m_NumVisibleLines == 0 || (m_NumVisibleLines == 1 && m_CurSel != kNoLine))
        return false;
    const uint32_t line = GetItemUnderMouse(point);
    if (line >= m_Lines.size())
        return false;
    SetCurSelBySortedItemNumber(line, eNotifyParent);
    return true;
}

bool CJListBox::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* passedOn)
{
    if (button != eLeftButton || !point)
        return false;
    CJWindowDispatchScope scope;
    CPoint press = *point;
    m_bInDoubleClick = true;
    // The press is offered to the base class first, so a child window under the pointer can take
    // it. The double click counts for the list only if that fails.
    const bool taken = CJWindow::MouseDown(button, &press);
    m_bInDoubleClick = false;
    if (taken) {
        if (passedOn)
            *passedOn = true;
        return true;
    }
    // Acts on the selected line, not on the one under the pointer. A folder is toggled before the
    // parent is told, and folders are reported as activated too.
    if (m_CurSel < m_Lines.size()) {
        if (m_Lines[m_CurSel].m_bHasChildren) {
            if (m_Lines[m_CurSel].m_bExpanded)
                Collapse(m_CurSel);
            else
                Expand(m_CurSel);
        }
        NotifyParent(eNotifyActivated);
    }
    return true;
}

// A positive delta scrolls up, one line height for each unit. Steps are counted from the desired
// offset, so quick turns add up while the glide is still running. With fewer than two visible
// lines the wheel moves the selection instead.
bool CJListBox::MouseWheelMoved(int delta, CPoint*)
{
    if (m_NumVisibleLines < 2)
        return KeyDown(delta <= 0 ? kCharDown : kCharUp);
    SetDesiredVScrollOffsetPixels(int64_t(m_DesiredScrollOffset) - int64_t(delta) * GetItemHeight());
    return true;
}

// ---- Sizing and scrolling ----

int CJListBox::GetItemHeight() const
{
    return (m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) : 0) + GetSpaceBetweenLines();
}

int CJListBox::GetSpaceBetweenLines() const { return int(m_SpaceBetweenLines); }

int CJListBox::GetIndentPixels() const { return 4 * Unit(); }

int CJListBox::GetNonBoarderHeight() const { return std::max(GetHeight() - 2 * Unit() - 2, 0); }

// Asks for a number of lines and sets the height to fit. The visible count may be lower, since
// RecountVisibleLines caps it at the lines that exist.
void CJListBox::SetHeightInItems(uint32_t lines)
{
    m_HeightInItems = lines;
    RecountVisibleLines();
    SetHeight(int(int64_t(lines) * GetItemHeight() + 2 * Unit() + 2));
    FixScrollBar();
}

void CJListBox::FixWidth() { SetWidth(int(std::min(m_MaxWidth, m_MaxItemWidth)) + 2 * Unit() + 3); }

void CJListBox::SetPos(CRect* rect)
{
    CJWindow::SetPos(rect);
    if (!m_bHeightSetsLines)
        return;
    const int height = GetItemHeight();
    // A line that fits only in part is not counted: 110 pixels inside the margins at height 20
    // give 5 lines.
    m_HeightInItems = height > 0 ? uint32_t(std::max(GetHeight() - 2 * Margin(), 0) / height) : 0;
    RecountVisibleLines();
    if (m_pScrollBar && m_pScrollBar->GetPos().right != GetWidth())
        m_pScrollBar->SetXYPos(GetWidth() - m_pScrollBar->GetWidth(), m_pScrollBar->GetPos().top);
    FixScrollBar();
}

uint32_t CJListBox::GetItemUnderMouse(const CPoint* screen) const
{
    const int height = GetItemHeight();
    if (m_NumVisibleLines == 0 || height <= 0 || !screen)
        return kNoLine;
    CPoint local;
    ScreenToLocal(screen, &local);
    // Calculated signed, because a point above the first line would otherwise wrap to a huge line
    // number.
    const int64_t y = int64_t(local.y) - Unit() + m_ScrollOffset;
    return y < 0 ? kNoLine : uint32_t(y / height);
}

// Walks the columns, taking off each width. With widths 100 and 50, x 120 leaves 20 and gives
// column 1 with left edge 100. Right of the last column it returns -1; without a header or with a
// single column it returns 0.
int CJListBox::GetColumnUnderMouse(const CPoint* screen, unsigned int* columnLeft) const
{
    if (columnLeft)
        *columnLeft = 0;
    if (!m_pHeader || m_pHeader->GetNumColumns() < 2 || !screen)
        return 0;
    CPoint local;
    ScreenToLocal(screen, &local);
    int remaining = local.x;
    int left = 0;
    for (unsigned int c = 0; c < m_pHeader->GetNumColumns(); ++c) {
        const int width = m_pHeader->GetColumnWidth(c);
        if (width >= remaining) {
            if (columnLeft)
                *columnLeft = unsigned(left);
            return int(c);
        }
        remaining -= width;
        left += width;
    }
    return -1;
}

void CJListBox::GetItemPos(uint32_t line, CPoint* out) const
{
    if (!out)
        return;
    out->x = Margin();
    out->y = int(Unit() + int64_t(GetItemHeight()) * line + 1 - int64_t(m_ScrollOffset));
}

// The offset at which the last line sits at the bottom: 30 lines with 10 visible at height 20 give
// 400. It is 0 when all lines fit.
uint32_t CJListBox::GetMaxVScrollOffset() const
{
    if (m_Lines.size() <= m_NumVisibleLines)
        return 0;
    return uint32_t((m_Lines.size() - m_NumVisibleLines) * uint64_t(std::max(GetItemHeight(), 0)));
}

void CJListBox::SetDesiredVScrollOffsetPixels(int64_t offset)
{
    m_DesiredScrollOffset = uint32_t(std::clamp<int64_t>(offset, 0, GetMaxVScrollOffset()));
}

// Sets both offsets, so a position within range shows at once and Update has nothing left to do.
// The bar is set without notification, which would come back through ParentNotify.
void CJListBox::SetVScrollOffsetPixels(uint32_t offset)
{
    SetDesiredVScrollOffsetPixels(offset);
    m_ScrollOffset = offset;
    if (m_pScrollBar)
        m_pScrollBar->SetValue(float(offset), eDoNotNotifyParent);
}

void CJListBox::Update()
{
    if (m_ScrollOffset == m_DesiredScrollOffset)
        return;
    const int64_t d = int64_t(m_DesiredScrollOffset) - int64_t(m_ScrollOffset);
    const int64_t step = d < 0 ? -1 : 1;
    const int64_t height = GetItemHeight();
    const int64_t distance = d < 0 ? -d : d;
    // A long way is cut short to one line height before the target, then covered in steps of 4
    // pixels. From 0 to 100 at height 20 the offsets are 80, 84, 88, 92, 96 and 100. The last few
    // pixels are set exactly, so the movement can't overshoot.
    if (distance > height)
        m_ScrollOffset = uint32_t(int64_t(m_DesiredScrollOffset) - step * height);
    else if (distance >= 5)
        m_ScrollOffset = uint32_t(int64_t(m_ScrollOffset) + step * 4);
    else
        m_ScrollOffset = m_DesiredScrollOffset;
    if (m_pScrollBar)
        m_pScrollBar->SetValue(float(m_ScrollOffset), eDoNotNotifyParent);
}

bool CJListBox::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (sender && sender == m_pScrollBar && code == eNotifyValueChanged) {
        const float value = m_pScrollBar->GetValue();
        // Converting NaN or a value outside the range of uint32_t would be undefined, so it is
        // clamped first; 4.0e9 still fits.
        const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 4.0e9f);
        // Both offsets change together, so the list follows the bar directly instead of gliding
        // after it.
        m_ScrollOffset = m_DesiredScrollOffset = uint32_t(clamped);
        return true;
    }
    return CJWindow::ParentNotify(sender, code);
}

CJScrollBar* CJListBox::CreateScrollBar() { return new CJScrollBar(this, CJScrollBar::eVertical); }

// A bar is kept only when at least two lines are visible and more exist. A window without a size
// is left alone, as there is nothing to fit a bar to.
void CJListBox::FixScrollBar()
{
    if (GetWidth() == 0 || GetHeight() == 0)
        return;
    if (m_NumVisibleLines < m_Lines.size() && m_Lines.size() >= 2 && m_NumVisibleLines >= 2)
        BuildScrollBar();
    else
        DeleteScrollBar();
}

void CJListBox::BuildScrollBar()
{
    if (!m_pScrollBar) {
        const bool heightSetsLines = m_bHeightSetsLines;
        // While this is off, SetPos returns early, so size changes made here neither recount the
        // lines nor come back into FixScrollBar with the bar half set up. Each way out of this
        // block must restore it.
        m_bHeightSetsLines = false;
        m_EdgeMargin = 0;
        CJScrollBar* bar = CreateScrollBar();
        if (!bar) {
            m_bHeightSetsLines = heightSetsLines;
            return;
        }
        m_pScrollBar = bar;
        SetWidth(GetWidth() - bar->GetWidth());
        AddChild(bar, eWinPosParentRightEdge, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        m_bHeightSetsLines = heightSetsLines;
    } else if (m_pScrollBar->GetHeight() != GetHeight()) {
        m_pScrollBar->SetHeight(GetHeight());
    }
    // Range and steps are renewed on each call, since opening or closing a folder changes the line
    // count while the bar stays.
    m_pScrollBar->SetRange(0.0f, float(GetMaxVScrollOffset()));
    m_pScrollBar->SetLineStep(float(GetItemHeight()));
    m_pScrollBar->SetPageStep(float(GetHeight()));
    m_pScrollBar->SetValue(float(m_ScrollOffset), eDoNotNotifyParent);
}

void CJListBox::DeleteScrollBar()
{
    CJScrollBar* bar = m_pScrollBar;
    if (!bar)
        return;
    // Cleared before the bar is hidden and destroyed, so that code reached during this finds no
    // bar rather than a dying one.
    m_pScrollBar = nullptr;
    bar->ShowWindow(false, eLeaveFocus);
    bar->Destroy();
}
