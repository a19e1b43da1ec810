// The rows of the value types (numbers with their special values, booleans and bits, strings,
// points, colours) and of arrays, driven through their controls and read back from the object.
#include <gtest/gtest.h>

#include <string>

#include "EditorTestSupport.h"
#include "editors/ArrayPropertyEditors.h"
#include "editors/ValuePropertyEditors.h"
#include "gui/JEdit.h"
#include "gui/JSpin.h"

namespace {

std::string Title(CJWindow* window) { return window ? window->GetTitleASCII() : "<none>"; }

}  // namespace

// The helpers work on the controls directly, without the mouse, so a test can drive a row wherever
// it lies on the page; tests that need real clicks use ClickOn.
class CValueRowsTest : public CObjectEditorTest {
protected:
    // A button pressed as the input dispatch presses it (the row may lie outside the page's
    // visible part).
    static void Press(CJButton* button)
    {
        // A named local lives to the end of the function, so the dispatch scope is still open
        // while Pressed() runs.
        CJWindowDispatchScope dispatch;
        button->Pressed();
    }
    // A new value typed into the spin's field, as the field reports it.
    static void SpinTo(CJSpin* spin, const char* text)
    {
        // The text goes in first, so that it is already in the field when the notification reaches
        // the spin.
        spin->GetField()->SetTitle(CJString(text));
        spin->ParentNotify(spin->GetField(), eNotifyValueChanged);
    }
};

TEST_F(CValueRowsTest, EveryNumberTypeGetsASpinWithItsStepAndRange)
{
    struct CCase {
        const char* m_Row;
        float m_Step;
        float m_Minimum;
        float m_Maximum;
    };
    // "Speed" is the one row here with a step other than 1, and "Long Value" the one with a
    // negative minimum.
    const CCase cases[] = {
        {"Count", 1.0f, 0.0f, 50.0f}, {"Mode", 1.0f, 0.0f, 100.0f}, {"Long Value", 1.0f, -10.0f, 10.0f},
        {"Speed", 0.5f, 0.0f, 20.0f}, {"Big", 1.0f, 0.0f, 100.0f},
    };
    Open(&m_All);
    for (const CCase& c : cases) {
        CJSpin* spin = SpinOf(Row(c.m_Row));
        // An assertion, since the lines below dereference the spin; the row name tells which case
        // failed.
        ASSERT_NE(spin, nullptr) << c.m_Row;
        EXPECT_FLOAT_EQ(spin->GetStep(), c.m_Step) << c.m_Row;
        EXPECT_FLOAT_EQ(spin->GetMinimum(), c.m_Minimum) << c.m_Row;
        EXPECT_FLOAT_EQ(spin->GetMaximum(), c.m_Maximum) << c.m_Row;
    }
    // Each stores what its field reports, through its own type.
    SpinTo(SpinOf(Row("Count")), "12");
    // The typed numbers stay inside the ranges checked above: -7 lies within -10 to 10, and 99 is
    // just under the 100 of "Big".
    SpinTo(SpinOf(Row("Long Value")), "-7");
    SpinTo(SpinOf(Row("Speed")), "2.5");
    SpinTo(SpinOf(Row("Big")), "99");
    EXPECT_EQ(m_All.m_Count, 12);
    EXPECT_EQ(m_All.m_Long, -7);
    EXPECT_FLOAT_EQ(m_All.m_Speed, 2.5f);
    EXPECT_EQ(m_All.m_Big, 99);
    // A row whose flag is 3 shows its value with its controls disabled.
    EXPECT_FALSE(SpinOf(Row("Fixed"))->IsEnabled());
}

TEST_F(CValueRowsTest, SpecialValuesWithoutUnitsComeAsCustomBoxSpinThenSpecialBoxes)
{
    Open(&m_All);
    auto* mode = RowAs<CNumberSpinPropertyEditor<CUintProperty>>("Mode");
    ASSERT_NE(mode, nullptr);
    CJWindow* label = mode->GetLabel();
    // Walking the sibling links from the label checks the order of the controls as well as their
    // presence: label, custom box, spin, "Auto", "Off".
    EXPECT_EQ(label->GetNext(), mode->GetCustomBox());
    EXPECT_EQ(label->GetNext()->GetNext(), mode->GetSpin());
    EXPECT_EQ(Title(label->GetNext()->GetNext()->GetNext()), "Auto");
    EXPECT_EQ(Title(label->GetNext()->GetNext()->GetNext()->GetNext()), "Off");
    // The default is "Auto": its box is ticked and the spin blank.
    EXPECT_EQ(mode->GetSpecialBoxes()[0]->GetValue(), 1u);
    EXPECT_EQ(Title(mode->GetSpin()), "");

    // With units the special boxes come first, then the custom box titled with the units.
    auto* delay = RowAs<CNumberSpinPropertyEditor<CUintProperty>>("Delay");
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(Title(delay->GetLabel()->GetNext()), "Never");
    EXPECT_EQ(delay->GetLabel()->GetNext()->GetNext(), delay->GetCustomBox());
    EXPECT_EQ(Title(delay->GetCustomBox()), "ms");
    EXPECT_EQ(delay->GetLabel()->GetNext()->GetNext()->GetNext(), delay->GetSpin());
}

TEST_F(CValueRowsTest, ASpecialBoxBlanksTheSpinAndTheCustomBoxOnASpecialDefaultSetsTheMinimum)
{
    // Set before the window opens, so the row is built on an ordinary value: the spin shows 40 and
    // the custom box is ticked.
    m_All.m_Mode = 40;
    Open(&m_All);
    auto* mode = RowAs<CNumberSpinPropertyEditor<CUintProperty>>("Mode");
    EXPECT_EQ(Title(mode->GetSpin()), "40");
    EXPECT_EQ(mode->GetCustomBox()->GetValue(), 1u);

    ClickOn(mode->GetSpecialBoxes()[1]);
    // 2000 lies far above the spin's maximum of 100, so a special value need not fit the range for
    // ordinary ones.
    EXPECT_EQ(m_All.m_Mode, 2000u);
    EXPECT_EQ(Title(mode->GetSpin()), "");
    EXPECT_EQ(mode->GetSpecialBoxes()[1]->GetValue(), 1u);
    EXPECT_EQ(mode->GetCustomBox()->GetValue(), 0u);

    ClickOn(mode->GetCustomBox());
    // The earlier 40 does not come back. The default is itself a special value, so the row falls
    // back to the minimum, 0.
    EXPECT_EQ(m_All.m_Mode, 0u);
    EXPECT_EQ(Title(mode->GetSpin()), "0");

    SpinTo(mode->GetSpin(), "55");
    EXPECT_EQ(m_All.m_Mode, 55u);
    EXPECT_EQ(mode->GetCustomBox()->GetValue(), 1u);
}

TEST_F(CValueRowsTest, ABoolWhoseSetterRefusesRebuildsTheWindowToTheStoredValue)
{
    m_All.m_Locked = true;
    Open(&m_All);
    // Kept only to compare addresses later; it is not dereferenced once the window has been
    // rebuilt.
    CObjectEditor* first = Window();
    auto* visible = RowAs<CCheckBoxPropertyEditor<CBoolProperty>>("Visible");
    Press(visible->GetCheckBox());
    Step();
    // The setter was called once and left the value false, which tells a refused store from one
    // that was never tried.
    EXPECT_EQ(m_All.m_VisibleSetterCalls, 1);
    EXPECT_FALSE(m_All.m_Visible);
    ASSERT_NE(Window(), nullptr);
    EXPECT_NE(Window(), first);
    // The row is looked up again because "visible" belongs to the window that was replaced. The
    // new box is unticked, matching the stored false.
    EXPECT_EQ(RowAs<CCheckBoxPropertyEditor<CBoolProperty>>("Visible")->GetCheckBox()->GetValue(), 0u);

    // Unlocked, the box stores and the window stays.
    m_All.m_Locked = false;
    CObjectEditor* second = Window();
    Press(RowAs<CCheckBoxPropertyEditor<CBoolProperty>>("Visible")->GetCheckBox());
    Step();
    EXPECT_TRUE(m_All.m_Visible);
    EXPECT_EQ(Window(), second);

    Press(RowAs<CCheckBoxPropertyEditor<CBitProperty>>("Glows")->GetCheckBox());
    // Comparing the whole flag word shows that ticking "Glows" sets the bit worth 2 and leaves the
    // others clear.
    EXPECT_EQ(m_All.m_Flags, 2u);
}

TEST_F(CValueRowsTest, TypingIntoTheStringRowStoresTheText)
{
    Open(&m_All);
    auto* name = RowAs<CTextPropertyEditor<CJStringProperty>>("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Title(name->GetEdit()), "Plain");
    Window()->SetCurPropertyEditor(name);
    // With the whole text selected, typing replaces "Plain" rather than adding to it.
    name->GetEdit()->SelectAll();
    TypeText("Bold");
    EXPECT_EQ(std::string(m_All.m_Name.GetCharPtr()), "Bold");
    // The text row leaves the clipboard to its field.
    EXPECT_FALSE(name->Copy(true));
}

TEST_F(CValueRowsTest, PointRowsCopyTheirTextAndPasteWithoutTheSetter)
{
    m_All.m_Where = CPoint(3, 4);
    Open(&m_All);
    auto* where = RowAs<CPointPropertyEditor>("Where");
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(Title(where->GetXSpin()), "3");
    EXPECT_TRUE(where->Copy(false));
    EXPECT_EQ(ClipboardText(), "3,4");

    SetClipboardText("12,-4");
    EXPECT_TRUE(where->Paste(false));
    EXPECT_EQ(m_All.m_Where, CPoint(12, -4));
    // Still 0 although the point changed, so pasting writes the value directly; the two spins are
    // refreshed all the same.
    EXPECT_EQ(m_All.m_WhereSetterCalls, 0);
    EXPECT_EQ(Title(where->GetXSpin()), "12");
    EXPECT_EQ(Title(where->GetYSpin()), "-4");

    // A spinner stores through the setter.
    SpinTo(where->GetYSpin(), "9");
    // Only y was typed; x keeps the pasted 12, and the count of 1 below belongs to this single
    // edit.
    EXPECT_EQ(m_All.m_Where, CPoint(12, 9));
    EXPECT_EQ(m_All.m_WhereSetterCalls, 1);

    auto* aim = RowAs<CFPointPropertyEditor>("Aim");
    SpinTo(aim->GetXSpin(), "1.5");
    EXPECT_FLOAT_EQ(m_All.m_Aim.x, 1.5f);
}

TEST_F(CValueRowsTest, ColourRowsShowTheirChannelsAndStoreEachSpinner)
{
    Open(&m_All);
    auto* tint = RowAs<CColorPropertyEditor>("Tint");
    auto* shade = RowAs<CColorPropertyEditor>("Shade");
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(shade, nullptr);
    // Spins 0 to 3 stand for red, green, blue and alpha. "Shade" has no alpha spin, so asking it
    // for spin 3 gives null.
    EXPECT_EQ(Title(tint->GetSpin(3)), "40");
    EXPECT_EQ(shade->GetSpin(3), nullptr);
    ASSERT_NE(tint->GetSpot(), nullptr);
    EXPECT_EQ(tint->GetSpot()->GetWidth(), 22);

    SpinTo(tint->GetSpin(1), "200");
    EXPECT_EQ(m_All.m_Tint.GetGreen(), 200u);
    EXPECT_EQ(m_All.m_Tint.GetAlpha(), 40u);
    SpinTo(shade->GetSpin(0), "7");
    EXPECT_EQ(m_All.m_Shade.GetRed(), 7u);
    // Storing red through a row without an alpha spin leaves alpha at 255.
    EXPECT_EQ(m_All.m_Shade.GetAlpha(), 255u);

    // A colour chosen elsewhere sets every colour spinner and keeps alpha.
    CColor chosen;
    // The alpha of 99 differs from the stored 40 on purpose: if the row took it over, the checks
    // below would fail.
    chosen.SetFast(1, 2, 3, 99);
    tint->ColorPicked(chosen);
    EXPECT_EQ(Title(tint->GetSpin(2)), "3");
    EXPECT_EQ(Title(tint->GetSpin(3)), "40");
    EXPECT_EQ(m_All.m_Tint.GetBlue(), 3u);
    EXPECT_EQ(m_All.m_Tint.GetAlpha(), 40u);
    EXPECT_TRUE(tint->Copy(false));
    EXPECT_EQ(ClipboardText(), "1,2,3,40");
}

TEST_F(CValueRowsTest, ArrayButtonsNeedASelectionAndDeletingTheOnlyElementClearsIt)
{
    // Starting from an empty array, the test goes from 0 to 1 to 2 elements and back to 0,
    // checking the selection and the buttons on the way.
    m_All.m_NumLevels = 0;
    Open(&m_All);
    auto* levels = RowAs<CTopArrayPropertyEditor<CPropertyArrayProperty>>("Levels Count");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(Title(levels->GetCountLabel()), "0");
    EXPECT_FALSE(levels->GetDeleteButton()->IsEnabled());
    EXPECT_FALSE(levels->GetInsertButton()->IsEnabled());

    // The append row adds an element and takes the focus to it.
    CPropertyEditor* append = CObjectEditor::FindEditor(&m_All, levels->GetProperty(), 1);
    ASSERT_NE(append, nullptr);
    // The append row was found through the count row's own property, so the cast is what picks out
    // its type.
    auto* appendRow = dynamic_cast<CAddNewElementPropertyEditor<CPropertyArrayProperty>*>(append);
    EXPECT_EQ(Title(appendRow->GetButton()), "<new level slot>");
    Press(appendRow->GetButton());
    Step();
    EXPECT_EQ(m_All.m_NumLevels, 1u);
    ASSERT_NE(Row("Level 1"), nullptr);
    EXPECT_EQ(Window()->GetCurPropertyEditor(), Row("Level 1"));
    // The row is fetched anew after each change in the element count, so no check rests on a
    // pointer from before the change.
    levels = RowAs<CTopArrayPropertyEditor<CPropertyArrayProperty>>("Levels Count");
    // Selection indexes start at 0 while row titles start at 1, so "Level 1" is index 0.
    EXPECT_EQ(levels->GetSelectedIndex(), 0);
    EXPECT_TRUE(levels->GetDeleteButton()->IsEnabled());

    // Insert before the selected element, then delete down to none.
    Press(levels->GetInsertButton());
    Step();
    EXPECT_EQ(m_All.m_NumLevels, 2u);
    levels = RowAs<CTopArrayPropertyEditor<CPropertyArrayProperty>>("Levels Count");
    Press(levels->GetDeleteButton());
    Step();
    EXPECT_EQ(m_All.m_NumLevels, 1u);
    levels = RowAs<CTopArrayPropertyEditor<CPropertyArrayProperty>>("Levels Count");
    // Deleting one of two elements leaves the remaining one selected; the next press depends on
    // that.
    ASSERT_EQ(levels->GetSelectedIndex(), 0);
    Press(levels->GetDeleteButton());
    Step();
    EXPECT_EQ(m_All.m_NumLevels, 0u);
    levels = RowAs<CTopArrayPropertyEditor<CPropertyArrayProperty>>("Levels Count");
    // -1 means no selection, and the delete button is disabled again as it was at the start.
    EXPECT_EQ(levels->GetSelectedIndex(), -1);
    EXPECT_FALSE(levels->GetDeleteButton()->IsEnabled());
}

TEST_F(CValueRowsTest, ObjectArraysListEachElementsRowsAndNameTheirAppendRowInLowerCase)
{
    Open(&m_All);
    CPropertyEditor* top = Row("Parts Count");
    ASSERT_NE(top, nullptr);
    auto* append = dynamic_cast<CAddNewElementPropertyEditor<CObjectArrayProperty>*>(
        CObjectEditor::FindEditor(&m_All, top->GetProperty(), 1));
    // The cast gives null for a row of another type, so this covers both a missing row and a wrong
    // one.
    ASSERT_NE(append, nullptr);
    EXPECT_EQ(Title(append->GetButton()), "<new ceditortestpart slot>");
    Press(append->GetButton());
    Step();
    ASSERT_EQ(m_All.m_NumParts, 1u);
    ASSERT_NE(Row("Size 1"), nullptr);
    // The element's row works on the element itself, not on the object that owns the array, so the
    // spin below writes straight into part 0.
    EXPECT_EQ(Row("Size 1")->GetInstanceData(), AsInstanceData(&m_All.m_pParts[0]));
    SpinTo(SpinOf(Row("Size 1")), "5");
    EXPECT_EQ(m_All.m_pParts[0].m_Size, 5);
}

TEST_F(CValueRowsTest, TheWheelOverASpinStepsTheValueItStores)
{
    Open(&m_All);
    Step();
    CJSpin* count = SpinOf(Row("Count"));
    const CRect& place = count->GetScreenRect();
    // The wheel turns at the centre of the spin's screen rectangle.
    Wheel((place.left + place.right) / 2, (place.top + place.bottom) / 2, 2);
    // The size of the step is left open: the value must have moved off 0, and object and spin must
    // agree.
    EXPECT_NE(m_All.m_Count, 0);
    EXPECT_EQ(m_All.m_Count, count->GetIntValue());
}
