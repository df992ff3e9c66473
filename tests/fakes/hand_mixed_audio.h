#pragma once

#include <cstdint>
#include <vector>

#include "platform/mixed_audio_system.h"

// The software mixer with no output thread: tests pump it by hand and read
// what it mixed. Opening succeeds unless a step is told to fail.
class HandMixedAudio final : public platform::MixedAudioSystem {
public:
    bool open(platform::WindowHandle window) override;
    bool setPrimaryFormat(const platform::AudioFormat& format) override;
    void close() override;

    // Mixes frames of output and appends them to captured.
    void pump(std::uint32_t frames);

    std::vector<std::int16_t> captured;
    bool failOpen = false;
    bool failFormat = false;
    int closes = 0;
    platform::AudioFormat primary;
};
