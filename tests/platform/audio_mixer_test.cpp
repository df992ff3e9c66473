/*
 * Tests the hand-driven audio mixer through its buffer interface. Each test opens a HandMixedAudio
 * output in 16-bit PCM and fills buffers through lock and unlock. It then starts them and calls
 * pump to mix a given number of output frames into captured, whose samples are compared with the
 * expected mix. Besides plain mixing, the tests follow wrapped locks, looping, clipping, channel
 * and rate conversion, focus in the background, lost buffers, refused formats and buffers that
 * outlive their output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fakes/hand_mixed_audio.h"
#include "platform/audio_mixer.h"

using namespace platform;

namespace {

// An open hand-driven output in the game's primary format.
struct OpenOutput {
    // Mono at 44100 unless asked otherwise. pump counts frames, so a mono output captures one
    // sample per frame and a stereo one two.
    OpenOutput(std::uint16_t channels = 1, std::uint32_t rate = 44100) {
        audio.open(0);
        audio.setPrimaryFormat(pcm16Format(channels, rate));
    }
    HandMixedAudio audio;
};

// Makes a buffer exactly as large as the samples, two bytes each. It fills the buffer through a
// whole-buffer lock (the true flag, with offset and size left at zero), which the tests expect to
// come back as one region of the full size.
std::unique_ptr<AudioBuffer> bufferOf(AudioSystem& audio, const std::vector<std::int16_t>& samples,
                                      std::uint16_t channels = 1, std::uint32_t rate = 44100,
                                      bool globalFocus = false) {
    auto buffer = audio.createBuffer(pcm16Format(channels, rate), static_cast<std::uint32_t>(samples.size() * 2),
                                     globalFocus);
    AudioRegions r;
    // EXPECT_EQ and not ASSERT_EQ: gtest's ASSERT macros only work in functions returning void,
    // and this one returns the buffer.
    EXPECT_EQ(buffer->lock(0, 0, true, r), AudioResult::Ok);
    std::memcpy(r.first, samples.data(), r.firstSize);
    EXPECT_EQ(buffer->unlock(r.first, r.firstSize, r.second, r.secondSize), AudioResult::Ok);
    return buffer;
}

TEST(AudioMixer, LockHandsOutTwoRegionsWhenTheRangeWrapsAndUnlockCommitsOnlyTheSizesPassed) {
    OpenOutput out;
    auto buffer = bufferOf(out.audio, std::vector<std::int16_t>(8, 0));
    AudioRegions r;
    // The buffer has sixteen bytes. 12 plus 8 runs four bytes past the end, so the first region is
    // bytes 12 to 15 and the second bytes 0 to 3.
    ASSERT_EQ(buffer->lock(12, 8, false, r), AudioResult::Ok);
    EXPECT_EQ(r.firstSize, 4u);
    EXPECT_EQ(r.secondSize, 4u);
    ASSERT_NE(r.second, nullptr);
    std::memset(r.first, 0x11, r.firstSize);
    std::memset(r.second, 0x22, r.secondSize);
    AudioRegions again;
    EXPECT_EQ(buffer->lock(0, 2, false, again), AudioResult::Failed) << "one lock at a time";
    // Only two of the second region's four bytes are committed, so bytes 2 and 3 stay zero in the
    // read below.
    ASSERT_EQ(buffer->unlock(r.first, 4, r.second, 2), AudioResult::Ok);

    ASSERT_EQ(buffer->lock(0, 0, true, r), AudioResult::Ok);
    const std::vector<std::uint8_t> expected = {0x22, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x11, 0x11, 0x11};
    EXPECT_EQ(std::vector<std::uint8_t>(r.first, r.first + r.firstSize), expected);
    EXPECT_EQ(r.second, nullptr);
    // An unlock with zero sizes commits nothing but ends the lock, so the failures below come from
    // their ranges alone.
    buffer->unlock(r.first, 0, nullptr, 0);

    // 16+2 starts at the end, 0+17 runs one byte past the sixteen, and 4+0 asks for nothing
    // without the whole-buffer flag.
    for (auto [offset, bytes] : {std::pair<std::uint32_t, std::uint32_t>{16, 2}, {0, 17}, {4, 0}}) {
        EXPECT_EQ(buffer->lock(offset, bytes, false, r), AudioResult::Failed) << offset << "+" << bytes;
    }
}

TEST(AudioMixer, ABufferPlaysOnceOrRoundAndRoundFromItsCursor) {
    OpenOutput out;
    auto buffer = bufferOf(out.audio, {1, 2, 3, 4});
    // Positions are in bytes: 4 is the third sample, so the single play gives 3 and 4, then
    // silence.
    ASSERT_EQ(buffer->setPosition(4), AudioResult::Ok);
    buffer->play(false);
    out.audio.pump(4);
    EXPECT_EQ(out.audio.captured, (std::vector<std::int16_t>{3, 4, 0, 0}));
    std::uint32_t cursor = 99;
    // Preset to 99 so that a call writing nothing would show.
    buffer->position(cursor);
    EXPECT_EQ(cursor, 0u) << "a buffer played once stops at its end";

    out.audio.captured.clear();
    buffer->play(true);
    out.audio.pump(6);
    EXPECT_EQ(out.audio.captured, (std::vector<std::int16_t>{1, 2, 3, 4, 1, 2}));
    buffer->position(cursor);
    // Six samples from the start are twelve bytes: one full pass of eight, then four more.
    EXPECT_EQ(cursor, 4u);
    buffer->stop();
    out.audio.pump(2);
    EXPECT_EQ(out.audio.captured.back(), 0);
    // 8 bytes is the buffer's whole size, not a place inside it.
    EXPECT_EQ(buffer->setPosition(8), AudioResult::Failed);
}

TEST(AudioMixer, VoicesAreSummedAndClippedNotWrapped) {
    OpenOutput out;
    auto a = bufferOf(out.audio, {30000, -30000, 100});
    auto b = bufferOf(out.audio, {30000, -30000, -300});
    a->play(false);
    b->play(false);
    out.audio.pump(3);
    // 30000 + 30000 = 60000 is held at 32767, and -60000 at -32768; 100 - 300 = -200 is in range
    // and passes unchanged.
    EXPECT_EQ(out.audio.captured, (std::vector<std::int16_t>{32767, -32768, -200}));
}

TEST(AudioMixer, ChannelsAndRatesAreConvertedToTheOutput) {
    OpenOutput out;
    auto stereo = bufferOf(out.audio, {100, 300, -50, -150}, 2);
    stereo->play(false);
    out.audio.pump(2);
    EXPECT_EQ(out.audio.captured, (std::vector<std::int16_t>{200, -100})) << "left and right averaged";

    out.audio.captured.clear();
    // At 22050, each source frame spans two output frames. The frames between take the midpoint of
    // their neighbours, and the last, with no frame after it, is repeated.
    auto half = bufferOf(out.audio, {0, 1000, 2000}, 1, 22050);
    half->play(false);
    out.audio.pump(6);
    EXPECT_EQ(out.audio.captured, (std::vector<std::int16_t>{0, 500, 1000, 1500, 2000, 2000}))
        << "half the rate: every frame twice, the steps between drawn straight";

    // Stereo output: each mono frame is written to both channels.
    OpenOutput both(2);
    auto mono = bufferOf(both.audio, {7, -7});
    mono->play(false);
    both.audio.pump(2);
    EXPECT_EQ(both.audio.captured, (std::vector<std::int16_t>{7, 7, -7, -7}));
}

TEST(AudioMixer, InTheBackgroundOnlyBuffersWithGlobalFocusAreHeard) {
    OpenOutput out;
    auto effect = bufferOf(out.audio, {10, 10, 10, 10}, 1, 44100, false);
    auto music = bufferOf(out.audio, {1, 1, 1, 1}, 1, 44100, true);
    effect->play(true);
    music->play(true);
    out.audio.setForeground(false);
    out.audio.pump(2);
    out.audio.setForeground(true);
    out.audio.pump(2);
    EXPECT_EQ(out.audio.captured, (std::vector<std::int16_t>{1, 1, 11, 11}));
    std::uint32_t cursor = 0;
    // The effect advanced through all four samples, two frames unheard and two heard, so it is
    // back at 0. Had it paused in the background, it would stand at byte 4.
    effect->position(cursor);
    EXPECT_EQ(cursor, 0u) << "a silenced buffer plays on unheard";
}

TEST(AudioMixer, ALostBufferRefusesLocksUntilRestored) {
    OpenOutput out;
    auto buffer = bufferOf(out.audio, {1, 2});
    // Every buffer made so far is marked lost. Only lock's answer is checked before and after
    // restore.
    out.audio.loseBuffers();
    AudioRegions r;
    EXPECT_EQ(buffer->lock(0, 0, true, r), AudioResult::BufferLost);
    EXPECT_EQ(buffer->restore(), AudioResult::Ok);
    EXPECT_EQ(buffer->lock(0, 0, true, r), AudioResult::Ok);
}

TEST(AudioMixer, NoBuffersWithoutAnOpenOutputOrForFormatsTheMixerCannotPlay) {
    HandMixedAudio closed;
    EXPECT_EQ(closed.createBuffer(pcm16Format(1, 44100), 100, false), nullptr);

    OpenOutput out;
    AudioFormat eightBit = pcm16Format(1, 44100);
    eightBit.bitsPerSample = 8;
    for (const AudioFormat& format : {pcm16Format(3, 44100), pcm16Format(0, 44100), pcm16Format(1, 7999),
                                      pcm16Format(1, 192001), eightBit}) {
        EXPECT_EQ(out.audio.createBuffer(format, 100, false), nullptr)
            << format.channels << " channels at " << format.samplesPerSec;
    }
    // A stereo 16-bit frame is four bytes, so three bytes hold no whole frame.
    EXPECT_EQ(out.audio.createBuffer(pcm16Format(2, 44100), 3, false), nullptr) << "less than one frame";

    auto kept = bufferOf(out.audio, {5, 5});
    out.audio.close();
    EXPECT_EQ(kept->play(false), AudioResult::Ok) << "a buffer outliving the output stays usable";
}

TEST(AudioMixer, BuffersMayOutliveTheirSystem) {
    std::unique_ptr<AudioBuffer> buffer;
    {
        // The output and its system are destroyed at the closing brace, while buffer keeps its own
        // buffer.
        OpenOutput out;
        buffer = bufferOf(out.audio, {1, 2});
    }
    EXPECT_EQ(buffer->play(true), AudioResult::Ok);
    buffer.reset();
}

}  // namespace
