// The jukebox: finding songs with the other extension, not restarting the playing song, the
// music volume switch, the next song after one ends, and an empty "Music/" folder.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

using namespace SoundFiles;

class JukeboxTest : public CSoundTest {
protected:
    // Sets volume 0, which is full gain, so that a song can be heard whatever the setting was.
    // Songs must be written before this call: the tests expect PlayList to hold them right
    // afterwards.
    CJukeBox* MakeJukebox()
    {
        CJukeBox* jukebox = CJukeBox::Instance();
        jukebox->SetMusicVolume(0);
        return jukebox;
    }
    static std::string Current()
    {
        const char* current = CJukeBox::PlayList.GetCurrentFilePartialPathName();
        // A null answer becomes an empty string, because a std::string must not be built from
        // null.
        return current ? current : "";
    }
};

TEST_F(JukeboxTest, ASongIsFoundUnderItsOtherExtension)
{
    Write(Data("Music/Intro.ogg"), ToneOgg(2.0, 22050));
    Write(Data("Music/Theme.wav"), ToneWave(2.0, 22050));
    CJukeBox* jukebox = MakeJukebox();
    ASSERT_EQ(CJukeBox::PlayList.GetNumItems(), 2u);
    EXPECT_FALSE(jukebox->IsPlaying());  // nothing before the first check

    // Only stores the request; the song starts at the next CheckOnTheMusic, which also clears the
    // request.
    jukebox->PlayMusic("Intro.wav");
    EXPECT_FALSE(jukebox->IsPlaying());
    jukebox->CheckOnTheMusic();
    EXPECT_TRUE(jukebox->IsPlaying());
    EXPECT_EQ(Current(), "Intro.ogg");
    EXPECT_TRUE(jukebox->GetRequestedSong().IsEmpty());

    jukebox->PlayMusic("Theme.ogg");
    jukebox->CheckOnTheMusic();
    EXPECT_EQ(Current(), "Theme.wav");
    EXPECT_TRUE(jukebox->IsPlaying());
}

TEST_F(JukeboxTest, AskingForTheSongThatPlaysDoesNotRestartIt)
{
    Write(Data("Music/Long.wav"), ToneWave(2.0, 192000, 2));
    CJukeBox* jukebox = MakeJukebox();
    jukebox->PlayMusic("Long.wav");
    jukebox->CheckOnTheMusic();
    ASSERT_TRUE(jukebox->IsPlaying());
    // The position right after the start, when only the pre-filled part has been queued.
    const long long prefill = jukebox->GetPosition();
    // The feeding thread moves on past the pre-fill; a restart would start it again.
    ASSERT_TRUE(WaitFor([&] { return jukebox->GetPosition() > prefill; }));
    // Matches although the case differs, and answers true without starting the song again.
    EXPECT_TRUE(jukebox->Play("long.WAV"));
    EXPECT_GT(jukebox->GetPosition(), prefill);
    jukebox->PlayMusic("Long.ogg");
    jukebox->CheckOnTheMusic();
    EXPECT_GT(jukebox->GetPosition(), prefill);
    EXPECT_TRUE(jukebox->IsPlaying());
}

TEST_F(JukeboxTest, MusicVolumeAtTheLimitStopsTheMusicAndRaisingItStartsASong)
{
    Write(Data("Music/Song.wav"), ToneWave(2.0, 22050));
    CJukeBox* jukebox = MakeJukebox();
    // Null names no song, so the jukebox takes one from its list.
    jukebox->PlayMusic(nullptr);
    jukebox->CheckOnTheMusic();
    ASSERT_TRUE(jukebox->IsPlaying());
    EXPECT_FLOAT_EQ(jukebox->GetSourceGain(), 1.0f);
    jukebox->SetMusicVolume(CJukeBox::kNoMusicVolume);
    jukebox->UpdateMusic(1.0f / 60);
    EXPECT_FALSE(jukebox->IsPlaying());
    jukebox->SetMusicVolume(-2000);
    jukebox->UpdateMusic(1.0f / 60);
    EXPECT_TRUE(jukebox->IsPlaying());
    // Music volume counts in hundredths of a decibel: -2000 is -20 dB, and 10 to the power of -1
    // is 0.1. Effects use the straight line of GainForVolume instead.
    EXPECT_FLOAT_EQ(jukebox->GetSourceGain(), 0.1f);
}

TEST_F(JukeboxTest, WhenASongEndsTheNextCheckStartsAnotherOfTheShuffledOrder)
{
    // Very short songs, so that the wait for the end stays brief. With just two of them, "not the
    // first" can only mean the other one.
    Write(Data("Music/A.wav"), ToneWave(0.15, 192000, 2));
    Write(Data("Music/B.wav"), ToneWave(0.15, 192000, 2));
    CJukeBox* jukebox = MakeJukebox();
    jukebox->PlayMusic(nullptr);
    jukebox->CheckOnTheMusic();
    ASSERT_TRUE(jukebox->IsPlaying());
    const std::string first = Current();
    ASSERT_TRUE(WaitFor([&] { return !jukebox->IsPlaying(); }));
    jukebox->CheckOnTheMusic();
    EXPECT_TRUE(jukebox->IsPlaying());
    // A shuffled order never starts with the song given out last.
    EXPECT_NE(Current(), first);
}

TEST_F(JukeboxTest, AnEmptyMusicFolderSilencesTheJukeboxAtTheFirstCheck)
{
    CJukeBox* jukebox = MakeJukebox();
    EXPECT_EQ(CJukeBox::PlayList.GetNumItems(), 0u);
    jukebox->CheckOnTheMusic();
    EXPECT_EQ(jukebox->GetMusicVolume(), 0);  // music is not on yet: nothing changes
    jukebox->PlayMusic(nullptr);
    jukebox->CheckOnTheMusic();
    EXPECT_FALSE(jukebox->IsPlaying());
    // Once music has been asked for and there is no song, the check itself turns the volume down.
    EXPECT_EQ(jukebox->GetMusicVolume(), -3333);
}

TEST_F(JukeboxTest, TheShutdownCallbackDeletesTheJukebox)
{
    Write(Data("Music/Song.wav"), ToneWave(2.0, 22050));
    CJukeBox* jukebox = MakeJukebox();
    jukebox->PlayMusic(nullptr);
    jukebox->CheckOnTheMusic();
    EXPECT_EQ(CJukeBox::GetIfExists(), jukebox);
    // The qualified name calls the base class version directly and skips an override in the OpenAL
    // device.
    Device()->CSoundDevice::ShutdownSoundSystem();  // the pre-shutdown callbacks only
    // The jukebox pointer is dangling from here on; only GetIfExists may be asked.
    EXPECT_EQ(CJukeBox::GetIfExists(), nullptr);
}
