// The event pump: key codes, typed characters, shortcuts, buttons, double clicks, the cursor's
// border rule, focus and quitting, all from events pushed onto SDL's queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FakeClocks.h"
#include "ScreenTestEnvironment.h"
#include "RecordingEventSink.h"
#include "SdlEvents.h"
#include "platform/WindowSDL.h"

namespace {

// Drives the event pump with synthetic SDL events and checks what it passes on. A test pushes
// events onto SDL's queue, sets the held keys and the fake clock, calls ProcessSystemEvents and
// compares what the recording sink was told, in order. The plain key table tests need none of
// this, and the quit tests run in a child process because a quit ends the process. The queue, the
// held keys, the installed sink and the pump's own memory of focus, buttons and repeats outlive a
// single test, so the fixture resets them around each one.
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Events left in the queue would otherwise be delivered by this test's first pump and show
        // up in its record.
        DrainSdlEvents();
        ResetEventPumpState();
        // With the main loop marked as not running, a pumped quit stays pending. The Command+Q
        // test relies on this, as a quit carried out would end the test process.
        SetMainLoopIsRunning(false);
        m_Previous = SetSystemEventSink(&m_Sink);
        // A held Ctrl turns a left click into a right click and a held Super turns letters into
        // commands, so a key left held would change later results.
        for (SDLKey key : {SDLK_LCTRL, SDLK_RCTRL, SDLK_LSUPER, SDLK_RSUPER})
            SetSdlKeyHeld(key, false);
    }
    void TearDown() override
    {
        DrainSdlEvents();
        // The sink is a member of the fixture and dies with it, so the pump must get the previous
        // one back first.
        SetSystemEventSink(m_Previous);
        ResetEventPumpState();
    }
    // Types one key and answers (characters typed, key codes set down).
    std::pair<std::vector<unsigned int>, std::vector<unsigned int>> Type(SDLKey key, unsigned int unicode,
                                                                         unsigned int modifiers = KMOD_NONE)
    {
        // Clearing first makes the answer cover this key alone. The shortcut tests also rely on it
        // when they compare the whole call list after each Type.
        m_Sink.Clear();
        PushKeyDown(key, unicode, modifiers);
        ProcessSystemEvents();
        return {m_Sink.m_Typed, m_Sink.m_KeysDown};
    }

    CRecordingEventSink m_Sink;
    CSystemEventSink* m_Previous = nullptr;
    CFakeClocks m_Clocks;
};

using Codes = std::vector<unsigned int>;

}  // namespace

TEST(KeyTranslation, SymbolsMapToSetOneMakeCodesWithTwoHundredFiftySixForExtendedKeys)
{
    // Extended keys are 256 plus a make code: right Ctrl is 256 + 29 = 285 where left Ctrl is 29,
    // and Delete is 256 + 83 = 339. Code 0 stands for a key without a code, and two symbols may
    // share one, as plus and equals share 13.
    const struct {
        SDLKey key;
        unsigned int code;
    } cases[] = {
        {SDLK_DELETE, 339}, {SDLK_KP_ENTER, 284}, {SDLK_F11, 87},    {SDLK_F12, 88},      {SDLK_BACKQUOTE, 0},
        {SDLK_KP_DIVIDE, 309}, {SDLK_RCTRL, 285}, {SDLK_RALT, 312},  {SDLK_UP, 328},      {SDLK_DOWN, 336},
        {SDLK_LEFT, 331},   {SDLK_RIGHT, 333},    {SDLK_INSERT, 338}, {SDLK_HOME, 327},   {SDLK_END, 335},
        {SDLK_PAGEUP, 329}, {SDLK_PAGEDOWN, 337}, {SDLK_LCTRL, 29},  {SDLK_LSHIFT, 42},   {SDLK_RSHIFT, 54},
        {SDLK_LALT, 56},    {SDLK_PLUS, 13},      {SDLK_EQUALS, 13}, {SDLK_c, 46},        {SDLK_F3, 61},
        {SDLK_KP_PLUS, 0},  {SDLK_CAPSLOCK, 0},   {SDLK_LMETA, 0},   {SDLK_LSUPER, 0},    {SDLK_F13, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateSDLKeyToKeyCode(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST(KeyTranslation, KeyNamesTakeTheFirstRowOfACode)
{
    EXPECT_STREQ(GetPlatformKeyName(12), SDL_GetKeyName(SDLK_UNDERSCORE));
    // Equals has code 13 too, so the order of the rows behind the lookup decides which name is
    // shown.
    EXPECT_STREQ(GetPlatformKeyName(13), SDL_GetKeyName(SDLK_PLUS));
    EXPECT_STREQ(GetPlatformKeyName(56), SDL_GetKeyName(SDLK_LALT));
    EXPECT_STREQ(GetPlatformKeyName(339), SDL_GetKeyName(SDLK_DELETE));
    // The name lookup is not the exact inverse of the translation: backquote translates to 0, yet
    // code 41 still has its name.
    EXPECT_STREQ(GetPlatformKeyName(41), SDL_GetKeyName(SDLK_BACKQUOTE)) << "a key the pump never produces";
    // Unknown codes and 0 give null, so a caller has to check before using the name.
    EXPECT_EQ(GetPlatformKeyName(100), nullptr);
    EXPECT_EQ(GetPlatformKeyName(0), nullptr);
}

TEST_F(EventPumpTest, SpecialKeysTypeTheirFixedCodesAndCommandLettersTheirControlCodes)
{
    // The first list holds the characters typed, the second the key codes. Page Up brings no
    // character of its own (unicode 0) and still types 7.
    EXPECT_EQ(Type(SDLK_PAGEUP, 0), std::make_pair(Codes{7}, Codes{329}));
    EXPECT_EQ(Type(SDLK_F1, 0), std::make_pair(Codes{31}, Codes{59}));
    // A command letter types its place in the alphabet: c is 3, and v below is 22.
    EXPECT_EQ(Type(SDLK_c, 'c', KMOD_LMETA), std::make_pair(Codes{3}, Codes{46}));
    EXPECT_EQ(Type(SDLK_x, 'x', KMOD_RMETA), std::make_pair(Codes{'x'}, Codes{45})) << "x has no command code";
    EXPECT_EQ(Type(SDLK_F3, 0), std::make_pair(Codes{}, Codes{61}));
    EXPECT_EQ(Type(SDLK_TAB, 9), std::make_pair(Codes{9}, Codes{15}));
    EXPECT_EQ(Type(SDLK_a, 'A', KMOD_LSHIFT), std::make_pair(Codes{'A'}, Codes{30}));
    EXPECT_EQ(Type(SDLK_BACKQUOTE, '`'), std::make_pair(Codes{'`'}, Codes{0})) << "a key without a code is key 0";
    // 0x2122 is 8482, so the character is dropped while the key code 30 is still set down.
    EXPECT_EQ(Type(SDLK_a, 0x2122), std::make_pair(Codes{}, Codes{30})) << "no character above 255";

    // A held Super key is Command too.
    SetSdlKeyHeld(SDLK_LSUPER, true);
    // The event carries no modifier here; the held state alone makes v a command.
    EXPECT_EQ(Type(SDLK_v, 'v'), std::make_pair(Codes{22}, Codes{47}));
    SetSdlKeyHeld(SDLK_LSUPER, false);
}

// The pump's own repeat: a key the keyboard still holds is pressed again after 500 ms and then
// every 30 ms, typing its character each time; its key-up, letting it go, the loss of the focus
// and the press of another key end it; modifier keys and events pushed without a held key never
// repeat.
TEST_F(EventPumpTest, AHeldKeyRepeatsUntilItsKeyUpTheFocusGoesOrAnotherKeyIsPressed)
{
    // Presses of key at tick 0 then pumps at the ticks given; answers the key codes each pump sets
    // down after the press.
    auto pressAndPump = [&](SDLKey key, unsigned int unicode, bool held, std::vector<uint32_t> ticks) {
        // Each call winds the clock back to 10000 before the press, so the ticks given are offsets
        // from the press itself.
        CFakeClocks::SetTicks(10000);
        SetSdlKeyHeld(key, held);
        PushKeyDown(key, unicode);
        ProcessSystemEvents();
        // Drops the press itself, so the counts hold repeats only. They add up over the pumps
        // because nothing is cleared between them.
        m_Sink.Clear();
        std::vector<size_t> counts;
        for (uint32_t t : ticks) {
            CFakeClocks::SetTicks(10000 + t);
            ProcessSystemEvents();
            counts.push_back(m_Sink.m_KeysDown.size());
        }
        return counts;
    };
    using Counts = std::vector<size_t>;
    // 499 is too early, 500 gives the first repeat, 510 and 529 fall inside the next 30 ms and 530
    // gives the second. By 1000 some fifteen more intervals have passed, but that pump adds just
    // one, making 3.
    EXPECT_EQ(pressAndPump(SDLK_a, 'a', true, {499, 500, 510, 529, 530, 1000}), (Counts{0, 1, 1, 1, 2, 3}))
        << "a late pump repeats once, not in a burst";
    EXPECT_EQ(m_Sink.m_Typed, (Codes{'a', 'a', 'a'}));
    EXPECT_EQ(m_Sink.m_KeysDown, (Codes{30, 30, 30}));

    PushKeyUp(SDLK_a);
    ProcessSystemEvents();
    m_Sink.Clear();
    CFakeClocks::SetTicks(20000);
    ProcessSystemEvents();
    EXPECT_TRUE(m_Sink.m_KeysDown.empty()) << "the key-up ends the repeat even with the key still held";

    EXPECT_EQ(pressAndPump(SDLK_F7, 0, false, {600, 2000}), (Counts{0, 0})) << "a pushed press never repeats";
    EXPECT_EQ(pressAndPump(SDLK_LSHIFT, 0, true, {600, 2000}), (Counts{0, 0})) << "modifiers never repeat";
    SetSdlKeyHeld(SDLK_LSHIFT, false);

    EXPECT_EQ(pressAndPump(SDLK_LEFT, 0, true, {600}), (Counts{1}));
    SetSdlKeyHeld(SDLK_LEFT, false);
    // Far past the next 30 ms step, so a repeat still alive would raise the count above the 1
    // already recorded.
    CFakeClocks::SetTicks(20000);
    ProcessSystemEvents();
    EXPECT_EQ(m_Sink.m_KeysDown.size(), 1u) << "a key let go without a key-up stops too";

    // The focus must be gained first, or the loss below would be no change for the pump to act on.
    PushActiveEvent(true);
    EXPECT_EQ(pressAndPump(SDLK_LEFT, 0, true, {600}), (Counts{1}));
    PushActiveEvent(false);
    // The clock still stands at 10600, before the next repeat is due, so this pump only takes in
    // the loss of focus. Left stays held, which leaves the focus as the only reason for the repeat
    // to stop.
    ProcessSystemEvents();
    CFakeClocks::SetTicks(20000);
    ProcessSystemEvents();
    EXPECT_EQ(m_Sink.m_KeysDown.size(), 1u) << "the loss of the focus ends the repeat";

    // A second key takes the repeat over; letting the first go changes nothing.
    pressAndPump(SDLK_LEFT, 0, true, {});
    EXPECT_EQ(pressAndPump(SDLK_RIGHT, 0, true, {600}), (Counts{1}));
    SetSdlKeyHeld(SDLK_LEFT, false);
    // 30 ms after the repeat at 600, so Right is due again. Two codes 333 and no 331 show that the
    // repeat belongs to the key pressed last.
    CFakeClocks::SetTicks(10630);
    ProcessSystemEvents();
    EXPECT_EQ(m_Sink.m_KeysDown, (Codes{333, 333}));
    SetSdlKeyHeld(SDLK_RIGHT, false);
    // This key has been held since the first case, and SetUp lets go only of the Ctrl and Super
    // keys.
    SetSdlKeyHeld(SDLK_a, false);
}

// A letter with Ctrl comes as its control code from classic SDL 1.2 and as the letter itself from
// SDL 1.2 over SDL 2: each case is typed both ways where it is a letter.
TEST_F(EventPumpTest, WithCtrlHeldOnlyTheListedKeysTypeControlCodes)
{
    // An empty typed list means the character is swallowed. The key code is expected even then:
    // Ctrl+L types nothing, since 12 would read as Right, but still sets down key 38.
    const struct {
        SDLKey key;
        unsigned int unicode;  // as classic SDL 1.2 gives it
        unsigned int modifiers;
        Codes typed;
        unsigned int code;
        const char* why;
    } cases[] = {
        {SDLK_l, 12, KMOD_LCTRL, {}, 38, "not Right (12)"},
        {SDLK_c, 3, KMOD_LCTRL, {3}, 46, "copy"},
        {SDLK_y, 25, KMOD_LCTRL, {25}, 21, "redo, the screenshot"},
        {SDLK_z, 26, KMOD_RCTRL, {26}, 44, "undo"},
        {SDLK_a, 1, KMOD_LCTRL, {1}, 30, "select all"},
        {SDLK_b, 2, KMOD_LCTRL, {}, 48, "not Shift+F5 (2)"},
        {SDLK_p, 16, KMOD_LCTRL, {}, 25, "not the letter: no button's hot key"},
        {SDLK_ESCAPE, 27, KMOD_LCTRL, {27}, 1, "not a letter"},
        {SDLK_1, '1', KMOD_LCTRL, {'1'}, 2, "printable codes of other keys pass"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Type(c.key, c.unicode, c.modifiers), std::make_pair(c.typed, Codes{c.code})) << c.why;
        // SDL's letter symbols equal their ASCII codes, so the symbol doubles as the character:
        // Ctrl+C is sent once as 3 and once as 99, and must type 3 both times. Escape and 1 lie
        // outside the range and are typed once.
        if (c.key >= SDLK_a && c.key <= SDLK_z) {
            EXPECT_EQ(Type(c.key, unsigned(c.key), c.modifiers), std::make_pair(c.typed, Codes{c.code}))
                << c.why << ", from the letter itself";
        }
    }
}

TEST_F(EventPumpTest, ShortcutsAreConsumedWithoutCharacterOrKey)
{
    Type(SDLK_DOWN, 0, KMOD_LCTRL);
    EXPECT_EQ(m_Sink.m_Calls, std::vector<std::string>{"wheel -1"});
    Type(SDLK_UP, 0, KMOD_RCTRL);
    EXPECT_EQ(m_Sink.m_Calls, std::vector<std::string>{"wheel 1"});
    Type(SDLK_m, 'm', KMOD_LMETA);
    EXPECT_TRUE(m_Sink.m_Calls.empty());

    // Alt+Return before the screen exists does nothing at all.
    const bool initialized = CScreenFrame::IsInitialized();
    // The flag belongs to the whole process, so it is put back afterwards for the tests that need
    // a screen.
    CScreenFrame::SetInitialized(false);
    const bool full = CScreenFrame::Instance().GetFullScreen();
    Type(SDLK_RETURN, 13, KMOD_LALT);
    EXPECT_TRUE(m_Sink.m_Calls.empty());
    EXPECT_EQ(CScreenFrame::Instance().GetFullScreen(), full);
    CScreenFrame::SetInitialized(initialized);

    // Command+Q posts a quit; before the main loop runs it only waits.
    Type(SDLK_q, 'q', KMOD_LMETA);
    EXPECT_TRUE(m_Sink.m_Calls.empty());
    // The shortcut posts its quit as an event of its own; this second pump makes sure that it has
    // been read.
    ProcessSystemEvents();
    EXPECT_TRUE(IsQuitPendingFromEventPump());
    EXPECT_TRUE(m_Sink.m_Calls.empty()) << "a game still being set up is never deleted";
}

TEST_F(EventPumpTest, CtrlClickIsTheRightButtonUntilItsReleaseEvenWithCtrlLetGo)
{
    SetSdlKeyHeld(SDLK_LCTRL, true);
    PushMouseButton(true, SDL_BUTTON_LEFT);
    ProcessSystemEvents();
    // The buttons are a mask: 1 is left, 2 right and 4 middle.
    EXPECT_EQ(m_Sink.m_Buttons, 2u);
    SetSdlKeyHeld(SDLK_LCTRL, false);
    PushMouseButton(false, SDL_BUTTON_LEFT);
    ProcessSystemEvents();
    // The release is matched to the press, not to Ctrl's state now. Otherwise the left button
    // would be released and the right one would stay down.
    EXPECT_EQ(m_Sink.m_Buttons, 0u);
    EXPECT_EQ(m_Sink.m_Calls, (std::vector<std::string>{"buttons 2", "buttons 0"}));

    m_Sink.Clear();
    PushMouseButton(true, SDL_BUTTON_MIDDLE);
    // SDL 1.2 reports wheel steps as button presses. They become wheel calls and leave the mask
    // alone, so releasing the middle button ends at 0.
    PushMouseButton(true, SDL_BUTTON_WHEELUP);
    PushMouseButton(true, SDL_BUTTON_WHEELDOWN);
    PushMouseButton(false, SDL_BUTTON_MIDDLE);
    ProcessSystemEvents();
    EXPECT_EQ(m_Sink.m_Calls, (std::vector<std::string>{"buttons 4", "wheel 1", "wheel -1", "buttons 0"}));
}

TEST_F(EventPumpTest, QuickPressesPairUpIntoDoubleClicks)
{
    // Presses 100 ms apart: 1100 pairs with 1000, 1200 starts anew and 1300 pairs with 1200, which
    // makes two double clicks from four presses.
    for (uint32_t t : {1000u, 1100u, 1200u, 1300u}) {
        CFakeClocks::SetTicks(t);
        PushMouseButton(true, SDL_BUTTON_LEFT);
        PushMouseButton(false, SDL_BUTTON_LEFT);
        ProcessSystemEvents();
        if (t == 1100 || t == 1200) {
            EXPECT_EQ(m_Sink.m_DoubleClicks, Codes{1}) << "the second press pairs, a third starts a new pair";
        }
    }
    EXPECT_EQ(m_Sink.m_DoubleClicks, (Codes{1, 1}));

    // A pause longer than 300 ms starts over; the right button counts apart.
    m_Sink.Clear();
    CFakeClocks::SetTicks(2000);
    PushMouseButton(true, SDL_BUTTON_RIGHT);
    ProcessSystemEvents();
    CFakeClocks::SetTicks(2400);
    PushMouseButton(true, SDL_BUTTON_RIGHT);
    ProcessSystemEvents();
    EXPECT_TRUE(m_Sink.m_DoubleClicks.empty());
    // Pressed at the same tick as the one at 2400, so these two pair, while 2000 and 2400 lie 400
    // ms apart and do not.
    PushMouseButton(true, SDL_BUTTON_RIGHT);
    ProcessSystemEvents();
    EXPECT_EQ(m_Sink.m_DoubleClicks, Codes{2});
}

TEST_F(EventPumpTest, TheEngineCursorHidesOnTheWindowsBorderUnlessLocked)
{
    FreshScreen();
    // The window is 800 by 600 and the border is its outermost pixel: x 0 and 799 and y 0 and 599
    // hide the cursor, while 1, 798 and 598 show it.
    const struct {
        int x, y;
        bool visible;
    } cases[] = {{0, 300, false}, {1, 300, true}, {798, 300, true}, {799, 300, false},
                 {400, 0, false}, {400, 599, false}, {400, 598, true}};
    for (const auto& c : cases) {
        PushMouseMotion(c.x, c.y);
        ProcessSystemEvents();
        EXPECT_EQ(m_Sink.m_Visible, c.visible) << c.x << "," << c.y;
    }
    m_Sink.m_Locked = true;
    m_Sink.Clear();
    PushMouseMotion(0, 0);
    ProcessSystemEvents();
    // With the cursor locked, the move is passed on even at the corner and no visibility call
    // follows.
    EXPECT_EQ(m_Sink.m_Calls, std::vector<std::string>{"move 0,0"});
}

TEST_F(EventPumpTest, FocusChangesReachTheGameOnceAndTheSoundAlways)
{
    PushActiveEvent(true);
    ProcessSystemEvents();
    EXPECT_EQ(m_Sink.m_Calls, (std::vector<std::string>{"active 1", "sound 1"}));
    EXPECT_TRUE(GetEventPumpAppIsActive());

    m_Sink.Clear();
    PushActiveEvent(true);
    PushActiveEvent(false, SDL_APPMOUSEFOCUS);  // not the input focus: ignored
    ProcessSystemEvents();
    EXPECT_TRUE(m_Sink.m_Calls.empty());

    m_Sink.m_HasGame = false;
    // Makes the pump forget that it is active; otherwise the next gain would be a repeat and reach
    // nobody.
    ResetEventPumpState();
    PushActiveEvent(true);
    ProcessSystemEvents();
    EXPECT_EQ(m_Sink.m_Calls, std::vector<std::string>{"sound 1"}) << "no game to tell";
}

namespace {

// Tells the death test's parent what the quit path did.
class CQuitReportingSink : public CRecordingEventSink {
public:
    // A death test matches the child's standard error, and calls recorded in the child's memory
    // would never reach the parent.
    void StopAllSoundsForQuit() override { std::fprintf(stderr, "sounds stopped;"); }
    void DeleteGameForQuit() override { std::fprintf(stderr, "game deleted;"); }
};

}  // namespace

TEST(EventPumpQuit, AQuitWhileTheMainLoopRunsStopsSoundsDeletesTheGameAndExitsWithZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pattern ends in $, so any text printed after the game's deletion fails the match. It
    // also fixes the order: sounds stop before the game goes.
    EXPECT_EXIT(
        {
            CQuitReportingSink sink;
            SetSystemEventSink(&sink);
            SetMainLoopIsRunning(true);
            PushQuitEvent();
            ProcessSystemEvents();
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "sounds stopped;game deleted;$");
}

TEST(EventPumpQuit, AQuitPumpedDuringSetUpIsCarriedOutAtTheFirstPumpOfTheMainLoop)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No second quit is pushed. The first pump only remembers the quit, and the pump after the
    // main loop is marked as running carries it out, so the set-up text comes first.
    EXPECT_EXIT(
        {
            CQuitReportingSink sink;
            SetSystemEventSink(&sink);
            SetMainLoopIsRunning(false);
            PushQuitEvent();
            ProcessSystemEvents();
            std::fprintf(stderr, "set-up goes on;");
            SetMainLoopIsRunning(true);
            ProcessSystemEvents();
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "set-up goes on;sounds stopped;game deleted;$");
}
