// Every level of both quests, each started on its own from the shipped data, is won by the test
// player: the round is completed with no required brick standing, without losing the game,
// within a bound of game time, and the player, going for the gold rings first, collects every
// ring the level holds. The levels are the ones the quests' planets name, read from the shipped
// quest and level-set files, so a level added to the campaign is played the day it arrives. One
// test per level and difficulty, named after its planet and number; each prints one line of
// report (won or not, game time, lives lost, rings).
//   Sample/...   one level of each planet on Medium, a different level number from planet to
//                planet (every build runs these);
//   Kids/..., Insane/...   every level on the easiest and the hardest difficulty (labelled
//                "campaign"; tools/play-campaign runs them on the optimised build).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "game/bricks/BrickCoin.h"
#include "game/core/BrickStyleSheet.h"

namespace {

struct CCampaignLevel {
    std::string m_Set;     // "Round Sets/Vessa Shallows"
    unsigned int m_Round;  // from 0
    std::string m_Level;   // "Rounds/Vessa Shallows/Level 1"
    unsigned int m_Difficulty = 2;  // 0 Kids to 4 Insane
};

const char* const kDifficulties[] = {"Kids", "Easy", "Medium", "Hard", "Insane"};

void PrintTo(const CCampaignLevel& level, std::ostream* out) { *out << level.m_Level; }

// The values of every "Key=value" line of a text object file, in file order.
std::vector<std::string> Values(const std::filesystem::path& file, const std::string& key)
{
    std::vector<std::string> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, key.size() + 1, key + "=") == 0)
            values.push_back(line.substr(start + key.size() + 1));
    }
    return values;
}

// The levels of the planets of both quests, in quest and level order, on the difficulty.
std::vector<CCampaignLevel> AllCampaignLevels(unsigned int difficulty)
{
    const std::filesystem::path resources = std::filesystem::path(ORB_DATA_DIR) / "Resources";
    std::vector<CCampaignLevel> levels;
    for (const char* quest : {"Orbalith Quenzara", "Radezaz 2"}) {
        const std::filesystem::path file = resources / "Quests" / (std::string(quest) + ".Quest.txt");
        for (const std::string& set : Values(file, "Round Set")) {
            const std::vector<std::string> rounds = Values(resources / (set + ".OrbalithQ"), "Round");
            for (unsigned int i = 0; i < rounds.size(); ++i)
                levels.push_back({set, i, rounds[i], difficulty});
        }
    }
    return levels;
}

// One level of each planet on Medium: the first planet's first level, the next planet's second,
// and so on round the level numbers, so that the sample meets early and late levels alike.
std::vector<CCampaignLevel> SampleLevels()
{
    std::vector<CCampaignLevel> sample;
    std::vector<CCampaignLevel> planet;
    const std::vector<CCampaignLevel> all = AllCampaignLevels(2);
    for (size_t i = 0; i < all.size(); ++i) {
        planet.push_back(all[i]);
        if (i + 1 == all.size() || all[i + 1].m_Set != all[i].m_Set) {
            sample.push_back(planet[sample.size() % planet.size()]);
            planet.clear();
        }
    }
    return sample;
}

// "Rounds/Vessa Shallows/Level 10" as a test name: "VessaShallows_10".
std::string TestName(const testing::TestParamInfo<CCampaignLevel>& info)
{
    std::string name;
    const std::string& level = info.param.m_Level;
    const size_t planet = level.find('/') + 1;
    const size_t slash = level.find('/', planet);
    for (size_t i = planet; i < slash; ++i)
        if (std::isalnum(static_cast<unsigned char>(level[i])))
            name += level[i];
    return name + "_" + std::to_string(info.param.m_Round + 1);
}

class CampaignLevels : public CEndToEndTest, public testing::WithParamInterface<CCampaignLevel> {
protected:
    // The level's gold rings (those that count) still standing, and those collected.
    static void CountRings(unsigned int* standing, unsigned int* collected)
    {
        *standing = *collected = 0;
        CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            auto* coin = dynamic_cast<CBrickCoin*>(bricks.GetSprite(i)->GetAI());
            if (!coin || coin->m_GoldRingNumber < 1 || coin->m_GoldRingNumber > CBrickStyleSheetCoin::kRingsPerLevel)
                continue;
            ++*(coin->m_Collected ? collected : standing);
        }
    }

    // The required bricks still standing, by kind, style sheet and place: what a level that was
    // not won held out with.
    static std::string RequiredBricksStanding()
    {
        std::string list;
        CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            CSprite* sprite = bricks.GetSprite(i);
            auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
            if (!brick || !sprite->IsVisible() || sprite->IsMarkedForDeletion() || !brick->NeedToDestroyToWin())
                continue;
            const CFPoint at = sprite->m_Position;
            list += std::string("\n  ") + brick->GetClassInfo()->GetClassName() + " \"" +
                    CBrickStyleSheetArray::Instance()->GetString(brick->GetStyleSheetIndex()) + "\" at (" +
                    std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")";
        }
        return list;
    }
};

// A level that the test player has not won after this much game time is too hard or cannot be
// won at all: twenty minutes at 60 steps a second.
constexpr int kPassLimit = 20 * 60 * 60;

}  // namespace

TEST_P(CampaignLevels, IsWonByTheTestPlayer)
{
    const CCampaignLevel& level = GetParam();
    StartProgram();
    // Drawn rarely: the test is about the play, and a sanitised build draws slowly.
    pOrbalithTheGame->SetUpdatesPerDraw(30);
    const unsigned int set = CRoundSetList::Instance()->Find(level.m_Set.c_str());
    ASSERT_NE(set, CVirtualArray::NotFound) << level.m_Set;
    CInfo::SetSelectedRoundsetIndex(set);
    COrbalithMainMenu::CloseIfOpen();
    pOrbalithTheGame->StartNewGame(level.m_Difficulty, level.m_Round, false);
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 2000)) << "the level never began";
    ASSERT_EQ(Playfield()->m_RoundIndex, level.m_Round);

    m_Player.m_RingsFirst = true;
    const unsigned int lives = Playfield()->m_NumLivesLeft;
    bool completed = false;
    int passes = 0;
    // The level's gold rings, counted while they all stand or lie collected (a collected ring
    // leaves the brick list once its pick-up has played).
    unsigned int rings = 0;
    for (; passes < kPassLimit && pTheGame && !completed; ++passes) {
        if (!Playfield()->IsBrickLayerStillLaying()) {
            unsigned int standing = 0, collected = 0;
            CountRings(&standing, &collected);
            rings = std::max(rings, standing + collected);
        }
        Pass();
        completed = CInfo::GetWasRoundCompleted(level.m_Round);
        // A lost game ends the attempt: the level was too hard for the player.
        if (Playfield()->m_GameOverPending)
            break;
    }
    EXPECT_TRUE(completed) << level.m_Level << " was not won in " << passes << " passes"
                           << (Playfield()->m_GameOverPending ? " (the game was lost)" : "")
                           << "; the required bricks standing:" << RequiredBricksStanding();
    if (completed) {
        EXPECT_EQ(RequiredBricksLeft(), 0u) << level.m_Level << " completed with required bricks standing";
    }
    const unsigned int found = Playfield()->GetCoinsCollectedOnThisRound();
    EXPECT_EQ(found, rings) << level.m_Level << ": gold rings the player did not reach";
    // Lives can also be won during the level (extra-ball capsules, redeemed rings).
    const unsigned int left = Playfield()->m_NumLivesLeft;
    std::printf("campaign: %s on %s: %s after %.1f minutes of play, %u lives lost, %u of %u rings\n",
                level.m_Level.c_str(), kDifficulties[level.m_Difficulty], completed ? "won" : "NOT WON",
                double(passes) / 3600.0, left < lives ? lives - left : 0u, found, rings);
}

INSTANTIATE_TEST_SUITE_P(Sample, CampaignLevels, testing::ValuesIn(SampleLevels()), TestName);
INSTANTIATE_TEST_SUITE_P(Kids, CampaignLevels, testing::ValuesIn(AllCampaignLevels(0)), TestName);
INSTANTIATE_TEST_SUITE_P(Insane, CampaignLevels, testing::ValuesIn(AllCampaignLevels(4)), TestName);
