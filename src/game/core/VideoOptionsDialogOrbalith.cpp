// The game's display options page.
#include "game/core/VideoOptionsDialogOrbalith.h"

#include "game/core/Orbalith.h"
#include "gui/JComboBox.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"
#include "image/FrameList.h"
#include "platform/ScreenFrame.h"
#include "runtime/LocalizedText.h"
#include "runtime/VirtualArray.h"

namespace {

// Adds game-specific controls to the options page and keeps them in step with the game object and
// the screen. The constructor reads the current settings into the controls silently, and from then
// on ParentNotify carries each change the other way. The pop-up lists are function statics that
// outlive a page. An item's position is the stored option value in both directions, so reordering
// the items changes what a stored setting means.
CTranslatedJString s_BackgroundLabel("Background:");
CTranslatedJString s_NoBackgroundString("No Background Image");
CTranslatedJString s_StillBackgroundString("Still Background Image");
CTranslatedJString s_AnimatedBackgroundString("Animated Background");
CTranslatedJString s_MascotLabel("Mascot:");
CTranslatedJString s_ShowMascotString("Show Orbo");
CTranslatedJString s_NoMascotString("No Mascot");
CTranslatedJString s_InternetLabel("When Connecting To Internet:");
CTranslatedJString s_SwitchToWindowString("Always Switch To A Window");
CTranslatedJString s_DoNotSwitchString("Do Not Switch To A Window");
CTranslatedJString s_FullScreenString(" Full Screen");

// The pop-ups' width in pixels.
constexpr unsigned int kMenuWidth = 200;

// The constructor asks for each list twice, once for the menu and once for ItemOf. Only an empty
// list is filled, so the later calls do not add the items again.
CDynamicList* FilledList(CDynamicList& list, std::initializer_list<const CJString*> items)
{
    if (list.GetNumItems() == 0)
        for (const CJString* item : items)
            list.Add(*item, 0u);
    return &list;
}

CFrame* FrameNamed(const char* name)
{
    // Find reports a missing name as NotFound, which must not reach GetObject as an index. The
    // caller gets null instead.
    const unsigned int index = DefaultFrameList.Find(name);
    return index == CVirtualArray::NotFound ? nullptr : DefaultFrameList.GetObject(index);
}

// The item of the option value, kept within the list.
unsigned long ItemOf(unsigned int value, CDynamicList* list)
{
    // With the three background items, 2 stays 2, while 3 falls back to item 0.
    const unsigned int count = list->GetNumItems();
    return value < count ? value : 0;
}

}  // namespace

// The order fixes the detail level: 0 is no image, 1 a still one and 2 the animated background.
CDynamicList* CVideoOptionsOrbalith::BackgroundItems()
{
    static CDynamicList s_List;
    return FilledList(s_List, {&s_NoBackgroundString, &s_StillBackgroundString, &s_AnimatedBackgroundString});
}

// Item 0 shows the mascot and item 1 hides it, so the option value reads the opposite way to a
// yes/no flag.
CDynamicList* CVideoOptionsOrbalith::MascotItems()
{
    static CDynamicList s_List;
    return FilledList(s_List, {&s_ShowMascotString, &s_NoMascotString});
}

CDynamicList* CVideoOptionsOrbalith::InternetItems()
{
    static CDynamicList s_List;
    return FilledList(s_List, {&s_SwitchToWindowString, &s_DoNotSwitchString});
}

CVideoOptionsOrbalith::CVideoOptionsOrbalith(const CJWindow* parent) : CVideoOptions(parent)
{
    CJSolidWindow* page = GetGeneralPage();
    COrbalith* game = pOrbalithTheGame;

    m_pBackgroundLabel = new CJStatic(page, s_BackgroundLabel);
    page->AddChild(m_pBackgroundLabel, eWinPosBelowPreviousRightAligned, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pBackgroundMenu = new CJPopUpMenu(page, BackgroundItems(), kMenuWidth, nullptr);
    page->AddChild(m_pBackgroundMenu, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // Without a game object the menu starts at 2, the animated background. The parent is not
    // notified, or this first selection would come back as a choice made by the player.
    m_pBackgroundMenu->SetCurSel(ItemOf(game ? game->GetBackgroundDetailLevel() : 2, BackgroundItems()),
                                 eDoNotNotifyParent);

    m_pMascotLabel = new CJStatic(page, s_MascotLabel);
    // Placed against the label above, because the child added just before is that row's menu. The
    // menu that follows relies on this label being the previous child.
    page->AddChild(m_pMascotLabel, eWinPosBelowRightAligned, m_pBackgroundLabel, kDefaultSpacing, kDefaultSpacing, 0);
    m_pMascotMenu = new CJPopUpMenu(page, MascotItems(), kMenuWidth, nullptr);
    page->AddChild(m_pMascotMenu, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pMascotMenu->SetCurSel(ItemOf(game ? game->GetMascotViewOption() : 0, MascotItems()), eDoNotNotifyParent);

    m_pInternetLabel = new CJStatic(page, s_InternetLabel);
    page->AddChild(m_pInternetLabel, eWinPosBelowRightAligned, m_pMascotLabel, kDefaultSpacing, kDefaultSpacing, 0);
    m_pInternetMenu = new CJPopUpMenu(page, InternetItems(), kMenuWidth, nullptr);
    page->AddChild(m_pInternetMenu, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pInternetMenu->SetCurSel(ItemOf(game ? game->GetInternetConnectWindowOption() : 0, InternetItems()),
                               eDoNotNotifyParent);

    m_pFullScreen = new CJImageCheckBox(page, s_FullScreenString, nullptr);
    CFrame* unchecked = FrameNamed("CheckBoxUnchecked");
    m_pFullScreen->SetCheckImage(FrameNamed("CheckBoxChecked"));
    m_pFullScreen->SetPressImage(unchecked);
    m_pFullScreen->SetDefaultImage(unchecked);
    // The size is adjusted after the images are set and before AddChild places the box.
    m_pFullScreen->AdjustSize();
    page->AddChild(m_pFullScreen, eWinPosBelow, m_pInternetMenu, kDefaultSpacing, kDefaultSpacing, 0);
    m_pFullScreen->SetValue(CScreenFrame::Instance().GetFullScreen() ? 1u : 0u);

    // The page grew: the tab control takes its new size before the Done button moves below it.
    if (CJTabControl* tabs = GetTabControl())
        tabs->ActivatePage(0);
    FixOkButtonPosition();
}

CVideoOptionsOrbalith::~CVideoOptionsOrbalith() = default;

bool CVideoOptionsOrbalith::ParentNotify(CJWindow* child, CNotifyMessage code)
{
    COrbalith* game = pOrbalithTheGame;
    if (code == eNotifyActivated && child && child == m_pFullScreen) {
        if (m_pFullScreen->GetValue())
            SetScreenFullScreen();
        else
            SetScreenWindowed();
        // A switch that failed left the screen as it was: the box shows what is.
        m_pFullScreen->SetValue(CScreenFrame::Instance().GetFullScreen() ? 1u : 0u);
        // The game is told after each click on the box, even when the screen stayed in its old
        // mode.
        if (game)
            game->ChangedResolution();
    }
    // Without a game object there is nowhere to store a choice, so the menus change only on
    // screen.
    if (code == eNotifyValueChanged && child && game) {
        if (child == m_pBackgroundMenu)
            game->SetBackgroundDetailLevel(unsigned(m_pBackgroundMenu->GetCurSel()));
        else if (child == m_pMascotMenu)
            game->SetMascotViewOption(unsigned(m_pMascotMenu->GetCurSel()));
        else if (child == m_pInternetMenu)
            game->SetInternetConnectWindowOption(unsigned(m_pInternetMenu->GetCurSel()));
    }
    // The base page gets each message, including those already acted on above.
    return CVideoOptions::ParentNotify(child, code);
}
