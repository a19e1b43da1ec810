// The music mixer's stand-in: song indexes stored, nothing played.
#include "game/core/MusicMixer.h"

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
        SetTrackToSongIndex(i, data->m_SongIndex[i]);
    SwitchToTrack(useLevel ? level : m_CurrentLevel);
}

void CMusicMixer::Update(float) {}
