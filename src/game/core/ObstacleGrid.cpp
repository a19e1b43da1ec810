// The broad phase of the moving-polygon collision: obstacles sorted into a uniform grid by their
// swept boxes, looked up by a mover's swept box.
#include "game/core/ObstacleGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells are about the size of an obstacle, within these bounds, and never more than
// kMaximumCells along a side.
constexpr float kSmallestCell = 16.0f;
constexpr float kLargestCell = 256.0f;
constexpr int kMaximumCells = 128;

bool Meets(const CObstacleGrid::CBox& a, const CObstacleGrid::CBox& b)
{
    return a.m_Left <= b.m_Right && b.m_Left <= a.m_Right && a.m_Top <= b.m_Bottom && b.m_Top <= a.m_Bottom;
}

// The cell of a coordinate, clamped into the grid. Monotonic in the coordinate, so that two
// boxes that meet share a cell.
int CellOf(float v, float origin, float cellsPerPixel, int count)
{
    const double cell = std::floor((double(v) - double(origin)) * double(cellsPerPixel));
    return int(std::clamp(cell, 0.0, double(count - 1)));
}

}  // namespace

CObstacleGrid::CBox CObstacleGrid::SweptBox(long left, long top, long right, long bottom, float ax, float ay, float bx,
                                            float by)
{
    CBox box;
    box.m_Left = std::min(ax, bx) + float(left);
    box.m_Top = std::min(ay, by) + float(top);
    box.m_Right = std::max(ax, bx) + float(right);
    box.m_Bottom = std::max(ay, by) + float(bottom);
    return box;
}

bool CObstacleGrid::IsOrdinary(const CBox& box)
{
    // Written so that NaN fails.
    return std::fabs(box.m_Left) <= kOrdinaryRange && std::fabs(box.m_Top) <= kOrdinaryRange &&
           std::fabs(box.m_Right) <= kOrdinaryRange && std::fabs(box.m_Bottom) <= kOrdinaryRange &&
           box.m_Left <= box.m_Right && box.m_Top <= box.m_Bottom;
}

void CObstacleGrid::Begin(uint32_t generation)
{
    m_Valid = false;
    m_Generation = generation;
    m_Entries.clear();
    m_Everywhere.clear();
}

void CObstacleGrid::Add(uint32_t index, const CBox& swept)
{
    if (IsOrdinary(swept))
        m_Entries.push_back({index, swept});
    else
        m_Everywhere.push_back(index);
}

void CObstacleGrid::Finish()
{
    m_Valid = true;
    m_CellStart.assign(2, 0);
    m_CellItems.clear();
    m_Columns = m_Rows = 1;
    m_OriginX = m_OriginY = 0.0f;
    m_CellsPerPixel = 1.0f / kSmallestCell;
    if (m_Entries.empty())
        return;

    CBox all = m_Entries[0].m_Box;
    double sizes = 0.0;
    for (const CEntry& entry : m_Entries) {
        const CBox& box = entry.m_Box;
        all.m_Left = std::min(all.m_Left, box.m_Left);
        all.m_Top = std::min(all.m_Top, box.m_Top);
        all.m_Right = std::max(all.m_Right, box.m_Right);
        all.m_Bottom = std::max(all.m_Bottom, box.m_Bottom);
        sizes += double(std::max(box.m_Right - box.m_Left, box.m_Bottom - box.m_Top));
    }
    const float width = all.m_Right - all.m_Left;
    const float height = all.m_Bottom - all.m_Top;
    float cell = std::clamp(float(sizes / double(m_Entries.size())), kSmallestCell, kLargestCell);
    cell = std::max({cell, width / float(kMaximumCells), height / float(kMaximumCells)});
    m_OriginX = all.m_Left;
    m_OriginY = all.m_Top;
    m_CellsPerPixel = 1.0f / cell;
    m_Columns = std::clamp(int(width / cell) + 1, 1, kMaximumCells);
    m_Rows = std::clamp(int(height / cell) + 1, 1, kMaximumCells);

    // Counted, then filled: each cell's items in list order.
    const size_t cells = size_t(m_Columns) * size_t(m_Rows);
    m_CellStart.assign(cells + 1, 0);
    auto forEachCell = [this](const CBox& box, auto&& body) {
        const int c0 = CellOf(box.m_Left, m_OriginX, m_CellsPerPixel, m_Columns);
        const int c1 = CellOf(box.m_Right, m_OriginX, m_CellsPerPixel, m_Columns);
        const int r0 = CellOf(box.m_Top, m_OriginY, m_CellsPerPixel, m_Rows);
        const int r1 = CellOf(box.m_Bottom, m_OriginY, m_CellsPerPixel, m_Rows);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                body(size_t(r) * size_t(m_Columns) + size_t(c));
    };
    for (const CEntry& entry : m_Entries)
        forEachCell(entry.m_Box, [this](size_t at) { ++m_CellStart[at + 1]; });
    for (size_t i = 0; i < cells; ++i)
        m_CellStart[i + 1] += m_CellStart[i];
    m_CellItems.resize(m_CellStart[cells]);
    std::vector<uint32_t> fill(m_CellStart.begin(), m_CellStart.end() - 1);
    for (uint32_t e = 0; e < uint32_t(m_Entries.size()); ++e)
        forEachCell(m_Entries[e].m_Box, [&](size_t at) { m_CellItems[fill[at]++] = e; });
    m_Seen.assign(m_Entries.size(), 0);
    m_Query = 0;
}

const std::vector<uint32_t>* CObstacleGrid::Query(const CBox& mover)
{
    if (!IsOrdinary(mover))
        return nullptr;
    CBox grown = mover;
    grown.m_Left -= kMoverMargin;
    grown.m_Top -= kMoverMargin;
    grown.m_Right += kMoverMargin;
    grown.m_Bottom += kMoverMargin;
    m_Result.clear();
    if (!m_Entries.empty()) {
        if (++m_Query == 0) {
            std::fill(m_Seen.begin(), m_Seen.end(), 0);
            m_Query = 1;
        }
        const int c0 = CellOf(grown.m_Left, m_OriginX, m_CellsPerPixel, m_Columns);
        const int c1 = CellOf(grown.m_Right, m_OriginX, m_CellsPerPixel, m_Columns);
        const int r0 = CellOf(grown.m_Top, m_OriginY, m_CellsPerPixel, m_Rows);
        const int r1 = CellOf(grown.m_Bottom, m_OriginY, m_CellsPerPixel, m_Rows);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const size_t at = size_t(r) * size_t(m_Columns) + size_t(c);
                for (uint32_t k = m_CellStart[at]; k < m_CellStart[at + 1]; ++k) {
                    const uint32_t e = m_CellItems[k];
                    if (m_Seen[e] == m_Query)
                        continue;
                    m_Seen[e] = m_Query;
                    if (Meets(m_Entries[e].m_Box, grown))
                        m_Result.push_back(m_Entries[e].m_Index);
                }
            }
        }
    }
    m_Result.insert(m_Result.end(), m_Everywhere.begin(), m_Everywhere.end());
    std::sort(m_Result.begin(), m_Result.end());
    return &m_Result;
}
