// The catalog list's rows, its filtering pass, its columns and the order of its rows.
#include "game/catalog/CatalogList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/catalog/CatalogData.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/ProductInfo.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "gui/JListBox.h"
#include "object/VirtualTree.h"
#include "runtime/LocalizedText.h"
#include "runtime/MiscMath.h"

namespace {

// Turns catalog lines into the list's tab-separated rows, picks the lines to list and compares
// them for sorting. Rebuild stores the catalog indices of the lines that pass the current player's
// filter; GetLine later makes the text of each. GetLine also refreshes the shown ratings, tags and
// percent played kept in the catalog line, and both the filter tests and the rating comparison
// read those fields, so it has to run first. The cells follow the columns of the shared list
// header.
CTranslatedJString AuthorHeaderString("Author");
CTranslatedJString GameplayHeaderString("Gameplay");
CTranslatedJString VisualsHeaderString("Visuals");
CTranslatedJString DateHeaderString("Date");
CTranslatedJString DownloadsHeaderString("Downloads");
CTranslatedJString StatusHeaderString("Status");
CTranslatedJString RingsHeaderString("Rings");
CTranslatedJString TimesRatedHeaderString("Times Rated");
CTranslatedJString LevelsHeaderString("Levels");
CTranslatedJString NameHeaderString("Name");
CTranslatedJString RatingHeaderString("Rating");
CTranslatedJString PlayedHeaderString("Played");

CTranslatedJString SpotlightString("Spotlight");
CTranslatedJString InstalledString("Installed");
CTranslatedJString DownloadingString("Downloading");
CTranslatedJString DownloadShortString("DL", "Short for download");
CTranslatedJString DownloadingCatalogString("Downloading catalog...");
const char* const PrereleaseSuffix = " (PRERELEASE)";

// Needs to be a lasting object, because the icon column's entry below keeps only a pointer to its
// header text.
const CJString EmptyHeaderText;

// Entries are found by code and not by position, so their order here is free. The type matters
// beyond drawing: the comparison reads cells of numeric columns as numbers where it has to compare
// by cell text.
const CCatalogColumnInfo Columns[] = {
    {CCatalogFilter::eAuthor, &AuthorHeaderString, 160, eJustifyLeft, eColumnText, eSortAscending},
    {CCatalogFilter::eGameplayRating, &GameplayHeaderString, 80, eJustifyLeft, eColumnText, eSortDescending},
    {CCatalogFilter::eVisualsRating, &VisualsHeaderString, 80, eJustifyLeft, eColumnText, eSortDescending},
    {CCatalogFilter::eDatePublished, &DateHeaderString, 110, eJustifyLeft, eColumnText, eSortDescending},
    {CCatalogFilter::eDownloads, &DownloadsHeaderString, 90, eJustifyRight, eColumnNumeric, eSortDescending},
    {CCatalogFilter::eInstalledStatus, &StatusHeaderString, 120, eJustifyLeft, eColumnText, eSortAscending},
    {CCatalogFilter::eRingsCollected, &RingsHeaderString, 70, eJustifyRight, eColumnNumeric, eSortDescending},
    {CCatalogFilter::eTimesRated, &TimesRatedHeaderString, 100, eJustifyRight, eColumnNumeric, eSortDescending},
    {CCatalogFilter::eLevels, &LevelsHeaderString, 80, eJustifyRight, eColumnNumeric, eSortDescending},
    {CCatalogFilter::eName, &NameHeaderString, 270, eJustifyLeft, eColumnText, eSortAscending},
    {CCatalogFilter::eRating, &RatingHeaderString, 80, eJustifyLeft, eColumnText, eSortDescending},
    {CCatalogFilter::ePlayed, &PlayedHeaderString, 70, eJustifyRight, eColumnNumeric, eSortDescending},
    {CCatalogFilter::eIcon, &EmptyHeaderText, 18, eJustifyRight, eColumnNumeric, eSortDescending},
};

// Days the rows of the date range reach back.
const unsigned int DateRangeDays[] = {0, 3, 7, 14, 31, 92, 183, 365};

// The lowest shown overall rating each row of the rating limit lets through (C, B and A less
// half a grade).
const float RatingLimitMinimum[] = {0.0f, 6.5f, 9.5f, 12.5f};

time_t HostClock() { return std::time(nullptr); }
// Null means the host's clock.
CCatalogClock s_CatalogClock = nullptr;

time_t CatalogNow() { return s_CatalogClock ? s_CatalogClock() : HostClock(); }

enum CSearchMode { eSearchAllFields, eSearchName, eSearchAuthor, eSearchDescription, eSearchAlsoLike };

// Unlike CCatalogFilter::OfPlayer, this does not make a missing filter: it gives null when there
// is no current player or no filter, and the caller must handle that.
CCatalogFilter* CurrentFilter()
{
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    return player ? TemplateSafeCast<CCatalogFilter>(player->m_pCatalogFilter) : nullptr;
}

// The text of an unsigned count with thousands separators.
CJString FormatCount(unsigned int value)
{
    CJString text;
    // Clamped before the cast to a signed number, so a count of 3,000,000,000 shows as
    // 2,147,483,647 and not as a negative value.
    text.FormatNumber(int32_t(std::min<unsigned int>(value, unsigned(std::numeric_limits<int32_t>::max()))));
    return text;
}

CJString Decimal(long long value)
{
    CJString text;
    text.Format("%lld", value);
    return text;
}

// Comparing as doubles keeps 32-bit counts exact and avoids the wrap that subtracting unsigned
// values would give.
int Sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The spotlight count a rating column compares by: none once the player rated that aspect.
int FeaturedFor(const CCatalogLineFromServer* line, unsigned int id)
{
    // Any id other than the overall and gameplay columns is taken as visuals, so pass only one of
    // the three rating columns.
    const bool rated = id == CCatalogFilter::eRating           ? line->m_RatedByMeOverall
                       : id == CCatalogFilter::eGameplayRating ? line->m_RatedByMeFun
                                                               : line->m_RatedByMeGraphics;
    return rated ? 0 : line->m_Featured;
}

// Gives the player's own rating where there is one, else the catalog's; GetLine makes that choice
// when it fills these fields.
float ShownRatingFor(const CCatalogLineFromServer* line, unsigned int id)
{
    return id == CCatalogFilter::eRating           ? line->m_MyOverallRating
           : id == CCatalogFilter::eGameplayRating ? line->m_MyFunRating
                                                   : line->m_MyGraphicsRating;
}

// "Spotlight" for a spotlight set whose aspect the player has not rated, else the grade.
CJString RatingCell(const CCatalogLineFromServer* line, unsigned int id)
{
    if (FeaturedFor(line, id) >= 1)
        return SpotlightString;
    return CRatingData::GetNameForRating(ShownRatingFor(line, id));
}

}  // namespace

// Gives null for a code without an entry, such as eBlank or the unused 10; AddCatalogColumn then
// leaves the header alone and returns false.
const CCatalogColumnInfo* GetCatalogColumnInfo(unsigned int code)
{
    for (const CCatalogColumnInfo& column : Columns)
        if (column.m_Code == code)
            return &column;
    return nullptr;
}

bool AddCatalogColumn(CJHeader* header, unsigned int code)
{
    const CCatalogColumnInfo* column = GetCatalogColumnInfo(code);
    if (!header || !column)
        return false;
    header->AddColumn(column->m_pHeaderText, column->m_Width, nullptr, column->m_Justification, column->m_Type,
                      column->m_InitialOrder, column->m_Code);
    return true;
}

// Returns the clock it replaces, so that a caller can put it back afterwards.
CCatalogClock SetCatalogClock(CCatalogClock clock)
{
    const CCatalogClock previous = s_CatalogClock;
    s_CatalogClock = clock;
    return previous;
}

// Shared by all arrays of this class. While it is null, GetLine adds no cells and
// CatalogListItemCompare treats all rows as equal.
CJHeader* CCatalogWindowVirtualArray::s_pListHeader = nullptr;

CCatalogWindowVirtualArray::CCatalogWindowVirtualArray() = default;
CCatalogWindowVirtualArray::~CCatalogWindowVirtualArray() = default;

unsigned int CCatalogWindowVirtualArray::GetNumItems() { return unsigned(m_Rows.size()); }

CJString CCatalogWindowVirtualArray::GetJString(unsigned int i)
{
    return i < m_Rows.size() ? GetLine(m_Rows[i]) : CJString();
}

const char* CCatalogWindowVirtualArray::GetString(unsigned int i)
{
    // One static buffer serves every call, so a returned pointer holds good only until the next
    // call; copy the text to keep it longer.
    static CJString s_Text;
    s_Text = GetJString(i);
    return s_Text.GetCharPtr();
}

// Turns a position in the list into a catalog index. Rebuild changes this mapping, so a listed
// position must not be kept across it.
unsigned int CCatalogWindowVirtualArray::GetCatalogLineIndex(unsigned int listed) const
{
    return listed < m_Rows.size() ? m_Rows[listed] : NotFound;
}

void CCatalogWindowVirtualArray::RebuildSpecial1Item()
{
    m_Rows.assign(1, 0u);
    m_TotalLevels = 0;
}

bool CCatalogWindowVirtualArray::GetShowsCatalogDownload() const
{
    return m_pCatalogTransfer && !m_pCatalogTransfer->GetIsDone();
}

// Builds the row's text and, as a side effect, rewrites the line's shown fields. Rebuild calls it
// for that effect alone. While the catalog is downloading it returns before touching any line, and
// an index past the catalog gives an empty row.
CJString CCatalogWindowVirtualArray::GetLine(unsigned int lineIndex)
{
    CJString row;
    if (m_pCatalogTransfer && !m_pCatalogTransfer->GetIsDone()) {
        // The leading tab leaves the first cell empty and puts the message in the second column.
        row = "\t";
        row += DownloadingCatalogString;
        const float fraction = m_pCatalogTransfer->GetDownloadPercentComplete();
        const double bytes = m_pCatalogTransfer->GetDownloadedBytes();
        // A fraction of 0.42 shows as 42%. While the fraction is still zero, the amount received
        // is shown instead, rounded up to whole thousands: 1,200 bytes read as 2KB.
        if (fraction > 0.0f) {
            row += " ";
            row += Decimal(std::lround(fraction * 100.0f));
            row += "%";
        } else if (bytes >= 1.0) {
            row += " ";
            row += Decimal((long long)std::ceil(bytes / 1000.0));
            row += "KB";
        }
        return row;
    }

    CCatalog* catalog = CCatalog::Instance();
    if (lineIndex >= catalog->GetNumLevelSets())
        return row;
    CCatalogLineFromServer* line = catalog->GetLevelSet(lineIndex);

    // The shown values, afresh from what the player has just rated or played.
    line->m_DisplayTags = line->m_Tags;
    // Everything is set back to the catalog's values first, so that nothing remains from an
    // earlier call, for instance one made for another player.
    line->m_RatedByMeOverall = false;
    line->m_RatedByMeFun = false;
    line->m_RatedByMeGraphics = false;
    line->m_MyOverallRating = line->m_OverallRating;
    line->m_MyFunRating = line->m_FunRating;
    line->m_MyGraphicsRating = line->m_GraphicsRating;
    line->m_PercentPlayed = 0;

    // Records are named in 8-bit text; a name beyond it has none.
    CJString name8 = line->m_Name;
    CPlayerStatsForRoundSet* stats = nullptr;
    if (name8.GetContainsOnlyAsciiCharacters()) {
        name8.ConvertToASCII();
        stats = CStats::Instance()->GetCurrentPlayerStatsForRoundsetNamed(name8.GetCharPtr());
    }
    if (stats) {
        const unsigned int completed = stats->m_NumberOfRoundsCompleted;
        // Only a set with all rounds completed gets 100. Below that the percent is capped at 99,
        // and a result of 0 becomes 1 once the player has scored points or completed a round.
        // Rebuild's played limit depends on these bounds. The test also keeps a set with zero
        // rounds out of the division.
        if (completed < line->m_Rounds) {
            int percent =
                std::min(ConvertFractionToPercentWithSpecialRounding(float(completed), float(line->m_Rounds)), 99);
            if (percent <= 0)
                percent = (stats->m_CareerTotals.m_PointsScored != 0 || completed != 0) ? 1 : 0;
            line->m_PercentPlayed = unsigned(percent);
        } else {
            line->m_PercentPlayed = 100;
        }
        if (const CRatingData* rating = TemplateSafeCast<CRatingData>(stats->m_pRatingData)) {
            if (rating->m_Tags.ContainsSomething()) {
                // The player's own tags are added to the catalog's, so the category filter finds a
                // set by either.
                line->m_DisplayTags += ";";
                line->m_DisplayTags += rating->m_Tags;
            }
            // A rating of 0 means the player has not rated this aspect, and the catalog's value
            // stays. Each of the three aspects is decided separately.
            if (rating->m_OverallRating != 0) {
                line->m_RatedByMeOverall = true;
                line->m_MyOverallRating = float(rating->m_OverallRating);
            }
            if (rating->m_FunRating != 0) {
                line->m_RatedByMeFun = true;
                line->m_MyFunRating = float(rating->m_FunRating);
            }
            if (rating->m_GraphicsRating != 0) {
                line->m_RatedByMeGraphics = true;
                line->m_MyGraphicsRating = float(rating->m_GraphicsRating);
            }
        }
    }

    const unsigned int columns = s_pListHeader ? s_pListHeader->GetNumColumns() : 0;
    // Cells are written in header order with a tab between them, even when empty; a missing tab
    // would shift all later cells one column to the left.
    for (unsigned int c = 0; c < columns; ++c) {
        if (c > 0)
            row += "\t";
        switch (s_pListHeader->GetColumnID(c)) {
        case CCatalogFilter::eAuthor: row += line->m_Author; break;
        case CCatalogFilter::eGameplayRating: row += RatingCell(line, CCatalogFilter::eGameplayRating); break;
        case CCatalogFilter::eVisualsRating: row += RatingCell(line, CCatalogFilter::eVisualsRating); break;
        case CCatalogFilter::eDatePublished: row += line->m_Date; break;
        case CCatalogFilter::eDownloads:
            if (line->m_Downloads != 0)
                row += FormatCount(line->m_Downloads);
            break;
        case CCatalogFilter::eInstalledStatus:
            // A running download takes precedence over "Installed". The cell reads "Downloading"
            // until the first byte arrives, then the short form with the percentage.
            if (line->m_pDownload && !line->m_pDownload->GetIsDone()) {
                if (line->m_pDownload->GetDownloadedBytes() < 1.0) {
                    row += DownloadingString;
                } else {
                    row += DownloadShortString;
                    row += " ";
                    row += Decimal(std::lround(line->m_pDownload->GetDownloadPercentComplete() * 100.0f));
                    row += "%";
                }
            } else if (line->m_Installed) {
                row += InstalledString;
            }
            break;
        case CCatalogFilter::eRingsCollected:
            if (stats) {
                const unsigned int rings = stats->GetTotalRingsFound();
                if (rings >= 1) {
                    // Measured against five rings per round: 25 rings in a set of 10 rounds are 25
                    // of 50, or 50%. Without any rings the cell stays empty.
                    row += Decimal(
                        ConvertFractionToPercentWithSpecialRounding(float(rings), 5.0f * float(line->m_Rounds)));
                    row += "%";
                }
            }
            break;
        case CCatalogFilter::eTimesRated: row += Decimal(line->m_OverallRatings); break;
        case CCatalogFilter::eLevels: row += Decimal(line->m_Rounds); break;
        case CCatalogFilter::eName: {
            CJString name = line->m_Name;
            name.LTrim();
            name.RTrim();
            row += name;
            if (line->m_Prerelease)
                row += PrereleaseSuffix;
            break;
        }
        case CCatalogFilter::eRating: row += RatingCell(line, CCatalogFilter::eRating); break;
        case CCatalogFilter::ePlayed:
            if (line->m_PercentPlayed > 0) {
                row += Decimal(line->m_PercentPlayed);
                row += "%";
            }
            break;
        case CCatalogFilter::eIcon: row += Decimal(line->m_GameVersion); break;
        default: break;
        }
    }
    return CProductInfo::FixProductName(row);
}

// Walks the catalog in its own order and keeps the index of each line that passes; sorting is left
// to CatalogListItemCompare. The header may change without a rebuild as far as the stored indices
// go, since they do not depend on the columns.
void CCatalogWindowVirtualArray::Rebuild()
{
    m_Rows.clear();
    m_TotalLevels = 0;

    // Used when there is no player or no filter yet. It must live as long as the pointer below,
    // which may point at it.
    CCatalogFilter defaults;
    const CCatalogFilter* filter = CurrentFilter();
    if (!filter)
        filter = &defaults;

    char cutoff[48] = "";
    // A stored row past the end of the table counts as 0 days, which means no date limit.
    const unsigned int days = filter->m_DateRange < std::size(DateRangeDays) ? DateRangeDays[filter->m_DateRange] : 0;
    if (days != 0) {
        const time_t when = CatalogNow() - time_t(days) * 86400;
        struct tm utc = {};
        // Dates are compared as text, which works because year, month and day are zero-padded and
        // in that order; unpadded, month 9 would sort after month 10. Row 2 reaches back 7 days,
        // so on the 20th the cutoff is the 13th, in UTC. If the conversion fails, the cutoff stays
        // empty and no date test is made.
        if (gmtime_r(&when, &utc))
            std::snprintf(cutoff, sizeof cutoff, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    }

    CCatalog* catalog = CCatalog::Instance();
    CJString search = filter->m_SearchText;
    CSearchMode mode = eSearchAllFields;
    std::vector<unsigned int> wanted;
    // The prefixes are tested in turn, each on what the one before left over, so the last match
    // decides the mode: "Author:Name:x" ends as a name search for "x".
    if (search.ComparePartialNoCase("Author:", 7) == 0) {
        search = search.Mid(7);
        mode = eSearchAuthor;
    }
    if (search.ComparePartial("Like:", 5) == 0) {
        search = search.Mid(5);
        mode = eSearchAlsoLike;
        CJString name = search;
        name.LTrim();
        name.RTrim();
        // If the named set is unknown or lists no readable ids, the wanted list stays empty and
        // the search finds nothing.
        if (const CCatalogLineFromServer* named = catalog->GetLevelSetByName(name)) {
            CArrayNonPOD<CJString> pieces;
            Explode(CJString(";"), named->m_AlsoLike, &pieces);
            for (uint32_t i = 0; i < pieces.GetCount(); ++i) {
                unsigned int id = 0;
                if (ReadAlsoLikeID(pieces[i], &id))
                    wanted.push_back(id);
            }
        }
    }
    if (search.ComparePartial("Name:", 5) == 0) {
        search = search.Mid(5);
        mode = eSearchName;
    }
    // Trimmed only after the prefix is gone, so that "Name: abc" looks for "abc" without the
    // leading space.
    search.LTrim();
    search.RTrim();

    const unsigned int count = catalog->GetNumLevelSets();
    for (unsigned int i = 0; i < count; ++i) {
        // The text is thrown away; the call is needed to refresh the tags, percent played and
        // ratings that the tests below read.
        GetLine(i);
        const CCatalogLineFromServer* line = catalog->GetLevelSet(i);
        // "Like:" with nothing after it skips every test and lists all lines.
        if (search.ContainsSomething() || mode != eSearchAlsoLike) {
            if (search.ContainsSomething()) {
                bool found = false;
                switch (mode) {
                case eSearchAllFields:
                    found = line->m_Name.FindStringNoCase(search) >= 0 ||
                            line->m_Author.FindStringNoCase(search) >= 0 ||
                            line->m_Description.FindStringNoCase(search) >= 0;
                    break;
                case eSearchName: found = line->m_Name.FindStringNoCase(search) >= 0; break;
                case eSearchAuthor: found = line->m_Author.FindStringNoCase(search) >= 0; break;
                case eSearchDescription: found = line->m_Description.FindStringNoCase(search) >= 0; break;
                case eSearchAlsoLike:
                    found = std::find(wanted.begin(), wanted.end(), line->m_ID) != wanted.end();
                    break;
                }
                if (!found)
                    continue;
            }
            // A search for related sets ignores the category and all limits, so a listed relation
            // shows even if it is old, already played or rated low.
            if (mode != eSearchAlsoLike) {
                if (filter->m_CategoryTag.ContainsSomething() &&
                    line->m_DisplayTags.FindStringNoCase(filter->m_CategoryTag) < 0)
                    continue;
                // A set dated on the cutoff day itself still passes.
                if (cutoff[0] && line->m_Date.Compare(cutoff) < 0)
                    continue;
                // Row 1 admits only version 2 and row 2 only version 3; other rows let every
                // version through.
                if ((filter->m_GameVersion == 1 && line->m_GameVersion != 2) ||
                    (filter->m_GameVersion == 2 && line->m_GameVersion != 3))
                    continue;
                const unsigned int played = line->m_PercentPlayed;
                // Row 1 keeps sets at 0%, row 2 those from 1 to 99 and row 3 those at 100.
                // GetLine's bounds put a set with one finished round out of 200 in row 2, never in
                // row 1.
                if ((filter->m_PlayedLimit == 1 && played != 0) ||
                    (filter->m_PlayedLimit == 2 && (played < 1 || played > 99)) ||
                    (filter->m_PlayedLimit == 3 && played <= 99))
                    continue;
                // Tests the shown rating, so the player's own grade overrides the catalog's: a set
                // the catalog rates 13 but the player rates 6 fails row 1, whose minimum is 6.5. A
                // rating equal to the minimum passes.
                if (filter->m_RatingLimit >= 1 && filter->m_RatingLimit < std::size(RatingLimitMinimum) &&
                    line->m_MyOverallRating < RatingLimitMinimum[filter->m_RatingLimit])
                    continue;
            }
        }
        m_Rows.push_back(i);
        // Added in 64 bits and clamped, so a huge total stops at the largest unsigned value and
        // does not wrap round to a small one.
        m_TotalLevels = unsigned(
            std::min<uint64_t>(uint64_t(m_TotalLevels) + line->m_Rounds, std::numeric_limits<unsigned int>::max()));
    }
}

// Takes a position in the header, not a column code, and maps each node to its listed row and then
// to its catalog line. The result is in ascending sense, as the sort direction is not looked at
// here. Whatever cannot be resolved compares as equal.
int CatalogListItemCompare(unsigned int column, CVirtualTree* source, void* itemA, void* itemB)
{
    CJHeader* header = CCatalogWindowVirtualArray::s_pListHeader;
    if (!header || column >= header->GetNumColumns() || !source)
        return 0;
    auto* rows = dynamic_cast<CCatalogWindowVirtualArray*>(source->GetVirtualArray());
    if (!rows)
        return 0;
    const unsigned int id = header->GetColumnID(column);
    const unsigned int listedA = CVirtualTree::NodeToIndex(itemA);
    const unsigned int listedB = CVirtualTree::NodeToIndex(itemB);
    const unsigned int indexA = rows->GetCatalogLineIndex(listedA);
    const unsigned int indexB = rows->GetCatalogLineIndex(listedB);
    CCatalog* catalog = CCatalog::Instance();
    // Stops indices that no longer fit the catalog before they are used to fetch a line.
    if (indexA >= catalog->GetNumLevelSets() || indexB >= catalog->GetNumLevelSets())
        return 0;
    const CCatalogLineFromServer* a = catalog->GetLevelSet(indexA);
    const CCatalogLineFromServer* b = catalog->GetLevelSet(indexB);

    int r = 0;
    switch (id) {
    case CCatalogFilter::eRating:
    case CCatalogFilter::eGameplayRating:
    case CCatalogFilter::eVisualsRating:
        // The spotlight count decides first and the rating only breaks ties: a spotlight set rated
        // 8 ranks above an ordinary one rated 13. Once the player rates that aspect its count is
        // 0, and the set competes by grade alone.
        r = Sign(FeaturedFor(a, id), FeaturedFor(b, id));
        if (r == 0)
            r = Sign(ShownRatingFor(a, id), ShownRatingFor(b, id));
        break;
    case CCatalogFilter::eAuthor: r = a->m_Author.CompareNoCase(b->m_Author); break;
    case CCatalogFilter::eDatePublished: r = a->m_Date.CompareNoCase(b->m_Date); break;
    case CCatalogFilter::eName: r = a->m_Name.CompareNoCase(b->m_Name); break;
    case CCatalogFilter::eDownloads: r = Sign(a->m_Downloads, b->m_Downloads); break;
    case CCatalogFilter::eLevels: r = Sign(a->m_Rounds, b->m_Rounds); break;
    case CCatalogFilter::eIcon: r = Sign(a->m_GameVersion, b->m_GameVersion); break;
    case CCatalogFilter::eTimesRated: r = Sign(a->m_OverallRatings, b->m_OverallRatings); break;
    default: {
        // Status, rings and played compare what their cells show.
        CJString cellA, cellB;
        // Both rows are built anew for each comparison, which costs more than the field
        // comparisons above but takes in the current download progress.
        ListItemExtractColumnText(rows->GetLine(indexA), &cellA, column);
        ListItemExtractColumnText(rows->GetLine(indexB), &cellB, column);
        // As text, "100%" would sort before "20%", so numeric columns are compared by value.
        if (header->GetColumnIsNumeric(column)) {
            cellA.LTrim();
            cellB.LTrim();
            r = Sign(cellA.Atof(), cellB.Atof());
        } else {
            r = cellA.CompareNoCase(cellB);
        }
        break;
    }
    }
    // Ties are settled by name, which gives sets with equal values a fixed order; the name column
    // has already compared it.
    if (r == 0 && id != CCatalogFilter::eName)
        r = a->m_Name.CompareNoCase(b->m_Name);
    return r;
}
