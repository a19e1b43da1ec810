// The profiler: per-frame accounting of named sections and their 90-frame history.
#include "runtime/Performance.h"

#include <cstring>

#include <algorithm>
#include <iterator>

#include "runtime/PerformanceCounter.h"

// Charges time and entry counts to nested sections while profiling is on, and moves them into
// histories when a frame ends. BeginEverything opens the frame, DoEnter and DoExit pass the
// running clock between a section and the one around it, and EndEverything closes the frame
// through ResetAll. An entry is measured only while the shared gate s_CountingCurentlyEnabled is
// above zero. Requests to switch profiling or single sections wait for ResetAll, so that the
// enters and exits of one frame work under one setting.
bool CPerformanceMonitor::s_SomethingIsEnabled = false;
int CPerformanceMonitor::s_CountingCurentlyEnabled = 1;
CPerformanceMonitor* CPerformanceMonitor::s_pPerformanceMonitorCurrentlyIn = nullptr;
unsigned int CPerformanceMonitor::s_PMonCursor = 0;
bool CPerformanceMonitor::s_ChangeEnableAfterNextReset = false;
bool CPerformanceMonitor::s_NewEnableAfterNextReset = false;
unsigned int CPerformanceMonitor::s_Overhead = 0;

namespace {

// Elapsed counter time less the measuring overhead. The counter wraps, so the difference
// is taken modulo 2^32; a stretch shorter than the overhead counts as nothing rather than
// wrapping to a huge value.
unsigned int ElapsedLessOverhead(unsigned int now, unsigned int start, unsigned int overhead)
{
    // The unsigned subtraction survives a wrap: start 0xFFFFFFF0 and now 0x10 give 32, and an
    // overhead of 2 leaves 30.
    unsigned int elapsed = now - start;
    return elapsed > overhead ? elapsed - overhead : 0;
}

// Counter sums as float: high half x 65536 + low half.
float ToFloat(unsigned int value)
{
    return float(value >> 16) * 65536.0f + float(value & 0xFFFF);
}

}  // namespace

CPerformanceMonitor& CPerformanceMonitor::Everything()
{
    static CPerformanceMonitor s_Everything("Everything");
    return s_Everything;
}

CPerformanceMonitor& CPerformanceMonitor::Nothing()
{
    static CPerformanceMonitor s_Nothing("Nothing");
    return s_Nothing;
}

// Both appear in the section list from start-up on.
[[maybe_unused]] static CPerformanceMonitor& s_EverythingAtStartUp = CPerformanceMonitor::Everything();
[[maybe_unused]] static CPerformanceMonitor& s_NothingAtStartUp = CPerformanceMonitor::Nothing();

// Keeps the name pointer itself, so the string must outlive the section. A null name becomes an
// empty string, which the strcmp in HandleKeyboardControl can take, and the scale is kept from
// zero because GetWeight divides by it.
CPerformanceMonitor::CPerformanceMonitor(const char* name, CRecursionFlags recursion, float countScale)
    : m_pName(name ? name : ""), m_Recursion(recursion), m_CountScale(countScale == 0.0f ? 1000.0f : countScale)
{
    CPerformanceMonitorList::Instance()->AddMonitor(this);
}

CPerformanceMonitor::~CPerformanceMonitor()
{
    // A section destroyed while it is the current one hands that place to its outer section, so
    // the shared pointer does not dangle.
    if (s_pPerformanceMonitorCurrentlyIn == this)
        s_pPerformanceMonitorCurrentlyIn = m_pOuter;
    CPerformanceMonitorList::Instance()->RemoveMonitor(this);
}

unsigned int CPerformanceMonitor::Now()
{
    return GetPerformanceCounter();
}

// Only the outermost entry reads the clock and counts; a nested one just deepens m_Depth. With the
// outer section entered at 100 and left at 200, an inner one from 130 to 180 and an overhead of 2,
// the inner gets 48, the outer 98 inclusive and 28 + 18 = 46 own.
void CPerformanceMonitor::DoEnter()
{
    // Raised before the gate is tested, so an enabled section measures itself as well as what it
    // calls.
    if (m_Enabled)
        ++s_CountingCurentlyEnabled;
    if (s_CountingCurentlyEnabled <= 0)
        return;
    if (m_Depth == 0) {
        unsigned int t = Now();
        ++m_EnterCount;
        m_OutermostEnterTime = t;
        m_OwnStretchStart = t;
        CPerformanceMonitor* outer = s_pPerformanceMonitorCurrentlyIn;
        if (outer && outer != this)
            outer->m_OwnTime += ElapsedLessOverhead(t, outer->m_OwnStretchStart, s_Overhead);
        m_pOuter = outer != this ? outer : nullptr;
        s_pPerformanceMonitorCurrentlyIn = this;
    }
    ++m_Depth;
}

void CPerformanceMonitor::DoExit()
{
    // An exit without a counted entry is ignored, as when Reset zeroed the depth of a section
    // still open at frame end.
    if (s_CountingCurentlyEnabled > 0 && m_Depth > 0) {
        --m_Depth;
        if (m_Depth == 0) {
            unsigned int t = Now();
            m_InclusiveTime += ElapsedLessOverhead(t, m_OutermostEnterTime, s_Overhead);
            m_OwnTime += ElapsedLessOverhead(t, m_OwnStretchStart, s_Overhead);
            s_pPerformanceMonitorCurrentlyIn = m_pOuter;
            // The outer section's own time resumes at the same reading that ended this one, so no
            // time is lost between them.
            if (m_pOuter)
                m_pOuter->m_OwnStretchStart = t;
            m_pOuter = nullptr;
        }
    }
    // Lowered last, since the exit must still pass the gate that this section's entry opened.
    if (m_Enabled)
        --s_CountingCurentlyEnabled;
}

void CPerformanceMonitor::Reset()
{
    // Once 90 frames are held, the slot at m_RingIndex is the oldest. Its values leave the sums
    // before being overwritten, so each sum stays the total of its ring: replacing 40 by 55 raises
    // it by 15.
    if (m_FramesRecorded == HistoryFrames) {
        m_OwnSum -= m_OwnRing[m_RingIndex];
        m_InclusiveSum -= m_InclusiveRing[m_RingIndex];
        m_EnterCountSum -= m_EnterCountRing[m_RingIndex];
    } else {
        ++m_FramesRecorded;
    }
    m_OwnRing[m_RingIndex] = m_OwnTime;
    m_InclusiveRing[m_RingIndex] = m_InclusiveTime;
    m_EnterCountRing[m_RingIndex] = m_EnterCount;
    m_OwnSum += m_OwnTime;
    m_InclusiveSum += m_InclusiveTime;
    m_EnterCountSum += m_EnterCount;
    m_RingIndex = (m_RingIndex + 1) % HistoryFrames;

    m_OwnTime = 0;
    m_InclusiveTime = 0;
    m_EnterCount = 0;
    m_Depth = 0;
    m_OutermostEnterTime = 0;
    m_OwnStretchStart = 0;
    m_pOuter = nullptr;
}

void CPerformanceMonitor::Clear()
{
    m_OwnTime = m_InclusiveTime = m_EnterCount = 0;
    m_Depth = 0;
    m_OutermostEnterTime = m_OwnStretchStart = 0;
    m_pOuter = nullptr;
    m_FramesRecorded = 0;
    m_RingIndex = 0;
    std::fill(std::begin(m_OwnRing), std::end(m_OwnRing), 0u);
    std::fill(std::begin(m_InclusiveRing), std::end(m_InclusiveRing), 0u);
    std::fill(std::begin(m_EnterCountRing), std::end(m_EnterCountRing), 0u);
    m_OwnSum = m_InclusiveSum = m_EnterCountSum = 0;
}

void CPerformanceMonitor::BeginEverything()
{
    if (!s_SomethingIsEnabled)
        return;
    // Opens the gate for this one call, so the whole frame is timed even when only enabled
    // sections count; GetWeight needs that total as its divisor.
    ++s_CountingCurentlyEnabled;
    Everything().DoEnter();
    --s_CountingCurentlyEnabled;
}

void CPerformanceMonitor::EndEverything()
{
    if (s_SomethingIsEnabled) {
        ++s_CountingCurentlyEnabled;
        Everything().DoExit();
        --s_CountingCurentlyEnabled;
    }
    // Runs with profiling off too, since a pending switch to on is applied there.
    ResetAll();
}

void CPerformanceMonitor::ResetAll()
{
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    unsigned int n = list->GetNumItems();
    bool enableChanged = false;
    if (s_SomethingIsEnabled) {
        bool anyEnabled = false;
        for (unsigned int i = 0; i < n; ++i) {
            CPerformanceMonitor* m = list->GetMonitor(i);
            m->Reset();
            if (m->m_EnableRequested != m->m_Enabled) {
                m->m_Enabled = m->m_EnableRequested;
                enableChanged = true;
            }
            if (m->m_Enabled)
                anyEnabled = true;
        }
        // With sections enabled, only they and what they call are measured.
        s_CountingCurentlyEnabled = anyEnabled ? 0 : 1;
        s_pPerformanceMonitorCurrentlyIn = nullptr;
    } else {
        s_CountingCurentlyEnabled = 1;
    }
    // Histories gathered under another choice of sections would not compare with the new ones.
    if (enableChanged)
        ClearAll();

    if (s_ChangeEnableAfterNextReset) {
        s_ChangeEnableAfterNextReset = false;
        s_SomethingIsEnabled = s_NewEnableAfterNextReset;
        if (s_SomethingIsEnabled) {
            // Measure one empty enter and exit; every later stretch is charged less that.
            s_Overhead = 0;
            int savedCounting = s_CountingCurentlyEnabled;
            s_CountingCurentlyEnabled = 1;
            s_pPerformanceMonitorCurrentlyIn = nullptr;
            CPerformanceMonitor& everything = Everything();
            CPerformanceMonitor& nothing = Nothing();
            everything.DoEnter();
            nothing.DoEnter();
            nothing.DoExit();
            everything.DoExit();
            // This is the raw cost of the trial, because s_Overhead was zero meanwhile; an old
            // value would have been subtracted from it.
            s_Overhead = nothing.m_InclusiveTime;
            nothing.Clear();
            s_CountingCurentlyEnabled = savedCounting;
        }
        // Also wipes what the trial left in Everything.
        ClearAll();
    }
}

void CPerformanceMonitor::ClearAll()
{
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    for (unsigned int i = 0; i < list->GetNumItems(); ++i)
        list->GetMonitor(i)->Clear();
    s_pPerformanceMonitorCurrentlyIn = nullptr;
}

// Adds the average entries per frame, divided by m_CountScale, to the share of Everything's time,
// with own time weighted by four. For 900 entries in 90 frames at scale 1000, and 2000 inclusive
// and 1000 own out of 10000, that is 0.01 + 0.6 = 0.61. Without frames or total time the part
// concerned is left out, which avoids a division by zero.
float CPerformanceMonitor::GetWeight() const
{
    float weight = 0.0f;
    if (m_FramesRecorded > 0)
        weight += ToFloat(m_EnterCountSum) / float(m_FramesRecorded) / m_CountScale;
    float everything = ToFloat(Everything().m_InclusiveSum);
    if (everything > 0.0f)
        weight += (ToFloat(m_InclusiveSum) + 4.0f * ToFloat(m_OwnSum)) / everything;
    return weight;
}

void CPerformanceMonitor::MoveCursor(bool forward)
{
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    unsigned int n = list->GetNumItems();
    if (n == 0)
        return;
    unsigned int start = s_PMonCursor < n ? s_PMonCursor : 0;
    // One round at most; when no section was entered the cursor stays where it is.
    for (unsigned int step = 1; step <= n; ++step) {
        // Adding n first keeps the unsigned value from dropping below zero: from 0 of 5, one step
        // back gives 4. The last step lands on the start itself.
        unsigned int i = forward ? (start + step) % n : (start + n - (step % n)) % n;
        if (list->GetMonitor(i)->m_EnterCountSum != 0) {
            s_PMonCursor = i;
            return;
        }
    }
}

// The enabling keys change only m_EnableRequested, which ResetAll adopts at frame end.
bool CPerformanceMonitor::HandleKeyboardControl(unsigned int character)
{
    if (!s_SomethingIsEnabled)
        return false;
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    switch (character) {
    case 5:
        for (unsigned int i = 0; i < list->GetNumItems(); ++i)
            list->GetMonitor(i)->m_EnableRequested = 0;
        return true;
    case 7:
        MoveCursor(false);
        return true;
    case 15:
        MoveCursor(true);
        return true;
    case 14:
        // GetMonitor gives null when the cursor lies past the end of the list.
        if (CPerformanceMonitor* m = list->GetMonitor(s_PMonCursor))
            m->m_EnableRequested = m->m_EnableRequested ? 0 : 1;
        return true;
    case 117:
        for (unsigned int i = 0; i < list->GetNumItems(); ++i) {
            CPerformanceMonitor* m = list->GetMonitor(i);
            if (strcmp(m->m_pName, "Update") == 0) {
                m->m_EnableRequested = m->m_EnableRequested ? 0 : 1;
                break;
            }
        }
        return true;
    case 124:
        list->Sort();
        return true;
    default:
        return false;
    }
}

// ---- CPerformanceMonitorList ----

CPerformanceMonitorList* CPerformanceMonitorList::Instance()
{
    // Each section's constructor calls this, so the list is complete before any static section is,
    // and is destroyed after them.
    static CPerformanceMonitorList s_List;
    return &s_List;
}

CPerformanceMonitor* CPerformanceMonitorList::GetMonitor(unsigned int i)
{
    return i < m_Monitors.GetCount() ? m_Monitors[i] : nullptr;
}

const char* CPerformanceMonitorList::GetString(unsigned int i)
{
    CPerformanceMonitor* m = GetMonitor(i);
    return m ? m->GetName() : nullptr;
}

CJString CPerformanceMonitorList::GetJString(unsigned int i)
{
    return CJString(GetString(i));
}

unsigned int CPerformanceMonitorList::GetNumItems()
{
    return m_Monitors.GetCount();
}

void CPerformanceMonitorList::AddMonitor(CPerformanceMonitor* monitor)
{
    m_Monitors.Add(monitor);
}

void CPerformanceMonitorList::RemoveMonitor(CPerformanceMonitor* monitor)
{
    m_Monitors.RemoveByValue(monitor);
}

void CPerformanceMonitorList::Sort()
{
    // The weights rest on history sums that do not change during the sort, so the comparison stays
    // consistent. Sections of equal weight keep their order.
    std::stable_sort(m_Monitors.begin(), m_Monitors.end(),
                     [](const CPerformanceMonitor* a, const CPerformanceMonitor* b) {
                         return a->GetWeight() > b->GetWeight();
                     });
}
