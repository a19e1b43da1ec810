// The catalog records "Stats.dat" keeps: a rating marked unsent by every change of a grade or
// of the tags, the grade names, the filter's fallback to the first row, and the ";" lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilter.h"
#include "game/catalog/Ratings.h"

namespace {

TEST(CatalogData, ARatingIsUnsentAfterAnyChangeOfAGradeOrOfItsTags)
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

TEST(CatalogData, GradesRoundToTheNearestCodeHalvesToEven)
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

TEST(CatalogData, AFilterNameNoRowHoldsReadsAsTheFirstRow)
{
    CCatalogFilter filter;
    filter.ResetToDefault();
    CProperty* sort = CCatalogFilter::SGetClassInfo()->FindProperty("SortBy");
    ASSERT_NE(sort, nullptr);
    sort->SetValueFromAscii(AsInstanceData(&filter), "Downloads", nullptr);
    EXPECT_EQ(SortOptionTable.GetCodeForIndex(filter.m_SortBy), 261u);
    sort->SetValueFromAscii(AsInstanceData(&filter), "Most Liked", nullptr);
    EXPECT_EQ(filter.m_SortBy, 0u);
    EXPECT_EQ(CatalogColumnsTable.GetNumItems(), 10u);
    EXPECT_STREQ(DateRangeTable.GetString(7), "1 Year");
}

TEST(CatalogData, TextsSplitAtEverySeparatorAndJoinAgain)
{
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    for (const Case& c : {Case{"", {}}, Case{"a", {"a"}}, Case{"a;b;", {"a", "b"}}, Case{"a;;b", {"a", "", "b"}},
                          Case{";a", {"", "a"}}}) {
        CArrayNonPOD<CJString> pieces;
        pieces.Add(CJString("left over"));
        Explode(CJString(";"), CJString(c.text), &pieces);
        std::vector<std::string> got;
        for (const CJString& piece : pieces)
            got.push_back(piece.GetCharPtr());
        EXPECT_EQ(got, c.pieces) << c.text;
    }
    CArrayNonPOD<CJString> items;
    EXPECT_TRUE(Implode(CJString(", "), &items).IsEmpty());
    items.Add(CJString("x"));
    items.Add(CJString("y"));
    EXPECT_STREQ(Implode(CJString(", "), &items).GetCharPtr(), "x, y");
}

}  // namespace
