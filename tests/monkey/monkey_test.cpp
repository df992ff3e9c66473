// A short monkey run: random play of the real game on fakes, every frame
// checked, every run replayed from its recording. scripts/monkey runs it long.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fakes/temporary_store.h"
#include "monkey.h"

namespace {

TEST(Monkey, RandomPlayKeepsTheInvariantsAndReplaysAlike) {
    const std::string game = monkey::writeGame(20);
    TemporaryStore folder;
    // Seed 4 starts a few seconds before the tick wraps.
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        monkey::RunOptions options;
        options.seed = seed;
        options.frames = 1500;
        options.programPath = game;
        options.folder = folder.folder;
        const monkey::RunResult r = monkey::run(options);
        for (const std::string& f : r.findings) ADD_FAILURE() << f;
        EXPECT_GT(r.playingFrames, 0) << "seed " << seed << " never started a round";
    }
}

}  // namespace
