// Moving along a path polygon: joining the path at the nearest point, loops and back-and-forth
// runs, constant and variable speed, easing only at the ends of back-and-forth runs, stops after
// loops or at the end, a vanished path, degenerate paths, the older keys and the editor overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "RecordingFrame.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/script/BrickPlugInKinds.h"

namespace {

const CFPoint kPathAt(200.0f, 200.0f);
// A 100-pixel square round from the path brick's position, closed.
const std::vector<CFPoint> kSquare = {{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 100.0f}, {0.0f, 0.0f}};

class MoveAlongPathTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        StartLaidGame();
    }
    // The path brick with the points, relative to kPathAt.
    CBrickPathPolygon* AddPath(const std::vector<CFPoint>& points, const char* name = "Track")
    {
        auto* path = new CBrickPathPolygon;
        path->ResetToDefault();
        path->m_ScriptingName = CJString(name);
        CArrayPOD<CFPoint> list;
        for (const CFPoint& p : points)
            list.Add(p);
        path->m_Polygon.BuildFromPointList(list);
        m_pPathSprite = AddBrick(path, kPathAt);
        BrickNameCache.Flush();
        return path;
    }
    // The moving brick at the screen point with a plug-in following the path, restarted.
    CBrickPlugInMoveAlongPath* AddMover(const CFPoint& at, unsigned int loopType = 0, unsigned int speedType = 0,
                                        const char* path = "Track")
    {
        m_pMover = new CTestBrick;
        m_pMoverSprite = AddBrick(m_pMover, at);
        m_pPlugIn = std::make_unique<CBrickPlugInMoveAlongPath>();
        m_pPlugIn->ResetToDefault();
        m_pPlugIn->m_Path.m_Name = CJString(path);
        m_pPlugIn->m_LoopType = loopType;
        m_pPlugIn->m_PathSpeedType = speedType;
        m_pPlugIn->AttachToBrick(m_pMover);
        Restart();
        return m_pPlugIn.get();
    }
    void Restart()
    {
        CBrickPlugIn::CRestartParams restart;
        m_pPlugIn->RestartFromBegining(&restart);
    }
    bool UpdateOnce()
    {
        CBrickPlugIn::CUpdateParams update;
        m_pPlugIn->Update(&update);
        return update.m_Done;
    }
    // The number of the update that first reported done within the limit (0: none).
    int UpdatesUntilDone(int limit)
    {
        for (int update = 1; update <= limit; ++update)
            if (UpdateOnce())
                return update;
        return 0;
    }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
            UpdateOnce();
    }
    // The mover relative to the path brick.
    CFPoint Where() const { return m_pMoverSprite->m_Position - kPathAt; }

    CLayeredSprite* m_pPathSprite = nullptr;
    CTestBrick* m_pMover = nullptr;
    CLayeredSprite* m_pMoverSprite = nullptr;
    std::unique_ptr<CBrickPlugInMoveAlongPath> m_pPlugIn;
};

void ExpectPointNear(const CFPoint& actual, const CFPoint& expected, float tolerance = 0.05f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST_F(MoveAlongPathTest, ALoopJoinsTheNearestPointAndGoesRoundEveryLoopTime)
{
    AddPath(kSquare);
    // 10 pixels above the middle of the top side: an eighth of the way round.
    AddMover(kPathAt + CFPoint(50.0f, -10.0f));
    EXPECT_FLOAT_EQ(m_pPlugIn->m_Progress, 0.125f);
    EXPECT_FALSE(UpdateOnce());
    ExpectPointNear(Where(), CFPoint(50.0f + 400.0f / 300.0f, 0.0f));
    // A quarter of the 5-second loop later it has gone 100 pixels on, round the corner.
    Run(74);
    ExpectPointNear(Where(), CFPoint(100.0f, 50.0f), 0.2f);
    // Once round: back where it joined, never done.
    EXPECT_EQ(UpdatesUntilDone(225), 0);
    ExpectPointNear(Where(), CFPoint(50.0f, 0.0f), 0.2f);
    EXPECT_EQ(UpdatesUntilDone(900), 0);
}

TEST_F(MoveAlongPathTest, BackAndForthRunsLeaveOutTheLastPointAndStartByTheirType)
{
    // The last point is left out: the run is 0 .. 200 along x.
    const std::vector<CFPoint> line = {{0.0f, 0.0f}, {100.0f, 0.0f}, {200.0f, 0.0f}, {999.0f, 999.0f}};
    AddPath(line);
    AddMover(kPathAt, CBrickPlugInMoveAlongPath::eBackAndForth);
    m_pPlugIn->m_Stop = CBrickPlugInMoveAlongPath::kStopAtEnd;
    const int done = UpdatesUntilDone(400);
    EXPECT_NEAR(done, 300, 1);
    ExpectPointNear(Where(), CFPoint(200.0f, 0.0f));
    EXPECT_TRUE(UpdateOnce());  // done from then on, without moving
    ExpectPointNear(Where(), CFPoint(200.0f, 0.0f));

    // "Forth And Back" from the middle heads for the start first.
    AddMover(kPathAt + CFPoint(100.0f, 5.0f), CBrickPlugInMoveAlongPath::eForthAndBack);
    EXPECT_FLOAT_EQ(m_pPlugIn->m_Progress, 0.5f);
    EXPECT_EQ(m_pPlugIn->m_Direction, -1.0f);
    UpdateOnce();
    EXPECT_LT(Where().x, 100.0f);
    EXPECT_EQ(Where().y, 0.0f);
    // It turns at the start and comes back.
    Run(150);
    const float turned = Where().x;
    Run(10);
    EXPECT_GT(Where().x, turned);
}

TEST_F(MoveAlongPathTest, VariableSpeedGivesEverySideTheSameTimeAndEasingOnlyShapesBackAndForth)
{
    // One long side and one short side.
    const std::vector<CFPoint> bent = {{0.0f, 0.0f}, {300.0f, 0.0f}, {300.0f, 100.0f}};
    struct CCase {
        const char* m_Name;
        unsigned int m_SpeedType;
        int m_Updates;
        CFPoint m_Expected;
    } cases[] = {
        {"constant: half the time, half the length", CBrickPlugInMoveAlongPath::eConstantSpeed, 150, {200.0f, 0.0f}},
        {"variable: half the time, the long side done", CBrickPlugInMoveAlongPath::eVariableSpeed, 150, {300.0f, 0.0f}},
        {"variable: three quarters, half the short side",
         CBrickPlugInMoveAlongPath::eVariableSpeed,
         225,
         {300.0f, 50.0f}},
    };
    AddPath(bent);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        AddMover(kPathAt, CBrickPlugInMoveAlongPath::eLoopForward, c.m_SpeedType);
        Run(c.m_Updates);
        ExpectPointNear(Where(), c.m_Expected, 0.5f);
    }

    // Easing: the same positions on a loop whatever the percentage; slower starts back and forth.
    std::vector<float> positions[2];
    for (int i = 0; i < 2; ++i) {
        AddMover(kPathAt);
        m_pPlugIn->m_EaseInOut = i == 0 ? 0.0f : 100.0f;
        for (int step = 0; step < 40; ++step) {
            UpdateOnce();
            positions[i].push_back(Where().x);
        }
    }
    EXPECT_EQ(positions[0], positions[1]);
    // Back and forth on the long side alone: 1 pixel a step unless eased.
    AddMover(kPathAt, CBrickPlugInMoveAlongPath::eBackAndForth);
    m_pPlugIn->m_EaseInOut = 100.0f;
    UpdateOnce();
    EXPECT_LT(Where().x, 0.5f);
}

TEST_F(MoveAlongPathTest, StopCountsLoopsAndAVanishedPathStopsWithoutDone)
{
    AddPath(kSquare);
    AddMover(kPathAt);
    m_pPlugIn->m_Stop = 2.5f;
    const int done = UpdatesUntilDone(1000);
    EXPECT_NEAR(done, 750, 1);
    // Half-way round the third trip, give or take the one step that single-precision sums of
    // 1/300 may reach 2.5 early by.
    ExpectPointNear(Where(), CFPoint(100.0f, 100.0f), 400.0f / 300.0f + 0.01f);
    const CFPoint rested = Where();
    EXPECT_TRUE(UpdateOnce());
    EXPECT_EQ(Where(), rested);

    // The path brick is deleted, names a brick of another kind or holds too few points: the brick
    // stays where it is and the plug-in never reports done.
    AddMover(kPathAt);
    Run(30);
    const CFPoint before = Where();
    m_pPathSprite->MarkForDeletion();
    static_cast<CBrickBase*>(m_pPathSprite->GetAI())->m_ScriptingName = CJString("Gone");
    BrickNameCache.Flush();
    EXPECT_EQ(UpdatesUntilDone(60), 0);
    EXPECT_EQ(Where(), before);
    auto* other = new CTestBrick;
    other->m_ScriptingName = CJString("Track");
    AddBrick(other, kPathAt);
    AddPath({{1.0f, 1.0f}}, "Dot");
    for (const char* name : {"Track", "Dot"}) {
        SCOPED_TRACE(name);
        BrickNameCache.Flush();
        m_pPlugIn->m_Path.m_Name = CJString(name);
        EXPECT_EQ(UpdatesUntilDone(60), 0);
        EXPECT_EQ(Where(), before);
    }
}

TEST_F(MoveAlongPathTest, DegeneratePathsAndAZeroLoopTimeKeepFinitePositions)
{
    struct CCase {
        const char* m_Name;
        std::vector<CFPoint> m_Points;
        unsigned int m_LoopType;
        unsigned int m_SpeedType;
    } cases[] = {
        {"two points back and forth", {{0.0f, 0.0f}, {50.0f, 0.0f}}, CBrickPlugInMoveAlongPath::eBackAndForth, 0},
        {"two points forth and back", {{0.0f, 0.0f}, {50.0f, 0.0f}}, CBrickPlugInMoveAlongPath::eForthAndBack, 1},
        {"one spot", {{5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}}, CBrickPlugInMoveAlongPath::eLoopForward, 0},
        {"one spot by sides", {{5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}}, CBrickPlugInMoveAlongPath::eLoopForward, 1},
        {"a side of length 0",
         {{0.0f, 0.0f}, {0.0f, 0.0f}, {80.0f, 0.0f}},
         CBrickPlugInMoveAlongPath::eLoopBackwards,
         0},
    };
    int index = 0;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        const std::string name = "Path " + std::to_string(index++);
        AddPath(c.m_Points, name.c_str());
        AddMover(kPathAt + CFPoint(30.0f, 30.0f), c.m_LoopType, c.m_SpeedType, name.c_str());
        for (int i = 0; i < 400; ++i) {
            UpdateOnce();
            ASSERT_TRUE(std::isfinite(Where().x) && std::isfinite(Where().y)) << i;
        }
    }
    // A loop time of 0 runs at ten loops a second and stays 0 in the file.
    AddPath(kSquare);
    AddMover(kPathAt);
    m_pPlugIn->m_TimeToCompleteOneLoop = 0.0f;
    Restart();
    UpdateOnce();
    ExpectPointNear(Where(), CFPoint(400.0f / 6.0f, 0.0f));
    EXPECT_EQ(m_pPlugIn->m_TimeToCompleteOneLoop, 0.0f);
}

TEST_F(MoveAlongPathTest, TextFormsAndOlderKeys)
{
    CBrickPlugInMoveAlongPath plugIn;
    plugIn.ResetToDefault();
    plugIn.m_Path.m_Name = CJString("Track");
    plugIn.m_Stop = CBrickPlugInMoveAlongPath::kStopAtEnd;
    plugIn.m_LoopType = CBrickPlugInMoveAlongPath::eForthAndBack;
    plugIn.m_PathSpeedType = CBrickPlugInMoveAlongPath::eVariableSpeed;
    const std::string text = WriteTextToMemory(plugIn);
    EXPECT_NE(text.find("At End"), std::string::npos);
    EXPECT_NE(text.find("Forth And Back"), std::string::npos);
    EXPECT_NE(text.find("Variable Speed"), std::string::npos);
    auto read = LoadText(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteTextToMemory(*read), text);

    const std::string old =
        "CBrickPlugInMoveAlongPath\r\n{\r\n\tPath Name=Old Track\r\n"
        "\tTime To Compleat One Loop=7\r\n\tLoop Type=No Such Type\r\n}\r\n";
    auto legacy = LoadText(old);
    auto* back = TemplateSafeCast<CBrickPlugInMoveAlongPath>(legacy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->m_Path.GetName().GetCharPtr(), "Old Track");
    EXPECT_EQ(back->m_TimeToCompleteOneLoop, 7.0f);
    EXPECT_EQ(back->m_LoopType, 0u);  // a name the list lacks is its first item
}

TEST_F(MoveAlongPathTest, EditorOverlayDrawsTheSelectedBricksPathInGreen)
{
    AddPath({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}});
    AddMover(kPathAt);
    for (bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        CRecordingFrame frame;
        CBrickBaseEditorDrawParams brickParams;
        brickParams.m_pFrame = &frame;
        brickParams.m_Selected = selected;
        brickParams.m_HighlightOpacity = selected ? 1.0f : 0.0f;
        CBrickPlugIn::CEditorDrawParams params;
        params.m_pBrickParams = &brickParams;
        m_pPlugIn->EditorDraw(&params);
        ASSERT_EQ(frame.m_FloatLines.size(), selected ? 2u : 0u);
        if (selected) {
            EXPECT_EQ(frame.m_FloatLines[0].color, CColor(100, 255, 100, 255));
            EXPECT_EQ(frame.m_FloatLines[0].x1, kPathAt.x);
        }
    }
}
