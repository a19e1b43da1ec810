/*
 * Keeps the list of class records, finds them by name and creates objects from them. Add admits
 * one record per name by effective version, and the list deletes the records it still holds when
 * it is destroyed. Lookup is linear until Sort orders the list, and adding a record makes it
 * linear again. Creation by name goes through the same lookup, and on failure either answers null
 * or puts together a fatal message that names the file last opened.
 */
#include "object/ClassInfoList.h"

#include <algorithm>
#include <cstring>

#include "runtime/Fatal.h"
#include "runtime/LocalizedText.h"
#include "object/Object.h"
#include "runtime/StringParse.h"

namespace {

// Longest name that is retried with a "C" in front.
constexpr size_t kMaxRetriedNameLength = 110;

// The pieces of the message shown when a file names a class the program does not have.
CTranslatedEditorJString
    s_NoClassWithThatName("Tried to use a class named \"%s\" but there is no class with that name.");
CTranslatedEditorJString s_AbstractClass(
    "Tried to use a class named \"%s\" but that class is an Abstract Base Class (ABC) and can not be used.");
CTranslatedEditorJString s_BadClassInFile("  The bad class name is used in the file \"%s\"");
CTranslatedEditorJString s_UnknownLocation("  Problem originates in an unknown location.");
// Both placeholders take the file name, so New passes it twice.
CTranslatedEditorJString s_ExplainNewerData(
    "\r\n\r\nThis usually means that \"%s\" was saved by a newer build of the program than the one you are "
    "running.  Get the newest build of the program, or ask for one to be made.  If you changed \"%s\" yourself, "
    "undo your change until a build that knows the new class exists.");
// The file name comes first and the class name second; New passes its arguments in that order.
CTranslatedEditorJString s_ExplainMistyped(
    "\r\n\r\nIt is also possible that \"%s\" was edited by hand and the class name \"%s\" was mistyped.");
CTranslatedEditorJString s_ExplainOtherGame(
    "\r\n\r\nOr \"%s\" may have been copied from another game, whose use of the class \"%s\" makes the file "
    "incompatible with this one.");
CTranslatedEditorJString s_ExplainNotLinked(
    "\r\n\r\nA class that no code refers to is left out of the program when it is built.  Calling the class's "
    "SGetClassInfo() somewhere in the program fixes that.");
CTranslatedEditorJString s_NoClassNameInFile(
    "A class name was expected in the file \"%s\", but what is there is none: the file is damaged, or it is no "
    "object file.");
CTranslatedEditorJString s_NoClassNameAnywhere(
    "A class name was expected, but what was read is none: the data is "
    "damaged.");
CTranslatedJString s_FatalErrorTitle("FATAL ERROR!");

// Longest text taken for a class name.
constexpr size_t kMaxClassNameLength = 200;

// Format with one text argument each, from translated pieces.
CJString FormatPiece(const CJString& format, const char* a)
{
    CJString out;
    out.Format(format.GetCharPtr(), a);
    return out;
}

CJString FormatPiece(const CJString& format, const char* a, const char* b)
{
    CJString out;
    out.Format(format.GetCharPtr(), a, b);
    return out;
}

}  // namespace

// Tells a plausible class name from damaged data. Colons are accepted, so a name qualified with a
// namespace passes; null, empty text and a leading digit fail.
bool IsClassNameText(const char* text)
{
    // ASCII only, whatever the process locale.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!text || !letter(text[0]))
        return false;
    for (size_t length = 0; text[length]; ++length) {
        const char c = text[length];
        // The length test also bounds the scan: 200 characters pass, and a 201st ends the loop
        // with false.
        if (length >= kMaxClassNameLength || !(letter(c) || (c >= '0' && c <= '9') || c == ':'))
            return false;
    }
    return true;
}

CClassInfoList* GetClassInfoList()
{
    // Being local to the function, the list is constructed on the first call. Registrars in other
    // source files can therefore use it during static initialisation, whatever order those files
    // are initialised in.
    static CClassInfoList s_List;
    return &s_List;
}

CClassInfoList::CClassInfoList() = default;

CClassInfoList::~CClassInfoList()
{
    // Derived records go first (they were added after their bases); each record is out of the
    // list before it is deleted.
    while (m_Count > 0) {
        CClassInfo* record = m_pRecords[m_Count - 1];
        --m_Count;
        delete record;
    }
    delete[] m_pRecords;
    m_pRecords = nullptr;
}

// Returns true only when the record enters the list. If the name is taken, the higher effective
// version stays: 45 replaces 31, while an equal version leaves the existing record in place.
bool CClassInfoList::Add(CClassInfo* record, unsigned long)
{
    if (!record)
        return false;
    unsigned int index;
    CClassInfo* existing = Find(record->GetClassName(), &index);
    if (existing == record)
        return false;
    if (existing) {
        if (existing->GetVersion() >= record->GetVersion())
            return false;
        Remove(index);
    }
    // The count is read after a possible Remove, so the new array fits what is left plus one. An
    // empty list has a null array, which the loop does not touch and delete[] accepts.
    CClassInfo** grown = new CClassInfo*[m_Count + 1];
    for (unsigned int i = 0; i < m_Count; ++i)
        grown[i] = m_pRecords[i];
    grown[m_Count] = record;
    delete[] m_pRecords;
    m_pRecords = grown;
    ++m_Count;
    // The new record sits at the end, whatever its name, so a binary search could miss entries
    // until Sort runs again.
    SetIsSorted(false);
    return true;
}

// Looks for a current name, then a legacy name, then the name with "C" in front, so "Brick" finds
// "CBrick". On failure the index is NotFound.
CClassInfo* CClassInfoList::Find(const char* name, unsigned int* index)
{
    unsigned int dummy;
    if (!index)
        index = &dummy;
    *index = NotFound;
    if (!name)
        return nullptr;

    unsigned int found = NotFound;
    if (GetIsSorted()) {
        found = FindBinSearchOnly(name, NotFound);
    } else {
        for (unsigned int i = 0; i < m_Count; ++i)
            if (AsciiStricmp(m_pRecords[i]->GetClassName(), name) == 0)
                found = i;  // the last match wins
    }
    // Sorting follows current names only, so legacy names need a full pass even in a sorted list.
    if (found == NotFound) {
        for (unsigned int i = 0; i < m_Count; ++i)
            if (m_pRecords[i]->IsLegacyNameForClass(name))
                found = i;
    }
    if (found != NotFound) {
        *index = found;
        return m_pRecords[found];
    }
    // This also ends the recursion: the retried name begins with "C", so there is at most one
    // retry.
    if (name[0] == 'C')
        return nullptr;
    const size_t length = std::strlen(name);
    if (length > kMaxRetriedNameLength)
        return nullptr;
    // The two extra characters are the leading "C" and the terminator, which the copy below takes
    // along by using length + 1.
    char withC[kMaxRetriedNameLength + 2];
    withC[0] = 'C';
    std::memcpy(withC + 1, name, length + 1);
    return Find(withC, index);
}

// A missing class and an abstract one are treated alike when fatalIfMissing is false: both give
// null.
CObject* CClassInfoList::New(const char* name, const char* file, unsigned int line, bool fatalIfMissing)
{
    CClassInfo* record = Find(name, nullptr);
    if (record && !record->IsAbstract())
        return record->New(file, line);
    if (!fatalIfMissing)
        return nullptr;

    const char* shown = name ? name : "";
    const char* source = LastPropertyFileOpened.GetCharPtr();
    // Text that could not be a class name points to damaged data, so it gets its own message
    // without the advice about newer builds or mistyped names.
    if (!record && !IsClassNameText(shown)) {
        const CJString damaged = LastPropertyFileOpened.ContainsSomething() ? FormatPiece(s_NoClassNameInFile, source)
                                                                            : CJString(s_NoClassNameAnywhere);
        FatalSystemMessage(s_FatalErrorTitle.GetCharPtr(), damaged.GetCharPtr());
    }
    CJString message = FormatPiece(record ? s_AbstractClass : s_NoClassWithThatName, shown);
    if (LastPropertyFileOpened.ContainsSomething())
        message += FormatPiece(s_BadClassInFile, source);
    else
        message += s_UnknownLocation;
    message += FormatPiece(s_ExplainNewerData, source, source);
    message += FormatPiece(s_ExplainMistyped, source, shown);
    message += FormatPiece(s_ExplainOtherGame, source, shown);
    message += s_ExplainNotLinked;
    FatalSystemMessage(s_FatalErrorTitle.GetCharPtr(), message.GetCharPtr());
}

CObject* CClassInfoList::New(unsigned int index, const char* file, unsigned int line)
{
    if (index >= m_Count)
        return nullptr;
    // There is no abstract test here; a record without a factory answers null by itself.
    return m_pRecords[index]->New(file, line);
}

// Uses the same case-insensitive comparison as the linear search. Records change places, so an
// index obtained earlier no longer names the same record.
void CClassInfoList::Sort()
{
    std::stable_sort(m_pRecords, m_pRecords + m_Count, [](const CClassInfo* a, const CClassInfo* b) {
        return AsciiStricmp(a->GetClassName(), b->GetClassName()) < 0;
    });
    SetIsSorted(true);
}

// Takes the record out without deleting it. Closing the gap keeps the remaining order, so a sorted
// list stays sorted and its flag can stand; later records move down by one index.
void CClassInfoList::Remove(unsigned int index)
{
    if (index >= m_Count)
        return;
    for (unsigned int i = index; i + 1 < m_Count; ++i)
        m_pRecords[i] = m_pRecords[i + 1];
    --m_Count;
    if (m_Count == 0) {
        delete[] m_pRecords;
        m_pRecords = nullptr;
    }
}

// Compares addresses, not names, so another record of the same name does not match; -1 means the
// record is not in the list.
int CClassInfoList::GetIndex(const CClassInfo* record) const
{
    for (unsigned int i = 0; i < m_Count; ++i)
        if (m_pRecords[i] == record)
            return int(i);
    return -1;
}

const char* CClassInfoList::GetString(unsigned int i) { return i < m_Count ? m_pRecords[i]->GetClassName() : nullptr; }

CJString CClassInfoList::GetJString(unsigned int i)
{
    return i < m_Count ? CJString(m_pRecords[i]->GetClassName()) : CJString();
}
