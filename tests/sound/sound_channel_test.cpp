/*
 * Checks `SoundChannel` and `SoundBuffer` on the hand-driven mixer, whose `pump` mixes a number of
 * frames into `captured`. ChannelTest loads a 4410-frame record (100 ms at 44100 Hz) through
 * `RecordStream` into a device that is already initialised. The tests cover restart, seeking by
 * milliseconds, failing or released devices and foreground muting. Mixed output is compared with
 * the decoded record, so each expected value comes straight from `whole`.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "archive/data_format.h"
#include "fakes/manual_clock.h"
#include "sound/ogg_vorbis_sound.h"
#include "sound/sound_channel.h"
#include "sound_fixture.h"

using fixture::Bytes;

namespace {

// True when every sample from index `from` to the end is zero.
bool silent(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end(),
                       [](std::int16_t s) { return s == 0; });
}

// Copies `n` samples starting at `from`. The caller keeps the range inside `v`.
std::vector<std::int16_t> slice(const std::vector<std::int16_t>& v, std::size_t from, std::size_t n) {
    return std::vector<std::int16_t>(v.begin() + static_cast<std::ptrdiff_t>(from),
                                     v.begin() + static_cast<std::ptrdiff_t>(from + n));
}

class ChannelTest : public ::testing::Test {
protected:
    // Fails the test at once if the channel refuses the record.
    void load(SoundChannel& channel, const Bytes& record, bool streamed = false) {
        RecordStream stream(record);
        ASSERT_TRUE(channel.load(stream.get(), streamed, &out.device));
    }
    std::vector<std::int16_t>& captured() { return out.audio.captured; }

    ManualClock clock;
    HandSoundDevice out{clock};
    const Bytes record = fixture::oggSound(4410);  // 100 ms, "Length: 100"
    const std::vector<std::int16_t> whole = fixture::decodeWhole(record);
};

// The second restart after 1000 frames must cut the first voice: the next 4410 output frames equal
// the record exactly, with no overlap. A non-streamed effect then goes silent but keeps reporting
// Playing, and a third restart starts it again from its first sample.
TEST_F(ChannelTest, ARestartCutsTheSoundingVoiceAndStartsFromTheFirstSample) {
    for (bool streamed : {false, true}) {
        captured().clear();
        SoundChannel channel;
        load(channel, record, streamed);
        ASSERT_TRUE(channel.isLoaded());
        channel.restart();
        out.audio.pump(1000);
        channel.restart();
        out.audio.pump(4410 + 500);
        EXPECT_EQ(slice(captured(), 0, 1000), slice(whole, 0, 1000)) << streamed;
        EXPECT_EQ(slice(captured(), 1000, 4410), whole) << "one voice: no second copy underneath; streamed "
                                                        << streamed;
        if (!streamed) {
            EXPECT_TRUE(silent(captured(), 1000 + 4410)) << "an effect plays once";
            EXPECT_EQ(channel.effect.state(), SoundBuffer::State::Playing) << "it stays Playing after its end";
            channel.restart();
            out.audio.pump(10);
            EXPECT_EQ(slice(captured(), captured().size() - 10, 10), slice(whole, 0, 10)) << "and plays again";
        }
    }
}

// The position is clamped to [0, lengthMs] and turned into frames at 44.1 per ms. So 50 ms gives
// 2205, 90 ms clamped to 60 gives 2646, -20 gives 0, and a length of -5 clamps everything to 0.
// Without a comment the length is 30000, so 70 ms gives 3087. The offset 8 skips "Length: ".
TEST_F(ChannelTest, SetPositionMsClampsToTheNominalLength) {
    const struct {
        std::vector<std::string> comments;
        std::int32_t ms;
        std::size_t firstFrame;
    } cases[] = {
        {{"Length: 100\n"}, 50, 2205},  {{"Length: 100\n"}, -20, 0}, {{"Length: 60\n"}, 90, 2646},
        {{"Length: -5\n"}, 50, 0},      {{}, 70, 3087},  // no comment: 30000 ms, so 70 stays 70
    };
    for (const auto& c : cases) {
        fixture::OggSpec spec;
        spec.frames = 4410;
        spec.comments = c.comments;
        const Bytes sound = fixture::oggSound(spec);
        SoundBuffer buffer;
        RecordStream stream(sound);
        buffer.load(stream.get(), &out.device);
        ASSERT_EQ(buffer.state(), SoundBuffer::State::Loaded);
        EXPECT_EQ(buffer.lengthMs(), c.comments.empty() ? 30000 : OggVorbisSound::parseLength(c.comments[0].c_str() + 8));
        captured().clear();
        buffer.setPositionMs(c.ms);
        buffer.play(false);
        out.audio.pump(4);
        EXPECT_EQ(captured(), slice(fixture::decodeWhole(sound), c.firstFrame, 4)) << c.ms;
    }
}

// With no audio, a failing open, a refused format or a released device, `initialize` reports
// failure where it applies and `createSource` gives null. Loading still counts as success but
// leaves the channel unloaded, and every later call, including a double release, stays silent.
// Only a null stream makes `load` fail.
TEST_F(ChannelTest, WithoutAWorkingDeviceEveryChannelStaysSilentAndHarmless) {
    const struct {
        const char* what;
        bool noAudio, failOpen, failFormat, released;
    } cases[] = {{"no audio system", true, false, false, false},
                 {"the output does not open", false, true, false, false},
                 {"the primary format is refused", false, false, true, false},
                 {"the device was released", false, false, false, true}};
    for (const auto& c : cases) {
        HandMixedAudio audio;
        audio.failOpen = c.failOpen;
        audio.failFormat = c.failFormat;
        SoundDevice device(c.noAudio ? nullptr : &audio, clock);
        EXPECT_EQ(device.initialize(1), !c.failOpen && !c.failFormat && !c.noAudio) << c.what;
        if (c.released) device.release();
        RecordStream stream(record);
        EXPECT_EQ(device.createSource(stream.get()), nullptr) << c.what;

        SoundChannel effect;
        SoundStream music;
        RecordStream effectRecord(record), musicRecord(record, dataformat::tag::kMusic);
        EXPECT_TRUE(effect.load(effectRecord.get(), false, &device)) << "silence is no failure: " << c.what;
        EXPECT_TRUE(music.open(musicRecord.get(), &device));
        EXPECT_FALSE(effect.isLoaded()) << c.what;
        effect.restart();
        music.playLooped();
        music.update();
        audio.pump(100);
        EXPECT_TRUE(silent(audio.captured)) << c.what;
        device.release();
        device.release();
    }
    SoundChannel channel;
    EXPECT_FALSE(channel.load(nullptr, false, &out.device));
}

// Restarting, updating, unloading and destroying sounds after the device is released must not
// touch the output again, which is closed exactly once.
TEST_F(ChannelTest, SoundsLoadedBeforeTheDeviceWasReleasedStayHarmless) {
    auto channel = std::make_unique<SoundChannel>();
    load(*channel, record);
    SoundStream music;
    RecordStream musicRecord(record, dataformat::tag::kMusic);
    music.open(musicRecord.get(), &out.device);
    music.playLooped();
    out.device.release();
    channel->restart();
    music.update();
    music.unload();
    channel.reset();
    EXPECT_EQ(out.audio.closes, 1);
}

// In the background only the effects are muted while the music plays. The effect keeps its place,
// so on return it adds its frame 200 to the music's frame 200, and the sum is clamped.
TEST_F(ChannelTest, EffectsAreSilentInTheBackgroundWhileTheMusicGoesOn) {
    SoundChannel effect;
    load(effect, record);
    SoundStream music;
    RecordStream musicRecord(record, dataformat::tag::kMusic);
    music.open(musicRecord.get(), &out.device);
    music.playLooped();
    out.device.setForeground(false);
    effect.restart();
    out.audio.pump(200);
    EXPECT_EQ(captured(), slice(whole, 0, 200)) << "the music alone";
    out.device.setForeground(true);
    out.audio.pump(1);
    EXPECT_EQ(captured().back(), std::clamp(whole[200] * 2, -32768, 32767)) << "the effect joins in, where it has got to";
}

}  // namespace
