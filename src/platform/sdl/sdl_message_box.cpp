/*
 * Shows an error box with no parent window, converting the Windows-1252 caption and text into
 * SDL's UTF-8.
 */
#include "platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include "platform/code_page.h"

namespace platform {

void showSdlMessageBox(const std::string& caption, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, cp1252ToUtf8(caption).c_str(), cp1252ToUtf8(text).c_str(),
                             nullptr);
}

}  // namespace platform
