#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio_system.h"
#include "sound/sound_source.h"

class ArchiveStream;
class SoundDevice;

// One sound decoded whole into a buffer of its own. Once loaded it keeps no
// source, only the samples.
class SoundBuffer {
public:
    enum class State : std::int32_t { Empty = 1, Loaded = 2, Playing = 3, Stopped = 4 };

    SoundBuffer() = default;
    ~SoundBuffer() { unload(); }
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    void load(ArchiveStream* stream, const SoundDevice* device);
    // Loaded when the buffer is made and filled; Empty otherwise.
    void loadSource(std::unique_ptr<SoundSource> source, const SoundDevice* device);
    bool play(bool loop);
    bool stop();
    // Moves the play cursor to ms, clamped to 0..lengthMs.
    void setPositionMs(std::int32_t ms);
    void unload();

    State state() const { return state_; }
    bool looping() const { return looping_; }
    std::int32_t lengthMs() const { return lengthMs_; }

private:
    bool create(SoundSource& source, const SoundDevice& device);
    bool fill(SoundSource& source);
    void enterEmpty();

    std::unique_ptr<platform::AudioBuffer> buffer_;
    State state_ = State::Empty;
    bool looping_ = false;
    std::int32_t lengthMs_ = 0;
    std::uint32_t bytesPerSecond_ = 0;
};
