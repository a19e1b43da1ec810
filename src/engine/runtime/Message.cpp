// Message type names interned in one list, and the hand-off to the broadcast bus.
#include "runtime/Message.h"

#include <strings.h>

#include "runtime/VirtualArray.h"

namespace {
CMessage::BusFunction s_pBusFunction = nullptr;
}

CDynamicList* CMessage::GetMessageTypeList()
{
    // Names are never removed, so an id stays valid for the whole run.
    static CDynamicList s_TypeNames;
    return &s_TypeNames;
}

unsigned int CMessage::GetMessageTypeID(const char* typeName)
{
    CDynamicList* list = GetMessageTypeList();
    unsigned int id = list->Find(typeName ? typeName : "");
    if (id == CVirtualArray::NotFound)
        id = list->Add(typeName ? typeName : "");
    return id;
}

const char* CMessage::GetMessageTypeName(unsigned int typeId)
{
    return GetMessageTypeList()->GetString(typeId);
}

bool CMessage::IsType(const char* name) const
{
    const char* mine = GetMessageTypeName(m_MessageTypeID);
    if (!mine || !name)
        return false;
    return strcasecmp(mine, name) == 0;
}

CMessage::BusFunction CMessage::SetBroadcastFunction(BusFunction function)
{
    BusFunction old = s_pBusFunction;
    s_pBusFunction = function;
    return old;
}

bool CMessage::Broadcast(CMessage* message)
{
    if (!s_pBusFunction || !message)
        return false;
    return s_pBusFunction(message);
}
