/*
 * Pins down the text form of objects: the exact bytes written, what the reader tolerates, which
 * faults fail a read, and how loading and saving named files behave. Most cases feed a string
 * through a memory stream into ReadAscii and then look at fields, while the file cases work in a
 * temporary folder and compare whole file contents. Faults come in two kinds, those that end the
 * process and those that only return a failure with a message, and CatchFatal tells them apart.
 * LastPropertyFileOpened and the user base prefix are shared by the whole process, so a test that
 * changes one puts it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "object/ClassInfoList.h"
#include "FailingSaves.h"
#include "FatalCatcher.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "object/ReferencePatcher.h"
#include "TestClasses.h"

namespace {

// Reads text into an object; the failure message (when asked) is the stream's.
bool ReadText(CObject& object, const std::string& text, std::string* failure = nullptr,
              CObjectStream::CReferenceOption option = CObjectStream::eReferencesOff)
{
    CObjectStream stream;
    OpenMemoryReader(stream, text, option);
    const bool ok = object.ReadAscii(&stream);
    // The message is copied into the caller's string here because the stream that holds it is
    // destroyed on return.
    if (failure)
        *failure = stream.GetLoadFailureMessage().GetCharPtr();
    return ok;
}

CObject* LoadFromBuffer(const std::string& text, CJString* error, bool outside)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), text.size());
    // Writing leaves the position at the end of the buffer, so without this rewind the load would
    // start where there is nothing left to read.
    buffer->SeekAbsolute(0);
    return CObject::NewAndLoad(buffer, 0, nullptr, false, true, false, error, outside);
}

// Every byte counts here: key order, tabs, CRLF and number format. The free float shows as
// 0.10000000149 because the nearest float to 0.1 is slightly larger than 0.1. Adding a field to
// CTestValues, or changing a default, means changing this text.
const char kDefaultValuesText[] =
    "CTestValues\r\n"
    "{\r\n"
    "\tCount=5\r\n"
    "\tPercent=50\r\n"
    "\tLong Value=-1\r\n"
    "\tMode=none\r\n"
    "\tBig=7\r\n"
    "\tHuge=8\r\n"
    "\tEnabled=1\r\n"
    "\tBit One=0\r\n"
    "\tBit Four=1\r\n"
    "\tSpeed=2.5\r\n"
    "\tFree Float=0.10000000149\r\n"
    "\tWide=1234567890123\r\n"
    "}\r\n";

}  // namespace

TEST(ObjectText, WriterFormsClassLineBracesTabsAndCRLF)
{
    CTestOneProperty one;
    one.ResetToDefault();
    one.m_Value = 3;
    EXPECT_EQ(WriteTextToMemory(one, CObjectStream::eReferencesOff), "CTestOneProperty\r\n{\r\n\tValue=3\r\n}\r\n");

    CTestValues values;
    values.ResetToDefault();
    EXPECT_EQ(WriteTextToMemory(values, CObjectStream::eReferencesOff), kDefaultValuesText);
}

TEST(ObjectText, ReaderIsCaseInsensitiveAndSkipsWhatItDoesNotKnow)
{
    CTestValues values;
    // The class line has blanks on both sides and the closing brace has blanks before it. The
    // unknown key brings a nested block whose own braces must be matched, or the inner closing
    // brace would end the object before percent is read. Mode is given as a number, 3, although
    // the writer uses a name such as none, and it lands in m_Flags. An empty value for Free Float
    // reads as 0, not as the default.
    const std::string text =
        "  CTestValues  \n"
        "{\n"
        "\tCOUNT=12\n"
        "\t----------  a separator\n"
        "\n"
        "\tUnknown Key=CSomeClass\n"
        "\t{\n"
        "\t\tInner=1\n"
        "\t\tDeeper=CMore\n"
        "\t\t{\n"
        "\t\t}\n"
        "\t}\n"
        "\tpercent=30\n"
        "\tLone Unknown=5\n"
        "\tMode=3\n"
        "\tNo equals on this line\n"
        "\tFree Float=\n"
        "----------\n"
        "   }\n";
    ASSERT_TRUE(ReadText(values, text));
    EXPECT_EQ(values.m_Count, 12);
    EXPECT_EQ(values.m_Percent, 30);
    EXPECT_EQ(values.m_Flags, 3u);
    EXPECT_EQ(values.m_Free, 0.0f);
    EXPECT_EQ(values.m_Wide, 1234567890123LL);  // untouched keys hold their defaults

    // Two old spellings still reach their fields: Numbr sets m_Number and Old Name sets
    // m_OldNumber. Gone Key sets nothing, and its block has to be skipped whole so that Old Name
    // after it is still seen.
    CTestCustomKeys custom;
    ASSERT_TRUE(ReadText(custom, "CTestCustomKeys\n{\n\tNumbr=4\n\tGone Key=CWhatever\n\t{\n\t\tA=1\n\t}\n"
                                 "\tOld Name=9\n}\n"));
    EXPECT_EQ(custom.m_Number, 4);
    EXPECT_EQ(custom.m_OldNumber, 9);
}

TEST(ObjectText, StructuralFaultsFailTheRead)
{
    struct Case {
        const char* text;
        const char* failure;  // the stream's message, or "" for none
    };
    // In the first case the closing brace is followed by two blanks, and it does not count as the
    // closing line, although blanks before the brace are accepted. The empty messages mark faults
    // that only return false, so a caller cannot rely on a message being there after each failure.
    const Case cases[] = {
        {"CTestValues\n{\n\tCount=1\n}  \n", "Corrupt file missing closing '}' in CTestValues"},
        {"CTestValues\n{\n\tCount=1\n", "Corrupt file missing closing '}' in CTestValues"},
        {"CTestValues\n\tCount=1\n}\n", ""},         // no "{"
        {"CTestDerived\n{\n}\n", ""},               // a class this object is not of
        {"CNoSuchClassAnywhere\n{\n}\n", ""},       // no such class
        {"", ""},                                   // nothing at all
    };
    for (const Case& c : cases) {
        CTestValues values;
        std::string failure;
        EXPECT_FALSE(ReadText(values, c.text, &failure)) << c.text;
        EXPECT_EQ(failure, c.failure) << c.text;
    }
    // A derived object reads its base's text.
    CTestDerived derived;
    // Only Count is in the text, so the derived field must come from the defaults: ReadAscii
    // resets the object before it reads the keys.
    EXPECT_TRUE(ReadText(derived, "CTestValues\n{\n\tCount=2\n}\n"));
    EXPECT_EQ(derived.m_Count, 2);
    EXPECT_EQ(derived.m_Extra, 42);
}

TEST(ObjectText, ObjectIDCountsOnlyBeforeTheFirstKey)
{
    CTestValues first;
    CObjectStream stream;
    // Two objects follow each other in one stream and share its reference patcher. In the first,
    // Object ID comes before Count, so 0x10 is recorded for it. In the second it comes after Count
    // and is passed over like an unknown key: 0x20 stays unrecorded, yet reading goes on and
    // Percent becomes 7.
    OpenMemoryReader(stream,
                     "CTestValues\n{\n\tReferenced Object List Location=0x00420042\n\tObject ID=0x10\n\tCount=1\n}\n"
                     "CTestValues\n{\n\tCount=1\n\tObject ID=0x20\n\tPercent=7\n}\n",
                     CObjectStream::eReferencesOn);
    ASSERT_TRUE(first.ReadAscii(&stream));
    CTestValues second;
    ASSERT_TRUE(second.ReadAscii(&stream));
    EXPECT_EQ(second.m_Percent, 7);
    CReferencePatcher* patcher = stream.GetReferencePatcher();
    EXPECT_EQ(patcher->GetNewAddress(0x10), &first);
    EXPECT_EQ(patcher->GetNewAddress(0x20), nullptr);
    EXPECT_EQ(patcher->GetNewAddress(0x99), nullptr);
}

TEST(ObjectText, UnexpectedBraceIsFatalForShippedDataAndAFailureForOutsideData)
{
    const std::string text = "CTestSwallowsKeys\n{\n\tUnknown=CSomething\n\t{\n\t\tA=1\n\t}\n}\n";
    const std::string message =
        "Found unexpected '{' while parsing class \"CTestSwallowsKeys\" in file \"Shipped/Thing.txt\".  "
        "ReadCustomProperties was likely overridden without calling through to the base class for unhandled "
        "properties.";
    // The fatal message quotes this global, so the test sets it to a known name and keeps the old
    // value to restore.
    const CJString saved = LastPropertyFileOpened;
    LastPropertyFileOpened = "Shipped/Thing.txt";
    FatalResult r = CatchFatal([&] {
        CTestSwallowsKeys object;
        ReadText(object, text);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.output, "SYSTEM MESSAGE: Fatal Error ... " + message + "\n");

    CJString error;
    // The same text, now marked as coming from outside, must return null and put the message in
    // the error string. The text is unchanged, so the flag alone decides between ending the
    // process and failing the load.
    FatalResult outside = CatchFatal([&] { EXPECT_EQ(LoadFromBuffer(text, &error, true), nullptr); });
    // Restored only after the second load, since the message from that load quotes the file name
    // as well.
    LastPropertyFileOpened = saved;
    EXPECT_FALSE(outside.exited);
    EXPECT_EQ(std::string(error.GetCharPtr()), message);
}

TEST(ObjectText, OutsideDataWithAnUnknownClassFailsWithAMessage)
{
    CJString error;
    FatalResult r = CatchFatal([&] {
        EXPECT_EQ(LoadFromBuffer("CDownloadedFromTheFuture\n{\n}\n", &error, true), nullptr);
    });
    EXPECT_FALSE(r.exited);
    EXPECT_STREQ(error.GetCharPtr(), "Tried to use an unknown class CDownloadedFromTheFuture");
}

TEST(ObjectText, DeepNestingFailsInsteadOfExhaustingTheStack)
{
    // A skipped block may nest as deep as it likes: counting braces needs no recursion.
    std::string text = "CTestValues\n{\n\tJunk=CJunk\n";
    // Each brace stands on its own line. The count rises to 5000 and falls back to zero at the
    // last closing brace, so the Count=3 that follows belongs to the object again.
    for (int i = 0; i < 5000; ++i)
        text += "{\n";
    for (int i = 0; i < 5000; ++i)
        text += "}\n";
    text += "\tCount=3\n}\n";
    CTestValues values;
    ASSERT_TRUE(ReadText(values, text));
    EXPECT_EQ(values.m_Count, 3);

    // Reads that nest objects stop at the limit with a message.
    CObjectStream stream;
    OpenMemoryReader(stream, "CTestValues\n{\n}\n", CObjectStream::eReferencesOff);
    // Uses up the nesting allowance by hand, so no deeply nested text is needed. The object's text
    // is valid in itself; ReadAscii fails only because it needs one level more than the limit.
    for (uint32_t i = 0; i < CObjectStream::kMaxReadNesting; ++i)
        ASSERT_TRUE(stream.EnterNestedRead());
    CTestValues tooDeep;
    EXPECT_FALSE(tooDeep.ReadAscii(&stream));
    EXPECT_TRUE(stream.GetLoadHasFailed());
}

TEST(ObjectText, PartialReadsEndBeforeRepeatedClosingOrForeignKeys)
{
    CObjectStream stream;
    OpenMemoryReader(stream, "Count=1\nPercent=2\nCount=3\nPercent=4\nForeign=1\nCount=9\n}\n",
                     CObjectStream::eReferencesOff);
    CTestValues first;
    CTestValues second;
    CTestValues third;
    first.ResetToDefault();
    second.ResetToDefault();
    third.ResetToDefault();
    // The first read takes Count=1 and Percent=2 and stops at the second Count, because a repeated
    // key means the next object has begun. The second read takes 3 and 4 and stops at Foreign. In
    // both cases the line that ended the read stays in the stream, which is why ReadLine below
    // still returns it.
    ASSERT_TRUE(first.ReadAsciiNoReset(&stream, true));
    ASSERT_TRUE(second.ReadAsciiNoReset(&stream, true));
    EXPECT_EQ(first.m_Count, 1);
    EXPECT_EQ(first.m_Percent, 2);
    EXPECT_EQ(second.m_Count, 3);
    EXPECT_EQ(second.m_Percent, 4);
    CJString line;
    ASSERT_TRUE(stream.ReadLine(&line));
    EXPECT_STREQ(line.GetCharPtr(), "Foreign=1");
    // With the foreign line consumed by hand, this read takes Count=9 and leaves the closing brace
    // for whoever reads next.
    ASSERT_TRUE(third.ReadAsciiNoReset(&stream, true));
    EXPECT_EQ(third.m_Count, 9);
    ASSERT_TRUE(stream.ReadLine(&line));
    EXPECT_STREQ(line.GetCharPtr(), "}");
}

TEST(ObjectText, NewAndLoadFromFiles)
{
    CTempFolder folder;
    const CJString saved = LastPropertyFileOpened;

    // Blank lines only: nothing, no message, the last file name untouched.
    WriteWholeFile(folder / "blank.txt", "\r\n   \r\n\t\r\n");
    // CatchFatal surrounds this load because the call asks for unknown classes to be fatal; a
    // blank file must not count as one.
    CJString path((folder / "blank.txt").c_str());
    CJString error;
    FatalResult r = CatchFatal([&] { EXPECT_EQ(CObject::NewAndLoad(&path, 0, false, nullptr, false, true, &error), nullptr); });
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.output, "");
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_EQ(LastPropertyFileOpened.Compare(saved), 0);

    // An unknown class, not fatal: the corrupt-file message.
    WriteWholeFile(folder / "unknown.txt", "CNoSuchClassAnywhere\r\n{\r\n}\r\n");
    path = (folder / "unknown.txt").c_str();
    EXPECT_EQ(CObject::NewAndLoad(&path, 0, false, nullptr, false, false, &error), nullptr);
    EXPECT_EQ(std::string(error.GetCharPtr()),
              "Corrupt file (no class name) (\"" + (folder / "unknown.txt") + "\", line 1)");

    // A good file, resaved in the current form (the legacy key becomes the current one).
    WriteWholeFile(folder / "custom.txt", "CTestCustomKeys\n{\n\tNumbr=4\n}\n");
    path = (folder / "custom.txt").c_str();
    CObject* loaded = nullptr;
    // The true after the flags asks for the file to be written back, and the address of loaded
    // receives the object as well as the return value. The resave turns Numbr into Number and bare
    // line feeds into CRLF.
    CObject* object = CObject::NewAndLoad(&path, 0, true, &loaded, false, true, &error);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(loaded, object);
    EXPECT_EQ(static_cast<CTestCustomKeys*>(object)->m_Number, 4);
    EXPECT_EQ(ReadWholeFile(folder / "custom.txt"), "CTestCustomKeys\r\n{\r\n\tNumber=4\r\n}\r\n");
    delete object;
    EXPECT_EQ(LastPropertyFileOpened.Compare(saved), 0);

    // A failed read deletes the object and clears the loaded pointer.
    WriteWholeFile(folder / "broken.txt", "CTestValues\n{\n\tCount=1\n");
    path = (folder / "broken.txt").c_str();
    // loaded still holds the address of the object deleted above, so the null check below proves
    // that a failed load overwrites the caller's pointer.
    EXPECT_EQ(CObject::NewAndLoad(&path, 0, false, &loaded, false, true, &error), nullptr);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(std::string(error.GetCharPtr()),
              "Corrupt file missing closing '}' in CTestValues (\"" + (folder / "broken.txt") + "\", line 3)");
}

TEST(ObjectText, ResavingWritesBackToTheFolderTheFileCameFrom)
{
    CTempFolder user;
    // The path below has no folder, so it can be found only through this prefix together with
    // FILE_BASE_USER. If the resave dropped that flag, the file in the user folder would keep its
    // old text.
    CFile::SetUserBasePrefix(user.Path().c_str());
    WriteWholeFile(user / "options.txt", "CTestCustomKeys\n{\n\tNumbr=6\n}\n");
    CJString path("options.txt");
    CJString error;
    CObject* object = CObject::NewAndLoad(&path, FILE_BASE_USER, true, nullptr, false, true, &error);
    // Cleared before the ASSERT, because a failing ASSERT leaves the function at once and would
    // let the prefix leak into later tests.
    CFile::SetUserBasePrefix(nullptr);
    ASSERT_NE(object, nullptr) << error.GetCharPtr();
    delete object;
    EXPECT_EQ(ReadWholeFile(user / "options.txt"), "CTestCustomKeys\r\n{\r\n\tNumber=6\r\n}\r\n");
}

// A packed object file is replaced whole or not at all: a write that fails part-way leaves the
// old file as it was, and the next write reads back.
TEST(ObjectText, APackedFileIsReplacedWholeOrNotAtAll)
{
    CTempFolder folder;
    const std::string file = folder / "values.bin";
    CTestValues values;
    values.ResetToDefault();
    values.m_Count = 3;
    ASSERT_TRUE(values.WriteAscii(file.c_str(), FILE_COMPRESSED));
    const std::string before = ReadWholeFile(file);
    ASSERT_FALSE(before.empty());
    // Packed data should not show the key names as plain text, so finding Count would mean that
    // the flag was ignored and the rest of the test proved nothing about packed files.
    EXPECT_EQ(before.find("Count"), std::string::npos) << "the file is not packed";

    values.m_Count = 7;
    {
        // Both helpers live only inside these braces, so the simulated full disk ends with the
        // block and the write after it can succeed.
        CRecordedSaveFailures failures;
        CDiskFullAfter disk(4);
        EXPECT_FALSE(values.WriteAscii(file.c_str(), FILE_COMPRESSED));
    }
    EXPECT_EQ(ReadWholeFile(file), before);

    ASSERT_TRUE(values.WriteAscii(file.c_str(), FILE_COMPRESSED));
    CJString path(file.c_str());
    CObject* loaded = CObject::NewAndLoad(&path, FILE_COMPRESSED, false, nullptr, false, true, nullptr, false);
    // The dynamic_cast catches a null or an object of another class, which makes the static_cast
    // on the next line valid.
    ASSERT_NE(dynamic_cast<CTestValues*>(loaded), nullptr);
    EXPECT_EQ(static_cast<CTestValues*>(loaded)->m_Count, 7);
    delete loaded;
}

TEST(ObjectText, WritingANamedFileLeavesAnUnchangedFileUntouched)
{
    CTempFolder folder;
    const std::string file = folder / "values.txt";
    CTestValues values;
    values.ResetToDefault();
    ASSERT_TRUE(values.WriteAscii(file.c_str(), 0));
    EXPECT_EQ(ReadWholeFile(file), kDefaultValuesText);

    struct stat before;
    // The content would be the same either way, so the inode is compared: a file replaced by
    // renaming a new one over it would have another inode number.
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_TRUE(values.WriteAscii(file.c_str(), 0));
    struct stat after;
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // the same file, never replaced

    // A changed value must still reach the disk; otherwise skipping the write for unchanged text
    // would pass the check above by never writing at all.
    values.m_Count = 77;
    ASSERT_TRUE(values.WriteAscii(file.c_str(), 0));
    CTestValues reread;
    ASSERT_TRUE(reread.ReadAscii(file.c_str(), 0));
    EXPECT_EQ(reread.m_Count, 77);
    EXPECT_TRUE(reread.IsSame(&values));

    // A missing folder is made only when asked for.
    const std::string nested = folder / "made/for/it.txt";
    // The same nested path is tried twice, so the first call must fail without leaving the folders
    // behind.
    EXPECT_FALSE(values.WriteAscii(nested.c_str(), 0));
    EXPECT_TRUE(values.WriteAscii(nested.c_str(), FILE_MAKE_FOLDERS));
    EXPECT_TRUE(reread.ReadAscii(nested.c_str(), 0));

    // A file that cannot be opened resets the object and answers false.
    reread.m_Count = 1;
    EXPECT_FALSE(reread.ReadAscii((folder / "missing.txt").c_str(), 0));
    EXPECT_EQ(reread.m_Count, 5);
}

TEST(ObjectText, ReferencesPutTheListLocationAndIdsInTheText)
{
    CTestWithReferences object;
    object.ResetToDefault();
    object.m_Number = 5;
    unsigned long size = 0;
    unsigned char* block = object.WriteToFlatMemoryBlock(&size);
    ASSERT_NE(block, nullptr);
    const std::string text(reinterpret_cast<const char*>(block), size);
    // The location line gives the byte offset of this list from the start of the block. Here the
    // lines before it take 21, 3, 45, 23, 11 and 3 bytes with their CRLFs, which adds up to 106,
    // so the text holds 0x0000006A.
    const size_t list = text.find("Referenced Objects\r\n");
    ASSERT_NE(list, std::string::npos);
    char location[80];
    std::snprintf(location, sizeof(location), "Referenced Object List Location=0x%08X", unsigned(list));
    EXPECT_EQ(text, std::string("CTestWithReferences\r\n{\r\n\t") + location +
                        "\r\n\tObject ID=0x00000001\r\n\tNumber=5\r\n}\r\nReferenced Objects\r\n{\r\n\t0\r\n}\r\n");

    CObject* back = CObject::NewFromFlatMemoryBlock(block, size);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsSame(&object));
    EXPECT_EQ(CObject::GetClassInfoFromFlatMemoryBlock(block, size), CTestWithReferences::SGetClassInfo());
    delete back;
    // The caller owns both results: the block is an array and needs delete[], while the object
    // made from it is deleted on its own.
    delete[] block;

    // A clipboard block naming no class fails without ending the process.
    const char bad[] = "CNoSuchClassAnywhere\r\n{\r\n}\r\n";
    // One is taken off the size so that the terminating zero of the literal is not part of the
    // block.
    FatalResult r = CatchFatal([&] {
        EXPECT_EQ(CObject::NewFromFlatMemoryBlock(reinterpret_cast<const unsigned char*>(bad), sizeof(bad) - 1),
                  nullptr);
    });
    EXPECT_FALSE(r.exited);
}

TEST(ObjectText, XmlNamesAreMadeLegalAndValuesEscaped)
{
    // A plain struct can stand in for an object here, since the descriptor needs only an address
    // and its offset, which is 0.
    struct CRecord {
        unsigned int m_Value;
    };
    unsigned int* typed = nullptr;
    // Each character that a tag name cannot hold becomes one underscore. The question mark and the
    // blank after it give two in a row, so the tag starts with Done__It_s.
    CUintProperty property("Done? It's A&B", 0, sizeof(unsigned int), typed, eEditable, 0u);
    // The record holds 3, so this name is written in place of the number, and its ampersand,
    // quotes and angle brackets must come out as entities.
    property.AddNamedSpecialValue(3, "Tom & \"Jerry\" <3>");
    CRecord record{3};
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    property.WriteXML(reinterpret_cast<CInstanceData*>(&record), &stream);
    // The length sizes the string first; the stream then has to be rewound, because writing left
    // it at the end.
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SeekAbsolute(0);
    stream.Read(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, "<Done__It_s_A_B>Tom &amp; &quot;Jerry&quot; &lt;3&gt;</Done__It_s_A_B>\r\n");

    CTestOneProperty one;
    one.ResetToDefault();
    CObjectStream objectStream;
    objectStream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    one.WriteXML(&objectStream);
    std::string xml(size_t(objectStream.GetLength()), '\0');
    objectStream.SeekAbsolute(0);
    objectStream.Read(xml.data(), xml.size());
    EXPECT_EQ(xml, "<CTestOneProperty>\r\n\t<Value>0</Value>\r\n</CTestOneProperty>\r\n");
}
