// CCountingAudio: an audio object of the "Audio" list that plays nothing, counts how often it was
// asked to play and keeps the last request, so a test sees exactly how many times and how the
// game played a sound. A test writes "Resources/<name>.Audio.txt" naming the class and builds the
// "Audio" list over its folder (or adds the object to the list). Include this header from one source file of a test
// binary (it implements the class).
#pragma once

#include "sound/Audio.h"

class CCountingAudio : public CAudio {
    DECLARE_PERSISTENT_CLASS(CCountingAudio, CAudio)
    CCountingAudio() { InitProperties(); }
    ~CCountingAudio() override { FreeProperties(); }

    CAudioPlayProperties Play(const CAudioPlayProperties& request) override
    {
        ++m_Plays;
        m_LastRequest = request;
        return request;
    }

    // The object file of a counting audio object.
    static const char* FileText() { return "CCountingAudio\r\n{\r\n}\r\n"; }

    unsigned int m_Plays = 0;
    CAudioPlayProperties m_LastRequest;  // of the last play
};

IMPLEMENT_PERSISTENT_CLASS(CCountingAudio, 1.0f)
inline void CCountingAudio::AddProperties() {}
