// A player's rating of a level set, which "Stats.dat" keeps: marked unsent by every change of a
// grade or of the tags, the grade names, and the master tag list.
#include <gtest/gtest.h>

#include "game/progress/Ratings.h"

namespace {

TEST(Ratings, ARatingIsUnsentAfterAnyChangeOfAGradeOrOfItsTags)
{
    CRatingData rating;
    rating.ResetToDefault();
    EXPECT_TRUE(rating.m_DidSend);
    rating.SetOverallRating(0);
    rating.SetTags(CJString());
    rating.SetPercentComplete(80);
    EXPECT_TRUE(rating.m_DidSend);  // nothing changed but the percentage
    rating.SetFunRating(12);
    EXPECT_FALSE(rating.m_DidSend);
    rating.m_DidSend = true;
    rating.SetTags(CJString("kids"));
    EXPECT_FALSE(rating.m_DidSend);
    rating.m_DidSend = true;
    rating.SetGraphicsRating(0);
    rating.SetTags(CJString("kids"));
    EXPECT_TRUE(rating.m_DidSend);
    EXPECT_EQ(rating.GetFunRating(), 12);
}

TEST(Ratings, GradesRoundToTheNearestCodeHalvesToEven)
{
    struct Case {
        float rating;
        const char* grade;
    };
    for (const Case& c :
         {Case{0.0f, ""}, Case{-2.0f, ""}, Case{0.4f, "F"}, Case{2.5f, "F"}, Case{3.4f, "F"}, Case{3.5f, "D-"},
          Case{4.5f, "D-"}, Case{5.5f, "D+"}, Case{11.0f, "B"}, Case{14.6f, "A+"}, Case{99.0f, "A+"}})
        EXPECT_STREQ(CRatingData::GetNameForRating(c.rating).GetCharPtr(), c.grade) << c.rating;
}

TEST(RatingTags, TheMasterListAlwaysHoldsKidsAndFindsWithoutCase)
{
    CDynamicList* tags = CRatingData::GetTagList();
    ASSERT_GE(tags->GetNumItems(), 1u);
    EXPECT_STREQ(tags->GetString(0), "Kids");
    tags->RemoveAll();
    EXPECT_EQ(CRatingData::GetTagList()->GetNumItems(), 1u);
    EXPECT_EQ(CRatingData::GetTagList()->Find("KIDS"), 0u);
    EXPECT_EQ(CRatingData::GetTagList(), tags);
}

}  // namespace
