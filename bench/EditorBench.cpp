// The level editor over a level of 300 bricks and 50 decorations, copied from the shipped data:
// the update's automatic undo checkpoint with "Enable Undo" on (the whole-level compare every
// frame, and, on a frame that changed the level, the compare and the snapshot), and a rubber-band
// selection over the whole level. Reported in microseconds. No peer: no library at hand keeps
// levels or edits them.
#include <benchmark/benchmark.h>

#include "LevelEditorOverLevel.h"
#include "ShippedData.h"
#include "ShippedLists.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/core/Playfield.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/LayerList.h"
#include "object/Undo.h"

namespace {

void UseBenchData()
{
    UseShippedDataCopy("orb-editor-bench");
    static const bool s_Built = (BuildShippedLists(), true);
    (void)s_Built;
}

// 300 bricks of the four colours in 20 rows of 15, every third one turned; 50 shapes spread over
// the background and the canvas-art sets.
void Fill(CBrickLayout& level)
{
    level.ResetToDefault();
    const char* styles[] = {"Normal/Red", "Normal/Blue", "Normal/Green", "Normal/Yellow"};
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    for (int i = 0; i < 300; ++i) {
        CBrickBase* brick =
            sheets->CreateNewBrickAIUsingStyleSheet(sheets->Find(styles[i % 4]), CBrickStyleSheetArray::eCopy, nullptr);
        if (!brick)
            continue;
        brick->SetStartPositionInScreenSpace(CFPoint(38.5f + 40.0f * float(i % 15), 40.0f + 24.0f * float(i / 15)));
        if (i % 3 == 0)
            brick->m_Rotation = 0.5235988f;
        level.AddBrick(brick);
    }
    for (int i = 0; i < 50; ++i) {
        auto* shape = new CDecorationShape;
        shape->ResetToDefault();
        shape->SetPositionXY(20.0f + 15.0f * float(i), 30.0f + 9.0f * float(i));
        level.GetDecorationSet(i % 2 ? 2 : 0)->Add(shape);
    }
}

void BM_EditorUndoCompareUnchanged(benchmark::State& state)
{
    UseBenchData();
    CPlayfield playfield;
    CBrickLayout level;
    Fill(level);
    CUndo* undo = level.GetUndo();
    UpdateAutomaticUndoCheckpoint(undo, &level, true);
    for (auto _ : state)
        UpdateAutomaticUndoCheckpoint(undo, &level, true);
    state.counters["bricks"] = double(level.GetNumBricks());
}
BENCHMARK(BM_EditorUndoCompareUnchanged)->Unit(benchmark::kMicrosecond);

void BM_EditorUndoCompareAndSnapshotAfterAMove(benchmark::State& state)
{
    UseBenchData();
    CPlayfield playfield;
    CBrickLayout level;
    Fill(level);
    CUndo* undo = level.GetUndo();
    UpdateAutomaticUndoCheckpoint(undo, &level, true);
    CBrickBase* moved = level.GetBrick(level.GetNumBricks() - 1);
    float step = 1.0f;
    for (auto _ : state) {
        moved->m_StartPosition.x += step;
        step = -step;
        UpdateAutomaticUndoCheckpoint(undo, &level, true);
    }
    state.counters["bricks"] = double(level.GetNumBricks());
}
BENCHMARK(BM_EditorUndoCompareAndSnapshotAfterAMove)->Unit(benchmark::kMicrosecond);

void BM_EditorRubberBandOverTheWholeLevel(benchmark::State& state)
{
    UseBenchData();
    CPlayfield playfield;
    CBrickLayout level;
    Fill(level);
    for (unsigned int layer = 0; layer < kNumEditingLayers; ++layer) {
        CLayerList::s_LayerVisability.Add(true);
        CLayerList::s_LayersEditing.Add(true);
    }
    level.SpawnAllBricksForEditing();
    {
        CLevelEditorOverLevel editor(&level);
        for (auto _ : state) {
            CPoint start(0, 0), end(800, 600);
            editor.BeginMouseDragging(&start);
            editor.EditorMouseDoneDragging(&end, 1);
            benchmark::DoNotOptimize(editor.GetNumberOfSelectedObjects());
        }
        state.counters["selected"] = double(editor.GetNumberOfSelectedObjects());
        editor.SelectBrick(nullptr, eSelectReplace);
    }
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
}
BENCHMARK(BM_EditorRubberBandOverTheWholeLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
