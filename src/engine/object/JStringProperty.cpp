/*
 * Stores, compares and streams a text property that is either a plain string or a localized one,
 * whose English text then counts as the value. Text and GetText pick the storage, so most other
 * methods need not know which kind they handle. Copy goes through SetInternalValue, which prefers
 * a registered setter, while reset and the stream readers write with StoreDirectly and bypass it.
 * In text streams a value stands on the key's line or, if it would break that line, in a braced
 * block that SetValueFromAscii reads back.
 */
#include "object/JStringProperty.h"

#include <cerrno>
#include <new>

#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"
#include "runtime/StringParse.h"

namespace {

// WriteAscii writes this word and SetValueFromAscii looks for it, so both must use the same
// constant. Changing it would make blocks in existing files unreadable.
const char kMultiLine[] = "multi-line";

// Texts that cannot stand on the key's line: a line break would end the entry early, and the
// word that announces a block would be taken for one.
bool NeedsBlockForm(const CJString& value)
{
    return value.FindCharacter('\n') >= 0 || value.FindCharacter('\r') >= 0 || value.CompareNoCase(kMultiLine) == 0;
}

// A line of a block that is only "}" would end the block early and leave the rest of the text
// to the owner's reader: such lines are written in the hex form that every text value decodes
// when it is read. Texts with characters above 255 are written in that form as a whole anyway.
CJString ProtectClosingBraceLines(const CJString& value)
{
    if (!value.GetContainsOnlyAsciiCharacters())
        return value;
    CJString out;
    const uint32_t length = value.GetLen();
    uint32_t start = 0;
    for (;;) {
        // Cuts at each single \r or \n. In "a\r\nb" the two break characters enclose an empty
        // segment, and both are copied unchanged.
        uint32_t end = start;
        while (end < length && value.GetCharacter(end) != '\r' && value.GetCharacter(end) != '\n')
            ++end;
        // Only the trimmed copy is compared; the segment itself is encoded, so blanks around the
        // brace survive.
        CJString segment = value.Mid(start, end - start);
        CJString trimmed(segment);
        trimmed.LTrim();
        trimmed.RTrim();
        if (trimmed.Compare("}") == 0) {
            out += "UNICODE-HEX<";
            for (uint32_t i = 0; i < segment.GetLen(); ++i) {
                const uint16_t c = segment.GetCharacter(i);
                // The low byte comes first, each byte with its high digit in front: "}" is 0x7D
                // and gives the digits 7, D, 0, 0.
                const char hex[4] = {HexChar[(c >> 4) & 15], HexChar[c & 15], HexChar[(c >> 12) & 15],
                                     HexChar[(c >> 8) & 15]};
                out.Concatenate(hex, 4);
            }
            out += ">";
        } else {
            if (segment.IsUnicode())
                segment.ConvertToASCII();
            out += segment;
        }
        // Tested after the segment is written, so a text that ends in a line break keeps that
        // break and closes with an empty segment.
        if (end >= length)
            break;
        out.Concatenate(int(value.GetCharacter(end)), 1);
        start = end + 1;
    }
    return out;
}

}  // namespace

// The unnamed pointer only selects the overload for the field's type; its value is not used.
CJStringProperty::CJStringProperty(const char* name, uint32_t offset, uint32_t size, CJString*, CEditableFlag editable,
                                   const char* defaultText, uint32_t lines)
    : CProperty(name, nullptr, offset, size, editable), m_Default(defaultText), m_Plain(offset)
{
    SetLines(lines);
}

CJStringProperty::CJStringProperty(const char* name, uint32_t offset, uint32_t size, CLocalizedStringProperty*,
                                   CEditableFlag editable, const char* defaultText, uint32_t lines)
    : CProperty(name, nullptr, offset, size, editable), m_Localized(true), m_Default(defaultText),
      m_LocalizedField(offset)
{
    SetLines(lines);
}

CJStringProperty::CJStringProperty(const CJStringProperty* other)
    : CProperty(other), m_Localized(other->m_Localized), m_Default(other->m_Default), m_Lines(other->m_Lines),
      m_MultiLine(other->m_MultiLine), m_Setter(other->m_Setter), m_Plain(other->m_Plain),
      m_LocalizedField(other->m_LocalizedField)
{
}

// Gives a reference into the instance itself. Whoever writes through it must call HandleChange
// afterwards, as StoreDirectly does.
CJString& CJStringProperty::Text(CInstanceData* instance) const
{
    if (m_Localized)
        return m_LocalizedField.Get(instance)->GetEnglishString();
    return *m_Plain.Get(instance);
}

const CJString& CJStringProperty::GetText(const CInstanceData* instance) const
{
    if (m_Localized)
        return m_LocalizedField.Get(instance)->GetEnglishString();
    return *m_Plain.Get(instance);
}

void CJStringProperty::HandleChange(CInstanceData* instance) const
{
    if (m_Localized)
        m_LocalizedField.Get(instance)->EnglishChanged_FixLocal();
}

void CJStringProperty::StoreDirectly(CInstanceData* instance, const CJString& value) const
{
    Text(instance) = value;
    HandleChange(instance);
}

// A null object, or one that does not hold this dynamic property, gives the default text.
CJString CJStringProperty::GetValue(const CObject* object) const
{
    if (const CInstanceData* value = object ? object->FindDynamicProperty(this) : nullptr)
        return GetText(value);
    return m_Default;
}

void CJStringProperty::SetInternalValue(CInstanceData* instance, const CJString& value) const
{
    // The setter needs a real object to be called on. Dynamic values and array elements are bare
    // storage, so they are written directly even when a setter is present.
    if (m_Setter && (m_Localized ? m_LocalizedField.IsMemberOfObject() : m_Plain.IsMemberOfObject())) {
        m_Setter.Call(AsObject(instance), value);
        HandleChange(instance);
        return;
    }
    StoreDirectly(instance, value);
}

// ---- CProperty ----

void CJStringProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    // The source may keep its text at another offset or in the other kind of storage, so it is
    // read through its own descriptor when that is a text property too.
    const CJStringProperty* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CJStringProperty* typed = dynamic_cast<const CJStringProperty*>(fromDescriptor))
            source = typed;
    // Taken as a copy, so that a setter which touches the source cannot change the value while it
    // is being stored.
    const CJString value = source->GetText(from);
    SetInternalValue(to, value);
}

bool CJStringProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CJStringProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CJStringProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    return GetText(a).Compare(other->GetText(b)) == 0;
}

void CJStringProperty::Init(CInstanceData* instance) const
{
    // A member of an object was constructed with its object: it is only emptied. Storage by
    // offset (dynamic-property values, array elements) has never been constructed.
    if (m_Localized) {
        // Assignment needs a living object on its left, which only a member has; raw storage takes
        // placement new instead.
        if (m_LocalizedField.IsMemberOfObject())
            *m_LocalizedField.Get(instance) = CLocalizedStringProperty();
        else
            ::new (static_cast<void*>(m_LocalizedField.Get(instance))) CLocalizedStringProperty();
    } else {
        if (m_Plain.IsMemberOfObject())
            m_Plain.Get(instance)->Empty();
        else
            m_Plain.Get(instance)->InitHack();
    }
}

// The localized field is overwritten with an empty one, not destroyed, so it remains a valid
// object and a member can still be destructed with its owner.
void CJStringProperty::Free(CInstanceData* instance) const
{
    if (m_Localized)
        *m_LocalizedField.Get(instance) = CLocalizedStringProperty();
    else
        m_Plain.Get(instance)->FreeHack();
}

void CJStringProperty::ResetToDefault(CInstanceData* instance) const { StoreDirectly(instance, m_Default); }

void CJStringProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const { out = GetText(instance); }

void CJStringProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    CJString text;
    // The block form needs a stream to read the following lines from. Without one, the word itself
    // becomes the text.
    if (stream && value && CJString(value).CompareNoCase(kMultiLine) == 0) {
        CJString line;
        stream->ReadLine(&line);  // the "{"
        // Stops at the closing brace or when the stream has no more lines; what was read until
        // then is kept.
        while (stream->ReadLine(&line)) {
            CJString trimmed(line);
            trimmed.LTrim();
            trimmed.RTrim();
            if (trimmed.Compare("}") == 0)
                break;
            // The break goes between lines, so "a" and "b" give "a\nb" with none at the end.
            if (!text.IsEmpty())
                text += "\n";
            text += line;
        }
    } else {
        text = value;
    }
    // Decoding waits until the block has ended; an encoded "}" line decoded earlier would be taken
    // for the closing brace.
    text.DecodeHexUnicode();
    StoreDirectly(instance, text);
}

bool CJStringProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const
{
    return m_WriteEvenWhenEmpty || !GetText(instance).IsEmpty();
}

bool CJStringProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    return GetText(instance).Compare(m_Default) == 0;
}

void CJStringProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    const CJString& value = GetText(instance);
    if (!NeedsBlockForm(value)) {
        stream->WriteLineUnicodeEnabled(&value);
        return;
    }
    stream->WriteLine(kMultiLine);
    // The text's own first line starts at the left margin.
    const bool indenting = stream->GetIndentingEnabled();
    stream->SetIndentingEnabled(false);
    stream->WriteLine("{");
    // Restores the saved setting instead of switching indenting on, since the caller may have had
    // it off.
    stream->SetIndentingEnabled(indenting);
    const CJString lines = ProtectClosingBraceLines(value);
    stream->WriteLineUnicodeEnabled(&lines);
    stream->WriteLine("}");
}

void CJStringProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    *stream << GetText(instance);
}

bool CJStringProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    CJString value;
    *stream >> value;
    // The read reports failure through errno. It is reset here so that the next read is not
    // refused too, and the field keeps its old text.
    if (errno == ERANGE) {
        errno = 0;
        return false;
    }
    StoreDirectly(instance, value);
    return true;
}

// The base instance is ignored: the whole text is sent, not a difference.
void CJStringProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                            const CInstanceData*) const
{
    stream->WriteString(GetText(instance));
}

void CJStringProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    CJString value;
    // A failed read leaves the field unchanged.
    if (stream->ReadStringJ(value))
        StoreDirectly(instance, value);
}
