// The jukebox: the background-music player. A stream with a shuffled play list of every music
// file below "Music/", a music volume and a music-on switch; once switched on it keeps a song
// playing and starts the next one of the play list when a song ends.
#pragma once

#include "object/FileList.h"
#include "object/RemapList.h"
#include "runtime/JString.h"
#include "sound/StreamSound.h"

// The play list: a file list that also finds a name with ".wav" and ".ogg" swapped, and names
// files had before they were renamed.
class CSoundFileList : public CFileList {
public:
    using CFileList::Find;
    // The exact name (letter case ignored), then the name with its extension swapped, then
    // the legacy names; NotFound otherwise.
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    // oldName finds the entry currentName finds (a missing currentName is fatal).
    void AddRemapLegacyNameEntry(const char* oldName, const char* currentName);

private:
    unsigned int FindExact(const char* name);

    CRemapList m_LegacyNames;
};

class CJukeBox : public CStreamSound {
public:
    // Music volumes at or below this are no music.
    static constexpr int kNoMusicVolume = -3333;

    // The jukebox, made on first use: its play list is built from "Music/" (".wav" and
    // ".ogg", shuffled) and it registers its shutdown with the sound device.
    static CJukeBox* Instance();
    // The jukebox if it exists, else null (nothing is made).
    static CJukeBox* GetIfExists();
    // Deletes the jukebox (stopping its stream and thread); the sound device calls it before
    // the audio system closes.
    static void ShutDownJukeBoxCallback();

    static CSoundFileList PlayList;
    // Fills the play list with every ".wav" and ".ogg" below "Music/" (made with the jukebox;
    // tests and tools that read song names without a jukebox call it themselves).
    static int BuildPlayList();

    // Switches the music on; the song (null: the next of the play list) plays at the next check.
    void PlayMusic(const char* songName);
    // Keeps a song playing while music is on and the volume is above -3333; stops the stream
    // otherwise. When no song can be played the music volume drops to -3333.
    void CheckOnTheMusic();
    // Called on every fixed update: checks on the music.
    void UpdateMusic(float seconds);
    // Plays the named song (a song that is playing already goes on), or with null the next song
    // of the shuffled order unless one plays. False when nothing could be played.
    bool Play(const char* songName);

    int GetMusicVolume() const { return m_MusicVolume; }
    // Stores the music volume; the stream hears of it at the next check.
    void SetMusicVolume(int volume) { m_MusicVolume = volume; }
    bool GetMusicOn() const { return m_MusicOn; }
    const CJString& GetRequestedSong() const { return m_RequestedSong; }

private:
    CJukeBox() = default;
    ~CJukeBox() = default;

    int m_MusicVolume = 0;
    CJString m_RequestedSong;  // empty when none
    bool m_MusicOn = false;
};
