// The catalog records "Stats.dat" keeps: the filter's fallback to the first row, and the ";"
// lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilter.h"

namespace {

// The sort is first moved to a real row, whose code 261 is 256 plus column code 5, the downloads.
// Row 0 after the unknown name is then a real fallback and not the starting value.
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
    // Leading and doubled separators produce empty pieces, while one at the end adds none: "a;b;"
    // gives two pieces and ";a" gives an empty one and "a".
    for (const Case& c : {Case{"", {}}, Case{"a", {"a"}}, Case{"a;b;", {"a", "b"}}, Case{"a;;b", {"a", "", "b"}},
                          Case{";a", {"", "a"}}}) {
        CArrayNonPOD<CJString> pieces;
        // The array starts with an entry in it, so the comparison also proves that Explode empties
        // its output first.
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
