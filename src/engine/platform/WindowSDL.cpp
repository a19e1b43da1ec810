// The SDL event pump and the key, character and pointer translation.
#include "platform/WindowSDL.h"

#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/ScreenFrame.h"
#include "runtime/Hal.h"
#include "runtime/PerformanceCounter.h"
#include "runtime/SaveAtQuit.h"

namespace {

CSystemEventSink* s_pSink = nullptr;

// ---- Pump state ----
bool s_AppIsActive = false;
bool fakedRightMouseButton = false;
uint32_t lastLeftDown = 0;
uint32_t lastRightDown = 0;
unsigned int leftClick = 0;
unsigned int rightClick = 0;
bool s_MainLoopIsRunning = false;
bool s_QuitPending = false;

// The key being repeated. The pump repeats keys itself instead of asking SDL: the compatibility
// layer that stands in for SDL 1.2 holds back the key-down of a key that types no text until its
// key-up, and then arms its repeat with the key already released, so one press of F7 or an arrow
// would repeat until another key came. A key repeats only while the keyboard state still holds it;
// events that did not come from the keyboard (pushed ones) therefore never repeat.
struct CKeyRepeat {
    bool m_Armed = false;
    SDL_KeyboardEvent m_Event{};
    uint32_t m_NextTicks = 0;
} s_Repeat;

void DefaultProcessExit(int status) { _exit(status); }
CProcessExitFunction s_pExit = &DefaultProcessExit;

// ---- Key translation: SDL symbol to set-1 make code (E0 keys + 256) ----
struct CKeyRow {
    unsigned int m_Code;
    SDLKey m_Symbol;
};

const CKeyRow kTranslation[] = {
    {14, SDLK_BACKSPACE}, {15, SDLK_TAB}, {28, SDLK_RETURN}, {1, SDLK_ESCAPE}, {57, SDLK_SPACE},
    {40, SDLK_QUOTE}, {13, SDLK_PLUS}, {13, SDLK_EQUALS}, {51, SDLK_COMMA}, {12, SDLK_MINUS},
    {52, SDLK_PERIOD}, {53, SDLK_SLASH}, {11, SDLK_0}, {2, SDLK_1}, {3, SDLK_2}, {4, SDLK_3}, {5, SDLK_4},
    {6, SDLK_5}, {7, SDLK_6}, {8, SDLK_7}, {9, SDLK_8}, {10, SDLK_9}, {39, SDLK_SEMICOLON},
    {26, SDLK_LEFTBRACKET}, {43, SDLK_BACKSLASH}, {27, SDLK_RIGHTBRACKET},
    {30, SDLK_a}, {48, SDLK_b}, {46, SDLK_c}, {32, SDLK_d}, {18, SDLK_e}, {33, SDLK_f}, {34, SDLK_g},
    {35, SDLK_h}, {23, SDLK_i}, {36, SDLK_j}, {37, SDLK_k}, {38, SDLK_l}, {50, SDLK_m}, {49, SDLK_n},
    {24, SDLK_o}, {25, SDLK_p}, {16, SDLK_q}, {19, SDLK_r}, {31, SDLK_s}, {20, SDLK_t}, {22, SDLK_u},
    {47, SDLK_v}, {17, SDLK_w}, {45, SDLK_x}, {21, SDLK_y}, {44, SDLK_z},
    {339, SDLK_DELETE}, {82, SDLK_KP0}, {79, SDLK_KP1}, {80, SDLK_KP2}, {81, SDLK_KP3}, {75, SDLK_KP4},
    {76, SDLK_KP5}, {77, SDLK_KP6}, {71, SDLK_KP7}, {72, SDLK_KP8}, {73, SDLK_KP9}, {83, SDLK_KP_PERIOD},
    {309, SDLK_KP_DIVIDE}, {55, SDLK_KP_MULTIPLY}, {74, SDLK_KP_MINUS}, {284, SDLK_KP_ENTER},
    {328, SDLK_UP}, {336, SDLK_DOWN}, {333, SDLK_RIGHT}, {331, SDLK_LEFT}, {338, SDLK_INSERT},
    {327, SDLK_HOME}, {335, SDLK_END}, {329, SDLK_PAGEUP}, {337, SDLK_PAGEDOWN},
    {59, SDLK_F1}, {60, SDLK_F2}, {61, SDLK_F3}, {62, SDLK_F4}, {63, SDLK_F5}, {64, SDLK_F6}, {65, SDLK_F7},
    {66, SDLK_F8}, {67, SDLK_F9}, {68, SDLK_F10}, {87, SDLK_F11}, {88, SDLK_F12},
    {54, SDLK_RSHIFT}, {42, SDLK_LSHIFT}, {285, SDLK_RCTRL}, {29, SDLK_LCTRL}, {312, SDLK_RALT}, {56, SDLK_LALT},
};

// Key names: the first row of a code names it. Keys the pump never produces have rows too;
// underscore names 12, plus names 13, and left Alt wins over left Meta for 56.
const CKeyRow kNames[] = {
    {12, SDLK_UNDERSCORE}, {13, SDLK_PLUS}, {41, SDLK_BACKQUOTE}, {58, SDLK_CAPSLOCK}, {69, SDLK_PAUSE},
    {70, SDLK_SCROLLOCK}, {78, SDLK_KP_PLUS}, {109, SDLK_PRINT}, {325, SDLK_NUMLOCK}, {347, SDLK_LSUPER},
    {348, SDLK_RSUPER}, {56, SDLK_LALT}, {56, SDLK_LMETA},
};

struct CSpecialRow {
    SDLKey m_Symbol;
    unsigned int m_Character;
};

const CSpecialRow kSpecialCharacters[] = {
    {SDLK_BACKSPACE, 8}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_DELETE, 17}, {SDLK_UP, 6},
    {SDLK_DOWN, 10}, {SDLK_LEFT, 11}, {SDLK_RIGHT, 12}, {SDLK_INSERT, 16}, {SDLK_HOME, 5}, {SDLK_END, 14},
    {SDLK_PAGEUP, 7}, {SDLK_PAGEDOWN, 15}, {SDLK_F1, 31}, {SDLK_F2, 30}, {SDLK_F4, 20}, {SDLK_F5, 2},
    {SDLK_F6, 28}, {SDLK_F7, 21}, {SDLK_F8, 23}, {SDLK_F9, 29},
};

bool IsHeld(SDLKey key)
{
    int count = 0;
    const Uint8* state = SDL_GetKeyState(&count);
    return state && int(key) < count && state[key] != 0;
}

// Modifier and lock keys never repeat, and pressing one leaves the repeat of another key alone.
bool IsModifierKey(SDLKey key)
{
    switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LMETA:
    case SDLK_RMETA:
    case SDLK_LSUPER:
    case SDLK_RSUPER:
    case SDLK_MODE:
    case SDLK_COMPOSE:
    case SDLK_NUMLOCK:
    case SDLK_CAPSLOCK:
    case SDLK_SCROLLOCK: return true;
    default: return false;
    }
}

bool IsCommand(SDLMod mod) { return (mod & KMOD_META) != 0 || IsHeld(SDLK_LSUPER) || IsHeld(SDLK_RSUPER); }
bool IsCtrl(SDLMod mod) { return (mod & KMOD_CTRL) != 0; }
bool IsAlt(SDLMod mod) { return (mod & KMOD_ALT) != 0; }

// With Ctrl held a letter types its control code, which collides with the special-key codes:
// such codes are typed only from these keys.
bool MayTypeControlCodeWithCtrl(SDLKey key)
{
    switch (key) {
    case SDLK_TAB: case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_BACKSPACE: case SDLK_ESCAPE:
    case SDLK_a: case SDLK_c: case SDLK_s: case SDLK_v: case SDLK_x: case SDLK_y: case SDLK_z:
        return true;
    default:
        return false;
    }
}

void PushQuitEvent()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace

void QuitProcessNow()
{
    s_QuitPending = false;
    if (s_pSink)
        s_pSink->StopAllSoundsForQuit();
    SDL_Quit();
    if (s_pSink)
        s_pSink->DeleteGameForQuit();
    // What the program saves when it ends (the process ends without static destructors).
    RunSavesAtQuit();
    std::fflush(stdout);
    std::fflush(stderr);
    s_pExit(0);
}

namespace {

// Press counting of one button; true for the second press of a quick pair.
bool CountPress(uint32_t* lastDown, unsigned int* clicks)
{
    const uint32_t now = GetSystemTickCount();
    bool doubleClick = false;
    if (now - *lastDown <= 300) {
        if (++*clicks > 1) {
            *clicks = 0;
            doubleClick = true;
        }
    } else {
        *clicks = 1;
    }
    *lastDown = now;
    return doubleClick;
}

void HandleActiveEvent(const SDL_ActiveEvent& active)
{
    if (!(active.state & SDL_APPINPUTFOCUS))
        return;
    // Without the focus no key-up would come to end it.
    if (!active.gain)
        s_Repeat.m_Armed = false;
    bool value = IsSDLApplicationActive();
    if (CScreenFrame::IsInitialized() && CScreenFrame::Instance().GetFullScreen())
        value = true;
    if (value == s_AppIsActive)
        return;
    s_AppIsActive = value;
    if (s_pSink && s_pSink->HasGame())
        s_pSink->ApplicationActiveChanged(value);
    if (!value && s_pSink)
        s_pSink->UnlockMouseFromWindow();
    if (s_pSink)
        s_pSink->SoundStateForAppState(value);
}

// The system shortcuts; true when the key was one (it then types nothing and sets no key).
bool HandleShortcut(SDLKey key, SDLMod mod)
{
    if (IsCtrl(mod) && key == SDLK_g) {
        SDL_WM_GrabInput(SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON ? SDL_GRAB_OFF : SDL_GRAB_ON);
        return true;
    }
    if (IsAlt(mod) && key == SDLK_RETURN) {
        if (CScreenFrame::IsInitialized()) {
            CScreenFrame& screen = CScreenFrame::Instance();
            screen.SetFullScreen(!screen.GetFullScreen());
            if (s_pSink && s_pSink->HasGame())
                s_pSink->ResolutionChanged();
        }
        return true;
    }
    if (IsCommand(mod) && key == SDLK_q) {
        PushQuitEvent();
        return true;
    }
    if (IsCtrl(mod) && (key == SDLK_DOWN || key == SDLK_UP)) {
        if (s_pSink)
            s_pSink->MouseWheel(key == SDLK_DOWN ? -1.0f : 1.0f);
        return true;
    }
    if (IsCommand(mod) && (key == SDLK_TAB || key == SDLK_m || key == SDLK_h)) {
        if (CScreenFrame::IsInitialized() && CScreenFrame::Instance().GetFullScreen())
            CScreenFrame::Instance().SetFullScreen(false);
        return true;
    }
    return false;
}

void HandleKeyDown(const SDL_KeyboardEvent& event)
{
    const SDLKey key = event.keysym.sym;
    const SDLMod mod = event.keysym.mod;
    if (HandleShortcut(key, mod))
        return;
    unsigned int character = GetSpecialKeyCharacterCode(key);
    if (!character && IsCommand(mod)) {
        switch (key) {
        case SDLK_a: character = 1; break;
        case SDLK_c: character = 3; break;
        case SDLK_s: character = 19; break;
        case SDLK_v: character = 22; break;
        case SDLK_y: character = 25; break;
        case SDLK_z: character = 26; break;
        default: break;
        }
    }
    if (!character) {
        character = event.keysym.unicode;
        // With Ctrl held, SDL 1.2 over SDL 2 gives the letter itself and classic SDL 1.2 its
        // control code: the code is made from the key, so both type the same.
        if (IsCtrl(mod) && key >= SDLK_a && key <= SDLK_z)
            character = unsigned(key - SDLK_a) + 1;
        if (character && character < 32 && IsCtrl(mod) && !MayTypeControlCodeWithCtrl(key))
            character = 0;
    }
    if (s_pSink) {
        if (character >= 1 && character <= 255)
            s_pSink->CharacterTyped(character);
        s_pSink->KeyDown(TranslateSDLKeyToKeyCode(key));
    }
}

void ArmKeyRepeat(const SDL_KeyboardEvent& event)
{
    const SDLKey key = event.keysym.sym;
    if (IsModifierKey(key))
        return;
    s_Repeat.m_Armed = IsHeld(key);
    s_Repeat.m_Event = event;
    s_Repeat.m_NextTicks = GetSystemTickCount() + kKeyRepeatDelayMs;
}

// Each repeat is the key's press again, typing its character, with the modifiers held now.
void RepeatHeldKey()
{
    if (!s_Repeat.m_Armed)
        return;
    if (!IsHeld(s_Repeat.m_Event.keysym.sym)) {
        s_Repeat.m_Armed = false;
        return;
    }
    const uint32_t now = GetSystemTickCount();
    if (int32_t(now - s_Repeat.m_NextTicks) < 0)
        return;
    // One repeat per pump: a pump that came late does not type a burst.
    s_Repeat.m_NextTicks = now + kKeyRepeatIntervalMs;
    SDL_KeyboardEvent event = s_Repeat.m_Event;
    event.keysym.mod = SDL_GetModState();
    HandleKeyDown(event);
}

void HandleMouseMotion(const SDL_MouseMotionEvent& motion)
{
    if (!s_pSink)
        return;
    const int x = motion.x, y = motion.y;
    s_pSink->MouseMoved(x, y);
    if (s_pSink->IsMouseLockedToWindow())
        return;
    const CScreenFrame& screen = CScreenFrame::Instance();
    const int width = int(screen.GetWidth()), height = int(screen.GetHeight());
    s_pSink->SetMouseVisible(x > 0 && x < width - 1 && y > 0 && y < height - 1);
}

void HandleMouseDown(const SDL_MouseButtonEvent& button)
{
    if (!s_pSink)
        return;
    unsigned int which = button.button;
    if (which == SDL_BUTTON_LEFT && (IsHeld(SDLK_LCTRL) || IsHeld(SDLK_RCTRL))) {
        fakedRightMouseButton = true;
        which = SDL_BUTTON_RIGHT;
    }
    switch (which) {
    case SDL_BUTTON_LEFT:
        if (CountPress(&lastLeftDown, &leftClick))
            s_pSink->MouseDoubleClicked(1);
        s_pSink->SetMouseButtons(s_pSink->ReadMouseButtons() | 1);
        break;
    case SDL_BUTTON_RIGHT:
        if (CountPress(&lastRightDown, &rightClick))
            s_pSink->MouseDoubleClicked(2);
        s_pSink->SetMouseButtons(s_pSink->ReadMouseButtons() | 2);
        break;
    case SDL_BUTTON_MIDDLE:
        s_pSink->SetMouseButtons(s_pSink->ReadMouseButtons() | 4);
        break;
    case SDL_BUTTON_WHEELUP:
        s_pSink->MouseWheel(1.0f);
        break;
    case SDL_BUTTON_WHEELDOWN:
        s_pSink->MouseWheel(-1.0f);
        break;
    default:
        break;
    }
}

void HandleMouseUp(const SDL_MouseButtonEvent& button)
{
    if (!s_pSink)
        return;
    switch (button.button) {
    case SDL_BUTTON_LEFT:
        if (fakedRightMouseButton) {
            fakedRightMouseButton = false;
            s_pSink->SetMouseButtons(s_pSink->ReadMouseButtons() & ~2u);
        } else {
            s_pSink->SetMouseButtons(s_pSink->ReadMouseButtons() & ~1u);
        }
        break;
    case SDL_BUTTON_RIGHT:
        s_pSink->SetMouseButtons(s_pSink->ReadMouseButtons() & ~2u);
        break;
    case SDL_BUTTON_MIDDLE:
        s_pSink->SetMouseButtons(s_pSink->ReadMouseButtons() & ~4u);
        break;
    default:
        break;
    }
}

}  // namespace

CSystemEventSink* SetSystemEventSink(CSystemEventSink* sink)
{
    CSystemEventSink* old = s_pSink;
    s_pSink = sink;
    return old;
}

CSystemEventSink* GetSystemEventSink() { return s_pSink; }

void SetMainLoopIsRunning(bool running) { s_MainLoopIsRunning = running; }
bool GetMainLoopIsRunning() { return s_MainLoopIsRunning; }
bool IsQuitPendingFromEventPump() { return s_QuitPending; }
bool GetEventPumpAppIsActive() { return s_AppIsActive; }

void ResetEventPumpState()
{
    s_AppIsActive = false;
    fakedRightMouseButton = false;
    lastLeftDown = lastRightDown = 0;
    leftClick = rightClick = 0;
    s_QuitPending = false;
    s_Repeat = CKeyRepeat{};
}

CProcessExitFunction SetProcessExitFunction(CProcessExitFunction function)
{
    CProcessExitFunction old = s_pExit;
    s_pExit = function ? function : &DefaultProcessExit;
    return old;
}

bool IsSDLApplicationActive()
{
    Uint8 state = SDL_GetAppState();
    // SDL's dummy video driver (the headless runs) has no window system to give its window the
    // input focus; its window counts as focused, as an SDL 1.2 window is until it loses focus.
    char driver[16] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "dummy") == 0)
        state |= SDL_APPINPUTFOCUS;
    return (state & SDL_APPACTIVE) && (state & SDL_APPINPUTFOCUS);
}

void ProcessSystemEvents()
{
    // While the screen holds the game for a fade, events wait in the queue as they would
    // during a fade that waits in place.
    if (CScreenFrame::IsInitialized() && CScreenFrame::Instance().IsHoldingForFade())
        return;
    if (s_QuitPending && s_MainLoopIsRunning)
        QuitProcessNow();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_ACTIVEEVENT:
            HandleActiveEvent(event.active);
            break;
        case SDL_KEYDOWN:
            HandleKeyDown(event.key);
            ArmKeyRepeat(event.key);
            break;
        case SDL_KEYUP:
            if (s_Repeat.m_Armed && s_Repeat.m_Event.keysym.sym == event.key.keysym.sym)
                s_Repeat.m_Armed = false;
            if (s_pSink)
                s_pSink->KeyUp(TranslateSDLKeyToKeyCode(event.key.keysym.sym));
            break;
        case SDL_MOUSEMOTION:
            HandleMouseMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
            HandleMouseDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            HandleMouseUp(event.button);
            break;
        case SDL_VIDEOEXPOSE:
            if (CScreenFrame::IsInitialized())
                CScreenFrame::Instance().ShowWholePictureAgain();
            break;
        case SDL_QUIT:
            // Before the main loop the game is still being set up: carry the quit out later.
            if (s_MainLoopIsRunning)
                QuitProcessNow();
            else
                s_QuitPending = true;
            break;
        default:
            break;  // joystick events and anything newer
        }
    }
    RepeatHeldKey();
    if (EventPumpSleepsWhileInactive())
        SleepForMicroseconds(50000);
}

bool EventPumpSleepsWhileInactive()
{
    return s_MainLoopIsRunning && !s_AppIsActive && s_pSink && s_pSink->HasGame() &&
           s_pSink->ShouldSleepWhileInactive();
}

unsigned int TranslateSDLKeyToKeyCode(unsigned int sdlKey)
{
    for (const CKeyRow& row : kTranslation)
        if (unsigned(row.m_Symbol) == sdlKey)
            return row.m_Code;
    return 0;
}

unsigned int GetSpecialKeyCharacterCode(unsigned int sdlKey)
{
    for (const CSpecialRow& row : kSpecialCharacters)
        if (unsigned(row.m_Symbol) == sdlKey)
            return row.m_Character;
    return 0;
}

const char* GetPlatformKeyName(unsigned int code)
{
    for (const CKeyRow& row : kNames)
        if (row.m_Code == code)
            return SDL_GetKeyName(row.m_Symbol);
    // Then the translation read backwards (its last rows first).
    for (size_t i = sizeof kTranslation / sizeof kTranslation[0]; i-- > 0;)
        if (kTranslation[i].m_Code == code)
            return SDL_GetKeyName(kTranslation[i].m_Symbol);
    return nullptr;
}

void PlatformWarpMouse(int x, int y) { SDL_WarpMouse(Uint16(x < 0 ? 0 : x), Uint16(y < 0 ? 0 : y)); }

namespace {

// The cursor the system pointer had before the game hid it, and the cursor without pixels that
// hides it, both of the video session they were made in; whether the pointer is hidden.
SDL_Cursor* s_ShownCursor = nullptr;
SDL_Cursor* s_BlankCursor = nullptr;
bool s_PointerHidden = false;

}  // namespace

// The pointer is hidden by a cursor without pixels, not by SDL_ShowCursor: the SDL 1.2 interface
// takes a hidden cursor in a grabbed window (and full screen always grabs) as relative pointing,
// which leaves the game's cursor away from a pointer that reports absolute positions (a tablet, a
// touch screen, a virtual machine's pointer). The lock to the window then keeps the pointer
// inside at its absolute position. A video driver without cursors (the dummy one) has no pointer
// to keep: SDL hides it there.
void PlatformShowSystemMouse(bool show)
{
    s_PointerHidden = !show;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        s_ShownCursor = s_BlankCursor = nullptr;  // gone with the video they belonged to
        return;
    }
    if (!s_BlankCursor) {
        static Uint8 s_Nothing[2 * 16] = {};
        s_BlankCursor = SDL_CreateCursor(s_Nothing, s_Nothing, 16, 16, 0, 0);
    }
    if (!s_BlankCursor) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        return;
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Cursor* current = SDL_GetCursor();
    if (show) {
        if (current == s_BlankCursor && s_ShownCursor)
            SDL_SetCursor(s_ShownCursor);
    } else if (current != s_BlankCursor) {
        s_ShownCursor = current;
        SDL_SetCursor(s_BlankCursor);
    }
}

bool PlatformSystemMouseIsHidden() { return s_PointerHidden; }

void PlatformGrabInput(bool grab) { SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF); }
