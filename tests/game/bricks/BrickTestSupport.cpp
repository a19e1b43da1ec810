// The bricks' test world.
#include "BrickTestSupport.h"

#include "ShippedLists.h"

#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameType.h"
#include "game/core/PowerUps.h"
#include "game/core/RoundSet.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "object/GeneralObjectArray.h"
#include "object/PropertyDeclaration.h"

// Registers the class by name, so that a test's audio file whose class line says CRecordingAudio
// loads as one.
IMPLEMENT_PERSISTENT_CLASS(CRecordingAudio, 1.0f)

std::vector<std::string> CRecordingAudio::s_Played;

void CRecordingAudio::AddProperties() {}
CRecordingAudio::CRecordingAudio() { InitProperties(); }
CRecordingAudio::~CRecordingAudio() { FreeProperties(); }

CAudioPlayProperties CRecordingAudio::Play(const CAudioPlayProperties& request)
{
    CAudioArray* list = CAudioArray::Instance();
    // The object does not know its own name, so it looks up its place in the audio list; one that
    // is not in the list is logged as "?".
    const unsigned int index = list->GetObjectIndexForPObject(this);
    s_Played.push_back(index == CVirtualArray::NotFound ? std::string("?") : list->GetJString(index).GetCharPtr());
    // The request is handed back unchanged, and nothing is sounded.
    return request;
}

void CBrickWorldTest::SetUp()
{
    CTempDataFolderTest::SetUp();
    if (HasFatalFailure())
        return;
    // The tests add and overwrite files, so they work on a full copy and leave the shipped data
    // untouched.
    std::filesystem::copy(ORB_DATA_DIR, Data(""), std::filesystem::copy_options::recursive);
    // The default break sound logs its plays.
    WriteResource("Pop Brick.Audio.txt", "CRecordingAudio\n{\n}\n");
    // Has to follow both the copy and the replaced sound file, and come before the game type and
    // playfield below, which need the lists.
    RebuildLists();
    // Drops whatever was logged while the lists were being built.
    CRecordingAudio::s_Played.clear();
    CStats::Instance()->BeginNewGame();
    // A one-player game, whose points all count in the shared score.
    CStats::Instance()->GetCurrentGameStats()->m_GameType = CGameTypeArray::Instance()->Find("Quest");
    m_pPlayfield = new CPlayfield;
    BrickNameCache.Flush();
}

void CBrickWorldTest::TearDown()
{
    // The playfield goes first, while the lists its bricks were made from are still loaded; only
    // then are the lists unloaded and the folder given up.
    delete m_pPlayfield;
    m_pPlayfield = nullptr;
    // A global that a test may have left set, cleared so that the next one starts from the normal
    // state.
    g_BrickLayerSpecialBeginOnlyUpdateInProgress = false;
    CFileListList::Instance()->UnloadAllLists();
    CTempDataFolderTest::TearDown();
    // Enumerated afresh at their next use: no later test finds items of this test's folder.
    CBrickStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources/Brick Style Sheets", 0);
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
    CAudioArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CGameTypeArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CGeneralObjectArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    DefaultFrameList.BuildObjectList(nullptr, "Resources", 0);
    CBackgroundDefinitionList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CPowerUpTypeArray::Instance()->BuildObjectList(nullptr, "Resources/Power Ups", 0);
    CRoundList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CRoundSetList::Instance()->BuildObjectList(nullptr, "Resources", 0);
}

void CBrickWorldTest::WriteResource(const std::string& relative, const std::string& text)
{
    WriteWholeFile(Data("Resources/" + relative), text);
}

void CBrickWorldTest::WriteStyleSheet(const std::string& name, const std::string& text)
{
    WriteResource("Brick Style Sheets/" + name + ".BrickStyleSheet.txt", text);
}

void CBrickWorldTest::WriteSequencesThatNeverEnd()
{
    WriteResource("Test/-Empty/Properties.txt", "CSequence\n{\n\tFrames Per Second=15\n}\n");
    // Copying a file does not create its folder, so the folder has to be made first.
    std::filesystem::create_directories(Data("Resources/Test/-Still"));
    std::filesystem::copy_file(Data("Resources/Bricks/Normal/-Green/Brick.TGA"),
                               Data("Resources/Test/-Still/Brick.TGA"));
    WriteResource("Test/-Still/Properties.txt", "CSequence\n{\n\tFrames Per Second=0\n}\n");
}

void CBrickWorldTest::RebuildLists()
{
    // Objects loaded before the files were written are dropped, so the next use reads the new
    // text. Sheet pointers and indices taken before a rebuild should not be kept.
    CFileListList::Instance()->UnloadAllLists();
    BuildShippedLists();
}

unsigned int CBrickWorldTest::StyleIndex(const char* name)
{
    const unsigned int index = CBrickStyleSheetArray::Instance()->Find(name);
    // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
    // void. An unknown name is therefore reported, but NotFound is still passed on to the caller.
    EXPECT_NE(index, CVirtualArray::NotFound) << name;
    return index;
}

CBrickStyleSheet* CBrickWorldTest::Style(const char* name)
{
    return CBrickStyleSheetArray::Instance()->GetObject(StyleIndex(name));
}

CLayeredSprite* CBrickWorldTest::Place(const char* styleName, float x, float y)
{
    const CFPoint at(x, y);
    CLayeredSprite* sprite = CBrickStyleSheetArray::Instance()->CreateNewBrickSpriteUsingStyleSheet(
        StyleIndex(styleName), CBrickStyleSheetArray::eCopy, nullptr, &at);
    // A failed creation is returned as null and never enters the brick list.
    if (sprite)
        m_pPlayfield->GetSimulationData()->m_Bricks.AddToEnd(sprite);
    return sprite;
}

CBrickBase* CBrickWorldTest::BrickOf(CSprite* sprite)
{
    // Gives null for a null sprite, for one without an AI and for one whose AI is not a brick, so
    // callers can pass the result of a failed Place.
    return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr;
}

unsigned int CBrickWorldTest::BricksDestroyed() const
{
    // Counts since SetUp began a new game, so a test sees only its own bricks.
    return CStats::Instance()->GetCurrentGameStats()->m_BricksDestroyed;
}

std::vector<CSprite*> CBrickWorldTest::Explosions()
{
    // A snapshot in list order: effects spawned later are not in it, so call it again after each
    // step that may explode something.
    std::vector<CSprite*> sprites;
    CSpriteList& effects = m_pPlayfield->m_EffectSpriteLists[CPlayfield::kEffectList3];
    for (unsigned int i = 0; i < effects.GetCount(); ++i)
        sprites.push_back(effects.GetSprite(i));
    return sprites;
}
