/*
 * Parses arguments against the flags and value options named at construction. parse clears earlier
 * results and walks argv once. --help and --version print and return 0, and an unknown option
 * returns 2 after writing a usage line to err. nullopt means parsing finished, and the program
 * goes on with the recorded flags, values and operands.
 */
#include "platform/program_options.h"

#include <utility>

#include "shooter_version.h"

namespace platform {

ProgramOptions::ProgramOptions(std::string program, std::vector<std::string> synopsis, std::string help,
                               std::initializer_list<const char*> flags,
                               std::initializer_list<const char*> valueOptions)
    : program_(std::move(program)), synopsis_(std::move(synopsis)), help_(std::move(help)) {
    for (const char* flag : flags) flags_.insert(flag);
    for (const char* option : valueOptions) valueOptions_.insert(option);
}

std::optional<std::string> ProgramOptions::value(const std::string& option) const {
    const auto it = values_.find(option);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> ProgramOptions::parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    given_.clear();
    values_.clear();
    operands_.clear();
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        // After "--", and for a lone "-" or anything not starting with '-', the argument is an
        // operand.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands_.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help") {
            for (std::size_t n = 0; n < synopsis_.size(); ++n)
                out << (n == 0 ? "Usage: " : "       ") << program_ << ' ' << synopsis_[n] << '\n';
            out << help_ << "  --help       show this help and exit\n"
                << "  --version    show the version and exit\n";
            return 0;
        } else if (arg == "--version") {
            out << program_ << ' ' << programVersion() << '\n';
            return 0;
        } else if (flags_.count(arg) != 0) {
            given_.insert(arg);
        } else if (valueOptions_.count(arg.substr(0, arg.find('='))) != 0) {
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            if (equals != std::string::npos) {
                values_[name] = arg.substr(equals + 1);
            } else if (i + 1 < argc && argv[i + 1] != nullptr) {
                // The next argument is taken as the value even when it starts with '-'.
                values_[name] = argv[++i];
            } else {
                return usageError("option '" + name + "' needs a value", err);
            }
            // An empty value, as in "--size=", is refused.
            if (values_[name].empty()) return usageError("option '" + name + "' needs a value", err);
        } else {
            return usageError("unknown option '" + arg + "'", err);
        }
    }
    return std::nullopt;
}

int ProgramOptions::usageError(const std::string& problem, std::ostream& err) const {
    err << program_ << ": " << problem << " (try '" << program_ << " --help')\n";
    return 2;
}

const char* programVersion() { return SHOOTER_VERSION; }

}  // namespace platform
