// Streamed sound: pre-fill and feeding (the thread asleep while the music has ended), looping,
// stopping and failing plays, the gain formula, and cross-fades with their hand-over to the new
// track. Files at 192 kHz stereo drain the 20-buffer queue in about a quarter of a second, so the
// feeding thread is really exercised.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "SoundTestSupport.h"
#include "sound/StreamSound.h"

using namespace SoundFiles;

namespace {

constexpr uint32_t kFastRate = 192000;
constexpr long long kFastBytesPerSecond = kFastRate * 4;

// The threads the process runs now: one entry each under /proc/self/task.
size_t ThreadCount()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return size_t(std::distance(begin(tasks), end(tasks)));
}

}  // namespace

class StreamSoundTest : public CSoundTest {};

TEST_F(StreamSoundTest, AShortFileQueuesOneBufferAndEndsWithoutLoop)
{
    Write(Data("Short.wav"), ToneWave(0.1, 22050));  // 4410 bytes
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Short.wav", 0, false));
    EXPECT_EQ(stream.GetSize(), 4410);
    EXPECT_EQ(stream.GetPosition(), 4410);
    EXPECT_FALSE(stream.IsActive());
    EXPECT_TRUE(stream.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return !stream.IsPlaying(); }));
}

TEST_F(StreamSoundTest, TheFeedingThreadPlaysALongFileToItsEnd)
{
    const std::string file = ToneWave(0.8, kFastRate, 2);
    Write(Data("Long.wav"), file);
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Long.wav", 0, false));
    EXPECT_EQ(stream.GetPosition(), CStreamSound::kNumBuffers * (long long)CStreamSound::kBufferBytes);
    EXPECT_TRUE(stream.IsActive());
    EXPECT_TRUE(WaitFor([&] { return !stream.IsActive(); }));
    EXPECT_EQ(stream.GetPosition(), (long long)file.size() - 44);
    EXPECT_TRUE(WaitFor([&] { return !stream.IsPlaying(); }));
}

TEST_F(StreamSoundTest, APlayAfterTheMusicEndedWakesTheFeedingThreadAgain)
{
    // The short file ends at its pre-fill: the thread has nothing to refill and sleeps.
    Write(Data("Short.wav"), ToneWave(0.1, 22050));
    const std::string file = ToneWave(0.8, kFastRate, 2);
    Write(Data("Long.wav"), file);
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Short.wav", 0, false));
    EXPECT_FALSE(stream.IsActive());
    EXPECT_TRUE(WaitFor([&] { return !stream.IsPlaying(); }));
    ASSERT_TRUE(stream.Play("Long.wav", 0, false));
    EXPECT_TRUE(WaitFor([&] { return !stream.IsActive(); })) << "the thread refilled the queue to the end";
    EXPECT_EQ(stream.GetPosition(), (long long)file.size() - 44);
}

TEST_F(StreamSoundTest, ALoopingStreamStartsOverWithoutStopping)
{
    Write(Data("Loop.wav"), ToneWave(0.4, kFastRate, 2));
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Loop.wav", 0, true));
    const long long size = stream.GetSize();
    // The position passes the end and starts over from the beginning.
    EXPECT_TRUE(WaitFor([&] { return stream.GetPosition() < size / 2; }));
    EXPECT_TRUE(stream.IsActive());
    EXPECT_TRUE(stream.IsPlaying());
}

TEST_F(StreamSoundTest, AnEmptyNameKeepsTheMusicAndAMissingFileStopsIt)
{
    Write(Data("Music.wav"), ToneWave(1.0, 22050));
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Music.wav", 0, false));
    EXPECT_FALSE(stream.Play("", 0, false));
    EXPECT_FALSE(stream.Play(nullptr, 0, false));
    EXPECT_TRUE(stream.IsPlaying());
    EXPECT_FALSE(stream.Play("Missing.wav", 0, false));
    EXPECT_FALSE(stream.IsPlaying());
    EXPECT_FALSE(stream.IsActive());
}

TEST_F(StreamSoundTest, AFileWithNoSoundOpenALCanPlayIsRefused)
{
    Write(Data("Three.wav"), Riff(Chunk("fmt ", FormatBody(1, 3, 22050, 16)) + Chunk("data", std::string(600, '\1'))));
    CStreamSound stream;
    EXPECT_FALSE(stream.Play("Three.wav", 0, false));
    EXPECT_FALSE(stream.IsPlaying());
}

TEST_F(StreamSoundTest, GainFollowsTheDecibelFormulaWithTheMasterVolume)
{
    EXPECT_FLOAT_EQ(CStreamSound::GainForVolume(-2000, 0, true), 0.1f);
    EXPECT_NEAR(CStreamSound::GainForVolume(-3332, 0, true), 0.0216f, 0.0001f);
    EXPECT_EQ(CStreamSound::GainForVolume(-3333, 0, true), 0.0f);
    EXPECT_GT(CStreamSound::GainForVolume(-3333, 0, false), 0.0f);  // Play silences only below
    EXPECT_EQ(CStreamSound::GainForVolume(0, -3333, true), 0.0f);
    EXPECT_FLOAT_EQ(CStreamSound::GainForVolume(-1000, -1000, true), 0.1f);

    Write(Data("Music.wav"), ToneWave(1.0, 22050));
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Music.wav", 0, false));
    stream.SetVolume(-2000);
    EXPECT_EQ(stream.GetVolume(), -2000);
    EXPECT_FLOAT_EQ(stream.GetSourceGain(), 0.1f);
    Device()->SetMasterVolume(-4000);
    stream.SetVolume(0);
    EXPECT_EQ(stream.GetSourceGain(), 0.0f);  // silent whatever its own volume
    // The same volume again follows the master volume, and a play its own formula.
    Device()->SetMasterVolume(-1000);
    stream.SetVolume(0);
    EXPECT_FLOAT_EQ(stream.GetSourceGain(), std::pow(10.0f, -0.5f));
    stream.SetVolume(0);
    EXPECT_FLOAT_EQ(stream.GetSourceGain(), std::pow(10.0f, -0.5f));
    Device()->SetMasterVolume(-3333);
    stream.SetVolume(0);
    EXPECT_EQ(stream.GetSourceGain(), 0.0f) << "a master volume at the limit silences";
    ASSERT_TRUE(stream.Play("Music.wav", 0, false));
    EXPECT_GT(stream.GetSourceGain(), 0.0f) << "a play silences only below -3333";
}

TEST_F(StreamSoundTest, ACrossFadeNeedsTheSameFormatRateAndBits)
{
    Write(Data("A.wav"), ToneWave(1.0, 22050));
    Write(Data("Other rate.wav"), ToneWave(1.0, 44100));
    Write(Data("Stereo.wav"), ToneWave(1.0, 22050, 2));
    Write(Data("B.ogg"), ToneOgg(1.0, 22050));
    CStreamSound stream;
    EXPECT_FALSE(stream.PlayMixed("B.ogg", 1.0f, false));  // nothing plays yet
    ASSERT_TRUE(stream.Play("A.wav", 0, false));
    EXPECT_FALSE(stream.PlayMixed("Other rate.wav", 1.0f, false));
    EXPECT_FALSE(stream.PlayMixed("Stereo.wav", 1.0f, false));
    EXPECT_FALSE(stream.PlayMixed("Missing.wav", 1.0f, false));
    EXPECT_FALSE(stream.PlayMixed("", 1.0f, false));
    EXPECT_TRUE(stream.IsPlaying());  // the music goes on unblended
    EXPECT_TRUE(stream.PlayMixed("B.ogg", 1.0f, false));
    EXPECT_TRUE(stream.SetSecondBufferRatio(0.5f));
}

TEST_F(StreamSoundTest, ACrossFadeEndedByStopSecondBufferPlaysTheNewTrackToItsOwnEnd)
{
    // The old track is shorter than the new one: the new one must still play to its end.
    Write(Data("Old.wav"), ToneWave(0.5, kFastRate, 2, 440.0));
    const std::string newTrack = ToneWave(1.2, kFastRate, 2, 660.0);
    Write(Data("New.wav"), newTrack);
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Old.wav", 0, false));
    ASSERT_TRUE(stream.PlayMixed("New.wav", 1.0f, false));
    EXPECT_TRUE(stream.SetSecondBufferRatio(0.0f));
    // Let some blended slices go by, then hand over.
    EXPECT_TRUE(WaitFor([&] { return stream.GetPosition() > kFastBytesPerSecond / 4; }));
    EXPECT_TRUE(stream.StopSecondBuffer());
    EXPECT_EQ(stream.GetSize(), (long long)newTrack.size() - 44);
    EXPECT_TRUE(stream.IsActive());
    EXPECT_TRUE(WaitFor([&] { return !stream.IsActive(); }));
    EXPECT_EQ(stream.GetPosition(), (long long)newTrack.size() - 44);
    EXPECT_TRUE(WaitFor([&] { return !stream.IsPlaying(); }));
}

TEST_F(StreamSoundTest, AReaderThatDeliversLessThanItsSizeEndsOrLoopsWhereItsDataEnds)
{
    // A damaged page in the middle of an Ogg file: the decoder skips it, so fewer bytes come
    // out than the stream's size said. The end of the data is the end of the music.
    std::string ogg = Ogg(Noise(80000), 8000, 1);
    ogg[ogg.size() / 2] = char(ogg[ogg.size() / 2] ^ 0x5A);
    Write(Data("Damaged.ogg"), ogg);
    CStreamSound stream;
    ASSERT_TRUE(stream.Play("Damaged.ogg", 0, false));
    EXPECT_LT(stream.GetSize(), 160000);
    EXPECT_GT(stream.GetSize(), 0);
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    EXPECT_FALSE(stream.IsActive());

    ASSERT_TRUE(stream.Play("Damaged.ogg", 0, true));
    const long long size = stream.GetSize();
    EXPECT_TRUE(stream.RunFeedingPassNow());
    EXPECT_TRUE(stream.IsActive());
    EXPECT_LE(stream.GetPosition(), size);
}

TEST_F(StreamSoundTest, DestroyingAPlayingStreamEndsItsThread)
{
    Write(Data("Loop.wav"), ToneWave(0.4, kFastRate, 2));
    for (int i = 0; i < 3; ++i) {
        const size_t before = ThreadCount();
        auto stream = std::make_unique<CStreamSound>();
        ASSERT_TRUE(stream->Play("Loop.wav", 0, true));
        EXPECT_EQ(ThreadCount(), before + 1) << "the feeding thread runs";
        Sleep(30);
        stream.reset();
        EXPECT_EQ(ThreadCount(), before) << "and is gone once the stream is";
    }
}
