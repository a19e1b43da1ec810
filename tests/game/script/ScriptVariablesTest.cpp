// Brick variables: names matched without regard to case and kept as first stored, values kept
// as text plus type, the set attached, detached and replaced through "Local Variables", the
// local and foreign reading expressions, the setters and the action on a playfield, their
// descriptions and text forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/script/ExpressionsCommon.h"
#include "game/script/ScriptVariables.h"
#include "object/ClassInfoList.h"

namespace {

CVariant Integer(long value)
{
    CVariant v;
    v.SetInteger(value);
    return v;
}
CVariant Float(float value)
{
    CVariant v;
    v.SetFloat(value);
    return v;
}
CVariant Text(const char* value)
{
    CVariant v;
    v.SetString(CJString(value));
    return v;
}

std::string Read(CObject* object, const char* name)
{
    CVariant value;
    CLocalVariables::GetLocalVariable(object, CJString(name), &value);
    return value.GetString().GetCharPtr();
}

template <class T>
T* WithValue(T* holder, CExpression* value)
{
    delete holder->m_pValue;
    holder->m_pValue = value;
    return holder;
}

class ScriptVariablesTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        StartLaidGame();
    }
    CTestBrick* Brick(const char* name, const CFPoint& position, CBrickPlugIn* plugIn = nullptr)
    {
        auto* brick = new CTestBrick;
        brick->m_ScriptingName = CJString(name);
        if (plugIn)
            brick->GetScriptRoot()->AddPlugIn(plugIn);
        AddBrick(brick, position);
        BrickNameCache.Flush();
        return brick;
    }
};

}  // namespace

TEST(LocalVariables, NamesMatchInAnyCaseAndValuesKeepTheirTextAndType)
{
    CTestBrick brick;
    EXPECT_EQ(Read(&brick, "Count"), "");  // never assigned
    CVariant missing;
    EXPECT_FALSE(CLocalVariables::GetLocalVariable(&brick, CJString("Count"), &missing));
    EXPECT_EQ(missing.GetFloat(), 0.0f);
    EXPECT_EQ(CLocalVariables::GetPluginVariables(&brick, false), nullptr);

    const CVariant three = Integer(3);
    CLocalVariables::SetLocalVariable(&brick, CJString("Count"), &three);
    const CVariant seven = Integer(7);
    CLocalVariables::SetLocalVariable(&brick, CJString("COUNT"), &seven);
    CLocalVariables* set = CLocalVariables::GetPluginVariables(&brick, false);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->m_NumLocalVariables, 1u);
    EXPECT_STREQ(set->m_LocalVariables[0]->m_Name.GetCharPtr(), "Count");
    EXPECT_STREQ(set->m_LocalVariables[0]->m_Value.GetCharPtr(), "7");
    EXPECT_EQ(set->m_LocalVariables[0]->m_Type, unsigned(CVariant::eInteger));
    CVariant value;
    EXPECT_TRUE(CLocalVariables::GetLocalVariable(&brick, CJString("count"), &value));
    EXPECT_EQ(value.GetType(), CVariant::eInteger);
    EXPECT_EQ(value.GetInteger(), 7);

    struct CCase {
        CVariant m_Value;
        const char* m_Text;
        unsigned int m_Type;
        float m_Number;
    } cases[] = {
        {Integer(3), "3", CVariant::eInteger, 3.0f},
        {Text("open sesame"), "open sesame", CVariant::eString, 0.0f},
        {Float(2.5f), "2.5", CVariant::eFloat, 2.5f},
        // Stored as text: six significant digits.
        {Float(1234567.0f), "1.23457e+06", CVariant::eFloat, 1234570.0f},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Text);
        CLocalVariables::SetLocalVariable(&brick, CJString("v"), &c.m_Value);
        CVariant back;
        CLocalVariables::GetLocalVariable(&brick, CJString("V"), &back);
        EXPECT_STREQ(back.GetString().GetCharPtr(), c.m_Text);
        EXPECT_EQ(unsigned(back.GetType()), c.m_Type);
        EXPECT_EQ(back.GetFloat(), c.m_Number);
    }
    CJString description;
    set->m_LocalVariables[0]->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "Count = 7 (Integer)");
    set->m_LocalVariables[0]->m_Type = 9;
    set->m_LocalVariables[0]->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "Count = 7");

    // Nothing happens for no object.
    CLocalVariables::SetLocalVariable(nullptr, CJString("x"), &three);
    EXPECT_FALSE(CLocalVariables::GetLocalVariable(nullptr, CJString("x"), &value));
}

TEST(LocalVariables, TwoStoredNamesDifferingInCaseUseTheFirstAndNullEntriesAreSkipped)
{
    std::unique_ptr<CObject> object = LoadText(
        "CLocalVariables\r\n{\r\n\tVariable List=Array\r\n\t{\r\n\t\tItem Count=3\r\n\t\tVariable=\r\n"
        "\t\tVariable=CLocalVariable\r\n\t\t{\r\n\t\t\tName=Lives\r\n\t\t\tValue=4\r\n\t\t\tType=Integer\r\n\t\t}\r\n"
        "\t\tVariable=CLocalVariable\r\n\t\t{\r\n\t\t\tName=LIVES\r\n\t\t\tValue=9\r\n\t\t\tType=Integer\r\n\t\t}\r\n"
        "\t}\r\n}\r\n");
    auto* set = TemplateSafeCast<CLocalVariables>(object.get());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->m_NumLocalVariables, 3u);
    EXPECT_EQ(set->m_LocalVariables[0], nullptr);
    CVariant value;
    EXPECT_TRUE(set->GetLocalVariable(CJString("lives"), &value));
    EXPECT_EQ(value.GetInteger(), 4);
    const CVariant five = Integer(5);
    set->SetLocalVariable(CJString("Lives"), &five);
    EXPECT_STREQ(set->m_LocalVariables[1]->m_Value.GetCharPtr(), "5");
    EXPECT_STREQ(set->m_LocalVariables[2]->m_Value.GetCharPtr(), "9");
    // A type name the table lacks is the first entry, never a failed read.
    std::unique_ptr<CObject> odd = LoadText("CLocalVariable\r\n{\r\n\tName=a\r\n\tValue=b\r\n\tType=Complex\r\n}\r\n");
    auto* variable = TemplateSafeCast<CLocalVariable>(odd.get());
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->m_Type, 0u);
}

TEST(LocalVariables, TheSetIsDetachedReplacedAndDuplicatedThroughTheDynamicProperty)
{
    CTestBrick brick;
    CLocalVariables::ReplaceLocalVariables(&brick, nullptr);
    EXPECT_FALSE(brick.HasA(pLocalVariablesPropertyDescriptor));  // nothing attached
    EXPECT_EQ(CLocalVariables::DetachLocalVariables(&brick), nullptr);

    const CVariant one = Integer(1);
    CLocalVariables::SetLocalVariable(&brick, CJString("a"), &one);
    CTestBrick copy;
    CLocalVariables::DuplicateLocalVariables(&brick, &copy);
    EXPECT_EQ(Read(&copy, "a"), "1");
    EXPECT_NE(CLocalVariables::GetPluginVariables(&copy, false), CLocalVariables::GetPluginVariables(&brick, false));

    std::unique_ptr<CLocalVariables> taken(CLocalVariables::DetachLocalVariables(&brick));
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(brick.HasA(pLocalVariablesPropertyDescriptor));  // still attached, now empty
    EXPECT_EQ(Read(&brick, "a"), "");
    CLocalVariables::ReplaceLocalVariables(&brick, taken.release());
    EXPECT_EQ(Read(&brick, "a"), "1");
    CLocalVariables::ReplaceLocalVariables(&brick, nullptr);
    EXPECT_EQ(CLocalVariables::GetPluginVariables(&brick, false), nullptr);
    // A source without a set leaves the destination as it was.
    CTestBrick empty;
    CLocalVariables::DuplicateLocalVariables(&empty, &copy);
    EXPECT_EQ(Read(&copy, "a"), "1");
}

TEST_F(ScriptVariablesTest, ForeignReadsFindTheNamedBrickOrTheirOwnAndSettersTreatThisAsAName)
{
    CTestBrick* self = Brick("Self", CFPoint(100.0f, 100.0f));
    CTestBrick* other = Brick("Vault", CFPoint(200.0f, 100.0f));
    CTestBrick* literal = Brick("this", CFPoint(300.0f, 100.0f));
    const CVariant mine = Text("mine");
    const CVariant theirs = Text("theirs");
    CLocalVariables::SetLocalVariable(self, CJString("x"), &mine);
    CLocalVariables::SetLocalVariable(other, CJString("x"), &theirs);

    struct CCase {
        const char* m_Reference;
        const char* m_Expected;
    } reads[] = {{"", "mine"}, {"this", "mine"}, {"THIS", "mine"}, {"vault", "theirs"}, {"Nobody", ""}};
    for (const CCase& c : reads) {
        SCOPED_TRACE(c.m_Reference);
        CExpressionForeignVariable foreign;
        foreign.ResetToDefault();  // the name expression is the text "x"
        foreign.m_Brick.m_Name = CJString(c.m_Reference);
        CScriptingContext context(self);
        CVariant value;
        foreign.Evaluate(context, &value);
        EXPECT_STREQ(value.GetString().GetCharPtr(), c.m_Expected);
    }
    CExpressionLocalVariable local;
    local.m_VariableName = CJString("X");
    CScriptingContext context(self);
    CVariant value;
    local.Evaluate(context, &value);
    EXPECT_STREQ(value.GetString().GetCharPtr(), "mine");
    CScriptingContext nobody(nullptr);
    value.SetInteger(5);
    local.Evaluate(nobody, &value);
    EXPECT_STREQ(value.GetString().GetCharPtr(), "");

    // "this" names the brick literally called so; no brick of the name changes nothing.
    auto* setter = new CSetForeignVariable;
    setter->ResetToDefault();
    setter->m_Brick.m_Name = CJString("this");
    WithValue(setter, new CExpressionNumber(42.0f));
    self->GetScriptRoot()->AddPlugIn(setter);
    EXPECT_TRUE(UpdateOnce(setter));
    EXPECT_EQ(Read(literal, "x"), "42");
    EXPECT_EQ(Read(self, "x"), "mine");
    setter->m_Brick.m_Name = CJString("Missing");
    EXPECT_TRUE(UpdateOnce(setter));
    setter->m_Brick.m_Name = CJString("");
    EXPECT_TRUE(UpdateOnce(setter));
    EXPECT_EQ(Read(self, "x"), "mine");

    auto* action = new CSetForeignVariableAction;
    action->ResetToDefault();
    action->m_Brick.m_Name = CJString("Vault");
    action->m_VariableName = CJString("Opened");
    CAction::CExecuteParams params;
    params.m_pObject = self;
    action->CallExecute(&params);
    EXPECT_TRUE(params.m_Done);
    EXPECT_EQ(Read(other, "opened"), "1");
    action->m_Brick.m_Name = CJString("this");
    action->m_VariableName = CJString("Named");
    CAction::CExecuteParams named;
    named.m_pObject = self;
    action->CallExecute(&named);
    EXPECT_TRUE(named.m_Done);
    EXPECT_EQ(Read(literal, "Named"), "1");  // "this" is the brick named so
    EXPECT_EQ(Read(self, "Named"), "");
    action->m_Brick.m_Name = CJString("Nobody");
    CAction::CExecuteParams none;
    action->CallExecute(&none);
    EXPECT_FALSE(none.m_Done);
    delete action;
}

TEST_F(ScriptVariablesTest, ALocalSetterCountsOnItsBrickAndWithoutOneStillFinishes)
{
    // count = count + 1, evaluated for the brick each update.
    auto* add = new CExpressionAdd;
    auto* read = new CExpressionLocalVariable;
    read->m_VariableName = CJString("Count");
    add->m_pOperandA = read;
    add->m_pOperandB = new CExpressionNumber(1.0f);
    auto* setter = WithValue(new CSetLocalVariable, add);
    setter->m_VariableName = CJString("count");
    CTestBrick* brick = Brick("Counter", CFPoint(50.0f, 50.0f), setter);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(UpdateOnce(setter));
    EXPECT_EQ(Read(brick, "Count"), "3");
    CLocalVariables* set = CLocalVariables::GetPluginVariables(brick, false);
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->m_LocalVariables[0]->m_Name.GetCharPtr(), "count");

    CSetLocalVariable loose;
    loose.ResetToDefault();
    loose.m_VariableName = CJString("x");
    EXPECT_TRUE(UpdateOnce(&loose));
}

TEST(ScriptVariables, DescriptionsNameTheVariable)
{
    CExpressionLocalVariable local;
    local.m_VariableName = CJString("Hits");
    CSetLocalVariable setLocal;
    setLocal.ResetToDefault();
    setLocal.m_VariableName = CJString("Hits");
    CExpressionForeignVariable foreign;
    foreign.ResetToDefault();
    foreign.m_Brick.m_Name = CJString("Door");
    CSetForeignVariable setForeign;
    setForeign.ResetToDefault();
    setForeign.m_Brick.m_Name = CJString("Door");
    CSetForeignVariableAction action;
    action.ResetToDefault();
    action.m_Brick.m_Name = CJString("Door");
    action.m_VariableName = CJString("Open");
    struct CCase {
        CObject* m_Object;
        const char* m_Text;
    } cases[] = {{&local, "$Hits"},
                 {&setLocal, "$Hits=1"},
                 {&foreign, "@Door.$'x'"},
                 {&setForeign, "@Door.$'x'=1"},
                 {&action, "@Door.$Open=1"}};
    for (const CCase& c : cases) {
        CJString text;
        c.m_Object->GetDescription(text, nullptr);
        EXPECT_STREQ(text.GetCharPtr(), c.m_Text);
    }
    delete setLocal.m_pValue;
    setLocal.m_pValue = nullptr;
    CJString text;
    setLocal.GetDescription(text, nullptr);
    EXPECT_STREQ(text.GetCharPtr(), "$Hits=");
}

TEST(ScriptVariables, EveryClassReadsItsTextBackUnchanged)
{
    const char* kinds[] = {
        "CLocalVariable",    "CLocalVariables",     "CExpressionLocalVariable", "CExpressionForeignVariable",
        "CSetLocalVariable", "CSetForeignVariable", "CSetForeignVariableAction"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CObject> object(GetClassInfoList()->Find(kind, nullptr)->New(__FILE__, __LINE__));
        ASSERT_NE(object, nullptr);
        object->ResetToDefault();
        const std::string text = WriteTextToMemory(*object);
        std::unique_ptr<CObject> read = LoadText(text);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(WriteTextToMemory(*read), text);
    }
}

TEST(ScriptVariables, ABricksVariablesTravelWithItsTextAndStayOutWhileItHasNone)
{
    CTestBrick brick;
    EXPECT_EQ(WriteTextToMemory(brick).find("Local Variables"), std::string::npos);
    const CVariant value = Text("gold");
    CLocalVariables::SetLocalVariable(&brick, CJString("Prize"), &value);
    const std::string text = WriteTextToMemory(brick);
    EXPECT_NE(text.find("Local Variables"), std::string::npos);
    CTestBrick copy;
    copy.Copy(&brick);
    EXPECT_EQ(Read(&copy, "prize"), "gold");
    EXPECT_TRUE(copy.IsSame(&brick));
}
