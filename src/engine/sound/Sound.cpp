#include "sound/Sound.h"

#include <cstring>

#include "runtime/Config.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"

namespace {

// "SFx Mute" and "Master Mute" are asked for on every play; they are read from the settings
// again only after a change through the INI functions, which keeps the answer the same as
// reading them each time without reading a file per effect.
bool EffectsAreMutedBySettings()
{
    static uint32_t s_ReadAtChange = 0xFFFFFFFFu;
    static bool s_Muted = false;
    const uint32_t change = GetINIChangeCount();
    if (change != s_ReadAtChange) {
        s_ReadAtChange = change;
        s_Muted = ConfigFile.ReadInt("SFx Mute", 0) != 0 || ConfigFile.ReadInt("Master Mute", 0) != 0;
    }
    return s_Muted;
}

char* CopyName(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    char* copy = new char[length + 1];
    if (length)
        std::memcpy(copy, name, length);
    copy[length] = 0;
    return copy;
}

}  // namespace

// ======================================================================================
// CSoundDevice
// ======================================================================================

CSoundDevice::CSoundDevice() = default;

CSoundDevice::~CSoundDevice() = default;

bool CSoundDevice::StartupSoundSystem()
{
    while (m_pPlayingHead)
        RemoveFromPlayingList(m_pPlayingHead);
    return true;
}

void CSoundDevice::ShutdownSoundSystem()
{
    // A callback may register another one; those run too, in order.
    for (uint32_t i = 0; i < m_PreShutdownCallbacks.GetCount(); ++i)
        if (CPreShutdownCallback callback = m_PreShutdownCallbacks[i])
            callback();
    m_PreShutdownCallbacks.Set(nullptr, 0);
}

void CSoundDevice::AddPreShutdownCallback(CPreShutdownCallback callback) { m_PreShutdownCallbacks.Add(callback); }

bool CSoundDevice::SetMasterStereo(bool stereo)
{
    m_MasterStereo = stereo;
    return true;
}

void CSoundDevice::SetSoundStateForAppState(bool) {}

bool CSoundDevice::DestroySound(CSound* sound)
{
    if (!sound)
        return false;
    const bool unloaded = sound->Unload();
    delete sound;
    return unloaded;
}

int CSoundDevice::AdjustForSFXVolume(int volume) const
{
    long long sum = (long long)m_MasterVolume + volume;
    const int s = int(sum < kSilentVolume ? kSilentVolume : sum > 0 ? 0 : sum);
    const float adjusted = float(s - kSilentEffectVolume) * m_SFxRatio + float(kSilentEffectVolume);
    return int(adjusted);
}

void CSoundDevice::AddToPlayingList(CSound* sound)
{
    sound->m_pNextPlaying = m_pPlayingHead;
    m_pPlayingHead = sound;
}

bool CSoundDevice::RemoveFromPlayingList(CSound* sound)
{
    for (CSound** link = &m_pPlayingHead; *link; link = &(*link)->m_pNextPlaying) {
        if (*link == sound) {
            *link = sound->m_pNextPlaying;
            sound->m_pNextPlaying = nullptr;
            return true;
        }
    }
    return false;
}

unsigned int CSoundDevice::GetNumSoundsPlaying(int group)
{
    unsigned int count = 0;
    CSound* sound = m_pPlayingHead;
    while (sound) {
        if (group == -1 || sound->m_Group == group) {
            if (!sound->GetPlaying()) {
                // It left the list: count again from the head.
                count = 0;
                sound = m_pPlayingHead;
                continue;
            }
            ++count;
        }
        sound = sound->m_pNextPlaying;
    }
    return count;
}

CSound* CSoundDevice::GetQuietestSoundPlaying(int group)
{
    CSound* quietest = nullptr;
    int bound = 0;
    for (CSound* sound = m_pPlayingHead; sound;) {
        CSound* next = sound->m_pNextPlaying;  // read first: a finished sound leaves the list
        if ((group == -1 || sound->m_Group == group) && sound->GetPlaying() && sound->m_Volume < bound) {
            bound = sound->m_Volume;
            quietest = sound;
        }
        sound = next;
    }
    return quietest;
}

bool CSoundDevice::StopAllSounds()
{
    while (CSound* head = m_pPlayingHead) {
        head->Stop();
        // A sound whose back end found it stopped already still leaves the list.
        if (m_pPlayingHead == head)
            RemoveFromPlayingList(head);
    }
    return true;
}

// ======================================================================================
// CSound
// ======================================================================================

CSound::CSound() = default;

CSound::~CSound()
{
    // DestroySound unloaded the sound; a sound deleted otherwise still lets go of its links
    // (the back end's part is gone by now, so waiting copiers are only let go).
    FreeDelayedLoadName(false);
    SetPendingCopySource(nullptr);
    while (CSound* copier = m_pFirstPendingCopier)
        copier->SetPendingCopySource(nullptr);
}

CSound& CSound::operator=(const CSound& other)
{
    if (this == &other)
        return *this;
    m_Group = other.m_Group;
    m_DataSize = other.m_DataSize;
    FreeDelayedLoadName(false);
    if (other.m_pDelayedLoadName)
        m_pDelayedLoadName = CopyName(other.m_pDelayedLoadName);
    SetPendingCopySource(other.m_pPendingCopySource);
    m_Flags = other.m_Flags;
    m_Frequency = other.m_Frequency;
    m_LastCheckedTick = other.m_LastCheckedTick;
    m_pNextCopy = other.m_pNextCopy;
    m_pNextPlaying = other.m_pNextPlaying;
    m_OriginalFrequency = other.m_OriginalFrequency;
    m_Pan = other.m_Pan;
    m_SoundListIndex = other.m_SoundListIndex;
    m_Volume = other.m_Volume;
    return *this;
}

bool CSound::ConstructInternal()
{
    m_Frequency = kDefaultFrequency;
    m_OriginalFrequency = kDefaultFrequency;
    m_Volume = 0;
    m_Pan = 0;
    m_Group = 0;
    m_Flags = 0;
    m_DataSize = 0;
    m_pNextCopy = nullptr;
    m_pNextPlaying = nullptr;
    m_LastCheckedTick = 0;
    return true;
}

void CSound::FreeDelayedLoadName(bool alsoItsMemoryBuffer)
{
    if (!m_pDelayedLoadName)
        return;
    if (alsoItsMemoryBuffer)
        CFileBuf::DeleteFileBufReferencedInFileName(m_pDelayedLoadName);
    delete[] m_pDelayedLoadName;
    m_pDelayedLoadName = nullptr;
}

void CSound::SetPendingCopySource(CSound* source)
{
    if (m_pPendingCopySource == source)
        return;
    if (m_pPendingCopySource) {
        for (CSound** link = &m_pPendingCopySource->m_pFirstPendingCopier; *link;
             link = &(*link)->m_pNextPendingCopier) {
            if (*link == this) {
                *link = m_pNextPendingCopier;
                break;
            }
        }
        m_pNextPendingCopier = nullptr;
    }
    m_pPendingCopySource = source;
    if (source) {
        m_pNextPendingCopier = source->m_pFirstPendingCopier;
        source->m_pFirstPendingCopier = this;
    }
}

void CSound::ReleasePendingCopiers()
{
    // A sound that goes away while others wait to copy it: loaded, they take their copy now
    // (and keep the shared sample); otherwise they are left empty rather than dangling.
    while (CSound* copier = m_pFirstPendingCopier) {
        if (GetLoaded() && !m_pDelayedLoadName)
            copier->CompletePendingCopy();
        copier->SetPendingCopySource(nullptr);
    }
}

void CSound::CompletePendingCopy()
{
    CSound* source = m_pPendingCopySource;
    if (!source)
        return;
    source->DoDelayedLoadNowIfNeeded();
    // A source that still could not be loaded leaves the copy waiting: copying it now would only
    // make the copy wait again and, through SetVolume, try again without end.
    if (source->m_pDelayedLoadName || source->m_pPendingCopySource)
        return;
    const bool looped = GetLooped();
    const int volume = m_Volume;
    const int pan = m_Pan;
    SetPendingCopySource(nullptr);
    Copy(source);
    SetLooped(looped);
    SetVolume(volume);
    SetPan(pan);
}

bool CSound::Load(const char* fileName, bool looped, CSoundLoadOption option, unsigned int openFlags)
{
    Stop();
    // A sound that is loaded again lets go of its copies first (they are its own).
    if (m_pNextCopy) {
        CSoundDevice::Instance()->DestroySound(m_pNextCopy);
        m_pNextCopy = nullptr;
    }
    ConstructInternal();
    if (option == DelayLoad) {
        char* name = CopyName(fileName);  // fileName may be the name held now
        FreeDelayedLoadName(false);
        m_pDelayedLoadName = name;
        SetLooped(looped);
        return true;
    }
    if (!LoadInternal(fileName, openFlags))
        return false;
    m_Flags |= kFlagLoaded;
    SetLooped(looped);
    FreeDelayedLoadName(false);
    SetPendingCopySource(nullptr);
    SetVolume(0);
    SetPan(0);
    SetFrequency(m_OriginalFrequency);
    return true;
}

void CSound::DoDelayedLoadNowIfNeeded()
{
    if (m_pDelayedLoadName) {
        // Completing the load does not make a new sound: the tick at which this sound last gave
        // itself out stays, or an effect first used twice in one update would start twice.
        const bool looped = GetLooped();
        const uint32_t lastChecked = m_LastCheckedTick;
        if (!Load(m_pDelayedLoadName, looped, LoadNow, 0))
            SetLooped(looped);  // kept for the next attempt, like the name
        m_LastCheckedTick = lastChecked;
    }
    if (m_pPendingCopySource)
        CompletePendingCopy();
}

void CSound::ForceLoad(CForeceLoadOptions option)
{
    if (option != ReadFileIntoMemoryOnly) {
        DoDelayedLoadNowIfNeeded();
        return;
    }
    if (!m_pDelayedLoadName || CFileBuf::GetFileBufFromFileName(m_pDelayedLoadName))
        return;
    CFileBuf* buffer = CMemFileBuf::CreateFromFile(m_pDelayedLoadName, FILE_READ);
    if (!buffer)
        return;
    CJString pseudoName;
    buffer->GetFileBufAsFileName(&pseudoName, m_pDelayedLoadName);
    FreeDelayedLoadName(false);
    m_pDelayedLoadName = CopyName(pseudoName.GetCharPtr());
}

bool CSound::GetPlaying()
{
    const bool playing = GetPlayingInternal();
    if (!playing)
        CSoundDevice::Instance()->RemoveFromPlayingList(this);
    return playing;
}

bool CSound::SetVolume(int volume)
{
    // The delayed load comes first: it resets the volume, which must not swallow this one.
    DoDelayedLoadNowIfNeeded();
    m_Volume = volume;
    return SetDeviceDependentVolume(CSoundDevice::Instance()->AdjustForSFXVolume(volume));
}

bool CSound::StoreIfChanged(int* field, int value)
{
    DoDelayedLoadNowIfNeeded();
    if (value == *field)
        return false;
    *field = value;
    return true;
}

bool CSound::SetPan(int pan) { return StoreIfChanged(&m_Pan, pan); }

bool CSound::SetFrequency(int frequency) { return StoreIfChanged(&m_Frequency, frequency); }

int CSound::GetOriginalFrequency()
{
    DoDelayedLoadNowIfNeeded();
    return m_OriginalFrequency;
}

void CSound::SetLooped(bool looped)
{
    if (looped)
        m_Flags |= kFlagLooped;
    else
        m_Flags &= ~kFlagLooped;
}

bool CSound::Play(unsigned int flags)
{
    CSoundDevice* device = CSoundDevice::Instance();
    device->RemoveFromPlayingList(this);
    if (EffectsAreMutedBySettings())
        return false;
    if (device->GetNumSoundsPlaying(m_Group) >= CSoundDevice::kMaxSoundsPerGroup) {
        if (CSound* quietest = device->GetQuietestSoundPlaying(m_Group)) {
            if (quietest->m_Volume >= m_Volume)
                return false;
            quietest->Stop();
        }
    }
    DoDelayedLoadNowIfNeeded();
    if ((flags & kPlayUsingCopyIfPlaying) && GetPlaying()) {
        if (CSound* copy = GetAnAvailableCopy())
            copy->Play(flags);
        return false;
    }
    if (GetLooped() && GetPlaying())
        return false;
    SetVolume(m_Volume);
    device->AddToPlayingList(this);
    return true;
}

bool CSound::Stop()
{
    if (!GetPlaying())
        return false;
    CSoundDevice::Instance()->RemoveFromPlayingList(this);
    return true;
}

CSound* CSound::GetAnAvailableCopy()
{
    CSoundDevice* device = CSoundDevice::Instance();
    const uint32_t tick = device->GetTicCounter();
    if (tick <= m_LastCheckedTick)
        return nullptr;
    m_LastCheckedTick = tick;
    if (device->GetNumSoundsPlaying(m_Group) >= CSoundDevice::kMaxSoundsPerGroup)
        return this;
    if (!GetPlaying())
        return this;
    if (!m_pNextCopy) {
        CSound* copy = device->CreateSound();
        if (!copy)
            return this;
        if (!copy->Copy(this)) {
            device->DestroySound(copy);
            m_pNextCopy = nullptr;
            return this;
        }
        m_pNextCopy = copy;
    }
    return m_pNextCopy->GetAnAvailableCopy();
}

bool CSound::Copy(CSound* source)
{
    if (!source || source->m_pDelayedLoadName || source->m_pPendingCopySource) {
        SetPendingCopySource(source);
        return false;
    }
    Unload();
    ConstructInternal();
    *this = *source;
    m_DataSize = 0;
    m_LastCheckedTick = 0;
    m_pNextCopy = nullptr;
    m_pNextPlaying = nullptr;
    SetVolume(m_Volume);
    m_Pan = 0;
    SetLooped(false);
    m_Frequency = m_OriginalFrequency;
    return true;
}

bool CSound::Unload()
{
    Stop();
    ReleasePendingCopiers();
    FreeDelayedLoadName(true);
    SetPendingCopySource(nullptr);
    if (m_pNextCopy) {
        CSound* copy = m_pNextCopy;
        m_pNextCopy = nullptr;
        CSoundDevice::Instance()->DestroySound(copy);
    }
    return true;
}
