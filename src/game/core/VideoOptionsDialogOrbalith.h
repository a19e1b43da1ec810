// CVideoOptionsOrbalith: the game's display options page, the engine's brightness page with the
// game's three display options (background, mascot, switching to a window when connecting to
// the internet) and a full-screen check box added to its general page.
#pragma once

#include "gui/VideoOptionsDialog.h"
#include "runtime/VirtualArray.h"

class CJImageCheckBox;
class CJPopUpMenu;
class CJStatic;

class CVideoOptionsOrbalith : public CVideoOptions {
public:
    explicit CVideoOptionsOrbalith(const CJWindow* parent);
    ~CVideoOptionsOrbalith() override;

    // The check box switches the screen (and then shows the screen's real state); a pop-up's
    // choice is stored by the game object at once; then the base page handles the message.
    bool ParentNotify(CJWindow* child, CNotifyMessage code) override;

    CJPopUpMenu* GetBackgroundMenu() const { return m_pBackgroundMenu; }
    CJPopUpMenu* GetMascotMenu() const { return m_pMascotMenu; }
    CJPopUpMenu* GetInternetMenu() const { return m_pInternetMenu; }
    CJImageCheckBox* GetFullScreenCheckBox() const { return m_pFullScreen; }

    // The pop-ups' items, shared by every page and filled on first use.
    static CDynamicList* BackgroundItems();
    static CDynamicList* MascotItems();
    static CDynamicList* InternetItems();

private:
    CJStatic* m_pBackgroundLabel = nullptr;
    CJStatic* m_pMascotLabel = nullptr;
    CJStatic* m_pInternetLabel = nullptr;
    CJPopUpMenu* m_pBackgroundMenu = nullptr;
    CJPopUpMenu* m_pMascotMenu = nullptr;
    CJPopUpMenu* m_pInternetMenu = nullptr;
    CJImageCheckBox* m_pFullScreen = nullptr;
};
