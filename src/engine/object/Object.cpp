#include "object/Object.h"

#include <cstring>

#include "object/ClassInfoList.h"
#include "object/DynamicPropertyProperty.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"

namespace {

void (*s_pNotifyReadObjectCallback)() = nullptr;

}  // namespace

// ---- CPropertyTreeSearchCallBack ----

void CPropertyTreeSearchCallBack::DoneProcessingObject(CObject*) {}

void CPropertyTreeSearchCallBack::ProcessListIndexProperty(unsigned int, const CListPropertyABC*, const CInstanceData*)
{
}

// ---- The root record ----

CClassInfo* CObject::sm_pClassInfo = nullptr;

CClassInfo* CObject::SGetClassInfo()
{
    if (!sm_pClassInfo)
        new CNormalClassInfo(&sm_pClassInfo, "CObject", 0.0f, CClassInfo::NoBase(), uint32_t(sizeof(CObject)), true,
                             nullptr, nullptr, nullptr, &CObject::AddProperties);
    return sm_pClassInfo;
}

void CObject::AddProperty2(CProperty* property, const char* file, unsigned int line)
{
    SGetClassInfo()->AddProperty2(property, file, line);
}

void CObject::AddProperties()
{
    auto d = Declare<CObject>();
    d.Add<CDynamicPropertiesRow>("Dynamic Properties", &CObject::m_pDynamicPropertyManager);
}

void RegisterCObjectClassInfo() { GetClassInfoList()->Add(CObject::SGetClassInfo(), 0); }

namespace {
struct CRegisterRootRecord {
    CRegisterRootRecord() { RegisterCObjectClassInfo(); }
} s_RegisterRootRecord;
}  // namespace

// ---- Construction ----

CObject::CObject() : m_pDynamicPropertyManager(nullptr) { InitProperties(); }

CObject::~CObject() { FreeProperties(); }

void CObject::InitProperties()
{
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = record->GetInheritedPropertyCount(); i < record->GetPropertyCount(); ++i)
        record->GetProperty(i)->Init(AsInstanceData(this));
}

void CObject::FreeProperties()
{
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = record->GetInheritedPropertyCount(); i < record->GetPropertyCount(); ++i)
        record->GetProperty(i)->Free(AsInstanceData(this));
}

// ---- Virtual operations of the root ----

CClassInfo* CObject::GetClassInfo() const { return SGetClassInfo(); }

void CObject::NewCustomEditor(CObjectEditor*) {}

void CObject::EditorChangedTheValueOfAProperty(CEditorChangeNotification*) {}

void CObject::EditorDoneAttaching(CObjectEditor*) {}

void CObject::EditorDoneEditing() {}

bool CObject::GetShouldPObjectPropertyEditorBeInlinedWhenPointingToThisObject(CEditingContext*) { return false; }

const char* CObject::GetLegacyName() { return nullptr; }

void CObject::PreloadNow()
{
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i)
        record->GetProperty(i)->PreloadNow(AsInstanceData(this));
}

void CObject::SearchPropertyTree(CPropertyTreeSearchCallBack* callback)
{
    callback->ProcessObject(this);
    CObject* saved = callback->m_pCurrentObject;
    callback->m_pCurrentObject = this;
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i)
        record->GetProperty(i)->SearchPropertyTree(AsInstanceData(this), callback);
    callback->m_pCurrentObject = saved;
    callback->DoneProcessingObject(this);
}

unsigned long CObject::GetAdditionalWriteAsciiFileFlags() { return 0; }

void CObject::WriteCustomPropertiesAscii(CObjectStream*) {}

bool CObject::GetIndentAsciiFiles() { return true; }

bool CObject::GetShouldEnableReferencesWhenSaving() { return false; }

bool CObject::GetSupressDefaultValuesInASCIIFiles() { return false; }

void CObject::WriteCustomPropertiesXML(CObjectStream*) {}

void CObject::WriteCustomPropertiesBin(CObjectStream*) {}

bool CObject::ReadCustomPropertiesBin(CObjectStream*) { return true; }

// One bit per descriptor, set when the field equals the reference's; a changed field (or every
// field, without a reference) follows its bit in the descriptor's own encoding. The receiver
// must hold an object of the same class.
void CObject::WriteDeltasToNetwork(CNetworkMessageStream* stream, const CObject* reference)
{
    // A reference of an unrelated class has other fields at these offsets: send everything.
    if (reference && !reference->IsA(GetClassInfo()))
        reference = nullptr;
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        const bool unchanged =
            reference && property->IsSame(AsInstanceData(this), AsInstanceData(reference), property);
        stream->WriteRaw(unchanged);
        if (!unchanged)
            property->WriteDeltasToNetwork(AsInstanceData(this), stream,
                                           reference ? AsInstanceData(reference) : nullptr);
    }
}

// Applied field by field as the record is read. A record that is short or malformed fails the
// stream and stops here: the fields before the fault hold the sender's values, the others keep
// their own, and no field ever holds a value made from missing data. The caller tests the
// stream's GetFailed() and treats the object as out of step with the sender.
void CObject::ReadDeltasFromNetwork(const CNetworkMessageStream* stream)
{
    if (stream->GetFailed())
        return;
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        bool unchanged = false;
        if (!stream->ReadRaw(&unchanged))
            return;
        if (unchanged)
            continue;
        record->GetProperty(i)->ReadDeltasFromNetwork(AsInstanceData(this), stream);
        if (stream->GetFailed())
            return;
    }
}

void CObject::PreReadCleanUp() {}

void CObject::PostReadCleanUp(CGenericTypedCObjectPointer*) {}

void CObject::PreWriteCleanUp() {}

void CObject::ResetToDefault()
{
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i)
        record->GetProperty(i)->ResetToDefault(AsInstanceData(this));
}

void CObject::Copy(const CObject* source)
{
    if (!source)
        return;
    CClassInfo* target = GetClassInfo();
    // The nearest record of the source's chain that this object shares: inherited descriptors
    // have the same position and field in every derived record.
    CClassInfo* common = source->GetClassInfo();
    while (common && !IsA(common) && !common->IsA(target))
        common = common->GetpBaseClassClassInfo();
    if (!common)
        return;
    const uint32_t targetCount = target->GetPropertyCount();
    const uint32_t commonCount = common->GetPropertyCount();
    const uint32_t shared = targetCount < commonCount ? targetCount : commonCount;
    for (uint32_t i = 0; i < shared; ++i) {
        const CProperty* property = target->GetProperty(i);
        property->Copy(AsInstanceData(this), AsInstanceData(source), property);
    }
    for (uint32_t i = shared; i < targetCount; ++i)
        target->GetProperty(i)->ResetToDefault(AsInstanceData(this));
}

uint32_t CObject::GetMemorySize() { return GetClassInfo()->GetInstanceSize(); }

void CObject::GetDescription(CJString& out, const char* suffix)
{
    CClassInfo* record = GetClassInfo();
    record->GetFriendlyName(out, suffix);
    out += " ";
    int described = 0;
    for (uint32_t i = 0; i < record->GetPropertyCount() && described < 2; ++i) {
        const CProperty* property = record->GetProperty(i);
        if (property->GetEditableFlag() == 0)
            continue;
        GetPropertyAsAscii(property, out, true);
        out += " ";
        ++described;
    }
}

bool CObject::SetParent(CObject*) { return false; }

// ---- Comparison and creation ----

bool CObject::IsSame(const CObject* other) const
{
    if (!other)
        return false;
    CClassInfo* record = GetClassInfo();
    if (record != other->GetClassInfo())
        return false;
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        if (!property->IsSame(AsInstanceData(this), AsInstanceData(other), property))
            return false;
    }
    return true;
}

CObject* CObject::NewObject(const char* file, unsigned int line) const { return GetClassInfo()->New(file, line); }

CObject* CObject::CloneObject(const char* file, unsigned int line) const
{
    CObject* clone = NewObject(file, line);
    if (clone)
        clone->Copy(this);
    return clone;
}

bool CObject::GetAllPropertiesHaveDefaultValue() const
{
    CClassInfo* record = GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i)
        if (!record->GetProperty(i)->GetHasDefaultValue(AsInstanceData(this)))
            return false;
    return true;
}

void CObject::GetPropertyAsAscii(const CProperty* property, CJString& out, bool append) const
{
    if (!append) {
        property->GetValueAsAscii(AsInstanceData(this), out);
        return;
    }
    CJString value;
    property->GetValueAsAscii(AsInstanceData(this), value);
    out += value;
}

void CObject::SetPropertyFromAscii(const CProperty* property, const char* value, CObjectStream* stream)
{
    property->SetValueFromAscii(AsInstanceData(this), value, stream);
}

void CObject::SetPropertyFromAscii(const CProperty* property, const char* name, const char* value,
                                   CObjectStream* stream, unsigned long position)
{
    property->SetValueFromAsciiWithName(AsInstanceData(this), name, value, stream, position);
}

void CObject::SetNotifyReadObjectCallback(void (*callback)()) { s_pNotifyReadObjectCallback = callback; }

void CObject::CallNotifyReadObjectCallback()
{
    if (s_pNotifyReadObjectCallback)
        s_pNotifyReadObjectCallback();
}

// ---- Dynamic properties in the text form ----

// A dynamic property may stand in the body as an ordinary entry. An empty value or "0" attaches
// nothing: the caller then skips the key like any other unknown key.
bool CObject::ReadDynamicPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    CDynamicPropertyRegistry* registry = GetDynamicPropertyRegistry();
    const CProperty* property = registry ? registry->FindPropertyByName(name) : nullptr;
    if (!property || !value || value[0] == '\0' || std::strcmp(value, "0") == 0)
        return false;
    CInstanceData* instance = FindOrAddDynamicPropertyWithUninitializedValue(property);
    if (!instance)
        return false;
    property->SetValueFromAscii(instance, value, stream);
    return true;
}
