// The row of an object-pointer field: the class chooser with the base class's name left out of
// its texts, the object button, "Delete", the "Convert to..." menu of the registered
// converters, the object's rows shown in place, and the object clipboard.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editors/PObjectPropertyEditor.h"
#include "gui/JComboBox.h"
#include "object/JStringProperty.h"
#include "object/ObjectClipboard.h"
#include "object/PropertyDeclaration.h"
#include "object/Translator.h"
#include "text/Font.h"

// ---- The toys a toy box holds ----

class CToyBase : public CObject {
    DECLARE_PERSISTENT_CLASS(CToyBase, CObject)
    CToyBase() { InitProperties(); }
    ~CToyBase() override { FreeProperties(); }

    int m_Size = 0;  // "Size", default 3
};

class CFireToy : public CToyBase {
    DECLARE_PERSISTENT_CLASS(CFireToy, CToyBase)
    CFireToy() { InitProperties(); }
    ~CFireToy() override { FreeProperties(); }
};

class CSquareToy : public CToyBase {
    DECLARE_PERSISTENT_CLASS(CSquareToy, CToyBase)
    CSquareToy() { InitProperties(); }
    ~CSquareToy() override { FreeProperties(); }
};

// Asks to be edited in place; counts the windows it was attached to.
class CSpinningToy : public CToyBase {
    DECLARE_PERSISTENT_CLASS(CSpinningToy, CToyBase)
    CSpinningToy() { InitProperties(); }
    ~CSpinningToy() override { FreeProperties(); }
    bool GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext*) override { return true; }
    void EditorDoneAttaching(CObjectEditor*) override { ++m_Attached; }

    float m_Speed = 0.0f;  // "Speed"
    int m_Attached = 0;
};

class CToyBox : public CObject {
    DECLARE_PERSISTENT_CLASS(CToyBox, CObject)
    CToyBox() { InitProperties(); }
    ~CToyBox() override { FreeProperties(); }

    CToyBase* m_pToy = nullptr;       // "Toy"
    CToyBase* m_pFixed = nullptr;     // "Fixed Toy": no class change
    CToyBase* m_pSpinning = nullptr;  // "Spinning Toy": in place when the toy asks
};

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CToyBase, 1.0f)

void CToyBase::AddProperties()
{
    auto d = Declare<CToyBase>();
    d.Int("Size", &CToyBase::m_Size).Default(3).Range(0, 9);
}

IMPLEMENT_PERSISTENT_CLASS(CFireToy, 1.0f)

void CFireToy::AddProperties()
{
    SGetClassInfo()->SetFriendlyName(CJString("Fire Toy"));
    SGetClassInfo()->SetGroupToPutThisIn("Hot");
    SGetClassInfo()->SetClassDescription("Burns brightly");
}

IMPLEMENT_PERSISTENT_CLASS(CSquareToy, 1.0f)

void CSquareToy::AddProperties() {}

IMPLEMENT_PERSISTENT_CLASS(CSpinningToy, 1.0f)

void CSpinningToy::AddProperties()
{
    auto d = Declare<CSpinningToy>();
    d.Float("Speed", &CSpinningToy::m_Speed).Range(0.0f, 10.0f);
}

IMPLEMENT_PERSISTENT_CLASS(CToyBox, 1.0f)

void CToyBox::AddProperties()
{
    auto d = Declare<CToyBox>();
    d.PObject("Toy", &CToyBox::m_pToy);
    d.PObject("Fixed Toy", &CToyBox::m_pFixed).FixedClass();
    d.PObject("Spinning Toy", &CToyBox::m_pSpinning).ShowEditorInline(CPObjectProperty::eInlineWhenObjectAsks);
}

namespace {

// Registered in this order, so offered in the reverse one; the box's field takes no part.
CGenericTranslator<CSquareToy, CFireToy> s_SquareToFire("Set Alight");
CGenericTranslator<CSquareToy, CEditorTestPart> s_SquareToPart("Outside");
CGenericTranslator<CToyBase, CSpinningToy> s_ToSpinning("Spin Up");

typedef CPObjectPropertyEditor<CPObjectProperty> CChooserRow;

std::vector<std::string> Items(CDynamicList& list)
{
    std::vector<std::string> items;
    for (unsigned int i = 0; i < list.GetNumItems(); ++i)
        items.push_back(list.GetString(i));
    return items;
}

std::string ChooserTitle(CJWindow* window) { return window ? window->GetTitleASCII() : "<none>"; }

// The object's one-line text as the row shows it: without the base's name.
std::string Description(CObject* object)
{
    CJString text;
    object->GetDescription(text, "Toy");
    return text.GetCharPtr();
}

}  // namespace

class CClassChooserTest : public CObjectEditorTest {
protected:
    void TearDown() override
    {
        if (Window())
            Window()->Close(false);
        CObjectEditorTest::TearDown();
    }

    static CChooserRow* ChooserRow(const char* name) { return RowAs<CChooserRow>(name); }

    // The designer picks the shown text in the combo box's pop-up list and confirms it.
    static void Choose(CJComboBox* combo, CDynamicList& shown, const char* text)
    {
        const unsigned int item = shown.Find(text);
        ASSERT_NE(item, CVirtualArray::NotFound) << text;
        CJWindowDispatchScope dispatch;
        combo->PopUp();
        CJPopUpListBox* popUp = combo->GetPopUp();
        ASSERT_NE(popUp, nullptr);
        popUp->SetCurSel(item, eNotifyParent);
        EXPECT_TRUE(popUp->KeyDown(kCharEnter));
    }
    static void Press(CJButton* button)
    {
        CJWindowDispatchScope dispatch;
        button->Pressed();
    }

    CToyBox m_Box;
};

TEST_F(CClassChooserTest, TheChooserOffersEveryConcreteToyByItsNameWithoutTheBaseName)
{
    m_Box.ResetToDefault();
    Open(&m_Box);
    CChooserRow* toy = ChooserRow("Toy");
    ASSERT_NE(toy, nullptr);
    ASSERT_NE(toy->GetChooser(), nullptr);
    EXPECT_EQ(toy->GetObjectButton(), nullptr);
    EXPECT_TRUE(toy->GetChooser()->IsEnabled());
    EXPECT_EQ(toy->GetSelectedIndex(), -1);
    EXPECT_EQ(CChooserRow::GetClassNameSuffix(CToyBase::SGetClassInfo()).GetCharPtr(), std::string("Toy"));

    // Shown text to registered class name, row for row: the abstract base and the classes of
    // other bases are left out; "Fire Toy" loses the base's name; each is put in its group.
    std::map<std::string, std::string> offered;
    for (unsigned int i = 0; i < toy->GetDisplayList().GetNumItems(); ++i)
        offered[toy->GetDisplayList().GetString(i)] = toy->GetClassNameList().GetString(i);
    const std::map<std::string, std::string> expected = {
        {"(none)", "(none)"},
        {"Hot/Fire", "CFireToy"},
        {"Miscellaneous/Spinning", "CSpinningToy"},
        {"Miscellaneous/Square", "CSquareToy"},
    };
    EXPECT_EQ(offered, expected);
    const unsigned int fire = toy->GetDisplayList().Find("Hot/Fire");
    EXPECT_STREQ(toy->GetDisplayList().GetToolTip(fire).GetCharPtr(), "FireToy: Burns brightly");
    EXPECT_TRUE(toy->GetDisplayList().GetToolTip(toy->GetDisplayList().Find("Miscellaneous/Square")).IsEmpty());

    // Without class changes the chooser is there, but disabled.
    CChooserRow* fixed = ChooserRow("Fixed Toy");
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(fixed->GetChooser(), nullptr);
    EXPECT_FALSE(fixed->GetChooser()->IsEnabled());

    // "(none)" makes nothing.
    Choose(toy->GetChooser(), toy->GetDisplayList(), "(none)");
    EXPECT_EQ(m_Box.m_pToy, nullptr);
}

TEST_F(CClassChooserTest, AChosenClassBecomesTheObjectWhichConvertsAndDeletesFromItsRow)
{
    m_Box.ResetToDefault();
    Open(&m_Box);
    CChooserRow* toy = ChooserRow("Toy");
    ASSERT_NE(toy, nullptr);
    Choose(toy->GetChooser(), toy->GetDisplayList(), "Miscellaneous/Square");
    ASSERT_NE(dynamic_cast<CSquareToy*>(m_Box.m_pToy), nullptr);
    EXPECT_EQ(m_Box.m_pToy->m_Size, 3);
    EXPECT_EQ(Window()->GetObject(), &m_Box);

    // The row now shows the object, "Delete", and the converters whose result is a toy, the
    // newest registered first.
    EXPECT_EQ(toy->GetChooser(), nullptr);
    ASSERT_NE(toy->GetObjectButton(), nullptr);
    EXPECT_EQ(ChooserTitle(toy->GetObjectButton()), Description(m_Box.m_pToy));
    EXPECT_EQ(Description(m_Box.m_pToy).rfind("Square ", 0), 0u) << Description(m_Box.m_pToy);
    ASSERT_NE(toy->GetDeleteButton(), nullptr);
    EXPECT_TRUE(toy->GetDeleteButton()->IsEnabled());
    ASSERT_NE(toy->GetConversionPopUp(), nullptr);
    EXPECT_EQ(Items(toy->GetConversionList()), (std::vector<std::string>{".Convert to...", "Spin Up", "Set Alight"}));
    // The controls sit left to right after the label.
    EXPECT_LT(toy->GetLabel()->GetPos().right, toy->GetObjectButton()->GetPos().left);
    EXPECT_LT(toy->GetObjectButton()->GetPos().right, toy->GetDeleteButton()->GetPos().left);
    EXPECT_LT(toy->GetDeleteButton()->GetPos().right, toy->GetConversionPopUp()->GetPos().left);

    // Converting keeps what the classes share and replaces the object.
    m_Box.m_pToy->m_Size = 7;
    Choose(toy->GetConversionPopUp(), toy->GetConversionList(), "Set Alight");
    ASSERT_NE(dynamic_cast<CFireToy*>(m_Box.m_pToy), nullptr);
    EXPECT_EQ(m_Box.m_pToy->m_Size, 7);
    EXPECT_EQ(Items(toy->GetConversionList()), (std::vector<std::string>{".Convert to...", "Spin Up"}));
    EXPECT_EQ(ChooserTitle(toy->GetObjectButton()), Description(m_Box.m_pToy));
    EXPECT_EQ(Description(m_Box.m_pToy).rfind("Fire ", 0), 0u) << Description(m_Box.m_pToy);

    // The clipboard: Copy puts the object there, Delete empties the field, Paste makes a copy.
    EXPECT_TRUE(toy->Copy(false));
    Press(toy->GetDeleteButton());
    EXPECT_EQ(m_Box.m_pToy, nullptr);
    ASSERT_NE(toy->GetChooser(), nullptr);
    EXPECT_FALSE(toy->Delete(true));
    EXPECT_TRUE(toy->Paste(true));
    EXPECT_TRUE(toy->Paste(false));
    ASSERT_NE(dynamic_cast<CFireToy*>(m_Box.m_pToy), nullptr);
    EXPECT_EQ(m_Box.m_pToy->m_Size, 7);
    EXPECT_TRUE(toy->Cut(false));
    EXPECT_EQ(m_Box.m_pToy, nullptr);

    // Something that is no toy is not pasted.
    CEditorTestPart part;
    part.ResetToDefault();
    CObjectClipboard::Instance()->CopyToClipboard(&part);
    EXPECT_FALSE(toy->Paste(true));
    EXPECT_FALSE(toy->Paste(false));
    EXPECT_EQ(m_Box.m_pToy, nullptr);
}

TEST_F(CClassChooserTest, AnObjectShownInPlaceKeepsItselfWhenItsOwnClassIsChosen)
{
    m_Box.ResetToDefault();
    auto* spinning = new CSpinningToy;
    spinning->ResetToDefault();
    spinning->m_Speed = 4.0f;
    m_Box.m_pSpinning = spinning;
    Open(&m_Box);
    CObjectEditor* window = Window();
    EXPECT_EQ(spinning->m_Attached, 1);

    // A "Type" row without "(none)", showing the object's class, then the object's own rows.
    EXPECT_EQ(Row("Spinning Toy"), nullptr);
    CChooserRow* type = ChooserRow("Spinning Toy Type");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->GetChooser(), nullptr);
    EXPECT_EQ(type->GetDisplayList().Find("(none)"), CVirtualArray::NotFound);
    ASSERT_GE(type->GetSelectedIndex(), 0);
    EXPECT_STREQ(type->GetDisplayList().GetString(unsigned(type->GetSelectedIndex())), "Miscellaneous/Spinning");
    EXPECT_EQ(type->GetChooser()->GetCurSel(), static_cast<unsigned long>(type->GetSelectedIndex()));
    ASSERT_NE(Row("Spinning Toy Speed"), nullptr);
    ASSERT_NE(Row("Spinning Toy Size"), nullptr);

    Choose(type->GetChooser(), type->GetDisplayList(), "Miscellaneous/Spinning");
    EXPECT_EQ(m_Box.m_pSpinning, spinning);
    EXPECT_FLOAT_EQ(spinning->m_Speed, 4.0f);
    EXPECT_EQ(Window(), window);

    // A class that is not shown in place rebuilds the window with one row for it.
    spinning->m_Size = 5;
    Choose(type->GetChooser(), type->GetDisplayList(), "Miscellaneous/Square");
    Step();
    ASSERT_NE(dynamic_cast<CSquareToy*>(m_Box.m_pSpinning), nullptr);
    EXPECT_EQ(m_Box.m_pSpinning->m_Size, 5);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Row("Spinning Toy Speed"), nullptr);
    CChooserRow* row = ChooserRow("Spinning Toy");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->GetObjectButton(), nullptr);
}

TEST_F(CClassChooserTest, TheObjectButtonOpensThePointedObjectAndBackReturns)
{
    m_Box.ResetToDefault();
    auto* square = new CSquareToy;
    square->ResetToDefault();
    m_Box.m_pToy = square;
    Open(&m_Box);
    CChooserRow* toy = ChooserRow("Toy");
    ASSERT_NE(toy, nullptr);
    ASSERT_NE(toy->GetObjectButton(), nullptr);
    Press(toy->GetObjectButton());
    Step();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetObject(), square);
    ASSERT_NE(Window()->GetBackButton(), nullptr);
    ASSERT_NE(Row("Size"), nullptr);
    Press(Window()->GetBackButton());
    Step();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->GetObject(), &m_Box);
}

TEST_F(CClassChooserTest, AnObjectsCommentStandsBesideItsButtonInARowOneLineTaller)
{
    static CProperty* const s_pComment = [] {
        CProperty* property = CStringElement("Comment").Make();
        CToyBase::SGetClassInfo()->RegisterDynamicProperty(property, CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    m_Box.ResetToDefault();
    auto* square = new CSquareToy;
    square->ResetToDefault();
    CInstanceData* comment = square->AddWithDefaultValue(s_pComment);
    ASSERT_NE(comment, nullptr);
    static_cast<const CJStringProperty*>(s_pComment)->SetInternalValue(comment, CJString("Keep dry"));
    m_Box.m_pToy = square;
    auto* plain = new CSquareToy;
    plain->ResetToDefault();
    m_Box.m_pFixed = plain;
    Open(&m_Box);

    CChooserRow* toy = ChooserRow("Toy");
    CChooserRow* fixed = ChooserRow("Fixed Toy");
    ASSERT_NE(toy, nullptr);
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(toy->GetCommentText(), nullptr);
    EXPECT_EQ(ChooserTitle(toy->GetCommentText()), "Keep dry");
    EXPECT_LT(toy->GetDeleteButton()->GetPos().right, toy->GetCommentText()->GetPos().left);
    EXPECT_EQ(fixed->GetCommentText(), nullptr);
    // Without class changes there is no "Delete" either.
    EXPECT_EQ(fixed->GetDeleteButton(), nullptr);
    const int line = Window()->GetFont()->GetHeight();
    EXPECT_EQ(toy->GetLabel()->GetHeight(), fixed->GetLabel()->GetHeight() + line);
}
