// The music mixer's stand-in (song indexes stored, nothing played) and the persistent song set.
#include "game/core/MusicMixer.h"

#include "object/PropertyDeclaration.h"
#include "sound/Jukebox.h"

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

CMusicMixer* CMusicMixer::Instance()
{
    static CMusicMixer s_Mixer;
    return &s_Mixer;
}

void CMusicMixer::SetTrackToSongIndex(unsigned int level, unsigned int songIndex)
{
    if (level < kLevels)
        m_SongIndex[level] = songIndex;
}

bool CMusicMixer::SwitchToTrack(unsigned int level)
{
    if (level < kLevels)
        m_CurrentLevel = level;
    return false;
}

void CMusicMixer::SetMusicMixerData(CMusicMixerData* data, bool useLevel, unsigned int level)
{
    if (!data)
        return;
    for (unsigned int i = 0; i < kLevels; ++i)
        SetTrackToSongIndex(i, data->GetSongIndex(i));
    SwitchToTrack(useLevel ? level : m_CurrentLevel);
}

void CMusicMixer::Update(float) {}
