// The catalog's data that outlives a run: the reply that carries the server's directory of URLs
// (CCatalogWebResponse, kept in "Stats.dat"), and the helpers that split and join the ";"
// separated texts of the catalog (tags, related sets).
#pragma once

#include "game/catalog/WebTransfer.h"
#include "runtime/List.h"

class CCatalogWebResponse : public CWebResponse {
    DECLARE_PERSISTENT_CLASS(CCatalogWebResponse, CWebResponse)
    CCatalogWebResponse();
    ~CCatalogWebResponse() override;

    CJString m_CatalogURL;                   // "Catalog URL" (the store puts its setting here on every read)
    CJString m_DownloadURL;                  // "Download URL": prefix of level-set downloads
    CJString m_SubmitURL;                    // "Submit URL"
    CJString m_ImageURL;                     // "Image URL": prefix of preview images
    CJString m_RateURL;                      // "Rate URL"
    CJString m_NewBuildMessage;              // "New Build Message"
    CJString m_PopUpMessage;                 // "Pop Up Message"
    bool m_CanTestPreReleaseLevels = false;  // "Can Test PreRelease Levels"
    bool m_CanApplyStarTags = false;         // "Can Apply Star Tags"
};

// Splits text at every separator (compared exactly, never empty): the pieces between two
// separators, empty ones included, then the rest when it is not empty. out is emptied first.
void Explode(const CJString& separator, const CJString& text, CArrayNonPOD<CJString>* out);
// The items with the separator between neighbours; empty for no items.
CJString Implode(const CJString& separator, const CArrayNonPOD<CJString>* items);
