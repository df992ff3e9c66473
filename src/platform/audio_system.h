#pragma once

#include <cstdint>
#include <memory>

#include "platform/messages.h"

namespace platform {

// The layout of PCM samples, field for field what the game's sound code
// compares and copies: format tag 1 is PCM.
struct AudioFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

constexpr std::uint16_t kFormatPcm = 1;

// 16-bit PCM with the given channel count and rate.
inline AudioFormat pcm16Format(std::uint16_t channels, std::uint32_t rate) {
    AudioFormat f;
    f.formatTag = kFormatPcm;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = 16;
    f.blockAlign = static_cast<std::uint16_t>(channels * 2);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

enum class AudioResult { Ok, Failed, BufferLost };

// What a lock hands out: the range from the offset to the buffer's end, and
// the rest from the buffer's start when the range wraps.
struct AudioRegions {
    std::uint8_t* first = nullptr;
    std::uint32_t firstSize = 0;
    std::uint8_t* second = nullptr;
    std::uint32_t secondSize = 0;
};

// One secondary buffer of sound samples that the output mixes while it plays.
// Destroying it stops it and gives up its memory.
class AudioBuffer {
public:
    virtual ~AudioBuffer() = default;

    // Regions to write [offset, offset + bytes) into, wrapping at the end;
    // entireBuffer ignores both and hands out the whole buffer as the first
    // region. BufferLost until restore when the buffer's memory was lost;
    // Failed for a range that does not fit or a lock already held.
    virtual AudioResult lock(std::uint32_t offset, std::uint32_t bytes, bool entireBuffer, AudioRegions& out) = 0;
    // Commits exactly firstSize bytes of the first region and secondSize of
    // the second; the rest of the locked range keeps what it held.
    virtual AudioResult unlock(std::uint8_t* first, std::uint32_t firstSize, std::uint8_t* second,
                               std::uint32_t secondSize) = 0;
    // Makes a lost buffer lockable again; its content is then undefined.
    virtual AudioResult restore() = 0;
    // Plays from the play cursor, once to the end or repeating the buffer.
    virtual AudioResult play(bool looping) = 0;
    virtual AudioResult stop() = 0;
    // Byte offsets; a position at or behind the end is refused.
    virtual AudioResult setPosition(std::uint32_t bytes) = 0;
    virtual AudioResult position(std::uint32_t& playCursor) = 0;
};

// The sound output: secondary buffers mixed into one primary format.
// Every operation reports failure by its result and writes nothing anywhere.
class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    // Opens the default output for the window. False without one.
    virtual bool open(WindowHandle window) = 0;
    // The format of the mixed output; false when the output cannot take it.
    virtual bool setPrimaryFormat(const AudioFormat& format) = 0;
    // Null when nothing is open, for zero bytes, or for a format the mixer
    // cannot play (16-bit PCM, 1 or 2 channels, 8000 to 192000 Hz). A buffer
    // without global focus is silent while the game's window is in the
    // background.
    virtual std::unique_ptr<AudioBuffer> createBuffer(const AudioFormat& format, std::uint32_t bytes,
                                                      bool globalFocus) = 0;
    virtual void setForeground(bool foreground) = 0;
    // Ends the output. Buffers made before stay valid and harmless: they keep
    // their state but nothing hears them.
    virtual void close() = 0;
};

}  // namespace platform
