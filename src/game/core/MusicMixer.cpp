// The music mixer and the persistent song set.
#include "game/core/MusicMixer.h"

#include "object/PropertyDeclaration.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"
#include "sound/StreamSound.h"

#include <algorithm>

// Plays background music on a single stream and moves it between three levels, each of which names
// a song of the play list. A switch request ends in InternalSwitchToTrack, which queues it while a
// cross-fade runs, cross-fades if the stream can mix the new song in, and otherwise hands over to
// StartPlain. Update is the clock: it advances m_Elapsed, drives the fade, releases a queued level
// and restarts a silent stream, with growing pauses after failures. The sound device's
// pre-shutdown callback deletes the instance.
IMPLEMENT_PERSISTENT_CLASS(CMusicMixerData, 1.0f)

void CMusicMixerData::AddProperties()
{
    using C = CMusicMixerData;
    using TSong = CMusicMixerSongListProperty;
    auto d = Declare<C>();
    d.Float("Num Seconds To Switch", &C::m_NumSecondsToSwitch).Default(5.0f);
    d.List<TSong>("Full Mix Song", &C::m_FullMixSong, &CJukeBox::PlayList);
    d.List<TSong>("Med Mix Song", &C::m_MedMixSong, &CJukeBox::PlayList);
    d.List<TSong>("Ambient Song", &C::m_AmbientSong, &CJukeBox::PlayList).LegacyName("Ambiant Song");
}

CMusicMixerData::CMusicMixerData() { InitProperties(); }
CMusicMixerData::~CMusicMixerData() { FreeProperties(); }

unsigned int CMusicMixerData::GetSongIndex(unsigned int level) const
{
    switch (level) {
    case eFullMix: return m_FullMixSong;
    case eMedMix: return m_MedMixSong;
    case eAmbient: return m_AmbientSong;
    default: return 0;
    }
}

// ======== The mixer ========

IMPLEMENT_PERSISTENT_CLASS(CMusicMixer, 2.0f)

unsigned int CMusicMixer::s_StartupMixLevel = 2;
bool g_WasShutDown = false;

namespace {

CMusicMixer* s_pMixer = nullptr;

// The first pause before a song that could not be started is tried again, and the longest.
constexpr float kFirstRetryPause = 1.0f;
constexpr float kLongestRetryPause = 30.0f;

}  // namespace

void CMusicMixer::AddProperties()
{
    using C = CMusicMixer;
    auto d = Declare<C>();
    d.Object("Mixer Data", &C::m_MixerData);
    d.Uint("Debug/Cur Song Index", &C::m_CurrentLevel).Default(2).Editable(eEditableDisabled);
    d.Uint("Debug/Qued Song Index", &C::m_QueuedLevel).Default(2).Editable(eEditableDisabled);
}

CMusicMixer::CMusicMixer()
{
    InitProperties();
    m_CurrentLevel = m_QueuedLevel = s_StartupMixLevel;
}

CMusicMixer::~CMusicMixer()
{
    delete m_pStream;
    m_pStream = nullptr;
    if (s_pMixer == this)
        s_pMixer = nullptr;
    FreeProperties();
}

CMusicMixer* CMusicMixer::Instance()
{
    if (!s_pMixer) {
        s_pMixer = new CMusicMixer;
        CSoundDevice::Instance()->AddPreShutdownCallback(&CMusicMixer::ShutDownSoundMixerCallback);
    }
    return s_pMixer;
}

CMusicMixer* CMusicMixer::GetIfExists() { return s_pMixer; }

void CMusicMixer::ShutDownSoundMixerCallback()
{
    CMusicMixer* mixer = s_pMixer;
    // Cleared before the delete, so that code reached from the destructor finds no mixer instead
    // of a half-destroyed one.
    s_pMixer = nullptr;
    delete mixer;
    g_WasShutDown = true;
}

bool CMusicMixer::PlayListIsEmpty() { return CJukeBox::PlayList.GetNumItems() == 0; }

int CMusicMixer::JukeboxVolume()
{
    const CJukeBox* jukebox = CJukeBox::GetIfExists();
    return jukebox ? jukebox->GetMusicVolume() : 0;
}

unsigned int CMusicMixer::SongOfLevel(unsigned int level) const
{
    const unsigned int song = level < kLevels ? m_MixerData.GetSongIndex(level) : 0;
    // An index past the end becomes NotFound, which callers test before asking the play list for a
    // path. With 4 songs, index 3 is kept and index 4 is refused.
    return song < CJukeBox::PlayList.GetNumItems() ? song : CVirtualArray::NotFound;
}

void CMusicMixer::SetTrackToSongIndex(unsigned int level, unsigned int songIndex)
{
    if (level >= kLevels)
        return;
    unsigned int* field = level == 0   ? &m_MixerData.m_FullMixSong
                          : level == 1 ? &m_MixerData.m_MedMixSong
                                       : &m_MixerData.m_AmbientSong;
    if (*field != songIndex) {
        *field = songIndex;
        m_Changed[level] = true;
    } else {
        m_Changed[level] = false;
    }
}

bool CMusicMixer::SwitchToTrack(unsigned int level) { return InternalSwitchToTrack(level); }

void CMusicMixer::SetMusicMixerData(CMusicMixerData* data, bool useLevel, unsigned int level)
{
    if (!data)
        return;
    for (unsigned int i = 0; i < kLevels; ++i)
        SetTrackToSongIndex(i, data->GetSongIndex(i));
    m_MixerData.m_NumSecondsToSwitch = data->m_NumSecondsToSwitch;
    InternalSwitchToTrack(useLevel ? level : m_CurrentLevel);
}

// Levels may share a song. Once it plays, the mark goes from each of them, otherwise a later
// switch between two such levels would start the song over itself. With songs 4, 4 and 7, starting
// 4 clears levels 0 and 1.
void CMusicMixer::ClearChangedFlagsOfSong(unsigned int song)
{
    for (unsigned int i = 0; i < kLevels; ++i)
        if (m_MixerData.GetSongIndex(i) == song)
            m_Changed[i] = false;
}

bool CMusicMixer::InternalSwitchToTrack(unsigned int level)
{
    if (PlayListIsEmpty())
        return false;
    const float switchTime = m_MixerData.m_NumSecondsToSwitch;
    // Below the switch time a fade is still running, or the mixer is new, and the request is just
    // remembered for Update. A second request in that time replaces the first.
    if (m_Elapsed < switchTime) {
        m_QueuedLevel = level;
        return true;
    }
    const unsigned int song = SongOfLevel(level);
    // Stream makes the player if there is none, which is what lets the lines below use m_pStream
    // directly. The volume is set before a song starts, so that it does not begin at an old one.
    Stream()->SetVolume(JukeboxVolume());
    const bool changed = level < kLevels && m_Changed[level];

    if (m_pStream->IsPlaying()) {
        if (song == SongOfLevel(m_CurrentLevel) && !changed) {
            // The song plays already; only the level is recorded.
            if (level == m_CurrentLevel && m_CurrentLevel == m_QueuedLevel)
                return false;
            m_CurrentLevel = m_QueuedLevel = level;
            return true;
        }
        if (song != CVirtualArray::NotFound &&
            m_pStream->PlayMixed(CJukeBox::PlayList.GetFileFullPathName(song), 1.0f, changed)) {
            ClearChangedFlagsOfSong(song);
            m_PlayingSong = song;
            m_Elapsed = 0.0f;
            m_CurrentLevel = m_QueuedLevel = level;
            return true;
        }
        // Another format, channel count or rate: no cross-fade.
        m_pStream->Stop();
    }
    return StartPlain(level, song);
}

CStreamSound* CMusicMixer::Stream()
{
    if (!m_pStream)
        m_pStream = new CStreamSound;
    return m_pStream;
}

bool CMusicMixer::StartPlain(unsigned int level, unsigned int song)
{
    // No fade belongs to a plain start, so the clock is put at its end and the next switch is
    // taken at once.
    m_Elapsed = m_MixerData.m_NumSecondsToSwitch;
    m_CurrentLevel = m_QueuedLevel = level;
    if (song != CVirtualArray::NotFound && Stream()->Play(CJukeBox::PlayList.GetFileFullPathName(song), 0, true)) {
        ClearChangedFlagsOfSong(song);
        m_PlayingSong = song;
        m_RetryPause = 0.0f;
        m_RetryWait = 0.0f;
        return true;
    }
    // Not playable: tried again after a pause that grows with every failure.
    ++m_FailedStarts;
    m_PlayingSong = CVirtualArray::NotFound;
    // Pauses run 1, 2, 4, 8, 16 and then 30 seconds, as 32 is cut to the longest; a successful
    // start resets them to 0.
    m_RetryPause = m_RetryPause > 0.0f ? std::min(m_RetryPause * 2.0f, kLongestRetryPause) : kFirstRetryPause;
    m_RetryWait = m_RetryPause;
    return true;
}

void CMusicMixer::Update(float dt)
{
    if (PlayListIsEmpty())
        return;
    const float switchTime = m_MixerData.m_NumSecondsToSwitch;
    const float t = m_Elapsed;
    m_Elapsed += dt;
    if (t < switchTime && m_pStream) {
        // The ratio uses the time before this update: with a switch time of 5, the first update
        // after a switch gives 1.0 and t = 2.5 gives 0.5. A switch time of 0 does not get here,
        // which keeps the division defined.
        m_pStream->SetSecondBufferRatio(1.0f - t / switchTime);
        if (m_Elapsed >= switchTime)
            m_pStream->StopSecondBuffer();
    }
    if (m_Elapsed >= switchTime && m_QueuedLevel != m_CurrentLevel)
        InternalSwitchToTrack(m_QueuedLevel);

    // Covers a stream that was not started yet as well as one that stopped. Without an earlier
    // failure m_RetryWait is 0, so the restart comes in this same update.
    if (!m_pStream || !m_pStream->IsPlaying()) {
        m_RetryWait -= dt;
        if (m_RetryWait <= 0.0f) {
            m_RetryWait = 0.0f;
            m_Elapsed = switchTime;
            if (m_pStream)
                m_pStream->Stop();
            StartPlain(m_CurrentLevel, SongOfLevel(m_CurrentLevel));
        }
        if (!m_pStream || !m_pStream->IsPlaying())
            return;
    }

    const int volume = JukeboxVolume();
    const int master = CSoundDevice::Instance()->GetMasterVolume();
    if (!m_HaveMasterVolume) {
        m_LastMasterVolume = master;
        m_HaveMasterVolume = true;
    }
    if (m_pStream->GetVolume() != volume || master != m_LastMasterVolume)
        m_pStream->SetVolume(volume);
    m_LastMasterVolume = master;
}

void CMusicMixer::CheckOnTheMusic()
{
    if (m_pStream)
        m_pStream->Update();
}
