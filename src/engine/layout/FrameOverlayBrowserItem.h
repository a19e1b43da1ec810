// How an asset browser shows one layout: a preview image (the layout drawn in editor view over
// its preview frame) refreshed about three times a second, so that layouts edited elsewhere
// show up.
#pragma once

#include "object/ImageBrowserItemBridge.h"
#include "runtime/Rect.h"

class CFrame;
class CFrameInterface;
class CVirtualTree;

class CFrameOverlayBrowserItem : public CImageBrowserItemBridge {
public:
    // Seconds between two refreshes of the preview.
    static constexpr float kRefreshInterval = 0.33333f;

    // Item index of the layout list behind the tree; the preview is made at once.
    CFrameOverlayBrowserItem(CVirtualTree* tree, unsigned int index);
    ~CFrameOverlayBrowserItem() override;
    CFrameOverlayBrowserItem(const CFrameOverlayBrowserItem&) = delete;
    CFrameOverlayBrowserItem& operator=(const CFrameOverlayBrowserItem&) = delete;

    // The preview at the position ("Normal" blit); nothing without one.
    void Draw(CFrameInterface* frame, CPoint* position) override;
    // Counts the time down and refreshes the preview when it runs out.
    void Update(float seconds) override;
    // The preview's clipping rectangle (all zero without one).
    void GetBoundingRect(CRect* rect) override;

    // Remakes the preview: the layout's "Frame To Preview On" (or, when that is none, the
    // frame named like the layout, else the list's first frame) copied into a new frame of its
    // size at the default depth, with the layout drawn over it in editor view.
    void Refresh();

    const CFrame* GetPreviewFrame() const { return m_pPreviewFrame; }

private:
    CFrame* m_pPreviewFrame = nullptr;  // owned
    float m_RefreshCountdown = kRefreshInterval;
};

// The browser item for an item of the tree's layout list: the layout list's own factory.
CImageBrowserItemBridge* FrameOverlayToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
