#include "platform/win32/win32_backend.h"

#include <cstdio>

#include "platform/win32/win32_message_box.h"
#include "platform/win32/win32_own_path.h"
#include "platform/win32/win32_windows.h"

namespace platform {

Win32Backend::Win32Backend() : boxes_(showWin32MessageBox) {}

Win32Backend::~Win32Backend() = default;

Services Win32Backend::services() {
    Services services;
    services.messages = &windows_;
    services.windows = &windows_;
    services.video = &video_;
    services.audio = &audio_;
    services.store = &store_;
    services.clock = &clock_;
    services.random = &random_;
    services.boxes = &boxes_;
    services.problems = &problems_;
    services.http = http_;
    return services;
}

std::string Win32Backend::ownPath() { return win32OwnPath(); }

void Win32Backend::runUnpaced() {
    Win32VideoSystem::setUnpaced(true);
    audio_.silence();
}

void Win32Backend::print(const std::string& text) {
    // Reaches a file or pipe the program's output was sent to; nothing else.
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void Win32Backend::tell(const std::string& text, bool problem) {
    // The box shows the text as a terminal would print it, without the last line break.
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    MessageBoxA(nullptr, shown.c_str(), "Shooter", MB_OK | (problem ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace platform
