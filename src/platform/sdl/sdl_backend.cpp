/*
 * Builds the SDL backend's parts and hands them to the game as one Services bundle of pointers
 * into this object, so those pointers are good only while the backend lives. Unpaced running turns
 * presenter pacing off and silences sound. Text written here is flushed at once.
 */
#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <utility>

#include "platform/sdl/sdl_display_check.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/sdl_video_presenter.h"

namespace platform {

SdlBackend::SdlBackend(KeyValueStore* store, std::string ownPath)
    : store_(store),
      ownPath_(std::move(ownPath)),
      video_([this](WindowHandle window) { return windows_.sdlWindow(window); }),
      boxes_(showSdlMessageBox) {}

// Pacing is a static presenter setting, so it would outlive this backend unless reset here.
SdlBackend::~SdlBackend() { SdlVideoPresenter::setUnpaced(false); }

Services SdlBackend::services() {
    Services services;
    services.messages = &windows_;
    services.windows = &windows_;
    services.video = &video_;
    services.audio = &audio_;
    services.store = store_;
    services.clock = &clock_;
    services.random = &random_;
    services.boxes = &boxes_;
    services.problems = &problems_;
    // Services is a copy: a setHttp call after this is not seen by bundles already handed out.
    services.http = http_;
    return services;
}

std::string SdlBackend::displayProblem() { return sdlDisplayProblem(); }

void SdlBackend::runUnpaced() {
    SdlVideoPresenter::setUnpaced(true);
    // Only later opens are refused; a device already open keeps playing.
    audio_.silence();
}

void SdlBackend::print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void SdlBackend::tell(const std::string& text, bool problem) {
    std::FILE* to = problem ? stderr : stdout;
    std::fputs(text.c_str(), to);
    std::fflush(to);
}

}  // namespace platform
