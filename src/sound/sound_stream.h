#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_system.h"
#include "sound/sound_source.h"

class ArchiveStream;
class SoundDevice;

// Streamed sound (the music): a ring of one second that plays round and round
// and is topped up once per frame from a source that keeps about one second
// decoded ahead. A looping source starts again at its end, so the ring never
// runs dry; without loop the stream finishes once the play cursor passes the
// end of the real data.
class SoundStream {
public:
    enum class State : std::int32_t { Empty = 1, Loaded = 2, Playing = 3, Finished = 4, Stopped = 5 };

    SoundStream() = default;
    ~SoundStream() { unload(); }
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // False only without a stream; a record that makes no sound leaves the
    // stream Empty and silent. The device makes the ring, now and after a
    // seek, gives the clock the refills are timed by, and must outlive the
    // stream's use.
    bool open(ArchiveStream* stream, const SoundDevice* device);
    void openSource(std::unique_ptr<SoundSource> source, const SoundDevice* device);
    bool play();
    bool playLooped();
    bool stop();
    // The refill, once per frame.
    void update();
    // The position in the stream, -1 without a buffer.
    std::int32_t positionMs() const;
    void seekMs(std::int32_t ms);
    void unload();

    State state() const { return state_; }
    bool isLoaded() const { return state_ != State::Empty; }
    std::uint64_t dataEnd() const { return dataEnd_; }
    std::uint64_t played() const { return played_; }
    std::uint32_t writePos() const { return writePos_; }

private:
    bool createRing();
    bool prefill();
    // Writes the whole ring from the source, silence where it has nothing;
    // the bytes it had, or -1 when the ring cannot be locked.
    std::int64_t fillRing();
    bool start(bool loop);
    void refill(std::uint32_t play);
    void write(std::uint32_t free);
    // Reads up to bytes from the source, going round when it loops.
    std::uint32_t take(std::uint8_t* destination, std::uint32_t bytes);
    // After frames stood still for longer than the ring holds.
    void resume();
    void enterEmpty();

    const SoundDevice* device_ = nullptr;
    std::unique_ptr<platform::AudioBuffer> buffer_;
    State state_ = State::Empty;
    std::int32_t lengthMs_ = 0;
    std::uint32_t sampleRate_ = 0;
    std::uint32_t bytesPerSecond_ = 0;
    std::uint32_t bufferBytes_ = 0;
    // Stream byte counts: 64 bits, so that a game left running for days does
    // not see them wrap and take the music for finished.
    std::uint64_t dataEnd_ = 0;
    std::uint64_t played_ = 0;
    std::uint32_t lastPlayCursor_ = 0;
    std::uint32_t writePos_ = 0;
    bool looping_ = false;
    std::uint32_t lastUpdateTick_ = 0;
    std::unique_ptr<SoundSource> source_;
};
