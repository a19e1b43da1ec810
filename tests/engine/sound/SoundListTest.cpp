// The sound list: names below "Sounds", finding with the other extension and without regard
// to case, lazy loading, playing by index and name, private copies and unloading entries.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"

using namespace SoundFiles;

// Builds the global SoundList from a temporary "Sounds" folder and follows its entries from
// delayed to loaded and back. SetUp gives three entries whose sorted order fixes the indices used
// below: 0 is the music box, 1 the player error, 2 the button. An entry has a CSound from the
// start, but its file is read only once it is played, preloaded or needed by a private copy. Tests
// that add files have to build the list again, and private copies are handed to m_Sounds.
class SoundListTest : public CSoundTest {
protected:
    void SetUp() override
    {
        CSoundTest::SetUp();
        Write(Data("Sounds/UI/Button Action.wav"), ToneWave(1.5, 22050));
        Write(Data("Sounds/Player Error.wav"), ToneWave(1.5, 22050));
        Write(Data("Sounds/Music Box.ogg"), ToneOgg(0.2, 22050));
        Write(Data("Sounds/readme.txt"), "not a sound");
        // Four files were written, but the text file has neither extension and is not counted.
        ASSERT_EQ(SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 3u);
    }
};

TEST_F(SoundListTest, EntriesAreNamedBelowTheFolderAndFoundLeniently)
{
    EXPECT_STREQ(SoundList.GetString(0), "Music Box.ogg");
    EXPECT_STREQ(SoundList.GetString(1), "Player Error.wav");
    EXPECT_STREQ(SoundList.GetString(2), "UI/Button Action.wav");
    EXPECT_EQ(SoundList.GetListName().Compare("Sound List"), 0);
    // Letter case, the other extension and a missing subfolder are all forgiven. A name that still
    // matches nothing returns the default passed as second argument.
    struct {
        const char* name;
        unsigned int index;
    } cases[] = {
        {"UI/Button Action.wav", 2}, {"ui/button action.WAV", 2}, {"UI/Button Action.ogg", 2},
        {"Music Box.wav", 0},        {"Music Box.ogg", 0},        {"Button Action.wav", 2},  // legacy: file-name part
        {"Nothing.wav", CVirtualArray::NotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundList.Find(c.name, CVirtualArray::NotFound), c.index) << c.name;
}

TEST_F(SoundListTest, BuildingReadsNoSoundUntilOneIsUsed)
{
    // GetSound gives an object even for an unread entry, and asking for it does not load it.
    for (unsigned int i = 0; i < SoundList.GetNumItems(); ++i) {
        EXPECT_FALSE(SoundList.ObjectIsLoaded(i));
        EXPECT_TRUE(SoundList.GetSound(i)->IsDelayed());
    }
    // Index 3 is one past the last entry. Indices out of range and unknown names answer null or
    // false and need no check by the caller.
    EXPECT_EQ(SoundList.GetSound(3), nullptr);
    EXPECT_EQ(SoundList.GetSound("Missing.wav"), nullptr);
    EXPECT_FALSE(SoundList.Play("Missing.wav"));
    EXPECT_EQ(SoundList.LockPrivateCopyOf(7), nullptr);

    EXPECT_TRUE(SoundList.Play("Player Error.wav"));
    EXPECT_TRUE(SoundList.ObjectIsLoaded(1));
    EXPECT_EQ(SoundList.GetSound(1)->GetSoundListIndex(), 1u);
    // 1.5 s at 22050 is 33075 samples, so 66150 bytes at 16 bits.
    EXPECT_EQ(SoundList.GetItemsMemorySize(1), uint32_t(1.5 * 22050) * 2);
    SoundList.PreloadItemNow(0);
    EXPECT_TRUE(SoundList.ObjectIsLoaded(0));
}

TEST_F(SoundListTest, APlayingSoundPlayedAgainSoundsThroughACopyButNotTwiceInOneUpdate)
{
    // This pointer is taken while the entry is still delayed and is used after Play, so loading
    // must fill the same object rather than replace it.
    CSound* sound = SoundList.GetSound("UI/Button Action.wav");
    EXPECT_TRUE(SoundList.Play("UI/Button Action.wav"));
    EXPECT_TRUE(sound->GetPlaying());
    // Without a new update the second Play would be refused like the third one below, and no copy
    // would be made.
    NextUpdate();
    EXPECT_TRUE(SoundList.Play("UI/Button Action.wav"));
    ASSERT_NE(sound->GetNextCopy(), nullptr);
    EXPECT_TRUE(sound->GetNextCopy()->GetPlaying());
    EXPECT_TRUE(SoundList.Play("UI/Button Action.wav"));  // refused quietly: same update
    // Play answered true for the refused call, so only the end of the copy chain shows that
    // nothing was added.
    EXPECT_EQ(sound->GetNextCopy()->GetNextCopy(), nullptr);
}

TEST_F(SoundListTest, APrivateCopyKeepsTheSharedSampleAfterItsEntryIsUnloaded)
{
    CSound* copy = SoundList.LockPrivateCopyOf(1);
    ASSERT_NE(copy, nullptr);
    m_Sounds.push_back(copy);
    EXPECT_EQ(SoundList.GetPrivateCopyCount(1), 1u);
    EXPECT_TRUE(copy->HasPendingCopy());  // the entry is not loaded yet
    // Looping keeps the copy playing however long the steps take, which the GetPlaying check after
    // unloading relies on.
    copy->SetLooped(true);
    EXPECT_TRUE(copy->Play(0));  // loads the entry, then copies it
    EXPECT_TRUE(SoundList.ObjectIsLoaded(1));
    const CSharedSoundBuffer* shared = static_cast<CSoundOpenAL*>(copy)->GetSharedBuffer();
    ASSERT_NE(shared, nullptr);
    // The buffer's number is kept apart so that OpenAL itself can be asked about it after the
    // entry is unloaded.
    const ALuint buffer = shared->m_Buffer;

    SoundList.UnloadItem(1);
    EXPECT_FALSE(SoundList.ObjectIsLoaded(1));
    EXPECT_TRUE(SoundList.GetSound(1)->IsDelayed());
    EXPECT_TRUE(alIsBuffer(buffer));
    // The entry has given up its share and the copy is the one user left, which is what keeps the
    // buffer alive.
    EXPECT_EQ(static_cast<CSoundOpenAL*>(copy)->GetSharedBuffer()->m_Users, 1);
    EXPECT_TRUE(copy->GetPlaying());
    // Lock and unlock are paired by entry index, and the count can still be brought down after the
    // entry's sample was unloaded.
    SoundList.UnlockPrivateCopyOf(1);
    EXPECT_EQ(SoundList.GetPrivateCopyCount(1), 0u);

    // Unloading an entry that was never loaded does nothing.
    CSound* before = SoundList.GetSound(2);
    SoundList.UnloadItem(2);
    // The same pointer shows that the delayed object was left in place and not made anew.
    EXPECT_EQ(SoundList.GetSound(2), before);
}

TEST_F(SoundListTest, APrivateCopyOfAnEntryThatCannotLoadWaitsWithoutEnd)
{
    Write(Data("Sounds/Broken.wav"), "RIFF....WAVEnot a wave");
    ASSERT_EQ(SoundList.BuildFileList(nullptr, "Sounds", ".wav", ".ogg"), 4u);
    // The new file sorts before the others and shifts their indices, so it is looked up by name.
    const unsigned int broken = SoundList.Find("Broken.wav");
    CSound* copy = SoundList.LockPrivateCopyOf(broken);
    ASSERT_NE(copy, nullptr);
    m_Sounds.push_back(copy);
    // Each of these completes the copy first; the entry fails to load, and the copy keeps
    // waiting for it instead of trying again from inside its own completion.
    copy->SetLooped(true);
    EXPECT_FALSE(copy->Play(0));
    copy->SetVolume(0);
    EXPECT_TRUE(copy->HasPendingCopy());
    EXPECT_FALSE(copy->GetPlaying());
    SoundList.UnlockPrivateCopyOf(broken);
}

// A damaged WAVE or Ogg file stays silent, and the log names it once however often it is asked
// for (every play tries the delayed load again).
TEST_F(SoundListTest, ASoundFileThatCannotBeReadIsNamedOnceInTheLog)
{
    Write(Data("Sounds/Damaged Wave.wav"), "RIFF....WAVEnot a wave");
    Write(Data("Sounds/Damaged Vorbis.ogg"), "OggS but nothing after it");
    ASSERT_EQ(SoundList.BuildFileList(nullptr, "Sounds", ".wav", ".ogg"), 5u);
    // Capturing has to begin before the first Play, since only the first failed load writes the
    // line.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i) {
        // Play answers true because the entry exists, even though nothing can be heard; the
        // failure shows in ObjectIsLoaded.
        EXPECT_TRUE(SoundList.Play("Damaged Wave.wav"));
        EXPECT_TRUE(SoundList.Play("Damaged Vorbis.ogg"));
        EXPECT_FALSE(SoundList.ObjectIsLoaded(SoundList.Find("Damaged Wave.wav")));
    }
    const std::string log = testing::internal::GetCapturedStdout();
    for (const char* name : {"Damaged Wave.wav", "Damaged Vorbis.ogg"}) {
        const std::string line = "DEBUG: The sound file \"Sounds/" + std::string(name) +
                                 "\" cannot be read: it is damaged, or no WAVE or Ogg Vorbis sound.\n";
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << log;
        // The search resumes one character after the first match, so any hit is a second report.
        // If there was no first match, npos + 1 wraps to 0 and the search simply starts over.
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    }
}

TEST_F(SoundListTest, RebuildingWhileACopyStillWaitsLeavesTheCopyEmptyNotDangling)
{
    CSound* copy = SoundList.LockPrivateCopyOf(2);
    ASSERT_NE(copy, nullptr);
    m_Sounds.push_back(copy);
    EXPECT_TRUE(copy->HasPendingCopy());
    // Rebuilding replaces the entry the copy waits for, so the copy must let go of it. It then has
    // neither a sample nor a source for one, and Play answers false.
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    EXPECT_FALSE(copy->HasPendingCopy());
    EXPECT_FALSE(copy->Play(0));
}
