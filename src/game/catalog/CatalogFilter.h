// The player's catalog filter (CCatalogFilter, kept with the player's profile in "Stats.dat"):
// edition, date, completion and rating limits, two extra columns and the sort option, each an
// index into its code table; the search text, category and highlight live only for the run.
#pragma once

#include "object/Object.h"
#include "runtime/VirtualArray.h"

class CPlayerStats;

class CCatalogFilter : public CObject {
    DECLARE_PERSISTENT_CLASS(CCatalogFilter, CObject)
    CCatalogFilter();
    ~CCatalogFilter() override;

    // The filter kept with the player's profile, made with the constructor's values when missing.
    static CCatalogFilter* OfPlayer(CPlayerStats* player);

    // Search operations of the catalog window's buttons and the rate-set window; each but the
    // highlight raises filter changed.
    // Search text "Author:" + author, all categories.
    void SearchForAuthor(const CJString& author);
    // That category, no search text.
    void SearchForTag(const CJString& tag);
    // Search text "Like:" + setName (the sets the named one lists as related), all categories.
    void SearchForAlsoLike(const CJString& setName);
    // The set the list selects once, on its next update.
    void HighlightLevelset(const CJString& setName) { m_HighlightName = setName; }

    // The column codes of the catalog list ("Blank" adds no column).
    enum CCatalogColumns : unsigned int {
        eBlank = 0,
        eAuthor = 1,
        eGameplayRating = 2,
        eVisualsRating = 3,
        eDatePublished = 4,
        eDownloads = 5,
        eInstalledStatus = 6,
        eRingsCollected = 7,
        eTimesRated = 8,
        eLevels = 9,
        eName = 11,
        eRating = 12,
        ePlayed = 13,
        eIcon = 14,
    };

    CJString m_HighlightName;                // a set to select in the list once; not saved
    CJString m_SearchText;                   // not saved
    unsigned int m_GameVersion = 0;          // "Game Version": row of GameVersionsTable
    unsigned int m_DateRange = 0;            // "Date Range": row of DateRangeTable
    unsigned int m_PlayedLimit = 0;          // "Played Limit": row of PlayedLimitTable
    unsigned int m_RatingLimit = 0;          // "Rating Limit": row of RatingLimitTable
    unsigned int m_ConfigurableColumn1 = 0;  // "ConfigurableColumn1": row of CatalogColumnsTable
    unsigned int m_ConfigurableColumn2 = 0;  // "ConfigurableColumn2"
    unsigned int m_SortBy = 0;               // "SortBy": row of SortOptionTable
    CJString m_CategoryTag;                  // empty: all categories; not saved
    bool m_FilterChanged = false;            // set by every change, cleared by the catalog window
    bool m_ColumnsChanged = false;
};

extern CCodeTableList GameVersionsTable;
extern CCodeTableList DateRangeTable;
extern CCodeTableList PlayedLimitTable;
extern CCodeTableList RatingLimitTable;
extern CCodeTableList CatalogColumnsTable;
// Sort codes are the column code, plus 256 for a descending sort.
extern CCodeTableListNotOrdered SortOptionTable;
