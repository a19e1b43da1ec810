// Type ids of the core messages, interned by name at start-up.
#include "runtime/CoreMessages.h"

unsigned int CCharacterTypedMessage::GetMessageID()
{
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CCharacterTypedMessage");
    return s_ID;
}

unsigned int GetDoIdleProcessingMessageID()
{
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CDoIdleProcessingMessage");
    return s_ID;
}

unsigned int CPlaySoundMessage::GetMessageID()
{
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CPlaySoundMessage");
    return s_ID;
}

unsigned int CChangedGammaMessage::GetMessageID()
{
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CChangedGammaMessage");
    return s_ID;
}

// Interned in this order at start-up; code that runs earlier goes through GetMessageID().
unsigned int CCharacterTypedMessage::MessageID = CCharacterTypedMessage::GetMessageID();
[[maybe_unused]] static const unsigned int s_DoIdleProcessingMessageID = GetDoIdleProcessingMessageID();
unsigned int CPlaySoundMessage::MessageID = CPlaySoundMessage::GetMessageID();
unsigned int CChangedGammaMessage::MessageID = CChangedGammaMessage::GetMessageID();
