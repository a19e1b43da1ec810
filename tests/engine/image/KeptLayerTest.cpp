// The kept layer: drawing kept in a dirty-rectangle frame between frames gives, frame after
// frame, the pixels of a full draw of everything, while what lies below moves under it, the
// layer itself changes, and a pointer is drawn above it; and drawing the recorder cannot keep
// hands the layer back to its caller.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

#include "FrameTestSupport.h"
#include "blit/BlitNormal.h"
#include "blit/BlitNormalWrapAny.h"
#include "blit/BlitTrans.h"
#include "image/BlitX.h"
#include "image/DirtyRectFrame.h"
#include "image/KeptLayer.h"
#include "image/OffsetClippedProxyFrame.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 96;

// A 32-bit frame with alpha that varies over its pixels.
std::unique_ptr<CFrame> MakePattern(int w, int h, unsigned int seed)
{
    auto frame = std::make_unique<CFrame>();
    frame->Initialize(unsigned(w), unsigned(h), 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame->PSet(x, y,
                        CColor((x * 37 + seed * 11) & 255, (y * 53 + seed * 7) & 255, (x * y + seed) & 255,
                               ((x + y) * 29 + seed * 3) & 255));
    return frame;
}

// One step of the scene: what lies below the layer, the layer and the pointer above it.
struct CScene {
    std::unique_ptr<CFrame> m_pBackground = MakePattern(kWidth, kHeight, 1);
    std::unique_ptr<CFrame> m_pSprite = MakePattern(12, 10, 2);
    std::unique_ptr<CFrame> m_pGlyph = MakePattern(9, 14, 3);
    std::unique_ptr<CFrame> m_pPointer = MakePattern(7, 7, 4);
    // Draws the layer of the step into the frame; a window's proxy in front of part of it.
    std::function<void(CFrameInterface*, int)> m_Layer;

    void DrawBelow(CFrameInterface* frame, int step) const
    {
        // A sprite moving under the layer's boxes, fast enough to leave cells behind.
        frame->Blit(m_pSprite.get(), 4 + step * 13, 30 + (step % 3) * 9, &BlitTrans);
    }
    void DrawAbove(CFrameInterface* frame, int step) const
    {
        frame->Blit(m_pPointer.get(), 150 - step * 11, 8 + step * 5, &BlitTrans);
    }
    // Everything drawn whole onto a copy of the background.
    void DrawWhole(CFrame* frame, int step) const
    {
        frame->Initialize(kWidth, kHeight, 32);
        frame->Blit(m_pBackground.get(), 0, 0, &BlitNormal);
        DrawBelow(frame, step);
        m_Layer(frame, step);
        DrawAbove(frame, step);
    }
};

// The layer of a menu: boxes with alpha, text-like pictures, a framed button, a picture that
// changes at some steps, an item whose opacity changes and a scaled picture.
void DrawMenuLayer(const CScene& scene, CFrameInterface* frame, int step)
{
    const CRect panel(20, 20, 110, 70);
    frame->FillBox(&panel, CColor(11, 18, 54, 215));
    for (int i = 0; i < 6; ++i)
        frame->Blit(scene.m_pGlyph.get(), 24 + i * 10, 24, &BlitTrans);
    COffsetClippedProxyFrame window(frame);
    window.SetUpperLeftOffset(-70, -50);
    const CRect clip(0, 0, 30, 16);
    window.SetClippingRect(&clip);
    window.Blit(scene.m_pGlyph.get(), 24, 4, &BlitTrans);  // cut by the window's clip
    window.Box(0, 0, 30, 16, CColor(47, 208, 200, 110));
    if (step >= 3 && step < 6)
        frame->Blit(scene.m_pGlyph.get(), 40 + step * 6, 60, &BlitTrans);
    const float opacity = BlitTrans.GetOpacity();
    BlitTrans.SetOpacity(step == 7 ? 0.4f : 1.0f);
    frame->Blit(scene.m_pGlyph.get(), 120, 40, &BlitTrans);
    BlitTrans.SetOpacity(opacity);
    frame->PSet(5 + step, 80, CColor(255, 255, 255, 255));
    // A translucent picture tiled twice across and twice down, over the moving sprite's path: a
    // blit whose rectangles differ in size is drawn whole wherever it is drawn again.
    CRect from(0, 0, 9, 14), to(58, 40, 76, 68);
    frame->Blit(scene.m_pGlyph.get(), &from, &to, &BlitNormalWrapSlow);
}

struct CKeptCase {
    const char* m_Name;
    // Draws into the target straight, around the recorder, at this step (-1: never).
    int m_AroundAt;
    // Draws a turned picture at this step (-1: never).
    int m_TurnedAt;
};

void PrintTo(const CKeptCase& c, std::ostream* os) { *os << c.m_Name; }

class KeptLayerTest : public ::testing::TestWithParam<CKeptCase> {};

}  // namespace

TEST_P(KeptLayerTest, EachFrameEqualsAFullDrawWhileBelowAndTheLayerChange)
{
    const CKeptCase& c = GetParam();
    CScene scene;
    scene.m_Layer = [&](CFrameInterface* frame, int step) {
        DrawMenuLayer(scene, frame, step);
        if (step == c.m_TurnedAt) {
            CBlitXParams turned(scene.m_pGlyph.get(), 60.0f, 40.0f, 30.0f, 1.0f, 1.0f);
            frame->Render(turned);
        }
    };
    // The frame below the layer, and the target, which takes its pixels back from it.
    CDirtyRectFrame below;
    below.Initialize(kWidth, kHeight, 32);
    below.SetNumBuffers(1);
    below.SetEraseFrame(scene.m_pBackground.get());
    CDirtyRectFrame target;
    target.Initialize(kWidth, kHeight, 32);
    target.SetNumBuffers(1);
    target.SetEraseFrame(&below);
    CKeptLayer layer;
    constexpr uint32_t kChanged = CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers;
    int keptFrames = 0;
    for (int step = 0; step < 10; ++step) {
        target.SetDirtyInBufferSpace(kChanged, below.GetEraseSet());
        below.Erase();
        scene.DrawBelow(&below, step);
        target.SetDirtyInBufferSpace(kChanged, below.GetEraseSet());
        CFrameInterface* recorder = layer.BeginRecording(&target);
        scene.m_Layer(recorder, step);
        if (step == c.m_AroundAt)
            target.Blit(scene.m_pGlyph.get(), 100, 10, &BlitTrans);
        const bool kept = layer.EndRecording();
        EXPECT_EQ(kept, step != c.m_AroundAt && step != c.m_TurnedAt) << step;
        target.Erase();
        if (kept) {
            ++keptFrames;
            layer.Draw();
        } else {
            scene.m_Layer(&target, step);
        }
        scene.DrawAbove(&target, step);

        CFrame whole;
        scene.DrawWhole(&whole, step);
        int differences = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differences += RawAt(target, unsigned(x), unsigned(y)) != RawAt(whole, unsigned(x), unsigned(y));
        ASSERT_EQ(differences, 0) << "step " << step;
        target.DrawDirtyRects(nullptr, &BlitNormal);
    }
    EXPECT_GE(keptFrames, 8);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptLayerTest,
                         ::testing::Values(CKeptCase{"Recorded", -1, -1}, CKeptCase{"DrawnAround", 4, -1},
                                           CKeptCase{"Turned", -1, 5}),
                         [](const ::testing::TestParamInfo<CKeptCase>& info) { return info.param.m_Name; });

// An unchanged layer over an unchanged frame below draws nothing again and marks nothing: the
// target has nothing to erase or copy.
TEST(KeptLayer, AnUnchangedLayerOverAStillPictureLeavesNothingToDo)
{
    CScene scene;
    CDirtyRectFrame below;
    below.Initialize(kWidth, kHeight, 32);
    below.SetNumBuffers(1);
    below.SetEraseFrame(scene.m_pBackground.get());
    CDirtyRectFrame target;
    target.Initialize(kWidth, kHeight, 32);
    target.SetNumBuffers(1);
    target.SetEraseFrame(&below);
    CKeptLayer layer;
    constexpr uint32_t kChanged = CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers;
    for (int frame = 0; frame < 3; ++frame) {
        target.SetDirtyInBufferSpace(kChanged, below.GetEraseSet());
        below.Erase();
        target.SetDirtyInBufferSpace(kChanged, below.GetEraseSet());
        scene.m_Layer = [&](CFrameInterface* f, int) { DrawMenuLayer(scene, f, 0); };
        CFrameInterface* recorder = layer.BeginRecording(&target);
        scene.m_Layer(recorder, 0);
        ASSERT_TRUE(layer.EndRecording());
        bool anything = false;
        target.GetEraseSet().ForEachRect([&](const CRect&) { anything = true; });
        EXPECT_EQ(anything, frame == 0) << frame << ": the framed button's outline too, drawn with lines, stays";
        target.Erase();
        layer.Draw();
        target.DrawDirtyRects(nullptr, &BlitNormal);
    }
}
