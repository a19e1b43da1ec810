// CDirtyRects: marking rectangles on the cell grid and building runs of dirty cells.

#include "image/DirtyRect.h"

#include <cstring>
#include <new>

CDirtyRects::CDirtyRects() = default;

CDirtyRects::~CDirtyRects()
{
    delete[] m_pRowTable;
    delete[] m_pCells;
}

// Rebuilds the grid even when the size is unchanged, so all marks are lost.
void CDirtyRects::SetSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
    Initialize();
}

void CDirtyRects::Initialize()
{
    delete[] m_pRowTable;
    delete[] m_pCells;
    // The pointers are cleared because an empty grid allocates nothing, and the destructor or the
    // next call deletes them again.
    m_pRowTable = nullptr;
    m_pCells = nullptr;
    // Cell sizes are powers of two, so shifts can replace divisions. The edges inside a cell are
    // stored in 8 bits, so a shift may be at most 7: a cell size of 256 would be stored as 0.
    m_CellWidth = 1u << m_ShiftX;
    m_CellHeight = 1u << m_ShiftY;
    // Rounds up so that a partial last cell is counted: width 100 with a shift of 5 gives (100 +
    // 31) >> 5 = 4 cells, where 3 would cover only 96 pixels.
    m_CellsAcross = m_Width > 0 ? (uint32_t(m_Width) + m_CellWidth - 1) >> m_ShiftX : 0;
    m_CellsDown = m_Height > 0 ? (uint32_t(m_Height) + m_CellHeight - 1) >> m_ShiftY : 0;
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    if (count) {
        m_pRowTable = new (std::nothrow) uint32_t[m_CellsDown];
        m_pCells = new (std::nothrow) CCell[count];
        if (!m_pRowTable || !m_pCells) {
            delete[] m_pRowTable;
            delete[] m_pCells;
            m_pRowTable = nullptr;
            m_pCells = nullptr;
            // If either allocation fails, the grid becomes empty. With counts of 0 the loops over
            // the cells do nothing and IsDirty answers false.
            m_CellsAcross = m_CellsDown = 0;
            return;
        }
        for (uint32_t y = 0; y < m_CellsDown; ++y)
            m_pRowTable[y] = y * m_CellsAcross;
        std::memset(m_pCells, 0, count * sizeof(CCell));
    }
}

CDirtyRects& CDirtyRects::operator=(const CDirtyRects& other)
{
    if (this == &other)
        return *this;
    // The cells are copied as one block below, so both grids must first have the same shape.
    if (other.m_CellsAcross != m_CellsAcross || other.m_CellsDown != m_CellsDown || other.m_ShiftX != m_ShiftX ||
        other.m_ShiftY != m_ShiftY) {
        m_ShiftX = other.m_ShiftX;
        m_ShiftY = other.m_ShiftY;
        SetSize(other.m_Width, other.m_Height);
    }
    // Tested again because SetSize can fail to allocate.
    if (m_pCells && other.m_pCells)
        std::memcpy(m_pCells, other.m_pCells, size_t(m_CellsAcross) * m_CellsDown * sizeof(CCell));
    return *this;
}

CDirtyRects& CDirtyRects::operator+=(const CDirtyRects& other)
{
    if (this == &other || !m_pCells || !other.m_pCells || other.m_CellsAcross != m_CellsAcross ||
        other.m_CellsDown != m_CellsDown)
        return *this;
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    for (size_t i = 0; i < count; ++i) {
        const CCell& from = other.m_pCells[i];
        // The edges of a clean cell are stale and must not be merged.
        if (!from.m_Dirty)
            continue;
        CCell& to = m_pCells[i];
        // Two dirty cells merge into their bounding box, which can cover pixels neither had
        // marked: (0, 0, 4, 4) and (20, 20, 32, 32) give (0, 0, 32, 32).
        if (to.m_Dirty) {
            if (from.m_Left < to.m_Left)
                to.m_Left = from.m_Left;
            if (from.m_Top < to.m_Top)
                to.m_Top = from.m_Top;
            if (from.m_Right > to.m_Right)
                to.m_Right = from.m_Right;
            if (from.m_Bottom > to.m_Bottom)
                to.m_Bottom = from.m_Bottom;
        } else {
            to = from;
        }
    }
    return *this;
}

void CDirtyRects::SetDirty()
{
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    for (size_t i = 0; i < count; ++i)
        m_pCells[i] = CCell{1, 0, 0, uint8_t(m_CellWidth), uint8_t(m_CellHeight)};
}

void CDirtyRects::SetDirty(const CRect* rect)
{
    if (!rect || rect->left >= rect->right || rect->top >= rect->bottom || !m_pCells)
        return;
    // The limit is whole cells, not the width and height. After this clipping no coordinate is
    // negative, which the unsigned shifts below rely on.
    const CRect grid(0, 0, int32_t(m_CellsAcross * m_CellWidth), int32_t(m_CellsDown * m_CellHeight));
    CRect r;
    if (!r.IntersectRect(rect, &grid))
        return;
    auto clamp = [](int32_t v, int32_t limit) { return uint8_t(v < 0 ? 0 : (v > limit ? limit : v)); };
    const int32_t cw = int32_t(m_CellWidth), ch = int32_t(m_CellHeight);
    // Right and bottom are exclusive, hence the - 1: with 32-pixel cells a right edge of 64 ends
    // in cell 1, not in cell 2, which may lie outside the grid.
    const uint32_t lastX = uint32_t(r.right - 1) >> m_ShiftX;
    const uint32_t lastY = uint32_t(r.bottom - 1) >> m_ShiftY;
    for (uint32_t cy = uint32_t(r.top) >> m_ShiftY; cy <= lastY; ++cy) {
        const int32_t oy = int32_t(cy << m_ShiftY);
        for (uint32_t cx = uint32_t(r.left) >> m_ShiftX; cx <= lastX; ++cx) {
            const int32_t ox = int32_t(cx << m_ShiftX);
            // Edges are relative to the cell and clamped to it. With 32-pixel cells, 10 to 70
            // becomes 10 to 32, 0 to 32 and 0 to 6.
            const uint8_t left = clamp(r.left - ox, cw), top = clamp(r.top - oy, ch);
            const uint8_t right = clamp(r.right - ox, cw), bottom = clamp(r.bottom - oy, ch);
            CCell* cell = Cell(cx, cy);
            if (!cell->m_Dirty) {
                *cell = CCell{1, left, top, right, bottom};
            } else {
                if (left < cell->m_Left)
                    cell->m_Left = left;
                if (top < cell->m_Top)
                    cell->m_Top = top;
                if (right > cell->m_Right)
                    cell->m_Right = right;
                if (bottom > cell->m_Bottom)
                    cell->m_Bottom = bottom;
            }
        }
    }
}

// Clears only the flags; the old edges stay until SetDirty or += overwrites them.
void CDirtyRects::SetClean()
{
    const size_t count = size_t(m_CellsAcross) * m_CellsDown;
    for (size_t i = 0; i < count; ++i)
        m_pCells[i].m_Dirty = 0;
}

bool CDirtyRects::IsDirty(uint32_t cellX, uint32_t cellY) const
{
    if (cellX >= m_CellsAcross || cellY >= m_CellsDown)
        return false;
    return Cell(cellX, cellY)->m_Dirty != 0;
}

// The pointer refers into the grid and is invalid once SetSize rebuilds it.
const CDirtyRects::CCell* CDirtyRects::GetCell(uint32_t cellX, uint32_t cellY) const
{
    if (cellX >= m_CellsAcross || cellY >= m_CellsDown)
        return nullptr;
    return Cell(cellX, cellY);
}

// Starts at *cellX and leaves it on the last cell joined, so a scan goes on at *cellX + 1. The
// first cell's dirty flag is not tested here; the caller must do that. endX is exclusive.
void CDirtyRects::BuildDirtyRect(uint32_t* cellX, uint32_t cellY, uint32_t endX, int32_t* left, int32_t* top,
                                 int32_t* right, int32_t* bottom) const
{
    if (*cellX >= m_CellsAcross || cellY >= m_CellsDown) {
        *left = *top = *right = *bottom = 0;
        return;
    }
    const CCell* cell = Cell(*cellX, cellY);
    const int32_t ox = int32_t(*cellX << m_ShiftX), oy = int32_t(cellY << m_ShiftY);
    *left = ox + cell->m_Left;
    *top = oy + cell->m_Top;
    *right = ox + cell->m_Right;
    *bottom = oy + cell->m_Bottom;
    while (*cellX + 1 < m_CellsAcross && *cellX + 1 < endX) {
        const CCell* next = Cell(*cellX + 1, cellY);
        // Cells join only when they touch without a gap and share top and bottom, so the result
        // covers exactly the marked parts. The three cells 10 to 32, 0 to 32 and 0 to 6 give 10 to
        // 70.
        if (cell->m_Right != m_CellWidth || !next->m_Dirty || next->m_Left != 0 || next->m_Top != cell->m_Top ||
            next->m_Bottom != cell->m_Bottom)
            break;
        ++*cellX;
        *right = int32_t(*cellX << m_ShiftX) + next->m_Right;
        // The next gap test must look at the right edge of the cell just joined.
        cell = next;
    }
}
