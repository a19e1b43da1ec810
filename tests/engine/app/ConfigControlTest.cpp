// Control bindings: the timing rules of the action types, the more specific binding winning,
// bindings taken from other actions, the capture of new bindings, texts, the configuration
// file's form, copies, and the virtual cursor.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FakeClocks.h"
#include "FakeJoysticks.h"
#include "TempDataFolder.h"
#include "app/ConfigControl.h"
#include "app/JoyStick.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "runtime/Config.h"
#include "runtime/File.h"

namespace {

// The same numbers show up as literals further down: kSpace is the 57 and kA with kShift the 30,42
// in the expected text of the configuration file.
constexpr unsigned int kA = 30, kX = 45, kSpace = 57, kShift = 42, kP = 25;

// Lives as long as the test program, so SetUp empties it; otherwise reports of one test would
// count in the next.
std::vector<unsigned int> s_Reported;
void RecordChange(CControlConfiguration*, unsigned int action) { s_Reported.push_back(action); }

// The keyboard, the mouse and ConfigFile outlive a single test. The fixture therefore remembers
// what it replaces, starts with no key or button held, and puts the old state back afterwards.
class ControlBindingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both old values are read before the two setters below overwrite them. m_User is a
        // member, so its folder already exists when SetUp runs.
        m_PreviousUser = CFile::GetUserBasePrefix().GetCharPtr();
        m_PreviousConfig = ConfigFile.GetFileName();
        CFile::SetUserBasePrefix(m_User.Path().c_str());
        // The name is relative and resolves under the user prefix set just above; ConfigText reads
        // the result from the temporary folder.
        ConfigFile.SetFileName("./Bindings Test.CFG");
        m_Keyboard.FlushKeys(eFlushDontPumpEvents);
        CMouse::Instance().Reset();
        s_Reported.clear();
    }
    void TearDown() override
    {
        m_Keyboard.FlushKeys(eFlushDontPumpEvents);
        CMouse::Instance().Reset();
        // TearDown runs before the members are destroyed, so the global configuration stops
        // pointing at the temporary folder while that folder still exists.
        ConfigFile.SetFileName(m_PreviousConfig.c_str());
        // An empty saved prefix is handed back as a null pointer, not as an empty string.
        CFile::SetUserBasePrefix(m_PreviousUser.empty() ? nullptr : m_PreviousUser.c_str());
    }

    // A configuration of the first player that reads the mouse, with no joystick.
    static std::unique_ptr<CControlConfiguration> Make(unsigned int actions, bool ini = true, unsigned int player = 0,
                                                       unsigned int joystick = CControlConfiguration::kNone)
    {
        // The constructor takes its arguments in another order than Make does: the action count
        // comes last here and first there.
        auto controls = std::make_unique<CControlConfiguration>(ini, player, joystick, actions);
        // Group and name together form the key in the configuration file, such as "Game Action 0".
        // Tests that need another type or timing define the action again.
        for (unsigned int i = 0; i < actions; ++i)
            controls->DefineAction(i, CJString("Game"), CJString(("Action " + std::to_string(i)).c_str()),
                                   eActionOncePerPress, 250, 0, false);
        // Registered after the definitions, so s_Reported holds only what a test itself causes.
        controls->SetBindingChangedCallback(&RecordChange);
        return controls;
    }
    // One update at the tick; answers the action bits as a string of 0 and 1.
    static std::string UpdateAt(CControlConfiguration& controls, uint32_t tick)
    {
        // The clock has to be set before Update, which compares it with the repeat and minimum
        // times.
        CFakeClocks::SetTicks(tick);
        controls.Update(false, false);
        std::string bits;
        // Character i belongs to action i, counted from the left: "010" means that only action 1
        // fired.
        for (unsigned int i = 0; i < controls.GetActionCount(); ++i)
            bits += controls.GetActionBit(i) ? '1' : '0';
        return bits;
    }
    std::string ConfigText() const { return ReadWholeFile(m_User / "Bindings Test.CFG"); }

    CKeyboard& m_Keyboard = CKeyboard::Instance();
    CFakeClocks m_Clocks{1000};
    // Tests add their devices before they call Make, and the first one added is joystick 0.
    CFakeJoysticks m_Joysticks;
    CTempFolder m_User{"orbbindings"};
    std::string m_PreviousUser;
    std::string m_PreviousConfig;
};

}  // namespace

TEST(ControlInput, BitsAcrossWordsAndTheChangedFlag)
{
    // With 32-bit words, 40 bits need a second word, and bit 35 is bit 3 of it. Valid indices run
    // from 0 to 39, so 40 is the first one outside.
    CControlInput bits(40);
    EXPECT_FALSE(bits.GetChanged());
    bits.SetBit(35, false);
    EXPECT_FALSE(bits.GetChanged()) << "nothing changed";
    bits.SetBit(35, true);
    bits.SetBit(40, true);  // past the end: ignored
    EXPECT_TRUE(bits.GetBit(35));
    EXPECT_FALSE(bits.GetBit(40));
    EXPECT_TRUE(bits.GetChanged());
    CControlInput copy(40);
    copy = bits;
    EXPECT_TRUE(copy.GetBit(35));
    EXPECT_TRUE(copy.GetChanged());
    CControlInput other(8);
    other = bits;
    EXPECT_FALSE(other.GetChanged()) << "an input of another size is not copied";
    // The flag is lowered first, so that only ClearBits can have raised it again. Bit 35 is still
    // set at that point, which makes the clearing a real change.
    copy.SetChanged(false);
    copy.ClearBits();
    EXPECT_FALSE(copy.GetBit(35));
    EXPECT_TRUE(copy.GetChanged());
}

TEST_F(ControlBindingsTest, EachActionTypeHasItsTimingRule)
{
    auto controls = Make(3);
    controls->DefineAction(0, CJString("Game"), CJString("Once"), eActionOncePerPress, 250, 0, false);
    controls->DefineAction(1, CJString("Game"), CJString("Repeat"), eActionAutoRepeat, 250, 0, false);
    controls->DefineAction(2, CJString("Game"), CJString("Hold"), eActionContinuous, 250, 0, false);
    // After the action number come the key, the modifier key, the joystick bits and the mouse
    // bits; 0 means that nothing of that kind is bound.
    controls->SetActionConfig(0, kSpace, 0, 0, 0);
    controls->SetActionConfig(1, kX, 0, 0, 0);
    controls->SetActionConfig(2, kA, 0, 0, 0);
    m_Keyboard.SetKeyDown(kSpace);
    m_Keyboard.SetKeyDown(kX);
    m_Keyboard.SetKeyDown(kA);
    // Held for ten updates of 50 ms; auto-repeat fires once the repeat time lies before now.
    const char* expected[] = {"111", "001", "001", "001", "001", "001", "011", "001", "001", "001"};
    // The press at 1000 makes the repeat due at 1000 + 250 = 1250. Update 5 falls exactly on 1250
    // and does not fire; update 6 at 1300 does. The next repeat would come after the last update
    // at 1450.
    for (int update = 0; update < 10; ++update)
        EXPECT_EQ(UpdateAt(*controls, 1000 + 50 * update), expected[update]) << "update " << update;
    // Held and fired are separate: the key of action 0 is still down although its bit has been 0
    // since the second update.
    EXPECT_TRUE(controls->IsStillHeld(0));
    EXPECT_FALSE(controls->PressedThisUpdateButNotLastUpdate(0));

    // A repeat exactly at the repeat time waits for the next update after it.
    m_Keyboard.SetKeyUp(kX);
    // An update has to see the key up, so that the key down at 2010 counts as a new press and
    // starts a new repeat time of 2010 + 250 = 2260.
    EXPECT_EQ(UpdateAt(*controls, 2000), "001");
    m_Keyboard.SetKeyDown(kX);
    EXPECT_EQ(UpdateAt(*controls, 2010), "011");
    EXPECT_TRUE(controls->PressedThisUpdateButNotLastUpdate(1));
    EXPECT_EQ(UpdateAt(*controls, 2260), "001") << "2260 is not after 2260";
    EXPECT_EQ(UpdateAt(*controls, 2261), "011");
    // 2400 is only 139 ms after the repeat at 2261, while 2512 is 251 ms after it and fires again.
    EXPECT_EQ(UpdateAt(*controls, 2400), "001");
    EXPECT_EQ(UpdateAt(*controls, 2512), "011");

    m_Keyboard.SetKeyUp(kSpace);
    m_Keyboard.SetKeyUp(kX);
    m_Keyboard.SetKeyUp(kA);
    EXPECT_EQ(UpdateAt(*controls, 2600), "000");
    EXPECT_FALSE(controls->IsStillHeld(0));
    // Letting go clears the repeat time, so a later press fires at once and does not wait for an
    // old one.
    EXPECT_EQ(controls->GetActionConfig(1)->m_NextRepeatAt, 0u);
}

TEST_F(ControlBindingsTest, AMinimumTimeBetweenPressesRefusesAnEarlyPress)
{
    auto controls = Make(1);
    controls->DefineAction(0, CJString("Game"), CJString("Shoot"), eActionOncePerPress, 250, 300, false);
    controls->SetActionConfig(0, kSpace, 0, 0, 0);
    // The press at 1200 comes 200 ms after the accepted one and is refused, since 300 are
    // required. The one at 1350 is 350 ms after 1000 and passes, though it is only 150 ms after
    // the refused press: a refused press does not restart the wait.
    const struct {
        uint32_t tick;
        bool down;
        const char* bit;
    } steps[] = {{1000, true, "1"}, {1100, false, "0"}, {1200, true, "0"}, {1250, false, "0"}, {1350, true, "1"}};
    for (const auto& s : steps) {
        if (s.down)
            m_Keyboard.SetKeyDown(kSpace);
        else
            m_Keyboard.SetKeyUp(kSpace);
        EXPECT_EQ(UpdateAt(*controls, s.tick), s.bit) << s.tick;
    }
}

TEST_F(ControlBindingsTest, TheMoreSpecificBindingWins)
{
    m_Joysticks.Add("Pad", 2, 8, 0);
    auto controls = Make(6, true, 0, 0);
    // The actions form pairs on the same input: 0 and 1 on the joystick, 2 and 3 on the keyboard,
    // 4 and 5 on the mouse. The odd one of each pair asks for one input more.
    controls->SetActionConfig(0, 0, 0, 1u << 1, 0);
    controls->SetActionConfig(1, 0, 0, 1u << 1 | 1u << 2, 0);
    controls->SetActionConfig(2, kX, 0, 0, 0);
    controls->SetActionConfig(3, kX, kShift, 0, 0);
    controls->SetActionConfig(4, 0, 0, 0, 1);
    controls->SetActionConfig(5, 0, 0, 0, 1 | 2);
    EXPECT_EQ(UpdateAt(*controls, 1000), "000000");

    m_Joysticks[0].m_Buttons[1] = m_Joysticks[0].m_Buttons[2] = 1;
    m_Keyboard.SetKeyDown(kShift);
    m_Keyboard.SetKeyDown(kX);
    CMouse::Instance().SetCurButtonsState(1 | 2);
    EXPECT_EQ(UpdateAt(*controls, 1100), "010101") << "both buttons, Shift+X, both mouse buttons";

    // Joystick button 1 and mouse button 1 simply stay down from the update before. Actions 0 and
    // 4 still fire, because the more specific bindings had kept them from firing at 1100.
    m_Joysticks[0].m_Buttons[2] = 0;
    m_Keyboard.SetKeyUp(kShift);
    m_Keyboard.SetKeyUp(kX);
    m_Keyboard.SetKeyDown(kX);
    CMouse::Instance().SetCurButtonsState(1);
    EXPECT_EQ(UpdateAt(*controls, 1200), "101010") << "the less specific ones alone";
}

TEST_F(ControlBindingsTest, BindingAnInputTakesItFromTheActionThatHadIt)
{
    auto controls = Make(3);
    // One action can hold a key, joystick bits and mouse bits side by side. Each kind is compared
    // and taken separately, as the checks on this action show.
    controls->SetActionConfig(0, kSpace, 0, 4, 8);
    controls->SetActionConfig(2, kSpace, kShift, 0, 0);
    EXPECT_TRUE(s_Reported.empty()) << "Shift+Space is another binding than Space";
    controls->SetActionConfig(1, kSpace, 0, 0, 0);
    // The callback names the action that lost its input, not action 1, which received it.
    EXPECT_EQ(s_Reported, std::vector<unsigned int>{0});
    const CControlActionConfiguration* first = controls->GetActionConfig(0);
    EXPECT_EQ(first->m_Key, 0u);
    EXPECT_EQ(first->m_JoystickBits, 4u) << "only the equal input is taken";
    EXPECT_EQ(first->m_MouseBits, 8u);
    EXPECT_EQ(controls->GetActionConfig(2)->m_Key, kSpace);

    s_Reported.clear();
    // The call replaces the whole binding, so action 2 gives up Shift+Space for joystick bit 4.
    // Only action 0 is reported, as the one that had those bits.
    controls->SetActionConfig(2, 0, 0, 4, 0);
    EXPECT_EQ(s_Reported, std::vector<unsigned int>{0});
    EXPECT_EQ(controls->GetActionConfig(0)->m_JoystickBits, 0u);
    s_Reported.clear();
    controls->SetActionConfig(1, 0, 0, 0, 0);
    EXPECT_EQ(s_Reported, std::vector<unsigned int>{1}) << "a cleared binding reports itself";
    s_Reported.clear();
    controls->SetActionConfig(1, 0, 0, 0, 0);
    EXPECT_TRUE(s_Reported.empty()) << "it had nothing bound";
}

TEST_F(ControlBindingsTest, ACaptureTakesAKeyWithAModifier)
{
    auto controls = Make(2);
    // Mouse bit 16 is 1 << 4, the fifth button, which the text below calls "Mouse Button 5".
    controls->SetActionConfig(0, kSpace, 0, 0, 16);
    controls->SetActionConfig(1, kA, kShift, 0, 0);
    // Starts as true to show that the call which begins a capture sets it to false.
    bool cancelled = true;
    EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(controls->IsCapturing());
    // The capture does not end with the first release. A and X are already up in the fifth step,
    // but Shift is still held; only the last key let go completes the binding.
    const struct {
        unsigned int key;
        bool down;
        bool ends;
    } steps[] = {{kShift, true, false}, {kA, true, false},  {kX, true, false},
                 {kA, false, false},    {kX, false, false}, {kShift, false, true}};
    for (const auto& s : steps) {
        if (s.down)
            m_Keyboard.SetKeyDown(s.key);
        else
            m_Keyboard.SetKeyUp(s.key);
        EXPECT_EQ(controls->CaptureActionConfig(0, &cancelled), s.ends) << s.key << (s.down ? " down" : " up");
    }
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(controls->IsCapturing());
    const CControlActionConfiguration* action = controls->GetActionConfig(0);
    EXPECT_EQ(action->m_ModifierKey, kShift);
    EXPECT_EQ(action->m_Key, kA) << "a third key is ignored";
    EXPECT_EQ(action->m_MouseBits, 16u) << "the mouse binding is kept";
    // A captured binding follows the same rule as SetActionConfig: the action that had the equal
    // key and modifier loses it and is reported.
    EXPECT_EQ(controls->GetActionConfig(1)->m_Key, 0u) << "Shift+A was taken from action 1";
    EXPECT_EQ(s_Reported, std::vector<unsigned int>{1});
    CJString text;
    controls->GetActionText(0, text);
    // Modifier and key are joined by a plus sign, and the different kinds of input by a comma.
    const std::string expected =
        std::string(m_Keyboard.GetKeyName(kShift)) + "+" + m_Keyboard.GetKeyName(kA) + ", Mouse Button 5";
    EXPECT_EQ(text.GetCharPtr(), expected);
}

TEST_F(ControlBindingsTest, EscapeRestoresDeleteClearsAndUnbindableKeysAreRefused)
{
    auto controls = Make(1);
    controls->SetActionConfig(0, kSpace, 0, 2, 1);
    bool cancelled = false;
    // The first call only begins the capture: it sets the old binding aside and empties the
    // action, so Escape needs that copy to bring the binding back.
    controls->CaptureActionConfig(0, &cancelled);
    EXPECT_EQ(controls->GetActionConfig(0)->m_Key, 0u) << "the action waits empty";
    // Escape ends the capture on the press, without waiting for the release, and brings back the
    // key, joystick and mouse bits together.
    m_Keyboard.SetKeyDown(CControlConfiguration::kKeyEscape);
    EXPECT_TRUE(controls->CaptureActionConfig(0, &cancelled));
    EXPECT_TRUE(cancelled);
    const CControlActionConfiguration* action = controls->GetActionConfig(0);
    EXPECT_EQ(action->m_Key, kSpace);
    EXPECT_EQ(action->m_JoystickBits, 2u);
    EXPECT_EQ(action->m_MouseBits, 1u);
    m_Keyboard.SetKeyUp(CControlConfiguration::kKeyEscape);

    controls->CaptureActionConfig(0, &cancelled);
    // A refused key ends the capture neither when pressed nor when released, so the same capture
    // goes on to the Delete key below.
    for (unsigned int key : {CControlConfiguration::kKeyF1, CControlConfiguration::kKeyF10}) {
        m_Keyboard.SetKeyDown(key);
        EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled)) << key;
        m_Keyboard.SetKeyUp(key);
        EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled)) << key;
    }
    // Delete also ends the capture on the press, but counts as a completed change: cancelled stays
    // false and all kinds of input are cleared.
    m_Keyboard.SetKeyDown(CControlConfiguration::kKeyDelete);
    EXPECT_TRUE(controls->CaptureActionConfig(0, &cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(controls->GetActionConfig(0)->HasInput());
    // The list was not cleared in between, so this single entry also shows that the cancelled
    // capture reported nothing.
    EXPECT_EQ(s_Reported, std::vector<unsigned int>{0});

    // While capturing nothing is sampled.
    controls->SetActionConfig(0, kSpace, 0, 0, 0);
    controls->CaptureActionConfig(0, &cancelled);
    // Space was the action's binding when the capture began, and yet the update gives 0 with the
    // key down.
    m_Keyboard.SetKeyDown(kSpace);
    EXPECT_EQ(UpdateAt(*controls, 2000), "0");
}

TEST_F(ControlBindingsTest, ACaptureTakesJoystickBitsOrMouseBitsOnceAllAreLetGo)
{
    m_Joysticks.Add("Pad", 2, 8, 1);
    auto controls = Make(2, true, 0, 0);
    controls->SetActionConfig(0, kSpace, 0, 0, 4);
    bool cancelled = false;
    controls->CaptureActionConfig(0, &cancelled);
    m_Joysticks[0].m_Buttons[3] = 1;
    m_Joysticks[0].m_Axes[0] = 32767;  // the stick is never captured
    EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled));
    m_Joysticks[0].m_Hats[0] = kJoystickHatUp;
    EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled));
    // The axis stays at full deflection here, and the capture still completes: the stick neither
    // enters the binding nor keeps the capture open.
    m_Joysticks[0].m_Buttons[3] = 0;
    m_Joysticks[0].m_Hats[0] = 0;
    EXPECT_TRUE(controls->CaptureActionConfig(0, &cancelled));
    // The pointer is read again after later captures and after the action is defined anew, so the
    // configuration must stay at the same address throughout.
    const CControlActionConfiguration* action = controls->GetActionConfig(0);
    // Button and hat were pressed one after the other, and the capture gathers everything seen
    // until all is let go. Only the joystick part is replaced; the key and mouse bits from before
    // return.
    EXPECT_EQ(action->m_JoystickBits, 1u << 3 | CJoyStick::kHatUp);
    EXPECT_EQ(action->m_Key, kSpace);
    EXPECT_EQ(action->m_MouseBits, 4u);
    m_Joysticks[0].m_Axes[0] = 0;

    // Mouse buttons, and a wheel step for a once-per-press action.
    CMouse& mouse = CMouse::Instance();
    controls->CaptureActionConfig(0, &cancelled);
    mouse.SetCurButtonsState(1);
    EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled));
    // The wheel step is added to the button that is still held, giving 1 | 64 = 65, where 64 is a
    // step up.
    mouse.SetZRel(1.0f);
    EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled));
    mouse.SetCurButtonsState(0);
    EXPECT_TRUE(controls->CaptureActionConfig(0, &cancelled));
    EXPECT_EQ(action->m_MouseBits, 1u | 64u);
    CJString text;
    controls->SetActionConfig(1, 0, 0, 0, 1 | 64);
    controls->GetActionText(1, text);
    EXPECT_STREQ(text.GetCharPtr(), "Mouse Button 1+Wheel Up");

    // Buttons that cannot be bound are left out; continuous actions take no wheel.
    controls->MakeMouseButtonNonMapable(1);
    controls->DefineAction(0, CJString("Game"), CJString("Hold"), eActionContinuous, 0, 0, false);
    controls->CaptureActionConfig(0, &cancelled);
    // Button 1 can no longer be bound and the wheel does not suit a continuous action, so nothing
    // is gathered yet. Only the button added below counts, which leaves 2 without 1 or 32.
    mouse.SetCurButtonsState(1);
    mouse.SetZRel(-1.0f);
    EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled));
    mouse.SetCurButtonsState(1 | 2);
    EXPECT_FALSE(controls->CaptureActionConfig(0, &cancelled));
    mouse.SetCurButtonsState(0);
    EXPECT_TRUE(controls->CaptureActionConfig(0, &cancelled));
    EXPECT_EQ(action->m_MouseBits, 2u);
}

TEST_F(ControlBindingsTest, ActionTextsNameEveryBoundInput)
{
    m_Joysticks.Add("Pad");
    auto withJoystick = Make(1, true, 0, 0);
    // Joystick buttons are named from 0 and mouse buttons from 1, so joystick bit 1 reads "Joy
    // Button 0" while mouse bit 1 reads "Mouse Button 1".
    withJoystick->SetActionConfig(0, kP, 0, 1u | 1u << 30, 32);
    CJString text;
    withJoystick->GetActionText(0, text);
    EXPECT_EQ(std::string(text.GetCharPtr()), std::string(m_Keyboard.GetKeyName(kP)) + ", Joy Button 0+Up, Wheel Down");

    auto secondPlayer = Make(1, true, 1);
    // The bits are stored even though the player has no device to read them; only the text leaves
    // them out.
    secondPlayer->SetActionConfig(0, 0, 0, 4, 1);
    secondPlayer->GetActionText(0, text);
    EXPECT_STREQ(text.GetCharPtr(), "") << "no joystick, and the second player reads no mouse";
    secondPlayer->DefineAction(0, CJString("Game"), CJString("Shoot"), eActionOncePerPress, 250, 0, false);
    EXPECT_STREQ(secondPlayer->GetActionDisplayName(0).GetCharPtr(), "Shoot");
    // DefineAction makes the display name equal to the action's name; a display name set
    // afterwards replaces it.
    secondPlayer->SetActionDisplayName(0, CJString("Fire"));
    EXPECT_STREQ(secondPlayer->GetActionDisplayName(0).GetCharPtr(), "Fire");
    EXPECT_STREQ(secondPlayer->GetActionGroupName(0).GetCharPtr(), "Game");
}

TEST_F(ControlBindingsTest, SectionsAndKeysOfTheConfigurationFile)
{
    m_Joysticks.Add("Pad");
    // Players count from 0 in the code and from 1 in the names, and the first player has no
    // prefix. With a joystick that leaves only the leading blank in the second row, which belongs
    // to the section name.
    const struct {
        unsigned int player;
        unsigned int joystick;
        const char* section;
        const char* controllerKey;
    } cases[] = {
        {0, CControlConfiguration::kNone, "NO JOYSTICK Control Configuration", "Controller ID Number"},
        {0, 0, " Control Configuration", "Controller ID Number"},
        {1, 0, "Player 2 Control Configuration", "Player 2 Controller ID Number"},
        {2, CControlConfiguration::kNone, "Player 3NO JOYSTICK Control Configuration", "Player 3 Controller ID Number"},
    };
    for (const auto& c : cases) {
        // Without this, the first case would leave 0 under "Controller ID Number", and the second
        // would read that as no joystick instead of taking device 0.
        std::remove((m_User / "Bindings Test.CFG").c_str());  // the default joystick counts
        auto controls = Make(2, true, c.player, c.joystick);
        CJString section;
        controls->GetCfgFileSectionName(&section);
        EXPECT_STREQ(section.GetCharPtr(), c.section);
        EXPECT_STREQ(controls->GetControllerKeyName().GetCharPtr(), c.controllerKey);
        EXPECT_EQ(controls->GetJoystickNumber(), c.joystick);
        // kNone + 1 wraps round to 0 in unsigned arithmetic. The fallback of -7 is no number the
        // cases expect, so a key that was not written would show.
        EXPECT_EQ(ConfigFile.ReadInt(c.controllerKey, -7), int(c.joystick + 1)) << "device index + 1, 0 for none";
    }

    // The stored number wins over the default.
    ConfigFile.WriteInt("Player 2 Controller ID Number", 0);
    EXPECT_EQ(Make(1, true, 1, 0)->GetJoystickNumber(), CControlConfiguration::kNone);
    // The stored number is one more than the device index: -5 - 1 = -6, which is 0xFFFFFFFA as an
    // unsigned number.
    ConfigFile.WriteInt("Controller ID Number", -5);
    auto odd = Make(1, true, 0, CControlConfiguration::kNone);
    EXPECT_EQ(odd->GetJoystickNumber(), 0xFFFFFFFAu) << "a device that is not there";
    EXPECT_EQ(odd->GetJoystick()->GetState(), 0u);
}

TEST_F(ControlBindingsTest, BindingsRoundTripThroughTheFileAndCorruptValuesChangeNothing)
{
    auto controls = Make(4);
    // Bit 31 is the sign bit of a 32-bit number, and the file holds signed numbers, hence
    // -2147483648 in the text below.
    controls->SetActionConfig(0, kSpace, 0, 1u << 31, 0);
    controls->SetActionConfig(1, kA, kShift, 0, 1 | 64);
    controls->SetActionConfig(2, 0, 0, 0, 32);
    controls->Save(nullptr);
    const std::string text = ConfigText();
    EXPECT_NE(text.find("[NO JOYSTICK Control Configuration]\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Game Action 0=57,0,-2147483648,0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Game Action 1=30,42,0,65\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Game Action 3=0,0,0,0\r\n"), std::string::npos) << text;

    auto loaded = Make(4);
    loaded->Load(nullptr);
    // GetConfiguration hands out an array that the caller has to free, so a unique_ptr takes it
    // over.
    std::unique_ptr<CControlActionConfiguration[]> saved(controls->GetConfiguration());
    EXPECT_TRUE(loaded->IsConfigurationSameAsCurrent(saved.get()));
    EXPECT_FALSE(loaded->IsCurrentDifferentThanBackup()) << "what was loaded is the backup";

    // Wrong counts, trailing characters, negative or too large key numbers and a number beyond 32
    // bits each make the entry as a whole invalid. The action then keeps what it had, with no part
    // of the entry taken over.
    for (const char* corrupt :
         {"9999,0,0,0", "abc", "1,2", "1,2,3,4,5", "30,-1,0,0", "30,0,0,0x", "", "30,512,0,0", "1,2,99999999999,4"}) {
        ConfigFile.WriteString("NO JOYSTICK Control Configuration", "Game Action 1", CJString(corrupt));
        loaded->Load(nullptr);
        EXPECT_TRUE(loaded->IsConfigurationSameAsCurrent(saved.get())) << corrupt;
    }
    ConfigFile.WriteString("NO JOYSTICK Control Configuration", "Game Action 1", CJString(" 31 , 0,0, 2"));
    loaded->Load(nullptr);
    EXPECT_EQ(loaded->GetActionConfig(1)->m_Key, 31u) << "blanks around the numbers are fine";
    EXPECT_EQ(loaded->GetActionConfig(1)->m_MouseBits, 2u);

    // Without the INI flag nothing is read or written.
    auto apart = Make(4, false);
    apart->SetActionConfig(0, kP, 0, 0, 0);
    apart->Save(nullptr);
    apart->Load(nullptr);
    EXPECT_EQ(apart->GetActionConfig(0)->m_Key, kP);
    EXPECT_EQ(ConfigText().find("=25,"), std::string::npos);
}

TEST_F(ControlBindingsTest, LoadingASectionWithoutValuesKeepsTheBindingsAndMakesThemTheBackup)
{
    auto controls = Make(2);
    controls->SetActionConfig(0, kSpace, 0, 0, 0);
    controls->SaveCurrentConfigurationAsBackup();
    controls->SetActionConfig(1, kX, 0, 0, 0);
    EXPECT_TRUE(controls->IsCurrentDifferentThanBackup());
    // The section is not in the file, so no binding is replaced, but the load still renews the
    // backup. Action 1's X is then part of it and the difference is gone.
    controls->Load("Empty Section");
    EXPECT_EQ(controls->GetActionConfig(0)->m_Key, kSpace);
    EXPECT_EQ(controls->GetActionConfig(1)->m_Key, kX);
    EXPECT_FALSE(controls->IsCurrentDifferentThanBackup());
}

TEST_F(ControlBindingsTest, DefaultAndBackupCopiesPutWholeBindingsBack)
{
    auto controls = Make(2);
    controls->ResetToDefault();  // no default yet: nothing happens
    controls->SetActionConfig(0, kSpace, 0, 0, 0);
    controls->SaveCurrentConfigurationAsDefault();
    // Binding Space here takes it from action 0, so the backup holds action 0 empty and action 1
    // with Space, the reverse of the default.
    controls->SetActionConfig(1, kSpace, 0, 0, 0);
    controls->SaveCurrentConfigurationAsBackup();
    controls->SetActionConfig(0, kX, 0, 0, 0);
    controls->ResetToBackup();
    EXPECT_EQ(controls->GetActionConfig(0)->m_Key, 0u);
    EXPECT_EQ(controls->GetActionConfig(1)->m_Key, kSpace);
    // The copy must also empty action 1. If it only filled in bound inputs, Space would end up on
    // both actions.
    controls->ResetToDefault();
    EXPECT_EQ(controls->GetActionConfig(0)->m_Key, kSpace);
    EXPECT_EQ(controls->GetActionConfig(1)->m_Key, 0u);
    m_Keyboard.SetKeyDown(kSpace);
    EXPECT_EQ(UpdateAt(*controls, 1000), "10");
}

TEST_F(ControlBindingsTest, TheVirtualCursorFollowsTheMouseInsideTheUnitCircle)
{
    auto controls = Make(1);
    CMouse& mouse = CMouse::Instance();
    // The centre is at 400,300 and 200 pixels make one unit. The last row gives 2.0 and 1.5, a
    // length of 2.5; divided by it that is 0.8 and 0.6, and the pointer goes to 400 + 160 and 300
    // + 120.
    const struct {
        int x, y;
        float cx, cy;
        int px, py;
    } cases[] = {
        {600, 300, 1.0f, 0.0f, 600, 300},
        {400, 300, 0.0f, 0.0f, 400, 300},
        {300, 400, -0.5f, 0.5f, 300, 400},
        {800, 600, 0.8f, 0.6f, 560, 420},  // outside: onto the circle, and the pointer is moved
    };
    for (const auto& c : cases) {
        mouse.SystemReportCurrentXY(c.x, c.y);
        CFakeClocks::SetTicks(1000);
        controls->Update(true, false);
        EXPECT_FLOAT_EQ(controls->GetVCursor().x, c.cx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(controls->GetVCursor().y, c.cy);
        int x = 0, y = 0;
        // The position is read back from the mouse, because Update changes it when the pointer
        // lies outside the circle.
        mouse.Read(&x, &y);
        EXPECT_EQ(x, c.px);
        EXPECT_EQ(y, c.py);
    }
    controls->Update(false, false);
    EXPECT_EQ(controls->GetVCursor(), CFPoint(0.0f, 0.0f)) << "not asked for";
}

TEST_F(ControlBindingsTest, TheStickSteersTheVirtualCursorOutsideItsCentre)
{
    m_Joysticks.Add("Pad");
    auto controls = Make(1, true, 1, 0);  // the second player: no mouse
    // Full deflection on both axes has the length of the square root of 2 and is scaled back to 1,
    // giving 0.7071 each. The small deflection follows a large one, so the cursor must really
    // return to the centre and not keep its last place.
    const struct {
        int16_t x, y;
        float cx, cy;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},       {32767, 0, 1.0f, 0.0f}, {32767, 32767, 0.70710677f, 0.70710677f},
        {-8192, 0, 0.0f, 0.0f},  // 0.0625 after the dead zone: back to the centre
        {0, -32767, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        m_Joysticks[0].m_Axes[0] = c.x;
        m_Joysticks[0].m_Axes[1] = c.y;
        // The clock is not moved between the rows: the deflection gives the cursor's position
        // itself, not a speed.
        controls->Update(true, false);
        EXPECT_NEAR(controls->GetVCursor().x, c.cx, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(controls->GetVCursor().y, c.cy, 1e-6f);
    }
}
