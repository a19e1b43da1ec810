// The class check: what every persistent class must satisfy (unique keys, fields inside the
// object, sane ranges and defaults, text, binary and delta round trips), run by every area's
// test binary over each class record linked into it, and the stored forms of each class's
// default object that show a change of either file form.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CClassInfo;

// The findings for one class record, each a line naming the class (empty: it passes). notes (may
// be null) receives what could not be checked in this binary, and why.
std::vector<std::string> CheckClass(CClassInfo* record, std::vector<std::string>* notes = nullptr);

// The findings for every record in the class list, and the class names (and legacy names) that
// are equal without regard to case.
std::vector<std::string> CheckEveryRegisteredClass(std::vector<std::string>* notes = nullptr);

// Each class name given to IMPLEMENT_PERSISTENT_CLASS or IMPLEMENT_ABSTRACT_PERSISTENT_CLASS in
// the .cpp files of the folders (not their subfolders), with its file name; folders that cannot
// be read go to unreadable (may be null).
std::vector<std::pair<std::string, std::string>> FindImplementedClasses(const std::vector<std::string>& folders,
                                                                        std::vector<std::string>* unreadable);

// The names given to IMPLEMENT_PERSISTENT_CLASS or IMPLEMENT_ABSTRACT_PERSISTENT_CLASS in the
// .cpp files of the folders (not their subfolders) that the class list does not hold.
std::vector<std::string> FindImplementedClassesMissingFromTheList(const std::vector<std::string>& folders);

// The text form (class line and braces) and the binary form of a new object of the class reset
// to its defaults, both without references. False for an abstract class.
bool WriteDefaultObjectForms(CClassInfo* record, std::string* text, std::string* binary);

// Work a test binary needs done before its classes are checked, run inside a data folder that
// holds a copy of the shipped data: building the lists whose items default values name (the
// fonts' TrueType faces, the game's asset lists). Declared once, at namespace scope, in a
// source file of the test binary:
//     static CClassCheckSetUp s_SetUp(&BuildFontLists);
class CClassCheckSetUp {
public:
    explicit CClassCheckSetUp(void (*function)());
};

// Runs every set-up function, in the order they were declared.
void RunClassCheckSetUps();
