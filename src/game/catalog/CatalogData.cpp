// The catalog's directory of URLs and its text helpers.
#include "game/catalog/CatalogData.h"

#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CCatalogWebResponse, 1.0f)

void CCatalogWebResponse::AddProperties()
{
    auto d = Declare<CCatalogWebResponse>();
    d.String("Catalog URL", &CCatalogWebResponse::m_CatalogURL);
    d.String("Download URL", &CCatalogWebResponse::m_DownloadURL);
    d.String("Submit URL", &CCatalogWebResponse::m_SubmitURL);
    d.String("Image URL", &CCatalogWebResponse::m_ImageURL);
    d.String("Rate URL", &CCatalogWebResponse::m_RateURL);
    d.Bool("Can Test PreRelease Levels", &CCatalogWebResponse::m_CanTestPreReleaseLevels);
    d.Bool("Can Apply Star Tags", &CCatalogWebResponse::m_CanApplyStarTags);
    d.String("New Build Message", &CCatalogWebResponse::m_NewBuildMessage);
    d.String("Pop Up Message", &CCatalogWebResponse::m_PopUpMessage);
}

CCatalogWebResponse::CCatalogWebResponse() { InitProperties(); }
CCatalogWebResponse::~CCatalogWebResponse() { FreeProperties(); }

void Explode(const CJString& separator, const CJString& text, CArrayNonPOD<CJString>* out)
{
    out->Set(nullptr, 0);
    if (separator.IsEmpty())
        return;
    uint32_t position = 0;
    for (;;) {
        const int32_t found = text.FindString(separator, position);
        if (found < 0)
            break;
        out->Add(text.Mid(position, uint32_t(found) - position));
        position = uint32_t(found) + separator.GetLen();
    }
    if (position < text.GetLen())
        out->Add(text.Mid(position));
}

CJString Implode(const CJString& separator, const CArrayNonPOD<CJString>* items)
{
    CJString joined;
    for (uint32_t i = 0; i < items->GetCount(); ++i) {
        if (i > 0)
            joined += separator;
        joined += (*items)[i];
    }
    return joined;
}
