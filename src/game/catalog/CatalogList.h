// The catalog list without its window: which catalog lines the player's filter lists and in what
// total (Rebuild), the text of a line's row under the list header's columns (GetLine), the
// catalog's columns and the compare function that orders the rows.
#pragma once

#include <ctime>
#include <vector>

#include "game/catalog/CatalogFilter.h"
#include "gui/Header.h"
#include "runtime/VirtualArray.h"

class CCatalogLineFromServer;
class CVirtualTree;
class CWebTransfer;

// One column of the catalog list, by its column code.
struct CCatalogColumnInfo {
    unsigned int m_Code;
    const CJString* m_pHeaderText;  // translated
    unsigned int m_Width;           // pixels
    CJustification m_Justification;
    CColumnType m_Type;               // numeric columns compare numbers, text columns text
    CColumnSortOrder m_InitialOrder;  // the header keeps one direction per column
};

// The column of a code; null for "Blank", 10 and any code that makes no column.
const CCatalogColumnInfo* GetCatalogColumnInfo(unsigned int code);
// Appends that column to the header (with the header's own font); false, and nothing added,
// for a code that makes no column.
bool AddCatalogColumn(CJHeader* header, unsigned int code);

// The wall clock the date limit counts back from. Tests install a fixed one; null restores
// the host clock. Returns the previous clock.
using CCatalogClock = time_t (*)();
CCatalogClock SetCatalogClock(CCatalogClock clock);

// The rows of the catalog list: catalog line indexes in the order the filter produced them.
class CCatalogWindowVirtualArray : public CSimpleVirtualArray {
public:
    CCatalogWindowVirtualArray();
    ~CCatalogWindowVirtualArray() override;

    // The number of listed rows.
    unsigned int GetNumItems() override;
    // The row text of the catalog line at listed index i (empty past the end).
    CJString GetJString(unsigned int i) override;
    // The same characters, kept in one function-static text until the next call.
    const char* GetString(unsigned int i) override;

    // The filtering pass over the whole catalog with the current player's filter; it also
    // brings every line's shown values up to date.
    void Rebuild();
    // A single row (catalog line 0) with a total of 0: while the catalog transfer runs, the row
    // shows the download state.
    void RebuildSpecial1Item();

    // The row text of a catalog line under the columns of s_pListHeader, tab separated, after
    // the product-name fix-up; it first brings the line's shown values (display tags, shown
    // ratings, rated-by-me flags, played percentage) up to date from the current player's
    // statistics. Empty for an index outside the catalog.
    CJString GetLine(unsigned int lineIndex);

    // The catalog line of a listed row, or NotFound.
    unsigned int GetCatalogLineIndex(unsigned int listed) const;
    // "Rounds" summed over the listed rows (held at the largest value rather than wrapping).
    unsigned int GetTotalLevels() const { return m_TotalLevels; }

    // The catalog transfer whose progress the rows show while it runs (not owned; null when
    // none).
    void SetCatalogTransfer(CWebTransfer* transfer) { m_pCatalogTransfer = transfer; }
    // The catalog transfer runs: the single row shows its progress, not a line.
    bool GetShowsCatalogDownload() const;

    // The list header whose columns make the rows and whose column ids the compare function
    // reads; set by the catalog list's owner (not owned).
    static CJHeader* s_pListHeader;

private:
    std::vector<unsigned int> m_Rows;
    CWebTransfer* m_pCatalogTransfer = nullptr;
    unsigned int m_TotalLevels = 0;
};

// The catalog list's compare function: negative, zero or positive for ascending order of the
// listed rows itemA and itemB under header column `column` (the list box reverses it for a
// descending column). Rows that are not rows of a catalog list compare equal.
int CatalogListItemCompare(unsigned int column, CVirtualTree* source, void* itemA, void* itemB);
