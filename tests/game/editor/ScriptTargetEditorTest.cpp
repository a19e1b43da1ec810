// Editing a brick reference's name in the level editor: the property window's row of the name
// with the quantity of bricks carrying the typed name, its button that selects them, and the
// pick window: opened by "Pick", kept in step with the level editor's selection, writing the
// name back on OK, Enter or a double click and leaving it on Esc or the close button, the
// property window shown again however it closes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeLevelEditor.h"
#include "FixedTestFont.h"
#include "PlayfieldTestSupport.h"
#include "TestBrick.h"
#include "editors/ObjectEditor.h"
#include "game/core/Expressions.h"
#include "game/script/ScriptTargetEditor.h"
#include "gui/JEdit.h"
#include "gui/JFrameWindow.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"

namespace {

// Runs the windows against a real playfield of six bricks and a fake level editor, with
// m_Reference as the edited object. SetUp builds the screen, the editor window, the fake editor
// and the bricks first, then opens the property window and finds the name's row in it. The tests
// press, type or let the fake designer select, then read the outcome from three places: the stored
// name, the window texts, and the selection and counters kept by the fake. TearDown deletes the
// screen while the font, the frame and the reference it was built on still exist as members.
class ScriptTargetEditorTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        CJWindow::ResetStatics();
        CJWindow::pGlobalSystemFont = &m_Font;
        m_Target.Initialize(800, 600, 32);
        m_pScreen = new CScreenWindow(&m_Target, &m_Font);
        m_pEditorWindow = new CJWindow(m_pScreen, "Level Editor");
        CRect whole(0, 0, 800, 600);
        m_pEditorWindow->SetPos(&whole);
        m_pScreen->AddChild(m_pEditorWindow, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_Editor.emplace(m_pEditorWindow);
        CObjectEditor::History.Reset();
        CObjectEditor::SetHooks(nullptr, nullptr);
        m_Reference.m_Name = CJString("Gate");

        m_pGate1 = Brick("Gate", 100.0f);
        m_pKeystone = Brick("Keystone", 150.0f);
        // Differs from the first brick only in case, so the name "Gate" covers two bricks. "Gate
        // 2" below shares only the beginning and must not be counted with them.
        m_pGate2 = Brick("GATE", 200.0f);
        m_pGateSpaced = Brick("Gate 2", 250.0f);
        m_pUnnamed1 = Brick("", 300.0f);
        m_pUnnamed2 = Brick("", 350.0f);

        // The property window over the reference makes the name's row.
        m_pPropertyWindow = CObjectEditor::Open(m_pScreen, &m_Reference, &m_Reference, false);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use m_pRow without
        // checking it for null. TearDown still runs.
        ASSERT_NE(m_pPropertyWindow, nullptr);
        const CProperty* name = CScriptReferenceToTarget::SGetClassInfo()->FindProperty("Name");
        m_pRow = dynamic_cast<CScriptTargetPropertyEditor*>(CObjectEditor::FindEditor(&m_Reference, name, 0));
        ASSERT_NE(m_pRow, nullptr);
        ASSERT_NE(m_pRow->GetLabel(), nullptr);
        EXPECT_STREQ(m_pRow->GetLabel()->GetTitleASCII(), "Name:");
    }
    void TearDown() override
    {
        delete m_pScreen;
        m_pRow = nullptr;
        m_Editor.reset();
        CObjectEditor::History.Reset();
        CJWindow::ResetStatics();
        PlayfieldTest::TearDown();
    }

    CTestBrick* Brick(const char* name, float x)
    {
        auto* brick = new CTestBrick;
        brick->m_ScriptingName = CJString(name);
        AddBrick(brick, CFPoint(x, 100.0f));
        return brick;
    }
    // A button pressed as the mouse presses it.
    static void Press(CJButton* button)
    {
        // The scope closes when the helper returns, so the tests look at the windows after the
        // dispatch has ended.
        CJWindowDispatchScope scope;
        button->PressedSilent();
    }
    // The designer types the whole text into a field.
    static void TypeInto(CJEdit* edit, const char* text)
    {
        CJWindowDispatchScope scope;
        edit->SetTitleIfValid(CJString(text));
    }
    // "Pick" pressed: the pick window it opened, or null.
    CJPickLayerPartWindow* OpenPicker()
    {
        Press(m_pRow->GetPickButton());
        // The property window was opened on the screen, not on the editor window, so it cannot be
        // mistaken for the picker here. With no child, or a child of another type, the cast gives
        // null.
        return dynamic_cast<CJPickLayerPartWindow*>(m_pEditorWindow->GetFirstChild());
    }
    // Returns a copy, so a later selection does not change a result already taken. It must not be
    // called once m_Editor has been reset, as it reads through the optional.
    std::vector<CBrickBase*> Selected() const { return m_Editor->m_Selected; }
    std::string Stored() const { return m_Reference.m_Name.GetCharPtr(); }
    static std::string Text(CJWindow* window) { return window->GetTitleJ().GetCharPtr(); }

    CFixedTestFont m_Font;
    CFrame m_Target;
    CScreenWindow* m_pScreen = nullptr;
    CJWindow* m_pEditorWindow = nullptr;
    CObjectEditor* m_pPropertyWindow = nullptr;
    // Optional because it can be built only after the editor window exists, and because one test
    // removes it early; resetting it again in TearDown does no harm.
    std::optional<CFakeLevelEditor> m_Editor;
    CScriptReferenceToTarget m_Reference;
    CScriptTargetPropertyEditor* m_pRow = nullptr;
    CTestBrick* m_pGate1 = nullptr;
    CTestBrick* m_pKeystone = nullptr;
    CTestBrick* m_pGate2 = nullptr;
    CTestBrick* m_pGateSpaced = nullptr;
    CTestBrick* m_pUnnamed1 = nullptr;
    CTestBrick* m_pUnnamed2 = nullptr;
};

}  // namespace

TEST_F(ScriptTargetEditorTest, TheRowCountsTheBricksOfTheTypedNameAndStoresIt)
{
    EXPECT_EQ(Text(m_pRow->GetEdit()), "Gate");
    EXPECT_EQ(Text(m_pRow->GetPickButton()), "Pick");
    EXPECT_EQ(Text(m_pRow->GetQuantityButton()), "(Qty 2)");
    EXPECT_TRUE(m_pRow->GetQuantityButton()->IsEnabled());

    // Names match without regard to case, but spaces count: "gate 2" finds one brick and "Gate2"
    // none. Empty text gives zero although two bricks have no name.
    struct CCase {
        const char* m_Typed;
        const char* m_Quantity;
    } cases[] = {
        {"keystone", "(Qty 1)"}, {"Nobody", "(Qty 0)"}, {"", "(Qty 0)"},
        {"Gate2", "(Qty 0)"},    {"gate 2", "(Qty 1)"}, {"GATE", "(Qty 2)"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Typed);
        TypeInto(m_pRow->GetEdit(), c.m_Typed);
        EXPECT_EQ(Stored(), c.m_Typed);
        EXPECT_EQ(Text(m_pRow->GetQuantityButton()), c.m_Quantity);
        // The std::string on one side makes this compare the characters, not two pointers.
        EXPECT_EQ(m_pRow->GetQuantityText().GetCharPtr(), std::string(c.m_Quantity));
        EXPECT_EQ(m_pRow->GetQuantityButton()->IsEnabled(), std::string(c.m_Quantity) != "(Qty 0)");
    }
}

TEST_F(ScriptTargetEditorTest, TheQuantityButtonSelectsTheBricksOfTheNameInPlayfieldOrder)
{
    Press(m_pRow->GetQuantityButton());
    EXPECT_EQ(m_Editor->m_PropertyWindowCloses, 1u);
    // Both spellings are selected, in the order SetUp added them. No pick mode is entered on this
    // path, hence the zero for m_Enters below.
    EXPECT_EQ(Selected(), (std::vector<CBrickBase*>{m_pGate1, m_pGate2}));
    EXPECT_EQ(m_Editor->m_Layer, 1u);
    EXPECT_EQ(m_Editor->m_Enters, 0u);
    EXPECT_EQ(Stored(), "Gate");
}

TEST_F(ScriptTargetEditorTest, PickOpensTheWindowOverTheEditorAndSelectsTheBricksOfTheName)
{
    // Typed in lower case so that the picker's text can be told from the "Gate" the reference
    // began with, while the same two bricks still match.
    TypeInto(m_pRow->GetEdit(), "gate");
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(Text(picker), "Select Brick");
    EXPECT_EQ(picker->GetObject(), &m_Reference);
    EXPECT_FALSE(m_pPropertyWindow->IsVisible());
    EXPECT_EQ(m_Editor->m_Enters, 1u);
    EXPECT_EQ(m_Editor->Picker(), picker);
    EXPECT_EQ(picker->GetPos().left, 50);
    EXPECT_EQ(picker->GetPos().top, 50);
    EXPECT_EQ(Text(picker->GetEdit()), "gate");
    EXPECT_EQ(Text(picker->GetQuantityLabel()), "(Qty 2)");
    EXPECT_EQ(Selected(), (std::vector<CBrickBase*>{m_pGate1, m_pGate2}));
    EXPECT_FALSE(picker->IsBusy());
    // The edit field, then OK and the quantity, left to right.
    EXPECT_LT(picker->GetEdit()->GetPos().right, picker->GetOkButton()->GetPos().left);
    EXPECT_LT(picker->GetOkButton()->GetPos().right, picker->GetQuantityLabel()->GetPos().left);
}

TEST_F(ScriptTargetEditorTest, TypingInThePickWindowSelectsTheBricksAndItsOwnSelectionsAreNotAnswered)
{
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    struct CCase {
        const char* m_Typed;
        std::vector<CBrickBase*> m_Selected;
        const char* m_Quantity;
    } cases[] = {
        {"KEYSTONE", {m_pKeystone}, "(Qty 1)"},
        {"Nobody", {}, "(Qty 0)"},
        {"gate", {m_pGate1, m_pGate2}, "(Qty 2)"},
        {"gate 2", {m_pGateSpaced}, "(Qty 1)"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Typed);
        // Read anew for each case because the counter keeps rising. Had the window answered its
        // own selection, "KEYSTONE" would have turned into the brick's own spelling, "Keystone".
        const unsigned int reports = m_Editor->m_Reports;
        TypeInto(picker->GetEdit(), c.m_Typed);
        EXPECT_EQ(Selected(), c.m_Selected);
        EXPECT_EQ(m_Editor->m_Reports, reports + 1);
        // The selection came back to the window, which left the typed text as it was.
        EXPECT_EQ(Text(picker->GetEdit()), c.m_Typed);
        EXPECT_EQ(Text(picker->GetQuantityLabel()), c.m_Quantity);
    }
    // Four names were typed in the picker, yet the reference is untouched, since the window has
    // not been confirmed.
    EXPECT_EQ(Stored(), "Gate");
}

TEST_F(ScriptTargetEditorTest, TheDesignersSelectionBecomesTheNamesOnceEachNamingUnnamedBricks)
{
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    // The cases share one picker and run in order. Clicking only "GATE" widens the selection to
    // both bricks of that name. In the third case five bricks give four names: the two unnamed
    // ones get numbers 101 and 102, and "GATE" is dropped as a repeat of "Gate". The joined list
    // is the name of no single brick, so nothing stays selected.
    struct CCase {
        std::vector<CBrickBase*> m_Clicked;
        const char* m_Text;
        std::vector<CBrickBase*> m_Selected;
    } cases[] = {
        {{m_pKeystone}, "Keystone", {m_pKeystone}},
        {{m_pGate2}, "GATE", {m_pGate1, m_pGate2}},
        {{m_pUnnamed1, m_pGate1, m_pKeystone, m_pGate2, m_pUnnamed2}, "Brick#101, Gate, Keystone, Brick#102", {}},
        {{}, "", {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Text);
        m_Editor->DesignerSelects(c.m_Clicked);
        EXPECT_EQ(Text(picker->GetEdit()), c.m_Text);
        EXPECT_EQ(Selected(), c.m_Selected);
    }
    EXPECT_EQ(m_pUnnamed1->GetScriptingName().GetCharPtr(), std::string("Brick#101"));
    EXPECT_EQ(m_pUnnamed2->GetScriptingName().GetCharPtr(), std::string("Brick#102"));
    // An unnamed brick is named once: picked again, it keeps its name.
    m_Editor->DesignerSelects({m_pUnnamed1});
    EXPECT_EQ(Text(picker->GetEdit()), "Brick#101");
    EXPECT_EQ(Text(picker->GetQuantityLabel()), "(Qty 1)");
    EXPECT_EQ(Selected(), (std::vector<CBrickBase*>{m_pUnnamed1}));
    // Still 102: picking the first brick again used up no further number.
    EXPECT_EQ(m_Editor->m_LastBrickId, 102u);
}

TEST_F(ScriptTargetEditorTest, OkEnterAndADoubleClickWriteTheNameEscAndCloseLeaveIt)
{
    enum CWay { eOk, eEnter, eDoubleClick, eEscape, eCloseButton };
    struct CCase {
        const char* m_Name;
        CWay m_Way;
        const char* m_Stored;
        const char* m_Quantity;
    } cases[] = {
        {"OK", eOk, "Keystone", "(Qty 1)"},
        {"Enter", eEnter, "Keystone", "(Qty 1)"},
        {"double click", eDoubleClick, "Keystone", "(Qty 1)"},
        {"Esc", eEscape, "Gate", "(Qty 2)"},
        {"close button", eCloseButton, "Gate", "(Qty 2)"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        // Puts the starting name back, because the confirming cases before leave "Keystone"
        // stored. Without it the Esc case would not start from "Gate".
        TypeInto(m_pRow->GetEdit(), "Gate");
        CJPickLayerPartWindow* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        // Becomes null when the window is destroyed. After the switch the plain picker pointer may
        // dangle, so only this one is checked.
        CJWindowPointer alive(picker);
        m_Editor->DesignerSelects({m_pKeystone});
        // The picker must already show a name other than the stored one, or keeping "Gate" on Esc
        // would prove nothing.
        ASSERT_EQ(Text(picker->GetEdit()), "Keystone");
        const unsigned int exits = m_Editor->m_Exits;
        switch (c.m_Way) {
        case eOk: Press(picker->GetOkButton()); break;
        // The key goes in at the screen, so the test also covers its way to the pick window.
        case eEnter: EXPECT_TRUE(m_pScreen->KeyDown(kCharEnter)); break;
        case eDoubleClick: m_Editor->DesignerDoubleClicks(); break;
        case eEscape: EXPECT_TRUE(m_pScreen->KeyDown(kCharEscape)); break;
        case eCloseButton: Press(picker->GetCloseButton()); break;
        }
        EXPECT_EQ(alive.Get(), nullptr);
        EXPECT_EQ(m_Editor->m_Exits, exits + 1);
        EXPECT_EQ(m_Editor->Picker(), nullptr);
        EXPECT_TRUE(m_pPropertyWindow->IsVisible());
        EXPECT_EQ(Stored(), c.m_Stored);
        // The row has to follow the stored name after the picker closes: "Keystone" with one
        // brick, or "Gate" with two.
        EXPECT_EQ(Text(m_pRow->GetEdit()), c.m_Stored);
        EXPECT_EQ(Text(m_pRow->GetQuantityButton()), c.m_Quantity);
    }
}

TEST_F(ScriptTargetEditorTest, WithoutTheLevelEditorNothingIsPickedOrSelected)
{
    // Destroys the fake while the property window is still open. From here only the windows and
    // the stored name can be checked.
    m_Editor.reset();
    EXPECT_EQ(OpenPicker(), nullptr);
    EXPECT_EQ(m_pEditorWindow->GetFirstChild(), nullptr);
    EXPECT_TRUE(m_pPropertyWindow->IsVisible());
    // With a level editor this press asks for the property window to close; without one the window
    // has to stay visible.
    Press(m_pRow->GetQuantityButton());
    EXPECT_TRUE(m_pPropertyWindow->IsVisible());
    EXPECT_EQ(Stored(), "Gate");
}
