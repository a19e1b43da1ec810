// The polygon editing frame over the shipped data: its cursors, its undo steps, and a golden
// image of the frame in the shipped theme "Orbalith" with one point selected, stored at half size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "PolygonTestClasses.h"
#include "editors/Polygon2DPropertyEditor.h"
#include "gui/SkinTheme.h"
#include "image/SequenceList.h"
#include "object/Undo.h"

namespace {

// Drives the polygon editing frame with simulated mouse input and checks the cursors, outline and
// undo steps that result. OpenFrame fills the outline and opens the frame on it, and must come
// first because the position and mouse helpers go through the frame pointer it stores. Tests name
// places in polygon units; the helpers turn them into screen pixels and run a step after an input
// change, so the frame has handled it before the next check. The frame edits the fixture's own
// shape, so results are read straight from its outline.
class CPolygonFrameTest : public CShippedGuiTest {
protected:
    void SetUp() override
    {
        CShippedGuiTest::SetUp();
        m_Shape.ResetToDefault();
    }
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        // The keyboard is one shared instance, so a Ctrl key left down here would still be held in
        // the next test.
        for (unsigned int code : {kKeyLeftCtrl, kKeyRightCtrl})
            CKeyboard::Instance().SetKeyUp(code);
        CShippedGuiTest::TearDown();
    }

    // The frame over the outline at (8, 8), 300 x 190, its surface focused.
    CPolygon2DEditorFrame* OpenFrame(std::initializer_list<CFPoint> points)
    {
        m_Shape.m_Outline.DeleteAllPoints();
        for (const CFPoint& p : points)
            m_Shape.m_Outline.AddPoint(p.x, p.y, CPolygon2D::kNone);
        m_pFrame = new CPolygon2DEditorFrame(Screen(), CEditorTestOutline::OutlineProperty(), AsInstanceData(&m_Shape));
        Screen()->OpenWindow(m_pFrame, eWinPosTopLeft);
        m_pFrame->SetPosAndSize(8, 8, 300, 190);
        Step();
        return m_pFrame;
    }
    // Polygon position (0, 0) lies at the middle of the editor's client area and one unit is one
    // pixel, so At(60, 40) is 60 right of and 40 below the middle. Fractions are cut off towards
    // zero.
    CPoint At(float x, float y) const
    {
        const CPolygonEditor* editor = m_pFrame->GetEditor();
        const CRect& place = editor->GetScreenRect();
        return CPoint(place.left + editor->GetClientWidth() / 2 + int(x),
                      place.top + editor->GetClientHeight() / 2 + int(y));
    }
    // The cursor the surface shows over a polygon position.
    CSequence* CursorAt(float x, float y) const
    {
        const CPoint at = At(x, y);
        const CRect& place = m_pFrame->GetEditor()->GetScreenRect();
        // The cursor query takes a point relative to the editor's corner, so the screen offset
        // that At added is taken off again.
        const CPoint local(at.x - place.left, at.y - place.top);
        return m_pFrame->GetEditor()->GetMouseCursor(&local);
    }
    void Press(float x, float y)
    {
        const CPoint at = At(x, y);
        MoveMouse(at.x, at.y);
        // This step lets the frame see the pointer at the new place before the button goes down;
        // otherwise move and press would arrive together.
        Step();
        HoldButtons(1);
        Step();
    }
    void MoveTo(float x, float y)
    {
        const CPoint at = At(x, y);
        MoveMouse(at.x, at.y);
        Step();
    }
    void Release()
    {
        HoldButtons(0);
        Step();
    }
    static CSequence* Named(const char* name)
    {
        const unsigned int index = DefaultSequenceList.Find(name);
        return index == CVirtualArray::NotFound ? nullptr : DefaultSequenceList.GetObject(index);
    }

    CEditorTestOutline m_Shape;
    CPolygon2DEditorFrame* m_pFrame = nullptr;
};

}  // namespace

TEST_F(CPolygonFrameTest, TheCursorTellsWhatAClickOrAReleaseWillDo)
{
    // Named gives null for an unknown sequence, and a null cursor would then compare equal to it,
    // so all three are checked to exist first.
    ASSERT_NE(Named("Add Point"), nullptr);
    ASSERT_NE(Named("Delete"), nullptr);
    ASSERT_NE(Named("Set XY Cursor"), nullptr);
    // A closed outline repeats its first point at the end: five points make this four-cornered
    // shape.
    OpenFrame({{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}});
    const CSequence* moving = CJWindow::GetStandardCursor(CJWindow::eCursorMoving);
    const CSequence* plain = CJWindow::GetStandardCursor(CJWindow::eCursorDefault);
    // (30, 3) is 3 units from the top edge and far from its ends, (2, 2) is next to a corner, and
    // (30, 20) is well inside.
    EXPECT_EQ(CursorAt(30, 3), Named("Add Point"));
    EXPECT_EQ(CursorAt(2, 2), moving);
    EXPECT_EQ(CursorAt(30, 20), plain);
    CKeyboard::Instance().SetKeyDown(kKeyLeftCtrl);
    EXPECT_EQ(CursorAt(30, 3), plain);
    CKeyboard::Instance().SetKeyUp(kKeyLeftCtrl);

    // Dragging: "Delete" while a release would merge the point into another.
    Press(60, 40);
    MoveTo(60, 20);
    EXPECT_EQ(CursorAt(60, 20), moving);
    // At (60, 5) the dragged corner is 5 units from its neighbour (60, 0), close enough to merge;
    // at (60, 20) it was 20 away from it.
    MoveTo(60, 5);
    EXPECT_EQ(CursorAt(60, 5), Named("Delete"));
    Release();

    // Drawing: "Set XY Cursor" where a click closes the polygon.
    m_Shape.m_Outline.DeleteAllPoints();
    m_pFrame->GetEditor()->SelectPolygon(m_pFrame);
    EXPECT_EQ(CursorAt(10, 10), Named("Add Point"));
    Press(0, 0);
    Release();
    Press(50, 0);
    Release();
    EXPECT_EQ(CursorAt(30, 30), Named("Add Point"));
    // With (0, 0) and (50, 0) placed, (3, 3) is near the first point, so a click there would close
    // the shape, while (30, 30) would add a point.
    EXPECT_EQ(CursorAt(3, 3), Named("Set XY Cursor"));
}

TEST_F(CPolygonFrameTest, OneDragIsOneUndoStepAndANewSelectionStartsAnother)
{
    // Static, because the lambdas below are passed as plain functions and cannot capture locals.
    static std::unique_ptr<CUndo> s_pUndo;
    static CObject* s_pDocument = nullptr;
    s_pUndo = std::make_unique<CUndo>();
    s_pDocument = &m_Shape;
    CUndo::SetInstanceFunctionPointer([] { return s_pUndo.get(); });
    CUndo::SetGetCurrentLevelStateFunction([]() -> CObject* { return s_pDocument; });
    CUndo::ClearLastCheckpointReason();

    OpenFrame({{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}});
    Press(60, 40);
    // Five separate moves, x from 64 to 80, within one press, which must still undo as a single
    // step.
    for (int x = 64; x <= 80; x += 4)
        MoveTo(float(x), 40);
    Release();
    Press(0, 0);
    MoveTo(-10, 0);
    Release();
    // Dragging the first corner also moves the closing point, so -10,0 stands at both ends.
    const std::string moved = "-10,0 60,0 80,40 0,40 -10,0";
    auto text = [this] {
        std::string out;
        for (const CFPoint& p : m_Shape.m_Outline.GetPoints()) {
            if (!out.empty())
                out += ' ';
            out += std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        }
        return out;
    };
    EXPECT_EQ(text(), moved);
    // Undo runs backwards: the first call takes back only the drag of the first corner, the second
    // the whole drag from 80,40 to 60,40, and then nothing is left.
    ASSERT_TRUE(s_pUndo->Undo(&m_Shape));
    EXPECT_EQ(text(), "0,0 60,0 80,40 0,40 0,0");
    ASSERT_TRUE(s_pUndo->Undo(&m_Shape));
    EXPECT_EQ(text(), "0,0 60,0 60,40 0,40 0,0");
    EXPECT_FALSE(s_pUndo->CanUndo());

    // A whole drawing from scratch is one step.
    m_Shape.m_Outline.DeleteAllPoints();
    m_pFrame->GetEditor()->SelectPolygon(m_pFrame);
    s_pUndo = std::make_unique<CUndo>();
    // The last reason belongs to the class and not to the undo object just replaced, so it is
    // cleared separately.
    CUndo::ClearLastCheckpointReason();
    // The fourth click, at (1, 1), is near enough to the first point to close the polygon, so the
    // outline ends in 0,0 and not 1,1.
    for (const CFPoint& p : {CFPoint(0, 0), CFPoint(30, 0), CFPoint(30, 30), CFPoint(1, 1)}) {
        Press(p.x, p.y);
        Release();
    }
    EXPECT_EQ(text(), "0,0 30,0 30,30 0,0");
    ASSERT_TRUE(s_pUndo->Undo(&m_Shape));
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(s_pUndo->CanUndo());

    // The functions are unhooked before the undo object they return is destroyed.
    CUndo::SetInstanceFunctionPointer(nullptr);
    CUndo::SetGetCurrentLevelStateFunction(nullptr);
    s_pUndo.reset();
}

TEST_F(CPolygonFrameTest, TheFrameWithASelectedPointInTheOrbalithTheme)
{
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    Screen()->SetSkinTheme(theme);
    OpenFrame({{-60, -40}, {50, -45}, {75, 15}, {5, 50}, {-55, 30}, {-60, -40}});
    Press(75, 15);
    Release();
    // The image should show exactly one selected point, so a click that missed the corner stops
    // the test here.
    ASSERT_EQ(m_pFrame->GetEditor()->GetSelection().GetCount(), 1u);
    // The frame ends at 308 x 198, so this parks the pointer outside it and no hover state gets
    // into the image.
    MoveMouse(390, 290);
    Step();
    Draw();

    const CRect& place = m_pFrame->GetPos();
    const CRect part(0, 0, place.right + 8, place.bottom + 8);
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    if (const char* out = std::getenv("ORB_GOLDEN_OUT")) {
        CFrame whole;
        CRect shown = part;
        whole.Initialize(&m_Target, &shown);
        std::vector<uint8_t> rgba = golden::RgbaOf(whole);
        // Every fourth byte is alpha; it is set to opaque so the written picture shows the colours
        // as drawn.
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        golden::WritePng(std::string(out) + "/polygon-editor-full.png", whole.GetWidth(), whole.GetHeight(), rgba);
    }
    golden::ExpectMatches(small, "editors/polygon-editor");
}
