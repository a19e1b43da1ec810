// The font list and the start-up call that sets it up.
#include "text/FontList.h"

#include "text/FreeTypeFontFace.h"

CFontList FontList;

CImageBrowserBridgeFactory CFontList::GetImageBrowserBridgeFactory()
{
    return m_pBrowserFactory;
}

void CFontList::SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory)
{
    m_pBrowserFactory = factory;
    if (CFileListListItem* entry = CFileListList::Instance()->GetListInfo(this))
        entry->m_pImageBrowserBridgeFactory = factory;
}

void BuildFontLists()
{
    CFreeTypeFontFace::BuildTrueTypeFontList();
    // The list registers under its name once; a later call only lists the folder afresh.
    static bool s_Registered = false;
    FontList.BuildObjectList(s_Registered ? nullptr : "Fonts", "Resources|Fonts", 0);
    s_Registered = true;
}
