// The sound device and effects over the OpenAL back end: the effect volume window, the voice
// limit and stealing, one start per update, the mute settings, copies sharing a buffer, pitch
// and pan, delayed loads and loading formats.
#include <gtest/gtest.h>

#include <filesystem>

#include "SoundTestSupport.h"
#include "runtime/Config.h"
#include "runtime/File.h"

using namespace SoundFiles;

namespace {

// 3 seconds: long enough to stay playing for a whole test.
const std::string& LongTone()
{
    // Built once and shared by the tests; being static, it also keeps the returned reference
    // valid.
    static const std::string bytes = ToneWave(3.0, 22050);
    return bytes;
}

}  // namespace

class SoundDeviceTest : public CSoundTest {};

// The expected values follow (ratio - 1) * 3333 + volume * ratio + master, cut to a whole number
// and held to -10000 to 0. For ratio 0.5 and volume -1000 that is -1666.5 - 500, so -2166.
// Positive results such as master 500 end at 0.
TEST_F(SoundDeviceTest, EffectVolumeWindowScalesByRatioAndAddsMaster)
{
    struct {
        int master;
        float ratio;
        int volume;
        int expected;
    } cases[] = {
        {0, 1.0f, 0, 0},           {0, 1.0f, -1000, -1000},    {0, 1.0f, -20000, -10000},
        {0, 0.5f, 0, -1666},       {0, 0.5f, -1000, -2166},    {0, 0.0f, 0, -3333},
        {0, 0.0f, -20000, -3333},  {-1000, 1.0f, -500, -1500}, {-10000, 1.0f, 0, -10000},
        {500, 1.0f, 0, 0},         {0, 1.0f, 300, 0},
    };
    for (const auto& c : cases) {
        Device()->SetMasterVolume(c.master);
        Device()->SetSFxRatio(c.ratio);
        EXPECT_EQ(Device()->AdjustForSFXVolume(c.volume), c.expected)
            << "master " << c.master << " ratio " << c.ratio << " volume " << c.volume;
    }
    // Ratio 0 is silent: the gain of anything at or below -3333 is 0.
    EXPECT_EQ(CSoundOpenAL::GainForVolume(-3333), 0.0f);
    // The gain is a straight line over the window: (3333 - 1666) / 3333, about one half.
    EXPECT_FLOAT_EQ(CSoundOpenAL::GainForVolume(-1666), 1667.0f / 3333.0f);
    EXPECT_EQ(CSoundOpenAL::GainForVolume(0), 1.0f);
}

TEST_F(SoundDeviceTest, ThirtyThirdSoundStealsOnlyAStrictlyQuieterOne)
{
    Write(Data("Long.wav"), LongTone());
    std::vector<CSound*> sounds;
    // 32 sounds fill the voice limit, and the last two are the challengers. They are separate
    // sounds, not copies, so the rule of one start per update does not get in the way.
    for (int i = 0; i < 34; ++i) {
        sounds.push_back(NewSound());
        ASSERT_TRUE(sounds.back()->Load("Long.wav", false, CSound::LoadNow, 0));
    }
    for (int i = 0; i < 32; ++i) {
        // Number 5 is the only one below full volume, which makes it the single candidate for
        // stealing.
        sounds[i]->SetVolume(i == 5 ? -1000 : 0);
        ASSERT_TRUE(sounds[i]->Play(0)) << i;
    }
    EXPECT_EQ(Device()->GetNumSoundsPlaying(0), 32u);
    EXPECT_EQ(Device()->GetQuietestSoundPlaying(0), sounds[5]);

    // As loud as the quietest: refused.
    sounds[32]->SetVolume(-1000);
    // Equal volume is not enough to steal a voice; sound 5 keeps playing.
    EXPECT_FALSE(sounds[32]->Play(0));
    EXPECT_FALSE(sounds[32]->GetPlaying());
    // Louder than the quietest: that one stops and the new one plays.
    sounds[33]->SetVolume(-500);
    EXPECT_TRUE(sounds[33]->Play(0));
    EXPECT_FALSE(sounds[5]->GetPlaying());
    EXPECT_TRUE(sounds[33]->GetPlaying());
    // One stopped and one started, so the count stays at the limit.
    EXPECT_EQ(Device()->GetNumSoundsPlaying(0), 32u);
}

TEST_F(SoundDeviceTest, OverThirtyTwoSoundsAtFullVolumeAFurtherOnePlaysAnyway)
{
    Write(Data("Long.wav"), LongTone());
    for (int i = 0; i < 33; ++i) {
        CSound* sound = NewSound();
        ASSERT_TRUE(sound->Load("Long.wav", false, CSound::LoadNow, 0));
        EXPECT_TRUE(sound->Play(0)) << i;
    }
    EXPECT_EQ(Device()->GetNumSoundsPlaying(0), 33u);
    // Sounds at full volume are not offered as the quietest, so the answer is null while 33 play.
    // With nothing to steal from, the thirty-third was allowed to exceed the limit instead of
    // being refused.
    EXPECT_EQ(Device()->GetQuietestSoundPlaying(-1), nullptr);
    EXPECT_TRUE(Device()->StopAllSounds());
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 0u);
}

TEST_F(SoundDeviceTest, AnEffectStartsOncePerUpdateAndAgainThroughACopyInTheNext)
{
    CSound* sound = LoadedSound("Long.wav", LongTone());
    // While the sound is idle it is its own available copy, so no second object is made.
    CSound* first = sound->GetAnAvailableCopy();
    ASSERT_EQ(first, sound);
    EXPECT_TRUE(first->Play(0));
    EXPECT_EQ(sound->GetAnAvailableCopy(), nullptr);  // asked again in the same update
    EXPECT_EQ(Device()->GetNumSoundsPlaying(0), 1u);

    NextUpdate();
    // The sound is still playing from the last update, so this time a real copy is made and linked
    // behind it, where GetNextCopy finds it.
    CSound* copy = sound->GetAnAvailableCopy();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, sound);
    EXPECT_EQ(copy, sound->GetNextCopy());
    EXPECT_TRUE(copy->Play(0));
    EXPECT_EQ(Device()->GetNumSoundsPlaying(0), 2u);
    // The copy shares the sample.
    EXPECT_EQ(static_cast<CSoundOpenAL*>(copy)->GetSharedBuffer(), static_cast<CSoundOpenAL*>(sound)->GetSharedBuffer());
    // The original and its copy each count as a user of the one buffer.
    EXPECT_EQ(static_cast<CSoundOpenAL*>(sound)->GetSharedBuffer()->m_Users, 2);
    // The copy owns no sample data itself, so its size is 0.
    EXPECT_EQ(copy->GetDataSize(), 0u);
}

TEST_F(SoundDeviceTest, PlayingAgainUsesACopyOnlyWithTheCopyFlag)
{
    CSound* sound = LoadedSound("Long.wav", LongTone());
    ASSERT_TRUE(sound->Play(0));
    NextUpdate();
    // With the flag, the playing sound sounds again through a copy (the answer is false).
    EXPECT_FALSE(sound->Play(CSound::kPlayUsingCopyIfPlaying));
    ASSERT_NE(sound->GetNextCopy(), nullptr);
    EXPECT_TRUE(sound->GetNextCopy()->GetPlaying());
    EXPECT_TRUE(sound->GetPlaying());
    // A looped sound that plays is not restarted.
    CSound* looped = LoadedSound("Loop.wav", LongTone());
    looped->SetLooped(true);
    EXPECT_TRUE(looped->Play(0));
    // False here means that no new start was made; the loop goes on sounding.
    EXPECT_FALSE(looped->Play(0));
    EXPECT_TRUE(looped->GetPlaying());
}

TEST_F(SoundDeviceTest, MuteSettingsStopEveryEffectAndAreSeenAtOnceWhenWritten)
{
    CSound* sound = LoadedSound("Long.wav", LongTone());
    // Goes straight to the INI file, past ConfigFile's own writer, while the later changes use
    // ConfigFile.WriteInt. The mute must be noticed by either route.
    ASSERT_TRUE(WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSection(), "Master Mute", 1, ConfigFile.GetLocation()));
    EXPECT_FALSE(sound->Play(0));
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 0u);
    ASSERT_TRUE(ConfigFile.WriteInt("Master Mute", 0));
    EXPECT_TRUE(sound->Play(0));
    // Stopped first, so that the refusal below comes from the mute and not from a sound that
    // already plays.
    sound->Stop();
    // 7 shows that a non-zero value other than 1 mutes as well.
    ASSERT_TRUE(ConfigFile.WriteInt("SFx Mute", 7));
    EXPECT_FALSE(sound->Play(0));
    ASSERT_TRUE(ConfigFile.WriteInt("SFx Mute", 0));
    EXPECT_TRUE(sound->Play(0));
}

TEST_F(SoundDeviceTest, FrequencySetsPitchAgainstTheRecordedRateAndPanMovesTheSource)
{
    CSound* sound = LoadedSound("Long.wav", LongTone());
    EXPECT_EQ(sound->GetOriginalFrequency(), 22050);
    // Pitch is the wanted rate over the recorded one: 44100 / 22050 is 2.
    EXPECT_TRUE(sound->SetFrequency(44100));
    EXPECT_FLOAT_EQ(SourceFloat(sound, AL_PITCH), 2.0f);
    // The setters answer true only when the value changes, so setting the same one again gives
    // false.
    EXPECT_FALSE(sound->SetFrequency(44100));

    EXPECT_TRUE(sound->SetPan(-10000));
    // Starts with values that the call must overwrite, so a query that wrote nothing would fail
    // the check.
    ALfloat position[3] = {9, 9, 9};
    alGetSourcefv(SourceOf(sound), AL_POSITION, position);
    // Pan -10000 to 10000 maps onto x from -1 to 1.
    EXPECT_FLOAT_EQ(position[0], -1.0f);
    EXPECT_FALSE(sound->SetPan(-10000));
    EXPECT_TRUE(sound->SetPan(0));
    alGetSourcefv(SourceOf(sound), AL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], 0.0f);

    // Set before the volume, since the gain checked below comes from SetVolume working with this
    // ratio: volume 0 at ratio 0.5 becomes -1666.
    Device()->SetSFxRatio(0.5f);
    EXPECT_TRUE(sound->SetVolume(0));
    EXPECT_FLOAT_EQ(SourceFloat(sound, AL_GAIN), CSoundOpenAL::GainForVolume(-1666));
}

TEST_F(SoundDeviceTest, LoadingPicksTheOpenALFormatAndRefusesOtherChannelCounts)
{
    struct {
        uint32_t channels;
        uint32_t bits;
        bool loads;
    } cases[] = {{1, 8, true}, {1, 16, true}, {2, 8, true}, {2, 16, true}, {3, 16, false}};
    for (const auto& c : cases) {
        const std::string name = "F" + std::to_string(c.channels) + "x" + std::to_string(c.bits) + ".wav";
        // One hundred frames: channels times bytes per sample gives the frame size, so 2 channels
        // of 16 bits make 400 bytes.
        const std::string pcm(size_t(c.channels * c.bits / 8) * 100, '\x10');
        Write(Data(name), Riff(Chunk("fmt ", FormatBody(1, c.channels, 11025, c.bits)) + Chunk("data", pcm)));
        CSound* sound = NewSound();
        EXPECT_EQ(sound->Load(name.c_str(), false, CSound::LoadNow, 0), c.loads) << name;
        if (!c.loads)
            continue;
        const CSharedSoundBuffer* shared = static_cast<CSoundOpenAL*>(sound)->GetSharedBuffer();
        ASSERT_NE(shared, nullptr);
        // The format is read back from OpenAL itself, so the test sees what the buffer was really
        // given and not what the engine believes.
        ALint channels = 0, bits = 0;
        alGetBufferi(shared->m_Buffer, AL_CHANNELS, &channels);
        alGetBufferi(shared->m_Buffer, AL_BITS, &bits);
        EXPECT_EQ(uint32_t(channels), c.channels) << name;
        EXPECT_EQ(uint32_t(bits), c.bits) << name;
        EXPECT_EQ(sound->GetOriginalFrequency(), 11025);
        EXPECT_EQ(sound->GetDataSize(), pcm.size());
    }
}

TEST_F(SoundDeviceTest, DelayedLoadReadsNothingUntilUsedAndRetriesAMissingFile)
{
    CSound* sound = NewSound();
    // Answers true although the file is not there, because nothing is opened yet.
    ASSERT_TRUE(sound->Load("Later.wav", false, CSound::DelayLoad, 0));
    EXPECT_TRUE(sound->IsDelayed());
    EXPECT_FALSE(sound->GetLoaded());
    // The file does not exist yet: playing does nothing and the load is kept for later.
    EXPECT_FALSE(sound->Play(0));
    // The failed try leaves the request in place, so a later use can try again once the file
    // exists.
    EXPECT_TRUE(sound->IsDelayed());

    Write(Data("Later.wav"), ToneWave(0.5, 44100));
    sound->SetVolume(-1000);  // completes the load first, so the volume is not lost
    EXPECT_FALSE(sound->IsDelayed());
    EXPECT_TRUE(sound->GetLoaded());
    EXPECT_EQ(sound->GetVolume(), -1000);
    EXPECT_EQ(sound->GetOriginalFrequency(), 44100);
}

TEST_F(SoundDeviceTest, ForceLoadReadsTheFileIntoMemoryAndDecodesLater)
{
    Write(Data("Mem.wav"), ToneWave(0.2, 22050));
    CSound* sound = NewSound();
    ASSERT_TRUE(sound->Load("Mem.wav", false, CSound::DelayLoad, 0));
    // The sound still counts as delayed afterwards, because only the bytes were fetched and no
    // sample was made from them.
    sound->ForceLoad(CSound::ReadFileIntoMemoryOnly);
    EXPECT_TRUE(sound->IsDelayed());
    std::filesystem::remove(Data("Mem.wav"));  // the bytes are in memory now
    sound->ForceLoad(CSound::DecodeNow);
    EXPECT_TRUE(sound->GetLoaded());
    // 0.2 seconds at 22050 Hz are 4410 samples of two bytes each, so 8820.
    EXPECT_EQ(sound->GetDataSize(), uint32_t(0.2 * 22050) * 2);
}

TEST_F(SoundDeviceTest, ACopyOfAnUnloadedSoundWaitsAndSurvivesItsSource)
{
    CSound* source = NewSound();
    Write(Data("Src.wav"), LongTone());
    ASSERT_TRUE(source->Load("Src.wav", false, CSound::DelayLoad, 0));
    CSound* copy = NewSound();
    // False because the source has no sample to share yet; the copy stays pending until one of the
    // two is needed.
    EXPECT_FALSE(copy->Copy(source));
    EXPECT_TRUE(copy->HasPendingCopy());
    // Using the copy completes the source's load and then the copy.
    EXPECT_TRUE(copy->Play(0));
    EXPECT_FALSE(copy->HasPendingCopy());
    EXPECT_TRUE(source->GetLoaded());

    // A copy still waiting when its source goes takes its copy then, and keeps the sample.
    CSound* waiting = NewSound();
    EXPECT_TRUE(waiting->Copy(source));  // the source is loaded now: copied at once
    // Made directly on the device, as is the source below, because this test destroys both itself
    // at a chosen moment.
    CSound* late = Device()->CreateSound();
    CSound* pendingSource = Device()->CreateSound();
    ASSERT_TRUE(pendingSource->Load("Src.wav", false, CSound::DelayLoad, 0));
    EXPECT_FALSE(late->Copy(pendingSource));
    // Loads the sample first, so there is one to hand over when the source goes.
    pendingSource->ForceLoad(CSound::DecodeNow);
    Device()->DestroySound(pendingSource);
    EXPECT_FALSE(late->HasPendingCopy());
    // The buffer outlives its first owner because the copy counts as a user of it.
    ASSERT_NE(static_cast<CSoundOpenAL*>(late)->GetSharedBuffer(), nullptr);
    EXPECT_TRUE(late->Play(0));
    Device()->DestroySound(late);
}

TEST_F(SoundDeviceTest, DestroyingASoundDestroysItsCopiesAndReleasesTheBuffer)
{
    CSound* sound = Device()->CreateSound();
    Write(Data("Long.wav"), LongTone());
    ASSERT_TRUE(sound->Load("Long.wav", false, CSound::LoadNow, 0));
    ASSERT_TRUE(sound->Play(0));
    // The source names are collected while the sounds still exist; after DestroySound the objects
    // can no longer be asked.
    std::vector<ALuint> sources{SourceOf(sound)};
    for (int i = 0; i < 3; ++i) {
        // Each copy needs a new update, since a second request within one update gets null.
        NextUpdate();
        CSound* copy = sound->GetAnAvailableCopy();
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->Play(0));
        sources.push_back(SourceOf(copy));
    }
    const ALuint buffer = static_cast<CSoundOpenAL*>(sound)->GetSharedBuffer()->m_Buffer;
    // The original and three copies make four users. The buffer may go only with the last of them,
    // which the alIsBuffer check below confirms.
    EXPECT_EQ(static_cast<CSoundOpenAL*>(sound)->GetSharedBuffer()->m_Users, 4);
    EXPECT_TRUE(Device()->DestroySound(sound));
    for (ALuint source : sources)
        EXPECT_FALSE(alIsSource(source));
    EXPECT_FALSE(alIsBuffer(buffer));
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 0u);
}

TEST_F(SoundDeviceTest, PreShutdownCallbacksRunInOrderOnce)
{
    // Static because the callbacks capture nothing and can only reach storage of that kind. It is
    // cleared first so that a repeated run in the same process starts empty.
    static std::vector<int> s_Calls;
    s_Calls.clear();
    Device()->AddPreShutdownCallback([] { s_Calls.push_back(1); });
    Device()->AddPreShutdownCallback([] { s_Calls.push_back(2); });
    // Calls the base class version directly, so the callbacks run without an override of the
    // OpenAL device taking part.
    Device()->CSoundDevice::ShutdownSoundSystem();
    EXPECT_EQ(s_Calls, (std::vector<int>{1, 2}));
    // A second shutdown must find no callbacks left, so the count stays at two.
    Device()->CSoundDevice::ShutdownSoundSystem();
    EXPECT_EQ(s_Calls.size(), 2u);
}

TEST_F(SoundDeviceTest, ManyLoadedSoundsEachGetASource)
{
    // OpenAL Soft's default context allows 256 sources; the device asks for more.
    Write(Data("Short.wav"), ToneWave(0.01, 22050));
    // 600 is well past 256, so a device that kept the default limit would fail in the middle of
    // this loop.
    for (int i = 0; i < 600; ++i) {
        CSound* sound = NewSound();
        ASSERT_TRUE(sound->Load("Short.wav", false, CSound::LoadNow, 0)) << i;
        // Loading alone must already give the sound its source; none of these is played.
        ASSERT_NE(SourceOf(sound), 0u) << i;
    }
}
