// The editor's grid over the playfield: the size is clamped to at least 2 and at most the frame,
// the offset to the range from minus one step to the last column, and no line is drawn left of
// or above the first one.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CallLogFrame.h"
#include "game/editor/BrickLayoutEditor.h"

namespace {

struct CGridCase {
    const char* m_Name;
    CPoint m_Size;
    CPoint m_Offset;
    std::vector<int> m_Columns;  // x of the vertical lines, left to right
    std::vector<int> m_Rows;     // y of the horizontal lines, top to bottom
};

void PrintTo(const CGridCase& c, std::ostream* out) { *out << c.m_Name; }

class LevelEditorGrid : public testing::TestWithParam<CGridCase> {
protected:
    void SetUp() override { m_Saved = CLevelEditorOptions::Instance().m_ShowGrid; }
    void TearDown() override
    {
        CLevelEditorOptions& options = CLevelEditorOptions::Instance();
        options.m_ShowGrid = m_Saved;
        options.m_GridSize = CPoint(40, 40);
        options.m_GridOffset = CPoint(10, 10);
    }
    bool m_Saved = false;
};

}  // namespace

TEST_P(LevelEditorGrid, DrawsItsLinesFromTheClampedOffset)
{
    const CGridCase& c = GetParam();
    CLevelEditorOptions& options = CLevelEditorOptions::Instance();
    options.m_ShowGrid = true;
    options.m_GridSize = c.m_Size;
    options.m_GridOffset = c.m_Offset;
    CCallLogFrame frame(100, 80);
    CBrickLayoutEditorWindow::DrawGrid(&frame);

    std::vector<int> columns;
    std::vector<int> rows;
    for (const CDrawCall& line : frame.CallsOf("Line")) {
        if (line.m_Rect.left == line.m_Rect.right) {
            columns.push_back(line.m_Rect.left);
            EXPECT_EQ(line.m_Rect.top, 0);
            EXPECT_EQ(line.m_Rect.bottom, 80);
        } else {
            rows.push_back(line.m_Rect.top);
            EXPECT_EQ(line.m_Rect.left, 0);
            EXPECT_EQ(line.m_Rect.right, 100);
        }
        EXPECT_EQ(line.m_Color.GetGreen(), 255u) << "the grid colour";
    }
    // Only lines that fall inside the frame are drawn.
    std::erase_if(columns, [](int x) { return x < 0; });
    std::erase_if(rows, [](int y) { return y < 0; });
    EXPECT_EQ(columns, c.m_Columns);
    EXPECT_EQ(rows, c.m_Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelEditorGrid,
    testing::Values(CGridCase{"Defaults", {40, 40}, {10, 10}, {10, 50, 90}, {10, 50}},
                    CGridCase{"OffsetFarLeftStartsOneStepBefore", {40, 40}, {-500, -500}, {0, 40, 80}, {0, 40}},
                    CGridCase{"OffsetPastTheEndDrawsTheLastColumn", {40, 40}, {150, 150}, {99}, {79}},
                    CGridCase{"StepAtLeastTwo",
                              {1, 0},
                              {0, 70},
                              {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32,
                               34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62, 64, 66,
                               68, 70, 72, 74, 76, 78, 80, 82, 84, 86, 88, 90, 92, 94, 96, 98},
                              {70, 72, 74, 76, 78}},
                    CGridCase{"StepAtMostTheFrame", {500, 500}, {10, 10}, {10}, {10}}),
    [](const testing::TestParamInfo<CGridCase>& info) { return std::string(info.param.m_Name); });

TEST(LevelEditorGridOff, DrawsNothingWhileTheOptionIsOff)
{
    const bool saved = CLevelEditorOptions::Instance().m_ShowGrid;
    CLevelEditorOptions::Instance().m_ShowGrid = false;
    CCallLogFrame frame(100, 80);
    CBrickLayoutEditorWindow::DrawGrid(&frame);
    EXPECT_TRUE(frame.m_Calls.empty());
    CLevelEditorOptions::Instance().m_ShowGrid = saved;
}
