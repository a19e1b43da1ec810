#include "editors/PropertyEditor.h"

#include <cstring>

#include "editors/ObjectEditor.h"
#include "object/ArrayCountFields.h"
#include "object/EditorChangeNotification.h"
#include "object/ObjectArrayProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/Object.h"
#include "object/ObjectStream.h"
#include "runtime/Clipboard.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"

namespace {

// Clipboard text a row may take: one line of printable characters. Text that carries a NUL
// before its end, a line break or another control character is refused whole rather than cut.
bool ReadRowTextFromClipboard(CJString* text)
{
    CClipboard* clipboard = CClipboard::Instance();
    size_t count = 0;
    if (const unsigned char* bytes = clipboard->Get("Text", &count)) {
        if (count > 0 && std::memchr(bytes, 0, count - 1))
            return false;
    }
    if (!clipboard->GetText(text))
        return false;
    for (uint32_t i = 0; i < text->GetLen(); ++i)
        if (text->GetCharacter(i) < 32 || text->GetCharacter(i) == 127)
            return false;
    return !text->IsUnicode();
}

// The descriptor's text reader over a stream of outside data whose buffer is the text itself, so
// a reader that reads on past the value finds nothing more. True when it read without a fault.
bool ReadValueAsOutsideData(const CProperty* property, CInstanceData* instance, const CJString& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->OpenReadOnly(text.GetCharPtr(), text.GetLengthInBytes());
    CObjectStream stream;
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetClassLookupsNotFatal(true);
    stream.SetDataIsFromOutside(true);
    property->SetValueFromAscii(instance, text.GetCharPtr(), &stream);
    const bool read = !stream.GetLoadHasFailed();
    stream.Close();
    return read;
}

// The most elements a pasted array count may ask for.
constexpr unsigned int kMaxPastedArrayCount = 1000;

}  // namespace

CPropertyEditor::CPropertyEditor(const CProperty* property, const CProperty* top, CObjectEditor* editor,
                                 CInstanceData* instance)
    : m_pObjectEditor(editor), m_pInstance(instance), m_pProperty(property), m_pTopProperty(top ? top : property)
{
}

CPropertyEditor::~CPropertyEditor() = default;

bool CPropertyEditor::GetClipboardText(CJString* text)
{
    if (!UseAsciiForClipboard())
        return false;
    m_pProperty->GetValueAsAscii(m_pInstance, *text);
    return !text->IsEmpty();
}

bool CPropertyEditor::Copy(bool testOnly)
{
    CJString text;
    if (!GetClipboardText(&text))
        return false;
    if (!testOnly)
        CClipboard::Instance()->SetText(text);
    return true;
}

bool CPropertyEditor::Delete(bool testOnly)
{
    CJString text;
    if (!GetClipboardText(&text))
        return false;
    if (!testOnly) {
        m_pProperty->SetValueFromAscii(m_pInstance, "", nullptr);
        Refresh();
    }
    return true;
}

bool CPropertyEditor::Cut(bool testOnly)
{
    if (!Copy(testOnly))
        return false;
    Delete(testOnly);
    return true;
}

bool CPropertyEditor::Paste(bool testOnly)
{
    if (!UseAsciiForClipboard())
        return false;
    CJString text;
    if (!CClipboard::Instance()->GetText(&text))
        return false;
    if (testOnly)
        return true;
    if (!ReadRowTextFromClipboard(&text)) {
        PlayInterfaceSound(kSoundPlayerError);
        return true;
    }
    if (SetPropertyFromOutsideAscii(text))
        Refresh();
    return true;
}

bool CPropertyEditor::SetPropertyFromOutsideAscii(const CJString& text)
{
    bool usable = !text.IsUnicode();
    for (uint32_t i = 0; usable && i < text.GetLen(); ++i)
        usable = text.GetCharacter(i) >= 32 && text.GetCharacter(i) != 127;
    if (!usable) {
        PlayInterfaceSound(kSoundPlayerError);
        return false;
    }

    // An array's text form on the clipboard is its count, which the reader would allocate at
    // once: a count beyond what a row can sensibly hold is refused before anything is made.
    if (dynamic_cast<const CPropertyArrayProperty*>(m_pProperty) ||
        dynamic_cast<const CObjectArrayProperty*>(m_pProperty)) {
        const unsigned int count = CArrayCountFields::ParseCount(text.GetCharPtr());
        if (count > kMaxPastedArrayCount) {
            PlayInterfaceSound(kSoundPlayerError);
            return false;
        }
        m_pProperty->SetValueFromAscii(m_pInstance, text.GetCharPtr(), nullptr);
        return true;
    }

    // The reader may change the value before it finds the fault (an owned object is let go
    // before its class is looked up), so it first reads into a copy of the edited object when the
    // row edits the object itself, and otherwise the value is put back from its text.
    CObject* object = m_pObjectEditor ? m_pObjectEditor->GetObject() : nullptr;
    if (object && m_pInstance == AsInstanceData(object)) {
        CObject* trial = object->CloneObject(__FILE__, __LINE__);
        if (trial) {
            const bool read = ReadValueAsOutsideData(m_pProperty, AsInstanceData(trial), text);
            delete trial;
            if (!read) {
                PlayInterfaceSound(kSoundPlayerError);
                return false;
            }
        }
    }
    CJString before;
    m_pProperty->GetValueAsAscii(m_pInstance, before);
    if (!ReadValueAsOutsideData(m_pProperty, m_pInstance, text)) {
        ReadValueAsOutsideData(m_pProperty, m_pInstance, before);
        PlayInterfaceSound(kSoundPlayerError);
        return false;
    }
    return true;
}

void CPropertyEditor::SetPropertyFromAscii(const char* text)
{
    m_pProperty->SetValueFromAscii(m_pInstance, text, nullptr);
}

void CPropertyEditor::RebuildPropertyEditorDialog()
{
    if (m_pObjectEditor)
        m_pObjectEditor->RebuildDialog();
}

void CPropertyEditor::NotifyObjectThatEditorChangedPropertyValue()
{
    if (!m_pObjectEditor)
        return;
    CObject* object = m_pObjectEditor->GetObject();
    if (!object)
        return;
    CEditorChangeNotification notification(m_pTopProperty, m_pObjectEditor);
    object->EditorChangedTheValueOfAProperty(&notification);
}

CJWindow* CPropertyEditor::GetWindow() const
{
    return m_pObjectEditor ? m_pObjectEditor->GetCatagoryWindow(this) : nullptr;
}

void CPropertyEditor::AddControl(CJWindow* control, CWinPosType kind)
{
    GetWindow()->AddChild(control, kind, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}
