#include <gtest/gtest.h>

#include "CoreMessages.h"
#include "Message.h"
#include "VirtualArray.h"
#include "VirtualArrayMessages.h"

TEST(Message, TypeIdsAreInternedByName)
{
    unsigned int before = CMessage::GetMessageTypeList()->GetNumItems();
    unsigned int id = CMessage::GetMessageTypeID("BallOutOfPlayTestType");
    EXPECT_EQ(id, before) << "a new name takes the next position";
    EXPECT_EQ(CMessage::GetMessageTypeID("BallOutOfPlayTestType"), id);
    EXPECT_EQ(CMessage::GetMessageTypeID("balloutofplaytesttype"), id);
    EXPECT_EQ(CMessage::GetMessageTypeID("AnotherTestType"), id + 1);
    EXPECT_STREQ(CMessage::GetMessageTypeName(id), "BallOutOfPlayTestType");
    EXPECT_EQ(CMessage::GetMessageTypeName(id + 1000), nullptr);

    CMessage byName("BALLOUTOFPLAYTESTTYPE");
    EXPECT_EQ(byName.GetTypeID(), id);
    EXPECT_EQ(byName.m_Handled, 0);
    EXPECT_TRUE(byName.IsType("ballOutOfPlayTestType"));
    EXPECT_FALSE(byName.IsType("AnotherTestType"));
    EXPECT_FALSE(byName.IsType(nullptr));
}

TEST(Message, CoreMessagesCarryTheirTypes)
{
    CCharacterTypedMessage typed(65);
    CPlaySoundMessage sound("Sounds/Boom.wav");
    CChangedGammaMessage gamma(1.5f);
    EXPECT_TRUE(typed.IsType("CCharacterTypedMessage"));
    EXPECT_TRUE(sound.IsType("CPlaySoundMessage"));
    EXPECT_TRUE(gamma.IsType("CChangedGammaMessage"));
    EXPECT_EQ(typed.GetTypeID(), CCharacterTypedMessage::MessageID);
    EXPECT_EQ(sound.GetTypeID(), CPlaySoundMessage::MessageID);
    EXPECT_EQ(gamma.GetTypeID(), CChangedGammaMessage::MessageID);
    EXPECT_EQ(typed.m_Character, 65u);
    EXPECT_EQ(sound.m_SoundName.Compare("Sounds/Boom.wav"), 0);
    EXPECT_EQ(gamma.m_Gamma, 1.5f);
    EXPECT_STREQ(CMessage::GetMessageTypeName(GetDoIdleProcessingMessageID()), "CDoIdleProcessingMessage");
    EXPECT_EQ(CItemAddedToVirtualArrayMessage::MessageID, CMessage::GetMessageTypeID("CItemAddedToVirtualArrayMessage"));
}
