/*
 * Checks `SoundStream`, which keeps a one-second ring of the game's format filled from a
 * `SoundSource`. `update` refills the ring up to the play cursor, and the rig's `frame` mixes
 * output, advances the manual clock and refills in that order. `ScriptedSource` hands out a
 * numbered, never-silent pattern limited by `available`, so tests can starve the stream and see
 * which bytes were committed. Other tests play real Ogg records looped, through a ring loss,
 * across the tick wrap and after a long stall.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "archive/data_format.h"
#include "fakes/manual_clock.h"
#include "sound/sound_stream.h"
#include "sound_fixture.h"

using fixture::Bytes;

namespace {

// 44100 mono frames of 2 bytes each.
constexpr std::uint32_t kRing = 88200;  // one second of the game's format

// A source that hands out a numbered pattern (frame n of the stream holds
// n % 30000 + 1, never silence) and only as many bytes as the test allows.
class ScriptedSource final : public SoundSource {
public:
    std::int32_t lengthMs() const override { return 1000; }
    void copyFormat(platform::AudioFormat* out) const override {
        if (out) *out = platform::pcm16Format(1, 44100);
    }
    std::int32_t decodedBytes() override { return available; }
    std::int32_t read(std::uint8_t* destination, std::int32_t length) override {
        return readAvailable(destination, length);
    }
    // Ignores both arguments and reports whatever the test has made available.
    std::int32_t prefetch(std::uint32_t, bool) override { return available; }
    std::int32_t readAvailable(std::uint8_t* destination, std::int32_t length) override {
        // Takes the smaller of the request and the supply, rounded down to whole 16-bit samples.
        const std::int32_t n = std::min(length, available) & ~1;
        for (std::int32_t i = 0; i < n; i += 2) {
            // The frame number is the byte offset so far divided by 2, so consecutive reads
            // continue the pattern.
            const auto v = static_cast<std::uint16_t>(pattern((handedOut + static_cast<std::uint32_t>(i)) / 2));
            destination[i] = static_cast<std::uint8_t>(v & 0xFF);
            destination[i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        handedOut += static_cast<std::uint32_t>(n);
        available -= n;
        return n;
    }
    bool rewind(std::int32_t) override { return true; }

    // Adding 1 keeps every value in 1 to 30000, so a zero in the output always means silence
    // written by the stream.
    static std::int16_t pattern(std::uint32_t frame) { return static_cast<std::int16_t>(frame % 30000 + 1); }

    std::int32_t available = 0;
    std::uint32_t handedOut = 0;
};

// The music on the hand-driven mixer, with frames of the game around it:
// each frame mixes some output, moves the clock and refills the ring.
class StreamRig : public ::testing::Test {
protected:
    // Mixing before the refill lets `update` see where the cursor has moved since the last frame.
    void frame(std::uint32_t frames, std::uint32_t ms = 16) {
        out.audio.pump(frames);
        clock.advance(ms);
        stream.update();
    }
    const std::vector<std::int16_t>& captured() const { return out.audio.captured; }
    // The stream takes ownership of the source, and the returned pointer lets the test change
    // `available` afterwards.
    ScriptedSource* openScripted(std::int32_t available) {
        auto source = std::make_unique<ScriptedSource>();
        source->available = available;
        ScriptedSource* raw = source.get();
        stream.openSource(std::move(source), &out.device);
        return raw;
    }

    ManualClock clock;
    HandSoundDevice out{clock};
    SoundStream stream;
};

// The game's loop: about 60 frames a second, each refilling the ring.
TEST_F(StreamRig, LoopedMusicIsTheDecodedSoundRepeatedWithoutGapOrRepetition) {
    // 735 frames is one sixtieth of a second at 44100 Hz. Output runs for three passes of the
    // sound plus three rings, and must equal `whole` repeated with no gap or repeat. This holds
    // whether the ring memory is lost once after 40 frames or the tick counter wraps during
    // playback.
    const struct {
        const char* what;
        std::size_t frames;
        bool loseBuffersOnce;
        std::uint32_t startTick;
    } cases[] = {{"longer than the ring", 70000, false, 1000},
                 {"shorter than the ring", 9000, false, 1000},
                 {"after the ring memory was lost", 30000, true, 1000},
                 {"across the tick wrap", 70000, false, 0xFFFFFFFFu - 500}};
    for (const auto& c : cases) {
        out.audio.captured.clear();
        clock.set(c.startTick);
        const Bytes record = fixture::oggSound(c.frames);
        const std::vector<std::int16_t> whole = fixture::decodeWhole(record);
        ASSERT_EQ(whole.size(), c.frames);
        RecordStream record_(record, dataformat::tag::kMusic);
        ASSERT_TRUE(stream.open(record_.get(), &out.device));
        ASSERT_EQ(stream.state(), SoundStream::State::Loaded);
        ASSERT_TRUE(stream.playLooped());
        while (captured().size() < 3 * c.frames + 3 * kRing) {
            if (c.loseBuffersOnce && captured().size() == 735 * 40) out.audio.loseBuffers();
            frame(735);
        }
        for (std::size_t i = 0; i < captured().size(); ++i) {
            ASSERT_EQ(captured()[i], whole[i % whole.size()]) << c.what << ", output frame " << i;
        }
        EXPECT_EQ(stream.state(), SoundStream::State::Playing) << c.what << ": a looped stream never finishes";
        stream.unload();
    }
}

// `played` keeps counting bytes when the cursor wraps. For example, 64000 frames are 128000 bytes,
// which puts `writePos` at 128000 - 88200 = 39800. Between refills `positionMs` also counts the
// cursor's move since the last refill.
TEST_F(StreamRig, ThePlayCursorIsCountedAcrossTheEndOfTheRing) {
    openScripted(10 * static_cast<std::int32_t>(kRing));
    EXPECT_EQ(stream.positionMs(), 0);
    ASSERT_TRUE(stream.play());
    std::uint32_t frames = 0;
    for (std::uint32_t step : {30000u, 14000u, 20000u, 1u, 40000u}) {  // wraps after 44100
        frame(step);
        frames += step;
        EXPECT_EQ(stream.played(), 2ull * frames);
        EXPECT_EQ(stream.writePos(), 2 * frames % kRing) << "the ring is topped up to the cursor";
    }
    out.audio.pump(22050);
    EXPECT_EQ(stream.positionMs(), static_cast<std::int32_t>((frames + 22050) * 1000ull / 44100))
        << "between refills the position counts the cursor's move since the last one";
}

// After 30000 frames, ring [0, 60000) is refilled but only 20000 bytes are available. The rest of
// the first region is written as silence, so `writePos` is 60000 and `dataEnd` grows by 20000.
// Output index 44100 starts the new data: 10000 pattern frames, then zeros.
TEST_F(StreamRig, MissingBytesAreSilenceInTheFirstRegionAndLeftUncommittedInTheSecond) {
    ScriptedSource* source = openScripted(static_cast<std::int32_t>(kRing));
    ASSERT_TRUE(stream.play());
    // Ring [0, 60000) is refilled while the source has only 20000 bytes.
    source->available = 20000;
    frame(30000);
    EXPECT_EQ(stream.dataEnd(), kRing + 20000);
    EXPECT_EQ(stream.writePos(), 60000u) << "the whole first region counts as written";
    frame(14100 + 10000 + 100);  // the rest of the prefill, the 10000 new frames, 100 of silence
    const std::size_t start = 30000 + 14100;
    EXPECT_EQ(captured()[start + 9999], ScriptedSource::pattern(44100 + 9999));
    EXPECT_EQ(captured()[start + 10000], 0);

    // Now the range wraps: [48400, 88200) and [0, 48400 + ...). The source
    // has the first region and 5000 bytes more.
    stream.unload();
    out.audio.captured.clear();
    source = openScripted(static_cast<std::int32_t>(kRing));
    ASSERT_TRUE(stream.play());
    source->available = 60000;
    frame(30000);  // writes ring [0, 60000): stream bytes 88200 to 148200
    source->available = 28200 + 5000;
    // 70000 frames played put the cursor at 140000 - 88200 = 51800. The 33200 bytes fill [60000,
    // 88200) and 5000 bytes of [0, 51800), and the rest is left uncommitted.
    frame(40000);  // cursor at 51800: regions [60000, 88200) and [0, 51800)
    EXPECT_EQ(stream.writePos(), 5000u) << "only what the source had is committed in the second region";
    EXPECT_EQ(stream.dataEnd(), kRing + 60000 + 33200);
    // Play on without refills up to ring offset 5000 and past it: behind
    // the committed bytes the ring still holds the previous pass.
    out.audio.pump(18200 + 2500 + 1);
    // Ring offset 0 now holds stream frame 88200. Beyond byte 5000 the ring still has the previous
    // pass, which started at stream frame 44100.
    EXPECT_EQ(captured()[70000 + 18200 + 2499], ScriptedSource::pattern(88200 + 2499));
    EXPECT_EQ(captured()[70000 + 18200 + 2500], ScriptedSource::pattern(44100 + 2500));
}

// 30000 bytes is 15000 frames. After 15100 frames the cursor is 200 bytes past the data, so that
// refill finishes the stream, and output is silent after it.
TEST_F(StreamRig, AStreamWithoutLoopFinishesWithinOneRefillAfterItsData) {
    openScripted(30000);
    EXPECT_EQ(stream.dataEnd(), 30000u);
    ASSERT_TRUE(stream.play());
    frame(14000);
    EXPECT_EQ(stream.state(), SoundStream::State::Playing);
    frame(1100);  // the cursor is 200 bytes past the data
    EXPECT_EQ(stream.state(), SoundStream::State::Finished);
    EXPECT_EQ(stream.positionMs(), -1) << "no buffer: no position";
    const std::size_t end = captured().size();
    out.audio.pump(100);
    EXPECT_TRUE(std::all_of(captured().begin() + static_cast<std::ptrdiff_t>(end), captured().end(),
                            [](std::int16_t s) { return s == 0; }));

    stream.seekMs(0);
    EXPECT_EQ(stream.state(), SoundStream::State::Loaded) << "a seek makes a finished stream playable again";
    EXPECT_EQ(stream.positionMs(), 0);
}

// During three seconds without updates the ring plays through everything written, so `heard` is
// `dataEnd / 2` frames. After the stall the music must carry on from that frame, not replay the
// ring or skip ahead, and the position must match `heard + 120 × 735` frames.
TEST_F(StreamRig, AfterAStallLongerThanTheRingTheMusicGoesOnWhereItHadGot) {
    const Bytes record = fixture::oggSound(30000);
    const std::vector<std::int16_t> whole = fixture::decodeWhole(record);
    RecordStream record_(record, dataformat::tag::kMusic);
    stream.open(record_.get(), &out.device);
    stream.playLooped();
    for (int i = 0; i < 50; ++i) frame(735);
    const std::uint64_t heard = stream.dataEnd() / 2;  // everything written is heard during the stall
    out.audio.pump(3 * 44100);  // the window was minimised for three seconds: no frames
    clock.advance(3000);
    const std::size_t resumed = captured().size();
    stream.update();
    for (int i = 0; i < 120; ++i) frame(735);
    for (std::size_t i = resumed; i < captured().size(); ++i) {
        ASSERT_EQ(captured()[i], whole[(heard + (i - resumed)) % whole.size()]) << "output frame " << i;
    }
    EXPECT_EQ(stream.positionMs(), static_cast<std::int32_t>((heard + 120 * 735) * 1000 / 44100))
        << "the position is in step with the music again";
}

// Neither a null device nor one whose output failed to open gives a source. `open` still succeeds,
// but the stream stays Empty, cannot play, reports -1 as its position and takes every call without
// effect. Only a null record makes `open` fail.
TEST_F(StreamRig, WithoutASourceEverythingIsSilentAndHarmless) {
    HandMixedAudio failing;
    failing.failOpen = true;
    SoundDevice none(&failing, clock);
    none.initialize(1);
    const Bytes record = fixture::oggSound(3000);
    const SoundDevice* devices[] = {nullptr, &none};
    for (const SoundDevice* device : devices) {
        RecordStream record_(record, dataformat::tag::kMusic);
        EXPECT_TRUE(stream.open(record_.get(), device)) << "a record is there, even if it makes no sound";
        EXPECT_EQ(stream.state(), SoundStream::State::Empty);
        EXPECT_FALSE(stream.playLooped());
        stream.update();
        stream.seekMs(0);
        EXPECT_EQ(stream.positionMs(), -1);
        stream.unload();
    }
    EXPECT_FALSE(stream.open(nullptr, &out.device));
}

}  // namespace
