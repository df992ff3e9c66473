#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The command line of every program we ship: `--help` and `--version` print
// and end the program with 0, the program's own flags are remembered, "--"
// ends the options, and anything else that starts with a dash is a one-line
// usage error ending the program with 2. Options that take a value read it
// from the next argument or after '=' (--record FILE, --record=FILE); one
// without its value is a usage error. Operands are kept in order; how many
// a program takes is its own business (see usageError).
class ProgramOptions {
public:
    // program: the name users type; synopsis: the usage lines after the name
    // (several lines are joined with the name in front of each); help: the text
    // below the usage lines for --help, ending in a newline.
    ProgramOptions(std::string program, std::vector<std::string> synopsis, std::string help,
                   std::initializer_list<const char*> flags = {},
                   std::initializer_list<const char*> valueOptions = {});

    // Nothing when the program should go on; otherwise its exit code.
    std::optional<int> parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    bool has(const std::string& flag) const { return given_.count(flag) != 0; }
    // The value of an option that takes one; the last one given wins.
    std::optional<std::string> value(const std::string& option) const;
    const std::vector<std::string>& operands() const { return operands_; }

    // Writes "PROGRAM: problem (try 'PROGRAM --help')" and returns 2.
    int usageError(const std::string& problem, std::ostream& err) const;

private:
    std::string program_;
    std::vector<std::string> synopsis_;
    std::string help_;
    std::set<std::string> flags_;
    std::set<std::string> valueOptions_;
    std::set<std::string> given_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> operands_;
};

// The version every program reports, from the build.
const char* programVersion();

}  // namespace platform
