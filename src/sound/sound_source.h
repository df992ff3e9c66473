#pragma once

#include <cstdint>

#include "platform/audio_system.h"

// Decoded 16-bit PCM that a sound buffer or the music ring reads.
class SoundSource {
public:
    static constexpr std::int32_t kDefaultLengthMs = 30000;

    virtual ~SoundSource() = default;
    // The nominal length in milliseconds; kDefaultLengthMs when the data names none.
    virtual std::int32_t lengthMs() const = 0;
    // Stores the PCM format of the decoded bytes when out is not null.
    virtual void copyFormat(platform::AudioFormat* out) const = 0;
    // Decodes the whole sound first when nothing is waiting; the bytes waiting.
    virtual std::int32_t decodedBytes() = 0;
    // Moves up to length waiting bytes to destination; 0 for a null
    // destination or a length of 0.
    virtual std::int32_t read(std::uint8_t* destination, std::int32_t length) = 0;
    // Decodes until at least minimum bytes wait or the data ends; with loop a
    // source that has nothing left starts again from its beginning. The bytes
    // waiting.
    virtual std::int32_t prefetch(std::uint32_t minimum, bool loop) = 0;
    virtual std::int32_t readAvailable(std::uint8_t* destination, std::int32_t length) = 0;
    // Starts decoding again from the beginning of the data (ms is not honoured).
    virtual bool rewind(std::int32_t ms) = 0;
    virtual std::int32_t reserved() { return 0; }
};
