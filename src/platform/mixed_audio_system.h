#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio_mixer.h"
#include "platform/audio_system.h"

namespace platform {

// The buffers of an audio system whose output is our own software mixer.
// A backend opens the output and calls render whenever it needs samples,
// from whatever thread it runs; the one lock lives here, so the game's side
// stays single-threaded. Buffers share the mixer with the system, so a buffer
// that outlives a closed output (or the system itself) is still safe to use
// and to destroy.
class MixedAudioSystem : public AudioSystem {
public:
    MixedAudioSystem();

    std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, std::uint32_t bytes,
                                              bool globalFocus) override;
    void setForeground(bool foreground) override;

    // Mixes the next frames of output (interleaved, in the primary format's
    // channel count) and advances the play cursors.
    void render(std::int16_t* out, std::uint32_t frames);
    // Every existing buffer loses its memory, as when the output device goes
    // away underneath the game.
    void loseBuffers();

protected:
    // For the backends: whether buffers can be made, and the output format.
    void setOpen(bool open);
    bool isOpen() const;
    bool setOutput(std::uint16_t channels, std::uint32_t rate);

private:
    struct Shared {
        std::mutex lock;
        AudioMixer mixer;
        bool open = false;
    };
    class Buffer;

    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
