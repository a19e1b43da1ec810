// The sound tests' entry. Run with ORB_SOUND_HEARD_SCENARIO set, the binary plays one scenario
// for OpenAL Soft's wave writer instead of running tests (see SoundHeardTest.cpp): the wave
// writer can only be chosen before OpenAL's first use in a process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sound/Sound.h"

int RunHeardScenario(const char* scenario);

int main(int argc, char** argv)
{
    if (const char* scenario = std::getenv("ORB_SOUND_HEARD_SCENARIO"))
        return RunHeardScenario(scenario);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CSoundDevice::Instance()->ShutdownSoundSystem();
    return result;
}
