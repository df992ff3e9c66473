#pragma once

#include <memory>

#include "platform/video_system.h"

namespace platform {

// Video in memory: real off-screen surfaces the game draws into and nobody
// sees, in the game's 16-bit format.
class HeadlessVideoSystem final : public VideoSystem {
public:
    Availability availability() const override { return Availability::Ready; }
    std::unique_ptr<VideoDevice> createDevice() override;
};

}  // namespace platform
