// The game's player actions on the control bindings: the defaults of each player, the saved
// bindings that override them, and a reset back to the defaults.
#include <gtest/gtest.h>

#include <memory>

#include "FakeClocks.h"
#include "FakeJoysticks.h"
#include "TempDataFolder.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "game/core/OrbalithControls.h"
#include "gui/JWindow.h"
#include "runtime/Config.h"
#include "runtime/File.h"

namespace {

// Drives the three action bindings through fake keyboard, mouse and joystick state, and asks after
// each change whether an action fires. The fixture points the user folder and the config file name
// at test ones and puts both back afterwards, so saved bindings stay within one test. Controls are
// created inside the tests, after SetUp, because creating them already reads the saved bindings.
// Inputs are set first; Fires then moves the clock, updates the controls and reads the action's
// bit.
constexpr unsigned int kSpace = 57, kDown = 336, kX = 45;

class OrbalithControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into strings of the fixture's own before the setters below replace the current
        // values.
        m_PreviousUser = CFile::GetUserBasePrefix().GetCharPtr();
        m_PreviousConfig = ConfigFile.GetFileName();
        CFile::SetUserBasePrefix(m_User.Path().c_str());
        ConfigFile.SetFileName("./Controls Test.CFG");
        // Keyboard and mouse are singletons, so a key or button left down by one test would still
        // be down in the next.
        CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
        CMouse::Instance().Reset();
    }
    void TearDown() override
    {
        CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
        CMouse::Instance().Reset();
        ConfigFile.SetFileName(m_PreviousConfig.c_str());
        // An empty saved prefix is put back as null, not as an empty string.
        CFile::SetUserBasePrefix(m_PreviousUser.empty() ? nullptr : m_PreviousUser.c_str());
    }
    // Whether the action fires in an update at a tick well after the last.
    bool Fires(CControlConfiguration& controls, unsigned int action)
    {
        // 1000 ticks is four times the 250 the bindings hold as repeat interval, so two checks
        // never fall within one interval.
        m_Tick += 1000;
        CFakeClocks::SetTicks(m_Tick);
        controls.Update(false, false);
        return controls.GetActionBit(action);
    }

    CFakeClocks m_Clocks{1000};
    CFakeJoysticks m_Joysticks;
    // TearDown runs before the members are destroyed, so the prefix has moved off this folder by
    // then.
    CTempFolder m_User{"orbcontrols"};
    std::string m_PreviousUser;
    std::string m_PreviousConfig;
    uint32_t m_Tick = 1000;
};

}  // namespace

TEST_F(OrbalithControls, AFreshFirstPlayerShootsOnSpaceTheLeftButtonAndJoystickBitOne)
{
    m_Joysticks.Add("Pad", 2, 8, 0);
    std::unique_ptr<CControlConfiguration> controls(CreateAOrbalithConfigControl(0));
    ASSERT_EQ(controls->GetActionCount(), 3u);
    controls->SetJoystickNumber(0);
    EXPECT_STREQ(controls->GetActionDisplayName(eActionShoot).GetCharPtr(), "Shoot");
    EXPECT_STREQ(controls->GetActionDisplayName(eActionRecallToShip).GetCharPtr(), "Recall To Ship");
    EXPECT_STREQ(controls->GetActionDisplayName(eActionTimeout).GetCharPtr(), "Timeout");
    EXPECT_STREQ(controls->GetActionGroupName(eActionShoot).GetCharPtr(), "General");

    // Each input is released and seen to be quiet before the next is tried, so a hit can only come
    // from the input just set.
    EXPECT_FALSE(Fires(*controls, eActionShoot));
    CKeyboard::Instance().SetKeyDown(kSpace);
    EXPECT_TRUE(Fires(*controls, eActionShoot));
    CKeyboard::Instance().SetKeyUp(kSpace);
    EXPECT_FALSE(Fires(*controls, eActionShoot));
    CMouse::Instance().SetCurButtonsState(1);
    EXPECT_TRUE(Fires(*controls, eActionShoot));
    CMouse::Instance().SetCurButtonsState(0);
    EXPECT_FALSE(Fires(*controls, eActionShoot));
    // Button index 0 is bit value 1 in the joystick mask.
    m_Joysticks[0].m_Buttons[0] = 1;
    EXPECT_TRUE(Fires(*controls, eActionShoot));
    m_Joysticks[0].m_Buttons[0] = 0;

    // The table's bindings, and no key for the other players.
    struct CRow {
        // Joystick and mouse values are bit masks: 256 is bit 8, and mouse 4 is bit 2.
        unsigned int m_Action, m_Key, m_Joystick, m_Mouse;
        CActionType m_Type;
    } rows[] = {
        {eActionShoot, kSpace, 1, 1, eActionOncePerPress},
        {eActionRecallToShip, kDown, 2, 2, eActionContinuous},
        {eActionTimeout, 69, 256, 4, eActionOncePerPress},
    };
    std::unique_ptr<CControlConfiguration> second(CreateAOrbalithConfigControl(1));
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.m_Action);
        const CControlActionConfiguration* first = controls->GetActionConfig(row.m_Action);
        EXPECT_EQ(first->m_Key, row.m_Key);
        EXPECT_EQ(first->m_ModifierKey, 0u);
        EXPECT_EQ(first->m_JoystickBits, row.m_Joystick);
        EXPECT_EQ(first->m_MouseBits, row.m_Mouse);
        EXPECT_EQ(first->m_ActionType, row.m_Type);
        EXPECT_EQ(first->m_RepeatInterval, 250u);
        const CControlActionConfiguration* other = second->GetActionConfig(row.m_Action);
        EXPECT_EQ(other->m_Key, 0u);
        EXPECT_EQ(other->m_JoystickBits, row.m_Joystick);
        EXPECT_EQ(other->m_MouseBits, row.m_Mouse);
    }
}

TEST_F(OrbalithControls, SavedBindingsWinAndAResetRestoresTheDefaults)
{
    {
        // The inner scope destroys these controls before the next are created, so the X binding
        // can reach them only through what was saved.
        std::unique_ptr<CControlConfiguration> controls(CreateAOrbalithConfigControl(0));
        controls->SetActionConfig(eActionShoot, kX, 0, 0, 0);
        controls->Save(nullptr);
    }
    std::unique_ptr<CControlConfiguration> controls(CreateAOrbalithConfigControl(0));
    EXPECT_EQ(controls->GetActionConfig(eActionShoot)->m_Key, kX);
    CKeyboard::Instance().SetKeyDown(kSpace);
    // The saved key replaces the default: Space no longer fires.
    EXPECT_FALSE(Fires(*controls, eActionShoot));
    CKeyboard::Instance().SetKeyUp(kSpace);
    CKeyboard::Instance().SetKeyDown(kX);
    EXPECT_TRUE(Fires(*controls, eActionShoot));
    CKeyboard::Instance().SetKeyUp(kX);

    controls->ResetToDefault();
    EXPECT_EQ(controls->GetActionConfig(eActionShoot)->m_Key, kSpace);
    EXPECT_EQ(controls->GetActionConfig(eActionShoot)->m_MouseBits, 1u);
    // Timeout was never rebound, and the reset leaves it on its default key.
    EXPECT_EQ(controls->GetActionConfig(eActionTimeout)->m_Key, 69u);
}

TEST_F(OrbalithControls, TheFirstPlayersTimeoutAndShootAreTheWindowsPauseAndConfirm)
{
    std::unique_ptr<CControlConfiguration> first(CreateAOrbalithConfigControl(0));
    // Created after the first, to show that a second player does not take over the window's
    // controls.
    std::unique_ptr<CControlConfiguration> second(CreateAOrbalithConfigControl(1));
    EXPECT_EQ(CJWindow::m_pConfigControl, first.get());
    EXPECT_EQ(CJWindow::m_ConfigControlPauseAction, unsigned(eActionTimeout));
    EXPECT_EQ(CJWindow::m_ConfigControlPrimaryAction, unsigned(eActionShoot));
    // The static pointer names the first player's controls, which die with this test, so it is
    // cleared while they still exist.
    CJWindow::SetupConfigControl(nullptr, 0, 0);
}
