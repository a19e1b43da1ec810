// The joystick devices over SDL 1.2's joystick subsystem (started by the platform entry).
#include <SDL/SDL.h>

#include "platform/JoystickDevice.h"

namespace {

// Passes the engine's joystick calls on to SDL and holds the switch that lets other devices take
// their place. Hat bits are handed over untranslated, which is why the build stops here if the
// engine's values differ from SDL's. Callers reach the devices through GetJoystickDevices and
// watch the generation number to notice a switch.
static_assert(kJoystickHatUp == SDL_HAT_UP && kJoystickHatRight == SDL_HAT_RIGHT && kJoystickHatDown == SDL_HAT_DOWN &&
              kJoystickHatLeft == SDL_HAT_LEFT);

// The handle is SDL's own pointer under another type, so only handles opened by the SDL devices
// may come here.
SDL_Joystick* Sdl(CJoystickHandle* joystick) { return reinterpret_cast<SDL_Joystick*>(joystick); }

class CSDLJoystickDevices : public CJoystickDevices {
public:
    int NumJoysticks() override { return SDL_NumJoysticks(); }
    const char* JoystickName(int index) override
    {
        return index >= 0 && index < SDL_NumJoysticks() ? SDL_JoystickName(index) : nullptr;
    }
    CJoystickHandle* JoystickOpen(int index) override
    {
        // Valid indexes run from 0 to the count less one: with two joysticks, index 2 gives null
        // without asking SDL to open it.
        if (index < 0 || index >= SDL_NumJoysticks())
            return nullptr;
        return reinterpret_cast<CJoystickHandle*>(SDL_JoystickOpen(index));
    }
    void JoystickUpdate() override { SDL_JoystickUpdate(); }
    int NumAxes(CJoystickHandle* joystick) override { return SDL_JoystickNumAxes(Sdl(joystick)); }
    int NumButtons(CJoystickHandle* joystick) override { return SDL_JoystickNumButtons(Sdl(joystick)); }
    int NumHats(CJoystickHandle* joystick) override { return SDL_JoystickNumHats(Sdl(joystick)); }
    int16_t GetAxis(CJoystickHandle* joystick, int axis) override { return SDL_JoystickGetAxis(Sdl(joystick), axis); }
    uint8_t GetButton(CJoystickHandle* joystick, int button) override
    {
        return SDL_JoystickGetButton(Sdl(joystick), button);
    }
    uint8_t GetHat(CJoystickHandle* joystick, int hat) override { return SDL_JoystickGetHat(Sdl(joystick), hat); }
};

CSDLJoystickDevices s_SDLDevices;
// Null stands for s_SDLDevices. Devices put here are not owned.
CJoystickDevices* s_pDevices = nullptr;
uint32_t s_Generation = 0;

}  // namespace

CJoystickDevices& GetJoystickDevices() { return s_pDevices ? *s_pDevices : s_SDLDevices; }

CJoystickDevices* SetJoystickDevices(CJoystickDevices* devices)
{
    CJoystickDevices* previous = s_pDevices;
    s_pDevices = devices;
    // Counts each call, even one that sets the same devices again.
    ++s_Generation;
    return previous;
}

uint32_t GetJoystickDevicesGeneration() { return s_Generation; }
