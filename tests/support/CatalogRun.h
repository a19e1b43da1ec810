// Catalog helpers for tests that open the catalog window: the state of one run of the program put
// back as a new run finds it, and a listed set selected as the player's click selects it.
#pragma once

#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogWindow.h"
#include "game/progress/Ratings.h"

// No answer to the connect prompt, no catalog and nothing online (the catalog's state lives on
// between tests in one process).
inline void ResetCatalogRun()
{
    g_HasDeclinedConnecting = false;
    CCatalog* catalog = CCatalog::Instance();
    catalog->DeleteAllLevelSets();
    catalog->SetLastWebResponse(nullptr);
    catalog->m_DownloadedThisRun = false;
    CCatalog::s_HasGoneOnline = false;
    CRatingData::GetTagList()->RemoveAll();
}

// Selects the list's line of the set of that name, the window told as by a click; false when no
// line shows it.
inline bool SelectCatalogLine(CCatalogWindow* window, const char* name)
{
    CCatalogListBox* list = window->GetList();
    for (uint32_t line = 0; line < list->GetNumLines(); ++line)
        if (const CCatalogLineFromServer* shown = list->GetCatalogLineOfListLine(line);
            shown && shown->m_Name.Compare(name) == 0) {
            list->SetCurSelBySortedItemNumber(line, eNotifyParent);
            return true;
        }
    return false;
}
