// Script fields in the property window: a number or a text node is edited in place below its
// "Type" row, the number's spin labelled with the field's units; a two-operand node offers the
// comparison kinds in its "Convert to..." menu; and a brick field offers every brick kind
// without the word "Brick".
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "editors/ObjectEditor.h"
#include "editors/PObjectPropertyEditor.h"
#include "editors/StaticTextPropertyEditor.h"
#include "editors/ValuePropertyEditors.h"
#include "game/bricks/BrickCoin.h"
#include "game/core/BrickBase.h"
#include "game/script/ExpressionProperty.h"
#include "game/script/ExpressionsCommon.h"
#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "gui/JSpin.h"
#include "gui/JWindowControls.h"
#include "object/EditorInfoProperty.h"

// A script element's fields as the designer edits them.
class CScriptFieldsHolder : public CObject {
    // The macro here and IMPLEMENT_PERSISTENT_CLASS below the class go together; the constructor
    // and destructor then bracket the life of the three fields with InitProperties and
    // FreeProperties.
    DECLARE_PERSISTENT_CLASS(CScriptFieldsHolder, CObject)
    CScriptFieldsHolder() { InitProperties(); }
    ~CScriptFieldsHolder() override { FreeProperties(); }

    CExpression* m_pDelay = nullptr;  // "Delay" in "Seconds", default 0.5
    CExpression* m_pTest = nullptr;   // "Test", no default
    CBrickBase* m_pBrick = nullptr;   // "Brick"
};

IMPLEMENT_PERSISTENT_CLASS(CScriptFieldsHolder, 1.0f)

void CScriptFieldsHolder::AddProperties()
{
    // The names given here become the row titles that the tests look up. A filled field is split
    // into rows such as "Delay Type" and "Delay Value", while an empty one keeps a single row with
    // the plain name, "Test".
    auto d = Declare<CScriptFieldsHolder>();
    // ResetToDefault turns the 0.5 into a CExpressionNumber node, so Delay is filled when the
    // window opens and Test is still null.
    d.Add<CExpressionRow>("Delay", &CScriptFieldsHolder::m_pDelay).Units("Seconds").Default(0.5f);
    d.Add<CExpressionRow>("Test", &CScriptFieldsHolder::m_pTest);
    d.PObject("Brick", &CScriptFieldsHolder::m_pBrick);
}

namespace {

typedef CPObjectPropertyEditor<CPObjectProperty> CChooserRow;

// Copies the list in order into a vector, so a test can compare the whole menu, order included, in
// one expectation.
std::vector<std::string> Items(CDynamicList& list)
{
    std::vector<std::string> items;
    for (unsigned int i = 0; i < list.GetNumItems(); ++i)
        items.push_back(list.GetString(i));
    return items;
}

// Relies on ResetToDefault giving the node two CExpressionNumber operands, because the casts are
// unchecked. Returns the same node, which the caller still has to place or own.
CExpressionBinaryOperator* Comparison(CExpressionBinaryOperator* node, float a, float b)
{
    node->ResetToDefault();
    static_cast<CExpressionNumber*>(node->m_pOperandA)->m_Value = a;
    static_cast<CExpressionNumber*>(node->m_pOperandB)->m_Value = b;
    return node;
}

std::string Description(CObject* object)
{
    CJString text;
    object->GetDescription(text, "Expression");
    return text.GetCharPtr();
}

}  // namespace

// The tests share one global editor window: Open shows m_Holder in it, and Row and ChooserRow
// search whatever that window holds at the time.
class ExpressionEditorRowsTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // History and the hooks are static and outlive a test, so they are cleared here and
        // History again in TearDown.
        CObjectEditor::History.Reset();
        CObjectEditor::SetHooks(nullptr, nullptr);
        m_Holder.ResetToDefault();
    }
    void TearDown() override
    {
        // The window edits m_Holder, a member of this fixture, so it is closed while the holder
        // still exists.
        if (CObjectEditor* window = CObjectEditor::m_pGlobalObjectEditor)
            window->Close(false);
        CGuiTest::TearDown();
        CObjectEditor::History.Reset();
    }

    CObjectEditor* Open() { return CObjectEditor::Open(Screen(), &m_Holder, &m_Holder, false); }
    // Needs an open window, since the global pointer is used unchecked. Titles must match in full
    // with the colon, so "Test" finds "Test:" but not "Test Type:". Editors without a label are
    // skipped, and null means no such row.
    static CPropertyEditor* Row(const char* name)
    {
        const std::string title = std::string(name) + ":";
        for (CPropertyEditor* editor : CObjectEditor::m_pGlobalObjectEditor->GetPropertyEditors())
            if (editor->GetLabel() && title == editor->GetLabel()->GetTitleASCII())
                return editor;
        return nullptr;
    }
    // Null means either that the row is missing or that it is of another type.
    static CChooserRow* ChooserRow(const char* name) { return dynamic_cast<CChooserRow*>(Row(name)); }
    // Picks an item as a user would: open the list, select, press Enter. The list passed as shown
    // must run parallel to the combo's items, because the index found in it is used in the pop-up.
    // A failed ASSERT leaves just this helper, so callers check the field afterwards.
    static void Choose(CJComboBox* combo, CDynamicList& shown, const char* text)
    {
        const unsigned int item = shown.Find(text);
        ASSERT_NE(item, CVirtualArray::NotFound) << text;
        CJWindowDispatchScope dispatch;
        combo->PopUp();
        ASSERT_NE(combo->GetPopUp(), nullptr);
        combo->GetPopUp()->SetCurSel(item, eNotifyParent);
        EXPECT_TRUE(combo->GetPopUp()->KeyDown(kCharEnter));
    }

    CScriptFieldsHolder m_Holder;
};

TEST_F(ExpressionEditorRowsTest, ANumberIsEditedInPlaceWithTheFieldsUnitsAndAChosenTextNodeToo)
{
    Open();
    // Expected to be null once the window is built, although a row with units was just made; the
    // spin row holds the name itself.
    EXPECT_EQ(g_NumberSpinPropertyEditorUnitsNameHack, nullptr);
    CChooserRow* type = ChooserRow("Delay Type");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->GetChooser(), nullptr);
    // Checked before the cast below, which would turn a negative index into a huge unsigned one.
    ASSERT_GE(type->GetSelectedIndex(), 0);
    EXPECT_STREQ(type->GetClassNameList().GetString(unsigned(type->GetSelectedIndex())), "CExpressionNumber");
    auto* value = dynamic_cast<CNumberSpinPropertyEditor<CFloatProperty>*>(Row("Delay Value"));
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value->GetUnitsName().GetCharPtr(), "Seconds");
    ASSERT_NE(value->GetSpin(), nullptr);
    EXPECT_FLOAT_EQ(value->GetSpin()->GetFloatValue(), 0.5f);
    // The units stand to the right of the spin.
    CJWindow* units = value->GetSpin()->GetNext();
    ASSERT_NE(units, nullptr);
    EXPECT_STREQ(units->GetTitleASCII(), "Seconds");

    // Setting the text is not enough here; the test also passes the spin the value-changed notice
    // itself, and then expects the new number in the holder's node.
    value->GetSpin()->GetField()->SetTitle(CJString("2.5"));
    value->GetSpin()->ParentNotify(value->GetSpin()->GetField(), eNotifyValueChanged);
    auto* number = dynamic_cast<CExpressionNumber*>(m_Holder.m_pDelay);
    ASSERT_NE(number, nullptr);
    EXPECT_FLOAT_EQ(number->m_Value, 2.5f);

    // An empty field has one row; a text node chosen for it is edited in place after the rebuild.
    EXPECT_EQ(Row("Test Type"), nullptr);
    CChooserRow* test = ChooserRow("Test");
    ASSERT_NE(test, nullptr);
    Choose(test->GetChooser(), test->GetDisplayList(), "Text/Scripting Text");
    // Lets the window rebuild its rows. The rows are looked up again afterwards instead of reusing
    // the test pointer.
    Step();
    ASSERT_NE(dynamic_cast<CExpressionScriptingText*>(m_Holder.m_pTest), nullptr);
    ASSERT_NE(ChooserRow("Test Type"), nullptr);
    EXPECT_NE(dynamic_cast<CTextPropertyEditor<CJStringProperty>*>(Row("Test Text")), nullptr);
}

TEST_F(ExpressionEditorRowsTest, AComparisonConvertsToEveryOtherComparisonKeepingItsOperands)
{
    m_Holder.m_pTest = Comparison(new CExpressionIfLessThan, 2.0f, 5.0f);
    Open();
    CChooserRow* test = ChooserRow("Test");
    ASSERT_NE(test, nullptr);
    ASSERT_NE(test->GetObjectButton(), nullptr);
    EXPECT_STREQ(test->GetObjectButton()->GetTitleASCII(), "(2<5)");
    ASSERT_NE(test->GetConversionPopUp(), nullptr);
    // Offered in the reverse order of registration, without the kind the node already is.
    EXPECT_EQ(Items(test->GetConversionList()),
              (std::vector<std::string>{".Convert to...", "!= Not Equal", "== Equal", ">= Greater Than or Equal to",
                                        "> Greater Than", "<= Less Than or Equal to"}));

    // The heading takes index 0 of the list, so "== Equal" is found at index 2.
    Choose(test->GetConversionPopUp(), test->GetConversionList(), "== Equal");
    // Read from the field again, because the conversion leaves a node of a different class there.
    auto* equal = dynamic_cast<CExpressionIfEqualTo*>(m_Holder.m_pTest);
    ASSERT_NE(equal, nullptr);
    EXPECT_EQ(Description(equal), "(2==5)");
    EXPECT_STREQ(test->GetObjectButton()->GetTitleASCII(), "(2==5)");
    // Still the heading plus five kinds, as six comparisons less the node's own leave five.
    EXPECT_EQ(Items(test->GetConversionList()).size(), 6u);

    // A node of another kind is offered none of them.
    delete m_Holder.m_pTest;
    m_Holder.m_pTest = new CExpressionNot;
    m_Holder.m_pTest->ResetToDefault();
    // The field was changed directly, so the window is opened again and the row fetched anew.
    Open();
    test = ChooserRow("Test");
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->GetConversionPopUp(), nullptr);
    EXPECT_EQ(test->GetConversionList().GetNumItems(), 0u);
}

TEST_F(ExpressionEditorRowsTest, ABrickFieldOffersTheBrickKindsWithoutTheWordBrick)
{
    // A kind named like "Fire Brick" is offered as "Fire"; the name is put back afterwards.
    CClassInfo* coin = CBrickCoin::SGetClassInfo();
    coin->SetFriendlyName(CJString("Fire Brick"));
    Open();
    // The class info is shared by the whole program, so the name is put back right after the lists
    // are built and before an ASSERT can end the test.
    coin->SetFriendlyName(CJString());
    CChooserRow* brick = ChooserRow("Brick");
    ASSERT_NE(brick, nullptr);
    ASSERT_NE(brick->GetChooser(), nullptr);
    // The class name list and the display list run in parallel, so one index pairs a class with
    // its shown text.
    std::map<std::string, std::string> offered;
    for (unsigned int i = 0; i < brick->GetDisplayList().GetNumItems(); ++i)
        offered[brick->GetClassNameList().GetString(i)] = brick->GetDisplayList().GetString(i);
    // A missing kind would give an empty string here and fail; kinds that must be absent are
    // tested with count, which inserts nothing.
    EXPECT_EQ(offered["CBrickCoin"], "Miscellaneous/Fire");
    EXPECT_EQ(offered["CBrickNormal"], "Miscellaneous/Normal");
    EXPECT_EQ(offered["CBrickNHitSide"], "Miscellaneous/N Hit Side");
    // Abstract kinds are not offered.
    EXPECT_EQ(offered.count("CBrickBase"), 0u);
    EXPECT_EQ(offered.count("CBrickBasicDestructible"), 0u);
    EXPECT_EQ(offered["(none)"], "(none)");
}

TEST_F(ExpressionEditorRowsTest, EachTwoOperandKindShowsItsOwnOperatorBetweenItsOperands)
{
    struct Case {
        CExpressionBinaryOperator* node;
        const char* shown;
    };
    const Case cases[] = {{new CExpressionIfLessThan, "< Is Less Than"},
                          {new CExpressionIfEqualTo, "== Is Equal to"},
                          {new CExpressionAdd, "+ Plus"},
                          {new CExpressionDivide, "/ Devided by"}};
    for (const Case& c : cases) {
        // Takes ownership of the raw node from the table. The window is closed at the end of the
        // pass, before this pointer deletes the node it shows.
        std::unique_ptr<CExpressionBinaryOperator> node(Comparison(c.node, 1.0f, 2.0f));
        ASSERT_NE(CObjectEditor::Open(Screen(), node.get(), node.get(), false), nullptr);
        auto* info = dynamic_cast<CStaticTextPropertyEditor*>(Row("Operator"));
        ASSERT_NE(info, nullptr) << c.shown;
        ASSERT_NE(info->GetText(), nullptr);
        EXPECT_STREQ(info->GetText()->GetTitleASCII(), c.shown);
        CObjectEditor::m_pGlobalObjectEditor->Close(false);
    }
}
