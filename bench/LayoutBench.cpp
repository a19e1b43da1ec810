// Screen layouts: ApplyToFrame onto an 800 x 600 32-bit frame of a heads-up layout (20 texts in
// boxes, half of them scaled to fit, 5 sequences, 2 gauges) and of a timeline drawn with motion
// blur (the current state and 18 ghosts), with and without its cache image; milliseconds per
// draw. No peer library draws data-driven layouts, so there is nothing to run beside them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/FrameOverlayTimeline.h"
#include "layout/TextSubstitution.h"
#include "blit/Blit.h"
#include "blit/BlitTypeList.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/File.h"
#include "text/FontList.h"
#include "ShippedData.h"

namespace {

// The repository's data folder for the fonts, and the colour tables translucent drawing needs.
void SetUp()
{
    // Both layout builders run this before anything else, because Text looks its font up while the
    // layout is being built, not when it is drawn.
    UseShippedData();
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
}

// The count and the list are passed as member pointers so that one helper updates both together.
// The item comes back as its base type, so a caller that wants to go on filling it in has to cast
// it back.
CFrameOverlay* Add(CFrameOverlayOptions* layout, CFrameOverlay* item)
{
    return AppendToItemArray(layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays,
                             item);
}

// A sequence of one soft round frame in the sequence list; its index.
unsigned int AddSequence(const char* name, unsigned int size)
{
    CSequence* sequence = new CSequence;
    sequence->ResetToDefault();
    sequence->m_BlitType = CBlitTypeList::Instance()->Find("Transparent Mask");
    CFrame* frame = new CFrame;
    frame->Initialize(size, size, 32);
    const float r = float(size) / 2.0f;
    for (unsigned int y = 0; y < size; ++y)
        for (unsigned int x = 0; x < size; ++x) {
            // The half pixel measures from the pixel's centre, which keeps the disc symmetrical.
            // With size 24, r is 12: pixel (12, 12) gives d = 1 - 0.5 / 144, about 0.997, and
            // alpha 254, while corner (0, 0) gives 1 - 264.5 / 144, about -0.84. Negative values
            // must become 0 before the cast, since converting a negative float to unsigned is
            // undefined.
            const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
            const float d = 1.0f - (dx * dx + dy * dy) / (r * r);
            frame->PSet(int(x), int(y), CColor(250, 200, 80, d > 0.0f ? unsigned(255.0f * d) : 0u));
        }
    sequence->AddFrame(frame, false, false);
    // Done after AddFrame so that the bounds take in the new frame.
    sequence->RecalculateBounds();
    return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
}

// A height of 0 goes with fit being false; the fitted texts pass a real box height.
CFrameOverlayTextOverlay* Text(int x, int y, unsigned int width, unsigned int height, bool fit, const char* font)
{
    auto* item = new CFrameOverlayTextOverlay;
    // Defaults come first, since a later reset would overwrite the fields set below.
    item->ResetToDefault();
    // The three placeholders must match keys in Values() character for character. The string is
    // written through a reference, so the call after it is what passes the change on to the local
    // text.
    item->m_TextString.GetEnglishString() = "Score %d[Score] of %d[Best], ring %d[Rings]";
    item->m_TextString.EnglishChanged_FixLocal();
    item->m_TextFont = FontList.Find(font);
    item->m_TextBoundsLeft = CPoint(x, y);
    item->m_TextBoundsWidth = width;
    item->m_TextBoundsHeight = height;
    item->m_bScaleTextToFitBox = fit;
    return item;
}

// Built on the first call and shared by every later draw, so filling the list is not repeated in
// the timed loop.
CTextSubstitutionList* Values()
{
    static CTextSubstitutionList* s_pList = [] {
        auto* list = new CTextSubstitutionList;
        list->AddSubstitution("%d[Score]", 1234567);
        list->AddSubstitution("%d[Best]", 9876543);
        list->AddSubstitution("%d[Rings]", 42);
        list->AddSubstitution("%s[Value]", "37");
        list->AddSubstitution("%s[MaxValue]", "50");
        return list;
    }();
    return s_pList;
}

// 20 texts (every other one scaled into a box too small for it), 5 sequences, 2 gauges.
std::unique_ptr<CFrameOverlayOptions> MakeHudLayout()
{
    SetUp();
    // Static because the benchmark library may call the function several times while it settles
    // the iteration count, and each call would otherwise add the sequences to the global list
    // again.
    static const unsigned int dot = AddSequence("Bench Dot", 24);
    static const unsigned int bar = AddSequence("Bench Bar", 64);
    auto layout = std::make_unique<CFrameOverlayOptions>();
    for (int i = 0; i < 20; ++i) {
        const bool fit = i % 2 == 1;
        // Four columns by five rows: item 7 is fitted and lands at (590, 60), and its 170 pixels
        // end at 760, inside the 800 wide frame.
        Add(layout.get(), Text(20 + (i % 4) * 190, 20 + (i / 4) * 40, 170, fit ? 14 : 0, fit, "UI Text"));
    }
    for (int i = 0; i < 5; ++i) {
        auto* sequence = new CFrameOverlaySequenceOverlay;
        sequence->ResetToDefault();
        sequence->m_Sequence = dot;
        sequence->m_Position = CPoint(60 + i * 140, 300);
        Add(layout.get(), sequence);
    }
    for (int i = 0; i < 2; ++i) {
        auto* gauge = new CThermometerFrameOverlay;
        gauge->ResetToDefault();
        gauge->m_FillSequence = bar;
        gauge->m_BackgroundSequence = dot;
        gauge->m_Position = CPoint(200 + i * 300, 450);
        gauge->m_bVertical = i == 1;
        Add(layout.get(), gauge);
    }
    return layout;
}

// A timeline sliding six texts and two boxes over two seconds, with motion blur.
std::unique_ptr<CFrameOverlayOptions> MakeTimelineLayout(bool cached)
{
    SetUp();
    auto layout = std::make_unique<CFrameOverlayOptions>();
    auto* timeline = static_cast<CFrameOverlayTimeline*>(Add(layout.get(), new CFrameOverlayTimeline));
    timeline->ResetToDefault();
    timeline->m_bUseMotionBlur = true;
    timeline->m_bShouldCacheFrame = cached;
    auto* move = AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOffsetMilestones,
                                   &CFrameOverlayTimeline::m_OffsetMilestoneList, new CFrameOverlayOffsetMilestone);
    move->ResetToDefault();
    // BM_MotionBlurTimeline draws at time 1.0, halfway through these two seconds, so the items are
    // caught in mid-slide.
    move->m_TimeToTransition = 2.0f;
    move->m_TargetOffset = CFPoint(300, 0);
    for (int i = 0; i < 6; ++i)
        AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                          Text(100, 100 + i * 40, 300, 0, false, "UI Heading"));
    for (int i = 0; i < 2; ++i) {
        auto* box = new CBoxFrameOverlay;
        box->ResetToDefault();
        box->m_Position = CPoint(80 + i * 200, 380);
        box->m_Size = CPoint(160, 80);
        // Alpha 200 makes the boxes translucent, so they take the blending path.
        box->m_FillColor = CColor(40, 60, 120, 200);
        AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                          box);
    }
    return layout;
}

// The frame is made and filled before the loop and not cleared between passes, so the timing
// covers the layout alone and each pass draws over the last one's pixels. The time is the same on
// every pass.
void Draw(benchmark::State& state, const CFrameOverlayOptions& layout, float time)
{
    CFrame screen;
    screen.Initialize(800, 600, 32);
    screen.Fill(CColor(0, 0, 0, 255));
    for (auto _ : state) {
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = &screen;
        params.m_pSubstitutions = Values();
        params.m_Time = time;
        layout.ApplyToFrame(&params);
        benchmark::DoNotOptimize(screen.GetBuffer());
    }
}

void BM_HudLayout(benchmark::State& state)
{
    const std::unique_ptr<CFrameOverlayOptions> layout = MakeHudLayout();
    Draw(state, *layout, 0.0f);
}

void BM_MotionBlurTimeline(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    const std::unique_ptr<CFrameOverlayOptions> layout = MakeTimelineLayout(cached);
    state.SetLabel(cached ? "cached" : "uncached");
    Draw(state, *layout, 1.0f);
}

}  // namespace

BENCHMARK(BM_HudLayout)->Unit(benchmark::kMillisecond);
// The two arguments reach state.range(0) and give two runs, uncached first and then cached.
BENCHMARK(BM_MotionBlurTimeline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
