/*
 * Checks that message type names become numeric ids through one process-wide list, and that the
 * core messages carry the id of their own name. The first test adds fresh names and follows them
 * from name to id, back to the name, and into a message built by name. The second builds concrete
 * messages and compares their type and payload.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/CoreMessages.h"
#include "runtime/Message.h"
#include "runtime/VirtualArray.h"
#include "runtime/VirtualArrayMessages.h"

TEST(Message, TypeIdsAreInternedByName)
{
    // The type list lives for the whole process: every run of this test needs names no run
    // has interned yet.
    static int s_Run = 0;
    const std::string suffix = std::to_string(++s_Run);
    const std::string name = "BallOutOfPlayTestType" + suffix;
    const std::string another = "AnotherTestType" + suffix;

    // Other types are already in the list, so the expected id is the current item count and not a
    // fixed number.
    unsigned int before = CMessage::GetMessageTypeList()->GetNumItems();
    unsigned int id = CMessage::GetMessageTypeID(name.c_str());
    EXPECT_EQ(id, before) << "a new name takes the next position";
    EXPECT_EQ(CMessage::GetMessageTypeID(name.c_str()), id);
    // Lookup ignores case, so this spelling adds no entry; the next new name getting id + 1
    // confirms it.
    EXPECT_EQ(CMessage::GetMessageTypeID(("balloutofplaytesttype" + suffix).c_str()), id);
    EXPECT_EQ(CMessage::GetMessageTypeID(another.c_str()), id + 1);
    EXPECT_STREQ(CMessage::GetMessageTypeName(id), name.c_str());
    // The item count is one past the last valid id and yields null instead of a name.
    EXPECT_EQ(CMessage::GetMessageTypeName(CMessage::GetMessageTypeList()->GetNumItems()), nullptr);

    CMessage byName(("BALLOUTOFPLAYTESTTYPE" + suffix).c_str());
    EXPECT_EQ(byName.GetTypeID(), id);
    EXPECT_EQ(byName.m_Handled, 0);
    EXPECT_TRUE(byName.IsType(("ballOutOfPlayTestType" + suffix).c_str()));
    EXPECT_FALSE(byName.IsType(another.c_str()));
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
