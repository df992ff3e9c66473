/*
 * Builds Ogg Vorbis test records. toneSamples makes an interleaved float tone. oggSound encodes it
 * with the pipeline's encoder, using the spec's channels, rate, comments and stream serial.
 * decodeWhole runs the game's decoder over a record to get its 16-bit samples.
 */
#include "fakes/ogg_fixture.h"

#include <cmath>

#include "ogg_codec.h"
#include "sound/ogg_vorbis_sound.h"

namespace fixture {

std::vector<float> toneSamples(const OggSpec& spec) {
    std::vector<float> samples(spec.frames * static_cast<std::size_t>(spec.channels));
    for (std::size_t i = 0; i < spec.frames; ++i) {
        for (int c = 0; c < spec.channels; ++c) {
            const double t = static_cast<double>(i) / static_cast<double>(spec.rate);
            const double hz = c == 0 ? 440.0 : 660.0;
            // The amplitude rises from 0.2 at the first frame toward 0.8 at the last, so position
            // shows in the samples; e.g. halfway through it is 0.5. Channel 0 plays 440 Hz, every
            // other channel 660 Hz.
            const double envelope = 0.2 + 0.6 * static_cast<double>(i) / static_cast<double>(spec.frames);
            samples[i * static_cast<std::size_t>(spec.channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(envelope * std::sin(2.0 * M_PI * hz * t));
        }
    }
    return samples;
}

Bytes oggSound(const OggSpec& spec) {
    datatools::OggSettings settings;
    settings.channels = spec.channels;
    settings.rate = spec.rate;
    settings.comments = spec.comments;
    return datatools::encodeOgg(toneSamples(spec), spec.serial, settings);
}

Bytes oggSound(std::size_t frames, std::uint32_t serial) {
    OggSpec spec;
    spec.frames = frames;
    spec.serial = serial;
    return oggSound(spec);
}

std::vector<std::int16_t> decodeWhole(const Bytes& record) {
    OggVorbisSound sound{Bytes(record)};
    // decodedBytes is halved because each 16-bit sample takes two bytes.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(sound.decodedBytes()) / 2);
    sound.read(reinterpret_cast<std::uint8_t*>(samples.data()), static_cast<std::int32_t>(samples.size() * 2));
    return samples;
}

}  // namespace fixture
