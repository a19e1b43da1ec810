// The music mixer over OpenAL Soft's null device: cross-fades and the queue, a switch that
// changes nothing, a song of another rate, restarting stopped music, retrying a song that cannot
// be played, the volume, an empty "Music/" folder and the shutdown.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "game/core/MusicMixer.h"
#include "sound/StreamSound.h"

using namespace SoundFiles;

namespace {

class MusicMixerTest : public CSoundTest {
protected:
    void SetUp() override
    {
        CSoundTest::SetUp();
        g_WasShutDown = false;
    }
    void TearDown() override
    {
        CMusicMixer::ShutDownSoundMixerCallback();
        CSoundTest::TearDown();
        CJukeBox::BuildPlayList();  // the folder is gone: an empty list for the next test
    }
    // Three songs at 22,050 Hz and one at 44,100 Hz, in the play list the jukebox makes.
    void WriteMusic()
    {
        Write(Data("Music/Full.wav"), ToneWave(2.0, 22050));
        Write(Data("Music/Medium.wav"), ToneWave(2.0, 22050));
        Write(Data("Music/Ambient.wav"), ToneWave(2.0, 22050));
        Write(Data("Music/Fast.wav"), ToneWave(2.0, 44100));
        CJukeBox::Instance()->SetMusicVolume(-500);
        ASSERT_EQ(CJukeBox::PlayList.GetNumItems(), 4u);
    }
    static unsigned int Song(const char* name) { return CJukeBox::PlayList.Find(name); }
    // The mixer with the three levels' songs and the switch time, playing level 2 plainly.
    CMusicMixer* Playing(float switchTime = 2.0f)
    {
        CMusicMixerData data;
        data.m_NumSecondsToSwitch = switchTime;
        data.m_FullMixSong = Song("Full.wav");
        data.m_MedMixSong = Song("Medium.wav");
        data.m_AmbientSong = Song("Ambient.wav");
        CMusicMixer* mixer = CMusicMixer::Instance();
        // A new mixer is still in its first switch time: the level is queued, and the first
        // update finds nothing playing and starts it.
        mixer->SetMusicMixerData(&data, true, 2);
        mixer->Update(0.0f);
        EXPECT_TRUE(mixer->GetStream() && mixer->GetStream()->IsPlaying());
        EXPECT_EQ(mixer->GetPlayingSong(), Song("Ambient.wav"));
        EXPECT_EQ(mixer->GetElapsed(), switchTime) << "a plain start runs no cross-fade";
        return mixer;
    }
};

}  // namespace

TEST_F(MusicMixerTest, ASecondSwitchDuringACrossFadeIsQueuedUntilTheFadeEnds)
{
    WriteMusic();
    CMusicMixer* mixer = Playing(2.0f);
    ASSERT_TRUE(mixer->SwitchToTrack(0));
    EXPECT_EQ(mixer->GetElapsed(), 0.0f) << "cross-fading";
    EXPECT_EQ(mixer->GetPlayingSong(), Song("Full.wav"));
    EXPECT_EQ(mixer->GetCurrentLevel(), 0u);

    EXPECT_TRUE(mixer->SwitchToTrack(1));
    EXPECT_EQ(mixer->GetQueuedLevel(), 1u);
    EXPECT_EQ(mixer->GetCurrentLevel(), 0u);
    mixer->Update(1.0f);
    EXPECT_EQ(mixer->GetCurrentLevel(), 0u) << "halfway through the first fade";
    mixer->Update(1.0f);
    EXPECT_EQ(mixer->GetCurrentLevel(), 1u) << "as soon as the first fade ended";
    EXPECT_EQ(mixer->GetPlayingSong(), Song("Medium.wav"));
    EXPECT_EQ(mixer->GetElapsed(), 0.0f);
    EXPECT_TRUE(mixer->GetStream()->IsPlaying());
}

TEST_F(MusicMixerTest, SwitchingToThePlayingLevelChangesNothingUntilItsSongChanges)
{
    WriteMusic();
    CMusicMixer* mixer = Playing(2.0f);
    EXPECT_FALSE(mixer->SwitchToTrack(2));
    EXPECT_EQ(mixer->GetElapsed(), 2.0f);

    mixer->SetTrackToSongIndex(2, Song("Medium.wav"));
    EXPECT_TRUE(mixer->GetSongChanged(2));
    ASSERT_TRUE(mixer->SwitchToTrack(2));
    EXPECT_EQ(mixer->GetElapsed(), 0.0f) << "cross-fades to the new song";
    EXPECT_EQ(mixer->GetPlayingSong(), Song("Medium.wav"));
    EXPECT_FALSE(mixer->GetSongChanged(2));
    EXPECT_FALSE(mixer->GetSongChanged(1)) << "the level that had that song already";

    // Setting the same song again clears the mark: nothing to do.
    mixer->Update(2.0f);
    mixer->SetTrackToSongIndex(2, Song("Medium.wav"));
    EXPECT_FALSE(mixer->SwitchToTrack(2));
    // Another level with the same song plays on; only the level is taken.
    EXPECT_TRUE(mixer->SwitchToTrack(1));
    EXPECT_EQ(mixer->GetCurrentLevel(), 1u);
    EXPECT_EQ(mixer->GetElapsed(), 2.0f);
}

TEST_F(MusicMixerTest, ASongOfAnotherRateStartsWithoutACrossFade)
{
    WriteMusic();
    CMusicMixer* mixer = Playing(2.0f);
    mixer->SetTrackToSongIndex(0, Song("Fast.wav"));
    ASSERT_TRUE(mixer->SwitchToTrack(0));
    EXPECT_EQ(mixer->GetPlayingSong(), Song("Fast.wav"));
    EXPECT_EQ(mixer->GetElapsed(), 2.0f) << "no fade: a next switch may follow at once";
    EXPECT_TRUE(mixer->GetStream()->IsPlaying());
    EXPECT_TRUE(mixer->SwitchToTrack(2));
    EXPECT_EQ(mixer->GetPlayingSong(), Song("Ambient.wav"));
}

TEST_F(MusicMixerTest, StoppedMusicStartsAgainAndTheVolumeFollowsTheJukebox)
{
    WriteMusic();
    CMusicMixer* mixer = Playing(2.0f);
    EXPECT_EQ(mixer->GetStream()->GetVolume(), -500);
    mixer->GetStream()->Stop();
    ASSERT_FALSE(mixer->GetStream()->IsPlaying());
    mixer->Update(1.0f / 60.0f);
    EXPECT_TRUE(mixer->GetStream()->IsPlaying());
    EXPECT_EQ(mixer->GetPlayingSong(), Song("Ambient.wav"));
    EXPECT_EQ(mixer->GetCurrentLevel(), 2u);

    CJukeBox::Instance()->SetMusicVolume(-1200);
    mixer->Update(1.0f / 60.0f);
    EXPECT_EQ(mixer->GetStream()->GetVolume(), -1200);
}

TEST_F(MusicMixerTest, ASongThatCannotBePlayedIsTriedAgainAfterGrowingPauses)
{
    WriteMusic();
    Write(Data("Music/Broken.wav"), "RIFF....WAVEnothing");
    CJukeBox::BuildPlayList();
    CMusicMixer* mixer = Playing(2.0f);
    mixer->SetTrackToSongIndex(2, Song("Broken.wav"));
    EXPECT_TRUE(mixer->SwitchToTrack(2));
    EXPECT_FALSE(mixer->GetStream()->IsPlaying());
    EXPECT_EQ(mixer->GetFailedStarts(), 1u);
    EXPECT_FLOAT_EQ(mixer->GetSecondsToNextRetry(), 1.0f);

    // 1, 2, 4, 8, 16, 30, 30 seconds between tries, not one every update.
    const unsigned int kQuartersBetweenTries[] = {4, 8, 16, 32, 64, 120, 120};
    unsigned int tries = 1;
    for (unsigned int steps : kQuartersBetweenTries) {
        for (unsigned int i = 0; i + 1 < steps; ++i)
            mixer->Update(0.25f);
        EXPECT_EQ(mixer->GetFailedStarts(), tries) << steps;
        mixer->Update(0.25f);
        EXPECT_EQ(mixer->GetFailedStarts(), ++tries) << steps;
    }

    // A playable song ends the pauses.
    mixer->SetTrackToSongIndex(2, Song("Ambient.wav"));
    EXPECT_TRUE(mixer->SwitchToTrack(2));
    EXPECT_TRUE(mixer->GetStream()->IsPlaying());
    EXPECT_EQ(mixer->GetSecondsToNextRetry(), 0.0f);
}

TEST_F(MusicMixerTest, AnEmptyMusicFolderMakesEveryOperationDoNothing)
{
    CJukeBox::Instance();
    ASSERT_EQ(CJukeBox::PlayList.GetNumItems(), 0u);
    CMusicMixer* mixer = CMusicMixer::Instance();
    CMusicMixerData data;
    mixer->SetMusicMixerData(&data, true, 0);
    EXPECT_FALSE(mixer->SwitchToTrack(1));
    mixer->Update(10.0f);
    mixer->CheckOnTheMusic();
    EXPECT_EQ(mixer->GetStream(), nullptr) << "no player was made";
    EXPECT_EQ(mixer->GetElapsed(), 0.0f);
    EXPECT_EQ(mixer->GetCurrentLevel(), 2u) << "the start level";
}

TEST_F(MusicMixerTest, TheSoundDevicesShutdownDeletesTheMixer)
{
    WriteMusic();
    Playing(2.0f);
    ASSERT_NE(CMusicMixer::GetIfExists(), nullptr);
    Device()->ShutdownSoundSystem();
    EXPECT_EQ(CMusicMixer::GetIfExists(), nullptr);
    EXPECT_TRUE(g_WasShutDown);
    ASSERT_TRUE(Device()->StartupSoundSystem());
}
