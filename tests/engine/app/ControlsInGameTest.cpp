// Control bindings inside a running game: a configuration defined like the game's ("Shoot" and
// "Timeout" once per press, "Recall" continuous, 250 ms) sampled each update from the event
// pump's keys, mouse buttons and wheel and from a fed joystick; another player's mouse of the
// multi-mouse reader; and refused bindings heard as "Player Error.wav".
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeClocks.h"
#include "FakeJoysticks.h"
#include "ProgramFolder.h"
#include "ScriptedMice.h"
#include "SdlEvents.h"
#include "SoundFiles.h"
#include "TestGame.h"
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "app/MiceLinux.h"
#include "app/Mouse.h"
#include "platform/WindowSDL.h"
#include "sound/Sound.h"

namespace {

// Each value is both the index passed to DefineAction and the place of that action's digit within
// a player's group of bits, so renumbering them reorders the expected strings of the tests.
enum { kShoot = 0, kRecall = 1, kTimeout = 2, kActions = 3 };

// The game's three players: the first on keys and the system mouse, the second on the first
// joystick, the third on a mouse of the multi-mouse reader.
class CControlsGame : public CTestGame {
public:
    CControlsGame()
    {
        // The loop index becomes the player number given to the configuration. Only player 1 gets
        // a joystick, number 0; players 0 and 2 get kNone.
        for (unsigned int player = 0; player < 3; ++player) {
            auto controls = std::make_unique<CControlConfiguration>(
                true, player, player == 1 ? 0 : CControlConfiguration::kNone, kActions);
            controls->DefineAction(kShoot, CJString("Game"), CJString("Shoot"), eActionOncePerPress, 250, 0, false);
            controls->DefineAction(kRecall, CJString("Game"), CJString("Recall"), eActionContinuous, 250, 0, false);
            controls->DefineAction(kTimeout, CJString("Game"), CJString("Timeout"), eActionOncePerPress, 250, 0, false);
            m_Controls.push_back(std::move(controls));
        }
        CControlConfiguration& first = *m_Controls[0];
        // The last argument is a mask of mouse buttons and the one before it a mask of joystick
        // buttons. An action can have a key and a mouse button together, and either one sets it.
        first.SetActionConfig(kShoot, 57, 0, 0, 1);     // Space, left button
        first.SetActionConfig(kRecall, 19, 0, 0, 2);    // R, right button
        first.SetActionConfig(kTimeout, 25, 0, 0, 64);  // P, wheel up
        // Joystick bit n stands for m_Buttons[n] of the pad, so button 7 is 1u << 7, or 128.
        m_Controls[1]->SetActionConfig(kShoot, 0, 0, 1u << 0, 0);
        m_Controls[1]->SetActionConfig(kRecall, 0, 0, 1u << 1, 0);
        m_Controls[1]->SetActionConfig(kTimeout, 0, 0, 1u << 7, 0);
        // Mask 1 is the left button and 4 the middle one. Timeout gets no binding here, so the
        // third player's last digit stays 0 in the tests.
        m_Controls[2]->SetActionConfig(kShoot, 0, 0, 0, 1);
        m_Controls[2]->SetActionConfig(kRecall, 0, 0, 0, 4);
        for (auto& controls : m_Controls) {
            // The defaults are saved after the bindings are set, so that they contain them, and
            // before Load runs.
            controls->SaveCurrentConfigurationAsDefault();
            controls->Load(nullptr);
        }
    }
    // Samples all three players before the base update and records one string, such as "000 100
    // 000" when only the second player shoots.
    void Update(float dt) override
    {
        std::string bits;
        for (auto& controls : m_Controls) {
            // The second argument tells the configuration to ignore the mouse; false lets the
            // buttons and the wheel count.
            controls->Update(true, false);
            for (unsigned int action = 0; action < kActions; ++action)
                bits += controls->GetActionBit(action) ? '1' : '0';
            bits += ' ';
        }
        bits.pop_back();
        m_Bits.push_back(bits);
        CTestGame::Update(dt);
    }
    CControlConfiguration* GetPlayerControls(unsigned int player) override
    {
        // A number past the last player gives null. Otherwise the pointer is only lent: m_Controls
        // keeps ownership.
        return player < m_Controls.size() ? m_Controls[player].get() : nullptr;
    }

    std::vector<std::unique_ptr<CControlConfiguration>> m_Controls;
    // One entry per update, oldest first; Step returns the last.
    std::vector<std::string> m_Bits;
};

// The mouse, the keyboard and the multi-mouse reader are global instances that outlive a test, so
// the fixture clears or restores them on both sides of each one.
class ControlsInGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.emplace();
        m_Clocks.emplace(1000, 1000000);
        // Written before the game is created, because the game lists its sounds at start-up.
        m_Folder->Write("Data/Sounds/Player Error.wav", SoundFiles::ToneWave(1.0, 22050));
        m_Pad.Add("Pad", 2, 8, 1);
        m_Previous = CZimboFrolic::SetInstance(&m_Mice);
        CMouse::Instance().Reset();
        CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
        m_Game = new CControlsGame;
        // Handles events still queued from start-up, so that they do not count as input of the
        // first step.
        ProcessSystemEvents();
    }
    void TearDown() override
    {
        DeleteTestGame(m_Game);
        // The former reader must be back before m_Mice is destroyed with the fixture, or the
        // global instance would point at a dead object.
        CZimboFrolic::SetInstance(m_Previous);
        CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
        CMouse::Instance().Reset();
        m_Clocks.reset();
        m_Folder.reset();
    }
    // The events are pumped, then one update runs 17 ms after the one before.
    std::string Step(const std::function<void()>& input)
    {
        input();
        ProcessSystemEvents();
        // A sixtieth of a second is about 16.7 ms, rounded up to whole ticks.
        CFakeClocks::SetTicks(CFakeClocks::GetTicks() + 17);
        m_Game->Update(1.0f / 60.0f);
        return m_Game->m_Bits.back();
    }

    std::optional<CProgramFolder> m_Folder;
    std::optional<CFakeClocks> m_Clocks;
    CFakeJoysticks m_Pad;
    // Declared before m_Mice, which keeps to this list by address: members are built in this order
    // and destroyed in reverse.
    CScriptedMouseDeviceList m_MouseDevices{2};
    CMiceLinux m_Mice{&m_MouseDevices};
    CZimboFrolic* m_Previous = nullptr;
    CControlsGame* m_Game = nullptr;
};

}  // namespace

// Input state carries over from row to row: what one row presses stays down until a later row
// releases it, so rows cannot be reordered or removed on their own.
TEST_F(ControlsInGameTest, AConfigurationLikeTheGamesSamplesKeysButtonsTheWheelAndAJoystickEachUpdate)
{
    // Ties the third player to device 1, so the right button pressed on device 0 in the last row
    // must leave that player's bits alone.
    m_Game->GetPlayerControls(2)->SetZimboFrolikIndex(1);
    ASSERT_EQ(m_Game->GetPlayerControls(3), nullptr);
    // Returns a function that sets one pad button when called. Button and state are copied into
    // it, so it can run after this call has ended.
    auto pad = [this](int button, uint8_t down) { return [=, this] { m_Pad[0].m_Buttons[size_t(button)] = down; }; };
    auto nothing = [] {};
    const struct {
        std::function<void()> input;
        const char* bits;  // first player, second player, third player: Shoot Recall Timeout
    } steps[] = {
        {nothing, "000 000 000"},
        {[] { PushKeyDown(SDLK_SPACE, ' '); }, "100 000 000"},
        {nothing, "000 000 000"},  // Space held: once per press
        {[] {
             PushKeyUp(SDLK_SPACE);
             PushMouseButton(true, SDL_BUTTON_RIGHT);
         },
         "010 000 000"},
        {nothing, "010 000 000"},  // Recall is continuous
        {[] {
             PushMouseButton(false, SDL_BUTTON_RIGHT);
             PushMouseButton(true, SDL_BUTTON_WHEELUP);
         },
         "001 000 000"},
        {nothing, "000 000 000"},
        {[] { PushKeyDown(SDLK_p, 'p'); }, "001 000 000"},
        {[] {
             PushKeyUp(SDLK_p);
             PushMouseButton(true, SDL_BUTTON_LEFT);
         },
         "100 000 000"},
        {[] { PushMouseButton(false, SDL_BUTTON_LEFT); }, "000 000 000"},
        // A tap whose press and release both fall between two updates.
        {[] {
             // By the time the update samples, the button is up again, so the press must have been
             // remembered for Shoot to read 1, and for that one update only.
             PushMouseButton(true, SDL_BUTTON_LEFT);
             PushMouseButton(false, SDL_BUTTON_LEFT);
         },
         "100 000 000"},
        {nothing, "000 000 000"},
        {[] {
             // The same holds for a continuous action: a tap gives Recall a single update, not
             // none.
             PushMouseButton(true, SDL_BUTTON_RIGHT);
             PushMouseButton(false, SDL_BUTTON_RIGHT);
         },
         "010 000 000"},
        {nothing, "000 000 000"},
        {pad(0, 1), "000 100 000"},
        {pad(1, 1), "000 010 000"},
        {nothing, "000 010 000"},
        {[&] {
             pad(0, 0)();
             pad(1, 0)();
             pad(7, 1)();
         },
         "000 001 000"},
        {[this] {
             // Left is mask 1 and middle mask 4, so one feed sets Shoot and Recall together. With
             // the middle button still held, the next row keeps Recall at 1 while Shoot drops back
             // to 0.
             m_MouseDevices[1].Feed({MouseEvent(EV_KEY, BTN_LEFT, 1), MouseEvent(EV_KEY, BTN_MIDDLE, 1)});
         },
         "000 000 110"},
        {[this] { m_MouseDevices[0].Feed({MouseEvent(EV_KEY, BTN_RIGHT, 1)}); }, "000 000 010"},
    };
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i)
        EXPECT_EQ(Step(steps[i].input), steps[i].bits) << "update " << i;
    EXPECT_EQ(CKeyboard::Instance().AnyKeyIsDown(), 0u);
}

TEST_F(ControlsInGameTest, ATapWhileTheMouseIsIgnoredNeverShootsLater)
{
    CControlConfiguration& first = *m_Game->GetPlayerControls(0);
    PushMouseButton(true, SDL_BUTTON_LEFT);
    PushMouseButton(false, SDL_BUTTON_LEFT);
    // Pumped directly rather than through Step, whose game update would sample with the mouse
    // listened to and use up the tap.
    ProcessSystemEvents();
    first.Update(false, true);  // a window is open: the tap is its
    EXPECT_FALSE(first.GetActionBit(kShoot));
    // Now the mouse counts again, so a press kept from the ignored update would show up here as a
    // shot.
    first.Update(false, false);
    EXPECT_FALSE(first.GetActionBit(kShoot)) << "the window's tap fires nothing once it is closed";
}

TEST_F(ControlsInGameTest, TheThirdPlayersCursorFollowsItsOwnMouse)
{
    CControlConfiguration& third = *m_Game->GetPlayerControls(2);
    EXPECT_FALSE(third.GetReadsMouse()) << "only the first player reads a mouse until told";
    third.SetZimboFrolikIndex(0);
    m_Mice.GetMouse(0)->SetXPosition(400);
    m_Mice.GetMouse(0)->SetYPosition(300);
    // Feeds relative motion: +100 across and -100 down the axes give 0.5 and -0.5, so both axes
    // scale alike and keep their sign.
    m_MouseDevices[0].Feed({MouseEvent(EV_REL, REL_X, 100), MouseEvent(EV_REL, REL_Y, -100)});
    Step([] {});
    EXPECT_EQ(third.GetVCursor(), CFPoint(0.5f, -0.5f));
    // The list holds two devices, numbered 0 and 1, so 7 names none and the cursor keeps its last
    // value.
    third.SetZimboFrolikIndex(7);
    Step([] {});
    EXPECT_EQ(third.GetVCursor(), CFPoint(0.5f, -0.5f)) << "a mouse that is not there moves nothing";
}

TEST_F(ControlsInGameTest, RefusedBindingsPlayTheErrorSound)
{
    CControlConfiguration& controls = *m_Game->GetPlayerControls(0);
    CSoundDevice* device = CSoundDevice::Instance();
    CKeyboard& keyboard = CKeyboard::Instance();
    const struct {
        std::function<void()> input;
        unsigned int action;
    } refused[] = {
        {[&] { keyboard.SetKeyDown(CControlConfiguration::kKeyF1); }, kShoot},
        {[&] { keyboard.SetKeyDown(CControlConfiguration::kKeyF10); }, kShoot},
        {[] { CMouse::Instance().SetZRel(1.0f); }, kRecall},  // the wheel binds once-per-press actions only
    };
    for (const auto& r : refused) {
        device->StopAllSounds();
        bool cancelled = false;
        // False means the capture is still waiting for input. This first call, with nothing
        // pressed, must be silent, so the sound counted below comes from the refused input.
        EXPECT_FALSE(controls.CaptureActionConfig(r.action, &cancelled));
        EXPECT_EQ(device->GetNumSoundsPlaying(-1), 0u);
        r.input();
        EXPECT_FALSE(controls.CaptureActionConfig(r.action, &cancelled)) << "the capture goes on";
        EXPECT_EQ(device->GetNumSoundsPlaying(-1), 1u) << "Player Error.wav";
        // Clears the refused key so that Escape is the only one down at the next call.
        keyboard.FlushKeys(eFlushDontPumpEvents);
        keyboard.SetKeyDown(CControlConfiguration::kKeyEscape);
        // True means the capture has ended, not that something was bound; the cancelled flag tells
        // the two apart.
        EXPECT_TRUE(controls.CaptureActionConfig(r.action, &cancelled));
        EXPECT_TRUE(cancelled);
        // Without this, Escape would still be down at the first call of the next case.
        keyboard.FlushKeys(eFlushDontPumpEvents);
        m_Game->Update(1.0f / 60.0f);  // one sound start per update
    }
    device->StopAllSounds();
}
