// Dynamic properties: registries per class and their inheritance, attaching and detaching,
// the text and binary forms, copying, comparing and the net-play deltas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "object/DynamicPropertyManager.h"
#include "object/DynamicPropertyProperty.h"
#include "object/DynamicPropertyRegistry.h"
#include "FatalCatcher.h"
#include "runtime/MemFile.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "TestClasses.h"

// ---- Classes and registrations, in this order during static initialisation ----

class CTestDynBase : public CObject {
    // InitProperties and FreeProperties stand in each class's own constructor and destructor, as
    // in the derived classes below, so each level handles its properties under its own record.
    DECLARE_PERSISTENT_CLASS(CTestDynBase, CObject)
    CTestDynBase() { InitProperties(); }
    ~CTestDynBase() override { FreeProperties(); }

    int m_Number = 0;  // "Number"
};

// Its record is made before the base's dynamic properties are registered.
class CTestDynEarly : public CTestDynBase {
    DECLARE_PERSISTENT_CLASS(CTestDynEarly, CTestDynBase)
    CTestDynEarly() { InitProperties(); }
    ~CTestDynEarly() override { FreeProperties(); }
};

// Its record is made after them.
class CTestDynLate : public CTestDynBase {
    DECLARE_PERSISTENT_CLASS(CTestDynLate, CTestDynBase)
    CTestDynLate() { InitProperties(); }
    ~CTestDynLate() override { FreeProperties(); }
};

// Shares no dynamic property with the others.
class CTestDynUnrelated : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestDynUnrelated, CObject)
    CTestDynUnrelated() { InitProperties(); }
    ~CTestDynUnrelated() override { FreeProperties(); }
};

// Registered on by a test, after static initialisation.
class CTestDynRuntimeBase : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestDynRuntimeBase, CObject)
    CTestDynRuntimeBase() { InitProperties(); }
    ~CTestDynRuntimeBase() override { FreeProperties(); }
};

// Adds nothing of its own, so whatever its registry holds beyond the root's entries must have come
// from CTestDynRuntimeBase.
class CTestDynRuntimeDerived : public CTestDynRuntimeBase {
    DECLARE_PERSISTENT_CLASS(CTestDynRuntimeDerived, CTestDynRuntimeBase)
    CTestDynRuntimeDerived() { InitProperties(); }
    ~CTestDynRuntimeDerived() override { FreeProperties(); }
};

namespace {

// An int whose deltas are its raw 32 bits, so the delta tests do not depend on the value types.
class CTestDeltaIntProperty : public CIntProperty {
public:
    using CIntProperty::CIntProperty;
    // The reference instance is ignored: four bytes are written whether or not the value changed.
    void WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                              const CInstanceData*) const override
    {
        stream->WriteRaw(int32_t(GetFieldValue(instance)));
    }
    // The field is stored only after a complete read. A stream that ends inside the value leaves
    // the old number in place, which the cut-short delta test depends on.
    void ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const override
    {
        int32_t value = 0;
        if (stream->ReadRaw(&value))
            SetFieldValue(instance, value);
    }
};

// Shared by the whole test program, so a test has to clear it before it looks at the rows.
std::vector<std::string> g_DynamicEditorRows;

// Records the rows the property window would be given.
class CTestRowRecordingProperty : public CIntProperty {
public:
    using CIntProperty::CIntProperty;
    // Only the label is used, which is why the tests can pass a null editor. A null label is
    // recorded as "(null)" because a std::string cannot be built from a null pointer.
    void CreateEditor(CObjectEditor*, CInstanceData*, const CProperty*, const char* label) const override
    {
        g_DynamicEditorRows.push_back(label ? label : "(null)");
    }
};

}  // namespace

// Statics within one source file are initialised from top to bottom, so the position of these
// macros is part of the test. The base and CTestDynEarly records come first, then the
// registrations, then CTestDynLate. Moving a block changes which case it covers.
IMPLEMENT_PERSISTENT_CLASS(CTestDynBase, 1.0f)

void CTestDynBase::AddProperties()
{
    auto d = Declare<CTestDynBase>();
    d.Int("Number", &CTestDynBase::m_Number);
}

// This record already exists when the base's properties are registered, so those registrations
// have to be passed down to it afterwards.
IMPLEMENT_PERSISTENT_CLASS(CTestDynEarly, 1.0f)

void CTestDynEarly::AddProperties() {}

namespace {

// The value starts at byte 0 of its own block, which is why IntValue can read straight from the
// pointer it gets. 7 is the default that GetValue returns while nothing is attached.
CIntProperty* const g_pScore = new CIntProperty("Score", 0, uint32_t(sizeof(int)), nullptr, eEditable, 7, 0, 1000);
CBoolProperty* const g_pVisible = new CBoolProperty("Visible", 0, uint32_t(sizeof(bool)), nullptr, eEditable, true);
// The lambda sets the legacy name as part of the initialisation, so the descriptor is complete
// before it is registered below.
CFloatProperty* const g_pSpeed = [] {
    CFloatProperty* speed = new CFloatProperty("Speed", 0, uint32_t(sizeof(float)), nullptr, eEditable, 1.5f);
    speed->SetLegacyName("Velocity");
    return speed;
}();
// The lower-case name tells a sort that ignores case from a plain byte order, which would put it
// after "Visible".
CLongLongProperty* const g_pSecret =
    new CLongLongProperty("secret", 0, uint32_t(sizeof(long long)), nullptr, eEditable, 99);
CIntProperty* const g_pEarlyOnly =
    new CIntProperty("Early Only", 0, uint32_t(sizeof(int)), nullptr, eEditable, 0);
// Tally and Level use the raw delta type because the delta tests compare their values on the
// receiving side.
CTestDeltaIntProperty* const g_pTally =
    new CTestDeltaIntProperty("Tally", 0, uint32_t(sizeof(int)), nullptr, eEditable, 0);
CTestDeltaIntProperty* const g_pLevel =
    new CTestDeltaIntProperty("Level", 0, uint32_t(sizeof(int)), nullptr, eEditable, 0);

// The constructors of these objects do the registering during static initialisation. The
// descriptors above must be initialised before them, or a null pointer would be registered. The
// order here is deliberately not alphabetical, so the sorted registry check has something to
// prove.
CAutoRegisterDynamicProperty s_RegisterScore(g_pScore, CTestDynBase::SGetClassInfo(),
                                             CDynamicPropertyRegistry::eOfferedByEditor, "Points so far");
CAutoRegisterDynamicProperty s_RegisterVisible(g_pVisible, CTestDynBase::SGetClassInfo(),
                                               CDynamicPropertyRegistry::eOfferedByEditorDisabled, nullptr);
CAutoRegisterDynamicProperty s_RegisterSpeed(g_pSpeed, CTestDynBase::SGetClassInfo(),
                                             CDynamicPropertyRegistry::eOfferedByEditor, nullptr);
CAutoRegisterDynamicProperty s_RegisterSecret(g_pSecret, CTestDynBase::SGetClassInfo(),
                                              CDynamicPropertyRegistry::eAttachedByCodeOnly, nullptr);
// Registered on the derived class alone, to show that nothing travels up to CTestDynBase or across
// to CTestDynLate.
CAutoRegisterDynamicProperty s_RegisterEarlyOnly(g_pEarlyOnly, CTestDynEarly::SGetClassInfo(),
                                                 CDynamicPropertyRegistry::eOfferedByEditor, nullptr);
CAutoRegisterDynamicProperty s_RegisterTally(g_pTally, CTestDynBase::SGetClassInfo(),
                                             CDynamicPropertyRegistry::eAttachedByCodeOnly, nullptr);
CAutoRegisterDynamicProperty s_RegisterLevel(g_pLevel, CTestDynBase::SGetClassInfo(),
                                             CDynamicPropertyRegistry::eAttachedByCodeOnly, nullptr);

}  // namespace

// Made after the registrations, so this record must pick up the base's dynamic properties when it
// is created. Placed above them, it would only repeat the CTestDynEarly case.
IMPLEMENT_PERSISTENT_CLASS(CTestDynLate, 1.0f)

void CTestDynLate::AddProperties() {}

IMPLEMENT_PERSISTENT_CLASS(CTestDynUnrelated, 1.0f)

void CTestDynUnrelated::AddProperties() {}

namespace {

CTestRowRecordingProperty* const g_pNotes =
    new CTestRowRecordingProperty("Notes", 0, uint32_t(sizeof(int)), nullptr, eEditable, 0);
// Offered by the editor but not editable, so it can be attached and must still give no row.
CTestRowRecordingProperty* const g_pHidden =
    new CTestRowRecordingProperty("Hidden", 0, uint32_t(sizeof(int)), nullptr, eNotEditable, 0);
CAutoRegisterDynamicProperty s_RegisterNotes(g_pNotes, CTestDynUnrelated::SGetClassInfo(),
                                             CDynamicPropertyRegistry::eOfferedByEditor, nullptr);
CAutoRegisterDynamicProperty s_RegisterHidden(g_pHidden, CTestDynUnrelated::SGetClassInfo(),
                                              CDynamicPropertyRegistry::eOfferedByEditor, nullptr);

}  // namespace

IMPLEMENT_PERSISTENT_CLASS(CTestDynRuntimeBase, 1.0f)

void CTestDynRuntimeBase::AddProperties() {}

IMPLEMENT_PERSISTENT_CLASS(CTestDynRuntimeDerived, 1.0f)

void CTestDynRuntimeDerived::AddProperties() {}

namespace {

// Returns -12345 when the property is not attached. GetValue would return the default there, so
// this helper separates "attached with the default" from "not attached".
int IntValue(const CObject& object, const CProperty* property)
{
    const CInstanceData* value = object.FindDynamicProperty(property);
    return value ? *reinterpret_cast<const int*>(value) : -12345;
}

float FloatValue(const CObject& object, const CProperty* property)
{
    const CInstanceData* value = object.FindDynamicProperty(property);
    return value ? *reinterpret_cast<const float*>(value) : -12345.0f;
}

// Both results count, since a load can be marked as failed on the stream. The outside flag must be
// set before reading starts.
bool ReadText(CObject& object, const std::string& text, bool outside = false)
{
    CObjectStream stream;
    OpenMemoryReader(stream, text, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(outside);
    return object.ReadAscii(&stream) && !stream.GetLoadHasFailed();
}

bool ReadBinary(CObject& object, const std::string& bytes)
{
    CObjectStream stream;
    OpenMemoryReader(stream, bytes, CObjectStream::eReferencesOff);
    return object.ReadBin(&stream);
}

// Gives the four bytes as they lie in memory, to build binary records by hand.
std::string U32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// Follows the manager's own order, which is the order of attachment. An object without a manager
// gives an empty list, the same as one whose manager holds nothing.
std::vector<std::string> AttachedNames(const CObject& object)
{
    std::vector<std::string> names;
    if (const CDynamicPropertyManager* manager = object.GetDynamicPropertyManager())
        for (uint32_t i = 0; i < manager->GetCount(); ++i)
            names.push_back(manager->GetPropertyInfo(i)->GetName());
    return names;
}

}  // namespace

// ---- Registries ----

TEST(DynamicProperty, RegistryPerClassFollowsInheritanceDownwardOnly)
{
    // The pointer itself is compared: a derived record hands out the very descriptor that was
    // registered, unlike declared properties, which are cloned for each record.
    struct {
        CClassInfo* record;
        const char* name;
        const CProperty* expected;
    } cases[] = {
        {CTestDynBase::SGetClassInfo(), "Score", g_pScore},
        {CTestDynEarly::SGetClassInfo(), "score", g_pScore},  // record made before the registration
        {CTestDynLate::SGetClassInfo(), "SCORE", g_pScore},   // record made after it
        {CTestDynLate::SGetClassInfo(), "Velocity", g_pSpeed}, // legacy name
        {CTestDynEarly::SGetClassInfo(), "Early Only", g_pEarlyOnly},
        {CTestDynBase::SGetClassInfo(), "Early Only", nullptr},  // registered on a derived class
        {CTestDynLate::SGetClassInfo(), "Early Only", nullptr},  // nor on a sibling
        {CTestDynUnrelated::SGetClassInfo(), "Score", nullptr},
        {CTestDynBase::SGetClassInfo(), "Number", nullptr},  // a declared property is no dynamic one
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.record->GetDynamicPropertyRegistry()->FindPropertyByName(c.name), c.expected)
            << c.record->GetClassName() << " " << c.name;

    // Sorted by name without regard to case, whatever the registration order. Properties
    // registered on the root class (by other parts of the engine, whenever they are first used)
    // reach every class and are left out here.
    CDynamicPropertyRegistry* registry = CTestDynLate::SGetClassInfo()->GetDynamicPropertyRegistry();
    // FindProperty returns a negative position for a descriptor it does not hold; only those
    // absent from the root's registry are kept for the comparison.
    CDynamicPropertyRegistry* root = CObject::SGetClassInfo()->GetDynamicPropertyRegistry();
    std::vector<std::string> names;
    for (unsigned int i = 0; i < registry->GetNumItems(); ++i)
        if (root->FindProperty(registry->GetPropertyDescriptor(i)) < 0)
            names.push_back(registry->GetString(i));
    // "secret" stands between "Score" and "Speed", where a comparison of raw characters would have
    // put it last.
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Score", "secret", "Speed", "Tally", "Visible"}));

    // The global registry holds each descriptor once; registration marks it and the given
    // description replaces the descriptor's own.
    CDynamicPropertyRegistry* global = CDynamicPropertyRegistry::GetGlobalInstance();
    for (const CProperty* property : {(const CProperty*)g_pScore, (const CProperty*)g_pEarlyOnly})
        EXPECT_GE(global->FindProperty(property), 0);
    EXPECT_TRUE(g_pScore->GetIsRegisteredForUseByDynamicProperties());
    EXPECT_STREQ(g_pScore->GetDescription(), "Points so far");
}

TEST(DynamicProperty, RegisteringOnABaseLaterReachesEveryDerivedRecord)
{
    // Registries live for the whole process and own what they hold: the descriptor is made
    // once, and a repeated run registers the same one again.
    static CIntProperty* const late = new CIntProperty("Added Late", 0, uint32_t(sizeof(int)), nullptr, eEditable, 3);
    // Both records exist by now, so the registration has to reach a finished derived record, and
    // must not climb to CObject.
    late->RegisterForUseOn(CTestDynRuntimeBase::SGetClassInfo(), CDynamicPropertyRegistry::eOfferedByEditor);
    for (CClassInfo* record : {CTestDynRuntimeBase::SGetClassInfo(), CTestDynRuntimeDerived::SGetClassInfo()})
        EXPECT_EQ(record->GetDynamicPropertyRegistry()->FindPropertyByName("Added Late"), late) << record->GetClassName();
    CDynamicPropertyRegistry* root = CObject::SGetClassInfo()->GetDynamicPropertyRegistry();
    EXPECT_EQ(root->FindPropertyByName("Added Late"), nullptr);
    // Registering twice keeps one entry (beside what the root class's registrations add).
    late->RegisterForUseOn(CTestDynRuntimeDerived::SGetClassInfo(), CDynamicPropertyRegistry::eOfferedByEditor);
    // The derived class had already inherited the descriptor, so naming it directly must not add a
    // second entry. The root's count is taken at run time because it depends on what else has been
    // registered.
    EXPECT_EQ(CTestDynRuntimeDerived::SGetClassInfo()->GetDynamicPropertyRegistry()->GetNumItems(),
              root->GetNumItems() + 1);

    // A type that cannot live in a value block is refused.
    CObjectProperty* refused = new CObjectProperty("Refused", 0, 8, nullptr, eEditable);
    CTestDynRuntimeBase::SGetClassInfo()->RegisterDynamicProperty(refused, CDynamicPropertyRegistry::eOfferedByEditor);
    EXPECT_EQ(CTestDynRuntimeBase::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("Refused"), nullptr);
    EXPECT_FALSE(refused->GetIsRegisteredForUseByDynamicProperties());
    // A refused descriptor was not taken over by any registry, so the test still owns it.
    delete refused;
}

TEST(DynamicProperty, EditorOffersTheMissingPropertiesOfOptionsZeroAndOne)
{
    CTestDynLate object;
    object.ResetToDefault();
    // Attached on purpose: Speed is offered by the editor, and must drop out of the offer once the
    // object has it.
    g_pSpeed->AddDefaultValueTo(&object);
    CDynamicPropertyRegistry* registry = object.GetDynamicPropertyRegistry();
    CArrayPOD<unsigned int> offered;
    // The array receives positions in this registry, not descriptors, so they have to be looked up
    // in the same registry.
    EXPECT_EQ(registry->GetPropertiesTheEditorOffers(&object, &offered), 2u);
    std::vector<std::string> names;
    for (unsigned int index : offered)
        names.push_back(registry->GetString(index));
    // Speed is attached already; secret, Tally and Level are attached by code alone.
    EXPECT_EQ(names, (std::vector<std::string>{"Score", "Visible"}));
    // offered[1] is Visible, and option 1 is the value it was registered with,
    // eOfferedByEditorDisabled.
    EXPECT_EQ(registry->GetOptions(offered[1]), CDynamicPropertyRegistry::CDynamicPropertyOptions(1));
}

// ---- Attaching and detaching ----

TEST(DynamicProperty, AttachFindAndRemove)
{
    CTestDynBase object;
    object.ResetToDefault();
    // The manager is created by the first attachment. Until then the object carries a null
    // pointer, and GetValue falls back to the descriptor's default.
    EXPECT_EQ(object.GetDynamicPropertyManager(), nullptr);
    EXPECT_EQ(g_pScore->GetValue(&object), 7);  // the default while not attached
    EXPECT_TRUE(g_pVisible->GetValue(&object));

    CInstanceData* value = object.AddWithDefaultValue(g_pScore);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(IntValue(object, g_pScore), 7);
    // The two calls treat an attached property differently: the plain add returns null, while the
    // find-or-add form returns the existing block. A caller of the first must check its result.
    EXPECT_EQ(object.AddWithUninitializedValue(g_pScore), nullptr);  // attached already
    EXPECT_EQ(object.FindOrAddDynamicPropertyWithUninitializedValue(g_pScore), value);
    EXPECT_TRUE(g_pScore->IsOn(&object));

    g_pScore->SetValue(&object, 250);
    g_pVisible->SetValue(&object, false);  // attaches it
    EXPECT_EQ(g_pScore->GetValue(&object), 250);
    EXPECT_FALSE(g_pVisible->GetValue(&object));
    EXPECT_EQ(AttachedNames(object), (std::vector<std::string>{"Score", "Visible"}));

    EXPECT_TRUE(g_pScore->RemoveFrom(&object));
    // The second removal finds nothing and returns false, and GetValue is back at 7 instead of the
    // 250 stored earlier.
    EXPECT_FALSE(object.Remove(g_pScore));
    EXPECT_FALSE(g_pScore->IsOn(&object));
    EXPECT_EQ(g_pScore->GetValue(&object), 7);
    EXPECT_EQ(AttachedNames(object), (std::vector<std::string>{"Visible"}));

    // This drops the manager as well, whereas removing a last entry singly leaves an empty one
    // behind, as the next test shows.
    object.RemoveAllDynamicProperties();
    EXPECT_EQ(object.GetDynamicPropertyManager(), nullptr);
    EXPECT_FALSE(g_pVisible->RemoveFrom(&object));
}

TEST(DynamicProperty, ResetDetachesCopyDuplicatesAndCompareFollowsAttachmentOrder)
{
    CTestDynBase a;
    a.ResetToDefault();
    g_pScore->SetValue(&a, 12);
    g_pSpeed->AddDefaultValueTo(&a);

    // Copying gives the copy values of its own.
    CTestDynLate b;
    b.ResetToDefault();
    // Visible is attached before the copy to show that Copy replaces the receiver's entries
    // instead of adding to them.
    g_pVisible->AddDefaultValueTo(&b);
    b.Copy(&a);
    EXPECT_EQ(AttachedNames(b), (std::vector<std::string>{"Score", "Speed"}));
    // Separate blocks are needed: with a shared one, setting 13 on b would change a's 12.
    EXPECT_NE(b.FindDynamicProperty(g_pScore), a.FindDynamicProperty(g_pScore));
    g_pScore->SetValue(&b, 13);
    EXPECT_EQ(g_pScore->GetValue(&a), 12);

    // The same entries attached in another order compare different; equal order compares same.
    CTestDynBase c;
    c.ResetToDefault();
    g_pSpeed->AddDefaultValueTo(&c);
    g_pScore->SetValue(&c, 12);
    // Both objects hold Score 12 and Speed 1.5, so the order of attachment is the only difference.
    EXPECT_FALSE(a.IsSame(&c));
    CTestDynBase d;
    d.Copy(&a);
    EXPECT_TRUE(a.IsSame(&d));
    g_pScore->SetValue(&d, 11);
    EXPECT_FALSE(a.IsSame(&d));

    // Detaching the last entry means nothing is attached: the same as an object without any.
    CTestDynBase e, f;
    e.ResetToDefault();
    f.ResetToDefault();
    g_pScore->AddDefaultValueTo(&e);
    g_pScore->RemoveFrom(&e);
    // The manager is still there but empty, while f never had one. Comparing both ways round makes
    // sure neither side reads a null manager as a difference.
    ASSERT_NE(e.GetDynamicPropertyManager(), nullptr);
    EXPECT_TRUE(e.IsSame(&f));
    EXPECT_TRUE(f.IsSame(&e));

    a.ResetToDefault();
    EXPECT_EQ(a.GetDynamicPropertyManager(), nullptr);
}

TEST(DynamicProperty, EditorRowsAreTheAttachedEditableEntriesByName)
{
    CTestDynUnrelated object;
    object.ResetToDefault();
    // Property 0 is "Dynamic Properties", inherited from CObject. This single descriptor stands
    // for all attached entries and creates a row for each editable one.
    const CProperty* descriptor = CTestDynUnrelated::SGetClassInfo()->GetProperty(0);
    g_DynamicEditorRows.clear();
    descriptor->CreateEditor(nullptr, AsInstanceData(&object), descriptor, "ignored");
    EXPECT_TRUE(g_DynamicEditorRows.empty());

    // Hidden is attached first and must be skipped without ending the walk, so that Notes still
    // gets its row. The label passed in is not used for the entries.
    g_pHidden->AddDefaultValueTo(&object);
    g_pNotes->AddDefaultValueTo(&object);
    descriptor->CreateEditor(nullptr, AsInstanceData(&object), descriptor, "ignored");
    EXPECT_EQ(g_DynamicEditorRows, (std::vector<std::string>{"Notes"}));
}

// ---- Text form ----

TEST(DynamicProperty, TextFormWritesTheEntriesInAttachmentOrderInsideABlock)
{
    CTestDynBase object;
    object.ResetToDefault();
    object.m_Number = 3;
    // Speed goes first, so the expected text is in neither alphabetical nor registration order.
    g_pSpeed->AddDefaultValueTo(&object);
    *reinterpret_cast<float*>(object.FindDynamicProperty(g_pSpeed)) = 0.5f;
    g_pScore->SetValue(&object, 12);
    EXPECT_EQ(WriteTextToMemory(object, CObjectStream::eReferencesOff),
              "CTestDynBase\r\n{\r\n\tDynamic Properties=2\r\n\t{\r\n\t\tSpeed=0.5\r\n\t\tScore=12\r\n\t}\r\n"
              "\tNumber=3\r\n}\r\n");

    // Without entries the key is not written at all.
    object.RemoveAllDynamicProperties();
    EXPECT_EQ(WriteTextToMemory(object, CObjectStream::eReferencesOff), "CTestDynBase\r\n{\r\n\tNumber=3\r\n}\r\n");

    // Streams with references leave out entries at their default value.
    g_pScore->AddDefaultValueTo(&object);
    // Visible defaults to true, so 0 is a change and is saved, while Score at 7 is left out. With
    // references off, Score=7 is written too.
    g_pVisible->SetValue(&object, false);
    const std::string saved = WriteTextToMemory(object, CObjectStream::eReferencesOn);
    EXPECT_EQ(saved.find("Score="), std::string::npos) << saved;
    EXPECT_NE(saved.find("Visible=0"), std::string::npos) << saved;
    EXPECT_NE(WriteTextToMemory(object, CObjectStream::eReferencesOff).find("Score=7"), std::string::npos);
}

TEST(DynamicProperty, TextBlockReading)
{
    // Each body ends with Number=4 outside the block. Reading that value shows that the reader
    // found the end of the block and went on with ordinary keys.
    struct {
        const char* name;
        const char* body;
        std::vector<std::string> attached;
    } cases[] = {
        {"count 0 attaches nothing", "\tDynamic Properties=0\r\n\tNumber=4\r\n", {}},
        {"the count is not checked", "\tDynamic Properties=2\r\n\t{\r\n\t\tScore=9\r\n\t\tVisible=0\r\n\t\tVelocity=2.5\r\n"
                                     "\t}\r\n\tNumber=4\r\n",
         {"Score", "Visible", "Speed"}},
        {"unknown keys and their blocks are skipped",
         "\tDynamic Properties=1\r\n\t{\r\n\t\tMystery=CSomething\r\n\t\t{\r\n\t\t\tScore=1\r\n\t\t}\r\n\t\tScore=9\r\n"
         "\t}\r\n\tNumber=4\r\n",
         {"Score"}},
        {"an ordinary line attaches one", "\tScore=9\r\n\tNumber=4\r\n", {"Score"}},
        {"an ordinary line of 0 attaches none", "\tScore=0\r\n\tNumber=4\r\n", {}},
        {"an empty ordinary line attaches none", "\tScore=\r\n\tNumber=4\r\n", {}},
        {"a key registered on a derived class only is skipped", "\tEarly Only=5\r\n\tNumber=4\r\n", {}},
    };
    for (const auto& c : cases) {
        CTestDynBase object;
        object.ResetToDefault();
        // Tally is in none of the texts, so it would show up in the names if the read did not
        // clear earlier entries.
        g_pTally->AddDefaultValueTo(&object);  // reading starts from a reset object
        ASSERT_TRUE(ReadText(object, std::string("CTestDynBase\r\n{\r\n") + c.body + "}\r\n")) << c.name;
        EXPECT_EQ(AttachedNames(object), c.attached) << c.name;
        EXPECT_EQ(object.m_Number, 4) << c.name;
        // In the case with the nested unknown block, 9 also shows that the Score=1 inside the
        // skipped block was not picked up.
        if (!c.attached.empty() && c.attached[0] == "Score") {
            EXPECT_EQ(IntValue(object, g_pScore), 9) << c.name;
        }
    }

    CTestDynBase object;
    // The count says 3 and only two entries follow. "velocity" finds Speed through its legacy
    // name, without regard to case.
    ASSERT_TRUE(ReadText(object, "CTestDynBase\r\n{\r\n\tDynamic Properties=3\r\n\t{\r\n\t\tVisible=0\r\n\t\tvelocity=2.5\r\n"
                                 "\t}\r\n}\r\n"));
    EXPECT_FALSE(g_pVisible->GetValue(&object));
    EXPECT_EQ(FloatValue(object, g_pSpeed), 2.5f);
}

TEST(DynamicProperty, TextToBinaryToTextRoundTrip)
{
    // The values are chosen to show loss: -9000000000 does not fit in 32 bits, and 0.10000000149
    // is how the float nearest 0.1 is written. The entries are out of alphabetical order, so a
    // reader that sorted them would change the text.
    const std::string text =
        "CTestDynLate\r\n{\r\n\tDynamic Properties=4\r\n\t{\r\n\t\tsecret=-9000000000\r\n\t\tScore=1000\r\n"
        "\t\tVisible=0\r\n\t\tSpeed=0.10000000149\r\n\t}\r\n\tNumber=-2\r\n}\r\n";
    CTestDynLate first;
    ASSERT_TRUE(ReadText(first, text));
    EXPECT_EQ(WriteTextToMemory(first, CObjectStream::eReferencesOff), text);

    const std::string bytes = WriteBinaryToMemory(first, CObjectStream::eReferencesOff);
    CTestDynLate second;
    g_pTally->AddDefaultValueTo(&second);  // replaced by what the record holds
    ASSERT_TRUE(ReadBinary(second, bytes));
    EXPECT_TRUE(second.IsSame(&first));
    EXPECT_EQ(WriteTextToMemory(second, CObjectStream::eReferencesOff), text);
}

// ---- Binary form ----

TEST(DynamicProperty, BinaryEntriesAreNamedAndBadEntriesFailTheRead)
{
    CTestDynBase object;
    object.ResetToDefault();
    object.m_Number = 5;
    g_pScore->SetValue(&object, 300);
    const std::string bytes = WriteBinaryToMemory(object, CObjectStream::eReferencesOff);
    // Taken from a real record, so the hand-built ones below differ from a valid record only in
    // the part under test.
    const std::string header = bytes.substr(0, 8);  // format and class version
    int score = 300, number = 5;
    const std::string scoreBytes(reinterpret_cast<const char*>(&score), 4);
    const std::string numberBytes(reinterpret_cast<const char*>(&number), 4);
    // The layout is the entry count, then for each entry the name length, the name without a
    // terminator and the raw value. Nothing states the value's size, so a reader that does not
    // know the name cannot step over the entry. Here that is 4 + 4 + 5 + 4 bytes, followed by
    // Number.
    EXPECT_EQ(bytes, header + U32(1) + U32(5) + "Score" + scoreBytes + numberBytes);

    // The first record has the right length and only a wrong name. The 96-byte name is there in
    // full, so it is not a short read, while the last three promise more data than follows.
    struct {
        const char* name;
        std::string record;
    } failing[] = {
        {"unknown name", header + U32(1) + U32(5) + "Scorf" + scoreBytes + numberBytes},
        {"name of 96 bytes", header + U32(1) + U32(96) + std::string(96, 'S') + scoreBytes + numberBytes},
        {"name past the end", header + U32(1) + U32(500) + "Score"},
        {"count beyond the data", header + U32(0x7FFFFFFF) + U32(5) + "Score" + scoreBytes},
        {"value cut short", header + U32(1) + U32(5) + "Score" + scoreBytes.substr(0, 2)},
    };
    for (const auto& f : failing) {
        CTestDynBase target;
        EXPECT_FALSE(ReadBinary(target, f.record)) << f.name;
    }

    // A class without the property fails.
    CTestDynUnrelated unrelated;
    unrelated.ResetToDefault();
    // The header is taken from this class, so the missing property, and not a mismatched version,
    // is what makes the read fail.
    const std::string unrelatedHeader = WriteBinaryToMemory(unrelated, CObjectStream::eReferencesOff).substr(0, 8);
    EXPECT_FALSE(ReadBinary(unrelated, unrelatedHeader + U32(1) + U32(5) + "Score" + scoreBytes));

    // The same key in text on a class without it is skipped, not a failure.
    CTestDynUnrelated fromText;
    // The outside flag is on, where a bad load would be reported as a failure, and the unknown key
    // still is not one. Text entries end at a line, so the reader can skip them.
    EXPECT_TRUE(ReadText(fromText, "CTestDynUnrelated\r\n{\r\n\tDynamic Properties=1\r\n\t{\r\n\t\tScore=4\r\n\t}\r\n}\r\n",
                         true));
    EXPECT_TRUE(AttachedNames(fromText).empty());
}

// ---- Deltas ----

namespace {

// The descriptor refers to a member of CObject, so the one from CTestDynBase also works on the
// unrelated receiver further down.
const CProperty* DynamicPropertiesDescriptor() { return CTestDynBase::SGetClassInfo()->GetProperty(0); }

// The bytes are copied into a second stream, as they would arrive from the network. The caller
// passes that stream in so that it can check afterwards whether reading failed.
void SendDeltas(CObject& sender, const CObject& reference, CObject& receiver, CNetworkMessageStream& received)
{
    CNetworkMessageStream sent;
    DynamicPropertiesDescriptor()->WriteDeltasToNetwork(AsInstanceData(&sender), &sent, AsInstanceData(&reference));
    received.FillBuffer(sent.GetBuffer(), sent.GetLength());
    DynamicPropertiesDescriptor()->ReadDeltasFromNetwork(AsInstanceData(&receiver), &received);
}

}  // namespace

TEST(DynamicProperty, DeltasBringTheReceiverToTheSendersEntries)
{
    CTestDynBase reference;
    reference.ResetToDefault();
    // The reference holds Tally 5 and Level 1, in that order; the cases below change, replace,
    // append or drop entries against it.
    g_pTally->SetValue(&reference, 5);
    g_pLevel->SetValue(&reference, 1);

    struct {
        const char* name;
        std::vector<std::pair<const CIntProperty*, int>> sender;
    } cases[] = {
        {"one value changed", {{g_pTally, 5}, {g_pLevel, 2}}},
        {"entries replaced and detached", {{g_pLevel, 3}}},
        {"entries appended", {{g_pTally, 5}, {g_pLevel, 1}, {g_pScore, 0}}},
        {"nothing attached", {}},
    };
    for (const auto& c : cases) {
        CTestDynBase sender;
        sender.ResetToDefault();
        for (const auto& entry : c.sender) {
            // The value is written straight into the new block, so the attachment order is exactly
            // the order of the list.
            entry.first->AddDefaultValueTo(&sender);
            *reinterpret_cast<int*>(sender.FindDynamicProperty(entry.first)) = entry.second;
        }
        CTestDynBase receiver;
        // A delta describes the change from the reference, so the receiver has to start out equal
        // to it.
        receiver.Copy(&reference);
        CNetworkMessageStream received;
        SendDeltas(sender, reference, receiver, received);
        EXPECT_FALSE(received.GetFailed()) << c.name;
        // Score carries no deltas of its own here: compare the attachments, then the values of
        // the entries that have them.
        EXPECT_EQ(AttachedNames(receiver), AttachedNames(sender)) << c.name;
        for (const auto& entry : c.sender) {
            if (entry.first != g_pScore) {
                EXPECT_EQ(IntValue(receiver, entry.first), entry.second) << c.name;
            }
        }
    }
}

TEST(DynamicProperty, ADeltaCutShortAppliesOnlyWholeEntries)
{
    // Entries are compared as pairs of descriptor and value, in order of attachment. The cast to
    // CIntProperty holds because this test attaches only Tally and Level.
    typedef std::vector<std::pair<const CIntProperty*, int>> CEntries;
    const auto entries = [](const CObject& object) {
        CEntries found;
        if (const CDynamicPropertyManager* manager = object.GetDynamicPropertyManager())
            for (uint32_t i = 0; i < manager->GetCount(); ++i) {
                const CIntProperty* property = static_cast<const CIntProperty*>(manager->GetPropertyInfo(i));
                found.push_back({property, IntValue(object, property)});
            }
        return found;
    };
    CTestDynBase sender, reference;
    sender.ResetToDefault();
    // The reference has nothing attached, so the delta has to carry both of the sender's entries
    // in full.
    reference.ResetToDefault();
    g_pTally->SetValue(&sender, 9);
    g_pLevel->SetValue(&sender, 4);
    const CEntries sent = entries(sender);

    // The receiver holds no manager, or its own entry where the sender has another.
    for (const CEntries& before : {CEntries{}, CEntries{{g_pLevel, 1}}}) {
        CNetworkMessageStream full;
        DynamicPropertiesDescriptor()->WriteDeltasToNetwork(AsInstanceData(&sender), &full, AsInstanceData(&reference));
        // Tries every cut from no bytes up to one short of the whole. The full length is left out
        // because it would succeed, and the check below expects a failure each time.
        for (uint32_t length = 0; length < full.GetLength(); ++length) {
            SCOPED_TRACE(testing::Message() << before.size() << " entries before, " << length << " bytes");
            CTestDynBase receiver;
            receiver.ResetToDefault();
            for (const auto& entry : before)
                entry.first->SetValue(&receiver, entry.second);
            CNetworkMessageStream received;
            received.FillBuffer(full.GetBuffer(), length);
            DynamicPropertiesDescriptor()->ReadDeltasFromNetwork(AsInstanceData(&receiver), &received);
            EXPECT_TRUE(received.GetFailed());

            // Each entry is the sender's whole or the receiver's own; a receiver that had no
            // manager has none until an entry arrives.
            const CEntries got = entries(receiver);
            for (size_t i = 0; i < got.size(); ++i) {
                // With Level 1 attached before, position 0 may end as Tally 9 or stay Level 1. A
                // mixture such as Tally with the value 1, or Tally at its default 0, matches
                // neither side and fails.
                EXPECT_TRUE((i < sent.size() && got[i] == sent[i]) || (i < before.size() && got[i] == before[i])) << i;
            }
            // A broken delta may add or replace entries but must not detach the ones the receiver
            // had.
            EXPECT_GE(got.size(), before.size());
            if (before.empty() && got.empty()) {
                EXPECT_EQ(receiver.GetDynamicPropertyManager(), nullptr);
            }
        }
    }
}

TEST(DynamicProperty, DeltaNamingAPropertyTheReceiverLacksFailsTheStream)
{
    CTestDynBase sender, reference;
    sender.ResetToDefault();
    reference.ResetToDefault();
    g_pTally->SetValue(&sender, 8);
    // This class has no Tally in its registry, so the entry cannot be attached and its length is
    // not known to the receiver. The stream must be marked as failed, since whatever followed
    // could no longer be read in step.
    CTestDynUnrelated receiver;
    receiver.ResetToDefault();
    CNetworkMessageStream received;
    SendDeltas(sender, reference, receiver, received);
    EXPECT_TRUE(received.GetFailed());
    EXPECT_TRUE(AttachedNames(receiver).empty());
}
