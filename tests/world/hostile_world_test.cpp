#include <gtest/gtest.h>

#include <cstdint>

#include "fakes/archive_builder.h"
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

// The ZIP directory claims two gigabytes for the figure file. The reader holds
// the claim to what the compressed bytes could inflate to, which is still far
// more than the real entry, so a count of 18 million blocks passes the room
// check. Only reading the blocks shows that they are not there.
TEST(HostileWorld, CountsBackedOnlyByAForgedEntrySizeFailAtTheEndOfTheData) {
    constexpr std::uint32_t kCount = 18000000;
    TypeParams one;
    one.id = 1;
    struct Case {
        const char* what;
        Bytes head;
        std::int32_t typesKept;
    };
    const Case cases[] = {
        {"types", concat({record("F1", u32le(kCount))}), 1},
        {"looks", concat({record("F1", u32le(1)), parameterRecord(one), record("F4", u32le(kCount))}), 1},
    };
    const auto device = platform::createOffscreenDevice(platform::kFormat565);
    for (const Case& c : cases) {
        fixture::ArchiveFixture data({{"world.xx", concat({c.head, noise(1200000)}), true, 0x7FFFFFF0u}});
        ArchiveStream* stream = data.stream();
        ASSERT_TRUE(stream && stream->openEntry("world.xx")) << c.what;
        ASSERT_GT(stream->size() / 51, static_cast<std::int32_t>(kCount)) << "the claim must get past the room check";
        FigureWorld world;
        EXPECT_FALSE(world.load(stream, device.get())) << c.what;
        EXPECT_EQ(world.typeCount(), c.typesKept) << c.what;
        EXPECT_LE(world.animationCount(), 1) << c.what;
    }
}

}  // namespace
