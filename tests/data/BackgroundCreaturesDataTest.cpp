// The planets' background creatures in the shipped data: between them the two planet backgrounds
// make every creature kind, the shallows' fish come plain and tinted, every creature's art has
// frames (and the animations at intervals and the smoke puffs a rate, or they never finish), and Korrin Deep's debris
// starts in a brick its third level holds, with a polygon.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DataTestSupport.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/effects/BackgroundCreatures.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

namespace {

using BackgroundCreaturesData = CShippedDataTest;

// The sequence a creature's art comes from (0 for the hosts' own, checked through them).
unsigned int ArtOf(const CSpriteAIBackground* type)
{
    // The casts are tried in turn and the first that fits decides. A kind without a branch here
    // falls through to 0, which the test below reports as a failure, so a new creature kind needs
    // its own branch as well as its name in the expected set.
    if (auto* fish = dynamic_cast<const CFishAI*>(type))
        return fish->m_SwimSequence;
    if (auto* plankton = dynamic_cast<const CPlanktonAI*>(type))
        return plankton->m_Sequence;
    if (auto* debris = dynamic_cast<const CRandomDebrisAI*>(type))
        return debris->m_Sequence;
    if (auto* animation = dynamic_cast<const CAnimateAtInterval*>(type))
        return animation->m_Sequence;
    if (auto* flock = dynamic_cast<const CFlockingSimulationAI*>(type))
        return flock->m_Simulation.m_Sequence;
    if (auto* weed = dynamic_cast<const CSeaWeedAI*>(type))
        return weed->m_SeaWeed.m_Sequence;
    if (auto* smoke = dynamic_cast<const CSmokeGeneratorAI*>(type)) {
        const CSmokeGeneratorCollection& streams = smoke->m_SmokeGenerator;
        // Only the first stream stands for the smoke's art. With a count of 0 or an empty first
        // slot the answer is 0; the test goes through the remaining streams itself.
        return streams.m_NumSmokeGenerators && streams.m_pSmokeGenerators[0] ? streams.m_pSmokeGenerators[0]->m_Sequence
                                                                             : 0;
    }
    return 0;
}

}  // namespace

TEST_F(BackgroundCreaturesData, ThePlanetsBetweenThemMakeEveryCreatureKind)
{
    // A failed ASSERT returns from this lambda, so the checks after it, the comparison of the
    // kinds included, do not run.
    WithoutFatal([] {
        CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
        std::set<std::string> kinds;
        // Holds only 0 (a plain fish) and 1 (a tinted one), since what goes in is the outcome of a
        // comparison. A tint alpha of 0 inserts 0 and an alpha of 128 inserts 1.
        std::set<unsigned int> fishTints;
        // Stays null until a debris type names a path; if several do, the last one met is kept.
        const CRandomDebrisAI* confined = nullptr;
        for (const char* name : {"Backgrounds/Vessa Shallows", "Backgrounds/Korrin Deep"}) {
            SCOPED_TRACE(name);
            CBackgroundDefinition* definition = backgrounds->FindByName(name);
            ASSERT_NE(definition, nullptr);
            EXPECT_GT(definition->m_NumSpriteGenerators, 0u);
            for (unsigned int i = 0; i < definition->m_NumSpriteGenerators; ++i) {
                const CBackgroundSpriteGenerator& generator = definition->m_pSpriteGenerators[i];
                ASSERT_NE(generator.m_pType, nullptr);
                EXPECT_GT(generator.m_Count, 0u);
                const std::string kind = generator.m_pType->GetClassInfo()->GetClassName();
                // Being a set, it takes a kind once however many generators share it or both
                // backgrounds use it.
                kinds.insert(kind);
                SCOPED_TRACE(kind);
                CSequence* art = DefaultSequenceList.GetObject(ArtOf(generator.m_pType));
                ASSERT_NE(art, nullptr);
                EXPECT_NE(ArtOf(generator.m_pType), 0u) << "no art";
                EXPECT_GT(art->GetTotalFrames(), 0u);
                if (auto* fish = dynamic_cast<const CFishAI*>(generator.m_pType))
                    fishTints.insert(fish->m_DistantFishTintColor.GetAlpha() > 0);
                // Interval animations and smoke puffs without a rate never finish.
                if (dynamic_cast<const CAnimateAtInterval*>(generator.m_pType)) {
                    EXPECT_GT(art->GetFPS(), 0.0f);
                }
                if (auto* smoke = dynamic_cast<const CSmokeGeneratorAI*>(generator.m_pType)) {
                    const CSmokeGeneratorCollection& streams = smoke->m_SmokeGenerator;
                    // Without this check a smoke type with no streams would pass, as the loop
                    // below would not run at all.
                    EXPECT_GT(streams.m_NumSmokeGenerators, 0u);
                    for (unsigned int s = 0; s < streams.m_NumSmokeGenerators; ++s) {
                        ASSERT_NE(streams.m_pSmokeGenerators[s], nullptr);
                        CSequence* puff = DefaultSequenceList.GetObject(streams.m_pSmokeGenerators[s]->m_Sequence);
                        ASSERT_NE(puff, nullptr);
                        EXPECT_GT(puff->GetTotalFrames(), 0u);
                        EXPECT_GT(puff->GetFPS(), 0.0f);
                    }
                }
                if (auto* debris = dynamic_cast<const CRandomDebrisAI*>(generator.m_pType))
                    if (debris->m_PathToConfineTo.GetName().ContainsSomething())
                        confined = debris;
            }
        }
        // The sets must be equal, so a kind missing from the backgrounds fails, and so does an
        // extra one not listed here.
        EXPECT_EQ(kinds, (std::set<std::string>{"CAnimateAtInterval", "CFishAI", "CFlockingSimulationAI", "CPlanktonAI",
                                                "CRandomDebrisAI", "CSeaWeedAI", "CSmokeGeneratorAI"}));
        EXPECT_EQ(fishTints, (std::set<unsigned int>{0, 1})) << "fish plain and tinted";

        // The debris's brick: in Korrin Deep's third level, with a polygon to start in.
        ASSERT_NE(confined, nullptr);
        CObjectFileArray* levels = ShippedList("Rounds");
        auto* layout = TemplateSafeCast<CBrickLayout>(levels->GetCObject(levels->Find("Rounds/Korrin Deep/Level 3")));
        ASSERT_NE(layout, nullptr);
        unsigned int named = 0;
        for (unsigned int i = 0; i < layout->GetNumBricks(); ++i) {
            CBrickBase* brick = layout->GetBrick(i);
            // Empty slots are passed over before the match reads the brick.
            if (!brick || !confined->m_PathToConfineTo.CheckForMatch(brick, false))
                continue;
            ++named;
            // An EXPECT, so that a brick without a polygon is reported while the count goes on.
            EXPECT_NE(brick->GetCollisionPolygon(nullptr), nullptr);
        }
        // Exactly one brick may match. With none, the polygon check above never ran and only this
        // line notices; with two, the count is 2 and the debris's starting brick would be
        // ambiguous.
        EXPECT_EQ(named, 1u);
    });
}
