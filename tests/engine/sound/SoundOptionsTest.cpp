// The sound settings applied at start-up, and the entry steps of the sound area.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "runtime/Config.h"
#include "sound/SoundOptions.h"
#include "sound/SoundSystem.h"

using namespace SoundFiles;

// Writes settings through ConfigFile, applies them with InitSoundOptions and reads the outcome
// back from the sound device and the jukebox. Settings stay in the configuration for the rest of a
// test, so later steps build on earlier ones. The last test takes the SoundSystem functions
// through one run, from start-up over music, effects and loss of focus to shutdown. The device is
// shared by the whole process and therefore has to be opened again at the end.
class SoundOptionsTest : public CSoundTest {};

TEST_F(SoundOptionsTest, AnEmptyConfigurationGivesTheDefaults)
{
    // Values other than the defaults come first, so the checks prove that InitSoundOptions sets
    // them and does not merely leave them alone.
    Device()->SetMasterVolume(-5);
    Device()->SetSFxRatio(0.0f);
    Device()->SetMasterStereo(false);
    InitSoundOptions();
    EXPECT_EQ(Device()->GetMasterVolume(), 0);
    EXPECT_EQ(Device()->GetSFxRatio(), 1.0f);
    EXPECT_TRUE(Device()->GetMasterStereo());
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -1112);
    EXPECT_FALSE(CJukeBox::Instance()->IsPlaying());
    EXPECT_FALSE(Exists(User("Config.INI")));  // nothing needed writing
}

TEST_F(SoundOptionsTest, SettingsAreAppliedAndTheEffectsRatioIsBroughtIntoRange)
{
    // The ratio is kept within 0.5 to 1. A number outside it, or nan, is corrected and written
    // back with six decimals, while a number in range keeps its text. Text that is no number gives
    // 0.5 but stays in the file, and " 0.8 " loses only its trailing blank.
    struct {
        const char* sfxVolume;
        float ratio;
        const char* written;  // what the key holds afterwards
    } cases[] = {{"0.2", 0.5f, "0.500000"}, {"3", 1.0f, "1.000000"}, {"0.75", 0.75f, "0.75"},
                 {"nan", 0.5f, "0.500000"}, {"loud", 0.5f, "loud"},  {" 0.8 ", 0.8f, " 0.8"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ConfigFile.WriteString("SFx Voume", CJString(c.sfxVolume)));
        InitSoundOptions();
        EXPECT_FLOAT_EQ(Device()->GetSFxRatio(), c.ratio) << c.sfxVolume;
        CJString stored;
        ConfigFile.GetString("SFx Voume", &stored);
        EXPECT_STREQ(stored.GetCharPtr(), c.written) << c.sfxVolume;
    }

    // The master setting is a slider from which 3333 is taken: 1333 - 3333 = -2000. The music
    // setting is already a volume and is applied as it is.
    ConfigFile.WriteInt("Master Volume", 1333);
    ConfigFile.WriteInt("Music Volume", -500);
    ConfigFile.WriteInt("Stereo Sounds", 0);
    InitSoundOptions();
    EXPECT_EQ(Device()->GetMasterVolume(), -2000);
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -500);
    EXPECT_FALSE(Device()->GetMasterStereo());

    // The mute flags win over the volumes still stored from the step above, and each has its own
    // silent value: -10000, ratio 0 and -3333.
    ConfigFile.WriteInt("Master Mute", 1);
    ConfigFile.WriteInt("SFx Mute", 1);
    ConfigFile.WriteInt("Music Mute", 1);
    InitSoundOptions();
    EXPECT_EQ(Device()->GetMasterVolume(), -10000);
    EXPECT_EQ(Device()->GetSFxRatio(), 0.0f);
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -3333);

    // Values from a settings file are brought into their ranges before they reach the device:
    // master slider 0..3333, music volume -3333..0.
    ConfigFile.WriteInt("Master Mute", 0);
    ConfigFile.WriteInt("Music Mute", 0);
    // The limits must be applied before 3333 is taken off the slider, because subtracting it from
    // -2147483648 would overflow an int.
    struct {
        const char* master;
        const char* music;
        int masterVolume;
        int musicVolume;
    } clamped[] = {{"-2147483648", "2147483647", -3333, 0},
                   {"99999", "-99999", 0, -3333},
                   {"3333", "0", 0, 0},
                   {"0", "-3333", -3333, -3333}};
    for (const auto& c : clamped) {
        ConfigFile.WriteString("Master Volume", CJString(c.master));
        ConfigFile.WriteString("Music Volume", CJString(c.music));
        InitSoundOptions();
        EXPECT_EQ(Device()->GetMasterVolume(), c.masterVolume) << c.master;
        EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), c.musicVolume) << c.music;
    }
    // "SFx Mute" is still 1 from above, so the effects ratio is 0 and even full volume 0 comes out
    // as -3333.
    EXPECT_EQ(Device()->AdjustForSFXVolume(0), -3333);
}

TEST_F(SoundOptionsTest, TheEntryStepsRunTheSoundOfTheApplicationFrame)
{
    // The files have to exist before SoundSystemStartup, which builds the sound list from the
    // folder.
    Write(Data("Sounds/UI/Button Action.wav"), ToneWave(0.5, 22050));
    Write(Data("Music/Intro.ogg"), ToneOgg(1.0, 22050));
    Write(Data("Music/Other.ogg"), ToneOgg(1.0, 22050));
    EXPECT_TRUE(SoundSystemStartup());
    EXPECT_EQ(SoundList.GetNumItems(), 1u);
    EXPECT_EQ(CJukeBox::Instance()->GetMusicVolume(), -1112);

    EXPECT_FALSE(SoundSystemStartMusic("Missing.ogg"));
    EXPECT_TRUE(SoundSystemStartMusic("Intro.ogg"));
    SoundSystemCheckMusic();
    EXPECT_TRUE(CJukeBox::Instance()->IsPlaying());
    EXPECT_STREQ(CJukeBox::PlayList.GetCurrentFilePartialPathName(), "Intro.ogg");

    const uint32_t tick = Device()->GetTicCounter();
    SoundSystemUpdate(1.0f / 60);
    EXPECT_EQ(Device()->GetTicCounter(), tick + 1);
    EXPECT_TRUE(SoundSystemPlaySound("UI/Button Action.wav"));
    EXPECT_FALSE(SoundSystemPlaySound("Nope.wav"));
    // Only the effect is counted: the music is playing as well but is no part of this number, and
    // the unknown name added nothing.
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 1u);

    SoundSystemSetApplicationActive(false);
    // A listener gain cannot be negative, so -1 would reveal a query that wrote nothing.
    ALfloat gain = -1.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.0f);
    SoundSystemSetApplicationActive(true);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);

    SoundSystemStopAllSounds();
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 0u);
    SoundSystemRunPreShutdownCallbacks();
    // GetIfExists is used so that the check itself does not bring a new jukebox into being.
    EXPECT_EQ(CJukeBox::GetIfExists(), nullptr);
    // The sounds go while the device is still open, since OpenAL can delete buffers only with a
    // current context.
    SoundList.RemoveAll();
    SoundSystemShutdown();
    EXPECT_FALSE(static_cast<CSoundDeviceOpenAL*>(Device())->IsOpen());
    EXPECT_TRUE(Device()->StartupSoundSystem());  // the next test's device
}
