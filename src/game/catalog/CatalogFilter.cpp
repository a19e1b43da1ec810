// The catalog filter record and its code tables.
#include "game/catalog/CatalogFilter.h"

#include "game/progress/Stats.h"
#include "object/PropertyDeclaration.h"

namespace {

// Defines the catalog's filter settings and the ways a search is started. The tables pair each
// numeric choice with its text, the list objects wrap them, and AddProperties binds each list to a
// filter field, so a stored text is matched against these rows. The SearchFor methods fill either
// the search text or the category tag, clear the other and raise the changed flag. OfPlayer hands
// out the filter a player record owns, making one when needed.
const CCodeStringTable GameVersions[] = {
    {0, "All Games", nullptr}, {1, "Zarn Hollow Only", nullptr}, {2, "Quenzara Only", nullptr}, {0, nullptr, nullptr}};

const CCodeStringTable DateRanges[] = {{0, "All Dates", nullptr}, {1, "3 Days", nullptr},  {2, "7 Days", nullptr},
                                       {3, "2 Weeks", nullptr},   {4, "1 Month", nullptr}, {5, "3 Months", nullptr},
                                       {6, "6 Months", nullptr},  {7, "1 Year", nullptr},  {0, nullptr, nullptr}};

const CCodeStringTable PlayedLimits[] = {{0, "Any Played Status", nullptr},
                                         {1, "Never Played", nullptr},
                                         {2, "Partially Completed", nullptr},
                                         {3, "Finished Playing", nullptr},
                                         {0, nullptr, nullptr}};

const CCodeStringTable RatingLimits[] = {{0, "All Ratings", nullptr},
                                         {1, "C Or Higher", nullptr},
                                         {2, "B Or Higher", nullptr},
                                         {3, "A Or Higher", nullptr},
                                         {0, nullptr, nullptr}};

// Both configurable columns choose from this one table, so a row added here is offered for each of
// them. Codes 1 to 9 reappear in the sort table with the same meaning, so renumbering a column
// means renumbering its sort rows too.
const CCodeStringTable CatalogColumns[] = {{0, "Blank", nullptr},
                                           {1, "Author", nullptr},
                                           {2, "Gameplay Rating", nullptr},
                                           {3, "Visuals Rating", nullptr},
                                           {4, "Date Published", nullptr},
                                           {5, "Downloads", nullptr},
                                           {6, "Installed Status", nullptr},
                                           {7, "Rings Collected", nullptr},
                                           {8, "Times Rated", nullptr},
                                           {9, "Levels", nullptr},
                                           {0, nullptr, nullptr}};

// The low part of a code names what is sorted and adding 256 reverses the direction: 4 is date old
// to new and 260 (256 + 4) is new to old; 9 and 265 do the same for levels. Overall Rating (256 +
// 12) stands first because the first row is the fallback for an unknown stored text.
const CCodeStringTable SortOptions[] = {{268, "Overall Rating", nullptr},
                                        {11, "Name", nullptr},
                                        {1, "Author", nullptr},
                                        {258, "Gameplay Rating", nullptr},
                                        {259, "Visuals Rating", nullptr},
                                        {260, "Date Published (New to Old)", nullptr},
                                        {4, "Date Published (Old to New)", nullptr},
                                        {261, "Downloads", nullptr},
                                        {6, "Installed Status", nullptr},
                                        {269, "Percent Played (Most to Least)", nullptr},
                                        {13, "Percent Played (Least to Most)", nullptr},
                                        {263, "Rings Collected (Most to Least)", nullptr},
                                        {7, "Rings Collected (Least to Most)", nullptr},
                                        {264, "Times Rated", nullptr},
                                        {9, "Levels (Least to Most)", nullptr},
                                        {265, "Levels (Most to Least)", nullptr},
                                        {0, nullptr, nullptr}};

}  // namespace

CCodeTableList GameVersionsTable(GameVersions);
CCodeTableList DateRangeTable(DateRanges);
CCodeTableList PlayedLimitTable(PlayedLimits);
CCodeTableList RatingLimitTable(RatingLimits);
CCodeTableList CatalogColumnsTable(CatalogColumns);
// The sort codes start at 268 and jump about, while in the other tables each code equals its row's
// index, hence the different list class here.
CCodeTableListNotOrdered SortOptionTable(SortOptions);

IMPLEMENT_PERSISTENT_CLASS(CCatalogFilter, 1.0f)

void CCatalogFilter::AddProperties()
{
    // A stored text that names no row reads as the first row.
    auto d = Declare<CCatalogFilter>();
    // The row texts are what gets matched on reading, so rewording a row makes settings saved with
    // the old wording fall back to the first row.
    d.List("Game Version", &CCatalogFilter::m_GameVersion, &GameVersionsTable).FallBackToDefault();
    d.List("Date Range", &CCatalogFilter::m_DateRange, &DateRangeTable).FallBackToDefault();
    d.List("Rating Limit", &CCatalogFilter::m_RatingLimit, &RatingLimitTable).FallBackToDefault();
    d.List("Played Limit", &CCatalogFilter::m_PlayedLimit, &PlayedLimitTable).FallBackToDefault();
    d.List("ConfigurableColumn1", &CCatalogFilter::m_ConfigurableColumn1, &CatalogColumnsTable).FallBackToDefault();
    d.List("ConfigurableColumn2", &CCatalogFilter::m_ConfigurableColumn2, &CatalogColumnsTable).FallBackToDefault();
    d.List("SortBy", &CCatalogFilter::m_SortBy, &SortOptionTable).FallBackToDefault();
}

CCatalogFilter::CCatalogFilter() { InitProperties(); }
CCatalogFilter::~CCatalogFilter() { FreeProperties(); }

// The name follows the prefix without a blank, so "Ann" gives "Author:Ann". The date, rating,
// played and game version limits stay in force.
void CCatalogFilter::SearchForAuthor(const CJString& author)
{
    m_SearchText = "Author:";
    m_SearchText += author;
    m_CategoryTag.Empty();
    m_FilterChanged = true;
}

// The tag goes into its own field without a prefix, and any earlier "Author:" or "Like:" text is
// dropped so that the two do not combine.
void CCatalogFilter::SearchForTag(const CJString& tag)
{
    m_CategoryTag = tag;
    m_SearchText.Empty();
    m_FilterChanged = true;
}

// Takes the set's name, not its number: "Caves" gives "Like:Caves".
void CCatalogFilter::SearchForAlsoLike(const CJString& setName)
{
    m_SearchText = "Like:";
    m_SearchText += setName;
    m_CategoryTag.Empty();
    m_FilterChanged = true;
}

// The player must not be null and keeps ownership of the result, so callers must not delete it.
CCatalogFilter* CCatalogFilter::OfPlayer(CPlayerStats* player)
{
    if (auto* filter = TemplateSafeCast<CCatalogFilter>(player->m_pCatalogFilter))
        return filter;
    auto* filter = new CCatalogFilter;
    // Reached when the cast gave null: the player either had no filter, where delete does nothing,
    // or held an object of another class, which is destroyed before its pointer is replaced.
    delete player->m_pCatalogFilter;
    player->m_pCatalogFilter = filter;
    return filter;
}
