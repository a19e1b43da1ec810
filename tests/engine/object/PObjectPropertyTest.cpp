/*
 * Checks fields that point to an object the owner holds, in their text, binary and network forms.
 * In each form the class travels with the object, so reading must decide whether to keep the
 * present object, replace it, delete it or refuse the class. Most cases work on the Spare field of
 * CTestEveryType, which is null by default and accepts CTestPart and classes derived from it. Some
 * calls go straight to the descriptor, others read the whole owner, which also shows that the keys
 * after the field are still found.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FatalCatcher.h"
#include "runtime/MemFile.h"
#include "object/NetworkMessageStream.h"
#include "PropertyTestClasses.h"
#include "TestClasses.h"

namespace {

// The cast is unchecked, so the key must go on naming an object pointer property of
// CTestEveryType.
const CPObjectProperty* SpareProperty()
{
    return static_cast<const CPObjectProperty*>(CTestEveryType::SGetClassInfo()->FindProperty("Spare"));
}

// Title follows the entry under test, so the text has an ordinary key after the object's block. An
// entry with a block must bring its own braces and indentation.
std::string WithSpare(const std::string& spareEntry)
{
    return "CTestEveryType\n{\n\tSpare=" + spareEntry + "\n\tTitle=After\n}\n";
}

}  // namespace

TEST(PObjectProperty, ANullFieldIsTheKeyAloneAndReadingItDeletesTheObject)
{
    CTestEveryType object;
    object.ResetToDefault();
    ASSERT_NE(object.m_pMainPart, nullptr);  // made from its default class
    EXPECT_EQ(object.m_pSpare, nullptr);
    const std::string text = ObjectText(object);
    EXPECT_NE(text.find("\tMain Part=CTestPart\r\n\t{\r\n\t\tStrength=3\r\n\t\tLabel=\r\n\t}\r\n\tSpare=\r\n}\r\n"),
              std::string::npos)
        << text;

    // Puts an object in place first, so the null afterwards can only come from reading the empty
    // value.
    object.m_pSpare = new CTestFancyPart;
    object.SetPropertyFromAscii(SpareProperty(), "", nullptr);
    EXPECT_EQ(object.m_pSpare, nullptr);
}

TEST(PObjectProperty, ReadingTheClassTheFieldHoldsKeepsTheSameObject)
{
    CTestEveryType object;
    // The class name is in lower case on purpose: class names in text are matched without regard
    // to case.
    ASSERT_TRUE(ReadObjectText(object, "CTestEveryType\n{\n\tSpare=ctestfancypart\n\t{\n\t\tGlow=0.5\n\t}\n}\n"));
    ASSERT_NE(object.m_pSpare, nullptr);
    EXPECT_EQ(object.m_pSpare->GetClassInfo(), CTestFancyPart::SGetClassInfo());
    EXPECT_EQ(static_cast<CTestFancyPart*>(object.m_pSpare)->m_Glow, 0.5f);

    CObjectStream stream;
    OpenMemoryReader(stream, "{\n\tGlow=0.75\n}\n", CObjectStream::eReferencesOff);
    CTestPart* before = object.m_pSpare;
    // The text below does not mention Strength, so finding the default 3 afterwards, not 42, shows
    // that the kept object was reset.
    before->m_Strength = 42;
    // The class name is passed as the value and the stream starts at the opening brace, just as it
    // stands after a reader has consumed the key line.
    SpareProperty()->SetValueFromAscii(AsInstanceData(&object), "CTestFancyPart", &stream);
    EXPECT_EQ(object.m_pSpare, before);
    EXPECT_EQ(object.m_pSpare->m_Strength, 3);  // reset before the block is read
    EXPECT_EQ(static_cast<CTestFancyPart*>(object.m_pSpare)->m_Glow, 0.75f);

    // Another class replaces it.
    CObjectStream other;
    OpenMemoryReader(other, "{\n\tStrength=5\n}\n", CObjectStream::eReferencesOff);
    SpareProperty()->SetValueFromAscii(AsInstanceData(&object), "CTestPart", &other);
    ASSERT_NE(object.m_pSpare, nullptr);
    EXPECT_EQ(object.m_pSpare->GetClassInfo(), CTestPart::SGetClassInfo());
    EXPECT_EQ(object.m_pSpare->m_Strength, 5);
}

TEST(PObjectProperty, UnknownUnrelatedAndAbstractClassesStopShippedDataAndFailOutsideData)
{
    struct Case {
        const char* value;
        const char* message;
    } cases[] = {
        {"CNoSuchClass", "Tried to use an unknown class \"CNoSuchClass\" for a \"Spare\" (CTestPart). Last file opened = "},
        {"CTestStranger", "Tried to use a CTestStranger for a Spare when a CTestPart is expected. Last file opened = "},
        {"CTestAbstractPart",
         "Tried to use the abstract class \"CTestAbstractPart\" for a \"Spare\" (CTestPart). Last file opened = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = WithSpare(std::string(c.value) + "\n\t{\n\t}");
        CTestEveryType object;
        // The object is declared outside the lambda because the second read below uses it again
        // with the same text.
        const FatalResult fatal = CatchFatal([&] { ReadObjectText(object, text); });
        EXPECT_TRUE(fatal.exited);
        EXPECT_EQ(fatal.status, -1);
        EXPECT_NE(fatal.output.find("Invalid class type"), std::string::npos) << fatal.output;
        EXPECT_NE(fatal.output.find(c.message), std::string::npos) << fatal.output;

        std::string failure;
        // The third argument marks the data as coming from outside. Now the read must return false
        // with a message that names the class, and the field must stay null, so that no object of
        // a refused class is left in it.
        EXPECT_FALSE(ReadObjectText(object, text, true, &failure));
        EXPECT_NE(failure.find(c.value), std::string::npos) << failure;
        EXPECT_EQ(object.m_pSpare, nullptr);
    }
}

TEST(PObjectProperty, OwnerKeysCanCarryThePointedObjectsKeysInline)
{
    CTestEveryType object;
    // Strength and Label are keys of the part, not of the owner, yet they land in the object at
    // m_pMainPart. Title then goes to the owner again.
    ASSERT_TRUE(ReadObjectText(object, "CTestEveryType\n{\n\tStrength=7\n\tLabel=inline\n\tTitle=After\n}\n"));
    ASSERT_NE(object.m_pMainPart, nullptr);
    EXPECT_EQ(object.m_pMainPart->m_Strength, 7);
    EXPECT_EQ(std::string(object.m_pMainPart->m_Label.GetCharPtr()), "inline");
    EXPECT_EQ(std::string(object.m_Title.GetCharPtr()), "After");
}

TEST(PObjectProperty, BinaryFormIsTheClassNameThenTheObject)
{
    CTestEveryType object;
    object.ResetToDefault();
    CObjectStream writer;
    writer.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    SpareProperty()->WriteBin(AsInstanceData(&object), &writer);
    // A null field takes a single byte, the terminator of an empty class name.
    EXPECT_EQ(writer.GetLength(), 1);

    // A stored class that is no part is refused on outside data.
    CTestStranger stranger;
    stranger.ResetToDefault();
    // CTestStranger has 13 letters; the length 14 also keeps the terminating zero, which the
    // constructor without a length would drop and which the reader needs to find the end of the
    // name.
    std::string bytes = std::string("CTestStranger", 14) + WriteBinaryToMemory(stranger, CObjectStream::eReferencesOff);
    CObjectStream reader;
    OpenMemoryReader(reader, bytes, CObjectStream::eReferencesOff);
    reader.SetDataIsFromOutside(true);
    EXPECT_FALSE(SpareProperty()->ReadBin(AsInstanceData(&object), &reader));
    EXPECT_EQ(object.m_pSpare, nullptr);
    EXPECT_NE(std::string(reader.GetLoadFailureMessage().GetCharPtr()).find("CTestStranger"), std::string::npos);

    object.m_pSpare = new CTestFancyPart;
    object.m_pSpare->ResetToDefault();
    static_cast<CTestFancyPart*>(object.m_pSpare)->m_Glow = 2.0f;
    CTestEveryType back;
    ASSERT_TRUE(ReadObjectBinary(back, WriteBinaryToMemory(object, CObjectStream::eReferencesOff)));
    ASSERT_NE(back.m_pSpare, nullptr);
    EXPECT_EQ(back.m_pSpare->GetClassInfo(), CTestFancyPart::SGetClassInfo());
    EXPECT_TRUE(back.IsSame(&object));
}

TEST(PObjectProperty, AClonedDescriptorMakesTheSameDefaultFromItsStoredText)
{
    // Nothing but the classes is given, so the default instance must be of the second class,
    // CTestFancyPart, and not of the base class that the field accepts.
    CPObjectProperty declared("Part", 0, sizeof(CObject*), nullptr, CTestPart::SGetClassInfo(), eEditable,
                              CTestFancyPart::SGetClassInfo());
    std::unique_ptr<CProperty> clone(declared.Clone());
    std::unique_ptr<CObject> made(static_cast<CPObjectProperty*>(clone.get())->CreateInstanceOfDefaultValue());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassInfo(), CTestFancyPart::SGetClassInfo());
    EXPECT_EQ(static_cast<CTestFancyPart*>(made.get())->m_Glow, 0.25f);

    CTestPart prototype;
    prototype.ResetToDefault();
    prototype.m_Strength = 11;
    // From here on the default is a particular state and not just a class. Each instance made from
    // it must equal the prototype but be a separate object, since the caller owns and deletes what
    // it gets.
    declared.SetDefaultValue(&prototype);
    std::unique_ptr<CObject> fromText(declared.CreateInstanceOfDefaultValue());
    ASSERT_NE(fromText, nullptr);
    EXPECT_TRUE(fromText->IsSame(&prototype));
    EXPECT_NE(fromText.get(), static_cast<CObject*>(&prototype));
    // The stored text serves every later default too.
    std::unique_ptr<CObject> again(declared.CreateInstanceOfDefaultValue());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsSame(&prototype));
}

TEST(PObjectProperty, DeltasOfAnUnchangedClassStartWithTwoTrueFlags)
{
    CTestEveryType previous, current;
    previous.ResetToDefault();
    current.ResetToDefault();
    const CPObjectProperty* main =
        static_cast<const CPObjectProperty*>(CTestEveryType::SGetClassInfo()->FindProperty("Main Part"));
    CNetworkMessageStream stream;
    main->WriteDeltasToNetwork(AsInstanceData(&current), &stream, AsInstanceData(&previous));
    ASSERT_GE(stream.GetLength(), 1u);
    // Flags fill a byte from its lowest bit upwards, so the first two written are bits 0 and 1,
    // and both being true gives 3.
    EXPECT_EQ(stream.GetBuffer()[0] & 3, 3);

    // A new derived class travels by its name; the receiver makes one.
    CNetworkMessageStream sender, receiver;
    // Both ends begin from the same fresh state before a class name is exchanged.
    sender.ReInitRemapManager();
    receiver.ReInitRemapManager();
    current.m_pSpare = new CTestFancyPart;
    SpareProperty()->WriteDeltasToNetwork(AsInstanceData(&current), &sender, AsInstanceData(&previous));
    // The sender's bytes are copied into a second stream, so the receiver has only what would
    // really arrive.
    receiver.FillBuffer(sender.GetBuffer(), sender.GetLength());
    CTestEveryType received;
    received.ResetToDefault();
    SpareProperty()->ReadDeltasFromNetwork(AsInstanceData(&received), &receiver);
    EXPECT_FALSE(receiver.GetFailed());
    ASSERT_NE(received.m_pSpare, nullptr);
    EXPECT_EQ(received.m_pSpare->GetClassInfo(), CTestFancyPart::SGetClassInfo());
}
