/*
 * Rebuilds a command line: the quoted path of this executable, or argv[0] when that is unknown,
 * then each argument as given, space-separated and unquoted.
 */
#include "platform/own_path.h"

namespace platform {

std::string commandLine(int argc, const char* const* argv) {
    std::string path = ownExecutablePath();
    if (path.empty() && argc > 0 && argv[0]) path = argv[0];
    std::string line = "\"" + path + "\"";
    for (int i = 1; i < argc; ++i) {
        line += ' ';
        line += argv[i] ? argv[i] : "";
    }
    return line;
}

}  // namespace platform
