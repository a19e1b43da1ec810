// The expression property: its defaults, its short text form and its editor's units label.
#include "game/script/ExpressionProperty.h"

#include "object/ClassInfoList.h"
#include "object/EditorInfoProperty.h"
#include "object/ObjectStream.h"
#include "runtime/StringParse.h"

// Gives an expression field two short written forms on top of the base class's object-pointer
// form: a bare number and a bare text. Reading tries the number first, then the text, and hands
// the rest to the base class; writing uses the short form for numbers alone. A reset builds a
// Number node when a default number was declared.
CExpressionProperty::CExpressionProperty(const CExpressionProperty* other)
    : CPObjectProperty(other), m_HasDefaultNumber(other->m_HasDefaultNumber), m_DefaultNumber(other->m_DefaultNumber)
{
}

void CExpressionProperty::CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                                       const char* label) const
{
    const char* previous = g_NumberSpinPropertyEditorUnitsNameHack;
    g_NumberSpinPropertyEditorUnitsNameHack = GetUnitsName();
    CPObjectProperty::CreateEditor(editor, instance, top, label);
    // Putting the old units back keeps them from labelling editors built after this one.
    g_NumberSpinPropertyEditorUnitsNameHack = previous;
}

void CExpressionProperty::ResetToDefault(CInstanceData* instance) const
{
    if (m_HasDefaultNumber)
        SetInternalValue(instance, new CExpressionNumber(m_DefaultNumber));
    else
        CPObjectProperty::ResetToDefault(instance);
}

bool CExpressionProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    // Like a default class, a default number is never taken as already there.
    return !m_HasDefaultNumber && CPObjectProperty::GetHasDefaultValue(instance);
}

void CExpressionProperty::SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                                    CObjectStream* stream, unsigned long linePosition) const
{
    // A null key counts as this field; an empty legacy name is skipped, or it would match an empty
    // key.
    const bool namesTheField =
        !key || m_Name.CompareNoCase(key) == 0 || (!m_LegacyName.IsEmpty() && m_LegacyName.CompareNoCase(key) == 0);
    const char* text = value ? value : "";
    if (namesTheField && text[0]) {
        char* end = nullptr;
        const double number = CLocaleStrtod(text, &end);
        // "2" is used up whole and becomes a Number, while "2 apples" stops at the space and goes
        // on to the text test.
        if (end && end != text && *end == '\0') {
            SetInternalValue(instance, new CExpressionNumber(float(number)));
            return;
        }
        if (!GetClassInfoList()->Find(text, nullptr)) {
            CJString words(text);
            words.DecodeHexUnicode();
            SetInternalValue(instance, new CExpressionScriptingText(words));
            return;
        }
    }
    CPObjectProperty::SetValueFromAsciiWithName(instance, key, value, stream, linePosition);
}

void CExpressionProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    // 1234567 is written as 1.23457e+06 and so reads back as 1234570.
    if (auto* number = TemplateSafeCast<CExpressionNumber>(GetObject(instance))) {
        CJString text;
        text.Format("%g", double(number->m_Value));
        stream->WriteLine(text);
        return;
    }
    CPObjectProperty::WriteAscii(instance, stream);
}
