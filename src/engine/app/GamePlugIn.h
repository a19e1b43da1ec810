// The broadcast message bus: every CGamePlugIn joins on construction and leaves on destruction,
// and a broadcast reaches every member in joining order.
#pragma once

#include "runtime/List.h"
#include "runtime/Message.h"
#include "runtime/PooledClassBase.h"


class CGamePlugIn {
public:
    // Appends this receiver at the end of the bus.
    CGamePlugIn();
    // Leaves the bus.
    virtual ~CGamePlugIn();
    CGamePlugIn(const CGamePlugIn&) = delete;
    CGamePlugIn& operator=(const CGamePlugIn&) = delete;

    // True when this receiver handled the message.
    virtual bool HandleMessage(CMessage* message) = 0;
};

class CGamePlugInManager {
public:
    static CGamePlugInManager* Instance();

    // Delivers the message to every receiver in order, re-reading the count before each step,
    // so a receiver added meanwhile gets it too and one removed at or before the current
    // position makes the next one miss it. True when any receiver answered true.
    bool HandleMessage(CMessage* message);
    // Removes the first entry equal to the pointer; nothing for one not registered.
    void UnRegisterPlugIn(CGamePlugIn* plugIn);
    void RegisterPlugIn(CGamePlugIn* plugIn) { m_PlugIns.Add(plugIn); }

    unsigned int GetNumPlugIns() const { return m_PlugIns.GetCount(); }
    CGamePlugIn* GetPlugIn(unsigned int i) const { return i < m_PlugIns.GetCount() ? m_PlugIns[i] : nullptr; }

    // The delivery function the lower areas broadcast through (CMessage::Broadcast).
    static bool BroadcastMessage(CMessage* message);

private:
    CGamePlugInManager() = default;
    CArrayPOD<CGamePlugIn*> m_PlugIns;
};

// A receiver that hands one message type (or, with id 0xFFFFFFFF, every message) to a member
// function of its owner.
template <class TOwner>
class CGamePlugInObjectFunction : public CGamePlugIn, public CPooledClassBase {
public:
    using CHandler = bool (TOwner::*)(CMessage*);
    static constexpr unsigned int kEveryMessage = 0xFFFFFFFFu;

    CGamePlugInObjectFunction(TOwner* owner, CHandler handler, unsigned int messageTypeId)
        : m_pOwner(owner), m_pHandler(handler), m_MessageTypeId(messageTypeId)
    {
    }
    bool HandleMessage(CMessage* message) override
    {
        if (!message || (m_MessageTypeId != kEveryMessage && m_MessageTypeId != message->GetTypeID()))
            return false;
        return (m_pOwner->*m_pHandler)(message);
    }

private:
    TOwner* m_pOwner;
    CHandler m_pHandler;
    unsigned int m_MessageTypeId;
};
