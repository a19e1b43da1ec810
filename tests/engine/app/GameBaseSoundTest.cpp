// The application frame's sound steps over OpenAL Soft's null device: the device, the sound list,
// the sound options, the jukebox and the start music at start-up; the tick and the music check
// of every update; the play-sound and idle messages; muting while inactive; stopping on quit;
// and the shutdown order.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <optional>
#include <string>

#include "FakeClocks.h"
#include "ProgramFolder.h"
#include "SoundFiles.h"
#include "TestGame.h"
#include "app/MainLoop.h"
#include "platform/WindowSDL.h"
#include "runtime/CoreMessages.h"
#include "runtime/File.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"

using namespace SoundFiles;

namespace {

class GameBaseSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.emplace();
        m_Clocks.emplace(1000, 1000000);
        m_Folder->Write("Data/Sounds/UI/Click.wav", ToneWave(1.0, 22050));
        m_Folder->Write("Data/Music/Theme.wav", ToneWave(3.0, 22050, 2, 440.0));
        m_Folder->Write("Data/Music/Other.wav", ToneWave(3.0, 22050, 2, 660.0));
        m_Folder->WriteConfig({"Music Volume=-500", "Master Volume=3333"});
    }
    void TearDown() override
    {
        DeleteTestGame(m_Game);
        m_Clocks.reset();
        m_Folder.reset();
    }
    void StartGame(const char* startMusic) { m_Game = new CTestGame(nullptr, startMusic); }
    static const char* CurrentSong()
    {
        const char* song = CJukeBox::PlayList.GetCurrentFilePartialPathName();
        return song ? song : "";
    }
    static float ListenerGain()
    {
        ALfloat gain = -1.0f;
        alGetListenerf(AL_GAIN, &gain);
        return gain;
    }

    std::optional<CProgramFolder> m_Folder;
    std::optional<CFakeClocks> m_Clocks;
    CTestGame* m_Game = nullptr;
};

}  // namespace

TEST_F(GameBaseSoundTest, StartUpOpensTheDeviceListsTheSoundsAppliesTheSettingsAndStartsTheStartMusic)
{
    const struct {
        const char* startMusic;
        bool musicOn;
    } cases[] = {{"Theme.ogg", true}, {"Missing.wav", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startMusic ? c.startMusic : "no start music");
        StartGame(c.startMusic);
        EXPECT_NE(alcGetCurrentContext(), nullptr) << "the audio device is open";
        EXPECT_EQ(SoundList.GetNumItems(), 1u);
        EXPECT_NE(SoundList.Find("UI/Click.wav"), CVirtualArray::NotFound);
        EXPECT_FLOAT_EQ(CSoundDevice::Instance()->GetSFxRatio(), 1.0f) << "the sound options were applied";
        CJukeBox* jukebox = CJukeBox::GetIfExists();
        ASSERT_NE(jukebox, nullptr) << "the jukebox is made with or without start music";
        EXPECT_EQ(CJukeBox::PlayList.GetNumItems(), 2u);
        EXPECT_EQ(jukebox->GetMusicOn(), c.musicOn);
        if (c.musicOn) {
            // The program folder is writable: the music was checked on at once, so it plays
            // before the first update (the ".wav" of the name asked for).
            EXPECT_TRUE(jukebox->IsPlaying());
            EXPECT_STREQ(CurrentSong(), "Theme.wav");
            EXPECT_EQ(jukebox->GetVolume(), -500);
        } else {
            EXPECT_FALSE(jukebox->IsPlaying());
        }
        DeleteTestGame(m_Game);
    }
}

TEST_F(GameBaseSoundTest, EveryUpdateTicksTheDeviceAndChecksOnTheMusic)
{
    StartGame("Theme.wav");
    CJukeBox* jukebox = CJukeBox::GetIfExists();
    ASSERT_NE(jukebox, nullptr);
    const uint32_t ticks = CSoundDevice::Instance()->GetTicCounter();
    m_Game->Update(1.0f / 60.0f);
    m_Game->Update(1.0f / 60.0f);
    EXPECT_EQ(CSoundDevice::Instance()->GetTicCounter(), ticks + 2);

    // Music muted in the options: the next update stops the stream; turned up, it plays again.
    jukebox->SetMusicVolume(CJukeBox::kNoMusicVolume);
    m_Game->Update(1.0f / 60.0f);
    EXPECT_FALSE(jukebox->IsPlaying());
    jukebox->SetMusicVolume(-800);
    m_Game->Update(1.0f / 60.0f);
    EXPECT_TRUE(jukebox->IsPlaying());
    EXPECT_EQ(jukebox->GetVolume(), -800);
}

TEST_F(GameBaseSoundTest, ThePlaySoundMessagePlaysFromTheSoundListAndTheIdleMessageChecksTheMusic)
{
    StartGame("Theme.wav");
    CSoundDevice* device = CSoundDevice::Instance();
    EXPECT_EQ(device->GetNumSoundsPlaying(-1), 0u);
    CPlaySoundMessage click("UI/Click.wav");
    EXPECT_TRUE(CMessage::Broadcast(&click));
    EXPECT_EQ(device->GetNumSoundsPlaying(-1), 1u);
    CPlaySoundMessage missing("UI/Nothing.wav");
    EXPECT_TRUE(CMessage::Broadcast(&missing)) << "the handler answers true whatever it found";
    EXPECT_EQ(device->GetNumSoundsPlaying(-1), 1u);

    // A song asked for plays at the next check on the music: here the idle message's.
    CJukeBox::GetIfExists()->PlayMusic("Other.wav");
    EXPECT_STREQ(CurrentSong(), "Theme.wav");
    CMessage idle(GetDoIdleProcessingMessageID());
    EXPECT_TRUE(CMessage::Broadcast(&idle));
    EXPECT_STREQ(CurrentSong(), "Other.wav");
    EXPECT_TRUE(CJukeBox::GetIfExists()->IsPlaying());
}

TEST_F(GameBaseSoundTest, SoundIsSilentWhileInactiveAndAQuitStopsEveryEffect)
{
    StartGame("Theme.wav");
    CSystemEventSink* sink = GetApplicationEventSink();
    ASSERT_EQ(GetSystemEventSink(), sink);

    // The event pump's report of a lost focus silences the listener.
    sink->SoundStateForAppState(false);
    EXPECT_EQ(ListenerGain(), 0.0f);
    sink->SoundStateForAppState(true);
    EXPECT_EQ(ListenerGain(), 1.0f);

    // The main loop's report: SDL says active (the dummy driver always does) while the game
    // was not, so both the game and the sound become active.
    sink->SoundStateForAppState(false);
    m_Game->SetApplicationActive(false);
    MainLoopPass();
    EXPECT_TRUE(m_Game->IsApplicationActive());
    EXPECT_EQ(ListenerGain(), 1.0f);

    // The quit path stops every effect first and marks the shutdown.
    CPlaySoundMessage click("UI/Click.wav");
    CMessage::Broadcast(&click);
    ASSERT_EQ(CSoundDevice::Instance()->GetNumSoundsPlaying(-1), 1u);
    sink->StopAllSoundsForQuit();
    EXPECT_EQ(CSoundDevice::Instance()->GetNumSoundsPlaying(-1), 0u);
    EXPECT_TRUE(CGameBase::GetGameIsShuttingDown());
    CGameBase::s_GameIsShuttingDown = false;
}

namespace {

// What a music player's shutdown callback finds when it runs.
bool s_CallbackRan = false;
bool s_DataStillMounted = false;
bool s_JukeboxStillThere = false;

void RecordTheShutdownCallback()
{
    s_CallbackRan = true;
    s_DataStillMounted = CFile::Exists("Music/Theme.wav", 0);
    s_JukeboxStillThere = CJukeBox::GetIfExists() != nullptr;
}

}  // namespace

TEST_F(GameBaseSoundTest, ShutdownRemovesTheMusicPlayersWhileTheDataIsMountedThenClosesTheDevice)
{
    CSoundDevice::Instance()->AddPreShutdownCallback(&RecordTheShutdownCallback);
    StartGame("Theme.wav");
    ASSERT_TRUE(CJukeBox::GetIfExists()->IsPlaying());
    s_CallbackRan = s_DataStillMounted = s_JukeboxStillThere = false;
    DeleteTestGame(m_Game);
    EXPECT_TRUE(s_CallbackRan);
    EXPECT_TRUE(s_DataStillMounted) << "music players go before the data path closes";
    EXPECT_TRUE(s_JukeboxStillThere) << "callbacks run in the order they were registered";
    EXPECT_EQ(CJukeBox::GetIfExists(), nullptr) << "the jukebox's own callback deleted it";
    EXPECT_EQ(alcGetCurrentContext(), nullptr) << "then the device closed";
}
