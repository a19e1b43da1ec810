// The enemies and prizes in the shipped data: the spawning style sheet's two templates (a poison to
// clone, the ordinary ship dropping "Slow", the bombing one with its bomb), the slayer's two looks,
// the ordinary and space goals with their unlock overlay, the tutorial; and the starter levels
// that use them: Korrin Deep 3 allows both ships and holds a slayer, two starfish and their goal,
// Vessa Shallows 3 an instant gate giving "Fire Ball".
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "DataTestSupport.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickLayout.h"
#include "game/core/FrameSelectors.h"
#include "game/core/PowerUps.h"
#include "game/progress/Tutorials.h"
#include "image/SequenceList.h"

namespace {

using EnemiesData = CShippedDataTest;

// Looks a level up by its full name in the "Rounds" list. The lists must already be built, which
// the fixture's SetUp does, because ShippedList gives null for a name that isn't registered.
// Callers assert that the result isn't null before they use it.
CBrickLayout* Level(const char* name)
{
    CObjectFileArray* levels = ShippedList("Rounds");
    return TemplateSafeCast<CBrickLayout>(levels->GetCObject(levels->Find(name)));
}

}  // namespace

TEST_F(EnemiesData, TheSpaceshipsSlayerAndGoalsHaveTheirArtAndTemplates)
{
    // An ASSERT in here leaves only the lambda, which skips the remaining checks. It therefore
    // guards the pointers that are dereferenced further down, while EXPECT lets the other checks
    // go on.
    WithoutFatal([] {
        CBrickStyleSheetPoisonousSpaceship* spawner = CBrickStyleSheetPoisonousSpaceship::Instance();
        ASSERT_NE(spawner, nullptr);
        ASSERT_NE(spawner->m_pPoisonousSpaceshipToSpawn, nullptr);
        ASSERT_NE(spawner->m_pBombingSpaceshipToSpawn, nullptr);
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        // The drop is stored as an index into the power-up types, so the name is looked up rather
        // than a number written here, which would break when the list is reordered.
        EXPECT_EQ(spawner->m_pPoisonousSpaceshipToSpawn->m_PowerUpToDrop, types->Find("Slow"));
        for (CBrickPoisonousSpaceship* ship :
             {spawner->m_pPoisonousSpaceshipToSpawn, spawner->m_pBombingSpaceshipToSpawn}) {
            ASSERT_NE(ship->m_pBrickPlugInToClone, nullptr);
            // The class name is compared as text, so a plug-in of a derived class with its own
            // name fails too.
            EXPECT_STREQ(ship->m_pBrickPlugInToClone->GetClassInfo()->GetClassName(), "CBrickPlugInPoisoned");
        }
        // The bomb is what separates the two templates: its sequence has to resolve for the
        // bombing ship and must not resolve for the ordinary one.
        EXPECT_NE(BrickSequenceAt(spawner->m_pBombingSpaceshipToSpawn->m_BombSequence), nullptr);
        EXPECT_EQ(BrickSequenceAt(spawner->m_pPoisonousSpaceshipToSpawn->m_BombSequence), nullptr);

        CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
        for (const char* name : {"Poisonous Spaceship", "Bombing Spaceship", "Slayer", "Starfish Goal", "Space Goal"}) {
            SCOPED_TRACE(name);
            CBrickStyleSheet* sheet = sheets->GetObject(name);
            ASSERT_NE(sheet, nullptr);
            EXPECT_NE(BrickSequenceAt(sheet->GetPrimarySequenceIndex()), nullptr);
            EXPECT_NE(sheet->GetEditorButtonImage(), nullptr);
            EXPECT_GT(sheet->m_Name.GetEnglishString().GetLen(), 0u);
        }
        auto* slayer = TemplateSafeCast<CBrickStyleSheetSlayer>(sheets->GetObject("Slayer"));
        ASSERT_NE(slayer, nullptr);
        EXPECT_NE(BrickSequenceAt(slayer->m_NonDestructiveSequence), nullptr);
        for (const char* name : {"Starfish Goal", "Space Goal"}) {
            auto* goal = TemplateSafeCast<CBrickStyleSheetStarfishGoal>(sheets->GetObject(name));
            ASSERT_NE(goal, nullptr);
            // The expected flag follows from the name: true for "Space Goal", false for "Starfish
            // Goal". Swapped flags fail in both passes.
            EXPECT_EQ(goal->m_IsSpaceGoal, std::string(name) == "Space Goal");
            EXPECT_NE(BrickSequenceAt(goal->m_UnlockOverlaySequence), nullptr);
        }
        EXPECT_NE(CTutorialArray::Instance()->Find("Starfish", CVirtualArray::NotFound), CVirtualArray::NotFound);
    });
}

TEST_F(EnemiesData, KorrinDeepThreeAllowsBothShipsAndHoldsASlayerTwoStarfishAndTheirGoal)
{
    WithoutFatal([] {
        CBrickLayout* crown = Level("Rounds/Korrin Deep/Level 3");
        ASSERT_NE(crown, nullptr);
        EXPECT_TRUE(crown->m_AllowPoisonousSpaceship);
        EXPECT_TRUE(crown->m_AllowBombingSpaceship);
        // Counts bricks by class name. Reading a class that never occurred gives 0, so a missing
        // slayer shows up as 0 against 1.
        std::map<std::string, int> kinds;
        int starfish = 0;
        for (unsigned int i = 0; i < crown->GetNumBricks(); ++i) {
            CBrickBase* brick = crown->GetBrick(i);
            ++kinds[brick->GetClassInfo()->GetClassName()];
            // Starfish are plug-ins carried by bricks, so they are counted through the plug-in and
            // not by the brick's class. A brick without one gives null and is passed over.
            if (auto* carried =
                    TemplateSafeCast<CBrickPlugInStarFish>(brick->HasPlugIn(CBrickPlugInStarFish::SGetClassInfo()))) {
                EXPECT_TRUE(carried->GivesStarfish());
                // Both have to be ordinary starfish, to match the ordinary goal expected below and
                // not the space one.
                EXPECT_FALSE(carried->IsSpaceStarfish());
                ++starfish;
            }
        }
        EXPECT_EQ(kinds["CBrickSlayer"], 1);
        EXPECT_EQ(kinds["CBrickStarfishGoal"], 1);
        EXPECT_EQ(starfish, 2);
    });
}

TEST_F(EnemiesData, VessaShallowsThreeHasAFireBallGate)
{
    WithoutFatal([] {
        CBrickLayout* gate = Level("Rounds/Vessa Shallows/Level 3");
        ASSERT_NE(gate, nullptr);
        int gates = 0;
        // Collects the class of every brick only for the message of the last check, so a wrong
        // gate count shows what the level holds instead.
        std::string kinds;
        for (unsigned int i = 0; i < gate->GetNumBricks(); ++i)
            kinds += std::string(gate->GetBrick(i)->GetClassInfo()->GetClassName()) + " ";
        for (unsigned int i = 0; i < gate->GetNumBricks(); ++i)
            if (auto* instant = TemplateSafeCast<CBrickInstantPowerUp>(gate->GetBrick(i))) {
                EXPECT_EQ(instant->m_PowerUp, CPowerUpTypeArray::Instance()->Find("Fire Ball"));
                ++gates;
            }
        // The count also keeps the loop honest: with no gate in the level, the power-up check
        // above would never run.
        EXPECT_EQ(gates, 1) << kinds;
    });
}
