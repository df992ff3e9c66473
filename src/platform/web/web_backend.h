#pragma once

#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/web/web_audio_system.h"
#include "platform/web/web_key_value_store.h"
#include "platform/web/web_video_system.h"

namespace platform {

// The game's platform in a web page: SDL2 on the page's canvas for the
// window, input and sound (SDL's own browser backend), the browser's
// storage for the highscore table, the data archive the page fetched as the
// program's file. What a program would print goes to the page.
class WebBackend : public SdlBackend {
public:
    WebBackend();

    Services services() override;
    // The page always has its canvas.
    std::string displayProblem() override { return std::string(); }
    void tell(const std::string& text, bool problem) override;

private:
    WebKeyValueStore store_;
    WebVideoSystem video_;
    WebAudioSystem audio_;
};

}  // namespace platform
