// Over the shipped data: the shape editor's cursors, and the golden image of the shape frame in
// the theme "Orbalith" editing a shape with a line, a two-coordinate and a three-coordinate curve
// (their control points and handles shown) and one selected point, stored at half size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "ShapeEditorTestClasses.h"
#include "editors/Shape2DPropertyEditor.h"
#include "geometry/Shape2DProperty.h"
#include "gui/SkinTheme.h"

using Kestrovar::CShape2D;

namespace {

class CShippedShapeEditorTest : public CShippedGuiTest {
protected:
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        for (unsigned int key : {kKeyLeftCtrl, kKeyRightCtrl})
            CKeyboard::Instance().SetKeyUp(key);
        CShippedGuiTest::TearDown();
    }
    static const CShape2DProperty* OutlineProperty()
    {
        return dynamic_cast<const CShape2DProperty*>(CEditorTestShape::SGetClassInfo()->FindProperty("Outline"));
    }
    // A frame over the object's shape, opened on the screen at (8, 8) and sized.
    CShape2DEditorFrame* OpenFrame(int width, int height)
    {
        auto* frame = new CShape2DEditorFrame(Screen(), OutlineProperty(), AsInstanceData(&m_Object), &m_Object);
        Screen()->OpenWindow(frame, eWinPosTopLeft);
        CRect place(8, 8, 8 + width, 8 + height);
        frame->SetPos(&place);
        return frame;
    }

    CEditorTestShape m_Object;
};

}  // namespace

TEST_F(CShippedShapeEditorTest, TheCursorTellsWhatAPressOrADropWouldDo)
{
    CSequence* addPoint = DefaultSequenceList.GetObject("Add Point");
    CSequence* newPolygon = DefaultSequenceList.GetObject("New Polygon");
    CSequence* remove = DefaultSequenceList.GetObject("Delete");
    ASSERT_NE(addPoint, nullptr);
    ASSERT_NE(newPolygon, nullptr);
    ASSERT_NE(remove, nullptr);

    CShape2DEditorFrame* frame = OpenFrame(300, 200);
    CShape2DEditor& editor = frame->GetShapeEditor()->GetEditor();
    // An empty shape: a press starts a new one.
    EXPECT_EQ(editor.GetMouseCursor(CFPoint(50, 50)), newPolygon);
    editor.MouseDown(eLeftButton, CFPoint(20, 20));
    EXPECT_EQ(editor.GetMouseCursor(CFPoint(50, 50)), addPoint);
    editor.MouseDown(eLeftButton, CFPoint(120, 20));
    editor.MouseDown(eLeftButton, CFPoint(120, 120));
    editor.MouseDown(eLeftButton, CFPoint(20, 120));
    editor.MouseDown(eLeftButton, CFPoint(20, 20));
    ASSERT_FALSE(editor.IsDrawing());

    struct CCase {
        const char* name;
        CFPoint at;
        bool ctrl;
        CSequence* expected;
    };
    const CCase cases[] = {
        {"over a segment", CFPoint(70, 24), false, addPoint},
        {"over a segment with Ctrl", CFPoint(70, 24), true, CJWindow::GetStandardCursor(CJWindow::eCursorDefault)},
        {"over a point", CFPoint(126, 126), false, CJWindow::GetStandardCursor(CJWindow::eCursorMoving)},
        {"away from the shape", CFPoint(70, 70), false, CJWindow::GetStandardCursor(CJWindow::eCursorDefault)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ctrl)
            CKeyboard::Instance().SetKeyDown(kKeyLeftCtrl);
        EXPECT_EQ(editor.GetMouseCursor(c.at), c.expected);
        CKeyboard::Instance().SetKeyUp(kKeyLeftCtrl);
    }

    // Dragging: over another point the drop would remove the dragged one ("Delete"), over the
    // other end of an open path it would close it ("New Polygon").
    ASSERT_TRUE(editor.MouseDown(eLeftButton, CFPoint(120, 120)));
    EXPECT_EQ(editor.GetMouseCursor(CFPoint(120, 120)), CJWindow::GetStandardCursor(CJWindow::eCursorMoving));
    editor.MouseMoved(CFPoint(120, 120), CFPoint(121, 22));
    EXPECT_EQ(editor.GetMouseCursor(CFPoint(121, 22)), remove);
    editor.MouseUp(eLeftButton, CFPoint(121, 22));
    EXPECT_EQ(m_Object.m_Shape.GetNumCoordinates(), 4u);

    CShape2D open;
    open.MoveTo(20, 20);
    open.LineTo(120, 20);
    open.LineTo(120, 120);
    m_Object.m_Shape = open;
    editor.SelectShape(frame);
    ASSERT_TRUE(editor.MouseDown(eLeftButton, CFPoint(120, 120)));
    editor.MouseMoved(CFPoint(120, 120), CFPoint(22, 21));
    EXPECT_TRUE(editor.IsJoin());
    EXPECT_EQ(editor.GetMouseCursor(CFPoint(22, 21)), newPolygon);
    // The window asks through the tool with a point of its own.
    const CPoint local(22, 21);
    EXPECT_EQ(frame->GetShapeEditor()->GetMouseCursor(&local), newPolygon);
}

TEST_F(CShippedShapeEditorTest, TheFrameWithControlPointsInTheOrbalithTheme)
{
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    Screen()->SetSkinTheme(theme);

    CShape2D& shape = m_Object.m_Shape;
    shape.MoveTo(30, 30);
    shape.LineTo(150, 24);
    shape.CubicCurveTo(230, 40, 200, 110);
    shape.QuadCurveTo(170, 170, 60, 160, 40, 120);
    shape.Close();
    CShape2DEditorFrame* frame = OpenFrame(280, 220);
    // Select the end of the two-coordinate curve.
    const CRect& surface = frame->GetShapeEditor()->GetScreenRect();
    Click(surface.left + 200, surface.top + 110);
    MoveMouse(390, 290);
    Step();
    Draw();

    const CRect& place = frame->GetPos();
    const CRect part(0, 0, std::min(place.right + 8, 400), std::min(place.bottom + 8, 300));
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    if (const char* out = std::getenv("ORB_GOLDEN_OUT")) {
        CFrame whole;
        CRect shown = part;
        whole.Initialize(&m_Target, &shown);
        std::vector<uint8_t> rgba = golden::RgbaOf(whole);
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        golden::WritePng(std::string(out) + "/shape-editor-full.png", whole.GetWidth(), whole.GetHeight(), rgba);
    }
    golden::ExpectMatches(small, "editors/shape-editor");
}
