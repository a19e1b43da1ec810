// The shipped music through the jukebox: the start music plays from the shipped "Music/" folder
// and the jukebox cross-fades from it into the second shipped track, which then plays on.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <chrono>
#include <string>
#include <thread>

#include "DataTestSupport.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"

namespace {

// Decoded bytes of a shipped Ogg track (16-bit stereo).
long long PcmBytes(const std::string& file)
{
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0)
        return -1;
    const long long bytes = (long long)ov_pcm_total(&vorbis, -1) * 4;
    ov_clear(&vorbis);
    return bytes;
}

// Music plays in real time: waits up to five seconds for the condition.
template <class TCondition>
bool WaitFor(TCondition condition)
{
    for (int waited = 0; waited < 5000 && !condition(); waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

class ShippedMusic : public CShippedDataTest {
protected:
    void SetUp() override
    {
        CShippedDataTest::SetUp();
        ASSERT_TRUE(CSoundDevice::Instance()->StartupSoundSystem()) << "CTest runs with ALSOFT_DRIVERS=null";
        CSoundDevice::Instance()->SetMasterVolume(0);
        CSoundDevice::Instance()->SetSoundStateForAppState(true);
    }
    void TearDown() override
    {
        CJukeBox::ShutDownJukeBoxCallback();
        CShippedDataTest::TearDown();
    }
};

}  // namespace

TEST_F(ShippedMusic, TheJukeboxCrossFadesFromTheIntroIntoTheSecondTrack)
{
    CJukeBox* jukebox = CJukeBox::Instance();
    ASSERT_EQ(CJukeBox::PlayList.GetNumItems(), FilesBelow(Data("Music")).size());
    jukebox->SetMusicVolume(0);
    jukebox->PlayMusic("Intro.wav");  // as the game asks for it
    jukebox->CheckOnTheMusic();
    ASSERT_TRUE(jukebox->IsPlaying());
    EXPECT_STREQ(CJukeBox::PlayList.GetCurrentFilePartialPathName(), "Intro.ogg");
    EXPECT_EQ(jukebox->GetSize(), PcmBytes(Data("Music/Intro.ogg")));

    // The second track has the intro's rate and channels, so it blends in; the ratio moves from
    // the intro alone to the new track alone while the feeding thread refills the queue.
    ASSERT_TRUE(jukebox->PlayMixed("Music/Lattice Drift.ogg", 1.0f, false));
    for (float ratio = 1.0f; ratio >= 0.0f; ratio -= 0.25f) {
        EXPECT_TRUE(jukebox->SetSecondBufferRatio(ratio));
        const long long fed = jukebox->GetPosition();
        EXPECT_TRUE(WaitFor([&] { return jukebox->GetPosition() > fed; })) << "ratio " << ratio;
    }
    EXPECT_TRUE(jukebox->StopSecondBuffer());

    // The new track is the music now: its own size, going on from what was blended of it.
    const long long driftBytes = PcmBytes(Data("Music/Lattice Drift.ogg"));
    EXPECT_EQ(jukebox->GetSize(), driftBytes);
    const long long handedOver = jukebox->GetPosition();
    EXPECT_GE(handedOver, 5 * (long long)CStreamSound::kBufferBytes) << "a slice blended at every ratio";
    EXPECT_LT(handedOver, driftBytes);
    EXPECT_TRUE(jukebox->IsActive());
    EXPECT_TRUE(WaitFor([&] { return jukebox->GetPosition() > handedOver; })) << "it plays on";
    EXPECT_TRUE(jukebox->IsPlaying());
}
