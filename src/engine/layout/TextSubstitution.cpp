// Text substitution lists: their entries, the number forms and the replacement pass.
#include "layout/TextSubstitution.h"

#include "layout/FrameOverlay.h"

#include "object/ClassInfo.h"
#include "object/Property.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"

IMPLEMENT_PERSISTENT_CLASS(CTextSubstitution, 1.0f)

void CTextSubstitution::AddProperties()
{
    auto d = Declare<CTextSubstitution>();
    // Only the token and the text are declared as properties; the token info pointer is left for
    // AddSubstitution to set at run time.
    d.String("Token", &CTextSubstitution::m_Token).Default("%s[Something]").Lines(1);
    d.String("Text", &CTextSubstitution::m_Text).Default("Value").Lines(2);
}

CTextSubstitution::CTextSubstitution() { InitProperties(); }

CTextSubstitution::~CTextSubstitution() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CTextSubstitutionList, 1.0f)

void CTextSubstitutionList::AddProperties()
{
    auto d = Declare<CTextSubstitutionList>();
    // The array property works on the same count and pointer members that AddSubstitution appends
    // to, so entries filled in by code and entries held as properties form one list.
    d.PropertyArray("Text Substitution List", &CTextSubstitutionList::m_NumSubstitutions,
                    &CTextSubstitutionList::m_pTextSubstitutionList,
                    CPObjectElement<CTextSubstitution>("Text Substitution")
                        .DefaultClass(CTextSubstitution::SGetClassInfo())
                        .ShowEditorInline()
                        .FixedClass()
                        .HideDelete())
        .Capacity(&CTextSubstitutionList::m_SubstitutionCapacity);
}

CTextSubstitutionList::CTextSubstitutionList() { InitProperties(); }

CTextSubstitutionList::~CTextSubstitutionList() { FreeProperties(); }

void CTextSubstitutionList::AddSubstitution(const CJString& token, const CJString& text, CObject* tokenInfo)
{
    // The other overloads all end here, the one place that creates an entry. The tokenInfo pointer
    // is stored as it is, so its object must stay alive for as long as GetTokenInfo may hand it
    // out.
    CTextSubstitution* entry = new CTextSubstitution;
    entry->m_Token = token;
    entry->m_Text = text;
    entry->m_pTokenInfo = tokenInfo;
    AppendToItemArray(this, &CTextSubstitutionList::m_NumSubstitutions, &CTextSubstitutionList::m_pTextSubstitutionList,
                      entry);
}

void CTextSubstitutionList::AddSubstitution(const char* token, const CJString& text, CObject* tokenInfo)
{
    AddSubstitution(CJString(token), text, tokenInfo);
}

void CTextSubstitutionList::AddSubstitution(const CJString& token, const char* text, CObject* tokenInfo)
{
    // The overloads taking const char* text are needed: without them a literal would convert to
    // bool sooner than to CJString, and the entry's text would become "1".
    AddSubstitution(token, CJString(text), tokenInfo);
}

void CTextSubstitutionList::AddSubstitution(const char* token, const char* text, CObject* tokenInfo)
{
    AddSubstitution(CJString(token), CJString(text), tokenInfo);
}

void CTextSubstitutionList::AddSubstitution(const CJString& token, int value)
{
    CJString text;
    text.FormatNumber(value);
    // Number and bool entries take the default null token info, so GetTokenInfo finds no object
    // through them.
    AddSubstitution(token, text);
}

void CTextSubstitutionList::AddSubstitution(const char* token, int value) { AddSubstitution(CJString(token), value); }

void CTextSubstitutionList::AddSubstitution(const CJString& token, unsigned int value)
{
    AddSubstitution(token, FormatUnsignedNumber(value));
}

void CTextSubstitutionList::AddSubstitution(const char* token, unsigned int value)
{
    AddSubstitution(CJString(token), value);
}

void CTextSubstitutionList::AddSubstitution(const CJString& token, bool value)
{
    AddSubstitution(token, CJString(value ? "1" : "0"));
}

void CTextSubstitutionList::AddSubstitution(const char* token, bool value) { AddSubstitution(CJString(token), value); }

CJString CTextSubstitutionList::ApplyToString(const CJString& text) const
{
    CJString result(text);
    // Order matters because each pass works on the previous result. With "%s[A]" -> "%s[B]"
    // followed by "%s[B]" -> "x", the text "%s[A]" ends as "x"; with the entries swapped it ends
    // as "%s[B]".
    for (unsigned int i = 0; i < m_NumSubstitutions; ++i) {
        const CTextSubstitution* entry = m_pTextSubstitutionList[i];
        // An empty token would match everywhere: such an entry has no effect.
        if (entry && !entry->m_Token.IsEmpty())
            result.ReplaceAllStringsNoCase(entry->m_Token, entry->m_Text, 0);
    }
    return result;
}

CObject* CTextSubstitutionList::GetTokenInfo(const char* token) const
{
    for (unsigned int i = 0; i < m_NumSubstitutions; ++i) {
        const CTextSubstitution* entry = m_pTextSubstitutionList[i];
        // The first match ends the search even if its object is null, so a later duplicate that
        // carries an object is not reached.
        if (entry && entry->m_Token.CompareNoCase(token) == 0)
            return entry->m_pTokenInfo;
    }
    return nullptr;
}

CJString FormatUnsignedNumber(unsigned int value)
{
    CJString text;
    text.Format("%u", value);
    const CJString separator(ThousandsSeparatorString);
    // Working from the right keeps the remaining positions valid after each insertion: "1234567"
    // gets separators at 4 and then at 1. The index is signed so that short texts give zero or
    // less and end the loop; "100" starts at 0 and gets no leading separator.
    for (int32_t p = int32_t(text.GetLen()) - 3; p > 0; p -= 3)
        text.InsertString(uint32_t(p), separator);
    return text;
}

void AddTextSubstitutionForAllProperties(CTextSubstitutionList* list, CObject* object)
{
    if (!list || !object)
        return;
    // The class record comes from the object itself, so the properties are those of its actual
    // class.
    const CClassInfo* record = object->GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        CJString token("%s[");
        token += property->GetName();
        token += "]";
        CJString value;
        object->GetPropertyAsAscii(property, value, false);
        // The entry holds the value of this moment; later changes to the object do not reach the
        // list. Entries are appended, so one already present with the same token applies first.
        list->AddSubstitution(token, value);
    }
}
