/*
 * Turns English text into its translation through a sorted table filled from a text file of
 * ENGLISH and LOCALIZED parts. Loading parses and checks the file, sorts the table, then runs the
 * queue of registered static strings through the same lookup that direct calls use. A text missing
 * from the table is entered as its own translation and, when the format can hold it, appended to
 * the file. The queue and the loaded flag are shared by the whole program, so strings can register
 * before a table exists; lookups are valid only while the table is sorted.
 */
#include "runtime/LocalizedText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/Fatal.h"
#include "runtime/File.h"

CLocalizedText LocalizedText;

bool CLocalizedText::s_AddExtraTextToTranslation = false;
bool CLocalizedText::s_ValidationEnabled = true;

namespace {

const char ENGLISH_STRING_DELIMITER[] = "ENGLISH: ";
const char LOCALIZED_STRING_DELIMITER[] = "LOCALIZED: ";
const char END_LOCALIZATION_LINE_STRING_DELIMITER[] = "[END]";
const char ANNOTATION_FORMAT_STRING[] = " (%s)";
// Lengths taken once, from the texts themselves.
const uint32_t kEnglishDelimiterLen = sizeof(ENGLISH_STRING_DELIMITER) - 1;
const uint32_t kLocalizedDelimiterLen = sizeof(LOCALIZED_STRING_DELIMITER) - 1;
const uint32_t kEndDelimiterLen = sizeof(END_LOCALIZATION_LINE_STRING_DELIMITER) - 1;

const char kLocalFileName[] = "Local.txt";
const int kTableGrowth = 10;

// One queued text to translate in place once the table is there.
struct CStringAnnotationPair {
    // Not owned. The queue writes through this pointer on each pass, so the string must stay alive
    // and at the same address while queued.
    CJString* m_pString;
    // Only the pointer is kept, so the characters must outlive the entry; string literals do.
    const char* m_pAnnotation;
    CLocalizedText::CSimulateTranslation m_Simulate;
    // The English source of a CTranslatedJString, from which every load translates afresh;
    // null for texts queued by QueToBeGottenWhenAvailable2.
    const char* m_pEnglish;
};

// Filled during static initialisation from every file, so it is made on first use and
// never destroyed: static strings may unregister while the program exits.
std::vector<CStringAnnotationPair>& GetQueue()
{
    static std::vector<CStringAnnotationPair>* s_pQueue = new std::vector<CStringAnnotationPair>;
    return *s_pQueue;
}

// Set once a table has been loaded: statics made after that are translated at once.
bool s_TableLoaded = false;

bool StartsWith(const CJString& line, const char* prefix, uint32_t length)
{
    return line.GetLen() >= length && line.ComparePartial(prefix, length) == 0;
}

bool StartsWithNoCase(const CJString& line, const char* prefix, uint32_t length)
{
    return line.GetLen() >= length && line.ComparePartialNoCase(prefix, length) == 0;
}

bool HoldsEnd(const CJString& text) { return text.FindString(END_LOCALIZATION_LINE_STRING_DELIMITER) >= 0; }

// A text can go into the translation file only when reading it back gives the same entry:
// no "[END]" inside it and no line of it that would start a new part.
bool CanBeWrittenToFile(const CJString& text, const char* annotation)
{
    // An "[END]" inside the text would be taken for the end of the part when the file is read
    // back.
    if (HoldsEnd(text))
        return false;
    uint32_t len = text.GetLen();
    uint32_t start = 0;
    // Tests the start of each line, splitting at '\n' or '\r'. "Go\nEnglish: x" passes at 0 but is
    // refused at 3, where the second line looks like a new entry whatever its case.
    while (start <= len) {
        CJString line = text.Mid(start);
        if (StartsWithNoCase(line, ENGLISH_STRING_DELIMITER, kEnglishDelimiterLen) ||
            StartsWithNoCase(line, LOCALIZED_STRING_DELIMITER, kLocalizedDelimiterLen))
            return false;
        uint32_t next = start;
        while (next < len && text[next] != '\n' && text[next] != '\r')
            ++next;
        if (next >= len)
            break;
        start = next + 1;
    }
    // The annotation is written after "[END]" on the same line. Reading stops at that line, so a
    // line break in the annotation would leave its rest behind as a stray line.
    if (annotation && *annotation) {
        if (std::strstr(annotation, END_LOCALIZATION_LINE_STRING_DELIMITER) || std::strpbrk(annotation, "\r\n"))
            return false;
    }
    return true;
}

bool IsTokenEnd(uint16_t c) { return c == ' ' || c == ',' || c == '.'; }

// Reads the further lines of a part until a line holding "[END]".
void ContinuePart(CLocalizedText& table, CFile& file, CJString& line, CJString& text, const CJString* context)
{
    // The caller has already put the first line into text, so a part that ends on its first line
    // reads nothing more. At the end of the file the part is left without "[END]", which the
    // caller reports.
    while (!HoldsEnd(line)) {
        if (!file.ReadLine(&line))
            return;
        // Reports the unfinished part but still joins the line to it, so parsing goes on and later
        // errors are shown too. The English part has no context yet, so the text gathered so far
        // is shown instead.
        if (StartsWith(line, LOCALIZED_STRING_DELIMITER, kLocalizedDelimiterLen) ||
            StartsWithNoCase(line, ENGLISH_STRING_DELIMITER, kEnglishDelimiterLen))
            table.ReportError("Found the begining of a new line before the previous line was properly terminated.  "
                              "The previous line is mising a proper \"[END]\".",
                              static_cast<int>(file.GetLineNumber()), context ? *context : text);
        // Puts back the break between lines: "One" followed by "Two[END]" becomes "One\nTwo[END]".
        text += "\n";
        text += line;
    }
}

}  // namespace

// ---- Table ----

CLocalizedText::CLocalizedText()
    : m_FoundInDataFolder(0), m_Count(0), m_Capacity(0), m_pTable(nullptr), m_Error(0), m_pProcessString(nullptr)
{
    std::snprintf(m_FileName, sizeof(m_FileName), "%s", kLocalFileName);
}

CLocalizedText::~CLocalizedText() { RemoveTables(); }

// Leaves a null table, which translation takes as "nothing loaded", and can be called repeatedly.
void CLocalizedText::RemoveTables()
{
    delete[] m_pTable;
    m_pTable = nullptr;
    m_Count = 0;
    m_Capacity = 0;
}

// The pointer is good only until the table next grows, is sorted or is freed. Returns null for an
// index out of range.
const CLocalizedString* CLocalizedText::GetEntry(int index) const
{
    if (!m_pTable || index < 0 || index >= m_Count)
        return nullptr;
    return &m_pTable[index];
}

int CLocalizedText::CompairItems(const void* a, const void* b)
{
    return static_cast<const CLocalizedString*>(a)->m_EnglishString.Compare(
        static_cast<const CLocalizedString*>(b)->m_EnglishString);
}

void CLocalizedText::SortTable()
{
    if (!m_pTable)
        return;
    // Stable, so entries with equal keys keep the order in which they were added. Find uses the
    // same comparison; changing one without the other breaks the search.
    std::stable_sort(m_pTable, m_pTable + m_Count, [](const CLocalizedString& a, const CLocalizedString& b) {
        return CompairItems(&a, &b) < 0;
    });
}

void CLocalizedText::Add(const CJString& english, const CJString& localized, bool sortNow)
{
    if (!m_pTable) {
        m_pTable = new CLocalizedString[kTableGrowth];
        m_Capacity = kTableGrowth;
        m_Count = 0;
    }
    // Relies on the free slot left by the previous call, so there is no check before writing.
    m_pTable[m_Count].m_EnglishString = english;
    m_pTable[m_Count].m_LocalizedString = localized;
    ++m_Count;
    // One free slot always remains.
    if (m_Count >= m_Capacity) {
        // The tenth entry fills the first block of 10 and moves the table to one of 20. Pointers
        // into the old block are dead after this.
        CLocalizedString* grown = new CLocalizedString[m_Capacity + kTableGrowth];
        for (int i = 0; i < m_Count; ++i) {
            grown[i].m_EnglishString = m_pTable[i].m_EnglishString;
            grown[i].m_LocalizedString = m_pTable[i].m_LocalizedString;
        }
        delete[] m_pTable;
        m_pTable = grown;
        m_Capacity += kTableGrowth;
    }
    if (sortNow)
        SortTable();
}

// Binary search, so it needs a sorted table: entries added with sortNow false can be missed until
// SortTable runs. With duplicate keys it returns whichever one it probes first.
int CLocalizedText::Find(const CJString& key) const
{
    int lo = 0, hi = m_Count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = key.Compare(m_pTable[mid].m_EnglishString);
        if (c == 0)
            return mid;
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

CJString CLocalizedText::MakeLookupKey(const CJString& text, const char* annotation)
{
    // Null and "" both mean no annotation. Otherwise "Open" with "Door" gives "Open[END] (Door)",
    // so one English text can have a separate translation for each annotation.
    if (!annotation || !*annotation)
        return text;
    CJString key = text;
    key += END_LOCALIZATION_LINE_STRING_DELIMITER;
    CJString note;
    note.Format(ANNOTATION_FORMAT_STRING, annotation);
    key += note;
    return key;
}

// ---- Errors and validation ----

void CLocalizedText::ReportError(const CJString& message, int lineNumber, const CJString& english)
{
    // Only recorded here; Load looks at the flag after parsing the whole file, so one run can show
    // several errors.
    m_Error = 1;
    CJString text("Error in localization text at line ");
    text.AppendFormat("%d", lineNumber);
    text += ".  ";
    text += message;
    if (english.ContainsSomething()) {
        text += "  The problem occured in the line with english text of \"";
        text += english;
        text += "\"";
    }
    // The message is printed as 8-bit text.
    text.ConvertToASCII();
    ShowSystemMessage("Error in localization text", text.GetCharPtr());
}

void CLocalizedText::ValidateTranslatedString(int lineNumber, const CJString& english, const CJString& localized)
{
    if (!s_ValidationEnabled)
        return;
    // A working copy from which matched tokens are removed. English "%d, %d." against a
    // translation with a single "%d" therefore reports the second one as missing.
    CJString work = localized;
    uint32_t len = english.GetLen();
    uint32_t i = 0;
    while (i < len) {
        if (english[i] != '%') {
            ++i;
            continue;
        }
        uint32_t tokenLen;
        // The bracket form: in "%s[Name]" the '[' is at i + 2 and the ']' at i + 7, so the token
        // is 8 characters long.
        if (english.GetCharElse0(i + 2) == '[') {
            int32_t close = english.FindCharacter(']', i + 3, true);
            if (close < 0) {
                ReportError("Bad string to be localized.  No closing ]", lineNumber, english);
                ++i;
                continue;
            }
            tokenLen = static_cast<uint32_t>(close) - i + 1;
        } else {
            // The short form is '%', one character that is not a separator, then a separator:
            // "%d," gives the token "%d". Other uses, such as "50% off", are stepped over.
            if (IsTokenEnd(english.GetCharElse0(i + 1)) || !IsTokenEnd(english.GetCharElse0(i + 2))) {
                ++i;
                continue;
            }
            tokenLen = 2;
        }
        CJString token = english.Mid(i, tokenLen);
        int32_t at = work.FindString(token);
        if (at < 0) {
            CJString message("Bad Localization.  Localized version of the string is missing the \"");
            message += token;
            message += "\" token";
            ReportError(message, lineNumber, english);
        } else {
            work.RemovePartOfString(static_cast<uint32_t>(at), tokenLen);
        }
        i += tokenLen;
    }
}

// ---- Translation ----

void CLocalizedText::AddExtraTextToTranslation(CJString& text)
{
    // Texts shorter than two characters are left unmarked.
    if (text.GetLen() < 2)
        return;
    CJString marked("\xCA\x6C\x20");
    marked += text;
    marked += '\xD5';
    text = marked;
}

void CLocalizedText::AppendToFile(const CJString& key, const CJString& text, bool annotated)
{
    CFile file;
    // The file where it was found, updated in place; when that folder cannot be written (an
    // installed game), the entries collect in the user's own copy instead.
    unsigned int flags = FILE_WRITE | (m_FoundInDataFolder ? 0u : FILE_BASE_GAME);
    if (!file.Open(m_FileName, flags) &&
        !file.Open(m_FileName, FILE_WRITE | FILE_APPEND | FILE_BASE_USER))
        return;
    // The entry must go after what the file already holds, including when the first open succeeded
    // without FILE_APPEND.
    file.SeekAbsolute(file.GetLength());
    // An annotated key already holds the "[END]" and the annotation.
    CJString english = key;
    if (!annotated)
        english += END_LOCALIZATION_LINE_STRING_DELIMITER;
    CJString localized = text;
    localized += END_LOCALIZATION_LINE_STRING_DELIMITER;
    // Writes the layout that Load reads. "Open" annotated "Door" becomes "ENGLISH: Open[END]
    // (Door)", then "LOCALIZED: Open[END]", then an empty line, which Load skips.
    file.WriteString(ENGLISH_STRING_DELIMITER);
    file.WriteStringUnicodeEnabled(&english);
    file.WriteLine("");
    file.WriteString(LOCALIZED_STRING_DELIMITER);
    file.WriteStringUnicodeEnabled(&localized);
    file.WriteLine("");
    file.WriteLine("");
    file.Close();
}

void CLocalizedText::TranslateWorkerFunction(CJString& text, const char* annotation, CSimulateTranslation simulate)
{
    if (text.IsEmpty())
        return;
    // Without a table the text stays as it is, but the marking and the hook below still apply.
    if (m_pTable) {
        CJString key = MakeLookupKey(text, annotation);
        int index = Find(key);
        if (index >= 0) {
            text = m_pTable[index].m_LocalizedString;
        } else {
            // Entered as its own translation, so the next request finds it and does not append it
            // to the file again. It is sorted at once because the next Find depends on the order.
            Add(key, text, true);
            if (CanBeWrittenToFile(text, annotation))
                AppendToFile(key, text, annotation && *annotation);
        }
    }
    // Marks only the caller's text, after the lookup and the append, so neither the table nor the
    // file takes in the marker.
    if (s_AddExtraTextToTranslation && simulate == eSimulateTranslation)
        AddExtraTextToTranslation(text);
    if (m_pProcessString)
        m_pProcessString(&text);
}

void CLocalizedText::Translate(CJString& text, const char* annotation, CSimulateTranslation simulate)
{
    // The translation overwrites text, so the English is kept for the token check.
    CJString before = text;
    TranslateWorkerFunction(text, annotation, simulate);
    // There is no file line here, so -1 is passed as the line number.
    ValidateTranslatedString(-1, before, text);
}

void CLocalizedText::QueToBeGottenWhenAvailable2(CJString* text, const char* annotation,
                                                 CSimulateTranslation simulate)
{
    if (!text || text->IsEmpty())
        return;
    // The null English source means later passes start from whatever the string then holds.
    GetQueue().push_back({text, annotation, simulate, nullptr});
}

void CLocalizedText::ProcessForceAddQueue()
{
    std::vector<CStringAnnotationPair>& queue = GetQueue();
    // By index: a hook may make new statics, which join the end of the queue.
    for (size_t i = 0; i < queue.size(); ++i) {
        // A copy, not a reference: the hook may create a static that grows the vector and moves
        // its elements.
        CStringAnnotationPair entry = queue[i];
        // Restores the English first, so that a second Load looks up the source text and not the
        // previous translation.
        if (entry.m_pEnglish)
            *entry.m_pString = entry.m_pEnglish;
        Translate(*entry.m_pString, entry.m_pAnnotation, entry.m_Simulate);
    }
}

// ---- Loading ----

bool CLocalizedText::Load()
{
    // The credits are shipped as plain text and read by the game from a compressed copy.
    const char* credits = "-Credits.txt";
    // Runs only when the credits exist outside an archive. Failing to read them is fatal, while
    // failing to create the compressed copy just skips it.
    if (CFile::Exists(credits, 0) && !CFile::IsFileInAnArchive(credits, 0)) {
        CFile source;
        if (!source.Open(credits, FILE_READ | FILE_IN_MEMORY)) {
            ShowSystemMessage("Couldn't load uncompressed file.", "NO FILE");
            FatalExit(-1);
        }
        CFile target;
        if (target.Open("Cache/Credits.bin", FILE_CREATE | FILE_WRITE | FILE_MAKE_FOLDERS | FILE_COMPRESSED)) {
            source.CopyTo(&target);
            target.Close();
        }
    }

    std::snprintf(m_FileName, sizeof(m_FileName), "%s", kLocalFileName);
    CFile file;
    if (file.Open(m_FileName, FILE_READ | FILE_IN_MEMORY | FILE_BASE_GAME)) {
        // AppendToFile uses this flag to choose the folder that receives new entries.
        m_FoundInDataFolder = 0;
    } else if (file.Open(m_FileName, FILE_READ | FILE_IN_MEMORY)) {
        // Read into memory as from the resources folder: only memory buffers read UTF-16 lines.
        m_FoundInDataFolder = 1;
    } else {
        // Queued strings still go through the pass, which resets the translatable statics to
        // English and runs the hook.
        ProcessForceAddQueue();
        return false;
    }

    s_AddExtraTextToTranslation = CFile::Exists("SimulateTranslation.txt", FILE_BASE_GAME);
    RemoveTables();
    // Allocated before anything is parsed, so a file without entries still gives a non-null table
    // to which missing texts can be added.
    m_pTable = new CLocalizedString[kTableGrowth];
    m_Capacity = kTableGrowth;
    m_Count = 0;
    m_Error = 0;

    // Empty, so ReportError leaves out the sentence that quotes the English text.
    const CJString noContext;
    CJString line;
    for (;;) {
        // a. The next "ENGLISH: " line.
        bool haveEnglish = false;
        while (file.ReadLine(&line)) {
            if (StartsWithNoCase(line, ENGLISH_STRING_DELIMITER, kEnglishDelimiterLen)) {
                haveEnglish = true;
                break;
            }
            // Blank lines may separate entries; other stray lines are reported and skipped.
            if (line.IsAllWhiteSpace())
                continue;
            CJString message("Was expecting to find a line starting with \"ENGLISH: \" but instead found \"");
            message += line;
            message += "\".  ";
            ReportError(message, static_cast<int>(file.GetLineNumber()), noContext);
        }
        if (!haveEnglish)
            break;

        // b, c. The English part.
        CJString english = line.Mid(kEnglishDelimiterLen);
        ContinuePart(*this, file, line, english, nullptr);
        // "Open[END]" has its marker at 4, and 4 + 5 equals the length 9, so it is cut to "Open".
        // "Open[END] (Door)" has text after the marker and is kept whole, which is exactly the key
        // MakeLookupKey builds.
        int32_t end = english.FindString(END_LOCALIZATION_LINE_STRING_DELIMITER);
        if (end < 0)
            ReportError("Could not find the \"[END]\" in the english version of the string\"",
                        static_cast<int>(file.GetLineNumber()), english);
        else if (static_cast<uint32_t>(end) + kEndDelimiterLen == english.GetLen())
            english = english.Mid(0, static_cast<uint32_t>(end));

        // d, e. The localized part.
        CJString localized;
        // At the end of the file line is emptied, so the old English line is not mistaken for the
        // localized one.
        bool haveLine = file.ReadLine(&line);
        if (!haveLine)
            line.Empty();
        if (!StartsWith(line, LOCALIZED_STRING_DELIMITER, kLocalizedDelimiterLen)) {
            CJString message("Was expecting to find a line starting with \"LOCALIZED: \" but instead found \"");
            message += line;
            message += "\".  ";
            ReportError(message, static_cast<int>(file.GetLineNumber()), english);
        }
        localized = line.Mid(kLocalizedDelimiterLen);
        if (haveLine)
            ContinuePart(*this, file, line, localized, &english);
        // Unlike in the English part, anything after "[END]" is dropped here.
        int32_t localEnd = localized.FindString(END_LOCALIZATION_LINE_STRING_DELIMITER);
        if (localEnd < 0)
            ReportError("Could not find the \"[END]\" in the localized version of the string\"",
                        static_cast<int>(file.GetLineNumber()), english);
        else
            localized = localized.Mid(0, static_cast<uint32_t>(localEnd));

        // f.
        int32_t englishEnd = english.FindString(END_LOCALIZATION_LINE_STRING_DELIMITER);
        // The check sees the English without its annotation, so a '%' in the annotation is not
        // demanded of the translation.
        CJString plainEnglish = englishEnd < 0 ? english : english.Mid(0, static_cast<uint32_t>(englishEnd));
        ValidateTranslatedString(static_cast<int>(file.GetLineNumber()), plainEnglish, localized);
        // Sorting waits until the whole file is read, which avoids one sort per entry.
        Add(english, localized, false);
    }

    // Tested before the queue runs, so token errors found while translating queued strings are
    // shown but do not lead to this exit.
    if (m_Error)
        FatalExit(-1);
    // Closed before the queue runs, because a missing text can make AppendToFile open the same
    // file for writing.
    file.Close();
    SortTable();
    // Other tables do not set the flag, since new statics are translated through the game's table.
    // It is set before the queue pass so that statics made by a hook are translated at once; the
    // pass then reaches them too and starts again from their English.
    if (this == &LocalizedText)
        s_TableLoaded = true;
    ProcessForceAddQueue();
    return true;
}

// ---- Static translatable strings ----

CTranslatedJString::CTranslatedJString(const char* englishText, const char* annotation,
                                       CLocalizedText::CSimulateTranslation simulate)
    : CJString(englishText), m_pEnglishText(englishText)
{
    // Registered even when translated at once below, so later loads update it. A null text is
    // stored as "" because a null source would mark the entry as one with no English to restore.
    GetQueue().push_back({this, annotation, simulate, englishText ? englishText : ""});
    // Made after the table was loaded (a function-static, say): translate it now.
    if (s_TableLoaded)
        LocalizedText.Translate(*this, annotation, simulate);
}

CTranslatedJString::~CTranslatedJString()
{
    // The entry must go before the string does, or the next pass would write to a destroyed
    // object. The search starts at the back, where the newest entries are, and erasing keeps the
    // order of the rest.
    std::vector<CStringAnnotationPair>& queue = GetQueue();
    for (size_t i = queue.size(); i-- > 0;) {
        if (queue[i].m_pString == this) {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}
