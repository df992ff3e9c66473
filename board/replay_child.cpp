/*
 * Runs inside the verifying child. It enters the sandbox, replays the recording through Program on
 * a headless backend in fast mode, and writes the verdict as one JSON line on standard output.
 * Only a failed sandbox gives exit code 1. A replay that would not start, or left no verdict,
 * still returns 0 with the outcome "refused", so the parent reads the result from the line rather
 * than from the exit code.
 */
#include "replay_child.h"

#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_backend.h"
#include "replay/replay_request.h"
#include "replay/replay_session.h"
#include "shell/program.h"

namespace board {

namespace {

const char* outcomeName(replay::ReplayVerdict::Outcome outcome) {
    switch (outcome) {
        // These names are what the parent reads back. "unknown" is returned only for a value
        // outside the listed outcomes.
        case replay::ReplayVerdict::Outcome::Finished: return "finished";
        case replay::ReplayVerdict::Outcome::StoppedByViewer: return "stopped";
        case replay::ReplayVerdict::Outcome::CutShort: return "cut short";
        case replay::ReplayVerdict::Outcome::Damaged: return "damaged";
        case replay::ReplayVerdict::Outcome::OutOfStep: return "out of step";
    }
    return "unknown";
}

}  // namespace

int replayInChild(const std::string& recording, const std::string& game, const ChildLimits& limits) {
    std::string problem;
    // The sandbox comes first, so the backend and the reading of the recording both run under its
    // limits.
    if (!enterSandbox(limits, problem)) {
        std::cerr << "shooter-board --verify: " << problem << '\n';
        return 1;
    }
    platform::HeadlessBackend backend(game);
    Program program(backend);
    ReplayRequest request;
    request.replayPath = recording;
    request.fast = true;
    nlohmann::json said;
    // Any value returned by start means the replay was refused; the value itself is not used.
    if (const std::optional<int> refused = program.start(request, game)) {
        said = {{"outcome", "refused"}, {"problem", "the replay did not start"}};
    } else {
        program.play(game);
        const std::optional<replay::ReplayVerdict>& verdict = program.session().verdict();
        if (!verdict) {
            said = {{"outcome", "refused"}, {"problem", "nothing was replayed"}};
        } else {
            nlohmann::json rounds = nlohmann::json::array();
            for (const replay::PlayedRound& round : verdict->summary.rounds) {
                rounds.push_back({{"score", round.score}, {"name", round.name}});
            }
            said = {{"outcome", outcomeName(verdict->outcome)},
                    {"problem", verdict->problem},
                    {"checkpoints", verdict->checkpointsMatched},
                    {"rounds", rounds},
                    {"frames", verdict->summary.frames},
                    {"gameMilliseconds", verdict->summary.gameMilliseconds}};
        }
    }
    // std::endl flushes the line before the function returns.
    std::cout << said.dump() << std::endl;
    return 0;
}

}  // namespace board
