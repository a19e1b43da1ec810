// Particle generators as the list "Particle Generators" reads them: the burst's fields and its
// weighted types from a ".PGen" file, and a file of another class refused.
#include <gtest/gtest.h>

#include "FatalCatcher.h"
#include "TempDataFolder.h"
#include "game/core/ParticleGenerators.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

namespace {

// Writes a small generator file into a temporary data folder, reads it through the global
// generator list and compares the resulting fields. SetUp fills the sequence list first and lists
// the generator files last, so each test starts with "Burst" listed and the sequences it names
// present. The parsing itself is expected inside GetObject, which the tests wrap in CatchFatal.
// The dealing test at the end stands apart: it builds its types in memory and needs neither folder
// nor lists.
class ParticleGenerators : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        DefaultSequenceList.RemoveAll();
        for (const char* name : {"!None", "Spark", "Smoke"}) {
            auto* sequence = new CSequence;
            sequence->ResetToDefault();
            DefaultSequenceList.AddObjectToList(sequence, CJString(name));
        }
        // Smoke leaves out its weight on purpose, so that the default is tested beside Spark's
        // explicit 3.
        Write(Data("Resources/Burst.PGen"),
              "CParticleGeneratorInfo\r\n{\r\n\tParticles=7\r\n\tVelocity=45\r\n\tCone Angle=1.5\r\n"
              "\tParticle Types=Array\r\n\t{\r\n\t\tArray Count=2\r\n"
              "\t\tArray Item=CParticleType\r\n\t\t{\r\n\t\t\tParticle Type=Spark\r\n\t\t\tWeight=3\r\n\t\t}\r\n"
              "\t\tArray Item=CParticleType\r\n\t\t{\r\n\t\t\tParticle Type=Smoke\r\n\t\t}\r\n\t}\r\n"
              "\tFraction Of Life Spent Fading Out=0.25\r\n}\r\n");
        ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources", 0);
    }
    void TearDown() override
    {
        // Both lists are global, so entries left here would carry over into the next test.
        ParticleGeneratorInfoList.RemoveAll();
        DefaultSequenceList.RemoveAll();
        CTempDataFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(ParticleGenerators, AGeneratorFileGivesTheBurstAndItsWeightedTypes)
{
    CParticleGeneratorInfo* burst = nullptr;
    // A fatal error while reading then fails the assertion below with its output as the message.
    const FatalResult result = CatchFatal([&] { burst = ParticleGeneratorInfoList.GetObject("Burst"); });
    ASSERT_FALSE(result.exited) << result.output;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->m_Particles, 7u);
    EXPECT_FLOAT_EQ(burst->m_Velocity, 45.0f);
    EXPECT_FLOAT_EQ(burst->m_ConeAngle, 1.5f);
    EXPECT_FLOAT_EQ(burst->m_FractionOfLifeSpentFadingOut, 0.25f);
    const CParticleTypesList types = burst->GetParticleTypes();
    ASSERT_EQ(types.GetCount(), 2u);
    EXPECT_EQ(types.GetType(0).m_ParticleType, DefaultSequenceList.Find("Spark"));
    EXPECT_EQ(types.GetType(0).m_Weight, 3u);
    EXPECT_EQ(types.GetType(1).m_ParticleType, DefaultSequenceList.Find("Smoke"));
    EXPECT_EQ(types.GetType(1).m_Weight, 10u) << "the default weight";
    // Spark's 3 plus Smoke's default 10.
    EXPECT_EQ(types.GetTotalWeight(), 13u);

    // A fresh generator: four particles at 30 pixels per second in a full circle, no types.
    CParticleGeneratorInfo fresh;
    fresh.ResetToDefault();
    EXPECT_EQ(fresh.m_Particles, 4u);
    EXPECT_FLOAT_EQ(fresh.m_Velocity, 30.0f);
    // The angle is in radians: 2 pi is the full circle.
    EXPECT_FLOAT_EQ(fresh.m_ConeAngle, 6.2831855f);
    EXPECT_EQ(fresh.GetParticleTypes().GetTotalWeight(), 0u);
}

TEST_F(ParticleGenerators, AFileOfAnotherClassIsRefused)
{
    // The class is a known one, valid as an array item in "Burst", but not as the outermost object
    // of a generator file.
    Write(Data("Resources/Wrong.PGen"), "CParticleType\r\n{\r\n}\r\n");
    // SetUp listed the folder before this file was written, so it has to be listed again.
    ParticleGeneratorInfoList.BuildObjectList(nullptr, "Resources", 0);
    const FatalResult result = CatchFatal([] { ParticleGeneratorInfoList.GetObject("Wrong"); });
    EXPECT_TRUE(result.exited);
    // The message is checked too, so that a fatal exit for another reason does not pass.
    EXPECT_NE(result.output.find("File contains invalid class type of CParticleType"), std::string::npos)
        << result.output;
}

TEST(ParticleTypesList, DealingFollowsTheCumulativeShares)
{
    // The expected counts are differences of running shares rounded down. Weights 1, 1, 1 with
    // count 2 give running shares 2/3, 4/3 and 2, so 0, 1 and 2, and the types get 0, 1, 1. The
    // last share is the whole count, so none is lost to rounding unless the total weight is 0,
    // where nothing is dealt.
    const struct {
        std::vector<unsigned int> weights;
        unsigned int count;
        std::vector<unsigned int> dealt;
    } cases[] = {
        {{1, 1, 2}, 4, {1, 1, 2}}, {{30, 10}, 8, {6, 2}},     {{5}, 3, {3}},       {{0, 4}, 2, {0, 2}},
        {{0, 0}, 3, {0, 0}},       {{1, 1, 1}, 2, {0, 1, 1}}, {{2, 1}, 0, {0, 0}}, {{1, 3}, 1, {0, 1}},
    };
    for (const auto& test : cases) {
        std::vector<CParticleType> types(test.weights.size());
        for (size_t i = 0; i < types.size(); ++i)
            types[i].m_Weight = test.weights[i];
        // 99 occurs in no expected result, so an entry that DealParticles leaves unwritten shows
        // up, also where zeros are due.
        std::vector<unsigned int> dealt(types.size(), 99);
        CParticleTypesList(types.data(), unsigned(types.size())).DealParticles(test.count, dealt.data());
        EXPECT_EQ(dealt, test.dealt) << "count " << test.count;
    }
}
