// The skin-theme base, the skin bases and the skin-theme list.
#include "gui/SkinTheme.h"

#include "gui/JFrameWindow.h"
#include "gui/WindowedBrowsableImage.h"
#include "object/PropertyDeclaration.h"

// Supplies what a theme or skin falls back on when it overrides nothing: no background frame, and
// the window's own font for titles.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CSkinTheme, 0.0f)

void CSkinTheme::AddProperties() {}

CSkinTheme::CSkinTheme() { InitProperties(); }
CSkinTheme::~CSkinTheme() { FreeProperties(); }

CFrame* CSkinTheme::GetBackgroundFrame(CJWindow*) { return nullptr; }

CFont* CFrameWindowSkin::GetTitleFont() { return m_pWindow ? m_pWindow->GetFont() : nullptr; }

CImageBrowserBridgeFactory CSkinThemeList::s_pBrowserFactory = &SkinThemeToImageBrowserBridgeFactory;

CSkinThemeList* CSkinThemeList::Instance()
{
    // Built on the first call, so its users need no particular start-up order.
    static CSkinThemeList s_List;
    return &s_List;
}
