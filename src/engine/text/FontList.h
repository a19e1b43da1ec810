// FontList: the asset list of fonts ("Fonts", one "<name>.FONT.TXT" object file per font under
// "Resources/Fonts"), and the start-up call that builds the TrueType list and then this list.
#pragma once

#include "object/FileListList.h"
#include "text/Font.h"
#include "object/ObjectFileArray.h"

class CFontList : public CObjectArrayTemplate<CFont, CFont> {
public:
    // The maker of the asset browser's items for fonts; the editors install it.
    CImageBrowserBridgeFactory GetImageBrowserBridgeFactory() override;
    // Installs the maker (null removes it), also on the list's entry in the list registry.
    void SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory);

private:
    CImageBrowserBridgeFactory m_pBrowserFactory = nullptr;
};

// The one font list; every part of the program gets its fonts from it by name.
extern CFontList FontList;

// Builds the TrueType font list (once per run) and then sets FontList up over "Resources|Fonts"
// (listed at its first use). The application frame calls it at start-up.
void BuildFontLists();
