// Every level of both quests, each started on its own on Normal from the shipped data, is won by
// the test player: the round is completed with no required brick standing, without losing the
// game, within a bound of game time, and the player, going for the gold rings first, collects
// every ring the level holds. The levels are the ones the quests' planets name, read from
// the shipped quest and level-set files, so a level added to the campaign is played the day it
// arrives. One test per level, named after its planet and number.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "game/bricks/BrickCoin.h"

namespace {

struct CCampaignLevel {
    std::string m_Set;     // "Round Sets/Vessa Shallows"
    unsigned int m_Round;  // from 0
    std::string m_Level;   // "Rounds/Vessa Shallows/Level 1"
};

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

// The levels of the planets of both quests, in quest and level order.
std::vector<CCampaignLevel> AllCampaignLevels()
{
    const std::filesystem::path resources = std::filesystem::path(ORB_DATA_DIR) / "Resources";
    std::vector<CCampaignLevel> levels;
    for (const char* quest : {"Orbalith Quenzara", "Radezaz 2"}) {
        const std::filesystem::path file = resources / "Quests" / (std::string(quest) + ".Quest.txt");
        for (const std::string& set : Values(file, "Round Set")) {
            const std::vector<std::string> rounds = Values(resources / (set + ".OrbalithQ"), "Round");
            for (unsigned int i = 0; i < rounds.size(); ++i)
                levels.push_back({set, i, rounds[i]});
        }
    }
    return levels;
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
    pOrbalithTheGame->StartNewGame(2, level.m_Round, false);
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 2000)) << "the level never began";
    ASSERT_EQ(Playfield()->m_RoundIndex, level.m_Round);

    m_Player.m_RingsFirst = true;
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
                           << (Playfield()->m_GameOverPending ? " (the game was lost)" : "");
    if (completed) {
        EXPECT_EQ(RequiredBricksLeft(), 0u) << level.m_Level << " completed with required bricks standing";
    }
    const unsigned int found = Playfield()->GetCoinsCollectedOnThisRound();
    EXPECT_EQ(found, rings) << level.m_Level << ": gold rings the player did not reach";
    std::printf("%s: %s after %d passes (%.1f minutes of play), %u lives left, %u of %u rings\n", level.m_Level.c_str(),
                completed ? "won" : "NOT WON", passes, double(passes) / 3600.0, Playfield()->m_NumLivesLeft, found,
                rings);
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignLevels, testing::ValuesIn(AllCampaignLevels()), TestName);
