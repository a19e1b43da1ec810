// Frame-rate counter: the average of the last 30 frame times, measured with the
// microsecond performance counter.
#pragma once

class CFrameRate {
public:
    static constexpr unsigned int RingSize = 30;

    CFrameRate();

    // Empties the ring and reads the counter frequency.
    void Reset();
    // Remembers the current time as the start of the next frame.
    void MarkBegin();
    // Adds the time since the last mark (at most one second) and answers frames per second,
    // or 0 until 30 frame times are held.
    float UpdateAndRead();

private:
    unsigned int m_Ring[RingSize] = {};
    unsigned int m_Sum = 0;
    unsigned int m_LastMark = 0;
    bool m_HasMark = false;
    unsigned int m_Index = 0;
    unsigned int m_Held = 0;
    unsigned int m_Frequency = 0;
    float m_Result = 0.0f;
};
