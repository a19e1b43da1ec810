// CTextSubstitutionList: the ordered (token, text) pairs a screen fills with the values of the
// moment ("%s[PlayerName]" -> "Blue") and every layout item passes its texts through; an entry
// may also carry an object that a custom item kind fetches by its token.
#pragma once

#include "object/Object.h"
#include "runtime/JString.h"

class CTextSubstitution : public CObject {
    DECLARE_PERSISTENT_CLASS(CTextSubstitution, CObject)
public:
    CTextSubstitution();
    ~CTextSubstitution() override;

    CJString m_Token;                 // searched for without regard to case
    CJString m_Text;                  // what replaces it
    CObject* m_pTokenInfo = nullptr;  // not persistent, not owned
};

class CTextSubstitutionList : public CObject {
    DECLARE_PERSISTENT_CLASS(CTextSubstitutionList, CObject)
public:
    CTextSubstitutionList();
    ~CTextSubstitutionList() override;

    // Appends an entry; a token already present is added all the same (the first one applies
    // first).
    void AddSubstitution(const CJString& token, const CJString& text, CObject* tokenInfo = nullptr);
    void AddSubstitution(const char* token, const CJString& text, CObject* tokenInfo = nullptr);
    void AddSubstitution(const CJString& token, const char* text, CObject* tokenInfo = nullptr);
    void AddSubstitution(const char* token, const char* text, CObject* tokenInfo = nullptr);
    // The value in the engine's number form: decimal digits with the translated thousands
    // separator every three digits from the right.
    void AddSubstitution(const CJString& token, int value);
    void AddSubstitution(const char* token, int value);
    // The same for an unsigned value (3000000000 stays positive).
    void AddSubstitution(const CJString& token, unsigned int value);
    void AddSubstitution(const char* token, unsigned int value);
    // "1" for true, "0" for false.
    void AddSubstitution(const CJString& token, bool value);
    void AddSubstitution(const char* token, bool value);

    // The text with every entry applied in insertion order: each replaces every occurrence of
    // its token (matched without regard to case) in what the earlier entries left, resuming
    // after each inserted text, so a text holding its own token is inserted once. An entry
    // with an empty token changes nothing.
    CJString ApplyToString(const CJString& text) const;

    // The object of the first entry whose token equals the given one without regard to case;
    // null when there is none or it carries none.
    CObject* GetTokenInfo(const char* token) const;

    unsigned int GetCount() const { return m_NumSubstitutions; }
    // Entry i (null past the end or for a null entry).
    const CTextSubstitution* GetSubstitution(unsigned int i) const
    {
        return i < m_NumSubstitutions ? m_pTextSubstitutionList[i] : nullptr;
    }

    CTextSubstitution** m_pTextSubstitutionList = nullptr;
    unsigned int m_NumSubstitutions = 0;
    unsigned int m_SubstitutionCapacity = 0;
};

// The decimal text of an unsigned value with the translated thousands separator every three
// digits from the right ("3,000,000,000").
CJString FormatUnsignedNumber(unsigned int value);

// Adds "%s[" + property name + "]" -> the property's text value (as an object file holds it) for
// every property of the object's class, in declaration order. Nothing for a null list or object.
void AddTextSubstitutionForAllProperties(CTextSubstitutionList* list, CObject* object);
