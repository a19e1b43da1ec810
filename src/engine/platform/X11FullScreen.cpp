// Full screen on an X server without a window manager. Xlib's names (None, Status, Bool, ...)
// are macros: they stay in this file.
#include "platform/X11FullScreen.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

void CoverTheScreenWhereNoWindowManagerDoes()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display || !info.info.x11.window)
        return;
    if (info.info.x11.lock_func)
        info.info.x11.lock_func();
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    // A window manager redirects the structure requests of the root window's children: some
    // client has selected that on the root window.
    XWindowAttributes root{}, own{};
    if (XGetWindowAttributes(display, DefaultRootWindow(display), &root) &&
        !(root.all_event_masks & SubstructureRedirectMask) && XGetWindowAttributes(display, window, &own) &&
        (own.x != 0 || own.y != 0 || own.width != root.width || own.height != root.height)) {
        XMoveResizeWindow(display, window, 0, 0, unsigned(root.width), unsigned(root.height));
        XRaiseWindow(display, window);
        XSync(display, False);
    }
    if (info.info.x11.unlock_func)
        info.info.x11.unlock_func();
}
