/*
 * Keeps background music running from a shuffled list of the files in "Music/". PlayMusic just
 * records a wish; UpdateMusic, called regularly, compares it with what is playing and starts,
 * changes or stops the stream through Play. When a song ends, the next update moves on to the
 * following list entry. The jukebox is created on first use, together with its play list, and is
 * deleted by a callback that the sound device runs before shutting down.
 */
#include "sound/Jukebox.h"

#include "runtime/File.h"
#include "sound/Sound.h"

CSoundFileList CJukeBox::PlayList;

namespace {

CJukeBox* g_pJukeBox = nullptr;

}  // namespace

// ======================================================================================
// CSoundFileList
// ======================================================================================

unsigned int CSoundFileList::FindExact(const char* name)
{
    const CJString wanted(name);
    for (unsigned int i = 0; i < GetNumItems(); ++i)
        if (wanted.CompareNoCase(GetFilePartialPathName(i)) == 0)
            return i;
    return NotFound;
}

// Tries the exact name, then the same name with the other extension, then the legacy names.
// "Theme.wav" thus finds "Theme.ogg" when just that file exists, and a real file wins over a
// legacy entry. The hint is ignored.
unsigned int CSoundFileList::Find(const char* name, unsigned int)
{
    if (!name || !*name)
        return NotFound;
    unsigned int index = FindExact(name);
    if (index != NotFound)
        return index;
    CJString swapped(name);
    if (swapped.StripSufixIfPresent(".wav"))
        index = FindExact((swapped + ".ogg").GetCharPtr());
    else if (swapped.StripSufixIfPresent(".ogg"))
        index = FindExact((swapped + ".wav").GetCharPtr());
    if (index != NotFound)
        return index;
    const int32_t legacy = m_LegacyNames.Find(name);
    return legacy < 0 ? NotFound : unsigned(legacy);
}

void CSoundFileList::AddRemapLegacyNameEntry(const char* oldName, const char* currentName)
{
    // The current name is resolved to an index right now, so the play list must be built before
    // remaps are added.
    m_LegacyNames.Add(CJString(oldName), int32_t(FindNoFail(currentName, NotFound)));
}

// ======================================================================================
// CJukeBox
// ======================================================================================

CJukeBox* CJukeBox::Instance()
{
    if (!g_pJukeBox) {
        g_pJukeBox = new CJukeBox;
        BuildPlayList();
        CSoundDevice::Instance()->AddPreShutdownCallback(&CJukeBox::ShutDownJukeBoxCallback);
    }
    return g_pJukeBox;
}

int CJukeBox::BuildPlayList()
{
    CFileEnumInputs request;
    request.SetFileLookInAndExtension("Music/", "wav");
    request.AppendAdditionalExtension("ogg");
    return PlayList.BuildList(&request, CFileList::Shuffled, nullptr, 0);
}

CJukeBox* CJukeBox::GetIfExists() { return g_pJukeBox; }

void CJukeBox::ShutDownJukeBoxCallback()
{
    CJukeBox* jukebox = g_pJukeBox;
    // Cleared before the delete, so GetIfExists cannot hand out an object that is being destroyed.
    g_pJukeBox = nullptr;
    delete jukebox;
}

void CJukeBox::PlayMusic(const char* songName)
{
    // A second call before the next update replaces the first; a null name leaves the choice to
    // the list.
    m_RequestedSong = songName ? songName : "";
    m_MusicOn = true;
}

void CJukeBox::UpdateMusic(float) { CheckOnTheMusic(); }

void CJukeBox::CheckOnTheMusic()
{
    // Copied because a failed start overwrites the member below, while the last line still needs
    // the value.
    const int volume = m_MusicVolume;
    if (!m_MusicOn || volume <= kNoMusicVolume) {
        // A request made while music is off or silent is not cleared here, so it is served once
        // music can play again.
        if (IsPlaying())
            Stop();
        return;
    }
    if (!IsPlaying()) {
        SetVolume(volume);
        // Play gets a pointer into this copy, so the member can be emptied first. Emptying makes a
        // request count once; later songs follow list order.
        const CJString song(m_RequestedSong);
        m_RequestedSong.Empty();
        Play(song.ContainsSomething() ? song.GetCharPtr() : nullptr);
        // Nothing could be played: stay silent until the volume is set again.
        if (!IsPlaying())
            m_MusicVolume = kNoMusicVolume;
    } else if (m_RequestedSong.ContainsSomething()) {
        const CJString song(m_RequestedSong);
        m_RequestedSong.Empty();
        Play(song.GetCharPtr());
    }
    SetVolume(volume);
}

bool CJukeBox::Play(const char* songName)
{
    const bool named = songName && *songName;
    unsigned int entry = CVirtualArray::NotFound;
    if (named) {
        entry = PlayList.Find(songName, CVirtualArray::NotFound);
        // Asking for the song already playing leaves it running instead of restarting it. An
        // unknown name does stop the current song and falls through to the next entry.
        if (IsPlaying() && entry != CVirtualArray::NotFound) {
            const char* current = PlayList.GetCurrentFilePartialPathName();
            if (current && CJString(PlayList.GetFilePartialPathName(entry)).CompareNoCase(current) == 0)
                return true;  // that song plays already
        }
        Stop();
    } else if (IsPlaying()) {
        return true;
    }
    if (PlayList.GetNumItems() == 0)
        return false;
    // The named entry is given out now; a name the list lacks gives the next entry in order.
    const char* preferred = nullptr;
    // Declared outside the block because preferred points into it until the list has been asked.
    CJString entryName;
    if (entry != CVirtualArray::NotFound) {
        entryName = PlayList.GetFilePartialPathName(entry);
        preferred = entryName.GetCharPtr();
    }
    const char* path = PlayList.GetNextFileFullPathName(preferred);
    if (!path)
        return false;
    const CJString fullPath(path);  // the list's work buffer is overwritten by the next call
    return CStreamSound::Play(fullPath.GetCharPtr(), 0, false);
}
