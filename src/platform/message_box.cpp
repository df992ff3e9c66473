#include "platform/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/code_page.h"
#include "platform/system_message_box.h"

namespace platform {
namespace {

std::function<void(const std::string&, const std::string&)>& sink() {
    static std::function<void(const std::string&, const std::string&)> s;
    return s;
}

}  // namespace

void showMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", cp1252ToUtf8(caption).c_str(), cp1252ToUtf8(text).c_str());
    if (sink()) {
        sink()(caption, text);
        return;
    }
    showSystemMessageBox(caption, text);
}

void setMessageBoxSink(std::function<void(const std::string&, const std::string&)> s) {
    sink() = std::move(s);
}

}  // namespace platform
