// CDynamicPropertyManager: the dynamic properties attached to one object, each a descriptor
// with its own value block, in the order they were attached.
#pragma once

#include <cstdint>

#include "runtime/List.h"
#include "runtime/PooledClassBase.h"
#include "object/Property.h"

class CObject;
class CNetworkMessageStream;
class CPropertyTreeSearchCallBack;

class CDynamicPropertyManager : public CPooledClassBase {
public:
    struct CDynamicProperty {
        const CProperty* m_pProperty;
        CInstanceData* m_pValue;
    };

    CDynamicPropertyManager() = default;
    CDynamicPropertyManager(const CDynamicPropertyManager&) = delete;
    CDynamicPropertyManager& operator=(const CDynamicPropertyManager&) = delete;
    // Frees every value.
    ~CDynamicPropertyManager();

    uint32_t GetCount() const { return m_Entries.GetCount(); }
    const CProperty* GetPropertyInfo(uint32_t i) const { return i < GetCount() ? m_Entries[i].m_pProperty : nullptr; }
    CInstanceData* GetPropertyInstanceData(uint32_t i) const { return i < GetCount() ? m_Entries[i].m_pValue : nullptr; }

    // The value of the descriptor, or null when it is not attached.
    CInstanceData* FindProperty(const CProperty* property) const;
    // Its index, or -1.
    int FindPropertyIndex(const CProperty* property) const;

    // Attaches the descriptor with a new value block that has only been initialised (Init);
    // null when it is attached already.
    CInstanceData* AddWithUninitializedValue(const CProperty* property);
    // The attached value, or a newly attached uninitialised one.
    CInstanceData* FindOrAddWithUninitializedValue(const CProperty* property);

    // Frees the value and removes the entry; false when there is none.
    bool RemoveProperty(uint32_t index);
    bool RemoveProperty(const CProperty* property);
    void RemoveAll();

    // Frees every own entry, then attaches each of the other's descriptors in order and copies
    // its value with the descriptor's Copy. object is the owner of this manager.
    void CopyFrom(CObject* object, const CDynamicPropertyManager* other);
    // The same count, and at every index the same descriptor with an equal value.
    bool IsSame(const CDynamicPropertyManager* other) const;

    void PostReadCleanUp(bool referencesOff);
    void PreloadNow();
    void SearchPropertyTree(CPropertyTreeSearchCallBack* callback);

    // Net-play deltas against the reference object's manager (null: against none). Entries
    // are matched by index: an entry equal to the reference's costs one bit.
    void WriteDeltasToNetwork(CNetworkMessageStream* stream, const CDynamicPropertyManager* reference) const;
    // object is the owner: names are looked up among the dynamic properties of its class. A
    // name the class does not know fails the stream, since its value cannot be skipped.
    // Entries past the sender's count are detached.
    void ReadDeltasFromNetwork(CObject* object, const CNetworkMessageStream* stream);

private:
    static CInstanceData* NewValue(const CProperty* property);
    static void FreeValue(const CProperty* property, CInstanceData* value);

    CArrayPOD<CDynamicProperty> m_Entries;
};
