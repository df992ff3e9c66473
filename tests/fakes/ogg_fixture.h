#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Ogg Vorbis sound records encoded in the test, with the data pipeline's
// encoder, and what our decoder makes of them.
namespace fixture {

using Bytes = std::vector<std::uint8_t>;

struct OggSpec {
    std::size_t frames = 4410;
    int channels = 1;
    long rate = 44100;
    std::vector<std::string> comments = {"Length: 100\n"};
    std::uint32_t serial = 7;
};

// A tone that differs between channels and over time, so that order and
// position show in the samples. Interleaved.
std::vector<float> toneSamples(const OggSpec& spec);
Bytes oggSound(const OggSpec& spec);
// A record of frames samples long in the game's format (mono, 44100 Hz).
Bytes oggSound(std::size_t frames, std::uint32_t serial = 7);

// Every 16-bit sample the game's decoder makes of a record.
std::vector<std::int16_t> decodeWhole(const Bytes& record);

}  // namespace fixture
