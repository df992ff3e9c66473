/*
 * Reads the /proc/self/exe link. readlink adds no terminator, so the string takes exactly the n
 * bytes returned, and a failure gives an empty path.
 */
#include "platform/posix/own_path.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace platform {

std::string ownExecutablePath() {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace platform
