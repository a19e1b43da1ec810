/*
 * Draws and measures browser cells, and filters a tree down to its folders. The text and picture
 * bridges report a rectangle of the size their Draw covers, while the empty bridge reports width
 * only. They keep plain pointers to font and image, which must outlive the cell. CPrunedTree
 * counts and fetches with the same folder test, so its counts and indexes agree.
 */
#include "editors/ImageBrowserBridges.h"

#include "blit/BlitTrans.h"
#include "image/FrameInterface.h"
#include "text/Font.h"

// ---- Text ----

CTextImageBrowserItemBridge::CTextImageBrowserItemBridge(CVirtualTree* tree, unsigned int index, const CJString& text,
                                                         CFont* font)
    : CImageBrowserItemBridge(tree, index), m_Text(text), m_pFont(font)
{
}

void CTextImageBrowserItemBridge::Draw(CFrameInterface* target, CPoint* point)
{
    if (m_pFont && target && point)
        m_pFont->Print(target, point->x, point->y, m_Text, eJustifyLeft);
}

void CTextImageBrowserItemBridge::GetBoundingRect(CRect* rect)
{
    // Without a font Draw prints nothing, so the size is empty too.
    if (!rect)
        return;
    *rect = m_pFont ? CRect(0, 0, int(m_pFont->GetWidth(m_Text)), m_pFont->GetHeight()) : CRect(0, 0, 0, 0);
}

// ---- Picture ----

CFrameImageBrowserItemBridge::CFrameImageBrowserItemBridge(CVirtualTree* tree, unsigned int index,
                                                           CFrameInterface* image)
    : CImageBrowserItemBridge(tree, index), m_pImage(image)
{
}

void CFrameImageBrowserItemBridge::Draw(CFrameInterface* target, CPoint* point)
{
    if (m_pImage && target && point)
        target->Blit(m_pImage, point->x, point->y, &BlitTrans);
}

void CFrameImageBrowserItemBridge::GetBoundingRect(CRect* rect)
{
    if (!rect)
        return;
    if (m_pImage)
        m_pImage->GetClippingRect(rect);
    else
        *rect = CRect(0, 0, 0, 0);
}

// ---- Nothing ----

void CNoImageBrowserItemBridge::GetBoundingRect(CRect* rect)
{
    // Zero height leaves the cell's space to the name below it.
    if (rect)
        *rect = CRect(0, 0, 1000, 0);
}

CImageBrowserItemBridge* NoImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    return new CNoImageBrowserItemBridge(tree, index);
}

// ---- Folders only ----

unsigned int CPrunedTree::GetNumChildren(void* node)
{
    unsigned int folders = 0;
    const unsigned int count = m_pTree->GetNumChildren(node);
    // A folder without children counts as a leaf here and is left out.
    for (unsigned int k = 0; k < count; ++k)
        if (m_pTree->GetNumChildren(m_pTree->GetChild(node, k)) > 0)
            ++folders;
    return folders;
}

void* CPrunedTree::GetChild(void* node, unsigned int k)
{
    const unsigned int count = m_pTree->GetNumChildren(node);
    for (unsigned int i = 0; i < count; ++i) {
        void* child = m_pTree->GetChild(node, i);
        // The && lets k drop only on folders. With children leaf, A, leaf, B and k = 1, A lowers k
        // to 0 and B is returned.
        if (m_pTree->GetNumChildren(child) > 0 && k-- == 0)
            return child;
    }
    return nullptr;
}
