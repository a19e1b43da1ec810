// Embedded objects (a whole object stored inside its owner) and the typed value lists that
// hold the named special values of float and 64-bit properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FatalCatcher.h"
#include "runtime/MemFile.h"
#include "object/ObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "TestClasses.h"

namespace {

// Tests objects stored inside other objects, and lists of named values typed as float or long
// long. Small persistent classes declare their fields in AddProperties, and the tests then drive
// those declarations through text, binary, copy, compare, editor and array calls. Most tests reset
// an object to its defaults first and change a field or two, so that each expected difference has
// one cause. The two row lists here are shared state: the recording property appends to them from
// const methods, so a test must clear them before it triggers the calls it wants to check.
std::vector<std::string> g_EditorRows;
std::vector<std::string> g_DoneRows;

// Records the rows the property window would be given.
class CRowRecordingIntProperty : public CIntProperty {
public:
    using CIntProperty::CIntProperty;
    // Stores the label exactly as the embedding property built it. A null label becomes "(null)",
    // because a std::string can't be built from a null pointer and the row should still differ
    // from an empty one.
    void CreateEditor(CObjectEditor*, CInstanceData*, const CProperty*, const char* label) const override
    {
        g_EditorRows.push_back(label ? label : "(null)");
    }
    // No label is passed at this stage, so the property's own key is recorded: "Width", without
    // the owner's prefix.
    void DoneCreatingEditors(CObjectEditor*, CInstanceData*) const override { g_DoneRows.push_back(GetName()); }
};

}  // namespace

class CTestDisplayOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestDisplayOptions, CObject)
    CTestDisplayOptions() { InitProperties(); }
    ~CTestDisplayOptions() override { FreeProperties(); }
    // Counts calls per object, which lets a test tell which of an owner's two embedded objects was
    // notified.
    void EditorDoneAttaching(CObjectEditor*) override { ++m_DoneAttaching; }

    // The initialisers differ from the declared defaults, so a field that holds 640 got it from
    // its property and not from here.
    int m_Width = 0;         // "Width", default 640
    int m_Height = 0;        // "Height", default 480, not editable
    bool m_Shadow = false;   // "Shadow", default true
    int m_DoneAttaching = 0;  // not persistent
};

class CTestOptionsOwner : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestOptionsOwner, CObject)
    CTestOptionsOwner() { InitProperties(); }
    ~CTestOptionsOwner() override { FreeProperties(); }

    int m_Volume = 0;                 // "Volume", default 5
    // Two members of one class, declared with different options, so a difference in how they
    // behave comes from the declaration and not from the type.
    CTestDisplayOptions m_Display;    // "Display", left out of text files while at its defaults
    CTestDisplayOptions m_Extra;      // "Extra"
};

// Float and 64-bit values with ranges and named special values.
class CTestSpecialValues : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestSpecialValues, CObject)
    CTestSpecialValues() { InitProperties(); }
    ~CTestSpecialValues() override { FreeProperties(); }

    // -1 lies outside both ranges, so it can survive a read only by being recognised as a special
    // value.
    float m_Limit = 0.0f;  // "Limit", 0..10, -1 named "Unlimited" and "Forever"
    long long m_Big = 0;   // "Big", 0..100, -1 named "None"
};

IMPLEMENT_PERSISTENT_CLASS(CTestDisplayOptions, 1.0f)

void CTestDisplayOptions::AddProperties()
{
    auto d = Declare<CTestDisplayOptions>();
    // The order of declaration is also the order of the keys in the text form, which the tests
    // compare character by character.
    d.Int<CRowRecordingIntProperty>("Width", &CTestDisplayOptions::m_Width).Default(640);
    // Not being editable affects the editor rows only: Height is still written to text and read
    // back. It uses the recording type as well, so that a row wrongly created for it would show
    // up.
    d.Int<CRowRecordingIntProperty>("Height", &CTestDisplayOptions::m_Height).Editable(eNotEditable).Default(480);
    d.Bool("Shadow", &CTestDisplayOptions::m_Shadow).Default(true);
}

IMPLEMENT_PERSISTENT_CLASS(CTestOptionsOwner, 1.0f)

void CTestOptionsOwner::AddProperties()
{
    auto d = Declare<CTestOptionsOwner>();
    d.Int("Volume", &CTestOptionsOwner::m_Volume).Default(5);
    d.Object("Display", &CTestOptionsOwner::m_Display).OmitFromTextIfDefault();
    // The class record is what lets this property allocate arrays of its class. "Display" is
    // declared without it, and its ArrayAlloc returns null.
    d.Object("Extra", &CTestOptionsOwner::m_Extra).WithClassRecord();
}

IMPLEMENT_PERSISTENT_CLASS(CTestSpecialValues, 1.0f)

void CTestSpecialValues::AddProperties()
{
    auto d = Declare<CTestSpecialValues>();
    // Two names share one value. Writing -1 gives the first, "Unlimited", while reading accepts
    // either.
    d.Float("Limit", &CTestSpecialValues::m_Limit)
        .Default(1.0f)
        .Range(0.0f, 10.0f)
        .SpecialValue(-1.0f, "Unlimited")
        .SpecialValue(-1.0f, "Forever");
    d.LongLong("Big", &CTestSpecialValues::m_Big).Range(0, 100).SpecialValue(-1, "None");
}

namespace {

// True only if the read succeeded and the stream recorded no failure, so a fault noted on the
// stream counts even when ReadAscii itself reports success.
bool ReadText(CObject& object, const std::string& text)
{
    CObjectStream stream;
    OpenMemoryReader(stream, text, CObjectStream::eReferencesOff);
    return object.ReadAscii(&stream) && !stream.GetLoadHasFailed();
}

CObject* LoadFromBuffer(const std::string& text, CJString* error, bool outside)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), text.size());
    // Writing leaves the position at the end of the data, so without this step the load would
    // start there and find nothing.
    buffer->SeekAbsolute(0);
    return CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, error, outside);
}

// The descriptor belongs to the class, not to an object. Callers pass the owner's instance data
// with each call, not the address of the embedded member.
const CProperty* OwnerProperty(const char* key) { return CTestOptionsOwner::SGetClassInfo()->FindProperty(key); }

}  // namespace

// ---- Embedded objects ----

TEST(ObjectProperty, TextFormNestsTheObjectsBlockAndRoundTripsThroughBinary)
{
    CTestOptionsOwner owner;
    owner.ResetToDefault();
    owner.m_Extra.m_Width = 800;
    const std::string text = WriteTextToMemory(owner, CObjectStream::eReferencesOff);
    // Display has every default and is left out; Extra's class name completes its key's line.
    EXPECT_EQ(text,
              "CTestOptionsOwner\r\n{\r\n\tVolume=5\r\n\tExtra=CTestDisplayOptions\r\n\t{\r\n\t\tWidth=800\r\n"
              "\t\tHeight=480\r\n\t\tShadow=1\r\n\t}\r\n}\r\n");

    // One field off its default brings back the whole block, with Width=640 and Height=480
    // included: leaving out defaults is decided for the object as a whole, not field by field.
    owner.m_Display.m_Shadow = false;
    const std::string changed = WriteTextToMemory(owner, CObjectStream::eReferencesOff);
    EXPECT_NE(changed.find("\tDisplay=CTestDisplayOptions\r\n\t{\r\n\t\tWidth=640\r\n\t\tHeight=480\r\n\t\tShadow=0\r\n"),
              std::string::npos)
        << changed;

    CTestOptionsOwner fromText;
    ASSERT_TRUE(ReadText(fromText, changed));
    EXPECT_TRUE(fromText.IsSame(&owner));
    // The binary is written from the object that was read from text, so a loss in either format
    // would show in the final comparison with the first text.
    CTestOptionsOwner fromBinary;
    CObjectStream stream;
    OpenMemoryReader(stream, WriteBinaryToMemory(fromText, CObjectStream::eReferencesOff), CObjectStream::eReferencesOff);
    ASSERT_TRUE(fromBinary.ReadBin(&stream));
    EXPECT_TRUE(fromBinary.IsSame(&owner));
    EXPECT_EQ(WriteTextToMemory(fromBinary, CObjectStream::eReferencesOff), changed);
}

TEST(ObjectProperty, ReadingKeepsTheDeclaredClassAndResetsTheNestedObject)
{
    CTestOptionsOwner owner;
    owner.ResetToDefault();
    // A value that is neither the default nor in the text below, so that the reset can be seen.
    owner.m_Extra.m_Height = 1;
    // The block names another class, but the member is part of its owner's storage and can't
    // change type, so Width=3 goes into the CTestDisplayOptions already there. Volume comes after
    // the block to show that the owner's read carries on past the nested closing brace.
    ASSERT_TRUE(ReadText(owner, "CTestOptionsOwner\r\n{\r\n\tExtra=CTestOneProperty\r\n\t{\r\n\t\tWidth=3\r\n\t}\r\n"
                                "\tVolume=9\r\n}\r\n"));
    EXPECT_EQ(owner.m_Extra.m_Width, 3);
    EXPECT_EQ(owner.m_Extra.m_Height, 480);  // reset before the block was read
    EXPECT_EQ(owner.m_Volume, 9);
}

TEST(ObjectProperty, CopyCompareAndDefaultsGoThroughTheNestedProperties)
{
    CTestOptionsOwner a;
    a.ResetToDefault();
    const CProperty* extra = OwnerProperty("Extra");
    EXPECT_TRUE(extra->GetHasDefaultValue(AsInstanceData(&a)));
    a.m_Extra.m_Width = 1024;
    EXPECT_FALSE(extra->GetHasDefaultValue(AsInstanceData(&a)));

    CTestOptionsOwner b;
    b.ResetToDefault();
    b.Copy(&a);
    EXPECT_EQ(b.m_Extra.m_Width, 1024);
    EXPECT_TRUE(b.IsSame(&a));
    // Shadow was true in both objects after the copy. If they shared one nested object, this write
    // would change a as well.
    b.m_Extra.m_Shadow = false;
    EXPECT_TRUE(a.m_Extra.m_Shadow);  // the copy has an object of its own
    EXPECT_FALSE(b.IsSame(&a));

    // The clone is a new heap object that the caller must delete.
    CObject* clone = a.CloneObject(__FILE__, __LINE__);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsSame(&a));
    delete clone;

    a.ResetToDefault();
    EXPECT_EQ(a.m_Extra.m_Width, 640);
}

TEST(ObjectProperty, AFaultInTheNestedBlockFailsTheOwnersRead)
{
    // A stray "{" inside the nested block: fatal for shipped data, a failure for outside data.
    const std::string strayBrace = "CTestOptionsOwner\r\n{\r\n\tExtra=CTestDisplayOptions\r\n\t{\r\n\t\tWidth=3\r\n\t\t{\r\n"
                                   "\t\t}\r\n\t}\r\n}\r\n";
    // The file name is a global that goes into fatal messages, so it is saved here and put back
    // below to keep other tests unaffected.
    const CJString saved = LastPropertyFileOpened;
    LastPropertyFileOpened = "Shipped/Options.txt";
    FatalResult shipped = CatchFatal([&] {
        CTestOptionsOwner owner;
        ReadText(owner, strayBrace);
    });
    EXPECT_TRUE(shipped.exited);
    // While a nested block is read, the owner's key is added to the file name, giving
    // "Shipped/Options.txt:Extra". The check after this one expects the plain name again, without
    // the suffix.
    EXPECT_NE(shipped.output.find("\"CTestDisplayOptions\" in file \"Shipped/Options.txt:Extra\""), std::string::npos)
        << shipped.output;
    EXPECT_STREQ(LastPropertyFileOpened.GetCharPtr(), "Shipped/Options.txt");
    LastPropertyFileOpened = saved;

    CJString error;
    // The last argument marks the data as coming from outside: the same text that ended the
    // shipped read now gives a null object and a message in error.
    FatalResult outside = CatchFatal([&] { EXPECT_EQ(LoadFromBuffer(strayBrace, &error, true), nullptr); });
    EXPECT_FALSE(outside.exited);
    EXPECT_NE(std::string(error.GetCharPtr()).find("Found unexpected '{'"), std::string::npos) << error.GetCharPtr();

    // A nested block that never opens: the owner's read fails instead of taking the nested
    // keys for its own.
    CTestOptionsOwner owner;
    EXPECT_FALSE(ReadText(owner, "CTestOptionsOwner\r\n{\r\n\tExtra=CTestDisplayOptions\r\n\tVolume=3\r\n}\r\n"));
    // error still holds the message of the earlier load, so the exact match below also shows that
    // a new failure replaces the text instead of adding to it. The message names the nested class,
    // not the owner.
    EXPECT_EQ(LoadFromBuffer("CTestOptionsOwner\r\n{\r\n\tExtra=CTestDisplayOptions\r\n\tVolume=3\r\n}\r\n", &error, true),
              nullptr);
    EXPECT_STREQ(error.GetCharPtr(), "Corrupt file reading CTestDisplayOptions");
}

TEST(ObjectProperty, EditorRowsAreTheNestedEditablePropertiesLabelledByTheOwner)
{
    CTestOptionsOwner owner;
    owner.ResetToDefault();
    const CProperty* extra = OwnerProperty("Extra");
    // A label that isn't empty is joined to the nested key with a space, "Options" and "Width"
    // giving "Options Width"; an empty or null one adds no space. Shadow is editable but never
    // appears here, because it is a plain bool property and doesn't record its rows.
    struct {
        const char* label;
        std::vector<std::string> rows;
    } cases[] = {
        {"Options", {"Options Width"}},  // Height is not editable
        {"", {"Width"}},
        {nullptr, {"Width"}},
    };
    for (const auto& c : cases) {
        g_EditorRows.clear();
        extra->CreateEditor(nullptr, AsInstanceData(&owner), extra, c.label);
        EXPECT_EQ(g_EditorRows, c.rows) << (c.label ? c.label : "null");
    }

    g_DoneRows.clear();
    extra->DoneCreatingEditors(nullptr, AsInstanceData(&owner));
    // The embedded object itself is told once, in addition to its properties, and its sibling
    // Display is left alone.
    EXPECT_EQ(owner.m_Extra.m_DoneAttaching, 1);
    EXPECT_EQ(owner.m_Display.m_DoneAttaching, 0);
    EXPECT_EQ(g_DoneRows, (std::vector<std::string>{"Width"}));
}

TEST(ObjectProperty, ArrayElementsNeedTheDeclaredClass)
{
    const CProperty* extra = OwnerProperty("Extra");
    CInstanceData* array = extra->ArrayAlloc(3, __FILE__, __LINE__);
    ASSERT_NE(array, nullptr);
    // Indexing steps by the size of CTestDisplayOptions, which is valid only because the property
    // was declared with that same class and size.
    CTestDisplayOptions* elements = static_cast<CTestDisplayOptions*>(AsObject(array));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(elements[i].GetClassInfo(), CTestDisplayOptions::SGetClassInfo());
    // The block goes back through the property that allocated it, not through delete[].
    extra->ArrayDealloc(array);

    EXPECT_EQ(OwnerProperty("Display")->ArrayAlloc(3, __FILE__, __LINE__), nullptr);
    // A declared element size that is not the class's would step through the block wrongly.
    CObjectProperty misfit("Misfit", 0, uint32_t(sizeof(CTestDisplayOptions) + 8), nullptr,
                           CTestDisplayOptions::SGetClassInfo(), eEditable);
    EXPECT_EQ(misfit.ArrayAlloc(3, __FILE__, __LINE__), nullptr);
    EXPECT_FALSE(OwnerProperty("Display")->CanBeUsedByDynamicProperties());
}

// ---- Typed value lists ----

TEST(TypedValueList, FloatListFindsTheFirstEqualValueAndNamesWithoutCase)
{
    CTypedDynamicList<float> list;
    EXPECT_EQ(list.Add("Half", 0.5f), 0u);
    EXPECT_EQ(list.Add("Also Half", 0.5f), 1u);
    EXPECT_EQ(list.Add(CJString("Quarter")), 2u);  // value 0
    // The hint never changes the answer, only where it may be found. "HALF" with hint 1 points at
    // "Also Half", which is a different name, so the result is still item 0.
    struct {
        const char* name;
        unsigned int hint;
        unsigned int expected;
    } names[] = {
        {"also half", CVirtualArray::NotFound, 1},
        {"HALF", 1, 0},       // the hint names another item
        {"quarter", 2, 2},
        {"quarter", 99, 2},   // a hint outside the list counts as none
        {"Missing", CVirtualArray::NotFound, CVirtualArray::NotFound},
    };
    for (const auto& n : names)
        EXPECT_EQ(list.Find(n.name, n.hint), n.expected) << n.name;
    EXPECT_EQ(list.Find(0.5f), 0u);
    EXPECT_EQ(list.Find(0.0f), 2u);
    EXPECT_EQ(list.Find(0.75f), CVirtualArray::NotFound);
    // Three items occupy 0 to 2, so 3 is the first index past the end and gives null.
    EXPECT_EQ(list.GetString(3), nullptr);

    // A copy takes names and values in order, not tool tips or selectable flags.
    list.SetToolTip(0, CJString("tip"));
    list.SetIsSelectable(1, false);
    CTypedDynamicList<float> copy(list);
    ASSERT_EQ(copy.GetNumItems(), 3u);
    EXPECT_STREQ(copy.GetString(1), "Also Half");
    EXPECT_EQ(copy.GetData(1), 0.5f);
    EXPECT_TRUE(copy.GetToolTip(0).IsEmpty());
    EXPECT_TRUE(copy.IsSelectable(1));

    // Later items move down by one. 0.5 is still found at index 0, but that is now "Also Half",
    // which was at index 1.
    list.Remove(0);
    EXPECT_STREQ(list.GetString(0), "Also Half");
    EXPECT_EQ(list.Find(0.5f), 0u);
}

TEST(TypedValueList, LongLongValuesCompareByBothWords)
{
    CTypedDynamicList<long long> list;
    // 0x100000001 and 1 have the same low 32 bits. A comparison of the low word alone would find
    // "High" at index 0 when asked for 1, and would also accept 0x200000001, which isn't in the
    // list.
    list.Add("High", 0x100000001LL);
    list.Add("Low", 1LL);
    EXPECT_EQ(list.Find(1LL), 1u);
    EXPECT_EQ(list.Find(0x100000001LL), 0u);
    EXPECT_EQ(list.Find(0x200000001LL), CVirtualArray::NotFound);
    list.Swap(0, 1);
    EXPECT_EQ(list.Find(1LL), 0u);
}

TEST(TypedValueList, SpecialValuesOfFloatAndLongLongPropertiesByName)
{
    CTestSpecialValues values;
    values.ResetToDefault();
    values.m_Limit = -1.0f;
    values.m_Big = -1;
    EXPECT_EQ(WriteTextToMemory(values, CObjectStream::eReferencesOff),
              "CTestSpecialValues\r\n{\r\n\tLimit=Unlimited\r\n\tBig=None\r\n}\r\n");

    struct {
        const char* limit;
        float expectedLimit;
        const char* big;
        long long expectedBig;
    } cases[] = {
        {"forever", -1.0f, "NONE", -1},  // names without regard to case
        {"-1", -1.0f, "-1", -1},         // a special value as a number
        {"11", 10.0f, "101", 100},       // anything else is clamped
        {"Sometimes", 0.0f, "Never", 0},
    };
    // Special values are exempt from the range, so "-1" stays -1 instead of being raised to 0,
    // while "11" drops to 10 and "101" to 100. A word that is no known name reads as the number 0,
    // which for Limit is not its default of 1.
    for (const auto& c : cases) {
        CTestSpecialValues read;
        ASSERT_TRUE(ReadText(read, std::string("CTestSpecialValues\r\n{\r\n\tLimit=") + c.limit + "\r\n\tBig=" + c.big +
                                       "\r\n}\r\n"));
        EXPECT_EQ(read.m_Limit, c.expectedLimit) << c.limit;
        EXPECT_EQ(read.m_Big, c.expectedBig) << c.big;
    }

    // A cloned descriptor has its own copy of the list.
    const CFloatProperty* limit =
        static_cast<const CFloatProperty*>(CTestSpecialValues::SGetClassInfo()->FindProperty("Limit"));
    // The clone belongs to the caller. Its list must be a separate object, or deleting the clone
    // would affect the list that the class's own descriptor still uses.
    CProperty* clone = limit->Clone();
    CTypedDynamicList<float>* copied = static_cast<CFloatProperty*>(clone)->GetSpecialValues();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, limit->GetSpecialValues());
    EXPECT_EQ(copied->GetNumItems(), 2u);
    EXPECT_STREQ(copied->GetString(1), "Forever");
    delete clone;
}
