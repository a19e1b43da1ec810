// The tree view of named lists: the defaults of CVirtualTree and the one-level bridge.
#include "object/VirtualTree.h"

#include "runtime/VirtualArray.h"

// Gives the tree its default answers and presents a flat named list as a root with one level of
// children. The bridge allocates no nodes: a handle is the item index cast to a pointer, with
// 0xFFFFFFFF set aside for the root. Item 0 therefore has a null handle, so null must not be read
// as "no node".
CJString CVirtualTree::GetNodeDisplayText(void* node)
{
    return GetNodeText(node);
}

CJString CVirtualTree::GetNodeFullTextWithParentText(void* node)
{
    void* root = GetRootNode();
    if (node == root)
        return CJString();
    void* parent = GetParentNode(node);
    if (parent == root)
        return GetNodeText(node);
    // Recursion stops at the child of the root, so no leading "/" appears: item B under A gives
    // "A/B".
    CJString text = GetNodeFullTextWithParentText(parent);
    text += "/";
    text += GetNodeText(node);
    return text;
}

CVirtualArray* CVirtualTree::GetVirtualArray()
{
    return nullptr;
}

bool CVirtualTree::IsSelectable(void*)
{
    return true;
}

bool CVirtualTree::IsVisible(void*)
{
    return true;
}

bool CVirtualTree::IsSelectable(unsigned long)
{
    return false;
}

// ---- CVirtualTreeToVirtualArrayBridge ----

void* CVirtualTreeToVirtualArrayBridge::GetRootNode()
{
    return IndexToNode(0xFFFFFFFFu);
}

void* CVirtualTreeToVirtualArrayBridge::GetParentNode(void*)
{
    // Correct for items because the tree has one level; the root too gets itself as parent.
    return GetRootNode();
}

CJString CVirtualTreeToVirtualArrayBridge::GetNodeText(void* node)
{
    if (IsRoot(node))
        return m_pList->GetListName();
    return m_pList->GetJString(NodeToIndex(node));
}

CJString CVirtualTreeToVirtualArrayBridge::GetNodeDisplayText(void* node)
{
    if (IsRoot(node))
        return m_pList->GetListName();
    return m_pList->GetDisplayString(NodeToIndex(node));
}

unsigned int CVirtualTreeToVirtualArrayBridge::GetNumChildren(void* node)
{
    return IsRoot(node) ? m_pList->GetNumItems() : 0;
}

void* CVirtualTreeToVirtualArrayBridge::GetChild(void* node, unsigned int k)
{
    // Items have no children, so the root handle is the answer for them. k is not checked against
    // the item count.
    return IsRoot(node) ? IndexToNode(k) : IndexToNode(0xFFFFFFFFu);
}

bool CVirtualTreeToVirtualArrayBridge::IsSelectable(void* node)
{
    // The root is no item of the list.
    return IsRoot(node) || m_pList->IsSelectable(NodeToIndex(node));
}

bool CVirtualTreeToVirtualArrayBridge::IsVisible(void* node)
{
    return IsRoot(node) || m_pList->IsVisible(NodeToIndex(node));
}
