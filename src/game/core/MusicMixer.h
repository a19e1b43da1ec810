// CMusicMixer, the three-level music mixer, as the playfield and the levels switch it.
//
// Stand-in until the mixer is built: it stores the song index of each level and the current
// level, and plays nothing (SwitchToTrack answers false).
#pragma once

// The music of a level: a song index for each of the three levels and the switch time.
class CMusicMixerData {
public:
    unsigned int m_SongIndex[3] = {0, 0, 0};
    float m_SwitchTime = 1.0f;
};

class CMusicMixer {
public:
    static constexpr unsigned int kLevels = 3;

    static CMusicMixer* Instance();

    // Stores the level's song (an index into the jukebox's play list).
    void SetTrackToSongIndex(unsigned int level, unsigned int songIndex);
    // Switches to the level; true when a switch started or was queued.
    bool SwitchToTrack(unsigned int level);
    void SetMusicMixerData(CMusicMixerData* data, bool useLevel, unsigned int level);
    void Update(float dt);

    unsigned int GetSongIndex(unsigned int level) const { return level < kLevels ? m_SongIndex[level] : 0; }
    unsigned int GetCurrentLevel() const { return m_CurrentLevel; }

private:
    CMusicMixer() = default;
    unsigned int m_SongIndex[kLevels] = {0, 0, 0};
    unsigned int m_CurrentLevel = 0;
};
