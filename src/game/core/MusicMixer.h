// CMusicMixer, the three-level music mixer the playfield, the levels and the game object switch,
// and CMusicMixerData, the persistent song set of a background (its three songs and switch time).
#pragma once

#include "object/ListProperty.h"
#include "object/Object.h"

class CStreamSound;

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

// The game's music: three mix levels of one piece (0 full mix, 1 medium mix, 2 ambient), each a
// song of the jukebox's play list; switching level cross-fades from the playing song to the
// level's song on one streamed-music player. One instance, deleted when the sound device shuts
// down. Every operation does nothing while the play list is empty.
class CMusicMixer : public CObject {
    DECLARE_PERSISTENT_CLASS(CMusicMixer, CObject)
    static constexpr unsigned int kLevels = 3;
    // The level the mixer starts on.
    static unsigned int s_StartupMixLevel;

    CMusicMixer();
    ~CMusicMixer() override;

    // Made on first use; the sound device's shutdown deletes it (and a later call makes another).
    static CMusicMixer* Instance();
    // The mixer if it exists, else null.
    static CMusicMixer* GetIfExists();
    // The sound device's pre-shutdown callback: deletes the mixer, which stops its music.
    static void ShutDownSoundMixerCallback();

    // Stores the level's song (an index into the jukebox's play list) and marks it changed when
    // it differs; an unchanged song clears the mark.
    void SetTrackToSongIndex(unsigned int level, unsigned int songIndex);
    // Switches to the level: true when a switch started or was queued, false when nothing
    // changed or the play list is empty.
    bool SwitchToTrack(unsigned int level);
    // Takes the three songs and the switch time, then switches to the level (useLevel) or again
    // to the current one, so that a changed song takes effect.
    void SetMusicMixerData(CMusicMixerData* data, bool useLevel, unsigned int level);
    // Once per game update: the cross-fade, a queued switch, a restart of stopped music and the
    // volume.
    void Update(float dt);
    // The stream's housekeeping.
    void CheckOnTheMusic();

    // ---- Observation ----
    unsigned int GetSongIndex(unsigned int level) const { return m_MixerData.GetSongIndex(level); }
    unsigned int GetCurrentLevel() const { return m_CurrentLevel; }
    unsigned int GetQueuedLevel() const { return m_QueuedLevel; }
    bool GetSongChanged(unsigned int level) const { return level < kLevels && m_Changed[level]; }
    float GetElapsed() const { return m_Elapsed; }
    float GetSwitchTime() const { return m_MixerData.m_NumSecondsToSwitch; }
    // The play-list index the stream was last started or cross-faded to; NotFound before.
    unsigned int GetPlayingSong() const { return m_PlayingSong; }
    // Starts of a song that could not be played, and the seconds until the next try.
    unsigned int GetFailedStarts() const { return m_FailedStarts; }
    float GetSecondsToNextRetry() const { return m_RetryWait; }
    // The streamed-music player, made when music is first started (null before).
    CStreamSound* GetStream() const { return m_pStream; }

private:
    bool InternalSwitchToTrack(unsigned int level);
    bool StartPlain(unsigned int level, unsigned int song);
    // The player, made on first use.
    CStreamSound* Stream();
    void ClearChangedFlagsOfSong(unsigned int song);
    // The play-list song of the level; NotFound for a song the play list does not hold.
    unsigned int SongOfLevel(unsigned int level) const;
    static bool PlayListIsEmpty();
    static int JukeboxVolume();

    float m_Elapsed = 0.0f;           // seconds since the last switch started
    CMusicMixerData m_MixerData;      // "Mixer Data"
    unsigned int m_CurrentLevel = 2;  // "Debug/Cur Song Index"
    unsigned int m_QueuedLevel = 2;   // "Debug/Qued Song Index"
    bool m_Changed[kLevels] = {false, false, false};
    CStreamSound* m_pStream = nullptr;  // owned
    unsigned int m_PlayingSong = 0xFFFFFFFFu;
    int m_LastMasterVolume = 0;
    bool m_HaveMasterVolume = false;
    // A song that could not be started is tried again after a pause that doubles each time.
    float m_RetryWait = 0.0f;
    float m_RetryPause = 0.0f;
    unsigned int m_FailedStarts = 0;
};

// Set when the sound device's shutdown deleted the mixer.
extern bool g_WasShutDown;
