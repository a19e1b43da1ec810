// The screen tour of the level editor's and the catalog's windows in the running game: F7 on the
// main menu opens the editor, then each window is opened the way a level designer opens it (the
// palette's menus and buttons, a row of the property window, a browser's button); the catalog
// opens from the quest select against the loopback catalog server, and its windows from its
// buttons. For each the game draws one frame, and the window must be on the screen with
// something drawn where it lies, without a fatal message. The windows have golden images of
// their own; this tour proves they open over the shipped data inside the game. ORB_GOLDEN_OUT=
// <folder> writes each frame drawn there, to look at.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CatalogRun.h"
#include "EndToEnd.h"
#include "GoldenImage.h"
#include "LoopbackCatalogServer.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/ColorPickerWindow.h"
#include "editors/FooEdit.h"
#include "editors/ImageBrowser.h"
#include "editors/ListBrowserWindow.h"
#include "editors/NewFileDialog.h"
#include "editors/ObjectEditor.h"
#include "editors/Polygon2DPropertyEditor.h"
#include "editors/Shape2DPropertyEditor.h"
#include "editors/ValuePropertyEditors.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilterWindow.h"
#include "game/catalog/CatalogWindow.h"
#include "game/catalog/DownloadProgressWindow.h"
#include "game/catalog/RateSetWindow.h"
#include "game/catalog/SubmitLevelSetWindow.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/editor/LayerList.h"
#include "game/editor/LevelDebugger.h"
#include "game/editor/PowerupWeightEditor.h"
#include "game/editor/RoundSetEditor.h"
#include "game/editor/ScrapBook.h"
#include "game/editor/SpriteWindow.h"
#include "game/frontend/SelectRoundSetMenu.h"
#include "game/progress/Ratings.h"
#include "game/progress/Tutorials.h"
#include "gui/JComboBox.h"
#include "gui/JMenu.h"
#include "object/FileListList.h"
#include "runtime/Config.h"
#include "runtime/Fatal.h"

namespace {

// A fatal exit during the tour, turned into an exception so that the test can name the window.
struct CFatalExit : std::runtime_error {
    explicit CFatalExit(int status) : std::runtime_error("fatal exit, status " + std::to_string(status)) {}
};

class EditorWindowTour : public CEndToEndTest {
protected:
    void SetUp() override
    {
        CEndToEndTest::SetUp();
        m_PreviousFatal = SetFatalExitHandler([](int status) { throw CFatalExit(status); });
    }
    void TearDown() override
    {
        SetFatalExitHandler(m_PreviousFatal);
        CEndToEndTest::TearDown();
    }

    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }
    static CJBrickToolPalette* Palette() { return Editor() ? Editor()->GetToolPalette() : nullptr; }

    // The first window of that class in the whole window tree (depth first), or null.
    template <class TWindow>
    static TWindow* Find(CJWindow* under = nullptr)
    {
        if (!under)
            under = pTheGame ? pTheGame->GetRootJWindow() : nullptr;
        for (CJWindow* child = under ? under->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            if (auto* window = dynamic_cast<TWindow*>(child))
                return window;
            if (TWindow* inside = Find<TWindow>(child))
                return inside;
        }
        return nullptr;
    }

    // F7 on the main menu, then passes until the editor is open and its welcome page closed.
    void OpenEditor()
    {
        ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
        PushKeyDown(SDLK_F7, 21, KMOD_NONE);
        PushKeyUp(SDLK_F7);
        ASSERT_TRUE(RunUntil([] { return Palette() != nullptr && !Open<CTutorialWindow>(); }, 200))
            << "F7 on the main menu opened no editor";
    }

    // The palette's menu item under the title on its bar whose text begins with that text (an
    // item with a hot key shows the key after it), or null.
    static CJMenuItem* MenuItem(const char* menu, const char* text)
    {
        for (CJWindow* title = Palette()->GetMenuBar()->GetFirstChild(); title; title = title->GetNext()) {
            auto* item = dynamic_cast<CJMenuItem*>(title);
            if (!item || item->GetTitleJ().Compare(menu) != 0 || !item->GetSubMenu())
                continue;
            for (CJWindow* row = item->GetSubMenu()->GetFirstChild(); row; row = row->GetNext())
                if (auto* found = dynamic_cast<CJMenuItem*>(row);
                    found && std::string(row->GetTitleASCII()).rfind(text, 0) == 0)
                    return found;
        }
        return nullptr;
    }
    // Chooses the item as a click on it does (its command, then the chain of menus closed).
    void Choose(const char* menu, const char* text)
    {
        CJMenuItem* item = MenuItem(menu, text);
        ASSERT_NE(item, nullptr) << menu << " / " << text;
        item->Execute();
        Pass();
    }

    // Draws the game's screen and checks the window's place on it: the window is visible, lies
    // on the screen, what is drawn there is no plain fill (at least a few colours, none of them
    // covering nearly all of it), and it is the window's own drawing (drawn again with the
    // window hidden, a good part of that place changes).
    void ExpectDrawn(CJWindow* window, const std::string& name)
    {
        SCOPED_TRACE(name);
        ASSERT_NE(window, nullptr) << name << " did not open";
        EXPECT_TRUE(window->IsVisibleRecursive()) << name;
        CDirtyRectFrame* screen = pOrbalithTheGame->GetpGameBufferFrame();
        CRect place = window->GetScreenRect();
        place.left = std::max<int>(int(place.left), 0);
        place.top = std::max<int>(int(place.top), 0);
        place.right = std::min<int>(int(place.right), int(screen->GetWidth()));
        place.bottom = std::min<int>(int(place.bottom), int(screen->GetHeight()));
        ASSERT_GT(place.right - place.left, 8) << name << " lies off the screen";
        ASSERT_GT(place.bottom - place.top, 8) << name << " lies off the screen";
        auto pixelsOfPlace = [&] {
            pTheGame->Draw();
            std::vector<uint32_t> pixels;
            for (int y = int(place.top); y < int(place.bottom); ++y)
                for (int x = int(place.left); x < int(place.right); ++x) {
                    CColor c;
                    screen->PPoint(x, y, &c);
                    pixels.push_back((uint32_t(c.GetRed()) << 16) | (uint32_t(c.GetGreen()) << 8) | c.GetBlue());
                }
            return pixels;
        };
        const std::vector<uint32_t> shown = pixelsOfPlace();
        std::map<uint32_t, size_t> colours;
        for (uint32_t pixel : shown)
            ++colours[pixel];
        size_t commonest = 0;
        for (const auto& [colour, count] : colours)
            commonest = std::max(commonest, count);
        EXPECT_GE(colours.size(), 4u) << name << " is drawn blank";
        EXPECT_LT(commonest, shown.size() - shown.size() / 50) << name << " is drawn as one colour";

        window->ShowWindow(0, eLeaveFocus);
        const std::vector<uint32_t> hidden = pixelsOfPlace();
        window->ShowWindow(1, eLeaveFocus);
        size_t changed = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            changed += shown[i] != hidden[i];
        EXPECT_GT(changed, shown.size() / 10) << name << " draws nothing of its own";
        pTheGame->Draw();
        WriteForTheEye(name);
    }

    // With ORB_GOLDEN_OUT set, the whole screen as drawn now is written there as <name>.png, to
    // look at.
    static void WriteForTheEye(std::string name, const CFrame* shot = nullptr)
    {
        const char* out = std::getenv("ORB_GOLDEN_OUT");
        if (!out)
            return;
        std::replace(name.begin(), name.end(), ' ', '-');
        std::unique_ptr<CFrame> drawn;
        if (!shot) {
            drawn = GameBuffer(CRect(0, 0, 800, 600), 1);
            shot = drawn.get();
        }
        golden::WritePng(std::string(out) + "/tour-" + name + ".png", shot->GetWidth(), shot->GetHeight(),
                         golden::RgbaOf(*shot));
    }

    // Runs one visit; a fatal exit inside it fails the test naming the window (the game's own
    // message is in the run's output).
    bool WithoutFatal(const std::string& name, const std::function<void()>& visit)
    {
        try {
            visit();
        } catch (const CFatalExit& fatal) {
            ADD_FAILURE() << name << ": " << fatal.what();
            return false;
        }
        return true;
    }

    // Opens the window through the action, runs a pass, finds it, draws it and closes it again.
    template <class TWindow>
    void Visit(const std::string& name, const std::function<void()>& open)
    {
        WithoutFatal(name, [&] {
            open();
            Pass();
            TWindow* window = Find<TWindow>();
            ExpectDrawn(window, name);
            if (window)
                window->Close();
            Pass();
            EXPECT_EQ(Find<TWindow>(), nullptr) << name << " stayed open";
        });
    }

    // The first row of the open property window that is of that class, or null.
    template <class TRow>
    static TRow* Row()
    {
        CObjectEditor* properties = Find<CObjectEditor>();
        if (!properties)
            return nullptr;
        const CList<CPropertyEditor*>& rows = properties->GetPropertyEditors();
        for (uint32_t i = 0; i < rows.GetCount(); ++i)
            if (auto* row = dynamic_cast<TRow*>(rows[i]))
                return row;
        return nullptr;
    }

private:
    FatalExitHandler m_PreviousFatal = nullptr;
};

}  // namespace

TEST_F(EditorWindowTour, EveryEditorWindowOpensInTheGameAndDrawsAFrame)
{
    StartProgram();
    OpenEditor();
    ASSERT_FALSE(HasFatalFailure());

    // The editor with its palette, then each of the palette's menus pulled down.
    ExpectDrawn(Palette(), "palette");
    for (CJWindow* title = Palette()->GetMenuBar()->GetFirstChild(); title; title = title->GetNext()) {
        auto* item = dynamic_cast<CJMenuItem*>(title);
        ASSERT_NE(item, nullptr);
        const std::string name = std::string("menu ") + item->GetTitleASCII();
        WithoutFatal(name, [&] {
            item->Execute();
            Pass();
            CJMenu* menu = item->GetOpenSubMenu();
            ExpectDrawn(menu, name);
            if (menu)
                menu->CloseAll();
            Pass();
            EXPECT_EQ(item->GetOpenSubMenu(), nullptr) << name << " stayed open";
        });
    }
    // The style sheets without a picture of their own show their brick in a sprite window: the
    // first background from the palette's pop-up that offers one, then the level's own again.
    {
        CJPopUpMenu* backgrounds = Palette()->GetBackgroundPopUp();
        const unsigned long own = backgrounds->GetCurSel();
        const unsigned int count = CBackgroundDefinitionList::Instance()->GetNumItems();
        for (unsigned int i = 0; i < count && !Find<CSpriteWindow>(Palette()); ++i) {
            CJWindowDispatchScope dispatch;
            backgrounds->SetCurSel(i, eNotifyParent);
        }
        Pass();
        ExpectDrawn(Find<CSpriteWindow>(Palette()), "sprite window");
        CJWindowDispatchScope dispatch;
        backgrounds->SetCurSel(own, eNotifyParent);
    }

    // The windows of the palette's menus.
    Visit<CSelectRoundSetMenu>("level-set menu", [&] { Choose("File", "Select/Create Level Set"); });
    Visit<CAssetDependencyBrowserWindow>("dependency browser", [&] { Choose("File", "Asset Dependency Browser"); });
    Visit<CImageBrowserFrameWindow>("image browser", [&] { Choose("File", "Image Browser"); });
    Visit<CFooEditFrame>("Foo Edit", [&] { Choose("File", "Foo Editor"); });
    Visit<CClipboardViewWindow>("clipboard view", [&] { Choose("Edit", "View Clipboard"); });
    Visit<CScrapBookWindow>("scrap book", [&] { Choose("Edit", "Open Scrap Book"); });
    Visit<CRoundSetEditorWindow>("level list editor", [&] { Choose("Edit", "Edit Level List"); });
    Visit<CPowerupWeightEditor>("power-up weights", [&] { Choose("Edit", "Display Power-Up Weight"); });
    // "Share LevelSet": the submission window, listing what keeps the shipped set from being sent.
    Visit<CSubmitLevelSetWindow>("submit window", [&] { Choose("File", "Share LevelSet"); });

    // The list browser, then its new-file dialog from its "New" button.
    WithoutFatal("list browser", [&] {
        Choose("File", "List Browser");
        auto* browser = Find<CListBrowserWindow>();
        ExpectDrawn(browser, "list browser");
        ASSERT_NE(browser, nullptr);
        // The first list whose items can be made new.
        for (unsigned int i = 0; i < CFileListList::Instance()->GetNumItems() && !browser->GetNewButton()->IsEnabled();
             ++i) {
            CJWindowDispatchScope dispatch;
            browser->GetListChooser()->SetCurSel(i, eNotifyParent);
        }
        ASSERT_TRUE(browser->GetNewButton()->IsEnabled()) << "no list offers new items";
        Press(browser->GetNewButton());
        auto* dialog = Find<CNewFileDialog>();
        ExpectDrawn(dialog, "new-file dialog");
        if (dialog)
            dialog->Close();
        Pass();
        browser->Close();
        Pass();
        EXPECT_EQ(Find<CListBrowserWindow>(), nullptr);
    });

    // The property window on one object of each kind the editor edits: the level, the level
    // set, a brick, a style sheet (with its collision polygon's frame) and a shape decoration
    // (with its shape's frame and a colour's picker).
    Visit<CObjectEditor>("properties of the level", [&] { Choose("Edit", "Edit Level Properties"); });
    Visit<CObjectEditor>("properties of the level set", [&] { Choose("Edit", "Edit Properties of Level Set"); });
    CBrickLayout* level = Playfield()->GetBrickLayout();
    ASSERT_NE(level, nullptr);
    ASSERT_GT(level->GetNumBricks(), 0u);
    Visit<CObjectEditor>("properties of a brick", [&] {
        Editor()->SelectBrick(level->GetBrick(0), eSelectReplace);
        Choose("Edit", "Edit Brick Properties");
    });
    WithoutFatal("properties of a style sheet", [&] {
        // A double click on the palette's current style-sheet button.
        CJRadioButton* button = Palette()->GetPaletteButton(Palette()->GetCurrentPalettePosition());
        ASSERT_NE(button, nullptr);
        OpenPropertiesForBrickStyleSheet(Palette()->GetCurrentStyleSheet());
        Pass();
        ExpectDrawn(Find<CObjectEditor>(), "properties of a style sheet");
        auto* polygon = Row<CPolygon2DPropertyEditor>();
        ASSERT_NE(polygon, nullptr) << "the style sheet has no polygon row";
        polygon->OpenEditorFrame();
        Pass();
        ExpectDrawn(Find<CPolygon2DEditorFrame>(), "polygon frame");
        Find<CObjectEditor>()->Close(true);
        Pass();
    });
    WithoutFatal("properties of a shape decoration", [&] {
        // New decorations go to the background layer once its edit box is checked.
        ASSERT_GT(CLayerList::s_LayersEditing.GetCount(), 0u);
        const bool editing = CLayerList::s_LayersEditing[0];
        CLayerList::s_LayersEditing[0] = true;
        Choose("Decorations", "New Shape");
        CLayerList::s_LayersEditing[0] = editing;
        Choose("Edit", "Edit Brick Properties");
        ExpectDrawn(Find<CObjectEditor>(), "properties of a shape decoration");
        auto* shape = Row<CShape2DPropertyEditor>();
        ASSERT_NE(shape, nullptr) << "the decoration has no shape row";
        shape->OpenEditorFrame();
        Pass();
        ExpectDrawn(Find<CShape2DEditorFrame>(), "shape frame");
        if (auto* frame = Find<CShape2DEditorFrame>())
            frame->Close();
        auto* colour = Row<CColorPropertyEditor>();
        ASSERT_NE(colour, nullptr) << "the decoration has no colour row";
        colour->OpenColorPicker();
        Pass();
        ExpectDrawn(Find<CColorPickerWindow>(), "colour picker");
        Find<CObjectEditor>()->Close(true);
        Pass();
    });

    // The level debugger draws over a level played from the editor: what is left to finish it
    // and the bricks' descriptions, shown on the frame where it was not.
    WithoutFatal("level debugger", [&] {
        Choose("File", "Test Play Level (");
        ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 600)) << "the level did not begin";
        for (int i = 0; i < 60; ++i)
            Pass();
        m_Playing = false;
        const CRect whole(0, 0, 800, 600);
        const std::unique_ptr<CFrame> without = GameBuffer(whole, 1);
        CLevelDebugger::Instance().Enable();
        const std::unique_ptr<CFrame> with = GameBuffer(whole, 1);
        CLevelDebugger::Instance().Disable();
        WriteForTheEye("level debugger", with.get());
        unsigned int changed = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                CColor a;
                CColor b;
                without->PPoint(x, y, &a);
                with->PPoint(x, y, &b);
                changed += a.GetRed() != b.GetRed() || a.GetGreen() != b.GetGreen() || a.GetBlue() != b.GetBlue();
            }
        EXPECT_GT(changed, 200u) << "the level debugger drew nothing";
    });
    EndProgram();
}

namespace {

// The catalog's windows in the running game, against the loopback catalog server: the catalog
// from the quest select's "Player Catalog", its filter window, the progress window of a set
// being downloaded (slowly) and the rate window of an installed set.
class CatalogWindowTour : public EditorWindowTour {
protected:
    void SetUp() override
    {
        EditorWindowTour::SetUp();
        ResetCatalogRun();
        ASSERT_TRUE(m_Server.Start());
        CServedLevelSet set;
        set.m_Name = "Tour Reef";
        set.m_Author = "Mira";
        set.m_Description = "Warm water.";
        set.m_Tags = "reef";
        set.m_Rounds = 2;
        set.m_Bytes = std::string(64 * 1024, 'x');
        m_Server.AddLevelSet(set);
        // The set comes slowly, so that the progress window stays to be drawn.
        for (const char* path : {"/sets/Tour%20Reef.OrbalithQ", "/sets/Tour%20Reef.OrbalithZH"})
            m_Server.SetReply(path, CScriptedReply::Slow(set.m_Bytes, 256, 200));
    }
    void TearDown() override
    {
        m_Server.Stop();
        EditorWindowTour::TearDown();
        ConfigFile.WriteString("Catalog URL", CJString());
        ResetCatalogRun();
    }

    // The first window titled with the text under the window, depth first, or null.
    static CJWindow* Titled(CJWindow* under, const char* title)
    {
        for (CJWindow* child = under ? under->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            if (child->GetTitleJ().Compare(title) == 0)
                return child;
            if (CJWindow* found = Titled(child, title))
                return found;
        }
        return nullptr;
    }
    // Passes, with a short real pause each (the transfers run on the loopback network), until the
    // condition holds.
    bool RunUntilTransferred(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 2500 && pTheGame; ++i) {
            if (condition())
                return true;
            Pass();
            usleep(2000);
        }
        return pTheGame && condition();
    }
    // The row of the catalog line with that name selected as a click selects it.
    static void Select(CCatalogWindow* catalog, const char* name)
    {
        CCatalogListBox* list = catalog->GetList();
        for (uint32_t row = 0; row < list->GetNumLines(); ++row)
            if (const CCatalogLineFromServer* line = list->GetCatalogLineOfListLine(row);
                line && line->m_Name.Compare(name) == 0) {
                CJWindowDispatchScope dispatch;
                list->SetCurSelBySortedItemNumber(row, eNotifyParent);
                return;
            }
        ADD_FAILURE() << "the catalog lists no " << name;
    }
    CLoopbackCatalogServer m_Server;
};

}  // namespace

TEST_F(CatalogWindowTour, EveryCatalogWindowOpensInTheGameAndDrawsAFrame)
{
    // A set of the player's own (a copy of a shipped one), which the catalog lists as installed.
    std::filesystem::create_directories(m_Folder->User("Rounds"));
    std::filesystem::copy_file(m_Folder->Data("Resources/Round Sets/Vessa Shallows.OrbalithQ"),
                               m_Folder->User("Rounds/Tour Shoal.OrbalithQ"));
    StartProgram();
    ConfigFile.WriteString("Catalog URL", CJString(m_Server.GetURL("/catalog").c_str()));

    // Play, a new player's name, then the quest select's "Player Catalog".
    PlayAs("Ada");
    CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(QuestButton(quests, "Player Catalog"), nullptr);
    Press(QuestButton(quests, "Player Catalog"));
    CCatalogWindow* catalog = Find<CCatalogWindow>();
    ASSERT_NE(catalog, nullptr) << "the catalog did not open";
    Pass();
    CJWindow* connect = Titled(pTheGame->GetRootJWindow(), "Connect");
    ASSERT_NE(connect, nullptr) << "no connect prompt";
    Press(connect);
    ASSERT_TRUE(RunUntilTransferred([catalog] {
        return !catalog->GetCatalogTransfer() || catalog->GetCatalogTransfer()->GetIsDone();
    })) << "the catalog never came";
    Pass();
    WithoutFatal("catalog window", [&] {
        Select(catalog, "Tour Reef");
        Pass();
        ExpectDrawn(catalog, "catalog window");
    });

    Visit<CCatalogFilterWindow>("filter window", [&] { catalog->DoShowFilter(); });

    // "Play" on the set not yet installed: its download, with the progress window, then cancelled.
    WithoutFatal("progress window", [&] {
        Select(catalog, "Tour Reef");
        catalog->DoStartDownload();
        ASSERT_TRUE(RunUntilTransferred([] { return Find<CDownloadProgressWindow>() != nullptr; }));
        Pass();
        auto* progress = Find<CDownloadProgressWindow>();
        ExpectDrawn(progress, "progress window");
        if (progress)
            progress->DoCancel();
        Pass();
        EXPECT_EQ(Find<CDownloadProgressWindow>(), nullptr);
    });

    // "Rate" on a set the player has: the rate window in the catalog's place.
    WithoutFatal("rate window", [&] {
        Select(catalog, "Tour Shoal");
        Pass();
        ASSERT_NE(catalog->GetRateButton(), nullptr);
        // The button follows the selection as the window is drawn, before the player clicks it.
        pTheGame->Draw();
        ASSERT_TRUE(catalog->GetRateButton()->IsEnabled());
        Press(catalog->GetRateButton());
        RunUntil([] { return Find<CRateSetWindow>() != nullptr; }, 100);
        ExpectDrawn(Find<CRateSetWindow>(), "rate window");
    });
    EndProgram();
}
