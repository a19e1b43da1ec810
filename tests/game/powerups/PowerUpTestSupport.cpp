// The power-up tests' fixture.
#include "PowerUpTestSupport.h"

#include "CountingAudio.h"
#include "game/core/GameType.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "sound/Audio.h"

// Builds the small game world the power-up tests run in and takes it down again. SetUp writes
// resource files into the test's data folder, loads the process-wide object lists from them, and
// then creates a playfield with two ships, a brick and a two-player game. The Add and Drop helpers
// put further objects into that world, and the readers at the end turn its state into plain values
// to compare. The lists, statistics and board are singletons that outlive a test, so both SetUp
// and TearDown reset shared state.
IMPLEMENT_PERSISTENT_CLASS(CRecordingPowerUp, 1.0f)
void CRecordingPowerUp::AddProperties() {}
std::vector<CLayeredSprite*> CRecordingPowerUp::s_ShipParts;

namespace {

// Registers the list under its name only the first time any test builds it.
const char* NameUnlessRegistered(const char* name)
{
    // Null for a name the list of lists already holds, so a second test rebuilds the contents
    // without registering the name again.
    return CFileListList::Instance()->Find(name) == CVirtualArray::NotFound ? name : nullptr;
}

}  // namespace

void CPowerUpTest::SetUp()
{
    CTempDataFolderTest::SetUp();
    // The floating name's font and options.
    Write(Data("Resources/!default.ttf"), ReadWholeFile(std::string(ORB_DATA_DIR) + "/Resources/!default.ttf"));
    const std::string font =
        "CFont\r\n{\r\n\tFont Family=Resources/!default.ttf\r\n\tGenerated Color=255,255,255,255\r\n\tPoint "
        "Size=16\r\n}\r\n";
    Write(Data("Resources/Fonts/!None.FONT.TXT"), font);
    Write(Data("Resources/Fonts/Float.FONT.TXT"), font);
    Write(Data("Resources/Power Up Text Display Options.Object.txt"),
          "CPowerUpTextDisplayOptions\r\n{\r\n\tFont To Print With=Fonts/Float\r\n}\r\n");
    // The font files must be on disk by now, and the general objects come after them because the
    // display options refer to Fonts/Float by name.
    BuildFontLists();
    CGeneralObjectArray::Instance()->BuildObjectList(NameUnlessRegistered("General Objects"), "Resources", 0);
    // Sounds that count their plays; item 0 of the list plays nothing.
    for (const char* audio : {"!None", "Pickup", "Score", "Multiply 8"})
        Write(Data(std::string("Resources/") + audio + ".Audio.txt"), CCountingAudio::FileText());
    CAudioArray::Instance()->BuildObjectList(NameUnlessRegistered("Audio"), "Resources", 0);
    m_PickupSound = CAudioArray::Instance()->Find("Pickup");
    // AddType copies this index into each type it makes, so the lookup has to succeed before the
    // first AddType below. A failure leaves SetUp at once.
    ASSERT_NE(m_PickupSound, CVirtualArray::NotFound);

    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    types->GetNumItems();
    types->RemoveAll();
    // Added to the emptied list, so the placeholder comes ahead of the types a test adds.
    AddType("!None", "");

    m_Items = std::make_unique<CBallShipItemsScope>();
    m_Items->AddShipSounds(Data(""));
    m_Playfield = std::make_unique<CPlayfield>();
    ASSERT_EQ(CPlayfield::Instance(), m_Playfield.get());
    CPlayfieldSimulationData* data = m_Playfield->GetSimulationData();
    for (unsigned int i = 0; i < 2; ++i) {
        m_Ships[i] = new CLayeredSprite;
        // Ship 0 stands at x 200 and ship 1 at 200 + 150 = 350, both at y 560; tests aim balls and
        // capsules by these numbers.
        m_Ships[i]->SetPosition(200.0f + 150.0f * float(i), 560.0f);
        m_Ships[i]->AttachAI(new CPlayerAI(m_Ships[i], 1, i, nullptr));
        data->m_PlayerShips.AddToEnd(m_Ships[i]);
    }
    auto* brickSprite = new CLayeredSprite;
    m_pBrick = new CListeningBrick;
    m_pBrick->Initialize(brickSprite);
    data->m_Bricks.AddToEnd(brickSprite);

    // A two-player game in which each player has a score of his own.
    CGameTypeArray* gameTypes = CGameTypeArray::Instance();
    gameTypes->GetNumItems();
    gameTypes->RemoveAll();
    auto* competitive = new CGameType;
    competitive->ResetToDefault();
    competitive->m_MaximumPlayers = 2;
    competitive->m_EachPlayerHasOwnScore = true;
    *CStats::Instance()->GetCurrentGameStats() = CGameStats();
    // Has to follow the reset of the game statistics, which would otherwise wipe the game type
    // chosen here.
    CStats::Instance()->GetCurrentGameStats()->m_GameType = gameTypes->AddObjectToList(competitive, CJString("Two"));

    CRivOZodeze::Instance()->Clear();
    // The record is static and would still hold ship pointers from the previous test.
    CRecordingPowerUp::s_ShipParts.clear();
    // Drops the pages recorded for the current player by earlier tests, so TutorialsSeen reports
    // this test's alone.
    CStats::Instance()->GetCurrentPlayer()->Remove(g_pTutorialHistoryProperty);
}

// Runs in roughly the reverse order of SetUp: the playfield with its sprites goes before the art
// scope and the lists its objects refer to, and the data folder goes last.
void CPowerUpTest::TearDown()
{
    m_Playfield.reset();
    m_Items.reset();
    CGameTypeArray::Instance()->RemoveAll();
    *CStats::Instance()->GetCurrentGameStats() = CGameStats();
    CPowerUpTypeArray::Instance()->RemoveAll();
    CAudioArray::Instance()->RemoveAll();
    CGeneralObjectArray::Instance()->RemoveAll();
    FontList.UnloadAllItems();
    CRivOZodeze::Instance()->Clear();
    CTempDataFolderTest::TearDown();
}

CRecordingPowerUp* CPowerUpTest::AddType(const char* item, const char* name, const char* cheatCode)
{
    auto* type = new CRecordingPowerUp;
    // Defaults come first, as resetting later would overwrite the fields set below.
    type->ResetToDefault();
    type->m_Name.GetEnglishString() = name;
    type->m_Name.EnglishChanged_FixLocal();
    type->m_CheatCode = cheatCode;
    type->m_ActivationSound = m_PickupSound;
    type->m_CollectionScore = 50;  // below 100: no points line on the board
    type->m_Tutorial = 7;
    CPowerUpTypeArray::Instance()->AddObjectToList(type, CJString(item));
    return type;
}

CRecordingPowerUp* CPowerUpTest::DropCapsule(CRecordingPowerUp* type, float x, float y)
{
    // The capsule is a clone, so the registered type is not tied to a sprite and can be dropped
    // several times.
    auto* capsule = static_cast<CRecordingPowerUp*>(type->CloneObject(__FILE__, __LINE__));
    auto* sprite = new CLayeredSprite;
    m_Playfield->GetSimulationData()->m_PowerUps.AddToEnd(sprite);
    sprite->SetPosition(x, y);
    capsule->Initialize(sprite);
    return capsule;
}

CBallAI* CPowerUpTest::AddBall(const CFPoint& at, const CFPoint& velocity, unsigned int player)
{
    auto* sprite = new CLayeredSprite;
    sprite->SetPosition(at);
    // The last position equals the start, so the ball's first step does not see a jump from
    // elsewhere.
    sprite->SetLastPosition(&at);
    auto* ball = new CBallAI;
    ball->Initialize(sprite, nullptr, false);
    // Velocity and player are set after Initialize, so the ball starts with exactly the values
    // passed in.
    sprite->m_Velocity = velocity;
    ball->m_LastTouchedByPlayer = player;
    m_Playfield->GetSimulationData()->m_BallListA.AddToEnd(sprite);
    return ball;
}

int CPowerUpTest::Score(unsigned int player) const { return m_Playfield->GetScoreForMultiPlayer(player); }

unsigned int CPowerUpTest::Plays(const char* audio) const
{
    CAudioArray* list = CAudioArray::Instance();
    // The name must be one that SetUp wrote, since the index found is used directly; the cast
    // holds because those files all contain counting audio objects.
    return static_cast<CCountingAudio*>(list->GetObject(list->Find(audio)))->m_Plays;
}

std::vector<unsigned int> CPowerUpTest::TutorialsSeen()
{
    const CTutorialHistory* history = CTutorialHistory::GetHistory(CStats::Instance()->GetCurrentPlayer());
    return std::vector<unsigned int>(history->m_TutorialIndexesHaveBeenDisplayed,
                                     history->m_TutorialIndexesHaveBeenDisplayed +
                                         history->m_NumTutorialIndexesHaveBeenDisplayed);
}

std::vector<std::string> CPowerUpTest::BoardLines()
{
    std::vector<std::string> lines;
    // Formats a line as text@size with the size cut to a whole number, so "Expand" at 20.5 would
    // read "Expand@20".
    for (const CRivOZodeze::CLine& line : CRivOZodeze::Instance()->GetLines())
        lines.push_back(line.m_Text + "@" + std::to_string(int(line.m_Size)));
    return lines;
}
