// The debug and cheat codes of the game object: the procedures the typed codes run, the table of
// access words the game registers while it loads, and the profiler's overlay.
#pragma once

#include <cstddef>
#include <vector>

class CFrameInterface;

// One typed code and the procedure it runs.
struct CCheatCodeEntry {
    const char* m_Code;  // "[UP]" and its siblings stand for one special key
    void (*m_Procedure)();
};

// Every code in registration order; the first kCodesBeforeEnabling are registered before the
// cheat manager is enabled, the rest after.
const std::vector<CCheatCodeEntry>& DebugAndCheatCodes();
constexpr size_t kCodesBeforeEnabling = 15;
// Registers the special-key tokens and every code, and enables the manager (once per process;
// later calls only enable it).
void RegisterDebugAndCheatCodes();

// The profiler's lines at the right of the screen, while profiling is on.
void DrawPerformanceData(CFrameInterface* target);

void ReverseControlsCheatProc();
void RightCheatProc();
void LeftCheatProc();
void CrazyScoreCheatProc();
void ShowFpsCheatProc();
void BlitxCheatProc();
void CachedScalingCheatProc();
void MaxRankCheatProc();
void MinRankCheatProc();
void EnableDirtyRectsCheatProc();
void EnableBrickLayerNamesDisplay();
void DebugOnCheatProc();
void DebugOffCheatProc();
void EnableSlowMotionCheatProc();
void DebugFontCheatProc();
void AllCheckpointsForAllPlanetsCheatProc();
void AllCheatProc();
void AllCheckpointsCheatProc();
void LoadAllAssertsCheatProc();
void LastCheckpointsCheatProc();
void ShowSafeZoneCheatProc();
void AllBut2LevelsRingsCheatProc();
void AllRingsCheatProc();
void KillBallCheatProc();
void TogglePrformaceCheatProc();
void SpawnSpaceship();
void FinishLevelCheatProc();
void ResetAchievements();
