// The polygon row of the property window and its editing frame, driven as the user drives them:
// clicks, drags and keys on the editing surface, its context menu and the clipboard, over an
// object with one polygon property.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "PolygonTestClasses.h"
#include "editors/Polygon2DPropertyEditor.h"
#include "editors/PolygonEditor.h"
#include "geometry/Polygon2DProperty.h"
#include "gui/JMenu.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/ObjectClipboard.h"
#include "runtime/Clipboard.h"

namespace {

// The points go in exactly as listed and nothing closes the polygon, so a closed one must repeat
// its first point as its last.
CPolygon2D PolygonOf(std::initializer_list<CFPoint> points)
{
    CPolygon2D polygon;
    for (const CFPoint& p : points)
        polygon.AddPoint(p.x, p.y, CPolygon2D::kNone);
    return polygon;
}

// The closed square (0, 0), (s, 0), (s, s), (0, s), (0, 0).
CPolygon2D Square(float s) { return PolygonOf({{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}}); }

// "x,y x,y ...", each coordinate rounded to 1 / steps (three decimals unless told).
std::string Text(const CPolygon2D& polygon, float steps = 1000.0f)
{
    std::string out;
    for (const CFPoint& p : polygon.GetPoints()) {
        char pair[64];
        // Adding 0.0f turns a negative zero into a plain one: -0.0002 rounds to -0 and would
        // otherwise print as "-0".
        const float x = std::round(p.x * steps) / steps + 0.0f, y = std::round(p.y * steps) / steps + 0.0f;
        std::snprintf(pair, sizeof(pair), "%s%g,%g", out.empty() ? "" : " ", double(x), double(y));
        out += pair;
    }
    return out;
}

// The selected indices in the order the editor keeps them, separated by spaces; an empty selection
// gives an empty string.
std::string Selection(const CPolygonEditor* editor)
{
    std::string out;
    for (unsigned int index : editor->GetSelection()) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(index);
    }
    return out;
}

class CPolygonEditorTest : public CObjectEditorTest {
protected:
    // The keyboard is one shared instance that outlives the test, so a Ctrl key left down would
    // reach the next one. ClickAt and Key release the modifiers they press themselves.
    void TearDown() override
    {
        for (unsigned int code : {kKeyLeftCtrl, kKeyRightCtrl})
            CKeyboard::Instance().SetKeyUp(code);
        CObjectEditorTest::TearDown();
    }

    // The row is looked up only after a Step has let the opened window update. The result may be
    // null, which the callers check.
    CPolygon2DPropertyEditor* OpenRow(CEditorTestOutline* object)
    {
        Open(object);
        Step();
        return RowAs<CPolygon2DPropertyEditor>("Outline");
    }
    // The editing frame over the outline, filling the screen, its surface focused.
    CPolygonEditor* OpenFrame(const CPolygon2D& polygon)
    {
        // The polygon is copied into the object before the row opens, and Outline() later reads
        // the same field, so the checks see what the editor wrote back.
        m_Shape.m_Outline = polygon;
        m_pRow = OpenRow(&m_Shape);
        // gtest's ASSERT macros need a function returning void, so failures come back as null and
        // each test asserts on the result.
        if (!m_pRow)
            return nullptr;
        m_pRow->OpenEditorFrame();
        m_pFrame = m_pRow->GetFrame();
        if (!m_pFrame)
            return nullptr;
        // A fixed place gives the surface a known size before At reads its rectangle.
        m_pFrame->SetPosAndSize(0, 0, 400, 300);
        Step();
        return m_pFrame->GetEditor();
    }
    // The screen point over a polygon position.
    CPoint At(float x, float y) const
    {
        // Needs a frame from OpenFrame. Position (0, 0) lies at the middle of the surface and one
        // unit is one pixel, so (5, -5) is five pixels right of and five above the middle.
        // Fractions are cut off.
        const CPolygonEditor* editor = m_pFrame->GetEditor();
        const CRect& place = editor->GetScreenRect();
        return CPoint(place.left + editor->GetClientWidth() / 2 + int(x),
                      place.top + editor->GetClientHeight() / 2 + int(y));
    }
    // Moving, pressing and releasing each get their own Step, so that an update sees the button
    // down before it is up again. The modifiers are held through all three. In buttons, 1 is the
    // left button and 2 the right.
    void ClickAt(float x, float y, const std::vector<unsigned int>& modifiers = {}, unsigned int buttons = 1)
    {
        for (unsigned int key : modifiers)
            CKeyboard::Instance().SetKeyDown(key);
        const CPoint at = At(x, y);
        MoveMouse(at.x, at.y);
        Step();
        HoldButtons(buttons);
        Step();
        HoldButtons(0);
        Step();
        for (unsigned int key : modifiers)
            CKeyboard::Instance().SetKeyUp(key);
    }
    // The modifiers stay down until the Step is over, so they still count when the key is handled
    // in it.
    void Key(unsigned int character, const std::vector<unsigned int>& modifiers = {})
    {
        for (unsigned int key : modifiers)
            CKeyboard::Instance().SetKeyDown(key);
        Type(character);
        Step();
        for (unsigned int key : modifiers)
            CKeyboard::Instance().SetKeyUp(key);
    }
    std::string Outline() const { return Text(m_Shape.m_Outline); }
    CPolygonEditor* Editor() const { return m_pFrame->GetEditor(); }

    CEditorTestOutline m_Shape;
    // Both pointers are borrowed from the window tree and set again by each OpenFrame. Once the
    // frame has closed, m_pFrame and the editor taken from it must not be used.
    CPolygon2DPropertyEditor* m_pRow = nullptr;
    CPolygon2DEditorFrame* m_pFrame = nullptr;
};

}  // namespace

// ---- Selecting ----

TEST_F(CPolygonEditorTest, TabWalksTheDistinctPointsAndSelectAllTakesThemAll)
{
    CPolygonEditor* editor = OpenFrame(Square(100));
    ASSERT_NE(editor, nullptr);
    std::vector<std::string> walked;
    // The first Tab lands on point 1. Index 4 only repeats point 0, so after 3 the walk returns to
    // 0 and never stops at 4.
    for (int i = 0; i < 4; ++i) {
        Key(kCharTab);
        walked.push_back(Selection(editor));
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"1", "2", "3", "0"}));
    Key(kCharTab, {kKeyLeftShift});
    EXPECT_EQ(Selection(editor), "3");

    Key('a');
    EXPECT_EQ(Selection(editor), "0 1 2 3");
    // A two-point line has no closing point: both ends are selected.
    editor->SelectPolygon(nullptr);
    // The field is changed directly, so the editor is detached first and then handed the frame
    // again to take in the new points.
    m_Shape.m_Outline = PolygonOf({{0, 0}, {50, 0}});
    editor->SelectPolygon(m_pFrame);
    Key('A');
    EXPECT_EQ(Selection(editor), "0 1");
}

TEST_F(CPolygonEditorTest, AClickNearAnEdgeInsertsAPointAndDragsItAClickNearAPointSelectsIt)
{
    CPolygonEditor* editor = OpenFrame(Square(100));
    ASSERT_NE(editor, nullptr);
    // Five pixels above the middle of the edge from point 0 to point 1. The new point takes the
    // click's own position, not the nearest place on the edge.
    const CPoint edge = At(50, -5);
    MoveMouse(edge.x, edge.y);
    Step();
    HoldButtons(1);
    Step();
    // The button is still down here: the press alone inserts the point, selects it and starts the
    // drag.
    EXPECT_EQ(Outline(), "0,0 50,-5 100,0 100,100 0,100 0,0");
    EXPECT_EQ(Selection(editor), "1");
    EXPECT_TRUE(editor->GetDragging());
    // The point moves by the same amount as the mouse: 50 + 4 = 54 and -5 - 3 = -8.
    MoveMouse(edge.x + 4, edge.y - 3);
    Step();
    HoldButtons(0);
    Step();
    EXPECT_EQ(Outline(), "0,0 54,-8 100,0 100,100 0,100 0,0");
    EXPECT_FALSE(editor->GetDragging());

    // Within ten pixels of point 0 the click picks the point and changes nothing.
    ClickAt(5, -5);
    EXPECT_EQ(Selection(editor), "0");
    EXPECT_EQ(Outline(), "0,0 54,-8 100,0 100,100 0,100 0,0");
    // Ctrl adds a point to the selection and takes it out again; on empty space it does nothing.
    ClickAt(100, 100, {kKeyLeftCtrl});
    EXPECT_EQ(Selection(editor), "0 3");
    ClickAt(0, 0, {kKeyLeftCtrl});
    EXPECT_EQ(Selection(editor), "3");
    ClickAt(50, 50, {kKeyLeftCtrl});
    EXPECT_EQ(Selection(editor), "3");
    EXPECT_EQ(Outline(), "0,0 54,-8 100,0 100,100 0,100 0,0");
}

TEST_F(CPolygonEditorTest, APointDroppedOnAnotherTurnsRedAndMergesIntoIt)
{
    CPolygonEditor* editor = OpenFrame(Square(100));
    ASSERT_NE(editor, nullptr);
    const CPoint from = At(100, 100);
    MoveMouse(from.x, from.y);
    Step();
    HoldButtons(1);
    Step();
    // The last pass has y = 10 and moves to 5, which leaves the dragged point five pixels short of
    // point 1: near enough to merge, yet not snapped onto it before the release.
    for (int y = 100; y > 5; y -= 5) {
        const CPoint at = At(100, float(y - 5));
        MoveMouse(at.x, at.y);
        Step();
    }
    EXPECT_EQ(Outline(), "0,0 100,0 100,5 0,100 0,0");
    EXPECT_TRUE(editor->GetNearPoint());
    Draw();
    const CPoint corner = At(100, 5);
    CColor colour;
    // Two pixels up and left of the dragged point lies on its marker, which shows red while a
    // release would merge.
    ASSERT_TRUE(m_Target.PPoint(corner.x - 2, corner.y - 2, &colour));
    EXPECT_EQ(colour.GetRed(), 255u);
    EXPECT_EQ(colour.GetGreen(), 0u);

    HoldButtons(0);
    Step();
    // The dragged point is the one that goes. Point 1 keeps its own position (100, 0), and the
    // selection is emptied because its point no longer exists.
    EXPECT_EQ(Outline(), "0,0 100,0 0,100 0,0");
    EXPECT_EQ(Selection(editor), "");
    EXPECT_FALSE(editor->GetNearPoint());
}

// ---- Keys ----

TEST_F(CPolygonEditorTest, KeysMoveTurnFlipSnapAndScaleThePoints)
{
    // With m_Selected empty the key acts on the whole polygon, and m_SelectedAfter then checks
    // that the command did not select anything.
    struct CCase {
        const char* m_Name;
        CPolygon2D m_Polygon;
        std::vector<unsigned int> m_Selected;
        unsigned int m_Key;
        std::vector<unsigned int> m_Modifiers;
        const char* m_Result;
        const char* m_SelectedAfter;
    };
    // Turns go around the centre of the points they move. For the whole square that is (50, 50),
    // so (0, 0) goes to (100, 0). For points 1 and 2 it is (100, 50), so (100, 0) goes to (150,
    // 50). Reversing the order keeps the polygon closed by repeating the new first point. Scaling
    // up multiplies by about 1.189: 50 - 50 * 1.189 gives -9.46, and 50 + 51 * 1.189 gives 110.65.
    const CCase cases[] = {
        {"right moves all", Square(10), {}, kCharRight, {}, "1,0 11,0 11,10 1,10 1,0", ""},
        {"shift up moves ten", Square(10), {2}, kCharUp, {kKeyLeftShift}, "0,0 10,0 10,0 0,10 0,0", "2"},
        {"quarter turn", Square(100), {}, '4', {}, "100,0 100,100 0,100 0,0 100,0", ""},
        {"back with alt", Square(100), {}, '4', {kKeyLeftAlt}, "0,100 0,0 100,0 100,100 0,100", ""},
        {"turn the selection", Square(100), {1, 2}, '4', {}, "0,0 150,50 50,50 0,100 0,0", "1 2"},
        {"flip order", Square(10), {}, 'f', {}, "0,10 10,10 10,0 0,0 0,10", ""},
        // Three points count as closed: the last is left out of "all".
        {"flip across", PolygonOf({{0, 0}, {30, 10}, {10, 20}}), {}, 'h', {}, "30,0 0,10 10,20", ""},
        {"flip down", PolygonOf({{0, 0}, {30, 10}, {10, 20}}), {0, 1}, 'v', {}, "0,10 30,0 10,20", "0 1"},
        {"smart align", PolygonOf({{0, 0}, {10, 40}}), {}, 'l', {}, "5,0 5,40", ""},
        // Scaled about the box centre, (50, 50): 50.5 rounds to even.
        {"scale up",
         PolygonOf({{0, 0}, {101, 0}, {101, 100}, {0, 100}, {0, 0}}),
         {},
         '=',
         {},
         "-9.46,-9.46 110.65,-9.46 110.65,109.46 -9.46,109.46 -9.46,-9.46",
         ""},
        {"halve", Square(100), {}, '-', {kKeyLeftShift}, "25,25 75,25 75,75 25,75 25,25", ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CPolygonEditor* editor = OpenFrame(c.m_Polygon);
        ASSERT_NE(editor, nullptr);
        editor->SetSelection({});
        // Only one or two selected points are passed on. A case with more needs a branch of its
        // own here, or it would run as if nothing were selected.
        if (c.m_Selected.size() == 1)
            editor->SetSelection({c.m_Selected[0]});
        else if (c.m_Selected.size() == 2)
            editor->SetSelection({c.m_Selected[0], c.m_Selected[1]});
        Key(c.m_Key, c.m_Modifiers);
        // To two decimals: the scales give long fractions.
        const std::string rounded = Text(m_Shape.m_Outline, 100.0f);
        EXPECT_EQ(rounded, c.m_Result);
        EXPECT_EQ(Selection(editor), c.m_SelectedAfter);
        // Closing the window between cases makes the next OpenFrame start with a new row and
        // frame.
        Window()->Close(true);
        Step();
    }
}

TEST_F(CPolygonEditorTest, MirroringBuildsASymmetricPolygonFromOneHalfAndSelectsTheMirroredPoints)
{
    CPolygonEditor* editor = OpenFrame(PolygonOf({{-10, -10}, {5, -10}, {5, 10}, {-10, 10}, {-10, -10}}));
    ASSERT_NE(editor, nullptr);
    // The axis is x = 0, not the middle of the polygon's box: the left points at -10 give 10 on
    // the right. Mirrored about the box middle, -2.5, they would have given 5 again.
    editor->MirrorLeftToRight();
    EXPECT_EQ(Outline(), "-10,-10 10,-10 10,10 -10,10 -10,-10");
    EXPECT_EQ(Selection(editor), "1 2");

    editor->SelectPolygon(nullptr);
    m_Shape.m_Outline = PolygonOf({{-10, -10}, {10, -10}, {10, 5}, {-10, 5}, {-10, -10}});
    editor->SelectPolygon(m_pFrame);
    // The same about y = 0. Top means the smaller y, as on the screen, so the points at -10
    // replace those at 5 with 10.
    editor->MirrorTopToBottom();
    EXPECT_EQ(Outline(), "-10,-10 10,-10 10,10 -10,10 -10,-10");
}

TEST_F(CPolygonEditorTest, DeleteRemovesTheSelectionUnlessTooFewPointsWouldRemain)
{
    CPolygonEditor* editor = OpenFrame(PolygonOf({{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    ASSERT_NE(editor, nullptr);
    editor->SetSelection({1});
    // Key(17) stands for the Delete key throughout these tests.
    Key(17);
    EXPECT_EQ(Outline(), "0,0 100,0 100,100 0,100 0,0");
    EXPECT_EQ(Selection(editor), "");
    // Fewer than three distinct points and the closing one would be left: the whole polygon goes.
    editor->SetSelection({1, 2});
    // Five points less two leaves three, which is only two distinct points and the closing one.
    Key(17);
    EXPECT_EQ(Outline(), "");
}

// ---- Drawing a new polygon ----

TEST_F(CPolygonEditorTest, ClicksOnAnEmptyPolygonDrawItAndAClickOnTheStartClosesIt)
{
    CPolygonEditor* editor = OpenFrame(CPolygon2D());
    ASSERT_NE(editor, nullptr);
    // On an empty polygon the first press sets the start point and begins the drawing, which then
    // goes on from click to click.
    ClickAt(0, 0);
    EXPECT_TRUE(editor->GetDrawing());
    ClickAt(60, 0);
    ClickAt(60, 40);
    EXPECT_EQ(Outline(), "0,0 60,0 60,40");
    // While drawing the clipboard is not offered and keys other than Delete pass.
    EXPECT_FALSE(m_pFrame->Copy(CJWindow::eQueryOnly));
    EXPECT_FALSE(editor->Paste(CJWindow::eQueryOnly));
    EXPECT_FALSE(editor->KeyDown('a'));
    // The click is 5 pixels from the start, so it closes the polygon with an exact copy of (0, 0)
    // rather than with (4, 3).
    ClickAt(4, 3);
    EXPECT_FALSE(editor->GetDrawing());
    EXPECT_EQ(Outline(), "0,0 60,0 60,40 0,0");

    // A right click ends a drawing too, and with Shift the polygon stays open.
    Key(17);
    EXPECT_EQ(Outline(), "");
    ClickAt(0, 0);
    ClickAt(30, 0);
    // The right click adds no point at its own position: only the closing copy of the start
    // follows the two drawn points.
    ClickAt(30, 30, {}, 2);
    EXPECT_EQ(Outline(), "0,0 30,0 0,0");
    Key(17);
    ClickAt(0, 0);
    ClickAt(30, 0);
    ClickAt(30, 30);
    // Shift leaves out the closing copy, and the click itself adds no point either, so the outline
    // ends at the last one drawn.
    ClickAt(1, 1, {kKeyLeftShift});
    EXPECT_FALSE(editor->GetDrawing());
    EXPECT_EQ(Outline(), "0,0 30,0 30,30");

    // Delete while drawing throws the drawing away.
    Key(17);
    ClickAt(0, 0);
    ClickAt(30, 0);
    Key(17);
    EXPECT_FALSE(editor->GetDrawing());
    EXPECT_EQ(Outline(), "");
}

// ---- The context menu and Esc ----

TEST_F(CPolygonEditorTest, TheContextMenuOffersTheCommandsAndRunsThem)
{
    CPolygonEditor* editor = OpenFrame(PolygonOf({{0, 0}, {30, 10}, {10, 20}}));
    ASSERT_NE(editor, nullptr);
    // A right click away from all points and edges, with no drawing under way, opens the menu
    // instead of ending a drawing.
    ClickAt(-50, -50, {}, 2);
    CJPullDownMenu* menu = editor->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetParent(), Screen());
    std::vector<std::string> titles;
    CJMenuItem* flip = nullptr;
    for (CJWindow* child = menu->GetFirstChild(); child; child = child->GetNext()) {
        auto* item = dynamic_cast<CJMenuItem*>(child);
        if (!item)
            continue;
        // Separators are noted as "-", so the comparison below covers the grouping and the order
        // as well as the titles.
        titles.push_back(item->IsSeparator() ? "-" : item->GetTitleASCII());
        if (titles.back() == "Flip Horizontally")
            flip = item;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Select All Points", "Select Next Point  Tab", "-", "Flip Order/Normal",
                                                "Flip Horizontally", "Flip Vertically", "-", "Mirror Left to Right",
                                                "Mirror Top to Bottom", "-", "Rotate 1/6th Turn", "Rotate 1/8th Turn",
                                                "Rotate 1/12th Turn", "Smart Align"}));
    ASSERT_NE(flip, nullptr);
    // Runs the command without a click on the item; the result is the same as for the 'h' key. The
    // menu is gone after the Step, so menu and flip must not be used from then on.
    flip->Execute();
    Step();
    EXPECT_EQ(Outline(), "30,0 0,10 10,20");
    EXPECT_EQ(editor->GetContextMenu(), nullptr);
}

TEST_F(CPolygonEditorTest, EscClosesTheFrameAndInsideTheLevelEditorOnlyEndsTheDrag)
{
    CPolygonEditor* editor = OpenFrame(Square(100));
    ASSERT_NE(editor, nullptr);
    const CPoint from = At(0, 0);
    MoveMouse(from.x, from.y);
    Step();
    HoldButtons(1);
    Step();
    ASSERT_TRUE(editor->GetDragging());
    // The button is still held, so Esc closes the frame even in the middle of a drag. The frame
    // and its editor are gone afterwards, which is why the check asks the row.
    Key(kCharEscape);
    HoldButtons(0);
    Step();
    EXPECT_EQ(m_pRow->GetFrame(), nullptr);

    // With a level editor open, its window's drag is cancelled and the frame stays.
    static CProbeWindow* s_pLevelEditor = nullptr;
    s_pLevelEditor = Add(Screen(), 0, 0, 10, 10);
    CEditorTool::SetLevelEditorWindowHook([]() -> CJWindow* { return s_pLevelEditor; });
    editor = OpenFrame(Square(100));
    // The editor has taken the window over while opening, so the hook can be cleared at once.
    // Doing it before the assertion keeps it from reaching other tests if that one fails.
    CEditorTool::SetLevelEditorWindowHook(nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEditorWindow(), s_pLevelEditor);
    // The point computed for the first frame still fits, because OpenFrame puts every frame at the
    // same place.
    MoveMouse(from.x, from.y);
    Step();
    HoldButtons(1);
    Step();
    ASSERT_TRUE(editor->GetDragging());
    Key(kCharEscape);
    EXPECT_FALSE(editor->GetDragging());
    EXPECT_NE(m_pRow->GetFrame(), nullptr);
    HoldButtons(0);
    Step();
    EXPECT_EQ(Outline(), "0,0 100,0 100,100 0,100 0,0");
}

// ---- The clipboard ----

TEST_F(CPolygonEditorTest, CopiedPointsTravelAroundTheirCentreAndLandOnTheSelection)
{
    CPolygonEditor* editor = OpenFrame(Square(10));
    ASSERT_NE(editor, nullptr);
    editor->SetSelection({1, 2});
    ASSERT_TRUE(m_pFrame->Copy(CJWindow::ePerform));
    {
        // The clipboard hands out an object that the caller owns, so the test deletes it.
        CObject* object = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
        auto* points = TemplateSafeCast<CPolygonPoints>(object);
        ASSERT_NE(points, nullptr);
        EXPECT_FALSE(points->m_IsWhole);
        ASSERT_EQ(points->GetNumXs(), 2u);
        ASSERT_EQ(points->GetNumYs(), 2u);
        // The copied points (10, 0) and (10, 10) have their centre at (10, 5), so they are stored
        // relative to it as (0, -5) and (0, 5).
        EXPECT_EQ(std::vector<float>({points->GetX(0), points->GetX(1)}), std::vector<float>({0, 0}));
        EXPECT_EQ(std::vector<float>({points->GetY(0), points->GetY(1)}), std::vector<float>({-5, 5}));
        delete object;
    }
    // Onto points 0 and 1 (centre (5, 0)): the same vertical pair around that centre.
    editor->SetSelection({0, 1});
    EXPECT_TRUE(m_pFrame->Paste(CJWindow::eQueryOnly));
    ASSERT_TRUE(m_pFrame->Paste(CJWindow::ePerform));
    // (0, -5) and (0, 5) around (5, 0) give (5, -5) and (5, 5). The closing point follows point 0,
    // so the polygon stays closed.
    EXPECT_EQ(Outline(), "5,-5 5,5 10,10 0,10 5,-5");
    // A selection of another size takes nothing.
    editor->SetSelection({0, 1, 2});
    // Two points on the clipboard do not fit three selected ones. Paste still answers true, so
    // only the outline shows that nothing was taken.
    ASSERT_TRUE(m_pFrame->Paste(CJWindow::ePerform));
    EXPECT_EQ(Outline(), "5,-5 5,5 10,10 0,10 5,-5");

    // The whole polygon travels as it is and replaces the edited one.
    editor->SetSelection({});
    ASSERT_TRUE(m_pFrame->Copy(CJWindow::ePerform));
    m_Shape.m_Outline = Square(3);
    editor->SelectPolygon(m_pFrame);
    ASSERT_TRUE(m_pFrame->Paste(CJWindow::ePerform));
    EXPECT_EQ(Outline(), "5,-5 5,5 10,10 0,10 5,-5");

    // Another object on the clipboard is not offered.
    CObjectClipboard::Instance()->CopyToClipboard(&m_Shape);
    EXPECT_FALSE(m_pFrame->Paste(CJWindow::eQueryOnly));
}

TEST_F(CPolygonEditorTest, CutAndDeleteTakeTheSelectionOrWithNoneTheWholePolygon)
{
    CPolygonEditor* editor = OpenFrame(PolygonOf({{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    ASSERT_NE(editor, nullptr);
    editor->SetSelection({1});
    ASSERT_TRUE(m_pFrame->Cut(CJWindow::ePerform));
    EXPECT_EQ(Outline(), "0,0 100,0 100,100 0,100 0,0");
    CObject* object = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    auto* points = TemplateSafeCast<CPolygonPoints>(object);
    ASSERT_NE(points, nullptr);
    // Cut puts only the selected point on the clipboard before removing it.
    EXPECT_EQ(points->GetNumXs(), 1u);
    delete object;

    // The cut point is gone from the selection too, so nothing is selected and Delete takes the
    // whole polygon.
    ASSERT_TRUE(m_pFrame->Delete(CJWindow::ePerform));
    EXPECT_EQ(Outline(), "");
}

TEST_F(CPolygonEditorTest, PastedPointsFromOutsideThatCannotBeTrustedLeaveThePolygonAsItWas)
{
    struct CCase {
        const char* m_Name;
        uint32_t m_Count;
        float m_Bad;
    };
    // Each case breaks one rule only: the first has one point too many but plain coordinates, the
    // others have few points and a single bad y, that of point 1.
    const CCase cases[] = {
        {"too many", CPolygonEditor::kMaxPastedPoints + 1, 0.0f},
        {"not a number", 3, std::nanf("")},
        {"endless", 3, INFINITY},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CPolygonPoints points;
        points.ResetToDefault();
        points.m_IsWhole = true;
        CArrayPOD<CFPoint> pasted;
        for (uint32_t i = 0; i < c.m_Count; ++i)
            pasted.Add(CFPoint(float(i), i == 1 ? c.m_Bad : 0.0f));
        points.SetPoints(pasted);
        CObjectClipboard::Instance()->CopyToClipboard(&points);
        CPolygonEditor* editor = OpenFrame(Square(10));
        ASSERT_NE(editor, nullptr);
        // Paste answers true here as well, so the unchanged outline is what proves the refusal.
        ASSERT_TRUE(m_pFrame->Paste(CJWindow::ePerform));
        EXPECT_EQ(Outline(), "0,0 10,0 10,10 0,10 0,0");
        Window()->Close(true);
        Step();
    }
    // A block that does not read as an object pastes nothing either.
    const char broken[] = "CPolygonPoints\n{\nXs=Array\n{\n";
    CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat, reinterpret_cast<const unsigned char*>(broken),
                                sizeof(broken));
    OpenFrame(Square(10));
    m_pFrame->Paste(CJWindow::ePerform);
    EXPECT_EQ(Outline(), "0,0 10,0 10,10 0,10 0,0");
}

// ---- The row ----

TEST_F(CPolygonEditorTest, ThePreviewFitsThePolygonsBoxInto22PixelsAndAnEmptyOneDrawsNothing)
{
    struct CCase {
        CPolygon2D m_Polygon;
        int m_Width;
        bool m_Drawn;
    };
    // The box is 40 by 24. Fitting its height into 22 pixels scales it by 22 / 24, and 40 * 22 /
    // 24 = 36.7 gives a width of 37. An empty polygon has no width but keeps the height.
    const CCase cases[] = {
        {PolygonOf({{-20, -12}, {20, -12}, {20, 12}, {-20, 12}, {-20, -12}}), 37, true},
        {CPolygon2D(), 0, false},
    };
    for (const CCase& c : cases) {
        m_Shape.m_Outline.Copy(&c.m_Polygon);
        CPolygon2DPropertyEditor* row = OpenRow(&m_Shape);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetPreview(), nullptr);
        EXPECT_EQ(row->GetPreview()->GetWidth(), c.m_Width);
        EXPECT_EQ(row->GetPreview()->GetHeight(), 22);
        CFrame target;
        target.Initialize(40, 22, 32);
        // The frame starts black, so any pixel with red in it must come from the preview.
        target.Fill(CColor(0, 0, 0, 255));
        COffsetClippedProxyFrame proxy(&target);
        row->GetPreview()->Draw(&proxy);
        int lit = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 40; ++x) {
                CColor colour;
                target.PPoint(x, y, &colour);
                lit += colour.GetRed() != 0;
            }
        EXPECT_EQ(lit > 0, c.m_Drawn) << lit;
        Window()->Close(true);
        Step();
    }
}

TEST_F(CPolygonEditorTest, EditOpensOneFrameBroughtForwardAndANewOneAfterItClosed)
{
    m_Shape.m_Outline = Square(10);
    CPolygon2DPropertyEditor* row = OpenRow(&m_Shape);
    ASSERT_NE(row, nullptr);
    ClickOn(row->GetEditButton());
    CPolygon2DEditorFrame* frame = row->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string(frame->GetTitleASCII()), "Object Editor Polygon Editor");
    EXPECT_EQ(Screen()->GetFirstChild(), frame);
    // Bringing the property window forward puts the frame behind it, so the check after the second
    // press can tell whether the frame was raised.
    Screen()->ActivateChild(Window());
    ASSERT_NE(Screen()->GetFirstChild(), frame);
    // Sends the button's notification straight to the row, as a second press would; the row must
    // reuse its open frame.
    row->ParentNotify(row->GetEditButton(), eNotifyActivated);
    EXPECT_EQ(row->GetFrame(), frame);
    EXPECT_EQ(Screen()->GetFirstChild(), frame);
    int frames = 0;
    for (CJWindow* child = Screen()->GetFirstChild(); child; child = child->GetNext())
        frames += dynamic_cast<CPolygon2DEditorFrame*>(child) != nullptr;
    EXPECT_EQ(frames, 1);

    // The row forgets a closed frame, so opening again builds a new one instead of raising a
    // window that is gone.
    frame->Close();
    Step();
    EXPECT_EQ(row->GetFrame(), nullptr);
    row->OpenEditorFrame();
    EXPECT_NE(row->GetFrame(), nullptr);
}

TEST_F(CPolygonEditorTest, TheSurfaceCentreIsTheOriginOnePolygonUnitPerPixel)
{
    CPolygonEditor* editor = OpenFrame(Square(10));
    ASSERT_NE(editor, nullptr);
    // In a surface of 600 by 400 the middle is (300, 200). The second point, at (0, 7) in the
    // surface, is therefore (0 - 300, 7 - 200) = (-300, -193).
    CRect place(0, 0, 600, 400);
    editor->SetPos(&place);
    const CRect& screen = editor->GetScreenRect();
    CFPoint position;
    const CPoint centre(screen.left + 300, screen.top + 200), left(screen.left, screen.top + 7);
    editor->GetMousePosRelPolygon(&position, &centre);
    EXPECT_EQ(position, CFPoint(0, 0));
    editor->GetMousePosRelPolygon(&position, &left);
    EXPECT_EQ(position, CFPoint(-300, -193));
    EXPECT_FLOAT_EQ(editor->GetPolygonPosToScreenPosScale(), 1.0f);
}

TEST_F(CPolygonEditorTest, TheFrameClosesWithThePropertyWindowAndWithItsObject)
{
    OpenFrame(Square(10));
    ASSERT_NE(m_pFrame, nullptr);
    Window()->Close(true);
    Step();
    // m_pFrame may no longer be used after the close, so the frames are counted among the screen's
    // children.
    int frames = 0;
    for (CJWindow* child = Screen()->GetFirstChild(); child; child = child->GetNext())
        frames += dynamic_cast<CPolygon2DEditorFrame*>(child) != nullptr;
    EXPECT_EQ(frames, 0);

    // On the heap, because the object has to be destroyed while its editing frame is still open.
    auto* doomed = new CEditorTestOutline;
    doomed->ResetToDefault();
    CPolygon2DPropertyEditor* row = OpenRow(doomed);
    ASSERT_NE(row, nullptr);
    row->OpenEditorFrame();
    // This pointer becomes null when its window is destroyed, so it can be asked about the frame
    // after the object has gone.
    CJWindowPointer frame(row->GetFrame());
    ASSERT_NE(frame.Get(), nullptr);
    // The frame lets go of the object at once, before the windows go.
    auto* editor = static_cast<CPolygon2DEditorFrame*>(frame.Get())->GetEditor();
    delete doomed;
    // The frame may already be gone or may last until the next Step. The editor belongs to it, so
    // it is touched only while the frame exists.
    if (frame.Get()) {
        EXPECT_EQ(editor->GetHolder(), nullptr);
    }
    Step();
    EXPECT_EQ(frame.Get(), nullptr);
}

TEST_F(CPolygonEditorTest, TheRowsClipboardUsesTheTextFormAndRefusesTextWithoutPoints)
{
    m_Shape.m_Outline = Square(10);
    CPolygon2DPropertyEditor* row = OpenRow(&m_Shape);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->Copy(false));
    EXPECT_EQ(ClipboardText(), "0, 0, 10, 0, 10, 10, 0, 10, 0, 0");

    SetClipboardText("1,2,3,4");
    // The numbers are read in pairs, so four of them replace the five points with two; spaces
    // after the commas are not needed.
    ASSERT_TRUE(row->Paste(false));
    EXPECT_EQ(Outline(), "1,2 3,4");
    // Text that is refused must leave the earlier points in place rather than empty the polygon,
    // even when numbers follow the bad part.
    for (const char* refused : {"abc", "", "x, 1, 2"}) {
        SetClipboardText(refused);
        row->Paste(false);
        EXPECT_EQ(Outline(), "1,2 3,4") << refused;
    }
    ASSERT_TRUE(row->Delete(false));
    EXPECT_EQ(Outline(), "");
}
