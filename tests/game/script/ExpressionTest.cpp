// Expression fields in object files (the short forms of a number and a text, the full form of
// every other node, defaults), evaluation helpers, the scripting context, the plug-in value
// functions, and trees nested past the read limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DecimalCommaLocale.h"
#include "ObjectBytes.h"
#include "TestBrick.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickPlugIns.h"
#include "game/script/ExpressionProperty.h"
#include "game/script/ExpressionsCommon.h"
#include "game/script/StringExpressions.h"
#include "object/ClassInfoList.h"
#include "object/PropertyDeclaration.h"

// An object with two expression fields: "Value" (default Number 100, in pixels) and "Plain"
// (no default).
class CExpressionHolder : public CObject {
    // The macro also declares AddProperties, which is defined below with no other declaration in
    // this class body.
    DECLARE_PERSISTENT_CLASS(CExpressionHolder, CObject)
    CExpressionHolder() { InitProperties(); }
    // The tests put nodes made with new into the two raw pointers and never delete them, so
    // letting go of them is left to this call.
    ~CExpressionHolder() override { FreeProperties(); }

    // Null stands for no expression at all, which is not the same as the default: an object read
    // from an empty 'Value=' line ends up with null here, not with the Number 100.
    CExpression* m_pValue = nullptr;
    CExpression* m_pPlain = nullptr;
};

IMPLEMENT_PERSISTENT_CLASS(CExpressionHolder, 1.0f)

void CExpressionHolder::AddProperties()
{
    auto d = Declare<CExpressionHolder>();
    // The default is given as a plain number, but the field holds a node, so ResetToDefault has to
    // make a CExpressionNumber of 100 for it. "Plain" below names no default and is null after a
    // reset.
    d.Add<CExpressionRow>("Value", &CExpressionHolder::m_pValue).Units("pixels").Default(100.0f);
    d.Add<CExpressionRow>("Plain", &CExpressionHolder::m_pPlain);
}

namespace {

std::unique_ptr<CObject> Load(const std::string& text, CJString* error)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position behind the last byte, so without going back to 0 the loader
    // would find nothing to read.
    buffer->SeekAbsolute(0);
    return std::unique_ptr<CObject>(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, error, true));
}

// A holder read from its body lines.
std::unique_ptr<CExpressionHolder> LoadHolder(const std::string& body)
{
    CJString error;
    // The class name and both braces are added here, so the body must bring its own tab in front
    // of each field and a line end after it.
    std::unique_ptr<CObject> object = Load("CExpressionHolder\r\n{\r\n" + body + "}\r\n", &error);
    // A gtest ASSERT needs a function returning void, so a failed load is only recorded here and
    // null goes back to the caller. That is why the callers check the holder before they use it.
    EXPECT_NE(object, nullptr) << error.GetCharPtr();
    return std::unique_ptr<CExpressionHolder>(TemplateSafeCast<CExpressionHolder>(object.release()));
}

bool HasLine(const std::string& text, const std::string& line)
{
    // The tab in front and the line end behind keep 'Value=' from matching 'Value=3'. The search
    // is not tied to the start of a line; for a field inside a nested block the caller passes one
    // more tab itself.
    return text.find("\t" + line + "\r\n") != std::string::npos;
}

}  // namespace

TEST(ExpressionText, ANumberIsWrittenShortWithSixDigitsAndReadBack)
{
    // The written column shows six significant digits: 0.1234567 is rounded to 0.123457, and
    // 1000000, having seven digits, turns into 1e+06, while 1e3 comes back as plain 1000.
    struct CCase {
        const char* m_Read;
        float m_Value;
        const char* m_Written;
    } cases[] = {
        {"3", 3.0f, "3"},          {"0.1234567", 0.1234567f, "0.123457"},
        {"-0.5", -0.5f, "-0.5"},   {"1e3", 1000.0f, "1000"},
        {"2.5e-1", 0.25f, "0.25"}, {"1000000", 1e6f, "1e+06"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Read);
        std::unique_ptr<CExpressionHolder> holder = LoadHolder(std::string("\tValue=") + c.m_Read + "\r\n");
        ASSERT_NE(holder, nullptr);
        auto* number = TemplateSafeCast<CExpressionNumber>(holder->m_pValue);
        ASSERT_NE(number, nullptr);
        // Asks for exactly this class, so a node of a class derived from it would fail here.
        EXPECT_EQ(number->GetClassInfo(), CExpressionNumber::SGetClassInfo());
        // An exact comparison is meant: the reader must arrive at the same float as the compiler
        // does for the literal in the table.
        EXPECT_EQ(number->m_Value, c.m_Value);
        const std::string written = WriteTextToMemory(*holder);
        EXPECT_TRUE(HasLine(written, std::string("Value=") + c.m_Written)) << written;
        // Once written, the text reads back as itself.
        std::unique_ptr<CExpressionHolder> again = LoadHolder(written.substr(written.find("{\r\n") + 3));
        ASSERT_NE(again, nullptr);
        // Texts are compared, not values, because the first writing may lose digits. 0.1234567 is
        // read back as 0.123457, and from then on the text no longer changes.
        EXPECT_EQ(WriteTextToMemory(*again), written);
    }
}

TEST(ExpressionText, OtherTextIsATextNodeWrittenInFullAndClassNamesAreNodes)
{
    std::unique_ptr<CExpressionHolder> holder = LoadHolder("\tValue=Hello there\r\n\tPlain=2x\r\n");
    ASSERT_NE(holder, nullptr);
    auto* text = TemplateSafeCast<CExpressionScriptingText>(holder->m_pValue);
    ASSERT_NE(text, nullptr);
    // The text runs to the end of the line, the space included, and needs no quotes.
    EXPECT_STREQ(text->m_Text.GetCharPtr(), "Hello there");
    auto* other = TemplateSafeCast<CExpressionScriptingText>(holder->m_pPlain);
    ASSERT_NE(other, nullptr);  // '2x' is not all a number
    EXPECT_STREQ(other->m_Text.GetCharPtr(), "2x");
    const std::string written = WriteTextToMemory(*holder);
    EXPECT_TRUE(HasLine(written, "Value=CExpressionScriptingText")) << written;
    // The node's own field lies one level deeper than the holder's. HasLine adds the first tab and
    // the argument brings the second.
    EXPECT_TRUE(HasLine(written, "\tText=Hello there")) << written;

    // A class name (also without its leading "C") is the full form, with its block.
    holder =
        LoadHolder("\tValue=ExpressionAdd\r\n\t{\r\n\t\tOperand A=2\r\n\t\tOperator=\r\n\t\tOperand B=3\r\n\t}\r\n");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->m_pValue, nullptr);
    EXPECT_STREQ(holder->m_pValue->GetClassInfo()->GetClassName(), "CExpressionAdd");
    CScriptingContext context(nullptr);
    // Both operands inside the block use the short form and must have become Number nodes: 2 + 3 =
    // 5. The tree asks nothing of a brick, so a context without an object is enough.
    EXPECT_EQ(CExpression::EvaluateToFloat(holder->m_pValue, context), 5.0f);
}

TEST(ExpressionText, DefaultsAndAnEmptyValue)
{
    CExpressionHolder holder;
    holder.ResetToDefault();
    auto* number = TemplateSafeCast<CExpressionNumber>(holder.m_pValue);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_Value, 100.0f);
    EXPECT_EQ(holder.m_pPlain, nullptr);
    // The units belong to the property record of the class, not to the node, so they can be asked
    // for without any holder.
    EXPECT_STREQ(CExpressionHolder::SGetClassInfo()->FindProperty("Value")->GetUnitsName(), "pixels");

    // 'Value=' leaves no expression, whatever the default, and is written back alone.
    std::unique_ptr<CExpressionHolder> empty = LoadHolder("\tValue=\r\n");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_pValue, nullptr);
    const std::string written = WriteTextToMemory(*empty);
    EXPECT_TRUE(HasLine(written, "Value=")) << written;
    // "Plain" was not in the text and has no default, so it is null as well and gets the same bare
    // key.
    EXPECT_TRUE(HasLine(written, "Plain=")) << written;
    // Cuts off the class name and the opening brace with its line end (3 characters), since
    // LoadHolder puts its own in front. The closing brace stays, so the text ends in two of them
    // and the object is complete at the first.
    std::unique_ptr<CExpressionHolder> again = LoadHolder(written.substr(written.find("{\r\n") + 3));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_pValue, nullptr);

    // The binary form stores whole nodes, short forms included.
    holder.m_pPlain = new CExpressionScriptingText(CJString("bin"));
    const std::string binary = WriteBinaryToMemory(holder);
    CExpressionHolder read;
    CObjectStream stream;
    OpenMemoryReader(stream, binary);
    ASSERT_TRUE(read.ReadBin(&stream));
    // The two holders own separate nodes, so equality here has to come from comparing contents,
    // not pointers.
    EXPECT_TRUE(read.IsSame(&holder));
}

TEST(ExpressionText, NumbersReadTheSameUnderADecimalCommaLocale)
{
    CDecimalCommaLocale locale;
    if (!locale.IsInForce())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    const std::string check = CDecimalCommaLocale::PrintHalf();
    // The second field is the trap: a conversion that follows the locale would take '1,5' for one
    // and a half, while the reader must see a text.
    std::unique_ptr<CExpressionHolder> holder = LoadHolder("\tValue=0.25\r\n\tPlain=1,5\r\n");
    // The holder is checked for null only after the locale has been left, so this line has to cope
    // with a failed load itself.
    const std::string written = holder ? WriteTextToMemory(*holder) : std::string();
    // Reading and writing are finished by now and their results kept, so the checks below run
    // under the usual locale again.
    locale.Leave();
    // Proves that the comma was really in force during the work above; without it the test could
    // pass under an ordinary locale and show nothing.
    EXPECT_EQ(check, "0,5");
    ASSERT_NE(holder, nullptr);
    auto* number = TemplateSafeCast<CExpressionNumber>(holder->m_pValue);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_Value, 0.25f);
    EXPECT_NE(TemplateSafeCast<CExpressionScriptingText>(holder->m_pPlain), nullptr);  // no number here
    EXPECT_TRUE(HasLine(written, "Value=0.25")) << written;
}

TEST(ExpressionText, EveryKindReadsBackWhatItWrote)
{
    // Each kind with its defaults, alone and in an expression field.
    CClassInfoList* classes = GetClassInfoList();
    int kinds = 0;
    for (unsigned int i = 0; i < classes->GetTotalNumClasses(); ++i) {
        CClassInfo* record = classes->GetClassInfo3(i);
        // Empty slots, abstract classes, which cannot be created, and classes that are not
        // expressions are passed over before the count.
        if (!record || record->IsAbstract() || !record->IsA(CExpression::SGetClassInfo()))
            continue;
        SCOPED_TRACE(record->GetClassName());
        ++kinds;
        std::unique_ptr<CObject> node(record->New(__FILE__, __LINE__));
        node->ResetToDefault();
        const std::string text = WriteTextToMemory(*node);
        CJString error;
        std::unique_ptr<CObject> read = Load(text, &error);
        ASSERT_NE(read, nullptr) << error.GetCharPtr();
        EXPECT_EQ(WriteTextToMemory(*read), text);

        CExpressionHolder holder;
        holder.ResetToDefault();
        // The holder takes the node over, hence release. The cast relies on the IsA test above,
        // which let only expression classes through.
        holder.m_pPlain = static_cast<CExpression*>(node.release());
        const std::string held = WriteTextToMemory(holder);
        std::unique_ptr<CExpressionHolder> again = LoadHolder(held.substr(held.find("{\r\n") + 3));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(WriteTextToMemory(*again), held);
        EXPECT_TRUE(again->IsSame(&holder));
    }
    // The number of concrete expression classes in the class list. Whoever adds or removes one
    // must change it here; it also shows a class that has dropped out of the list, which the loop
    // alone would pass over in silence.
    EXPECT_EQ(kinds, 60);

    // A tree of every shape: operands in both short forms, nested nodes, lists and plain pointers.
    const std::string tree =
        "CExpressionIfThen\r\n{\r\n"
        "\tCondition=CExpressionAnd\r\n\t{\r\n\t\tOperand A=1\r\n\t\tOperator=\r\n\t\tOperand B=2yes\r\n\t}\r\n"
        "\tIf True=CExpressionMax\r\n\t{\r\n\t\tValues List=Array\r\n\t\t{\r\n\t\t\tItem Count=2\r\n"
        "\t\t\tValues=CExpressionNumber\r\n\t\t\t{\r\n\t\t\t\tValue=3\r\n\t\t\t}\r\n"
        "\t\t\tValues=CExpressionGetInteger\r\n\t\t\t{\r\n\t\t\t\tExpression=CExpressionNumber\r\n"
        "\t\t\t\t{\r\n\t\t\t\t\tValue=7.5\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n"
        "\tIf False=CExpressionPartOfText\r\n\t{\r\n\t\tText=Hello\r\n"
        "\t\tNumber Of Characters To Skip=1\r\n\t\tNumber Of Characters To Include=3\r\n\t}\r\n"
        "}\r\n";
    CJString error;
    std::unique_ptr<CObject> first = Load(tree, &error);
    ASSERT_NE(first, nullptr) << error.GetCharPtr();
    // The hand-written tree is not compared with its own output. What counts is that the program's
    // text, once read, is written the same way again.
    const std::string written = WriteTextToMemory(*first);
    std::unique_ptr<CObject> second = Load(written, &error);
    ASSERT_NE(second, nullptr) << error.GetCharPtr();
    EXPECT_EQ(WriteTextToMemory(*second), written);
    CScriptingContext context(nullptr);
    CVariant value;
    static_cast<CExpression*>(second.get())->Evaluate(context, &value);
    // The condition holds, as both 1 and the text '2yes' count as true. GetInteger makes 7 of 7.5,
    // and Max of 3 and 7 hands on that value with its integer type. The other branch would have
    // given the text 'ell'.
    EXPECT_EQ(value.GetType(), CVariant::eInteger);
    EXPECT_EQ(value.GetInteger(), 7);
}

TEST(Expression, EvaluateToFloatOfNothingAndOfAText)
{
    CScriptingContext context(nullptr);
    EXPECT_EQ(CExpression::EvaluateToFloat(nullptr, context), 0.0f);
    CExpressionScriptingText text(CJString("12abc"));
    // Evaluation is more lenient than reading a field: the leading digits of '12abc' count as 12,
    // although such a text in a file does not become a Number node.
    EXPECT_EQ(CExpression::EvaluateToFloat(&text, context), 12.0f);
    CJString description;
    text.GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "'12abc'");
    CExpressionNumber number(0.1234567f);
    number.GetDescription(description, nullptr);
    // A description has five significant digits, one fewer than the text written to a file.
    EXPECT_STREQ(description.GetCharPtr(), "0.12346");
}

TEST(ScriptingContext, FindsTheNewestEntryOfTheClassThenTheObject)
{
    CBrickPlugInSimultaneous older, newer;
    CExpressionNumber number;
    CTestBrick brick;

    // The brick is the context's object and is not part of the chain, so the chain below has three
    // entries.
    CScriptingContext context(&brick);
    context.AppendToCallChain(&older);
    context.AppendToCallChain(&number);
    context.AppendToCallChain(&newer);
    // The search runs from the newest entry back, so entry 2 is found before the older plug-in in
    // entry 0.
    EXPECT_EQ(context.FindOwnerInCallChain(CBrickPlugIn::SGetClassInfo()), &newer);
    EXPECT_EQ(context.FindOwnerInCallChain(CExpression::SGetClassInfo()), &number);
    // No chain entry is a brick, so the search falls back to the context's object.
    EXPECT_EQ(context.FindOwnerInCallChain(CBrickBase::SGetClassInfo()), &brick);
    EXPECT_EQ(context.FindOwnerInCallChain(CBrickLayout::SGetClassInfo()), nullptr);

    // A long chain (past what the context holds in itself) keeps every entry in order.
    CScriptingContext deep(nullptr);
    // Only entry 3 is a plug-in; the other nineteen are the same number node.
    for (int i = 0; i < 20; ++i)
        deep.AppendToCallChain(i == 3 ? static_cast<CObject*>(&older) : static_cast<CObject*>(&number));
    ASSERT_EQ(deep.GetCallChainLength(), 20u);
    EXPECT_EQ(deep.GetCallChainEntry(3), &older);
    EXPECT_EQ(deep.GetCallChainEntry(19), &number);
    // The search has to go back from entry 19 to entry 3, across whatever storage the longer chain
    // uses.
    EXPECT_EQ(deep.FindOwnerInCallChain(CBrickPlugIn::SGetClassInfo()), &older);

    CScriptingContext empty(&brick);
    EXPECT_EQ(empty.FindOwnerInCallChain(CBrickBase::SGetClassInfo()), &brick);
    EXPECT_EQ(empty.FindOwnerInCallChain(CBrickPlugIn::SGetClassInfo()), nullptr);
    CScriptingContext nothing(nullptr);
    // With no object and an empty chain even the base class of everything finds nothing.
    EXPECT_EQ(nothing.FindOwnerInCallChain(CObject::SGetClassInfo()), nullptr);
}

namespace {

// Answers the brick and the plug-in it was evaluated for.
class CWhoAsks : public CExpression {
public:
    // The result is a text on purpose, so each value function must do its own conversion: 0.5 as a
    // float, false as a truth value and '0.5' as a string.
    void Evaluate(CScriptingContext& context, CVariant* result) override
    {
        m_pObject = context.GetObject();
        m_pCaller = context.FindOwnerInCallChain(CBrickPlugIn::SGetClassInfo());
        m_ChainLength = context.GetCallChainLength();
        result->SetString(CJString("0.5"));
    }
    CObject* m_pObject = nullptr;
    CObject* m_pCaller = nullptr;
    uint32_t m_ChainLength = 0;
};

}  // namespace

TEST(ScriptValueFunctions, EvaluateForTheBrickWithThePlugInAsTheCallChain)
{
    CTestBrick brick;
    auto* plugIn = new CBrickPlugInSimultaneous;
    // The plug-in is not attached by hand. It reaches its brick through the script root it is
    // added to, which the check of m_pObject below depends on.
    brick.GetScriptRoot()->AttachToBrick(&brick);
    brick.GetScriptRoot()->AddPlugIn(plugIn);
    CWhoAsks who;
    EXPECT_EQ(plugIn->GetValue(&who), 0.5f);
    EXPECT_EQ(who.m_pObject, &brick);
    EXPECT_EQ(who.m_pCaller, plugIn);
    // The plug-in itself is the single entry, so nothing else has been put in the chain for this
    // call.
    EXPECT_EQ(who.m_ChainLength, 1u);
    EXPECT_FALSE(plugIn->GetBoolValue(&who));  // '0.5' reads as integer 0
    EXPECT_STREQ(plugIn->GetStringValue(&who).GetCharPtr(), "0.5");

    // Real trees, evaluated anew on every call.
    auto* sum = new CExpressionAdd;
    sum->ResetToDefault();
    // The casts rely on ResetToDefault having given both operands a Number node.
    static_cast<CExpressionNumber*>(sum->m_pOperandA)->m_Value = 2.0f;
    static_cast<CExpressionNumber*>(sum->m_pOperandB)->m_Value = 3.0f;
    // From here the smart pointer owns the tree, while sum stays in use as a plain second pointer
    // to change an operand later.
    std::unique_ptr<CExpression> tree(sum);
    EXPECT_EQ(plugIn->GetValue(tree.get()), 5.0f);
    EXPECT_TRUE(plugIn->GetBoolValue(tree.get()));
    EXPECT_STREQ(plugIn->GetStringValue(tree.get()).GetCharPtr(), "5");
    static_cast<CExpressionNumber*>(sum->m_pOperandB)->m_Value = -2.0f;
    // 2 + -2 = 0 after the earlier 5, so no result of the former call may be kept.
    EXPECT_EQ(plugIn->GetValue(tree.get()), 0.0f);
    EXPECT_FALSE(plugIn->GetBoolValue(tree.get()));
    EXPECT_EQ(brick.GetValue(tree.get()), 0.0f);
    // A missing expression counts as 0 and needs no check by the caller.
    EXPECT_EQ(plugIn->GetValue(nullptr), 0.0f);
}

namespace {

// An expression tree nested depth nodes deep: Not over Not ... over nothing.
std::string NestedExpression(int depth)
{
    std::string open, close;
    // Starts at 1 because the outermost node is written in the return line: depth 1 gives one Not
    // without an operand, depth 3 two more inside it. The lines have no tabs, so the reader must
    // go by the braces.
    for (int i = 1; i < depth; ++i) {
        open += "Operand=CExpressionNot\r\n{\r\n";
        close += "}\r\n";
    }
    return "CExpressionNot\r\n{\r\n" + open + close + "}\r\n";
}

}  // namespace

TEST(ExpressionText, TreesNestedPastTheReadLimitFailWithAMessageNamingTheFile)
{
    const int limit = int(CObjectStream::kMaxReadNesting);
    // mkdtemp replaces the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char folderPattern[] = "/tmp/expression-depth-XXXXXX";
    ASSERT_NE(mkdtemp(folderPattern), nullptr);
    const std::string folder = folderPattern;
    // The first two cases pin the border to the node. The third lies far beyond it, where reading
    // on down to the innermost node could use up the stack.
    struct CCase {
        int m_Depth;
        bool m_Reads;
    } cases[] = {{limit, true}, {limit + 1, false}, {100000, false}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Depth);
        const std::string path = folder + "/Deep Level.txt";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded. Each case overwrites the same file.
        std::ofstream(path, std::ios::binary) << NestedExpression(c.m_Depth);
        CJString name(path.c_str());
        CJString error;
        std::unique_ptr<CObject> read(CObject::NewAndLoad(&name, 0, false, nullptr, false, true, &error, true));
        EXPECT_EQ(read != nullptr, c.m_Reads) << error.GetCharPtr();
        if (read) {
            // A tree within the limit evaluates (each Not of the one below): depth is even here.
            CScriptingContext context(nullptr);
            CVariant value;
            static_cast<CExpression*>(read.get())->Evaluate(context, &value);
            // The innermost Not has nothing below it and gives true, and each level above turns
            // the value round. Depth 1 is true, depth 2 false, so odd depths are true.
            EXPECT_EQ(value.GetBool(), c.m_Depth % 2 == 1);
        } else {
            const std::string message = error.GetCharPtr();
            EXPECT_NE(message.find("nested more than"), std::string::npos) << message;
            EXPECT_NE(message.find("Deep Level.txt"), std::string::npos) << message;
        }
    }
    // The loop uses only EXPECT checks, so a failed case does not skip this clean-up.
    std::filesystem::remove_all(folder);
}
