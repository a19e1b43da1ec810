// Bridges between the window toolkit and image-browser items: CWindowedBrowsableImage shows any
// item in an ordinary window (centred, taking clicks, with a tool tip), and
// CSkinThemeBrowserItem shows a skin theme as a live sample window rebuilt four times a second.
#pragma once

#include "gui/JWindow.h"
#include "object/ImageBrowserItemBridge.h"

class CJFrameWindow;
class CObjectFileArray;

class CWindowedBrowsableImage : public CJWindow {
public:
    // An empty window (no item, nothing filled), centring both ways and reporting clicks.
    explicit CWindowedBrowsableImage(CJWindow* parent);
    // The same, showing entry `index` of the list through the list's bridge factory; a list
    // that is not registered (or has no factory) leaves the window empty.
    CWindowedBrowsableImage(CJWindow* parent, CObjectFileArray* list, unsigned int index);
    ~CWindowedBrowsableImage() override;

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool UpdateToolTip(const CPoint* point) override;
    using CJWindow::Draw;

    // Takes ownership (the previous item is deleted; null allowed) and sizes the window to the
    // item's bounds, or to 300 x 300 with the origin at the centre for an item without size.
    void SetItem(CImageBrowserItemBridge* item);
    CImageBrowserItemBridge* GetItem() const { return m_pItem; }
    void SetToolTip(const CJString& text, CToolTipOption option);
    const CJString& GetToolTipText() const { return m_ToolTipText; }

    void SetCenterVertically(bool centre) { m_bCenterVertically = centre; }
    void SetCenterHorizontally(bool centre) { m_bCenterHorizontally = centre; }
    // Off: a left click the item does not take is not reported to the parent (nor handled).
    void SetNotifyOnClick(bool notify) { m_bNotifyOnClick = notify; }
    bool GetNotifyOnClick() const { return m_bNotifyOnClick; }
    const CRect& GetItemBounds() const { return m_ItemBounds; }
    // Where the item's origin lies in the window, centring included (applied whatever the
    // bounds when forClick, else only when the bounds have a positive height).
    CPoint GetItemPosition(bool forClick) const;

private:
    void ConstructImage();

    CImageBrowserItemBridge* m_pItem = nullptr;  // owned
    CRect m_ItemBounds;
    int32_t m_ItemOffsetX = 0;
    int32_t m_ItemOffsetY = 0;
    CJString m_ToolTipText;
    CToolTipOption m_ToolTipOption = 1;
    uint8_t m_bCenterVertically = 1;
    uint8_t m_bCenterHorizontally = 1;
    uint8_t m_bNotifyOnClick = 1;
};

class CSkinThemeBrowserItem : public CImageBrowserItemBridge {
public:
    // Seconds between two rebuilds of the sample.
    static constexpr float kRefreshInterval = 0.25f;

    // Entry `index` of the skin-theme list; the sample is built at once.
    CSkinThemeBrowserItem(CVirtualTree* tree, unsigned int index);
    ~CSkinThemeBrowserItem() override;

    // Draws the sample with its origin at the point; it is a child of the active screen
    // window only while it is drawn (nothing is drawn without one).
    void Draw(CFrameInterface* target, CPoint* point) override;
    // Counts down and rebuilds the sample when the time is up, then updates it.
    void Update(float seconds) override;
    // The sample's size with 50 pixels on every side.
    void GetBoundingRect(CRect* rect) override;

    // Builds the sample afresh under the theme: a frame window "Window" with a button, a
    // check box, a static text and a text edit.
    void RefreshExample();
    CJFrameWindow* GetSample() const { return m_pSample; }
    unsigned int GetThemeIndex() const { return m_ThemeIndex; }

private:
    unsigned int m_ThemeIndex;
    CJFrameWindow* m_pSample = nullptr;  // owned
    float m_RefreshCountdown = 0.0f;
};

// The skin-theme list's bridge factory (CSkinThemeList answers it).
CImageBrowserItemBridge* SkinThemeToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
