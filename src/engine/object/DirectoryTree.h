// CDirectoryTree: a named list whose item names are "/"-separated paths, shown as a tree of
// folders with the items as leaves (asset lists and file lists use it).
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "runtime/List.h"
#include "object/VirtualTree.h"

class CVirtualArray;

// One folder: its name (one path component), its sub-folders (owned) and its leaves.
class CDirectoryTreeNode {
public:
    CDirectoryTreeNode() = default;
    CDirectoryTreeNode(const CJString& name, CDirectoryTreeNode* parent) : m_Name(name), m_pParent(parent) {}
    CDirectoryTreeNode(const CDirectoryTreeNode&) = delete;
    CDirectoryTreeNode& operator=(const CDirectoryTreeNode&) = delete;

    // The sub-folder named by the first length characters of text (letter case ignored), or null.
    CDirectoryTreeNode* Find(const char* text, uint32_t length);
    // Walks the "/"-separated path from this folder, adding the folders that are missing;
    // answers the last folder reached.
    CDirectoryTreeNode* FindOrAddNode(const char* path);

    CJString m_Name;
    CArrayOfOwnedPointers<CDirectoryTreeNode*> m_Children;
    CArrayPOD<unsigned int> m_Leaves;
    CDirectoryTreeNode* m_pParent = nullptr;
};

// A handle below the item count is the leaf of that item index; any other handle is a folder.
// Rebuild it whenever the list's items change. The list is not owned.
class CDirectoryTree : public CVirtualTree {
public:
    explicit CDirectoryTree(CVirtualArray* list);
    ~CDirectoryTree() override = default;

    using CVirtualTree::IsSelectable;
    void* GetRootNode() override { return &m_Root; }
    void* GetParentNode(void* node) override;
    CJString GetNodeText(void* node) override;
    CJString GetNodeDisplayText(void* node) override;
    unsigned int GetNumChildren(void* node) override;
    void* GetChild(void* node, unsigned int k) override;
    CVirtualArray* GetVirtualArray() override { return m_pList; }
    bool IsSelectable(void* node) override;
    bool IsVisible(void* node) override;

    void ReBuild(CVirtualArray* list);
    // The folder that holds item i (adding it when missing).
    CDirectoryTreeNode* GetLeafsParentNode(unsigned int i);

private:
    bool IsLeaf(void* node) const { return reinterpret_cast<uintptr_t>(node) < m_NumItems; }

    CVirtualArray* m_pList;
    unsigned int m_NumItems = 0;
    CDirectoryTreeNode m_Root;
};
