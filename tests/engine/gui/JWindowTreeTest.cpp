// The window tree: titles and hot keys, the child list and activation, showing, deferred closes,
// deletion from inside input handling, weak pointers, statics.
#include "GuiTestSupport.h"
#include "gui/ClassicTheme.h"
#include "gui/JWindowControls.h"

using CJWindowTreeTest = CGuiTest;

namespace {

// Joins the children's titles from first to last, so that one string such as "CDAB" shows the
// whole order of the list.
std::string Order(CJWindow* parent)
{
    std::string order;
    for (CJWindow* c = parent->GetFirstChild(); c; c = c->GetNext())
        order += c->GetTitleASCII();
    return order;
}

}  // namespace

TEST_F(CJWindowTreeTest, TitlesParseTheirHotKeyMarks)
{
    // An index of 255 with length 0 stands for a title without a mark. A single mark gives length
    // 1 and the letter in upper case as the key; a pair of marks, as in "&Enter&", gives the
    // length of the word between them and no key.
    struct Case {
        const char* title;
        bool parse;
        const char* shown;
        unsigned int index, length, key;
    };
    // In the last case the control character after the mark is dropped and the mark falls on b.
    // The literal is split there because a hex escape takes in every hex digit that follows, and b
    // is one.
    const Case cases[] = {
        {"&Play", true, "Play", 0, 1, 'P'},
        {"O&ptions", true, "Options", 1, 1, 'P'},
        {"Press &Enter& now", true, "Press Enter now", 6, 5, 0},
        {"Plain", true, "Plain", 255, 0, 0},
        {"&Play", false, "&Play", 255, 0, 0},
        {"a&\x01"
         "b",
         true, "ab", 1, 1, 'B'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CJWindow window(nullptr);
        // This has to come before the title, as the marks are parsed when the title is set.
        window.SetParseHotKey(c.parse);
        window.SetTitleASCII(c.title);
        EXPECT_STREQ(window.GetTitleASCII(), c.shown);
        EXPECT_EQ(window.GetHotKeyIndex(), c.index);
        EXPECT_EQ(window.GetHotKeyLength(), c.length);
        EXPECT_EQ(window.GetHotKey(), c.key);
    }
}

TEST_F(CJWindowTreeTest, HotKeysFromCharactersFindOrExtendTheTitle)
{
    CJWindow found(nullptr, "Save");
    // The search ignores case: v is found at index 2 of "Save", and the key is kept in upper case.
    found.SetHotKeyIfCharacterIsInTitle('v');
    EXPECT_EQ(found.GetHotKeyIndex(), 2u);
    EXPECT_EQ(found.GetHotKey(), unsigned('V'));
    found.SetHotKeyIfCharacterIsInTitle('s');  // already marked: unchanged
    EXPECT_EQ(found.GetHotKey(), unsigned('V'));

    CJWindow missing(nullptr, "Save");
    missing.SetHotKeyIfCharacterIsInTitle('q');
    EXPECT_EQ(missing.GetHotKey(), 0u);

    CJWindow named(nullptr, "Remove");
    // Character 17 has a name in place of a letter, and the name is what is added. The index 8
    // counts the six letters of Remove, the space and the bracket; the length 6 covers Delete
    // without its brackets.
    named.SetHotKeyAddCharacterToTitleIfNotInTitleAlready(17);
    EXPECT_STREQ(named.GetTitleASCII(), "Remove (Delete)");
    EXPECT_EQ(named.GetHotKeyIndex(), 8u);
    EXPECT_EQ(named.GetHotKeyLength(), 6u);
    EXPECT_EQ(named.GetHotKey(), 17u);

    CJWindow letter(nullptr, "Go");
    letter.SetHotKeyAddCharacterToTitleIfNotInTitleAlready('x');
    EXPECT_STREQ(letter.GetTitleASCII(), "Go (X)");
    EXPECT_EQ(letter.GetHotKey(), unsigned('X'));
}

TEST_F(CJWindowTreeTest, ActivationFollowsTheFirstChildAndRotatesTheList)
{
    CJWindow* root = Screen();
    CProbeWindow* a = Add(root, 0, 0, 10, 10);
    a->SetTitleASCII("A");
    EXPECT_TRUE(a->IsActive()) << "the first child of an active window";
    CProbeWindow* b = Add(root, 0, 0, 10, 10);
    b->SetTitleASCII("B");
    CProbeWindow* c = Add(root, 0, 0, 10, 10);
    c->SetTitleASCII("C");
    CProbeWindow* d = Add(root, 0, 0, 10, 10);
    d->SetTitleASCII("D");
    EXPECT_TRUE(a->IsActive());
    EXPECT_FALSE(b->IsActive());

    // The list is rotated and not just changed at one place: A and B go behind D in their old
    // order. Moving C alone to the front would have given "CABD".
    root->ActivateChild(c);
    EXPECT_EQ(Order(root), "CDAB");
    EXPECT_TRUE(c->IsActive());
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(a->m_ActiveMessages.back(), 0u);

    CProbeWindow* e = new CProbeWindow(nullptr, "E");
    // Adding as first activates the new window with exactly one message and takes the activation
    // from C, while the rest of the order stays.
    root->AddChildAsFirst(e, eWinPosKeep, nullptr, 0, 0, 0);
    EXPECT_EQ(Order(root), "ECDAB");
    EXPECT_EQ(e->m_ActiveMessages, std::vector<unsigned int>{1u});
    EXPECT_FALSE(c->IsActive());

    // Deactivating sends the first child to the end, and the new first child, C, becomes active.
    root->DeactivateChild(e);
    EXPECT_EQ(Order(root), "CDABE");
    EXPECT_TRUE(c->IsActive());

    CJWindow lone(nullptr);
    CProbeWindow* only = Add(&lone, 0, 0, 5, 5);
    // With no sibling to take over, the child stays first.
    lone.DeactivateChild(only);
    EXPECT_EQ(lone.GetFirstChild(), only);
}

TEST_F(CJWindowTreeTest, AWindowIsLinkedOnceAndNeverIntoItself)
{
    // The order walked with a bound, so that a list closed into a ring fails instead of hanging.
    const auto order = [](CJWindow* parent) {
        std::string shown;
        for (CJWindow* c = parent->GetFirstChild(); c && shown.size() < 16; c = c->GetNext())
            shown += c->GetTitleASCII();
        return shown;
    };
    CJWindow* root = Screen();
    CProbeWindow* a = Add(root, 0, 0, 10, 10);
    a->SetTitleASCII("A");
    CProbeWindow* b = Add(root, 0, 0, 10, 10);
    b->SetTitleASCII("B");

    // Added again, first or last, the window stays where it is, once.
    root->ActivateChild(b);
    root->AddChildAsFirst(b, eWinPosCentred, nullptr, 0, 0, 0);
    root->AddChild(b, eWinPosCentred, nullptr, 0, 0, 0);
    root->AddChild(a, eWinPosKeep, nullptr, 0, 0, 0);
    EXPECT_EQ(order(root), "BA");
    EXPECT_EQ(root->GetLastChild(), a);
    EXPECT_TRUE(b->IsActive());

    // A child of another window, the window itself and a window it lies in are refused too.
    CJWindow other(nullptr);
    // The window keeps its old parent; to move it, it has to be removed there first.
    other.AddChild(a, eWinPosKeep, nullptr, 0, 0, 0);
    EXPECT_EQ(other.GetFirstChild(), nullptr);
    EXPECT_EQ(a->GetParent(), root);
    a->AddChild(a, eWinPosKeep, nullptr, 0, 0, 0);
    CProbeWindow* inner = Add(a, 0, 0, 5, 5);
    // The root holds a, and a holds this window, so accepting the root as a child would close the
    // tree into a cycle.
    inner->AddChildAsFirst(root, eWinPosKeep, nullptr, 0, 0, 0);
    EXPECT_EQ(a->GetFirstChild(), inner);
    EXPECT_EQ(a->GetLastChild(), inner);
    EXPECT_EQ(inner->GetFirstChild(), nullptr);
    EXPECT_EQ(root->GetParent(), nullptr);
    // RemoveChild unlinks the window without deleting it, which is why b can be used again below.
    root->RemoveChild(b);

    // Taken out, a window may be added again.
    root->AddChildAsFirst(b, eWinPosKeep, nullptr, 0, 0, 0);
    EXPECT_EQ(order(root), "BA");
    EXPECT_EQ(b->GetParent(), root);
}

TEST_F(CJWindowTreeTest, HidingTheActiveChildWithFocusActivatesItsNextSibling)
{
    CJWindow* root = Screen();
    CProbeWindow* a = Add(root, 0, 0, 10, 10);
    CProbeWindow* b = Add(root, 0, 0, 10, 10);
    CProbeWindow* c = Add(root, 0, 0, 10, 10);
    // Hiding with a change of focus rotates a to the end, giving b, c, a, and b becomes active.
    a->ShowWindow(0, eChangeFocus);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_EQ(root->GetFirstChild(), b);
    EXPECT_TRUE(b->IsActive());
    EXPECT_EQ(root->GetLastChild(), a);
    // Shown again with eLeaveFocus, a stays at the end, so the next hide meets it as a child that
    // is not active.
    a->ShowWindow(1, eLeaveFocus);
    a->ShowWindow(0, eChangeFocus);  // the last child: no other child is activated
    EXPECT_EQ(root->GetFirstChild(), b);
    c->ShowWindow(0, eLeaveFocus);
    c->ShowWindow(1, eChangeFocus);
    EXPECT_EQ(root->GetFirstChild(), c) << "showing with focus activates";
}

TEST_F(CJWindowTreeTest, TheFirstDrawNoticeComesOnceAlsoToAHiddenWindow)
{
    CJWindow* root = Screen();
    CProbeWindow* shown = Add(root, 10, 10, 50, 50);
    CProbeWindow* hidden = Add(root, 60, 10, 90, 50);
    hidden->ShowWindow(0, eLeaveFocus);
    // Two passes are drawn to show the difference: the draw count rises with each, the notice
    // comes with the first alone. The hidden window gets the notice without a single draw.
    Draw();
    Draw();
    EXPECT_EQ(shown->m_Notices, std::vector<int>{eNotifyFirstDraw});
    EXPECT_EQ(hidden->m_Notices, std::vector<int>{eNotifyFirstDraw});
    EXPECT_EQ(shown->m_Draws, 2);
    EXPECT_EQ(hidden->m_Draws, 0);
}

namespace {

// Marks itself for close when it is sent a key.
class CClosingWindow : public CProbeWindow {
public:
    using CProbeWindow::CProbeWindow;
    bool KeyDown(unsigned int) override
    {
        MarkForClose();
        return true;
    }
};

}  // namespace

TEST_F(CJWindowTreeTest, AWindowMarkedForCloseStaysUntilItsParentsNextUpdate)
{
    CClosingWindow* window = Add<CClosingWindow>(Screen(), 0, 0, 20, 20);
    CJWindowPointer watch;
    watch.AcquireTarget(window);
    // The key is passed in directly, outside an update, so that the state between the mark and the
    // close can be seen.
    window->KeyDown('k');
    EXPECT_NE(watch.Get(), nullptr) << "still there after its own key handling";
    Step();
    EXPECT_EQ(watch.Get(), nullptr) << "closed by the next update, and the weak pointer is null";
    EXPECT_FALSE(Screen()->HasChild());
}

namespace {

// Closes its parent from inside its own press handling, then touches itself.
class CParentCloser : public CProbeWindow {
public:
    using CProbeWindow::CProbeWindow;
    bool MouseDown(CMouseButtonNumber, CPoint*) override
    {
        // This window is a child of the one it closes and would go with it. Were the deletion
        // immediate, the next line would write to a member of a deleted object.
        GetParent()->Close();
        ++m_Downs;  // still alive: the deletion waits for the dispatch to end
        return true;
    }
};

}  // namespace

TEST_F(CJWindowTreeTest, AWindowClosedFromInsideInputHandlingGoesWhenTheDispatchEnds)
{
    CProbeWindow* dialog = Add(Screen(), 50, 50, 150, 150);
    Add<CParentCloser>(dialog, 10, 10, 40, 40);
    CJWindowPointer watch;
    watch.AcquireTarget(dialog);
    // The closer lies at (10, 10) in a dialog at (50, 50), so on the screen it covers 60 to 90 and
    // the press at (70, 70) hits it.
    MoveMouse(70, 70);
    HoldButtons(1);
    Step();
    // One Step is enough here: the deletion put off during the dispatch is done before the update
    // returns.
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_FALSE(Screen()->HasChild());
    // The release comes when the window that took the press no longer exists, and the dispatch has
    // to get through that too.
    HoldButtons(0);
    Step();
}

TEST_F(CJWindowTreeTest, CloseAllChildrenAndOpenWindowUseTheParent)
{
    CJWindow* root = Screen();
    CProbeWindow* page = Add(root, 0, 0, 100, 100);
    CProbeWindow* dialog = new CProbeWindow(nullptr, "Dialog");
    page->OpenModalWindow(dialog, eWinPosKeep);
    EXPECT_EQ(dialog->GetParent(), root) << "opened next to the page";
    EXPECT_EQ(root->GetFirstChild(), dialog);
    EXPECT_TRUE(dialog->GetModalFlag());
    // The children are gone as soon as the call returns, with no Step needed.
    EXPECT_TRUE(root->CloseAllChildren());
    EXPECT_FALSE(root->HasChild());
}

TEST_F(CJWindowTreeTest, StandardCursorsFallBackToTheDefaultEntry)
{
    // The pointer is compared and not followed, so it need not lead to a real sequence.
    CSequence* arrow = reinterpret_cast<CSequence*>(&m_Target);  // any distinct pointer
    CJWindow::StandardMouseCursor[CJWindow::eCursorDefault] = arrow;
    EXPECT_EQ(CJWindow::GetStandardCursor(CJWindow::eCursorScrollUp), arrow);
    // A name that is not found leaves no cursor for the entry, so the lookup goes to the default
    // again.
    CJWindow::SetStandardCursor(CJWindow::eCursorText, "No Such Sequence", nullptr);
    EXPECT_EQ(CJWindow::GetStandardCursor(CJWindow::eCursorText), arrow);
    // The table is static and outlives the test, while the pointer leads into the fixture's own
    // frame; it must not stay there.
    CJWindow::StandardMouseCursor[CJWindow::eCursorDefault] = nullptr;
}

TEST_F(CJWindowTreeTest, ChildrenTakeTheParentsThemeAndTransparency)
{
    CJWindow parent(nullptr);
    EXPECT_EQ(parent.GetSkinTheme(), &CJWindowClassicTheme::Instance());
    parent.SetTransparentBackgroundFlag(true);
    // The child is given its parent in the constructor but is not added to the child list, so what
    // it takes over comes from construction alone. The parent's flag is therefore set before this
    // line.
    CJWindow child(&parent);
    EXPECT_TRUE(child.GetTransparentBackgroundFlag());
    EXPECT_EQ(child.GetFont(), m_pFont.get());
    EXPECT_EQ(child.GetEdgeMargin(), 8) << "four units of 2 pixels";
    EXPECT_EQ(child.GetSpacingX(), 8);
}
