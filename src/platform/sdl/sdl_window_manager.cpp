#include "platform/sdl/sdl_window_manager.h"

#include <SDL_syswm.h>

namespace platform {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The window the supporting-WM property on `on` names, or 0.
::Window supportingWindow(Display* display, ::Window on, Atom check) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ::Window found = 0;
    if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        if (type == XA_WINDOW && format == 32 && count == 1) found = *reinterpret_cast<::Window*>(data);
        XFree(data);
    }
    return found;
}
#endif

}  // namespace

bool windowManagerRuns(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return false;
    if (info.subsystem == SDL_SYSWM_WAYLAND) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check == None) return false;
        // A window manager that ended leaves a stale property behind: the
        // window it names must name itself.
        const ::Window child = supportingWindow(display, DefaultRootWindow(display), check);
        return child != 0 && supportingWindow(display, child, check) == child;
    }
#endif
    return false;
}

}  // namespace platform
