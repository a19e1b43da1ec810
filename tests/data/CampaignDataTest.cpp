// The campaign in the shipped data: the standard quest of at least twelve planets and the second
// quest of at least eight, each planet with its name, pictures, background and level set of at
// least ten levels, opening one after another with a difficulty that climbs; every level of the
// sets loads, has a title, a note and its thumbnail, holds five gold rings (a planet's first level
// may hold none when its note begins "No Rings") and no brick a level may not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "DataTestSupport.h"
#include "game/bricks/RoundValidation.h"
#include "game/core/BrickLayout.h"
#include "game/core/RoundSet.h"
#include "game/progress/Quests.h"

namespace {

using CampaignData = CShippedDataTest;

}  // namespace

TEST_F(CampaignData, BothQuestsHoldTheirPlanetsEachWithAPlayableSetOfTenLevelsOrMore)
{
    WithoutFatal([] {
        const struct {
            const char* m_Quest;
            unsigned int m_MinimumPlanets;
        } kQuests[] = {{"Orbalith Quenzara", 12}, {"Radezaz 2", 8}};
        CQuestArray& quests = CQuestArray::Instance();
        std::set<unsigned int> sets;
        unsigned int levels = 0;
        for (const auto& expected : kQuests) {
            SCOPED_TRACE(expected.m_Quest);
            const unsigned int index = quests.Find(expected.m_Quest);
            ASSERT_NE(index, CVirtualArray::NotFound);
            CQuest* quest = quests.GetObject(index);
            ASSERT_NE(quest, nullptr);
            EXPECT_GE(quest->GetNumPlanets(), expected.m_MinimumPlanets);
            unsigned int difficulty = 0;
            for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i) {
                CPlanetInfo* planet = quest->GetPlanet(i);
                const std::string name = planet->GetName().GetCharPtr();
                SCOPED_TRACE(name);
                EXPECT_FALSE(name.empty());
                EXPECT_FALSE(std::string(planet->m_Description.GetLocalString().GetCharPtr()).empty());
                EXPECT_NE(planet->m_SmallPlanetImage, 0u);
                EXPECT_NE(planet->m_MediumPlanetImage, 0u);
                EXPECT_NE(planet->m_LargePlanetImage, 0u);
                EXPECT_GE(planet->m_NumBackgroundIndex, 1u) << "no background";
                // Each planet opens once the planets before it are finished.
                EXPECT_EQ(planet->m_UnlockAfterCompleting, i);
                EXPECT_GE(planet->m_Difficulty, difficulty) << "the difficulty falls";
                difficulty = planet->m_Difficulty;
                EXPECT_TRUE(sets.insert(planet->m_RoundSetIndex).second) << "a level set played by two planets";
                CRoundSet* set = CRoundSetList::Instance()->GetObject(planet->m_RoundSetIndex);
                ASSERT_NE(set, nullptr);
                EXPECT_GE(set->GetNumRounds(), 10u);
                levels += set->GetNumRounds();
            }
        }
        EXPECT_GE(sets.size(), 20u);
        EXPECT_GE(levels, 200u);
    });
}

TEST_F(CampaignData, EveryLevelOfTheCampaignHasATitleANoteAThumbnailFiveRingsAndNoBrickItMayNotHold)
{
    WithoutFatal([] {
        CQuestArray& quests = CQuestArray::Instance();
        std::set<std::string> titles;
        unsigned int levels = 0;
        unsigned int ringless = 0;
        for (const char* name : {"Orbalith Quenzara", "Radezaz 2"}) {
            CQuest* quest = quests.GetObject(quests.Find(name));
            ASSERT_NE(quest, nullptr) << name;
            for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i) {
                CPlanetInfo* planet = quest->GetPlanet(i);
                CRoundSet* set = CRoundSetList::Instance()->GetObject(planet->m_RoundSetIndex);
                ASSERT_NE(set, nullptr);
                for (unsigned int r = 0; r < set->GetNumRounds(); ++r) {
                    const std::string where = std::string(planet->GetName().GetCharPtr()) + " " + std::to_string(r + 1);
                    SCOPED_TRACE(where);
                    CBrickLayout* level = set->GetRound(r);
                    ASSERT_NE(level, nullptr);
                    ++levels;
                    const std::string title = level->GetDisplayName().GetCharPtr();
                    EXPECT_FALSE(title.empty());
                    EXPECT_TRUE(titles.insert(title).second) << "a second level called " << title;
                    EXPECT_FALSE(level->m_Note1.IsEmpty()) << title << " has no note";
                    EXPECT_TRUE(level->DecompressThumbnail()) << title << " has no thumbnail";
                    CRingCounter rings;
                    if (r == 0 && CRoundSet::SaysItHoldsNoRings(level)) {
                        ++ringless;
                        rings.Evaluate(level);
                        EXPECT_STREQ(rings.GetMessage().GetCharPtr(), "0") << title << " says it has no rings";
                    } else {
                        EXPECT_TRUE(rings.Evaluate(level)) << title << ": " << rings.GetMessage().GetCharPtr();
                        EXPECT_STREQ(rings.GetMessage().GetCharPtr(), "5") << title;
                    }
                    CBadBricksCounter bad;
                    EXPECT_TRUE(bad.Evaluate(level)) << title << ": " << bad.GetMessage().GetCharPtr();
                }
            }
        }
        EXPECT_GE(levels, 200u);
        // The rings are the campaign's long hunt: only the gentlest opening goes without.
        EXPECT_LE(ringless, 1u);
    });
}

// What the counting achievements need of the shipped campaign: twenty level sets to beat ("Solar
// Traveler"), sets of at least ten levels to play in a row ("Longevity" at 8, "Straight Jacket"
// at 10), thirty levels in a row ("Amazing Breath of Life"), fifteen levels in a row that each
// hold five rings ("Hoard of the Rings"), and the second quest whose end gives the "Delta Cup".
TEST_F(CampaignData, TheCampaignHoldsEnoughForEveryCountingAchievement)
{
    WithoutFatal([] {
        CQuestArray& quests = CQuestArray::Instance();
        unsigned int sets = 0, levels = 0, shortestSet = ~0u, ringRun = 0, longestRingRun = 0;
        for (const char* name : {"Orbalith Quenzara", "Radezaz 2"}) {
            CQuest* quest = quests.GetObject(quests.Find(name));
            ASSERT_NE(quest, nullptr) << name;
            for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i) {
                CRoundSet* set = CRoundSetList::Instance()->GetObject(quest->GetPlanet(i)->m_RoundSetIndex);
                ASSERT_NE(set, nullptr);
                ++sets;
                shortestSet = std::min(shortestSet, set->GetNumRounds());
                for (unsigned int r = 0; r < set->GetNumRounds(); ++r) {
                    ++levels;
                    CRingCounter rings;
                    rings.Evaluate(set->GetRound(r));
                    ringRun = std::string(rings.GetMessage().GetCharPtr()) == "5" ? ringRun + 1 : 0;
                    longestRingRun = std::max(longestRingRun, ringRun);
                }
            }
        }
        EXPECT_GE(sets, 20u);
        EXPECT_GE(shortestSet, 10u);
        EXPECT_GE(levels, 30u);
        EXPECT_GE(longestRingRun, 15u);
    });
}
