// The engine's core broadcast messages: a typed character, a sound to play and a gamma change.
#pragma once

#include "runtime/JString.h"
#include "runtime/Message.h"

class CCharacterTypedMessage : public CMessage {
public:
    explicit CCharacterTypedMessage(unsigned int character)
        : CMessage(GetMessageID()), m_Character(character)
    {
    }
    static unsigned int GetMessageID();
    static unsigned int MessageID;

    unsigned int m_Character;
};

class CPlaySoundMessage : public CMessage {
public:
    explicit CPlaySoundMessage(const char* name) : CMessage(GetMessageID()), m_SoundName(name) {}
    static unsigned int GetMessageID();
    static unsigned int MessageID;

    CJString m_SoundName;
};

class CChangedGammaMessage : public CMessage {
public:
    explicit CChangedGammaMessage(float gamma) : CMessage(GetMessageID()), m_Gamma(gamma) {}
    static unsigned int GetMessageID();
    static unsigned int MessageID;

    float m_Gamma;
};

// The idle-processing message belongs to the application frame; its type id is interned here
// with the other core messages.
unsigned int GetDoIdleProcessingMessageID();
