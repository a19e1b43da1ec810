// CDirtyRects: the changed areas of a frame, kept on a grid of 32 x 32 pixel cells with one
// dirty sub-rectangle per cell, and turned back into rectangles run by run.
#pragma once

#include <cstdint>

#include "runtime/Rect.h"

class CDirtyRects {
public:
    // One cell: its flag and its dirty sub-rectangle in pixels from the cell's corner.
    struct CCell {
        uint8_t m_Dirty;
        uint8_t m_Left;
        uint8_t m_Top;
        uint8_t m_Right;   // exclusive, at most the cell width
        uint8_t m_Bottom;  // exclusive, at most the cell height
    };
    static_assert(sizeof(CCell) == 5, "a cell record is five bytes");

    CDirtyRects();
    virtual ~CDirtyRects();
    CDirtyRects(const CDirtyRects&) = delete;
    // Copies every cell record; both grids have the same size.
    CDirtyRects& operator=(const CDirtyRects& other);
    // Adds the other's dirty cells: a cell dirty in both takes the union of the two.
    CDirtyRects& operator+=(const CDirtyRects& other);

    // Stores the size and rebuilds the grid (Initialize).
    void SetSize(int32_t width, int32_t height);
    // Cell size from the shifts, cell counts rounded up, every cell clean and empty.
    void Initialize();

    // Every cell dirty with the whole cell.
    void SetDirty();
    // Marks the rectangle (pixels, right and bottom exclusive); an empty one marks nothing.
    void SetDirty(const CRect* rect);
    // Every flag cleared (the sub-rectangles stay).
    void SetClean();
    // The cell's flag; false outside the grid.
    bool IsDirty(uint32_t cellX, uint32_t cellY) const;
    const CCell* GetCell(uint32_t cellX, uint32_t cellY) const;

    // The pixel rectangle of the run of dirty cells that starts at (cellX, cellY) and ends
    // before endX: a run goes on while a cell's sub-rectangle reaches its right edge and the
    // next cell is dirty from its left edge with the same top and bottom. cellX is left at
    // the run's last cell.
    void BuildDirtyRect(uint32_t* cellX, uint32_t cellY, uint32_t endX, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom) const;

    // Calls function(CRect) for each run of dirty cells (BuildDirtyRect's runs, row by row),
    // in pixels; a run may reach past the size into the last cells' rounding.
    template <class TFunction>
    void ForEachRect(TFunction function) const
    {
        for (uint32_t cy = 0; cy < m_CellsDown; ++cy)
            for (uint32_t cx = 0; cx < m_CellsAcross; ++cx) {
                if (!m_pCells[m_pRowTable[cy] + cx].m_Dirty)
                    continue;
                int32_t l, t, r, b;
                BuildDirtyRect(&cx, cy, m_CellsAcross, &l, &t, &r, &b);
                function(CRect(l, t, r, b));
            }
    }

    // Calls function(CRect) for each piece of a run of dirty cells that meets rect (pixels):
    // the run within rect's cells, cut to rect.
    template <class TFunction>
    void ForEachRectIn(const CRect& rect, TFunction function) const
    {
        if (!m_CellsAcross || !m_CellsDown || rect.IsEmpty())
            return;
        const uint32_t startX = uint32_t(rect.left > 0 ? rect.left : 0) >> m_ShiftX;
        const uint32_t startY = uint32_t(rect.top > 0 ? rect.top : 0) >> m_ShiftY;
        uint32_t endX = uint32_t(rect.right > 0 ? rect.right : 0) >> m_ShiftX;
        uint32_t endY = uint32_t(rect.bottom > 0 ? rect.bottom : 0) >> m_ShiftY;
        if (endX >= m_CellsAcross)
            endX = m_CellsAcross - 1;
        if (endY >= m_CellsDown)
            endY = m_CellsDown - 1;
        for (uint32_t cy = startY; cy <= endY; ++cy) {
            for (uint32_t cx = startX; cx <= endX; ++cx) {
                if (!m_pCells[m_pRowTable[cy] + cx].m_Dirty)
                    continue;
                int32_t l, t, r, b;
                BuildDirtyRect(&cx, cy, endX + 1, &l, &t, &r, &b);
                const CRect run(l, t, r, b);
                CRect piece;
                if (piece.IntersectRect(&run, &rect))
                    function(piece);
            }
        }
    }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint32_t GetCellsAcross() const { return m_CellsAcross; }
    uint32_t GetCellsDown() const { return m_CellsDown; }
    uint32_t GetCellWidth() const { return m_CellWidth; }
    uint32_t GetCellHeight() const { return m_CellHeight; }
    uint32_t GetShiftX() const { return m_ShiftX; }
    uint32_t GetShiftY() const { return m_ShiftY; }

private:
    CCell* Cell(uint32_t cellX, uint32_t cellY) { return m_pCells + m_pRowTable[cellY] + cellX; }
    const CCell* Cell(uint32_t cellX, uint32_t cellY) const { return m_pCells + m_pRowTable[cellY] + cellX; }

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t m_CellsAcross = 0;
    uint32_t m_CellsDown = 0;
    uint32_t* m_pRowTable = nullptr;
    CCell* m_pCells = nullptr;
    uint32_t m_CellWidth = 32;
    uint32_t m_CellHeight = 32;
    uint32_t m_ShiftX = 5;
    uint32_t m_ShiftY = 5;
};
