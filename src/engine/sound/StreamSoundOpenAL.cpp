#include "sound/StreamSound.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "sound/SoundIO.h"
#include "sound/SoundOpenAL.h"

// Everything of one stream. The feeding thread and the public operations both work on it only
// while holding m_Mutex. Between its refills the feeding thread sleeps on m_Wake, which the
// destructor, a play, a cross-fade's start and its end signal.
struct CStreamSoundState {
    int m_Volume = 0;
    float m_Gain = -1.0f;  // the gain the source was given last (none yet)
    std::atomic<bool> m_Quit{false};
    std::thread m_Thread;
    CSoundReader* m_pMain = nullptr;
    CSoundReader* m_pSecond = nullptr;
    float m_BlendRatio = 0.0f;
    long long m_Size = 0;            // PCM bytes of the main reader
    long long m_Position = 0;        // bytes of the main reader handed to OpenAL
    long long m_SecondPosition = 0;  // bytes of the second reader blended in so far
    ALuint m_Source = 0;
    ALuint m_Buffers[CStreamSound::kNumBuffers] = {};
    bool m_Queued[CStreamSound::kNumBuffers] = {};
    alignas(4) unsigned char m_Transfer[CStreamSound::kBufferBytes] = {};
    bool m_Active = false;
    bool m_Loop = false;
    int m_SampleRate = 0;
    float m_BitsPerFrame = 0.0f;
    ALenum m_Format = 0;
    unsigned long m_FrameBytes = 1;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    long long m_LongestPassNanoseconds = 0;
    unsigned long m_PassCount = 0;
};

namespace {

constexpr std::chrono::milliseconds kFeedingPause(50);

void TakeFormat(CStreamSoundState& s, CSoundReader* reader)
{
    CWaveFormatEx format;
    reader->GetFormat(&format);
    s.m_SampleRate = int(format.m_SamplesPerSec);
    s.m_BitsPerFrame = float(format.m_BitsPerSample) * float(format.m_Channels);
    s.m_Format = OpenALFormatFor(format.m_Channels, format.m_BitsPerSample);
    s.m_FrameBytes = std::max<unsigned long>(1, unsigned(format.m_Channels) * format.m_BitsPerSample / 8);
}

// Reads the next slice of the music into the slot's buffer and queues it. Advances by the
// bytes actually read; a read that gives nothing is the end of the music, wherever the
// header put it: the music then loops or ends. False when nothing was queued.
bool QueueNextSlice(CStreamSoundState& s, int slot)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (s.m_Position >= s.m_Size) {
            if (!s.m_Loop) {
                s.m_Active = false;
                return false;
            }
            s.m_pMain->Seek(0);
            s.m_Position = 0;
        }
        const unsigned long want = (unsigned long)std::min<long long>(s.m_Size - s.m_Position, CStreamSound::kBufferBytes);
        const unsigned long got = s.m_pMain->Read(s.m_Transfer, want);
        if (got == 0) {
            if (s.m_Position == 0) {
                s.m_Active = false;  // nothing to play at all
                return false;
            }
            s.m_Size = s.m_Position;
            continue;
        }
        s.m_Position += (long long)got;
        const unsigned long bytes = got - got % s.m_FrameBytes;
        if (s.m_pSecond)
            s.m_SecondPosition += (long long)s.m_pSecond->ReadAndBlend(reinterpret_cast<short*>(s.m_Transfer), bytes,
                                                                       &s.m_BlendRatio, 0.0f);
        if (bytes == 0)
            return false;
        alBufferData(s.m_Buffers[slot], s.m_Format, s.m_Transfer, ALsizei(bytes), s.m_SampleRate);
        alSourceQueueBuffers(s.m_Source, 1, &s.m_Buffers[slot]);
        s.m_Queued[slot] = true;
        return true;
    }
    return false;
}

bool FeedingPass(CStreamSoundState& s)
{
    std::lock_guard<std::mutex> lock(s.m_Mutex);
    if (s.m_Quit.load())
        return false;
    if (!s.m_Active)
        return true;
    const auto start = std::chrono::steady_clock::now();
    ALint processed = 0;
    alGetSourcei(s.m_Source, AL_BUFFERS_PROCESSED, &processed);
    if (processed > 0) {
        ALuint done[CStreamSound::kNumBuffers];
        processed = std::min<ALint>(processed, CStreamSound::kNumBuffers);
        alSourceUnqueueBuffers(s.m_Source, processed, done);
        for (ALint i = 0; i < processed; ++i)
            for (int slot = 0; slot < CStreamSound::kNumBuffers; ++slot)
                if (s.m_Buffers[slot] == done[i])
                    s.m_Queued[slot] = false;
    }
    bool queued = false;
    for (int slot = 0; slot < CStreamSound::kNumBuffers && s.m_Active; ++slot)
        if (!s.m_Queued[slot] && QueueNextSlice(s, slot))
            queued = true;
    if (queued) {
        ALint state = AL_STOPPED;
        alGetSourcei(s.m_Source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            alSourcePlay(s.m_Source);  // it ran dry
    }
    const long long held =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    s.m_LongestPassNanoseconds = std::max(s.m_LongestPassNanoseconds, held);
    ++s.m_PassCount;
    return true;
}

// Two passes back to back every 50 ms, until the stream is destroyed. A stream that is not
// active has nothing to refill: its thread sleeps until a play, or the end of a cross-fade, makes
// it active again.
void FeedingThread(CStreamSoundState* s)
{
    while (FeedingPass(*s)) {
        FeedingPass(*s);
        std::unique_lock<std::mutex> lock(s->m_Mutex);
        if (s->m_Active) {
            s->m_Wake.wait_for(lock, kFeedingPause, [s] { return s->m_Quit.load(); });
        } else {
            s->m_Wake.wait(lock, [s] { return s->m_Quit.load() || s->m_Active; });
        }
    }
}

int CurrentMasterVolume() { return CSoundDevice::Instance()->GetMasterVolume(); }

// Gives the source the gain unless it has it already: the jukebox sets its volume at every
// update, and each gain OpenAL is given makes its mixer work the source's parameters out anew.
void ApplyGain(CStreamSoundState& s, float gain)
{
    if (!s.m_Source || gain == s.m_Gain)
        return;
    alSourcef(s.m_Source, AL_GAIN, gain);
    s.m_Gain = gain;
}

// What read answers about the state, under its lock; the fallback without a state.
template <class T, class TRead>
T ReadLocked(CStreamSoundState* state, T fallback, TRead read)
{
    if (!state)
        return fallback;
    std::lock_guard<std::mutex> lock(state->m_Mutex);
    return read(*state);
}

}  // namespace

float CStreamSound::GainForVolume(int volume, int masterVolume, bool silenceAtLimit)
{
    const int limit = CSoundDevice::kSilentEffectVolume;
    if (silenceAtLimit ? (volume <= limit || masterVolume <= limit) : (volume < limit || masterVolume < limit))
        return 0.0f;
    const int s = int(std::clamp<long long>((long long)volume + masterVolume, CSoundDevice::kSilentVolume, 0));
    return std::pow(10.0f, float(s) / 2000.0f);
}

CStreamSound::CStreamSound(bool) : m_pState(new (std::nothrow) CStreamSoundState)
{
    if (!m_pState)
        return;
    OpenALGenerateSource(&m_pState->m_Source);
    alGetError();
    alGenBuffers(kNumBuffers, m_pState->m_Buffers);
    if (alGetError() != AL_NO_ERROR)
        std::fill(std::begin(m_pState->m_Buffers), std::end(m_pState->m_Buffers), 0u);
}

CStreamSound::~CStreamSound()
{
    if (!m_pState)
        return;
    Stop();
    {
        // Under the lock, so the thread cannot miss the signal between its check and its sleep.
        std::lock_guard<std::mutex> lock(m_pState->m_Mutex);
        m_pState->m_Quit.store(true);
    }
    m_pState->m_Wake.notify_all();
    if (m_pState->m_Thread.joinable())
        m_pState->m_Thread.join();
    if (m_pState->m_Source)
        alDeleteSources(1, &m_pState->m_Source);
    if (m_pState->m_Buffers[0])
        alDeleteBuffers(kNumBuffers, m_pState->m_Buffers);
    delete m_pState;
    m_pState = nullptr;
}

bool CStreamSound::Play(const char* fileName, unsigned int startPosition, bool loop)
{
    if (!m_pState || !fileName || !*fileName)
        return false;
    Stop();
    CStreamSoundState& s = *m_pState;
    std::lock_guard<std::mutex> lock(s.m_Mutex);
    delete s.m_pMain;
    delete s.m_pSecond;
    s.m_pMain = s.m_pSecond = nullptr;

    CFileBuf::LoadOrderLogBeginLoadSession("Stream sound");
    CSoundReader* reader = CSoundReader::Open(fileName, kStreamOpenFlags);
    CFileBuf::LoadOrderLogEndSession();
    if (!reader)
        return false;
    TakeFormat(s, reader);
    // A sound OpenAL has no format for cannot play: say so rather than play silence.
    if (s.m_Format == 0 || s.m_SampleRate <= 0) {
        delete reader;
        return false;
    }
    s.m_pMain = reader;
    s.m_Size = (long long)reader->GetSize();
    s.m_Position = std::min<long long>(startPosition, s.m_Size);
    reader->Seek((unsigned long)s.m_Position);
    s.m_Loop = loop;
    s.m_SecondPosition = 0;

    s.m_Active = true;
    for (int slot = 0; slot < kNumBuffers && s.m_Position < s.m_Size && s.m_Active; ++slot)
        QueueNextSlice(s, slot);

    if (!s.m_Thread.joinable()) {
        s.m_Quit.store(false);
        try {
            s.m_Thread = std::thread(FeedingThread, m_pState);
        } catch (const std::system_error&) {
            FatalExit(-1);
        }
    }
    s.m_Active = loop || s.m_Position < s.m_Size;
    ApplyGain(s, GainForVolume(s.m_Volume, CurrentMasterVolume(), false));
    alSourcef(s.m_Source, AL_PITCH, 1.0f);
    alSourcePlay(s.m_Source);
    s.m_Wake.notify_all();
    return true;
}

void CStreamSound::Stop()
{
    if (!m_pState)
        return;
    CStreamSoundState& s = *m_pState;
    std::lock_guard<std::mutex> lock(s.m_Mutex);
    if (s.m_Source) {
        alSourceStop(s.m_Source);
        alSourcei(s.m_Source, AL_BUFFER, 0);  // empties the queue
    }
    std::fill(std::begin(s.m_Queued), std::end(s.m_Queued), false);
    s.m_Active = false;
    delete s.m_pMain;
    delete s.m_pSecond;
    s.m_pMain = s.m_pSecond = nullptr;
}

bool CStreamSound::IsPlaying()
{
    return ReadLocked(m_pState, false, [](CStreamSoundState& s) {
        ALint state = AL_STOPPED;
        if (s.m_Source)
            alGetSourcei(s.m_Source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    });
}

void CStreamSound::SetVolume(int volume)
{
    if (!m_pState)
        return;
    std::lock_guard<std::mutex> lock(m_pState->m_Mutex);
    m_pState->m_Volume = volume;
    ApplyGain(*m_pState, GainForVolume(volume, CurrentMasterVolume(), true));
}

int CStreamSound::GetVolume()
{
    return ReadLocked(m_pState, 0, [](CStreamSoundState& s) { return s.m_Volume; });
}

bool CStreamSound::PlayMixed(const char* fileName, float ratio, bool)
{
    StopSecondBuffer();
    if (!m_pState || !fileName || !*fileName)
        return false;
    CStreamSoundState& s = *m_pState;
    std::lock_guard<std::mutex> lock(s.m_Mutex);
    s.m_BlendRatio = ratio;
    CSoundReader* reader = CSoundReader::Open(fileName, kStreamOpenFlags);
    if (!reader)
        return false;
    CWaveFormatEx format;
    reader->GetFormat(&format);
    const bool same = s.m_pMain && OpenALFormatFor(format.m_Channels, format.m_BitsPerSample) == s.m_Format &&
                      int(format.m_SamplesPerSec) == s.m_SampleRate &&
                      float(format.m_BitsPerSample) * float(format.m_Channels) == s.m_BitsPerFrame;
    if (!same) {
        delete reader;
        return false;
    }
    s.m_pSecond = reader;
    s.m_SecondPosition = 0;
    s.m_Wake.notify_all();
    return true;
}

bool CStreamSound::SetSecondBufferRatio(float ratio)
{
    return ReadLocked(m_pState, false, [ratio](CStreamSoundState& s) {
        s.m_BlendRatio = ratio;
        return true;
    });
}

bool CStreamSound::StopSecondBuffer()
{
    if (!m_pState)
        return false;
    CStreamSoundState& s = *m_pState;
    std::lock_guard<std::mutex> lock(s.m_Mutex);
    if (s.m_pSecond) {
        // The blended file goes on from where the blend left it, with its own size.
        delete s.m_pMain;
        s.m_pMain = s.m_pSecond;
        s.m_pSecond = nullptr;
        s.m_Size = (long long)s.m_pMain->GetSize();
        s.m_Position = std::min(s.m_SecondPosition, s.m_Size);
        s.m_Active = s.m_Loop || s.m_Position < s.m_Size;
    }
    // An active stream refills at its own pace again; one whose music had ended goes on.
    s.m_Wake.notify_all();
    return true;
}

bool CStreamSound::IsActive()
{
    return ReadLocked(m_pState, false, [](CStreamSoundState& s) { return s.m_Active; });
}

long long CStreamSound::GetPosition()
{
    return ReadLocked(m_pState, 0LL, [](CStreamSoundState& s) { return s.m_Position; });
}

long long CStreamSound::GetSize()
{
    return ReadLocked(m_pState, 0LL, [](CStreamSoundState& s) { return s.m_Size; });
}

float CStreamSound::GetSourceGain()
{
    return ReadLocked(m_pState, 0.0f, [](CStreamSoundState& s) {
        ALfloat gain = 0.0f;
        if (s.m_Source)
            alGetSourcef(s.m_Source, AL_GAIN, &gain);
        return gain;
    });
}

long long CStreamSound::GetLongestFeedingPassNanoseconds()
{
    return ReadLocked(m_pState, 0LL, [](CStreamSoundState& s) { return s.m_LongestPassNanoseconds; });
}

unsigned long CStreamSound::GetFeedingPassCount()
{
    return ReadLocked(m_pState, 0ul, [](CStreamSoundState& s) { return s.m_PassCount; });
}

void CStreamSound::ResetFeedingStatistics()
{
    ReadLocked(m_pState, 0, [](CStreamSoundState& s) {
        s.m_LongestPassNanoseconds = 0;
        s.m_PassCount = 0;
        return 0;
    });
}

bool CStreamSound::RunFeedingPassNow() { return m_pState && FeedingPass(*m_pState); }
