// The class check finds what it is there to find: each faulty class below gives (at least) its
// findings, and a sound class gives none. The classes are listed only while a test runs, so the check
// over every registered class never meets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassCheck.h"
#include "TempDataFolder.h"
#include "object/ClassInfoList.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"

// A class record like IMPLEMENT_PERSISTENT_CLASS makes, without joining the class list.
#define ORB_UNLISTED_CLASS(ThisClass)                                                                           \
    ORB_DEFINE_CLASS_FACTORIES(ThisClass)                                                                       \
    ORB_DEFINE_CLASS_RECORD(ThisClass, 1.0f, false, &ThisClass::SNewObject, &ThisClass::SArrayNewObject,        \
                            &ThisClass::SArrayDeleteAsCorrectType)

#define ORB_FAULTY_CLASS(ThisClass, BaseClass)                                                                   \
    class ThisClass : public BaseClass {                                                                        \
        DECLARE_PERSISTENT_CLASS(ThisClass, BaseClass)                                                          \
        ThisClass() { InitProperties(); }                                                                       \
        ~ThisClass() override { FreeProperties(); }

namespace {

// Sound: the control.
ORB_FAULTY_CLASS(CCheckSound, CObject)
    int m_Count = 0;
    unsigned int m_Mode = 0;
};
ORB_UNLISTED_CLASS(CCheckSound)
void CCheckSound::AddProperties()
{
    auto d = Declare<CCheckSound>();
    d.Int("Count", &CCheckSound::m_Count).Default(3).Range(0, 10);
    d.Uint("Mode", &CCheckSound::m_Mode).Range(1, 9).SpecialValue(0, "none");  // 0 is named: no finding
}

ORB_FAULTY_CLASS(CCheckKeys, CObject)
    int m_A = 0;
    int m_B = 0;
    int m_C = 0;
};
ORB_UNLISTED_CLASS(CCheckKeys)
void CCheckKeys::AddProperties()
{
    auto d = Declare<CCheckKeys>();
    d.Int("Motion/Speed", &CCheckKeys::m_A);
    d.Int("Looks/SPEED", &CCheckKeys::m_B);
    d.Int("Size", &CCheckKeys::m_C).LegacyName("speed");
}

ORB_FAULTY_CLASS(CCheckRanges, CObject)
    int m_Reversed = 0;
    float m_Outside = 0.0f;
};
ORB_UNLISTED_CLASS(CCheckRanges)
void CCheckRanges::AddProperties()
{
    auto d = Declare<CCheckRanges>();
    d.Int("Reversed", &CCheckRanges::m_Reversed).Default(5).Range(10, 1);
    d.Float("Outside", &CCheckRanges::m_Outside).Default(50.0f).Range(0.0f, 10.0f);
}

ORB_FAULTY_CLASS(CCheckTwice, CObject)
    int m_Value = 0;
    unsigned int m_Flags = 0;
};
ORB_UNLISTED_CLASS(CCheckTwice)
void CCheckTwice::AddProperties()
{
    auto d = Declare<CCheckTwice>();
    d.Int("Value", &CCheckTwice::m_Value);
    d.Int("Value Again", &CCheckTwice::m_Value);
    d.Bit("Bit", &CCheckTwice::m_Flags, 1u);
    d.Bit("Same Bit", &CCheckTwice::m_Flags, 1u);
}

// Declares its base's field again.
ORB_FAULTY_CLASS(CCheckBaseField, CCheckSound)
};
ORB_UNLISTED_CLASS(CCheckBaseField)
void CCheckBaseField::AddProperties()
{
    Declare<CCheckBaseField>().Int("Count Again", &CCheckBaseField::m_Count);
}

// Declares without the typed form.
ORB_FAULTY_CLASS(CCheckUntyped, CObject)
    int m_Value = 0;
};
ORB_UNLISTED_CLASS(CCheckUntyped)
void CCheckUntyped::AddProperties() { AddProperty(new CIntProperty("Value", &CCheckUntyped::m_Value, eEditable, 0)); }

// A setter that does not store what it is given: the text form (which calls it) reads back
// another value.
ORB_FAULTY_CLASS(CCheckSetter, CObject)
    int m_Value = 0;
    void SetValue(int value) { m_Value = value + 1; }
};
ORB_UNLISTED_CLASS(CCheckSetter)
void CCheckSetter::AddProperties()
{
    Declare<CCheckSetter>().Int("Value", &CCheckSetter::m_Value).Setter(&CCheckSetter::SetValue).Default(1);
}

// Custom binary data that its reader does not take back.
ORB_FAULTY_CLASS(CCheckCustomBinary, CObject)
    void WriteCustomPropertiesBin(CObjectStream* stream) override { stream->WriteU32(7); }
};
ORB_UNLISTED_CLASS(CCheckCustomBinary)
void CCheckCustomBinary::AddProperties() {}

// Its older name is CCheckSound's name in other letter case.
ORB_FAULTY_CLASS(CCheckRenamed, CObject)
};
ORB_UNLISTED_CLASS(CCheckRenamed)
void CCheckRenamed::AddProperties() { SGetClassInfo()->SetClassLegacyName("CCHECKSOUND"); }

// Lists the records for the test's duration.
class CListedForTheTest {
public:
    explicit CListedForTheTest(std::vector<CClassInfo*> records) : m_Records(std::move(records))
    {
        for (CClassInfo* record : m_Records)
            GetClassInfoList()->Add(record);
    }
    ~CListedForTheTest()
    {
        for (CClassInfo* record : m_Records)
            GetClassInfoList()->Remove(unsigned(GetClassInfoList()->GetIndex(record)));
    }

private:
    std::vector<CClassInfo*> m_Records;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

TEST(ClassCheckFindings, EachFaultIsFoundAndASoundClassPasses)
{
    const struct {
        CClassInfo* record;
        std::vector<const char*> findings;
    } cases[] = {
        {CCheckSound::SGetClassInfo(), {}},
        {CCheckKeys::SGetClassInfo(),
         {"key of \"Speed\" and key of \"SPEED\" are the same key",
          "key of \"Speed\" and legacy key of \"Size\" are the same key"}},  // (and SPEED's)
        {CCheckRanges::SGetClassInfo(),
         {"\"Reversed\": minimum 10 above maximum 1", "\"Reversed\": default 5 outside 10 to 1",
          "\"Outside\": default 50.000000 outside 0.000000 to 10.000000"}},
        {CCheckTwice::SGetClassInfo(),
         {"\"Value Again\" and \"Value\" share bytes", "\"Same Bit\" and \"Bit\" share bytes"}},
        {CCheckBaseField::SGetClassInfo(),
         {"\"Count Again\" lies inside the base class", "\"Count Again\" and \"Count\" share bytes"}},
        {CCheckUntyped::SGetClassInfo(), {"declares its properties without Declare<>()"}},
        {CCheckSetter::SGetClassInfo(), {"its text form reads back as a different object"}},
        {CCheckCustomBinary::SGetClassInfo(), {"reading its binary form leaves 4 of"}},
    };
    std::vector<CClassInfo*> records;
    for (const auto& c : cases)
        records.push_back(c.record);
    CListedForTheTest listed(records);

    for (const auto& c : cases) {
        const std::vector<std::string> found = CheckClass(c.record);
        const std::string text = Joined(found);
        if (c.findings.empty()) {
            EXPECT_TRUE(found.empty()) << text;
        }
        for (const char* expected : c.findings)
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin:\n" << text;
    }
}

TEST(ClassCheckFindings, ClassNamesEqualWithoutCaseAreFound)
{
    CListedForTheTest listed({CCheckSound::SGetClassInfo(), CCheckRenamed::SGetClassInfo()});
    const std::string text = Joined(CheckEveryRegisteredClass());
    EXPECT_NE(text.find("class names: CCheckSound and a legacy name of CCheckRenamed are both \"CCHECKSOUND\""),
              std::string::npos)
        << text;
}

// Only the implementing name itself counts: not a class found through another letter case, and
// not a commented-out line.
TEST(ClassCheckFindings, ImplementedClassesMissingFromTheListAreNamed)
{
    CListedForTheTest listed({CCheckSound::SGetClassInfo()});
    CTempFolder folder;
    folder.Write("Classes.cpp", "IMPLEMENT_PERSISTENT_CLASS(CCheckSound, 1.0f)\n"
                                "  IMPLEMENT_ABSTRACT_PERSISTENT_CLASS( CCHECKSOUND, 1.0f)\n"
                                "IMPLEMENT_PERSISTENT_CLASS(CNeverLinked, 2.0f)\n"
                                "// IMPLEMENT_PERSISTENT_CLASS(CInAComment, 1.0f)\n");
    folder.Write("Classes.h", "IMPLEMENT_PERSISTENT_CLASS(CInAHeader, 1.0f)\n");
    EXPECT_EQ(FindImplementedClassesMissingFromTheList({folder.Path()}),
              (std::vector<std::string>{"CCHECKSOUND (Classes.cpp)", "CNeverLinked (Classes.cpp)"}));
}
