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

// Touching edges count as meeting, so the grid does not drop a pair that shares just a border.
bool Meets(const CObstacleGrid::CBox& a, const CObstacleGrid::CBox& b)
{
    return a.m_Left <= b.m_Right && b.m_Left <= a.m_Right && a.m_Top <= b.m_Bottom && b.m_Top <= a.m_Bottom;
}

bool Inside(const CObstacleGrid::CBox& inner, const CObstacleGrid::CBox& outer)
{
    return outer.m_Left <= inner.m_Left && inner.m_Right <= outer.m_Right && outer.m_Top <= inner.m_Top &&
           inner.m_Bottom <= outer.m_Bottom;
}

// The cell of an ordinary coordinate, clamped into the grid. Monotonic in the coordinate, so that
// two boxes that meet share a cell.
int CellOf(float v, float origin, float cellsPerPixel, int count)
{
    const float cell = (v - origin) * cellsPerPixel;
    // The negated test also sends NaN to cell 0, along with coordinates left of or above the
    // origin, which a mover's box may have.
    if (!(cell > 0.0f))
        return 0;
    return std::min(int(cell), count - 1);  // truncation is the floor here
}

}  // namespace

// Covers the box at both ends of the move and the straight path between them. Bounds -10 to 10
// moving from x = 100 to 130 give 90 to 140.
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

bool CObstacleGrid::Covers(uint32_t index, const CBox* swept) const
{
    if (!swept)
        return true;  // a candidate the test passes over costs a look, nothing more
    const uint32_t entry = index < m_EntryOf.size() ? m_EntryOf[index] : kNotHeld;
    if (entry == kEverywhere)
        return true;
    // Lying inside is enough: the cells were chosen for the held box, so a smaller one is still
    // found from them. An obstacle the grid does not hold fails, and so does one whose box is no
    // longer ordinary.
    return entry != kNotHeld && IsOrdinary(*swept) && Inside(*swept, m_Entries[entry].m_Box);
}

CObstacleGrid::CCells CObstacleGrid::CellsOf(const CBox& box) const
{
    return {CellOf(box.m_Left, m_OriginX, m_CellsPerPixel, m_Columns),
            CellOf(box.m_Top, m_OriginY, m_CellsPerPixel, m_Rows),
            CellOf(box.m_Right, m_OriginX, m_CellsPerPixel, m_Columns),
            CellOf(box.m_Bottom, m_OriginY, m_CellsPerPixel, m_Rows)};
}

// The grid stays invalid until Finish, so a half-built one does not report itself valid. The count
// presets the index table; Add grows it for a larger index.
void CObstacleGrid::Begin(uint32_t generation, uint32_t count)
{
    m_State = eInvalid;
    m_Generation = generation;
    m_Entries.clear();
    m_Everywhere.clear();
    m_EntryOf.assign(count, kNotHeld);
}

void CObstacleGrid::Add(uint32_t index, const CBox& swept)
{
    if (index >= m_EntryOf.size())
        m_EntryOf.resize(size_t(index) + 1, kNotHeld);
    if (IsOrdinary(swept)) {
        m_EntryOf[index] = uint32_t(m_Entries.size());
        m_Entries.push_back({index, swept, {}});
    } else {
        m_EntryOf[index] = kEverywhere;
        m_Everywhere.push_back(index);
    }
}

void CObstacleGrid::Finish()
{
    m_State = eValid;
    m_CellStart.assign(2, 0);
    m_CellItems.clear();
    m_Columns = m_Rows = 1;
    m_OriginX = m_OriginY = 0.0f;
    m_CellsPerPixel = 1.0f / kSmallestCell;
    if (m_Entries.empty())
        return;

    CBox all = m_Entries[0].m_Box;
    float sizes = 0.0f;
    for (const CEntry& entry : m_Entries) {
        const CBox& box = entry.m_Box;
        all.m_Left = std::min(all.m_Left, box.m_Left);
        all.m_Top = std::min(all.m_Top, box.m_Top);
        all.m_Right = std::max(all.m_Right, box.m_Right);
        all.m_Bottom = std::max(all.m_Bottom, box.m_Bottom);
        sizes += std::max(box.m_Right - box.m_Left, box.m_Bottom - box.m_Top);
    }
    const float width = all.m_Right - all.m_Left;
    const float height = all.m_Bottom - all.m_Top;
    // The mean of the longer sides sets the cell size, then the cell is widened if the extent
    // would need more than 128 cells. Sizes 20 and 40 give 30; across a width of 6400 that becomes
    // 6400 / 128 = 50.
    float cell = std::clamp(sizes / float(m_Entries.size()), kSmallestCell, kLargestCell);
    cell = std::max({cell, width / float(kMaximumCells), height / float(kMaximumCells)});
    m_OriginX = all.m_Left;
    m_OriginY = all.m_Top;
    m_CellsPerPixel = 1.0f / cell;
    // The extra cell takes the part of the extent that does not fill a whole one, and gives an
    // extent of zero width its one column.
    m_Columns = std::clamp(int(width * m_CellsPerPixel) + 1, 1, kMaximumCells);
    m_Rows = std::clamp(int(height * m_CellsPerPixel) + 1, 1, kMaximumCells);

    // Counted, then filled: each cell's items in list order.
    const size_t cells = size_t(m_Columns) * size_t(m_Rows);
    // Counts go one slot late, so that the running sum turns them into starts. Counts 2, 0, 3
    // become 0, 2, 2, 5: cell 2 holds items 2 to 4.
    m_CellStart.assign(cells + 1, 0);
    for (CEntry& entry : m_Entries) {
        entry.m_Cells = CellsOf(entry.m_Box);
        const CCells& c = entry.m_Cells;
        for (int r = c.m_Top; r <= c.m_Bottom; ++r)
            for (int x = c.m_Left; x <= c.m_Right; ++x)
                ++m_CellStart[size_t(r) * size_t(m_Columns) + size_t(x) + 1];
    }
    for (size_t i = 0; i < cells; ++i)
        m_CellStart[i + 1] += m_CellStart[i];
    m_CellItems.resize(m_CellStart[cells]);
    // A copy of the starts serves as write positions, since m_CellStart itself has to stay as it
    // is for queries.
    std::vector<uint32_t> fill(m_CellStart.begin(), m_CellStart.end() - 1);
    for (uint32_t e = 0; e < uint32_t(m_Entries.size()); ++e) {
        const CCells& c = m_Entries[e].m_Cells;
        for (int r = c.m_Top; r <= c.m_Bottom; ++r)
            for (int x = c.m_Left; x <= c.m_Right; ++x)
                m_CellItems[fill[size_t(r) * size_t(m_Columns) + size_t(x)]++] = e;
    }
    m_Seen.assign(m_Entries.size(), 0);
    m_Query = 0;
}

// The result points at m_Result, which the next query overwrites, so it has to be used up before
// then.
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
        // Each query has its own number, which marks an entry as taken without clearing m_Seen.
        // When the counter wraps to 0, old marks could match again, hence the reset.
        if (++m_Query == 0) {
            std::fill(m_Seen.begin(), m_Seen.end(), 0);
            m_Query = 1;
        }
        const CCells c = CellsOf(grown);
        for (int r = c.m_Top; r <= c.m_Bottom; ++r) {
            for (int x = c.m_Left; x <= c.m_Right; ++x) {
                const size_t at = size_t(r) * size_t(m_Columns) + size_t(x);
                for (uint32_t k = m_CellStart[at]; k < m_CellStart[at + 1]; ++k) {
                    const uint32_t e = m_CellItems[k];
                    if (m_Seen[e] == m_Query)
                        continue;
                    m_Seen[e] = m_Query;
                    // Sharing a cell is a coarse match; the boxes themselves decide.
                    if (Meets(m_Entries[e].m_Box, grown))
                        m_Result.push_back(m_Entries[e].m_Index);
                }
            }
        }
    }
    m_Result.insert(m_Result.end(), m_Everywhere.begin(), m_Everywhere.end());
    // Cells give entries in cell order and the obstacles without a cell come last, so sorting by
    // index restores list order.
    std::sort(m_Result.begin(), m_Result.end());
    return &m_Result;
}
