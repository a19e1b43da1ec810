// Object converters: registered objects that turn a data object of one class into a new object
// of a related class, keeping what the two classes share (offered by the class chooser editor).
#pragma once

#include "object/ClassInfo.h"
#include "runtime/JString.h"
#include "object/Object.h"

// One converter. Converters are usually static objects: each links itself at the head of one
// global list when constructed, so the list runs from the last constructed to the first.
class CTranslator {
public:
    CTranslator();
    // A converter that goes away leaves the list, so walking the list never reaches a dead one.
    virtual ~CTranslator();
    CTranslator(const CTranslator&) = delete;
    CTranslator& operator=(const CTranslator&) = delete;

    // The label under which the conversion of the object is offered, or null when this
    // converter does not apply; *targetClass (when given) receives the class it converts to.
    // The label stays valid as long as the converter lives.
    virtual const char* CanTranslate(CObject* object, CClassInfo** targetClass) = 0;
    // The converted object; the old object is deleted. Null (and the old object left
    // untouched) when no new object could be made.
    virtual CObject* DoTranslate(CObject* object) = 0;

    // The slot holding the head of the list, and the head itself (null when empty).
    static CTranslator** GetppFirstTranslator();
    static CTranslator* GetpFirstTranslator() { return *GetppFirstTranslator(); }
    CTranslator* GetpNextTranslator() const { return m_pNextTranslator; }

protected:
    void AddTranslatorToList();

private:
    CTranslator* m_pNextTranslator = nullptr;
};

// Converts any From that is not exactly a To into a To: the properties the two classes share
// are copied, and optionally one property of the source (by key) is copied into a differently
// named property of the target (the two descriptors must be of the same type).
template <class From, class To>
class CGenericTranslator : public CTranslator {
public:
    // label null: the offer is To's class name without its leading "C".
    explicit CGenericTranslator(const char* label = nullptr) : m_pLabel(label) {}
    CGenericTranslator(const char* sourceKey, const char* targetKey, const char* label)
        : m_pLabel(label), m_pSourceKey(sourceKey), m_pTargetKey(targetKey)
    {
    }

    const char* CanTranslate(CObject* object, CClassInfo** targetClass) override
    {
        CClassInfo* target = To::SGetClassInfo();
        if (!object || !object->IsA(From::SGetClassInfo()) || object->GetClassInfo() == target)
            return nullptr;
        if (targetClass)
            *targetClass = target;
        if (m_pLabel)
            return m_pLabel;
        if (m_NameNoC.IsEmpty())
            m_NameNoC = target->GetNameNoC();
        return m_NameNoC.GetCharPtr();
    }

    CObject* DoTranslate(CObject* object) override
    {
        if (!object)
            return nullptr;
        To* converted = new To;
        converted->ResetToDefault();
        converted->Copy(object);
        if (m_pSourceKey && m_pTargetKey) {
            const CProperty* source = object->GetClassInfo()->FindProperty(m_pSourceKey);
            const CProperty* target = converted->GetClassInfo()->FindProperty(m_pTargetKey);
            if (source && target)
                target->Copy(AsInstanceData(static_cast<CObject*>(converted)), AsInstanceData(object), source);
        }
        delete object;
        return converted;
    }

private:
    const char* m_pLabel = nullptr;
    const char* m_pSourceKey = nullptr;
    const char* m_pTargetKey = nullptr;
    CJString m_NameNoC;
};
