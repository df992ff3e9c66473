/*
 * Checks how checkStartup reads the command line, using table-driven cases. Each case runs
 * "shooter" plus the case's arguments against a probe whose program file holds the game data. It
 * then compares the exit code, the text written to err and the fields of the ReplayRequest. One
 * group covers record, replay, fast, summary and state-log, together with the option list in the
 * help text. The other covers the board address and name, and when a recording is kept in memory.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game_data.h"
#include "shell/startup.h"

namespace {

// A program file with the game's data, on a machine with a display.
StartupProbe gameProbe() {
    StartupProbe probe;
    // The probe's own path points to a program file written with the default game's data.
    probe.ownPath = gamedata::writeProgram(gamedata::gameFiles());
    probe.displayProblem = [] { return std::string(); };
    return probe;
}

// checkStartup on "shooter" and args.
std::optional<int> started(const std::vector<const char*>& args, const StartupProbe& probe, std::ostream& err,
                           ReplayRequest& request) {
    // Every argv starts with "shooter", which is why each expected error begins with "shooter:"
    // and mentions 'shooter --help'.
    std::vector<const char*> argv{"shooter"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::ostringstream out;
    // The normal output goes to a stream that is dropped. An empty optional means the game starts,
    // and a value is the exit code.
    return checkStartup(static_cast<int>(argv.size()), argv.data(), probe, out, err, &request);
}

// What the command line asks of recording and replaying, and what it may not ask.
TEST(StartupOptions, RecordReplayAndFast) {
    const StartupProbe probe = gameProbe();
    struct Case {
        std::vector<const char*> args;
        // Compared against value_or(-1), so -1 stands for an empty optional.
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
        {{"--record", "round.rec", "--summary", "sum.txt"}, 2, "", "", false, "--summary goes with --replay or --board"},
        {{"--record"}, 2, "", "", false, "option '--record' needs a value"},
        {{"--replay="}, 2, "", "", false, "option '--replay' needs a value"},
        {{"--replay", "a.rec", "extra"}, 2, "", "", false, "unexpected argument 'extra'"},
        {{"--state-log"}, 2, "", "", false, "option '--state-log' needs a value"},
        {{"--state-log", "s.log", "--record", "r.rec"}, -1, "r.rec", "", false, ""},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        ReplayRequest request;
        const auto code = started(c.args, probe, err, request);
        // Cases are labelled only by their first argument, so labels can repeat. "(none)" is the
        // case with no arguments.
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(code.value_or(-1), c.exitCode) << label;
        // A start says nothing; a usage error is one line naming the problem.
        EXPECT_EQ(err.str(), c.err.empty() ? "" : "shooter: " + c.err + " (try 'shooter --help')\n") << label;
        // The request fields are checked only when the game starts.
        if (!code) {
            EXPECT_EQ(request.recordPath, c.record) << label;
            EXPECT_EQ(request.replayPath, c.replay) << label;
            EXPECT_EQ(request.fast, c.fast) << label;
            // A state-log path is expected only when --state-log comes first. The one starting
            // case with that option gives s.log, and every other case expects an empty path.
            EXPECT_EQ(request.stateLogPath, c.args.size() > 1 && std::string(c.args[0]) == "--state-log" ? c.args[1] : "")
                << label;
        }
    }

    std::ostringstream out, err;
    const char* help[] = {"shooter", "--help"};
    // --help exits with 0, even though no ReplayRequest is passed.
    EXPECT_EQ(checkStartup(2, help, probe, out, err).value_or(-1), 0);
    // The help text must contain each option spelled together with its placeholder, such as
    // "--record FILE".
    for (const char* option : {"--record FILE", "--replay FILE", "--fast", "--state-log FILE", "--board URL",
                               "--board-name NAME"}) {
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    }
}

// Playing for a board: its address, the name for rounds without a table
// entry, and a recording kept to send the rounds from.
TEST(StartupOptions, Board) {
    const StartupProbe probe = gameProbe();
    struct Case {
        std::vector<const char*> args;
        std::string err;  // the usage error's problem; empty when the game starts
    } cases[] = {
        {{"--board", "http://127.0.0.1:8080"}, ""},
        {{"--board", "https://board.example/", "--board-name", "Ann Lee 42", "--summary", "s.txt"}, ""},
        {{"--board", "http://b", "--record", "r.rec", "--board-name", "Elevenchars"}, ""},
        {{"--board", "ftp://b"}, "--board takes an http:// or https:// address, not 'ftp://b'"},
        {{"--board", "b.example"}, "--board takes an http:// or https:// address, not 'b.example'"},
        {{"--board-name", "Ann"}, "--board-name goes with --board"},
        {{"--board", "http://b", "--replay", "r.rec"}, "--board and --replay exclude each other"},
        {{"--board", "http://b", "--board-name", "Twelve chars"}, "--board-name takes at most 11 characters"},
        {{"--board", "http://b", "--board-name", "<b>"},
         "--board-name takes letters, digits and spaces, as the table does, not '<b>'"},
        {{"--board", "http://b", "--board-name", "Ren\xC3\xA9"},
         "--board-name takes letters, digits and spaces, as the table does, not 'Ren\xC3\xA9'"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        ReplayRequest request;
        const auto code = started(c.args, probe, err, request);
        // Every case in this table has at least two arguments, so args[1] can be read safely.
        const std::string label = c.args[0] + std::string(" ") + c.args[1];
        // A case with an empty err starts the game, and any other case is a usage error with exit
        // code 2.
        EXPECT_EQ(code.value_or(-1), c.err.empty() ? -1 : 2) << label;
        EXPECT_EQ(err.str(), c.err.empty() ? "" : "shooter: " + c.err + " (try 'shooter --help')\n") << label;
        if (!code) {
            // In each starting case the board address is the second argument, and the request
            // keeps a recording.
            EXPECT_EQ(request.boardUrl, c.args[1]) << label;
            EXPECT_TRUE(request.keepRecording) << label;
        }
    }
    ReplayRequest plain;
    std::ostringstream err;
    // With no arguments the game starts, and the request keeps no recording.
    ASSERT_FALSE(started({}, probe, err, plain));
    EXPECT_FALSE(plain.keepRecording) << "a game that plays for no board keeps no recording in memory";
}

}  // namespace
