#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fakes/fake_backend.h"
#include "fakes/temporary_store.h"
#include "replay/replay_request.h"
#include "replay/replay_session.h"
#include "shell/program.h"

// The real Program on fakes, recording or replaying as the real one does: the
// game talks to a replay session in front of scripted window messages and a
// temporary store. The clock is a manual one, and nothing really sleeps.
struct ReplayProgram : FakeBackend {
    ReplayProgram() : program(withStore()) {
        // Only the script ends a recorded game, and nothing ends a replay but the file.
        windows.emptyPeeksBeforeClose = 1 << 30;
    }

    FakeBackend& withStore() {
        keyValueStore = &temporaryStore.store;
        return *this;
    }

    // What main does after the options: the session and the game on the program at programPath.
    int run(const ReplayRequest& request, const std::string& programPath) {
        if (const std::optional<int> code = program.start(request, programPath)) return *code;
        return program.play(programPath);
    }

    Game& game() { return program.game(); }
    Application& app() { return program.application(); }
    // Milliseconds slept on the manual clock: in a replay, whose clock for
    // the game sleeps nothing, the time the replay waited to keep its pace.
    std::uint64_t slept() const { return clock.slept(); }
    // What the program said went wrong.
    const std::string& err() const { return told.problems; }

    TemporaryStore temporaryStore;
    Program program;
};
