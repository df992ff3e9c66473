#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game_data.h"
#include "shell/startup.h"

namespace {

// What the command line asks of recording and replaying, and what it may not ask.
TEST(StartupOptions, RecordReplayAndFast) {
    StartupProbe probe;
    probe.ownPath = gamedata::writeProgram(gamedata::gameFiles());
    probe.displayProblem = [] { return std::string(); };
    struct Case {
        std::vector<const char*> args;
        int exitCode;  // -1: the game starts
        std::string record, replay;
        bool fast;
        std::string err;  // the usage error's problem; empty when the game starts
    } cases[] = {
        {{}, -1, "", "", false, ""},
        {{"--record", "round.rec"}, -1, "round.rec", "", false, ""},
        {{"--record=a b.rec"}, -1, "a b.rec", "", false, ""},
        {{"--replay", "round.rec", "--fast"}, -1, "", "round.rec", true, ""},
        {{"--fast", "--replay=round.rec"}, -1, "", "round.rec", true, ""},
        {{"--record", "a.rec", "--replay", "b.rec"}, 2, "", "", false, "--record and --replay exclude each other"},
        {{"--fast"}, 2, "", "", false, "--fast goes with --replay"},
        {{"--replay", "round.rec", "--summary", "sum.txt"}, -1, "", "round.rec", false, ""},
        {{"--record", "round.rec", "--summary", "sum.txt"}, 2, "", "", false, "--summary goes with --replay"},
        {{"--record"}, 2, "", "", false, "option '--record' needs a value"},
        {{"--replay="}, 2, "", "", false, "option '--replay' needs a value"},
        {{"--replay", "a.rec", "extra"}, 2, "", "", false, "unexpected argument 'extra'"},
        {{"--state-log"}, 2, "", "", false, "option '--state-log' needs a value"},
        {{"--state-log", "s.log", "--record", "r.rec"}, -1, "r.rec", "", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"shooter"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        ReplayRequest request;
        const auto code = checkStartup(static_cast<int>(argv.size()), argv.data(), probe, out, err, &request);
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(code.value_or(-1), c.exitCode) << label;
        // A start says nothing; a usage error is one line naming the problem.
        EXPECT_EQ(err.str(), c.err.empty() ? "" : "shooter: " + c.err + " (try 'shooter --help')\n") << label;
        if (!code) {
            EXPECT_EQ(request.recordPath, c.record) << label;
            EXPECT_EQ(request.replayPath, c.replay) << label;
            EXPECT_EQ(request.fast, c.fast) << label;
            EXPECT_EQ(request.stateLogPath, c.args.size() > 1 && std::string(c.args[0]) == "--state-log" ? c.args[1] : "")
                << label;
        }
    }

    std::ostringstream out, err;
    const char* help[] = {"shooter", "--help"};
    EXPECT_EQ(checkStartup(2, help, probe, out, err).value_or(-1), 0);
    for (const char* option : {"--record FILE", "--replay FILE", "--fast", "--state-log FILE"}) {
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    }
}

}  // namespace
