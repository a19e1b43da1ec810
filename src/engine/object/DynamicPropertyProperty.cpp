#include "DynamicPropertyProperty.h"

#include <new>

#include "Object.h"
#include "ObjectStream.h"
#include "StringParse.h"

// No manager exists while no class record carries a registry of dynamic properties, so the
// forms below handle the manager pointer, entry counts and entry names, and treat every entry
// as a key the object's class does not know.

CDynamicPropertyProperty::CDynamicPropertyProperty(const char* name, CDynamicPropertyManager* CObject::*field,
                                                   CEditableFlag editable)
    : CProperty(name, nullptr, 0, uint32_t(sizeof(CDynamicPropertyManager*)), editable), m_Field(field)
{
    SetFieldLocation(m_Field.GetOffset(), uint32_t(sizeof(CDynamicPropertyManager*)));
}

CDynamicPropertyProperty::CDynamicPropertyProperty(const CDynamicPropertyProperty* other)
    : CProperty(other), m_Field(other->m_Field)
{
}

void CDynamicPropertyProperty::Copy(CInstanceData* to, const CInstanceData*, const CProperty*) const
{
    *m_Field.Get(to) = nullptr;
}

bool CDynamicPropertyProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty*) const
{
    return (GetManager(a) == nullptr) == (GetManager(b) == nullptr);
}

void CDynamicPropertyProperty::Init(CInstanceData* instance) const { *m_Field.Get(instance) = nullptr; }

void CDynamicPropertyProperty::Free(CInstanceData* instance) const { *m_Field.Get(instance) = nullptr; }

void CDynamicPropertyProperty::ResetToDefault(CInstanceData* instance) const { *m_Field.Get(instance) = nullptr; }

void CDynamicPropertyProperty::GetValueAsAscii(const CInstanceData*, CJString& out) const { out.Empty(); }

void CDynamicPropertyProperty::SetValueFromAscii(CInstanceData* instance, const char* value,
                                                 CObjectStream* stream) const
{
    ResetToDefault(instance);
    if (!value || Ratoi64(value) == 0 || !stream)
        return;
    CJString line;
    stream->ReadLine(&line);  // "{"
    while (stream->ReadLine(&line)) {
        const uint32_t first = line.FindFirstNonWhiteSpace();
        if (first >= line.GetLen())
            continue;
        if (line.GetCharacter(first) == '}')
            break;
        CJString text = line.Mid(first);
        const int32_t equals = text.FindCharacter('=', 0, true);
        if (equals < 0)
            continue;
        CJString key = text.Mid(0, uint32_t(equals));
        CJString entry = text.Mid(uint32_t(equals) + 1);
        if (key.IsUnicode())
            key.ConvertToASCII();
        if (entry.IsUnicode())
            entry = entry.EncodeUnicodeAsHex();
        AsObject(instance)->ReadCustomPropertyAscii(key.GetCharPtr(), entry.GetCharPtr(), stream);
        if (stream->GetLoadHasFailed())
            return;
    }
}

bool CDynamicPropertyProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData*) const { return false; }

bool CDynamicPropertyProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    return GetManager(instance) == nullptr;
}

void CDynamicPropertyProperty::WriteBin(const CInstanceData*, CObjectStream* stream) const { stream->WriteU32(0); }

bool CDynamicPropertyProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    ResetToDefault(instance);
    uint32_t count;
    if (!stream->ReadU32(count))
        return false;
    // An entry names a dynamic property; none is registered for the class, so any entry fails.
    return count == 0;
}

CInstanceData* CDynamicPropertyProperty::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    if (count > ~std::size_t(0) / sizeof(CDynamicPropertyManager*))
        return nullptr;
    return static_cast<CInstanceData*>(::operator new(std::size_t(count) * sizeof(CDynamicPropertyManager*)));
}

void CDynamicPropertyProperty::ArrayDealloc(CInstanceData* array) const
{
    if (array)
        ::operator delete(static_cast<void*>(array));
}
