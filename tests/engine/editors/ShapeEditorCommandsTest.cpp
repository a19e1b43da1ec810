// The shape editor's commands: keys, wheel, context menu, whole-shape transforms, smart align,
// segment order, breaking an outline open, deleting and selecting points, and the clipboard,
// driven on an editor over a recording holder and, for the menu, through its tool window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "GuiTestSupport.h"
#include "ShapeEditorTestClasses.h"
#include "editors/Shape2DContainer.h"
#include "editors/Shape2DEditor.h"
#include "editors/Shape2DPropertyEditor.h"
#include "geometry/Shape2DProperty.h"
#include "gui/JMenu.h"
#include "object/ObjectClipboard.h"
#include "object/Undo.h"

using Kestrovar::CShape2D;

namespace {

// Stores what the editor hands over and counts the hand-overs.
class CRecordingShapeHolder : public CShape2DHolder {
public:
    // The editor gets a pointer to the holder's own member, so a test can plant a shape by
    // assigning m_Shape before SelectShape.
    const CShape2D* GetpShape() const override { return &m_Shape; }
    // Every call counts, even one that stores an identical shape, so m_Sets shows whether a
    // command handed over once, several times or not at all. The bool plays no part here.
    void SetShape(const CShape2D* shape, bool) override
    {
        m_Shape = *shape;
        ++m_Sets;
    }
    CShape2D m_Shape;
    int m_Sets = 0;
};

// A tool whose shape coordinates are screen coordinates less (100, 100).
class CTestShapeTool : public CShape2DEditorTool {
public:
    using CShape2DEditorTool::CShape2DEditorTool;
    void GetMousePosRelShape(CFPoint* out, const CPoint* screen) override
    {
        *out = CFPoint(float(screen->x - 100), float(screen->y - 100));
    }
};

// The first point becomes the move and the rest become lines. An empty list gives a shape without
// coordinates. Closing adds a last coordinate on top of the first, so three points with close set
// give four coordinates.
CShape2D Path(std::initializer_list<CFPoint> points, bool close)
{
    CShape2D shape(CShape2D::kNonZero, 10);
    bool first = true;
    for (const CFPoint& p : points) {
        if (first)
            shape.MoveTo(p);
        else
            shape.LineTo(p);
        first = false;
    }
    if (close)
        shape.Close();
    return shape;
}

// The closed square (0, 0) to (100, 100): five coordinates, the last the first's twin.
CShape2D Square() { return Path({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true); }

std::vector<CFPoint> Points(const CShape2D& shape)
{
    std::vector<CFPoint> points;
    for (uint32_t i = 0; i < shape.GetNumCoordinates(); ++i)
        points.push_back(shape.GetCoordinate(i));
    return points;
}

// Gives the form the expectations are written in: "[ ]" for the non-zero rule, "[EVEN_ODD]" for
// the other, then one letter per segment with its coordinates. Numbers come out with about six
// significant digits, as in -3.78414, so smaller float errors don't fail a comparison.
std::string Text(const CShape2D& shape)
{
    CJString text;
    CShape2DProperty::GetShapeAsText(shape, &text);
    // The std::string is built from the characters before the local CJString is destroyed, so the
    // caller never holds a pointer into it.
    return text.GetCharPtr();
}

// Keeps the order of the editor's selection, so comparing with a list checks the order as well as
// the members.
std::vector<unsigned int> Selection(const CShape2DEditor& editor)
{
    std::vector<unsigned int> selected;
    for (uint32_t i = 0; i < editor.GetSelection().GetCount(); ++i)
        selected.push_back(editor.GetSelection()[i]);
    return selected;
}

std::vector<CJTextMenuItem*> MenuItems(CJMenu* menu)
{
    std::vector<CJTextMenuItem*> items;
    for (CJWindow* child = menu->GetFirstChild(); child; child = child->GetNext())
        if (auto* item = dynamic_cast<CJTextMenuItem*>(child))
            items.push_back(item);
    return items;
}

std::vector<std::string> MenuTitles(CJMenu* menu)
{
    std::vector<std::string> titles;
    for (CJWindow* child = menu->GetFirstChild(); child; child = child->GetNext()) {
        if (auto* item = dynamic_cast<CJMenuItem*>(child))
            titles.push_back(item->IsSeparator() ? std::string("-") : std::string(item->GetTitleASCII()));
    }
    return titles;
}

// Returns null when no item has exactly this title, which is how tests ask whether an item is
// offered. Tests that use the result directly rely on the item being there.
CJTextMenuItem* MenuItem(CJMenu* menu, const char* title)
{
    for (CJTextMenuItem* item : MenuItems(menu))
        if (std::string(item->GetTitleASCII()) == title)
            return item;
    return nullptr;
}

}  // namespace

class CShapeCommandsTest : public CGuiTest {
protected:
    // Also runs after an ASSERT has left a test early, so it puts back what such a test may leave
    // behind in shared objects: held Ctrl keys and the level editor hook. The menu was built on
    // Screen(), so it goes before the base class tears the GUI down.
    void TearDown() override
    {
        m_Menu.reset();
        for (unsigned int key : {kKeyLeftCtrl, kKeyRightCtrl})
            CKeyboard::Instance().SetKeyUp(key);
        CEditorTool::SetLevelEditorWindowHook(nullptr);
        CGuiTest::TearDown();
    }

    // The editor works on the holder's copy of the shape.
    void Edit(const CShape2D& shape)
    {
        // The shape must be in the holder before SelectShape, which is when the editor takes it
        // over. The counter is cleared last, so tests count only the hand-overs of their own
        // commands. Selecting again also drops the earlier point selection.
        m_Holder.m_Shape = shape;
        m_Editor.SelectShape(&m_Holder);
        m_Holder.m_Sets = 0;
    }
    // KeyDown takes only a code and a mouse position, so Shift has to be held in the keyboard
    // singleton around the call. It is released straight afterwards and doesn't leak into the next
    // key.
    bool Key(unsigned int code, bool shift = false, CFPoint mouse = CFPoint(0, 0))
    {
        if (shift)
            CKeyboard::Instance().SetKeyDown(kKeyLeftShift);
        const bool handled = m_Editor.KeyDown(code, mouse);
        CKeyboard::Instance().SetKeyUp(kKeyLeftShift);
        return handled;
    }
    // Ctrl-clicks on the points, in order: the selection becomes exactly them.
    void Select(const std::vector<unsigned int>& points)
    {
        // Ctrl-clicks build on the present selection, so it is emptied first. With an empty list
        // this is the whole effect, which gives a test a sure way to start with nothing selected.
        Key('d');
        CKeyboard::Instance().SetKeyDown(kKeyLeftCtrl);
        for (unsigned int p : points) {
            // Points are picked by position, not by index. On the closed square, coordinates 0 and
            // 4 coincide and the click on 0 selects 0.
            m_Editor.SelectPointAt(m_Editor.GetWorkingShape().GetCoordinate(p));
            // SelectPointAt also starts a drag, so each click needs its mouse-up before the next
            // one or before a key is sent.
            m_Editor.MouseUp(eLeftButton, m_Editor.GetWorkingShape().GetCoordinate(p));
        }
        CKeyboard::Instance().SetKeyUp(kKeyLeftCtrl);
        m_Holder.m_Sets = 0;
    }
    // A filled menu that is never opened (deleted at the end of the test).
    CJPullDownMenu* FillMenu(CFPoint at)
    {
        // The position is in shape coordinates. Each call deletes the menu of the call before, so
        // item and command pointers taken from that one must not be used afterwards.
        m_Menu.reset(new CJPullDownMenu(Screen()));
        m_Editor.FillContextMenu(m_Menu.get(), at);
        return m_Menu.get();
    }

    // Declared before the editor that is pointed at it, so it is destroyed after the editor.
    CRecordingShapeHolder m_Holder;
    CShape2DEditor m_Editor;
    std::unique_ptr<CJPullDownMenu> m_Menu;
};

// Screen y grows downwards, so Up is a y of -1. Shift multiplies the step by ten.
TEST_F(CShapeCommandsTest, ArrowsMoveTheSelectionOrTheWholeShapeByOneOrTenPixels)
{
    struct CCase {
        unsigned int m_Code;
        bool m_Shift;
        CFPoint m_Delta;
    } const cases[] = {
        {kCharUp, false, {0, -1}},
        {kCharDown, false, {0, 1}},
        {kCharLeft, true, {-10, 0}},
        {kCharRight, true, {10, 0}},
    };
    for (const CCase& c : cases) {
        // Each case starts again from the untouched square, so the deltas don't add up from case
        // to case.
        Edit(Square());
        EXPECT_TRUE(Key(c.m_Code, c.m_Shift));
        const std::vector<CFPoint> before = Points(Square());
        const std::vector<CFPoint> after = Points(m_Holder.m_Shape);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i] + c.m_Delta) << c.m_Code << " point " << i;
        // Moving the whole shape must not select its points on the way, or the next command would
        // act on a selection the user never made.
        EXPECT_TRUE(Selection(m_Editor).empty()) << c.m_Code;
        EXPECT_EQ(m_Holder.m_Sets, 1) << c.m_Code;
    }

    // With a selection only the selected point moves (and the closing twin of the first).
    Edit(Square());
    Select({0});
    EXPECT_TRUE(Key(kCharRight));
    // Point 0 and coordinate 4 both go from (0, 0) to (1, 0). If only point 0 moved, the outline
    // would come open.
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 1, 0 :L 100, 0 :L 100, 100 :L 0, 100 :L 1, 0");
    EXPECT_EQ(Selection(m_Editor), std::vector<unsigned int>{0});
}

TEST_F(CShapeCommandsTest, TabWalksThePointsAndSkipsTheClosingTwin)
{
    Edit(Square());
    Select({0});
    std::vector<unsigned int> walked;
    // From 0 the walk goes 1, 2, 3 and back to 0. Coordinate 4 lies on point 0, so stopping there
    // would look like a Tab that did nothing.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Key(kCharTab));
        walked.push_back(Selection(m_Editor).at(0));
    }
    EXPECT_EQ(walked, (std::vector<unsigned int>{1, 2, 3, 0}));
    // Backwards the twin is not skipped: Shift+Tab goes from 0 to 4 and then to 3.
    EXPECT_TRUE(Key(kCharTab, true));
    EXPECT_EQ(Selection(m_Editor), std::vector<unsigned int>{4});
    EXPECT_TRUE(Key(kCharTab, true));
    EXPECT_EQ(Selection(m_Editor), std::vector<unsigned int>{3});
    // Walking changes only the selection, so the holder is never given a shape.
    EXPECT_EQ(m_Holder.m_Sets, 0);

    // Two coordinates: both are visited; one coordinate: nothing to walk to.
    Edit(Path({{0, 0}, {10, 0}}, false));
    // With nothing selected the walk behaves as if it stood on point 0, so the first Tab lands on
    // 1 and the second wraps round to 0.
    Key(kCharTab);
    EXPECT_EQ(Selection(m_Editor), std::vector<unsigned int>{1});
    Key(kCharTab);
    EXPECT_EQ(Selection(m_Editor), std::vector<unsigned int>{0});
    Edit(Path({{0, 0}}, false));
    // The key still counts as handled although there is nothing to select, so the host doesn't get
    // it.
    EXPECT_TRUE(Key(kCharTab));
    EXPECT_TRUE(Selection(m_Editor).empty());
}

// A selects the points, Shift+A and D clear the selection. The twin at index 4 is part of "all",
// unlike in the forward Tab walk.
TEST_F(CShapeCommandsTest, SelectionKeys)
{
    Edit(Square());
    EXPECT_TRUE(Key('a'));
    EXPECT_EQ(Selection(m_Editor), (std::vector<unsigned int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(Key('A', true));
    EXPECT_TRUE(Selection(m_Editor).empty());
    // Selects again, so that the D key below has something to clear.
    Key('A');
    EXPECT_TRUE(Key('D'));
    EXPECT_TRUE(Selection(m_Editor).empty());
    EXPECT_EQ(m_Holder.m_Sets, 0);
    // Codes outside the table are left to the host.
    for (unsigned int code : {5u, 13u, 18u, 32u, 119u, 120u})
        EXPECT_FALSE(Key(code)) << code;
}

// The digits turn by fixed angles given here in radians: 1.5707964 is 90 degrees, 0.7853982 is 45,
// 0.2617994 is 15 and 0.017453292 is 1. For R, Shift and not the case of the letter sets the
// direction: 'R' without Shift turns one way, 'r' with Shift the other.
TEST_F(CShapeCommandsTest, RotationKeysTurnAboutTheRoundedBoxCentreAndKeepIt)
{
    struct CCase {
        unsigned int m_Code;
        bool m_Shift;
        float m_Radians;
    } const cases[] = {
        {'0', false, 1.5707964f},   {'1', false, -1.5707964f}, {'3', false, -0.2617994f}, {'5', false, -0.017453292f},
        {'6', false, 0.017453292f}, {'9', false, 0.7853982f},  {'R', false, 5.0f},        {'r', true, -5.0f},
    };
    for (const CCase& c : cases) {
        Edit(Path({{0, 0}, {40, 0}, {40, 20}, {0, 20}}, true));
        EXPECT_TRUE(Key(c.m_Code, c.m_Shift));
        CFPoint centre;
        m_Editor.CalculateCenter(&centre);
        // An exact comparison works because CalculateCenter rounds to whole numbers, so a box
        // centre of 9.99999 after a turn still reads as 10.
        EXPECT_EQ(centre, CFPoint(20, 10)) << char(c.m_Code);
        const CFPoint edge = m_Holder.m_Shape.GetCoordinate(1) - m_Holder.m_Shape.GetCoordinate(0);
        // The first edge keeps its length of 40, so the key turned the shape without scaling it.
        EXPECT_NEAR(edge.GetLength(), 40.0f, 1e-3f) << char(c.m_Code);
        // atan2 answers between -pi and pi, so a turn of 5 comes back as about -1.283. The raw
        // difference is then -6.283, a full circle, which remainder reduces to 0.
        const float turned = std::remainder(std::atan2(edge.y, edge.x) - c.m_Radians, 6.2831853f);
        EXPECT_NEAR(turned, 0.0f, 2e-3f) << char(c.m_Code);
        EXPECT_TRUE(m_Holder.m_Shape.IsSingleClosedShape()) << char(c.m_Code);
    }
    // A quarter turn of the 40 x 20 box stands it on end about the same centre.
    Edit(Path({{0, 0}, {40, 0}, {40, 20}, {0, 20}}, true));
    Key('0');
    const CFPoint first = m_Holder.m_Shape.GetCoordinate(0);
    // Relative to the centre (20, 10) the first point is (-20, -10). A quarter turn maps (x, y) to
    // (-y, x), giving (10, -20), and adding the centre back gives (30, -10).
    EXPECT_NEAR(first.x, 30.0f, 1e-4f);
    EXPECT_NEAR(first.y, -10.0f, 1e-4f);
}

// The box is 40 x 20 with its centre at (20, 10), so flips map x to 40 - x or y to 20 - y. With
// Shift the scale keys double or halve: 20 + (0 - 20) * 2 = -20. Without Shift they use a quarter
// octave, a factor of 1.189207 or its inverse: 20 - 20 * 1.189207 = -3.78414.
TEST_F(CShapeCommandsTest, FlipAndScaleKeysWorkAboutTheRoundedBoxCentre)
{
    struct CCase {
        unsigned int m_Code;
        bool m_Shift;
        const char* m_Expected;
    } const cases[] = {
        {'h', false, "[ ] :M 40, 0 :L 0, 0 :L 0, 20 :L 40, 0"},
        {'V', false, "[ ] :M 0, 20 :L 40, 20 :L 40, 0 :L 0, 20"},
        {'+', true, "[ ] :M -20, -10 :L 60, -10 :L 60, 30 :L -20, -10"},
        {'-', true, "[ ] :M 10, 5 :L 30, 5 :L 30, 15 :L 10, 5"},
        {'=', false, "[ ] :M -3.78414, -1.89207 :L 43.7841, -1.89207 :L 43.7841, 21.8921 :L -3.78414, -1.89207"},
        {'-', false, "[ ] :M 3.18207, 1.59104 :L 36.8179, 1.59104 :L 36.8179, 18.409 :L 3.18207, 1.59104"},
    };
    for (const CCase& c : cases) {
        Edit(Path({{0, 0}, {40, 0}, {40, 20}}, true));
        EXPECT_TRUE(Key(c.m_Code, c.m_Shift));
        EXPECT_EQ(Text(m_Holder.m_Shape), c.m_Expected) << char(c.m_Code);
        // The move to the centre, the scaling and the move back reach the holder as one change.
        EXPECT_EQ(m_Holder.m_Sets, 1) << char(c.m_Code);
    }
}

// Worked from the box, not from the average of the points: (10, 10), (-4, 3), (7, 22) span x from
// -4 to 10 and y from 3 to 22, so the middle is (3, 12.5) and rounds to (3, 12). Halves go to the
// even neighbour, also below zero: -1.5 gives -2 and -3.5 gives -4.
TEST_F(CShapeCommandsTest, TheCentreIsTheBoxCentreRoundedHalvesToEven)
{
    struct CCase {
        CShape2D m_Shape;
        CFPoint m_Centre;
    } const cases[] = {
        {CShape2D(), {0, 0}},
        {Path({{0, 1}, {3, 4}}, false), {2, 2}},
        {Path({{0, 0}, {1, 0}}, false), {0, 0}},
        {Path({{-3, -7}, {0, 0}}, false), {-2, -4}},
        {Path({{10, 10}, {-4, 3}, {7, 22}}, false), {3, 12}},
    };
    for (const CCase& c : cases) {
        Edit(c.m_Shape);
        // Starts from an unlikely value, so the empty shape's (0, 0) proves that the centre was
        // written and not just left alone.
        CFPoint centre(99, 99);
        m_Editor.CalculateCenter(&centre);
        EXPECT_EQ(centre, c.m_Centre) << Text(c.m_Shape);
    }
    // Moving an empty shape still hands it over.
    Edit(CShape2D());
    m_Editor.TranslateToSetCenterTo(CFPoint(5, 5));
    EXPECT_EQ(m_Holder.m_Sets, 1);
    EXPECT_EQ(m_Holder.m_Shape.GetNumCoordinates(), 0u);
}

// A plain step turns by one degree, with Shift by ten. With Ctrl a step scales by 2^(1/64): 64
// steps double the width of 64 to 128, and -32 steps give 64 / sqrt(2) = 45.254834. Shift
// multiplies the steps by ten here too, so -64 becomes -640, ten octaves down: 64 / 1024 = 0.0625.
TEST_F(CShapeCommandsTest, WheelTurnsByDegreesAndWithCtrlScalesBySixtyFourthOctaves)
{
    struct CCase {
        bool m_Ctrl;
        bool m_Shift;
        int m_Steps;
        float m_Radians;  // the turn of the first edge
        float m_Width;    // the box width afterwards
    } const cases[] = {
        {false, false, 3, 3 * 0.017453292f, 0},
        {false, true, -2, -20 * 0.017453292f, 0},
        {true, false, 64, 0, 128},
        {true, false, -32, 0, 45.254834f},
        {true, true, -64, 0, 0.0625f},
    };
    for (const CCase& c : cases) {
        // The first edge is horizontal and 64 long, so its angle afterwards is the turn itself and
        // its x extent is the box width.
        Edit(Path({{-32, 0}, {32, 0}, {32, 10}}, false));
        // The right-hand Ctrl and Shift are held here, while the Key and Select helpers hold the
        // left-hand ones, so both sides of the keyboard are covered.
        if (c.m_Ctrl)
            CKeyboard::Instance().SetKeyDown(kKeyRightCtrl);
        if (c.m_Shift)
            CKeyboard::Instance().SetKeyDown(kKeyRightShift);
        EXPECT_TRUE(m_Editor.MouseWheelMoved(c.m_Steps, CFPoint(0, 0)));
        CKeyboard::Instance().SetKeyUp(kKeyRightCtrl);
        CKeyboard::Instance().SetKeyUp(kKeyRightShift);
        const CFPoint edge = m_Holder.m_Shape.GetCoordinate(1) - m_Holder.m_Shape.GetCoordinate(0);
        // The Ctrl cases expect an angle of 0: scaling must not turn the shape as well.
        EXPECT_NEAR(std::atan2(edge.y, edge.x), c.m_Radians, 2e-3f) << c.m_Steps;
        if (c.m_Ctrl) {
            // The tolerance grows with the expected width, so 0.0625 is checked as strictly as
            // 128. The turning cases carry a width of 0 and are not checked for it.
            EXPECT_NEAR(edge.x, c.m_Width, c.m_Width * 1e-5f) << c.m_Steps;
        }
    }
}

// x and y are grouped independently of each other. In the last case 10 and 12 meet at x = 11,
// while y = 3 and y = 50 are too far apart and stay as they are.
TEST_F(CShapeCommandsTest, SmartAlignAveragesCoordinatesWithinSixteen)
{
    struct CCase {
        CShape2D m_Shape;
        std::vector<unsigned int> m_Selected;
        const char* m_Expected;
        std::vector<unsigned int> m_SelectedAfter;
    } const cases[] = {
        // The first two share x = 5; all three share y = 1, the average of 0, 3 and 0.
        {Path({{0, 0}, {10, 3}, {40, 0}}, false), {0, 1, 2}, "[ ] :M 5, 1 :L 5, 1 :L 40, 1", {0, 1, 2}},
        // Exactly 16 apart still counts; 25 and more apart keep their coordinate. With fewer than
        // two points selected, all are selected and stay so.
        {Path({{0, 0}, {16, 16}, {33, 40}}, false), {}, "[ ] :M 8, 8 :L 8, 8 :L 33, 40", {0, 1, 2}},
        {Path({{0, 0}, {16, 16}, {33, 40}}, false), {2}, "[ ] :M 8, 8 :L 8, 8 :L 33, 40", {0, 1, 2}},
        // Only the selected points take part.
        {Path({{0, 0}, {10, 3}, {12, 50}}, false), {1, 2}, "[ ] :M 0, 0 :L 11, 3 :L 11, 50", {1, 2}},
    };
    for (const CCase& c : cases) {
        Edit(c.m_Shape);
        Select(c.m_Selected);
        EXPECT_TRUE(Key('L'));
        EXPECT_EQ(Text(m_Holder.m_Shape), c.m_Expected) << Text(c.m_Shape);
        EXPECT_EQ(Selection(m_Editor), c.m_SelectedAfter) << Text(c.m_Shape);
    }

    // Aligning one end of a closed outline carries its twin along: the outline stays closed.
    Edit(Path({{0, 0}, {100, 2}, {100, 100}}, true));
    Select({0, 1});
    Key('l');
    // The y values 0 and 2 average to 1, while x = 0 and x = 100 are too far apart to change. The
    // twin was not selected but follows point 0 to (0, 1).
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 0, 1 :L 100, 1 :L 100, 100 :L 0, 1");
}

TEST_F(CShapeCommandsTest, DeleteKeyRemovesTheSelectedPointsByPositionAndNothingWithoutASelection)
{
    Edit(Square());
    // Without a selection the key is still taken, but nothing is handed over. It must not fall
    // back to the whole shape as the arrow keys do.
    EXPECT_TRUE(Key(17));
    EXPECT_EQ(m_Holder.m_Sets, 0);
    EXPECT_EQ(Text(m_Editor.GetWorkingShape()), Text(Square()));

    // Both indices name points of the shape before the deletion, so 0, 2 and 4 remain. If 1 went
    // first and 3 were then looked up in the shortened shape, it would hit the old coordinate 4
    // and leave the outline open.
    Select({3, 1});
    EXPECT_TRUE(Key(17));
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 0, 0 :L 100, 100 :L 0, 0");
    EXPECT_TRUE(Selection(m_Editor).empty());
    EXPECT_EQ(m_Holder.m_Sets, 1);
}

// Each full stop raises the segment by one order, from line to two-coordinate to three-coordinate
// curve, and each comma lowers it by one. The mouse picks the segment, and on a line it also gives
// the new control point, here (50, 6).
TEST_F(CShapeCommandsTest, FullStopBendsALineTowardsTheMouseAndCommaStraightensIt)
{
    Edit(Path({{0, 0}, {100, 0}}, false));
    EXPECT_TRUE(Key('.', false, CFPoint(50, 6)));
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 0, 0 :C 50, 6, 100, 0");
    EXPECT_TRUE(Key('.', false, CFPoint(50, 4)));
    EXPECT_EQ(m_Holder.m_Shape.GetSegmentType(1), CShape2D::kThreeCoordinateCurve);
    EXPECT_TRUE(Key(',', false, CFPoint(50, 4)));
    EXPECT_EQ(m_Holder.m_Shape.GetSegmentType(1), CShape2D::kTwoCoordinateCurve);
    EXPECT_TRUE(Key(',', false, CFPoint(50, 4)));
    EXPECT_EQ(m_Holder.m_Shape.GetSegmentType(1), CShape2D::kLineTo);

    // Away from every segment both keys are taken and change nothing.
    const int sets = m_Holder.m_Sets;
    EXPECT_TRUE(Key('.', false, CFPoint(50, 40)));
    EXPECT_TRUE(Key(',', false, CFPoint(50, 40)));
    EXPECT_EQ(m_Holder.m_Sets, sets);
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 0, 0 :L 100, 0");
}

// Which items appear depends on what lies under the menu position. Deleting needs a point less
// than 10 away, the curve order items need a segment that near, and breaking needs a closed
// outline with more than a single point, wherever the click was.
TEST_F(CShapeCommandsTest, ContextMenuItemsAndWhenTheyAreOffered)
{
    Edit(Square());
    CJPullDownMenu* menu = FillMenu(CFPoint(103, 0));
    EXPECT_EQ(MenuTitles(menu),
              (std::vector<std::string>{"Delete Point", "-", "> Increase Curve Order", "< Decrease Curve Order", "-",
                                        "Select All Points", "Select Next Point  Tab", "-", "Flip Horizontally",
                                        "Flip Vertically", "+ Scale Up", "- Scale Down", "Rotate (can use 0-9)",
                                        "Smart Align", "-", "Break Shape"}));
    EXPECT_EQ(m_Editor.GetMenuPoint(), 1u);
    // Segments 1 and 2 meet at (100, 0) and are equally far from (103, 0). The one with the lower
    // index is taken.
    EXPECT_EQ(m_Editor.GetMenuSegment(), 1u);

    struct CCase {
        CShape2D m_Shape;
        CFPoint m_At;
        bool m_DeletePoint;
        bool m_CurveOrder;
        bool m_Break;
    } const cases[] = {
        {Square(), {50, 50}, false, false, true},
        {Square(), {109, 0}, true, true, true},
        {Square(), {110, 0}, false, false, true},  // a point exactly 10 away is not near
        {Path({{0, 0}, {100, 0}, {100, 100}}, false), {50, 50}, false, false, false},
        {Path({{0, 0}, {100, 0}}, true), {50, 3}, false, true, true},
        {Path({{0, 0}}, true), {0, 0}, true, true, false},
    };
    for (const CCase& c : cases) {
        Edit(c.m_Shape);
        menu = FillMenu(c.m_At);
        EXPECT_EQ(MenuItem(menu, "Delete Point") != nullptr, c.m_DeletePoint) << Text(c.m_Shape);
        EXPECT_EQ(MenuItem(menu, "> Increase Curve Order") != nullptr, c.m_CurveOrder) << Text(c.m_Shape);
        EXPECT_EQ(MenuItem(menu, "Break Shape") != nullptr, c.m_Break) << Text(c.m_Shape);
    }
}

// An order item is shown whenever a segment is near but disabled at the end of the scale: a line
// can't go lower, a three-coordinate curve can't go higher.
TEST_F(CShapeCommandsTest, ContextMenuCommandsAndTheirEnabling)
{
    // A line and a three-coordinate curve: each order item is enabled only where it can act.
    CShape2D shape = Path({{0, 0}, {100, 0}}, false);
    shape.QuadCurveTo(CFPoint(100, 30), CFPoint(100, 60), CFPoint(100, 100));
    Edit(shape);
    CJPullDownMenu* menu = FillMenu(CFPoint(50, 2));
    EXPECT_TRUE(MenuItem(menu, "> Increase Curve Order")->GetCommand()->GetCanExecute());
    EXPECT_FALSE(MenuItem(menu, "< Decrease Curve Order")->GetCommand()->GetCanExecute());
    // Only items with a condition carry a can-execute function. Smart Align has none.
    EXPECT_TRUE(MenuItem(menu, "> Increase Curve Order")->GetCommand()->GetHasCanExecuteFunction());
    EXPECT_FALSE(MenuItem(menu, "Smart Align")->GetCommand()->GetHasCanExecuteFunction());
    MenuItem(menu, "> Increase Curve Order")->GetCommand()->Execute();
    // From the menu the new control point lies on the line at (50, 0), not at the clicked (50, 2).
    // The full stop key puts it at the mouse instead.
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 0, 0 :C 50, 0, 100, 0 :Q 100, 30, 100, 60, 100, 100");

    menu = FillMenu(CFPoint(101, 50));
    EXPECT_FALSE(MenuItem(menu, "> Increase Curve Order")->GetCommand()->GetCanExecute());
    EXPECT_TRUE(MenuItem(menu, "< Decrease Curve Order")->GetCommand()->GetCanExecute());
    MenuItem(menu, "< Decrease Curve Order")->GetCommand()->Execute();
    EXPECT_EQ(m_Holder.m_Shape.GetSegmentType(2), CShape2D::kTwoCoordinateCurve);

    // The point under the menu goes, and only from the selection's first mention of it.
    Edit(Path({{0, 0}, {100, 0}, {100, 100}}, false));
    Select({2, 1});
    menu = FillMenu(CFPoint(98, 3));
    CCommand* remove = MenuItem(menu, "Delete Point")->GetCommand();
    EXPECT_TRUE(remove->GetCanExecute());
    remove->Execute();
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 0, 0 :L 100, 100");
    EXPECT_EQ(Selection(m_Editor), std::vector<unsigned int>{2});
    // The menu was filled before the deletion, yet its commands act on the editor's present shape,
    // so selecting all now gives two points, not three.
    MenuItem(menu, "Select All Points")->GetCommand()->Execute();
    EXPECT_EQ(Selection(m_Editor), (std::vector<unsigned int>{0, 1}));
    MenuItem(menu, "+ Scale Up")->GetCommand()->Execute();
    // The menu item scales by sqrt(2) about the centre (50, 50): 50 - 50 * 1.41421 = -20.7107.
    // That lies between the key's quarter octave and the doubling with Shift.
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M -20.7107, -20.7107 :L 120.711, 120.711");
}

// The outline is renumbered to start at the break point. The two new ends sit at that point plus
// and minus (4, -2), so a break at (100, 0) gives (104, -2) first and (96, 2) last. The old joint
// at (0, 0) becomes an ordinary point that appears once, and the number of coordinates stays at
// five.
TEST_F(CShapeCommandsTest, BreakShapeOpensTheOutlineAtTheNearerEndOfTheSegment)
{
    // The square's segments: 0 the move to (0, 0), 1 to (100, 0), 2 to (100, 100), 3 to (0, 100),
    // 4 back to (0, 0). The new ends lie 8 pixels apart across the break point.
    struct CCase {
        CFPoint m_At;
        const char* m_Expected;
    } const cases[] = {
        // The first half of segment 2 breaks at its start, the second half at segment 3's.
        {{100, 30}, "[ ] :M 104, -2 :L 100, 100 :L 0, 100 :L 0, 0 :L 96, 2"},
        {{100, 70}, "[ ] :M 104, 98 :L 0, 100 :L 0, 0 :L 100, 0 :L 96, 102"},
        // The second half of the closing segment wraps to segment 0: the break stays on the
        // shape, where the first half of segment 1 breaks too.
        {{0, 20}, "[ ] :M 4, -2 :L 100, 0 :L 100, 100 :L 0, 100 :L -4, 2"},
        {{20, 0}, "[ ] :M 4, -2 :L 100, 0 :L 100, 100 :L 0, 100 :L -4, 2"},
    };
    for (const CCase& c : cases) {
        Edit(Square());
        // A selection is made on purpose, so that the check below proves the break clears it. Its
        // indices would name other points after the renumbering.
        Select({2});
        CJPullDownMenu* menu = FillMenu(c.m_At);
        ASSERT_NE(MenuItem(menu, "Break Shape"), nullptr);
        MenuItem(menu, "Break Shape")->GetCommand()->Execute();
        EXPECT_EQ(Text(m_Holder.m_Shape), c.m_Expected) << c.m_At.x << ", " << c.m_At.y;
        // The editor's own copy and the holder's must agree, since the next command starts from
        // the working shape.
        EXPECT_EQ(Text(m_Editor.GetWorkingShape()), c.m_Expected);
        EXPECT_FALSE(m_Holder.m_Shape.IsSingleClosedShape());
        EXPECT_TRUE(Selection(m_Editor).empty());
    }

    // Curves keep their control points, and the break lands where the curve ends.
    CShape2D curved = Path({{0, 0}, {100, 0}}, false);
    curved.CubicCurveTo(CFPoint(150, 50), CFPoint(100, 100));
    curved.QuadCurveTo(CFPoint(60, 120), CFPoint(20, 120), CFPoint(0, 0));
    Edit(curved);
    // Segment 3 is the curve that starts at (100, 100), so the break falls there. It now comes
    // first with its control points untouched, and of the curve that used to lead there only the
    // end moves, to (96, 102).
    m_Editor.BreakShapeAtSegment(3);
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 104, 98 :Q 60, 120, 20, 120, 0, 0 :L 100, 0 :C 150, 50, 96, 102");
}

TEST_F(CShapeCommandsTest, CopyAndPasteCarryTheWholeShapeAndPasteBecomesTheWorkingShape)
{
    // Uses the rule that Path does not set, so a paste that lost the winding rule would show up.
    CShape2D evenOdd = Square();
    evenOdd.SetWindingRule(CShape2D::kEvenOdd);
    Edit(evenOdd);
    EXPECT_TRUE(m_Editor.Copy(CJWindow::eQueryOnly));
    EXPECT_TRUE(m_Editor.Copy(CJWindow::ePerform));
    EXPECT_TRUE(CObjectClipboard::Instance()->ObjectOnClipboardIsA(CShape2DContainer::SGetClassInfo()));

    // A second editor with its own holder, so the shape can only arrive through the clipboard.
    CRecordingShapeHolder other;
    other.m_Shape = Path({{5, 5}, {6, 6}}, false);
    CShape2DEditor pasting;
    pasting.SelectShape(&other);
    EXPECT_TRUE(pasting.Paste(CJWindow::eQueryOnly));
    // A query answers whether the paste is possible and must leave the shape alone.
    EXPECT_EQ(other.m_Sets, 0);
    EXPECT_TRUE(pasting.Paste(CJWindow::ePerform));
    EXPECT_EQ(Text(other.m_Shape), Text(evenOdd));
    EXPECT_EQ(other.m_Shape.GetWindingRule(), CShape2D::kEvenOdd);
    // The next edit starts from the pasted shape, not from the one shown before.
    EXPECT_TRUE(pasting.KeyDown(kCharDown, CFPoint(0, 0)));
    EXPECT_EQ(Text(other.m_Shape), "[EVEN_ODD] :M 0, 1 :L 100, 1 :L 100, 101 :L 0, 101 :L 0, 1");

    // Cut copies and empties; Delete empties.
    EXPECT_TRUE(m_Editor.Cut(CJWindow::eQueryOnly));
    // Neither the two Copy calls nor the query has handed anything over, so the count is still the
    // 0 that Edit left.
    EXPECT_EQ(m_Holder.m_Sets, 0);
    EXPECT_TRUE(m_Editor.Cut(CJWindow::ePerform));
    EXPECT_EQ(m_Holder.m_Shape.GetNumCoordinates(), 0u);
    // The other shape was moved down by one above, so matching the original again shows that Cut
    // had put its shape on the clipboard before emptying the holder's.
    EXPECT_TRUE(pasting.Paste(CJWindow::ePerform));
    EXPECT_EQ(Text(other.m_Shape), Text(evenOdd));
    EXPECT_TRUE(pasting.Delete(CJWindow::ePerform));
    EXPECT_EQ(other.m_Shape.GetNumCoordinates(), 0u);

    // Text on the clipboard is no shape.
    static const unsigned char s_Nothing = 0;
    // Empties the object format first. Otherwise the shape from the Cut could still be there and
    // the paste would succeed for that reason.
    CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat, &s_Nothing, 0);
    SetClipboardText("[ ] :M 1, 1 :L 2, 2");
    EXPECT_FALSE(pasting.Paste(CJWindow::eQueryOnly));
    EXPECT_FALSE(pasting.Paste(CJWindow::ePerform));
}

TEST_F(CShapeCommandsTest, ClipboardAndKeysAreRefusedWhileANewShapeIsDrawn)
{
    Edit(Square());
    // Puts a shape on the clipboard, so that Paste below is refused because of the drawing and not
    // for want of something to paste.
    m_Editor.Copy(CJWindow::ePerform);
    Edit(CShape2D());
    // A press on an empty shape starts a new drawing, and its first point (10, 10) is handed over
    // at once. The count is therefore taken after this line.
    ASSERT_TRUE(m_Editor.MouseDown(eLeftButton, CFPoint(10, 10)));
    ASSERT_TRUE(m_Editor.IsDrawing());
    const int sets = m_Holder.m_Sets;
    for (CJWindow::CClipboardQueryType query : {CJWindow::eQueryOnly, CJWindow::ePerform}) {
        EXPECT_FALSE(m_Editor.Cut(query));
        EXPECT_FALSE(m_Editor.Copy(query));
        EXPECT_FALSE(m_Editor.Paste(query));
        EXPECT_FALSE(m_Editor.Delete(query));
    }
    EXPECT_FALSE(Key(kCharUp));
    EXPECT_FALSE(Key('r'));
    EXPECT_FALSE(m_Editor.MouseWheelMoved(1, CFPoint(0, 0)));
    EXPECT_EQ(m_Holder.m_Sets, sets);
    EXPECT_EQ(Text(m_Holder.m_Shape), "[ ] :M 10, 10");

    // An editor without a holder edits nothing.
    CShape2DEditor idle;
    // Paste is refused here too, although the clipboard still holds the square copied above.
    EXPECT_FALSE(idle.KeyDown(kCharUp, CFPoint(0, 0)));
    EXPECT_FALSE(idle.Copy(CJWindow::eQueryOnly));
    EXPECT_FALSE(idle.Paste(CJWindow::eQueryOnly));
}

// A real clipboard block is taken and only the shape text inside it is swapped, so each case gets
// past the container's own format and reaches the shape parser.
TEST_F(CShapeCommandsTest, PastedShapesAreOutsideData)
{
    CShape2D triangle = Path({{0, 0}, {10, 0}, {0, 10}}, true);
    Edit(triangle);
    m_Editor.Copy(CJWindow::ePerform);
    size_t size = 0;
    const unsigned char* bytes = CClipboard::Instance()->Get(CObjectClipboard::s_ObjectFormat, &size);
    ASSERT_NE(bytes, nullptr);
    // Copies the bytes, because the loop below overwrites the clipboard they were read from.
    const std::string block(reinterpret_cast<const char*>(bytes), size);
    const std::string written = Text(triangle);
    const size_t at = block.find(written);
    ASSERT_NE(at, std::string::npos) << block;

    // One move and 9999 lines make 10000 coordinates, the largest count that is still accepted.
    // The case with one more line must be refused.
    std::string many = "[ ] :M 0, 0";
    for (int i = 1; i < 10000; ++i)
        many += " :L 1, 1";
    // The refused texts cover a line with one number, an unknown segment letter, trailing words, a
    // value that is not a number, 1e39, which is beyond the range of a float, and a header without
    // its closing bracket.
    struct CCase {
        std::string m_Shape;
        bool m_Taken;
    } const cases[] = {
        {"[ ] :M 1, 2 :C 3, 4, 5, 6 :Q 7, 8, 9, 10, 11, 12 :X", true},
        {"", true},
        {many, true},
        {many + " :L 1, 1", false},
        {"[ ] :M 1, 2 :L 3", false},
        {"[ ] :M 1, 2 :Z 3, 4", false},
        {"[ ] :M 1, 2 junk", false},
        {"[ ] :M 1, nan", false},
        {"[ ] :M 1e39, 0", false},
        {"[ :M 1, 2", false},
    };
    for (const CCase& c : cases) {
        Edit(triangle);
        std::string pasted = block;
        pasted.replace(at, written.size(), c.m_Shape);
        CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat,
                                    reinterpret_cast<const unsigned char*>(pasted.data()), pasted.size());
        EXPECT_EQ(m_Editor.Paste(CJWindow::ePerform), c.m_Taken) << c.m_Shape.substr(0, 40);
        if (c.m_Taken) {
            EXPECT_EQ(m_Holder.m_Sets, 1);
        } else {
            // A refused paste must leave both copies alone. A shape parsed up to the error and
            // then kept would show here.
            EXPECT_EQ(m_Holder.m_Sets, 0) << c.m_Shape.substr(0, 40);
            EXPECT_EQ(Text(m_Editor.GetWorkingShape()), written);
        }
    }
}

TEST_F(CShapeCommandsTest, EscEndsADragWithOrWithoutALevelEditorAndIsLeftToTheHostOtherwise)
{
    // Static, because the hook is a lambda without captures and can't reach a local variable of
    // the test.
    static CJWindow* s_pEditorWindow = nullptr;
    CEditorTool::SetLevelEditorWindowHook([] { return s_pEditorWindow; });
    CProbeWindow* editorWindow = Add(Screen(), 0, 0, 400, 300);
    for (CJWindow* window : {static_cast<CJWindow*>(nullptr), static_cast<CJWindow*>(editorWindow)}) {
        s_pEditorWindow = window;
        Edit(Square());
        // Esc is only taken when it has something to end. Otherwise the host must get it, for
        // example to close its own window.
        EXPECT_FALSE(Key(kCharEscape));  // no drag: left to the host
        ASSERT_TRUE(m_Editor.SelectPointAt(CFPoint(100, 0)));
        ASSERT_TRUE(m_Editor.IsDragging());
        EXPECT_TRUE(Key(kCharEscape));
        EXPECT_FALSE(m_Editor.IsDragging());
        // Ending the drag with Esc hands nothing to the holder, so no edit is recorded for it.
        EXPECT_EQ(m_Holder.m_Sets, 0);
    }
}

TEST_F(CShapeCommandsTest, TheToolOpensTheMenuAtTheShapePositionAndClosingItClearsTheMenuMarks)
{
    CTestShapeTool* tool = Add<CTestShapeTool>(Screen(), 0, 0, 400, 300);
    m_Holder.m_Shape = Square();
    tool->GetEditor().SelectShape(&m_Holder);
    // An open menu is a child of the screen, so it is looked for there. Null means that none is
    // open.
    auto openMenu = [this]() -> CJPullDownMenu* {
        for (CJWindow* child = Screen()->GetFirstChild(); child; child = child->GetNext())
            if (auto* menu = dynamic_cast<CJPullDownMenu*>(child))
                return menu;
        return nullptr;
    };

    MoveMouse(203, 100);
    // The tool subtracts 100 from both coordinates, so this is (103, 0) in the shape, 3 away from
    // point 1.
    CPoint screen(203, 100);
    tool->ShowContextMenu(&screen);
    CJPullDownMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(MenuItem(menu, "Delete Point"), nullptr);
    EXPECT_EQ(tool->GetEditor().GetMenuPoint(), 1u);
    EXPECT_EQ(tool->GetEditor().GetMenuSegment(), 1u);
    menu->Close();
    EXPECT_EQ(openMenu(), nullptr);
    // The marks only make sense while the menu is open. Left in place, they would name a point
    // that a later edit may have removed or renumbered.
    EXPECT_EQ(tool->GetEditor().GetMenuPoint(), CShape2DEditor::kNone);
    EXPECT_EQ(tool->GetEditor().GetMenuSegment(), CShape2DEditor::kNone);

    // Key 18 opens it at the mouse as well; a tool that goes takes its open menu with it.
    MoveMouse(203, 100);
    EXPECT_TRUE(tool->KeyDown(18));
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(tool->GetEditor().GetMenuPoint(), 1u);
    tool->Close();
    EXPECT_EQ(openMenu(), nullptr);
}

// Each case presses Right twice, then perhaps one other key, then Down. Changing the selection
// splits the run into two undo steps, even for 'd' with nothing selected, while a flip in between
// does not.
TEST_F(CShapeCommandsTest, ARunOfArrowKeysIsOneUndoStepAndSelectionKeysStartANewOne)
{
    // The shape lives in a document the undo manager snapshots.
    static CShape2DContainer* s_pDocument = nullptr;
    static CUndo* s_pUndo = nullptr;
    struct CDocumentHolder : CShape2DHolder {
        const CShape2D* GetpShape() const override { return &s_pDocument->m_Shape; }
        void SetShape(const CShape2D* shape, bool) override { s_pDocument->m_Shape = *shape; }
    };
    CUndo::SetInstanceFunctionPointer([] { return s_pUndo; });
    CUndo::SetGetCurrentLevelStateFunction([]() -> CObject* { return s_pDocument; });

    struct CCase {
        unsigned int m_Between;  // 0: none
        int m_Steps;
    } const cases[] = {{0, 1}, {kCharTab, 2}, {'a', 2}, {'A', 2}, {'d', 2}, {'h', 1}};
    for (const CCase& c : cases) {
        CShape2DContainer document;
        document.ResetToDefault();
        document.m_Shape = Square();
        CUndo undo;
        // The hooks must lead to this case's objects before the first key, since an edit asks
        // through them for the undo manager and the state to save.
        s_pDocument = &document;
        s_pUndo = &undo;
        // This state is kept outside the local CUndo object, so it outlives a case. A reason left
        // over from the previous case's last arrow could make the first arrow here look like part
        // of that run.
        CUndo::ClearLastCheckpointReason();
        CDocumentHolder holder;
        CShape2DEditor editor;
        editor.SelectShape(&holder);
        editor.KeyDown(kCharRight, CFPoint(0, 0));
        editor.KeyDown(kCharRight, CFPoint(0, 0));
        if (c.m_Between)
            editor.KeyDown(c.m_Between, CFPoint(0, 0));
        editor.KeyDown(kCharDown, CFPoint(0, 0));
        int steps = 0;
        // Undo returns false once nothing is left, so the loop counts the recorded steps and
        // leaves the document at its oldest state, which must be the square again.
        while (undo.Undo(&document))
            ++steps;
        EXPECT_EQ(steps, c.m_Steps) << c.m_Between;
        EXPECT_EQ(Text(document.m_Shape), Text(Square())) << c.m_Between;
    }
    // The document and the undo manager were locals of the loop, so the hooks and pointers must
    // not outlive the test.
    CUndo::SetInstanceFunctionPointer(nullptr);
    CUndo::SetGetCurrentLevelStateFunction(nullptr);
    s_pDocument = nullptr;
    s_pUndo = nullptr;
}

// The same commands in the property window's editing frame, driven by the mouse.
class CShapeFrameCommandsTest : public CObjectEditorTest {
protected:
    CJPullDownMenu* OpenMenu()
    {
        for (CJWindow* child = Screen()->GetFirstChild(); child; child = child->GetNext())
            if (auto* menu = dynamic_cast<CJPullDownMenu*>(child))
                return menu;
        return nullptr;
    }
    CEditorTestShape m_Object;
};

TEST_F(CShapeFrameCommandsTest, ARightClickOpensTheMenuOverTheFrameAndItsItemsEditTheObject)
{
    m_Object.m_Shape = Path({{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
    Open(&m_Object);
    CShape2DPropertyEditor* row = dynamic_cast<CShape2DPropertyEditor*>(Row("Outline"));
    ASSERT_NE(row, nullptr);
    // The editing frame is opened by this click, so GetFrame is only asked for afterwards.
    ClickOn(row->GetEditButton());
    CShape2DEditorFrame* frame = row->GetFrame();
    ASSERT_NE(frame, nullptr);
    const CRect& surface = frame->GetShapeEditor()->GetScreenRect();

    // A right click next to point 1 offers to delete it; choosing it deletes it from the object.
    MoveMouse(surface.left + 203, surface.top + 100);
    // Press and release each get their own step, so the GUI sees both halves of the right click.
    HoldButtons(2);
    Step();
    HoldButtons(0);
    Step();
    CJPullDownMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(frame->GetShapeEditor()->GetEditor().GetMenuPoint(), 1u);
    ASSERT_NE(MenuItem(menu, "Delete Point"), nullptr);
    ClickOn(MenuItem(menu, "Delete Point"));
    Step();
    EXPECT_EQ(OpenMenu(), nullptr);
    // The object itself has changed, not just the frame's copy, and the outline is still closed.
    EXPECT_EQ(Text(m_Object.m_Shape), "[ ] :M 100, 100 :L 200, 200 :L 100, 200 :L 100, 100");
    EXPECT_EQ(frame->GetShapeEditor()->GetEditor().GetMenuPoint(), CShape2DEditor::kNone);

    // Away from the shape: no point to delete, and the whole-shape items work.
    MoveMouse(surface.left + 300, surface.top + 250);
    HoldButtons(2);
    Step();
    HoldButtons(0);
    Step();
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuItem(menu, "Delete Point"), nullptr);
    ClickOn(MenuItem(menu, "Flip Vertically"));
    Step();
    // The box runs from 100 to 200, so the flip maps y to 300 - y: (100, 100) becomes (100, 200)
    // and (200, 200) becomes (200, 100).
    EXPECT_EQ(Text(m_Object.m_Shape), "[ ] :M 100, 200 :L 200, 100 :L 100, 100 :L 100, 200");
}
