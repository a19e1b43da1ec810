// Messages passed to HandleMessage operations: a type id interned by name in one global
// list, so a type is compared by id in code and named by text in scripts and data.
#pragma once

template <class TData>
class CTypedDynamicList;
typedef CTypedDynamicList<unsigned int> CDynamicList;

class CMessage {
public:
    explicit CMessage(unsigned int typeId) : m_MessageTypeID(typeId) {}
    explicit CMessage(const char* typeName) : m_MessageTypeID(GetMessageTypeID(typeName)) {}
    virtual ~CMessage() = default;

    unsigned int GetTypeID() const { return m_MessageTypeID; }
    // True when name equals this message's type name, without regard to case.
    bool IsType(const char* name) const;

    // Id of a type name (case-insensitive); a new name is added at the end of the list.
    static unsigned int GetMessageTypeID(const char* typeName);
    // Name stored for an id; null for an id never issued.
    static const char* GetMessageTypeName(unsigned int typeId);
    static CDynamicList* GetMessageTypeList();

    // The broadcast bus lives in the application frame, above this layer; it installs its
    // delivery function here. Broadcast answers whether any receiver handled the message
    // (false while no bus is installed).
    typedef bool (*BusFunction)(CMessage* message);
    static BusFunction SetBroadcastFunction(BusFunction function);
    static bool Broadcast(CMessage* message);

    unsigned int m_MessageTypeID;
    // A receiver that acts on the message sets this to 1; the sender may read it afterwards.
    int m_Handled = 0;
};
