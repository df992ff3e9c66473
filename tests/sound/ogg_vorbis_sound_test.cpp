/*
 * Checks `OggVorbisSound` and the factory against Ogg records built by the fixture: nominal length
 * from the Length comment, stream recognition, sample conversion, incremental decoding, looping
 * and rejection of bad identification headers. Decoded samples are compared with a reference
 * decoder passed through `toSample`. `withIdentification` rewrites the first page's identification
 * packet and recomputes its checksum, so a bad channel count or rate reaches the sound through an
 * otherwise valid stream.
 */
#include <gtest/gtest.h>

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "ogg_codec.h"
#include "sound/ogg_vorbis_sound.h"
#include "sound/sound_source_factory.h"
#include "sound_fixture.h"

using fixture::Bytes;
using fixture::OggSpec;

namespace {

// `decodedBytes` decodes the whole sound and gives its size in bytes. Half of that is the number
// of 16-bit samples, which are then read in one call.
std::vector<std::int16_t> takeAll(SoundSource& source) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(source.decodedBytes()) / 2);
    source.read(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::int32_t>(out.size() * 2));
    return out;
}

// The identification header sits alone on the first page: rewrite its
// channel count or rate and seal the page again.
Bytes withIdentification(Bytes record, int channels, std::uint32_t rate) {
    // An Ogg page header is 27 fixed bytes plus a segment table whose length is byte 26. The
    // identification packet starts right after it.
    const std::size_t headerLength = 27 + record[26];
    std::uint8_t* id = record.data() + headerLength;  // 0x01 "vorbis", version, channels, rate
    // The channel count sits at byte 11, after the type byte, the six letters and the 4-byte
    // version. A negative `channels` leaves it unchanged.
    if (channels >= 0) id[11] = static_cast<std::uint8_t>(channels);
    std::memcpy(id + 12, &rate, 4);
    // The page body is the 30-byte identification packet. Recomputing the checksum keeps the
    // edited page valid to the decoder.
    ogg_page page{record.data(), static_cast<long>(headerLength), id, 30};
    ogg_page_checksum_set(&page);
    return record;
}

// Only a comment starting with "Length: " and its space counts, and the first such comment wins (5
// over 6). Leading spaces and trailing text around the number are ignored. Non-numeric text gives
// 0, and an overflowing value is clamped to the int32 maximum. The match is case-sensitive, and
// without a match the length is 30000 ms.
TEST(OggVorbisSound, TheLengthCommentGivesTheNominalLength) {
    struct Case {
        std::vector<std::string> comments;
        std::int32_t lengthMs;
    };
    const Case cases[] = {
        {{"Length: 1250\n", "Producer: us"}, 1250},
        {{"Length:1250"}, 30000},
        {{"Length:1250", "Length: 77"}, 77},
        {{"Length: 5\n", "Length: 6\n"}, 5},
        {{"Length: abc"}, 0},
        {{"Length:   -12x"}, -12},
        {{"Length: 99999999999"}, std::numeric_limits<std::int32_t>::max()},
        {{"length: 40"}, 30000},
        {{}, 30000},
    };
    for (const Case& c : cases) {
        OggSpec spec;
        spec.frames = 300;
        spec.comments = c.comments;
        OggVorbisSound sound(fixture::oggSound(spec));
        EXPECT_EQ(sound.lengthMs(), c.lengthMs) << (c.comments.empty() ? "no comment" : c.comments[0]);
        sound.decodedBytes();
        EXPECT_EQ(sound.lengthMs(), c.lengthMs) << "still known after the whole sound is decoded";
    }
}

// The factory wants "OggS" followed by a stream structure version of 0. Four bytes, a non-zero
// version and a RIFF header give no source. A bare eight-byte page start still gets a source, but
// its format stays empty and it decodes nothing.
TEST(OggVorbisSound, TheFactoryMakesSourcesOnlyOfOggStreams) {
    const Bytes ogg = fixture::oggSound(300);
    Bytes nonZeroVersion = ogg;
    nonZeroVersion[4] = 1;
    const struct {
        const char* what;
        Bytes payload;
        bool source;
    } cases[] = {
        {"an Ogg Vorbis stream", ogg, true},
        {"four bytes", Bytes{'O', 'g', 'g', 'S'}, false},
        {"a stream structure version that is not 0", nonZeroVersion, false},
        {"a wave file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"a page header and nothing else", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0}, true},
    };
    const SoundSourceFactory factory;
    for (const auto& c : cases) {
        RecordStream stream(c.payload);
        ASSERT_NE(stream.get(), nullptr);
        auto source = factory.createSource(*stream.get());
        EXPECT_EQ(source != nullptr, c.source) << c.what;
    }

    RecordStream broken(Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0});
    auto source = factory.createSource(*broken.get());
    platform::AudioFormat format;
    source->copyFormat(&format);
    EXPECT_EQ(format.channels, 0) << "headers that cannot be read leave the format empty";
    EXPECT_EQ(source->decodedBytes(), 0);
}

// Each run checks that the format is 16-bit PCM at 44100 Hz, with a block align and byte rate that
// scale with the channel count. Only the first channel of each frame is compared with the
// reference.
TEST(OggVorbisSound, SamplesMatchTheReferenceDecoderAndStereoIsInterleavedLeftThenRight) {
    for (int channels : {1, 2}) {
        OggSpec spec;
        spec.frames = 10000;  // several chunks
        spec.channels = channels;
        const Bytes record = fixture::oggSound(spec);
        RecordStream stream(record);
        auto source = SoundSourceFactory().createSource(*stream.get());
        ASSERT_NE(source, nullptr);
        platform::AudioFormat format;
        source->copyFormat(&format);
        EXPECT_EQ(format.channels, channels);
        EXPECT_EQ(format.samplesPerSec, 44100u);
        EXPECT_EQ(format.blockAlign, 2 * channels);
        EXPECT_EQ(format.avgBytesPerSec, 44100u * 2 * static_cast<std::uint32_t>(channels));

        const std::vector<std::int16_t> ours = takeAll(*source);
        const datatools::DecodedOgg reference = datatools::decodeOgg(record);
        ASSERT_EQ(ours.size(), reference.samples.size() * static_cast<std::size_t>(channels)) << channels;
        ASSERT_EQ(static_cast<std::size_t>(reference.sampleFrames), spec.frames);
        for (std::size_t i = 0; i < reference.samples.size(); ++i) {
            ASSERT_EQ(ours[i * static_cast<std::size_t>(channels)], OggVorbisSound::toSample(reference.samples[i]))
                << "frame " << i;
        }
        // Channel separation: the right samples must be at least five times closer to the right
        // tone than to the left one, summed over all frames.
        if (channels == 2) {
            // The right channel carries the other tone.
            const std::vector<float> tone = fixture::toneSamples(spec);
            double toRight = 0, toLeft = 0;
            for (std::size_t i = 0; i < spec.frames; ++i) {
                const double right = ours[2 * i + 1] / 32767.0;
                toRight += std::fabs(right - tone[2 * i + 1]);
                toLeft += std::fabs(right - tone[2 * i]);
            }
            EXPECT_LT(toRight * 5, toLeft);
        }
    }
}

// Samples are scaled by 32767 and truncated, so 0.99999 gives 32766. Values are clamped to
// [-32768, 32767], so -1.0 gives -32767 but -1.5 gives -32768, and NaN gives 0.
TEST(OggVorbisSound, FloatSamplesBecomeClampedSixteenBitValues) {
    const struct {
        float in;
        std::int16_t out;
    } cases[] = {{1.0f, 32767},  {-1.0f, -32767}, {1.5f, 32767}, {-1.5f, -32768},
                 {0.99999f, 32766}, {0.0f, 0}, {std::nanf(""), 0}, {-1e30f, -32768}};
    for (const auto& c : cases) EXPECT_EQ(OggVorbisSound::toSample(c.in), c.out) << c.in;
}

// Prefetch decodes until at least the minimum is waiting, far short of the 600000 bytes of the
// whole sound. A null destination or a zero length reads nothing, and `readAvailable` takes
// exactly what is waiting, then 0.
TEST(OggVorbisSound, ReadingTakesWhatIsWaiting) {
    OggVorbisSound sound(fixture::oggSound(300000));
    const std::int32_t waiting = sound.prefetch(1000, false);
    ASSERT_GE(waiting, 1000);
    ASSERT_LT(waiting, 600000) << "decoding stops once the minimum waits, not at the end";
    EXPECT_EQ(sound.decodedBytes(), waiting) << "bytes waiting: nothing more is decoded";

    std::vector<std::uint8_t> out(600000);
    EXPECT_EQ(sound.read(nullptr, 10), 0);
    EXPECT_EQ(sound.read(out.data(), 0), 0);
    EXPECT_EQ(sound.readAvailable(out.data(), 600000), waiting);
    EXPECT_EQ(sound.readAvailable(out.data(), 600000), 0);
}

// Reading past twice the sound's length with the loop flag set must give `whole` repeated without
// gap. After `rewind(0)` the first sample comes back.
TEST(OggVorbisSound, ALoopingSourceStartsOverWithItsFirstSamples) {
    const Bytes record = fixture::oggSound(3000);
    const std::vector<std::int16_t> whole = fixture::decodeWhole(record);
    OggVorbisSound sound{Bytes(record)};
    std::vector<std::int16_t> taken;
    std::vector<std::int16_t> part(700);
    while (taken.size() < whole.size() * 2 + 100) {
        sound.prefetch(1400, true);
        const std::int32_t got = sound.readAvailable(reinterpret_cast<std::uint8_t*>(part.data()), 1400);
        ASSERT_GT(got, 0);
        taken.insert(taken.end(), part.begin(), part.begin() + got / 2);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], whole[i % whole.size()]) << i;

    EXPECT_TRUE(sound.rewind(0));
    sound.prefetch(2, false);
    EXPECT_EQ(sound.readAvailable(reinterpret_cast<std::uint8_t*>(part.data()), 2), 2);
    EXPECT_EQ(part[0], whole[0]) << "rewind goes back to the first sample";
}

// Three channels or a rate outside 8000 to 192000 Hz leaves the format empty, and decoding and
// prefetch give no bytes. A rate of exactly 8000 is accepted.
TEST(OggVorbisSound, HostileHeadersLeaveTheSoundSilent) {
    const Bytes record = fixture::oggSound(2000);
    const struct {
        const char* what;
        int channels;
        std::uint32_t rate;
    } cases[] = {{"three channels", 3, 44100}, {"a rate below 8000", -1, 7999}, {"a rate above 192000", -1, 4000000000u}};
    for (const auto& c : cases) {
        OggVorbisSound sound(withIdentification(record, c.channels, c.rate));
        platform::AudioFormat format;
        sound.copyFormat(&format);
        EXPECT_EQ(format.channels, 0) << c.what;
        EXPECT_EQ(sound.decodedBytes(), 0) << c.what;
        EXPECT_EQ(sound.prefetch(88200, true), 0) << c.what;
    }
    OggVorbisSound accepted(withIdentification(record, -1, 8000));
    EXPECT_GT(accepted.decodedBytes(), 0) << "the lowest rate still plays";
}

TEST(OggVorbisSound, AnEffectIsCutAtSixtySecondsOfSamples) {
    // 11 seconds of samples declared as 8000 Hz last 68 seconds.
    OggVorbisSound sound(withIdentification(fixture::oggSound(500000), -1, 8000));
    // Sixty seconds of 8000 Hz mono 16-bit samples is 60 × 8000 × 2 = 960000 bytes, and decoding
    // stops there.
    const std::int32_t cap = 60 * 16000;
    EXPECT_EQ(sound.decodedBytes(), cap);
}

}  // namespace
