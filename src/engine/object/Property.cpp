/*
 * Supplies the state and default behaviour that field descriptors share. The constructor splits
 * the key from its category and sets the file flags, which the BelongsIn tests later combine with
 * the stream's reference option. Text and XML output both obtain the value through the virtual
 * GetValueAsAscii, so a type that overrides it gets both forms. Editor support comes from two
 * function pointers shared by all descriptors, and storage for values and arrays is sized by the
 * field size.
 */
#include "object/Property.h"

#include <cstdlib>
#include <new>

#include "runtime/MemoryPoolArray.h"
#include "object/ObjectStream.h"

namespace {

// Both pointers are process-wide and stay null until installed; GetEditableFlag and CreateEditor
// test them before calling.
CProperty::CEditorFeatureFunction s_pEditorFeatureFunction = nullptr;
CProperty::CEditorMaker s_pEditorMaker = nullptr;

// Element data with the characters that would end or confuse markup replaced by entities.
CJString EscapeXmlText(const CJString& text)
{
    CJString escaped;
    const uint32_t length = text.GetLen();
    // Each source character is visited once, so the ampersand of an inserted entity is not escaped
    // again.
    for (uint32_t i = 0; i < length; ++i) {
        const uint16_t c = text.GetCharacter(i);
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped.Concatenate(int(c), 1); break;
        }
    }
    return escaped;
}

}  // namespace

CProperty::CProperty(const char* nameWithCategory, const char* units, uint32_t offset, uint32_t size,
                     CEditableFlag editable)
{
    const char* text = nameWithCategory ? nameWithCategory : "";
    // Only the first slash splits: AI/Speed/Max gives the category AI and the key Speed/Max. A
    // null name becomes an empty key.
    const char* slash = std::strchr(text, '/');
    if (slash) {
        m_Category.Set(text, uint32_t(slash - text));
        m_Name = slash + 1;
    } else {
        m_Name = text;
    }
    m_UnitsName = units;
    m_Editable = editable;
    SetFieldLocation(offset, size);
    m_ItemName = m_Name;
    // The file flags are cleared only here. Calling SetEditableFlag later with eNeverShown hides
    // the field but leaves it in the files.
    if (editable == eNeverShown) {
        m_WriteToText = false;
        m_WriteToBinary = false;
        if (m_Category.IsEmpty())
            m_Category = "Debug";
    }
}

// A field added to the class must be added to this list too, or clones silently get its default
// initializer. The allocation file name is copied as a pointer, so the text must outlive both
// descriptors.
CProperty::CProperty(const CProperty* other)
    : m_WriteEvenWhenEmpty(other->m_WriteEvenWhenEmpty), m_OmitFromTextIfDefault(other->m_OmitFromTextIfDefault),
      m_Name(other->m_Name), m_Description(other->m_Description), m_Category(other->m_Category),
      m_FieldOffset(other->m_FieldOffset), m_FieldSize(other->m_FieldSize), m_WriteToText(other->m_WriteToText),
      m_WriteToBinary(other->m_WriteToBinary), m_InOrdinaryFiles(other->m_InOrdinaryFiles),
      m_InSaveGameFiles(other->m_InSaveGameFiles), m_ElementOffset(other->m_ElementOffset),
      m_ElementSize(other->m_ElementSize), m_ItemName(other->m_ItemName), m_pAllocFile(other->m_pAllocFile),
      m_AllocLine(other->m_AllocLine), m_MemberOfACObject(other->m_MemberOfACObject), m_Editable(other->m_Editable),
      m_LegacyName(other->m_LegacyName), m_UnitsName(other->m_UnitsName),
      m_RegisteredForDynamicUse(other->m_RegisteredForDynamicUse), m_NoEditorLabel(other->m_NoEditorLabel)
{
}

CProperty::~CProperty() = default;

// The element location starts equal to the field location. The element setters can change it
// afterwards, and calling this again discards such changes.
void CProperty::SetFieldLocation(uint32_t offset, uint32_t size)
{
    m_FieldOffset = offset;
    m_FieldSize = size;
    m_ElementOffset = offset;
    m_ElementSize = size;
}

bool CProperty::BelongsInTextOf(const CObjectStream* stream) const
{
    if (!m_WriteToText)
        return false;
    // With references enabled only the save-game flag counts; otherwise only the ordinary-file
    // flag does.
    return stream->GetAreReferencesEnabled() ? m_InSaveGameFiles : m_InOrdinaryFiles;
}

bool CProperty::BelongsInBinaryOf(const CObjectStream* stream) const
{
    if (!m_WriteToBinary)
        return false;
    return stream->GetAreReferencesEnabled() ? m_InSaveGameFiles : m_InOrdinaryFiles;
}

uint32_t CProperty::GetEditableFlag() const
{
    switch (m_Editable) {
    case eNotEditable:
    case eNeverShown:
        return 0;
    case eEditableMakerOnly:
        return (s_pEditorFeatureFunction && s_pEditorFeatureFunction("Kestrovar Only Property")) ? 1 : 0;
    default:
        // Flag 3 passes through as 3, so a caller can tell disabled controls from enabled ones.
        return m_Editable;
    }
}

// Works on a copy, so the key itself is unchanged. The key "Is it on?" becomes Is_it_on_.
CJString CProperty::GetLegalXmlName(const CJString& name)
{
    CJString legal(name);
    legal.ConvertToASCII();
    legal.ReplaceChar(' ', '_');
    legal.ReplaceChar('?', '_');
    legal.ReplaceChar('&', '_');
    legal.ReplaceChar('\'', '_');
    return legal;
}

// Returning the previous function lets a caller put it back later. With null installed, maker-only
// fields answer 0.
CProperty::CEditorFeatureFunction CProperty::SetEditorFeatureAccessibleFunction(CEditorFeatureFunction function)
{
    CEditorFeatureFunction old = s_pEditorFeatureFunction;
    s_pEditorFeatureFunction = function;
    return old;
}

CProperty::CEditorMaker CProperty::SetEditorMaker(CEditorMaker maker)
{
    CEditorMaker old = s_pEditorMaker;
    s_pEditorMaker = maker;
    return old;
}

void CProperty::CreateEditor(CObjectEditor* editor, CInstanceData* instance, const CProperty* top,
                             const char* label) const
{
    // A missing maker, editor or instance means no row is made, and the caller is not told.
    if (s_pEditorMaker && editor && instance)
        s_pEditorMaker(this, editor, instance, top, label);
}

void CProperty::DoneCreatingEditors(CObjectEditor*, CInstanceData*) const {}

void CProperty::Init(CInstanceData*) const {}

void CProperty::Free(CInstanceData*) const {}

void CProperty::PostReadCleanUp(CInstanceData*, bool) const {}

// The base drops the key and line position. A type that accepts keys other than its own, such as
// CPObjectProperty, overrides this to see them.
void CProperty::SetValueFromAsciiWithName(CInstanceData* instance, const char*, const char* value,
                                          CObjectStream* stream, unsigned long) const
{
    SetValueFromAscii(instance, value, stream);
}

bool CProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData*) const { return true; }

// Answering false makes a field count as changed unless its type overrides this with a real
// comparison, as CPointProperty does.
bool CProperty::GetHasDefaultValue(const CInstanceData*) const { return false; }

void CProperty::WriteAsciiNameEquals(const CInstanceData*, CObjectStream* stream) const
{
    stream->WriteString(m_Name);
    stream->WriteString("=");
}

// Writes the value alone and ends the line, so WriteAsciiNameEquals has to come first to form a
// complete entry such as Position=10,20.
void CProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    CJString value;
    GetValueAsAscii(instance, value);
    stream->WriteLineUnicodeEnabled(&value);
}

void CProperty::WriteXML(const CInstanceData* instance, CObjectStream* stream) const
{
    const CJString tag = GetLegalXmlName(m_Name);
    CJString opening("<");
    opening += tag;
    opening += ">";
    CJString closing("</");
    closing += tag;
    closing += ">";
    stream->WriteString(opening);
    // This call is virtual, so a type can replace the content while the tags around it stay the
    // same.
    WriteXMLDataBetweenTags(instance, stream);
    stream->WriteLine(closing);
}

void CProperty::WriteXMLDataBetweenTags(const CInstanceData* instance, CObjectStream* stream) const
{
    CJString value;
    GetValueAsAscii(instance, value);
    const CJString escaped = EscapeXmlText(value);
    stream->WriteStringUnicodeEnabled(&escaped);
}

void CProperty::WriteDeltasToNetwork(const CInstanceData*, CNetworkMessageStream*, const CInstanceData*) const {}

void CProperty::ReadDeltasFromNetwork(CInstanceData*, const CNetworkMessageStream*) const {}

uint32_t CProperty::GetBitMask() const { return 0; }

bool CProperty::GetAllowDuplicateOffsets() const { return false; }

bool CProperty::IsValid(CClassInfo*) const { return true; }

bool CProperty::GetDoesPropertyContainASubPropertyNamed(const char*) const { return false; }

void CProperty::PreloadNow(const CInstanceData*) const {}

void CProperty::SearchPropertyTree(CInstanceData*, CPropertyTreeSearchCallBack*) const {}

bool CProperty::HandleMessage(CInstanceData*, CContextStack*, CMessage*) const { return false; }

// The block's contents are not set here, so the value must be initialized before it is read.
// Release passes the size to the pool again, so the block must go back through a descriptor with
// the same field size.
CInstanceData* CProperty::AllocInstance(const char*, unsigned int) const
{
    return static_cast<CInstanceData*>(CMemoryPoolArray::Instance()->Allocate(m_FieldSize));
}

void CProperty::DeallocInstance(CInstanceData* instance) const
{
    CMemoryPoolArray::FreeToInstance(instance, m_FieldSize);
}

CInstanceData* CProperty::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    // The count is widened before multiplying; 10 elements of an 8-byte field take 80 bytes. This
    // memory comes from operator new rather than the pool, so it must be released by ArrayDealloc
    // and not by DeallocInstance.
    return static_cast<CInstanceData*>(::operator new(std::size_t(count) * m_FieldSize));
}

void CProperty::ArrayDealloc(CInstanceData* array) const
{
    if (array)
        ::operator delete(static_cast<void*>(array));
}

void CProperty::MoveProperty(CInstanceData* to, const CInstanceData* from) const
{
    // memmove allows the two elements to overlap. Only bytes are moved and the source is not
    // cleared, so a field holding an owning pointer is briefly present in both places and must be
    // freed through just one of them.
    std::memmove(reinterpret_cast<unsigned char*>(to) + m_ElementOffset,
                 reinterpret_cast<const unsigned char*>(from) + m_ElementOffset, m_ElementSize);
}
