#include "platform/web/web_backend.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_video_presenter.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_page.h"

namespace platform {

// The store is handed to the SDL backend before it is made; it is first used
// once the game runs.
WebBackend::WebBackend()
    : SdlBackend(&store_, kWebDataFile),
      store_(kWebStoreFolder),
      video_(*SdlBackend::services().video),
      audio_(*SdlBackend::services().audio) {
    // The picture goes to the canvas as it is (putImageData) and the page
    // scales it: no WebGL, which many browsers without a graphics card
    // refuse, and which SDL sizes wrongly for a canvas the page scales.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The page turns touches into the mouse messages the game knows
    // (page_input.cpp); SDL's own mouse made of the same fingers would
    // fire every shot twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Only the rectangles that changed go to the canvas.
    SdlVideoPresenter::setRectSender(&putRectsOnCanvas);
}

Services WebBackend::services() {
    Services services = SdlBackend::services();
    services.video = &video_;
    services.audio = &audio_;
    services.clock = &clock_;
    services.watcher = &news_;
    services.http = &http_;
    return services;
}

void WebBackend::tell(const std::string& text, bool problem) {
    std::fputs(text.c_str(), problem ? stderr : stdout);
    if (problem) pageProblem(text);
}

}  // namespace platform
