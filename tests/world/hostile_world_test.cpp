#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "archive/data_format.h"
#include "fakes/archive_builder.h"
#include "fakes/manual_clock.h"
#include "fakes/picture_encoder.h"
#include "fakes/scripted_random.h"
#include "image/picture_limits.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "world/figure_world.h"
#include "world_fixture.h"

namespace {

using namespace worldtest;

// Bytes that do not compress and do not start a record a type or look block
// could begin with.
Bytes noise(std::size_t n) {
    Bytes out(n);
    std::uint32_t state = 12345;
    for (std::uint8_t& b : out) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    out[0] = 'Z';
    out[1] = 'Z';
    return out;
}

// Figure and look counts are only as good as the blocks behind them. The room
// check passes in both cases: once because the ZIP directory claims two
// gigabytes (held to what the compressed bytes could inflate to, still far
// more than the real entry), once because megabytes of zeros really are there
// and deflate to almost nothing. Only reading the blocks shows that they are
// not there, and nothing is made for a block that was never read.
TEST(HostileWorld, CountsBackedOnlyBySizeNotByBlocksFailAtTheEndOfTheData) {
    TypeParams one;
    one.id = 1;
    const Bytes oneType = concat({record(dataformat::tag::kTypeCount, u32le(1)), parameterRecord(one)});
    struct Case {
        const char* what;
        Bytes data;
        std::uint32_t claimedSize;
        std::uint32_t count;
        std::int32_t typesKept;
    };
    constexpr std::uint32_t kForged = 18000000;
    constexpr std::uint32_t kPadded = 400000;
    const Bytes zeros(static_cast<std::size_t>(kPadded) * 52, 0);
    const Case cases[] = {
        {"types, forged size", concat({record(dataformat::tag::kTypeCount, u32le(kForged)), noise(1200000)}), 0x7FFFFFF0u, kForged, 1},
        {"looks, forged size", concat({oneType, record(dataformat::tag::kLookCount, u32le(kForged)), noise(1200000)}), 0x7FFFFFF0u, kForged, 1},
        {"types, deflated zeros", concat({record(dataformat::tag::kTypeCount, u32le(kPadded)), zeros}), 0, kPadded, 1},
        {"looks, deflated zeros", concat({oneType, record(dataformat::tag::kLookCount, u32le(kPadded)), zeros}), 0, kPadded, 1},
    };
    const auto device = platform::createOffscreenDevice(platform::kFormat565);
    ManualClock clock;
    ScriptedRandom random;
    for (const Case& c : cases) {
        fixture::ArchiveFixture data({{"world.xx", c.data, true, c.claimedSize}});
        ArchiveStream* stream = data.stream();
        ASSERT_TRUE(stream && stream->openEntry("world.xx")) << c.what;
        ASSERT_GT(stream->size() / 51, static_cast<std::int32_t>(c.count)) << c.what << ": must get past the room check";
        FigureWorld world(clock, random);
        EXPECT_FALSE(world.load(stream, device.get())) << c.what;
        EXPECT_EQ(world.typeCount(), c.typesKept) << c.what;
        EXPECT_LE(world.animationCount(), 1) << c.what;
    }
}

// A JPEG whose frame header claims width by height; the scan behind it is the
// small picture's, so only the claim is large.
Bytes claimingJpeg(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = fixture::encodeJpeg(8, 8, red);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header in the encoded picture";
    return jpeg;
}

// Every frame of a look claims 8192 by 8192 while the file stays small. The
// pixels of one load are budgeted: once what was already decoded leaves less
// than one such picture, the next frame is refused from its header, before a
// pixel of it is made, and the look fails with it.
TEST(HostileWorld, FramesClaimingHugePicturesAreRefusedByTheLoadBudgetBeforeDecoding) {
    constexpr std::int32_t kFrames = 40;
    TypeParams one;
    one.id = 1;
    Bytes frames;
    for (std::int32_t i = 0; i < kFrames; ++i)
        frames = concat({frames, record(dataformat::tag::kJpeg, claimingJpeg(8192, 8192)), record(dataformat::tag::kMask)});
    const Bytes data = concat({record(dataformat::tag::kTypeCount, u32le(1)), parameterRecord(one), record(dataformat::tag::kLookCount, u32le(1)),
                               record(dataformat::tag::kFrameCount, u32le(kFrames)), record(dataformat::tag::kTimings, words(std::vector<std::uint32_t>(kFrames, 50))),
                               frames, record(dataformat::tag::kLookId, u32le(1))});
    const auto device = platform::createOffscreenDevice(platform::kFormat565);
    fixture::ArchiveFixture archive({{"world.xx", data}});
    ArchiveStream* stream = archive.stream();
    ASSERT_TRUE(stream && stream->openEntry("world.xx"));
    // What the background and the fonts took before the figures.
    ASSERT_TRUE(stream->chargePixels(kMaxLoadPixels - 8192u * 8192u + 1, kMaxLoadPixels));
    ManualClock clock;
    ScriptedRandom random;
    FigureWorld world(clock, random);
    EXPECT_FALSE(world.load(stream, device.get()));
    EXPECT_LE(world.animationCount(), 1);
    EXPECT_TRUE(stream->chargePixels(8192u * 8192u - 1, kMaxLoadPixels)) << "the refused frame was not charged";
}

}  // namespace
