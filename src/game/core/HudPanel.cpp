// HUD panels and their list.
#include "game/core/HudPanel.h"

#include "game/core/Mascot.h"
#include "game/core/RivOZodeze.h"
#include "gui/JFrameWindow.h"
#include "gui/JWindow.h"
#include "gui/SkinTheme.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "object/PropertyDeclaration.h"

// Draws a side panel in two passes: an empty skinned window as the background, then the overlay
// layout chosen for the left or right side. The mascot panel runs the same two passes and adds the
// mascot and the message board on top. A panel holds its skin and layouts as list indexes,
// resolved at each draw.
IMPLEMENT_PERSISTENT_CLASS(CHudPanel, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CMascotHudPanel, 1.0f)

void CHudPanel::AddProperties()
{
    using C = CHudPanel;
    CHudPanelArray::Instance();
    auto d = Declare<C>();
    d.String("Display Name", &C::m_DisplayName);
    d.Point("Size", &C::m_Size);
    d.List("Left Foo File", &C::m_LeftLayout, &FrameOverlayOptionsList);
    d.List("Right Foo File", &C::m_RightLayout, &FrameOverlayOptionsList);
    d.List("JWindow Skin Theme", &C::m_SkinTheme, CSkinThemeList::Instance());
    d.Bool("User Option/Show", &C::m_bShow).Default(true);
    d.Bool("User Option/Left", &C::m_bLeft);
}

CHudPanel::CHudPanel()
{
    InitProperties();
    ResetToDefault();
}
CHudPanel::~CHudPanel() { FreeProperties(); }

void CHudPanel::Draw(CDrawParams* params)
{
    if (!params || !params->m_pTarget)
        return;
    {
        // The window is a temporary made for this one draw; the theme is declared first so that it
        // outlives the window pointing at it.
        CThemeSpecifier theme(m_SkinTheme);
        CJFrameWindow window(&theme, CJString(""));
        window.SetSize(m_Size.x, m_Size.y);
        window.SetXYPos(0, 0);
        COffsetClippedProxyFrame frame(params->m_pTarget);
        window.Draw(&frame);
    }
    const unsigned int layout = params->m_bLeftSide ? m_LeftLayout : m_RightLayout;
    const unsigned int count = FrameOverlayOptionsList.GetNumItems();
    if (count == 0)
        return;
    // An index past the end falls back to layout 0: with 3 layouts, index 5 draws item 0. The
    // count test above guarantees that item 0 exists.
    if (CFrameOverlayOptions* options = FrameOverlayOptionsList.GetObject(layout < count ? layout : 0u))
        options->ApplyToFrame(params->m_pTarget, params->m_pSubstitutions, false);
}

void CMascotHudPanel::AddProperties() { Declare<CMascotHudPanel>(); }

CMascotHudPanel::CMascotHudPanel()
{
    InitProperties();
    ResetToDefault();
}
CMascotHudPanel::~CMascotHudPanel() { FreeProperties(); }

void CMascotHudPanel::Draw(CDrawParams* params)
{
    CHudPanel::Draw(params);
    // The base method returns silently on these nulls, so they are tested again before the target
    // is used.
    if (!params || !params->m_pTarget)
        return;
    CMascot::Instance()->Draw(params->m_pTarget);
    CRivOZodeze::Instance()->Draw(params->m_pTarget);
}

CHudPanelArray* CHudPanelArray::Instance()
{
    static CHudPanelArray s_Array;
    static const bool s_Built = (s_Array.BuildObjectList("HudPanels", "Resources", 0), true);
    (void)s_Built;
    return &s_Array;
}
