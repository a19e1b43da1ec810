// Owned objects of classes named by name.
#include "game/progress/RecordsAbove.h"

#include "object/ClassInfoList.h"
#include "object/ObjectStream.h"
#include "runtime/Fatal.h"

// Handles an owned object whose class is known only by its name, which is looked up in the class
// list at each use. Both ways of reading let the base class load the object first and then drop it
// if it is not of the named class.
CClassInfo* CNamedClassPObjectProperty::GetNamedClass() const
{
    return GetClassInfoList()->Find(m_pClassName, nullptr);
}

// Without a default, or when the name finds no class, the field becomes null.
void CNamedClassPObjectProperty::ResetToDefault(CInstanceData* instance) const
{
    CObject* made = nullptr;
    if (CClassInfo* record = m_WithDefault ? GetNamedClass() : nullptr) {
        made = record->New(__FILE__, __LINE__);
        if (made)
            made->ResetToDefault();
    }
    SetInternalValue(instance, made);
}

bool CNamedClassPObjectProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    return m_WithDefault ? false : CPObjectProperty::GetHasDefaultValue(instance);
}

void CNamedClassPObjectProperty::SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                                           CObjectStream* stream, unsigned long linePosition) const
{
    CPObjectProperty::SetValueFromAsciiWithName(instance, key, value, stream, linePosition);
    RejectOtherClass(instance, stream);
}

// The class is checked only after a successful read; a rejected object makes the read fail.
bool CNamedClassPObjectProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    return CPObjectProperty::ReadBin(instance, stream) && !RejectOtherClass(instance, stream);
}

// Returns true when the object was dropped. Null is accepted, but if the class name is unknown
// every object is refused.
bool CNamedClassPObjectProperty::RejectOtherClass(CInstanceData* instance, CObjectStream* stream) const
{
    CObject* object = GetObject(instance);
    CClassInfo* record = GetNamedClass();
    if (!object || (record && object->IsA(record)))
        return false;
    CJString message;
    // Built before the field is cleared, as it asks the object for its class name.
    message.Format("Tried to use a %s for a %s when a %s is expected", object->GetClassInfo()->GetClassName(),
                   GetName(), m_pClassName);
    SetInternalValue(instance, nullptr);
    if (stream)
        stream->FailOrFatal("Invalid class type", message);
    else
        FatalSystemMessage("Invalid class type", message.GetCharPtr());
    return true;
}
