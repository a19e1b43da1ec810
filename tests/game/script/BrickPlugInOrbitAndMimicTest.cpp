// Orbits (the default circle, stops with and without easing, both directions, the three speeds,
// negative speeds and older keys read from files, the radius kept over restarts) and mimicked
// movement (flips, the three scales, rotation, missing and late guides), with their editor overlays.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "RecordingFrame.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/script/BrickPlugInMimicMovement.h"
#include "game/script/BrickPlugInOrbit.h"
#include "game/script/ScriptPosition.h"
#include "object/ClassInfoList.h"

namespace {

// Runs orbit and mimic plug-ins by hand on a placed brick and compares the brick's position with
// worked-out points. Attach places and names the brick, flushes the name cache, links the plug-in
// and restarts it, in that order, because the restart reads the brick's position. The test keeps
// ownership of the plug-in, and each UpdateOnce call advances it by one step and returns its done
// flag. An update is a sixtieth of a second, so a five-second turn takes 300 of them. Screen y
// grows downwards, so a negative y offset is above.
class MovementPlugInTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        StartLaidGame();
    }
    // A brick at the screen point (its start position there too) running the plug-in, restarted.
    CLayeredSprite* Attach(CBrickPlugIn* plugIn, const CFPoint& at, const char* name = "")
    {
        auto* brick = new CTestBrick;
        // The name is set before the brick is added and the cache flushed, so that a lookup by
        // name can find the brick.
        brick->m_ScriptingName = CJString(name);
        CLayeredSprite* sprite = AddBrick(brick, at);
        BrickNameCache.Flush();
        plugIn->AttachToBrick(brick);
        Restart(plugIn);
        return sprite;
    }
    static void Restart(CBrickPlugIn* plugIn)
    {
        CBrickPlugIn::CRestartParams restart;
        plugIn->RestartFromBegining(&restart);
    }
    static bool UpdateOnce(CBrickPlugIn* plugIn)
    {
        // Fresh parameters for every update, so a done flag from an earlier step cannot carry
        // over.
        CBrickPlugIn::CUpdateParams update;
        plugIn->Update(&update);
        return update.m_Done;
    }
    static int UpdatesUntilDone(CBrickPlugIn* plugIn, int limit)
    {
        for (int update = 1; update <= limit; ++update)
            if (UpdateOnce(plugIn))
                return update;
        return 0;
    }
};

// The tolerance is in pixels and applies to each axis separately.
void ExpectNear(const CFPoint& actual, const CFPoint& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

std::unique_ptr<CBrickPlugInOrbit> NewOrbit()
{
    auto orbit = std::make_unique<CBrickPlugInOrbit>();
    // The reset also gives the orbit its default centre and speed objects, which tests cast and
    // change straight away.
    orbit->ResetToDefault();
    return orbit;
}

CBrickBaseEditorDrawParams SelectedOn(CFrameInterface* frame)
{
    CBrickBaseEditorDrawParams params;
    // Only the pointer is kept, so the frame must outlive the returned parameters.
    params.m_pFrame = frame;
    params.m_Selected = true;
    params.m_HighlightOpacity = 1.0f;
    return params;
}

const CFPoint kAt(300.0f, 200.0f);

}  // namespace

// ======================================================================================
// Orbit
// ======================================================================================

TEST_F(MovementPlugInTest, TheDefaultOrbitCirclesFiftyPixelsRightClockwiseEveryFiveSeconds)
{
    auto orbit = NewOrbit();
    CLayeredSprite* sprite = Attach(orbit.get(), kAt);
    EXPECT_FLOAT_EQ(orbit->m_Radius, 50.0f);
    // An angle of pi puts the brick left of the centre: the centre lies 50 pixels to its right.
    EXPECT_FLOAT_EQ(orbit->m_StartAngle, 3.1415927f);
    const CFPoint centre = kAt + CFPoint(50.0f, 0.0f);
    // Offsets are from the centre and updates are running totals. Each update turns 1.2 degrees,
    // so 75 of them make a quarter turn.
    struct CCase {
        int m_Updates;  // in total
        CFPoint m_Offset;
    } cases[] = {
        {75, {0.0f, -50.0f}},   // a quarter turn clockwise on screen: above the centre
        {150, {50.0f, 0.0f}},   // half a turn: right of it
        {225, {0.0f, 50.0f}},   // three quarters: below it
        {300, {-50.0f, 0.0f}},  // back at the start
    };
    int done = 0;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Updates);
        // The counter carries on between rows, so the second row adds 75 updates to the first 75
        // instead of starting again. The default orbit has no stop, so no update may report done.
        for (; done < c.m_Updates; ++done)
            ASSERT_FALSE(UpdateOnce(orbit.get()));
        ExpectNear(sprite->m_Position - centre, c.m_Offset, 0.05f);
    }
}

TEST_F(MovementPlugInTest, AnOrbitWithAStopEndsExactlyThereEasedOrNot)
{
    // The stop is in turns: 1.0 takes 300 updates and ends where it began, and 0.5 takes 150 and
    // ends on the opposite side. Easing changes the pace along the way but not the total time.
    struct CCase {
        const char* m_Name;
        float m_Stop;
        float m_Ease;
        unsigned int m_Direction;
        int m_Updates;
        CFPoint m_Offset;   // from the centre when done
        CFPoint m_Quarter;  // from the centre a quarter of the way through (uneased cases only)
    } cases[] = {
        {"one turn eased", 1.0f, 20.0f, CBrickPlugInOrbit::eClockwise, 300, {-50.0f, 0.0f}, {0.0f, 0.0f}},
        {"half a turn counter-clockwise",
         0.5f,
         0.0f,
         CBrickPlugInOrbit::eCounterclockwise,
         150,
         {50.0f, 0.0f},
         {0.0f, 50.0f}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        auto orbit = NewOrbit();
        orbit->m_Stop = c.m_Stop;
        orbit->m_EaseInOut = c.m_Ease;
        orbit->m_Direction = c.m_Direction;
        // Stop, easing and direction are set before this, so the restart inside Attach already
        // sees them.
        CLayeredSprite* sprite = Attach(orbit.get(), kAt);
        const CFPoint centre = kAt + CFPoint(50.0f, 0.0f);
        CFPoint first;
        int update = 0;
        bool done = false;
        // The limit keeps an orbit that does not finish from hanging the test; the count of 1000
        // then fails the check below.
        while (!done && update < 1000) {
            done = UpdateOnce(orbit.get());
            ++update;
            if (update == 1)
                first = sprite->m_Position;
            // Counter-clockwise from the left leads below the centre first. Update 75 is a quarter
            // turn, half of the way to this row's stop at 0.5.
            if (c.m_Ease == 0.0f && update == 75)  // a quarter turn
                ExpectNear(sprite->m_Position - centre, c.m_Quarter, 0.05f);
        }
        // One update either way is allowed, because summed single-precision steps can reach the
        // stop slightly early or late.
        EXPECT_NEAR(update, c.m_Updates, 1);
        // An unclamped last step would show here: one uneased update covers 50 * 2 * pi / 300,
        // about 1.05 pixels, far more than the 0.01 allowed.
        ExpectNear(sprite->m_Position - centre, c.m_Offset, 0.01f);
        const CFPoint rested = sprite->m_Position;
        // Further updates keep reporting done and leave the brick where it rests.
        EXPECT_TRUE(UpdateOnce(orbit.get()));
        EXPECT_EQ(sprite->m_Position, rested);
        if (c.m_Ease > 0.0f) {
            // Slow at the start: the first step is far shorter than the uneased 1/300 of a turn.
            const float step = (first - kAt).GetLength();
            // The limit is a quarter of the even step of 1.05 pixels, about 0.26.
            EXPECT_LT(step, 50.0f * 6.2831855f / 300.0f / 4.0f);
        }
    }
}

TEST_F(MovementPlugInTest, OrbitSpeedsGiveSecondsPerRotation)
{
    auto orbit = NewOrbit();
    // The orbit needs a radius before the speeds are asked, since pixels per second turn into time
    // through the circumference: about 314.16 pixels in 3.14 seconds is 100 pixels a second.
    Attach(orbit.get(), kAt);  // radius 50
    CSecondsPerRotationOrbitSpeed seconds;
    seconds.ResetToDefault();
    CPixelsPerSecondOrbitSpeed pixels;
    pixels.ResetToDefault();
    CRotationPerSecondsOrbitSpeed rotations;
    rotations.ResetToDefault();
    EXPECT_FLOAT_EQ(seconds.GetSecondsPerRotation(orbit.get()), 5.0f);
    EXPECT_NEAR(pixels.GetSecondsPerRotation(orbit.get()), 3.1415927f, 1e-5f);
    EXPECT_FLOAT_EQ(rotations.GetSecondsPerRotation(orbit.get()), 5.0f);
    rotations.m_Speed = 0.0f;
    // Zero turns per second gives 0 here, not a division by zero.
    EXPECT_EQ(rotations.GetSecondsPerRotation(orbit.get()), 0.0f);
    orbit->m_Radius = 0.0f;
    // A circle of radius 0 has no length to travel, so a tiny positive time comes back instead of
    // 0.
    EXPECT_EQ(pixels.GetSecondsPerRotation(orbit.get()), 0.0001f);

    // A speed of 0 seconds runs at ten turns a second and stays finite.
    auto fast = NewOrbit();
    static_cast<CSecondsPerRotationOrbitSpeed*>(fast->m_pSpeed)->m_Speed = 0.0f;
    CLayeredSprite* sprite = Attach(fast.get(), kAt);
    UpdateOnce(fast.get());
    EXPECT_TRUE(std::isfinite(sprite->m_Position.x) && std::isfinite(sprite->m_Position.y));
    // At a tenth of a second per turn, one update is a sixth of a turn. The brick must still lie
    // on the circle after so large a step.
    EXPECT_NEAR((sprite->m_Position - (kAt + CFPoint(50.0f, 0.0f))).GetLength(), 50.0f, 0.01f);
}

TEST_F(MovementPlugInTest, ARestartKeepsTheFirstRadiusAndTakesTheNewAngle)
{
    auto orbit = NewOrbit();
    CLayeredSprite* sprite = Attach(orbit.get(), kAt);
    const CFPoint centre = kAt + CFPoint(50.0f, 0.0f);
    // Pushed to 100 pixels below the centre.
    sprite->SetPosition(centre + CFPoint(0.0f, 100.0f));
    // The centre hangs on the brick's starting position, not its present one, so the push does not
    // shift it. The restart takes the angle from the new place, straight below, but keeps the
    // radius of 50.
    Restart(orbit.get());
    EXPECT_FLOAT_EQ(orbit->m_Radius, 50.0f);
    UpdateOnce(orbit.get());
    EXPECT_NEAR((sprite->m_Position - centre).GetLength(), 50.0f, 0.01f);
    // One update moves the brick 1.2 degrees on from straight below, where it is still 49.99
    // pixels under the centre.
    EXPECT_GT(sprite->m_Position.y, centre.y + 49.0f);
}

TEST_F(MovementPlugInTest, OrbitFilesTurnNegativeSpeedsRoundAndReadOlderKeys)
{
    auto orbit = NewOrbit();
    // The negative speed is written as it stands, with the clockwise direction; the change happens
    // on reading, which gives a speed of 5 and the opposite direction.
    static_cast<CSecondsPerRotationOrbitSpeed*>(orbit->m_pSpeed)->m_Speed = -5.0f;
    const std::string text = WriteTextToMemory(*orbit);
    EXPECT_NE(text.find("Clockwise"), std::string::npos);
    auto read = LoadText(text);
    auto* back = TemplateSafeCast<CBrickPlugInOrbit>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_Direction, unsigned(CBrickPlugInOrbit::eCounterclockwise));
    auto* speed = TemplateSafeCast<CSecondsPerRotationOrbitSpeed>(back->m_pSpeed);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->m_Speed, 5.0f);

    // The two older keys become objects: the point turns into a centre relative to the brick's
    // starting position, and the seconds into a speed of that kind. The file has no direction and
    // its speed is positive, so the orbit stays clockwise.
    const std::string old = "CBrickPlugInOrbit\r\n{\r\n\tCenter Point=20.5,-10\r\n\tSeconds Per Rotation=3\r\n}\r\n";
    auto legacy = LoadText(old);
    auto* older = TemplateSafeCast<CBrickPlugInOrbit>(legacy.get());
    ASSERT_NE(older, nullptr);
    auto* centre = TemplateSafeCast<CScriptPositionPointRelativeToBrickStartingPosition>(older->m_pCenter);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->m_Position, CFPoint(20.5f, -10.0f));
    auto* seconds = TemplateSafeCast<CSecondsPerRotationOrbitSpeed>(older->m_pSpeed);
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->m_Speed, 3.0f);
    EXPECT_EQ(older->m_Direction, unsigned(CBrickPlugInOrbit::eClockwise));
}

TEST_F(MovementPlugInTest, OrbitOverlayShowsTheCentreAndTheCircleThroughTheBrick)
{
    auto orbit = NewOrbit();
    Attach(orbit.get(), kAt);
    CRecordingFrame frame;
    CBrickBaseEditorDrawParams brickParams = SelectedOn(&frame);
    CBrickPlugIn::CEditorDrawParams params;
    params.m_pBrickParams = &brickParams;
    orbit->EditorDraw(&params);
    // Without this check an overlay that drew nothing would pass, as the loop below would have no
    // lines to test.
    ASSERT_FALSE(frame.m_FloatLines.empty());
    // Every line of the drawing lies on one of the two circles round the centre.
    const CFPoint centre = kAt + CFPoint(50.0f, 0.0f);
    for (const CRecordingFrame::CLine& line : frame.m_FloatLines) {
        const float r = (CFPoint(line.x1, line.y1) - centre).GetLength();
        // A radius of 2 belongs to the small mark at the centre and 50 to the orbit itself. Only
        // the start point of each line is measured.
        EXPECT_TRUE(std::fabs(r - 2.0f) < 0.1f || std::fabs(r - 50.0f) < 0.5f) << r;
        EXPECT_EQ(line.color, CColor(100, 255, 100, 255));
    }
}

// ======================================================================================
// Mimic movement
// ======================================================================================

TEST_F(MovementPlugInTest, MimicCopiesTheGuidesMovementFlippedScaledAndTurned)
{
    // Each row moves the guide once and states how far the brick should follow. The stretched row
    // scales the axes apart, so 2 and 0 turn a move of 10, 10 into 20, 0. A quarter turn sends a
    // move to the right downwards.
    struct CCase {
        const char* m_Name;
        bool m_FlipH, m_FlipV;
        const char* m_Scale;  // class name
        float m_A, m_B;       // its values: "by", or horizontal and vertical, or minimum and maximum
        float m_Rotate;
        CFPoint m_GuideMove;
        CFPoint m_Expected;
    } cases[] = {
        {"as it is", false, false, "CScaleTypeProportionate", 1.0f, 0.0f, 0.0f, {10.0f, 0.0f}, {10.0f, 0.0f}},
        {"flipped horizontally",
         true,
         false,
         "CScaleTypeProportionate",
         1.0f,
         0.0f,
         0.0f,
         {10.0f, 4.0f},
         {-10.0f, 4.0f}},
        {"flipped vertically", false, true, "CScaleTypeProportionate", 1.0f, 0.0f, 0.0f, {10.0f, 4.0f}, {10.0f, -4.0f}},
        {"halved", false, false, "CScaleTypeProportionate", 0.5f, 0.0f, 0.0f, {10.0f, 4.0f}, {5.0f, 2.0f}},
        {"stretched", false, false, "CScaleTypeStretched", 2.0f, 0.0f, 0.0f, {10.0f, 10.0f}, {20.0f, 0.0f}},
        {"turned a quarter",
         false,
         false,
         "CScaleTypeProportionate",
         1.0f,
         0.0f,
         1.5707964f,
         {10.0f, 0.0f},
         {0.0f, 10.0f}},
        // The reference brick stands 300 pixels from the brick's start: half-way to the maximum.
        {"by distance", false, false, "CScaleTypeBasedOnDistance", 1.0f, 2.0f, 0.0f, {10.0f, 0.0f}, {15.0f, 0.0f}},
    };
    // Shared by the rows and needed by the distance scale. It stands 300 pixels below the brick's
    // start, where limits of 1 and 2 give a factor of 1.5, so 10 pixels become 15.
    auto* reference = new CTestBrick;
    reference->m_ScriptingName = CJString("Anchor");
    AddBrick(reference, kAt + CFPoint(0.0f, 300.0f));
    int index = 0;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const std::string guideName = "Guide " + std::to_string(index);
        auto* guide = new CTestBrick;
        guide->m_ScriptingName = CJString(guideName.c_str());
        // The index goes up here, after the name has used it, so guide 0 stands at x 100 and guide
        // 1 at 140. Separate names and places keep each row from following an earlier row's guide.
        const CFPoint guideAt(100.0f + 40.0f * float(index++), 100.0f);
        CLayeredSprite* guideSprite = AddBrick(guide, guideAt);

        CBrickPlugInMimicMovement mimic;
        mimic.ResetToDefault();
        mimic.m_Guide.m_Name = CJString(guideName.c_str());
        mimic.m_FlipMovementHorizontally = c.m_FlipH;
        mimic.m_FlipMovementVertically = c.m_FlipV;
        mimic.m_RotateMovement = c.m_Rotate;
        // The plug-in owns its scale, so the default is freed before an object of the row's class
        // replaces it.
        delete mimic.m_pScaleMovement;
        mimic.m_pScaleMovement =
            TemplateSafeCast<CScaleType>(GetClassInfoList()->Find(c.m_Scale, nullptr)->New(__FILE__, __LINE__));
        // The defaults must be in before the row's values, or the reset would overwrite them.
        mimic.m_pScaleMovement->ResetToDefault();
        if (auto* by = TemplateSafeCast<CScaleTypeProportionate>(mimic.m_pScaleMovement))
            by->m_By = c.m_A;
        if (auto* stretched = TemplateSafeCast<CScaleTypeStretched>(mimic.m_pScaleMovement)) {
            stretched->m_HorizontalBy = c.m_A;
            stretched->m_VerticalBy = c.m_B;
        }
        if (auto* distance = TemplateSafeCast<CScaleTypeBasedOnDistance>(mimic.m_pScaleMovement)) {
            distance->m_ReferencePoint.m_Name = CJString("Anchor");
            distance->m_Minimum = c.m_A;
            distance->m_Maximum = c.m_B;
        }
        // The restart in Attach notes where the guide stands, so the guide is moved only
        // afterwards; the brick follows the change in position, not the position itself.
        CLayeredSprite* sprite = Attach(&mimic, kAt);
        guideSprite->SetPosition(guideAt + c.m_GuideMove);
        EXPECT_FALSE(UpdateOnce(&mimic));
        ExpectNear(sprite->m_Position - kAt, c.m_Expected, 0.01f);
    }
}

TEST_F(MovementPlugInTest, MimicWithoutAGuideStaysAndALateGuideStartsWhereItAppears)
{
    CBrickPlugInMimicMovement mimic;
    mimic.ResetToDefault();
    mimic.m_Guide.m_Name = CJString("Latecomer");
    CLayeredSprite* sprite = Attach(&mimic, kAt);
    // A missing guide is not an error and does not finish the plug-in: the brick waits in place.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(UpdateOnce(&mimic));
    EXPECT_EQ(sprite->m_Position, kAt);
    // The guide shows up far away and then moves 10 pixels right: the brick moves only those 10.
    auto* guide = new CTestBrick;
    guide->m_ScriptingName = CJString("Latecomer");
    CLayeredSprite* guideSprite = AddBrick(guide, CFPoint(600.0f, 50.0f));
    // The name was looked up while no brick had it, so the cache is flushed before the next
    // lookup.
    BrickNameCache.Flush();
    // The first update that finds the guide takes its place as the starting point. Without that
    // the brick would jump by the distance between them.
    UpdateOnce(&mimic);
    EXPECT_EQ(sprite->m_Position, kAt);
    guideSprite->SetPosition(CFPoint(610.0f, 50.0f));
    UpdateOnce(&mimic);
    ExpectNear(sprite->m_Position, kAt + CFPoint(10.0f, 0.0f));

    // Its overlay: a red mark on the guide and a green line to the brick, for a selected brick.
    CRecordingFrame frame;
    CBrickBaseEditorDrawParams brickParams = SelectedOn(&frame);
    CBrickPlugIn::CEditorDrawParams params;
    params.m_pBrickParams = &brickParams;
    mimic.EditorDraw(&params);
    ASSERT_GE(frame.m_FloatLines.size(), 2u);
    // The line to the brick is drawn last and the mark on the guide first, so the checks take the
    // two ends of the list.
    const CRecordingFrame::CLine& line = frame.m_FloatLines.back();
    EXPECT_EQ(line.color, CColor(100, 255, 100, 255));
    EXPECT_EQ(CFPoint(line.x1, line.y1), CFPoint(610.0f, 50.0f));
    EXPECT_EQ(CFPoint(line.x2, line.y2), sprite->m_Position);
    EXPECT_EQ(frame.m_FloatLines.front().color, CColor(255, 100, 100, 255));
    // The parameters point at this object, so changing it is enough for the next draw. The opacity
    // stays at 1, which shows that being selected is what decides.
    brickParams.m_Selected = false;
    CRecordingFrame none;
    brickParams.m_pFrame = &none;
    mimic.EditorDraw(&params);
    EXPECT_TRUE(none.m_Calls.empty());
}

TEST_F(MovementPlugInTest, MimicTextFormReadsBack)
{
    CBrickPlugInMimicMovement mimic;
    mimic.ResetToDefault();
    mimic.m_Guide.m_Name = CJString("Leader");
    mimic.m_FlipMovementHorizontally = true;
    mimic.m_RotateMovement = 1.5707964f;
    delete mimic.m_pScaleMovement;
    auto* stretched = new CScaleTypeStretched;
    stretched->ResetToDefault();
    stretched->m_HorizontalBy = 2.0f;
    mimic.m_pScaleMovement = stretched;
    const std::string text = WriteTextToMemory(mimic);
    auto read = LoadText(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteTextToMemory(*read), text);
    auto* back = TemplateSafeCast<CBrickPlugInMimicMovement>(read.get());
    ASSERT_NE(back, nullptr);
    // Compared exactly, so the text must hold enough digits to bring back the same float.
    EXPECT_EQ(back->m_RotateMovement, 1.5707964f);
    // The scale's class has to survive as well as its values, or the default kind would come back
    // in its place.
    EXPECT_NE(TemplateSafeCast<CScaleTypeStretched>(back->m_pScaleMovement), nullptr);
}
