// The shipped particle systems, the smoke puff art and the level brick that runs a particle
// system: what the code relies on is there and every part of it resolves.
#include <gtest/gtest.h>

#include <string>

#include "DataTestSupport.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/effects/BrickPlugInParticleSystem.h"
#include "game/effects/ParticleSystems.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

namespace {

using ShippedParticleData = CShippedDataTest;

TEST_F(ShippedParticleData, TheDefaultSystemComesFirstAndEverySystemEmitsLoadedArt)
{
    WithoutFatal([] {
        CParticleSystemArray* systems = CParticleSystemArray::Instance();
        // One system for the default at index 0 and at least one more.
        ASSERT_GE(systems->GetNumItems(), 2u);
        EXPECT_STREQ(systems->GetJString(0).GetCharPtr(), "!Default");
        // Exactly one definition, asserted first because the next check reads element 0 of the
        // array.
        ASSERT_EQ(systems->GetObject(0u)->m_NumParticleDefinitions, 1u);
        EXPECT_EQ(systems->GetObject(0u)->m_pParticleDefinitionArray[0]->m_Sequence,
                  DefaultSequenceList.Find("ParticleBasicBlur"));
        // Set once some system has exactly two definitions, so that the shipped data keeps a case
        // where the loop over definitions goes past the first.
        bool twoDefinitions = false;
        for (unsigned int i = 0; i < systems->GetNumItems(); ++i) {
            SCOPED_TRACE(systems->GetJString(i).GetCharPtr());
            CParticleSystem* system = systems->GetObject(i);
            ASSERT_NE(system, nullptr);
            twoDefinitions |= system->m_NumParticleDefinitions == 2;
            for (unsigned int d = 0; d < system->m_NumParticleDefinitions; ++d) {
                const CParticleDefinition* def = system->m_pParticleDefinitionArray[d];
                ASSERT_NE(def, nullptr);
                EXPECT_GT(def->m_TimeToLive, 0.0f);
                // Index 0 counts as no art here, so it is refused even if the list holds a
                // sequence at that place.
                EXPECT_NE(def->m_Sequence, 0u) << "definition " << d << " shows nothing";
                CSequence* sequence = DefaultSequenceList.GetObject(def->m_Sequence);
                ASSERT_NE(sequence, nullptr);
                EXPECT_NE(sequence->GetpFrame(0), nullptr);
                // The flag and the blend mode state the same thing twice and must agree: eIntense
                // with the flag off fails, and so does the flag on with another mode.
                EXPECT_EQ(def->m_Additive, def->m_DrawBlendMode == CParticleDefinition::eIntense);
            }
        }
        EXPECT_TRUE(twoDefinitions);
    });
}

TEST_F(ShippedParticleData, SmokePuffsPlayAtARateAboveZero)
{
    // A puff lives until its frame index, advanced by the rate, reaches the frame count: at a
    // rate of 0 it would never expire.
    WithoutFatal([] {
        unsigned int puffs = 0;
        for (unsigned int i = 0; i < DefaultSequenceList.GetNumItems(); ++i) {
            const std::string name = DefaultSequenceList.GetJString(i).GetCharPtr();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: a name with the folder further in is skipped.
            if (name.rfind("Effects/Smoke/", 0) != 0)
                continue;
            SCOPED_TRACE(name);
            CSequence* sequence = DefaultSequenceList.GetObject(i);
            ASSERT_NE(sequence, nullptr);
            EXPECT_GT(sequence->GetFPS(), 0.0f);
            // A single picture wouldn't animate, so at least two frames are required.
            EXPECT_GT(sequence->GetTotalFrames(), 1u);
            ++puffs;
        }
        // Without a minimum, a renamed folder would leave the loop with nothing to check and the
        // test would still pass.
        EXPECT_GE(puffs, 2u);
    });
}

TEST_F(ShippedParticleData, KorrinDeepThreeHasABrickRunningAParticleSystem)
{
    WithoutFatal([] {
        CObjectFileArray* levels = ShippedList("Rounds");
        auto* layout = TemplateSafeCast<CBrickLayout>(levels->GetCObject(levels->Find("Rounds/Korrin Deep/Level 3")));
        ASSERT_NE(layout, nullptr);
        unsigned int found = 0;
        for (unsigned int i = 0; i < layout->GetNumBricks(); ++i) {
            CBrickBase* brick = layout->GetBrick(i);
            // The static cast relies on HasPlugIn having been asked for this very class. A null
            // result stays null through the cast and is skipped below.
            auto* plugIn = brick ? static_cast<CBrickPlugInParticleSystem*>(
                                       brick->HasPlugIn(CBrickPlugInParticleSystem::SGetClassInfo()))
                                 : nullptr;
            if (!plugIn)
                continue;
            ++found;
            // Index 0 is "!Default", as the first test checks, so the brick must name a system of
            // its own. With five systems, 1 to 4 pass, while 0 and 5 fail.
            EXPECT_NE(plugIn->m_ParticleSystem, 0u);
            EXPECT_LT(plugIn->m_ParticleSystem, CParticleSystemArray::Instance()->GetNumItems());
        }
        EXPECT_EQ(found, 1u);
    });
}

}  // namespace
