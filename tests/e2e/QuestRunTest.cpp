// The quest played end to end from an empty user data folder: a new player plays the ten
// levels of "Vessa Shallows", each through the count and "Continue", sees the completed-planet
// screen and finds "Korrin Deep" unlocked; the statistics file read afresh holds the finished
// planet and the closed game. A second start over the same folder plays the ten levels of "Korrin
// Deep" to its completed-planet screen, which opens "Glacis Veil" while the quest goes on. A
// watcher on the playfield sees the whole run: every kind of brick, script part, decoration and
// background creature the twenty levels hold must have been met in play.
#include "EndToEnd.h"
#include "game/progress/Tutorials.h"
#include "game/progress/Achievements.h"
#include "KindsSeen.h"

namespace {

// The kinds each level of the quest holds, as the watcher names what shows them (see KindsSeen.h):
// a kind's entries must all be met while the level is played. A kind the test player cannot
// be sure to reach (a delivered starfish) is met here because the run's seed is fixed.
struct CKinds {
    const char* m_Kind;
    std::vector<std::string> m_Entries;
};
struct CLevelKinds {
    const char* m_Level;
    std::vector<CKinds> m_Kinds;
};

const std::vector<CKinds> kShallowsCreatures = {
    {"creatures", {"drew CFishAI", "drew CPlanktonAI", "drew CSeaWeedAI", "drew CSmokeGeneratorAI"}}};
const std::vector<CKinds> kDeepCreatures = {
    {"creatures", {"drew CAnimateAtInterval", "drew CFlockingSimulationAI", "drew CRandomDebrisAI"}}};

std::vector<CKinds> With(std::vector<CKinds> kinds, const std::vector<CKinds>& more)
{
    kinds.insert(kinds.end(), more.begin(), more.end());
    return kinds;
}

const CLevelKinds kLevelKinds[] = {
    {"Vessa Shallows 1",
     {{"decorations", {"decoration CDecal", "decoration CDecorationShape", "decoration CDecorationGroup"}},
      {"printer", {"ran CPrintPlugInPrintFont", "ran CBrickPlugInDisplayValue"}},
      {"switch", {"hit CBrickSwitch", "ran CBrickPlugInTriggerActionWhenHit", "ran CActionSendMessage"}},
      {"hide and reveal", {"ran CBrickPlugInHide", "ran CBrickPlugInWaitForMessage", "ran CBrickPlugInReveal"}},
      {"variables", {"ran CSetForeignVariableAction"}},
      {"power-up bricks", {"hit CBrickPowerup", "destroyed CBrickPowerup"}}}},
    {"Vessa Shallows 2", With({{"rings", {"hit CBrickCoin", "rings 5", "mascot Mascot/Got All Rings On Level"}},
                               {"teleporters", {"hit CBrickTeleporter"}},
                               {"magnets", {"hit CBrickMagnetic"}},
                               {"speed changers", {"hit CBrickSpeedChange"}},
                               {"speed-up bricks", {"ran CBrickPlugInSpeedUp"}},
                               {"waiting gates", {"ran CBrickPlugInWaitForBrickToBeDestroyed"}},
                               {"hit counters", {"ran CBrickPlugInWaitForMultipleHits", "ran CPrintPlugInDrawDots"}}},
                              kShallowsCreatures)},
    {"Vessa Shallows 3", With({{"instant power-up", {"hit CBrickInstantPowerUp"}},
                               {"ball factory", {"hit CBrickBallFactory"}},
                               {"floating balls", {"hit CBrickFloatingBall"}},
                               {"splitter", {"hit CBrickSplitN"}},
                               {"slot machines", {"hit CBrickLottery"}}},
                              kShallowsCreatures)},
    // From level 4 on the entries name what a level cannot be won without (its required bricks).
    {"Vessa Shallows 4",
     With({{"gold power-up bricks", {"hit CBrickPowerup", "destroyed CBrickPowerup"}}}, kShallowsCreatures)},
    {"Vessa Shallows 6", With({{"three-hit", {"destroyed CBrickNHitSide"}}}, kShallowsCreatures)},
    {"Vessa Shallows 7", With({{"magnets", {"hit CBrickMagnetic", "destroyed CBrickMagnetic"}}}, kShallowsCreatures)},
    {"Vessa Shallows 8", With({{"splitters", {"hit CBrickSplitN"}}}, kShallowsCreatures)},
    {"Vessa Shallows 9", With({{"rails", {"hit CBrickRail"}}}, kShallowsCreatures)},
    {"Vessa Shallows 10",
     With({{"the shallows' kinds", {"hit CBrickMagnetic", "destroyed CBrickPowerup", "destroyed CBrickNHitSide"}}},
          kShallowsCreatures)},
    {"Korrin Deep 1",
     With({{"canvas", {"decoration CCanvasStyleSheet"}},
           {"rails", {"hit CBrickRail"}},
           {"nudges", {"destroyed CBrickNudge"}},
           {"deflectors", {"hit CBrickBallDeflector"}},
           {"factory and shutdown",
            {"hit CBrickFactory|destroyed CBrickFactory", "hit CBrickFactoryShutdown|destroyed CBrickFactoryShutdown"}},
           {"moving bricks",
            {"ran CBrickPlugInMoveBetweenPoints", "ran CBrickPlugInMoveAlongPath", "ran CBrickPlugInOrbit",
             "ran CBrickPlugInMimicMovement"}}},
          kDeepCreatures)},
    {"Korrin Deep 2", With({{"exploders", {"hit CBrickExploder", "destroyed CBrickExploder"}},
                            {"concussion", {"destroyed CBrickConcussion"}},
                            {"change area", {"destroyed CBrickChangeArea"}},
                            {"changers",
                             {"ran CBrickPlugInChangeNeighborsWhenDestroyed",
                              "ran CBrickPlugInChangeBrick|ran CBrickPlugInChangeSelfAfterDelay"}},
                            {"gun brick", {"hit CBrickGun", "ran CBrickPlugInFireProjectile"}},
                            {"state machine",
                             {"ran CBrickPlugInStateMachine", "ran CBrickPlugInTriggerActionEveryXSeconds",
                              "ran CActionBroadcastMessage"}}},
                           kDeepCreatures)},
    {"Korrin Deep 3",
     With({{"spaceships", {"hit CBrickPoisonousSpaceship"}},
           {"slayer", {"hit CBrickSlayer"}},
           {"starfish and goal",
            {"ran CBrickPlugInStarFish", "tutorial Starfish", "hit CBrickStarfishGoal", "starfish delivered"}},
           {"trapped ball", {"acted CBrickTrappedBall"}},
           {"created bricks", {"ran CBrickPlugInCreateBricks"}},
           {"particle-system brick", {"ran CBrickPlugInParticleSystem"}},
           {"position marker",
            {"drew CBrickPositionMarker", "ran CBrickPlugInDropPowerup", "ran CBrickPlugInSpawnFloatingText"}}},
          kDeepCreatures)},
    {"Korrin Deep 4", With({{"blue magnets", {"hit CBrickMagnetic", "destroyed CBrickMagnetic"}}}, kDeepCreatures)},
    {"Korrin Deep 5",
     With({{"magnets of two groups", {"hit CBrickMagnetic", "destroyed CBrickMagnetic"}}}, kDeepCreatures)},
    {"Korrin Deep 6", With({{"detonators", {"hit CBrickOnOff", "destroyed CBrickOnOff"}}}, kDeepCreatures)},
    {"Korrin Deep 7",
     With({{"armed detonators", {"destroyed CBrickOnOff"}}, {"exploders", {"destroyed CBrickExploder"}}},
          kDeepCreatures)},
    {"Korrin Deep 8",
     With({{"magnets and detonators", {"hit CBrickMagnetic", "destroyed CBrickOnOff"}}}, kDeepCreatures)},
    {"Korrin Deep 9",
     With({{"starfish and goal", {"ran CBrickPlugInStarFish", "hit CBrickStarfishGoal", "starfish delivered"}},
           {"detonators", {"destroyed CBrickOnOff"}}},
          kDeepCreatures)},
    {"Korrin Deep 10",
     With({{"the trench's kinds", {"destroyed CBrickOnOff", "hit CBrickMagnetic", "destroyed CBrickPowerup"}}},
          kDeepCreatures)},
};

// The seed of the slot-machine run (see below): with it the test player's play brings a match.
constexpr uint32_t kSlotMachineSeed = 2;
// The seeds of the two starts. The test player, which now rarely loses a ball, can keep a rally
// going for ever when two required bricks are left that it reaches only through the top wall:
// it aims at them in turn, each return sends the ball up to come down under the one it did not
// aim at, and the level never ends. With these seeds no level of either planet comes to that,
// and the play of "Korrin Deep" meets the kinds of its third level that the test player cannot
// aim for (the spaceships, the post that makes bricks).
constexpr uint32_t kShallowsSeed = 3;
constexpr uint32_t kDeepSeed = 10;

class QuestRun : public CEndToEndTest {
protected:
    // Plays every level of the selected planet from level 1.
    void PlayPlanet(unsigned int planet)
    {
        PlayFromMainMenu(planet);
        const unsigned int rounds = CRoundSet::Active()->GetNumRounds();
        for (unsigned int round = 0; round < rounds && !HasFatalFailure(); ++round) {
            ASSERT_EQ(Playfield()->m_RoundIndex, round);
            PlayLevelThroughTheCount();
        }
    }
    // Runs until the planet select is back with its marks and reveals done.
    CPlanetSelectWindow* BackAtPlanetSelect()
    {
        CPlanetSelectWindow* planets = nullptr;
        RunUntil(
            [&planets] {
                planets = Open<CPlanetSelectWindow>();
                return planets && planets->GetBackButton()->IsEnabled();
            },
            400);
        return planets;
    }
};

}  // namespace

TEST_F(QuestRun, TheFirstPlanetPlayedToItsEndUnlocksTheSecondAndTheSecondUnlocksTheThird)
{
    CKindsSeen seen;
    m_AfterEachPass = [&seen] { seen.Sample(); };
    StartProgram();
    NetRand.Seed(kShallowsSeed);
    PlayPlanet(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Vessa Shallows");
    EXPECT_EQ(CRoundSet::Active()->GetNumRounds(), 10u);
    EXPECT_TRUE(SlideShown("Completed Planet"));
    EXPECT_FALSE(SlideShown("Completed Game"));
    CPlanetSelectWindow* planets = BackAtPlanetSelect();
    ASSERT_NE(planets, nullptr) << "the end of the planet leads back to the planet select";
    CQuest* quest = CQuest::Active();
    ASSERT_NE(quest, nullptr);
    EXPECT_TRUE(quest->GetPlanet(0)->GetIsFinished());
    EXPECT_TRUE(quest->GetIsPlanetUnlocked(1, 1)) << "Korrin Deep";
    EXPECT_EQ(planets->GetRevealedPlanets(), std::vector<unsigned int>{1u});
    Quit();

    {
        std::unique_ptr<CStats> stats = ReadStatsFile();
        CPlayerStats* player = stats->GetPlayerStats(stats->m_CurrentPlayer);
        ASSERT_NE(player, nullptr);
        EXPECT_STREQ(player->m_Name.GetCharPtr(), "Ada");
        EXPECT_GT(player->m_ExperiencePoints, 0u);
        CPlayerStatsForRoundSet* set = SetRecord(stats.get(), "Vessa Shallows");
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->m_NumberOfRoundsCompleted, 10u);
        EXPECT_TRUE(set->GetWasSetCompleated()) << "the planet is finished";
        const CGameStats& game = set->m_LastGamePlayed;
        EXPECT_GT(game.m_PointsScored, 0u);
        EXPECT_GT(game.m_BricksDestroyed, 0u);
        EXPECT_GT(game.m_NumLivesLeft, 0u);
        // The game's statistics were closed: counted as finished into the set's and
        // everybody's totals.
        EXPECT_EQ(set->m_CareerTotals.m_GamesFinished, 1u);
        EXPECT_EQ(set->m_CareerTotals.m_PointsScored, game.m_PointsScored);
        EXPECT_EQ(set->m_CareerTotals.m_EndingRoundNumber, 9u) << "the last level";
        EXPECT_EQ(stats->m_AllPlayersTotals.m_GamesFinished, 1u);
        EXPECT_EQ(set->m_pSuspendedGame, nullptr);
    }

    // The next start loads the statistics from the file, as a new process does.
    StartProgram();
    NetRand.Seed(kDeepSeed);
    PlayPlanet(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Korrin Deep");
    EXPECT_EQ(CRoundSet::Active()->GetNumRounds(), 10u);
    EXPECT_TRUE(SlideShown("Completed Planet"));
    EXPECT_FALSE(SlideShown("Completed Game")) << "the quest goes on past its second planet";
    EXPECT_FALSE(CQuest::Active()->GetWasQuestCompleted());
    planets = BackAtPlanetSelect();
    ASSERT_NE(planets, nullptr);
    EXPECT_TRUE(CQuest::Active()->GetPlanet(1)->GetIsFinished());
    EXPECT_TRUE(CQuest::Active()->GetIsPlanetUnlocked(2, 2)) << "Glacis Veil";
    EXPECT_EQ(planets->GetRevealedPlanets(), std::vector<unsigned int>{2u});
    // Every one of the twenty levels ended on the rank screen's "Continue".
    EXPECT_EQ(m_ContinuesPressed, 20u);
    Quit();

    // What the whole run earned, read afresh from "Stats.dat": no quest trophy yet (the quest goes
    // on), the tutorial page of the starfish, the five rings of the rings level.
    {
        std::unique_ptr<CStats> stats = ReadStatsFile();
        CPlayerStats* player = stats->GetPlayerStats(stats->m_CurrentPlayer);
        ASSERT_NE(player, nullptr);
        CAchievementHistory* achievements = CAchievementHistory::GetHistory(player);
        ASSERT_NE(achievements, nullptr);
        EXPECT_FALSE(achievements->GetHasBeenEarnedByIndex(CAchievementArray::Instance()->Find("World Cup")));
        CTutorialHistory* tutorials = CTutorialHistory::GetHistory(player);
        ASSERT_NE(tutorials, nullptr);
        EXPECT_TRUE(tutorials->GetHasBeenRecorded(CTutorialArray::Instance()->Find("Starfish")));
        CPlayerStatsForRoundSet* set = SetRecord(stats.get(), "Vessa Shallows");
        ASSERT_NE(set, nullptr);
        EXPECT_TRUE(set->GetFoundAllRings(1)) << "the rings of Vessa Shallows' level 2";
        EXPECT_EQ(SetRecord(stats.get(), "Korrin Deep")->m_NumberOfRoundsCompleted, 10u);
    }

    // Every kind the levels hold was met in play, level by level.
    for (const CLevelKinds& level : kLevelKinds) {
        bool allMet = true;
        for (const CKinds& kinds : level.m_Kinds) {
            const std::string missing = seen.Missing(level.m_Level, kinds.m_Entries);
            EXPECT_TRUE(missing.empty()) << level.m_Level << ", " << kinds.m_Kind << ": not met:" << missing;
            allMet = allMet && missing.empty();
        }
        if (!allMet)
            ADD_FAILURE() << level.m_Level << " met:" << seen.Listing(level.m_Level);
    }
}

// A slot-machine match is not a thing the test player can aim for: the two machines of "Tide
// Gate" (level 3 of "Vessa Shallows") turn a reel at each hit and pay out only when both show the
// same prize. With this seed the level, started as the level select starts it, brings the match
// in play: the machines wait to drop their prize, then break, and the mascot cheers.
TEST_F(QuestRun, TheTideGatesSlotMachinesMakeAMatchInASeededRun)
{
    CKindsSeen seen;
    m_AfterEachPass = [&seen] { seen.Sample(); };
    StartProgram();
    ReadEveryTutorialPage();
    CQuestArray& quests = CQuestArray::Instance();
    const CQuest* quest = quests.GetObject(quests.Find("Orbalith Quenzara"));
    ASSERT_NE(quest, nullptr);
    const unsigned int set = quest->GetPlanet(0)->m_RoundSetIndex;
    COrbalithMainMenu::CloseIfOpen();
    CInfo::SetSelectedRoundsetIndex(set);
    NetRand.Seed(kSlotMachineSeed);
    pOrbalithTheGame->StartNewGame(2, 2, false);
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 400)) << "the level never began";
    ASSERT_STREQ(CRoundSet::Active()->GetName().GetCharPtr(), "Vessa Shallows");
    const std::string level = CKindsSeen::LevelName(CRoundSet::Active(), 2);
    RunUntil([&] { return seen.Sampled(level, "slot machine match") || CInfo::GetWasRoundCompleted(2); }, 40000);
    const std::string noMatch = seen.Missing(level, {"slot machine match"});
    ASSERT_TRUE(noMatch.empty()) << "not met:" << noMatch << "\nmet:" << seen.Listing(level);
    // The prize drops a second after the match, the machines break and the mascot cheers.
    RunUntil([&] { return seen.Sampled(level, "mascot Mascot/Got All Rings On Level"); }, 200);
    const std::string missing =
        seen.Missing(level, {"mascot Mascot/Got All Rings On Level", "destroyed CBrickLottery"});
    EXPECT_TRUE(missing.empty()) << "not met:" << missing;
    EndProgram();
}
