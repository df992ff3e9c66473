#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_system.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "sound/sound_source.h"
#include "sound/sound_source_factory.h"

class ArchiveStream;

// The sound output of the game. Without an audio system, or when it does not
// open, there is no source factory: every load leaves its channel silent and
// the game runs without a word about it.
class SoundDevice {
public:
    // clock: the game's, which the streams time their refills by; it
    // outlives the device.
    SoundDevice(platform::AudioSystem* audio, platform::Clock& clock) : audio_(audio), clock_(clock) {}
    ~SoundDevice() { release(); }
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Opens the output for window in the primary format (16-bit mono PCM at
    // 44100 Hz). False when there is none; the caller carries on silently.
    bool initialize(platform::WindowHandle window);
    // Ends the output; buffers made before stay harmless. Safe to call twice.
    void release();

    // Null without an output or for a record that is not a sound.
    std::unique_ptr<SoundSource> createSource(ArchiveStream* stream) const;
    // Null without an output or for a format it cannot play.
    std::unique_ptr<platform::AudioBuffer> createBuffer(const platform::AudioFormat& format, std::uint32_t bytes,
                                                        bool globalFocus) const;
    // Effects are heard only while the game's window is in the foreground.
    void setForeground(bool foreground);
    platform::Clock& clock() const { return clock_; }

private:
    platform::AudioSystem* audio_;
    platform::Clock& clock_;
    bool opened_ = false;
    std::unique_ptr<SoundSourceFactory> factory_;
};
