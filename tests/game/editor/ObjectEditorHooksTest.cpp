// Where the property window goes once the game's callbacks are installed: into the level-editor
// window (here a test's) when one exists, keeping the history, else where the window was; a
// rebuild reopens it without telling the object its editing is done, and no object closes it.
#include <gtest/gtest.h>

#include "FakeLevelEditor.h"
#include "FatalCatcher.h"
#include "GuiTestSupport.h"
#include "TempDataFolder.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/EditorTool.h"
#include "editors/ImageBrowser.h"
#include "editors/ImageBrowserBridges.h"
#include "editors/ObjectEditor.h"
#include "game/core/BrickLayout.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "object/PropertyDeclaration.h"

class CHooksTestThing : public CObject {
    DECLARE_PERSISTENT_CLASS(CHooksTestThing, CObject)
    CHooksTestThing() { InitProperties(); }
    ~CHooksTestThing() override { FreeProperties(); }
    void EditorDoneEditing() override { ++m_DoneEditing; }

    int m_Size = 0;  // "Size"
    int m_DoneEditing = 0;
};

IMPLEMENT_PERSISTENT_CLASS(CHooksTestThing, 1.0f)

void CHooksTestThing::AddProperties()
{
    auto d = Declare<CHooksTestThing>();
    d.Int("Size", &CHooksTestThing::m_Size).Range(0, 9);
}

namespace {

class ObjectEditorHooksTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        CObjectEditor::History.Reset();
        InstallObjectEditorHooks();
    }
    void TearDown() override
    {
        CGuiTest::TearDown();
        CObjectEditor::History.Reset();
        CObjectEditor::SetHooks(nullptr, nullptr);
        CEditorTool::SetLevelEditorWindowHook(nullptr);
    }
    static CObjectEditor* Window() { return CObjectEditor::m_pGlobalObjectEditor; }

    CHooksTestThing m_A;
    CHooksTestThing m_B;
};

}  // namespace

TEST_F(ObjectEditorHooksTest, WithALevelEditorTheWindowMovesIntoItsWindowAndKeepsTheHistory)
{
    CProbeWindow* editorWindow = Add(Screen(), 0, 0, 400, 300);
    CFakeLevelEditor levelEditor(editorWindow);
    // Opened from a new selection somewhere else: a fresh history.
    CObjectEditor::Open(Screen(), &m_A, &m_A, false);
    ASSERT_NE(Window(), nullptr);

    ObjectEditorSaysToSelectObect(&m_B, &m_B, &m_A);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetObject(), &m_B);
    EXPECT_EQ(Window()->GetParent(), editorWindow);
    EXPECT_EQ(editorWindow->GetFirstChild(), Window());
    EXPECT_EQ(m_A.m_DoneEditing, 1) << "the closed window was saved";
    EXPECT_EQ(CObjectEditor::History.GetCount(), 2u);
    ASSERT_NE(Window()->GetBackButton(), nullptr);

    // The window's own Back and rebuild go through the game's callbacks.
    Window()->DoBackButton();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetObject(), &m_A);
    EXPECT_EQ(Window()->GetParent(), editorWindow);
    EXPECT_EQ(m_B.m_DoneEditing, 1);

    // The window before the rebuild carries a mark the rebuilt one, a window of its own, lacks.
    // (Its address tells nothing: the allocator may hand the freed block out again.)
    CObjectEditor* before = Window();
    before->AddChild(new CProbeWindow(before, "Before the rebuild"), eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    before->RebuildDialog();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(FindByTitle(Window(), "Before the rebuild"), nullptr) << "the rebuild made a new window";
    EXPECT_EQ(Window()->GetObject(), &m_A);
    EXPECT_EQ(Window()->GetParent(), editorWindow);
    EXPECT_EQ(m_A.m_DoneEditing, 1) << "a rebuild is no end of editing";
    EXPECT_EQ(CObjectEditor::History.GetCount(), 1u);

    // No object: the window only closes.
    ObjectEditorSaysToSelectObect(nullptr, nullptr, nullptr);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(m_A.m_DoneEditing, 2);
    EXPECT_EQ(editorWindow->GetFirstChild(), nullptr);
}

TEST_F(ObjectEditorHooksTest, WithoutALevelEditorTheWindowReplacesItselfWhereItWas)
{
    CProbeWindow* host = Add(Screen(), 0, 0, 400, 300);
    CObjectEditor::Open(host, &m_A, &m_A, false);
    ObjectEditorSaysToSelectObect(&m_B, &m_B, &m_A);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetObject(), &m_B);
    EXPECT_EQ(Window()->GetParent(), host);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 2u);

    ObjectEditorSaysToRefreshObjectEditorDialog(&m_B, &m_B);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetObject(), &m_B);
    EXPECT_EQ(Window()->GetParent(), host);
    EXPECT_EQ(m_B.m_DoneEditing, 1) << "called from outside a rebuild, the closed window's editing is done";

    ObjectEditorSaysToSelectObect(nullptr, nullptr, nullptr);
    EXPECT_EQ(Window(), nullptr);
    // With no window open and no level editor there is nowhere to open one.
    ObjectEditorSaysToSelectObect(&m_A, &m_A, nullptr);
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(ObjectEditorHooksTest, AnEditingToolBelongsToTheOpenLevelEditorWindowOrRunsOnItsOwn)
{
    {
        CEditorTool alone(Screen());
        EXPECT_EQ(alone.GetEditorWindow(), nullptr);
        EXPECT_FALSE(alone.WantClipboardMessages());
    }
    CProbeWindow* editorWindow = Add(Screen(), 0, 0, 400, 300);
    CFakeLevelEditor levelEditor(editorWindow);
    CEditorTool tool(Screen());
    EXPECT_EQ(tool.GetEditorWindow(), editorWindow);
    EXPECT_EQ(CEditorTool::GetLevelEditorWindow(), editorWindow);
}

TEST_F(ObjectEditorHooksTest, TheBrowsersShowLevelsByTheirThumbnailAndABrokenLevelFileEndsNothing)
{
    CTempDataFolder folder;
    WriteWholeFile(folder.Data("Resources/Broken.Orbalith"), "not a level at all");
    CRoundList* levels = CRoundList::Instance();
    RebuildList(levels, "Rounds", "Resources");
    const CFileListListItem* entry = CFileListList::Instance()->GetListInfo(levels);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->m_pImageBrowserBridgeFactory, nullptr);
    ASSERT_TRUE(levels->GetDieWithMessageOnLoadError());

    auto* browser = Add<CImageBrowser>(Screen(), 0, 0, 400, 300);
    browser->SetBridgeFactory(entry->m_pImageBrowserBridgeFactory);
    browser->SetDataSource(levels->GetVirtualTree());
    CVirtualTree* tree = levels->GetVirtualTree();
    browser->AddAllItemsInTreeNode(entry->m_pImageBrowserBridgeFactory, tree, tree->GetRootNode(), false);
    ASSERT_EQ(browser->GetNumItems(), 1u);
    EXPECT_TRUE(browser->GetItem(0)->m_bNotLoaded);
    const FatalResult result = CatchFatal([&] { browser->ForceLoadAllNow(); });
    EXPECT_FALSE(result.exited) << result.output;
    auto* text = dynamic_cast<CTextImageBrowserItemBridge*>(browser->GetItem(0)->m_pBridge);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText().GetCharPtr(), CImageBrowser::kNotLoadableText);
    EXPECT_TRUE(levels->GetDieWithMessageOnLoadError());
    levels->UnloadAllItems();
}

TEST_F(ObjectEditorHooksTest, TheDependencySearchLoadsAsTheBrowsersDoAndABrokenFileEndsNothing)
{
    // The search loads every object of every list: the player's level sets, damaged ones among
    // them, and the levels, where a file may be broken as the image browser's test has it.
    CTempDataFolder folder;
    WriteWholeFile(folder.User("Rounds/Cut Short.OrbalithQ"), "CRoundSetUserMade\n{\n\tRounds/Round List=");
    WriteWholeFile(folder.User("Rounds/Noise.OrbalithQ"), "not a level set at all");
    WriteWholeFile(folder.Data("Resources/Broken.Orbalith"), "not a level at all");
    CRoundSetList* sets = CRoundSetList::Instance();
    RebuildList(sets, "Round Sets", "Resources");
    CRoundList* levels = CRoundList::Instance();
    RebuildList(levels, "Rounds", "Resources");
    ASSERT_EQ(sets->GetNumItems(), 2u);
    ASSERT_EQ(levels->GetNumItems(), 1u);
    ASSERT_TRUE(levels->GetDieWithMessageOnLoadError());

    CAssetDependencyFinder finder;
    FatalResult result = CatchFatal([&] { finder.FindAllReferencesTo(levels, 0); });
    EXPECT_FALSE(result.exited) << result.output;
    EXPECT_EQ(finder.GetCount(), 0u);

    // Chosen in the browser: both tables are filled without them, and "Edit" opens nothing.
    auto* browser = new CAssetDependencyBrowserWindow(Screen());
    Screen()->AddChild(browser, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    for (CObjectFileArray* list : {static_cast<CObjectFileArray*>(sets), static_cast<CObjectFileArray*>(levels)}) {
        result = CatchFatal([&] {
            browser->SelectedNewTargetAsset(list, 0);
            browser->Edit();
        });
        EXPECT_FALSE(result.exited) << result.output;
        EXPECT_EQ(Window(), nullptr);
    }
    EXPECT_TRUE(levels->GetDieWithMessageOnLoadError());
    sets->UnloadAllItems();
    levels->UnloadAllItems();
}
