// The broadcast message bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GamePlugIn.h"
#include "runtime/Message.h"

namespace {

// Shared by all receivers, so it shows the order in which they were reached across objects.
std::vector<std::string> s_Log;

// Joins the bus when constructed and leaves it when destroyed, so the life of a local variable
// decides who receives a message.
class CReceiver : public CGamePlugIn {
public:
    CReceiver(const char* name, bool answer, bool deleteSelf = false)
        : m_Name(name), m_Answer(answer), m_DeleteSelf(deleteSelf)
    {
    }
    bool HandleMessage(CMessage*) override
    {
        s_Log.push_back(m_Name);
        // Copied before the object may delete itself, since no member can be read after that.
        const bool answer = m_Answer;
        if (m_DeleteSelf)
            delete this;
        return answer;
    }

private:
    std::string m_Name;
    bool m_Answer;
    bool m_DeleteSelf;
};

// Receivers already on the bus in this binary (none besides the tests' own).
class MessageBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_Log.clear();
        // The tests compare exact receiver counts, so a receiver left over from elsewhere must
        // stop the test at once.
        ASSERT_EQ(CGamePlugInManager::Instance()->GetNumPlugIns(), 0u);
    }
};

}  // namespace

TEST_F(MessageBusTest, EveryReceiverSeesEveryMessageInJoiningOrder)
{
    CMessage message("Test Message");
    EXPECT_FALSE(CGamePlugInManager::Instance()->HandleMessage(&message)) << "no receiver";
    {
        CReceiver first("first", true), second("second", false);
        // The last receiver answers false and the result is still true: one true answer is enough,
        // wherever it comes in the order.
        EXPECT_TRUE(CGamePlugInManager::Instance()->HandleMessage(&message));
        EXPECT_EQ(s_Log, (std::vector<std::string>{"first", "second"})) << "a true answer does not stop it";
        s_Log.clear();
        // CMessage::Broadcast reaches the receivers only once the bus is installed behind it.
        const CMessage::BusFunction installed = CMessage::SetBroadcastFunction(nullptr);
        EXPECT_FALSE(CMessage::Broadcast(&message)) << "no bus installed";
        CMessage::SetBroadcastFunction(&CGamePlugInManager::BroadcastMessage);
        EXPECT_TRUE(CMessage::Broadcast(&message));
        // The function found at the start is put back, so the test leaves the process-wide setting
        // as it was.
        CMessage::SetBroadcastFunction(installed);
    }
    EXPECT_EQ(CGamePlugInManager::Instance()->GetNumPlugIns(), 0u) << "receivers leave when destroyed";
}

TEST_F(MessageBusTest, AReceiverThatDeletesItselfMakesTheNextOneMissThatMessageOnly)
{
    CReceiver first("first", false);
    // Made with new because it deletes itself while handling the message; a local variable would
    // be destroyed twice.
    new CReceiver("quitter", false, true);
    CReceiver third("third", false), fourth("fourth", false);
    CMessage message("Test Message");
    CGamePlugInManager::Instance()->HandleMessage(&message);
    // When the quitter leaves, the third receiver moves up into its place while delivery goes on
    // to the place after it, which now holds the fourth. The next message reaches all three that
    // remain.
    EXPECT_EQ(s_Log, (std::vector<std::string>{"first", "quitter", "fourth"}));
    s_Log.clear();
    CGamePlugInManager::Instance()->HandleMessage(&message);
    EXPECT_EQ(s_Log, (std::vector<std::string>{"first", "third", "fourth"}));

    // Unregistering a pointer that is not on the bus changes nothing.
    CReceiver* stranger = reinterpret_cast<CReceiver*>(&s_Log);
    CGamePlugInManager::Instance()->UnRegisterPlugIn(stranger);
    EXPECT_EQ(CGamePlugInManager::Instance()->GetNumPlugIns(), 3u);
}

namespace {

// Not a receiver itself: the bound function objects join the bus and call Handle on it.
class COwner {
public:
    bool Handle(CMessage* message)
    {
        m_Seen.push_back(message->GetTypeID());
        return true;
    }
    std::vector<unsigned int> m_Seen;
};

}  // namespace

TEST_F(MessageBusTest, ABoundHandlerGetsItsTypeOnlyUnlessBoundToEveryMessage)
{
    COwner owner;
    const unsigned int wanted = CMessage::GetMessageTypeID("Wanted Message");
    CGamePlugInObjectFunction<COwner> one(&owner, &COwner::Handle, wanted);
    // This value as the type binds the handler to every message.
    CGamePlugInObjectFunction<COwner> all(&owner, &COwner::Handle, 0xFFFFFFFFu);
    CMessage wantedMessage(wanted), other("Other Message");
    EXPECT_TRUE(CGamePlugInManager::Instance()->HandleMessage(&wantedMessage));
    EXPECT_TRUE(CGamePlugInManager::Instance()->HandleMessage(&other));
    // The first message arrives twice, once through each binding, and the other only through the
    // general one.
    EXPECT_EQ(owner.m_Seen, (std::vector<unsigned int>{wanted, wanted, other.GetTypeID()}));
}
