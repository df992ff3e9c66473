#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/problem_reports.h"
#include "platform/sequence_random_source.h"
#include "platform/system_clock.h"
#include "platform/system_message_boxes.h"
#include "platform/sdl/sdl_audio_system.h"
#include "platform/sdl/sdl_termination.h"
#include "platform/sdl/sdl_video_system.h"
#include "platform/sdl/sdl_window_system.h"

namespace platform {

// The game's platform on SDL2: its window and messages, video and sound,
// with the store and the program's own file that the system around it
// provides (files on Linux, the browser's storage in a page). A program
// started from a terminal tells on stdout and stderr.
class SdlBackend : public Backend {
public:
    // store may be null; ownPath is where the game's data is.
    SdlBackend(KeyValueStore* store, std::string ownPath);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Services services() override;
    std::string ownPath() override { return ownPath_; }
    std::string displayProblem() override;
    void runUnpaced() override;
    void tell(const std::string& text, bool problem) override;
    void print(const std::string& text) override;

    // Where requests to web services go (the program's own, outliving the
    // backend's use); none by default.
    void setHttp(HttpClient* http) { http_ = http; }

private:
    // First made and last gone: signals end the game as closing its window does.
    SdlTermination termination_;
    KeyValueStore* store_;
    HttpClient* http_ = nullptr;
    std::string ownPath_;
    SdlWindowSystem windows_;
    SdlVideoSystem video_;
    SdlAudioSystem audio_;
    SystemClock clock_;
    SequenceRandomSource random_;
    SystemMessageBoxes boxes_;
    StderrProblemReports problems_;
};

}  // namespace platform
