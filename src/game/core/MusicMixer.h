// CMusicMixer, the three-level music mixer, as the playfield and the levels switch it, and
// CMusicMixerData, the persistent song set of a background (its three songs and switch time).
//
// Stand-in until the mixer is built: it stores the song index of each level and the current
// level, and plays nothing (SwitchToTrack answers false). The song set is real.
#pragma once

#include "object/ListProperty.h"
#include "object/Object.h"

// A song of the jukebox's play list (the files of "Music/"), stored by file name.
class CMusicMixerSongListProperty : public CListProperty {
public:
    using CListProperty::CListProperty;
    CProperty* Clone() const override { return new CMusicMixerSongListProperty(this); }
};

// The music of a background: a song of the play list for each of the three mix levels (0 full
// mix, 1 medium mix, 2 ambient) and the cross-fade time.
class CMusicMixerData : public CObject {
    DECLARE_PERSISTENT_CLASS(CMusicMixerData, CObject)
    enum CMixLevel { eFullMix = 0, eMedMix = 1, eAmbient = 2 };

    CMusicMixerData();
    ~CMusicMixerData() override;

    // The song of the level (an index into the play list); 0 for levels above 2.
    unsigned int GetSongIndex(unsigned int level) const;

    float m_NumSecondsToSwitch = 5.0f;  // "Num Seconds To Switch"
    unsigned int m_FullMixSong = 0;     // "Full Mix Song"
    unsigned int m_MedMixSong = 0;      // "Med Mix Song"
    unsigned int m_AmbientSong = 0;     // "Ambient Song" (older files: "Ambiant Song")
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
