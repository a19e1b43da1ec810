// Test helper: SDL events pushed onto the queue as the platform would deliver them (SDL's dummy
// video driver makes none of its own), and the held-key state that SDL keeps for modifiers.
#pragma once

#include <SDL/SDL.h>

#include <cstring>

inline void PushSdlEvent(SDL_Event event) { SDL_PushEvent(&event); }

inline void PushKeyDown(SDLKey symbol, unsigned int unicode = 0, unsigned int modifiers = KMOD_NONE)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = symbol;
    e.key.keysym.mod = SDLMod(modifiers);
    e.key.keysym.unicode = Uint16(unicode);
    PushSdlEvent(e);
}

inline void PushKeyUp(SDLKey symbol)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = symbol;
    PushSdlEvent(e);
}

inline void PushMouseButton(bool down, Uint8 button, int x = 10, int y = 10)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    PushSdlEvent(e);
}

inline void PushMouseMotion(int x, int y)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    PushSdlEvent(e);
}

// What a window that gains (or loses) the input focus reports.
inline void PushActiveEvent(bool gain, Uint8 state = SDL_APPINPUTFOCUS)
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gain ? 1 : 0;
    e.active.state = state;
    PushSdlEvent(e);
}

inline void PushQuitEvent()
{
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    PushSdlEvent(e);
}

// Pushed events do not move SDL's own key table; modifiers read from it are set here.
inline void SetSdlKeyHeld(SDLKey symbol, bool held)
{
    int count = 0;
    Uint8* state = SDL_GetKeyState(&count);
    if (state && int(symbol) < count)
        state[symbol] = held ? 1 : 0;
}

// Drops whatever is still queued.
inline void DrainSdlEvents()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}
