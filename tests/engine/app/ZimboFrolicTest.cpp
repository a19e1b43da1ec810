// The multi-mouse reader on recorded device events: positions kept apart from the system
// pointer and clamped to the screen, presses between polls, the wheel, detection once a second,
// devices that go away, the kernel's event devices, and the one mouse that follows the system
// pointer when no device can be read.
#include <gtest/gtest.h>

#include <climits>

#include "FakeClocks.h"
#include "ScriptedMice.h"
#include "TempDataFolder.h"
#include "app/MiceLinux.h"
#include "app/Mouse.h"

namespace {

// Feeds scripted kernel input records to the mouse readers and checks the positions, button masks
// and wheel sums they build. The decoding tests run DecodeRawMouseEvents alone on a plain state.
// The fixture tests put a CMiceLinux over two scripted devices, feed them, and then fetch a mouse
// to see the outcome. The system pointer gives new mice their starting place, and a fake clock in
// milliseconds decides when detection is due. The last tests cover the choice between device mice
// and the system pointer's follower, and the replacing of the shared reader.
class ZimboFrolicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMouse::Instance().Reset();
        // Mice made later start here. x = 20 is close enough to the left edge for a move of 50 to
        // run into it.
        CMouse::Instance().SystemReportCurrentXY(20, 300);
    }
    void TearDown() override { CMouse::Instance().Reset(); }

    CFakeClocks m_Clocks{5000};
    CScriptedMouseDeviceList m_Devices{2};
};

// The state is taken by value, so a caller can reuse one start for many cases; without one,
// decoding begins from a fresh state.
CRawMouseState Decode(std::initializer_list<input_event> events, CRawMouseState state = {})
{
    const std::vector<input_event> records(events);
    DecodeRawMouseEvents(state, records.data(), records.size());
    return state;
}

}  // namespace

TEST(RawMouseDecoding, MotionIsClampedToTheScreenAndOnlyMouseRecordsCount)
{
    CRawMouseState start;
    start.m_X = 20;
    start.m_Y = 590;
    // The last pixel is 799, 599, so 590 + 25 = 615 is held at 599. 20 + INT32_MAX does not fit in
    // 32 bits, so the clamp must work without wrapping. A code counts only together with its type:
    // REL_X under EV_ABS moves nothing.
    const struct {
        input_event event;
        int32_t x, y;
    } cases[] = {
        {MouseEvent(EV_REL, REL_X, -50), 0, 590},  // 50 left at x = 20
        {MouseEvent(EV_REL, REL_Y, 25), 20, 599},
        {MouseEvent(EV_REL, REL_X, INT32_MAX), 799, 590},
        {MouseEvent(EV_REL, REL_Y, INT32_MIN), 20, 0},
        {MouseEvent(EV_ABS, REL_X, 300), 20, 590},  // not relative motion
        {MouseEvent(EV_REL, REL_HWHEEL, 3), 20, 590},
    };
    for (const auto& c : cases) {
        const CRawMouseState state = Decode({c.event}, start);
        EXPECT_EQ(state.m_X, c.x) << c.event.type << "/" << c.event.code << " " << c.event.value;
        EXPECT_EQ(state.m_Y, c.y);
        // The three fields joined by OR are zero only if each is zero, so this one check shows
        // that no case touched a button or the wheel.
        EXPECT_EQ(state.m_ButtonStates | state.m_PressedBits | uint32_t(state.m_Scroll), 0u);
    }
}

TEST(RawMouseDecoding, ButtonsOneToFiveAndTheWheel)
{
    // The left button goes down and up again within the records: its bit 1 is gone from the held
    // buttons but stays among the pressed ones.
    CRawMouseState state =
        Decode({MouseEvent(EV_KEY, BTN_LEFT, 1), MouseEvent(EV_KEY, BTN_EXTRA, 1), MouseEvent(EV_KEY, BTN_LEFT, 0),
                MouseEvent(EV_KEY, BTN_TASK, 1), MouseEvent(EV_KEY, BTN_MIDDLE, 1)});
    EXPECT_EQ(state.m_ButtonStates, 16u | 4u) << "BTN_TASK is no sixth button";
    EXPECT_EQ(state.m_PressedBits, 1u | 16u | 4u);

    // Each wheel direction has its own pressed bit, 32 or 64. Both are set here, although the sum
    // 3 - 1 = 2 shows movement one way only.
    state = Decode({MouseEvent(EV_REL, REL_WHEEL, 3), MouseEvent(EV_REL, REL_WHEEL, -1)});
    EXPECT_EQ(state.m_Scroll, 2);
    EXPECT_EQ(state.m_PressedBits, 32u | 64u);
    state = Decode({MouseEvent(EV_REL, REL_WHEEL, INT32_MAX), MouseEvent(EV_REL, REL_WHEEL, 5)});
    EXPECT_EQ(state.m_Scroll, INT32_MAX) << "the sum saturates";
}

TEST(RawMouseDecoding, DroppedEventsAreSkippedToTheNextReport)
{
    // The 5 before the drop counts, the 100 and the right button are skipped up to the report, and
    // the 1 after it counts again: 5 + 1 = 6. The buttons remain marked out of step because a
    // skipped record may have changed one.
    const CRawMouseState state =
        Decode({MouseEvent(EV_REL, REL_X, 5), MouseEvent(EV_SYN, SYN_DROPPED, 0), MouseEvent(EV_REL, REL_X, 100),
                MouseEvent(EV_KEY, BTN_RIGHT, 1), MouseReport(), MouseEvent(EV_REL, REL_X, 1)});
    EXPECT_EQ(state.m_X, 6);
    EXPECT_EQ(state.m_ButtonStates, 0u);
    EXPECT_TRUE(state.m_ButtonsOutOfStep);
    EXPECT_FALSE(state.m_SkippingToReport);
}

TEST_F(ZimboFrolicTest, EachMouseKeepsItsOwnPositionFromTheSystemPointersStart)
{
    CMiceLinux mice(&m_Devices);
    ASSERT_EQ(mice.GetNumberOfMice(), 2u);
    m_Devices[0].Feed({MouseEvent(EV_REL, REL_X, -50), MouseEvent(EV_REL, REL_Y, 10)});
    m_Devices[1].Feed({MouseEvent(EV_REL, REL_X, 100)});
    CZimboFrolicMouse* first = mice.GetMouse(0);
    CZimboFrolicMouse* second = mice.GetMouse(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetXPosition(), 0) << "50 left at x = 20";
    EXPECT_EQ(first->GetYPosition(), 310);
    EXPECT_EQ(second->GetXPosition(), 120);
    EXPECT_EQ(second->GetYPosition(), 300);
    // Starting at -1 shows that Read really wrote the value.
    int x = -1;
    CMouse::Instance().Read(&x, nullptr);
    EXPECT_EQ(x, 20) << "the system pointer is left alone";
    EXPECT_EQ(mice.GetMouse(5), nullptr);
    // Index 2 is the first past the end of two mice.
    EXPECT_EQ(mice.GetMouse(2), nullptr);
}

TEST_F(ZimboFrolicTest, APressBetweenTwoPollsIsReportedOnceAndTheWheelSumsItsMovement)
{
    CMiceLinux mice(&m_Devices);
    // Press, release and both wheel moves are queued before the mouse is fetched, so the held
    // state alone would miss the click.
    m_Devices[0].Feed({MouseEvent(EV_KEY, BTN_LEFT, 1)});
    m_Devices[0].Feed({MouseEvent(EV_KEY, BTN_LEFT, 0)});
    m_Devices[0].Feed({MouseEvent(EV_REL, REL_WHEEL, 3)});
    m_Devices[0].Feed({MouseEvent(EV_REL, REL_WHEEL, -1)});
    auto* mouse = static_cast<CMouseRawInputLinux*>(mice.GetMouse(0));
    EXPECT_EQ(mouse->GetButtonStates(), 0u);
    EXPECT_FALSE(mouse->GetButtonIsDown(0));
    // Looking at the whole mask clears nothing: bit 1 must still be there for GetButtonWasPressed,
    // which takes a button's number, not its mask, and clears it.
    EXPECT_EQ(mouse->GetPressedBits(), 1u | 32u | 64u);
    EXPECT_TRUE(mouse->GetButtonWasPressed(0));
    EXPECT_FALSE(mouse->GetButtonWasPressed(0)) << "asking clears it";
    EXPECT_EQ(mouse->GetScrollChange(), 2);
    EXPECT_EQ(mouse->GetScrollChange(), 0);

    m_Devices[0].Feed({MouseEvent(EV_KEY, BTN_RIGHT, 1)});
    EXPECT_TRUE(mice.GetMouse(0)->GetButtonIsDown(1));
    EXPECT_EQ(mice.GetMouse(0)->GetButtonStates(), 2u);
}

TEST_F(ZimboFrolicTest, LostEventsAskTheDeviceForItsButtons)
{
    CMiceLinux mice(&m_Devices);
    m_Devices[0].Feed({MouseEvent(EV_KEY, BTN_LEFT, 1)});
    EXPECT_EQ(mice.GetMouse(0)->GetButtonStates(), 1u);
    m_Devices[0].m_HeldButtons = 4;  // left let go and middle pressed while events were lost
    m_Devices[0].Feed({MouseEvent(EV_SYN, SYN_DROPPED, 0), MouseEvent(EV_KEY, BTN_LEFT, 0)});
    CZimboFrolicMouse* mouse = mice.GetMouse(0);
    EXPECT_EQ(mouse->GetButtonStates(), 4u);
    // Button 2 is mask 4. No press record for it was fed; finding it held when it was up before
    // counts as the press.
    EXPECT_TRUE(mouse->GetButtonWasPressed(2));
}

TEST_F(ZimboFrolicTest, MiceAreDetectedAtOnceAndThenAtMostOnceASecond)
{
    CMiceLinux mice(&m_Devices);
    EXPECT_EQ(mice.GetDetectionCount(), 1u) << "made with its mice detected";
    m_Devices.Plug();
    // 900 ms after the start the third mouse is plugged in but not yet counted; at 6001 more than
    // a second has passed.
    m_Clocks.SetTicks(5900);
    EXPECT_EQ(mice.GetNumberOfMice(), 2u);
    EXPECT_EQ(mice.GetNumberOfMice(), 2u);
    EXPECT_EQ(mice.GetDetectionCount(), 1u) << "within a second: no new detection";
    m_Clocks.SetTicks(6001);
    EXPECT_EQ(mice.GetNumberOfMice(), 3u);
    EXPECT_EQ(mice.GetDetectionCount(), 2u);
    EXPECT_EQ(m_Devices.m_Builds, 1u) << "the device list stands between detections";
}

TEST_F(ZimboFrolicTest, AGoneDeviceStopsReportingButStaysListedUntilTheMiceAreDeleted)
{
    CMiceLinux mice(&m_Devices);
    m_Devices[1].Feed({MouseEvent(EV_REL, REL_X, 7)});
    // The device goes before its movement of 7 is read, so x stays at the starting 20.
    m_Devices[1].m_Gone = true;
    m_Devices[1].m_Queued = false;
    // Four seconds on, a new detection is due, and even that must not drop the gone mouse.
    m_Clocks.SetTicks(9000);
    EXPECT_EQ(mice.GetNumberOfMice(), 2u);
    ASSERT_NE(mice.GetMouse(1), nullptr);
    EXPECT_EQ(mice.GetMouse(1)->GetXPosition(), 20);

    mice.DeleteAllMice();
    EXPECT_FALSE(m_Devices.HaveDeviceList()) << "the device list is released";
    EXPECT_FALSE(m_Devices[0].IsQueued());
    m_Devices.m_Devices.pop_back();
    // The test has not moved the clock since the last count, so deleting the mice must also lift
    // the one-second limit.
    EXPECT_EQ(mice.GetNumberOfMice(), 1u) << "detected afresh";
    EXPECT_EQ(m_Devices.m_Builds, 2u);
    EXPECT_TRUE(m_Devices[0].IsQueued());
}

TEST_F(ZimboFrolicTest, ADeviceListThatCannotBeBuiltGivesNoMice)
{
    // Set before the reader is made, because its constructor already detects.
    m_Devices.m_CanList = false;
    CMiceLinux mice(&m_Devices);
    EXPECT_EQ(mice.GetNumberOfMice(), 0u);
    EXPECT_EQ(mice.GetMouse(0), nullptr);
}

TEST_F(ZimboFrolicTest, WithoutAReadableDeviceOneMouseFollowsTheSystemPointer)
{
    // Files that are no input devices: nothing to read as a mouse.
    CTempFolder folder("orbmice");
    // The first file has an event device's name but only text inside; the other two are not named
    // "event" plus a number. None may count as a mouse.
    folder.Write("event0", "not a device");
    folder.Write("event1x", "");
    folder.Write("mouse0", "");
    CEvdevMouseDeviceList eventDevices(folder.Path().c_str());
    CMiceLinux deviceMice(&eventDevices);
    EXPECT_EQ(deviceMice.GetNumberOfMice(), 0u);
    CEvdevMouseDeviceList missingFolder((folder / "none").c_str());
    EXPECT_FALSE(missingFolder.BuildDeviceList());

    CMiceFollowingSystemMouse follower;
    CZimboFrolic* reader = ChooseZimboFrolicReader(&deviceMice, &follower);
    // The cast to CSystemFollowingMouse further down relies on this choice, so a wrong one stops
    // the test.
    ASSERT_EQ(reader, &follower);
    EXPECT_EQ(reader->GetNumberOfMice(), 1u);
    EXPECT_EQ(reader->GetMouse(1), nullptr);
    CMouse& system = CMouse::Instance();
    // Everything up to the fetch happens unseen by the follower, which must still report both
    // presses and the wheel sum 1 + 1 - 1 = 1.
    system.SystemReportCurrentXY(123, 456);
    system.SetCurButtonsState(1);
    system.SetCurButtonsState(0);
    system.SetCurButtonsState(2);
    system.SetZRel(1.0f);
    system.SetZRel(1.0f);
    system.SetZRel(-1.0f);
    CZimboFrolicMouse* mouse = reader->GetMouse(0);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetXPosition(), 123);
    EXPECT_EQ(mouse->GetYPosition(), 456);
    EXPECT_EQ(mouse->GetButtonStates(), 2u);
    EXPECT_TRUE(mouse->GetButtonWasPressed(0)) << "pressed and let go before the poll";
    EXPECT_FALSE(mouse->GetButtonWasPressed(0));
    EXPECT_EQ(mouse->GetScrollChange(), 1);
    // Asking about button 0 has cleared bit 1, so button 1's bit 2 is left. Reading the scroll
    // change did not clear the wheel bits.
    EXPECT_EQ(static_cast<CSystemFollowingMouse*>(mouse)->GetPressedBits(), 2u | 32u | 64u);
    mouse->SetXPosition(200);
    int x = 0, y = 0;
    system.Read(&x, &y);
    EXPECT_EQ(x, 200) << "setting the follower's position moves the pointer";
    EXPECT_EQ(y, 456);

    CScriptedMouseDeviceList one(1);
    CMiceLinux scripted(&one);
    // One device mouse is enough to be preferred over the follower.
    EXPECT_EQ(ChooseZimboFrolicReader(&scripted, &follower), &scripted);
}

TEST_F(ZimboFrolicTest, TestsCanPutTheirOwnReaderInPlace)
{
    CMiceLinux mice(&m_Devices);
    CZimboFrolic* previous = CZimboFrolic::SetInstance(&mice);
    EXPECT_EQ(&CZimboFrolic::Instance(), &mice);
    // The local reader must be taken out before it is destroyed, or Instance would go on handing
    // out a dead object.
    EXPECT_EQ(CZimboFrolic::SetInstance(previous), &mice);
    // Without one: the machine's mouse devices, or (as on a machine without readable devices)
    // the system pointer's follower.
    EXPECT_GE(CZimboFrolic::Instance().GetNumberOfMice(), 1u);
}
