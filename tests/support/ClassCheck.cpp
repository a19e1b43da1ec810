/*
 * Checks persistent classes through their class records and returns what it finds as lines of
 * text, an empty list meaning no findings. CheckClass judges keys, fields and number ranges from
 * the property descriptors, then sends a default object through its text, binary and delta forms.
 * CheckEveryRegisteredClass does this for the whole class list and compares the class names with
 * each other. Other functions search source files for implemented classes the list does not hold,
 * and run the set-up functions registered through CClassCheckSetUp; the checks do not run those
 * themselves, so a caller that needs them must do so first.
 */
#include "ClassCheck.h"

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>

#include "FatalCatcher.h"
#include "ObjectBytes.h"
#include "object/ClassInfo.h"
#include "object/ClassInfoList.h"
#include "object/ListProperty.h"
#include "object/NetworkMessageStream.h"
#include "object/Object.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyTypes.h"

namespace {

std::string FailureOf(const CObjectStream& stream) { return stream.GetLoadFailureMessage().GetCharPtr(); }


// The null second argument means there is no earlier object to compare with. The bytes are taken
// with their length, so zero bytes inside the delta are kept.
std::string DeltaOf(CObject* object)
{
    CNetworkMessageStream stream;
    object->WriteDeltasToNetwork(&stream, nullptr);
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

// Own fields that lie inside the base class because the class's own declaration gives a base's
// field its key, as the class's file form requires (the base declares no property for it).
struct CBaseFieldDeclaredBelow {
    const char* m_pClassName;
    const char* m_pKey;
};
// An entry excuses one key of one class from the "lies inside the base class" finding and from
// nothing else; the overlap check still applies to that field.
constexpr CBaseFieldDeclaredBelow kBaseFieldsDeclaredBelow[] = {
    // A bitmap font stores its measured height in CFont's own height field, under its own key.
    {"CFontBitmap", "Height Without Decenders"},
    // A stand-alone frame's option is the frame's create-mip-map flag, which CFrame keeps.
    {"CStandAloneFrame", "Mipmap For Native Version"},
};

// Both names are compared exactly, case included, unlike the key comparison in CheckKeys.
bool IsBaseFieldDeclaredBelow(const CClassInfo* record, const CProperty* property)
{
    for (const CBaseFieldDeclaredBelow& entry : kBaseFieldsDeclaredBelow)
        if (std::strcmp(entry.m_pClassName, record->GetClassName()) == 0 &&
            std::strcmp(entry.m_pKey, property->GetName()) == 0)
            return true;
    return false;
}

// Puts the class name in front of each line and sorts the lines into findings and notes. It keeps
// references to the caller's lists, so it must not outlive them.
class CFindings {
public:
    CFindings(const CClassInfo* record, std::vector<std::string>& out, std::vector<std::string>* notes)
        : m_pRecord(record), m_Out(out), m_pNotes(notes)
    {
    }
    void Add(const std::string& text) { m_Out.push_back(std::string(m_pRecord->GetClassName()) + ": " + text); }
    // Notes tell of checks left out, not of faults; a caller that passes no list for them loses
    // them silently.
    void Note(const std::string& text)
    {
        if (m_pNotes)
            m_pNotes->push_back(std::string(m_pRecord->GetClassName()) + ": " + text);
    }

private:
    const CClassInfo* m_pRecord;
    std::vector<std::string>& m_Out;
    std::vector<std::string>* m_pNotes;
};

// A null text becomes an empty pair of quotes, since a std::string must not be built from a null
// pointer.
std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

// ---- Keys ----

// Every key a text file of the class may use: each descriptor's key and legacy key, and the
// element key of a property array written as repeated keys of its owner.
void CheckKeys(const CClassInfo* record, CFindings& findings)
{
    std::vector<std::pair<std::string, std::string>> keys;  // key, where it comes from
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        keys.emplace_back(property->GetName(), "key of " + Quoted(property->GetName()));
        // An empty legacy name means there is none. Were it added, two properties without one
        // would be reported as sharing a key.
        if (*property->GetLegacyName())
            keys.emplace_back(property->GetLegacyName(), "legacy key of " + Quoted(property->GetName()));
        // In block form the element key is left out of the comparison.
        if (auto* array = dynamic_cast<const CPropertyArrayProperty*>(property); array && !array->GetBlockForm())
            keys.emplace_back(array->GetElementProperty()->GetName(), "element key of " + Quoted(property->GetName()));
    }
    // Compares each pair once and without regard to case, so "Width" and "WIDTH" clash. Inherited
    // properties are in the list too, so a class cannot reuse a key of its base; three equal keys
    // give three findings.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j)
            if (strcasecmp(keys[i].first.c_str(), keys[j].first.c_str()) == 0)
                findings.Add(keys[i].second + " and " + keys[j].second + " are the same key " +
                             Quoted(keys[j].first.c_str()));
}

// ---- Fields ----

bool MayShareBytes(const CProperty* a, const CProperty* b)
{
    // The permission of either one of the two properties is enough.
    if (a->GetAllowDuplicateOffsets() || b->GetAllowDuplicateOffsets())
        return true;
    // Bits of one flags word.
    return a->GetBitMask() && b->GetBitMask() && (a->GetBitMask() & b->GetBitMask()) == 0 &&
           a->GetFieldOffset() == b->GetFieldOffset() && a->GetFieldSize() == b->GetFieldSize();
}

// Checks where the properties lie in the object. Inherited properties come first in the record, so
// the count of them is also the index of the first property the class declares itself.
void CheckFields(CClassInfo* record, CFindings& findings)
{
    const uint32_t own = record->GetInheritedPropertyCount();
    const uint32_t start = record->GetOwnFieldsStart();
    // Without a known start the "inside the base class" check further down cannot be made, so the
    // missing start is itself a finding, but only for a class that adds properties of its own.
    if (record->GetPropertyCount() > own && start == CClassInfo::kUnknownFieldsStart)
        findings.Add("declares its properties without Declare<>() (object/PropertyDeclaration.h)");
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        CProperty* property = record->GetProperty(i);
        if (!property->IsValid(record))
            findings.Add(Quoted(property->GetName()) + " is not valid in the class (an array's element declared "
                                                       "as a property of its own?)");
        // The field covers the bytes from begin up to but not including end. The sum is made in 64
        // bits, so a 32-bit offset near its upper limit cannot wrap round and seem to lie inside
        // the object.
        const uint64_t begin = property->GetFieldOffset();
        const uint64_t end = begin + property->GetFieldSize();
        // Inherited fields are left to the check of the class that declares them. An end equal to
        // the instance size is still inside: in an object of 48 bytes, a field from 44 to 48
        // passes and one from 45 to 49 does not.
        if (i >= own) {
            if (end > record->GetInstanceSize())
                findings.Add(Quoted(property->GetName()) + " lies outside the object (bytes " + std::to_string(begin) +
                             " to " + std::to_string(end) + " of " + std::to_string(record->GetInstanceSize()) + ")");
            if (start != CClassInfo::kUnknownFieldsStart && begin < start &&
                !IsBaseFieldDeclaredBelow(record, property))
                findings.Add(Quoted(property->GetName()) + " lies inside the base class (byte " +
                             std::to_string(begin) + ", own fields start at " + std::to_string(start) +
                             "): a base's field declared again?");
        }
        // Looking only at earlier properties tests each pair once, own fields against inherited
        // ones included. Fields that merely touch do not overlap: 4 to 8 and 8 to 12 pass, while 4
        // to 8 and 6 to 10 share bytes 6 and 7.
        for (uint32_t j = 0; j < i; ++j) {
            const CProperty* other = record->GetProperty(j);
            const uint64_t otherBegin = other->GetFieldOffset();
            const uint64_t otherEnd = otherBegin + other->GetFieldSize();
            if (begin < otherEnd && otherBegin < end && !MayShareBytes(property, other))
                findings.Add(Quoted(property->GetName()) + " and " + Quoted(other->GetName()) +
                             " share bytes of the object");
        }
    }
}

// ---- Ranges and defaults ----

template <class TList, class T>
bool IsSpecialValue(const TList* list, T value)
{
    // A null list means the property has no special values.
    return list && list->FindData(value) != CVirtualArray::NotFound;
}

// The result tells whether the property is a number of this type, not whether its range is good;
// faults go to the findings. TProperty is the class that offers special values, or void where the
// number type has none to ask for.
template <class T, class TStep, class TProperty>
bool CheckRange(const CProperty* property, CFindings& findings)
{
    const auto* number = dynamic_cast<const CNumberProperty<T, TStep>*>(property);
    if (!number)
        return false;
    // Still true, as the type has been found and the caller need not try the others.
    if (!number->HasRange())
        return true;
    const T minimum = number->GetMinimum();
    const T maximum = number->GetMaximum();
    const T value = number->GetDefaultValue();
    // Written as a negated comparison so that a NaN limit, which compares false with everything,
    // is reported as well. The default's test below has the same form for the same reason.
    if (!(minimum <= maximum))
        findings.Add(Quoted(property->GetName()) + ": minimum " + std::to_string(minimum) + " above maximum " +
                     std::to_string(maximum));
    bool special = false;
    // With void there is no GetSpecialValues to call, so this part must be dropped when compiling
    // and not merely skipped when running.
    if constexpr (!std::is_same_v<TProperty, void>)
        if (const auto* typed = dynamic_cast<const TProperty*>(property))
            special = IsSpecialValue(typed->GetSpecialValues(), value);
    // With a range of 0 to 10, a default of -1 is a finding unless -1 is among the special values.
    if (!(minimum <= value && value <= maximum) && !special)
        findings.Add(Quoted(property->GetName()) + ": default " + std::to_string(value) + " outside " +
                     std::to_string(minimum) + " to " + std::to_string(maximum));
    return true;
}

// The chain of || stops at the first number type that matches. A property of another kind falls
// through all of them without a finding.
void CheckRanges(const CProperty* property, CFindings& findings)
{
    CheckRange<int, float, void>(property, findings) || CheckRange<long, float, void>(property, findings) ||
        CheckRange<unsigned int, float, CUintProperty>(property, findings) ||
        CheckRange<float, float, CFloatProperty>(property, findings) ||
        CheckRange<long long, long long, CLongLongProperty>(property, findings);
    // An array has no number of its own to check, so its element descriptor is checked instead,
    // and through the recursion an array of arrays is followed down as well.
    if (auto* array = dynamic_cast<const CPropertyArrayProperty*>(property))
        CheckRanges(array->GetElementProperty(), findings);
}

// ---- Round trips of the default object ----

// The list fields of an object's whole property tree whose index names no item of their list.
class CListFieldsOutsideTheirLists : public CPropertyTreeSearchCallBack {
public:
    void ProcessObject(CObject*) override {}
    // The index is unsigned, so a "missing" -1 arrives as the largest value and counts as outside
    // the list.
    void ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                  const CInstanceData* instance) override
    {
        CVirtualArray* list = property->GetList(instance);
        // The last valid index is one below the number of items: in a list of 3, index 3 is
        // already outside. A property that gives no list is passed over.
        if (list && index >= list->GetNumItems())
            (list->GetNumItems() == 0 ? m_EmptyLists : m_Outside).push_back(property->GetName());
    }

    // The two are kept apart because CheckRoundTrips turns names in m_Outside into findings and
    // names in m_EmptyLists into notes only. A field met more than once in the tree is named each
    // time.
    std::vector<std::string> m_EmptyLists;
    std::vector<std::string> m_Outside;
};

// Writes the default object in three forms, reads each into a new object, and compares in two
// ways: IsSame on the objects and equality of the bytes written again. A difference that one of
// them passes over can still show in the other.
void CheckRoundTrips(CClassInfo* record, CFindings& findings)
{
    CObject* original = record->New(__FILE__, __LINE__);
    if (!original) {
        findings.Add("no object made by the class record");
        return;
    }
    original->ResetToDefault();
    // A list field names its item in every form, and an index that names none reads back from
    // binary as "missing" (-1) and cannot be sent as a delta. On a list that has items that is a
    // fault of the default; on a list that is empty in the check's data (no asset of its kind in
    // the shipped data yet) only the text round trip can be made.
    CListFieldsOutsideTheirLists lists;
    original->SearchPropertyTree(&lists);
    for (const std::string& name : lists.m_Outside)
        findings.Add("the default of list field " + Quoted(name.c_str()) + " names no item of its list");
    for (const std::string& name : lists.m_EmptyLists)
        findings.Note("binary and delta round trips left out: the list of " + Quoted(name.c_str()) +
                      " is empty in the shipped data");
    // Either kind of list trouble rules out the binary and delta round trips; the text one is made
    // regardless.
    const bool wholeForms = lists.m_Outside.empty() && lists.m_EmptyLists.empty();
    // The forms are all taken from the original before anything is read, and serve below both as
    // input and as the expected output of the second writing.
    const std::string text = WriteTextToMemory(*original);
    const std::string binary = WriteBinaryToMemory(*original);
    const std::string delta = DeltaOf(original);

    {
        CObjectStream stream;
        OpenMemoryReader(stream, text);
        // Here the reader makes the object itself, so a null result is the sign of failure; the
        // delete below does nothing on null.
        CObject* read = CObject::NewFromAsciiFile(&stream);
        if (!read)
            findings.Add("its text form does not read back: " + FailureOf(stream));
        else if (!original->IsSame(read) || WriteTextToMemory(*read) != text)
            findings.Add("its text form reads back as a different object");
        delete read;
    }
    if (!wholeForms) {
        delete original;
        return;
    }
    {
        // Unlike the text form, the binary form is read into an object that the record has already
        // made and that has been reset to its defaults.
        CObject* read = record->New(__FILE__, __LINE__);
        read->ResetToDefault();
        CObjectStream stream;
        OpenMemoryReader(stream, binary);
        // The order matters: a failed read makes the position meaningless, and leftover bytes
        // explain more than a plain difference would, so only the first fault is reported. If
        // reading stops at 116 of 120 bytes, the finding says it leaves 4 of 120.
        if (!read->ReadBin(&stream) || stream.GetLoadHasFailed())
            findings.Add("its binary form does not read back: " + FailureOf(stream));
        else if (stream.GetPosition() != int64_t(binary.size()))
            findings.Add("reading its binary form leaves " +
                         std::to_string(int64_t(binary.size()) - stream.GetPosition()) + " of " +
                         std::to_string(binary.size()) + " bytes");
        else if (!original->IsSame(read) || WriteBinaryToMemory(*read) != binary)
            findings.Add("its binary form reads back as a different object");
        delete read;
    }
    {
        CObject* read = record->New(__FILE__, __LINE__);
        // The delta was written against nothing, so the receiving object must start from that same
        // state and not from its defaults.
        CPropertyArrayProperty::PrepareForDeltasAgainstNothing(read);
        CNetworkMessageStream stream;
        stream.FillBuffer(delta.data(), uint32_t(delta.size()));
        read->ReadDeltasFromNetwork(&stream);
        // ReadDeltasFromNetwork is not asked for a result here; the stream carries the failure and
        // its text.
        if (stream.GetFailed())
            findings.Add("its delta against nothing does not read back: " +
                         std::string(stream.GetFailureText().GetCharPtr()));
        else if (!original->IsSame(read) || DeltaOf(read) != delta)
            findings.Add("its delta against nothing reads back as a different object");
        delete read;
    }
    delete original;
}

// Runs one check; a check that ends the process through the fatal path is a finding.
void Guarded(const char* what, CFindings& findings, const std::function<void()>& check)
{
    // The check runs inside the catcher, so a fatal error in one class becomes a line in the list
    // and the classes after it are still checked.
    const FatalResult fatal = CatchFatal(check);
    if (fatal.exited)
        findings.Add(std::string(what) + " ended the process: " + fatal.output);
}

// The list is made on the first call, so a registration during the static initialisation of
// another source file finds it ready, whatever order the files are initialised in.
std::vector<void (*)()>& SetUpFunctions()
{
    static std::vector<void (*)()> s_Functions;
    return s_Functions;
}

}  // namespace

// Only records the function; nothing runs until RunClassCheckSetUps is called.
CClassCheckSetUp::CClassCheckSetUp(void (*function)()) { SetUpFunctions().push_back(function); }

// Runs the functions in the order they were registered. Between source files the language does not
// fix that order, so a function must not count on one from another file having run. A second call
// runs them all again.
void RunClassCheckSetUps()
{
    for (void (*function)() : SetUpFunctions())
        function();
}

// Gives false for a null record, an abstract class or a record that makes no object, and then
// leaves both strings untouched. On the way to true both pointers are written through, so neither
// may be null.
bool WriteDefaultObjectForms(CClassInfo* record, std::string* text, std::string* binary)
{
    if (!record || record->IsAbstract())
        return false;
    CObject* object = record->New(__FILE__, __LINE__);
    if (!object)
        return false;
    object->ResetToDefault();
    *text = WriteTextToMemory(*object);
    *binary = WriteBinaryToMemory(*object);
    delete object;
    return true;
}

// A null record gives an empty list, just as a class without findings does, so a caller looking a
// class up must test for null itself.
std::vector<std::string> CheckClass(CClassInfo* record, std::vector<std::string>* notes)
{
    std::vector<std::string> out;
    if (!record)
        return out;
    CFindings findings(record, out, notes);
    CheckKeys(record, findings);
    CheckFields(record, findings);
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i)
        CheckRanges(record->GetProperty(i), findings);
    // An abstract class has no object to write, so only its descriptors are checked.
    if (!record->IsAbstract())
        Guarded("a round trip", findings, [&] { CheckRoundTrips(record, findings); });
    return out;
}

std::vector<std::string> CheckEveryRegisteredClass(std::vector<std::string>* notes)
{
    std::vector<std::string> out;
    CClassInfoList* list = GetClassInfoList();
    // Class names and their legacy names are found without regard to case.
    std::vector<std::pair<std::string, std::string>> names;
    for (unsigned int i = 0; i < list->GetTotalNumClasses(); ++i) {
        CClassInfo* record = list->GetClassInfo3(i);
        names.emplace_back(record->GetClassName(), record->GetClassName());
        // Legacy names join the same list as the current ones, so an old name of one class that
        // equals the present name of another is found too.
        for (uint32_t j = 0; j < record->GetNumClassLegacyNames(); ++j)
            names.emplace_back(record->GetClassLegacyName(j),
                               std::string("a legacy name of ") + record->GetClassName());
        for (const std::string& finding : CheckClass(record, notes))
            out.push_back(finding);
    }
    // Waits until all the classes have been gone through, since a clash can lie between any two of
    // them.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (strcasecmp(names[i].first.c_str(), names[j].first.c_str()) == 0)
                out.push_back("class names: " + names[i].second + " and " + names[j].second + " are both " +
                              Quoted(names[j].first.c_str()));
    return out;
}

// Gives pairs of class name and file name, found by reading the sources as text. Only the folders
// named are searched, not the folders inside them.
std::vector<std::pair<std::string, std::string>> FindImplementedClasses(const std::vector<std::string>& folders,
                                                                        std::vector<std::string>* unreadable)
{
    // Only blanks may stand before the macro, so a line commented out with slashes does not match.
    // The class name must follow the bracket on the same line, as the files are read line by line.
    static const std::regex s_Implement(R"(^\s*IMPLEMENT_(?:ABSTRACT_)?PERSISTENT_CLASS\(\s*([A-Za-z_][A-Za-z_0-9]*))");
    std::vector<std::pair<std::string, std::string>> found;
    for (const std::string& folder : folders) {
        // With an error code, a folder that cannot be opened gives an empty walk instead of an
        // exception, and the loop is simply not entered.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch match;
                if (std::regex_search(line, match, s_Implement))
                    found.emplace_back(match[1].str(), entry.path().filename().string());
            }
        }
        if (error && unreadable)
            unreadable->push_back(folder);
    }
    return found;
}

std::vector<std::string> FindImplementedClassesMissingFromTheList(const std::vector<std::string>& folders)
{
    // A set, so the result is sorted and an entry found twice in the same file appears once.
    std::set<std::string> missing;
    CClassInfoList* list = GetClassInfoList();
    std::vector<std::string> unreadable;
    for (const auto& [name, file] : FindImplementedClasses(folders, &unreadable)) {
        // The list finds names without regard to case and through legacy names: only the
        // class itself counts (a class whose name differs only in case is refused).
        const CClassInfo* record = list->Find(name.c_str(), nullptr);
        if (!record || name != record->GetClassName())
            missing.insert(name + " (" + file + ")");
    }
    // Folders that could not be read are reported among the missing classes; otherwise a wrong
    // path would look like a folder with nothing missing.
    for (const std::string& folder : unreadable)
        missing.insert("folder cannot be read: " + folder);
    return {missing.begin(), missing.end()};
}
