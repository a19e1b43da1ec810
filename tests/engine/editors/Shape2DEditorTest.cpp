// The shape editor driven directly in shape coordinates: building a new shape click by click,
// picking, splitting segments, dragging and merging points, the undo steps of a drag, the control
// points that follow their end point, and what it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RecordingFrame.h"
#include "ShapeEditorTestClasses.h"
#include "app/Keyboard.h"
#include "editors/Shape2DEditor.h"
#include "gui/JWindow.h"
#include "object/Undo.h"

using Kestrovar::CShape2D;

namespace {

// Keeps the shape in a test object (the undo manager's document) and records every hand-over.
class CTestShapeHolder : public CShape2DHolder {
public:
    explicit CTestShapeHolder(CEditorTestShape* object) : m_pObject(object) {}
    const CShape2D* GetpShape() const override { return &m_pObject->m_Shape; }
    void SetShape(const CShape2D* shape, bool finished) override
    {
        m_pObject->m_Shape = *shape;
        m_Flags.push_back(finished);
    }
    CEditorTestShape* m_pObject;
    std::vector<bool> m_Flags;
};

// "M x,y L x,y ..." with C for the two-coordinate and Q for the three-coordinate curve.
std::string Describe(const CShape2D& shape)
{
    std::string text;
    uint32_t c = 0;
    for (uint32_t s = 0; s < shape.GetNumSegments(); ++s) {
        uint32_t type = shape.GetSegmentType(s);
        const char* letter = type == CShape2D::kMoveTo                 ? "M"
                             : type == CShape2D::kLineTo               ? "L"
                             : type == CShape2D::kTwoCoordinateCurve   ? "C"
                             : type == CShape2D::kThreeCoordinateCurve ? "Q"
                                                                       : "?";
        text += text.empty() ? letter : std::string(" ") + letter;
        for (uint32_t k = 0; k < CShape2D::GetCoordinateCountForType(type); ++k, ++c) {
            const CFPoint& p = shape.GetCoordinate(c);
            text += ' ';
            text += std::to_string(int(p.x));
            text += ',';
            text += std::to_string(int(p.y));
        }
    }
    return text;
}

// The closed square (0, 0), (100, 0), (100, 100), (0, 100) of five coordinates.
CShape2D ClosedSquare()
{
    CShape2D shape;
    shape.MoveTo(0, 0);
    shape.LineTo(100, 0);
    shape.LineTo(100, 100);
    shape.LineTo(0, 100);
    shape.Close();
    return shape;
}

class CShape2DEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_pDocument = &m_Object;
        s_pUndo = std::make_unique<CUndo>();
        CUndo::SetInstanceFunctionPointer([] { return s_pUndo.get(); });
        CUndo::SetGetCurrentLevelStateFunction([]() -> CObject* { return s_pDocument; });
        Keys().FlushKeys(eFlushDontPumpEvents);
    }
    void TearDown() override
    {
        for (unsigned int key : {kKeyLeftShift, kKeyRightShift, kKeyLeftCtrl, kKeyRightCtrl})
            Keys().SetKeyUp(key);
        Keys().FlushKeys(eFlushDontPumpEvents);
        CUndo::SetInstanceFunctionPointer(nullptr);
        CUndo::SetGetCurrentLevelStateFunction(nullptr);
        s_pUndo.reset();
        s_pDocument = nullptr;
    }
    static CKeyboard& Keys() { return CKeyboard::Instance(); }

    // Starts editing the shape (it becomes the object's).
    void Edit(const CShape2D& shape)
    {
        m_Object.m_Shape = shape;
        m_Editor.SelectShape(&m_Holder);
        m_Holder.m_Flags.clear();
    }
    bool Press(float x, float y, CMouseButtonNumber button = eLeftButton)
    {
        return m_Editor.MouseDown(button, CFPoint(x, y));
    }
    // A left-button drag from one point to another in steps of at most 4 units, then the release.
    void Drag(CFPoint from, CFPoint to)
    {
        ASSERT_TRUE(m_Editor.MouseDown(eLeftButton, from));
        CFPoint at = from;
        while (at.x != to.x || at.y != to.y) {
            CFPoint previous = at;
            at.x += std::clamp(to.x - at.x, -4.0f, 4.0f);
            at.y += std::clamp(to.y - at.y, -4.0f, 4.0f);
            m_Editor.MouseMoved(previous, at);
        }
        EXPECT_TRUE(m_Editor.MouseUp(eLeftButton, to));
    }
    // Undoes every step; answers how many there were.
    int UndoAll()
    {
        int steps = 0;
        while (s_pUndo->Undo(&m_Object))
            ++steps;
        return steps;
    }
    std::vector<uint32_t> Selection() const
    {
        return std::vector<uint32_t>(m_Editor.GetSelection().begin(), m_Editor.GetSelection().end());
    }
    const CShape2D& Shape() const { return m_Object.m_Shape; }

    static inline std::unique_ptr<CUndo> s_pUndo;
    static inline CObject* s_pDocument = nullptr;
    CEditorTestShape m_Object;
    CTestShapeHolder m_Holder{&m_Object};
    CShape2DEditor m_Editor;
};

}  // namespace

TEST_F(CShape2DEditorTest, ANewShapeIsBuiltClickByClickAndClosedAtItsFirstPointOrByTheRightButton)
{
    struct CCase {
        const char* name;
        int finish;  // 0: a click within 8 of the first point; 1: the right button; 2: Shift + right button
        const char* expected;
    };
    const CCase cases[] = {
        {"click on the first point", 0, "M 0,0 L 50,0 L 50,50 L 0,0"},
        {"right button", 1, "M 0,0 L 50,0 L 50,50 L 0,0"},
        {"Shift + right button", 2, "M 0,0 L 50,0 L 50,50"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(CShape2D());
        ASSERT_TRUE(Press(0, 0));
        EXPECT_TRUE(m_Editor.IsDrawing());
        ASSERT_TRUE(Press(50, 0));
        ASSERT_TRUE(Press(50, 50));
        if (c.finish == 0) {
            ASSERT_TRUE(Press(5, -5));
        } else {
            if (c.finish == 2)
                Keys().SetKeyDown(kKeyRightShift);
            ASSERT_TRUE(Press(30, 30, eRightButton));
            Keys().SetKeyUp(kKeyRightShift);
        }
        EXPECT_FALSE(m_Editor.IsDrawing());
        EXPECT_EQ(Describe(Shape()), c.expected);
        EXPECT_EQ(Shape().IsSingleClosedShape(), c.finish != 2);
        // The lone move is handed over unfinished, every later step finished.
        ASSERT_FALSE(m_Holder.m_Flags.empty());
        EXPECT_FALSE(m_Holder.m_Flags.front());
        EXPECT_EQ(std::vector<bool>(m_Holder.m_Flags.begin() + 1, m_Holder.m_Flags.end()),
                  std::vector<bool>(m_Holder.m_Flags.size() - 1, true));
    }

    // A click farther than 8 from the first point appends; the right button needs a point drawn.
    Edit(CShape2D());
    EXPECT_FALSE(Press(10, 10, eRightButton));
    Press(0, 0);
    Press(50, 0);
    Press(9, 0);
    EXPECT_TRUE(m_Editor.IsDrawing());
    EXPECT_EQ(Describe(Shape()), "M 0,0 L 50,0 L 9,0");
    // Without a holder nothing is edited.
    m_Editor.SelectShape(nullptr);
    EXPECT_FALSE(Press(0, 0));
    EXPECT_EQ(m_Editor.GetWorkingShape().GetNumCoordinates(), 0u);
}

TEST_F(CShape2DEditorTest, AClickOnASegmentSplitsItAtTheNearestPlaceAndDragsTheNewPoint)
{
    Edit(ClosedSquare());
    ASSERT_TRUE(Press(30, 3));
    EXPECT_EQ(Describe(Shape()), "M 0,0 L 30,0 L 100,0 L 100,100 L 0,100 L 0,0");
    EXPECT_EQ(Selection(), std::vector<uint32_t>{1});
    EXPECT_TRUE(m_Editor.IsDragging());
    EXPECT_EQ(m_Editor.GetDraggedPoint(), 1u);
    m_Editor.MouseMoved(CFPoint(30, 3), CFPoint(35, -17));
    EXPECT_TRUE(m_Editor.MouseUp(eLeftButton, CFPoint(35, -17)));
    EXPECT_EQ(Describe(Shape()), "M 0,0 L 35,-20 L 100,0 L 100,100 L 0,100 L 0,0");
    EXPECT_FALSE(m_Editor.IsDragging());

    // Away from every point and segment the press clears the selection and is not handled.
    EXPECT_FALSE(Press(50, 50));
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(Shape().GetNumCoordinates(), 6u);
}

TEST_F(CShape2DEditorTest, CtrlClickTogglesAPointAndOnEmptySpaceChangesNothing)
{
    Edit(ClosedSquare());
    Press(100, 0);
    m_Editor.MouseUp(eLeftButton, CFPoint(100, 0));
    Keys().SetKeyDown(kKeyLeftCtrl);
    Press(101, 99);
    m_Editor.MouseUp(eLeftButton, CFPoint(101, 99));
    EXPECT_EQ(Selection(), (std::vector<uint32_t>{1, 2}));
    Press(99, 1);
    m_Editor.MouseUp(eLeftButton, CFPoint(99, 1));
    EXPECT_EQ(Selection(), std::vector<uint32_t>{2});

    const size_t handedOver = m_Holder.m_Flags.size();
    EXPECT_TRUE(Press(50, 50));
    EXPECT_TRUE(Press(50, 1));  // on a segment: Ctrl does not split
    EXPECT_EQ(Selection(), std::vector<uint32_t>{2});
    EXPECT_EQ(Shape().GetNumCoordinates(), 5u);
    EXPECT_EQ(m_Holder.m_Flags.size(), handedOver);
}

TEST_F(CShape2DEditorTest, DroppingAPointOnAnotherClosesAnOpenShapeOrMergesThemInOneUndoStep)
{
    struct CCase {
        const char* name;
        CFPoint from;
        CFPoint to;
        const char* expected;
    };
    const CCase cases[] = {
        // The last point of the open path onto its first: the path closes.
        {"last onto first", CFPoint(0, 100), CFPoint(2, -2), "M 0,0 L 100,0 L 100,100 L 0,0"},
        // The first onto the last closes it too.
        {"first onto last", CFPoint(0, 0), CFPoint(1, 98), "M 1,98 L 100,0 L 100,100 L 1,98"},
        // Any other pair: the dragged point goes.
        {"middle onto another", CFPoint(100, 100), CFPoint(99, 3), "M 0,0 L 100,0 L 0,100"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CShape2D open;
        open.MoveTo(0, 0);
        open.LineTo(100, 0);
        open.LineTo(100, 100);
        open.LineTo(0, 100);
        s_pUndo = std::make_unique<CUndo>();
        Edit(open);
        ASSERT_TRUE(Press(c.from.x, c.from.y));
        CFPoint at = c.from;
        while (at.x != c.to.x || at.y != c.to.y) {
            CFPoint previous = at;
            at.x += std::clamp(c.to.x - at.x, -4.0f, 4.0f);
            at.y += std::clamp(c.to.y - at.y, -4.0f, 4.0f);
            m_Editor.MouseMoved(previous, at);
        }
        EXPECT_TRUE(m_Editor.IsNearPoint());
        ASSERT_TRUE(m_Editor.MouseUp(eLeftButton, c.to));
        EXPECT_EQ(Describe(Shape()), c.expected);
        EXPECT_TRUE(Selection().empty());
        EXPECT_EQ(UndoAll(), 1);
        EXPECT_EQ(Describe(Shape()), "M 0,0 L 100,0 L 100,100 L 0,100");
    }
}

TEST_F(CShape2DEditorTest, TheEndsOfAClosedShapeMoveTogetherUnlessBothAreSelected)
{
    Edit(ClosedSquare());
    Drag(CFPoint(0, 0), CFPoint(-10, -6));
    EXPECT_EQ(Describe(Shape()), "M -10,-6 L 100,0 L 100,100 L 0,100 L -10,-6");

    // With the last point selected as well each end moves by the step once.
    Edit(ClosedSquare());
    m_Editor.SelectAll();
    m_Editor.AdjustSelectedPoint(CFPoint(3, 4));
    EXPECT_EQ(Describe(Shape()), "M 3,4 L 103,4 L 103,104 L 3,104 L 3,4");

    // The last point alone carries the first along.
    Edit(ClosedSquare());
    m_Editor.AdjustPointWithSpecialRules(4, CFPoint(5, 5));
    EXPECT_EQ(Describe(m_Editor.GetWorkingShape()), "M 5,5 L 100,0 L 100,100 L 0,100 L 5,5");
}

TEST_F(CShape2DEditorTest, TheHandlesOfThreeCoordinateCurvesFollowTheirEndPointUnlessSelected)
{
    // M (0,0), Q to (100,0) with controls (30,-30), (70,-30), then the next segment from (100,0).
    struct CCase {
        const char* name;
        bool nextIsThreeCoordinate;
        bool handleSelected;
        const char* expected;
    };
    const CCase cases[] = {
        {"both handles follow", true, false, "M 0,0 Q 30,-30 80,-20 110,10 Q 140,40 170,30 200,0"},
        {"a two-coordinate curve's control stays", false, false, "M 0,0 Q 30,-30 80,-20 110,10 C 130,30 200,0"},
        {"a selected handle moves once", true, true, "M 0,0 Q 30,-30 80,-20 110,10 Q 140,40 170,30 200,0"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CShape2D shape;
        shape.MoveTo(0, 0);
        shape.QuadCurveTo(30, -30, 70, -30, 100, 0);
        if (c.nextIsThreeCoordinate)
            shape.QuadCurveTo(130, 30, 170, 30, 200, 0);
        else
            shape.CubicCurveTo(130, 30, 200, 0);
        Edit(shape);
        if (c.handleSelected) {
            Press(70, -30);
            m_Editor.MouseUp(eLeftButton, CFPoint(70, -30));
            Keys().SetKeyDown(kKeyLeftCtrl);
        }
        ASSERT_TRUE(Press(100, 0));
        Keys().SetKeyUp(kKeyLeftCtrl);
        m_Editor.MouseMoved(CFPoint(100, 0), CFPoint(110, 10));
        m_Editor.MouseUp(eLeftButton, CFPoint(110, 10));
        EXPECT_EQ(Describe(Shape()), c.expected);
    }
}

TEST_F(CShape2DEditorTest, AWholeDragIsOneUndoStepAndAChangedSelectionStartsANewOne)
{
    Edit(ClosedSquare());
    Drag(CFPoint(100, 100), CFPoint(120, 130));
    EXPECT_EQ(Describe(Shape()), "M 0,0 L 100,0 L 120,130 L 0,100 L 0,0");
    // Only the first step of the drag is handed over as a new move.
    EXPECT_EQ(m_Holder.m_Flags.front(), true);
    EXPECT_EQ(std::count(m_Holder.m_Flags.begin(), m_Holder.m_Flags.end(), true), 1);
    // The same point again continues the step.
    Drag(CFPoint(120, 130), CFPoint(124, 134));
    // A Ctrl-click changes the selection: the next drag is a step of its own.
    Keys().SetKeyDown(kKeyLeftCtrl);
    Press(100, 0);
    m_Editor.MouseUp(eLeftButton, CFPoint(100, 0));
    Keys().SetKeyUp(kKeyLeftCtrl);
    Drag(CFPoint(100, 0), CFPoint(108, 0));
    EXPECT_EQ(Describe(Shape()), "M 0,0 L 108,0 L 132,134 L 0,100 L 0,0");
    EXPECT_EQ(UndoAll(), 2);
    EXPECT_EQ(Describe(Shape()), Describe(ClosedSquare()));
}

TEST_F(CShape2DEditorTest, ItDrawsSegmentsHandlesAndPointsAtTheOffsetAndScale)
{
    CShape2D shape;
    shape.MoveTo(10, 10);
    shape.LineTo(30, 10);
    shape.CubicCurveTo(40, 20, 30, 30);
    Edit(shape);
    Press(30, 10);  // selects point 1

    CRecordingFrame frame;
    m_Editor.Draw(&frame, CFPoint(-10, 0), 2.0f);
    const CColor green(0, 255, 0, 255), yellow(255, 255, 0, 255);
    std::vector<std::string> lines;
    for (const CRecordingFrame::CLine& line : frame.m_FloatLines) {
        std::string colour = line.color.m_Color32 == green.m_Color32    ? "green"
                             : line.color.m_Color32 == yellow.m_Color32 ? "yellow"
                                                                        : "other";
        lines.push_back(colour + " " + std::to_string(int(line.x1)) + "," + std::to_string(int(line.y1)) + "-" +
                        std::to_string(int(line.x2)) + "," + std::to_string(int(line.y2)));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"green 0,20-40,20", "yellow 40,20-60,40", "yellow 60,40-40,60"}));
    // The other coordinates (the curve's control point too) as four pixels, the selected point 1
    // as a 6 x 6 outline.
    std::vector<std::string> pixels;
    for (const CRecordingFrame::CPixel& p : frame.m_SetPixels)
        pixels.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(pixels, (std::vector<std::string>{"0,20", "2,20", "0,22", "2,22", "60,40", "62,40", "60,42", "62,42",
                                                "40,60", "42,60", "40,62", "42,62"}));
    int outline = 0;
    for (const CDrawCall& call : frame.m_Calls)
        if (call.m_What == "Line") {
            EXPECT_GE(call.m_Rect.left, 38);
            EXPECT_LE(call.m_Rect.right, 43);
            EXPECT_GE(call.m_Rect.top, 18);
            EXPECT_LE(call.m_Rect.bottom, 23);
            ++outline;
        }
    EXPECT_EQ(outline, 4);
}

TEST_F(CShape2DEditorTest, ItDrawsTheRubberBandWhileBuildingAndTheDraggedPointRedOverAnother)
{
    const CColor grey(200, 200, 200, 255), red(255, 0, 0, 255), white(255, 255, 255, 255);
    Edit(CShape2D());
    Press(10, 10);
    m_Editor.MouseMoved(CFPoint(10, 10), CFPoint(40, 25));
    CRecordingFrame building;
    m_Editor.Draw(&building, CFPoint(0, 0), 1.0f);
    ASSERT_FALSE(building.m_FloatLines.empty());
    const CRecordingFrame::CLine& band = building.m_FloatLines.front();
    EXPECT_EQ(band.color.m_Color32, grey.m_Color32);
    EXPECT_EQ(std::vector<float>({band.x1, band.y1, band.x2, band.y2, band.width}),
              std::vector<float>({10, 10, 40, 25, 1}));

    // Point 1 dragged onto point 2: its outline turns red, the other points stay white.
    Edit(ClosedSquare());
    Press(100, 0);
    m_Editor.MouseMoved(CFPoint(100, 0), CFPoint(100, 98));
    ASSERT_TRUE(m_Editor.IsNearPoint());
    CRecordingFrame dropping;
    m_Editor.Draw(&dropping, CFPoint(0, 0), 1.0f);
    for (const CDrawCall& call : dropping.m_Calls) {
        if (call.m_What == "Line") {
            EXPECT_EQ(call.m_Color.m_Color32, red.m_Color32);
        }
        if (call.m_What == "PSet") {
            EXPECT_EQ(call.m_Color.m_Color32, white.m_Color32);
        }
    }
}
