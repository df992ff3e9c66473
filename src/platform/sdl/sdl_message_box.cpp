#include <SDL.h>

#include "platform/code_page.h"
#include "platform/system_message_box.h"

namespace platform {

void showSystemMessageBox(const std::string& caption, const std::string& text) {
    // Fails quietly where no display exists; stderr has the text then.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, cp1252ToUtf8(caption).c_str(), cp1252ToUtf8(text).c_str(),
                             nullptr);
}

}  // namespace platform
