// The level: power-up weights and the draw over them, brick names, the repairs made on reading
// (canvas colour, bricks without or with an unfit style sheet), spawning for play and for
// editing, the background colour, and every shipped level loading, spawning and writing back
// the text it was read from.
#include <gtest/gtest.h>

#include <filesystem>

#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/Decorations.h"
#include "game/core/Expressions.h"
#include "game/core/PowerUps.h"
#include "game/script/BrickPlugInKinds.h"
#include "image/Frame.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/LevelEditorState.h"

// A power-up type that records its activations.
class CAutomaticPowerUpProbe : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CAutomaticPowerUpProbe, CPowerUpBase)
    CAutomaticPowerUpProbe() { InitProperties(); }
    ~CAutomaticPowerUpProbe() override { FreeProperties(); }
    void ActivatePowerup(CActivateParams* params) override
    {
        s_Activations.push_back({this, params->m_ApplyToAllShips, params->m_Silent, params->m_Ships.GetCount()});
    }
    struct CActivation {
        CAutomaticPowerUpProbe* m_pType;
        bool m_AllShips;
        bool m_Silent;
        unsigned int m_Ships;
    };
    static std::vector<CActivation> s_Activations;
};

IMPLEMENT_PERSISTENT_CLASS(CAutomaticPowerUpProbe, 1.0f)
std::vector<CAutomaticPowerUpProbe::CActivation> CAutomaticPowerUpProbe::s_Activations;
void CAutomaticPowerUpProbe::AddProperties() {}

namespace {

class Level : public CBrickWorldTest {
protected:
    // Power-up types of known weights in place of the shipped ones, sorted as listed here.
    void WriteTestPowerUpTypes()
    {
        std::filesystem::remove_all(Data("Resources/Power Ups"));
        WritePowerUp("!None", 0, "Neutral Effect", false);
        WritePowerUp("Alpha", 10, "Neutral Effect", false);
        WritePowerUp("Bravo", 30, "Neutral Effect", false);
        WritePowerUp("Charlie", 20, "Good Effect", false);
        WritePowerUp("Delta", 40, "Good Effect", true);
        WritePowerUp("Echo", 5, "Bad Effect", false);
        WritePowerUp("Extra Ball", 15, "Good Effect", false);
        RebuildLists();
    }
    void WritePowerUp(const char* name, unsigned int weight, const char* karma, bool levelBreaker)
    {
        WriteResource(std::string("Power Ups/") + name + ".PowerUp",
                      "CPowerUpBase\n{\n\tOccurrence Frequency Weighting=" + std::to_string(weight) +
                          "\n\tKarma Type=" + karma + "\n\tIs A Level Breaker=" + (levelBreaker ? "1" : "0") + "\n}\n");
    }
    static unsigned int Type(const char* name) { return CPowerUpTypeArray::Instance()->Find(name); }
    static std::vector<unsigned int> Weights(const CBrickLayout& level)
    {
        return std::vector<unsigned int>(level.m_PowerUpWeights.begin(), level.m_PowerUpWeights.end());
    }
    // Appends the type to the level's list of types (disallowed or automatic).
    static void AddToArray(CBrickLayout& level, unsigned int CBrickLayout::*count, unsigned int type)
    {
        auto* property =
            static_cast<CPropertyArrayProperty*>(CBrickLayout::SGetClassInfo()->FindPropertyByMember(count));
        *reinterpret_cast<unsigned int*>(property->AddItem(AsInstanceData(&level))) = type;
    }

    // A level read from its text (a whole object file body).
    static std::unique_ptr<CBrickLayout> ReadLevel(const std::string& text)
    {
        CObjectStream stream;
        OpenMemoryReader(stream, text);
        return std::unique_ptr<CBrickLayout>(static_cast<CBrickLayout*>(CObject::NewFromAsciiFile(&stream)));
    }
    CBrickBase* NewBrick(const char* style)
    {
        return CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex(style), CBrickStyleSheetArray::eCopy, nullptr);
    }
    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
};

TEST_F(Level, WeightsShareEachKarmasWholeShareAmongItsAllowedTypes)
{
    WriteTestPowerUpTypes();
    struct CCase {
        const char* m_What;
        std::vector<const char*> m_Disallowed;
        std::vector<const char*> m_Automatic;
        bool m_NoLevelBreakers;
        unsigned int m_ExtraLifeChance;
        std::vector<unsigned int> m_Expected;  // !None, Alpha, Bravo, Charlie, Delta, Echo, Extra Ball
    };
    const CCase cases[] = {
        {"nothing disallowed: the types' own weightings", {}, {}, false, 0, {0, 10, 30, 20, 40, 5, 15}},
        {"one neutral type left takes the neutral share", {"Alpha"}, {}, false, 0, {0, 0, 40, 20, 40, 5, 15}},
        // Good share 75 over Charlie 20 and Extra Ball 15: 0.625 x 68.57 = 42.86, 0.625 x 51.43 = 32.14.
        {"no level breakers", {}, {}, true, 0, {0, 10, 30, 43, 0, 5, 32}},
        {"an automatic type never drops", {}, {"Echo"}, false, 0, {0, 10, 30, 20, 40, 0, 15}},
        {"the extra-life chance is added to Extra Ball", {}, {}, false, 7, {0, 10, 30, 20, 40, 5, 22}},
        {"even when Extra Ball is disallowed", {"Extra Ball"}, {}, false, 7, {0, 10, 30, 25, 50, 5, 7}},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_What);
        CBrickLayout level;
        level.ResetToDefault();
        for (const char* name : test.m_Disallowed)
            AddToArray(level, &CBrickLayout::m_NumDisallowedPowerUps, Type(name));
        for (const char* name : test.m_Automatic)
            AddToArray(level, &CBrickLayout::m_NumAutomaticPowerUps, Type(name));
        level.m_DisallowAllLevelBreakers = test.m_NoLevelBreakers;
        level.m_AdditionalChanceOfGettingConditionalExtraLife = test.m_ExtraLifeChance;
        level.ResetPowerUpWeightsToDefault();
        EXPECT_EQ(Weights(level), test.m_Expected);
    }
}

TEST_F(Level, TheDrawWalksTheRunningSumAndGivesNoneAtOrPastTheTotal)
{
    WriteTestPowerUpTypes();
    CBrickLayout level;
    level.ResetToDefault();
    EXPECT_EQ(level.GetPowerUpWeightTotal(), 120u);
    EXPECT_EQ(level.GetPowerUp(0), Type("Alpha"));
    EXPECT_EQ(level.GetPowerUp(9), Type("Alpha"));
    EXPECT_EQ(level.GetPowerUp(10), Type("Bravo"));
    EXPECT_EQ(level.GetPowerUp(119), Type("Extra Ball"));
    EXPECT_EQ(level.GetPowerUp(120), 0u);
    EXPECT_EQ(level.GetPowerUp(500), 0u);
    // The first type with a weight, whatever comes before it.
    AddToArray(level, &CBrickLayout::m_NumDisallowedPowerUps, Type("Alpha"));
    level.ResetPowerUpWeightsToDefault();
    EXPECT_EQ(level.GetPowerUp(0), Type("Bravo"));
    EXPECT_TRUE(level.GetPowerUpCanBeSpawnedOnThisLevel(Type("Bravo")));
    EXPECT_FALSE(level.GetPowerUpCanBeSpawnedOnThisLevel(Type("Alpha")));
}

TEST_F(Level, AutomaticPowerUpsAreGivenSilentlyToEveryShipExceptTheBombs)
{
    std::filesystem::remove_all(Data("Resources/Power Ups"));
    for (const char* name : {"!None", "Magnet", "The Bomb", "The Bomb Placed LOW POINTS"})
        WriteResource(std::string("Power Ups/") + name + ".PowerUp", "CAutomaticPowerUpProbe\n{\n}\n");
    RebuildLists();
    CBrickLayout level;
    level.ResetToDefault();
    for (const char* name : {"The Bomb", "Magnet", "!None", "The Bomb Placed LOW POINTS", "Magnet"})
        AddToArray(level, &CBrickLayout::m_NumAutomaticPowerUps, Type(name));
    CAutomaticPowerUpProbe::s_Activations.clear();
    level.GivePlayerAutomaticPowerUps();
    auto* magnet = static_cast<CAutomaticPowerUpProbe*>(CPowerUpTypeArray::Instance()->GetObject(Type("Magnet")));
    ASSERT_EQ(CAutomaticPowerUpProbe::s_Activations.size(), 2u);
    for (const auto& activation : CAutomaticPowerUpProbe::s_Activations) {
        EXPECT_EQ(activation.m_pType, magnet);
        EXPECT_TRUE(activation.m_AllShips);
        EXPECT_TRUE(activation.m_Silent);
        EXPECT_EQ(activation.m_Ships, 0u);
    }
    // An automatic type never drops from a brick while the level disallows automatic ones.
    EXPECT_FALSE(level.GetPowerUpCanBeSpawnedOnThisLevel(Type("Magnet")));
    level.m_DisallowAutomaticPowerUps = false;
    EXPECT_TRUE(level.GetPowerUpCanBeSpawnedOnThisLevel(Type("Magnet")));
}

TEST_F(Level, GeneratedNamesSkipNamesTakenWithoutRegardToSpacesOrCase)
{
    CBrickLayout level;
    level.ResetToDefault();
    EXPECT_EQ(std::string(level.GenerateUniqueBrickName(CJString()).GetCharPtr()), "Brick#101");
    EXPECT_EQ(level.m_LastBrickIDAssigned, 101u);

    CBrickLayout other;
    other.ResetToDefault();
    CBrickBase* brick = NewBrick("Normal/Red");
    brick->SetScriptingName(CJString("brick # 101"));
    other.AddBrick(brick);
    EXPECT_EQ(std::string(other.GenerateUniqueBrickName(CJString()).GetCharPtr()), "Brick#102");
    EXPECT_EQ(other.m_LastBrickIDAssigned, 102u);
    EXPECT_EQ(std::string(other.GenerateUniqueBrickName(CJString("Door")).GetCharPtr()), "Door#103");

    EXPECT_EQ(other.FindBrickWithScriptingName(CJString("BRICK # 101"), false), brick);
    EXPECT_EQ(other.FindBrickWithScriptingName(CJString("Brick#101"), true), brick);
    EXPECT_EQ(other.FindBrickWithScriptingName(CJString("Brick#101"), false), nullptr);
}

TEST_F(Level, ReadingRepairsANearBlackCanvasAndBricksWithoutAFittingStyleSheet)
{
    const auto canvas = [](const char* colour) {
        auto level =
            ReadLevel(std::string("CBrickLayout\n{\n\tCanvas Color=") + colour + "\n\tShow Capture Rect=1\n}\n");
        EXPECT_FALSE(level->m_ShowCaptureRect);
        return std::vector<unsigned int>{level->m_CanvasColor.GetRed(), level->m_CanvasColor.GetGreen(),
                                         level->m_CanvasColor.GetBlue()};
    };
    EXPECT_EQ(canvas("3,3,3"), (std::vector<unsigned int>{3, 106, 251}));
    EXPECT_EQ(canvas("0,0,0"), (std::vector<unsigned int>{3, 106, 251}));
    EXPECT_EQ(canvas("4,0,0"), (std::vector<unsigned int>{4, 0, 0}));

    auto level = ReadLevel(
        "CBrickLayout\n{\n\tBricks=Array\n\t{\n"
        "\t\tBrick=CBrickNormal\n\t\t{\n\t\t\tStyle Sheet=!None\n\t\t}\n"
        "\t\tBrick=CBrickNormal\n\t\t{\n\t\t\tStyle Sheet=Three Hit\n\t\t\tName=Crown\n\t\t}\n"
        "\t\tBrick=CBrickNormal\n\t\t{\n\t\t\tStyle Sheet=Normal/Green\n\t\t}\n\t}\n}\n");
    ASSERT_EQ(level->GetNumBricks(), 2u);  // the brick without a style sheet is gone
    EXPECT_TRUE(level->GetBrick(0)->IsA(CBrickNHitSide::SGetClassInfo()));
    EXPECT_EQ(std::string(level->GetBrick(0)->GetScriptingName().GetCharPtr()), "Crown");
    EXPECT_EQ(level->GetBrick(0)->GetStyleSheetIndex(), StyleIndex("Three Hit"));
    EXPECT_TRUE(level->GetBrick(1)->IsA(CBrickNormal::SGetClassInfo()));
}

TEST_F(Level, SpawningForPlayUsesCopiesAndForEditingTheLevelsOwnBricks)
{
    CRoundList* rounds = CRoundList::Instance();
    CBrickLayout* level = rounds->GetObject("Rounds/Vessa Shallows/Level 1");
    ASSERT_NE(level, nullptr);
    const std::string before = WriteTextToMemory(*level);
    for (int play = 0; play < 2; ++play) {
        level->SpawnAllBricks(false);
        ASSERT_EQ(Bricks().GetCount(), level->GetNumBricks());
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i) {
            EXPECT_NE(BrickOf(Bricks().GetSprite(i)), level->GetBrick(i));
            EXPECT_TRUE(Bricks().GetSprite(i)->IsVisible());
        }
        // Play changes the copies only.
        BrickOf(Bricks().GetSprite(0))->m_StartPosition.x += 100.0f;
    }
    EXPECT_EQ(WriteTextToMemory(*level), before);
    // The level lies over its own decorations on the plain canvas background.
    EXPECT_EQ(m_pPlayfield->m_pBackgroundDefinition, CBackgroundDefinitionList::Instance()->GetObject("Canvas"));

    // The editor spawns the level while it is open (its rings stay gold rings of the level).
    const CLevelEditorActiveHook previous = SetLevelEditorActiveHook([] { return true; });
    level->SpawnAllBricksForEditing();
    ASSERT_EQ(Bricks().GetCount(), level->GetNumBricks());
    for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
        EXPECT_EQ(BrickOf(Bricks().GetSprite(i)), level->GetBrick(i));
    // Leaving the editor: the level keeps its bricks.
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
    SetLevelEditorActiveHook(previous);
    EXPECT_EQ(Bricks().GetCount(), 0u);
    EXPECT_EQ(WriteTextToMemory(*level), before);
}

TEST_F(Level, TheCanvasBackgroundShowsTheCanvasColour)
{
    CBrickLayout level;
    level.ResetToDefault();
    level.m_BlankBackgroundColor = CColor(1, 2, 3, 255);
    level.m_CanvasColor = CColor(9, 8, 7, 255);
    level.m_BackgroundType = CBackgroundDefinitionList::Instance()->Find("Common");
    EXPECT_EQ(level.GetBackgroundColor().GetRed(), 1u);
    level.m_BackgroundType = CBackgroundDefinitionList::Instance()->Find("Canvas");
    EXPECT_EQ(level.GetBackgroundColor().GetRed(), 9u);
}

TEST_F(Level, BothDecorationSetsReadUnderTheirKeysAndTheOldSpelling)
{
    auto level = ReadLevel(
        "CBrickLayout\n{\n\tDecorationSet=CDecorationSet\n\t{\n\t\tSize=640,480\n\t}\n"
        "\tProjectedToCanvesDecorationSet=CDecorationSet\n\t{\n\t\tSize=10,20\n\t}\n}\n");
    ASSERT_NE(level->GetDecorationSet(0), nullptr);
    ASSERT_NE(level->GetDecorationSet(2), nullptr);
    EXPECT_EQ(level->GetDecorationSet(1), nullptr);
    EXPECT_EQ(level->GetDecorationSet(0)->m_Size.x, 640);
    EXPECT_EQ(level->GetDecorationSet(2)->m_Size.y, 20);
    const std::string text = WriteTextToMemory(*level);
    EXPECT_NE(text.find("\tProjectedToCanvasDecorationSet=CDecorationSet"), std::string::npos);
    EXPECT_EQ(WriteTextToMemory(*ReadLevel(text)), text);
}

TEST_F(Level, TheCaptureAreaIsOutlinedOnlyWhenAsked)
{
    CFrame target;
    target.Initialize(800, 600, 32);
    target.Fill(CColor(0, 0, 0, 255));
    CBrickLayout level;
    level.ResetToDefault();
    level.ShowThumbnailCaptureArea(&target);
    CColor corner;
    ASSERT_TRUE(target.PPoint(10, 10, &corner));
    EXPECT_EQ(corner.GetGreen(), 0u);
    level.m_ShowCaptureRect = true;
    level.ShowThumbnailCaptureArea(&target);
    ASSERT_TRUE(target.PPoint(10, 10, &corner));
    EXPECT_EQ(corner.GetGreen(), 255u);
    EXPECT_EQ(corner.GetRed(), 100u);
    ASSERT_TRUE(target.PPoint(300, 200, &corner));
    EXPECT_EQ(corner.GetGreen(), 0u);  // an outline only
}

TEST_F(Level, ThePlayLogIsMadeOnFirstUseAndGoldCoinIdsCount)
{
    CBrickLayout level;
    level.ResetToDefault();
    EXPECT_EQ(level.m_pPlayLogStats, nullptr);
    level.GetPlayLogStats()->m_LivesLost = 3;
    level.ResetPlayLogStats();
    EXPECT_EQ(level.GetPlayLogStats()->m_LivesLost, 0u);
    EXPECT_EQ(level.GetNextGoldCoinIDAndIncrement(), 1u);
    EXPECT_EQ(level.GetNextGoldCoinIDAndIncrement(), 2u);
}

TEST_F(Level, EveryShippedLevelLoadsSpawnsAndWritesTheTextItWasReadFrom)
{
    CRoundList* rounds = CRoundList::Instance();
    ASSERT_GE(rounds->GetNumItems(), 9u);
    // Every level is written before any is spawned: a spawned slot machine keeps its group's list
    // on the playfield's current level (the default set's first), which is not the level spawned
    // here, and that level would then write the list too.
    for (unsigned int i = 0; i < rounds->GetNumItems(); ++i) {
        const std::string name = rounds->GetJString(i).GetCharPtr();
        SCOPED_TRACE(name);
        CBrickLayout* level = rounds->GetObject(i);
        ASSERT_NE(level, nullptr);
        EXPECT_GT(level->GetNumBricks(), 0u);
        EXPECT_EQ(WriteTextToMemory(*level), ReadWholeFile(Data("Resources/" + name + ".Orbalith")));
    }
    for (unsigned int i = 0; i < rounds->GetNumItems(); ++i) {
        SCOPED_TRACE(rounds->GetJString(i).GetCharPtr());
        CBrickLayout* level = rounds->GetObject(i);
        level->SpawnAllBricks(false);
        EXPECT_EQ(Bricks().GetCount(), level->GetNumBricks());
        for (unsigned int b = 0; b < Bricks().GetCount(); ++b) {
            const CSprite* sprite = Bricks().GetSprite(b);
            EXPECT_GE(sprite->m_Position.x - 20.0f, 11.0f);
            EXPECT_LE(sprite->m_Position.x + 20.0f, 626.0f);
            EXPECT_LT(sprite->m_Position.y, 500.0f);
        }
    }
}

// The scripted starter levels: Vessa Shallows 2's gates break with its keystone and its three-hit
// tops count their hits left in dots without shielding them; Korrin Deep 2's post wakes at its
// first hit and from then on every 2 s breaks the next brick of the bottom row from the left.
// Bricks are told apart by their map cells (level coordinates of column c, row r: 4.5 + 40 c,
// 47 + 24 r) and their scripts by their written text.
TEST_F(Level, TheScriptedStarterLevelsRunTheirScripts)
{
    CRoundList* rounds = CRoundList::Instance();
    const auto steps = [&](int count) {
        for (int i = 0; i < count; ++i)
            Bricks().Update();
    };
    const auto alive = [&](CBrickBase* brick) {
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
            if (BrickOf(Bricks().GetSprite(i)) == brick)
                return !Bricks().GetSprite(i)->IsMarkedForDeletion();
        return false;
    };
    const auto at = [&](int column, int row) -> CBrickBase* {
        const CFPoint cell(4.5f + 40.0f * float(column), 47.0f + 24.0f * float(row));
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
            if (CBrickBase* brick = BrickOf(Bricks().GetSprite(i)); brick->m_StartPosition == cell)
                return brick;
        return nullptr;
    };
    const auto script = [](CBrickBase* brick, unsigned int i) {
        CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
        return i < root->GetTotalNumberOfTargets() && root->GetTarget(i) ? WriteTextToMemory(*root->GetTarget(i))
                                                                         : std::string();
    };

    CBrickLayout* vessa = rounds->GetObject("Rounds/Vessa Shallows/Level 2");
    ASSERT_NE(vessa, nullptr);
    vessa->SpawnAllBricks(false);
    CBrickBase* keystone = at(7, 3);
    ASSERT_NE(keystone, nullptr);
    EXPECT_STREQ(keystone->GetScriptingName().GetCharPtr(), "Keystone");
    CBrickBase* gates[] = {at(4, 6), at(10, 6)};
    ASSERT_TRUE(gates[0] && gates[1]);
    unsigned int tops = 0;
    for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
        if (auto* top = KindOf<CBrickNHitSide>(Bricks().GetSprite(i))) {
            ++tops;
            EXPECT_EQ(script(top, 0).rfind("CBrickPlugInWaitForMultipleHits", 0), 0u);
            EXPECT_NE(script(top, 0).find("Countdown Display=CPrintPlugInDrawDots"), std::string::npos);
        }
    EXPECT_EQ(tops, 10u);
    steps(60);
    EXPECT_TRUE(alive(gates[0]) && alive(gates[1]));
    CBrickBase::CDestroyParams destroy;
    keystone->Destroy(&destroy);
    steps(3);
    EXPECT_FALSE(alive(gates[0]));
    EXPECT_FALSE(alive(gates[1]));
    // A top's hit is counted by its wait and still damages it.
    auto* top = TemplateSafeCast<CBrickNHitSide>(at(0, 1));
    ASSERT_NE(top, nullptr);
    CTestHitter ball;
    top->WasHit(&ball, CFPoint());
    EXPECT_EQ(top->m_HitCount, 1u);
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();

    CBrickLayout* korrin = rounds->GetObject("Rounds/Korrin Deep/Level 2");
    ASSERT_NE(korrin, nullptr);
    korrin->SpawnAllBricks(false);
    CBrickBase* post = at(7, 1);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(script(post, 1).rfind("CBrickPlugInStateMachine", 0), 0u);
    std::vector<CBrickBase*> row;
    for (int column = 0; column < 15; ++column) {
        row.push_back(at(column, 7));
        ASSERT_NE(row.back(), nullptr) << column;
    }
    steps(300);  // asleep until hit
    for (CBrickBase* brick : row)
        EXPECT_TRUE(alive(brick));
    EXPECT_EQ(script(post, 0).find("Current Step Index"), std::string::npos);  // the tune's rest
    post->WasHit(&ball, CFPoint());
    for (unsigned int broken = 1; broken <= 3; ++broken) {
        SCOPED_TRACE(broken);
        steps(broken == 1 ? 121 : 120);  // the broadcasts come in updates 121, 242, 363
        for (unsigned int i = 0; i < row.size(); ++i)
            EXPECT_EQ(alive(row[i]), i >= broken) << i;
        steps(1);  // a note's step finishes in the update after the broadcast
        // One note further per broadcast.
        EXPECT_NE(script(post, 0).find("Current Step Index=" + std::to_string(broken) + "\r\n"), std::string::npos);
    }
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
}

// The moving starter levels: Korrin Deep 1's bottom row shuttles 36 pixels down and back in 2-s
// legs; in "Main Menu Start" the two bonus bricks drift 8 pixels up and down against each other
// and the green brick above them sways sideways with the tilt of their line.
TEST_F(Level, TheMovingStarterLevelsMoveTheirBricks)
{
    CRoundList* rounds = CRoundList::Instance();
    const auto steps = [&](int count) {
        for (int i = 0; i < count; ++i)
            Bricks().Update();
    };
    const auto at = [&](int column, int row) -> CBrickBase* {
        const CFPoint cell(4.5f + 40.0f * float(column), 47.0f + 24.0f * float(row));
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
            if (CBrickBase* brick = BrickOf(Bricks().GetSprite(i)); brick->m_StartPosition == cell)
                return brick;
        return nullptr;
    };
    const auto screen = [](int column, int row) {
        return CFPoint(38.5f + 40.0f * float(column), 70.0f + 24.0f * float(row));
    };

    CBrickLayout* korrin = rounds->GetObject("Rounds/Korrin Deep/Level 1");
    ASSERT_NE(korrin, nullptr);
    korrin->SpawnAllBricks(false);
    std::vector<CBrickBase*> row;
    for (int column = 0; column < 15; column += 2) {
        row.push_back(at(column, 8));
        ASSERT_NE(row.back(), nullptr) << column;
    }
    CBrickBase* ring = at(5, 1);
    ASSERT_NE(ring, nullptr);
    steps(61);
    for (unsigned int i = 0; i < row.size(); ++i) {
        const CFPoint start = screen(int(2 * i), 8);
        EXPECT_NEAR(row[i]->GetOwnerSprite()->m_Position.x, start.x, 0.001f);
        EXPECT_NEAR(row[i]->GetOwnerSprite()->m_Position.y, start.y + 18.0f, 0.5f);  // half-way down
    }
    steps(60);
    EXPECT_NEAR(row[0]->GetOwnerSprite()->m_Position.y, screen(0, 8).y + 36.0f, 0.1f);
    steps(120);
    EXPECT_NEAR(row[0]->GetOwnerSprite()->m_Position.y, screen(0, 8).y, 0.1f);
    EXPECT_EQ(ring->GetOwnerSprite()->m_Position, screen(5, 1));  // the ring stays
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();

    CBrickLayout* menu = rounds->GetObject("Main Menu Start");
    ASSERT_NE(menu, nullptr);
    menu->SpawnAllBricks(false);
    CBrickBase* left = at(6, 6);
    CBrickBase* right = at(8, 6);
    CBrickBase* sway = at(7, 4);
    ASSERT_TRUE(left && right && sway);
    EXPECT_STREQ(left->GetScriptingName().GetCharPtr(), "Drift Left");
    EXPECT_STREQ(right->GetScriptingName().GetCharPtr(), "Drift Right");
    steps(180);  // one 3-s leg: the left brick up 8, the right one down 8
    const CFPoint l = left->GetOwnerSprite()->m_Position, r = right->GetOwnerSprite()->m_Position;
    EXPECT_NEAR(l.y, screen(6, 6).y - 8.0f, 0.1f);
    EXPECT_NEAR(r.y, screen(8, 6).y + 8.0f, 0.1f);
    // Half-way along the tilted line, 48 pixels above it, turned with it.
    CFPoint offset(0.0f, -48.0f);
    offset.Rotate((r - l).GetAngle0To2PI());
    const CFPoint expected = CFPoint((l.x + r.x) / 2.0f, (l.y + r.y) / 2.0f) + offset;
    EXPECT_NEAR(sway->GetOwnerSprite()->m_Position.x, expected.x, 0.05f);
    EXPECT_NEAR(sway->GetOwnerSprite()->m_Position.y, expected.y, 0.05f);
    EXPECT_GT(sway->GetOwnerSprite()->m_Position.x, screen(7, 4).x + 8.0f);
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
}

TEST_F(Level, TheMovingStarterLevelCirclesFollowsAndMirrors)
{
    CBrickLayout* level = CRoundList::Instance()->GetObject("Rounds/Korrin Deep/Level 1");
    ASSERT_NE(level, nullptr);
    level->SpawnAllBricks(false);
    const auto cell = [](int column, int row) {
        return CFPoint(4.5f + 40.0f * float(column), 47.0f + 24.0f * float(row));
    };
    const auto sprite = [&](int column, int row) -> CLayeredSprite* {
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
            if (BrickOf(Bricks().GetSprite(i))->m_StartPosition == cell(column, row))
                return static_cast<CLayeredSprite*>(Bricks().GetSprite(i));
        return nullptr;
    };
    CLayeredSprite* keystone = sprite(7, 4);
    CLayeredSprite* orbiters[] = {sprite(6, 4), sprite(8, 4)};
    CLayeredSprite* path = sprite(0, 2);
    CLayeredSprite* walker = sprite(1, 2);
    CLayeredSprite* mimic = sprite(13, 2);
    ASSERT_TRUE(keystone && orbiters[0] && orbiters[1] && path && walker && mimic);
    // The path brick is not seen, hit or needed, and gets no art in play.
    EXPECT_NE(TemplateSafeCast<CBrickPathPolygon>(BrickOf(path)), nullptr);
    EXPECT_EQ(path->GetNumLayers(), 0u);
    EXPECT_FALSE(BrickOf(path)->NeedToDestroyToWin());

    const CFPoint orbiterStart = orbiters[0]->m_Position;
    const CFPoint walkerStart = walker->m_Position;
    const CFPoint mimicStart = mimic->m_Position;
    for (int i = 0; i < 3; ++i)
        Bricks().Update();
    // The mimic's reference is where the walker stood when the mimic restarted, in the first steps.
    const CFPoint walkerReference = walker->m_Position;
    for (int i = 0; i < 87; ++i)
        Bricks().Update();
    for (CLayeredSprite* orbiter : orbiters)
        EXPECT_NEAR((orbiter->m_Position - keystone->m_Position).GetLength(), 40.0f, 0.01f);
    EXPECT_GT((orbiters[0]->m_Position - orbiterStart).GetLength(), 20.0f);
    // A quarter of the 6-second loop: the walker has left its corner down the loop's right side.
    const CFPoint onPath = walker->m_Position - path->m_Position;
    EXPECT_NEAR(onPath.x, 40.0f, 0.01f);
    EXPECT_GT(onPath.y, 20.0f);
    EXPECT_NE(walker->m_Position, walkerStart);
    const CFPoint walked = walker->m_Position - walkerReference;
    const CFPoint mirrored = mimic->m_Position - mimicStart;
    EXPECT_NEAR(mirrored.x, -walked.x, 2.0f);
    EXPECT_NEAR(mirrored.y, walked.y, 2.0f);
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
}

}  // namespace

namespace {

// The starter levels of brick variables and game state: Vessa Shallows 1's lever reveals the
// hidden row above the bricks and counts its hits on its face, and the left bonus brick prints the
// planet's name; Vessa Shallows 2's two posts carry speed-ups; Korrin Deep 3's unseen drop point
// lets a capsule fall and says so once the round has run 20 seconds. Bricks are told apart by
// their map cells, as above.
TEST_F(Level, TheVariableAndStateStarterLevelsRunTheirScripts)
{
    CRoundList* rounds = CRoundList::Instance();
    const auto steps = [&](int count) {
        for (int i = 0; i < count; ++i)
            Bricks().Update();
    };
    const auto at = [&](int column, int row) -> CBrickBase* {
        const CFPoint cell(4.5f + 40.0f * float(column), 47.0f + 24.0f * float(row));
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i)
            if (CBrickBase* brick = BrickOf(Bricks().GetSprite(i)); brick->m_StartPosition == cell)
                return brick;
        return nullptr;
    };
    const auto visible = [](CBrickBase* brick) { return brick->GetOwnerSprite()->IsVisible(); };

    CBrickLayout* vessa = rounds->GetObject("Rounds/Vessa Shallows/Level 1");
    ASSERT_NE(vessa, nullptr);
    vessa->SpawnAllBricks(false);
    auto* lever = TemplateSafeCast<CBrickSwitch>(at(0, 7));
    ASSERT_NE(lever, nullptr);
    std::vector<CBrickBase*> hidden;
    for (int column = 3; column <= 11; ++column) {
        hidden.push_back(at(column, 1));
        ASSERT_NE(hidden.back(), nullptr) << column;
    }
    steps(2);
    for (CBrickBase* brick : hidden)
        EXPECT_FALSE(visible(brick));
    CVariant count;
    CLocalVariables::GetLocalVariable(lever, CJString("Switches"), &count);
    EXPECT_STREQ(count.GetString().GetCharPtr(), "");
    CTestHitter ball;
    EXPECT_FALSE(lever->WasHit(&ball, CFPoint()));
    EXPECT_TRUE(lever->m_Switching);
    CLocalVariables::GetLocalVariable(lever, CJString("Switches"), &count);
    EXPECT_EQ(count.GetInteger(), 1);
    steps(31);
    for (CBrickBase* brick : hidden)
        EXPECT_TRUE(visible(brick));
    const auto script = [](CBrickBase* brick, unsigned int i) {
        CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
        return i < root->GetTotalNumberOfTargets() && root->GetTarget(i) ? WriteTextToMemory(*root->GetTarget(i))
                                                                         : std::string();
    };
    EXPECT_EQ(script(lever, 1).rfind("CBrickPlugInDisplayValue", 0), 0u);
    EXPECT_NE(script(lever, 1).find("Variable Name=Switches"), std::string::npos);
    CBrickBase* title = at(1, 2);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(script(title, 0).rfind("CBrickPlugInDisplayValue", 0), 0u);
    EXPECT_NE(script(title, 0).find("Text=Vessa"), std::string::npos);
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();

    CBrickLayout* steps2 = rounds->GetObject("Rounds/Vessa Shallows/Level 2");
    ASSERT_NE(steps2, nullptr);
    steps2->SpawnAllBricks(false);
    for (int column : {5, 9}) {
        CBrickBase* post = at(column, 2);
        ASSERT_NE(post, nullptr) << column;
        EXPECT_NE(post->HasPlugIn(CBrickPlugInSpeedUp::SGetClassInfo()), nullptr) << column;
    }
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();

    CBrickLayout* crown = rounds->GetObject("Rounds/Korrin Deep/Level 3");
    ASSERT_NE(crown, nullptr);
    crown->SpawnAllBricks(false);
    auto* marker = TemplateSafeCast<CBrickPositionMarker>(at(7, 0));
    ASSERT_NE(marker, nullptr);
    EXPECT_STREQ(marker->GetScriptingName().GetCharPtr(), "Drop Point");
    EXPECT_EQ(marker->GetOwnerSprite()->GetNumLayers(), 0u);
    CSpriteList& capsules = m_pPlayfield->GetSimulationData()->m_PowerUps;
    CSpriteList& texts = m_pPlayfield->m_EffectSpriteLists[CPlayfield::kEffectList3];
    const unsigned int textsBefore = texts.GetCount();
    m_pPlayfield->m_RoundTime = 19.9f;
    steps(5);
    EXPECT_EQ(capsules.GetCount(), 0u);
    m_pPlayfield->m_RoundTime = 20.0f;
    steps(5);
    EXPECT_EQ(capsules.GetCount(), 1u);
    EXPECT_EQ(texts.GetCount(), textsBefore + 1);
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
}

}  // namespace
