#pragma once

#include <cstdint>

#include "platform/audio_system.h"

// A lock that survives one loss of the buffer's memory: restore, then lock
// once more. False when that fails too; the caller skips its write.
inline bool lockWithRetry(platform::AudioBuffer& buffer, std::uint32_t offset, std::uint32_t bytes,
                          bool entireBuffer, platform::AudioRegions& regions) {
    platform::AudioResult result = buffer.lock(offset, bytes, entireBuffer, regions);
    if (result == platform::AudioResult::BufferLost) {
        buffer.restore();
        result = buffer.lock(offset, bytes, entireBuffer, regions);
    }
    return result == platform::AudioResult::Ok;
}
