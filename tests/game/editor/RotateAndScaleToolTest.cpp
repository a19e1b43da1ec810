// The rotate-and-scale tool over real bricks of the shipped data: when its box is live, the
// handles' positions and pick radius, the wheel's steps, corner, edge and rotator drags, the
// minimum scale, inert and invisible handles, and the box drawn over a few bricks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BrickTestSupport.h"
#include "FrameTestSupport.h"
#include "GoldenImage.h"
#include "HeldKeys.h"
#include "app/Keyboard.h"
#include "game/core/Decorations.h"
#include "game/core/LayeredSprite.h"
#include "game/editor/RotateAndScaleTool.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/SequenceList.h"

namespace {

// The box and the bricks report their angle wrapped into one positive turn, so a small turn
// backwards is expected as this value minus the angle.
constexpr float kTwoPi = 6.2831855f;
constexpr unsigned int kLeftShift = 42;
constexpr unsigned int kLeftControl = 29;

// The editor window's part the tool uses: a selection in order and a count of refreshes.
class CFakeSelection : public CRotateAndScaleToolEditor {
public:
    // Appends in selection order and leaves whatever the array already holds. The tool gets the
    // same raw pointers the test put in.
    void GetSelectedObjects(CArrayPOD<CObject*>* objects) override
    {
        for (CObject* object : m_Objects)
            objects->Add(object);
    }
    void Refresh(CRefreshOptions options) override
    {
        // Counted per call, which lets a test tell one refresh per wheel step from one per wheel
        // message; of the options just the last call's are kept.
        ++m_Refreshes;
        m_LastOptions = options.m_Options;
    }

    // Borrowed pointers, never deleted here: tests put placed bricks in it as well as decorations
    // living on their own stack. After changing it, call the tool's SelectionChangedMessage, or
    // the tool goes on with its former box.
    std::vector<CObject*> m_Objects;
    int m_Refreshes = 0;
    unsigned int m_LastOptions = 0;
};

// A decoration with a fixed rectangle that records the turns and scales it is given.
class CRecordingDecoration : public CDecoration {
public:
    void EditorDraw(CEditorDrawParams*) override {}
    bool IsPointInDecoration(CPoint) override { return false; }
    bool IsDecorationInRect(CRect) override { return false; }
    // Adds up the raw angles without wrapping, so two steps of five degrees backwards read as
    // -0.174533 here while the box reads two pi less that.
    void Rotate(float radians, const CFPoint* centre) override
    {
        m_Turned += radians;
        m_Centre = *centre;
    }
    // Factors multiply up, so three steps of 1.05 leave 1.157625. The rectangle is left alone on
    // purpose of the checks: a box that changes size has been scaled by the tool itself, not
    // measured again from this object.
    void Scale(float sx, float sy, const CFPoint* centre) override
    {
        m_ScaleX *= sx;
        m_ScaleY *= sy;
        m_Centre = *centre;
    }
    // Gives the rectangle set by the test, whatever turns and scales have been recorded since.
    void GetBoundingRect(CRect* rect) override { *rect = m_Rect; }
    void Draw(CDrawParams*) override {}

    CRect m_Rect;
    float m_Turned = 0.0f;
    // Both scales start at 1 because they are running products.
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    CFPoint m_Centre;
};

class RotateAndScaleTool : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal failure in the base set-up does not leave this function by itself. Returning
        // here keeps m_pTool null, which TearDown can still delete.
        if (HasFatalFailure())
            return;
        // The game draws at 32 bits.
        CFrame::SetDefaultGraphicBitDepth(32);
        // The tool works on the fixture's own selection through this pointer. TearDown deletes the
        // tool while that member still exists.
        m_pTool = new CRotateAndScaleTool(nullptr, &m_Selection);
    }
    void TearDown() override
    {
        delete m_pTool;
        // The options are one shared instance that outlives the test, so the handles are switched
        // on again even when a failed assertion left a test early.
        CLevelEditorOptions::Instance().m_AddRotateAndScaleHandlesToSelectedObjects = true;
        CBrickWorldTest::TearDown();
    }

    // Bricks at the points, selected in that order, and the box around them.
    std::vector<CBrickBase*> SelectBricksAt(const std::vector<CFPoint>& points)
    {
        std::vector<CBrickBase*> bricks;
        for (const CFPoint& at : points) {
            CBrickBase* brick = BrickOf(Place("Normal/Red", at.x, at.y));
            bricks.push_back(brick);
            m_Selection.m_Objects.push_back(brick);
        }
        // Sent once, after the last brick is in, so the box spans the whole selection. Objects
        // selected earlier stay in it, since nothing is cleared here.
        m_pTool->SelectionChangedMessage();
        return bricks;
    }

    // Calculates the handles anew on each call, so the answer follows the box through turns and
    // scales. A test that needs the old place must keep a copy.
    CFPoint HandleAt(int handle) const
    {
        CRotateAndScaleTool::CEditingHandles handles;
        m_pTool->CalculateEditingHandles(&handles);
        return handles.m_Handles[handle];
    }

    // A left-button drag that grabs at the point and ends at the target.
    bool Drag(const CFPoint& grab, const CFPoint& target, CSequence** cursor = nullptr)
    {
        // The mouse has whole-pixel positions, so a handle at a fraction is grabbed up to half a
        // pixel off on each axis. That is why tests dragging real bricks allow wider tolerances.
        CPoint start(int(std::lrint(grab.x)), int(std::lrint(grab.y)));
        CPoint to(int(std::lrint(target.x)), int(std::lrint(target.y)));
        CSequence* ignored = nullptr;
        CSequence** out = cursor ? cursor : &ignored;
        // The first call has the mouse still at its start and makes the grab; the second moves to
        // the target and the last lets go. Only the first answer is returned, as it tells whether
        // a handle was caught.
        const bool grabbed = m_pTool->MouseDragged(&start, &start, 1u, out);
        m_pTool->MouseDragged(&to, &start, 1u, out);
        m_pTool->MouseDoneDragging(&to, 1u);
        return grabbed;
    }

    // Points into the shared options, not at a copy: a test that changes an entry has to put the
    // old value back.
    CRotateAndScaleToolHandleOptions* Options(int handle)
    {
        return CRotateAndScaleToolOptions::Instance()->GetHandleOptions(handle);
    }

    CFrameSettingsGuard m_FrameSettings;
    CFakeSelection m_Selection;
    CRotateAndScaleTool* m_pTool = nullptr;
};

TEST_F(RotateAndScaleTool, TheShippedOptionsGiveEveryHandleTypeItsEntry)
{
    const CRotateAndScaleToolOptions* options = CRotateAndScaleToolOptions::Instance();
    ASSERT_EQ(options->m_NumHandleOptions, unsigned(eNumEditingHandles));
    // Runs over the eight box handles and the rotator. The origin comes after them and has rules
    // of its own, checked below.
    for (int handle = eHandleTopLeft; handle <= eHandleRotator; ++handle) {
        SCOPED_TRACE(handle);
        EXPECT_NE(Options(handle)->m_Image, 0u);
        EXPECT_NE(Options(handle)->m_CanDragCursor, 0u);
        EXPECT_NE(Options(handle)->m_DraggingCursor, 0u);
        EXPECT_FALSE(Options(handle)->m_ToolTip.IsEmpty());
    }
    // The pivot is shown, never dragged.
    EXPECT_NE(Options(eHandleOrigin)->m_Image, 0u);
    EXPECT_EQ(Options(eHandleOrigin)->m_DraggingCursor, 0u);
    EXPECT_STREQ(EditingHandleTypeTable.GetJString(eHandleRotator).GetCharPtr(), "Rotator");
}

TEST_F(RotateAndScaleTool, WithoutSelectionOrWithTheOptionOffTheBoxIsNeitherDrawnNorGrabbed)
{
    struct CCase {
        const char* m_Name;
        bool m_Select;
        bool m_Option;
    };
    for (const CCase& c : {CCase{"nothing selected", false, true}, CCase{"option off", true, false}}) {
        SCOPED_TRACE(c.m_Name);
        m_Selection.m_Objects.clear();
        CBrickBase* brick = nullptr;
        if (c.m_Select)
            brick = SelectBricksAt({{200.0f, 150.0f}})[0];
        // Needed when nothing is selected: SelectBricksAt, which otherwise sends this message, is
        // not called then, and the tool would keep the previous selection's box.
        m_pTool->SelectionChangedMessage();
        CLevelEditorOptions::Instance().m_AddRotateAndScaleHandlesToSelectedObjects = c.m_Option;

        CFrame target;
        target.Initialize(320, 240, 32);
        COffsetClippedProxyFrame proxy(&target);
        m_pTool->Draw(&proxy);
        bool untouched = true;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                untouched = untouched && target.PPoint(x, y) == 0;
        EXPECT_TRUE(untouched);

        // Aimed at the handle's own position, so a refusal comes from the missing selection or the
        // option and not from a miss.
        CPoint corner(int(HandleAt(eHandleTopLeft).x), int(HandleAt(eHandleTopLeft).y));
        CSequence* cursor = nullptr;
        EXPECT_FALSE(m_pTool->MouseMoved(&corner, &corner, &cursor));
        EXPECT_EQ(cursor, nullptr);
        EXPECT_FALSE(m_pTool->UpdateToolTip(&corner));
        EXPECT_FALSE(Drag(HandleAt(eHandleTopLeft), {0.0f, 0.0f}));
        EXPECT_EQ(m_pTool->GetDraggedHandle(), -1);
        if (brick) {
            EXPECT_EQ(brick->GetScale(), CFPoint(1.0f, 1.0f));
        }
        // Back on for the wheel check after the loop, where the empty selection alone must be the
        // reason for the refusal.
        CLevelEditorOptions::Instance().m_AddRotateAndScaleHandlesToSelectedObjects = true;
    }
    // The wheel needs a selection, never the handles.
    m_Selection.m_Objects.clear();
    CHeldKeys control({kLeftControl});
    CPoint point(0, 0);
    EXPECT_FALSE(m_pTool->MouseWheelMoved(1, &point));
}

TEST_F(RotateAndScaleTool, HandlesStandOffTheBoxTurnWithItAndArePickedWithinFivePixels)
{
    CRecordingDecoration decoration;
    // A box of 40 by 24 around (120, 62), with whole-pixel handles that can be compared exactly.
    decoration.m_Rect = CRect(100, 50, 140, 74);
    m_Selection.m_Objects.push_back(&decoration);
    m_pTool->SelectionChangedMessage();
    EXPECT_EQ(m_pTool->GetCenter(), CFPoint(120.0f, 62.0f));

    // Handles stand 6 pixels outside the box: left 100 - 6 = 94, top 50 - 6 = 44, right 140 + 6 =
    // 146, bottom 74 + 6 = 80. Edge handles sit at the middle of their side, and the rotator 15
    // above the top one, 44 - 15 = 29. The last entry, the origin, is expected at (0, 0).
    const CFPoint expected[eNumEditingHandles] = {{94, 44},  {146, 44}, {146, 80}, {94, 80},  {120, 44},
                                                  {120, 80}, {94, 62},  {146, 62}, {120, 29}, {0, 0}};
    for (int i = 0; i < eNumEditingHandles; ++i)
        EXPECT_EQ(HandleAt(i), expected[i]) << i;

    // A quarter turn clockwise on screen takes the rotator to the right of the centre.
    m_pTool->RotateSelectedObjects(1.5707964f, false);
    // The rotator stood 62 - 29 = 33 pixels above the centre, so after the quarter turn it is at
    // 120 + 33 = 153, level with the centre.
    EXPECT_NEAR(HandleAt(eHandleRotator).x, 153.0f, 1e-3f);
    EXPECT_NEAR(HandleAt(eHandleRotator).y, 62.0f, 1e-3f);

    // All handles are parked far away first, so that just the two placed below compete for the
    // point.
    CRotateAndScaleTool::CEditingHandles handles{};
    for (CFPoint& handle : handles.m_Handles)
        handle = CFPoint(-100.0f, -100.0f);
    handles.m_Handles[2] = CFPoint(15.0f, 10.0f);
    handles.m_Handles[5] = CFPoint(10.0f, 15.1f);
    CFPoint offset;
    EXPECT_EQ(handles.GetHandleNearPoint(CPoint(10, 10), &offset), 2);  // exactly 5 away; 5.1 is not
    // The offset runs from the point to the handle: 15 - 10 = 5 across, nothing down.
    EXPECT_EQ(offset, CFPoint(5.0f, 0.0f));
    handles.m_Handles[5] = CFPoint(10.0f, 5.0f);
    EXPECT_EQ(handles.GetHandleNearPoint(CPoint(10, 10), nullptr), 5);  // equal distance: the later one
    EXPECT_EQ(handles.GetHandleNearPoint(CPoint(40, 40), nullptr), -1);
}

TEST_F(RotateAndScaleTool, ControlWheelRotatesInFiveDegreeStepsAndWithShiftScalesByFivePerCent)
{
    const std::vector<CBrickBase*> bricks = SelectBricksAt({{200.0f, 150.0f}, {300.0f, 150.0f}});
    CRecordingDecoration decoration;
    decoration.m_Rect = CRect(240, 140, 260, 160);
    m_Selection.m_Objects.push_back(&decoration);
    m_pTool->SelectionChangedMessage();
    // Copied before the wheel moves, as the tool scales its box along with the objects.
    const CFRect box = m_pTool->GetBox();
    CPoint point(0, 0);
    {
        CHeldKeys keys({kLeftControl, kLeftShift});
        // One message of 3 is worked off as three steps, each multiplying by 1.05 and each
        // refreshing the editor once, hence the three refreshes below.
        EXPECT_TRUE(m_pTool->MouseWheelMoved(3, &point));
    }
    const float grown = 1.05f * 1.05f * 1.05f;
    for (CBrickBase* brick : bricks) {
        EXPECT_NEAR(brick->GetScale().x, 1.157625f, 1e-4f);
        EXPECT_NEAR(brick->GetScale().y, 1.157625f, 1e-4f);
    }
    EXPECT_NEAR(decoration.m_ScaleX, grown, 1e-4f);
    EXPECT_NEAR(m_pTool->GetBox().GetWidth(), box.GetWidth() * grown, 1e-2f);
    EXPECT_EQ(m_Selection.m_Refreshes, 3);
    EXPECT_EQ(m_Selection.m_LastOptions, 1u);

    {
        CHeldKeys keys({kLeftControl});
        EXPECT_TRUE(m_pTool->MouseWheelMoved(-2, &point));
    }
    // Two steps of five degrees back are 0.174533 radians. The box and the brick wrap the result
    // to just under a full turn, while the decoration was handed the negative angle.
    EXPECT_NEAR(m_pTool->GetBoxAngle(), kTwoPi - 0.174533f, 1e-4f);
    EXPECT_NEAR(decoration.m_Turned, -0.174533f, 1e-5f);
    EXPECT_NEAR(bricks[0]->GetRadRotated(), kTwoPi - 0.174533f, 1e-4f);
    EXPECT_EQ(decoration.m_Centre, m_pTool->GetCenter());
    // Without Ctrl the editor keeps the wheel.
    EXPECT_FALSE(m_pTool->MouseWheelMoved(1, &point));
}

TEST_F(RotateAndScaleTool, ACornerDraggedOntoTheCentreStopsAtTheMinimumScaleAndScalesBackOut)
{
    // Whole-pixel handles, so the drag ends exactly on the centre.
    CRecordingDecoration decoration;
    decoration.m_Rect = CRect(100, 50, 140, 74);
    m_Selection.m_Objects.push_back(&decoration);
    m_pTool->SelectionChangedMessage();
    CSequence* cursor = nullptr;
    // At the centre the handle's distance is zero, which would scale the selection to nothing; an
    // object of size zero could not be scaled up again by any factor. The minimum scale stops it
    // before that.
    EXPECT_TRUE(Drag(HandleAt(eHandleTopLeft), m_pTool->GetCenter(), &cursor));
    EXPECT_EQ(cursor, DefaultSequenceList.GetObject(Options(eHandleTopLeft)->m_DraggingCursor));
    EXPECT_NEAR(decoration.m_ScaleX, CRotateAndScaleTool::kMinimumScale, 1e-5f);
    EXPECT_NEAR(decoration.m_ScaleY, CRotateAndScaleTool::kMinimumScale, 1e-5f);
    EXPECT_NEAR(m_pTool->GetBox().GetWidth(), 40.0f * CRotateAndScaleTool::kMinimumScale, 1e-4f);
    EXPECT_EQ(m_pTool->GetDraggedHandle(), -1);

    // The tiny box still has its handles 6 pixels out: dragging one away grows the selection again.
    const CFPoint corner = HandleAt(eHandleBottomRight);
    EXPECT_TRUE(Drag(corner, {corner.x + 40.0f, corner.y + 40.0f}));
    // Across, the handle goes from a little over 6 pixels off the centre to a little over 46,
    // roughly a sevenfold growth, so five is a cautious bound.
    EXPECT_GT(decoration.m_ScaleX, 5.0f * CRotateAndScaleTool::kMinimumScale);
}

TEST_F(RotateAndScaleTool, EdgeHandlesStretchOneAxisAndTheRotatorTurnsWithShiftKeepingTheBricksOwnTurn)
{
    const std::vector<CBrickBase*> bricks = SelectBricksAt({{200.0f, 150.0f}, {280.0f, 150.0f}});
    const CFPoint centre = m_pTool->GetCenter();
    const CFPoint right = HandleAt(eHandleRight);
    // Measured to the handle, thus with its 6 pixels of stand-off. Dragging to twice this distance
    // doubles the width, give or take the rounding to whole pixels.
    const float reach = right.x - centre.x;
    EXPECT_TRUE(Drag(right, {centre.x + 2.0f * reach, right.y}));
    EXPECT_NEAR(bricks[0]->GetScale().x, 2.0f, 0.05f);
    EXPECT_NEAR(bricks[0]->GetScale().y, 1.0f, 1e-6f);

    // The rotator pulled to the right of the centre: a quarter turn, positions only with Shift.
    m_pTool->SelectionChangedMessage();
    // Taken after the stretch, which has moved the bricks apart, and before the turn.
    const CFPoint before = bricks[0]->GetStartPositionInScreenSpace();
    const CFPoint rotator = HandleAt(eHandleRotator);
    // The target lies this same distance to the right of the centre, so the drag describes a clean
    // quarter circle.
    const float up = m_pTool->GetCenter().y - rotator.y;
    {
        CHeldKeys shift({kLeftShift});
        EXPECT_TRUE(Drag(rotator, {m_pTool->GetCenter().x + up, m_pTool->GetCenter().y}));
    }
    EXPECT_NEAR(m_pTool->GetBoxAngle(), 1.5707964f, 0.03f);
    EXPECT_NEAR(bricks[0]->GetRadRotated(), 0.0f, 1e-6f);
    const CFPoint after = bricks[0]->GetStartPositionInScreenSpace();
    EXPECT_NEAR(after.x, m_pTool->GetCenter().x, 2.0f);
    // A quarter turn clockwise takes a brick left of the centre to the same distance above it:
    // from 80 pixels left to 80 pixels up, y growing downwards.
    EXPECT_NEAR(after.y, m_pTool->GetCenter().y - (m_pTool->GetCenter().x - before.x), 2.0f);
    // The box stays turned until the selection changes.
    EXPECT_NEAR(m_pTool->GetBoxAngle(), 1.5707964f, 0.03f);
    m_pTool->SelectionChangedMessage();
    EXPECT_EQ(m_pTool->GetBoxAngle(), 0.0f);
}

TEST_F(RotateAndScaleTool, AHandleWithoutDraggingCursorIsInertAndWithoutImageInvisibleButHoverable)
{
    CBrickBase* brick = SelectBricksAt({{160.0f, 120.0f}})[0];
    CRotateAndScaleToolHandleOptions* options = Options(eHandleTopLeft);
    const unsigned int image = options->m_Image;
    const unsigned int dragging = options->m_DraggingCursor;

    // Without a dragging cursor the grab itself is refused, though the handle keeps its image and
    // place.
    options->m_DraggingCursor = 0;
    EXPECT_FALSE(Drag(HandleAt(eHandleTopLeft), m_pTool->GetCenter()));
    EXPECT_EQ(brick->GetScale(), CFPoint(1.0f, 1.0f));
    options->m_DraggingCursor = dragging;

    // Draws into a fresh frame with the options as they are at the time of the call, so the same
    // pixel can be compared with and without the image.
    auto drawnAtCorner = [&] {
        CFrame target;
        target.Initialize(320, 240, 32);
        COffsetClippedProxyFrame proxy(&target);
        m_pTool->Draw(&proxy);
        const CFPoint corner = HandleAt(eHandleTopLeft);
        // One pixel inside the image but off the box's lines.
        return target.PPoint(int(corner.x) + 2, int(corner.y) + 2);
    };
    EXPECT_NE(drawnAtCorner(), 0u);
    options->m_Image = 0;
    EXPECT_EQ(drawnAtCorner(), 0u);
    CPoint corner(int(HandleAt(eHandleTopLeft).x), int(HandleAt(eHandleTopLeft).y));
    CSequence* cursor = nullptr;
    // Hovering answers false, as it does for a dead box, yet sets the cursor; the cursor and the
    // tooltip are what show that the handle is still found.
    EXPECT_FALSE(m_pTool->MouseMoved(&corner, &corner, &cursor));
    EXPECT_EQ(cursor, DefaultSequenceList.GetObject(options->m_CanDragCursor));
    EXPECT_TRUE(m_pTool->UpdateToolTip(&corner));
    // The entry is shared with later tests, so the image goes back as the dragging cursor did
    // above.
    options->m_Image = image;
}

TEST_F(RotateAndScaleTool, TheBoxOverAFewBricks)
{
    SelectBricksAt({{110.0f, 100.0f}, {160.0f, 100.0f}, {135.0f, 130.0f}});
    CFrame target;
    target.Initialize(260, 200, 32);
    target.Fill(CColor(11, 18, 54, 255));
    // The bricks are drawn first so that the box and its handles lie on top of them in the
    // picture.
    for (CObject* object : m_Selection.m_Objects)
        static_cast<CBrickBase*>(object)->GetOwnerSprite()->Draw(&target);
    COffsetClippedProxyFrame proxy(&target);
    m_pTool->Draw(&proxy);
    golden::ExpectMatches(target, "editor/rotate_and_scale_box");
}

}  // namespace
