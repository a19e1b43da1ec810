// How an asset browser shows one layout: a preview image (the layout drawn in editor view over
// its preview frame) refreshed about three times a second, so that layouts edited elsewhere
// show up. The browser-item base class comes with the editors; until then this carries the
// item's operations itself.
#pragma once

#include "runtime/Rect.h"

class CFrame;
class CFrameInterface;
class CVirtualTree;

class CFrameOverlayBrowserItem {
public:
    // Seconds between two refreshes of the preview.
    static constexpr float kRefreshInterval = 0.33333f;

    // Item index of the layout list behind the tree; the preview is made at once.
    CFrameOverlayBrowserItem(CVirtualTree* tree, unsigned int index);
    virtual ~CFrameOverlayBrowserItem();
    CFrameOverlayBrowserItem(const CFrameOverlayBrowserItem&) = delete;
    CFrameOverlayBrowserItem& operator=(const CFrameOverlayBrowserItem&) = delete;

    // The preview at the position ("Normal" blit); nothing without one.
    virtual void Draw(CFrameInterface* frame, CPoint* position);
    // Counts the time down and refreshes the preview when it runs out.
    virtual void Update(float seconds);
    // The preview's clipping rectangle (all zero without one).
    virtual void GetBoundingRect(CRect* rect);

    // Remakes the preview: the layout's "Frame To Preview On" (or, when that is none, the
    // frame named like the layout, else the list's first frame) copied into a new frame of its
    // size at the default depth, with the layout drawn over it in editor view.
    void Refresh();

    const CFrame* GetPreviewFrame() const { return m_pPreviewFrame; }
    CVirtualTree* GetTree() const { return m_pTree; }
    unsigned int GetIndex() const { return m_Index; }

private:
    CVirtualTree* m_pTree;
    unsigned int m_Index;
    CFrame* m_pPreviewFrame = nullptr;  // owned
    float m_RefreshCountdown = kRefreshInterval;
};

// The browser item for an item of the tree's layout list.
CFrameOverlayBrowserItem* FrameOverlayToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
