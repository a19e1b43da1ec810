/*
 * Plays sounds through OpenAL: the device object opens the output and its context, and each sound
 * has a source of its own for playback. LoadInternal reads a whole file through CSoundReader into
 * a buffer, and Copy lets another sound use that same buffer, counted in m_Users, so a copy needs
 * a source but no second set of samples. The context has to be current before sources and buffers
 * are made. Play, Stop, SetPan and SetFrequency ask the base class first and touch the source only
 * if it agrees.
 */
#include "sound/SoundOpenAL.h"

#include <algorithm>
#include <new>

#include "runtime/Hal.h"
#include "sound/SoundIO.h"

// ======================================================================================
// Shared helpers
// ======================================================================================

bool OpenALGenerateSource(ALuint* source)
{
    static bool s_Reported = false;
    // Clears an error left by an earlier call, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint made = 0;
    alGenSources(1, &made);
    if (alGetError() == AL_NO_ERROR && made != 0) {
        *source = made;
        return true;
    }
    *source = 0;
    if (!s_Reported) {
        s_Reported = true;
        HalOutputDebugString("Sound: OpenAL could not make a source; what needs one stays silent");
    }
    return false;
}

ALenum OpenALFormatFor(unsigned int channels, unsigned int bitsPerSample)
{
    if (channels == 1)
        return bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    if (channels == 2)
        return bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    // Other channel counts have no format here; alBufferData rejects 0 with an error, and that
    // makes LoadInternal fail.
    return 0;
}

// ======================================================================================
// CSoundDeviceOpenAL
// ======================================================================================

CSoundDevice* CSoundDevice::Instance()
{
    // Never destroyed: the global sound list and other late owners destroy their sounds through
    // it during exit, in whatever order the statics go.
    static CSoundDeviceOpenAL* s_pDevice = new CSoundDeviceOpenAL;
    return s_pDevice;
}

bool CSoundDeviceOpenAL::StartupSoundSystem()
{
    CSoundDevice::StartupSoundSystem();
    if (m_pContext)
        return true;
    m_pDevice = alcOpenDevice(nullptr);
    if (!m_pDevice)
        return false;
    const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0};
    m_pContext = alcCreateContext(m_pDevice, attributes);
    if (!m_pContext) {
        alcCloseDevice(m_pDevice);
        m_pDevice = nullptr;
        return false;
    }
    alcMakeContextCurrent(m_pContext);
    alcProcessContext(m_pContext);
    return true;
}

void CSoundDeviceOpenAL::ShutdownSoundSystem()
{
    CSoundDevice::ShutdownSoundSystem();
    if (m_pContext) {
        // The context stops being current before it is destroyed, and is destroyed before the
        // device closes, because OpenAL does not close a device that still has contexts.
        alcSuspendContext(m_pContext);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
    }
    if (m_pDevice)
        alcCloseDevice(m_pDevice);
    m_pContext = nullptr;
    m_pDevice = nullptr;
}

CSound* CSoundDeviceOpenAL::CreateSound()
{
    CSoundOpenAL* sound = new CSoundOpenAL;
    sound->ConstructInternal();
    return sound;
}

bool CSoundDeviceOpenAL::SetMasterStereo(bool stereo) { return CSoundDevice::SetMasterStereo(stereo); }

void CSoundDeviceOpenAL::SetSoundStateForAppState(bool active)
{
    CSoundDevice::SetSoundStateForAppState(active);
    // The listener's gain scales the whole output, so the sources keep their own volumes while the
    // application is inactive.
    if (m_pContext)
        alListenerf(AL_GAIN, active ? 1.0f : 0.0f);
}

// ======================================================================================
// CSoundOpenAL
// ======================================================================================

float CSoundOpenAL::GainForVolume(int volume)
{
    if (volume <= CSoundDevice::kSilentEffectVolume)
        return 0.0f;
    // A straight line from silent to full: halfway between kSilentEffectVolume and 0 gives 0.5,
    // and volumes above 0 are held at 1.
    return float(std::min(volume, 0) - CSoundDevice::kSilentEffectVolume) / float(-CSoundDevice::kSilentEffectVolume);
}

bool CSoundOpenAL::ConstructInternal() { return CSound::ConstructInternal(); }

bool CSoundOpenAL::Play(unsigned int flags)
{
    // A sound without a sample (its file could not be read) answers false: nothing sounds.
    if (!CSound::Play(flags) || !HasSource() || !m_pShared)
        return false;
    alSourcePlay(m_Source);
    return true;
}

bool CSoundOpenAL::Stop()
{
    if (!CSound::Stop() || !HasSource())
        return false;
    alSourceStop(m_Source);
    return true;
}

bool CSoundOpenAL::GetPlayingInternal()
{
    if (!HasSource())
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool CSoundOpenAL::SetDeviceDependentVolume(int volume)
{
    if (!HasSource())
        return false;
    alSourcef(m_Source, AL_GAIN, GainForVolume(volume));
    return true;
}

bool CSoundOpenAL::SetPan(int pan)
{
    if (!CSound::SetPan(pan) || !HasSource())
        return false;
    // Pan −10000..10000 becomes x −1..1, so 5000 places the source at 0.5 to the right.
    alSource3f(m_Source, AL_POSITION, float(pan / 10000.0), 0.0f, 0.0f);
    return true;
}

bool CSoundOpenAL::SetFrequency(int frequency)
{
    if (!CSound::SetFrequency(frequency) || !HasSource())
        return false;
    // Pitch is relative to the file's own rate: 22050 for a sound stored at 44100 gives 0.5, half
    // the speed and an octave lower.
    alSourcef(m_Source, AL_PITCH, float(m_Frequency) / float(m_OriginalFrequency));
    return true;
}

void CSoundOpenAL::ReleaseSharedBuffer()
{
    if (!m_pShared)
        return;
    if (--m_pShared->m_Users < 1) {
        alDeleteBuffers(1, &m_pShared->m_Buffer);
        delete m_pShared;
    }
    m_pShared = nullptr;
}

bool CSoundOpenAL::LoadInternal(const char* fileName, unsigned long openFlags)
{
    if (!HasSource() && !OpenALGenerateSource(&m_Source))
        return false;
    CSoundReader* reader = CSoundReader::Open(fileName, openFlags);
    if (!reader)
        return false;
    const unsigned long size = reader->GetSize();
    unsigned char* data = new (std::nothrow) unsigned char[size ? size : 1];
    if (!data) {
        delete reader;
        return false;
    }
    unsigned long bytes = reader->Read(data, size);
    CWaveFormatEx format;
    reader->GetFormat(&format);
    delete reader;

    m_OriginalFrequency = int(format.m_SamplesPerSec);
    m_DataSize = uint32_t(bytes);
    const ALenum alFormat = OpenALFormatFor(format.m_Channels, format.m_BitsPerSample);
    // Only whole sample frames of what was actually read are handed over.
    const unsigned long frame = std::max<unsigned long>(1, unsigned(format.m_Channels) * format.m_BitsPerSample / 8);
    bytes -= bytes % frame;

    // OpenAL refuses new data for a buffer attached to a source, so the source lets go of it
    // before it may be refilled below.
    alSourceStop(m_Source);
    alSourcei(m_Source, AL_BUFFER, 0);
    bool reuse = false;
    if (m_pShared) {
        // A sole user goes from 1 to 0 here and back to 1 at the end of the load. With three users
        // the count drops to 2, the others keep the old data, and a new buffer starts at 0.
        if (--m_pShared->m_Users < 1)
            reuse = true;  // this sound was its only user: its buffer takes the new data
        else
            m_pShared = nullptr;  // the copies keep it
    }
    if (!reuse) {
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            delete[] data;
            return false;
        }
        m_pShared = new CSharedSoundBuffer{buffer, 0};
    }
    alGetError();
    alBufferData(m_pShared->m_Buffer, alFormat, data, ALsizei(bytes), ALsizei(m_OriginalFrequency));
    delete[] data;
    if (alGetError() != AL_NO_ERROR) {
        // The count is still 0 on both paths, so no other sound uses the buffer and it is deleted
        // here; this sound is left without a sample.
        if (m_pShared->m_Users <= 0) {
            alDeleteBuffers(1, &m_pShared->m_Buffer);
            delete m_pShared;
        }
        m_pShared = nullptr;
        return false;
    }
    ++m_pShared->m_Users;
    alSourcei(m_Source, AL_BUFFER, ALint(m_pShared->m_Buffer));
    return true;
}

bool CSoundOpenAL::Copy(CSound* source)
{
    if (!CSound::Copy(source))
        return false;
    ReleaseSharedBuffer();
    if (!HasSource())
        OpenALGenerateSource(&m_Source);
    CSoundOpenAL* original = static_cast<CSoundOpenAL*>(source);
    m_pShared = original->m_pShared;
    if (m_pShared)
        ++m_pShared->m_Users;
    // Without a source the copy still counts as made: it holds the sample but stays silent.
    if (!HasSource())
        return true;
    ALfloat position[3] = {0.0f, 0.0f, 0.0f};
    ALfloat gain = 1.0f;
    if (original->HasSource()) {
        alGetSourcefv(original->m_Source, AL_POSITION, position);
        alGetSourcef(original->m_Source, AL_GAIN, &gain);
    }
    alSourcei(m_Source, AL_BUFFER, m_pShared ? ALint(m_pShared->m_Buffer) : 0);
    alSourcefv(m_Source, AL_POSITION, position);
    alSourcef(m_Source, AL_GAIN, gain);
    return true;
}

bool CSoundOpenAL::Unload()
{
    CSound::Unload();
    // The sample is given back even without a source; false then tells that there was none to
    // delete.
    if (!HasSource()) {
        ReleaseSharedBuffer();
        m_Source = 0;
        return false;
    }
    alSourceStop(m_Source);
    // Detached first, because OpenAL does not delete a buffer that a source still holds.
    alSourcei(m_Source, AL_BUFFER, 0);
    ReleaseSharedBuffer();
    alDeleteSources(1, &m_Source);
    m_Source = 0;
    return true;
}
