/*
 * Works on a copy, replacing characters one for one, so a name keeps its length. The tag builders
 * use names as given, so callers make them legal first.
 */
#include "runtime/XmlKestrovar.h"

CJString ConvertToLegalXmlName(const CJString& name)
{
    CJString legal(name);
    for (uint32_t i = 0; i < legal.GetLen(); ++i) {
        uint16_t c = legal.GetCharacter(i);
        if (c == ' ' || c == '?' || c == '&' || c == '\'')
            legal.SetCharacter(i, '_');
    }
    return legal;
}

void MakeXmlOpeningTag(CJString* out, const CJString& name)
{
    out->Set("<");
    *out += name;
    *out += ">";
}

void MakeXmlClosingTag(CJString* out, const CJString& name)
{
    out->Set("</");
    *out += name;
    *out += ">";
}
