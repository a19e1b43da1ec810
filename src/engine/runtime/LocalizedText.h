// The translation table: maps every English text the program shows to its translation,
// read from "Local.txt", and the translatable static strings that follow it.
#pragma once

#include <cstdint>

#include "runtime/JString.h"

// One entry of the table: the lookup key (English text, with its annotation when it has
// one) and the text it translates to.
class CLocalizedString {
public:
    CJString m_EnglishString;
    CJString m_LocalizedString;
};

class CLocalizedText {
public:
    // Whether the test mode may mark a text: 0 lets it, any other value exempts the text.
    enum CSimulateTranslation : int {
        eSimulateTranslation = 0,
        eDoNotSimulateTranslation = 1,
    };

    // The game's post-processing of every translated text (its text substitution).
    using ProcessStringFunction = void (*)(CJString* text);

    CLocalizedText();
    ~CLocalizedText();
    CLocalizedText(const CLocalizedText&) = delete;
    CLocalizedText& operator=(const CLocalizedText&) = delete;

    // Reads "Local.txt" (resources folder first, then the data folder) and translates every
    // queued static text. False when no file was found; a file with errors is fatal.
    bool Load();

    // Translates text in place, then checks that the translation kept the text's tokens.
    void Translate(CJString& text, const char* annotation = nullptr,
                   CSimulateTranslation simulate = eSimulateTranslation);
    // The lookup, adding of missing texts, test-mode marking and hook, without the check.
    void TranslateWorkerFunction(CJString& text, const char* annotation = nullptr,
                                 CSimulateTranslation simulate = eSimulateTranslation);

    // Appends an entry; sorts the table when sortNow is true.
    void Add(const CJString& english, const CJString& localized, bool sortNow);

    // Every "%x[Name]" token and every "%d"-like token followed by a space, ',' or '.' in the
    // English text must appear in the translation. Reports through ReportError.
    void ValidateTranslatedString(int lineNumber, const CJString& english, const CJString& localized);
    // Sets the error flag and shows "Error in localization text" as a system message.
    void ReportError(const CJString& message, int lineNumber, const CJString& english);

    // Queues a non-empty text to be translated in place by the next ProcessForceAddQueue.
    // The string must outlive the queue (a static).
    static void QueToBeGottenWhenAvailable2(CJString* text, const char* annotation,
                                           CSimulateTranslation simulate);
    // Translates every queued text, in queue order.
    void ProcessForceAddQueue();

    // The test-mode marker around a text of two or more characters.
    static void AddExtraTextToTranslation(CJString& text);

    void SetProcessStringFunction(ProcessStringFunction hook) { m_pProcessString = hook; }
    ProcessStringFunction GetProcessStringFunction() const { return m_pProcessString; }

    // Frees the table; the entry count becomes 0.
    void RemoveTables();

    // qsort-style order of two CLocalizedString entries by their English text.
    static int CompairItems(const void* a, const void* b);

    // Read access, for callers and checks.
    int GetCount() const { return m_Count; }
    const CLocalizedString* GetEntry(int index) const;
    bool GetHadError() const { return m_Error != 0; }
    bool GetFoundInDataFolder() const { return m_FoundInDataFolder != 0; }
    const char* GetFileName() const { return m_FileName; }

    static bool s_AddExtraTextToTranslation;
    static bool s_ValidationEnabled;

private:
    // The lookup key of a text: the text, or for an annotated text the text, "[END]" and
    // the annotation in " (%s)".
    static CJString MakeLookupKey(const CJString& text, const char* annotation);
    // Index of the key in the sorted table, or -1.
    int Find(const CJString& key) const;
    void SortTable();
    // Appends a newly met text to the translation file (or to the user's copy of it).
    void AppendToFile(const CJString& key, const CJString& text, bool annotated);

    char m_FileName[256];
    uint8_t m_FoundInDataFolder;
    int32_t m_Count;
    int32_t m_Capacity;
    CLocalizedString* m_pTable;
    uint8_t m_Error;
    ProcessStringFunction m_pProcessString;
};

// The game's translation table.
extern CLocalizedText LocalizedText;

// A static translatable text: holds the English text until the table is loaded, then its
// translation. Declared at namespace scope; each one queues itself during static
// initialisation and is translated in place, afresh from its English text, by every
// CLocalizedText::Load. One made after the game's table was loaded is translated at once.
class CTranslatedJString : public CJString {
public:
    explicit CTranslatedJString(const char* englishText, const char* annotation = nullptr,
                                CLocalizedText::CSimulateTranslation simulate =
                                    CLocalizedText::eSimulateTranslation);
    ~CTranslatedJString();
    CTranslatedJString(const CTranslatedJString&) = delete;
    using CJString::operator=;

    // The English source text, as given to the constructor.
    const char* GetEnglishText() const { return m_pEnglishText; }

private:
    const char* m_pEnglishText;
};

// The same for the texts of the engine's editing and start-up tools.
class CTranslatedEditorJString : public CTranslatedJString {
public:
    using CTranslatedJString::CTranslatedJString;
    using CJString::operator=;
};
