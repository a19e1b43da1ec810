/*
 * Runs a text property through text files, binary files, copying, dynamic registration and network
 * deltas. Most tests fill an object, write it to memory, read the result into a second object and
 * compare, so that writer and reader check each other; others feed in hand-written text where the
 * accepted input is wider than what is written. The translation hook and the registered dynamic
 * property outlive a single object: the hook is put back at the end of its test, while the
 * property stays registered.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/LocalizedText.h"
#include "object/NetworkMessageStream.h"
#include "PropertyTestClasses.h"
#include "TestClasses.h"

namespace {

// The cast is unchecked, so it holds only while Notes is declared as a CJStringProperty.
const CJStringProperty* NotesProperty()
{
    return static_cast<const CJStringProperty*>(CTestTexts::SGetClassInfo()->FindProperty("Notes"));
}

// Copies the characters into a string of its own, so a comparison does not depend on how long the
// CJString lives. The 16-bit texts are compared with Compare instead.
std::string Utf8Free(const CJString& text) { return text.GetCharPtr(); }

}  // namespace

TEST(JStringProperty, WritesEachTextOnTheKeyLineOrAsABlockAndReadsItBack)
{
    struct Case {
        const char* value;
        const char* written;  // the Notes entry as it appears in the file
    } cases[] = {
        {"one line", "\tNotes=one line\r\n"},
        {"", "\tNotes=\r\n"},
        {"two\nlines", "\tNotes=multi-line\r\n\t{\r\ntwo\nlines\r\n\t}\r\n"},
        {"  indented\n\nthird", "\tNotes=multi-line\r\n\t{\r\n  indented\n\nthird\r\n\t}\r\n"},
        // A text that is the block marker itself, or holds a bare CR, still reads back whole.
        {"Multi-Line", "\tNotes=multi-line\r\n\t{\r\nMulti-Line\r\n\t}\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CTestTexts texts;
        // The defaults give Caption its "Hello", which the checks below look for behind the Notes
        // entry.
        texts.ResetToDefault();
        texts.m_Notes = c.value;
        const std::string text = ObjectText(texts);
        // The search covers the line ends too: the key and brace lines end in CR LF, while line
        // breaks inside the text stay bare LFs.
        EXPECT_NE(text.find(c.written), std::string::npos) << text;
        // The entries after the block are still read as keys of the object.
        EXPECT_NE(text.find("\tCaption=Hello\r\n}\r\n"), std::string::npos) << text;

        CTestTexts back;
        ASSERT_TRUE(ReadObjectText(back, text));
        EXPECT_EQ(Utf8Free(back.m_Notes), c.value);
        EXPECT_EQ(Utf8Free(back.m_Caption.GetEnglishString()), "Hello");
    }

    // A line that is only "}" (after a LF or a bare CR) must neither end the block early nor
    // close the object: the text reads back whole and the keys after it still count.
    struct Brace {
        const char* value;
        // Differs from value where a bare CR comes back as LF: "a\r  } " is read as "a\n  } ",
        // with the spaces around the brace kept.
        const char* readBack;
    } braces[] = {{"end\n}\nmore", "end\n}\nmore"}, {"a\r  } ", "a\n  } "}, {"}", "}"}};
    for (const Brace& b : braces) {
        SCOPED_TRACE(b.value);
        CTestTexts texts;
        texts.ResetToDefault();
        texts.m_Notes = b.value;
        // Set away from the default "Hello", so finding "Later" proves that the key after the
        // block was read.
        texts.m_Caption.GetEnglishString() = "Later";
        CTestTexts back;
        ASSERT_TRUE(ReadObjectText(back, ObjectText(texts)));
        EXPECT_EQ(back.m_Notes.Compare(CJString(b.readBack)), 0);
        EXPECT_EQ(Utf8Free(back.m_Caption.GetEnglishString()), "Later");
    }
}

TEST(JStringProperty, AMultiLineBlockDropsALeadingEmptyLineAndTakesAnyCaseMarker)
{
    CTestTexts texts;
    // The block holds an empty line and "second". The empty line is dropped, the closing brace
    // counts despite the spaces around it, and the line break before it is not part of the value,
    // which leaves "second".
    ASSERT_TRUE(ReadObjectText(texts, "CTestTexts\n{\n\tNotes=MULTI-LINE\n\t{\n\nsecond\n  }  \n\tTitle=After\n}\n"));
    EXPECT_EQ(Utf8Free(texts.m_Notes), "second");
    EXPECT_EQ(Utf8Free(texts.m_Title), "After");
}

TEST(JStringProperty, SixteenBitTextSurvivesTheHexFormInBothShapes)
{
    // 0x263A does not fit in 8 bits, which forces the 16-bit form. One array is a single line, the
    // other has a line break and so needs the block; both end in 0.
    const uint16_t single[] = {'S', 'm', 'i', 'l', 'e', ' ', 0x263A, 0};
    const uint16_t lines[] = {0x263A, '\n', 'x', 0};
    for (const uint16_t* value : {single, lines}) {
        CTestTexts texts;
        texts.ResetToDefault();
        texts.m_Notes = CJString(value);
        const std::string text = ObjectText(texts);
        EXPECT_NE(text.find("UNICODE-HEX<"), std::string::npos);
        CTestTexts back;
        ASSERT_TRUE(ReadObjectText(back, text));
        EXPECT_TRUE(back.m_Notes.IsUnicode());
        EXPECT_EQ(back.m_Notes.Compare(CJString(value)), 0);
    }
}

TEST(JStringProperty, ReadingStoresDirectlyWhileCopyGoesThroughTheSetter)
{
    CTestTexts source;
    ASSERT_TRUE(ReadObjectText(source, "CTestTexts\n{\n\tTitle=Read\n}\n"));
    // Reading wrote m_Title without calling its setter. Code that relies on the setter's side
    // effects therefore sees nothing of a load, but does see a Copy.
    EXPECT_EQ(source.m_TitleSetterCalls, 0);
    EXPECT_EQ(Utf8Free(source.m_Title), "Read");

    CTestTexts copy;
    copy.Copy(&source);
    EXPECT_EQ(copy.m_TitleSetterCalls, 1);
    EXPECT_TRUE(copy.IsSame(&source));
    copy.m_Title = "read";  // case matters
    EXPECT_FALSE(copy.IsSame(&source));
}

TEST(JStringProperty, TheTranslationFollowsEveryChangeOfTheEnglishText)
{
    CLocalizedText::ProcessStringFunction old = LocalizedText.GetProcessStringFunction();
    // The prefix makes the local text differ from the English one, so each check shows which of
    // the two it got and whether the hook ran again.
    LocalizedText.SetProcessStringFunction([](CJString* text) { text->InsertString(0, CJString("T:")); });

    CTestTexts texts;
    texts.ResetToDefault();
    // Setting the default already runs the hook, before any file is read.
    EXPECT_EQ(Utf8Free(texts.m_Caption.GetLocalString()), "T:Hello");
    ASSERT_TRUE(ReadObjectText(texts, "CTestTexts\n{\n\tCaption=Bonjour\n}\n"));
    EXPECT_EQ(Utf8Free(texts.m_Caption.GetEnglishString()), "Bonjour");
    EXPECT_EQ(Utf8Free(texts.m_Caption.GetLocalString()), "T:Bonjour");
    // Files store the English text only.
    const std::string text = ObjectText(texts);
    EXPECT_NE(text.find("\tCaption=Bonjour\r\n"), std::string::npos);

    CTestTexts back;
    ASSERT_TRUE(ReadObjectBinary(back, WriteBinaryToMemory(texts, CObjectStream::eReferencesOff)));
    // The local text is rebuilt from the stored English text. Had the translated text been stored,
    // the hook would have given "T:T:Bonjour".
    EXPECT_EQ(Utf8Free(back.m_Caption.GetLocalString()), "T:Bonjour");

    // LocalizedText is shared by the whole program, so later tests would get the "T:" prefix if
    // the old function were not put back.
    LocalizedText.SetProcessStringFunction(old);
}

TEST(JStringProperty, ABinaryTextLongerThanTheFileFailsTheRead)
{
    CTestTexts texts;
    texts.ResetToDefault();
    texts.m_Title = "A title that will be cut short";
    std::string bytes = WriteBinaryToMemory(texts, CObjectStream::eReferencesOff);
    CTestTexts back;
    // The full bytes must read correctly first; only then does the failure below come from the 20
    // missing bytes.
    ASSERT_TRUE(ReadObjectBinary(back, bytes));
    EXPECT_EQ(Utf8Free(back.m_Title), "A title that will be cut short");
    bytes.resize(bytes.size() - 20);
    EXPECT_FALSE(ReadObjectBinary(back, bytes));
}

TEST(JStringProperty, WorksAsADynamicPropertyAndAsDeltas)
{
    // Both statics are initialised once per process, so a repeated run does not register the
    // property twice. The property is not deleted, because the class goes on referring to it.
    static CJStringProperty* s_pNickname =
        new CJStringProperty("Nickname", 0, sizeof(CJString), (CJString*)nullptr, eEditable, "none");
    static const bool s_Registered = [] {
        CTestStranger::SGetClassInfo()->RegisterDynamicProperty(s_pNickname,
                                                                CDynamicPropertyRegistry::eOfferedByEditor);
        return true;
    }();
    ASSERT_TRUE(s_Registered);

    CTestStranger stranger;
    stranger.ResetToDefault();
    EXPECT_EQ(Utf8Free(s_pNickname->GetValue(&stranger)), "none");
    ASSERT_TRUE(ReadObjectText(stranger, "CTestStranger\n{\n\tNickname=Bob\n}\n"));
    EXPECT_EQ(Utf8Free(s_pNickname->GetValue(&stranger)), "Bob");
    // Removing drops the object's own value, after which GetValue answers with the default "none"
    // again.
    stranger.Remove(s_pNickname);
    EXPECT_EQ(Utf8Free(s_pNickname->GetValue(&stranger)), "none");

    CTestTexts sent;
    sent.ResetToDefault();
    sent.m_Notes = "over\nthe wire";
    CNetworkMessageStream stream;
    NotesProperty()->WriteDeltasToNetwork(AsInstanceData(&sent), &stream, nullptr);
    CTestTexts received;
    received.ResetToDefault();
    // The same stream is written and then read: reading has its own position and begins at the
    // first byte.
    NotesProperty()->ReadDeltasFromNetwork(AsInstanceData(&received), &stream);
    EXPECT_FALSE(stream.GetFailed());
    EXPECT_EQ(Utf8Free(received.m_Notes), "over\nthe wire");
}
