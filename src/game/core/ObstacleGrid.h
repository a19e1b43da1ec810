// CObstacleGrid, the broad phase of the moving-polygon collision: a uniform grid over the swept
// bounds of a sprite list's obstacles that answers, for a mover's move, the obstacles whose
// bounds test could pass, in list order, so that the narrow test sees exactly the pairs it would
// have seen without it and nothing else changes.
#pragma once

#include <cstdint>
#include <vector>

class CObstacleGrid {
public:
    // A box in playfield coordinates.
    struct CBox {
        float m_Left = 0.0f;
        float m_Top = 0.0f;
        float m_Right = 0.0f;
        float m_Bottom = 0.0f;
    };

    // Pixels added around a mover's swept box. The bounds test of the moving polygons rounds the
    // boxes outwards to whole pixels and adds a pixel of its own on each side: by at most 2.5
    // pixels it reaches past the exact boxes, and the float sums it is made of stray by far less
    // than a pixel inside kOrdinaryRange.
    static constexpr float kMoverMargin = 4.0f;
    // Coordinates beyond this (or not finite) are not sorted into cells: such an obstacle is a
    // candidate for every mover, and such a mover is tested against every obstacle.
    static constexpr float kOrdinaryRange = 65536.0f;

    // Whether the grid fits the list in its present state: the generation is the list's change
    // count, so that a list changed since is seen.
    bool IsValid(uint32_t generation) const { return m_State == eValid && m_Generation == generation; }
    // The obstacles have moved (a new step): built again before the next query.
    void Invalidate() { m_State = eInvalid; }
    // The obstacles may have changed (the game heard of a hit): checked before the next query.
    void Suspect()
    {
        if (m_State == eValid)
            m_State = eSuspect;
    }
    // Whether the grid was built for the list as it is and only needs its obstacles checked.
    bool IsSuspect(uint32_t generation) const { return m_State == eSuspect && m_Generation == generation; }
    // The check of a suspect grid, obstacle by obstacle: whether the list index's swept box now
    // (null: an obstacle the test passes over whatever the mover) lies inside what the grid holds
    // for it. When every obstacle passes, Confirm makes the grid valid again.
    bool Covers(uint32_t index, const CBox* swept) const;
    void Confirm() { m_State = eValid; }
    // Building: Begin, then Add for each obstacle in list order with the box its polygon sweeps
    // this step, then Finish sorts them into cells.
    void Begin(uint32_t generation, uint32_t count);
    void Add(uint32_t index, const CBox& swept);
    void Finish();
    // The obstacles whose swept box meets the mover's box (grown by kMoverMargin), as list
    // indices in ascending order, each once. Null when the mover's box is not ordinary: every
    // obstacle is then a candidate.
    const std::vector<uint32_t>* Query(const CBox& mover);

    // The box a polygon with those whole-pixel bounds sweeps from a to b.
    static CBox SweptBox(long left, long top, long right, long bottom, float ax, float ay, float bx, float by);
    static bool IsOrdinary(const CBox& box);

private:
    enum CState { eInvalid, eSuspect, eValid };
    // The cells a box covers, clamped into the grid.
    struct CCells {
        int m_Left, m_Top, m_Right, m_Bottom;
    };
    struct CEntry {
        uint32_t m_Index;
        CBox m_Box;
        CCells m_Cells;
    };
    static constexpr uint32_t kNotHeld = 0xFFFFFFFFu;
    static constexpr uint32_t kEverywhere = 0xFFFFFFFEu;

    CCells CellsOf(const CBox& box) const;

    CState m_State = eInvalid;
    uint32_t m_Generation = 0;
    float m_OriginX = 0.0f;
    float m_OriginY = 0.0f;
    float m_CellsPerPixel = 0.0f;
    int m_Columns = 0;
    int m_Rows = 0;
    std::vector<CEntry> m_Entries;       // every ordinary obstacle, in list order
    std::vector<uint32_t> m_EntryOf;     // per list index its entry, kNotHeld or kEverywhere
    std::vector<uint32_t> m_CellStart;   // per cell its first item; one more at the end
    std::vector<uint32_t> m_CellItems;   // entry numbers, per cell in list order
    std::vector<uint32_t> m_Everywhere;  // list indices of obstacles with boxes not ordinary
    std::vector<uint32_t> m_Seen;        // per entry the query that last took it
    uint32_t m_Query = 0;
    std::vector<uint32_t> m_Result;
};
