// The image browser's plain cells: a line of text, a picture, or nothing at all (a list without
// pictures shows as a column of names), and CPrunedTree, the folders-only view of a list's tree
// that the browser's folder list shows.
#pragma once

#include "object/ImageBrowserItemBridge.h"
#include "object/VirtualTree.h"
#include "runtime/JString.h"

class CFont;
class CFrameInterface;

// Prints a text at its point, left-justified.
class CTextImageBrowserItemBridge : public CImageBrowserItemBridge {
public:
    CTextImageBrowserItemBridge(CVirtualTree* tree, unsigned int index, const CJString& text, CFont* font);
    void Draw(CFrameInterface* target, CPoint* point) override;
    void Update(float) override {}
    void GetBoundingRect(CRect* rect) override;

    const CJString& GetText() const { return m_Text; }

private:
    CJString m_Text;
    CFont* m_pFont;  // not owned
};

// Blits an image at its point with "Transparent Mask".
class CFrameImageBrowserItemBridge : public CImageBrowserItemBridge {
public:
    CFrameImageBrowserItemBridge(CVirtualTree* tree, unsigned int index, CFrameInterface* image);
    void Draw(CFrameInterface* target, CPoint* point) override;
    void Update(float) override {}
    void GetBoundingRect(CRect* rect) override;

    CFrameInterface* GetImage() const { return m_pImage; }

private:
    CFrameInterface* m_pImage;  // not owned
};

// Draws nothing and is 1000 pixels wide, so that every such cell takes a row of its own.
class CNoImageBrowserItemBridge : public CImageBrowserItemBridge {
public:
    CNoImageBrowserItemBridge(CVirtualTree* tree, unsigned int index) : CImageBrowserItemBridge(tree, index) {}
    void Draw(CFrameInterface*, CPoint*) override {}
    void Update(float) override {}
    void GetBoundingRect(CRect* rect) override;
};

// The factory of lists that register none.
CImageBrowserItemBridge* NoImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);

// Shows only the folders of the wrapped tree (not owned): a node's children here are its
// children there that have children themselves.
class CPrunedTree : public CVirtualTree {
public:
    explicit CPrunedTree(CVirtualTree* tree) : m_pTree(tree) {}

    using CVirtualTree::IsSelectable;
    void* GetRootNode() override { return m_pTree->GetRootNode(); }
    void* GetParentNode(void* node) override { return m_pTree->GetParentNode(node); }
    CJString GetNodeText(void* node) override { return m_pTree->GetNodeText(node); }
    unsigned int GetNumChildren(void* node) override;
    // The k-th child that is a folder; 0 when there is none.
    void* GetChild(void* node, unsigned int k) override;
    CVirtualArray* GetVirtualArray() override { return m_pTree->GetVirtualArray(); }
    bool IsSelectable(void* node) override { return m_pTree->IsSelectable(node); }
    bool IsVisible(void* node) override { return m_pTree->IsVisible(node); }

    CVirtualTree* GetWrappedTree() const { return m_pTree; }

private:
    CVirtualTree* m_pTree;
};
