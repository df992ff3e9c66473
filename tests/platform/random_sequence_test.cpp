#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/random_sequence.h"
#include "platform/sequence_random_source.h"

namespace {

std::vector<std::int32_t> draws(platform::RandomSequence& sequence, int count) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(sequence.next());
    return out;
}

// The first draws of the Windows C runtime's rand() after srand(seed), or
// without srand. shooter.exe's own rand() is compared with the sequence under
// Wine for far longer; this table needs no Wine.
TEST(RandomSequence, DrawsWhatTheWindowsRuntimeDraws) {
    struct Case {
        const char* what;
        bool seeded;
        std::uint32_t seed;
        std::vector<std::int32_t> first;
    } cases[] = {
        {"never seeded", false, 0, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
        {"seed 1 is the start", true, 1, {41, 18467, 6334, 26500, 19169}},
        {"seed 0", true, 0, {38, 7719, 21238, 2437, 8855}},
        {"the widest seed", true, platform::RandomSequence::kMaxSeed, {35, 29739, 3374, 11141, 31308}},
    };
    for (const auto& c : cases) {
        platform::RandomSequence sequence;
        if (c.seeded) sequence.seed(c.seed);
        EXPECT_EQ(draws(sequence, static_cast<int>(c.first.size())), c.first) << c.what;
    }
}

TEST(RandomSequence, SeedingStartsTheSequenceOverWhereverItStands) {
    platform::RandomSequence sequence;
    draws(sequence, 1000);
    sequence.seed(0);
    EXPECT_EQ(draws(sequence, 3), (std::vector<std::int32_t>{38, 7719, 21238}));

    // Draws stay within 0..32767 over a whole period's worth of low bits.
    platform::RandomSequence wide(platform::RandomSequence::kMaxSeed);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t d = wide.next();
        ASSERT_GE(d, 0);
        ASSERT_LE(d, 32767);
    }
}

// What a backend hands the game: the unseeded sequence, and a seed starts it
// over wherever it stands.
TEST(RandomSequence, TheBackendsSourceDrawsTheSequence) {
    platform::SequenceRandomSource source;
    platform::RandomSequence expected;
    for (int i = 0; i < 50; ++i) ASSERT_EQ(source.draw(), expected.next()) << "draw " << i;
    source.seed(0);
    EXPECT_EQ((std::vector<std::int32_t>{source.draw(), source.draw(), source.draw()}),
              (std::vector<std::int32_t>{38, 7719, 21238}));
}

}  // namespace
