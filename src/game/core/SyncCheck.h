// The sync checker: while recording, the simulation's numeric state (sprites, behaviours) is
// written value by value; while checking, the same values are read back and any difference
// raises the mismatch flag, so two runs of the same seed and input can be compared step by step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CSyncCheckManager {
public:
    enum CMode { eIdle, eRecording, eChecking };

    // Idle: CheckSyncFunc does nothing.
    CMode GetMode() const { return m_Mode; }
    // Starts a new recording (the kept values are dropped).
    void StartRecording();
    // Replays the recorded values from the first one; the mismatch flag is cleared.
    void StartChecking();
    void Stop() { m_Mode = eIdle; }

    bool IsRecording() const { return m_Mode == eRecording; }
    // A value differed from the recorded one, or the check ran past the recording.
    bool GetMismatch() const { return m_Mismatch; }
    size_t GetNumValues() const { return m_Values.size(); }

    // Records the bits of one value, or compares them with the next recorded value.
    void Check(uint32_t bits);

private:
    CMode m_Mode = eIdle;
    bool m_Mismatch = false;
    size_t m_Next = 0;
    std::vector<uint32_t> m_Values;
};

extern CSyncCheckManager SyncCheckManager;

void CheckSyncFunc(float value);
void CheckSyncFunc(int value);
void CheckSyncFunc(unsigned int value);
