// Linked into every test binary whose area has persistent classes: the class check over every
// class record in the binary, the registration of every class its own area implements, and the
// stored forms of every class's default object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "ClassCheck.h"
#include "TempDataFolder.h"
#include "object/ClassInfo.h"
#include "object/ClassInfoList.h"

// The source folders of the binary's own area and of its tests (written by the build).
extern const char* const g_ClassSourceFolders[];

namespace {

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

// Each test runs over a copy of the shipped data, with the binary's set-ups done.
class ClassCheckOverShippedData : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::copy(ORB_DATA_DIR, Data(""), std::filesystem::copy_options::recursive);
        RunClassCheckSetUps();
    }
};

// The source folders of the binary's own area and of its tests.
std::vector<std::string> OwnFolders()
{
    std::vector<std::string> folders;
    for (const char* const* folder = g_ClassSourceFolders; *folder; ++folder)
        folders.push_back(*folder);
    return folders;
}

}  // namespace

TEST(ClassCheck, EveryImplementedClassIsRegistered)
{
    const std::vector<std::string> missing = FindImplementedClassesMissingFromTheList(OwnFolders());
    EXPECT_TRUE(missing.empty()) << "classes implemented but not registered (dropped by the linker?):\n"
                                 << Lines(missing);
}

TEST_F(ClassCheckOverShippedData, EveryRegisteredClassPasses)
{
    std::vector<std::string> notes;
    const std::vector<std::string> findings = CheckEveryRegisteredClass(&notes);
    EXPECT_TRUE(findings.empty()) << "class check findings:\n" << Lines(findings);
    if (!notes.empty())
        std::cout << "class check notes:\n" << Lines(notes);
}

// The text and binary forms of each class's default object, stored in tests/fixtures/class-forms
// as <class>.txt and <class>.bin. A deliberate change of a form (a new property, a new default)
// is stored anew: run the binary with ORB_WRITE_CLASS_FORMS=<folder> and copy what it writes.
// Each binary checks the classes its own area and tests implement, with its own lists built (a
// list default writes the first item of a built list, nothing of an unbuilt one).
TEST_F(ClassCheckOverShippedData, DefaultObjectsWriteTheStoredForms)
{
    const std::string stored = ORB_FIXTURES_DIR "/class-forms/";
    const char* writeTo = std::getenv("ORB_WRITE_CLASS_FORMS");
    CClassInfoList* list = GetClassInfoList();
    for (const auto& implemented : FindImplementedClasses(OwnFolders(), nullptr)) {
        CClassInfo* record = list->Find(implemented.first.c_str(), nullptr);
        if (!record)
            continue;  // reported by EveryImplementedClassIsRegistered
        std::string text, binary;
        if (!WriteDefaultObjectForms(record, &text, &binary))
            continue;
        const std::string name = record->GetClassName();
        if (writeTo && *writeTo) {
            WriteWholeFile(std::string(writeTo) + "/" + name + ".txt", text);
            WriteWholeFile(std::string(writeTo) + "/" + name + ".bin", binary);
            continue;
        }
        if (!PathExists(stored + name + ".txt")) {
            ADD_FAILURE() << name << ": no stored forms";
            continue;
        }
        EXPECT_EQ(ReadWholeFile(stored + name + ".txt"), text) << name << ": text form";
        EXPECT_EQ(ReadWholeFile(stored + name + ".bin"), binary) << name << ": binary form";
    }
}
