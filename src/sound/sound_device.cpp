/*
 * Opens the audio system for a window and creates the source factory only once the primary format
 * is also accepted. factory_ thus marks usable output: createSource and createBuffer return null
 * without it.
 */
#include "sound/sound_device.h"

bool SoundDevice::initialize(platform::WindowHandle window) {
    // After a success a second call returns true without opening again; with no audio system it is
    // false.
    if (audio_ == nullptr || factory_) return factory_ != nullptr;
    opened_ = audio_->open(window);
    if (!opened_) return false;
    // opened_ stays true when the format is refused, so release still closes the output.
    if (!audio_->setPrimaryFormat(platform::pcm16Format(1, 44100))) return false;
    factory_ = std::make_unique<SoundSourceFactory>();
    return true;
}

void SoundDevice::release() {
    factory_.reset();
    if (audio_ != nullptr && opened_) audio_->close();
    opened_ = false;
}

std::unique_ptr<SoundSource> SoundDevice::createSource(ArchiveStream* stream) const {
    if (audio_ == nullptr || stream == nullptr || !factory_) return nullptr;
    return factory_->createSource(*stream);
}

std::unique_ptr<platform::AudioBuffer> SoundDevice::createBuffer(const platform::AudioFormat& format,
                                                                 std::uint32_t bytes, bool globalFocus) const {
    if (audio_ == nullptr || !factory_ || bytes == 0) return nullptr;
    return audio_->createBuffer(format, bytes, globalFocus);
}

void SoundDevice::setForeground(bool foreground) {
    if (audio_ != nullptr) audio_->setForeground(foreground);
}
