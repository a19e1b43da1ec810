// Browsable-image windows and the skin-theme preview item.
#include "gui/WindowedBrowsableImage.h"

#include "gui/JEdit.h"
#include "gui/JFrameWindow.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/FileListList.h"
#include "object/ObjectFileArray.h"

// ---- Browsable image window ----

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent) : CJWindow(parent, "~CWindowedBrowsableImage")
{
    ConstructImage();
}

CWindowedBrowsableImage::CWindowedBrowsableImage(CJWindow* parent, CObjectFileArray* list, unsigned int index)
    : CJWindow(parent, "~CWindowedBrowsableImage")
{
    ConstructImage();
    // A null list skips the lookup; without an entry or a factory no item is set and the window
    // keeps its initial state.
    const CFileListListItem* entry = list ? CFileListList::Instance()->GetListInfo(list) : nullptr;
    if (entry && entry->m_pImageBrowserBridgeFactory)
        SetItem(entry->m_pImageBrowserBridgeFactory(list->GetVirtualTree(), index));
}

// Shared by both constructors. Draw fills the background only when its alpha is not 0.
void CWindowedBrowsableImage::ConstructImage()
{
    // Black with alpha 0: nothing is filled behind the item.
    m_BackgroundColor = CColor(0, 0, 0, 0);
}

CWindowedBrowsableImage::~CWindowedBrowsableImage() { delete m_pItem; }

void CWindowedBrowsableImage::SetItem(CImageBrowserItemBridge* item)
{
    // Passing the current item again must not delete it, since it is used just below; such a call
    // simply measures its bounds afresh.
    if (item != m_pItem)
        delete m_pItem;
    m_pItem = item;
    // Without an item the window keeps the size, bounds and offsets it had before.
    if (!item)
        return;
    item->GetBoundingRect(&m_ItemBounds);
    // A right or bottom edge below -9998 marks bounds that cannot be used as a size, so the fixed
    // size is taken instead.
    if (m_ItemBounds.right >= -9998 && m_ItemBounds.bottom >= -9998) {
        SetSize(m_ItemBounds.GetWidth(), m_ItemBounds.GetHeight());
        // Shifts the item so that the top left of its bounds falls on the window's corner: bounds
        // of -50, -50, 250, 150 give a 300 x 200 window and offsets of 50, 50.
        m_ItemOffsetX = -m_ItemBounds.left;
        m_ItemOffsetY = -m_ItemBounds.top;
    } else {
        SetSize(300, 300);
        m_ItemOffsetX = 150;
        m_ItemOffsetY = 150;
    }
}

void CWindowedBrowsableImage::SetToolTip(const CJString& text, CToolTipOption option)
{
    // Only stored here; UpdateToolTip hands both to the screen's tool tip.
    m_ToolTipText = text;
    m_ToolTipOption = option;
}

CPoint CWindowedBrowsableImage::GetItemPosition(bool forClick) const
{
    CPoint position(m_ItemOffsetX, m_ItemOffsetY);
    if (forClick || m_ItemBounds.GetHeight() > 0) {
        // Half the spare width is added to the offset: a window 400 wide with bounds 300 wide and
        // an offset of 50 puts the origin at 100. If the window is exactly as large as the bounds,
        // nothing is added.
        if (m_bCenterHorizontally)
            position.x += (m_Rect.GetWidth() - m_ItemBounds.GetWidth()) / 2;
        if (m_bCenterVertically)
            position.y += (m_Rect.GetHeight() - m_ItemBounds.GetHeight()) / 2;
    }
    return position;
}

void CWindowedBrowsableImage::Update(float dt)
{
    if (m_pItem)
        m_pItem->Update(dt);
}

void CWindowedBrowsableImage::Draw(COffsetClippedProxyFrame* frame)
{
    if (m_BackgroundColor.GetAlpha() != 0) {
        const CRect whole(0, 0, m_ContentWidth, m_ContentHeight);
        frame->FillBox(&whole, m_BackgroundColor);
    }
    if (m_pItem) {
        // A local copy, so an item that changes the point does not disturb the window's own
        // offsets.
        CPoint position = GetItemPosition(false);
        m_pItem->Draw(frame, &position);
    }
}

bool CWindowedBrowsableImage::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // The click is offered in turn to the base window, the item and, for the left button, the
    // parent; the first to take it ends the search.
    if (CJWindow::MouseDown(button, point))
        return true;
    // Without a point the item is passed over, but a left click can still be reported to the
    // parent.
    if (m_pItem && point) {
        CPoint local;
        ScreenToLocal(point, &local);
        const CPoint origin = GetItemPosition(true);
        // From window to item coordinates: a click at 120, 80 with the origin at 50, 50 reaches
        // the item as 70, 30.
        local.x -= origin.x;
        local.y -= origin.y;
        if (m_pItem->MouseDown(unsigned(button), &local))
            return true;
    }
    if (button == eLeftButton && m_bNotifyOnClick) {
        NotifyParent(eNotifyActivated);
        return true;
    }
    return false;
}

bool CWindowedBrowsableImage::UpdateToolTip(const CPoint* point)
{
    if (m_ToolTipText.IsEmpty())
        return CJWindow::UpdateToolTip(point);
    SetScreenToolTip(m_ToolTipOption, unsigned(-1), m_ToolTipText, -1, -1, 1);
    return true;
}

// ---- Skin theme preview ----

CSkinThemeBrowserItem::CSkinThemeBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index), m_ThemeIndex(index)
{
    // Built in the constructor because SetItem asks for the bounds as soon as it gets the item,
    // and they come from the sample's size.
    RefreshExample();
}

CSkinThemeBrowserItem::~CSkinThemeBrowserItem() { delete m_pSample; }

void CSkinThemeBrowserItem::RefreshExample()
{
    delete m_pSample;
    // Cleared so that the member does not point at the deleted window while the new one is being
    // built.
    m_pSample = nullptr;
    // An invisible window whose theme is the entry; the sample takes the theme from it and
    // keeps it after the specifier is gone.
    CThemeSpecifier specifier(m_ThemeIndex);
    m_pSample = new CJFrameWindow(&specifier, CJString("Window"));
    CJButton* button = new CJButton(m_pSample, "Button", nullptr);
    m_pSample->AddChild(button, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pSample->AddChild(new CJCheckBox(m_pSample, "Check Box", nullptr), eWinPosRightOfPrevious, nullptr,
                        kDefaultSpacing, kDefaultSpacing, 0);
    // Placed under the button by name, not under the previous child (the check box), which starts
    // a second row; the text edit then follows to its right.
    m_pSample->AddChild(new CJStatic(m_pSample, "Static Text"), eWinPosBelow, button, kDefaultSpacing, kDefaultSpacing,
                        0);
    m_pSample->AddChild(new CJEdit(m_pSample, CJString("Text Edit")), eWinPosRightOfPrevious, nullptr, kDefaultSpacing,
                        kDefaultSpacing, 0);
    // Each rebuild restarts the full interval and carries no remainder over. With updates of 0.1
    // seconds the countdown runs 0.15, 0.05, -0.05, so every third update rebuilds.
    m_RefreshCountdown = kRefreshInterval;
}

void CSkinThemeBrowserItem::Update(float seconds)
{
    m_RefreshCountdown -= seconds;
    // A countdown that is no number (a clock that gave none) rebuilds too, so it never sticks.
    if (!(m_RefreshCountdown > 0.0f))
        RefreshExample();
    if (m_pSample)
        m_pSample->Update(seconds);
}

void CSkinThemeBrowserItem::GetBoundingRect(CRect* rect)
{
    if (!rect)
        return;
    // Without a sample the box is still 100 x 100, the margin alone.
    const int width = m_pSample ? m_pSample->GetWidth() : 0;
    const int height = m_pSample ? m_pSample->GetHeight() : 0;
    *rect = CRect(-50, -50, width + 50, height + 50);
}

void CSkinThemeBrowserItem::Draw(CFrameInterface* target, CPoint* point)
{
    CScreenWindow* screen = CScreenWindow::Active();
    if (!m_pSample || !target || !point || !screen)
        return;
    // Two nested proxies: the outer one puts the sample's origin at the point (an offset of -100,
    // -60 for the point 100, 60), and the inner one receives the sample's own offset and clipping.
    COffsetClippedProxyFrame placed(target);
    placed.SetUpperLeftOffset(-point->x, -point->y);
    COffsetClippedProxyFrame clipped(&placed);
    // The sample joins the screen without growing it and sits at 0, 0, so its place on the target
    // comes from the outer proxy alone. This precedes the offset and clip setup, which works from
    // the window's position.
    screen->AddChild(m_pSample, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    m_pSample->SetXYPos(0, 0);
    m_pSample->SetupOffsetAndClipForDrawingThisWindow(&clipped);
    m_pSample->Draw(&clipped);
    // Must match the AddChild above: this item owns the sample and deletes it at the next rebuild,
    // so the screen must not keep it.
    screen->RemoveChild(m_pSample);
}

CImageBrowserItemBridge* SkinThemeToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    // The caller owns the new item; CWindowedBrowsableImage passes it to SetItem, which deletes it
    // in due course.
    return new CSkinThemeBrowserItem(tree, index);
}
