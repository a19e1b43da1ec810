// The folder tree and the one-level bridge over named lists.
#include <gtest/gtest.h>

#include "object/DirectoryTree.h"
#include "runtime/VirtualArray.h"
#include "object/VirtualTree.h"

namespace {

// Supplies a list whose name becomes the text of the root node in both views tested here.
// CDirectoryTree splits item names at slashes into nested folders, while the bridge hangs whole
// items directly below the root. Nodes are opaque pointers, so the tests walk down with GetChild
// and back up with GetParentNode. A list that has grown is shown again by calling ReBuild and then
// fetching the nodes anew.
class CNamedDynamicList : public CDynamicList {
public:
    CJString GetListName() override { return CJString("Colours"); }
};

}  // namespace

TEST(DirectoryTree, FoldersMatchWithoutCaseAndKeepTheFirstSpelling)
{
    CNamedDynamicList list;
    list.Add("A/B/x");
    list.Add("a/b/y");
    list.Add("z");
    CDirectoryTree tree(&list);

    void* root = tree.GetRootNode();
    EXPECT_STREQ(tree.GetNodeText(root).GetCharPtr(), "Colours");
    // Three items give two children: the leaf "z", and one folder that holds both "A/B/x" and
    // "a/b/y".
    ASSERT_EQ(tree.GetNumChildren(root), 2u);
    void* z = tree.GetChild(root, 0);  // leaves first
    // A leaf node stands for the item's index in the list, so "z" is 2 although it comes first
    // below the root.
    EXPECT_EQ(z, CVirtualTree::IndexToNode(2));
    EXPECT_STREQ(tree.GetNodeText(z).GetCharPtr(), "z");
    void* a = tree.GetChild(root, 1);
    EXPECT_STREQ(tree.GetNodeText(a).GetCharPtr(), "A");
    ASSERT_EQ(tree.GetNumChildren(a), 1u);
    void* b = tree.GetChild(a, 0);
    EXPECT_STREQ(tree.GetNodeText(b).GetCharPtr(), "B");
    ASSERT_EQ(tree.GetNumChildren(b), 2u);
    void* x = tree.GetChild(b, 0);
    void* y = tree.GetChild(b, 1);
    EXPECT_STREQ(tree.GetNodeText(y).GetCharPtr(), "y");
    EXPECT_EQ(tree.GetParentNode(y), b);
    EXPECT_EQ(tree.GetParentNode(b), a);
    EXPECT_EQ(tree.GetParentNode(a), root);
    EXPECT_STREQ(tree.GetNodeFullTextWithParentText(x).GetCharPtr(), "A/B/x");
    // Added as "a/b/y", but the path is joined from the folder nodes, which keep the spelling of
    // the first item.
    EXPECT_STREQ(tree.GetNodeFullTextWithParentText(y).GetCharPtr(), "A/B/y");
    EXPECT_STREQ(tree.GetNodeFullTextWithParentText(z).GetCharPtr(), "z");
    EXPECT_TRUE(tree.GetNodeFullTextWithParentText(root).IsEmpty());
    EXPECT_EQ(tree.GetChild(x, 0), nullptr);
    EXPECT_EQ(tree.GetNumChildren(x), 0u);

    list.SetIsSelectable(2, false);
    // A leaf takes this from its list item; a folder has no item of its own and stays selectable.
    EXPECT_FALSE(tree.IsSelectable(z));
    EXPECT_TRUE(tree.IsSelectable(a));

    list.Add("a/New");
    tree.ReBuild(&list);
    // Fetched again from the new root, because nodes obtained before a rebuild may no longer be
    // valid.
    a = tree.GetChild(tree.GetRootNode(), 1);
    ASSERT_EQ(tree.GetNumChildren(a), 2u);
    // The new leaf comes before the folder "B", and its "a" joins the existing "A".
    EXPECT_STREQ(tree.GetNodeFullTextWithParentText(tree.GetChild(a, 0)).GetCharPtr(), "A/New");
}

TEST(DirectoryTree, TheBridgeShowsEveryItemBelowTheRoot)
{
    CNamedDynamicList list;
    list.Add("Red");
    list.Add("Deep/Blue");
    CVirtualTreeToVirtualArrayBridge bridge(&list);
    void* root = bridge.GetRootNode();
    EXPECT_STREQ(bridge.GetNodeText(root).GetCharPtr(), "Colours");
    ASSERT_EQ(bridge.GetNumChildren(root), 2u);
    // Children follow the list's own order, and the slash is plain text here, so the short and the
    // full text are the same.
    void* blue = bridge.GetChild(root, 1);
    EXPECT_EQ(bridge.GetParentNode(blue), root);
    EXPECT_STREQ(bridge.GetNodeText(blue).GetCharPtr(), "Deep/Blue");
    EXPECT_STREQ(bridge.GetNodeFullTextWithParentText(blue).GetCharPtr(), "Deep/Blue");
    EXPECT_EQ(bridge.GetNumChildren(blue), 0u);
    EXPECT_EQ(bridge.GetVirtualArray(), &list);
}
