#pragma once

#include <SDL.h>

#include "platform/mixed_audio_system.h"

namespace platform {

// The sound output on SDL2: one device opened in the primary format, whose
// callback pulls the mixed samples. The device buffer is short (512 frames at
// 44100 Hz, about 12 ms) so that an effect is heard right after its trigger.
// Without an audio driver that opens (no sound card) open or setPrimaryFormat
// fails quietly and the game stays silent.
class SdlAudioSystem final : public MixedAudioSystem {
public:
    SdlAudioSystem() = default;
    ~SdlAudioSystem() override;
    SdlAudioSystem(const SdlAudioSystem&) = delete;
    SdlAudioSystem& operator=(const SdlAudioSystem&) = delete;

    bool open(WindowHandle window) override;
    // From now on no device opens: the game runs silent, as without a sound card.
    void silence() { silenced_ = true; }
    bool setPrimaryFormat(const AudioFormat& format) override;
    void close() override;

private:
    static void SDLCALL fill(void* self, Uint8* stream, int length);
    void closeDevice();

    bool started_ = false;
    bool silenced_ = false;
    SDL_AudioDeviceID device_ = 0;
    std::uint16_t channels_ = 1;
};

}  // namespace platform
