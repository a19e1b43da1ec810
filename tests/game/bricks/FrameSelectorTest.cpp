// Frame selectors: the five kinds' frames, animation steps, editor clock, copying and CRCs.
#include <gtest/gtest.h>

#include <map>

#include "BrickArtTestSupport.h"
#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "SequenceTestSupport.h"
#include "game/core/FrameSelectors.h"
#include "runtime/LevelEditorState.h"

namespace {

class CFrameSelectorTest : public CBrickWorldTest {
protected:
    // As a member it is built before SetUp runs and destroyed after TearDown, so it spans the
    // change to the default bit depth.
    CFrameSettingsGuard m_FrameSettings;
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // The game draws at 32 bits; the composite and the shape renderers need it.
        CFrame::SetDefaultGraphicBitDepth(32);
        // The numbers give the frame counts. Several lengths are needed because wrap points,
        // turning points and fractions all depend on the length.
        m_Eight = AddTestSequence("Test/Eight", 8);
        m_Five = AddTestSequence("Test/Five", 5);
        m_One = AddTestSequence("Test/One", 1);
        m_Ten = AddTestSequence("Test/Ten", 10);
        m_Four = AddTestSequence("Test/Four", 4);
    }

    // Steps of 1/60 s; answers whether any of them wrapped.
    static bool Step(CFrameSelector& selector, int steps, int* wraps = nullptr)
    {
        bool any = false;
        for (int i = 0; i < steps; ++i) {
            // New parameters for each step, so a wrap reported by one step cannot be counted again
            // in the next.
            CFrameSelector::CUpdateParams params;
            // At the test sequences' 15 frames a second and speed 1, a step moves a position by a
            // quarter of a frame.
            params.m_ElapsedSeconds = 1.0f / 60.0f;
            selector.Update(&params);
            any |= params.m_Wrapped;
            if (wraps)
                *wraps += params.m_Wrapped;
        }
        return any;
    }
    // Tests compare frame pointers, not pictures, so frames of two sequences differ even if they
    // look alike.
    static CFrameInterface* FrameOf(unsigned int sequence, unsigned int index)
    {
        return TestSequence(sequence)->GetpFrame(index);
    }
    // The image is set after the reset so that the defaults cannot overwrite it. The caller owns
    // the result.
    template <class T>
    static T* Make(unsigned int image)
    {
        T* selector = new T;
        selector->ResetToDefault();
        selector->m_Image = image;
        return selector;
    }

    unsigned int m_Eight = 0, m_Five = 0, m_One = 0, m_Ten = 0, m_Four = 0;
};

TEST_F(CFrameSelectorTest, SyncWithBrickFollowsTheFractionOfLayerZero)
{
    std::unique_ptr<CSyncWithBrickFrameSelector> selector(Make<CSyncWithBrickFrameSelector>(m_Ten));
    CLayeredSprite* sprite = Place("Normal/Red", 100.0f, 100.0f);
    CBrickBase* brick = BrickOf(sprite);
    // The layer has four frames and the selector ten, so what carries over is the fraction and not
    // the index: 0.5 of ten is frame 5. A fraction of 1.0 would give index 10, one past the end,
    // and is held at 9.
    sprite->GetLayer(0)->SetSequence(TestSequence(m_Four));
    sprite->GetLayer(0)->SetCurFrame(0.5f);
    CFrameSelector::CGetFrameParams params;
    params.m_pBrick = brick;
    EXPECT_EQ(selector->GetFrame(&params), FrameOf(m_Ten, 5));
    sprite->GetLayer(0)->SetCurFrame(1.0f);
    EXPECT_EQ(selector->GetFrame(&params), FrameOf(m_Ten, 9)) << "the end of the layer is the last frame";
    params.m_pBrick = nullptr;
    EXPECT_EQ(selector->GetFrame(&params), nullptr) << "no brick, nothing";

    // A sprite without layers draws nothing.
    params.m_pBrick = brick;
    std::vector<CSpriteLayer*> layers;
    // Index 0 is taken out until none is left. The pointers are kept and added back in the same
    // order, so the sprite has its layers again before the fixture tears down.
    while (sprite->GetNumLayers()) {
        layers.push_back(sprite->GetLayer(0));
        sprite->m_Layers.RemoveByIndex(0);
    }
    EXPECT_EQ(selector->GetFrame(&params), nullptr);
    for (CSpriteLayer* layer : layers)
        sprite->m_Layers.Add(layer);
}

TEST_F(CFrameSelectorTest, SyncWithBrickOnAFrozenSequenceRunsFromTheClockOutOfStep)
{
    CFakeTicks ticks(100000);
    std::unique_ptr<CSyncWithBrickFrameSelector> a(Make<CSyncWithBrickFrameSelector>(m_Ten));
    std::unique_ptr<CSyncWithBrickFrameSelector> b(Make<CSyncWithBrickFrameSelector>(m_Ten));
    // Each selector has a phase of its own, which keeps two of them from showing the same frame at
    // the same moment when they run from the clock.
    EXPECT_NE(a->GetPhase(), b->GetPhase());
    EXPECT_LE(a->GetPhase(), 32767u);
    CLayeredSprite* sprite = Place("Normal/Red", 100.0f, 100.0f);
    const unsigned int frozen = AddTestSequence("Test/Frozen", 4);
    // A use-every of 99 on the layer's sequence is what switches the selector to the clock; 98,
    // tried at the end, does not.
    TestSequence(frozen)->m_UseEvery = 99;
    sprite->GetLayer(0)->SetSequence(TestSequence(frozen));
    sprite->GetLayer(0)->SetCurFrame(0.5f);
    CFrameSelector::CGetFrameParams params;
    params.m_pBrick = BrickOf(sprite);
    std::set<CFrameInterface*> seen;
    // At 15 frames a second a frame lasts about 66.7 ms, so steps of 67 ms move on roughly one
    // frame at a time. The 30 samples go round the ten frames nearly three times, while following
    // the layer would give frame 5 throughout.
    for (uint32_t t = 0; t < 2000; t += 67) {
        CFakeTicks::Set(100000 + t);
        CFrameInterface* frame = a->GetFrame(&params);
        EXPECT_EQ(frame, FrameOf(m_Ten, CSequence::GetAmbientAnimationFrameIndexX(15.0f, 10, a->GetPhase())));
        seen.insert(frame);
    }
    EXPECT_GE(seen.size(), 9u) << "the clock moves the frame, not the layer";
    // With the layer's own use-every at 98 the fraction rules again.
    TestSequence(frozen)->m_UseEvery = 98;
    EXPECT_EQ(a->GetFrame(&params), FrameOf(m_Ten, 5));
}

TEST_F(CFrameSelectorTest, LoopWrapsForwardAndBackward)
{
    std::unique_ptr<CLoopFrameSelector> loop(Make<CLoopFrameSelector>(m_Eight));
    // 30 steps of a quarter make 7.5, which shows frame 7 as the fraction is dropped. Step 31
    // gives 7.75, and step 32 reaches 8 and wraps to 0.
    EXPECT_FALSE(Step(*loop, 30));
    EXPECT_FLOAT_EQ(loop->m_Position, 7.5f);
    EXPECT_EQ(loop->GetFrame(nullptr), FrameOf(m_Eight, 7));
    EXPECT_FALSE(Step(*loop, 1));
    EXPECT_TRUE(Step(*loop, 1));
    EXPECT_FLOAT_EQ(loop->m_Position, 0.0f);
    EXPECT_EQ(loop->GetFrame(nullptr), FrameOf(m_Eight, 0));

    std::unique_ptr<CLoopFrameSelector> back(Make<CLoopFrameSelector>(m_Eight));
    // One step back from 0 gives -0.25, and adding the eight frames once gives 7.75.
    back->m_Speed = -1.0f;
    EXPECT_TRUE(Step(*back, 1));
    EXPECT_FLOAT_EQ(back->m_Position, 7.75f);
    EXPECT_EQ(back->GetFrame(nullptr), FrameOf(m_Eight, 7));

    // More than a whole cycle in one step is corrected once: nothing is drawn for that step.
    std::unique_ptr<CLoopFrameSelector> fast(Make<CLoopFrameSelector>(m_Eight));
    // One step now moves 200 quarters, or 50 frames. Taking off 8 once leaves 42, which is outside
    // the sequence, so GetFrame answers null.
    fast->m_Speed = 200.0f;
    Step(*fast, 1);
    EXPECT_FLOAT_EQ(fast->m_Position, 42.0f);
    EXPECT_EQ(fast->GetFrame(nullptr), nullptr);
}

TEST_F(CFrameSelectorTest, LoopInTheEditorShowsTheClockFrame)
{
    CFakeTicks ticks(5134);
    std::unique_ptr<CLoopFrameSelector> loop(Make<CLoopFrameSelector>(m_Eight));
    // Speed and position are set to values that must not matter: in the editor the frame comes
    // from the clock at speed 1. The fake tick count is one whose frame is not 3, or the two
    // answers could not be told apart.
    loop->m_Speed = 7.0f;
    loop->m_Position = 3.0f;
    const CLevelEditorActiveHook previous = SetLevelEditorActiveHook([] { return true; });
    EXPECT_EQ(loop->GetFrame(nullptr), TestSequence(m_Eight)->GetpFrameAmbientAnimation(1.0f));
    EXPECT_NE(loop->GetFrame(nullptr), FrameOf(m_Eight, 3));
    // The hook is global, so the earlier one goes back before the test ends. The checks above are
    // EXPECTs, which do not return early and skip this.
    SetLevelEditorActiveHook(previous);
    EXPECT_EQ(loop->GetFrame(nullptr), FrameOf(m_Eight, 3));
}

TEST_F(CFrameSelectorTest, PingPongTurnsAtBothEnds)
{
    std::unique_ptr<CPingPongFrameSelector> pingPong(Make<CPingPongFrameSelector>(m_Five));
    // 15 steps reach 3.75. The sixteenth reaches 4.0, past the upper limit of 5 - 1.001 = 3.999,
    // so the position is set to that limit and the speed turns negative.
    EXPECT_FALSE(Step(*pingPong, 15));
    EXPECT_TRUE(Step(*pingPong, 1));
    EXPECT_FLOAT_EQ(pingPong->m_Position, 5.0f - 1.001f);
    EXPECT_FLOAT_EQ(pingPong->m_Speed, -1.0f) << "the stored speed changes sign";
    int wraps = 0;
    // 16 steps back take 4.0 from 3.999, which ends just below 0: held at 0, one more turn, and
    // the speed is positive again.
    Step(*pingPong, 16, &wraps);
    EXPECT_EQ(wraps, 1);
    EXPECT_FLOAT_EQ(pingPong->m_Position, 0.0f);
    EXPECT_FLOAT_EQ(pingPong->m_Speed, 1.0f);

    // With one frame the upper limit is 1 - 1.001, below the lower limit of 0. An update therefore
    // meets both ends, and the two sign changes leave the speed as it was.
    std::unique_ptr<CPingPongFrameSelector> one(Make<CPingPongFrameSelector>(m_One));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Step(*one, 1)) << "turns twice in every update";
        EXPECT_FLOAT_EQ(one->m_Speed, 1.0f);
        EXPECT_EQ(one->GetFrame(nullptr), FrameOf(m_One, 0));
        one->m_Ease = 0.0f;
        EXPECT_EQ(one->GetFrame(nullptr), FrameOf(m_One, 0));
        one->m_Ease = 30.0f;
    }
}

TEST_F(CFrameSelectorTest, PingPongEaseRoundsOrLingersOnTheEnds)
{
    std::unique_ptr<CPingPongFrameSelector> pingPong(Make<CPingPongFrameSelector>(m_Five));
    pingPong->m_Ease = 0.0f;
    // Without ease the position is rounded to the nearest frame, so the upper limit of 3.999 still
    // shows frame 4.
    const struct {
        float position;
        unsigned int frame;
    } rounded[] = {{0.0f, 0}, {1.49f, 1}, {1.5f, 2}, {3.999f, 4}};
    for (const auto& c : rounded) {
        pingPong->m_Position = c.position;
        EXPECT_EQ(pingPong->GetFrame(nullptr), FrameOf(m_Five, c.frame)) << c.position;
    }
    // Over an even sweep, the eased selector shows the end frames longer than the middle one.
    pingPong->m_Ease = 30.0f;
    std::map<CFrameInterface*, int> shown;
    // Plain rounding over these 401 positions would give the middle frame 100 of them and each end
    // frame about 50. Asking the ends for 20 more than half the middle's count, and the middle for
    // fewer than 100, can only hold if the ease shifts time to the ends.
    for (int i = 0; i <= 400; ++i) {
        pingPong->m_Position = float(i) * 0.01f;
        ++shown[pingPong->GetFrame(nullptr)];
    }
    EXPECT_GT(shown[FrameOf(m_Five, 0)], shown[FrameOf(m_Five, 2)] / 2 + 20);
    EXPECT_GT(shown[FrameOf(m_Five, 4)], shown[FrameOf(m_Five, 2)] / 2 + 20);
    EXPECT_LT(shown[FrameOf(m_Five, 2)], 100);
}

TEST_F(CFrameSelectorTest, EaseIsWrittenOnlyAwayFromItsDefault)
{
    std::unique_ptr<CPingPongFrameSelector> pingPong(Make<CPingPongFrameSelector>(m_Five));
    EXPECT_EQ(WriteTextToMemory(*pingPong).find("Ease InOut"), std::string::npos);
    pingPong->m_Ease = 0.0f;
    EXPECT_NE(WriteTextToMemory(*pingPong).find("Ease InOut=0"), std::string::npos);
    // A value just beside the default is written too, so the text is left out for the default
    // itself and not for a range around it.
    pingPong->m_Ease = 31.0f;
    EXPECT_NE(WriteTextToMemory(*pingPong).find("Ease InOut=31"), std::string::npos);
}

TEST_F(CFrameSelectorTest, StillAndFrameSelectors)
{
    std::unique_ptr<CStillFrameSelector> still(new CStillFrameSelector);
    still->ResetToDefault();
    still->m_Image = m_Five;
    still->m_Frame = 2;
    EXPECT_EQ(still->GetFrame(nullptr), FrameOf(m_Five, 2));
    still->m_Frame = 70;
    EXPECT_EQ(still->GetFrame(nullptr), FrameOf(m_Five, 4)) << "past the end: the last frame";
    EXPECT_STREQ(still->GetImageName().GetCharPtr(), "Test/Five");

    std::unique_ptr<CFrameFrameSelector> frame(new CFrameFrameSelector);
    frame->ResetToDefault();
    frame->SetImageByName(CJString("Large Folder"));
    EXPECT_STREQ(frame->GetImageName().GetCharPtr(), "Large Folder");
    EXPECT_EQ(frame->GetFrame(nullptr), DefaultFrameList.GetObject(DefaultFrameList.Find("Large Folder")));
    // An unknown name is no error: the selector falls back to index 0, so it still refers to an
    // item of the list.
    frame->SetImageByName(CJString("No Such Frame"));
    EXPECT_EQ(frame->m_Frame, 0u) << "a name no list holds is the first item";
}

TEST_F(CFrameSelectorTest, ChangingKindKeepsTheSequenceOnlyBetweenSequenceKinds)
{
    std::unique_ptr<CStillFrameSelector> still(new CStillFrameSelector);
    still->ResetToDefault();
    still->m_Image = m_Five;
    // Starts at image 0, so the value checked next can only have come from the copy.
    std::unique_ptr<CLoopFrameSelector> loop(Make<CLoopFrameSelector>(0));
    loop->Copy(still.get());
    EXPECT_EQ(loop->m_Image, m_Five);
    loop->m_Image = m_Ten;
    still->Copy(loop.get());
    EXPECT_EQ(still->m_Image, m_Ten);
    std::unique_ptr<CFrameFrameSelector> frame(new CFrameFrameSelector);
    frame->ResetToDefault();
    // This selector's number refers to a frame list, not to the sequences, so taking over the
    // number in m_Ten would name an unrelated picture; it stays at 0.
    frame->Copy(loop.get());
    EXPECT_EQ(frame->m_Frame, 0u);
}

TEST_F(CFrameSelectorTest, CRCCoversTheIdentityOnly)
{
    std::unique_ptr<CLoopFrameSelector> loop(Make<CLoopFrameSelector>(m_Five));
    // The same starting value of 0 is passed throughout, so a difference can only come from the
    // selector's own fields.
    const unsigned int crc = loop->UpdateCRCForThumbnail(0);
    loop->m_Speed = 3.0f;
    loop->m_Position = 2.0f;
    EXPECT_EQ(loop->UpdateCRCForThumbnail(0), crc);
    loop->m_Image = m_Ten;
    EXPECT_NE(loop->UpdateCRCForThumbnail(0), crc);

    std::unique_ptr<CStillFrameSelector> still(new CStillFrameSelector);
    still->ResetToDefault();
    still->m_Image = m_Five;
    const unsigned int stillCrc = still->UpdateCRCForThumbnail(0);
    // For a still selector the frame number decides the picture, so it counts. The loop's speed
    // and position above change while it plays and do not.
    still->m_Frame = 1;
    EXPECT_NE(still->UpdateCRCForThumbnail(0), stillCrc);
}

TEST_F(CFrameSelectorTest, DrawBlitsTheFrameWithTheTransparentMask)
{
    // Frames of 4 by 3 drawn at (3, 4) cover x 3 to 6 and y 4 to 6. The checks take two opposite
    // corners inside and one pixel just outside on the right and on the left.
    const unsigned int big = AddTestSequence("Test/Big", 2, 15.0f, 4, 3);
    std::unique_ptr<CStillFrameSelector> still(new CStillFrameSelector);
    still->ResetToDefault();
    still->m_Image = big;
    still->m_Frame = 1;
    CFrame target;
    target.Initialize(10, 10, 32);
    target.Fill(CColor(0, 0, 0, 0));
    still->Draw(&target, 3, 4, nullptr);
    EXPECT_EQ(ColorAt(target, 3, 4), 0xFF020000u);
    EXPECT_EQ(ColorAt(target, 6, 6), 0xFF020000u);
    EXPECT_EQ(ColorAt(target, 7, 6), 0u);
    EXPECT_EQ(ColorAt(target, 2, 4), 0u);
}

}  // namespace
