// Audio objects and their sets and variations: automatic objects per sound file, names with or
// without extension, the request's pitch, volume and pan, one start per update, series, shuffles
// from NetRand, legacy keys, variations, and objects that reach themselves.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"
#include "sound/AudioStandardTypes.h"

using namespace SoundFiles;

namespace {

// Builds the text file of a set object: the class name, then one array under the given key with an
// "Audio=" line per entry. The key is a parameter so that the same helper can write "Audio Set"
// and the legacy "Random List".
std::string SetText(const char* className, const char* key, std::initializer_list<const char*> entries)
{
    std::string text = std::string(className) + "\r\n{\r\n\t" + key + "=Array\r\n\t{\r\n";
    // The count line is written only from two entries up, so the one-entry files Legacy, Nothing
    // and Loop have none.
    if (entries.size() >= 2)
        text += "\t\tItem Count=" + std::to_string(entries.size()) + "\r\n";
    for (const char* entry : entries)
        text += std::string("\t\tAudio=") + entry + "\r\n";
    return text + "\t}\r\n}\r\n";
}

// Builds the text file of an object that plays one other audio with changed properties. For Quiet
// this gives "Audio=Score" followed by "Volume=0.5".
std::string VariationText(const char* className, const char* audio, std::initializer_list<std::pair<const char*, const char*>> values)
{
    std::string text = std::string(className) + "\r\n{\r\n\tAudio=" + audio + "\r\n";
    for (const auto& value : values)
        text += std::string("\t") + value.first + "=" + value.second + "\r\n";
    return text + "}\r\n";
}

// Pitch 1, volume 1, pan in the middle. The last argument false asks for a real start; the tests
// pass true to have the sound named only.
const CAudioPlayProperties kFull(1.0f, 1.0f, 0.0f, false);

}  // namespace

class AudioTest : public CSoundTest {
protected:
    // The order matters: the sound files and object files must be on disk before the lists are
    // built, and the audio list comes after the sound list because its automatic objects stand for
    // sound files.
    void SetUp() override
    {
        CSoundTest::SetUp();
        // The tests expect this entry at index 0, the item that plays nothing.
        Write(Data("Sounds/!None.wav"), ToneWave(0.05, 22050, 1, 440.0, 0.0));
        // Lasts 1.5 seconds so that it is still sounding when a test counts voices. The
        // frequencies expected for Score are this 44100 times the pitch.
        Write(Data("Sounds/Score.wav"), ToneWave(1.5, 44100));
        for (const char* tick : {"Tick1", "Tick2", "Tick3"})
            Write(Data(std::string("Sounds/") + tick + ".wav"), ToneWave(1.5, 22050));
        Write(Data("Sounds/Drum.ogg"), ToneOgg(0.2, 22050));
        Write(Data("Resources/Series.Audio.txt"), SetText("CAudioSeriesFromSet", "Audio Set", {"Tick1", "Tick2", "Tick3"}));
        Write(Data("Resources/Shuffled.Audio.txt"),
              SetText("CAudioShuffledFromSet", "Audio Set", {"Tick1", "Tick2", "Tick3"}));
        // With a single entry the random choice can only be Tick2, so the test needs no seed.
        Write(Data("Resources/Legacy.Audio.txt"), SetText("CAudioRandomFromSet", "Random List", {"Tick2"}));
        Write(Data("Resources/Nothing.Audio.txt"), SetText("CAudioRandomFromSet", "Audio Set", {"!None"}));
        // The set's only entry is the set itself.
        Write(Data("Resources/Loop.Audio.txt"), SetText("CAudioSeriesFromSet", "Audio Set", {"Loop"}));
        Write(Data("Resources/Quiet.Audio.txt"), VariationText("CAudioAdjustVolume", "Score", {{"Volume", "0.5"}}));
        // The limits are swapped on purpose: the lower one is 1.5 and the higher one 0.5.
        Write(Data("Resources/Wobble.Audio.txt"),
              VariationText("CAudioRandomFrequency", "Score",
                            {{"Lower Pitch Ratio Limit", "1.5"}, {"Higher Pitch Ratio Limit", "0.5"}}));
        // Shares its name with Drum.ogg but plays Tick1 at half pitch, so the frequency tells
        // which of the two was used: 22050 * 0.5 is 11025.
        Write(Data("Resources/Drum.Audio.txt"), VariationText("CAudioAdjustFrequency", "Tick1", {{"Pitch Ratio", "0.5"}}));
        // !None, Score, three ticks and Drum make six. A wrong count stops here, before the audio
        // list is built on it.
        ASSERT_EQ(SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 6u);
        Audio()->BuildObjectList("Audio", "Resources", 0);
    }

    static CAudioArray* Audio() { return CAudioArray::Instance(); }
    static CSound* Sound(const char* name) { return SoundList.GetSound(name); }
    // Plays the named audio object in a new update and answers the sound it resolved to.
    static CSound* PlayNext(const char* name, const CAudioPlayProperties& request = kFull)
    {
        // An object sounds once per update, so without this step a second play of the same name in
        // one test would start nothing.
        NextUpdate();
        return Audio()->Play(name, request).m_pSound;
    }
};

TEST_F(AudioTest, EverySoundFileHasAnAutomaticObjectUnlessAFileOverridesIt)
{
    EXPECT_STREQ(Audio()->GetString(0), "!None");
    EXPECT_NE(Audio()->Find("Score", CVirtualArray::NotFound), CVirtualArray::NotFound);
    // The extension is ignored in the lookup: "Score.ogg" finds the object even though the file on
    // disk is Score.wav.
    EXPECT_EQ(Audio()->Find("Score.wav", CVirtualArray::NotFound), Audio()->Find("Score", CVirtualArray::NotFound));
    EXPECT_EQ(Audio()->Find("Score.ogg", CVirtualArray::NotFound), Audio()->Find("Score", CVirtualArray::NotFound));
    CAudio* score = Audio()->GetObject("Score");
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->IsA(CAudioSound::SGetClassInfo()));
    // "Drum.ogg" has a file of the same name: the file's object wins (it plays Tick1 lower).
    EXPECT_TRUE(Audio()->GetObject("Drum")->IsA(CAudioAdjustFrequency::SGetClassInfo()));
    EXPECT_EQ(PlayNext("Drum"), Sound("Tick1.wav"));
    EXPECT_EQ(Sound("Tick1.wav")->GetFrequency(), 11025);
}

// Pitch scales the recorded 44100. Volume 0 to 1 maps onto -3333 to 0, so 0.5 gives -1666 after
// cutting the fraction, and 2.0 and -1.0 are held at the two ends. Pan is multiplied by 10000 and
// held to -10000 to 10000: 0.25 gives 2500, while 1.5 gives 10000.
TEST_F(AudioTest, TheRequestSetsPitchVolumeAndPanWithinTheirRanges)
{
    struct {
        CAudioPlayProperties request;
        int frequency;
        int volume;
        int pan;
    } cases[] = {
        {CAudioPlayProperties(0.5f, 0.5f, 0.0f, false), 22050, -1666, 0},
        {CAudioPlayProperties(1.0f, 2.0f, 1.5f, false), 44100, 0, 10000},
        {CAudioPlayProperties(1.0f, -1.0f, -3.0f, false), 44100, -3333, -10000},
        {CAudioPlayProperties(2.0f, 0.0f, 0.25f, false), 88200, -3333, 2500},
    };
    for (const auto& c : cases) {
        // Score would still be sounding from the previous case, and the next play would add a
        // second voice instead of starting this sound again.
        Device()->StopAllSounds();
        CSound* played = PlayNext("Score.wav", c.request);
        ASSERT_EQ(played, Sound("Score.wav"));
        EXPECT_EQ(played->GetFrequency(), c.frequency);
        EXPECT_EQ(played->GetVolume(), c.volume);
        EXPECT_EQ(played->GetPan(), c.pan);
        EXPECT_TRUE(played->GetPlaying());
    }
}

TEST_F(AudioTest, ResolvingOnlyNamesTheSoundAndTheSameObjectSoundsOncePerUpdate)
{
    const CAudioPlayProperties resolve(1.0f, 1.0f, 0.0f, true);
    // Names the sound without starting it, which the count of 0 playing sounds shows.
    EXPECT_EQ(Audio()->Play("Score", resolve).m_pSound, Sound("Score.wav"));
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 0u);

    NextUpdate();
    Audio()->Play("Score", kFull);
    // The second request in the same update adds no voice and makes no copy; after NextUpdate the
    // same request does add one.
    Audio()->Play("Score", kFull);
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 1u);
    EXPECT_EQ(Sound("Score.wav")->GetNextCopy(), nullptr);
    NextUpdate();
    Audio()->Play("Score", kFull);
    EXPECT_EQ(Device()->GetNumSoundsPlaying(-1), 2u);

    // Index 0, indexes past the end and unknown names play nothing.
    const CAudioPlayProperties answer = Audio()->Play(0u, kFull);
    EXPECT_EQ(answer.m_pSound, nullptr);
    // The answer still carries the volume of the request even though nothing was played.
    EXPECT_EQ(answer.m_Volume, 1.0f);
    EXPECT_EQ(Audio()->Play(9999u, kFull).m_pSound, nullptr);
    EXPECT_EQ(Audio()->Play("Nope", kFull).m_pSound, nullptr);
}

TEST_F(AudioTest, ASeriesPlaysItsEntriesInOrderAndStartsOver)
{
    std::vector<CSound*> played;
    // Four plays over three entries, so the last one shows the wrap back to Tick1.
    for (int i = 0; i < 4; ++i)
        played.push_back(PlayNext("Series"));
    EXPECT_EQ(played, (std::vector<CSound*>{Sound("Tick1.wav"), Sound("Tick2.wav"), Sound("Tick3.wav"), Sound("Tick1.wav")}));
    // Resolving names the next entry without moving on.
    const CAudioPlayProperties resolve(1.0f, 1.0f, 0.0f, true);
    EXPECT_EQ(Audio()->Play("Series", resolve).m_pSound, Sound("Tick2.wav"));
    EXPECT_EQ(PlayNext("Series"), Sound("Tick2.wav"));
}

// The test repeats the shuffle with its own generator from the same seed. Each position is swapped
// with a draw over the whole set, not just over the entries that remain, so changing that range or
// the order of the swaps changes the expected result.
TEST_F(AudioTest, AShuffledSetDrawsItsOrderFromNetRand)
{
    // Seeded after SetUp has built the list, so the orders can only match if the set draws when it
    // is played.
    NetRand.Seed(1234);
    CRand reference(1234);
    std::vector<CSound*> expected = {Sound("Tick1.wav"), Sound("Tick2.wav"), Sound("Tick3.wav")};
    for (size_t i = 0; i < expected.size(); ++i)
        std::swap(expected[i], expected[reference.Rand(uint32_t(expected.size()))]);
    std::vector<CSound*> played;
    for (int i = 0; i < 3; ++i)
        played.push_back(PlayNext("Shuffled"));
    EXPECT_EQ(played, expected);
    // The number of draws must match too, because one draw more or less would shift everything
    // taken from NetRand afterwards.
    EXPECT_EQ(NetRand.GetNumDrawn(), reference.GetNumDrawn());
}

TEST_F(AudioTest, SetsUnderTheLegacyKeyStillLoadAndEmptyEntriesPlayNothing)
{
    EXPECT_EQ(PlayNext("Legacy"), Sound("Tick2.wav"));
    // The cast relies on Legacy.Audio.txt naming a set class.
    const auto* legacy = static_cast<CAudioSet*>(Audio()->GetObject("Legacy"));
    EXPECT_EQ(legacy->m_NumAudioIndexes, 1u);
    EXPECT_EQ(PlayNext("Nothing"), nullptr);  // its only entry is item 0
}

TEST_F(AudioTest, VariationsChangeVolumeAndPitch)
{
    EXPECT_EQ(PlayNext("Quiet"), Sound("Score.wav"));
    EXPECT_EQ(Sound("Score.wav")->GetVolume(), -1666);
    Device()->StopAllSounds();
    // The pitch is random, so it is sampled twenty times. Stopping everything first in each round
    // lets Score.wav itself play, and its frequency is the one read below.
    for (int i = 0; i < 20; ++i) {
        Device()->StopAllSounds();
        ASSERT_EQ(PlayNext("Wobble"), Sound("Score.wav"));
        // Limits given the wrong way round still draw from [0.5, 1.5).
        EXPECT_GE(Sound("Score.wav")->GetFrequency(), 22050);
        // 1.5 * 44100 is 66150 and is excluded, while 0.5 * 44100 is 22050 and may occur.
        EXPECT_LT(Sound("Score.wav")->GetFrequency(), 66150);
    }
}

TEST_F(AudioTest, AnObjectThatReachesItselfStopsAndSaysSoOnce)
{
    // Capturing starts before the first play, since that is when the message is expected.
    testing::internal::CaptureStdout();
    PlayNext("Loop");
    PlayNext("Loop");
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("DEBUG: Audio: \"Loop\""), std::string::npos) << output;
    // First and last match at the same place means a single message for two plays. The check above
    // is needed as well, because two failed searches would also compare equal.
    EXPECT_EQ(output.find("DEBUG:"), output.rfind("DEBUG:")) << output;
}

TEST_F(AudioTest, SetsWriteTheirEntriesByName)
{
    CAudio* series = Audio()->GetObject("Series");
    CJString path;
    ASSERT_TRUE(Audio()->GetPropertyFilePathName(series, &path));
    // Written by a path relative to the data folder and read back below through Data(), which must
    // lead to the same file.
    ASSERT_TRUE(series->WriteAscii("Resources/Copy.Audio.txt", 0));
    const std::string text = Read(Data("Resources/Copy.Audio.txt"));
    EXPECT_NE(text.find("Audio Set=Array"), std::string::npos) << text;
    EXPECT_NE(text.find("Audio=Tick3"), std::string::npos) << text;
    // The position in the series is saved along with the entries.
    EXPECT_NE(text.find("Next Set Index"), std::string::npos) << text;
}
