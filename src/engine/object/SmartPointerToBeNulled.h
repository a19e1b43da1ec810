// Self-clearing pointers: a pointer to an object it does not own that becomes null by itself
// when the object is deleted. Each target keeps the list of pointers that refer to it;
// persistent targets carry it as a dynamic property, other targets in a member of their own.
#pragma once

#include "runtime/List.h"
#include "object/Object.h"

class CPObjectProperty;

// What a target's list can ask of a pointer.
class CGenericPointerToBeNulled {
public:
    CGenericPointerToBeNulled() = default;
    virtual ~CGenericPointerToBeNulled() = default;
    // Forgets the target without touching the target's list (the list calls it).
    virtual void NullReference() = 0;
};

// The pointers that refer to one target, in the order they were added (not owned). Deleting
// the list nulls every pointer still in it. Its class record is abstract: files name only the
// concrete list.
class CBasePointerToBeNulledArray : public CObject {
    DECLARE_PERSISTENT_CLASS(CBasePointerToBeNulledArray, CObject)
    CBasePointerToBeNulledArray() { InitProperties(); }
    ~CBasePointerToBeNulledArray() override;

    void AddPointerToBeNulledWhenThisIsDeleted(CGenericPointerToBeNulled* pointer);
    // Removes the first entry equal to the pointer.
    void RemovePointerToBeNulledWhenThisIsDeleted(CGenericPointerToBeNulled* pointer);
    // Nulls every pointer, the last added first, and empties the list.
    void NullAllReferences();
    uint32_t GetNumPointers() const { return m_Pointers.GetCount(); }

protected:
    CArrayPOD<CGenericPointerToBeNulled*> m_Pointers;
};

// The list itself, and for persistent targets also the accessor that finds it: the dynamic
// property "PointerToBeNulledArray", which every persistent object may carry and which is
// deleted with the object.
class CPointerToBeNulledArray : public CBasePointerToBeNulledArray {
    DECLARE_PERSISTENT_CLASS(CPointerToBeNulledArray, CBasePointerToBeNulledArray)
    CPointerToBeNulledArray() { InitProperties(); }
    ~CPointerToBeNulledArray() override { FreeProperties(); }

    // The object's list, or null when it has none.
    static CPointerToBeNulledArray* GetExistingPointerArray(CObject* object);
    // Attaches the list to the object, which owns it from then on (a previous list is
    // deleted, nulling its pointers).
    static void SetPointerArray(CObject* object, CPointerToBeNulledArray* array);
    // The descriptor of "PointerToBeNulledArray", made and registered on CObject on first use.
    static CPObjectProperty* GetPointerArrayProperty();
};

// The accessor for targets that are not persistent objects: they keep an owned
//     CPointerToBeNulledArray* m_pPointerToBeNulledArray = nullptr;
// and delete it in their destructor (which nulls the pointers to them).
template <class T>
class CNonCObjectPointerToBeNulledArrayAccessor {
public:
    static CPointerToBeNulledArray* GetExistingPointerArray(T* target) { return target->m_pPointerToBeNulledArray; }
    static void SetPointerArray(T* target, CPointerToBeNulledArray* array)
    {
        delete target->m_pPointerToBeNulledArray;
        target->m_pPointerToBeNulledArray = array;
    }
};

// A pointer to a T that is nulled when the T is deleted. TAccessor finds and attaches the
// target's list (of class TArray).
template <class T, class TArray = CPointerToBeNulledArray, class TAccessor = CPointerToBeNulledArray>
class CSmartPointerToBeNulledTemplate : public CGenericPointerToBeNulled {
public:
    CSmartPointerToBeNulledTemplate() = default;
    explicit CSmartPointerToBeNulledTemplate(T* target) { AcquireTarget(target); }
    CSmartPointerToBeNulledTemplate(const CSmartPointerToBeNulledTemplate& other) : CGenericPointerToBeNulled()
    {
        AcquireTarget(other.m_pTarget);
    }
    CSmartPointerToBeNulledTemplate& operator=(const CSmartPointerToBeNulledTemplate& other)
    {
        if (this != &other)
            AcquireTarget(other.m_pTarget);
        return *this;
    }
    CSmartPointerToBeNulledTemplate& operator=(T* target)
    {
        AcquireTarget(target);
        return *this;
    }
    ~CSmartPointerToBeNulledTemplate() override { RemoveExistingReference(); }

    // Refers to the target from now on (null: to nothing), listed in the target's list, which
    // is created for a target that has none.
    void AcquireTarget(T* target)
    {
        RemoveExistingReference();
        if (!target)
            return;
        m_pTarget = target;
        TArray* array = TAccessor::GetExistingPointerArray(target);
        if (!array) {
            array = new TArray;
            TAccessor::SetPointerArray(target, array);
        }
        array->AddPointerToBeNulledWhenThisIsDeleted(this);
    }

    // Leaves the target's list and becomes null.
    void RemoveExistingReference()
    {
        if (m_pTarget) {
            if (TArray* array = TAccessor::GetExistingPointerArray(m_pTarget))
                array->RemovePointerToBeNulledWhenThisIsDeleted(this);
        }
        m_pTarget = nullptr;
    }

    void NullReference() override { m_pTarget = nullptr; }

    T* Get() const { return m_pTarget; }
    T* operator->() const { return m_pTarget; }
    operator T*() const { return m_pTarget; }

private:
    T* m_pTarget = nullptr;
};

// The usual forms: a pointer to a persistent object, and to any other class that keeps its own
// list member.
template <class T>
using CSmartPointerToBeNulled = CSmartPointerToBeNulledTemplate<T>;
template <class T>
using CNonCObjectSmartPointerToBeNulled =
    CSmartPointerToBeNulledTemplate<T, CPointerToBeNulledArray, CNonCObjectPointerToBeNulledArrayAccessor<T>>;
