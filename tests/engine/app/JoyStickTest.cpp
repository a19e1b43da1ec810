// The joystick as a state mask: dead zone and scaling of the stick, buttons, the hat, the rule
// that a held bit counts only after it was let go, device names and bit names.
#include <gtest/gtest.h>

#include "FakeJoysticks.h"
#include "app/JoyStick.h"

namespace {

class JoyStickTest : public ::testing::Test {
protected:
    // The 30 buttons are more than the 24 that have bits in the mask, which lets a test press some
    // beyond the limit.
    void SetUp() override { m_Devices.Add("Pad One", 4, 30, 1); }
    CFakeJoysticks m_Devices;
};

}  // namespace

// A fifth of the travel is dead, and the rest is stretched by 1.25 = 1 / 0.8 so that full
// deflection still gives 1. Half way left is about -0.5, which becomes (-0.5 + 0.2) * 1.25 =
// -0.375.
TEST_F(JoyStickTest, TheStickHasADeadZoneAndIsScaledBackToTheFullRange)
{
    const struct {
        int16_t x, y;
        float expectX, expectY;
        unsigned int bits;
    } cases[] = {
        {3277, -3277, 0.0f, 0.0f, 0},  // 10 percent: inside the dead zone
        {32767, 0, 1.0f, 0.0f, CJoyStick::kStickRight},
        {0, 32767, 0.0f, 1.0f, CJoyStick::kStickDown},
        {-16384, -32767, (-16384.0f / 32767.0f + 0.2f) * 1.25f, -1.0f, CJoyStick::kStickLeft | CJoyStick::kStickUp},
    };
    // One object serves all cases, and their order matters. The first case lies in the dead zone,
    // so that reading sees every direction let go; without it the first deflection would count as
    // held from the start and give no bit.
    CJoyStick joystick(0);
    for (const auto& c : cases) {
        m_Devices[0].m_Axes[0] = c.x;
        m_Devices[0].m_Axes[1] = c.y;
        EXPECT_EQ(joystick.GetState(), c.bits) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(joystick.GetX(), c.expectX);
        EXPECT_FLOAT_EQ(joystick.GetY(), c.expectY);
    }
    m_Devices[0].m_Axes[2] = -1234;
    m_Devices[0].m_Axes[3] = 32767;
    joystick.GetState();
    EXPECT_EQ(joystick.GetThirdAxis(), -1234.0f) << "further axes are kept raw";
    EXPECT_EQ(joystick.GetFourthAxis(), 32767.0f);
}

TEST_F(JoyStickTest, ButtonsAndTheHatSetTheirBitsAndButtonsPast24AreIgnored)
{
    CJoyStick joystick(0);
    // This reading with nothing pressed also marks the bits as let go, so the presses below count.
    EXPECT_EQ(joystick.GetState(), 0u);
    m_Devices[0].m_Buttons[0] = m_Devices[0].m_Buttons[23] = m_Devices[0].m_Buttons[24] = 1;
    m_Devices[0].m_Buttons[29] = 1;
    m_Devices[0].m_Hats[0] = kJoystickHatUp | kJoystickHatLeft;  // a diagonal
    EXPECT_EQ(joystick.GetState(), 1u | 1u << 23 | CJoyStick::kHatUp | CJoyStick::kHatLeft);
    m_Devices[0].m_Hats[0] = kJoystickHatDown | kJoystickHatRight;
    // The shift drops buttons 0 and 23, which are still held. Buttons 24 and 29 are held too, and
    // their bit positions belong to the hat and the stick, so a leak would show here as a wrong
    // direction.
    EXPECT_EQ(joystick.GetState() >> 24, (CJoyStick::kHatDown | CJoyStick::kHatRight) >> 24);
}

TEST_F(JoyStickTest, AButtonHeldWhenTheObjectIsMadeCountsOnlyAfterItWasLetGo)
{
    m_Devices[0].m_Buttons[3] = 1;
    m_Devices[0].m_Axes[0] = 32767;
    CJoyStick joystick(0);
    EXPECT_EQ(joystick.GetState(), 0u);
    EXPECT_EQ(joystick.GetState(), 0u) << "still held";
    m_Devices[0].m_Buttons[3] = 0;
    m_Devices[0].m_Axes[0] = 0;
    // The release has to be seen by a reading. If the button went up and down between two
    // readings, the object could not know that it was let go.
    EXPECT_EQ(joystick.GetState(), 0u);
    m_Devices[0].m_Buttons[3] = 1;
    EXPECT_EQ(joystick.GetState(), 1u << 3) << "pressed again";
    // The button is still down and counts for the older object, but each object keeps its own
    // record of releases.
    CJoyStick fresh(0);
    EXPECT_EQ(fresh.GetState(), 0u) << "a new object starts without released bits";
}

TEST_F(JoyStickTest, DevicesBeyondTheCountReadNothingAndHaveNoName)
{
    CJString name("unchanged");
    EXPECT_EQ(CJoyStick::GetNumDevices(), 1u);
    EXPECT_TRUE(CJoyStick::GetDeviceName(0, name));
    EXPECT_STREQ(name.GetCharPtr(), "Pad One");
    name = "unchanged";
    EXPECT_FALSE(CJoyStick::GetDeviceName(1, name));
    EXPECT_STREQ(name.GetCharPtr(), "unchanged");
    EXPECT_FALSE(CJoyStick::DeviceIsConnected(7));
    EXPECT_FALSE(CJoyStick::DeviceIsConnected(0xFFFFFFFEu)) << "no cache grows to a stored index";

    m_Devices[0].m_Buttons[0] = 1;
    CJoyStick missing(5);
    EXPECT_EQ(missing.GetState(), 0u);
    EXPECT_TRUE(missing.GetNameJ().IsEmpty()) << "the name field stays empty";
    EXPECT_FALSE(missing.Connect(4));
    EXPECT_TRUE(missing.Connect(0));
    // The button was already down when the device was connected, so it needs a reading while
    // released before it can count.
    m_Devices[0].m_Buttons[0] = 0;
    missing.GetState();
    m_Devices[0].m_Buttons[0] = 1;
    EXPECT_EQ(missing.GetState(), 1u) << "connected to the device that exists";
}

TEST_F(JoyStickTest, ADeviceIsOpenedOnceAndKept)
{
    m_Devices.Add("Pad Two").m_CanOpen = false;
    EXPECT_TRUE(CJoyStick::DeviceIsConnected(0));
    EXPECT_TRUE(CJoyStick::DeviceIsConnected(0));
    EXPECT_FALSE(CJoyStick::DeviceIsConnected(1));
    // Two queries of the first device and one failed open of the second add up to a single open.
    EXPECT_EQ(m_Devices.GetOpenCount(), 1u);
    EXPECT_EQ(GetOpenedJoystick(0), reinterpret_cast<CJoystickHandle*>(&m_Devices[0])) << "the device's own handle";
    EXPECT_EQ(m_Devices.GetOpenCount(), 1u) << "the kept handle, not opened again";
    m_Devices[1].m_CanOpen = true;
    // The failure was not remembered, so a device that becomes available later is tried again and
    // found.
    EXPECT_TRUE(CJoyStick::DeviceIsConnected(1)) << "a failed open is not kept";
}

TEST(JoyStickNames, BitsAreNamedFromTheTable)
{
    // Names are joined from the lowest bit up, and "Joy" stands once at the front. Bits 0 to 23
    // are buttons, 24 to 27 the hat and 28 to 31 the stick, so 1 << 30 reads "Up".
    const struct {
        unsigned int mask;
        const char* name;
    } cases[] = {
        {0, ""},
        {1u | 1u << 30, "Joy Button 0+Up"},
        {1u << 23, "Joy Button 23"},
        {0xFFu << 24, "Joy Hat Left+Hat Right+Hat Up+Hat Down+Left+Right+Up+Down"},
    };
    for (const auto& c : cases) {
        CJString name("x");
        CJoyStick::GetButtonNameFromBitMask(c.mask, name);
        EXPECT_STREQ(name.GetCharPtr(), c.name);
    }
}
