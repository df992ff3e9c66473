// The browser is the window manager: its full screen (the Fullscreen API that
// SDL asks for) letterboxes the canvas and knows how to leave again.
#include "platform/sdl/sdl_window_manager.h"

namespace platform {

bool windowManagerRuns(SDL_Window*) { return true; }

}  // namespace platform
