/*
 * Gives the headless backend an off-screen device in the kFormat565 pixel format.
 */
#include "platform/headless/headless_video_system.h"

#include "platform/sdl/sdl_video_offscreen_device.h"

namespace platform {

std::unique_ptr<VideoDevice> HeadlessVideoSystem::createDevice() { return createOffscreenDevice(kFormat565); }

}  // namespace platform
