// Frame-rate counter over a ring of the last 30 frame durations.
#include "runtime/FPS.h"

#include <algorithm>
#include <iterator>

#include "runtime/PerformanceCounter.h"

CFrameRate::CFrameRate()
{
    Reset();
}

void CFrameRate::Reset()
{
    std::fill(std::begin(m_Ring), std::end(m_Ring), 0u);
    m_Sum = 0;
    m_Index = 0;
    m_Held = 0;
    m_HasMark = false;
    m_Result = 0.0f;
    m_Frequency = GetPerformanceFrequency();
}

void CFrameRate::MarkBegin()
{
    m_LastMark = GetPerformanceCounter();
    m_HasMark = true;
}

float CFrameRate::UpdateAndRead()
{
    m_Result = 0.0f;
    unsigned int t = GetPerformanceCounter();
    if (m_HasMark) {
        m_Held = std::min(m_Held + 1, RingSize);
        // A long pause (a load, a breakpoint) counts as one second at most.
        unsigned int d = std::min(t - m_LastMark, m_Frequency);
        m_Sum -= m_Ring[m_Index];
        m_Ring[m_Index] = d;
        m_Sum += d;
        m_Index = (m_Index + 1) % RingSize;
        if (m_Sum != 0 && m_Held == RingSize)
            m_Result = float(m_Frequency) * float(m_Held) / float(m_Sum);
    }
    m_LastMark = t;
    m_HasMark = true;
    return m_Result;
}
