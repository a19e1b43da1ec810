// The tool palette's menu bar and the palette's own commands: the editor's six menus, whose items
// run commands of the open editor window (greyed while their tests fail) or of the palette, and
// the browsers, clipboard operations and windows the palette opens.
#include "game/editor/BrickToolPalette.h"

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/GameBase.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/FooEdit.h"
#include "editors/ImageBrowser.h"
#include "editors/ListBrowserWindow.h"
#include "game/core/BrickLayout.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/PowerupWeightEditor.h"
#include "game/editor/ScrapBook.h"
#include "gui/JMenu.h"
#include "image/SequenceList.h"
#include "runtime/Command.h"

namespace {

// An item's command: an action and, when the item has one, its can-execute test.
class CMenuItemCommand : public CCommand {
public:
    // An empty function is a valid value for either argument. The rows pass nullptr for a missing
    // test, which becomes an empty std::function here and leaves the item without a can-execute
    // test.
    CMenuItemCommand(std::function<void()> action, std::function<bool()> test)
        : m_Action(std::move(action)), m_Test(std::move(test))
    {
    }
    void Execute() override
    {
        // Calling an empty std::function throws std::bad_function_call, so an item without an
        // action has to be stopped here.
        if (m_Action)
            m_Action();
    }
    // Without a test the item can run at any time. With one, the test runs again on each call, so
    // the answer follows the editor's present state and not the state when the menu was built.
    bool GetCanExecute() override { return !m_Test || m_Test(); }
    // Tells the menu code whether there is a test at all, so an item with none can be told from
    // one whose test happens to pass.
    bool GetHasCanExecuteFunction() override { return bool(m_Test); }

private:
    std::function<void()> m_Action;
    std::function<bool()> m_Test;
};

using CEditorWindow = CBrickLayoutEditorWindow;

// A member of the editor window (or one of its class functions) run on the window the menu was
// built for. Without a window (a palette on its own) the item does nothing and its test fails.
template <class F>
std::function<void()> OnEditor(CEditorWindow* editor, F member)
{
    // The window pointer is copied into the closure when the menu is built and is not looked up
    // again, so the menu must not be used after that window is gone.
    return [editor, member] {
        if (!editor)
            return;
        // The address of a static member function is an ordinary function pointer and cannot be
        // called through ->*, so the choice must be made at compile time. Both kinds do nothing
        // without a window, even though a static function would not need one.
        if constexpr (std::is_member_function_pointer_v<F>)
            (editor->*member)();
        else
            member();
    };
}

// The test twin of OnEditor. The result is converted to bool, so a test may return any type that
// converts to it. A missing window gives false, which keeps the item's test in step with its
// action, since that would do nothing either.
template <class F>
std::function<bool()> TestOnEditor(CEditorWindow* editor, F member)
{
    return [editor, member] {
        if (!editor)
            return false;
        if constexpr (std::is_member_function_pointer_v<F>)
            return bool((editor->*member)());
        else
            return bool(member());
    };
}

// One row of a menu: a separator when the text is null.
struct CMenuRow {
    // Only the pointer is kept, so the text must outlive the row; the rows below use string
    // literals.
    const char* m_Text;
    // 0 for an item that gets no key from the menu. Some of those name a key in their text, such
    // as "Undo &Ctrl+Z&"; the text alone does not set this field.
    unsigned int m_HotKey;
    std::function<void()> m_Action;
    // Empty for an item that is available regardless of the editor's state.
    std::function<bool()> m_Test;
};

const CMenuRow kSeparator{nullptr, 0, nullptr, nullptr};

// The menu's title on the bar with its pull-down of the rows.
void AddMenu(CJMenuBar* bar, const char* title, const std::vector<CMenuRow>& rows)
{
    // The pull-down is filled completely before it is hung on the bar. Rows keep the order of the
    // vector, separators included.
    auto* menu = new CJPullDownMenu(bar);
    for (const CMenuRow& row : rows) {
        if (!row.m_Text) {
            menu->AddSeparator();
            continue;
        }
        // Each item gets a command of its own holding copies of the row's two functions, so the
        // vector of rows may be a temporary that dies when AddMenu returns.
        menu->AddItem(
            new CJTextMenuItem(menu, row.m_Text, new CMenuItemCommand(row.m_Action, row.m_Test), row.m_HotKey));
    }
    // The title on the bar has no command and no key; its only work is to carry the pull-down
    // attached on the next line.
    auto* item = new CJTextMenuItem(bar, title, nullptr, 0);
    item->SetSubMenu(menu, false);
    bar->AddItem(item);
}

// Keys of the items that are no letters.
constexpr unsigned int kKeyHome = 5;
constexpr unsigned int kKeyPageUp = 7;
constexpr unsigned int kKeyEnter = 13;
constexpr unsigned int kKeyEnd = 14;
constexpr unsigned int kKeyPageDown = 15;

}  // namespace

// Makes a new bar and adds the six menus from left to right. The order of the AddMenu calls
// matters beyond looks: when two items ask for the same key, the earlier menu has it. Call this
// once per palette, because m_pMenuBar is simply replaced.
void CJBrickToolPalette::BuildMenuBar()
{
    m_pMenuBar = new CJMenuBar(this);
    // Read once for all the items. If the editor window's pointer is not yet set when the bar is
    // built, the items made by run and test stay bound to null and do nothing, even if a window
    // opens later.
    CEditorWindow* e = pBrickLayoutEditorWindow;
    // A generic lambda, so that one helper takes member functions of differing types as well as
    // class functions; OnEditor sorts them out.
    auto run = [e](auto member) { return OnEditor(e, member); };
    auto test = [e](auto member) { return TestOnEditor(e, member); };
    // Takes only palette members without arguments or result. These items are bound to the palette
    // and not to the editor window, so they still run when the palette stands on its own.
    auto own = [this](void (CJBrickToolPalette::*member)()) {
        return std::function<void()>([this, member] { (this->*member)(); });
    };
    // TestPlayCurrentRound takes an argument, which run cannot supply, so the flag is bound here
    // with the same check for a missing window.
    auto testPlay = [e](bool withMarkers) {
        return std::function<void()>([e, withMarkers] {
            if (e)
                e->TestPlayCurrentRound(withMarkers);
        });
    };

    // Built as a named vector, unlike the other menus, because the browser items are appended only
    // under a condition and "Exit" has to come after them.
    std::vector<CMenuRow> file = {
        {"Select/Create Level Set", 0, run(&CEditorWindow::DoSelectRoundSet), nullptr},
        kSeparator,
        {"Share LevelSet", 0, run(&CEditorWindow::DoSubmitLevelSet), nullptr},
        kSeparator,
        {"Test Play Level (&F6&)", 0, testPlay(false), nullptr},
        {"Test Play Level with markers (&F7&)", 0, testPlay(true), nullptr},
    };
    // The open editor window decides when there is one. Without it the game decides, and without a
    // game either (palette alone) the browsers are offered: e null and pTheGame null makes
    // !pTheGame true, so the feature is never asked for.
    const bool browsers = e ? e->GetIsEditorFeatureAccessible("Browsers")
                            : !pTheGame || pTheGame->GetIsEditorFeatureAccessible("Browsers");
    if (browsers) {
        // The separator belongs to the block, so leaving the browsers out does not put two
        // separators in a row before "Exit".
        file.push_back(kSeparator);
        file.push_back(
            {"Asset Dependency Browser", 0, own(&CJBrickToolPalette::DoOpenAssetDependencyBrowser), nullptr});
        file.push_back({"List Browser", 'L', own(&CJBrickToolPalette::DoOpenListBrowser), nullptr});
        file.push_back({"Image Browser", 'B', own(&CJBrickToolPalette::DoOpenImageBrowser), nullptr});
        file.push_back({"Foo Editor", 0, own(&CJBrickToolPalette::DoOpenFooEdit), nullptr});
    }
    file.push_back(kSeparator);
    file.push_back({"Exit", 0, run(&CEditorWindow::DoExit), nullptr});
    AddMenu(m_pMenuBar, "File", file);

    // The clipboard rows have no test and stay available; which window takes the operation is
    // settled only when it is dispatched. Some paste rows share a test: rotation, scale and tint
    // use one, and replacing and appending plug-ins use another, so a change to either test
    // affects several items.
    AddMenu(
        m_pMenuBar, "Edit",
        {
            {"Edit Brick Properties", kKeyEnter, run(&CEditorWindow::EditSelectedObjectProperties),
             test(&CEditorWindow::AtLeastOneObjectSelected)},
            kSeparator,
            {"Undo &Ctrl+Z&", 0, run(&CEditorWindow::DoUndo), test(&CEditorWindow::CanDoUndo)},
            {"Redo &Ctrl+Y&", 0, run(&CEditorWindow::DoRedo), test(&CEditorWindow::CanDoRedo)},
            kSeparator,
            {"Cut &Ctrl+X&", 0, own(&CJBrickToolPalette::DoCut), nullptr},
            {"Copy &Ctrl+C&", 0, own(&CJBrickToolPalette::DoCopy), nullptr},
            {"Paste &Ctrl+V&", 0, own(&CJBrickToolPalette::DoPaste), nullptr},
            {"Delete &Del&", 0, own(&CJBrickToolPalette::DoDelete), nullptr},
            {"View Clipboard", 0, own(&CJBrickToolPalette::DoViewClipboard), nullptr},
            {"Open Scrap Book", 0, own(&CJBrickToolPalette::DoOpenScrapBook), nullptr},
            kSeparator,
            {"Hide Selected Bricks and Decorations", 'H', run(&CEditorWindow::DoHide),
             test(&CEditorWindow::AtLeastOneObjectSelected)},
            {"Show All Hidden Bricks and Decorations", 'W', run(&CEditorWindow::DoShowAll),
             test(&CEditorWindow::CanDoShowAll)},
            kSeparator,
            {"Paste Brick Name", 'V', run(&CEditorWindow::DoPasteBrickName), test(&CEditorWindow::CanDoPasteBrickName)},
            {"Paste Brick Rotation", 0, run(&CEditorWindow::DoPasteBrickRotation),
             test(&CEditorWindow::CanDoPasteBrickRotationScaleOrColor)},
            {"Paste Brick Scale", 0, run(&CEditorWindow::DoPasteBrickScale),
             test(&CEditorWindow::CanDoPasteBrickRotationScaleOrColor)},
            {"Paste Tint", 'C', run(&CEditorWindow::DoPasteColor),
             test(&CEditorWindow::CanDoPasteBrickRotationScaleOrColor)},
            {"Paste Replacement Change To Style ", '=', run(&CEditorWindow::DoPasteReplaceChangeToStyle),
             test(&CEditorWindow::CanDoPasteReplaceChangeToStyle)},
            {"Paste Replacement Plug-Ins ", '+', run(&CEditorWindow::DoPasteReplacePlugIn),
             test(&CEditorWindow::CanDoPasteReplacePlugIn)},
            {"Paste Append Plug-Ins ", 0, run(&CEditorWindow::DoPasteAppendPlugIns),
             test(&CEditorWindow::CanDoPasteReplacePlugIn)},
            {"Remove All Plug-Ins ", 0, run(&CEditorWindow::DeleteAllPlugInFromSelectedBricks),
             test(&CEditorWindow::AtLeastOneEditableBrickSelected)},
            {"Autoselect Starfish Type", 0, run(&CEditorWindow::AutoselectStarfishType),
             test(&CEditorWindow::AtLeastOneBrickSelected)},
            kSeparator,
            {"Edit Level List", '`', run(&CEditorWindow::DoEditRoundSet), nullptr},
            {"Edit Properties of Level Set", '1', run(&CEditorWindow::DoEditRoundSetProperties), nullptr},
            kSeparator,
            {"Edit Level Properties", 'M', own(&CJBrickToolPalette::DoOpenLevelProperties), nullptr},
            {"Display Power-Up Weight", 0, own(&CJBrickToolPalette::DoOpenPowerupsWindow), nullptr},
        });

    // The rows that select by likeness or by reference need a selected brick to start from, hence
    // their common test. The others work on the whole level and carry none.
    AddMenu(
        m_pMenuBar, "Select",
        {
            {"All", 'A', run(&CEditorWindow::SelectAll), nullptr},
            {"Invert Selection", 0, run(&CEditorWindow::InvertSelection), nullptr},
            kSeparator,
            {"All With Same Name", 'N', run(&CEditorWindow::SelectAllWithSameName),
             test(&CEditorWindow::AtLeastOneBrickSelected)},
            {"All With Same Brick Style", 'S', run(&CEditorWindow::SelectAllWithSameStyle),
             test(&CEditorWindow::AtLeastOneBrickSelected)},
            {"All With Same Brick Type", 'T', run(&CEditorWindow::SelectAllWithSameType),
             test(&CEditorWindow::AtLeastOneBrickSelected)},
            {"All With Same Plug-Ins", 'I', run(&CEditorWindow::SelectAllWithSamePlugIns),
             test(&CEditorWindow::AtLeastOneBrickSelected)},
            {"All With Same Tint", 'O', run(&CEditorWindow::SelectAllWithSameColor),
             test(&CEditorWindow::AtLeastOneBrickSelected)},
            {"All With Bad Change To", 0, run(&CEditorWindow::SelectAllWithBadChangeTo), nullptr},
            {"All With Change Self To Invisible", 0, run(&CEditorWindow::SelectAllWithChangeSelfToInvisible), nullptr},
            kSeparator,
            {"All With References to This", 'R', run(&CEditorWindow::SelectAllBrickWithReferencesToSelectedBrick),
             test(&CEditorWindow::AtLeastOneBrickSelected)},
        });

    // The digit keys follow the numeric keypad: 4 left, 6 right, 8 top, 2 bottom, 5 in the middle.
    // Two rows read "Align Center": the one after left and right centres horizontally and has no
    // key, the one after top and bottom centres vertically and has 5. "Space Evenly" has a test of
    // its own, for bricks and not for objects in general.
    AddMenu(
        m_pMenuBar, "Align",
        {
            {"Align Left", '4', run(&CEditorWindow::AlignSelectedObjectsLeft),
             test(&CEditorWindow::CanAlignSelectedObjects)},
            {"Align Right", '6', run(&CEditorWindow::AlignSelectedObjectsRight),
             test(&CEditorWindow::CanAlignSelectedObjects)},
            {"Align Center", 0, run(&CEditorWindow::AlignSelectedObjectsHorizontalCenter),
             test(&CEditorWindow::CanAlignSelectedObjects)},
            kSeparator,
            {"Align Top", '8', run(&CEditorWindow::AlignSelectedObjectsTop),
             test(&CEditorWindow::CanAlignSelectedObjects)},
            {"Align Bottom", '2', run(&CEditorWindow::AlignSelectedObjectsBottom),
             test(&CEditorWindow::CanAlignSelectedObjects)},
            {"Align Center", '5', run(&CEditorWindow::AlignSelectedObjectsVerticalCenter),
             test(&CEditorWindow::CanAlignSelectedObjects)},
            kSeparator,
            {"Space Evenly", 'E', run(&CEditorWindow::SpaceSelectedBricksEvenly),
             test(&CEditorWindow::CanAlignSelectedBrick)},
            kSeparator,
            {"Bring Forward", kKeyPageUp, run(&CEditorWindow::BringForward),
             test(&CEditorWindow::AtLeastOneObjectSelected)},
            {"Bring To Front", kKeyHome, run(&CEditorWindow::BringToFront),
             test(&CEditorWindow::AtLeastOneObjectSelected)},
            {"Send To Back", kKeyEnd, run(&CEditorWindow::SendToBack), test(&CEditorWindow::AtLeastOneObjectSelected)},
            {"Send Backward", kKeyPageDown, run(&CEditorWindow::SendBackward),
             test(&CEditorWindow::AtLeastOneObjectSelected)},
            {"Automatic Z sort", 'Z', run(&CEditorWindow::AutomaticZSort),
             test(&CEditorWindow::AtLeastOneEditableBrickSelected)},
            kSeparator,
            {"Flip Horizontally (Mirror)", 'F', run(&CEditorWindow::FlipHorizontally),
             test(&CEditorWindow::AtLeastOneObjectSelected)},
            {"Flip Vertically", 0, run(&CEditorWindow::FlipVertically), test(&CEditorWindow::AtLeastOneObjectSelected)},
        });

    // Only "Paste Shape Style" has a test. The grouping and layer rows can be chosen with nothing
    // selected, so the window's commands behind them must accept an empty selection.
    AddMenu(m_pMenuBar, "Decorations",
            {
                {"New Shape", 'Q', run(&CEditorWindow::NewShapeDecoration), nullptr},
                // E is "Space Evenly"'s, taken first in the bar's order; K is free everywhere in the editor.
                {"New Decal", 'K', run(&CEditorWindow::NewDecalDecoration), nullptr},
                {"Paste Shape Style", 0, run(&CEditorWindow::DoPasteShapeStyle),
                 test(&CEditorWindow::CanDoPasteShapeStyle)},
                {"Group Selected Decorations", 'G', run(&CEditorWindow::GroupDecorations), nullptr},
                {"Ungroup Selected Group", 'U', run(&CEditorWindow::UngroupDecorations), nullptr},
                {"Move To Background Layer", 0, run(&CEditorWindow::MoveSelectedDecorationsToBackgroundLayer), nullptr},
                {"Move To Canvas Projection Layer", 0, run(&CEditorWindow::MoveSelectedDecorationsToProjectionLayer),
                 nullptr},
            });

    // These go through the editor window like the other run items, so without a window they open
    // nothing.
    AddMenu(m_pMenuBar, "Help",
            {
                {"Quick Start - Editor Basics", 0, run(&CEditorWindow::DoLevelEditorQuickStart), nullptr},
                {"Editor Documentation", 0, run(&CEditorWindow::DoLevelEditorDocumentation), nullptr},
                {"Game Documentation", 0, run(&CEditorWindow::DoGameDocumentation), nullptr},
            });
}

// ======================================================================================
// The palette's own commands
// ======================================================================================

namespace {

// Where the palette's browsers open: the editor's window (the palette's parent without one).
CJWindow* BrowserHost(CJWindow* palette)
{
    // Looked up at each call, unlike the pointer the menu items keep, so a browser opens in
    // whichever editor window exists at that moment.
    if (pBrickLayoutEditorWindow)
        return pBrickLayoutEditorWindow->GetWindow();
    // May be null for a palette without a parent; OpenInHost checks for that.
    return palette->GetParent();
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. They also
// spell out CJWindow* as their return type: without it the type would be the browser's own class
// pointer, and the lambda would not convert to this parameter.
void OpenInHost(CJWindow* palette, CJWindow* (*make)(CJWindow* host))
{
    // The browser is made only once a host is known, so nothing is created and then left without a
    // parent. The host serves both as constructor argument and as the window the browser is added
    // to.
    if (CJWindow* host = BrowserHost(palette))
        host->AddChild(make(host), eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}

}  // namespace

void CJBrickToolPalette::DoOpenAssetDependencyBrowser()
{
    OpenInHost(this, [](CJWindow* host) -> CJWindow* { return new CAssetDependencyBrowserWindow(host); });
}

void CJBrickToolPalette::DoOpenListBrowser()
{
    OpenInHost(this, [](CJWindow* host) -> CJWindow* { return new CListBrowserWindow(host); });
}

void CJBrickToolPalette::DoOpenImageBrowser()
{
    OpenInHost(this, [](CJWindow* host) -> CJWindow* {
        return new CImageBrowserFrameWindow(host, CJString("Image Browser"), eBrowsAllLists, nullptr, nullptr,
                                            &DefaultSequenceList);
    });
}

void CJBrickToolPalette::DoCut()
{
    // A named local, so the scope lasts until the call below has returned; an unnamed temporary
    // would end before the dispatch began. The other three clipboard commands do the same.
    CJWindowDispatchScope scope;
    // Starts at the root and not at the palette, because a menu choice should reach the window
    // that holds the selection, as the keyboard shortcut does.
    GetRootParent()->Cut(ePerform);
}

void CJBrickToolPalette::DoCopy()
{
    CJWindowDispatchScope scope;
    GetRootParent()->Copy(ePerform);
}

void CJBrickToolPalette::DoPaste()
{
    CJWindowDispatchScope scope;
    GetRootParent()->Paste(ePerform);
}

void CJBrickToolPalette::DoDelete()
{
    CJWindowDispatchScope scope;
    GetRootParent()->Delete(ePerform);
}

// Reads the level when the command runs, so it follows level changes made since the menu was
// built. It needs an existing playfield; without a current level no window opens.
void CJBrickToolPalette::DoOpenLevelProperties()
{
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickLayout* level = playfield->GetBrickLayout();
    if (!level)
        return;
    // The level is saved through the file that holds it: the set's own file for a set kept in one.
    CRoundSet* set = CRoundSet::Active();
    // The index may equal the level count when no level of the set is current: in a set of 12
    // levels, index 12 fails the test and the set is not asked. The holder is then null, as it is
    // without an active set.
    CObject* holder = set && playfield->m_RoundIndex < playfield->GetTotalNumberOfRounds()
                          ? set->GetParentObjectForRound(playfield->m_RoundIndex)
                          : nullptr;
    // A level without a holder is saved as its own object. The first and last arguments are the
    // level in both cases; only the object in the middle changes.
    ObjectEditorSaysToSelectObect(level, holder ? holder : level, level);
}

void CJBrickToolPalette::DoOpenFooEdit()
{
    OpenInHost(this, [](CJWindow* host) -> CJWindow* { return new CFooEditFrame(host); });
}

void CJBrickToolPalette::DoViewClipboard()
{
    // One view at a time: while one is open, the command does nothing.
    if (!CClipboardViewWindow::IsOpen())
        OpenWindow(new CClipboardViewWindow(this), eWinPosCentred);
}

void CJBrickToolPalette::DoOpenScrapBook()
{
    // The same single-window rule as for the clipboard view.
    if (!CScrapBookWindow::IsOpen())
        OpenWindow(new CScrapBookWindow(this), eWinPosCentred);
}

void CJBrickToolPalette::DoOpenPowerupsWindow()
{
    // Takes the level that is current at the moment of the call; the pointer is handed over once,
    // when the window is made.
    OpenWindow(new CPowerupWeightEditor(this, CPlayfield::Instance()->GetBrickLayout()), eWinPosCentred);
}
