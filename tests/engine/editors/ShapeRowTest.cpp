// The property window's shape row: its preview, the "Edit" button and the one frame it opens,
// shapes drawn in the frame going into the object, the frame closing with the window or the
// object, and Delete emptying the shape.
#include <gtest/gtest.h>

#include <memory>

#include "EditorTestSupport.h"
#include "ShapeEditorTestClasses.h"
#include "editors/Shape2DPropertyEditor.h"

using Kestrovar::CShape2D;

namespace {

class CShapeRowTest : public CObjectEditorTest {
protected:
    static CShape2DPropertyEditor* ShapeRow() { return RowAs<CShape2DPropertyEditor>("Outline"); }
    // The frames of the screen, in child order.
    int CountFrames()
    {
        int count = 0;
        for (CJWindow* w = Screen()->GetFirstChild(); w; w = w->GetNext())
            count += dynamic_cast<CShape2DEditorFrame*>(w) != nullptr;
        return count;
    }
    void PressEdit()
    {
        ASSERT_NE(ShapeRow(), nullptr);
        ClickOn(ShapeRow()->GetEditButton());
    }
    // A screen click on the frame's editing surface at the surface's local point.
    void ClickSurface(CShape2DEditorFrame* frame, int x, int y, unsigned int buttons = 1)
    {
        const CRect& surface = frame->GetShapeEditor()->GetScreenRect();
        MoveMouse(surface.left + x, surface.top + y);
        HoldButtons(buttons);
        Step();
        HoldButtons(0);
        Step();
    }

    CEditorTestShape m_Object;
};

CShape2D Rectangle(float left, float top, float right, float bottom)
{
    CShape2D shape;
    shape.MoveTo(left, top);
    shape.LineTo(right, top);
    shape.LineTo(right, bottom);
    shape.LineTo(left, bottom);
    shape.Close();
    return shape;
}

}  // namespace

TEST_F(CShapeRowTest, ThePreviewFitsTheShapeIntoA22PixelStrip)
{
    struct CCase {
        const char* name;
        CShape2D shape;
        int width;
        float scale;
    };
    const CCase cases[] = {
        {"100 x 50", Rectangle(-50, 10, 50, 60), 44, 0.44f},
        {"taller than wide", Rectangle(0, 0, 10, 44), 5, 0.5f},
        {"a flat line", Rectangle(0, 0, 10, 0), 0, 0.0f},
        {"empty", CShape2D(), 0, 0.0f},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Object.m_Shape = c.shape;
        Open(&m_Object);
        CShapePropertyEditorPreview* preview = ShapeRow()->GetPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetWidthInPixels(), c.width);
        EXPECT_EQ(preview->GetWidth(), c.width);
        EXPECT_EQ(preview->GetHeight(), 22);
        EXPECT_FLOAT_EQ(preview->GetDrawScale(), c.scale);
        Draw();
        Window()->Close(false);
        Step();
    }

    // The width stays as built; the drawing follows the shape.
    m_Object.m_Shape = Rectangle(0, 0, 100, 50);
    Open(&m_Object);
    m_Object.m_Shape = Rectangle(0, 0, 100, 100);
    EXPECT_EQ(ShapeRow()->GetPreview()->GetWidthInPixels(), 44);
    EXPECT_FLOAT_EQ(ShapeRow()->GetPreview()->GetDrawScale(), 0.22f);
}

TEST_F(CShapeRowTest, EditOpensOneFrameBroughtForwardAndANewOneAfterItClosed)
{
    Open(&m_Object);
    PressEdit();
    CShape2DEditorFrame* frame = ShapeRow()->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->GetTitleASCII(), "Object Editor Shape Editor");
    EXPECT_EQ(frame->GetWidth(), 600);
    EXPECT_EQ(frame->GetHeight(), 400);
    // The surface fills the client area.
    EXPECT_EQ(frame->GetShapeEditor()->GetWidth(), frame->GetClientWidth());
    EXPECT_EQ(frame->GetShapeEditor()->GetPos().bottom, frame->GetHeight());
    EXPECT_TRUE(frame->GetShapeEditor()->WantClipboardMessages());

    // The property window in front: Edit brings the same frame forward.
    Screen()->ActivateChild(Window());
    ASSERT_EQ(Screen()->GetFirstChild(), Window());
    PressEdit();
    EXPECT_EQ(ShapeRow()->GetFrame(), frame);
    EXPECT_EQ(Screen()->GetFirstChild(), frame);
    EXPECT_EQ(CountFrames(), 1);

    frame->Close();
    Step();
    EXPECT_EQ(ShapeRow()->GetFrame(), nullptr);
    PressEdit();
    EXPECT_NE(ShapeRow()->GetFrame(), nullptr);
    EXPECT_EQ(CountFrames(), 1);
}

TEST_F(CShapeRowTest, ClicksOnTheSurfaceDrawAShapeIntoTheObjectInSurfacePixels)
{
    Open(&m_Object);
    PressEdit();
    CShape2DEditorFrame* frame = ShapeRow()->GetFrame();
    ASSERT_NE(frame, nullptr);
    ClickSurface(frame, 200, 100);
    ClickSurface(frame, 260, 100);
    ClickSurface(frame, 260, 150);
    ClickSurface(frame, 203, 104);
    ASSERT_EQ(m_Object.m_Shape.GetNumSegments(), 4u);
    EXPECT_EQ(m_Object.m_Shape.GetCoordinate(0), CFPoint(200, 100));
    EXPECT_EQ(m_Object.m_Shape.GetCoordinate(2), CFPoint(260, 150));
    EXPECT_TRUE(m_Object.m_Shape.IsSingleClosedShape());
    EXPECT_FALSE(frame->GetShapeEditor()->GetEditor().IsDrawing());

    // A drag on the surface moves a point of the object.
    Drag(
        CPoint(frame->GetShapeEditor()->GetScreenRect().left + 260, frame->GetShapeEditor()->GetScreenRect().top + 150),
        CPoint(frame->GetShapeEditor()->GetScreenRect().left + 280,
               frame->GetShapeEditor()->GetScreenRect().top + 170));
    EXPECT_EQ(m_Object.m_Shape.GetCoordinate(2), CFPoint(280, 170));

    // Keys reach the editor: "h" flips the shape about its box centre (240, 135).
    TypeText("h");
    EXPECT_EQ(m_Object.m_Shape.GetCoordinate(2), CFPoint(200, 170));
    // Esc with no drag to cancel closes the frame.
    CJWindowPointer open(frame);
    TypeText("\x1b");
    Step();
    EXPECT_EQ(open.Get(), nullptr);
    EXPECT_EQ(ShapeRow()->GetFrame(), nullptr);
}

TEST_F(CShapeRowTest, DeleteInThePropertyWindowEmptiesTheShapeAndTheFrameFollows)
{
    m_Object.m_Shape = Rectangle(0, 0, 30, 20);
    m_Object.m_Shape.SetWindingRule(CShape2D::kEvenOdd);
    Open(&m_Object);
    PressEdit();
    CShape2DEditorFrame* frame = ShapeRow()->GetFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetShapeEditor()->GetEditor().GetWorkingShape(), m_Object.m_Shape);

    Window()->SetCurPropertyEditor(ShapeRow());
    ASSERT_TRUE(Window()->Delete(CJWindow::ePerform));
    EXPECT_EQ(m_Object.m_Shape.GetNumCoordinates(), 0u);
    EXPECT_EQ(m_Object.m_Shape.GetWindingRule(), CShape2D::kNonZero);

    // The frame's editor takes the emptied shape up: its next edit does not bring the old back.
    Step();
    EXPECT_EQ(frame->GetShapeEditor()->GetEditor().GetWorkingShape().GetNumCoordinates(), 0u);
    Screen()->ActivateChild(frame);
    ClickSurface(frame, 200, 120);
    EXPECT_EQ(m_Object.m_Shape.GetNumCoordinates(), 1u);
}

TEST_F(CShapeRowTest, TheFrameClosesWithThePropertyWindowOrWhenTheObjectIsDeleted)
{
    // The window closes: the frame goes, the object keeps what was drawn.
    Open(&m_Object);
    PressEdit();
    CJWindowPointer frame(ShapeRow()->GetFrame());
    ClickSurface(static_cast<CShape2DEditorFrame*>(frame.Get()), 200, 120);
    Window()->Close(false);
    Step();
    Step();
    EXPECT_EQ(frame.Get(), nullptr);
    EXPECT_EQ(CountFrames(), 0);
    EXPECT_EQ(m_Object.m_Shape.GetNumCoordinates(), 1u);

    // The object goes: the frame lets go of it at once and closes.
    auto object = std::make_unique<CEditorTestShape>();
    object->m_Shape = Rectangle(0, 0, 40, 40);
    Open(object.get());
    PressEdit();
    frame = ShapeRow()->GetFrame();
    auto* shapeFrame = static_cast<CShape2DEditorFrame*>(frame.Get());
    object.reset();
    EXPECT_EQ(shapeFrame->GetpShape(), nullptr);
    EXPECT_EQ(shapeFrame->GetShapeEditor()->GetEditor().GetHolder(), nullptr);
    ClickSurface(shapeFrame, 200, 120);
    Step();
    Step();
    EXPECT_EQ(frame.Get(), nullptr);
    EXPECT_EQ(CountFrames(), 0);
}
