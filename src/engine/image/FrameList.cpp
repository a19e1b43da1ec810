// The frame list: its load chain and its loader; and the browser item that draws one frame.

#include "image/FrameList.h"

#include "blit/BlitTrans.h"
#include "runtime/File.h"
#include "image/FrameStorage.h"
#include "image/StandAloneFrame.h"
#include "object/VirtualTree.h"

// Frames loaded through this list are created with the CStandAloneFrame class record.
CFrameList DefaultFrameList(CStandAloneFrame::SGetClassInfo());

CFrameList::CFrameList(CClassInfo* frameClass) : m_pFrameClass(frameClass) {}

CFrameList::~CFrameList() = default;

// A null filter leaves the chain empty and still counts as a choice, so GetStartingFrameFilter
// will not replace it with the default.
void CFrameList::SetStartingFrameFilter(const CFrameFilter* filter)
{
    m_StartingFilter.RemoveAll();
    if (filter) {
        m_StartingFilter.SetDepthToLoad(int(filter->GetDepthToLoad()));
        // This Copy writes into its argument, the opposite direction to CObject::Copy. The depth
        // is set separately beforehand.
        filter->Copy(&m_StartingFilter);
    }
    m_StartingFilterMade = true;
}

void CFrameList::GetStartingFrameFilter(CFrameFilter* out)
{
    // The default is fetched on first use, even when the caller passes a null out.
    if (!m_StartingFilterMade)
        SetStartingFrameFilter(CFrameStorage::GetDefaultFilter());
    if (!out)
        return;
    out->RemoveAll();
    out->SetDepthToLoad(int(m_StartingFilter.GetDepthToLoad()));
    m_StartingFilter.Copy(out);
}

// Loads with a local copy of the starting filter. The error text is cleared first so that a
// message from an earlier load cannot linger. A null result is also written to out.
CFrame* CFrameList::Load(const char* folder, const char* name, CFrame** out)
{
    CFrameFilter filter;
    GetStartingFrameFilter(&filter);
    // Item names come from the list's folder: they may not lead out of it.
    m_LastLoadError.Empty();
    CFrame* frame = CFrameStorage::NewAndLoadAndBuildIfRequired(folder, name, &filter, true, FILE_NAME_FROM_DATA,
                                                                m_pFrameClass, &m_LastLoadError);
    if (out)
        *out = frame;
    return frame;
}

void CFrameList::SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory)
{
    m_pBrowserFactory = factory;
    // An entry already registered for this list holds its own factory pointer, which would
    // otherwise stay out of date.
    if (CFileListListItem* entry = CFileListList::Instance()->GetListInfo(this))
        entry->m_pImageBrowserBridgeFactory = factory;
}

// ---- Browser item ----

CFrameBrowserItem::CFrameBrowserItem(CVirtualTree* tree, unsigned int index) : CImageBrowserItemBridge(tree, index)
{
    if (tree)
        if (CVirtualArray* list = tree->GetVirtualArray())
            m_pFrame = TemplateSafeCast<CFrame>(list->GetCObject(index));
}

CImageBrowserItemBridge* FrameToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    return new CFrameBrowserItem(tree, index);
}

// For a frame shown outside any tree, hence the null tree and index 0.
CFrameBrowserItem::CFrameBrowserItem(CFrame* frame) : CImageBrowserItemBridge(nullptr, 0), m_pFrame(frame) {}

// Never returns null: other frame classes, and stand-alone frames without a blit type, get
// BlitTrans.
const CBlitType* CFrameBrowserItem::GetBlitTypeForFrame(CFrame* frame)
{
    if (CStandAloneFrame* standAlone = TemplateSafeCast<CStandAloneFrame>(frame))
        if (const CBlitType* blitType = standAlone->GetBlitType())
            return blitType;
    return &BlitTrans;
}

void CFrameBrowserItem::Draw(CFrameInterface* target, CPoint* position)
{
    if (!m_pFrame || !target || !position)
        return;
    target->Blit(m_pFrame, position->x, position->y, GetBlitTypeForFrame(m_pFrame));
}

// Gives the frame's own coordinates, the same rectangle that the blit in Draw shifts by the
// position.
void CFrameBrowserItem::GetBoundingRect(CRect* rect)
{
    if (!rect)
        return;
    if (m_pFrame)
        m_pFrame->GetClippingRect(rect);
    else
        *rect = CRect(0, 0, 0, 0);
}
