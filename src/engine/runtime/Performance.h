// The profiler: named sections measured per frame with a 90-frame history of inclusive time,
// own time and enter count. Costs one flag test per section while profiling is off.
// Times are differences of the microsecond performance counter (PerformanceCounter.h).
#pragma once

#include "runtime/VirtualArray.h"

// How a section may be entered while already open; nesting is counted for every section.
enum CRecursionFlags {
    PMON_RECURSION_NOT_EXPECTED = 0,
    PMON_RECURSION_ALLOWED = 1,
};

class CPerformanceMonitor {
public:
    static constexpr unsigned int HistoryFrames = 90;

    // countScale 0 means 1000.
    CPerformanceMonitor(const char* name, CRecursionFlags recursion = PMON_RECURSION_ALLOWED,
                        float countScale = 0.0f);
    CPerformanceMonitor(const CPerformanceMonitor&) = delete;
    CPerformanceMonitor& operator=(const CPerformanceMonitor&) = delete;
    ~CPerformanceMonitor();

    void Enter()
    {
        if (s_SomethingIsEnabled) DoEnter();
    }
    void Exit()
    {
        if (s_SomethingIsEnabled) DoExit();
    }

    // Closes this section's frame: the frame's values go into the history rings.
    void Reset();
    // Empties the history and the current frame.
    void Clear();

    // Bracket one pass of the main loop; EndEverything also ends the frame of every section.
    static void BeginEverything();
    static void EndEverything();
    static void ResetAll();
    static void ClearAll();
    // The profiler display's keys; true when the character was used.
    static bool HandleKeyboardControl(unsigned int character);

    static CPerformanceMonitor& Everything();
    static CPerformanceMonitor& Nothing();

    static unsigned int GetOverhead() { return s_Overhead; }

    // Read access for the profiler display.
    const char* GetName() const { return m_pName; }
    CRecursionFlags GetRecursionFlags() const { return m_Recursion; }
    unsigned int GetFramesRecorded() const { return m_FramesRecorded; }
    unsigned int GetOwnTimeSum() const { return m_OwnSum; }
    unsigned int GetInclusiveTimeSum() const { return m_InclusiveSum; }
    unsigned int GetEnterCountSum() const { return m_EnterCountSum; }
    unsigned int GetOwnTimeThisFrame() const { return m_OwnTime; }
    unsigned int GetInclusiveTimeThisFrame() const { return m_InclusiveTime; }
    unsigned int GetEnterCountThisFrame() const { return m_EnterCount; }
    unsigned int GetDepth() const { return m_Depth; }
    float GetCountScale() const { return m_CountScale; }
    bool GetEnableRequested() const { return m_EnableRequested != 0; }
    bool GetEnabled() const { return m_Enabled != 0; }
    void SetEnableRequested(bool enable) { m_EnableRequested = enable ? 1 : 0; }
    // Sort key of the profiler display: heavier sections first.
    float GetWeight() const;

    static bool s_SomethingIsEnabled;
    static int s_CountingCurentlyEnabled;
    static CPerformanceMonitor* s_pPerformanceMonitorCurrentlyIn;
    static unsigned int s_PMonCursor;
    // A pending switch of profiling, applied at the next frame end.
    static bool s_ChangeEnableAfterNextReset;
    static bool s_NewEnableAfterNextReset;

private:
    void DoEnter();
    void DoExit();
    static unsigned int Now();
    static void MoveCursor(bool forward);

    const char* m_pName;
    CRecursionFlags m_Recursion;
    unsigned int m_OutermostEnterTime = 0;
    unsigned int m_InclusiveTime = 0;
    unsigned int m_OwnStretchStart = 0;
    unsigned int m_OwnTime = 0;
    unsigned int m_EnterCount = 0;
    unsigned int m_Depth = 0;
    CPerformanceMonitor* m_pOuter = nullptr;
    unsigned int m_FramesRecorded = 0;
    unsigned int m_RingIndex = 0;
    unsigned int m_OwnRing[HistoryFrames] = {};
    unsigned int m_OwnSum = 0;
    unsigned int m_InclusiveRing[HistoryFrames] = {};
    unsigned int m_InclusiveSum = 0;
    unsigned int m_EnterCountRing[HistoryFrames] = {};
    unsigned int m_EnterCountSum = 0;
    float m_CountScale;
    unsigned char m_EnableRequested = 0;
    unsigned char m_Enabled = 0;

    static unsigned int s_Overhead;
};

// Enters a section for the lifetime of a scope.
class CPerformanceMonitorScope {
public:
    explicit CPerformanceMonitorScope(CPerformanceMonitor& section) : m_Section(section)
    {
        m_Section.Enter();
    }
    ~CPerformanceMonitorScope() { m_Section.Exit(); }
    CPerformanceMonitorScope(const CPerformanceMonitorScope&) = delete;
    CPerformanceMonitorScope& operator=(const CPerformanceMonitorScope&) = delete;

private:
    CPerformanceMonitor& m_Section;
};

// Every section, in construction order: the profiler display's list.
class CPerformanceMonitorList : public CSimpleVirtualArray {
public:
    static CPerformanceMonitorList* Instance();

    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int GetNumItems() override;

    CPerformanceMonitor* GetMonitor(unsigned int i);
    void AddMonitor(CPerformanceMonitor* monitor);
    void RemoveMonitor(CPerformanceMonitor* monitor);
    // Orders the sections by weight, heaviest first.
    void Sort();

private:
    CArrayPOD<CPerformanceMonitor*> m_Monitors;
};
