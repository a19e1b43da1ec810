// Sprites: the step (time-out, behaviours, freezing, motion), the behaviour chain, drawing and
// the pixel test.
#include <gtest/gtest.h>

#include "CallLogFrame.h"
#include "FrameTestSupport.h"
#include "SpriteTestSupport.h"
#include "blit/BlitTrans.h"
#include "game/core/SpriteList.h"
#include "image/BlitX.h"
#include "image/FrameFilterRLEColor0.h"

namespace {

// A plain 16-bit frame, its hot spot at its top-left corner, every pixel of the value.
CFrame* Make16BitFrame(unsigned int w, unsigned int h, uint32_t value)
{
    // The caller owns the returned frame; the tests below put it into a unique_ptr at once.
    CFrame* frame = new CFrame;
    frame->Initialize(w, h, 16);
    // The cast makes the pixel count a size_t product instead of an unsigned int one. The vector
    // holds one value per pixel, w x h in all.
    FillRaw(frame, std::vector<uint32_t>(size_t(w) * h, value));
    return frame;
}

}  // namespace

TEST(Sprite, ATimeOutOfNStepsLivesNUpdatesAndTheNextMarksItBeforeItsBehaviours)
{
    CLayeredSprite sprite;
    auto* ai = new CTestAI;
    sprite.AttachAI(ai);
    sprite.SetTimeOut(nullptr, 3);
    for (int i = 0; i < 3; ++i) {
        sprite.Update();
        EXPECT_FALSE(sprite.IsMarkedForDeletion()) << "update " << i + 1;
    }
    EXPECT_EQ(ai->m_Updates, 3);
    // The fourth update finds the three steps used up and marks the sprite before it reaches the
    // behaviour, so the count below stays at 3.
    sprite.Update();
    EXPECT_TRUE(sprite.IsMarkedForDeletion());
    EXPECT_EQ(ai->m_Updates, 3);
    // The global is back to null even after an update that stopped early at the time-out.
    EXPECT_EQ(g_pSpriteBeingUpdated, nullptr);
}

TEST(Sprite, MovesByAccelerationDragAndVelocityAndRoundsTheDrawnPosition)
{
    CSprite sprite;
    sprite.SetPosition(10.0f, 20.0f);
    sprite.m_Velocity = CFPoint(1.0f, -2.0f);
    sprite.m_Acceleration = CFPoint(0.5f, 0.5f);
    sprite.m_Drag = 0.5f;
    sprite.Update();
    // (1.5, -1.5) x 0.5 = (0.75, -0.75)
    EXPECT_FLOAT_EQ(sprite.m_Velocity.x, 0.75f);
    EXPECT_FLOAT_EQ(sprite.m_Velocity.y, -0.75f);
    // The position moves by the velocity just computed, not by the one the step began with: 10 +
    // 0.75 and 20 - 0.75. The old velocity would have given 11 and 18.
    EXPECT_FLOAT_EQ(sprite.m_Position.x, 10.75f);
    EXPECT_FLOAT_EQ(sprite.m_Position.y, 19.25f);
    // The two axes together pin rounding to nearest: 10.75 goes up to 11, which truncation would
    // miss, and 19.25 goes down to 19, which rounding up would miss.
    EXPECT_EQ(sprite.m_DrawnPosition, CPoint(11, 19));
}

TEST(Sprite, AFrozenSpriteKeepsPositionAndVelocityWhileItsBehavioursRun)
{
    CSprite sprite;
    auto* ai = new CTestAI;
    sprite.AttachAI(ai);
    sprite.SetPosition(5.0f, 5.0f);
    sprite.m_Velocity = CFPoint(3.0f, 4.0f);
    // Or-ing the bit in keeps the sprite's other flags as they were. Freezing stops the motion
    // only, so the behaviour still counts both updates.
    sprite.m_Flags |= CSprite::kFrozen;
    sprite.Update();
    sprite.Update();
    EXPECT_EQ(ai->m_Updates, 2);
    EXPECT_EQ(sprite.m_Position, CFPoint(5.0f, 5.0f));
    EXPECT_EQ(sprite.m_Velocity, CFPoint(3.0f, 4.0f));
}

TEST(Sprite, ASpriteDeletedByItsOwnBehaviourIsNotMovedAfterAndItsListLeavesItAlone)
{
    CSpriteList list;
    std::vector<int> log;
    auto* doomed = new CLayeredSprite;
    auto* after = new CLayeredSprite;
    auto* ai = new CTestAI(&log, 1);
    doomed->AttachAI(ai);
    after->AttachAI(new CTestAI(&log, 2));
    // The velocity gives the step some motion to apply, were it to go on with the sprite after the
    // behaviour has deleted it.
    doomed->m_Velocity = CFPoint(5.0f, 0.0f);
    list.AddToEnd(doomed);
    list.AddToEnd(after);
    // The action runs inside the sprite's own update, so the list loses an entry while it is
    // walking over its sprites.
    ai->m_Action = [&list](CSprite* self) { list.RemoveAndDelete(self); };
    list.Update();
    // The 2 shows that removing the current entry does not make the walk skip the one behind it.
    // The second update then adds just another 2.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetSprite(0), after);
    list.Update();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
}

TEST(Sprite, DetachAIOfTypeUnlinksTheMatchInTheMiddleAndKeepsTheOthersLinked)
{
    CSprite sprite;
    std::vector<int> log;
    auto* first = new CTestAI(&log, 1);
    auto* middle = new COtherTestAI(&log, 2);
    auto* last = new CTestAI(&log, 3);
    sprite.AttachAI(first);
    sprite.AttachAI(middle);
    sprite.AttachAI(last);
    EXPECT_EQ(middle->m_pAttachedTo, &sprite);
    // COtherTestAI derives from CTestAI, so the lookup has to pass over the base-class behaviour
    // in front and stop at the derived one.
    EXPECT_EQ(sprite.FindAttachedAIOfType(COtherTestAI::SGetClassInfo()), middle);

    CSpriteAI* detached = sprite.DetachAIOfType(COtherTestAI::SGetClassInfo());
    ASSERT_EQ(detached, middle);
    // A link left in place would let an update of the detached behaviour run on into the sprite's
    // chain, since each behaviour passes the update to its next.
    EXPECT_EQ(middle->GetNext(), nullptr);
    EXPECT_EQ(first->GetNext(), last);
    sprite.Update();
    // Updates travel along the links in order of attachment, so a chain cut at the removed
    // behaviour would have logged 1 alone.
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_EQ(sprite.DetachAIOfType(COtherTestAI::SGetClassInfo()), nullptr);
    delete detached;  // the caller owns what it detached
}

TEST(Sprite, OpaqueWhiteBlitsPlainlyAndATintedSpriteGoesThroughTheTransformedBlit)
{
    // Declared before the sprite, the sequence is destroyed after it; the sprite is handed just
    // the raw pointer.
    auto sequence = MakeSequence(1, 8, 8);
    CCallLogFrame target(64, 64);
    CSprite sprite;
    sprite.SetFrameSequence(sequence.get());
    sprite.SetPosition(20.0f, 20.0f);
    sprite.Draw(&target);
    // An ASSERT rather than an EXPECT, because the element at index 0 is read below and must
    // exist.
    ASSERT_EQ(target.CallsOf("Blit").size(), 1u);
    EXPECT_TRUE(target.CallsOf("Render").empty());
    EXPECT_EQ(target.CallsOf("Blit")[0].m_HotSpot, CPoint(20, 20));

    // The log gathers calls over all draws, so it is emptied to count those of the next draw
    // alone.
    target.m_Calls.clear();
    sprite.m_Color = CColor(255, 128, 255, 255);  // no rotation, no scale: still transformed
    sprite.Draw(&target);
    ASSERT_EQ(target.CallsOf("Render").size(), 1u);
    EXPECT_EQ(target.CallsOf("Render")[0].m_pClass, CBlitXParams::SGetClassInfo());
    EXPECT_EQ(target.CallsOf("Render")[0].m_Rotation, 0.0f);
    EXPECT_EQ(target.CallsOf("Render")[0].m_ScaleX, 1.0f);

    target.m_Calls.clear();
    sprite.m_Color = CColor(255, 255, 255, 255);
    sprite.SetOpacity(0.5f);  // opacity alone is a colour other than opaque white too
    // Opacity is kept as the colour's 8-bit alpha: 0.5 x 255 = 127.5, rounded to 128.
    EXPECT_EQ(sprite.m_Color.GetAlpha(), 128u);
    sprite.Draw(&target);
    EXPECT_EQ(target.CallsOf("Render").size(), 1u);
}

TEST(Sprite, TwoPlain16BitFramesNeverCollideByPixelsButWithOneCompressedFrameTheyDo)
{
    CFrameSettingsGuard settings;
    CFrame::SetDefaultGraphicBitDepth(16);
    std::unique_ptr<CFrame> a(Make16BitFrame(8, 8, 0xFFFF));
    std::unique_ptr<CFrame> b(Make16BitFrame(8, 8, 0xFFFF));
    const CRect rect(0, 0, 8, 8);
    // The frames cover each other completely and every pixel is 0xFFFF, yet the answer is no: the
    // contents of two plain 16-bit frames do not matter here.
    EXPECT_FALSE(CSprite::CollideOnBits(a.get(), &rect, b.get(), &rect));

    CFilterRLEColor0::GlobalEnableRLE(true);
    CFilterRLEColor0 compress(CFilterRLEColor0::ALPHA_TYPE_OPACITY_STREAM);
    // The filter compresses the frame in place, so the same pointer now leads to a frame the pixel
    // test can read for solid pixels.
    ASSERT_TRUE(compress.ProcessFrame(b.get(), nullptr));
    ASSERT_TRUE(b->IsCompressed());
    // The plain frame now counts as solid against the compressed one, and the answer is the same
    // in either order. A null frame hits nothing.
    EXPECT_TRUE(CSprite::CollideOnBits(a.get(), &rect, b.get(), &rect));
    EXPECT_TRUE(CSprite::CollideOnBits(b.get(), &rect, a.get(), &rect));
    EXPECT_FALSE(CSprite::CollideOnBits(nullptr, &rect, a.get(), &rect));

    // An all-transparent compressed frame unpacks to nothing solid.
    std::unique_ptr<CFrame> empty(Make16BitFrame(8, 8, 0));
    ASSERT_TRUE(compress.ProcessFrame(empty.get(), nullptr));
    EXPECT_FALSE(CSprite::CollideOnBits(a.get(), &rect, empty.get(), &rect));
}

TEST(Sprite, Plain32BitFramesCollideWhereBothAlphasAreSet)
{
    // Left half opaque on one frame, right half on the other: they meet in no pixel.
    std::unique_ptr<CFrame> left(MakeFilledFrame(8, 4, CColor(0, 0, 0, 0)));
    std::unique_ptr<CFrame> right(MakeFilledFrame(8, 4, CColor(0, 0, 0, 0)));
    // Right and bottom edges are exclusive: the halves cover columns 0 to 3 and 4 to 7, sharing
    // the number 4 but no column.
    CRect leftHalf(0, 0, 4, 4);
    CRect rightHalf(4, 0, 8, 4);
    left->FillBox(&leftHalf, CColor(10, 20, 30, 255));
    right->FillBox(&rightHalf, CColor(10, 20, 30, 255));
    const CRect all(0, 0, 8, 4);
    EXPECT_FALSE(CSprite::CollideOnBits(left.get(), &all, right.get(), &all));
    // Column 3 is opaque on the left frame, so this is the one pixel set on both. An alpha of 1 is
    // enough; there is no higher threshold.
    right->PSet(3, 2, CColor(10, 20, 30, 1));
    EXPECT_TRUE(CSprite::CollideOnBits(left.get(), &all, right.get(), &all));
}

TEST(Sprite, SpriteAgainstSpriteNeedsBothCollidableAndTheirPixelsToMeet)
{
    auto sequence = MakeSequence(1, 10, 10);
    CLayeredSprite a;
    CLayeredSprite b;
    a.AddLayer(sequence.get());
    b.AddLayer(sequence.get());
    a.SetPosition(50.0f, 50.0f);
    // The 10-pixel frames are centred on their positions: the first covers columns 45 to 54, the
    // second 54 to 63, so they share column 54. At 60 the second begins at 55 and they merely
    // adjoin.
    b.SetPosition(59.0f, 50.0f);
    EXPECT_TRUE(a.Collide(&b));
    b.SetPosition(60.0f, 50.0f);
    EXPECT_FALSE(a.Collide(&b));
    b.SetPosition(55.0f, 50.0f);
    struct CCase {
        unsigned int m_FlagsA, m_FlagsB;
        bool m_Hit;
    } cases[] = {
        {3, 3, true}, {1, 3, false}, {3, 2, false}, {7, 3, false}, {3, 7, false}, {3 | 8 | 32, 3, true},
    };
    for (const CCase& c : cases) {
        // The flags are assigned whole, so nothing carries over from the case before. The
        // positions overlap throughout, which leaves the flags to decide.
        a.m_Flags = c.m_FlagsA;
        b.m_Flags = c.m_FlagsB;
        EXPECT_EQ(a.Collide(&b), c.m_Hit) << c.m_FlagsA << " against " << c.m_FlagsB;
    }
}

TEST(Sprite, PointRectangleAndCircleTests)
{
    auto sequence = MakeSequence(1, 10, 10);
    CLayeredSprite sprite;
    sprite.AddLayer(sequence.get());
    sprite.SetPosition(100.0f, 100.0f);
    // The sprite covers 95 to 104 on both axes, so 95 is its first column and 105 the first one
    // outside. The rectangles below probe the same right edge.
    EXPECT_TRUE(sprite.Collide(95, 95));
    EXPECT_FALSE(sprite.Collide(105, 100));
    CRect touching(104, 100, 120, 110);
    CRect beside(105, 100, 120, 110);
    EXPECT_TRUE(sprite.Collide(&touching));
    EXPECT_FALSE(sprite.Collide(&beside));

    // The other sprite counts as a 32 x 18 box, this one as a circle of radius 8.
    CSprite other;
    // The box reaches 16 to the left of its centre at 124, to 108, exactly 8 from the circle's
    // centre: touching counts as a hit. Half a pixel further misses. Neither size comes from a
    // picture, as the other sprite has none and this one's is 10 x 10.
    other.SetPosition(100.0f + 16.0f + 8.0f, 100.0f);
    EXPECT_TRUE(sprite.CollideCircleWithRect(&other));
    other.SetPosition(100.0f + 16.0f + 8.5f, 100.0f);
    EXPECT_FALSE(sprite.CollideCircleWithRect(&other));
    // Vertically the half-height is 9, so the box's top edge also lies at 108.
    other.SetPosition(100.0f, 100.0f + 9.0f + 8.0f);
    EXPECT_TRUE(sprite.CollideCircleWithRect(&other));
}

TEST(Sprite, EffectAnimationsEndTheirSpriteAndFadeOverTheirLastPart)
{
    // Once: four frames at one frame per step; the last quarter fades.
    auto four = MakeSequence(4, 4, 4);
    CLayeredSprite once;
    once.AddLayer(four.get());
    // The second argument is the share of the animation the fade takes: opacity is what remains
    // divided by 0.5, and stays 1 while more than that remains.
    once.AttachAI(new CSpriteAIPlayAnimationOnce(1.0f, 0.5f));
    once.Update();  // position 0.25
    EXPECT_EQ(once.GetOpacity(), 1.0f);
    once.Update();  // 0.5: half of the animation left, the whole fade still to come
    EXPECT_EQ(once.GetOpacity(), 1.0f);
    once.Update();  // 0.75: a quarter left, half faded
    // (1 - 0.75) / 0.5 = 0.5. The tolerance leaves room for the 8-bit alpha, as 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(once.GetOpacity(), 0.5f, 0.003f);
    EXPECT_FALSE(once.IsMarkedForDeletion());
    once.Update();
    EXPECT_TRUE(once.IsMarkedForDeletion());
    // At its end the animation stays on the last frame instead of wrapping round to frame 0.
    EXPECT_EQ(once.GetLayer(0)->GetFrameIndex(), 3u);

    // For a time: half a second is 30 steps; the 31st marks the sprite.
    CLayeredSprite timed;
    timed.AddLayer(four.get());
    timed.AttachAI(new CSpriteAIPlayAnimationForSpecifiedTime(1.0f, 0.0f, 0.5f));
    // The four frames run out long before 30 steps, so here the time ends the sprite and not the
    // end of the sequence.
    for (int step = 0; step < 30; ++step)
        timed.Update();
    EXPECT_FALSE(timed.IsMarkedForDeletion());
    timed.Update();
    EXPECT_TRUE(timed.IsMarkedForDeletion());
}
