// Rail and nudge bricks: the launch direction of each mode and the speed in brick sizes, a
// shoving rail pushing a row into the wall, a destroying rail, a rammed resting rail, the editor's
// growing arrow, and a nudge that steps at most 5 pixels a step, ignores hits while it moves and
// never pushes a spaceship.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "RecordingFrame.h"
#include "game/core/LayeredSprite.h"

namespace {

// Direction is pasted unchanged into the sheet's text, so it must be spelled exactly as the mode
// is named there. The shove flag becomes 1 or 0 for the "Shove Bricks (Not Destroy)" key.
std::string Rail(const char* direction, bool shove)
{
    return std::string(
               "CBrickStyleSheetRail\n{\n\tPrimary Sequence=Bricks/Normal/Red\n"
               "\tMoving Sequence=Bricks/Normal/Green\n\tStart Move Sound=Test/Go\n\tMove Direction=") +
           direction + "\n\tShove Bricks (Not Destroy)=" + (shove ? "1" : "0") + "\n}\n";
}

// Each test gets its own world with one rail style per direction mode, a shoving rail, a nudge and
// a spaceship. Bricks are placed by style name and driven either through Step or by calling a
// single brick's own update.
class BrickRailTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // code below would go on with a half-built world.
        if (HasFatalFailure())
            return;
        for (const char* sound : {"Go", "Nudge"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        // The mode's name doubles as the style's name, so a test picks its mode by placing
        // "Test/Move Left" and so on. These rails all destroy what they meet.
        for (const char* direction : {"Move Left", "Move Right", "Move Up", "Move Down", "Move By Side Hit",
                                      "Move By Collision Normal", "Move In Direction Art Is Facing"})
            WriteStyleSheet(std::string("Test/") + direction, Rail(direction, false));
        // Same direction as "Test/Move Left" but with shoving on, so the two styles differ in
        // nothing else.
        WriteStyleSheet("Test/Shove Left", Rail("Move Left", true));
        // A movement of 20 pixels to the right is four steps of 5, which the nudge tests count on.
        WriteStyleSheet("Test/Nudge",
                        "CBrickStyleSheetNudge\n{\n\tPrimary Sequence=Bricks/Normal/Blue\n"
                        "\tNudge Sound=Test/Nudge\n\tMovement=20,0\n}\n");
        WriteStyleSheet("Test/Spaceship",
                        "CBrickStyleSheetPoisonousSpaceship\n{\n\tPrimary Sequence=Bricks/Normal/Red\n}\n");
        // Has to follow the writes above, so that the rebuilt lists can take in the new sounds and
        // style sheets.
        RebuildLists();
        // The record of played sounds is static and outlives a test; left uncleared, it would
        // spoil the counts taken with Plays.
        CRecordingAudio::s_Played.clear();
    }
    // Answers the brick, not its sprite; tests that also need the sprite call Place and KindOf
    // themselves.
    CBrickRail* RailAt(const char* style, float x, float y) { return KindOf<CBrickRail>(Place(style, x, y)); }
    // Runs one tick of the bricks alone, in list order, without the list's own Update. Sprites
    // without a brick and bricks already destroyed are passed over, and the count is read anew on
    // each turn because a brick's update may change the list.
    void Step()
    {
        CSpriteList& bricks = m_pPlayfield->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i)
            if (CBrickBase* brick = BrickOf(bricks.GetSprite(i)); brick && !brick->IsDestroyed())
                brick->UpdateBrick();
    }
};

}  // namespace

TEST_F(BrickRailTest, EachDirectionModeLaunchesAtItsSpeedInBrickSizes)
{
    struct CCase {
        const char* m_Style;
        CFPoint m_Hit;
        CFPoint m_Velocity;
    };
    // The speed is 0.35 brick sizes a step and a brick is 39.5 x 22, so a rail covers 13.825
    // pixels a step sideways but only 7.7 up or down.
    const float across = 0.35f * 39.5f, down = 0.35f * 22.0f;
    // The fixed modes ignore the hit. By side hit, the larger component picks the axis and the
    // rail leaves against it: (0.3, -0.9) sends it straight down, (0.9, 0.3) straight left. By
    // collision normal, both components are reversed and each is scaled by its own brick size:
    // (0.6, -0.8) gives (-8.295, 6.16).
    const CCase cases[] = {
        {"Test/Move Left", CFPoint(0.0f, 1.0f), CFPoint(-across, 0.0f)},
        {"Test/Move Right", CFPoint(0.0f, 1.0f), CFPoint(across, 0.0f)},
        {"Test/Move Up", CFPoint(0.0f, -1.0f), CFPoint(0.0f, -down)},
        {"Test/Move Down", CFPoint(0.0f, -1.0f), CFPoint(0.0f, down)},
        {"Test/Move By Side Hit", CFPoint(0.3f, -0.9f), CFPoint(0.0f, down)},
        {"Test/Move By Side Hit", CFPoint(0.9f, 0.3f), CFPoint(-across, 0.0f)},
        {"Test/Move By Collision Normal", CFPoint(0.6f, -0.8f), CFPoint(-0.6f * across, 0.8f * down)},
    };
    CTestHitter ball;
    float y = 60.0f;
    for (const CCase& c : cases) {
        // The rails stand 40 pixels apart, from 100 to 340, so a brick height of 22 leaves them
        // clear of each other.
        CBrickRail* rail = RailAt(c.m_Style, 300.0f, y += 40.0f);
        EXPECT_TRUE(rail->CanBeMovedByPlugIns());
        // A rail answers false to the hit that launches it, unlike a nudge, which answers true.
        EXPECT_FALSE(rail->WasHit(&ball, c.m_Hit)) << c.m_Style;
        EXPECT_TRUE(rail->m_RailMoving);
        EXPECT_FALSE(rail->CanBeMovedByPlugIns());
        EXPECT_NEAR(rail->m_RailVelocity.x, c.m_Velocity.x, 1e-5f) << c.m_Style;
        EXPECT_NEAR(rail->m_RailVelocity.y, c.m_Velocity.y, 1e-5f) << c.m_Style;
        EXPECT_FALSE(rail->IsDestroyed());
    }
    // Ties the computed speeds to plain numbers; the ramming test below uses 13.825 directly.
    EXPECT_FLOAT_EQ(across, 13.825f);
    EXPECT_FLOAT_EQ(down, 7.7f);
    // One sound per launch. This is counted before the rotated rail below is launched as well.
    EXPECT_EQ(Plays("Test/Go"), int(std::size(cases)));

    // A rotated rail moves along its rotation; a fuse waits while it moves.
    CLayeredSprite* turnedSprite = Place("Test/Move Right", 100.0f, 500.0f);
    CBrickRail* turned = KindOf<CBrickRail>(turnedSprite);
    // A quarter turn takes (13.825, 0) to (0, 13.825). The speed is scaled by the brick's width
    // before the turn, so the rail now moves down at 13.825 and not at 7.7.
    turned->SetRadRotated(1.5707964f);
    // A zero hit is enough here, since "Move Right" doesn't take its direction from the hit.
    turned->LaunchRail(CFPoint());
    EXPECT_NEAR(turned->m_RailVelocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(turned->m_RailVelocity.y, across, 1e-5f);
    turned->SetFuse(0.01f);
    turned->Update(turnedSprite, 0);
    EXPECT_FALSE(turned->IsDestroyed());
}

TEST_F(BrickRailTest, AShovingRailPushesARowIntoTheWallAndADestroyingOneBreaksIt)
{
    CBrickRail* rail = RailAt("Test/Shove Left", 300.0f, 200.0f);
    std::vector<CLayeredSprite*> row;
    // With 40 pixels between centres and bricks 39.5 wide, the gaps are half a pixel, so the whole
    // row is caught in the first step. The last brick, at 180, is the one nearest the left wall.
    for (float x : {260.0f, 220.0f, 180.0f})
        row.push_back(Place("Normal/Red", x, 200.0f));
    // Stands 60 pixels lower, outside the rail's path, and must survive.
    CLayeredSprite* below = Place("Normal/Red", 200.0f, 260.0f);
    CTestHitter ball;
    rail->WasHit(&ball, CFPoint(1.0f, 0.0f));

    // The row moves with the rail until its first brick meets the wall, first.
    int steps = 0;
    // The counter is shared with the loop below, so both together get at most 100 steps and a rail
    // that never arrives fails the test instead of hanging it.
    for (; !row[2]->IsMarkedForDeletion() && steps < 100; ++steps) {
        Step();
        EXPECT_FALSE(row[0]->IsMarkedForDeletion());
    }
    // The row breaks from the wall inwards: the brick at 180 goes while its neighbour at 220 is
    // still whole.
    EXPECT_TRUE(row[2]->IsMarkedForDeletion());
    EXPECT_FALSE(row[1]->IsMarkedForDeletion());
    for (; !rail->IsDestroyed() && steps < 100; ++steps)
        Step();
    EXPECT_TRUE(rail->IsDestroyed());
    for (CLayeredSprite* sprite : row)
        EXPECT_TRUE(sprite->IsMarkedForDeletion());
    EXPECT_FALSE(below->IsMarkedForDeletion());

    // Without shoving, the bricks in the way are destroyed where they stand.
    CBrickRail* breaker = RailAt("Test/Move Left", 300.0f, 400.0f);
    // The gap is 50 - 39.5 = 10.5 pixels, less than one step of 13.825, so three steps are ample.
    CLayeredSprite* standing = Place("Normal/Red", 250.0f, 400.0f);
    const CFPoint where = standing->m_Position;
    breaker->WasHit(&ball, CFPoint(1.0f, 0.0f));
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(standing->IsMarkedForDeletion());
    // An unchanged position shows that the brick was broken and not pushed first.
    EXPECT_EQ(standing->m_Position, where);
    EXPECT_FALSE(breaker->IsDestroyed());
}

TEST_F(BrickRailTest, ARailRammedIntoARestingRailIsDestroyedAndSetsItOff)
{
    // Both rails move by side hit, so the resting one's direction can only come from the ramming.
    // The gap of 60.5 pixels is closed in the fifth step, well within the limit of 20.
    CBrickRail* rammer = RailAt("Test/Move By Side Hit", 300.0f, 200.0f);
    CBrickRail* resting = RailAt("Test/Move By Side Hit", 200.0f, 200.0f);
    CTestHitter ball;
    rammer->WasHit(&ball, CFPoint(1.0f, 0.0f));
    for (int steps = 0; !rammer->IsDestroyed() && steps < 20; ++steps)
        Step();
    EXPECT_TRUE(rammer->IsDestroyed());
    EXPECT_FALSE(resting->IsDestroyed());
    ASSERT_TRUE(resting->m_RailMoving);
    EXPECT_NEAR(resting->m_RailVelocity.x, -13.825f, 1e-4f);
    EXPECT_NEAR(resting->m_RailVelocity.y, 0.0f, 1e-5f);

    // An acid ball's infection sets a rail off downwards and goes ahead.
    CBrickRail* infected = RailAt("Test/Move Left", 400.0f, 100.0f);
    CBrickBase::CInfectParams infect;
    infected->AboutToInfect(&infect);
    EXPECT_FALSE(infect.m_Refused);
    // The direction comes from this rail's own mode, "Move Left", so it leaves at -13.825 across.
    EXPECT_NEAR(infected->m_RailVelocity.x, -13.825f, 1e-4f);
}

TEST_F(BrickRailTest, TheEditorArrowGrowsAtTheRailsSpeedAlongItsDirectionWhileSelected)
{
    // At 0.35 bricks per step the arrow grows over 12 frames (4 / 0.35 + 1) to 4 bricks and
    // rests there until the 120-frame cycle starts again.
    struct CCase {
        const char* m_Style;
        float m_Speed;
        float m_Rotation;
        unsigned int m_Frame;
        CFPoint m_Arrow;
    };
    // The length is 4 bricks times frame / growing frames, with the frame taken modulo 120: frame
    // 126 counts as 6, and 6 / 12 of 4 bricks is 2. Without a hit to go by, the side-hit mode
    // points down.
    const CCase cases[] = {
        {"Test/Move Left", 0.35f, 0.0f, 6, CFPoint(-2.0f * 39.5f, 0.0f)},
        {"Test/Move Right", 0.35f, 0.0f, 0, CFPoint()},
        {"Test/Move Right", 0.35f, 0.0f, 126, CFPoint(2.0f * 39.5f, 0.0f)},
        {"Test/Move Up", 0.35f, 0.0f, 11, CFPoint(0.0f, -11.0f * 4.0f / 12.0f * 22.0f)},
        {"Test/Move Up", 0.35f, 0.0f, 12, CFPoint(0.0f, -4.0f * 22.0f)},
        {"Test/Move Down", 0.35f, 0.0f, 3, CFPoint(0.0f, 22.0f)},
        {"Test/Move By Side Hit", 0.35f, 0.0f, 119, CFPoint(0.0f, 4.0f * 22.0f)},
        // The two modes whose direction comes from the hit or the art sweep round, 2/120 radians
        // a frame.
        {"Test/Move By Collision Normal", 0.35f, 0.0f, 30,
         CFPoint(4.0f * std::cos(0.5f) * 39.5f, 4.0f * std::sin(0.5f) * 22.0f)},
        {"Test/Move In Direction Art Is Facing", 0.35f, 0.0f, 6,
         CFPoint(2.0f * std::cos(0.1f) * 39.5f, 2.0f * std::sin(0.1f) * 22.0f)},
        // Faster rails grow their arrow in fewer frames: 5 at one brick a step, 3 at two.
        {"Test/Move Right", 1.0f, 0.0f, 2, CFPoint(1.6f * 39.5f, 0.0f)},
        {"Test/Move Right", 2.0f, 0.0f, 1, CFPoint(4.0f / 3.0f * 39.5f, 0.0f)},
        {"Test/Move Right", 2.0f, 0.0f, 3, CFPoint(4.0f * 39.5f, 0.0f)},
        // The arrow turns with the brick.
        {"Test/Move Right", 0.35f, 1.5707964f, 12, CFPoint(0.0f, 4.0f * 39.5f)},
        {"Test/Move Up", 0.35f, 3.1415927f, 12, CFPoint(0.0f, 4.0f * 22.0f)},
    };
    const CColor blue(0, 0, 255, 255);
    float y = 60.0f;
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.m_Style) + " at frame " + std::to_string(c.m_Frame));
        CLayeredSprite* sprite = Place(c.m_Style, 300.0f, y += 30.0f);
        CBrickRail* rail = KindOf<CBrickRail>(sprite);
        // Set on the placed brick, so the style's other rails keep their speed.
        rail->m_MoveSpeed = c.m_Speed;
        rail->SetRadRotated(c.m_Rotation);
        const CFPoint arrow = rail->GetEditorArrow(c.m_Frame);
        EXPECT_NEAR(arrow.x, c.m_Arrow.x, 0.05f);
        EXPECT_NEAR(arrow.y, c.m_Arrow.y, 0.05f);

        // Drawn in blue from the brick, only while the brick is selected.
        for (bool selected : {false, true}) {
            // A new frame for each pass, or the calls of one pass would be counted in the next.
            CRecordingFrame frame;
            CBrickBaseEditorDrawParams params;
            params.m_pFrame = &frame;
            params.m_pSprite = sprite;
            params.m_Selected = selected;
            params.m_HighlightOpacity = 1.0f;
            params.m_FrameNumber = c.m_Frame;
            rail->EditorDraw(&params);
            std::vector<CRect> shaft;
            // Other things may be drawn too; the colour picks out the arrow's lines.
            for (const CDrawCall& call : frame.m_Calls)
                if (call.m_What == "Line" && call.m_Color == blue)
                    shaft.push_back(call.m_Rect);
            if (!selected) {
                EXPECT_TRUE(shaft.empty());
                continue;
            }
            // This holds at frame 0 as well, where the arrow has no length and the shaft starts
            // and ends at the brick.
            ASSERT_EQ(shaft.size(), 3u);  // the shaft and the head's two strokes
            const CFPoint from = sprite->m_Position, tip = from + arrow;
            // The rectangle carries the line's two end points in drawing order, so its right may
            // lie left of its left. The tip is added up first and cut to whole pixels afterwards.
            EXPECT_EQ(shaft[0], CRect(int(from.x), int(from.y), int(tip.x), int(tip.y)));
        }
    }

    // A rail that never moves shows no arrow.
    CLayeredSprite* still = Place("Test/Move Left", 300.0f, 500.0f);
    // The growing time divides by the speed, so zero needs its own answer. Frame 30 is one where a
    // rail at 0.35 would show its full arrow.
    KindOf<CBrickRail>(still)->m_MoveSpeed = 0.0f;
    CRecordingFrame frame;
    CBrickBaseEditorDrawParams params;
    params.m_pFrame = &frame;
    params.m_pSprite = still;
    params.m_Selected = true;
    params.m_FrameNumber = 30;
    BrickOf(still)->EditorDraw(&params);
    for (const CDrawCall& call : frame.m_Calls)
        EXPECT_FALSE(call.m_What == "Line" && call.m_Color == blue);
}

TEST_F(BrickRailTest, ANudgeStepsFivePixelsAtATimeAndIgnoresHitsWhileMoving)
{
    CLayeredSprite* sprite = Place("Test/Nudge", 200.0f, 200.0f);
    auto* nudge = KindOf<CBrickNudge>(sprite);
    ASSERT_NE(nudge, nullptr);
    EXPECT_TRUE(nudge->CanBeMovedByPlugIns());
    CTestHitter ball;
    EXPECT_TRUE(nudge->WasHit(&ball, CFPoint(0.0f, 1.0f)));
    EXPECT_FALSE(nudge->CanBeMovedByPlugIns());
    const float start = sprite->m_Position.x;
    for (int step = 1; step <= 5; ++step) {
        nudge->Update(sprite, 0);
        // The positions run 5, 10, 15, 20 and then stay at 20, as the fifth update has nothing
        // left to move.
        EXPECT_FLOAT_EQ(sprite->m_Position.x, start + 5.0f * float(std::min(step, 4))) << step;
        if (step == 2) {
            // The second hit is answered with true but adds no movement: the total stays 20
            // pixels.
            EXPECT_TRUE(nudge->WasHit(&ball, CFPoint(0.0f, 1.0f)));
        }
    }
    EXPECT_EQ(nudge->m_MovementLeftOver, CFPoint());
    // The hit during the movement still rings, hence two sounds for one nudge.
    EXPECT_EQ(Plays("Test/Nudge"), 2);
    EXPECT_FALSE(sprite->IsMarkedForDeletion());
}

TEST_F(BrickRailTest, ANudgePushesBricksButNeverASpaceshipAndAPushedOneIgnoresPlugIns)
{
    CLayeredSprite* pusher = Place("Test/Nudge", 200.0f, 200.0f);
    CLayeredSprite* pushed = Place("Test/Nudge", 240.0f, 200.0f);
    CLayeredSprite* brick = Place("Normal/Red", 280.0f, 200.0f);
    CTestHitter ball;
    // The nudge goes right because its style's movement says so, whatever side is hit.
    BrickOf(pusher)->WasHit(&ball, CFPoint(-1.0f, 0.0f));
    const float before = brick->m_Position.x;
    BrickOf(pusher)->Update(pusher, 0);
    // One update of the pusher alone carries both bricks. The last one moves the full 5 pixels,
    // not 5 less the gaps.
    EXPECT_FLOAT_EQ(brick->m_Position.x, before + 5.0f);
    // It was never hit itself; being pushed is enough to shut plug-ins out.
    EXPECT_FALSE(KindOf<CBrickNudge>(pushed)->CanBeMovedByPlugIns());

    CLayeredSprite* nudgeSprite = Place("Test/Nudge", 200.0f, 400.0f);
    CLayeredSprite* ship = Place("Test/Spaceship", 240.0f, 400.0f);
    const CFPoint shipAt = ship->m_Position;
    BrickOf(nudgeSprite)->WasHit(&ball, CFPoint(-1.0f, 0.0f));
    BrickOf(nudgeSprite)->Update(nudgeSprite, 0);
    EXPECT_EQ(ship->m_Position, shipAt);
    // The ship doesn't hold the nudge up: it takes its full step, although only half a pixel lay
    // between them.
    EXPECT_FLOAT_EQ(nudgeSprite->m_Position.x, 205.0f);
}
