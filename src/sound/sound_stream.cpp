#include "sound/sound_stream.h"

#include <algorithm>
#include <cstring>

#include "sound/buffer_lock.h"
#include "sound/sound_device.h"

namespace {

// The refill measures the play cursor's movement modulo the ring. When frames
// stood still for nearly as long as the ring lasts (a stalled machine, a
// minimised window), the cursor may have gone round: the ring then repeated
// what it held, and the stream starts the ring afresh where the music had got
// to. The margin covers the output pulling its samples in bursts.
constexpr std::uint32_t kStallMarginMs = 50;

}  // namespace

bool SoundStream::open(ArchiveStream* stream, const SoundDevice* device) {
    if (stream == nullptr) return false;
    openSource(device ? device->createSource(stream) : nullptr, device);
    return true;
}

void SoundStream::openSource(std::unique_ptr<SoundSource> source, const SoundDevice* device) {
    unload();
    if (!source || device == nullptr) return;
    source_ = std::move(source);
    device_ = device;
    if (createRing() && prefill()) {
        state_ = State::Loaded;
        return;
    }
    buffer_.reset();
    source_.reset();
    enterEmpty();
}

bool SoundStream::createRing() {
    if (!source_ || device_ == nullptr) return false;
    lengthMs_ = 0;
    sampleRate_ = bytesPerSecond_ = bufferBytes_ = 0;
    dataEnd_ = played_ = 0;
    lastPlayCursor_ = writePos_ = 0;
    platform::AudioFormat format;
    source_->copyFormat(&format);
    bufferBytes_ = static_cast<std::uint32_t>(format.avgBytesPerSec * 1000 * 0.001);
    if (bufferBytes_ % 4 != 0) bufferBytes_ += 4 - bufferBytes_ % 4;
    buffer_ = device_->createBuffer(format, bufferBytes_, true);
    if (!buffer_) return false;
    lengthMs_ = source_->lengthMs();
    sampleRate_ = format.samplesPerSec;
    bytesPerSecond_ = format.avgBytesPerSec;
    return true;
}

std::int64_t SoundStream::fillRing() {
    source_->prefetch(bufferBytes_, looping_);
    platform::AudioRegions regions;
    if (!lockWithRetry(*buffer_, 0, 0, true, regions) || regions.first == nullptr) return -1;
    const std::uint32_t taken = take(regions.first, regions.firstSize);
    if (taken < regions.firstSize) std::memset(regions.first + taken, 0, regions.firstSize - taken);
    buffer_->unlock(regions.first, regions.firstSize, regions.second, regions.secondSize);
    source_->prefetch(bufferBytes_, looping_);
    return taken;
}

bool SoundStream::prefill() {
    if (!source_ || !buffer_) return false;
    const std::int64_t got = fillRing();
    if (got < 0) return false;
    dataEnd_ = static_cast<std::uint64_t>(got);
    return true;
}

bool SoundStream::start(bool loop) {
    if (!buffer_ || !source_) return false;
    looping_ = loop;
    lastUpdateTick_ = device_->clock().tickCount();
    if (loop) {
        source_->prefetch(bufferBytes_, true);
        // Right after opening or seeking the data ends inside the ring: the
        // next pass is written directly behind it, so a sound shorter than
        // the ring loops without a gap. A stopped stream goes on from where
        // its last refill ended.
        if (played_ == 0 && lastPlayCursor_ == 0 && dataEnd_ <= bufferBytes_) {
            writePos_ = static_cast<std::uint32_t>(dataEnd_);
        }
        std::uint32_t play = 0;
        if (buffer_->position(play) == platform::AudioResult::Ok) refill(play);
        if (!buffer_) return false;  // a stopped stream whose data had run out finished there
    }
    return buffer_->play(true) == platform::AudioResult::Ok;
}

bool SoundStream::play() {
    if (state_ != State::Loaded && state_ != State::Stopped) return false;
    if (!start(false)) return false;
    state_ = State::Playing;
    return true;
}

bool SoundStream::playLooped() {
    if (state_ != State::Loaded && state_ != State::Stopped) return false;
    if (!start(true)) return false;
    state_ = State::Playing;
    return true;
}

bool SoundStream::stop() {
    if (state_ != State::Playing || !buffer_) return false;
    if (buffer_->stop() != platform::AudioResult::Ok) return false;
    state_ = State::Stopped;
    return true;
}

void SoundStream::update() {
    if (!source_ || !buffer_) return;
    const std::uint32_t now = device_->clock().tickCount();
    const std::uint32_t ringMs = static_cast<std::uint32_t>(std::uint64_t{bufferBytes_} * 1000 / bytesPerSecond_);
    const std::uint32_t since = now - lastUpdateTick_;
    lastUpdateTick_ = now;
    if (state_ == State::Playing && since + kStallMarginMs >= ringMs) {
        resume();
        return;
    }
    std::uint32_t play = 0;
    if (buffer_->position(play) != platform::AudioResult::Ok) return;
    refill(play);
}

void SoundStream::refill(std::uint32_t play) {
    played_ += play >= lastPlayCursor_ ? play - lastPlayCursor_ : bufferBytes_ - lastPlayCursor_ + play;
    const std::uint32_t free = play >= writePos_ ? play - writePos_ : bufferBytes_ - writePos_ + play;
    if (played_ > dataEnd_) {
        // Without loop the data has run out and the cursor is past its end.
        buffer_->stop();
        buffer_.reset();
        state_ = State::Finished;
        return;
    }
    if (free > 0) write(free);
    lastPlayCursor_ = play;
    if (writePos_ >= bufferBytes_) writePos_ -= bufferBytes_;
    source_->prefetch(bufferBytes_, looping_);
}

void SoundStream::write(std::uint32_t free) {
    platform::AudioRegions regions;
    if (!lockWithRetry(*buffer_, writePos_ % bufferBytes_, free, false, regions)) return;
    std::uint32_t first = 0;
    if (regions.firstSize > 0 && regions.first != nullptr) {
        const std::uint32_t taken = take(regions.first, regions.firstSize);
        if (taken < regions.firstSize) std::memset(regions.first + taken, 0, regions.firstSize - taken);
        dataEnd_ += taken;
        first = regions.firstSize;
    }
    std::uint32_t second = 0;
    if (regions.secondSize > 0 && regions.second != nullptr) {
        const std::uint32_t got = take(regions.second, regions.secondSize);
        if (got == 0) {
            std::memset(regions.second, 0, regions.secondSize);
            second = regions.secondSize;
        } else {
            // Only what the source had is committed; the next refill goes on
            // from there.
            dataEnd_ += got;
            second = got;
        }
    }
    writePos_ += first + second;
    buffer_->unlock(regions.first, first, regions.second, second);
}

std::uint32_t SoundStream::take(std::uint8_t* destination, std::uint32_t bytes) {
    std::uint32_t taken = 0;
    while (taken < bytes) {
        const std::int32_t got = source_->readAvailable(destination + taken, static_cast<std::int32_t>(bytes - taken));
        if (got > 0) {
            taken += static_cast<std::uint32_t>(got);
            continue;
        }
        // A looping source that ran dry inside the region starts over right
        // here, so the seam has neither silence nor a repeat.
        if (!looping_ || source_->prefetch(bufferBytes_, true) <= 0) break;
    }
    return taken;
}

void SoundStream::resume() {
    // Everything written was heard while the frames stood still; the ring is
    // written anew from where the music had got to and plays from its start.
    buffer_->stop();
    buffer_->setPosition(0);
    played_ = dataEnd_;
    lastPlayCursor_ = 0;
    writePos_ = 0;
    const std::int64_t got = fillRing();
    if (got > 0) dataEnd_ += static_cast<std::uint64_t>(got);
    buffer_->play(true);
}

std::int32_t SoundStream::positionMs() const {
    if (sampleRate_ == 0 || !buffer_ || bytesPerSecond_ == 0) return -1;
    std::uint32_t play = 0;
    if (buffer_->position(play) != platform::AudioResult::Ok) return -1;
    const std::uint32_t d = play >= lastPlayCursor_ ? play - lastPlayCursor_ : bufferBytes_ - lastPlayCursor_ + play;
    const std::uint64_t ms = (played_ + d) * 1000 / bytesPerSecond_;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(ms, INT32_MAX));
}

void SoundStream::seekMs(std::int32_t ms) {
    if (!source_) return;
    if (buffer_) {
        buffer_->stop();
        buffer_->setPosition(0);
    }
    source_->rewind(ms);
    if (!buffer_ && !createRing()) {
        unload();
        return;
    }
    prefill();
    lastPlayCursor_ = 0;
    writePos_ = 0;
    played_ = static_cast<std::uint64_t>(bytesPerSecond_ * static_cast<double>(std::max(ms, 0)) * 0.001);
    dataEnd_ = bufferBytes_ + played_;
    if (state_ == State::Playing) {
        start(false);
    } else if (state_ == State::Finished) {
        state_ = State::Loaded;
    }
}

void SoundStream::unload() {
    if (state_ == State::Empty) return;
    if (state_ == State::Playing && buffer_) buffer_->stop();
    buffer_.reset();
    source_.reset();
    enterEmpty();
}

void SoundStream::enterEmpty() {
    state_ = State::Empty;
    lengthMs_ = 0;
    sampleRate_ = bytesPerSecond_ = bufferBytes_ = 0;
    dataEnd_ = played_ = 0;
    lastPlayCursor_ = writePos_ = 0;
    looping_ = false;
}
