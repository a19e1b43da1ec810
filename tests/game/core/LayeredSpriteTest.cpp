// Layered sprites: the rotation and scale thresholds in drawing and collision, the quantised
// transformed-frame cache, layer flags, frame positions and the kept rotated polygon.
#include <gtest/gtest.h>

#include "CallLogFrame.h"
#include "SpriteTestSupport.h"
#include "image/TransformedFrameCache.h"

namespace {

// Exercises one sprite on a 16 x 8 sequence, changing its rotation, scale, flags or velocity
// directly and then looking at three results: the logged draw calls, the frame it hands out and
// its collision polygon. Global cached scaling decides where a transformation shows up. With it
// off, the draw call itself carries the scale; with it on, the sprite hands out a ready
// transformed frame from a cache kept for each plain frame. Rotations are in radians, so the tests
// multiply degrees by this constant. The polygon is kept between requests, so tests that change
// the transformation again must invalidate it.
constexpr float kDegree = 0.017453292f;

// Cached scaling switched for one test and put back.
class CCachedScalingScope {
public:
    // The old value is read in the initialiser list, before the body overwrites the global.
    explicit CCachedScalingScope(bool on) : m_Old(g_CachedScaling) { g_CachedScaling = on; }
    // Runs on an early return from a failed assertion too, so the setting cannot leak into the
    // next test.
    ~CCachedScalingScope() { g_CachedScaling = m_Old; }

private:
    bool m_Old;
};

// A layered sprite with one layer of the sequence at (100, 100) and a box polygon of half-sizes
// (10, 5) from its behaviour.
class LayeredSprite : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Sequence = MakeSequence(2, 16, 8);
        m_Sprite.AddLayer(m_Sequence.get());
        m_Sprite.SetPosition(100.0f, 100.0f);
        auto* ai = new CTestAI;
        // The behaviour hands out the fixture's own box, so a test can tell an untransformed
        // polygon by its address.
        ai->m_pPolygon = &m_Box;
        m_Sprite.AttachAI(ai);
    }
    // The calls one draw makes: "Blit" or "Render".
    std::vector<CDrawCall> DrawCalls()
    {
        CCallLogFrame target(256, 256);
        m_Sprite.Draw(static_cast<CFrameInterface*>(&target));
        std::vector<CDrawCall> calls;
        // Other logged calls are dropped, so the size of the result is the number of layers drawn.
        for (const CDrawCall& call : target.m_Calls)
            if (call.m_What == "Blit" || call.m_What == "Render")
                calls.push_back(call);
        return calls;
    }
    float PolygonWidth()
    {
        const CPolygon2D* polygon = m_Sprite.GetCollisionPolygon();
        float low = 1e9f, high = -1e9f;
        for (const CFPoint& p : polygon->GetPoints()) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        // The box reaches 10 to each side, so it measures 20 when neither turned nor scaled.
        return high - low;
    }

    // Sequence and box are declared before the sprite, which points to both, and are therefore
    // destroyed after it.
    std::unique_ptr<CSequence> m_Sequence;
    CPolygon2D m_Box = MakeBox(10.0f, 5.0f);
    CLayeredSprite m_Sprite;
};

}  // namespace

TEST_F(LayeredSprite, RotationsBelowTwoDegreesAndScalesWithin1PercentAreIgnored)
{
    CCachedScalingScope uncached(false);
    // Expected results: 358 degrees counts as 2 the other way and is drawn turned, while 359
    // counts as 1 and is not. A scale of 0.995 is ignored but 0.99 is applied, and 5 is held to 3.
    struct CCase {
        float m_Degrees, m_ScaleX, m_ScaleY;
        bool m_Transformed;
        float m_DrawnScale;
    } cases[] = {
        {0.0f, 1.0f, 1.0f, false, 1.0f},   {1.0f, 1.0f, 1.0f, false, 1.0f},   {2.0f, 1.0f, 1.0f, true, 1.0f},
        {358.0f, 1.0f, 1.0f, true, 1.0f},  {359.0f, 1.0f, 1.0f, false, 1.0f}, {0.0f, 1.005f, 1.0f, false, 1.0f},
        {0.0f, 1.0f, 0.995f, false, 1.0f}, {0.0f, 5.0f, 5.0f, true, 3.0f},    {0.0f, 0.99f, 1.0f, true, 0.99f},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Degrees << " degrees, scale " << c.m_ScaleX << " x " << c.m_ScaleY);
        m_Sprite.m_Rotation = c.m_Degrees * kDegree;
        m_Sprite.m_ScaleX = c.m_ScaleX;
        m_Sprite.m_ScaleY = c.m_ScaleY;
        // The fields are written directly, so the polygon kept from the previous case has to be
        // dropped by hand.
        m_Sprite.InvalidateTranslatedPolygon();
        const std::vector<CDrawCall> calls = DrawCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].m_What, c.m_Transformed ? "Render" : "Blit");
        if (c.m_Transformed) {
            EXPECT_FLOAT_EQ(calls[0].m_ScaleX, c.m_DrawnScale);
        }
        // The polygon follows the same thresholds.
        EXPECT_EQ(m_Sprite.GetCollisionPolygon() == &m_Box, !c.m_Transformed);
        // Turning changes the width too, so only unrotated cases are measured: scale 5, held to 3,
        // gives 60.
        if (c.m_Degrees == 0.0f) {
            EXPECT_NEAR(PolygonWidth(), 20.0f * c.m_DrawnScale, 1e-4f);
        }
    }
}

TEST_F(LayeredSprite, ANegativeXScaleIsMirroredThroughTheCacheAndSqueezesThePolygon)
{
    CCachedScalingScope cached(true);
    m_Sprite.m_ScaleX = -1.0f;
    CFrameInterface* plain = m_Sequence->GetpFrame(0);
    CFrameInterface* drawn = m_Sprite.GetCurFrame();
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn, plain);
    CTransformedFrameCache* cache = CTransformedFrameCache::GetExistingCache(plain);
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->GetNumEntries(), 1u);
    // The sign goes into the key as a mirror flag, and the scale stays positive at 1.
    EXPECT_EQ(cache->GetEntry(0)->m_Key.m_Flags & CRenderableObject::kMirrorX, CRenderableObject::kMirrorX);
    EXPECT_EQ(cache->GetEntry(0)->m_Key.m_ScaleX, 1.0f);
    // The polygon is not mirrored. Its x scale comes out as 0.01, which leaves a width of 0.2.
    EXPECT_NEAR(PolygonWidth(), 20.0f * 0.01f, 1e-5f);
}

TEST_F(LayeredSprite, TheCacheRoundsRotationsTo5Point625DegreesAndScalesToTenths)
{
    CCachedScalingScope cached(true);
    // A rotation step is 360 / 64 = 5.625 degrees. 10 degrees is 1.78 steps and rounds to 2, or
    // 11.25; 2 degrees is 0.36 of a step and rounds to none. Scale 1.26 becomes 1.3, and 1.04
    // becomes 1.
    struct CCase {
        float m_Degrees, m_Scale;
        bool m_Cached;
        float m_KeyDegrees, m_KeyScale;
    } cases[] = {
        {10.0f, 1.0f, true, 11.25f, 1.0f}, {2.0f, 1.0f, false, 0.0f, 1.0f}, {0.0f, 1.04f, false, 0.0f, 1.0f},
        {0.0f, 1.26f, true, 0.0f, 1.3f},   {0.0f, 5.0f, true, 0.0f, 3.0f},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_Degrees << " degrees, scale " << c.m_Scale);
        m_Sprite.m_Rotation = c.m_Degrees * kDegree;
        m_Sprite.m_ScaleX = m_Sprite.m_ScaleY = c.m_Scale;
        CFrameInterface* plain = m_Sequence->GetpFrame(1);
        // The cache belongs to a single plain frame, so the layer must show the frame that plain
        // points to.
        m_Sprite.GetLayer(0)->SetCurFrameInt(1);
        CFrameInterface* drawn = m_Sprite.GetCurFrame();
        // When rounding leaves no transformation, the plain frame itself is handed out. That
        // includes 2 degrees, which is drawn turned when caching is off.
        if (!c.m_Cached) {
            EXPECT_EQ(drawn, plain);
            continue;
        }
        ASSERT_NE(drawn, plain);
        CTransformedFrameCache* cache = CTransformedFrameCache::GetExistingCache(plain);
        ASSERT_NE(cache, nullptr);
        // All cases share frame 1 and its cache, so entries of earlier cases are still there; the
        // last one is this case's.
        const CTransformedFrame* entry = cache->GetEntry(cache->GetNumEntries() - 1);
        EXPECT_FLOAT_EQ(entry->m_Key.m_Rotation, c.m_KeyDegrees);
        EXPECT_NEAR(entry->m_Key.m_ScaleX, c.m_KeyScale, 1e-5f);
        // The same rounded transformation is fetched, never made again.
        const unsigned int entries = cache->GetNumEntries();
        // Half a degree more stays in the same step: 10.5 degrees is 1.87 steps and still rounds
        // to 2.
        m_Sprite.m_Rotation += 0.5f * kDegree;
        EXPECT_EQ(m_Sprite.GetCurFrame(), drawn);
        EXPECT_EQ(cache->GetNumEntries(), entries);
    }
}

TEST_F(LayeredSprite, LayerFlagsDecideDrawingBoundsAndCollisionSeparately)
{
    CCachedScalingScope uncached(false);
    auto wide = MakeSequence(1, 40, 4);
    const unsigned int second = m_Sprite.AddLayer(wide.get());
    CRect bounds;
    m_Sprite.GetBoundingRect(&bounds);
    // The union of both layers: x from the 40 wide one, y from the 8 high one.
    EXPECT_EQ(bounds, CRect(-20, -4, 20, 4));

    // Without flag 1: not drawn and not in the bounds.
    m_Sprite.GetLayer(second)->m_Flags = CSpriteLayer::kLayerCollides;
    m_Sprite.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(-8, -4, 8, 4));
    EXPECT_EQ(DrawCalls().size(), 1u);

    // Without flag 2: drawn, never colliding.
    m_Sprite.GetLayer(second)->m_Flags = CSpriteLayer::kLayerVisible;
    EXPECT_EQ(DrawCalls().size(), 2u);
    EXPECT_TRUE(m_Sprite.Collide(100 - 8, 100));
    // x 85 lies outside the first layer, which starts at 92, but inside the wide one, which starts
    // at 80. Only the second layer could be hit here.
    EXPECT_FALSE(m_Sprite.Collide(100 - 15, 100));
    m_Sprite.GetLayer(second)->m_Flags = CSpriteLayer::kLayerVisible | CSpriteLayer::kLayerCollides;
    EXPECT_TRUE(m_Sprite.Collide(100 - 15, 100));
}

TEST_F(LayeredSprite, FramePositionsAdvanceEndAndLoop)
{
    auto four = MakeSequence(4, 4, 4);
    CSpriteLayer* layer = m_Sprite.GetLayer(m_Sprite.AddLayer(four.get()));
    // Half of 4 frames is frame 2, and false means the end is not reached.
    EXPECT_FALSE(layer->AdvanceFrame(0.5f));
    EXPECT_EQ(layer->GetFrameIndex(), 2u);
    // The position stops at 1, where the index is held at the last frame, 3, instead of running on
    // to 4.
    EXPECT_TRUE(layer->AdvanceFrame(0.5f));
    EXPECT_EQ(layer->GetFrameIndex(), 3u);
    EXPECT_EQ(layer->GetFramePosition(), 1.0f);

    layer->SetCurFrame(0.0f);
    // 1.25 wraps to 0.25, which is frame 1 of 4.
    layer->AdvanceFrameLooped(1.25f);
    EXPECT_FLOAT_EQ(layer->GetFramePosition(), 0.25f);
    EXPECT_EQ(layer->GetFrameIndex(), 1u);
    // Wraps backwards as well: 0.25 - 0.5 is -0.25, which becomes 0.75.
    layer->AdvanceFrameLooped(-0.5f);
    EXPECT_FLOAT_EQ(layer->GetFramePosition(), 0.75f);
    EXPECT_EQ(layer->GetFrameIndex(), 3u);

    // 15 frames per second over 4 frames: a step is 15 / (4 x 60) of the animation.
    EXPECT_FLOAT_EQ(layer->GetDefaultFrameAdvance(), 0.0625f);
    layer->SetCurFrameInt(2);
    // A frame chosen by index has no position in the animation, which -1 marks.
    EXPECT_EQ(layer->GetFramePosition(), -1.0f);
    // A new sequence starts from the beginning. The old index 2 would lie beyond this one's two
    // frames.
    layer->SetSequence(m_Sequence.get());
    EXPECT_EQ(layer->GetFramePosition(), 0.0f);
    EXPECT_EQ(layer->GetFrameIndex(), 0u);
}

TEST_F(LayeredSprite, TheRotatedPolygonIsKeptUntilItIsInvalidated)
{
    m_Sprite.m_Rotation = 90.0f * kDegree;
    const CPolygon2D* turned = m_Sprite.GetCollisionPolygon();
    ASSERT_NE(turned, &m_Box);
    float height = 0.0f;
    for (const CFPoint& p : turned->GetPoints())
        height = std::max(height, std::abs(p.y));
    // A quarter turn brings the half-size of 10 from x to y.
    EXPECT_NEAR(height, 10.0f, 1e-3f);

    m_Sprite.m_Rotation = 0.5f;  // changed without invalidating: the old polygon stays
    EXPECT_EQ(m_Sprite.GetCollisionPolygon(), turned);
    // The points are checked as well as the address, since the same object could have been
    // refilled.
    EXPECT_NEAR(std::abs(turned->GetPoints()[0].y), 10.0f, 1e-3f);
    m_Sprite.InvalidateTranslatedPolygon();
    const CPolygon2D* again = m_Sprite.GetCollisionPolygon();
    float top = 0.0f;
    for (const CFPoint& p : again->GetPoints())
        top = std::max(top, std::abs(p.y));
    // At 0.5 radians the highest corner is 10 sin 0.5 + 5 cos 0.5, about 9.18.
    EXPECT_LT(top, 10.0f);
}

TEST_F(LayeredSprite, TheUpdateKeepsTheLastPositionForTheMovingCollision)
{
    // Placing the sprite in SetUp does not count as a last position; only an update records one.
    EXPECT_EQ(m_Sprite.GetLastPosition(), CFPoint(CSprite::kUnsetPosition, CSprite::kUnsetPosition));
    m_Sprite.m_Velocity = CFPoint(3.0f, 0.0f);
    // A drag of 1 takes nothing from the velocity, so one update moves x from 100 to 103.
    m_Sprite.m_Drag = 1.0f;
    m_Sprite.Update();
    EXPECT_EQ(m_Sprite.GetLastPosition(), CFPoint(100.0f, 100.0f));
    EXPECT_EQ(m_Sprite.m_Position, CFPoint(103.0f, 100.0f));
    CCollideInputs inputs;
    m_Sprite.InitCollide(&inputs);
    // The move is the current position less the last one.
    EXPECT_EQ(inputs.m_Move, CFPoint(3.0f, 0.0f));
    EXPECT_EQ(inputs.m_ExtraPoint, CFPoint(3.0f, 0.0f));
    EXPECT_EQ(inputs.m_ExtraValues[0], 1.0f);
    EXPECT_EQ(inputs.m_ExtraValues[1], 0.1f);
}

TEST_F(LayeredSprite, DrawsWithTheSpritesOpacityAndPutsTheBlitModesOpacityBack)
{
    CCachedScalingScope cached(true);
    m_Sprite.SetOpacity(0.5f);
    // Read after SetOpacity, so the comparison below covers only what drawing does to the blit
    // mode.
    const float before = m_Sprite.m_pBlitType->GetOpacity();
    const std::vector<CDrawCall> calls = DrawCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The opacity is rounded to a 255th: 0.5 x 255 = 127.5 becomes 128.
    EXPECT_NEAR(calls[0].m_BlitOpacity, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(m_Sprite.m_pBlitType->GetOpacity(), before);
    // Not drawn while the drawn x is the not-placed value.
    m_Sprite.m_DrawnPosition.x = INT32_MIN;
    EXPECT_TRUE(DrawCalls().empty());
}
