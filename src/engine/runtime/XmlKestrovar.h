// Element names for the XML form of objects and properties: names made legal and
// wrapped in opening and closing tags.
#pragma once

#include "runtime/JString.h"

// A copy with every space, '?', '&' and apostrophe replaced by '_'.
CJString ConvertToLegalXmlName(const CJString& name);
// "<" + name + ">" and "</" + name + ">".
void MakeXmlOpeningTag(CJString* out, const CJString& name);
void MakeXmlClosingTag(CJString* out, const CJString& name);
