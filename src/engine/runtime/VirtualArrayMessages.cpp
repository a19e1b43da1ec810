// The item-added broadcast of named lists.
#include "runtime/VirtualArrayMessages.h"

unsigned int CItemAddedToVirtualArrayMessage::GetMessageID()
{
    // The lookup by name runs on the first call only; later calls return the stored number.
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CItemAddedToVirtualArrayMessage");
    return s_ID;
}

unsigned int CItemAddedToVirtualArrayMessage::MessageID = CItemAddedToVirtualArrayMessage::GetMessageID();

// Calling GetMessageID() rather than reading MessageID gives a valid type even during static
// initialization.
CItemAddedToVirtualArrayMessage::CItemAddedToVirtualArrayMessage(CVirtualArray* list, unsigned int index)
    : CMessage(GetMessageID()), m_pList(list), m_Index(index)
{
}
