// Background creatures: fish (their range, re-entry and tinted copies), plankton and debris (their
// NetRand draws, wrapping and re-entry, the polygon a debris starts in), the animation at
// intervals, the simulation hosts' activity and steps, and a background's creatures replayed
// from one seed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FrameTestSupport.h"
#include "RecordingFrame.h"
#include "TestBrick.h"
#include "game/core/Backgrounds.h"
#include "game/core/LayeredSprite.h"
#include "game/core/OwnedArrays.h"
#include "game/core/Playfield.h"
#include "game/effects/BackgroundCreatures.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

namespace {

// A test brick whose polygon the test chooses.
class CPolygonBrick : public CTestBrick {
public:
    // With m_HasPolygon false the brick can still be found by its name but offers no polygon,
    // which is the case the debris test calls Bare.
    const CPolygon2D* GetCollisionPolygon(CSprite*) override { return m_HasPolygon ? &m_Polygon : nullptr; }
    CPolygon2D m_Polygon;
    bool m_HasPolygon = true;
};

// The points are taken as coordinates around the brick's own origin; the debris test adds the
// start position when it asks for bounds and subtracts it when it asks whether a point is inside.
// The bounds are calculated last, once the polygon is complete.
CPolygon2D Polygon(std::initializer_list<CFPoint> points)
{
    CPolygon2D polygon;
    for (const CFPoint& p : points)
        polygon.AddPoint(p.x, p.y, 0xFFFFFFFFu);
    polygon.Close();
    polygon.CalculateBounds();
    return polygon;
}

// The sequence list, the brick name cache and both generators outlive a test, so SetUp puts them
// in a known state and TearDown empties the first two again. Creatures live in m_Sprites, bricks
// in m_Playfield.
class BackgroundCreatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefaultSequenceList.RemoveAll();
        // The list has just been emptied, so this frameless entry takes its first place and the
        // art the tests use gets later ones.
        AddSequence("!None", {});
        // The middle colour has alpha 0, so entry 1 of the fish is an empty slot between two real
        // frames; the tint test relies on that gap.
        m_Fish = AddSequence("Fish", {CColor(100, 50, 200, 128), CColor(0, 0, 0, 0), CColor(10, 20, 30, 255)});
        m_Dot = AddSequence("Dot", {CColor(255, 255, 255, 255), CColor(200, 200, 200, 255)});
        m_Blink = AddSequence("Blink",
                              {CColor(1, 1, 1, 255), CColor(2, 2, 2, 255), CColor(3, 3, 3, 255), CColor(4, 4, 4, 255)});
        BrickNameCache.Flush();
        // Seeding also restarts the count of draws, so the tests can compare GetNumDrawn with
        // absolute numbers such as 1 or 6.
        NetRand.Seed(1);
        LocalRand.Seed(2);
    }
    void TearDown() override
    {
        // The sprites go first, while the sequences their layers point to are still in the list.
        // Deleting them also gives back the places of active smoke hosts, which are counted in a
        // static.
        m_Sprites.clear();
        BrickNameCache.Flush();
        DefaultSequenceList.RemoveAll();
    }

    // A sequence of solid 6 x 4 frames with centred hot spots; a colour of alpha 0 leaves an
    // empty slot.
    static unsigned int AddSequence(const char* name, std::initializer_list<CColor> colours)
    {
        auto* sequence = new CSequence;
        sequence->ResetToDefault();
        // The null frame is still added, so it takes up an index and the frames after it keep the
        // numbers of their colours.
        for (const CColor& colour : colours)
            sequence->AddFrame(colour.GetAlpha() ? MakeFilledFrame(6, 4, colour, 3, 2) : nullptr, false, false);
        // The returned number is what the behaviours store as their sequence, and
        // GetSequenceListItem turns it back into the sequence itself.
        return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
    }
    // A creature sprite with the behaviour attached (the sprite owns it).
    CLayeredSprite* Attach(CSpriteAI* behaviour)
    {
        // Sprites are kept in the order they were attached, which lets the smoke test match them
        // with its hosts by index. The pointer returned below stays valid when the vector grows,
        // because the vector moves the owning pointers and not the sprites.
        m_Sprites.push_back(std::make_unique<CLayeredSprite>());
        // Attaching is the moment a creature makes its starting draws and takes its position and
        // velocity, so a test must set the behaviour's fields and seed the generators before
        // calling this.
        m_Sprites.back()->AttachAI(behaviour);
        return m_Sprites.back().get();
    }
    // The name is what a debris behaviour looks its brick up by, and the start position is where
    // the brick's polygon then lies on the screen.
    CTestBrick* AddBrick(CTestBrick* brick, const char* name, const CFPoint& start)
    {
        auto* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        brick->m_ScriptingName = CJString(name);
        brick->m_StartPosition = start;
        m_Playfield.GetSimulationData()->m_Bricks.AddToEnd(sprite);
        return brick;
    }

    CPlayfield m_Playfield;
    std::vector<std::unique_ptr<CLayeredSprite>> m_Sprites;
    unsigned int m_Fish = 0, m_Dot = 0, m_Blink = 0;
};

}  // namespace

TEST_F(BackgroundCreatures, FishSwimTheirRangeAndReEnterFromARandomSide)
{
    auto* fish = new CFishAI;
    fish->ResetToDefault();
    fish->m_SwimSequence = m_Fish;
    // Seeded right before attaching, so that the second generator created below with the same seed
    // starts from the same state and predicts the draws one by one.
    LocalRand.Seed(31);
    CLayeredSprite* sprite = Attach(fish);
    EXPECT_EQ(sprite->m_Drag, 1.0f);
    EXPECT_EQ(NetRand.GetNumDrawn(), 1u) << "the random first frame comes from NetRand";
    ASSERT_EQ(sprite->GetNumLayers(), 1u);
    EXPECT_EQ(sprite->GetLayer(0)->GetSequence(), GetSequenceListItem(m_Fish)) << "no tint: the plain sequence";
    // Height, side, x across the whole range, speed: all from LocalRand, in that order.
    CRand replay(31);
    const float y = replay.Rand(40.0f, 500.0f);
    // Five of the ten outcomes, 0 to 4, send the fish to the right, so the sides are equally
    // likely.
    const bool right = replay.Rand(10u) < 5;
    const float x = replay.Rand(-175.0f, 801.0f);
    // Speeds are given per second and velocities per update of 1/60 s, so 30 to 50 becomes 0.5 to
    // about 0.83 pixels an update.
    const float speed = replay.Rand(30.0f, 50.0f) / 60.0f;
    EXPECT_EQ(sprite->m_Position, CFPoint(x, y));
    EXPECT_EQ(sprite->m_Velocity, CFPoint(right ? speed : -speed, 0.0f));
    EXPECT_EQ(sprite->m_ScaleX, right ? -1.0f : 1.0f) << "the left-facing art is mirrored to swim right";
    EXPECT_EQ(sprite->m_ScaleY, 1.0f);

    // Past 175 pixels beyond either edge (wider by the tank): back in 168 pixels outside it.
    const struct {
        float tank;
        float x;
        bool reenters;
    } cases[] = {
        {1.0f, 975.0f, false},  {1.0f, 975.5f, true},  {1.0f, -175.0f, false}, {1.0f, -175.5f, true},
        {3.0f, 1590.0f, false}, {3.0f, 1591.0f, true}, {3.0f, -791.0f, true},
    };
    // The limits themselves still count as inside: 975 and -175 leave the fish alone, while half a
    // pixel more brings it back.
    for (const auto& test : cases) {
        fish->m_TankSizeMultiplier = test.tank;
        // Each whole step of the multiplier widens the range by 307.5 pixels on either side. A
        // tank of 3 gives 615, so the limits are 800 + 175 + 615 = 1590 and -175 - 615 = -790,
        // which is why -791 is already out.
        const float extra = (test.tank - 1.0f) * 307.5f;
        sprite->SetPosition(test.x, 123.0f);
        // Slower than the slowest speed a fish can draw (0.5), so the speed check further down
        // fails if a re-entry keeps the old velocity.
        sprite->m_Velocity = CFPoint(0.25f, 0.0f);
        // The behaviour is updated directly and not through the sprite, whose own update would
        // also add the velocity to the position and spoil the exact comparison.
        fish->Update(sprite, 0);
        if (!test.reenters) {
            EXPECT_EQ(sprite->m_Position.x, test.x);
            continue;
        }
        const bool swimsRight = sprite->m_Velocity.x > 0.0f;
        // A fish swimming right comes in at the left and the other way round: -168 or 968 for the
        // plain tank, -783 or 1583 for a tank of 3. That is 7 pixels inside the limits, so the
        // next update does not send it round again.
        EXPECT_EQ(sprite->m_Position.x, swimsRight ? -extra - 168.0f : extra + 968.0f) << test.x;
        EXPECT_EQ(sprite->m_ScaleX, swimsRight ? -1.0f : 1.0f);
        EXPECT_GE(sprite->m_Position.y, 40.0f);
        EXPECT_LT(sprite->m_Position.y, 500.0f);
        EXPECT_GE(std::fabs(sprite->m_Velocity.x), 0.5f);
        EXPECT_LT(std::fabs(sprite->m_Velocity.x), 50.0f / 60.0f);
    }
}

TEST_F(BackgroundCreatures, TintedFishShareOneCopyInTheFirstTintAskedFor)
{
    CSequence* source = GetSequenceListItem(m_Fish);
    // Without a source there is nothing to copy, and the answer is null.
    EXPECT_EQ(GetTintSequenceAndCreateIfRequired(nullptr, CColor(1, 2, 3, 4)), nullptr);

    auto* far = new CFishAI;
    far->ResetToDefault();
    far->m_SwimSequence = m_Fish;
    far->m_DistantFishTintColor = CColor(0, 0, 255, 128);
    far->m_Scale = 0.5f;
    // Cloned after the sequence and scale are set, so the two fish differ in nothing but the tint
    // given on the next line.
    auto* farther = static_cast<CFishAI*>(far->CloneObject(__FILE__, __LINE__));
    farther->m_DistantFishTintColor = CColor(255, 0, 0, 200);
    // The order of these two calls decides the result: the blue tint is asked for first and so
    // colours the shared copy. Swapped, the copy would be red and the pixel checks below would
    // fail.
    CLayeredSprite* a = Attach(far);
    CLayeredSprite* b = Attach(farther);
    CSequence* copy = far->GetSequence();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(farther->GetSequence(), copy) << "one copy per source: the first tint wins";
    EXPECT_EQ(a->GetLayer(0)->GetSequence(), copy);
    EXPECT_EQ(b->GetLayer(0)->GetSequence(), copy);
    // The sign of the horizontal scale depends on the side drawn at random, so its size alone is
    // compared; the vertical scale is not mirrored.
    EXPECT_EQ(std::fabs(a->m_ScaleX), 0.5f);
    EXPECT_EQ(a->m_ScaleY, 0.5f);

    // As many entries as the source, empty where it has none, hot spots and rate kept; each
    // channel moved toward the tint by its alpha, the pixel's own alpha kept.
    ASSERT_EQ(copy->GetTotalFrames(), 3u);
    // Entry 1 is the fish's empty slot. The copy must keep it empty and not close the gap, or
    // later frames would change their numbers.
    EXPECT_EQ(copy->GetpFrame(1), nullptr);
    EXPECT_EQ(copy->GetFPS(), source->GetFPS());
    const struct {
        unsigned int frame;
        int r, g, b, a;
    } pixels[] = {{0, 100, 50, 200, 128}, {2, 10, 20, 30, 255}};
    for (const auto& test : pixels) {
        const CFrame* tinted = copy->GetpFrame(test.frame);
        ASSERT_NE(tinted, nullptr);
        EXPECT_EQ(tinted->GetUpperLeftOffsetX(), source->GetpFrame(test.frame)->GetUpperLeftOffsetX());
        EXPECT_EQ(tinted->GetUpperLeftOffsetY(), source->GetpFrame(test.frame)->GetUpperLeftOffsetY());
        // The tint's alpha is the weight out of 256, and the integer division drops the fraction.
        // For frame 0, red goes from 100 to 50, green from 50 to 25, and blue from 200 to 200 + 55
        // * 128 / 256 = 227.
        const auto toward = [](int c, int t) { return c + (t - c) * 128 / 256; };
        // RGBAAt packs red into the top byte and alpha into the lowest, so frame 0 is expected to
        // read 0x3219E380.
        const uint32_t expected = uint32_t(toward(test.r, 0)) << 24 | uint32_t(toward(test.g, 0)) << 16 |
                                  uint32_t(toward(test.b, 255)) << 8 | uint32_t(test.a);
        EXPECT_EQ(RGBAAt(tinted, 0, 0), expected) << "frame " << test.frame;
        // A second pixel, away from the corner, shows that the tint did not stop at the first one.
        EXPECT_EQ(RGBAAt(tinted, 2, 1), expected);
    }
    // The value is 100, 50, 200, 128 in hexadecimal. Tinting in place would change the art for
    // untinted fish that use the same sequence.
    EXPECT_EQ(RGBAAt(source->GetpFrame(0), 0, 0), 0x6432C880u) << "the source stays as it was";
}

// Fish art of every depth is tinted over its whole buffer and nowhere else, whatever its hot spot
// (inside, at the corner, or outside the image): each pixel moves toward the tint as the 32-bit
// tint moves it, within the rounding of the depth.
TEST_F(BackgroundCreatures, TintedCopiesOfEveryDepthCoverTheirWholeFrame)
{
    const CColor tint(0, 0, 255, 128);
    const CColor colour(100, 50, 200, 255);
    const auto toward = [](int c, int t) { return c + (t - c) * 128 / 256; };
    for (unsigned int depth : {16u, 24u, 32u})
        for (const CPoint hot : {CPoint(3, 2), CPoint(0, 0), CPoint(-4, 9)}) {
            SCOPED_TRACE(std::to_string(depth) + " bits, hot spot " + std::to_string(hot.x) + ", " +
                         std::to_string(hot.y));
            auto* frame = new CFrame;
            frame->Initialize(7, 3, depth);
            frame->Fill(colour);
            // The offset is where the upper left corner lies as seen from the hot spot, hence the
            // signs: hot spot (3, 2) puts the corner at (-3, -2), and (-4, 9) puts it at (4, -9),
            // with the hot spot itself outside the image.
            frame->SetUpperLeftOffset(-hot.x, -hot.y);
            CColor stored;
            // The colour is read back from the frame because 16 bits cannot hold every 8-bit
            // value. The expected tint has to start from what the frame stores, not from what was
            // asked for.
            frame->PPoint(-hot.x, -hot.y, &stored);
            auto* sequence = new CSequence;
            sequence->ResetToDefault();
            sequence->AddFrame(frame, false, false);
            // Called with a sequence that is not in the list: the source can be any sequence, and
            // the copy stays with it until the source is deleted.
            CSequence* copy = GetTintSequenceAndCreateIfRequired(sequence, tint);
            ASSERT_NE(copy, nullptr);
            const CFrame* tinted = copy->GetpFrame(0);
            ASSERT_NE(tinted, nullptr);
            ASSERT_EQ(tinted->GetBitDepth(), depth);
            // A 16-bit pixel has 5 or 6 bits a channel, so neighbouring values can lie 8 apart;
            // deeper frames have full bytes and need room for rounding alone.
            const int slack = depth == 16 ? 8 : 1;
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 7; ++x) {
                    CColor c;
                    // PPoint counts from the hot spot, so subtracting it from the buffer
                    // coordinates walks over the whole 7 x 3 image, from corner to corner.
                    ASSERT_TRUE(tinted->PPoint(x - hot.x, y - hot.y, &c));
                    EXPECT_NEAR(int(c.GetRed()), toward(stored.GetRed(), 0), slack) << x << ", " << y;
                    EXPECT_NEAR(int(c.GetGreen()), toward(stored.GetGreen(), 0), slack) << x << ", " << y;
                    EXPECT_NEAR(int(c.GetBlue()), toward(stored.GetBlue(), 255), slack) << x << ", " << y;
                }
            delete sequence;  // and the copy it holds
        }
}

TEST_F(BackgroundCreatures, PlanktonDriftsAndWrapsAtTheRightAndBottomOnly)
{
    auto* plankton = new CPlanktonAI;
    plankton->ResetToDefault();
    plankton->m_Sequence = m_Dot;
    plankton->m_MinSpeed = 6.0f;
    plankton->m_MaxSpeed = 18.0f;
    // Plankton takes its draws from NetRand, unlike the fish, whose height, side, place and speed
    // come from LocalRand.
    NetRand.Seed(41);
    CLayeredSprite* sprite = Attach(plankton);
    CRand replay(41);
    // The speeds 6 and 18 per second become 0.1 and 0.3 per update. The replay must draw in the
    // behaviour's own order, which is vertical before horizontal for the velocity and again for
    // the position; any other order gives different numbers.
    const float vy = replay.Rand(0.1f, 0.3f);
    const float vx = replay.Rand(0.1f, 0.3f);
    const int32_t y = replay.Rand(0, 480);
    const int32_t x = replay.Rand(0, 626);
    replay.Rand(0.0f, 1.0f);  // the random first frame
    EXPECT_EQ(sprite->m_Velocity, CFPoint(vx, vy));
    EXPECT_EQ(sprite->m_Position, CFPoint(float(x), float(y)));
    // The drawn position is set along with the real one, so the creature is not shown somewhere
    // else before its first update.
    EXPECT_EQ(sprite->m_DrawnPosition, CPoint(x, y));
    EXPECT_EQ(NetRand.GetNumDrawn(), replay.GetNumDrawn());

    const struct {
        float x, y;
        bool newY, newX;  // drawn anew
    } cases[] = {
        {626.0f, 100.0f, false, false}, {626.5f, 100.0f, true, false}, {300.0f, 480.5f, false, true},
        {700.0f, 500.0f, true, false},  // the right edge first; the new height is within the area
        {-50.0f, -50.0f, false, false},
    };
    // One replay generator runs through all the cases, so an extra or missing draw in one case
    // also shows up in the cases after it.
    for (const auto& test : cases) {
        sprite->SetPosition(test.x, test.y);
        // Leaving at the right puts x at 0 and draws a new height; leaving at the bottom puts y at
        // 0 and draws a new x. At (700, 500) the right edge is handled first, and the new height
        // of at most 480 is no longer below the bottom, so there is a single draw.
        const int32_t nextY = test.newY ? replay.Rand(0, 480) : 0;
        const int32_t nextX = test.newX ? replay.Rand(0, 626) : 0;
        plankton->Update(sprite, 0);
        EXPECT_EQ(sprite->m_Position.x, test.newY ? 0.0f : (test.newX ? float(nextX) : test.x)) << test.x;
        EXPECT_EQ(sprite->m_Position.y, test.newY ? float(nextY) : (test.newX ? 0.0f : test.y)) << test.y;
        EXPECT_EQ(NetRand.GetNumDrawn(), replay.GetNumDrawn());
    }

    // Negative speeds carry plankton out over the left or top edge for good.
    plankton->m_MinSpeed = -40.0f;
    // The attached plankton drew its velocity long ago and is not affected. The new speeds matter
    // to the clone taken next, which draws from them when it is attached.
    plankton->m_MaxSpeed = -20.0f;
    auto* lost = static_cast<CPlanktonAI*>(plankton->CloneObject(__FILE__, __LINE__));
    CLayeredSprite* gone = Attach(lost);
    // Counted after attaching, so that the clone's starting draws are left out and any later draw
    // would mean a wrap.
    const uint32_t drawn = NetRand.GetNumDrawn();
    // The slowest possible drift is 20 / 60 pixels an update, or 2000 pixels over 6000 updates.
    // Even from the far corner at (626, 480) that ends beyond -1000 on both axes.
    for (int step = 0; step < 6000; ++step)
        gone->Update();
    EXPECT_LT(gone->m_Position.x, -1000.0f);
    EXPECT_LT(gone->m_Position.y, -1000.0f);
    EXPECT_EQ(NetRand.GetNumDrawn(), drawn) << "never wrapped";
}

TEST_F(BackgroundCreatures, DebrisStartsInItsBricksPolygonOrAnywhereOnScreen)
{
    auto* brick = new CPolygonBrick;
    // A sliver holding no whole pixel: every try misses.
    brick->m_Polygon = Polygon({CFPoint(0.2f, 0.2f), CFPoint(0.8f, 0.2f), CFPoint(0.5f, 0.8f)});
    AddBrick(brick, "Sliver", CFPoint(100.0f, 200.0f));
    auto* box = new CPolygonBrick;
    // A box of 40 x 20 around the brick's origin, which makes nearly every whole pixel of its
    // bounds a hit.
    box->m_Polygon =
        Polygon({CFPoint(-20.0f, -10.0f), CFPoint(20.0f, -10.0f), CFPoint(20.0f, 10.0f), CFPoint(-20.0f, 10.0f)});
    AddBrick(box, "Box", CFPoint(300.0f, 100.0f));
    auto* bare = new CPolygonBrick;
    // Having a name but no polygon must give the same result as having no brick of that name: a
    // point anywhere on the screen.
    bare->m_HasPolygon = false;
    AddBrick(bare, "Bare", CFPoint(300.0f, 300.0f));

    const struct {
        const char* path;
        const CPolygonBrick* brick;
    } cases[] = {{"Sliver", brick}, {"Box", box}, {"Bare", nullptr}, {"Nobody", nullptr}};
    for (const auto& test : cases) {
        auto* debris = new CRandomDebrisAI;
        debris->ResetToDefault();
        debris->m_Sequence = m_Dot;
        debris->m_PathToConfineTo.m_Name = CJString(test.path);
        debris->m_MinSpeed = 30.0f;
        debris->m_MaxSpeed = 60.0f;
        debris->m_MinAngle = 1.0f;
        debris->m_MaxAngle = 2.0f;
        // Seeded anew for every case, so each one starts from the same state whatever the case
        // before it has drawn.
        NetRand.Seed(53);
        CLayeredSprite* sprite = Attach(debris);

        CRand replay(53);
        // The course comes before the place: speed first (30 to 60 per second is 0.5 to 1 per
        // update), then the angle that splits it into x and y.
        const float speed = replay.Rand(0.5f, 1.0f);
        const float angle = replay.Rand(1.0f, 2.0f);
        EXPECT_EQ(sprite->m_Velocity, CFPoint(speed * MMCos(angle), speed * MMSin(angle))) << test.path;
        int32_t x = 0, y = 0;
        if (test.brick) {
            const CFPoint start = test.brick->GetStartPositionInScreenSpace();
            // The bounds are taken at the brick's place on the screen, so the points drawn from
            // them are screen coordinates.
            const CRect bounds = test.brick->m_Polygon.GetBounds(start);
            bool inside = false;
            // Each try costs two draws, y before x, whether it hits or not. The number of draws
            // therefore depends on the polygon, and the replay has to go through the same tries to
            // stay in step.
            for (int tries = 0; tries < 100 && !inside; ++tries) {
                y = replay.Rand(bounds.top, bounds.bottom);
                x = replay.Rand(bounds.left, bounds.right);
                // The polygon is stored around the brick's origin, so the start position is taken
                // off again before the test.
                inside = test.brick->m_Polygon.PointInPoly(float(x) - start.x, float(y) - start.y);
            }
            if (test.brick == brick) {
                EXPECT_FALSE(inside);
                // After 100 misses one more point of the bounds is drawn and used without a check,
                // so the search ends even for a polygon that holds no whole pixel. With the two
                // draws for the course that makes 2 + 200 + 2 = 204.
                y = replay.Rand(bounds.top, bounds.bottom);
                x = replay.Rand(bounds.left, bounds.right);
                EXPECT_EQ(replay.GetNumDrawn(), 2u + 202u) << "100 misses, then one more point";
            } else {
                EXPECT_TRUE(inside);
            }
            EXPECT_GE(x, bounds.left);
            EXPECT_LE(x, bounds.right);
        } else {
            // With no polygon to confine it, the debris gets any point of the 800 x 600 screen,
            // again y before x.
            y = replay.Rand(0, 600);
            x = replay.Rand(0, 800);
        }
        replay.Rand(0.0f, 1.0f);  // the random first frame
        EXPECT_EQ(sprite->m_Position, CFPoint(float(x), float(y))) << test.path;
        EXPECT_EQ(NetRand.GetNumDrawn(), replay.GetNumDrawn()) << test.path;
    }
}

TEST_F(BackgroundCreatures, DebrisReEntersFromTheFarSideWithANewCourse)
{
    auto* debris = new CRandomDebrisAI;
    debris->ResetToDefault();
    // Speeds and angles keep their defaults here, which the replay below shows to be 0 to 5 pixels
    // per second and a full circle.
    debris->m_Sequence = m_Dot;
    CLayeredSprite* sprite = Attach(debris);
    // Each test on the current position, in order; a new course first, then the other
    // coordinate drawn anew ('x' or 'y'; 0: nothing changes).
    const struct {
        float x, y;
        float newX, newY;
        char drawn;
    } cases[] = {
        {900.0f, 700.0f, 900.0f, 700.0f, 0}, {901.0f, 50.0f, -100.0f, 0.0f, 'y'}, {-101.0f, 50.0f, 900.0f, 0.0f, 'y'},
        {50.0f, 701.0f, 0.0f, -100.0f, 'x'}, {50.0f, -101.0f, 0.0f, 700.0f, 'x'},
    };
    // The first case sits exactly on the limits, 900 and 700, and nothing happens. Debris put back
    // at -100, 900 or 700 is on a limit too, and so is not thrown out again at once.
    for (const auto& test : cases) {
        sprite->SetPosition(test.x, test.y);
        // A velocity of zero makes it visible whether a new course was really drawn.
        sprite->m_Velocity = CFPoint(0.0f, 0.0f);
        // A copy of the generator taken just before the update, with its state and its count,
        // predicts the draws without reseeding between cases.
        CRand replay = NetRand;
        debris->Update(sprite, 0);
        if (!test.drawn) {
            EXPECT_EQ(sprite->m_Position, CFPoint(test.x, test.y));
            EXPECT_EQ(NetRand.GetNumDrawn(), replay.GetNumDrawn());
            continue;
        }
        const float speed = replay.Rand(0.0f, 5.0f / 60.0f);
        const float angle = replay.Rand(0.0f, MM_2PI);
        // The coordinate along the edge that was crossed is drawn anew: a height up to 600 after
        // leaving sideways, an x up to 800 after leaving at the top or bottom. It is the third
        // draw, after speed and angle.
        const float drawn = test.drawn == 'x' ? float(replay.Rand(0, 800)) : float(replay.Rand(0, 600));
        EXPECT_EQ(sprite->m_Velocity, CFPoint(speed * MMCos(angle), speed * MMSin(angle)));
        EXPECT_EQ(sprite->m_Position.x, test.drawn == 'x' ? drawn : test.newX) << test.x << ", " << test.y;
        EXPECT_EQ(sprite->m_Position.y, test.drawn == 'y' ? drawn : test.newY) << test.x << ", " << test.y;
        EXPECT_EQ(NetRand.GetNumDrawn(), replay.GetNumDrawn());
    }
}

TEST_F(BackgroundCreatures, AnIntervalAnimationWaitsPlaysOnceAndWaitsAgain)
{
    auto* blink = new CAnimateAtInterval;
    blink->ResetToDefault();
    blink->m_Sequence = m_Blink;
    blink->m_Position = CPoint(120, 80);
    // Three updates of 1/60 s, short enough for the wait, a whole playthrough and the next wait to
    // fit into the 40 updates below.
    blink->m_TimeBetweenAnimations = 0.05f;
    CLayeredSprite* sprite = Attach(blink);
    EXPECT_EQ(sprite->m_Position, CFPoint(120.0f, 80.0f));
    CSpriteLayer* layer = sprite->GetLayer(0);
    EXPECT_EQ(blink->m_TimeUntilNextAnimation, 0.0f) << "no variation: the countdown starts at 0";

    // The first update counts down (0 is not yet below 0); the second plays.
    std::vector<unsigned int> frames;
    std::vector<float> positions;
    std::vector<float> countdowns;
    for (int step = 0; step < 40; ++step) {
        sprite->Update();
        frames.push_back(layer->GetFrameIndex());
        positions.push_back(layer->GetFramePosition());
        countdowns.push_back(blink->m_TimeUntilNextAnimation);
    }
    // One update takes 1/60 s off the starting 0. The animation does not move yet, because the
    // countdown is looked at before it is lowered.
    EXPECT_FLOAT_EQ(countdowns[0], -0.016666668f);
    EXPECT_EQ(positions[0], 0.0f);
    const float advance = layer->GetDefaultFrameAdvance();
    EXPECT_GT(advance, 0.0f);
    EXPECT_FLOAT_EQ(positions[1], advance) << "playing from the second update";
    EXPECT_FLOAT_EQ(positions[2], 2.0f * advance);
    // Once the playthrough ends the first frame shows and the countdown restarts at 0.05 s:
    // three updates of waiting (0.05, 0.033, 0.017 and a hair above 0), then the next plays.
    size_t end = 1;
    // While the animation plays, the countdown stays below 0, so the first value that is not
    // negative marks the update in which the playthrough ended.
    while (end < frames.size() && countdowns[end] < 0.0f)
        ++end;
    // Stops here if the playthrough did not end in time, since the lines below index past the end
    // of it.
    ASSERT_LT(end + 5, frames.size());
    EXPECT_FLOAT_EQ(countdowns[end], 0.05f);
    for (size_t i = end; i < end + 4; ++i)
        EXPECT_EQ(frames[i], 0u) << i;
    // Three steps of 0.016666668 take slightly more than 0.05, so the countdown has just passed 0
    // here. The first frame still shows, as playing begins with the next update.
    EXPECT_LT(countdowns[end + 3], 0.0f);

    // With a variation the countdown starts at a LocalRand draw either side of 0.
    auto* varied = static_cast<CAnimateAtInterval*>(blink->CloneObject(__FILE__, __LINE__));
    varied->m_TimeVariation = 2.0f;
    // The clone is attached after this, so its starting countdown is the first draw from the seed.
    LocalRand.Seed(61);
    Attach(varied);
    CRand replay(61);
    EXPECT_EQ(varied->m_TimeUntilNextAnimation, replay.Rand(-2.0f, 2.0f));
}

TEST_F(BackgroundCreatures, HostsDrawTheirActivityOnceAndStepTheirSimulationAt90PerSecond)
{
    // Probability 0 never, 1 always (the draw is below 1); in between as LocalRand draws.
    const float probabilities[] = {0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f};
    LocalRand.Seed(71);
    // One replay serves all six hosts. It stays in step only if a host draws exactly once from
    // LocalRand when attached and nothing in its drawing or updating draws from it as well.
    CRand replay(71);
    for (float probability : probabilities) {
        auto* host = new CFlockingSimulationAI;
        host->ResetToDefault();
        host->m_Simulation.SetNumBoids(3);
        host->m_IsActiveProbability = probability;
        CLayeredSprite* sprite = Attach(host);
        // The comparison is strict: a draw of 0 does not make a host with probability 0 active.
        EXPECT_EQ(host->IsActive(), probability > replay.Rand(0.0f, 1.0f)) << probability;
        EXPECT_EQ(sprite->m_Drag, 1.0f);
        CRecordingFrame target;
        sprite->Draw(&target);
        EXPECT_EQ(target.m_FloatLines.size(), host->IsActive() ? 6u : 0u) << "two lines a boid";
        // A copy, because the update changes the boids in place; the one read afterwards can be a
        // reference.
        const CBoid before = host->m_Simulation.GetBoids()[0];
        sprite->Update();
        const CBoid& after = host->m_Simulation.GetBoids()[0];
        // The boid moves for 1/90 s with the speed it had before the step but along the heading it
        // has after it, so both copies are needed for the expected value.
        if (host->IsActive())
            EXPECT_FLOAT_EQ(after.m_X, before.m_X + 0.011111111f * before.m_Speed * MMCos(after.m_Heading));
        else
            EXPECT_EQ(after.m_X, before.m_X);
    }

    // The editor steps and draws a prototype, never attached and so never active.
    CSeaWeedAI weed;
    // This one is a plain local and no sprite owns it. Activity is drawn when a behaviour is
    // attached, so it remains inactive however often it is drawn.
    weed.ResetToDefault();
    weed.m_SeaWeed.SetSequenceStartingAngleRadians(1.0f);
    weed.m_SeaWeed.SetSequenceIndex(m_Dot);
    weed.m_SeaWeed.Initialize(0.2f, 3, CPoint(50, 500), 10.0f);
    EXPECT_FALSE(weed.IsActive());
    CRecordingFrame target;
    weed.Draw(nullptr, &target);
    EXPECT_TRUE(target.m_Calls.empty() && target.m_FloatLines.empty()) << "inactive: nothing";
    weed.EditorDraw(nullptr, &target);
    weed.EditorDraw(nullptr, &target);
    // Each editor draw adds 1/90 s, which is less than one step of the system. After two of them
    // 0.0222 s have built up, one step of 1/60 s is taken and 0.0056 s remain for the next time.
    EXPECT_FLOAT_EQ(weed.m_SeaWeed.GetSystem()->m_Accumulator, 0.022222222f - 0.016666668f) << "one 1/60 step";
    EXPECT_EQ(target.m_FloatLines.size(), 4u) << "the editor's angle lines, twice";
    size_t blits = 0;
    // The calls are counted by their kind, so anything else the frame recorded does not disturb
    // the number.
    for (const CDrawCall& call : target.m_Calls)
        blits += call.m_What == "Blit";
    EXPECT_EQ(blits, 2u * 2u) << "two frames each time";
}

TEST_F(BackgroundCreatures, AtMostFourSmokeHostsAreActiveAtATime)
{
    // The count is static and shared by all hosts, so a host left over from an earlier test would
    // take one of the four places and break the numbers below.
    ASSERT_EQ(CSmokeGeneratorAI::s_NumActive, 0u);
    const unsigned int puff = AddSequence("Puff", {CColor(9, 9, 9, 255), CColor(8, 8, 8, 255)});
    // Makes a host with one stream that is not attached yet. Attaching hands it to a sprite; the
    // prototype further down is not attached and has to be deleted by the test.
    const auto smoke = [&](float probability) {
        auto* host = new CSmokeGeneratorAI;
        host->ResetToDefault();
        host->m_IsActiveProbability = probability;
        auto* stream = new CSmokeGenerator;
        stream->ResetToDefault();
        stream->SetSequenceIndex(puff);
        using C = CSmokeGeneratorCollection;
        InsertOwned(&host->m_SmokeGenerator, &C::m_NumSmokeGenerators, &C::m_pSmokeGenerators, 0xFFFFFFFFu, stream);
        return host;
    };
    // Six with probability 1: the first four attached are active; every one draws its number.
    std::vector<CSmokeGeneratorAI*> hosts;
    LocalRand.Seed(81);
    for (int i = 0; i < 6; ++i) {
        hosts.push_back(smoke(1.0f));
        Attach(hosts.back());
        EXPECT_EQ(hosts.back()->IsActive(), i < 4) << i;
    }
    // The two hosts that found no room have drawn as well. The later LocalRand draws of other
    // creatures therefore do not depend on how many smoke hosts are active.
    EXPECT_EQ(LocalRand.GetNumDrawn(), 6u);
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 4u);
    // An active host steps its streams at 1/90 s and draws them; an inactive one does neither.
    for (size_t i = 0; i < m_Sprites.size(); ++i) {
        // Sprite i carries hosts[i], since nothing else has been attached in this test.
        m_Sprites[i]->Update();
        CRecordingFrame target;
        m_Sprites[i]->Draw(&target);
        EXPECT_EQ(hosts[i]->m_SmokeGenerator.m_pSmokeGenerators[0]->GetNumPuffs(), i < 4 ? 1u : 0u) << i;
        EXPECT_EQ(target.m_Calls.size(), i < 4 ? 1u : 0u) << i;
    }
    // One active creature deleted: its place is free for the next one attached, not for the
    // inactive ones, which stay as they are.
    m_Sprites[1].reset();
    // Deleting the sprite deleted its behaviour, which gave its place back. The vector keeps an
    // empty entry, so the other indices still match, but hosts[1] now points to a deleted object
    // and must not be used.
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 3u);
    // Attached while a place is free, to show that the room alone is not enough; the place is left
    // for the next host.
    CSmokeGeneratorAI* never = smoke(0.0f);
    Attach(never);
    EXPECT_FALSE(never->IsActive()) << "probability 0, room or not";
    CSmokeGeneratorAI* late = smoke(1.0f);
    Attach(late);
    EXPECT_TRUE(late->IsActive());
    // Activity is decided once, at attachment. A host turned away then does not move up when a
    // place becomes free.
    EXPECT_FALSE(hosts[4]->IsActive());
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 4u);
    // A prototype in the editor steps and draws whether active or not.
    CSmokeGeneratorAI* prototype = smoke(0.0f);
    CRecordingFrame editor;
    prototype->EditorDraw(nullptr, &editor);
    EXPECT_EQ(editor.m_Calls.size(), 1u);
    delete prototype;
    // Cleared here and not left to TearDown, so the count can be checked. Reaching exactly 0 also
    // shows that the inactive hosts and the deleted prototype gave back no place they did not
    // have.
    m_Sprites.clear();
    EXPECT_EQ(CSmokeGeneratorAI::s_NumActive, 0u);
}

TEST_F(BackgroundCreatures, ABackgroundsCreaturesReplayFromOneSeedAndNoneBelowDetailTwo)
{
    auto* definition = new CBackgroundDefinition;
    definition->ResetToDefault();
    const unsigned int kinds = 6;
    definition->m_pSpriteGenerators = static_cast<CBackgroundSpriteGenerator*>(
        CBackgroundSpriteGenerator::SGetClassInfo()->ArrayNew(kinds, __FILE__, __LINE__));
    // The array is put in by hand, so the count and the capacity have to be set to its real length
    // together.
    definition->m_NumSpriteGenerators = definition->m_SpriteGeneratorsCapacity = kinds;
    CBackgroundSpriteGenerator* generators = definition->m_pSpriteGenerators;
    for (unsigned int i = 0; i < kinds; ++i)
        generators[i].ResetToDefault();
    auto* fish = new CFishAI;
    fish->ResetToDefault();
    fish->m_SwimSequence = m_Fish;
    fish->m_DistantFishTintColor = CColor(0, 60, 90, 100);
    auto* plankton = new CPlanktonAI;
    plankton->ResetToDefault();
    plankton->m_Sequence = m_Dot;
    // Up to 3.3 pixels an update, or 1333 over the 400 updates of a run, so plankton can cross the
    // area and wrap. The debris below can go farther still, which brings the NetRand draws of
    // re-entry into the comparison.
    plankton->m_MaxSpeed = 200.0f;
    auto* debris = new CRandomDebrisAI;
    debris->ResetToDefault();
    debris->m_Sequence = m_Dot;
    debris->m_MaxSpeed = 300.0f;
    auto* blink = new CAnimateAtInterval;
    blink->ResetToDefault();
    blink->m_Sequence = m_Blink;
    blink->m_TimeVariation = 1.0f;
    blink->m_TimeBetweenAnimations = 0.5f;
    auto* flock = new CFlockingSimulationAI;
    flock->ResetToDefault();
    flock->m_IsActiveProbability = 0.7f;
    auto* weed = new CSeaWeedAI;
    weed->ResetToDefault();
    weed->m_SeaWeed.Initialize(0.2f, 5, CPoint(300, 560), 12.0f);
    // The order fixes which generator creates which kind, and with it the order in which the kinds
    // make their draws.
    CSpriteAIBackground* types[kinds] = {fish, plankton, debris, blink, flock, weed};
    // Together 20 creatures, the number expected of a run at detail two.
    const unsigned int counts[kinds] = {4, 6, 3, 2, 2, 3};
    for (unsigned int i = 0; i < kinds; ++i) {
        generators[i].m_pType = types[i];
        generators[i].m_Count = counts[i];
        // Layers 0, 1, 2, 3, 0, 1: more than one effect list is filled, and two lists hold two
        // kinds.
        generators[i].m_Layer = i % 4;
    }

    // Every creature's position and the generators' draws after a number of steps.
    struct CRun {
        std::vector<CFPoint> positions;
        uint32_t netDrawn = 0;
        uint32_t localDrawn = 0;
        unsigned int creatures = 0;
    };
    // A run starts from fresh seeds and a new playfield, which goes away with its creatures at the
    // end. The definition is shared by all runs, so creating sprites from it must leave its
    // prototypes as they were.
    const auto run = [&](unsigned int detail) {
        NetRand.Seed(1234);
        LocalRand.Seed(5678);
        // The generator reached through the class is seeded too; left alone, it would carry its
        // state from one run into the next and the positions could differ.
        CRand::GetLocalRand().Seed(91);
        CRun result;
        CPlayfield playfield;
        definition->CreateBackgroundSprites(&playfield, detail);
        for (int step = 0; step < 400; ++step)
            for (CSpriteList& list : playfield.m_EffectSpriteLists)
                list.Update();
        for (CSpriteList& list : playfield.m_EffectSpriteLists) {
            result.creatures += list.GetCount();
            for (unsigned int i = 0; i < list.GetCount(); ++i) {
                CSprite* sprite = list.GetSprite(i);
                result.positions.push_back(sprite->m_Position);
                // A flock's or weed's sprite position says nothing about what moves inside it, so
                // the boids and the particles of the weed are recorded as well.
                if (auto* host = dynamic_cast<CFlockingSimulationAI*>(sprite->GetAI()))
                    for (const CBoid& boid : host->m_Simulation.GetBoids())
                        result.positions.push_back(CFPoint(boid.m_X, boid.m_Y));
                if (auto* host = dynamic_cast<CSeaWeedAI*>(sprite->GetAI()))
                    for (const CMassParticle& p : host->m_SeaWeed.GetSystem()->m_Particles)
                        result.positions.push_back(CFPoint(p.m_X, p.m_Y));
            }
        }
        result.netDrawn = NetRand.GetNumDrawn();
        result.localDrawn = LocalRand.GetNumDrawn();
        return result;
    };
    const CRun first = run(2);
    const CRun again = run(2);
    EXPECT_EQ(first.creatures, 20u);
    // Makes sure that the comparison of the draws is not between two zeros.
    EXPECT_GT(first.netDrawn, 0u);
    EXPECT_EQ(again.netDrawn, first.netDrawn);
    EXPECT_EQ(again.localDrawn, first.localDrawn);
    // An assertion and not an expectation, because the loop below indexes both vectors with the
    // length of the first.
    ASSERT_EQ(again.positions.size(), first.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i)
        EXPECT_EQ(again.positions[i], first.positions[i]) << i;

    for (unsigned int detail : {0u, 1u}) {
        const CRun none = run(detail);
        EXPECT_EQ(none.creatures, 0u) << detail;
        EXPECT_EQ(none.netDrawn, 0u) << "no creature, no gameplay draw";
        EXPECT_EQ(none.localDrawn, 0u);
    }
    // The single deletion in this test: the generators and the six prototypes were handed to the
    // definition and go with it.
    delete definition;
}
