#include "platform/sdl/sdl_audio_system.h"

namespace platform {

namespace {

constexpr Uint16 kDeviceFrames = 512;

}  // namespace

SdlAudioSystem::~SdlAudioSystem() { close(); }

bool SdlAudioSystem::open(WindowHandle) {
    if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return started_;
}

bool SdlAudioSystem::setPrimaryFormat(const AudioFormat& format) {
    if (!started_ || !AudioMixer::playable(format)) return false;
    closeDevice();
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.samplesPerSec);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = kDeviceFrames;
    wanted.callback = &SdlAudioSystem::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts from our format to whatever the
    // hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    channels_ = format.channels;
    setOutput(format.channels, format.samplesPerSec);
    setOpen(true);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioSystem::fill(void* self, Uint8* stream, int length) {
    auto* system = static_cast<SdlAudioSystem*>(self);
    const auto frames = static_cast<std::uint32_t>(length) / (2u * system->channels_);
    system->render(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SdlAudioSystem::closeDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void SdlAudioSystem::close() {
    setOpen(false);
    closeDevice();
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started_ = false;
    }
}

}  // namespace platform
