#include "platform/win32/win32_windows.h"

#include <cstdio>
#include <utility>

#include "platform/message_box.h"

namespace platform {
namespace {

std::function<void(const std::string&, const std::string&)>& sink() {
    static std::function<void(const std::string&, const std::string&)> s;
    return s;
}

}  // namespace

void showMessageBox(const std::string& caption, const std::string& text) {
    if (sink()) {
        sink()(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

void setMessageBoxSink(std::function<void(const std::string&, const std::string&)> s) { sink() = std::move(s); }

}  // namespace platform
