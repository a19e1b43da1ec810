// The folder tree over a list of "/"-separated item names.
#include "object/DirectoryTree.h"

#include <strings.h>

#include <cstring>

#include "runtime/FileTools.h"
#include "runtime/VirtualArray.h"

namespace {

// Item names longer than this are cut when their folder is looked for.
constexpr uint32_t kMaxItemNameLength = 1023;

}  // namespace

// ---- CDirectoryTreeNode ----

CDirectoryTreeNode* CDirectoryTreeNode::Find(const char* text, uint32_t length)
{
    for (uint32_t i = 0; i < m_Children.GetCount(); ++i) {
        CDirectoryTreeNode* child = m_Children[i];
        // The lengths are compared first because text runs on past the component: for "tex/a" only
        // the first 3 characters count, and a folder "textures" must not match them.
        if (child->m_Name.GetLen() == length && strncasecmp(child->m_Name.GetCharPtr(), text, length) == 0)
            return child;
    }
    return nullptr;
}

CDirectoryTreeNode* CDirectoryTreeNode::FindOrAddNode(const char* path)
{
    // Each pass consumes one component. "a/b/c" goes to a, then b, then c, and answers c. A slash
    // at the very end adds no empty folder, so "a/" answers a.
    CDirectoryTreeNode* node = this;
    for (;;) {
        const char* slash = std::strchr(path, '/');
        const uint32_t length = slash ? uint32_t(slash - path) : uint32_t(std::strlen(path));
        CDirectoryTreeNode* child = node->Find(path, length);
        if (!child) {
            // A new folder keeps the spelling of the path that first named it; later paths that
            // differ only in letter case land in the same folder.
            child = new CDirectoryTreeNode(CJString(path, length), node);
            node->m_Children.Add(child);
        }
        node = child;
        if (!slash || slash[1] == 0)
            return node;
        path = slash + 1;
    }
}

// ---- CDirectoryTree ----

CDirectoryTree::CDirectoryTree(CVirtualArray* list) : m_pList(list)
{
    ReBuild(list);
}

void CDirectoryTree::ReBuild(CVirtualArray* list)
{
    // Destroying the top folders takes everything below them along, so folder handles given out
    // earlier are invalid afterwards. The root is a member and keeps its address.
    for (uint32_t i = m_Root.m_Children.GetCount(); i-- > 0;)
        m_Root.m_Children.DestroyByIndex(i);
    // The list must be set before the loop below, since GetLeafsParentNode reads the item names
    // through m_pList.
    m_pList = list;
    m_NumItems = list ? list->GetNumItems() : 0;
    m_Root.m_Name = list ? list->GetListName() : CJString();
    m_Root.m_Leaves.Set(nullptr, 0);
    for (unsigned int i = 0; i < m_NumItems; ++i)
        GetLeafsParentNode(i)->m_Leaves.Add(i);
}

CDirectoryTreeNode* CDirectoryTree::GetLeafsParentNode(unsigned int i)
{
    const char* name = m_pList ? m_pList->GetString(i) : nullptr;
    if (!name)
        return &m_Root;
    // Works on a copy, because the last slash is overwritten to split off the item's own name:
    // "maps/town/a.map" becomes "maps/town". A name without a slash, or with its only slash in
    // front, belongs to the root.
    char path[kMaxItemNameLength + 1];
    std::strncpy(path, name, kMaxItemNameLength);
    path[kMaxItemNameLength] = 0;
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return &m_Root;
    *slash = 0;
    if (path[0] == 0)
        return &m_Root;
    return m_Root.FindOrAddNode(path);
}

void* CDirectoryTree::GetParentNode(void* node)
{
    // A leaf stores no parent; its folder is found again from the item's name. A folder answers
    // its stored parent, which is null for the root.
    if (IsLeaf(node))
        return GetLeafsParentNode(NodeToIndex(node));
    return static_cast<CDirectoryTreeNode*>(node)->m_pParent;
}

CJString CDirectoryTree::GetNodeText(void* node)
{
    if (IsLeaf(node)) {
        const char* name = m_pList->GetString(NodeToIndex(node));
        return CJString(name ? GetFileNameFromPathName(name) : "");
    }
    return static_cast<CDirectoryTreeNode*>(node)->m_Name;
}

CJString CDirectoryTree::GetNodeDisplayText(void* node)
{
    if (IsLeaf(node)) {
        const CJString display = m_pList->GetDisplayString(NodeToIndex(node));
        CJString folder;
        CJString name;
        CJString::SplitPathName(display, &folder, &name);
        return name;
    }
    return static_cast<CDirectoryTreeNode*>(node)->m_Name;
}

unsigned int CDirectoryTree::GetNumChildren(void* node)
{
    if (IsLeaf(node))
        return 0;
    // Children are numbered with the leaves first and the sub-folders after them; GetChild depends
    // on the same order.
    const CDirectoryTreeNode* folder = static_cast<CDirectoryTreeNode*>(node);
    return folder->m_Leaves.GetCount() + folder->m_Children.GetCount();
}

void* CDirectoryTree::GetChild(void* node, unsigned int k)
{
    if (IsLeaf(node))
        return nullptr;
    CDirectoryTreeNode* folder = static_cast<CDirectoryTreeNode*>(node);
    const uint32_t leaves = folder->m_Leaves.GetCount();
    if (k < leaves)
        return IndexToNode(folder->m_Leaves[k]);
    // With 3 leaves and 2 sub-folders, k = 3 and 4 give sub-folders 0 and 1, and 5 is out of
    // range. The subtraction cannot wrap, since k is at least leaves here.
    if (k - leaves < folder->m_Children.GetCount())
        return folder->m_Children[k - leaves];
    return nullptr;
}

bool CDirectoryTree::IsSelectable(void* node)
{
    // Only items can be refused by the list; folders are always selectable.
    return IsLeaf(node) ? m_pList->IsSelectable(NodeToIndex(node)) : true;
}

bool CDirectoryTree::IsVisible(void* node)
{
    return IsLeaf(node) ? m_pList->IsVisible(NodeToIndex(node)) : true;
}
