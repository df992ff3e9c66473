/*
 * Software-mixed audio: each buffer is a mixer voice, and the system and its buffers share one
 * Shared block of mutex, mixer and open flag, so the game's calls and the backend's render take
 * the same lock. Buffers edit a staging copy between lock and unlock and write it into the voice
 * only at unlock. loseBuffers marks every voice lost, and a buffer then refuses lock, unlock and
 * play until restore.
 */
#include "platform/mixed_audio_system.h"

#include <cstring>
#include <vector>

namespace platform {

// Writes go to a private copy and reach the mixed memory only at unlock,
// under the lock, so the output never reads a half-written region.
class MixedAudioSystem::Buffer final : public AudioBuffer {
public:
    Buffer(std::shared_ptr<Shared> shared, std::shared_ptr<MixerVoice> voice)
        : shared_(std::move(shared)), voice_(std::move(voice)), staging_(voice_->size()) {}

    // Taken under the lock so render never mixes a voice while it is removed; shared_ keeps the
    // mixer alive even after the system is gone.
    ~Buffer() override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        shared_->mixer.removeVoice(voice_.get());
    }

    // Only one lock may be outstanding at a time. The range wraps at the end: with size 100,
    // offset 80 and 50 bytes, first is bytes 80 to 99 and second is bytes 0 to 29. Both regions
    // start out holding the voice's current bytes, so parts the caller does not write stay as they
    // were.
    AudioResult lock(std::uint32_t offset, std::uint32_t bytes, bool entireBuffer, AudioRegions& out) override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        // Cleared first so every failure hands back empty regions.
        out = AudioRegions();
        if (voice_->lost()) return AudioResult::BufferLost;
        const std::uint32_t size = voice_->size();
        if (entireBuffer) {
            offset = 0;
            bytes = size;
        }
        if (locked_ || offset >= size || bytes == 0 || bytes > size) return AudioResult::Failed;
        out.first = staging_.data() + offset;
        out.firstSize = bytes < size - offset ? bytes : size - offset;
        out.secondSize = bytes - out.firstSize;
        out.second = out.secondSize > 0 ? staging_.data() : nullptr;
        std::memcpy(out.first, voice_->data() + offset, out.firstSize);
        if (out.second) std::memcpy(out.second, voice_->data(), out.secondSize);
        held_ = out;
        locked_ = true;
        return AudioResult::Ok;
    }

    AudioResult unlock(std::uint8_t* first, std::uint32_t firstSize, std::uint8_t* second,
                       std::uint32_t secondSize) override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        // locked_ is cleared before the checks, so a rejected or lost unlock still ends the lock.
        if (!locked_) return AudioResult::Failed;
        locked_ = false;
        // The pointers must be the ones lock handed out, while the sizes may be smaller; second is
        // not checked when secondSize is 0.
        const bool firstFits = first == held_.first && firstSize <= held_.firstSize;
        const bool secondFits = secondSize == 0 || (second == held_.second && secondSize <= held_.secondSize);
        if (!firstFits || !secondFits) return AudioResult::Failed;
        // A voice lost between lock and unlock drops the written bytes.
        if (voice_->lost()) return AudioResult::BufferLost;
        // staging_ has the voice's layout, so first's distance into staging_ is also its offset in
        // the voice.
        const std::size_t at = static_cast<std::size_t>(first - staging_.data());
        std::memcpy(voice_->data() + at, first, firstSize);
        if (secondSize > 0) std::memcpy(voice_->data(), second, secondSize);
        return AudioResult::Ok;
    }

    AudioResult restore() override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        voice_->setLost(false);
        return AudioResult::Ok;
    }

    AudioResult play(bool looping) override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        // Lost voices refuse to start, while stop, setPosition and position still work on them.
        if (voice_->lost()) return AudioResult::BufferLost;
        voice_->play(looping);
        return AudioResult::Ok;
    }

    AudioResult stop() override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        voice_->stop();
        return AudioResult::Ok;
    }

    AudioResult setPosition(std::uint32_t bytes) override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        return voice_->setPosition(bytes) ? AudioResult::Ok : AudioResult::Failed;
    }

    AudioResult position(std::uint32_t& playCursor) override {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        playCursor = voice_->position();
        return AudioResult::Ok;
    }

private:
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<MixerVoice> voice_;
    std::vector<std::uint8_t> staging_;
    AudioRegions held_;
    bool locked_ = false;
};

MixedAudioSystem::MixedAudioSystem() : shared_(std::make_shared<Shared>()) {}

std::unique_ptr<AudioBuffer> MixedAudioSystem::createBuffer(const AudioFormat& format, std::uint32_t bytes,
                                                            bool globalFocus) {
    // The mixer is changed under the lock, but the Buffer is built outside it; null comes back
    // when the output is closed or the mixer refuses the voice.
    std::shared_ptr<MixerVoice> voice;
    {
        const std::lock_guard<std::mutex> guard(shared_->lock);
        if (!shared_->open) return nullptr;
        voice = shared_->mixer.addVoice(format, bytes, globalFocus);
    }
    if (!voice) return nullptr;
    return std::make_unique<Buffer>(shared_, std::move(voice));
}

void MixedAudioSystem::setForeground(bool foreground) {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->mixer.setForeground(foreground);
}

void MixedAudioSystem::render(std::int16_t* out, std::uint32_t frames) {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->mixer.mix(out, frames);
}

void MixedAudioSystem::loseBuffers() {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    for (const auto& voice : shared_->mixer.voices()) voice->setLost(true);
}

void MixedAudioSystem::setOpen(bool open) {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->open = open;
}

bool MixedAudioSystem::isOpen() const {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->open;
}

bool MixedAudioSystem::setOutput(std::uint16_t channels, std::uint32_t rate) {
    const std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->mixer.setOutput(channels, rate);
}

}  // namespace platform
