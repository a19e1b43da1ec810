// CFrameList: the asset list of stand-alone images ("Frames", below "Resources"), which loads and
// builds each frame on first use; and CFrameBrowserItem, how asset browsers show one frame.
#pragma once

#include "image/FrameFilters.h"
#include "object/FileListList.h"
#include "object/ImageBrowserItemBridge.h"
#include "image/Frame.h"
#include "object/ObjectFileArray.h"
#include "runtime/Rect.h"

class CBlitType;
class CClassInfo;
class CVirtualTree;

// The browser item for a frame of the list behind the tree: the list's own factory.
CImageBrowserItemBridge* FrameToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);

class CFrameList : public CObjectArrayTemplate<CFrame, CFrame> {
public:
    // Images without a ".txt" get an object of frameClass (CFrame when null).
    explicit CFrameList(CClassInfo* frameClass);
    ~CFrameList() override;

    // The load chain of every frame this list builds from now on (copied).
    void SetStartingFrameFilter(const CFrameFilter* filter);
    // A copy of the list's chain in *out; the engine's default chain when none was set.
    void GetStartingFrameFilter(CFrameFilter* out);

    // Loads and builds one image through the frame loader, with the list's chain.
    CFrame* Load(const char* folder, const char* name, CFrame** out) override;
    using CObjectArrayTemplate<CFrame, CFrame>::Load;

    // Browsers and browsable-image windows make their items through this factory
    // (FrameToImageBrowserBridgeFactory unless another is installed).
    CImageBrowserBridgeFactory GetImageBrowserBridgeFactory() override { return m_pBrowserFactory; }
    void SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory);
    void Preview(unsigned int) override {}
    void NotifyPreviewValueChanged(unsigned int) override {}

    CClassInfo* GetFrameClass() const { return m_pFrameClass; }

private:
    CFrameFilter m_StartingFilter;
    CClassInfo* m_pFrameClass;
    bool m_StartingFilterMade = false;
    CImageBrowserBridgeFactory m_pBrowserFactory = &FrameToImageBrowserBridgeFactory;
};

// Every stand-alone image of the game; stand-alone frames by default.
extern CFrameList DefaultFrameList;

// One frame in an asset browser (or a browsable-image window).
class CFrameBrowserItem : public CImageBrowserItemBridge {
public:
    // Item index of the frame list behind the tree (loaded if needed).
    CFrameBrowserItem(CVirtualTree* tree, unsigned int index);
    // A given frame, without tree (index 0).
    explicit CFrameBrowserItem(CFrame* frame);
    ~CFrameBrowserItem() override = default;

    // The frame at the position, with its own blit type when it is a stand-alone frame, else
    // "Transparent Mask"; nothing without a frame.
    void Draw(CFrameInterface* target, CPoint* position) override;
    void Update(float) override {}
    // The frame's clipping rectangle; an empty rectangle without a frame.
    void GetBoundingRect(CRect* rect) override;

    CFrame* GetFrame() const { return m_pFrame; }

    // The blit mode the item draws a frame with.
    static const CBlitType* GetBlitTypeForFrame(CFrame* frame);

private:
    CFrame* m_pFrame = nullptr;  // the list owns it
};
