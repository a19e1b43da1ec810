// CVirtualTree: the tree view of a named list that browsers and choosers show, with nodes as
// opaque handles; CVirtualTreeToVirtualArrayBridge shows any named list as a one-level tree.
#pragma once

#include <cstdint>

#include "runtime/JString.h"

class CVirtualArray;

class CVirtualTree {
public:
    CVirtualTree() = default;
    CVirtualTree(const CVirtualTree&) = delete;
    CVirtualTree& operator=(const CVirtualTree&) = delete;
    virtual ~CVirtualTree() = default;

    virtual void* GetRootNode() = 0;
    virtual void* GetParentNode(void* node) = 0;
    virtual CJString GetNodeText(void* node) = 0;
    virtual CJString GetNodeDisplayText(void* node);
    // The texts of the node's ancestors below the root and its own, joined with "/";
    // empty for the root.
    virtual CJString GetNodeFullTextWithParentText(void* node);
    virtual unsigned int GetNumChildren(void* node) = 0;
    virtual void* GetChild(void* node, unsigned int k) = 0;
    virtual CVirtualArray* GetVirtualArray();
    virtual bool IsSelectable(void* node);
    virtual bool IsVisible(void* node);
    virtual bool IsSelectable(unsigned long node);

    // Item indexes travel as handles; these convert between the two.
    static void* IndexToNode(unsigned int index) { return reinterpret_cast<void*>(uintptr_t(index)); }
    static unsigned int NodeToIndex(void* node) { return unsigned(reinterpret_cast<uintptr_t>(node)); }
};

// Every item of the list is a child of the root; the root handle is 0xFFFFFFFF and every
// other handle is an item index. The list is not owned.
class CVirtualTreeToVirtualArrayBridge : public CVirtualTree {
public:
    explicit CVirtualTreeToVirtualArrayBridge(CVirtualArray* list) : m_pList(list) {}
    // Shows another list from now on (list boxes rebind the bridge they carry).
    void SetVirtualArray(CVirtualArray* list) { m_pList = list; }

    using CVirtualTree::IsSelectable;
    void* GetRootNode() override;
    void* GetParentNode(void* node) override;
    CJString GetNodeText(void* node) override;
    CJString GetNodeDisplayText(void* node) override;
    unsigned int GetNumChildren(void* node) override;
    void* GetChild(void* node, unsigned int k) override;
    CVirtualArray* GetVirtualArray() override { return m_pList; }
    bool IsSelectable(void* node) override;
    bool IsVisible(void* node) override;

private:
    bool IsRoot(void* node) const { return node == IndexToNode(0xFFFFFFFFu); }

    CVirtualArray* m_pList;
};
