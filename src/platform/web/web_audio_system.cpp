/*
 * Forwards foreground changes to the output, then reports them to the page.
 */
#include "platform/web/web_audio_system.h"

#include "platform/web/web_page.h"

namespace platform {

void WebAudioSystem::setForeground(bool foreground) {
    output_.setForeground(foreground);
    pageSoundForeground(foreground);
}

}  // namespace platform
