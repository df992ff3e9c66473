#include "platform/sdl/sdl_audio_system.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr Uint16 kDeviceFrames = 512;

// Sound libraries below SDL (ALSA on a machine without a sound card) write
// their complaints straight to stderr. A game without sound output runs
// silent and says nothing, so stderr points to /dev/null while the output is
// probed and opened.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

SdlAudioSystem::~SdlAudioSystem() { close(); }

bool SdlAudioSystem::open(WindowHandle) {
    if (silenced_) return false;
    const QuietStderr quiet;
    if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return started_;
}

bool SdlAudioSystem::setPrimaryFormat(const AudioFormat& format) {
    if (!started_ || !AudioMixer::playable(format)) return false;
    const QuietStderr quiet;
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
