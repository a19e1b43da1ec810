// Game rules: game types and the active one, ship style sheets filling a menu layout, and the
// active-player list.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/ActivePlayers.h"
#include "game/core/GameType.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/progress/Stats.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"

namespace {

// A power-up type with a specialty name and a capsule picture.
class CNamedPowerUp : public CPowerUpBase {
public:
    // The sequence index stands in for the capsule picture and the name for the text a menu shows,
    // so a test can recognise both in the layout that is filled.
    CNamedPowerUp(const char* name, unsigned int sequence)
    {
        m_PrimarySequence = sequence;
        // The English text is assigned in place through the returned reference, so the string must
        // be told of the change afterwards.
        m_SpecialtyName.GetEnglishString() = name;
        m_SpecialtyName.EnglishChanged_FixLocal();
    }
};

// What PrepareFrameOverlayOptions wrote into a layout; tokens kept as given.
class CRecordedLayout : public CShipChoiceLayoutTarget {
public:
    // The last write to a name wins, so a second call on the same layout replaces what the first
    // one recorded.
    void SetOverlaySequence(const char* overlayName, unsigned int sequenceIndex) override
    {
        m_Sequences[overlayName] = sequenceIndex;
    }
    void SetText(const char* token, const CJString& text) override { m_Texts[token] = text.GetCharPtr(); }
    std::map<std::string, unsigned int> m_Sequences;
    std::map<std::string, std::string> m_Texts;
};

// The game-type list, the ship style sheets and the power-up registry filled by the test,
// emptied again afterwards; the running game's type and the active players reset.
class Rules : public ::testing::Test {
protected:
    // The lists, the stats and the player list are shared by the whole process, so they are
    // cleared before the test as well as after it. A test may then rely on the first item it adds
    // having index 0.
    void SetUp() override
    {
        Empty();
        m_PreviousGameType = Stats()->m_GameType;
        CActivePlayerList::Instance().Reset();
    }
    void TearDown() override
    {
        Empty();
        Stats()->m_GameType = m_PreviousGameType;
        CActivePlayerList::Instance().Reset();
    }
    // The tests compare indexes by value, and these follow the order of adding, so all four lists
    // have to start with no items. The sequence list is emptied too because AddShipSequence checks
    // whether it is empty.
    static void Empty()
    {
        for (CObjectFileArray* list : std::initializer_list<CObjectFileArray*>{
                 CGameTypeArray::Instance(), CPlayerShipStyleSheetArray::Instance(), CPowerUpTypeArray::Instance(),
                 &DefaultSequenceList}) {
            list->GetNumItems();  // enumerates whatever the data folder holds, then forgets it
            list->RemoveAll();
        }
    }
    static CGameStats* Stats() { return CStats::Instance()->GetCurrentGameStats(); }
    // The reset comes before the assignments, as it would otherwise overwrite them. The type's
    // index is its place in the order of adding, and that index is what a test stores in the stats
    // to make the type active.
    static CGameType* AddGameType(const char* name, unsigned int maximumPlayers, bool ownBall)
    {
        auto* type = new CGameType;
        type->ResetToDefault();
        type->m_MaximumPlayers = maximumPlayers;
        type->m_EachPlayerHasOwnBall = ownBall;
        CGameTypeArray::Instance()->AddObjectToList(type, CJString(name));
        return type;
    }
    // Answers the type's index, which is what a style sheet's specialty list holds. Tests that use
    // specialties add "!None" first, so index 0 is taken and real types start at 1.
    static unsigned int AddPowerUp(const char* name, unsigned int sequence)
    {
        return CPowerUpTypeArray::Instance()->AddObjectToList(new CNamedPowerUp(name, sequence), CJString(name));
    }
    // The ship sequence "Player Ship/<name>" with its menu pictures "Big <name>" and "Icon <name>"
    // in the sequence list (after "!None"); answers the ship sequence's index, and the big
    // picture's through big.
    static unsigned int AddShipSequence(const char* name, unsigned int* big = nullptr)
    {
        // Only the first ship adds "!None". It takes index 0, so no picture can have the 0 that
        // the tests read as no picture.
        if (DefaultSequenceList.GetNumItems() == 0)
            DefaultSequenceList.AddObjectToList(new CSequence, CJString("!None"));
        // The order of adding is relied on: the icon is at big + 1 and the ship sequence at big +
        // 2. For the first ship that makes "!None" 0, big picture 1, icon 2 and ship 3; a second
        // ship gets 4, 5 and 6.
        const unsigned int bigIndex =
            DefaultSequenceList.AddObjectToList(new CSequence, CJString((std::string("Big ") + name).c_str()));
        DefaultSequenceList.AddObjectToList(new CSequence, CJString((std::string("Icon ") + name).c_str()));
        if (big)
            *big = bigIndex;
        return DefaultSequenceList.AddObjectToList(new CSequence,
                                                   CJString((std::string("Player Ship/") + name).c_str()));
    }
    // A style sheet with the ship sequence and the specialty list; answers its index.
    static unsigned int AddSheet(const char* name, unsigned int ship, std::vector<unsigned int> specialty)
    {
        // The sheet is reset before its fields are set, and the filling loop counts up from the
        // number the reset leaves.
        auto* sheet = new CPlayerShipStyleSheet;
        sheet->ResetToDefault();
        sheet->m_ShipSequence = ship;
        // The array property frees its storage with operator delete.
        sheet->m_ShipSpecialtyPowerUpIndex =
            static_cast<unsigned int*>(::operator new((specialty.size() + 1) * sizeof(unsigned int)));
        // The capacity matches the allocation, one element more than the list needs, so an empty
        // list still has storage. Three specialties give a capacity of 4 and a count of 3.
        sheet->m_ShipSpecialtyPowerUpCapacity = unsigned(specialty.size() + 1);
        for (unsigned int v : specialty)
            sheet->m_ShipSpecialtyPowerUpIndex[sheet->m_NumShipSpecialtyPowerUps++] = v;
        return CPlayerShipStyleSheetArray::Instance()->AddObjectToList(sheet, CJString(name));
    }

    // The type that was active before the test, kept as an index and put back in TearDown.
    unsigned int m_PreviousGameType = 0;
};

}  // namespace

// Covers both sides of the limit: a maximum of 0 or 1 is not multi-player, 2 is.
TEST_F(Rules, MaximumPlayersAboveOneIsTheMultiPlayerMode)
{
    AddGameType("None Given", 0, false);
    AddGameType("Quest", 1, false);
    AddGameType("Competitive", 2, true);
    CPlayfield playfield;
    const bool expected[] = {false, false, true};
    for (unsigned int index = 0; index < 3; ++index) {
        // The active type is chosen only by the index in the current game's stats; the playfield
        // is told nothing and still has to follow it.
        Stats()->m_GameType = index;
        EXPECT_EQ(CGameType::Active(), CGameTypeArray::Instance()->GetObject(index));
        EXPECT_EQ(playfield.IsMultiPlayerMode(), expected[index]) << "type " << index;
    }
    // An index past the end of the list gives the first type.
    Stats()->m_GameType = 7;
    EXPECT_EQ(CGameType::Active(), CGameTypeArray::Instance()->GetObject(0u));
}

// Players are counted from 0 here, while PrepareFrameOverlayOptions takes 1 for the first player.
// By default player 0 has the ship, player 1 has the ball and player 2 has neither; with own balls
// everyone gets both.
TEST_F(Rules, WhoGetsABallAndWhoGetsAShip)
{
    CGameType shared;
    shared.ResetToDefault();
    CGameType own;
    own.ResetToDefault();
    own.m_EachPlayerHasOwnBall = true;
    for (unsigned int player = 0; player < 3; ++player) {
        EXPECT_EQ(shared.DoesPlayerGetABall(player), player == 1) << player;
        EXPECT_EQ(shared.DoesPlayerGetAShip(player), player == 0) << player;
        EXPECT_TRUE(own.DoesPlayerGetABall(player));
        EXPECT_TRUE(own.DoesPlayerGetAShip(player));
    }
    // The base hooks change nothing.
    shared.Update();
    // The hooks are called with null, so the base versions must not touch their argument.
    shared.Draw(nullptr);
    shared.UpdateBall(nullptr);
    // Both flags are on after ResetToDefault and must still be on after the hooks have run.
    EXPECT_TRUE(shared.m_EachPlayerHasOwnScore);
    EXPECT_TRUE(shared.m_AllowedToUnlockLevels);
}

TEST_F(Rules, StyleIndexZeroShowsNoShipAndNoItems)
{
    // With one ship added the sequences are "!None" 0, big picture 1, icon 2 and ship 3, and the
    // sheets are "!None" 0 and "Ship" 1.
    unsigned int big = 0;
    AddSheet("!None", 0, {});
    AddSheet("Ship", AddShipSequence("Ship", &big), {});
    CRecordedLayout layout;
    // The ball sequence 7 is passed in by the caller and does not depend on the style, so it
    // appears even where the ship and the items are blank.
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(0, 7, &layout, 1, nullptr);
    EXPECT_EQ(layout.m_Sequences["Player1Ship"], 0u);
    EXPECT_EQ(layout.m_Sequences["HoverShip"], 0u);
    EXPECT_EQ(layout.m_Sequences["Player1Ball"], 7u);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(layout.m_Sequences["Player1Item" + std::to_string(k) + "Icon"], 0u);
        EXPECT_EQ(layout.m_Texts["%s[P1Item" + std::to_string(k) + "]"], "");
        EXPECT_EQ(layout.m_Texts["%s[P1X" + std::to_string(k) + "]"], "");
    }
    // The same layout is used again, so the zeros from style 0 have to be overwritten. The sheet
    // holds only ship sequence 3, yet the layout gets the pictures 1 and 2 that belong to it.
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(1, 7, &layout, 1, nullptr);
    EXPECT_EQ(layout.m_Sequences["Player1Ship"], big);
    EXPECT_EQ(layout.m_Sequences["HoverShip"], big + 1) << "the small picture";
    EXPECT_EQ(CPlayerShipStyleSheetArray::Instance()->GetShipSequenceIndexFromStyleSheet(1), big + 2);
    // There are only sheets 0 and 1, so index 2 is past the end and answers 0xFFFFFFFF, not 0,
    // which is a valid sequence index.
    EXPECT_EQ(CPlayerShipStyleSheetArray::Instance()->GetShipSequenceIndexFromStyleSheet(2), 0xFFFFFFFFu);
}

// The types get indexes 1 to 5 and pictures 11 to 15, so a type index written where a picture
// belongs would show up at once.
TEST_F(Rules, EqualSpecialtiesShowOnceWithTheirCountAndOnlyFourItemsShow)
{
    AddPowerUp("!None", 0);
    const unsigned int expand = AddPowerUp("Expand", 11);
    const unsigned int slow = AddPowerUp("Slow", 12);
    const unsigned int fast = AddPowerUp("Fast", 13);
    const unsigned int split = AddPowerUp("Split", 14);
    const unsigned int life = AddPowerUp("Life", 15);
    AddSheet("!None", 0, {});
    const unsigned int triple = AddSheet("Triple", AddShipSequence("Triple"), {expand, expand, expand});
    // Six entries make five different types, one more than the four item places. The two Slows
    // share a place, so Fast moves up to the third, Split takes the fourth and Life is left out.
    const unsigned int five = AddSheet("Five", AddShipSequence("Five"), {expand, slow, slow, fast, split, life});

    CRecordedLayout layout;
    // Player number 2 goes into every name and token. No game type is given here, and the second
    // player's items are shown.
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(triple, 1, &layout, 2, nullptr);
    EXPECT_EQ(layout.m_Texts["%s[P2Item1]"], "Expand");
    EXPECT_EQ(layout.m_Texts["%s[P2X1]"], "x3");
    EXPECT_EQ(layout.m_Sequences["Player2Item1Icon"], 11u);
    for (int k = 2; k <= 4; ++k) {
        EXPECT_EQ(layout.m_Texts["%s[P2Item" + std::to_string(k) + "]"], "");
        EXPECT_EQ(layout.m_Texts["%s[P2X" + std::to_string(k) + "]"], "");
        EXPECT_EQ(layout.m_Sequences["Player2Item" + std::to_string(k) + "Icon"], 0u);
    }

    CRecordedLayout four;
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(five, 1, &four, 1, nullptr);
    EXPECT_EQ(four.m_Texts["%s[P1Item1]"], "Expand");
    // A single specialty has an empty count text; "x" and a number appear only from two on.
    EXPECT_EQ(four.m_Texts["%s[P1X1]"], "");
    EXPECT_EQ(four.m_Texts["%s[P1Item2]"], "Slow");
    EXPECT_EQ(four.m_Texts["%s[P1X2]"], "x2");
    EXPECT_EQ(four.m_Texts["%s[P1Item3]"], "Fast");
    EXPECT_EQ(four.m_Texts["%s[P1Item4]"], "Split");
    EXPECT_EQ(four.m_Sequences["Player1Item4Icon"], 14u);
    // Looks through every recorded text, so Life would be found under whatever token it was
    // written.
    for (const auto& [token, text] : four.m_Texts)
        EXPECT_NE(text, "Life") << token;
}

// The game type is handed over directly and need not be in the list or active. Its default has no
// own balls, which blanks the items of player 2 but not the ship picture.
TEST_F(Rules, PlayerTwoWithoutOwnBallsGetsEmptyItems)
{
    AddPowerUp("!None", 0);
    const unsigned int expand = AddPowerUp("Expand", 11);
    AddSheet("!None", 0, {});
    unsigned int big = 0;
    const unsigned int sheet = AddSheet("Ship", AddShipSequence("Ship", &big), {expand});
    CGameType shared;
    shared.ResetToDefault();
    CRecordedLayout layout;
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(sheet, 3, &layout, 2, &shared);
    EXPECT_EQ(layout.m_Sequences["Player2Ship"], big);
    for (int k = 1; k <= 4; ++k) {
        // Reading a missing key with operator[] also gives an empty text, so count proves that the
        // token really was written. A menu needs that write to clear what an earlier choice left
        // there.
        EXPECT_EQ(layout.m_Texts.count("%s[P2Item" + std::to_string(k) + "]"), 1u);
        EXPECT_EQ(layout.m_Texts["%s[P2Item" + std::to_string(k) + "]"], "");
        EXPECT_EQ(layout.m_Texts["%s[P2x" + std::to_string(k) + "]"], "");
        EXPECT_EQ(layout.m_Sequences["Player2Item" + std::to_string(k) + "Icon"], 0u);
    }
    // Player 1 of the same game type still shows the items.
    CRecordedLayout first;
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(sheet, 3, &first, 1, &shared);
    EXPECT_EQ(first.m_Texts["%s[P1Item1]"], "Expand");
}

// Mice 5 and 7 fill the two records, and asking for 5 again finds its record without adding. From
// then on the replaced record goes 1, 0, 1 for mice 9, 11 and 13, leaving 11 in record 0 and 13 in
// record 1.
TEST_F(Rules, NewMiceTakeFreeRecordsThenReplaceInTurn)
{
    CActivePlayerList& players = CActivePlayerList::Instance();
    players.SetNumberOfActivePlayers(2);
    EXPECT_EQ(players.GetOrAddPlayerForMouseIndex(5), 0u);
    EXPECT_EQ(players.GetOrAddPlayerForMouseIndex(7), 1u);
    EXPECT_EQ(players.GetOrAddPlayerForMouseIndex(5), 0u);
    EXPECT_EQ(players.FindPlayerWithMouseIndex(7), 1u);
    EXPECT_EQ(players.GetOrAddPlayerForMouseIndex(9), 1u);  // replaces mouse 7
    EXPECT_EQ(players.GetPlayer(1)->m_MouseIndex, 9u);
    EXPECT_EQ(players.GetOrAddPlayerForMouseIndex(11), 0u);
    EXPECT_EQ(players.GetOrAddPlayerForMouseIndex(13), 1u);
    // Finding never adds a mouse; one that was replaced answers 0xFFFFFFFF.
    EXPECT_EQ(players.FindPlayerWithMouseIndex(7), 0xFFFFFFFFu);

    players.SwapPlayerPositions();
    EXPECT_EQ(players.GetPlayer(0)->m_MouseIndex, 13u);
    EXPECT_EQ(players.GetPlayer(1)->m_MouseIndex, 11u);
}

TEST_F(Rules, LoweringAndRaisingTheCountKeepsTheRecords)
{
    CActivePlayerList& players = CActivePlayerList::Instance();
    players.SetNumberOfActivePlayers(3);
    // Style 4 and mouse 8 differ from a new record's values, so a record made afresh could not
    // pass for the kept one.
    players.GetPlayer(2)->m_ShipStyleSheetIndex = 4;
    players.GetPlayer(2)->m_MouseIndex = 8;
    players.SetNumberOfActivePlayers(2);
    EXPECT_EQ(players.GetNumberOfActivePlayers(), 2u);
    EXPECT_EQ(players.FindPlayerWithMouseIndex(8), 0xFFFFFFFFu);  // only active records count
    players.SetNumberOfActivePlayers(3);
    // Still three records: raising the count took the hidden one back into use instead of adding a
    // fourth.
    EXPECT_EQ(players.GetNumberOfRecords(), 3u);
    EXPECT_EQ(players.GetPlayer(2)->m_ShipStyleSheetIndex, 4u);
    EXPECT_EQ(players.FindPlayerWithMouseIndex(8), 2u);
    // A new record holds no mouse, style 0, ball 0.
    players.SetNumberOfActivePlayers(4);
    EXPECT_EQ(players.GetPlayer(3)->m_MouseIndex, 0xFFFFFFFFu);
    EXPECT_EQ(players.GetPlayer(3)->m_ShipStyleSheetIndex, 0u);
    EXPECT_EQ(players.GetPlayer(3)->m_BallSequenceIndex, 0u);
}

// The three sources hold different numbers, 20 and 21 in the records and 30 in the current player,
// so each result tells where it came from.
TEST_F(Rules, BallArtComesFromTheRecordsOnlyInGameTypesForSeveralPlayers)
{
    AddGameType("Quest", 1, false);
    AddGameType("Tail", 2, false);
    AddGameType("Party", 2, true);
    CActivePlayerList& players = CActivePlayerList::Instance();
    players.SetNumberOfActivePlayers(2);
    players.GetPlayer(0)->m_BallSequenceIndex = 20;
    players.GetPlayer(1)->m_BallSequenceIndex = 21;
    CStats::Instance()->GetCurrentPlayer()->m_BallArt = 30;

    Stats()->m_GameType = 0;
    // With a maximum of one player the records are ignored and the current player's own ball art
    // is used.
    EXPECT_EQ(players.GetBallSequenceIndexForPlayer(0), 30u);
    Stats()->m_GameType = 1;  // no own balls: everybody plays the second record's ball
    EXPECT_EQ(players.GetBallSequenceIndexForPlayer(0), 21u);
    EXPECT_EQ(players.GetBallSequenceIndexForPlayer(1), 21u);
    Stats()->m_GameType = 2;
    // With own balls each player gets the ball of the record with the same index.
    EXPECT_EQ(players.GetBallSequenceIndexForPlayer(0), 20u);
    EXPECT_EQ(players.GetBallSequenceIndexForPlayer(1), 21u);
}

// Uses the overload for a real screen layout: pictures go straight into the overlays with a
// matching ID, and texts are collected in a substitution list that is applied to strings later.
TEST_F(Rules, AScreenLayoutGetsTheShipInItsSequenceOverlaysAndTheItemsAsSubstitutions)
{
    AddPowerUp("!None", 0);
    const unsigned int slow = AddPowerUp("Slow", 12);
    AddSheet("!None", 0, {});
    unsigned int big = 0;
    const unsigned int sheet = AddSheet("Ship", AddShipSequence("Ship", &big), {slow, slow});
    CFrameOverlayOptions layout;
    // The pointers are kept after the overlays are appended, so the test can read the sequences
    // written into them.
    auto* ship = new CFrameOverlaySequenceOverlay;
    ship->m_ID = CJString("Player1Ship");
    auto* icon = new CFrameOverlaySequenceOverlay;
    icon->m_ID = CJString("player1item1icon");  // names are matched without regard to case
    AppendToItemArray(&layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays, ship);
    AppendToItemArray(&layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays, icon);
    CTextSubstitutionList substitutions;
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(sheet, 3, &layout, &substitutions, 1, nullptr);
    EXPECT_EQ(ship->m_Sequence, big);
    // 12 is the picture of Slow, not its type index, which is 1.
    EXPECT_EQ(icon->m_Sequence, 12u);
    // Missing overlays ("HoverShip", "Player1Ball", the other icons) are skipped.
    EXPECT_STREQ(substitutions.ApplyToString(CJString("%s[P1Item1] %s[p1x1]")).GetCharPtr(), "Slow x2");
}
