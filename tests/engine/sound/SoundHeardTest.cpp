// What is actually heard, through OpenAL Soft's wave writer: each test runs one scenario in a
// child process of this binary (ALSOFT_DRIVERS=wave, a configuration naming the output file)
// and reads the written file back.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "TempDataFolder.h"
#include "sound/Sound.h"
#include "sound/StreamSound.h"

extern char** environ;

using namespace SoundFiles;

namespace {

constexpr uint32_t kToneRate = 22050;
constexpr double kToneAmplitude = 8000.0;

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// ---- The child's side ----

// One scenario: plays into the wave writer, then closes the device so the file is complete.
// Answers the child's exit status (0 when everything it could check was right).
typedef int (*CScenario)(const CTempDataFolder& data);

// Loads a 0.3 s tone and hands it to play; 3 when it could not be loaded.
int WithTone(const CTempDataFolder& data, void (*play)(CSound* tone))
{
    WriteWholeFile(data.Data("Tone.wav"), ToneWave(0.3, kToneRate, 1, 440.0, kToneAmplitude));
    CSound* tone = CSoundDevice::Instance()->CreateSound();
    const bool loaded = tone->Load("Tone.wav", false, CSound::LoadNow, 0);
    if (loaded)
        play(tone);
    CSoundDevice::Instance()->DestroySound(tone);
    return loaded ? 0 : 3;
}

// The tone at volume 0, then at -1666.
int EffectVolumes(const CTempDataFolder& data)
{
    return WithTone(data, [](CSound* tone) {
        tone->Play(0);
        Sleep(600);
        tone->SetVolume(-1666);
        tone->Play(0);
        Sleep(600);
    });
}

// The tone panned fully left.
int PanLeft(const CTempDataFolder& data)
{
    return WithTone(data, [](CSound* tone) {
        tone->SetPan(-10000);
        tone->Play(0);
        Sleep(500);
    });
}

// The tone while active, then again while the application is in the background.
int Inactive(const CTempDataFolder& data)
{
    return WithTone(data, [](CSound* tone) {
        tone->Play(0);
        Sleep(500);
        CSoundDevice::Instance()->SetSoundStateForAppState(false);
        tone->Play(0);
        Sleep(500);
    });
}

// A looping stream at volume 0, turned down to -2000 half way.
int StreamVolume(const CTempDataFolder& data)
{
    WriteWholeFile(data.Data("Music.wav"), ToneWave(0.5, kToneRate, 1, 440.0, kToneAmplitude));
    CStreamSound stream;
    if (!stream.Play("Music.wav", 0, true))
        return 3;
    Sleep(700);
    stream.SetVolume(-2000);
    Sleep(700);
    stream.Stop();
    Sleep(100);
    return 0;
}

const std::map<std::string, CScenario>& Scenarios()
{
    static const std::map<std::string, CScenario> s_Scenarios = {
        {"effect-volumes", EffectVolumes},
        {"stream-volume", StreamVolume},
        {"pan-left", PanLeft},
        {"inactive", Inactive},
    };
    return s_Scenarios;
}

// ---- The parent's side ----

// Runs the scenario in a child process writing into folder/heard.wav; the file's contents.
std::string Record(const char* scenario, const CTempFolder& folder, int* status)
{
    const std::string output = folder / "heard.wav";
    const std::string config = folder.Write("alsoft.conf",
                                            "[general]\nchannels = stereo\nfrequency = 44100\nsample-type = float32\n"
                                            "hrtf = false\noutput-limiter = false\n[wave]\nfile = " +
                                                output + "\n");
    std::vector<std::string> variables = {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + config,
                                          std::string("ORB_SOUND_HEARD_SCENARIO=") + scenario};
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (entry.rfind("ALSOFT_DRIVERS=", 0) != 0 && entry.rfind("ALSOFT_CONF=", 0) != 0 &&
            entry.rfind("ORB_SOUND_HEARD_SCENARIO=", 0) != 0)
            variables.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    *status = -1;
    if (posix_spawn(&child, program, nullptr, nullptr, argv, envp.data()) != 0)
        return std::string();
    int waited = 0;
    if (waitpid(child, &waited, 0) == child && WIFEXITED(waited))
        *status = WEXITSTATUS(waited);
    return ReadWholeFile(output);
}

// Stretches of sound: runs of 10 ms blocks whose level is above a floor, as [first, end) frames.
std::vector<std::pair<size_t, size_t>> Bursts(const CHeard& heard)
{
    std::vector<std::pair<size_t, size_t>> bursts;
    const size_t block = heard.m_Rate / 100;
    bool inBurst = false;
    for (size_t at = 0; at + block <= heard.Frames(); at += block) {
        double level = 0.0;
        for (const auto& channel : heard.m_Channel)
            level = std::max(level, Rms(channel, at, at + block));
        const bool loud = level > 0.003;
        if (loud && !inBurst)
            bursts.push_back({at, at + block});
        if (loud)
            bursts.back().second = at + block;
        inBurst = loud;
    }
    return bursts;
}

// The level of the middle half of a burst, all channels together.
double MiddleLevel(const CHeard& heard, std::pair<size_t, size_t> burst)
{
    const size_t quarter = (burst.second - burst.first) / 4;
    double sum = 0.0;
    for (const auto& channel : heard.m_Channel)
        sum += Rms(channel, burst.first + quarter, burst.second - quarter);
    return sum;
}

class SoundHeardTest : public ::testing::Test {
protected:
    CHeard Hear(const char* scenario)
    {
        int status = -1;
        const std::string file = Record(scenario, m_Folder, &status);
        EXPECT_EQ(status, 0) << "scenario " << scenario << " (2: no audio device)";
        CHeard heard = ReadHeard(file);
        EXPECT_TRUE(heard.Valid()) << "no wave file from " << scenario;
        EXPECT_EQ(heard.m_Channels, 2u);
        return heard;
    }

    CTempFolder m_Folder{"orbheard"};
};

}  // namespace

int RunHeardScenario(const char* scenario)
{
    const auto found = Scenarios().find(scenario);
    if (found == Scenarios().end())
        return 4;
    if (!CSoundDevice::Instance()->StartupSoundSystem())
        return 2;
    CSoundDevice::Instance()->SetSFxRatio(1.0f);
    int status = 0;
    {
        CTempDataFolder data("orbheardchild");
        status = data.IsValid() ? found->second(data) : 5;
    }
    CSoundDevice::Instance()->ShutdownSoundSystem();
    return status;
}

TEST_F(SoundHeardTest, AnEffectAtMinus1666HasHalfTheAmplitudeOfOneAt0)
{
    const CHeard heard = Hear("effect-volumes");
    const auto bursts = Bursts(heard);
    ASSERT_EQ(bursts.size(), 2u);
    const double full = MiddleLevel(heard, bursts[0]);
    const double half = MiddleLevel(heard, bursts[1]);
    ASSERT_GT(full, 0.05);
    EXPECT_NEAR(half / full, 0.5, 0.03);
}

TEST_F(SoundHeardTest, AStreamAtMinus2000HasATenthOfItsAmplitude)
{
    const CHeard heard = Hear("stream-volume");
    const auto bursts = Bursts(heard);
    ASSERT_FALSE(bursts.empty());
    const size_t first = bursts.front().first;
    const size_t last = bursts.back().second;
    const size_t tenth = heard.m_Rate / 10;
    double loud = 0.0, quiet = 0.0;
    for (const auto& channel : heard.m_Channel) {
        loud += Rms(channel, first + tenth, first + 5 * tenth);
        quiet += Rms(channel, last - 5 * tenth, last - tenth);
    }
    ASSERT_GT(loud, 0.05);
    EXPECT_NEAR(quiet / loud, 0.1, 0.015);
}

TEST_F(SoundHeardTest, PanMinus10000PutsTheToneLeft)
{
    const CHeard heard = Hear("pan-left");
    const auto bursts = Bursts(heard);
    ASSERT_EQ(bursts.size(), 1u);
    const double left = Rms(heard.m_Channel[0], bursts[0].first, bursts[0].second);
    const double right = Rms(heard.m_Channel[1], bursts[0].first, bursts[0].second);
    EXPECT_GT(left, 0.05);
    EXPECT_LT(right, left * 0.05);
}

TEST_F(SoundHeardTest, NothingIsHeardWhileTheApplicationIsInactive)
{
    const CHeard heard = Hear("inactive");
    // The tone played while active is heard; the one played in the background is not.
    EXPECT_EQ(Bursts(heard).size(), 1u);
}
