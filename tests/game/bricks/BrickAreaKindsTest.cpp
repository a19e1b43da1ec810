// The change-area, concussion and exploder bricks: the change area's delays across its ellipse
// and rim, its fuses nearest first without a style, bricks that refuse changes, its effects on a
// quiet destruction; the concussion's push falling from centre to edge and the bricks it never
// moves; the exploder's shortest fuse, its scaled ellipse, a forced push setting it off, chains
// that destroy every brick once, and the reach each shows while selected in the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "RecordingFrame.h"
#include "game/bricks/BrickAreaKinds.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/script/BrickPlugInKinds.h"

namespace {

// The keys go in unchanged just before the closing brace, so each must be a whole line with its
// own tab and newline. An empty string leaves the class at its defaults apart from the sequence.
std::string RedBrickSheet(const char* className, const std::string& keys)
{
    return std::string(className) + "\n{\n\tPrimary Sequence=Bricks/Normal/Red\n" + keys + "}\n";
}

// Each test places bricks by the style names written in SetUp, destroys one of them, and reads the
// result from its neighbours either at once or after some steps. Distances are measured from the
// placed positions, mostly around (200, 200).
class BrickAreaKinds : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the sheets would be written into a world that is only half set up.
        if (HasFatalFailure())
            return;
        WriteStyleSheet("Test/Change Area", RedBrickSheet("CBrickStyleSheetChangeArea", ""));
        WriteStyleSheet("Test/Flat Change Area",
                        RedBrickSheet("CBrickStyleSheetChangeArea", "\tChange X Radius=60\n\tChange Y Radius=30\n"));
        WriteStyleSheet("Test/Concussion", RedBrickSheet("CBrickStyleSheetConcussion", ""));
        WriteStyleSheet("Test/Exploder", RedBrickSheet("CBrickStyleSheetExploder", ""));
        WriteStyleSheet("Test/Quick Exploder", RedBrickSheet("CBrickStyleSheetExploder", "\tExplosion Delay=0\n"));
        WriteStyleSheet("Test/Wide Exploder", RedBrickSheet("CBrickStyleSheetExploder",
                                                            "\tExplosion X Radius=400\n\tExplosion Y Radius=400\n"));
        WriteStyleSheet("Test/Marker", "CBrickStyleSheetPositionMarker\n{\n\tPrimary Sequence=Bricks/Normal/Red\n}\n");
        WriteStyleSheet("Test/Deflector", "CBrickStyleSheetBallDeflector\n{\n}\n");
        // The lists are rebuilt after the last sheet is written and before the index below is
        // looked up, so that the new styles can be placed by name and the index belongs to the
        // rebuilt list.
        RebuildLists();
        // The record of played sounds is static and outlives a test, so it is emptied before
        // counts are taken from it.
        CRecordingAudio::s_Played.clear();
        m_ThreeHit = StyleIndex("Three Hit");
    }

    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
    // One step is one update of the brick list. The delays below work out at 60 steps a second:
    // 0.25 s takes 15.
    void Step(unsigned int steps = 1)
    {
        for (unsigned int i = 0; i < steps; ++i)
            Bricks().Update();
    }
    // The target is a style index, and 0 stands for no target: the area then lights fuses instead
    // of changing styles. The area is always placed at (200, 200), so callers place their bricks
    // relative to that point.
    CBrickChangeArea* ChangeArea(const char* style, unsigned int target)
    {
        auto* area = KindOf<CBrickChangeArea>(Place(style, 200.0f, 200.0f));
        area->m_ChangeToStyle = target;
        return area;
    }
    // Reads the countdown from the plug-in that the change area hangs on a brick. A brick without
    // the plug-in gives 0xFFFFFFFF, which the cases use to mean that it was left alone.
    static unsigned int UpdatesUntilChange(CBrickBase* brick)
    {
        auto* plugIn = static_cast<CBrickPlugInChangeSelfAfterDelay*>(
            brick->HasPlugIn(CBrickPlugInChangeSelfAfterDelay::SGetClassInfo()));
        return plugIn ? plugIn->m_UpdatesUntilChange : 0xFFFFFFFFu;
    }

    unsigned int m_ThreeHit = 0;
};

}  // namespace

TEST_F(BrickAreaKinds, AChangeAreaChangesTheBricksOfItsEllipseAfterTheirShareOfTheDelay)
{
    // The delay grows with the share of the radius: 30 of 60 pixels gives half of 0.25 s, or 7.5
    // steps, rounded to 8. The rim itself still counts as inside, and one pixel further is out.
    struct {
        const char* style;
        float dx, dy;
        unsigned int updates;  // 0xFFFFFFFF: left alone
    } const cases[] = {
        {"Test/Change Area", 30.0f, 0.0f, 8u},   // 0.125 s, rounded to whole steps
        {"Test/Change Area", 60.0f, 0.0f, 15u},  // the rim: 0.25 s
        {"Test/Change Area", 61.0f, 0.0f, 0xFFFFFFFFu},
        {"Test/Flat Change Area", 0.0f, 30.0f, 15u},  // 30 below with radii 60 and 30: the rim
        {"Test/Flat Change Area", 0.0f, 31.0f, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        CBrickChangeArea* area = ChangeArea(c.style, m_ThreeHit);
        CBrickBase* brick = BrickOf(Place("Normal/Green", 200.0f + c.dx, 200.0f + c.dy));
        // Ten pixels below the centre is inside both ellipses, even the flat one with its vertical
        // radius of 30, so distance cannot be why this brick gets no plug-in.
        CBrickBase* refusing = BrickOf(Place("Path Polygon", 200.0f, 210.0f));
        EXPECT_TRUE(area->Destroy(nullptr));
        EXPECT_EQ(UpdatesUntilChange(brick), c.updates);
        EXPECT_EQ(refusing->GetScriptRoot()->GetTotalNumberOfTargets(), 0u);
        // The list is emptied after each case, or the bricks left over would lie within reach of
        // the next area.
        Bricks().Destroy();
    }

    // The brick 30 pixels away turns into the target style in the eighth step.
    CLayeredSprite* sprite = Place("Normal/Green", 230.0f, 200.0f);
    ChangeArea("Test/Change Area", m_ThreeHit)->Destroy(nullptr);
    Step(7);  // the first step frees the change area
    ASSERT_EQ(Bricks().GetCount(), 1u);
    EXPECT_EQ(Bricks().GetSprite(0), sprite);
    Step();
    ASSERT_EQ(Bricks().GetCount(), 1u);
    // The brick is fetched from the list again instead of through the earlier pointer, so the
    // check does not depend on whether the change keeps the sprite object.
    EXPECT_EQ(BrickOf(Bricks().GetSprite(0))->GetStyleSheetIndex(), m_ThreeHit);
}

TEST_F(BrickAreaKinds, WithoutATargetStyleTheChangeAreaBreaksItsBricksNearestFirstForItsPlayer)
{
    CBrickChangeArea* area = ChangeArea("Test/Change Area", 0);
    area->SetHittingPlayer(1);
    // The bricks are placed at 60, 20 and 40 pixels, out of order on purpose: fuses handed out in
    // list order would not match the expected values.
    std::vector<CSprite*> sprites = {Place("Normal/Green", 260.0f, 200.0f), Place("Normal/Green", 220.0f, 200.0f),
                                     Place("Normal/Green", 240.0f, 200.0f)};
    EXPECT_TRUE(area->Destroy(nullptr));
    // Fuses of 5, 10 and 15 steps for 20, 40 and 60 pixels.
    EXPECT_EQ(BrickOf(sprites[1])->GetFuse(), 5u);
    EXPECT_EQ(BrickOf(sprites[2])->GetFuse(), 10u);
    EXPECT_EQ(BrickOf(sprites[0])->GetFuse(), 15u);
    for (CSprite* sprite : sprites)
        EXPECT_EQ(BrickOf(sprite)->GetHittingPlayer(), 1u);
    // After four steps the area itself has gone and all three bricks remain; the shortest fuse of
    // 5 runs out in the next one.
    Step(4);
    EXPECT_EQ(Bricks().GetCount(), 3u);
    Step();
    EXPECT_EQ(Bricks().GetSpriteIndex(sprites[1]), 0xFFFFFFFFu);  // the nearest went first
    EXPECT_EQ(Bricks().GetCount(), 2u);
    // Five steps have passed, so ten more reach the longest fuse of 15.
    Step(10);
    EXPECT_EQ(Bricks().GetCount(), 0u);
}

TEST_F(BrickAreaKinds, OnlyTheChangeAreaShowsItsEffectsWhenDestroyedQuietly)
{
    struct {
        const char* style;
        int plays;
    } const cases[] = {{"Test/Change Area", 1}, {"Test/Exploder", 0}, {"Test/Concussion", 0}};
    for (const auto& c : cases) {
        CRecordingAudio::s_Played.clear();
        CBrickBase* brick = BrickOf(Place(c.style, 200.0f, 200.0f));
        // The last argument asks for the quiet destruction. It still succeeds for each of the
        // three kinds; they differ only in whether the pop sound is played.
        CBrickBase::CDestroyParams quiet(nullptr, nullptr, true);
        EXPECT_TRUE(brick->Destroy(&quiet));
        EXPECT_EQ(Plays("Pop Brick"), c.plays) << c.style;
        Bricks().Destroy();
    }
}

TEST_F(BrickAreaKinds, AConcussionPushesFromItsCentreFallingToTheEdgeAndNeverMovesMarkersPathsOrDeflectors)
{
    // The push is 33.3 at the centre and falls in a straight line to nothing at 100 pixels. At 50
    // pixels half remains, 16.65, and at 75 a quarter. The brick at 301 is 101 pixels away and
    // gets none.
    CBrickBase* concussion = BrickOf(Place("Test/Concussion", 200.0f, 200.0f));
    CBrickBase* halfway = BrickOf(Place("Normal/Green", 250.0f, 200.0f));
    CBrickBase* below = BrickOf(Place("Normal/Green", 200.0f, 275.0f));
    // A brick exactly on the centre has no direction to be pushed in, so both parts of its
    // velocity must stay zero.
    CBrickBase* centre = BrickOf(Place("Normal/Green", 200.0f, 200.0f));
    CBrickBase* outside = BrickOf(Place("Normal/Green", 301.0f, 200.0f));
    // These three stand 20 to 29 pixels from the centre, where an ordinary brick would get more
    // than two thirds of the full push.
    std::vector<CBrickBase*> unmoved = {BrickOf(Place("Path Polygon", 180.0f, 200.0f)),
                                        BrickOf(Place("Test/Marker", 200.0f, 180.0f)),
                                        BrickOf(Place("Test/Deflector", 220.0f, 180.0f))};
    EXPECT_TRUE(concussion->Destroy(nullptr));
    EXPECT_FLOAT_EQ(halfway->GetVelocity().x, 16.65f);
    EXPECT_EQ(halfway->GetVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(below->GetVelocity().y, 33.3f * 0.25f);
    EXPECT_EQ(centre->GetVelocity().x, 0.0f);
    EXPECT_EQ(centre->GetVelocity().y, 0.0f);
    EXPECT_EQ(outside->GetVelocity().x, 0.0f);
    for (CBrickBase* brick : unmoved) {
        EXPECT_EQ(brick->GetVelocity().x, 0.0f) << brick->GetClassInfo()->GetClassName();
        EXPECT_EQ(brick->GetVelocity().y, 0.0f) << brick->GetClassInfo()->GetClassName();
    }

    // The multiplier scales both forces.
    auto* strong = KindOf<CBrickConcussion>(Place("Test/Concussion", 400.0f, 400.0f));
    strong->m_ForceMultiplier = 2.0f;
    CBrickBase* pushed = BrickOf(Place("Normal/Green", 400.0f, 350.0f));
    strong->Destroy(nullptr);
    EXPECT_FLOAT_EQ(pushed->GetVelocity().y, -33.3f);
}

TEST_F(BrickAreaKinds, AnExploderLightsFusesOfAtLeastOneStepAcrossItsScaledEllipse)
{
    // The horizontal radius is 48 pixels at scale 1 and 96 at scale 2, so a brick 80 pixels away
    // is reached only by the scaled exploder. A delay of 0 still gives a fuse of 1, since a fuse
    // of 0 means unlit.
    struct {
        const char* name;
        const char* style;
        float scaleX;
        float dx;
        unsigned int fuse;  // 0: out of reach
    } const cases[] = {
        {"default delay", "Test/Exploder", 1.0f, 40.0f, 6u},
        {"delay 0 still one step", "Test/Quick Exploder", 1.0f, 40.0f, 1u},
        {"80 px at scale 1", "Test/Exploder", 1.0f, 80.0f, 0u},
        {"80 px at scale 2", "Test/Exploder", 2.0f, 80.0f, 6u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLayeredSprite* sprite = Place(c.style, 200.0f, 200.0f);
        KindOf<CBrickExploder>(sprite)->m_ScaleX = c.scaleX;
        CBrickBase* neighbour = BrickOf(Place("Normal/Green", 200.0f + c.dx, 200.0f));
        // The hitter belongs to player 2, and that number must travel through the exploder to the
        // brick whose fuse it lights.
        CTestHitter ball(2);
        EXPECT_TRUE(BrickOf(sprite)->WasHit(&ball, CFPoint(0.0f, 1.0f)));
        EXPECT_EQ(neighbour->GetFuse(), c.fuse);
        // The neighbour is only lit here; it stays until its fuse has run down in later updates.
        EXPECT_FALSE(neighbour->IsDestroyed());
        if (c.fuse) {
            EXPECT_EQ(neighbour->GetHittingPlayer(), 2u);
        }
        Bricks().Destroy();
    }
}

TEST_F(BrickAreaKinds, AForcedPushSetsAnExploderOffForThePusher)
{
    CBrickBase* exploder = BrickOf(Place("Test/Exploder", 200.0f, 200.0f));
    CBrickBase* neighbour = BrickOf(Place("Normal/Green", 240.0f, 200.0f));
    CBrickBase* pusher = BrickOf(Place("Normal/Blue", 160.0f, 200.0f));
    pusher->SetHittingPlayer(1);
    // The same push comes twice and only the last argument differs, so the forced flag alone
    // decides whether the exploder goes off.
    exploder->WasHitByBrick(pusher, CFPoint(1.0f, 0.0f), false);
    EXPECT_FALSE(exploder->IsDestroyed());
    exploder->WasHitByBrick(pusher, CFPoint(1.0f, 0.0f), true);
    EXPECT_TRUE(exploder->IsDestroyed());
    EXPECT_EQ(neighbour->GetHittingPlayer(), 1u);
    EXPECT_EQ(neighbour->GetFuse(), 6u);
}

TEST_F(BrickAreaKinds, ChainsOfExplodersDestroyEachBrickOnceHoweverTheirFusesOverlap)
{
    struct {
        const char* style;
        // With bricks 40 pixels apart, the default radius of 48 reaches just the next one, so the
        // chain runs link by link. The radius of 400 covers ten further bricks at once, so many
        // are lit again by several exploders.
        unsigned int count;
    } const cases[] = {{"Test/Exploder", 12u}, {"Test/Wide Exploder", 12u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // The counter runs on across cases, so its value is kept and only the difference is
        // compared.
        const unsigned int before = BricksDestroyed();
        CRecordingAudio::s_Played.clear();
        std::vector<CLayeredSprite*> row;
        for (unsigned int i = 0; i < c.count; ++i)
            row.push_back(Place(c.style, 60.0f + 40.0f * float(i), 200.0f));
        CTestHitter ball(0);
        BrickOf(row[0])->WasHit(&ball, CFPoint(0.0f, 1.0f));
        // Eleven links of 6 steps come to about 66, so 200 steps leave ample room for the whole
        // row to go.
        Step(200);
        EXPECT_EQ(Bricks().GetCount(), 0u);
        EXPECT_EQ(BricksDestroyed() - before, c.count);
        // A brick destroyed twice would add a second pop, which the empty list alone would not
        // show.
        EXPECT_EQ(Plays("Pop Brick"), int(c.count));
    }
}

TEST_F(BrickAreaKinds, TheChangeAreaAndTheExploderRefuseInfectionAndTheConcussionAcceptsIt)
{
    struct {
        const char* style;
        bool refused;
    } const cases[] = {{"Test/Change Area", true}, {"Test/Exploder", true}, {"Test/Concussion", false}};
    for (const auto& c : cases) {
        CBrickBase::CInfectParams params;
        BrickOf(Place(c.style, 200.0f, 200.0f))->AboutToInfect(&params);
        EXPECT_EQ(params.m_Refused, c.refused) << c.style;
        // Index 0 is the brick just placed, because the list is emptied after each case. Refusing
        // or accepting infection leaves it among the bricks that must be destroyed to win.
        EXPECT_TRUE(BrickOf(Bricks().GetSprite(0))->NeedToDestroyToWin());
        Bricks().Destroy();
    }
}

TEST_F(BrickAreaKinds, SelectedInTheEditorEachShowsItsReachGrowingAndResting)
{
    struct {
        const char* style;
        float scaleX;
        CColor colour;
        unsigned int frame;
        // While growing, the reach is the full radius times the frame number over the growth time:
        // the concussion at frame 3 of 15 shows 20 of its 100 pixels, the exploder at 3 of 6 shows
        // 24 of 48. Once grown, it stays at the full radius.
        float reach;  // half the overlay's width
    } const cases[] = {
        {"Test/Change Area", 1.0f, CColor(0, 255, 0, 255), 3, 30.0f},   // half grown
        {"Test/Change Area", 1.0f, CColor(0, 255, 0, 255), 30, 60.0f},  // resting
        {"Test/Concussion", 1.0f, CColor(0, 0, 255, 255), 3, 20.0f},    // 15 frames' growth
        {"Test/Concussion", 1.0f, CColor(0, 0, 255, 255), 20, 100.0f},
        {"Test/Exploder", 1.0f, CColor(255, 0, 0, 255), 3, 24.0f},  // 6 frames' growth
        {"Test/Exploder", 2.0f, CColor(255, 0, 0, 255), 40, 96.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + " frame " + std::to_string(c.frame));
        CLayeredSprite* sprite = Place(c.style, 200.0f, 200.0f);
        BrickOf(sprite)->m_ScaleX = c.scaleX;
        // The unselected pass proves that the coloured lines come from the selection and not from
        // the brick's ordinary drawing.
        for (bool selected : {false, true}) {
            CRecordingFrame frame;
            CBrickBaseEditorDrawParams params;
            params.m_pFrame = &frame;
            params.m_pSprite = sprite;
            params.m_Selected = selected;
            params.m_HighlightOpacity = 1.0f;
            params.m_FrameNumber = c.frame;
            BrickOf(sprite)->EditorDraw(&params);
            float reach = 0.0f;
            // Only lines in the kind's own colour count, and the end furthest from x = 200 gives
            // the reach. With no such line it stays 0, as expected for the unselected brick.
            for (const CRecordingFrame::CLine& line : frame.m_FloatLines)
                if (line.color == c.colour)
                    reach = std::max({reach, std::fabs(line.x1 - 200.0f), std::fabs(line.x2 - 200.0f)});
            EXPECT_NEAR(reach, selected ? c.reach : 0.0f, 0.5f) << (selected ? "selected" : "not selected");
        }
        Bricks().Destroy();
    }
}
