// The catalog list without its window: the filter's search operations, which lines the filtering
// pass lists, the row texts under the header's columns and the order the compare function gives.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include <cmath>

#include "LoopbackCatalogServer.h"
#include "TempDataFolder.h"

#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilter.h"
#include "game/catalog/CatalogList.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/RoundSet.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "gui/JListBox.h"
#include "object/VirtualTree.h"

namespace {

// 2026-03-15 23:30:00 UTC.
constexpr time_t Now = 1773617400;
// Stands in for the system clock so that date limits give the same answer on whatever day the
// tests run.
time_t FixedClock() { return Now; }

// The values of one catalog line in the order the tests' brace lists give them. An overall rating
// of 0 stands for an unrated set.
struct LineFields {
    unsigned int id;
    const char* name;
    const char* author;
    const char* description;
    const char* tags;
    const char* date;
    unsigned int gameVersion;
    unsigned int rounds;
    float overall;
    const char* alsoLike;
};

// The characters of a text as 8-bit ones.
std::string Text(CJString text)
{
    // A name may be held in 16-bit characters, which GetCharPtr cannot give as plain text. The
    // conversion works on the parameter, so the catalog's own string keeps its form.
    text.ConvertToASCII();
    return text.GetCharPtr();
}

// The current player's filter over a catalog the test fills, listed under a header of the
// catalog window's fixed columns (icon, "Name", "Played", "Rating") and the extra column
// "Author", on a fixed clock.
class CatalogList : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        // The set list, statistics and catalog are singletons that outlast a test, so they are
        // emptied or reloaded before the rows are built.
        CRoundSetList::Instance()->RemoveAll();
        CStats::Instance()->Load();
        ClearCatalog();
        // The order fixes the header positions used below: 0 icon, 1 name, 2 played, 3 rating, 4
        // author. A column added by a test lands at position 5.
        for (unsigned int code : {14u, 11u, 13u, 12u, 1u})
            ASSERT_TRUE(AddCatalogColumn(&m_Header, code));
        // Row texts are laid out by this static header, so it has to be set before a row is read.
        CCatalogWindowVirtualArray::s_pListHeader = &m_Header;
        m_PreviousClock = SetCatalogClock(&FixedClock);
    }
    void TearDown() override
    {
        SetCatalogClock(m_PreviousClock);
        // m_Header is destroyed with the fixture, so the static pointer to it must not remain.
        CCatalogWindowVirtualArray::s_pListHeader = nullptr;
        ClearCatalog();
        CRoundSetList::Instance()->RemoveAll();
        CTempDataFolderTest::TearDown();
    }

    static void ClearCatalog() { CCatalog::Instance()->DeleteAllLevelSets(); }
    static CCatalogFilter* Filter()
    {
        return TemplateSafeCast<CCatalogFilter>(CStats::Instance()->GetCurrentPlayer()->m_pCatalogFilter);
    }

    // Adds a line to the catalog and returns it, so a test can set fields that LineFields lacks.
    // Lines keep their order of adding, and that position is the line index Cell takes.
    static CCatalogLineFromServer* Add(const LineFields& fields)
    {
        auto* line = new CCatalogLineFromServer;
        line->ResetToDefault();
        line->m_ID = fields.id;
        line->m_Name = fields.name;
        line->m_Author = fields.author;
        line->m_Description = fields.description;
        line->m_Tags = fields.tags;
        line->m_Date = fields.date;
        line->m_GameVersion = fields.gameVersion;
        line->m_Rounds = fields.rounds;
        line->m_OverallRating = fields.overall;
        line->m_AlsoLike = fields.alsoLike;
        CCatalog::Instance()->AddLevelSet(line);
        return line;
    }
    // The current player's record of the named set, made when missing.
    static CPlayerStatsForRoundSet* Stats(const char* set)
    {
        CJString entry("Sets/");
        entry += set;
        CRoundSetList* sets = CRoundSetList::Instance();
        // The set must be in the set list before it can have a record, as records are found by its
        // index there. Find runs again afterwards to obtain that index.
        if (sets->Find(entry) == CVirtualArray::NotFound)
            sets->AddObjectToList(nullptr, entry);
        return CStats::Instance()->GetCurrentPlayer()->GetStatsForRoundSet(sets->Find(entry));
    }

    // The names of the listed rows, in list order.
    std::vector<std::string> Listed()
    {
        // Rebuild applies the current filter. A listed row can differ from its catalog index once
        // lines are filtered out, hence the way through GetCatalogLineIndex.
        m_Rows.Rebuild();
        std::vector<std::string> names;
        for (unsigned int i = 0; i < m_Rows.GetNumItems(); ++i)
            names.push_back(Text(CCatalog::Instance()->GetLevelSet(m_Rows.GetCatalogLineIndex(i))->m_Name));
        return names;
    }
    // The listed rows sorted the way the list box sorts them by that header column and
    // direction, as names.
    std::vector<std::string> Sorted(unsigned int column, CColumnSortOrder order)
    {
        m_Rows.Rebuild();
        CVirtualTreeToVirtualArrayBridge source(&m_Rows);
        std::vector<unsigned int> items(m_Rows.GetNumItems());
        for (unsigned int i = 0; i < items.size(); ++i)
            items[i] = i;
        // Sorts row numbers and not the lines themselves. A downward order turns the sign of the
        // whole comparison round, and rows that compare equal keep their list order.
        std::stable_sort(items.begin(), items.end(), [&](unsigned int a, unsigned int b) {
            const int r =
                CatalogListItemCompare(column, &source, CVirtualTree::IndexToNode(a), CVirtualTree::IndexToNode(b));
            return order == eSortDescending ? r > 0 : r < 0;
        });
        std::vector<std::string> names;
        for (unsigned int item : items)
            names.push_back(Text(CCatalog::Instance()->GetLevelSet(m_Rows.GetCatalogLineIndex(item))->m_Name));
        return names;
    }
    // The field of the named line's row under header column `column`.
    std::string Cell(unsigned int lineIndex, unsigned int column)
    {
        CJString cell;
        // Takes the text straight from the catalog line, so a cell can be read even when the
        // filter does not list that line.
        ListItemExtractColumnText(m_Rows.GetLine(lineIndex), &cell, column);
        return Text(cell);
    }

    CJHeader m_Header{nullptr};
    CCatalogWindowVirtualArray m_Rows;
    CCatalogClock m_PreviousClock = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(CatalogList, SearchOperationsSetTheirTextOrTagAndRaiseTheChange)
{
    CCatalogFilter* filter = Filter();
    ASSERT_NE(filter, nullptr);
    // A tag is set first, so that the empty tag after the author search proves the search cleared
    // it. In the same way the later searches clear what the one before left.
    filter->m_CategoryTag = "Kids";
    filter->SearchForAuthor("Ann");
    EXPECT_STREQ(filter->m_SearchText.GetCharPtr(), "Author:Ann");
    EXPECT_TRUE(filter->m_CategoryTag.IsEmpty());
    EXPECT_TRUE(filter->m_FilterChanged);

    filter->m_FilterChanged = false;
    filter->SearchForTag("Puzzle");
    EXPECT_STREQ(filter->m_CategoryTag.GetCharPtr(), "Puzzle");
    EXPECT_TRUE(filter->m_SearchText.IsEmpty());
    EXPECT_TRUE(filter->m_FilterChanged);

    filter->m_FilterChanged = false;
    filter->SearchForAlsoLike("Zig Zag");
    EXPECT_STREQ(filter->m_SearchText.GetCharPtr(), "Like:Zig Zag");
    EXPECT_TRUE(filter->m_CategoryTag.IsEmpty());
    EXPECT_TRUE(filter->m_FilterChanged);

    filter->m_FilterChanged = false;
    // Highlighting leaves the listing as it is, so it stores the name without asking for a new
    // filtering pass.
    filter->HighlightLevelset("Abyss");
    EXPECT_STREQ(filter->m_HighlightName.GetCharPtr(), "Abyss");
    EXPECT_FALSE(filter->m_FilterChanged);
}

TEST_F(CatalogList, SearchesListTheirMatchesAndOnlyLikeSkipsTheOtherTests)
{
    // The also-like text mixes IDs 3 and 4 with a space, a letter, an empty entry and a number too
    // large for 32 bits; just the two usable IDs may have an effect.
    Add({1, "Zig Zag", "Ann Smith", "fast", "Kids;Puzzle", "2026-03-10", 3, 10, 14.0f, "3; 4;x;;99999999999"});
    Add({2, "Abyss", "bob", "deep annals", "Puzzle", "2026-03-12", 3, 20, 8.0f, ""});
    Add({3, "Comet", "ANNA", "", "Space", "2025-01-01", 2, 5, 3.0f, ""});
    Add({4, "Drift", "Carl", "name: drift", "", "2026-03-14", 2, 7, 12.0f, ""});
    Add({5, "Echo", "Ann", "", "puzzle", "2026-03-01", 3, 3, 0.0f, ""});

    // Besides the names, a case gives the sum of the rounds of the listed sets; all five lines
    // together make 10 + 20 + 5 + 7 + 3 = 45.
    struct Case {
        const char* search;
        const char* tag;
        unsigned int gameVersion, dateRange, ratingLimit;
        Names listed;
        unsigned int levels;
    };
    const Names all{"Zig Zag", "Abyss", "Comet", "Drift", "Echo"};
    // A plain search also reads descriptions: "ann" finds Abyss through "annals", so 10 + 20 + 5 +
    // 3 = 38 levels. With "Author:" Abyss drops out and 18 remain. Adding date range 4 removes
    // Comet, dated 2025-01-01, and leaves 13. Tags and prefixes are matched without regard to
    // case.
    for (const Case& c : {
             // In the "Like:" rows the tag, edition, date and rating limits are ignored: "Like:zig
             // zag" lists IDs 3 and 4, 5 + 7 = 12 levels, though neither has the tag "Kids". An
             // unknown set or one without suggestions lists nothing, while "Like:" without a name
             // lists all.
             Case{"", "", 0, 0, 0, all, 45},
             Case{" \t ", "", 0, 0, 0, all, 45},
             Case{"ann", "", 0, 0, 0, {"Zig Zag", "Abyss", "Comet", "Echo"}, 38},
             Case{"author:ANN ", "", 0, 0, 0, {"Zig Zag", "Comet", "Echo"}, 18},
             Case{"Author:ann", "", 2, 0, 0, {"Zig Zag", "Echo"}, 13},
             Case{"Author:ann", "SPACE", 0, 0, 0, {"Comet"}, 5},
             Case{"Author:ann", "", 0, 4, 0, {"Zig Zag", "Echo"}, 13},
             Case{"Author:ann", "", 0, 0, 1, {"Zig Zag"}, 10},
             Case{"Name:ABY", "", 0, 0, 0, {"Abyss"}, 20},
             Case{"Name:drift", "puzzle", 0, 0, 0, {}, 0},
             Case{"", "puzzle", 1, 0, 0, {}, 0},
             Case{"", "puzzle", 2, 0, 0, {"Zig Zag", "Abyss", "Echo"}, 33},
             Case{"Like:zig zag", "Kids", 2, 1, 3, {"Comet", "Drift"}, 12},
             Case{"Like:Nobody", "", 0, 0, 0, {}, 0},
             Case{"Like:", "Kids", 2, 1, 3, all, 45},
             Case{"Like:Abyss", "", 0, 0, 0, {}, 0},
         }) {
        CCatalogFilter* filter = Filter();
        filter->m_SearchText = c.search;
        filter->m_CategoryTag = c.tag;
        filter->m_GameVersion = c.gameVersion;
        filter->m_DateRange = c.dateRange;
        filter->m_RatingLimit = c.ratingLimit;
        EXPECT_EQ(Listed(), c.listed) << '"' << c.search << "\" tag " << c.tag;
        EXPECT_EQ(m_Rows.GetTotalLevels(), c.levels) << '"' << c.search << "\" tag " << c.tag;
    }
}

TEST_F(CatalogList, TheDateLimitKeepsItsCutoffDayInUtcAndDropsTheDayBefore)
{
    // Half past eleven at night in UTC is already the next day fourteen hours east: the cutoff
    // still counts from the UTC date.
    const char* previousZone = getenv("TZ");
    // Copied, because the text getenv points to may change once setenv runs. The pointer itself is
    // used later just to tell whether a zone was set.
    const std::string savedZone = previousZone ? previousZone : "";
    // POSIX counts zones west of UTC as positive, so -14 lies fourteen hours ahead: the fixed
    // clock reads 13:30 on 16 March there.
    setenv("TZ", "<+14>-14", 1);
    // Makes the C library take up the changed variable for local time.
    tzset();

    Add({1, "Cutoff Day", "", "", "", "2026-03-08", 3, 1, 0.0f, ""});
    Add({2, "Cutoff Day Late", "", "", "", "2026-03-08 23:59:59", 3, 1, 0.0f, ""});
    Add({3, "Day Before", "", "", "", "2026-03-07 23:59:59", 3, 1, 0.0f, ""});
    Add({4, "Today", "", "", "", "2026-03-15", 3, 1, 0.0f, ""});
    Add({5, "Undated", "", "", "", "", 3, 1, 0.0f, ""});
    Add({6, "Last Year", "", "", "", "2025-03-15", 3, 1, 0.0f, ""});
    Add({7, "Longer Ago", "", "", "", "2025-03-14", 3, 1, 0.0f, ""});

    struct Case {
        unsigned int dateRange;
        Names listed;
    };
    // Range 2 reaches back seven days, from 15 to 8 March, whatever the hour in the line's date.
    // Counted from the local 16 March, the cutoff would be the 9th and both cutoff lines would be
    // lost. Range 7 keeps 2025-03-15 and drops the day before; an undated line appears with no
    // limit alone.
    for (const Case& c : {
             Case{2, {"Cutoff Day", "Cutoff Day Late", "Today"}},
             Case{1, {"Today"}},
             Case{7, {"Cutoff Day", "Cutoff Day Late", "Day Before", "Today", "Last Year"}},
             Case{0, {"Cutoff Day", "Cutoff Day Late", "Day Before", "Today", "Undated", "Last Year", "Longer Ago"}},
         }) {
        Filter()->m_DateRange = c.dateRange;
        EXPECT_EQ(Listed(), c.listed) << DateRangeTable.GetString(c.dateRange);
    }

    // An unset variable is removed again and not set to an empty text, which the C library would
    // treat differently. tzset then has to run once more.
    if (previousZone)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(CatalogList, PlayedShowsProgressRoundedAwayFromItsEndsAndRingsCountFivePerLevel)
{
    struct Case {
        const char* name;
        unsigned int rounds, completed, points, rings;
        const char* played;  // the "Played" cell
        const char* ringsCell;
        unsigned int limit;  // the played limit that lists it
    };
    // Progress that has begun shows at least 1%, and unfinished progress at most 99%: 1 of 1000
    // gives 1%, and 199 of 200, or 99.5%, gives 99%. Points without a finished level also give 1%,
    // and 999 of 4 stops at 100%. Rings are measured against five per level, so 10 rings in 4
    // levels are 10 of 20, or 50%.
    const Case cases[] = {
        {"Finished", 10, 10, 900, 50, "100%", "100%", 3},
        {"Past The End", 4, 999, 0, 0, "100%", "", 3},
        {"Under One Percent", 1000, 1, 10, 1, "1%", "1%", 2},
        {"Scored Only", 50, 0, 10, 0, "1%", "", 2},
        {"Nearly Done", 200, 199, 10, 999, "99%", "99%", 2},
        {"Half", 4, 2, 10, 10, "50%", "50%", 2},
        {"Opened Only", 8, 0, 0, 0, "", "", 1},
        {"Never Opened", 8, 0, 0, 0, "", "", 1},
    };
    unsigned int id = 0;
    for (const Case& c : cases) {
        Add({++id, c.name, "", "", "", "2026-01-01", 3, c.rounds, 0.0f, ""});
        // This set gets no record at all, while "Opened Only" gets one with nothing in it; both
        // must show empty cells and count as not played.
        if (std::string(c.name) == "Never Opened")
            continue;
        CPlayerStatsForRoundSet* stats = Stats(c.name);
        stats->m_NumberOfRoundsCompleted = c.completed;
        stats->m_CareerTotals.m_PointsScored = c.points;
        for (unsigned int ring = 0; ring < c.rings; ++ring)
            stats->SetWasCoinFound(ring / 5, ring % 5 + 1, true, 0);
    }
    // A name held in 16-bit characters still finds the player's record.
    CCatalog::Instance()->GetLevelSet(0)->m_Name.ConvertToUnicode();
    // Makes sure the name really is in 16-bit form, or the lookup below would prove nothing.
    ASSERT_TRUE(CCatalog::Instance()->GetLevelSet(0)->m_Name.IsUnicode());
    // The extra column 2 shows the rings.
    ASSERT_TRUE(AddCatalogColumn(&m_Header, CCatalogFilter::eRingsCollected));
    for (unsigned int i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Cell(i, 2), cases[i].played) << cases[i].name;
        EXPECT_EQ(Cell(i, 5), cases[i].ringsCell) << cases[i].name;
    }

    // The expected names come from the same table: limit 1 lists sets not played, 2 those in
    // progress and 3 the finished ones, in catalog order.
    for (unsigned int limit = 1; limit <= 3; ++limit) {
        Filter()->m_PlayedLimit = limit;
        Names expected;
        for (const Case& c : cases)
            if (c.limit == limit)
                expected.push_back(c.name);
        EXPECT_EQ(Listed(), expected) << PlayedLimitTable.GetString(limit);
    }
}

TEST_F(CatalogList, AnUnratedSpotlightSetLeadsTheDefaultOrderAndEqualRatingsGoByName)
{
    // A saved sort option that no longer exists reads as the first row, the overall rating,
    // which sorts the "Rating" column (header position 3) downwards.
    CCatalogFilter* filter = Filter();
    CProperty* sortBy = CCatalogFilter::SGetClassInfo()->FindProperty("SortBy");
    ASSERT_NE(sortBy, nullptr);
    sortBy->SetValueFromAscii(AsInstanceData(filter), "Most Liked", nullptr);
    ASSERT_EQ(filter->m_SortBy, 0u);
    EXPECT_STREQ(SortOptionTable.GetString(filter->m_SortBy), "Overall Rating");
    const unsigned int code = SortOptionTable.GetCodeForIndex(filter->m_SortBy);
    // A sort option's code is 256 plus the ID of the column it sorts by, which links the option to
    // a header position.
    ASSERT_EQ(code, 256u + CCatalogFilter::eRating);
    ASSERT_EQ(m_Header.GetColumnID(3), CCatalogFilter::eRating);

    // Two sets share the rating 12.0 so that their order depends on the name, with different
    // capitals to show that case does not matter.
    Add({1, "Bravo", "", "", "", "2026-01-01", 3, 1, 12.0f, ""});
    Add({2, "alpha", "", "", "", "2026-01-01", 3, 1, 12.0f, ""});
    Add({3, "Low Star", "", "", "", "2026-01-01", 3, 1, 2.0f, ""})->m_Featured = 1;
    Add({4, "Top", "", "", "", "2026-01-01", 3, 1, 14.6f, ""});
    Add({5, "Rated Star", "", "", "", "2026-01-01", 3, 1, 9.0f, ""})->m_Featured = 2;
    Add({6, "Unrated", "", "", "", "2026-01-01", 3, 1, 0.0f, ""});
    // The player's own grade replaces the average and ends the spotlight for that aspect only.
    CRatingData::OfSet(Stats("Rated Star"))->SetOverallRating(5);
    // The player's 12 replaces the average of 14.6, so Top now ties with Bravo and alpha.
    // Downwards the names run backwards: Top, Bravo, alpha.
    CRatingData::OfSet(Stats("Top"))->SetOverallRating(12);

    // The list box reverses the whole comparison for a downward column, names of equal ratings
    // included.
    EXPECT_EQ(Sorted(3, eSortDescending), (Names{"Low Star", "Top", "Bravo", "alpha", "Rated Star", "Unrated"}));
    // The exact mirror of the downward order, so the unrated set comes first and the spotlight
    // last.
    EXPECT_EQ(Sorted(3, eSortAscending), (Names{"Unrated", "Rated Star", "alpha", "Bravo", "Top", "Low Star"}));
    // An unrated spotlight set shows the word instead of its average of 2.0. Rated Star, given a 5
    // by the player, shows the grade D, and a set without a rating shows nothing.
    EXPECT_EQ(Cell(2, 3), "Spotlight");
    EXPECT_EQ(Cell(4, 3), "D");
    EXPECT_EQ(Cell(3, 3), "B+");
    EXPECT_EQ(Cell(5, 3), "");

    // The gameplay column keeps the spotlight of the set rated overall only.
    ASSERT_TRUE(AddCatalogColumn(&m_Header, CCatalogFilter::eGameplayRating));
    EXPECT_EQ(Cell(4, 5), "Spotlight");
    // Rated Star has a spotlight count of 2 and Low Star 1. The other four have no gameplay
    // rating, so they tie and follow by name, backwards.
    EXPECT_EQ(Sorted(5, eSortDescending), (Names{"Rated Star", "Low Star", "Unrated", "Top", "Bravo", "alpha"}))
        << "a bigger spotlight count first";

    // Rows of another list compare equal.
    CVirtualTreeToVirtualArrayBridge other(nullptr);
    // The bridge holds no array, so there are no catalog lines to compare and the answer is 0.
    EXPECT_EQ(CatalogListItemCompare(3, &other, CVirtualTree::IndexToNode(0), CVirtualTree::IndexToNode(1)), 0);
}

TEST_F(CatalogList, RowsShowEveryColumnAndSortTheirCellsByKind)
{
    // The name ends in two spaces to show that its cell is trimmed while the stored name keeps
    // them.
    CCatalogLineFromServer* a = Add({1, "Orbalith Trip  ", "Zed", "", "Kids", "2026-03-01", 3, 12, 7.0f, ""});
    a->m_Downloads = 1234567;
    a->m_OverallRatings = 42;
    a->m_Prerelease = true;
    a->m_Installed = true;
    CCatalogLineFromServer* b = Add({2, "Beta", "amy", "", "", "2024-12-31", 2, 3, 0.0f, ""});
    b->m_Downloads = 0;
    b->m_OverallRatings = 7;
    Stats("Beta")->m_NumberOfRoundsCompleted = 2;

    m_Header.RemoveAllColumns();
    // Codes 0 and 10 add no column, so 15 codes give 13 columns. Code 1 is at position 0, and
    // after the gap code 11 is at position 9.
    for (unsigned int code = 0; code <= 14; ++code)
        EXPECT_EQ(AddCatalogColumn(&m_Header, code), code != 0 && code != 10) << code;
    ASSERT_EQ(m_Header.GetNumColumns(), 13u);
    // One field per column, parted by tabs, with empty fields kept so that the positions stay
    // right. Downloads are grouped by thousands, and the prerelease mark follows the trimmed name.
    EXPECT_EQ(std::string(m_Rows.GetLine(0).GetCharPtr()),
              "Zed\t\t\t2026-03-01\t1,234,567\tInstalled\t\t42\t12\tOrbalith Trip (PRERELEASE)\tC-\t\t3");
    // Zero downloads and a rating of 0 leave their cells empty, and 2 of 3 levels round to 67%.
    EXPECT_EQ(std::string(m_Rows.GetLine(1).GetCharPtr()), "amy\t\t\t2024-12-31\t\t\t\t7\t3\tBeta\t\t67%\t2");
    EXPECT_TRUE(m_Rows.GetLine(2).IsEmpty()) << "past the catalog";

    struct Case {
        unsigned int column;  // header position (code - 1, or - 2 past 10)
        Names ascending;
    };
    const Names byName{"Beta", "Orbalith Trip  "};
    const Names reversed{"Orbalith Trip  ", "Beta"};
    // Counts are compared as numbers: 7 ratings come before 42 and 3 levels before 12, although as
    // text both pairs would go the other way.
    for (const Case& c : {
             Case{0, byName},     // author, ignoring case
             Case{3, byName},     // date as text
             Case{4, byName},     // downloads
             Case{5, byName},     // status text: empty first
             Case{7, byName},     // times rated
             Case{8, byName},     // levels
             Case{9, byName},     // name
             Case{11, reversed},  // played cell as a number: none below 67%
             Case{12, byName},    // edition
         })
        EXPECT_EQ(Sorted(c.column, eSortAscending), c.ascending) << "column " << m_Header.GetColumnID(c.column);
}

TEST_F(CatalogList, WhileTransfersRunTheRowsShowTheirProgress)
{
    CLoopbackCatalogServer server;
    ASSERT_TRUE(server.Start());
    // The reply is slow so that the loops below catch the transfer while it is still running.
    server.SetReply("/slow", CScriptedReply::Slow(std::string(6000, 'q'), 1500, 60));
    CCatalogLineFromServer* line = Add({1, "Zig Zag", "Ann", "", "", "2026-01-01", 3, 4, 0.0f, ""});
    line->m_Installed = true;
    ASSERT_TRUE(AddCatalogColumn(&m_Header, CCatalogFilter::eInstalledStatus));

    // While the catalog itself downloads, the list holds one row of its state.
    CWebTransfer catalog;
    m_Rows.SetCatalogTransfer(&catalog);
    // Replaces the listing by a single row without a catalog line behind it, so the total of
    // levels is 0.
    m_Rows.RebuildSpecial1Item();
    ASSERT_EQ(m_Rows.GetNumItems(), 1u);
    EXPECT_EQ(m_Rows.GetTotalLevels(), 0u);
    EXPECT_STREQ(m_Rows.GetString(0), "\tDownloading catalog...");
    catalog.Begin(CJString(server.GetURL("/slow").c_str()));
    std::vector<std::string> rows, expected;
    while (!catalog.GetIsDone()) {
        catalog.Update();
        // The expected text is worked out from the byte count read here, with no Update before the
        // row is read, so both describe the same moment.
        const double bytes = catalog.GetDownloadedBytes();
        if (bytes > 0.0 && !catalog.GetIsDone()) {
            rows.push_back(m_Rows.GetJString(0).GetCharPtr());
            // Part of a thousand counts as a whole one: 1500 bytes show as "2KB".
            expected.push_back("\tDownloading catalog... " + std::to_string(int(std::ceil(bytes / 1000.0))) + "KB");
        }
        usleep(2000);
    }
    // If the loop saw no progress, both lists would be empty and the comparison below would pass
    // without testing anything.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows, expected) << "no length: the kilobytes so far, rounded up";
    // The same item gives the catalog line once the transfer is done, in header order: edition 3,
    // name, empty played and rating cells, author and status.
    EXPECT_EQ(std::string(m_Rows.GetString(0)), "3\tZig Zag\t\t\tAnn\tInstalled") << "done: the line itself";

    // A set's own download shows in its status until it ends.
    CWebTransfer download;
    // While a download is attached and unfinished, its state takes the place of "Installed",
    // although the flag stays set.
    line->m_pDownload = &download;
    EXPECT_EQ(Cell(0, 5), "Downloading");
    download.Begin(CJString(server.GetURL("/slow").c_str()));
    bool sawProgress = false;
    while (!download.GetIsDone()) {
        download.Update();
        if (download.GetDownloadedBytes() > 0.0 && !download.GetIsDone()) {
            // The server gives no length, so there is no total to divide by and the percentage
            // stays at 0 while bytes arrive.
            EXPECT_EQ(Cell(0, 5), "DL 0%") << "no length: no fraction";
            sawProgress = true;
        }
        usleep(2000);
    }
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(Cell(0, 5), "Installed");
    // Both transfers are local to this test, so the line and the rows let go of them before they
    // are destroyed.
    line->m_pDownload = nullptr;
    m_Rows.SetCatalogTransfer(nullptr);
}

}  // namespace
