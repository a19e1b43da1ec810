// Rings: gold coins numbered 1 to 5 in the order they start, silver past the fifth and for rings
// already found; the bookkeeping of a collected ring, the all-rings bonus with its message, the
// ring-master screen once a whole level set is found; what a silver ring, a menu level, a game
// type without gold rings and a coin with a change script give; and that only a hit collects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "FakePlayfield.h"
#include "game/bricks/BrickCoin.h"
#include "game/core/BrickLayout.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/GameType.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/script/BrickPlugInKinds.h"
#include "runtime/MemFile.h"

namespace {

// The level's m_CRCWhenSaved and the found-ring calls for round 0 share this value, so a record
// set by a test and the one the coin looks up meet under the same checksum.
constexpr unsigned int kLevelCrc = 0x5EEDu;

// The tests place coins through Coin or Coins, collect them through Collect, and then compare
// score, statistics, sounds, board text and the fake services' call log. SetUp gives each test one
// level with its numbering at 1, four coin styles and a newly begun game, so counts can be checked
// as absolute numbers, while score and experience are compared with a value read beforehand.
class BrickCoinTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Services = std::make_unique<CFakePlayfieldServices>();
        m_pLevel = m_Services->AddRound("Ring Reef");
        m_pLevel->m_CRCWhenSaved = kLevelCrc;
        // A coin takes its ring number from this counter when it starts, and the count begins at
        // 1. Tests that want a coin numbered afresh set it back to 1.
        m_pLevel->m_NextGoldCoinID = 1;
        for (const char* sound : {"Pickup", "AllRings"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        // The part all four styles share: 10 points per ring and a bonus of 5000, the figures the
        // score checks add up. Each style below appends only the line or two in which it differs.
        const std::string sheet =
            "\tScore=10\n\tPrimary Sequence=Bricks/Normal/Yellow\n\tPickup Sound=Test/Pickup\n"
            "\tGot All Coins On Level Sound=Test/AllRings\n"
            "\tGot All Coins Bonus Points=5000\n";
        WriteStyleSheet("Coin", "CBrickStyleSheetCoin\n{\n" + sheet + "}\n");
        WriteStyleSheet("CoinSilver", "CBrickStyleSheetCoin\n{\n" + sheet + "\tIs Gold=0\n}\n");
        WriteStyleSheet("Test/Coin Three", "CBrickStyleSheetCoin\n{\n" + sheet + "\tCoins Per Level=3\n}\n");
        WriteStyleSheet("Test/Coin Token", "CBrickStyleSheetCoin\n{\n" + sheet +
                                               "\tGot All Coins Bonus Coins=7\n"
                                               "\tGot All Coins On Level Message 1=All %d[BonusAmount] rings\n}\n");
        // This has to follow the last WriteStyleSheet, and come before any style, sound or index
        // is looked up by name, as the line for m_SilverStyle does below.
        RebuildLists();
        // A fresh store in the test's folder: no rings found yet, and the saves land there.
        CStats::Instance()->Load();
        CStats::Instance()->BeginNewGame();
        // The game type belongs to the statistics of the current game, so it is set only after
        // BeginNewGame has started that game.
        CStats::Instance()->GetCurrentGameStats()->m_GameType = CGameTypeArray::Instance()->Find("Quest");
        CRecordingAudio::s_Played.clear();
        m_pPlayfield->m_RoundIndex = 0;
        m_SilverStyle = StyleIndex("CoinSilver");
    }
    void TearDown() override
    {
        // The services go before the base fixture, the reverse of the order in which SetUp made
        // them. If SetUp stopped early the pointer is still null and reset does nothing.
        m_Services.reset();
        CBrickWorldTest::TearDown();
    }

    CBrickCoin* Coin(float x, const char* style = "Coin")
    {
        // ASSERT_NE cannot stand in a function that returns a value, so a brick of another kind is
        // reported here and the null pointer still goes back to the caller.
        auto* coin = KindOf<CBrickCoin>(Place(style, x, 200.0f));
        EXPECT_NE(coin, nullptr);
        return coin;
    }
    // Places the coins from left to right, 50 pixels apart: five of them stand at x 40, 90, 140,
    // 190 and 240. They start in this order, so with the counter at 1 coins[i] is ring i + 1.
    std::vector<CBrickCoin*> Coins(unsigned int count, const char* style = "Coin")
    {
        std::vector<CBrickCoin*> coins;
        for (unsigned int i = 0; i < count; ++i)
            coins.push_back(Coin(40.0f + 50.0f * float(i), style));
        return coins;
    }
    // Silver is not a flag on the coin but a change of style sheet: a coin that may not be gold
    // ends up with the "CoinSilver" sheet, whichever coin style it was placed with.
    bool IsSilver(const CBrickCoin* coin) const { return coin->GetStyleSheetIndex() == m_SilverStyle; }
    void Collect(CBrickCoin* coin) { EXPECT_TRUE(coin->WasHit(&m_Ball, CFPoint(0.0f, 1.0f))); }
    // Ring numbers count from 1 here, while the coin vectors count from 0.
    static bool Found(unsigned int ring) { return CInfo::GetWasCoinFound(0, ring, kLevelCrc); }
    static unsigned int RingsCollected() { return CStats::Instance()->GetCurrentGameStats()->m_CoinsCollected; }
    // Counts the rings found on the level, those of earlier plays included, whereas RingsCollected
    // counts just the current game. With two rings on record and three collected now, this gives 5
    // and the other 3.
    unsigned int RingsOnRound() { return m_pPlayfield->GetCoinsCollectedOnThisRound(); }
    // The board's first line (the points scored follow it).
    static std::string Board()
    {
        const std::vector<CRivOZodeze::CLine> lines = CRivOZodeze::Instance()->GetLines();
        return lines.empty() ? std::string() : lines[0].m_Text;
    }
    static int AllRingsSounds() { return Plays("Test/AllRings"); }

    std::unique_ptr<CFakePlayfieldServices> m_Services;
    CBrickLayout* m_pLevel = nullptr;
    CTestHitter m_Ball;
    unsigned int m_SilverStyle = 0;
};

}  // namespace

TEST_F(BrickCoinTest, SevenGoldCoinsMakeRingsOneToFiveAndTwoSilver)
{
    const std::vector<CBrickCoin*> coins = Coins(7);
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(coins[i]->m_GoldRingNumber, i + 1);
        EXPECT_FALSE(IsSilver(coins[i])) << i;
    }
    EXPECT_TRUE(IsSilver(coins[5]));
    EXPECT_TRUE(IsSilver(coins[6]));
    // Rings never have to be destroyed, and balls fly through them.
    EXPECT_FALSE(coins[0]->NeedToDestroyToWin());
    EXPECT_TRUE(coins[0]->HitterShouldPass(&m_Ball));
}

TEST_F(BrickCoinTest, AReplayShowsFoundRingsSilverAndTheRestBringTheBonusOnce)
{
    // The records must be there before the coins are placed, because a coin settles on gold or
    // silver when it starts.
    CInfo::SetWasCoinFound(0, 2, true, kLevelCrc);
    CInfo::SetWasCoinFound(0, 4, true, kLevelCrc);
    const std::vector<CBrickCoin*> coins = Coins(5);
    const std::vector<bool> silver = {false, true, false, true, false};
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(IsSilver(coins[i]), silver[i]) << "ring " << i + 1;

    const int scoreBefore = m_pPlayfield->GetScore();
    // Indices 0, 2 and 4 are rings 1, 3 and 5, the ones still gold. The last of them completes the
    // five together with the two on record, so the bonus comes here: 30 + 5000 = 5030.
    for (unsigned int i : {0u, 2u, 4u})
        Collect(coins[i]);
    EXPECT_EQ(RingsOnRound(), 5u);
    EXPECT_EQ(RingsCollected(), 3u);
    EXPECT_EQ(m_pPlayfield->GetScore() - scoreBefore, 3 * 10 + 5000);
    EXPECT_EQ(AllRingsSounds(), 1);
    EXPECT_EQ(Board(), "All Rings Collected");
    EXPECT_TRUE(m_pPlayfield->m_pRoundExperience->m_AllRingsThisPlay);
    EXPECT_EQ(m_pPlayfield->m_pRoundExperience->m_RingsCollected, 3u);

    // The silver ones still give their brick score, and no second bonus.
    Collect(coins[1]);
    Collect(coins[3]);
    // Two silver rings add 10 points each, 5050 in total; a second bonus would show as 10050.
    EXPECT_EQ(m_pPlayfield->GetScore() - scoreBefore, 5 * 10 + 5000);
    EXPECT_EQ(AllRingsSounds(), 1);
    EXPECT_EQ(RingsCollected(), 3u);
    EXPECT_EQ(Plays("Test/Pickup"), 5);
    for (CBrickCoin* coin : coins)
        EXPECT_TRUE(coin->IsDestroyed());
}

TEST_F(BrickCoinTest, ASilverRingGivesTheBrickScoreOnly)
{
    const std::vector<CBrickCoin*> coins = Coins(6);
    const unsigned int experience = CInfo::GetExperiencePoints();
    const int scoreBefore = m_pPlayfield->GetScore();
    // Index 5 is the sixth coin, the first one past the five gold numbers.
    Collect(coins[5]);
    EXPECT_EQ(m_pPlayfield->GetScore() - scoreBefore, 10);
    EXPECT_EQ(RingsCollected(), 0u);
    EXPECT_EQ(RingsOnRound(), 0u);
    EXPECT_EQ(CInfo::GetExperiencePoints(), experience);
    EXPECT_EQ(m_pPlayfield->m_pRoundExperience->m_RingsCollected, 0u);

    // A gold one credits the ring, the experience and the found record.
    Collect(coins[0]);
    EXPECT_EQ(RingsCollected(), 1u);
    EXPECT_EQ(CStats::Instance()->GetCurrentGameStats()->m_GoldRingsCollectedThisLevelThisTime, 1u);
    EXPECT_EQ(CInfo::GetExperiencePoints(), experience + 1);
    EXPECT_TRUE(Found(1));
    EXPECT_FALSE(Found(2));
}

TEST_F(BrickCoinTest, ThreeCoinsPerLevelPayAtTheThirdWhileTheRingMasterCheckWaitsForFive)
{
    // Every other level of the active set is found already: the fifth ring here finishes it.
    CRoundSet* set = CRoundSet::Active();
    ASSERT_NE(set, nullptr);
    for (unsigned int round = 1; round < set->GetNumRounds(); ++round)
        for (unsigned int ring = 1; ring <= 5; ++ring)
            CInfo::SetWasCoinFound(round, ring, true, 0);

    const std::vector<CBrickCoin*> coins = Coins(5, "Test/Coin Three");
    const int scoreBefore = m_pPlayfield->GetScore();
    // With "Coins Per Level=3" the third ring pays 3 x 10 + 5000 = 5030. Rings 4 and 5 of this
    // level are still unfound, which is why the screen must not have shown yet.
    for (unsigned int i = 0; i < 3; ++i)
        Collect(coins[i]);
    EXPECT_EQ(AllRingsSounds(), 1);
    EXPECT_EQ(m_pPlayfield->GetScore() - scoreBefore, 3 * 10 + 5000);
    EXPECT_FALSE(m_Services->Called("Slide Completed Ring Generic"));

    Collect(coins[3]);
    EXPECT_FALSE(m_Services->Called("Slide Completed Ring Generic"));
    // The probe has to be set before the fifth ring, since the screen comes up inside that Collect
    // call and the text is expanded there.
    m_Services->m_SlideProbe = "%s[roundPack]: %s[TotalRings]";
    Collect(coins[4]);
    EXPECT_TRUE(m_Services->Called("Slide Completed Ring Generic"));
    ASSERT_EQ(m_Services->m_SlideTexts.size(), 1u);
    EXPECT_EQ(m_Services->m_SlideTexts[0],
              std::string(set->GetName().GetCharPtr()) + ": " + std::to_string(set->GetTotalRings()));
    EXPECT_EQ(std::count(m_Services->m_Audio.begin(), m_Services->m_Audio.end(), "Completed Ring Game.wav"), 1);
    // No second bonus past "Coins Per Level".
    EXPECT_EQ(AllRingsSounds(), 1);
}

TEST_F(BrickCoinTest, TheRingMasterScreenWaitsForEveryLevelOfTheSet)
{
    CRoundSet* set = CRoundSet::Active();
    ASSERT_NE(set, nullptr);
    // With a single round the loop below would mark nothing and leave no ring missing, so the
    // level in play alone would complete the set.
    ASSERT_GT(set->GetNumRounds(), 1u);
    // The last level misses one ring.
    for (unsigned int round = 1; round < set->GetNumRounds(); ++round)
        for (unsigned int ring = 1; ring <= (round + 1 == set->GetNumRounds() ? 4u : 5u); ++ring)
            CInfo::SetWasCoinFound(round, ring, true, 0);
    // The level in play gets all five rings and so its bonus sound, but ring 5 of the last level
    // is missing, which keeps the screen away.
    for (CBrickCoin* coin : Coins(5))
        Collect(coin);
    EXPECT_EQ(AllRingsSounds(), 1);
    EXPECT_FALSE(m_Services->Called("Slide Completed Ring Generic"));
    EXPECT_FALSE(GetHaveAllRingsHaveBeenCollected());
}

// The ring-master screen stops the play while it shows: what it reads then is a load of its own,
// which the warning of files read during play leaves alone; a read after it is reported again.
TEST_F(BrickCoinTest, TheRingMasterScreenReadsAsALoadAndThePlayAfterItIsWatchedAgain)
{
    CRoundSet* set = CRoundSet::Active();
    ASSERT_NE(set, nullptr);
    for (unsigned int round = 1; round < set->GetNumRounds(); ++round)
        for (unsigned int ring = 1; ring <= 5; ++ring)
            CInfo::SetWasCoinFound(round, ring, true, 0);
    // Static because the handler is a plain function pointer: a lambda can turn into one only if
    // it captures nothing. The list outlives the test, hence the clear before use.
    static std::vector<std::string> s_Reported;
    s_Reported.clear();
    CFileBuf::SetLoadOrderLogErrorMessageFunction([](const char* name) { s_Reported.push_back(name); });
    for (CBrickCoin* coin : Coins(5))
        Collect(coin);
    // Copied before the next call adds to the list, so reads during the screen and the one after
    // it can be told apart.
    const std::vector<std::string> duringScreen = s_Reported;
    CFileBuf::LoadOrderLogAddFile("Sounds/After.wav");
    const std::vector<std::string> afterScreen = s_Reported;
    // The handler is global to CFileBuf, so it is taken out before the checks and does not stay
    // behind for later tests.
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);

    EXPECT_TRUE(m_Services->Called("Slide Completed Ring Generic"));
    // The streamed front() is evaluated only if the check fails, that is, when the list has an
    // entry, so an empty list is never asked for its first one.
    EXPECT_TRUE(duringScreen.empty()) << duringScreen.front();
    EXPECT_EQ(afterScreen, std::vector<std::string>{"Sounds/After.wav"});
}

TEST_F(BrickCoinTest, TheAllRingsMessageShowsTheBonusAmountOnlyWhereItAsksForIt)
{
    struct CCase {
        const char* m_Style;
        const char* m_Message;
    };
    // "Coin" sets no message and shows the default text. "Test/Coin Token" has a bonus of 7 coins
    // beside its 5000 points, and %d[BonusAmount] takes the 7.
    for (const CCase& c : {CCase{"Coin", "All Rings Collected"}, CCase{"Test/Coin Token", "All 7 rings"}}) {
        auto* sheet = TemplateSafeCast<CBrickStyleSheetCoin>(Style(c.m_Style));
        ASSERT_NE(sheet, nullptr);
        EXPECT_STREQ(sheet->GetAllCoinsMessage().GetCharPtr(), c.m_Message);
    }
    for (CBrickCoin* coin : Coins(5, "Test/Coin Token"))
        Collect(coin);
    EXPECT_EQ(Board(), "All 7 rings");
}

TEST_F(BrickCoinTest, NoGoldRingsWhereTheyCannotCount)
{
    // A game type without gold rings.
    CGameType* type = CGameType::Active();
    ASSERT_NE(type, nullptr);
    type->m_DisableGoldRings = true;
    for (CBrickCoin* coin : Coins(3))
        EXPECT_TRUE(IsSilver(coin));
    // Gold rings must be allowed again before the next part, which first needs a gold coin.
    type->m_DisableGoldRings = false;

    // A coin that a change script will turn into something else.
    m_pLevel->m_NextGoldCoinID = 1;
    CBrickCoin* changing = Coin(400.0f);
    ASSERT_FALSE(IsSilver(changing));
    changing->GetScriptRoot()->Append(CBrickPlugInChangeBrick::Create(1.0f, StyleIndex("Coin"), true, false, 0, 0, 0));
    // With the counter back at 1 a gold number is free, so the silver that follows can come only
    // from the change script. The counter still at 1 afterwards shows that the coin used up no
    // number.
    m_pLevel->m_NextGoldCoinID = 1;
    changing->InitializeBrick();
    EXPECT_TRUE(IsSilver(changing));
    EXPECT_EQ(m_pLevel->m_NextGoldCoinID, 1u);
}

TEST_F(BrickCoinTest, AMenuLevelCreditsNothing)
{
    CBrickLayout* menu = m_Services->AddRound("Menu", true);
    menu->m_NextGoldCoinID = 1;
    // Makes the menu the level being played. Its own counter was set to 1 above, so running out of
    // gold numbers is not what keeps the credits away.
    m_pPlayfield->m_MasterRoundIndex = 0;
    const std::vector<CBrickCoin*> coins = Coins(5);
    for (CBrickCoin* coin : coins)
        Collect(coin);
    EXPECT_EQ(RingsCollected(), 0u);
    EXPECT_EQ(AllRingsSounds(), 0);
    // Leaves the menu level again, so that the count below shows nothing was credited to the
    // ordinary round 0 either.
    m_pPlayfield->m_MasterRoundIndex = 0xFFFFFFFFu;
    EXPECT_EQ(RingsOnRound(), 0u);
}

TEST_F(BrickCoinTest, ARingOnScreenHoldsOffFastForward)
{
    // The empty playfield is checked first, so the later true can come only from the ring.
    EXPECT_FALSE(m_pPlayfield->IsADestructableOrAnimatedBrickOnScreen());
    Coin(40.0f);
    EXPECT_TRUE(m_pPlayfield->IsADestructableOrAnimatedBrickOnScreen());
}

TEST_F(BrickCoinTest, OnlyAHitCollectsARing)
{
    const std::vector<CBrickCoin*> coins = Coins(3);
    // An explosion beside it, a fuse run out, a plain destroy: the ring stays.
    CLayeredSprite* bomb = Place("Normal/Red", 90.0f, 200.0f);
    ASSERT_NE(bomb, nullptr);
    CBrickBase::ExplodeNeighbors(bomb, 200.0f, 200.0f, 0.0f, false, 0.0f, nullptr);
    // Twenty updates of 1/60 s make about 0.33 s, well past the fuse of 0.1 s.
    coins[1]->SetFuse(0.1f);
    for (int step = 0; step < 20; ++step)
        coins[1]->Update(coins[1]->GetOwnerSprite(), 0);
    CBrickBase::CDestroyParams params;
    EXPECT_FALSE(coins[2]->Destroy(&params));
    for (CBrickCoin* coin : coins) {
        EXPECT_FALSE(coin->IsDestroyed());
        EXPECT_FALSE(coin->m_Collected);
    }
    // Shots pass and pushing bricks slide by.
    EXPECT_FALSE(coins[0]->CanBeDestroyedByShootingFrom(CFPoint(40.0f, 500.0f)));
    EXPECT_FALSE(coins[0]->CollidesWithBricks());
    EXPECT_EQ(RingsCollected(), 0u);
    EXPECT_EQ(RingsOnRound(), 0u);
}

TEST_F(BrickCoinTest, FoundRingsReachTheStatisticsFileThroughItsSave)
{
    for (CBrickCoin* coin : Coins(2))
        Collect(coin);
    ASSERT_TRUE(CStats::Instance()->Save());
    // A second object apart from the instance, so the rings it reports come from the saved file
    // and not from memory.
    CStats reread;
    reread.Load();
    EXPECT_TRUE(reread.GetLastLoadFailure().IsEmpty());
    const CPlayerStatsForRoundSet* record = reread.GetCurrentPlayerStats();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->GetWasCoinFound(0, 1, kLevelCrc));
    EXPECT_TRUE(record->GetWasCoinFound(0, 2, kLevelCrc));
    // Ring 3 was never placed; this rules out a record that answers yes for any ring.
    EXPECT_FALSE(record->GetWasCoinFound(0, 3, kLevelCrc));
}

TEST_F(BrickCoinTest, NamesNoListHoldsReadAsTheFirstItem)
{
    const std::string text =
        "CBrickStyleSheetCoin\n{\n\tPrimary Sequence=Bricks/No Such Ring\n"
        "\tPickup Sound=No Such Sound\n\tPickup Particle Gen=No Such Sparks\n"
        "\tGot All Coins On Level Tutorial=No Such Page\n\tCoins Per Level=3\n}\n";
    auto* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end of the text, so the buffer is wound back before it is
    // read.
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    auto* sheet = TemplateSafeCast<CBrickStyleSheetCoin>(read.get());
    ASSERT_NE(sheet, nullptr) << error.GetCharPtr();
    EXPECT_EQ(sheet->m_PrimarySequence, 0u);
    EXPECT_EQ(sheet->m_PickupSound, 0u);
    EXPECT_EQ(sheet->m_PickupParticleGen, 0u);
    EXPECT_EQ(sheet->m_GotAllCoinsTutorial, 0u);
    // The last property in the text still arrives, so the unknown names before it do not stop the
    // reading.
    EXPECT_EQ(sheet->m_CoinsPerLevel, 3u);
}
