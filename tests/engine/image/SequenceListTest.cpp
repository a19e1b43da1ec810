// The sequence list: items from "-Name" folders (or caches alone), loading on first use, damaged
// caches, the editor's delete-and-rebuild; and the browser item with its per-frame coordinates.
#include <gtest/gtest.h>

#include <memory>

#include "blit/BlitTypeList.h"
#include "FatalCatcher.h"
#include "runtime/MemFile.h"
#include "object/ObjectStream.h"
#include "object/PObjectProperty.h"
#include "image/SequenceList.h"
#include "SequenceTestSupport.h"

namespace {

// Frame i of the test sequences: 0xFF, red 10 * (i + 1), green 0, blue 200.
uint32_t FrameColor(unsigned int i) { return 0xFF0000C8u | (10u * (i + 1)) << 16; }

// A sequence of count frames of 3 x 3 pixels, hot spot at the centre, drawn with "Normal".
std::unique_ptr<CSequence> MakeTimedSequence(unsigned int count, float framesPerSecond = 15.0f)
{
    auto sequence = std::make_unique<CSequence>();
    // The defaults are set first; the rate and blit type that follow replace them.
    sequence->ResetToDefault();
    sequence->m_FramesPerSecond = framesPerSecond;
    sequence->m_BlitType = CBlitTypeList::Instance()->Find("Normal");
    // The offset (-1, -1) makes a 3 x 3 frame cover -1 to 1 around the hot spot. Red fits its byte
    // up to frame 24 (250), so frames within that range can be told apart by colour.
    for (unsigned int i = 0; i < count; ++i)
        sequence->AddFrame(MakeSolidFrame(3, 3, FrameColor(i), -1, -1), false, false);
    return sequence;
}

}  // namespace

// Runs each test on folders it writes itself, with helpers for building a sequence folder of solid
// frames.
class SequenceListTest : public CSequenceFolderTest {
protected:
    // DefaultSequenceList is global, so it is emptied after each test; otherwise its items would
    // still be there when the next one starts.
    void TearDown() override
    {
        DefaultSequenceList.FreeList();
        CSequenceFolderTest::TearDown();
    }
    // Writes the images and then the properties file into a folder under the data directory. Frame
    // i is a solid picture in FrameColor(i), so a test can see by colour which frame it got.
    void MakeSequenceFolder(const std::string& folder, unsigned int frames,
                            const std::vector<std::string>& keys = {"Loss Less 2=1", "Blit Type=Normal"})
    {
        for (unsigned int i = 0; i < frames; ++i) {
            char file[32];
            // Two digits make name order equal to frame order (f02 before f10), which holds for up
            // to 100 frames.
            std::snprintf(file, sizeof file, "/f%02u.PNG", i);
            Write(Data(folder + file), MakeSolidPng(3, 3, FrameColor(i)));
        }
        Write(Data(folder + "/Properties.txt"), PropertiesText(keys));
    }
};

TEST_F(SequenceListTest, DefaultListLoadsAFolderSequenceByNameBuildsItsCacheOnceAndDrawsByTime)
{
    MakeSequenceFolder("Resources/-Spinner", 8);
    MakeSequenceFolder("Resources/Balls/-Spin", 2);
    Write(Data("Resources/Balls/readme.txt"), "not a sequence");
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
    // The folder Balls and its readme.txt give no items of their own; only the two folders
    // starting with a dash count.
    ASSERT_EQ(DefaultSequenceList.GetNumItems(), 2u);
    // The name keeps the path below Resources and loses the dash.
    EXPECT_STREQ(DefaultSequenceList.GetString(0), "Balls/Spin");
    EXPECT_STREQ(DefaultSequenceList.GetString(1), "Spinner");

    // The first request loads the sequence, and this also writes the cache file checked below.
    CSequence* spinner = DefaultSequenceList.GetObject("Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->GetTotalFrames(), 8u);
    const std::string cache = Data("Cache/Resources/Spinner.Sequence");
    ASSERT_TRUE(Exists(cache));
    EXPECT_EQ(DefaultSequenceList.GetObject("Balls/Spin")->GetTotalFrames(), 2u);
    EXPECT_TRUE(Exists(Data("Cache/Resources/Balls/Spin.Sequence")));

    // The next load reads the cache instead of building it again.
    for (const auto& entry : std::filesystem::directory_iterator(Data("Resources/-Spinner")))
        SetTime(entry.path().string(), 0);
    // The images are at time 0 and the cache at 1000, so the cache counts as the newer one. A
    // rebuild would give the file another time, which the check for exactly 1000 would show.
    SetTime(cache, 1000);
    const std::string bytes = Read(cache);
    // The items stay in the list but their objects are dropped, so the old pointer must not be
    // used and the sequence is fetched again.
    DefaultSequenceList.UnloadAllItems();
    spinner = DefaultSequenceList.GetObject("Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(GetTime(cache), 1000);
    EXPECT_EQ(Read(cache), bytes);

    // Half a second at 15 frames a second is 7.5 frames in: frame 7 is drawn.
    CSequenceBrowserItem item(spinner);
    item.Update(0.5f);
    CFrame target;
    target.Initialize(8, 8, 32);
    // With the hot spot at (4, 4) the 3 x 3 frame covers 3 to 5 in both directions, so (6, 4) is
    // the first pixel to its right and stays empty.
    CPoint at(4, 4);
    item.Draw(&target, &at);
    EXPECT_EQ(ColorAt(target, 3, 3), FrameColor(7));
    EXPECT_EQ(ColorAt(target, 5, 5), FrameColor(7));
    EXPECT_EQ(ColorAt(target, 6, 4), 0u);
}

TEST_F(SequenceListTest, ADataSetWithOnlyCachesStillListsAndLoadsItsSequences)
{
    MakeSequenceFolder("Resources/-Tiles", 3);
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
    // Loading once is what creates the cache that the rest of the test depends on.
    ASSERT_NE(DefaultSequenceList.GetObject("Tiles"), nullptr);
    DefaultSequenceList.FreeList();
    // The images and the properties file are gone now, so a new list can find the sequence through
    // its cache file alone.
    std::filesystem::remove_all(Data("Resources"));

    CSequenceList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    ASSERT_EQ(list.GetNumItems(), 1u);
    EXPECT_STREQ(list.GetString(0), "Tiles");
    CSequence* tiles = list.GetObject("Tiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->GetTotalFrames(), 3u);
    EXPECT_EQ(ColorAt(*tiles->GetpFrame(2), 0, 0), FrameColor(2));
    // Properties.txt went with the folder, so the blit type must come through without it, and as
    // the same shared object that the list of blit types returns.
    EXPECT_EQ(tiles->m_BlitType, CBlitTypeList::Instance()->Find("Normal"));
}

TEST_F(SequenceListTest, ADamagedCacheWithoutImagesFailsTheLoadWithAMessage)
{
    // The folder has a properties file but no images, so there is nothing to rebuild a cache from.
    Write(Data("Resources/-Gone/Properties.txt"), PropertiesText({}));
    // The length is passed because the data contains zero bytes; without it the string would end
    // after two bytes.
    Write(Data("Cache/Resources/Gone.Sequence"), std::string("\x01\x20\x00\x00\x00", 5));
    const char* message = "Sequence \"Cache/Resources/Gone.Sequence\" could not be loaded because its cache is damaged "
                          "and there are no images to rebuild it from";

    CSequenceList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    // With the fatal stop switched off, a failed load returns null and leaves its message in the
    // list.
    list.SetDieWithMessageOnLoadError(false);
    EXPECT_EQ(list.GetObject("Gone"), nullptr);
    EXPECT_STREQ(list.GetLastLoadError().GetCharPtr(), message);

    // Shipped data: the list's fatal stop.
    CSequenceList strict;
    strict.BuildObjectList(nullptr, "Resources", 0);
    // The same load with the setting left at its default ends the program, so it runs inside
    // CatchFatal, which hands back the exit state and the output.
    const FatalResult result = CatchFatal([&] { strict.GetObject("Gone"); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find(message), std::string::npos) << result.output;

    // An empty folder with no cache at all gives an empty sequence, as before.
    Write(Data("Resources/-Empty/Properties.txt"), PropertiesText({}));
    CSequenceList lenient;
    lenient.BuildObjectList(nullptr, "Resources", 0);
    // A missing cache is treated differently from a damaged one: with no images either, the load
    // succeeds with zero frames.
    CSequence* empty = lenient.GetObject("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetTotalFrames(), 0u);
}

TEST_F(SequenceListTest, ChangingAnOptionInTheEditorSavesThePropertiesAndRebuildsAtOnce)
{
    MakeSequenceFolder("Resources/-Flag", 2);
    CSequenceList list;
    list.BuildObjectList("Test Sequences", "Resources", 0);
    CSequence* flag = list.GetObject("Flag");
    ASSERT_NE(flag, nullptr);
    const std::string properties = Data("Resources/-Flag/Properties.txt");
    const std::string cache = Data("Cache/Resources/Flag.Sequence");
    // The cache is newer than the properties, and both times are negative. A file written during
    // the test gets a time above 0, so a rebuild can be recognised.
    SetTime(cache, -100);
    SetTime(properties, -200);

    // While loading, a change is only stored.
    {
        // The scope object marks loading for as long as it lives, so the braces decide when
        // changes start to be saved again.
        CSequenceLoadingScope loading;
        flag->EditorSetDoDither(0);
    }
    EXPECT_EQ(Read(properties).find("Do Dither=0"), std::string::npos);
    EXPECT_EQ(GetTime(cache), -100);

    // The option is already 0 from the block above. Setting it to 1 first makes the next call a
    // real change.
    flag->EditorSetDoDither(1);
    flag->EditorSetDoDither(0);
    EXPECT_NE(Read(properties).find("Do Dither=0"), std::string::npos);
    EXPECT_GT(GetTime(cache), 0);
    // The rebuild works on the same object, so the pointer fetched before the change is still used
    // here.
    EXPECT_EQ(flag->GetTotalFrames(), 2u);
    EXPECT_EQ(flag->m_Flags & CSequence::kDoDither, 0u);
    EXPECT_EQ(ColorAt(*flag->GetpFrame(1), 0, 0), FrameColor(1));

    // The frame export has no picture writer here: nothing is written, no script either.
    EXPECT_FALSE(flag->SaveToAVI());
    EXPECT_FALSE(Exists(Game("AVIs")));
}

TEST(SequenceBrowserItemTest, PlayingAdvancesByTheRateAndSteppingWraps)
{
    const auto ten = MakeTimedSequence(10);
    CSequenceBrowserItem item(ten.get());
    EXPECT_TRUE(item.IsPlaying());
    item.SetPosition(9.0f);
    item.Update(0.5f);
    // Half a second at 15 frames a second adds 7.5, and 9 + 7.5 = 16.5 wraps at 10 frames to 6.5.
    EXPECT_FLOAT_EQ(item.GetPosition(), 6.5f);
    item.Pause();
    // While paused, time passes without moving the position.
    item.Update(0.5f);
    EXPECT_FLOAT_EQ(item.GetPosition(), 6.5f);

    // A step goes from the whole frame number and drops the fraction: 9.7 is frame 9, whose next
    // is 10 and wraps to 0; 0.4 is frame 0, whose previous is 9.
    const struct {
        float from;
        bool next;
        float to;
    } steps[] = {{9.7f, true, 0.0f}, {3.2f, true, 4.0f}, {0.4f, false, 9.0f}, {5.9f, false, 4.0f}};
    for (const auto& s : steps) {
        item.SetPosition(s.from);
        if (s.next)
            item.NextFrame();
        else
            item.PreviousFrame();
        EXPECT_FLOAT_EQ(item.GetPosition(), s.to) << s.from << (s.next ? " next" : " previous");
    }
    // A position below zero must still give a valid frame index.
    item.SetPosition(-0.5f);
    EXPECT_EQ(item.GetCurrentFrameIndex(), 0u);

    // Without frames the position is not wrapped.
    const auto none = MakeTimedSequence(0);
    CSequenceBrowserItem idle(none.get());
    idle.Update(2.0f);
    // 2 seconds at 15 frames a second give 30, and with zero frames there is no length to wrap by.
    EXPECT_FLOAT_EQ(idle.GetPosition(), 30.0f);
}

TEST(SequenceBrowserItemTest, BoundsCoverEveryFrameAndTheHotSpotIsMarked)
{
    auto sequence = MakeTimedSequence(2);
    // This frame is 2 wide and 9 high at (0, -8), so it covers (0, -8, 2, 1). Joined with (-1, -1,
    // 2, 2) of the other two, it gives the bounds (-1, -8, 2, 2), although the first frame is the
    // current one.
    sequence->AddFrame(MakeSolidFrame(2, 9, FrameColor(5), 0, -8), false, false);
    CSequenceBrowserItem item(sequence.get());
    CRect bounds;
    item.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(-1, -8, 2, 2));

    CFrame target;
    target.Initialize(9, 9, 32);
    // The mark is a white pixel on the hot spot with a black ring of eight around it. It hides the
    // whole 3 x 3 frame, so no frame colour is left to check.
    item.SetShowHotSpot(true);
    CPoint at(4, 4);
    item.Draw(&target, &at);
    EXPECT_EQ(ColorAt(target, 4, 4), 0xFFFFFFFFu);
    for (const auto& p : {CPoint(3, 3), CPoint(4, 3), CPoint(5, 3), CPoint(3, 4), CPoint(5, 4), CPoint(3, 5),
                          CPoint(4, 5), CPoint(5, 5)})
        EXPECT_EQ(ColorAt(target, p.x, p.y), 0xFF000000u) << p.x << "," << p.y;
    EXPECT_EQ(ColorAt(target, 6, 4), 0u);
}

TEST(SequenceBrowserItemTest, ClicksSetTheCurrentFramesCoordinateOnlyWhenPausedAndAttached)
{
    auto eight = MakeTimedSequence(8);
    CSequenceBrowserItem item(eight.get());
    item.SetShowCoordinates(true);
    // The click is relative to the hot spot, so negative values are valid.
    CPoint click(4, -2);

    // No coordinate list attached: nothing to draw or set.
    EXPECT_EQ(CSequenceOfCoordinates::GetSequenceOfCoordinates(eight.get()), nullptr);
    item.Pause();
    EXPECT_FALSE(item.MouseDown(0, &click));
    // A refused click must not attach a list as a side effect.
    EXPECT_EQ(CSequenceOfCoordinates::GetSequenceOfCoordinates(eight.get()), nullptr);

    // Attached, holding 3 points.
    eight->AddWithDefaultValue(CSequenceOfCoordinates::GetProperty());
    CSequenceOfCoordinates* coordinates = CSequenceOfCoordinates::GetSequenceOfCoordinates(eight.get());
    ASSERT_NE(coordinates, nullptr);
    EXPECT_EQ(CSequenceOfCoordinates::GetSequenceOfCoordinates(eight.get()), coordinates);
    // The list is made shorter than the 8 frames on purpose, and point 1 gets a value that must
    // survive when the list grows.
    coordinates->GrowTo(3);
    coordinates->m_Coordinates[1] = CPoint(7, 7);

    item.Play();
    // Position 5.6 belongs to frame 5, so a click that is accepted has to change entry 5.
    item.SetPosition(5.6f);
    EXPECT_FALSE(item.MouseDown(0, &click));
    EXPECT_EQ(coordinates->GetCount(), 3u);
    item.Pause();
    // Button 1 is refused even when paused; button 0 is the one that sets a point.
    EXPECT_FALSE(item.MouseDown(1, &click));
    EXPECT_TRUE(item.MouseDown(0, &click));
    // Setting entry 5 grows the list from 3 to 8, one point per frame and not just up to the entry
    // needed. Entries that were not set are (0, 0).
    ASSERT_EQ(coordinates->GetCount(), 8u);
    EXPECT_EQ(coordinates->m_Coordinates[5], click);
    EXPECT_EQ(coordinates->m_Coordinates[1], CPoint(7, 7));
    EXPECT_EQ(coordinates->m_Coordinates[7], CPoint(0, 0));
    item.SetShowCoordinates(false);
    EXPECT_FALSE(item.MouseDown(0, &click));

    // The current frame's coordinate is marked relative to the hot spot.
    item.SetShowCoordinates(true);
    CFrame target;
    target.Initialize(16, 16, 32);
    CPoint at(6, 6);
    // The hot spot is drawn at (6, 6), so the point (4, -2) is marked at (10, 4), with black
    // beside it at (11, 4). The hot spot mark is off, so (6, 6) shows the frame itself.
    item.Draw(&target, &at);
    EXPECT_EQ(ColorAt(target, 10, 4), 0xFFFFFFFFu);
    EXPECT_EQ(ColorAt(target, 11, 4), 0xFF000000u);
    EXPECT_EQ(ColorAt(target, 6, 6), FrameColor(5));

    // The points travel with the sequence's properties file.
    CObjectStream out;
    out.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ, CObjectStream::eReferencesOff);
    eight->WriteAscii(&out, true);
    // Reading starts at the current position, so the stream is moved back to the beginning after
    // writing.
    out.SeekAbsolute(0);
    CSequence read;
    {
        // Within this scope, option changes are stored without saving files or rebuilding, and the
        // sequence being read has no folder behind it.
        CSequenceLoadingScope loading;
        ASSERT_TRUE(read.ReadAscii(&out));
    }
    const CSequenceOfCoordinates* copy = CSequenceOfCoordinates::GetSequenceOfCoordinates(&read);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCount(), 8u);
    EXPECT_EQ(copy->m_Coordinates[5], click);
}
