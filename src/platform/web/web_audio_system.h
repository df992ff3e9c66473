#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_system.h"

namespace platform {

// SDL's sound output in the page, which also tells the page whether the
// game's effects are heard: they fall silent while the page is in the
// background (another tab, a minimised browser), which the page shows to
// whoever watches it.
class WebAudioSystem final : public AudioSystem {
public:
    explicit WebAudioSystem(AudioSystem& output) : output_(output) {}

    bool open(WindowHandle window) override { return output_.open(window); }
    bool setPrimaryFormat(const AudioFormat& format) override { return output_.setPrimaryFormat(format); }
    std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, std::uint32_t bytes,
                                              bool globalFocus) override {
        return output_.createBuffer(format, bytes, globalFocus);
    }
    void setForeground(bool foreground) override;
    void close() override { output_.close(); }

private:
    AudioSystem& output_;
};

}  // namespace platform
