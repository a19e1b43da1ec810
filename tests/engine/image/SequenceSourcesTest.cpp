// Sequence sources and the ".Sequence" cache: the atlas and its frame rectangles, which images a
// build keeps and in what order, when a cache is rebuilt, the properties file, single images,
// and damaged caches.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "FatalCatcher.h"
#include "image/FrameStorage.h"
#include "runtime/MemFile.h"
#include "object/ObjectStream.h"
#include "image/Sequence.h"
#include "SequenceTestSupport.h"
#include "runtime/ZLibCompressor.h"

namespace {

// These are packed as alpha, red, green and blue from the high byte down, all fully opaque.
// Shifting a pixel right by 24 therefore leaves its alpha alone, which is how the tests below
// recognise an empty pixel.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// What a ".Sequence" file holds, taken apart with the engine's own readers.
struct CCacheContents {
    // Set only at the very end of ReadCache, so a result with some members already filled in still
    // counts as failed.
    bool ok = false;
    std::string text;
    std::unique_ptr<CSequence> sequence;
    std::unique_ptr<CSequenceFrameInfoList> infos;
    std::unique_ptr<CFrame> atlas;  // null when the file has none
    uint32_t blockSize = 0;         // bytes of the compressed text block
};

// Reads the bytes in the order the file stores them: one compressed text block first, then, if
// anything is left, the atlas. The text holds two objects in a row, the sequence and its frame
// rectangles. The first step that fails returns early with ok still false.
CCacheContents ReadCache(const std::string& bytes)
{
    CCacheContents c;
    CFile file;
    auto* buffer = new CMemFileBuf();
    buffer->Write(bytes.data(), bytes.size());
    // Writing moves the position to the end of the data, so the buffer has to be rewound before it
    // can be read from its start.
    buffer->SeekAbsolute(0);
    file.Open(buffer, FILE_READ);
    uint32_t size = 0;
    unsigned char* data = CZLibCompressor::ReadAndDecompress(&file, &size);
    if (!data)
        return c;
    // The block starts at offset 0, so the position after decompressing is its compressed length
    // and also the offset of the atlas. The damage test cuts and splices caches at exactly this
    // point.
    c.blockSize = uint32_t(file.GetPosition());
    c.text.assign(reinterpret_cast<const char*>(data), size);
    CObjectStream stream;
    stream.Open(new CMemFileBuf(data, size, true), FILE_READ, CObjectStream::eReferencesOff);
    c.sequence = std::make_unique<CSequence>();
    c.infos = std::make_unique<CSequenceFrameInfoList>();
    CSequenceLoadingScope loading;
    // The order matters: the frame list follows the sequence in the same stream, so the second
    // read starts where the first stopped, and it is skipped when the first fails.
    if (!c.sequence->ReadAscii(&stream) || !c.infos->ReadAscii(&stream))
        return c;
    // A cache may end right after its text, which happens when none of the images could be
    // decoded. That is no error: atlas stays null and ok still becomes true.
    if (file.GetPosition() < file.GetLength()) {
        c.atlas = std::make_unique<CFrame>();
        if (!CFrameStorage::LoadCompressedFromOpenFile(c.atlas.get(), &file))
            return c;
    }
    c.ok = true;
    return c;
}

// The tests give the images of a sequence different widths, so the list shows which images were
// kept and in what order. A slot without a frame reports 0: {0, 0, 0} is three empty slots, while
// a sequence with no slots gives an empty list.
std::vector<unsigned int> FrameWidths(const CSequence& sequence)
{
    std::vector<unsigned int> widths;
    for (unsigned int i = 0; i < sequence.GetTotalFrames(); ++i) {
        const CFrame* frame = sequence.GetpFrame(i);
        widths.push_back(frame ? frame->GetWidth() : 0u);
    }
    return widths;
}

}  // namespace

// The tests lay out source images and options on disk, load them through Load, and then compare
// the sequence in memory with the cache file that the load left at CachePath.
class SequenceSourcesTest : public CSequenceFolderTest {
protected:
    // A sequence folder "Resources/-<name>" with images and, when given, a properties file.
    void MakeFolder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& images,
                    const std::vector<std::string>* properties = nullptr)
    {
        // The leading dash belongs to the source folder alone. For "Bars" the images lie in
        // "Resources/-Bars/", while the sequence is loaded as "Bars" and cached as
        // "Cache/Resources/Bars.Sequence".
        for (const auto& image : images)
            Write(Data("Resources/-" + name + "/" + image.first), image.second);
        // A null list writes no file, and the load then creates one with the defaults. An empty
        // list is different: it still writes a properties file.
        if (properties)
            Write(Data("Resources/-" + name + "/Properties.txt"), PropertiesText(*properties));
    }
    // Reads the cache if it is usable and otherwise builds it from the images. The third argument,
    // false here, selects a folder of images rather than a single image. The sequence is returned
    // even after a failed load, so a caller that cares about failure has to pass result.
    std::unique_ptr<CSequence> Load(const std::string& name, bool* result = nullptr)
    {
        auto sequence = std::make_unique<CSequence>();
        const bool ok = sequence->LoadIfFailBuildNative("Resources", name.c_str(), false, nullptr);
        if (result)
            *result = ok;
        return sequence;
    }
    std::string CachePath(const std::string& name) const { return Data("Cache/Resources/" + name + ".Sequence"); }
};

TEST_F(SequenceSourcesTest, CacheHoldsTheTextAndOneAtlasWithTheFramesSideBySide)
{
    UseCompressed16BitFrames();
    // Lossless storage lets the colours below be compared exactly. The key also adds 0x40 to the
    // default flags 0x37, which gives the 0x77 checked further down.
    const std::vector<std::string> lossless{"Loss Less 2=1"};
    MakeFolder("Bars",
               {{"a.PNG", MakeSolidPng(10, 8, kRed)}, {"b.PNG", MakeSolidPng(20, 12, kGreen)},
                {"c.PNG", MakeSolidPng(5, 4, kBlue)}},
               &lossless);
    bool ok = false;
    const auto sequence = Load("Bars", &ok);
    ASSERT_TRUE(ok);

    const CCacheContents cache = ReadCache(Read(CachePath("Bars")));
    ASSERT_TRUE(cache.ok);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The text has to open with the sequence, because ReadCache parses it in that order.
    EXPECT_EQ(cache.text.rfind("CSequence\r\n", 0), 0u);
    EXPECT_NE(cache.text.find("CSequenceFrameInfoList"), std::string::npos);
    ASSERT_EQ(cache.infos->GetCount(), 3u);
    // Frames are laid left to right without gaps, so each left edge is the previous right edge: 0,
    // 10, 30. Right and bottom are exclusive. The offsets are minus half the size in whole
    // numbers: width 20 gives -10, and width 5 gives -2.
    const struct {
        int left, top, right, bottom, x, y;
    } expected[] = {{0, 0, 10, 8, -5, -4}, {10, 0, 30, 12, -10, -6}, {30, 0, 35, 4, -2, -2}};
    for (unsigned int i = 0; i < 3; ++i) {
        const CFrameInfo* info = cache.infos->GetInfo(i);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(CRect(info->m_Left, info->m_Top, info->m_Right, info->m_Bottom),
                  CRect(expected[i].left, expected[i].top, expected[i].right, expected[i].bottom))
            << "frame " << i;
        EXPECT_EQ(info->m_UpperLeftXOffset, expected[i].x);
        EXPECT_EQ(info->m_UpperLeftYOffset, expected[i].y);
    }
    EXPECT_TRUE(cache.infos->m_WasRLE);
    EXPECT_EQ(cache.infos->m_Flags, 0x77u);
    EXPECT_FLOAT_EQ(cache.infos->m_FPS, 15.0f);

    ASSERT_NE(cache.atlas, nullptr);
    // The width is the sum 10 + 20 + 5, and the height is that of the tallest image, 12.
    EXPECT_EQ(cache.atlas->GetWidth(), 35u);
    EXPECT_EQ(cache.atlas->GetHeight(), 12u);
    EXPECT_EQ(ColorAt(*cache.atlas, 0, 0), kRed);
    EXPECT_EQ(ColorAt(*cache.atlas, 9, 7), kRed);
    // The red image is 8 high in a strip of 12, so row 8 is the first row beneath it. The space
    // under a shorter frame has to stay transparent.
    EXPECT_EQ(ColorAt(*cache.atlas, 0, 8) >> 24, 0u);
    EXPECT_EQ(ColorAt(*cache.atlas, 10, 0), kGreen);
    EXPECT_EQ(ColorAt(*cache.atlas, 29, 11), kGreen);
    EXPECT_EQ(ColorAt(*cache.atlas, 34, 3), kBlue);
    EXPECT_EQ(ColorAt(*cache.atlas, 30, 4) >> 24, 0u);

    // The loaded frames are the ones read back from the cache, hot spots centred.
    ASSERT_EQ(sequence->GetTotalFrames(), 3u);
    EXPECT_EQ(FrameWidths(*sequence), (std::vector<unsigned int>{10, 20, 5}));
    EXPECT_EQ(sequence->GetpFrame(1)->GetUpperLeftOffsetX(), -10);
    EXPECT_TRUE(sequence->GetpFrame(1)->IsCompressed());
    // A loaded frame is addressed relative to its hot spot, unlike the atlas. The red frame is 10
    // x 8 with its corner at (-5, -4). The green one spans -10 to 9 and -6 to 5, so (9, 5) is its
    // last pixel.
    EXPECT_EQ(ColorAt(*sequence->GetpFrame(0), -5, -4), kRed);
    EXPECT_EQ(ColorAt(*sequence->GetpFrame(1), 9, 5), kGreen);
    EXPECT_EQ(ColorAt(*sequence->GetpFrame(2), 0, 0), kBlue);
    CRect bounds;
    sequence->GetBoundingRect(&bounds);
    // The bounds are the union of all frames. Here the 20 x 12 frame contains the other two, so
    // its own rectangle is the result.
    EXPECT_EQ(bounds, CRect(-10, -6, 10, 6));
}

TEST_F(SequenceSourcesTest, UseEveryKeepsEveryUthImageAndOptionallyTheLast)
{
    // Image number i, counted from 0, is i + 1 pixels wide, so each expected width is the position
    // of a kept image counted from 1.
    const struct {
        unsigned int images, useEvery;
        bool includeLast;
        std::vector<unsigned int> widths;
    } cases[] = {
        {10, 3, false, {1, 4, 7, 10}},  // positions 0, 3, 6, 9
        {9, 3, false, {1, 4, 7}},
        {9, 3, true, {1, 4, 7, 9}},     // the last image joins when the step passed it by
        {10, 3, true, {1, 4, 7, 10}},   // and is not repeated when it is kept anyway
        {4, 1, true, {1, 2, 3, 4}},
    };
    int k = 0;
    for (const auto& c : cases) {
        // A name of its own gives each case its own folder and cache, so no case can be answered
        // from a cache that an earlier one built.
        const std::string name = "Seq" + std::to_string(k++);
        std::vector<std::pair<std::string, std::string>> images;
        for (unsigned int i = 0; i < c.images; ++i) {
            char file[32];
            // The two-digit number keeps name order equal to number order even if a case grows
            // past ten images; without it "img10" would sort before "img2".
            std::snprintf(file, sizeof file, "img%02u.PNG", i);
            images.emplace_back(file, MakeSolidPng(i + 1, 1, kRed));
        }
        const std::vector<std::string> keys{"Use Every=" + std::to_string(c.useEvery),
                                            std::string("Always Include Last Frame=") + (c.includeLast ? "1" : "0")};
        MakeFolder(name, images, &keys);
        const auto sequence = Load(name);
        EXPECT_EQ(FrameWidths(*sequence), c.widths) << name;
    }
}

TEST_F(SequenceSourcesTest, ImagesPlayInCaseInsensitiveNameOrder)
{
    MakeFolder("Order", {{"Frame10.PNG", MakeSolidPng(10, 1, kRed)},
                         {"frame2.PNG", MakeSolidPng(2, 1, kRed)},
                         {"FRAME1.PNG", MakeSolidPng(1, 1, kRed)},
                         {"frame0.PNG", MakeSolidPng(5, 1, kRed)}});
    const auto sequence = Load("Order");
    // Names are compared character by character, not as numbers, so "frame10" comes before
    // "frame2". A comparison that heeded case would put the two names starting "FRAME1" and
    // "Frame10" first and give 1, 10, 5, 2 instead.
    EXPECT_EQ(FrameWidths(*sequence), (std::vector<unsigned int>{5, 1, 10, 2}));
}

TEST_F(SequenceSourcesTest, ANewerImageOrPropertiesFileMeansARebuild)
{
    MakeFolder("Dot", {{"a.PNG", MakeSolidPng(2, 2, kRed)}});
    // This first load creates both files the test needs: the cache, and the Properties.txt that
    // the folder was made without.
    Load("Dot");
    const std::string image = Data("Resources/-Dot/a.PNG");
    const std::string properties = Data("Resources/-Dot/Properties.txt");
    const std::string palette = Data("Cache/Palettes/GamePalette.pal");
    ASSERT_TRUE(Exists(properties));
    Write(palette, "palette");

    // The times are relative to the cache, which is set to 0 for each case, so 10 is newer and -10
    // is older. The palette counts only at a depth of 8 bits, where a newer one makes the cache
    // stale.
    const struct {
        const char* what;
        int imageTime, propertiesTime, paletteTime;
        unsigned int depth;
        bool rebuild;
    } cases[] = {
        {"nothing newer", -10, -10, -10, 32, false},
        {"newer image", 10, -10, -10, 32, true},
        {"newer properties", -10, 10, -10, 32, true},
        {"newer palette at 32 bits", -10, -10, 10, 32, false},
        {"newer palette at 8 bits", -10, -10, 10, 8, true},
    };
    CSequence sequence;
    for (const auto& c : cases) {
        // All four times are set again for each case, so that no case inherits a newer file from
        // the one before it.
        SetTime(CachePath("Dot"), 0);
        SetTime(image, c.imageTime);
        SetTime(properties, c.propertiesTime);
        SetTime(palette, c.paletteTime);
        CFrame::SetDefaultGraphicBitDepth(c.depth);
        EXPECT_EQ(sequence.NeedRebuild("Resources", "Dot", nullptr, false), c.rebuild) << c.what;
    }
    // The default depth is shared by all frames, not held by this sequence. It is put back so that
    // the loads below run at 32 bits.
    CFrame::SetDefaultGraphicBitDepth(32);

    // An up-to-date cache is read and left alone; a newer image rewrites it with its pixels.
    SetTime(image, -10);
    SetTime(properties, -10);
    SetTime(CachePath("Dot"), 0);
    const std::string before = Read(CachePath("Dot"));
    Load("Dot");
    // Time 0 serves as a marker: writing the cache again would have given it a current time, so
    // finding 0 unchanged shows that the load only read it.
    EXPECT_EQ(GetTime(CachePath("Dot")), 0);
    Write(image, MakeSolidPng(2, 2, kBlue));
    // The time has to be set after the write, because writing stamps the file with the current
    // time.
    SetTime(image, 10);
    const auto rebuilt = Load("Dot");
    EXPECT_NE(Read(CachePath("Dot")), before);
    EXPECT_EQ(ColorAt(*rebuilt->GetpFrame(0), 0, 0), kBlue);

    // No cache at all.
    std::filesystem::remove(CachePath("Dot"));
    EXPECT_TRUE(sequence.NeedRebuild("Resources", "Dot", nullptr, false));
}

TEST_F(SequenceSourcesTest, AMissingPropertiesFileIsWrittenWithTheDefaults)
{
    MakeFolder("Plain", {{"a.PNG", MakeSolidPng(4, 4, kRed)}});
    const auto sequence = Load("Plain");
    const std::string text = Read(Data("Resources/-Plain/Properties.txt"));
    EXPECT_EQ(text.rfind("CSequence\r\n{\r\n", 0), 0u);
    EXPECT_NE(text.find("Frames Per Second=15"), std::string::npos);
    EXPECT_NE(text.find("Use Every=1"), std::string::npos);
    // The flags a sequence gets when its properties name none; the written file holds these
    // defaults.
    EXPECT_EQ(sequence->m_Flags, 0x37u);
    EXPECT_EQ(sequence->GetTotalFrames(), 1u);

    // One that can be neither read nor made ends the program with the message.
    MakeFolder("Stuck", {{"a.PNG", MakeSolidPng(4, 4, kRed)}});
    // A directory takes the place of the file. It cannot be read as text, and no file of that name
    // can be created beside it, so both ways of getting properties fail.
    std::filesystem::create_directories(Data("Resources/-Stuck/Properties.txt"));
    // CatchFatal reports the exit, its status and the printed text as a result, so the test goes
    // on after a load that would otherwise end the program.
    const FatalResult result = CatchFatal([&] { Load("Stuck"); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, -1);
    EXPECT_NE(result.output.find("Can't Read Or Save Properties"), std::string::npos);
    EXPECT_NE(result.output.find("The sequence \"Resources/Stuck\" has no Properties.txt or it is unreadable and one "
                                 "cannot be created!\nIt has most likely been zipped without first being tested in "
                                 "the game.\nUnzip it and test it, then zip it back up.  Or delete the properties.txt "
                                 "and let the game build a new one."),
              std::string::npos)
        << result.output;
}

TEST_F(SequenceSourcesTest, SingleImageSequencesTakeAStandAloneFramesOptions)
{
    // A single image lies directly in "Resources" with the dash before its name. Its options file
    // sits beside it without the dash.
    Write(Data("Resources/-Logo.PNG"), MakeSolidPng(6, 4, kGreen));
    Write(Data("Resources/Logo.txt"), "CStandAloneFrame\r\n{\r\n\tLoss Less 2=1\r\n}\r\n");
    Write(Data("Resources/-Badge.PNG"), MakeSolidPng(6, 4, kGreen));
    Write(Data("Resources/Badge.txt"), "CSequence\r\n{\r\n}\r\n");
    // The type named in the options file decides the hot spot. The stand-alone frame keeps it at
    // the left edge, offset 0, while the sequence centres it by default: a width of 6 gives -3.
    const struct {
        const char* name;
        int offsetX;
    } cases[] = {{"Logo", 0}, {"Badge", -3}};
    for (const auto& c : cases) {
        CSequence sequence;
        // The third argument, true here, asks for one image file instead of a folder.
        ASSERT_TRUE(sequence.LoadIfFailBuildNative("Resources", c.name, true, nullptr)) << c.name;
        ASSERT_EQ(sequence.GetTotalFrames(), 1u);
        EXPECT_EQ(sequence.GetpFrame(0)->GetUpperLeftOffsetX(), c.offsetX) << c.name;
    }

    // Which images a single-image sequence may have.
    Write(Data("Resources/-Twice.PNG"), MakeSolidPng(2, 2, kRed));
    // The clash is found from the names alone, so this file needs no valid picture in it.
    Write(Data("Resources/-Twice.TGA"), "not looked at");
    const struct {
        const char* name;
        const char* message;
    } fatal[] = {
        {"Twice", "Sequence \"Cache/Resources/Twice.Sequence\" could not be loaded because multiple files with "
                  "different extensions have the same name"},
        {"Nobody", "Sequence \"Cache/Resources/Nobody.Sequence\" could not be loaded as a single file because no "
                   "image files could be found"},
    };
    for (const auto& c : fatal) {
        // The sequence is created inside the callback, so each failing load starts with a fresh
        // one.
        const FatalResult result = CatchFatal([&] {
            CSequence sequence;
            sequence.LoadIfFailBuildNative("Resources", c.name, true, nullptr);
        });
        EXPECT_TRUE(result.exited) << c.name;
        EXPECT_NE(result.output.find("Fatal Error loading a sequence"), std::string::npos);
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST_F(SequenceSourcesTest, DamagedCachesAreRebuiltFromTheImagesOrFailWithout)
{
    const std::vector<std::string> lossless{"Loss Less 2=1"};
    MakeFolder("Fix", {{"a.PNG", MakeSolidPng(6, 3, kRed)}, {"b.PNG", MakeSolidPng(4, 5, kBlue)}}, &lossless);
    Load("Fix");
    // The intact cache serves twice: it is the material for the damaged versions, and the exact
    // bytes that each rebuild has to produce again.
    const std::string good = Read(CachePath("Fix"));
    const CCacheContents parsed = ReadCache(good);
    ASSERT_TRUE(parsed.ok);

    // A frame rectangle that leaves the atlas.
    std::string wide = parsed.text;
    // The images are 6 and 4 pixels wide, so 10 is both the right edge of the second frame and the
    // width of the atlas. With 99 the frame would reach far past it.
    const size_t at = wide.find("Right=10");
    ASSERT_NE(at, std::string::npos);
    wide.replace(at, 8, "Right=99");
    CFile rebuilt;
    rebuilt.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
    // The changed text goes through the engine's own compressor, so the block decompresses
    // normally and the rectangle is the only thing left to refuse.
    CZLibCompressor::CompressAndWrite(&rebuilt, wide.data(), uint32_t(wide.size()), 9);
    std::string outside(size_t(rebuilt.GetLength()), '\0');
    rebuilt.SeekAbsolute(0);
    rebuilt.Read(outside.data(), outside.size());
    // The atlas is taken from the good cache by that cache's own block size. The new text block
    // may compress to a different length, so its size cannot be used for the cut.
    outside += good.substr(parsed.blockSize);

    std::string flipped = good;
    // An exclusive or with a value other than zero changes the byte whatever it was, so this case
    // cannot turn out undamaged by chance.
    flipped[parsed.blockSize / 2] = char(flipped[parsed.blockSize / 2] ^ 0x5A);
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"header only", good.substr(0, 9)},
        {"half the text", good.substr(0, parsed.blockSize / 2)},
        {"text without atlas", good.substr(0, parsed.blockSize)},
        {"atlas cut short", good.substr(0, good.size() - 1)},
        {"changed byte in the text", flipped},
        {"rectangle outside the atlas", outside},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        Write(CachePath("Fix"), d.bytes);
        // The sources are made older than the cache, so a rebuild can come only from the damage
        // and not from a newer image.
        SetTime(Data("Resources/-Fix/a.PNG"), -10);
        SetTime(Data("Resources/-Fix/b.PNG"), -10);
        SetTime(Data("Resources/-Fix/Properties.txt"), -10);
        SetTime(CachePath("Fix"), 0);
        CSequence direct;
        // This call reads the cache alone and does not fall back on the images. It has to fail
        // without leaving frames behind, even where the text was intact and only the atlas was
        // short.
        EXPECT_FALSE(direct.LoadACompressedSequence("Resources", "Fix"));
        EXPECT_EQ(direct.GetTotalFrames(), 0u);

        bool ok = false;
        const auto sequence = Load("Fix", &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(FrameWidths(*sequence), (std::vector<unsigned int>{6, 4}));
        // Building from the same images and properties gives the same file byte for byte. Anything
        // in the cache that varied between builds, such as a time, would break this check.
        EXPECT_EQ(Read(CachePath("Fix")), good);
    }

    // Without images the damaged cache is all there is: the load fails.
    std::filesystem::remove(Data("Resources/-Fix/a.PNG"));
    std::filesystem::remove(Data("Resources/-Fix/b.PNG"));
    Write(CachePath("Fix"), good.substr(0, good.size() - 1));
    // Starts as true so that the false below must come from the load itself.
    bool ok = true;
    const auto sequence = Load("Fix", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(sequence->GetTotalFrames(), 0u);
    // The whole cache still loads without its images.
    Write(CachePath("Fix"), good);
    const auto cached = Load("Fix", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(FrameWidths(*cached), (std::vector<unsigned int>{6, 4}));
}

TEST_F(SequenceSourcesTest, ImagesThatAllFailLeaveEmptySlotsAndATextOnlyCache)
{
    // Three ways to fail: plain text, a broken start of a picture, and an empty file. In the
    // second the escape ends before the P, since P is not a hexadecimal digit.
    MakeFolder("Broken", {{"a.PNG", "not a picture"}, {"b.PNG", "\x89PNG broken"}, {"c.PNG", ""}});
    const auto sequence = Load("Broken");
    // A failed image costs its picture but not its slot, so the sequence keeps three positions and
    // later frames would keep their numbers.
    EXPECT_EQ(FrameWidths(*sequence), (std::vector<unsigned int>{0, 0, 0}));
    const std::string bytes = Read(CachePath("Broken"));
    const CCacheContents cache = ReadCache(bytes);
    ASSERT_TRUE(cache.ok);
    EXPECT_EQ(cache.atlas, nullptr);
    // The compressed text reaches to the end of the file, so there is no atlas at all, not even an
    // empty one.
    EXPECT_EQ(cache.blockSize, bytes.size());

    CSequence again;
    // Text without an atlas is valid here. The same layout is refused in the damage test, where
    // the frames do have pixels.
    ASSERT_TRUE(again.LoadACompressedSequence("Resources", "Broken"));
    EXPECT_EQ(again.GetTotalFrames(), 3u);
    EXPECT_EQ(again.GetpFrame(0), nullptr);
}

TEST_F(SequenceSourcesTest, FramesStillLoadWhenTheCacheCannotBeWritten)
{
    UseCompressed16BitFrames();
    // A file where the cache folder should be.
    Write(Data("Cache/Resources"), "in the way");
    MakeFolder("Nowhere", {{"a.PNG", MakeSolidPng(3, 3, kGreen)}, {"b.PNG", MakeSolidPng(2, 2, kRed)}});
    bool ok = false;
    const auto sequence = Load("Nowhere", &ok);
    // The load counts as successful although no cache could be saved; the frames come straight
    // from the images.
    EXPECT_TRUE(ok);
    // An assertion that stops the test, because the lines below use both frames without checking
    // them for null.
    ASSERT_EQ(FrameWidths(*sequence), (std::vector<unsigned int>{3, 2}));
    // Converted as a cache read would have: run-length encoded at the default depth.
    EXPECT_TRUE(sequence->GetpFrame(0)->IsCompressed());
    EXPECT_EQ(ColorAt(*sequence->GetpFrame(1), 0, 0), kRed);
    EXPECT_FALSE(Exists(CachePath("Nowhere")));
}

TEST_F(SequenceSourcesTest, TranslucentPixelsKeepTheirOpacityThroughTheAtlas)
{
    // With centring off, (0, 0) is the first pixel in the loaded frame just as in the atlas.
    // Centred, a frame 2 pixels wide would start at -1.
    const std::vector<std::string> keys{"Loss Less 2=1", "Center Hot Spot=0"};
    MakeFolder("Glass", {{"a.PNG", MakePng(2, 1, {0x80402010u, 0xFF102030u})}}, &keys);
    const auto sequence = Load("Glass");
    const CCacheContents cache = ReadCache(Read(CachePath("Glass")));
    ASSERT_TRUE(cache.ok);
    ASSERT_NE(cache.atlas, nullptr);
    // Alpha 0x80 with three different colour bytes reveals both a swapped channel and colours
    // scaled by their opacity, which would roughly halve 0x40, 0x20 and 0x10.
    EXPECT_EQ(ColorAt(*cache.atlas, 0, 0), 0x80402010u);
    EXPECT_EQ(ColorAt(*cache.atlas, 1, 0), 0xFF102030u);
    EXPECT_EQ(ColorAt(*sequence->GetpFrame(0), 0, 0), 0x80402010u);
}
