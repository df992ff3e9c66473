/*
 * Routes message boxes: each text goes to stderr in UTF-8, then to a test sink if one is set,
 * otherwise to the platform's box, if any.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/code_page.h"

namespace platform {
namespace {

// Function-local statics are built on first use, so a setter called during other static setup
// finds them ready.
std::function<void(const std::string&, const std::string&)>& sink() {
    static std::function<void(const std::string&, const std::string&)> s;
    return s;
}

std::function<void(const std::string&, const std::string&)>& systemBox() {
    static std::function<void(const std::string&, const std::string&)> box;
    return box;
}

}  // namespace

void showMessageBox(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", cp1252ToUtf8(caption).c_str(), cp1252ToUtf8(text).c_str());
    if (sink()) {
        sink()(caption, text);
        return;
    }
    if (systemBox()) systemBox()(caption, text);
}

void setSystemMessageBox(std::function<void(const std::string&, const std::string&)> box) {
    systemBox() = std::move(box);
}

void setMessageBoxSink(std::function<void(const std::string&, const std::string&)> s) {
    sink() = std::move(s);
}

}  // namespace platform
