// The achievements in the shipped data: every name the award rules and the trophies give is a
// definition with a name shown to the player and both its pictures, the name contract holds each
// of them, and the announcement has its heading and its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DataTestSupport.h"
#include "NameContract.h"
#include "game/progress/GeneralObjects.h"
#include "game/progress/Achievements.h"
#include "image/Sequence.h"
#include "sound/Audio.h"

namespace {

using AchievementData = CShippedDataTest;

bool SequenceHasAFrame(unsigned int index)
{
    if (index == 0)
        return false;
    CSequence* sequence = DefaultSequenceList.GetObject(index);
    return sequence && sequence->GetTotalFrames() > 0 && sequence->GetpFrame(0);
}

}  // namespace

TEST_F(AchievementData, EveryAwardedNameIsADefinitionWithItsTextsAndBothPictures)
{
    WithoutFatal([] {
        CAchievementArray* list = CAchievementArray::Instance();
        EXPECT_EQ(list->Find("!None"), 0u);
        for (const char* name : AchievementNames::kAll) {
            SCOPED_TRACE(name);
            const unsigned int index = list->Find(name);
            ASSERT_NE(index, CVirtualArray::NotFound);
            CAchievement* achievement = list->GetObject(index);
            ASSERT_NE(achievement, nullptr);
            EXPECT_FALSE(achievement->m_DisplayName.GetLocalString().IsEmpty());
            EXPECT_FALSE(achievement->m_Description.GetLocalString().IsEmpty());
            EXPECT_TRUE(SequenceHasAFrame(achievement->m_EarnedImage));
            EXPECT_TRUE(SequenceHasAFrame(achievement->m_UnEarnedImage));
            EXPECT_NE(achievement->m_EarnedImage, achievement->m_UnEarnedImage);

            const auto& contract = NameContract();
            EXPECT_TRUE(std::any_of(contract.begin(), contract.end(), [name](const CNameContractEntry& row) {
                return std::strcmp(row.m_List, "Achievement") == 0 && std::strcmp(row.m_Name, name) == 0 &&
                       row.m_Kind == CLookupKind::eFindNoFail;
            }));
        }

        const CAchievementDisplayOptions& options = CAchievementDisplayOptions::Instance();
        EXPECT_FALSE(options.m_JustEarnedText.GetLocalString().IsEmpty());
        EXPECT_EQ(options.m_JustEarnedSound, CAudioArray::Instance()->Find("Achievement Earned"));
        EXPECT_NE(options.m_JustEarnedSound, 0u);
    });
}
