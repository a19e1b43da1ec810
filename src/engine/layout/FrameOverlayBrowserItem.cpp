// The asset browser's preview of a layout.
#include "layout/FrameOverlayBrowserItem.h"

#include "blit/BlitNormal.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "layout/FrameOverlayOptions.h"

// Keeps an off-screen copy of a background frame with a layout drawn over it, which serves as the
// layout's picture in a browser. The constructor builds it and Update rebuilds it on a countdown,
// both through Refresh, while Draw and GetBoundingRect only read it. Refresh deletes the old frame
// first, so a pointer from GetPreviewFrame is good only until the next rebuild.
CFrameOverlayBrowserItem::CFrameOverlayBrowserItem(CVirtualTree* tree, unsigned int index)
    : CImageBrowserItemBridge(tree, index)
{
    Refresh();
}

CFrameOverlayBrowserItem::~CFrameOverlayBrowserItem() { delete m_pPreviewFrame; }

void CFrameOverlayBrowserItem::Refresh()
{
    delete m_pPreviewFrame;
    // Cleared before the early returns below; otherwise Draw and the destructor would use the
    // deleted frame.
    m_pPreviewFrame = nullptr;
    const CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject(m_Index);
    if (!layout)
        return;
    unsigned int frameIndex = layout->m_PreviewFrame;
    if (frameIndex == 0) {
        const unsigned int named = DefaultFrameList.Find(FrameOverlayOptionsList.GetJString(m_Index));
        frameIndex = named == CVirtualArray::NotFound ? 0 : named;
    }
    CFrame* background = DefaultFrameList.GetObject(frameIndex);
    if (!background)
        return;
    CRect extent;
    // The clipping rectangle need not start at 0: with left at -20 the blit below goes to x 20.
    background->GetClippingRect(&extent);
    m_pPreviewFrame = new CFrame;
    m_pPreviewFrame->Initialize(background->GetWidth(), background->GetHeight(), CFrame::GetDefaultGraphicBitDepth());
    // The frame's top-left corner lands at (0, 0).
    m_pPreviewFrame->Blit(background, -extent.left, -extent.top, &BlitNormal);
    layout->ApplyToFrame(m_pPreviewFrame, nullptr, true);
}

void CFrameOverlayBrowserItem::Update(float seconds)
{
    m_RefreshCountdown -= seconds;
    if (m_RefreshCountdown > 0.0f)
        return;
    // Set anew rather than added to, so one long step causes a single refresh, not several.
    m_RefreshCountdown = kRefreshInterval;
    Refresh();
}

void CFrameOverlayBrowserItem::Draw(CFrameInterface* frame, CPoint* position)
{
    if (m_pPreviewFrame && frame && position)
        frame->Blit(m_pPreviewFrame, position->x, position->y, &BlitNormal);
}

void CFrameOverlayBrowserItem::GetBoundingRect(CRect* rect)
{
    if (!rect)
        return;
    if (m_pPreviewFrame)
        m_pPreviewFrame->GetClippingRect(rect);
    else
        *rect = CRect(0, 0, 0, 0);
}

CImageBrowserItemBridge* FrameOverlayToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    return new CFrameOverlayBrowserItem(tree, index);
}
