// The effects' stand-ins: the lists are empty, records hold their declared defaults, no music is
// picked.
#include <gtest/gtest.h>

#include "game/effects/Backgrounds.h"
#include "game/effects/ParticleGenerators.h"
#include "image/PixelTypes.h"

TEST(EffectStandIns, ListsAreEmptyAndRecordsHoldTheirDefaults)
{
    EXPECT_EQ(ParticleGeneratorInfoList.GetNumItems(), 0u);
    // With no items, even index 0 is out of range, and the lookup has to answer null.
    EXPECT_EQ(ParticleGeneratorInfoList.GetObject(0u), nullptr);
    EXPECT_EQ(ParticleGeneratorInfoList.Find("Ball Hit Brick"), CVirtualArray::NotFound);
    EXPECT_EQ(CBackgroundDefinitionList::Instance()->FindByName("Common"), nullptr);

    CParticleGeneratorInfo generator;
    EXPECT_EQ(generator.m_Particles, 4u);
    EXPECT_EQ(generator.m_Velocity, 30.0f);
    // 2π as a float, a full turn in radians, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(generator.m_ConeAngle, 6.2831855f);
    // The total is 0 because the generator starts without types; a type made on its own already
    // weighs 10.
    EXPECT_EQ(generator.m_ParticleTypes.GetTotalWeight(), 0u);
    CParticleType type;
    EXPECT_EQ(type.m_Weight, 10u);

    CMusicPickerDefault picker;
    CBackgroundDefinition background;
    EXPECT_EQ(picker.GetMusicMixerData(&background), nullptr);
    EXPECT_TRUE(background.m_ShowScoreboard);
    CColor shadow;
    // Only the returned flag is checked, not the colour in shadow.
    EXPECT_FALSE(background.GetDrawShadows(&shadow));
}
