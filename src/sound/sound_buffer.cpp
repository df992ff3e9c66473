/*
 * Turns a sound source into one platform audio buffer: create asks the source for its whole
 * decoded size and makes a buffer of exactly that size, then fill locks it whole and reads the
 * samples in. The source is a by-value parameter of loadSource, so it is destroyed when loading
 * returns. state_ follows the calls made here: Loaded after a fill, Playing after play, Stopped
 * after stop.
 */
#include "sound/sound_buffer.h"

#include <algorithm>

#include "sound/buffer_lock.h"
#include "sound/sound_device.h"

void SoundBuffer::load(ArchiveStream* stream, const SoundDevice* device) {
    loadSource(device ? device->createSource(stream) : nullptr, device);
}

void SoundBuffer::loadSource(std::unique_ptr<SoundSource> source, const SoundDevice* device) {
    unload();
    if (!source || device == nullptr) return;
    if (create(*source, *device) && fill(*source)) {
        state_ = State::Loaded;
    } else {
        // create may already have set the length and rate, so enterEmpty runs again although
        // unload left the state Empty.
        buffer_.reset();
        enterEmpty();
    }
}

bool SoundBuffer::create(SoundSource& source, const SoundDevice& device) {
    platform::AudioFormat format;
    source.copyFormat(&format);
    const std::int32_t bytes = source.decodedBytes();
    if (bytes <= 0) return false;
    buffer_ = device.createBuffer(format, static_cast<std::uint32_t>(bytes), false);
    if (!buffer_) return false;
    lengthMs_ = source.lengthMs();
    bytesPerSecond_ = format.avgBytesPerSec;
    return true;
}

bool SoundBuffer::fill(SoundSource& source) {
    platform::AudioRegions regions;
    // Offset 0 and size 0 with entireBuffer lock the whole buffer; samples go into the first
    // region only.
    if (!lockWithRetry(*buffer_, 0, 0, true, regions) || regions.first == nullptr) return false;
    source.read(regions.first, static_cast<std::int32_t>(regions.firstSize));
    buffer_->unlock(regions.first, regions.firstSize, regions.second, regions.secondSize);
    return true;
}

bool SoundBuffer::play(bool loop) {
    if (!buffer_ || state_ == State::Empty) return false;
    if (buffer_->play(loop) != platform::AudioResult::Ok) return false;
    looping_ = loop;
    state_ = State::Playing;
    return true;
}

bool SoundBuffer::stop() {
    if (state_ != State::Playing || !buffer_) return false;
    if (buffer_->stop() != platform::AudioResult::Ok) return false;
    state_ = State::Stopped;
    return true;
}

void SoundBuffer::setPositionMs(std::int32_t ms) {
    if (bytesPerSecond_ == 0 || !buffer_) return;
    ms = std::max(0, std::min(ms, lengthMs_));
    // At 88200 bytes per second, 500 ms is byte 44100.
    buffer_->setPosition(static_cast<std::uint32_t>(bytesPerSecond_ * static_cast<double>(ms) * 0.001));
}

void SoundBuffer::unload() {
    if (state_ == State::Empty) return;
    // Stopping before release is tried only when play last succeeded.
    if (state_ == State::Playing && buffer_) buffer_->stop();
    buffer_.reset();
    enterEmpty();
}

void SoundBuffer::enterEmpty() {
    state_ = State::Empty;
    lengthMs_ = 0;
    bytesPerSecond_ = 0;
}
