// The object clipboard: each format written and read back, text as string objects, and foreign
// or corrupt clipboard contents refused without ending the process.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Clipboard.h"
#include "FatalCatcher.h"
#include "object/ObjectClipboard.h"
#include "object/PropertyDeclaration.h"
#include "TestClasses.h"
#include "runtime/VirtualArray.h"

// Holds a replaceable component, so that clipboard blocks can name nested classes.
class CTestClipHolder : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestClipHolder, CObject)
    CTestClipHolder() { InitProperties(); }
    // Called here while m_pComponent still exists; by the time the base destructor runs, this
    // class's members are gone.
    ~CTestClipHolder() override { FreeProperties(); }
    // Declared as CTestValues, so it may also hold a derived class such as CTestDerived. A block
    // that names CTestOneProperty here must be refused.
    CTestValues* m_pComponent = nullptr;  // "Component"
};

IMPLEMENT_PERSISTENT_CLASS(CTestClipHolder, 1.0f)

void CTestClipHolder::AddProperties()
{
    auto d = Declare<CTestClipHolder>();
    // This name is the key that the hand-written blocks below use in their "Component=" lines.
    d.PObject("Component", &CTestClipHolder::m_pComponent);
}

namespace {

// Lets a test switch the editing state at will; the installed hook takes no arguments, so the flag
// has to live outside the fixture.
bool s_Editing = false;
bool EditingGame() { return s_Editing; }

// Replaces the clipboard's editing-state hook for the length of each test and puts the former one
// back. The object formats are emptied on both sides, because clipboard contents outlive a single
// test.
class ObjectClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearObjectFormats();
        // Installing a hook hands back the one it replaces, which TearDown needs.
        m_pPrevious = CObjectClipboard::SetEditingGameInProgressFunction(&EditingGame);
        s_Editing = false;
    }
    void TearDown() override
    {
        CObjectClipboard::SetEditingGameInProgressFunction(m_pPrevious);
        ClearObjectFormats();
    }

    // An empty entry holds no object.
    static void ClearObjectFormats()
    {
        for (const char* format : {"CObject 2.0", "Dirty CObject", "CObject"})
            CClipboard::HAL_SetClipboardData(format, nullptr, 0);
    }
    static std::string Entry(const char* format)
    {
        size_t size = 0;
        unsigned char* bytes = CClipboard::HAL_GetClipboardData(format, &size);
        // A missing entry and an empty one both come out as an empty string. Building from the
        // size keeps zero bytes inside the data.
        std::string text = bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
        // The buffer belongs to the caller and must be released as an array.
        delete[] bytes;
        return text;
    }
    // Bypasses the object clipboard, so a test can plant contents that it would not write itself.
    static void PutEntry(const char* format, const std::string& bytes)
    {
        CClipboard::HAL_SetClipboardData(format, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }

    CObjectClipboard* Clip() { return CObjectClipboard::Instance(); }

    CObjectClipboard::CEditingGameInProgressFunction m_pPrevious = nullptr;
};

TEST_F(ObjectClipboardTest, ObjectsTravelUnderTheFormatOfTheirEditingState)
{
    struct {
        bool m_Editing;
        const char* m_Format;
        const char* m_OtherFormat;
    } const cases[] = {
        {false, "CObject 2.0", "Dirty CObject"},
        {true, "Dirty CObject", "CObject 2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Format);
        // Without this, the entry from the first pass could still sit in the format that the
        // second pass expects to be empty.
        ClearObjectFormats();
        CTestDerived original;
        original.ResetToDefault();
        original.m_Count = 17;
        original.m_Speed = 7.5f;
        original.m_Extra = -3;
        original.m_Wide = -99;
        // Has to be set before the copy, since the state at that moment picks the format.
        s_Editing = c.m_Editing;
        Clip()->CopyToClipboard(&original);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // block opens with the class name.
        EXPECT_EQ(Entry(c.m_Format).rfind("CTestDerived", 0), 0u);
        EXPECT_TRUE(Entry(c.m_OtherFormat).empty());

        CObject* pasted = Clip()->GetObjectFromClipboard(false);
        ASSERT_NE(pasted, nullptr);
        EXPECT_TRUE(pasted->IsSame(&original));
        // A pasted object is a new one that the caller owns.
        delete pasted;
        EXPECT_EQ(Clip()->GetClassInfoFromClipboardObject(), CTestDerived::SGetClassInfo());
        // The class test follows inheritance: a CTestDerived counts as a CTestValues but not as
        // its sibling class.
        EXPECT_TRUE(Clip()->ObjectOnClipboardIsA(CTestValues::SGetClassInfo()));
        EXPECT_FALSE(Clip()->ObjectOnClipboardIsA(CTestSibling::SGetClassInfo()));

        // Objects copied while editing a game and outside it do not mix.
        s_Editing = !c.m_Editing;
        // The entry is still there, but with the state flipped the lookup goes to the other
        // format, which is empty.
        EXPECT_EQ(Clip()->GetObjectFromClipboard(false), nullptr);
        EXPECT_EQ(Clip()->GetClassInfoFromClipboardObject(), nullptr);
    }
}

TEST_F(ObjectClipboardTest, NestedObjectsAndTheOlderFormatPaste)
{
    CTestClipHolder holder;
    holder.ResetToDefault();
    // The holder takes over this object; the test never deletes it. Using a derived class checks
    // that the block records the component's actual class, not the declared one.
    holder.m_pComponent = new CTestDerived;
    holder.m_pComponent->ResetToDefault();
    holder.m_pComponent->m_Percent = 12;
    Clip()->CopyToClipboard(&holder);
    const std::string block = Entry("CObject 2.0");
    ASSERT_FALSE(block.empty());

    // Only the older format present: it is read as a fallback.
    ClearObjectFormats();
    // The block was saved before the formats were cleared, so the same bytes now exist under the
    // older name alone.
    PutEntry("CObject", block);
    CObject* pasted = Clip()->GetObjectFromClipboard(false);
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->IsSame(&holder));
    delete pasted;
    EXPECT_TRUE(Clip()->ObjectOnClipboardIsA(CTestClipHolder::SGetClassInfo()));
}

TEST_F(ObjectClipboardTest, TextTravelsAsAStringObject)
{
    CStringWrappedInAnObject wrapped(CJString("abc"));
    CJString description;
    wrapped.GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCharPtr(), "abc");

    Clip()->CopyToClipboard(&wrapped);
    CJString text;
    ASSERT_TRUE(CClipboard::Instance()->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "abc");
    // A string object is put on the clipboard as plain text, leaving the object format empty.
    EXPECT_TRUE(Entry("CObject 2.0").empty());

    // Passing true allows plain text to be wrapped in a new string object; with false, as below,
    // the same clipboard yields nothing.
    CObject* pasted = Clip()->GetObjectFromClipboard(true);
    CStringWrappedInAnObject* string = TemplateSafeCast<CStringWrappedInAnObject>(pasted);
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->m_String.GetCharPtr(), "abc");
    delete pasted;
    EXPECT_EQ(Clip()->GetObjectFromClipboard(false), nullptr);
    EXPECT_EQ(Clip()->GetClassInfoFromClipboardObject(), nullptr);
    // Even the root class does not match, so plain text never counts as an object in this query.
    EXPECT_FALSE(Clip()->ObjectOnClipboardIsA(CObject::SGetClassInfo()));

    // An object on the clipboard wins over text.
    CTestValues values;
    values.ResetToDefault();
    Clip()->CopyToClipboard(&values);
    pasted = Clip()->GetObjectFromClipboard(true);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetClassInfo(), CTestValues::SGetClassInfo());
    delete pasted;

    // A string object itself goes through the object formats as well when it arrives as a block.
    PutEntry("CObject 2.0", "CStringWrappedInAnObject\r\n{\r\n\tString=xyz\r\n}\r\n");
    // False is enough here, because the string arrives in an object format and not as plain text.
    pasted = Clip()->GetObjectFromClipboard(false);
    string = TemplateSafeCast<CStringWrappedInAnObject>(pasted);
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->m_String.GetCharPtr(), "xyz");
    delete pasted;
}

TEST_F(ObjectClipboardTest, ForeignOrCorruptContentsAreRefusedWithoutEndingTheProcess)
{
    // The cases cover classes that cannot be created, contents without a usable class line, blocks
    // that end early, and the same troubles one level down in the holder's component.
    const struct {
        const char* m_Name;
        // A std::string because the junk case contains zero bytes; it is built with its explicit
        // length of 11, where a plain literal would stop at the first zero.
        std::string m_Bytes;
    } cases[] = {
        {"unknown class", "CNoSuchClassAnywhere\r\n{\r\n}\r\n"},
        {"abstract class", "CTestAbstractBase\r\n{\r\n}\r\n"},
        {"the root class", "CObject\r\n{\r\n}\r\n"},
        {"no class line", "\r\n\r\n"},
        {"binary junk", std::string("\x01\x02\xff\xfe\x00junk\x00\x7f", 11)},
        {"nested unknown class", "CTestClipHolder\r\n{\r\n\tComponent=CNoSuchComponent\r\n\t{\r\n\t}\r\n}\r\n"},
        {"nested class of the wrong kind", "CTestClipHolder\r\n{\r\n\tComponent=CTestOneProperty\r\n\t{\r\n\t}\r\n}\r\n"},
        {"nested abstract class", "CTestClipHolder\r\n{\r\n\tComponent=CTestAbstractBase\r\n\t{\r\n\t}\r\n}\r\n"},
        {"cut off before its closing brace", "CTestValues\r\n{\r\n\tCount=3\r\n"},
        {"nested object cut off", "CTestClipHolder\r\n{\r\n\tComponent=CTestValues\r\n\t{\r\n\tCount=3\r\n"},
        {"block after an unknown key", "CTestSwallowsKeys\r\n{\r\n\tStray=1\r\n\t{\r\n\t}\r\n}\r\n"},
    };
    // Copied before the loop, so that each refused read can be shown to leave the global as it
    // was.
    const CJString lastFile(LastPropertyFileOpened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        PutEntry("CObject 2.0", c.m_Bytes);
        CObject* pasted = nullptr;
        CClassInfo* classInfo = nullptr;
        // Starts as true, so the check below passes only if the query really ran and answered
        // false.
        bool isA = true;
        // All three ways of looking at the clipboard run under the catcher, so a fatal exit in any
        // of them becomes a failed expectation with its output shown.
        FatalResult result = CatchFatal([&] {
            pasted = Clip()->GetObjectFromClipboard(true);
            classInfo = Clip()->GetClassInfoFromClipboardObject();
            // Asking for the root class is the widest question possible: any object that was
            // accepted would answer true.
            isA = Clip()->ObjectOnClipboardIsA(CObject::SGetClassInfo());
        });
        EXPECT_FALSE(result.exited) << result.output;
        EXPECT_EQ(pasted, nullptr);
        EXPECT_EQ(classInfo, nullptr);
        EXPECT_FALSE(isA);
        // Does nothing for the expected null, and frees the object if a case was wrongly accepted.
        delete pasted;
        EXPECT_STREQ(LastPropertyFileOpened.GetCharPtr(), lastFile.GetCharPtr());
    }
}

}  // namespace
