#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/http_client.h"
#include "platform/problem_reports.h"
#include "platform/sequence_random_source.h"
#include "platform/system_clock.h"
#include "platform/system_message_boxes.h"
#include "platform/win32/win32_audio_system.h"
#include "platform/win32/win32_key_value_store.h"
#include "platform/win32/win32_video_system.h"
#include "platform/win32/win32_window_system.h"

namespace platform {

// The game's platform on Windows itself: Win32 windows and messages,
// DirectDraw, DirectSound and the registry. A windowed program has no
// console anybody sees, so what it tells appears in a message box.
class Win32Backend final : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    Services services() override;
    std::string ownPath() override;
    // A Windows program always starts on a desktop; whether DirectDraw works
    // there is the video system's question.
    std::string displayProblem() override { return std::string(); }
    void runUnpaced() override;
    void tell(const std::string& text, bool problem) override;
    void print(const std::string& text) override;

    // Where requests to web services go (the program's own, outliving the
    // backend's use); none by default.
    void setHttp(HttpClient* http) { http_ = http; }

private:
    HttpClient* http_ = nullptr;
    Win32KeyValueStore store_;
    Win32WindowSystem windows_;
    Win32VideoSystem video_;
    Win32AudioSystem audio_;
    SystemClock clock_;
    SequenceRandomSource random_;
    SystemMessageBoxes boxes_;
    StderrProblemReports problems_;
};

}  // namespace platform
