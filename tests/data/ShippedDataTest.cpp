// The shipped data folder against the code of the same commit: every asset loads, every name
// the code fetches is there exactly, every list default resolves, index 0 is "!None" where 0
// means none, loading writes nothing outside Cache/, and the later starter levels can drop the
// guns and the carrier power-ups.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>

#include "DataTestSupport.h"
#include "NameContract.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BallAI.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameType.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/PowerUps.h"
#include "game/progress/UILayout.h"
#include "layout/FrameOverlayOptions.h"
#include "object/ClassInfoList.h"
#include "object/ListProperty.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "sound/SoundList.h"
#include "text/Font.h"

namespace {

// The text every font must render: the letters and the symbols the controls draw.
const unsigned int kFontProbe[] = {'A', 'g', 0x25B2, 0x25BC, 0x25BA, 0x25C4, 0x2044};

bool HasVisiblePixel(const CFrameInterface* frame)
{
    CColor color;
    for (int y = 0; y < int(frame->GetHeight()); ++y)
        for (int x = 0; x < int(frame->GetWidth()); ++x)
            if (frame->PPoint(frame->GetUpperLeftOffsetX() + x, frame->GetUpperLeftOffsetY() + y, &color) &&
                color.GetAlpha() > 0)
                return true;
    return false;
}

// Same size and the same pixels.
bool SameImage(const CFrameInterface* a, const CFrameInterface* b)
{
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight())
        return false;
    for (int y = 0; y < int(a->GetHeight()); ++y)
        for (int x = 0; x < int(a->GetWidth()); ++x) {
            CColor ca;
            CColor cb;
            a->PPoint(a->GetUpperLeftOffsetX() + x, a->GetUpperLeftOffsetY() + y, &ca);
            b->PPoint(b->GetUpperLeftOffsetX() + x, b->GetUpperLeftOffsetY() + y, &cb);
            if (ca.m_Color32.b != cb.m_Color32.b || ca.m_Color32.g != cb.m_Color32.g ||
                ca.m_Color32.r != cb.m_Color32.r || ca.m_Color32.a != cb.m_Color32.a)
                return false;
        }
    return true;
}

std::string FileNamePart(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

uint32_t LE(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
    return value;
}

}  // namespace

class ShippedData : public CShippedDataTest {
protected:
    // Loads every item of every registered asset list, builds every sequence and renders the
    // probe text in every font.
    void LoadEverything()
    {
        WithoutFatal([] {
            CFileListList* lists = CFileListList::Instance();
            EXPECT_GE(lists->GetNumItems(), 4u);
            for (unsigned int l = 0; l < lists->GetNumItems(); ++l) {
                CObjectFileArray* list = lists->GetListInfoByIndex(l)->m_pList;
                const std::string listName = lists->GetJString(l).GetCharPtr();
                EXPECT_GT(list->GetNumItems(), 0u) << listName;
                for (unsigned int i = 0; i < list->GetNumItems(); ++i)
                    EXPECT_NE(list->GetCObject(i), nullptr) << listName << ": " << list->GetJString(i).GetCharPtr();
            }
            for (unsigned int i = 0; i < DefaultSequenceList.GetNumItems(); ++i) {
                CSequence* sequence = DefaultSequenceList.GetObject(i);
                const std::string name = DefaultSequenceList.GetJString(i).GetCharPtr();
                ASSERT_NE(sequence, nullptr) << name;
                ASSERT_GT(sequence->GetTotalFrames(), 0u) << name;
                for (unsigned int f = 0; f < sequence->GetTotalFrames(); ++f)
                    EXPECT_NE(sequence->GetpFrame(f), nullptr) << name << " frame " << f;
            }
            for (unsigned int i = 0; i < FontList.GetNumItems(); ++i) {
                CFont* font = FontList.GetObject(i);
                const std::string name = FontList.GetJString(i).GetCharPtr();
                ASSERT_NE(font, nullptr) << name;
                // A code the face lacks draws the face's missing-glyph box: every probe must
                // draw something else.
                const CFrame* missing = font->GetCharacter(0xFFFFu);
                for (unsigned int code : kFontProbe) {
                    const CFrame* glyph = font->GetCharacter(code);
                    ASSERT_NE(glyph, nullptr) << name << " U+" << std::hex << code;
                    EXPECT_TRUE(HasVisiblePixel(glyph)) << name << " U+" << std::hex << code;
                    if (missing) {
                        EXPECT_FALSE(SameImage(glyph, missing)) << name << " lacks U+" << std::hex << code;
                    }
                }
            }
        });
    }
};

TEST_F(ShippedData, EveryAssetLoads)
{
    LoadEverything();
    // The sequences were built into their caches.
    for (unsigned int i = 0; i < DefaultSequenceList.GetNumItems(); ++i) {
        const std::string name = DefaultSequenceList.GetJString(i).GetCharPtr();
        CJString cache;
        GetCompressedPathAndName(&cache, "Resources", name.c_str());
        EXPECT_TRUE(CFile::Exists(cache.GetCharPtr(), 0)) << cache.GetCharPtr();
    }
}

// A damaged shipped file ends the program with a message that names the file and the line the
// reader stopped at; the message shows a class name only where the file holds one.
TEST_F(ShippedData, AFatalMessageAboutADamagedFileNamesTheFileAndTheLine)
{
    const struct {
        const char* m_List;
        const char* m_Item;
        const char* m_File;
        const char* m_Class;  // whose closing brace the cut file lacks
    } cases[] = {
        {"Rounds", "Rounds/Korrin Deep/Level 1", "Resources/Rounds/Korrin Deep/Level 1.Orbalith", "CBrickNormal"},
        {"Frame Overlay Options", "Quest Select", "Resources/Quest Select.FOO", "C"},
        {"Skin Themes", "Orbalith", "Resources/Orbalith.JWindowSkin", "C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_File);
        CObjectFileArray* list = ShippedList(c.m_List);
        ASSERT_NE(list, nullptr);
        const unsigned int item = list->Find(c.m_Item);
        ASSERT_NE(item, CVirtualArray::NotFound);
        ASSERT_FALSE(list->ObjectIsLoaded(item));
        // Cut three lines into the block of the second brick (or item): it never closes. A block
        // starts at its class name ("=C" and a capital), not at a name such as "=Common/Bonus".
        const std::string text = ReadWholeFile(Data(c.m_File));
        auto classAfter = [&text](size_t from) {
            size_t at = text.find("=C", from);
            while (at != std::string::npos && !std::isupper(static_cast<unsigned char>(text[at + 2])))
                at = text.find("=C", at + 1);
            return at;
        };
        size_t cut = classAfter(classAfter(0) + 1);
        ASSERT_NE(cut, std::string::npos);
        for (int line = 0; line < 3; ++line)
            cut = text.find('\n', cut) + 1;
        const std::string damaged = text.substr(0, cut);
        WriteWholeFile(Data(c.m_File), damaged);
        const FatalResult result = CatchFatal([&] { list->GetCObject(item); });
        EXPECT_TRUE(result.exited);
        const std::string where = "(\"" + std::string(c.m_File) + "\", line " +
                                  std::to_string(std::count(damaged.begin(), damaged.end(), '\n')) + ")";
        EXPECT_NE(result.output.find("Corrupt file missing closing '}' in " + std::string(c.m_Class)),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find(where), std::string::npos) << result.output;
    }

    // A level of random bytes: no class name to show, the file named.
    CObjectFileArray* levels = ShippedList("Rounds");
    const unsigned int item = levels->Find("Rounds/Korrin Deep/Level 2");
    ASSERT_NE(item, CVirtualArray::NotFound);
    WriteWholeFile(Data("Resources/Rounds/Korrin Deep/Level 2.Orbalith"),
                   std::string("\x8f\x13Z\xe2\x01q\xfe\r\n{\r\n", 11));
    const FatalResult random = CatchFatal([&] { levels->GetCObject(item); });
    EXPECT_TRUE(random.exited);
    EXPECT_NE(
        random.output.find("A class name was expected in the file \"Resources/Rounds/Korrin Deep/Level 2.Orbalith\""),
        std::string::npos)
        << random.output;
    EXPECT_EQ(random.output.find("\x8f\x13Z"), std::string::npos) << "the bytes are not shown as a class name";
}

TEST_F(ShippedData, TheMouseCursorsTipIsItsHotSpot)
{
    WithoutFatal([] {
        CSequence* cursor = DefaultSequenceList.GetObject("MouseCursor");
        ASSERT_NE(cursor, nullptr);
        const CFrame* arrow = cursor->GetpFrame(0);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetWidth(), 16u);
        EXPECT_EQ(arrow->GetHeight(), 16u);
        // The hot spot is the frame's origin: the tip is drawn there, and nothing lies left of
        // it or above it.
        EXPECT_EQ(arrow->GetUpperLeftOffsetX(), 0);
        EXPECT_EQ(arrow->GetUpperLeftOffsetY(), 0);
        CColor tip;
        ASSERT_TRUE(arrow->PPoint(0, 0, &tip));
        EXPECT_GT(tip.GetAlpha(), 128u);
    });
}

TEST_F(ShippedData, SoundsAreMonoPcmAndMusicIsStereoVorbis)
{
    // The sound list reads 16-bit PCM; the shipped effects are mono at 22,050 Hz.
    unsigned int sounds = 0;
    for (const std::string& file : FilesBelow(Data("Sounds"))) {
        SCOPED_TRACE(file);
        ASSERT_EQ(file.substr(file.size() - 4), ".wav");
        const std::string bytes = Read(Data("Sounds/" + file));
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(LE(bytes, 20, 2), 1u);      // PCM
        EXPECT_EQ(LE(bytes, 22, 2), 1u);      // mono
        EXPECT_EQ(LE(bytes, 24, 4), 22050u);  // rate
        EXPECT_EQ(LE(bytes, 34, 2), 16u);     // bits
        EXPECT_EQ(LE(bytes, 40, 4) + 44u, bytes.size());
        ++sounds;
    }
    EXPECT_GT(sounds, 0u);
    for (const std::string& file : FilesBelow(Data("Music"))) {
        SCOPED_TRACE(file);
        OggVorbis_File vorbis;
        ASSERT_EQ(ov_fopen(Data("Music/" + file).c_str(), &vorbis), 0);
        const vorbis_info* info = ov_info(&vorbis, -1);
        EXPECT_EQ(info->channels, 2);
        EXPECT_EQ(info->rate, 22050);
        EXPECT_GT(ov_pcm_total(&vorbis, -1), 22050 * 4);
        ov_clear(&vorbis);
    }
}

TEST_F(ShippedData, EveryNameTheCodeFetchesIsFoundExactly)
{
    // The sound list over the copy, looked up as the code looks sounds up: names compared
    // without regard to case, ".wav" and ".ogg" standing for each other, so the code's ".ogg"
    // and ".WAV" names find the shipped ".wav" files.
    CSoundList sounds;
    sounds.BuildFileList(nullptr, "Sounds", ".wav", ".ogg");
    WithoutFatal([&] {
        for (const CNameContractEntry& row : NameContract()) {
            SCOPED_TRACE(std::string(row.m_List) + ": " + row.m_Name);
            const std::string name = row.m_Name;
            CObjectFileArray* list = ShippedList(row.m_List);
            if (!list && !std::strcmp(row.m_List, "Sound List")) {
                EXPECT_NE(sounds.Find(name.c_str()), CVirtualArray::NotFound);
                continue;
            }
            if (!list && !std::strcmp(row.m_List, "Data Folder")) {
                // Texts read by their file name in the data folder.
                EXPECT_TRUE(std::filesystem::is_regular_file(Data(name)));
                continue;
            }
            if (!list && !std::strcmp(row.m_List, "Music")) {
                // The jukebox names files by their path below "Music".
                EXPECT_TRUE(std::filesystem::is_regular_file(Data("Music/" + name)));
                continue;
            }
            ASSERT_NE(list, nullptr) << "no list of that name";
            const unsigned int index = list->Find(name.c_str());
            ASSERT_NE(index, CVirtualArray::NotFound);
            const std::string found = list->GetJString(index).GetCharPtr();
            // Exactly: the item's name, or for a name without a folder its file-name part, in
            // the same letter case.
            EXPECT_TRUE(found == name || (name.find('/') == std::string::npos && FileNamePart(found) == name))
                << "found as \"" << found << "\"";
            if (row.m_Kind == CLookupKind::eNone) {
                EXPECT_EQ(index, 0u);
            }
        }
    });
}

TEST_F(ShippedData, SequencesThatSpritesCollideWithLoadAsUncompressed32BitFrames)
{
    // Two plain frames of another depth never collide by their pixels, and a compressed frame
    // counts every pixel of its rectangle: colliding art must be plain 32-bit.
    unsigned int checked = 0;
    WithoutFatal([&] {
        for (const CNameContractEntry& row : NameContract()) {
            if (!row.m_Collides)
                continue;
            SCOPED_TRACE(row.m_Name);
            ASSERT_STREQ(row.m_List, "Sequences");
            CSequence* sequence = DefaultSequenceList.GetObject(row.m_Name);
            ASSERT_NE(sequence, nullptr);
            ASSERT_GT(sequence->GetTotalFrames(), 0u);
            for (unsigned int f = 0; f < sequence->GetTotalFrames(); ++f) {
                const CFrame* frame = sequence->GetpFrame(f);
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(frame->GetBitDepth(), 32u) << "frame " << f;
                EXPECT_FALSE(frame->IsCompressed()) << "frame " << f;
            }
            ++checked;
        }
    });
    EXPECT_GE(checked, 1u);
}

TEST_F(ShippedData, IndexZeroIsNoneWhereZeroMeansNone)
{
    for (const CNameContractEntry& row : NameContract()) {
        if (row.m_Kind != CLookupKind::eNone)
            continue;
        SCOPED_TRACE(row.m_List);
        if (CObjectFileArray* list = ShippedList(row.m_List)) {
            ASSERT_GT(list->GetNumItems(), 0u);
            EXPECT_STREQ(list->GetJString(0).GetCharPtr(), row.m_Name);
        } else if (!std::strcmp(row.m_List, "Sound List")) {
            // The sound list sorts the files below "Sounds" by name, ignoring case.
            std::vector<std::string> files = FilesBelow(Data("Sounds"));
            std::sort(files.begin(), files.end(),
                      [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
            ASSERT_FALSE(files.empty());
            EXPECT_EQ(files.front(), row.m_Name);
        }
    }
}

TEST_F(ShippedData, EveryListDefaultResolves)
{
    // A list property's default is looked up at every reset and read; a missing default kills
    // the program the first time its class is used.
    unsigned int checked = 0;
    auto check = [&checked](const char* className, const CProperty* property, CInstanceData* instance) {
        const auto* listProperty = dynamic_cast<const CListPropertyABC*>(property);
        if (!listProperty || !listProperty->GetDefaultItemName() || !*listProperty->GetDefaultItemName())
            return;
        if (!instance && !dynamic_cast<const CListProperty*>(property))
            return;  // a list chosen per object: checked through an object of the class
        CVirtualArray* items = listProperty->GetList(instance);
        ++checked;
        ASSERT_NE(items, nullptr) << className << " \"" << property->GetName() << "\"";
        EXPECT_NE(items->Find(listProperty->GetDefaultItemName()), CVirtualArray::NotFound)
            << className << " \"" << property->GetName() << "\": default \"" << listProperty->GetDefaultItemName()
            << "\" is not in its list";
    };
    WithoutFatal([&] {
        CClassInfoList* classes = GetClassInfoList();
        for (unsigned int c = 0; c < classes->GetTotalNumClasses(); ++c) {
            CClassInfo* record = classes->GetClassInfo3(c);
            CObject* object = record->IsAbstract() ? nullptr : record->New(__FILE__, __LINE__);
            if (object)
                object->ResetToDefault();
            for (uint32_t p = 0; p < record->GetPropertyCount(); ++p) {
                const CProperty* property = record->GetProperty(p);
                check(record->GetClassName(), property, object ? AsInstanceData(object) : nullptr);
                if (const auto* array = dynamic_cast<const CPropertyArrayProperty*>(property))
                    check(record->GetClassName(), array->GetElementProperty(), nullptr);
            }
            delete object;
        }
    });
    // The fonts' face and blit type, the frames' and sequences' blit types at least.
    EXPECT_GE(checked, 4u);
}

TEST_F(ShippedData, LoadingWritesNothingOutsideTheCache)
{
    struct CStamp {
        std::string m_Bytes;
        std::filesystem::file_time_type m_Time;
    };
    auto snapshot = [this] {
        std::map<std::string, CStamp> files;
        for (const std::string& file : FilesBelow(Data("")))
            files[file] = CStamp{Read(Data(file)), std::filesystem::last_write_time(Data(file))};
        return files;
    };
    const std::map<std::string, CStamp> before = snapshot();
    // No picture needs rewriting: every TGA is run-length encoded already.
    for (const auto& [file, stamp] : before)
        if (file.size() > 4 && !strcasecmp(file.c_str() + file.size() - 4, ".tga")) {
            EXPECT_EQ(uint8_t(stamp.m_Bytes.at(2)), 10u) << file;
        }
    LoadEverything();
    const std::map<std::string, CStamp> after = snapshot();
    for (const auto& [file, stamp] : after) {
        const auto old = before.find(file);
        if (old == before.end()) {
            ADD_FAILURE() << "loading created " << file;
            continue;
        }
        EXPECT_TRUE(old->second.m_Bytes == stamp.m_Bytes && old->second.m_Time == stamp.m_Time)
            << "loading changed " << file;
    }
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(ShippedData, TheSplashLayoutDrawsItsThreeTextsWhereTheyBelong)
{
    WithoutFatal([] {
        CFrameOverlayOptions* splash = FrameOverlayOptionsList.GetObject("Splash");
        ASSERT_NE(splash, nullptr);
        CFrame screen;
        screen.Initialize(800, 600, 32);
        screen.Fill(CColor(0, 0, 0, 255));
        splash->ApplyToFrame(&screen, nullptr, false);
        // Each text lies inside its band, centred on the screen.
        const struct {
            const char* m_ID;
            int m_Top, m_Bottom;
        } bands[] = {{"Title", 48, 112}, {"Subtitle", 112, 150}, {"Status", 566, 600}};
        for (const auto& band : bands) {
            SCOPED_TRACE(band.m_ID);
            ASSERT_NE(splash->FindOverlay(band.m_ID, nullptr), nullptr);
            int left = 800, right = -1;
            for (int y = band.m_Top; y < band.m_Bottom; ++y)
                for (int x = 0; x < 800; ++x) {
                    CColor c;
                    screen.PPoint(x, y, &c);
                    if (c.GetRed() || c.GetGreen() || c.GetBlue()) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                }
            ASSERT_GE(right, left);
            EXPECT_NEAR((left + right) / 2, 400, 4);
        }
    });
}

// The ship takes its five polygons from "ShipPolygon1" and the four style sheets after it, one per
// shield size, each wider than the one before; the starter bricks name their pictures and the
// three-hit brick breaks on its third hit.
TEST_F(ShippedData, TheShipPolygonsFollowEachOtherAndTheStarterBricksAreComplete)
{
    WithoutFatal([] {
        CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
        const unsigned int first = sheets->Find("ShipPolygon1");
        ASSERT_NE(first, CVirtualArray::NotFound);
        int previousWidth = 0;
        for (unsigned int size = 0; size < 5; ++size) {
            const std::string name = "ShipPolygon" + std::to_string(size + 1);
            EXPECT_STREQ(sheets->GetJString(first + size).GetCharPtr(), name.c_str());
            const CBrickStyleSheet* sheet = sheets->GetObject(first + size);
            ASSERT_NE(sheet, nullptr);
            const CRect bounds = sheet->GetCollisionPolygon()->GetBounds();
            EXPECT_GT(bounds.right - bounds.left, previousWidth) << name;
            previousWidth = bounds.right - bounds.left;
            // A ball coming down meets the top of the hull (ships sit at y 560) with its centre
            // less than one step below top - radius; a ball that meets a ship below the side-hit
            // height is sent down past it, so at every difficulty's starting speed the top must
            // lie high enough for the ball to bounce off the shield.
            const float radius = float(CBallAI::GetNormalBallPolygon()->GetBounds().bottom);
            const float lowestMeeting = 560.0f + float(bounds.top) - radius + CBallAI::GetStartSpeed(4);
            EXPECT_LE(lowestMeeting, CBallAI::kShipSideHitY) << name;
        }
        for (const char* name : {"Red", "Blue", "Green", "Yellow", "Three Hit", "Indestructible", "Bonus", "Power-Up",
                                 "Instant Power-Up"}) {
            SCOPED_TRACE(name);
            CBrickStyleSheet* sheet = sheets->GetObject(name);
            EXPECT_NE(sheet->GetPrimarySequenceIndex(), 0u);
            EXPECT_NE(sheet->GetEditorButtonImage(), nullptr);
            EXPECT_GT(sheet->m_Name.GetEnglishString().GetLen(), 0u);
        }
        const auto* threeHit = TemplateSafeCast<CBrickStyleSheetNHitSide>(sheets->GetObject("Three Hit"));
        ASSERT_NE(threeHit, nullptr);
        EXPECT_EQ(threeHit->m_NumHitSequenceIndexes, 2u);
    });
}

TEST_F(ShippedData, TheGunsTheCarrierPowerUpsAndTheBallEffectsCanDropOnTheLaterStarterLevels)
{
    WithoutFatal([] {
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        CObjectFileArray* levels = ShippedList("Rounds");
        // The level breakers that clear whole strips or home on bricks wait for the last level.
        struct CLevelWeights {
            const char* m_Level;
            bool m_BeamAndProbe;
        };
        for (const CLevelWeights& level :
             {CLevelWeights{"Rounds/Vessa Shallows/Level 3", true}, CLevelWeights{"Rounds/Korrin Deep/Level 1", false},
              CLevelWeights{"Rounds/Korrin Deep/Level 2", false}, CLevelWeights{"Rounds/Korrin Deep/Level 3", true}}) {
            SCOPED_TRACE(level.m_Level);
            // The full name: a bare "Level 3" would fall back to the first file of that name.
            const unsigned int index = levels->Find(level.m_Level);
            ASSERT_NE(index, CVirtualArray::NotFound);
            ASSERT_EQ(levels->GetJString(index).CompareNoCase(CJString(level.m_Level)), 0);
            auto* layout = TemplateSafeCast<CBrickLayout>(levels->GetCObject(index));
            ASSERT_NE(layout, nullptr);
            layout->ResetPowerUpWeightsToDefault();
            ASSERT_EQ(layout->m_PowerUpWeights.GetCount(), types->GetNumItems());
            auto weight = [&](const char* type) {
                const unsigned int index = types->Find(type);
                EXPECT_NE(index, CVirtualArray::NotFound) << type;
                return index == CVirtualArray::NotFound ? 0u : layout->m_PowerUpWeights[index];
            };
            for (const char* type : {"Laser Gun", "Big Gun", "Stinger Gun", "Ball Splitter", "Freeze", "Safety Bumper",
                                     "Ship Helper", "Fire Ball", "Rail Ball", "Acid Ball", "Converter Ball",
                                     "Lightning Ball", "Bomb Ball", "Blossom Ball", "Ball Laser", "Laser Sight"})
                EXPECT_GT(weight(type), 0u) << type;
            if (std::string(level.m_Level).rfind("Rounds/Korrin Deep", 0) == 0) {
                for (const char* type : {"Nuclear Beam", "Probe"})
                    EXPECT_EQ(weight(type) > 0u, level.m_BeamAndProbe) << type;
            }
        }
    });
}

// Two-player data: every ship has its big menu picture (a ship without one would end the
// program on the competitive window), the competitive window's layout holds every item it
// names, the competitive game type gives each player a ball, and the tail gunner's game type
// names its art.
TEST_F(ShippedData, TheTwoPlayerGameTypesAndTheCompetitiveWindowFindTheirData)
{
    WithoutFatal([] {
        CPlayerShipStyleSheetArray* ships = CPlayerShipStyleSheetArray::Instance();
        ASSERT_GT(ships->GetNumItems(), 1u);
        for (unsigned int i = 1; i < ships->GetNumItems(); ++i) {
            const unsigned int ship = ships->GetObject(i)->m_ShipSequence;
            ASSERT_NE(ship, 0u) << ships->GetJString(i).GetCharPtr();
            CJString file;
            CJString::SplitPathName(DefaultSequenceList.GetJString(ship), nullptr, &file);
            CJString big("Big ");
            big += file;
            EXPECT_NE(DefaultSequenceList.Find(big), CVirtualArray::NotFound) << big.GetCharPtr();
        }

        CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject("End Of Level Competitive Display");
        ASSERT_NE(layout, nullptr);
        for (const char* item : {"Continue", "endgame", "P1WonPosition", "P2WonPosition", "player1trophy",
                                 "player2trophy", "player1ship", "player2ship"})
            EXPECT_NE(layout->FindOverlay(item, nullptr), nullptr) << item;
        const CUILayout& ui = CUILayout::Instance();
        EXPECT_NE(ui.m_WinnerRevealedEffect, 0u);
        EXPECT_NE(ui.m_MatchTrophySequence, 0u);
        EXPECT_GT(ui.m_DelayForMatchWinnerReveal, ui.m_DelayForLevelWinnerReveal);

        CGameTypeArray* types = CGameTypeArray::Instance();
        CGameType* competitive = types->GetObject("Competitive");
        ASSERT_NE(competitive, nullptr);
        EXPECT_TRUE(competitive->m_EachPlayerHasOwnBall);
        EXPECT_TRUE(competitive->m_EachPlayerHasOwnScore);
        auto* gunner = dynamic_cast<CTailGunner*>(types->GetObject("Tail Gunner"));
        ASSERT_NE(gunner, nullptr);
        EXPECT_FALSE(gunner->m_EachPlayerHasOwnBall);
        EXPECT_EQ(gunner->m_MaximumPlayers, 2u);
        for (unsigned int sequence : {gunner->m_LaserShotSequence, gunner->m_Cursor, gunner->m_BallOverlaySequence}) {
            ASSERT_NE(sequence, 0u);
            EXPECT_GE(DefaultSequenceList.GetObject(sequence)->GetTotalFrames(), 8u)
                << DefaultSequenceList.GetJString(sequence).GetCharPtr();
        }
    });
}
