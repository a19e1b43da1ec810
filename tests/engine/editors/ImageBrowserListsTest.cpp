// Every asset list of the shipped data that has pictures shows in the image browser with its
// own item: frames, sequences, fonts (as their letter A), layouts and skin themes, made through
// the factories the asset-list registry holds once the browsers' hooks are installed.
#include <gtest/gtest.h>

#include <string>

#include "GuiTestSupport.h"
#include "editors/ImageBrowser.h"
#include "editors/PropertyEditorMakers.h"
#include "gui/WindowedBrowsableImage.h"
#include "layout/FrameOverlayBrowserItem.h"
#include "layout/FrameOverlayOptions.h"
#include "text/FontBrowserItem.h"

namespace {

class CImageBrowserListsTest : public CShippedGuiTest {
protected:
    void TearDown() override
    {
        FrameOverlayOptionsList.UnloadAllItems();
        CShippedGuiTest::TearDown();
    }
};

}  // namespace

TEST_F(CImageBrowserListsTest, EachShippedPictureListMakesItsOwnItemThroughTheRegistry)
{
    BuildFrameOverlayOptionsList();
    // What the game installs at start-up: the rows (with the layouts' items) and the browser.
    InstallPropertyEditorMakers();
    InstallImageBrowserHooks();
    struct CCase {
        CObjectFileArray* m_pList;
        const char* m_Item;
        bool (*m_IsOwnKind)(CImageBrowserItemBridge*);
    };
    const CCase cases[] = {
        {&DefaultFrameList, "Large Folder",
         [](CImageBrowserItemBridge* b) { return dynamic_cast<CFrameBrowserItem*>(b) != nullptr; }},
        {&DefaultSequenceList, "MouseCursor",
         [](CImageBrowserItemBridge* b) { return dynamic_cast<CSequenceBrowserItem*>(b) != nullptr; }},
        {&FontList, "UI Text",
         [](CImageBrowserItemBridge* b) {
             auto* font = dynamic_cast<CFontBrowserItem*>(b);
             return font && font->GetFont();
         }},
        {&FrameOverlayOptionsList, "Splash",
         [](CImageBrowserItemBridge* b) { return dynamic_cast<CFrameOverlayBrowserItem*>(b) != nullptr; }},
        {CSkinThemeList::Instance(), "Orbalith",
         [](CImageBrowserItemBridge* b) { return dynamic_cast<CSkinThemeBrowserItem*>(b) != nullptr; }},
    };
    for (const CCase& c : cases) {
        const CFileListListItem* entry = CFileListList::Instance()->GetListInfo(c.m_pList);
        ASSERT_NE(entry, nullptr) << c.m_Item;
        ASSERT_NE(entry->m_pImageBrowserBridgeFactory, nullptr) << entry->m_ListName.GetCharPtr();
        const unsigned int index = c.m_pList->Find(c.m_Item);
        ASSERT_LT(index, c.m_pList->GetNumItems()) << c.m_Item;
        CImageBrowserItemBridge* item = entry->m_pImageBrowserBridgeFactory(c.m_pList->GetVirtualTree(), index);
        ASSERT_NE(item, nullptr) << c.m_Item;
        EXPECT_TRUE(c.m_IsOwnKind(item)) << c.m_Item;
        CRect bounds(0, 0, 0, 0);
        item->GetBoundingRect(&bounds);
        EXPECT_LT(bounds.left, bounds.right) << c.m_Item;
        delete item;
    }

    // The font list's "none" item shows nothing and leaves the rectangle as it was.
    ASSERT_NE(FontList.GetString(0), nullptr);
    CFontBrowserItem none(FontList.GetVirtualTree(), 0);
    EXPECT_EQ(none.GetFont(), nullptr);
    CRect untouched(1, 2, 3, 4);
    none.GetBoundingRect(&untouched);
    EXPECT_EQ(untouched, CRect(1, 2, 3, 4));
}
