// The broadcast sent when an item is added to a named list.
#pragma once

#include "runtime/Message.h"

class CVirtualArray;

class CItemAddedToVirtualArrayMessage : public CMessage {
public:
    CItemAddedToVirtualArrayMessage(CVirtualArray* list, unsigned int index);

    static unsigned int GetMessageID();
    static unsigned int MessageID;

    CVirtualArray* m_pList;
    unsigned int m_Index;
};
