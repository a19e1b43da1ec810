// The sync checker.
#include "game/core/SyncCheck.h"

#include <cstring>

// Keeps one list of 32-bit words that recording appends to and checking walks again from the
// front, so both runs must make the same calls in the same order.
CSyncCheckManager SyncCheckManager;

void CSyncCheckManager::StartRecording()
{
    m_Values.clear();
    m_Next = 0;
    m_Mismatch = false;
    m_Mode = eRecording;
}

void CSyncCheckManager::StartChecking()
{
    m_Next = 0;
    m_Mismatch = false;
    m_Mode = eChecking;
}

void CSyncCheckManager::Check(uint32_t bits)
{
    if (m_Mode == eRecording) {
        m_Values.push_back(bits);
    } else if (m_Mode == eChecking) {
        if (m_Next >= m_Values.size() || m_Values[m_Next] != bits)
            m_Mismatch = true;
        ++m_Next;
    }
}

void CheckSyncFunc(float value)
{
    // The bits are compared, not the numbers, so 0.0 and -0.0 count as different.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    SyncCheckManager.Check(bits);
}

void CheckSyncFunc(int value) { SyncCheckManager.Check(uint32_t(value)); }

void CheckSyncFunc(unsigned int value) { SyncCheckManager.Check(value); }
