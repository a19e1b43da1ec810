// Background definitions: the playfield's queries, the brick folder names their item names give,
// the creatures their sprite generators make, and the music pickers' records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "TempDataFolder.h"
#include "game/core/BackgroundSprite.h"
#include "game/core/Backgrounds.h"
#include "game/core/LayeredSprite.h"
#include "game/core/MusicMixer.h"
#include "game/core/Playfield.h"
#include "image/Frame.h"
#include "image/PixelTypes.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "sound/Jukebox.h"

// A background creature for the tests: it does nothing but count its editor drawings.
class CTestCreatureAI : public CSpriteAIBackground {
    // The constructor and destructor pair InitProperties with FreeProperties, as the test classes
    // declared this way in BallTest.cpp do. A creature without properties of its own still needs
    // the pair.
    DECLARE_PERSISTENT_CLASS(CTestCreatureAI, CSpriteAIBackground)
    CTestCreatureAI() { InitProperties(); }
    ~CTestCreatureAI() override { FreeProperties(); }
    void Update(CSprite* sprite, unsigned int flags) override { UpdateNext(sprite, flags); }
    void CheckSync2() override {}
    // Reached through the definition's EditorDraw, which works on a generator's prototype. No
    // sprite exists at that point, so the sprite argument has to be null.
    void EditorDraw(CSprite* sprite, CFrameInterface*) override
    {
        ++s_EditorDraws;
        EXPECT_EQ(sprite, nullptr);
    }
    // Shared by all instances, so prototypes in different layers add to one total. A test sets it
    // to 0 before it counts.
    static unsigned int s_EditorDraws;
};
IMPLEMENT_PERSISTENT_CLASS(CTestCreatureAI, 1.0f)
void CTestCreatureAI::AddProperties() {}
unsigned int CTestCreatureAI::s_EditorDraws = 0;

namespace {

// Adds a sequence of blank 4 x 4 frames at 32 bits and returns its index in DefaultSequenceList,
// the number a definition stores as its midground image. The number of frames is what decides
// between still and animated.
unsigned int AddSequence(const char* name, unsigned int frames)
{
    auto* sequence = new CSequence;
    sequence->ResetToDefault();
    for (unsigned int i = 0; i < frames; ++i) {
        auto* frame = new CFrame;
        frame->Initialize(4, 4, 32);
        sequence->AddFrame(frame, false, true);
    }
    return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
}

// The pickers look songs up by name: "!None.ogg" for no music, "Alien.ogg" as the default choice
// and "Ambient.ogg" for the ambient mix. "Song 1.ogg" is a choice that differs from the default.
const char* const kSongs[] = {"!None.ogg", "Alien.ogg", "Ambient.ogg", "Song 1.ogg"};

class Backgrounds : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        // The play list only lists the files: names are all the pickers need.
        for (const char* song : kSongs)
            Write(Data(std::string("Music/") + song), "");
        // Has to come after the files are written, because the list is made from what is in the
        // folder at the time of the call.
        CJukeBox::BuildPlayList();
        DefaultSequenceList.RemoveAll();
        // Takes index 0 of the emptied list, the index that stands for no midground image. Without
        // it "Still" would get 0 and the one-frame cases would test nothing.
        AddSequence("!None", 1);
        m_OneFrame = AddSequence("Still", 1);
        m_TwoFrames = AddSequence("Waves", 2);
    }
    void TearDown() override
    {
        // Both lists are global and outlive the fixture. The item name test leaves its definitions
        // in this one and never deletes them itself, so they have to go here.
        CBackgroundDefinitionList::Instance()->RemoveAll();
        DefaultSequenceList.RemoveAll();
        CTempDataFolderTest::TearDown();
    }
    // Looks the index up by name, since a song's number depends on the play list's order. A name
    // that is not listed gives NotFound.
    static unsigned int Song(const char* name) { return CJukeBox::PlayList.Find(name, CVirtualArray::NotFound); }
    // A picker's own record: 3 seconds to switch, the song for the full and medium mixes, the
    // ambient song for the ambient one.
    static void ExpectPickerRecord(const CMusicMixerData* record, const char* song)
    {
        // Stops this helper before the lines below read through a null record. The calling test
        // itself goes on.
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(record->m_NumSecondsToSwitch, 3.0f);
        EXPECT_EQ(record->GetSongIndex(CMusicMixerData::eFullMix), Song(song));
        EXPECT_EQ(record->GetSongIndex(CMusicMixerData::eMedMix), Song(song));
        EXPECT_EQ(record->GetSongIndex(CMusicMixerData::eAmbient), Song("Ambient.ogg"));
        EXPECT_EQ(record->GetSongIndex(3), 0u);
    }
    // The caller owns the result and deletes it, unless it hands the definition to the definition
    // list.
    static CBackgroundDefinition* NewDefinition()
    {
        auto* definition = new CBackgroundDefinition;
        definition->ResetToDefault();
        return definition;
    }

    unsigned int m_OneFrame = 0;
    unsigned int m_TwoFrames = 0;
};

}  // namespace

// Baking needs no midground at all, or a single frame together with the scoreboard. One definition
// is reused for all the cases, so the answers have to follow the fields as they are now and not an
// earlier result.
TEST_F(Backgrounds, TheMidgroundIsBakedOnlyWhenStillAndBehindTheScoreboard)
{
    const struct {
        unsigned int midground;
        bool scoreboard;
        bool baked;
    } cases[] = {
        {0, true, true},             // no midground image
        {0, false, true},            // none, whatever the scoreboard
        {m_OneFrame, true, true},    // one frame behind the scoreboard
        {m_OneFrame, false, false},  // the whole screen: drawn every frame
        {m_TwoFrames, true, false},  // animated
    };
    CBackgroundDefinition* definition = NewDefinition();
    for (const auto& test : cases) {
        definition->m_MidgroundImage = test.midground;
        definition->m_ShowScoreboard = test.scoreboard;
        EXPECT_EQ(definition->GetMidGroundSequenceCanBeDirtyRectOptimized(), test.baked)
            << "midground " << test.midground << ", scoreboard " << test.scoreboard;
        // The first foreground follows the scoreboard alone and the second is always bakeable,
        // whatever the midground is.
        EXPECT_EQ(definition->GetForegroundSequenceCanBeDirtyRectOptimized(), test.scoreboard);
        EXPECT_TRUE(definition->GetForeground2SequenceCanBeDirtyRectOptimized());
    }
    // "Draw Shadows" is stored but changes nothing: no background casts shadows.
    for (bool shadows : {false, true})
        for (const CColor& colour : {CColor(0, 0, 0, 255), CColor(200, 40, 90, 255)}) {
            definition->m_DrawShadows = shadows;
            definition->m_DrawShadowsIfBackgroundIsColored = shadows;
            EXPECT_FALSE(definition->GetDrawShadows(colour));
        }
    delete definition;
}

// The folder directly above the file decides: "A/B/Deep" gives "B", not "A". Some names are
// translated, as "Water" to "Yellow" and "Tech" to "Purple Bricks"; others, such as "Ice", are
// kept as they stand. Without a folder the brick folder name is empty.
TEST_F(Backgrounds, ItemNamesGiveTheBrickFolderNameAndTheFileName)
{
    const struct {
        const char* item;
        const char* folder;
        const char* file;
    } cases[] = {
        {"Water/Deep", "Yellow", "Deep"},
        {"Deep", "", "Deep"},
        {"A/B/Deep", "B", "Deep"},
        {"quenzara/Red Dust", "Red", "Red Dust"},
        {"Space/Void", "Chrome Blue", "Void"},
        {"Worlds/Tech/Grid", "Purple Bricks", "Grid"},
        {"Ice/Blue", "Ice", "Blue"},
    };
    CBackgroundDefinitionList* list = CBackgroundDefinitionList::Instance();
    list->BuildObjectList("Background Definition", "Resources", 0);
    for (const auto& test : cases) {
        CBackgroundDefinition* definition = NewDefinition();
        // The names come from the item's name in the list, so a call before AddObjectToList has
        // nothing to work from and leaves the file name empty.
        definition->AutoSelectBrickFolderName();
        EXPECT_TRUE(definition->GetFileName().IsEmpty()) << "not an item of the list: nothing happens";
        list->AddObjectToList(definition, CJString(test.item));
        definition->AutoSelectBrickFolderName();
        EXPECT_STREQ(definition->GetBrickFolderName().GetCharPtr(), test.folder) << test.item;
        EXPECT_STREQ(definition->GetFileName().GetCharPtr(), test.file) << test.item;
    }

    // A definition loaded by the list gets them once it is an item of the list.
    Write(Data("Resources/Water/Shallow.Background"), "CBackgroundDefinition\r\n{\r\n}\r\n");
    // The file's body is empty, so the names checked below can come from nothing but its path
    // under Resources.
    list->BuildObjectList(nullptr, "Resources", 0);
    CBackgroundDefinition* loaded = list->FindByName("Water/Shallow");
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetBrickFolderName().GetCharPtr(), "Yellow");
    EXPECT_STREQ(loaded->GetFileName().GetCharPtr(), "Shallow");
    EXPECT_EQ(list->FindByName("Nowhere"), nullptr);
}

TEST_F(Backgrounds, ASpriteGeneratorFillsItsLayerWithCopiesOfItsPrototypeAtDetailTwoOnly)
{
    CBackgroundDefinition* definition = NewDefinition();
    // The definition takes over the array and the prototypes put into it. The test frees them by
    // deleting the definition.
    definition->m_pSpriteGenerators = static_cast<CBackgroundSpriteGenerator*>(
        CBackgroundSpriteGenerator::SGetClassInfo()->ArrayNew(3, __FILE__, __LINE__));
    definition->m_NumSpriteGenerators = definition->m_SpriteGeneratorsCapacity = 3;
    CBackgroundSpriteGenerator* generators = definition->m_pSpriteGenerators;
    // The defaults matter here: generator 1 relies on having no prototype and generator 2 on a
    // count of 0.
    for (unsigned int i = 0; i < 3; ++i)
        generators[i].ResetToDefault();
    generators[0].m_pType = new CTestCreatureAI;
    generators[0].m_Count = 5;
    generators[0].m_Layer = CBackgroundSpriteGenerator::eWayBackgroundSprites;
    generators[1].m_Count = 4;  // no prototype: nothing
    generators[1].m_Layer = CBackgroundSpriteGenerator::eForegroundSprites;
    generators[2].m_pType = new CTestCreatureAI;  // count 0: nothing
    generators[2].m_Layer = CBackgroundSpriteGenerator::eMidgroundSprites;

    CPlayfield playfield;
    // The lower levels run first on the same playfield, so the count of exactly 5 below also shows
    // that they left nothing behind.
    for (unsigned int detail : {0u, 1u}) {
        definition->CreateBackgroundSprites(&playfield, detail);
        for (const CSpriteList& list : playfield.m_EffectSpriteLists)
            EXPECT_EQ(list.GetCount(), 0u) << "detail " << detail;
    }
    definition->CreateBackgroundSprites(&playfield, 2);
    const CSpriteList& wayBack = playfield.m_EffectSpriteLists[CPlayfield::kEffectList0];
    ASSERT_EQ(wayBack.GetCount(), 5u);
    std::vector<CSpriteAI*> copies;
    for (unsigned int i = 0; i < wayBack.GetCount(); ++i) {
        CSprite* sprite = wayBack.GetSprite(i);
        EXPECT_NE(dynamic_cast<CLayeredSprite*>(sprite), nullptr);
        EXPECT_NE(sprite->m_Flags & CSprite::kNotInDemoStream, 0u);
        ASSERT_NE(dynamic_cast<CTestCreatureAI*>(sprite->GetAI()), nullptr);
        EXPECT_NE(sprite->GetAI(), generators[0].m_pType) << "a copy, not the prototype";
        // Compares the creature with those before it, so a copy shared by two sprites would be
        // found.
        for (CSpriteAI* other : copies)
            EXPECT_NE(sprite->GetAI(), other) << "each its own copy";
        copies.push_back(sprite->GetAI());
    }
    // Generators 1 and 2 aim at other layers; these lists stay empty because one has no prototype
    // and the other a count of 0.
    for (unsigned int list = 1; list < 4; ++list)
        EXPECT_EQ(playfield.m_EffectSpriteLists[list].GetCount(), 0u);

    // The editor draws each prototype of a layer once, whatever its count.
    CTestCreatureAI::s_EditorDraws = 0;
    definition->EditorDraw(nullptr, CBackgroundSpriteGenerator::eWayBackgroundSprites);
    EXPECT_EQ(CTestCreatureAI::s_EditorDraws, 1u);
    // The foreground generator has a count of 4 but no prototype, so the total stays at 1. The
    // midground one below has a count of 0 and is still drawn, which makes it 2.
    definition->EditorDraw(nullptr, CBackgroundSpriteGenerator::eForegroundSprites);
    EXPECT_EQ(CTestCreatureAI::s_EditorDraws, 1u);
    definition->EditorDraw(nullptr, CBackgroundSpriteGenerator::eMidgroundSprites);
    EXPECT_EQ(CTestCreatureAI::s_EditorDraws, 2u);
    // The playfield still holds its five sprites here. They have copies of their own, so the
    // prototypes can go first.
    delete definition;

    // The layer codes and the playfield lists they fill.
    EXPECT_EQ(CBackgroundDefinition::GetEffectListForLayer(0), unsigned(CPlayfield::kEffectList3));
    // The codes run against the lists: layer n fills list 3 - n, so layer 1 goes to list 2 and
    // layer 3, the way background, to list 0.
    EXPECT_EQ(CBackgroundDefinition::GetEffectListForLayer(1), unsigned(CPlayfield::kEffectList2));
    EXPECT_EQ(CBackgroundDefinition::GetEffectListForLayer(2), unsigned(CPlayfield::kEffectList1));
    EXPECT_EQ(CBackgroundDefinition::GetEffectListForLayer(3), unsigned(CPlayfield::kEffectList0));
    EXPECT_STREQ(LayerTableList.GetString(3), "WayBackground Sprites");
}

TEST_F(Backgrounds, MusicPickersAnswerTheBackgroundsMusicOrARecordOfTheirOwn)
{
    CBackgroundDefinition* definition = NewDefinition();
    ASSERT_NE(definition->m_pMusicTracks, nullptr) << "a new record by default";
    // The background's own record switches in 5 seconds and a picker's in 3, which tells the two
    // kinds apart.
    EXPECT_FLOAT_EQ(definition->m_pMusicTracks->m_NumSecondsToSwitch, 5.0f);

    CMusicPickerDefault standard;
    // The default picker hands out the definition's own record, not a copy, so the pointer is good
    // only while the definition lives. Without a definition it answers null.
    EXPECT_EQ(standard.GetMusicMixerData(definition), definition->m_pMusicTracks);
    EXPECT_EQ(standard.GetMusicMixerData(nullptr), nullptr);

    CMusicPickerNoMusic none;
    none.ResetToDefault();
    ExpectPickerRecord(none.GetMusicMixerData(definition), "!None.ogg");

    CMusicPickerChooseMusic chosen;
    chosen.ResetToDefault();
    EXPECT_EQ(chosen.m_MusicToPlay, Song("Alien.ogg")) << "the default song";
    chosen.m_MusicToPlay = Song("Song 1.ogg");
    // A null definition will do, since this picker takes nothing from the background.
    ExpectPickerRecord(chosen.GetMusicMixerData(nullptr), "Song 1.ogg");
    // Two calls, two records; the first is released (the leak checker sees it otherwise).
    ExpectPickerRecord(chosen.GetMusicMixerData(definition), "Song 1.ogg");
    delete definition;

    // A missing ambient song is the data's fatal not-found error.
    std::filesystem::remove(Data("Music/Ambient.ogg"));
    // The play list stays in memory, so removing the file changes nothing until the list is built
    // again.
    CJukeBox::BuildPlayList();
    // This picker has already made a record with the ambient song present. It fails now because
    // the song is looked up again at each call.
    const FatalResult result = CatchFatal([&] { none.GetMusicMixerData(nullptr); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.output.find("Fatal Not Found Error ... The game is looking for some data or a file but can not "
                                 "find it.  The item we are looking for is \"Ambient.ogg\""),
              std::string::npos)
        << result.output;
}
