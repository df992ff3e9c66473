/*
 * Prints each box to stderr as "caption: text" in UTF-8, then passes the unconverted texts to the
 * platform's box if one was given.
 */
#include "platform/system_message_boxes.h"

#include <cstdio>

#include "platform/code_page.h"

namespace platform {

void SystemMessageBoxes::show(const std::string& caption, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", cp1252ToUtf8(caption).c_str(), cp1252ToUtf8(text).c_str());
    if (box_ != nullptr) box_(caption, text);
}

}  // namespace platform
