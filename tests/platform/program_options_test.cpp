/*
 * Tests ProgramOptions, built from a program name, its usage lines, a description and the flags it
 * accepts. parse returns an exit code when the program should stop: 0 after help or version, and 2
 * on a usage error, whose message goes to err. It returns nothing when the program goes on, and
 * operands and has then tell what was given.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/program_options.h"

using platform::ProgramOptions;

namespace {

TEST(ProgramOptions, HelpVersionFlagsOperandsAndUsageErrors) {
    struct Case {
        std::vector<const char*> args;
        int exitCode;  // -1: the program goes on
        std::string out, err;
        std::vector<std::string> operands;
        bool check;
    } cases[] = {
        {{"--help"}, 0, "Usage: tool FOLDER\n       tool --check FOLDER\nDoes things.\n", "", {}, false},
        {{"a", "--help"}, 0, "Usage: tool FOLDER", "", {}, false},
        {{"--version"}, 0, std::string("tool ") + platform::programVersion() + "\n", "", {}, false},
        {{"--bogus", "--help"}, 2, "", "tool: unknown option '--bogus' (try 'tool --help')\n", {}, false},
        {{"-x"}, 2, "", "unknown option '-x'", {}, false},
        {{"--check", "dir"}, -1, "", "", {"dir"}, true},
        {{"a", "-", "b"}, -1, "", "", {"a", "-", "b"}, false},
        {{"--", "--help", "--check"}, -1, "", "", {"--help", "--check"}, false},
        {{}, -1, "", "", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"tool"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ProgramOptions options("tool", {"FOLDER", "--check FOLDER"}, "Does things.\n", {"--check"});
        std::ostringstream out, err;
        const auto exitCode = options.parse(static_cast<int>(argv.size()), argv.data(), out, err);
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(exitCode.value_or(-1), c.exitCode) << label;
        // A prefix test: rfind at 0 finds c.out only at the start, and an empty c.out always
        // matches.
        EXPECT_EQ(out.str().rfind(c.out, 0), 0u) << label << ": " << out.str();
        if (c.err.empty()) {
            EXPECT_EQ(err.str(), "") << label;
        }
        // find of an empty c.err always succeeds, so silence is checked only by the test just
        // above.
        EXPECT_NE(err.str().find(c.err), std::string::npos) << label << ": " << err.str();
        if (!exitCode) {
            EXPECT_EQ(options.operands(), c.operands) << label;
            EXPECT_EQ(options.has("--check"), c.check) << label;
        }
    }
}

TEST(ProgramOptions, AUsageErrorIsOneLineAndExitCodeTwo) {
    ProgramOptions options("tool", {"FOLDER"}, "");
    std::ostringstream err;
    EXPECT_EQ(options.usageError("expects one FOLDER", err), 2);
    EXPECT_EQ(err.str(), "tool: expects one FOLDER (try 'tool --help')\n");
}

}  // namespace
