// The tool palette's menu bar over a level of three bricks: every item's text, hot key and
// enabling test with nothing selected, with a brick selected and something on the clipboard, and
// on a read-only level; hot keys that run their commands (or, greyed, change nothing), each key
// reaching its own item; the browser items' absence where the game denies them; the "Ed.Poly"
// and "Ed.Shape" boxes following their tools and sharing P; the report's once-a-second refresh;
// the palette with a menu open.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BrickToolPaletteFixture.h"
#include "GoldenImage.h"
#include "LevelEditorOverLevel.h"
#include "ShippedLists.h"
#include "editors/EditorTool.h"
#include "editors/ImageBrowser.h"
#include "editors/ListBrowserWindow.h"
#include "editors/ObjectEditor.h"
#include "game/core/Decorations.h"
#include "game/editor/EditorClipboard.h"
#include "game/editor/LayerList.h"
#include "game/editor/SelectedObjects.h"
#include "game/script/BrickPlugInChangers.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptTriggers.h"
#include "gui/JMenu.h"
#include "gui/SkinTheme.h"
#include "object/ObjectClipboard.h"
#include "runtime/Clipboard.h"
#include "text/FontList.h"

namespace {

// A tool of the editor that is usable as the test says.
class CTestTool : public CEditorTool {
public:
    CTestTool() : CEditorTool(nullptr) {}
    void AutoSetEnabled() override { SetEnabled(m_Usable); }
    bool m_Usable = false;
};

// The editor window over the palette's level, with polygon and shape tools of the test's own.
class CEditorWithTools : public CLevelEditorOverLevel {
public:
    using CLevelEditorOverLevel::CLevelEditorOverLevel;
    CEditorTool* GetPolygonTool() const override { return m_pPolygonTool; }
    CEditorTool* GetShapeTool() const override { return m_pShapeTool; }
    bool GetIsEditorFeatureAccessible(const char* feature) const override
    {
        return !m_BrowsersDenied || std::string(feature) != "Browsers";
    }
    CEditorTool* m_pPolygonTool = nullptr;
    CEditorTool* m_pShapeTool = nullptr;
    bool m_BrowsersDenied = false;
};

class BrickToolPaletteMenu : public CBrickToolPaletteFixture {
protected:
    void SetUp() override
    {
        CBrickToolPaletteFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Every layer shown and editable.
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        for (unsigned int layer = 0; layer < kNumEditingLayers; ++layer) {
            CLayerList::s_LayerVisability.Add(true);
            CLayerList::s_LayersEditing.Add(true);
        }
        RebuildLists();
        m_pLevel = m_Services->GetRound(0);
        m_pGate = AddBrick("Normal/Red", 100, 100, "Gate");
        m_pGateToo = AddBrick("Normal/Blue", 200, 100, "Gate");
        m_pDoor = AddBrick("Normal/Red", 300, 100, "Door");
        // The door's script sends a message to the gate when the door goes.
        auto* trigger = new CBrickPlugInTriggerActionWhenDestroyed;
        trigger->ResetToDefault();
        auto* send = new CActionSendMessage;
        send->ResetToDefault();
        send->m_BrickToSendTo.m_Name = CJString("Gate");
        trigger->m_pAction = send;
        m_pDoor->GetScriptRoot()->AddPlugIn(trigger);
        m_pDoor->m_Tint = CColor(10, 20, 30, 255);
        m_pDoor->SetRadRotated(1.0f);
        EmptyClipboard();
        m_pEditor = new CEditorWithTools(m_pLevel);
        m_pPalette = Open(kKorrinDeep, 0, false);
        ASSERT_EQ(CPlayfield::Instance()->GetBrickLayout(), m_pLevel);
        m_pLevel->SpawnAllBricksForEditing();
    }
    void TearDown() override
    {
        if (CObjectEditor::m_pGlobalObjectEditor)
            CObjectEditor::m_pGlobalObjectEditor->Close(false);
        CObjectEditor::History.Reset();
        delete m_pPalette;
        m_pPalette = nullptr;
        delete m_pEditor;
        m_pEditor = nullptr;
        CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        CBrickToolPaletteFixture::TearDown();
    }

    CBrickBase* AddBrick(const char* style, float x, float y, const char* name)
    {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex(style), CBrickStyleSheetArray::eCopy, nullptr);
        EXPECT_NE(brick, nullptr) << style;
        if (!brick)
            return nullptr;
        brick->SetStartPositionInScreenSpace(CFPoint(x, y));
        brick->SetScriptingName(CJString(name));
        m_pLevel->AddBrick(brick);
        return brick;
    }
    // No object on the clipboard (an empty entry counts as none) and the text "Portal".
    static void EmptyClipboard()
    {
        CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat, nullptr, 0);
        CClipboard::Instance()->Set(CObjectClipboard::s_OldObjectFormat, nullptr, 0);
        CClipboard::Instance()->SetText(CJString("Portal"));
    }
    // The door, copied as the editor copies a selection.
    static void CopyToClipboard(CBrickBase* brick)
    {
        CSelectedObjects record;
        record.Add(eBrickLayer, brick);
        ASSERT_TRUE(CopySelectionToClipboard(&record, 1));
        record.RemoveAll();
    }

    // The item of the menu whose shown text is given, or null.
    CJMenuItem* Item(const char* menu, const std::string& text) const
    {
        for (CJWindow* title = m_pPalette->GetMenuBar()->GetFirstChild(); title; title = title->GetNext()) {
            auto* item = dynamic_cast<CJMenuItem*>(title);
            if (!item || item->GetTitleJ().GetCharPtr() != std::string(menu) || !item->GetSubMenu())
                continue;
            for (CJWindow* row = item->GetSubMenu()->GetFirstChild(); row; row = row->GetNext())
                if (!dynamic_cast<CJMenuItem*>(row)->IsSeparator() && row->GetTitleJ().GetCharPtr() == text)
                    return dynamic_cast<CJMenuItem*>(row);
        }
        return nullptr;
    }
    // The rows of a menu as shown, a separator as "-".
    std::vector<std::string> Rows(const char* menu) const
    {
        std::vector<std::string> rows;
        for (CJWindow* title = m_pPalette->GetMenuBar()->GetFirstChild(); title; title = title->GetNext())
            if (title->GetTitleJ().GetCharPtr() == std::string(menu))
                for (CJWindow* row = dynamic_cast<CJMenuItem*>(title)->GetSubMenu()->GetFirstChild(); row;
                     row = row->GetNext())
                    rows.push_back(dynamic_cast<CJMenuItem*>(row)->IsSeparator() ? "-" : row->GetTitleJ().GetCharPtr());
        return rows;
    }
    // A key typed with nothing else taking it.
    void Type(unsigned int key)
    {
        CJWindowDispatchScope scope;
        m_pScreen->KeyDown(key);
    }
    std::vector<CObject*> Selection()
    {
        std::vector<CObject*> objects;
        CSelectedObjects* selection = m_pEditor->GetSelection();
        for (unsigned long i = 0; i < selection->GetNumItems(); ++i)
            objects.push_back((*selection)[i]);
        return objects;
    }
    template <class T>
    unsigned int EditorChildren() const
    {
        unsigned int count = 0;
        for (CJWindow* child = m_pEditor->GetFirstChild(); child; child = child->GetNext())
            count += dynamic_cast<T*>(child) != nullptr && !child->IsMarkedForClose();
        return count;
    }

    CBrickLayout* m_pLevel = nullptr;
    CBrickBase* m_pGate = nullptr;
    CBrickBase* m_pGateToo = nullptr;
    CBrickBase* m_pDoor = nullptr;
    CEditorWithTools* m_pEditor = nullptr;
    CJBrickToolPalette* m_pPalette = nullptr;
};

}  // namespace

TEST_F(BrickToolPaletteMenu, EveryItemShowsItsHotKeyAndIsGreyedWhileItsTestFails)
{
    struct CRow {
        const char* m_Menu;
        const char* m_Text;
        unsigned int m_HotKey;
        // Enabled with nothing selected; with a brick selected and the door on the clipboard;
        // the same on a read-only level.
        bool m_Empty;
        bool m_Selected;
        bool m_ReadOnly;
    } const rows[] = {
        {"File", "Select/Create Level Set", 0, true, true, true},
        {"File", "Share LevelSet", 0, true, true, true},
        {"File", "Test Play Level (F6)", 0, true, true, true},
        {"File", "Test Play Level with markers (F7)", 0, true, true, true},
        {"File", "Asset Dependency Browser", 0, true, true, true},
        {"File", "List Browser", 'L', true, true, true},
        {"File", "Image Browser", 'B', true, true, true},
        {"File", "Foo Editor", 0, true, true, true},
        {"File", "Exit", 0, true, true, true},
        {"Edit", "Edit Brick Properties (Enter)", 13, false, true, true},
        // Nothing was done that could be undone.
        {"Edit", "Undo Ctrl+Z", 0, false, false, false},
        {"Edit", "Redo Ctrl+Y", 0, false, false, false},
        {"Edit", "Cut Ctrl+X", 0, true, true, true},
        {"Edit", "Copy Ctrl+C", 0, true, true, true},
        {"Edit", "Paste Ctrl+V", 0, true, true, true},
        {"Edit", "Delete Del", 0, true, true, true},
        {"Edit", "View Clipboard", 0, true, true, true},
        {"Edit", "Open Scrap Book", 0, true, true, true},
        {"Edit", "Hide Selected Bricks and Decorations", 'H', false, true, true},
        {"Edit", "Show All Hidden Bricks and Decorations", 'W', true, true, true},
        // Text on the clipboard names bricks even with none selected.
        {"Edit", "Paste Brick Name (V)", 'V', true, true, false},
        {"Edit", "Paste Brick Rotation", 0, false, true, false},
        {"Edit", "Paste Brick Scale", 0, false, true, false},
        {"Edit", "Paste Tint (C)", 'C', false, true, false},
        {"Edit", "Paste Replacement Change To Style  (=)", '=', false, true, false},
        {"Edit", "Paste Replacement Plug-Ins  (+)", '+', false, true, false},
        {"Edit", "Paste Append Plug-Ins ", 0, false, true, false},
        // The window over a test level keeps its own flag of a level it cannot write.
        {"Edit", "Remove All Plug-Ins ", 0, false, false, false},
        {"Edit", "Autoselect Starfish Type", 0, false, true, true},
        {"Edit", "Edit Level List (`)", '`', true, true, true},
        {"Edit", "Edit Properties of Level Set (1)", '1', true, true, true},
        {"Edit", "Edit Level Properties (M)", 'M', true, true, true},
        {"Edit", "Display Power-Up Weight", 0, true, true, true},
        {"Select", "All", 'A', true, true, true},
        {"Select", "Invert Selection", 0, true, true, true},
        {"Select", "All With Same Name", 'N', false, true, true},
        {"Select", "All With Same Brick Style", 'S', false, true, true},
        {"Select", "All With Same Brick Type", 'T', false, true, true},
        {"Select", "All With Same Plug-Ins", 'I', false, true, true},
        {"Select", "All With Same Tint (O)", 'O', false, true, true},
        {"Select", "All With Bad Change To", 0, true, true, true},
        {"Select", "All With Change Self To Invisible", 0, true, true, true},
        {"Select", "All With References to This", 'R', false, true, true},
        // One object selected: nothing to align or space.
        {"Align", "Align Left (4)", '4', false, false, false},
        {"Align", "Align Right (6)", '6', false, false, false},
        {"Align", "Align Top (8)", '8', false, false, false},
        {"Align", "Align Bottom (2)", '2', false, false, false},
        {"Align", "Align Center (5)", '5', false, false, false},
        {"Align", "Space Evenly", 'E', false, false, false},
        {"Align", "Bring Forward (Page Up)", 7, false, true, true},
        {"Align", "Bring To Front (Home)", 5, false, true, true},
        {"Align", "Send To Back (End)", 14, false, true, true},
        {"Align", "Send Backward (Page Down)", 15, false, true, true},
        {"Align", "Automatic Z sort", 'Z', false, false, false},
        {"Align", "Flip Horizontally (Mirror)", 'F', false, true, true},
        {"Align", "Flip Vertically", 0, false, true, true},
        {"Decorations", "New Shape (Q)", 'Q', true, true, true},
        {"Decorations", "New Decal (K)", 'K', true, true, true},
        // No decoration selected.
        {"Decorations", "Paste Shape Style", 0, false, false, false},
        {"Decorations", "Group Selected Decorations", 'G', true, true, true},
        {"Decorations", "Ungroup Selected Group", 'U', true, true, true},
        {"Decorations", "Move To Background Layer", 0, true, true, true},
        {"Decorations", "Move To Canvas Projection Layer", 0, true, true, true},
        {"Help", "Quick Start - Editor Basics", 0, true, true, true},
        {"Help", "Editor Documentation", 0, true, true, true},
        {"Help", "Game Documentation", 0, true, true, true},
    };
    // Items and separators in the menus' order.
    EXPECT_EQ(Rows("File"),
              (std::vector<std::string>{"Select/Create Level Set", "-", "Share LevelSet", "-", "Test Play Level (F6)",
                                        "Test Play Level with markers (F7)", "-", "Asset Dependency Browser",
                                        "List Browser", "Image Browser", "Foo Editor", "-", "Exit"}));
    EXPECT_EQ(Rows("Align").size(), 18u);
    EXPECT_EQ(Rows("Align")[2], "Align Center");
    EXPECT_EQ(Rows("Edit").size(), 30u);
    EXPECT_EQ(Rows("Select").size(), 12u);

    auto check = [&](const char* state, bool CRow::*enabled) {
        for (CJWindow* title = m_pPalette->GetMenuBar()->GetFirstChild(); title; title = title->GetNext())
            dynamic_cast<CJMenuItem*>(title)->GetSubMenu()->AutoSetEnabled();
        for (const CRow& row : rows) {
            CJMenuItem* item = Item(row.m_Menu, row.m_Text);
            ASSERT_NE(item, nullptr) << row.m_Menu << " / " << row.m_Text;
            EXPECT_EQ(item->GetHotKey(), row.m_HotKey) << row.m_Text;
            EXPECT_EQ(item->IsEnabled(), row.*enabled) << state << ": " << row.m_Text;
        }
    };
    check("nothing selected", &CRow::m_Empty);
    m_pEditor->SelectBrick(m_pGate, eSelectReplace);
    CopyToClipboard(m_pDoor);
    check("a brick selected", &CRow::m_Selected);
    m_pEditor->m_Writable = false;
    check("read-only", &CRow::m_ReadOnly);
    // A second "Align Center" without a hot key.
    unsigned int centres = 0;
    for (const std::string& row : Rows("Align"))
        centres += row.rfind("Align Center", 0) == 0;
    EXPECT_EQ(centres, 2u);
}

TEST_F(BrickToolPaletteMenu, HotKeysRunTheirItemsCommands)
{
    struct CCase {
        unsigned int m_Key;
        std::function<void()> m_Check;
    };
    CBrickBase* gate = m_pGate;
    CBrickBase* gateToo = m_pGateToo;
    CBrickBase* door = m_pDoor;
    const std::vector<CCase> cases = {
        {'a',
         [&] {
             EXPECT_EQ(Selection(), (std::vector<CObject*>{gate, gateToo, door}));
         }},
        {'N',
         [&] {
             EXPECT_EQ(Selection(), (std::vector<CObject*>{gate, gateToo}));
         }},
        {'T',
         [&] {
             EXPECT_EQ(Selection(), (std::vector<CObject*>{gate, gateToo, door}));
         }},
        {'r', [&] { EXPECT_EQ(Selection(), (std::vector<CObject*>{door})); }},
        {'H', [&] { EXPECT_TRUE(gate->m_HiddenInEditor); }},
        {'V', [&] { EXPECT_STREQ(gate->GetScriptingName().GetCharPtr(), "Portal"); }},
        {'C', [&] { EXPECT_EQ(gate->m_Tint, door->m_Tint); }},
        {'+', [&] { EXPECT_EQ(gate->GetScriptRoot()->m_NumPlugIns, 1u); }},
        {13,
         [&] {
             ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
             EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), gate);
         }},
        {'M',
         [&] {
             ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
             EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), m_pLevel);
         }},
        {'L', [&] { EXPECT_EQ(EditorChildren<CListBrowserWindow>(), 1u); }},
        {'B', [&] { EXPECT_EQ(EditorChildren<CImageBrowserFrameWindow>(), 1u); }},
    };
    CopyToClipboard(m_pDoor);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Key);
        gate->m_HiddenInEditor = false;
        gate->SetScriptingName(CJString("Gate"));
        m_pLevel->SpawnAllBricksForEditing();
        m_pEditor->SelectBrick(gate, eSelectReplace);
        Type(c.m_Key);
        c.m_Check();
    }
}

TEST_F(BrickToolPaletteMenu, EachHotKeyReachesItsOwnItemAndNoneIsTakenByAnother)
{
    // Every item's key names one item of the bar, and none is a key the editor keeps for itself
    // ("Ed.Poly"/"Ed.Shape", the highlight toggle, the handles' toggle).
    std::map<unsigned int, std::string> owners;
    for (CJWindow* title = m_pPalette->GetMenuBar()->GetFirstChild(); title; title = title->GetNext())
        for (CJWindow* row = dynamic_cast<CJMenuItem*>(title)->GetSubMenu()->GetFirstChild(); row;
             row = row->GetNext()) {
            const unsigned int key = row->GetHotKey();
            if (!key)
                continue;
            const auto [owner, first] = owners.emplace(key, row->GetTitleASCII());
            EXPECT_TRUE(first) << "\"" << row->GetTitleASCII() << "\" shares its key with \"" << owner->second << "\"";
            EXPECT_EQ(std::string("PDX").find(char(key)), std::string::npos) << row->GetTitleASCII();
        }

    // E spaces three bricks evenly and adds no decal; K adds a decal on the first editable
    // decoration layer and leaves the bricks where they are.
    for (CDecorationSet** set : {&m_pLevel->m_pDecorationSet, &m_pLevel->m_pProjectedToCanvasDecorationSet})
        if (!*set) {
            *set = new CDecorationSet;
            (*set)->ResetToDefault();
        }
    const auto decorations = [this] {
        return m_pLevel->GetDecorationSet(eBackgroundLayer)->GetNumDecorations() +
               m_pLevel->GetDecorationSet(eCanvasArtLayer)->GetNumDecorations();
    };
    const unsigned int before = decorations();
    m_pGateToo->SetStartPositionInScreenSpace(CFPoint(280, 100));
    m_pLevel->SpawnAllBricksForEditing();
    m_pEditor->SelectAll();
    Type('e');
    EXPECT_EQ(m_pGateToo->GetStartPositionInScreenSpace().x, 200.0f) << "Space Evenly";
    EXPECT_EQ(decorations(), before);

    m_pGateToo->SetStartPositionInScreenSpace(CFPoint(280, 100));
    Type('k');
    EXPECT_EQ(decorations(), before + 1);
    ASSERT_EQ(Selection().size(), 1u);
    EXPECT_NE(dynamic_cast<CDecal*>(Selection()[0]), nullptr) << "the new decal is selected";
    EXPECT_EQ(m_pGateToo->GetStartPositionInScreenSpace().x, 280.0f);
}

TEST_F(BrickToolPaletteMenu, GreyedItemsAndAHiddenPaletteTakeNoKeys)
{
    // Nothing selected: the find, hide and paste keys find no brick to work on.
    CopyToClipboard(m_pDoor);
    for (unsigned int key : {'N', 'H', 'C', '+', 'R'}) {
        SCOPED_TRACE(key);
        Type(key);
        EXPECT_TRUE(Selection().empty());
    }
    EXPECT_FALSE(m_pGate->m_HiddenInEditor);
    EXPECT_NE(m_pGate->m_Tint, m_pDoor->m_Tint);
    EXPECT_EQ(m_pGate->GetScriptRoot()->m_NumPlugIns, 0u);

    // A level that cannot be written keeps the names, tints and scripts of its bricks.
    m_pEditor->m_Writable = false;
    m_pEditor->SelectBrick(m_pGate, eSelectReplace);
    for (unsigned int key : {'V', 'C', '+'})
        Type(key);
    m_pEditor->DeleteAllPlugInFromSelectedBricks();
    m_pEditor->AutoselectStarfishType();
    EXPECT_STREQ(m_pGate->GetScriptingName().GetCharPtr(), "Gate");
    EXPECT_NE(m_pGate->m_Tint, m_pDoor->m_Tint);
    EXPECT_TRUE(m_pEditor->GetModificationRefused());

    // The palette hidden while the editor picks an object takes no keys.
    m_pEditor->m_Writable = true;
    m_pPalette->ShowWindow(0, eLeaveFocus);
    Type('A');
    EXPECT_EQ(Selection(), (std::vector<CObject*>{m_pGate}));
    m_pPalette->ShowWindow(1, eLeaveFocus);
    Type('A');
    EXPECT_EQ(Selection().size(), 3u);
}

TEST_F(BrickToolPaletteMenu, TheBrowserItemsAndTheirSeparatorAreAbsentWhenTheGameDeniesThem)
{
    m_pEditor->m_BrowsersDenied = true;
    auto* palette = new CJBrickToolPalette(m_pScreen);
    std::swap(palette, m_pPalette);
    EXPECT_EQ(Rows("File"),
              (std::vector<std::string>{"Select/Create Level Set", "-", "Share LevelSet", "-", "Test Play Level (F6)",
                                        "Test Play Level with markers (F7)", "-", "Exit"}));
    std::swap(palette, m_pPalette);
    delete palette;
}

TEST_F(BrickToolPaletteMenu, TheToolBoxesFollowTheirToolsAndShareP)
{
    CJCheckBox* poly = m_pPalette->GetPolygonToolCheckBox();
    CJCheckBox* shape = m_pPalette->GetShapeToolCheckBox();
    ASSERT_NE(poly, nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_STREQ(poly->GetTitleASCII(), "Ed.Poly");
    EXPECT_STREQ(shape->GetTitleASCII(), "Ed.Shape");
    EXPECT_EQ(poly->GetHotKey(), unsigned('P'));
    EXPECT_EQ(shape->GetHotKey(), unsigned('P'));
    // Without tools both stay greyed.
    m_pPalette->Update(0.01f);
    EXPECT_FALSE(poly->IsEnabled());
    EXPECT_FALSE(shape->IsEnabled());

    CTestTool polygonTool;
    CTestTool shapeTool;
    m_pEditor->m_pPolygonTool = &polygonTool;
    m_pEditor->m_pShapeTool = &shapeTool;
    polygonTool.m_Usable = true;
    m_pPalette->Update(0.01f);
    EXPECT_TRUE(poly->IsEnabled());
    EXPECT_FALSE(shape->IsEnabled());

    // Checking the box makes its tool current; another tool unchecks it at the next update.
    {
        CJWindowDispatchScope scope;
        poly->Pressed();
    }
    EXPECT_EQ(poly->GetValue(), 1u);
    EXPECT_EQ(m_pEditor->GetCurrentTool(), &polygonTool);
    m_pPalette->Update(0.01f);
    EXPECT_EQ(poly->GetValue(), 1u);
    m_pEditor->SelectCustomTool(&shapeTool);
    m_pPalette->Update(0.01f);
    EXPECT_EQ(poly->GetValue(), 0u);
    // Unchecking goes back to the default tool (none in this window).
    {
        CJWindowDispatchScope scope;
        poly->Pressed();
        poly->Pressed();
    }
    EXPECT_EQ(m_pEditor->GetCurrentTool(), nullptr);
    // A tool that can no longer edit greys its box.
    polygonTool.m_Usable = false;
    m_pPalette->Update(0.01f);
    EXPECT_FALSE(poly->IsEnabled());

    // P: the only enabled box takes it; with both enabled, "Ed.Poly" does.
    shapeTool.m_Usable = true;
    m_pPalette->Update(0.01f);
    Type('p');
    EXPECT_EQ(shape->GetValue(), 1u);
    EXPECT_EQ(m_pEditor->GetCurrentTool(), &shapeTool);
    polygonTool.m_Usable = true;
    m_pPalette->Update(0.01f);
    Type('P');
    EXPECT_EQ(poly->GetValue(), 1u);
    EXPECT_EQ(m_pEditor->GetCurrentTool(), &polygonTool);
    m_pPalette->Update(0.01f);
    EXPECT_EQ(shape->GetValue(), 0u);
    m_pEditor->SelectCustomTool(nullptr);
}

TEST_F(BrickToolPaletteMenu, TheReportIsRebuiltOncePerSecondOfFrameTime)
{
    CJStatic* report = m_pPalette->GetValidationReportLabel();
    m_pPalette->Update(0.1f);
    EXPECT_STREQ(report->GetTitleASCII(), "Rings:0  Warnings:Missing Rings");
    for (int i = 0; i < 5; ++i)
        AddBrick("Coin", 100.0f + 40.0f * float(i), 300, "");
    // Not on every frame: the level's rings show once a second has passed.
    for (int frame = 0; frame < 9; ++frame) {
        m_pPalette->Update(0.1f);
        EXPECT_STREQ(report->GetTitleASCII(), "Rings:0  Warnings:Missing Rings") << frame;
    }
    m_pPalette->Update(0.11f);
    EXPECT_STREQ(report->GetTitleASCII(), "Rings:5  Warnings:none");
    // The label spans the palette.
    EXPECT_EQ(report->GetWidth(), m_pPalette->GetWidth() - 2 * m_pPalette->GetEdgeMargin());
}

namespace {

// The palette with its "Edit" menu open as the editor shows it: the shipped theme "Orbalith" and
// the editor's default font.
class GoldenBrickToolPaletteMenu : public BrickToolPaletteMenu {
protected:
    void TearDown() override
    {
        CJWindow::s_DefaultSkinTheme = nullptr;
        CJWindow::SetFrameLists(nullptr, nullptr);
        BrickToolPaletteMenu::TearDown();
    }
};

}  // namespace

TEST_F(GoldenBrickToolPaletteMenu, ThePaletteWithItsEditMenuOpen)
{
    // A screen made afresh once the interface art is there: the pull-down menu is drawn on the
    // windows' texture, loaded with the first window.
    delete m_pPalette;
    m_pPalette = nullptr;
    delete m_pScreen;
    m_pScreen = nullptr;
    CJWindow::ResetStatics();
    CJWindow::SetFrameLists(&DefaultFrameList, &UiTextureList());
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    CJWindow::s_DefaultSkinTheme = theme;
    CFont* font = FontList.GetObject("Plain White 12");
    ASSERT_NE(font, nullptr);
    CJWindow::pGlobalSystemFont = font;
    m_pScreen = new CScreenWindow(&m_Target, font);
    m_pScreen->SetSkinTheme(theme);
    m_pPalette = Open(kKorrinDeep, 0, false);
    m_Target.Fill(CColor(0, 0, 0, 255));
    // A brick selected and one on the clipboard: the paste items are live, the rest greyed.
    m_pEditor->SelectBrick(m_pGate, eSelectReplace);
    CopyToClipboard(m_pDoor);

    CJMenuItem* edit = nullptr;
    for (CJWindow* title = m_pPalette->GetMenuBar()->GetFirstChild(); title; title = title->GetNext())
        if (title->GetTitleJ().GetCharPtr() == std::string("Edit"))
            edit = dynamic_cast<CJMenuItem*>(title);
    ASSERT_NE(edit, nullptr);
    {
        CJWindowDispatchScope scope;
        edit->Execute();
    }
    CJMenu* open = edit->GetOpenSubMenu();
    ASSERT_NE(open, nullptr);
    m_pScreen->Update(1.0f / 60.0f);
    m_pScreen->Draw();

    CRect part = m_pPalette->GetPos();
    const CRect& menu = open->GetScreenRect();
    part.left = std::min(part.left, menu.left) - 8;
    part.top = 0;
    part.bottom = std::max(part.bottom, menu.bottom) + 8;
    part.right = std::min<int>(std::max(part.right, menu.right), m_pScreen->GetWidth());
    CFrame small;
    golden::HalveRegion(m_Target, part, &small);
    golden::ExpectMatches(small, "editor/tool-palette-edit-menu");
}
