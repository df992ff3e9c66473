#pragma once

#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/web/frame_timer.h"
#include "platform/web/page_clock.h"
#include "platform/web/page_http_client.h"
#include "platform/web/page_news.h"
#include "platform/web/web_audio_system.h"
#include "platform/web/web_key_value_store.h"
#include "platform/web/web_video_system.h"

namespace platform {

// The game's platform in a web page: SDL2 on the page's canvas for the
// window, input and sound (SDL's own browser backend), the browser's
// storage for the highscore table, the data archive the page fetched as the
// program's file. What a program would print goes to the page, and between
// frames, where the game waits and the browser gets its turn, the page hears
// how the game is doing.
class WebBackend final : public SdlBackend {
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
    FrameTimer timer_;
    PageClock clock_{timer_};
    PageNews news_{timer_};
    PageHttpClient http_;
};

}  // namespace platform
