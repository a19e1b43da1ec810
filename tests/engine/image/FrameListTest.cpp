// Stand-alone frames and the frame list: the cache built on first use and read afterwards, the
// rebuild when the source or the ".txt" is newer, the options file and its defaults, the chain
// the options make, rebuilds in the level editor, browser items and load failures.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "blit/BlitTrans.h"
#include "blit/BlitTypeList.h"
#include "FatalCatcher.h"
#include "runtime/File.h"
#include "object/FileListList.h"
#include "image/Frame.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/FrameFilters.h"
#include "image/FrameList.h"
#include "image/FrameStorage.h"
#include "ImageFileTestSupport.h"
#include "image/StandAloneFrame.h"

namespace {

// A 4 x 4 RGBA image with a one-pixel transparent border around a 2 x 2 square of one colour.
CBytes BorderedPNG(uint8_t r, uint8_t g, uint8_t b)
{
    // The samples go row by row with four bytes a pixel in R, G, B, A order. Pixels with x and y
    // both in 1 to 2 get the colour and alpha 255; the border is zero in all four bytes, so it
    // counts as transparent and as colour 0 alike.
    CBytes samples;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            samples.insert(samples.end(), {inside ? r : uint8_t(0), inside ? g : uint8_t(0), inside ? b : uint8_t(0),
                                           inside ? uint8_t(255) : uint8_t(0)});
        }
    return MakePNG(4, 4, 6, 8, samples);
}

// A 24-bit run-length TGA of one colour, width x 1.
CBytes FlatTGA(uint16_t width, uint8_t r, uint8_t g, uint8_t b)
{
    // Header type 10 is the TGA format's run-length true-colour image, which is why the loop below
    // writes packets instead of plain pixels.
    CBytes file = TGAHeader(10, width, 1, 24, 0);
    uint16_t left = width;
    while (left) {
        // A packet's count has seven bits and stores the length minus one, so one packet covers at
        // most 128 pixels and a wider image needs several.
        const uint16_t count = left > 128 ? 128 : left;
        // The high bit marks a run, followed by one pixel in B, G, R order. A width of 40 gives a
        // single packet starting with 0x80 | 39 = 0xA7.
        file.insert(file.end(), {uint8_t(0x80 | (count - 1)), b, g, r});
        left = uint16_t(left - count);
    }
    return file;
}

uint32_t PixelAt32(const CFrame& frame, unsigned int x, unsigned int y)
{
    // The row table holds pixel offsets, so x is added before the multiplication by four. The
    // bytes are joined lowest first, which makes an opaque 200, 100, 50 read as 0xFFC86432. This
    // is valid only for an uncompressed 32-bit frame.
    const unsigned char* p = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string ReadText(const std::string& path)
{
    // The bytes are taken over unchanged, so line ends of "\r\n" are still there when a whole file
    // is compared.
    const CBytes bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::unique_ptr<CFrame> LoadStandAlone(const char* folder, const char* name)
{
    // The class record passed last decides which kind of frame is created. The loader returns a
    // raw pointer that the caller has to delete, so it is wrapped at once; a failed load gives an
    // empty pointer.
    return std::unique_ptr<CFrame>(
        CFrameStorage::NewAndLoadAndBuildIfRequired(folder, name, nullptr, true, 0, CStandAloneFrame::SGetClassInfo()));
}

// A blit mode of the tests' own, added under a name that no linked mode has registered.
class CTestBlackBiasBlit : public CBlitType {};
// Static, so the address handed to the list of blit types stays valid for the rest of the run.
CTestBlackBiasBlit s_TestBlackBias;

unsigned int BlitIndex(const char* name)
{
    // The list is one shared instance that outlives a single test. The name is therefore looked up
    // first, and the mode is added only when it is absent, so repeated calls return the same
    // entry.
    CBlitTypeList* list = CBlitTypeList::Instance();
    if (list->Find(name) == CVirtualArray::NotFound)
        list->AddBlitType(name, &s_TestBlackBias);
    return list->Find(name);
}

// The hook is a plain function pointer and cannot carry state, so its answer lives in this
// variable. Tests switch it on and off, and TearDown resets it.
bool s_EditorOpen = false;
bool EditorOpen() { return s_EditorOpen; }

// Whether the first row of a run-length stream (rows of control bytes) holds a fill run.
bool FirstRowHasFill(const unsigned char* stream, const uint32_t* table, unsigned int width, unsigned int bytes)
{
    // For a run-length stream the row table holds byte offsets into the stream, unlike the pixel
    // offsets of an uncompressed frame.
    const unsigned char* p = stream + table[0];
    unsigned int covered = 0;
    bool fill = false;
    // The row has ended once its runs add up to the width. A row of 40 equal pixels can be a
    // single control byte of 40 with one pixel after it.
    while (covered < width) {
        const unsigned int control = *p++;
        // A skip has a seven-bit count and no pixel data, so only the control byte is consumed.
        if (control & kRLESkip) {
            covered += control & 127;
        } else if (control & kRLECopy) {
            // A copy has a six-bit count and is followed by that many pixels, all of which must be
            // stepped over to reach the next control byte.
            covered += control & 63;
            p += (control & 63) * bytes;
        } else {
            // Without either flag the byte itself is the count, and a single pixel follows to be
            // repeated.
            fill = true;
            covered += control;
            p += bytes;
        }
    }
    return fill;
}

}  // namespace

class FrameListTest : public CImageFolderTest {
protected:
    void TearDown() override
    {
        // The hook and the flag are static and would otherwise carry over into the next test,
        // where an option change could trigger a rebuild.
        CStandAloneFrame::SetLevelEditorActiveHook(nullptr);
        s_EditorOpen = false;
        CImageFolderTest::TearDown();
    }
};

TEST_F(FrameListTest, CacheIsBuiltOnceAndRebuiltWhenSourceOrOptionsAreNewer)
{
    WriteFileBytes(Data("Art/pic.png"), BorderedPNG(200, 100, 50));
    std::unique_ptr<CFrame> first = LoadStandAlone("Art", "pic");
    ASSERT_TRUE(first);
    // The cache repeats the source's folder below "Cache" and takes the extension ".Frame", while
    // the options file sits beside the image.
    ASSERT_TRUE(Exists(Data("Cache/Art/pic.Frame")));
    ASSERT_TRUE(Exists(Data("Art/pic.txt")));
    // Cropped to the visible square; the hot spot keeps the pixels in place.
    EXPECT_EQ(first->GetWidth(), 2u);
    // The crop removes one column and one row before the square, and the offset of 1,1 makes up
    // for it, so the visible pixels are drawn where they were in the full image.
    EXPECT_EQ(first->GetUpperLeftOffsetX(), 1);
    EXPECT_EQ(first->GetUpperLeftOffsetY(), 1);
    EXPECT_EQ(PixelAt32(*first, 0, 0), 0xFFC86432u);

    // The cache is fixed at 50 seconds old, so -100 means older than the cache and -10 means
    // newer. Each of the two inputs is made newer on its own, to show that either is enough for a
    // rebuild.
    struct {
        const char* what;
        int sourceAge, textAge;  // seconds from now; the cache is at -50
        bool rebuilt;
    } cases[] = {
        {"both older than the cache", -100, -100, false},
        {"options file newer", -100, -10, true},
        {"source newer", -10, -100, true},
    };
    // The shade takes the values 30, 50 and 70, so no pass can be satisfied by the colour that an
    // earlier pass left in the cache.
    uint8_t shade = 10;
    for (const auto& c : cases) {
        // The source now holds another colour; only a rebuild shows it.
        shade = uint8_t(shade + 20);
        WriteFileBytes(Data("Art/pic.png"), BorderedPNG(shade, shade, shade));
        // The ages are set after the write, which stamps the image with the current time. The
        // cache needs its age again in each pass, because a rebuild in the pass before gave it a
        // new time.
        SetFileAge(Data("Cache/Art/pic.Frame"), -50);
        SetFileAge(Data("Art/pic.png"), c.sourceAge);
        SetFileAge(Data("Art/pic.txt"), c.textAge);
        // Taken before the load, to tell a cache that was merely read from one that was written
        // again.
        const CBytes cacheBefore = ReadFileBytes(Data("Cache/Art/pic.Frame"));
        std::unique_ptr<CFrame> frame = LoadStandAlone("Art", "pic");
        ASSERT_TRUE(frame) << c.what;
        EXPECT_EQ(frame->GetUpperLeftOffsetX(), 1) << c.what;
        const uint32_t shown = PixelAt32(*frame, 1, 1);
        if (c.rebuilt) {
            // Multiplying by 0x010101 repeats the shade in the three colour bytes: 50 gives
            // 0x323232, and the alpha is added on top.
            EXPECT_EQ(shown, 0xFF000000u | shade * 0x010101u) << c.what;
            EXPECT_NE(ReadFileBytes(Data("Cache/Art/pic.Frame")), cacheBefore) << c.what;
        } else {
            EXPECT_NE(shown, 0xFF000000u | shade * 0x010101u) << c.what;
            EXPECT_EQ(ReadFileBytes(Data("Cache/Art/pic.Frame")), cacheBefore) << c.what;
        }
    }
}

namespace {

// The names of the files written whole into the watched folders, in the order the file system
// reports them.
std::vector<std::string> WrittenFiles(int watch)
{
    // Reads until the queue is empty, so each call returns only what happened since the previous
    // one. This needs a descriptor opened as non-blocking; with a blocking one the last read would
    // wait for ever.
    std::vector<std::string> names;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment.
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t got = read(watch, buffer, sizeof buffer);
        if (got <= 0)
            return names;
        for (ssize_t at = 0; at < got;) {
            const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // IN_CLOSE_WRITE reports a file written in place and IN_MOVED_TO one renamed into
            // place, so either way of saving is seen. Events without a name are passed over.
            if (event->len && (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)))
                names.emplace_back(event->name);
            // Records differ in size: the name follows the fixed part, and len gives its length
            // with padding included.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace

// A first run writes a new image's options file before its cache, so the cache is never older
// than its options, and the next run reads the cache and rewrites nothing.
TEST_F(FrameListTest, ASecondRunRewritesNoCache)
{
    WriteFileBytes(Data("Art/pic.png"), BorderedPNG(200, 100, 50));
    // The image is made older than anything the first load writes, so on the second load it cannot
    // be the reason for a rebuild.
    SetFileAge(Data("Art/pic.png"), -100);
    // A watch can only be placed on a folder that exists, so the cache folder is made before the
    // first load would need it.
    std::filesystem::create_directories(Data("Cache/Art"));
    // One descriptor serves both folders, which puts their events in a single queue; with two, the
    // order between options file and cache could not be compared. It is opened after the image is
    // written, so that write is not reported.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, Data("Art").c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    ASSERT_GE(inotify_add_watch(watch, Data("Cache/Art").c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);

    ASSERT_TRUE(LoadStandAlone("Art", "pic"));
    const std::vector<std::string> firstRun = WrittenFiles(watch);
    const auto options = std::find(firstRun.begin(), firstRun.end(), "pic.txt");
    const auto cache = std::find(firstRun.begin(), firstRun.end(), "pic.Frame");
    ASSERT_NE(options, firstRun.end());
    ASSERT_NE(cache, firstRun.end());
    EXPECT_LT(options - firstRun.begin(), cache - firstRun.begin()) << "the options file comes first";
    const auto optionsTime = std::filesystem::last_write_time(Data("Art/pic.txt"));
    const auto cacheTime = std::filesystem::last_write_time(Data("Cache/Art/pic.Frame"));
    // Equal times are accepted, because two writes close together can get the same time stamp.
    EXPECT_LE(optionsTime, cacheTime);
    // The contents are kept along with the times, so that a rewrite would be noticed by either.
    const CBytes optionsBytes = ReadFileBytes(Data("Art/pic.txt"));
    const CBytes cacheBytes = ReadFileBytes(Data("Cache/Art/pic.Frame"));

    std::unique_ptr<CFrame> second = LoadStandAlone("Art", "pic");
    ASSERT_TRUE(second);
    EXPECT_EQ(PixelAt32(*second, 0, 0), 0xFFC86432u);
    // The call above emptied the queue, so anything found here was written by the second load.
    EXPECT_EQ(WrittenFiles(watch), std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::last_write_time(Data("Art/pic.txt")), optionsTime);
    EXPECT_EQ(std::filesystem::last_write_time(Data("Cache/Art/pic.Frame")), cacheTime);
    EXPECT_EQ(ReadFileBytes(Data("Art/pic.txt")), optionsBytes);
    EXPECT_EQ(ReadFileBytes(Data("Cache/Art/pic.Frame")), cacheBytes);
    close(watch);
}

TEST_F(FrameListTest, CacheIsReadWithoutASourceAndADamagedCacheIsBuiltAgain)
{
    WriteFileBytes(Data("Art/pic.png"), BorderedPNG(1, 2, 3));
    ASSERT_TRUE(LoadStandAlone("Art", "pic"));
    // Both inputs are made older than the cache, so their times give no cause for a rebuild and
    // only the damage can.
    SetFileAge(Data("Art/pic.png"), -100);
    SetFileAge(Data("Art/pic.txt"), -100);

    // A cache cut short, with its source beside it, is built again.
    const CBytes cache = ReadFileBytes(Data("Cache/Art/pic.Frame"));
    // Writing the shortened file also makes it the newest of the three. A check of times alone
    // would accept it, so the reader has to notice that the content is incomplete.
    WriteFileBytes(Data("Cache/Art/pic.Frame"), CBytes(cache.begin(), cache.begin() + 12));
    std::unique_ptr<CFrame> rebuilt = LoadStandAlone("Art", "pic");
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(PixelAt32(*rebuilt, 0, 0), 0xFF010203u);
    // The rebuilt file must equal the first one byte for byte, so building from the same image and
    // options gives the same cache.
    EXPECT_EQ(ReadFileBytes(Data("Cache/Art/pic.Frame")), cache);

    // Without its source the cache alone serves.
    std::filesystem::remove(Data("Art/pic.png"));
    // The options file is still there but older than the cache, and a missing image must not count
    // as a changed one.
    std::unique_ptr<CFrame> cached = LoadStandAlone("Art", "pic");
    ASSERT_TRUE(cached);
    EXPECT_EQ(PixelAt32(*cached, 0, 0), 0xFF010203u);
}

TEST_F(FrameListTest, CacheInAnArchiveIsFinalEvenWithANewerSourceOnDisk)
{
    WriteFileBytes(Data("Art/pic.png"), BorderedPNG(1, 2, 3));
    ASSERT_TRUE(LoadStandAlone("Art", "pic"));
    const CBytes cache = ReadFileBytes(Data("Cache/Art/pic.Frame"));
    // The loose cache is removed, so from here on the copy in the archive is the only one.
    std::filesystem::remove_all(Data("Cache"));
    // The entry has no leading "Cache/": the archive's own name stands for that folder, and the
    // file is later found as "Cache/Art/pic.Frame".
    ASSERT_TRUE(MakeStoredZip(Data("Cache.zip"), {{"Art/pic.Frame", std::string(cache.begin(), cache.end())}}));
    WriteFileBytes(Data("Art/pic.png"), BorderedPNG(200, 200, 200));
    // Ten seconds in the future, so the image is certainly newer than the archive that was just
    // written.
    SetFileAge(Data("Art/pic.png"), 10);

    // The archive was created after the data path was opened, so the path is closed and set again
    // with the option that mounts archives in the data folder.
    CFile::CloseDataPath();
    CFile::SetDataPath(Data("").c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                       CFile::MountDataFolderZips);
    // Confirms that the cache really comes from the archive before the result is taken as proof.
    ASSERT_TRUE(CFile::IsFileInAnArchive("Cache/Art/pic.Frame", 0));
    std::unique_ptr<CFrame> frame = LoadStandAlone("Art", "pic");
    ASSERT_TRUE(frame);
    // This is the colour 1, 2, 3 from the archive. A rebuild from the image on disk would have
    // shown 0xFFC8C8C8.
    EXPECT_EQ(PixelAt32(*frame, 0, 0), 0xFF010203u);
}

TEST_F(FrameListTest, NewImageGetsAnOptionsFileWithTheDefaultsOnlyForFrameClassesWithOptions)
{
    WriteFileBytes(Data("Art/plain.tga"), FlatTGA(3, 9, 9, 9));
    WriteFileBytes(Data("Art/opts.tga"), FlatTGA(3, 9, 9, 9));
    // Without a class record the loader creates a plain CFrame, which has no options and so gets
    // no ".txt".
    std::unique_ptr<CFrame> plain(
        CFrameStorage::NewAndLoadAndBuildIfRequired("Art", "plain", nullptr, true, 0, nullptr));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetClassInfo(), CFrame::SGetClassInfo());
    EXPECT_FALSE(Exists(Data("Art/plain.txt")));

    std::unique_ptr<CFrame> frame = LoadStandAlone("Art", "opts");
    ASSERT_TRUE(frame);
    CStandAloneFrame* standAlone = TemplateSafeCast<CStandAloneFrame>(frame.get());
    ASSERT_NE(standAlone, nullptr);
    const std::string text = ReadText(Data("Art/opts.txt"));
    // Searching backwards from position 0 can match only at the start of the text, so this checks
    // that the file begins with the class name.
    EXPECT_EQ(text.rfind("CStandAloneFrame", 0), 0u) << text;
    for (const char* line :
         {"Run Length Encode=1", "RLE All Copy=0", "Crop Color 0=1", "Do Dither=1", "Change Bit Depth=1",
          "Loss Less 2=0", "JPEG Quality 2=80", "Center Hot Spot=0", "Blended With Black=1", "Load Black Biased=0",
          "Blit Type=Transparent Mask", "Mipmap For Native Version=1"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // A designer's options file is read, never replaced by the defaults.
    WriteFileBytes(Data("Art/kept.tga"), FlatTGA(3, 9, 9, 9));
    // The crop option differs from its default of 1, which shows that the file was really read.
    // The block also holds a key that is no longer used, and the load must still succeed.
    const std::string mine = "CStandAloneFrame\r\n{\r\n\tCrop Color 0=0\r\n\tFinal Bit Depth=16\r\n}\r\n";
    WriteFileBytes(Data("Art/kept.txt"), CBytes(mine.begin(), mine.end()));
    std::unique_ptr<CFrame> kept = LoadStandAlone("Art", "kept");
    ASSERT_TRUE(kept);
    EXPECT_FALSE(TemplateSafeCast<CStandAloneFrame>(kept.get())->GetOption(CStandAloneFrame::kCropColor0));
    EXPECT_EQ(ReadText(Data("Art/kept.txt")), mine);
    // The obsolete key is not written again.
    ASSERT_TRUE(kept->WriteAscii("Art/rewritten.txt", 0));
    EXPECT_EQ(ReadText(Data("Art/rewritten.txt")).find("Final Bit Depth"), std::string::npos);
}

TEST_F(FrameListTest, BlackBiasAndBlitTypeFollowEachOther)
{
    // This mode may have to be registered by the test itself, while the two below must already be
    // in the list, as the assertions require.
    const unsigned int blackBias = BlitIndex("Blend Black Bias");
    const unsigned int transparent = CBlitTypeList::Instance()->Find("Transparent Mask");
    const unsigned int normal = CBlitTypeList::Instance()->Find("Normal");
    ASSERT_NE(transparent, CVirtualArray::NotFound);
    ASSERT_NE(normal, CVirtualArray::NotFound);

    CStandAloneFrame frame;
    frame.ResetToDefault();
    EXPECT_EQ(frame.GetBlitTypeIndex(), transparent);
    EXPECT_EQ(frame.GetBlitType(), &BlitTrans);
    // The option and the blit type are kept in step in both directions. Setting the option selects
    // the matching blit type, and the editor calls below change the option by choosing a type.
    frame.SetBlackBias(1);
    EXPECT_EQ(frame.GetBlitTypeIndex(), blackBias);
    frame.EditorSetBlitType(normal);
    EXPECT_FALSE(frame.GetOption(CStandAloneFrame::kLoadBlackBiased));
    frame.EditorSetBlitType(blackBias);
    EXPECT_TRUE(frame.GetOption(CStandAloneFrame::kLoadBlackBiased));
    // Switching the option off selects "Transparent Mask", the default, and not "Normal", which
    // was chosen before the bias mode.
    frame.SetBlackBias(0);
    EXPECT_EQ(frame.GetBlitTypeIndex(), transparent);
}

TEST_F(FrameListTest, OptionsDriveTheChainAndClassWideSettingsComeBackAfterTheLoad)
{
    CFilterRLEColor0::GlobalEnableRLE(true);
    CFrame::SetDefaultGraphicBitDepth(16);
    WriteFileBytes(Data("Art/bar.tga"), FlatTGA(40, 255, 0, 0));  // exact in 565: no dither noise
    // Read before the first load, as the value that every case must leave behind.
    const unsigned int minFill = CFilterRLEColor0::GetMinFillSize();

    // Each case lists only what differs from the defaults, so an empty block must behave like the
    // default options: compressed, with fills, and not centred. Copying everything still gives a
    // run-length stream, but one without fill runs.
    struct {
        const char* options;
        bool compressed, fills, centred;
    } cases[] = {
        {"", true, true, false},
        {"\tRLE All Copy=1\r\n", true, false, false},
        {"\tRun Length Encode=0\r\n", false, false, false},
        {"\tCenter Hot Spot=1\r\n\tJPEG Quality 2=30\r\n\tLoss Less 2=1\r\n", true, true, true},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("CStandAloneFrame\r\n{\r\n") + c.options + "}\r\n";
        WriteFileBytes(Data("Art/bar.txt"), CBytes(text.begin(), text.end()));
        // Each case leaves a cache behind for the next one. An options file dated five seconds
        // ahead is newer than that cache, so every case goes through its own chain.
        SetFileAge(Data("Art/bar.txt"), 5);  // newer than any cache: always built
        std::unique_ptr<CFrame> frame = LoadStandAlone("Art", "bar");
        ASSERT_TRUE(frame) << c.options;
        EXPECT_EQ(frame->GetBitDepth(), 16u) << c.options;
        EXPECT_EQ(frame->IsCompressed(), c.compressed) << c.options;
        if (c.compressed) {
            // The row is 40 pixels of two bytes each. This is checked for compressed frames only,
            // since an uncompressed buffer has no control bytes to walk through.
            EXPECT_EQ(FirstRowHasFill(frame->GetBuffer(), frame->GetYTable(), 40, 2), c.fills) << c.options;
        }
        // Centring moves the hot spot to the middle of the 40 pixels, so the left edge lies at -40
        // / 2 = -20.
        EXPECT_EQ(frame->GetUpperLeftOffsetX(), c.centred ? -20 : 0) << c.options;
        // These values belong to the class and not to one frame, so anything left over would reach
        // the next image loaded. The last case asks for quality 30 and for lossless storage, and
        // afterwards they must read 65 and false again.
        EXPECT_EQ(CFilterRLEColor0::GetMinFillSize(), minFill) << c.options;
        EXPECT_EQ(CFrame::GetSingleFrameLossyQuality0To100(), 65u) << c.options;
        EXPECT_FALSE(CFrame::GetSingleFrameLossLess()) << c.options;
    }
}

TEST_F(FrameListTest, LevelEditorRebuildsOnlyWhenAnOptionChanges)
{
    WriteFileBytes(Data("Art/pic.png"), BorderedPNG(7, 8, 9));
    // The class record makes the list create stand-alone frames, which the cast below relies on.
    CFrameList list(CStandAloneFrame::SGetClassInfo());
    list.BuildObjectList("Test Editor Frames", "Art", 0);
    CFrame* frame = list.GetObject("pic");
    ASSERT_NE(frame, nullptr);
    CStandAloneFrame* standAlone = TemplateSafeCast<CStandAloneFrame>(frame);
    ASSERT_NE(standAlone, nullptr);
    EXPECT_EQ(frame->GetWidth(), 2u);

    // Two things are needed for the editor behaviour: the hook has to be installed, and it has to
    // answer true.
    CStandAloneFrame::SetLevelEditorActiveHook(&EditorOpen);
    s_EditorOpen = true;
    // The files are aged so that a save would clearly change the options file's time, and the
    // cache stays the newest so that times alone ask for no rebuild.
    SetFileAge(Data("Art/pic.txt"), -100);
    SetFileAge(Data("Art/pic.png"), -100);
    SetFileAge(Data("Cache/Art/pic.Frame"), -50);
    const auto textTime = std::filesystem::last_write_time(Data("Art/pic.txt"));

    // Cropping is already on by default, so this assigns the value the option has, and neither the
    // file nor the frame may change.
    standAlone->SetCropColor0(1);  // unchanged
    EXPECT_EQ(std::filesystem::last_write_time(Data("Art/pic.txt")), textTime);
    EXPECT_EQ(frame->GetWidth(), 2u);

    standAlone->SetCropColor0(0);  // changed: saved and rebuilt uncropped
    EXPECT_NE(ReadText(Data("Art/pic.txt")).find("Crop Color 0=0"), std::string::npos);
    // The frame is rebuilt in place: the pointer taken before the change now shows the full 4 x 4
    // image, with no crop offset left.
    EXPECT_EQ(frame->GetWidth(), 4u);
    EXPECT_EQ(frame->GetUpperLeftOffsetX(), 0);

    // Outside the level editor a change is only stored.
    s_EditorOpen = false;
    // The option now says to crop, yet the pixels stay uncropped, so option and frame can differ
    // until the next build.
    standAlone->SetCropColor0(1);
    EXPECT_EQ(frame->GetWidth(), 4u);
    list.FreeList();
}

TEST_F(FrameListTest, DefaultFrameListLoadsImagesByNameAndReadsTheCacheNextTime)
{
    WriteFileBytes(Data("Resources/Logo.png"), BorderedPNG(10, 20, 30));
    WriteFileBytes(Data("Resources/Buttons/ok.tga"), FlatTGA(5, 40, 50, 60));
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);

    // Items are named by their path below the folder, without the extension, so the image in the
    // subfolder becomes "Buttons/ok". Upper and lower case are not told apart, as the lookups here
    // show.
    ASSERT_EQ(DefaultFrameList.GetNumItems(), 2u);
    EXPECT_EQ(DefaultFrameList.Find("buttons/OK"), DefaultFrameList.Find("Buttons/ok"));
    CFrame* logo = DefaultFrameList.GetObject("logo");
    CFrame* ok = DefaultFrameList.GetObject("Buttons/ok");
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(TemplateSafeCast<CStandAloneFrame>(logo), nullptr);
    EXPECT_EQ(PixelAt32(*logo, 0, 0), 0xFF0A141Eu);
    // The image is five pixels wide, so x = 4 is the last pixel of its run.
    EXPECT_EQ(PixelAt32(*ok, 4, 0), 0xFF28323Cu);
    EXPECT_TRUE(Exists(Data("Cache/Resources/Logo.Frame")));
    EXPECT_TRUE(Exists(Data("Cache/Resources/Buttons/ok.Frame")));
    EXPECT_TRUE(Exists(Data("Resources/Buttons/ok.txt")));

    // The next run: sources changed but older than their caches, so the caches are read.
    DefaultFrameList.UnloadAllItems();
    // With the frames unloaded, the next request has to go to disk. The new colour would read as
    // 0xFF636363, so finding 10, 20, 30 again shows that the cache was used.
    WriteFileBytes(Data("Resources/Logo.png"), BorderedPNG(99, 99, 99));
    for (const char* path :
         {"Resources/Logo.png", "Resources/Logo.txt", "Resources/Buttons/ok.tga", "Resources/Buttons/ok.txt"})
        SetFileAge(Data(path), -100);
    DefaultFrameList.BuildObjectList(nullptr, "Resources", 0);
    CFrame* again = DefaultFrameList.GetObject("Logo");
    // The frame is fetched anew, because the pointers taken before the unload must not be used any
    // more.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(PixelAt32(*again, 0, 0), 0xFF0A141Eu);

    // Browser items draw stand-alone frames with their own blit type, others with the mask.
    CFrameBrowserItem item(DefaultFrameList.GetVirtualTree(), DefaultFrameList.Find("Logo"));
    EXPECT_EQ(item.GetFrame(), again);
    EXPECT_EQ(CFrameBrowserItem::GetBlitTypeForFrame(again), TemplateSafeCast<CStandAloneFrame>(again)->GetBlitType());
    CFrame plain;
    EXPECT_EQ(CFrameBrowserItem::GetBlitTypeForFrame(&plain), &BlitTrans);
    CRect bounds;
    item.GetBoundingRect(&bounds);
    // The cropped frame is 2 x 2 with an offset of 1,1, so its bounds run from 1 to 3 on both
    // axes.
    EXPECT_EQ(bounds, CRect(1, 1, 3, 3));
    // The cast selects the constructor that takes a frame. Without a frame the bounds must be set
    // to an empty rectangle, not left at the values from the call before.
    CFrameBrowserItem empty(static_cast<CFrame*>(nullptr));
    empty.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 0, 0));
    // This list is global, so it is emptied here to keep its items out of later tests.
    DefaultFrameList.FreeList();
}

TEST_F(FrameListTest, StartingFilterIsTheEngineDefaultUntilSet)
{
    CFrameList list(nullptr);
    CFrameFilter chain;
    list.GetStartingFrameFilter(&chain);
    std::vector<CFrameFilter::FilterType> types;
    // The chain object is only the head of the list; the filters themselves start at its next
    // node. Their order is compared too, because each filter works on the result of the one
    // before.
    for (const CFrameFilter* node = chain.GetNext(); node; node = node->GetNext())
        types.push_back(node->GetType());
    using FT = CFrameFilter::FilterType;
    EXPECT_EQ(types, (std::vector<FT>{FT::FilterType_RemoveDeadAlpha, FT::FilterType_CropColor0,
                                      FT::FilterType_RemoveBlackBlending, FT::FilterType_RLEColor0,
                                      FT::FilterType_ChangeDepth}));

    CFrameFilter mine;
    mine.Add(FT::FilterType_CenterHotSpot);
    list.SetStartingFrameFilter(&mine);
    // The same chain object is filled a second time. It must end up with just the one new filter,
    // so the earlier five are replaced and not added to.
    list.GetStartingFrameFilter(&chain);
    ASSERT_NE(chain.GetNext(), nullptr);
    EXPECT_EQ(chain.GetNext()->GetType(), FT::FilterType_CenterHotSpot);
    EXPECT_EQ(chain.GetNext()->GetNext(), nullptr);
}

TEST_F(FrameListTest, DamagedImageFailsItsLoadWithAMessageAndIsFatalOnlyForShippedData)
{
    // The eight bytes of the PNG signature are followed by only three more, so the file is
    // recognised as a PNG but ends inside the length of its first chunk.
    WriteFileBytes(Data("Bad/broken.png"), CBytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0});
    CFrameList list(CStandAloneFrame::SGetClassInfo());
    list.BuildObjectList(nullptr, "Bad", 0);
    // With this off, a failed load returns null and leaves its message in the list, where the
    // caller can read it.
    list.SetDieWithMessageOnLoadError(false);
    EXPECT_EQ(list.GetObject("broken"), nullptr);
    EXPECT_NE(std::string(list.GetLastLoadError().GetCharPtr()).find("Error loading frame \"broken\""),
              std::string::npos)
        << list.GetLastLoadError().GetCharPtr();

    list.SetDieWithMessageOnLoadError(true);
    // The same item is requested again, and the load is tried again, so the earlier failure is not
    // remembered as a final answer. This time it ends the process, which is why the call runs
    // inside CatchFatal and is judged by its exit and its output.
    const FatalResult result = CatchFatal([&] { list.GetObject("broken"); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("Error loading frame"), std::string::npos) << result.output;
}
