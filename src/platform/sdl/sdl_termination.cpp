/*
 * Keeps SDL's event subsystem initialised while this object lives, with SDL's signal handlers
 * forced on.
 */
#include "platform/sdl/sdl_termination.h"

#include <SDL.h>

namespace platform {

SdlTermination::SdlTermination() {
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
    started_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

SdlTermination::~SdlTermination() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace platform
